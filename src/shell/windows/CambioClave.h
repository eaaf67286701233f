#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>

class Conexion;
class QLabel;
class QLineEdit;

namespace Cuentas {
// The problems of a password change for a user, one line each beginning with
// "- " (empty: none): the new password (trimmed) must have at least 6
// characters and match its confirmation, and the current one must match the
// user's stored hash.
QStringList ValidarCambioClave(Conexion &c, int idUsuario, int idEmpresa, const QString &actual,
                               const QString &nueva, const QString &confirmacion);
// Stores the hash of the new password (trimmed) for the user and returns it.
// Throws ErrorVardelia when the user's row is not there.
QString GuardarClave(Conexion &c, int idUsuario, int idEmpresa, const QString &nueva);
}

// "Cambio de Contraseña": the logged-in user changes the password. OK means
// it changed; UsuarioActual then holds the new hash.
class TFCambioClave : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFCambioClave(QWidget *parent = nullptr);

    // The connection of the dialog (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Shows the problems in the message window; true when there are none.
    bool ValidarDatos();

    // Design
    QLabel *LNombre = nullptr;       // "Nombre:"
    QLabel *LUsuario = nullptr;      // "Usuario:"
    QLineEdit *edPass = nullptr;     // "Contraseña Actual:"
    QLineEdit *edNuevoPass = nullptr; // "Contraseña Nueva:"
    QLineEdit *edNuevoPass2 = nullptr; // "Confirmar Contraseña:"

public slots:
    void AAceptarExecute() override;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *e) override;

private:
    Conexion *m_conexion = nullptr;
    bool m_subida = false;
};
