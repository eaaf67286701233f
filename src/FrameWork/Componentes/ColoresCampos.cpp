/*
 * Paints the background of edit controls through their palettes and gives read-only edits the look
 * of plain text on their panel. An application-wide event filter sees a control being polished or
 * changing its read-only state and hands it to AplicarAparienciaSoloLectura. That function keeps
 * the control's earlier look in dynamic properties on the control itself, so it can be put back
 * when the edit becomes writable. PintarCampo asks for the read-only state first, so both paths
 * agree on the colour.
 */
#include "FrameWork/Componentes/ColoresCampos.h"

#include "FrameWork/windows/ControlSkin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The first property marks a control that wears the read-only look now. The other three hold what
// it had before and count only while that mark is true.
const char *const kSoloLectura = "vardeliaAparienciaSoloLectura";
const char *const kFocoOriginal = "vardeliaFocoOriginal";
const char *const kPaletaOriginal = "vardeliaPaletaOriginal";
const char *const kMarcoOriginal = "vardeliaMarcoOriginal";

// The box drawn round the edit: a read-only one has none (it reads as text).
bool TieneMarco(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return l->hasFrame();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->hasFrame();
    if (const auto *f = qobject_cast<const QFrame *>(w))
        return f->frameShape() != QFrame::NoFrame;
    return false;
}

// The shape matters only to a QFrame; a line edit and a spin box can just switch their frame on or
// off.
void PonerMarco(QWidget *w, bool marco, int forma)
{
    if (auto *l = qobject_cast<QLineEdit *>(w))
        l->setFrame(marco);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setFrame(marco);
    else if (auto *f = qobject_cast<QFrame *>(w))
        f->setFrameShape(marco ? QFrame::Shape(forma) : QFrame::NoFrame);
}

int FormaMarco(const QWidget *w)
{
    const auto *f = qobject_cast<const QFrame *>(w);
    return f ? int(f->frameShape()) : 0;
}

// The edits whose look follows their read-only state: line edits (not the
// one inside a spin or combo box), spin and date edits, the data memos.
bool EsEdicion(const QWidget *w)
{
    // An inner edit is told by its direct parent. It is left out because the spin or combo box
    // around it is the control that gets painted.
    if (const auto *l = qobject_cast<const QLineEdit *>(w)) {
        const QWidget *padre = l->parentWidget();
        return !(padre && (qobject_cast<const QAbstractSpinBox *>(padre) || qobject_cast<const QComboBox *>(padre)));
    }
    // The memo is recognised by its class name through the meta-object, so its type need not be
    // known here.
    return qobject_cast<const QAbstractSpinBox *>(w) || w->inherits("TTarvoMemo");
}

class FiltroSoloLectura : public QObject
{
public:
    using QObject::QObject;
    // Both events lead to the same call because an edit may already be read-only when it is
    // polished, and may change later. The result is false so that the control still receives its
    // event.
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        if ((e->type() == QEvent::ReadOnlyChange || e->type() == QEvent::Polish) && objeto->isWidgetType()) {
            auto *w = static_cast<QWidget *>(objeto);
            if (e->type() == QEvent::Polish && EsEdicion(w))
                PintarInactivo(w);
            AplicarAparienciaSoloLectura(w);
        }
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

// The read-only state wins over the one asked for: a read-only edit with a missing value shows its
// panel's colour, not the missing one.
void PintarCampo(QWidget *control, ColorDeCampo estado)
{
    const QColor color = EsEdicionSoloLectura(control) ? ColorSoloLectura(control) : ColorCampo(estado);
    const QColor inactivo = ColorSoloLectura(control);
    QPalette p = control->palette();
    // The attribute is tested too because the colours may match only through inheritance; the
    // control must then still get a palette of its own. Returning early spares a palette change
    // and its repaint.
    if (p.color(QPalette::Active, QPalette::Base) == color && p.color(QPalette::Active, QPalette::Button) == color
        && p.color(QPalette::Disabled, QPalette::Base) == inactivo && control->testAttribute(Qt::WA_SetPalette))
        return;
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Base, color);
        p.setColor(grupo, QPalette::Button, color);
    }
    // A disabled field shows its panel's background: it never looks like one
    // to type in (nor an editable one like a disabled one).
    p.setColor(QPalette::Disabled, QPalette::Base, inactivo);
    p.setColor(QPalette::Disabled, QPalette::Button, inactivo);
    control->setPalette(p);
}

void PintarInactivo(QWidget *control)
{
    const QColor inactivo = ColorSoloLectura(control);
    QPalette p = control->palette();
    if (p.color(QPalette::Disabled, QPalette::Base) == inactivo)
        return;
    p.setColor(QPalette::Disabled, QPalette::Base, inactivo);
    p.setColor(QPalette::Disabled, QPalette::Button, inactivo);
    control->setPalette(p);
}

// The state is read as a property because line edits, spin boxes and memos share no class that
// declares it. A control without the property counts as writable.
bool EsEdicionSoloLectura(const QWidget *control)
{
    return control && EsEdicion(control) && control->property("readOnly").toBool();
}

// The colour is the one the panel has at the time of the call, so a panel recoloured later needs
// its edits painted again. A control without a parent uses its own window colour.
QColor ColorSoloLectura(const QWidget *control)
{
    const QWidget *panel = control->parentWidget() ? control->parentWidget() : control;
    return panel->palette().color(QPalette::Window);
}

void AplicarAparienciaSoloLectura(QWidget *control)
{
    if (!control || !EsEdicion(control))
        return;
    const bool marcado = control->property(kSoloLectura).toBool();
    if (EsEdicionSoloLectura(control)) {
        // The look is saved only on the way in. Saving it again on a repeated call would store the
        // read-only look as the original one.
        if (!marcado) {
            control->setProperty(kSoloLectura, true);
            control->setProperty(kFocoOriginal, int(control->focusPolicy()));
            control->setProperty(kPaletaOriginal,
                                 control->testAttribute(Qt::WA_SetPalette) ? QVariant(control->palette()) : QVariant());
            // Zero stands for no frame, so a frame is stored as its shape plus one: a QFrame::Box
            // (1) is kept as 2 and comes back as 1, and a framed line edit (shape 0) is kept as 1.
            control->setProperty(kMarcoOriginal, TieneMarco(control) ? FormaMarco(control) + 1 : 0);
            if (control->focusPolicy() & Qt::TabFocus)
                control->setFocusPolicy(Qt::ClickFocus);
            PonerMarco(control, false, 0);
        }
        const QColor color = ColorSoloLectura(control);
        QPalette p = control->palette();
        // This runs on repeated calls as well, so an edit already marked follows a panel whose
        // colour has changed.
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
        const int marco = control->property(kMarcoOriginal).toInt();
        if (marco > 0)
            PonerMarco(control, true, marco - 1);
        const QVariant paleta = control->property(kPaletaOriginal);
        // A control that paints its own colours is painted for the focus it has now, which may
        // differ from when it was saved. The others get their saved palette, or an empty one that
        // makes them inherit again.
        if (control->property(PropiedadesSkin::ColorPropio).toBool())
            PintarCampo(control, control->hasFocus() ? ColorDeCampo::Enfocado : ColorDeCampo::Reposo);
        else
            control->setPalette(paleta.isValid() ? paleta.value<QPalette>() : QPalette());
    }
}

// It must be called once the application object exists; before that it does nothing and a later
// call can still install the filter. Further calls find the filter and return.
void InstalarAparienciaSoloLectura()
{
    static FiltroSoloLectura *filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new FiltroSoloLectura(qApp);
    qApp->installEventFilter(filtro);
}

