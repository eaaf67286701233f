#include "cash_sales/engine/EntidadesRecaudadoras.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QStringList>

namespace EntidadesRecaudadoras {

namespace {

// The settings of the agency that hold a collecting entity.
const char *const ColumnasParametrosEntidad[] = {
    "idRecaudadoraGastosContrato", "idRecaudadoraComprobanteGenerico", "idRecaudadoraDepositosBancarios",
    "recaudadoraMitadComisiones",  "recaudadoraUnidadIV",             "recaudadoraUnidadIT",
    "recaudadoraUnidadEC",         "recaudadoraUnidadIAP",            "recaudadoraUnidadGF",
    "recaudadoraUnidadSE",         "idRecaudadoraMovInversos"};

Parametros valoresEntidad(const Entidad &e, const QString &prefijo)
{
    return {{prefijo + "Nombre", prefijo.isEmpty() ? e.nombre.trimmed().left(100) : e.nombre},
            {prefijo + "suma", e.sumaComoEntrada ? 1 : 0},
            {prefijo + "resta", e.restaComoSalida ? 1 : 0},
            {prefijo + "divide", e.divideGanancias ? 1 : 0},
            {prefijo + "porc", e.porcentajeGanancias.AVariant()},
            {prefijo + "fiscal", e.enteFiscal ? 1 : 0},
            {prefijo + "excl", e.exclusivoConsorcios ? 1 : 0}};
}
}

QString MensajeExclusivoConMovimientos()
{
    return QStringLiteral("No puede cambiar el uso exclusivo para caja consorcios: la entidad ya tiene entradas y "
                          "salidas de caja registradas.");
}

int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora, const Entidad &original,
            const Entidad &entidad, GrabacionUnica &grabacion)
{
    const bool alta = idRecaudadora <= 0;
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja,
                              alta ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    if (entidad.nombre.trimmed().isEmpty())
        throw ErrorVardelia(QStringLiteral("- Falta indicar el nombre de la entidad."));
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the row that attempt wrote, found as it left it: the values
    // the editor read are not this row's any more.
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        if (d.Nuevo()) {
            Parametros p = valoresEntidad(entidad, QString());
            p.Set("hoy", Reloj::Hoy()).Set("u", ctx.usuario.idUsuario).Set("e", ctx.idEmpresa);
            return c.Escalar(QStringLiteral("INSERT INTO EntidadesRecaudadoras (Nombre, sumaComoEntrada, "
                                                    "restaComoSalida, divideGanancias, porcentajeGanancias, enteFiscal, "
                                                    "exclusivoConsorcios, fechaAlta, idUsuario, idEmpresa, estado) VALUES "
                                                    "(:Nombre, :suma, :resta, :divide, :porc, :fiscal, :excl, :hoy, :u, "
                                                    ":e, 'A') RETURNING idRecaudadora"),
                                     p)
                               .toInt();
        }
        // The cash book the entity belongs to as it is stored (after a change,
        // as the earlier attempt left it).
        const bool exclusivoGuardado =
            d.cambio ? LeerBooleano(c.Escalar(QStringLiteral("SELECT exclusivoConsorcios FROM EntidadesRecaudadoras "
                                                           "WHERE idRecaudadora = :id AND idEmpresa = :e"),
                                            {{"id", d.id}, {"e", ctx.idEmpresa}}),
                                  false)
                   : original.exclusivoConsorcios;
        // The entries and exits stay in the cash book they were written in.
        if (entidad.exclusivoConsorcios != exclusivoGuardado &&
            c.Escalar(QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora = :id "
                                     "AND idEmpresa = :e"),
                      {{"id", d.id}, {"e", ctx.idEmpresa}})
                    .toInt() > 0)
            throw ErrorVardelia(MensajeExclusivoConMovimientos());
        Parametros p = valoresEntidad(entidad, QString());
        QString condicion;
        if (!d.cambio) {
            // The row as the editor read it.
            p.Unir(valoresEntidad(original, QStringLiteral("o_")));
            condicion = QStringLiteral(" AND Nombre = :o_Nombre AND COALESCE(sumaComoEntrada, 0) = :o_suma "
                                       "AND COALESCE(restaComoSalida, 0) = :o_resta "
                                       "AND COALESCE(divideGanancias, 0) = :o_divide "
                                       "AND COALESCE(porcentajeGanancias, 0) = :o_porc "
                                       "AND COALESCE(enteFiscal, 0) = :o_fiscal "
                                       "AND COALESCE(exclusivoConsorcios, 0) = :o_excl");
        }
        p.Set("hoy", Reloj::Hoy()).Set("u", ctx.usuario.idUsuario).Set("e", ctx.idEmpresa).Set("id", d.id);
        c.ModificarUna(QStringLiteral("UPDATE EntidadesRecaudadoras SET Nombre = :Nombre, sumaComoEntrada = :suma, "
                                      "restaComoSalida = :resta, divideGanancias = :divide, porcentajeGanancias = :porc, "
                                      "enteFiscal = :fiscal, exclusivoConsorcios = :excl, fechaMod = :hoy, idUsuario = :u, "
                                      "estado = 'M' WHERE idRecaudadora = :id AND idEmpresa = :e")
                           + condicion,
                       p);
        return d.id;
    };
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("EntidadesRecaudadoras"),
                                               .idRegistro = alta ? 0 : idRecaudadora,
                                               .escribir = escribir}));
    t.Confirmar();
    return id;
}

bool TieneRelaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora)
{
    QStringList usos{QStringLiteral("SELECT COUNT(*) FROM Alquileres WHERE idRecaudadora = :id"),
                     QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE idRecaudadora = :id"),
                     QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora = :id")};
    QStringList condiciones;
    for (const char *columna : ColumnasParametrosEntidad)
        condiciones << QLatin1String(columna) + QStringLiteral(" = :id");
    usos << QStringLiteral("SELECT COUNT(*) FROM Parametros WHERE idEmpresa = :idEmpresa AND (") +
                condiciones.join(QStringLiteral(" OR ")) + ")";
    for (const QString &sql : usos) {
        Parametros p{{"id", idRecaudadora}};
        if (sql.contains(QStringLiteral(":idEmpresa")))
            p.Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
        if (c.Escalar(sql, p).toInt() > 0)
            return true;
    }
    return false;
}

void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja, Derechos::Accion::Baja);
    Transaccion t(c);
    c.ModificarUna(QStringLiteral("DELETE FROM EntidadesRecaudadoras WHERE idRecaudadora = :id AND idEmpresa = :e"),
                   {{"id", idRecaudadora}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

}
