#include "shell/domain/HonorariosDeLiquidacion.h"

#include "plataforma/Conexion.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

bool EsFilaDeHonorarios(const QString &descripcion)
{
    // What SQL's TRIM takes away: blanks, at either end.
    qsizetype desde = 0, hasta = descripcion.size();
    while (desde < hasta && descripcion.at(desde) == QLatin1Char(' '))
        ++desde;
    while (hasta > desde && descripcion.at(hasta - 1) == QLatin1Char(' '))
        --hasta;
    return QStringView(descripcion).sliced(desde, hasta - desde) == QLatin1String("Honorarios");
}

QString SqlEsFilaDeHonorarios(const QString &alias)
{
    return QStringLiteral("TRIM(%1.descripcion) = 'Honorarios'").arg(alias);
}

std::vector<Importe> HonorariosRetenidosPorFactura(const Importe &filasDeHonorarios,
                                                  const std::vector<Importe> &comisiones)
{
    Importe comision;
    for (const Importe &c : comisiones)
        comision += c;
    if (comision.EsCero()) {
        std::vector<Importe> partes(comisiones.size());
        if (!partes.empty())
            partes.front() = filasDeHonorarios;
        return partes;
    }
    return RepartirImporte(filasDeHonorarios, comisiones, comision, Importe::Decimales);
}

LiquidacionEnCentavos LiquidacionEnCentavosDeMontos(const std::vector<Importe> &ingresos,
                                                    const std::vector<Importe> &egresos)
{
    Importe sumaIngresos;
    Importe sumaEgresos;
    for (const Importe &i : ingresos)
        sumaIngresos += i;
    for (const Importe &e : egresos)
        sumaEgresos += e;
    // The incomes and the total as the money changed hands (the incomes as
    // the tenants' payments are counted, the total as what the owner is
    // handed), the expenses what lies between them; then each group's rows
    // so that they add up to their group's figure.
    const auto enCentavos = [](const Importe &i) { return i.Redondear(2, ModoRedondeo::MitadLejosDeCero); };
    LiquidacionEnCentavos r;
    r.totalIngresos = enCentavos(sumaIngresos);
    r.total = enCentavos(sumaIngresos - sumaEgresos);
    r.totalEgresos = r.totalIngresos - r.total;
    r.ingresos = RedondearConSuma(ingresos, 2, r.totalIngresos);
    r.egresos = RedondearConSuma(egresos, 2, r.totalEgresos);
    return r;
}

namespace Migraciones {

namespace {

// One owner payment of a settlement of several invoices, as stored.
struct PagoDeLiquidacion {
    int idPago = 0;
    QVariant retenidos;   // honorariosRetenidos as stored (may be Null)
    QVariant facturables; // honorariosInmo as stored (may be Null)
    bool detalleLibre = false;
    bool conRentas = false;
    Importe iva;            // ivaHonorarios
    Importe comisionRentas; // the commissions its rents stored
};

struct FilasDeHonorarios {
    Importe total; // every fee row, as the posting counts them
    // What the first fill summed: the rows whose description without its
    // trailing blanks is "Honorarios" (RTRIM), none: Null.
    Importe primerLlenado;
    bool primerLlenadoNulo = true;
};

// The settlements with more than one owner payment.
const QString LiquidacionesDeVariasFacturas =
    QStringLiteral("SELECT V.idLiquidacion FROM PagosAlquilerPropEnc V WHERE V.idLiquidacion IS NOT NULL "
                   "GROUP BY V.idLiquidacion HAVING COUNT(*) > 1");

QString sinBlancosAlFinal(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool mismoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return Importe::DesdeVariant(a) == Importe::DesdeVariant(b);
}

// Whether the first fill gave the settlement's payments their own
// commissions: a payment not of a free detail, every payment with its rents,
// and the commissions with their VAT adding up to its "Honorarios" rows.
bool primerLlenadoLasCubrio(const QList<PagoDeLiquidacion> &pagos, const FilasDeHonorarios &filas)
{
    Importe comisiones;
    for (const PagoDeLiquidacion &p : pagos) {
        if (p.detalleLibre || !p.conRentas)
            return false;
        comisiones += p.comisionRentas + p.iva;
    }
    return !filas.primerLlenadoNulo && comisiones == filas.primerLlenado;
}
}

void LlenarHonorariosRetenidosDeVariasFacturas(Conexion &c, bool soloLosQueQuedaronFacturables)
{
    // The payments in the order of their invoices, as the posting shares.
    QHash<int, QList<PagoDeLiquidacion>> porLiquidacion;
    QList<int> liquidaciones;
    {
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT P.idLiquidacion, P.idPago, P.honorariosRetenidos, P.honorariosInmo, "
                           "COALESCE(P.detalleLibre, 0), P.ivaHonorarios, "
                           "(SELECT COUNT(*) FROM RentasPagoPropietario R WHERE R.idPagoAlquilerProp = P.idPago), "
                           "(SELECT SUM(R.comision) FROM RentasPagoPropietario R WHERE R.idPagoAlquilerProp = P.idPago) "
                           "FROM PagosAlquilerPropEnc P WHERE P.idLiquidacion IN (")
            + LiquidacionesDeVariasFacturas
            + QStringLiteral(") ORDER BY P.idLiquidacion, COALESCE(P.idFactura, 0), P.idPago"));
        while (q.next()) {
            const int idLiquidacion = q.value(0).toInt();
            PagoDeLiquidacion p;
            p.idPago = q.value(1).toInt();
            p.retenidos = q.value(2);
            p.facturables = q.value(3);
            p.detalleLibre = q.value(4).toLongLong() != 0;
            p.iva = Importe::DesdeVariant(q.value(5));
            p.conRentas = q.value(6).toLongLong() > 0;
            p.comisionRentas = Importe::DesdeVariant(q.value(7));
            if (!porLiquidacion.contains(idLiquidacion))
                liquidaciones << idLiquidacion;
            porLiquidacion[idLiquidacion].append(p);
        }
    }
    if (liquidaciones.isEmpty())
        return;
    QHash<int, FilasDeHonorarios> honorarios;
    {
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT E.idLiquidacion, E.descripcion, E.monto FROM EgresosLiquidacion E "
                                                "WHERE E.idLiquidacion IN (")
                                 + LiquidacionesDeVariasFacturas + QStringLiteral(")"));
        while (q.next()) {
            const QString descripcion = q.value(1).toString();
            FilasDeHonorarios &f = honorarios[q.value(0).toInt()];
            if (EsFilaDeHonorarios(descripcion))
                f.total += Importe::DesdeVariant(q.value(2));
            if (sinBlancosAlFinal(descripcion) == QLatin1String("Honorarios") && !q.value(2).isNull()) {
                f.primerLlenado += Importe::DesdeVariant(q.value(2));
                f.primerLlenadoNulo = false;
            }
        }
    }

    for (const int idLiquidacion : liquidaciones) {
        const QList<PagoDeLiquidacion> &pagos = porLiquidacion[idLiquidacion];
        const FilasDeHonorarios filas = honorarios.value(idLiquidacion);
        bool libre = false, todasConRentas = true, conservanFacturables = true;
        for (const PagoDeLiquidacion &p : pagos) {
            libre = libre || p.detalleLibre;
            todasConRentas = todasConRentas && p.conRentas;
            conservanFacturables = conservanFacturables && mismoValor(p.retenidos, p.facturables);
        }
        // Which invoice withheld what cannot be told without every invoice's
        // commission, unless there was nothing to withhold.
        if (libre || (!todasConRentas && !filas.total.EsCero()))
            continue;
        if (soloLosQueQuedaronFacturables && (primerLlenadoLasCubrio(pagos, filas) || !conservanFacturables))
            continue;
        std::vector<Importe> comisiones;
        for (const PagoDeLiquidacion &p : pagos)
            comisiones.push_back(p.comisionRentas + p.iva);
        const std::vector<Importe> retenidos = HonorariosRetenidosPorFactura(filas.total, comisiones);
        for (qsizetype i = 0; i < pagos.size(); ++i) {
            const PagoDeLiquidacion &p = pagos.at(i);
            const Importe r = retenidos.at(size_t(i));
            if (!p.retenidos.isNull() && Importe::DesdeVariant(p.retenidos) == r)
                continue;
            c.Modificar(QStringLiteral("UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = :retenidos "
                                       "WHERE idPago = :idPago"),
                        {{QStringLiteral("retenidos"), Dinero(r)}, {QStringLiteral("idPago"), p.idPago}});
        }
    }
}

}
