/*
 * Opens registered windows by class name on behalf of other code and turns what the user did into
 * plain values. Each dialog helper follows the same path: create the window through
 * DialogoRegistrado, give up if it is not available, set it up through its interface, show it
 * modally, and read the result before the local object frees the window. An empty optional or
 * false therefore covers both a cancelled and an unavailable window. Beside these stand permission
 * checks, a billing check, the list of window names and a replaceable factory for the rental
 * payment data module.
 */
#include "shell/kit/VentanasRegistradas.h"
#include "agenda/interface/RegistroAgenda.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "collections/interface/RegistroCobranzas.h"
#include "consortia/interface/RegistroConsorcios.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "owners/interface/RegistroPropietarios.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/FormBaseBuscar.h"
#include "invoicing/engine/CalculosFactura.h"
#include "plataforma/Conexion.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"

#include <QDialog>

namespace Ventanas {
// The names are constants declared in the subsystems' interface headers, but the list is written
// by hand: a window added to a header appears here only once its name is added too. Being listed
// does not register a window.
const QStringList &Todas()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const QStringList todas = {
        QString::fromLatin1(TFPagosAlquiler),
        QString::fromLatin1(TFPagoAlquilerABM),
        QString::fromLatin1(TFCancelarContrato),
        QString::fromLatin1(TFCtaCteInquilino),
        QString::fromLatin1(TFMensajesDeRecibos),
        QString::fromLatin1(TFBuscarCtaCteInquilino),
        QString::fromLatin1(TFGastoDeAlquilerABM),
        QString::fromLatin1(TFModificarNumerosRecibos),
        QString::fromLatin1(TFDetalleDuedaPropietario),
        QString::fromLatin1(TFPagoAPropietarioABM),
        QString::fromLatin1(TFLiquidacionesPropietarios),
        QString::fromLatin1(TFAgendaLiquidaciones),
        QString::fromLatin1(TFFacturacionPropietarios),
        QString::fromLatin1(TFLiquidacionPropABM),
        QString::fromLatin1(TFAlarmasDeLiquidacion),
        QString::fromLatin1(TFFacturaABM),
        QString::fromLatin1(TFSucursalesABM),
        QString::fromLatin1(TFFacturacion),
        QString::fromLatin1(TFReservaDeVentaABM),
        QString::fromLatin1(TFVentaABM),
        QString::fromLatin1(TFReservasDeVenta),
        QString::fromLatin1(TFVentas),
        QString::fromLatin1(TFEntradaSalida),
        QString::fromLatin1(TFGastosFijosEmpresa),
        QString::fromLatin1(TFEntidadesRecaudadorasABM),
        QString::fromLatin1(TFCajaGeneral),
        QString::fromLatin1(TFCajaVentas),
        QString::fromLatin1(TFCajaAlquileres),
        QString::fromLatin1(TFPresupuestosABM),
        QString::fromLatin1(TFConsorciosABM),
        QString::fromLatin1(TFLiquidacionesConsorcios),
        QString::fromLatin1(TFProveedoresABM),
        QString::fromLatin1(TFOrdenesDePagoABM),
        QString::fromLatin1(TFCajaConsorcios),
        QString::fromLatin1(TFDetallePagosConsorcios),
        QString::fromLatin1(TFDeudasDeConsorcios),
        QString::fromLatin1(TFDetalleGastosConsorcios),
        QString::fromLatin1(TFBuscarUnidadesFuncionales),
        QString::fromLatin1(TFBuscarSolicitudes),
        QString::fromLatin1(TFSolicitudABM),
        QString::fromLatin1(TFAlarmasActivasSeguimientos),
        QString::fromLatin1(TFEventoAgendaABM),
        QString::fromLatin1(TFAgenda),
        QString::fromLatin1(TFInformeSeguimientosPersonas),
        QString::fromLatin1(TFInformeSeguimientosInmuebles),
        QString::fromLatin1(TFInformeMejoresPropietarios),
        QString::fromLatin1(TFInformeCtaCtes),
        QString::fromLatin1(TFSolicitudesABM),
        QString::fromLatin1(TFEnviosDeMails),
        QString::fromLatin1(TFAgendaComercial),
        QString::fromLatin1(TFParametrosProyecto),
        QString::fromLatin1(TFCambioClave),
        QString::fromLatin1(TFCrearCuenta),
        QString::fromLatin1(TFRecuperarPassword),
        QString::fromLatin1(TFUsuariosDeEmpresa),
        QString::fromLatin1(TFPermisosDeGrupos),
        QString::fromLatin1(TFCalendario),
        QString::fromLatin1(TFAcercaDe),
        QString::fromLatin1(TFBienvenida),
        QString::fromLatin1(TFSendMail),
        QString::fromLatin1(TFSendWhatsApp),
        QString::fromLatin1(TFImpresionGenerica),
        QString::fromLatin1(TFGastosFijosGenericosABM),
        QString::fromLatin1(TFAtributosDinamicosABM),
        QString::fromLatin1(TFAlarmasABM),
        QString::fromLatin1(TFListadoPersonasABM),
        QString::fromLatin1(TFProfesionesABM),
        QString::fromLatin1(TFPersonaABM),
        QString::fromLatin1(TFBuscarPersona),
        QString::fromLatin1(TFInmueblesABM),
        QString::fromLatin1(TFInmuebleABM),
        QString::fromLatin1(TFBuscarInmueble),
        QString::fromLatin1(TFListaDePreciosInmuebles),
        QString::fromLatin1(TFTiposInmueblesABM),
        QString::fromLatin1(TFImagenesAPublicar),
        QString::fromLatin1(TFSeguimientosDeInmueble),
        QString::fromLatin1(TFFiltrosInmuebles),
        QString::fromLatin1(TFNuevoAtributoDinamico),
        QString::fromLatin1(TFAlquileres),
        QString::fromLatin1(TFAlquilerABM),
        QString::fromLatin1(TFReservasDeAlquiler),
        QString::fromLatin1(TFBuscarAlquilerDeInquilino),
        QString::fromLatin1(TFHistorialRenegociaciones),
        QString::fromLatin1(TFAlarmasDeAlquiler),
        QString::fromLatin1(TFDeudaPorAlquiler),
        QString::fromLatin1(TFDetalleDeudaAlquiler),
        QString::fromLatin1(TFGarantesDeAlquiler),
        QString::fromLatin1(TFInquilinosPorPropietario),
        QString::fromLatin1(TFDepositosDeAlquiler),
        QString::fromLatin1(TFInformeConceptosProgramados),
        QString::fromLatin1(TFInformeAlarmasAlquiler),
        QString::fromLatin1(TFInformeGastosExtrasCobrados),
        QString::fromLatin1(TFInformeGastosExtrasACobrar),
        QString::fromLatin1(TFAlquileresTemporales),
        QString::fromLatin1(TFLiquidacionesAlqTmp),
        QString::fromLatin1(TFGeneradorDePagares),
        QString::fromLatin1(TFReservaDeAlquilerABM),
        QString::fromLatin1(TFPantallaInicial),
    };
    return todas;
}
}

namespace {
// Holds the one registered factory. As a static inside a function it is built on first use, so a
// registration made while the globals of another unit are being constructed still finds it ready.
FabricaDMPagoAlquiler &fabricaDMPagoAlquiler()
{
    static FabricaDMPagoAlquiler f;
    return f;
}
}

// A later registration replaces the earlier one; there is no list of factories.
void RegistrarDMPagoAlquiler(FabricaDMPagoAlquiler fabrica)
{
    fabricaDMPagoAlquiler() = std::move(fabrica);
}

// Null when no factory has been registered, so the caller must test the result. The caller owns
// the object through the unique_ptr; duenio is just passed on to the factory.
std::unique_ptr<ITFDMPagoAlquiler> CrearDMPagoAlquiler(QObject *duenio)
{
    return fabricaDMPagoAlquiler() ? fabricaDMPagoAlquiler()(duenio) : nullptr;
}

std::optional<TPersona> ElegirPersona(QWidget *padre, const QString &titulo, Conexion *conexion, const QString &tipo,
                                      bool permitirAgregar)
{
    DialogoRegistrado<ITFBuscarPersona> buscar(Ventanas::TFBuscarPersona, padre);
    if (!buscar)
        return std::nullopt;
    // The connection goes in through the search window's base class, hence the cast from the
    // dialog instead of a call on the interface. With a null conexion, or a dialog of another
    // base, the window keeps the connection it already has.
    if (auto *base = dynamic_cast<TFFormBaseBuscar *>(buscar.Dialogo()); base && conexion)
        base->SetConexion(conexion);
    buscar->SetTitulo(titulo);
    buscar->SetTipoPersona(tipo);
    if (!permitirAgregar)
        buscar->OcultarAgregar();
    if (buscar.Ejecutar() != QDialog::Accepted)
        return std::nullopt;
    // The person is placed in the returned optional before buscar is destroyed, so the result does
    // not depend on the window.
    return buscar->PersonaElegida();
}

// Looks the person up by id first and returns without opening any window when found. Only a failed
// lookup leads to ElegirPersona, whose empty result then means that nobody was chosen.
std::optional<TPersona> BuscarOElegirPersona(QWidget *padre, int idPersona, const QString &titulo, Conexion *conexion,
                                             const QString &tipo)
{
    // The lookup needs an actual connection, so a conexion that may be null passes through
    // ConexionDeTrabajo; ElegirPersona below receives the original pointer and deals with null
    // itself.
    if (std::optional<TPersona> hallada =
            BuscarPersonaPorId(ConexionDeTrabajo(conexion), ContextoDeTrabajo::Actual(), idPersona, tipo))
        return hallada;
    return ElegirPersona(padre, titulo, conexion, tipo);
}

std::optional<PersonaEditada> EditarPersona(QWidget *padre, const QString &modo, int idPersona, const QString &rotulo,
                                            Conexion *conexion, bool permitirModificar)
{
    DialogoRegistrado<ITFPersonaABM> editor(Ventanas::TFPersonaABM, padre);
    if (!editor)
        return std::nullopt;
    // Unlike in ElegirPersona, the pointer is handed over even when null. It is set before
    // Inicializar, which receives the id of the person to edit.
    editor->SetConexion(conexion);
    editor->Inicializar(modo, idPersona, rotulo);
    if (!permitirModificar)
        editor->PermitirModificar(false);
    if (editor.Ejecutar() != QDialog::Accepted)
        return std::nullopt;
    // A new person has no id until it is saved, so in mode "A" the id comes from the editor:
    // called with 0 and saved as 57, the result carries 57. In another mode, such as "M" with 12,
    // the 12 passed in is returned. The name is read from the editor in both cases, since it may
    // have been changed there.
    return PersonaEditada{modo == QLatin1String("A") ? editor->GetIdPersona() : idPersona, editor->NombrePersona()};
}

// Borrows the rental expense window to ask for a description and an amount. Nothing is stored
// here: the caller receives both values and decides what to do with them.
std::optional<LineaDeDinero> PedirLineaDeDinero(QWidget *padre, const QString &titulo)
{
    DialogoRegistrado<ITFGastoDeAlquilerABM> gasto(Ventanas::TFGastoDeAlquilerABM, padre);
    if (!gasto)
        return std::nullopt;
    gasto->Inicializar(QLatin1Char('A'), QString(), Importe(), false);
    gasto->MostrarTrasladoALiquidacion(false);
    // An empty title keeps the window's own.
    if (!titulo.isEmpty())
        gasto->SetTitulo(titulo);
    if (gasto.Ejecutar() != QDialog::Accepted)
        return std::nullopt;
    return LineaDeDinero{gasto->Descripcion(), gasto->Monto()};
}

// The result depends on the CUIT alone; avisar merely decides whether a refusal is explained to
// the user.
bool ClienteFacturable(const TPersona &persona, bool avisar)
{
    const bool valido = Facturacion::CuitFacturable(persona.CUIT);
    // A name that is empty or only blanks would leave a gap in the sentence, so "el cliente" takes
    // its place.
    if (!valido && avisar)
        MostrarInformacion(QStringLiteral("No se puede emitir el comprobante electrónico: %1 no tiene un CUIT "
                                          "válido. Complete el CUIT en los datos de la persona y vuelva a intentarlo.")
                               .arg(persona.Nombre.trimmed().isEmpty() ? QStringLiteral("el cliente")
                                                                       : persona.Nombre.trimmed()));
    return valido;
}

// Both rights are required: opening the parameters entry of the menu and modifying in the general
// module.
bool PuedeEditarParametrosDePagos()
{
    return Derechos::PuedeAbrir(AperturaDelMenu::Parametros) && Derechos::PuedeModificar(Derechos::ModuloGeneral);
}

// Shows the refusal itself, so a caller that gets false just stops, without a second message.
bool ExigirEnvioPorMail()
{
    if (Derechos::PuedeEnviarMail())
        return true;
    MostrarAdvertencia(Derechos::TextoSinPermisoMail());
    return false;
}

// The WhatsApp counterpart of ExigirEnvioPorMail, with its own right and text.
bool ExigirEnvioPorWhatsApp()
{
    if (Derechos::PuedeEnviarWhatsApp())
        return true;
    MostrarAdvertencia(Derechos::TextoSinPermisoWhatsApp());
    return false;
}

bool EditarParametrosDePagos(QWidget *padre)
{
    // Refused without a message, before any window is created.
    if (!PuedeEditarParametrosDePagos())
        return false;
    DialogoRegistrado<ITFParametrosProyecto> parametros(Ventanas::TFParametrosProyecto, padre);
    if (!parametros)
        return false;
    parametros->Inicializar(false, false, true, false);
    if (parametros.Ejecutar() != QDialog::Accepted)
        return false;
    // The global variables are reloaded before returning, so a caller that goes on after true
    // works with the new values. DM is null while no data module exists.
    if (DM)
        DM->RecargarVariablesGlobales();
    // A save stored by an earlier attempt was said so by the window.
    if (!parametros->GrabadoAntes())
        MostrarInformacion(QStringLiteral("¡Se actualizaron los parámetros con éxito!"));
    // True also when an earlier attempt had stored the save; just the message is left out in that
    // case.
    return true;
}

// Asks the invoice editor itself by preparing one for a new invoice and never showing it; the
// editor is freed on return. False also when that window is not available.
bool PuedeEmitirComprobantes(QWidget *padre)
{
    DialogoRegistrado<ITFFacturaABM> editor(Ventanas::TFFacturaABM, padre);
    if (!editor)
        return false;
    // Mode "A" with id 0 stands for a new record, and the question below is put to the editor in
    // that state.
    editor->Inicializar(QStringLiteral("A"), 0);
    return editor->PuedeEmitir();
}
