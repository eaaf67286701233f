#pragma once
#include "FrameWork/windows/FormBase.h"

class QAction;
class QFrame;
class QBoxLayout;
class QHBoxLayout;
class QToolBar;
class QToolButton;

// The base of the modal dialogs: a bottom bar with "Aceptar" and "Cancelar".
// A dialog is created by its caller with the caller as parent, set up, shown
// through Modal::Ejecutar and freed by the caller. OK is given only by an
// override of AAceptarExecute; "Cancelar", Esc and the close box give Cancel.
// After login the caption is the agency's name.
class TFDialogoBase : public TFFormBase
{
    Q_OBJECT
public:
    explicit TFDialogoBase(QWidget *parent = nullptr);

    // Design
    QFrame *PBotoneraBase = nullptr; // bottom bar, 49 pixels
    QToolBar *TBBotones = nullptr;   // right-aligned, captions shown
    QAction *AAceptar = nullptr;     // "Aceptar"
    QAction *ACancelar = nullptr;    // "Cancelar"
    QToolButton *TB_Aceptar = nullptr;
    QToolButton *TB_Cancelar = nullptr;

    // Read-only presentation (a record shown in mode "D"): the "Aceptar" and
    // "Cancelar" buttons are hidden and a "Cerrar" button (ACerrrar) shows in
    // their place; false puts them back.
    void MostrarSoloLectura(bool soloLectura);
    bool SoloLecturaVisible() const { return m_soloLectura; }
    QToolButton *TB_Cerrar() const { return m_tbCerrar; }

    // Enter's action: "Aceptar" while its button shows and it is enabled;
    // otherwise "Cerrar" (ACerrrar) when a button of the window shows it
    // (the read-only presentation, the message window); otherwise
    // "Cancelar" when it is the only button shown (a window that only
    // informs, its "Cancelar" captioned "Cerrar"); otherwise none.
    QAction *AccionPorDefecto() const override;

    // Unsaved edits, for the question of Esc and "Cancelar": the user changed a field since the
    // dialog was shown (typed into it, ticked or chose an option, stepped a
    // number or a date), or the dialog marked a change of its own
    // (MarcarEdicion), while its saving button shows, outside the read-only
    // presentation. Dialogs that keep their own account of changes override
    // it; those that only search or pick turn the question off.
    bool HayCambiosSinGuardar() const override;
    bool Editado() const { return m_editado; }
    // A change the user made through the dialog other than by typing into
    // one of its fields (a line added in a dialog of its own).
    void MarcarEdicion() { m_editado = true; }
    // After a save that keeps the dialog open: nothing is left unsaved.
    void MarcarSinCambios() { m_editado = false; }
    void SetConfirmarDescarte(bool confirmar) { m_confirmarDescarte = confirmar; }
    // The action that saves the dialog's edits: "Aceptar", unless the dialog
    // saves through a button of its own in its place (the voucher editor's
    // "Emitir comprobante electrónico AFIP"). Edits are asked about while a
    // button of that action shows.
    void SetAccionGuardar(QAction *accion) { m_accionGuardar = accion; }
    QAction *AccionGuardar() const { return m_accionGuardar; }

    // A field the user fills: a line edit, a number, a date or a time, or a
    // memo that takes writing, or a drop-down list, enabled (not a button,
    // an option, a grid or a field that only shows).
    static bool EsCampoParaLlenar(const QWidget *control);
    // The first field to fill in the tab order, shown and enabled; nullptr
    // when the dialog has none.
    QWidget *PrimerCampoParaLlenar() const;

public slots:
    // 1. Bound to AAceptar. The base only moves the focus to the button bar,
    //    so that an edit still holding typed text hands it over. Dialogs
    //    override it with their validation and save and end with OK
    //    themselves.
    virtual void AAceptarExecute();
    // Ends the dialog with Cancel. Over unsaved edits (HayCambiosSinGuardar)
    // it asks first, as Esc does, and stays on No.
    void ACancelarExecute();

protected:
    // The creation step: the agency's name as caption once an agency is
    // loaded.
    void FormCreate() override;
    void showEvent(QShowEvent *e) override;
    // After the showing (the descendants' steps included): the buttons of
    // the bottom bar go last in the tab order, and a dialog that did not
    // give the focus to a field of its own opens on its first field to fill.
    bool event(QEvent *e) override;
    // The layout of the bottom bar, for bars that descendants add.
    QHBoxLayout *LayoutBotonera() const { return m_layoutBotonera; }

private:
    QHBoxLayout *m_layoutBotonera = nullptr;
    QToolButton *m_tbCerrar = nullptr;
    QAction *m_accionCerrar = nullptr;
    QAction *m_separador = nullptr;
    // Follows the user's changes in every field of the dialog (fields added
    // later are taken at the next showing).
    void vigilarEdiciones();
    // The buttons of the bottom bar, after every field in the tab order, from
    // left to right (those of actions shown later take their place then).
    void ordenarBotonera();
    void enfocarPrimerCampo();
    QAction *m_accionGuardar = nullptr;

    bool m_soloLectura = false;
    bool m_editado = false;
    bool m_confirmarDescarte = true;
};

// A toolbar like those of the bottom bar: flat, captions shown, buttons 49 × 36,
// none folded away (TBarraBotones).
QToolBar *CrearBarraBotones(QWidget *padre, const QString &nombre);
// Puts `barra` on a row of its own at the right of `raiz`: beside a row of
// filters it would be squeezed on a narrow screen.
void AgregarFilaDeBotones(QBoxLayout *raiz, QToolBar *barra);
