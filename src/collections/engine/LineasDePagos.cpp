/*
 * Builds the selects for the stored lines, month lines and month late fees of tenant payments, and
 * turns their rows into the types the charging rules take. Selects and readers are tied by column
 * position, so a column added or moved in one must be moved in the other. The last function puts
 * them together for one payment: it reads the header, then the month lines, the whole payment's
 * lines and the late fees, and hands them to CifrasDeLosMesesDelPago.
 */
#include "collections/engine/LineasDePagos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"

#include <QSqlQuery>

QString SqlLineasDePagos(const QString &filtro)
{
    // The joins to PAE and A are there for filtro, which may name both although no column of
    // theirs is selected. The kind is a LEFT JOIN so that a line without one still comes out, with
    // a null code. filtro goes into the text as it stands; its values travel as bound parameters.
    return "SELECT PAD.idPagoAlquiler, PAD.descripcion, PAD.monto, PAD.idGastoFijoGenerico, G.codigo, "
           "PAD.entregaPagoAlProp, PAD.trasladaMontoAFactura, PAD.incluirEnComision, PAD.idGastoContrato, "
           "PAD.idConceptoProgramado, PAD.idAdelanto, PAD.imprimible FROM PagosAlquilerDet PAD "
           "INNER JOIN PagosAlquilerEnc PAE ON (PAE.idPago = PAD.idPagoAlquiler) "
           "INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
           "LEFT JOIN GastosFijosGenericos G ON (G.idGastoFijoGenerico = PAD.idGastoFijoGenerico) "
           "WHERE " + filtro + " ORDER BY PAD.idDetalle";
}

LineaDePagoLeida LeerLineaDePago(const QSqlQuery &q)
{
    LineaDePagoLeida r;
    r.idPago = LeerEntero(q.value(0), 0);
    LineaDelPeriodo &l = r.linea;
    l.descripcion = LeerTexto(q.value(1));
    l.monto = LeerImporte(q.value(2));
    // The fallback is -1 here and 0 for the other keys, so code that tests for a line without a
    // kind must not test for 0.
    l.idGastoFijoGenerico = LeerEntero(q.value(3), -1);
    l.codigo = LeerTexto(q.value(4));
    l.entregaPagoAlProp = LeerBooleano(q.value(5), false);
    l.trasladaMontoAFactura = LeerBooleano(q.value(6), false);
    l.incluirEnComision = LeerBooleano(q.value(7), false);
    l.idGastoContrato = LeerEntero(q.value(8), 0);
    l.idConceptoProgramado = LeerEntero(q.value(9), 0);
    l.idAdelanto = LeerEntero(q.value(10), 0);
    l.imprimible = LeerBooleano(q.value(11), false);
    return r;
}

LineaPorMesLeida LeerLineaPorMes(const QSqlQuery &q)
{
    LineaPorMesLeida r;
    r.idPago = LeerEntero(q.value(0), 0);
    r.mes.nroPago = LeerEntero(q.value(1), 0);
    LineaDelPeriodo &l = r.mes.linea;
    // Month rows carry no description, so the amount sits at 2 here and at 3 in the indexes of
    // LeerLineaDePago the kind does too, but the flags start at 5 in both; the two readers are not
    // interchangeable.
    l.monto = LeerImporte(q.value(2));
    l.idGastoFijoGenerico = LeerEntero(q.value(3), -1);
    l.codigo = LeerTexto(q.value(4));
    l.entregaPagoAlProp = LeerBooleano(q.value(5), false);
    l.trasladaMontoAFactura = LeerBooleano(q.value(6), false);
    l.incluirEnComision = LeerBooleano(q.value(7), false);
    return r;
}

QString SqlLineasPorMesDePagos(const QString &filtro)
{
    return "SELECT M.idPagoAlquiler, M.nroPago, M.monto, M.idGastoFijoGenerico, G.codigo, M.entregaPagoAlProp, "
           "M.trasladaMontoAFactura, M.incluirEnComision FROM PagosAlquilerDetMes M "
           "INNER JOIN PagosAlquilerEnc PAE ON (PAE.idPago = M.idPagoAlquiler) "
           "INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
           "LEFT JOIN GastosFijosGenericos G ON (G.idGastoFijoGenerico = M.idGastoFijoGenerico) "
           "WHERE " + filtro + " ORDER BY M.idDetalleMes";
}

QString SqlMorasPorMesDePagos(const QString &filtro)
{
    // The order by nroPago matters to CifrasDeLosMesesGuardados, which keeps the amounts without
    // their month numbers.
    return "SELECT MM.idPagoAlquiler, MM.nroPago, MM.montoMora FROM PagosAlquilerMoraMes MM "
           "INNER JOIN PagosAlquilerEnc PAE ON (PAE.idPago = MM.idPagoAlquiler) "
           "INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) "
           "WHERE " + filtro + " ORDER BY MM.idPagoAlquiler, MM.nroPago";
}

QList<CifrasDeUnMes> CifrasDeLosMesesGuardados(Conexion &c, int idEmpresa, const ReglasDeCobro &reglas, int idPago)
{
    // One condition serves all four queries, since each names the payment PAE and the contract A.
    // A payment of another agency finds no header row and gives an empty list.
    const QString filtro = QStringLiteral("PAE.idPago = :idPago AND A.idEmpresa = :idEmpresa");
    const Parametros p{{"idPago", idPago}, {"idEmpresa", idEmpresa}};
    QSqlQuery q = c.Ejecutar("SELECT PAE.nroPago, PAE.nroPagoHasta, PAE.nroMesPagado, PAE.AnioPagado, "
                             "PAE.montoAlquiler, PAE.montoAlquilerConDesctos FROM PagosAlquilerEnc PAE "
                             "INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler) WHERE " + filtro,
                             p);
    if (!q.next())
        return {};
    const int nroPago = LeerEntero(q.value(0), 0);
    const int nroPagoHasta = LeerEntero(q.value(1), 0);
    const int mes = LeerEntero(q.value(2), 0);
    const int anio = LeerEntero(q.value(3), 0);
    const Importe alquiler = LeerImporte(q.value(4));
    // Without a stored discounted rent, the plain rent stands in for it.
    const Importe conDescuentos = LeerImporte(q.value(5), alquiler);
    // Releases the result before the next query runs on the same connection; the values needed are
    // already copied.
    q.finish();
    // A single month may store 0 as its last number: 5 with 0 ends here, while 5 with 7 goes on as
    // three months.
    if (nroPagoHasta <= nroPago)
        return {};
    QList<LineaDeUnMes> porMes;
    QSqlQuery qm = c.Ejecutar(SqlLineasPorMesDePagos(filtro), p);
    while (qm.next())
        porMes.append(LeerLineaPorMes(qm).mes);
    qm.finish();
    // A range without month lines cannot be split from what was stored, so it ends before the
    // other two reads.
    if (porMes.isEmpty())
        return {};
    QList<LineaDelPeriodo> lineas;
    QSqlQuery ql = c.Ejecutar(SqlLineasDePagos(filtro), p);
    while (ql.next())
        lineas.append(LeerLineaDePago(ql).linea);
    ql.finish();
    QList<Importe> moras;
    QSqlQuery qf = c.Ejecutar(SqlMorasPorMesDePagos(filtro), p);
    // Only the position ties a late fee to its month: for months 5 to 7, the first amount read is
    // that of the lowest nroPago.
    while (qf.next())
        moras.append(LeerImporte(qf.value(2)));
    return CifrasDeLosMesesDelPago(reglas, nroPago, nroPagoHasta, mes, anio, alquiler, conDescuentos, lineas, porMes,
                                   moras);
}
