#pragma once
#include "FrameWork/windows/FormBaseMDI.h"
#include "cash_sales/engine/CajaVentas.h"
#include "cash_sales/interface/RegistroCaja.h"

class Conexion;
class Dataset;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TFDMCaja;
class TPanelProcesando;
class QWidget;

// The filters the cash reports share, added to `filtros`: "Desde:" (the first
// of this month), "Hasta:" (today) and "Recaudadora:".
void AgregarFiltrosPeriodoYRecaudadora(QWidget *area, QHBoxLayout *filtros, QDateEdit *&desde, QDateEdit *&hasta,
                                       TDBTarvoLookupComboBox *&recaudadora);

// "Informe de ventas por moneda": for a period, a collecting entity and a
// currency, the money collected from sales (initial payments, payments on
// account, reservation deposits), the instalments still to be collected in
// the period and those overdue, with their totals per currency; each row
// opens its sale's follow-up; the lists export to a spreadsheet and the
// collections print. Opened from the start screen's overdue alert it shows
// the overdue page first. It owns its cash data module.
class TFCajaVentas : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFCajaVentas(QWidget *parent = nullptr);
    ~TFCajaVentas() override;

    QDateEdit *dtpFechaDesde = nullptr;          // "Desde:"
    QDateEdit *dtpFechaHasta = nullptr;          // "Hasta:"
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Recaudadora:"
    TDBTarvoLookupComboBox *DBLMoneda = nullptr;      // "Moneda:"
    QTabWidget *PCPaginas = nullptr;
    QWidget *TSPagos = nullptr;                  // "Pagos provenientes de ventas"
    QWidget *TSPendientes = nullptr;             // "Cobros pendientes"
    QWidget *TSVencidos = nullptr;               // "Cobros Vencidos"
    TDBSortGrid *DBSGPagos = nullptr;
    TDBSortGrid *DBSGPendientes = nullptr;
    TDBSortGrid *DBSGVencidos = nullptr;
    TDBSortGrid *DBSGTotalPagos = nullptr;       // "TOTAL PAGOS"
    TDBSortGrid *DBSGTotalPendientes = nullptr;  // "TOTAL COBROS PENDIENTES"
    TDBSortGrid *DBSGTotalEsperado = nullptr;    // "TOTAL ESPERADO"
    QMenu *PMPagos = nullptr;
    QMenu *PMPendientes = nullptr;
    // "Procesando, aguarde por favor ...": shown while a list is exported.
    TPanelProcesando *pnProgres = nullptr;

    QAction *AProcesar = nullptr;
    QAction *AImprimir = nullptr;               // "Imprimir"
    QAction *AVerDetallesVenta = nullptr;       // "Ver detalles de la venta"
    QAction *AExportarPagos = nullptr;          // "Exportar pagos a Excel"
    QAction *AVerDetallesPendiente = nullptr;   // "Ver Detalles"
    QAction *AExportarPendientes = nullptr;     // "Exportar cobros pendientes a Excel"

    TFDMCaja *DM() const { return m_dm; }
    void SetConexion(Conexion *conexion);
    CajaVentas::Filtro FiltroActual() const;
    // Opens the follow-up of the sale of the grid's current row.
    void VerSeguimiento(TDBSortGrid *grilla);

public slots:
    void AProcesarExecute();
    void AImprimirExecute();

protected:
    void FormCreate() override;

private:
    TFDMCaja *m_dm = nullptr;
    Conexion *m_conexion = nullptr;
    bool m_creada = false;
    bool m_verVencidos = false;
};
