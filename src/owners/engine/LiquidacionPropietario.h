#pragma once
#include "owners/engine/DMPagoAPropietario.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "shell/domain/HonorariosDeLiquidacion.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class Conexion;
class ContenidoDeGrabacion;

// Whether month mes/anio lies in the period, both ends included.
bool MesEnPeriodo(int mes, int anio, const TPeriodoMeses &periodo);
// "Marzo de 2024"; a range with the earlier month first:
// "Noviembre ... Febrero de 2023 ... 2024".
QString TextoPeriodo(const TPeriodoMeses &periodo);

// One invoice of a settlement: the rents it holds (positions in the
// settlement's rents) and its figures. total is the amount invoiced (extra
// items apart); honorarios the billable fees with their VAT (what the fee
// invoices bill); comision what the owner is charged for them (commission
// on the whole rent plus the same VAT), which the fee row adds up.
struct FacturaLiquidacion {
    int idFactura = 0; // 1, 2, ...
    QList<int> rentas;
    Importe total;
    Importe honorarios;
    Importe comision;
    Importe porcIva;
    Importe ivaHonorarios;
    Importe gastosTrasladados;
};

struct IngresoLiquidacion {
    QString descripcion;
    Importe monto;
    Importe totalGenerado; // an invoice's amount before its extra items
    int idFactura = 0;     // 0: not an invoice's income
    // A complement: the position (in the settlement's rents) of the rent
    // whose rent above the cap it pays; -1 for every other row. Not stored:
    // a settlement read back does not know it.
    int rentaDelComplemento = -1;
};

struct EgresoLiquidacion {
    QString descripcion;
    Importe monto;
};

// An extra item of an invoice: typed by the user or a programmed owner
// concept of the period.
struct DeduccionLiquidacion {
    QString descripcion;
    Importe monto; // signed, added to the invoice
    int idFactura = 0;
    int idDeduccion = 0; // unique within the settlement
    int idConcepto = 0;  // the programmed concept it comes from
};

// The settlement engine: an owner's settlement over a period, composed from
// the rents chosen (tenant payments collected and months the agency
// guarantees, through the owner payment composition, one currency), split
// into invoices, with incomes, expenses and extra items, and posted in one
// transaction. It shows and asks nothing: refusals come back as
// ErrorVardelia. The settlement editor and the silent paths drive it.
class TLiquidacionPropietario
{
public:
    explicit TLiquidacionPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion = nullptr);
    ~TLiquidacionPropietario();

    Conexion &Base() const;
    // The work context the next operations use (with its owner payment
    // composition).
    void SetContexto(const ContextoDeTrabajo &ctx)
    {
        m_ctx = ctx;
        m_rentas->SetContexto(ctx);
    }

    // ------------------------------------------------------ a stored one
    // Reads a stored settlement of the agency (header, incomes, expenses);
    // false when there is none. Its rents and invoices stay empty.
    struct Encabezado {
        int idPropietario = 0;
        QDate fecha;
        Importe total;
        TPeriodoMeses periodo;
        QString idCondIVA;
        bool depositadoEnBanco = false;
        Importe porcIva;
        int idRecaudadora = 0;
        int idMoneda = 1;
    };
    bool AbrirLiquidacion(int idLiquidacion);
    const Encabezado &Guardada() const { return m_guardada; }
    // The owner payment of invoice idFactura of the stored settlement (0: none).
    int GetIdPagoAProp(int idFactura) const;

    // ------------------------------------------------------ the rents
    // The composition of the rents: add chosen payments, guaranteed months,
    // remove rows, the currency. Locked once generated.
    TDMPagoAPropietario &Rentas() { return *m_rentas; }
    const QList<FilaRentaPropietario> &Alquileres() const { return m_rentas->Alquileres(); }
    // The contracts of the rents, without repeats (for the alarms).
    QList<int> ContratosDeRentas() const;

    // ------------------------------------------------------ generating
    struct DatosGeneracion {
        int pagosPorFactura = 9999; // rents per invoice (1 or more)
        int idPropietario = 0;
        QString idCondIVA;
        Importe porcIva; // applied when the agency invoices VAT; 0 with a collecting entity
        TPeriodoMeses periodo;
        QDate fecha;
        // One invoice whose detail, total and fees the user types.
        bool detalleManual = false;
    };
    // Splits the rents into invoices and builds the income and expense rows,
    // the complements of rent above the billable cap and the programmed
    // owner concepts of the period not applied yet. Runs once.
    void Generar(const DatosGeneracion &d);
    bool Generada() const { return m_c.generada; }

    const QList<FacturaLiquidacion> &Facturas() const { return m_c.facturas; }
    const QList<IngresoLiquidacion> &Ingresos() const { return m_c.ingresos; }
    const QList<EgresoLiquidacion> &Egresos() const { return m_c.egresos; }
    const QList<DeduccionLiquidacion> &Deducciones() const { return m_c.deducciones; }

    void AgregarIngreso(const QString &descripcion, const Importe &monto);
    void AgregarEgreso(const QString &descripcion, const Importe &monto);
    // An invoice's income cannot be removed ("No puede eliminar una factura.").
    void QuitarIngreso(int fila);
    void QuitarEgreso(int fila);

    // Extra items of invoice idFactura; its income follows them.
    int AgregarDeduccion(const QString &descripcion, int idFactura, const Importe &monto);
    void BorrarDeduccion(int idDeduccion);
    Importe TotalDeducciones(int idFactura) const;
    void ActualizarTotalesIngresos(int idFactura);

    // ------------------------------------------------- manual-detail invoice
    bool DetalleManual() const { return m_c.detalleManual; }
    void SetDetalleLibre(const QString &texto) { m_c.textoLibre = texto.left(255); }
    QString GetDetalleLibre() const { return m_c.textoLibre; }
    // Keeps the fees and total typed; the income row filaIngreso takes the
    // total and the expense row filaEgreso the fees (-1: none). Posting
    // stores them on the invoice's owner payment.
    void SetTotales(const Importe &honorarios, const Importe &total, int filaIngreso, int filaEgreso);
    Importe GetTotalLibre() const { return m_c.totalLibre; }
    Importe GetHonorariosLibre() const { return m_c.honorariosLibre; }

    // The figures of invoice idFactura as its owner payment stores, shows and
    // prints them (the invoice shown before posting gives the same): the
    // fees are those it withheld, and the complement paid with its rents is
    // in its total.
    CifrasPagoPropietario CifrasDeFactura(int idFactura) const;
    // The complement the settlement pays with the rent at position `renta`
    // of its rents (its "Complemento" income, while it stands), and with
    // the rents of invoice idFactura: outside the invoice, recorded on its
    // owner payment.
    Importe ComplementoDeRenta(int renta) const;
    Importe Complemento(int idFactura) const;
    // The fees the settlement withholds for invoice idFactura: its fee rows
    // ("Honorarios") shared among the invoices in proportion to each one's
    // commission (all to the first when none has any), so that its owner
    // payments hand over together what the settlement pays for them; the
    // schema fills payments stored before by the same rule
    // (HonorariosRetenidosPorFactura).
    Importe HonorariosRetenidos(int idFactura) const;

    // Incomes less expenses.
    Importe Total() const;
    Importe TotalIngresos() const;
    Importe TotalEgresos() const;

    // ------------------------------------------------------ posting
    struct DatosAsiento {
        QDate fecha;
        bool depositadoEnBanco = false;
        int idRecaudadora = 0; // 0: none
    };
    // Stores the settlement in one transaction: header, incomes, one owner
    // payment per invoice with its number, items, concept stamps and rents
    // (guaranteed months stored, tenant payments stamped only while free),
    // the expenses. Refused when nothing was generated or (unless the agency
    // allows it) the total is negative. A failed posting leaves the
    // composition as it was. Returns the settlement's key.
    // `grabacion` is the key the caller prepared before its first attempt
    // (refused when it has none); it is recorded in the same transaction. A
    // posting whose key an earlier attempt recorded writes nothing and
    // returns the settlement written then (GrabacionUnica). One changed
    // after an attempt of unknown outcome that had been stored changes the
    // settlement that attempt wrote (grabacion.CambioAplicado()): what it
    // wrote under its header is undone (DevolverLiquidacionPropietario) and
    // written again, the settlement and its owner payments keeping their
    // keys and receipt numbers.
    int Asentar(const DatosAsiento &d, GrabacionUnica &grabacion);
    // Posting's writing, inside a keyed save of a settlement
    // (GrabarLiquidacionPropietario), which takes no key of its own: the same
    // checks, then the settlement written to `destino` (a new one, or the
    // one an earlier attempt of unknown outcome wrote, already undone).
    // Returns the settlement's key.
    int Escribir(const DatosAsiento &d, const GrabacionUnica::Destino &destino);
    int IdLiquidacion() const { return m_idLiquidacion; }

    // What posting stores (Asentar), as the content of a save-once key
    // (ContenidoDe): the composition whole and the rents as their owner
    // payment composition posts them.
    friend void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TLiquidacionPropietario &liquidacion);

private:
    // Posting's checks: something generated, not posted yet, and a total
    // that is not negative unless the agency allows it.
    void exigirAsentable() const;
    // An owner's programmed concept not applied yet.
    struct ConceptoPendiente {
        int idConcepto = 0;
        QString descripcion;
        Importe monto;
        int mes = 0;
        int anio = 0;
        QString codigo; // the property's code
    };
    QHash<int, QList<ConceptoPendiente>> conceptosPendientes(const QList<int> &contratos) const;
    // The concepts of the period not taken yet become items of invoice idFactura.
    void agregarConceptos(const QList<ConceptoPendiente> &conceptos, int idFactura, bool variasFilas,
                          QSet<int> &tomados);
    int idPagoDeFactura(int idFactura) const;

    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    // The rents, as their owner payment composition posts them.
    std::unique_ptr<TDMPagoAPropietario> m_rentas;
    // Everything else the settlement is composed of, which posting writes
    // from: one record, whose every field is the content of the posting's
    // key (AgregarAlContenido) with the rents, so that no value composed is
    // left out of it.
    struct Composicion {
        DatosGeneracion datos;
        bool generada = false;
        QList<FacturaLiquidacion> facturas;
        QList<IngresoLiquidacion> ingresos;
        QList<EgresoLiquidacion> egresos;
        QList<DeduccionLiquidacion> deducciones;
        int ultimaDeduccion = 0;
        bool detalleManual = false;
        QString textoLibre;
        Importe totalLibre;
        Importe honorariosLibre;
    };
    Composicion m_c;
    int m_idLiquidacion = 0;
    Encabezado m_guardada;
};
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TLiquidacionPropietario &liquidacion);

// The keyed save of a settlement, in one transaction (GrabacionUnica::Grabar
// with `grabacion`): `escribir` writes it (TLiquidacionPropietario::Escribir)
// where the key points; a change of the settlement an earlier attempt of
// unknown outcome wrote first undoes what that attempt wrote under its
// header, as its deletion does (DevolverLiquidacionPropietario). Returns the
// settlement's key.
int GrabarLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, GrabacionUnica &grabacion,
                                 const std::function<int(const GrabacionUnica::Destino &destino)> &escribir);

// Deletes a settlement with everything it generated, in one transaction:
// its owner payments with their lines and rent figures, the guaranteed
// months it stored (with the advances and tenant concepts applied to them
// freed, and the tenant's credit movements with their cash rows), the stamps
// of the tenant payments it took, the owner concepts it applied, its incomes
// and expenses. Refused (ErrorVardelia) when its fees were invoiced, when a
// guaranteed month it stored has partial payments, or when it or one of its
// movements lies in a closed cash. Returns the contracts a guaranteed month
// of it had ended: they stay ended (they are enabled again from the
// contract), the caller tells the user.
QList<int> EliminarLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);

// Inside the caller's transaction, for a change of settlement idLiquidacion
// that an earlier attempt of unknown outcome had posted: undoes what posting
// it wrote but the headers, its own and its owner payments' (which keep
// their keys and receipt numbers): each owner payment's hand-over
// (DevolverRentas), its incomes and its expenses; the tenant payments it
// took are free again. Refused (nothing to write then) when it lies in a
// closed cash or its fees were invoiced. Undoing twice undoes nothing more.
void DevolverLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion);

// A settlement's incomes and expenses in cents, as its editor shows them and
// its summary prints them (LiquidacionEnCentavosDeMontos over its rows'
// amounts, in their order).
LiquidacionEnCentavos LiquidacionEnCentavosDe(const QList<IngresoLiquidacion> &ingresos,
                                              const QList<EgresoLiquidacion> &egresos);
