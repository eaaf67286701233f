#include "FrameWork/Componentes/ColoresCampos.h"

#include "FrameWork/windows/ControlSkin.h"

#include <QPalette>
#include <QWidget>

QColor ColorCampo(ColorDeCampo estado)
{
    switch (estado) {
    case ColorDeCampo::Enfocado:
        return ColorCampoConFoco();
    case ColorDeCampo::Reposo:
        return ColorCampoSinFoco();
    case ColorDeCampo::Faltante:
        return ColorCampoObligatorio();
    }
    return ColorCampoSinFoco();
}

void MarcarColorPropio(QWidget *control)
{
    control->setProperty(PropiedadesSkin::ColorPropio, true);
}

void PintarCampo(QWidget *control, ColorDeCampo estado)
{
    const QColor color = ColorCampo(estado);
    QPalette p = control->palette();
    if (p.color(QPalette::Base) == color && p.color(QPalette::Button) == color
        && control->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    control->setPalette(p);
}
