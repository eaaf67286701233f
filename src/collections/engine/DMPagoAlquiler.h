#pragma once
#include "collections/engine/DeudaAlquiler.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Conexion;
class GrabacionUnica;

// ---- balances of stored tenant payments (one rule everywhere)
// The balance still owed on a payment without late fee, in cents (the
// database function f_saldoDeUnPagoDeAlquiler computes it before rounding);
// 0 for a payment of another agency or that does not exist.
Importe SaldoDeUnPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);
// The same with the late fee accrued up to `fecha`.
Importe SaldoConMoraDeUnPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QDate &fecha);
// The balances at `fecha` of every payment of a contract, by idPago, read
// at once (for lists and prints).
QHash<int, SaldoDePago> SaldosDePagosDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                const QDate &fecha);

// Why a stored payment cannot be changed (paid to the owner, credit of the
// tenant's account used, inside a cash closing, with payments on account,
// with an electronic voucher, a guaranteed month the tenant has not paid);
// empty when it can. A payment of another agency or that does not exist
// cannot either.
QString MotivoParaNoModificarPago(Conexion &c, const ContextoDeTrabajo &ctx, int idPago);

// Writes the lines of each month of range idPago (PagosAlquilerDetMes), as
// the composition of its months gave them (or of a month paid alone that
// carries a proportional discount, its own), inside the caller's
// transaction: the one writer of those rows (the tenant's posting, the
// guaranteed month or range the owners' side stores, the schema's upgrade
// of older ranges).
void InsertarLineasPorMes(Conexion &c, int idPago, const QList<LineaDeUnMes> &lineas);

// The tenant payment engine: one contract and one payment at a time. Every
// window that composes, stores or reads tenant payments creates its own
// instance (the payments-on-account window shares its one with the entry it
// opens). It holds the payment's header, lines, vouchers and payments on
// account as datasets with cached updates; nothing reaches the database
// until the caller's posting transaction applies them. It shows nothing and
// asks nothing: notices are returned to the caller.
// What a new payment on account of a stored payment proposes at a date: the
// due date of the month the payment paid, the balance without late fee
// (rounded to cents), the late fee from the latest payment (or partial
// payment) to that date, the amount (all of it) and what stays owed.
struct PropuestaPagoACuenta {
    QDate fechaVto;
    Importe saldo;
    Importe mora;
    Importe aCuenta;
    Importe saldoUnificado;
};

class TFDMPagoAlquiler : public QObject
{
    Q_OBJECT
public:
    // Works for the agency, settings and user of `ctx` (a copy is kept) on
    // `conexion` (the program's main connection when none).
    explicit TFDMPagoAlquiler(const ContextoDeTrabajo &ctx, Conexion *conexion = nullptr, QObject *parent = nullptr);
    ~TFDMPagoAlquiler() override;

    Dataset qPagoEnc;          // one PagosAlquilerEnc row
    Dataset qPagoDet;          // its lines, with codigo and trasladableALiquidacion
    Dataset qComprobantes;     // vouchers to hand in, with NombreMes and DescEntregado
    Dataset qPagosACuenta;     // payments on account
    Dataset CDSDeuda;          // unpaid months (GenerarDeuda)
    Dataset CDSMesesConSaldo;  // paid months with a balance (GenerarDeuda)
    Dataset CDSAlqGarantizado; // guaranteed-rent copy (ArmarPagoGarantizado)
    Dataset CDSAlqGarantizadoDet;
    // For a guaranteed range, each month's lines as the composition gave
    // them (nroPago, monto, idGastoFijoGenerico and the three flags), as the
    // tenant's posting keeps them; empty for one month.
    Dataset CDSAlqGarantizadoDetMes;

    Conexion &Base() const;
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }

    // ---------------------------------------------------------- state
    // The contract every rule works on; the caller keeps ownership. nullptr
    // goes back to the module's own empty contract.
    void SetAlquiler(TAlquiler *alquiler);
    TAlquiler &GetAlquiler() const { return *m_alquiler; }
    // "A" new, "M" modify, "D" detail, "P" the tenant pays a guaranteed
    // month, "X" receipt of a payment on account. "A" and "X" take rent and
    // currency from the contract, the others from the stored header.
    void SetModo(QChar modo) { m_modo = modo; }
    QChar GetModo() const { return m_modo; }
    bool GetCobraMora() const { return m_cobraMora; }
    void SetCobraMora(bool valor) { m_cobraMora = valor; }
    // The rules of the current contract (billable cap and rescission read
    // afresh).
    ReglasDeCobro Reglas() const;
    // The payment's lines of kind "F" (proportional discounts).
    int LineasProporcionales() const;

    // ------------------------------------------------------ header
    void AbrirEncabezado(int idPago);
    void AbrirDetalle(int idPago);
    // "A" appends a row (not deposited); "M" and "P" put the row in edit.
    void PrepararRegistro(QChar modo, Dataset &q);
    // The header is a new payment not stored yet (also after a failed
    // posting), or the new payment an earlier posting of unknown outcome had
    // stored, which a posting changed since (AsentarPago): either way it is
    // composed as a new payment.
    bool EncabezadoNuevo() const;
    // The contract month whose rent and billable cap payment number nroPago
    // takes: the payment after the last month of a contract that ends inside
    // a month is charged at that last month's rent.
    int NroMesDeRenta(int nroPago) const;
    struct DatosEncabezado {
        QChar modo = 'A';
        int idAlquiler = 0;
        Importe saldoUsadoCtaCte;
        Importe total;
        Importe redondeoMeses; // RedondeoDeLosMeses: stored with a payment of several months the tenant pays now
        bool multiple = false;
        int nroPago = 0;
        int mesPagado = 0;
        int anioPagado = 0;
        int nroPagoHasta = 0;
        int mesPagadoHasta = 0;
        int anioPagadoHasta = 0;
        QDate fechaProxVto;
        QDate fecha;
        // The header is the payment an earlier attempt of unknown outcome
        // stored: a new one taken as its change is stamped as a change.
        bool cambio = false;
    };
    // Fills the header being inserted or edited (contract data in mode "A",
    // dates, months, pagado, montoAlquilerCobrado, total, credit used, audit)
    // and writes it. Must run inside the caller's transaction; returns the
    // payment's key.
    int CargarEncabezado(const DatosEncabezado &d);
    // The header's columns the posting writes itself (CargarEncabezado, the
    // receipt number), from what it is handed, the contract and the lines,
    // or anew at each attempt: the content of the header handed to a keyed
    // posting leaves them out (FilasAGrabar), and the posting refuses to
    // write a column of its own not listed here.
    static const QStringList &CamposQueLlenaElAsiento();
    // Write the pending lines / vouchers / payments on account of payment
    // idPago (new rows get idPago). Inside the caller's transaction.
    void GrabarDetalle(int idPago);
    // The lines of each month of a range as composed (LineaDeUnMes), for
    // payment idPago of months nroPago to nroPagoHasta (0: one month, which
    // keeps its lines as composed when it carries a proportional discount):
    // a composition of other months stores none, and a stored payment whose
    // lines were not composed again keeps its own. A payment the posting has
    // just inserted (`pagoNuevo`) has none to take back.
    // Inside the caller's transaction.
    void GrabarLineasPorMes(int idPago, int nroPago, int nroPagoHasta, bool pagoNuevo = false);
    // The late fee of each month of a range the tenant pays now (a new one,
    // or a guaranteed month's), as its late fee was taken
    // (ActualizarMora), for payment idPago of months nroPago to nroPagoHasta,
    // while that late fee is the payment's (MorasDeLosMeses); none for one
    // month or for a late fee typed by hand. A stored payment that is changed
    // keeps what it stored. Inside the caller's transaction.
    void GrabarMorasPorMes(int idPago, int nroPago, int nroPagoHasta, bool pagoNuevo = false);
    void GrabarComprobantes(int idPago);
    // incrementarRecibo advances the receipt series when a number was issued.
    void GrabarPagosACuenta(int idPago, bool incrementarRecibo);

    Importe GetMontoAlquiler(QChar modo) const;
    QString GetMoneda(QChar modo) const;
    bool EsPagoMultiple() const;
    Importe GetMontoMora() const;
    void SetMontoMora(const Importe &monto);
    void SetMontoConDescuentos(const Importe &monto);
    // The header's observations (at most 255 characters). Each composition
    // of the period while the header is inserted or edited puts in them the
    // note of the days a rent step's month charges at each rent, in place of
    // the note it put before, and keeps what was written besides
    // (ObservacionesConNota): a window hands its text here before the period
    // is composed again and shows the header's after it.
    void SetObs(const QString &texto);

    struct SiguientePago {
        int nroPago = 1;
        int mes = 0;
        int anio = 0;
    };
    // The next payment number (after the highest first or last number of
    // every payment) and the month after the last month the contract's
    // latest payment covers (the contract's start month without payments).
    SiguientePago GetSiguientePago() const;
    // A payment of the contract covers month (mes, anio), or any month up to
    // (mesHasta, anioHasta) when given: its first month, the last one of a
    // range or any month between.
    bool ExistePagoDelMes(int mes, int anio, int mesHasta = 0, int anioHasta = 0) const;

    void SetPagoFacturado(int idPago, int idFactura);
    void SetReciboElectronico(int idPago, int idFactura);
    // Freezes the property text and the owner's name on the contract.
    void ActualizarDatosLookup();
    // Ends the contract: inactive, its property available again, texts frozen.
    void FinalizarAlquiler();

    // -------------------------------------------------------- lines
    void AgregarLinea(const QString &descripcion, int idGastoFijoGenerico, const Importe &monto,
                      bool entregaPagoAlProp, bool trasladaMontoAFactura, bool incluirEnComision, bool imprimible);
    void AgregarLineaNoTrasladable(const QString &descripcion, const Importe &monto, bool imprimible);
    // Edits the current line; a line without generic kind that goes onto the
    // owner's invoice takes the kind of code "H".
    void ModificarLinea(const QString &descripcion, bool entregaPagoAlProp, bool imprimible, bool incluirEnComision,
                        bool trasladaMontoAFactura, const Importe &monto);
    // Deletes the current line; deleting a proportional discount (code "F")
    // puts the full rent back as the rent with discounts.
    void BorrarLinea(QChar modo);
    void VaciarDetalle();
    bool TieneLineas() const;
    bool TieneLineaDeCodigoF();

    // ------------------------------------------------- composition
    // The vouchers of the month's fixed expenses that ask for one, and those
    // still owed under the contract's latest payment.
    void ArmarComprobantesDelMes(int idPago, int mes, int anio);
    // Programmed concepts / advances of the months from (mes, anio) to
    // (mesHasta, anioHasta) (0: one month) not applied yet, as lines.
    void AgregarConceptosProgramados(int mes, int anio, int mesHasta = 0, int anioHasta = 0);
    void AgregarAdelantos(int mes, int anio, int mesHasta = 0, int anioHasta = 0);
    // Mark the sources of the lines as charged by payment idPago, each only
    // while its mark is still empty (another desk's charge is refused).
    void MarcarGastosContratoPagados(int idPago, const QDate &fecha);
    void MarcarConceptosProgramadosAplicados(int idPago);
    void MarcarAdelantosAplicados(int idPago);

    struct TotalesLineas {
        Importe totalLineas;
        Importe montoAlquiler; // rent of every month covered
    };
    // The lines' sum and the rent of the months covered: each month's own rent
    // while the header is new, the stored monthly rent times the months
    // otherwise.
    TotalesLineas CalcularTotalesLineas(int nroPago, int nroPagoHasta, bool multiple) const;
    Importe TotalCargos() const;
    Importe TotalDescuentos() const;
    Importe TotalAdelantos() const;
    Importe TotalDescuentosSinAdelantos() const;
    // The amount received, with the credit used, covers the extra charges
    // and the late fee of payment nroPago to nroPagoHasta (0: one month):
    // the rules' CubreGastosExtras against the rent of its months.
    bool CubreGastosExtras(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte) const;
    // Received (with the credit used) less extra charges and late fee,
    // discounts other than proportional ones added back (AlquilerCobrado).
    Importe CalcularAlquilerCobrado(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte) const;

    // Guaranteed-rent copy for owner payments and settlements.
    struct DatosPagoGarantizado {
        int idAlquiler = 0;
        int nroPago = 0;
        QString numRecibo;
        Importe saldoUsadoCtaCte;
        Importe total;
        bool efectivizaRescision = false;
        bool multiple = false;
        int mesPagado = 0;
        int anioPagado = 0;
        int nroPagoHasta = 0;
        int mesPagadoHasta = 0;
        int anioPagadoHasta = 0;
        QDate fechaProxVto;
        QDate fecha;
    };
    void ArmarPagoGarantizado(const DatosPagoGarantizado &d);
    void CopiarDetalleAGarantizado();

    // ---------------------------------------------- dates and late fee
    Importe Prorratear(bool incluirDia, const Importe &monto, const QDate &fecha) const;
    int DiasAProrratear(bool incluirDia, const QDate &fecha) const;
    Importe ProrrateoDiasRestantes(const Importe &monto, const QDate &fecha) const;
    Importe ProrrateoDiasRestantesFin(const Importe &monto, const QDate &fecha) const;
    Importe MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const;
    Importe DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto, const QDate &fecha) const;
    bool EsUltimoMesDelContrato(int mes, int anio) const;
    Importe CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const;
    Importe CalcularMoraEntreFechas(const Importe &saldo, const QDate &fechaPago, const QDate &fechaVto,
                                    const QDate &fechaCalculo) const;
    int DiasDeMora(const QDate &fechaPago, const QDate &fechaVto, const QDate &fechaCalculo) const;
    QDate CalcularFechaProxVto(const QDate &fecha) const;
    QDate VencimientoDelMes(int mes, int anio) const;

    // ------------------------------------------------- proposal
    // What the proposal of a new payment leaves for the window to show.
    struct PropuestaDePago {
        int nroPago = 0;           // the number shown
        int nroPagoActual = 0;     // the number rent and prorations use
        int mes = 0;
        int anio = 0;
        QDate fechaPago;
        QDate fechaVto;            // due date of the month paid
        QDate fechaProxVto;        // stored on the payment
        bool ajusteEnMes = false;  // a rent step starts this month
        Importe alquilerAnterior;
        Importe alquilerNuevo;
        bool rescisionEfectivizada = false;
        bool ultimoMes = false;
        Importe total;
    };
    // Composes a new payment of the contract on the header appended by
    // AbrirEncabezado(0) and PrepararRegistro("A"): the next month, its lines
    // (fixed expenses, vouchers when the agency lists them, contract
    // expenses, programmed concepts, advances, proportional discounts,
    // adjustment difference), the late fee at fechaPago and the totals, the
    // amount received proposed equal to the total.
    PropuestaDePago ProponerPagoNuevo(const QDate &fechaPago);
    // Rebuilds the lines for months nroPago (calendar mes/anio) to
    // nroPagoHasta (0: one month) after the month or range changed: fixed
    // expenses (merged for a range), contract expenses, programmed concepts
    // and advances of every month, the proportional discounts of every month
    // (first month, end of contract, rescission) and the first month's
    // adjustment difference. Returns what the period carries (due dates,
    // adjustment, whether the rescission takes effect in it); the number,
    // month, late fee and total are not filled.
    PropuestaDePago ArmarLineasDelPeriodo(int nroPago, int mes, int anio, int nroPagoHasta);
    // The lines of one past month generated in bulk with the same rules:
    // fixed expenses, contract expenses, proportional discounts and the
    // adjustment difference; no programmed concepts, advances or vouchers.
    void ArmarLineasDePagoPrevio(int nroPago, int mes, int anio);
    // The contract month the rent and prorations of (mes, anio) use: the
    // contract's last month number in its last month, else nroPago.
    int NroPagoActual(int nroPago, int mes, int anio) const;
    // The late fee of the header being composed ("A" or "P"), payment nroPago
    // (calendar mes/anio) to nroPagoHasta (0: one month) paid on fechaPago:
    // what its months paid one at a time would charge (MoraDelPago) when the
    // module charges late fees, else 0. The months it is taken for are those
    // RedondeoDeLosMeses charges in their cents.
    void ActualizarMora(int nroPago, int mes, int anio, int nroPagoHasta, const Importe &saldoUsadoCtaCte,
                        const QDate &fechaPago);
    // What a payment of several months, nroPago to nroPagoHasta, charges
    // besides its figures so that the tenant is charged in cents what its
    // months paid one at a time charge (CentavosDeLosMeses of
    // ImportesDeLosMeses): for the payment the tenant pays now (a new one, or
    // a guaranteed month's), of the months its late fee was last taken for
    // (ActualizarMora), each month with its own late fee while the late fee
    // is theirs (a late fee typed by hand is the payment's whole, in cents);
    // a stored payment that is changed keeps what it stored (nothing, one
    // stored before). 0 for one month and for a module that charges no late
    // fee (the copy of a guaranteed month, a past payment): the tenant pays
    // neither now.
    Importe RedondeoDeLosMeses(int nroPago, int nroPagoHasta) const;
    // rent - credit used + lines + late fee (+ RedondeoDeLosMeses); while
    // the header is being inserted or edited the amount received is proposed
    // equal to it.
    Importe CalcularTotales(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte);
    // The same total, proposing nothing: what the payment composed asks.
    Importe TotalDelPagoCompuesto(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte) const;
    // The payment's figures in cents as the payment window shows them and its
    // receipts print them (CifrasDeUnPagoEnCentavos): the rent of months
    // nroPago to nroPagoHasta, the lines as they stand, the late fee, the
    // credit used and `total` (what the window shows). lineas[i] is the
    // amount of qPagoDet's row i; the rule takes the lines in the order they
    // are stored, those not stored yet after them.
    CifrasDeUnPago CifrasEnCentavos(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte,
                                    const Importe &total) const;
    // What the payment window shows of the payment (its months, the credit
    // used and its total), which qPagoDet's field "montoEnCentavos" (each
    // line's amount as CifrasEnCentavos gives it, the line's own rounded
    // before it is told) follows.
    void MostrarTotal(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte, const Importe &total);

    // ------------------------------------------------- posting
    // What the payment entry hands to the posting besides the datasets.
    struct DatosAsiento {
        QChar modo = 'A';             // "A", "M" or "P"
        int nroPago = 0;              // the number shown ("Nro de pago:")
        int mes = 0;
        int anio = 0;
        bool multiple = false;        // a range of months is shown
        int nroPagoHasta = 0;
        int mesHasta = 0;
        int anioHasta = 0;
        QDate fecha;                  // payment date
        QDate fechaProxVto;
        Importe total;
        Importe saldoUsadoCtaCte;     // credit of the tenant's account used
        bool rescisionEfectivizada = false;
        bool pagoGarantizado = false; // the guaranteed path: no receipt number
    };
    // What a posting does with its payment: write a new one, modify a
    // stored one, or mark paid the tenant's payment of a guaranteed month
    // (the window's mode "A", "M" or "P"), and whether it changes the
    // payment an earlier attempt of unknown outcome had stored under its key
    // (the change GrabacionUnica::Grabar points its write at). AsentarPago
    // decides it, the request on entry and the change once the key's earlier
    // attempts are read, and every rule of the posting reads it here.
    class QueHaceElAsiento
    {
    public:
        enum class Pedido { Nuevo, Modificacion, MarcarPagado };
        // From the window's mode ("A" new, "P" mark paid, any other a
        // modification) and the header: the stored payment it holds is the
        // one a modification or a payment marked paid acts on.
        QueHaceElAsiento(QChar modo, const Dataset &encabezado);
        // The posting changes payment idPrevio, which an earlier attempt of
        // unknown outcome stored.
        void CambiarElDeUnIntento(int idPrevio)
        {
            m_cambio = true;
            m_idPrevio = idPrevio;
        }

        Pedido QuePide() const { return m_pedido; }
        // The mode letter the header's writing and its audit take.
        QChar Modo() const
        {
            return m_pedido == Pedido::Nuevo ? QChar('A') : m_pedido == Pedido::MarcarPagado ? QChar('P') : QChar('M');
        }
        // A new payment is asked for: its months are checked against the
        // contract and the other payments, its next due date is computed.
        bool PideUnPagoNuevo() const { return m_pedido == Pedido::Nuevo; }
        bool Modifica() const { return m_pedido == Pedido::Modificacion; }
        bool MarcaPagado() const { return m_pedido == Pedido::MarcarPagado; }
        // The tenant pays: a receipt number, the credit used, the contract's end.
        bool CobraAlInquilino() const { return m_pedido != Pedido::Modificacion; }
        // Changes the payment an earlier attempt stored.
        bool CambiaElDeUnIntento() const { return m_cambio; }
        // A new payment taken as the change of the one an earlier attempt
        // stored: still composed as a new payment.
        bool NuevoSobreUnIntento() const { return m_cambio && m_pedido == Pedido::Nuevo; }
        // Inserts a payment: a new one that no earlier attempt stored.
        bool InsertaElPago() const { return !m_cambio && m_pedido == Pedido::Nuevo; }
        // The stored payment the window acts on (0 for a new one).
        int IdGuardado() const { return m_idGuardado; }
        // The payment the earlier attempt stored (0 unless it is changed).
        int IdPrevio() const { return m_idPrevio; }
        // The stored payment the posting writes over (0 when it inserts).
        int IdQueModifica() const { return m_cambio ? m_idPrevio : m_idGuardado; }
        // The condition a stored payment is written under: neither handed
        // to the owner nor inside a cash closing; the tenant's payment of a
        // guaranteed month (already handed over) only outside a closing.
        QString SinSellos() const
        {
            return m_pedido == Pedido::MarcarPagado ? QStringLiteral("idCierre IS NULL")
                                                    : QStringLiteral("idPagoApropietario IS NULL AND idCierre IS NULL");
        }

    private:
        Pedido m_pedido;
        int m_idGuardado = 0;
        bool m_cambio = false;
        int m_idPrevio = 0;
    };
    struct ResultadoAsiento {
        int idPago = 0;
        QString numRecibo;               // as stored (empty: none)
        bool contratoFinalizado = false; // its last month was paid
        bool rescisionEfectivizada = false;
    };
    // The steps of a posting, in order, for GanchoAsiento.
    enum class PasoAsiento {
        ContratoBloqueado, NumeroTomado, EncabezadoGrabado, LineasGrabadas, ComprobantesGrabados, CreditoUsado,
        ContadorAvanzado, GastosMarcados, ConceptosMarcados, AdelantosMarcados, ContratoFinalizado, Confirmado
    };
    // Stores the payment composed on the header and lines in one
    // transaction, asking nothing. First refuses (ErrorVardelia, "- " lines)
    // a total handed in other than the one the payment's rent, lines, late
    // fee and credit add up to (TotalDelPagoCompuesto), which is the total
    // stored; a credit used below zero or above what the payment asks without it
    // (CreditoAplicable) and an amount received that MotivosContraImporteRecibido
    // refuses, and a new payment past the contract's last payment or whose
    // months lie outside the contract's (MotivoMesFueraDelContrato); an
    // amount received equal to the total at cents is stored as
    // the total itself (ImporteRecibidoAGrabar). Then locks the contract row, checks again that
    // no other payment covers the months (new payments) or that the stored
    // payment may still be changed, takes the receipt number (new payments
    // and guaranteed months the tenant pays, not for contracts invoiced
    // electronically), writes header, lines and vouchers, the movement of
    // the tenant's credit used, advances the counter, marks the contract
    // expenses, programmed concepts and advances the lines charge (a change
    // first releases those its payment had marked), and ends the contract
    // when the rescission takes effect or its last month is paid. Any
    // failure rolls all of it back, throws, and leaves the header and lines
    // pending as they were, so that a second attempt stores them whole.
    // `grabacion`'s key is recorded with the payment: a posting whose key an
    // earlier attempt recorded writes nothing, answers the payment written
    // then (and whether it ended the contract) and grabacion.YaHecha() tells
    // it (GrabacionUnica). A posting whose content changed since an earlier
    // attempt of unknown outcome that had been stored changes the payment
    // that attempt wrote (grabacion.CambioAplicado()): a new payment becomes
    // the modification of that one, checked against what it wrote (its
    // receipt number kept and the counter not advanced again; its credit
    // movement, lines, vouchers, month rows and marks taken again from what
    // the payment holds now; no other payment may cover its months); the
    // change is refused in words, writing nothing, when that payment was
    // handed to the owner, closed in a cash closing, invoiced electronically
    // or paid on account since, or when it ended the contract and the change
    // no longer does.
    ResultadoAsiento AsentarPago(const DatosAsiento &d, GrabacionUnica &grabacion);
    // Tests only: runs after each step of a posting (a throw fails it there).
    std::function<void(PasoAsiento)> GanchoAsiento;

    // ------------------------------------------------- guaranteed rent
    // A month the agency guarantees to the owner, composed like a real
    // payment of the tenant but never stored here: the caller (owner payment,
    // settlement) reads CDSAlqGarantizado and CDSAlqGarantizadoDet and does
    // its own writing. Nothing is shown or asked; what stopped the copy comes
    // back in `mensajes` (validation lines, or "No se pudo realizar la
    // operación." with the error).
    struct ResultadoPagoGarantizado {
        bool hecho = false;
        QStringList mensajes;
        QStringList avisos; // notices the month carries (adjustment, rescission)
    };
    // Month (mes, anio) as payment nroPago on a fresh header: its fixed
    // expenses, contract expenses, programmed concepts, proportional
    // discounts and adjustment difference; no advances, no vouchers, no late
    // fee, no receipt number. Switches the engine to the guaranteed way of
    // charging (no late fee) for good.
    PropuestaDePago ProponerPagoGarantizado(int nroPago, int mes, int anio, const QDate &fecha);
    // Writes the copy of the payment composed on the header and lines, and
    // for a range the lines of each month composed for it (the month
    // refused when a payment of the contract already covers it or it lies
    // beyond the contract).
    ResultadoPagoGarantizado GrabarCopiaGarantizada(const DatosAsiento &d);
    // Both, for callers that compose a period without any window.
    ResultadoPagoGarantizado ComponerPagoGarantizado(int nroPago, int mes, int anio, const QDate &fecha);

    // ------------------------------------------------- receipt numbers
    // The contract's series: its collecting entity when it has one, else the
    // agency. The number is read with the counter row locked (inside the
    // posting transaction); empty when the series is not set up. Contracts
    // invoiced electronically get none.
    QString ArmarNumeroRecibo();
    QString ArmarNumeroReciboACuenta();
    void IncrementarNumeroRecibo();

    // ------------------------------------------------- vouchers
    void AbrirComprobantes(int idPago);
    void AgregarComprobante(int idPago, int mes, const Importe &monto, const QString &descripcion, int anio);
    void SetComprobanteEntregado(bool entregado);
    void SetEstadoComprobante(int idComprobante, bool entregado);
    void BorrarComprobante();

    // ------------------------------------------------- payments on account
    void AbrirPagosACuenta(int idPago);
    void AgregarPagoACuenta(bool depositadoEnBanco, const QDate &fecha, const Importe &saldoAlaFecha,
                            const Importe &moraAlaFecha, const Importe &aCuenta, const Importe &saldoUnificado);
    void BorrarPagoACuenta();
    int UltimoIdPagoACuenta(int idPago) const;
    // Records a new payment on account of stored payment idPago with the
    // proposal shown (its late fee and amount as the user left them), in one
    // transaction with the payment locked: refused (ErrorConcurrencia) when
    // another desk recorded one since the proposal (ultimoAlProponer was the
    // last one then) or the month's balance is no longer the one proposed;
    // the balance it leaves is computed here (SaldoUnificadoDelPagoACuenta)
    // and refused (ErrorVardelia with the lines of MotivosContraPagoACuenta)
    // when it would be negative or nothing is received; numbered from the
    // contract's series. Asks the right to add first. `grabacion`'s key is
    // recorded with it: a payment on account whose key an earlier attempt
    // recorded writes nothing and grabacion.YaHecha() tells it, before any of
    // the checks above (which that attempt's own payment would fail). One
    // whose content changed since an earlier attempt of unknown outcome that
    // had been stored changes the payment on account that attempt wrote
    // (grabacion.CambioAplicado()): its date, late fee, amount and deposit as
    // given now, its balance as that attempt found it, its receipt number
    // kept; refused in words when it is in a cash closing or another one was
    // recorded after it. A failure leaves qPagosACuenta as it was. Returns
    // the new row's key (the earlier attempt's when it was recorded then, or
    // changed now).
    int AsentarPagoACuenta(int idPago, int ultimoAlProponer, bool depositadoEnBanco, const QDate &fecha,
                           const PropuestaPagoACuenta &propuesta, GrabacionUnica &grabacion);
    // Deletes the current row of qPagosACuenta, which must be the payment's
    // last one and outside any cash closing (read again with the row
    // locked), in one transaction. Asks the right to delete first.
    void EliminarUltimoPagoACuenta(int idPago);
    Importe SaldoDeUnPago(int idPago, bool conMora) const;
    // The proposal of a new payment on account of payment idPago (of the
    // current contract) at `fecha`: the balance and late fee the debt of the
    // contract shows for the month on that date (CalcularSaldoDePago: at
    // cents, the fee counted from the due date of the month it paid, or from
    // the latest money received after it), all of it proposed as the amount;
    // fechaProxVto is the one stored on the payment, whose month before gives
    // the due date shown.
    PropuestaPagoACuenta ProponerPagoACuenta(int idPago, const QDate &fechaProxVto, const QDate &fecha) const;
    Importe TotalGastosImprimibles(int idPago) const;

    // ------------------------------------------------- debt
    // The contract's debt at fechaCalculo into CDSDeuda and CDSMesesConSaldo.
    const DeudaDeAlquiler &GenerarDeuda(const QDate &fechaCalculo);
    const DeudaDeAlquiler &Deuda() const { return m_deuda; }

private:
    void agregarLinea(const LineaDelPeriodo &l);
    QString siguienteNumero() const;
    bool encabezadoEnEdicion() const;
    bool esLineaF(int fila) const;
    // The lines of qPagoDet as the collection rules total them.
    QList<LineaDeCobro> lineasDeCobro() const;
    int idGenerico(const QString &codigo) const;
    QString codigoDe(int idGastoFijoGenerico) const;
    void escribirNuevas(Dataset &q, const char *campo, int idPago);
    void registrarUsoSaldo(int idPago, const DatosAsiento &d, const QString &numRecibo);
    int asentarPagoACuenta(int idPago, int ultimoAlProponer, bool depositadoEnBanco, const QDate &fecha,
                           const PropuestaPagoACuenta &propuesta, GrabacionUnica &grabacion);
    // The change of payment on account idDetalle of payment idPago, which an
    // earlier attempt of unknown outcome stored.
    int cambiarPagoACuenta(int idPago, int idDetalle, bool depositadoEnBanco, const QDate &fecha,
                           const PropuestaPagoACuenta &propuesta);
    void paso(PasoAsiento p);
    void marcar(const char *tabla, const char *campoMarca, const char *campoClave, const char *campoLinea, int idPago,
                const QString &extra = {}, const Parametros &extraParametros = {});
    void definirDatasetsEnMemoria();
    // The late fee of each month of the payment the tenant pays now, months
    // nroPago to nroPagoHasta, as it was last taken (ActualizarMora), while
    // the header's late fee is their sum; nothing otherwise (one month, a
    // late fee typed by hand, a module that charges none, a stored payment
    // that is changed).
    std::optional<QList<Importe>> morasDeLosMeses(int nroPago, int nroPagoHasta) const;
    // Each month of months nroPago to nroPagoHasta as a payment of it alone
    // charges it (CifrasDeLosMesesDelPago), `lineas` the payment's lines in
    // the order the rule takes them: as composed now, or as a stored
    // payment's posting kept them; empty for one month or when neither.
    QList<CifrasDeUnMes> cifrasDeLosMeses(int nroPago, int nroPagoHasta, const QList<LineaDelPeriodo> &lineas) const;
    // The lines of each month composed for months nroPago to nroPagoHasta
    // (0: one month, whose lines as composed it keeps when it carries a
    // proportional discount); empty when the lines were read, or composed
    // for other months.
    QList<LineaDeUnMes> lineasPorMesDe(int nroPago, int nroPagoHasta) const;
    void componerLineas(int nroPago, int mes, int anio, int nroPagoHasta, PropuestaDePago *propuesta,
                        bool conConceptosYAdelantos = true);

    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    TAlquiler m_propio;
    TAlquiler *m_alquiler = &m_propio;
    QChar m_modo = 'A';
    bool m_cobraMora = true;
    bool m_conAdelantos = true;
    // The months the lines were last composed for (hasta 0: one month) and
    // each month's lines; not composed: the lines were read.
    bool m_lineasCompuestas = false;
    int m_compuestoDesde = 0;
    int m_compuestoHasta = 0;
    int m_compuestoMes = 0;
    int m_compuestoAnio = 0;
    QList<LineaDeUnMes> m_lineasPorMes;
    // A stored payment's months as each alone charged them
    // (CifrasDeLosMesesGuardados), read once for the payment shown.
    mutable std::optional<std::pair<int, QList<CifrasDeUnMes>>> m_mesesGuardados;
    // What the window shows (MostrarTotal).
    struct TotalMostrado {
        int nroPago = 0;
        int nroPagoHasta = 0;
        Importe credito;
        Importe total;
    };
    std::optional<TotalMostrado> m_totalMostrado;
    // The months the late fee was last taken for (ActualizarMora), each
    // one's fee and their sum (the late fee it set).
    struct MesesDeLaMora {
        int nroPago = 0;
        int nroPagoHasta = 0;
        int mes = 0;
        int anio = 0;
        QList<Importe> moras;
        Importe mora;
    };
    std::optional<MesesDeLaMora> m_mesesDeLaMora;
    // The note of a rent step's days the last composition put in the
    // header's observations (ObservacionesConNota), since it was opened.
    QString m_notaDelPeriodo;
    DeudaDeAlquiler m_deuda;
    // What the posting that changes the payment an earlier posting of
    // unknown outcome had stored does, from when it takes that payment on the
    // header until it is committed or the header is opened again
    // (EncabezadoNuevo).
    std::optional<QueHaceElAsiento> m_cambioSinConfirmar;
};
