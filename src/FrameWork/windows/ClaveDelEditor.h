#pragma once
#include "plataforma/GrabacionUnica.h"

class QDialog;

// The key of an editor that saves through the kit's keyed step (GrabarConClave),
// and the one question the list that opened it asks once it closes. An editor
// derives from it (its m_grabacion is the key GrabarConClave takes).
class ClaveDelEditor
{
public:
    virtual ~ClaveDelEditor() = default;
    // The editor tried a save that is not known done: one whose confirmation
    // was lost may be stored, one refused may have met another desk's
    // change. The list behind it may not show what is stored.
    bool IntentoSinConfirmar() const { return m_grabacion.Preparada(); }
    // What the editor's last save found (YaHecha, CambioAplicado), for what
    // the window that opened it says or offers once it closed
    // (GrabadaPorUnIntentoAnterior, PreguntaDeImpresion).
    const GrabacionUnica &Grabacion() const { return m_grabacion; }

protected:
    // The save-once key of the record the editor saves (GrabarConClave).
    GrabacionUnica m_grabacion;
};

// How an editor a list opened was closed.
enum class CierreDeEditor {
    // With OK: its save is done, now or by an earlier attempt.
    Grabado,
    // Otherwise, after a save it tried that is not known done
    // (ClaveDelEditor::IntentoSinConfirmar): the list reads what is stored
    // again, as after a save.
    SinConfirmar,
    // Otherwise, without a save tried: the list stays as it is.
    SinGrabar
};

// Runs an editor a list opened (Modal::Ejecutar) and says how it closed. An
// editor that saves under a key is a ClaveDelEditor; any other one closed
// without OK saved nothing.
CierreDeEditor EjecutarEditor(QDialog &editor);
