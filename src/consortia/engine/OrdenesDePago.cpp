/*
 * Keeps the payment orders of a consortium, their expenses in CO_Egresos and their suppliers. An
 * order starts pending, approval writes one expense for it, and from approved it can return to
 * pending, which removes free expenses, or be annulled, which zeroes them. The SQL spells these
 * states as 1, 2 and 3, so it must stay in step with Pendiente, Aprobada and Anulada. Public
 * writes check rights, open a transaction, write through GrabacionUnica and confirm last; deletes
 * skip GrabacionUnica, and the two approval methods and DevolverAPendienteSiLibre instead demand a
 * transaction the caller already opened. Updates of an order repeat the expected state in their
 * WHERE, so a change from another desk surfaces as a conflict instead of being overwritten.
 */
#include "consortia/engine/OrdenesDePago.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace OrdenesDePago {

// Called, when set, inside both approval methods before their first write. In AprobarSiPendiente
// it runs between the read and the conditional update, so whatever it does to the order's state is
// seen by that update.
std::function<void()> GanchoAprobacion;

namespace {

// Anular appends this to concepts, sinMarcaDeAnulada takes it off and AprobarPendientesDelCierre
// searches for it with LIKE. Changing the text would leave the marks already stored unrecognised.
const QString SufijoAnulada = QStringLiteral(" - Anulada");

QString textoCambiada()
{
    return QStringLiteral("La orden de pago fue modificada desde otro puesto. Vuelva a abrir la lista de órdenes.");
}

// The names must match the placeholders :idOrden and :idEmpresa in the queries that use it. The
// company is part of the key so that an id from another company finds nothing.
Parametros claveOrden(int idEmpresa, int idOrden)
{
    return {{QStringLiteral("idOrden"), idOrden}, {QStringLiteral("idEmpresa"), idEmpresa}};
}

// The order's row with its supplier's name, locked for the caller's
// transaction; ErrorConcurrencia when it is not there.
struct FilaOrden {
    int idConsorcio = 0;
    int nroOrden = 0;
    QDate fecha;
    // Position in TiposDeGasto, 0 to 3, which also picks the amount column of the expense.
    int idTipoGasto = 0;
    QString concepto;
    Importe total;
    int idEstado = 0;
    // True when the row has an idCierre, whether or not that closing is approved.
    bool cerrada = false;
    QString proveedor;
};

// The lock is taken only when `bloquear` is true. AprobarSiPendiente reads without it and relies
// on its conditional UPDATE; the callers that check first and write afterwards ask for it.
FilaOrden leerFilaOrden(Conexion &c, int idEmpresa, int idOrden, bool bloquear)
{
    // The columns are read by position below, so a new one belongs at the end or the indexes must
    // move. The supplier comes from a subquery so that an order without one still returns its row.
    const QString sql = QStringLiteral(
        "SELECT O.idConsorcio, O.nroOrden, O.fecha, O.idTipoGasto, O.concepto, O.total, O.idEstado, O.idCierre, "
        "(SELECT P.nombre FROM Proveedores P WHERE P.idProveedor = O.idProveedor) AS proveedor "
        "FROM CO_OrdenesDePago O WHERE O.idOrden = :idOrden AND O.idEmpresa = :idEmpresa");
    QSqlQuery q = bloquear ? c.EjecutarBloqueando(sql, claveOrden(idEmpresa, idOrden))
                           : c.Ejecutar(sql, claveOrden(idEmpresa, idOrden));
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La orden de pago ya no existe: fue eliminada desde otro puesto."));
    FilaOrden f;
    f.idConsorcio = LeerEntero(q.value(0), 0);
    f.nroOrden = LeerEntero(q.value(1), 0);
    f.fecha = LeerFecha(q.value(2));
    f.idTipoGasto = LeerEntero(q.value(3), 0);
    f.concepto = LeerTexto(q.value(4));
    f.total = LeerImporte(q.value(5));
    f.idEstado = LeerEntero(q.value(6), Pendiente);
    f.cerrada = !q.value(7).isNull();
    f.proveedor = LeerTexto(q.value(8));
    return f;
}

// The state the checks of a change or a delete read of an order's row.
EstadoOrden estadoDeFila(const FilaOrden &fila)
{
    // Only what the order's own row tells is filled in; tieneGasto and gastoLiquidado are not
    // looked up. Callers that depend on the settlement must ask gastoLiquidado or go through
    // borrarGastosLibres.
    EstadoOrden e;
    e.existe = true;
    e.idEstado = fila.idEstado;
    e.cerrada = fila.cerrada;
    return e;
}

// True when a settlement used an expense of the order.
bool gastoLiquidado(Conexion &c, int idEmpresa, int idOrden)
{
    // One settled expense is enough to block the order, since changing it would alter amounts a
    // settlement has already used.
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :idOrden "
                                    "AND idEmpresa = :idEmpresa AND idLiquidacion IS NOT NULL"),
                     claveOrden(idEmpresa, idOrden))
               .toInt()
           > 0;
}

// Deletes the order's expenses that no settlement used; refused (the
// transaction doomed) when a settled one exists.
void borrarGastosLibres(Conexion &c, int idEmpresa, int idOrden)
{
    // Checked before deleting because the DELETE skips settled rows: without this the order would
    // go on to change or vanish while its settled expense stayed behind.
    if (gastoLiquidado(c, idEmpresa, idOrden))
        throw ErrorVardelia(QStringLiteral("El gasto de la orden de pago ya fue liquidado."));
    // Rows that carry an idCierre are left in place, and finding nothing to delete is not an
    // error: a pending order that was never approved has no expense.
    c.Modificar(QStringLiteral("DELETE FROM CO_Egresos WHERE idOrdenDePago = :idOrden AND idEmpresa = :idEmpresa "
                               "AND idLiquidacion IS NULL AND idCierre IS NULL"),
                claveOrden(idEmpresa, idOrden));
}

QString cortar(const QString &texto, int largo)
{
    // Shorter texts come back whole; 260 characters come back as the first 255.
    return texto.left(largo);
}

// The consortium's next order number, read and advanced under its row's
// lock: the order keeps the number taken here.
int tomarNumero(Conexion &c, int idEmpresa, int idConsorcio)
{
    // The lock makes two desks creating orders for the same consortium take turns: with NroOrden
    // at 41 the first gets 42 and the second, once the first has finished, 43. Without it both
    // could read 41.
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT NroOrden FROM CO_Consorcios "
                                                      "WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"),
                                       {{QStringLiteral("idConsorcio"), idConsorcio},
                                        {QStringLiteral("idEmpresa"), idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
    // The column holds the last number given, not the next one; a consortium that has none yet
    // starts at 1.
    const int nro = LeerEntero(q.value(0), 0) + 1;
    // The select is closed before the same connection updates the row.
    q.finish();
    c.ModificarUna(QStringLiteral("UPDATE CO_Consorcios SET NroOrden = :nro WHERE idConsorcio = :idConsorcio "
                                  "AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("nro"), nro},
                    {QStringLiteral("idConsorcio"), idConsorcio},
                    {QStringLiteral("idEmpresa"), idEmpresa}});
    return nro;
}

// The concept without the marks annulments appended: an order approved
// again is no longer annulled, nor is its expense or its cash row.
QString sinMarcaDeAnulada(QString concepto)
{
    // It loops because an order can be annulled more than once: "Pintura - Anulada - Anulada"
    // becomes "Pintura". Only marks at the very end are removed; the same words in the middle of a
    // concept stay.
    while (concepto.endsWith(SufijoAnulada))
        concepto.chop(SufijoAnulada.size());
    return concepto;
}

} // namespace

// An unknown state gives an empty text rather than an error.
QString TextoEstado(int idEstado)
{
    switch (idEstado) {
    case Pendiente: return QStringLiteral("Pendiente");
    case Aprobada: return QStringLiteral("Aprobada");
    case Anulada: return QStringLiteral("Anulada");
    }
    return QString();
}

// The position of each name is the stored idTipoGasto, so the order must not change. It matches
// the columns montoComunes, montoExtra, montoFondo and montoOtros, and the range 0 to 3 that
// Validar accepts.
const QStringList &TiposDeGasto()
{
    static const QStringList tipos{QStringLiteral("Comunes"), QStringLiteral("Extraordinarias"),
                                   QStringLiteral("Fondo"), QStringLiteral("Otros")};
    return tipos;
}

QString TextoTipoGasto(int idTipoGasto)
{
    // QStringList::value returns an empty string for an index outside the list, so a bad stored
    // kind does not crash the caller.
    return TiposDeGasto().value(idTipoGasto);
}

// A snapshot read without a lock, for the SePuede and MotivoNo checks. It can be stale by the time
// the user acts, which is why the writing methods read the order again inside their transaction.
EstadoOrden LeerEstadoOrden(Conexion &c, int idEmpresa, int idOrden)
{
    EstadoOrden e;
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT O.idEstado, O.idCierre, "
                       "(SELECT COUNT(*) FROM CO_Egresos E WHERE E.idOrdenDePago = O.idOrden) AS gastos, "
                       "(SELECT COUNT(*) FROM CO_Egresos E WHERE E.idOrdenDePago = O.idOrden "
                       "AND E.idLiquidacion IS NOT NULL) AS liquidados "
                       "FROM CO_OrdenesDePago O WHERE O.idOrden = :idOrden AND O.idEmpresa = :idEmpresa"),
        claveOrden(idEmpresa, idOrden));
    // A missing order is not an error here: the state goes back without `existe` being set, and
    // the three SePuede checks then answer no.
    if (!q.next())
        return e;
    e.existe = true;
    e.idEstado = LeerEntero(q.value(0), Pendiente);
    e.cerrada = !q.value(1).isNull();
    e.tieneGasto = LeerEntero(q.value(2), 0) > 0;
    e.gastoLiquidado = LeerEntero(q.value(3), 0) > 0;
    return e;
}

// Unlike LeerEstadoOrden, it throws when the order is gone. Guardar uses it both to compare the
// stored row with what the editor had read and to return an order that an earlier attempt saved.
DatosOrden LeerOrden(Conexion &c, int idEmpresa, int idOrden)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idOrden, idConsorcio, idProveedor, nroOrden, fecha, nrofactura, "
                                            "idTipoGasto, concepto, total, idEstado FROM CO_OrdenesDePago "
                                            "WHERE idOrden = :idOrden AND idEmpresa = :idEmpresa"),
                             claveOrden(idEmpresa, idOrden));
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La orden de pago ya no existe: fue eliminada desde otro puesto."));
    DatosOrden d;
    d.idOrden = LeerEntero(q.value(0), 0);
    d.idConsorcio = LeerEntero(q.value(1), 0);
    d.idProveedor = LeerEntero(q.value(2), 0);
    d.nroOrden = LeerEntero(q.value(3), 0);
    d.fecha = LeerFecha(q.value(4));
    d.nroFactura = LeerTexto(q.value(5));
    d.idTipoGasto = LeerEntero(q.value(6), 0);
    d.concepto = LeerTexto(q.value(7));
    d.total = LeerImporte(q.value(8));
    d.idEstado = LeerEntero(q.value(9), Pendiente);
    return d;
}

// Belonging to a closing does not prevent approval: the orders of a pending closing are approved
// with it, and AprobarSiPendiente handles those left in an approved one.
bool SePuedeAprobar(const EstadoOrden &e)
{
    return e.existe && e.idEstado == Pendiente && !e.gastoLiquidado;
}

// Takes the same approved, unsettled order as SePuedeAnular but ignores `cerrada`, so an order
// inside a closing can go back to pending although it cannot be annulled.
bool SePuedeMarcarPendiente(const EstadoOrden &e)
{
    return e.existe && e.idEstado == Aprobada && !e.gastoLiquidado;
}

bool SePuedeAnular(const EstadoOrden &e)
{
    return e.existe && e.idEstado == Aprobada && !e.gastoLiquidado && !e.cerrada;
}

// An empty result means the change is allowed. An annulled order passes if it is in no closing and
// has no settled expense, and saving it reopens it as pending. `existe` is not looked at, so the
// caller must know that the order is there.
QString MotivoNoModificar(const EstadoOrden &e)
{
    if (e.cerrada || e.idEstado == Aprobada)
        return QStringLiteral("No se permite modificar una orden que pertenece a un cierre de caja o fue aprobada");
    if (e.gastoLiquidado)
        return QStringLiteral("No se permite modificar una orden cuyo gasto ya fue liquidado");
    return QString();
}

// The same conditions as MotivoNoModificar with the wording for a delete; a rule added to one
// probably concerns the other.
QString MotivoNoEliminar(const EstadoOrden &e)
{
    if (e.cerrada || e.idEstado == Aprobada)
        return QStringLiteral("No se permite eliminar una orden que pertenece a un cierre de caja o fue aprobada");
    if (e.gastoLiquidado)
        return QStringLiteral("No se permite eliminar una orden cuyo gasto ya fue liquidado");
    return QString();
}

// Only a suggestion to show: nothing is locked or advanced, so two editors can both be offered 42.
// The number the order really gets is the one tomarNumero takes when it is saved.
int NumeroPropuesto(Conexion &c, int idEmpresa, int idConsorcio)
{
    const QVariant v = c.Escalar(QStringLiteral("SELECT COALESCE(NroOrden, 0) + 1 FROM CO_Consorcios "
                                                "WHERE idConsorcio = :idConsorcio AND idEmpresa = :idEmpresa"),
                                 {{QStringLiteral("idConsorcio"), idConsorcio}, {QStringLiteral("idEmpresa"), idEmpresa}});
    return v.isNull() ? 0 : v.toInt();
}

// Gathers all the problems instead of stopping at the first, so the user can correct them
// together. Each text must begin with "- ", because Guardar cuts exactly two characters from it.
QStringList Validar(const DatosOrden &d)
{
    QStringList r;
    if (d.idConsorcio <= 0)
        r << QStringLiteral("- Debe indicar el consorcio.");
    // Asked only of stored orders; a new one gets its number from tomarNumero while it is being
    // saved.
    if (d.idOrden > 0 && d.nroOrden <= 0)
        r << QStringLiteral("- Debe indicar el nro de orden.");
    // Emptiness is judged without surrounding blanks but the length with them: 254 letters and two
    // trailing spaces count as 256 and are refused, although Guardar would store 254.
    if (d.concepto.trimmed().isEmpty())
        r << QStringLiteral("- Debe indicar el concepto.");
    else if (d.concepto.size() > 255)
        r << QStringLiteral("- El concepto no puede superar los 255 caracteres.");
    if (d.nroFactura.size() > 50)
        r << QStringLiteral("- El nro de factura no puede superar los 50 caracteres.");
    // Both limits are allowed, so an order for zero is valid.
    if (d.total < Importe() || d.total > Importe::DesdeEntero(999999999))
        r << QStringLiteral("- El total debe estar entre 0 y 999.999.999.");
    if (!d.fecha.isValid())
        r << QStringLiteral("- Debe indicar la fecha.");
    // The upper limit is the last position of TiposDeGasto; a fifth kind would need this range,
    // the amounts array of AprobarSiPendiente and the SQL of AprobarPendientesDelCierre changed
    // together.
    if (d.idTipoGasto < 0 || d.idTipoGasto > 3)
        r << QStringLiteral("- Debe indicar el tipo de gasto.");
    return r;
}

// Creates an order when d.idOrden is 0 or less, otherwise modifies it, and returns it with its
// final id, number and consortium. `original` is the order as the editor read it; passing null
// skips the comparison with the stored row. `grabacion` ties repeated attempts of the same save
// together, so that a retry does not create a second order.
DatosOrden Guardar(Conexion &c, const ContextoDeTrabajo &ctx, const DatosOrden &d, const DatosOrden *original,
                   GrabacionUnica &grabacion)
{
    const bool nueva = d.idOrden <= 0;
    if (nueva)
        ExigirAltaConsorcios(ctx);
    else
        ExigirModificacionConsorcios(ctx);
    const QStringList problemas = Validar(d);
    if (!problemas.isEmpty()) {
        QStringList lineas;
        // Drops the leading "- " that Validar writes: "- Debe indicar la fecha." becomes "Debe
        // indicar la fecha."
        for (const QString &l : problemas)
            lineas << l.mid(2);
        throw ErrorVardelia(lineas.join(QLatin1Char('\n')));
    }
    DatosOrden r = d;
    r.concepto = d.concepto.trimmed();
    // Saving leaves the order pending, whatever state the caller passed. This is how an annulled
    // order is reopened, and both SQL statements below write state 1 accordingly.
    r.idEstado = Pendiente;
    Transaccion t(c);
    // Works on `r` by reference: the id, number and consortium it settles on are what Guardar
    // returns at the end.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after an attempt of unknown outcome that had been stored
        // modifies the order that attempt wrote, found as it left it (its number
        // kept, no second one taken), and not as the editor read it.
        const bool cambio = destino.cambio;
        if (cambio)
            r.idOrden = int(destino.id);
        // Looked up again inside the transaction because the supplier may have been deleted while
        // the editor was open, and by company so that one from elsewhere is refused. An id of 0
        // means no supplier and skips the check.
        if (r.idProveedor > 0
            && c.Escalar(QStringLiteral("SELECT COUNT(*) FROM Proveedores WHERE idProveedor = :p AND idEmpresa = :e"),
                         {{QStringLiteral("p"), r.idProveedor}, {QStringLiteral("e"), ctx.idEmpresa}})
                       .toInt()
                   == 0)
            throw ErrorVardelia(QStringLiteral("El proveedor elegido ya no existe."));
        // Values common to the INSERT and the UPDATE; each branch copies them and adds its own.
        // "hoy" becomes fechaAlta in the first and fechaMod in the second.
        const Parametros datos{{QStringLiteral("fecha"), r.fecha},
                               {QStringLiteral("hora"), HoraActual()},
                               {QStringLiteral("idProveedor"), IdONulo(r.idProveedor)},
                               {QStringLiteral("nrofactura"), r.nroFactura.trimmed()},
                               {QStringLiteral("idTipoGasto"), r.idTipoGasto},
                               {QStringLiteral("concepto"), r.concepto},
                               {QStringLiteral("total"), r.total.AVariant()},
                               {QStringLiteral("hoy"), Reloj::Hoy()},
                               {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                               {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
        // Inserts only when no earlier attempt stored the order. A new order with `cambio` set
        // already has a row and goes through the update below.
        if (nueva && !cambio) {
            // Taken in the same transaction as the INSERT, so the counter and the order are
            // confirmed together and a failed save does not use up a number.
            r.nroOrden = tomarNumero(c, ctx.idEmpresa, r.idConsorcio);
            Parametros p = datos;
            p.Set(QStringLiteral("idConsorcio"), r.idConsorcio);
            p.Set(QStringLiteral("nroOrden"), r.nroOrden);
            r.idOrden = c.Escalar(QStringLiteral("INSERT INTO CO_OrdenesDePago (nroOrden, fecha, hora, idConsorcio, "
                                                 "idProveedor, nrofactura, idTipoGasto, concepto, total, idEstado, "
                                                 "fechaAlta, idUsuario, idEmpresa, estado) VALUES (:nroOrden, :fecha, "
                                                 ":hora, :idConsorcio, :idProveedor, :nrofactura, :idTipoGasto, "
                                                 ":concepto, :total, 1, :hoy, :idUsuario, :idEmpresa, 'A') "
                                                 "RETURNING idOrden"),
                                  p)
                            .toInt();
        } else {
            // Locked before checking, so the state cannot change between these checks and the
            // UPDATE. A refusal here is a concurrency error because the order may have been
            // editable when it was opened.
            const FilaOrden actual = leerFilaOrden(c, ctx.idEmpresa, r.idOrden, true);
            const QString motivo = MotivoNoModificar(estadoDeFila(actual));
            if (!motivo.isEmpty())
                throw ErrorConcurrencia(motivo);
            // Skipped after an earlier stored attempt: the row then holds what that attempt wrote
            // and would naturally differ from what the editor first read.
            if (original && !cambio) {
                const DatosOrden guardada = LeerOrden(c, ctx.idEmpresa, r.idOrden);
                // The consortium and the number are not compared, since a change to an existing
                // order keeps the stored ones anyway. A difference in one of these fields means
                // another desk saved in between, and the save stops rather than erase that work.
                if (guardada.fecha != original->fecha || guardada.idProveedor != original->idProveedor
                    || guardada.nroFactura != original->nroFactura || guardada.idTipoGasto != original->idTipoGasto
                    || guardada.concepto != original->concepto || guardada.total != original->total
                    || guardada.idEstado != original->idEstado)
                    throw ErrorConcurrencia(textoCambiada());
            }
            // An annulled order reopened: its zeroed expense goes.
            if (actual.idEstado == Anulada)
                borrarGastosLibres(c, ctx.idEmpresa, r.idOrden);
            // `nueva` limits the move to an order first stored by an earlier attempt of this same
            // save; an order opened for modification never changes consortium here.
            if (nueva && r.idConsorcio != actual.idConsorcio) {
                // A new order whose consortium the editor changed after the
                // attempt that stored it moves to that consortium with its next
                // number; the number it took goes back to the first one while it
                // is still that consortium's last.
                r.nroOrden = tomarNumero(c, ctx.idEmpresa, r.idConsorcio);
                // Example: order 42 of one consortium moves to another whose counter is 17. It
                // becomes 18 there, and the first counter goes back from 42 to 41. If someone has
                // already taken 43, the condition on NroOrden matches nothing and 42 stays as a
                // gap, so no number is handed out twice.
                c.Modificar(QStringLiteral("UPDATE CO_Consorcios SET NroOrden = :anterior WHERE idConsorcio = :idConsorcio "
                                           "AND idEmpresa = :idEmpresa AND NroOrden = :nro"),
                            {{QStringLiteral("anterior"), actual.nroOrden - 1},
                             {QStringLiteral("nro"), actual.nroOrden},
                             {QStringLiteral("idConsorcio"), actual.idConsorcio},
                             {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
            } else {
                // The consortium and the number stay as stored.
                r.idConsorcio = actual.idConsorcio;
                r.nroOrden = actual.nroOrden;
            }
            Parametros p = datos;
            p.Set(QStringLiteral("idOrden"), r.idOrden);
            p.Set(QStringLiteral("idConsorcio"), r.idConsorcio);
            p.Set(QStringLiteral("nroOrden"), r.nroOrden);
            // The WHERE repeats the rule already checked, not in a closing and not approved, as a
            // last guard at the moment of writing.
            c.ModificarUna(QStringLiteral("UPDATE CO_OrdenesDePago SET idConsorcio = :idConsorcio, nroOrden = :nroOrden, "
                                          "fecha = :fecha, hora = :hora, "
                                          "idProveedor = :idProveedor, nrofactura = :nrofactura, idTipoGasto = :idTipoGasto, "
                                          "concepto = :concepto, total = :total, idEstado = 1, fechaMod = :hoy, "
                                          "idUsuario = :idUsuario, estado = 'M' WHERE idOrden = :idOrden "
                                          "AND idEmpresa = :idEmpresa AND idCierre IS NULL AND idEstado <> 2"),
                           p, textoCambiada());
        }
        return r.idOrden;
    };
    // An idRegistro of 0 stands for an order that does not exist yet; the writer returns the id
    // once there is one.
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("CO_OrdenesDePago"),
         .idRegistro = nueva ? 0 : d.idOrden,
         .escribir = escribirEn});
    // `r` cannot be returned here: its id and number are filled in by the writer, so a new order
    // might still lack both. The stored order is read instead.
    if (grabacion.YaHecha()) {
        // Saved by the attempt whose confirmation was lost: that order.
        const DatosOrden hecha = LeerOrden(c, ctx.idEmpresa, int(grabacion.IdPrevio()));
        t.Confirmar();
        return hecha;
    }
    t.Confirmar();
    return r;
}

// Removes a pending or annulled order together with its free expenses. There is no comparison with
// what the user saw, only the state read under the lock counts.
void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    const QString motivo = MotivoNoEliminar(estadoDeFila(leerFilaOrden(c, ctx.idEmpresa, idOrden, true)));
    if (!motivo.isEmpty())
        throw ErrorConcurrencia(motivo);
    // The state built from the row does not know about settlements, so this call is also what
    // refuses an order whose expense was settled. It goes before the order's DELETE because the
    // expenses point to that row.
    borrarGastosLibres(c, ctx.idEmpresa, idOrden);
    c.ModificarUna(QStringLiteral("DELETE FROM CO_OrdenesDePago WHERE idOrden = :idOrden AND idEmpresa = :idEmpresa "
                                  "AND idCierre IS NULL AND idEstado <> 2"),
                   claveOrden(ctx.idEmpresa, idOrden), textoCambiada());
    t.Confirmar();
}

// Order 42, supplier "Plomería" and concept "Caños" give "42 - Plomería - Caños"; with no number
// the concept stands alone. AprobarPendientesDelCierre builds the same text in SQL, so a change
// here must be made there too.
QString ConceptoDelGasto(int nroOrden, const QString &proveedor, const QString &concepto)
{
    const QString texto = nroOrden > 0 ? QString::number(nroOrden) + QStringLiteral(" - ") + proveedor +
                                             QStringLiteral(" - ") + concepto
                                       : concepto;
    return cortar(texto, 255);
}

// Approves one order and writes its expense. It returns false, having written nothing, when the
// order is not pending or another desk changed it first, so the caller decides whether that is an
// error. Rights are not checked here: that is left to callers such as Aprobar.
bool AprobarSiPendiente(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden)
{
    c.ExigirTransaccion(QStringLiteral("aprobar una orden de pago"));
    const FilaOrden orden = leerFilaOrden(c, ctx.idEmpresa, idOrden, false);
    if (orden.idEstado != Pendiente)
        return false;
    if (GanchoAprobacion)
        GanchoAprobacion();
    // First writer wins: the state changes only while still pending. An
    // order annulled before and reopened loses the annulment's mark.
    const QString concepto = sinMarcaDeAnulada(orden.concepto);
    Parametros p{{QStringLiteral("hoy"), Reloj::Hoy()},
                 {QStringLiteral("idOrden"), idOrden},
                 {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
    QString cambios = QStringLiteral("idEstado = 2, fechaMod = :hoy");
    // The concept is written only if a mark was removed; otherwise the stored text is left
    // untouched.
    if (concepto != orden.concepto) {
        cambios += QStringLiteral(", concepto = :concepto");
        p.Set(QStringLiteral("concepto"), concepto);
    }
    // Of two simultaneous approvals only one finds state 1 and changes a row. The other leaves
    // here, before the INSERT, so the order does not get two expenses.
    if (c.Modificar(QStringLiteral("UPDATE CO_OrdenesDePago SET ") + cambios +
                        QStringLiteral(" WHERE idOrden = :idOrden AND idEmpresa = :idEmpresa AND idEstado = 1"),
                    p)
        != 1)
        return false;
    // A closing takes its pending orders when it is approved. One approved
    // already (the first closing of an agency, approved as it is made) can no
    // longer take this one: the order leaves it and, approved now, is open
    // money that the next closing takes.
    QSqlQuery sello = c.Ejecutar(QStringLiteral("SELECT O.idCierre FROM CO_OrdenesDePago O "
                                                "INNER JOIN CierresDeCajaConsorcios C ON C.idCierre = O.idCierre "
                                                "WHERE O.idOrden = :idOrden AND O.idEmpresa = :idEmpresa "
                                                "AND COALESCE(C.aprobado, 0) = 1"),
                                 claveOrden(ctx.idEmpresa, idOrden));
    // Stays 0 when the order is in no closing or in one still pending; in the latter case it keeps
    // its idCierre and remains part of that closing.
    const int cierreAprobado = sello.next() ? sello.value(0).toInt() : 0;
    sello.finish();
    if (cierreAprobado > 0)
        c.ModificarUna(QStringLiteral("UPDATE CO_OrdenesDePago SET idCierre = NULL WHERE idOrden = :idOrden "
                                      "AND idEmpresa = :idEmpresa AND idCierre = :idCierre"),
                       {{QStringLiteral("idOrden"), idOrden},
                        {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                        {QStringLiteral("idCierre"), cierreAprobado}},
                       textoCambiada());
    // The whole total goes to one column: kind 1 with a total of 500 gives 0, 500, 0, 0. A stored
    // kind outside 0 to 3 leaves all four at zero instead of writing past the array.
    Importe montos[4];
    if (orden.idTipoGasto >= 0 && orden.idTipoGasto <= 3)
        montos[orden.idTipoGasto] = orden.total;
    // Dated with the order's own date, not today's, which goes to fechaAlta. idOrdenDePago is the
    // link by which the expense is later found, zeroed or deleted.
    c.Modificar(QStringLiteral("INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, "
                               "montoFondo, montoOtros, excluido, especificaUFs, idOrdenDePago, fechaAlta, idEmpresa, "
                               "idUsuario, estado) VALUES (:idConsorcio, :fecha, :hora, :concepto, :comunes, :extra, "
                               ":fondo, :otros, 0, 0, :idOrden, :hoy, :idEmpresa, :idUsuario, 'A')"),
                {{QStringLiteral("idConsorcio"), orden.idConsorcio},
                 {QStringLiteral("fecha"), orden.fecha},
                 {QStringLiteral("hora"), HoraActual()},
                 {QStringLiteral("concepto"), ConceptoDelGasto(orden.nroOrden, orden.proveedor, concepto)},
                 {QStringLiteral("comunes"), montos[0].AVariant()},
                 {QStringLiteral("extra"), montos[1].AVariant()},
                 {QStringLiteral("fondo"), montos[2].AVariant()},
                 {QStringLiteral("otros"), montos[3].AVariant()},
                 {QStringLiteral("idOrden"), idOrden},
                 {QStringLiteral("hoy"), Reloj::Hoy()},
                 {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                 {QStringLiteral("idUsuario"), ctx.usuario.idUsuario}});
    return true;
}

// Approves all the pending orders of a closing with set statements instead of calling
// AprobarSiPendiente for each, and returns how many there were; 0 is a normal result.
int AprobarPendientesDelCierre(Conexion &c, const ContextoDeTrabajo &ctx, int idCierre)
{
    c.ExigirTransaccion(QStringLiteral("aprobar las órdenes de pago de un cierre de caja"));
    if (GanchoAprobacion)
        GanchoAprobacion();
    // The closing is pending (its approval checked it under the closings'
    // lock), so its orders stay in it. Each expense is the one
    // AprobarSiPendiente writes: the order's total in the column of its kind
    // and ConceptoDelGasto's text, cut to 255.
    const Parametros p{{QStringLiteral("idCierre"), idCierre},
                       {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                       {QStringLiteral("hora"), HoraActual()},
                       {QStringLiteral("hoy"), Reloj::Hoy()},
                       {QStringLiteral("idUsuario"), ctx.usuario.idUsuario}};
    // Orders annulled before and reopened lose the annulment's mark first:
    // their expenses take the concept without it.
    QList<QPair<int, QString>> marcadas;
    // LIKE only narrows the search, and may ignore letter case depending on the database;
    // sinMarcaDeAnulada makes the exact decision below.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idOrden, concepto FROM CO_OrdenesDePago WHERE idCierre = :idCierre "
                                            "AND idEmpresa = :idEmpresa AND idEstado = 1 AND concepto LIKE :marca"),
                             {{QStringLiteral("idCierre"), idCierre},
                              {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                              {QStringLiteral("marca"), QStringLiteral("%") + SufijoAnulada}});
    // Collected first and the query closed, so that the updates do not modify the table while it
    // is still being read.
    while (q.next())
        marcadas.append({q.value(0).toInt(), LeerTexto(q.value(1))});
    q.finish();
    for (const auto &[idOrden, concepto] : marcadas) {
        const QString limpio = sinMarcaDeAnulada(concepto);
        if (limpio == concepto)
            continue;
        // Comparing with the original concept ensures that a text changed since the read is not
        // overwritten with a version cleaned from the old one.
        c.ModificarUna(QStringLiteral("UPDATE CO_OrdenesDePago SET concepto = :concepto WHERE idOrden = :idOrden "
                                      "AND idEmpresa = :idEmpresa AND idEstado = 1 AND concepto = :original"),
                       {{QStringLiteral("concepto"), limpio},
                        {QStringLiteral("idOrden"), idOrden},
                        {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                        {QStringLiteral("original"), concepto}},
                       textoCambiada());
    }
    // Builds the amount column of one kind: monto(1) gives the total for orders of kind 1 and 0
    // for the rest. An order without a kind counts as 0, the same value leerFilaOrden falls back
    // to.
    auto monto = [](int tipo) {
        return QStringLiteral("CASE WHEN COALESCE(O.idTipoGasto, 0) = %1 THEN COALESCE(O.total, 0) ELSE 0 END")
            .arg(tipo);
    };
    // Must run before the UPDATE below, because both pick the orders by state 1 and after the
    // change of state there would be none left to copy. The LEFT JOIN keeps orders without a
    // supplier, whose name becomes an empty text.
    const int gastos = c.Modificar(
        QStringLiteral("INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, "
                       "montoFondo, montoOtros, excluido, especificaUFs, idOrdenDePago, fechaAlta, idEmpresa, "
                       "idUsuario, estado) SELECT O.idConsorcio, O.fecha, :hora, SUBSTR(CASE WHEN "
                       "COALESCE(O.nroOrden, 0) > 0 THEN CAST(O.nroOrden AS TEXT) || ' - ' || COALESCE(P.nombre, '') "
                       "|| ' - ' || COALESCE(O.concepto, '') ELSE COALESCE(O.concepto, '') END, 1, 255), ") +
            monto(0) + ", " + monto(1) + ", " + monto(2) + ", " + monto(3) +
            QStringLiteral(", 0, 0, O.idOrden, :hoy, :idEmpresa, :idUsuario, 'A' FROM CO_OrdenesDePago O "
                           "LEFT JOIN Proveedores P ON P.idProveedor = O.idProveedor WHERE O.idCierre = :idCierre "
                           "AND O.idEmpresa = :idEmpresa AND O.idEstado = 1 ORDER BY O.idOrden"),
        p);
    const int aprobadas =
        c.Modificar(QStringLiteral("UPDATE CO_OrdenesDePago SET idEstado = 2, fechaMod = :hoy WHERE idCierre = :idCierre "
                                   "AND idEmpresa = :idEmpresa AND idEstado = 1"),
                    {{QStringLiteral("hoy"), Reloj::Hoy()},
                     {QStringLiteral("idCierre"), idCierre},
                     {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    // Both statements chose their orders by the same condition, so the counts must agree. Five
    // expenses against four approved orders means one changed in between, and the throw keeps the
    // caller from confirming an expense without its approval.
    if (aprobadas != gastos)
        throw ErrorConcurrencia(textoCambiada());
    return aprobadas;
}

namespace {
// Applies only when the configuration handles excluded movements; otherwise the ordinary right to
// modify is enough. Aprobar and MarcarPendiente ask for it, Anular does not.
void exigirSupervisor(const ContextoDeTrabajo &ctx)
{
    if (ctx.parametros.manejaMovimientosExcluidos() && !ctx.usuario.supervisorConsorcios)
        throw ErrorVardelia(QStringLiteral("Solo un supervisor de consorcios puede realizar esta operación."));
}

// An action on the chosen order (`accion`), keyed, in one transaction. After
// an attempt of unknown outcome of another action on it that had been
// stored, it applies to the state that attempt left (its own checks read it).
void accionSobreOrden(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion,
                      const std::function<void()> &accion)
{
    // An exception from `accion` skips Confirmar, so a refused action leaves neither its own
    // changes nor its record in GrabacionUnica confirmed.
    Transaccion t(c);
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("CO_OrdenesDePago"),
                            .idRegistro = idOrden,
                            .escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
                                // The destination is ignored because the target is the chosen
                                // order in any case; `accion` reads its current state for itself.
                                accion();
                                return idOrden;
                            }});
    t.Confirmar();
}
} // namespace

void Aprobar(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    exigirSupervisor(ctx);
    accionSobreOrden(c, ctx, idOrden, grabacion, [&] {
        // Held in the order every closing takes its locks (the agency's closings
        // first, then the orders): an approval never waits for a closing that
        // waits for this order.
        CierresCaja::BloquearCierres(c, ctx.idEmpresa);
        // For a single order chosen by the user, not being pending any more is an error, so the
        // false result becomes an exception.
        if (!AprobarSiPendiente(c, ctx, idOrden))
            throw ErrorConcurrencia(QStringLiteral("La orden de pago ya no está pendiente: fue aprobada o modificada "
                                                   "desde otro puesto."));
    });
}

// Returns an approved order to pending, or false without touching anything when it is not approved
// or its expense is settled. It does not look at idCierre: an order inside a closing stays in it.
bool DevolverAPendienteSiLibre(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden)
{
    c.ExigirTransaccion(QStringLiteral("devolver una orden de pago a pendiente"));
    const FilaOrden orden = leerFilaOrden(c, ctx.idEmpresa, idOrden, true);
    if (orden.idEstado != Aprobada || gastoLiquidado(c, ctx.idEmpresa, idOrden))
        return false;
    // The expense is deleted, not zeroed, because a later approval inserts a new one. The
    // settlement was ruled out just above under the order's lock, so the refusal inside is not
    // expected here.
    borrarGastosLibres(c, ctx.idEmpresa, idOrden);
    c.ModificarUna(QStringLiteral("UPDATE CO_OrdenesDePago SET idEstado = 1, fechaMod = :hoy "
                                  "WHERE idOrden = :idOrden AND idEmpresa = :idEmpresa AND idEstado = 2"),
                   {{QStringLiteral("hoy"), Reloj::Hoy()},
                    {QStringLiteral("idOrden"), idOrden},
                    {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                   textoCambiada());
    return true;
}

void MarcarPendiente(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    exigirSupervisor(ctx);
    accionSobreOrden(c, ctx, idOrden, grabacion, [&] {
        // Asked first only to give the precise message: DevolverAPendienteSiLibre answers false
        // both for a settled expense and for a changed state, and the text below fits only the
        // second.
        if (gastoLiquidado(c, ctx.idEmpresa, idOrden))
            throw ErrorVardelia(QStringLiteral("El gasto de la orden de pago ya fue liquidado."));
        if (!DevolverAPendienteSiLibre(c, ctx, idOrden))
            throw ErrorConcurrencia(textoCambiada());
    });
}

// Keeps the order and its expense as a trace, with zero amounts and the mark in their concepts. It
// checks the closing, the state and the settlement in turn on the locked row, so each refusal has
// its own message.
void Anular(Conexion &c, const ContextoDeTrabajo &ctx, int idOrden, GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    accionSobreOrden(c, ctx, idOrden, grabacion, [&] {
        const FilaOrden orden = leerFilaOrden(c, ctx.idEmpresa, idOrden, true);
        if (orden.cerrada)
            throw ErrorConcurrencia(QStringLiteral("No se permite anular una orden que pertenece a un cierre de caja"));
        if (orden.idEstado != Aprobada)
            throw ErrorConcurrencia(textoCambiada());
        if (gastoLiquidado(c, ctx.idEmpresa, idOrden))
            throw ErrorVardelia(QStringLiteral("El gasto de la orden de pago ya fue liquidado."));
        // The rows are read before updating because each concept is rewritten from its own stored
        // text, which carries the number and the supplier and so differs from the order's.
        QList<QPair<int, QString>> filas;
        QSqlQuery gastos = c.Ejecutar(QStringLiteral("SELECT idEgreso, concepto FROM CO_Egresos "
                                                     "WHERE idOrdenDePago = :idOrden AND idEmpresa = :idEmpresa "
                                                     "AND idLiquidacion IS NULL"),
                                      claveOrden(ctx.idEmpresa, idOrden));
        while (gastos.next())
            filas.append({gastos.value(0).toInt(), LeerTexto(gastos.value(1))});
        gastos.finish();
        // An expense "42 - Plomería - Caños" for 500 ends as "42 - Plomería - Caños - Anulada"
        // with its four amounts at 0. The condition on idLiquidacion is repeated so that one
        // settled meanwhile is not zeroed.
        for (const auto &[idEgreso, concepto] : filas)
            c.ModificarUna(QStringLiteral("UPDATE CO_Egresos SET montoComunes = 0, montoExtra = 0, montoFondo = 0, "
                                          "montoOtros = 0, concepto = :concepto, fechaMod = :hoy WHERE idEgreso = :id "
                                          "AND idEmpresa = :idEmpresa AND idLiquidacion IS NULL"),
                           {{QStringLiteral("concepto"), cortar(concepto + SufijoAnulada, 255)},
                            {QStringLiteral("hoy"), Reloj::Hoy()},
                            {QStringLiteral("id"), idEgreso},
                            {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                           textoCambiada());
        // The total is lost with the annulment: an order reopened later starts from zero and needs
        // its amount entered again. The WHERE accepts only an approved order outside any closing,
        // as checked above.
        c.ModificarUna(QStringLiteral("UPDATE CO_OrdenesDePago SET idEstado = 3, total = 0, concepto = :concepto, "
                                      "fechaMod = :hoy WHERE idOrden = :idOrden AND idEmpresa = :idEmpresa "
                                      "AND idEstado = 2 AND idCierre IS NULL"),
                       {{QStringLiteral("concepto"), cortar(orden.concepto + SufijoAnulada, 255)},
                        {QStringLiteral("hoy"), Reloj::Hoy()},
                        {QStringLiteral("idOrden"), idOrden},
                        {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                       textoCambiada());
    });
}

// Creates a supplier when idProveedor is 0 or less, otherwise renames it, and returns its id.
// nombreOriginal is the name the editor had read, used to detect a rename made from another desk.
int GuardarProveedor(Conexion &c, const ContextoDeTrabajo &ctx, int idProveedor, const QString &nombreOriginal,
                     const QString &nombre, GrabacionUnica &grabacion)
{
    const bool nuevo = idProveedor <= 0;
    if (nuevo)
        ExigirAltaConsorcios(ctx);
    else
        ExigirModificacionConsorcios(ctx);
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty())
        throw ErrorVardelia(QStringLiteral("Por favor indique el nombre del proveedor."));
    // Measured after trimming, so surrounding blanks do not count towards the 100 characters.
    if (limpio.size() > 100)
        throw ErrorVardelia(QStringLiteral("El nombre del proveedor no puede superar los 100 caracteres."));
    Transaccion t(c);
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the supplier that attempt wrote, found as it left it (not as the
    // editor read it).
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const QDate hoy = Reloj::Hoy();
        // The condition on the original name makes a rename apply only to the supplier as it was
        // read: if it was opened as "Gas Sur" and is now "Gas Norte", the user is told to open it
        // again. For an earlier stored attempt the destination tells the writer which supplier to
        // change.
        const qint64 id =
            ColumnasDeFila(QStringLiteral("Proveedores"), QStringLiteral("idProveedor"))
                .Valor(QStringLiteral("nombre"), limpio)
                .Valor(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
                .Registro(ctx.idEmpresa, hoy)
                .Donde(QStringLiteral("idEmpresa = :idEmpresa"), {{QStringLiteral("idEmpresa"), ctx.idEmpresa}})
                .ComoSeLeyo(QStringLiteral("nombre = :original"), {{QStringLiteral("original"), nombreOriginal}})
                .Escribir(c, destino,
                          QStringLiteral("Este proveedor fue modificado o eliminado desde otro puesto. Vuelva a abrirlo."));
        // Without a valid id the caller could not refer to the supplier, so the save fails here,
        // before it is confirmed.
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del proveedor grabado."));
        return id;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("Proveedores"),
         .idRegistro = nuevo ? 0 : idProveedor,
         .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}

void EliminarProveedor(Conexion &c, const ContextoDeTrabajo &ctx, int idProveedor)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // The company in the condition prevents deleting a supplier of another one. An order editor
    // that still holds the deleted supplier is stopped by the existence check in Guardar.
    c.ModificarUna(QStringLiteral("DELETE FROM Proveedores WHERE idProveedor = :id AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("id"), idProveedor}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                   QStringLiteral("Este proveedor fue eliminado desde otro puesto. Vuelva a abrir la lista."));
    t.Confirmar();
}

}
