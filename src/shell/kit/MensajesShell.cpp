/*
 * Gives the shell its shared notices and a checked way to create dialogs and open web pages. A
 * failed dialog creation or page opening tells the user here, so callers need only test the result
 * and should not show a second message. The page addresses come from installation settings read
 * again on each call.
 */
#include "shell/kit/MensajesShell.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDialog>

const QString TextoFuncionNoDisponible =
    QStringLiteral("Esta función todavía no está disponible en esta versión de Vardelia.");

void AvisarFuncionNoDisponible()
{
    MostrarInformacion(TextoFuncionNoDisponible);
}

QDialog *CrearDialogoRegistrado(const QString &clase, QWidget *padre)
{
    QWidget *w = RegistroVentanas::Crear(clase, padre);
    auto *dialogo = qobject_cast<QDialog *>(w);
    // A null `w` also lands here, since qobject_cast passes null through and deleting null does
    // nothing. A window of another type is destroyed before the notice.
    if (!dialogo) {
        delete w;
        AvisarFuncionNoDisponible();
        return nullptr;
    }
    return dialogo;
}

void MostrarLineasConContacto(const QStringList &lineas)
{
    MostrarReporte(AgregarContactoSoporte(lineas));
}

bool AbrirPaginaVardelia(const QString &direccion)
{
    // A blank address short-circuits, so AbrirDireccion is not called for it.
    if (!direccion.trimmed().isEmpty() && AbrirDireccion(direccion, EsquemasWeb))
        return true;
    MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al portal")));
    return false;
}

namespace PaginasVardelia {
static QString leerInstalacion(const char *clave)
{
    return LeerIniInstalacion("Instalacion", clave, QString()).trimmed();
}
QString Portal()
{
    return leerInstalacion("PortalVardelia");
}
QString WebApp()
{
    return leerInstalacion("WebAppVardelia");
}
QString EstadoServicios()
{
    return leerInstalacion("EstadoServiciosVardelia");
}
QString Terminos()
{
    return leerInstalacion("TerminosVardelia");
}
QString MailsSoporte()
{
    return leerInstalacion("MailsSoporteVardelia");
}
}
