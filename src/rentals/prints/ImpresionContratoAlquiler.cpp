/*
 * Prints one contract with two optional sections, rent steps and expenses, through a single detail
 * band. The constructor lays out the page and leaves the value elements empty but named, SetDatos
 * fills them by name, and armar joins the two datasets into one run of rows. A computed section
 * field tells the group heading, its foot and the source which kind of row is at hand. Both
 * sections start hidden, so the caller has to switch on the ones it wants before printing.
 */
#include "rentals/prints/ImpresionContratoAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"

namespace {
// This field exists in neither dataset: the source computes it, and a change from "A" to "G" is
// what closes one group and opens the next.
const QString kCampoSeccionContrato = QStringLiteral("_seccion");
const QString kAjuste = QStringLiteral("A");
const QString kGasto = QStringLiteral("G");

// Tests the row being printed, which lets headings and the foot choose their text or visibility at
// print time.
bool esGasto(const ContextoInforme &ctx)
{
    return ctx.Valor(kCampoSeccionContrato).toString() == kGasto;
}
}

TFImpresionContratoAlquiler::TFImpresionContratoAlquiler(const Dataset &ajustes, const Dataset &gastos)
    : m_ajustes(ajustes), m_gastos(gastos)
{
    SetTitulo(QStringLiteral("Detalles del contrato "));
    const double ancho = QuickRep1.AnchoUtil();

    // Heading: labels and the values SetDatos fills.
    QRBand1.alto = 25 + 6 * 7 + 3;
    // Labels and element names are paired by index, so the two lists must keep the same order and
    // length. The band height, 25 + 42 + 3 = 70 mm, allows for seven lines; an eighth needs a
    // larger factor.
    const QStringList rotulos{QStringLiteral("Fecha inicio:"), QStringLiteral("Fecha Fin:"),
                              QStringLiteral("Inmueble:"),     QStringLiteral("Propietario:"),
                              QStringLiteral("Inquilino:"),    QStringLiteral("Precio inicial alquiler:"),
                              QStringLiteral("Duración:")};
    const QStringList nombres{QStringLiteral("QRLFechaInicio"), QStringLiteral("QRLFechaFin"),
                              QStringLiteral("QRLInmueble"),    QStringLiteral("QRLPropietario"),
                              QStringLiteral("QRLInquilino"),   QStringLiteral("QRLPrecioInicial"),
                              QStringLiteral("QRLDuracion")};
    for (int i = 0; i < rotulos.size(); ++i) {
        // The lines start below the title area: the first at 27 mm, the seventh at 27 + 36 = 63,
        // ending at 69, just inside the band.
        const double y = 27 + 6.0 * i;
        QRBand1.Etiqueta({0, y, 45, 6}, rotulos[i]).Negrita();
        // The name is the only link to SetDatos; renaming an element here without changing it
        // there leaves the value blank.
        QRBand1.Etiqueta({46, y, ancho - 46, 6}, QString()).Nombre(nombres[i]);
    }

    // One group per section (steps, expenses): its heading and column titles.
    GrupoInforme &seccion = QuickRep1.AgregarGrupo(kCampoSeccionContrato);
    seccion.encabezado.alto = 15;
    // One heading band serves both sections, so texts that differ are computed from the row
    // instead of being fixed labels.
    seccion.encabezado.Calculado({0, 2, ancho, 6}, [](const ContextoInforme &ctx) {
                                     return QVariant(esGasto(ctx) ? QStringLiteral("Gastos del contrato")
                                                                  : QStringLiteral("Ajustes de precios"));
                                 })
        .Negrita()
        .Subrayado()
        .Nombre(QStringLiteral("QRLSeccion"));
    const double wMonto = 35;
    // The two amount columns are set from the right edge: with a usable width of 190 mm they start
    // at 120 and 155, and the description takes the rest.
    const double xMonto = ancho - 2 * wMonto;
    seccion.encabezado.Etiqueta({1, 8.5, xMonto - 2, 6}, QStringLiteral("Descripción")).Negrita();
    seccion.encabezado.Calculado({xMonto, 8.5, wMonto - 1, 6}, [](const ContextoInforme &ctx) {
                                     return QVariant(esGasto(ctx) ? QStringLiteral("Monto") : QStringLiteral("Ajuste"));
                                 })
        .Negrita()
        .Derecha();
    seccion.encabezado.Calculado({xMonto + wMonto, 8.5, wMonto - 1, 6}, [](const ContextoInforme &ctx) {
                                     return QVariant(esGasto(ctx) ? QStringLiteral("Pagado")
                                                                  : QStringLiteral("Precio alquiler"));
                                 })
        .Negrita()
        .Derecha();
    seccion.encabezado.Linea({0, 14.5}, {ancho, 14.5});

    // The totals close the expenses.
    seccion.pie.alto = 8;
    // The rent steps get no foot. With no expense rows there is no expense section either, so the
    // totals do not print.
    seccion.pie.imprimir = esGasto;
    seccion.pie.Linea({0, 0.5}, {ancho, 0.5});
    // Three equal blocks share the width: for 190 mm each is about 62.3, with 28 for the label and
    // about 32.3 for the value.
    const double wTotal = (ancho - 3) / 3;
    const QStringList titulosTotales{QStringLiteral("Total gastos"), QStringLiteral("Pagado"),
                                     QStringLiteral("Deuda gastos")};
    const QStringList nombresTotales{QStringLiteral("QRLTotalGastos"), QStringLiteral("QRLTotalPagado"),
                                     QStringLiteral("QRLDeuda")};
    for (int i = 0; i < 3; ++i) {
        const double x = 1 + i * wTotal;
        seccion.pie.Etiqueta({x, 1.5, 28, 6}, titulosTotales[i]).Negrita();
        seccion.pie.Etiqueta({x + 28, 1.5, wTotal - 30, 6}, QString()).Derecha().Nombre(nombresTotales[i]);
    }

    // The field names are neutral on purpose: each section maps its own columns onto them in
    // armar, so one set of cells serves both.
    Banda &detalle = QuickRep1.Detalle();
    detalle.alto = 6;
    detalle.Campo({1, 0, xMonto - 2, 6}, QStringLiteral("_descripcion"))
        .Nombre(QStringLiteral("QRDBDescripcion"))
        .Envolver();
    detalle.Campo({xMonto, 0, wMonto - 1, 6}, QStringLiteral("_monto"), FormatearDineroDeColumna)
        .Derecha()
        .Nombre(QStringLiteral("QRDBMonto"));
    detalle.Campo({xMonto + wMonto, 0, wMonto - 1, 6}, QStringLiteral("_monto2"), FormatearDineroDeColumna)
        .Derecha()
        .Nombre(QStringLiteral("QRDBMonto2"));
    // Both flags are still false here, so the report starts with a source of zero rows.
    armar();
}

// Installs the row source for the sections now visible. The row counts are taken at this moment
// and captured by value, so it must run again whenever a flag changes or a dataset gains or loses
// rows.
void TFImpresionContratoAlquiler::armar()
{
    // A hidden section simply counts as zero rows, which removes its heading and foot along with
    // its lines.
    const int ajustes = m_ajustesVisibles ? m_ajustes.CantidadFilas() : 0;
    const int gastos = m_gastosVisibles ? m_gastos.CantidadFilas() : 0;
    const Dataset *a = &m_ajustes;
    const Dataset *g = &m_gastos;
    QuickRep1.SetFuente(ajustes + gastos, [a, g, ajustes](int fila, const QString &campo) -> QVariant {
        // Steps come first, then expenses. With 3 steps and 2 expenses, rows 0 to 2 are steps, and
        // rows 3 and 4 become expense rows 0 and 1 after the subtraction.
        if (fila < ajustes) {
            if (campo == kCampoSeccionContrato)
                return kAjuste;
            // A step has no description column, so its text is composed from its payment range,
            // for example "Desde el nro de pago 1 hasta el nro de pago 12 ( inclusive )".
            if (campo == QLatin1String("_descripcion"))
                return QStringLiteral("Desde el nro de pago %1 hasta el nro de pago %2 ( inclusive )")
                    .arg(LeerEntero(a->Valor(fila, QStringLiteral("NroMesDesde")), 0))
                    .arg(LeerEntero(a->Valor(fila, QStringLiteral("NroMesHasta")), 0));
            if (campo == QLatin1String("_monto"))
                return a->Valor(fila, QStringLiteral("monto"));
            if (campo == QLatin1String("_monto2"))
                return a->Valor(fila, QStringLiteral("totalAlq"));
            return {};
        }
        const int f = fila - ajustes;
        if (campo == kCampoSeccionContrato)
            return kGasto;
        if (campo == QLatin1String("_descripcion"))
            return g->Valor(f, QStringLiteral("descripcion"));
        if (campo == QLatin1String("_monto"))
            return g->Valor(f, QStringLiteral("monto"));
        if (campo == QLatin1String("_monto2"))
            return g->Valor(f, QStringLiteral("montoPagado"));
        return {};
    });
}

// The texts arrive formatted and are shown as given; the totals are not checked against the
// expense rows. A name that finds no element is skipped silently.
void TFImpresionContratoAlquiler::SetDatos(const QString &fechaInicio, const QString &fechaFin,
                                           const QString &duracion, const QString &inmueble,
                                           const QString &propietario, const QString &inquilino,
                                           const QString &precioInicial, const QString &totalGastos,
                                           const QString &totalPagado, const QString &deuda)
{
    const QList<QPair<const char *, QString>> valores{
        {"QRLFechaInicio", fechaInicio}, {"QRLFechaFin", fechaFin},       {"QRLInmueble", inmueble},
        {"QRLPropietario", propietario}, {"QRLInquilino", inquilino},     {"QRLPrecioInicial", precioInicial},
        {"QRLDuracion", duracion},       {"QRLTotalGastos", totalGastos}, {"QRLTotalPagado", totalPagado},
        {"QRLDeuda", deuda}};
    for (const auto &v : valores)
        if (ElementoInforme *e = QuickRep1.Elemento(QLatin1String(v.first)))
            e->texto = v.second;
}

// Changing the flag alone would have no effect, because the installed source keeps its old row
// count; hence the call to armar.
void TFImpresionContratoAlquiler::MostrarAjustes(bool mostrar)
{
    m_ajustesVisibles = mostrar;
    armar();
}

void TFImpresionContratoAlquiler::MostrarGastos(bool mostrar)
{
    m_gastosVisibles = mostrar;
    armar();
}
