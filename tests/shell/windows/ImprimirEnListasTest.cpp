// A list or report window offers "Imprimir" (and a report "Descargar como
// PDF") only when it has a print of its own: the bases' print has nothing to
// print, and an action that does nothing is not offered.
#include "apoyo/ServiciosGrabados.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "FrameWork/windows/ListaComun.h"

#include <QAction>
#include <QMdiSubWindow>

namespace {

class ImprimirEnListasBD : public ConServiciosGrabados<BaseDePrueba>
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

// Every registered list and report window, opened as the menu opens it: each
// print action it shows, run (enabled as with rows to print), prints or says
// why not; none reaches the bases' print, which has nothing to print
// (the consortia list and "Alarmas genéricas" did, saying nothing).
TEST_F(ImprimirEnListasBD, CadaListaQueOfreceImprimirTieneAlgoQueImprimir)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    QStringList sinImpresion;
    int listas = 0;
    for (const QString &nombre : RegistroVentanas::Nombres()) {
        {
            std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &menu));
            if (!qobject_cast<TFFormBaseABM *>(w.get()) && !qobject_cast<TFFormBaseInforme *>(w.get()))
                continue;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *documento = menu.AbrirVentanaMDI(nombre);
        if (!documento) {
            sinImpresion << nombre + ": no se abrió";
            continue;
        }
        ++listas;
        QCoreApplication::processEvents();
        for (const char *accion : {"AImprimir", "AGuardarPDF"}) {
            auto *a = documento->findChild<QAction *>(QLatin1String(accion));
            if (!a || !a->isVisible())
                continue;
            mensajes.clear();
            const bool habilitada = a->isEnabled();
            a->setEnabled(true);
            a->trigger();
            a->setEnabled(habilitada);
            for (const MensajeGrabado &m : mensajes)
                if (m.texto.contains(TextoListaSinImpresion()))
                    sinImpresion << nombre + ": \"" + a->text() + "\" no tiene qué imprimir";
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(documento->parentWidget()))
            sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(listas, 30);
    EXPECT_TRUE(sinImpresion.isEmpty()) << sinImpresion.join('\n').toStdString();
}
