#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Conexion.h"
#include "plataforma/Correo.h"
#include "shell/domain/CuentasCorreo.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QToolBar;
class TTarvoEdit;
class TTarvoLabelButton;
class TTarvoMemo;


// The mail window of the system: recipient, subject, body and an optional
// attached file, sent through the channel the agency chose (opcionSMTP):
//   1 the installation's relay account, as "Red Vardelia";
//   2 Outlook: not available on this system (the window says so);
//   3 the desktop's mail composer;
//   4 the agency's own SMTP account, under the agency's name.
// SMTP sends are logged in EnviosDeMails with their kind. Used shown (a
// successful SMTP send closes it with OK) or without showing it: the caller
// sets it up and calls EnviarPorSMTP on a fresh object per recipient.
class TFSendMail : public TFDialogoBaseMDI, public ITFSendMail
{
    Q_OBJECT
public:
    explicit TFSendMail(QWidget *parent = nullptr);

    // The connection for the settings and the log (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    // Limits and certificate checks of the SMTP exchange (tests shorten them).
    void SetOpcionesCorreo(const OpcionesCorreo &opciones) { m_opciones = opciones; }

    // --- ITFSendMail
    // Recipient and subject; the body lines are appended. Shows
    // "Incluir todas las imágenes en el mail", ticked, when the agency's
    // incluirImagenesEnMail is on.
    void SetDatos(const QString &destinatario, const QString &asunto, const QStringList &cuerpo) override;
    void SetTitulo(const QString &texto) override;
    void SetTipoEnvio(int idTipoEnvio) override;
    // Mails to the maker's support: no "Buscar", the recipient read only, the
    // WhatsApp contact shown. They follow the entries that offer them, not
    // "Enviar Mail".
    void ModoSoporte() override;
    // Whether this window may send: in support mode always, otherwise while
    // the user may send mail (Derechos::PuedeEnviarMail). Without it the
    // window neither opens nor sends; `avisar` shows the refusal.
    bool PuedeEnviar(bool avisar) const;
    // Shown modally (Modal::Ejecutar): refused, with its message, for a user
    // who may not send mail, whoever opens it.
    int exec() override;

    // Attaches a file and shows its block, labelled "Documento Adjunto: " +
    // its size in KB (bytes / 1000, two decimals) + " KB".
    void AdjuntarArchivo(const QString &ruta);
    void SetMensajeExito(const QString &texto) { m_mensajeExito = texto; }
    // Picture links of a property data sheet (kept by the caller while the
    // window is open).
    void SetImagenes(const QStringList *lista) { m_imagenes = lista; }

    // The SMTP send through the agency's own account under `nombreRemitente`
    // (the relay account when the agency's channel is 1). Logs the send.
    // Shows the error layout and answers false on failure.
    bool EnviarPorSMTP(const QString &nombreRemitente);
    // The send through the installation's relay account as "Red Vardelia",
    // without reply address, log or message: false on any failure.
    bool EnviarPorSMTPDelSistema();
    // For bulk runs that send on a worker thread (EnviarCorreo): the message
    // the window holds, from the account's sender under `nombreRemitente`,
    // replies to `responderA` when it is a valid address. False with the
    // reason in `error` when the account is not set up or the recipient is
    // missing or not valid.
    bool ArmarMensaje(const CuentaCorreo &cuenta, const QString &nombreRemitente, const QString &responderA,
                      MensajeCorreo &mensaje, QString &error) const;
    // Logs in EnviosDeMails a send of the window's mail (with its kind) that
    // the server accepted. Throws ErrorBaseDatos when it cannot be written.
    void RegistrarEnvio(const QString &remitente);
    // The recipient must not be blank (validation layout otherwise).
    bool ValidarDatos();
    // Size of a file in bytes; 0 when it is not there.
    static qint64 TamanioArchivo(const QString &ruta);

    // --- what the window holds
    QString Destinatario() const;
    QString Asunto() const;
    QString Cuerpo() const;
    QString Adjunto() const { return m_adjunto; }
    int TipoEnvio() const { return m_idTipoEnvio; }
    QString MensajeExito() const { return m_mensajeExito; }
    // The last SMTP failure (empty after a success).
    QString UltimoError() const { return m_ultimoError; }
    // After a send that went out but could not be logged: the reason.
    QString ErrorRegistro() const { return m_errorRegistro; }

    // --- design
    TTarvoEdit *MEMailTo = nullptr;
    QToolButton *BitBtn10 = nullptr;          // "Buscar"
    TTarvoEdit *MEAsunto = nullptr;
    TTarvoMemo *MMMail = nullptr;
    QCheckBox *CBIncluirImagenes = nullptr;
    QLabel *LDocAdjunto = nullptr;
    QLabel *LRutaFicha = nullptr;
    TTarvoLabelButton *LVistaPrevia = nullptr; // "vista previa"
    QFrame *PProcesando = nullptr;
    QProgressBar *gProgreso = nullptr;
    QLabel *LWhatsApp = nullptr;
    QToolBar *TB_Chat = nullptr;
    QToolBar *TBEnviar = nullptr;
    QAction *ABuscarDestinatario = nullptr;
    QAction *APreviewFicha = nullptr;
    QAction *AChat = nullptr;
    QAction *AEnviar = nullptr;               // "Enviar Mail"

public slots:
    void ABuscarDestinatarioExecute();
    void APreviewFichaExecute();
    void AChatExecute();
    void AEnviarExecute();

private:
    bool enviar(const CuentaCorreo &cuenta, const QString &nombreRemitente, const QString &responderA, bool registrar);
    bool enviarPorCliente();
    void progreso(qint64 enviados, qint64 total);

    Conexion *m_conexion = nullptr;
    bool m_soporte = false;
    OpcionesCorreo m_opciones;
    QString m_adjunto;
    QString m_mensajeExito = QStringLiteral("¡Su mail fue enviado correctamente!");
    int m_idTipoEnvio = 1;
    const QStringList *m_imagenes = nullptr;
    QString m_ultimoError;
    QString m_errorRegistro;
    QString m_remitenteUsado;
};

// One mail of a bulk run in flight: its message built from a prepared window
// on the main thread, sent by a worker, its outcome taken back (and the send
// logged) on the main thread.
class MailEnCurso
{
public:
    enum class Fin {
        Ninguno,             // nothing in flight, or the send was cancelled
        Enviado,             // accepted by the server and logged
        EnviadoSinRegistrar, // accepted, but the log could not be written
        Fallido,             // refused or not reached
    };
    // Keeps the window and answers the worker's part, which gives up when
    // `cancelar` turns true. An empty function, with the reason in `error`
    // and nothing kept, when the message cannot be built or the user may not
    // send mail.
    std::function<void()> Preparar(std::unique_ptr<TFSendMail> mail, const CuentaCorreo &cuenta,
                                   const QString &nombreRemitente, const QString &responderA,
                                   OpcionesCorreo opciones, const std::atomic_bool *cancelar, QString &error);
    // After the worker: how it ended, with the reason in `error` for the last
    // two. Forgets the mail.
    Fin Terminar(const QString &remitente, QString &error);
    void Olvidar();

private:
    std::unique_ptr<TFSendMail> m_mail;
    std::shared_ptr<ResultadoCorreo> m_resultado;
};
