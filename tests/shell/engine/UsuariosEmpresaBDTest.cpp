#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/BaseDePrueba.h"
#include "shell/DatosShell.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"
#include "shell/engine/CatalogosGenerales.h"
#include "shell/engine/Cuentas.h"
#include "shell/engine/Geografia.h"
#include "shell/engine/UsuariosEmpresa.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include <QSqlQuery>

#include <functional>
#include <vector>

#include <chrono>
#include <future>
#include <thread>

using namespace ApoyoShell;
using namespace UsuariosEmpresa;

namespace {

class UsuariosEmpresaBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A fresh install: the first agency with its administrator and the
        // menu catalogue; a second agency on the same database.
        const PrimerInicio::Creados c =
            PrimerInicio::Crear(con(), {"Inmobiliaria Sur", "Ana", "ana@sur.com.ar", "clave123", "clave123"});
        sur = c.idEmpresa;
        ana = c.idUsuario;
        norte = CrearEmpresa(con(), "Inmobiliaria Norte");
    }

    ContextoDeTrabajo Contexto(int idUsuario, bool soloLectura = false)
    {
        QSqlQuery q = con().Ejecutar("SELECT idEmpresa, idGrupo FROM Usuarios WHERE idUsuario = :u", {{"u", idUsuario}});
        q.next();
        ContextoDeTrabajo ctx;
        ctx.idEmpresa = q.value(0).toInt();
        ctx.usuario.idUsuario = idUsuario;
        ctx.usuario.idEmpresa = ctx.idEmpresa;
        ctx.usuario.idGrupo = q.value(1).toInt();
        ctx.usuario.permiteAlta = ctx.usuario.permiteModificacion = ctx.usuario.permiteBaja = true;
        ctx.soloLectura = soloLectura;
        return ctx;
    }
    DatosUsuarioNuevo juan() const
    {
        DatosUsuarioNuevo d;
        d.nombre = " Juan Ruiz ";
        d.email = " juan@sur.com.ar ";
        d.idGrupo = Derechos::GrupoCaja;
        d.clave = " clave456 ";
        d.confirmacion = "clave456";
        return d;
    }
    int cantidadUsuarios() { return con().Escalar("SELECT COUNT(*) FROM Usuarios").toInt(); }
    QString estado(int idUsuario)
    {
        return con().Escalar("SELECT estado FROM Usuarios WHERE idUsuario = :u", {{"u", idUsuario}}).toString();
    }
    int grupo(int idUsuario)
    {
        return con().Escalar("SELECT idGrupo FROM Usuarios WHERE idUsuario = :u", {{"u", idUsuario}}).toInt();
    }
    static QString textoDe(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ErrorVardelia &e) {
            return e.TextoCompleto();
        }
        return {};
    }

    int sur = 0, norte = 0, ana = 0;
};

}

TEST_F(UsuariosEmpresaBD, AgregaUnUsuarioValidado)
{
    // An e-mail of another agency's disabled user is taken as well: the login
    // finds users by it alone.
    CrearUsuario(con(), norte, "pedro@norte.com.ar", "clave123", 1, "B");
    struct Caso {
        std::function<void(DatosUsuarioNuevo &)> cambio;
        const char *problema;
    };
    const Caso casos[] = {
        {[](DatosUsuarioNuevo &d) { d.nombre = "  "; }, "- Por favor indique el nombre del usuario."},
        {[](DatosUsuarioNuevo &d) { d.email = ""; }, "- Por favor indique el e-mail del usuario."},
        {[](DatosUsuarioNuevo &d) { d.email = "juan@sur"; }, "- El e-mail ingresado no es válido."},
        {[](DatosUsuarioNuevo &d) { d.email = "PEDRO@norte.com.ar"; },
         "- Ya se encuentra registrado el mail que ingresó."},
        {[](DatosUsuarioNuevo &d) { d.email = "ana@sur.com.ar"; }, "- Ya se encuentra registrado el mail que ingresó."},
        {[](DatosUsuarioNuevo &d) { d.idGrupo = 77; }, "- Por favor indique el perfil del usuario."},
        {[](DatosUsuarioNuevo &d) { d.clave = d.confirmacion = "      "; },
         "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."},
        {[](DatosUsuarioNuevo &d) { d.confirmacion = "clave457"; }, "- La contraseña y su confirmación no coinciden."},
    };
    const int antes = cantidadUsuarios();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.problema);
        DatosUsuarioNuevo d = juan();
        c.cambio(d);
        EXPECT_TRUE(ValidarNuevo(con(), d).contains(QString::fromUtf8(c.problema)))
            << ValidarNuevo(con(), d).join(" | ").toStdString();
        EXPECT_THROW(AgregarUsuario(con(), Contexto(ana), d, UnaClave()), ErrorVardelia);
    }
    EXPECT_EQ(cantidadUsuarios(), antes);

    const UsuarioCreado creado = AgregarUsuario(con(), Contexto(ana), juan(), UnaClave());
    EXPECT_TRUE(creado.claveTemporal.isEmpty());
    const AccesoAlSistema::ResultadoCredenciales r =
        AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "clave456");
    ASSERT_TRUE(r.usuario.has_value());
    EXPECT_EQ(r.usuario->idUsuario, creado.idUsuario);
    EXPECT_EQ(r.usuario->idEmpresa, sur);
    EXPECT_EQ(r.usuario->idGrupo, Derechos::GrupoCaja);
    EXPECT_EQ(r.usuario->Nombre, "Juan Ruiz");
    EXPECT_FALSE(r.usuario->cambiarClave);
    // Only the salted hash is stored.
    const QString guardada =
        con().Escalar("SELECT Password FROM Usuarios WHERE idUsuario = :u", {{"u", creado.idUsuario}}).toString();
    EXPECT_FALSE(guardada.contains("clave456"));
    EXPECT_TRUE(VerificarClave(guardada, "clave456"));
}

TEST_F(UsuariosEmpresaBD, ContrasenaTemporalQueSeCambiaAlIngresar)
{
    DatosUsuarioNuevo d = juan();
    d.claveTemporal = true;
    d.clave = d.confirmacion = QString();
    const UsuarioCreado creado = AgregarUsuario(con(), Contexto(ana), d, UnaClave());
    ASSERT_GE(creado.claveTemporal.size(), Cuentas::LargoMinimoClave);
    auto r = AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", creado.claveTemporal);
    ASSERT_TRUE(r.usuario.has_value());
    EXPECT_TRUE(r.usuario->cambiarClave);
    // The user's own password ends the obligation.
    Cuentas::GuardarClave(con(), creado.idUsuario, sur, "propia123");
    r = AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "propia123");
    ASSERT_TRUE(r.usuario.has_value());
    EXPECT_FALSE(r.usuario->cambiarClave);
    EXPECT_FALSE(AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", creado.claveTemporal).usuario);
}

// Only an active administrator of the agency changes users, never in
// read-only mode; nothing is written when refused.
TEST_F(UsuariosEmpresaBD, SoloAdministradoresFueraDeSoloLectura)
{
    const int juanId = AgregarUsuario(con(), Contexto(ana), juan(), UnaClave()).idUsuario;
    const int antes = cantidadUsuarios();
    DatosUsuarioNuevo otro = juan();
    otro.email = "otro@sur.com.ar";

    EXPECT_EQ(textoDe([&] { AgregarUsuario(con(), Contexto(juanId), otro, UnaClave()); }), TextoSoloAdministradores());
    EXPECT_EQ(textoDe([&] { Desactivar(con(), Contexto(juanId), ana); }), TextoSoloAdministradores());
    EXPECT_EQ(textoDe([&] { AgregarUsuario(con(), Contexto(ana, true), otro, UnaClave()); }), Derechos::TextoSoloLectura());
    EXPECT_EQ(textoDe([&] { CambiarGrupo(con(), Contexto(ana, true), juanId, 8, 1); }), Derechos::TextoSoloLectura());
    // A session that still believes it is an administrator, demoted meanwhile.
    const ContextoDeTrabajo vieja = Contexto(ana);
    const int bea = CrearUsuario(con(), sur, "bea@sur.com.ar", "clave123", 1);
    CambiarGrupo(con(), Contexto(bea), ana, 1, Derechos::GrupoCaja);
    EXPECT_EQ(textoDe([&] { AgregarUsuario(con(), vieja, otro, UnaClave()); }), TextoSoloAdministradores());
    EXPECT_EQ(cantidadUsuarios(), antes + 1);
    // Another agency's user is out of reach.
    const int pedro = CrearUsuario(con(), norte, "pedro@norte.com.ar", "clave123", Derechos::GrupoCaja);
    EXPECT_EQ(textoDe([&] { Desactivar(con(), Contexto(bea), pedro); }), "El usuario ya no existe en la inmobiliaria.");
    EXPECT_EQ(estado(pedro), "A");
}

TEST_F(UsuariosEmpresaBD, DesactivarNoBorraNadaYNoDejaIngresar)
{
    const int juanId = AgregarUsuario(con(), Contexto(ana), juan(), UnaClave()).idUsuario;
    con().Modificar("INSERT INTO LoginInfo (idEmpresa, idUsuario, hora) VALUES (:e, :u, '10:00:00')",
                    {{"e", sur}, {"u", juanId}});
    Desactivar(con(), Contexto(ana), juanId);
    EXPECT_EQ(estado(juanId), "B");
    const auto r = AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "clave456");
    EXPECT_FALSE(r.usuario.has_value());
    EXPECT_TRUE(r.desactivado);
    // A wrong password says nothing of the account.
    EXPECT_FALSE(AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "otra").desactivado);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LoginInfo WHERE idUsuario = :u", {{"u", juanId}}).toInt(), 1);
    // Twice: the second desk is told.
    EXPECT_EQ(textoDe([&] { Desactivar(con(), Contexto(ana), juanId); }), "El usuario ya está desactivado.");

    Activar(con(), Contexto(ana), juanId);
    EXPECT_EQ(estado(juanId), "A");
    EXPECT_TRUE(AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "clave456").usuario.has_value());
}

TEST_F(UsuariosEmpresaBD, SiempreQuedaUnAdministradorActivo)
{
    EXPECT_EQ(textoDe([&] { Desactivar(con(), Contexto(ana), ana); }), "No puede desactivar su propio usuario.");
    EXPECT_EQ(textoDe([&] { CambiarGrupo(con(), Contexto(ana), ana, 1, Derechos::GrupoCaja); }),
              TextoUltimoAdministrador());
    EXPECT_EQ(grupo(ana), 1);

    const int bea = CrearUsuario(con(), sur, "bea@sur.com.ar", "clave123", 1);
    // Another agency's administrators do not count.
    CrearUsuario(con(), norte, "pedro@norte.com.ar", "clave123", 1);
    Desactivar(con(), Contexto(ana), bea);
    EXPECT_EQ(textoDe([&] { CambiarGrupo(con(), Contexto(ana), ana, 1, Derechos::GrupoCaja); }),
              TextoUltimoAdministrador());
    Activar(con(), Contexto(ana), bea);
    // With another active administrator one may leave the group.
    CambiarGrupo(con(), Contexto(ana), ana, 1, Derechos::GrupoCaja);
    EXPECT_EQ(grupo(ana), Derechos::GrupoCaja);
    // A group read before another desk changed it.
    EXPECT_THROW(CambiarGrupo(con(), Contexto(bea), ana, 1, Derechos::GrupoCaja), ErrorConcurrencia);
    CambiarGrupo(con(), Contexto(bea), ana, Derechos::GrupoCaja, 1);
    EXPECT_EQ(grupo(ana), 1);
}

// An agency sets its own rights and menu of a group; another agency's users
// of the same group keep the group's shared ones.
TEST_F(UsuariosEmpresaBD, PermisosPropiosDeCadaInmobiliaria)
{
    const QString exe = NombreModuloPrograma();
    const int juanId = AgregarUsuario(con(), Contexto(ana), juan(), UnaClave()).idUsuario;
    const int pedro = CrearUsuario(con(), norte, "pedro@norte.com.ar", "clave123", Derechos::GrupoCaja);
    Otorgar(con(), Derechos::GrupoCaja, {"Cuentas1", "EntradasySalidas1"});

    const PermisosDeGrupo compartidos = LeerPermisos(con(), sur, Derechos::GrupoCaja, exe);
    EXPECT_FALSE(compartidos.propios);
    EXPECT_EQ(compartidos.items, QSet<QString>({"cuentas1", "entradasysalidas1"}));
    EXPECT_TRUE(compartidos.derechos.value("permiteAlta"));
    EXPECT_FALSE(compartidos.derechos.value("permiteBaja"));

    PermisosDeGrupo nuevos = compartidos;
    nuevos.propios = true;
    nuevos.derechos["permiteBaja"] = true;
    nuevos.derechos["verBalanceUnidadesDeNegocio"] = true;
    // An entry this database's catalogue does not hold yet is added to it.
    con().Modificar("DELETE FROM Menu_Items WHERE MenuItemName = 'AgendadeEventos1'");
    nuevos.items = {"tiles1", "agendadeeventos1", "alquileres2", "listadodealquileres1"};
    GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), compartidos, nuevos, UnaClave());

    const PermisosDeGrupo propios = LeerPermisos(con(), sur, Derechos::GrupoCaja, exe);
    EXPECT_TRUE(propios.propios);
    EXPECT_EQ(propios.items, nuevos.items);
    EXPECT_EQ(propios.derechos, nuevos.derechos);

    // The agency's user gets them at login; the other agency's keeps the shared ones.
    const auto deJuan = AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", "clave456").usuario;
    ASSERT_TRUE(deJuan.has_value());
    EXPECT_EQ(deJuan->idUsuario, juanId);
    EXPECT_TRUE(deJuan->permiteBaja);
    EXPECT_TRUE(deJuan->verBalanceUnidadesDeNegocio);
    const auto dePedro = AccesoAlSistema::ValidarCredenciales(con(), "pedro@norte.com.ar", "clave123").usuario;
    ASSERT_TRUE(dePedro.has_value());
    EXPECT_EQ(dePedro->idUsuario, pedro);
    EXPECT_FALSE(dePedro->permiteBaja);
    EXPECT_FALSE(dePedro->verBalanceUnidadesDeNegocio);
    const auto accesosSur = AccesoAlSistema::AccesosDelGrupo(con(), Derechos::GrupoCaja, sur, exe);
    EXPECT_TRUE(accesosSur.value("agendadeeventos1"));
    EXPECT_FALSE(accesosSur.value("cuentas1"));
    const auto accesosNorte = AccesoAlSistema::AccesosDelGrupo(con(), Derechos::GrupoCaja, norte, exe);
    EXPECT_TRUE(accesosNorte.value("cuentas1"));
    EXPECT_FALSE(accesosNorte.value("agendadeeventos1"));

    // What another desk changed meanwhile is not overwritten.
    PermisosDeGrupo otra = propios;
    otra.items.remove("listadodealquileres1");
    GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), propios, otra, UnaClave());
    PermisosDeGrupo tarde = propios;
    tarde.derechos["permiteAlta"] = false;
    EXPECT_THROW(GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), propios, tarde, UnaClave()),
                 ErrorConcurrencia);
    EXPECT_EQ(LeerPermisos(con(), sur, Derechos::GrupoCaja, exe).items, otra.items);
    EXPECT_TRUE(LeerPermisos(con(), sur, Derechos::GrupoCaja, exe).derechos.value("permiteAlta"));

    // The administrators' group is not set; nor by anyone but an administrator.
    const PermisosDeGrupo admin = LeerPermisos(con(), sur, 1, exe);
    EXPECT_THROW(GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), admin, admin, UnaClave()), ErrorVardelia);
    const PermisosDeGrupo ahora = LeerPermisos(con(), sur, Derechos::GrupoCaja, exe);
    EXPECT_EQ(textoDe([&] { GuardarPermisos(con(), Contexto(juanId), exe, CatalogoMenuPrincipal(), ahora, nuevos, UnaClave()); }),
              TextoSoloAdministradores());
}

// Two administrators at two desks, each taking the other out of the group at
// the same time: the second waits for the first and is refused, so the
// agency keeps an administrator.
TEST_F(UsuariosEmpresaBD, DosAdministradoresNoSeQuitanAmbos)
{
    if (!EsPostgres())
        GTEST_SKIP() << "SQLite serialises every write transaction.";
    const int bea = CrearUsuario(con(), sur, "bea@sur.com.ar", "clave123", 1);
    const ContextoDeTrabajo deAna = Contexto(ana), deBea = Contexto(bea);
    Conexion primera(QStringLiteral("escritorioAna"));
    primera.Abrir(Perfil(), UsuarioPg());
    auto t = std::make_unique<Transaccion>(primera);
    CambiarGrupo(primera, deAna, bea, 1, Derechos::GrupoCaja); // not committed yet

    std::promise<QString> resultado;
    std::thread segunda([&] {
        try {
            Conexion c(QStringLiteral("escritorioBea"));
            c.Abrir(Perfil(), UsuarioPg());
            CambiarGrupo(c, deBea, ana, 1, Derechos::GrupoCaja);
            resultado.set_value(QString());
        } catch (const std::exception &e) {
            resultado.set_value(TextoDeError(e));
        }
    });
    std::future<QString> futuro = resultado.get_future();
    // The second desk must come to wait on a lock held by the first (seen by
    // the server), never end on its own meanwhile.
    bool esperaba = false;
    for (int i = 0; i < 1500 && !esperaba; ++i) {
        if (futuro.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
            break;
        esperaba = con().Escalar("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                 " AND datname = current_database()")
                       .toInt()
                   > 0;
    }
    t->Confirmar();
    t.reset();
    segunda.join();
    EXPECT_TRUE(esperaba);
    EXPECT_EQ(futuro.get(), TextoSoloAdministradores());
    EXPECT_EQ(grupo(ana), 1);
    EXPECT_EQ(grupo(bea), Derechos::GrupoCaja);
}

// A profile's rights saved with the answer lost, then the window goes to
// another profile and saves it: a first save over that profile, neither the
// change of the first (which stays as that attempt left it) nor refused as
// another desk's change.
TEST_F(UsuariosEmpresaBD, PermisosDeOtroPerfilTrasUnaRespuestaPerdida)
{
    const QString exe = NombreModuloPrograma();
    const auto propios = [&](int grupo, const QSet<QString> &items) {
        PermisosDeGrupo p = LeerPermisos(con(), sur, grupo, exe);
        const PermisosDeGrupo leidos = p;
        p.propios = true;
        p.items = items;
        return std::make_pair(leidos, p);
    };
    constexpr int Otro = 20;
    CrearGrupo(con(), Otro);
    GrabacionUnica g;
    const auto [leidosCaja, caja] = propios(Derechos::GrupoCaja, {"tiles1"});
    g.Preparar(QStringLiteral("caja"));
    con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server commits it";
        return false;
    });
    try {
        GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), leidosCaja, caja, g);
        ADD_FAILURE() << "the answer was not lost";
    } catch (const ErrorBaseDatos &e) {
        g.NotarFallo(e);
    }
    ASSERT_TRUE(g.Incierta());

    const auto [leidosOtro, otro] = propios(Otro, {"alquileres2"});
    g.Preparar(QStringLiteral("otro"));
    EXPECT_NO_THROW(GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), leidosOtro, otro, g));
    EXPECT_FALSE(g.CambioAplicado());
    EXPECT_EQ(LeerPermisos(con(), sur, Otro, exe).items, QSet<QString>{"alquileres2"});
    EXPECT_EQ(LeerPermisos(con(), sur, Derechos::GrupoCaja, exe).items, QSet<QString>{"tiles1"});
}

// The shell's keyed saves sent twice under one key, the first committed with
// its answer lost: a user, a profile's rights, a province and a property
// attribute are stored once, and the repeat answers what the first stored
// instead of refusing the e-mail, the profile "changed by another user" or
// the name as taken. The repeat of a user with a temporary password gives a
// new one that opens the account, since the first one never reached the desk.
TEST_F(UsuariosEmpresaBD, UnaGrabacionRepetidaConSuClaveQuedaUnaVez)
{
    const QString exe = NombreModuloPrograma();
    const auto contar = [this](const char *sql) { return con().Escalar(sql).toString(); };
    QString ultimaTemporal;
    const QList<GrabacionRepetida> casos = {
        {"usuario con contraseña temporal",
         [&] {
             return [&](GrabacionUnica &g) -> qint64 {
                 DatosUsuarioNuevo d = juan();
                 d.claveTemporal = true;
                 const UsuarioCreado creado = AgregarUsuario(con(), Contexto(ana), d, g);
                 ultimaTemporal = creado.claveTemporal;
                 return creado.idUsuario;
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM Usuarios")}; }},
        {"permisos de un perfil",
         [&] {
             const PermisosDeGrupo leidos = LeerPermisos(con(), sur, Derechos::GrupoCaja, exe);
             PermisosDeGrupo nuevos = leidos;
             nuevos.propios = true;
             nuevos.derechos["permiteBaja"] = !leidos.derechos.value("permiteBaja");
             nuevos.items = {"tiles1", "alquileres2"};
             return [=, this](GrabacionUnica &g) -> qint64 {
                 GuardarPermisos(con(), Contexto(ana), exe, CatalogoMenuPrincipal(), leidos, nuevos, g);
                 return Derechos::GrupoCaja;
             };
         },
         [&] {
             return QStringList{contar("SELECT COUNT(*) FROM GruposEmpresa"),
                                contar("SELECT COUNT(*) FROM GruposEmpresa_Menu_Items")};
         }},
        {"provincia",
         [&] {
             return [this](GrabacionUnica &g) -> qint64 {
                 return Geografia::AgregarHijo(con(), Contexto(ana), "Provincias", 1, "Tierra Nueva", g);
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM Provincias")}; }},
        {"atributo de inmuebles",
         [&] {
             return [this](GrabacionUnica &g) -> qint64 {
                 return CatalogosGenerales::AgregarAtributoDinamico(con(), Contexto(ana), ModulosSistema.Inmuebles,
                                                                    "Vista al mar", 1, g);
             };
         },
         [&] { return QStringList{contar("SELECT COUNT(*) FROM AtributosDinamicos")}; }},
    };
    for (const GrabacionRepetida &caso : casos)
        ComprobarQueSeGrabaUnaVez(con(), sur, caso);

    ASSERT_FALSE(ultimaTemporal.isEmpty());
    EXPECT_TRUE(AccesoAlSistema::ValidarCredenciales(con(), "juan@sur.com.ar", ultimaTemporal).usuario.has_value())
        << "the temporary password the repeat shows opens the account";
}

namespace {

// Adding a user keys its save on what it stores: each value stored, the
// password typed among them (as a digest), changed alone changes the
// content; the confirmation, which is not stored, does not, nor does a
// password typed when the program makes a temporary one.
TEST(ContenidoDeUsuarioNuevo, LoQueSeGrabaYNadaMas)
{
    DatosUsuarioNuevo base;
    base.nombre = QStringLiteral("Juan");
    base.email = QStringLiteral("juan@sur.com.ar");
    base.idGrupo = 2;
    base.clave = base.confirmacion = QStringLiteral("clave456");
    struct Caso {
        const char *que;
        std::function<void(DatosUsuarioNuevo &)> cambiar;
        bool cambia;
    };
    const std::vector<Caso> casos = {
        {"nombre", [](DatosUsuarioNuevo &d) { d.nombre = QStringLiteral("Juana"); }, true},
        {"e-mail", [](DatosUsuarioNuevo &d) { d.email = QStringLiteral("juana@sur.com.ar"); }, true},
        {"perfil", [](DatosUsuarioNuevo &d) { d.idGrupo = 3; }, true},
        {"contraseña", [](DatosUsuarioNuevo &d) { d.clave = d.confirmacion = QStringLiteral("clave457"); }, true},
        {"contraseña temporal", [](DatosUsuarioNuevo &d) { d.claveTemporal = true; }, true},
        {"confirmación", [](DatosUsuarioNuevo &d) { d.confirmacion = QStringLiteral("otra"); }, false},
        {"espacios que se recortan", [](DatosUsuarioNuevo &d) { d.nombre = QStringLiteral(" Juan "); }, false},
    };
    const QString original = ContenidoDe(base);
    for (const Caso &c : casos) {
        DatosUsuarioNuevo d = base;
        c.cambiar(d);
        EXPECT_EQ(ContenidoDe(d) != original, c.cambia) << c.que;
    }
    DatosUsuarioNuevo temporal = base;
    temporal.claveTemporal = true;
    DatosUsuarioNuevo otraTecleada = temporal;
    otraTecleada.clave = QStringLiteral("no se usa");
    EXPECT_EQ(ContenidoDe(otraTecleada), ContenidoDe(temporal));
    EXPECT_FALSE(ContenidoDe(base).contains(base.clave)) << "the password itself is never in a content";
}

} // namespace
