#include "rentals/engine/GastosExtras.h"

#include "plataforma/GrabacionUnica.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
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
                       GrabacionUnica &grabacion, AjustesHechos *hechos)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    const int idEmpresa = ctx.idEmpresa;
    const GrabacionUnica::Previo previo = GrabacionUnica::Previa(c, idEmpresa, grabacion);
    if (previo == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return int(grabacion.IdPrevio());
    }
    // The amounts an adjustment changed, as they stand now, printed.
    const auto huella = [&](const QList<MontoAjustadoPor> &montos) {
        QVariantList filas;
        for (const MontoAjustadoPor &m : montos)
            filas << m.idGastoFijo
                  << c.Escalar(QStringLiteral("SELECT monto FROM GastosFijosDeInmueble WHERE idGastoFijo = :i"
                                              " AND idEmpresa = :e"),
                               {{"i", m.idGastoFijo}, {"e", idEmpresa}});
        return GrabacionUnica::Huella(ContenidoDe(filas));
    };
    if (previo == GrabacionUnica::Previo::Cambio) {
        // Changed after an attempt of unknown outcome that had been stored:
        // the amounts it changed, untouched since, go back to what they were,
        // and the adjustment now typed is applied to them.
        const auto hecho = hechos ? hechos->constFind(grabacion.ClaveReanudada()) : AjustesHechos::const_iterator();
        if (!hechos || hecho == hechos->constEnd())
            throw ErrorVardelia(QStringLiteral("No se grabó el cambio: la ventana ya no tiene lo que se ajustó cuando "
                                               "se perdió la conexión con el servidor. Ciérrela y vuelva a abrirla."));
        if (huella(*hecho) != grabacion.HuellaPrevia())
            throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        for (const MontoAjustadoPor &m : *hecho)
            c.ModificarUna(QStringLiteral("UPDATE GastosFijosDeInmueble SET monto = :antes"
                                          " WHERE idGastoFijo = :idGastoFijo AND idEmpresa = :idEmpresa"
                                          " AND monto = :despues"),
                           {{"antes", m.antes.AVariant()},
                            {"idGastoFijo", m.idGastoFijo},
                            {"idEmpresa", idEmpresa},
                            {"despues", m.despues.AVariant()}},
                           GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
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
    QList<MontoAjustadoPor> ajustados;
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
        ajustados.append({g.first.toLongLong(), g.second, nuevo});
    }
    const int modificados = int(ajustados.size());
    if (hechos)
        hechos->insert(grabacion.Clave(), ajustados);
    // An adjustment writes many rows: what it names is how many, with a
    // print of the amounts it left.
    GrabacionUnica::Anotar(c, idEmpresa, grabacion, QStringLiteral("ajuste de gastos fijos"), modificados,
                           huella(ajustados));
    t.Confirmar();
    return modificados;
}
}
