#include "rentals/engine/GastosExtras.h"

#include "plataforma/GrabacionUnica.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

#include <optional>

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

namespace {

// Adjusts by the percentage every fixed expense of that kind of the agency,
// each amount written with the amount read in its condition (the rows stay
// locked meanwhile): the amounts it changed.
QList<MontoAjustadoPor> ajustarMontos(Conexion &c, int idEmpresa, int idGastoFijoGenerico, const Importe &porcentaje)
{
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
    return ajustados;
}

} // namespace

int AjustarGastosFijos(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoFijoGenerico, const Importe &porcentaje,
                       GrabacionUnica &grabacion, AjustesHechos *hechos)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    const int idEmpresa = ctx.idEmpresa;
    // What the earlier attempt this one changes adjusted, as the window kept
    // it.
    const auto previos = [&]() -> const QList<MontoAjustadoPor> & {
        const auto hecho = hechos ? hechos->constFind(grabacion.ClaveReanudada()) : AjustesHechos::const_iterator();
        if (!hechos || hecho == hechos->constEnd())
            throw ErrorVardelia(QStringLiteral("No se grabó el cambio: la ventana ya no tiene lo que se ajustó cuando "
                                               "se perdió la conexión con el servidor. Ciérrela y vuelva a abrirla."));
        return *hecho;
    };
    // This attempt's, once written.
    std::optional<QList<MontoAjustadoPor>> ajustados;
    // The amounts an adjustment changed, as they stand now, printed: the
    // earlier attempt's before a change, this one's once written.
    const auto huella = [&](qint64) {
        QVariantList filas;
        for (const MontoAjustadoPor &m : ajustados ? *ajustados : previos())
            filas << m.idGastoFijo
                  << c.Escalar(QStringLiteral("SELECT monto FROM GastosFijosDeInmueble WHERE idGastoFijo = :i"
                                              " AND idEmpresa = :e"),
                               {{"i", m.idGastoFijo}, {"e", idEmpresa}});
        return GrabacionUnica::Huella(ContenidoDe(filas));
    };
    // Changed after an attempt of unknown outcome that had been stored: the
    // amounts it changed, untouched since, go back to what they were, and the
    // adjustment now typed is applied to them.
    const auto deshacer = [&](qint64) {
        for (const MontoAjustadoPor &m : previos())
            c.ModificarUna(QStringLiteral("UPDATE GastosFijosDeInmueble SET monto = :antes"
                                          " WHERE idGastoFijo = :idGastoFijo AND idEmpresa = :idEmpresa"
                                          " AND monto = :despues"),
                           {{"antes", m.antes.AVariant()},
                            {"idGastoFijo", m.idGastoFijo},
                            {"idEmpresa", idEmpresa},
                            {"despues", m.despues.AVariant()}},
                           GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    };
    const auto escribir = [&](const GrabacionUnica::Destino &) {
        ajustados = ajustarMontos(c, idEmpresa, idGastoFijoGenerico, porcentaje);
        if (hechos)
            hechos->insert(grabacion.Clave(), *ajustados);
        return qint64(ajustados->size());
    };
    // An adjustment writes many rows: what it names is how many, with a
    // print of the amounts it left.
    const int modificados = int(GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                                                       {.tipo = QStringLiteral("ajuste de gastos fijos"),
                                                        .escribir = escribir,
                                                        .deshacer = deshacer,
                                                        .huella = huella}));
    t.Confirmar();
    return modificados;
}
}
