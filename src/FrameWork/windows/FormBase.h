#pragma once
#include <functional>
#include <QChar>
#include <QMargins>
#include <QDialog>

class Conexion;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QVBoxLayout;
class QWheelEvent;

// What the base windows need of the main window (the main window frame
// implements it): document windows report when they close and when they
// become active.
class IVentanaPrincipal
{
public:
    virtual ~IVentanaPrincipal() = default;
    // A document window is closing.
    virtual void VentanaMDICerrada() = 0;
    // A document window became active; its caption.
    virtual void SetPantallaActiva(const QString &titulo) = 0;
    // The user's agenda changed: recount the events of today and the overdue
    // ones shown by the main window and its alarm.
    virtual void ActualizarAvisos() {}
};

// The main window (GetFormMenuPrincipal) as IVentanaPrincipal; nullptr when
// there is none or it does not implement it.
IVentanaPrincipal *VentanaPrincipal();

// Modal results of the system's windows.
namespace ResultadoModal {
inline constexpr int OK = QDialog::Accepted;
inline constexpr int Cancelar = QDialog::Rejected;
inline constexpr int Reintentar = 4; // "Modificar" of a window opened read-only
}

// The key filters a window binds to its edits (see TFFormBase).
enum class FiltroTeclas {
    Ninguno,
    EnterComoTab,       // Enter moves to the next field; every other key passes
    EnterComoTabNum,    // digits, Backspace and Esc only
    EnterComoTabNumNeg, // as EnterComoTabNum, and "-" as the first character, once
    EnterComoTabDec,    // digits and one decimal separator, at most two decimals
    EnterComoTabDecNeg, // as EnterComoTabDec, and "-" as in EnterComoTabNumNeg
};

// What help by code came to.
enum class ResultadoAyuda {
    Abierta,            // the page was handed to the browser
    SinDireccion,       // no address for the code: TextoAyudaNoDisponible was shown
    DireccionRechazada, // the address is not http or https: not opened, TextoAyudaNoDisponible shown
    NoSePudoAbrir,      // the desktop could not open it
    ErrorBaseDatos,     // the look-up failed: the information box was shown
};

// The section of the installation settings (vardelia.ini) that gives help
// addresses by code ("ALQ02=https://..."), ahead of the table Ayuda.
inline const QString SeccionAyuda = QStringLiteral("Ayuda");
inline const QString TextoAyudaNoDisponible = QStringLiteral("La ayuda de este tema no está disponible.");
// The installation's address for a help code, empty when it gives none.
QString DireccionDeAyudaInstalada(const QString &codigo);

// Help by code: the address the installation settings give for the code
// (section SeccionAyuda), else the link of the code's row of the table Ayuda,
// opened in the browser. Only http and https addresses are opened; a code
// without an address, or with another kind of address, says
// TextoAyudaNoDisponible; a failing look-up shows "No fue posible acceder a
// la ayuda, por favor ingrese a " + the maker's web site + " para más
// información". The form without a connection uses the main one.
ResultadoAyuda MostrarAyudaPorCodigo(Conexion &con, const QString &codigo);
ResultadoAyuda MostrarAyudaPorCodigo(const QString &codigo);

// The root of every window of the system: a title strip, Esc to close
// (action ACerrrar), Enter as Tab and the numeric key filters, the message
// boxes, the mouse wheel as arrow keys over the focused control, and the
// skin; its first window installs the input rules every window shares
// (ReglasDeEntrada: a click into a numeric field selects it, the wheel
// leaves unfocused fields alone, Tab leaves memos, Enter presses buttons).
//
// Descendants build their controls in their constructor, inside AreaCliente()
// (give it a layout). The creation step FormCreate runs once, when the window
// is first polished (shown, or handed to Modal::Ejecutar), so it sees the
// finished window; the skin is applied again each time the window is shown,
// for controls added later.
class TFFormBase : public QDialog
{
    Q_OBJECT
public:
    explicit TFFormBase(QWidget *parent = nullptr);
    ~TFFormBase() override;

    // Design
    QFrame *Panel2 = nullptr;    // one-pixel black frame of the title strip (Tag 99)
    QLabel *Panel3 = nullptr;    // the title strip, "Titulo Ventana"; descendants write their title here
    QAction *ACerrrar = nullptr; // "&Cerrar", short cut Esc
    QWidget *AreaCliente() const { return m_areaCliente; }

    // The least room a window's frame is supposed to take around it: a
    // title bar and borders as large as the desktops' usual ones. A window
    // is shown before the desktop frames it, and a frame larger than the
    // one supposed would push its bottom edge off the screen; a platform
    // that tells a larger frame is taken at its word (EncajarEnPantalla).
    static QMargins MarcoSupuesto() { return QMargins(8, 48, 8, 8); }

    // Message boxes through the message service.
    // Information box with OK; returns the modal result (1).
    int MensajeInformacion(const QString &texto);
    // Question with Yes and No; returns 6 (Yes) or 7 (No).
    int MensajeConfirmacion(const QString &texto);
    // Warning box with OK; returns 1.
    int MensajeAdvertencia(const QString &texto);
    // Runs `operacion`; when it fails, warns as AvisarFallo does and
    // returns false.
    bool RealizarOAvisar(const std::function<void()> &operacion);
    // Tells why an operation failed: "No se pudo realizar la operación."
    // with the reason; a lost connection to the server is said in words
    // (AvisarConexionPerdida) with `queNoSeHizo` ("el pago no se registró";
    // empty: "la operación no se realizó").
    void AvisarFallo(const std::exception &e, const QString &queNoSeHizo = {});

    // Key filters, as bound to an edit: `key` is the typed character (13
    // Enter, 8 Backspace, 27 Esc), set to a null QChar to swallow it, or
    // changed to replace it. In all five Enter is swallowed and the focus
    // moves to the next control; on the window's last field Enter runs the
    // window's default action instead (AccionPorDefecto), when it has one.
    // Typed text replaces the selection: the rules judge the text without
    // its selected part.
    //
    // A minus sign in the numeric filters follows ReglaDelSigno: refused with
    // TextoNoAdmiteNegativos by EnterComoTabDec (amounts that take no
    // negatives), put in front of the number by the two filters with sign
    // when typed after its start. EnterComoTabNum (codes, telephone numbers:
    // digits only) drops it as any other character. A spin box whose minimum
    // is 0 or more refuses it with TextoNoAdmiteNegativos whatever its filter.
    void EnterComoTab(QWidget *sender, QChar &key);
    void EnterComoTabNum(QWidget *sender, QChar &key);
    void EnterComoTabNumNeg(QWidget *sender, QChar &key);
    void EnterComoTabDec(QWidget *sender, QChar &key);
    void EnterComoTabDecNeg(QWidget *sender, QChar &key);

    // Binds a filter to the keys typed in a control of this window (a line
    // edit, spin or date edit, or combo box); Ninguno removes it.
    void AsignarFiltroTeclas(QWidget *control, FiltroTeclas filtro);
    static FiltroTeclas FiltroDe(const QWidget *control);

    // The rule of a filter for one typed character, given the control's text,
    // caret position (counted from 0) and selection (`selLargo` 0: none): the
    // character to let through (possibly changed) or a null QChar to swallow
    // it. The typed character replaces the selection. A decimal separator
    // that would leave more than two decimals is swallowed too. `motivo`,
    // when given, receives why a printable character was swallowed (the
    // window says it beside the field: a key is never lost without a word).
    static QChar FiltrarTecla(FiltroTeclas filtro, QChar tecla, const QString &texto, int cursor,
                              int selInicio = -1, int selLargo = 0, QChar separador = SeparadorDecimal(),
                              QString *motivo = nullptr);
    // The system decimal separator (",").
    static QChar SeparadorDecimal();

    // The mouse wheel turned into arrow keys for the focused control: one Up
    // per notch forward, one Down per notch back. A wheel turn with no
    // vertical movement is left alone. Returns true when the wheel event was
    // taken. The input rules (ReglasDeEntrada) call it for a wheel turned
    // over the focused grid or value field; elsewhere the wheel scrolls.
    static bool ApplicationEvents1Message(QWheelEvent *evento);

    // Whether the window holds edits the user made and did not save: Esc
    // then asks before it discards them. None here; dialogs tell.
    virtual bool HayCambiosSinGuardar() const { return false; }
    // Asks "¡ATENCIÓN! ¿ Desea salir sin aplicar los cambios realizados ?"
    // through the message service, once per closing: true on Yes, and true
    // at once while the window goes on closing after that Yes (a window that
    // asks on its own when rejected calls this instead of asking again).
    bool ConfirmarDescarte();
    static inline const QString TextoDescartarCambios =
        QStringLiteral("¡ATENCIÓN! ¿ Desea salir sin aplicar los cambios realizados ?");
    // What a list that keeps changes until "Aplicar cambios" asks before it
    // is read again (F5, another filter) while changes wait.
    static inline const QString TextoReleerSinAplicar =
        QStringLiteral("¡ATENCIÓN! ¿ Desea volver a leer la lista sin aplicar los cambios realizados ?");

    // The action Enter runs where no field takes it (a check box, the button
    // bar, the window itself) and on the window's last field: none here;
    // dialogs give "Aceptar" (or "Cerrar" when that is their only button).
    virtual QAction *AccionPorDefecto() const { return nullptr; }
    // Runs AccionPorDefecto; false when there is none.
    bool EjecutarAccionPorDefecto();

public slots:
    // Closes the window (a modal window ends with the result Cancel). Over
    // unsaved edits (HayCambiosSinGuardar) it asks first, and stays on No.
    // Its short cut Esc leaves the key to an open drop-down list, calendar
    // or menu and to an editor open in a grid (ReglasDeEntrada).
    void ACerrrarExecute();

protected:
    // The window's creation step: applies the skin (and with it Enter as
    // Tab). Descendants call the inherited step first.
    virtual void FormCreate();
    // The main layout: the title strip, the client area, and whatever bars
    // descendants add below it.
    QVBoxLayout *LayoutPrincipal() const { return m_layout; }

    // Keeps the window whole inside the room it has: a window, inside the
    // available area of its screen with its frame (at least MarcoSupuesto);
    // a document window, inside its work area. What does not fit is scrolled: the client area moves
    // into a scroll area, each bar of buttons below it that is wider than the
    // room into one of its own, and the window takes the size it has room for.
    // Runs each time the window is shown, and each time a document window is
    // resized; descendants that move the window after that call it again.
    void EncajarEnPantalla();
    // A control whose size changed while the window is shown (a page taller
    // than the one before): its new size is taken up by every layout up to
    // the window now, where it would climb one posted request per level and
    // reach the window after it has already grown past its room, and the
    // window is fitted again.
    void EncajarTrasCambioDe(QWidget *cambiado);
    // The scroll area that holds the client area once the window did not fit
    // (nullptr until then).
    QWidget *DesplazamientoAreaCliente() const { return m_desplazamiento; }

    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    // Enter that reaches the window itself (from a check box, a button bar,
    // a tab bar: no field took it) runs the default action; Esc closes only
    // through ACerrrar.
    void keyPressEvent(QKeyEvent *e) override;
    // A document window is fitted again to the room its work area gives it
    // now (the side panel shown, windows tiled).
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void aplicarFiltro(FiltroTeclas filtro, QWidget *control, QChar &key);
    // A minus sign typed into a control with a numeric filter or into a spin
    // box (see the key filters); true when it was dealt with here.
    bool tratarSigno(FiltroTeclas filtro, QWidget *control);
    // A decimal separator typed into a plain edit with a decimal filter;
    // true when it was dealt with here.
    bool tratarSeparador(FiltroTeclas filtro, QWidget *control);
    // Enter on a field: the next field, or the default action on the last.
    void pasarAlSiguiente(QWidget *control);
    bool esUltimoCampo(QWidget *control) const;
    void desplazarAreaCliente();
    // Each bar of the main layout below the client area (buttons of a list,
    // of a report) whose least width is more than `ancho`: moved into a
    // scroll area of its own that scrolls it sideways.
    void desplazarBarrasAnchas(int ancho);

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_areaCliente = nullptr;
    QWidget *m_desplazamiento = nullptr;
    bool m_creado = false;
    bool m_descarteConfirmado = false;
};

// The main window (nullptr before it exists, and in tests).
void SetFormMenuPrincipal(QWidget *menu);

QWidget *GetFormMenuPrincipal();
