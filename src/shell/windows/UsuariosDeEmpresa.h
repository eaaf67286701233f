#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>
#include <functional>

class Conexion;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Cuentas {
// The "last access" text of a login row: the date as day/month/year, " - ",
// the time text, " - " and the network-adapter address (empty when none).
// Empty when the user never logged in (no date).
QString TextoUltimoAcceso(const QVariant &fecha, const QVariant &hora, const QVariant &mac);
// The lines of the mail asking the maker's support for changes in the users.
QStringList CuerpoSolicitudCambios(const QString &empresa, const QString &email);
// The maker's page on user profiles (installation setting
// [Instalacion] PerfilesVardelia).
QString PaginaPerfiles();
}

// "Listado de usuarios del sistema": the agency's users with their group,
// their last access and their state; disabled users are written in red. The
// agency's administrators add users, change a user's group ("perfil"),
// disable and enable users and open the groups' rights; the other users only
// see the list.
class TFUsuariosDeEmpresa : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFUsuariosDeEmpresa(QWidget *parent = nullptr);

    // Design
    QLabel *LInfo = nullptr;
    QAction *ASolicitarCambios = nullptr; // "Solicitar cambios"
    QAction *APerfiles = nullptr;         // "¿Qué perfiles tengo disponibles?"
    QAction *AAgregarUsuario = nullptr;   // "Agregar usuario"
    QAction *ACambiarPerfil = nullptr;    // "Cambiar perfil"
    QAction *ADesactivarUsuario = nullptr; // "Desactivar usuario"
    QAction *AActivarUsuario = nullptr;   // "Activar usuario"
    QAction *APermisos = nullptr;         // "Perfiles y permisos"

public slots:
    // Reopens qInforme for the current agency.
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ASolicitarCambiosExecute();
    void APerfilesExecute();
    void AAgregarUsuarioExecute();
    void ACambiarPerfilExecute();
    void ADesactivarUsuarioExecute();
    void AActivarUsuarioExecute();
    void APermisosExecute();
    // Enables the users' actions for the current row and the user's rights.
    void HabilitarAcciones();

protected:
    void qInformeAfterOpen() override;

private:
    int idUsuarioActual() const;
    // Runs a change, shows its refusal or error, reloads the list keeping the
    // user selected.
    void cambiar(const std::function<void()> &cambio, int idUsuario);
    void seleccionar(int idUsuario);
};

// "Nuevo usuario": a user of the agency with his group and a first password
// typed twice, or a temporary one that the program makes and the user
// changes at his first login. OK means the user was added.
class TFUsuarioNuevo : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFUsuarioNuevo(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    int IdUsuario() const { return m_idUsuario; }

    QLineEdit *ENombre = nullptr, *EEmail = nullptr, *EClave = nullptr, *EConfirmacion = nullptr;
    QComboBox *CBPerfil = nullptr;
    QCheckBox *CBClaveTemporal = nullptr;

public slots:
    void AAceptarExecute() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void cargarPerfiles();
    Conexion *m_conexion = nullptr;
    int m_idUsuario = 0;
    bool m_cargado = false;
    // Kept while a save's outcome is unknown: the user is not added twice.
    GrabacionUnica m_grabacion;
};

// "Cambiar perfil": the group of one user of the agency.
class TFCambiarPerfilUsuario : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFCambiarPerfilUsuario(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    void Inicializar(int idUsuario, const QString &nombre, int idGrupo);

    QLabel *LUsuario = nullptr;
    QComboBox *CBPerfil = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    int m_idUsuario = 0;
    int m_idGrupo = 0;
};

// Fills a combo with the user groups (the group's id as item data).
void LlenarPerfiles(QComboBox *combo, Conexion &c);
