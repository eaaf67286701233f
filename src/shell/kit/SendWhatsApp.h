#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

class Conexion;
class QLabel;
class TTarvoEdit;
class TTarvoMemo;

// Installation settings of WhatsApp Web (section [Instalacion]).
namespace ClavesWhatsApp {
// The send address; the system appends "send?phone=" to it.
inline constexpr const char *Envio = "WhatsAppWebEnvio";
// The main page, opened by the help button.
inline constexpr const char *Principal = "WhatsAppWebPrincipal";
inline constexpr const char *Defecto = "https://web.whatsapp.com/";
}

// Prepares a WhatsApp message to a mobile number and hands it to WhatsApp
// Web in the browser, where the user sends it. Shown as a small dialog or
// used without showing it (SetNumero, SetNombre, SetMensaje, Enviar). Sending
// never closes the window and nothing is logged: the system cannot know
// whether the message went out.
class TFSendWhatsApp : public TFDialogoBaseMDI, public ITFSendWhatsApp
{
    Q_OBJECT
public:
    explicit TFSendWhatsApp(QWidget *parent = nullptr);

    // The connection of the person search (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    void SetMensaje(const QString &texto);
    // The mobile number, digits only (blanks, dashes, brackets and "+" go).
    void SetNumero(const QString &numero);
    void SetNombre(const QString &nombre);
    // Sends without showing the window (validation included).
    void Enviar();
    // The same for bulk runs, showing nothing: false when the user may not
    // send WhatsApp messages, the prefix, the number (digits) or the message
    // is missing, or WhatsApp Web could not be opened.
    bool EnviarSinAvisos();
    // Messages to the maker's support. They follow the entries that offer
    // them, not "Enviar WhatsApp".
    void ModoSoporte() override;
    // Whether this window may send: in support mode always, otherwise while
    // the user may send WhatsApp messages (Derechos::PuedeEnviarWhatsApp).
    // Without it the window neither opens nor hands anything to WhatsApp
    // Web; `avisar` shows the refusal.
    bool PuedeEnviar(bool avisar) const;
    // Shown modally (Modal::Ejecutar): refused, with its message, for a user
    // who may not send WhatsApp messages, whoever opens it.
    int exec() override;
    // A message or number typed since the window was shown and not yet
    // handed to WhatsApp Web: Esc asks before discarding it, as the other
    // dialogs do (this window has no "Aceptar"; sending is its save).
    bool HayCambiosSinGuardar() const override;
    bool ValidarDatos();

    // The WhatsApp Web address for a prefix, number and message: the send
    // address + "send?phone=" + prefix + number + "&text=" + the message
    // percent-encoded as UTF-8 (line breaks included).
    static QString ArmarLink(const QString &prefijo, const QString &numero, const QString &mensaje);
    // The settings, normalised (trimmed, with the final "/").
    static QString DireccionEnvio();
    static QString DireccionPrincipal();
    // The last address handed to the browser.
    QString UltimoLink() const { return m_ultimoLink; }

    QString Prefijo() const;
    QString Numero() const;
    QString Nombre() const;
    QString Mensaje() const;

    // Design
    TTarvoEdit *MEPrefijo = nullptr;   // "549"
    TTarvoEdit *MENumero = nullptr;
    QToolButton *BB_Buscar = nullptr;
    QLabel *LPais = nullptr;           // "(país)"
    QLabel *LNumero = nullptr;         // an example number
    QLabel *LNombre = nullptr;         // the addressee's name
    TTarvoMemo *MMMensaje = nullptr;
    QAction *ABuscarContacto = nullptr;
    QAction *AEnviar = nullptr;        // "Enviar WhatsApp"

public slots:
    void ABuscarContactoExecute();
    void AAyudaExecute();
    void AEnviarExecute();

private:
    Conexion *m_conexion = nullptr;
    bool m_soporte = false;
    QString m_ultimoLink;
};
