/*
 * Invoices to an owner the agency's fees on owner payments, and undoes such invoices. An owner
 * payment can be invoiced while both its stamps, idFacturacion and idFacturaPropietario, are null;
 * saving adds a detail line and sets the second stamp, and undoing clears the stamp and removes
 * the line, which makes the payment invoiceable again. A save validates the data, locks the
 * agency's numbering, settles the number, rereads the invoiceable payments, compares them with
 * what the user saw and then writes. Listed fees, the stored total and the totals by date range go
 * through the same conversion to cents, so they agree.
 */
#include "owners/engine/FacturacionHonorarios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {

const QString kDescripcionInmueble =
    QStringLiteral("'( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || "
                   "COALESCE(I.direccion, '')");

// The columns of an owner payment as the lists show it; its total (rents
// and items as invoiced: a settlement's complement apart) reads alike
// whichever writer stored it; its fees are read with the figures that put
// them in cents (HonorariosFacturadosEnCentavos).
const QString kColumnasRecibo =
    QStringLiteral("SELECT P.idPago, P.fecha, P.numRecibo, P.mesPagado, P.anioPagado, ") +
    SqlTotalFacturadoPagoPropietario(QStringLiteral("P")) +
    QStringLiteral(", COALESCE(P.idMoneda, 1), M.Nombre, COALESCE(P.honorariosInmo, 0), P.mesPagadoHasta, "
                   "P.anioPagadoHasta, ") +
    SqlTotalPagoPropietario(QStringLiteral("P")) + QStringLiteral(", ") + SqlHonorariosRetenidos(QStringLiteral("P")) +
    QStringLiteral(" FROM PagosAlquilerPropEnc P "
                   "LEFT JOIN Monedas M ON (M.idMoneda = COALESCE(P.idMoneda, 1)) ");

// Columns are read by position, so a change in the order of kColumnasRecibo must be repeated here.
// Both queries that use it append joins, filters and order after the column list, which leaves the
// positions alone.
QList<ReciboAFacturar> leerRecibos(QSqlQuery &q)
{
    QList<ReciboAFacturar> r;
    while (q.next()) {
        ReciboAFacturar x;
        x.idPago = q.value(0).toInt();
        x.fecha = q.value(1).toDate();
        x.numRecibo = q.value(2).toString().trimmed();
        const int mes = LeerEntero(q.value(3), 0);
        const int anio = LeerEntero(q.value(4), 0);
        int mesHasta = LeerEntero(q.value(9), 0);
        const int anioHasta = LeerEntero(q.value(10), 0);
        // A mesHasta of 0 stands for a single month. For month 3, an end of month 3 in the same
        // year or with year 0 collapses to 0, while month 5, or month 3 of the next year, stays as
        // a range.
        if (mesHasta < 1 || mesHasta > 12 || (mesHasta == mes && (anioHasta == anio || anioHasta == 0)))
            mesHasta = 0;
        // With a month outside 1 to 12 the period text is left unset instead of describing a month
        // that does not exist.
        if (mes >= 1 && mes <= 12)
            x.mesPagado = DescripcionPeriodo(mes, mesHasta, anio, anioHasta);
        x.total = LeerImporte(q.value(5));
        x.idMoneda = LeerEntero(q.value(6), 1);
        x.moneda = q.value(7).toString().trimmed();
        // The fee is worked out from the full payment total (column 11), the retained fees (12)
        // and the stored honorariosInmo (8), not from the invoiced total shown in x.total.
        x.honorarios =
            HonorariosFacturadosEnCentavos(LeerImporte(q.value(11)), LeerImporte(q.value(12)), LeerImporte(q.value(8)));
        r << x;
    }
    return r;
}

// Expects the query already placed on a row, with the five columns in the order that both property
// queries select them. A property without a contract brings NULLs from the left join, and its
// idAlquiler becomes 0.
InmuebleAFacturar leerInmueble(QSqlQuery &q)
{
    InmuebleAFacturar i;
    i.idInmueble = q.value(0).toInt();
    i.idAlquiler = LeerEntero(q.value(1), 0);
    i.fechaInicio = q.value(2).toDate();
    i.inmueble = q.value(3).toString().trimmed();
    i.inquilino = q.value(4).toString().trimmed();
    return i;
}

// Serialises the fee invoices of one agency: the number is read and used
// while holding it.
void bloquearNumeracion(Conexion &c, int idEmpresa)
{
    // The agency's own row serves as the lock, since a number not yet used has no invoice row to
    // lock. It has to be called inside the transaction that will write the invoice.
    QSqlQuery q = c.EjecutarBloqueando(QStringLiteral("SELECT idEmpresa FROM Empresa WHERE idEmpresa = :e"),
                                       {{QStringLiteral("e"), idEmpresa}});
    q.finish();
}

qint64 mayorNumero(Conexion &c, int idEmpresa)
{
    // The maximum runs over the whole agency, whatever the nroSucursal, so the number after it is
    // free under any of them. An agency without invoices gives 0, and its first proposal is 1.
    return c
        .Escalar(QStringLiteral("SELECT COALESCE(MAX(nroComprobante), 0) FROM FacturasPropietariosEnc "
                                "WHERE idEmpresa = :e"),
                 {{QStringLiteral("e"), idEmpresa}})
        .toLongLong();
}
}

QList<InmuebleAFacturar> InmueblesAFacturar(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario)
{
    // Each property comes once, with the contract of the highest key, running or not. The inner
    // join leaves out a property that never had a contract.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT I.idInmueble, A.idAlquiler, A.fecha, %1, PI.Nombre FROM Inmuebles I "
                       "INNER JOIN Alquileres A ON (A.idAlquiler = (SELECT MAX(A2.idAlquiler) FROM Alquileres A2 "
                       "WHERE A2.idInmueble = I.idInmueble)) "
                       "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                       "LEFT JOIN Personas PI ON (PI.idPersona = A.idInquilino) "
                       "WHERE I.idPropietario = :o AND I.idEmpresa = :e ORDER BY I.codigo, I.idInmueble")
            .arg(kDescripcionInmueble),
        {{QStringLiteral("o"), idPropietario}, {QStringLiteral("e"), ctx.idEmpresa}});
    QList<InmuebleAFacturar> r;
    while (q.next())
        r << leerInmueble(q);
    return r;
}

InmuebleAFacturar InmuebleFacturado(Conexion &c, const ContextoDeTrabajo &ctx, int idInmueble)
{
    // The running contract, else the latest one.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT I.idInmueble, A.idAlquiler, A.fecha, %1, PI.Nombre FROM Inmuebles I "
                       "LEFT JOIN Alquileres A ON (A.idAlquiler = (SELECT A2.idAlquiler FROM Alquileres A2 "
                       "WHERE A2.idInmueble = I.idInmueble ORDER BY A2.activo DESC, A2.idAlquiler DESC LIMIT 1)) "
                       "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
                       "LEFT JOIN Personas PI ON (PI.idPersona = A.idInquilino) "
                       "WHERE I.idInmueble = :i AND I.idEmpresa = :e")
            .arg(kDescripcionInmueble),
        {{QStringLiteral("i"), idInmueble}, {QStringLiteral("e"), ctx.idEmpresa}});
    // Unlike the list above, the left join returns the property even without a contract. A
    // property that does not exist or belongs to another agency gives a default object, not an
    // error.
    return q.next() ? leerInmueble(q) : InmuebleAFacturar{};
}

QList<ReciboAFacturar> RecibosAFacturar(Conexion &c, const ContextoDeTrabajo &ctx, int idPropietario, int idInmueble,
                                        int idMoneda, const QDate &hasta)
{
    // An incomplete selection gives an empty list without a query.
    if (idPropietario <= 0 || idInmueble <= 0 || !hasta.isValid())
        return {};
    // EXISTS instead of a join keeps one row per owner payment: one that handed over three tenant
    // payments of this property would otherwise appear three times and triple its fees. One
    // matching payment under a contract not cancelled is enough. The limit date is included, and a
    // missing currency counts as 1, both in the row and in the argument.
    QSqlQuery q = c.Ejecutar(
        kColumnasRecibo +
            QStringLiteral("WHERE P.idPropietario = :o AND P.idEmpresa = :e AND COALESCE(P.idMoneda, 1) = :m "
                           "AND P.fecha <= :hasta AND P.idFacturacion IS NULL AND P.idFacturaPropietario IS NULL "
                           "AND EXISTS (SELECT 1 FROM PagosAlquilerEnc PA INNER JOIN Alquileres A ON (A.idAlquiler = "
                           "PA.idAlquiler) WHERE PA.idPagoApropietario = P.idPago AND A.idInmueble = :i "
                           "AND COALESCE(A.cancelado, 0) = 0) "
                           "ORDER BY P.fecha, P.idPago"),
        {{QStringLiteral("o"), idPropietario},
         {QStringLiteral("e"), ctx.idEmpresa},
         {QStringLiteral("m"), idMoneda > 0 ? idMoneda : 1},
         {QStringLiteral("hasta"), hasta},
         {QStringLiteral("i"), idInmueble}});
    return leerRecibos(q);
}

QList<ReciboAFacturar> RecibosFacturados(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    // Goes through the detail lines and does not look at the stamps: these payments are already
    // invoiced, so the filter of RecibosAFacturar would hide them.
    QSqlQuery q =
        c.Ejecutar(kColumnasRecibo + QStringLiteral("INNER JOIN FacturasPropietariosDet D ON (D.idPagoAPropietario = "
                                                    "P.idPago) INNER JOIN FacturasPropietariosEnc F ON (F.idFactura "
                                                    "= D.idFactura) WHERE D.idFactura = :f AND F.idEmpresa = :e "
                                                    "ORDER BY P.fecha, P.idPago"),
                   {{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), ctx.idEmpresa}});
    return leerRecibos(q);
}

Importe TotalHonorarios(const QList<ReciboAFacturar> &recibos)
{
    // Adds fees already put in cents one receipt at a time, so the total matches the rows the user
    // sees.
    SumaComoSeMuestra total;
    for (const ReciboAFacturar &r : recibos)
        total += r.honorarios;
    return total.Total();
}

QHash<int, Importe> TotalesDeFacturasHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &desde,
                                                const QDate &hasta)
{
    // Recomputed from the owner payments and not taken from the stored total. Both dates are
    // included. An invoice without detail lines has no entry in the result.
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT D.idFactura, COALESCE(P.honorariosInmo, 0), ") + SqlTotalPagoPropietario(QStringLiteral("P")) +
            QStringLiteral(", ") + SqlHonorariosRetenidos(QStringLiteral("P")) +
            QStringLiteral(" FROM FacturasPropietariosDet D "
                           "INNER JOIN FacturasPropietariosEnc F ON (F.idFactura = D.idFactura) "
                           "INNER JOIN PagosAlquilerPropEnc P ON (P.idPago = D.idPagoAPropietario) "
                           "WHERE F.idEmpresa = :e AND F.fecha >= :desde AND F.fecha <= :hasta"),
        {{QStringLiteral("e"), ctx.idEmpresa}, {QStringLiteral("desde"), desde}, {QStringLiteral("hasta"), hasta}});
    // The first line of an invoice creates its sum and later ones add to it, so rows may come in
    // any order: two lines of invoice 7 with fees of 100 and 50 give 7 with 150.
    QHash<int, SumaComoSeMuestra> sumas;
    while (q.next())
        sumas[q.value(0).toInt()] +=
            HonorariosFacturadosEnCentavos(LeerImporte(q.value(2)), LeerImporte(q.value(3)), LeerImporte(q.value(1)));
    QHash<int, Importe> r;
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        r.insert(it.key(), it.value().Total());
    return r;
}

qint64 ProponerNumeroFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx)
{
    // Just a suggestion, as no lock is held: after 41 it offers 42, and another desk may take 42
    // before the save, which settles the number again under the lock.
    return mayorNumero(c, ctx.idEmpresa) + 1;
}

QString ComprobanteFacturaHonorarios(int sucursal, qint64 numero)
{
    // The widths are minimums: sucursal 1 and number 42 give 0001-00000042, and a number of nine
    // digits is printed whole.
    return QStringLiteral("%1-%2").arg(sucursal, 4, 10, QLatin1Char('0')).arg(numero, 8, 10, QLatin1Char('0'));
}

QStringList ValidarFacturaHonorarios(const DatosFacturaHonorarios &d, bool hayInmuebles)
{
    // The faults are gathered and returned together, so the user can correct them in one pass; an
    // empty list means the data can be saved.
    QStringList errores;
    if (d.idPropietario <= 0)
        errores << QStringLiteral("- Debe indicar el propietario.");
    if (!hayInmuebles || d.idInmueble <= 0)
        errores << QStringLiteral("- Debe seleccionar el alquiler que le desea Facturar al propietario.");
    if (d.recibos.isEmpty())
        errores << QStringLiteral("- No existen recibos a Facturar.");
    if (d.sucursal <= 0 || d.numero <= 0)
        errores << QStringLiteral("- El número de comprobante debe ser mayor que cero.");
    if (!d.fecha.isValid())
        errores << QStringLiteral("- Debe indicar la fecha de la facturación.");
    return errores;
}

FacturaHonorariosGrabada GrabarFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx,
                                                 const DatosFacturaHonorarios &d, GrabacionUnica &grabacion)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    QStringList errores = ValidarFacturaHonorarios(d, d.idInmueble > 0);
    // An editor whose earlier save has an unknown outcome lists the owner
    // payments without those that save may have invoiced: whether there is
    // nothing to invoice is told once the key is read.
    const QString sinRecibos = QStringLiteral("- No existen recibos a Facturar.");
    // Removal compares the whole text, so it must stay identical to the one in
    // ValidarFacturaHonorarios. If they differed, the message would remain in the list and be
    // thrown below, before the key is read.
    const bool sinVistos = errores.removeAll(sinRecibos) > 0;
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join(QLatin1Char('\n')));
    const int idEmpresa = ctx.idEmpresa;

    // The lock, the number, the comparison and the writes share this transaction, so an error at
    // any step leaves no half-written invoice.
    Transaccion t(c);
    // Stored with other data by an attempt of unknown outcome: that invoice,
    // found as it left it, is this one. The owner payments it invoiced are
    // released in this transaction, as its deletion releases them, and the
    // invoice written over it with the change: it keeps its key, and its
    // number unless another one was typed.
    FacturaHonorariosGrabada r;
    // Filled by deshacer and read by escribir, so on a change the release must come before the
    // writing.
    QSet<int> liberados;
    const auto deshacer = [&](qint64 idFactura) {
        liberados = DeshacerFacturaHonorarios(c, idEmpresa, int(idFactura));
    };
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const bool cambio = destino.cambio;
        // With no receipts seen and no earlier invoice to change, there really is nothing to
        // invoice.
        if (sinVistos && !cambio)
            throw ErrorVardelia(sinRecibos);
        // Taken before the highest number is read. Otherwise two desks could both read 41 and both
        // store 42.
        bloquearNumeracion(c, idEmpresa);

        FacturaHonorarios previa;
        if (cambio) {
            // The header can still be read because the release removes just the detail lines and
            // the stamps.
            previa = LeerFacturaHonorarios(c, ctx, int(destino.id));
            // Also keeps the duplicate check below from finding the invoice itself when it retains
            // its number.
            r.idFactura = previa.idFactura;
            // The number it took stays while the editor's is the one proposed.
            r.numero = d.numeroPropuesto ? previa.numero : d.numero;
        } else {
            r.numero = d.numero;
        }
        // Follows the same rule as the number, so the pair stays that of the earlier invoice
        // unless another number was typed.
        const int sucursal = cambio && d.numeroPropuesto ? previa.sucursal : d.sucursal;
        const qint64 mayor = mayorNumero(c, idEmpresa);
        const bool existe = c.Escalar(QStringLiteral("SELECT COUNT(*) FROM FacturasPropietariosEnc WHERE idEmpresa = "
                                                     ":e AND nroSucursal = :s AND nroComprobante = :n AND idFactura <> :f"),
                                      {{QStringLiteral("e"), idEmpresa},
                                       {QStringLiteral("s"), sucursal},
                                       {QStringLiteral("n"), r.numero},
                                       {QStringLiteral("f"), r.idFactura}})
                                  .toInt() > 0;
        if (existe) {
            // A number the user typed is refused and not silently replaced; a proposed one may
            // move. If 42 is taken and the highest is 45, the invoice gets 46, which needs no
            // second check because the maximum covers the whole agency.
            if (!d.numeroPropuesto)
                throw ErrorVardelia(QStringLiteral("El comprobante %1 ya existe. Indique otro número.")
                                        .arg(ComprobanteFacturaHonorarios(d.sucursal, d.numero)));
            // Another desk used the proposed number meanwhile: take the next one.
            r.numero = mayor + 1;
        }

        // What is invoiceable now must be what the user saw (after a change, but
        // for the owner payments the earlier attempt had invoiced, which the
        // editor's list may have lost since).
        const QList<ReciboAFacturar> recibos =
            RecibosAFacturar(c, ctx, d.idPropietario, d.idInmueble, d.idMoneda, d.facturarHasta);
        // Sets of keys are compared, so the order of the two lists does not matter.
        QSet<int> ahora, vistos(d.recibos.cbegin(), d.recibos.cend());
        for (const ReciboAFacturar &x : recibos)
            ahora.insert(x.idPago);
        // Released payments are ignored on both sides. If the earlier attempt invoiced 10 and 11
        // and the editor now lists just 12, the fresh list has 10, 11 and 12; without the released
        // ones both sets are {12} and the save goes on, invoicing the three.
        if (cambio) {
            ahora.subtract(liberados);
            vistos.subtract(liberados);
        }
        // The second test is needed because two empty sets are equal, and an invoice without lines
        // would pass.
        if (ahora != vistos || recibos.isEmpty())
            throw ErrorVardelia(QStringLiteral("Los recibos a facturar cambiaron desde otro puesto (fueron facturados, "
                                               "modificados o eliminados). Revise la lista y vuelva a facturar."));
        // Calculated from the rows just read, not from figures the editor sent.
        r.total = TotalHonorarios(recibos);

        // Shared by the UPDATE and the INSERT; each branch adds the parameters that it alone uses.
        Parametros cabecera{{QStringLiteral("fecha"), d.fecha},
                            {QStringLiteral("o"), d.idPropietario},
                            {QStringLiteral("i"), d.idInmueble},
                            {QStringLiteral("m"), d.idMoneda > 0 ? d.idMoneda : 1},
                            {QStringLiteral("total"), QVariant::fromValue(r.total)},
                            {QStringLiteral("s"), sucursal},
                            {QStringLiteral("n"), r.numero},
                            {QStringLiteral("e"), idEmpresa}};
        if (cambio) {
            cabecera.Set(QStringLiteral("f"), r.idFactura);
            // The creation date, the user and the state are not touched, so they remain those of
            // the first save.
            c.ModificarUna(QStringLiteral("UPDATE FacturasPropietariosEnc SET fecha = :fecha, idPropietario = :o, "
                                          "idInmueble = :i, idMoneda = :m, total = :total, nroSucursal = :s, "
                                          "nroComprobante = :n WHERE idFactura = :f AND idEmpresa = :e"),
                           cabecera, GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        } else {
            cabecera.Set(QStringLiteral("hoy"), Reloj::Hoy());
            cabecera.Set(QStringLiteral("u"), ctx.usuario.idUsuario);
            // RETURNING hands back the new key in the same statement; the detail lines and stamps
            // below need it.
            r.idFactura =
                c.Escalar(QStringLiteral("INSERT INTO FacturasPropietariosEnc (fecha, idPropietario, idInmueble, idMoneda, "
                                         "total, nroSucursal, nroComprobante, fechaAlta, idUsuario, idEmpresa, estado) "
                                         "VALUES (:fecha, :o, :i, :m, :total, :s, :n, :hoy, :u, :e, 'A') "
                                         "RETURNING idFactura"),
                          cabecera)
                    .toInt();
        }
        for (const ReciboAFacturar &x : recibos) {
            c.Modificar(QStringLiteral("INSERT INTO FacturasPropietariosDet (idFactura, idPagoAPropietario) VALUES (:f, :p)"),
                        {{QStringLiteral("f"), r.idFactura}, {QStringLiteral("p"), x.idPago}});
            // Both stamps are required to be null again at the moment of writing, so a payment
            // stamped since the list was read is not overwritten. The message names the receipt,
            // and the error undoes the lines already inserted.
            c.ModificarUna(QStringLiteral("UPDATE PagosAlquilerPropEnc SET idFacturaPropietario = :f WHERE idPago = :p "
                                          "AND idEmpresa = :e AND idFacturacion IS NULL AND idFacturaPropietario IS NULL"),
                           {{QStringLiteral("f"), r.idFactura}, {QStringLiteral("p"), x.idPago}, {QStringLiteral("e"), idEmpresa}},
                           QStringLiteral("Los honorarios del recibo %1 ya fueron facturados desde otro puesto. Revise "
                                          "la lista y vuelva a facturar.")
                               .arg(x.numRecibo));
        }
        return r.idFactura;
    };
    // Both steps are handed over instead of being called here, because whether this is a new
    // invoice, a change or a repeat depends on the key kept in grabacion.
    GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                           {.tipo = QStringLiteral("FacturasPropietariosEnc"), .escribir = escribir, .deshacer = deshacer});
    // Stored by the attempt whose answer was lost: its own number and its
    // own stamps are not taken for another desk's.
    if (grabacion.YaHecha()) {
        // The result has to describe the stored invoice, so key, number and total are read back
        // from its header and not taken from the editor's data.
        const FacturaHonorarios previa = LeerFacturaHonorarios(c, ctx, int(grabacion.IdPrevio()));
        r = {previa.idFactura, previa.numero, previa.total};
    }
    t.Confirmar();
    return r;
}

FacturaHonorarios LeerFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idFactura, fecha, idPropietario, idInmueble, "
                                            "COALESCE(idMoneda, 1), total, COALESCE(nroSucursal, 1), nroComprobante "
                                            "FROM FacturasPropietariosEnc WHERE idFactura = :f AND idEmpresa = :e"),
                             {{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), ctx.idEmpresa}});
    // Throws instead of returning an empty invoice, so callers use the result without checking it.
    // An invoice of another agency counts as not existing.
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("La facturación no existe o fue eliminada desde otro puesto."));
    FacturaHonorarios f;
    f.idFactura = q.value(0).toInt();
    f.fecha = q.value(1).toDate();
    f.idPropietario = q.value(2).toInt();
    f.idInmueble = q.value(3).toInt();
    f.idMoneda = q.value(4).toInt();
    f.total = LeerImporte(q.value(5));
    f.sucursal = q.value(6).toInt();
    f.numero = q.value(7).toLongLong();
    return f;
}

// Leaves the header in place, for the save to write over or the deletion to remove. It opens no
// transaction of its own, so the caller must hold one around it.
QSet<int> DeshacerFacturaHonorarios(Conexion &c, int idEmpresa, int idFactura)
{
    QSet<int> liberados;
    // The keys are collected first, since the lines that hold them are deleted at the end.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idPagoAPropietario FROM FacturasPropietariosDet WHERE idFactura = :f"),
                             {{QStringLiteral("f"), idFactura}});
    while (q.next())
        liberados.insert(q.value(0).toInt());
    q.finish();
    // Only the owner payments the invoice lists; an electronic voucher's
    // stamp (idFacturacion) is another series and stays, but for the mark a
    // previous version's fee invoice left there: the invoice's own key on a
    // payment it lists, which no voucher could have stamped since.
    c.Modificar(QStringLiteral("UPDATE PagosAlquilerPropEnc SET idFacturaPropietario = NULL WHERE "
                               "idFacturaPropietario = :f AND idEmpresa = :e AND idPago IN (SELECT "
                               "D.idPagoAPropietario FROM FacturasPropietariosDet D WHERE D.idFactura = :f)"),
                {{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), idEmpresa}});
    // For invoice 7, a listed payment with idFacturacion 7 is cleared and one with 9 keeps its
    // stamp. It runs after the update above, which has already emptied the idFacturaPropietario
    // that this condition requires to be null.
    c.Modificar(QStringLiteral("UPDATE PagosAlquilerPropEnc SET idFacturacion = NULL WHERE "
                               "idFacturacion = :f AND idFacturaPropietario IS NULL AND idEmpresa = :e AND idPago IN "
                               "(SELECT D.idPagoAPropietario FROM FacturasPropietariosDet D WHERE D.idFactura = :f)"),
                {{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), idEmpresa}});
    // Last of the three, because both updates find their payments through these lines.
    c.Modificar(QStringLiteral("DELETE FROM FacturasPropietariosDet WHERE idFactura = :f"),
                {{QStringLiteral("f"), idFactura}});
    return liberados;
}

void EliminarFacturaHonorarios(Conexion &c, const ContextoDeTrabajo &ctx, int idFactura)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    const Parametros p{{QStringLiteral("f"), idFactura}, {QStringLiteral("e"), ctx.idEmpresa}};
    Transaccion t(c);
    // Locks the header before anything is released, so a second desk deleting the same invoice
    // waits and then finds it gone.
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idFactura FROM FacturasPropietariosEnc WHERE idFactura = :f AND idEmpresa = :e"), p);
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("La facturación no existe o fue eliminada desde otro puesto."));
    q.finish();
    // Stamps and lines go before the header they refer to. The returned keys are of use to a save
    // that rewrites the invoice, not here.
    DeshacerFacturaHonorarios(c, ctx.idEmpresa, idFactura);
    c.ModificarUna(QStringLiteral("DELETE FROM FacturasPropietariosEnc WHERE idFactura = :f AND idEmpresa = :e"), p);
    t.Confirmar();
}
