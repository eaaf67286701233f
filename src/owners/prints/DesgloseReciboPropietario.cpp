#include "owners/prints/DesgloseReciboPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHash>
#include <QSqlQuery>

namespace {
// The generic expense that is never prorated.
constexpr int kGastoNoProrrateable = 8;

// A line transferred to the owner with the rent: a generic expense the
// agency did not pay, that goes with the rent, and is neither a
// proportional discount nor building expenses.
bool Trasladado(const LineaPagoInquilino &l)
{
    return l.TieneTipo() && !l.entregaPagoAlProp && l.trasladaMontoAFactura && l.Clase() != QLatin1Char('F') &&
           l.Clase() != QLatin1Char('B');
}
}

Importe RentaDeRecibo::GastosPositivos() const
{
    Importe s;
    for (const GastoDeRecibo &g : gastos)
        if (g.monto > Importe())
            s += g.monto;
    return s;
}

Importe RentaDeRecibo::GastosNegativos() const
{
    Importe s;
    for (const GastoDeRecibo &g : gastos)
        if (g.monto < Importe())
            s += g.monto;
    return s;
}

QString RentaDeRecibo::Periodo(bool conNroPago) const
{
    const TAlquiler &a = contrato->alquiler;
    QString texto = DiasProporcionales(a, contrato->datos, pago.nroPago, pago.nroMesPagado, pago.anioPagado) +
                    DescripcionPeriodo(pago.nroMesPagado, pago.EsRango() ? pago.nroMesPagadoHasta : 0,
                                       pago.anioPagado, pago.EsRango() ? pago.anioPagadoHasta : 0);
    if (conNroPago)
        texto += DescripcionNroPago(pago.nroPago, a.duracionContrato);
    return texto;
}

ReciboPropietarioLeido::ReciboPropietarioLeido() = default;
ReciboPropietarioLeido::~ReciboPropietarioLeido() = default;

Importe ReciboPropietarioLeido::Excluidos() const
{
    Importe s;
    for (const RentaDeRecibo &r : rentas)
        s += r.excluidos;
    return s;
}

Importe ReciboPropietarioLeido::Items() const
{
    Importe s;
    for (const ItemPagoPropietario &i : items)
        s += i.monto;
    return s;
}

void ReciboPropietarioLeido::Leer(Conexion &c, int idPago, bool conExcluidos)
{
    rentas.clear();
    items.clear();
    m_contratos = std::make_unique<ContratosDeRentas>(c, ContextoDeTrabajo::Actual());
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &c);
    dm.AbrirEncabezado(idPago);
    dm.AbrirAlquileres(idPago);
    dm.AbrirDeducciones(idPago);
    encabezado = dm.Encabezado();
    items = dm.Deducciones();

    // The vouchers the tenants handed in that go to the owner.
    QHash<int, QList<ComprobanteEntregado>> comprobantes;
    if (idPago > 0) {
        Parametros p{{"idPago", idPago}};
        p.Set("idEmpresa", EmpresaDeTrabajo());
        QSqlQuery q = c.Ejecutar(
            "SELECT C.idPagoAlquiler, C.descripcion, C.mes, C.monto FROM ComprobantesPagoAlquiler C "
            "INNER JOIN PagosAlquilerEnc P ON (P.idPago = C.idPagoAlquiler) "
            "WHERE P.idPagoApropietario = :idPago AND P.idEmpresa = :idEmpresa AND C.entregado = 1 "
            "ORDER BY C.idDetalle",
            p);
        while (q.next())
            comprobantes[LeerEntero(q.value(0), 0)].append(
                {LeerTexto(q.value(1)), LeerEntero(q.value(2), 0), LeerImporte(q.value(3))});
    }

    for (const FilaRentaPropietario &f : dm.Alquileres()) {
        RentaDeRecibo r;
        r.pago = f.pago;
        r.renta = f.renta;
        r.idTipoInmueble = f.datos.idTipoInmueble;
        r.contrato = &m_contratos->Contrato(f.pago.idAlquiler);
        r.comprobantes = comprobantes.value(f.pago.idPago);
        const TAlquiler &a = r.contrato->alquiler;
        const DatosDeCobro &datos = r.contrato->datos;
        // In a prorated month (each prorated month of a range) the expenses
        // follow the contract's days, as they did when the owner was paid.
        const QList<Importe> montos = MontosDeLineasParaPropietario(f.pago, a, datos);
        Importe gastos;
        for (qsizetype i = 0; i < f.pago.lineas.size(); ++i) {
            const LineaPagoInquilino &l = f.pago.lineas.at(i);
            if (l.Clase() == QLatin1Char('A') && l.entregaPagoAlProp)
                r.absa = true;
            if (l.entregaPagoAlProp)
                r.entregados.append(l);
            if (!Trasladado(l))
                continue;
            if (l.imprimible && !conExcluidos) {
                r.excluidos += l.monto;
                continue;
            }
            Importe monto = l.monto;
            if (monto > Importe() && l.idGastoFijoGenerico != kGastoNoProrrateable && l.Clase() != QLatin1Char('H'))
                monto = montos.at(i);
            if (monto == Importe())
                continue;
            r.gastos.append({l.descripcion, monto, l.incluirEnComision});
            gastos += monto;
        }
        // The rent's own row goes up to the month's cap and the rent above
        // it prints apart; the rest of the row is what is left, so the parts
        // add up to what the payment carries for the rent: what the owner
        // got (for a settlement's invoice of a type that does not apply the
        // cap, the invoice holds the rent up to the cap and the rent above it
        // is the complement the settlement paid with it).
        const RentaEnRecibo partes = PartesDeRentaEnRecibo(f.renta, f.pago, a, datos, dm.FacturaDeLiquidacion());
        r.complemento = partes.sobreTope;
        r.alquiler = partes.hastaTope - gastos - r.excluidos;
        rentas.append(r);
    }
}

QString TextoComprobanteEntregado()
{
    return ParametrosEmpresa.reciboPropCobradoYAbonado ? QStringLiteral("Se cobró y se abonó ")
                                                       : QStringLiteral("Se entrega comprobante pago de ");
}

QList<FilaReciboPropietario> LimitarFilas(const QList<FilaReciboPropietario> &filas, int maximo)
{
    if (maximo < 1 || filas.size() <= maximo)
        return filas;
    QList<FilaReciboPropietario> r = filas.mid(0, maximo - 1);
    FilaReciboPropietario otros;
    int n = 0;
    for (qsizetype i = maximo - 1; i < filas.size(); ++i) {
        if (!filas.at(i).conImporte)
            continue;
        otros.importe += filas.at(i).importe;
        ++n;
    }
    otros.periodo = QStringLiteral("Otros (%1)").arg(n);
    r.append(otros);
    return r;
}
