/*
 * Lets a value made of parts be typed digit by digit over a template of underscores in a line
 * edit. The keys are kept as one string, digits plus "/" where a part was closed early, and the
 * parts, the template and the caret are worked out again from it after each key. A Sesion opens
 * with the first digit, erase key or paste. Confirmar closes it and hands the string to the
 * field's `tomar`; Terminar closes it and discards the string. While it is open, a filter on the
 * application takes the value before a click acts.
 */
#include "FrameWork/Componentes/TecleoPorPartes.h"

#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

namespace TecleoPorPartes {

// Splits the typed string into parts, moving on when a part is full or a "/" closes it. With
// lengths 2, 2, 4, "1/122024" gives "1", "12" and "2024".
Partes Partir(const QString &tecleado, std::span<const int> largos)
{
    Partes p;
    const int ultima = int(largos.size()) - 1;
    for (const QChar c : tecleado) {
        if (c == QLatin1Char('/')) {
            // A "/" on an empty part is ignored, so one typed after "12" has already filled its
            // part does not skip the next.
            if (!p.parte[p.actual].isEmpty() && p.actual < ultima)
                ++p.actual;
            continue;
        }
        p.parte[p.actual] += c;
        if (p.actual < ultima && p.parte[p.actual].size() == largos[p.actual])
            ++p.actual;
    }
    return p;
}

// Builds the template and the caret position. With lengths 2, 2, 4 and "/", the typed "1/12" shows
// "01/12/____" with the caret at 6, just after the second separator.
QString Mostrar(const Partes &p, std::span<const int> largos, QChar separador, int *cursor)
{
    QString texto;
    *cursor = 0;
    for (int i = 0; i < int(largos.size()); ++i) {
        QString parte = p.parte[i];
        // The zero is only for display: a closed "1" shows as "01" while the typed string keeps
        // "1".
        if (i < p.actual && parte.size() < largos[i])
            parte = parte.rightJustified(largos[i], QLatin1Char('0'));
        if (i > 0)
            texto += separador;
        if (i < p.actual || (i == p.actual && !parte.isEmpty()))
            *cursor = int(texto.size() + parte.size());
        if (i == p.actual && parte.isEmpty() && i > 0)
            *cursor = int(texto.size());
        texto += parte.leftJustified(largos[i], QLatin1Char('_'));
    }
    return texto;
}

QString Escrito(const Partes &p, std::span<const int> largos, QChar separador)
{
    QStringList partes;
    for (int i = 0; i < int(largos.size()); ++i)
        if (!p.parte[i].isEmpty())
            partes << p.parte[i];
    // Empty parts are dropped and nothing is padded: "1/12" of a three-part value gives "1/12",
    // with no separator at the end.
    return partes.join(separador);
}

bool EsDigito(const QString &texto)
{
    // Only the ASCII digits pass; the empty text of a key such as an arrow does not.
    return texto.size() == 1 && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9');
}

bool EsSeparador(const QString &texto)
{
    return texto == QLatin1String("/") || texto == QLatin1String("-") || texto == QLatin1String(".") ||
           texto == QLatin1String(" ") || texto == QLatin1String(",");
}

} // namespace TecleoPorPartes

// ------------------------------------------------------------------ session

namespace TecleoPorPartes {

bool EsModificador(int tecla)
{
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_AltGr ||
           tecla == Qt::Key_Meta;
}

Sesion::Sesion(Campo campo) : m_campo(std::move(campo)) {}

Sesion::~Sesion()
{
    if (m_escribiendo)
        qApp->removeEventFilter(this);
}

void Sesion::empezar()
{
    if (m_escribiendo)
        return;
    m_escribiendo = true;
    m_tecleado.clear();
    // Kept so that Terminar can put back the text the template covers.
    m_textoAnterior = m_campo.linea->text();
    // A click anywhere else takes the value first (a toolbar button takes no focus).
    qApp->installEventFilter(this);
}

void Sesion::Terminar()
{
    if (!m_escribiendo)
        return;
    m_escribiendo = false;
    m_tecleado.clear();
    qApp->removeEventFilter(this);
    // Signals are blocked so that whoever listens to the edit does not take the restored text for
    // an edit by the user.
    const QSignalBlocker bloqueo(m_campo.linea);
    m_campo.linea->setText(m_textoAnterior);
}

// Adds a digit or closes the current part, and returns true once the last part is full: with
// lengths 2, 2, 4, "0112202" plus "4" completes the value.
bool Sesion::agregar(const QString &tecla)
{
    const int ultima = int(m_campo.largos.size()) - 1;
    const Partes p = Partir(m_tecleado, m_campo.largos);
    if (EsDigito(tecla)) {
        if (p.actual == ultima && p.parte[ultima].size() >= m_campo.largos[ultima])
            return true;
        m_tecleado += tecla;
    } else if (p.actual < ultima && !p.parte[p.actual].isEmpty()) {
        // Whatever separator was typed, it is stored as "/", the only one Partir knows. On an
        // empty part or on the last one it adds nothing.
        m_tecleado += QLatin1Char('/');
    }
    const Partes q = Partir(m_tecleado, m_campo.largos);
    return q.actual == ultima && q.parte[ultima].size() == m_campo.largos[ultima];
}

void Sesion::mostrar()
{
    int cursor = 0;
    const QString texto = Mostrar(Partir(m_tecleado, m_campo.largos), m_campo.largos, m_campo.separador, &cursor);
    const QSignalBlocker bloqueo(m_campo.linea);
    m_campo.linea->setText(texto);
    m_campo.linea->setCursorPosition(cursor);
}

void Sesion::seleccionarTodo()
{
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(m_campo.campo))
        spin->selectAll();
    else
        m_campo.linea->selectAll();
}

// Returns true when nothing was being typed or the field took the value, false when `tomar` gave
// an error text, which is then shown.
bool Sesion::Confirmar(bool diferirAviso)
{
    if (!m_escribiendo)
        return true;
    const QString tecleado = m_tecleado;
    // Terminar goes before `tomar`, so the field works over its real text and any call to
    // Confirmar made meanwhile returns at once. It clears m_tecleado, hence the copy above.
    Terminar();
    const QString error = m_campo.tomar(tecleado);
    if (error.isEmpty())
        return true;
    if (diferirAviso) {
        QPointer<Sesion> yo(this);
        // Waits for the event loop, so that the click or focus change under way ends before the
        // warning opens and the focus is brought back.
        QTimer::singleShot(0, this, [yo, error]() {
            if (!yo)
                return;
            MostrarAdvertencia(error);
            QWidget *campo = yo->m_campo.campo;
            if (campo->isVisible() && campo->isEnabled()) {
                campo->setFocus(Qt::OtherFocusReason);
                yo->seleccionarTodo();
            }
        });
    } else {
        MostrarAdvertencia(error);
        seleccionarTodo();
    }
    return false;
}

bool Sesion::Tecla(QKeyEvent *e)
{
    const QString texto = e->text();
    // Shift is left out on purpose: some keyboards need it to type a separator.
    const bool sinModificadores = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (sinModificadores && EsDigito(texto)) {
        empezar();
        // The digit that fills the last part takes the value without waiting for Enter.
        if (agregar(texto))
            Confirmar(false);
        else
            mostrar();
        e->accept();
        return true;
    }
    if (sinModificadores && m_campo.corta(texto)) {
        // Ends the part being typed; skipped otherwise: never moves the caret.
        if (m_escribiendo) {
            agregar(texto);
            mostrar();
        }
        e->accept();
        return true;
    }
    if (sinModificadores && texto.size() == 1 && texto.at(0).isPrint()) {
        // A letter or a sign the field cannot take: said, not lost.
        AvisarTeclaRechazada(m_campo.campo, m_campo.motivo);
        e->accept();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // With nothing being typed, an erase key opens an empty template; the field's value stays
        // until Confirmar. Otherwise both keys remove the last digit: "1/1" becomes "1/" and then
        // "1", which reopens the first part.
        if (!m_escribiendo)
            empezar();
        else if (!m_tecleado.isEmpty())
            m_tecleado.chop(1);
        // A separator left alone at the end goes with the digit before it.
        while (m_tecleado.endsWith(QLatin1Char('/')))
            m_tecleado.chop(1);
        mostrar();
        e->accept();
        return true;
    case Qt::Key_Escape:
        if (!m_escribiendo)
            return false;
        Terminar();
        e->accept();
        return true;
    default:
        // Enter, an arrow...: the value typed is taken first.
        if (m_escribiendo && !EsModificador(e->key()) && !Confirmar(false)) {
            // A refused value swallows the key, so an Enter does not go on to accept the form.
            e->accept();
            return true;
        }
        return false;
    }
}

bool Sesion::Atajo(QKeyEvent *e)
{
    if (!m_escribiendo)
        return false;
    const bool sinModificadores = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int tecla = e->key();
    // Shift alone, pressed before a "/" or a ":", is no shortcut.
    if (EsModificador(tecla))
        return false;
    // Escape must not close the window, Enter must not accept it before the
    // value is taken.
    if (tecla == Qt::Key_Escape || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Backspace ||
        tecla == Qt::Key_Delete || (sinModificadores && (EsDigito(e->text()) || m_campo.corta(e->text())))) {
        // Qt delivers an accepted shortcut override as a plain key press, which Tecla can then
        // handle.
        e->accept();
        return true;
    }
    // Any other shortcut acts on the value typed.
    Confirmar(true);
    return false;
}

void Sesion::Salida(const QFocusEvent *e)
{
    // Changing window or opening a popup menu leaves the typing open; any other loss of focus
    // takes the value.
    if (m_escribiendo && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        Confirmar(true);
}

void Sesion::Pegar(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    // All the characters are checked before the typing is touched, so a paste with a foreign one
    // leaves it intact.
    for (const QChar c : t)
        if (!EsDigito(QString(c)) && !m_campo.corta(QString(c))) {
            AvisarTeclaRechazada(m_campo.campo, m_campo.motivo);
            return;
        }
    // Drops what was typed, so that the paste never joins it, and restores the real text for
    // empezar to save.
    Terminar();
    empezar();
    // The value being complete with characters left means too much was pasted: with lengths 2, 2,
    // 4, "01/12/20245" is refused at the "4".
    for (int i = 0; i < t.size(); ++i)
        if (agregar(QString(t[i])) && i + 1 < t.size()) {
            // More than one value: nothing of it is taken.
            Terminar();
            AvisarTeclaRechazada(m_campo.campo, m_campo.motivo);
            return;
        }
    // An incomplete paste such as "1/12" also gets here; `tomar` decides whether it will do.
    Confirmar(false);
}

bool Sesion::eventFilter(QObject *objeto, QEvent *e)
{
    // Qt sends a click to the window object before the widget, so only the delivery to a widget
    // counts. Confirmar closes the session, and the filter then lets later deliveries through.
    if (m_escribiendo && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        // A click (on the field itself, or elsewhere: a toolbar's "Aceptar"
        // takes no focus) uses the value typed; an impossible one stops that click.
        if (objeto->isWidgetType() && !Confirmar(true))
            return true;
    }
    return false;
}

} // namespace TecleoPorPartes
