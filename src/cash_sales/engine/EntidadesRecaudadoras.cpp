/*
 * Saves, checks and deletes the agency's collecting entities. Guardar checks the rights and the
 * name, opens a transaction and hands GrabacionUnica a callback, which receives the destination
 * row, guards the cash book flag and writes through filaEntidad. That function holds in one place
 * the values to write and the values the stored row must still have. TieneRelaciones only reads;
 * Eliminar does not consult it, so a caller that wants to warn about an entity in use has to ask
 * first.
 */
#include "cash_sales/engine/EntidadesRecaudadoras.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/ColumnasDeFila.h"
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

// The entity's row: what an insert and a change of it write, and the
// change's check of the row as the editor read it (`leida`).
ColumnasDeFila filaEntidad(const ContextoDeTrabajo &ctx, const Entidad &e, const Entidad &leida)
{
    const QDate hoy = Reloj::Hoy();
    // Valor columns belong to both the insert and the update, AlAgregar ones to the insert and
    // AlModificar ones to the update, which is why "estado" appears twice. In the check of the row
    // as read, COALESCE makes a stored NULL flag equal to the false the editor holds. The name
    // read is compared untouched, neither trimmed nor cut, because it has to equal the stored
    // text.
    ColumnasDeFila f(QStringLiteral("EntidadesRecaudadoras"), QStringLiteral("idRecaudadora"));
    // Trimmed before the cut, so blanks in front do not use up the 100 characters: 3 blanks and
    // 100 letters keep all the letters.
    f.Valor("Nombre", e.nombre.trimmed().left(100))
        .Valor("sumaComoEntrada", e.sumaComoEntrada ? 1 : 0)
        .Valor("restaComoSalida", e.restaComoSalida ? 1 : 0)
        .Valor("divideGanancias", e.divideGanancias ? 1 : 0)
        .Valor("porcentajeGanancias", e.porcentajeGanancias.AVariant())
        .Valor("enteFiscal", e.enteFiscal ? 1 : 0)
        .Valor("exclusivoConsorcios", e.exclusivoConsorcios ? 1 : 0)
        .Valor("idUsuario", ctx.usuario.idUsuario)
        .AlAgregar("fechaAlta", hoy)
        .AlAgregar("idEmpresa", ctx.idEmpresa)
        .AlAgregar("estado", QStringLiteral("A"))
        .AlModificar("fechaMod", hoy)
        .AlModificar("estado", QStringLiteral("M"))
        .Donde("idEmpresa = :e", {{"e", ctx.idEmpresa}})
        .ComoSeLeyo("Nombre = :o_Nombre AND COALESCE(sumaComoEntrada, 0) = :o_suma "
                    "AND COALESCE(restaComoSalida, 0) = :o_resta "
                    "AND COALESCE(divideGanancias, 0) = :o_divide "
                    "AND COALESCE(porcentajeGanancias, 0) = :o_porc "
                    "AND COALESCE(enteFiscal, 0) = :o_fiscal "
                    "AND COALESCE(exclusivoConsorcios, 0) = :o_excl",
                    {{"o_Nombre", leida.nombre},
                     {"o_suma", leida.sumaComoEntrada ? 1 : 0},
                     {"o_resta", leida.restaComoSalida ? 1 : 0},
                     {"o_divide", leida.divideGanancias ? 1 : 0},
                     {"o_porc", leida.porcentajeGanancias.AVariant()},
                     {"o_fiscal", leida.enteFiscal ? 1 : 0},
                     {"o_excl", leida.exclusivoConsorcios ? 1 : 0}});
    return f;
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
    // Rights and name are checked before the transaction opens, so a refusal here has written
    // nothing.
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Caja,
                              alta ? Derechos::Accion::Alta : Derechos::Accion::Modificacion);
    if (entidad.nombre.trimmed().isEmpty())
        throw ErrorVardelia(QStringLiteral("- Falta indicar el nombre de la entidad."));
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the row that attempt wrote, found as it left it: the values
    // the editor read are not this row's any more.
    const auto escribir = [&](const GrabacionUnica::Destino &d) -> qint64 {
        // A new row has no entries or exits yet, so the check is only for a stored one. The
        // movements are counted only when the flag really changes, so an ordinary edit of the name
        // or the percentage skips that query.
        if (!d.Nuevo()) {
            // The cash book the entity belongs to as it is stored (after a
            // change, as the earlier attempt left it).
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
        }
        return filaEntidad(ctx, entidad, original).Escribir(c, d);
    };
    // The callback captures the locals by reference, so it may only run during this call. A
    // negative idRecaudadora is passed on as 0, the mark of a new row.
    const int id = int(GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("EntidadesRecaudadoras"),
                                               .idRegistro = alta ? 0 : idRecaudadora,
                                               .escribir = escribir}));
    // Confirmed last, so the row and whatever Grabar wrote through the same connection are kept
    // together; an exception above skips this line.
    t.Confirmar();
    return id;
}

// Runs one count for each kind of use and stops at the first above 0; false means that all four
// queries found nothing.
bool TieneRelaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora)
{
    QStringList usos{QStringLiteral("SELECT COUNT(*) FROM Alquileres WHERE idRecaudadora = :id"),
                     QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE idRecaudadora = :id"),
                     QStringLiteral("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idRecaudadora = :id")};
    QStringList condiciones;
    // Builds one "column = :id" for each setting, so a new setting that holds an entity only has
    // to be added to ColumnasParametrosEntidad.
    for (const char *columna : ColumnasParametrosEntidad)
        condiciones << QLatin1String(columna) + QStringLiteral(" = :id");
    // The parentheses around the OR list are needed because AND binds tighter: without them a
    // setting of another agency would count as a use.
    usos << QStringLiteral("SELECT COUNT(*) FROM Parametros WHERE idEmpresa = :idEmpresa AND (") +
                condiciones.join(QStringLiteral(" OR ")) + ")";
    for (const QString &sql : usos) {
        Parametros p{{"id", idRecaudadora}};
        // Bound only for the query whose text names it, the one on Parametros; the other three
        // count by entity alone.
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
    // The agency is part of the condition, so an id of another agency matches no row and ends like
    // an entity already gone.
    c.ModificarUna(QStringLiteral("DELETE FROM EntidadesRecaudadoras WHERE idRecaudadora = :id AND idEmpresa = :e"),
                   {{"id", idRecaudadora}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

}
