// Every dialog the program opens by name, opened as its callers open it (an
// editor set up for a new record), starts with the keyboard in a field the
// user fills: never an option, a button or a field that only shows, where
// what the user types first would be lost or would tick something else.
#include "apoyo/ServiciosGrabados.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/windows/DialogoBase.h"
#include "shell/kit/VentanasRegistradas.h"

#include <QApplication>
#include <QTest>

namespace {

class EditoresRegistradosBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }
    int idEmpresa = 0;
};

} // namespace

TEST_F(EditoresRegistradosBD, CadaUnoAbreEnUnCampoParaLlenar)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    QStringList mal;
    int vistos = 0;
    for (const QString &nombre : RegistroVentanas::Nombres()) {
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &sesion.Menu()));
        auto *d = qobject_cast<TFDialogoBase *>(w.get());
        if (!d)
            continue;
        if (auto *editor = dynamic_cast<IVentanaEdicion *>(d))
            editor->Inicializar(QStringLiteral("A"), 0);
        d->show();
        QApplication::setActiveWindow(d);
        if (!QTest::qWaitForWindowActive(d)) {
            mal << nombre + ": no se activó";
            continue;
        }
        // A window with nothing to fill (a list, a message) is left as it is.
        if (d->PrimerCampoParaLlenar()) {
            ++vistos;
            QWidget *foco = QApplication::focusWidget();
            if (!TFDialogoBase::EsCampoParaLlenar(foco) || foco->window() != d)
                mal << nombre + ": " + (foco ? QString::fromLatin1(foco->metaObject()->className()) + " "
                                                   + foco->objectName()
                                             : QStringLiteral("sin foco"));
        }
        d->hide();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(vistos, 50);
    EXPECT_TRUE(mal.isEmpty()) << mal.join('\n').toStdString();
}
