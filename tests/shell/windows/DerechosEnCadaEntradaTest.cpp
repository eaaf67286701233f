// Rights seen from a second user's desk: every way into a window (the start
// screen's links, its "✚" for a new event) follows the right of the menu
// entry that opens it; and after "Cerrar sesión" the main window shows
// nothing of the closed session while the next login is on.
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/BarraLateral.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/windows/PantallaInicial.h"
#include "plataforma/Reloj.h"

#include <QToolButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>

using namespace ApoyoShell;

namespace {

class DerechosEnCadaEntradaBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1, "A", "Ana");
        // Juan's profile sees the contracts, not the persons, the properties
        // nor the agenda.
        CrearGrupo(con(), 5);
        CrearUsuario(con(), idEmpresa, "juan@sur.com.ar", "clave123", 5, "A", "Juan");
        Otorgar(con(), 5, {"Alquileres2", "ListadodeAlquileres1"});
        Modal::Enganchar("TFEventoAgendaABM", [this](QDialog &) {
            ++eventosAbiertos;
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        menu.reset();
        Modal::DesengancharTodo();
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        BaseDePrueba::TearDown();
    }
    void Entrar(const QString &alias)
    {
        EngancharLogin(alias, "clave123");
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
        inicio = menu->findChild<TFPantallaInicial *>();
        ASSERT_NE(inicio, nullptr);
    }
    // The class of the document window a link opened (empty: none).
    QString Abierta()
    {
        QCoreApplication::processEvents();
        const auto ventanas = menu->VentanasAbiertas();
        const QString clase = ventanas.isEmpty() ? QString() : ventanas.last()->widget()->metaObject()->className();
        for (QMdiSubWindow *v : ventanas)
            v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return clase;
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    TFPantallaInicial *inicio = nullptr;
    QStringList mensajes;
    int idEmpresa = 0;
    int eventosAbiertos = 0;
};

// Juan has no entry of the agenda: the start screen's "✚" is not shown and,
// clicked all the same, adds no event; the links of the persons and the
// properties neither show nor open their lists; the contracts' do.
TEST_F(DerechosEnCadaEntradaBD, LaPantallaInicialSigueLosDerechosDeSusEntradas)
{
    Entrar("juan@sur.com.ar");
    ASSERT_FALSE(menu->Accion("Agendadeeventos3")->isVisible());
    EXPECT_FALSE(inicio->INuevoEvento->isVisibleTo(inicio));
    EXPECT_FALSE(inicio->PEventosAgenda->isVisibleTo(inicio));
    EXPECT_FALSE(inicio->LCantEventos->isVisibleTo(inicio));
    emit inicio->INuevoEvento->clic();
    EXPECT_EQ(eventosAbiertos, 0);
    emit inicio->PEventosAgenda->clic();
    emit inicio->LEventosDelDia->clic();
    EXPECT_EQ(Abierta(), QString());

    for (TEtiquetaClic *enlace : {inicio->LVerPersonas, inicio->LAgregarPersona, inicio->LVerInmuebles,
                                  inicio->LAgregarInmueble, inicio->LAgregarAlquiler, inicio->LBuscarAlquiler}) {
        SCOPED_TRACE(enlace->objectName().toStdString());
        EXPECT_FALSE(enlace->isVisibleTo(inicio));
        emit enlace->clic();
        EXPECT_EQ(Abierta(), QString());
    }
    for (TEtiquetaClic *contador : {inicio->LPersonas, inicio->LInmuebles, inicio->LInmueblesDisponibles}) {
        SCOPED_TRACE(contador->objectName().toStdString());
        emit contador->clic();
        EXPECT_EQ(Abierta(), QString());
    }

    EXPECT_TRUE(inicio->LVerAlquileres->isVisibleTo(inicio));
    emit inicio->LVerAlquileres->clic();
    EXPECT_EQ(Abierta(), "TFAlquileres");
    emit inicio->LAlquileres->clic();
    EXPECT_EQ(Abierta(), "TFAlquileres");
}

// A pending event of today each: Ana, who has the agenda, is told by the
// banner and the panel of alarms; Juan, who has not, gets neither the
// banner's alert (its click would lead to a panel he does not see) nor the
// counts.
TEST_F(DerechosEnCadaEntradaBD, ElAvisoDeAlarmasSigueElDerechoALaAgenda)
{
    int evento = 0;
    for (const char *alias : {"ana@sur.com.ar", "juan@sur.com.ar"})
        con().Modificar("INSERT INTO Eventos (idEvento, fecha, hora, descripcion, idEstado, idUsuario, idEmpresa)"
                        " VALUES (:i, :f, '10:00', 'Visita', 1,"
                        " (SELECT idUsuario FROM Usuarios WHERE Alias = :a), :e)",
                        {{"i", ++evento}, {"f", Reloj::Hoy()}, {"a", QString::fromLatin1(alias)}, {"e", idEmpresa}});
    struct Caso {
        const char *alias;
        bool agenda;
    };
    for (const Caso &c : {Caso{"juan@sur.com.ar", false}, Caso{"ana@sur.com.ar", true}}) {
        SCOPED_TRACE(c.alias);
        Entrar(c.alias);
        inicio->EsperarCargas();
        // The agenda counted again, as after a change of the user's events.
        menu->ActualizarAvisos();
        EXPECT_EQ(inicio->LCantEventos->text(), c.agenda ? "1" : "-");
        EXPECT_EQ(inicio->BannerEnAlerta(), c.agenda);
        EXPECT_EQ(menu->PAccesoDashboard->text(),
                  c.agenda ? "¡Usted tiene alarmas y avisos activos!" : "Ver pantalla inicial");
        EXPECT_EQ(inicio->LEventosDelDia->isHidden(), !c.agenda);
    }
}

// Ana (every right) gets the same links working.
TEST_F(DerechosEnCadaEntradaBD, ConElDerechoLosEnlacesAbrenSuVentana)
{
    Entrar("ana@sur.com.ar");
    EXPECT_TRUE(inicio->INuevoEvento->isVisibleTo(inicio));
    emit inicio->INuevoEvento->clic();
    EXPECT_EQ(eventosAbiertos, 1);
    EXPECT_TRUE(inicio->LVerPersonas->isVisibleTo(inicio));
    emit inicio->LVerPersonas->clic();
    EXPECT_EQ(Abierta(), "TFListadoPersonasABM");
}

// "Cerrar sesión": while the next login is on, no menu, side bar, top strip,
// start screen or work area shows, the status bar and the title name no
// agency and no user, and the counters of the closed session are gone (a
// load of hers that arrives late is dropped). Juan's login brings his.
TEST_F(DerechosEnCadaEntradaBD, TrasCerrarSesionNoQuedaNadaDeLaSesionCerrada)
{
    Entrar("ana@sur.com.ar");
    menu->showMaximized();
    QCoreApplication::processEvents();
    menu->FormActivate(); // Ana's counters start loading
    bool visto = false;
    Modal::Enganchar("TFLoginUsuario", [&](QDialog &d) {
        visto = true;
        EXPECT_TRUE(menu->SesionOculta());
        EXPECT_FALSE(menu->MainMenu->isVisible());
        EXPECT_FALSE(menu->PAccesosDirectos->isVisible());
        EXPECT_FALSE(menu->OutlookBar->isVisible());
        EXPECT_FALSE(menu->Panel16->isVisible());
        EXPECT_FALSE(menu->AreaTrabajo->isVisible());
        EXPECT_FALSE(inicio->isVisible());
        EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: ");
        EXPECT_EQ(menu->PanelEmpresa->text(), " Empresa : ");
        EXPECT_FALSE(menu->windowTitle().contains("Inmobiliaria Sur"));
        // Nor the name the window system adds to every title, nor the login's.
        EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains("Inmobiliaria Sur"));
        EXPECT_FALSE(d.windowTitle().contains("Inmobiliaria Sur"));
        EXPECT_TRUE(EmpresaActual->Nombre.isEmpty());
        inicio->EsperarCargas();
        QCoreApplication::processEvents();
        EXPECT_EQ(inicio->LPersonas->text(), "consultando ...");
        EXPECT_FALSE(inicio->EnlacePermitido(inicio->LVerAlquileres));
        auto &v = static_cast<TFLoginUsuario &>(d);
        v.MEUsuario->setText("juan@sur.com.ar");
        v.MEPassword->setText("clave123");
        v.ALoguearseExecute();
        return d.result();
    });
    menu->Accion("CerrarSesin1")->trigger();
    ASSERT_TRUE(visto);
    EXPECT_FALSE(menu->SesionOculta());
    EXPECT_TRUE(menu->MainMenu->isVisible());
    EXPECT_TRUE(menu->AreaTrabajo->isVisible());
    EXPECT_TRUE(menu->PAccesosDirectos->isVisible());
    EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: Juan");
    EXPECT_FALSE(inicio->INuevoEvento->isVisibleTo(inicio));
    EXPECT_TRUE(inicio->EnlacePermitido(inicio->LVerAlquileres));
    inicio->EsperarCargas();
}

} // namespace
