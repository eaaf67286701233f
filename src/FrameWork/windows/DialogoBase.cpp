#include "FrameWork/windows/DialogoBase.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QToolBar *CrearBarraBotones(QWidget *padre, const QString &nombre)
{
    auto *barra = new QToolBar(padre);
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

namespace {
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
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Panel3->setText(QStringLiteral("Título Diálogo"));

    PBotoneraBase = new QFrame(this);
    PBotoneraBase->setObjectName(QStringLiteral("PBotoneraBase"));
    PBotoneraBase->setFixedHeight(49);
    m_layoutBotonera = new QHBoxLayout(PBotoneraBase);
    m_layoutBotonera->setContentsMargins(4, 4, 4, 4);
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
    m_tbCerrar->setDefaultAction(ACerrrar);
    m_tbCerrar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_accionCerrar = TBBotones->addWidget(m_tbCerrar);
    m_accionCerrar->setVisible(false);
    m_layoutBotonera->addWidget(TBBotones);

    LayoutPrincipal()->addWidget(PBotoneraBase);

    connect(AAceptar, &QAction::triggered, this, &TFDialogoBase::AAceptarExecute);
    connect(ACancelar, &QAction::triggered, this, &TFDialogoBase::ACancelarExecute);
}

void TFDialogoBase::FormCreate()
{
    TFFormBase::FormCreate();
    if (EmpresaActual && EmpresaActual->idEmpresa != 0)
        setWindowTitle(EmpresaActual->Nombre);
}

void TFDialogoBase::AAceptarExecute()
{
    TBBotones->setFocus(Qt::OtherFocusReason);
}

QAction *TFDialogoBase::AccionPorDefecto() const
{
    // The actions shown on buttons of the window, the help bar's aside.
    QList<QAction *> mostradas;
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

void TFDialogoBase::ACancelarExecute()
{
    reject();
}

void TFDialogoBase::MostrarSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    AAceptar->setVisible(!soloLectura);
    ACancelar->setVisible(!soloLectura);
    m_separador->setVisible(!soloLectura);
    m_accionCerrar->setVisible(soloLectura);
}
