#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/ModoEdicion.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class GrabacionUnica;

// The contract-expense kind of the security deposit: it is held, not owed, so
// it stays out of the contract's totals.
inline constexpr int kTipoGastoDeposito = 7;

// The rules of one rent step: from and to are payment numbers of the contract
// (both included, the last payment alone allowed), checked against the
// duration unless the contract has no limit, and against the other steps of
// the contract (`otros`), which it must not overlap.
QStringList ValidarAjusteContrato(int desde, int hasta, const Importe &monto, int duracion, bool sinLimite,
                                  const QList<QPair<int, int>> &otros);

// The next number of the series that numbers contract-expense receipts: the
// collecting entity of the agency setting idRecaudadoraGastosContrato, else
// the agency's tenant series (of the work context's agency); empty when the
// series is not set up. Inside the transaction that stores the payment (the
// counter's row stays locked).
QString SiguienteNumeroReciboGasto(Conexion &c, const ContextoDeTrabajo &ctx);
// The same number shown before the payment is stored, read in a short
// transaction that is not committed: a preview, the number is taken when the
// payment is stored.
QString VistaPreviaNumeroReciboGasto(Conexion &c, const ContextoDeTrabajo &ctx);

// One expense receipt numbered by a contract's save, for printing after it.
struct ReciboDeGasto {
    int idGasto = 0;
    QString numRecibo;
    QString descripcion;
    Importe montoPagado;
    QDate fechaPago;
};

// The data of one rental contract as its editor works on it: the contract
// row, its expenses, guarantors and rent steps in cached datasets, the chosen
// property and tenant, the rules that check them and the save that writes
// them in one transaction. It runs without a window.
//
// Modes: "A" new contract, "M" modify, "D" read only, "X" the expenses only,
// "Y" the rent steps only.
//
// Only a new contract rents the property (its state becomes Alquilado, open
// rent reservations of the property are closed) and copies the rent terms of
// the property's rent operation into the contract; the other modes never
// touch the property or the terms, and "X" and "Y" write only the child rows.
class TDMAlquiler : public QObject
{
    Q_OBJECT
public:
    // Works for the agency and user of the work context it is given (the
    // editor passes the session's, ContextoDeTrabajo::Actual()).
    explicit TDMAlquiler(const ContextoDeTrabajo &contexto, Conexion *conexion = nullptr, QObject *parent = nullptr);
    ~TDMAlquiler() override;

    Conexion &ConexionDatos() const;
    const ContextoDeTrabajo &Contexto() const { return m_ctx; }
    // The work context of the saves from now on (the session's rights and
    // mode as they are now); the agency stays the one the module opened with.
    void SetContexto(const ContextoDeTrabajo &contexto);
    // The connection to work on (the main one unless set); before Abrir.
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // Opens the contract of the current agency (a new row in mode "A").
    // False when a stored contract is not found.
    bool Abrir(ModoEdicion modo, int idAlquiler);
    ModoEdicion Modo() const { return m_modo; }
    bool EsNuevo() const { return m_modo == ModoEdicion::Alta; }
    bool Encontrado() const { return m_encontrado; }
    int IdAlquiler() const { return m_idAlquiler; }
    // The contract row is written by the save (modes "A" and "M").
    bool GrabaContrato() const;

    // ---- property and tenant
    bool HayInmueble() const { return Inmueble.idInmueble > 0; }
    bool HayInquilino() const { return Inquilino.idPersona > 0; }
    // A property may be rented when it is available or reserved for rent.
    static bool InmuebleDisponible(const TInmueble &inmueble);
    // Takes the property chosen in the editor: in "A" and "M" the owner's
    // VAT condition sets FacturacionElectronica, in "A" the due days come
    // from the property type; the steps' totals follow the rent.
    void SetInmueble(const TInmueble &inmueble);
    void LimpiarInmueble();
    void SetInquilino(const TPersona &persona);
    void LimpiarInquilino();
    // The property of the current agency with that code (not archived), for
    // when the property picker is not available; false when none.
    bool BuscarInmueblePorCodigo(const QString &codigo, TInmueble &destino);
    // The rent price: the property's rent operation for a new contract (0
    // without one), the contract's own base rent otherwise.
    Importe PrecioAlquiler() const;
    QString NombreMonedaAlquiler() const;
    bool AplicaTope() const;

    // ---- dates
    // Day diaVto in the contract date's month; invalid when that month has no
    // such day or diaVto is empty.
    QDate FechaPrimerVencimiento() const;
    // The contract date plus the duration in months minus one day; invalid
    // without duration or without limit.
    QDate FechaFinContrato() const;
    void SetFecha(const QDate &fecha);
    // Ticks or clears "sin límite": duration 0 when ticked, empty when cleared.
    void SetSinLimite(bool sinLimite);

    // ---- validation: the lines of every failed rule ("- ..."); empty when
    // the contract can be saved.
    QStringList ValidarContrato() const;

    // ---- rent steps
    // The lines of a step being added (fila -1) or changed (its row): the
    // duration rules unless the contract has no limit, and no overlap with the
    // contract's other steps.
    QStringList ValidarAjuste(int desde, int hasta, const Importe &monto, int fila = -1) const;
    // The ranges of the contract's steps, but the one in row `fila` (-1: all).
    QList<QPair<int, int>> RangosDeAjustes(int fila = -1) const;
    void AgregarAjuste(int desde, int hasta, const Importe &monto, const Importe &tope);
    void ModificarAjuste(int desde, int hasta, const Importe &monto, const Importe &tope);
    void RecalcularAjustes();

    // ---- guarantors
    bool GaranteYaAgregado(int idGarante) const;
    // False (nothing added) when the person already guarantees the contract.
    bool AgregarGarante(const TPersona &garante, const QString &obs);

    // ---- expenses (the current row of qGastos)
    struct DatosGasto {
        int idTipo = 1;
        QString descripcion;
        Importe monto;
        QDate fechaVto;     // invalid: none
        QDate fechaPago;    // invalid: not paid
        Importe montoPagado;
        int cobrarEnNroPago = 0;
        bool retieneInmobiliaria = true;
    };
    void AgregarGasto(const DatosGasto &d);
    void ModificarGasto(const DatosGasto &d);
    void BorrarGasto();
    // Why the current expense may not be changed (charged by a tenant payment
    // or inside a cash closing); empty when it may.
    QString MotivoGastoBloqueado() const;
    // Records the payment of the current expense. On a stored expense of a
    // stored contract it is committed at once, in a transaction of its own,
    // with its receipt number when asked; otherwise it waits in the cache and
    // the number is taken by the contract's save. Returns the number given
    // now (empty when none). An expense keeps a receipt number once given.
    // The commit records `grabacion`'s key: a payment whose key an earlier
    // attempt recorded writes nothing (and takes no number), takes what that
    // attempt stored and grabacion.YaHecha() tells it (GrabacionUnica).
    QString RegistrarPagoGasto(const QDate &fechaPago, const Importe &montoPagado, int cobrarEnNroPago,
                               bool generarRecibo, GrabacionUnica &grabacion);
    // The payment of the current expense waits for the contract's save (the
    // contract or the expense is not stored yet): nothing is written now, so
    // the window records it with AnotarPagoGasto, under no key.
    bool PagoGastoEsperaAlContrato() const;
    // Records that payment in the cache, as RegistrarPagoGasto does then.
    void AnotarPagoGasto(const QDate &fechaPago, const Importe &montoPagado, int cobrarEnNroPago, bool generarRecibo);
    // The current expense waits for a receipt number from the save.
    bool GastoEsperaRecibo() const;
    // Stores the electronic voucher of the current (stored) expense at once,
    // while it has none; the same voucher again changes nothing (a repeat of
    // a stamp whose confirmation was lost), another one is refused.
    void MarcarGastoFacturado(int idFactura);
    bool GastoGuardado() const;
    // Over the expenses that are not security deposits (kind 7).
    Importe TotalAPagar() const;
    Importe TotalPagado() const;
    bool HayCambiosEnGastos() const { return m_cambiosGastos; }
    void LimpiarCambiosEnGastos() { m_cambiosGastos = false; }

    // ---- reservations
    void SetReserva(int idReserva) { m_idReserva = idReserva; }
    int Reserva() const { return m_idReserva; }
    // Appends the expenses agreed in a reservation (its detail rows).
    void CargarGastosDeReserva(Dataset &datos);

    // ---- save
    // Checks the rights and the rules and writes everything in one
    // transaction; throws on any failure, leaving the cache for a retry.
    // `grabacion`'s key is recorded with the contract: a save whose key an
    // earlier attempt recorded writes nothing, takes the contract and the
    // receipts written then and grabacion.YaHecha() tells it (GrabacionUnica).
    // A change made after an attempt of unknown outcome that had been stored
    // goes over what it wrote (grabacion.CambioAplicado()): a new contract
    // becomes the modification of the contract it registered (the property
    // stays rented by it; another property is refused), and an expense paid
    // at signing keeps the receipt number that attempt took.
    void Grabar(GrabacionUnica &grabacion);
    // What the save would store, as a text that tells two contents apart
    // (GrabacionUnica::Preparar): the contract with the values the save
    // writes into it itself (valoresDeLaGrabacion, as it writes them), the
    // expenses, guarantors and steps as the window left them, without the
    // keys and receipt numbers the save gives them (the same list of
    // datasets the save writes: hijosAGrabar).
    QString ContenidoParaLaClave() const;
    // After a save: the contract's id, and the expense receipts it numbered.
    int IdGuardado() const { return m_idGuardado; }
    const QList<ReciboDeGasto> &RecibosNumerados() const { return m_recibosNumerados; }
    // Tests only: runs inside the save once the expenses were checked, before
    // they are written.
    std::function<void()> GanchoGrabar;

    Dataset qAlquiler;
    Dataset qGastos;
    Dataset qGarantias;
    Dataset qAjustes;
    Dataset qRecaudadoras;
    Dataset qTipos;

    TInmueble Inmueble;
    TPersona Inquilino;

private:
    // The datasets written after the contract, with the columns the save
    // fills in them.
    std::vector<FilasAGrabar> hijosAGrabar() const;
    // The values the save writes itself into the contract's row: a new
    // contract's figures from its property's rent operation, the first due
    // date worked out, the flag and the late fee kind normalised. The save
    // writes these and the content holds them.
    ValoresDeLaGrabacion valoresDeLaGrabacion() const;
    QVariant campo(const QString &nombre) const;
    void setCampo(const QString &nombre, const QVariant &valor);
    void editarContrato();
    void escribirGasto(const DatosGasto &d);
    void comprobarGastosBloqueados();
    void numerarRecibos(Conexion &c);
    // After an attempt of unknown outcome that had been stored
    // (a change that GrabacionUnica::Grabar points at it): the datasets take what it wrote, and
    // a new contract becomes the modification of the one it registered.
    void reanudarIntento(Conexion &c, const GrabacionUnica &grabacion);
    int grabarContrato(Conexion &c);
    QString tomarNumeroRecibo(Conexion &c) const;
    void cerrarReservas(Conexion &c, int idAlquiler);
    int estadoActualInmueble(Conexion &c) const;

    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    ModoEdicion m_modo = ModoEdicion::Consulta;
    int m_idAlquiler = 0;
    // As opened (the save's content names them).
    ModoEdicion m_modoAbierto = ModoEdicion::Consulta;
    int m_idAbierto = 0;
    int m_idGuardado = 0;
    int m_idReserva = 0;
    bool m_encontrado = false;
    bool m_cambiosGastos = false;
    QSet<Dataset::Marcador> m_gastosARecibir;
    QList<int> m_gastosBorrados;
    QList<ReciboDeGasto> m_recibosNumerados;
};
