/*
 * Adds up the expense lines of a tenant payment after splitting each amount by its contract's
 * dates, and works out the prorated part of an instalment's billable cap. The two payment totals
 * read lines that already carry their contract's start; the two dataset totals get bare amounts
 * and look that start up once for the whole list. A modo of 1 selects the first instalment's
 * share, and any other value the opposite rule.
 */
#include "shell/kit/GastosProrrateados.h"

#include "collections/rules/ReglasDeCobro.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QHash>

namespace {

// The part of one line that the first instalment (modo 1) or any other pays,
// by the contract's start date.
Importe prorrateoPorInicio(const QDate &inicio, const Importe &monto, int modo)
{
    // The share for modo 1 is found by subtraction, so the two shares add up to monto exactly: if
    // Prorratear gives 33.33 of 100.00, modo 1 yields 66.67 and any other modo 33.33.
    const Importe antes = Prorratear(false, inicio, monto);
    return modo == 1 ? monto - antes : antes;
}

Importe prorratearPorInicio(const QList<Importe> &montos, int idAlquiler, int modo, Conexion *c)
{
    // An empty list gives zero without reading the contract.
    if (montos.isEmpty())
        return {};
    const QDate inicio = FechaInicioDeContrato(idAlquiler, c);
    Importe total;
    for (const Importe &m : montos)
        total += prorrateoPorInicio(inicio, m, modo);
    return total;
}

}

Importe TotalGastosGenericosProrrateados(int idPago, int modo, Conexion *c)
{
    Importe total;
    for (const LineaProrrateable &l : LineasGenericasATrasladar(idPago, c))
        total += prorrateoPorInicio(l.inicioContrato, l.monto, modo);
    return total;
}

Importe TotalGastosGenericosPorContrato(int idPago, int modo, Conexion *c)
{
    Importe total;
    // Holds one end date per contract, so several lines of the same contract load it once. With
    // modo 1 it stays empty.
    QHash<int, QDate> finDeContrato;
    for (const LineaProrrateable &l : LineasGenericasNoEntregadas(idPago, c)) {
        if (modo == 1) {
            total += prorrateoPorInicio(l.inicioContrato, l.monto, modo);
            continue;
        }
        auto it = finDeContrato.find(l.idAlquiler);
        if (it == finDeContrato.end()) {
            TAlquiler alquiler(c, EmpresaDeTrabajo());
            alquiler.CargarSinRelaciones(l.idAlquiler);
            it = finDeContrato.insert(l.idAlquiler, alquiler.TieneRescision() ? alquiler.FechaRescision()
                                                                             : alquiler.FechaFinContrato(true));
        }
        total += Prorratear(true, it.value(), l.monto);
    }
    return total;
}

Importe TotalGastosATrasladarCDS(Dataset &cds, int idAlquiler, int idPagoAlquiler, int modo, Conexion *c)
{
    return prorratearPorInicio(MontosATrasladarCDS(cds, idPagoAlquiler, c), idAlquiler, modo, c);
}

Importe TotalGastosNoFacturadosCDS(Dataset &cds, int idAlquiler, int idPagoAlquiler, int modo, Conexion *c)
{
    return prorratearPorInicio(MontosNoFacturadosCDS(cds, idPagoAlquiler, c), idAlquiler, modo, c);
}

Importe ProporcionalDelPago(int nroPago, int mes, int anio, int idAlquiler, Conexion *c)
{
    TAlquiler alquiler(c, EmpresaDeTrabajo());
    alquiler.CargarSinRelaciones(idAlquiler);
    // The rescission's date is read only for its own instalment.
    const int nroRescision = alquiler.TieneRescision() ? alquiler.NroPagoRescision() : 0;
    // An empty QDate stands for a rule that does not apply: with the rescission at instalment 8,
    // instalment 7 passes no rescission date.
    const QDate rescision = nroRescision > 0 && nroPago == nroRescision ? alquiler.FechaRescision() : QDate();
    return ProrrateoDelTope(alquiler.TopeFacturableDelMes(nroPago), nroPago, alquiler.fecha,
                            VenceEnMes(mes, anio, alquiler) ? alquiler.FechaFinContrato(true) : QDate(),
                            nroRescision, rescision);
}
