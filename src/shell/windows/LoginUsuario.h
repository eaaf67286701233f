#pragma once
#include <QDialog>
#include <QStringList>

class Conexion;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM_Login;

// The login window: e-mail and password, "recordar mis credenciales", and the
// account creation and password recovery windows. OK means the user is logged
// in: UsuarioActual filled, the menu rights applied, the agency's globals and
// skin loaded. Any other result ends the program (TerminarPrograma tells the
// caller it was asked for explicitly).
class TFLoginUsuario : public QDialog
{
    Q_OBJECT
public:
    // On the main connection, or on the given one.
    explicit TFLoginUsuario(QWidget *parent = nullptr, Conexion *conexion = nullptr);
    ~TFLoginUsuario() override;

    // The main menu whose items the rights and the menu synchronisation walk.
    void SetMenu(QWidget *menu) { m_menu = menu; }

    // "Entrar" (also Enter).
    void ALoguearseExecute();
    // "Crear nueva cuenta".
    void ACrearCuentaExecute();
    // "Olvidé mi contraseña".
    void ARecuperarExecute();
    // The close cross: ends the program.
    void ICruz1Click();
    // Synchronises the menu catalogue with the kept menu.
    void ActualizarMenu();

    void CargarCredenciales();
    void GuardarCredenciales();
    void HabilitarCrearCuenta();

    int Intentos() const { return m_intentos; }
    bool TerminarPrograma() const { return m_terminar; }
    TDM_Login *DM_Login() const { return m_dm; }

    QLineEdit *MEUsuario = nullptr;
    QLineEdit *MEPassword = nullptr;
    QCheckBox *CBRecordar = nullptr;
    QPushButton *ALoguearse = nullptr;
    QPushButton *ACrearCuenta = nullptr;
    QPushButton *ARecuperar = nullptr;
    QPushButton *ICruz1 = nullptr;

    // The program's arguments (without the program itself); the command line
    // unless set (tests).
    static void SetArgumentosPrograma(const QStringList &argumentos);
    // A login name to propose once, for the next login window (the account
    // just created at the first start).
    static void ProponerAlias(const QString &alias);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void terminar();

    TDM_Login *m_dm = nullptr;
    Conexion *m_con = nullptr;
    QWidget *m_menu = nullptr;
    int m_intentos = 0;
    bool m_terminar = false;
};
