#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "plataforma/Importe.h"

#include <functional>
#include <optional>

class Conexion;
class IDatosLibroCaja;
class QCheckBox;
class QGroupBox;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class TDBSortGrid;
class TPanelFlotante;

// A cash book, "Informe de movimientos de caja en moneda local": the open
// money movements of a cash (unified, or incomes against expenses) with their
// totals in the period, the floating filter panel, the print and the export,
// the closing of the cash and the list of its closings. What a cash keeps of
// its own (its filter, its extra tabs, what a movement or a closing opens, who
// may close) lives in the subclass, over the cash data it hands in.
//
// A subclass builds its page in its constructor: ArmarMovimientos, any tab of
// its own, ArmarCierres, then its filter panel in PFiltros.
class TFLibroCaja : public TFFormBaseMDI
{
    Q_OBJECT
public:
    ~TFLibroCaja() override;

    // --- design
    QTabWidget *PageControl = nullptr;         // the window's tabs
    QWidget *TSMovimientos = nullptr;          // the movements
    QWidget *TSCierres = nullptr;              // "Cierres de caja"
    QTabWidget *PCMovimientos = nullptr;       // the two views
    QWidget *TSVistaUnificada = nullptr;       // "Vista unificada"
    QWidget *TSVistaIngresosEgresos = nullptr; // "Vista ingresos vs egresos"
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
    QMenu *PMMovimientos = nullptr;            // "Ver detalles del movimiento"
    QMenu *PMCierres = nullptr;                // the closings' menu
    // The floating filter panel "Filtrar movimientos".
    TPanelFlotante *PFiltros = nullptr;

    QAction *AFiltrar = nullptr;
    QAction *AAplicarFiltros = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    QAction *ACerrarCaja = nullptr;
    QAction *AVerDetalleMovimiento = nullptr;  // "Ver detalles del movimiento"
    QAction *AVerDetalleCierre = nullptr;      // "Ver detalles"
    QAction *AEliminarCierre = nullptr;        // "Eliminar cierre de caja"
    QAction *AActualizar = nullptr;            // F5: every tab read again

    // The connection of the window and its cash data (the main one unless set).
    void SetConexion(Conexion *conexion);

    // The totals last shown.
    Importe TotalIngresos() const { return m_ingresos; }
    Importe TotalEgresos() const { return m_egresos; }

    // Processes the movements with the subclass's filter, splits them and
    // shows them with their totals.
    void ProcesarMovimientos();
    // The movements, the subclass's other tabs and, when the cash closes, the
    // closings; each list stays on the row it showed.
    void ProcesarTodo();
    // The same after a closing was made (or found made by an earlier
    // attempt): the closings list stands on it.
    void ProcesarTrasCierre(int idCierre);
    // Every filter off; the movements processed again.
    virtual void QuitarFiltros() = 0;
    // Enables the closing actions for the selected closing.
    virtual void ActualizarAccionesCierre() = 0;
    // Opens what a movement of the given kind and id shows (a double-click
    // on a row of either view).
    virtual void VerDetalleMovimiento(int tipo, int idMovimiento) = 0;

public slots:
    void AFiltrarExecute();
    void AAplicarFiltrosExecute();
    virtual void AImprimirExecute() = 0;
    virtual void AExportarExecute() = 0;
    virtual void ACerrarCajaExecute() = 0;
    virtual void AVerDetalleMovimientoExecute() = 0;
    virtual void AVerDetalleCierreExecute() = 0;
    virtual void AEliminarCierreExecute() = 0;

protected:
    // `nombre` the window's object name, `listado` its list name, `alProcesar`
    // and `alAbrir` what an unexpected error says the window was doing
    // ("procesar la caja", "abrir la caja general").
    TFLibroCaja(QWidget *parent, const QString &nombre, const QString &listado, const QString &alProcesar,
                const QString &alAbrir);

    // An action of the window: its caption and object name; an error it
    // throws is shown as unexpected.
    QAction *CrearAccion(const QString &texto, const char *nombre, std::function<void()> hacer);
    // The tabs and the movements tab captioned `titulo`: the period, the two
    // views over `datos` (the unified one with `columnas`) and the footer.
    void ArmarMovimientos(IDatosLibroCaja &datos, const QList<ColumnaModelo> &columnas, const QString &titulo);
    // The tab "Cierres de caja": the closings with `columnas`, the bar
    // "TBCierres" with `barra` and the menu with `menu`; a double-click shows
    // the closing's detail.
    void ArmarCierres(const QList<ColumnaModelo> &columnas, const QList<QAction *> &barra,
                      const QList<QAction *> &menu);

    // The floating panel "Filtrar movimientos": the group "Incluir al
    // procesar" that `llenarGrupo` fills, what `agregarDespues` adds below it,
    // and the action "Aplicar Filtros".
    TPanelFlotante *ArmarPanelFiltros(const std::function<void(QGroupBox *)> &llenarGrupo,
                                      const std::function<void(QVBoxLayout *)> &agregarDespues = {});
    // A box of the filter panel, checked.
    static QCheckBox *CasillaFiltro(QGroupBox *grupo, const QString &texto, const char *nombre);

    void FormCreate() override;
    // Before the first processing (lookups of the filter panel).
    virtual void PrepararDatos() {}
    // The agency's parameters of the cash, before the first processing.
    virtual void AplicarParametros() = 0;
    // After the first processing (the agency's options and rights).
    virtual void AplicarOpciones() {}
    // Reopens the movements with the subclass's filter.
    virtual void ProcesarDatos() = 0;
    // The subclass's other tabs, after the movements.
    virtual void ProcesarOtrasPestanias() {}
    // Whether the agency closes this cash.
    virtual bool CierresHabilitados() const = 0;

    // Shows the totals of the incomes and expenses of the last split.
    void MostrarTotales();
    void MostrarGrilla(TDBSortGrid *grilla, QLabel *vacio, bool hayFilas);
    // A closing must show every open movement: says that it cannot close a
    // filtered cash and offers to take the filters off; true when the user
    // took them off (the movements are processed again without them).
    bool QuitarFiltrosParaCerrar();
    // The same offer, after which the user closes again ("Por favor intente
    // cerrar la caja nuevamente").
    void OfrecerQuitarFiltros();
    // The first step of "Cerrar caja": the cash's last closing (its id, 0 for
    // none) when it is still the one the movements shown followed. When
    // another desk made or deleted a closing since they were read (their
    // movements may be in that closing), says so as the closing dialog does,
    // reads every tab again and returns none: nothing is closed. The closing
    // dialog then refuses any closing made after the one returned.
    std::optional<int> CierreVistoVigente();

    IDatosLibroCaja *Libro() const { return m_datos; }
    // The connection set (null: the main one).
    Conexion *ConexionVentana() const { return m_conexion; }
    QVBoxLayout *CapaMovimientos() const { return m_capaMovimientos; }
    QHBoxLayout *CapaPeriodo() const { return m_capaPeriodo; }
    QLabel *RotuloDesde() const { return m_rotuloDesde; }
    QLabel *RotuloHasta() const { return m_rotuloHasta; }
    // The footer's bar of actions.
    QToolBar *BarraPie() const { return m_barraPie; }
    QToolBar *BarraCierres() const { return m_barraCierres; }
    bool Creada() const { return m_creada; }

private:
    IDatosLibroCaja *m_datos = nullptr;
    Conexion *m_conexion = nullptr;
    QString m_alProcesar;
    QString m_alAbrir;
    QVBoxLayout *m_capaMovimientos = nullptr;
    QHBoxLayout *m_capaPeriodo = nullptr;
    QLabel *m_rotuloDesde = nullptr;
    QLabel *m_rotuloHasta = nullptr;
    QToolBar *m_barraPie = nullptr;
    QToolBar *m_barraCierres = nullptr;
    Importe m_ingresos;
    Importe m_egresos;
    // The last closing when the movements shown were read (0: none); none
    // before a reading with closings enabled.
    std::optional<int> m_idCierreVisto;
    bool m_creada = false;
};
