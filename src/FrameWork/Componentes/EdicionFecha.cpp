/*
 * Passes keys, pastes, clicks and shortcuts to a typing session first and leaves QDateEdit what
 * the session does not use. The session hands the characters typed to tomar, the callback given in
 * the constructor, which reads them with LeerTecleado and either sets the date or returns a
 * message. The mouse press, the wheel and the menu's steps confirm the session first and are
 * dropped if it refuses. LeerTecleado is static and receives today and the limits as arguments, so
 * its result does not depend on the widget.
 */
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/PegadoEnCampo.h"
#include "FrameWork/Componentes/TecleoPorPartes.h"
#include "plataforma/Reloj.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace {

using namespace TecleoPorPartes;

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
// Digits of the day, the month and the year, in the order of kFormatoFecha and of the indices of
// Partes::parte.
constexpr int kLargoParte[3] = {2, 2, 4};

Partes PartirTecleado(const QString &tecleado)
{
    return Partir(tecleado, kLargoParte);
}

} // namespace

TEdicionFecha::TEdicionFecha(QWidget *parent) : TEdicionFecha(QDate(2000, 1, 1), parent) {}

// The base is built before m_sesion, so lineEdit() already exists when the session receives it.
TEdicionFecha::TEdicionFecha(const QDate &fecha, QWidget *parent)
    : QDateEdit(fecha, parent),
      m_sesion({this, lineEdit(), kLargoParte, QLatin1Char('/'), EsSeparador, MotivosDeTecla::FechaConNumeros,
                [this](const QString &tecleado) { return tomar(tecleado); }})
{
    setDisplayFormat(kFormatoFecha);
    setCalendarPopup(true);
    // The middle button pastes into the edit that shows the date.
    lineEdit()->installEventFilter(this);
    // The colours of the system's other data fields (resting and focused).
    MarcarColorPropio(this);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TEdicionFecha::focusInEvent(QFocusEvent *e)
{
    QDateEdit::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

// Gives one of three results: a date, an error, or neither when no part holds digits. With
// 10/03/2026 as the reference, "5" gives 05/03/2026.
TEdicionFecha::Lectura TEdicionFecha::LeerTecleado(const QString &tecleado, const QDate &referencia,
                                                   const QDate &hoy, const QDate &minimo, const QDate &maximo)
{
    Lectura r;
    const Partes p = PartirTecleado(tecleado);
    if (p.parte[0].isEmpty() && p.parte[1].isEmpty() && p.parte[2].isEmpty())
        return r;
    const QString escrito = Escrito(p, kLargoParte, QLatin1Char('/'));
    const QString invalida =
        QStringLiteral("La fecha %1 no es válida.\nEscriba el día, el mes y el año, por ejemplo 01112026 o "
                       "01/11/2026.")
            .arg(escrito);
    const int dia = p.parte[0].toInt();
    const int mes = p.parte[1].isEmpty() ? referencia.month() : p.parte[1].toInt();
    int anio = referencia.year();
    const QString &a = p.parte[2];
    // Four digits are taken literally: "0026" is the year 26, which the default minimum then
    // refuses.
    if (a.size() == 4) {
        anio = a.toInt();
    } else if (a.size() == 1 || a.size() == 2) {
        // Two digits: the century that leaves the year at most twenty years ahead.
        anio = hoy.year() / 100 * 100 + a.toInt();
        // With today in 2026, "46" stays 2046, "47" goes back to 1947 and "7" is 2007.
        if (anio > hoy.year() + 20)
            anio -= 100;
    } else if (!a.isEmpty()) {
        // A year of three digits, as in 01/11/202, is neither full nor short and is refused.
        r.error = invalida;
        return r;
    }
    const QDate fecha(anio, mes, dia);
    // The day has no fallback in the reference, unlike the month and the year. QDate does not
    // carry days over, so 31/02/2026 is invalid instead of becoming a day in March.
    if (p.parte[0].isEmpty() || !fecha.isValid()) {
        r.error = invalida;
        return r;
    }
    // Both limits are allowed dates. The message shows the completed date, with the month and year
    // filled in, not just what was typed.
    if (fecha < minimo || fecha > maximo) {
        r.error = QStringLiteral("La fecha %1 está fuera de las fechas permitidas (del %2 al %3).")
                      .arg(fecha.toString(kFormatoFecha), minimo.toString(kFormatoFecha),
                           maximo.toString(kFormatoFecha));
        return r;
    }
    r.fecha = fecha;
    return r;
}

void TEdicionFecha::reponerTexto()
{
    // Blocked so that the base does not take this rewriting for an edit of its text.
    const QSignalBlocker bloqueo(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

// An empty result means the date was taken or nothing was typed; on an error the date is left
// untouched.
QString TEdicionFecha::tomar(const QString &tecleado)
{
    // The date has not changed while typing: it is the one shown when typing started.
    const Lectura l = LeerTecleado(tecleado, date(), Reloj::Hoy(), minimumDate(), maximumDate());
    if (l.fecha.isValid()) {
        // Set before the text is rewritten, since reponerTexto reads dateTime().
        setDate(l.fecha);
        reponerTexto();
    }
    return l.error;
}

// With a date 70 pixels wide, an average character of 7 and a scroll bar extent of 16, the width
// is 70 + 14 + 8 + 16 + 4 = 112; a larger base hint wins.
QSize TEdicionFecha::sizeHint() const
{
    const QSize base = QDateEdit::sizeHint();
    const QFontMetrics fm(font());
    int ancho = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * fm.averageCharWidth() + 8;
    if (calendarPopup())
        ancho += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4;
    return base.expandedTo(QSize(ancho, base.height()));
}

QSize TEdicionFecha::minimumSizeHint() const
{
    // The height of 0 leaves the base's minimum height as it is.
    return QDateEdit::minimumSizeHint().expandedTo(QSize(sizeHint().width(), 0));
}

bool TEdicionFecha::ConfirmarEscritura()
{
    return m_sesion.Confirmar(false);
}

void TEdicionFecha::keyPressEvent(QKeyEvent *e)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    if (PegadoEnCampo::Tecla(e, [this](const QString &t) { Pegar(t); }))
        return;
    // Read before Tecla, which can take the date and so end the typing that the Enter branch asks
    // about.
    const bool escribia = m_sesion.Escribiendo();
    if (m_sesion.Tecla(e))
        return;
    if (escribia && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // The date typed was taken. As the base does, but without announcing
        // the date a second time.
        selectAll();
        // Ignored, Enter goes on to the parent, where a dialog's default button can answer it.
        e->ignore();
        emit editingFinished();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

bool TEdicionFecha::event(QEvent *e)
{
    // Qt sends ShortcutOverride before a shortcut runs, so the date typed can be taken before the
    // shortcut's action reads it.
    if (e->type() == QEvent::ShortcutOverride && m_sesion.Atajo(static_cast<QKeyEvent *>(e)))
        return true;
    return QDateEdit::event(e);
}

void TEdicionFecha::focusOutEvent(QFocusEvent *e)
{
    // Goes before the base, which emits editingFinished on losing the focus: its listeners must
    // find the typed date already taken.
    m_sesion.Salida(e);
    QDateEdit::focusOutEvent(e);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TEdicionFecha::mousePressEvent(QMouseEvent *e)
{
    // A refused date also swallows the click, so the field's buttons do not act on the former
    // date.
    if (!m_sesion.Confirmar(false))
        return;
    QDateEdit::mousePressEvent(e);
}

void TEdicionFecha::wheelEvent(QWheelEvent *e)
{
    if (!m_sesion.Confirmar(false))
        return;
    QDateEdit::wheelEvent(e);
}

void TEdicionFecha::Pegar(const QString &texto)
{
    if (!isReadOnly())
        m_sesion.Pegar(texto);
}

void TEdicionFecha::contextMenuEvent(QContextMenuEvent *e)
{
    // The date edit's own menu, with "Pegar" reading the date.
    const StepEnabled pasos = stepEnabled();
    PegadoEnCampo::MenuDeGiro(
        this, lineEdit(), e, [this](const QString &t) { Pegar(t); }, pasos & StepUpEnabled,
        pasos & StepDownEnabled, [this](int paso) {
            // Confirmed when the step is chosen, so that it starts from the date just typed.
            if (m_sesion.Confirmar(false))
                stepBy(paso);
        });
}

bool TEdicionFecha::eventFilter(QObject *objeto, QEvent *e)
{
    // QLineEdit pastes with the middle button on release; returning true keeps it from handling
    // the same release again.
    if (objeto == lineEdit() && e->type() == QEvent::MouseButtonRelease && !isReadOnly()
        && PegadoEnCampo::BotonMedio(lineEdit(), static_cast<QMouseEvent *>(e),
                                     [this](const QString &t) { Pegar(t); }))
        return true;
    return QDateEdit::eventFilter(objeto, e);
}

bool TEdicionFecha::focusNextPrevChild(bool siguiente)
{
    // The date edit would move Tab between the day, the month and the year.
    return QWidget::focusNextPrevChild(siguiente);
}

void TEdicionFecha::hideEvent(QHideEvent *e)
{
    // Hiding cannot be held back, so no result is tested here, unlike in the mouse handlers.
    m_sesion.Terminar();
    QDateEdit::hideEvent(e);
}
