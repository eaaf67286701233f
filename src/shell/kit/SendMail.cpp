/*
 * Builds the mail window and takes a send from its button to a mail server or the desktop's
 * composer. AEnviarExecute checks the right to send and the recipient, then picks the channel;
 * SMTP goes through EnviarPorSMTP, which reads the account, and enviar, which has ArmarMensaje
 * build the message, sends it and logs it. Recipient, subject and body live only in the widgets,
 * so sending and logging both read them there. m_ultimoError holds a failed send and
 * m_errorRegistro a failed log. MailEnCurso splits the same steps for bulk runs: Preparar and
 * Terminar around a send that a worker makes.
 */
#include "shell/kit/SendMail.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/CuentasCorreo.h"
#include "shell/engine/RegistroDeCorreos.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ------------------------------------------------------------- window

TFSendMail::TFSendMail(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSendMail"));
    setWindowTitle(QStringLiteral("Envío de mail"));
    Panel3->setText(QStringLiteral("Enviar Ficha por mail"));
    resize(640, 520);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(10, 8, 10, 8);
    auto *grilla = new QGridLayout;
    grilla->addWidget(new QLabel(QStringLiteral("Destinatario:"), AreaCliente()), 0, 0);
    MEMailTo = new TTarvoEdit(AreaCliente());
    MEMailTo->setObjectName(QStringLiteral("MEMailTo"));
    MEMailTo->SetPermiteNulo(false);
    grilla->addWidget(MEMailTo, 0, 1);
    ABuscarDestinatario = new QAction(QStringLiteral("Buscar"), this);
    ABuscarDestinatario->setObjectName(QStringLiteral("ABuscarDestinatario"));
    BitBtn10 = new QToolButton(AreaCliente());
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    // The button takes its text and enabled state from the action, so ModoSoporte can stop the
    // search by disabling the action.
    BitBtn10->setDefaultAction(ABuscarDestinatario);
    BitBtn10->setToolButtonStyle(Qt::ToolButtonTextOnly);
    grilla->addWidget(BitBtn10, 0, 2);
    auto *ayuda =
        new QLabel(QStringLiteral("( Separar mails con coma si se envía a varios destinatarios )"), AreaCliente());
    ayuda->setObjectName(QStringLiteral("LAyudaDestinatario"));
    grilla->addWidget(ayuda, 1, 1, 1, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Asunto:"), AreaCliente()), 2, 0);
    MEAsunto = new TTarvoEdit(AreaCliente());
    MEAsunto->setObjectName(QStringLiteral("MEAsunto"));
    MEAsunto->SetPermiteNulo(false);
    MEAsunto->setMaxLength(150);
    grilla->addWidget(MEAsunto, 2, 1, 1, 2);
    grilla->addWidget(new QLabel(QStringLiteral("Cuerpo del mail:"), AreaCliente()), 3, 0, Qt::AlignTop);
    MMMail = new TTarvoMemo(AreaCliente());
    MMMail->setObjectName(QStringLiteral("MMMail"));
    MMMail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grilla->addWidget(MMMail, 3, 1, 1, 2);
    // Row 3 (the body) takes the spare height and column 1 the spare width; the other rows keep
    // their natural size when the window grows.
    grilla->setRowStretch(3, 1);
    grilla->setColumnStretch(1, 1);
    raiz->addLayout(grilla, 1);

    CBIncluirImagenes = new QCheckBox(QStringLiteral("Incluir todas las imágenes en el mail"), AreaCliente());
    CBIncluirImagenes->setObjectName(QStringLiteral("CBIncluirImagenes"));
    // Stays hidden until SetDatos reads the agency's setting.
    CBIncluirImagenes->hide();
    raiz->addWidget(CBIncluirImagenes);

    auto *adjunto = new QHBoxLayout;
    LDocAdjunto = new QLabel(QStringLiteral("Documento adjunto:"), AreaCliente());
    LDocAdjunto->setObjectName(QStringLiteral("LDocAdjunto"));
    LRutaFicha = new QLabel(AreaCliente());
    LRutaFicha->setObjectName(QStringLiteral("LRutaFicha"));
    APreviewFicha = new QAction(QStringLiteral("vista previa"), this);
    APreviewFicha->setObjectName(QStringLiteral("APreviewFicha"));
    LVistaPrevia = new TTarvoLabelButton(AreaCliente());
    LVistaPrevia->setObjectName(QStringLiteral("LVistaPrevia"));
    LVistaPrevia->SetAction(APreviewFicha);
    adjunto->addWidget(LDocAdjunto);
    adjunto->addWidget(LRutaFicha, 1);
    adjunto->addWidget(LVistaPrevia);
    raiz->addLayout(adjunto);
    // Hidden until AdjuntarArchivo has a path to show. The casts give the braced list a single
    // element type; with QLabel and TTarvoLabelButton pointers mixed, it would not compile.
    for (QWidget *w : {static_cast<QWidget *>(LDocAdjunto), static_cast<QWidget *>(LRutaFicha),
                       static_cast<QWidget *>(LVistaPrevia)})
        w->hide();

    PProcesando = new QFrame(AreaCliente());
    PProcesando->setObjectName(QStringLiteral("PProcesando"));
    auto *procesando = new QHBoxLayout(PProcesando);
    procesando->addWidget(new QLabel(QStringLiteral("Enviando mail ..."), PProcesando));
    gProgreso = new QProgressBar(PProcesando);
    gProgreso->setObjectName(QStringLiteral("gProgreso"));
    procesando->addWidget(gProgreso, 1);
    PProcesando->hide();
    raiz->addWidget(PProcesando);

    LWhatsApp = new QLabel(QStringLiteral("Recomendamos contactarnos directamente vía WhatsApp"), AreaCliente());
    LWhatsApp->setObjectName(QStringLiteral("LWhatsApp"));
    LWhatsApp->hide();
    raiz->addWidget(LWhatsApp);
    TB_Chat = CrearBarraBotones(AreaCliente(), QStringLiteral("TB_Chat"));
    AChat = new QAction(QStringLiteral("WhatsApp Vardelia "), this);
    AChat->setObjectName(QStringLiteral("AChat"));
    TB_Chat->addAction(AChat);
    TB_Chat->hide();
    raiz->addWidget(TB_Chat);

    // The bottom bar: "Enviar Mail" and "Cerrar" in place of Aceptar/Cancelar.
    TBBotones->hide();
    TBEnviar = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBEnviar"));
    AEnviar = new QAction(QStringLiteral("Enviar Mail"), this);
    AEnviar->setObjectName(QStringLiteral("AEnviar"));
    TBEnviar->addAction(AEnviar);
    TBEnviar->addAction(ACerrrar);
    LayoutBotonera()->addWidget(TBEnviar);

    connect(ABuscarDestinatario, &QAction::triggered, this, &TFSendMail::ABuscarDestinatarioExecute);
    connect(APreviewFicha, &QAction::triggered, this, &TFSendMail::APreviewFichaExecute);
    connect(AChat, &QAction::triggered, this, &TFSendMail::AChatExecute);
    connect(AEnviar, &QAction::triggered, this, &TFSendMail::AEnviarExecute);
}

Conexion &TFSendMail::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Recipient and subject are replaced but the body grows: a second call with the same lines leaves
// them twice.
void TFSendMail::SetDatos(const QString &destinatario, const QString &asunto, const QStringList &cuerpo)
{
    MEMailTo->setText(destinatario);
    MEAsunto->setText(asunto);
    for (const QString &linea : cuerpo)
        MMMail->appendPlainText(linea);
    CBIncluirImagenes->setVisible(ParametrosEmpresa.incluirImagenesEnMail);
    CBIncluirImagenes->setChecked(ParametrosEmpresa.incluirImagenesEnMail);
}

void TFSendMail::SetTitulo(const QString &texto)
{
    Panel3->setText(texto);
}

void TFSendMail::SetTipoEnvio(int idTipoEnvio)
{
    m_idTipoEnvio = idTipoEnvio;
}

void TFSendMail::ModoSoporte()
{
    // From here on PuedeEnviar answers true without asking Derechos, so this mode has to be set
    // before exec, which turns away a user without the right.
    m_soporte = true;
    BitBtn10->hide();
    // Disabled as well as hidden: ABuscarDestinatarioExecute is a public slot and tests the
    // action's state before it writes to the recipient.
    ABuscarDestinatario->setEnabled(false);
    MEMailTo->setReadOnly(true);
    // The configured number is only part of the button's text. The address that opens is
    // LinkSoporteWhatsApp, which alone decides below whether the button shows.
    AChat->setText(QStringLiteral("WhatsApp Vardelia ")
                   + LeerIniInstalacion(QString::fromLatin1(ClavesSoporte::Seccion),
                                        QString::fromLatin1(ClavesSoporte::WhatsApp), QString())
                         .trimmed());
    // The chat button only when the chat's address is configured.
    const bool chat = !LinkSoporteWhatsApp.trimmed().isEmpty();
    LWhatsApp->setVisible(chat);
    TB_Chat->setVisible(chat);
}

bool TFSendMail::PuedeEnviar(bool avisar) const
{
    if (m_soporte)
        return true;
    return avisar ? ExigirEnvioPorMail() : Derechos::PuedeEnviarMail();
}

int TFSendMail::exec()
{
    if (!PuedeEnviar(true)) {
        // Stored as well as returned, so that result() also reads Rejected when the dialog never
        // opened.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return TFDialogoBaseMDI::exec();
}

qint64 TFSendMail::TamanioArchivo(const QString &ruta)
{
    const QFileInfo info(ruta);
    // A folder counts as not there, because isFile is false for it.
    return info.isFile() ? info.size() : 0;
}

void TFSendMail::AdjuntarArchivo(const QString &ruta)
{
    // One path is held, so a second call replaces the first file. Only the path is kept and
    // ArmarMensaje hands it over at send time, while the size in the label stays as of this call.
    // For 12,340 bytes the raw value is 123,400, which is the amount 12.34.
    m_adjunto = ruta;
    // bytes / 1000 as an amount: the amount's raw value is bytes × 10.
    const Importe kb = Importe::DesdeCrudo(TamanioArchivo(ruta) * 10);
    LDocAdjunto->setText(QStringLiteral("Documento Adjunto: ") + FormatearImporte(kb, 2) + QStringLiteral(" KB"));
    LRutaFicha->setText(ruta);
    LDocAdjunto->show();
    LRutaFicha->show();
    LVistaPrevia->show();
}

QString TFSendMail::Destinatario() const
{
    return MEMailTo->text().trimmed();
}

QString TFSendMail::Asunto() const
{
    return MEAsunto->text();
}

QString TFSendMail::Cuerpo() const
{
    return MMMail->toPlainText();
}

// Tests the recipient in three steps: blank text, text with an address that is not valid (named in
// the message), and text that splits without an error but yields no address, which counts as
// missing.
bool TFSendMail::ValidarDatos()
{
    Validacion v;
    QStringList direcciones;
    QString invalida;
    if (Destinatario().isEmpty())
        v.Agregar(QStringLiteral("- Falta seleccionar el destinatario del mail."));
    else if (!SepararDireccionesCorreo(Destinatario(), direcciones, invalida))
        v.Agregar(QStringLiteral("- La dirección de mail \"%1\" no es válida.").arg(invalida));
    else if (direcciones.isEmpty())
        v.Agregar(QStringLiteral("- Falta seleccionar el destinatario del mail."));
    return v.Comprobar();
}

// --------------------------------------------------------------- sending

void TFSendMail::progreso(qint64 enviados, qint64 total)
{
    // A maximum of 0 means enviar had no attached file to measure. QProgressBar then shows a busy
    // bar until the first report with a known total gives it a range. The bar counts in int, so
    // larger figures are capped: a total of 3,000,000,000 becomes 2,147,483,647.
    if (gProgreso->maximum() == 0 && total > 0)
        gProgreso->setMaximum(int(qMin<qint64>(total, std::numeric_limits<int>::max())));
    // QProgressBar ignores a value above its maximum, so the count is held there. With a
    // 1,000-byte file the maximum is 1,200, and a report of 1,350 shows as a full bar instead of
    // leaving it where it was.
    gProgreso->setValue(int(qMin<qint64>(enviados, gProgreso->maximum())));
    // EnviarCorreo runs on this same thread, so the window repaints during a send only if events
    // are processed here. User input is left out: a click could start a second send, or typing
    // could change the text that RegistrarEnvio reads afterwards.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Checks the account first and then the recipient. On failure `mensaje` is left as it came in; on
// success it is reset before it is filled, so nothing of an earlier message remains. It shows no
// message itself, which lets MailEnCurso use it for bulk runs.
bool TFSendMail::ArmarMensaje(const CuentaCorreo &cuenta, const QString &nombreRemitente, const QString &responderA,
                              MensajeCorreo &mensaje, QString &error) const
{
    if (cuenta.cuenta.servidor.isEmpty() || cuenta.remitente.isEmpty()) {
        error = QStringLiteral("No está configurada la cuenta SMTP para el envío de mails.");
        return false;
    }
    QStringList direcciones;
    QString invalida;
    // Tested here again because EnviarPorSMTP and the bulk runs arrive without having gone through
    // ValidarDatos.
    if (!SepararDireccionesCorreo(Destinatario(), direcciones, invalida) || direcciones.isEmpty()) {
        error = invalida.isEmpty() ? QStringLiteral("Falta indicar el destinatario del mail.")
                                   : QStringLiteral("La dirección de mail \"%1\" no es válida.").arg(invalida);
        return false;
    }
    mensaje = MensajeCorreo();
    mensaje.remitente = cuenta.remitente;
    mensaje.nombreRemitente = nombreRemitente;
    mensaje.destinatarios = direcciones;
    // A reply address that is not valid is dropped and not treated as an error: the mail goes out
    // without one.
    mensaje.responderA = EsDireccionCorreoValida(responderA.trimmed()) ? responderA.trimmed() : QString();
    mensaje.asunto = Asunto();
    mensaje.cuerpo = Cuerpo();
    if (!m_adjunto.isEmpty())
        mensaje.adjuntos << m_adjunto;
    error.clear();
    return true;
}

// False means the mail was not sent, with the reason in m_ultimoError. True means it went out,
// even if the log then failed, which m_errorRegistro tells. Both are cleared first so that they
// describe this send alone.
bool TFSendMail::enviar(const CuentaCorreo &cuenta, const QString &nombreRemitente, const QString &responderA,
                        bool registrar)
{
    m_ultimoError.clear();
    m_errorRegistro.clear();
    m_remitenteUsado = cuenta.remitente;
    MensajeCorreo mensaje;
    if (!ArmarMensaje(cuenta, nombreRemitente, responderA, mensaje, m_ultimoError))
        return false;

    // Works on a copy: the callback set below refers to the local clock and must not stay in
    // m_opciones after this method returns. A later send would also wrap it a second time.
    OpcionesCorreo opciones = m_opciones;
    QElapsedTimer reloj;
    reloj.start();
    // The callback set through SetOpcionesCorreo hears every report, but the bar moves at most
    // once every 100 ms, so that repainting does not slow the send. The clock starts before the
    // send, so one that ends within 100 ms never moves the bar.
    opciones.progreso = [this, &reloj, anterior = m_opciones.progreso](qint64 enviados, qint64 total) {
        if (anterior)
            anterior(enviados, total);
        if (reloj.elapsed() >= 100) {
            reloj.restart();
            progreso(enviados, total);
        }
    };
    // With a file the range is its size plus 200, capped to int: 50,000 bytes give 50,200. Without
    // one, 0 leaves the range to the first total that progreso receives.
    gProgreso->setMaximum(m_adjunto.isEmpty() ? 0 : int(qMin<qint64>(TamanioArchivo(m_adjunto) + 200, INT_MAX)));
    gProgreso->setValue(0);
    PProcesando->setVisible(isVisible());
    const ResultadoCorreo r = EnviarCorreo(cuenta.cuenta, mensaje, opciones);
    PProcesando->hide();
    gProgreso->setValue(0);
    if (!r.enviado) {
        m_ultimoError = r.TextoCompleto();
        return false;
    }
    if (registrar) {
        // The mail is already out at this point, so a failed log must not escape or turn the
        // answer into false: the caller would take it for a failed send and could send the mail
        // twice.
        try {
            RegistrarEnvio(cuenta.remitente);
        } catch (const std::exception &e) {
            m_errorRegistro = TextoDeError(e);
        }
    }
    return true;
}

void TFSendMail::RegistrarEnvio(const QString &remitente)
{
    // Makes one entry with the whole recipient text, however many addresses it holds. Subject and
    // recipient are read from the widgets now, so they must still hold what was sent.
    RegistroDeCorreos::Registrar(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                 {Asunto(), remitente, Destinatario(), m_idTipoEnvio});
}

bool TFSendMail::EnviarPorSMTP(const QString &nombreRemitente)
{
    if (!PuedeEnviar(true)) {
        // PuedeEnviar has already shown the refusal; the text is kept too, for callers that read
        // UltimoError.
        m_ultimoError = Derechos::TextoSinPermisoMail();
        return false;
    }
    bool enviado = false;
    try {
        Conexion &c = ConexionDatos();
        // Channel 1 sends through the installation's relay account, read
        // here; the agency's row never holds a copy of it.
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        // Every option other than 1 takes the agency's account, so a caller that comes here
        // directly sends by SMTP even when the agency's option is 2 or 3.
        const CuentaCorreo cuenta = ParametrosEmpresa.opcionSMTP == 1 ? CuentaSMTPSistema(c, ctx)
                                                                      : CuentaSMTPAgencia(c, ctx);
        const auto empresa = EmpresaActual;
        // Replies go to the agency's own address. With no current agency, or one whose id is 0,
        // the text is empty and the mail carries no reply address.
        const QString responderA = (empresa && empresa->idEmpresa != 0) ? empresa->email : QString();
        enviado = enviar(cuenta, nombreRemitente, responderA, true);
    } catch (const std::exception &e) {
        m_ultimoError = TextoDeError(e);
        enviado = false;
    }
    // A send that failed and an exception thrown while reading the account meet here, both with
    // their reason in m_ultimoError.
    if (!enviado) {
        MostrarErrorInesperado(QStringLiteral("enviar el mail"), m_ultimoError,
                               {QStringLiteral("Por favor intente cerrando el sistema y volviendo a ingresar.")});
        return false;
    }
    if (!m_errorRegistro.isEmpty())
        MensajeAdvertencia(QStringLiteral("El mail fue enviado, pero no se pudo registrar el envío en el listado "
                                          "de mails enviados.\n")
                           + m_errorRegistro);
    return true;
}

bool TFSendMail::EnviarPorSMTPDelSistema()
{
    try {
        // The final false skips RegistrarEnvio. A failure shows nothing, so the caller has to read
        // UltimoError for the reason.
        return enviar(CuentaSMTPSistema(ConexionDatos(), ContextoDeTrabajo::Actual()), QStringLiteral("Red Vardelia"), QString(), false);
    } catch (const std::exception &e) {
        m_ultimoError = TextoDeError(e);
        return false;
    }
}

bool TFSendMail::enviarPorCliente()
{
    QStringList direcciones;
    QString invalida;
    // The answer is not needed: AEnviarExecute calls this only after ValidarDatos has accepted the
    // same text.
    SepararDireccionesCorreo(Destinatario(), direcciones, invalida);
    QString cuerpo = Cuerpo();
    // Brings the body to bare \n for xdg-email. The mailto address below needs \r\n, and starting
    // from \n alone keeps an existing \r\n from becoming \r\r\n.
    cuerpo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // With a file to attach, the desktop's composer through xdg-email (the
    // only way to hand it a file); otherwise, or when that is missing, a
    // mailto address.
    if (!m_adjunto.isEmpty()) {
        QStringList argumentos{QStringLiteral("--utf8"), QStringLiteral("--subject"), Asunto(), QStringLiteral("--body"),
                               cuerpo, QStringLiteral("--attach"), m_adjunto};
        // xdg-email expects the addresses after its options.
        argumentos << direcciones;
        if (ClienteCorreo::Lanzar(QStringLiteral("xdg-email"), argumentos))
            return true;
    }
    QStringList codificadas;
    // Each address is encoded by itself, so the commas that join them stay bare and go on
    // separating recipients.
    for (const QString &d : direcciones)
        codificadas << CodificarParaDireccion(d);
    cuerpo.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QString direccion = QStringLiteral("mailto:") + codificadas.join(QLatin1Char(',')) +
                              QStringLiteral("?subject=") + CodificarParaDireccion(Asunto()) +
                              QStringLiteral("&body=") + CodificarParaDireccion(cuerpo);
    if (!AbrirDireccion(direccion, {QStringLiteral("mailto")})) {
        MostrarErrorInesperado(QStringLiteral("ejecutar su cliente de correo"),
                               QStringLiteral("No se pudo abrir el programa de correo del sistema."),
                               {QStringLiteral("Por favor cierre su cliente de correo y vuelva a intentar.")});
        return false;
    }
    // With a file, this point is reached only when xdg-email could not be launched. A mailto
    // address carries no file, so the user is told which one to add by hand.
    if (!m_adjunto.isEmpty())
        MensajeInformacion(QStringLiteral("Su programa de correo no recibe archivos desde Vardelia: adjunte al mail "
                                          "el archivo ")
                           + m_adjunto);
    return true;
}

void TFSendMail::AEnviarExecute()
{
    // The right is tested before the data, so a user who may not send gets the refusal and not a
    // list of what is missing. EnviarPorSMTP tests it again because it can also be called without
    // this slot.
    if (!PuedeEnviar(true) || !ValidarDatos())
        return;
    const auto empresa = EmpresaActual;
    switch (ParametrosEmpresa.opcionSMTP) {
    case 1:
        if (EnviarPorSMTP(QStringLiteral("Red Vardelia"))) {
            MensajeInformacion(m_mensajeExito + QStringLiteral("\nMail enviado desde SMTP Vardelia: ") +
                               m_remitenteUsado);
            // Closes only after a successful send; a failed one leaves the window open with its
            // text, ready for another try.
            accept();
        }
        break;
    case 2:
        MensajeInformacion(QStringLiteral("El envío de mails a través de Outlook no está disponible en este sistema. "
                                          "Elija otra opción de envío de mails en los parámetros de la empresa."));
        break;
    case 3:
        // The window stays open and nothing is logged: this only opens the composer and does not
        // learn whether the mail was sent.
        enviarPorCliente();
        break;
    case 4:
        if (EnviarPorSMTP(empresa ? empresa->Nombre : QString())) {
            MensajeInformacion(m_mensajeExito + QStringLiteral("\nMail enviado desde su SMTP: ") + m_remitenteUsado);
            accept();
        }
        break;
    default:
        break;
    }
}

// ------------------------------------------------------- other actions

void TFSendMail::ABuscarDestinatarioExecute()
{
    // A direct call to the slot does not pass through the action, so the disabled state set by
    // ModoSoporte is tested here too.
    if (!ABuscarDestinatario->isEnabled())
        return;
    const std::optional<TPersona> persona = ElegirPersona(this, QStringLiteral("Buscar Persona"), m_conexion);
    if (!persona)
        return;
    const QString email = persona->email.trimmed();
    if (email.isEmpty()) {
        MensajeInformacion(QStringLiteral("La persona seleccionada no tiene mail"));
        return;
    }
    // A chosen person is added after a comma, the separator the window's hint asks for, so several
    // searches build up a list. Blank text is replaced, which avoids a leading comma.
    if (MEMailTo->text().trimmed().isEmpty())
        MEMailTo->setText(email);
    else
        MEMailTo->setText(MEMailTo->text() + QStringLiteral(",") + email);
}

void TFSendMail::APreviewFichaExecute()
{
    // The tests below run in order and stop at the first that fails, so Abrir is reached only with
    // an existing file that is not executable. Each failure ends in the same message. The path is
    // made absolute because a file address needs the full path.
    const QFileInfo info(m_adjunto);
    // Only the document this window attaches, never a program.
    if (m_adjunto.isEmpty() || !info.isFile() || info.isExecutable()
        || !ServicioDirecciones::Actual().Abrir(QUrl::fromLocalFile(info.absoluteFilePath())))
        MensajeInformacion(QStringLiteral("No fue posible abrir el archivo ") + m_adjunto);
}

void TFSendMail::AChatExecute()
{
    if (!AbrirDireccion(LinkSoporteWhatsApp, EsquemasWeb))
        MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder a la ayuda")));
}

std::function<void()> MailEnCurso::Preparar(std::unique_ptr<TFSendMail> mail, const CuentaCorreo &cuenta,
                                            const QString &nombreRemitente, const QString &responderA,
                                            OpcionesCorreo opciones, const std::atomic_bool *cancelar,
                                            QString &error)
{
    // Drops whatever an earlier mail left, so a failure below leaves nothing for Terminar to
    // report.
    Olvidar();
    // Asks without showing the refusal: the reason goes back in `error` for the caller to present.
    // On each early return the window, owned by `mail`, is destroyed.
    if (mail && !mail->PuedeEnviar(false)) {
        error = Derechos::TextoSinPermisoMail();
        return {};
    }
    MensajeCorreo mensaje;
    if (!mail || !mail->ArmarMensaje(cuenta, nombreRemitente, responderA, mensaje, error))
        return {};
    // Only the pointer is captured, so the flag must outlive the worker's run. A null pointer
    // means the send cannot be cancelled.
    opciones.cancelar = [cancelar] { return cancelar && cancelar->load(); };
    // A progress callback would run on the worker's thread, where widgets must not be touched, so
    // it is removed.
    opciones.progreso = {};
    m_mail = std::move(mail);
    m_resultado = std::make_shared<ResultadoCorreo>();
    const CuentaSMTP smtp = cuenta.cuenta;
    // The worker gets its own copies of account, message and options, and shares only the result.
    // It never touches the window, and if Olvidar runs meanwhile, its share keeps the result alive
    // until the send ends.
    return [smtp, mensaje, opciones, resultado = m_resultado] { *resultado = EnviarCorreo(smtp, mensaje, opciones); };
}

// Call it only once the worker has finished: the result is read without a lock or a wait.
// `remitente` should be the sender of the account given to Preparar, since only the window and the
// result are kept.
MailEnCurso::Fin MailEnCurso::Terminar(const QString &remitente, QString &error)
{
    Fin fin = Fin::Ninguno;
    if (m_mail && m_resultado) {
        // Acceptance is tested before cancellation, so a mail that went out is logged even if the
        // run was cancelled meanwhile. A cancelled send leaves Ninguno and does not touch `error`.
        if (m_resultado->enviado) {
            fin = Fin::Enviado;
            try {
                // The window was kept for this: the log entry takes its subject, recipient and
                // kind from it.
                m_mail->RegistrarEnvio(remitente);
            } catch (const std::exception &e) {
                error = TextoDeError(e);
                fin = Fin::EnviadoSinRegistrar;
            }
        } else if (!m_resultado->cancelado) {
            error = m_resultado->error;
            fin = Fin::Fallido;
        }
    }
    Olvidar();
    return fin;
}

void MailEnCurso::Olvidar()
{
    m_mail.reset();
    m_resultado.reset();
}
