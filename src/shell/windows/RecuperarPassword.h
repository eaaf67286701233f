#pragma once
#include "shell/engine/Cuentas.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Correo.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>

class Conexion;
class QLineEdit;

// "Recuperar Contraseña": a user who forgot the password gets a new
// temporary one by mail, sent through the installation's relay account.
// Passwords are stored only as salted hashes, so the old one cannot be sent:
// a fresh random password is mailed to the user's own address and its hash
// replaces the stored one once the mail has gone.
//
// OK means "a mail is on its way" and is given the same for an address that
// is no user's (nothing is sent then), so the window does not tell which
// addresses have an account.
class TFRecuperarPassword : public TFDialogoBaseMDI, public ITFRecuperarPassword
{
    Q_OBJECT
public:
    explicit TFRecuperarPassword(QWidget *parent = nullptr);

    // The connection of the dialog (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    // Limits of the SMTP exchange (tests shorten them).
    void SetOpcionesCorreo(const OpcionesCorreo &opciones) { m_opciones = opciones; }

    // ITFRecuperarPassword: the text typed in the login window.
    void SetUsuario(const QString &alias) override;

    // Whether the last "Aceptar" sent a mail (false for an unknown address).
    bool MailEnviado() const { return m_enviado; }

    // Design
    QLabel *LTitulo = nullptr;   // "¿Olvidó su contraseña?"
    QLabel *LTexto = nullptr;
    QLineEdit *MEUser = nullptr; // "E-mail:"

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    OpcionesCorreo m_opciones;
    bool m_enviado = false;
};
