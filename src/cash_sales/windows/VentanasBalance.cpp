/*
 * Builds the two cash panels, the profit balance and the balance by business unit, and the two
 * dialogs opened from the first one: the movement detail and the fee division. The data live in
 * one TFDMCaja that panel and dialogs share: a click on Analizar makes it process the period, and
 * then grids, totals and charts are refreshed from its data sets. Moving through a list or
 * processing the balance inside a dialog therefore changes the panel's data too. A dialog needs
 * Inicializar before it is shown, because that sets its m_dm. The prints take their totals from
 * the texts of the labels.
 */
#include "cash_sales/windows/VentanasBalance.h"

#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/UnidadesDeNegocio.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QColor>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Read when LAyuda is clicked, not when the panel is built, so a change of the setting takes
// effect without opening the panel again.
constexpr ClaveIni AyudaBalanceCaja{ClavesIni::Instalacion, "AyudaBalanceCaja", ""};

// setStyleSheet replaces the whole sheet of a widget, so each of the three repeats the bold
// weight; a colour without it would turn the figure to normal weight.
const QString ColorGanancia = QStringLiteral("color: #008000; font-weight: bold");
const QString ColorPerdida = QStringLiteral("color: #c00000; font-weight: bold");
const QString ColorNeutro = QStringLiteral("font-weight: bold");

// A grid over a data set, with the caption that stands in its place while it
// has no rows.
struct GrillaConVacio {
    // Both widgets belong to the Qt parent they were created with; this pair just carries the
    // pointers and can be copied freely.
    TDBSortGrid *grilla = nullptr;
    QLabel *vacio = nullptr;
};
// Puts grid and caption in the same layout with equal stretch, so whichever is visible fills the
// space. The caption starts hidden and mostrarGrilla swaps the two once the data are known. The
// dialogs pass a null datos and attach their data set later, in Inicializar; the columns are
// already defined by then.
GrillaConVacio grillaConVacio(QWidget *padre, QVBoxLayout *capa, Dataset *datos, const char *nombre,
                              const QList<ColumnaModelo> &columnas, const QString &textoVacio)
{
    GrillaConVacio g;
    g.grilla = new TDBSortGrid(padre);
    g.grilla->setObjectName(QLatin1String(nombre));
    g.grilla->SetDataset(datos);
    g.grilla->Modelo()->DefinirColumnas(columnas);
    g.grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.vacio = new QLabel(textoVacio, padre);
    g.vacio->setAlignment(Qt::AlignCenter);
    g.vacio->setVisible(false);
    capa->addWidget(g.grilla, 1);
    capa->addWidget(g.vacio, 1);
    return g;
}

// Keeps exactly one of the two visible. It must be called again after each reading of the data,
// since nothing here listens to the data set.
void mostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas)
{
    grilla->setVisible(hayFilas);
    vacio->setVisible(!hayFilas);
}

// Adds one row to a totals box, caption in column 0 and amount in column 1, and returns the
// amount's label, the one the caller must keep to write the value. The minimum width stops the box
// from shrinking around a short figure such as 0,00.
QLabel *etiquetaTotal(QWidget *padre, QGridLayout *g, int fila, const QString &rotulo, const char *nombre)
{
    auto *r = new QLabel(rotulo, padre);
    r->setStyleSheet(ColorNeutro);
    g->addWidget(r, fila, 0);
    auto *v = new QLabel(QStringLiteral("0,00"), padre);
    v->setObjectName(QLatin1String(nombre));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setMinimumWidth(120);
    v->setStyleSheet(ColorNeutro);
    g->addWidget(v, fila, 1);
    return v;
}

QToolButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    return BotonDeTexto(padre, QLatin1String(nombre), texto);
}

// The href is what makes the label emit linkActivated when clicked; its value is not used. The
// text is escaped because the label reads it as rich text, where a "<" or "&" would be taken as
// markup.
QLabel *enlace(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// The view takes ownership of the new chart, and ArmarGraficoBarras refills that same chart on
// later readings. With the animations off, the bars stand at their final values as soon as they
// are drawn.
QChartView *vistaGrafico(QWidget *padre, const char *nombre)
{
    auto *v = new QChartView(new QChart, padre);
    v->setObjectName(QLatin1String(nombre));
    v->setRenderHint(QPainter::Antialiasing);
    v->chart()->setAnimationOptions(QChart::NoAnimation);
    return v;
}

// Green above 0, red below, the window's colour at 0; the frame follows.
void colorear(QLabel *valor, QFrame *marco, const Importe &monto)
{
    const QString estilo = monto.Signo() > 0 ? ColorGanancia : monto.Signo() < 0 ? ColorPerdida : ColorNeutro;
    valor->setStyleSheet(estilo);
    if (marco) {
        const QString borde = monto.Signo() > 0   ? QStringLiteral("#008000")
                              : monto.Signo() < 0 ? QStringLiteral("#c00000")
                                                  : QStringLiteral("palette(mid)");
        // The rule names the frame because QLabel derives from QFrame: a plain QFrame rule would
        // also draw the border around the labels inside. The frame must thus have its object name
        // set before this runs.
        marco->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }").arg(marco->objectName(), borde));
    }
}

QString textoPeriodo(bool consideraFechas, const QDate &desde, const QDate &hasta)
{
    // Without a date range the two dates are ignored, whatever they hold.
    if (!consideraFechas)
        return QStringLiteral("Desde el inicio de las actividades");
    return QStringLiteral("Desde ") + FormatearFecha(desde) + QStringLiteral(" -- Hasta ") + FormatearFecha(hasta);
}

// The expenses spread to the business units: the positive shares of the
// unit rows (the row "Egresos" holds their whole, negative), each as shown.
Importe egresosDeLasUnidades(const Dataset &balance)
{
    SumaComoSeMuestra t;
    for (int i = 0; i < balance.CantidadFilas(); ++i) {
        const Importe v = LeerImporte(balance.Valor(i, QStringLiteral("TotalEgresos")));
        // With the unit rows at 60,00 and 40,00 and the row "Egresos" at -100,00 the result is
        // 100,00. Adding the negative row as well would bring it to 0,00.
        if (v.Signo() > 0)
            t += v;
    }
    return t.Total();
}

// Proposes the current month up to today: opened on 17 March, it offers 1 March to 17 March. The
// button is created but not placed in the row, because the business unit panel puts its unit
// selector between the dates and the button; each caller adds it where it belongs.
PeriodoBalance periodo(QWidget *padre, QHBoxLayout *fila)
{
    PeriodoBalance p;
    // Read once, so that both dates come from the same day even if midnight passes meanwhile.
    const QDate hoy = Reloj::Hoy();
    fila->addWidget(new QLabel(QStringLiteral("Desde:"), padre));
    p.desde = SelectorFecha(padre, QStringLiteral("dtpDesde"), QDate(hoy.year(), hoy.month(), 1));
    fila->addWidget(p.desde);
    fila->addWidget(new QLabel(QStringLiteral("Hasta:"), padre));
    p.hasta = SelectorFecha(padre, QStringLiteral("dtpHasta"), hoy);
    fila->addWidget(p.hasta);
    p.analizar = boton(padre, "BAnalizar", QStringLiteral("Analizar período"));
    return p;
}

// Shared by the monthly grids of both panels. Keep the balance column last: the business unit
// panel retitles it through last().
QList<ColumnaModelo> columnasMensual()
{
    return {Columna(QStringLiteral("mes"), QStringLiteral("Mes"), FormatoColumna::Texto, 110),
            Columna(QStringLiteral("anio"), QStringLiteral("Año"), FormatoColumna::Texto, 60),
            Columna(QStringLiteral("totalIngresos"), QStringLiteral("Total Ingresos"), FormatoColumna::Importe, 130),
            Columna(QStringLiteral("totalEgresos"), QStringLiteral("Total Egresos"), FormatoColumna::Importe, 130),
            Columna(QStringLiteral("margen"), QStringLiteral("Saldo"), FormatoColumna::Importe, 130)};
}
}

namespace {

// A name in two lines, broken at the blank nearest its middle.
QString enDosLineas(const QString &nombre)
{
    // Stays -1 when the name has no blank, and the name is then returned whole.
    int mejor = -1;
    // The comparison is strict, so of two blanks equally near the first one wins: "Compra y Venta"
    // has 14 characters and blanks at 6 and 8, both one away from 7, and breaks as "Compra" over
    // "y Venta". The blank itself is dropped.
    for (int i = 0; i < nombre.size(); ++i)
        if (nombre.at(i) == QLatin1Char(' ') && (mejor < 0 || qAbs(i - nombre.size() / 2) < qAbs(mejor - nombre.size() / 2)))
            mejor = i;
    return mejor < 0 ? nombre : nombre.left(mejor) + QStringLiteral("<br>") + nombre.mid(mejor + 1);
}

// Keeps the texts of a bar chart apart once its plot is laid out: the values
// stand upright over (under) their bars, with room for them above the
// tallest bar and below the deepest, and a name longer than its share of the
// axis goes on in a second line.
void acomodarTextos(QChart *grafico)
{
    // The changes made to the axes below can alter the plot area, and its signal calls this
    // function again. The flag, kept on the chart itself, makes that inner call return at once
    // instead of recursing.
    if (grafico->property("acomodando").toBool())
        return;
    const QList<QAbstractSeries *> series = grafico->series();
    auto *barras = series.isEmpty() ? nullptr : qobject_cast<QBarSeries *>(series.first());
    const QList<QAbstractAxis *> verticales = grafico->axes(Qt::Vertical);
    const QList<QAbstractAxis *> horizontales = grafico->axes(Qt::Horizontal);
    auto *ejeY = verticales.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(verticales.first());
    auto *ejeX = horizontales.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(horizontales.first());
    const QRectF area = grafico->plotArea();
    // A chart not laid out yet has an empty plot area, and the divisions below need a real size.
    // Returning is enough: the plotAreaChanged signal brings the call back when the chart gets its
    // size.
    if (!barras || !ejeY || !ejeX || area.height() <= 0 || area.width() <= 0)
        return;
    // Raised after the early returns, so none of them can leave it set and block the later calls.
    grafico->setProperty("acomodando", true);

    // The full names as ArmarGraficoBarras stored them. The axis categories may already hold a
    // broken name from an earlier layout; measuring from the originals lets a name go back to one
    // line when the plot widens.
    const QStringList nombres = ejeX->property("nombres").toStringList();
    if (!nombres.isEmpty()) {
        const QFontMetricsF medida(ejeX->labelsFont());
        // The width a name may take, less 8 pixels so that neighbours do not touch: a plot 500
        // wide with 5 names gives 500 / 5 - 8 = 92, and a name of 110 is broken in two.
        const double hueco = area.width() / nombres.size() - 8;
        QStringList rotulos;
        for (const QString &n : nombres)
            rotulos << (medida.horizontalAdvance(n) > hueco ? enDosLineas(n) : n);
        if (rotulos != ejeX->categories()) {
            // Replaced one by one, and just where the text differs, so the categories keep their
            // order under the bars. The axis is left alone when nothing changed.
            const QStringList antes = ejeX->categories();
            for (int i = 0; i < antes.size() && i < rotulos.size(); ++i)
                if (antes.at(i) != rotulos.at(i))
                    ejeX->replace(antes.at(i), rotulos.at(i));
        }
    }

    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    // Both extremes start at zero, so the line the bars stand on remains inside the range even
    // when the values share one sign.
    double maximo = 0, minimo = 0, largo = 0;
    for (QBarSet *conjunto : barras->barSets()) {
        const QFontMetricsF medida(conjunto->labelFont());
        for (int i = 0; i < conjunto->count(); ++i) {
            const double v = conjunto->at(i);
            maximo = qMax(maximo, v);
            minimo = qMin(minimo, v);
            // Measured as the value reads with separators and two decimals, for example
            // 1.234.567,50. The labels stand upright, so this width is the height they need.
            largo = qMax(largo, medida.horizontalAdvance(local.toString(v, 'f', 2)));
        }
    }
    // The share of the plot's height an upright value takes, with a margin.
    const double k = qMin(0.4, (largo + 12) / area.height());
    double arriba = maximo, abajo = minimo;
    if (maximo > 0 && minimo < 0) {
        // The full length must hold the bars plus a share k at both ends, so total = (maximo -
        // minimo) + 2k * total, solved for total. With 600, -200 and k = 0.1 it is 800 / 0.8 =
        // 1000, and the axis runs from -300 to 700, with 100 free on each side.
        const double total = (maximo - minimo) / (1 - 2 * k);
        arriba = maximo + k * total;
        abajo = minimo - k * total;
    } else if (maximo > 0) {
        // Bars on one side need room at that end alone: 1000 with k = 0.24 gives 1000 / 0.76,
        // about 1316. The other end stays at zero.
        arriba = maximo / (1 - k);
    } else if (minimo < 0) {
        abajo = minimo / (1 - k);
    }
    // Fails when the values are all zero; the range set by ArmarGraficoBarras is then kept, and
    // the logarithm below does not receive a zero.
    if (arriba > abajo) {
        // Round figures on the axis: a step of 1, 2 or 5 times a power of ten.
        const double crudo = (arriba - abajo) / 4;
        // The power of ten at or below the raw step: a range of 1316 gives a raw step of 329 and a
        // power of 100.
        const double potencia = std::pow(10.0, std::floor(std::log10(crudo)));
        // The starting value serves raw steps between 5 and 10 powers, where the loop finds no
        // match. For 329 the loop passes over 100 and 200 and stops at 500; for 700 it finds
        // nothing and the step is 500 as well, with more marks on the axis.
        double paso = potencia * 5;
        for (const double f : {1.0, 2.0, 5.0})
            if (crudo <= f * potencia) {
                paso = f * potencia;
                break;
            }
        // Widened outwards to whole steps, which can add room but not take it from the texts: with
        // a step of 500, 1316 rises to 1500 and 0 stays.
        arriba = std::ceil(arriba / paso) * paso;
        abajo = std::floor(abajo / paso) * paso;
        ejeY->setRange(abajo, arriba);
        // One mark more than there are intervals: 0 to 1500 by 500 makes 3 intervals and 4 marks.
        // Rounding instead of truncating keeps a quotient like 2.9999 from losing a mark.
        ejeY->setTickCount(int(std::lround((arriba - abajo) / paso)) + 1);
    }
    grafico->setProperty("acomodando", false);
}

} // namespace

// Rebuilds the whole chart from the rows of the data set: one category for each row, one bar set
// for each series. It may be called again on the same chart, since the old series and axes are
// taken off first.
void ArmarGraficoBarras(QChart *grafico, const Dataset &datos, const QString &campoEtiqueta,
                        const QList<SerieGrafico> &series, bool leyenda)
{
    grafico->removeAllSeries();
    // axes() returns a copy of the list, so taking axes off the chart inside the loop does not
    // disturb it. Axes left behind would pile up with each new reading.
    for (QAbstractAxis *eje : grafico->axes())
        grafico->removeAxis(eje);
    // Numbers as the agency reads them: thousands separated, at most two
    // decimals ("#,##0.##").
    grafico->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    grafico->setLocalizeNumbers(true);
    auto *barras = new QBarSeries;
    QStringList etiquetas;
    double menor = 0, mayor = 0; // the bars start at zero
    for (int i = 0; i < datos.CantidadFilas(); ++i)
        etiquetas << datos.Valor(i, campoEtiqueta).toString();
    for (const SerieGrafico &s : series) {
        auto *conjunto = new QBarSet(s.titulo);
        conjunto->setLabelColor(QColor(40, 40, 40)); // over the background, above or below the bar
        // The chart only draws: the values come from the stored amounts.
        for (int i = 0; i < datos.CantidadFilas(); ++i) {
            // Rounded while still an exact amount and turned into a double last, so 2,345 becomes
            // 2,35 and -2,345 becomes -2,35; rounding the double could fall on either side of the
            // half. One value is appended for each row, in row order, which keeps the bar over its
            // own category.
            const double valor =
                LeerImporte(datos.Valor(i, s.campo)).Redondear(2, ModoRedondeo::MitadLejosDeCero).ADouble();
            conjunto->append(valor);
            menor = std::min(menor, valor);
            mayor = std::max(mayor, valor);
        }
        barras->append(conjunto);
    }
    // The series must be in the chart before the axes are attached to it, and each axis must be
    // added to the chart before its attachAxis; Qt refuses the link otherwise.
    grafico->addSeries(barras);
    auto *ejeX = new QBarCategoryAxis;
    ejeX->append(etiquetas);
    // Kept apart from the categories because acomodarTextos rewrites those with line breaks.
    ejeX->setProperty("nombres", etiquetas);
    ejeX->setTruncateLabels(false);
    grafico->addAxis(ejeX, Qt::AlignBottom);
    barras->attachAxis(ejeX);
    auto *ejeY = new QValueAxis;
    ejeY->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(ejeY, Qt::AlignLeft);
    barras->attachAxis(ejeY);
    // The range comes from the values; without rows, or with every value
    // zero, there is nothing to scale to and the chart draws empty over a
    // range of its own.
    if (mayor > menor) {
        // A first range, used until the plot has a size; acomodarTextos then sets a wider one with
        // room for the texts.
        ejeY->setRange(menor, mayor);
        ejeY->applyNiceNumbers();
    } else {
        // Two whole marks: the labels, without decimals, must not repeat.
        ejeY->setRange(menor, menor + 1);
        // From 0 to 1 with two marks the axis reads 0 and 1. More marks would fall on fractions,
        // which the format without decimals shows as repeated zeros and ones.
        ejeY->setTickCount(2);
    }
    // These are significant digits, 6 by default in Qt, too few for amounts: 1234567.89 would come
    // out in exponent form.
    barras->setLabelsPrecision(15);
    barras->setLabelsFormat(QStringLiteral("@value"));
    barras->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // acomodarTextos takes the width of a text as its height, which holds just for upright labels.
    // Changing the angle means changing that calculation too.
    barras->setLabelsAngle(-90);
    barras->setLabelsVisible(true);
    grafico->legend()->setVisible(leyenda);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    // Room and lines for the texts, each time the plot is laid out.
    if (!grafico->property("acomodaTextos").toBool()) {
        // The chart outlives its contents and this function runs on each reading, so a mark on the
        // chart keeps a single connection. Otherwise one more handler would be added each time.
        grafico->setProperty("acomodaTextos", true);
        QObject::connect(grafico, &QChart::plotAreaChanged, grafico, [grafico] { acomodarTextos(grafico); });
    }
    // New values in a chart of the same size emit no plotAreaChanged, so the texts are arranged
    // here as well.
    acomodarTextos(grafico);
}

// ============================================================ profit balance

TFPanelBalanceCaja::TFPanelBalanceCaja(TFDMCaja *dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    // Builds the pages and binds the grids to the data sets of m_dm, without reading anything. The
    // figures arrive with ProcesarBalance, and the optional controls stay hidden until
    // AplicarOpciones.
    setObjectName(QStringLiteral("TSBalance"));
    auto *principal = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    CBConsideraFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), this);
    CBConsideraFechas->setObjectName(QStringLiteral("CBConsideraFechas"));
    CBConsideraFechas->setChecked(true);
    CBConsideraFechas->setVisible(false);
    cabecera->addWidget(CBConsideraFechas);
    const PeriodoBalance p = periodo(this, cabecera);
    dtpDesde = p.desde;
    dtpHasta = p.hasta;
    BAnalizar = p.analizar;
    cabecera->addWidget(BAnalizar);
    cabecera->addSpacing(16);
    CBDepositos = new QCheckBox(QStringLiteral("Incluir cobros vía depósitos en banco"), this);
    CBDepositos->setObjectName(QStringLiteral("CBDepositos"));
    // Checked before its toggled signal is connected further down, so building the panel does not
    // start a balance.
    CBDepositos->setChecked(true);
    CBDepositos->setVisible(false);
    cabecera->addWidget(CBDepositos);
    m_progreso = std::make_unique<TiraProgreso>();
    m_progreso->Crear(this, QStringLiteral("gProgreso"));
    PProcesando = m_progreso->Panel();
    gProgreso = m_progreso->Barra();
    // The row keeps its height whether the gauge shows or not.
    QSizePolicy espacio = PProcesando->sizePolicy();
    espacio.setRetainSizeWhenHidden(true);
    PProcesando->setSizePolicy(espacio);
    cabecera->addWidget(PProcesando, 1);
    cabecera->addStretch(1);
    principal->addLayout(cabecera);

    PCBalance = new QTabWidget(this);
    PCBalance->setObjectName(QStringLiteral("PCBalance"));
    principal->addWidget(PCBalance, 1);

    // --- control panel
    TSPanelControl = new QWidget(PCBalance);
    TSPanelControl->setObjectName(QStringLiteral("TSPanelControl"));
    auto *lp = new QHBoxLayout(TSPanelControl);
    auto *grillas = new QVBoxLayout;
    // Builds one side of the control panel, title, link and grid, and hands its widgets back
    // through the reference parameters. The two calls add to the same vertical layout, so their
    // order is the order on screen.
    auto lado = [&](const QString &titulo, const QString &nota, Dataset *datos, const char *nombreGrilla,
                    const char *nombreEnlace, TDBSortGrid *&grilla, QLabel *&vacio, QLabel *&verDetalles) {
        auto *fila = new QHBoxLayout;
        auto *t = new QLabel(titulo, TSPanelControl);
        t->setStyleSheet(ColorNeutro);
        fila->addWidget(t);
        fila->addWidget(new QLabel(nota, TSPanelControl));
        fila->addStretch(1);
        verDetalles = enlace(TSPanelControl, nombreEnlace, QStringLiteral("ver detalles"));
        fila->addWidget(verDetalles);
        grillas->addLayout(fila);
        const GrillaConVacio g = grillaConVacio(
            TSPanelControl, grillas, datos, nombreGrilla,
            {Columna(QStringLiteral("concepto"), QStringLiteral("Concepto"), FormatoColumna::Texto, 320),
             Columna(QStringLiteral("total"), QStringLiteral("Total"), FormatoColumna::Importe, 130)},
            QStringLiteral("No se encontraron registros"));
        grilla = g.grilla;
        vacio = g.vacio;
    };
    lado(QStringLiteral("INGRESOS:"), QStringLiteral("Movimientos que generan ganancias"), m_dm->qEntradasBalance,
         "DBGEntradas", "LVerDetallesEntradas", DBGEntradas, LSinEntradas, LVerDetallesEntradas);
    lado(QStringLiteral("EGRESOS:"), QStringLiteral("Movimientos de salida aplicados sobre las ganancias"),
         m_dm->qSalidasBalance, "DBGSalidas", "LVerDetallesSalidas", DBGSalidas, LSinSalidas, LVerDetallesSalidas);
    auto *nota = new QLabel(
        QStringLiteral("(*) Solo se consideran las entidades configuradas como \"Resta en caja como Salida\"."),
        TSPanelControl);
    nota->setWordWrap(true);
    grillas->addWidget(nota);
    lp->addLayout(grillas, 1);

    auto *derecha = new QVBoxLayout;
    FSaldo = new QFrame(TSPanelControl);
    FSaldo->setObjectName(QStringLiteral("FSaldo"));
    auto *gt = new QGridLayout(FSaldo);
    LTotalIngresos = etiquetaTotal(FSaldo, gt, 0, QStringLiteral("Total Ingresos:"), "LTotalIngresos");
    LTotalEgresos = etiquetaTotal(FSaldo, gt, 1, QStringLiteral("Total Egresos (*):"), "LTotalEgresos");
    LSaldo = etiquetaTotal(FSaldo, gt, 2, QStringLiteral("Saldo:"), "LSaldo");
    derecha->addWidget(FSaldo);
    BImprimirBalance = boton(TSPanelControl, "BImprimirBalance", QStringLiteral("Imprimir Balance"));
    BRecalcularCaja = boton(TSPanelControl, "BRecalcularCaja", QStringLiteral("Recalcular Caja"));
    BDivisionHonorarios = boton(TSPanelControl, "BDivisionHonorarios", QStringLiteral("División de Honorarios"));
    // AplicarOpciones shows it for the agencies that divide their fees.
    BDivisionHonorarios->setVisible(false);
    for (QToolButton *b : {BImprimirBalance, BRecalcularCaja, BDivisionHonorarios}) {
        b->setMinimumWidth(180);
        derecha->addWidget(b);
    }
    derecha->addStretch(1);
    LAyuda = enlace(TSPanelControl, "LAyuda", QStringLiteral("¿cómo funciona el balance de caja?"));
    derecha->addWidget(LAyuda);
    lp->addLayout(derecha);
    PCBalance->addTab(TSPanelControl, QStringLiteral("Panel de control"));

    // --- monthly summary
    TSResumenMensual = new QWidget(PCBalance);
    TSResumenMensual->setObjectName(QStringLiteral("TSResumenMensual"));
    auto *lr = new QVBoxLayout(TSResumenMensual);
    const GrillaConVacio resumen = grillaConVacio(TSResumenMensual, lr, m_dm->CDS_Resumen_Mensual, "DBGResumen",
                                                  columnasMensual(), QStringLiteral("No se registran movimientos"));
    DBGResumen = resumen.grilla;
    LSinResumen = resumen.vacio;
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    LResumenIngresos = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("TOTAL INGRESOS:"), QStringLiteral("LResumenIngresos"));
    LResumenEgresos = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("TOTAL EGRESOS:"), QStringLiteral("LResumenEgresos"));
    LResumenSaldo = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("SALDO:"), QStringLiteral("LResumenSaldo"));
    lr->addLayout(pie);
    PCBalance->addTab(TSResumenMensual, QStringLiteral("Resumen mensual"));

    // --- charts
    TSGraficoMensual = new QWidget(PCBalance);
    TSGraficoMensual->setObjectName(QStringLiteral("TSGraficoMensual"));
    GraficoMensual = vistaGrafico(TSGraficoMensual, "GraficoMensual");
    (new QVBoxLayout(TSGraficoMensual))->addWidget(GraficoMensual);
    PCBalance->addTab(TSGraficoMensual, QStringLiteral("Gráfico mensual"));
    TSEvolucion = new QWidget(PCBalance);
    TSEvolucion->setObjectName(QStringLiteral("TSEvolucion"));
    GraficoEvolucion = vistaGrafico(TSEvolucion, "GraficoEvolucion");
    (new QVBoxLayout(TSEvolucion))->addWidget(GraficoEvolucion);
    PCBalance->addTab(TSEvolucion, QStringLiteral("Evolución de ganancias"));

    // Wraps a handler into a slot without arguments that runs it through EjecutarMostrandoErrores.
    // Qt does not support an exception leaving a slot, and the handlers below reach code that can
    // throw. The handler is captured by value because the slot outlives this constructor.
    auto ejecutar = [this](const std::function<void()> &f) { return [f] { EjecutarMostrandoErrores(f); }; };
    connect(BAnalizar, &QToolButton::clicked, this, ejecutar([this] { ProcesarBalance(); }));
    connect(CBDepositos, &QCheckBox::toggled, this, ejecutar([this] { ProcesarBalance(); }));
    connect(CBConsideraFechas, &QCheckBox::toggled, this, [this](bool si) {
        dtpDesde->setEnabled(si);
        dtpHasta->setEnabled(si);
    });
    connect(LVerDetallesEntradas, &QLabel::linkActivated, this, ejecutar([this] { AVerDetallesExecute(true); }));
    connect(LVerDetallesSalidas, &QLabel::linkActivated, this, ejecutar([this] { AVerDetallesExecute(false); }));
    connect(DBGEntradas, &QAbstractItemView::doubleClicked, this, ejecutar([this] { AVerDetallesExecute(true); }));
    connect(DBGSalidas, &QAbstractItemView::doubleClicked, this, ejecutar([this] { AVerDetallesExecute(false); }));
    connect(BImprimirBalance, &QToolButton::clicked, this, ejecutar([this] { AImprimirBalanceExecute(); }));
    connect(BDivisionHonorarios, &QToolButton::clicked, this, ejecutar([this] { ADivisionHonorariosExecute(); }));
    connect(BRecalcularCaja, &QToolButton::clicked, this, &TFPanelBalanceCaja::RecalcularCaja);
    connect(LAyuda, &QLabel::linkActivated, this, [this] {
        // The spaces around the configured address are trimmed before it is opened. When
        // AbrirDireccion returns false the user gets a message instead of a click with no effect.
        if (!AbrirDireccion(LeerIniInstalacion(AyudaBalanceCaja).trimmed(), EsquemasWeb))
            MostrarInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
    });
}

// Defined here, where TiraProgreso is a complete type, which the unique_ptr in m_progreso needs in
// order to delete it.
TFPanelBalanceCaja::~TFPanelBalanceCaja() = default;

void TFPanelBalanceCaja::AplicarOpciones(bool conFiltroDepositos, bool usaDivisionHonorarios)
{
    // Remembered apart from the check box's visibility, because IncluyeDepositos needs to know
    // whether the filter is offered, not whether it is on screen at that moment.
    m_conFiltroDepositos = conFiltroDepositos;
    CBDepositos->setVisible(conFiltroDepositos);
    BDivisionHonorarios->setVisible(usaDivisionHonorarios);
    // The agencies that divide their fees see no monthly views.
    for (QWidget *w : {TSResumenMensual, TSGraficoMensual, TSEvolucion})
        PCBalance->setTabVisible(PCBalance->indexOf(w), !usaDivisionHonorarios);
}

bool TFPanelBalanceCaja::IncluyeDepositos() const
{
    // Where the filter is not offered the deposits count, whatever the hidden box holds. Where it
    // is offered, the box decides.
    return !m_conFiltroDepositos || CBDepositos->isChecked();
}

void TFPanelBalanceCaja::MostrarTotales()
{
    // Reads the totals from m_dm each time instead of adding anything up here, so it can also be
    // called after a dialog has processed the balance again.
    m_ingresos = m_dm->TotalEntradasBalance();
    m_egresos = m_dm->TotalSalidasBalance();
    LTotalIngresos->setText(FormatearImporte(m_ingresos, 2));
    LTotalEgresos->setText(FormatearImporte(m_egresos, 2));
    LSaldo->setText(FormatearImporte(Saldo(), 2));
    // Incomes turn green above zero and expenses red below zero, as the expenses come as a
    // negative total. At zero both keep the neutral style, so an empty period shows no colour.
    LTotalIngresos->setStyleSheet(m_ingresos.Signo() > 0 ? ColorGanancia : ColorNeutro);
    LTotalEgresos->setStyleSheet(m_egresos.Signo() < 0 ? ColorPerdida : ColorNeutro);
    colorear(LSaldo, FSaldo, Saldo());
    mostrarGrilla(DBGEntradas, LSinEntradas, !m_dm->qEntradasBalance->Vacio());
    mostrarGrilla(DBGSalidas, LSinSalidas, !m_dm->qSalidasBalance->Vacio());
}

void TFPanelBalanceCaja::ProcesarBalance()
{
    // Runs the whole chain: balance, totals, monthly summary, charts. The context and the deposits
    // option are read once at the start, so the balance and the monthly summary work under the
    // same company context.
    CursorEspera espera;
    // The steps: the balance read, its totals shown, the monthly summary
    // built, the summary and the charts shown.
    ProgresoEnCurso progreso(*m_progreso, 4);
    try {
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        const bool depositos = IncluyeDepositos();
        m_dm->ProcesarBalance(ctx, depositos, dtpDesde->date(), dtpHasta->date(), CBConsideraFechas->isChecked());
        progreso.Avanzar();
        MostrarTotales();
        progreso.Avanzar();
        m_dm->ArmarResumenMensual(ctx, dtpDesde->date(), dtpHasta->date());
        progreso.Avanzar();
    } catch (const ErrorVardelia &e) {
        // The gauge and the wait cursor are put back before the report opens, so the user does not
        // read it under a busy cursor. Returning here leaves the monthly page and the charts as
        // they were. Other kinds of exception go on to the caller.
        progreso.Terminar();
        espera.Restaurar();
        MostrarReporte(LineasErrorInesperado(QStringLiteral("cargar sus alquileres"), e.TextoCompleto(),
                                             {QStringLiteral("Por favor intente cerrando el sistema y volviendo a "
                                                             "ingresar.")}));
        return;
    }
    const Dataset &mensual = *m_dm->CDS_Resumen_Mensual;
    // The footer takes its totals from the grid's model, so it adds up the rows the user sees
    // above it. The charts below read a data set of their own, CDS_ResumenMensual_Chart.
    const DatasetModelo &meses = *DBGResumen->Modelo();
    LResumenIngresos->setText(meses.TextoTotalDe(QStringLiteral("totalIngresos")));
    LResumenEgresos->setText(meses.TextoTotalDe(QStringLiteral("totalEgresos")));
    LResumenSaldo->setText(meses.TextoTotalDe(QStringLiteral("margen")));
    mostrarGrilla(DBGResumen, LSinResumen, !mensual.Vacio());
    ArmarGraficoBarras(GraficoMensual->chart(), *m_dm->CDS_ResumenMensual_Chart, QStringLiteral("mes"),
                       {{QStringLiteral("Ingresos"), QStringLiteral("totalIngresos")},
                        {QStringLiteral("Egresos"), QStringLiteral("totalEgresos")},
                        {QStringLiteral("Saldo"), QStringLiteral("margen")}});
    // The same data with the balance alone; a legend would say nothing with a single series, so it
    // is turned off.
    ArmarGraficoBarras(GraficoEvolucion->chart(), *m_dm->CDS_ResumenMensual_Chart, QStringLiteral("mes"),
                       {{QStringLiteral("Saldo"), QStringLiteral("margen")}}, false);
    progreso.Avanzar();
}

void TFPanelBalanceCaja::AVerDetallesExecute(bool entradas)
{
    // Gives up when both sides are empty. The dialog shows incomes and expenses together, so rows
    // on one side are enough to open it.
    Dataset &lado = entradas ? *m_dm->qEntradasBalance : *m_dm->qSalidasBalance;
    if (lado.Vacio() && (entradas ? m_dm->qSalidasBalance : m_dm->qEntradasBalance)->Vacio())
        return;
    TFDetalleBalance detalle(this);
    // Inicializar hands over the data and SetPeriodo the dates that the dialog's prints need, both
    // before the modal run. The dialog works on this panel's own lists, and the concept current in
    // each is the one it opens with.
    detalle.Inicializar(*m_dm);
    detalle.SetPeriodo(CBConsideraFechas->isChecked(), dtpDesde->date(), dtpHasta->date());
    Modal::Ejecutar(detalle);
}

void TFPanelBalanceCaja::AImprimirBalanceExecute()
{
    // The totals are passed as the texts on screen, so paper and panel show the same figures.
    // Whether deposits are included comes from the filter held by m_dm, not from the check box.
    TFImpresionBalanceCajaAlq impresion(*m_dm->qEntradasBalance, *m_dm->qSalidasBalance);
    impresion.SetDatos(textoPeriodo(CBConsideraFechas->isChecked(), dtpDesde->date(), dtpHasta->date()),
                       LTotalIngresos->text(), LTotalEgresos->text(), LSaldo->text(),
                       m_dm->FiltroBalance().depositadoEnBanco);
    impresion.Previsualizar(QString(), this);
}

void TFPanelBalanceCaja::ADivisionHonorariosExecute()
{
    // The fee division receives the balance as shown, and then the period, which it needs to
    // process the balance again after a withdrawal.
    TFDivisionHonorarios division(this);
    division.Inicializar(LSaldo->text(), *m_dm);
    division.SetFiltros(-1, m_dm->FiltroBalance().depositadoEnBanco, CBConsideraFechas->isChecked(), dtpDesde->date(),
                        dtpHasta->date());
    Modal::Ejecutar(division);
    // A withdrawal made in the dialog processes the balance again in the shared m_dm, so the
    // totals here are read afresh. It does no harm when nothing was withdrawn.
    MostrarTotales();
}

// ============================================================ business units

TFPanelUnidadesNegocio::TFPanelUnidadesNegocio(TFDMCaja *dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    // Builds the pages, the floating panel for a new adjustment and the context menus, bound to
    // the data sets of m_dm. The figures arrive with ProcesarBalanceUnidadesDeNegocio.
    setObjectName(QStringLiteral("TSUnidadesNegocio"));
    auto *principal = new QVBoxLayout(this);
    auto *cabecera = new QHBoxLayout;
    const PeriodoBalance p = periodo(this, cabecera);
    dtpDesde = p.desde;
    dtpHasta = p.hasta;
    BAnalizar = p.analizar;
    cabecera->addSpacing(12);
    cabecera->addWidget(new QLabel(QStringLiteral("Unidad de negocio:"), this));
    DBLUnidad = new TDBTarvoLookupComboBox(this);
    DBLUnidad->setObjectName(QStringLiteral("DBLUnidad"));
    DBLUnidad->SetPermiteNulo(false);
    DBLUnidad->SetLista(m_dm->qUnidadDeNegocios, QStringLiteral("IdUN"), QStringLiteral("Nombre"));
    DBLUnidad->setMinimumWidth(220);
    cabecera->addWidget(DBLUnidad);
    cabecera->addWidget(BAnalizar);
    cabecera->addStretch(1);
    principal->addLayout(cabecera);
    PCUnidades = new QTabWidget(this);
    PCUnidades->setObjectName(QStringLiteral("PCUnidades"));
    principal->addWidget(PCUnidades, 1);

    // --- control panel: the balance by unit and the adjustments
    TSPanelControl = new QWidget(PCUnidades);
    TSPanelControl->setObjectName(QStringLiteral("TSPanelControlUN"));
    auto *lp = new QHBoxLayout(TSPanelControl);
    auto *izquierda = new QVBoxLayout;
    const GrillaConVacio balance = grillaConVacio(
        TSPanelControl, izquierda, m_dm->CDS_Balance_UN, "DBGBalanceUN",
        {Columna(QStringLiteral("UnidadNegocio"), QStringLiteral("Unidad de Negocio"), FormatoColumna::Texto, 220),
         Columna(QStringLiteral("TotalIngresos"), QStringLiteral("Total Ingresos"), FormatoColumna::Importe, 120),
         Columna(QStringLiteral("TotalEgresos"), QStringLiteral("Total Egresos"), FormatoColumna::Importe, 120),
         Columna(QStringLiteral("Margen"), QStringLiteral("Margen"), FormatoColumna::Importe, 120)},
        QStringLiteral("No se encontraron registros"));
    DBGBalance = balance.grilla;
    LSinBalance = balance.vacio;
    // The caption on its own line, so that it is never cut by the values.
    izquierda->addWidget(new QLabel(QStringLiteral("% De egresos por unidad de negocio default:"), TSPanelControl));
    // Two by two: in one row the four would widen the cash book past a
    // screen of 1024 pixels with the side panel open.
    auto *porDefecto = new QGridLayout;
    const UnidadesDeNegocio::Reparto reparto = UnidadesDeNegocio::RepartoPorDefecto();
    // Units are numbered from 1 and the shares are stored from 0, hence i + 1 for the name and i
    // for the share. The cells fill by rows: i = 2 goes to row 1, column 0, and i = 3 to row 1,
    // column 1.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(UnidadesDeNegocio::NombreUnidadDeNegocio(i + 1) + QStringLiteral(": ") +
                                 FormatearImporte(reparto[size_t(i)], 2),
                             TSPanelControl);
        l->setObjectName(QStringLiteral("LPorcentajeDefecto%1").arg(i + 1));
        LPorcentajesDefecto << l;
        porDefecto->addWidget(l, i / 2, i % 2);
    }
    // The empty third column takes the spare width, so the four captions stay together on the
    // left.
    porDefecto->setColumnStretch(2, 1);
    izquierda->addLayout(porDefecto);
    auto *filaAjustes = new QHBoxLayout;
    filaAjustes->addWidget(new QLabel(QStringLiteral("Historial de ajustes:"), TSPanelControl));
    filaAjustes->addStretch(1);
    BAgregarAjuste = boton(TSPanelControl, "BAgregarAjuste", QStringLiteral("Agregar ajuste"));
    filaAjustes->addWidget(BAgregarAjuste);
    izquierda->addLayout(filaAjustes);
    DBGAjustes = new TDBSortGrid(TSPanelControl);
    DBGAjustes->setObjectName(QStringLiteral("DBGAjustes"));
    DBGAjustes->SetDataset(m_dm->qAjustesUN);
    DBGAjustes->Modelo()->DefinirColumnas(
        {Columna(QStringLiteral("fechaDesde"), QStringLiteral("Desde"), FormatoColumna::Fecha, 90),
         Columna(QStringLiteral("fechaHasta"), QStringLiteral("Hasta"), FormatoColumna::Fecha, 90),
         Columna(QStringLiteral("porcUN1"), QStringLiteral("% Administración"), FormatoColumna::Importe, 110),
         Columna(QStringLiteral("porcUN2"), QStringLiteral("% Locación"), FormatoColumna::Importe, 90),
         Columna(QStringLiteral("porcUN3"), QStringLiteral("% Compra y Venta"), FormatoColumna::Importe, 110),
         Columna(QStringLiteral("porcUN4"), QStringLiteral("% Proyecto y dir."), FormatoColumna::Importe, 110)});
    DBGAjustes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGAjustes->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGAjustes->setMaximumHeight(150);
    izquierda->addWidget(DBGAjustes);
    lp->addLayout(izquierda, 1);
    auto *derecha = new QVBoxLayout;
    FMargen = new QFrame(TSPanelControl);
    FMargen->setObjectName(QStringLiteral("FMargen"));
    auto *gt = new QGridLayout(FMargen);
    LTotalIngresos = etiquetaTotal(FMargen, gt, 0, QStringLiteral("Total Ingresos:"), "LTotalIngresosUN");
    LTotalEgresos = etiquetaTotal(FMargen, gt, 1, QStringLiteral("Total Egresos:"), "LTotalEgresosUN");
    LMargen = etiquetaTotal(FMargen, gt, 2, QStringLiteral("Margen:"), "LMargenUN");
    derecha->addWidget(FMargen);
    BImprimirBalance = boton(TSPanelControl, "BImprimirBalanceUN", QStringLiteral("Imprimir Balance"));
    derecha->addWidget(BImprimirBalance);
    derecha->addStretch(1);
    lp->addLayout(derecha);
    PCUnidades->addTab(TSPanelControl, QStringLiteral("Panel de control"));

    TSGraficoUnidades = new QWidget(PCUnidades);
    GraficoUnidades = vistaGrafico(TSGraficoUnidades, "GraficoUnidades");
    (new QVBoxLayout(TSGraficoUnidades))->addWidget(GraficoUnidades);
    PCUnidades->addTab(TSGraficoUnidades, QStringLiteral("Gráfico por Unidad de Negocios"));

    TSMovimientos = new QWidget(PCUnidades);
    auto *lm = new QVBoxLayout(TSMovimientos);
    const GrillaConVacio movimientos = grillaConVacio(
        TSMovimientos, lm, m_dm->CDS_AllMovs_UN, "DBGMovimientosUN",
        {Columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 90),
         Columna(QStringLiteral("concepto"), QStringLiteral("Concepto"), FormatoColumna::Texto, 320),
         Columna(QStringLiteral("UnidadNegocio"), QStringLiteral("Unidad de Negocio"), FormatoColumna::Texto, 170),
         Columna(QStringLiteral("importe"), QStringLiteral("Importe"), FormatoColumna::Importe, 110),
         Columna(QStringLiteral("porcUN1"), QStringLiteral("% Administración"), FormatoColumna::Importe, 100),
         Columna(QStringLiteral("porcUN2"), QStringLiteral("% Locación"), FormatoColumna::Importe, 90),
         Columna(QStringLiteral("porcUN3"), QStringLiteral("% Compra y Venta"), FormatoColumna::Importe, 100),
         Columna(QStringLiteral("porcUN4"), QStringLiteral("% Proyecto y dir.."), FormatoColumna::Importe, 100)},
        QStringLiteral("No se registran movimientos"));
    DBGMovimientos = movimientos.grilla;
    LSinMovimientos = movimientos.vacio;
    PCUnidades->addTab(TSMovimientos, QStringLiteral("Detalle de movimientos"));

    TSResumenMensual = new QWidget(PCUnidades);
    auto *lr = new QVBoxLayout(TSResumenMensual);
    QList<ColumnaModelo> mensual = columnasMensual();
    // This panel calls the balance "Margen". The title is changed on a local copy of the list, so
    // the other panel keeps "Saldo".
    mensual.last().titulo = QStringLiteral("Margen");
    DBGMensual = grillaConVacio(TSResumenMensual, lr, m_dm->CDS_Mensual_UN, "DBGMensualUN", mensual,
                                QStringLiteral("No se registran movimientos"))
                     .grilla;
    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    LMensualIngresos = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("TOTAL INGRESOS:"), QStringLiteral("LMensualIngresos"));
    LMensualEgresos = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("TOTAL EGRESOS:"), QStringLiteral("LMensualEgresos"));
    LMensualMargen = AgregarTotalAlPie(TSResumenMensual, pie, QStringLiteral("MARGEN:"), QStringLiteral("LMensualMargen"));
    lr->addLayout(pie);
    PCUnidades->addTab(TSResumenMensual, QStringLiteral("Resumen mensual"));

    TSGraficoMeses = new QWidget(PCUnidades);
    GraficoMeses = vistaGrafico(TSGraficoMeses, "GraficoMeses");
    (new QVBoxLayout(TSGraficoMeses))->addWidget(GraficoMeses);
    PCUnidades->addTab(TSGraficoMeses, QStringLiteral("Gráfico por Meses"));

    // --- the floating panel "Nuevo Ajuste"
    PAjuste = new TPanelFlotante(this, QStringLiteral("PAjuste"), QStringLiteral("Nuevo Ajuste"));
    auto *ga = new QGridLayout;
    ga->addWidget(new QLabel(QStringLiteral("Desde:"), PAjuste), 0, 0);
    dtpAjusteDesde = SelectorFecha(PAjuste, QStringLiteral("dtpAjusteDesde"), Reloj::Hoy());
    ga->addWidget(dtpAjusteDesde, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Hasta:"), PAjuste), 1, 0);
    dtpAjusteHasta = SelectorFecha(PAjuste, QStringLiteral("dtpAjusteHasta"), Reloj::Hoy());
    ga->addWidget(dtpAjusteHasta, 1, 1);
    const QStringList rotulos{QStringLiteral("Administración:"), QStringLiteral("Locación:"),
                              QStringLiteral("Compra y Venta:"), QStringLiteral("Proyecto y dir.:")};
    // One field for each unit, in unit order, on grid rows 2 to 5; the total goes on row 6.
    // FEPorcentajes keeps this order, and the loading and the saving of an adjustment rely on it.
    for (int i = 0; i < 4; ++i) {
        ga->addWidget(new QLabel(rotulos[i], PAjuste), 2 + i, 0);
        auto *e = new TTarvoFloatEdit(PAjuste);
        e->setObjectName(QStringLiteral("FEPorcUN%1").arg(i + 1));
        e->SetDigits(2);
        e->SetMin(0);
        e->SetMax(100);
        e->SetPermiteNulo(false);
        FEPorcentajes << e;
        ga->addWidget(e, 2 + i, 1);
        // Connected after the field is set up: sumarPorcentajes writes to LTotalPorcentaje, which
        // is created after this loop, so a text change during the set-up must not reach it.
        connect(e, &QLineEdit::textChanged, this, &TFPanelUnidadesNegocio::sumarPorcentajes);
    }
    ga->addWidget(new QLabel(QStringLiteral("TOTAL % :"), PAjuste), 6, 0);
    LTotalPorcentaje = new QLabel(QStringLiteral("0,00"), PAjuste);
    LTotalPorcentaje->setObjectName(QStringLiteral("LTotalPorcentaje"));
    ga->addWidget(LTotalPorcentaje, 6, 1);
    PAjuste->Capa()->addLayout(ga);
    BAceptarAjuste = boton(PAjuste, "BAceptarAjuste", QStringLiteral("Aceptar"));
    PAjuste->Capa()->addWidget(BAceptarAjuste, 0, Qt::AlignRight);
    // Done last, once the panel holds its whole content; a size taken earlier would leave fields
    // out.
    PAjuste->adjustSize();

    // --- menus and actions
    QAction *eliminar = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarAjuste");
    QAction *agregar = NuevaAccion(this, QStringLiteral("Agregar ajuste"), "AAgregarAjuste");
    PMAjustes = new QMenu(this);
    PMAjustes->addAction(eliminar);
    PMAjustes->addAction(agregar);
    DBGAjustes->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gives the position in the coordinates of its viewport, not of the grid, so the
    // viewport does the conversion. Mapping from the grid would shift the menu by the height of
    // the header.
    connect(DBGAjustes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMAjustes->popup(DBGAjustes->viewport()->mapToGlobal(p)); });
    QAction *imprimirMovimientos = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimirMovimientosUN");
    PMMovimientos = new QMenu(this);
    PMMovimientos->addAction(imprimirMovimientos);
    DBGMovimientos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGMovimientos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMMovimientos->popup(DBGMovimientos->viewport()->mapToGlobal(p)); });
    QAction *imprimirMensual = NuevaAccion(this, QStringLiteral("Imprimir"), "AImprimirMensualUN");
    PMMensual = new QMenu(this);
    PMMensual->addAction(imprimirMensual);
    DBGMensual->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGMensual, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PMMensual->popup(DBGMensual->viewport()->mapToGlobal(p)); });

    auto ejecutar = [](const std::function<void()> &f) { return [f] { EjecutarMostrandoErrores(f); }; };
    connect(BAnalizar, &QToolButton::clicked, this, ejecutar([this] { ProcesarBalanceUnidadesDeNegocio(); }));
    connect(BImprimirBalance, &QToolButton::clicked, this, ejecutar([this] { AImprimirBalanceExecute(); }));
    connect(BAgregarAjuste, &QToolButton::clicked, this, ejecutar([this] { AAgregarAjusteExecute(); }));
    connect(agregar, &QAction::triggered, this, ejecutar([this] { AAgregarAjusteExecute(); }));
    connect(eliminar, &QAction::triggered, this, ejecutar([this] { AEliminarAjusteExecute(); }));
    // Not wrapped like the others: AAceptarAjusteExecute hands its save errors to GrabarConClave
    // and wraps its own refreshes.
    connect(BAceptarAjuste, &QToolButton::clicked, this, [this] { AAceptarAjusteExecute(); });
    connect(imprimirMovimientos, &QAction::triggered, this, ejecutar([this] { AImprimirMovimientosExecute(); }));
    connect(imprimirMensual, &QAction::triggered, this, ejecutar([this] { AImprimirMensualExecute(); }));
}

void TFPanelUnidadesNegocio::Preparar()
{
    // Puts the panel in its starting state. The key -1 is also what
    // ProcesarBalanceUnidadesDeNegocio falls back to when the selector gives no number.
    DBLUnidad->SetKeyValue(-1);
    PCUnidades->setCurrentWidget(TSPanelControl);
}

void TFPanelUnidadesNegocio::ProcesarBalanceUnidadesDeNegocio()
{
    // Reads the adjustments first and then processes the balance, so the history on screen and the
    // figures come from the same refresh. The grids, totals and charts that follow just show what
    // m_dm left in its data sets.
    CursorEspera espera;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    m_dm->RefrescarAjustesUN(ctx);
    // The history has no caption for the empty case: without adjustments the grid simply
    // disappears.
    DBGAjustes->setVisible(!m_dm->qAjustesUN->Vacio());
    m_dm->ProcesarUnidadesDeNegocio(ctx, LeerEntero(DBLUnidad->KeyValue(), -1), dtpDesde->date(), dtpHasta->date(),
                                    UnidadesDeNegocio::RepartoPorDefecto());
    mostrarGrilla(DBGMovimientos, LSinMovimientos, !m_dm->CDS_AllMovs_UN->Vacio());
    mostrarGrilla(DBGBalance, LSinBalance, !m_dm->CDS_Balance_UN->Vacio());
    const DatasetModelo &unidades = *DBGBalance->Modelo();
    m_ingresos = unidades.TotalDe(QStringLiteral("TotalIngresos"));
    // The column's own total would set the units' shares off against the row that holds their
    // whole, 60 + 40 - 100 = 0. Hence the separate sum, negated so that the expenses read as a
    // negative amount, as in the profit balance.
    m_egresos = -egresosDeLasUnidades(*m_dm->CDS_Balance_UN);
    m_margen = unidades.TotalDe(QStringLiteral("Margen"));
    LTotalIngresos->setText(FormatearImporte(m_ingresos, 2));
    LTotalEgresos->setText(FormatearImporte(m_egresos, 2));
    LMargen->setText(FormatearImporte(m_margen, 2));
    colorear(LMargen, FMargen, m_margen);
    // The monthly data sets spell their fields with a small first letter, totalIngresos, and the
    // balance by unit with a capital, TotalIngresos. Keep each name as its data set has it.
    const DatasetModelo &mensual = *DBGMensual->Modelo();
    LMensualIngresos->setText(mensual.TextoTotalDe(QStringLiteral("totalIngresos")));
    LMensualEgresos->setText(mensual.TextoTotalDe(QStringLiteral("totalEgresos")));
    LMensualMargen->setText(mensual.TextoTotalDe(QStringLiteral("margen")));
    const QList<SerieGrafico> series{{QStringLiteral("Ingresos"), QStringLiteral("TotalIngresos")},
                                     {QStringLiteral("Egresos"), QStringLiteral("TotalEgresos")},
                                     {QStringLiteral("Margen"), QStringLiteral("Margen")}};
    ArmarGraficoBarras(GraficoUnidades->chart(), *m_dm->CDS_Balance_UN_Chart, QStringLiteral("UnidadNegocio"), series);
    ArmarGraficoBarras(GraficoMeses->chart(), *m_dm->CDS_Mensual_UN_Chart, QStringLiteral("mes"),
                       {{QStringLiteral("Ingresos"), QStringLiteral("totalIngresos")},
                        {QStringLiteral("Egresos"), QStringLiteral("totalEgresos")},
                        {QStringLiteral("Margen"), QStringLiteral("margen")}});
}

void TFPanelUnidadesNegocio::sumarPorcentajes()
{
    // Runs on each change of text in the four fields, also halfway through typing, so it works
    // from the raw texts and does not wait for a field to be validated.
    Importe total;
    for (TTarvoFloatEdit *e : FEPorcentajes) {
        bool ok = false;
        // The dots that separate thousands are taken out before reading. A text that cannot be
        // read, such as an unfinished one, is left out of the sum instead of stopping it: 40,00,
        // 30,00 and 20,00 with the fourth unreadable show 90,00.
        const Importe v = Importe::DesdeTexto(e->text().trimmed().remove(QLatin1Char('.')), &ok);
        if (ok)
            total += v;
    }
    LTotalPorcentaje->setText(FormatearImporte(total, 2));
}

void TFPanelUnidadesNegocio::AAgregarAjusteExecute()
{
    // Another adjustment: one whose answer was lost stays as it was.
    m_grabacionAjuste.Olvidar();
    // The panel is reused, so whatever a former adjustment left in it is replaced: both dates go
    // back to today and the percentages to the default shares.
    dtpAjusteDesde->setDate(Reloj::Hoy());
    dtpAjusteHasta->setDate(Reloj::Hoy());
    const UnidadesDeNegocio::Reparto reparto = UnidadesDeNegocio::RepartoPorDefecto();
    for (int i = 0; i < 4; ++i)
        FEPorcentajes[i]->CargarImporte(reparto[size_t(i)]);
    // Called outright, so the total is right whether or not loading the fields emitted their
    // change signals.
    sumarPorcentajes();
    PAjuste->MostrarAbajoALaDerecha();
}

void TFPanelUnidadesNegocio::AAceptarAjusteExecute()
{
    // The first field that fails its check stops the save, and the panel stays open with what was
    // typed.
    for (TTarvoFloatEdit *e : FEPorcentajes)
        if (!e->ValidarSalida())
            return;
    UnidadesDeNegocio::Ajuste ajuste;
    ajuste.desde = dtpAjusteDesde->date();
    ajuste.hasta = dtpAjusteHasta->date();
    for (int i = 0; i < 4; ++i)
        ajuste.porcentajes[size_t(i)] = FEPorcentajes[i]->GetImporte();
    // The key in m_grabacionAjuste lives as long as the panel, not just this call. If the answer
    // is lost, pressing Aceptar again sends the adjustment under the same key, so it is stored
    // once; AAgregarAjusteExecute drops the key when a different adjustment begins.
    if (!GrabarConClave(m_grabacionAjuste,
                        {.queNoSeHizo = QStringLiteral("el ajuste no se guardó"),
                         .yaRegistrado = QStringLiteral("El ajuste ya había quedado registrado"),
                         .otroFallo = [](const std::exception &e) {
                             MostrarErrorInesperado(QStringLiteral("grabar el Ajuste"), TextoDeError(e));
                         }},
                        [&](const UnidadesDeNegocio::Ajuste &a, GrabacionUnica &g) {
                            // Uses the adjustment and the key it is handed, not the ones outside,
                            // and reads the working context at the moment of saving.
                            UnidadesDeNegocio::AgregarAjuste(m_dm->Con(), ContextoDeTrabajo::Actual(), a, g);
                        },
                        ajuste)) {
        // The list shows what is stored: an adjustment whose answer was lost
        // may be there.
        if (m_grabacionAjuste.Incierta())
            EjecutarMostrandoErrores([this] { ProcesarBalanceUnidadesDeNegocio(); });
        // The panel is still open here with its data, so the user can correct them or try again.
        return;
    }
    // Closed once the save is confirmed, and before the refresh: an error in the refresh is
    // reported apart and does not bring the panel back as if the save had failed.
    PAjuste->hide();
    EjecutarMostrandoErrores([this] { ProcesarBalanceUnidadesDeNegocio(); });
}

void TFPanelUnidadesNegocio::AEliminarAjusteExecute()
{
    const Dataset &a = *m_dm->qAjustesUN;
    // The menu can be opened over an empty history or with no row chosen; there is nothing to
    // delete then, and no question is asked.
    if (a.Vacio() || a.FilaActual() < 0)
        return;
    if (!Preguntar(QStringLiteral("¿ Realmente desea ELIMINAR el ajuste seleccionado ?")))
        return;
    // The id comes from the current row of the history. A failure of this kind is shown as a
    // warning and leaves the figures untouched, since nothing needs to be processed again.
    try {
        UnidadesDeNegocio::EliminarAjuste(m_dm->Con(), ContextoDeTrabajo::Actual(),
                                          a.Valor(QStringLiteral("idAjusteUN")).toInt());
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
        return;
    }
    // The whole balance is processed again, not just the history, because this call refreshes both
    // together.
    ProcesarBalanceUnidadesDeNegocio();
}

void TFPanelUnidadesNegocio::AImprimirBalanceExecute()
{
    TFImpresionBalanceCajaUN impresion(*m_dm->CDS_Balance_UN);
    // The first argument is fixed to true because this panel has no option to leave the dates out:
    // its balance covers a period.
    impresion.SetDatos(textoPeriodo(true, dtpDesde->date(), dtpHasta->date()), LTotalIngresos->text(), true,
                       LMargen->text(), LTotalEgresos->text());
    impresion.Previsualizar(QString(), this);
}

void TFPanelUnidadesNegocio::AImprimirMovimientosExecute()
{
    TFImpresionAllMovimientosUN impresion(*m_dm->CDS_AllMovs_UN);
    impresion.SetRangoFechas(dtpDesde->date(), dtpHasta->date());
    impresion.Previsualizar(QString(), this);
}

void TFPanelUnidadesNegocio::AImprimirMensualExecute()
{
    TFImpresionResumenMensualUN impresion(*m_dm->CDS_Mensual_UN);
    // The totals go in as the texts of the page's footer, so the print does not add them up by its
    // own rules.
    impresion.SetTotales(LMensualIngresos->text(), LMensualEgresos->text(), LMensualMargen->text());
    impresion.Previsualizar(QString(), this);
}

// ============================================================ balance detail

TFDetalleBalance::TFDetalleBalance(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Both sides are built with no data; Inicializar attaches the data sets and fills the concept
    // selectors.
    setObjectName(QStringLiteral("FDetalleBalance"));
    setWindowTitle(QStringLiteral("Detalle de movimientos"));
    Panel3->setText(QStringLiteral("Detalle de movimientos"));
    resize(1000, 560);
    auto *l = new QHBoxLayout(AreaCliente());
    // Builds one side of the dialog and returns its widgets by reference. The suffix completes
    // their object names: "Entradas" gives DBLEntradas, DBGEntradas, BImprimirEntradas,
    // BExportarEntradas and LTotalEntradas.
    auto lado = [&](const QString &titulo, const char *sufijo, TDBTarvoLookupComboBox *&concepto, TDBSortGrid *&grilla,
                    QLabel *&vacio, QLabel *&total, QToolButton *&imprimir, QToolButton *&exportar,
                    const QString &textoVacio) {
        auto *capa = new QVBoxLayout;
        auto *fila = new QHBoxLayout;
        auto *t = new QLabel(titulo, AreaCliente());
        t->setStyleSheet(ColorNeutro);
        fila->addWidget(t);
        concepto = new TDBTarvoLookupComboBox(AreaCliente());
        concepto->setObjectName(QStringLiteral("DBL") + QLatin1String(sufijo));
        concepto->SetPermiteNulo(false);
        fila->addWidget(concepto, 1);
        capa->addLayout(fila);
        // The joined name is a temporary that lasts until the end of this statement. That is long
        // enough, as grillaConVacio copies it into the object name; do not keep the pointer in a
        // variable.
        const GrillaConVacio g = grillaConVacio(
            AreaCliente(), capa, nullptr, (QByteArray("DBG") + sufijo).constData(),
            {Columna(QStringLiteral("fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 90),
             Columna(QStringLiteral("concepto"), QStringLiteral("Detalle"), FormatoColumna::Texto, 280),
             Columna(QStringLiteral("total"), QStringLiteral("Total"), FormatoColumna::Importe, 110)},
            textoVacio);
        grilla = g.grilla;
        vacio = g.vacio;
        auto *pie = new QHBoxLayout;
        imprimir = boton(AreaCliente(), (QByteArray("BImprimir") + sufijo).constData(), QStringLiteral("Imprimir"));
        exportar = boton(AreaCliente(), (QByteArray("BExportar") + sufijo).constData(), QStringLiteral("Exportar"));
        pie->addWidget(imprimir);
        pie->addWidget(exportar);
        pie->addStretch(1);
        total = AgregarTotalAlPie(AreaCliente(), pie, QStringLiteral("TOTAL:"), QStringLiteral("LTotal") + QLatin1String(sufijo));
        capa->addLayout(pie);
        l->addLayout(capa, 1);
    };
    lado(QStringLiteral("INGRESO"), "Entradas", DBLEntrada, DBGEntradas, LSinEntradas, LTotalEntradas,
         BImprimirEntradas, BExportarEntradas, QStringLiteral("No se encontraron entradas"));
    lado(QStringLiteral("EGRESO"), "Salidas", DBLSalida, DBGSalidas, LSinSalidas, LTotalSalidas, BImprimirSalidas,
         BExportarSalidas, QStringLiteral("No se encontraron salidas"));
    MostrarSoloLectura(true);

    connect(BImprimirEntradas, &QToolButton::clicked, this, [this] { Imprimir(true); });
    connect(BImprimirSalidas, &QToolButton::clicked, this, [this] { Imprimir(false); });
    // Exporting is the same preview as printing, from which the user saves the document; the
    // message says so first. The slots below capture this local function by value because it goes
    // away with the constructor.
    auto exportar = [this](bool entradas) {
        MostrarInformacion(QStringLiteral("Para exportar los movimientos guarde el documento en el formato deseado "
                                          "( Excel, PDF, Word, etc )"));
        Imprimir(entradas);
    };
    connect(BExportarEntradas, &QToolButton::clicked, this, [exportar] { exportar(true); });
    connect(BExportarSalidas, &QToolButton::clicked, this, [exportar] { exportar(false); });
}

void TFDetalleBalance::Inicializar(TFDMCaja &dm)
{
    // Call it once for each dialog: a second call would connect the selectors again and run their
    // handlers twice. The dialog keeps a plain pointer, so dm must outlive it.
    m_dm = &dm;
    DBGEntradas->SetDataset(dm.qDetalleEntradasBalance);
    DBGSalidas->SetDataset(dm.qDetalleSalidasBalance);
    DBLEntrada->SetLista(dm.qEntradasBalance, QStringLiteral("Codigo"), QStringLiteral("concepto"));
    DBLSalida->SetLista(dm.qSalidasBalance, QStringLiteral("Codigo"), QStringLiteral("concepto"));
    // Opens on the concept that was current in the panel. A list without a current row leaves its
    // selector unset. The keys are set before the signals are connected, so presetting them does
    // not run the handlers below.
    if (dm.qEntradasBalance->FilaActual() >= 0)
        DBLEntrada->SetKeyValue(dm.qEntradasBalance->Valor(QStringLiteral("Codigo")));
    if (dm.qSalidasBalance->FilaActual() >= 0)
        DBLSalida->SetKeyValue(dm.qSalidasBalance->Valor(QStringLiteral("Codigo")));
    // Choosing a concept moves the balance's list to it; the detail follows.
    connect(DBLEntrada, &TDBTarvoLookupComboBox::ClaveElegida, this, [this](const QVariant &clave) {
        EjecutarMostrandoErrores([&] {
            // Moves the very list that the panel behind shows, so the concept chosen here is also
            // the current one there when the dialog closes.
            m_dm->qEntradasBalance->Localizar(QStringLiteral("Codigo"), clave);
            MostrarDetalles();
        });
    });
    connect(DBLSalida, &TDBTarvoLookupComboBox::ClaveElegida, this, [this](const QVariant &clave) {
        EjecutarMostrandoErrores([&] {
            m_dm->qSalidasBalance->Localizar(QStringLiteral("Codigo"), clave);
            MostrarDetalles();
        });
    });
    MostrarDetalles();
}

void TFDetalleBalance::SetPeriodo(bool consideraFechas, const QDate &desde, const QDate &hasta)
{
    // Kept for Imprimir alone; it does not filter the movements on screen, which come already
    // limited from m_dm.
    m_consideraFechas = consideraFechas;
    m_desde = desde;
    m_hasta = hasta;
}

void TFDetalleBalance::MostrarDetalles()
{
    const Dataset &e = *m_dm->qDetalleEntradasBalance, &s = *m_dm->qDetalleSalidasBalance;
    // A detail that has not been opened counts as empty. It is asked first, so Vacio is not called
    // on a closed data set.
    const bool hayE = e.Abierto() && !e.Vacio(), hayS = s.Abierto() && !s.Vacio();
    mostrarGrilla(DBGEntradas, LSinEntradas, hayE);
    mostrarGrilla(DBGSalidas, LSinSalidas, hayS);
    LTotalEntradas->setText(DBGEntradas->Modelo()->TextoTotalDe(QStringLiteral("total")));
    LTotalSalidas->setText(DBGSalidas->Modelo()->TextoTotalDe(QStringLiteral("total")));
    // Printing and exporting follow the rows of their own side, so one side can be printed while
    // the other has nothing.
    for (QToolButton *b : {BImprimirEntradas, BExportarEntradas})
        b->setEnabled(hayE);
    for (QToolButton *b : {BImprimirSalidas, BExportarSalidas})
        b->setEnabled(hayS);
}

void TFDetalleBalance::Imprimir(bool entradas)
{
    // Serves both the print and the export buttons. It checks the data itself, so it does not
    // depend on MostrarDetalles having disabled the buttons.
    const Dataset &detalle = entradas ? *m_dm->qDetalleEntradasBalance : *m_dm->qDetalleSalidasBalance;
    if (!detalle.Abierto() || detalle.Vacio())
        return;
    const Dataset &lista = entradas ? *m_dm->qEntradasBalance : *m_dm->qSalidasBalance;
    TFImpresionDetalleBalance impresion;
    // The heading is the concept of the list's current row, the one whose movements are in the
    // detail; the selectors keep list and detail together.
    impresion.SetDatos(lista.Valor(QStringLiteral("concepto")).toString(),
                       (entradas ? LTotalEntradas : LTotalSalidas)->text(), detalle);
    if (m_consideraFechas)
        impresion.SetRangoFechas(m_desde, m_hasta);
    else
        impresion.SinPeriodo();
    impresion.Previsualizar(QString(), this);
}

// ============================================================ fee division

TFDivisionHonorarios::TFDivisionHonorarios(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDivisionHonorarios"));
    setWindowTitle(QStringLiteral("División de Honorarios"));
    Panel3->setText(QStringLiteral("División de Honorarios"));
    resize(720, 420);
    auto *l = new QVBoxLayout(AreaCliente());
    auto *fila = new QHBoxLayout;
    auto *t = new QLabel(QStringLiteral("Total"), AreaCliente());
    t->setStyleSheet(ColorNeutro);
    fila->addWidget(t);
    LTotal = new QLabel(AreaCliente());
    LTotal->setObjectName(QStringLiteral("LTotal"));
    LTotal->setStyleSheet(ColorNeutro);
    fila->addWidget(LTotal);
    fila->addStretch(1);
    BRetirarFondo = boton(AreaCliente(), "BRetirarFondo", QStringLiteral("Retirar Fondo"));
    fila->addWidget(BRetirarFondo);
    l->addLayout(fila);
    LReglaMitad = new QLabel(AreaCliente());
    LReglaMitad->setObjectName(QStringLiteral("LReglaMitad"));
    LReglaMitad->setWordWrap(true);
    // Hidden until Inicializar finds the entity that the rule speaks of.
    LReglaMitad->setVisible(false);
    l->addWidget(LReglaMitad);
    const GrillaConVacio g = grillaConVacio(
        AreaCliente(), l, nullptr, "DBGDivision",
        {Columna(QStringLiteral("nombre"), QStringLiteral("Entidad"), FormatoColumna::Texto, 220),
         Columna(QStringLiteral("porcentajeGanancias"), QStringLiteral("Porcentaje"), FormatoColumna::Importe, 90),
         Columna(QStringLiteral("Honorarios"), QStringLiteral("Ganancia"), FormatoColumna::Importe, 120),
         Columna(QStringLiteral("Descuento"), QStringLiteral("Descuentos"), FormatoColumna::Importe, 120),
         Columna(QStringLiteral("Saldo"), QStringLiteral("Saldo"), FormatoColumna::Importe, 120)},
        QStringLiteral("No se encontraron registros"));
    DBGDivision = g.grilla;
    LSinRegistros = g.vacio;
    MostrarSoloLectura(true);
    connect(BRetirarFondo, &QToolButton::clicked, this, [this] { EjecutarMostrandoErrores([this] { ARetirarFondoExecute(); }); });
}

void TFDivisionHonorarios::Inicializar(const QString &total, TFDMCaja &dm)
{
    // Stored before mostrar is called, which reads through it. The dialog does not own dm, and
    // after a withdrawal it processes the balance again in it.
    m_dm = &dm;
    LTotal->setText(total);
    DBGDivision->SetDataset(dm.qDivisionHonorarios);
    DBGDivision->Modelo()->SetVisible(QStringLiteral("porcentajeGanancias"), false);
    const int mitad = ParametrosEmpresa.recaudadoraMitadComisiones;
    QString nombre;
    // Looks for the row of the entity set in the company's parameters to take its name. If no row
    // has that id the name stays empty and the explanation is not shown, so the text cannot appear
    // without its subject.
    for (int i = 0; i < dm.qDivisionHonorarios->CantidadFilas(); ++i)
        if (dm.qDivisionHonorarios->Valor(i, QStringLiteral("idRecaudadora")).toInt() == mitad)
            nombre = dm.qDivisionHonorarios->Valor(i, QStringLiteral("nombre")).toString();
    LReglaMitad->setText(QStringLiteral("%1 recibe la mitad del total de administración; el resto del total se divide "
                                        "entre las demás entidades en proporción a sus porcentajes, de modo que las "
                                        "ganancias suman el total.")
                             .arg(nombre));
    LReglaMitad->setVisible(!nombre.isEmpty());
    mostrar();
}

void TFDivisionHonorarios::SetFiltros(int, bool, bool consideraFechas, const QDate &desde, const QDate &hasta)
{
    // The period is not shown in the dialog; ARetirarFondoExecute needs it to process the balance
    // over the same dates as the panel.
    m_consideraFechas = consideraFechas;
    m_desde = desde;
    m_hasta = hasta;
}

void TFDivisionHonorarios::mostrar()
{
    // The rows reach the grid through its data set, so just the choice between grid and caption is
    // left to do here.
    mostrarGrilla(DBGDivision, LSinRegistros, !m_dm->qDivisionHonorarios->Vacio());
}

void TFDivisionHonorarios::ARetirarFondoExecute()
{
    // Opens the cash entry editor for a new withdrawal, and then processes the balance again so
    // that the division takes the new exit into account.
    TFEntradaSalidaABM editor(this);
    editor.SetConexion(&m_dm->Con());
    editor.SetModoConsorcios(false);
    editor.Inicializar(QLatin1Char('A'), QLatin1Char('S'), -1, -1);
    const Dataset &d = *m_dm->qDivisionHonorarios;
    // With an entity selected, its remaining balance is proposed as the amount. A balance at or
    // below zero proposes zero instead: 250,00 is offered as 250,00, and -150,00 as 0,00, since a
    // withdrawal cannot be negative.
    if (!d.Vacio() && d.FilaActual() >= 0) {
        const Importe saldo = LeerImporte(d.Valor(QStringLiteral("Saldo")));
        editor.SetRetiroDeFondo(d.Valor(QStringLiteral("idRecaudadora")).toInt(),
                                saldo.Signo() > 0 ? saldo : Importe());
    } else {
        editor.FijarSalida(); // a blank exit
    }
    // Read again after a save tried, done or not (its answer may be lost).
    if (EjecutarEditor(editor) == CierreDeEditor::SinGrabar)
        return;
    // The total is then taken from m_dm, not worked out from the amount withdrawn, so it is right
    // also when the save did not go through. The panel behind reads its own totals when this
    // dialog closes.
    m_dm->ProcesarBalance(ContextoDeTrabajo::Actual(), true, m_desde, m_hasta, m_consideraFechas);
    LTotal->setText(FormatearImporte(m_dm->SaldoBalance(), 2));
    mostrar();
}
