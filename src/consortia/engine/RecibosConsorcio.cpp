/*
 * Works out two things for the settlement prints: the due-date lines of one owner's receipt and
 * the collections of a consortium's units over a period. The due-date lines take the closed code's
 * data from the settlement and choose captions by receipt kind. The collections first load the
 * units, then read payments and current-account credits in one date-ordered statement and add each
 * row to its unit. That order matters, since the date kept for a unit is the one of the last row
 * read.
 */
#include "consortia/engine/RecibosConsorcio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "plataforma/Conexion.h"

#include <QSqlQuery>
#include <map>

std::vector<LineaVencimientoRecibo> VencimientosDelRecibo(const LiquidacionConsorcio &liquidacion,
                                                          const LineaLiquidacion &linea, bool conCodigo)
{
    const DatosCodigoCerrado datos = liquidacion.DatosCodigo(linea);
    const ImportesVencimientos v = CalcularImportesVencimientos(datos);
    std::vector<LineaVencimientoRecibo> r;
    // Both amounts hang on the second due date here, so the two captions show finBloque2: monto2
    // is payable up to that date and monto3 after it. The else branch instead announces monto2 as
    // starting after primerVto.
    if (conCodigo) {
        if (v.bloque2)
            r.push_back({QStringLiteral("2do. vto ") + FormatearFecha(v.finBloque2), v.monto2});
        if (v.hay3)
            r.push_back({QStringLiteral("Luego del ") + FormatearFecha(v.finBloque2), v.monto3});
    } else {
        if (v.hay2)
            r.push_back({QStringLiteral("Luego del ") + FormatearFecha(datos.primerVto), v.monto2});
        if (v.hay3)
            r.push_back({QStringLiteral("Luego del ") + FormatearFecha(v.finBloque2), v.monto3});
    }
    return r;
}

std::vector<CobroDeUnidad> CobrosDeConsorcio(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio,
                                             const QDate &desde, const QDate &hasta)
{
    const Parametros p{{QStringLiteral("idConsorcio"), idConsorcio},
                       {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                       {QStringLiteral("desde"), desde},
                       {QStringLiteral("hasta"), hasta}};
    std::vector<CobroDeUnidad> r;
    // Maps a unit's id to its position in r. A position stays good while push_back grows the
    // vector, which a pointer or reference would not.
    std::map<int, size_t> indice;
    // The LEFT JOIN keeps a unit whose owner has no Personas row; an inner join would drop it from
    // the result.
    QSqlQuery u = c.Ejecutar(QStringLiteral("SELECT U.idUnidadFuncional, U.numero, U.ubicacion, P.Nombre"
                                            " FROM CO_UnidadFuncional U LEFT JOIN Personas P ON (P.idPersona = U.idPropietario)"
                                            " WHERE U.idConsorcio = :idConsorcio AND U.idEmpresa = :idEmpresa"
                                            " ORDER BY U.numero"),
                             p);
    while (u.next()) {
        CobroDeUnidad x;
        x.idUnidadFuncional = u.value(0).toInt();
        x.numero = u.value(1).toInt();
        x.depto = LeerTexto(u.value(2));
        x.propietario = LeerTexto(u.value(3));
        indice[x.idUnidadFuncional] = r.size();
        r.push_back(x);
    }
    // The unit payments and the unit's current-account credits of the period,
    // by date.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT M.idUnidadFuncional, P.fecha, P.intereses, P.total, P.nroRecibo, P.idPagoMovimiento"
                       " FROM CO_PagosMovimiento P INNER JOIN CO_Movimientos M ON (M.idMovimiento = P.idMovimiento)"
                       " INNER JOIN CO_UnidadFuncional U ON (U.idUnidadFuncional = M.idUnidadFuncional)"
                       " WHERE U.idConsorcio = :idConsorcio AND P.idEmpresa = :idEmpresa"
                       " AND P.fecha >= :desde AND P.fecha <= :hasta"
                       " UNION ALL"
                       " SELECT MC.idUnidadFuncional, MC.fecha, 0, MC.monto, MC.nroRecibo, 0 FROM MovimientosCtaCte MC"
                       " WHERE MC.idConsorcio = :idConsorcio AND MC.idEmpresa = :idEmpresa AND MC.tipo = 'E'"
                       " AND MC.fecha >= :desde AND MC.fecha <= :hasta"
                       " ORDER BY 2, 6"),
        p);
    while (q.next()) {
        const auto i = indice.find(LeerEntero(q.value(0), 0));
        // Credits are chosen by their own idConsorcio, without joining the units, so one may carry
        // a unit id that is not in the list. Such a row is left out of the result.
        if (i == indice.end())
            continue;
        CobroDeUnidad &x = r[i->second];
        // Overwritten on each row, so with rows in date order the latest date remains.
        x.fecha = LeerFecha(q.value(1));
        x.intereses += LeerImporte(q.value(2)).Abs();
        x.total += LeerImporte(q.value(3));
        const QString nro = LeerTexto(q.value(4)).trimmed();
        // Trimmed before the cut, so trailing blanks don't use up the five characters. Receipts
        // "0001-00001234" and "0001-00001240" leave "01234/01240/"; a blank number adds nothing,
        // though its amount was already added.
        if (!nro.isEmpty())
            x.comprobantes += nro.right(5) + QStringLiteral("/");
    }
    return r;
}
