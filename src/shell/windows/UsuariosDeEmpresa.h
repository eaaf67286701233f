#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "shell/interface/RegistroShell.h"

#include <QStringList>

class QAction;
class QLabel;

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
// their last access and their state; removed users are written in red.
// Changes in the users are asked of the maker's support by mail.
class TFUsuariosDeEmpresa : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFUsuariosDeEmpresa(QWidget *parent = nullptr);

    // Design
    QLabel *LInfo = nullptr;
    QAction *ASolicitarCambios = nullptr; // "Solicitar cambios"
    QAction *APerfiles = nullptr;         // "¿Qué perfiles tengo disponibles?"

public slots:
    // Reopens qInforme for the current agency.
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ASolicitarCambiosExecute();
    void APerfilesExecute();
};
