#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QColor>
#include <QDate>

class QAction;
class QComboBox;
class QSpinBox;

// ---- the settlement state of an owner
// An owner whose last settled month (ultimoAnio, ultimoMes) lags behind
// `hoy`: two months or more behind, or the previous month once today is
// past the due day `diaVto` of the current month (a day beyond the month's
// last day counts as the last day). January follows the same rule: the
// December of the year before is pending only after the due day.
bool TieneLiquidacionesPendientes(const QDate &hoy, int diaVto, int ultimoAnio, int ultimoMes);

// The state text: "Sin alquiles activos" (no active contract), "Tiene
// Liquidaciones pendientes", "Liquidado hasta <mes año>" (one active
// contract), "Ver detalles para más información." (several).
QString DescripcionLiquidacion(int alquileresActivos, bool pendiente, const QString &ultimaLiquidacion);

// "Liquidaciones por Propietario": one row per owner settled in the date
// range (of the agency, of one owner or all), with the date of the latest
// settlement, the last month settled (from the owner's latest settlement of
// all time), the active contracts and the state, painted red (pending),
// green (up to date) or blue (no active contract). From a row the user opens
// the owner's settlement history, a new settlement, the settlement alarms,
// the person record and the debt to the owner.
class TFAgendaLiquidaciones : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFAgendaLiquidaciones(QWidget *parent = nullptr);

    QComboBox *CBPropietario = nullptr; // "  -- TODOS --" or one owner
    QSpinBox *SEDiaVto = nullptr;       // "Día Vto:"
    QAction *ANuevaLiquidacion = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *ANuevaLiquidacionPropietario = nullptr;
    QAction *AAlarmas = nullptr;
    QAction *ADetallesPropietario = nullptr;
    QAction *ADeuda = nullptr;

    // The pending rule for a row of the list.
    bool TieneLiquidacionesPendientes(int fila) const;
    // The text colour of a row: red pending, green up to date, blue for an
    // owner without active contracts.
    QColor ColorDeFila(int fila) const;

public slots:
    void AProcesarExecute() override;
    void AImprimirExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaLiquidacionExecute();
    void AVerDetallesExecute();
    void ANuevaLiquidacionPropietarioExecute();
    void AAlarmasExecute();
    void ADetallesPropietarioExecute();
    void ADeudaExecute();

protected:
    void FormShow() override;

private:
    void cargarPropietarios();
    // The settlement editor in mode "A" (for the owner when above 0); on OK
    // re-runs the list and opens the new settlement read-only.
    void nuevaLiquidacion(int idPropietario);
    int idPropietario() const;
    QString nombrePropietario() const;
};

// The list print: "Fecha", "Propietario", "Ultima liquidación", "Estado
// liquidación", "Alquileres activos".
class TFImpresionAgendaLiquidaciones : public TQBaseImpInformes
{
public:
    explicit TFImpresionAgendaLiquidaciones(const Dataset &agenda);
};
