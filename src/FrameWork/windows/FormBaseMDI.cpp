#include "FrameWork/windows/FormBaseMDI.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMdiSubWindow>

TFFormBaseMDI::TFFormBaseMDI(QWidget *parent)
    : TFFormBase(parent), m_nombreListado(QStringLiteral("Listado de "))
{
    Panel2->setFixedHeight(1);
    Panel2->hide();
    // A document window with nothing that takes the keyboard (an empty list
    // without filters) takes it itself, so that its keys (F5, Ctrl+F) still
    // reach it; it is not a stop of Tab.
    setFocusPolicy(Qt::ClickFocus);
}

void TFFormBaseMDI::FormCreate()
{
    TFFormBase::FormCreate();
    seguirSubventana();
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()) && isWindow())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TFFormBaseMDI::SetNombreListado(const QString &texto)
{
    m_nombreListado = texto;
}

QString TFFormBaseMDI::GetNombreListado() const
{
    return m_nombreListado;
}

void TFFormBaseMDI::FormActivate()
{
    if (IVentanaPrincipal *principal = VentanaPrincipal())
        principal->SetPantallaActiva(windowTitle());
}

// Inside the main window's work area the window opens maximised and reports
// each activation of its sub-window.
void TFFormBaseMDI::seguirSubventana()
{
    QObject::disconnect(m_activacion);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        m_activacion = connect(sub, &QMdiSubWindow::aboutToActivate, this, &TFFormBaseMDI::FormActivate);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Maximised when the sub-window first shows, not before: a state set
        // while the sub-window is still joining its area is kept with the
        // smallest size the area then gives it.
        if (!sub->isVisible())
            sub->installEventFilter(this);
    }
}

bool TFFormBaseMDI::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::Show && objeto == parentWidget()) {
        auto *sub = static_cast<QWidget *>(objeto);
        sub->removeEventFilter(this);
        if (!(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            sub->showMaximized();
    }
    return TFFormBase::eventFilter(objeto, e);
}

bool TFFormBaseMDI::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange)
        seguirSubventana();
    else if (e->type() == QEvent::WindowActivate && isWindow())
        FormActivate();
    return TFFormBase::event(e);
}

void TFFormBaseMDI::closeEvent(QCloseEvent *e)
{
    e->accept();
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_cierreAvisado) {
        m_cierreAvisado = true;
        if (IVentanaPrincipal *principal = VentanaPrincipal())
            principal->VentanaMDICerrada();
    }
}
