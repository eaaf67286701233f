/*
 * Puts message boxes, file and printer dialogs and the opening of addresses behind replaceable
 * services. The free functions go through the current service of each kind, and the default
 * services run their dialogs through Modal::Ejecutar, which lets a hook registered by class name
 * answer in place of the user. Reports go to a message window created by name from the window
 * registry, or to a plain warning box when there is none. Services, hooks and factories are held
 * in function-local statics shared by the whole program, and the containers have no locking.
 */
#include "plataforma/ui/ServiciosUI.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStandardPaths>

namespace {

// The texts of the standard buttons, whatever the machine's language.
void botonesEnCastellano(QMessageBox &caja)
{
    // button() returns null for a button the box does not have, so the same routine serves boxes
    // with different sets of buttons.
    if (auto *b = caja.button(QMessageBox::Ok))
        b->setText(QStringLiteral("Aceptar"));
    if (auto *b = caja.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Sí"));
    if (auto *b = caja.button(QMessageBox::No))
        b->setText(QStringLiteral("No"));
}

// A narrow box would have its title cut in the title bar: the box is made at
// least as wide as its title needs there (the title bar's font and room for
// the window's icon and buttons). The title bar shows the title as the
// window system gets it, followed by the program's display name (the
// agency's).
void anchoParaElTitulo(QMessageBox &caja)
{
    // The width is imposed through the box's own grid layout; with another layout, or with no
    // title, the box keeps its natural size.
    auto *grilla = qobject_cast<QGridLayout *>(caja.layout());
    if (!grilla || caja.windowTitle().isEmpty())
        return;
    // A new last row, zero pixels high and spanning all the columns, forces the minimum width
    // without adding visible space. The layout takes ownership of the spacer.
    grilla->addItem(new QSpacerItem(AnchoParaElTitulo(caja.windowTitle()), 0, QSizePolicy::Minimum,
                                    QSizePolicy::Minimum),
                    grilla->rowCount(), 0, 1, grilla->columnCount());
}

} // namespace

int AnchoParaElTitulo(const QString &titulo)
{
    // Measures the title as the bar will show it, display name included, since that is longer than
    // the text the caller passed.
    const QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
    return QFontMetrics(fuente).horizontalAdvance(TituloEnLaBarra(titulo)) + AnchoDecoracionTitulo;
}

QString TituloEnLaBarra(const QString &titulo)
{
    // As the platform writes it: the display name after an em dash, unless
    // the title already ends with it.
    const QString nombre = QGuiApplication::applicationDisplayName();
    // With the display name "Agencia", "Clientes" becomes "Clientes — Agencia", while "Datos de
    // Agencia" stays as it is and an empty title becomes just "Agencia".
    if (nombre.isEmpty() || titulo.endsWith(nombre))
        return titulo;
    return titulo.isEmpty() ? nombre : titulo + QStringLiteral(" \u2014 ") + nombre;
}

namespace {

// The default message service, built on QMessageBox. Its boxes run through Modal::Ejecutar, so a
// hook for the class name "QMessageBox" answers them.
class MensajesConCajas : public ServicioMensajes
{
public:
    int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
    {
        // The box is attached to whichever window is active at the time of the call; this is null
        // when none of the program's windows is.
        QWidget *padre = QApplication::activeWindow();
        QMessageBox::Icon icono = QMessageBox::Information;
        switch (tipo) {
        case Tipo::Informacion: icono = QMessageBox::Information; break;
        case Tipo::Advertencia: icono = QMessageBox::Warning; break;
        case Tipo::Error: icono = QMessageBox::Critical; break;
        case Tipo::Pregunta: icono = QMessageBox::Question; break;
        }
        if (tipo == Tipo::Pregunta) {
            QMessageBox caja(icono, titulo, texto, QMessageBox::Yes | QMessageBox::No, padre);
            botonesEnCastellano(caja);
            anchoParaElTitulo(caja);
            // Enter on an untouched box answers No, so a question is confirmed only by choosing
            // Yes. A result other than Yes, such as Rejected, also counts as No.
            caja.setDefaultButton(QMessageBox::No);
            return Modal::Ejecutar(caja) == QMessageBox::Yes ? Si : No;
        }
        QMessageBox caja(icono, titulo, texto, QMessageBox::Ok, padre);
        botonesEnCastellano(caja);
        anchoParaElTitulo(caja);
        Modal::Ejecutar(caja);
        return Aceptar;
    }

    int PreguntarConCancelar(const QString &texto, const QString &titulo) override
    {
        QMessageBox caja(QMessageBox::Question, titulo, texto,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
        botonesEnCastellano(caja);
        anchoParaElTitulo(caja);
        if (auto *b = caja.button(QMessageBox::Cancel))
            b->setText(QStringLiteral("Cancelar"));
        // Unlike the two-button question, Enter answers Yes here, while Escape and closing the box
        // mean Cancel.
        caja.setDefaultButton(QMessageBox::Yes);
        caja.setEscapeButton(QMessageBox::Cancel);
        const int r = Modal::Ejecutar(caja);
        // Results other than Yes and No fall to Cancelar, including the Rejected (0) that
        // Modal::Ejecutar returns when it does not show the box.
        return r == QMessageBox::Yes ? Si : (r == QMessageBox::No ? No : Cancelar);
    }

    // The system's message window when it is registered; a warning box
    // otherwise.
    void MostrarReporte(const ReporteMensajes &reporte) override
    {
        QWidget *ventana = RegistroVentanas::Crear(QStringLiteral("TFMensajes"), QApplication::activeWindow());
        auto *dialogo = qobject_cast<QDialog *>(ventana);
        // The widget must be both a QDialog, to be run modally, and an IVentanaMensajes, to
        // receive the lines. The interface is reached with dynamic_cast because qobject_cast works
        // only with QObject classes and declared Qt interfaces.
        auto *mensajes = dynamic_cast<IVentanaMensajes *>(ventana);
        if (!dialogo || !mensajes) {
            // A window of the wrong kind was still created and must be released; deleting null,
            // when nothing was registered, does nothing.
            delete ventana;
            // The qualified name calls the base version directly; an unqualified call would come
            // back to this override and recurse without end.
            ServicioMensajes::MostrarReporte(reporte);
            return;
        }
        // Destroys the dialog on leaving this function, even by an exception. Otherwise it would
        // live on until its parent window was destroyed. The destructor detaches it from that
        // parent, so it is not deleted twice.
        std::unique_ptr<QDialog> dueno(dialogo);
        mensajes->AgregarLineas(reporte.lineas, true);
        if (!reporte.linkSolucion.isEmpty())
            mensajes->SetSolucion(reporte.tituloSolucion, reporte.linkSolucion);
        if (!reporte.titulo.isEmpty())
            mensajes->SetTitulo(reporte.titulo);
        // Blocks until the window closes, so the lines, the solution link and the title have to be
        // in place before this call.
        Modal::Ejecutar(*dialogo);
    }
};

std::unique_ptr<ServicioMensajes> &servicioMensajes()
{
    // Created on first use, so it does not depend on the initialisation order of globals in other
    // source files.
    static std::unique_ptr<ServicioMensajes> s = std::make_unique<MensajesConCajas>();
    return s;
}

class ArchivosConDialogos : public ServicioArchivos
{
public:
    QString ElegirParaAbrir(QWidget *padre, const QString &titulo, const QString &carpeta,
                            const QString &filtro) override
    {
        // ExistingFile allows a single selection, so the first element is the whole answer; a
        // cancelled dialog gives an empty list and hence an empty string.
        const QStringList elegidos = elegir(padre, titulo, carpeta, filtro, QFileDialog::ExistingFile);
        return elegidos.isEmpty() ? QString() : elegidos.first();
    }

    QStringList ElegirVariosParaAbrir(QWidget *padre, const QString &titulo, const QString &carpeta,
                                      const QString &filtro) override
    {
        return elegir(padre, titulo, carpeta, filtro, QFileDialog::ExistingFiles);
    }

    QString ElegirParaGuardar(QWidget *padre, const QString &titulo, const QString &propuesto,
                              const QString &filtro, const QString &sufijo) override
    {
        // Splits the proposal in two: "/datos/informe.pdf" opens the dialog in "/datos" and,
        // further down, fills in the name "informe.pdf".
        QFileDialog d(padre, titulo, QFileInfo(propuesto).path(), filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Qt appends this suffix when the user types a name without one; a name that already has a
        // suffix keeps it.
        if (!sufijo.isEmpty())
            d.setDefaultSuffix(sufijo);
        if (!propuesto.isEmpty())
            d.selectFile(QFileInfo(propuesto).fileName());
        if (Modal::Ejecutar(d) != QDialog::Accepted)
            return {};
        const QStringList elegidos = d.selectedFiles();
        return elegidos.isEmpty() ? QString() : elegidos.first();
    }

    QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) override
    {
        QFileDialog d(padre, titulo, carpeta);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        if (Modal::Ejecutar(d) != QDialog::Accepted)
            return {};
        const QStringList elegidos = d.selectedFiles();
        return elegidos.isEmpty() ? QString() : elegidos.first();
    }

private:
    static QStringList elegir(QWidget *padre, const QString &titulo, const QString &carpeta,
                              const QString &filtro, QFileDialog::FileMode modo)
    {
        QFileDialog d(padre, titulo, carpeta, filtro);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(modo);
        if (Modal::Ejecutar(d) != QDialog::Accepted)
            return {};
        return d.selectedFiles();
    }
};

std::unique_ptr<ServicioArchivos> &servicioArchivos()
{
    static std::unique_ptr<ServicioArchivos> s = std::make_unique<ArchivosConDialogos>();
    return s;
}

class ImpresorasConDialogo : public ServicioImpresoras
{
public:
    bool Elegir(QPrinter &impresora, QWidget *padre) override
    {
        // The dialog works on the caller's QPrinter itself, so on acceptance the chosen printer
        // and settings are already in impresora and only the outcome is returned.
        QPrintDialog d(&impresora, padre);
        return Modal::Ejecutar(d) == QDialog::Accepted;
    }
};

std::unique_ptr<ServicioImpresoras> &servicioImpresoras()
{
    static std::unique_ptr<ServicioImpresoras> s = std::make_unique<ImpresorasConDialogo>();
    return s;
}

class DireccionesDelEscritorio : public ServicioDirecciones
{
public:
    bool Abrir(const QUrl &direccion) override
    {
        // Tests run offscreen: no browser or mail program is started there.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Logs the scheme alone, so the rest of the address, which may hold a recipient or
            // query data, stays out of the log.
            qWarning("Dirección no abierta en pruebas: %s", qPrintable(direccion.scheme()));
            return false;
        }
        return QDesktopServices::openUrl(direccion);
    }
};

std::unique_ptr<ServicioDirecciones> &servicioDirecciones()
{
    static std::unique_ptr<ServicioDirecciones> s = std::make_unique<DireccionesDelEscritorio>();
    return s;
}

// Hooks by the class name that the dialog's meta-object reports, at most one for each name.
QHash<QString, Modal::Gancho> &ganchos()
{
    static QHash<QString, Modal::Gancho> g;
    return g;
}

QHash<QString, RegistroVentanas::Fabrica> &fabricas()
{
    static QHash<QString, RegistroVentanas::Fabrica> f;
    return f;
}

QString leerSoporte(const char *clave)
{
    // An absent key reads as empty and a value of spaces is trimmed to empty, so callers need only
    // isEmpty() to tell that a contact is not configured.
    return ArchivoIni(Carpetas::ArchivoIniInstalacion())
        .Leer(QString::fromLatin1(ClavesSoporte::Seccion), QString::fromLatin1(clave), QString())
        .trimmed();
}

QString guiones(int cantidad)
{
    return QString(cantidad, QLatin1Char('-'));
}
}

// ---------------------------------------------------------------------------
// Messages

void ServicioMensajes::MostrarReporte(const ReporteMensajes &reporte)
{
    // Fallback for services without a report window: the lines become one warning text. The
    // solution link and its title are not shown here.
    Mostrar(Tipo::Advertencia, reporte.lineas.join(QLatin1Char('\n')),
            reporte.titulo.isEmpty() ? QStringLiteral("¡Atención!") : reporte.titulo);
}

int ServicioMensajes::PreguntarConCancelar(const QString &texto, const QString &titulo)
{
    // For services that implement only Mostrar: a reply other than Si or No, for instance Aceptar,
    // is taken as a cancellation.
    const int r = Mostrar(Tipo::Pregunta, texto, titulo);
    return r == Si || r == No ? r : Cancelar;
}

ServicioMensajes &ServicioMensajes::Actual()
{
    return *servicioMensajes();
}

void ServicioMensajes::Reemplazar(std::unique_ptr<ServicioMensajes> nuevo)
{
    // Null puts the default service back, so the pointer is never left empty and Actual() can
    // dereference it unchecked. The previous service is destroyed here: a reference obtained
    // earlier from Actual() must not be used afterwards.
    servicioMensajes() = nuevo ? std::move(nuevo) : std::make_unique<MensajesConCajas>();
}

void MostrarInformacion(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Informacion, texto, titulo);
}

void MostrarAdvertencia(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Advertencia, texto, titulo);
}

void MostrarError(const QString &texto, const QString &titulo)
{
    ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Error, texto, titulo);
}

bool Preguntar(const QString &texto, const QString &titulo)
{
    return ServicioMensajes::Actual().Mostrar(ServicioMensajes::Tipo::Pregunta, texto, titulo)
           == ServicioMensajes::Si;
}

QString WebVardelia()
{
    return leerSoporte(ClavesSoporte::WebVardelia);
}

QString TextoConWebVardelia(const QString &inicio)
{
    const QString web = WebVardelia();
    // With no address configured the sentence simply closes with a full stop; otherwise the
    // invitation to visit the address is appended to inicio, which should therefore come without
    // final punctuation.
    if (web.isEmpty())
        return inicio + QLatin1Char('.');
    return inicio + QStringLiteral(", por favor ingrese a ") + web + QStringLiteral(" para más información");
}

QStringList LineasContactoSoporte()
{
    const QString whatsApp = leerSoporte(ClavesSoporte::WhatsApp);
    QStringList datos;
    if (const QString web = leerSoporte(ClavesSoporte::Web); !web.isEmpty())
        datos << web;
    if (const QString email = leerSoporte(ClavesSoporte::Email); !email.isEmpty())
        datos << email;
    if (const QString celular = leerSoporte(ClavesSoporte::Celular); !celular.isEmpty())
        datos << QStringLiteral("Celular: ") + celular;
    if (const QString fijo = leerSoporte(ClavesSoporte::Fijo); !fijo.isEmpty())
        datos << QStringLiteral("Línea fija: ") + fijo;
    // No contact at all gives an empty list, not a heading with nothing under it.
    // AgregarContactoSoporte relies on this to tell whether a contact block follows.
    if (whatsApp.isEmpty() && datos.isEmpty())
        return {};

    // The heading is 92 characters wide: 37 dashes, 18 characters of text with its spaces, and 37
    // dashes again.
    QStringList lineas{guiones(37) + QStringLiteral(" CONTACTO DIRECTO ") + guiones(37), QString()};
    if (!whatsApp.isEmpty())
        lineas << QStringLiteral("Recomendamos contactarnos directamente vía WhatsApp")
               << QStringLiteral("WhatsApp Vardelia: ") + whatsApp << QString();
    lineas << datos << QStringLiteral("Días hábiles de 10 a 18:00hs");
    return lineas;
}

QStringList AgregarContactoSoporte(QStringList lineas)
{
    const QStringList contacto = LineasContactoSoporte();
    if (!contacto.isEmpty())
        return lineas + contacto;
    // Without a contact block, trailing blank lines go first so that the check on the final colon
    // sees the last line with text.
    while (!lineas.isEmpty() && lineas.last().trimmed().isEmpty())
        lineas.removeLast();
    // A line that announced the contact details now announces nothing, so "comuníquese con
    // Vardelia:" becomes "comuníquese con Vardelia."
    if (!lineas.isEmpty() && lineas.last().endsWith(QLatin1Char(':')))
        lineas.last().replace(lineas.last().size() - 1, 1, QLatin1Char('.'));
    return lineas;
}

QStringList LineasErrorInesperado(const QString &accion, const QString &detalle, const QStringList &consejos)
{
    // Lays out heading, advice, technical detail between rules, and closing sentence. The closing
    // line ends in a colon on purpose: AgregarContactoSoporte either puts the contact details
    // after it or turns the colon into a full stop.
    QStringList lineas;
    lineas << QStringLiteral("Ocurrió un error al ") + accion + QLatin1Char(':');
    lineas << consejos;
    lineas << guiones(96) << guiones(96);
    lineas << QStringLiteral("Detalle técnico: ") + detalle;
    lineas << guiones(96);
    lineas << QString();
    lineas << QStringLiteral("Si el error persiste, por favor comuníquese con Vardelia:");
    return AgregarContactoSoporte(lineas);
}

void MostrarErrorInesperado(const QString &accion, const QString &detalle, const QStringList &consejos,
                            const QString &linkSolucion, const QString &tituloSolucion)
{
    // The report is filled by position: lines, link, link title, window title. The last one is
    // left empty, so the report window keeps its own title.
    ServicioMensajes::Actual().MostrarReporte(
        {LineasErrorInesperado(accion, detalle, consejos), linkSolucion, tituloSolucion});
}

// Builds the lines for a lost connection. queNoSeHizo is used only when the loss did not happen
// while confirming, because in that case nobody can state that the action was not done.
QStringList LineasConexionPerdida(const ErrorConexionPerdida &error, const QString &queNoSeHizo)
{
    QStringList lineas;
    // Lost while confirming, the error's own text says the outcome is not known.
    lineas << (error.AlConfirmar() || queNoSeHizo.isEmpty() ? error.Mensaje()
                                                            : ErrorConexionPerdida::Texto(queNoSeHizo));
    // The rules and the detail heading appear only when there is a detail to frame.
    if (!error.Detalle().isEmpty()) {
        lineas << guiones(96) << guiones(96);
        lineas << QStringLiteral("Detalle técnico: ") + error.Detalle();
        lineas << guiones(96);
    }
    return lineas;
}

QString TituloResultadoDesconocido()
{
    return QStringLiteral("No se sabe si la operación quedó registrada");
}

bool AvisarConexionPerdida(const std::exception &error, const QString &queNoSeHizo)
{
    // The pointer form of dynamic_cast yields null for other errors instead of throwing. Returning
    // false tells the caller that nothing was shown and that the error is still to be reported.
    const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&error);
    if (!perdida)
        return false;
    // Only a loss while confirming gets the title saying the outcome is unknown; an empty title
    // leaves the window's own.
    ServicioMensajes::Actual().MostrarReporte(
        {LineasConexionPerdida(*perdida, queNoSeHizo), {}, {},
         perdida->AlConfirmar() ? TituloResultadoDesconocido() : QString()});
    return true;
}

QString NoSePudo(const QString &accion)
{
    // "cargar los datos ...": the verb agrees with its plural object.
    static const QStringList plurales{QStringLiteral("los"), QStringLiteral("las"), QStringLiteral("unos"),
                                      QStringLiteral("unas")};
    // The article in second place decides: "cargar los datos" gives "no se pudieron cargar los
    // datos", and "guardar la factura" gives "no se pudo guardar la factura".
    const QStringList palabras = accion.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The size check comes first because at(1) is out of range for an action of one word.
    const bool plural = palabras.size() > 1 && plurales.contains(palabras.at(1).toLower());
    return (plural ? QStringLiteral("no se pudieron ") : QStringLiteral("no se pudo ")) + accion;
}

void MostrarErrorInesperado(const QString &accion, const std::exception &error, const QStringList &consejos,
                            const QString &linkSolucion, const QString &tituloSolucion)
{
    // A lost connection has its own report, so the function ends here; going on would show the
    // user a second window for the same error.
    if (AvisarConexionPerdida(error, NoSePudo(accion)))
        return;
    QString detalle;
    // The program's own errors carry a message and an optional detail, joined as "message -
    // detail". Other exceptions offer only what(), read in the system's local 8-bit encoding.
    if (const auto *propio = dynamic_cast<const ErrorVardelia *>(&error))
        detalle = propio->Detalle().isEmpty() ? propio->Mensaje()
                                              : propio->Mensaje() + QStringLiteral(" - ") + propio->Detalle();
    else
        detalle = QString::fromLocal8Bit(error.what());
    MostrarErrorInesperado(accion, detalle, consejos, linkSolucion, tituloSolucion);
}

void MostrarReporte(const QStringList &lineas, const QString &linkSolucion, const QString &tituloSolucion)
{
    ServicioMensajes::Actual().MostrarReporte({lineas, linkSolucion, tituloSolucion});
}

bool MostrarValidacion(const QStringList &problemas)
{
    // The result tells whether problems were shown, so true means stop. Validacion::Comprobar
    // returns the opposite.
    if (problemas.isEmpty())
        return false;
    ServicioMensajes::Actual().MostrarReporte({problemas, {}, {}});
    return true;
}

void Validacion::Agregar(const QString &problema)
{
    // Each problem becomes a dash item, and one that already starts with "- " is not given a
    // second dash: "Falta la fecha" is stored as "- Falta la fecha".
    m_lineas << (problema.startsWith(QLatin1String("- ")) ? problema : QStringLiteral("- ") + problema);
}

bool Validacion::Comprobar() const
{
    // True when nothing was collected and the caller may go on; otherwise the whole list is shown
    // in one report. The list is not emptied, so a second call shows it again.
    return !MostrarValidacion(m_lineas);
}

// ---------------------------------------------------------------------------
// Modal windows

namespace Modal {
// Single way to run a modal dialog: a hook for its class answers first, then the offscreen
// platform declines, and only then is the dialog really shown.
int Ejecutar(QDialog &dialogo)
{
    // The meta-object gives the name of the nearest class declared with Q_OBJECT. A subclass
    // without that macro is looked up under its base's name.
    const QString clase = QString::fromLatin1(dialogo.metaObject()->className());
    // Showing a dialog polishes it, but the hook and offscreen paths never show it. Doing it here
    // gives a hook the dialog with its style and fonts applied.
    dialogo.ensurePolished();
    auto it = ganchos().find(clase);
    if (it != ganchos().end()) {
        const Gancho gancho = it.value(); // the hook may replace itself
        const int r = gancho(dialogo);
        // Stores the hook's answer so that dialogo.result() agrees with the returned value.
        // setResult neither hides the dialog nor emits accepted, rejected or finished.
        dialogo.setResult(r);
        return r;
    }
    // Offscreen there is no user to close the window, so exec() would wait forever. The dialog
    // counts as cancelled, and the log names the class that lacks a hook.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning("Ventana modal %s sin respuesta preparada: no se muestra.", qPrintable(clase));
        dialogo.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return dialogo.exec();
}

// A second hook for the same class replaces the first; they do not stack.
void Enganchar(const QString &nombreClase, Gancho gancho) { ganchos().insert(nombreClase, std::move(gancho)); }
void Desenganchar(const QString &nombreClase) { ganchos().remove(nombreClase); }
void DesengancharTodo() { ganchos().clear(); }
}

// ---------------------------------------------------------------------------
// File dialogs

ServicioArchivos &ServicioArchivos::Actual()
{
    return *servicioArchivos();
}

void ServicioArchivos::Reemplazar(std::unique_ptr<ServicioArchivos> nuevo)
{
    servicioArchivos() = nuevo ? std::move(nuevo) : std::make_unique<ArchivosConDialogos>();
}

QString ElegirArchivoParaAbrir(const QString &titulo, const QString &filtro, const QString &carpeta, QWidget *padre)
{
    // The service takes the folder before the filter, the reverse of this function's parameters.
    // They are all QString, so the compiler would not notice a swap.
    return ServicioArchivos::Actual().ElegirParaAbrir(padre, titulo, carpeta, filtro);
}

QStringList ElegirArchivosParaAbrir(const QString &titulo, const QString &filtro, const QString &carpeta,
                                    QWidget *padre)
{
    return ServicioArchivos::Actual().ElegirVariosParaAbrir(padre, titulo, carpeta, filtro);
}

QString ArchivoPropuestoParaGuardar(const QString &propuesto)
{
    // Only a relative name is completed: "informe.pdf" lands in the user's documents folder, while
    // an absolute path is kept. An empty proposal stays empty, so no file name is suggested.
    if (propuesto.isEmpty() || QFileInfo(propuesto).isAbsolute())
        return propuesto;
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation returns an empty string when the location cannot be determined; the home
    // folder takes its place.
    if (carpeta.isEmpty())
        carpeta = QDir::homePath();
    return QDir(carpeta).filePath(propuesto);
}

QString ElegirArchivoParaGuardar(const QString &titulo, const QString &propuesto, const QString &filtro,
                                 const QString &sufijo, QWidget *padre)
{
    return ServicioArchivos::Actual().ElegirParaGuardar(padre, titulo, ArchivoPropuestoParaGuardar(propuesto), filtro,
                                                        sufijo);
}

QString ElegirCarpeta(const QString &titulo, const QString &carpeta, QWidget *padre)
{
    return ServicioArchivos::Actual().ElegirCarpeta(padre, titulo, carpeta);
}

// ---------------------------------------------------------------------------
// Printer choice

ServicioImpresoras &ServicioImpresoras::Actual()
{
    return *servicioImpresoras();
}

void ServicioImpresoras::Reemplazar(std::unique_ptr<ServicioImpresoras> nuevo)
{
    servicioImpresoras() = nuevo ? std::move(nuevo) : std::make_unique<ImpresorasConDialogo>();
}

bool ElegirImpresora(QPrinter &impresora, QWidget *padre)
{
    return ServicioImpresoras::Actual().Elegir(impresora, padre);
}

// ---------------------------------------------------------------------------
// Opening addresses

ServicioDirecciones &ServicioDirecciones::Actual()
{
    return *servicioDirecciones();
}

void ServicioDirecciones::Reemplazar(std::unique_ptr<ServicioDirecciones> nuevo)
{
    servicioDirecciones() = nuevo ? std::move(nuevo) : std::make_unique<DireccionesDelEscritorio>();
}

// Turns typed or stored text into a URL that may be opened, or into an invalid QUrl when it is
// refused. Callers must test isValid() before using the result.
QUrl DireccionPermitida(const QString &texto, const QStringList &esquemas)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression conEsquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // Text without a scheme is taken as a web address. The added http must still pass the list
    // below, so such text is refused when esquemas does not include it.
    if (!conEsquema.match(t).hasMatch())
        t.prepend(QStringLiteral("http://"));
    const QUrl url(t, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString esquema = url.scheme().toLower();
    // Only listed schemes pass, so something like "file:" is refused unless the caller asks for
    // it. Case is ignored on both sides.
    if (!esquemas.contains(esquema, Qt::CaseInsensitive))
        return {};
    if ((esquema == QLatin1String("http") || esquema == QLatin1String("https")) && url.host().isEmpty())
        return {};
    // In a mailto address the recipient is the path: "mailto:?subject=Hola" has none and is
    // refused.
    if (esquema == QLatin1String("mailto") && url.path().trimmed().isEmpty())
        return {};
    return url;
}

bool AbrirDireccion(const QString &texto, const QStringList &esquemas)
{
    const QUrl url = DireccionPermitida(texto, esquemas);
    // Refused text never reaches the service, and the warning leaves the text itself out of the
    // log.
    if (!url.isValid()) {
        qWarning("Dirección rechazada: esquema no permitido o dirección mal formada.");
        return false;
    }
    return ServicioDirecciones::Actual().Abrir(url);
}

QString CodificarParaDireccion(const QString &valor)
{
    // Encodes one value, not a whole address: separators are escaped too, so "a b&c" becomes
    // "a%20b%26c" and cannot start another query parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

// Removes the hooks and puts the four default services back, each null asking for the default. The
// window registry is left as it is.
void RestablecerServiciosUI()
{
    Modal::DesengancharTodo();
    ServicioMensajes::Reemplazar(nullptr);
    ServicioArchivos::Reemplazar(nullptr);
    ServicioImpresoras::Reemplazar(nullptr);
    ServicioDirecciones::Reemplazar(nullptr);
}

// ---------------------------------------------------------------------------
// Window registry

namespace RegistroVentanas {
// Registering a name again replaces its factory.
void Registrar(const QString &nombreClase, Fabrica fabrica) { fabricas().insert(nombreClase, std::move(fabrica)); }
bool Existe(const QString &nombreClase) { return fabricas().contains(nombreClase); }
QWidget *Crear(const QString &nombreClase, QWidget *padre)
{
    // An unregistered name gives nullptr, which callers must expect; MostrarReporte uses it to
    // fall back to a box. Otherwise each call runs the factory with the given parent.
    auto it = fabricas().find(nombreClase);
    return it == fabricas().end() ? nullptr : it.value()(padre);
}
void Quitar(const QString &nombreClase) { fabricas().remove(nombreClase); }
QStringList Nombres()
{
    QStringList r = fabricas().keys();
    // QHash returns its keys in no particular order; sorting makes the list the same on every run.
    r.sort();
    return r;
}
}
