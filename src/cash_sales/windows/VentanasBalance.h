#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <memory>

class Dataset;
class QChart;
class QChartView;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TFDMCaja;
class TPanelFlotante;
class TTarvoFloatEdit;
class TiraProgreso;

// One series of a bar chart: its legend and the field of its values.
struct SerieGrafico {
    QString titulo;
    QString campo;
};
// Fills the chart with one bar set per series over the rows of the data set
// (a money field each), labelled by `campoEtiqueta`, the values written on
// the bars; the legend only with `leyenda`.
void ArmarGraficoBarras(QChart *grafico, const Dataset &datos, const QString &campoEtiqueta,
                        const QList<SerieGrafico> &series, bool leyenda = true);

// A period "Desde:" / "Hasta:" with "Analizar período".
struct PeriodoBalance {
    QDateEdit *desde = nullptr;
    QDateEdit *hasta = nullptr;
    QToolButton *analizar = nullptr;
};

// "Balance de caja ( análisis de ganancias )": the profit balance tab of the
// general cash book, on the cash window's data module. Its period starts on
// the first day of the month through today.
class TFPanelBalanceCaja : public QWidget
{
    Q_OBJECT
public:
    TFPanelBalanceCaja(TFDMCaja *dm, QWidget *parent);
    ~TFPanelBalanceCaja() override;

    // Design
    QDateEdit *dtpDesde = nullptr;               // "Desde:"
    QDateEdit *dtpHasta = nullptr;               // "Hasta:"
    QCheckBox *CBConsideraFechas = nullptr;      // "Analizar considerando rango de fechas:" (hidden, checked)
    QCheckBox *CBDepositos = nullptr;            // "Incluir cobros vía depósitos en banco"
    QToolButton *BAnalizar = nullptr;            // "Analizar período"
    QTabWidget *PCBalance = nullptr;
    QWidget *TSPanelControl = nullptr;           // "Panel de control"
    QWidget *TSResumenMensual = nullptr;         // "Resumen mensual"
    QWidget *TSGraficoMensual = nullptr;         // "Gráfico mensual"
    QWidget *TSEvolucion = nullptr;              // "Evolución de ganancias"
    TDBSortGrid *DBGEntradas = nullptr;          // "INGRESOS:"
    TDBSortGrid *DBGSalidas = nullptr;           // "EGRESOS:"
    QLabel *LSinEntradas = nullptr;              // "No se encontraron registros"
    QLabel *LSinSalidas = nullptr;
    QLabel *LVerDetallesEntradas = nullptr;      // "ver detalles"
    QLabel *LVerDetallesSalidas = nullptr;
    QLabel *LTotalIngresos = nullptr;            // "Total Ingresos:"
    QLabel *LTotalEgresos = nullptr;             // "Total Egresos (*):"
    QLabel *LSaldo = nullptr;                    // "Saldo:"
    QFrame *FSaldo = nullptr;                    // the frame around the balance
    QToolButton *BImprimirBalance = nullptr;     // "Imprimir Balance"
    QToolButton *BRecalcularCaja = nullptr;      // "Recalcular Caja"
    QToolButton *BDivisionHonorarios = nullptr;  // "División de Honorarios"
    QLabel *LAyuda = nullptr;                    // "¿cómo funciona el balance de caja?"
    TDBSortGrid *DBGResumen = nullptr;           // the month grid
    QLabel *LSinResumen = nullptr;               // "No se registran movimientos"
    QLabel *LResumenIngresos = nullptr;          // "TOTAL INGRESOS:"
    QLabel *LResumenEgresos = nullptr;           // "TOTAL EGRESOS:"
    QLabel *LResumenSaldo = nullptr;             // "SALDO:"
    QChartView *GraficoMensual = nullptr;        // "Ingresos", "Egresos", "Saldo" per month
    QChartView *GraficoEvolucion = nullptr;      // "Saldo" per month, no legend
    // The gauge of the analysis, hidden but while it runs.
    QFrame *PProcesando = nullptr;
    QProgressBar *gProgreso = nullptr;

    // The agency's settings of the tab (the deposits box, the fee division).
    void AplicarOpciones(bool conFiltroDepositos, bool usaDivisionHonorarios);
    // "Analizar período": the balance of the period, its totals, the monthly
    // summary and the charts, in four steps of the gauge. Errors are reported
    // (the gauge gone) and the figures stay.
    void ProcesarBalance();
    // The deposits box's state where the agency shows it; the deposits are
    // always in otherwise.
    bool IncluyeDepositos() const;
    // Shows the totals of the data module's balance.
    void MostrarTotales();

    Importe Ingresos() const { return m_ingresos; }
    Importe Egresos() const { return m_egresos; }
    Importe Saldo() const { return m_ingresos + m_egresos; }

public slots:
    void AVerDetallesExecute(bool entradas);
    void AImprimirBalanceExecute();
    void ADivisionHonorariosExecute();

signals:
    // "Recalcular Caja": the cash window recalculates with this tab's period.
    void RecalcularCaja();

private:
    TFDMCaja *m_dm;
    std::unique_ptr<TiraProgreso> m_progreso;
    bool m_conFiltroDepositos = false;
    Importe m_ingresos;
    Importe m_egresos;
};

// The business-unit analysis tab ("Balance de caja ( análisis de
// ganancias )" by unit): incomes by unit, expenses spread by the adjustment
// that covers their date or the default split, the movements, the monthly
// summary, two charts, the adjustment history and three prints.
class TFPanelUnidadesNegocio : public QWidget
{
    Q_OBJECT
public:
    TFPanelUnidadesNegocio(TFDMCaja *dm, QWidget *parent);

    QDateEdit *dtpDesde = nullptr;
    QDateEdit *dtpHasta = nullptr;
    TDBTarvoLookupComboBox *DBLUnidad = nullptr;   // "Unidad de negocio:"
    QToolButton *BAnalizar = nullptr;              // "Analizar período"
    QTabWidget *PCUnidades = nullptr;
    QWidget *TSPanelControl = nullptr;             // "Panel de control"
    QWidget *TSGraficoUnidades = nullptr;          // "Gráfico por Unidad de Negocios"
    QWidget *TSMovimientos = nullptr;              // "Detalle de movimientos"
    QWidget *TSResumenMensual = nullptr;           // "Resumen mensual"
    QWidget *TSGraficoMeses = nullptr;             // "Gráfico por Meses"
    TDBSortGrid *DBGBalance = nullptr;
    QLabel *LSinBalance = nullptr;
    QLabel *LTotalIngresos = nullptr;              // "Total Ingresos:"
    QLabel *LTotalEgresos = nullptr;               // "Total Egresos:"
    QLabel *LMargen = nullptr;                     // "Margen:"
    QFrame *FMargen = nullptr;
    QToolButton *BImprimirBalance = nullptr;       // "Imprimir Balance"
    QList<QLabel *> LPorcentajesDefecto;           // "% De egresos por unidad de negocio default:"
    TDBSortGrid *DBGAjustes = nullptr;             // "Historial de ajustes:"
    QToolButton *BAgregarAjuste = nullptr;         // "Agregar ajuste"
    QMenu *PMAjustes = nullptr;                    // "Eliminar", "Agregar ajuste"
    TDBSortGrid *DBGMovimientos = nullptr;
    QLabel *LSinMovimientos = nullptr;             // "No se registran movimientos"
    QMenu *PMMovimientos = nullptr;                // "Imprimir"
    TDBSortGrid *DBGMensual = nullptr;
    QMenu *PMMensual = nullptr;                    // "Imprimir"
    QLabel *LMensualIngresos = nullptr;            // "TOTAL INGRESOS:"
    QLabel *LMensualEgresos = nullptr;             // "TOTAL EGRESOS:"
    QLabel *LMensualMargen = nullptr;              // "MARGEN:"
    QChartView *GraficoUnidades = nullptr;
    QChartView *GraficoMeses = nullptr;
    // The floating panel "Nuevo Ajuste".
    TPanelFlotante *PAjuste = nullptr;
    QDateEdit *dtpAjusteDesde = nullptr;
    QDateEdit *dtpAjusteHasta = nullptr;
    QList<TTarvoFloatEdit *> FEPorcentajes;        // "Administración:", "Locación:", "Compra y Venta:", "Proyecto y dir.:"
    QLabel *LTotalPorcentaje = nullptr;            // "TOTAL % :"
    QToolButton *BAceptarAjuste = nullptr;         // "Aceptar"

    // Sets the unit lookup to every unit and opens on the control panel.
    void Preparar();
    // "Analizar período".
    void ProcesarBalanceUnidadesDeNegocio();
    Importe TotalIngresos() const { return m_ingresos; }
    Importe TotalEgresos() const { return m_egresos; }
    Importe Margen() const { return m_margen; }

public slots:
    void AAgregarAjusteExecute();
    void AAceptarAjusteExecute();
    void AEliminarAjusteExecute();
    void AImprimirBalanceExecute();
    void AImprimirMovimientosExecute();
    void AImprimirMensualExecute();

private:
    void sumarPorcentajes();

    TFDMCaja *m_dm;
    Importe m_ingresos;
    Importe m_egresos;
    Importe m_margen;
    // The adjustment typed in the panel, under a save-once key.
    GrabacionUnica m_grabacionAjuste;
};

// "Detalle de movimientos": the detail of the balance's entry and exit
// concepts, each side with its lookup, grid, "TOTAL:", print and export.
class TFDetalleBalance : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDetalleBalance(QWidget *parent = nullptr);

    TDBTarvoLookupComboBox *DBLEntrada = nullptr; // "INGRESO"
    TDBTarvoLookupComboBox *DBLSalida = nullptr;  // "EGRESO"
    TDBSortGrid *DBGEntradas = nullptr;
    TDBSortGrid *DBGSalidas = nullptr;
    QLabel *LSinEntradas = nullptr;               // "No se encontraron entradas"
    QLabel *LSinSalidas = nullptr;                // "No se encontraron salidas"
    QLabel *LTotalEntradas = nullptr;             // "TOTAL:"
    QLabel *LTotalSalidas = nullptr;
    QToolButton *BImprimirEntradas = nullptr;
    QToolButton *BExportarEntradas = nullptr;
    QToolButton *BImprimirSalidas = nullptr;
    QToolButton *BExportarSalidas = nullptr;

    void Inicializar(TFDMCaja &dm);
    void SetPeriodo(bool consideraFechas, const QDate &desde, const QDate &hasta);
    void MostrarDetalles();
    void Imprimir(bool entradas);

private:
    TFDMCaja *m_dm = nullptr;
    bool m_consideraFechas = true;
    QDate m_desde;
    QDate m_hasta;
};

// "División de Honorarios": each partner's share of the balance, what it
// withdrew and its balance; "Retirar Fondo" records a withdrawal.
class TFDivisionHonorarios : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDivisionHonorarios(QWidget *parent = nullptr);

    QLabel *LTotal = nullptr;          // "Total"
    QLabel *LReglaMitad = nullptr;     // how the half of the administration is divided
    TDBSortGrid *DBGDivision = nullptr;
    QLabel *LSinRegistros = nullptr;   // "No se encontraron registros"
    QToolButton *BRetirarFondo = nullptr; // "Retirar Fondo"

    void Inicializar(const QString &total, TFDMCaja &dm);
    // The balance's filters; only the period is used afterwards.
    void SetFiltros(int idRecaudadora, bool depositadoEnBanco, bool consideraFechas, const QDate &desde,
                    const QDate &hasta);
    void ARetirarFondoExecute();

private:
    void mostrar();

    TFDMCaja *m_dm = nullptr;
    bool m_consideraFechas = true;
    QDate m_desde;
    QDate m_hasta;
};
