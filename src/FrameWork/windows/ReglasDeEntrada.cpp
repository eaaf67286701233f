#include "FrameWork/windows/ReglasDeEntrada.h"

#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/Componentes/EdicionHora.h"
#include "FrameWork/Componentes/EdicionNumerica.h"
#include "FrameWork/Componentes/TecleoPorPartes.h"
#include "FrameWork/windows/FormBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// The memos that keep Tab for themselves (none of the system's, so far).
constexpr const char *PropiedadMemoConTabulaciones = "memoConTabulaciones";
// A value field that lost the focus to another window or a pop-up (a
// message, a list, the calendar): coming back, it keeps its caret.
constexpr const char *PropiedadFocoRetenido = "focoRetenidoEnOtraVentana";

bool filtroNumerico(const QWidget *control)
{
    const FiltroTeclas f = TFFormBase::FiltroDe(control);
    return f != FiltroTeclas::Ninguno && f != FiltroTeclas::EnterComoTab;
}

// `ancestro` is `w` or holds it, across windows (a drop-down list or a
// calendar pop-up belongs to its field).
bool contieneA(const QWidget *ancestro, const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w == ancestro)
            return true;
    return false;
}

// The field the wheel is over (the widget itself, or the field it is part
// of: the edit inside a spin box), within its window; nullptr when none.
QWidget *campoDeRuedaDe(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (ReglasDeEntrada::EsCampoDeRueda(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// The line edit that shows a field's text.
QLineEdit *lineaDeCampo(QWidget *campo)
{
    if (auto *le = qobject_cast<QLineEdit *>(campo))
        return le;
    if (qobject_cast<QAbstractSpinBox *>(campo))
        return campo->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// The value field whose text `w` shows: the field itself, or the spin box or
// date of the line edit `w`; nullptr when none.
QWidget *campoDeLinea(QObject *w)
{
    auto *le = qobject_cast<QLineEdit *>(w);
    if (!le)
        return nullptr;
    if (ReglasDeEntrada::EsCampoNumerico(le))
        return le;
    QWidget *padre = le->parentWidget();
    if (qobject_cast<QAbstractSpinBox *>(padre) && lineaDeCampo(padre) == le)
        return padre;
    return nullptr;
}

void seleccionarTodo(QWidget *campo)
{
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(campo))
        spin->selectAll();
    else if (auto *le = qobject_cast<QLineEdit *>(campo))
        le->selectAll();
}

bool esMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

bool memoEditable(const QWidget *w)
{
    if (!w->isEnabled())
        return false;
    if (const auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return !m->isReadOnly();
    if (const auto *m = qobject_cast<const QTextEdit *>(w))
        return !m->isReadOnly();
    return false;
}

// A button that Enter presses: a push or tool button with the focus (a check
// box or an option keeps Enter as the next field).
QAbstractButton *botonConFoco(QObject *o)
{
    auto *b = qobject_cast<QAbstractButton *>(o);
    if (!b || qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
        return nullptr;
    if (!b->hasFocus() || !b->isEnabled() || !b->isVisible())
        return nullptr;
    return b;
}

bool esEnter(const QKeyEvent *ke)
{
    const bool tecla = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    return tecla && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// An editor open in a grid has the focus.
bool editorDeGrillaConFoco()
{
    for (QWidget *w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *padre = w->parentWidget();
        auto *vista = padre ? qobject_cast<QAbstractItemView *>(padre->parentWidget()) : nullptr;
        if (vista && vista->viewport() == padre)
            return true;
    }
    return false;
}

// The wheel turned over a field without the focus goes to what holds it, as
// if the field were not there: the first one up that takes it (the page's
// scroll area) scrolls.
void desviarRueda(QWidget *campo, QWheelEvent *rueda)
{
    const QPointF global = rueda->globalPosition();
    for (QWidget *p = campo->parentWidget(); p; p = p->parentWidget()) {
        QWheelEvent copia(p->mapFromGlobal(global), global, rueda->pixelDelta(), rueda->angleDelta(),
                          rueda->buttons(), rueda->modifiers(), rueda->phase(), rueda->inverted(),
                          rueda->source());
        copia.ignore();
        QCoreApplication::sendEvent(p, &copia);
        if (copia.isAccepted() || p->isWindow())
            break;
    }
    rueda->accept();
}

class FiltroDeEntrada : public QObject
{
public:
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
            if (objeto->isWidgetType())
                preparar(static_cast<QWidget *>(objeto));
            break;
        case QEvent::FocusIn:
            if (objeto->isWidgetType() && objeto != m_entregando)
                return entrada(static_cast<QWidget *>(objeto), static_cast<QFocusEvent *>(e));
            break;
        case QEvent::FocusOut:
            if (objeto == m_recienEntrado)
                m_recienEntrado = nullptr;
            if (objeto->isWidgetType() && ReglasDeEntrada::EsCampoNumerico(static_cast<QWidget *>(objeto))) {
                const Qt::FocusReason motivo = static_cast<QFocusEvent *>(e)->reason();
                objeto->setProperty(PropiedadFocoRetenido,
                                    motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason);
            }
            break;
        case QEvent::Show:
            // Shown again (a window opened anew): a field is entered afresh.
            if (objeto->property(PropiedadFocoRetenido).toBool())
                objeto->setProperty(PropiedadFocoRetenido, false);
            break;
        case QEvent::MouseButtonPress:
            return presion(objeto, static_cast<QMouseEvent *>(e));
        case QEvent::MouseButtonDblClick:
            return dobleClic(objeto, static_cast<QMouseEvent *>(e));
        case QEvent::MouseMove:
            // The click that selected the text does not drag a selection.
            return objeto == m_arrastre && (static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton);
        case QEvent::MouseButtonRelease:
            if (objeto == m_arrastre)
                m_arrastre = nullptr;
            return CampoEntero::Evento(objeto, e); // the middle button's paste
        case QEvent::ContextMenu:
            return CampoEntero::Evento(objeto, e); // the menu's "Pegar"
        case QEvent::Wheel:
            return objeto->isWidgetType() && rueda(static_cast<QWidget *>(objeto), static_cast<QWheelEvent *>(e));
        case QEvent::ShortcutOverride:
            return anticipar(static_cast<QKeyEvent *>(e));
        case QEvent::KeyPress:
            if (m_recienEntrado && contieneA(m_recienEntrado, qobject_cast<QWidget *>(objeto))
                && !TecleoPorPartes::EsModificador(static_cast<QKeyEvent *>(e)->key()))
                m_recienEntrado = nullptr;
            return CampoEntero::Evento(objeto, e) || tecla(objeto, static_cast<QKeyEvent *>(e));
        default:
            break;
        }
        return false;
    }

private:
    static void preparar(QWidget *w)
    {
        // The wheel does not give the focus to a value field: it would then
        // change it on its way down the page.
        if (ReglasDeEntrada::EsCampoDeRueda(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        // Text dropped with the mouse would skip the reading of a pasted
        // number: whole numbers are typed or pasted (a spin box takes no drop).
        if (qobject_cast<QLineEdit *>(w) && CampoEntero::De(w) == w)
            w->setAcceptDrops(false);
        if (esMemo(w) && !w->property(PropiedadMemoConTabulaciones).toBool()) {
            if (auto *m = qobject_cast<QPlainTextEdit *>(w))
                m->setTabChangesFocus(true);
            else if (auto *t = qobject_cast<QTextEdit *>(w))
                t->setTabChangesFocus(true);
        }
    }

    // A value field entered, whichever way: by Tab or Shift+Tab, by the
    // window opening with the focus on it, by the program, by a click. Its
    // whole text is selected, so that what is typed replaces it: at once, after
    // the field's own handling (a date would select its day); on a click, by
    // the press (presion). Coming back from another window or a pop-up, it
    // keeps its caret and selection.
    bool entrada(QWidget *w, QFocusEvent *e)
    {
        if (!ReglasDeEntrada::EsCampoNumerico(w))
            return false;
        const Qt::FocusReason motivo = e->reason();
        const bool retenido = w->property(PropiedadFocoRetenido).toBool();
        w->setProperty(PropiedadFocoRetenido, false);
        if (retenido && (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason))
            return false;
        m_recienEntrado = w;
        if (motivo == Qt::MouseFocusReason)
            return false;
        QPointer<QWidget> campo = w;
        m_entregando = w;
        QCoreApplication::sendEvent(w, e);
        m_entregando = nullptr;
        if (campo && campo->hasFocus())
            seleccionarTodo(campo);
        return true;
    }

    // The first click into a field just entered (by that click, by Tab, by
    // the window opening), on its text (not on a spin box's arrows, nor the
    // calendar's button), selects its whole text; the next places the caret.
    // A key typed in between ends that first click's turn.
    bool presion(QObject *objeto, QMouseEvent *e)
    {
        // The window system's press reaches the window before the widget
        // under the pointer: the widget's press is the click.
        if (!objeto->isWidgetType())
            return false;
        QPointer<QWidget> campo = m_recienEntrado;
        m_recienEntrado = nullptr;
        if (!campo || e->button() != Qt::LeftButton || !campo->hasFocus())
            return false;
        if (objeto != lineaDeCampo(campo))
            return false;
        seleccionarTodo(campo);
        m_arrastre = static_cast<QWidget *>(objeto);
        return true;
    }

    // A double-click on a value field selects its whole text, as a first
    // click does (not the word under the pointer: the figures before the
    // comma would be replaced and the decimals kept).
    bool dobleClic(QObject *objeto, QMouseEvent *e)
    {
        QWidget *campo = campoDeLinea(objeto);
        if (!campo || e->button() != Qt::LeftButton || !campo->hasFocus())
            return false;
        seleccionarTodo(campo);
        m_arrastre = static_cast<QWidget *>(objeto);
        return true;
    }

    static bool rueda(QWidget *w, QWheelEvent *e)
    {
        QWidget *foco = QApplication::focusWidget();
        if (QWidget *campo = campoDeRuedaDe(w)) {
            if (!contieneA(campo, foco)) {
                desviarRueda(campo, e);
                return true;
            }
            return TFFormBase::ApplicationEvents1Message(e);
        }
        // Over the focused grid: its rows.
        for (QWidget *v = w; v && !v->isWindow(); v = v->parentWidget())
            if (auto *vista = qobject_cast<QAbstractItemView *>(v))
                return contieneA(vista, foco) && TFFormBase::ApplicationEvents1Message(e);
        return false;
    }

    static bool anticipar(QKeyEvent *e)
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier
            && (QApplication::activePopupWidget() || editorDeGrillaConFoco())) {
            // The list, calendar, menu or grid editor takes Esc for itself.
            e->accept();
            return true;
        }
        QWidget *foco = QApplication::focusWidget();
        if (esEnter(e) && botonConFoco(foco)) {
            e->accept();
            return true;
        }
        if (e->key() == Qt::Key_Tab && e->modifiers() == Qt::ControlModifier && memoEditable(foco)) {
            e->accept();
            return true;
        }
        return false;
    }

    static bool tecla(QObject *objeto, QKeyEvent *e)
    {
        if (esEnter(e)) {
            if (QAbstractButton *b = botonConFoco(objeto)) {
                b->click();
                return true;
            }
            return false;
        }
        if (e->key() == Qt::Key_Tab && e->modifiers() == Qt::ControlModifier && objeto->isWidgetType()
            && memoEditable(static_cast<QWidget *>(objeto))) {
            if (auto *m = qobject_cast<QPlainTextEdit *>(objeto))
                m->insertPlainText(QStringLiteral("\t"));
            else if (auto *t = qobject_cast<QTextEdit *>(objeto))
                t->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        return false;
    }

    QPointer<QWidget> m_recienEntrado; // a value field just entered, before a click or a key in it
    QPointer<QWidget> m_arrastre;      // the text under the click that selected it, until the button is released
    QPointer<QObject> m_entregando;    // a field getting its focus-in event from entrada
};

int g_instalaciones = 0;
FiltroDeEntrada *g_filtroDeEntrada = nullptr;

} // namespace

namespace ReglasDeEntrada {

void Instalar()
{
    if (g_instalaciones++ == 0 && qApp)
        g_filtroDeEntrada = new FiltroDeEntrada;
    if (!g_filtroDeEntrada || !qApp)
        return;
    // The filter installed last sees the keys first: a filter Qt itself put
    // on the whole application since (the work area's, which takes Ctrl+Tab
    // to move between its windows, even from a dialog opened over one of
    // them) comes after this one again with every new window, so that a
    // memo still gets its Ctrl+Tab.
    qApp->removeEventFilter(g_filtroDeEntrada);
    qApp->installEventFilter(g_filtroDeEntrada);
}

void Quitar()
{
    if (g_instalaciones == 0 || --g_instalaciones > 0 || !g_filtroDeEntrada)
        return;
    if (qApp)
        qApp->removeEventFilter(g_filtroDeEntrada);
    delete g_filtroDeEntrada;
    g_filtroDeEntrada = nullptr;
}

bool EsCampoNumerico(const QWidget *control)
{
    if (!control)
        return false;
    if (qobject_cast<const QAbstractSpinBox *>(control) || qobject_cast<const TEdicionNumerica *>(control)
        || qobject_cast<const TEdicionHora *>(control))
        return true;
    return qobject_cast<const QLineEdit *>(control) && filtroNumerico(control);
}

bool EsCampoDeRueda(const QWidget *control)
{
    return qobject_cast<const QComboBox *>(control) || EsCampoNumerico(control);
}

} // namespace ReglasDeEntrada
