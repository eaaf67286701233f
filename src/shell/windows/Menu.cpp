/*
 * Builds the main window's menu, the actions that no entry holds and the side bar, and decides
 * what each of them opens and when it is shown. Everything hangs on actions looked up by name: the
 * catalogue creates them, the side-bar buttons point at them, and the table from manejadores gives
 * them their work. Visibility is recomputed from a snapshot of the user's rights, then narrowed by
 * agency switches, the restricted cash view and read-only mode, and the result is passed to the
 * start screen. Handlers open registered windows by class name as MDI lists, modal dialogs or
 * record editors, often after setting global presets. The snapshot must be dropped when the
 * session changes, or the next user would inherit the previous one's rights.
 */
#include "shell/windows/Menu.h"

#include "shell/windows/MensajesDeVardelia.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/AvisoMantenimientoServer.h"
#include "shell/windows/BarraLateral.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/windows/DMLogin.h"
#include "shell/kit/MensajesShell.h"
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
#include "FrameWork/windows/FormBase.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {
// Side-bar headers, in the order they are placed ("Agenda" goes last).
const QStringList OrdenEncabezados = {"HInmuebles", "Header1",  "HVentas", "HSolicitudes", "HConsorcios",
                                      "HInternet",  "HUtiles", "HCuentas", "HAgenda"};

// Entries shown only while the agency has a switch on.
struct EntradaConInterruptor {
    // Action name, matched as exact text; an entry renamed in the menu catalogue must be renamed
    // here too.
    const char *nombre;
    // Pointer to a member of TParametros, not a value: it is applied to ParametrosEmpresa at each
    // recalculation, so a changed setting takes effect without touching this table.
    bool TParametros::*interruptor;
};
// Two entries may share one switch: habilitarCajaGeneralCO governs both consortium cash entries,
// so turning it off hides the two together.
const EntradaConInterruptor EntradasConInterruptor[] = {
    {"CajaAlquileres1", &TParametros::verCajaAlquileres},
    {"CajaVentas1", &TParametros::verCajaVentas},
    {"CajaGeneral1", &TParametros::verCajaGeneral},
    {"Entradasysalidasdecajaconsorcios1", &TParametros::habilitarCajaGeneralCO},
    {"Informedemovimientosdecajaenmonedalocal1", &TParametros::habilitarCajaGeneralCO},
    {"Atributosdinmicos1", &TParametros::verAtributosDinamicos},
};

// Actions that no menu entry holds and whose visibility follows an entry.
const QPair<const char *, const char *> AccionesQueSiguen[] = {
    {"AAgregarInmueble", "Altasbajasymodificaciones2"},
    {"AInmueblesConFiltro", "Altasbajasymodificaciones2"},
    {"AInmueblesDisponibles", "Altasbajasymodificaciones2"},
    {"AAsentarPagoConsorcio", "AConsorciosABM1"},
    {"APortalVardelia", "VermispublicacionesenRedVardelia1"},
    {"ACtaCteDeInquilino", "CtaCteDeInquilino1"},
};

// Entries that create records: disabled in read-only mode.
const char *const EntradasDeAlta[] = {
    "NuevoContrato1",   "Liquidaciones1",   "LIquidacionesaPropietarios1", "AAgendaLiquidaciones1",
    "NuevaReserva1",    "NuevaVenta1",      "Nuevasolicituddeinmueble1",   "AAgregarInmueble",
    "AAsentarPagoConsorcio", "ANuevoPagoAPropietario", "GenerarNuevoPago1",
};
// Side-bar buttons that read-only mode hides. Disabling the actions in EntradasDeAlta leaves a
// button in place, so these names are handled apart and are button names, not action names.
const char *const BotonesDeAlta[] = {"OBNuevaVenta", "OB_NuevaSolicitud", "OBAsentarPago"};

// Start-screen panels and the entry whose visibility they take.
const QPair<const char *, const char *> PanelesInicio[] = {
    {"PERSONAS REGISTRADAS", "Pesonas1"},
    {"INMUEBLES REGISTRADOS", "Inmuebles1"},
    {"ALQUILERES REGISTRADOS", "Alquileres2"},
    {"VENTAS Y CONSORCIOS", "Ventas1"},
    {"ALARMAS Y AVISOS", "Agendadeeventos3"},
};
}

const QStringList &TFMenu::NombresEncabezados()
{
    // Hands out a reference to the constant list that also orders the bar in
    // AplicarEncabezadosOutlook, so callers and the bar cannot disagree about the order.
    return OrdenEncabezados;
}

// Adapts the widgets that the base frame has already created and adds the two buttons of the top
// strip and the start screen. The menu itself is not built here but in ConstruirMenu.
TFMenu::TFMenu(QWidget *parent) : TFModuleMain(parent)
{
    setObjectName("FMenu");
    // The clock and the maker's logo of the frame are not shown here.
    lbHora->hide();
    Image1->hide();
    PanelEmpresa->SetAncho(300);
    PanelUsuario->SetAncho(300);
    PanelPantalla->SetAncho(400);

    // Null when the panel's layout is not horizontal; the buttons are then still created and
    // connected, only not placed in a layout, so later code can use both pointers without a check.
    auto *tira = qobject_cast<QHBoxLayout *>(Panel16->layout());
    P_ModoEmergencia = new QToolButton(Panel16);
    P_ModoEmergencia->setObjectName("P_ModoEmergencia");
    P_ModoEmergencia->setText("¡ Aviso Importante !");
    P_ModoEmergencia->setCursor(Qt::PointingHandCursor);
    P_ModoEmergencia->setStyleSheet("QToolButton { background: #c62828; color: white; font-weight: bold;"
                                    " border: none; padding: 3px 10px; }");
    // Starts hidden because AplicarModoLectura decides: it shows this button in read-only mode and
    // hides PSalir at the same time, so one of the two is on show.
    P_ModoEmergencia->hide();
    PSalir = new QToolButton(Panel16);
    PSalir->setObjectName("PSalir");
    PSalir->setText(QStringLiteral("✕"));
    PSalir->setToolTip("Cerrar Vardelia");
    PSalir->setAutoRaise(true);
    PSalir->setCursor(Qt::PointingHandCursor);
    if (tira) {
        // Placed at the index of PAccesoDashboard, which moves that widget one position along; the
        // warning therefore sits just before it, while PSalir goes to the end of the strip.
        tira->insertWidget(tira->indexOf(PAccesoDashboard), P_ModoEmergencia);
        tira->addWidget(PSalir);
    }
    connect(P_ModoEmergencia, &QToolButton::clicked, this, [this] {
        TFAvisoMantenimientoServer aviso(this);
        Modal::Ejecutar(aviso);
        // The choice is read after the modal run, while the dialog is still alive on the stack.
        // Choosing to wait leaves the program; closing the notice in another way returns to the
        // menu.
        if (aviso.EligioEsperar())
            ASalirExecute();
    });
    connect(PSalir, &QToolButton::clicked, this, [this] { close(); });

    // The start screen is optional. When its window is not registered, m_pantallaInicial is not
    // assigned here, which is why its uses elsewhere are guarded by a check.
    if (RegistroVentanas::Existe(Ventanas::TFPantallaInicial)) {
        QWidget *w = RegistroVentanas::Crear(Ventanas::TFPantallaInicial, PVentanasMDI);
        // The widget is placed even if it does not implement the interface; in that case the
        // pointer is null and the screen gets no loads, permissions or notices from the menu.
        m_pantallaInicial = dynamic_cast<ITFPantallaInicial *>(w);
        if (w && PVentanasMDI->layout()) {
            auto *l = qobject_cast<QVBoxLayout *>(PVentanasMDI->layout());
            // Goes in before the layout's last item, with a stretch factor of 3. With two items
            // already present the index is 1, so the screen lands between them.
            l->insertWidget(l->count() - 1, w, 3);
        }
    }
}

TFMenu::~TFMenu() = default;

// ------------------------------------------------------------------ building

void TFMenu::ConstruirMenu()
{
    // The order matters: the side bar looks up actions by name while it is being built, so both
    // the menu entries and the actions without an entry must exist by then.
    construirMenuDesde(MainMenu, CatalogoMenuPrincipal());
    construirAccionesSinMenu();
    construirBarraLateral();

    // The caption of "Web Vardelia" carries the maker's address.
    if (QAction *web = Accion("IraWebVardelia1"); web && !WebVardelia().isEmpty())
        web->setText("Web Vardelia (" + WebVardelia() + ")");
    if (QAction *salir = Accion("Salir1"))
        salir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    // The table is matched against the actions that exist, not the other way round, so a handler
    // whose name has no action is simply left unused.
    const auto m = manejadores();
    for (auto it = m_acciones.cbegin(); it != m_acciones.cend(); ++it) {
        QAction *a = it.value();
        // Submenus and separators also have actions, but a click on them does no work, so they are
        // neither wired nor reported as missing a handler.
        if (a->menu() || a->isSeparator())
            continue;
        if (auto h = m.constFind(it.key()); h != m.cend()) {
            Cablear(a, h.value());
            // Remembers what was wired, so that EntradasSinManejador can list the rest. An entry
            // added to the catalogue without a line in manejadores shows up there.
            m_cableadas.insert(it.key());
        }
    }
}

QStringList TFMenu::EntradasSinManejador() const
{
    // Compares the actions with the names noted by ConstruirMenu, so it is meaningful only after
    // that has run; before it, every plain action present would be listed.
    QStringList r;
    for (auto it = m_acciones.cbegin(); it != m_acciones.cend(); ++it)
        if (!it.value()->menu() && !it.value()->isSeparator() && !m_cableadas.contains(it.key()))
            r << it.key();
    // Sorted so that the list does not depend on the order in which the container is walked and
    // can be compared between runs.
    r.sort();
    return r;
}

// Walks the catalogue depth first: a node with children becomes a submenu and the method calls
// itself with that submenu as parent; a node without children becomes an action. Siblings keep the
// catalogue's order.
void TFMenu::construirMenuDesde(QWidget *padre, const QList<NodoMenu> &nodos)
{
    for (const NodoMenu &n : nodos) {
        if (n.separador) {
            // Stays null when the parent is not a QMenu, as a menu bar is not; the separator is
            // then skipped without an error.
            QAction *s = nullptr;
            if (auto *menu = qobject_cast<QMenu *>(padre))
                s = menu->addSeparator();
            if (s)
                s->setObjectName(n.nombre);
            // Needed before the test on children: a separator has none and would otherwise be
            // added as an ordinary action.
            continue;
        }
        if (!n.hijos.isEmpty()) {
            QMenu *sub = AgregarMenu(padre, n.nombre, n.caption);
            construirMenuDesde(sub, n.hijos);
        } else {
            // With a parent that is not a QMenu the cast gives null, and the action is created the
            // same way as those in construirAccionesSinMenu, with no menu holding it.
            AgregarAccion(qobject_cast<QMenu *>(padre), n.nombre, n.caption, nullptr);
        }
    }
}

void TFMenu::construirAccionesSinMenu()
{
    // First the name used for lookup, then the caption. The captions hold accented letters and are
    // read as UTF-8 below, while the names are plain ASCII and can be read as Latin-1.
    const QPair<const char *, const char *> acciones[] = {
        {"AActualizarMenu", "Actualizar menú"},
        {"ARecargarOpcionesMenu", "Recargar opciones del menú"},
        {"AAgendaMes", "Agenda del mes"},
        {"AEventosPorVencer", "Eventos por vencer"},
        {"ANuevoPagoAPropietario", "Nuevo pago a propietario"},
        {"ACtaCteDeInquilino", "Cuenta corriente de inquilino"},
        {"ALiquidacionHonorarios", "Liquidación de honorarios"},
        {"AAyudaPersonas", "¿Cómo comenzar?"},
        {"AQuieroMiWeb", "Quiero mi web"},
        {"AAgregarInmueble", "Nuevo inmueble"},
        {"AInmueblesConFiltro", "Buscar inmuebles"},
        {"AInmueblesDisponibles", "Inmuebles disponibles"},
        {"AAsentarPagoConsorcio", "Registrar pago de unidad funcional"},
        {"APortalVardelia", "Portal de propiedades"},
    };
    for (const auto &a : acciones)
        AgregarAccion(nullptr, QString::fromLatin1(a.first), QString::fromUtf8(a.second), nullptr);
}

void TFMenu::construirBarraLateral()
{
    const QColor azul(46, 134, 222), verde(39, 174, 96), naranja(230, 126, 34), violeta(142, 68, 173),
        rojo(192, 57, 43), turquesa(22, 160, 133), gris(84, 110, 122), amarillo(243, 156, 18);
    // One row per button: its header, its own name, its text, the name of the action it triggers,
    // the symbol drawn as its icon, the icon's colour and an optional hint, null when there is
    // none.
    struct B {
        const char *encabezado, *nombre, *texto, *accion, *simbolo;
        QColor color;
        const char *hint;
    };
    // Headers are created before the buttons, which refer to them by name. Their final order does
    // not depend on these calls, since AplicarEncabezadosOutlook sorts them by OrdenEncabezados.
    OutlookBar->AgregarEncabezado("HInmuebles", "Inmuebles");
    OutlookBar->AgregarEncabezado("Header1", "Alquileres");
    OutlookBar->AgregarEncabezado("HVentas", "Ventas");
    OutlookBar->AgregarEncabezado("HSolicitudes", "Solicitudes");
    OutlookBar->AgregarEncabezado("HConsorcios", "Consorcios");
    OutlookBar->AgregarEncabezado("HInternet", "Internet");
    OutlookBar->AgregarEncabezado("HUtiles", "Útiles");
    OutlookBar->AgregarEncabezado("HCuentas", "Cuentas");
    OutlookBar->AgregarEncabezado("HAgenda", "Agenda");
    // The same action may serve several buttons: Agendadeeventos3 is behind both OB_Agenda and
    // OutlookButton13. Button names must be distinct, because hiding and refreshing a button goes
    // by its name.
    const B botones[] = {
        {"HInmuebles", "OBPersonasABM", "Personas", "Altasbajasymodificaciones1", "☺", azul, nullptr},
        {"HInmuebles", "OBInmueblesABM", "Inmuebles", "Altasbajasymodificaciones2", "⌂", verde, nullptr},
        {"HInmuebles", "OBAgregarInmueble", "Nuevo inmueble", "AAgregarInmueble", "✚", verde, nullptr},
        {"HInmuebles", "OutlookButton1", "Buscar inmuebles", "AInmueblesConFiltro", "⚲", turquesa, nullptr},
        {"Header1", "OBAlquileres", "Alquileres", "ListadodeAlquileres1", "⌂", naranja, nullptr},
        {"Header1", "OBMispagos", "Liquidaciones", "AAgendaLiquidaciones1", "$", violeta, nullptr},
        {"Header1", "OBBuscarAlquiler", "Buscar alquiler", "BuscarAlquiler1", "⚲", naranja, nullptr},
        {"Header1", "OBAlquileresTemporales", "Temporarios", "Alquilerestemporales1", "☀", amarillo, nullptr},
        {"HVentas", "OBReservas", "Reservas", "Reservas1", "⚑", rojo, nullptr},
        {"HVentas", "OBVentas", "Ventas", "Ventas2", "$", rojo, nullptr},
        {"HVentas", "OBNuevaVenta", "Nueva venta", "NuevaVenta1", "✚", rojo, nullptr},
        {"HSolicitudes", "OutlookButton3", "Disponibles", "AInmueblesDisponibles", "⌂", verde, nullptr},
        {"HSolicitudes", "OBSolicitudesABM", "Solicitudes", "Listadodesolicitudesdeinmuebles1", "☰", azul, nullptr},
        {"HSolicitudes", "OB_NuevaSolicitud", "Nueva solicitud", "Nuevasolicituddeinmueble1", "✚", azul,
         "Registre un nuevo pedido de inmueble"},
        {"HConsorcios", "OBConsorcios", "Consorcios", "AConsorciosABM1", "▦", gris, nullptr},
        {"HConsorcios", "OutlookButton7", "Liquidaciones", "Liquidacionesdeconsorcios1", "$", gris, nullptr},
        {"HConsorcios", "OBAsentarPago", "Registrar pago", "AAsentarPagoConsorcio", "✔", verde, nullptr},
        {"HConsorcios", "OBEntradaSalidaCO", "Entradas y salidas", "Entradasysalidasdecajaconsorcios1", "⇄", gris,
         nullptr},
        {"HConsorcios", "OBCajaGeneralCO", "Caja", "Informedemovimientosdecajaenmonedalocal1", "▤", gris, nullptr},
        {"HInternet", "OBInmueblesPublicados", "Publicados", "ListadodeinmueblespublicadosenlaWeb1", "☁", azul,
         nullptr},
        {"HInternet", "OutlookButton6", "Imágenes a publicar", "ListadodeimgenesapublicarenWeb1", "⇪", azul, nullptr},
        {"HInternet", "OutlookButton9", "Mi web", "MiWeb1", "@", turquesa, nullptr},
        {"HInternet", "OutlookButton8", "Red Vardelia", "APortalVardelia", "★", amarillo, nullptr},
        {"HUtiles", "OB_Agenda", "Agenda", "Agendadeeventos3", "✎", violeta, nullptr},
        {"HUtiles", "OutlookButton4", "WhatsApp", "EnviarWhatsApp1", "☎", verde, nullptr},
        {"HUtiles", "OutlookButton5", "Pagarés", "Generadordepagars1", "✍", gris, nullptr},
        {"HUtiles", "OBGeneradorDeComprobantes", "Comprobantes", "Generadordecomprobantes1", "☰", gris, nullptr},
        {"HCuentas", "OBGastosFijos", "Gastos fijos", "Gastosfijosinmobiliaria1", "$", rojo, nullptr},
        {"HCuentas", "OBEntradasSalidas", "Entradas y salidas", "EntradasySalidas1", "⇄", turquesa, nullptr},
        {"HCuentas", "OBCajaAlquileres", "Caja alquileres", "CajaAlquileres1", "▤", naranja, nullptr},
        {"HCuentas", "OBCajaGeneral", "Caja general", "CajaGeneral1", "▤", azul, nullptr},
        {"HCuentas", "OBCajaVentas", "Caja ventas", "CajaVentas1", "▤", rojo, nullptr},
        {"HCuentas", "OBRecaudadoras", "Recaudadoras", "EntidadesRecaudadoras2", "⚑", gris, nullptr},
        {"HAgenda", "OutlookButton13", "Agenda", "Agendadeeventos3", "✎", violeta, nullptr},
        {"HAgenda", "OBAgendaDeEventos", "Eventos", "AgendadeEventos1", "☰", violeta, nullptr},
        {"HAgenda", "OutlookButton14", "Solicitudes", "Listadodesolicitudesdeinmuebles1", "☰", azul, nullptr},
    };
    // Each button receives the action itself, not a copy of its handler, so the button can be
    // added before ConstruirMenu wires the actions. A misspelt action name is not caught here by a
    // check.
    for (const B &b : botones)
        OutlookBar->AgregarBoton(b.encabezado, b.nombre, QString::fromUtf8(b.texto), Accion(b.accion),
                                 IconoBarraLateral(QString::fromUtf8(b.simbolo), b.color),
                                 b.hint ? QString::fromUtf8(b.hint) : QString());
}

// Builds the table from action name to work. Keys must match the action names letter by letter,
// including odd ones such as "iposdeInmuebles1". Inserting the same key twice keeps only the later
// handler.
QHash<QString, std::function<void()>> TFMenu::manejadores()
{
    QHash<QString, std::function<void()>> m;
    // Shorthand for an entry that only opens a list window. The stored function keeps the bare
    // pointer to the class name, so that text must live as long as the menu; a literal does.
    auto L = [&](const char *nombre, const char *clase) { m.insert(nombre, [this, clase] { lista(clase); }); };
    // The code given here is a key for MostrarAyuda, which finds what to open; the entry itself
    // holds no address.
    auto A = [&](const char *nombre, const char *codigo) { m.insert(nombre, [this, codigo] { MostrarAyuda(codigo); }); };
    // For dialogs that need no preparation and whose result does not matter. One that must be
    // initialised first needs a method of its own, as alarmasSeguimientos does.
    auto D = [&](const char *nombre, const char *clase) { m.insert(nombre, [this, clase] { modal(clase); }); };

    // Datos generales
    L("Altasbajasymodificaciones1", Ventanas::TFListadoPersonasABM);
    L("Profesiones1", Ventanas::TFProfesionesABM);
    L("Listadodeseguimientosdepersonas1", Ventanas::TFInformeSeguimientosPersonas);
    m.insert("Verpaneldecontrol1", [this] { MostrarPantallaInicial(); });
    m.insert("Parametros1", [this] { AParametrosExecute(); });
    m.insert("CambiarMiContrasea1", [this] { ACambiarClaveExecute(); });
    m.insert("CerrarSesin1", [this] { ACerrarSesionExecute(); });
    m.insert("Salir1", [this] { ASalirExecute(); });
    // Inmuebles
    m.insert("Altasbajasymodificaciones2", [this] {
        // The presets are global and outlive the window, so they are set on each opening. Without
        // this, the published-only or available-only view chosen from another entry could carry
        // over to the full list.
        presetsInmuebles(-1, -1, false, false);
        lista(Ventanas::TFInmueblesABM);
    });
    L("Listadodeseguimientosdeinmuebles1", Ventanas::TFInformeSeguimientosInmuebles);
    L("Listadepreciosdeinmuebles1", Ventanas::TFListaDePreciosInmuebles);
    L("iposdeInmuebles1", Ventanas::TFTiposInmueblesABM);
    L("Gastosfijosgenricos1", Ventanas::TFGastosFijosGenericosABM);
    L("Atributosdinmicos1", Ventanas::TFAtributosDinamicosABM);
    // Alquileres
    m.insert("ListadodeAlquileres1", [this] {
        // This entry and Listadodealquilerescondeuda1 open the same window and differ only in this
        // flag, so both must assign it, and before the window opens.
        FiltroAlquileresConDeuda = false;
        FiltroMesesVtoContratos = -1;
        lista(Ventanas::TFAlquileres);
    });
    L("ReservasdeAlquiler1", Ventanas::TFReservasDeAlquiler);
    D("BuscarAlquiler1", Ventanas::TFBuscarAlquilerDeInquilino);
    // A tenant chosen by code or search, then his account by contract.
    D("CtaCteDeInquilino1", Ventanas::TFBuscarCtaCteInquilino);
    m.insert("NuevoContrato1", [this] {
        const Edicion e = edicion(Ventanas::TFAlquilerABM, "A", 0);
        if (e == Edicion::NoGrabada)
            return;
        // Runs for a contract saved now and for one saved before, since the start screen is out of
        // date in both cases; only the message below is limited to the first.
        MostrarDashboard();
        if (e == Edicion::Grabada)
            MostrarInformacion("Se generó correctamente el nuevo contrato de alquiler.");
    });
    L("LIquidacionesaPropietarios1", Ventanas::TFLiquidacionesPropietarios);
    L("AAgendaLiquidaciones1", Ventanas::TFAgendaLiquidaciones);
    // A new owner payment with nothing preset: the owner and the collected
    // rents are chosen in it.
    m.insert("GenerarNuevoPago1", [this] { edicion(Ventanas::TFPagoAPropietarioABM, "A", 0); });
    // The agency's own fee invoices to owners: no other control opens them.
    L("LiquidaciondeHonorarios1", Ventanas::TFFacturacionPropietarios);
    m.insert("Listadodealquilerescondeuda1", [this] {
        FiltroAlquileresConDeuda = true;
        FiltroMesesVtoContratos = -1;
        lista(Ventanas::TFAlquileres);
    });
    L("Detallededeudaporalquiler1", Ventanas::TFDeudaPorAlquiler);
    L("ListadeInquilinosporpropietario1", Ventanas::TFInquilinosPorPropietario);
    L("DDetallededepsitosadevolver1", Ventanas::TFDepositosDeAlquiler);
    L("Listadodeconceptosprogramados1", Ventanas::TFInformeConceptosProgramados);
    L("ListadodeAlarmasdeAlquilerActivas1", Ventanas::TFInformeAlarmasAlquiler);
    L("Listadodelosmejorespropietarios1", Ventanas::TFInformeMejoresPropietarios);
    L("Listadodegastosextrascobrados1", Ventanas::TFInformeGastosExtrasCobrados);
    L("Listadodegastosextrasacobrar1", Ventanas::TFInformeGastosExtrasACobrar);
    L("Mensajesmasivosenrecibos1", Ventanas::TFMensajesDeRecibos);
    L("Alarmas1", Ventanas::TFAlarmasABM);
    L("Alquilerestemporales1", Ventanas::TFAlquileresTemporales);
    L("Liquidacionesdealquilerestemporarios1", Ventanas::TFLiquidacionesAlqTmp);
    // Ventas
    m.insert("NuevaReserva1", [this] {
        const Edicion e = edicion(Ventanas::TFReservaDeVentaABM, "A", 0);
        if (e == Edicion::NoGrabada)
            return;
        if (e == Edicion::Grabada)
            MostrarInformacion("Se generó correctamente la nueva reserva de venta.");
        // Checked first so that an installation without the reservations window still lets the
        // user create one and simply does not move on to the list.
        if (RegistroVentanas::Existe(Ventanas::TFReservasDeVenta))
            lista(Ventanas::TFReservasDeVenta);
    });
    L("Reservas1", Ventanas::TFReservasDeVenta);
    m.insert("NuevaVenta1", [this] {
        const Edicion e = edicion(Ventanas::TFVentaABM, "A", 0);
        if (e == Edicion::NoGrabada)
            return;
        if (e == Edicion::Grabada)
            MostrarInformacion("Se generó correctamente la nueva venta.");
        // Reached also with GrabadaAntes: the sale exists, so the list is opened, but the
        // confirmation is not shown.
        if (RegistroVentanas::Existe(Ventanas::TFVentas))
            lista(Ventanas::TFVentas);
    });
    L("Ventas2", Ventanas::TFVentas);
    // Solicitudes
    L("Listadodesolicitudesdeinmuebles1", Ventanas::TFSolicitudesABM);
    m.insert("Nuevasolicituddeinmueble1", [this] {
        const Edicion e = edicion(Ventanas::TFSolicitudABM, "A", 0);
        if (e == Edicion::NoGrabada)
            return;
        if (e == Edicion::Grabada)
            MostrarInformacion("Se agregó correctamente la nueva solicitud de inmueble.");
        lista(Ventanas::TFSolicitudesABM);
    });
    m.insert("AVerAlarmasActivasSolicitudes1", [this] { alarmasSeguimientos(); });
    // Internet
    m.insert("ListadodeinmueblespublicadosenlaWeb1", [this] {
        presetsInmuebles(-1, -1, true, false);
        lista(Ventanas::TFInmueblesABM);
    });
    L("ListadodeimgenesapublicarenWeb1", Ventanas::TFImagenesAPublicar);
    m.insert("VermispublicacionesenRedVardelia1", [this] { publicacionesRedVardelia(); });
    m.insert("MiWeb1", [this] { miWeb(); });
    m.insert("IngresaraVardeliaWebApp41", [] { AbrirPaginaVardelia(PaginasVardelia::WebApp()); });
    // Consorcios
    L("AConsorciosABM1", Ventanas::TFConsorciosABM);
    L("Liquidacionesdeconsorcios1", Ventanas::TFLiquidacionesConsorcios);
    L("Altasbajasymodificacionesdeproveedores1", Ventanas::TFProveedoresABM);
    L("Altasbajasymodificacionesderdenesdepago1", Ventanas::TFOrdenesDePagoABM);
    m.insert("Entradasysalidasdecajaconsorcios1", [this] {
        // One window serves the consortium cash and the agency's own. EntradasySalidas1 sets the
        // same flag to false, so whichever entry was used last decides.
        EntradasSalidasConsorcios = true;
        lista(Ventanas::TFEntradaSalida);
    });
    L("Informedemovimientosdecajaenmonedalocal1", Ventanas::TFCajaConsorcios);
    L("ADetalleDePagos1", Ventanas::TFDetallePagosConsorcios);
    L("Detallededuedasdeconsorcios1", Ventanas::TFDeudasDeConsorcios);
    L("Detalledegastosporconsorcio1", Ventanas::TFDetalleGastosConsorcios);
    // Cuentas
    L("Gastosfijosinmobiliaria1", Ventanas::TFGastosFijosEmpresa);
    m.insert("EntradasySalidas1", [this] {
        EntradasSalidasConsorcios = false;
        lista(Ventanas::TFEntradaSalida);
    });
    L("EntidadesRecaudadoras2", Ventanas::TFEntidadesRecaudadorasABM);
    L("CajaGeneral1", Ventanas::TFCajaGeneral);
    L("CajaAlquileres1", Ventanas::TFCajaAlquileres);
    m.insert("CajaVentas1", [this] {
        // Resets a global before opening, so that a value left by other code does not change what
        // the plain menu entry shows.
        VerPagosVencidosVentas = false;
        lista(Ventanas::TFCajaVentas);
    });
    L("Listadodepresupuestostasacionesycobros1", Ventanas::TFPresupuestosABM);
    L("Listadodesaldosdemovimientosextrasdepersonas1", Ventanas::TFInformeCtaCtes);
    L("Puntosdeventafacturaelectrnica1", Ventanas::TFSucursalesABM);
    L("FacturarF81", Ventanas::TFFacturacion);
    // Usuarios
    L("Listadodeusuariosdelsistema1", Ventanas::TFUsuariosDeEmpresa);
    D("Perfilesypermisos1", Ventanas::TFPermisosDeGrupos);
    // Útiles
    L("Agendadeeventos3", Ventanas::TFAgendaComercial);
    // The events list, on the day's events.
    m.insert("AgendadeEventos1", [this] {
        // TFAgenda is opened in three modes: the day's events here, the month's from AAgendaMes
        // and those about to expire from AEventosPorVencer. Each sets the mode before opening.
        ModoAgenda = VistaAgenda::EventosDelDia;
        lista(Ventanas::TFAgenda);
    });
    m.insert("Generadordecomprobantes1", [this] { generadorComprobantes(); });
    D("Generadordepagars1", Ventanas::TFGeneradorDePagares);
    m.insert("EnviarMail1", [this] { enviarMail(); });
    D("EnviarWhatsApp1", Ventanas::TFSendWhatsApp);
    L("Vermailsenviados1", Ventanas::TFEnviosDeMails);
    m.insert("Calendario1", [this] { ACalendarioExecute(); });
    m.insert("Calculadoradewindows1", [this] { ACalculadoraExecute(); });
    A("Modelosdecontratos1", "HELP01");
    A("ChequearvelocidaddeInternet1", "HELP02");
    m.insert("AcercadeBelvanto", [this] { AAcercaDeExecute(); });
    // Ayuda
    A("CentrodeayudaVardelia1", "HELP05");
    A("Vervideosdeayuda1", "HELP06");
    A("IraWebVardelia1", "WEB01");
    D("BienbenidaaVardelia1", Ventanas::TFBienvenida);
    m.insert("Contcteseconnosotros1", [this] { mailSoporte(); });
    m.insert("Estadodelosservicios1", [] { AbrirPaginaVardelia(PaginasVardelia::EstadoServicios()); });
    A("CaractersticasgeneralesdeVardelia1", "CAR01");
    A("GestindeInmuebles1", "INM01");
    A("GestindeAlquileres1", "ALQ01");
    A("odaslasliquidaciones1", "LIQ01");
    A("Solicitarsoportetcnico1", "SOP01");
    A("Desgargarherramientadeaccesoremoto1", "SOP02");
    A("DescargarltimaversindeVardelia1", "HELP07");
    m.insert("ForzarActualizacin1", [this] { AForzarActualizacionExecute(); });
    m.insert("AbrircarpetainslalacinVardelia1", [this] { abrirCarpetaInstalacion(); });
    m.insert("rminosycondicionesdeuso1", [] { AbrirPaginaVardelia(PaginasVardelia::Terminos()); });

    // Actions without a menu entry.
    m.insert("AActualizarMenu", [this] { ActualizarMenu1Click(); });
    m.insert("ARecargarOpcionesMenu", [this] { ARecargarOpcionesMenuExecute(); });
    m.insert("AAgendaMes", [this] {
        ModoAgenda = VistaAgenda::EventosDelMes;
        lista(Ventanas::TFAgenda);
    });
    m.insert("AEventosPorVencer", [this] {
        ModoAgenda = VistaAgenda::EventosAVencer;
        lista(Ventanas::TFAgenda);
    });
    m.insert("ANuevoPagoAPropietario", [this] { edicion(Ventanas::TFPagoAPropietarioABM, "A", 0); });
    D("ACtaCteDeInquilino", Ventanas::TFBuscarCtaCteInquilino);
    L("ALiquidacionHonorarios", Ventanas::TFFacturacionPropietarios);
    A("AAyudaPersonas", "PER01");
    m.insert("AQuieroMiWeb", [] {});
    m.insert("AAgregarInmueble", [this] { nuevoInmueble(); });
    m.insert("AInmueblesConFiltro", [this] {
        presetsInmuebles(-1, -1, false, true);
        lista(Ventanas::TFInmueblesABM);
    });
    m.insert("AInmueblesDisponibles", [this] {
        // The only entry in this table that presets a state; the others that call presetsInmuebles
        // pass -1 there.
        presetsInmuebles(EstadosInmueble.Disponible, -1, false, false);
        lista(Ventanas::TFInmueblesABM);
    });
    D("AAsentarPagoConsorcio", Ventanas::TFBuscarUnidadesFuncionales);
    m.insert("APortalVardelia", [] { AbrirPaginaVardelia(PaginasVardelia::Portal()); });
    return m;
}

void TFMenu::DespuesDeIniciar()
{
    // Registers this window as the main menu before the first visibility pass. That pass takes the
    // snapshot of rights if there is none yet, so the actions must already be built.
    SetFormMenuPrincipal(this);
    AplicarParametrosMenu();
}

bool TFMenu::eventFilter(QObject *objeto, QEvent *e)
{
    // A click on the agency's name is a shortcut to its parameters. It acts on release and only
    // while Parametros1 is visible and enabled, so the label gives no more access than the entry.
    if (objeto == lbEmpresa && e->type() == QEvent::MouseButtonRelease) {
        if (QAction *p = Accion("Parametros1"); p && p->isVisible() && p->isEnabled())
            AParametrosExecute();
    }
    // The event is passed on even after the click was handled, so the base class keeps its own
    // treatment of the label and of other watched objects.
    return TFModuleMain::eventFilter(objeto, e);
}

bool TFMenu::event(QEvent *e)
{
    // The activation's work runs once the event is handled: it may open
    // modal windows, which must not run inside the activation itself. Being
    // shown counts as becoming active: a desktop that keeps the focus where
    // it was would otherwise leave the start screen unloaded after the login.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_activacionPendiente) {
        // Merges events that arrive close together: a Show followed by a WindowActivate before the
        // timer fires leads to one FormActivate, not two.
        m_activacionPendiente = true;
        // The zero delay queues the call for the event loop. Passing this as context drops it if
        // the menu is destroyed in the meantime.
        QTimer::singleShot(0, this, [this] {
            // Cleared before FormActivate and not after it, so an activation that happens while
            // that runs, for example when a modal window closes, is queued again and not lost.
            m_activacionPendiente = false;
            FormActivate();
        });
    }
    return TFModuleMain::event(e);
}

void TFMenu::FormActivate()
{
    // The window can be shown before anyone has logged in, or while the program is ending. Neither
    // case has a user whose data could be loaded.
    if (UsuarioActual.idUsuario <= 0 || ProgramaTerminado())
        return;
    // Applied again on each activation, so a change of SoloLectura made while another window was
    // in front shows up on return.
    AplicarModoLectura();
    if (m_pantallaInicial && !ParametrosInterfaz.ocultarDashborad)
        m_pantallaInicial->Cargar();
}

// --------------------------------------------------------------- visibility

void TFMenu::capturarDerechos()
{
    // Photographs the visibility the actions have at this moment and treats it as the user's
    // rights. It must therefore run before switches and modes hide anything, or those hidden
    // entries would be recorded as forbidden.
    m_derechos.clear();
    for (auto it = m_acciones.cbegin(); it != m_acciones.cend(); ++it)
        m_derechos.insert(it.key(), it.value()->isVisible());
}

bool TFMenu::visible(const QString &nombre) const
{
    // A name without an action counts as not visible, so headers and panels that depend on a
    // missing entry stay hidden.
    const QAction *a = Accion(nombre);
    return a && a->isVisible();
}

void TFMenu::setVisible(const QString &nombre, bool v)
{
    // Names that do not exist are ignored, which lets the tables above mention entries that a
    // given menu does not have.
    if (QAction *a = Accion(nombre))
        a->setVisible(v);
}

void TFMenu::recalcularVisibilidad()
{
    // The snapshot is taken once and kept until ACerrarSesionExecute clears it. Starting from it
    // each time makes hiding reversible: with the right to CajaVentas1 and verCajaVentas off, the
    // entry is hidden; once the switch goes on, the next pass shows it again.
    if (m_derechos.isEmpty())
        capturarDerechos();
    // 1. What the group's rights give.
    for (auto it = m_derechos.cbegin(); it != m_derechos.cend(); ++it)
        if (QAction *a = Accion(it.key()); a && !a->isSeparator())
            a->setVisible(it.value());
    // 2. Agency switches: shown only when both the right and the switch allow.
    for (const EntradaConInterruptor &e : EntradasConInterruptor)
        setVisible(e.nombre, DerechoDe(e.nombre) && ParametrosEmpresa.*(e.interruptor));
    // Actions of side-bar buttons without an entry follow the related entry.
    for (const auto &s : AccionesQueSiguen)
        setVisible(s.first, visible(s.second));
    // Actions no control shows stay available to the code.
    for (const char *n : {"AActualizarMenu", "ARecargarOpcionesMenu", "AAgendaMes", "AEventosPorVencer",
                          "ANuevoPagoAPropietario", "ALiquidacionHonorarios",
                          "AAyudaPersonas", "AQuieroMiWeb"})
        setVisible(n, true);

    // The order counts. The accounts step may hide Cuentas1, which the headers then read.
    // Read-only mode comes before the start screen is informed, because the map sent to it depends
    // on which actions are enabled.
    AplicarTitulosVentas();
    AplicarMenuCuentasUsuario();
    AplicarEncabezadosOutlook();
    AplicarModoLectura();

    if (m_pantallaInicial) {
        QList<QPair<QString, bool>> paneles;
        // Each panel is sent with its title as key, so the titles in PanelesInicio must match
        // those the start screen uses.
        for (const auto &p : PanelesInicio)
            paneles.append({QString::fromLatin1(p.first), VisibilidadPanelInicio(QString::fromLatin1(p.first))});
        m_pantallaInicial->AplicarPermisos(paneles);
        // The start screen's links open what entries open, under their rights.
        QHash<QString, bool> entradas;
        // A link is usable only if its entry is both visible and enabled. In read-only mode
        // NuevoContrato1 may still be visible but is disabled, so it is sent as false.
        for (auto it = m_acciones.cbegin(); it != m_acciones.cend(); ++it)
            entradas.insert(it.key(), it.value()->isVisible() && it.value()->isEnabled());
        m_pantallaInicial->AplicarEntradas(entradas);
    }
}

void TFMenu::AplicarPermisosMenu()
{
    recalcularVisibilidad();
}

void TFMenu::AplicarParametrosMenu()
{
    // Does the same full pass as AplicarPermisosMenu. Because each pass starts again from the
    // snapshot, calling one after the other gives the same result as calling one.
    recalcularVisibilidad();
}

void TFMenu::AplicarEncabezadosOutlook()
{
    const bool restringida = UsuarioActual.vistaCajaRestringida;
    const TParametros &p = ParametrosEmpresa;
    // Shown without conditions, so there is a header that can be opened at the end of this method.
    OutlookBar->SetEncabezadoVisible("HInmuebles", true);
    // Both must hold: the menu has to be visible to the user and the agency must want the header.
    // With the right but verADAlquileres off, the header is hidden while the menu stays.
    OutlookBar->SetEncabezadoVisible("Header1", visible("Alquileres2") && p.verADAlquileres);
    OutlookBar->SetEncabezadoVisible("HVentas", visible("Ventas1") && p.verADVentas);
    OutlookBar->SetEncabezadoVisible("HSolicitudes", visible("Solicitudes1") && p.verADSolicitudes);
    OutlookBar->SetEncabezadoVisible("HConsorcios", visible("Consorcios1") && p.verADConsorcios);
    OutlookBar->SetEncabezadoVisible("HInternet", visible("Internet1") && p.verADInternet);
    OutlookBar->SetEncabezadoVisible("HUtiles", p.verADUtiles);
    // The restricted view hides the Cuentas1 menu, so visible() would be false for that user.
    // Testing restringida first keeps the header, with its cash buttons hidden by
    // AplicarMenuCuentasUsuario.
    OutlookBar->SetEncabezadoVisible("HCuentas", (restringida || visible("Cuentas1")) && p.verADCuentas);
    OutlookBar->SetEncabezadoVisible("HAgenda", p.verADAgenda);
    OutlookBar->OrdenarEncabezados(OrdenEncabezados);
    // Each recalculation brings the bar back to this header, also when the user had another one
    // open.
    OutlookBar->AbrirEncabezado("HInmuebles");
}

void TFMenu::AplicarTitulosVentas()
{
    // Only the captions change: the actions keep their names and handlers, so rights, shortcuts to
    // them and side-bar buttons go on working. The other caption is set too, so the switch works
    // in both directions.
    const bool proyectos = ParametrosEmpresa.ventasComoProyectos;
    if (QAction *a = Accion("NuevaVenta1"))
        a->setText(proyectos ? "Nuevo proyecto" : "Nueva venta");
    if (QAction *a = Accion("Ventas2"))
        a->setText(proyectos ? "Proyecto y dirección de obra" : "Listado de ventas");
}

void TFMenu::AplicarMenuCuentasUsuario()
{
    const bool restringida = UsuarioActual.vistaCajaRestringida;
    // It only hides. Showing the menu again for a user without the restriction depends on
    // recalcularVisibilidad having restored the rights just before.
    if (restringida)
        setVisible("Cuentas1", false);
    // The buttons are hidden on their own because their actions are separate from the Cuentas1
    // entry. The flag is passed both ways, so they come back for a user without the restriction.
    for (const char *b : {"OBCajaAlquileres", "OBCajaVentas", "OBCajaGeneral", "OBRecaudadoras"})
        OutlookBar->SetBotonOculto(b, restringida);
}

void TFMenu::AplicarModoLectura()
{
    const bool lectura = SoloLectura;
    P_ModoEmergencia->setVisible(lectura);
    // The exit button gives way to the warning, whose dialog offers a way out of the program.
    PSalir->setVisible(!lectura);
    for (const char *n : EntradasDeAlta)
        if (QAction *a = Accion(n))
            a->setEnabled(!lectura);
    for (const char *b : BotonesDeAlta)
        OutlookBar->SetBotonOculto(b, lectura);
}

void TFMenu::RefrescarBotonesOutlook()
{
    OutlookBar->Refrescar({"OBPersonasABM", "OBInmueblesABM", "OBAlquileres", "OBMispagos", "OBBuscarAlquiler"});
}

bool TFMenu::VisibilidadPanelInicio(const QString &titulo) const
{
    // Looks for the exact title. "VENTAS Y CONSORCIOS" follows Ventas1 alone, so the panel is
    // hidden from a user who has only the consortium menu. An unknown title gives false.
    for (const auto &p : PanelesInicio)
        if (titulo == QLatin1String(p.first))
            return visible(p.second);
    return false;
}

// ------------------------------------------------------------------ actions

void TFMenu::AParametrosExecute()
{
    // The menu is passed as parent, but the unique_ptr owns the dialog and deletes it on leaving
    // the method; Qt then removes it from the parent's children, so it is not deleted twice.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFParametrosProyecto, this));
    if (!ventana)
        return;
    // Cancelling leaves everything as it was: no data is read again and the menu is not
    // recalculated.
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // A failed reload is reported and does not stop the method; the screen and the menu are then
    // refreshed with the values in memory.
    try {
        ActualizarDatosEmpresa();
    } catch (const std::exception &e) {
        MostrarErrorInesperado("cargar los parámetros de la inmobiliaria", e);
    }
    MostrarDashboard();
    AplicarPermisosMenu();
    AplicarParametrosMenu();
    RefrescarBotonesOutlook();
    AplicarModoLectura();
}

void TFMenu::ACerrarSesionExecute()
{
    // Dropped before the base method runs, since that is where the next user logs in. A
    // recalculation during or after it then takes a new snapshot and does not reuse the rights of
    // the user who left.
    m_derechos.clear();
    // The start screen is told of the change before the login, so it can let go of the previous
    // user's session first.
    if (m_pantallaInicial)
        m_pantallaInicial->NuevaSesion();
    TFModuleMain::ACerrarSesionExecute();
    // The login may end the program instead of starting a session; there is then no user to
    // calculate a menu for.
    if (ProgramaTerminado())
        return;
    AplicarParametrosMenu();
    // The start screen of the user who logged in: their counters, events
    // and follow-up alarms.
    MostrarDashboard();
}

void TFMenu::MostrarDashboard()
{
    // The same test as in FormActivate: an installation that hides the start screen does not pay
    // for loading its data.
    if (m_pantallaInicial && !ParametrosInterfaz.ocultarDashborad)
        m_pantallaInicial->Cargar();
}

void TFMenu::ActualizarAvisos()
{
    // Unlike MostrarDashboard, this does not look at ocultarDashborad; it needs only that the
    // start screen exists.
    if (m_pantallaInicial)
        m_pantallaInicial->ActualizarAvisos();
}

void TFMenu::ARecargarOpcionesMenuExecute()
{
    // Does nothing for users of agencies other than the one EmpresaCatalogoMenu gives, even if the
    // action is triggered from code, as its visibility is always set to true.
    if (UsuarioActual.idEmpresa != EmpresaCatalogoMenu())
        return;
    ActualizarMenu1Click();
}

void TFMenu::AForzarActualizacionExecute()
{
    if (!Preguntar("¿ Realmente desea forzar a la actualización de Vardelia ?"))
        return;
    // Without the launcher's file there is nothing to write the version into, so the method goes
    // straight to the failure message at the end.
    if (QFileInfo::exists(Carpetas::ArchivoLauncher())) {
        try {
            // The update is not done here: this replaces the version noted for the launcher, and
            // the user is asked to start the program again. The exit comes after the message so
            // that it can be read.
            EscribirIniLauncher("Launcher", "Version", "0.0.0.0");
            MostrarInformacion("Por favor ingrese nuevamente a Vardelia");
            ASalirExecute();
            // Keeps a successful run from reaching the failure message, which the catch block
            // reaches on purpose by doing nothing. Exceptions of types other than ErrorVardelia
            // are not caught here.
            return;
        } catch (const ErrorVardelia &) {
            // falls through to the failure message
        }
    }
    MostrarInformacion("No fue posible forzar la actualización.\nPor favor, contáctese con nuestro soporte técnico.");
}

// ------------------------------------------------------- what entries open

void TFMenu::lista(const QString &clase)
{
    AbrirVentanaMDI(clase);
}

void TFMenu::modal(const QString &clase)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(clase, this));
    // If the dialog could not be created nothing is opened, and the caller is not told.
    if (ventana)
        Modal::Ejecutar(*ventana);
}

// Opens a record editor and sums up the outcome in three values. NoGrabada covers both a cancelled
// dialog and one that could not be created; callers stop there. GrabadaAntes lets them refresh
// their lists without repeating a confirmation; Grabada adds the message.
TFMenu::Edicion TFMenu::edicion(const QString &clase, const QString &modo, int id)
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(clase, this));
    if (!ventana)
        return Edicion::NoGrabada;
    // Points into the dialog owned by ventana, so it must not be used after this method. It is
    // null for a dialog without the editing interface.
    auto *e = dynamic_cast<IVentanaEdicion *>(ventana.get());
    // The mode and id must be given before the modal run, which does not return until the dialog
    // is closed. The callers here pass "A" with id 0 to create a record.
    if (e)
        e->Inicializar(modo, id);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return Edicion::NoGrabada;
    // A dialog that was accepted but lacks the interface counts as Grabada, since it cannot say
    // that it had saved earlier.
    return e && e->GrabadoAntes() ? Edicion::GrabadaAntes : Edicion::Grabada;
}

void TFMenu::presetsInmuebles(int estado, int extra, bool publicados, bool abrirFiltro)
{
    // All four globals are written together so that no caller can forget one and leave a value
    // from the previous opening. They must be set before the list is opened.
    FiltroEstadoInmuebles = estado;
    FiltroInmueblesExtra = extra;
    VerInmueblesPublicados = publicados;
    AbrirFiltroInmuebles = abrirFiltro;
}

void TFMenu::nuevoInmueble()
{
    const Edicion e = edicion(Ventanas::TFInmuebleABM, "A", 0);
    // Leaves before the presets are touched, so cancelling a new property does not alter the
    // filters of a list that is already in use.
    if (e == Edicion::NoGrabada)
        return;
    if (e == Edicion::Grabada)
        MostrarInformacion("Se agregó correctamente el Inmueble.");
    // Clears the state, the extra filter and the published-only view, so that the list opened
    // after saving is not limited by an earlier choice that could leave out the new property.
    FiltroEstadoInmuebles = -1;
    FiltroInmueblesExtra = -1;
    VerInmueblesPublicados = false;
    lista(Ventanas::TFInmueblesABM);
}

void TFMenu::alarmasSeguimientos()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAlarmasActivasSeguimientos, this));
    if (!ventana)
        return;
    // The preparation depends on the interface, but the dialog is run either way; a window
    // registered without it opens unprepared.
    if (auto *a = dynamic_cast<ITFAlarmasActivasSeguimientos *>(ventana.get()))
        a->Inicializar();
    Modal::Ejecutar(*ventana);
}

void TFMenu::generadorComprobantes()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFImpresionGenerica, this));
    if (!ventana)
        return;
    if (auto *g = dynamic_cast<ITFImpresionGenerica *>(ventana.get())) {
        g->SetTituloVentana("Generador de comprobante ( EL COMPROBANTE NO SE GUARDA )");
        g->SetDestinatario({}, {}, {});
        // Begins with today's date, a default amount and no description; the calls below enable
        // the date and the amount.
        g->SetDatos({}, Importe(), Reloj::Hoy());
        g->MostrarOpcionEnBlanco();
        g->MostrarRazonSocial();
        g->HabilitarFecha(true);
        g->HabilitarMonto(true);
    }
    Modal::Ejecutar(*ventana);
}

void TFMenu::enviarMail()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFSendMail, this));
    if (!ventana)
        return;
    // The title, kind of mail and subject must be set before the modal run. Recipient and body are
    // left to the user.
    if (auto *mail = dynamic_cast<ITFSendMail *>(ventana.get())) {
        mail->SetTitulo("Nuevo mensaje");
        mail->SetTipoEnvio(TiposEnvioMail.General);
        mail->SetDatos({}, "Nuevo mensaje de " + EmpresaActual->Nombre, {});
    }
    Modal::Ejecutar(*ventana);
}

void TFMenu::mailSoporte()
{
    // The thanks appear only when the mail was sent. Cancelling gives no message, and a missing
    // support address has already been reported by the called function.
    if (EnviarMailSoporteVardelia(this, QStringLiteral("Contacto con Vardelia por mail")))
        MostrarInformacion("¡Gracias por contactarnos!\nA la brevedad le enviaremos una respuesta al mail : " +
                           (EmpresaActual ? EmpresaActual->email : QString()));
}

void TFMenu::miWeb()
{
    // Trimmed so that a setting made only of spaces counts as not filled in and leads to the
    // advice below, not to a failed attempt to open it.
    const QString web = EmpresaActual->web.trimmed();
    if (web.isEmpty()) {
        MostrarInformacion("Usted no indicó su web site, puede hacerlo desde parámetros");
        return;
    }
    if (!AbrirDireccion(web, EsquemasWeb))
        MostrarInformacion("No fue posible abrir su web site: " + web);
}

void TFMenu::publicacionesRedVardelia()
{
    QString base = PaginasVardelia::Portal();
    // Adds the slash only when it is missing, so the page name can be appended whether or not the
    // setting ends in one. An empty base is left alone, or it would turn into "/".
    if (!base.isEmpty() && !base.endsWith('/'))
        base += '/';
    // With agency 12 the query begins idEmpresa=12 and ends with -1 for province and property
    // type. The agency's name is encoded because a space or an "&" in it would break the
    // parameters. Without a base the address stays empty.
    const QString direccion = base.isEmpty()
                                  ? QString()
                                  : base + "propiedades.aspx?idEmpresa=" + QString::number(UsuarioActual.idEmpresa)
                                        + "&inmobiliaria=" + CodificarParaDireccion(EmpresaActual->Nombre)
                                        + "&idProvincia=-1&idTipoInmueble=-1";
    AbrirPaginaVardelia(direccion);
}

void TFMenu::abrirCarpetaInstalacion()
{
    const QString carpeta = QCoreApplication::applicationDirPath();
    // fromLocalFile is needed because a plain path is not an address: the "C:" of a Windows path
    // would be read as a scheme. On failure the path is shown, so the user can go there by hand.
    if (!ServicioDirecciones::Actual().Abrir(QUrl::fromLocalFile(carpeta)))
        MostrarInformacion("No fue posible abrir la carpeta de instalación: " + carpeta);
}
