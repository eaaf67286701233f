#include "collections/engine/LineasDePagos.h"

#include "FrameWork/functions/AccesoDatos.h"

#include <QSqlQuery>

QString SqlLineasDePagos(const QString &filtro)
{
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
