/*
 * Colours an integer spin box by its focus and fixes its number format in the constructor.
 */
#include "FrameWork/Componentes/TarvoSpinEdit.h"

#include "FrameWork/Componentes/ColoresCampos.h"

#include <QLocale>

TTarvoSpinEdit::TTarvoSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // Numbers in the Spanish (Argentina) format, whatever the machine says.
    QLocale es(QLocale::Spanish, QLocale::Argentina);
    // Without group separators 1500 reads "1500", not "1.500".
    es.setNumberOptions(QLocale::OmitGroupSeparator);
    setLocale(es);
    // Called before the first paint, as in the other fields.
    MarcarColorPropio(this);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TTarvoSpinEdit::focusInEvent(QFocusEvent *e)
{
    QSpinBox::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TTarvoSpinEdit::focusOutEvent(QFocusEvent *e)
{
    QSpinBox::focusOutEvent(e);
    PintarCampo(this, ColorDeCampo::Reposo);
}
