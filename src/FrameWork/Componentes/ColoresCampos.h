#pragma once
#include <QColor>

class QWidget;

// The colours the edit controls paint their background with.
enum class ColorDeCampo {
    Enfocado, // the control has the focus
    Reposo,   // the control does not have the focus
    Faltante  // a mandatory value is missing
};

// The colour of each state (focused grey 222, resting grey 238, missing pure
// red). This is the one place the edit controls take their colours from; the
// values come from the skin's fixed colours of the edit controls.
QColor ColorCampo(ColorDeCampo estado);

// Marks a control that paints its own colours, so that the skin leaves them.
void MarcarColorPropio(QWidget *control);

// Paints the control's background (base and button roles of its palette)
// with the colour of the state; does nothing when it already has it. Disabled,
// the control shows its panel's background.
void PintarCampo(QWidget *control, ColorDeCampo estado);
// Only the disabled look: the panel's background (every edit gets it).
void PintarInactivo(QWidget *control);

// ---- Read-only edits
// A read-only edit (a line, spin or date edit, a data memo) reads as text on
// the panel it sits on (its panel's background, no box round it) rather than
// as a box to type in, and Tab passes it by (a click still selects its text
// to copy it). InstalarAparienciaSoloLectura, once
// for the application, makes every edit take that look when it becomes read
// only and lose it when it stops; PintarCampo paints read-only controls so too.
void InstalarAparienciaSoloLectura();
// Gives the control the look its read-only state calls for now.
void AplicarAparienciaSoloLectura(QWidget *control);
// Whether the control is an edit that is read-only now.
bool EsEdicionSoloLectura(const QWidget *control);
// The background of a read-only edit: its panel's.
QColor ColorSoloLectura(const QWidget *control);

