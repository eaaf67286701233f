/*
 * Drives the login dialog against a test database and checks what it leaves behind: its result,
 * its attempt count, the current user and company, the messages, and the credentials kept in the
 * user's ini file. The dialog takes its starting fields from the program arguments and the ini
 * when it is built, so a test sets those up first and builds the window afterwards. The login,
 * cross and account actions are called directly, without running the dialog's event loop, and the
 * state is read straight after each call.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Ini.h"
#include "shell/windows/DMLogin.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/kit/MensajesShell.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace ApoyoShell;

class LoginUsuarioBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Messages go to the list, where tests can count and compare them.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
        TFLoginUsuario::SetArgumentosPrograma({});
        idEmpresa = CrearEmpresa(con(), "Inmobiliaria Sur");
        idUsuario = CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
    }
    void TearDown() override
    {
        // The arguments belong to the class, not to a window, so they would otherwise carry over
        // into later tests.
        TFLoginUsuario::SetArgumentosPrograma({});
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<TFLoginUsuario> ventana()
    {
        return std::make_unique<TFLoginUsuario>(nullptr, &con());
    }
    // Sets both fields on every call, because a failed attempt empties the password.
    void intentar(TFLoginUsuario &v, const QString &usuario, const QString &clave)
    {
        v.MEUsuario->setText(usuario);
        v.MEPassword->setText(clave);
        v.ALoguearseExecute();
    }

    QStringList mensajes;
    int idEmpresa = 0;
    int idUsuario = 0;
};

TEST_F(LoginUsuarioBD, EntraYCargaLaEmpresa)
{
    auto v = ventana();
    intentar(*v, "ana@sur.com.ar", "clave123");
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(UsuarioActual.idUsuario, idUsuario);
    EXPECT_EQ(EmpresaActual->Nombre, "Inmobiliaria Sur");
    EXPECT_EQ(TituloSistema, "Miradorium");
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(LoginUsuarioBD, ElQuintoIntentoTerminaElPrograma)
{
    auto v = ventana();
    // A blank user is not an attempt.
    intentar(*v, "   ", "x");
    EXPECT_EQ(v->Intentos(), 0);
    EXPECT_EQ(mensajes.value(0), "Debe indicar su E-mail");
    for (int i = 1; i <= 4; ++i) {
        intentar(*v, "ana@sur.com.ar", "equivocada");
        EXPECT_EQ(v->Intentos(), i);
        EXPECT_TRUE(v->MEPassword->text().isEmpty());
        EXPECT_FALSE(v->TerminarPrograma());
    }
    // Drops the earlier messages, the blank user's among them, so that the count below covers the
    // fifth press alone.
    mensajes.clear();
    // The fifth press ends the program, even with the right password.
    intentar(*v, "ana@sur.com.ar", "clave123");
    EXPECT_TRUE(v->TerminarPrograma());
    EXPECT_EQ(v->result(), QDialog::Rejected);
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    // Fatal, because the next line indexes the list and an empty one has no element 0.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith("Usted ha intentado ingresar demasiadas veces con datos incorrectos"));
}

TEST_F(LoginUsuarioBD, CuatroErroresYLuegoLaClaveCorrectaEntra)
{
    auto v = ventana();
    for (int i = 0; i < 3; ++i)
        intentar(*v, "ana@sur.com.ar", "equivocada");
    intentar(*v, "ana@sur.com.ar", "clave123");
    // The accepted press counts too: three wrong ones plus the right one make 4.
    EXPECT_EQ(v->Intentos(), 4);
    EXPECT_EQ(v->result(), QDialog::Accepted);
}

TEST_F(LoginUsuarioBD, RecuerdaLasCredencialesSelladas)
{
    {
        auto v = ventana();
        v->CBRecordar->setChecked(true);
        intentar(*v, "ana@sur.com.ar", "clave123");
        ASSERT_EQ(v->result(), QDialog::Accepted);
    }
    // Reads the raw file, since a window would show the password already restored.
    QFile archivo(Carpetas::ArchivoIniUsuario());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray contenido = archivo.readAll();
    EXPECT_FALSE(contenido.contains("clave123"));
    EXPECT_TRUE(contenido.contains("recordarCuenta=1"));
    {
        auto v = ventana();
        EXPECT_TRUE(v->CBRecordar->isChecked());
        EXPECT_EQ(v->MEUsuario->text(), "ana@sur.com.ar");
        EXPECT_EQ(v->MEPassword->text(), "clave123");
        v->CBRecordar->setChecked(false);
        // Not through intentar, which would retype the fields: this login has to succeed with the
        // restored credentials themselves.
        v->ALoguearseExecute();
        ASSERT_EQ(v->result(), QDialog::Accepted);
    }
    // The login with the box cleared erased what was remembered, so a third window starts empty.
    auto v = ventana();
    EXPECT_FALSE(v->CBRecordar->isChecked());
    EXPECT_TRUE(v->MEUsuario->text().isEmpty());
    EXPECT_TRUE(v->MEPassword->text().isEmpty());
}

TEST_F(LoginUsuarioBD, DosArgumentosDanElUsuarioNuncaLaClave)
{
    EscribirIni(ClavesIni::RecordarCuenta, "1");
    EscribirIni(ClavesIni::UsuarioRecordado, "otro@sur.com.ar");
    // Stored in its hidden form, because the window converts it back on reading, as the last check
    // shows.
    EscribirIni(ClavesIni::ClaveRecordada, OcultarTexto("secreta"));
    TFLoginUsuario::SetArgumentosPrograma({"ana@sur.com.ar", "clave123"});
    auto v = ventana();
    EXPECT_EQ(v->MEUsuario->text(), "ana@sur.com.ar");
    EXPECT_TRUE(v->MEPassword->text().isEmpty());

    // A single argument is ignored, and the remembered user and password fill the fields.
    TFLoginUsuario::SetArgumentosPrograma({"ana@sur.com.ar"});
    auto w = ventana();
    EXPECT_EQ(w->MEUsuario->text(), "otro@sur.com.ar");
    EXPECT_EQ(w->MEPassword->text(), "secreta");
}

TEST_F(LoginUsuarioBD, CrearCuentaYRecuperarClaveDesdeElLogin)
{
    auto v = ventana();
    // The test database is not reached through the "Vardelia" alias.
    EXPECT_FALSE(v->ACrearCuenta->isEnabled());
    // A created account fills the login's fields.
    Modal::Enganchar("TFCrearCuenta", [](QDialog &d) {
        // The surrounding spaces check that the login receives both values trimmed.
        d.findChild<QLineEdit *>("MEUser")->setText(" nueva@norte.com.ar ");
        d.findChild<QLineEdit *>("MEPass")->setText(" clave123 ");
        return int(QDialog::Accepted);
    });
    // The recovery starts from the text typed in the login.
    QString recibido;
    Modal::Enganchar("TFRecuperarPassword", [&recibido](QDialog &d) {
        recibido = d.findChild<QLineEdit *>("MEUser")->text();
        return int(QDialog::Accepted);
    });
    v->ACrearCuentaExecute();
    EXPECT_EQ(v->MEUsuario->text(), "nueva@norte.com.ar");
    EXPECT_EQ(v->MEPassword->text(), "clave123");
    v->MEUsuario->setText("ana@sur.com.ar");
    v->ARecuperarExecute();
    EXPECT_EQ(recibido, "ana@sur.com.ar");
    EXPECT_EQ(mensajes, QStringList({"¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados.",
                                     "¡Listo! En unos instantes le llegará su contraseña a su email."}));
    // Neither dialog's acceptance closes the login; the user still has to press enter.
    EXPECT_EQ(v->result(), 0);
    // The second hook holds a reference to the local recibido, so it must not outlive this test.
    Modal::DesengancharTodo();
}

TEST_F(LoginUsuarioBD, LaCruzTerminaElPrograma)
{
    auto v = ventana();
    v->ICruz1Click();
    EXPECT_TRUE(v->TerminarPrograma());
    // Rejected is 0, also a new dialog's result, so the check above is what shows that the cross
    // acted.
    EXPECT_EQ(v->result(), QDialog::Rejected);
}

TEST_F(LoginUsuarioBD, ComputadoraRechazadaCuentaComoIntento)
{
    // With this row the company admits only the listed address, so correct credentials from this
    // computer are refused, counted as an attempt, and leave no row in LoginInfo.
    con().Modificar("INSERT INTO ControlAccesosEmpresa (idEmpresa, macPermitida) VALUES (:e, '00-11-22-33-44-55')",
                    {{"e", idEmpresa}});
    auto v = ventana();
    intentar(*v, "ana@sur.com.ar", "clave123");
    EXPECT_EQ(v->Intentos(), 1);
    EXPECT_NE(v->result(), QDialog::Accepted);
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM LoginInfo").toInt(), 0);
}
