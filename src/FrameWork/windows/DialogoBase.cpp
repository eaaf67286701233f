/*
 * Builds the common frame of the modal dialogs: a bottom strip with accept, cancel and a hidden
 * close button, plus the tracking of edits and the rules for focus and Enter. The constructor lays
 * out the strip; FormCreate and later each showing hook the fields through vigilarEdiciones, and
 * those hooks raise m_editado. HayCambiosSinGuardar weighs that flag against the read-only state
 * and the saving action, and ACancelarExecute relies on its answer before it closes. On a Show
 * event the tab order is settled first and the first field is focused after it.
 */
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/BarraBotones.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ClickFocus keeps the bar itself out of the Tab chain, so that Tab stops on its buttons and not
// on the strip around them.
QToolBar *CrearBarraBotones(QWidget *padre, const QString &nombre)
{
    auto *barra = new TBarraBotones(padre);
    barra->setObjectName(nombre);
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->setFocusPolicy(Qt::ClickFocus);
    QFont chica = barra->font();
    chica.setPointSize(7);
    barra->setFont(chica);
    // No panel or line of the bar's own under the buttons: they sit on the
    // window's button strip.
    barra->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; } "
                                        "QToolButton { min-width: 49px; min-height: 36px; }"));
    return barra;
}

// The stretch comes before the bar and takes all the spare width, which pushes the bar to the
// right edge.
void AgregarFilaDeBotones(QBoxLayout *raiz, QToolBar *barra)
{
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    fila->addWidget(barra);
    raiz->addLayout(fila);
}

namespace {
// Call it only after addAction, since the bar creates the button at that point. A separator or an
// unknown action fails the cast and gives nullptr, so callers test the result.
QToolButton *botonDeBarra(QToolBar *barra, QAction *accion, const QString &nombre)
{
    auto *boton = qobject_cast<QToolButton *>(barra->widgetForAction(accion));
    if (boton)
        boton->setObjectName(nombre);
    return boton;
}
}

TFDialogoBase::TFDialogoBase(QWidget *parent) : TFFormBase(parent)
{
    // setWindowFlags replaces the whole set, so a button not listed here, such as maximize, is not
    // requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Panel3->setText(QStringLiteral("Título Diálogo"));

    PBotoneraBase = new QFrame(this);
    PBotoneraBase->setObjectName(QStringLiteral("PBotoneraBase"));
    PBotoneraBase->setFixedHeight(49);
    m_layoutBotonera = new QHBoxLayout(PBotoneraBase);
    m_layoutBotonera->setContentsMargins(4, 4, 4, 4);
    // This stretch is item 0 and holds the bars added after it to the right. A descendant that
    // inserts at index 0 puts its bar before the stretch, at the left edge.
    m_layoutBotonera->addStretch(1);

    TBBotones = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBBotones"));
    AAceptar = new QAction(QStringLiteral("Aceptar"), this);
    AAceptar->setObjectName(QStringLiteral("AAceptar"));
    ACancelar = new QAction(QStringLiteral("Cancelar"), this);
    ACancelar->setObjectName(QStringLiteral("ACancelar"));
    TBBotones->addAction(AAceptar);
    m_separador = TBBotones->addSeparator();
    TBBotones->addAction(ACancelar);
    TB_Aceptar = botonDeBarra(TBBotones, AAceptar, QStringLiteral("TB_Aceptar"));
    TB_Cancelar = botonDeBarra(TBBotones, ACancelar, QStringLiteral("TB_Cancelar"));
    // Leaving a field for "Cancelar" does not run the field's exit check.
    if (TB_Cancelar)
        TB_Cancelar->setProperty("omitirValidacion", true);
    // The close button of the read-only presentation, hidden until then.
    m_tbCerrar = new QToolButton(TBBotones);
    m_tbCerrar->setObjectName(QStringLiteral("TB_CerrarSoloLectura"));
    // Sharing ACerrrar as the default action lets AccionPorDefecto recognise this button when it
    // looks for the action Enter should run.
    m_tbCerrar->setDefaultAction(ACerrrar);
    m_tbCerrar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A widget placed in a tool bar is shown and hidden through the action addWidget returns, so
    // that action is kept and the widget's own visibility is left alone.
    m_accionCerrar = TBBotones->addWidget(m_tbCerrar);
    m_accionCerrar->setVisible(false);
    m_layoutBotonera->addWidget(TBBotones);

    LayoutPrincipal()->addWidget(PBotoneraBase);

    m_accionGuardar = AAceptar;
    // AAceptarExecute is virtual, so this one connection also reaches a descendant's override;
    // connecting it again there would run it twice per click.
    connect(AAceptar, &QAction::triggered, this, &TFDialogoBase::AAceptarExecute);
    connect(ACancelar, &QAction::triggered, this, &TFDialogoBase::ACancelarExecute);
}

// The caption stays as it was while no agency is loaded or its id is 0.
void TFDialogoBase::FormCreate()
{
    TFFormBase::FormCreate();
    if (EmpresaActual && EmpresaActual->idEmpresa != 0)
        setWindowTitle(EmpresaActual->Nombre);
    vigilarEdiciones();
}

void TFDialogoBase::showEvent(QShowEvent *e)
{
    TFFormBase::showEvent(e);
    vigilarEdiciones();
    // Cleared after the base's showing step and the hooking, so values filled in up to here do not
    // count as edits. A dialog shown again also starts clean.
    m_editado = false;
}

namespace {
// The control or a part of it has the focus (a drop-down list or a
// calendar pop-up belongs to its field).
bool conFoco(const QWidget *control)
{
    // Climbs from the focused widget through its parents, so the inner edit of a spin box counts
    // as the spin box. With no focused widget the loop does not run and the answer is false.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == control)
            return true;
    return false;
}
}

// Connects each field to MarcarEdicion by the signal that best tells a user's change from one made
// by code. It may run repeatedly: the dynamic property marks controls already seen, which keeps
// them from being connected twice. Controls that belong to a child window are passed over.
void TFDialogoBase::vigilarEdiciones()
{
    constexpr const char *Vigilado = "edicionVigilada";
    const QList<QWidget *> controles = findChildren<QWidget *>();
    for (QWidget *w : controles) {
        if (w->window() != this || w->property(Vigilado).toBool())
            continue;
        w->setProperty(Vigilado, true);
        // The signals of numbers, dates and memos also fire when code sets the value, so the
        // change counts only while the field has the focus. Code that changes a focused field
        // therefore marks an edit too.
        auto siTieneFoco = [this, w] {
            if (conFoco(w))
                MarcarEdicion();
        };
        if (auto *le = qobject_cast<QLineEdit *>(w)) {
            // textEdited is not emitted by setText, so no focus test is needed. The edits inside
            // spin boxes and editable combo boxes are found here as well.
            connect(le, &QLineEdit::textEdited, this, [this] { MarcarEdicion(); });
        } else if (auto *boton = qobject_cast<QAbstractButton *>(w)) {
            // Plain push buttons change no value and are left out. clicked, unlike toggled, stays
            // silent when code calls setChecked.
            if (boton->isCheckable())
                connect(boton, &QAbstractButton::clicked, this, [this] { MarcarEdicion(); });
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            connect(combo, &QComboBox::activated, this, [this] { MarcarEdicion(); });
        } else if (auto *entero = qobject_cast<QSpinBox *>(w)) {
            connect(entero, &QSpinBox::valueChanged, this, siTieneFoco);
        } else if (auto *real = qobject_cast<QDoubleSpinBox *>(w)) {
            connect(real, &QDoubleSpinBox::valueChanged, this, siTieneFoco);
        } else if (auto *fecha = qobject_cast<QDateTimeEdit *>(w)) {
            connect(fecha, &QDateTimeEdit::dateTimeChanged, this, siTieneFoco);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            connect(memo, &QPlainTextEdit::textChanged, this, siTieneFoco);
        } else if (auto *texto = qobject_cast<QTextEdit *>(w)) {
            connect(texto, &QTextEdit::textChanged, this, siTieneFoco);
        }
    }
}

bool TFDialogoBase::HayCambiosSinGuardar() const
{
    // Any one of these rules out the question: after typing, for example, MostrarSoloLectura(true)
    // makes the answer false although m_editado is still true.
    if (!m_confirmarDescarte || !m_editado || m_soloLectura || !m_accionGuardar || !m_accionGuardar->isVisible())
        return false;
    // Its button shows while its bar does (a bar lays out a button of an
    // action just shown only at its next layout).
    for (const QToolButton *b : findChildren<QToolButton *>())
        if (b->defaultAction() == m_accionGuardar && b->parentWidget() && b->parentWidget()->isVisibleTo(this))
            return true;
    return false;
}

bool TFDialogoBase::EsCampoParaLlenar(const QWidget *control)
{
    if (!control || !control->isEnabled())
        return false;
    if (const auto *le = qobject_cast<const QLineEdit *>(control))
        return !le->isReadOnly();
    // QAbstractSpinBox covers whole numbers, decimals, dates and times in one test.
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return !spin->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return !memo->isReadOnly();
    if (const auto *texto = qobject_cast<const QTextEdit *>(control))
        return !texto->isReadOnly();
    return qobject_cast<const QComboBox *>(control) != nullptr;
}

QWidget *TFDialogoBase::PrimerCampoParaLlenar() const
{
    // The focus chain is a ring, so the walk ends when it comes back to the dialog.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The edit inside a spin box or a drop-down list stands for it.
        if (w->focusProxy() || !isAncestorOf(w) || w->window() != this)
            continue;
        // TabFocus is one bit of the policy: StrongFocus (11) masked with it gives 1 and passes,
        // ClickFocus (2) gives 0 and is skipped.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(this) && EsCampoParaLlenar(w))
            return w;
    }
    return nullptr;
}

bool TFDialogoBase::event(QEvent *e)
{
    // The base call delivers showEvent, overrides included, so the tab order and focus below see
    // the controls as those steps left them.
    const bool r = TFFormBase::event(e);
    if (e->type() == QEvent::Show) {
        ordenarBotonera();
        enfocarPrimerCampo();
    }
    return r;
}

void TFDialogoBase::ordenarBotonera()
{
    // In the order the bars and their actions stand, shown or not yet.
    QList<QToolButton *> botones;
    // The stretch has no widget, so its cast gives nullptr and it is skipped. Bars that
    // descendants added are taken in layout order.
    for (int i = 0; i < m_layoutBotonera->count(); ++i) {
        auto *barra = qobject_cast<QToolBar *>(m_layoutBotonera->itemAt(i)->widget());
        if (!barra)
            continue;
        for (QAction *a : barra->actions()) {
            auto *b = qobject_cast<QToolButton *>(barra->widgetForAction(a));
            if (b && b->focusPolicy() != Qt::NoFocus)
                botones << b;
        }
    }
    if (botones.isEmpty())
        return;
    // The last control of the chain that is not in the bar.
    QWidget *anterior = nullptr;
    // Walks the ring backwards from the dialog. Skipping everything inside PBotoneraBase keeps the
    // anchor a field, even when the buttons are already last from an earlier showing.
    for (QWidget *w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain())
        if (!PBotoneraBase->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && isAncestorOf(w)) {
            anterior = w;
            break;
        }
    if (!anterior)
        return;
    // Each button becomes the anchor of the next: with last field M and buttons A and B, the calls
    // are M to A, then A to B.
    for (QToolButton *b : botones) {
        QWidget::setTabOrder(anterior, b);
        anterior = b;
    }
}

void TFDialogoBase::enfocarPrimerCampo()
{
    // A focus the dialog gave itself stays.
    const QWidget *elegido = focusWidget();
    if (elegido && elegido->isVisibleTo(this) && elegido->isEnabled())
        return;
    if (QWidget *campo = PrimerCampoParaLlenar())
        campo->setFocus(Qt::OtherFocusReason);
}

void TFDialogoBase::AAceptarExecute()
{
    TBBotones->setFocus(Qt::OtherFocusReason);
}

QAction *TFDialogoBase::AccionPorDefecto() const
{
    // The actions shown on buttons of the window, the help bar's aside.
    QList<QAction *> mostradas;
    // An action shown on two buttons enters the list once; otherwise the comparison with a list of
    // just ACancelar would fail for it.
    for (const QToolButton *b : findChildren<QToolButton *>()) {
        QAction *a = b->defaultAction();
        if (a && a->isVisible() && b->isVisibleTo(this) && a->objectName() != QLatin1String("AAyuda")
            && !mostradas.contains(a))
            mostradas << a;
    }
    auto siHabilitada = [](QAction *a) { return a->isEnabled() ? a : nullptr; };
    // A disabled "Aceptar" leaves Enter without action: it never falls to another button.
    if (mostradas.contains(AAceptar))
        return siHabilitada(AAceptar);
    if (mostradas.contains(ACerrrar))
        return siHabilitada(ACerrrar);
    // "Cancelar" as the window's only button is its way to close it.
    if (mostradas == QList<QAction *>{ACancelar})
        return siHabilitada(ACancelar);
    return nullptr;
}

// With nothing unsaved the first test already fails, so the dialog closes without a question.
void TFDialogoBase::ACancelarExecute()
{
    // The same rule as Esc: edits not saved are discarded only on Yes.
    if (HayCambiosSinGuardar() && !ConfirmarDescarte())
        return;
    reject();
}

// Works on the actions, and the bar's buttons follow. The fields are not made read-only here, and
// m_editado is kept, so edits made earlier count again after a call with false.
void TFDialogoBase::MostrarSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    AAceptar->setVisible(!soloLectura);
    ACancelar->setVisible(!soloLectura);
    m_separador->setVisible(!soloLectura);
    m_accionCerrar->setVisible(soloLectura);
}
