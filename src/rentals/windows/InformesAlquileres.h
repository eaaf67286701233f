#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// The rental reports: tenants per owner, deposits to return, programmed
// concepts and active rental alarms. Each runs one query of the current
// agency in the report base and opens the contract or its payments console
// from a row.
namespace InformesAlquileres {
// " 1 ) Ana 2 ) Bruno": each name preceded by a blank, its number and " ) ".
QString ListaNumerada(const QStringList &nombres);
// "Enero" ... "Diciembre" for 1 to 12; empty otherwise (FuncionesFecha's,
// also under this name).
using ::NombreMes;

// What the rental report windows share:
// a bar of filter controls over the grid of a report;
QHBoxLayout *BarraFiltros(TFFormBaseInforme *informe);
// an action on the current row, in the grid's popup menu and on double-click;
QAction *AccionDeFila(TFFormBaseInforme *informe, const QString &texto, const char *nombre,
                      const std::function<void()> &accion);
// the payments console of a contract, shown modally (or only its alarms
// window); true when something may have changed.
bool AbrirConsolaDePagos(QWidget *padre, int idAlquiler, bool soloAlarmas);
}

// "Lista de Inquilinos por Propietario".
class TFInquilinosPorPropietario : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInquilinosPorPropietario(QWidget *parent = nullptr);
    QCheckBox *cbSoloActivos = nullptr; // "Considerar solo alquileres activos"

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AImprimirExecute() override;

private:
    void leerInquilinos();
    QHash<int, QString> m_inquilinos; // owner -> numbered tenant list
};

// The print of the tenants per owner.
class TFImpresionInquilinosPorPropietario : public TQBaseImpInformes
{
public:
    explicit TFImpresionInquilinosPorPropietario(const Dataset &propietarios);
    void MostrarSoloActivos(bool mostrar);
};

// "Listado de depósitos a devolver por alquiler": the deposits (contract
// expenses of type 7) with what was returned and the balance.
class TFDepositosDeAlquiler : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFDepositosDeAlquiler(QWidget *parent = nullptr);
    QCheckBox *cbConsideraFechas = nullptr;  // "Analizar considerando rango de fechas:"
    QCheckBox *cbSoloPendientes = nullptr;   // "Ver solo depósitos pendientes de devolución"
    QComboBox *cbRetenidos = nullptr;        // "Todos", "Retenidos por inmobiliaria", "Retenidos por propietario"
    QLabel *lbTotalADevolver = nullptr;
    QLabel *lbTotalDevuelto = nullptr;
    QLabel *lbSaldo = nullptr;
    QAction *AVerDetalles = nullptr;

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AVerDetallesExecute();

protected:
    void FormCreate() override;
};

// "Listado de conceptos programados" of tenants and owners.
class TFInformeConceptosProgramados : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeConceptosProgramados(QWidget *parent = nullptr);
    QCheckBox *cbAplicaEn = nullptr;     // "Aplicable en:"
    QComboBox *cbMes = nullptr;
    QSpinBox *seAnio = nullptr;
    QCheckBox *cbPendientes = nullptr;   // "Solo Pendientes"
    QComboBox *cbQuienes = nullptr;      // "Todos", "Solo conceptos de inquilinos", "Solo conceptos de propietarios"
    QAction *AVerContrato = nullptr;

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AVerContratoExecute();
};

// "Listado de alarmas de alquiler activas".
class TFInformeAlarmasAlquiler : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeAlarmasAlquiler(QWidget *parent = nullptr);
    QAction *AVerDetalles = nullptr;

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AVerDetallesExecute();
};
