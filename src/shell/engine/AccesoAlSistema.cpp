/*
 * Decides who may enter the program and which menu items a group may use, and keeps the stored
 * menu catalogue that those grants refer to. A login goes from the credentials to the computer
 * check, the login record and the group's accesses, each a separate call that leaves the order to
 * its caller. The catalogue is either rewritten from the program's menu tree or only completed
 * with the items it lacks, and both ways store rows through the same helper inside a transaction.
 * Item names are matched without regard to case.
 */
#include "shell/engine/AccesoAlSistema.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace {
const QString RaizMenu = QStringLiteral("Menu Principal");

// Empty or unrecognised text counts as false, so a setting left out of the installation file is
// off.
bool textoBooleano(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    return t == "1" || t == "true" || t == "s" || t == "si" || t == "sí";
}

// Every item name of the tree, separators included.
void juntarNombres(const QList<NodoMenu> &nodos, QSet<QString> &nombres)
{
    for (const NodoMenu &n : nodos) {
        // A named separator counts as current too, so a row stored under its name is not removed
        // as obsolete.
        if (!n.nombre.isEmpty())
            nombres.insert(n.nombre.toLower());
        juntarNombres(n.hijos, nombres);
    }
}

void borrarItemsObsoletos(Conexion &c, int idModuloExe, const QList<NodoMenu> &menu)
{
    // The root is not part of the menu tree; without this seed its row and grants would be deleted
    // on every rewrite.
    QSet<QString> vigentes{RaizMenu.toLower()};
    juntarNombres(menu, vigentes);
    QStringList obsoletos;
    QSqlQuery q = c.Ejecutar("select MenuItemName from Menu_Items where idModuloExe = :m", {{"m", idModuloExe}});
    while (q.next()) {
        const QString nombre = q.value(0).toString();
        if (!vigentes.contains(nombre.toLower()))
            obsoletos.append(nombre);
    }
    // The names are gathered first and the query closed, so the deletes below do not change a
    // table still being read on the same connection.
    q.finish();
    for (const QString &nombre : obsoletos) {
        c.Modificar("delete from Grupos_Menu_Items where idModuloExe = :m and MenuItemName = :n",
                    {{"m", idModuloExe}, {"n", nombre}});
        c.Modificar("delete from Menu_Items where idModuloExe = :m and MenuItemName = :n",
                    {{"m", idModuloExe}, {"n", nombre}});
    }
}

// Runs up to three statements that belong together, so it expects the caller's transaction. A name
// that appears twice in the menu ends as one row holding the last caption, id and parent written.
void cargarItem(Conexion &c, int idModuloExe, int idItem, const QVariant &idPadre, const QString &nombre,
                const QString &caption)
{
    // An existing row is found without regard to case, as the rights match
    // names; it keeps its stored spelling.
    const int n = c.Modificar("update Menu_Items set Caption = :c, idItem = :i, idItemPadre = :p"
                              " where idModuloExe = :m and LOWER(MenuItemName) = LOWER(:n)",
                              {{"c", caption},
                               {"i", idItem},
                               {"p", idPadre.isNull() ? QVariant(QMetaType(QMetaType::Int)) : idPadre},
                               {"m", idModuloExe},
                               {"n", nombre}});
    // An item already stored is only refreshed: its grants stay as the administrators left them.
    if (n > 0)
        return;
    c.Modificar("insert into Menu_Items (idModuloExe, MenuItemName, idItem, Caption, idItemPadre)"
                " values (:m, :n, :i, :c, :p)",
                {{"m", idModuloExe},
                 {"n", nombre},
                 {"i", idItem},
                 {"c", caption},
                 {"p", idPadre.isNull() ? QVariant(QMetaType(QMetaType::Int)) : idPadre}});
    // A new item starts granted to the administrator group alone; in the shared grants any other
    // group lacks it until someone grants it.
    c.Modificar("insert into Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) values (:g, :m, :n)",
                {{"g", Derechos::GrupoAdministrador}, {"m", idModuloExe}, {"n", nombre}});
}
}

QString NombreModuloPrograma()
{
    const QString nombre = LeerIniInstalacion(ClavesIni::Instalacion, "NombreModuloExe", "vardelia").trimmed();
    // A key present but blank also gives the default name.
    return nombre.isEmpty() ? QStringLiteral("vardelia") : nombre;
}

int EmpresaCatalogoMenu()
{
    bool ok = false;
    // Text that is not a whole number gives agency 1, the same as a missing key.
    const int id = LeerIniInstalacion(ClavesIni::Instalacion, "EmpresaCatalogoMenu", "1").trimmed().toInt(&ok);
    return ok ? id : 1;
}

namespace AccesoAlSistema {

ResultadoCredenciales ValidarCredenciales(Conexion &c, const QString &alias, const QString &password)
{
    // The group's rights as the user's agency set them, else the shared ones.
    QString derechos;
    // Each right adds one column to the query. The left join leaves GE Null when the agency has no
    // row for the group, and the fallback works column by column, so a single right left Null
    // there takes the shared value.
    for (const DerechoDeGrupo &d : DerechosDeGrupo())
        derechos += QStringLiteral(", COALESCE(GE.%1, G.%1) AS %1").arg(QLatin1String(d.columna));
    Dataset qLogin;
    qLogin.SetSQL("select U.idUsuario, U.Nombre, U.Alias, U.Password, U.idGrupo, U.idEmpresa, U.estado,"
                  " U.sizeFontGrids, U.sizeTitleGrids, U.fontBoldGrids, U.cambiarClave, G.Grupo"
                  + derechos
                  + " from Usuarios U inner join Grupos G on (U.idGrupo = G.idGrupo)"
                    " left join GruposEmpresa GE on (GE.idEmpresa = U.idEmpresa and GE.idGrupo = U.idGrupo)"
                    " where (LOWER(U.Alias) = LOWER(:Alias))");
    qLogin.SetParametro("Alias", alias);
    qLogin.Abrir(c);
    // Hashed once, at the first call, and kept. An unknown alias is verified against it so that it
    // costs a password check just as a known alias does.
    static const QString hashDeRelleno = HashearClave(QStringLiteral("relleno"));
    ResultadoCredenciales r;
    if (qLogin.Vacio()) {
        VerificarClave(hashDeRelleno, password.trimmed());
        return r;
    }
    // A wrong password returns the same empty result as an unknown alias, so the caller cannot
    // tell them apart.
    if (!VerificarClave(LeerTexto(qLogin, "Password"), password.trimmed()))
        return r;
    // Looked at only after the password matched: the deactivated notice is given only to someone
    // who knows the password. The result then carries no user.
    if (LeerTexto(qLogin, "estado").trimmed() == QLatin1String("B")) {
        r.desactivado = true;
        return r;
    }
    TUsuario usuario;
    usuario.CargarDesdeQuery(qLogin);
    r.usuario = usuario;
    return r;
}

bool RegistraLogins()
{
    return textoBooleano(LeerIniInstalacion(ClavesIni::RegistraLogins));
}

bool ControlaMac()
{
    return textoBooleano(LeerIniInstalacion(ClavesIni::ControlMac));
}

void RegistrarLogin(Conexion &c, const ContextoDeTrabajo &ctx)
{
    if (!RegistraLogins())
        return;
    // The clock is read once so that fecha and hora describe the same instant, even around
    // midnight.
    const QDateTime ahora = Reloj::Ahora();
    Transaccion t(c);
    c.Modificar("INSERT INTO LoginInfo(idEmpresa, idUsuario, fecha, hora, mac)"
                " VALUES(:idEmpresa, :idUsuario, :fecha, :hora, :mac)",
                {{"idEmpresa", ctx.idEmpresa},
                 {"idUsuario", ctx.usuario.idUsuario},
                 {"fecha", ahora},
                 {"hora", ahora.time().toString("HH:mm:ss")},
                 {"mac", ObtenerDireccionMAC()}});
    t.Confirmar();
}

bool ComputadoraPermitida(Conexion &c, int idEmpresa, const QString &mac)
{
    // An empty address matches no row below, so a computer whose address could not be read is
    // refused wherever the agency has a list.
    const QString propia = mac.trimmed();
    QSqlQuery q = c.Ejecutar("select macPermitida from ControlAccesosEmpresa where idEmpresa = :idEmpresa",
                             {{"idEmpresa", idEmpresa}});
    bool hayLista = false;
    while (q.next()) {
        hayLista = true;
        // Written by hand in the parameters window: blanks around the address
        // and the case of its hexadecimal letters do not matter.
        if (!propia.isEmpty() && LeerTexto(q.value(0)).trimmed().compare(propia, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Without rows the agency restricts nothing and any computer may enter; with rows, getting
    // here means none matched.
    return !hayLista;
}

int IdModuloExe(Conexion &c, const QString &nombreExe)
{
    const QVariant id =
        c.Escalar("select idModuloExe from Modulos_Exe where ExeName = :ExeName", {{"ExeName", nombreExe}});
    return id.isNull() ? -1 : id.toInt();
}

QHash<QString, bool> AccesosDelGrupo(Conexion &c, int idGrupo, int idEmpresa, const QString &nombreExe)
{
    // The agency's own grants once it set the group; the shared ones before.
    const bool propios = c.Escalar("select count(*) from GruposEmpresa where idEmpresa = :e and idGrupo = :g",
                                   {{"e", idEmpresa}, {"g", idGrupo}})
                             .toInt()
                         > 0;
    const QString otorgados =
        propios ? QStringLiteral("select MenuItemName from GruposEmpresa_Menu_Items"
                                 " where idModuloExe = MI.idModuloExe and idEmpresa = :Empresa and idGrupo = :Nivel")
                : QStringLiteral("select MenuItemName from Grupos_Menu_Items"
                                 " where idModuloExe = MI.idModuloExe and idGrupo = :Nivel");
    QHash<QString, bool> accesos;
    QSqlQuery q = c.Ejecutar("select MI.MenuItemName,"
                             " case when MI.MenuItemName in (" + otorgados + ") then 'S' else 'N' end as Acceso"
                             " from Menu_Items MI"
                             " inner join Modulos_Exe ME on (ME.idModuloExe = MI.idModuloExe)"
                             " where ME.ExeName = :ExeName"
                             " order by MI.MenuItemName",
                             {{"Nivel", idGrupo}, {"Empresa", idEmpresa}, {"ExeName", nombreExe}});
    while (q.next()) {
        const QString nombre = LeerTexto(q.value(0)).toLower();
        // Rows whose names differ only in case share one key, granted when any of them is:
        // "Ventas" with N and "VENTAS" with S give true. Items without a grant are still listed,
        // as false.
        accesos[nombre] = accesos.value(nombre, false) || LeerTexto(q.value(1)) == "S";
    }
    return accesos;
}

bool PuedeActualizarMenu(const TUsuario &usuario)
{
    // Belonging to the administrator group is not enough: the user needs a positive id and must
    // belong to the agency that maintains the catalogue, since its items are shared by every
    // agency.
    return usuario.idGrupo == Derechos::GrupoAdministrador && usuario.idUsuario > 0
           && usuario.idEmpresa == EmpresaCatalogoMenu();
}

void EscribirCatalogo(Conexion &c, const QString &nombreExe, const QList<NodoMenu> &menu)
{
    // Confirmar is reached only once the whole menu is written; an unregistered program or an
    // unnamed item throws before it.
    Transaccion t(c);
    const int idModulo = IdModuloExe(c, nombreExe);
    if (idModulo < 0)
        throw ErrorVardelia(QString("El programa \"%1\" no está registrado en Modulos_Exe.").arg(nombreExe));
    borrarItemsObsoletos(c, idModulo, menu);
    cargarItem(c, idModulo, 0, QVariant(), RaizMenu, RaizMenu);
    // Ids follow the menu from top to bottom, each parent before its children, and 0 is the root.
    // A menu of Archivo (Abrir, Salir) and Ayuda gets 1, 2, 3 and 4, with parents 0, 1, 1 and 0.
    // Every rewrite numbers them again, so an item's id may change while its name stays.
    int contador = 1;
    std::function<void(const QList<NodoMenu> &, int)> recorrer = [&](const QList<NodoMenu> &nodos, int idPadre) {
        for (const NodoMenu &n : nodos) {
            if (n.separador || n.caption == "-")
                continue; // a separator, and anything below it, gets no row
            if (n.nombre.isEmpty())
                throw ErrorVardelia(QString("El ítem de menú \"%1\" no tiene nombre.").arg(n.caption));
            const int id = contador++;
            cargarItem(c, idModulo, id, idPadre, n.nombre, n.caption);
            recorrer(n.hijos, id);
        }
    };
    recorrer(menu, 0);
    t.Confirmar();
}

void AgregarItemsFaltantes(Conexion &c, const QString &nombreExe, const QList<NodoMenu> &menu)
{
    Transaccion t(c);
    const int idModulo = IdModuloExe(c, nombreExe);
    if (idModulo < 0)
        throw ErrorVardelia(QString("El programa \"%1\" no está registrado en Modulos_Exe.").arg(nombreExe));
    QHash<QString, int> existentes; // lower-case name -> idItem
    int ultimo = 0;
    QSqlQuery q = c.Ejecutar("select MenuItemName, idItem from Menu_Items where idModuloExe = :m", {{"m", idModulo}});
    while (q.next()) {
        const int id = q.value(1).toInt();
        existentes.insert(LeerTexto(q.value(0)).toLower(), id);
        // New items are numbered after the highest stored id: with 12 the highest, the next one
        // gets 13 and no existing id moves.
        ultimo = qMax(ultimo, id);
    }
    q.finish();
    if (existentes.isEmpty()) {
        // An empty catalogue is written whole, root included. EscribirCatalogo opens its own
        // Transaccion inside this one, so this path relies on nesting them on one connection.
        EscribirCatalogo(c, nombreExe, menu);
        t.Confirmar();
        return;
    }
    std::function<void(const QList<NodoMenu> &, int)> recorrer = [&](const QList<NodoMenu> &nodos, int idPadre) {
        for (const NodoMenu &n : nodos) {
            // Unlike the full rewrite, an unnamed item is skipped together with its children
            // instead of throwing.
            if (n.separador || n.caption == "-" || n.nombre.isEmpty())
                continue;
            int id = existentes.value(n.nombre.toLower(), -1);
            // Stored items keep their caption, parent and id; only their children are still
            // visited, using the stored id as parent.
            if (id < 0) {
                id = ++ultimo;
                cargarItem(c, idModulo, id, idPadre, n.nombre, n.caption);
                // Remembered so that the same name further down the tree reuses this id instead of
                // taking another number.
                existentes.insert(n.nombre.toLower(), id);
            }
            recorrer(n.hijos, id);
        }
    };
    recorrer(menu, 0);
    t.Confirmar();
}

void ActualizarCatalogo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &nombreExe,
                        const QList<NodoMenu> &menu)
{
    // The user's right is checked here, before anything is written; EscribirCatalogo receives no
    // user and checks none.
    if (!PuedeActualizarMenu(ctx.usuario))
        throw ErrorVardelia(
            QStringLiteral("Solo un administrador de la empresa que mantiene el catálogo del menú puede actualizarlo."));
    EscribirCatalogo(c, nombreExe, menu);
}

}
