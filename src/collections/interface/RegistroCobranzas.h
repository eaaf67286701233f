#pragma once
#include "shell/kit/VentanasRegistradas.h"

#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/RegistrosCompartidos.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Conexion;
class Dataset;
class QWidget;
class QObject;
class TAlquiler;
class TInmueble;
struct TFiltroInmuebles;

// Tenant collections and receipts: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFPagosAlquiler = "TFPagosAlquiler";
inline constexpr const char *TFPagoAlquilerABM = "TFPagoAlquilerABM";
inline constexpr const char *TFCancelarContrato = "TFCancelarContrato";
inline constexpr const char *TFCtaCteInquilino = "TFCtaCteInquilino";
inline constexpr const char *TFMensajesDeRecibos = "TFMensajesDeRecibos";
inline constexpr const char *TFBuscarCtaCteInquilino = "TFBuscarCtaCteInquilino";
inline constexpr const char *TFGastoDeAlquilerABM = "TFGastoDeAlquilerABM";
inline constexpr const char *TFModificarNumerosRecibos = "TFModificarNumerosRecibos";
}

// The per-contract payments console.
class ITFPagosAlquiler
{
public:
    virtual ~ITFPagosAlquiler() = default;
    // Loads the contract and its payments; shows nothing yet.
    virtual void Inicializar(int idAlquiler) = 0;
    // The console changed the contract or its payments while it was open.
    virtual bool HuboCambios() const = 0;
    // Asks, then deletes the contract with its payments (without showing the console).
    virtual void EliminarContrato() = 0;
    // Opens the contract's alarms (without showing the console).
    virtual void MostrarAlarmas() = 0;
};

// The cancellation dialog: after OK the caller reads the date and the reason.
class ITFCancelarContrato
{
public:
    virtual ~ITFCancelarContrato() = default;
    virtual QDate DTPFecha() const = 0;
    virtual QString MMotivo() const = 0;
};

// The tenant payment engine, a data module a window creates for itself.
class ITFDMPagoAlquiler
{
public:
    virtual ~ITFDMPagoAlquiler() = default;
    // The engine keeps the contract and does not free it.
    virtual void SetAlquiler(TAlquiler *alquiler) = 0;
    // Fills CDSDeuda and CDSMesesConSaldo; writes nothing.
    virtual void GenerarDeuda(const QDate &fechaCalculo) = 0;
    virtual Dataset &CDSDeuda() = 0;
    virtual Dataset &CDSMesesConSaldo() = 0;
};

// The engine is not a window: its unit registers how to create it.
using FabricaDMPagoAlquiler = std::function<std::unique_ptr<ITFDMPagoAlquiler>(QObject *duenio)>;

void RegistrarDMPagoAlquiler(FabricaDMPagoAlquiler fabrica);

// nullptr when this version has no payment engine.
std::unique_ptr<ITFDMPagoAlquiler> CrearDMPagoAlquiler(QObject *duenio);

// The tenant payment entry as the owner-payment and settlement windows use
// it. Modes: "A" a new payment of the contract (idPago 0), "D" the stored
// payment idPago read only. The window keeps the contract it is given and
// does not free it.
class ITFPagoAlquilerABM
{
public:
    virtual ~ITFPagoAlquilerABM() = default;
    // The connection it reads and writes (the main one unless set); before
    // Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    // Before Inicializar: the entry composes a month the agency guarantees
    // to the owner instead of posting a payment (no late fee, no receipt
    // number, no credit offered); mostrarAvisos decides whether the notice of
    // an adjustment month is shown. "Asentar Pago Garantizado" then fills the
    // engine's guaranteed copy and ends with OK; nothing is stored.
    virtual void ModoPagoGarantizado(bool mostrarAvisos) = 0;
    virtual void Inicializar(const QString &modo, int idPago, TAlquiler *alquiler) = 0;
    virtual void SetTitulo(const QString &texto) = 0;
    // After OK in guaranteed mode: the composed month, as the payment
    // engine's CDSAlqGarantizado (one row), CDSAlqGarantizadoDet (its
    // lines) and, for several months, CDSAlqGarantizadoDetMes (each month's
    // lines) hold it, and its currency.
    virtual const Dataset &CDSAlqGarantizado() const = 0;
    virtual const Dataset &CDSAlqGarantizadoDet() const = 0;
    virtual const Dataset &CDSAlqGarantizadoDetMes() const = 0;
    virtual int GetIdMoneda() const = 0;
};

// A person's current account window.
class ITFCtaCteInquilino
{
public:
    virtual ~ITFCtaCteInquilino() = default;
    virtual void InicializarPersona(int idPersona) = 0;
    // The owner's account of a consortium's functional unit.
    virtual void InicializarConsorcio(int idPersona, int idConsorcio, int idUnidadFuncional) = 0;
    virtual void SetLeyendaComprobante(const QString &texto) = 0;
};

// The dialog of one extra line of money: a charge, or a discount when
// negative, with its description. It stores nothing; after OK the caller
// reads the line.
class ITFGastoDeAlquilerABM
{
public:
    virtual ~ITFGastoDeAlquilerABM() = default;
    // "A": "Nuevo Gasto" with the description and amount given (empty and 0
    // for a blank line); any other letter: "Modificación del Gasto" with the
    // values.
    virtual void Inicializar(QChar modo, const QString &descripcion, const Importe &monto, bool pagado) = 0;
    virtual void SetTitulo(const QString &texto) = 0;
    // Shows or hides the transfer to the owner's settlement.
    virtual void MostrarTrasladoALiquidacion(bool visible) = 0;
    virtual QString Descripcion() const = 0;
    virtual Importe Monto() const = 0;
};

// A line of money as the expense dialog gives it.
struct LineaDeDinero {
    QString descripcion;
    Importe monto;
};

// Asks a new line of money with the registered expense dialog, without the
// transfer to the owner's settlement, titled `titulo` ("Nuevo Gasto" when
// empty). The line after OK; nothing when the user cancels (or the dialog is
// not available).
std::optional<LineaDeDinero> PedirLineaDeDinero(QWidget *padre, const QString &titulo = {});

// The last receipt numbers issued by a series (tenant receipts and owner
// settlements), edited by hand for the agency or for one collecting entity.
// OK means they were saved.
class ITFModificarNumerosRecibos
{
public:
    virtual ~ITFModificarNumerosRecibos() = default;
    // The connection it reads and writes (the main one unless set).
    virtual void SetConexion(Conexion *conexion) = 0;
    // The agency's counters.
    virtual void EditarNumerosEmpresa() = 0;
    // A collecting entity's counters.
    virtual void EditarNumerosRecaudadora(int idRecaudadora) = 0;
};
