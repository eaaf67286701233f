/*
 * Repaints a line edit's background when its text, its focus or its mandatory flag changes, with
 * ActualizarColor choosing the colour.
 */
#include "FrameWork/Componentes/TarvoEdit.h"

#include "FrameWork/Componentes/ColoresCampos.h"

TTarvoEdit::TTarvoEdit(QWidget *parent) : QLineEdit(parent)
{
    // textChanged is also emitted by setText, so a value loaded by code is recoloured like a typed
    // one.
    connect(this, &QLineEdit::textChanged, this, &TTarvoEdit::ActualizarColor);
    MarcarColorPropio(this);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TTarvoEdit::SetPermiteNulo(bool permite)
{
    m_permiteNulo = permite;
    ActualizarColor();
}

bool TTarvoEdit::Falta() const
{
    return !m_permiteNulo && text().trimmed().isEmpty();
}

void TTarvoEdit::ActualizarColor()
{
    if (Falta())
        PintarCampo(this, ColorDeCampo::Faltante);
    else
        PintarCampo(this, hasFocus() ? ColorDeCampo::Enfocado : ColorDeCampo::Reposo);
}

void TTarvoEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TTarvoEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Applies the full rule again, so a mandatory field left blank turns to the missing colour
    // here.
    ActualizarColor();
}
