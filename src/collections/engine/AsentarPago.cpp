// Storing a tenant payment: the one transaction of a posting and the rules
// that decide whether a stored payment may still be changed.
#include "collections/engine/DMPagoAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/engine/ReglasConsola.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QPointer>
#include <QSqlQuery>

QString MotivoParaNoModificarPago(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    QSqlQuery q = c.Ejecutar(
        QString("SELECT P.idPagoApropietario, P.saldoUsadoCtaCte, P.idCierre, P.idFacturacion, "
                "P.idReciboElectronico, P.pagado, (SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler C "
                "WHERE C.idPagoAlquiler = P.idPago) FROM PagosAlquilerEnc P WHERE P.idPago = :idPago%1")
            .arg(AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler"))),
        ctx.ConEmpresa({{"idPago", idPago}}));
    if (!q.next())
        return QStringLiteral("No se encontró el pago seleccionado.");
    if (!q.value(0).isNull())
        return QStringLiteral("No se puede modificar un pago de alquiler cuando este fue pagado al propietario.");
    if (!LeerImporte(q.value(1)).EsCero())
        return QStringLiteral("No se puede modificar un pago de alquiler cuando tiene imputaciones en Cta Cte.");
    if (!q.value(2).isNull())
        return QStringLiteral("No se puede modificar un pago de alquiler que pertenece a una caja cerrada.");
    if (LeerEntero(q.value(3), 0) > 0 || LeerEntero(q.value(4), 0) > 0)
        return QStringLiteral("No se puede modificar un pago de alquiler cuando tiene comprobantes electrónicos emitidos.");
    if (!LeerBooleano(q.value(5), false))
        return QStringLiteral("No se puede modificar un pago que el inquilino todavía no pagó: asiéntelo con "
                              "\"Asentar pago del inquilino\".");
    if (LeerEntero(q.value(6), 0) > 0)
        return QStringLiteral("No se puede modificar un pago de alquiler cuando tiene pagos a cuenta.");
    return {};
}

namespace {

// Why a payment stored by an attempt of unknown outcome can no longer take
// the change made in its window since: handed to the owner (but for the
// tenant's payment of a guaranteed month, handed over before it was paid),
// inside a cash closing, with an electronic voucher or with payments on
// account. Empty when it can.
QString motivoContraElCambio(Conexion &c, const ContextoDeTrabajo &ctx, int idPago,
                             const TFDMPagoAlquiler::QueHaceElAsiento &asiento)
{
    QSqlQuery q = c.Ejecutar(
        QString("SELECT P.idPagoApropietario, P.idCierre, P.idFacturacion, P.idReciboElectronico, "
                "(SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler C WHERE C.idPagoAlquiler = P.idPago) "
                "FROM PagosAlquilerEnc P WHERE P.idPago = :idPago%1")
            .arg(AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler"))),
        ctx.ConEmpresa({{"idPago", idPago}}));
    if (!q.next())
        return QStringLiteral("El pago que había quedado registrado ya no existe: fue eliminado desde otro puesto.");
    if (!asiento.MarcaPagado() && !q.value(0).isNull())
        return QStringLiteral("El pago que había quedado registrado ya fue pagado al propietario.");
    if (!q.value(1).isNull())
        return QStringLiteral("El pago que había quedado registrado ya pertenece a una caja cerrada.");
    if (LeerEntero(q.value(2), 0) > 0 || LeerEntero(q.value(3), 0) > 0)
        return QStringLiteral("El pago que había quedado registrado ya tiene comprobantes electrónicos emitidos.");
    if (LeerEntero(q.value(4), 0) > 0)
        return QStringLiteral("El pago que había quedado registrado ya tiene pagos a cuenta.");
    return {};
}

// What the step says of a change refused for `motivo`.
QString cambioRechazado(const QString &motivo)
{
    return QStringLiteral("No se grabó el cambio. ") + motivo;
}

} // namespace

TFDMPagoAlquiler::QueHaceElAsiento::QueHaceElAsiento(QChar modo, const Dataset &encabezado)
    : m_pedido(modo == 'A' ? Pedido::Nuevo : modo == 'P' ? Pedido::MarcarPagado : Pedido::Modificacion)
{
    if (m_pedido != Pedido::Nuevo)
        m_idGuardado = LeerEntero(encabezado.Valor("idPago"), 0);
}

void TFDMPagoAlquiler::paso(PasoAsiento p)
{
    if (GanchoAsiento)
        GanchoAsiento(p);
}

void TFDMPagoAlquiler::registrarUsoSaldo(int idPago, const DatosAsiento &d, const QString &numRecibo)
{
    Conexion &c = Base();
    const TAlquiler &a = *m_alquiler;
    // The person's account stays locked until the commit, so that two
    // payments never use the same credit.
    QSqlQuery q = c.EjecutarBloqueando("SELECT idPersona FROM Personas WHERE idPersona = :idPersona "
                                       "AND idEmpresa = :idEmpresa",
                                       m_ctx.ConEmpresa({{"idPersona", a.Inquilino.idPersona}}));
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el inquilino del contrato."));
    q.finish();
    if (SuperaA(d.saldoUsadoCtaCte, SaldoCtaCtePersona(c, m_ctx, a.Inquilino.idPersona)))
        throw ErrorVardelia(QStringLiteral("El saldo a favor del inquilino cambió y ya no alcanza para este pago. "
                                           "Vuelva a abrir el pago."));
    MovimientoCtaCte m;
    m.tipo = 'S';
    m.idPersona = a.Inquilino.idPersona;
    m.fecha = d.fecha;
    m.concepto = QStringLiteral("Pago del alquiler: ") + a.Inmueble.GetDireccionCompleta();
    m.monto = d.saldoUsadoCtaCte;
    m.generarNroRecibo = false;
    m.nroRecibo = numRecibo;
    m.idPagoAlquiler = idPago;
    const QStringList problemas = GrabarMovimientoDeOperacion(c, m_ctx, m);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join('\n'));
}

TFDMPagoAlquiler::ResultadoAsiento TFDMPagoAlquiler::AsentarPago(const DatosAsiento &d, GrabacionUnica &grabacion)
{
    Conexion &c = Base();
    TAlquiler &a = *m_alquiler;
    // What the posting does: what the window asks for, on the stored
    // payment a change or the tenant's payment of a guaranteed month acts on
    // (a new payment has none yet); whether it changes the payment of an
    // earlier attempt is told once the key's attempts are read.
    QueHaceElAsiento asiento(d.modo, qPagoEnc);
    const bool cobroDelInquilino = asiento.CobraAlInquilino();
    const bool numerar = cobroDelInquilino && !a.facturacionElectronicaInq && !d.pagoGarantizado;
    const bool activoAntes = a.activo;

    // The total, the amount received and the credit used, checked again on
    // the figures of the payment itself: the total is the sum the engine
    // makes of its rent, lines, late fee and credit (never a figure of the
    // caller's own), the credit never above what the payment asks without
    // it, the amount never above the total; a month paid in full is stored
    // with exactly its total as received.
    const int nroPagoHasta = d.multiple ? d.nroPagoHasta : 0;
    const Importe total = TotalDelPagoCompuesto(d.nroPago, nroPagoHasta, d.saldoUsadoCtaCte);
    QStringList motivos;
    if (d.total != total)
        motivos << QStringLiteral("- El total del pago (%1) no es la suma de sus conceptos: %2. Vuelva a abrir el pago.")
                       .arg(FormatearImporte(d.total, 4), FormatearImporte(total, 4));
    if (d.saldoUsadoCtaCte < Importe()) {
        motivos << QStringLiteral("- El saldo a favor usado no puede ser negativo.");
    } else if (d.saldoUsadoCtaCte > Importe()) {
        const Importe sinCredito = TotalDelPagoCompuesto(d.nroPago, nroPagoHasta, Importe());
        if (CreditoAplicable(d.saldoUsadoCtaCte, sinCredito) != d.saldoUsadoCtaCte)
            motivos << QStringLiteral("- El saldo a favor usado no puede superar el total del pago: ") +
                           FormatearImporte(std::max(Importe(), sinCredito), 2);
    }
    // A new payment never runs past the contract's last payment, whatever
    // the window offered (whether its month is the contract's last one is
    // read only where that decides).
    if (asiento.PideUnPagoNuevo()
        && PagoMasAllaDelContratoConsultando(a, d.nroPago, nroPagoHasta,
                                             [&] { return EsUltimoMesDelContrato(d.mes, d.anio); }))
        motivos << MotivoPagoMasAllaDelContrato();
    // Nor is its month (a year typed by hand) outside the contract's months.
    if (asiento.PideUnPagoNuevo()) {
        const QString fuera =
            MotivoMesFueraDelContrato(a, d.mes, d.anio, d.multiple ? d.mesHasta : 0, d.multiple ? d.anioHasta : 0);
        if (!fuera.isEmpty())
            motivos << fuera;
    }
    const Importe recibido = LeerImporte(qPagoEnc.Valor("aCuenta"));
    motivos << MotivosContraImporteRecibido(recibido, total);
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join('\n'));

    ResultadoAsiento r;
    // The number the receipt shows is the one stored: the one this posting
    // wrote, or, for a posting an earlier attempt had stored, the one read
    // (`leer`).
    const auto terminar = [&](bool leer) {
        if (leer)
            r.numRecibo =
                LeerTexto(c.Escalar(QString("SELECT numRecibo FROM PagosAlquilerEnc WHERE idPago = :idPago%1")
                                        .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                                    m_ctx.ConEmpresa({{"idPago", r.idPago}})));
        paso(PasoAsiento::Confirmado);
        return r;
    };
    // Nothing was stored: the contract keeps its state and the header goes
    // back to pending, without the key of the lost attempt (a header taken
    // as the payment an earlier attempt stored keeps it).
    const auto noSeGuardo = [this, &a, activoAntes] {
        a.activo = activoAntes;
        if (qPagoEnc.Abierto() && !qPagoEnc.Vacio()) {
            qPagoEnc.Editar();
            if (qPagoEnc.EstadoDeFila(qPagoEnc.FilaActual()) == EstadoFila::Insertada)
                qPagoEnc.SetValor("idPago", QVariant());
        }
    };
    try {
        Transaccion t(c);
        // Also when the save's transaction, held beyond this one, rolls back
        // (its COMMIT refused or its answer lost).
        QPointer<TFDMPagoAlquiler> yo(this);
        c.AlRevertir([yo, noSeGuardo] {
            if (yo)
                noSeGuardo();
        });
        // Before a change goes to the payment an earlier attempt stored: it
        // is refused in words where that payment can no longer be changed.
        // A new payment's effects beyond its header (marks, credit, lines,
        // month rows, vouchers) are taken back as its deletion takes them and
        // written again whole; a modification, or the tenant's payment of a
        // guaranteed month, writes its lines over what that attempt left.
        const auto deshacer = [&](qint64 id) {
            const QString motivo = motivoContraElCambio(c, m_ctx, int(id), asiento);
            if (!motivo.isEmpty())
                throw ErrorVardelia(cambioRechazado(motivo));
            if (asiento.PideUnPagoNuevo())
                DeshacerPagoDeAlquiler(c, m_ctx, int(id));
        };
        const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
            // A change made after an attempt of unknown outcome that had been
            // stored goes to the payment that attempt wrote, as it left it: a
            // new payment becomes the modification of that one (its receipt
            // number kept, its credit, marks and month rows taken again from
            // what it holds now).
            if (destino.cambio)
                asiento.CambiarElDeUnIntento(int(destino.id));
            const bool cambio = asiento.CambiaElDeUnIntento();
            const int idPrevio = asiento.IdPrevio();
            if (cambio) {
                GrabacionUnica::Reanudar(qPagoEnc, grabacion);
                if (asiento.NuevoSobreUnIntento())
                    m_cambioSinConfirmar = asiento;
                if (LeerEntero(qPagoEnc.Valor("idPago"), 0) != idPrevio)
                    throw ErrorVardelia(cambioRechazado(
                        QStringLiteral("La ventana ya no tiene el pago que se grabó cuando se perdió la conexión "
                                       "con el servidor. Ciérrela y vuelva a abrir el pago.")));
                // Lines and vouchers of a stored payment: what that attempt
                // wrote is what the database holds.
                for (Dataset *q : {&qPagoDet, &qComprobantes})
                    if (q->Abierto() && !asiento.PideUnPagoNuevo())
                        q->Reanudar(grabacion.ClaveReanudada());
            }
            const bool nuevo = asiento.InsertaElPago();
            const int idModificado = asiento.IdQueModifica();

            QSqlQuery q = c.EjecutarBloqueando("SELECT activo FROM Alquileres WHERE idAlquiler = :idAlquiler "
                                               "AND idEmpresa = :idEmpresa",
                                               m_ctx.ConEmpresa({{"idAlquiler", a.idAlquiler}}));
            if (!q.next())
                throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
            const bool activoGuardado = LeerBooleano(q.value(0), true);
            q.finish();
            paso(PasoAsiento::ContratoBloqueado);

            // Checked again with the contract locked: another desk may have
            // posted the same months, or changed the stored payment, meanwhile.
            // A change of a new payment stored by an earlier attempt may move
            // its months: no other payment may cover them.
            if (asiento.PideUnPagoNuevo()
                && ExistePagoDelPeriodo(c, m_ctx, a.idAlquiler, d.mes, d.anio, d.multiple ? d.mesHasta : 0,
                                        d.multiple ? d.anioHasta : 0, idModificado))
                throw ErrorVardelia(QStringLiteral("Está intentando asentar un mes que ya fue previamente generado, "
                                                   "por favor verifique el historial de pagos del contrato."));
            // A stored payment is locked too, with the lock the hand-over to the
            // owner and the cash closing take to stamp it: whichever of them
            // comes second finds the other's work. A change is written only
            // while neither stamp is there (QueHaceElAsiento::SinSellos).
            const QString sinSellos = asiento.SinSellos();
            if (!nuevo) {
                QSqlQuery p = c.EjecutarBloqueando(
                    QString("SELECT P.idPago FROM PagosAlquilerEnc P WHERE P.idPago = :idPago AND P.%1%2")
                        .arg(QString(sinSellos).replace(" AND id", " AND P.id"),
                             AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler"))),
                    m_ctx.ConEmpresa({{"idPago", idModificado}}));
                const bool bloqueado = p.next();
                p.finish();
                if (asiento.Modifica()) {
                    const QString motivo = MotivoParaNoModificarPago(c, m_ctx, idModificado);
                    if (!motivo.isEmpty())
                        throw ErrorVardelia(motivo);
                }
                if (!bloqueado)
                    throw ErrorConcurrencia(ErrorConcurrencia::TextoPorDefecto());
            }
            // The contract ended by the payment that earlier attempt stored stays
            // ended only by a payment that still ends it.
            const ReglasDeCobro reglas = Reglas();
            const bool ultimoMes = reglas.EsUltimoMesDelContrato(d.mes, d.anio);
            const bool ultimoPagado =
                d.multiple ? reglas.EsUltimoMesDelContrato(d.mesHasta, d.anioHasta) : ultimoMes;
            const bool finaliza = cobroDelInquilino && (d.rescisionEfectivizada || ultimoPagado);
            if (cambio && cobroDelInquilino && activoAntes && !activoGuardado && !finaliza)
                throw ErrorVardelia(cambioRechazado(
                    QStringLiteral("El pago que había quedado registrado finalizó el contrato, y con el cambio ya no "
                                   "lo finaliza. Verifique el historial de pagos del contrato.")));
            SentenciasActualizacion sentencias = qPagoEnc.Sentencias();
            sentencias.condicion = nuevo ? QString() : sinSellos;
            qPagoEnc.SetSentencias(sentencias);

            // The credit of the tenant's account that earlier attempt of the
            // tenant's payment of a guaranteed month used goes back to the
            // account: the payment uses what it says now.
            const Importe creditoPrevio =
                cambio && asiento.MarcaPagado() ? LeerImporte(qPagoEnc.ValorOriginal("saldoUsadoCtaCte")) : Importe();
            if (creditoPrevio > Importe())
                c.ModificarUna("DELETE FROM MovimientosCtaCte WHERE idMovimiento = (SELECT MAX(M.idMovimiento) FROM "
                               "MovimientosCtaCte M WHERE M.idPagoAlquiler = :idPago AND M.idEmpresa = :idEmpresa AND "
                               "M.tipo = 'S' AND M.monto = :monto) AND idCierre IS NULL AND idCierreCO IS NULL",
                               m_ctx.ConEmpresa({{"idPago", idPrevio}, {"monto", QVariant::fromValue(creditoPrevio)}}),
                               cambioRechazado(QStringLiteral("El saldo a favor que usó el pago que había quedado "
                                                              "registrado ya pertenece a una caja cerrada.")));

            if (!encabezadoEnEdicion())
                qPagoEnc.Editar();
            qPagoEnc.SetValor("aCuenta", Dinero(ImporteRecibidoAGrabar(recibido, total)));
            // The number an earlier attempt took is the payment's: the counter
            // is not advanced twice.
            const QString numeroPrevio = cambio ? LeerTexto(qPagoEnc.ValorOriginal("numRecibo")) : QString();
            const bool numeroNuevo = numerar && numeroPrevio.isEmpty();
            if (numeroNuevo)
                ArmarNumeroRecibo();
            else if (cobroDelInquilino)
                qPagoEnc.SetValor("numRecibo", numeroPrevio.isEmpty() ? QVariant() : QVariant(numeroPrevio));
            const QString numero = LeerTexto(qPagoEnc.Valor("numRecibo"));
            r.numRecibo = numero;
            paso(PasoAsiento::NumeroTomado);

            // The month after the contract's last whole month is one payment more.
            const int nroPago = NroPagoAGrabar(a, d.nroPago, ultimoMes);

            DatosEncabezado e;
            e.modo = asiento.Modo();
            e.idAlquiler = a.idAlquiler;
            e.saldoUsadoCtaCte = d.saldoUsadoCtaCte;
            e.total = total;
            e.redondeoMeses = RedondeoDeLosMeses(d.nroPago, nroPagoHasta);
            e.multiple = d.multiple;
            e.nroPago = nroPago;
            e.mesPagado = d.mes;
            e.anioPagado = d.anio;
            e.nroPagoHasta = d.nroPagoHasta;
            e.mesPagadoHasta = d.mesHasta;
            e.anioPagadoHasta = d.anioHasta;
            // A new payment leaves as next due date the one after its last month.
            e.fechaProxVto = asiento.PideUnPagoNuevo()
                                 ? CalcularAlquilerDelPago(a, d.nroPago, d.multiple ? d.nroPagoHasta : 0, d.mes, d.anio)
                                       .fechaProxVto
                                 : d.fechaProxVto;
            e.fecha = d.fecha;
            e.cambio = cambio;
            const int idPago = CargarEncabezado(e);
            paso(PasoAsiento::EncabezadoGrabado);
            GrabarDetalle(idPago);
            GrabarLineasPorMes(idPago, d.nroPago, nroPagoHasta, nuevo);
            GrabarMorasPorMes(idPago, d.nroPago, nroPagoHasta, nuevo);
            paso(PasoAsiento::LineasGrabadas);
            if (m_ctx.parametros.permiteGastoFijoPorcetaje)
                GrabarComprobantes(idPago);
            paso(PasoAsiento::ComprobantesGrabados);
            if (cobroDelInquilino && d.saldoUsadoCtaCte > Importe())
                registrarUsoSaldo(idPago, d, numero);
            paso(PasoAsiento::CreditoUsado);
            if (numeroNuevo && !numero.isEmpty())
                IncrementarNumeroRecibo();
            paso(PasoAsiento::ContadorAvanzado);

            // A change, or the tenant's payment of a guaranteed month, takes the
            // marks of its payment again from the lines it keeps now.
            if (!nuevo)
                DesmarcarPagoDeAlquiler(c, m_ctx, idPago);
            MarcarGastosContratoPagados(idPago, d.fecha);
            paso(PasoAsiento::GastosMarcados);
            MarcarConceptosProgramadosAplicados(idPago);
            paso(PasoAsiento::ConceptosMarcados);
            MarcarAdelantosAplicados(idPago);
            paso(PasoAsiento::AdelantosMarcados);

            // The contract ends with its payment: the rescission month, or its
            // last month (the last one a range covers).
            if (finaliza) {
                FinalizarAlquiler();
                r.rescisionEfectivizada = d.rescisionEfectivizada;
                r.contratoFinalizado = !d.rescisionEfectivizada;
                paso(PasoAsiento::ContratoFinalizado);
            }
            return idPago;
        };
        try {
            r.idPago = int(GrabacionUnica::Grabar(c, m_ctx.idEmpresa, grabacion,
                                                  {.tipo = QStringLiteral("PagosAlquilerEnc"),
                                                   .idRegistro = asiento.IdGuardado(),
                                                   .escribir = escribir,
                                                   .deshacer = deshacer}));
        } catch (const ErrorConcurrencia &) {
            // The payment an earlier attempt stored was changed since:
            // where it can no longer be changed at all, that is the reason.
            const QString motivo = grabacion.PrevioCambiadoDesdeOtroPuesto()
                                       ? motivoContraElCambio(c, m_ctx, int(grabacion.IdPrevio()), asiento)
                                       : QString();
            if (!motivo.isEmpty())
                throw ErrorConcurrencia(cambioRechazado(motivo));
            throw;
        }
        if (grabacion.YaHecha()) {
            // Stored by the attempt whose confirmation was lost: that
            // payment, and the contract as that posting left it.
            const QVariant activo = c.Escalar("SELECT activo FROM Alquileres WHERE idAlquiler = :idAlquiler "
                                              "AND idEmpresa = :idEmpresa",
                                              m_ctx.ConEmpresa({{"idAlquiler", a.idAlquiler}}));
            t.Confirmar();
            if (cobroDelInquilino && activoAntes && !LeerBooleano(activo, true)) {
                a.activo = false;
                r.rescisionEfectivizada = d.rescisionEfectivizada;
                r.contratoFinalizado = !d.rescisionEfectivizada;
            }
            return terminar(true);
        }
        QPointer<TFDMPagoAlquiler> self(this);
        c.AlConfirmar([self] {
            if (self)
                self->m_cambioSinConfirmar.reset();
        });
        t.Confirmar();
    } catch (...) {
        noSeGuardo();
        throw;
    }
    return terminar(false);
}
