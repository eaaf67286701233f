#pragma once
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/engine/RentaPropietario.h"
#include "shell/domain/RegistrosCompartidos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/CifrasPagoPropietario.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Conexion;
class ContenidoDeGrabacion;
class GrabacionUnica;

// ---- owner receipt numbers
// The series an owner receipt is numbered from: the collecting entity's
// owner series when the payment names an entity that has one set up, else
// the agency's. Empty when neither is set up (the receipt has no number).
struct NumeroReciboPropietario {
    QString numero;
    int idRecaudadora = 0; // the entity whose series gave it; 0 the agency's
    bool Emitido() const { return !numero.isEmpty(); }
};
// Inside the caller's transaction: reads the next number with the series'
// row locked until the transaction ends.
NumeroReciboPropietario TomarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora);
// Advances the series that gave the number, only when a number was issued.
void AvanzarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx, const NumeroReciboPropietario &numero);
// Inside the caller's transaction, for a change of an owner payment that an
// earlier attempt stored with receipt `numero` under collecting entity
// `idRecaudadoraAntes` (0: none): a receipt issued keeps its number, so the
// entity now named (`idRecaudadora`) must take its receipts from the same
// series (ErrorVardelia, saying so, otherwise). A payment stored without a
// number (no series set up then) takes one now: the caller advances its
// series (AvanzarNumeroReciboPropietario) only then.
NumeroReciboPropietario ConservarNumeroReciboPropietario(Conexion &c, const ContextoDeTrabajo &ctx,
                                                         const QString &numero, int idRecaudadoraAntes,
                                                         int idRecaudadora);

// ---- one owner payment (PagosAlquilerPropEnc)
// An owner payment: written by the owner payment editor (total is what the
// owner was handed: rents + items - fees withheld) or by a settlement, one
// per invoice (idLiquidacion set; total is the amount invoiced, its rents,
// without its extra items, or with a manual detail the total typed).
// honorariosInmo holds the fees billed (the invoice's billable commission
// with its VAT), which the fee invoices take; honorariosRetenidos the fees
// withheld from the owner (the editor: what it billed, unless billed
// electronically apart; a settlement: its share of the settlement's fee
// rows, the commission on the whole rent). complemento is the rent above
// the billable cap a settlement paid outside the invoice with the invoice's
// rents (a property type that does not apply the cap to the commission); 0
// for the editor, whose total already holds it.
struct EncabezadoPagoPropietario {
    int idPago = 0;
    QDate fecha;
    int mesPagado = 0;
    int anioPagado = 0;
    int mesPagadoHasta = 0; // 0: one month
    int anioPagadoHasta = 0;
    Importe honorariosInmo;
    Importe honorariosRetenidos;
    Importe total;
    Importe complemento;
    int idPropietario = 0;
    int idMoneda = 1;
    QString obs;
    QString numRecibo;
    int idRecaudadora = 0;
    QString idCondIVA;
    bool detalleLibre = false;
    int idLiquidacion = 0;
    int idFactura = 0;
    int idFacturacion = 0;        // electronic voucher of the fees
    int idFacturaPropietario = 0; // the agency's own fee invoice
    Importe porcIva;
    Importe ivaHonorarios;

    bool HonorariosFacturados() const { return idFacturacion > 0 || idFacturaPropietario > 0; }
};

// One rent of an owner payment: the tenant payment, what the owner gets for
// it and what the grid shows.
struct FilaRentaPropietario {
    PagoInquilino pago;
    RentaPropietario renta;
    DatosDeRenta datos;
    bool garantizadoImpago = false; // composed here; stored when the payment is posted
};

// Inside the caller's transaction: hands the rents over to owner payment
// idPago: a month the agency guarantees is stored as an unpaid tenant
// payment; every other tenant payment is locked (the lock a change of the
// payment takes too), read again and stamped only while no owner payment
// holds it and it still yields the figures that were composed (else
// ErrorConcurrencia naming the rent, and the caller rolls back); the figures
// of each rent are kept for the receipts. A settlement names in
// `complementos` (one per rent, or none) the complement it pays with each
// rent, which is kept as the rent's complement (what the owner got for it is
// then what was invoiced for it and that complement).
void EntregarRentas(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QList<FilaRentaPropietario> &filas,
                    const QList<Importe> &complementos = {});
// Inside the caller's transaction: undoes what handing the rents over to
// owner payment idPago wrote (EntregarRentas) and its item lines, leaving
// its header: the guaranteed months it stored go (with the advances and
// tenant concepts applied to them freed, and the tenant's credit movements
// with their cash rows), the tenant payments it took are free again, the
// owner concepts applied to it too, and its rents' figures and item lines
// are deleted. Refused (ErrorVardelia: "… de `deQue`; `consecuencia`.")
// when a guaranteed month it stored has partial payments or one of their
// movements lies in a closed cash. The contracts a guaranteed month of it
// had ended are added to `terminados`: they stay ended.
void DevolverRentas(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QString &deQue,
                    const QString &consecuencia, QList<int> *terminados = nullptr);
// Tests only: runs inside EntregarRentas once a tenant payment is locked and
// checked, before its stamp (a throw fails the posting there).
extern std::function<void(int idPagoAlquiler)> GanchoEntrega;

struct ItemPagoPropietario {
    QString descripcion;
    Importe monto; // added to the owner's total; a charge is negative
};

// The owner payment engine: one owner payment composed or read. It holds
// the rents handed over (tenant payments chosen, added by key, or months
// the agency guarantees composed by the tenant payment entry), the item
// lines, the fees and the amounts, and posts the payment in one
// transaction. It shows and asks nothing: refusals come back as
// ErrorVardelia (validation lines from Validar). The owner payment editor
// wraps it; other windows may drive it without one.
class TDMPagoAPropietario : public QObject
{
    Q_OBJECT
public:
    explicit TDMPagoAPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion = nullptr, QObject *parent = nullptr);
    ~TDMPagoAPropietario() override;

    Conexion &Base() const;
    // The work context the next operations use (a session whose user or
    // settings changed since the engine was created).
    void SetContexto(const ContextoDeTrabajo &ctx) { m_ctx = ctx; }

    // The grids: the rents (Inquilino, Inmueble, total, montoAlquilerConDesctos,
    // totalComisionFacturable, totalComision, NroPago, periodo,
    // porcComisionInmo, Mora, saldo, idPago, idAlquiler, esGarantizadoImpago,
    // idTipoInmueble, comisionRetenida)
    // and the item lines (descripcion, monto, nro: the line's position).
    // Rebuilt after every change.
    Dataset qAlquileres;
    Dataset qDeducciones;

    // ------------------------------------------------------- stored payment
    // Reads the header (0: a new empty one), its rents with the figures
    // stored when it was posted, and its item lines.
    void AbrirEncabezado(int idPago);
    void AbrirAlquileres(int idPago);
    void AbrirDeducciones(int idPago);
    const EncabezadoPagoPropietario &Encabezado() const { return m_enc; }
    bool EsDetalleLibre() const { return m_enc.detalleLibre; }
    // The stored payment's figures as posted: its fees and total from the
    // header (with the items of a settlement's invoice).
    CifrasPagoPropietario CifrasGuardadas() const;

    // The rents are those of a settlement's invoice (a stored one, or one
    // shown before the settlement is posted): each counts what is invoiced
    // for it and the complement the settlement pays with it, outside the
    // invoice (the rent above the cap of a property type that does not apply
    // it to the commission). Otherwise each counts what the owner gets for it.
    void SetFacturaDeLiquidacion(bool valor);
    bool FacturaDeLiquidacion() const { return m_facturaDeLiquidacion || m_enc.idLiquidacion > 0; }
    Importe ImporteDeRenta(const FilaRentaPropietario &f) const
    {
        return FacturaDeLiquidacion() ? f.renta.facturado + f.renta.complemento : f.renta.entregado;
    }
    // A settlement's invoice shown before it is posted: the complement the
    // settlement pays with each rent, by contract and first instalment (a
    // rent not named gets none).
    void FijarComplementos(const QHash<QPair<int, int>, Importe> &porRenta);
    // The commission withheld for the rent: a settlement withholds the
    // commission on the whole rent and bills the part under the cap; the
    // editor withholds what it bills.
    Importe ComisionRetenida(const FilaRentaPropietario &f) const
    {
        return FacturaDeLiquidacion() ? f.renta.comision : f.renta.comisionFacturable;
    }

    // ------------------------------------------------------------ composing
    // Adds the tenant payments with those keys not listed yet, each valued by
    // the one rule of what the owner gets; returns how many were added. A
    // payment of another currency than the remembered one is refused.
    int AgregarPagosElegidos(const QList<int> &idsPago);
    void AgregarPagoAlquiler(int idPago);
    // A month the agency guarantees, composed by the tenant payment entry;
    // refused when the contract is not guaranteed or the month is already in
    // the payment or has a tenant payment.
    void AgregarAlquilerGarantizado(const PagoInquilino &pago);
    void QuitarAlquiler(int fila);
    const QList<FilaRentaPropietario> &Alquileres() const { return m_filas; }
    // The contracts of the rents, each once, in the rents' order.
    QList<int> ContratosDeLasRentas() const;
    bool SinAlquileres() const { return m_filas.isEmpty(); }
    bool UnSoloAlquiler() const { return m_filas.size() == 1; }
    bool EsGarantizadoImpago(int fila) const;

    void AgregarDeduccion(const QString &descripcion, const Importe &monto);
    void QuitarDeduccion(int fila);
    const QList<ItemPagoPropietario> &Deducciones() const { return m_items; }

    // The currency of the payment: -1 while no rent is listed. Setting it is
    // refused (false) while rents of another currency are listed.
    bool SetIdMoneda(int idMoneda);
    int GetIdMoneda() const { return m_idMoneda; }
    void SetRecaudadora(int idRecaudadora) { m_enc.idRecaudadora = idRecaudadora > 0 ? idRecaudadora : 0; }
    void QuitarRecaudadora() { m_enc.idRecaudadora = 0; }

    // -------------------------------------------------------------- amounts
    // The fees are the rents' billable commissions, 0 when billed
    // electronically, with the VAT percent added when set. A fee typed by
    // the user replaces them until the rents or items change.
    void SetFacturacionElectronica(bool valor) { m_facturacionElectronica = valor; }
    bool FacturacionElectronica() const { return m_facturacionElectronica; }
    void SetPorcIva(const Importe &porcIva) { m_porcIva = porcIva; }
    Importe PorcIva() const { return m_porcIva; }
    void SetHonorarios(const Importe &honorarios);
    bool HonorariosIngresados() const { return m_honorariosIngresados; }

    struct Totales {
        Importe alquileres;  // R
        Importe items;       // I
        Importe honorarios;  // the fees withheld
        Importe pagar;       // R + I - fees
        Importe Total() const { return alquileres + items; }
    };
    Totales CalcularTotales() const;
    Importe HonorariosCalculados() const;

    // -------------------------------------------------------------- posting
    struct DatosAsiento {
        QDate fecha;
        int mes = 0; // 0: taken from the rents
        int anio = 0;
        int mesHasta = 0; // 0: one month
        int anioHasta = 0;
        int idPropietario = 0;
        QString idCondIVA;
        QString obs;
    };
    // What posting stores besides the header's values handed (DatosAsiento),
    // as it stores it: Asentar writes from this alone, and it is the content
    // of the posting's save-once key (AgregarAlContenido), so that every
    // value posted, the collecting entity that picks the receipt series and
    // the items' descriptions among them, tells two postings apart.
    struct AsientoPagoPropietario {
        int idRecaudadora = 0; // 0: the agency's own receipt series
        int idMoneda = 1;
        Importe porcIva;
        Importe honorarios; // the fees withheld
        Importe retenidos;  // what is not handed over of the rents and items
        Importe pagar;      // the header's total
        QList<FilaRentaPropietario> rentas;
        QList<ItemPagoPropietario> items;
    };
    AsientoPagoPropietario LoQueSeAsienta() const;
    // The lines that stop a posting ("- Debe indicar el propietario." ...).
    QStringList Validar(const DatosAsiento &d) const;
    // The months of the rents chosen, the first month of the earliest to the
    // last month of the latest (mesHasta 0 when they are all one month; mes 0
    // without rents): what a payment posted without a month chosen stores,
    // and what the editor shows once the rents are chosen.
    TPeriodoMeses PeriodoDeLasRentas() const;
    // Stores the payment in one transaction: receipt number, header, unpaid
    // guaranteed rents, the stamp of every tenant payment (refused, and
    // everything undone, when another payment took one of them meanwhile),
    // the rents' figures and the item lines, the counter. The composition
    // stays as it was, so a failed posting can be retried. Returns the key.
    // `grabacion`'s key (required: the editor makes it before its first
    // attempt) is recorded with the payment: a posting whose key an earlier
    // attempt recorded writes nothing, takes the payment written then and
    // grabacion.YaHecha() tells it (GrabacionUnica). A posting changed
    // after an attempt of unknown outcome that had been stored changes the
    // payment that attempt wrote (grabacion.CambioAplicado()): its hand-over
    // is undone (DevolverRentas) and the composition written over it, under
    // the same key and receipt number. A settlement, which
    // posts its owner payments inside its own keyed transaction, hands their
    // rents over through EntregarRentas instead.
    int Asentar(const DatosAsiento &d, GrabacionUnica &grabacion);

    // The number the posting would give the receipt now (nothing is
    // reserved): the next one of the series of the collecting entity chosen.
    // After an attempt of unknown outcome (trasIntentoIncierto), the number
    // that attempt took while the entity chosen numbers from the same series:
    // the posting keeps it when that attempt was stored, and takes it again
    // from the counter, not advanced, when it was not.
    QString NumeroReciboProvisorio(bool trasIntentoIncierto = false);

    // ------------------------------------------------- after posting
    // Links the electronic voucher of the fees, only while the payment has
    // none (false when another desk linked one meanwhile).
    bool SetPagoFacturado(int idPago, int idFactura);
    // Writes the observations of a stored payment.
    void GrabarObservaciones(int idPago, const QString &obs);
    // The payment's electronic voucher as stored now (0: none).
    int IdFacturacionActual(int idPago);

private:
    void agregarLeidos(const QList<PagoInquilinoLeido> &leidos);
    FilaRentaPropietario armarFila(const PagoInquilino &pago, const DatosDeRenta &datos);
    void ordenar();
    void cambio();
    void refrescarAlquileres();
    void refrescarDeducciones();
    void repartirComplemento(const Importe &complemento);
    bool contieneMeses(int idAlquiler, int desde, int hasta) const;

    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    std::unique_ptr<ContratosDeRentas> m_contratos;
    EncabezadoPagoPropietario m_enc;
    QList<FilaRentaPropietario> m_filas;
    QList<ItemPagoPropietario> m_items;
    int m_idMoneda = -1;
    int m_proximaClaveLocal = -1;
    bool m_facturacionElectronica = false;
    bool m_facturaDeLiquidacion = false;
    Importe m_porcIva;
    Importe m_honorarios;
    bool m_honorariosIngresados = false;
    // The receipt number the last posting that failed had taken (and its
    // series), for the number shown after an attempt of unknown outcome.
    NumeroReciboPropietario m_numeroIntentado;
};

// What posting the composed rents stores besides the header's values handed,
// as the content of a save-once key (ContenidoDe): LoQueSeAsienta whole.
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TDMPagoAPropietario &rentas);
