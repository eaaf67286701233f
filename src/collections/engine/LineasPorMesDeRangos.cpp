/*
 * Gives stored payments of several months the lines of each month, composed again from the
 * contract's terms and the lines the payment charged. It first loads in bulk the ranges, their
 * lines, their contracts, the rent steps and the fixed expenses, joined in memory through hashes,
 * so the number of these reads does not grow with the ranges. Then it composes each range and
 * inserts the result. The reads share one condition that an inserted range no longer meets, so
 * they must all be finished before the first insert.
 */
#include "collections/engine/LineasPorMesDeRangos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/LineasDePagos.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "plataforma/Conexion.h"
#include "shell/domain/ClassAlquiler.h"

#include <QHash>
#include <QSqlQuery>

#include <memory>

namespace {

// The ranges the step looks at: several months, no month's lines kept, not
// handed over to an owner. Over PagosAlquilerEnc as PAE.
const char *kRangosSinLineasPorMes =
    "PAE.nroPagoHasta > PAE.nroPago AND PAE.idPagoApropietario IS NULL AND NOT EXISTS "
    "(SELECT 1 FROM PagosAlquilerDetMes M WHERE M.idPagoAlquiler = PAE.idPago)";

// A contract with what the composition of its months reads.
struct ContratoDelRango {
    // Filled only with the fields the selects below read; the others keep their defaults. A rule
    // that starts to use another field of the contract needs its column added here.
    TAlquiler alquiler;
    DatosDeCobro datos;
    int idInmueble = 0;
};

// Limits a select to contracts with at least one such range. The subquery has its own PAE, so the
// outer select only has to supply the column that holds the contract's key.
QString enRangos(const char *columna)
{
    return QString::fromLatin1(columna) + " IN (SELECT PAE.idAlquiler FROM PagosAlquilerEnc PAE WHERE " +
           QLatin1String(kRangosSinLineasPorMes) + ")";
}

} // namespace

namespace Migraciones {

// Can be run again: a range that got its lines drops out of the condition, and one that was
// skipped is still in it and is tried once more.
void DarLineasPorMesALosRangos(Conexion &c)
{
    // The transaction is the caller's: nothing here opens or confirms one, so the inserted lines
    // stand or fall with the rest of its work.
    c.ExigirTransaccion(QStringLiteral("dar a los pagos de varios meses las líneas de cada mes"));

    struct Rango {
        int idPago = 0;
        int idAlquiler = 0;
        RangoSinLineasPorMes rango;
    };
    QList<Rango> rangos;
    // From idPago to the index in rangos. An index stays good while the list grows, where a
    // pointer to an element might not.
    QHash<int, int> posicion;
    {
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT PAE.idPago, PAE.idAlquiler, PAE.nroPago, PAE.nroPagoHasta, "
                                                "PAE.nroMesPagado, PAE.AnioPagado FROM PagosAlquilerEnc PAE WHERE ") +
                                 QLatin1String(kRangosSinLineasPorMes) + QStringLiteral(" ORDER BY PAE.idPago"));
        while (q.next()) {
            Rango r;
            r.idPago = LeerEntero(q.value(0), 0);
            r.idAlquiler = LeerEntero(q.value(1), 0);
            r.rango.nroPago = LeerEntero(q.value(2), 0);
            r.rango.nroPagoHasta = LeerEntero(q.value(3), 0);
            r.rango.mes = LeerEntero(q.value(4), 0);
            r.rango.anio = LeerEntero(q.value(5), 0);
            // Taken before the append, so the size is the index the range is about to get:
            // payments 12, 15 and 20 get 0, 1 and 2.
            posicion.insert(r.idPago, int(rangos.size()));
            rangos.append(r);
        }
    }
    if (rangos.isEmpty())
        return;
    {
        // The same condition fits because SqlLineasDePagos also calls the payment PAE. Rows come
        // by idDetalle, so each range receives its lines in the order stored.
        QSqlQuery q = c.Ejecutar(SqlLineasDePagos(QLatin1String(kRangosSinLineasPorMes)));
        while (q.next()) {
            const LineaDePagoLeida l = LeerLineaDePago(q);
            const auto it = posicion.constFind(l.idPago);
            if (it != posicion.constEnd())
                rangos[*it].rango.lineas.append(l.linea);
        }
    }

    // Their contracts: the terms the months' rents, due dates and
    // proportional discounts follow, the property type's cap switch and the
    // rescission, the rent steps and the property's fixed expenses.
    QHash<int, std::shared_ptr<ContratoDelRango>> contratos;
    // Fixed expenses belong to the property, while the rules read them from the contract; this
    // leads from a property to each loaded contract on it.
    QHash<int, QList<int>> contratosDelInmueble;
    {
        // The property type and the rescission are LEFT JOINs, so a contract lacking either is
        // still loaded, with no cap switch or with rescission payment 0 and no date.
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT A.idAlquiler, A.fecha, A.fechaPrimerVto, A.duracionContrato, A.diaVto, "
                           "A.sinLimite, A.montoAlquiler, A.topeFacturable, A.idInmueble, "
                           "T.aplicaTopeFacturableAlq, R.nroPago, R.fecha FROM Alquileres A "
                           "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
                           "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                           "LEFT JOIN RescisionesAlquilerEnc R ON (R.idAlquiler = A.idAlquiler) WHERE ") +
            enRangos("A.idAlquiler") + QStringLiteral(" ORDER BY A.idAlquiler"));
        while (q.next()) {
            const int id = LeerEntero(q.value(0), 0);
            // Skipping the repeat also keeps the contract from being listed twice under its
            // property, which would give it each fixed expense twice.
            if (contratos.contains(id))
                continue; // a second rescission row: the first one counts
            // Held by pointer, so the later passes add steps and expenses to this same object,
            // even through the const iterator that finds it.
            auto cd = std::make_shared<ContratoDelRango>();
            TAlquiler &a = cd->alquiler;
            a.idAlquiler = id;
            a.fecha = LeerFecha(q.value(1));
            a.fechaPrimerVto = LeerFecha(q.value(2));
            a.duracionContrato = LeerEntero(q.value(3), 0);
            a.diaVto = LeerEntero(q.value(4), 0);
            a.sinLimite = LeerBooleano(q.value(5), false);
            a.Operacion.precio = LeerImporte(q.value(6));
            a.Operacion.topeFacturable = LeerImporte(q.value(7));
            cd->idInmueble = LeerEntero(q.value(8), 0);
            cd->datos.aplicaTope = LeerBooleano(q.value(9), false);
            cd->datos.nroPagoRescision = LeerEntero(q.value(10), 0);
            cd->datos.fechaRescision = LeerFecha(q.value(11));
            contratos.insert(id, cd);
            contratosDelInmueble[cd->idInmueble].append(id);
        }
    }
    {
        // Read by idAjuste, so each contract holds its rent steps in the order they were stored.
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT AJ.idAlquiler, AJ.NroMesDesde, AJ.NroMesHasta, AJ.monto, "
                                                "AJ.topeFacturable, AJ.totalAlq FROM AjustesDeAlquiler AJ WHERE ") +
                                 enRangos("AJ.idAlquiler") + QStringLiteral(" ORDER BY AJ.idAlquiler, AJ.idAjuste"));
        while (q.next()) {
            const auto it = contratos.constFind(LeerEntero(q.value(0), 0));
            if (it == contratos.constEnd())
                continue;
            TAjuste aj;
            aj.NroMesDesde = LeerEntero(q.value(1), 0);
            aj.NroMesHasta = LeerEntero(q.value(2), 0);
            aj.monto = LeerImporte(q.value(3));
            aj.topeFacturable = LeerImporte(q.value(4));
            aj.totalAlq = LeerImporte(q.value(5));
            (*it)->alquiler.Ajustes.append(aj);
        }
    }
    {
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT G.idInmueble, G.descripcion, G.monto, G.porcentaje, G.idGastoFijoGenerico, "
                           "G.entregaPagoAlProp, G.trasladaMontoAFactura, G.incluirEnComision, G.calculaPorcentaje, "
                           "G.solicitarComprobante, G.aplicaEnero, G.aplicaFebrero, G.aplicaMarzo, G.aplicaAbril, "
                           "G.aplicaMayo, G.aplicaJunio, G.aplicaJulio, G.aplicaAgosto, G.aplicaSeptiembre, "
                           "G.aplicaOctubre, G.aplicaNoviembre, G.aplicaDiciembre FROM GastosFijosDeInmueble G "
                           "WHERE G.idInmueble IN (SELECT A.idInmueble FROM Alquileres A WHERE ") +
            enRangos("A.idAlquiler") + QStringLiteral(") ORDER BY G.idGastoFijo"));
        while (q.next()) {
            TGastoFijo g;
            g.descripcion = LeerTexto(q.value(1));
            g.monto = LeerImporte(q.value(2));
            g.porcentaje = LeerImporte(q.value(3));
            g.idGastoFijoGenerico = LeerEntero(q.value(4), -1);
            g.entregaPagoAlProp = LeerBooleano(q.value(5), false);
            g.trasladaMontoAFactura = LeerBooleano(q.value(6), false);
            g.incluirEnComision = LeerBooleano(q.value(7), false);
            g.calculaPorcentaje = LeerBooleano(q.value(8), false);
            g.solicitarComprobante = LeerBooleano(q.value(9), false);
            // The month columns come last and in calendar order: January is column 10 and December
            // column 21. A column added before them shifts the 9.
            for (int mes = 1; mes <= 12; ++mes)
                *g.AplicaEnMes(mes) = LeerBooleano(q.value(9 + mes), false);
            // Each contract gets its own copy: with contracts 3 and 8 on one property, both
            // receive the expense. The ids were put in both hashes together, so contratos[id]
            // finds an existing entry and does not create a null one.
            for (int id : contratosDelInmueble.value(LeerEntero(q.value(0), 0)))
                contratos[id]->alquiler.Inmueble.GastosFijos.append(g);
        }
    }
    // One reading of the catalogue serves all the ranges.
    const GastosGenericos genericos = LeerGastosGenericos(c);

    for (const Rango &r : rangos) {
        const auto it = contratos.constFind(r.idAlquiler);
        // A range whose contract did not come out of the select, as the INNER JOIN requires its
        // property, is left as it is.
        if (it == contratos.constEnd())
            continue;
        const ContratoDelRango &cd = **it;
        std::optional<QList<LineaDeUnMes>> porMes;
        // Only the composition is inside the try. An error while inserting is not caught here and
        // reaches the caller, and so does an exception of another type.
        try {
            porMes = LineasPorMesDeUnRango(cd.alquiler, cd.datos, cd.alquiler.Inmueble.GastosFijos, genericos,
                                           r.rango);
        } catch (const ErrorVardelia &) {
            // A contract the rules cannot compose (a kind missing from the
            // catalogue): its range is read as before.
            continue;
        }
        // No value means the rules gave no split for this range. Nothing is written, and
        // CifrasDeLosMesesGuardados goes on returning an empty list for it.
        if (porMes)
            InsertarLineasPorMes(c, r.idPago, *porMes);
    }
}

} // namespace Migraciones
