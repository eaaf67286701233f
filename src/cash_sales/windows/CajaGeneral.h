#pragma once
#include "FrameWork/windows/FormBaseMDI.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <QPoint>

class Conexion;
class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TPanelFlotante;
class TFDMCaja;
class TFPanelBalanceCaja;
class TFPanelUnidadesNegocio;

// "Informe de movimientos de caja en moneda local": the agency's general
// cash book. It lists every money movement (unified, or incomes against
// expenses) with its totals, filters them, prints them, opens the window
// that owns each movement, closes the cash into numbered closings and lists
// the closings. It owns its cash data module.
class TFCajaGeneral : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFCajaGeneral(QWidget *parent = nullptr);
    ~TFCajaGeneral() override;

    // --- design
    QTabWidget *PageControl = nullptr;           // the window's tabs
    QWidget *TSMovimientos = nullptr;            // "Detalle de movimientos de caja"
    QWidget *TSCierres = nullptr;                // "Cierres de caja"
    // "Balance de caja ( análisis de ganancias )": the profit balance.
    TFPanelBalanceCaja *TSBalance = nullptr;
    // The same title: the analysis by business unit.
    TFPanelUnidadesNegocio *TSUnidadesNegocio = nullptr;
    QTabWidget *PCMovimientos = nullptr;         // the two views
    QWidget *TSVistaUnificada = nullptr;         // "Vista unificada"
    QWidget *TSVistaIngresosEgresos = nullptr;   // "Vista ingresos vs egresos"
    QDateEdit *dtpFechaDesde = nullptr;          // "Desde:"
    QDateEdit *dtpFechaHasta = nullptr;          // "Hasta:"
    TDBSortGrid *DBGMovimientos = nullptr;
    QLabel *LSinMovimientos = nullptr;           // "No se registran movimientos de caja abiertos"
    TDBSortGrid *DBGIngresos = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QLabel *LSinIngresos = nullptr;              // "No se registran ingresos"
    QLabel *LSinEgresos = nullptr;               // "No se registran egresos"
    TDBSortGrid *DBGCierres = nullptr;
    QLabel *LSinCierres = nullptr;               // "No se registran cierres de caja"
    QLabel *LTotalIngresos = nullptr;            // "TOTAL INGRESOS:"
    QLabel *LTotalEgresos = nullptr;             // "TOTAL EGRESOS:"
    QLabel *LSaldo = nullptr;                    // "SALDO:"
    QToolButton *TBFiltrar = nullptr;
    QToolButton *TBImprimir = nullptr;
    QToolButton *TBExportar = nullptr;
    QToolButton *TBCerrarCaja = nullptr;
    QAction *SeparadorCerrarCaja = nullptr;
    QMenu *PMMovimientos = nullptr;              // "Ver detalles del movimiento"
    QMenu *PMCierres = nullptr;                  // "Ver detalles", "Eliminar cierre de caja"
    QToolButton *TBVerDetalleCierre = nullptr;   // "Ver detalles", under the closings
    QToolButton *TBEliminarUltimoCierre = nullptr; // "Eliminar último cierre"

    // The floating filter panel "Filtrar movimientos".
    TPanelFlotante *PFiltros = nullptr;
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

    QAction *AFiltrar = nullptr;
    QAction *AAplicarFiltros = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    QAction *ACerrarCaja = nullptr;
    QAction *AVerDetalleMovimiento = nullptr;
    QAction *AVerDetalleCierre = nullptr;
    QAction *AEliminarCierre = nullptr;
    QAction *AEliminarUltimoCierre = nullptr;    // the button of AEliminarCierre

    TFDMCaja *DM() const { return m_dm; }
    // The connection of the window and its data module (the main one unless set).
    void SetConexion(Conexion *conexion);

    // The filter the panel and the period describe.
    MovimientosCaja::Filtro FiltroActual() const;
    // A filter is applied when any box is unchecked or a lookup is not "all".
    bool HayFiltroAplicado() const;
    void QuitarFiltros();

    // The totals last shown.
    Importe TotalIngresos() const { return m_ingresos; }
    Importe TotalEgresos() const { return m_egresos; }

    void AplicarParametrosCaja();
    // The agency's options of the cash book and the group's rights: the
    // restricted balance, the fee division, the deposits filter of the
    // balance, and the business units.
    void AplicarOpcionesDeEmpresa();
    // "Recalcular Caja": the movements with the balance's period and deposits
    // box, their totals, the closings and the balance again.
    void RecalcularCaja();
    void ProcesarMovimientos();
    void ProcesarTodo();
    // Enables the detail and the deletion of the selected closing.
    void ActualizarAccionesCierre();
    // Opens the window that owns the movement of the given kind and id; when
    // the contract's payments console reports changes, everything is
    // processed again (the movements, the balance and the closings).
    void VerDetalleMovimiento(int tipo, int idMovimiento);

public slots:
    void AFiltrarExecute();
    void AAplicarFiltrosExecute();
    void AImprimirExecute();
    void AExportarExecute();
    void ACerrarCajaExecute();
    void AVerDetalleMovimientoExecute();
    void AVerDetalleCierreExecute();
    void AEliminarCierreExecute();

protected:
    void FormCreate() override;

private:
    TPanelFlotante *crearPanelFiltros();
    void mostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas);
    void verDetalleDe(const Dataset &d, const QString &campoTipo, const QString &campoId);

    TFDMCaja *m_dm = nullptr;
    Conexion *m_conexion = nullptr;
    Importe m_ingresos;
    Importe m_egresos;
    bool m_creada = false;
};
