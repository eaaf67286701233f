#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"
#include "plataforma/Reloj.h"
#include "shell/windows/BarraLateral.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/Menu.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/PantallaInicial.h"
#include "shell/kit/ArbolDeMenu.h"
#include "shell/interface/RegistroShell.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrlQuery>

using namespace ApoyoShell;

namespace {
// A dialog that closes with the given result, standing in for windows that
// later versions add (hooked under its Qt class name, "QDialog").
class DialogoFijo : public QDialog
{
public:
    DialogoFijo(QWidget *padre, int resultado) : QDialog(padre), m_resultado(resultado) {}
    int m_resultado;
};
}

class MenuBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base class returns from its SetUp alone, so it has to
        // be tested here before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
        ServicioDirecciones::Reemplazar(std::make_unique<DireccionesGrabadas>(&direcciones));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        // Shift is read from a field instead of the keyboard, so a test can hold it down across
        // several choices. The lambda captures the fixture, which is why TearDown replaces it with
        // an empty one.
        TFModuleMain::SetConsultaShift([this] { return shift; });
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // DM is a plain pointer to the module owned by dm. It is set before any TFMenu is built
        // and cleared in TearDown between destroying the window and the module.
        DM = dm.get();
        idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1, "A", "Ana");
        CrearGrupo(con(), 5);
        CrearUsuario(con(), idEmpresa, "juan@sur.com.ar", "clave123", 5, "A", "Juan");
        for (const char *clase : {"TFAlquileres", "TFCajaGeneral", "TFCajaAlquileres"})
            RegistroVentanas::Registrar(clase, [this, clase](QWidget *p) -> QWidget * {
                creadas << QString::fromLatin1(clase);
                // Notes the filter as it stands when the window is created, which shows whether
                // the menu set it before opening the listing and not after.
                presetConDeuda << FiltroAlquileresConDeuda;
                auto *w = new TFFormBaseMDI(p);
                w->setWindowTitle(clase);
                return w;
            });
        // A document window that is not one of the framework's.
        RegistroVentanas::Registrar("TFVentas", [this](QWidget *p) -> QWidget * {
            creadas << "TFVentas";
            return new QWidget(p);
        });
        // An empty aliasLogin plays the user cancelling. Otherwise the alias is read when the
        // dialog opens, so a test can name another user before logging out and have the same hook
        // log that one in. The users logged in here share one password.
        Modal::Enganchar("TFLoginUsuario", [this](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            if (aliasLogin.isEmpty())
                return int(QDialog::Rejected);
            v.MEUsuario->setText(aliasLogin);
            v.MEPassword->setText("clave123");
            v.ALoguearseExecute();
            return d.result();
        });
    }
    void TearDown() override
    {
        menu.reset();
        // The first four factories capture the fixture, so they must leave the registry before it
        // is destroyed. TFParametrosProyecto is there for the tests that call confirmarParametros.
        for (const char *c : {"TFAlquileres", "TFCajaGeneral", "TFCajaAlquileres", "TFVentas", "TFParametrosProyecto"})
            RegistroVentanas::Quitar(c);
        TFModuleMain::SetConsultaShift({});
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        BaseDePrueba::TearDown();
    }
    // The assertion ends this helper, not the test that called it; a failed login is reported here
    // and the test goes on with the window it has.
    void iniciar(const QString &alias)
    {
        aliasLogin = alias;
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
    }
    // A missing entry is recorded as a failure and read as hidden. ASSERT_NE cannot be used in a
    // function that returns a value.
    bool visible(const QString &nombre)
    {
        QAction *a = menu->Accion(nombre);
        EXPECT_NE(a, nullptr) << nombre.toStdString();
        return a && a->isVisible();
    }
    void elegir(const QString &nombre)
    {
        QAction *a = menu->Accion(nombre);
        ASSERT_NE(a, nullptr) << nombre.toStdString();
        a->trigger();
    }
    // Confirms the agency's parameters window (a stand-in that accepts).
    void confirmarParametros()
    {
        RegistroVentanas::Registrar("TFParametrosProyecto",
                                    [](QWidget *p) -> QWidget * { return new DialogoFijo(p, QDialog::Accepted); });
        // DialogoFijo has no Q_OBJECT, so its meta-object still reports "QDialog" and the hook
        // must use that name. Returning its stored Accepted is what makes the menu take the
        // parameters as confirmed and apply them again.
        Modal::Enganchar("QDialog", [](QDialog &d) { return static_cast<DialogoFijo &>(d).m_resultado; });
        menu->AParametrosExecute();
    }
    // Delivers pending deleteLater calls at once. A plain processEvents made outside a running
    // event loop leaves them queued, and closed windows would still exist when the test counts
    // them.
    void procesar() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    QStringList mensajes;
    QList<QUrl> direcciones;
    QStringList creadas;
    QList<bool> presetConDeuda;
    QString aliasLogin;
    bool shift = false;
    int idEmpresa = 0;
};

TEST_F(MenuBD, CadaEntradaTieneSuNombreYSuAccion)
{
    iniciar("ana@sur.com.ar");
    for (const QString &n : Nombres(CatalogoMenuPrincipal())) {
        QAction *a = menu->Accion(n);
        ASSERT_NE(a, nullptr) << n.toStdString();
        EXPECT_EQ(a->objectName(), n);
    }
    // An entry in the catalogue with no code behind it would be listed here, so adding one without
    // its handler breaks this test.
    EXPECT_EQ(menu->EntradasSinManejador(), QStringList());
    // The menu the rights walk is the window's own.
    EXPECT_EQ(ArbolDeMenu(menu->MainMenu).size(), CatalogoMenuPrincipal().size());
    // Side-bar buttons trigger the very actions of their entries.
    EXPECT_EQ(menu->OutlookBar->AccionDe("OBAlquileres"), menu->Accion("ListadodeAlquileres1"));
    EXPECT_EQ(menu->OutlookBar->AccionDe("OBCajaGeneral"), menu->Accion("CajaGeneral1"));

    // A window a later version adds says so (professions and the tenant's
    // contracts stand in for one).
    RegistroVentanas::Quitar("TFProfesionesABM");
    RegistroVentanas::Quitar("TFBuscarAlquilerDeInquilino");
    elegir("Profesiones1");
    elegir("BuscarAlquiler1");
    // Each of the two choices gives its own message, and the count below shows that no empty
    // window was left behind.
    EXPECT_EQ(mensajes, QStringList({TextoFuncionNoDisponible, TextoFuncionNoDisponible}));
    EXPECT_EQ(menu->GetCantidadVentanas(), 0);
}

TEST_F(MenuBD, ElAdministradorVeTodoSalvoLoQueLaEmpresaApaga)
{
    iniciar("ana@sur.com.ar");
    EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: Ana");
    EXPECT_EQ(menu->PanelEmpresa->text(), " Empresa : Inmobiliaria Sur");
    // These three are hidden with the parameters of a newly created agency, even for the
    // administrator. The loop below expects the remaining entries of the catalogue to be visible,
    // so a new entry that starts switched off belongs in this list.
    const QStringList apagadas = {"Atributosdinmicos1", "Entradasysalidasdecajaconsorcios1",
                                  "Informedemovimientosdecajaenmonedalocal1"};
    for (const QString &n : Nombres(CatalogoMenuPrincipal()))
        EXPECT_EQ(visible(n), !apagadas.contains(n)) << n.toStdString();
    const QStringList encabezados = {"HInmuebles", "Header1",  "HVentas", "HSolicitudes",
                                     "HConsorcios", "HInternet", "HUtiles", "HCuentas"};
    for (const QString &e : TFMenu::NombresEncabezados())
        EXPECT_EQ(menu->OutlookBar->EncabezadoVisible(e), encabezados.contains(e)) << e.toStdString();
    EXPECT_EQ(menu->OutlookBar->Encabezados(), TFMenu::NombresEncabezados());
    EXPECT_EQ(menu->OutlookBar->EncabezadoAbierto(), "HInmuebles");
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBEntradaSalidaCO"));
    EXPECT_TRUE(menu->VisibilidadPanelInicio("ALQUILERES REGISTRADOS"));

    // Switches on: shown. Off: hidden even for group 1.
    con().Modificar("UPDATE Parametros SET verAtributosDinamicos = 1, habilitarCajaGeneralCO = 1,"
                    " verCajaGeneral = 0, verADVentas = 0, ventasComoProyectos = 1 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    // The row was changed directly in the database, so the parameters window is confirmed to make
    // the menu apply it.
    confirmarParametros();
    EXPECT_TRUE(visible("Atributosdinmicos1"));
    EXPECT_TRUE(visible("Entradasysalidasdecajaconsorcios1"));
    EXPECT_TRUE(menu->OutlookBar->BotonVisible("OBEntradaSalidaCO"));
    EXPECT_FALSE(visible("CajaGeneral1"));
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBCajaGeneral"));
    EXPECT_FALSE(menu->OutlookBar->EncabezadoVisible("HVentas"));
    // The switch changes the texts and not the action names, so entries are still found as
    // NuevaVenta1 and Ventas2.
    EXPECT_EQ(menu->Accion("NuevaVenta1")->text(), "Nuevo proyecto");
    EXPECT_EQ(menu->Accion("Ventas2")->text(), "Proyecto y dirección de obra");

    // And back on again.
    con().Modificar("UPDATE Parametros SET verCajaGeneral = 1, verADVentas = 1, ventasComoProyectos = 0"
                    " WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    // The way back matters as much: entries, headers and texts changed by a switch must be
    // restored in the same session, without a new login.
    confirmarParametros();
    EXPECT_TRUE(visible("CajaGeneral1"));
    EXPECT_TRUE(menu->OutlookBar->EncabezadoVisible("HVentas"));
    EXPECT_EQ(menu->Accion("Ventas2")->text(), "Listado de ventas");
}

TEST_F(MenuBD, UnGrupoVeSoloLoOtorgadoYLaBarraLoSigue)
{
    // Two pairs are granted, a top entry with one entry under each. They are written before the
    // login because that is when the menu applies the group's rights.
    Otorgar(con(), 5, {"Alquileres2", "ListadodeAlquileres1", "Cuentas1", "Gastosfijosinmobiliaria1"});
    iniciar("juan@sur.com.ar");
    EXPECT_TRUE(visible("Alquileres2"));
    EXPECT_TRUE(visible("ListadodeAlquileres1"));
    EXPECT_FALSE(visible("NuevoContrato1"));
    EXPECT_FALSE(visible("Inmuebles1"));
    // Turning the agency's switch on does not show what the group may not see.
    EXPECT_FALSE(visible("CajaGeneral1"));
    EXPECT_TRUE(menu->OutlookBar->EncabezadoVisible("Header1"));
    EXPECT_EQ(menu->OutlookBar->BotonVisible("OBAlquileres"), true);
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBMispagos"));
    // Buttons without an entry of their own follow the related entry.
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBAgregarInmueble"));
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OutlookButton1"));
    EXPECT_FALSE(menu->OutlookBar->EncabezadoVisible("HInmuebles"));
    EXPECT_FALSE(menu->OutlookBar->EncabezadoVisible("HVentas"));
    EXPECT_TRUE(menu->OutlookBar->EncabezadoVisible("HCuentas"));
    EXPECT_TRUE(menu->OutlookBar->BotonVisible("OBGastosFijos"));
    EXPECT_FALSE(menu->VisibilidadPanelInicio("PERSONAS REGISTRADAS"));
    EXPECT_TRUE(menu->VisibilidadPanelInicio("ALQUILERES REGISTRADOS"));

    // A hidden entry does nothing, whichever control triggers it.
    RegistroVentanas::Registrar("TFInmueblesABM", [this](QWidget *p) -> QWidget * {
        creadas << "TFInmueblesABM";
        return new TFFormBaseMDI(p);
    });
    // The entry is triggered directly and then through two buttons. click() also works on a hidden
    // button, so an empty list shows that the refusal does not depend on the control being out of
    // sight.
    elegir("Altasbajasymodificaciones2");
    menu->OutlookBar->Boton("OBInmueblesABM")->click();
    menu->OutlookBar->Boton("OutlookButton1")->click();
    EXPECT_TRUE(creadas.isEmpty());
    RegistroVentanas::Quitar("TFInmueblesABM");
    // A granted one works from the side bar as from the menu.
    menu->OutlookBar->Boton("OBAlquileres")->click();
    EXPECT_EQ(creadas, QStringList({"TFAlquileres"}));
}

// The rental cash opens from its entry and from its side-bar button.
TEST_F(MenuBD, CajaAlquileresAbreSuVentana)
{
    iniciar("ana@sur.com.ar");
    elegir("CajaAlquileres1");
    menu->OutlookBar->Boton("OBCajaAlquileres")->click();
    EXPECT_EQ(creadas, QStringList({"TFCajaAlquileres", "TFCajaAlquileres"}));
    // Two windows were created but one remains: without Shift the second opening replaces the
    // first, which is counted out once its deferred deletion has run.
    procesar();
    EXPECT_EQ(menu->GetCantidadVentanas(), 1);
}

TEST_F(MenuBD, VistaDeCajaRestringida)
{
    // With the third argument set, Cuentas1 is hidden although it is granted, while its side-bar
    // header and the buttons for fixed expenses and cash movements stay. CajaGeneral1 is granted
    // too, and its button is still hidden.
    CrearGrupo(con(), 6, true);
    CrearUsuario(con(), idEmpresa, "caja@sur.com.ar", "clave123", 6, "A", "Caja");
    Otorgar(con(), 6, {"Cuentas1", "Gastosfijosinmobiliaria1", "EntradasySalidas1", "CajaGeneral1"});
    iniciar("caja@sur.com.ar");
    EXPECT_FALSE(visible("Cuentas1"));
    EXPECT_TRUE(menu->OutlookBar->EncabezadoVisible("HCuentas"));
    EXPECT_TRUE(menu->OutlookBar->BotonVisible("OBGastosFijos"));
    EXPECT_TRUE(menu->OutlookBar->BotonVisible("OBEntradasSalidas"));
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBCajaGeneral"));
}

TEST_F(MenuBD, ModoSoloLectura)
{
    // Set before the login, which loads it into SoloLectura. Even Ana, in group 1, then loses the
    // right to add people.
    con().Modificar("UPDATE ParametrosSistema SET modoSoloLectura = 1");
    iniciar("ana@sur.com.ar");
    EXPECT_TRUE(SoloLectura);
    EXPECT_FALSE(Derechos::PuedeAgregar(ModulosSistema.Personas));
    EXPECT_TRUE(visible("NuevoContrato1"));
    // In the menu these entries stay visible but disabled, whereas the side bar hides its matching
    // buttons. Both effects are checked because they are separate states.
    for (const char *n : {"NuevoContrato1", "Liquidaciones1", "NuevaReserva1", "NuevaVenta1", "Nuevasolicituddeinmueble1"})
        EXPECT_FALSE(menu->Accion(n)->isEnabled()) << n;
    EXPECT_TRUE(menu->Accion("ListadodeAlquileres1")->isEnabled());
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBNuevaVenta"));
    EXPECT_FALSE(menu->OutlookBar->BotonVisible("OBAsentarPago"));
    // isHidden is used because the main window is not shown in this test: isVisible would be false
    // for both panels, whatever the menu had set.
    EXPECT_FALSE(menu->P_ModoEmergencia->isHidden());
    EXPECT_TRUE(menu->PSalir->isHidden());
}

TEST_F(MenuBD, VentanasDeDocumento)
{
    iniciar("ana@sur.com.ar");
    EXPECT_EQ(menu->AreaTrabajo->currentWidget(), menu->PVentanasMDI);

    // Both entries open TFAlquileres. The first must set FiltroAlquileresConDeuda to true and the
    // second must put it back to false, or the ordinary listing would keep the debt filter of the
    // one before it.
    elegir("Listadodealquilerescondeuda1");
    ASSERT_EQ(menu->GetCantidadVentanas(), 1);
    EXPECT_EQ(menu->AreaTrabajo->currentWidget(), menu->MdiArea);
    // An ordinary choice replaces the open window.
    elegir("ListadodeAlquileres1");
    procesar();
    EXPECT_EQ(menu->GetCantidadVentanas(), 1);
    EXPECT_EQ(menu->MdiArea->subWindowList().size(), 1);
    // Both entries set both presets.
    EXPECT_EQ(presetConDeuda, QList<bool>({true, false}));
    EXPECT_EQ(FiltroMesesVtoContratos, -1);

    // With Shift the new window joins: both tiled, one above the other.
    shift = true;
    elegir("CajaGeneral1");
    elegir("Ventas2");
    shift = false;
    ASSERT_EQ(menu->GetCantidadVentanas(), 3);
    // This list holds plain pointers taken while three windows were open, in the order rentals,
    // cash, sales. After a closing and procesar, the entry of the closed window must not be used
    // again.
    const auto vs = menu->VentanasAbiertas();
    for (QMdiSubWindow *v : vs) {
        EXPECT_FALSE(v->isMaximized());
        EXPECT_EQ(v->width(), menu->MdiArea->viewport()->width());
    }
    EXPECT_NE(vs[0]->y(), vs[1]->y());

    // Closing goes down to one, which is maximised, then to the start panel.
    vs[2]->close(); // the window that does not report its closing
    procesar();
    EXPECT_EQ(menu->GetCantidadVentanas(), 2);
    vs[0]->close();
    procesar();
    ASSERT_EQ(menu->GetCantidadVentanas(), 1);
    EXPECT_TRUE(menu->VentanasAbiertas().first()->isMaximized());
    // Puts the name of the one window left, the cash, in the status bar, so that the later check
    // shows closing it resets the text.
    menu->SetPantallaActiva("TFCajaGeneral");
    menu->VentanasAbiertas().first()->close();
    procesar();
    EXPECT_EQ(menu->GetCantidadVentanas(), 0);
    EXPECT_EQ(menu->AreaTrabajo->currentWidget(), menu->PVentanasMDI);
    // The status names no closed window; "Ver pantalla inicial" with nothing open does nothing.
    EXPECT_EQ(menu->PanelPantalla->text(), "Pantalla inicial");
    menu->MostrarPantallaInicial();
    EXPECT_EQ(menu->PanelPantalla->text(), "Pantalla inicial");
}

TEST_F(MenuBD, CerrarSesionCierraTodasLasVentanas)
{
    iniciar("ana@sur.com.ar");
    // The three windows include the plain QWidget one, so logging out must also close a window
    // that is not built on the framework's base class.
    shift = true;
    elegir("ListadodeAlquileres1");
    elegir("CajaGeneral1");
    elegir("Ventas2");
    shift = false;
    ASSERT_EQ(menu->GetCantidadVentanas(), 3);

    // CerrarSesin1 opens the login again within the same call, so the next user has to be named
    // before it is chosen.
    aliasLogin = "juan@sur.com.ar";
    elegir("CerrarSesin1");
    procesar();
    EXPECT_FALSE(TFModuleMain::ProgramaTerminado());
    EXPECT_EQ(menu->GetCantidadVentanas(), 0);
    EXPECT_TRUE(menu->MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(menu->AreaTrabajo->currentWidget(), menu->PVentanasMDI);
    EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: Juan");
    // The new user's rights apply.
    EXPECT_FALSE(visible("ListadodeAlquileres1"));

    // A cancelled login after logging out ends the program and leaves nobody logged in.
    aliasLogin.clear();
    // With the alias empty the hook rejects the dialog. Logging out has already dropped Juan's
    // session, so the user id is left at 0.
    menu->ACerrarSesionExecute();
    EXPECT_TRUE(TFModuleMain::ProgramaTerminado());
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
}

// Follow-up alarms show at the first start-screen load of each login: Juan's
// reminder of today opens its window when he logs in after Ana closed her
// session, as Ana's did when the program started.
TEST_F(MenuBD, AlarmasDeSeguimientosDeCadaUsuarioQueIngresa)
{
    Reloj::Fijar(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
    EscribirIniInstalacion("Instalacion", "UsuarioBase", UsuarioPg());
    const int solicitante = con().Escalar("INSERT INTO Personas (Nombre, idPais, idEmpresa) VALUES ('Laura Ríos', 1, :e)"
                                          " RETURNING idPersona",
                                          {{"e", idEmpresa}})
                                .toInt();
    const int solicitud = con().Escalar("INSERT INTO SL_Solicitudes (fecha, idSolicitante, activa, idEmpresa)"
                                        " VALUES (:f, :s, 1, :e) RETURNING idSolicitud",
                                        {{"f", QDate(2024, 5, 1)}, {"s", solicitante}, {"e", idEmpresa}})
                              .toInt();
    auto recordatorio = [&](const char *alias, const char *detalle) {
        const int usuario =
            con().Escalar("SELECT idUsuario FROM Usuarios WHERE Alias = :a", {{"a", QString::fromLatin1(alias)}}).toInt();
        // The follow-up is dated 16 May with one day of reminder, so it falls due on 17 May, the
        // day the clock is fixed to.
        con().Modificar("INSERT INTO SL_SeguimientosDeSolicitud (idSolicitud, fecha, detalle, idUsuario, idEstado,"
                        " diasRecordatorio) VALUES (:s, :f, :d, :u, 1, 1)",
                        {{"s", solicitud}, {"f", QDate(2024, 5, 16)}, {"d", QString::fromLatin1(detalle)}, {"u", usuario}});
    };
    recordatorio("ana@sur.com.ar", "Llamar por el PH");
    recordatorio("juan@sur.com.ar", "Mostrar el local");
    QStringList vistas;
    Modal::Enganchar("TFAlarmasActivasSeguimientos", [&](QDialog &d) {
        // Records the user logged in when the alarm window opens, so the list tells whose session
        // showed it, and how many times.
        vistas << UsuarioActual.Nombre;
        return int(QDialog::Rejected);
    });
    iniciar("ana@sur.com.ar");
    menu->FormActivate();
    EXPECT_EQ(vistas, QStringList{"Ana"});
    menu->FormActivate();
    EXPECT_EQ(vistas, QStringList{"Ana"}) << "una sola vez por sesión";

    aliasLogin = "juan@sur.com.ar";
    elegir("CerrarSesin1");
    EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: Juan");
    // Juan's name is already there without a call to FormActivate: logging in again loads the
    // start screen by itself. The activation that follows must add nothing.
    EXPECT_EQ(vistas, (QStringList{"Ana", "Juan"}));
    menu->FormActivate();
    EXPECT_EQ(vistas, (QStringList{"Ana", "Juan"}));
    // The start screen loads on another thread with its own connection, so the test waits for it
    // before TearDown takes the window and the database away.
    if (auto *inicio = menu->findChild<TFPantallaInicial *>())
        inicio->EsperarCargas();
}

TEST_F(MenuBD, LoginCanceladoTerminaElPrograma)
{
    // The iniciar helper is not used because it asserts that Iniciar succeeds, and here it must
    // return false.
    aliasLogin.clear();
    menu = std::make_unique<TFMenu>();
    EXPECT_FALSE(menu->Iniciar());
    EXPECT_TRUE(TFModuleMain::ProgramaTerminado());
}

TEST_F(MenuBD, DireccionesDelFabricanteYDeLaEmpresa)
{
    // An unescaped & would split the query into another item and a # would cut it off as a
    // fragment, so this name shows whether the address is encoded properly.
    con().Modificar("UPDATE Empresa SET Nombre = 'Sur & Norte #1' WHERE idEmpresa = :e", {{"e", idEmpresa}});
    iniciar("ana@sur.com.ar");
    // Without the portal's address configured: the message, nothing opened.
    elegir("VermispublicacionesenRedVardelia1");
    EXPECT_TRUE(direcciones.isEmpty());
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0], "No fue posible acceder al portal.");

    EscribirIniInstalacion("Instalacion", "PortalVardelia", "https://portal.ejemplo.com.ar");
    elegir("VermispublicacionesenRedVardelia1");
    ASSERT_EQ(direcciones.size(), 1);
    const QUrlQuery q(direcciones[0]);
    EXPECT_EQ(direcciones[0].path(), "/propiedades.aspx");
    EXPECT_EQ(q.queryItemValue("inmobiliaria", QUrl::FullyDecoded), "Sur & Norte #1");
    EXPECT_EQ(q.queryItemValue("idEmpresa").toInt(), idEmpresa);
    EXPECT_EQ(q.queryItemValue("idProvincia"), "-1");

    mensajes.clear();
    elegir("MiWeb1");
    EXPECT_EQ(mensajes, QStringList({"Usted no indicó su web site, puede hacerlo desde parámetros"}));
}

TEST_F(MenuBD, SincronizarDesdeLaVentanaDosVecesDaLosMismosNumeros)
{
    EscribirIniInstalacion("Instalacion", "EmpresaCatalogoMenu", QString::number(idEmpresa));
    iniciar("ana@sur.com.ar");
    // Takes the table as "name=id" lines in name order, so comparing two lists catches entries
    // that are added, lost or renumbered.
    auto filas = [this] {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT MenuItemName, idItem FROM Menu_Items ORDER BY MenuItemName");
        while (q.next())
            r << q.value(0).toString() + "=" + q.value(1).toString();
        return r;
    };
    elegir("AActualizarMenu");
    const QStringList primera = filas();
    ASSERT_FALSE(primera.isEmpty());
    // A different entry runs the same synchronisation. On a filled table it must keep the existing
    // numbers, not assign new ones.
    elegir("ARecargarOpcionesMenu");
    EXPECT_EQ(filas(), primera);
    EXPECT_EQ(mensajes.count("El menú se actualizó correctamente."), 2);
    EXPECT_TRUE(primera.contains("Pesonas1=2"));
}

TEST_F(MenuBD, CopiaDeSeguridadAlCerrar)
{
    con().Modificar("UPDATE Parametros SET opcionBackup = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    // Fixes the time that goes into the backup's file name: 17 May 2024 at 18:30 gives
    // vardelia-20240517-183000. The same date is expected in fechaUltBackup.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 17), QTime(18, 30)));
    iniciar("ana@sur.com.ar");
    menu->close();
    EXPECT_TRUE(TFModuleMain::ProgramaTerminado());
    // On PostgreSQL closing the window gives a message that names the server type, and the checks
    // on a local backup file do not apply.
    if (EsPostgres()) {
        ASSERT_EQ(mensajes.size(), 1);
        EXPECT_TRUE(mensajes[0].contains("PostgreSQL"));
        return;
    }
    const QDir carpeta(QDir(Carpetas::Datos()).filePath("Backups"));
    EXPECT_EQ(carpeta.entryList({"vardelia-20240517-183000*.db"}, QDir::Files).size(), 1);
    EXPECT_EQ(con().Escalar("SELECT fechaUltBackup FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toDate(),
              QDate(2024, 5, 17));

    // "Salir" ends the program without the reminder.
    mensajes.clear();
    // The first closing left the program marked as ended. Without this reset the check after
    // "Salir" would pass even if that entry did nothing.
    TFModuleMain::ReiniciarTerminacion();
    menu = std::make_unique<TFMenu>();
    ASSERT_TRUE(menu->Iniciar());
    elegir("Salir1");
    EXPECT_TRUE(TFModuleMain::ProgramaTerminado());
    EXPECT_TRUE(mensajes.isEmpty());
}

// A list window opened after another one was closed (or replaced) fills the
// work area like the first one did, in a shown main window.
TEST_F(MenuBD, CadaVentanaDeListaAbreConTamanioUtil)
{
    iniciar("ana@sur.com.ar");
    menu->resize(1200, 800);
    // The window has to be shown and its events processed, since sub-window sizes are not laid out
    // in a window that is still hidden.
    menu->show();
    QCoreApplication::processEvents();
    auto ocupaElArea = [this](const char *paso) {
        QCoreApplication::processEvents();
        const auto vs = menu->VentanasAbiertas();
        ASSERT_EQ(vs.size(), 1) << paso;
        EXPECT_TRUE(vs.first()->isMaximized()) << paso;
        EXPECT_EQ(vs.first()->size(), menu->MdiArea->viewport()->size()) << paso;
        // The list fills its sub-window below the title bar.
        EXPECT_EQ(vs.first()->widget()->geometry(), vs.first()->contentsRect()) << paso;
        // The comparison above would also hold if the list and its frame had both collapsed. A
        // minimum height, in a window 800 high, rules that out.
        EXPECT_GT(vs.first()->widget()->height(), 300) << paso;
    };
    elegir("Altasbajasymodificaciones1");
    ocupaElArea("personas");
    elegir("ListadodeAlquileres1");
    ocupaElArea("alquileres en lugar de personas");
    menu->VentanasAbiertas().first()->close();
    procesar();
    elegir("ListadodeAlquileres1");
    ocupaElArea("alquileres otra vez tras cerrarla");
    elegir("CajaGeneral1");
    procesar();
    ocupaElArea("caja en lugar de alquileres");

    // With Shift both share the area, each with half of it; closing one
    // leaves the other over the whole area.
    shift = true;
    elegir("Altasbajasymodificaciones1");
    shift = false;
    QCoreApplication::processEvents();
    const auto vs = menu->VentanasAbiertas();
    ASSERT_EQ(vs.size(), 2);
    for (QMdiSubWindow *v : vs) {
        EXPECT_EQ(v->width(), menu->MdiArea->viewport()->width());
        // The one pixel allows for an odd height: a viewport of 701 gives 350 by integer division,
        // and a window of 349 is still accepted.
        EXPECT_GE(v->height(), menu->MdiArea->viewport()->height() / 2 - 1);
    }
    vs.last()->close();
    procesar();
    ocupaElArea("caja sola otra vez");
}

// After the login, each time the main window becomes active the start screen
// loads in the background and the welcome window shows once per session.
TEST_F(MenuBD, AlActivarseLaVentanaPrincipalSeCargaLaPantallaInicial)
{
    con().Modificar("UPDATE Empresa SET mostrarBienvenida = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    // The loader opens its own connection with the program's database account.
    EscribirIniInstalacion("Instalacion", "UsuarioBase", UsuarioPg());
    int bienvenidas = 0;
    Modal::Enganchar("TFBienvenida", [&](QDialog &) {
        ++bienvenidas;
        return int(QDialog::Rejected);
    });
    iniciar("ana@sur.com.ar");
    auto *inicio = menu->findChild<TFPantallaInicial *>();
    ASSERT_NE(inicio, nullptr);
    EXPECT_EQ(inicio->LPersonas->text(), "consultando ...");

    // The spy is connected before the first activation so that no load is missed. Its count adds
    // up over the test: one after the first activation, two after the second.
    QSignalSpy aplicados(inicio, &TFPantallaInicial::DatosAplicados);
    // The activation's work runs after the event; the counters arrive from
    // the loader's thread as an event of this one.
    auto activar = [this, inicio] {
        QEvent activacion(QEvent::WindowActivate);
        QCoreApplication::sendEvent(menu.get(), &activacion);
        // The order matters: these events start the load, EsperarCargas waits for its thread, and
        // the second round delivers the result to the labels and the spy.
        QCoreApplication::processEvents();
        inicio->EsperarCargas();
        QCoreApplication::processEvents();
    };
    activar();
    ASSERT_EQ(aplicados.size(), 1);
    EXPECT_EQ(inicio->LPersonas->text(), "Aún no registró ninguna persona");
    EXPECT_EQ(bienvenidas, 1);

    // A person added elsewhere shows at the next activation; the welcome
    // window is not offered again in the same session.
    con().Modificar("INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idEmpresa)"
                    " VALUES ('Carla Gómez', 1, 1, 73, :e)",
                    {{"e", idEmpresa}});
    activar();
    ASSERT_EQ(aplicados.size(), 2);
    EXPECT_EQ(inicio->LPersonas->text(), "Se registró 1 persona ");
    EXPECT_EQ(bienvenidas, 1);
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join("\n").toStdString();
}

// The help topics of the menus, on a help table without their pages: each
// says the help is not available instead of doing nothing; one the
// installation gives an address for opens it.
TEST_F(MenuBD, TemasDeAyudaSinPaginaLoDicen)
{
    iniciar("ana@sur.com.ar");
    const QStringList temas{"Modelosdecontratos1", "ChequearvelocidaddeInternet1", "CentrodeayudaVardelia1",
                            "Vervideosdeayuda1", "IraWebVardelia1", "CaractersticasgeneralesdeVardelia1",
                            "GestindeInmuebles1", "GestindeAlquileres1", "odaslasliquidaciones1",
                            "Solicitarsoportetcnico1", "Desgargarherramientadeaccesoremoto1",
                            "DescargarltimaversindeVardelia1"};
    con().Modificar("DELETE FROM Ayuda");
    for (const QString &t : temas) {
        // Cleared for each topic, so the comparison below demands exactly one message from each
        // and cannot be met by one left over from the topic before.
        mensajes.clear();
        elegir(t);
        EXPECT_EQ(mensajes, QStringList{"La ayuda de este tema no está disponible."}) << t.toStdString();
    }
    EXPECT_TRUE(direcciones.isEmpty());
    Carpetas::Asegurar(Carpetas::Instalacion());
    // HELP01 is the key looked up for Modelosdecontratos1. The address written here is used
    // although the help table is still empty.
    ArchivoIni(Carpetas::ArchivoIniInstalacion()).Escribir("Ayuda", "HELP01", "https://ayuda.sur.com.ar/modelos");
    mensajes.clear();
    elegir("Modelosdecontratos1");
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_EQ(direcciones, QList<QUrl>({QUrl("https://ayuda.sur.com.ar/modelos")}));
}

// The main window's title follows the agency's name when it is changed in
// its parameters; "Contáctese" without the support's address says so instead
// of opening a mail without recipient.
TEST_F(MenuBD, TituloConElNombreNuevoYContactoSinDireccion)
{
    iniciar("ana@sur.com.ar");
    EXPECT_EQ(menu->windowTitle(), "Inmobiliaria Sur");
    con().Modificar("UPDATE Empresa SET Nombre = 'Inmobiliaria Norte' WHERE idEmpresa = :e", {{"e", idEmpresa}});
    confirmarParametros();
    EXPECT_EQ(menu->windowTitle(), "Inmobiliaria Norte");

    bool abierto = false;
    // Takes the place of the program's own mail window. The flag is set as soon as the window is
    // requested, so the test can tell that none was created.
    RegistroVentanas::Registrar("TFSendMail", [&abierto](QWidget *p) -> QWidget * {
        abierto = true;
        return new QDialog(p);
    });
    mensajes.clear();
    elegir("Contcteseconnosotros1");
    EXPECT_FALSE(abierto);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("El correo del soporte de Vardelia no está configurado en esta instalación"))
        << mensajes[0].toStdString();
    RegistroVentanas::Quitar("TFSendMail");
}
