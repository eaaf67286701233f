/*
 * Turns a label into a flat button that draws itself. The mouse handlers only change state (hover,
 * pressed, current colour and font, position), and paintEvent draws from that state. Entering
 * saves the current colour and font and puts the hover pair in their place; leaving restores them.
 * A press shifts the button by one pixel, and the release or the leave shifts it back.
 */
#include "FrameWork/Componentes/TarvoLabelButton.h"

#include <QAction>
#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

TTarvoLabelButton::TTarvoLabelButton(QWidget *parent) : TTarvoLabelButton(QString(), parent) {}

TTarvoLabelButton::TTarvoLabelButton(const QString &texto, QWidget *parent) : QLabel(texto, parent)
{
    m_color = palette().color(QPalette::Window);
    m_borderColor = Qt::black;
    // The hover colour and font start equal to the normal ones, so hovering changes neither until
    // they are set.
    m_colorOver = m_color;
    m_shapeAroundColor = Qt::black;
    m_shapeAround = saNone;
    m_fontOver = font();
    setCursor(Qt::PointingHandCursor);
}

void TTarvoLabelButton::SetColor(const QColor &c)
{
    m_color = c;
    update();
}

void TTarvoLabelButton::SetShapeAround(TShapeAround s)
{
    m_shapeAround = s;
    update();
}

void TTarvoLabelButton::SetShapeAroundColor(const QColor &c)
{
    m_shapeAroundColor = c;
    update();
}

void TTarvoLabelButton::SetBorderColor(const QColor &c)
{
    m_borderColor = c;
    update();
}

void TTarvoLabelButton::SetTransparent(bool t)
{
    m_transparent = t;
    update();
}

void TTarvoLabelButton::SetLayout(Disposicion d)
{
    m_layout = d;
    update();
}

void TTarvoLabelButton::SetAction(QAction *accion)
{
    m_action = accion;
    // A null action leaves the caption and the enabled state as they were.
    if (accion) {
        setText(accion->text());
        setEnabled(accion->isEnabled());
        // The caption and the enabled state follow later changes of the action. m_action is a
        // QPointer, which turns null once the action is destroyed.
        connect(accion, &QAction::changed, this, [this] {
            if (m_action) {
                setText(m_action->text());
                setEnabled(m_action->isEnabled());
            }
        });
    }
}

// ------------------------------------------------------------------ mouse

bool TTarvoLabelButton::alineadoAlPadre() const
{
    const QWidget *padre = parentWidget();
    // indexOf gives -1 when the parent's layout does not hold this widget.
    return padre && padre->layout() && padre->layout()->indexOf(const_cast<TTarvoLabelButton *>(this)) >= 0;
}

void TTarvoLabelButton::mover(int d)
{
    // A layout owns the geometry of its widgets, so inside one only a repaint is asked for and
    // paintEvent shifts the caption. Each mover(1) needs its mover(-1), or the button would drift;
    // m_presionado keeps them paired.
    if (!alineadoAlPadre())
        move(pos() + QPoint(d, d));
    update();
}

void TTarvoLabelButton::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    m_hover = true;
    m_colorGuardado = m_color;
    m_fontGuardada = font();
    m_color = m_colorOver;
    setFont(m_fontOver);
    update();
}

void TTarvoLabelButton::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    // A leave with the button still down cancels the press: the later release finds m_presionado
    // false and runs nothing.
    if (m_presionado) {
        m_presionado = false;
        mover(-1);
    }
    // Without this check, a leave with no enter before it would restore a colour and a font that
    // were never saved.
    if (m_hover) {
        m_hover = false;
        m_color = m_colorGuardado;
        setFont(m_fontGuardada);
    }
    update();
}

void TTarvoLabelButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && !m_presionado) {
        m_presionado = true;
        mover(1);
    }
    // Accepted whatever the button, so the press does not go on to the parent widget.
    e->accept();
}

void TTarvoLabelButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_presionado) {
        e->accept();
        return;
    }
    m_presionado = false;
    mover(-1);
    e->accept();
    // Dragging out before releasing cancels the click. Otherwise the action runs first and Click()
    // follows.
    if (rect().contains(e->position().toPoint()) && isEnabled()) {
        if (m_action)
            m_action->trigger();
        emit Click();
    }
}

// --------------------------------------------------------------- painting

void TTarvoLabelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (!m_transparent)
        p.fillRect(r, m_color);

    p.setPen(m_borderColor);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws at the right and bottom edges of the given size, hence the -1: a 100 x
    // 20 widget gets its border on column 99 and row 19.
    p.drawRect(r.adjusted(0, 0, -1, -1));

    if (m_hover && m_shapeAround != saNone) {
        const QColor luz = Qt::white;
        switch (m_shapeAround) {
        case saRectangle:
            p.setPen(m_shapeAroundColor);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case saLine:
            p.setPen(m_shapeAroundColor);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case saFrame3DRaised:
        case saFrame3DLowered: {
            // Raised has light on the top and left and the shape colour on the bottom and right;
            // lowered swaps them.
            const bool elevado = m_shapeAround == saFrame3DRaised;
            p.setPen(elevado ? luz : m_shapeAroundColor);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(elevado ? m_shapeAroundColor : luz);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            break;
        }
        case saNone:
            break;
        }
    }

    // Only the horizontal part of the label's alignment counts; the vertical place comes from
    // m_layout, by moving the area below.
    int banderas = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::TextExpandTabs | Qt::AlignTop;
    if (wordWrap())
        banderas |= Qt::TextWordWrap;
    QRect area = r;
    if (m_layout != tlTop) {
        const QRect medido = p.fontMetrics().boundingRect(r, banderas, text());
        // With a height of 40 and a caption of 16, 24 are free: centred moves it down 12, bottom
        // 24. A caption taller than the label gives 0 and starts at the top.
        const int libre = std::max(0, r.height() - medido.height());
        area.translate(0, m_layout == tlBottom ? libre : libre / 2);
    }
    if (m_presionado && alineadoAlPadre())
        area.translate(1, 1);
    p.setPen(isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(area, banderas, text());
}
