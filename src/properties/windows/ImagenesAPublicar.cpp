/*
 * Lists a company's property pictures and uploads them by FTP on a worker thread. The constructor
 * builds the query, the grid and the actions, and AProcesarExecute reads the list. Both
 * synchronise actions turn rows into plain image values and hand them to sincronizar, which starts
 * the thread. The worker posts its progress to the window's event loop and leaves its outcome in a
 * shared result; alTerminar then marks what was uploaded and reads the list again. m_hilo stays
 * non-null from the start of a run until its end has been handled, and that is what blocks a
 * second run.
 */
#include "properties/windows/ImagenesAPublicar.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/windows/InmuebleABM.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/ArchivosEmpresa.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shown both in the "Existe" column and as the message of ASincronizarImagenExecute, so the grid
// and the refusal give the same reason.
const QString TextoNoExiste = QStringLiteral("Esta imagen no existe en la ruta indicada ( Debe ser sincronizada desde "
                                             "la PC donde fue cargada )");
const QString kConsejoFirewallPublicacion =
    QStringLiteral("Asegurese que el Firewall de Windows no esté bloqueando a Vardelia y reintente.");

// Both bars start as 0 to 100. pbActual keeps that range and shows a percentage, while sincronizar
// changes the range of pbTotal to the number of images in the run.
QProgressBar *barra(QWidget *padre, const char *nombre)
{
    auto *b = new QProgressBar(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}
}

TFImagenesAPublicar::TFImagenesAPublicar(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FImagenesAPublicar"));
    setWindowTitle(QStringLiteral("Listado de imágenes a publicar en Web"));
    Panel3->setText(QStringLiteral("Para poder visualizar sus imágenes de inmuebles desde otras PCs ( o Internet ), es "
                                   "necesario que las sincronice mediante este proceso."));
    GBFiltroFechas->hide();
    PTotales->hide();
    AImprimir->setVisible(false);
    PContenedorGrilla->setText(QStringLiteral("No se encontraron imágenes sin sincronizar"));
    // Joins three sources under one set of columns, told apart by `origen`: 1 is a row of
    // Imagenes, 2 the picture of a comparable, 3 the appraisal location picture. Only the first
    // has a stored `sincronizada` flag, with null read as 0; the other two report a constant 1. A
    // column added to one branch must be added to the other two in the same position.
    qInforme->SetSQL(QStringLiteral(
        "SELECT * FROM (\n"
        " SELECT I.codigo, IM.idImagen, IM.idInmueble, IM.titulo AS Titulo, IM.rutaOrigen, IM.ruta,"
        " COALESCE(IM.sincronizada, 0) AS sincronizada, 1 AS origen, E.descripcion AS EstadoInmueble, I.idEstado\n"
        " FROM Imagenes IM INNER JOIN Inmuebles I ON (I.idInmueble = IM.idInmueble)\n"
        " INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        " WHERE (IM.idEmpresa = :idEmpresa) AND ((:verSoloNoSincronizadas = 0) OR (COALESCE(IM.sincronizada, 0) = 0))\n"
        " UNION ALL\n"
        " SELECT I.codigo, IC.idInmuebleComparable, IC.idInmueble, IC.direccion, IC.rutaImagen, IC.rutaImagen, 1, 2,"
        " E.descripcion, I.idEstado\n"
        " FROM InmueblesComparables IC INNER JOIN Inmuebles I ON (I.idInmueble = IC.idInmueble)\n"
        " INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        " WHERE (I.idEmpresa = :idEmpresa) AND (COALESCE(IC.rutaImagen, '') <> '')\n"
        " UNION ALL\n"
        " SELECT I.codigo, 1, I.idInmueble, 'Ubicacion Tasacion', I.rutaUbicacionTasacion, I.rutaUbicacionTasacion,"
        " 1, 3, E.descripcion, I.idEstado\n"
        " FROM Inmuebles I INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        " WHERE (I.idEmpresa = :idEmpresa) AND (I.rutaUbicacionTasacion IS NOT NULL)\n"
        ") X WHERE __FILTRO_DE_BUSQUEDA__ ORDER BY codigo, origen, idImagen"));
    // The key needs all three fields. `idImagen` comes from a different table for each origin, so
    // the same number can appear under 1 and 2, and for origin 3 it is the constant 1, which
    // leaves `idInmueble` as the only field that tells those rows apart.
    SetCampoClave(QStringLiteral("origen,idImagen,idInmueble"));
    qInforme->SetParametro(QStringLiteral("verSoloNoSincronizadas"), 1);
    // Computed for each row from the flag first and the disk second: a row marked as synchronised
    // is never looked up locally. The other rows get their text from whether ArchivoLocal finds a
    // file, using the work context kept in m_ctx by the last AProcesarExecute.
    qInforme->AgregarCampoCalculado(QStringLiteral("Existe"), [this](const Dataset &q) {
        if (LeerBooleano(q.Valor(QStringLiteral("sincronizada")), false))
            return QVariant(QStringLiteral("Sincronizada"));
        PublicacionImagenes::Imagen im;
        im.codigo = LeerTexto(q.Valor(QStringLiteral("codigo")));
        im.ruta = LeerTexto(q.Valor(QStringLiteral("ruta")));
        return QVariant(PublicacionImagenes::ArchivoLocal(m_ctx, im).isEmpty()
                            ? TextoNoExiste
                            : QStringLiteral("Disponible para sincronizar en Internet"));
    });
    qInforme->AgregarCampoCalculado(QStringLiteral("EstadoSincronizada"), [](const Dataset &q) {
        return QVariant(LeerBooleano(q.Valor(QStringLiteral("sincronizada")), false)
                            ? QStringLiteral("Imagen sincronizada")
                            : QStringLiteral("Imagen NO sincronizada"));
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"EstadoSincronizada", " ", true, 140, FormatoColumna::Texto},
        {"codigo", "Código Inmueble", true, 90, FormatoColumna::Texto},
        {"Titulo", "Título Imagen", true, 180, FormatoColumna::Texto},
        {"ruta", "Ruta Local Imagen", true, 220, FormatoColumna::Texto},
        {"Existe", "Estado de la imagen", true, 300, FormatoColumna::Texto},
        {"EstadoInmueble", "Estado Inmueble", true, 120, FormatoColumna::Texto},
    });

    // The box over the grid and the progress area under it.
    auto *arriba = new QWidget(AreaCliente());
    auto *fila = new QHBoxLayout(arriba);
    fila->setContentsMargins(8, 4, 8, 4);
    cbSoloNoSincronizadas = new QCheckBox(QStringLiteral("Mostrar solo imágenes no sincronizadas"), arriba);
    cbSoloNoSincronizadas->setObjectName(QStringLiteral("cbSoloNoSincronizadas"));
    cbSoloNoSincronizadas->setChecked(true);
    fila->addWidget(cbSoloNoSincronizadas);
    fila->addStretch(1);
    auto *progreso = new QWidget(AreaCliente());
    auto *g = new QGridLayout(progreso);
    g->setContentsMargins(8, 4, 8, 4);
    pbTotal = barra(progreso, "pbTotal");
    pbActual = barra(progreso, "pbActual");
    lbProcesadas = new QLabel(QStringLiteral("0 Imágenes procesadas"), progreso);
    lbProcesadas->setObjectName(QStringLiteral("lbProcesadas"));
    g->addWidget(new QLabel(QStringLiteral("Progreso de sincronización:"), progreso), 0, 0);
    g->addWidget(pbTotal, 0, 1);
    g->addWidget(lbProcesadas, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Imagen actual:"), progreso), 1, 0);
    g->addWidget(pbActual, 1, 1);
    // The positions depend on the order of the two calls: the box goes in at 1 and pushes the grid
    // to 2, so 3 is the place just under the grid.
    if (auto *l = qobject_cast<QVBoxLayout *>(AreaCliente()->layout())) {
        l->insertWidget(1, arriba);
        l->insertWidget(3, progreso);
    }
    // Connected after the box was ticked above, so that the initial tick doesn't set off a reading
    // of the list while the window is still being built.
    connect(cbSoloNoSincronizadas, &QCheckBox::toggled, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });

    ASincronizar = new QAction(QStringLiteral("Sincronizar Imágenes"), this);
    ASincronizar->setObjectName(QStringLiteral("ASincronizar"));
    ASincronizarImagen = new QAction(QStringLiteral("Sincronizar solo la imagen seleccionada"), this);
    ASincronizarImagen->setObjectName(QStringLiteral("ASincronizarImagen"));
    ADetener = new QAction(QStringLiteral("Detener"), this);
    ADetener->setObjectName(QStringLiteral("ADetener"));
    ADetener->setEnabled(false);
    AVerInmueble = new QAction(QStringLiteral("Ver Detalles del Inmueble"), this);
    AVerInmueble->setObjectName(QStringLiteral("AVerInmueble"));
    auto *barraAcciones = CrearBarraBotones(PBotoneraBaseInformes, QStringLiteral("TBSincronizar"));
    for (QAction *a : {ASincronizar, ASincronizarImagen, ADetener, AVerInmueble}) {
        addAction(a);
        barraAcciones->addAction(a);
    }
    if (auto *l = qobject_cast<QHBoxLayout *>(PBotoneraBaseInformes->layout()))
        l->insertWidget(0, barraAcciones);
    // Puts the action at the top of the grid's menu. With an empty menu value(0) gives a null
    // pointer, and insertAction then simply appends.
    PMGrilla->insertAction(PMGrilla->actions().value(0), AVerInmueble);
    connect(ASincronizar, &QAction::triggered, this, [this] { Ejecutar([this] { ASincronizarExecute(); }); });
    connect(ASincronizarImagen, &QAction::triggered, this,
            [this] { Ejecutar([this] { ASincronizarImagenExecute(); }); });
    // Only raises the flag that the upload polls through `cancelar`; the run ends later, when the
    // worker notices it. Between runs m_detener is null and there is nothing to raise.
    connect(ADetener, &QAction::triggered, this, [this] {
        if (m_detener)
            m_detener->store(true);
    });
    connect(AVerInmueble, &QAction::triggered, this, [this] { Ejecutar([this] { AVerInmuebleExecute(); }); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { AVerInmuebleExecute(); }); });

    // A default for this window. The field is public and sincronizar copies the whole structure
    // when a run starts, so a later change applies from the next run on.
    OpcionesSubida.msSinAvance = 8000;
}

// Covers a window destroyed during a run. The worker is asked to stop, the `finished` handler is
// disconnected so that it can't run on a half-destroyed object, and only after the thread has
// ended is it deleted. Deleting a QThread that is still running would abort the program.
TFImagenesAPublicar::~TFImagenesAPublicar()
{
    if (!m_hilo)
        return;
    if (m_detener)
        m_detener->store(true);
    disconnect(m_hilo, nullptr, this, nullptr);
    m_hilo->wait();
    delete m_hilo;
}

void TFImagenesAPublicar::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("codigo"), QStringLiteral("Titulo")};
    DescripcionesBusqueda = {QStringLiteral("Código Inmueble"), QStringLiteral("Título Imagen")};
    SetCampoBusqueda(QStringLiteral("codigo"));
    SetNombreListado(QStringLiteral("Listado de imágenes a publicar en Web"));
}

void TFImagenesAPublicar::AProcesarExecute()
{
    if (SQLOriginal.isEmpty())
        return;
    // The context has to be refreshed before the base class runs the query, because the "Existe"
    // column reads m_ctx to find the local files. The two parameters are likewise set first.
    m_ctx = ContextoDeTrabajo::Actual();
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("verSoloNoSincronizadas"), cbSoloNoSincronizadas->isChecked() ? 1 : 0);
    TFFormBaseInforme::AProcesarExecute();
}

void TFImagenesAPublicar::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    // Uploading needs rows and no run in progress. Reading the list again during a run, for
    // instance by ticking the box, therefore leaves both upload actions disabled. Viewing the
    // property only needs a row.
    const bool libre = !m_hilo && HayFilas();
    ASincronizar->setEnabled(libre);
    ASincronizarImagen->setEnabled(libre);
    AVerInmueble->setEnabled(HayFilas());
}

PublicacionImagenes::Imagen TFImagenesAPublicar::imagenDeFila(int fila) const
{
    PublicacionImagenes::Imagen im;
    im.origen = qInforme->Valor(fila, QStringLiteral("origen")).toInt();
    im.idImagen = qInforme->Valor(fila, QStringLiteral("idImagen")).toInt();
    im.codigo = LeerTexto(qInforme->Valor(fila, QStringLiteral("codigo")));
    im.ruta = LeerTexto(qInforme->Valor(fila, QStringLiteral("ruta")));
    im.sincronizada = LeerBooleano(qInforme->Valor(fila, QStringLiteral("sincronizada")), false);
    return im;
}

void TFImagenesAPublicar::ASincronizarExecute()
{
    if (m_hilo || !HayFilas())
        return;
    if (MensajeConfirmacion(QStringLiteral("¡ATENCIÓN! Sincronizar las imágenes puede demorar varios minutos.\n"
                                           "¿ Desea ejecutar la operación y esperar a que finalice ?"))
        != ServicioMensajes::Si)
        return;
    // The rows are copied into plain values here, on the window's thread, because the worker must
    // not read the dataset, which the user can reload meanwhile. Every listed row goes in,
    // whatever its flag.
    QList<PublicacionImagenes::Imagen> imagenes;
    for (int i = 0; i < qInforme->CantidadFilas(); ++i)
        imagenes << imagenDeFila(i);
    sincronizar(imagenes);
}

void TFImagenesAPublicar::ASincronizarImagenExecute()
{
    if (m_hilo || !HayFilas())
        return;
    const PublicacionImagenes::Imagen imagen = imagenDeFila(qInforme->FilaActual());
    // A single image with no local file is refused with its reason before any connection is made.
    if (PublicacionImagenes::ArchivoLocal(ContextoDeTrabajo::Actual(), imagen).isEmpty()) {
        MensajeInformacion(TextoNoExiste);
        return;
    }
    sincronizar({imagen});
}

// Starts a run and returns at once. Callers have checked that no run is in progress and that there
// is at least one image. The account is read first, so a failure there leaves the buttons and bars
// as they were.
void TFImagenesAPublicar::sincronizar(const QList<PublicacionImagenes::Imagen> &imagenes)
{
    CuentaFtp cuenta;
    try {
        cuenta = CuentaFtpAgencia(ConexionDatos(), ContextoDeTrabajo::Actual());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("sincronizar las imágenes"), e, {kConsejoFirewallPublicacion});
        return;
    }
    cuenta.permitirSinTLS = PermitirSinTLS;
    if (PuertoFtp > 0)
        cuenta.puerto = PuertoFtp;
    ASincronizar->setEnabled(false);
    ASincronizarImagen->setEnabled(false);
    ADetener->setEnabled(true);
    pbTotal->setRange(0, int(imagenes.size()));
    pbTotal->setValue(0);
    pbActual->setValue(0);
    lbProcesadas->setText(QStringLiteral("0 Imágenes procesadas"));

    OpcionesFtp op = OpcionesSubida;
    // A new flag for each run. The lambda holds its own share, so the worker can go on reading it
    // after m_detener has been reset.
    m_detener = std::make_shared<std::atomic_bool>(false);
    auto detener = m_detener;
    op.cancelar = [detener] { return detener->load(); };
    QPointer<QProgressBar> actual = pbActual;
    op.progreso = [actual](qint64 enviados, qint64 total) {
        if (total <= 0)
            return;
        // Rounds to the nearest whole percent by adding half the total before dividing: 2 of 3
        // bytes gives (200 + 1) / 3 = 67, where plain division would give 66. The 64-bit
        // arithmetic keeps large files from overflowing.
        const int porcentaje = int((enviados * 100 + total / 2) / total);
        // This callback runs on the worker, and widgets may only be touched from the window's
        // thread, so the new value is queued there. The queued call checks the pointer again
        // because the bar may have gone by the time it is delivered.
        QMetaObject::invokeMethod(actual, [actual, porcentaje] {
            if (actual)
                actual->setValue(porcentaje);
        }, Qt::QueuedConnection);
    };
    QPointer<TFImagenesAPublicar> yo = this;
    auto alProcesar = [yo](int procesadas) {
        QMetaObject::invokeMethod(yo, [yo, procesadas] {
            if (!yo)
                return;
            yo->pbTotal->setValue(procesadas);
            yo->lbProcesadas->setText(QStringLiteral("%1 Imágenes procesadas").arg(procesadas));
        }, Qt::QueuedConnection);
    };
    // Shared by the worker, which fills it, and the `finished` handler, which reads it only after
    // the thread's function has returned, so no lock is needed.
    auto resultado = std::make_shared<PublicacionImagenes::Resultado>();
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    // Everything the worker uses is captured by value: account, context, images and options. Later
    // changes in the session or in the window don't reach a run already started.
    m_hilo = QThread::create([cuenta, ctx, imagenes, op, alProcesar, resultado] {
        *resultado = PublicacionImagenes::Subir(cuenta, ctx, imagenes, op, alProcesar);
    });
    // With `this` as context the handler runs on the window's thread. m_hilo is cleared before
    // alTerminar because that method reads the list again, and qInformeAfterOpen enables the
    // upload actions only when there is no thread.
    connect(m_hilo, &QThread::finished, this, [this, resultado] {
        m_hilo->deleteLater();
        m_hilo = nullptr;
        alTerminar(*resultado);
    });
    m_hilo->start();
}

void TFImagenesAPublicar::alTerminar(const PublicacionImagenes::Resultado &r)
{
    ADetener->setEnabled(false);
    m_detener.reset();
    // What was uploaded stays marked even when the run stopped later.
    try {
        PublicacionImagenes::Marcar(ConexionDatos(), ContextoDeTrabajo::Actual(), r.subidas);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("sincronizar las imágenes"), e);
    }
    // Three endings: after a failure both bars go back to 0 and the error is shown; after a
    // complete run the total bar is filled; after a cancelled one the bars stay where they got to.
    if (r.fallo) {
        pbTotal->setValue(0);
        pbActual->setValue(0);
        MostrarErrorInesperado(QStringLiteral("sincronizar las imágenes"), r.error.TextoCompleto(),
                               {kConsejoFirewallPublicacion});
    } else if (!r.cancelado) {
        pbTotal->setValue(pbTotal->maximum());
    }
    PosicionGuardada posicion(*qInforme);
    AProcesarExecute();
}

// Blocks until the worker ends, then pumps events until the queued `finished` handler has cleared
// m_hilo. The worker must keep posting with queued calls: a blocking one would wait for this
// thread while this thread waits for the worker. On return alTerminar has already run.
void TFImagenesAPublicar::EsperarSincronizacion(bool detener)
{
    if (!m_hilo)
        return;
    if (detener && m_detener)
        m_detener->store(true);
    m_hilo->wait();
    // The end of the run is delivered through the event loop.
    while (m_hilo)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void TFImagenesAPublicar::closeEvent(QCloseEvent *e)
{
    // A run in progress is stopped before the window goes.
    EsperarSincronizacion(true);
    TFFormBaseInforme::closeEvent(e);
}

void TFImagenesAPublicar::AVerInmuebleExecute()
{
    if (!HayFilas())
        return;
    PosicionGuardada posicion(*qInforme);
    TFInmuebleABM editor(this);
    // The connection comes before Inicializar, which opens its queries on it, and the tab is
    // chosen after the property is loaded. The list is read again only if the editor was accepted.
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), qInforme->Valor(QStringLiteral("idInmueble")).toInt());
    editor.SetSolapa(TFInmuebleABM::SolapaImagenes);
    if (Modal::Ejecutar(editor) == QDialog::Accepted)
        AProcesarExecute();
}
