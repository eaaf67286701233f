/*
 * Lays out an owner settlement as two groups of rows, income and expenses, each with a subtotal,
 * followed by a summary and a signature line. The constructor creates the bands and names the
 * elements whose text changes; SetEncabezado and SetFilas find them by those names. SetFilas
 * converts the amounts once and takes both the rows and the summary figures from that result.
 * VistaPrevia shows the report as last filled.
 */
#include "owners/prints/ImpresionLiquidacion.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/ui/VistaPrevia.h"

TFImpresionLiquidacion::TFImpresionLiquidacion()
{
    m_informe.titulo = QStringLiteral("Liquidación");
    const double ancho = m_informe.AnchoUtil();

    Banda &t = m_informe.Titulo();
    t.alto = 24;
    t.Sistema(QRectF(ancho - 80, 0, 80, 5), DatoSistema::FechaHora, QStringLiteral("Fecha de Emisión: %1"))
        .Derecha()
        .Puntos(8);
    // The owner and the period each on a line of its own: a period over two
    // years takes half the width.
    t.Etiqueta(QRectF(0, 8, ancho, 7), QString()).Nombre("QRLPropietario").Puntos(12);
    t.Etiqueta(QRectF(0, 15, ancho, 7), QString()).Nombre("QRLPeriodo").Puntos(12).Negrita();

    // The rows carry their group name in this field, and SetFilas keeps the rows of one group
    // together.
    GrupoInforme &g = m_informe.AgregarGrupo(QStringLiteral("grupo"));
    g.encabezado.alto = 9;
    g.encabezado.Campo(QRectF(0, 1, 60, 7), QStringLiteral("grupo")).Puntos(12).Negrita().Subrayado();
    g.pie.alto = 9;
    g.pie.Linea(QPointF(ancho - 40, 1), QPointF(ancho, 1));
    g.pie.Total(QRectF(ancho - 40, 2, 40, 6), QStringLiteral("monto"), Agregado::Suma, FormatearDineroOVacio)
        .Nombre("QRTotalGrupo")
        .Derecha()
        .Negrita();

    Banda &d = m_informe.Detalle();
    d.alto = 6;
    // A row with a null amount is not printed. Such a row stands in for a group with no entries,
    // which stays in the data without leaving a blank line.
    d.imprimir = [](const ContextoInforme &c) {
        return c.fuente && !c.fuente->Valor(c.fila, QStringLiteral("monto")).isNull();
    };
    d.Campo(QRectF(4, 0, ancho - 50, 6), QStringLiteral("descripcion"));
    d.Campo(QRectF(ancho - 40, 0, 40, 6), QStringLiteral("monto"), FormatearDineroOVacio)
        .Nombre("QRDBmonto")
        .Derecha();

    Banda &r = m_informe.Resumen();
    r.alto = 60;
    r.Etiqueta(QRectF(ancho - 90, 4, 90, 7), QStringLiteral("Total a Cobrar")).Negrita().Subrayado().Puntos(12);
    r.Etiqueta(QRectF(ancho - 90, 12, 45, 6), QStringLiteral("Ingresos"));
    r.Etiqueta(QRectF(ancho - 40, 12, 40, 6), QString()).Nombre("QRLIngresos").Derecha();
    r.Etiqueta(QRectF(ancho - 90, 18, 45, 6), QStringLiteral("Egresos"));
    r.Etiqueta(QRectF(ancho - 40, 18, 40, 6), QString()).Nombre("QRLEgresos").Derecha();
    r.Linea(QPointF(ancho - 90, 25), QPointF(ancho, 25));
    r.Etiqueta(QRectF(ancho - 40, 26, 40, 7), QString()).Nombre("QRLTotal").Derecha().Negrita();
    r.Linea(QPointF(ancho - 90, 48), QPointF(ancho - 10, 48)).Trazo(Qt::DotLine);
    r.Etiqueta(QRectF(ancho - 90, 49, 80, 6), QStringLiteral("Firma y aclaración")).Centro();
    // Has to come last, because SetFilas writes to the three summary labels created above. It also
    // gives the report a row source before real data arrives.
    SetFilas({}, {});
}

void TFImpresionLiquidacion::SetEncabezado(const QString &propietario, const TPeriodoMeses &periodo)
{
    // The lookup goes by name, so these strings must stay equal to the ones given in the
    // constructor.
    m_informe.Elemento("QRLPropietario")->texto = propietario;
    m_informe.Elemento("QRLPeriodo")->texto = "Liquidación " + TextoPeriodo(periodo);
}

void TFImpresionLiquidacion::SetFilas(const QList<IngresoLiquidacion> &ingresos,
                                      const QList<EgresoLiquidacion> &egresos)
{
    // In cents, so that the rows printed add up to their group's total and
    // the groups' totals to the total to collect, as the editor shows them.
    const LiquidacionEnCentavos centavos = LiquidacionEnCentavosDe(ingresos, egresos);
    m_filas.clear();
    // Entry k of the list and amount k of the conversion belong together, so the order must not
    // change between the two.
    for (qsizetype k = 0; k < ingresos.size(); ++k)
        m_filas.append({QStringLiteral("Ingresos"), ingresos.at(k).descripcion.trimmed(),
                        centavos.ingresos[size_t(k)].AVariant()});
    if (ingresos.isEmpty())
        m_filas.append({QStringLiteral("Ingresos"), QString(), QVariant()});
    for (qsizetype k = 0; k < egresos.size(); ++k)
        m_filas.append({QStringLiteral("Egresos"), egresos.at(k).descripcion.trimmed(),
                        centavos.egresos[size_t(k)].AVariant()});
    // With two incomes and no expenses, m_filas ends up with three rows, the last an "Egresos" row
    // with a null amount.
    if (egresos.isEmpty())
        m_filas.append({QStringLiteral("Egresos"), QString(), QVariant()});
    const QList<Fila> filas = m_filas;
    m_informe.SetFuente(int(filas.size()), [filas](int fila, const QString &campo) -> QVariant {
        const Fila &f = filas.at(fila);
        if (campo == QLatin1String("grupo"))
            return f.grupo;
        if (campo == QLatin1String("descripcion"))
            return f.descripcion;
        return f.monto;
    });
    m_informe.Elemento("QRLIngresos")->texto = FormatearImporte(centavos.totalIngresos, 2);
    m_informe.Elemento("QRLEgresos")->texto = FormatearImporte(centavos.totalEgresos, 2);
    m_informe.Elemento("QRLTotal")->texto = FormatearImporte(centavos.total, 2);
}


bool TFImpresionLiquidacion::VistaPrevia(QWidget *padre) const
{
    // The leading :: is needed because inside the class the bare name means this method.
    return ::VistaPrevia::Mostrar(m_informe, {}, padre);
}
