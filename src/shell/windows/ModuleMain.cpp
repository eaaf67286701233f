/*
 * Builds the main window's menu, side bar, work area and status bar, and runs the user's session
 * inside them from login to program end. Iniciar builds the menu before the login, which is handed
 * the menu bar, and writes the agency's data only once a user is in. Menu entries are kept by
 * object name and run behind one check of visibility and enabled state. Document windows enter
 * m_ventanas through AbrirVentanaMDI and leave it through the event filter and VentanaMDICerrada,
 * which brings the start panel back when none remains. Closing the session repeats the login in
 * the same window.
 */
#include "shell/windows/ModuleMain.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/CopiaDeSeguridad.h"
#include "shell/engine/PreferenciasDeUsuario.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/BarraLateral.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"
#include "FrameWork/windows/FormBase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

namespace {
// Remembers that the end was asked for. QCoreApplication::exit does nothing while no event loop is
// running, as can happen when the first login is refused, so the caller needs this flag to know it
// must not go on.
bool g_programaTerminado = false;
// Stands in for the real keyboard when it holds a function; an empty one means the keyboard is
// asked.
std::function<bool()> g_consultaShift;

// The start panel: a soft background behind the agency's logo and name.
class PanelInicio : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomLeft());
        g.setColorAt(0.0, QColor(246, 248, 250));
        g.setColorAt(1.0, QColor(226, 232, 238));
        p.fillRect(rect(), g);
    }
};

// The work area of the document windows. A plain QMdiArea without scroll
// bars asks, as its own least size, for the least size of every document
// window in it, and the main window's layout passes that up: a document
// wider than the room it has would widen the main window past the screen's
// edge, and every document after it would open cut there. The documents lay
// themselves out in the room the area has (what does not fit is scrolled,
// TFFormBase::EncajarEnPantalla), so the area asks only for its own frame.
class AreaDeDocumentos : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;
    // Naming QAbstractScrollArea skips QMdiArea's own version, the one that adds up the document
    // windows.
    QSize minimumSizeHint() const override { return QAbstractScrollArea::minimumSizeHint(); }
};

QToolButton *botonTira(QWidget *padre, const QString &nombre, const QString &texto, const QString &hint)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}

QSize TPanelEstado::minimumSizeHint() const
{
    // A panel that gives way asks for at most eight average characters. With an average of 7
    // pixels that is 56: a text needing 180 asks for 56, while one needing 40 still asks for 40,
    // because the smaller value wins.
    QSize s = QLabel::minimumSizeHint();
    if (m_cede)
        s.setWidth(qMin(s.width(), fontMetrics().averageCharWidth() * 8));
    return s;
}

bool TPanelEstado::cortado() const
{
    // Only a panel that gives way counts as cut. The text is measured against the contents
    // rectangle, so the frame and margins do not count as room for it.
    return m_cede && fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

void TPanelEstado::paintEvent(QPaintEvent *e)
{
    if (!cortado()) {
        QLabel::paintEvent(e);
        return;
    }
    // QLabel's painting is skipped from here on, so the frame has to be drawn by hand before the
    // shortened text.
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect();
    // The alignment goes through visualAlignment so that left and right swap in right-to-left
    // layouts, as QLabel does by itself.
    style()->drawItemText(&p, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()),
                          foregroundRole());
}

bool TPanelEstado::event(QEvent *e)
{
    // A tooltip set explicitly keeps QLabel's handling. Otherwise the answer is worked out at the
    // moment of hovering, so it follows the panel's current width and text without anyone having
    // to update a stored tooltip.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (cortado())
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here even when nothing is shown, so the event does not go on to the parent
        // widget.
        return true;
    }
    return QLabel::event(e);
}

TFModuleMain::TFModuleMain(QWidget *parent) : TFFormBase(parent)
{
    construirVentana();
    // The status bar says when the server ended the session and when the
    // connection opened a new one.
    if (DM)
        DM->DBTarvo.AlCambiarSesion([this](EstadoSesion estado) {
            // The callback runs on both changes of state. The time of the loss is kept in
            // m_sesionPerdidaA so that the later message can give both, for example lost 10:15 and
            // restored 10:20.
            const QString hora = Reloj::Ahora().toString(QStringLiteral("HH:mm"));
            if (estado == EstadoSesion::Perdida) {
                m_sesionPerdidaA = hora;
                PanelConexion->setText(QStringLiteral("Sin conexión con el servidor desde las %1.").arg(hora));
                PanelConexion->setToolTip(QStringLiteral("Se vuelve a conectar en la próxima operación, en cuanto "
                                                         "el servidor responda."));
            } else {
                PanelConexion->setText(QStringLiteral("Conexión con el servidor: perdida %1, restablecida %2.")
                                           .arg(m_sesionPerdidaA, hora));
                PanelConexion->setToolTip({});
            }
            // The panel starts hidden and stays in view from the first loss on, so the note about
            // the restored connection can still be read later.
            PanelConexion->show();
        });
}

TFModuleMain::~TFModuleMain()
{
    // The callback captures this window, so it is taken off the connection before the window is
    // gone; a later change of session would otherwise call into a destroyed object.
    if (DM)
        DM->DBTarvo.AlCambiarSesion({});
    // Cleared only if it still points here, so that another main window registered meanwhile keeps
    // its place.
    if (GetFormMenuPrincipal() == this)
        SetFormMenuPrincipal(nullptr);
}

void TFModuleMain::construirVentana()
{
    setObjectName("FModuleMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle("Vardelia");
    setSizeGripEnabled(false);
    resize(1200, 760);

    // Esc does not close the main window; "Salir" (Alt+F4) ends the program.
    ACerrrar->setShortcut(QKeySequence());
    // Drops whatever the base class connected from this action to the window. Without it, one
    // trigger would run both the old handler and ASalirExecute.
    disconnect(ACerrrar, nullptr, this, nullptr);
    connect(ACerrrar, &QAction::triggered, this, [this] { ASalirExecute(); });

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    // Keeps the menu inside the window on desktops that would move it to a global bar.
    MainMenu->setNativeMenuBar(false);
    LayoutPrincipal()->setMenuBar(MainMenu);

    auto *cliente = new QVBoxLayout(AreaCliente());
    cliente->setContentsMargins(0, 0, 0, 0);
    cliente->setSpacing(0);

    // Top strip: side-bar toggles, the title panel, the clock, "Ver pantalla
    // inicial" and the maker's logo.
    Panel16 = new QFrame(AreaCliente());
    Panel16->setObjectName("Panel16");
    Panel16->setAutoFillBackground(true);
    auto *tira = new QHBoxLayout(Panel16);
    tira->setContentsMargins(4, 3, 4, 3);
    tira->setSpacing(6);
    ImHideAccesos = botonTira(Panel16, "ImHideAccesos", QStringLiteral("◀"), "Ocultar accesos directos");
    ImShowAccesos = botonTira(Panel16, "ImShowAccesos", QStringLiteral("▶"), "Mostrar accesos directos");
    ImShowAccesos->hide();
    tira->addWidget(ImHideAccesos);
    tira->addWidget(ImShowAccesos);
    // Panel2 belongs to the base window's layout. It has to leave that layout before it is placed
    // in the strip, where its stretch of 1 gives it the width the other controls leave free.
    LayoutPrincipal()->removeWidget(Panel2);
    Panel2->setParent(Panel16);
    tira->addWidget(Panel2, 1);
    lbHora = new QLabel(Panel16);
    lbHora->setObjectName("lbHora");
    lbHora->setToolTip("Click para ver el calendario.");
    lbHora->setMinimumWidth(70);
    lbHora->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so the clicks on the clock arrive through eventFilter.
    lbHora->installEventFilter(this);
    tira->addWidget(lbHora);
    PAccesoDashboard = botonTira(Panel16, "PAccesoDashboard", "Ver pantalla inicial", "Ver pantalla inicial");
    PAccesoDashboard->setStyleSheet("QToolButton { background: white; color: black; border: 1px solid #9aa3ad;"
                                    " padding: 3px 10px; }");
    tira->addWidget(PAccesoDashboard);
    Image1 = botonTira(Panel16, "Image1", "Vardelia", "Desarrollado por Belvanto");
    Image1->setStyleSheet("QToolButton { color: #e8922e; font-weight: bold; }");
    tira->addWidget(Image1);
    cliente->addWidget(Panel16);

    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(0, 0, 0, 0);
    centro->setSpacing(0);
    PAccesosDirectos = new QWidget(AreaCliente());
    PAccesosDirectos->setObjectName("PAccesosDirectos");
    auto *lAccesos = new QVBoxLayout(PAccesosDirectos);
    lAccesos->setContentsMargins(0, 0, 0, 0);
    OutlookBar = new TOutlookBar(PAccesosDirectos);
    auto *desplazable = new QScrollArea(PAccesosDirectos);
    desplazable->setWidget(OutlookBar);
    // The side bar takes the width of the scroll area, which is why the horizontal scroll bar can
    // be off; only its height can exceed the view.
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lAccesos->addWidget(desplazable);
    OutlookBar->SeguirAltoDe(desplazable->viewport());
    PAccesosDirectos->setFixedWidth(170);
    centro->addWidget(PAccesosDirectos);

    // Two pages share the work area: the start panel while no document is open, and the MDI area
    // while there is one. AbrirVentanaMDI and VentanaMDICerrada switch between them.
    AreaTrabajo = new QStackedWidget(AreaCliente());
    AreaTrabajo->setObjectName("AreaTrabajo");
    PVentanasMDI = new PanelInicio(AreaTrabajo);
    PVentanasMDI->setObjectName("PVentanasMDI");
    auto *lInicio = new QVBoxLayout(PVentanasMDI);
    lInicio->setContentsMargins(24, 24, 24, 24);
    lInicio->addStretch(1);
    ILogoEmpresa = new QLabel(PVentanasMDI);
    ILogoEmpresa->setObjectName("ILogoEmpresa");
    ILogoEmpresa->setAlignment(Qt::AlignCenter);
    ILogoEmpresa->hide();
    lInicio->addWidget(ILogoEmpresa, 0, Qt::AlignHCenter);
    lbEmpresa = new QLabel(PVentanasMDI);
    lbEmpresa->setObjectName("lbEmpresa");
    lbEmpresa->setAlignment(Qt::AlignCenter);
    lbEmpresa->setStyleSheet("font-size: 26pt; font-weight: bold; color: #1b2a3d;");
    lbEmpresa->installEventFilter(this);
    lInicio->addWidget(lbEmpresa);
    LNombreModulo = new QLabel(PVentanasMDI);
    LNombreModulo->setObjectName("LNombreModulo");
    LNombreModulo->setAlignment(Qt::AlignCenter);
    LNombreModulo->hide();
    lInicio->addWidget(LNombreModulo);
    lInicio->addStretch(2);
    AreaTrabajo->addWidget(PVentanasMDI);

    MdiArea = new AreaDeDocumentos(AreaTrabajo);
    MdiArea->setObjectName("MdiArea");
    MdiArea->setBackground(QColor(226, 232, 238));
    AreaTrabajo->addWidget(MdiArea);
    AreaTrabajo->setCurrentWidget(PVentanasMDI);
    centro->addWidget(AreaTrabajo, 1);
    cliente->addLayout(centro, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The panels' widths where the screen has room for them; on a narrow
    // screen (1024 pixels) the agency and the user give way to the window in
    // front and the connection's note, cut short if need be (whole in their
    // tooltips), rather than push the window past the screen's edge (the
    // agency's name is also in the bar above the work area).
    PanelEmpresa = new TPanelEstado(" Empresa : ", StatusBar1);
    PanelUsuario = new TPanelEstado("Usuario: ", StatusBar1);
    PanelPantalla = new TPanelEstado("Pantalla inicial", StatusBar1);
    PanelEmpresa->SetAncho(200);
    PanelUsuario->SetAncho(200);
    PanelEmpresa->CedeLugar();
    PanelUsuario->CedeLugar();
    // The active window's caption takes the rest of the bar, so that a long
    // title is read whole.
    PanelPantalla->SetAncho(400);
    StatusBar1->addWidget(PanelEmpresa);
    StatusBar1->addWidget(PanelUsuario);
    StatusBar1->addWidget(PanelPantalla, 1);
    PanelConexion = new QLabel(StatusBar1);
    PanelConexion->setObjectName("PanelConexion");
    PanelConexion->hide();
    // Permanent widgets sit at the right end of the bar and are not covered by its temporary
    // messages.
    StatusBar1->addPermanentWidget(PanelConexion);
    LayoutPrincipal()->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { lbHora->setText(Reloj::Ahora().toString("HH:mm:ss")); });
    Timer1->start();
    // Written once by hand, since the timer's first tick comes only after a second.
    lbHora->setText(Reloj::Ahora().toString("HH:mm:ss"));

    connect(ImHideAccesos, &QToolButton::clicked, this, [this] { AShowHideAccesosExecute(); });
    connect(ImShowAccesos, &QToolButton::clicked, this, [this] { AShowHideAccesosExecute(); });
    connect(PAccesoDashboard, &QToolButton::clicked, this, [this] { MostrarPantallaInicial(); });
    connect(Image1, &QToolButton::clicked, this, [] { AbrirPaginaVardelia(WebVardelia()); });
    // Qt also emits this signal with a null window when none is active any more. That case is
    // ignored, so m_ultimaActiva still names the last document when the area itself reports no
    // current one.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (!sub)
            return;
        m_ultimaActiva = sub;
        // Document windows of the framework report themselves; others are
        // reported here.
        if (!qobject_cast<TFFormBaseMDI *>(sub->widget()))
            SetPantallaActiva(sub->windowTitle());
    });
}

// ------------------------------------------------------------------ creation

bool TFModuleMain::Iniciar()
{
    // The menu must exist before Login, which passes MainMenu to the login window and then applies
    // the rights to its entries.
    ConstruirMenu();
    if (!Login()) {
        // A refused login marks the program as ended and returns false, so the caller can leave
        // without entering the event loop.
        TerminarPrograma();
        return false;
    }
    setWindowTitle(EmpresaActual ? EmpresaActual->Nombre : QString());
    MostrarDatosEmpresa();
    LNombreModulo->setText("Módulo de : " + TituloSistema);
    PanelEmpresa->setText(" Empresa : " + (EmpresaActual ? EmpresaActual->Nombre : QString()));
    OutlookBar->AbrirEncabezado("Header1");
    DespuesDeIniciar();
    return true;
}

// The entries of the plain main window. A derived window such as TFMenu overrides this to build
// its own menu, and Iniciar calls whichever applies.
void TFModuleMain::ConstruirMenu()
{
    QMenu *datos = AgregarMenu(MainMenu, "Datosgenerales1", "Datos Generales");
    AgregarAccion(datos, "Parametros1", "Parámetros", [this] { AParametrosExecute(); });
    AgregarAccion(datos, "CambiarMiContrasea1", "Cambiar contraseña", [this] { ACambiarClaveExecute(); });
    AgregarAccion(datos, "CerrarSesin1", "Cerrar Sesión", [this] { ACerrarSesionExecute(); });
    QAction *salir = AgregarAccion(datos, "Salir1", "Salir", [this] { ASalirExecute(); });
    salir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    QMenu *utiles = AgregarMenu(MainMenu, "tiles1", "Útiles");
    AgregarAccion(utiles, "Calculadoradewindows1", "Calculadora de windows", [this] { ACalculadoraExecute(); });
    AgregarAccion(utiles, "Calendario1", "Calendario", [this] { ACalendarioExecute(); });
    AgregarAccion(utiles, "AcercadeBelvanto", "Acerca de Belvanto", [this] { AAcercaDeExecute(); });
}

QMenu *TFModuleMain::AgregarMenu(QWidget *padre, const QString &nombre, const QString &caption)
{
    // The plain name goes to the menu's action and the menu itself gets a suffix: "tiles1" is the
    // action, "tiles1_menu" the QMenu. Accion and the rights therefore find a submenu by name just
    // as they find a single entry.
    auto *menu = new QMenu(caption, padre);
    menu->setObjectName(nombre + "_menu");
    menu->menuAction()->setObjectName(nombre);
    if (auto *barra = qobject_cast<QMenuBar *>(padre))
        barra->addMenu(menu);
    else if (auto *arriba = qobject_cast<QMenu *>(padre))
        arriba->addMenu(menu);
    RegistrarAccion(menu->menuAction());
    return menu;
}

// With a null menu the action belongs to the window itself and is added to it, which keeps its
// shortcut working although no menu shows it. Without a handler the action is registered but
// triggers nothing until Cablear is called for it.
QAction *TFModuleMain::AgregarAccion(QMenu *menu, const QString &nombre, const QString &caption,
                                     std::function<void()> manejador)
{
    auto *a = new QAction(caption, menu ? static_cast<QObject *>(menu) : this);
    a->setObjectName(nombre);
    if (menu)
        menu->addAction(a);
    else
        addAction(a);
    RegistrarAccion(a);
    if (manejador)
        Cablear(a, std::move(manejador));
    return a;
}

void TFModuleMain::RegistrarAccion(QAction *accion)
{
    // Names must be unique: a second action with the same name replaces the first in the table,
    // and Accion would no longer find the earlier one.
    m_acciones.insert(accion->objectName(), accion);
}

void TFModuleMain::Cablear(QAction *accion, std::function<void()> manejador)
{
    // The check is made on each trigger and not when the action is wired, because rights are
    // applied after the menu is built and may change with every login.
    connect(accion, &QAction::triggered, this, [accion, manejador = std::move(manejador)] {
        // The rights: an entry the user may not see, or that is disabled,
        // does nothing, whichever control triggered it.
        if (!accion->isVisible() || !accion->isEnabled())
            return;
        manejador();
    });
}

QAction *TFModuleMain::Accion(const QString &nombre) const
{
    // An unknown name gives a null pointer, so callers have to check the result.
    return m_acciones.value(nombre, nullptr);
}

bool TFModuleMain::Login()
{
    // Once the login has been asked for, later calls only report whether a user is in.
    // ACerrarSesionExecute clears the flag to make the question appear again.
    if (LoginRealizado)
        return UsuarioActual.idUsuario > 0;
    // Set before the dialog runs, so a nested call meanwhile answers from UsuarioActual and does
    // not open a second login.
    LoginRealizado = true;
    TFLoginUsuario login(this);
    login.SetMenu(MainMenu);
    if (Modal::Ejecutar(login) != QDialog::Accepted) {
        // A cancelled login leaves no user and no read-only mode behind, so idUsuario is back to
        // its default for the checks that read it.
        UsuarioActual = TUsuario{};
        SoloLectura = false;
        return false;
    }
    PanelUsuario->setText("Usuario: " + UsuarioActual.Nombre);
    // DerechosAplicados goes first: TFMenu uses it to capture the group's rights, which its own
    // rules then build on when AplicarPermisosMenu runs.
    DerechosAplicados();
    AplicarPermisosMenu();
    return true;
}

void TFModuleMain::MostrarDatosEmpresa()
{
    const QString nombre = EmpresaActual ? EmpresaActual->Nombre : QString();
    // The window's title follows the agency's name (renamed in its parameters too).
    setWindowTitle(nombre);
    Panel3->setText(nombre + " - Módulo de : " + TituloSistema);
    lbEmpresa->setText(nombre);
    // The display name exists only for a GUI application; the cast skips the call when the
    // instance is missing or is a plain core application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(nombre);

    // The agency's logo, when its file is on this computer.
    QPixmap logo;
    const QString ruta = EmpresaActual ? EmpresaActual->rutaLogo.trimmed() : QString();
    if (!ruta.isEmpty()) {
        // An absolute path is used as it stands; a relative one is resolved against the data
        // folder. An empty result, a missing file or an unreadable image all leave the pixmap
        // null, which hides the logo below.
        QString archivo = QDir::isAbsolutePath(ruta) ? ruta : Carpetas::RutaSegura(Carpetas::Datos(), ruta);
        if (!archivo.isEmpty() && QFileInfo(archivo).isFile())
            logo.load(archivo);
    }
    if (logo.isNull()) {
        ILogoEmpresa->clear();
        ILogoEmpresa->hide();
    } else {
        // The logo fills a box of 320 by 200 and keeps its proportions: one of 640 by 200 becomes
        // 320 by 100, and a small one of 80 by 50 is enlarged to 320 by 200.
        ILogoEmpresa->setPixmap(logo.scaled(320, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        ILogoEmpresa->show();
    }
}

void TFModuleMain::ActualizarDatosEmpresa()
{
    // The reload comes before the labels are written, because they read EmpresaActual.
    if (DM)
        DM->RecargarVariablesGlobales();
    else
        InicializarVariablesGlobales();
    MostrarDatosEmpresa();
    PanelEmpresa->setText(" Empresa : " + (EmpresaActual ? EmpresaActual->Nombre : QString()));
}

// Empty in the plain main window. TFMenu overrides these three, and the calls made here, such as
// the one in Login, reach its versions.
void TFModuleMain::ActualizarAvisos() {}
void TFModuleMain::AplicarPermisosMenu() {}
void TFModuleMain::MostrarDashboard() {}

// ------------------------------------------------------- document windows

bool TFModuleMain::ShiftPresionado()
{
    if (g_consultaShift)
        return g_consultaShift();
    // Asks for the keyboard's state right now, not the one stored with the last event Qt
    // processed.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TFModuleMain::SetConsultaShift(std::function<bool()> consulta)
{
    g_consultaShift = std::move(consulta);
}

void TFModuleMain::purgarVentanas()
{
    // An entry is dead when its window was destroyed, which empties the QPointer, or when the
    // window has lost the document inside it.
    m_ventanas.removeIf([](const QPointer<QMdiSubWindow> &p) { return p.isNull() || !p->widget(); });
}

QList<QMdiSubWindow *> TFModuleMain::VentanasAbiertas() const
{
    QList<QMdiSubWindow *> r;
    // The window that is closing still exists at this point, so it is left out by name; otherwise
    // the remaining ones would be arranged as if it kept its place.
    for (const QPointer<QMdiSubWindow> &p : m_ventanas)
        if (p && p->widget() && p != m_cerrando)
            r.append(p.data());
    return r;
}

int TFModuleMain::GetCantidadVentanas() const
{
    return int(VentanasAbiertas().size());
}

QWidget *TFModuleMain::AbrirVentanaMDI(const QString &clase)
{
    if (!RegistroVentanas::Existe(clase)) {
        AvisarFuncionNoDisponible();
        return nullptr;
    }
    purgarVentanas();
    // The area may report no current window although documents are open. The last one activated is
    // then used, provided it is still in the list.
    QMdiSubWindow *activa = MdiArea->currentSubWindow();
    if (!activa && m_ultimaActiva && m_ventanas.contains(m_ultimaActiva))
        activa = m_ultimaActiva;
    // Without Shift the new document takes the place of the active one; with Shift it opens beside
    // it. With A and B open and B active, opening C leaves A and C, or A, B and C with Shift held.
    if (activa && !ShiftPresionado())
        activa->close();

    QWidget *ventana = RegistroVentanas::Crear(clase, nullptr);
    // A registered class may still yield no window, so the result is checked before it reaches the
    // MDI area.
    if (!ventana) {
        AvisarFuncionNoDisponible();
        return nullptr;
    }
    QMdiSubWindow *sub = MdiArea->addSubWindow(ventana);
    // Closing destroys the window and does not just hide it, which in turn empties its QPointer in
    // m_ventanas.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The filter sees the Close event before the window does, and so can note in m_cerrando which
    // one is going.
    sub->installEventFilter(this);
    if (!qobject_cast<TFFormBaseMDI *>(ventana)) {
        // Windows that do not report their closing are counted out when
        // they are destroyed.
        connect(sub, &QObject::destroyed, this, [this](QObject *o) {
            // When destroyed is emitted only the QObject part is left, so the pointer is compared
            // by address and never used as a window.
            m_ventanas.removeIf([o](const QPointer<QMdiSubWindow> &p) { return p.isNull() || p.data() == o; });
            VentanaMDICerrada();
        });
    }
    // Added before AcomodarVentanas runs, so the new window is counted: alone it is maximized,
    // with others it is tiled.
    m_ventanas.append(sub);
    AreaTrabajo->setCurrentWidget(MdiArea);
    sub->showMaximized();
    MdiArea->setActiveSubWindow(sub);
    m_ultimaActiva = sub;
    AcomodarVentanas();
    return ventana;
}

bool TFModuleMain::eventFilter(QObject *objeto, QEvent *e)
{
    // Only notes which window is closing. The event goes on to the base class, and the list is
    // updated later by VentanaMDICerrada.
    if (e->type() == QEvent::Close) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(objeto))
            m_cerrando = sub;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (objeto == lbHora)
            ACalendarioExecute();
    }
    // Written each time the pointer enters the clock, so the date is right even if the program
    // stays open past midnight.
    if (e->type() == QEvent::Enter && objeto == lbHora)
        lbHora->setToolTip(FechaLarga(Reloj::Hoy()));
    return TFFormBase::eventFilter(objeto, e);
}

void TFModuleMain::VentanaMDICerrada()
{
    if (m_cerrando) {
        // Removed explicitly because the closing window can still be alive with its document
        // inside, in which case purgarVentanas would keep it.
        m_ventanas.removeAll(m_cerrando);
        m_cerrando = nullptr;
    }
    purgarVentanas();
    if (m_ventanas.isEmpty()) {
        AreaTrabajo->setCurrentWidget(PVentanasMDI);
        // The start screen is back: the status bar names no window any more.
        PanelPantalla->setText("Pantalla inicial");
    }
    AcomodarVentanas();
}

void TFModuleMain::SetPantallaActiva(const QString &titulo)
{
    PanelPantalla->setText("Pantalla activa: " + titulo);
}

void TFModuleMain::AcomodarVentanas()
{
    const QList<QMdiSubWindow *> vivas = VentanasAbiertas();
    if (vivas.size() > 1) {
        // Windows leave the maximized state before they are tiled, so that the geometry set next
        // is the one they show.
        for (QMdiSubWindow *v : vivas)
            v->showNormal();
        tilarHorizontal(vivas);
    } else if (vivas.size() == 1) {
        vivas.first()->showMaximized();
    }
}

// Windows one above the other, each the full width of the work area, the
// most recently active on top.
void TFModuleMain::tilarHorizontal(const QList<QMdiSubWindow *> &ventanas)
{
    QList<QMdiSubWindow *> orden;
    // The history lists the most recently activated window last, so it is walked backwards to put
    // that one on top.
    const QList<QMdiSubWindow *> historia = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = historia.crbegin(); it != historia.crend(); ++it)
        if (ventanas.contains(*it))
            orden.append(*it);
    // Windows the history does not mention go at the bottom, so none is left without a place.
    for (QMdiSubWindow *v : ventanas)
        if (!orden.contains(v))
            orden.append(v);
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(orden.size());
    // The caller passes at least two windows, so n is not zero here.
    const int alto = qMax(1, area.height() / n);
    for (int i = 0; i < n; ++i) {
        const int y = i * alto;
        // The last window takes what the division leaves over. With 500 pixels and three windows,
        // alto is 166, the tops are 0, 166 and 332, and the last one is 168 high.
        const int h = (i == n - 1) ? area.height() - y : alto;
        orden[i]->setGeometry(0, y, area.width(), qMax(h, 1));
    }
}

void TFModuleMain::MostrarPantallaInicial()
{
    QMdiSubWindow *activa = MdiArea->currentSubWindow();
    if (!activa && m_ultimaActiva && VentanasAbiertas().contains(m_ultimaActiva))
        activa = m_ultimaActiva;
    // With no document open the start panel is already in view, so nothing is closed and
    // MostrarDashboard is not called.
    if (!activa)
        return;
    activa->close();
    PanelPantalla->setText("Pantalla inicial");
    MostrarDashboard();
}

void TFModuleMain::MostrarAyuda(const QString &codigo)
{
    MostrarAyudaPorCodigo(codigo);
}

// ------------------------------------------------------------------ actions

void TFModuleMain::AParametrosExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado("TFParametros", this));
    if (!ventana)
        return;
    // Only an accepted window reloads the agency's data; after a cancel the values in memory stay
    // as they were.
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted)
        ActualizarDatosEmpresa();
}

void TFModuleMain::ACambiarClaveExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFCambioClave, this));
    if (!ventana)
        return;
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted)
        MostrarInformacion("Su Contraseña se modificó correctamente.");
}

void TFModuleMain::ACerrarSesionExecute()
{
    // Every document window goes, whoever opened it: the next user may
    // belong to another agency.
    const QList<QMdiSubWindow *> todas = MdiArea->subWindowList();
    // Goes over a copy of the list, since closing windows changes the area's own.
    for (QMdiSubWindow *sub : todas) {
        QPointer<QMdiSubWindow> p(sub);
        sub->close();
        // A window still visible after close refused to go, so it is deleted here. One that
        // accepted may linger hidden until its deferred deletion, and the QPointer tells whether
        // it is already gone.
        if (p && p->isVisible())
            delete p.data();
    }
    m_ventanas.clear();
    m_cerrando = nullptr;
    AreaTrabajo->setCurrentWidget(PVentanasMDI);

    // Without this, Login would answer from UsuarioActual and never show the dialog.
    LoginRealizado = false;
    UsuarioActual = TUsuario{};
    // No agency until the next login: the windows opened meanwhile (the
    // login's own) carry no name of the closed session's.
    EmpresaActual = std::make_shared<TEmpresa>();
    SoloLectura = false;
    // Hidden before the login opens, so the menu and work area of the closed session are out of
    // view while it waits. If the login is refused they stay hidden and the program ends.
    OcultarSesion();
    if (!Login()) {
        TerminarPrograma();
        return;
    }
    MostrarSesion();
    setWindowTitle(EmpresaActual ? EmpresaActual->Nombre : QString());
    MostrarDatosEmpresa();
    PanelEmpresa->setText(" Empresa : " + (EmpresaActual ? EmpresaActual->Nombre : QString()));
}

void TFModuleMain::OcultarSesion()
{
    // Saved only on the first of several calls; a second would read the already hidden side bar as
    // the user's choice. isHidden is used because it reflects the bar's own setting even when the
    // main window is not on screen.
    if (!m_sesionOculta)
        m_accesosVisibles = !PAccesosDirectos->isHidden();
    m_sesionOculta = true;
    MainMenu->hide();
    Panel16->hide();
    PAccesosDirectos->hide();
    AreaTrabajo->hide();
    PanelEmpresa->setText(" Empresa : ");
    PanelUsuario->setText("Usuario: ");
    PanelPantalla->clear();
    // The name every window's title ends with goes back to the program's
    // (it was the agency's), before the title is written.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vardelia"));
    setWindowTitle("Vardelia");
}

void TFModuleMain::MostrarSesion()
{
    if (!m_sesionOculta)
        return;
    m_sesionOculta = false;
    MainMenu->show();
    Panel16->show();
    // The side bar comes back only if it was shown before, so a user who had folded it finds it
    // folded.
    PAccesosDirectos->setVisible(m_accesosVisibles);
    AreaTrabajo->show();
    PanelPantalla->setText("Pantalla inicial");
}

const QStringList &TFModuleMain::CalculadorasConocidas()
{
    // Tried in this order, after the configured program and the desktop's own entries.
    static const QStringList programas = {"gnome-calculator", "kcalc",        "mate-calc", "galculator",
                                          "qalculate-gtk",    "qalculate-qt", "speedcrunch",
                                          "deepin-calculator", "io.elementary.calculator", "xcalc"};
    return programas;
}

QList<QStringList> TFModuleMain::CalculadorasDelEscritorio()
{
    // The desktop's menu entries of the Calculator category, in every folder
    // of applications (the user's first), each by its file name once.
    QList<QStringList> ordenes;
    QSet<QString> vistas;
    for (const QString &carpeta : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDir dir(carpeta);
        const QStringList entradas = dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &nombre : entradas) {
            if (vistas.contains(nombre))
                continue;
            // Marked as seen before the file is read, so the first folder decides: a user's copy
            // with Hidden=true also hides the system entry of the same name.
            vistas.insert(nombre);
            QFile f(dir.filePath(nombre));
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            bool enEntrada = false;
            QMap<QString, QString> claves;
            while (!f.atEnd()) {
                const QString linea = QString::fromUtf8(f.readLine()).trimmed();
                if (linea.startsWith(QLatin1Char('['))) {
                    // Only the main group counts. Other groups, such as the desktop actions, may
                    // carry an Exec of their own that would overwrite the right one.
                    enEntrada = linea == QLatin1String("[Desktop Entry]");
                    continue;
                }
                // Cut at the first equals sign, so a value may contain more of them: "Exec=env A=1
                // calc" gives the key Exec and the value "env A=1 calc". Lines without a key
                // before the sign are skipped.
                const qsizetype igual = linea.indexOf(QLatin1Char('='));
                if (enEntrada && igual > 0)
                    claves.insert(linea.left(igual).trimmed(), linea.mid(igual + 1).trimmed());
            }
            const auto verdadero = [&](const char *clave) {
                return claves.value(QLatin1String(clave)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            };
            // Categories is split at the semicolons and compared by whole names, so
            // "Qt;Calculator;" matches but a longer word that merely contains Calculator does not.
            if (claves.value(QStringLiteral("Type")) != QLatin1String("Application") || verdadero("Hidden")
                || !claves.value(QStringLiteral("Categories")).split(QLatin1Char(';')).contains(QLatin1String("Calculator")))
                continue;
            // The command without the field codes (%f, %U...) a launcher
            // would fill with files; "%%" is a percent sign.
            QString exec = claves.value(QStringLiteral("Exec"));
            exec.replace(QRegularExpression(QStringLiteral("%[fFuUdDnNickvm]")), QString());
            exec.replace(QLatin1String("%%"), QLatin1String("%"));
            // Splits into program and arguments and respects quotes: "gnome-calculator %U", once
            // its code is removed, gives a single element. An empty command is left out, so
            // first() can be called on each order later.
            const QStringList orden = QProcess::splitCommand(exec);
            if (!orden.isEmpty())
                ordenes << orden;
        }
    }
    return ordenes;
}

void TFModuleMain::ACalculadoraExecute()
{
    // The calculator set up for this installation, then the desktop's own
    // (its menu's calculator), then the first installed of the usual ones.
    QList<QStringList> ordenes;
    const QString configurada = LeerIniInstalacion("Instalacion", "Calculadora", QString()).trimmed();
    // The configured text is taken whole as one program, so a path with spaces works, but
    // arguments written after it would be read as part of the name.
    if (!configurada.isEmpty())
        ordenes << QStringList{configurada};
    ordenes << CalculadorasDelEscritorio();
    for (const QString &p : CalculadorasConocidas())
        ordenes << QStringList{p};
    QString fallida;
    for (const QStringList &orden : ordenes) {
        // Accepts a bare name, searched in the PATH, or an absolute path; an empty result means
        // not installed, and the next candidate is tried.
        const QString ruta = QStandardPaths::findExecutable(orden.first());
        if (ruta.isEmpty())
            continue;
        if (QProcess::startDetached(ruta, orden.mid(1)))
            return;
        // Keeps the first program that was found but would not start, so the user gets that
        // message and not the one saying that no calculator is installed.
        if (fallida.isEmpty())
            fallida = orden.first();
    }
    if (!fallida.isEmpty()) {
        MostrarInformacion(QString("No se pudo ejecutar la calculadora \"%1\".").arg(fallida));
        return;
    }
    MostrarInformacion("No se encontró una calculadora instalada en este equipo. Instale la del escritorio "
                       "(por ejemplo, los paquetes gnome-calculator, kcalc, mate-calc o galculator) o indique "
                       "el programa en la clave Calculadora de la sección [Instalacion] de vardelia.ini.");
}

void TFModuleMain::ACalendarioExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFCalendario, this));
    if (ventana)
        Modal::Ejecutar(*ventana);
}

void TFModuleMain::AAcercaDeExecute()
{
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAcercaDe, this));
    if (ventana)
        Modal::Ejecutar(*ventana);
}

void TFModuleMain::AShowHideAccesosExecute()
{
    // The two arrows are never shown together: the visible one tells the state, so this one method
    // serves both buttons.
    if (ImShowAccesos->isVisible()) {
        ImShowAccesos->hide();
        ImHideAccesos->show();
        PAccesosDirectos->show();
    } else {
        ImShowAccesos->show();
        ImHideAccesos->hide();
        PAccesosDirectos->hide();
    }
    // The work area has just changed width, so the open documents are laid out again.
    AcomodarVentanas();
}

void TFModuleMain::ASalirExecute()
{
    // Leaving through the menu skips the backup reminder; closeEvent gives it only when the window
    // is closed some other way.
    m_salirSinRecordatorio = true;
    TerminarPrograma();
    close();
}

void TFModuleMain::closeEvent(QCloseEvent *e)
{
    // The reminder may make a copy and show messages, so it runs before the end of the program is
    // requested.
    if (!m_salirSinRecordatorio)
        RecordarBackup();
    e->accept();
    TerminarPrograma();
    TFFormBase::closeEvent(e);
}

void TFModuleMain::RecordarBackup()
{
    // Without a user or an open connection there are no parameters to judge by and nothing to
    // copy, so the window closes without a word.
    if (UsuarioActual.idUsuario <= 0 || !DM || !DM->DBTarvo.Conectada())
        return;
    if (CopiaDeSeguridad::Corresponde(ParametrosEmpresa.opcionBackup, ParametrosEmpresa.fechaUltBackup,
                                      ParametrosEmpresa.diasRecordatorioBackup, Reloj::Hoy()))
        ABackupExecute();
}

void TFModuleMain::ABackupExecute()
{
    if (!DM || !DM->DBTarvo.Conectada())
        return;
    Conexion &c = DM->DBTarvo;
    // Only a SQLite database is copied from here; with any other engine the user is told that the
    // server looks after its own copies.
    if (c.MotorActual() != Motor::SQLite) {
        MostrarInformacion("La base de datos está en un servidor PostgreSQL: el servidor mantiene sus propias "
                           "copias de seguridad.");
        return;
    }
    try {
        // Generar comes first: if it throws, the date is not touched and the reminder will still
        // be due next time.
        const QString archivo = CopiaDeSeguridad::Generar(c, CopiaDeSeguridad::Carpeta(ParametrosEmpresa.rutaBackup));
        const QDate hoy = Reloj::Hoy();
        // Read-only, the copy is made but its date is only remembered for this session.
        if (Derechos::PuedeModificar(Derechos::ModuloPropio))
            PreferenciasDeUsuario::GuardarFechaUltimaCopia(c, ContextoDeTrabajo::Actual(), hoy);
        // Updated in memory in either mode, so the reminder's check counts today's copy for the
        // rest of the session.
        ParametrosEmpresa.fechaUltBackup = hoy;
        MostrarInformacion("Se guardó una copia de seguridad de la base de datos en:\n" + archivo);
    } catch (const std::exception &e) {
        MostrarErrorInesperado("generar la copia de seguridad", e);
    }
}

void TFModuleMain::ActualizarMenu1Click()
{
    // The login window is created only for its menu synchronisation and is never shown. The rights
    // are then captured and applied in the same order as after a login.
    TFLoginUsuario login(this);
    login.SetMenu(MainMenu);
    login.ActualizarMenu();
    DerechosAplicados();
    AplicarPermisosMenu();
}

// ------------------------------------------------------------ program end

void TFModuleMain::TerminarPrograma(int codigo)
{
    // Set before exit is called, so ProgramaTerminado already answers true to code that runs while
    // the loop unwinds, and also when there is no loop to stop.
    g_programaTerminado = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(codigo);
}

bool TFModuleMain::ProgramaTerminado()
{
    return g_programaTerminado;
}

void TFModuleMain::ReiniciarTerminacion()
{
    // Lets the main window be started again within the same process after an earlier end.
    g_programaTerminado = false;
}
