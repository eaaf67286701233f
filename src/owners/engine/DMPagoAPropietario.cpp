/*
 * Composes, posts and reopens the payment that hands an owner the rents collected from tenants.
 * Rents and items gather in m_filas and m_items; cambio sorts them and reloads the two datasets
 * shown, and CalcularTotales derives the money from them. Asentar takes that composition through
 * LoQueSeAsienta and, in one transaction, writes the header, hands over the rents with
 * EntregarRentas, stores the items and advances the receipt series. DevolverRentas undoes a
 * hand-over. To reopen a payment, AbrirEncabezado goes before AbrirAlquileres, which compares the
 * rents with the header's complement.
 */
#include "owners/engine/DMPagoAPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Empty text becomes a NULL that still has the string type, so the column holds NULL rather than
// an empty string.
QVariant textoONulo(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// The months of `rentas`, the first month of the earliest to the last month
// of the latest (mesHasta 0: one month; mes 0: no rents).
TPeriodoMeses periodoDeRentas(const QList<FilaRentaPropietario> &rentas)
{
    // -1 marks that no rent has been seen yet; it lets the first rent set the start without being
    // compared with it.
    int primero = -1, ultimo = -1;
    for (const FilaRentaPropietario &f : rentas) {
        const int desde = IndiceMes(f.pago.anioPagado, f.pago.nroMesPagado);
        // A range without a month for its end counts as its first month alone.
        const int hasta = f.pago.EsRango() && f.pago.nroMesPagadoHasta > 0
                              ? IndiceMes(f.pago.anioPagadoHasta, f.pago.nroMesPagadoHasta)
                              : desde;
        primero = primero < 0 ? desde : std::min(primero, desde);
        ultimo = std::max(ultimo, hasta);
    }
    TPeriodoMeses p;
    if (primero < 0)
        return p;
    // Turns the month index back into a date, where the index is year * 12 + month - 1: 24299
    // gives month 12 of 2024, and 24300 gives month 1 of 2025.
    p.mes = primero % 12 + 1;
    p.anio = primero / 12;
    // With a single month the end is left at its default, which callers read as "one month".
    if (ultimo > primero) {
        p.mesHasta = ultimo % 12 + 1;
        p.anioHasta = ultimo / 12;
    }
    return p;
}

QString descripcionRenta(const FilaRentaPropietario &f)
{
    return QString("%1 (%2)").arg(f.datos.inmueble, f.renta.periodo);
}

// Both give the owner the same money.
bool mismasCifras(const RentaPropietario &a, const RentaPropietario &b)
{
    // Used by EntregarRentas to tell whether a payment changed since it was composed. The period's
    // text is not compared, but the number of months is.
    return a.entregado == b.entregado && a.facturado == b.facturado && a.complemento == b.complemento &&
           a.comision == b.comision && a.comisionFacturable == b.comisionFacturable && a.tope == b.tope &&
           a.gastosTrasladados == b.gastosTrasladados && a.mora == b.mora && a.meses == b.meses;
}
}

// An optional hook that EntregarRentas calls with the key of a tenant payment once its checks have
// passed and before it is stamped. Empty unless someone sets it, and calling an empty
// std::function throws, hence the test at the call.
std::function<void(int)> GanchoEntrega;

// ================================================================ numbers

NumeroReciboPropietario TomarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora)
{
    // The number is only read here and AvanzarNumeroReciboPropietario moves the series on later,
    // so both have to share one transaction; otherwise two payments could take the same number.
    c.ExigirTransaccion(QStringLiteral("numerar un recibo de propietario"));
    // An entity that returns an empty number has no series of its own and falls through to the
    // agency's. The second value returned names the series that gave the number, with 0 for the
    // agency's, and not the entity that was asked for.
    if (idRecaudadora > 0) {
        const QString numero = SiguienteNumeroReciboPropietarioEntidad(c, ctx.idEmpresa, idRecaudadora);
        if (!numero.isEmpty())
            return {numero, idRecaudadora};
    }
    return {SiguienteNumeroReciboPropietario(c, ctx.idEmpresa), 0};
}

void AvanzarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const NumeroReciboPropietario &numero)
{
    if (!numero.Emitido())
        return;
    // Advances the series that gave the number, which may be the agency's even though the payment
    // names a collecting entity.
    if (numero.idRecaudadora > 0)
        IncrementarNumeroReciboPropietarioEntidad(c, ctx.idEmpresa, numero.idRecaudadora);
    else
        IncrementarNumeroReciboPropietario(c, ctx.idEmpresa);
}

NumeroReciboPropietario ConservarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx,
                                                         const QString &numero, int idRecaudadoraAntes,
                                                         int idRecaudadora)
{
    // Read even when the old number will be kept, because its series is needed for the comparison
    // below.
    const NumeroReciboPropietario ahora = TomarNumeroReciboPropietario(c, ctx, idRecaudadora);
    if (numero.isEmpty())
        return ahora;
    // The series that gave it then is the one the entity named then gives
    // now (an entity without a series of its own numbers from the agency's).
    const int serieAntes = TomarNumeroReciboPropietario(c, ctx, idRecaudadoraAntes).idRecaudadora;
    // Series are compared, not entities. Going from entity 7, which has no series, to no entity
    // gives 0 and 0, and the number is kept; going from entity 4 with its own series to entity 7
    // gives 4 against 0 and is refused.
    if (ahora.idRecaudadora != serieAntes) {
        const QString entidad =
            idRecaudadoraAntes > 0
                ? QStringLiteral("la entidad recaudadora \"%1\"")
                      .arg(LeerTexto(c.Escalar("SELECT Nombre FROM EntidadesRecaudadoras WHERE idRecaudadora = :r "
                                               "AND idEmpresa = :idEmpresa",
                                               ctx.ConEmpresa({{"r", idRecaudadoraAntes}})))
                               .trimmed())
                : QStringLiteral("ninguna entidad recaudadora");
        throw ErrorVardelia(QStringLiteral("No se grabó el cambio: el pago al propietario ya había quedado registrado "
                                           "con el recibo Nº %1 cuando se perdió la conexión con el servidor, y la "
                                           "entidad recaudadora elegida numera sus recibos en otra serie. Un recibo "
                                           "emitido conserva su número: vuelva a elegir %2.")
                                .arg(numero, entidad));
    }
    return {numero, serieAntes};
}

// ================================================================= engine

TDMPagoAPropietario::TDMPagoAPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_conexion(conexion)
{
    // refrescarAlquileres fills these fields by position, so a field added, removed or moved here
    // needs the same change in its row list.
    qAlquileres.DefinirCampos({"Inquilino", "Inmueble", "total", "montoAlquilerConDesctos", "totalComisionFacturable",
                               "totalComision", "NroPago", "periodo", "porcComisionInmo", "Mora", "saldo", "idPago",
                               "idAlquiler", "esGarantizadoImpago", "idTipoInmueble", "comisionRetenida"});
    // nr "nro" holds the item's index in m_items, the value QuitarDeduccion works with.
    qDeducciones.DefinirCampos({"descripcion", "monto", "nro"});
    qAlquileres.CargarFilas({});
    qDeducciones.CargarFilas({});
}

// Defined here and not in the header, which lets m_contratos own a type that the header need only
// declare.
TDMPagoAPropietario::~TDMPagoAPropietario() = default;

Conexion &TDMPagoAPropietario::Base() const
{
    return ConexionDeTrabajo(m_conexion);
}

// ------------------------------------------------------------ stored payment

void TDMPagoAPropietario::AbrirEncabezado(int idPago)
{
    // Cleared first, so an id of 0 or less leaves an empty header and a payment that is not found
    // does not leave the previous one in place. The currency and VAT rate of the composition
    // change only when a row is read.
    m_enc = EncabezadoPagoPropietario{};
    if (idPago <= 0)
        return;
    QSqlQuery q =
        Base().Ejecutar("SELECT * FROM PagosAlquilerPropEnc WHERE idPago = :idPago AND idEmpresa = :idEmpresa",
                        m_ctx.ConEmpresa({{"idPago", idPago}}));
    if (!q.next())
        throw ErrorVardelia(QString("No se encontró el pago al propietario %1.").arg(idPago));
    const QSqlRecord r = q.record();
    // Looks fields up by name in the current row, so the query has to stay on that row until the
    // last field is read.
    const auto v = [&](const char *campo) { return q.value(r.indexOf(QLatin1String(campo))); };
    m_enc.idPago = idPago;
    m_enc.fecha = LeerFecha(v("fecha"));
    m_enc.mesPagado = LeerEntero(v("mesPagado"), 0);
    m_enc.anioPagado = LeerEntero(v("anioPagado"), 0);
    m_enc.mesPagadoHasta = LeerEntero(v("mesPagadoHasta"), 0);
    m_enc.anioPagadoHasta = LeerEntero(v("anioPagadoHasta"), 0);
    m_enc.honorariosInmo = LeerImporte(v("honorariosInmo"));
    // A row written without the fees withheld withheld what it billed.
    m_enc.honorariosRetenidos =
        v("honorariosRetenidos").isNull() ? m_enc.honorariosInmo : LeerImporte(v("honorariosRetenidos"));
    m_enc.total = LeerImporte(v("total"));
    m_enc.complemento = LeerImporte(v("complemento"));
    m_enc.idPropietario = LeerEntero(v("idPropietario"), 0);
    m_enc.idMoneda = LeerEntero(v("idMoneda"), 1);
    m_enc.obs = LeerTexto(v("obs"));
    m_enc.numRecibo = LeerTexto(v("numRecibo"));
    m_enc.idRecaudadora = LeerEntero(v("idRecaudadora"), 0);
    m_enc.idCondIVA = LeerTexto(v("idCondIVA"));
    m_enc.detalleLibre = LeerBooleano(v("detalleLibre"), false);
    m_enc.idLiquidacion = LeerEntero(v("idLiquidacion"), 0);
    m_enc.idFactura = LeerEntero(v("idFactura"), 0);
    m_enc.idFacturacion = LeerEntero(v("idFacturacion"), 0);
    m_enc.idFacturaPropietario = LeerEntero(v("idFacturaPropietario"), 0);
    m_enc.porcIva = LeerImporte(v("porcIva"));
    m_enc.ivaHonorarios = LeerImporte(v("ivaHonorarios"));
    // The composition takes the stored currency and rate, since adding rents checks against
    // m_idMoneda and the fees are computed with m_porcIva.
    m_idMoneda = m_enc.idMoneda;
    m_porcIva = m_enc.porcIva;
}

CifrasPagoPropietario TDMPagoAPropietario::CifrasGuardadas() const
{
    // Works from the header and the items as loaded, so AbrirEncabezado and AbrirDeducciones have
    // to run before this gives the figures of a stored payment.
    Importe items;
    for (const ItemPagoPropietario &i : m_items)
        items += i.monto;
    return CifrasPagoPropietarioGuardado(m_enc.total, m_enc.honorariosRetenidos, m_enc.complemento, items,
                                         m_enc.idLiquidacion, m_enc.detalleLibre);
}

QList<int> TDMPagoAPropietario::ContratosDeLasRentas() const
{
    // Each contract once, in the order of its first rent: rents of contracts 5, 8 and 5 give 5 and
    // 8.
    QList<int> ids;
    for (const FilaRentaPropietario &f : m_filas)
        if (!ids.contains(f.pago.idAlquiler))
            ids << f.pago.idAlquiler;
    return ids;
}

void TDMPagoAPropietario::SetFacturaDeLiquidacion(bool valor)
{
    m_facturaDeLiquidacion = valor;
    refrescarAlquileres();
}

void TDMPagoAPropietario::AbrirAlquileres(int idPago)
{
    // Rows are loaded without going through cambio, so fees entered by hand stay and the stored
    // order is not replaced by the one ordenar makes. An id of 0 or less leaves the list empty.
    m_filas.clear();
    if (idPago > 0) {
        // The figures stored when the payment was posted; a rent without
        // them (an older payment) is valued again.
        struct Guardada {
            int orden = 0;
            RentaPropietario renta;
        };
        // Keyed by the tenant payment, to be matched below with the payments read one by one.
        QHash<int, Guardada> guardadas;
        QSqlQuery q =
            Base().Ejecutar("SELECT R.idPagoAlquiler, R.orden, R.entregado, R.facturado, R.complemento, R.comision, "
                            "R.comisionFacturable, R.gastosTrasladados, R.periodo FROM RentasPagoPropietario R "
                            "INNER JOIN PagosAlquilerPropEnc E ON (E.idPago = R.idPagoAlquilerProp) "
                            "WHERE R.idPagoAlquilerProp = :idPago AND E.idEmpresa = :idEmpresa",
                            m_ctx.ConEmpresa({{"idPago", idPago}}));
        while (q.next()) {
            // Fields are read by position, so this block has to follow the order of the SELECT
            // list above.
            Guardada g;
            g.orden = LeerEntero(q.value(1), 0);
            g.renta.entregado = LeerImporte(q.value(2));
            g.renta.facturado = LeerImporte(q.value(3));
            g.renta.complemento = LeerImporte(q.value(4));
            g.renta.comision = LeerImporte(q.value(5));
            g.renta.comisionFacturable = LeerImporte(q.value(6));
            g.renta.gastosTrasladados = LeerImporte(q.value(7));
            g.renta.periodo = LeerTexto(q.value(8));
            guardadas.insert(LeerEntero(q.value(0), 0), g);
        }
        q.finish();
        for (const PagoInquilinoLeido &l : LeerPagosDePagoAPropietario(Base(), m_ctx, idPago)) {
            FilaRentaPropietario f;
            f.pago = l.pago;
            f.datos = l.datos;
            const auto it = guardadas.constFind(l.pago.idPago);
            if (it != guardadas.cend()) {
                // The money comes from what was stored, so a later change of the contract does not
                // alter a payment already made. Months and late charge are taken from the tenant
                // payment, as the stored rent row does not hold them.
                f.renta = it->renta;
                // The months are named from the payment's, the later month
                // first, whatever text an earlier version stored with the
                // rent (one stored them the first month first).
                f.renta.periodo = PeriodoDePago(l.pago);
                f.renta.meses = l.pago.Meses();
                f.renta.mora = l.pago.montoMora;
                f.datos.ordenLiquidacion = it->orden;
            } else {
                f = armarFila(l.pago, l.datos);
            }
            m_filas.append(f);
        }
        // Sorted by the stored order, which EntregarRentas numbers from 1. Without stored rents
        // the order in which the payments were read is kept.
        if (!guardadas.isEmpty())
            std::stable_sort(m_filas.begin(), m_filas.end(),
                             [](const FilaRentaPropietario &a, const FilaRentaPropietario &b) {
                                 return a.datos.ordenLiquidacion < b.datos.ordenLiquidacion;
                             });
        // A settlement's invoice hands over with its rents the complement
        // its header records. Its rents keep each their own when they add up
        // to it (every payment posted since it is recorded); a payment stored
        // before shares what it records among them in their order.
        if (m_enc.idPago == idPago && m_enc.idLiquidacion > 0) {
            // The header must be that of this same payment for the sum to mean anything, which is
            // why the test above compares the ids.
            Importe suma;
            for (const FilaRentaPropietario &f : m_filas)
                suma += f.renta.complemento;
            if (suma != m_enc.complemento)
                repartirComplemento(m_enc.complemento);
        }
    }
    refrescarAlquileres();
}

void TDMPagoAPropietario::repartirComplemento(const Importe &complemento)
{
    // Gives each rent up to its own complement until the amount runs out. With own complements of
    // 100 and 50, an amount of 120 leaves 100 and 20; an amount of 180 leaves 100 and 50, and the
    // remaining 30 goes to the last rent, which ends with 80.
    Importe resta = complemento;
    for (FilaRentaPropietario &f : m_filas) {
        // Negative complements count as zero, and so does a remainder below zero, so a share is
        // never negative.
        const Importe propio = std::max(f.renta.complemento, Importe());
        f.renta.complemento = std::min(propio, std::max(resta, Importe()));
        resta -= f.renta.complemento;
    }
    // More than the rents' own (an income the settlement named so): on the
    // last rent, so that the rents still add up to what was paid.
    if (resta > Importe() && !m_filas.isEmpty())
        m_filas.last().renta.complemento += resta;
    // The amount delivered is derived from the complement, so it is set again after the last
    // share, including the one enlarged above.
    for (FilaRentaPropietario &f : m_filas)
        f.renta.entregado = f.renta.facturado + f.renta.complemento;
}

void TDMPagoAPropietario::FijarComplementos(const QHash<QPair<int, int>, Importe> &porRenta)
{
    for (FilaRentaPropietario &f : m_filas) {
        // The key is the contract and its payment number. A rent missing from the hash gets an
        // empty amount, so the caller has to pass the rents whose complement should survive.
        f.renta.complemento = porRenta.value({f.pago.idAlquiler, f.pago.nroPago});
        f.renta.entregado = f.renta.facturado + f.renta.complemento;
    }
    refrescarAlquileres();
}

void TDMPagoAPropietario::AbrirDeducciones(int idPago)
{
    m_items.clear();
    if (idPago > 0) {
        QSqlQuery q = Base().Ejecutar("SELECT D.descripcion, D.monto FROM PagosAlquilerPropDet D "
                                      "INNER JOIN PagosAlquilerPropEnc E ON (E.idPago = D.idPagoAlquilerProp) "
                                      "WHERE D.idPagoAlquilerProp = :idPago AND E.idEmpresa = :idEmpresa "
                                      "ORDER BY D.idDetalle",
                                      m_ctx.ConEmpresa({{"idPago", idPago}}));
        while (q.next())
            m_items.append({LeerTexto(q.value(0)), LeerImporte(q.value(1))});
    }
    // Run for an empty list too, so the items of a payment opened before do not stay on show.
    refrescarDeducciones();
}

// ------------------------------------------------------------------ composing

FilaRentaPropietario TDMPagoAPropietario::armarFila(const PagoInquilino &pago, const DatosDeRenta &datos)
{
    // Created on first use and kept, so that rows added later use the same contract reader.
    if (!m_contratos)
        m_contratos = std::make_unique<ContratosDeRentas>(Base(), m_ctx);
    const ContratoDeRenta &contrato = m_contratos->Contrato(pago.idAlquiler);
    FilaRentaPropietario f;
    f.pago = pago;
    f.datos = datos;
    // The rent's figures come from the tenant payment together with its contract. EntregarRentas
    // makes the same calculation again at posting and refuses the payment if the result differs.
    f.renta = CalcularRentaPropietario(pago, contrato.alquiler, contrato.datos);
    return f;
}

bool TDMPagoAPropietario::contieneMeses(int idAlquiler, int desde, int hasta) const
{
    // An end before the start counts as a single month.
    const int ultimo = std::max(desde, hasta);
    for (const FilaRentaPropietario &f : m_filas) {
        if (f.pago.idAlquiler != idAlquiler)
            continue;
        // Two ranges overlap when each starts no later than the other ends. A row covering
        // payments 3 to 5 overlaps a request for 5 to 7, because 3 <= 7 and 5 >= 5, but not one
        // for 6 to 7, because 5 < 6.
        const int fin = f.pago.EsRango() ? f.pago.nroPagoHasta : f.pago.nroPago;
        if (f.pago.nroPago <= ultimo && fin >= desde)
            return true;
    }
    return false;
}

void TDMPagoAPropietario::agregarLeidos(const QList<PagoInquilinoLeido> &leidos)
{
    // Everything is checked before anything is added.
    int moneda = m_idMoneda;
    QList<int> contratos;
    for (const PagoInquilinoLeido &l : leidos) {
        if (l.datos.idPagoApropietario > 0)
            throw ErrorVardelia(QString("El alquiler de %1 ya fue pagado al propietario.")
                                    .arg(QString("%1 (%2)").arg(l.datos.inmueble, PeriodoDePago(l.pago))));
        if (moneda != -1 && l.pago.idMoneda != moneda)
            throw ErrorVardelia("No puede pagar al propietario alquileres con distinta moneda.");
        moneda = l.pago.idMoneda;
        contratos.append(l.pago.idAlquiler);
    }
    // The figures of every rent need only part of its contract: the
    // contracts of all of them are read at once.
    if (!m_contratos)
        m_contratos = std::make_unique<ContratosDeRentas>(Base(), m_ctx);
    m_contratos->CargarParaFiguras(contratos);
    // Rows are built in a list apart, so an error while computing one of them leaves the
    // composition as it was.
    QList<FilaRentaPropietario> nuevas;
    nuevas.reserve(leidos.size());
    for (const PagoInquilinoLeido &l : leidos)
        nuevas.append(armarFila(l.pago, l.datos));
    m_filas.append(std::move(nuevas));
    if (!leidos.isEmpty())
        m_idMoneda = moneda;
    cambio();
}

int TDMPagoAPropietario::AgregarPagosElegidos(const QList<int> &idsPago)
{
    // Starts with the payments already in the composition and grows with each id accepted, so
    // repeated ids are dropped wherever they come from. With 9 already present, choosing 7, 7 and
    // 9 reads just 7.
    QSet<int> vistos;
    for (const FilaRentaPropietario &f : m_filas)
        vistos.insert(f.pago.idPago);
    QList<int> nuevos;
    for (int id : idsPago)
        if (!vistos.contains(id)) {
            vistos.insert(id);
            nuevos.append(id);
        }
    const QList<PagoInquilinoLeido> leidos = LeerPagosInquilino(Base(), m_ctx, nuevos);
    agregarLeidos(leidos);
    // Counts the payments found, not the ids asked for; ids already present or not found do not
    // add to it.
    return int(leidos.size());
}

void TDMPagoAPropietario::AgregarPagoAlquiler(int idPago)
{
    // A count of 0 can also mean that the payment was already in the composition, so the rows are
    // searched before it is reported as not found.
    if (AgregarPagosElegidos({idPago}) == 0 &&
        std::none_of(m_filas.cbegin(), m_filas.cend(),
                     [idPago](const FilaRentaPropietario &f) { return f.pago.idPago == idPago; }))
        throw ErrorVardelia(QString("No se encontró el pago de alquiler %1.").arg(idPago));
}

void TDMPagoAPropietario::AgregarAlquilerGarantizado(const PagoInquilino &pago)
{
    if (!m_contratos)
        m_contratos = std::make_unique<ContratosDeRentas>(Base(), m_ctx);
    const ContratoDeRenta &contrato = m_contratos->Contrato(pago.idAlquiler);
    // Without the guarantee the owner is not paid for a month the tenant has not paid, so the
    // contract is checked before anything else.
    if (!contrato.alquiler.AlquilerGarantizado)
        throw ErrorVardelia("Solo se puede pagar al propietario un mes que el inquilino no abonó cuando el "
                            "alquiler es garantizado.");
    if (m_idMoneda != -1 && pago.idMoneda != m_idMoneda)
        throw ErrorVardelia("No puede pagar al propietario alquileres con distinta moneda.");
    const int hasta = pago.EsRango() ? pago.nroPagoHasta : pago.nroPago;
    // The rows in memory are checked first, then the stored payments. The first catches a month
    // added twice before saving, which the database cannot know about yet.
    if (contieneMeses(pago.idAlquiler, pago.nroPago, hasta))
        throw ErrorVardelia(QString("El mes de %1 de ese contrato ya está en este pago al propietario.")
                                .arg(PeriodoDePago(pago)));
    if (ExistePagoDeMeses(Base(), m_ctx, pago.idAlquiler, pago.nroPago, hasta))
        throw ErrorVardelia(QString("Ya existe un pago del contrato para %1. No se puede pagar dos veces el mismo "
                                    "mes garantizado; verifique el historial de pagos del contrato.")
                                .arg(PeriodoDePago(pago)));
    PagoInquilino copia = pago;
    // A temporary key that counts down, so that two guaranteed months in one composition do not
    // share it. The stored key is the one GrabarAlquilerGarantizado returns when the payment is
    // posted.
    copia.idPago = m_proximaClaveLocal--;
    // Marked as unpaid and without late charge, since the tenant has handed over nothing;
    // DevolverRentas finds the stored guaranteed months by their pagado = 0.
    copia.pagado = false;
    copia.montoMora = Importe();
    FilaRentaPropietario f = armarFila(copia, DatosDeRentaDeContrato(Base(), m_ctx, pago.idAlquiler));
    f.garantizadoImpago = true;
    m_filas.append(f);
    m_idMoneda = copia.idMoneda;
    cambio();
}

void TDMPagoAPropietario::QuitarAlquiler(int fila)
{
    // The index refers to m_filas as last sorted, the order in which qAlquileres shows them; one
    // out of range is ignored.
    if (fila < 0 || fila >= m_filas.size())
        return;
    m_filas.removeAt(fila);
    // With the last rent gone the currency is free again, and the next rent added may bring
    // another.
    if (m_filas.isEmpty())
        m_idMoneda = -1;
    cambio();
}

bool TDMPagoAPropietario::EsGarantizadoImpago(int fila) const
{
    return fila >= 0 && fila < m_filas.size() && m_filas.at(fila).garantizadoImpago;
}

void TDMPagoAPropietario::AgregarDeduccion(const QString &descripcion, const Importe &monto)
{
    // Cut to the 250 characters that Asentar stores, so what is shown is what will be saved.
    m_items.append({descripcion.left(250), monto});
    cambio();
}

void TDMPagoAPropietario::QuitarDeduccion(int fila)
{
    if (fila < 0 || fila >= m_items.size())
        return;
    m_items.removeAt(fila);
    cambio();
}

bool TDMPagoAPropietario::SetIdMoneda(int idMoneda)
{
    // One rent in another currency is enough to refuse, and then nothing changes. Without rents
    // the currency is accepted as given.
    for (const FilaRentaPropietario &f : m_filas)
        if (f.pago.idMoneda != idMoneda)
            return false;
    m_idMoneda = idMoneda;
    m_enc.idMoneda = idMoneda;
    return true;
}

void TDMPagoAPropietario::ordenar()
{
    // By settlement order, then by payment date. The sort is stable, so rents equal in both keep
    // the order in which they were added.
    std::stable_sort(m_filas.begin(), m_filas.end(), [](const FilaRentaPropietario &a, const FilaRentaPropietario &b) {
        if (a.datos.ordenLiquidacion != b.datos.ordenLiquidacion)
            return a.datos.ordenLiquidacion < b.datos.ordenLiquidacion;
        return a.pago.fecha < b.pago.fecha;
    });
}

void TDMPagoAPropietario::cambio()
{
    // Rows or items changed: the fees are computed again.
    m_honorariosIngresados = false;
    // Sorted before the dataset is reloaded, so that row n on show is row n of m_filas, on which
    // QuitarAlquiler and EsGarantizadoImpago depend.
    ordenar();
    refrescarAlquileres();
    refrescarDeducciones();
}

void TDMPagoAPropietario::refrescarAlquileres()
{
    // The rent of a payment of several months is the sum of its months'.
    auto alquilerDelPago = [this](const PagoInquilino &pago) {
        // A single month already carries its rent with discounts; a range needs its contract to
        // work out the months between.
        if (!pago.EsRango())
            return pago.montoAlquilerConDesctos;
        if (!m_contratos)
            m_contratos = std::make_unique<ContratosDeRentas>(Base(), m_ctx);
        const auto &contrato = m_contratos->Contrato(pago.idAlquiler);
        return AlquilerConDescuentosDelPago(pago, contrato.alquiler, contrato.datos);
    };
    // The values follow the order of the fields defined in the constructor. Amounts pass through
    // Dinero, and a balance that HaySaldo does not accept is shown as zero.
    QList<QVariantList> filas;
    for (const FilaRentaPropietario &f : m_filas)
        filas << QVariantList{f.datos.inquilino,
                              f.datos.inmueble,
                              Dinero(ImporteDeRenta(f)),
                              Dinero(alquilerDelPago(f.pago)),
                              Dinero(f.renta.comisionFacturable),
                              Dinero(f.renta.comision),
                              TextosParaElPropietario(f.pago).numeros,
                              f.renta.periodo,
                              Dinero(f.pago.porcComisionInmo),
                              Dinero(f.pago.montoMora),
                              Dinero(HaySaldo(f.datos.saldo) ? f.datos.saldo : Importe()),
                              f.pago.idPago,
                              f.pago.idAlquiler,
                              f.garantizadoImpago,
                              f.datos.idTipoInmueble,
                              Dinero(ComisionRetenida(f))};
    qAlquileres.CargarFilas(filas);
    qAlquileres.Primero();
}

void TDMPagoAPropietario::refrescarDeducciones()
{
    QList<QVariantList> filas;
    // The index goes along as the third value, so a row on show can be traced back to its item; it
    // is renewed on each reload because removing an item shifts those after it.
    for (int n = 0; n < m_items.size(); ++n)
        filas << QVariantList{m_items.at(n).descripcion, Dinero(m_items.at(n).monto), n};
    qDeducciones.CargarFilas(filas);
    qDeducciones.Ultimo();
}

// ------------------------------------------------------------------- amounts

void TDMPagoAPropietario::SetHonorarios(const Importe &honorarios)
{
    m_honorarios = honorarios;
    // A flag and not the amount tells that fees were entered, so that zero can be entered too.
    m_honorariosIngresados = true;
}

Importe TDMPagoAPropietario::HonorariosCalculados() const
{
    // Fees billed electronically give zero here, so they do not lower what the owner is paid.
    if (m_facturacionElectronica)
        return {};
    Importe h;
    for (const FilaRentaPropietario &f : m_filas)
        h += f.renta.comisionFacturable;
    // VAT is worked out once on the sum of the fees, not rent by rent, which avoids adding up one
    // rounding per rent. The result therefore includes VAT.
    return h + IvaSobre(h, m_porcIva);
}

TDMPagoAPropietario::Totales TDMPagoAPropietario::CalcularTotales() const
{
    Totales t;
    for (const FilaRentaPropietario &f : m_filas)
        t.alquileres += ImporteDeRenta(f);
    for (const ItemPagoPropietario &i : m_items)
        t.items += i.monto;
    // Fees entered by hand replace the calculated ones and are taken as already including VAT,
    // since none is added to them here.
    const Importe honorarios = m_honorariosIngresados ? m_honorarios : HonorariosCalculados();
    // In cents, as the money changes hands (CifrasEnCentavos): the rents in
    // their tenants' payments' cents and the items make the total, what is
    // paid is rounded, and the fees withheld are the total less it. Fees
    // billed electronically are not withheld from the owner.
    const Importe retenidos = m_facturacionElectronica ? Importe() : honorarios;
    // With rents of 1000, an item of -100 and fees of 80, the total is 900, the fees withheld 80
    // and the payment 820. If the fees are billed electronically nothing is withheld and the
    // payment is 900.
    const CifrasPagoPropietario c = CifrasEnCentavos({t.Total(), retenidos, t.Total() - retenidos, Importe()});
    t.pagar = c.pagar;
    t.honorarios = m_facturacionElectronica ? ACentavos(honorarios) : c.honorarios;
    return t;
}

// ------------------------------------------------------------------- posting

void EntregarRentas(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QList<FilaRentaPropietario> &filas,
                    const QList<Importe> &complementos)
{
    // Complements are matched to the rents by position, so a list of another length cannot be
    // used. An empty list means that each rent keeps its own.
    if (!complementos.isEmpty() && complementos.size() != filas.size())
        throw ErrorVardelia("Los complementos de la liquidación no corresponden a sus alquileres.");
    // The tenant payments are locked, read again and stamped a hundred at a
    // time, and the rents written in parts, so that a settlement of many
    // rents costs a few statements per hundred of them.
    QList<int> cobrados;
    // Guaranteed months are left out: their tenant payment does not exist until the loop below
    // stores it, so there is nothing to lock or read.
    for (const FilaRentaPropietario &f : filas)
        if (!f.garantizadoImpago)
            cobrados.append(f.pago.idPago);
    // The tenant payment stays locked until the commit: a change of it takes
    // the same lock, so it either waits for the hand-over (and then finds it
    // paid to the owner) or is read here as it left it.
    QHash<int, bool> libres;
    {
        const ClavesEnPartes partes(ClavesSinRepetir(cobrados));
        const QString sql = "SELECT P.idPago, P.idPagoApropietario FROM PagosAlquilerEnc P WHERE P.idPago IN (" +
                            partes.Marcas() +
                            ") AND P.idAlquiler IN (SELECT A.idAlquiler FROM Alquileres A WHERE A.idEmpresa = "
                            ":idEmpresa)";
        for (int i = 0; i < partes.Partes(); ++i) {
            Parametros p = ctx.ConEmpresa({});
            partes.Asignar(p, i);
            QSqlQuery q = c.EjecutarBloqueando(sql, p);
            // True while no owner payment holds the rent. A payment of another agency or one
            // already deleted gets no entry, and the lookup below then counts it as not free.
            while (q.next())
                libres.insert(q.value(0).toInt(), q.value(1).isNull());
        }
    }
    QHash<int, PagoInquilino> ahora;
    QList<int> contratosAhora;
    // Read after the locks are taken, so the figures compared below cannot change before the
    // commit.
    for (const PagoInquilinoLeido &l : LeerPagosInquilino(c, ctx, cobrados)) {
        ahora.insert(l.pago.idPago, l.pago);
        contratosAhora.append(l.pago.idAlquiler);
    }
    ContratosDeRentas contratos(c, ctx);
    contratos.CargarParaFiguras(contratosAhora);

    // One row per rent with the figures handed over; AbrirAlquileres reads them back when the
    // payment is reopened.
    InsercionPorLotes rentas(c, QStringLiteral("RentasPagoPropietario"),
                             {"idPagoAlquilerProp", "idPagoAlquiler", "orden", "entregado", "facturado", "complemento",
                              "comision", "comisionFacturable", "gastosTrasladados", "periodo"});
    QList<int> aSellar;
    QHash<int, QString> mensajes;
    int orden = 0;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaRentaPropietario &f = filas.at(i);
        int idPagoAlquiler = f.pago.idPago;
        if (f.garantizadoImpago) {
            // Stores the month as a tenant payment already tied to this owner payment, and its new
            // key replaces the temporary one in the rent row. It is therefore not among those to
            // be stamped.
            idPagoAlquiler = GrabarAlquilerGarantizado(c, ctx, f.pago, idPago);
        } else {
            // Prepared before the checks because it serves twice: here, and later if the stamping
            // finds the payment taken.
            const QString yaEntregado = QString("El alquiler de %1 ya fue pagado al propietario desde otro puesto o ya "
                                                "no existe. Vuelva a seleccionar los alquileres.")
                                            .arg(descripcionRenta(f));
            // Taken only while no other owner payment or settlement holds it
            // (nor an earlier row of this one).
            if (!libres.value(idPagoAlquiler, false) || mensajes.contains(idPagoAlquiler) ||
                !ahora.contains(idPagoAlquiler))
                throw ErrorConcurrencia(yaEntregado);
            // What the owner gets is what was composed only while the payment
            // still holds the figures it was composed from.
            const PagoInquilino &pago = ahora[idPagoAlquiler];
            const ContratoDeRenta &contrato = contratos.Contrato(pago.idAlquiler);
            // Calculated again from the payment and contract as they are now. If a late charge was
            // changed at another desk after composing, the figures differ and the whole hand-over
            // stops.
            if (!mismasCifras(CalcularRentaPropietario(pago, contrato.alquiler, contrato.datos), f.renta))
                throw ErrorConcurrencia(QString("El pago del inquilino de %1 cambió en otro puesto: vuelva a componer "
                                                "el pago al propietario.")
                                            .arg(descripcionRenta(f)));
            if (GanchoEntrega)
                GanchoEntrega(idPagoAlquiler);
            aSellar.append(idPagoAlquiler);
            // Also marks the payment as used, so a second row with the same key is refused by the
            // test above.
            mensajes.insert(idPagoAlquiler, yaEntregado);
        }
        // What the owner got for the rent: with a settlement, what was
        // invoiced for it and the complement paid with it.
        const Importe complemento = complementos.isEmpty() ? f.renta.complemento : complementos.at(i);
        // With complements given, the delivered amount is built again from what was invoiced: 900
        // invoiced and a complement of 100 give 1000, whatever the row held before.
        const Importe entregado = complementos.isEmpty() ? f.renta.entregado : f.renta.facturado + complemento;
        rentas.Agregar({{"idPagoAlquilerProp", idPago},
                        {"idPagoAlquiler", idPagoAlquiler},
                        {"orden", ++orden},
                        {"entregado", Dinero(entregado)},
                        {"facturado", Dinero(f.renta.facturado)},
                        {"complemento", Dinero(complemento)},
                        {"comision", Dinero(f.renta.comision)},
                        {"comisionFacturable", Dinero(f.renta.comisionFacturable)},
                        {"gastosTrasladados", Dinero(f.renta.gastosTrasladados)},
                        {"periodo", f.renta.periodo.left(100)}});
    }
    // The stamps, each payment only while no owner payment holds it: a part
    // that stamps fewer rows than it names is refused for its first payment
    // left unstamped.
    const ClavesEnPartes partes(aSellar);
    // The NULL test in the WHERE keeps a stamp from replacing another owner payment's, and the
    // agency is checked through the contract.
    const QString sellar = "UPDATE PagosAlquilerEnc SET idPagoApropietario = :idPagoAPropietario WHERE idPago IN (" +
                           partes.Marcas() +
                           ") AND idPagoApropietario IS NULL AND idAlquiler IN (SELECT idAlquiler FROM Alquileres "
                           "WHERE idEmpresa = :idEmpresa)";
    for (int i = 0; i < partes.Partes(); ++i) {
        Parametros p = ctx.ConEmpresa({{"idPagoAPropietario", idPago}});
        partes.Asignar(p, i);
        const QList<int> claves = partes.Claves(i);
        // The number of rows changed is the proof: three keys and two rows mean that one payment
        // was not free.
        if (c.Modificar(sellar, p) == claves.size())
            continue;
        // The update does not say which row it missed, so the stamped ones are read back and the
        // first key absent from them gives the message.
        QSet<int> sellados;
        QSqlQuery q = c.Ejecutar("SELECT idPago FROM PagosAlquilerEnc WHERE idPagoApropietario = :idPagoAPropietario "
                                 "AND idPago IN (" + partes.Marcas() + ")",
                                 p);
        while (q.next())
            sellados.insert(q.value(0).toInt());
        for (int id : claves)
            if (!sellados.contains(id))
                throw ErrorConcurrencia(mensajes.value(id));
        // The count did not match even though every key reads as stamped with this payment; it is
        // refused all the same, naming the first key of the part.
        throw ErrorConcurrencia(mensajes.value(claves.first()));
    }
    // Comes after the stamps, so the batch of rent rows is closed once every payment has been
    // taken.
    rentas.Terminar();
}

void DevolverRentas(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QString &deQue,
                    const QString &consecuencia, QList<int> *terminados)
{
    // The steps below delete and release rows one table at a time, and a refusal may come after
    // some of them, so the caller's transaction has to cover them all.
    c.ExigirTransaccion(QStringLiteral("devolver los alquileres de un pago al propietario"));
    const int idEmpresa = ctx.idEmpresa;
    // The guaranteed months this owner payment stored.
    QList<QPair<int, int>> garantizados;
    // pagado = 0 tells the guaranteed months this payment created from the rents tenants really
    // paid: the first are deleted, the second merely released.
    QSqlQuery g = c.Ejecutar("SELECT P.idPago, P.idAlquiler, A.activo FROM PagosAlquilerEnc P "
                             "INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                             "WHERE P.idPagoApropietario = :p AND P.pagado = 0 AND A.idEmpresa = :e",
                             {{"p", idPago}, {"e", idEmpresa}});
    while (g.next()) {
        garantizados.append({g.value(0).toInt(), g.value(1).toInt()});
        // The list is optional and gathers, without repeats, the contracts that are no longer
        // active. An unknown state is read as active.
        if (terminados && LeerEntero(g.value(2), 1) == 0 && !terminados->contains(g.value(1).toInt()))
            *terminados << g.value(1).toInt();
    }
    g.finish();
    for (const auto &[idGarantizado, idAlquiler] : garantizados) {
        const Parametros pg{{"g", idGarantizado}, {"e", idEmpresa}};
        // Money the tenant has already paid towards the month would lose the payment it belongs
        // to, so the undoing stops here.
        if (c.Escalar("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :g", pg).toInt() > 0)
            throw ErrorVardelia(QStringLiteral("El inquilino ya realizó pagos a cuenta de un alquiler garantizado de "
                                               "%1; %2.")
                                    .arg(deQue, consecuencia));
        // A cash closing may hold the movement itself or the cash row made from it, so both are
        // checked.
        if (c.Escalar("SELECT COUNT(*) FROM MovimientosCtaCte M WHERE M.idPagoAlquiler = :g AND "
                      "(M.idCierre IS NOT NULL OR EXISTS (SELECT 1 FROM ENTRADA_SALIDA S WHERE "
                      "S.idMovCtaCte = M.idMovimiento AND S.idCierre IS NOT NULL))",
                      pg)
                .toInt() > 0)
            throw ErrorVardelia(QStringLiteral("Un movimiento de cuenta corriente de %1 está incluido en un cierre de "
                                               "caja; %2.")
                                    .arg(deQue, consecuencia));
        const QString enCierre = QStringLiteral("Un movimiento de cuenta corriente de %1 fue incluido en un cierre de "
                                                "caja desde otro puesto; %2.")
                                     .arg(deQue, consecuencia);
        // The cash rows are found through their movements, so they go before the movements are
        // deleted.
        BorrarFilasDeCajaDeMovimientos(c, QStringLiteral("M.idPagoAlquiler = :g AND M.idEmpresa = :e"), pg, enCierre);
        // Counted first, because the DELETE skips movements that a closing has taken. With 3
        // counted and 2 deleted, a closing got in between, and the error stops the undoing.
        const int movimientos =
            c.Escalar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPagoAlquiler = :g AND idEmpresa = :e", pg)
                .toInt();
        if (c.Modificar("DELETE FROM MovimientosCtaCte WHERE idPagoAlquiler = :g AND idEmpresa = :e AND "
                        "idCierre IS NULL AND idCierreCO IS NULL",
                        pg) != movimientos)
            throw ErrorConcurrencia(enCierre);
        // Scheduled concepts and, below, advances applied to the month are set free to be applied
        // again, before the payment they point to is deleted.
        c.Modificar("UPDATE ConceptosProgramadosInquilinos SET idPagoAplicado = NULL WHERE idPagoAplicado = :g",
                    {{"g", idGarantizado}});
        c.Modificar("UPDATE AdelantosAlquiler SET idPagoAplicado = NULL WHERE idPagoAplicado = :g",
                    {{"g", idGarantizado}});
    }
    // The rent rows refer to both the owner payment and the tenant payments, so they go before the
    // guaranteed months are deleted.
    c.Modificar("DELETE FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", {{"p", idPago}});
    for (const auto &gar : garantizados)
        c.Modificar("DELETE FROM PagosAlquilerEnc WHERE idPago = :g AND pagado = 0", {{"g", gar.first}});
    // After the guaranteed months are gone, what still carries the stamp are the rents tenants
    // paid, which become free for another owner payment.
    c.Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = NULL WHERE idPagoApropietario = :p",
                {{"p", idPago}});
    c.Modificar("UPDATE ConceptosProgramadosPropietarios SET idPagoAplicado = NULL WHERE idPagoAplicado = :p",
                {{"p", idPago}});
    // The header row stays: Asentar writes the changed payment onto it under the same key.
    c.Modificar("DELETE FROM PagosAlquilerPropDet WHERE idPagoAlquilerProp = :p", {{"p", idPago}});
}

TPeriodoMeses TDMPagoAPropietario::PeriodoDeLasRentas() const
{
    return periodoDeRentas(m_filas);
}

QStringList TDMPagoAPropietario::Validar(const DatosAsiento &d) const
{
    // Gathers every problem instead of stopping at the first, so the user sees them together. An
    // empty list means that the payment can be posted.
    QStringList lineas;
    if (d.idPropietario <= 0)
        lineas << "- Debe indicar el propietario.";
    if (m_filas.isEmpty())
        lineas << "- Debe seleccionar los alquileres que le desea abonar al propietario.";
    return lineas;
}

TDMPagoAPropietario::AsientoPagoPropietario TDMPagoAPropietario::LoQueSeAsienta() const
{
    // The one description of what a posting writes. Asentar writes from it and AgregarAlContenido
    // adds it to the save's content, so a new value that gets stored belongs here to be part of
    // both.
    const Totales t = CalcularTotales();
    AsientoPagoPropietario a;
    a.idRecaudadora = m_enc.idRecaudadora;
    // Without a currency fixed by a rent or by the caller, currency 1 is used, the same default
    // AbrirEncabezado gives a NULL.
    a.idMoneda = m_idMoneda > 0 ? m_idMoneda : 1;
    a.porcIva = m_porcIva;
    a.honorarios = t.honorarios;
    // What is not handed over of the rents and items: the fees billed, or
    // nothing when they are billed electronically apart.
    a.retenidos = t.Total() - t.pagar;
    a.pagar = t.pagar;
    a.rentas = m_filas;
    a.items = m_items;
    return a;
}

int TDMPagoAPropietario::Asentar(const DatosAsiento &d, GrabacionUnica &grabacion)
{
    // The right and the validation come before the transaction, so a refusal takes no receipt
    // number and locks nothing.
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    const QStringList errores = Validar(d);
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join('\n'));
    // Everything below is written from this and the header's values handed.
    const AsientoPagoPropietario a = LoQueSeAsienta();

    // Without a month chosen the payment takes the months of its rents.
    int mes = d.mes, anio = d.anio, mesHasta = d.mesHasta, anioHasta = d.anioHasta;
    // A month outside 1 to 12 counts as not chosen, and then the whole period is replaced,
    // including an end month the caller may have given.
    if (mes < 1 || mes > 12) {
        const TPeriodoMeses p = periodoDeRentas(a.rentas);
        mes = p.mes;
        anio = p.anio;
        mesHasta = p.mesHasta;
        anioHasta = p.anioHasta;
    }

    const Importe honorarios = a.honorarios;
    // The fees already include VAT, so the tax is taken out of them rather than added.
    const Importe ivaHonorarios = IvaIncluidoEn(honorarios, a.porcIva);
    const Importe retenidos = a.retenidos;

    Conexion &c = Base();
    Transaccion tr(c);
    const QDate hoy = Reloj::Hoy();
    // Declared outside the lambda because the number is needed again after the save, for the
    // header kept in memory.
    NumeroReciboPropietario numero;
    // An owner payment is never changed in place once posted: a change of
    // the payment an earlier attempt of unknown outcome stored undoes that
    // attempt's hand-over as a settlement's deletion undoes it, and hands the
    // composition over again in this one transaction: the payment keeps its
    // key and its receipt number (the series is not advanced twice), its
    // rents are stamped once and the cash book, which reads the payment
    // itself, shows it once with the change.
    const auto deshacer = [&](qint64 id) {
        // The two texts complete the messages of DevolverRentas, so that a refusal speaks of this
        // payment and says that the change was not saved.
        DevolverRentas(c, m_ctx, int(id), QStringLiteral("este pago al propietario"),
                       QStringLiteral("no se grabó el cambio"));
    };
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        bool numeroNuevo = true;
        if (destino.cambio) {
            // On a change, the stored row tells which number and entity the earlier attempt used;
            // if it is gone, someone else has altered it meanwhile.
            QSqlQuery q = c.Ejecutar("SELECT numRecibo, idRecaudadora FROM PagosAlquilerPropEnc WHERE idPago = :idPago"
                                     " AND idEmpresa = :idEmpresa",
                                     m_ctx.ConEmpresa({{"idPago", destino.id}}));
            if (!q.next())
                throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
            const QString numeroAntes = LeerTexto(q.value(0));
            const int recaudadoraAntes = LeerEntero(q.value(1), 0);
            q.finish();
            numero = ConservarNumeroReciboPropietario(c, m_ctx, numeroAntes, recaudadoraAntes, a.idRecaudadora);
            // A number kept from the earlier attempt was already counted in its series, so it is
            // not advanced again. If that attempt stored no number, the one taken now is new and
            // has to be counted.
            numeroNuevo = numeroAntes.isEmpty();
        } else {
            numero = TomarNumeroReciboPropietario(c, m_ctx, a.idRecaudadora);
        }
        // Remembered even if the save fails later, so that NumeroReciboProvisorio can go on
        // showing it after an attempt of unknown outcome.
        m_numeroIntentado = numero;
        ColumnasDeFila fila(QStringLiteral("PagosAlquilerPropEnc"), QStringLiteral("idPago"));
        // Without an end month both end fields are stored as NULL, whatever year came with them. A
        // missing or invalid date becomes today's.
        fila.Valor("fecha", d.fecha.isValid() ? d.fecha : hoy)
            .Valor("mesPagado", mes)
            .Valor("anioPagado", anio)
            .Valor("mesPagadoHasta", IdONulo(mesHasta))
            .Valor("anioPagadoHasta", IdONulo(mesHasta > 0 ? anioHasta : 0))
            .Valor("honorariosInmo", Dinero(honorarios))
            .Valor("honorariosRetenidos", Dinero(retenidos))
            .Valor("total", Dinero(a.pagar))
            .Valor("idPropietario", d.idPropietario)
            .Valor("idMoneda", a.idMoneda)
            .Valor("obs", textoONulo(d.obs.left(255)))
            .Valor("numRecibo", textoONulo(numero.numero))
            .Valor("idRecaudadora", IdONulo(a.idRecaudadora))
            .Valor("idCondIVA", textoONulo(d.idCondIVA.trimmed().left(2)))
            .Valor("porcIva", Dinero(a.porcIva))
            .Valor("ivaHonorarios", Dinero(ivaHonorarios))
            .Valor("idUsuario", m_ctx.usuario.idUsuario)
            .AlAgregar("detalleLibre", 0)
            .Registro(m_ctx.idEmpresa, hoy)
            .Donde("idEmpresa = :idEmpresa", m_ctx.ConEmpresa({}));
        // The header goes first because the rents and the items need its key.
        const int id = int(fila.Escribir(c, destino, GrabacionUnica::TextoCambiadoDesdeOtroPuesto()));
        EntregarRentas(c, m_ctx, id, a.rentas);
        // Inserted in the order composed, since AbrirDeducciones reads them back by idDetalle. On
        // a change DevolverRentas has already removed the earlier ones.
        for (const ItemPagoPropietario &i : a.items)
            c.Modificar("INSERT INTO PagosAlquilerPropDet (idPagoAlquilerProp, descripcion, monto) "
                        "VALUES (:idPago, :descripcion, :monto)",
                        {{"idPago", id}, {"descripcion", i.descripcion.left(250)}, {"monto", Dinero(i.monto)}});
        // Last of the writes, in the same transaction in which the number was read: a failure
        // before it leaves the series where it was.
        if (numeroNuevo)
            AvanzarNumeroReciboPropietario(c, m_ctx, numero);
        return id;
    };
    const int idPago = int(GrabacionUnica::Grabar(
        c, m_ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("PagosAlquilerPropEnc"), .escribir = escribir, .deshacer = deshacer}));
    // Stored by the attempt whose confirmation was lost: the same
    // composition, under the number it took then.
    if (grabacion.YaHecha())
        numero.numero = LeerTexto(c.Escalar("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :idPago"
                                            " AND idEmpresa = :idEmpresa",
                                            m_ctx.ConEmpresa({{"idPago", idPago}})));
    // Only once it is committed does the composition learn what was stored
    // (the save's transaction may be held beyond this one): a payment whose
    // answer is lost stays as it was composed, for the next attempt.
    EncabezadoPagoPropietario enc = m_enc;
    // Repeats what was written, with the same cuts of 255 and 2 characters, so the header in
    // memory matches what reading the row again would give.
    enc.idPago = idPago;
    enc.fecha = d.fecha.isValid() ? d.fecha : hoy;
    enc.mesPagado = mes;
    enc.anioPagado = anio;
    enc.mesPagadoHasta = mesHasta;
    enc.anioPagadoHasta = mesHasta > 0 ? anioHasta : 0;
    enc.honorariosInmo = honorarios;
    enc.honorariosRetenidos = retenidos;
    enc.total = a.pagar;
    enc.idPropietario = d.idPropietario;
    enc.idMoneda = a.idMoneda;
    enc.obs = d.obs.left(255);
    enc.numRecibo = numero.numero;
    enc.idCondIVA = d.idCondIVA.trimmed().left(2);
    enc.porcIva = a.porcIva;
    enc.ivaHonorarios = ivaHonorarios;
    // The commit may come after this object is gone. QPointer turns null when a QObject is
    // destroyed, and the callback then does nothing.
    QPointer<TDMPagoAPropietario> yo(this);
    // Registered before Confirmar, so it is in place when the commit happens. It also forgets the
    // attempted number, which is no longer provisional.
    c.AlConfirmar([yo, enc] {
        if (!yo)
            return;
        yo->m_numeroIntentado = {};
        yo->m_enc = enc;
    });
    tr.Confirmar();
    return idPago;
}

QString TDMPagoAPropietario::NumeroReciboProvisorio(bool trasIntentoIncierto)
{
    // Read in a transaction of its own that is never committed.
    Conexion &c = Base();
    Transaccion t(c);
    // TomarNumeroReciboPropietario demands a transaction even to look. Since nothing is advanced,
    // asking twice can give the same number.
    const NumeroReciboPropietario ahora = TomarNumeroReciboPropietario(c, m_ctx, m_enc.idRecaudadora);
    // After an uncertain attempt with number 120 the series may already stand at 121, yet a retry
    // would keep 120, so that is the one shown. If the entity now chosen uses another series, the
    // attempted number no longer fits and the current one is shown.
    if (trasIntentoIncierto && m_numeroIntentado.Emitido() && ahora.idRecaudadora == m_numeroIntentado.idRecaudadora)
        return m_numeroIntentado.numero;
    return ahora.numero;
}

// ------------------------------------------------------------ after posting

bool TDMPagoAPropietario::SetPagoFacturado(int idPago, int idFactura)
{
    // The NULL test in the WHERE lets a single invoice claim the payment: a second call changes no
    // row and returns false.
    const int filas = Base().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = :idFactura "
                                       "WHERE idPago = :idPago AND idEmpresa = :idEmpresa AND idFacturacion IS NULL",
                                       m_ctx.ConEmpresa({{"idFactura", idFactura}, {"idPago", idPago}}));
    // The header in memory follows only if it is this payment's.
    if (filas == 1 && m_enc.idPago == idPago)
        m_enc.idFacturacion = idFactura;
    return filas == 1;
}

void TDMPagoAPropietario::GrabarObservaciones(int idPago, const QString &obs)
{
    // Observations are a modification, while Asentar asks for the right to add.
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Modificacion);
    Base().ModificarUna(
        "UPDATE PagosAlquilerPropEnc SET obs = :obs, fechaMod = :hoy, estado = 'M' "
        "WHERE idPago = :idPago AND idEmpresa = :idEmpresa",
        m_ctx.ConEmpresa({{"obs", textoONulo(obs.left(255))}, {"hoy", Reloj::Hoy()}, {"idPago", idPago}}));
    // Keeps the same 255 characters as the row, and only when this payment is the one open.
    if (m_enc.idPago == idPago)
        m_enc.obs = obs.left(255);
}

int TDMPagoAPropietario::IdFacturacionActual(int idPago)
{
    // Read from the database and not from the header in memory, as another desk may have invoiced
    // the payment since it was opened. NULL and a payment not found both give 0.
    return LeerEntero(Base().Escalar("SELECT idFacturacion FROM PagosAlquilerPropEnc WHERE idPago = :idPago "
                                     "AND idEmpresa = :idEmpresa",
                                     m_ctx.ConEmpresa({{"idPago", idPago}})),
                      0);
}

void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TDMPagoAPropietario &rentas)
{
    // Uses the same composition that Asentar writes, so the content describes the rents, items and
    // amounts that would be stored.
    contenido.Agregar(rentas.LoQueSeAsienta());
}
