/*
 * Implements a child panel that is dragged by its title, and a helper that adds a captioned total
 * to a footer row. The panel watches its title label through an event filter: a left press stores
 * the pointer's offset, moves apply it, and a release ends the drag.
 */
#include "FrameWork/windows/PanelFlotante.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

TPanelFlotante::TPanelFlotante(QWidget *padre, const QString &nombre, const QString &titulo) : QFrame(padre)
{
    setObjectName(nombre);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_capa = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("LTituloFiltros"));
    QFont f = m_titulo->font();
    f.setBold(true);
    m_titulo->setFont(f);
    m_titulo->setCursor(Qt::SizeAllCursor);
    m_titulo->installEventFilter(this);
    fila->addWidget(m_titulo, 1);
    auto *cruz = new QLabel(QStringLiteral("<a href=\"#\">✕</a>"), this);
    cruz->setObjectName(QStringLiteral("LCerrarFiltros"));
    // The link target is never opened; the anchor is there so that the label emits linkActivated.
    connect(cruz, &QLabel::linkActivated, this, &QWidget::hide);
    fila->addWidget(cruz);
    m_capa->addLayout(fila);
    // Without an explicit hide, a child created before its window is shown would appear along with
    // it.
    hide();
}

void TPanelFlotante::MostrarAbajoALaDerecha()
{
    // The size must be settled first, because the position is worked out from it. In a 1000 by 700
    // window, a 300 by 200 panel goes to (660, 420); in one 320 wide, x would be -20 and becomes
    // 0.
    adjustSize();
    if (QWidget *ventana = parentWidget())
        move(std::max(0, ventana->width() - width() - 40), std::max(0, ventana->height() - height() - 80));
    show();
    raise();
}

bool TPanelFlotante::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == m_titulo) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                m_arrastrando = true;
                // Mixes screen and parent coordinates on purpose: the difference stays constant
                // while the parent is still. Pressed at (500, 300) with the panel at (100, 50),
                // the offset is (400, 250); a pointer at (520, 310) then puts the panel at (120,
                // 60).
                m_arrastre = m->globalPosition().toPoint() - pos();
            }
        } else if (e->type() == QEvent::MouseMove && m_arrastrando) {
            move(static_cast<QMouseEvent *>(e)->globalPosition().toPoint() - m_arrastre);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_arrastrando = false;
        }
    }
    return QFrame::eventFilter(objeto, e);
}

QLabel *AgregarTotalAlPie(QWidget *padre, QHBoxLayout *pie, const QString &rotulo, const QString &nombre)
{
    pie->addSpacing(18);
    auto *r = new QLabel(rotulo, padre);
    QFont f = r->font();
    f.setBold(true);
    r->setFont(f);
    pie->addWidget(r);
    auto *v = new QLabel(QStringLiteral("0,00"), padre);
    v->setObjectName(nombre);
    v->setFont(f);
    v->setMinimumWidth(110);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pie->addWidget(v);
    return v;
}
