#include "rentals/prints/ImpresionLiquidacionAlqTmp.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"

namespace {

// Sections of the print: the settled payments, then the extra concepts.
constexpr int kPagos = 1;
constexpr int kExtras = 2;

int seccion(const ContextoInforme &c)
{
    return LeerEntero(c.Valor(QStringLiteral("seccion")), kPagos);
}

// A text only for the rows of one section.
ExpresionValor deSeccion(int s, const QString &campo)
{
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
    QRLFecha = &QRBand1.Etiqueta({25, 26, 60, 5}, QString()).Nombre(QStringLiteral("QRLFecha"));
    QRBand1.Etiqueta({0, 32, 25, 5}, QStringLiteral("Propietario:")).Negrita();
    QRLPropietario = &QRBand1.Etiqueta({25, 32, ancho - 25, 5}, QString()).Nombre(QStringLiteral("QRLPropietario"));

    // Columns (mm).
    const double xMonto = ancho - 57, xHon = ancho - 38, xLiq = ancho - 19;
    GrupoInforme &g = QuickRep1.AgregarGrupo(QStringLiteral("seccion"));
    g.encabezado.alto = 13;
    g.encabezado.Calculado({0, 1, ancho, 6}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QStringLiteral("Pagos liquidados") : QStringLiteral("Conceptos extras"));
    }).Negrita().Puntos(11);
    g.encabezado.Etiqueta({0, 7, 60, 5}, QStringLiteral("Descripción")).Negrita();
    g.encabezado.Etiqueta({xMonto, 7, 18, 5}, QStringLiteral("Monto")).Negrita().Derecha();
    g.encabezado.Calculado({xHon, 7, 18, 5}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QStringLiteral("Honorarios") : QString());
    }).Negrita().Derecha();
    g.encabezado.Calculado({xLiq, 7, 19, 5}, [](const ContextoInforme &c) {
        return QVariant(seccion(c) == kPagos ? QStringLiteral("A liquidar") : QString());
    }).Negrita().Derecha();
    g.encabezado.Linea({0, 12.5}, {ancho, 12.5});

    Banda &d = QuickRep1.Detalle();
    d.alto = 5;
    d.Calculado({0, 0, 13, 5}, deSeccion(kPagos, QStringLiteral("codigo"))).Puntos(8);
    d.Calculado({13, 0, 45, 5}, deSeccion(kPagos, QStringLiteral("Direccion"))).Puntos(8);
    d.Calculado({58, 0, 42, 5}, deSeccion(kPagos, QStringLiteral("concepto"))).Puntos(8);
    d.Calculado({100, 0, 17, 5}, deSeccion(kPagos, QStringLiteral("fechaInicio")), FormatearFechaDeColumna).Puntos(8);
    d.Calculado({117, 0, 16, 5}, deSeccion(kPagos, QStringLiteral("fechaFin")), FormatearFechaDeColumna).Puntos(8);
    d.Calculado({0, 0, xMonto, 5}, deSeccion(kExtras, QStringLiteral("concepto"))).Puntos(8);
    d.Campo({xMonto, 0, 18, 5}, QStringLiteral("importe"), FormatearDineroOVacio).Puntos(8).Derecha();
    d.Calculado({xHon, 0, 18, 5}, deSeccion(kPagos, QStringLiteral("honorarios")), FormatearDineroOVacio)
        .Puntos(8)
        .Derecha();
    d.Calculado({xLiq, 0, 19, 5}, deSeccion(kPagos, QStringLiteral("aLiquidar")), FormatearDineroOVacio)
        .Puntos(8)
        .Derecha();

    Banda &r = QuickRep1.Resumen();
    r.alto = 32;
    r.Linea({0, 0.5}, {ancho, 0.5});
    auto total = [&](double y, const QString &rotulo, const char *nombre) {
        r.Etiqueta({ancho - 90, y, 50, 5}, rotulo).Negrita().Derecha();
        return &r.Etiqueta({ancho - 38, y, 38, 5}, QStringLiteral("0,00")).Nombre(QLatin1String(nombre)).Derecha();
    };
    QRLIngresos = total(2, QStringLiteral("Ingresos"), "QRLIngresos");
    QRLHonorarios = total(8, QStringLiteral("Honorarios"), "QRLHonorarios");
    QRLExtras = total(14, QStringLiteral("Extras"), "QRLExtras");
    QRLTotal = total(20, QStringLiteral("Total a liquidar"), "QRLTotal");
    QRLTotal->Negrita();
    QRLDepositado = &r.Etiqueta({0, 26, 80, 5}, QStringLiteral("Importe depositado en banco"))
                         .Nombre(QStringLiteral("QRLDepositado"))
                         .Negrita()
                         .Visible(false);
    armarFuente();
}

void TFImpresionLiquidacionAlqTmpGenerica::armarFuente()
{
    const Dataset *lineas = &m_lineas;
    const Dataset *extras = &m_extras;
    const int nLineas = m_lineas.CantidadFilas();
    const int nExtras = m_mostrarExtras ? m_extras.CantidadFilas() : 0;
    QuickRep1.SetFuente(nLineas + nExtras, [lineas, extras, nLineas](int fila, const QString &campo) -> QVariant {
        const bool esPago = fila < nLineas;
        if (campo == QLatin1String("seccion"))
            return esPago ? kPagos : kExtras;
        if (esPago)
            return lineas->Valor(fila, campo);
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

void TFImpresionLiquidacionAlqTmpGenerica::MostrarExtras(bool mostrar)
{
    m_mostrarExtras = mostrar;
    armarFuente();
}

void TFImpresionLiquidacionAlqTmpGenerica::SetTotales(const QString &ingresos, const QString &honorarios,
                                                      const QString &extras, const QString &total, bool depositado)
{
    QRLIngresos->texto = ingresos;
    QRLHonorarios->texto = honorarios;
    QRLExtras->texto = extras;
    QRLTotal->texto = total;
    QRLDepositado->Visible(depositado);
}
