/*
 * Reads a contract's economic terms, replaces them with renegotiated ones while filing the
 * previous set as history, deletes history rows and computes commission amounts. A registration
 * runs in one transaction and hands GrabacionUnica::Grabar two callbacks: one writes, the other
 * fingerprints what the write left. Both begin by locking the contract row through
 * bloquearVigente, so the terms read are the ones being replaced. The write then goes from the
 * history row to the contract and on to the property's rent operation. The commission functions
 * work on their arguments alone and delegate to the shared collection rules.
 */
#include "rentals/engine/Renegociaciones.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Expects a query already positioned on a row of kTerminos. Columns are read by name because they
// differ from the fields they fill: montoAlquiler becomes precio, obsOperacion becomes obs. The
// currency falls back to 0, which the history insert turns back into NULL.
TerminosAlquiler leerTerminos(QSqlQuery &q)
{
    TerminosAlquiler t;
    t.precio = LeerImporte(q.value(QStringLiteral("montoAlquiler")));
    t.idMoneda = LeerEntero(q.value(QStringLiteral("idMoneda")), 0);
    t.porcComisionInmo = LeerImporte(q.value(QStringLiteral("porcComisionInmo")));
    t.ajuste = LeerImporte(q.value(QStringLiteral("ajusteComision")));
    t.obs = LeerTexto(q.value(QStringLiteral("obsOperacion")));
    t.porcComisionFacturable = LeerImporte(q.value(QStringLiteral("porcComisionFacturable")));
    t.topeFacturable = LeerImporte(q.value(QStringLiteral("topeFacturable")));
    return t;
}

// Shared by the plain read, the locking read and the fingerprint. activo and idInmueble are not
// terms: bloquearVigente reads them to refuse a contract and to find its property. The fingerprint
// takes each column in this order, so a change to the list also changes the prints.
const QString kTerminos = QStringLiteral(
    "select montoAlquiler, idMoneda, porcComisionInmo, ajusteComision, obsOperacion, porcComisionFacturable,"
    " topeFacturable, activo, idInmueble from Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa");
}

// Takes no lock, so the terms may change as soon as they are returned; code that replaces them
// goes through bloquearVigente instead.
TerminosAlquiler TerminosVigentes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    QSqlQuery q = c.Ejecutar(kTerminos, ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
    return leerTerminos(q);
}

namespace {

// Joins the terms with the property read from the same locked row, so the later update of the rent
// operation needs no second lookup.
struct ContratoVigente {
    TerminosAlquiler terminos;
    int idInmueble = 0;
};

// The terms in force of a contract, its row locked while they are read and
// replaced, so two desks never record the same terms in force twice; refused
// when the contract is not found or not in force.
ContratoVigente bloquearVigente(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    QSqlQuery q = c.EjecutarBloqueando(kTerminos, ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
    // The fallback is false, so the renegotiation goes on only when the flag positively says the
    // contract is running.
    if (!LeerBooleano(q.value(QStringLiteral("activo")), false))
        throw ErrorVardelia(QStringLiteral("El contrato no está vigente: no se puede renegociar."));
    const int idInmueble = LeerEntero(q.value(QStringLiteral("idInmueble")), 0);
    return {leerTerminos(q), idInmueble};
}

// Writes a renegotiation of the contract to `destino`: its history row keeps
// the terms in force before it, and the contract and its property's rent
// operation take the new ones. Answers the history row.
qint64 escribirRenegociacion(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha,
                             const TerminosAlquiler &n, const GrabacionUnica::Destino &destino)
{
    // Locks before choosing a branch, so a repeated attempt is also refused once the contract has
    // stopped running. The terms are a copy taken here, unaffected by the updates further down.
    const ContratoVigente contrato = bloquearVigente(c, ctx, idAlquiler);
    const TerminosAlquiler &vigentes = contrato.terminos;
    const int idInmueble = contrato.idInmueble;
    qint64 idRenegociacion = destino.id;
    if (destino.cambio) {
        // Changed after an attempt of unknown outcome that had been stored:
        // its history row keeps the terms in force before it (the ones read
        // now are its own), and the new terms and date go over what it wrote.
        c.ModificarUna(QStringLiteral("update HistorialRenegociaciones set fecha = :fecha"
                                      " where idRenegociacion = :id and idAlquiler = :idAlquiler"),
                       {{QStringLiteral("fecha"), fecha},
                        {QStringLiteral("id"), idRenegociacion},
                        {QStringLiteral("idAlquiler"), idAlquiler}});
    } else {
        // Binds the terms just read, not the new ones: a rent going from 100000 to 130000 leaves
        // 100000 in the history and 130000 on the contract. A currency of 0 is stored as NULL and
        // the remarks are cut to 200 characters. The returned key replaces the one taken from
        // destino.
        idRenegociacion =
            c.Escalar(QStringLiteral("insert into HistorialRenegociaciones (idAlquiler, fecha, precio, idMoneda,"
                                     " porcComisionInmo, ajuste, obs, porcComisionFacturable, topeFacturable)"
                                     " values (:idAlquiler, :fecha, :precio, :idMoneda, :porcComisionInmo, :ajuste,"
                                     " :obs, :porcComisionFacturable, :topeFacturable) returning idRenegociacion"),
                      {{QStringLiteral("idAlquiler"), idAlquiler},
                       {QStringLiteral("fecha"), fecha},
                       {QStringLiteral("precio"), vigentes.precio.AVariant()},
                       {QStringLiteral("idMoneda"), vigentes.idMoneda > 0 ? QVariant(vigentes.idMoneda) : QVariant()},
                       {QStringLiteral("porcComisionInmo"), vigentes.porcComisionInmo.AVariant()},
                       {QStringLiteral("ajuste"), vigentes.ajuste.AVariant()},
                       {QStringLiteral("obs"), vigentes.obs.left(200)},
                       {QStringLiteral("porcComisionFacturable"), vigentes.porcComisionFacturable.AVariant()},
                       {QStringLiteral("topeFacturable"), vigentes.topeFacturable.AVariant()}})
                .toLongLong();
    }

    // One set of values feeds both updates, so contract and property cannot receive different
    // terms. The parameter names are those of the struct; each statement maps them to its own
    // table's columns.
    const Parametros nuevos{{QStringLiteral("precio"), n.precio.AVariant()},
                            {QStringLiteral("idMoneda"), n.idMoneda},
                            {QStringLiteral("porcComisionInmo"), n.porcComisionInmo.AVariant()},
                            {QStringLiteral("ajuste"), n.ajuste.AVariant()},
                            {QStringLiteral("obs"), n.obs.left(200)},
                            {QStringLiteral("topeFacturable"), n.topeFacturable.AVariant()},
                            {QStringLiteral("porcComisionFacturable"), n.porcComisionFacturable.AVariant()}};
    // Works on a copy, since this update needs idAlquiler while the next one is keyed by
    // idInmueble.
    Parametros p = ConEmpresa(nuevos, ctx);
    p.Set(QStringLiteral("idAlquiler"), idAlquiler);
    // Must come after the history insert in this function's order of work: from here on the
    // contract row holds the new terms, and TerminosVigentes will answer them once committed.
    c.ModificarUna(QStringLiteral("update Alquileres set montoAlquiler = :precio, idMoneda = :idMoneda,"
                                  " porcComisionInmo = :porcComisionInmo, ajusteComision = :ajuste, obsOperacion = :obs,"
                                  " topeFacturable = :topeFacturable, porcComisionFacturable = :porcComisionFacturable"
                                  " where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa"),
                   p);
    // The rent operation is found by property and agency, not by contract, hence the second copy
    // with its own key.
    Parametros po = ConEmpresa(nuevos, ctx);
    po.Set(QStringLiteral("idInmueble"), idInmueble);
    // A property without a rent operation keeps none.
    c.Modificar(QStringLiteral("update OperacionesDeInmueble set precio = :precio, idMoneda = :idMoneda,"
                               " porcComisionInmo = :porcComisionInmo, ajuste = :ajuste, obs = :obs,"
                               " topeFacturable = :topeFacturable, porcComisionFacturable = :porcComisionFacturable"
                               " where idInmueble = :idInmueble and idOperacion = 1 and idEmpresa = :idEmpresa"),
                po);
    return idRenegociacion;
}

} // namespace

void RegistrarRenegociacion(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha,
                            const TerminosAlquiler &n, GrabacionUnica &grabacion)
{
    // The right is asked before the transaction opens, so a refused user locks nothing.
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    // What a renegotiation leaves: its history row and the contract's terms
    // in force (the contract locked and checked first, as the writing does),
    // printed with its key.
    const auto huella = [&](qint64 idRenegociacion) {
        // The result is dropped on purpose: the call is made for its lock and for its refusal of a
        // missing or ended contract.
        bloquearVigente(c, ctx, idAlquiler);
        QVariantList valores;
        // Takes the whole row, so the print covers its date and old terms as well as its key. A
        // column added to the table becomes part of the print.
        QSqlQuery h = c.Ejecutar(QStringLiteral("select * from HistorialRenegociaciones where idRenegociacion = :id"
                                                " and idAlquiler = :idAlquiler"),
                                 {{QStringLiteral("id"), idRenegociacion}, {QStringLiteral("idAlquiler"), idAlquiler}});
        // A row that no longer exists adds no values, which gives a print different from the one
        // made while it was there.
        if (h.next())
            for (int i = 0; i < h.record().count(); ++i)
                valores << h.value(i);
        // Closes the first result before the next query runs on the same connection.
        h.finish();
        // Adds the contract's present terms, so a later renegotiation alters the print even though
        // this history row stays the same.
        QSqlQuery a = c.Ejecutar(kTerminos, ConEmpresa({{QStringLiteral("idAlquiler"), idAlquiler}}, ctx));
        if (a.next())
            for (int i = 0; i < a.record().count(); ++i)
                valores << a.value(i);
        // The values are joined in a fixed sequence, history first and contract second; both that
        // sequence and the column order belong to the print.
        return GrabacionUnica::Huella(ContenidoDe(valores));
    };

    // Recorded by its history row, with the print of what it left: a change
    // names the row its earlier attempt named.
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("HistorialRenegociaciones"),
                            .escribir =
                                [&](const GrabacionUnica::Destino &destino) {
                                    // The lambda holds references to this function's arguments, so
                                    // it must not be kept beyond the call.
                                    return escribirRenegociacion(c, ctx, idAlquiler, fecha, n, destino);
                                },
                            .huella = huella});
    // An exception from either callback skips this line, so the history row and the new terms are
    // stored together or not at all.
    t.Confirmar();
}

void EliminarRenegociacion(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idRenegociacion)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Alquileres);
    Transaccion t(c);
    // The row must match both its own key and the contract given. The appended condition ties that
    // contract to the agency through the idEmpresa bound by ConEmpresa. When nothing matches, the
    // user is told the row is already gone.
    c.ModificarUna(QStringLiteral("delete from HistorialRenegociaciones where idRenegociacion = :idRenegociacion"
                                  " and idAlquiler = :idAlquiler")
                       + QLatin1String(kAlquilerDeLaEmpresa),
                   ConEmpresa({{QStringLiteral("idRenegociacion"), idRenegociacion},
                               {QStringLiteral("idAlquiler"), idAlquiler}},
                              ctx),
                   QStringLiteral("La negociación ya no está en el historial: ya fue eliminada."));
    t.Confirmar();
}

// For a price of 100000, 5 percent and an adjustment of 200 the answer is 5000 + 200 = 5200.
Importe MontoComisionRenegociacion(const Importe &precio, const Importe &porcComision, const Importe &ajuste)
{
    return CalcularComision(1, precio, porcComision, ajuste);
}

std::optional<Importe> MontoAFacturarRenegociacion(const Importe &precio, const Importe &tope,
                                                   const Importe &porcFacturable, const Importe &ajuste)
{
    // No value means that nothing is to be invoiced, which a caller can tell apart from an
    // invoiced amount of zero.
    if (tope < Importe())
        return std::nullopt;
    // With 5 percent and no adjustment, a price of 100000 under a cap of 80000 gives 4000, on the
    // cap; a price of 60000 under the same cap gives 3000, on the price.
    return CalcularComisionConTope(1, precio, tope, porcFacturable, ajuste);
}
