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

// Owner payments and settlements: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFDetalleDuedaPropietario = "TFDetalleDuedaPropietario";
inline constexpr const char *TFPagoAPropietarioABM = "TFPagoAPropietarioABM";
inline constexpr const char *TFLiquidacionesPropietarios = "TFLiquidacionesPropietarios";
inline constexpr const char *TFAgendaLiquidaciones = "TFAgendaLiquidaciones";
inline constexpr const char *TFFacturacionPropietarios = "TFFacturacionPropietarios";
inline constexpr const char *TFLiquidacionPropABM = "TFLiquidacionPropABM";
inline constexpr const char *TFAlarmasDeLiquidacion = "TFAlarmasDeLiquidacion";
}

// The owner payment editor. Modes: "A" a new payment (id 0), "D" a stored
// payment read only (reprint, PDF, mail, WhatsApp, the fee invoice), "F" the
// invoice a settlement is about to generate (shown only).
//
// The payments console hands one collected rent over with: Inicializar("A",
// 0), SetPropietario (the owner of the contract's property), SetAlquiler (the
// tenant payment), SetMoneda (the rent's currency), SetRecaudadora (the
// contract's collecting entity), MostrarSeleccionAlquileres(false),
// PermitirCambiarPeriodo(false), then SetRangoPeriodos when the payment
// covers several months, else SetPeriodo; shown with Modal::Ejecutar, OK
// means a payment was posted. "Nuevo pago al propietario" is Inicializar("A",
// 0) alone. The fee invoice of a stored payment: Inicializar("D", id),
// ModoSoloFacturaElectronica, shown; HayFacturaGenerada tells whether to
// refresh.
class ITFPagoAPropietarioABM : public IVentanaEdicion
{
public:
    virtual void SetPropietario(int idPropietario) = 0;
    virtual void SetAlquiler(int idPagoAlquiler) = 0;
    virtual void SetMoneda(int idMoneda) = 0;
    // -1 leaves the entity as it is.
    virtual void SetRecaudadora(int idRecaudadora) = 0;
    virtual void SetPeriodo(int mes, int anio) = 0;
    virtual void SetRangoPeriodos(int mesDesde, int mesHasta, int anioDesde, int anioHasta) = 0;
    virtual void SetPeriodoMeses(const TPeriodoMeses &periodo) = 0;
    virtual void SetFecha(const QDate &fecha) = 0;
    virtual void PermitirCambiarPeriodo(bool valor) = 0;
    virtual void MostrarSeleccionAlquileres(bool valor) = 0;
    virtual void ModoSoloFacturaElectronica() = 0;
    virtual bool HayFacturaGenerada() const = 0;
    // The stored payment's receipt: printed with the agency's copies, or
    // previewed.
    virtual void Imprimir(bool conCopias, bool vistaPrevia) = 0;
};

// What the agency owes an owner for one contract; usable without showing it.
class ITFDetalleDuedaPropietario
{
public:
    virtual ~ITFDetalleDuedaPropietario() = default;
    virtual void Inicializar(int idPropietario, const QString &nombre) = 0;
    // The window keeps the reference.
    virtual void SetAlquiler(TAlquiler *alquiler) = 0;
    virtual void SetIdAlquiler(int idAlquiler) = 0;
    virtual Importe GetDeudaTotal() const = 0;
};

// The owner settlement editor. Mode "D" with an id: a stored settlement, read
// only. Mode "A" with 0: a new settlement. The payments console drives it
// before showing it: SetConexion, Inicializar("A", 0), SetPropietario (the
// owner of the contract's property), then SetPeriodo,
// PermitirCambiarPeriodo(false), SetRecaudadora, SeleccionarAlquileres (the
// tenant payment of the row), GenerarLiquidacion and VerificarAlarmas; OK
// after the modal showing means the settlement was posted.
class ITFLiquidacionPropABM : public IVentanaEdicion
{
public:
    // The connection it reads and writes (the main one unless set); before
    // Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    virtual void SetPropietario(int idPropietario) = 0;
    virtual void SetRecaudadora(int idRecaudadora) = 0;
    virtual void SetPeriodo(const TPeriodoMeses &periodo) = 0;
    virtual void PermitirCambiarPeriodo(bool valor) = 0;
    virtual void PermitirEditarIVA(bool valor) = 0;
    // Adds one collected tenant payment of the owner without the picker.
    virtual void SeleccionarAlquileres(int idPagoAlquiler) = 0;
    // False (after its message) when nothing could be generated.
    virtual bool GenerarLiquidacion() = 0;
    // Shows the notice of the owner's alarms that apply to the settlement.
    virtual void VerificarAlarmas() = 0;
};

// An owner's settlement alarms: list, add, modify, delete; "Aceptar" saves.
class ITFAlarmasDeLiquidacion
{
public:
    virtual ~ITFAlarmasDeLiquidacion() = default;
    // The connection it reads and writes (the main one unless set); before
    // Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    // Shows "Propietario:" with the name and opens all the owner's alarms.
    virtual void Inicializar(int idPropietario, const QString &nombre) = 0;
};
