#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const int kLargoParte[3] = {2, 2, 4};

// The day, month and year typed (each possibly empty) and the section being
// typed. A section ends when it is full or with a separator.
struct PartesFecha {
    QString parte[3];
    int actual = 0;
};

PartesFecha PartirTecleado(const QString &tecleado)
{
    PartesFecha p;
    for (const QChar c : tecleado) {
        if (c == QLatin1Char('/')) {
            if (!p.parte[p.actual].isEmpty() && p.actual < 2)
                ++p.actual;
            continue;
        }
        p.parte[p.actual] += c;
        if (p.actual < 2 && p.parte[p.actual].size() == kLargoParte[p.actual])
            ++p.actual;
    }
    return p;
}

bool EsSeparadorDeFecha(const QString &texto)
{
    return texto == QLatin1String("/") || texto == QLatin1String("-") || texto == QLatin1String(".") ||
           texto == QLatin1String(" ") || texto == QLatin1String(",");
}

bool EsDigito(const QString &texto)
{
    return texto.size() == 1 && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9');
}

// What was typed, as the user would write it ("31/02/2026", "1/11/26").
QString TextoTecleado(const PartesFecha &p)
{
    QStringList partes;
    for (int i = 0; i < 3; ++i)
        if (!p.parte[i].isEmpty())
            partes << p.parte[i];
    return partes.join(QLatin1Char('/'));
}

} // namespace

TEdicionFecha::TEdicionFecha(QWidget *parent) : QDateEdit(parent)
{
    iniciar();
}

TEdicionFecha::TEdicionFecha(const QDate &fecha, QWidget *parent) : QDateEdit(fecha, parent)
{
    iniciar();
}

TEdicionFecha::~TEdicionFecha()
{
    if (m_escribiendo)
        qApp->removeEventFilter(this);
}

void TEdicionFecha::iniciar()
{
    setDisplayFormat(kFormatoFecha);
    setCalendarPopup(true);
    // The colours of the system's other data fields (resting and focused).
    MarcarColorPropio(this);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TEdicionFecha::focusInEvent(QFocusEvent *e)
{
    QDateEdit::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

TEdicionFecha::Lectura TEdicionFecha::LeerTecleado(const QString &tecleado, const QDate &referencia,
                                                   const QDate &hoy, const QDate &minimo, const QDate &maximo)
{
    Lectura r;
    const PartesFecha p = PartirTecleado(tecleado);
    if (p.parte[0].isEmpty() && p.parte[1].isEmpty() && p.parte[2].isEmpty())
        return r;
    const QString escrito = TextoTecleado(p);
    const QString invalida =
        QStringLiteral("La fecha %1 no es válida.\nEscriba el día, el mes y el año, por ejemplo 01112026 o "
                       "01/11/2026.")
            .arg(escrito);
    const int dia = p.parte[0].toInt();
    const int mes = p.parte[1].isEmpty() ? referencia.month() : p.parte[1].toInt();
    int anio = referencia.year();
    const QString &a = p.parte[2];
    if (a.size() == 4) {
        anio = a.toInt();
    } else if (a.size() == 1 || a.size() == 2) {
        // Two digits: the century that leaves the year at most twenty years ahead.
        anio = hoy.year() / 100 * 100 + a.toInt();
        if (anio > hoy.year() + 20)
            anio -= 100;
    } else if (!a.isEmpty()) {
        r.error = invalida;
        return r;
    }
    const QDate fecha(anio, mes, dia);
    if (p.parte[0].isEmpty() || !fecha.isValid()) {
        r.error = invalida;
        return r;
    }
    if (fecha < minimo || fecha > maximo) {
        r.error = QStringLiteral("La fecha %1 está fuera de las fechas permitidas (del %2 al %3).")
                      .arg(fecha.toString(kFormatoFecha), minimo.toString(kFormatoFecha),
                           maximo.toString(kFormatoFecha));
        return r;
    }
    r.fecha = fecha;
    return r;
}

void TEdicionFecha::empezar()
{
    if (m_escribiendo)
        return;
    m_escribiendo = true;
    m_tecleado.clear();
    m_referencia = date();
    // A click anywhere else takes the date first (a toolbar button does not take the focus).
    qApp->installEventFilter(this);
}

void TEdicionFecha::terminar()
{
    if (!m_escribiendo)
        return;
    m_escribiendo = false;
    m_tecleado.clear();
    qApp->removeEventFilter(this);
    reponerTexto();
}

void TEdicionFecha::reponerTexto()
{
    const QSignalBlocker bloqueo(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TEdicionFecha::mostrarTecleado()
{
    const PartesFecha p = PartirTecleado(m_tecleado);
    QString texto;
    int cursor = 0;
    for (int i = 0; i < 3; ++i) {
        QString parte = p.parte[i];
        // A section ended by a separator shows its leading zero.
        if (i < p.actual && parte.size() < kLargoParte[i])
            parte = parte.rightJustified(kLargoParte[i], QLatin1Char('0'));
        if (i > 0)
            texto += QLatin1Char('/');
        if (i < p.actual || (i == p.actual && !parte.isEmpty()))
            cursor = texto.size() + parte.size();
        if (i == p.actual && parte.isEmpty() && i > 0)
            cursor = texto.size();
        texto += parte.leftJustified(kLargoParte[i], QLatin1Char('_'));
    }
    const QSignalBlocker bloqueo(lineEdit());
    lineEdit()->setText(texto);
    lineEdit()->setCursorPosition(cursor);
}

void TEdicionFecha::avisar(const QString &error)
{
    MostrarAdvertencia(error);
}

bool TEdicionFecha::confirmar(bool diferirAviso)
{
    if (!m_escribiendo)
        return true;
    const Lectura l = LeerTecleado(m_tecleado, m_referencia, Reloj::Hoy(), minimumDate(), maximumDate());
    terminar();
    if (l.fecha.isValid()) {
        setDate(l.fecha);
        reponerTexto();
        return true;
    }
    if (l.error.isEmpty())
        return true; // nothing was typed: the date stays
    if (diferirAviso) {
        QPointer<TEdicionFecha> yo(this);
        const QString error = l.error;
        QTimer::singleShot(0, this, [yo, error]() {
            if (!yo)
                return;
            yo->avisar(error);
            if (yo->isVisible() && yo->isEnabled()) {
                yo->setFocus(Qt::OtherFocusReason);
                yo->selectAll();
            }
        });
    } else {
        avisar(l.error);
        selectAll();
    }
    return false;
}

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
    return QDateEdit::minimumSizeHint().expandedTo(QSize(sizeHint().width(), 0));
}

bool TEdicionFecha::ConfirmarEscritura()
{
    return confirmar(false);
}

void TEdicionFecha::keyPressEvent(QKeyEvent *e)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    const QString texto = e->text();
    const bool sinModificadores = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (sinModificadores && EsDigito(texto)) {
        empezar();
        const PartesFecha p = PartirTecleado(m_tecleado);
        if (p.actual == 2 && p.parte[2].size() >= kLargoParte[2])
            return;
        m_tecleado += texto;
        const PartesFecha q = PartirTecleado(m_tecleado);
        if (q.actual == 2 && q.parte[2].size() == kLargoParte[2])
            confirmar(false);
        else
            mostrarTecleado();
        return;
    }
    if (sinModificadores && EsSeparadorDeFecha(texto)) {
        if (m_escribiendo) {
            const PartesFecha p = PartirTecleado(m_tecleado);
            if (!p.parte[p.actual].isEmpty() && p.actual < 2) {
                m_tecleado += QLatin1Char('/');
                mostrarTecleado();
            }
        }
        return; // skipped: never moves the cursor to another section
    }
    if (sinModificadores && texto.size() == 1 && texto.at(0).isPrint()) {
        // A letter or a sign the date cannot take: said, not lost.
        AvisarTeclaRechazada(this, MotivosDeTecla::FechaConNumeros);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!m_escribiendo)
            empezar();
        else if (!m_tecleado.isEmpty())
            m_tecleado.chop(1);
        // A separator left alone at the end goes with the digit before it.
        while (m_tecleado.endsWith(QLatin1Char('/')))
            m_tecleado.chop(1);
        mostrarTecleado();
        return;
    case Qt::Key_Escape:
        if (m_escribiendo) {
            terminar();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_escribiendo) {
            if (!confirmar(false)) {
                e->accept();
                return;
            }
            // As the base does, but without announcing the date a second time.
            selectAll();
            e->ignore();
            emit editingFinished();
            return;
        }
        break;
    default:
        if (m_escribiendo && e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control &&
            e->key() != Qt::Key_Alt && e->key() != Qt::Key_Meta && !confirmar(false))
            return;
        break;
    }
    QDateEdit::keyPressEvent(e);
}

bool TEdicionFecha::event(QEvent *e)
{
    if (m_escribiendo && e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool sinModificadores =
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const int tecla = k->key();
        // Keys the field uses while typing are not shortcuts (Escape must not
        // close the window, Enter must not accept it before the date is taken).
        if (tecla == Qt::Key_Escape || tecla == Qt::Key_Return || tecla == Qt::Key_Enter ||
            tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete ||
            (sinModificadores && (EsDigito(k->text()) || EsSeparadorDeFecha(k->text())))) {
            e->accept();
            return true;
        }
        // Any other shortcut acts on the date typed.
        confirmar(true);
    }
    return QDateEdit::event(e);
}

void TEdicionFecha::focusOutEvent(QFocusEvent *e)
{
    // Another window (a message, the calendar) took the focus: the field has not been left.
    if (m_escribiendo && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        confirmar(true);
    QDateEdit::focusOutEvent(e);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void TEdicionFecha::mousePressEvent(QMouseEvent *e)
{
    if (m_escribiendo && !confirmar(false))
        return;
    QDateEdit::mousePressEvent(e);
}

void TEdicionFecha::wheelEvent(QWheelEvent *e)
{
    if (m_escribiendo && !confirmar(false))
        return;
    QDateEdit::wheelEvent(e);
}

void TEdicionFecha::hideEvent(QHideEvent *e)
{
    terminar();
    QDateEdit::hideEvent(e);
}

bool TEdicionFecha::eventFilter(QObject *objeto, QEvent *e)
{
    if (m_escribiendo && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        // A click (on the field itself, or elsewhere: a toolbar's "Aceptar"
        // takes no focus) uses the date typed; an impossible one stops that click.
        if (objeto->isWidgetType() && !confirmar(true))
            return true;
    }
    return QDateEdit::eventFilter(objeto, e);
}
