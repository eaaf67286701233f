#pragma once
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The one text shown when a menu entry or button names a window that this
// version of the program does not include yet.
extern const QString TextoFuncionNoDisponible;
void AvisarFuncionNoDisponible();

// Creates the window registered under `clase` as a dialog owned by `padre`.
// nullptr (after telling the user the function is not available yet) when the
// class is not registered or is not a dialog.
QDialog *CrearDialogoRegistrado(const QString &clase, QWidget *padre);

// Shows the lines followed by the support contact block in the message window
// (AgregarContactoSoporte).
void MostrarLineasConContacto(const QStringList &lineas);

// Opens one of the maker's pages (portal, web application, service status,
// terms of use). An empty or unusable address, or one the desktop cannot
// open, shows "No fue posible acceder al portal, por favor ingrese a " + the
// maker's web site + " para más información" (only the first part and a full
// stop when the web site is not configured). Only http and https.
bool AbrirPaginaVardelia(const QString &direccion);

// Installation settings of the maker's pages ([Instalacion], empty by default).
namespace PaginasVardelia {
QString Portal();          // PortalVardelia: base of the property portal
QString WebApp();          // WebAppVardelia
QString EstadoServicios(); // EstadoServiciosVardelia
QString Terminos();        // TerminosVardelia
QString MailsSoporte();    // MailsSoporteVardelia: support addresses, separated by ";"
}
