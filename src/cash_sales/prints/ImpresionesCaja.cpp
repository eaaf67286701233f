/*
 * Lays out the printed reports of the cash books by placing labels, columns and summary lines on
 * the bands of the inherited report forms. A constructor fixes the title, the row source and the
 * geometry; the calls that follow replace texts, swap the rows, hide elements or rebuild the
 * summary band. Positions are in millimetres and derive from the usable page width, so the
 * right-hand columns hang off the right edge and one or two text columns take what is left. Totals
 * arrive as finished text, except in the sales and rental collection reports, which receive raw
 * values and format them with the same function as the cells.
 */
#include "cash_sales/prints/ImpresionesCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"

// Zero is not treated as empty: it reaches the formatter like any other amount, so a blank cell
// means that there was no value.
QString TextoImporteCaja(const QVariant &valor)
{
    // The null test does not cover text: in Qt 6 a variant that holds an empty string is not null,
    // so that case is checked apart before the value is converted.
    if (valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
        return {};
    return FormatearImporte(Importe::DesdeVariant(valor), 2);
}

namespace {

// One formatter for the amount columns and fields of all these reports, so that an empty cell
// prints blank everywhere and a change of decimals is made in one place.
const FormatoValor Importe2 = [](const QVariant &v) { return TextoImporteCaja(v); };

// A label and its value text, right aligned, in the summary band.
ElementoInforme *totalEnResumen(Banda &banda, double y, double ancho, const QString &rotulo)
{
    // The label ends 45 mm from the right edge and the value starts at 44, leaving 1 mm between
    // them. On a width of 190 the label takes 95 to 145 and the value 146 to 189.
    banda.Etiqueta({ancho - 95, y, 50, 6}, rotulo).Negrita().Derecha();
    // The caller keeps this pointer to replace "0.00" later. The reports that use it do not clear
    // the band's elements; the ones that clear and rebuild their summary keep no pointers into it.
    return &banda.Etiqueta({ancho - 44, y, 43, 6}, QStringLiteral("0.00")).Negrita().Derecha();
}

// "Recaudadora:" and the entity's name under the title's line.
void recaudadoraBajoElTitulo(TQBaseImpInformes &r, ElementoInforme *&nombre)
{
    const double ancho = r.QuickRep1.AnchoUtil();
    const double y = r.QRLineaTitulo->rect.top() + 1;
    // Room for the 6 mm line plus 1 mm below it, without shrinking a heading that is already
    // taller. With the title's line at 24, y is 25 and the band becomes at least 32 high.
    r.QRBand1.alto = std::max(r.QRBand1.alto, y + 7);
    r.QRBand1.Etiqueta({0, y, 25, 6}, QStringLiteral("Recaudadora:")).Negrita();
    // The pointer is passed by reference, so this fills the member of the calling report;
    // SetRecaudadora can be used only after this has run, which both constructors see to.
    nombre = &r.QRBand1.Etiqueta({25, y, ancho - 25, 6}, QString()).Nombre(QStringLiteral("QRLRecaudadora"));
}

// The side-by-side columns: income detail and total on the left half,
// expense detail and total on the right half.
void columnasLadoALado(TQBaseImpInformes &r)
{
    // Each row carries an income and an expense at once, the expense in the fields ending in "S";
    // if one side has no value, its amount prints blank. On a width of 190 the columns run 0 to
    // 67, 67 to 95, 95 to 162 and 162 to 190.
    const double ancho = r.QuickRep1.AnchoUtil();
    const double mitad = ancho / 2;
    r.AgregarColumna(0, mitad - 28, QStringLiteral("Ingreso"), QStringLiteral("Detalle"));
    r.AgregarColumna(mitad - 28, 28, QString(), QStringLiteral("Total"), Importe2, true);
    r.AgregarColumna(mitad, mitad - 28, QStringLiteral("Egreso"), QStringLiteral("DetalleS"));
    r.AgregarColumna(ancho - 28, 28, QString(), QStringLiteral("TotalS"), Importe2, true);
    // The divider belongs to the bands, not to the page, so it is added to both; leaving one out
    // would break the line between the halves there.
    r.QRBand2.Linea({mitad, 0}, {mitad, 7});
    r.QRBand3.Linea({mitad, 0}, {mitad, 6});
}
}

// ------------------------------------------------------------ all movements

TFImpresionAllMovimientosCaja::TFImpresionAllMovimientosCaja(const Dataset &movimientos)
{
    SetTitulo(QStringLiteral("Movimientos de Caja"));
    QuickRep1.SetDataset(movimientos);
    const double ancho = QuickRep1.AnchoUtil();
    AgregarColumna(0, 22, QStringLiteral("Fecha"), QStringLiteral("Fecha"), FormatearFechaOTexto);
    AgregarColumna(22, 13, QStringLiteral("Hora"), QStringLiteral("Hora"));
    AgregarColumna(35, 35, QStringLiteral("Movimiento"), QStringLiteral("Movimiento"));
    // The detail takes whatever the fixed columns leave: on a width of 190 it is 90 wide, from 70
    // to 160, and the total fills the last 30.
    AgregarColumna(70, ancho - 70 - 30, QStringLiteral("Detalle"), QStringLiteral("Detalle"));
    AgregarColumna(ancho - 30, 30, QStringLiteral("Total"), QStringLiteral("Total"), Importe2, true);
    QRLTotal = totalEnResumen(QRBand4, 0.5, ancho, QStringLiteral("Total:"));
}

// Changes only the source of the rows. The columns stay as the constructor defined them, so this
// data set has to offer the same field names: Fecha, Hora, Movimiento, Detalle and Total.
void TFImpresionAllMovimientosCaja::UsarMovimientosConsorcios(const Dataset &movimientos)
{
    QuickRep1.SetDataset(movimientos);
}

// Until this is called the summary shows the "0.00" placed by the constructor.
void TFImpresionAllMovimientosCaja::SetTotal(const QString &texto)
{
    QRLTotal->texto = texto;
}

// ------------------------------------------------------------ incomes vs expenses

TFImpresionAllMovsCajaVistaIngresosEgresos::TFImpresionAllMovsCajaVistaIngresosEgresos(const Dataset &impresion)
{
    SetTitulo(QStringLiteral("Movimientos de Caja "));
    QuickRep1.SetDataset(impresion);
    columnasLadoALado(*this);
    const double ancho = QuickRep1.AnchoUtil();
    // The third total starts at 12.5 and is 6 high, so it ends at 18.5; a further line would need
    // a taller band.
    QRBand4.alto = 20;
    QRLIngresos = totalEnResumen(QRBand4, 0.5, ancho, QStringLiteral("Total Ingresos:"));
    QRLEgresos = totalEnResumen(QRBand4, 6.5, ancho, QStringLiteral("Total Egresos:"));
    QRLTotal = totalEnResumen(QRBand4, 12.5, ancho, QStringLiteral("Saldo:"));
}

void TFImpresionAllMovsCajaVistaIngresosEgresos::SetTotales(const QString &ingresos, const QString &egresos,
                                                            const QString &total)
{
    QRLIngresos->texto = ingresos;
    QRLEgresos->texto = egresos;
    QRLTotal->texto = total;
}

// ------------------------------------------------------------ a closing

TFImpresionAllMovsCierreCaja::TFImpresionAllMovsCierreCaja(const Dataset &impresion)
{
    // A provisional title without the number; SetDatos writes the whole title again.
    SetTitulo(QStringLiteral("Movimientos del cierre nro: "));
    QuickRep1.SetDataset(impresion);
    columnasLadoALado(*this);
    // The period shows "date - time" texts.
    const double ancho = QuickRep1.AnchoUtil();
    // The four period elements are moved to make room for the longer texts. On a width of 190 the
    // label runs 95 to 112, the start 113 to 148, the separator 148 to 153 and the end 153 to 190.
    QRLabelPeriodo->rect = QRectF(ancho - 95, 17, 17, 6);
    qrlFechaDesde->rect = QRectF(ancho - 77, 17, 35, 6);
    QRLabelSeparador->rect = QRectF(ancho - 42, 17, 5, 6);
    qrlFechaHasta->rect = QRectF(ancho - 37, 17, 37, 6);
    // Changing the width moves only the right edge. For an element that begins at the left margin
    // this stops it 2 mm before the period's label, so that the two do not overlap.
    QRLabel1->rect.setWidth(ancho - 97);
    // Four lines here: the last ends at 24.5.
    QRBand4.alto = 26;
    QRLSaldoAnterior = totalEnResumen(QRBand4, 0.5, ancho, QStringLiteral("Saldo Anterior:"));
    QRLIngresos = totalEnResumen(QRBand4, 6.5, ancho, QStringLiteral("Total Ingresos:"));
    QRLEgresos = totalEnResumen(QRBand4, 12.5, ancho, QStringLiteral("Total Egresos:"));
    QRLSaldo = totalEnResumen(QRBand4, 18.5, ancho, QStringLiteral("Saldo:"));
}

// All seven arguments are strings, so the compiler cannot notice two of them swapped. Their order
// is not the printed one: balance, expenses and incomes come first and the previous balance after
// them.
void TFImpresionAllMovsCierreCaja::SetDatos(const QString &inicio, const QString &fin, const QString &saldo,
                                            const QString &egresos, const QString &ingresos,
                                            const QString &saldoAnterior, const QString &numero)
{
    SetTitulo(QStringLiteral("Movimientos del cierre nro: ") + numero);
    qrlFechaDesde->texto = inicio;
    qrlFechaHasta->texto = fin;
    QRLSaldoAnterior->texto = saldoAnterior;
    QRLIngresos->texto = ingresos;
    QRLEgresos->texto = egresos;
    QRLSaldo->texto = saldo;
}

// ------------------------------------------------------------ balance detail

TFImpresionDetalleBalance::TFImpresionDetalleBalance()
{
    // No rows are attached yet: the columns only name their fields, and the data set comes with
    // SetDatos, which also completes this title.
    SetTitulo(QStringLiteral("Detalle de "));
    const double ancho = QuickRep1.AnchoUtil();
    AgregarColumna(0, 24, QStringLiteral("Fecha"), QStringLiteral("fecha"), FormatearFechaOTexto);
    AgregarColumna(24, ancho - 24 - 32, QStringLiteral("Detalle"), QStringLiteral("concepto"));
    AgregarColumna(ancho - 32, 32, QStringLiteral("Total"), QStringLiteral("total"), Importe2, true)
        .Nombre(QStringLiteral("QRDBTotal"));
    QRLTotal = totalEnResumen(QRBand4, 0.5, ancho, QStringLiteral("Total:"));
    QRLTotal->Nombre(QStringLiteral("QRLTotal"));
}

void TFImpresionDetalleBalance::SetDatos(const QString &concepto, const QString &total, const Dataset &detalle)
{
    // The title is composed from the start each time, so a second call replaces the concept
    // instead of adding to it.
    SetTitulo(QStringLiteral("Detalle de ") + concepto);
    QRLTotal->texto = total;
    QuickRep1.SetDataset(detalle);
}

// Only hides: nothing in this class shows the period again, so a report that needs it must not
// have gone through here.
void TFImpresionDetalleBalance::SinPeriodo()
{
    for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
        e->visible = false;
}

// ------------------------------------------------------------ profit balance

TFImpresionBalanceCajaAlq::TFImpresionBalanceCajaAlq(const Dataset &entradas, const Dataset &salidas)
{
    SetTitulo(QStringLiteral("Balance de caja"));
    // The incomes are counted once, here, and that count is the border between the two lists. Both
    // data sets must keep their rows as they are until the report has been printed.
    const int nEntradas = entradas.CantidadFilas();
    // Joins two data sets into one run of rows without copying them. They are captured by
    // reference, so the caller must keep both alive while the report can still ask for values.
    QuickRep1.SetFuente(nEntradas + salidas.CantidadFilas(),
                        [&entradas, &salidas, nEntradas](int fila, const QString &campo) -> QVariant {
                            const bool entrada = fila < nEntradas;
                            // "Lado" is made up here and has to be answered before the lookup in
                            // the data sets. Since all incomes come before all expenses, the group
                            // built on it changes at most once and neither heading is repeated for
                            // a later row.
                            if (campo == QStringLiteral("Lado"))
                                return entrada ? QStringLiteral("Ingresos") : QStringLiteral("Egresos");
                            const Dataset &d = entrada ? entradas : salidas;
                            // The expense rows are renumbered from zero: with 3 incomes, row 2 is
                            // the last income and row 3 is row 0 of the expenses.
                            return d.Valor(entrada ? fila : fila - nEntradas, campo);
                        });
    const double ancho = QuickRep1.AnchoUtil();
    GrupoInforme &lado = QuickRep1.AgregarGrupo(QStringLiteral("Lado"));
    // Holds two lines: the side's name from 1 to 7 and the column titles from 7.5 to 13.5.
    lado.encabezado.alto = 14;
    lado.encabezado.Campo({0, 1, 60, 6}, QStringLiteral("Lado")).Negrita().Subrayado();
    lado.encabezado.Etiqueta({1, 7.5, 60, 6}, QStringLiteral("Concepto")).Negrita();
    lado.encabezado.Etiqueta({ancho - 41, 7.5, 40, 6}, QStringLiteral("Total")).Negrita().Derecha();
    Banda &detalle = QuickRep1.Detalle();
    detalle.alto = 6;
    detalle.Campo({1, 0, ancho - 44, 6}, QStringLiteral("concepto")).Envolver();
    detalle.Campo({ancho - 41, 0, 40, 6}, QStringLiteral("total"), Importe2).Derecha().Nombre(QStringLiteral("QRDBTotal"));
    Banda &resumen = QuickRep1.Resumen();
    resumen.alto = 40;
    resumen.bordes.arriba = true;
    resumen.Etiqueta({0, 1, 20, 6}, QStringLiteral("Periodo:")).Negrita().Nombre(QStringLiteral("QRLPeriodoTitulo"));
    resumen.Etiqueta({20, 1, 80, 6}, QString()).Nombre(QStringLiteral("QRLPeriodo"));
    // The two lists go in parallel: the label and the name at the same index belong to one line,
    // and SetDatos finds the value by that name.
    const QStringList rotulos{QStringLiteral("Total Entradas"), QStringLiteral("Total Salidas(*)"), QStringLiteral("Total")};
    const QStringList nombres{QStringLiteral("QRLTotalEntradas"), QStringLiteral("QRLTotalSalidas"),
                              QStringLiteral("QRLTotal")};
    for (int i = 0; i < 3; ++i) {
        // The lines start at 1, 7 and 13, so the last ends at 19 and leaves the note at 21 free.
        resumen.Etiqueta({ancho - 95, 1 + 6.0 * i, 50, 6}, rotulos[i]).Negrita().Derecha();
        resumen.Etiqueta({ancho - 44, 1 + 6.0 * i, 43, 6}, QStringLiteral("0.00")).Negrita().Derecha().Nombre(nombres[i]);
    }
    // Explains the mark in "Total Salidas(*)"; the two texts have to change together.
    resumen.Etiqueta({0, 21, ancho, 6},
                     QStringLiteral("(*): Solo se consideran las Entidades Configuradas como \"Resta en caja como Salida\"."))
        .Puntos(8);
    // Starts hidden, and SetDatos decides whether it prints.
    resumen.Etiqueta({0, 28, 80, 6}, QStringLiteral("Incluye depósitos en banco"))
        .Nombre(QStringLiteral("QRLIncluyeDepositos"))
        .Visible(false);
}

// Finds the elements by the names given in the constructor and uses the result directly, so a name
// changed there has to be changed here too.
void TFImpresionBalanceCajaAlq::SetDatos(const QString &periodo, const QString &totalEntradas,
                                         const QString &totalSalidas, const QString &total, bool incluyeDepositos)
{
    QuickRep1.Elemento(QStringLiteral("QRLPeriodo"))->texto = periodo;
    QuickRep1.Elemento(QStringLiteral("QRLTotalEntradas"))->texto = totalEntradas;
    QuickRep1.Elemento(QStringLiteral("QRLTotalSalidas"))->texto = totalSalidas;
    QuickRep1.Elemento(QStringLiteral("QRLTotal"))->texto = total;
    QuickRep1.Elemento(QStringLiteral("QRLIncluyeDepositos"))->visible = incluyeDepositos;
}

// ------------------------------------------------------------ business units

TFImpresionBalanceCajaUN::TFImpresionBalanceCajaUN(const Dataset &balance)
{
    SetTitulo(QStringLiteral("Balance de caja"));
    QuickRep1.SetDataset(balance);
    const double ancho = QuickRep1.AnchoUtil();
    Banda &columnas = QuickRep1.EncabezadoColumnas();
    columnas.alto = 7;
    columnas.bordes = BordesBanda::Todos();
    // The name column takes 70 and the three amounts share the rest: on a width of 190 each gets
    // 40, starting at 70, 110 and 150. Drawing them 1 mm narrower keeps right-aligned neighbours
    // apart.
    const double w = (ancho - 70) / 3;
    columnas.Etiqueta({1, 0.5, 68, 6}, QStringLiteral("Unidad de Negocio")).Negrita();
    columnas.Etiqueta({70, 0.5, w - 1, 6}, QStringLiteral("Total Ingresos")).Negrita().Derecha();
    columnas.Etiqueta({70 + w, 0.5, w - 1, 6}, QStringLiteral("Total Egresos")).Negrita().Derecha();
    columnas.Etiqueta({70 + 2 * w, 0.5, w - 1, 6}, QStringLiteral("Margen")).Negrita().Derecha();
    Banda &detalle = QuickRep1.Detalle();
    detalle.alto = 6;
    detalle.Campo({1, 0, 68, 6}, QStringLiteral("UnidadNegocio"));
    detalle.Campo({70, 0, w - 1, 6}, QStringLiteral("TotalIngresos"), Importe2).Derecha();
    detalle.Campo({70 + w, 0, w - 1, 6}, QStringLiteral("TotalEgresos"), Importe2).Derecha();
    detalle.Campo({70 + 2 * w, 0, w - 1, 6}, QStringLiteral("Margen"), Importe2).Derecha();
    Banda &resumen = QuickRep1.Resumen();
    resumen.alto = 26;
    resumen.bordes.arriba = true;
    resumen.Etiqueta({0, 1, 20, 6}, QStringLiteral("Periodo:")).Negrita();
    resumen.Etiqueta({20, 1, 80, 6}, QString()).Nombre(QStringLiteral("QRLPeriodo"));
    const QStringList rotulos{QStringLiteral("Total Ingresos:"), QStringLiteral("Total Egresos:"),
                              QStringLiteral("Margen:")};
    const QStringList nombres{QStringLiteral("QRLIngresos"), QStringLiteral("QRLEgresos"), QStringLiteral("QRLMargen")};
    for (int i = 0; i < 3; ++i) {
        resumen.Etiqueta({ancho - 95, 1 + 6.0 * i, 50, 6}, rotulos[i]).Negrita().Derecha();
        resumen.Etiqueta({ancho - 44, 1 + 6.0 * i, 43, 6}, QStringLiteral("0.00")).Negrita().Derecha().Nombre(nombres[i]);
    }
}

// The margin comes before the expenses in the arguments although it prints after them; both are
// strings, so a swap would compile.
void TFImpresionBalanceCajaUN::SetDatos(const QString &periodo, const QString &ingresos, bool,
                                        const QString &margen, const QString &egresos)
{
    QuickRep1.Elemento(QStringLiteral("QRLPeriodo"))->texto = periodo;
    QuickRep1.Elemento(QStringLiteral("QRLIngresos"))->texto = ingresos;
    QuickRep1.Elemento(QStringLiteral("QRLEgresos"))->texto = egresos;
    QuickRep1.Elemento(QStringLiteral("QRLMargen"))->texto = margen;
}

TFImpresionAllMovimientosUN::TFImpresionAllMovimientosUN(const Dataset &movimientos)
{
    SetTitulo(QStringLiteral("Detalle de movimientos "));
    QuickRep1.SetDataset(movimientos);
    const double ancho = QuickRep1.AnchoUtil();
    AgregarColumna(0, 24, QStringLiteral("Fecha"), QStringLiteral("Fecha"), FormatearFechaOTexto);
    // The widths of the two columns to the right are taken off here and must agree with their
    // positions: on a width of 190 the concept runs 24 to 100, the unit 100 to 160 and the amount
    // 160 to 190.
    AgregarColumna(24, ancho - 24 - 60 - 30, QStringLiteral("Concepto"), QStringLiteral("concepto"));
    AgregarColumna(ancho - 90, 60, QStringLiteral("Unidad de Negocio"), QStringLiteral("UnidadNegocio"));
    AgregarColumna(ancho - 30, 30, QStringLiteral("Importe"), QStringLiteral("importe"), Importe2, true);
    // This report has no totals. The borders are cleared along with the height so that no line of
    // the empty band is left on the page.
    QRBand4.alto = 0;
    QRBand4.bordes = {};
}

TFImpresionResumenMensualUN::TFImpresionResumenMensualUN(const Dataset &mensual)
{
    SetTitulo(QStringLiteral("Resumen mensual"));
    QuickRep1.SetDataset(mensual);
    // The month and the year are columns of each row here, so the heading's period is not shown.
    for (ElementoInforme *e : {QRLabelPeriodo, qrlFechaDesde, QRLabelSeparador, qrlFechaHasta})
        e->visible = false;
    const double ancho = QuickRep1.AnchoUtil();
    // Month and year take the first 60; on a width of 190 each amount column is about 43.3 wide.
    const double w = (ancho - 60) / 3;
    AgregarColumna(0, 40, QStringLiteral("Mes"), QStringLiteral("mes"));
    AgregarColumna(40, 20, QStringLiteral("Año"), QStringLiteral("anio"));
    AgregarColumna(60, w, QStringLiteral("Total Ingresos"), QStringLiteral("totalIngresos"), Importe2, true);
    AgregarColumna(60 + w, w, QStringLiteral("Total Egresos"), QStringLiteral("totalEgresos"), Importe2, true);
    AgregarColumna(60 + 2 * w, w, QStringLiteral("Margen"), QStringLiteral("margen"), Importe2, true);
    QRBand4.Etiqueta({0.5, 0.5, 59, 6}, QStringLiteral("Totales")).Negrita();
    // The totals repeat the column positions with 1 mm less on each side, so they line up under
    // the amounts; moving a column means moving its total. They stay blank until SetTotales.
    QRBand4.Etiqueta({61 , 0.5, w - 2, 6}, QString()).Negrita().Derecha().Nombre(QStringLiteral("QRLIngresos"));
    QRBand4.Etiqueta({61 + w, 0.5, w - 2, 6}, QString()).Negrita().Derecha().Nombre(QStringLiteral("QRLEgresos"));
    QRBand4.Etiqueta({61 + 2 * w, 0.5, w - 2, 6}, QString()).Negrita().Derecha().Nombre(QStringLiteral("QRLMargen"));
}

void TFImpresionResumenMensualUN::SetTotales(const QString &ingresos, const QString &egresos, const QString &margen)
{
    QuickRep1.Elemento(QStringLiteral("QRLIngresos"))->texto = ingresos;
    QuickRep1.Elemento(QStringLiteral("QRLEgresos"))->texto = egresos;
    QuickRep1.Elemento(QStringLiteral("QRLMargen"))->texto = margen;
}

// ------------------------------------------------------------ sales cash

TFImpresionCajaVentas::TFImpresionCajaVentas(const Dataset &pagos)
{
    SetTitulo(QStringLiteral("Resumen de Caja Ventas"));
    QuickRep1.SetDataset(pagos);
    const double ancho = QuickRep1.AnchoUtil();
    recaudadoraBajoElTitulo(*this, QRLRecaudadora);
    AgregarColumna(0, 20, QStringLiteral("Fecha"), QStringLiteral("fechaPago"), FormatearFechaOTexto);
    AgregarColumna(20, 55, QStringLiteral("Descripción Pago"), QStringLiteral("descripcion"));
    // Takes the space between the fixed columns: on a width of 190 it is 39, from 75 to 114. The
    // amount then ends at 142 and the currency starts at 143, so the two do not touch.
    AgregarColumna(75, ancho - 75 - 76, QStringLiteral("Descripción Inmueble"),
                   QStringLiteral("descripcionInternaInmueble"));
    AgregarColumna(ancho - 76, 28, QStringLiteral("Monto"), QStringLiteral("monto"), Importe2, true);
    AgregarColumna(ancho - 47, 20, QStringLiteral("Moneda"), QStringLiteral("Moneda"));
    AgregarColumna(ancho - 27, 27, QStringLiteral("Honorarios"), QStringLiteral("Honorarios"), Importe2, true);
    // With no totals yet, this lays out the heading alone and gives the band a height of 8.5.
    SetTotales({});
}

void TFImpresionCajaVentas::SetRecaudadora(const QString &nombre)
{
    QRLRecaudadora->texto = nombre;
}

// Builds the summary again from nothing, so it can be called repeatedly and with any number of
// currencies.
void TFImpresionCajaVentas::SetTotales(const QList<QVariantList> &totales)
{
    const double ancho = QuickRep1.AnchoUtil();
    // Without this the lines of an earlier call, the constructor's included, would print beneath
    // the new ones. The collecting entity's name is in another band and is not affected.
    QRBand4.elementos.clear();
    QRBand4.Etiqueta({1, 1, 80, 6}, QStringLiteral("TOTAL RECAUDACIÓN")).Negrita();
    double y = 7.5;
    for (const QVariantList &fila : totales) {
        // value() gives an empty variant when the row is too short, so a missing currency or total
        // prints blank instead of reading past the end.
        QRBand4.Etiqueta({ancho - 95, y, 50, 6}, fila.value(0).toString()).Negrita().Derecha();
        QRBand4.Etiqueta({ancho - 44, y, 43, 6}, TextoImporteCaja(fila.value(1))).Negrita().Derecha();
        y += 6;
    }
    // The height follows the number of lines: two currencies start at 7.5 and 13.5, y ends at 19.5
    // and the band is 20.5 high.
    QRBand4.alto = y + 1;
}

// ------------------------------------------------------------ rental cash

TFImpresionCajaAlquileres::TFImpresionCajaAlquileres(const Dataset &cobros)
{
    SetTitulo(QStringLiteral("Resumen de Caja Alquileres"));
    QuickRep1.SetDataset(cobros);
    const double ancho = QuickRep1.AnchoUtil();
    recaudadoraBajoElTitulo(*this, QRLRecaudadora);
    // What the four fixed columns leave is split 60 to 40 between property and tenant. On a width
    // of 190 that is 77: the property runs 65 to 111.2 and the tenant 111.2 to 142, where the
    // amount begins.
    const double resto = ancho - 20 - 45 - 28 - 20;
    AgregarColumna(0, 20, QStringLiteral("Fecha"), QStringLiteral("fecha"), FormatearFechaOTexto);
    // A payment of several months is named whole: the name wraps.
    AgregarColumna(20, 45, QStringLiteral("Descripción"), QStringLiteral("descripcion")).Envolver();
    AgregarColumna(65, resto * 0.6, QStringLiteral("Inmueble"), QStringLiteral("Inmueble"));
    AgregarColumna(65 + resto * 0.6, resto * 0.4, QStringLiteral("Inquilino"), QStringLiteral("Inquilino"));
    AgregarColumna(ancho - 48, 28, QStringLiteral("Monto"), QStringLiteral("ACuenta"), Importe2, true);
    AgregarColumna(ancho - 20, 20, QStringLiteral("Moneda"), QStringLiteral("Moneda"));
    SetResumen({});
}

void TFImpresionCajaAlquileres::SetRecaudadora(const QString &nombre)
{
    QRLRecaudadora->texto = nombre;
}

// Replaces the whole summary, whose height depends on the blocks received. One block of two lines
// moves y from 1 to 7.5, 13.5 and 19.5, then to 21 with the gap after the block, giving a band of
// 22.
void TFImpresionCajaAlquileres::SetResumen(const QList<QPair<QString, QList<QVariantList>>> &bloques)
{
    const double ancho = QuickRep1.AnchoUtil();
    QRBand4.elementos.clear();
    double y = 1;
    // A block without lines still prints its title.
    for (const auto &[titulo, filas] : bloques) {
        QRBand4.Etiqueta({1, y, 100, 6}, titulo).Negrita();
        y += 6.5;
        for (const QVariantList &fila : filas) {
            QRBand4.Etiqueta({ancho - 95, y, 50, 6}, fila.value(0).toString()).Derecha();
            QRBand4.Etiqueta({ancho - 44, y, 43, 6}, TextoImporteCaja(fila.value(1))).Derecha();
            y += 6;
        }
        y += 1.5;
    }
    QRBand4.alto = y + 1;
}
