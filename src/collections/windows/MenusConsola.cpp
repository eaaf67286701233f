// The payments console's menus ("Opciones del contrato", "Útiles" and the
// grid's pop-up), the state of every action, the row colours and the
// settlements it starts.
#include "collections/windows/PagosAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/ConceptosProgramados.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/rules/ReglasDeCobro.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/prints/ReciboInquilino.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "owners/engine/LiquidacionDesdeConsola.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/SendWhatsApp.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "owners/interface/RegistroPropietarios.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kNoDisponible = QStringLiteral("Esta función todavía no está disponible en esta versión de Vardelia.");

// A registered window of another subsystem, cast to what the console needs
// of it; nullptr (after saying so) when this version does not include it.
template <typename I>
std::pair<std::unique_ptr<QDialog>, I *> registrada(const char *clase, QWidget *padre)
{
    std::unique_ptr<QDialog> v(CrearDialogoRegistrado(clase, padre));
    I *i = dynamic_cast<I *>(v.get());
    if (!i) {
        MostrarInformacion(kNoDisponible);
        // Both halves of the pair end up null, so callers need to test just the interface pointer.
        v.reset();
    }
    // The interface pointer borrows the dialog owned by the first half and stays valid through the
    // move. Callers must keep that first half alive for as long as they use the second, which is
    // why they bind both, even where they mostly work with the interface.
    return {std::move(v), i};
}

// The actions that open, or make without showing it, what the main menu's
// entries open, and that opening: each is enabled by the right of those
// entries and asks it again when used (TFPagosAlquiler::sigueSuEntrada).
// The other actions are the console's own.
const QHash<QString, AperturaDelMenu> &AperturasDeLasAcciones()
{
    using A = AperturaDelMenu;
    // Built once, on the first call, and then shared by AplicarAcciones and sigueSuEntrada. The
    // keys are the object names given in construirMenus, matched as text: renaming an action there
    // without changing it here takes it out of the table, and then it no longer follows the right
    // of its entry.
    static const QHash<QString, A> aperturas = {
        {"AParametros", A::Parametros},
        {"AVerInquilino", A::Personas},
        {"AVerPropietario", A::Personas},
        {"AGastosFijosInmueble", A::Inmuebles},
        {"ADetallesInmueble", A::Inmuebles},
        {"AModificarInmueble", A::Inmuebles},
        {"AGastosContrato", A::Contratos},
        {"AAjustesEscalonados", A::Contratos},
        {"ADetallesContrato", A::Contratos},
        {"AImprimirContrato", A::Contratos},
        {"AModificarContrato", A::Contratos},
        {"ARenovarContrato", A::Contratos},
        {"ADeudaInquilino", A::DeudaDelInquilino},
        {"ADeudaMail", A::DeudaDelInquilino},
        {"AAlarmasAlquiler", A::AlarmasDeAlquiler},
        {"APagarAlPropietario", A::PagosAlPropietario},
        {"AVerPagoPropietario", A::PagosAlPropietario},
        {"AFacturarHonorarios", A::PagosAlPropietario},
        // The fee invoice belongs to the owner payment.
        {"AVerFacturaHonorarios", A::PagosAlPropietario},
        {"AGenerarLiquidacion", A::Liquidaciones},
        {"ANuevaLiquidacion", A::Liquidaciones},
        {"AVerLiquidacion", A::Liquidaciones},
        {"ALiquidacionAutomatica", A::Liquidaciones},
        {"ALiquidacionesSeleccionadas", A::Liquidaciones},
        {"AEliminarLiquidacion", A::Liquidaciones},
        {"ADeudaPropietario", A::DeudaAlPropietario},
        {"AFacturarAlquiler", A::Comprobantes},
        {"AReciboElectronico", A::Comprobantes},
        {"AVerFacturaAlquiler", A::Comprobantes},
        {"AVerReciboElectronico", A::Comprobantes},
        {"AGeneradorPagares", A::Pagares},
        {"AComprobanteGenerico", A::ComprobanteGenerico},
        {"AAvisoProxVto", A::WhatsApp},
        {"ADeudaWhatsApp", A::WhatsApp},
        {"ALiquidacionDisponible", A::WhatsApp},
        {"AEnviarCuponMail", A::Mail},
        // The guarantors' window sends the notice by mail or by WhatsApp.
        {"AAvisoGarantes", A::MailOWhatsApp},
    };
    return aperturas;
}

// The settlement editor on a new settlement of the owner, on `conexion`.
std::pair<std::unique_ptr<QDialog>, ITFLiquidacionPropABM *> nuevaLiquidacionDelPropietario(QWidget *padre,
                                                                                          Conexion *conexion,
                                                                                          int idPropietario)
{
    auto editor = registrada<ITFLiquidacionPropABM>(Ventanas::TFLiquidacionPropABM, padre);
    if (ITFLiquidacionPropABM *liquidacion = editor.second) {
        // The connection goes in before Inicializar, and the owner after it, on the blank
        // settlement that mode "A" with id 0 starts. Callers add what is particular to them
        // (period, collector, selected payment) to the returned editor before running it.
        liquidacion->SetConexion(conexion);
        liquidacion->Inicializar(QStringLiteral("A"), 0);
        liquidacion->SetPropietario(idPropietario);
    }
    return editor;
}
}


// ------------------------------------------------------------------ menus

QAction *TFPagosAlquiler::nuevaAccion(const QString &texto, const QString &nombre, void (TFPagosAlquiler::*slot)())
{
    // The window is the action's parent and destroys it, so m_acciones holds plain pointers and
    // frees nothing.
    auto *a = new QAction(texto, this);
    a->setObjectName(nombre);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    // The name is the key by which the menus, AplicarAcciones and the table of entry rights find
    // the action. It has to be unique: a second insert under the same name would replace the first
    // pointer in the map.
    m_acciones.insert(nombre, a);
    return a;
}

QAction *TFPagosAlquiler::Accion(const QString &nombre) const
{
    // An unknown name gives nullptr. The helpers of AplicarAcciones test for it, while the menu
    // lists of construirMenus pass the result straight to addAction, so a name put in those lists
    // must have been registered before.
    return m_acciones.value(nombre);
}

// Runs in a fixed order: create the actions, enrol the ones that are already members, then build
// the menus by looking names up. The grid, its selection model and the eight member actions
// enrolled below must exist before this is called. Nothing here decides what is enabled; that is
// left to AplicarAcciones.
void TFPagosAlquiler::construirMenus()
{
    using C = TFPagosAlquiler;
    // The texts carry accents and are read as UTF-8; the names are plain ASCII identifiers, for
    // which Latin-1 is enough.
    const auto a = [this](const char *texto, const char *nombre, void (C::*slot)()) {
        return nuevaAccion(QString::fromUtf8(texto), QString::fromLatin1(nombre), slot);
    };
    // pop-up
    a("Generar liquidación al propietario", "AGenerarLiquidacion", &C::AGenerarLiquidacionExecute);
    a("Pagarle al Propietario", "APagarAlPropietario", &C::APagarAlPropietarioExecute);
    a("Ver detalle del pago al propietario", "AVerPagoPropietario", &C::AVerPagoPropietarioExecute);
    a("Ver detalles de liquidación", "AVerLiquidacion", &C::AVerLiquidacionExecute);
    a("Eliminar liquidación al propietario", "AEliminarLiquidacion", &C::AEliminarLiquidacionExecute);
    a("Generar liquidación automática", "ALiquidacionAutomatica", &C::ALiquidacionAutomaticaExecute);
    a("Imprimir pagos registrados", "AImprimirPagos", &C::AImprimirPagosExecute);
    a("Facturar honorarios electrónicamente vía AFIP", "AFacturarHonorarios", &C::AFacturarHonorariosExecute);
    a("Ver detalles de factura de honorarios", "AVerFacturaHonorarios", &C::AVerFacturaHonorariosExecute);
    a("Facturar alquiler electrónicamente vía AFIP ( a nombre del propietario )", "AFacturarAlquiler",
      &C::AFacturarAlquilerExecute);
    a("Ver detalles de factura del alquiler", "AVerFacturaAlquiler", &C::AVerFacturaAlquilerExecute);
    a("Recibo electrónico vía AFIP ( a nombre del propietario )", "AReciboElectronico", &C::AReciboElectronicoExecute);
    a("Ver detalles del recibo electrónico", "AVerReciboElectronico", &C::AVerReciboElectronicoExecute);
    // Opciones del contrato
    a("Alarmas del alquiler ( Agenda de avisos para el inquilino )", "AAlarmasAlquiler", &C::MostrarAlarmasExecute);
    a("Alarmas de liquidación ( Agenda de avisos para el propietario )", "AAlarmasLiquidacion",
      &C::AAlarmasLiquidacionExecute);
    a("Programar conceptos para el propietario ", "AConceptosPropietario", &C::AConceptosPropietarioExecute);
    a("Ver gastos del contrato", "AGastosContrato", &C::AGastosContratoExecute);
    a("Ver ajustes de precios escalonados", "AAjustesEscalonados", &C::AAjustesEscalonadosExecute);
    a("Ver gastos fijos del inmueble", "AGastosFijosInmueble", &C::AGastosFijosInmuebleExecute);
    a("Detalles del contrato", "ADetallesContrato", &C::ADetallesContratoExecute);
    a("Detalles de inmueble", "ADetallesInmueble", &C::ADetallesInmuebleExecute);
    a("Ver datos del inquilino", "AVerInquilino", &C::AVerInquilinoExecute);
    a("Ver datos del propietario", "AVerPropietario", &C::AVerPropietarioExecute);
    a("Modificar inmueble", "AModificarInmueble", &C::AModificarInmuebleExecute);
    a("Modificar datos del contrato", "AModificarContrato", &C::AModificarContratoExecute);
    a("Modificar día de vencimiento", "AModificarDiaVto", &C::AModificarDiaVtoExecute);
    a("Actualizar comisión inmobiliaria", "AActualizarComision", &C::AActualizarComisionExecute);
    a("Detalle de deuda del inquilino", "ADeudaInquilino", &C::ADeudaInquilinoExecute);
    a("Detalle de deuda al propietario", "ADeudaPropietario", &C::ADeudaPropietarioExecute);
    a("Generar pagos previos del inquilino ( meses que el inquilino ya pagó )", "AGenerarPagosPrevios",
      &C::AGenerarPagosPreviosExecute);
    a("Generar liquidación previa múltiple del propietario ( meses que el propietario ya cobró )",
      "ALiquidacionesSeleccionadas", &C::ALiquidacionesSeleccionadasExecute);
    a("Nueva Liquidación al propietario", "ANuevaLiquidacion", &C::ANuevaLiquidacionExecute);
    a("Renovar contrato", "ARenovarContrato", &C::ARenovarContratoExecute);
    a("Rescisión ( Programar finalización anticipada del contrato )", "ARescision", &C::ARescisionExecute);
    a("Cancelar rescisión", "ACancelarRescision", &C::ACancelarRescisionExecute);
    a("Cancelar contrato ( Finaliza el contrato en este momento )", "ACancelarContrato", &C::ACancelarContratoExecute);
    a("Cambiar estado de Activo a Finalizado", "AFinalizarContrato", &C::AFinalizarContratoExecute);
    a("Eliminar todos los pagos del alquiler", "AEliminarTodosLosPagos", &C::AEliminarTodosLosPagosExecute);
    a("Eliminar definitivamente el contrato", "AEliminarContrato", &C::EliminarContrato);
    a("Habilitar Contrato ( Opción de Emergencia )", "AHabilitarContrato", &C::AHabilitarContratoExecute);
    // Útiles
    a("Configuración de parámetros", "AParametros", &C::AParametrosExecute);
    a("Imprimir comprobante genérico", "AComprobanteGenerico", &C::AComprobanteGenericoExecute);
    // Shares its slot with "ADetallesContrato". The slot asks the right under that other name,
    // which gives the same answer because both names map to the Contratos opening.
    a("Imprimir detalles del contrato", "AImprimirContrato", &C::ADetallesContratoExecute);
    a("Generador de pagarés", "AGeneradorPagares", &C::AGeneradorPagaresExecute);
    a("Imprimir próximo cupón de pago", "AImprimirCupon", &C::AImprimirCuponExecute);
    a("Enviar próximo cupón de pago por mail", "AEnviarCuponMail", &C::AEnviarCuponMailExecute);
    a("Enviar aviso de próximo vto por WhatsApp", "AAvisoProxVto", &C::AAvisoProxVtoExecute);
    a("Enviar deuda al inquilino por WhatsApp", "ADeudaWhatsApp", &C::ADeudaWhatsAppExecute);
    a("Enviar deuda al inquilino por mail", "ADeudaMail", &C::ADeudaMailExecute);
    a("Enviar aviso de deuda a garantes del alquiler", "AAvisoGarantes", &C::AAvisoGarantesExecute);
    a("Avisar al propietario de liquidación disponible por WhatsApp", "ALiquidacionDisponible",
      &C::ALiquidacionDisponibleExecute);
    a("Cambiar personas relacionadas al contrato", "ACambiarPersonas", &C::ACambiarPersonasExecute);
    // These actions are not created here. They enter the map so that the pop-up lists and
    // AplicarAcciones can reach them by name like the rest; the map takes the pointer as it is
    // now, so a later replacement of the member would not be seen.
    m_acciones.insert(QStringLiteral("AAsentarPagoInquilino"), AAsentarPagoInquilino);
    m_acciones.insert(QStringLiteral("APagosACuenta"), APagosACuenta);
    m_acciones.insert(QStringLiteral("AConceptosInquilino"), AConceptosInquilino);
    m_acciones.insert(QStringLiteral("AAdelantos"), AAdelantos);
    m_acciones.insert(QStringLiteral("ANuevoPago"), ANuevoPago);
    m_acciones.insert(QStringLiteral("AModificarPago"), AModificarPago);
    m_acciones.insert(QStringLiteral("AEliminarPago"), AEliminarPago);
    m_acciones.insert(QStringLiteral("AVerDetalle"), AVerDetalle);

    // An empty string in a list stands for a separator; the other strings must be names already in
    // m_acciones.
    const auto agregar = [this](QMenu *menu, const QList<const char *> &nombres) {
        for (const char *n : nombres) {
            if (!*n)
                menu->addSeparator();
            else
                menu->addAction(Accion(QString::fromLatin1(n)));
        }
    };
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MOpciones = MenuBar->addMenu(QStringLiteral("Opciones del contrato"));
    agregar(MOpciones, {"AAlarmasAlquiler", "AAlarmasLiquidacion", "AConceptosInquilino", "AConceptosPropietario",
                        "AAdelantos", "AGastosContrato", "AAjustesEscalonados", "AGastosFijosInmueble", "",
                        "ADetallesContrato", "ADetallesInmueble", "AVerInquilino", "AVerPropietario",
                        "AModificarInmueble", "AModificarContrato", "AModificarDiaVto", "AActualizarComision", "",
                        "ADeudaInquilino", "ADeudaPropietario", "", "AGenerarPagosPrevios",
                        "ALiquidacionesSeleccionadas", "ANuevaLiquidacion", "", "ARenovarContrato", "ARescision",
                        "ACancelarRescision", "ACancelarContrato", "AFinalizarContrato", ""});
    // The submenu is inserted between two calls to agregar because menu entries appear in the
    // order they are added: it has to come after the separator that closes the first list and
    // before "AHabilitarContrato".
    MEliminar = MOpciones->addMenu(QStringLiteral("Eliminar "));
    agregar(MEliminar, {"AEliminarTodosLosPagos", "", "AEliminarContrato"});
    agregar(MOpciones, {"AHabilitarContrato"});
    MUtiles = MenuBar->addMenu(QStringLiteral("Útiles"));
    agregar(MUtiles, {"AParametros", "", "AComprobanteGenerico", "AImprimirPagos", "AImprimirContrato",
                      "AGeneradorPagares", "", "AImprimirCupon", "AEnviarCuponMail", "AAvisoProxVto", "",
                      "ADeudaWhatsApp", "ADeudaMail", "AAvisoGarantes", "ALiquidacionDisponible", ""});
    MAvanzado = MUtiles->addMenu(QStringLiteral("Avanzado"));
    agregar(MAvanzado, {"ACambiarPersonas"});
    // Given to the layout as its menu bar, it sits above the contents and takes its own height
    // from them, without being one of the layout's items. The client area must therefore already
    // have a layout.
    AreaCliente()->layout()->setMenuBar(MenuBar);

    // The grid's pop-up.
    MPopup = new QMenu(this);
    agregar(MPopup, {"AVerDetalle", "", "ANuevoPago", "AModificarPago", "AEliminarPago", "APagosACuenta", "",
                     "AGenerarLiquidacion", "APagarAlPropietario", "AVerPagoPropietario", "AVerLiquidacion",
                     "AEliminarLiquidacion", "", "AAsentarPagoInquilino", "", "ALiquidacionAutomatica", "",
                     "AImprimirPagos", ""});
    // The default action is drawn emphasised in the pop-up; this alone does not tie it to any
    // click on the grid.
    MPopup->setDefaultAction(AVerDetalle);
    // No member keeps this submenu or the receipt one: the pop-up owns them, and AplicarAcciones
    // works on their entries through the action names.
    QMenu *factura = MPopup->addMenu(QStringLiteral("Factura electrónica AFIP"));
    agregar(factura, {"AFacturarHonorarios", "AVerFacturaHonorarios", "", "AFacturarAlquiler", "AVerFacturaAlquiler"});
    QMenu *recibo = MPopup->addMenu(QStringLiteral("Recibo electrónico AFIP"));
    agregar(recibo, {"AReciboElectronico", "AVerReciboElectronico"});
    // Both start hidden and are shown by AplicarAcciones when the contract's state calls for them:
    // a stored rescission on an active contract for the first, a contract that is not active for
    // the second.
    Accion("ACancelarRescision")->setVisible(false);
    Accion("AHabilitarContrato")->setVisible(false);

    // Paid by the tenant, or paid to the owner while the tenant still owes the
    // month; the text follows the balance.
    DBSGPagos->SetPintorCelda([this](const QModelIndex &i, EstiloCelda &e) {
        // Runs for each painted cell, so it reads the balances already kept in m_saldos and
        // computes none. An index outside the loaded rows keeps the default style.
        const int fila = i.row();
        if (fila < 0 || fila >= qPagos.CantidadFilas())
            return;
        const bool debe = HaySaldo(m_saldos.value(LeerEntero(qPagos.Valor(fila, "idPago"), 0)));
        e.texto = debe ? QColor(0xc0, 0, 0) : QColor(0, 0x80, 0);
        // The first column answers a different question from the text colour, and the two can
        // disagree. A row with PagadoPorInq "Sí" and a balance pending shows red text on a green
        // first cell; one with no balance and not marked as paid shows green text on orange.
        if (i.column() == 0) {
            const bool pagado = LeerTexto(qPagos.Valor(fila, "PagadoPorInq")) == QStringLiteral("Sí");
            e.fondo = pagado ? QColor(0x9c, 0xd8, 0x9c) : QColor(0xf4, 0xb0, 0x60);
        }
    });
    // The connection belongs to the selection model the grid has at this moment. Giving the grid
    // another model later creates a new selection model, and moving between rows would then stop
    // updating the actions until this is connected again.
    connect(DBSGPagos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { AplicarAcciones(); });
}

bool TFPagosAlquiler::sigueSuEntrada(const char *accion)
{
    // A name without an entry in the table answers true, so the text passed must match its key
    // exactly. "APagarAlPropietario" is answered by the right to open PagosAlPropietario;
    // "AAdelantos", which is not in the table, passes without asking anything.
    const auto &aperturas = AperturasDeLasAcciones();
    const auto it = aperturas.constFind(QString::fromLatin1(accion));
    return it == aperturas.cend() || Derechos::PuedeAbrir(it.value());
}

bool TFPagosAlquiler::veLiquidaciones()
{
    // Asked by the bulk generation, which can also start from GenerarLiquidacionesDeTodos, where
    // no menu action has checked the entry's right beforehand.
    return Derechos::PuedeAbrir(AperturaDelMenu::Liquidaciones);
}

// Every action's state from the contract, the rights, read-only mode and the
// selected row, in one place (refresh and every opening of the pop-up).
void TFPagosAlquiler::AplicarAcciones()
{
    const TAlquiler &a = m_alquiler;
    // The order matters: whether the query is empty is asked once it is known to be open. From
    // here on "hay" means that there is at least one payment listed.
    const bool hay = qPagos.Abierto() && !qPagos.Vacio();
    const bool lectura = Derechos::EsSoloLectura();
    const int modulo = ModulosSistema.Alquileres;
    // Read-only mode is folded into the three rights, so the rules below that use alta,
    // modificacion or baja need no separate test for it.
    const bool alta = !lectura && Derechos::PuedeAgregar(modulo);
    const bool modificacion = !lectura && Derechos::PuedeModificar(modulo);
    const bool baja = !lectura && Derechos::PuedeEliminar(modulo);
    // A cancelled contract still accepts changes to its payments although it is no longer active;
    // one that is neither active nor cancelled does not.
    const bool operable = a.activo || a.GetCancelado();
    // Names that are not registered are skipped without a word, so a misspelt one here leaves its
    // action in whatever state it had.
    const auto poner = [this](const char *nombre, bool habilitada) {
        if (QAction *x = Accion(QString::fromLatin1(nombre)))
            x->setEnabled(habilitada);
    };
    const auto ver = [this](const char *nombre, bool visible) {
        if (QAction *x = Accion(QString::fromLatin1(nombre)))
            x->setVisible(visible);
    };
    // What the main menu's entries open starts enabled; the rules below and
    // then the entries' right decide.
    const auto &aperturas = AperturasDeLasAcciones();
    // The reset is needed because some of these actions have no rule of their own below.
    // "ADeudaPropietario", for example, is touched again just to be disabled when its entry's
    // right is missing; without this step, one pass without the right would leave it disabled
    // after the right came back.
    for (auto it = aperturas.cbegin(); it != aperturas.cend(); ++it)
        if (QAction *x = Accion(it.key()))
            x->setEnabled(true);

    ANuevoPago->setEnabled(operable && alta);
    AModificarPago->setEnabled(operable && hay && modificacion);
    AEliminarPago->setEnabled(operable && hay && baja);
    AVerDetalle->setEnabled(hay);
    for (QAction *b : {ANuevoPago, AModificarPago, AEliminarPago})
        b->setVisible(true);
    // The toolbar goes by the active state and not by "operable": on a cancelled contract it is
    // hidden, while the pop-up still carries the add, modify and delete actions.
    TBPagos->setVisible(a.activo);

    // The row.
    const int fila = hay ? qPagos.FilaActual() : -1;
    // Without a current row this gives a null value, which the integer readers below turn into 0,
    // so the "greater than 0" rules come out false without testing the row again.
    const auto valor = [&](const char *campo) {
        return fila >= 0 ? qPagos.Valor(fila, QString::fromLatin1(campo)) : QVariant();
    };
    // False has two meanings, no row or a row not handed over yet. That is why the rules that need
    // a payment still to be handed over combine "fila >= 0" with "!alProp".
    const bool alProp = fila >= 0 && !valor("idPagoApropietario").isNull();
    const bool porInq = fila >= 0 && LeerTexto(valor("PagadoPorInq")) == QStringLiteral("Sí");
    // Invoiced by the agency's fee invoice or by an electronic voucher, which
    // alone has a voucher to show.
    const bool honorariosFacturados = LeerTexto(valor("Facturado")) == QStringLiteral("Sí");
    // Kept apart from the flag above because a row can be invoiced and have no voucher to open:
    // with Facturado "Sí" and idFacturacionProp 0, both invoicing the fees and viewing their
    // invoice end up disabled.
    const bool facturaElectronicaDeHonorarios = LeerEntero(valor("idFacturacionProp"), 0) > 0;
    const bool alquilerFacturado = LeerEntero(valor("IdFacturacionTercero"), 0) > 0;
    const bool reciboElectronico = LeerEntero(valor("idReciboElectronico"), 0) > 0;
    // This company setting blocks issuing the rent invoice and the electronic receipt; viewing one
    // that already exists does not depend on it.
    const bool facturarInq = !ParametrosEmpresa.ocultarFacturacionPagosInquilino;
    poner("AAsentarPagoInquilino", fila >= 0 && !porInq && alta);
    poner("APagosACuenta", fila >= 0);
    poner("AGenerarLiquidacion", fila >= 0 && !alProp && alta);
    // Paying the owner asks for one condition more than settling. On a row that is not handed over
    // and that the tenant has not paid, "AGenerarLiquidacion" is enabled with the right to add,
    // while this one stays disabled.
    poner("APagarAlPropietario", fila >= 0 && !alProp && porInq && alta);
    poner("ALiquidacionAutomatica", fila >= 0 && !alProp && alta);
    poner("AVerPagoPropietario", alProp);
    // A payment to the owner can exist without a settlement behind it, so the settlement's own id
    // is tested besides the handover.
    poner("AVerLiquidacion", alProp && LeerEntero(valor("IdLiquidacionDePago"), 0) > 0);
    poner("AEliminarLiquidacion", alProp && baja);
    // The fee invoice is made from the owner payment (AFacturarHonorariosExecute starts from its
    // id), hence the requirement that the row be handed over.
    poner("AFacturarHonorarios", alProp && !honorariosFacturados && modificacion);
    poner("AVerFacturaHonorarios", alProp && facturaElectronicaDeHonorarios);
    poner("AFacturarAlquiler", fila >= 0 && !alquilerFacturado && facturarInq && modificacion);
    poner("AVerFacturaAlquiler", alquilerFacturado);
    poner("AReciboElectronico", fila >= 0 && !reciboElectronico && facturarInq && modificacion);
    poner("AVerReciboElectronico", reciboElectronico);
    poner("AImprimirPagos", hay);

    // The contract's state.
    const bool activo = a.activo;
    // From here the contract's state mostly decides what is visible, and the rights further down
    // decide what is enabled. The two are independent: an action can be used from a menu when it
    // is both.
    const bool rescision = a.TieneRescision();
    ver("ARenovarContrato", !activo);
    // Prior payments are offered just while the contract has none listed, the same condition that
    // shows the link of the empty grid further down.
    ver("AGenerarPagosPrevios", activo && !hay);
    // On an active contract a rescission can be programmed unless it has no end date limit
    // (sinLimite); on one that is not active the entry stays to consult a rescission already
    // stored, and disappears if there is none.
    ver("ARescision", activo ? !a.sinLimite : rescision);
    ver("ACancelarRescision", activo && rescision);
    for (const char *n : {"ADeudaInquilino", "AAjustesEscalonados", "AModificarInmueble", "AModificarContrato",
                          "ACancelarContrato", "AFinalizarContrato"})
        ver(n, activo);
    // The entry of a submenu is its menuAction. Hiding the QMenu itself would act on the pop-up
    // window and leave the entry in the parent menu.
    MEliminar->menuAction()->setVisible(activo);
    MAvanzado->menuAction()->setVisible(activo);
    ver("AHabilitarContrato", !activo);
    for (const char *n : {"AImprimirCupon", "AEnviarCuponMail", "AAvisoProxVto"})
        poner(n, activo);

    // Rights.
    for (const char *n : {"AAdelantos", "AModificarDiaVto", "AActualizarComision", "ACancelarRescision",
                          "ACancelarContrato", "AHabilitarContrato", "AGastosContrato", "AAjustesEscalonados",
                          "AGastosFijosInmueble", "AModificarInmueble", "AModificarContrato", "AFinalizarContrato",
                          "AConceptosInquilino", "AConceptosPropietario", "ARenovarContrato"})
        poner(n, modificacion);
    // A stored rescission opens read-only for anyone; programming one needs the right.
    poner("ARescision", modificacion || rescision);
    for (const char *n : {"AEliminarTodosLosPagos", "AEliminarContrato"})
        poner(n, baja);
    MEliminar->setEnabled(baja);
    poner("AGenerarPagosPrevios", alta);
    for (const char *n : {"ALiquidacionesSeleccionadas", "ANuevaLiquidacion"})
        poner(n, alta);
    // A rule of its own, computed by the same function family that edits the parameters; the loop
    // below can still disable it through the Parametros entry, but does not enable it.
    poner("AParametros", PuedeEditarParametrosDePagos());
    // What the main menu's entries open follows their right.
    for (auto it = aperturas.cbegin(); it != aperturas.cend(); ++it)
        if (QAction *x = Accion(it.key()); x && !Derechos::PuedeAbrir(it.value()))
            x->setEnabled(false);
    // The debt detail opened to send it by mail follows the mail sender's
    // entry too, as every way to a sender does.
    if (!Derechos::PuedeEnviarMail())
        poner("ADeudaMail", false);
    // A name of the header shows itself a link while its action may run.
    for (QLabel *etiqueta : {LInmueble, LInquilino, LPropietario, LDuracion, LRescision}) {
        // Done after the last change to the actions, because the cursor reflects both their
        // enabled and visible state as it stands now. A label without an action gets the plain
        // arrow.
        const QAction *x = accionDeEtiqueta(etiqueta);
        etiqueta->setCursor(x && x->isEnabled() && x->isVisible() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The empty grid's link opens the same generator.
    LVariosPagos->setVisible(activo && !hay && alta);
    // While a bulk settlement runs, nothing else changes the payments.
    if (LiquidacionesEnCurso()) {
        // The containers are disabled and not the actions, so the states computed above are left
        // intact under them. The three settings are undone together in the other branch, on the
        // next pass after the run has ended.
        MenuBar->setEnabled(false);
        TBPagos->setEnabled(false);
        DBSGPagos->setContextMenuPolicy(Qt::NoContextMenu);
    } else {
        MenuBar->setEnabled(true);
        TBPagos->setEnabled(true);
        DBSGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    // Read-only: no main menu and no pop-up, only the detail by double click.
    MenuBar->setVisible(!lectura);
}

void TFPagosAlquiler::mostrarPopup(const QPoint &p)
{
    // The grid keeps its custom context menu policy in read-only mode, so the request still
    // arrives and has to be dropped here.
    if (Derechos::EsSoloLectura())
        return;
    // Computed again right before showing, since the rights or the row may have changed since the
    // last refresh.
    AplicarAcciones();
    // The position comes in viewport coordinates, as scrolling widgets report it; mapping it from
    // the grid itself would shift the menu by the height of the header.
    MPopup->exec(DBSGPagos->viewport()->mapToGlobal(p));
}

// ------------------------------------------------------- opened windows

void TFPagosAlquiler::MostrarAlarmasExecute()
{
    if (!sigueSuEntrada("AAlarmasAlquiler"))
        return;
    auto [v, alarmas] = registrada<ITFAlarmasDeAlquiler>(Ventanas::TFAlarmasDeAlquiler, this);
    if (!alarmas)
        return;
    // Loading the alarms can fail. The failure is reported and the window is destroyed without
    // having been shown, so the user does not face an empty one.
    try {
        alarmas->Inicializar(m_alquiler, false);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::AAlarmasLiquidacionExecute()
{
    auto [v, alarmas] = registrada<ITFAlarmasDeLiquidacion>(Ventanas::TFAlarmasDeLiquidacion, this);
    if (!alarmas)
        return;
    alarmas->SetConexion(m_conexion);
    alarmas->Inicializar(m_alquiler.Inmueble.Propietario.idPersona, m_alquiler.GetNombrePropietario());
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::AConceptosPropietarioExecute()
{
    // Lives on the stack although it has a parent: it is destroyed at the end of this function and
    // leaves the parent's list of children then. It works on the console's own contract through
    // the pointer, which outlives it.
    TFConceptosProgramadosParaPropietario v(this);
    v.SetConexion(m_conexion);
    v.Inicializar(&m_alquiler);
    Modal::Ejecutar(v);
}

bool TFPagosAlquiler::abrirContrato(const QString &modo, bool bloquear, bool *grabadoAntes)
{
    auto [v, contrato] = registrada<ITFAlquilerABM>(Ventanas::TFAlquilerABM, this);
    if (!contrato)
        return false;
    contrato->Inicializar(modo, m_idAlquiler);
    if (bloquear)
        contrato->BloquearInmuebleEInquilino();
    // True means that there may be something to read again, which is what the callers use it for.
    // The consultation mode "D" answers false even when the window is closed with OK.
    const bool grabado = Modal::Ejecutar(*v) == ResultadoModal::OK && modo != QLatin1String("D");
    // Written once the editor has been run; when the editor is not available the caller's variable
    // is left untouched, so it must come in already initialised.
    if (grabadoAntes)
        *grabadoAntes = grabado && contrato->GrabadoAntes();
    // The editor is destroyed on return, which is why GrabadoAntes is read before and handed out
    // through the pointer.
    return grabado;
}

void TFPagosAlquiler::AGastosContratoExecute()
{
    if (!sigueSuEntrada("AGastosContrato"))
        return;
    if (abrirContrato(QStringLiteral("X")))
        recargar();
}

void TFPagosAlquiler::AAjustesEscalonadosExecute()
{
    if (!sigueSuEntrada("AAjustesEscalonados"))
        return;
    if (abrirContrato(QStringLiteral("Y")))
        recargar();
}

void TFPagosAlquiler::ADetallesContratoExecute()
{
    if (!sigueSuEntrada("ADetallesContrato"))
        return;
    abrirContrato(QStringLiteral("D"));
}

void TFPagosAlquiler::AModificarContratoExecute()
{
    if (!sigueSuEntrada("AModificarContrato"))
        return;
    bool antes = false;
    // The second argument locks the property and the tenant: from here the contract's data can be
    // changed, but not which property it is for or who rents it.
    if (!abrirContrato(QStringLiteral("M"), true, &antes))
        return;
    // Reloaded before the message, so that the window behind it already shows the new data.
    recargar();
    // A change found stored by an earlier attempt was said so by the editor.
    if (!antes)
        MensajeInformacion(QStringLiteral("Se modificó correctamente el contrato de alquiler."));
}

bool TFPagosAlquiler::abrirInmueble(const QString &modo, int solapa)
{
    auto [v, inmueble] = registrada<ITFInmuebleABM>(Ventanas::TFInmuebleABM, this);
    if (!inmueble)
        return false;
    inmueble->Inicializar(modo, m_alquiler.Inmueble.idInmueble);
    // The tab is chosen after Inicializar. A negative value leaves the editor on the tab it opens
    // with.
    if (solapa >= 0)
        inmueble->SetSolapa(solapa);
    return Modal::Ejecutar(*v) == ResultadoModal::OK && modo != QLatin1String("D");
}

void TFPagosAlquiler::AGastosFijosInmuebleExecute()
{
    if (!sigueSuEntrada("AGastosFijosInmueble"))
        return;
    // Opens the whole property editor in modification mode, placed on the fixed expenses tab; a
    // change on any tab is therefore stored, and the console reloads.
    if (abrirInmueble(QStringLiteral("M"), ITFInmuebleABM::SolapaGastosFijos))
        recargar();
}

void TFPagosAlquiler::ADetallesInmuebleExecute()
{
    if (!sigueSuEntrada("ADetallesInmueble"))
        return;
    abrirInmueble(QStringLiteral("D"));
}

void TFPagosAlquiler::AModificarInmuebleExecute()
{
    if (!sigueSuEntrada("AModificarInmueble"))
        return;
    if (abrirInmueble(QStringLiteral("M")))
        recargar();
}

void TFPagosAlquiler::abrirPersona(int idPersona, const QString &rotulo)
{
    if (EditarPersona(this, QStringLiteral("M"), idPersona, rotulo, m_conexion))
        recargar();
}

void TFPagosAlquiler::AVerInquilinoExecute()
{
    if (!sigueSuEntrada("AVerInquilino"))
        return;
    abrirPersona(m_alquiler.Inquilino.idPersona, QStringLiteral("Inquilino"));
}

void TFPagosAlquiler::AVerPropietarioExecute()
{
    if (!sigueSuEntrada("AVerPropietario"))
        return;
    abrirPersona(m_alquiler.Inmueble.Propietario.idPersona, QStringLiteral("Propietario"));
}

void TFPagosAlquiler::ADeudaInquilinoExecute()
{
    if (!sigueSuEntrada("ADeudaInquilino"))
        return;
    auto [v, deuda] = registrada<ITFDetalleDeudaAlquiler>(Ventanas::TFDetalleDeudaAlquiler, this);
    if (!deuda)
        return;
    deuda->SetConexion(m_conexion);
    deuda->Inicializar(m_alquiler, true);
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::ADeudaMailExecute()
{
    // The mail right is asked second and just when the first one passes, so the user gets at most
    // one refusal. The debt window opened below is the same one used to consult the debt.
    if (!sigueSuEntrada("ADeudaMail") || !ExigirEnvioPorMail())
        return;
    ADeudaInquilinoExecute();
}

void TFPagosAlquiler::ADeudaPropietarioExecute()
{
    if (!sigueSuEntrada("ADeudaPropietario"))
        return;
    auto [v, deuda] = registrada<ITFDetalleDuedaPropietario>(Ventanas::TFDetalleDuedaPropietario, this);
    if (!deuda)
        return;
    deuda->Inicializar(m_alquiler.Inmueble.Propietario.idPersona, m_alquiler.GetNombrePropietario());
    // The window receives a pointer to the console's contract, valid during the modal run because
    // the console outlives it.
    deuda->SetAlquiler(&m_alquiler);
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::ARenovarContratoExecute()
{
    if (!sigueSuEntrada("ARenovarContrato"))
        return;
    auto [v, contrato] = registrada<ITFAlquilerABM>(Ventanas::TFAlquilerABM, this);
    if (!contrato)
        return;
    // A renewal is a new contract, not a change to this one: the editor starts blank in mode "A"
    // and gets the same property and tenant. The property goes by its code and the tenant by the
    // person's id.
    contrato->Inicializar(QStringLiteral("A"), 0);
    contrato->SetCodigoInmueble(m_alquiler.Inmueble.Codigo);
    contrato->SetInquilino(m_alquiler.Inquilino.idPersona);
    if (Modal::Ejecutar(*v) != ResultadoModal::OK)
        return;
    // The contract shown here has not changed, so nothing is reloaded; the flag records that
    // something was stored all the same. It is set before looking at GrabadoAntes because a
    // contract stored by an earlier attempt counts too.
    m_huboCambios = true;
    if (!contrato->GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se renovó correctamente el contrato de alquiler. Para ingresar al "
                                          "mismo, por favor cierre la ventana actual e ingrese al nuevo contrato"));
}

void TFPagosAlquiler::AParametrosExecute()
{
    // It asks the entry's right again.
    if (EditarParametrosDePagos(this))
        refrescar(false);
}

void TFPagosAlquiler::AComprobanteGenericoExecute()
{
    if (!sigueSuEntrada("AComprobanteGenerico"))
        return;
    TFImpresionGenerica v(this);
    // The voucher starts with no recipient, no amount and today's date. The date and the amount
    // are then opened for editing, as nothing from the contract fills them.
    v.SetDestinatario(QString(), QString(), QString());
    v.SetDatos(QString(), Importe(), Reloj::Hoy());
    v.HabilitarFecha(true);
    v.HabilitarMonto(true);
    v.MostrarRecaudadoras();
    Modal::Ejecutar(v);
}

void TFPagosAlquiler::AGeneradorPagaresExecute()
{
    if (!sigueSuEntrada("AGeneradorPagares"))
        return;
    auto [v, pagares] = registrada<ITFGeneradorDePagares>(Ventanas::TFGeneradorDePagares, this);
    if (!pagares)
        return;
    pagares->SetDeudor(m_alquiler.Inquilino.idPersona);
    Modal::Ejecutar(*v);
}

// The debt as the header shows it; computed now when the header hides it.
QString TFPagosAlquiler::textoDeuda()
{
    try {
        return FormatearImporte(deudaDelContrato(), 2);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return FormatearImporte(Importe(), 2);
    }
}

void TFPagosAlquiler::enviarWhatsApp(const TPersona &persona, const QString &mensaje)
{
    // Asks no right by itself: the slots that use it ask for the WhatsApp entry before composing
    // the message. The window opens with everything filled in and is run modally.
    TFSendWhatsApp v(this);
    v.SetConexion(m_conexion);
    v.SetNombre(persona.Nombre);
    v.SetNumero(persona.celular);
    v.SetMensaje(mensaje);
    Modal::Ejecutar(v);
}

void TFPagosAlquiler::AAvisoProxVtoExecute()
{
    if (!sigueSuEntrada("AAvisoProxVto"))
        return;
    try {
        // The total a new payment would propose today, composed without any window.
        TAlquiler copia = m_alquiler;
        // The data module receives a pointer that is not const, so it works on a copy and the
        // contract on screen is not altered. The copy is declared first and is therefore destroyed
        // after the module that points to it.
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &conexion());
        dm.SetAlquiler(&copia);
        const Importe total = dm.ProponerPagoNuevo(Reloj::Hoy()).total;
        // Two separate figures go out: what a new payment would come to today and the contract's
        // debt. Either computation can throw, and in that case no notice is composed.
        EnviarAvisoProxVtoWhatsApp(m_idAlquiler, total, deudaDelContrato(), this, &conexion());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
}

void TFPagosAlquiler::ADeudaWhatsAppExecute()
{
    if (!sigueSuEntrada("ADeudaWhatsApp"))
        return;
    // The property is described as the header shows it, taking the label's tooltip when it has one
    // and its text otherwise. Without a current company the name goes empty.
    enviarWhatsApp(m_alquiler.Inquilino,
                   MensajeDeudaWhatsApp(m_alquiler.Inquilino.Nombre, textoDeuda(), LInmueble->toolTip().isEmpty()
                                                                                        ? LInmueble->text()
                                                                                        : LInmueble->toolTip(),
                                        EmpresaActual ? EmpresaActual->Nombre : QString()));
}

void TFPagosAlquiler::AAvisoGarantesExecute()
{
    if (!sigueSuEntrada("AAvisoGarantes"))
        return;
    auto [v, garantes] = registrada<ITFGarantesDeAlquiler>(Ventanas::TFGarantesDeAlquiler, this);
    if (!garantes)
        return;
    garantes->Inicializar(m_alquiler, textoDeuda());
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::ALiquidacionDisponibleExecute()
{
    if (!sigueSuEntrada("ALiquidacionDisponible"))
        return;
    enviarWhatsApp(m_alquiler.Inmueble.Propietario,
                   MensajeLiquidacionDisponibleWhatsApp(m_alquiler.GetNombrePropietario(),
                                                        m_alquiler.GetDescripcionInmueble(),
                                                        EmpresaActual ? EmpresaActual->Nombre : QString()));
}

// ------------------------------------------------------------ the owner

TPeriodoMeses TFPagosAlquiler::periodoDeLaFila() const
{
    // Reads the current row of the grid, so callers check first that there is one. A single month
    // carries zeros in the second half: March 2024 gives 3, 2024, 0, 0. A payment from November
    // 2024 to February 2025 gives 11, 2024, 2, 2025.
    TPeriodoMeses p;
    p.mes = LeerEntero(qPagos.Valor("nroMesPagado"), 0);
    p.anio = LeerEntero(qPagos.Valor("AnioPagado"), 0);
    p.mesHasta = LeerEntero(qPagos.Valor("nroMesPagadoHasta"), 0);
    // The end year counts just when there is an end month; whatever the column holds otherwise is
    // discarded, so that mesHasta 0 is enough to recognise a single month.
    p.anioHasta = p.mesHasta > 0 ? LeerEntero(qPagos.Valor("AnioPagadoHasta"), 0) : 0;
    return p;
}

void TFPagosAlquiler::refrescarGrilla()
{
    refrescar(true);
}

void TFPagosAlquiler::AGenerarLiquidacionExecute()
{
    if (!sigueSuEntrada("AGenerarLiquidacion"))
        return;
    if (qPagos.Vacio())
        return;
    auto [v, liquidacion] = nuevaLiquidacionDelPropietario(this, m_conexion, m_alquiler.Inmueble.Propietario.idPersona);
    if (!liquidacion)
        return;
    // The settlement is tied to the selected row: its months are set and then locked, so the user
    // cannot move it to a period that the payment does not cover.
    liquidacion->SetPeriodo(periodoDeLaFila());
    liquidacion->PermitirCambiarPeriodo(false);
    // With no collector on the contract the editor is left with its own choice instead of being
    // given a 0.
    if (m_alquiler.idRecaudadora > 0)
        liquidacion->SetRecaudadora(m_alquiler.idRecaudadora);
    // What is passed is the id of the payment, in spite of the method's name. The period, the
    // collector and this selection are in place before GenerarLiquidacion, and the alarms are
    // checked before the window is shown.
    liquidacion->SeleccionarAlquileres(filaActual().idPago);
    liquidacion->GenerarLiquidacion();
    liquidacion->VerificarAlarmas();
    if (Modal::Ejecutar(*v) != ResultadoModal::OK)
        return;
    if (!liquidacion->GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se generó la liquidación al propietario correctamente."));
    // It must come before the next call, which takes the owner payment's id from the row. On the
    // row as it was read before settling that id is still null, and nothing would open.
    refrescarGrilla();
    AVerPagoPropietarioExecute();
}

void TFPagosAlquiler::APagarAlPropietarioExecute()
{
    if (!sigueSuEntrada("APagarAlPropietario"))
        return;
    if (qPagos.Vacio())
        return;
    auto [v, pago] = registrada<ITFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM, this);
    if (!pago)
        return;
    // Taken once, before the editor opens, so the period given to it is the one of the row the
    // user chose.
    const TPeriodoMeses p = periodoDeLaFila();
    pago->Inicializar(QStringLiteral("A"), 0);
    pago->SetPropietario(m_alquiler.Inmueble.Propietario.idPersona);
    // As in the settlement, the argument is the payment's id. The selection of rentals is hidden
    // and the period locked because this owner payment is for that single row.
    pago->SetAlquiler(filaActual().idPago);
    pago->SetMoneda(m_alquiler.GetIdMoneda());
    pago->SetRecaudadora(m_alquiler.idRecaudadora);
    pago->MostrarSeleccionAlquileres(false);
    pago->PermitirCambiarPeriodo(false);
    // The end month tells a range from a single month: 11, 2024, 2, 2025 goes to SetRangoPeriodos
    // with both months and both years, while 3, 2024, 0, 0 goes to SetPeriodo.
    if (p.mesHasta > 0)
        pago->SetRangoPeriodos(p.mes, p.mesHasta, p.anio, p.anioHasta);
    else
        pago->SetPeriodo(p.mes, p.anio);
    // Read again however the editor ended: a payment an attempt of unknown
    // outcome stored shows handed over even when its repeat was refused or
    // abandoned.
    Modal::Ejecutar(*v);
    refrescarGrilla();
}

void TFPagosAlquiler::AVerPagoPropietarioExecute()
{
    if (!sigueSuEntrada("AVerPagoPropietario"))
        return;
    // Besides the menu, the settlement slots call this after refreshing. A row that has no owner
    // payment reads as 0 and ends here without opening anything.
    const int id = qPagos.Vacio() ? 0 : LeerEntero(qPagos.Valor("idPagoApropietario"), 0);
    if (id <= 0)
        return;
    auto [v, pago] = registrada<ITFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM, this);
    if (!pago)
        return;
    pago->Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(*v);
    // Opened for consultation, the window can still issue the fee invoice. What is looked at is
    // whether an invoice was generated and not how the window was closed, since it stays issued
    // either way.
    if (pago->HayFacturaGenerada())
        recargar();
}

void TFPagosAlquiler::AVerLiquidacionExecute()
{
    if (!sigueSuEntrada("AVerLiquidacion"))
        return;
    const int id = qPagos.Vacio() ? 0 : LeerEntero(qPagos.Valor("IdLiquidacionDePago"), 0);
    if (id <= 0)
        return;
    auto [v, liquidacion] = registrada<ITFLiquidacionPropABM>(Ventanas::TFLiquidacionPropABM, this);
    if (!liquidacion)
        return;
    liquidacion->SetConexion(m_conexion);
    liquidacion->Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::ALiquidacionAutomaticaExecute()
{
    if (!sigueSuEntrada("ALiquidacionAutomatica"))
        return;
    if (qPagos.Vacio())
        return;
    // The row's data are read before anything is stored, and are the values handed to the write
    // through the last arguments of GrabarConClave.
    const int idPago = filaActual().idPago;
    const QDate fecha = LeerFecha(qPagos.Valor("fecha"));
    const TPeriodoMeses periodo = periodoDeLaFila();
    // Gives the key kept from an earlier attempt on this payment, or creates one. It is removed
    // when the write is known to be done, so a repeat after an unknown outcome goes out with the
    // same key. The reference points into the hash: nothing may be inserted in it while the write
    // uses the key.
    GrabacionUnica &clave = (*m_clavesLiquidacion)[idPago];
    if (GrabarConClave(clave,
                       {.queNoSeHizo = {},
                        .yaRegistrado = QStringLiteral("La liquidación ya había quedado registrada"),
                        // A row already handed to the owner is left as it is; its
                        // own settlement, when the outcome is unknown, is the
                        // engine's to tell.
                        .comprobar = [this] { return qPagos.EsNulo("idPagoApropietario"); },
                        .otroFallo = [this](const std::exception &e) { AvisarOperacionFallida(*this, e); }},
                       [&](int id, const TPeriodoMeses &meses, const QDate &f, GrabacionUnica &g) {
                           // The right to add is required inside the write itself, so a refusal is
                           // an exception that follows the same path as any other failure of the
                           // settlement.
                           Derechos::ExigirAlta(ModulosSistema.Alquileres);
                           LiquidarPagoAlPropietario(conexion(), ContextoDeTrabajo::Actual(), m_alquiler, id, meses,
                                                     f, g);
                       },
                       idPago, periodo, fecha))
        m_clavesLiquidacion->remove(idPago);
    // Read again whatever the result, because an attempt whose answer was lost may have been
    // stored.
    refrescarGrilla();
}

void TFPagosAlquiler::ALiquidacionesSeleccionadasExecute()
{
    if (!sigueSuEntrada("ALiquidacionesSeleccionadas"))
        return;
    if (qPagos.Vacio() ||
        MensajeConfirmacion(QStringLiteral("¿ Confirma marcar todos los pagos seleccionados como pagados al "
                                           "propietario ?")) != 6)
        return;
    QList<int> filas;
    // These are the rows selected across their whole width. When there are none, the current row
    // is taken below, so the confirmation just given applies to at least one payment.
    for (const QModelIndex &i : DBSGPagos->selectionModel()->selectedRows())
        filas << i.row();
    if (filas.isEmpty())
        filas << qPagos.FilaActual();
    // The selection comes in the order in which it was made. Sorting it makes the run, and with it
    // the lists of the summary, follow the grid from top to bottom.
    std::sort(filas.begin(), filas.end());
    GenerarLiquidaciones(filas);
}

void TFPagosAlquiler::GenerarLiquidacionesDeTodos()
{
    // All rows are passed without looking at them; GenerarLiquidaciones leaves out those already
    // handed to the owner.
    QList<int> filas;
    for (int i = 0; i < qPagos.CantidadFilas(); ++i)
        filas << i;
    GenerarLiquidaciones(filas);
}

bool TFPagosAlquiler::LiquidacionesEnCurso() const
{
    return m_liquidaciones && m_liquidaciones->EnCurso();
}

void TFPagosAlquiler::ACancelarLiquidacionesExecute()
{
    if (!LiquidacionesEnCurso())
        return;
    // Disabled so that the request is made once per run; the next run enables it again. The panel
    // stays on screen until the task reports its end, whose handler hides it and counts what was
    // left undone.
    ACancelarLiquidaciones->setEnabled(false);
    LLiquidaciones->setText(LLiquidaciones->text() + QStringLiteral(" (cancelando...)"));
    m_liquidaciones->Cancelar();
}

// Each row not handed to the owner yet is settled on its own, one per turn
// of the event loop (a failing one does not stop the others); the summary
// tells how many were settled, whether it was cancelled and the failures.
void TFPagosAlquiler::GenerarLiquidaciones(const QList<int> &filas)
{
    // One run at a time: the progress bar, its label and m_liquidaciones are shared and belong to
    // the run in progress.
    if (LiquidacionesEnCurso())
        return;
    try {
        Derechos::ExigirAlta(ModulosSistema.Alquileres);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    if (!veLiquidaciones()) {
        MensajeInformacion(QStringLiteral("Su perfil no tiene acceso a las liquidaciones al propietario: los pagos "
                                          "no se liquidaron."));
        emit LiquidacionesTerminadas();
        return;
    }
    // A copy of what each settlement needs, taken before the run starts. The steps come later,
    // from the event loop, and do not depend on the grid's rows or on their order by then. The
    // last field is the month's text, used to name the row in the summary.
    struct Pendiente {
        int idPago;
        QDate fecha;
        TPeriodoMeses periodo;
        QString mes;
    };
    // The lists and counters are shared pointers because the task's step and the final handler use
    // them after this function has returned.
    auto pendientes = std::make_shared<QList<Pendiente>>();
    for (int f : filas) {
        // Rows out of range and rows that already have an owner payment are dropped here, so
        // callers can pass any list of rows.
        if (f < 0 || f >= qPagos.CantidadFilas() || !qPagos.Valor(f, "idPagoApropietario").isNull())
            continue;
        Pendiente p;
        p.idPago = LeerEntero(qPagos.Valor(f, "idPago"), 0);
        p.fecha = LeerFecha(qPagos.Valor(f, "fecha"));
        p.periodo.mes = LeerEntero(qPagos.Valor(f, "nroMesPagado"), 0);
        p.periodo.anio = LeerEntero(qPagos.Valor(f, "AnioPagado"), 0);
        p.periodo.mesHasta = LeerEntero(qPagos.Valor(f, "nroMesPagadoHasta"), 0);
        p.periodo.anioHasta = p.periodo.mesHasta > 0 ? LeerEntero(qPagos.Valor(f, "AnioPagadoHasta"), 0) : 0;
        p.mes = TextoMesesDelPago(p.periodo.mes, p.periodo.mesHasta, p.periodo.anio, p.periodo.anioHasta, true);
        pendientes->append(p);
    }
    // Having nothing to settle also ends with LiquidacionesTerminadas, so a listener learns of the
    // end as it would after a real run.
    if (pendientes->isEmpty()) {
        MensajeInformacion(QStringLiteral("Los pagos elegidos ya fueron liquidados al propietario."));
        emit LiquidacionesTerminadas();
        return;
    }
    auto fallas = std::make_shared<QStringList>();
    // Rows whose answer was lost while the server confirmed them: they may
    // be stored or not, which is neither done nor failed.
    auto inciertas = std::make_shared<QStringList>();
    auto liquidadas = std::make_shared<int>(0);
    auto yaRegistradas = std::make_shared<int>(0);
    // The connection and the contract are borrowed by pointer and must outlive the run; the task
    // is a child of this window. The working context is copied instead, so every row is settled
    // with the one in force when the run was started.
    Conexion *c = &conexion();
    TAlquiler *alquiler = &m_alquiler;
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    // A share of the keys' hash, not a copy: what the steps add or remove is seen by
    // ALiquidacionAutomaticaExecute, so a row left uncertain here can be repeated from there with
    // the same key.
    const std::shared_ptr<QHash<int, GrabacionUnica>> claves = m_clavesLiquidacion;
    auto *tarea = new EjecucionMasiva(
        int(pendientes->size()),
        [pendientes, fallas, inciertas, liquidadas, yaRegistradas, c, alquiler, ctx,
         claves](int i) -> EjecucionMasiva::TrabajoEnHilo {
            const Pendiente &p = pendientes->at(i);
            // A bulk run tells its outcomes in its summary, not one by one:
            // each row keeps its own key while it is not known done, so that
            // a row whose answer was lost is settled once when run again.
            IntentoConClave intento;
            try {
                intento = IntentarConClave(
                    (*claves)[p.idPago], {},
                    [&](int id, const TPeriodoMeses &meses, const QDate &f, GrabacionUnica &clave) {
                        LiquidarPagoAlPropietario(*c, ctx, *alquiler, id, meses, f, clave);
                    },
                    p.idPago, p.periodo, p.fecha);
            } catch (const std::exception &e) {
                const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&e);
                // A lost connection is not enough to call the row uncertain: the key must also say
                // that the outcome is unknown. If it does not, the row goes with the failures.
                if (perdida && (*claves)[p.idPago].Incierta())
                    *inciertas << p.mes + QStringLiteral(": ") + perdida->Mensaje();
                else
                    *fallas << p.mes + QStringLiteral(": ") + TextoDeError(e);
                // The exception ends here, which lets the following rows go on. The row is not
                // counted as done and its key stays in the hash for another attempt.
                return {};
            }
            // The conditional picks the counter and the increment acts on the number it points to.
            // Settlements found stored from before are counted apart from the ones made now.
            ++*(intento == IntentoConClave::YaHecho ? yaRegistradas : liquidadas);
            // Dropped once the row is known to be done, so that a later settlement of the same
            // payment, for instance after deleting this one, starts with a new key.
            claves->remove(p.idPago);
            // The step has already done its work by itself, so it hands over no work to be run in
            // a thread.
            return {};
        },
        {}, this);
    // Set before the task starts and before AplicarAcciones, which finds out through it that a run
    // is in progress.
    m_liquidaciones = tarea;
    LLiquidaciones->setText(QStringLiteral("Generando las liquidaciones al propietario ..."));
    // The list is known not to be empty at this point. With a range from 0 to 0 the bar would show
    // an endless busy indicator instead of progress.
    PBProgreso->setRange(0, int(pendientes->size()));
    PBProgreso->setValue(0);
    ACancelarLiquidaciones->setEnabled(true);
    PLiquidaciones->show();
    connect(tarea, &EjecucionMasiva::Avance, PBProgreso, &QProgressBar::setValue);
    connect(
        tarea, &EjecucionMasiva::Terminada, this,
        [this, tarea, pendientes, fallas, inciertas, liquidadas, yaRegistradas](bool cancelada) {
            PLiquidaciones->hide();
            // Deferred, because this handler runs inside a signal of the task and still asks it
            // how many rows it did.
            tarea->deleteLater();
            // A settlement whose answer was lost may be stored: the grid is
            // read again as after one stored.
            refrescar(*liquidadas + *yaRegistradas > 0 || !inciertas->isEmpty());
            const int n = *liquidadas;
            QStringList resumen;
            // "Se generaron 0" is said when nothing was stored before and nothing is in doubt, for
            // example when every row failed. With 0 made and 3 uncertain the line is left out and
            // the summary starts with the uncertain rows.
            if (n > 0 || (*yaRegistradas == 0 && inciertas->isEmpty()))
                resumen << (n == 1 ? QStringLiteral("Se generó 1 liquidación al propietario.")
                                   : QStringLiteral("Se generaron %1 liquidaciones al propietario.").arg(n));
            // Rows whose settlement an earlier run had stored although its answer
            // was lost: nothing was written again.
            if (const int antes = *yaRegistradas; antes > 0)
                resumen << GrabacionUnica::Texto(
                    antes == 1 ? QStringLiteral("1 liquidación ya había quedado registrada")
                               : QStringLiteral("%1 liquidaciones ya habían quedado registradas").arg(antes));
            if (cancelada) {
                // With 12 payments pending and 5 processed when it was cancelled, the text says
                // that 7 were left; the singular form is used for exactly 1.
                const int quedan = int(pendientes->size()) - tarea->Hechos();
                resumen
                    << (quedan == 1
                            ? QStringLiteral("Se canceló la generación: quedó 1 pago sin liquidar.")
                            : QStringLiteral("Se canceló la generación: quedaron %1 pagos sin liquidar.").arg(quedan));
            }
            // Said apart, in the step's own words: running it again settles
            // each of them once.
            if (!inciertas->isEmpty())
                resumen << QStringLiteral("No se sabe si se liquidaron los siguientes pagos:") << *inciertas;
            // One window tells everything, chosen by the worst outcome: failures first, then
            // uncertain rows under the title of unknown result, and a plain message when there are
            // neither. The uncertain rows are already in the summary, so they also appear when
            // there are failures.
            if (!fallas->isEmpty())
                MostrarReporte(resumen + QStringList{QStringLiteral("No se pudieron liquidar los siguientes pagos:")}
                               + *fallas);
            else if (!inciertas->isEmpty())
                ServicioMensajes::Actual().MostrarReporte({resumen, {}, {}, TituloResultadoDesconocido()});
            else
                MensajeInformacion(resumen.join(QLatin1Char('\n')));
            // Emitted last, when the grid has been refreshed and the summary given.
            emit LiquidacionesTerminadas();
        });
    // Started once the signals are connected and the panel is ready, so that no progress is
    // missed.
    tarea->Iniciar();
    // Needed after the start: this pass sees the run in progress and blocks the menu bar, the
    // toolbar and the pop-up.
    AplicarAcciones();
}

void TFPagosAlquiler::ANuevaLiquidacionExecute()
{
    if (!sigueSuEntrada("ANuevaLiquidacion"))
        return;
    // Unlike the settlement of a row, this one fixes neither period nor payments, so it does not
    // need the grid to have any.
    auto [v, liquidacion] = nuevaLiquidacionDelPropietario(this, m_conexion, m_alquiler.Inmueble.Propietario.idPersona);
    if (!liquidacion)
        return;
    liquidacion->PermitirEditarIVA(true);
    if (m_alquiler.idRecaudadora > 0)
        liquidacion->SetRecaudadora(m_alquiler.idRecaudadora);
    if (Modal::Ejecutar(*v) != ResultadoModal::OK)
        return;
    if (!liquidacion->GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se generó la liquidación al propietario correctamente."));
    refrescar(true);
    // Shows the owner payment of the current row as read again. If the new settlement did not
    // reach that row it has no payment, and nothing opens.
    AVerPagoPropietarioExecute();
}

// ------------------------------------------------------ electronic vouchers

void TFPagosAlquiler::AFacturarHonorariosExecute()
{
    if (!sigueSuEntrada("AFacturarHonorarios"))
        return;
    const int id = qPagos.Vacio() ? 0 : LeerEntero(qPagos.Valor("idPagoApropietario"), 0);
    if (id <= 0)
        return;
    // Without a point of sale the voucher editor says where to add one, and
    // nothing opens.
    if (!PuedeEmitirComprobantes(this))
        return;
    auto [v, pago] = registrada<ITFPagoAPropietarioABM>(Ventanas::TFPagoAPropietarioABM, this);
    if (!pago)
        return;
    // The owner payment is opened for consultation and then narrowed to its electronic invoice;
    // the restriction is applied after Inicializar, on the payment already loaded.
    pago->Inicializar(QStringLiteral("D"), id);
    pago->ModoSoloFacturaElectronica();
    Modal::Ejecutar(*v);
    if (pago->HayFacturaGenerada())
        recargar();
}

void TFPagosAlquiler::verFactura(const char *campo)
{
    // The argument names the grid column that holds the voucher's id. An empty grid, a null and a
    // 0 all end without opening anything. The right is asked by the callers, each under the name
    // of its own action.
    const int id = qPagos.Vacio() ? 0 : LeerEntero(qPagos.Valor(QString::fromLatin1(campo)), 0);
    if (id <= 0)
        return;
    auto [v, factura] = registrada<ITFFacturaABM>(Ventanas::TFFacturaABM, this);
    if (!factura)
        return;
    factura->Inicializar(QStringLiteral("D"), id);
    Modal::Ejecutar(*v);
}

void TFPagosAlquiler::AVerFacturaHonorariosExecute()
{
    if (!sigueSuEntrada("AVerFacturaHonorarios"))
        return;
    verFactura("idFacturacionProp");
}

void TFPagosAlquiler::AVerFacturaAlquilerExecute()
{
    if (!sigueSuEntrada("AVerFacturaAlquiler"))
        return;
    verFactura("IdFacturacionTercero");
}

void TFPagosAlquiler::AVerReciboElectronicoExecute()
{
    if (!sigueSuEntrada("AVerReciboElectronico"))
        return;
    verFactura("idReciboElectronico");
}

void TFPagosAlquiler::emitirComprobanteDelPago(bool recibo)
{
    // The right is asked under the name of the action that was used, and the grid must have a row
    // because the voucher is issued for the current payment.
    if (!sigueSuEntrada(recibo ? "AReciboElectronico" : "AFacturarAlquiler") || qPagos.Vacio())
        return;
    // Without a point of sale the voucher editor says where to add one, and
    // nothing opens.
    if (!PuedeEmitirComprobantes(this))
        return;
    TFPagoAlquilerABM v(this);
    v.SetConexion(m_conexion);
    // The payment is opened in mode 'D', so it is not itself edited; the mode chosen below leaves
    // available just the receipt or just the invoice in the owner's name.
    v.Inicializar('D', filaActual().idPago, &m_alquiler);
    if (recibo)
        v.ModoSoloReciboElectronico();
    else
        v.ModoSoloFacturaTerceros();
    Modal::Ejecutar(v);
    // As with the fee invoice, what counts is whether a voucher was generated, not the result of
    // the window. The reload brings its id to the row, which moves the action from issuing to
    // viewing.
    if (v.HayComprobanteGenerado())
        recargar();
}

void TFPagosAlquiler::AFacturarAlquilerExecute()
{
    emitirComprobanteDelPago(false);
}

void TFPagosAlquiler::AReciboElectronicoExecute()
{
    emitirComprobanteDelPago(true);
}
