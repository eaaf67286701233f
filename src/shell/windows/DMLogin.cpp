#include "shell/windows/DMLogin.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "FrameWork/functions/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/AvisoMantenimientoServer.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/ArbolDeMenu.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {
const QString RaizMenu = QStringLiteral("Menu Principal");

bool textoBooleano(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    return t == "1" || t == "true" || t == "s" || t == "si" || t == "sí";
}

void olvidarUsuario()
{
    UsuarioActual = TUsuario{};
    SoloLectura = false;
}

// Every item name of the tree, separators included.
void juntarNombres(const QList<NodoMenu> &nodos, QSet<QString> &nombres)
{
    for (const NodoMenu &n : nodos) {
        if (!n.nombre.isEmpty())
            nombres.insert(n.nombre.toLower());
        juntarNombres(n.hijos, nombres);
    }
}

void aplicarVisibilidad(const QList<QAction *> &acciones, bool todo, const QHash<QString, bool> &accesos)
{
    for (QAction *a : acciones) {
        bool visible = todo;
        if (!todo) {
            auto it = accesos.constFind(a->objectName().toLower());
            visible = it != accesos.constEnd() && it.value();
        }
        a->setVisible(visible);
        if (QMenu *sub = a->menu()) {
            sub->menuAction()->setVisible(visible);
            aplicarVisibilidad(sub->actions(), todo, accesos);
        }
    }
}

}

QString NombreModuloPrograma()
{
    const QString nombre = LeerIniInstalacion(ClavesIni::Instalacion, "NombreModuloExe", "vardelia").trimmed();
    return nombre.isEmpty() ? QStringLiteral("vardelia") : nombre;
}

int EmpresaCatalogoMenu()
{
    bool ok = false;
    const int id = LeerIniInstalacion(ClavesIni::Instalacion, "EmpresaCatalogoMenu", "1").trimmed().toInt(&ok);
    return ok ? id : 1;
}

TDM_Login::TDM_Login(QObject *parent) : QObject(parent), NombreExe(NombreModuloPrograma()) {}

TDM_Login::TDM_Login(Conexion &conexion, QObject *parent)
    : QObject(parent), NombreExe(NombreModuloPrograma()), m_con(&conexion)
{
}

Conexion &TDM_Login::con()
{
    if (m_con)
        return *m_con;
    if (!DM)
        throw ErrorBaseDatos("No hay conexión con la base de datos.");
    return DM->DBTarvo;
}

bool TDM_Login::RegistraLogins()
{
    return textoBooleano(LeerIniInstalacion(ClavesIni::RegistraLogins));
}

bool TDM_Login::ControlaMac()
{
    return textoBooleano(LeerIniInstalacion(ClavesIni::ControlMac));
}

bool TDM_Login::ValidarUsuario(const QString &alias, const QString &password)
{
    m_terminar = false;
    olvidarUsuario();
    bool aceptado = false;
    try {
        Dataset qLogin;
        qLogin.SetSQL(
            "select U.idUsuario, U.Nombre, U.Alias, U.Password, U.idGrupo, U.idEmpresa, U.estado,"
            " U.sizeFontGrids, U.sizeTitleGrids, U.fontBoldGrids, G.Grupo, G.permiteAlta,"
            " G.permiteModificacion, G.permiteBaja, G.supervisorConsorcios, G.verBalanceCaja,"
            " G.verBalanceUnidadesDeNegocio, G.vistaCajaRestringida"
            " from Usuarios U inner join Grupos G on (U.idGrupo = G.idGrupo)"
            " where (LOWER(U.Alias) = LOWER(:Alias)) and (U.estado <> 'B')");
        qLogin.SetParametro("Alias", alias);
        qLogin.Abrir(con());
        // An unknown alias costs the same check as a wrong password, so that
        // the time taken does not tell which aliases exist.
        static const QString hashDeRelleno = HashearClave(QStringLiteral("relleno"));
        bool claveCorrecta = false;
        if (qLogin.Vacio())
            VerificarClave(hashDeRelleno, password.trimmed());
        else
            claveCorrecta = VerificarClave(LeerTexto(qLogin, "Password"), password.trimmed());
        if (!claveCorrecta) {
            MostrarLineasConContacto({"Usted no puede ingresar al sistema con los datos proporcionados:",
                                      "",
                                      "- Verifique el mail y contraseña ingresada.",
                                      "- Verifique no dejar espacios en blanco.",
                                      "- Es probable que su cuenta no exista o está bloqueada.",
                                      "",
                                      "Si el error persiste, por favor comuníquese con Vardelia:"});
            return false;
        }
        UsuarioActual.CargarDesdeQuery(qLogin);
        qLogin.Cerrar();
        // The computer is checked before the login is recorded, so that a
        // refused computer leaves no trace of a login that did not happen.
        if (ControlaMac() && !ComputadoraPermitida()) {
            olvidarUsuario();
            return false;
        }
        if (!VerificarMantenimiento()) {
            olvidarUsuario();
            return false;
        }
        aceptado = true;
    } catch (...) {
        olvidarUsuario();
        throw;
    }
    return aceptado;
}

bool TDM_Login::VerificarMantenimiento()
{
    CargarParametrosSistema(con());
    SoloLectura = ParametrosEmpresa.modoSoloLectura;
    if (ParametrosEmpresa.conectToDefault) {
        RegistrarLogin();
        return true;
    }
    TFAvisoMantenimientoServer aviso(qobject_cast<QWidget *>(parent()));
    Modal::Ejecutar(aviso);
    if (aviso.EligioEsperar()) {
        m_terminar = true;
        return false;
    }
    return true;
}

void TDM_Login::RegistrarLogin()
{
    if (!RegistraLogins())
        return;
    const QDateTime ahora = Reloj::Ahora();
    con().Modificar("INSERT INTO LoginInfo(idEmpresa, idUsuario, fecha, hora, mac)"
                    " VALUES(:idEmpresa, :idUsuario, :fecha, :hora, :mac)",
                    {{"idEmpresa", UsuarioActual.idEmpresa},
                     {"idUsuario", UsuarioActual.idUsuario},
                     {"fecha", ahora},
                     {"hora", ahora.time().toString("HH:mm:ss")},
                     {"mac", ObtenerDireccionMAC()}});
}

bool TDM_Login::ComputadoraPermitida()
{
    const QString mac = ObtenerDireccionMAC().trimmed();
    Dataset qMacsEmpresa;
    qMacsEmpresa.SetSQL("select macPermitida from ControlAccesosEmpresa where idEmpresa = :idEmpresa");
    AsignarIdEmpresa(qMacsEmpresa);
    qMacsEmpresa.Abrir(con());
    if (qMacsEmpresa.Vacio())
        return true;
    for (qMacsEmpresa.Primero(); !qMacsEmpresa.Eof(); qMacsEmpresa.Siguiente()) {
        // Written by hand in the parameters window: blanks around the address
        // and the case of its hexadecimal letters do not matter.
        if (!mac.isEmpty()
            && LeerTexto(qMacsEmpresa, "macPermitida").trimmed().compare(mac, Qt::CaseInsensitive) == 0)
            return true;
    }
    MostrarLineasConContacto({"Usted no tiene acceso al sistema desde esta computadora:",
                              "",
                              "Si considera que es un error, por favor comuníquese con Vardelia:"});
    return false;
}

int TDM_Login::IdModuloExe()
{
    const QVariant id =
        con().Escalar("select idModuloExe from Modulos_Exe where ExeName = :ExeName", {{"ExeName", NombreExe}});
    return id.isNull() ? -1 : id.toInt();
}

void TDM_Login::AplicarAccesos(QWidget *menu)
{
    if (!menu)
        return;
    QHash<QString, bool> accesos;
    const bool todo = UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    if (!todo) {
        Dataset qAccesos;
        qAccesos.SetSQL("select MI.MenuItemName,"
                        " case when GMI.MenuItemName is null then 'N' else 'S' end as Acceso"
                        " from Menu_Items MI"
                        " inner join Modulos_Exe ME on (ME.idModuloExe = MI.idModuloExe)"
                        " left join Grupos_Menu_Items GMI on (GMI.idModuloExe = MI.idModuloExe"
                        "  and GMI.MenuItemName = MI.MenuItemName and GMI.idGrupo = :Nivel)"
                        " where ME.ExeName = :ExeName"
                        " order by MI.MenuItemName");
        qAccesos.SetParametro("Nivel", UsuarioActual.idGrupo);
        qAccesos.SetParametro("ExeName", NombreExe);
        qAccesos.Abrir(con());
        for (qAccesos.Primero(); !qAccesos.Eof(); qAccesos.Siguiente()) {
            const QString nombre = LeerTexto(qAccesos, "MenuItemName").toLower();
            // Names differing only in case: a grant on any of them counts.
            accesos[nombre] = accesos.value(nombre, false) || LeerTexto(qAccesos, "Acceso") == "S";
        }
    }
    aplicarVisibilidad(menu->actions(), todo, accesos);
}

bool TDM_Login::PuedeActualizarMenu()
{
    return UsuarioActual.idGrupo == Derechos::GrupoAdministrador && UsuarioActual.idUsuario > 0
           && UsuarioActual.idEmpresa == EmpresaCatalogoMenu();
}

bool TDM_Login::ActualizarMenu(QWidget *menu)
{
    if (!PuedeActualizarMenu()) {
        MostrarInformacion("Solo un administrador de la empresa que mantiene el catálogo del menú puede actualizarlo.");
        return false;
    }
    bool escrito = false;
    {
        CursorEspera cursor;
        try {
            EscribirCatalogo(ArbolDeMenu(menu));
            escrito = true;
            cursor.Restaurar();
            MostrarInformacion("El menú se actualizó correctamente.");
        } catch (const ErrorVardelia &e) {
            cursor.Restaurar();
            MostrarAdvertencia("No se pudo actualizar el menú\n" + e.TextoCompleto());
        } catch (const std::exception &e) {
            cursor.Restaurar();
            MostrarAdvertencia("No se pudo actualizar el menú\n" + QString::fromUtf8(e.what()));
        }
    }
    AplicarAccesos(menu);
    return escrito;
}

void TDM_Login::EscribirCatalogo(const QList<NodoMenu> &menu)
{
    Transaccion t(con());
    const int idModulo = IdModuloExe();
    if (idModulo < 0)
        throw ErrorVardelia(QString("El programa \"%1\" no está registrado en Modulos_Exe.").arg(NombreExe));
    borrarItemsObsoletos(idModulo, menu);
    cargarItem(idModulo, 0, QVariant(), RaizMenu, RaizMenu);
    int contador = 1;
    std::function<void(const QList<NodoMenu> &, int)> recorrer = [&](const QList<NodoMenu> &nodos, int idPadre) {
        for (const NodoMenu &n : nodos) {
            if (n.separador || n.caption == "-")
                continue; // a separator, and anything below it, gets no row
            if (n.nombre.isEmpty())
                throw ErrorVardelia(QString("El ítem de menú \"%1\" no tiene nombre.").arg(n.caption));
            const int id = contador++;
            cargarItem(idModulo, id, idPadre, n.nombre, n.caption);
            recorrer(n.hijos, id);
        }
    };
    recorrer(menu, 0);
    t.Confirmar();
}

void TDM_Login::borrarItemsObsoletos(int idModuloExe, const QList<NodoMenu> &menu)
{
    QSet<QString> vigentes{RaizMenu.toLower()};
    juntarNombres(menu, vigentes);
    QStringList obsoletos;
    QSqlQuery q = con().Ejecutar("select MenuItemName from Menu_Items where idModuloExe = :m", {{"m", idModuloExe}});
    while (q.next()) {
        const QString nombre = q.value(0).toString();
        if (!vigentes.contains(nombre.toLower()))
            obsoletos.append(nombre);
    }
    q.finish();
    for (const QString &nombre : obsoletos) {
        con().Modificar("delete from Grupos_Menu_Items where idModuloExe = :m and MenuItemName = :n",
                        {{"m", idModuloExe}, {"n", nombre}});
        con().Modificar("delete from Menu_Items where idModuloExe = :m and MenuItemName = :n",
                        {{"m", idModuloExe}, {"n", nombre}});
    }
}

void TDM_Login::cargarItem(int idModuloExe, int idItem, const QVariant &idPadre, const QString &nombre,
                           const QString &caption)
{
    // An existing row is found without regard to case, as the rights match
    // names; it keeps its stored spelling.
    const int n = con().Modificar("update Menu_Items set Caption = :c, idItem = :i, idItemPadre = :p"
                                  " where idModuloExe = :m and LOWER(MenuItemName) = LOWER(:n)",
                                  {{"c", caption},
                                   {"i", idItem},
                                   {"p", idPadre.isNull() ? QVariant(QMetaType(QMetaType::Int)) : idPadre},
                                   {"m", idModuloExe},
                                   {"n", nombre}});
    if (n > 0)
        return;
    con().Modificar("insert into Menu_Items (idModuloExe, MenuItemName, idItem, Caption, idItemPadre)"
                    " values (:m, :n, :i, :c, :p)",
                    {{"m", idModuloExe},
                     {"n", nombre},
                     {"i", idItem},
                     {"c", caption},
                     {"p", idPadre.isNull() ? QVariant(QMetaType(QMetaType::Int)) : idPadre}});
    con().Modificar("insert into Grupos_Menu_Items (idGrupo, idModuloExe, MenuItemName) values (:g, :m, :n)",
                    {{"g", Derechos::GrupoAdministrador}, {"m", idModuloExe}, {"n", nombre}});
}
