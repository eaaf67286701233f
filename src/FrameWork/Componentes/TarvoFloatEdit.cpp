/*
 * Adds the mandatory colours to the numeric edit, repainting on changes of text, focus or
 * PermiteNulo.
 */
#include "FrameWork/Componentes/TarvoFloatEdit.h"

#include "FrameWork/Componentes/ColoresCampos.h"

TTarvoFloatEdit::TTarvoFloatEdit(QWidget *parent)
    : TEdicionNumerica(2, QStringLiteral("¡Valor mal ingresado!"), parent)
{
    connect(this, &QLineEdit::textChanged, this, &TTarvoFloatEdit::ActualizarColor);
    MarcarColorPropio(this);
    ActualizarColor();
}

void TTarvoFloatEdit::SetPermiteNulo(bool permite)
{
    m_permiteNulo = permite;
    ActualizarColor();
}

void TTarvoFloatEdit::ActualizarColor()
{
    if (!m_permiteNulo && GetValue() == 0)
        PintarCampo(this, ColorDeCampo::Faltante);
    else
        PintarCampo(this, hasFocus() ? ColorDeCampo::Enfocado : ColorDeCampo::Reposo);
}

void TTarvoFloatEdit::focusInEvent(QFocusEvent *e)
{
    // The base handler runs first, so the colour painted here is the last one set.
    TEdicionNumerica::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TTarvoFloatEdit::focusOutEvent(QFocusEvent *e)
{
    // The base handler runs before the rule, which thus judges the value as that handler leaves
    // it.
    TEdicionNumerica::focusOutEvent(e);
    ActualizarColor();
}
