#pragma once
#include "FrameWork/windows/FormBase.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolButton;
class TOutlookBar;

// A panel of the main window's status bar: as wide as its width
// (SetAncho) where the window has room for it, narrower on a narrow screen,
// never narrower than its text (which is therefore always read whole), unless
// it gives way (CedeLugar): then, squeezed below its text, it shows the text
// cut short with "…", and the whole of it as its tooltip.
class TPanelEstado : public QLabel
{
public:
    TPanelEstado(const QString &texto, QWidget *padre) : QLabel(texto, padre) {}
    void SetAncho(int ancho)
    {
        m_ancho = ancho;
        updateGeometry();
    }
    void CedeLugar()
    {
        m_cede = true;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        QSize s = QLabel::sizeHint();
        s.setWidth(qMax(s.width(), m_ancho));
        return s;
    }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    // The text does not fit: it is shown cut short.
    bool cortado() const;
    int m_ancho = 0;
    bool m_cede = false;
};

// The main window frame: it runs the login while it is created, shows the
// agency and the user, hosts the side bar and the start panel, opens list and
// report windows as document windows of its work area, keeps a status bar, a
// clock and help by code, and reminds about backups when it closes.
//
// Creation has two steps: the constructor builds the window, Iniciar() builds
// the menu and runs the login (false: the program must end).
class TFModuleMain : public TFFormBase, public IVentanaPrincipal
{
    Q_OBJECT
public:
    explicit TFModuleMain(QWidget *parent = nullptr);
    ~TFModuleMain() override;

    // The main window's start: menu, login, captions, status bar. False when
    // the login did not succeed (the program ends).
    bool Iniciar();

    // ---- Design
    QMenuBar *MainMenu = nullptr;
    QWidget *Panel16 = nullptr;        // top strip
    QToolButton *ImHideAccesos = nullptr;
    QToolButton *ImShowAccesos = nullptr;
    QLabel *lbHora = nullptr;          // clock
    QToolButton *PAccesoDashboard = nullptr; // "Ver pantalla inicial"
    QToolButton *Image1 = nullptr;     // the maker's logo
    QWidget *PAccesosDirectos = nullptr; // side panel
    TOutlookBar *OutlookBar = nullptr;
    QStackedWidget *AreaTrabajo = nullptr;
    QWidget *PVentanasMDI = nullptr;   // start panel
    QLabel *ILogoEmpresa = nullptr;
    QLabel *lbEmpresa = nullptr;
    QLabel *LNombreModulo = nullptr;
    QMdiArea *MdiArea = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    TPanelEstado *PanelEmpresa = nullptr;  // status panel 1
    TPanelEstado *PanelUsuario = nullptr;  // status panel 2
    TPanelEstado *PanelPantalla = nullptr; // status panel 3
    // What became of the server session: lost, and when it was opened again
    // (hidden until the session is first lost).
    QLabel *PanelConexion = nullptr;
    QTimer *Timer1 = nullptr;

    bool LoginRealizado = false;

    // ---- Operations overridden by the main window (empty here).
    virtual void ActualizarAvisos();
    virtual void AplicarPermisosMenu();
    virtual void MostrarDashboard();

    // Runs the login window once per creation (and again after "Cerrar
    // Sesión"). False when it did not succeed.
    bool Login();
    void MostrarDatosEmpresa();
    void ActualizarDatosEmpresa();

    // Opens a list or report window by class name as a document window. The
    // active document window is closed first unless Shift is held. Returns
    // the window, or nullptr when the class is not available (the user is
    // told; nothing is closed).
    QWidget *AbrirVentanaMDI(const QString &clase);
    void VentanaMDICerrada() override;
    void SetPantallaActiva(const QString &titulo) override;
    void AcomodarVentanas();
    // The Shift key is down now (tests may replace the question).
    static bool ShiftPresionado();
    static void SetConsultaShift(std::function<bool()> consulta);
    int GetCantidadVentanas() const;
    // The document windows opened and not closed, most recent last.
    QList<QMdiSubWindow *> VentanasAbiertas() const;

    void MostrarPantallaInicial();
    void MostrarAyuda(const QString &codigo);

    // ---- Actions of the frame
    virtual void AParametrosExecute();
    void ACambiarClaveExecute();
    // Logout: closes every document window, clears the user and logs in
    // again. While the login is on, the window shows nothing of the closed
    // session: no menu, side bar, top strip or work area (start screen), no
    // agency or user in the status bar or the title.
    virtual void ACerrarSesionExecute();
    bool SesionOculta() const { return m_sesionOculta; }
    // "Calculadora de windows": starts the calculator of the installation
    // setting Calculadora, else the desktop's own (the menu entries of the
    // Calculator category), else the first installed of
    // CalculadorasConocidas. Without any it says which to install.
    void ACalculadoraExecute();
    static const QStringList &CalculadorasConocidas();
    // The commands of the desktop's calculator entries, as their Exec gives them.
    static QList<QStringList> CalculadorasDelEscritorio();
    void ACalendarioExecute();
    void AAcercaDeExecute();
    void AShowHideAccesosExecute();
    // "Salir": ends the program at once (no backup reminder).
    void ASalirExecute();
    void RecordarBackup();
    // The backup itself: SQLite copy, or the server's notice.
    void ABackupExecute();
    // Menu synchronisation through a login window's data module.
    void ActualizarMenu1Click();

    // A menu action by its item name (nullptr when there is none).
    QAction *Accion(const QString &nombre) const;

    // Ends the program: leaves the event loop (or, before it runs, tells the
    // start-up to stop). Tests read the flag.
    static void TerminarPrograma(int codigo = 0);
    static bool ProgramaTerminado();
    static void ReiniciarTerminacion();

protected:
    // Builds the main menu; the frame's own entries here, the main window
    // overrides it with its whole menu.
    virtual void ConstruirMenu();
    // Steps of the main window's creation after the frame's.
    virtual void DespuesDeIniciar() {}
    // The group's rights were just applied to the menu (after a login or a
    // menu synchronisation).
    virtual void DerechosAplicados() {}
    // Adds an action under a menu, named and wired to the handler.
    QAction *AgregarAccion(QMenu *menu, const QString &nombre, const QString &caption,
                           std::function<void()> manejador);
    QMenu *AgregarMenu(QWidget *padre, const QString &nombre, const QString &caption);
    // Binds a handler to an action of the menu; the handler runs only while
    // the action is visible and enabled (the rights).
    void Cablear(QAction *accion, std::function<void()> manejador);
    void RegistrarAccion(QAction *accion);

    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

    QHash<QString, QAction *> m_acciones;

private:
    void construirVentana();
    void purgarVentanas();
    void OcultarSesion();
    void MostrarSesion();
    void tilarHorizontal(const QList<QMdiSubWindow *> &ventanas);
    QList<QPointer<QMdiSubWindow>> m_ventanas;
    QPointer<QMdiSubWindow> m_cerrando;
    QPointer<QMdiSubWindow> m_ultimaActiva;
    bool m_salirSinRecordatorio = false;
    bool m_sesionOculta = false;
    bool m_accesosVisibles = true; // the side bar as the user left it
    QString m_sesionPerdidaA;      // when the server session was last lost (HH:mm)
};
