/*
 * Shows laid-out report pages on screen and sends them to a printer or a PDF file. The dialog
 * keeps the pages, the current index and the zoom; a change of page or zoom goes through IrAPagina
 * or SetZoom to mostrarPagina, which renders the image again and then refreshes the toolbar.
 * Imprimir and the free function ImprimirPaginasInforme follow the same path: choose a printer,
 * cut the pages to the chosen range, and draw them with ImprimirPaginas. Failures raised as
 * ErrorVardelia are caught at these outer calls, shown to the user and turned into a false result.
 */
#include "plataforma/ui/VistaPrevia.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

void ImprimirPaginas(QPrinter &impresora, const PaginasInforme &paginas, const QString &titulo)
{
    if (paginas.empty())
        return;
    // Puts the painter's origin at the corner of the paper instead of the corner of the printable
    // area, so page coordinates need no offset.
    impresora.setFullPage(true);
    impresora.setDocName(titulo.isEmpty() ? QStringLiteral("Vardelia") : titulo);
    // The first page starts with begin(), so its size and orientation have to be set before the
    // painter is opened.
    impresora.setPageLayout(DisenoDePagina(paginas.front()));
    QPainter p;
    if (!p.begin(&impresora))
        throw ErrorVardelia(QStringLiteral("No se pudo comenzar la impresión."), impresora.printerName());
    // Dots per millimetre: a printer at 600 dpi gives 600 / 25.4, about 23.6, as the scale passed
    // to DibujarPagina.
    const double k = impresora.resolution() / 25.4;
    for (size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0) {
            // The layout must change before newPage(), because it applies to the page about to
            // start; this lets portrait and landscape pages share one job.
            impresora.setPageLayout(DisenoDePagina(paginas[i]));
            if (!impresora.newPage())
                throw ErrorVardelia(QStringLiteral("La impresora no aceptó una nueva página."));
        }
        DibujarPagina(p, paginas[i], k);
    }
    // The painter is closed explicitly because its destructor would discard the result, and a job
    // that failed at the end would pass as printed.
    if (!p.end())
        throw ErrorVardelia(QStringLiteral("No se pudo completar la impresión."));
}

namespace {
// Must stay in ascending order: AumentarZoom takes the first larger step and ReducirZoom searches
// from the end. The first and last steps equal ZoomMinimo and ZoomMaximo.
const int PasosZoom[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// The page range chosen in the print dialog; every page when none was chosen.
PaginasInforme paginasElegidas(const QPrinter &impresora, const PaginasInforme &paginas)
{
    const int desde = impresora.fromPage(), hasta = impresora.toPage();
    // QPrinter reports 0 for both ends when no range was set.
    if (desde <= 0 || hasta < desde)
        return paginas;
    PaginasInforme r;
    // Page numbers count from 1 and both ends are included, hence the i - 1. The upper end is cut
    // to the pages there are: 2 to 5 of a 3-page report gives pages 2 and 3.
    for (int i = desde; i <= std::min(hasta, int(paginas.size())); ++i)
        r.push_back(paginas[size_t(i - 1)]);
    return r;
}
} // namespace

VistaPrevia::VistaPrevia(PaginasInforme paginas, const QString &titulo, QWidget *padre)
    : QDialog(padre), m_paginas(std::move(paginas)), m_titulo(titulo), m_nombrePdf(titulo)
{
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Vista Previa") : QStringLiteral("Vista Previa - ") + titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);
    // The widgets must exist before mostrarPagina, which writes to the label, the actions and the
    // zoom box without checking for null.
    construir();
    mostrarPagina();
}

VistaPrevia::~VistaPrevia() = default;

void VistaPrevia::construir()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("TBVistaPrevia"));
    // Adds a toolbar button and connects it with the dialog as context. The action is returned so
    // that those enabled and disabled later can be kept in members; the toolbar owns it.
    auto accion = [&](const QString &nombre, const QString &texto, const QKeySequence &atajo, auto slot) {
        QAction *a = barra->addAction(texto);
        a->setObjectName(nombre);
        if (!atajo.isEmpty())
            a->setShortcut(atajo);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_aPrimera = accion("APrimera", "Primera", QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { Primera(); });
    m_aAnterior = accion("AAnterior", "Anterior", QKeySequence(Qt::Key_PageUp), [this] { Anterior(); });
    m_lbPagina = new QLabel(this);
    m_lbPagina->setObjectName(QStringLiteral("lbPagina"));
    m_lbPagina->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(m_lbPagina);
    m_aSiguiente = accion("ASiguiente", "Siguiente", QKeySequence(Qt::Key_PageDown), [this] { Siguiente(); });
    m_aUltima = accion("AUltima", "Última", QKeySequence(Qt::CTRL | Qt::Key_End), [this] { Ultima(); });
    barra->addSeparator();
    accion("AReducirZoom", "Reducir Zoom", QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ReducirZoom(); });
    m_cbZoom = new QComboBox(this);
    m_cbZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int z : PasosZoom)
        m_cbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so the
    // update in actualizarAcciones does not come back into SetZoom.
    connect(m_cbZoom, &QComboBox::activated, this, [this](int i) { SetZoom(m_cbZoom->itemData(i).toInt()); });
    barra->addWidget(m_cbZoom);
    accion("AAumentarZoom", "Aumentar Zoom", QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { AumentarZoom(); });
    barra->addSeparator();
    m_aImprimir = accion("AImprimir", "Imprimir", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Imprimir(); });
    m_aGuardarPdf = accion("AGuardarPDF", "Guardar PDF", QKeySequence(), [this] { GuardarPdf(); });
    barra->addSeparator();
    accion("ACerrar", "Cerrar", QKeySequence(), [this] { reject(); });

    // Created without a parent because setWidget below hands it over to the scroll area.
    m_lienzo = new QLabel;
    m_lienzo->setObjectName(QStringLiteral("lienzo"));
    m_lienzo->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_lienzo);
    // The label keeps the size mostrarPagina gives it, so a page larger than the window gets
    // scroll bars instead of being squeezed.
    m_scroll->setWidgetResizable(false);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(barra);
    l->addWidget(m_scroll, 1);
}

QString VistaPrevia::TextoPagina() const
{
    // PaginaActual() is 1 even without pages, so the empty report is handled apart and reads
    // "Página 0 de 0".
    return QStringLiteral("Página %1 de %2").arg(m_paginas.empty() ? 0 : PaginaActual()).arg(CantidadPaginas());
}

void VistaPrevia::IrAPagina(int numero)
{
    if (m_paginas.empty())
        return;
    // The empty case has to return first, since std::clamp needs a lower bound not above the upper
    // one. With 3 pages, asking for page 9 gives 3 - 1 = index 2.
    const int n = std::clamp(numero, 1, CantidadPaginas()) - 1;
    if (n == m_actual && !m_imagen.isNull())
        return;
    m_actual = n;
    mostrarPagina();
}

void VistaPrevia::SetZoom(int porcentaje)
{
    const int z = std::clamp(porcentaje, ZoomMinimo, ZoomMaximo);
    // An unchanged zoom skips the rendering, unless there is no image yet.
    if (z == m_zoom && !m_imagen.isNull())
        return;
    m_zoom = z;
    mostrarPagina();
}

// Goes to the next step above the current zoom, even when that is not itself a step: 110 goes to
// 125. At 400 no step is larger and nothing happens.
void VistaPrevia::AumentarZoom()
{
    for (int z : PasosZoom)
        if (z > m_zoom) {
            SetZoom(z);
            return;
        }
}

// The reverse search finds the nearest smaller step: 110 goes to 100, and 25 stays as it is.
void VistaPrevia::ReducirZoom()
{
    for (int i = int(std::size(PasosZoom)) - 1; i >= 0; --i)
        if (PasosZoom[i] < m_zoom) {
            SetZoom(PasosZoom[i]);
            return;
        }
}

void VistaPrevia::mostrarPagina()
{
    if (m_paginas.empty()) {
        m_imagen = QImage();
        m_lienzo->setText(QStringLiteral("El informe no tiene páginas."));
    } else {
        const qreal dpr = devicePixelRatioF();
        // Rendered in device pixels to stay sharp on scaled screens: at 150 % with a pixel ratio
        // of 2 the value is 96 * 1.5 * 2 = 288. Setting the same ratio on the pixmap brings it
        // back to its logical size.
        m_imagen = RenderizarPagina(m_paginas[size_t(m_actual)], 96.0 * m_zoom / 100.0 * dpr);
        QPixmap px = QPixmap::fromImage(m_imagen);
        px.setDevicePixelRatio(dpr);
        m_lienzo->setPixmap(px);
        // Uses the logical size, not the pixel size, because the scroll area does not resize the
        // label.
        m_lienzo->resize(px.deviceIndependentSize().toSize());
    }
    actualizarAcciones();
}

void VistaPrevia::actualizarAcciones()
{
    const bool hay = !m_paginas.empty();
    m_lbPagina->setText(TextoPagina());
    m_aPrimera->setEnabled(hay && m_actual > 0);
    m_aAnterior->setEnabled(hay && m_actual > 0);
    m_aSiguiente->setEnabled(hay && m_actual < CantidadPaginas() - 1);
    m_aUltima->setEnabled(hay && m_actual < CantidadPaginas() - 1);
    m_aImprimir->setEnabled(hay);
    m_aGuardarPdf->setEnabled(hay);
    const int i = m_cbZoom->findData(m_zoom);
    if (i >= 0)
        m_cbZoom->setCurrentIndex(i);
    else
        m_cbZoom->setEditText(QStringLiteral("%1 %").arg(m_zoom));
}

bool VistaPrevia::elegirImpresora(QPrinter &impresora)
{
    return ElegirImpresora(impresora, this);
}

bool VistaPrevia::Imprimir()
{
    if (m_paginas.empty())
        return false;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(m_titulo);
    if (!elegirImpresora(impresora))
        return false;
    try {
        ImprimirPaginas(impresora, paginasElegidas(impresora, m_paginas), m_titulo);
        return true;
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
        return false;
    }
}

QString VistaPrevia::ArchivoPdfPropuesto(const QString &nombre)
{
    const QString extension = QStringLiteral(".pdf");
    QString base = nombre.trimmed();
    // Repeats so that stacked extensions go too: "Ficha.pdf.PDF" becomes "Ficha.pdf", then
    // "Ficha", and ends as "Ficha.pdf".
    while (base.endsWith(extension, Qt::CaseInsensitive))
        base = base.chopped(extension.size()).trimmed();
    return Carpetas::NombreArchivoLimpio(base, QStringLiteral("Informe")) + extension;
}

QString VistaPrevia::elegirArchivoPdf()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString ruta = ElegirArchivoParaGuardar(QStringLiteral("Guardar PDF"),
                                            QDir(carpeta).filePath(ArchivoPdfPropuesto(m_nombrePdf)),
                                            QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), this)
                       .trimmed();
    if (ruta.isEmpty())
        return {};
    // Compared without case, so "ficha.PDF" is kept as typed while "ficha" becomes "ficha.pdf".
    if (!ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".pdf");
    return ruta;
}

bool VistaPrevia::GuardarPdf()
{
    if (m_paginas.empty())
        return false;
    const QString ruta = elegirArchivoPdf();
    if (ruta.isEmpty())
        return false;
    // The leading :: selects the free function; without it the name would find this method.
    // m_guardadoEn is set after the write, so a failed attempt leaves the previous path in place.
    try {
        ::GuardarPdf(ruta, m_paginas, m_titulo);
        m_guardadoEn = ruta;
        return true;
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
        return false;
    }
}

// Home and End work here without Ctrl, besides the toolbar shortcuts. Other keys go to QDialog,
// which among other things closes the dialog on Escape.
void VistaPrevia::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Home:
        Primera();
        return;
    case Qt::Key_End:
        Ultima();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// The result tells whether the preview was shown, not whether something was printed or saved in
// it.
bool VistaPrevia::Mostrar(const Informe &informe, const QString &nombrePdf, QWidget *padre)
{
    PaginasInforme paginas;
    try {
        paginas = informe.Maquetar();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
        return false;
    }
    VistaPrevia v(std::move(paginas), informe.titulo, padre);
    if (!nombrePdf.isEmpty())
        v.SetNombrePdf(nombrePdf);
    v.setWindowState(v.windowState() | Qt::WindowMaximized);
    Modal::Ejecutar(v);
    return true;
}

// Only the layout step is guarded here; printing errors are handled inside ImprimirPaginasInforme.
bool ImprimirInforme(const Informe &informe, QWidget *padre)
{
    PaginasInforme paginas;
    try {
        paginas = informe.Maquetar();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
        return false;
    }
    return ImprimirPaginasInforme(paginas, informe.titulo, padre);
}

bool ImprimirPaginasInforme(const PaginasInforme &paginas, const QString &titulo, QWidget *padre)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(titulo);
    if (!ElegirImpresora(impresora, padre))
        return false;
    try {
        ImprimirPaginas(impresora, paginasElegidas(impresora, paginas), titulo);
        return true;
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
        return false;
    }
}
