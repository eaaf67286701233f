/*
 * Prints an owner's settlement of short-stay rentals: the settled payments, then the extra
 * concepts if asked for, then a summary of totals. Two datasets are presented as one list of rows
 * by armarFuente, which adds a section number that the group and the cells consult. Both sections
 * share one heading and one detail band, whose cells overlap and go blank on rows of the other
 * section. SetEncabezado and SetTotales write ready-made texts through element pointers kept by
 * the constructor; nothing is summed here.
 */
#include "rentals/prints/ImpresionLiquidacionAlqTmp.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"

namespace {

// Sections of the print: the settled payments, then the extra concepts.
constexpr int kPagos = 1;
// The extras follow the payments in the source, so each section forms one unbroken run and gets
// one heading.
constexpr int kExtras = 2;

// Reads the section number that armarFuente supplies with each row, so cells and titles can tell
// which kind of row they are on.
int seccion(const ContextoInforme &c)
{
    return LeerEntero(c.Valor(QStringLiteral("seccion")), kPagos);
}

// A text only for the rows of one section.
ExpresionValor deSeccion(int s, const QString &campo)
{
    // Both values are captured by copy because the expression runs at print time, long after
    // deSeccion has returned. The empty value on other rows is what lets two cells occupy the same
    // place.
    return [s, campo](const ContextoInforme &c) { return seccion(c) == s ? c.Valor(campo) : QVariant(); };
}

}

TFImpresionLiquidacionAlqTmpGenerica::TFImpresionLiquidacionAlqTmpGenerica(const Dataset &lineas,
                                                                           const Dataset &extras)
    : m_lineas(lineas), m_extras(extras)
{
    SetTitulo(QStringLiteral("Liquidación de alquileres temporales"));
    QuickRep1.titulo = QStringLiteral("Liquidación de alquileres temporales");
    const double ancho = QuickRep1.AnchoUtil();
    QRBand1.alto = 38;
    QRBand1.Etiqueta({0, 26, 25, 5}, QStringLiteral("Fecha")).Negrita();
    // The element starts empty, and its address is kept so that SetEncabezado can fill it without
    // a search by name.
    QRLFecha = &QRBand1.Etiqueta({25, 26, 60, 5}, QString()).Nombre(QStringLiteral("QRLFecha"));
    QRBand1.Etiqueta({0, 32, 25, 5}, QStringLiteral("Propietario:")).Negrita();
    QRLPropietario = &QRBand1.Etiqueta({25, 32, ancho - 25, 5}, QString()).Nombre(QStringLiteral("QRLPropietario"));

    // Columns (mm): code, address, concept, from, to and the three amounts,
    // each under its title; texts wrap and their row grows.
    const double wMonto = 24;
    // Positions are measured from the right edge. With a usable width of 190 mm the amounts start
    // at 118, 142 and 166, and the dates at 78 and 98, which leaves 19 mm for the payment concept
    // between 58 and 77.
    const double xMonto = ancho - 3 * wMonto, xHon = ancho - 2 * wMonto, xLiq = ancho - wMonto;
    const double xDesde = xMonto - 40, xHasta = xMonto - 20;
    GrupoInforme &g = QuickRep1.AgregarGrupo(QStringLiteral("seccion"));
    g.encabezado.alto = 13;
    g.encabezado.Calculado({0, 1, ancho, 6}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QStringLiteral("Pagos liquidados") : QStringLiteral("Conceptos extras"));
    }).Negrita().Puntos(11);
    // The titles of the payments' columns; the extras show only the
    // concept and its amount.
    auto titulo = [&](double x, double w, const QString &texto, bool derecha, bool soloPagos) {
        // The inner function copies texto and soloPagos, since it outlives this call; the outer
        // one may capture by reference because it is used only inside the constructor.
        ElementoInforme &t = g.encabezado.Calculado({x, 7, w - 1, 5}, [texto, soloPagos](const ContextoInforme &c) {
            return QVariant(!soloPagos || seccion(c) == kPagos ? texto : QString());
        });
        t.Negrita().Puntos(9);
        if (derecha)
            t.Derecha();
    };
    titulo(0, 14, QStringLiteral("Código"), false, true);
    titulo(14, 44, QStringLiteral("Dirección"), false, true);
    // The concept title changes place with the section: at 58 mm over the payments, at the left
    // margin over the extras. Of these two overlapping titles one is always empty.
    g.encabezado.Calculado({58, 7, xDesde - 59, 5}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QStringLiteral("Concepto") : QString());
    }).Negrita().Puntos(9);
    g.encabezado.Calculado({0, 7, xMonto - 1, 5}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QString() : QStringLiteral("Descripción"));
    }).Negrita().Puntos(9);
    titulo(xDesde, 20, QStringLiteral("Desde"), false, true);
    titulo(xHasta, 20, QStringLiteral("Hasta"), false, true);
    // The only title passed with soloPagos false, as the extras have an amount too.
    titulo(xMonto, wMonto, QStringLiteral("Monto"), true, false);
    titulo(xHon, wMonto, QStringLiteral("Honorarios"), true, true);
    titulo(xLiq, wMonto, QStringLiteral("A liquidar"), true, true);
    g.encabezado.Linea({0, 12.5}, {ancho, 12.5});

    Banda &d = QuickRep1.Detalle();
    d.alto = 5;
    d.Calculado({0, 0, 13, 5}, deSeccion(kPagos, QStringLiteral("codigo"))).Puntos(8).Envolver();
    d.Calculado({14, 0, 43, 5}, deSeccion(kPagos, QStringLiteral("Direccion"))).Puntos(8).Envolver();
    d.Calculado({58, 0, xDesde - 59, 5}, deSeccion(kPagos, QStringLiteral("concepto"))).Puntos(8).Envolver();
    d.Calculado({xDesde, 0, 19, 5}, deSeccion(kPagos, QStringLiteral("fechaInicio")), FormatearFechaDeColumna).Puntos(8);
    d.Calculado({xHasta, 0, 19, 5}, deSeccion(kPagos, QStringLiteral("fechaFin")), FormatearFechaDeColumna).Puntos(8);
    // Lies over the code, address, concept and date cells, which are blank on extras rows, so an
    // extra's text can use the whole width up to the amount.
    d.Calculado({0, 0, xMonto - 1, 5}, deSeccion(kExtras, QStringLiteral("concepto"))).Puntos(8).Envolver();
    // Read directly, without a section filter, because both kinds of row supply importe.
    d.Campo({xMonto, 0, wMonto - 1, 5}, QStringLiteral("importe"), FormatearDineroOVacio).Puntos(8).Derecha();
    d.Calculado({xHon, 0, wMonto - 1, 5}, deSeccion(kPagos, QStringLiteral("honorarios")), FormatearDineroOVacio)
        .Puntos(8)
        .Derecha();
    d.Calculado({xLiq, 0, wMonto - 1, 5}, deSeccion(kPagos, QStringLiteral("aLiquidar")), FormatearDineroOVacio)
        .Puntos(8)
        .Derecha();

    Banda &r = QuickRep1.Resumen();
    r.alto = 32;
    r.Linea({0, 0.5}, {ancho, 0.5});
    // Adds one label and value pair to the summary and returns the value element, which shows
    // "0,00" until SetTotales replaces it.
    auto total = [&](double y, const QString &rotulo, const char *nombre) {
        r.Etiqueta({ancho - 90, y, 50, 5}, rotulo).Negrita().Derecha();
        return &r.Etiqueta({ancho - 38, y, 38, 5}, QStringLiteral("0,00")).Nombre(QLatin1String(nombre)).Derecha();
    };
    QRLIngresos = total(2, QStringLiteral("Ingresos"), "QRLIngresos");
    QRLHonorarios = total(8, QStringLiteral("Honorarios"), "QRLHonorarios");
    QRLExtras = total(14, QStringLiteral("Extras"), "QRLExtras");
    QRLTotal = total(20, QStringLiteral("Total a liquidar"), "QRLTotal");
    QRLTotal->Negrita();
    // Created hidden; SetTotales decides whether the deposit notice prints.
    QRLDepositado = &r.Etiqueta({0, 26, 80, 5}, QStringLiteral("Importe depositado en banco"))
                         .Nombre(QStringLiteral("QRLDepositado"))
                         .Negrita()
                         .Visible(false);
    armarFuente();
}

// Joins the datasets into one source. The counts are fixed when it runs, while cell values are
// read on request, so a change in the number of rows needs another call.
void TFImpresionLiquidacionAlqTmpGenerica::armarFuente()
{
    const Dataset *lineas = &m_lineas;
    const Dataset *extras = &m_extras;
    const int nLineas = m_lineas.CantidadFilas();
    const int nExtras = m_mostrarExtras ? m_extras.CantidadFilas() : 0;
    // With 4 payments and 2 extras, rows 0 to 3 are payments, and rows 4 and 5 become extras 0 and
    // 1 after subtracting nLineas.
    QuickRep1.SetFuente(nLineas + nExtras, [lineas, extras, nLineas](int fila, const QString &campo) -> QVariant {
        const bool esPago = fila < nLineas;
        if (campo == QLatin1String("seccion"))
            return esPago ? kPagos : kExtras;
        if (esPago)
            return lineas->Valor(fila, campo);
        // Only these two fields are taken from the extras; other names give an empty value without
        // asking that dataset.
        if (campo == QLatin1String("concepto") || campo == QLatin1String("importe"))
            return extras->Valor(fila - nLineas, campo);
        return {};
    });
}

void TFImpresionLiquidacionAlqTmpGenerica::SetEncabezado(const QString &fecha, const QString &propietario)
{
    QRLFecha->texto = fecha;
    QRLPropietario->texto = propietario;
}

// The source must be rebuilt for the flag to take effect. The summary does not follow it: the
// Extras line keeps printing whatever SetTotales put there.
void TFImpresionLiquidacionAlqTmpGenerica::MostrarExtras(bool mostrar)
{
    m_mostrarExtras = mostrar;
    armarFuente();
}

// The caller must pass figures that agree with the rows and with MostrarExtras. Each call
// overwrites the four texts and sets the deposit notice either way, so a repeated call leaves
// nothing from the previous one.
void TFImpresionLiquidacionAlqTmpGenerica::SetTotales(const QString &ingresos, const QString &honorarios,
                                                      const QString &extras, const QString &total, bool depositado)
{
    QRLIngresos->texto = ingresos;
    QRLHonorarios->texto = honorarios;
    QRLExtras->texto = extras;
    QRLTotal->texto = total;
    QRLDepositado->Visible(depositado);
}
