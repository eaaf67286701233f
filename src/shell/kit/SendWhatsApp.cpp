/*
 * Opens a WhatsApp Web address that carries a phone and a text; the user sends the message from
 * there, so success here means only that the address was opened. AEnviarExecute, with messages,
 * and EnviarSinAvisos, without, both reduce the phone to digits, build the address with ArmarLink
 * and keep it in m_ultimoLink. The base addresses come from the installation's settings by way of
 * normalizada. Support mode takes the phone from those settings too and lifts the check of the
 * user's right.
 */
#include "shell/kit/SendWhatsApp.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives a base address that others can append to. A blank setting falls back to the default, and a
// missing final slash is added; without it "send?phone=" would run into the last part of the
// address.
QString normalizada(const QString &direccion)
{
    QString d = direccion.trimmed();
    if (d.isEmpty())
        d = QString::fromLatin1(ClavesWhatsApp::Defecto);
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

void avisarFallo(TFFormBase *ventana)
{
    ventana->MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder a la ayuda")));
}
}

QString TFSendWhatsApp::DireccionEnvio()
{
    // The default is applied twice on purpose: here for a setting that is absent, and in
    // normalizada for one that is present but blank.
    return normalizada(LeerIniInstalacion(QString::fromLatin1(ClavesIni::Instalacion),
                                          QString::fromLatin1(ClavesWhatsApp::Envio),
                                          QString::fromLatin1(ClavesWhatsApp::Defecto)));
}

QString TFSendWhatsApp::DireccionPrincipal()
{
    return normalizada(LeerIniInstalacion(QString::fromLatin1(ClavesIni::Instalacion),
                                          QString::fromLatin1(ClavesWhatsApp::Principal),
                                          QString::fromLatin1(ClavesWhatsApp::Defecto)));
}

// Prefix and number are joined into one phone: "549" and "3415123456" give 5493415123456. They are
// only trimmed here, so callers pass them through SoloDigitos first. The text is encoded so that
// its spaces, line breaks or & do not cut the address short.
QString TFSendWhatsApp::ArmarLink(const QString &prefijo, const QString &numero, const QString &mensaje)
{
    return DireccionEnvio() + QStringLiteral("send?phone=") + CodificarParaDireccion(prefijo.trimmed() + numero.trimmed())
           + QStringLiteral("&text=") + CodificarParaDireccion(mensaje);
}

TFSendWhatsApp::TFSendWhatsApp(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSendWhatsApp"));
    Panel3->setText(QStringLiteral("Enviar mensaje por WhatsApp"));
    resize(520, 380);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    auto *encabezado = new QLabel(QStringLiteral("Enviar mensaje por WhatsApp"), AreaCliente());
    QFont grande = encabezado->font();
    grande.setBold(true);
    grande.setPointSize(11);
    encabezado->setFont(grande);
    raiz->addWidget(encabezado);

    auto *grilla = new QGridLayout;
    LPais = new QLabel(QStringLiteral("(país)"), AreaCliente());
    LPais->setObjectName(QStringLiteral("LPais"));
    LNumero = new QLabel(QStringLiteral("(ej: 3415123456)"), AreaCliente());
    LNumero->setObjectName(QStringLiteral("LNumero"));
    grilla->addWidget(LPais, 0, 1);
    grilla->addWidget(LNumero, 0, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Contacto:"), AreaCliente()), 1, 0);
    MEPrefijo = new TTarvoEdit(AreaCliente());
    MEPrefijo->setObjectName(QStringLiteral("MEPrefijo"));
    // Starting value, the prefix for Argentina. SetNumero does not touch it, so a number loaded
    // from a person or from the settings goes out behind this prefix unless the user changes it.
    MEPrefijo->setText(QStringLiteral("549"));
    MEPrefijo->setMaxLength(5);
    MEPrefijo->setMaximumWidth(60);
    grilla->addWidget(MEPrefijo, 1, 1);
    MENumero = new TTarvoEdit(AreaCliente());
    MENumero->setObjectName(QStringLiteral("MENumero"));
    MENumero->SetPermiteNulo(false);
    MENumero->setMaxLength(20);
    grilla->addWidget(MENumero, 1, 2);
    ABuscarContacto = new QAction(QStringLiteral("Buscar"), this);
    ABuscarContacto->setObjectName(QStringLiteral("ABuscarContacto"));
    BB_Buscar = new QToolButton(AreaCliente());
    BB_Buscar->setObjectName(QStringLiteral("BB_Buscar"));
    BB_Buscar->setDefaultAction(ABuscarContacto);
    BB_Buscar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    grilla->addWidget(BB_Buscar, 1, 3);
    LNombre = new QLabel(AreaCliente());
    LNombre->setObjectName(QStringLiteral("LNombre"));
    grilla->addWidget(LNombre, 2, 1, 1, 3);
    grilla->addWidget(new QLabel(QStringLiteral("Mensaje:"), AreaCliente()), 3, 0, Qt::AlignTop);
    MMMensaje = new TTarvoMemo(AreaCliente());
    MMMensaje->setObjectName(QStringLiteral("MMMensaje"));
    MMMensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grilla->addWidget(MMMensaje, 3, 1, 1, 3);
    grilla->setRowStretch(3, 1);
    grilla->setColumnStretch(2, 1);
    raiz->addLayout(grilla, 1);

    // The name label is cleared on textEdited, which QLineEdit emits for typing but not for
    // setText. That is why SetNumero can load a number without wiping the name beside it.
    AsignarFiltroTeclas(MEPrefijo, FiltroTeclas::EnterComoTabNum);
    AsignarFiltroTeclas(MENumero, FiltroTeclas::EnterComoTabNum);
    // A typed number no longer belongs to the person chosen before.
    connect(MENumero, &QLineEdit::textEdited, this, [this] { LNombre->clear(); });

    // The help button opens WhatsApp Web; the bottom bar sends or closes.
    TBAyuda->show();
    connect(AAyuda, &QAction::triggered, this, &TFSendWhatsApp::AAyudaExecute);
    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBEnviar"));
    AEnviar = new QAction(QStringLiteral("Enviar WhatsApp"), this);
    AEnviar->setObjectName(QStringLiteral("AEnviar"));
    barra->addAction(AEnviar);
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);

    connect(ABuscarContacto, &QAction::triggered, this, &TFSendWhatsApp::ABuscarContactoExecute);
    connect(AEnviar, &QAction::triggered, this, &TFSendWhatsApp::AEnviarExecute);
}

void TFSendWhatsApp::SetMensaje(const QString &texto)
{
    MMMensaje->setPlainText(texto);
}

void TFSendWhatsApp::SetNumero(const QString &numero)
{
    // Stored numbers may carry separators: "(341) 512-3456" is shown as 3415123456.
    MENumero->setText(SoloDigitos(numero));
}

void TFSendWhatsApp::SetNombre(const QString &nombre)
{
    LNombre->setText(nombre);
}

QString TFSendWhatsApp::Prefijo() const
{
    return MEPrefijo->text().trimmed();
}

QString TFSendWhatsApp::Numero() const
{
    return MENumero->text().trimmed();
}

QString TFSendWhatsApp::Nombre() const
{
    return LNombre->text();
}

QString TFSendWhatsApp::Mensaje() const
{
    return MMMensaje->toPlainText();
}

void TFSendWhatsApp::Enviar()
{
    AEnviarExecute();
}

bool TFSendWhatsApp::PuedeEnviar(bool avisar) const
{
    // Support mode is open to every user, so the right is not asked. Otherwise `avisar` chooses
    // between the check that shows the refusal and the silent one.
    if (m_soporte)
        return true;
    return avisar ? ExigirEnvioPorWhatsApp() : Derechos::PuedeEnviarWhatsApp();
}

int TFSendWhatsApp::exec()
{
    if (!PuedeEnviar(true)) {
        // Stored as well as returned, so that result() agrees when the dialog never opened.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return TFDialogoBaseMDI::exec();
}

bool TFSendWhatsApp::EnviarSinAvisos()
{
    // Cleared first, so an empty link afterwards means a check stopped the send, while a link
    // together with false means the address was built but could not be opened.
    m_ultimoLink.clear();
    if (!PuedeEnviar(false))
        return false;
    const QString prefijo = SoloDigitos(Prefijo());
    const QString numero = SoloDigitos(Numero());
    // Tested after the reduction to digits, so a number made only of other characters counts as
    // missing.
    if (prefijo.isEmpty() || numero.isEmpty() || Mensaje().trimmed().isEmpty())
        return false;
    m_ultimoLink = ArmarLink(prefijo, numero, Mensaje());
    return AbrirDireccion(m_ultimoLink, EsquemasWeb);
}

void TFSendWhatsApp::ModoSoporte()
{
    // Lifts the right check in PuedeEnviar, so it has to be set before exec or a send.
    m_soporte = true;
    SetNumero(LeerIniInstalacion(QString::fromLatin1(ClavesSoporte::Seccion),
                                 QString::fromLatin1(ClavesSoporte::WhatsApp), QString()));
    SetNombre(QStringLiteral("Soporte técnico Vardelia"));
    BB_Buscar->hide();
    // Hiding the button does not stop a direct call to the slot; ABuscarContactoExecute tests this
    // state.
    ABuscarContacto->setEnabled(false);
    MEPrefijo->setReadOnly(true);
    MENumero->setReadOnly(true);
    LPais->hide();
    LNumero->hide();
}

bool TFSendWhatsApp::HayCambiosSinGuardar() const
{
    // Edits count as unsaved only while the window is not read only.
    return Editado() && !SoloLecturaVisible();
}

bool TFSendWhatsApp::ValidarDatos()
{
    // Each missing item adds its own line, so the user sees them all in one message and not one
    // per attempt.
    Validacion v;
    if (Prefijo().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar el prefijo del país (549 - Argentina)."));
    if (Numero().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar el número de celular de : ") + Nombre());
    if (Mensaje().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar el mensaje a enviar."));
    return v.Comprobar();
}

void TFSendWhatsApp::AEnviarExecute()
{
    // The right comes first, so a user who may not send is not asked to complete the data.
    if (!PuedeEnviar(true) || !ValidarDatos())
        return;
    // Only digits travel as the phone: whatever else a stored number holds
    // would break the address.
    m_ultimoLink = ArmarLink(SoloDigitos(Prefijo()), SoloDigitos(Numero()), Mensaje());
    // On failure it returns before the changes are marked as dealt with, so the text still counts
    // as unsaved and the user can try again. The window stays open in both cases.
    if (!AbrirDireccion(m_ultimoLink, EsquemasWeb)) {
        avisarFallo(this);
        return;
    }
    // What was typed went to WhatsApp Web: closing loses nothing now.
    MarcarSinCambios();
}

void TFSendWhatsApp::AAyudaExecute()
{
    if (!AbrirDireccion(DireccionPrincipal(), EsquemasWeb))
        avisarFallo(this);
}

void TFSendWhatsApp::ABuscarContactoExecute()
{
    if (!ABuscarContacto->isEnabled())
        return;
    // A search closed without a choice, or a person without a mobile, leaves the current number
    // and name as they were.
    const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Contacto"), m_conexion);
    if (!persona)
        return;
    const QString celular = persona->celular.trimmed();
    if (celular.isEmpty()) {
        MensajeInformacion(QStringLiteral("La persona seleccionada no tiene celular cargado en el sistema"));
        return;
    }
    // Number and name change together, so the label always names the owner of the number just
    // loaded.
    SetNumero(celular);
    SetNombre(persona->Nombre);
}
