/*
 * Builds the start screen, a header over five panels of counters and links, and keeps it current.
 * Cargar leads to CargarDashboard, which starts a background load whose counts come back to
 * AplicarDatos, while messages, welcome window and follow-up alarms are handled directly. Event
 * and message counts meet in ActualizarBanner, which colours the alarms panel and the main
 * window's button. Links made by enlazar are checked against the user's menu entries both when
 * drawn and when clicked. NuevaSesion blanks and locks the screen, and AplicarEntradas must follow
 * before panels and links come back.
 */
#include "shell/windows/PantallaInicial.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/AlarmaSonora.h"
#include "shell/windows/Bienvenida.h"
#include "shell/windows/MensajesDeVardelia.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/ModuleMain.h"
#include "FrameWork/windows/FormBase.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/engine/DatosDashboard.h"
#include "agenda/interface/RegistroAgenda.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Placeholder of a counter that has not been loaded. It is the default text of the labels made in
// the constructor, and limpiarContadores puts it back in the counters that stay visible.
const QString Consultando = QStringLiteral("consultando ...");
// The panel of the agenda's alarms and the messages of Vardelia.
const QString PanelAvisos = QStringLiteral("ALARMAS Y AVISOS");
// Colours go through the palette, not style sheets: a style sheet set on a
// shown label or panel makes the texts inside take another size.
const QColor Rojo(0xc6, 0x28, 0x28);
const QColor Verde(0x2e, 0x7d, 0x32);

// Changes only the text colour in a copy of the label's palette, so its other colours survive.
// limpiarContadores undoes it by setting an empty QPalette.
void Colorear(QLabel *l, const QColor &color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

// A panel of the start screen: a one-pixel border whose colour changes (the
// alarms panel turns red while there are alerts).
class TPanelInicio : public QFrame
{
public:
    using QFrame::QFrame;
    void SetColorBorde(const QColor &color)
    {
        m_borde = color;
        update();
    }

protected:
    // QFrame's own painting is not called, so this border is the only frame drawn. With a
    // one-pixel pen drawRect covers one pixel more than the rectangle's size: a 200x100 panel
    // draws a 199x99 rectangle, and without the adjustment the right and bottom edges would fall
    // outside the widget.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_borde);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_borde = Qt::black;
};

QString F(int n) { return FormatearEntero(n); }
}

TEtiquetaClic::TEtiquetaClic(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
}

// The base class handles the event before the signal goes out, because a slot of clic may run a
// whole modal window. Qt sends the release to the label that got the press even when the pointer
// has left it, so the rect test lets the user cancel a click by dragging away.
void TEtiquetaClic::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clic();
}

// ---------------------------------------------------------------------------

TFPantallaInicial::TFPantallaInicial(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFPantallaInicial"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 6, 8, 6);

    auto *cabecera = new QHBoxLayout;
    LTitulo = new QLabel(this);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    QFont ft = LTitulo->font();
    ft.setBold(true);
    LTitulo->setFont(ft);
    cabecera->addWidget(LTitulo, 1);
    PMensajes = new TEtiquetaClic(QStringLiteral("✉"), this);
    PMensajes->setObjectName(QStringLiteral("PMensajes"));
    PMensajes->setToolTip(QStringLiteral("Usted tiene nuevos mensajes."));
    PMensajes->hide();
    // A child of PMensajes, so it appears and disappears together with it.
    LCantMensajesHeader = new QLabel(PMensajes);
    LCantMensajesHeader->setObjectName(QStringLiteral("LCantMensajesHeader"));
    cabecera->addWidget(PMensajes);
    PEventosAgenda = new TEtiquetaClic(QStringLiteral("Eventos:"), this);
    PEventosAgenda->setObjectName(QStringLiteral("PEventosAgenda"));
    PEventosAgenda->setToolTip(QStringLiteral("Usted tiene eventos de agenda por atender."));
    cabecera->addWidget(PEventosAgenda);
    LCantEventos = new QLabel(QStringLiteral("-"), this);
    LCantEventos->setObjectName(QStringLiteral("LCantEventos"));
    cabecera->addWidget(LCantEventos);
    INuevoEvento = new TEtiquetaClic(QStringLiteral("✚"), this);
    INuevoEvento->setObjectName(QStringLiteral("INuevoEvento"));
    INuevoEvento->setToolTip(QStringLiteral("Agregar un evento a la agenda"));
    cabecera->addWidget(INuevoEvento);
    l->addLayout(cabecera);

    auto *grilla = new QGridLayout;
    l->addLayout(grilla, 1);
    int indice = 0;
    // Adds a titled panel to the next free cell, three to a row: indice 3, the fourth panel, lands
    // at 3 / 3 = 1 and 3 % 3 = 0, the start of the second row. The title is also the key under
    // which m_permisos holds the panel's right, so changing a title here cuts the panel off from
    // its permission. The object name is "P" plus the title without spaces.
    auto panel = [&](const QString &titulo) {
        auto *p = new TPanelInicio(this);
        p->setObjectName("P" + QString(titulo).remove(' '));
        auto *v = new QVBoxLayout(p);
        auto *t = new QLabel(titulo, p);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        v->addWidget(t);
        Paneles.append({titulo, p});
        grilla->addWidget(p, indice / 3, indice % 3);
        ++indice;
        return p;
    };
    // Appends a clickable line to the bottom of a panel, so the order of these calls is the order
    // on screen. The panel must have a QVBoxLayout, as those made by the lambda above do; with
    // another layout the cast would give null.
    auto etiqueta = [](QFrame *p, const char *nombre, const QString &texto = Consultando) {
        auto *e = new TEtiquetaClic(texto, p);
        e->setObjectName(QLatin1String(nombre));
        qobject_cast<QVBoxLayout *>(p->layout())->addWidget(e);
        return e;
    };
    auto enlace = [&](QFrame *p, const char *nombre, const QString &texto) {
        TEtiquetaClic *e = etiqueta(p, nombre, texto);
        e->setStyleSheet(QStringLiteral("color: #1565c0; text-decoration: underline;"));
        return e;
    };

    QFrame *personas = panel(QStringLiteral("PERSONAS REGISTRADAS"));
    LPersonas = etiqueta(personas, "LPersonas");
    LPersonas->setToolTip(QStringLiteral("Listado de personas"));
    LMorosos = etiqueta(personas, "LMorosos");
    LCantSolicitudes = etiqueta(personas, "LCantSolicitudes");
    LVerPersonas = enlace(personas, "LVerPersonas", QStringLiteral(" ver detalles "));
    LAgregarPersona = enlace(personas, "LAgregarPersona", QStringLiteral(" agregar "));
    LAyudaPersonas = enlace(personas, "LAyudaPersonas", QStringLiteral("¿Cómo comenzar?"));

    QFrame *inmuebles = panel(QStringLiteral("INMUEBLES REGISTRADOS"));
    LInmuebles = etiqueta(inmuebles, "LInmuebles");
    LInmuebles->setToolTip(QStringLiteral("Listado de inmuebles"));
    LInmueblesDisponibles = etiqueta(inmuebles, "LInmueblesDisponibles");
    LSincronizarImagenes = etiqueta(inmuebles, "LSincronizarImagenes");
    LVerInmuebles = enlace(inmuebles, "LVerInmuebles", QStringLiteral(" ver detalles "));
    LAgregarInmueble = enlace(inmuebles, "LAgregarInmueble", QStringLiteral(" agregar "));
    LAyudaInmuebles = enlace(inmuebles, "LAyudaInmuebles", QStringLiteral("¿Cómo comenzar?"));

    QFrame *alquileres = panel(QStringLiteral("ALQUILERES REGISTRADOS"));
    LAlquileres = etiqueta(alquileres, "LAlquileres");
    LAlquileres->setToolTip(QStringLiteral("Listado de alquileres"));
    LDeudasAlquileres = etiqueta(alquileres, "LDeudasAlquileres");
    LContratosAVencer = etiqueta(alquileres, "LContratosAVencer");
    LVerAlquileres = enlace(alquileres, "LVerAlquileres", QStringLiteral(" ver detalles "));
    LAgregarAlquiler = enlace(alquileres, "LAgregarAlquiler", QStringLiteral(" agregar "));
    LBuscarAlquiler = enlace(alquileres, "LBuscarAlquiler", QStringLiteral(" buscar "));
    LAyudaAlquileres = enlace(alquileres, "LAyudaAlquileres", QStringLiteral("¿Cómo comenzar?"));

    QFrame *ventas = panel(QStringLiteral("VENTAS Y CONSORCIOS"));
    Lventas = etiqueta(ventas, "Lventas");
    LPagosVencidosVenta = etiqueta(ventas, "LPagosVencidosVenta");
    LConsorcios = etiqueta(ventas, "LConsorcios");
    LConsorcios->setToolTip(QStringLiteral("Listado de consorcios"));

    QFrame *avisos = panel(PanelAvisos);
    LIngresarAgenda = enlace(avisos, "LIngresarAgenda", QStringLiteral(" ingresar a mi agenda de actividades "));
    LEventosAnteriores = etiqueta(avisos, "LEventosAnteriores");
    LEventosDelDia = etiqueta(avisos, "LEventosDelDia");
    qobject_cast<QVBoxLayout *>(avisos->layout())->addWidget(new QLabel(QStringLiteral("De Vardelia:"), avisos));
    LMensajesActivos = etiqueta(avisos, "LMensajesActivos", QStringLiteral("No se registran avisos para usted"));
    LCantMensajes = etiqueta(avisos, "LCantMensajes", QString());
    QFont grande = LCantMensajes->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 2);
    LCantMensajes->setFont(grande);
    IMensajesActivos = etiqueta(avisos, "IMensajesActivos", QStringLiteral("✉"));
    IMensajesActivos->setToolTip(QStringLiteral("Alarmas activas"));
    LNecesitaAyuda = enlace(avisos, "LNecesitaAyuda", QStringLiteral("¿Necesita ayuda con Vardelia?"));
    // These lines start hidden because they appear only when there is something to tell;
    // AplicarDatos, ActualizarBanner and CargarMensajesVardelia show them. The casts give the
    // braced list one element type, which the loop needs to deduce it.
    for (QLabel *oculto : {static_cast<QLabel *>(LMorosos), static_cast<QLabel *>(LCantSolicitudes),
                           static_cast<QLabel *>(LInmueblesDisponibles), static_cast<QLabel *>(LSincronizarImagenes),
                           static_cast<QLabel *>(LContratosAVencer), static_cast<QLabel *>(LEventosAnteriores),
                           static_cast<QLabel *>(LEventosDelDia), static_cast<QLabel *>(LCantMensajes),
                           static_cast<QLabel *>(IMensajesActivos)})
        oculto->hide();

    // ---- links: each follows the right of the menu entry that opens the
    // same window.
    const QStringList dePersonas{QStringLiteral("Altasbajasymodificaciones1")};
    const QStringList deInmuebles{QStringLiteral("Altasbajasymodificaciones2")};
    const QStringList contratos{QStringLiteral("ListadodeAlquileres1")};
    const QStringList conDeuda{QStringLiteral("Listadodealquilerescondeuda1")};
    const QStringList agendaComercial{QStringLiteral("Agendadeeventos3")};
    const QStringList eventos{QStringLiteral("AgendadeEventos1")};
    auto listaPersonas = [this] { abrirLista(Ventanas::TFListadoPersonasABM); };
    enlazar(LPersonas, dePersonas, false, listaPersonas);
    enlazar(LVerPersonas, dePersonas, true, listaPersonas);
    enlazar(LAgregarPersona, dePersonas, true, [this] {
        // The persons list adds only with the right to add persons.
        if (!Derechos::PuedeAgregar(ModulosSistema.Personas))
            return;
        // The dialog is owned twice over: this widget is its Qt parent, and the unique_ptr deletes
        // it on leaving the handler. That is sound because a QObject removes itself from its
        // parent when deleted, and without the pointer each click would leave one more dialog
        // alive until the screen goes.
        std::unique_ptr<QDialog> v(CrearDialogoRegistrado(Ventanas::TFPersonaABM, this));
        if (!v)
            return;
        if (auto *e = dynamic_cast<IVentanaEdicion *>(v.get()))
            e->Inicializar(QStringLiteral("A"), -1);
        // Only an accepted dialog can have changed the counters. The refresh goes through the main
        // window when there is one, and otherwise this screen reloads itself.
        if (Modal::Ejecutar(*v) == QDialog::Accepted) {
            if (TFModuleMain *p = principal())
                p->MostrarDashboard();
            else
                Cargar();
        }
    });
    enlazar(LMorosos, conDeuda, false, [this] { accionMenu("Listadodealquilerescondeuda1"); });
    enlazar(LDeudasAlquileres, conDeuda, false, [this] { accionMenu("Listadodealquilerescondeuda1"); });
    enlazar(LCantSolicitudes, {QStringLiteral("Listadodesolicitudesdeinmuebles1")}, false,
            [this] { accionMenu("Listadodesolicitudesdeinmuebles1"); });
    // The filters outlive the click, so the full list has to reset them first. Otherwise, after a
    // click on LInmueblesDisponibles had left FiltroEstadoInmuebles at Disponible, "ver detalles"
    // would open a list still limited to the available properties.
    auto listaInmuebles = [this] {
        FiltroEstadoInmuebles = -1;
        FiltroInmueblesExtra = -1;
        VerInmueblesPublicados = false;
        abrirLista(Ventanas::TFInmueblesABM);
    };
    enlazar(LInmuebles, deInmuebles, false, listaInmuebles);
    enlazar(LVerInmuebles, deInmuebles, true, listaInmuebles);
    // " agregar " is the menu's "Nuevo inmueble": the same entry, the same
    // steps (the new property, then the list).
    enlazar(LAgregarInmueble, {QStringLiteral("AAgregarInmueble")}, true, [this] { accionMenu("AAgregarInmueble"); });
    enlazar(LInmueblesDisponibles, deInmuebles, false, [this] {
        FiltroEstadoInmuebles = EstadosInmueble.Disponible;
        abrirLista(Ventanas::TFInmueblesABM);
    });
    enlazar(LSincronizarImagenes, {QStringLiteral("ListadodeimgenesapublicarenWeb1")}, false,
            [this] { accionMenu("ListadodeimgenesapublicarenWeb1"); });
    // Same rule as for the properties: both filters are cleared before the list opens, since
    // LContratosAVencer leaves a number of months in FiltroMesesVtoContratos. Here -1 stands for
    // no limit of months.
    auto listaAlquileres = [this] {
        FiltroAlquileresConDeuda = false;
        FiltroMesesVtoContratos = -1;
        abrirLista(Ventanas::TFAlquileres);
    };
    enlazar(LAlquileres, contratos, false, listaAlquileres);
    enlazar(LVerAlquileres, contratos, true, listaAlquileres);
    // Opens the contracts list with the company's own notice period as its filter: if
    // cantMesesAvisoVtoContrato is 3, FiltroMesesVtoContratos becomes 3. The debt filter is
    // switched off so that the two do not combine.
    enlazar(LContratosAVencer, contratos, false, [this] {
        FiltroMesesVtoContratos = ParametrosEmpresa.cantMesesAvisoVtoContrato;
        FiltroAlquileresConDeuda = false;
        abrirLista(Ventanas::TFAlquileres);
    });
    enlazar(LAgregarAlquiler, {QStringLiteral("NuevoContrato1")}, true, [this] { accionMenu("NuevoContrato1"); });
    enlazar(LBuscarAlquiler, {QStringLiteral("BuscarAlquiler1")}, true, [this] { accionMenu("BuscarAlquiler1"); });
    auto ayuda = [this](const QString &codigo) {
        if (TFModuleMain *p = principal())
            p->MostrarAyuda(codigo);
    };
    // The help links are connected directly and not through enlazar, so they depend on no menu
    // entry. Their visibility follows the counters instead: AplicarDatos shows each one only while
    // its count is 0. Without a main window the click does nothing.
    connect(LAyudaPersonas, &TEtiquetaClic::clic, this, [ayuda] { ayuda(QStringLiteral("PER01")); });
    connect(LAyudaInmuebles, &TEtiquetaClic::clic, this, [ayuda] { ayuda(QStringLiteral("INM01")); });
    connect(LAyudaAlquileres, &TEtiquetaClic::clic, this, [ayuda] { ayuda(QStringLiteral("ALQ01")); });
    enlazar(Lventas, {QStringLiteral("Ventas2")}, false, [this] { accionMenu("Ventas2"); });
    enlazar(LPagosVencidosVenta, {QStringLiteral("CajaVentas1")}, false, [this] {
        VerPagosVencidosVentas = true;
        abrirLista(Ventanas::TFCajaVentas);
    });
    enlazar(LConsorcios, {QStringLiteral("AConsorciosABM1")}, false, [this] { accionMenu("AConsorciosABM1"); });
    auto agenda = [this] { abrirLista(Ventanas::TFAgendaComercial); };
    enlazar(LIngresarAgenda, agendaComercial, true, agenda);
    // The two lists are joined into one of two entries, and EnlacePermitido is content with
    // either: a user who holds just one of them still gets this link.
    enlazar(PEventosAgenda, agendaComercial + eventos, true, agenda);
    // The lines of today's and overdue events open the events list on them.
    auto listaEventos = [this](int vista) {
        ModoAgenda = vista;
        abrirLista(Ventanas::TFAgenda);
    };
    enlazar(LEventosDelDia, eventos, false, [listaEventos] { listaEventos(VistaAgenda::EventosDelDia); });
    enlazar(LEventosAnteriores, eventos, false, [listaEventos] { listaEventos(VistaAgenda::EventosVencidos); });
    // These four bypass enlazar, so no menu entry governs them and aplicarEnlaces leaves them
    // alone. CargarMensajesVardelia decides whether the envelopes and the count are shown.
    for (TEtiquetaClic *e : {LMensajesActivos, LCantMensajes, IMensajesActivos, PMensajes})
        connect(e, &TEtiquetaClic::clic, this, [this] { AbrirMensajesVardelia(); });
    enlazar(LNecesitaAyuda, {QStringLiteral("Contcteseconnosotros1")}, true,
            [this] { accionMenu("Contcteseconnosotros1"); });
    // A new event is the agenda's: only for who may open the agenda, never
    // while the program runs read-only.
    enlazar(INuevoEvento, agendaComercial + eventos, true, [this] {
        // aplicarEnlaces already hides this link in read-only mode, but only when it is run; the
        // test at the click also covers a mode that changed since then.
        if (SoloLectura)
            return;
        std::unique_ptr<QDialog> v(CrearDialogoRegistrado(Ventanas::TFEventoAgendaABM, this));
        if (!v)
            return;
        if (auto *e = dynamic_cast<ITFEventoAgendaABM *>(v.get())) {
            e->Inicializar(QStringLiteral("A"), -1);
            e->SetFecha(Reloj::Hoy());
        }
        // A new event alters only the event counts, so these are recounted at once instead of
        // starting a full dashboard load.
        if (Modal::Ejecutar(*v) == QDialog::Accepted)
            ActualizarEventosAgenda();
    });

    TimerEventos = new QTimer(this);
    TimerEventos->setObjectName(QStringLiteral("TimerEventos"));
    connect(TimerEventos, &QTimer::timeout, this, [this] { TimerEventosTimer(); });
    ConfigurarAlarmaEventos();
}

// The pending flag must be cleared before waiting: EsperarCargas starts a pending load and waits
// for it too, which would only delay the closing. The wait itself keeps the loader threads from
// outliving the screen that started them.
TFPantallaInicial::~TFPantallaInicial()
{
    m_cargaPendiente = false;
    EsperarCargas();
}

// Blocks until no load is running or pending. With one load running and another pending, the first
// pass waits for the running one and starts the pending one, the second pass waits for that, and
// then the flag is down and the loop ends. The results travel as queued signals, so on return they
// may not be on the screen yet; they are applied when the event loop runs again.
void TFPantallaInicial::EsperarCargas()
{
    for (;;) {
        for (const QPointer<TTDatosDashboard> &c : std::as_const(m_cargas))
            if (c)
                c->wait();
        m_cargas.removeIf([](const QPointer<TTDatosDashboard> &c) { return c.isNull() || c->isFinished(); });
        if (!m_cargaPendiente)
            return;
        iniciarPendiente();
    }
}

Conexion &TFPantallaInicial::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Null when there is no main form or when it is not a TFModuleMain, so each caller has to test the
// result.
TFModuleMain *TFPantallaInicial::principal() const
{
    return dynamic_cast<TFModuleMain *>(GetFormMenuPrincipal());
}

void TFPantallaInicial::abrirLista(const char *clase)
{
    if (TFModuleMain *p = principal())
        p->AbrirVentanaMDI(QString::fromLatin1(clase));
    else
        AvisarFuncionNoDisponible();
}

// Triggers the menu's own action instead of repeating its work, so link and menu entry cannot
// drift apart. The name must be the one under which the main window finds the action; when the
// action or the main window is missing, the user is told that the function is not available.
void TFPantallaInicial::accionMenu(const char *nombre)
{
    TFModuleMain *p = principal();
    QAction *a = p ? p->Accion(QString::fromLatin1(nombre)) : nullptr;
    if (a)
        a->trigger();
    else
        AvisarFuncionNoDisponible();
}

// ------------------------------------------------------------------ loading

void TFPantallaInicial::AplicarPermisos(const QList<QPair<QString, bool>> &visibles)
{
    // The rights are merged into those already held: a title not in the list keeps its earlier
    // value, and one never received counts as visible. NuevaSesion empties the table, so nothing
    // is inherited from the previous user. The banner is redone because the right to the alarms
    // panel decides whether events are counted.
    for (const auto &v : visibles)
        m_permisos.insert(v.first, v.second);
    aplicarVisibilidadPaneles();
    ActualizarBanner();
}

// A panel shows only if the dashboard is not switched off, the session is open and its right is
// not denied. A title with no entry in m_permisos passes as true.
void TFPantallaInicial::aplicarVisibilidadPaneles()
{
    const bool ocultar = ParametrosInterfaz.ocultarDashborad || m_sesionCerrada;
    for (const auto &p : std::as_const(Paneles))
        p.second->setVisible(!ocultar && m_permisos.value(p.first, true));
}

// Gives the screen to the new user. It is the only place that lifts m_sesionCerrada, so after
// NuevaSesion panels and governed links stay hidden until this call. The flag has to change before
// the two refreshes, which both read it.
void TFPantallaInicial::AplicarEntradas(const QHash<QString, bool> &entradas)
{
    m_entradasPermitidas = entradas;
    m_entradasConocidas = true;
    m_sesionCerrada = false;
    aplicarVisibilidadPaneles();
    aplicarEnlaces();
}

// The order of the tests matters: a closed session refuses everything, even links without entries.
// Next, a link with no entries, or any link before the first AplicarEntradas, is allowed. After
// that one granted entry is enough, and an entry absent from the table counts as refused.
bool TFPantallaInicial::EnlacePermitido(const QWidget *enlace) const
{
    if (m_sesionCerrada)
        return false;
    const QStringList entradas = m_entradasDeEnlace.value(enlace);
    if (entradas.isEmpty() || !m_entradasConocidas)
        return true;
    for (const QString &e : entradas)
        if (m_entradasPermitidas.value(e, false))
            return true;
    return false;
}

// Ties a label to the menu entries that may open its target. With soloEnlace true the label is
// nothing but a link and disappears when refused; with false it also carries a counter, so it
// stays readable and merely loses the hand cursor and the click.
void TFPantallaInicial::enlazar(TEtiquetaClic *enlace, const QStringList &entradas, bool soloEnlace,
                                std::function<void()> accion)
{
    m_entradasDeEnlace.insert(enlace, entradas);
    if (soloEnlace)
        m_soloEnlaces << enlace;
    // Checked again at the click: a link never opens more than its entry.
    connect(enlace, &TEtiquetaClic::clic, this, [this, enlace, accion = std::move(accion)] {
        if (EnlacePermitido(enlace))
            accion();
    });
}

// Brings cursors and visibility into line with the rights and the read-only mode. It has to run
// again whenever one of them changes, because nothing here watches them.
void TFPantallaInicial::aplicarEnlaces()
{
    for (auto it = m_entradasDeEnlace.cbegin(); it != m_entradasDeEnlace.cend(); ++it) {
        // The table is keyed by const pointers so that the const method EnlacePermitido can look
        // them up; the cast is needed only to set the cursor.
        auto *enlace = const_cast<QWidget *>(it.key());
        enlace->setCursor(EnlacePermitido(enlace) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Links that add records go with read-only mode, and adding a person with
    // the right to add persons.
    const bool alta = !SoloLectura;
    for (TEtiquetaClic *enlace : std::as_const(m_soloEnlaces)) {
        bool visible = EnlacePermitido(enlace);
        if (enlace == LAgregarPersona)
            visible = visible && alta && Derechos::PuedeAgregar(ModulosSistema.Personas);
        else if (enlace == LAgregarInmueble || enlace == LAgregarAlquiler || enlace == INuevoEvento)
            visible = visible && alta;
        enlace->setVisible(visible);
    }
    // isVisibleTo asks whether the link would show if this screen did. isVisible would answer
    // false whenever a document window covers the screen, and the count would then be hidden
    // although its link is allowed.
    LCantEventos->setVisible(PEventosAgenda->isVisibleTo(this));
}

// Closes the current user's view. The new session number makes the counts of a load still running
// be dropped on arrival, and clearing the pending flag stops that load from starting another.
// m_sesionCerrada must be set before the two final refreshes, since it is what makes them hide the
// panels and links.
void TFPantallaInicial::NuevaSesion()
{
    PrimeraCargaAlarmas = true;
    ++m_numeroSesion;
    m_cargaPendiente = false;
    // Nothing of the closed session stays: its counters, its links and its
    // rights go until the next user's arrive.
    m_sesionCerrada = true;
    m_entradasPermitidas.clear();
    m_permisos.clear();
    limpiarContadores();
    aplicarVisibilidadPaneles();
    aplicarEnlaces();
}

// Puts the labels back to their state before any load. Counters that are always shown return to
// the placeholder and lose the red or green of Colorear, the optional lines are emptied and
// hidden, and the event and message counts go to 0 so that a later ActualizarBanner cannot bring
// the old ones back.
void TFPantallaInicial::limpiarContadores()
{
    for (QLabel *l : {static_cast<QLabel *>(LPersonas), static_cast<QLabel *>(LInmuebles),
                      static_cast<QLabel *>(LAlquileres), static_cast<QLabel *>(LDeudasAlquileres),
                      static_cast<QLabel *>(Lventas), static_cast<QLabel *>(LPagosVencidosVenta),
                      static_cast<QLabel *>(LConsorcios)}) {
        l->setText(Consultando);
        l->setPalette(QPalette());
    }
    for (QLabel *l : {static_cast<QLabel *>(LMorosos), static_cast<QLabel *>(LCantSolicitudes),
                      static_cast<QLabel *>(LInmueblesDisponibles), static_cast<QLabel *>(LSincronizarImagenes),
                      static_cast<QLabel *>(LContratosAVencer), static_cast<QLabel *>(LEventosAnteriores),
                      static_cast<QLabel *>(LEventosDelDia), static_cast<QLabel *>(LCantMensajes)}) {
        l->hide();
        l->clear();
    }
    for (QLabel *l : {static_cast<QLabel *>(IMensajesActivos), static_cast<QLabel *>(PMensajes),
                      static_cast<QLabel *>(LAyudaPersonas), static_cast<QLabel *>(LAyudaInmuebles),
                      static_cast<QLabel *>(LAyudaAlquileres)})
        l->hide();
    m_eventosHoy = 0;
    m_eventosAnteriores = 0;
    CantMensajesVardelia = 0;
    LCantEventos->setText(QStringLiteral("-"));
    LCantMensajesHeader->clear();
    LMensajesActivos->setText(QStringLiteral("No se registran avisos para usted"));
    LMensajesActivos->setPalette(QPalette());
    pintarBanner(false);
}

// Links and panels are refreshed before either early return, so rights and read-only mode take
// effect even when no data is loaded.
void TFPantallaInicial::Cargar()
{
    AplicarModoLectura();
    if (ParametrosInterfaz.ocultarDashborad)
        return;
    // Behind a document window the start screen neither reads nor speaks
    // (a lost connection is said by the window the user works in, once): it
    // loads when it shows again.
    if (Oculta()) {
        m_cargaAlMostrarse = true;
        return;
    }
    m_cargaAlMostrarse = false;
    CargarDashboard(true);
}

// isVisibleTo(window()) ignores the state of the main window itself: a minimised or not yet shown
// main window does not count as hiding the screen, while a hidden container in between does. Used
// without a parent, the screen is never considered hidden.
bool TFPantallaInicial::Oculta() const
{
    return parentWidget() && !isVisibleTo(window());
}

void TFPantallaInicial::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_cargaAlMostrarse)
        return;
    // The load may open windows: it runs once the showing is done.
    QTimer::singleShot(0, this, [this] {
        // Everything is tested again because the event loop has run in between: the screen may be
        // covered once more or the session closed. In that case the flag stays up and the next
        // showing tries again.
        if (m_cargaAlMostrarse && !Oculta() && UsuarioActual.idUsuario > 0 && !m_sesionCerrada)
            Cargar();
    });
}

// The steps run in order and an exception skips those after it: if counting the messages fails,
// the follow-up alarms are not looked at in this round. The remembered error is cleared only when
// all steps succeed, so the same failure after a good load is reported again.
void TFPantallaInicial::CargarDashboard(bool conBienvenida)
{
    LTitulo->setText(QStringLiteral("Vardelia - Software para Inmobiliarias"));
    try {
        // The counters load in the background while the welcome window shows.
        IniciarDatosDashboard();
        if (conBienvenida)
            MostrarBienvenida();
        CargarMensajesVardelia(PrimeraCargaMensajes);
        MostrarAlarmasSeguimientos(PrimeraCargaAlarmas);
        m_errorMostrado.clear();
    } catch (const std::exception &e) {
        // The load runs on every activation of the main window, closing this
        // message included: the same error is shown once, not again and again.
        const QString texto = QString::fromLocal8Bit(e.what());
        if (texto == m_errorMostrado)
            return;
        m_errorMostrado = texto;
        MostrarErrorInesperado(QStringLiteral("cargar los datos de la pantalla inicial"), e);
    }
}

void TFPantallaInicial::IniciarDatosDashboard()
{
    // While a load is running the next one waits for it: the start screen is
    // reloaded on every activation of the main window, and one load at a
    // time is enough (it starts again when the running one ends).
    m_cargas.removeIf([](const QPointer<TTDatosDashboard> &c) { return c.isNull() || c->isFinished(); });
    // Several requests during one load collapse into a single flag: three activations while a load
    // runs lead to one further load, not three.
    if (!m_cargas.isEmpty()) {
        m_cargaPendiente = true;
        return;
    }
    // The loader gets access data rather than this screen's connection, because it works in its
    // own thread and a Qt SQL connection may be used only from the thread that created it. The
    // context and the date are also taken here, before the thread starts.
    const AccesoDashboard acceso = m_tieneAcceso ? m_acceso : AccesoDeLaConexionPrincipal();
    auto *carga = new TTDatosDashboard(acceso, ContextoDeTrabajo::Actual(), Reloj::Hoy());
    // The counts of a closed session never reach the next user's screen.
    const int sesion = m_numeroSesion;
    // The signal is queued so that AplicarDatos runs in the screen's thread, the only one that may
    // touch widgets. The session number is captured by value: a load started in session 4 that
    // ends after NuevaSesion raised it to 5 no longer matches, and its counts are discarded.
    connect(
        carga, &TTDatosDashboard::DatosListos, this,
        [this, sesion](const TDatosDashboard &d) {
            if (sesion == m_numeroSesion)
                AplicarDatos(d);
        },
        Qt::QueuedConnection);
    // A failure inside the loader leaves the counters as they were.
    connect(carga, &QThread::finished, this, [this] { iniciarPendiente(); }, Qt::QueuedConnection);
    // Listed before it starts, so that a further request already finds it and waits. A thread not
    // yet started is not reported as finished, so it is not pruned either.
    m_cargas.append(carga);
    carga->start();
}

// Runs at the end of each load and from EsperarCargas, and does nothing unless a load was
// requested and none is running. Calling it twice for the same load is therefore harmless.
void TFPantallaInicial::iniciarPendiente()
{
    m_cargas.removeIf([](const QPointer<TTDatosDashboard> &c) { return c.isNull() || c->isFinished(); });
    if (!m_cargaPendiente || !m_cargas.isEmpty())
        return;
    // Lowered before the start: left up, the end of each load would start another without end. It
    // also means that a start that fails is not retried until the next request.
    m_cargaPendiente = false;
    try {
        IniciarDatosDashboard();
    } catch (const std::exception &) {
        // As any failure of a load: the counters keep their texts.
    }
}

// Writes one set of counts to the labels. The main counters always show a sentence, with its own
// wording for 0, while the secondary ones go through siHay and vanish at 0. The events are only
// stored here and left to ActualizarBanner, because ActualizarEventosAgenda changes the same two
// fields. DatosAplicados goes out last, when all labels are set.
void TFPantallaInicial::AplicarDatos(const TDatosDashboard &d)
{
    auto siHay = [](QLabel *l, int n, const QString &texto) {
        l->setVisible(n > 0);
        if (n > 0)
            l->setText(texto);
    };
    // "Se registró 1 persona" / "Se registraron 3 personas": verb and nouns agree with the count.
    auto frase = [](const QString &verbo, const QString &verboPlural, int n, const QString &singular,
                    const QString &plural) {
        return (n == 1 ? verbo : verboPlural) + QStringLiteral(" ") + F(n) + QStringLiteral(" ") +
               (n == 1 ? singular : plural);
    };
    auto registraron = [&frase](int n, const QString &singular, const QString &plural) {
        return frase(QStringLiteral("Se registró"), QStringLiteral("Se registraron"), n, singular, plural);
    };
    auto registran = [&frase](int n, const QString &singular, const QString &plural) {
        return frase(QStringLiteral("Se registra"), QStringLiteral("Se registran"), n, singular, plural);
    };
    // 1-2 persons
    LPersonas->setText(d.CantPersonas != 0 ? registraron(d.CantPersonas, "persona ", "personas ")
                                           : QStringLiteral("Aún no registró ninguna persona"));
    LAyudaPersonas->setVisible(d.CantPersonas == 0);
    siHay(LMorosos, d.Morosos, registran(d.Morosos, "inquilino con deuda ", "inquilinos con deuda "));
    siHay(LCantSolicitudes, d.CantSolicitudes,
          registran(d.CantSolicitudes, "solicitud activa ", "solicitudes activas "));
    // 3-4 properties
    LInmuebles->setText(d.CantInmuebles != 0 ? registraron(d.CantInmuebles, "inmueble activo ", "inmuebles activos ")
                                             : QStringLiteral("Aún no registró ningún inmueble"));
    LAyudaInmuebles->setVisible(d.CantInmuebles == 0);
    siHay(LInmueblesDisponibles, d.CantInmueblesDisponibles,
          registran(d.CantInmueblesDisponibles, "inmueble disponible ", "inmuebles disponibles "));
    siHay(LSincronizarImagenes, d.CantImgNoSincronizadas,
          registran(d.CantImgNoSincronizadas, "imagen sin sincronizar ", "imágenes sin sincronizar "));
    siHay(LContratosAVencer, d.ContratosAVencer,
          registran(d.ContratosAVencer, "contrato próximo a finalizar ", "contratos próximos a finalizar "));
    // 5 contracts
    LAlquileres->setText(d.CantAlquileres != 0 ? registraron(d.CantAlquileres, "contrato de alquiler activo",
                                                             "contratos de alquiler activos")
                                               : QStringLiteral("Aún no registró ningún alquiler"));
    LAyudaAlquileres->setVisible(d.CantAlquileres == 0);
    // This line stays visible in both cases, so each branch must set text and colour; otherwise
    // the red of an earlier load would remain once the debts are gone.
    if (d.CantAlquileresConDueda != 0) {
        LDeudasAlquileres->setText(registran(d.CantAlquileresConDueda, "contrato con deuda", "contratos con deuda"));
        Colorear(LDeudasAlquileres, Rojo);
    } else {
        LDeudasAlquileres->setText(QStringLiteral("No se registran contratos con deudas"));
        Colorear(LDeudasAlquileres, Verde);
    }
    // 6 sales and consortia
    Lventas->setText(d.CantVentas != 0 ? registraron(d.CantVentas, "venta de inmuebles ", "ventas de inmuebles ")
                                       : QStringLiteral("Aún no registró ninguna venta"));
    if (d.CantPagosVencidos != 0) {
        LPagosVencidosVenta->setText(
            registran(d.CantPagosVencidos, "pago de ventas vencido", "pagos de ventas vencidos"));
        Colorear(LPagosVencidosVenta, Rojo);
    } else {
        LPagosVencidosVenta->setText(QStringLiteral("No se registran pagos de ventas vencidos"));
        Colorear(LPagosVencidosVenta, Verde);
    }
    LConsorcios->setText(d.CantConsorcios != 0 ? registraron(d.CantConsorcios, "consorcio ", "consorcios ")
                                               : QStringLiteral("Aún no registró ningún consorcio"));
    // 7-8 events and banner
    m_eventosHoy = d.CantEventos;
    m_eventosAnteriores = d.CantEventosAnteriores;
    ActualizarBanner();
    emit DatosAplicados();
}

// Shows the stored event counts and decides the alert. With 2 events today and 1 overdue the
// header says 3 and the alert is on; with none the header says "-", yet messages alone still raise
// the alert. Without the right to the alarms panel both counts are taken as 0 and the alert stays
// off, but the stored values are kept in case the right arrives later.
void TFPantallaInicial::ActualizarBanner()
{
    // The alarms and notices are those of the agenda: a user who may not
    // open it is not told of them (neither here nor by the banner, whose
    // click leads to a panel he does not see).
    const bool agenda = m_permisos.value(PanelAvisos, true);
    const int anteriores = agenda ? m_eventosAnteriores : 0;
    const int hoy = agenda ? m_eventosHoy : 0;
    LEventosAnteriores->setVisible(anteriores >= 1);
    if (anteriores >= 1)
        LEventosAnteriores->setText(anteriores == 1 ? QStringLiteral("Se registra 1 evento pendiente vencido")
                                                    : "Se registran " + F(anteriores) + " eventos pendientes vencidos");
    LEventosDelDia->setVisible(hoy >= 1);
    if (hoy >= 1)
        LEventosDelDia->setText(hoy == 1 ? QStringLiteral("Se registra 1 evento pendiente para hoy")
                                         : "Se registran " + F(hoy) + " eventos pendientes para hoy");
    LCantEventos->setText(hoy < 1 && anteriores < 1 ? QStringLiteral("-") : QString::number(hoy + anteriores));
    pintarBanner(agenda && (hoy + anteriores > 0 || CantMensajesVardelia > 0));
}

// The static_cast relies on the constructor filling Paneles with TPanelInicio objects only; a
// plain QFrame added there would break it. The panel border is set before the early return, so it
// also changes when there is no main window or it has no access button.
void TFPantallaInicial::pintarBanner(bool alerta)
{
    m_alerta = alerta;
    for (const auto &p : std::as_const(Paneles))
        if (p.first == PanelAvisos)
            static_cast<TPanelInicio *>(p.second)->SetColorBorde(alerta ? Rojo : QColor(Qt::black));
    TFModuleMain *p = principal();
    if (!p || !p->PAccesoDashboard)
        return;
    if (alerta) {
        p->PAccesoDashboard->setText(QStringLiteral("¡Usted tiene alarmas y avisos activos!"));
        p->PAccesoDashboard->setToolTip(QStringLiteral("Clic aquí para ver sus mensajes"));
        p->PAccesoDashboard->setStyleSheet(QStringLiteral("QToolButton { background: #c62828; color: white;"
                                                          " border: 1px solid #8e1b1b; padding: 3px 10px; }"));
    } else {
        p->PAccesoDashboard->setText(QStringLiteral("Ver pantalla inicial"));
        p->PAccesoDashboard->setToolTip(QString());
        p->PAccesoDashboard->setStyleSheet(QStringLiteral("QToolButton { background: white; color: black;"
                                                          " border: 1px solid #9aa3ad; padding: 3px 10px; }"));
    }
}

// Recounts the messages and updates their labels, but does not touch the banner: the caller must
// see to it that ActualizarBanner runs afterwards. ActualizarAvisos does so through the event
// count, and a dashboard load does so in AplicarDatos.
void TFPantallaInicial::CargarMensajesVardelia(bool abrir)
{
    CantMensajesVardelia = ContarMensajesVardelia(conexion(), UsuarioActual.idEmpresa);
    if (CantMensajesVardelia > 0) {
        IMensajesActivos->show();
        LMensajesActivos->setText(" Usted tiene " + QString::number(CantMensajesVardelia) + " mensajes de Vardelia.");
        Colorear(LMensajesActivos, Rojo);
        LCantMensajes->setText(F(CantMensajesVardelia));
        LCantMensajes->show();
        LCantMensajesHeader->setText(F(CantMensajesVardelia));
        PMensajes->setText("✉ " + F(CantMensajesVardelia));
        PMensajes->show();
    } else {
        IMensajesActivos->hide();
        LCantMensajes->hide();
        PMensajes->hide();
        LMensajesActivos->setText(QStringLiteral(" No se registran avisos para usted "));
        Colorear(LMensajesActivos, Verde);
    }
    // Lowered before the window opens, because closing it activates the main window again and with
    // it another load, which would open the messages a second time. If the count throws, this line
    // is not reached and the next load still counts as the first.
    PrimeraCargaMensajes = false;
    if (CantMensajesVardelia > 0 && abrir)
        AbrirMensajesVardelia();
}

void TFPantallaInicial::AbrirMensajesVardelia()
{
    std::unique_ptr<QDialog> v(CrearDialogoRegistrado(QString::fromLatin1(NombreTFMensajesDeVardelia), this));
    if (!v)
        return;
    if (auto *m = qobject_cast<TFMensajesDeVardelia *>(v.get())) {
        m->SetConexion(m_conexion);
        m->Inicializar();
    }
    Modal::Ejecutar(*v);
    // Without a main window (which recounts when the list closes) recount here.
    if (!principal())
        ActualizarAvisos();
}

// Shows the follow-up alarms once per session, since NuevaSesion raises the flag again. It is
// lowered before any check, so a missing window or an empty list also uses up the turn. The window
// is created and initialised just to ask whether it has alarms, and is discarded unseen if not.
void TFPantallaInicial::MostrarAlarmasSeguimientos(bool primeraVez)
{
    if (!primeraVez)
        return;
    PrimeraCargaAlarmas = false;
    const QString clase = QString::fromLatin1(Ventanas::TFAlarmasActivasSeguimientos);
    if (!RegistroVentanas::Existe(clase))
        return; // this version has no follow-up alarms to look at
    std::unique_ptr<QDialog> v(CrearDialogoRegistrado(clase, this));
    // A dynamic_cast of a null pointer gives null, so the one test below covers both a dialog that
    // was not created and one without this interface.
    auto *a = dynamic_cast<ITFAlarmasActivasSeguimientos *>(v.get());
    if (!a)
        return;
    a->Inicializar();
    if (a->HayAlarmas())
        Modal::Ejecutar(*v);
}

void TFPantallaInicial::MostrarBienvenida()
{
    // Offered once per session (user and agency), at the first load.
    const QPair<int, int> sesion{UsuarioActual.idEmpresa, UsuarioActual.idUsuario};
    if (sesion == m_sesionBienvenida)
        return;
    // Noted before the decision and the window, so a load that comes in while the welcome is open
    // finds the session already served. A change of either number counts as a new session: after
    // agency 3 with user 7, agency 3 with user 8 is offered the welcome again.
    m_sesionBienvenida = sesion;
    if (!TFBienvenida::DebeMostrarse())
        return;
    TFBienvenida ventana(this);
    ventana.SetConexion(m_conexion);
    Modal::Ejecutar(ventana);
}

// Recounts the user's events in a single query, without the background loader. If today is the
// 10th and there are events on the 8th, 9th, 10th and 12th, it gives 1 for today and 2 overdue,
// and the 12th counts in neither. The sum over no rows is null in SQL, which coalesce turns into
// 0. Without the Eventos table both counts are 0.
void TFPantallaInicial::ActualizarEventosAgenda()
{
    Conexion &c = conexion();
    m_eventosHoy = 0;
    m_eventosAnteriores = 0;
    if (ExisteTabla(c, QStringLiteral("Eventos"))) {
        const Parametros p{{"idEmpresa", UsuarioActual.idEmpresa},
                           {"idUsuario", UsuarioActual.idUsuario},
                           {"fecha", Reloj::Hoy()}};
        QSqlQuery q = c.Ejecutar("select coalesce(sum(case when fecha = :fecha then 1 else 0 end), 0),"
                                 " coalesce(sum(case when fecha < :fecha then 1 else 0 end), 0)"
                                 " from Eventos where idEmpresa = :idEmpresa and idUsuario = :idUsuario"
                                 " and idEstado = 1",
                                 p);
        if (q.next()) {
            m_eventosHoy = q.value(0).toInt();
            m_eventosAnteriores = q.value(1).toInt();
        }
    }
    ActualizarBanner();
}

// The messages come first because ActualizarEventosAgenda ends by redrawing the banner, which
// needs the new message count. Passing false keeps this recount from opening the messages window
// by itself.
void TFPantallaInicial::ActualizarAvisos()
{
    try {
        CargarMensajesVardelia(false);
        ActualizarEventosAgenda();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("cargar los datos de la pantalla inicial"), e);
    }
}

void TFPantallaInicial::AplicarModoLectura()
{
    aplicarEnlaces();
    aplicarVisibilidadPaneles();
}

// ------------------------------------------------------------------- alarm

void TFPantallaInicial::ConfigurarAlarmaEventos()
{
    // Only the exact value "1", apart from surrounding blanks, switches the alarm on. The interval
    // is in milliseconds, as QTimer takes it: "60000" gives a notice every minute. Text that is
    // not a number leaves ok false and the timer stopped. Stopping first lets this be called again
    // after the settings change.
    const bool activa = LeerIni(ClavesIni::AlertaActiva).trimmed() == QLatin1String("1");
    bool ok = false;
    const int intervalo = LeerIni(ClavesIni::Intervalo).trimmed().toInt(&ok);
    TimerEventos->stop();
    // An interval of 0 never fires.
    if (activa && ok && intervalo > 0) {
        TimerEventos->setInterval(intervalo);
        TimerEventos->start();
    }
}

void TFPantallaInicial::TimerEventosTimer()
{
    // isHidden looks at the label's own state and not at its parents', so the notice still appears
    // while a document window covers the screen. The label is hidden when today has no events or
    // the user has no right to the alarms panel, and then nothing sounds.
    if (LEventosDelDia->isHidden() || m_avisoAbierto)
        return;
    // The timer keeps firing while the message box is open, since the box runs its own event loop.
    // The flag keeps a second notice from piling up on an unanswered one.
    m_avisoAbierto = true;
    {
        // "Alarma.wav" in a loop while the notice is open (silent when the
        // file or the audio output is missing).
        const SonidoDeAlarma sonido;
        MostrarInformacion("¡AVISO DE EVENTOS DEL DÍA!\n" + LEventosDelDia->text());
    }
    m_avisoAbierto = false;
}
