#include "rentals/engine/GastosExtras.h"

#include "plataforma/GrabacionUnica.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace GastosExtras {

QString SqlDescripcionInterna()
{
    return QStringLiteral("CASE WHEN A.activo = 1 THEN '(' || COALESCE(I.codigo, '') || ') ' || COALESCE(TI.Nombre, '')"
                          " || ' En ' || COALESCE(I.direccion, '') ELSE A.descInternaInmueble END");
}

Importe MontoAjustado(const Importe &monto, const Importe &porcentaje)
{
    return monto + monto.Porcentaje(porcentaje, ModoRedondeo::MitadLejosDeCero);
}

int AjustarGastosFijos(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijoGenerico, const Importe &porcentaje,
                       GrabacionUnica &grabacion)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    const int idEmpresa = ctx.idEmpresa;
    if (GrabacionUnica::Previa(c, idEmpresa, grabacion) == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return int(grabacion.IdPrevio());
    }
    const Parametros p{{"idEmpresa", idEmpresa}, {"idGastoFijoGenerico", idGastoFijoGenerico}};
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT idGastoFijo, monto FROM GastosFijosDeInmueble"
                                                      " WHERE idEmpresa = :idEmpresa"
                                                      " AND idGastoFijoGenerico = :idGastoFijoGenerico"
                                                      " ORDER BY idGastoFijo"),
                                       p);
    QList<QPair<QVariant, Importe>> gastos;
    while (q.next())
        gastos.append({q.value(0), Importe::DesdeVariant(q.value(1))});
    q.finish();
    int modificados = 0;
    for (const auto &g : gastos) {
        const Importe nuevo = MontoAjustado(g.second, porcentaje);
        if (nuevo == g.second)
            continue;
        c.ModificarUna(QStringLiteral("UPDATE GastosFijosDeInmueble SET monto = :monto"
                                      " WHERE idGastoFijo = :idGastoFijo AND idEmpresa = :idEmpresa"
                                      " AND monto = :original"),
                       {{"monto", nuevo.AVariant()},
                        {"idGastoFijo", g.first},
                        {"idEmpresa", idEmpresa},
                        {"original", g.second.AVariant()}});
        ++modificados;
    }
    // An adjustment writes many rows: what it names is how many.
    GrabacionUnica::Anotar(c, idEmpresa, grabacion, QStringLiteral("GastosFijosDeInmueble"), modificados);
    t.Confirmar();
    return modificados;
}
}

