/*
 * Shows a Dataset in a table and keeps the view's current cell and the dataset's current row in
 * step, in both directions. Model signals, resizes and font changes ask for a column-width pass
 * that is queued, so a burst of them costs one pass; it measures a sample of rows when needed and
 * then shares out the visible width. Clicks on titles build a list of sort fields that is handed
 * to the model. Fonts start from the user's preferences, and zooming changes only this grid until
 * GuardarPreferenciasUsuario stores the sizes.
 */
#include "FrameWork/Componentes/DBSortGrid.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "FrameWork/windows/EstiloVisual.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/PreferenciasDeUsuario.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace {
constexpr int TamanioPorDefecto = 8;

// A preference of zero or less counts as not set and gives the default, since a font takes only a
// positive point size.
int tamanioValido(int puntos)
{
    return puntos > 0 ? puntos : TamanioPorDefecto;
}
}

// Draws the cells with the form's colours, then the current row's style.
class DelegadoSortGrid : public QStyledItemDelegate
{
public:
    explicit DelegadoSortGrid(TDBSortGrid *grilla) : QStyledItemDelegate(grilla), m_grilla(grilla) {}

    // The style is called directly rather than the base paint, which would run initStyleOption
    // again on its own copy after PrepararCelda has made its changes.
    void paint(QPainter *painter, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o(opcion);
        initStyleOption(&o, indice);
        m_grilla->PrepararCelda(o, indice);
        const QWidget *w = o.widget;
        QStyle *estiloVista = w ? w->style() : QApplication::style();
        estiloVista->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    }

private:
    TDBSortGrid *m_grilla;
};

// The cell painter goes first and the current row's style last, so the latter lands on top. Only a
// style marked colorFijo gets its text colour back afterwards.
void TDBSortGrid::PrepararCelda(QStyleOptionViewItem &o, const QModelIndex &indice) const
{
    EstiloCelda estilo;
    if (m_pintor) {
        m_pintor(indice, estilo);
        if (estilo.fondo.isValid())
            o.backgroundBrush = QBrush(estilo.fondo);
        if (estilo.texto.isValid()) {
            o.palette.setColor(QPalette::Text, estilo.texto);
            // The highlighted text role is set as well, so the colour also holds in a cell drawn
            // as selected.
            o.palette.setColor(QPalette::HighlightedText, estilo.texto);
        }
        if (estilo.negrita) {
            o.font.setBold(true);
            o.fontMetrics = QFontMetrics(o.font);
        }
        if (!estilo.icono.isNull()) {
            // The icon is a square as high as the row, and at least one pixel so that its size
            // stays valid.
            const int lado = qMax(1, o.rect.height());
            o.icon = estilo.icono;
            o.features |= QStyleOptionViewItem::HasDecoration;
            o.decorationSize = QSize(lado, lado);
            o.decorationPosition = QStyleOptionViewItem::Left;
        }
    }
    // The current row is the one the model reports, not the view's selection. The selected and
    // focus states are taken off so that the style does not draw its own highlight over the row.
    if (indice.data(DatasetModelo::RolFilaActual).toBool()) {
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        AplicarEstiloFilaActual(o);
        if (estilo.colorFijo && estilo.texto.isValid())
            for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                o.palette.setColor(grupo, QPalette::Text, estilo.texto);
                o.palette.setColor(grupo, QPalette::HighlightedText, estilo.texto);
            }
    }
}

TDBSortGrid::TDBSortGrid(QWidget *parent) : QTableView(parent), m_modelo(new DatasetModelo(this))
{
    setModel(m_modelo);
    setItemDelegate(new DelegadoSortGrid(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);
    // Large lists: fixed, uniform row heights and no sizing to contents.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setDefaultSectionSize(100);
    // The sectionClicked signal carries only the column, so the keys held during the press are
    // picked up by watching the header's viewport, where its mouse events arrive.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBSortGrid::TitleClick);

    connect(m_modelo, &DatasetModelo::FilaActualCambiada, this, &TDBSortGrid::sincronizarConDataset);
    // True asks for the texts to be measured again, as after a reset or new titles. Rows coming or
    // going only share out the width again with the measures at hand, since the vertical scroll
    // bar may appear or vanish.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { programarAnchos(true); });
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, [this] { programarAnchos(false); });
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, [this] { programarAnchos(false); });
    connect(m_modelo, &QAbstractItemModel::headerDataChanged, this, [this] { programarAnchos(true); });
    connect(m_modelo, &DatasetModelo::AnchosCambiados, this, [this] { programarAnchos(false); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TDBSortGrid::anchoCambiado);

    // Grid and titles start at the default size, titles not bold; then the
    // user's preferences.
    QFont f = font();
    f.setPointSize(TamanioPorDefecto);
    f.setBold(false);
    setFont(f);
    QFont t = f;
    horizontalHeader()->setFont(t);
    AplicarPreferenciasUsuario();
}

void TDBSortGrid::SetDataset(Dataset *datos)
{
    m_modelo->SetDataset(datos);
    sincronizarConDataset();
}

Dataset *TDBSortGrid::Datos() const
{
    return m_modelo->Datos();
}

// ------------------------------------------------------ current row sync

void TDBSortGrid::sincronizarConDataset()
{
    Dataset *ds = Datos();
    // While this is set, currentChanged does not send the move back to the dataset that caused it.
    m_sincronizando = true;
    const int fila = ds ? ds->FilaActual() : -1;
    if (fila >= 0 && fila < m_modelo->rowCount() && m_modelo->columnCount() > 0) {
        // The user's column is kept when the row changes; column 0 is used when there was no
        // current cell or its column no longer exists.
        int columna = currentIndex().isValid() ? currentIndex().column() : 0;
        if (columna < 0 || columna >= m_modelo->columnCount())
            columna = 0;
        const QModelIndex i = m_modelo->index(fila, columna);
        if (currentIndex() != i)
            selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        scrollTo(i);
    } else if (selectionModel()) {
        selectionModel()->clear();
    }
    m_sincronizando = false;
    // The whole viewport is repainted because the current row's style covers all its cells, while
    // a change of current cell refreshes only the cells involved.
    viewport()->update();
}

// Carries a move made in the view, by mouse, keys or wheel, over to the dataset. A move that came
// from the dataset, or one to the row it is already on, stops at the check.
void TDBSortGrid::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    Dataset *ds = Datos();
    if (m_sincronizando || !ds || !actual.isValid() || actual.row() == ds->FilaActual())
        return;
    try {
        ds->IrA(actual.row());
    } catch (const ErrorVardelia &e) {
        // The dataset refused to leave its row (an edit that cannot be posted).
        MostrarAdvertencia(e.Mensaje());
        // Going back to the dataset's row waits for the event loop, so that the current cell is
        // not changed again from inside the notice of its own change.
        QTimer::singleShot(0, this, &TDBSortGrid::sincronizarConDataset);
    }
}

// Moves down for positive steps and up for negative ones, stopping at the ends: 3 steps from row 8
// of 10 rows (0 to 9) end on row 9. The dataset follows through currentChanged, which also deals
// with a refusal.
void TDBSortGrid::moverFila(int pasos)
{
    const int filas = m_modelo->rowCount();
    if (filas == 0 || m_modelo->columnCount() == 0)
        return;
    const int desde = currentIndex().isValid() ? currentIndex().row() : (Datos() ? Datos()->FilaActual() : 0);
    const int hasta = std::clamp(desde + pasos, 0, filas - 1);
    // At an end there is nothing to do, unless the view has no current cell yet; then the row
    // still has to be selected.
    if (hasta == desde && currentIndex().isValid())
        return;
    const int columna = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex i = m_modelo->index(hasta, columna);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

// ----------------------------------------------------------- column widths

void TDBSortGrid::programarAnchos(bool medir)
{
    // A request to measure is kept until the measuring is done, so a later request without it
    // cannot cancel it.
    m_medirPendiente = m_medirPendiente || medir;
    if (m_anchosProgramados)
        return;
    m_anchosProgramados = true;
    QMetaObject::invokeMethod(this, &TDBSortGrid::anchosProgramados, Qt::QueuedConnection);
}

void TDBSortGrid::anchosProgramados()
{
    // AjustarAnchosColumnas clears this flag when it does the work at once; the call still waiting
    // in the queue then ends here.
    if (!m_anchosProgramados)
        return;
    m_anchosProgramados = false;
    if (m_medirPendiente)
        medirColumnas();
    ajustarAnchos();
}

void TDBSortGrid::AjustarAnchosColumnas()
{
    m_anchosProgramados = false;
    medirColumnas();
    ajustarAnchos();
}

// The widths of each column's title and of its widest text among the sampled
// rows (in bold: the current row is painted bold).
void TDBSortGrid::medirColumnas()
{
    m_medirPendiente = false;
    const int columnas = m_modelo->columnCount();
    const int filas = m_modelo->rowCount();
    QList<int> muestra;
    if (filas <= FilasMuestraAnchos) {
        for (int f = 0; f < filas; ++f)
            muestra << f;
    } else {
        // Half of the sample is the first rows and the rest is spread evenly down to the last row.
        // With a sample of 200 and 1,100 rows it takes rows 0 to 99, then 109, 119 and so on up to
        // 1099. The product is made in 64 bits because a long list could overflow an int.
        const int primeras = FilasMuestraAnchos / 2;
        for (int f = 0; f < primeras; ++f)
            muestra << f;
        const int resto = FilasMuestraAnchos - primeras;
        for (int i = 0; i < resto; ++i)
            muestra << primeras + int(qint64(filas - primeras - 1) * (i + 1) / resto);
    }
    QFont negrita = font();
    negrita.setBold(true);
    const QFontMetrics medida(negrita);
    // Room around the text: with a focus margin of 2 pixels this is 2 * (2 + 1) + 8 = 14.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
    m_anchoTitulo.clear();
    m_anchoContenido.clear();
    // A bounded memory of widths: a list of ever new texts does not grow it
    // for good.
    constexpr int TextosRecordados = 20000;
    if (m_anchoDeTexto.size() > TextosRecordados)
        m_anchoDeTexto.clear();
    for (int c = 0; c < columnas; ++c) {
        m_anchoTitulo << horizontalHeader()->sectionSizeHint(c);
        int contenido = 0;
        for (const int f : std::as_const(muestra)) {
            const QString texto = m_modelo->Texto(f, c);
            auto ancho = m_anchoDeTexto.constFind(texto);
            if (ancho == m_anchoDeTexto.cend())
                ancho = m_anchoDeTexto.insert(texto, medida.horizontalAdvance(texto));
            contenido = qMax(contenido, *ancho);
        }
        // A state column as wide as its longest state, shown or not.
        for (const QString &estado : m_modelo->Columna(c).estados)
            contenido = qMax(contenido, medida.horizontalAdvance(estado));
        // A column with no text in the sample keeps 0, without the margin, so that its title alone
        // decides its least width.
        m_anchoContenido << (contenido > 0 ? contenido + margen : 0);
    }
}

void TDBSortGrid::ajustarAnchos()
{
    const int columnas = m_modelo->columnCount();
    // The measures are kept by column number, so they are taken again when the number of columns
    // has changed since.
    if (m_anchoTitulo.size() != columnas)
        medirColumnas();
    // The width the columns have without a horizontal scroll bar.
    int disponible = contentsRect().width();
    // The need for a vertical scroll bar is worked out from the row count and the uniform row
    // height, not from whether the bar is showing now.
    const int altoFilas = m_modelo->rowCount() * verticalHeader()->defaultSectionSize();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && altoFilas > contentsRect().height() - horizontalHeader()->height())
        disponible -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);

    // Narrow columns (short titles, empty or short values) get a comfortable
    // width while there is room for it; never less than the title.
    constexpr int Minimo = 30;
    constexpr int Comodo = 80;
    // Short values (dates, years, amounts, numbers) are never cut: up to this
    // width a column keeps its contents whole, scrolling the grid if need be;
    // only longer texts are narrowed.
    QFont negrita = font();
    negrita.setBold(true);
    const int contenidoEntero = QFontMetrics(negrita).horizontalAdvance(QString(18, QLatin1Char('0')));
    // For each column: the width to set (-1 leaves a hidden one alone), the least for its title,
    // the least that keeps short values whole, and the width it would like. The third is never
    // above the fourth, which the narrowing below relies on.
    QList<int> anchos(columnas, -1), minimos(columnas, 0), necesarios(columnas, 0), naturales(columnas, 0);
    QList<int> automaticas;
    for (int c = 0; c < columnas; ++c) {
        if (isColumnHidden(c))
            continue;
        const QString campo = m_modelo->CampoDeColumna(c).toLower();
        const ColumnaModelo columna = m_modelo->Columna(c);
        // A width dragged in this grid comes first, then one the model gives as the user's; only
        // the remaining columns are sized automatically.
        if (const auto u = m_anchosUsuario.constFind(campo); u != m_anchosUsuario.cend()) {
            anchos[c] = u.value();
        } else if (columna.anchoDelUsuario && columna.ancho > 0) {
            anchos[c] = columna.ancho;
        } else {
            minimos[c] = qMax(Minimo, m_anchoTitulo.value(c));
            const int contenido = m_anchoContenido.value(c);
            const bool entero = columna.sinCortar || !columna.estados.isEmpty();
            // With a title of 60, contents of 400 and 18 figures measuring 126, the column needs
            // 126 and would like 400. If it must not be cut, or has a list of states, it needs the
            // full 400.
            necesarios[c] = qMax(minimos[c], entero ? contenido : qMin(contenido, contenidoEntero));
            naturales[c] = std::max({necesarios[c], Comodo, columna.ancho, contenido});
            automaticas << c;
        }
        // Fixed widths are taken off before the rest is shared and may leave less than nothing;
        // the automatic columns then fall back to what they need.
        if (anchos[c] > 0)
            disponible -= anchos[c];
    }

    // The automatic columns at their natural width when they fit; otherwise
    // the widest are narrowed to a common width, none below its title and
    // its short contents.
    auto suma = [&](const QList<int> &a) {
        qint64 s = 0;
        for (const int c : std::as_const(automaticas))
            s += a[c];
        return s;
    };
    auto ancho = [&](int c, int tope) { return qMax(necesarios[c], qMin(naturales[c], tope)); };
    int tope = std::numeric_limits<int>::max();
    if (suma(naturales) > disponible) {
        if (suma(necesarios) >= disponible) {
            // Not even the needed widths leave room to spare. A limit of 0 gives every automatic
            // column just what it needs, and the grid scrolls sideways if they do not fit.
            tope = 0;
        } else {
            int bajo = 0, alto = 0;
            for (const int c : std::as_const(automaticas))
                alto = qMax(alto, naturales[c]);
            // The largest common width that still fits.
            while (bajo < alto) {
                // The lower bound always fits, starting at 0 because the needed widths do. The
                // middle is rounded up so that it moves: between 4 and 5 it tries 5. For wishes of
                // 300, 200 and 80, needs of 100, 100 and 80, and 480 pixels, the limit ends at 200
                // and the widths are 200, 200 and 80.
                const int medio = bajo + (alto - bajo + 1) / 2;
                qint64 total = 0;
                for (const int c : std::as_const(automaticas))
                    total += ancho(c, medio);
                if (total <= disponible)
                    bajo = medio;
                else
                    alto = medio - 1;
            }
            tope = bajo;
        }
    }
    for (const int c : std::as_const(automaticas))
        anchos[c] = ancho(c, tope);

    // Keeps anchoCambiado from recording these widths as the user's own if a title happens to be
    // pressed meanwhile.
    m_ajustandoAnchos = true;
    for (int c = 0; c < columnas; ++c)
        if (anchos[c] > 0 && columnWidth(c) != anchos[c])
            setColumnWidth(c, anchos[c]);
    m_ajustandoAnchos = false;
}

// A width the user sets by dragging a title's edge is kept for that field,
// across reloads of the list.
void TDBSortGrid::anchoCambiado(int columna, int, int nuevo)
{
    // Only a change made while a title is pressed counts as the user's. The field name is kept in
    // lower case, as ajustarAnchos looks it up; the other columns are not shared out again here.
    if (!m_tituloPresionado || m_ajustandoAnchos || nuevo <= 0 || isColumnHidden(columna))
        return;
    const QString campo = m_modelo->CampoDeColumna(columna).toLower();
    if (!campo.isEmpty())
        m_anchosUsuario.insert(campo, nuevo);
}

void TDBSortGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // The texts have not changed, so the measures at hand are enough for a new width.
    if (e->size().width() != e->oldSize().width())
        programarAnchos(false);
}

// ----------------------------------------------------------------- events

bool TDBSortGrid::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        // Kept for TitleClick, which runs later, when the button is released, and needs to know
        // whether Ctrl was held at the press.
        m_modificadores = m->modifiers();
        m_boton = m->button();
    }
    // Widths change by the user's hand only while a title is pressed (a
    // drag of its edge, a double click on it).
    if (objeto == horizontalHeader()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_tituloPresionado = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            m_tituloPresionado = false;
    }
    return QTableView::eventFilter(objeto, e);
}

void TDBSortGrid::mousePressEvent(QMouseEvent *e)
{
    QTableView::mousePressEvent(e);
    m_modificadores = e->modifiers();
    m_boton = e->button();
}

void TDBSortGrid::keyPressEvent(QKeyEvent *e)
{
    // Ctrl must be the only modifier: Ctrl+Shift+K, for one, goes on to the table as usual.
    if (e->modifiers() == Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_K:
            AumentarZoom();
            e->accept();
            return;
        case Qt::Key_L:
            ReducirZoom();
            e->accept();
            return;
        case Qt::Key_M:
            ZoomDefault();
            e->accept();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(e);
}

void TDBSortGrid::wheelEvent(QWheelEvent *e)
{
    // The wheel moves the current row, one row per notch (120).
    const int delta = e->angleDelta().y();
    // A purely horizontal turn is left for the parent widget.
    if (delta == 0) {
        e->ignore();
        return;
    }
    // Fine wheels send parts of a notch, which add up: three turns of 40 move one row. A change of
    // direction drops what was left over, so the first notch back is a whole one.
    if ((m_ruedaAcumulada > 0) != (delta > 0))
        m_ruedaAcumulada = 0;
    m_ruedaAcumulada += delta;
    const int pasos = m_ruedaAcumulada / 120;
    m_ruedaAcumulada %= 120;
    // Turning the wheel away from the user gives a positive angle and must go to earlier rows,
    // hence the sign. The division drops the fraction: -150 moves one row down and leaves -30 for
    // the next turn.
    if (pasos != 0)
        moverFila(-pasos);
    e->accept();
}

void TDBSortGrid::showEvent(QShowEvent *e)
{
    QTableView::showEvent(e);
    // Done on the first showing only, so a zoom made later is not lost when the grid is hidden and
    // shown again.
    if (!m_mostrado) {
        // The user's preferences win over any font the window set.
        m_mostrado = true;
        AplicarPreferenciasUsuario();
    }
}

void TDBSortGrid::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The remembered widths belong to the old font. Whatever sets the grid's font comes
        // through here, so its callers need not adjust rows or columns themselves.
        m_anchoDeTexto.clear();
        ajustarAltoFilas();
        programarAnchos(true);
    }
}

void TDBSortGrid::ajustarAltoFilas()
{
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
}

// ---------------------------------------------------------------- sorting

void TDBSortGrid::TitleClick(int columna)
{
    // The signal goes out even when sorting by title is off, and before the order changes.
    emit TituloClickeado(columna);
    if (!m_shortActivate)
        return;
    const QString campo = m_modelo->CampoDeColumna(columna);
    // A plain click starts a new order with that field, while a click with Ctrl adds it at the
    // end: nombre and then fecha give "nombre,fecha". A field already in the list is not added
    // twice; the click then only turns the direction.
    if ((m_modificadores & Qt::ControlModifier) && m_defaultOrder.size() > 1) {
        if (!m_camposOrdenados.contains(campo, Qt::CaseInsensitive)) {
            m_defaultOrder += "," + campo;
            m_camposOrdenados << campo;
        }
    } else {
        m_camposOrdenados.clear();
        m_defaultOrder = campo;
        m_camposOrdenados << campo;
    }
    Ordenar();
}

// There is one direction for the whole grid, turned at each sort whichever the title: an ascending
// sort on one column is followed by a descending one on the next.
QString TDBSortGrid::AlternarDireccion()
{
    m_direccion = m_direccion == "ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return m_direccion;
}

void TDBSortGrid::Ordenar()
{
    const QString direccion = AlternarDireccion();
    if (Datos()) {
        try {
            QList<ClaveOrden> claves;
            for (const QString &campo : m_defaultOrder.split(',')) {
                ClaveOrden c;
                c.campo = campo.trimmed();
                claves << c;
            }
            // The direction applies to the last field only: with "nombre,fecha" and DESC, just
            // fecha is marked as descending. The list is never empty here because splitting a text
            // gives at least one part.
            claves.last().descendente = direccion == "DESC";
            m_modelo->Ordenar(claves);
        } catch (const ErrorVardelia &) {
            MostrarInformacion("No se pueden mostrar los datos con el orden seleccionado. Por favor haga clic en "
                               "otra columna.");
        }
    }
    colorearTitulos();
}

void TDBSortGrid::colorearTitulos()
{
    // Every column is set, not only the sorted ones, so that a field dropped from the order loses
    // the colour of the earlier sort.
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QString campo = m_modelo->CampoDeColumna(c);
        m_modelo->SetColorTitulo(campo, m_camposOrdenados.contains(campo, Qt::CaseInsensitive) ? m_selectedTitleColor
                                                                                                : QColor());
    }
}

// ------------------------------------------------------------------ fonts

int TDBSortGrid::TamanioFuente() const
{
    return font().pointSize();
}

int TDBSortGrid::TamanioTitulos() const
{
    return horizontalHeader()->font().pointSize();
}

bool TDBSortGrid::FuenteNegrita() const
{
    return font().bold();
}

void TDBSortGrid::setTamanioFuente(int puntos)
{
    QFont f = font();
    f.setPointSize(puntos);
    setFont(f);
}

void TDBSortGrid::setTamanioTitulos(int puntos)
{
    // The title font is the header's own: size and weight do not follow the grid's.
    QFont t = horizontalHeader()->font();
    t.setPointSize(puntos);
    // Setting the weight to the value it already has marks it as the header's own. Otherwise a
    // weight never set there would be inherited, and the titles would turn bold with the grid.
    t.setBold(t.bold());
    horizontalHeader()->setFont(t);
    // The grid's changeEvent hears only of the grid's own font, so a new header font has to ask
    // for the measuring itself.
    programarAnchos(true);
}

void TDBSortGrid::ReducirZoom()
{
    const int s = TamanioFuente();
    // Sizes go down by 2 and titles stop at 8: from 12 both become 10, while from 9 the cells go
    // to 7 and the titles to 8.
    if (s < 9) {
        MostrarInformacion("No se puede reducir más el zoom.");
        return;
    }
    setTamanioTitulos(s > 9 ? s - 2 : 8);
    setTamanioFuente(s - 2);
}

void TDBSortGrid::AumentarZoom()
{
    const int s = TamanioFuente();
    if (s >= 20) {
        MostrarInformacion("No se puede incrementar más el zoom.");
        return;
    }
    // Titles grow one step behind the cells: from 12 the cells become 14 and the titles 12. From
    // 10 or less the titles stay as they are.
    if (s > 10)
        setTamanioTitulos(s);
    setTamanioFuente(s + 2);
}

void TDBSortGrid::ZoomDefault()
{
    setTamanioFuente(TamanioPorDefecto);
    setTamanioTitulos(TamanioPorDefecto);
}

void TDBSortGrid::SetFuenteNegrita(bool negrita)
{
    QFont f = font();
    f.setBold(negrita);
    setFont(f);
}

void TDBSortGrid::FuenteDefault()
{
    ZoomDefault();
    SetFuenteNegrita(false);
}

void TDBSortGrid::AplicarPreferenciasUsuario()
{
    setTamanioFuente(tamanioValido(UsuarioActual.sizeFontGrids));
    setTamanioTitulos(tamanioValido(UsuarioActual.sizeTitleGrids));
    SetFuenteNegrita(UsuarioActual.fontBoldGrids);
}

// The current fonts become the user's preferences. They are written to the database only with a
// connection and the right to modify, but the copy in UsuarioActual is updated in either case, and
// grids created later start from it.
void TDBSortGrid::GuardarPreferenciasUsuario()
{
    const int fuente = TamanioFuente();
    const int titulos = TamanioTitulos();
    const bool negrita = FuenteNegrita();
    // Read-only, the preferences hold for this session only.
    if (Conexion *c = ConexionPrincipal(); c && Derechos::PuedeModificar(Derechos::ModuloPropio))
        PreferenciasDeUsuario::GuardarFuenteDeGrillas(*c, ContextoDeTrabajo::Actual(), fuente, titulos, negrita);
    UsuarioActual.sizeFontGrids = fuente;
    UsuarioActual.sizeTitleGrids = titulos;
    UsuarioActual.fontBoldGrids = negrita;
    AplicarPreferenciasUsuario();
}

// ----------------------------------------------------------------- painting

void TDBSortGrid::SetPintorCelda(PintorCelda pintor)
{
    // An empty function takes the painter away. The repaint is asked for here because no data
    // changed that would bring one.
    m_pintor = std::move(pintor);
    viewport()->update();
}

int TDBSortGrid::CantidadColumnas() const
{
    return m_modelo->columnCount();
}

QString TDBSortGrid::CampoDeColumna(int columna) const
{
    return m_modelo->CampoDeColumna(columna);
}

// The colour is kept by field, so a column without one is skipped. The next sort by title sets the
// colours of all columns again and replaces it.
void TDBSortGrid::SetColorTituloColumna(int columna, const QColor &color)
{
    const QString campo = m_modelo->CampoDeColumna(columna);
    if (!campo.isEmpty())
        m_modelo->SetColorTitulo(campo, color);
}
