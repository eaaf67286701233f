// The agency's parameters and "Nuevo usuario" used with the mouse and the
// keyboard as a user goes: the wheel over the "Administración" page scrolls
// it and changes no setting the user did not focus; Esc over an open
// drop-down list closes only the list, and Esc over edits not saved asks
// before it discards them.
#include "apoyo/MouseDePrueba.h"
#include "apoyo/ServiciosGrabados.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/ParametrosProyecto.h"
#include "shell/windows/UsuariosDeEmpresa.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

using MouseDePrueba::GirarRuedaSobre;

namespace {

class EntradaEnParametrosBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        UsuarioActual.idEmpresa = idEmpresa;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }
    static bool Activar(QWidget &v)
    {
        v.show();
        QApplication::setActiveWindow(&v);
        return QTest::qWaitForWindowActive(&v);
    }
    // The "Administración" page of the parameters window, in front.
    static QWidget *Administracion(TFParametrosProyecto &v)
    {
        auto *pagina = v.findChild<QWidget *>("TSAdministracion");
        if (pagina)
            v.PCPaginas->setCurrentWidget(pagina);
        // Laid out as on screen: the page's new height reaches the window
        // through posted layout requests, which a loaded machine may leave
        // pending for a while.
        if (pagina) {
            const auto dispuesta = [pagina] {
                for (QAbstractSpinBox *w : pagina->findChildren<QAbstractSpinBox *>())
                    if (w->isVisible() && w->height() < w->minimumSizeHint().height())
                        return false;
                return true;
            };
            EXPECT_TRUE(QTest::qWaitFor(dispuesta, 10000)) << "the page was not laid out";
        }
        return pagina;
    }
    // The scroll areas that hold a control, the innermost first: the page's
    // own and the window's, when the window does not fit the screen.
    static QList<QScrollArea *> AreasDe(QWidget *w)
    {
        QList<QScrollArea *> areas;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *a = qobject_cast<QScrollArea *>(p))
                areas << a;
        return areas;
    }
    // Scrolls until the control is in view.
    static void Mostrar(QWidget *w)
    {
        for (QScrollArea *a : AreasDe(w))
            a->ensureWidgetVisible(w);
    }
    int Preguntas() const
    {
        int n = 0;
        for (const MensajeGrabado &m : mensajes)
            n += m.tipo == ServicioMensajes::Tipo::Pregunta && m.texto == TFFormBase::TextoDescartarCambios;
        return n;
    }
    void Responder(int r) { ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r)); }
    // Esc to the control with the focus, as the keyboard sends it; a window
    // that lost the focus (closed, or left with none) fails the test here.
    static void EscEnElFoco()
    {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << "nothing has the focus";
        QTest::keyClick(foco, Qt::Key_Escape);
    }
    // Esc to the open drop-down list, which closes it.
    static void EscEnLaLista()
    {
        QWidget *lista = QApplication::activePopupWidget();
        ASSERT_NE(lista, nullptr);
        QTest::keyClick(lista->focusWidget() ? lista->focusWidget() : lista, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TDM> dm;
    int idEmpresa = 0;
};

// Scrolling down the page over "Decimales de los porcentajes de comisión"
// scrolls the page and leaves the setting as it was; clicked into, the
// field takes the wheel.
TEST_F(EntradaEnParametrosBD, LaRuedaSobreAdministracionDesplazaLaPaginaSinCambiarAjustes)
{
    TFParametrosProyecto v;
    ASSERT_TRUE(v.Abierto());
    ASSERT_TRUE(Activar(v));
    ASSERT_NE(Administracion(v), nullptr);
    auto *decimales = v.findChild<QSpinBox *>("A_decimalesComision");
    ASSERT_NE(decimales, nullptr);
    decimales->setValue(4);
    v.PCPaginas->tabBar()->setFocus(Qt::TabFocusReason);
    // What scrolls the page at this screen's size: the page's own area and
    // the window's, when the window does not fit the screen.
    const QList<QScrollArea *> areas = AreasDe(decimales);
    ASSERT_FALSE(areas.isEmpty());
    auto desplazamiento = [&] {
        int total = 0;
        for (QScrollArea *a : areas)
            total += a->verticalScrollBar()->value();
        return total;
    };
    auto recorrido = [&] {
        int total = 0;
        for (QScrollArea *a : areas)
            total += a->verticalScrollBar()->maximum();
        return total;
    };
    Mostrar(decimales);
    ASSERT_LT(desplazamiento(), recorrido()) << "the page must have room to scroll down";

    const int antes = desplazamiento();
    GirarRuedaSobre(decimales, -120);
    EXPECT_EQ(decimales->value(), 4);
    EXPECT_FALSE(decimales->hasFocus());
    EXPECT_GT(desplazamiento(), antes);

    Mostrar(decimales);
    MouseDePrueba::ClicAlFinal(decimales);
    ASSERT_TRUE(decimales->hasFocus());
    GirarRuedaSobre(decimales, -120);
    EXPECT_EQ(decimales->value(), 3);
}

// Switches ticked on "Administración", then a drop-down list opened: Esc
// closes the list and nothing else. Esc on the window then asks before
// discarding the ticks: No keeps them, Yes closes.
TEST_F(EntradaEnParametrosBD, EscSobreUnaListaAbiertaNoPierdeLosCambios)
{
    TFParametrosProyecto v;
    ASSERT_TRUE(v.Abierto());
    ASSERT_TRUE(Activar(v));
    QWidget *pagina = Administracion(v);
    ASSERT_NE(pagina, nullptr);
    QList<QCheckBox *> tildados;
    for (QCheckBox *c : pagina->findChildren<QCheckBox *>()) {
        if (tildados.size() == 3)
            break;
        if (c->isChecked() || !c->objectName().startsWith("A_"))
            continue;
        Mostrar(c);
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        tildados << c;
    }
    ASSERT_EQ(tildados.size(), 3);
    auto *lista = pagina->findChild<TDBTarvoLookupComboBox *>();
    ASSERT_NE(lista, nullptr);
    Mostrar(lista);
    lista->setFocus(Qt::TabFocusReason);
    lista->showPopup();
    QCoreApplication::processEvents();

    Responder(ServicioMensajes::No);
    EscEnLaLista();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(Preguntas(), 0);
    for (QCheckBox *c : tildados)
        EXPECT_TRUE(c->isChecked());

    EscEnElFoco();
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_TRUE(v.isVisible());
    for (QCheckBox *c : tildados)
        EXPECT_TRUE(c->isChecked());

    Responder(ServicioMensajes::Si);
    EscEnElFoco();
    EXPECT_EQ(Preguntas(), 2);
    EXPECT_FALSE(v.isVisible());
    EXPECT_NE(v.result(), QDialog::Accepted);
}

// "Nuevo usuario": the name typed, the profile's list opened and closed with
// Esc; the name stays and Esc on the window asks first.
TEST_F(EntradaEnParametrosBD, NuevoUsuarioEscCierraLaListaDePerfilesYPreguntaAntesDeDescartar)
{
    TFUsuarioNuevo n;
    n.SetConexion(&con());
    ASSERT_TRUE(Activar(n));
    n.ENombre->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(n.ENombre, "Pedro Paez");
    n.CBPerfil->setFocus(Qt::TabFocusReason);
    n.CBPerfil->showPopup();
    QCoreApplication::processEvents();

    Responder(ServicioMensajes::No);
    EscEnLaLista();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(n.isVisible());
    EXPECT_EQ(n.ENombre->text(), "Pedro Paez");

    QTest::keyClick(n.CBPerfil, Qt::Key_Escape);
    EXPECT_EQ(Preguntas(), 1);
    EXPECT_TRUE(n.isVisible());
    Responder(ServicioMensajes::Si);
    QTest::keyClick(n.CBPerfil, Qt::Key_Escape);
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Usuarios WHERE Nombre = 'Pedro Paez'").toInt(), 0);
}

} // namespace
