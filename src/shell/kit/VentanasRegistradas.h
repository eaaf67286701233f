#pragma once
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

// Windows that the main menu, the side bar and the editors open by class name
// through RegistroVentanas, and what their callers rely on. A window that this
// version does not include is not registered, and choosing it says so.
//
// A window's own unit registers it under its class name and implements the
// interface listed here for it; callers create it with RegistroVentanas (or
// CrearDialogoRegistrado for modal windows), cast it to the interface, set it
// up, show it modally and free it (list and report windows open through
// TFModuleMain::AbrirVentanaMDI instead).
namespace Ventanas {
// ---- Tenant collections and receipts
inline constexpr const char *TFPagosAlquiler = "TFPagosAlquiler";
inline constexpr const char *TFPagoAlquilerABM = "TFPagoAlquilerABM";
inline constexpr const char *TFCancelarContrato = "TFCancelarContrato";
inline constexpr const char *TFCtaCteInquilino = "TFCtaCteInquilino";
inline constexpr const char *TFMensajesDeRecibos = "TFMensajesDeRecibos";
inline constexpr const char *TFBuscarCtaCteInquilino = "TFBuscarCtaCteInquilino";
// ---- Owner payments and settlements
inline constexpr const char *TFDetalleDuedaPropietario = "TFDetalleDuedaPropietario";
inline constexpr const char *TFPagoAPropietarioABM = "TFPagoAPropietarioABM";
inline constexpr const char *TFLiquidacionesPropietarios = "TFLiquidacionesPropietarios";
inline constexpr const char *TFAgendaLiquidaciones = "TFAgendaLiquidaciones";
inline constexpr const char *TFFacturacionPropietarios = "TFFacturacionPropietarios";
// ---- Electronic invoicing
inline constexpr const char *TFFacturaABM = "TFFacturaABM";
inline constexpr const char *TFSucursalesABM = "TFSucursalesABM";
inline constexpr const char *TFFacturacion = "TFFacturacion";
// ---- Cash books and property sales
inline constexpr const char *TFReservaDeVentaABM = "TFReservaDeVentaABM";
inline constexpr const char *TFVentaABM = "TFVentaABM";
inline constexpr const char *TFReservasDeVenta = "TFReservasDeVenta";
inline constexpr const char *TFVentas = "TFVentas";
inline constexpr const char *TFEntradaSalida = "TFEntradaSalida";
inline constexpr const char *TFGastosFijosEmpresa = "TFGastosFijosEmpresa";
inline constexpr const char *TFEntidadesRecaudadorasABM = "TFEntidadesRecaudadorasABM";
inline constexpr const char *TFCajaGeneral = "TFCajaGeneral";
inline constexpr const char *TFCajaVentas = "TFCajaVentas";
inline constexpr const char *TFPresupuestosABM = "TFPresupuestosABM";
// ---- Building consortia
inline constexpr const char *TFConsorciosABM = "TFConsorciosABM";
inline constexpr const char *TFLiquidacionesConsorcios = "TFLiquidacionesConsorcios";
inline constexpr const char *TFProveedoresABM = "TFProveedoresABM";
inline constexpr const char *TFOrdenesDePagoABM = "TFOrdenesDePagoABM";
inline constexpr const char *TFCajaConsorcios = "TFCajaConsorcios";
inline constexpr const char *TFDetallePagosConsorcios = "TFDetallePagosConsorcios";
inline constexpr const char *TFDeudasDeConsorcios = "TFDeudasDeConsorcios";
inline constexpr const char *TFDetalleGastosConsorcios = "TFDetalleGastosConsorcios";
inline constexpr const char *TFBuscarUnidadesFuncionales = "TFBuscarUnidadesFuncionales";
// ---- Client requests, agenda and follow-ups
inline constexpr const char *TFBuscarSolicitudes = "TFBuscarSolicitudes";
inline constexpr const char *TFSolicitudABM = "TFSolicitudABM";
inline constexpr const char *TFAlarmasActivasSeguimientos = "TFAlarmasActivasSeguimientos";
inline constexpr const char *TFEventoAgendaABM = "TFEventoAgendaABM";
inline constexpr const char *TFAgenda = "TFAgenda";
inline constexpr const char *TFInformeSeguimientosPersonas = "TFInformeSeguimientosPersonas";
inline constexpr const char *TFInformeSeguimientosInmuebles = "TFInformeSeguimientosInmuebles";
inline constexpr const char *TFInformeMejoresPropietarios = "TFInformeMejoresPropietarios";
inline constexpr const char *TFInformeCtaCtes = "TFInformeCtaCtes";
inline constexpr const char *TFSolicitudesABM = "TFSolicitudesABM";
inline constexpr const char *TFEnviosDeMails = "TFEnviosDeMails";
inline constexpr const char *TFAgendaComercial = "TFAgendaComercial";

// ---- Windows of the shell and of persons, properties and contracts that
// the main window opens
inline constexpr const char *TFParametrosProyecto = "TFParametrosProyecto";
inline constexpr const char *TFCambioClave = "TFCambioClave";
inline constexpr const char *TFCrearCuenta = "TFCrearCuenta";
inline constexpr const char *TFRecuperarPassword = "TFRecuperarPassword";
inline constexpr const char *TFUsuariosDeEmpresa = "TFUsuariosDeEmpresa";
inline constexpr const char *TFCalendario = "TFCalendario";
inline constexpr const char *TFAcercaDe = "TFAcercaDe";
inline constexpr const char *TFBienvenida = "TFBienvenida";
inline constexpr const char *TFSendMail = "TFSendMail";
inline constexpr const char *TFSendWhatsApp = "TFSendWhatsApp";
inline constexpr const char *TFImpresionGenerica = "TFImpresionGenerica";
inline constexpr const char *TFGastosFijosGenericosABM = "TFGastosFijosGenericosABM";
inline constexpr const char *TFAtributosDinamicosABM = "TFAtributosDinamicosABM";
inline constexpr const char *TFAlarmasABM = "TFAlarmasABM";
inline constexpr const char *TFListadoPersonasABM = "TFListadoPersonasABM";
inline constexpr const char *TFProfesionesABM = "TFProfesionesABM";
inline constexpr const char *TFPersonaABM = "TFPersonaABM";
inline constexpr const char *TFBuscarPersona = "TFBuscarPersona";
inline constexpr const char *TFInmueblesABM = "TFInmueblesABM";
inline constexpr const char *TFInmuebleABM = "TFInmuebleABM";
inline constexpr const char *TFBuscarInmueble = "TFBuscarInmueble";
inline constexpr const char *TFListaDePreciosInmuebles = "TFListaDePreciosInmuebles";
inline constexpr const char *TFTiposInmueblesABM = "TFTiposInmueblesABM";
inline constexpr const char *TFImagenesAPublicar = "TFImagenesAPublicar";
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
inline constexpr const char *TFPantallaInicial = "TFPantallaInicial";

// Every name above, for checks and for the about window.
const QStringList &Todas();
}

// ------------------------------------------------------------ interfaces

// An entry or detail window set up with a mode letter ("A" new, "M" modify,
// "D" read only) and the record's id. OK after the modal showing means the
// record was saved. Implemented by TFPagoAPropietarioABM, TFReservaDeVentaABM,
// TFVentaABM, TFSolicitudABM, TFEventoAgendaABM, TFFacturaABM, TFAlquilerABM,
// TFInmuebleABM and the other editors.
// What callers of the parameters window set before showing it: the visible
// pages. Payment and settlement windows pass (false, false, true, false).
class ITFParametrosProyecto
{
public:
    virtual ~ITFParametrosProyecto() = default;
    virtual void Inicializar(bool verMiEmpresa, bool verSistema, bool verAlquileres,
                             bool verVentasYConsorcios) = 0;
};

class IVentanaEdicion
{
public:
    virtual ~IVentanaEdicion() = default;
    virtual void Inicializar(const QString &modo, int id) = 0;
};

// ---- Tenant collections and receipts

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
    // Before Inicializar: the entry composes a month the agency guarantees
    // to the owner instead of posting a payment (no late fee, no receipt
    // number, no credit offered); mostrarAvisos decides whether the notice of
    // an adjustment month is shown. "Asentar Pago Garantizado" then fills the
    // engine's guaranteed copy and ends with OK; nothing is stored.
    virtual void ModoPagoGarantizado(bool mostrarAvisos) = 0;
    virtual void Inicializar(const QString &modo, int idPago, TAlquiler *alquiler) = 0;
    virtual void SetTitulo(const QString &texto) = 0;
    // After OK in guaranteed mode: the composed month, as the payment
    // engine's CDSAlqGarantizado (one row) and CDSAlqGarantizadoDet (its
    // lines) hold it, and its currency.
    virtual const Dataset &CDSAlqGarantizado() const = 0;
    virtual const Dataset &CDSAlqGarantizadoDet() const = 0;
    virtual int GetIdMoneda() const = 0;
};

// A person's current account window.
class ITFCtaCteInquilino
{
public:
    virtual ~ITFCtaCteInquilino() = default;
    virtual void InicializarPersona(int idPersona) = 0;
};

// ---- Owner payments and settlements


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

// ---- Electronic invoicing



// Whether a person can be the client of a voucher: the person's CUIT (11
// digits, written with or without dashes) has the right check digit and is
// not all zeros. Callers check the tenant or owner before opening the editor;
// with `avisar` a refused person gets a message naming what is missing.
bool ClienteFacturable(const TPersona &persona, bool avisar = true);

// The electronic voucher editor ("A" with 0: new voucher; "D" with an id:
// the stored voucher, read only, with its print).
//
// Callers: create it with CrearDialogoRegistrado(Ventanas::TFFacturaABM),
// Inicializar("A", 0), SetCliente, optionally SetTercero and SetTipoRecibo,
// GetLetra when the lines depend on the letter, one AgregarItem per line,
// show it with Modal::Ejecutar; after OK store GetIdFactura on the caller's
// own row and, when it is above 0, open a second editor with
// Inicializar("D", id) so the user can print the voucher.
class ITFFacturaABM : public IVentanaEdicion
{
public:
    // The voucher's client (only while the voucher has no line).
    virtual void SetCliente(const TPersona &persona) = 0;
    // The voucher is issued on behalf of that third party (the owner).
    virtual void SetTercero(const QString &cuit, const QString &nombre) = 0;
    // Selects the kind "RECIBO" instead of an invoice.
    virtual void SetTipoRecibo() = 0;
    // The letter the voucher will carry ("A", "B", "C"; a blank when the
    // client's condition has none).
    virtual QString GetLetra() const = 0;
    // Appends one line and recomputes the totals. False, with the reasons
    // shown, when nothing was added (the client's CUIT is not valid, or the
    // line is not: a VAT rate other than 0, 10.5 and 21, no description, a
    // quantity below 1).
    virtual bool AgregarItem(const TItemFactura &item) = 0;
    // After the modal showing: the voucher stored, 0 when none.
    virtual int GetIdFactura() const = 0;
};

// ---- Persons and properties

// The property picker and look-up. Callers apply a filter (the default one or
// their own) and the operation before BuscarPorCodigo or before showing it;
// after OK, or when BuscarPorCodigo found the code, InmuebleElegido holds the
// property (callers copy it before freeing the window).
// The person picker: set up (title, kind listed, without "Agregar Persona"),
// shown modally; on OK the chosen person. BuscarPorId looks a person up
// without showing the window.
class ITFBuscarPersona
{
public:
    virtual ~ITFBuscarPersona() = default;
    virtual void SetTitulo(const QString &texto) = 0;
    virtual void SetTipoPersona(const QString &tipo) = 0;
    virtual void OcultarAgregar() = 0;
    virtual bool BuscarPorId(int idPersona, const QString &tipo) = 0;
    virtual const TPersona &PersonaElegida() const = 0;
};

// Shows the registered person picker with that title and kind ("ALL", "PROP",
// "INQ"), on `conexion` when given; the chosen person, or nothing when the
// user cancels (or the picker is not available).
std::optional<TPersona> ElegirPersona(QWidget *padre, const QString &titulo, Conexion *conexion = nullptr,
                                      const QString &tipo = QStringLiteral("ALL"));

class ITFBuscarInmueble
{
public:
    virtual ~ITFBuscarInmueble() = default;
    virtual void AplicarFiltroPorDefecto() = 0;
    virtual void AplicarFiltro(const TFiltroInmuebles &filtro) = 0;
    // 1 rent, 8 short-stay rent, -1 any.
    virtual void SetOperacion(int idOperacion) = 0;
    // -1 any state.
    virtual void SetEstado(int idEstado) = 0;
    // Without showing the window: the agency's property with that code in
    // state idEstado (-1 any; mode "A" asks for an available one).
    virtual bool BuscarPorCodigo(const QString &codigo, int idEstado, const QString &modo) = 0;
    // The operation of the row last chosen or found (-1 when none).
    virtual int GetIdOperacion() const = 0;
    virtual const TInmueble &InmuebleElegido() const = 0;
};

// The property editor ("A" with 0 new, "M" modify, "D" read only, "C" a
// property in a contract).
class ITFInmuebleABM : public IVentanaEdicion
{
public:
    // After OK in mode "A": the code given to the new property.
    virtual QString GetCodigo() const = 0;
    virtual void PermitirEditarOperaciones(bool permitir) = 0;
};

// ---- Rental contracts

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

// ---- Client requests, agenda and follow-ups

// The client-request search, listing the requests that match a property.
class ITFBuscarSolicitudes
{
public:
    virtual ~ITFBuscarSolicitudes() = default;
    virtual void SetCodigoInmueble(const QString &codigo) = 0;
    virtual void AplicarFiltro(const TFiltroInmuebles &filtro) = 0;
};

class ITFAlarmasActivasSeguimientos
{
public:
    virtual ~ITFAlarmasActivasSeguimientos() = default;
    virtual void Inicializar() = 0;
    virtual bool HayAlarmas() const = 0;
};

// The agenda-event editor ("A" with -1: a new event).
class ITFEventoAgendaABM : public IVentanaEdicion
{
public:
    virtual void SetFecha(const QDate &fecha) = 0;
};

// ---- Windows of the shell built later

// The account creation of the login window: after OK, the new account's
// login name and password.
class ITFCrearCuenta
{
public:
    virtual ~ITFCrearCuenta() = default;
    virtual QString MEUser() const = 0;
    virtual QString MEPass() const = 0;
};

// The forgotten-password window.
class ITFRecuperarPassword
{
public:
    virtual ~ITFRecuperarPassword() = default;
    virtual void SetUsuario(const QString &alias) = 0;
};

// The mail sender.
class ITFSendMail
{
public:
    virtual ~ITFSendMail() = default;
    virtual void SetDatos(const QString &destinatario, const QString &asunto, const QStringList &cuerpo) = 0;
    virtual void SetTitulo(const QString &texto) = 0;
    virtual void SetTipoEnvio(int idTipoEnvio) = 0;
    virtual void ModoSoporte() = 0;
};

// The WhatsApp sender.
class ITFSendWhatsApp
{
public:
    virtual ~ITFSendWhatsApp() = default;
    virtual void ModoSoporte() = 0;
};

// The generic voucher printer.
class ITFImpresionGenerica
{
public:
    virtual ~ITFImpresionGenerica() = default;
    virtual void SetTituloVentana(const QString &texto) = 0;
    virtual void SetDestinatario(const QString &senior, const QString &domicilio, const QString &localidad) = 0;
    virtual void SetDatos(const QString &concepto, const ::Importe &monto, const QDate &fecha) = 0;
    virtual void MostrarOpcionEnBlanco() = 0;
    virtual void MostrarRazonSocial() = 0;
    virtual void HabilitarFecha(bool habilitar) = 0;
    virtual void HabilitarMonto(bool habilitar) = 0;
};

// The start screen shown inside the main window while no document window is
// open (counters, alerts). The main window tells it which panels the menu
// rights allow and when to reload.
class ITFPantallaInicial
{
public:
    virtual ~ITFPantallaInicial() = default;
    // `visibles`: for each panel title ("PERSONAS REGISTRADAS", ...) whether
    // the rights show it.
    virtual void AplicarPermisos(const QList<QPair<QString, bool>> &visibles) = 0;
    virtual void Cargar() = 0;
    virtual void ActualizarAvisos() = 0;
};
