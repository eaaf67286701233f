/*
 * Runs the login data module against a test database and checks who gets in, what each attempt
 * leaves behind, which menu entries a group sees and how the menu is stored in tables. The
 * fixtures build on one another: the first makes a company, a user and the module, the second adds
 * a menu bar built from the catalogue, and the third adds help for reading the stored menu.
 * Results are read from the session globals, from the list of captured messages and from the
 * tables. Globals, messages and rows carry over from one call to the next within a test, so the
 * order of steps matters.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "shell/kit/AvisoMantenimientoServer.h"
#include "shell/windows/DMLogin.h"

#include <QMenuBar>

using namespace ApoyoShell;

class LoginBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or skip in the base SetUp only leaves that function. Without this check
        // the lines below would go on to use a connection that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The module's messages end up in `mensajes`, which is handed over by pointer, so a test
        // can count and read them.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
        idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        idUsuario = CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
        dm = std::make_unique<TDM_Login>(con());
    }
    void TearDown() override
    {
        // The module was built on con(), so it is released before the base class tears down. Left
        // to the fixture's destructor, it would outlive that step.
        dm.reset();
        BaseDePrueba::TearDown();
    }
    // Counts rows of the fixture's own user only; logins of other accounts don't show here.
    int loginsRegistrados()
    {
        return con().Escalar("SELECT COUNT(*) FROM LoginInfo WHERE idUsuario = :u", {{"u", idUsuario}}).toInt();
    }
    // Stores the address exactly as given, with no trimming or change of case, so a test can check
    // how untidy entries are matched.
    void agregarComputadora(const QString &mac)
    {
        con().Modificar("INSERT INTO ControlAccesosEmpresa (idEmpresa, macPermitida, descripcion)"
                        " VALUES (:e, :m, 'Oficina')",
                        {{"e", idEmpresa}, {"m", mac}});
    }

    std::unique_ptr<TDM_Login> dm;
    // Grows with each message and is not emptied between logins, so tests clear it before counting
    // what one call said.
    QStringList mensajes;
    int idEmpresa = 0;
    int idUsuario = 0;
};

TEST_F(LoginBD, ValidaContraElHashYCompletaElUsuario)
{
    // The refusal carries the support contact block when one is configured.
    EscribirIniInstalacion("Instalacion", "ContactoSoporteWhatsApp", "+54 9 11 5555-0000");
    struct Caso {
        const char *alias;
        const char *clave;
        bool entra;
    };
    const Caso casos[] = {
        {"ana@sur.com.ar", "clave123", true},
        {"ANA@Sur.com.ar", "clave123", true},   // the alias ignores case
        {"ana@sur.com.ar", "  clave123 ", true}, // the password is trimmed
        {"ana@sur.com.ar ", "clave123", false},  // the alias is not
        {"ana@sur.com.ar", "clave124", false},
        {"otra@sur.com.ar", "clave123", false},
        {"", "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.alias) + " / " + c.clave);
        // The checks below expect one message per refusal and none per success, so each case needs
        // an empty list.
        mensajes.clear();
        EXPECT_EQ(dm->ValidarUsuario(c.alias, c.clave), c.entra);
        if (c.entra) {
            EXPECT_EQ(UsuarioActual.idUsuario, idUsuario);
            EXPECT_EQ(UsuarioActual.idEmpresa, idEmpresa);
            EXPECT_EQ(UsuarioActual.Nombre, "Ana Pérez");
            EXPECT_EQ(UsuarioActual.Grupo, "Administrador");
            EXPECT_TRUE(UsuarioActual.permiteBaja);
            EXPECT_EQ(UsuarioActual.sizeFontGrids, 8);
            // The record keeps the stored hash, never the typed password.
            EXPECT_TRUE(VerificarClave(UsuarioActual.Password, "clave123"));
            EXPECT_TRUE(mensajes.isEmpty());
        } else {
            // A refusal has to wipe the previous session as well. The first three cases log in, so
            // at the fourth (alias with a trailing blank) the record still holds that user until
            // ValidarUsuario clears it.
            EXPECT_EQ(UsuarioActual.idUsuario, 0);
            EXPECT_TRUE(UsuarioActual.Alias.isEmpty());
            // Fatal, because the next lines index mensajes[0], which must not be read from an
            // empty list.
            ASSERT_EQ(mensajes.size(), 1);
            EXPECT_TRUE(mensajes[0].startsWith("Usted no puede ingresar al sistema con los datos proporcionados:"));
            EXPECT_TRUE(mensajes[0].contains("- Es probable que su cuenta no exista o está bloqueada."));
            EXPECT_TRUE(mensajes[0].contains("CONTACTO DIRECTO"));
        }
    }
}

// A disabled user is refused. Only who gives the right password learns that
// the account is disabled; a wrong password gets the usual refusal, so that
// the answer tells nothing about accounts to anyone else.
TEST_F(LoginBD, UsuarioDadoDeBajaNoEntra)
{
    // The final "B" is what sets this account apart from the fixture's user; password and company
    // are the same.
    CrearUsuario(con(), idEmpresa, "baja@sur.com.ar", "clave123", 1, "B");
    EXPECT_FALSE(dm->ValidarUsuario("baja@sur.com.ar", "clave123"));
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0], TextoUsuarioDesactivado());
    // Counts the whole table, since loginsRegistrados() looks only at the fixture's user and would
    // miss a row written for this account.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LoginInfo").toInt(), 0);

    mensajes.clear();
    EXPECT_FALSE(dm->ValidarUsuario("baja@sur.com.ar", "otraclave"));
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Usted no puede ingresar al sistema"));
}

TEST_F(LoginBD, RegistraElLoginSoloSiLaInstalacionLoPide)
{
    // The default installation records logins.
    ASSERT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_EQ(loginsRegistrados(), 1);
    // Read while the user has exactly one row, so the value can only come from the login just
    // made.
    const QString mac = con().Escalar("SELECT mac FROM LoginInfo WHERE idUsuario = :u", {{"u", idUsuario}}).toString();
    EXPECT_EQ(mac, ObtenerDireccionMAC());

    // A user's own settings file cannot switch it off...
    EscribirIni(ClavesIni::RegistraLogins, "0");
    ASSERT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_EQ(loginsRegistrados(), 2);
    // ...the installation's can.
    EscribirIniInstalacion(ClavesIni::RegistraLogins, "0");
    ASSERT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    // The third login still succeeds but adds no row: the counts run 1, 2, 2.
    EXPECT_EQ(loginsRegistrados(), 2);
}

TEST_F(LoginBD, ModoSoloLecturaYAvisoDeMantenimiento)
{
    con().Modificar("UPDATE ParametrosSistema SET modoSoloLectura = 1");
    ASSERT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_TRUE(SoloLectura);

    // Not on the default server: the notice, and no login recorded.
    con().Modificar("UPDATE ParametrosSistema SET conectToDefault = 0, modoSoloLectura = 0");
    int avisos = 0;
    // The handler stands in for a person answering the dialog: it runs one of its actions and
    // returns the result. The cast is unchecked, so the name given here must belong to that same
    // class.
    Modal::Enganchar("TFAvisoMantenimientoServer", [&](QDialog &d) {
        ++avisos;
        static_cast<TFAvisoMantenimientoServer &>(d).ATrabajarReadOnlyExecute();
        return d.result();
    });
    // Compared with a count taken here instead of zero, because the read-only login above may have
    // left a row.
    const int antes = loginsRegistrados();
    ASSERT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(loginsRegistrados(), antes);
    // The read-only flag follows modoSoloLectura alone.
    EXPECT_FALSE(SoloLectura);
    EXPECT_FALSE(dm->TerminarPrograma());

    // "Prefiero esperar" ends the program and leaves nobody logged in.
    Modal::Enganchar("TFAvisoMantenimientoServer", [&](QDialog &d) {
        // Hooked under the same name as before, so this answer has to take the place of the
        // earlier one for the login to be refused.
        static_cast<TFAvisoMantenimientoServer &>(d).AEsperarExecute();
        return d.result();
    });
    EXPECT_FALSE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_TRUE(dm->TerminarPrograma());
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
}

TEST_F(LoginBD, ComputadoraNoPermitidaNoDejaRastro)
{
    const QString mac = ObtenerDireccionMAC();
    // One listed address is enough to restrict the company: from here on, a computer that isn't on
    // its list is refused.
    agregarComputadora("00-11-22-33-44-55");
    EXPECT_FALSE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    EXPECT_FALSE(SoloLectura);
    EXPECT_EQ(loginsRegistrados(), 0);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Usted no tiene acceso al sistema desde esta computadora:"));

    // A switch in the user's own settings does not lift the check.
    EscribirIni(ClavesIni::ControlMac, "0");
    EXPECT_FALSE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    // The installation's does.
    EscribirIniInstalacion(ClavesIni::ControlMac, "0");
    EXPECT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    // The check goes back on; otherwise the last login would pass without the list being consulted
    // and would prove nothing.
    EscribirIniInstalacion(ClavesIni::ControlMac, "1");

    // Only the rest of the test needs a real address, so the skip comes after the refusal checks,
    // which have already run.
    if (mac.isEmpty() || mac.startsWith("xx"))
        GTEST_SKIP() << "this computer has no readable adapter address";
    // Listing this computer (as typed by hand, lower case and with blanks) lets it in.
    agregarComputadora(" " + mac.toLower() + " ");
    const int antes = loginsRegistrados();
    EXPECT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
    EXPECT_EQ(loginsRegistrados(), antes + 1);
}

// The list counts per company. A row belonging to another company must not restrict this one,
// which has none.
TEST_F(LoginBD, SinComputadorasListadasEntraDesdeCualquiera)
{
    const int otra = CrearEmpresa(con(), "Otra");
    con().Modificar("INSERT INTO ControlAccesosEmpresa (idEmpresa, macPermitida) VALUES (:e, '00-11-22-33-44-55')",
                    {{"e", otra}});
    EXPECT_TRUE(dm->ValidarUsuario("ana@sur.com.ar", "clave123"));
}

// ---------------------------------------------------------------- rights

class AccesosBD : public LoginBD
{
protected:
    void SetUp() override
    {
        LoginBD::SetUp();
        // Repeated here because the return inside LoginBD::SetUp leaves only that function, not
        // this one.
        if (HasFatalFailure() || IsSkipped())
            return;
        barra = std::make_unique<QMenuBar>();
        Construir(barra.get(), CatalogoMenuPrincipal());
    }
    // A name missing from the bar is reported as a failure, so a misspelt entry can't pass for a
    // hidden one. The check is non-fatal because a fatal one can't be used in a function that
    // returns a value. The answer is the action's own flag, so the bar needn't be on screen.
    bool visible(const QString &nombre)
    {
        QAction *a = Buscar(barra.get(), nombre);
        EXPECT_NE(a, nullptr) << nombre.toStdString();
        return a && a->isVisible();
    }
    std::unique_ptr<QMenuBar> barra;
};

// All three passes use the same bar, so AplicarAccesos has to work in both directions: everything
// shown for group 1, nearly everything hidden for group 5, then some entries shown again after the
// grants.
TEST_F(AccesosBD, MatrizDeDerechosPorGrupo)
{
    CrearGrupo(con(), 5);
    const QStringList todos = Nombres(CatalogoMenuPrincipal());

    // Group 1 sees everything, even with an empty catalogue.
    UsuarioActual.idGrupo = 1;
    dm->AplicarAccesos(barra.get());
    for (const QString &n : todos)
        EXPECT_TRUE(visible(n)) << n.toStdString();

    // A group without grants sees only the session's own entries: change the
    // password, close the session, leave.
    const QStringList deLaSesion{"Datosgenerales1", "CambiarMiContrasea1", "CerrarSesin1", "Salir1"};
    UsuarioActual.idGrupo = 5;
    dm->AplicarAccesos(barra.get());
    // Checks both ways: the four listed names must be visible and every other name hidden.
    for (const QString &n : todos)
        EXPECT_EQ(visible(n), deLaSesion.contains(n)) << n.toStdString();
    EXPECT_TRUE(Buscar(barra.get(), "Salir1")->isEnabled());
    // A hidden entry cannot be triggered by its short cut.
    EXPECT_FALSE(Buscar(barra.get(), "Parametros1")->isEnabled());

    // Grants, matched without regard to case; only those of this program count.
    Otorgar(con(), 5, {"alquileres2", "ListadodeAlquileres1", "Liquidaciones1"});
    con().Modificar("INSERT INTO Modulos_Exe (idModuloExe, ExeName) VALUES (2, 'otro')");
    // The last argument files these grants under module 2, so the same group holds them for
    // another program and both entries must stay hidden below.
    Otorgar(con(), 5, {"Ventas1", "Ventas2"}, 2);
    dm->AplicarAccesos(barra.get());
    EXPECT_TRUE(visible("Alquileres2"));
    EXPECT_TRUE(visible("ListadodeAlquileres1"));
    EXPECT_TRUE(visible("Liquidaciones1"));
    EXPECT_TRUE(Buscar(barra.get(), "ListadodeAlquileres1")->isEnabled());
    // A grant opens the entry it names and not its relatives: "Liquidaciones1" is visible while
    // this one is not.
    EXPECT_FALSE(visible("LIquidacionesaPropietarios1"));
    EXPECT_FALSE(visible("NuevoContrato1"));
    EXPECT_FALSE(visible("Ventas1"));
    EXPECT_FALSE(visible("Ventas2"));
    EXPECT_FALSE(visible("Parametros1"));
}

// The same grant, group and bar give opposite results depending on the program name: "Ventas1" is
// hidden under "vardelia" and visible under the name that module 2 carries.
TEST_F(AccesosBD, ElNombreDelProgramaEsUnaConfiguracion)
{
    CrearGrupo(con(), 5);
    con().Modificar("INSERT INTO Modulos_Exe (idModuloExe, ExeName) VALUES (2, 'vardelia-sucursal')");
    Otorgar(con(), 5, {"Ventas1"}, 2);
    UsuarioActual.idGrupo = 5;
    EXPECT_EQ(dm->NombreExe, "vardelia");
    dm->AplicarAccesos(barra.get());
    EXPECT_FALSE(visible("Ventas1"));

    EscribirIniInstalacion("Instalacion", "NombreModuloExe", "vardelia-sucursal");
    // Built after the setting is written, since NombreExe is checked straight after construction.
    TDM_Login otro(con());
    EXPECT_EQ(otro.NombreExe, "vardelia-sucursal");
    otro.AplicarAccesos(barra.get());
    EXPECT_TRUE(visible("Ventas1"));
}

// ------------------------------------------------------ menu catalogue

class CatalogoBD : public AccesosBD
{
protected:
    // Maps each entry name of module 1 to its number and its parent's number. The parent stays a
    // QVariant so that the root's null can be told from a parent numbered 0. Two maps compare
    // equal only if names, numbers and parents all match.
    QMap<QString, QPair<int, QVariant>> filas()
    {
        QMap<QString, QPair<int, QVariant>> r;
        QSqlQuery q = con().Ejecutar("SELECT MenuItemName, idItem, idItemPadre FROM Menu_Items WHERE idModuloExe = 1");
        while (q.next())
            r.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2)});
        return r;
    }
    // Fills the session record directly, without a login. Both group 1 and the catalogue's company
    // are needed, or ActualizarMenu refuses; the fixture's own idEmpresa would not do.
    void entrarComoAdministrador()
    {
        UsuarioActual.idUsuario = idUsuario;
        UsuarioActual.idEmpresa = EmpresaCatalogoMenu();
        UsuarioActual.idGrupo = 1;
    }
};

TEST_F(CatalogoBD, DosSincronizacionesDanLosMismosNumeros)
{
    entrarComoAdministrador();
    ASSERT_TRUE(dm->ActualizarMenu(barra.get()));
    // value(0) gives an empty string when there is no message, so the check fails cleanly instead
    // of reading past the end.
    EXPECT_EQ(mensajes.value(0), "El menú se actualizó correctamente.");
    const auto primera = filas();
    ASSERT_TRUE(dm->ActualizarMenu(barra.get()));
    EXPECT_EQ(filas(), primera);

    // The root, then depth first: "Datos generales" 1, "Personas" 2, its first entry 3.
    EXPECT_EQ(primera.value("Menu Principal").first, 0);
    EXPECT_TRUE(primera.value("Menu Principal").second.isNull());
    EXPECT_EQ(primera.value("Datosgenerales1").first, 1);
    EXPECT_EQ(primera.value("Datosgenerales1").second.toInt(), 0);
    EXPECT_EQ(primera.value("Pesonas1").first, 2);
    EXPECT_EQ(primera.value("Altasbajasymodificaciones1").first, 3);
    EXPECT_EQ(primera.value("Altasbajasymodificaciones1").second.toInt(), 2);
    // Separators get no row; every entry does, granted to group 1.
    EXPECT_FALSE(primera.contains("N1"));
    // The extra one is the root row "Menu Principal", which is stored but is not among the
    // catalogue's names.
    EXPECT_EQ(primera.size(), Nombres(CatalogoMenuPrincipal()).size() + 1);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Grupos_Menu_Items WHERE idGrupo = 1").toInt(), primera.size());
}

TEST_F(CatalogoBD, RenombrarUnItemBorraSusPermisosYLoQueCuelgaDeUnSeparadorNoSeGuarda)
{
    entrarComoAdministrador();
    CrearGrupo(con(), 5);
    ASSERT_TRUE(dm->ActualizarMenu(barra.get()));
    // Granted under the old name, so the rename below leaves this right pointing to an entry that
    // no longer exists.
    Otorgar(con(), 5, {"Ventas2"});

    Buscar(barra.get(), "Ventas2")->setObjectName("ListadoVentas1");
    // A separator with entries below it (a badly built menu): none is stored.
    auto *menuVentas = Buscar(barra.get(), "Ventas1")->menu();
    QAction *sep = menuVentas->addSeparator();
    sep->setObjectName("N9");
    ASSERT_TRUE(dm->ActualizarMenu(barra.get()));
    const auto f = filas();
    EXPECT_FALSE(f.contains("Ventas2"));
    EXPECT_TRUE(f.contains("ListadoVentas1"));
    EXPECT_FALSE(f.contains("N9"));
    // Not limited to group 5: the grant that the first run gave group 1 under the old name must be
    // gone too.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Grupos_Menu_Items WHERE MenuItemName = 'Ventas2'").toInt(), 0);
}

TEST_F(CatalogoBD, SoloElAdministradorDeLaEmpresaDelCatalogo)
{
    struct Caso {
        int grupo;
        bool empresaCatalogo;
        bool permitido;
    };
    CrearGrupo(con(), 5);
    // Both conditions are needed: the first case meets them, and each of the others breaks just
    // one, the group or the company.
    for (const Caso c : {Caso{1, true, true}, Caso{5, true, false}, Caso{1, false, false}}) {
        mensajes.clear();
        // Emptied for each case, so a row found in Menu_Items afterwards can only come from that
        // case's own run. Grants go before the entries they name.
        con().Modificar("DELETE FROM Grupos_Menu_Items");
        con().Modificar("DELETE FROM Menu_Items");
        UsuarioActual.idUsuario = idUsuario;
        UsuarioActual.idGrupo = c.grupo;
        UsuarioActual.idEmpresa = c.empresaCatalogo ? EmpresaCatalogoMenu() : idEmpresa;
        EXPECT_EQ(TDM_Login::PuedeActualizarMenu(), c.permitido);
        // The update has to refuse by itself, agreeing with PuedeActualizarMenu(), and the count
        // below shows that a refusal writes nothing.
        EXPECT_EQ(dm->ActualizarMenu(barra.get()), c.permitido);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Menu_Items").toInt() > 0, c.permitido);
    }
}

TEST_F(CatalogoBD, UnErrorNoDejaNadaEscrito)
{
    entrarComoAdministrador();
    ASSERT_TRUE(dm->ActualizarMenu(barra.get()));
    const auto antes = filas();
    // An entry without a name cannot be stored: the whole run is undone.
    Buscar(barra.get(), "Reservas1")->setObjectName("NuevaEntrada1");
    // The rename above is a valid change in the same run, so there is something to undo:
    // afterwards "Reservas1" must still be stored and "NuevaEntrada1" must not.
    Buscar(barra.get(), "Ventas2")->setObjectName(QString());
    // Drops the success message of the first run, which would otherwise make the count two.
    mensajes.clear();
    EXPECT_FALSE(dm->ActualizarMenu(barra.get()));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("No se pudo actualizar el menú\n"));
    EXPECT_EQ(filas(), antes);
    // The rights are applied again either way.
    EXPECT_TRUE(Buscar(barra.get(), "Ventas1")->isVisible());
}
