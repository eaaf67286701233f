/*
 * Adds to the base dialog a help bar at the left of the bottom strip and a first placement over
 * the main window's work area. The help bar stays hidden until SetCodigoAyuda gives the dialog a
 * code; the placement happens in showEvent, once per dialog object.
 */
#include "FrameWork/windows/DialogoBaseMDI.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/FormBase.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>

TFDialogoBaseMDI::TFDialogoBaseMDI(QWidget *parent) : TFDialogoBase(parent)
{
    TBAyuda = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAyuda"));
    AAyuda = new QAction(QStringLiteral("Ayuda"), this);
    AAyuda->setObjectName(QStringLiteral("AAyuda"));
    TBAyuda->addAction(AAyuda);
    TB_BAyuda = qobject_cast<QToolButton *>(TBAyuda->widgetForAction(AAyuda));
    if (TB_BAyuda)
        TB_BAyuda->setObjectName(QStringLiteral("TB_BAyuda"));
    LayoutBotonera()->insertWidget(0, TBAyuda);
    TBAyuda->hide();
}

ResultadoAyuda TFDialogoBaseMDI::MostrarAyuda(const QString &codigo)
{
    return MostrarAyudaPorCodigo(codigo);
}

void TFDialogoBaseMDI::SetCodigoAyuda(const QString &codigo)
{
    m_codigoAyuda = codigo;
    // Dropping the previous connection keeps a second call from opening the page twice. The
    // handler reads m_codigoAyuda when triggered, so it uses the latest code.
    QObject::disconnect(m_conexionAyuda);
    m_conexionAyuda = connect(AAyuda, &QAction::triggered, this, [this] { MostrarAyuda(m_codigoAyuda); });
    AAyuda->setShortcut(QKeySequence(Qt::Key_F1));
    AAyuda->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The F1 shortcut works within the widget that holds the action, so the dialog must hold it
    // for F1 to answer from its fields.
    addAction(AAyuda);
    TBAyuda->show();
}

bool TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(const QWidget *principal, const QSize &tamano, QPoint &posicion)
{
    if (!principal)
        return false;
    const auto *accesos = principal->findChild<QWidget *>(QStringLiteral("PAccesosDirectos"));
    const auto *area = principal->findChild<QWidget *>(QStringLiteral("PVentanasMDI"));
    const auto *superior = principal->findChild<QWidget *>(QStringLiteral("Panel16"));
    if (!accesos || !area || !superior)
        return false;
    // Integer division truncates towards zero, as the placement asks.
    const int izquierda = principal->x() + accesos->width() + area->width() / 2 - tamano.width() / 2 + 3;
    const int arriba = principal->y() + superior->height() + area->height() / 2 - tamano.height() / 2 + 10;
    posicion = QPoint(izquierda, arriba);
    return true;
}

void TFDialogoBaseMDI::showEvent(QShowEvent *e)
{
    TFDialogoBase::showEvent(e);
    // Later showings keep the position the user left. The flag is set even when no position is
    // found, and a dialog embedded in another widget is not moved.
    if (!m_ubicado && isWindow()) {
        m_ubicado = true;
        QPoint posicion;
        if (PosicionSobreAreaDeTrabajo(GetFormMenuPrincipal(), size(), posicion)) {
            move(posicion);
            // A dialog taller or wider than the work area stays on the screen.
            EncajarEnPantalla();
        }
    }
}
