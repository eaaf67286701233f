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

// Rental contracts and short-stay rentals: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFAlquileres = "TFAlquileres";
inline constexpr const char *TFAlquilerABM = "TFAlquilerABM";
inline constexpr const char *TFReservasDeAlquiler = "TFReservasDeAlquiler";
inline constexpr const char *TFBuscarAlquilerDeInquilino = "TFBuscarAlquilerDeInquilino";
inline constexpr const char *TFHistorialRenegociaciones = "TFHistorialRenegociaciones";
inline constexpr const char *TFAlarmasDeAlquiler = "TFAlarmasDeAlquiler";
inline constexpr const char *TFDeudaPorAlquiler = "TFDeudaPorAlquiler";
inline constexpr const char *TFDetalleDeudaAlquiler = "TFDetalleDeudaAlquiler";
inline constexpr const char *TFGarantesDeAlquiler = "TFGarantesDeAlquiler";
inline constexpr const char *TFInquilinosPorPropietario = "TFInquilinosPorPropietario";
inline constexpr const char *TFDepositosDeAlquiler = "TFDepositosDeAlquiler";
inline constexpr const char *TFInformeConceptosProgramados = "TFInformeConceptosProgramados";
inline constexpr const char *TFInformeAlarmasAlquiler = "TFInformeAlarmasAlquiler";
inline constexpr const char *TFInformeGastosExtrasCobrados = "TFInformeGastosExtrasCobrados";
inline constexpr const char *TFInformeGastosExtrasACobrar = "TFInformeGastosExtrasACobrar";
inline constexpr const char *TFAlquileresTemporales = "TFAlquileresTemporales";
inline constexpr const char *TFLiquidacionesAlqTmp = "TFLiquidacionesAlqTmp";
inline constexpr const char *TFGeneradorDePagares = "TFGeneradorDePagares";
inline constexpr const char *TFReservaDeAlquilerABM = "TFReservaDeAlquilerABM";
}

// The contract editor. Modes: "A" new (id 0), "M" modify, "D" read only,
// "X" the contract expenses only, "Y" the rent steps only. The optional
// set-ups come after Inicializar; OK after the modal showing means saved.
class ITFAlquilerABM : public IVentanaEdicion
{
public:
    // Puts a property code in the code field and looks it up.
    virtual void SetCodigoInmueble(const QString &codigo) = 0;
    virtual void SetInquilino(int idPersona) = 0;
    // The reservation this new contract comes from; the save closes it.
    virtual void SetReserva(int idReserva) = 0;
    // Appends one expense per row (Descripcion, monto, fechaVto, fechaPago,
    // montoPagado, cobrarEnNroPago, idTipoGastoContrato).
    virtual void CargarGastosDeReserva(Dataset &datos) = 0;
    // After mode "M": property, tenant and duration locked.
    virtual void BloquearInmuebleEInquilino() = 0;
    // After a save in mode "A": the new contract's id.
    virtual int GetIdAlquilerNuevo() const = 0;
};

// The history of a contract's renegotiations, where a new one is recorded
// (opened from the contract list and the payments console).
class ITFHistorialRenegociaciones
{
public:
    virtual ~ITFHistorialRenegociaciones() = default;
    // Loads the contract and its history; shows nothing yet.
    virtual void Inicializar(int idAlquiler) = 0;
    // A negotiation was recorded while the window was open (the contract's
    // rent changed).
    virtual bool HuboCambios() const = 0;
};

// The alarms of a contract. The payments console: create, Inicializar(its
// contract, false), show modally. The payment entry: create,
// Inicializar(the payment's contract, true) and, only when HayAlarmas,
// ModoAlarmasActivadas and show modally (the notice of the active alarms,
// from which each can be switched off).
class ITFAlarmasDeAlquiler
{
public:
    virtual ~ITFAlarmasDeAlquiler() = default;
    // The connection it reads and writes (the main one unless set); before
    // Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    // The window keeps the reference (the contract must outlive it).
    virtual void Inicializar(TAlquiler &alquiler, bool soloActivas) = 0;
    virtual bool HayAlarmas() const = 0;
    virtual void ModoAlarmasActivadas() = 0;
};

// The debt detail of a contract (unpaid months, months with a balance,
// unpaid contract expenses). Usable without showing it: create,
// Inicializar(contract, false), read GetDeudaTotal, free. Shown, it prints,
// mails and sends the debt by WhatsApp.
class ITFDetalleDeudaAlquiler
{
public:
    virtual ~ITFDetalleDeudaAlquiler() = default;
    // The connection the debt is read on (the session's when not given).
    virtual void SetConexion(Conexion *conexion) = 0;
    // The window keeps the reference (the contract must outlive it).
    virtual void Inicializar(TAlquiler &alquiler, bool mostrarEncabezado) = 0;
    virtual Importe GetDeudaTotal() const = 0;
};

// The guarantors of a contract, to whom the tenant's debt is notified by
// mail or WhatsApp. `deuda` is the debt as the caller shows it.
class ITFGarantesDeAlquiler
{
public:
    virtual ~ITFGarantesDeAlquiler() = default;
    // The window keeps the reference (the contract must outlive it).
    virtual void Inicializar(TAlquiler &alquiler, const QString &deuda) = 0;
};

// The promissory-note generator, for a debtor chosen by the caller.
class ITFGeneradorDePagares
{
public:
    virtual ~ITFGeneradorDePagares() = default;
    virtual void SetDeudor(int idPersona) = 0;
};

// The rental reservation editor ("A" with 0 a new reservation, the property
// becoming reserved; "M" an open one; "D" read only). OK after the modal
// showing means saved.
class ITFReservaDeAlquilerABM : public IVentanaEdicion
{
public:
    // The connection it reads and writes (the main one unless set); before
    // Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    // After Inicializar("A", 0): puts a property code in the code field and
    // looks it up.
    virtual void SetCodigoInmueble(const QString &codigo) = 0;
};
