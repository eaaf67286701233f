#include "FrameWork/Componentes/ColoresCampos.h"

#include "FrameWork/windows/ControlSkin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

const char *const kSoloLectura = "vardeliaAspectoSoloLectura";
const char *const kFocoOriginal = "vardeliaFocoOriginal";
const char *const kPaletaOriginal = "vardeliaPaletaOriginal";

// The edits whose look follows their read-only state: line edits (not the
// one inside a spin or combo box), spin and date edits, the data memos.
bool EsEdicion(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w)) {
        const QWidget *padre = l->parentWidget();
        return !(padre && (qobject_cast<const QAbstractSpinBox *>(padre) || qobject_cast<const QComboBox *>(padre)));
    }
    return qobject_cast<const QAbstractSpinBox *>(w) || w->inherits("TTarvoMemo");
}

class FiltroSoloLectura : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        if ((e->type() == QEvent::ReadOnlyChange || e->type() == QEvent::Polish) && objeto->isWidgetType())
            AplicarAspectoSoloLectura(static_cast<QWidget *>(objeto));
        return false;
    }
};

} // namespace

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
    const QColor color = EsEdicionSoloLectura(control) ? ColorSoloLectura(control) : ColorCampo(estado);
    QPalette p = control->palette();
    if (p.color(QPalette::Base) == color && p.color(QPalette::Button) == color
        && control->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    control->setPalette(p);
}

bool EsEdicionSoloLectura(const QWidget *control)
{
    return control && EsEdicion(control) && control->property("readOnly").toBool();
}

QColor ColorSoloLectura(const QWidget *control)
{
    const QWidget *panel = control->parentWidget() ? control->parentWidget() : control;
    return panel->palette().color(QPalette::Window);
}

void AplicarAspectoSoloLectura(QWidget *control)
{
    if (!control || !EsEdicion(control))
        return;
    const bool marcado = control->property(kSoloLectura).toBool();
    if (EsEdicionSoloLectura(control)) {
        if (!marcado) {
            control->setProperty(kSoloLectura, true);
            control->setProperty(kFocoOriginal, int(control->focusPolicy()));
            control->setProperty(kPaletaOriginal,
                                 control->testAttribute(Qt::WA_SetPalette) ? QVariant(control->palette()) : QVariant());
            if (control->focusPolicy() & Qt::TabFocus)
                control->setFocusPolicy(Qt::ClickFocus);
        }
        const QColor color = ColorSoloLectura(control);
        QPalette p = control->palette();
        if (p.color(QPalette::Base) != color || p.color(QPalette::Button) != color) {
            for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
                p.setColor(grupo, QPalette::Base, color);
                p.setColor(grupo, QPalette::Button, color);
            }
            control->setPalette(p);
        }
    } else if (marcado) {
        control->setProperty(kSoloLectura, false);
        control->setFocusPolicy(Qt::FocusPolicy(control->property(kFocoOriginal).toInt()));
        const QVariant paleta = control->property(kPaletaOriginal);
        if (control->property(PropiedadesSkin::ColorPropio).toBool())
            PintarCampo(control, control->hasFocus() ? ColorDeCampo::Enfocado : ColorDeCampo::Reposo);
        else
            control->setPalette(paleta.isValid() ? paleta.value<QPalette>() : QPalette());
    }
}

void InstalarAspectoSoloLectura()
{
    static FiltroSoloLectura *filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new FiltroSoloLectura(qApp);
    qApp->installEventFilter(filtro);
}

