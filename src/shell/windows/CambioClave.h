#pragma once
#include "shell/engine/Cuentas.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>

class Conexion;
class QLabel;
class QLineEdit;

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
    // The first login with a temporary password: the current password is the
    // one just typed at the login (not asked again) and the window says why
    // a new one is needed.
    void ModoPrimerIngreso(const QString &claveActual);
    QString ClaveNueva() const;

    // Design
    QLabel *LNombre = nullptr;       // "Nombre:"
    QLabel *LUsuario = nullptr;      // "Usuario:"
    QLineEdit *edPass = nullptr;     // "Contraseña Actual:"
    QLineEdit *edNuevoPass = nullptr; // "Contraseña Nueva:"
    QLineEdit *edNuevoPass2 = nullptr; // "Confirmar Contraseña:"
    QLabel *LPrimerIngreso = nullptr;

public slots:
    void AAceptarExecute() override;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *e) override;

private:
    Conexion *m_conexion = nullptr;
    bool m_subida = false;
};
