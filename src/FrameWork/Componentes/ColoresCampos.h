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
// with the colour of the state; does nothing when it already has it.
void PintarCampo(QWidget *control, ColorDeCampo estado);
