/*
 * Carries a login from the typed credentials to a ready session, and then fits the main menu to
 * the user's rights. ValidarUsuario checks the credentials, the computer and the maintenance state
 * in that order, filling UsuarioActual and SoloLectura; a refusal or an exception clears both
 * again. AplicarAccesos later uses the group and agency in UsuarioActual to show or hide the
 * entries, and leaves in it the set of entries within reach. ActualizarMenu writes the menu tree
 * to the catalogue and applies the rights again.
 */
#include "shell/windows/DMLogin.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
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
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/AccesoAlSistema.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {
void olvidarUsuario()
{
    // Both are reset together, so that the read-only mode of one attempt does not outlive its
    // user.
    UsuarioActual = TUsuario{};
    SoloLectura = false;
}

// An entry shows when the profile grants it or it is one of the session's
// own (every user can change his password, close the session and leave).
// `vistas` gathers the entries the user reaches: shown, under menus shown.
void aplicarVisibilidad(const QList<QAction *> &acciones, bool todo, const QHash<QString, bool> &accesos,
                        bool menuVisible, QSet<QString> &vistas)
{
    for (QAction *a : acciones) {
        // Rights are looked up by object name in lower case, so the keys of accesos must be in
        // lower case too.
        const QString nombre = a->objectName().toLower();
        bool visible = todo;
        if (!todo) {
            auto it = accesos.constFind(nombre);
            // An entry missing from accesos counts as not granted.
            visible = (it != accesos.constEnd() && it.value()) || EsEntradaDeLaSesion(nombre);
        }
        a->setVisible(visible);
        if (visible && menuVisible && !nombre.isEmpty())
            vistas.insert(nombre);
        if (QMenu *sub = a->menu()) {
            sub->menuAction()->setVisible(visible);
            // Visibility is passed down through the levels. A granted entry under a hidden menu is
            // itself set visible, but visible && menuVisible is false for its menu, so it does not
            // enter vistas.
            aplicarVisibilidad(sub->actions(), todo, accesos, visible && menuVisible, vistas);
        }
    }
}

}

QString TextoUsuarioDesactivado()
{
    return QStringLiteral("Su usuario está desactivado: no puede ingresar al sistema.\n"
                          "Pídale al administrador de su inmobiliaria que lo vuelva a activar desde el listado "
                          "de usuarios del sistema.");
}

TDM_Login::TDM_Login(QObject *parent) : QObject(parent), NombreExe(NombreModuloPrograma()) {}

TDM_Login::TDM_Login(Conexion &conexion, QObject *parent)
    : QObject(parent), NombreExe(NombreModuloPrograma()), m_con(&conexion)
{
}

Conexion &TDM_Login::con()
{
    // A connection given at construction wins over the one of the shared data module. With neither
    // there is an exception, so callers can use the reference without a check.
    if (m_con)
        return *m_con;
    if (!DM)
        throw ErrorBaseDatos("No hay conexión con la base de datos.");
    return DM->DBTarvo;
}

bool TDM_Login::RegistraLogins()
{
    return AccesoAlSistema::RegistraLogins();
}

bool TDM_Login::ControlaMac()
{
    return AccesoAlSistema::ControlaMac();
}

bool TDM_Login::ValidarUsuario(const QString &alias, const QString &password)
{
    // Each attempt starts clean: neither the former user nor an earlier choice to wait for the
    // maintenance carries over.
    m_terminar = false;
    olvidarUsuario();
    bool aceptado = false;
    try {
        const AccesoAlSistema::ResultadoCredenciales r = AccesoAlSistema::ValidarCredenciales(con(), alias, password);
        // Checked before the missing user, so that a deactivated user gets the specific message
        // and not the general one about wrong data.
        if (r.desactivado) {
            MostrarAdvertencia(TextoUsuarioDesactivado());
            return false;
        }
        const std::optional<TUsuario> &usuario = r.usuario;
        if (!usuario) {
            MostrarLineasConContacto({"Usted no puede ingresar al sistema con los datos proporcionados:",
                                      "",
                                      "- Verifique el mail y contraseña ingresada.",
                                      "- Verifique no dejar espacios en blanco.",
                                      "- Es probable que su cuenta no exista o está bloqueada.",
                                      "",
                                      "Si el error persiste, por favor comuníquese con Vardelia:"});
            return false;
        }
        // Set before the checks below because ComputadoraPermitida takes the agency from
        // UsuarioActual. From here on, each way out without acceptance has to call olvidarUsuario.
        UsuarioActual = *usuario;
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
        // The exception still reaches the caller, but with no half-open session behind it.
        olvidarUsuario();
        throw;
    }
    return aceptado;
}

bool TDM_Login::VerificarMantenimiento()
{
    CargarParametrosSistema(con());
    // Copied before the branch, so the read-only mode also holds for a user who goes on past the
    // maintenance notice.
    SoloLectura = ParametrosEmpresa.modoSoloLectura;
    if (ParametrosEmpresa.conectToDefault) {
        RegistrarLogin();
        return true;
    }
    TFAvisoMantenimientoServer aviso(qobject_cast<QWidget *>(parent()));
    Modal::Ejecutar(aviso);
    if (aviso.EligioEsperar()) {
        // m_terminar tells this false, where the user chose to wait, from a refused login.
        m_terminar = true;
        return false;
    }
    // The user chose to go on: the login is accepted, though on this path RegistrarLogin is not
    // called.
    return true;
}

void TDM_Login::RegistrarLogin()
{
    AccesoAlSistema::RegistrarLogin(con(), ContextoDeTrabajo::Actual());
}

bool TDM_Login::ComputadoraPermitida()
{
    if (AccesoAlSistema::ComputadoraPermitida(con(), UsuarioActual.idEmpresa, ObtenerDireccionMAC()))
        return true;
    MostrarLineasConContacto({"Usted no tiene acceso al sistema desde esta computadora:",
                              "",
                              "Si considera que es un error, por favor comuníquese con Vardelia:"});
    return false;
}

int TDM_Login::IdModuloExe()
{
    return AccesoAlSistema::IdModuloExe(con(), NombreExe);
}

void TDM_Login::AplicarAccesos(QWidget *menu)
{
    if (!menu)
        return;
    // The administrator group sees every entry, so its rights are not even queried.
    const bool todo = UsuarioActual.idGrupo == Derechos::GrupoAdministrador;
    const QHash<QString, bool> accesos =
        todo ? QHash<QString, bool>() : AccesoAlSistema::AccesosDelGrupo(con(), UsuarioActual.idGrupo,
                                                                       UsuarioActual.idEmpresa, NombreExe);
    QSet<QString> vistas;
    aplicarVisibilidad(menu->actions(), todo, accesos, true, vistas);
    // The set is replaced whole, so applying the rights again leaves no entry from an earlier
    // pass.
    UsuarioActual.entradasDelMenu = vistas;
}

bool TDM_Login::PuedeActualizarMenu()
{
    return AccesoAlSistema::PuedeActualizarMenu(UsuarioActual);
}

bool TDM_Login::ActualizarMenu(QWidget *menu)
{
    if (!PuedeActualizarMenu()) {
        MostrarInformacion("Solo un administrador de la empresa que mantiene el catálogo del menú puede actualizarlo.");
        return false;
    }
    bool escrito = false;
    {
        // The wait cursor is restored before each message, so the user does not answer a dialog
        // under it.
        CursorEspera cursor;
        try {
            AccesoAlSistema::ActualizarCatalogo(con(), ContextoDeTrabajo::Actual(), NombreExe, ArbolDeMenu(menu));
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
    // Runs after a failed write as well, so the menu ends up matching the rights as they are
    // stored. The result still tells whether the catalogue was written.
    AplicarAccesos(menu);
    return escrito;
}

void TDM_Login::EscribirCatalogo(const QList<NodoMenu> &menu)
{
    // Writes a tree that the caller already has, without messages and without touching the menu on
    // screen; an exception passes on to the caller.
    AccesoAlSistema::EscribirCatalogo(con(), NombreExe, menu);
}
