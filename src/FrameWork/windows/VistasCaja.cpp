/*
 * Builds the parts that cash windows share: column lists for their grids, the two tabs of
 * movements and the footer with buttons and totals. The builders create the widgets under the
 * parent they are given and return plain structs of pointers, which own nothing. The datasets,
 * menu and actions come from the caller and are wired in here. The footer rearranges itself
 * afterwards: each resize or layout request makes it compare its width with the room that one row
 * needs.
 */
#include "FrameWork/windows/VistasCaja.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/PanelFlotante.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

QList<ColumnaModelo> ColumnasLadoCaja(const QString &titulo, int anchoDetalle)
{
    // In each entry the first text is the dataset's field and the second the caption, so `titulo`
    // changes only what the user reads and the field stays "Detalle".
    return {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("Hora"), QStringLiteral("Hora"), true, 50},
            {QStringLiteral("Detalle"), titulo, true, anchoDetalle},
            {QStringLiteral("Total"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 90}};
}

QList<ColumnaModelo> ColumnasMovimientosCaja(int anchoMovimiento, int anchoDetalle)
{
    return {{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("Hora"), QStringLiteral("Hora"), true, 50},
            {QStringLiteral("Movimiento"), QStringLiteral("Movimiento"), true, anchoMovimiento},
            {QStringLiteral("Detalle"), QStringLiteral("Detalle"), true, anchoDetalle},
            {QStringLiteral("Total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario "), true, 100}};
}

QList<ColumnaModelo> ColumnasCierresCaja()
{
    return {{QStringLiteral("nro"), QStringLiteral("Nro"), true, 60, FormatoColumna::Entero},
            {QStringLiteral("fechaIni"), QStringLiteral("Fecha inicio"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("horaIni"), QStringLiteral("Hora inicio"), true, 70},
            {QStringLiteral("fechaFin"), QStringLiteral("Fecha fin"), true, 85, FormatoColumna::Fecha},
            {QStringLiteral("horaFin"), QStringLiteral("Hora fin"), true, 70},
            {QStringLiteral("saldoAnt"), QStringLiteral("Saldo anterior"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("totalIngresos"), QStringLiteral("Total Ingresos"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("totalEgresos"), QStringLiteral("Total Egresos"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("saldo"), QStringLiteral("Saldo"), true, 100, FormatoColumna::Importe},
            {QStringLiteral("Usuario"), QStringLiteral("Usuario"), true, 100},
            {QStringLiteral("fechaAlta"), QStringLiteral("Fecha Alta"), true, 85, FormatoColumna::Fecha}};
}

namespace {

// A grid over `datos` with the label that stands in for it while empty.
TDBSortGrid *grillaConVacio(QWidget *padre, QBoxLayout *capa, const char *nombre, Dataset *datos,
                            const QList<ColumnaModelo> &columnas, const QString &textoVacio, QLabel *&vacio)
{
    // Grid and label enter the layout with the same stretch, and neither is hidden here: which of
    // the two is seen is left to the user of the view. The label goes back through `vacio`, a
    // reference to the caller's pointer.
    auto *g = new TDBSortGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->SetDataset(datos);
    g->Modelo()->DefinirColumnas(columnas);
    vacio = new QLabel(textoVacio, padre);
    vacio->setAlignment(Qt::AlignCenter);
    capa->addWidget(g, 1);
    capa->addWidget(vacio, 1);
    return g;
}

} // namespace

VistasMovimientosCaja CrearVistasMovimientosCaja(QWidget *padre, Dataset *todos, const QList<ColumnaModelo> &columnas,
                                                 Dataset *entradas, Dataset *salidas, QMenu *menu,
                                                 const std::function<void(Dataset &)> &alDobleClic)
{
    VistasMovimientosCaja v;
    v.pestanias = new QTabWidget(padre);
    v.pestanias->setObjectName(QStringLiteral("PCMovimientos"));

    v.unificada = new QWidget(v.pestanias);
    auto *lu = new QVBoxLayout(v.unificada);
    v.movimientos = grillaConVacio(v.unificada, lu, "DBGMovimientos", todos, columnas,
                                   QStringLiteral("No se registran movimientos de caja abiertos"), v.sinMovimientos);
    v.pestanias->addTab(v.unificada, QStringLiteral("Vista unificada"));
    // The lambda below runs long after this function has returned, so it copies this pointer
    // instead of referring to the local `v`.
    TDBSortGrid *grilla = v.movimientos;
    grilla->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, so the viewport maps
    // it; mapping from the grid itself would misplace the menu by the height of the header. With
    // `menu` as the context, the connection ends when the menu is destroyed.
    QObject::connect(grilla, &QWidget::customContextMenuRequested, menu,
                     [grilla, menu](const QPoint &p) { menu->popup(grilla->viewport()->mapToGlobal(p)); });

    v.ingresosEgresos = new QWidget(v.pestanias);
    auto *lie = new QHBoxLayout(v.ingresosEgresos);
    // Captures by reference, which holds because it is called only within this function; it sets
    // the caller's label pointer through `vacio`.
    auto lado = [&](const char *nombre, Dataset *datos, const QString &titulo, const QString &textoVacio,
                    QLabel *&vacio) {
        auto *l = new QVBoxLayout;
        TDBSortGrid *g = grillaConVacio(v.ingresosEgresos, l, nombre, datos, ColumnasLadoCaja(titulo), textoVacio, vacio);
        lie->addLayout(l, 1);
        // This inner lambda outlives the function, so it copies the dataset pointer and the
        // handler. The index of the signal is dropped: the handler gets the side's dataset, not a
        // row number.
        QObject::connect(g, &QAbstractItemView::doubleClicked, g, [datos, alDobleClic] { alDobleClic(*datos); });
        return g;
    };
    v.ingresos = lado("DBGIngresos", entradas, QStringLiteral("Ingreso"), QStringLiteral("No se registran ingresos"),
                      v.sinIngresos);
    v.egresos = lado("DBGEgresos", salidas, QStringLiteral("Egreso"), QStringLiteral("No se registran egresos"),
                     v.sinEgresos);
    v.pestanias->addTab(v.ingresosEgresos, QStringLiteral("Vista ingresos vs egresos"));
    return v;
}

namespace {
// A cash book's footer: its buttons at the left and its totals at the right,
// in one row where the window is wide enough; in a narrower one (a screen of
// 1024 pixels with the side panel open) the totals go under the buttons
// instead of widening the window past its room.
class FilaPieCaja : public QWidget
{
public:
    // The two groups live in layouts of their own inside m_capa, so changing its direction moves
    // them whole and no widget has to be rebuilt.
    explicit FilaPieCaja(QWidget *padre) : QWidget(padre)
    {
        m_capa = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_capa->setContentsMargins(0, 0, 0, 0);
        botones = new QHBoxLayout;
        totales = new QHBoxLayout;
        m_capa->addLayout(botones);
        m_capa->addLayout(totales);
    }

    QHBoxLayout *botones = nullptr;
    QHBoxLayout *totales = nullptr;

    // The width asked for is that of the wider group alone, as when stacked. With groups of 400
    // and 500 pixels it is 500; asking for the whole row would keep the window from shrinking to
    // the point where the totals go below.
    QSize minimumSizeHint() const override
    {
        const QSize b = botones->minimumSize();
        const QSize t = totales->minimumSize();
        return QSize(std::max(b.width(), t.width()), alto(b, t));
    }
    // The preferred width is that of one row even while stacked, so that the parent offers the
    // room to return to it. Only the height follows the present direction.
    QSize sizeHint() const override
    {
        const QSize b = botones->sizeHint();
        const QSize t = totales->sizeHint();
        return QSize(b.width() + m_capa->spacing() + t.width(), alto(b, t));
    }

protected:
    // Its width changed, or what it holds ("Cerrar caja" shown or hidden).
    bool event(QEvent *e) override
    {
        const bool r = QWidget::event(e);
        if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)
            acomodar();
        return r;
    }

private:
    void acomodar()
    {
        // With minimum widths of 400 and 500 and a spacing of 6, one row needs 906: at 906 pixels
        // the groups stand side by side, at 905 they are stacked.
        const int unaFila = botones->minimumSize().width() + m_capa->spacing() + totales->minimumSize().width();
        const auto direccion = width() >= unaFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Both size hints take their height from the direction, so the parent is told to ask for
        // them again, and only when the direction really changes.
        if (m_capa->direction() != direccion) {
            m_capa->setDirection(direccion);
            updateGeometry();
        }
    }

    // Heights of 30 and 24 with a spacing of 6 give 30 side by side and 60 stacked.
    int alto(const QSize &b, const QSize &t) const
    {
        return m_capa->direction() == QBoxLayout::LeftToRight ? std::max(b.height(), t.height())
                                                              : b.height() + m_capa->spacing() + t.height();
    }

    QBoxLayout *m_capa = nullptr;
};
}

PieCaja CrearPieCaja(QWidget *padre, const QList<QAction *> &acciones, QAction *cerrar)
{
    PieCaja p;
    auto *fila = new FilaPieCaja(padre);
    p.fila = fila;
    p.barra = new TBarraBotones(fila);
    p.barra->setObjectName(QStringLiteral("TBBotones"));
    p.barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction *a : acciones)
        p.barra->addAction(a);
    // The separator is an action of its own and does not follow the visibility of `cerrar`, so it
    // is handed back for the window to switch along with it.
    p.separadorCerrar = p.barra->addSeparator();
    p.barra->addAction(cerrar);
    fila->botones->addWidget(p.barra);
    // One stretch after the buttons and one before the totals keep the first at the left and the
    // second at the right, in one row and stacked alike.
    fila->botones->addStretch(1);
    fila->totales->addStretch(1);
    p.totalIngresos =
        AgregarTotalAlPie(fila, fila->totales, QStringLiteral("TOTAL INGRESOS:"), QStringLiteral("LTotalIngresos"));
    p.totalEgresos =
        AgregarTotalAlPie(fila, fila->totales, QStringLiteral("TOTAL EGRESOS:"), QStringLiteral("LTotalEgresos"));
    p.saldo = AgregarTotalAlPie(fila, fila->totales, QStringLiteral("SALDO:"), QStringLiteral("LSaldo"));
    return p;
}
