/*
 * Builds a modal-style report window with a warning picture, a read-only memo and a bar of
 * buttons, and fills it line by line. The lines live in m_lineas, and the memo is only a rendering
 * of them: the methods that add lines change the list and then call mostrarLineas. The solution
 * button stays hidden until a link is set, while the chat button's visibility is settled once, at
 * construction, from linkWhatsApp.
 */
#include "FrameWork/windows/Mensajes.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFMensajes::TFMensajes(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setWindowTitle(QStringLiteral("¡Atención!"));
    Panel3->setText(QStringLiteral("Se han detectado los siguientes errores..."));
    resize(620, 420);

    auto *layout = new QVBoxLayout(AreaCliente());
    layout->setContentsMargins(8, 8, 8, 4);

    ImagenAdvertencia = new QLabel(AreaCliente());
    ImagenAdvertencia->setObjectName(QStringLiteral("ImagenAdvertencia"));
    ImagenAdvertencia->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    layout->addWidget(ImagenAdvertencia, 0, Qt::AlignRight);

    auto *marco = new QFrame(AreaCliente());
    marco->setObjectName(QStringLiteral("MarcoMemo"));
    // The id selector confines the border to this frame; a bare rule would pass down to the memo
    // inside it.
    marco->setStyleSheet(QStringLiteral("#MarcoMemo { border: 1px solid black; }"));
    auto *lMarco = new QVBoxLayout(marco);
    // One pixel on each side keeps the memo from covering the border, and the memo's own frame is
    // removed so that only this one shows.
    lMarco->setContentsMargins(1, 1, 1, 1);
    Memo1 = new QPlainTextEdit(marco);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setProperty("colorPropio", true);
    QPalette gris = Memo1->palette();
    gris.setColor(QPalette::Base, QColor(238, 238, 238));
    Memo1->setPalette(gris);
    QFont negrita = Memo1->font();
    negrita.setBold(true);
    Memo1->setFont(negrita);
    lMarco->addWidget(Memo1);
    layout->addWidget(marco, 1);

    // Bottom bar: the inherited buttons hidden; close, solution, WhatsApp.
    TBBotones->hide();

    ToolBar1 = CrearBarraBotones(PBotoneraBase, QStringLiteral("ToolBar1"));
    ToolBar1->addAction(ACerrrar);
    // The tool bar creates the button when the action is added, so it can only be looked up after
    // addAction.
    TB_Cerrar = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ACerrrar));
    if (TB_Cerrar)
        TB_Cerrar->setObjectName(QStringLiteral("TB_Cerrar"));

    TB_video = CrearBarraBotones(PBotoneraBase, QStringLiteral("TB_video"));
    AVerAyuda = new QAction(QStringLiteral("Ver Solución"), this);
    AVerAyuda->setObjectName(QStringLiteral("AVerAyuda"));
    TB_video->addAction(AVerAyuda);
    TB_video->hide();

    ToolBar2 = CrearBarraBotones(PBotoneraBase, QStringLiteral("ToolBar2"));
    AWhatsApp = new QAction(QStringLiteral("WhatsApp Vardelia"), this);
    AWhatsApp->setObjectName(QStringLiteral("AWhatsApp"));
    ToolBar2->addAction(AWhatsApp);
    // No button for a chat whose address is not configured.
    ToolBar2->setVisible(!linkWhatsApp().isEmpty());

    LayoutBotonera()->addWidget(ToolBar2);
    LayoutBotonera()->addWidget(TB_video);
    LayoutBotonera()->addWidget(ToolBar1);

    connect(AVerAyuda, &QAction::triggered, this, &TFMensajes::AVerAyudaExecute);
    connect(AWhatsApp, &QAction::triggered, this, &TFMensajes::AWhatsAppExecute);
}

void TFMensajes::mostrarLineas()
{
    // The whole text is rebuilt from the list each time, so text put straight into Memo1 is lost
    // at the next addition. The lines "A", "" and "B" give three rows, the middle one blank.
    Memo1->setPlainText(m_lineas.join(QLatin1Char('\n')));
}

void TFMensajes::AgregarLinea(const QString &texto)
{
    m_lineas << texto;
    mostrarLineas();
}

void TFMensajes::AgregarLineas(const QStringList &lineas, bool limpiar)
{
    if (limpiar)
        m_lineas.clear();
    m_lineas << lineas;
    mostrarLineas();
}

void TFMensajes::SetLinkSolucion(const QString &link)
{
    m_linkSolucion = link;
    TB_video->show();
}

void TFMensajes::SetSolucion(const QString &titulo, const QString &link)
{
    SetLinkSolucion(link);
    // An empty titulo leaves the caption as it stands, which may be one set by an earlier call.
    if (!titulo.isEmpty())
        AVerAyuda->setText(titulo);
}

void TFMensajes::SetTitulo(const QString &titulo)
{
    setWindowTitle(titulo);
    Panel3->setText(titulo);
}

void TFMensajes::AgregarContacto()
{
    // The support helper receives the current lines and its result replaces them, hence the
    // clearing; appending it would repeat any of those lines it returns.
    AgregarLineas(AgregarContactoSoporte(m_lineas), true);
}

void TFMensajes::AVerAyudaExecute()
{
    AbrirDireccion(m_linkSolucion);
}

QString TFMensajes::linkWhatsApp()
{
    // Before login the global is still empty: the same setting is read here.
    if (!LinkSoporteWhatsApp.isEmpty())
        return LinkSoporteWhatsApp;
    // Trimming makes a setting of nothing but spaces count as empty, so the constructor hides the
    // chat button for it too.
    return LeerIniInstalacion(QStringLiteral("Instalacion"), QStringLiteral("LinkSoporteWhatsApp"), QString()).trimmed();
}

void TFMensajes::AWhatsAppExecute()
{
    // The address is looked up again at each click rather than kept from construction, so a global
    // filled in since then takes precedence over the setting.
    AbrirDireccion(linkWhatsApp(), EsquemasWeb);
}
