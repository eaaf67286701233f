#pragma once
#include "FrameWork/windows/LibroCaja.h"
#include "cash_sales/engine/LibroCajaGeneral.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <memory>

class Conexion;
class QAction;
class QCheckBox;
class QToolButton;
class TDBTarvoLookupComboBox;
class TFDMCaja;
class TFPanelBalanceCaja;
class TFPanelUnidadesNegocio;

// "Informe de movimientos de caja en moneda local": the agency's general
// cash book. It lists every money movement (unified, or incomes against
// expenses) with its totals, filters them, prints them, opens the window
// that owns each movement, closes the cash into numbered closings and lists
// the closings. It owns its cash data module.
class TFCajaGeneral : public TFLibroCaja
{
    Q_OBJECT
public:
    explicit TFCajaGeneral(QWidget *parent = nullptr);
    ~TFCajaGeneral() override;

    // --- design (the movements, closings and totals are the cash book's)
    // "Balance de caja ( análisis de ganancias )": the profit balance.
    TFPanelBalanceCaja *TSBalance = nullptr;
    // The same title: the analysis by business unit.
    TFPanelUnidadesNegocio *TSUnidadesNegocio = nullptr;
    QToolButton *TBFiltrar = nullptr;
    QToolButton *TBImprimir = nullptr;
    QToolButton *TBExportar = nullptr;
    QToolButton *TBCerrarCaja = nullptr;
    QToolButton *TBVerDetalleCierre = nullptr;   // "Ver detalles", under the closings
    QToolButton *TBEliminarUltimoCierre = nullptr; // "Eliminar último cierre"

    // The filter panel's controls.
    QCheckBox *cbPresupuestos = nullptr;
    QCheckBox *cbAlquileres = nullptr;           // "Cobros de Alquiler"
    QCheckBox *cbGastos = nullptr;               // "Gastos de contrato"
    TDBTarvoLookupComboBox *DBLTipoGasto = nullptr;
    QCheckBox *cbGastosFueraDeMes = nullptr;     // "Cobrados fuera del pago del mes"
    QCheckBox *cbEntradasSalidas = nullptr;      // "Entradas y Salidas"
    QCheckBox *cbLiquidaciones = nullptr;        // "Liquidaciones a Propietarios"
    QCheckBox *cbAlquileresTmp = nullptr;        // "Alquileres temporales"
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Entidad recaudadora"
    QCheckBox *cbSoloAbiertos = nullptr;         // "Solo mostrar movimientos de caja abierta"
    QCheckBox *cbDepositos = nullptr;            // "Incluir cobros vía depósitos en banco"

    QAction *AEliminarUltimoCierre = nullptr;    // the button of AEliminarCierre

    TFDMCaja *DM() const { return m_dm; }

    // The filter the panel and the period describe.
    MovimientosCaja::Filtro FiltroActual() const;
    // A filter is applied when any box is unchecked or a lookup is not "all".
    bool HayFiltroAplicado() const;
    // Once the cash has a closing: the period leaves out open movements, so
    // the window does not show what a closing would stamp.
    bool PeriodoOcultaMovimientosAbiertos() const;
    // Checks every box, sets both lookups to "all", widens the period to
    // every open movement and processes the movements again.
    void QuitarFiltros() override;

    void AplicarParametrosCaja();
    // The agency's options of the cash book and the group's rights: the
    // restricted balance, the fee division, the deposits filter of the
    // balance, and the business units.
    void AplicarOpcionesDeEmpresa();
    // "Recalcular Caja": the movements with the balance's period and deposits
    // box, their totals, the closings and the balance again.
    void RecalcularCaja();
    // Enables the detail and the deletion of the selected closing.
    void ActualizarAccionesCierre() override;
    // Opens the window that owns the movement of the given kind and id; when
    // the contract's payments console reports changes, everything is
    // processed again (the movements, the balance and the closings).
    void VerDetalleMovimiento(int tipo, int idMovimiento) override;

public slots:
    // The movements: printed in the unified view or as incomes and expenses
    // side by side; exported by printing them to a file of the user's
    // format; the selected one in the window that owns it.
    void AImprimirExecute() override;
    void AExportarExecute() override;
    void AVerDetalleMovimientoExecute() override;
    // The closings: the cash closed with the totals shown, once no filter or
    // period hides an open movement; the movements stamped with the selected
    // closing.
    void ACerrarCajaExecute() override;
    void AVerDetalleCierreExecute() override;
    // Deletes the last closing, when nothing depends on it.
    void AEliminarCierreExecute() override;

protected:
    void PrepararDatos() override;
    void AplicarParametros() override { AplicarParametrosCaja(); }
    void AplicarOpciones() override { AplicarOpcionesDeEmpresa(); }
    void ProcesarDatos() override;
    void ProcesarOtrasPestanias() override;
    bool CierresHabilitados() const override;

private:
    TPanelFlotante *crearPanelFiltros();
    void verDetalleDe(const Dataset &d, const QString &campoTipo, const QString &campoId);

    TFDMCaja *m_dm = nullptr;
    std::unique_ptr<TLibroCajaGeneral> m_libro;
};
