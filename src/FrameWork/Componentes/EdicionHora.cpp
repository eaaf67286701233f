/*
 * Turns digits typed or pasted into "hh:mm" text, which is where the field holds its time: the
 * class keeps no separate value. Keys and clicks reach the session before QLineEdit, and the
 * session gives the characters to tomar. That method has LeerTecleado check them, then writes the
 * text or returns the message.
 */
#include "FrameWork/Componentes/EdicionHora.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/PegadoEnCampo.h"

#include <QKeyEvent>

namespace {

using namespace TecleoPorPartes;

constexpr int kLargoHora[2] = {2, 2};

// What ends the hours: the separators of the date, and ":".
bool EsSeparadorDeHora(const QString &texto)
{
    return texto == QLatin1String(":") || EsSeparador(texto);
}

} // namespace

// The widget is passed twice because it is both the field and the edit that shows the text.
TEdicionHora::TEdicionHora(QWidget *parent)
    : QLineEdit(parent),
      m_sesion({this, this, kLargoHora, QLatin1Char(':'), EsSeparadorDeHora, MotivosDeTecla::HoraConNumeros,
                [this](const QString &tecleado) { return tomar(tecleado); }})
{
    // Text dropped with the mouse would skip the reading of the time.
    setAcceptDrops(false);
    MarcarColorPropio(this);
    PintarCampo(this, ColorDeCampo::Reposo);
}

// "9" gives "09:00" and "9:30" gives "09:30", but "930" fills the hours with 93 and is refused.
TEdicionHora::Lectura TEdicionHora::LeerTecleado(const QString &tecleado)
{
    const Partes p = Partir(tecleado, kLargoHora);
    if (p.parte[0].isEmpty() && p.parte[1].isEmpty())
        return {};
    // An empty part converts to 0, so minutes of 30 without hours give "00:30".
    const int horas = p.parte[0].toInt();
    const int minutos = p.parte[1].toInt();
    if (horas > 23 || minutos > 59)
        return {QString(),
                QStringLiteral("La hora %1 no es válida.\nEscriba la hora y los minutos, por ejemplo 1030 o 10:30.")
                    .arg(Escrito(p, kLargoHora, QLatin1Char(':')))};
    return {QStringLiteral("%1:%2").arg(horas, 2, 10, QLatin1Char('0')).arg(minutos, 2, 10, QLatin1Char('0')), {}};
}

QString TEdicionHora::tomar(const QString &tecleado)
{
    const Lectura l = LeerTecleado(tecleado);
    if (!l.error.isEmpty())
        return l.error;
    // Erased and nothing typed, the time is empty: no time, as the field showed.
    if (l.hora != text()) {
        setText(l.hora);
        // setText does not emit textEdited, so it is emitted here for listeners that follow the
        // user's edits. A time equal to the text shown announces nothing.
        emit textEdited(l.hora);
    }
    return {};
}

bool TEdicionHora::ConfirmarEscritura()
{
    return m_sesion.Confirmar(false);
}

void TEdicionHora::Pegar(const QString &texto)
{
    if (!isReadOnly())
        m_sesion.Pegar(texto);
}

void TEdicionHora::keyPressEvent(QKeyEvent *e)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Paste keys are tried first; the session sees a key only if it was not one of them.
    if (PegadoEnCampo::Tecla(e, [this](const QString &t) { Pegar(t); }) || m_sesion.Tecla(e))
        return;
    QLineEdit::keyPressEvent(e);
}

bool TEdicionHora::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && m_sesion.Atajo(static_cast<QKeyEvent *>(e)))
        return true;
    return QLineEdit::event(e);
}

void TEdicionHora::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TEdicionHora::focusOutEvent(QFocusEvent *e)
{
    // Must precede the base, which can emit editingFinished here, so that listeners read the new
    // time.
    m_sesion.Salida(e);
    QLineEdit::focusOutEvent(e);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TEdicionHora::mousePressEvent(QMouseEvent *e)
{
    // While an impossible time is refused, the click does not move the caret.
    if (!m_sesion.Confirmar(false))
        return;
    QLineEdit::mousePressEvent(e);
}

void TEdicionHora::mouseReleaseEvent(QMouseEvent *e)
{
    // No event filter is needed as in the date field: this widget is its own edit and receives the
    // release directly.
    if (!PegadoEnCampo::BotonMedio(this, e, [this](const QString &t) { Pegar(t); }))
        QLineEdit::mouseReleaseEvent(e);
}

void TEdicionHora::contextMenuEvent(QContextMenuEvent *e)
{
    PegadoEnCampo::Menu(this, e, [this](const QString &t) { Pegar(t); });
}

void TEdicionHora::hideEvent(QHideEvent *e)
{
    // The session ends before the base handles the hiding, and its outcome does not stop it.
    m_sesion.Terminar();
    QLineEdit::hideEvent(e);
}
