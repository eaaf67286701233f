/*
 * Takes an e-mail address and, when it belongs to a user, mails a temporary password and stores it
 * through Cuentas. AAceptarExecute does the whole exchange in a fixed order: check the address,
 * find the user, make the password, send it, save it. Because the save comes last, a mail that
 * could not be sent leaves the old password working. Bad input, a failed send and an exception
 * keep the dialog open for another try.
 */
#include "shell/windows/RecuperarPassword.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/windows/CrearCuenta.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"
#include "shell/interface/RegistroShell.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <sodium.h>

TFRecuperarPassword::TFRecuperarPassword(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName("FRecuperarPassword");
    setWindowTitle("Recuperar Contraseña");
    Panel3->setText("Recuperar Contraseña");
    resize(440, 230);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(14, 10, 14, 10);
    LTitulo = new QLabel("¿Olvidó su contraseña?", AreaCliente());
    LTitulo->setObjectName("LTitulo");
    QFont f = LTitulo->font();
    f.setBold(true);
    LTitulo->setFont(f);
    raiz->addWidget(LTitulo);
    LTexto = new QLabel("No se preocupe.  Simplemente indíquenos  su dirección de email y se la enviaremos.",
                        AreaCliente());
    LTexto->setObjectName("LTexto");
    LTexto->setWordWrap(true);
    raiz->addWidget(LTexto);
    auto *forma = new QFormLayout;
    MEUser = new QLineEdit(AreaCliente());
    MEUser->setObjectName("MEUser");
    MEUser->setMaxLength(50);
    forma->addRow("E-mail:", MEUser);
    raiz->addLayout(forma);
    raiz->addStretch();
}

Conexion &TFRecuperarPassword::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFRecuperarPassword::SetUsuario(const QString &alias)
{
    MEUser->setText(alias);
}

void TFRecuperarPassword::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Cleared before the checks, so a failed second attempt does not keep the result of an earlier
    // one.
    m_enviado = false;
    const QString email = MEUser->text().trimmed();
    // The trimmed text is what is checked and searched, so blanks around a pasted address do no
    // harm.
    if (email.isEmpty() || !EsEmailValido(email)) {
        MostrarInformacion("Por favor indique un mail válido.");
        return;
    }
    try {
        Conexion &c = ConexionDatos();
        const std::optional<Cuentas::UsuarioARecuperar> usuario = Cuentas::BuscarUsuarioARecuperar(c, email);
        if (!usuario) {
            // The same answer as for an account, so that the window does not
            // tell which addresses exist.
            done(ResultadoModal::OK);
            return;
        }
        const QString nombre = usuario->nombre;
        const QString alias = usuario->alias;

        const QString temporal = Cuentas::ClaveTemporal();
        bool enviado = false;
        {
            // The mail window has its own block and is destroyed before the result is handled. It
            // is not run as a dialog here: it is filled in and told to send.
            TFSendMail mail(this);
            mail.SetConexion(&c);
            mail.SetOpcionesCorreo(m_opciones);
            // The recipient is the alias read from the account found, not the text typed in the
            // box.
            mail.SetDatos(alias, "Vardelia | Recuperación de contraseña",
                          Cuentas::CuerpoMailRecuperacion(nombre, alias, temporal));
            enviado = mail.EnviarPorSMTPDelSistema();
        }
        if (!enviado) {
            MostrarLineasConContacto({"No fue posible enviarle su contraseña al mail indicado.",
                                      "Reintente, si el error persiste, por favor comuníquese con Vardelia:",
                                      QString()});
            return;
        }
        // The mail has gone: its password replaces the stored one.
        Cuentas::GuardarClaveTemporal(c, *usuario, temporal);
        // Reached when both the sending and the save went through, since an exception in either
        // jumps to the handlers and leaves the flag false.
        m_enviado = true;
    } catch (const ErrorVardelia &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MostrarAdvertencia("No se pudo realizar la operación.\n" + QString::fromUtf8(e.what()));
        return;
    }
    done(ResultadoModal::OK);
}
