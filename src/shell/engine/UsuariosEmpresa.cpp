/*
 * Reads and changes an agency's users and the permissions of its groups. Changes follow one path:
 * open a transaction, have exigirAdministrador check the acting user and lock the agency's row,
 * read again what is stored, write, and confirm last. Any exception before Confirmar undoes the
 * whole change. Adding a user and saving permissions also go through GrabacionUnica, which is
 * handed the writing step as a lambda, so that repeating a save does not write it twice. The
 * reading functions take no lock, so what a window got from them is compared again when it saves.
 */
#include "shell/engine/UsuariosEmpresa.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Usuario.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"
#include "shell/engine/Cuentas.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace UsuariosEmpresa {

namespace {

// Every change of an agency's users and rights holds the agency's row until
// it ends, so that two administrators at two desks take turns: the checks
// that keep an active administrator then see each other's changes.
void bloquearEmpresa(Conexion &c, int idEmpresa)
{
    // The lock lasts as long as the caller's transaction, so this must run after the transaction
    // is opened. Without a row there is nothing to lock, and the change is refused.
    if (!c.EjecutarBloqueando("select idEmpresa from Empresa where idEmpresa = :e", {{"e", idEmpresa}}).next())
        throw ErrorVardelia(QStringLiteral("No se encontró la inmobiliaria."));
}

// The write check, then (inside the caller's transaction, with the agency
// held) that the acting user is still an active administrator of the agency.
void exigirAdministrador(Conexion &c, const ContextoDeTrabajo &ctx, Derechos::Accion accion)
{
    // The checks that need only the context come first, so a plain refusal neither locks the
    // agency nor makes other desks wait.
    ctx.ExigirEscritura(Derechos::ModuloGeneral, accion);
    if (ctx.usuario.idGrupo != Derechos::GrupoAdministrador)
        throw ErrorVardelia(TextoSoloAdministradores());
    bloquearEmpresa(c, ctx.idEmpresa);
    // Counted after the lock is taken, because the group in the context may be out of date: an
    // administrator moved to another group or disabled at another desk gives 0 here and is
    // refused.
    const int vigente = c.Escalar("select count(*) from Usuarios where idUsuario = :u and idEmpresa = :e"
                                  " and idGrupo = :g and estado <> 'B'",
                                  {{"u", ctx.usuario.idUsuario}, {"e", ctx.idEmpresa},
                                   {"g", Derechos::GrupoAdministrador}})
                            .toInt();
    if (vigente != 1)
        throw ErrorVardelia(TextoSoloAdministradores());
}

// A user's group and state as stored when the change began; cambiarEstado compares the state with
// the one asked for.
struct UsuarioLeido {
    int idGrupo = 0;
    QString estado;
};

UsuarioLeido leerUsuario(Conexion &c, int idEmpresa, int idUsuario)
{
    // The agency is part of the condition, so the id of another agency's user is reported as a
    // user that no longer exists.
    QSqlQuery q = c.EjecutarBloqueando("select idGrupo, estado from Usuarios where idUsuario = :u and idEmpresa = :e",
                                       {{"u", idUsuario}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("El usuario ya no existe en la inmobiliaria."));
    return {q.value(0).toInt(), LeerTexto(q.value(1)).trimmed()};
}

// After a change: the agency must still have an active administrator (the
// caller's transaction rolls back otherwise).
void exigirAdministradorActivo(Conexion &c, int idEmpresa)
{
    // Runs in the same transaction as the change and so counts with it applied. It has to come
    // after the update and before Confirmar.
    if (c.Escalar("select count(*) from Usuarios where idEmpresa = :e and idGrupo = :g and estado <> 'B'",
                  {{"e", idEmpresa}, {"g", Derechos::GrupoAdministrador}})
            .toInt()
        < 1)
        throw ErrorVardelia(TextoUltimoAdministrador());
}

bool grupoExiste(Conexion &c, int idGrupo)
{
    return c.Escalar("select count(*) from Grupos where idGrupo = :g", {{"g", idGrupo}}).toInt() == 1;
}

// Shared by Desactivar and Activar, which differ only in the flag. The state is read under lock,
// compared with the one wanted, and then switched between 'A' and 'B'.
void cambiarEstado(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario, bool desactivar)
{
    Transaccion t(c);
    exigirAdministrador(c, ctx, Derechos::Accion::Modificacion);
    const UsuarioLeido u = leerUsuario(c, ctx.idEmpresa, idUsuario);
    // Equal sides mean the user is already as asked. With state 'B' and desactivar true, both
    // sides are true and it throws; with state 'A' and desactivar true, they differ and the change
    // goes on.
    if ((u.estado == QLatin1String("B")) == desactivar)
        throw ErrorConcurrencia(desactivar ? QStringLiteral("El usuario ya está desactivado.")
                                           : QStringLiteral("El usuario ya está activo."));
    // The state read is part of the condition, so the row matches only while it still holds that
    // state.
    c.ModificarUna("update Usuarios set estado = :nuevo where idUsuario = :u and idEmpresa = :e and estado = :leido",
                   {{"nuevo", desactivar ? QStringLiteral("B") : QStringLiteral("A")},
                    {"u", idUsuario},
                    {"e", ctx.idEmpresa},
                    {"leido", u.estado}});
    // A second guard: the acting user has just been found to be an active administrator, and
    // Desactivar refuses his own id.
    exigirAdministradorActivo(c, ctx.idEmpresa);
    t.Confirmar();
}
}

QString TextoSoloAdministradores()
{
    return QStringLiteral("Solo un administrador de la inmobiliaria puede modificar los usuarios y sus permisos.");
}

QString TextoUltimoAdministrador()
{
    return QStringLiteral("La inmobiliaria debe conservar al menos un administrador activo.");
}

bool PuedeAdministrar(const ContextoDeTrabajo &ctx)
{
    // Decided from the context alone, without asking the database, so the answer can be out of
    // date. The functions that write ask again through exigirAdministrador.
    return ctx.usuario.idGrupo == Derechos::GrupoAdministrador
           && Derechos::PuedeEscribir(ctx.usuario, ctx.soloLectura, Derechos::ModuloGeneral,
                                      Derechos::Accion::Modificacion);
}

QList<Grupo> Grupos(Conexion &c)
{
    QList<Grupo> r;
    QSqlQuery q = c.Ejecutar("select idGrupo, Grupo from Grupos order by idGrupo");
    while (q.next())
        r.append({q.value(0).toInt(), LeerTexto(q.value(1)).trimmed()});
    return r;
}

namespace {
// The new user's data checked; `idPropio`, when the user was added by an
// earlier attempt of the same window, may keep the e-mail it holds.
QStringList validarNuevo(Conexion &c, const DatosUsuarioNuevo &d, int idPropio);
}

QStringList ValidarNuevo(Conexion &c, const DatosUsuarioNuevo &d)
{
    // With 0 there is no user of an earlier attempt, so the e-mail is checked against all users.
    return validarNuevo(c, d, 0);
}

namespace {
// Gathers all the problems instead of stopping at the first, so the window can show them together.
// It only reads; AgregarUsuario runs it again inside its transaction and joins the lines into one
// error.
QStringList validarNuevo(Conexion &c, const DatosUsuarioNuevo &d, int idPropio)
{
    QStringList problemas;
    const QString nombre = d.nombre.trimmed();
    if (nombre.isEmpty())
        problemas << "- Por favor indique el nombre del usuario.";
    else if (nombre.size() > Cuentas::LargoMaximoTexto)
        problemas << "- El nombre no puede superar los 50 caracteres.";
    if (d.email.trimmed().isEmpty())
        problemas << "- Por favor indique el e-mail del usuario.";
    if (!grupoExiste(c, d.idGrupo))
        problemas << "- Por favor indique el perfil del usuario.";
    // A temporary password is made later by the program, so whatever was typed is not looked at.
    // Typed passwords are measured and compared trimmed, as they are stored: "abcdef " and "
    // abcdef" count as the same.
    if (!d.claveTemporal) {
        if (d.clave.trimmed().size() < Cuentas::LargoMinimoClave)
            problemas << "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
        else if (d.clave.trimmed() != d.confirmacion.trimmed())
            problemas << "- La contraseña y su confirmación no coinciden.";
    }
    // Tells whether the user already added holds this very e-mail, ignoring case: if user 12 is
    // stored with alias "ANA" and "ana" is typed, the query finds a row and the result is true.
    // Without this, repeating the save would be refused because of its own user.
    const bool aliasPropio =
        idPropio > 0
        && !c.Escalar("select 1 from Usuarios where idUsuario = :id and LOWER(Alias) = LOWER(:alias)",
                      {{"id", idPropio}, {"alias", d.email.trimmed()}})
                .isNull();
    // An empty e-mail already has its line above, so it is not looked up and gets no second one.
    if (!d.email.trimmed().isEmpty() && !aliasPropio) {
        const QString problema = PrimerInicio::ProblemaConAliasNuevo(c, d.email);
        if (!problema.isEmpty())
            problemas << problema;
    }
    return problemas;
}
} // namespace

UsuarioCreado AgregarUsuario(Conexion &c, const ContextoDeTrabajo &ctx, const DatosUsuarioNuevo &d,
                             GrabacionUnica &grabacion)
{
    Transaccion t(c);
    exigirAdministrador(c, ctx, Derechos::Accion::Alta);
    // Filled in from two places: the lambda sets the temporary password when it writes, and the id
    // comes from Grabar's result.
    UsuarioCreado r;
    // Changed after an attempt of unknown outcome that had added the user:
    // that user (destino.id) takes the change, a temporary password anew, as
    // the one made then never reached the desk.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // Checked again inside the transaction; two desks adding the same
        // e-mail at once are stopped by the unique index on the alias.
        const QStringList problemas = validarNuevo(c, d, int(destino.id));
        if (!problemas.isEmpty())
            throw ErrorVardelia(problemas.join("\n"));
        // The same function feeds the content of the save-once key, so what is compared between
        // attempts is what is stored. A field added to the user must go through it to count in
        // both.
        const UsuarioAGrabar u = LoQueSeGraba(d);
        // The plain text is kept until the end of the lambda because only its hash goes to the
        // table, and the administrator must still be given a temporary one.
        const QString clave = u.claveTemporal ? Cuentas::ClaveTemporal() : u.clave.texto;
        const qint64 id = ColumnasDeFila(QStringLiteral("Usuarios"), QStringLiteral("idUsuario"))
                              .Valor("Nombre", u.nombre)
                              .Valor("Alias", u.email)
                              .Valor("Password", HashearClave(clave))
                              .Valor("idGrupo", u.idGrupo)
                              .Valor("cambiarClave", u.claveTemporal ? 1 : 0)
                              .AlAgregar("idEmpresa", ctx.idEmpresa)
                              .AlAgregar("fechaAlta", Reloj::Hoy())
                              .AlAgregar("estado", QStringLiteral("A"))
                              .Donde("idEmpresa = :idEmpresa", {{"idEmpresa", ctx.idEmpresa}})
                              .Escribir(c, destino);
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo leer la clave del nuevo usuario."));
        // Left empty for a typed password, which is how the caller knows there is nothing to hand
        // over.
        if (u.claveTemporal)
            r.claveTemporal = clave;
        return id;
    };
    r.idUsuario = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                             {.tipo = QStringLiteral("Usuarios"), .escribir = escribir}));
    if (grabacion.YaHecha()) {
        // Added by the attempt whose answer was lost: a temporary password
        // shown then never reached the desk, so it gets a new one.
        if (d.claveTemporal) {
            // The writing lambda added nothing this time, so the result holds no password yet, and
            // the earlier one cannot be recovered from its hash. The new one replaces it, and
            // cambiarClave is set again so that the user must change it at the first login.
            r.claveTemporal = Cuentas::ClaveTemporal();
            c.ModificarUna("update Usuarios set Password = :password, cambiarClave = 1"
                           " where idUsuario = :id and idEmpresa = :idEmpresa",
                           {{"password", HashearClave(r.claveTemporal)}, {"id", r.idUsuario}, {"idEmpresa", ctx.idEmpresa}});
        }
    }
    t.Confirmar();
    return r;
}

void CambiarGrupo(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario, int grupoLeido, int grupoNuevo)
{
    Transaccion t(c);
    exigirAdministrador(c, ctx, Derechos::Accion::Modificacion);
    if (!grupoExiste(c, grupoNuevo))
        throw ErrorVardelia(QStringLiteral("El perfil elegido no existe."));
    // The values read are not used: the call is there to lock the user's row and to give a clear
    // error when the user is gone from the agency.
    leerUsuario(c, ctx.idEmpresa, idUsuario);
    // The group the window read is part of the condition. If it read 3 and another desk has since
    // stored 4, a move to 5 matches no row. When both groups are equal there is nothing to write.
    if (grupoLeido != grupoNuevo)
        c.ModificarUna("update Usuarios set idGrupo = :nuevo"
                       " where idUsuario = :u and idEmpresa = :e and idGrupo = :leido",
                       {{"nuevo", grupoNuevo}, {"u", idUsuario}, {"e", ctx.idEmpresa}, {"leido", grupoLeido}});
    // Covers the administrator who moves himself to another group: if he was the last active one,
    // the count falls to 0 and the update is undone.
    exigirAdministradorActivo(c, ctx.idEmpresa);
    t.Confirmar();
}

void Desactivar(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario)
{
    // Refused whether or not other administrators remain, and before any transaction is opened.
    if (idUsuario == ctx.usuario.idUsuario)
        throw ErrorVardelia(QStringLiteral("No puede desactivar su propio usuario."));
    cambiarEstado(c, ctx, idUsuario, true);
}

void Activar(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario)
{
    cambiarEstado(c, ctx, idUsuario, false);
}

// Takes a group's permissions from one of two sources: the agency's own row and grants when it has
// set the group, or else the shared ones. The two are never mixed, and propios tells which was
// used.
PermisosDeGrupo LeerPermisos(Conexion &c, int idEmpresa, int idGrupo, const QString &nombreExe)
{
    PermisosDeGrupo p;
    p.idGrupo = idGrupo;
    QStringList columnas;
    // The column names come from the program's own list and are joined into the SQL, since names
    // of columns cannot be bound. Their order here is the order of the select, which leerDerechos
    // relies on to match values by position.
    for (const DerechoDeGrupo &d : DerechosDeGrupo())
        columnas << QLatin1String(d.columna);
    const Parametros clave{{"e", idEmpresa}, {"g", idGrupo}};
    // Returns false when there is no row and leaves the rights untouched, so the same lambda can
    // try the agency's table first and the shared one after.
    auto leerDerechos = [&](const QString &sql) {
        QSqlQuery q = c.Ejecutar(sql, clave);
        if (!q.next())
            return false;
        for (int i = 0; i < columnas.size(); ++i)
            p.derechos.insert(columnas[i], LeerBooleano(q.value(i), false));
        return true;
    };
    p.propios = leerDerechos("select " + columnas.join(", ")
                             + " from GruposEmpresa where idEmpresa = :e and idGrupo = :g");
    // The shared table is read only when the agency has no row of its own. The error is for a
    // group found in neither.
    if (!p.propios && !leerDerechos("select " + columnas.join(", ") + " from Grupos where idGrupo = :g"))
        throw ErrorVardelia(QStringLiteral("El perfil no existe."));
    // The grants follow the source of the rights: a group the agency has set with no entries stays
    // with none and does not fall back to the shared ones.
    const QString otorgados = p.propios
                                  ? QStringLiteral("select G.MenuItemName from GruposEmpresa_Menu_Items G"
                                                   " inner join Modulos_Exe ME on (ME.idModuloExe = G.idModuloExe)"
                                                   " where G.idEmpresa = :e and G.idGrupo = :g and ME.ExeName = :x")
                                  : QStringLiteral("select G.MenuItemName from Grupos_Menu_Items G"
                                                   " inner join Modulos_Exe ME on (ME.idModuloExe = G.idModuloExe)"
                                                   " where G.idGrupo = :g and ME.ExeName = :x");
    Parametros conExe = clave;
    conExe.Set("x", nombreExe);
    QSqlQuery items = c.Ejecutar(otorgados, conExe);
    // Lower case makes the sets comparable whatever the case of the stored names; escribirPermisos
    // relies on it to tell what was added and removed.
    while (items.next())
        p.items.insert(LeerTexto(items.value(0)).toLower());
    return p;
}

bool PerfilSinEntradasDeMenu(Conexion &c, int idEmpresa, int idGrupo, const QString &nombreExe)
{
    // The administrators' group is answered first, without reading the database.
    return idGrupo != Derechos::GrupoAdministrador && LeerPermisos(c, idEmpresa, idGrupo, nombreExe).items.isEmpty();
}

QString TextoPerfilSinEntradasDeMenu(const QString &perfil)
{
    return QStringLiteral("El perfil \"%1\" todavía no tiene entradas del menú habilitadas en esta inmobiliaria: "
                          "sus usuarios solo podrán cambiar su contraseña y cerrar la sesión. Elija qué verán desde "
                          "\"Perfiles y permisos\".")
        .arg(perfil);
}

namespace {

// Writes the group's permissions `nuevos` over `base`, what is stored: its own
// rights (the agency's row, added when it had none) and its menu entries.
void escribirPermisos(Conexion &c, const ContextoDeTrabajo &ctx, const QString &nombreExe, const QList<NodoMenu> &menu,
                      const PermisosDeGrupo &base, const PermisosDeGrupo &nuevos)
{
    // Must come before the catalogue is read below: an entry the program has just gained would
    // otherwise be missing from it, and granting it would be refused as unknown.
    AccesoAlSistema::AgregarItemsFaltantes(c, nombreExe, menu);
    const int idModulo = AccesoAlSistema::IdModuloExe(c, nombreExe);
    const Parametros clave{{"e", ctx.idEmpresa}, {"g", nuevos.idGrupo}};

    // The row has to exist before the update further down. From then on LeerPermisos takes this
    // group's permissions from the agency and no longer from the shared tables.
    if (!base.propios)
        c.Modificar("insert into GruposEmpresa (idEmpresa, idGrupo) values (:e, :g)", clave);
    QStringList asignaciones;
    Parametros valores = clave;
    for (const DerechoDeGrupo &d : DerechosDeGrupo()) {
        const QString col = QLatin1String(d.columna);
        const bool valor = nuevos.derechos.value(col, false);
        // Skips a right only when the agency's own row already holds it. When the row has just
        // been inserted, base holds the shared rights, not the row's, so all the columns are
        // written. A right missing from either set counts as false.
        if (base.propios && valor == base.derechos.value(col, false))
            continue;
        asignaciones << col + " = :" + col;
        valores.Set(col, valor ? 1 : 0);
    }
    // With no right changed there would be nothing after "set", and the statement would not be
    // valid; the grants below are still compared.
    if (!asignaciones.isEmpty())
        c.ModificarUna("update GruposEmpresa set " + asignaciones.join(", ") + " where idEmpresa = :e and idGrupo = :g",
                       valores);

    // The agency's grants: those read (none when the group was not set yet)
    // against those chosen.
    const QSet<QString> antes = base.propios ? base.items : QSet<QString>();
    // The sets carry lower-case names, while the grants are inserted with the catalogue's own
    // spelling, so this turns one into the other.
    QHash<QString, QString> nombres; // lower case -> name as stored in the catalogue
    QSqlQuery q = c.Ejecutar("select MenuItemName from Menu_Items where idModuloExe = :m", {{"m", idModulo}});
    while (q.next())
        nombres.insert(LeerTexto(q.value(0)).toLower(), LeerTexto(q.value(0)));
    // Releases the result before further statements run on the same connection.
    q.finish();
    auto delItem = [&](const QString &nombre) {
        Parametros p = clave;
        p.Set("m", idModulo);
        p.Set("n", nombre);
        return p;
    };
    // Only the differences are written. With {a, b} stored and {b, c} chosen, c is inserted here,
    // a is deleted below and b is left alone. A group the agency had not set starts from an empty
    // set, so all its entries are inserted and none deleted.
    for (const QString &item : nuevos.items - antes) {
        const QString nombre = nombres.value(item);
        if (nombre.isEmpty())
            throw ErrorVardelia(QStringLiteral("La opción de menú \"%1\" no existe.").arg(item));
        c.Modificar("insert into GruposEmpresa_Menu_Items (idEmpresa, idGrupo, idModuloExe, MenuItemName)"
                    " values (:e, :g, :m, :n)",
                    delItem(nombre));
    }
    // These names come from the lower-case set and not from the catalogue, hence LOWER on the
    // stored column.
    for (const QString &item : antes - nuevos.items)
        c.ModificarUna("delete from GruposEmpresa_Menu_Items where idEmpresa = :e and idGrupo = :g"
                       " and idModuloExe = :m and LOWER(MenuItemName) = :n",
                       delItem(item));
}

} // namespace

void GuardarPermisos(Conexion &c, const ContextoDeTrabajo &ctx, const QString &nombreExe,
                     const QList<NodoMenu> &menu, const PermisosDeGrupo &leidos, const PermisosDeGrupo &nuevos,
                     GrabacionUnica &grabacion)
{
    // Both sets must be of the same group, because the stored permissions are read by the id in
    // leidos and written by the one in nuevos.
    if (nuevos.idGrupo == Derechos::GrupoAdministrador || leidos.idGrupo != nuevos.idGrupo)
        throw ErrorVardelia(QStringLiteral("Los permisos del grupo de administradores no se modifican: "
                                           "ve y puede hacer todo."));
    Transaccion t(c);
    exigirAdministrador(c, ctx, Derechos::Accion::Modificacion);
    // The group's permissions as they stand, printed with the save's key: an
    // attempt whose answer was lost finds its own change there, not taken for
    // another desk's.
    const auto huella = [&](qint64) {
        // Covers whether the agency set the group, its rights and its entries, so a change in any
        // of them gives another print.
        const PermisosDeGrupo p = LeerPermisos(c, ctx.idEmpresa, leidos.idGrupo, nombreExe);
        return GrabacionUnica::Huella(ContenidoDe(p.propios, p.derechos, p.items));
    };
    const auto escribir = [&](const GrabacionUnica::Destino &destino) {
        // Read again with the agency locked, so no other administrator's save can come between
        // this comparison and the writing.
        const PermisosDeGrupo base = LeerPermisos(c, ctx.idEmpresa, leidos.idGrupo, nombreExe);
        // What the window read must still be what is stored; a change after
        // an attempt of unknown outcome that had been stored goes over what
        // that attempt wrote.
        if (!destino.cambio && !(base == leidos))
            throw ErrorConcurrencia(QStringLiteral("Los permisos de este perfil fueron modificados desde otro puesto. "
                                                   "Vuelva a abrir la ventana."));
        // The differences are taken against what is stored now and not against leidos, since after
        // an earlier attempt the two may not be the same.
        escribirPermisos(c, ctx, nombreExe, menu, base, nuevos);
        // No new key is made here, so the group's id stands for the record saved.
        return qint64(nuevos.idGrupo);
    };
    // The save acts on its profile: an earlier attempt on another one (the
    // window went to another profile) is none of this save's.
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("GruposEmpresa"),
                            .idRegistro = nuevos.idGrupo,
                            .escribir = escribir,
                            .huella = huella});
    t.Confirmar();
}

UsuarioAGrabar LoQueSeGraba(const DatosUsuarioNuevo &d)
{
    UsuarioAGrabar u;
    u.nombre = d.nombre.trimmed();
    u.email = d.email.trimmed();
    u.idGrupo = d.idGrupo;
    u.claveTemporal = d.claveTemporal;
    // A text left in the password field is dropped when a temporary one is asked for, so it does
    // not alter the save's content either.
    if (!d.claveTemporal)
        u.clave.texto = d.clave.trimmed();
    return u;
}

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const ClaveAGrabar &clave)
{
    // The same text gives the same digest at each attempt, which the salted hash stored in the
    // table would not.
    contenido.AgregarBytes(QCryptographicHash::hash(clave.texto.toUtf8(), QCryptographicHash::Sha256));
}

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const DatosUsuarioNuevo &d)
{
    // Going through LoQueSeGraba leaves out what is not stored: a space added after the name or a
    // different confirmation gives the same content.
    contenido.Agregar(LoQueSeGraba(d));
}

}
