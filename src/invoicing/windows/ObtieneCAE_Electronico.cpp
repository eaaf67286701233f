/*
 * Runs the authorisation of one stored voucher on a worker thread and reports it in a dialog.
 * Inicializar must supply the voucher before the window is shown, because the first show schedules
 * AFacturarExecute. That method copies what the attempt needs, starts the thread and lets the
 * worker post its progress lines and then its result back to the window's thread. alTerminar takes
 * the result: success closes the window, failure shows the reason, offers another attempt and
 * saves the details page to disk. m_enCurso keeps attempts from overlapping, and m_puedeCerrar
 * decides whether the window may close.
 */
#include "invoicing/windows/ObtieneCAE_Electronico.h"

#include "FrameWork/windows/DialogoBase.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/DatosDashboard.h"
#include "shell/kit/ModuloDatos.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// ------------------------------------------------------------ failure log

namespace RegistroFallasAFIP {

QString Carpeta()
{
    return QDir(Carpetas::Datos()).filePath(QStringLiteral("logs/afip"));
}

QString Guardar(const QStringList &lineas, const QDateTime &momento)
{
    try {
        const QString carpeta = Carpeta();
        if (!Carpetas::Asegurar(carpeta))
            return {};
        QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Day 5 of month 3 at 09:07:03 gives "ERROR_5-3-<year> 9-7-3". Without padding the names
        // do not sort by time, so order the logs by file date instead.
        const QString base = QStringLiteral("ERROR_%1-%2-%3 %4-%5-%6")
                                 .arg(momento.date().day())
                                 .arg(momento.date().month())
                                 .arg(momento.date().year())
                                 .arg(momento.time().hour())
                                 .arg(momento.time().minute())
                                 .arg(momento.time().second());
        QString ruta = QDir(carpeta).filePath(base + QStringLiteral(".log"));
        // A second failure within the same second gets "_2.log", a third "_3.log". The search ends
        // at "_999", so it cannot run on without limit.
        for (int n = 2; QFileInfo::exists(ruta) && n < 1000; ++n)
            ruta = QDir(carpeta).filePath(base + QStringLiteral("_%1.log").arg(n));
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // Set while the content still goes to the temporary file, so the log already has
        // owner-only access when commit renames it.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(lineas.join(QLatin1Char('\n')).toUtf8());
        f.write("\n");
        // The writes above are not checked one by one: QSaveFile remembers a write error and makes
        // commit fail, which turns into the empty path here.
        return f.commit() ? ruta : QString();
    } catch (...) {
        return {};
    }
}
}

// ------------------------------------------------------------- window

TFObtieneCAE_Electronico::TFObtieneCAE_Electronico(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FObtieneCAE_Electronico"));
    Panel3->setText(QStringLiteral("Conexión directa con servicios AFIP"));
    resize(720, 460);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 6, 8, 6);
    LSucursal = new QLabel(QStringLiteral("Sucursal: "), AreaCliente());
    LSucursal->setObjectName(QStringLiteral("LSucursal"));
    raiz->addWidget(LSucursal);
    LMotivo = new QLabel(AreaCliente());
    LMotivo->setObjectName(QStringLiteral("LMotivo"));
    LMotivo->setWordWrap(true);
    LMotivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LMotivo->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // Hidden until an attempt fails with a reason; AFacturarExecute hides it again when the next
    // one starts.
    LMotivo->setVisible(false);
    raiz->addWidget(LMotivo);
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    MEstado = new QPlainTextEdit(PCSolapas);
    MEstado->setObjectName(QStringLiteral("MEstado"));
    MEstado->setReadOnly(true);
    MDetalles = new QPlainTextEdit(PCSolapas);
    MDetalles->setObjectName(QStringLiteral("MDetalles"));
    MDetalles->setReadOnly(true);
    PCSolapas->addTab(MEstado, QStringLiteral("Estado"));
    PCSolapas->addTab(MDetalles, QStringLiteral("Detalles técnicos"));
    raiz->addWidget(PCSolapas, 1);

    // "Aceptar" stays hidden; "Reintentar" and "Cerrar" show after a failure.
    AAceptar->setVisible(false);
    ACancelar->setVisible(false);
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAutorizacion"));
    AReintentar = new QAction(QStringLiteral("Reintentar"), this);
    AReintentar->setObjectName(QStringLiteral("AReintentar"));
    ACerrarVentana = new QAction(QStringLiteral("Cerrar"), this);
    ACerrarVentana->setObjectName(QStringLiteral("ACerrarVentana"));
    barra->addAction(AReintentar);
    barra->addAction(ACerrarVentana);
    LayoutBotonera()->insertWidget(1, barra);
    AReintentar->setVisible(false);
    ACerrarVentana->setVisible(false);
    // The retry uses the same slot as the automatic start, so the m_enCurso check there covers
    // both.
    connect(AReintentar, &QAction::triggered, this, &TFObtieneCAE_Electronico::AFacturarExecute);
    connect(ACerrarVentana, &QAction::triggered, this, &TFObtieneCAE_Electronico::ACerrarVentanaExecute);
    // Esc does not close it while an attempt runs (see reject).
}

TFObtieneCAE_Electronico::~TFObtieneCAE_Electronico()
{
    // Never free the window under a running attempt.
    if (m_hilo) {
        // Blocks until the attempt ends. The worker only posts queued calls and never waits for
        // this thread, so the wait cannot deadlock, and Qt drops calls still queued for the window
        // when it is destroyed.
        m_hilo->wait();
        delete m_hilo;
    }
}

void TFObtieneCAE_Electronico::Inicializar(const TDatosEncFac &enc, const QString &sucursal,
                                           const FacturacionElectronica::ConfiguracionAFIP &configuracion)
{
    m_enc = enc;
    m_resultado = {};
    // Encabezado() reads the result, so the header is put there too and is available before an
    // attempt has finished.
    m_resultado.enc = enc;
    m_configuracion = configuracion;
    LSucursal->setText(QStringLiteral("Sucursal: ") + sucursal);
}

// Must run on the window's thread, since it touches the text pages directly; the worker reaches it
// through queued calls. Each line goes to MDetalles whatever its level, and that page is the text
// alTerminar saves as the failure log.
void TFObtieneCAE_Electronico::AgregarMensaje(const QString &texto, int nivel)
{
    if (nivel == 0)
        MEstado->appendPlainText(texto);
    MDetalles->appendPlainText(texto);
}

void TFObtieneCAE_Electronico::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    if (!m_primeraVez)
        return;
    // Show events come again when a hidden window reappears. Without this flag the window would
    // climb another 30 pixels and schedule another attempt each time.
    m_primeraVez = false;
    // Moves up 30 pixels but not above the top: y = 100 becomes 70, y = 20 becomes 0.
    move(x(), qMax(0, y() - 30));
    PCSolapas->setCurrentIndex(0);
    if (m_inicioAutomatico)
        QTimer::singleShot(1000, this, &TFObtieneCAE_Electronico::AFacturarExecute);
}

void TFObtieneCAE_Electronico::AFacturarExecute()
{
    if (m_enCurso)
        return;
    // The previous thread posted its result as its last step, so it may still be winding down when
    // the user retries. The wait is short, and it is needed because a QThread must not be deleted
    // while it runs.
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
        m_hilo = nullptr;
    }
    ++m_intentos;
    m_enCurso = true;
    LMotivo->setVisible(false);
    AReintentar->setVisible(false);
    ACerrarVentana->setVisible(false);

    // From here to the thread's start, everything the worker needs is copied into locals on the
    // window's thread. The worker then reads no member of the window, and later changes to them do
    // not affect a running attempt.
    QPointer<TFObtieneCAE_Electronico> ventana(this);
    const int idFactura = m_enc.idFactura;
    const FacturacionElectronica::ConfiguracionAFIP configuracion = m_configuracion;
    FabricaConexion fabrica = m_fabrica;
    if (!fabrica) {
        // The main connection's account, read here: the worker thread must
        // not touch the main connection.
        AccesoDashboard acceso;
        try {
            acceso = AccesoDeLaConexionPrincipal();
        } catch (const std::exception &e) {
            // No thread exists yet, so the failure goes straight to alTerminar, which clears
            // m_enCurso and offers the retry as for other failures.
            FacturacionElectronica::ResultadoAutorizacion r;
            r.motivo = TextoDeError(e);
            AgregarMensaje(QStringLiteral("ERROR FATAL: ") + r.motivo, 0);
            alTerminar(r);
            return;
        }
        fabrica = [acceso] {
            // Shared by the whole process and atomic, as factories of several windows may run on
            // different threads. Connections are named "AutorizacionAFIP_0", "AutorizacionAFIP_1"
            // and so on, without repeats.
            static QAtomicInt serie;
            auto c = std::make_unique<Conexion>(QStringLiteral("AutorizacionAFIP_%1").arg(serie.fetchAndAddRelaxed(1)));
            c->Abrir(acceso.perfil, acceso.usuario, acceso.clave);
            return c;
        };
    }
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const bool paraEliminar = m_paraEliminar;
    m_hilo = QThread::create([ventana, ctx, idFactura, configuracion, fabrica, paraEliminar] {
        auto log = [ventana](const QString &texto, int nivel) {
            QMetaObject::invokeMethod(
                ventana.data(),
                [ventana, texto, nivel] {
                    if (ventana)
                        ventana->AgregarMensaje(texto, nivel);
                },
                Qt::QueuedConnection);
        };
        FacturacionElectronica::ResultadoAutorizacion r;
        try {
            // Opened, used and destroyed on the worker thread. It goes out of scope with the try
            // block, before the result is posted.
            std::unique_ptr<Conexion> c = fabrica();
            r = paraEliminar ? FacturacionElectronica::EliminarComprobanteDePrueba(*c, ctx, idFactura, configuracion, log)
                             : FacturacionElectronica::ObtenerCAE(*c, ctx, idFactura, configuracion, log);
        } catch (const std::exception &e) {
            // With this state alTerminar adds neither the "pending" nor the "no connection" line;
            // the exception's text is the explanation the user gets.
            r.estado = FacturacionElectronica::EstadoAutorizacion::Rechazado;
            r.motivo = TextoDeError(e);
            log(QStringLiteral("ERROR FATAL: ") + r.motivo, 0);
        }
        // Posted after the progress lines to the same receiver, and Qt keeps that order.
        // alTerminar therefore finds all the lines on the page when it saves the log.
        QMetaObject::invokeMethod(
            ventana.data(),
            [ventana, r] {
                if (ventana)
                    ventana->alTerminar(r);
            },
            Qt::QueuedConnection);
    });
    m_hilo->start();
}

// Ends an attempt on the window's thread, called by the worker's queued call or directly when the
// account could not be read. The failure branch writes its lines before saving, because the log is
// taken from the page.
void TFObtieneCAE_Electronico::alTerminar(const FacturacionElectronica::ResultadoAutorizacion &r)
{
    m_enCurso = false;
    // Keep what the window was given when the attempt could not read the voucher.
    const TDatosEncFac anterior = m_resultado.enc;
    m_resultado = r;
    if (m_resultado.enc.idFactura == 0)
        m_resultado.enc = anterior;
    if (r.estado == FacturacionElectronica::EstadoAutorizacion::Autorizado || r.eliminado) {
        m_puedeCerrar = true;
        done(QDialog::Accepted);
        return;
    }
    AgregarMensaje(m_paraEliminar ? QStringLiteral("ERROR al consultar el comprobante en AFIP")
                                  : QStringLiteral("ERROR al Facturar Electrónicamente"),
                   0);
    // A blank reason leaves LMotivo hidden, as AFacturarExecute left it.
    if (!r.motivo.trimmed().isEmpty()) {
        // The reason in view, whatever the progress lines above it hold.
        AgregarMensaje(QStringLiteral("Motivo: ") + r.motivo.trimmed(), 0);
        LMotivo->setText(QStringLiteral("Motivo: ") + r.motivo.trimmed());
        LMotivo->setVisible(true);
    }
    // Comes first because it applies whatever the state: a deletion check that ends as Incierto
    // must not promise a verification on retry.
    if (m_paraEliminar)
        AgregarMensaje(QStringLiteral("No se pudo saber si AFIP tiene el comprobante: no se eliminó."), 0);
    else if (r.estado == FacturacionElectronica::EstadoAutorizacion::Incierto)
        AgregarMensaje(QStringLiteral("No se pudo confirmar el resultado: el comprobante queda pendiente y se "
                                      "verificará en AFIP al reintentar."),
                       0);
    else if (r.estado == FacturacionElectronica::EstadoAutorizacion::SinConexion)
        AgregarMensaje(QStringLiteral("No hay conexión con AFIP: el comprobante queda guardado sin enviar. Verifique "
                                      "la conexión a la red y reintente."),
                       0);
    AReintentar->setVisible(true);
    ACerrarVentana->setVisible(true);
    // Details only, and written before Guardar so that they reach the file. The number falls back
    // to the one given to Inicializar when the attempt brought none.
    AgregarMensaje(QStringLiteral("Tipo: ") + m_enc.tipo + QStringLiteral(" Nro: ")
                       + (m_resultado.enc.nro.isEmpty() ? m_enc.nro : m_resultado.enc.nro),
                   1);
    AgregarMensaje(QStringLiteral("Intento: %1").arg(m_intentos), 1);
    // Saves the whole page, which is not cleared between attempts: the log of a third attempt also
    // holds the lines of the first two.
    m_ultimoLog = RegistroFallasAFIP::Guardar(MDetalles->toPlainText().split(QLatin1Char('\n')), Reloj::Ahora());
    // The last lines (the failure and its reason) in view.
    for (QPlainTextEdit *memo : {MEstado, MDetalles})
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void TFObtieneCAE_Electronico::ACerrarVentanaExecute()
{
    if (m_enCurso)
        return;
    // Together with the success branch of alTerminar, the only place that opens the guards in
    // reject and closeEvent. After a failure, Esc and the title bar's button therefore stay
    // without effect until "Cerrar" is used.
    m_puedeCerrar = true;
    done(QDialog::Rejected);
}

void TFObtieneCAE_Electronico::reject()
{
    if (!m_puedeCerrar)
        return;
    TFDialogoBaseMDI::reject();
}

void TFObtieneCAE_Electronico::closeEvent(QCloseEvent *e)
{
    if (!m_puedeCerrar) {
        e->ignore();
        return;
    }
    TFDialogoBaseMDI::closeEvent(e);
}
