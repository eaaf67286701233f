#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

class ErrorConexionPerdida;
class QDialog;
class QPrinter;
class QWidget;

// ---------------------------------------------------------------------------
// Messages
//
// Every message box, question and report of the system goes through the
// message service, so that tests can script the answers and read the texts.

// A report for the system's message window: its lines, in order, and
// optionally the address of a solution page with the caption of its button.
struct ReporteMensajes {
    QStringList lineas;
    QString linkSolucion;   // empty: no solution button
    QString tituloSolucion; // caption of the solution button; empty: "Ver Solución"
    // What the lines are, as the window's heading says it; empty: errors
    // found ("Se han detectado los siguientes errores...").
    QString titulo = {};
};

class ServicioMensajes
{
public:
    enum class Tipo { Informacion, Advertencia, Error, Pregunta };
    enum Respuesta { Si = 6, No = 7, Aceptar = 1, Cancelar = 2 };
    virtual ~ServicioMensajes() = default;
    // Shows the text; for a question returns Si or No, otherwise Aceptar.
    virtual int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) = 0;
    // Shows a report (validation problems, an unexpected error) in the
    // system's message window. This base form hands the lines, one per line,
    // to Mostrar as a warning titled with the report's title ("¡Atención!"
    // when it has none), so a service that only records Mostrar also sees
    // reports.
    virtual void MostrarReporte(const ReporteMensajes &reporte);
    // A question with Yes, No and Cancel; returns Si, No or Cancelar (closing
    // the box counts as Cancelar). This base form asks through Mostrar as a
    // question and passes its answer on, so a service that only scripts
    // Mostrar also answers this one (with Cancelar when it returns that).
    virtual int PreguntarConCancelar(const QString &texto, const QString &titulo);

    // The service in use (message boxes and the message window unless a test
    // replaced it).
    static ServicioMensajes &Actual();
    // Replaces the service (takes ownership); nullptr restores the default.
    static void Reemplazar(std::unique_ptr<ServicioMensajes> servicio);
};

// The width a window's title bar takes beside its title (icon and buttons),
// in pixels: message boxes are at least their title's width plus this.
inline constexpr int AnchoDecoracionTitulo = 140;
// A window's title as its title bar shows it: followed by the program's
// display name (" — " and the name) when there is one.
QString TituloEnLaBarra(const QString &titulo);
// The width a window needs for its title bar to show `titulo` whole: the
// title as TituloEnLaBarra writes it, in the title bar's font, and room for
// the icon and the buttons.
int AnchoParaElTitulo(const QString &titulo);
void MostrarInformacion(const QString &texto, const QString &titulo = QStringLiteral("Información"));
void MostrarAdvertencia(const QString &texto, const QString &titulo = QStringLiteral("Atención"));
void MostrarError(const QString &texto, const QString &titulo = QStringLiteral("Error"));
bool Preguntar(const QString &texto, const QString &titulo = QStringLiteral("Confirmación"));

// What the default message service needs of the system's message window
// (TFMensajes, registered in RegistroVentanas under that name).
class IVentanaMensajes
{
public:
    virtual ~IVentanaMensajes() = default;
    virtual void AgregarLineas(const QStringList &lineas, bool limpiar) = 0;
    virtual void SetSolucion(const QString &titulo, const QString &link) = 0;
    // The heading over the lines, in place of the one for errors found.
    virtual void SetTitulo(const QString &titulo) = 0;
};

// Installation settings of the support contact block and the maker's web
// site, in section [Instalacion] of the installation file. All default to
// the empty text.
namespace ClavesSoporte {
inline constexpr const char *Seccion = "Instalacion";
inline constexpr const char *WhatsApp = "ContactoSoporteWhatsApp"; // support WhatsApp number
inline constexpr const char *Web = "ContactoSoporteWeb";           // support web site
inline constexpr const char *Email = "ContactoSoporteEmail";       // support e-mail address
inline constexpr const char *Celular = "ContactoSoporteCelular";   // support mobile number
inline constexpr const char *Fijo = "ContactoSoporteFijo";         // support land line
inline constexpr const char *WebVardelia = "WebVardelia";          // the maker's web site
}

// The maker's web site (installation setting WebVardelia).
QString WebVardelia();

// `inicio` + ", por favor ingrese a " + the maker's web site + " para más
// información"; with no web site configured, `inicio` + "." alone.
QString TextoConWebVardelia(const QString &inicio);

// The support contact block, one entry per line:
//   37 "-", " CONTACTO DIRECTO ", 37 "-"; blank; "Recomendamos contactarnos
//   directamente vía WhatsApp"; "WhatsApp Vardelia: " + number; blank; web
//   site; e-mail; "Celular: " + mobile; "Línea fija: " + land line;
//   "Días hábiles de 10 a 18:00hs".
// A line whose setting is empty is left out (the WhatsApp pair and its blank
// line go together); with no contact configured at all the block is empty.
QStringList LineasContactoSoporte();

// `lineas` followed by the support contact block. With no contact configured
// the trailing blank lines go, and a last line that introduced the block
// (ending in ":") ends in "." instead.
QStringList AgregarContactoSoporte(QStringList lineas);

// The unexpected-error layout:
//   "Ocurrió un error al " + accion + ":"; the advice lines; two lines of 96
//   "-"; "Detalle técnico: " + detalle; a line of 96 "-"; blank; "Si el error
//   persiste, por favor comuníquese con Vardelia:"; the contact block.
// `accion` is the failed action as the caller words it ("enviar el mail").
QStringList LineasErrorInesperado(const QString &accion, const QString &detalle,
                                  const QStringList &consejos = {});

// Shows the unexpected-error layout in the message window; with a solution
// link the window offers its button (captioned `tituloSolucion`, or
// "Ver Solución" when empty).
void MostrarErrorInesperado(const QString &accion, const QString &detalle,
                            const QStringList &consejos = {}, const QString &linkSolucion = {},
                            const QString &tituloSolucion = {});
// The same with the text of a caught error as the technical detail (message
// and detail of the system's own errors, what() of any other). A lost
// connection is said as AvisarConexionPerdida says it, with NoSePudo(accion)
// as what was not done.
void MostrarErrorInesperado(const QString &accion, const std::exception &error,
                            const QStringList &consejos = {}, const QString &linkSolucion = {},
                            const QString &tituloSolucion = {});
// What was not done, from an action written as an infinitive and its object:
// "no se pudo abrir la caja", and with a plural object (an infinitive
// followed by "los", "las", "unos" or "unas") "no se pudieron cargar los
// datos".
QString NoSePudo(const QString &accion);

// A lost connection to the server in words: "Se perdió la conexión con el
// servidor: " + `queNoSeHizo` (what the user tried and did not happen, "el
// pago no se registró"; empty: "la operación no se realizó") + ". Vuelva a
// intentarlo.", then the server's text as the technical detail, framed as in
// the unexpected-error layout. A connection lost while confirming says
// instead that the operation may or may not have been recorded.
QStringList LineasConexionPerdida(const ErrorConexionPerdida &error, const QString &queNoSeHizo);
// The heading of a message whose operation may or may not have been
// recorded: it tells an outcome not known, not an error found.
QString TituloResultadoDesconocido();
// When `error` is a lost connection, shows LineasConexionPerdida in the
// message window and returns true; otherwise shows nothing and returns false.
// A connection lost while confirming is headed TituloResultadoDesconocido.
bool AvisarConexionPerdida(const std::exception &error, const QString &queNoSeHizo);

// Shows any list of lines in the message window.
void MostrarReporte(const QStringList &lineas, const QString &linkSolucion = {},
                    const QString &tituloSolucion = {});

// The validation layout: one line per problem, each beginning with "- ",
// shown together in the message window. An empty list shows nothing.
// Returns true when something was shown (the operation must stop).
bool MostrarValidacion(const QStringList &problemas);

// Gathers the problems of a validation:
//   Validacion v;
//   if (nombre.isEmpty()) v.Agregar("Falta indicar el nombre.");
//   if (!v.Comprobar()) return;
class Validacion
{
public:
    // Adds one problem; "- " is put in front unless the text already starts
    // with it.
    void Agregar(const QString &problema);
    bool Vacia() const { return m_lineas.isEmpty(); }
    const QStringList &Lineas() const { return m_lineas; }
    // Shows the problems together and returns false when there is at least
    // one; with none, shows nothing and returns true.
    bool Comprobar() const;

private:
    QStringList m_lineas;
};

// ---------------------------------------------------------------------------
// Modal windows

// Runs a dialog modally. Tests hook a dialog class by its class name (the
// QObject class name) to fill it and give the result without showing it; the
// dialog is polished first, so it is fully built when the hook sees it.
// Under the offscreen platform (tests) a dialog without a hook is not shown:
// a warning is logged and the result is Rejected.
namespace Modal {
using Gancho = std::function<int(QDialog &)>;
int Ejecutar(QDialog &dialogo);
void Enganchar(const QString &nombreClase, Gancho gancho);
void Desenganchar(const QString &nombreClase);
void DesengancharTodo();
}

// ---------------------------------------------------------------------------
// File dialogs

class ServicioArchivos
{
public:
    virtual ~ServicioArchivos() = default;
    // The chosen file, or the empty text when the user cancels.
    virtual QString ElegirParaAbrir(QWidget *padre, const QString &titulo, const QString &carpeta,
                                    const QString &filtro) = 0;
    // The chosen files (empty when cancelled).
    virtual QStringList ElegirVariosParaAbrir(QWidget *padre, const QString &titulo,
                                              const QString &carpeta, const QString &filtro) = 0;
    // The file to write (empty when cancelled). `propuesto` is the file name
    // (or path) offered; `sufijo`, without the dot, is added to a name typed
    // without any suffix.
    virtual QString ElegirParaGuardar(QWidget *padre, const QString &titulo, const QString &propuesto,
                                      const QString &filtro, const QString &sufijo) = 0;
    // A folder (empty when cancelled).
    virtual QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) = 0;

    static ServicioArchivos &Actual();
    // Replaces the service (takes ownership); nullptr restores the dialogs.
    static void Reemplazar(std::unique_ptr<ServicioArchivos> servicio);
};

QString ElegirArchivoParaAbrir(const QString &titulo, const QString &filtro, const QString &carpeta = {},
                               QWidget *padre = nullptr);
QStringList ElegirArchivosParaAbrir(const QString &titulo, const QString &filtro,
                                    const QString &carpeta = {}, QWidget *padre = nullptr);
// `propuesto` is the file proposed, with its folder; a bare name is proposed
// in the user's documents folder (ArchivoPropuestoParaGuardar), never in the
// folder the program was started from.
QString ElegirArchivoParaGuardar(const QString &titulo, const QString &propuesto, const QString &filtro,
                                 const QString &sufijo = {}, QWidget *padre = nullptr);
// The file a save dialog proposes for `propuesto`: as given when it names a
// folder, else in the user's documents folder (or home when there is none).
QString ArchivoPropuestoParaGuardar(const QString &propuesto);
QString ElegirCarpeta(const QString &titulo, const QString &carpeta = {}, QWidget *padre = nullptr);

// ---------------------------------------------------------------------------
// Printer choice

class ServicioImpresoras
{
public:
    virtual ~ServicioImpresoras() = default;
    // Lets the user choose the printer and its settings for `impresora`;
    // false when cancelled (the printer is then left as it was).
    virtual bool Elegir(QPrinter &impresora, QWidget *padre) = 0;

    static ServicioImpresoras &Actual();
    // Replaces the service (takes ownership); nullptr restores the dialog.
    static void Reemplazar(std::unique_ptr<ServicioImpresoras> servicio);
};

bool ElegirImpresora(QPrinter &impresora, QWidget *padre = nullptr);

// ---------------------------------------------------------------------------
// Opening addresses

// Opens an address with the desktop (browser, mail program). Replaced in
// tests to record the address instead; under the offscreen platform (tests)
// the default opens nothing and answers false.
class ServicioDirecciones
{
public:
    virtual ~ServicioDirecciones() = default;
    // Hands the address to the desktop; false when it could not be opened.
    virtual bool Abrir(const QUrl &direccion) = 0;

    static ServicioDirecciones &Actual();
    // Replaces the service (takes ownership); nullptr restores the desktop.
    static void Reemplazar(std::unique_ptr<ServicioDirecciones> servicio);
};

// The schemes an address from data or user input may have.
inline const QStringList EsquemasWeb{QStringLiteral("http"), QStringLiteral("https")};
inline const QStringList EsquemasPermitidos{QStringLiteral("http"), QStringLiteral("https"),
                                            QStringLiteral("mailto")};

// The address as it would be opened: trimmed, with "http://" in front when it
// has no scheme. An invalid URL when the text is empty, malformed, of a scheme
// not in `esquemas`, or a web address without a host.
QUrl DireccionPermitida(const QString &texto, const QStringList &esquemas = EsquemasPermitidos);

// Opens an address from data or user input when DireccionPermitida accepts
// it. False when refused or when the desktop could not open it; shows nothing.
bool AbrirDireccion(const QString &texto, const QStringList &esquemas = EsquemasPermitidos);

// A value to be placed inside an address (query value, mail subject or body,
// WhatsApp text): every character outside the unreserved set is
// percent-encoded as UTF-8.
QString CodificarParaDireccion(const QString &valor);

// Puts every UI service back to its default and removes the modal hooks.
void RestablecerServiciosUI();

// ---------------------------------------------------------------------------
// Window registry

// Windows are created by class name, so that code can name windows that are
// added later. A window not registered yet is reported as not available.
namespace RegistroVentanas {
using Fabrica = std::function<QWidget *(QWidget *padre)>;
void Registrar(const QString &nombreClase, Fabrica fabrica);
bool Existe(const QString &nombreClase);
// nullptr when the class is not registered.
QWidget *Crear(const QString &nombreClase, QWidget *padre);
void Quitar(const QString &nombreClase);
// Every registered class name, in alphabetical order.
QStringList Nombres();
// Registers a window class whose constructor takes the parent widget.
template <class Ventana>
void RegistrarClase(const QString &nombreClase)
{
    Registrar(nombreClase, [](QWidget *padre) -> QWidget * { return new Ventana(padre); });
}
}
