#pragma once
#include "FrameWork/windows/DialogoCierreCaja.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"

#include <QPoint>
#include <optional>

class Conexion;
class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class TDBSortGrid;
class TFDMCaja;
class TFDMCajaConsorcios;
class TPanelFlotante;

// "Informe de movimientos de caja en moneda local" of the consortia: every
// money movement of the agency's consortia (unit payments, owner
// current-account entries, direct expenses, payment orders, extra movements,
// entries and exits of the consortium entities), unified or incomes against
// expenses, with their totals; filters, prints and exports them; closes the
// consortium cash into numbered closings, lists them, shows their detail,
// approves, disapproves and deletes them. It owns its cash data module.
class TFCajaConsorcios : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFCajaConsorcios(QWidget *parent = nullptr);
    ~TFCajaConsorcios() override;

    // --- design
    QTabWidget *PageControl = nullptr;
    QWidget *TSMovimientos = nullptr;          // "Detalle de movimientos de caja consorcios"
    QWidget *TSCierres = nullptr;              // "Cierres de caja"
    QTabWidget *PCMovimientos = nullptr;
    QWidget *TSVistaUnificada = nullptr;       // "Vista unificada"
    QWidget *TSVistaIngresosEgresos = nullptr; // "Vista ingresos vs egresos"
    QCheckBox *cbConsiderarFechas = nullptr;   // "Analizar considerando rango de fechas:"
    QDateEdit *dtpFechaDesde = nullptr;        // "Desde:"
    QDateEdit *dtpFechaHasta = nullptr;        // "Hasta:"
    TDBSortGrid *DBGMovimientos = nullptr;
    QLabel *LSinMovimientos = nullptr;         // "No se registran movimientos de caja abiertos"
    TDBSortGrid *DBGIngresos = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QLabel *LSinIngresos = nullptr;            // "No se registran ingresos"
    QLabel *LSinEgresos = nullptr;             // "No se registran egresos"
    TDBSortGrid *DBGCierres = nullptr;
    QLabel *LSinCierres = nullptr;             // "No se registran cierres de caja"
    QLabel *LTotalIngresos = nullptr;          // "TOTAL INGRESOS:"
    QLabel *LTotalEgresos = nullptr;           // "TOTAL EGRESOS:"
    QLabel *LSaldo = nullptr;                  // "SALDO:"
    QAction *SeparadorCerrarCaja = nullptr;
    QMenu *PMMovimientos = nullptr;
    QMenu *PMCierres = nullptr;

    // The floating filter panel "Filtrar movimientos".
    TPanelFlotante *PFiltros = nullptr;
    QCheckBox *cbLiquidaciones = nullptr;  // "Cobros de Liquidaciones" (101, 102)
    QCheckBox *cbEntradasSalidas = nullptr; // "Entradas y Salidas" (103, 104, 106)
    QCheckBox *cbOrdenesDePago = nullptr;   // "Ordenes de pago aprobadas" (107)
    QCheckBox *cbDepositos = nullptr;      // "Incluir cobros vía depósitos en banco"
    QCheckBox *cbSoloAbiertos = nullptr;   // "Solo mostrar movimientos de caja abierta"
    QGroupBox *RGVerMovs = nullptr;        // the movement kinds (agencies that keep excluded movements)
    QRadioButton *RBFormales = nullptr;    // "   Ver solo movs formales"
    QRadioButton *RBExcluidos = nullptr;   // "   Ver solo movs excluidos"
    QRadioButton *RBTodos = nullptr;       // "   Ver todos los movimientos"

    QAction *AFiltrar = nullptr;
    QAction *AAplicarFiltros = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    QAction *ACerrarCaja = nullptr;
    QAction *AVerDetalleMovimiento = nullptr;  // "Ver detalles del movimiento"
    QAction *AVerDetalleCierre = nullptr;      // "Ver detalles"
    QAction *AAprobarCierre = nullptr;
    QAction *ADesaprobarCierre = nullptr;
    QAction *AEliminarCierre = nullptr;        // "Eliminar cierre de caja"

    TFDMCajaConsorcios *DM() const { return m_dm; }
    void SetConexion(Conexion *conexion);

    // The filter the panel and the dates describe.
    MovimientosCajaConsorcios::Filtro FiltroActual() const;
    // Any box unchecked, the dates considered, or a movement kind other than
    // "   Ver todos los movimientos".
    bool MovimientosFiltrados() const;
    // Every box checked, the dates not considered, every movement kind; the
    // movements processed again.
    void QuitarFiltros();
    bool HayCierrePendiente() const;

    Importe TotalIngresos() const { return m_ingresos; }
    Importe TotalEgresos() const { return m_egresos; }

    void AplicarParametros();
    void ProcesarMovimientos();
    void ProcesarTodo();
    // The selected closing of the list (none when the list is empty).
    std::optional<CierresCajaConsorcios::DatosCierre> CierreSeleccionado() const;
    // Enables the closing actions for the selected closing.
    void ActualizarAccionesCierre();

public slots:
    void AFiltrarExecute();
    void AAplicarFiltrosExecute();
    void AImprimirExecute();
    void AExportarExecute();
    void ACerrarCajaExecute();
    void AVerDetalleMovimientoExecute();
    void AVerDetalleCierreExecute();
    void AAprobarCierreExecute();
    void ADesaprobarCierreExecute();
    void AEliminarCierreExecute();

protected:
    void FormCreate() override;

private:
    TPanelFlotante *crearPanelFiltros();
    void mostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas);
    void verMovimiento(int tipo, int idMovimiento);
    // Reprocesses and goes back to the closing of that id.
    void recargarEn(int idCierre);

    TFDMCajaConsorcios *m_dm = nullptr;
    Conexion *m_conexion = nullptr;
    Importe m_ingresos;
    Importe m_egresos;
    bool m_creada = false;
};

// "Cerrar caja" of the consortium cash: proposes the next closing (number 0,
// "Inicialización de cierres de caja", for the first one) with the totals the
// cash book shows; the closing then stamps every open consortium movement
// and records the totals of exactly those rows, which it shows when they
// differ from the ones proposed.
class TFCierreCajaConsorcios : public TFDialogoCierreCajaBase
{
    Q_OBJECT
public:
    explicit TFCierreCajaConsorcios(QWidget *parent = nullptr);

    void Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos, const Importe &saldo);
    QStringList Validar() const;
    bool EsInicializacion() const { return !m_ultimo.has_value(); }
    const CierresCajaConsorcios::DatosCierre &Propuesta() const { return m_propuesta; }
    // The closing made (after OK).
    const CierresCajaConsorcios::DatosCierre &Cierre() const { return m_cierre; }

public slots:
    void AAceptarExecute() override;

private:
    TFDMCaja *m_dm = nullptr;
    CierresCajaConsorcios::DatosCierre m_propuesta;
    CierresCajaConsorcios::DatosCierre m_cierre;
    std::optional<CierresCajaConsorcios::DatosCierre> m_ultimo;
};
