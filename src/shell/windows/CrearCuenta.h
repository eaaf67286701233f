#pragma once
#include "shell/engine/Cuentas.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>
#include <QVariant>

class Conexion;
class QComboBox;
class QLineEdit;

// "Crear nueva cuenta": a new agency with its first user, from the login
// window. OK means the agency and the user exist; the caller then reads the
// login name and the password.
class TFCrearCuenta : public TFDialogoBaseMDI, public ITFCrearCuenta
{
    Q_OBJECT
public:
    explicit TFCrearCuenta(QWidget *parent = nullptr);

    // The connection of the dialog (the main one unless set).
    void SetConexion(Conexion *conexion);
    Conexion &ConexionDatos() const;

    // ITFCrearCuenta
    QString MEUser() const override;
    QString MEPass() const override;

    DatosCuenta Datos() const;
    // Shows the problems in the message window; true when there are none.
    bool ValidarDatos();
    // Keys of the created rows (0 until created).
    int IdEmpresaCreada() const { return m_creada.idEmpresa; }
    int IdUsuarioCreado() const { return m_creada.idUsuario; }

    // Fills the look-ups and preselects country 1, province 1, locality 73
    // (done when the window is first shown).
    void CargarGeografia();

    // Design
    QLineEdit *MENombre = nullptr;       // "Nombre:"
    QLineEdit *MEInmobiliaria = nullptr; // "Inmobiliaria:"
    QComboBox *DBMLPais = nullptr;       // "País:"
    QComboBox *DBMLProvincia = nullptr;  // "Provincia:"
    QComboBox *DBMLLocalidades = nullptr; // "Localidad:"
    QLineEdit *EdUser = nullptr;         // "E-mail:" (object name MEUser)
    QLineEdit *EdPass = nullptr;         // "Contraseña :" (object name MEPass)

public slots:
    void AAceptarExecute() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void cargarProvincias(const QVariant &idPais);
    void cargarLocalidades(const QVariant &idProvincia);
    static void llenar(QComboBox *combo, Conexion &c, const QString &sql, const QString &param, const QVariant &valor);
    static void elegir(QComboBox *combo, int id);

    Conexion *m_conexion = nullptr;
    Cuentas::CuentaCreada m_creada;
    bool m_geografiaCargada = false;
};
