#pragma once
#include "FrameWork/functions/FiltroBusqueda.h"
#include "FrameWork/windows/FormBaseMDI.h"

#include <QStringList>
#include <functional>
#include <memory>

class ColumnasOcultas;
class Conexion;
class Dataset;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class TDBSortGrid;
class TiraProgreso;
class TPanelProcesando;

// The base of the report windows: a read-only list over one query restricted
// to a date range, with a totals strip, the grid search, a spreadsheet
// export, a print and "Descargar como PDF". No add, modify or delete, no
// rights, no font preferences.
//
// What a descendant does:
//  - in its constructor: qInforme->SetSQL(...) with "__FILTRO_DE_BUSQUEDA__"
//    where a whole condition goes, ":FechaDesde", ":FechaHasta" and, when it
//    uses the agency, ":idEmpresa"; its grid columns;
//  - in AConfigurarInformeExecute: CamposBusqueda, DescripcionesBusqueda,
//    SetCampoBusqueda, SetNombreListado, SetCampoClave;
//  - in AProcesarExecute (when it has parameters of its own): set them and
//    call the inherited operation, which binds the dates and reads qInforme
//    again (never close it first: its rows stay until the new read succeeds);
//  - in AImprimirExecute: fill and preview its print form; a report without
//    one hides AImprimir instead ("Descargar como PDF" goes with it; the
//    base's print is a fault: ListaSinImpresion).
//
// The dates are bound as plain dates (no time part): compare them inclusively
// ("fecha >= :FechaDesde AND fecha <= :FechaHasta").
class TFFormBaseInforme : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFFormBaseInforme(QWidget *parent = nullptr);
    ~TFFormBaseInforme() override;

    // --- design
    QGroupBox *GBFiltroFechas = nullptr;   // "Rango de Fechas"
    QDateEdit *dtpFechaDesde = nullptr;    // "Desde:"
    QDateEdit *dtpFechaHasta = nullptr;    // "Hasta:"
    QFrame *Panel6 = nullptr;
    QLabel *PContenedorGrilla = nullptr;   // "No se encontraron registros"
    QLabel *Image1 = nullptr;
    TDBSortGrid *DBSGInforme = nullptr;
    TPanelProcesando *pnProgres = nullptr; // "Procesando, aguarde por favor ...", used by the export
    QProgressBar *bProgres = nullptr;
    QFrame *PProcesando = nullptr;         // for descendants' long loops
    QProgressBar *gProgresoInforme = nullptr;
    QFrame *PTotales = nullptr;            // "Total ->"
    QLabel *lbTotal = nullptr;             // "0,00"; descendants write their total
    QFrame *PBotoneraBaseInformes = nullptr;
    QToolBar *TBBotones = nullptr;
    QToolButton *TB_Exportar = nullptr;
    QToolButton *TB_Imprimir = nullptr;
    QToolButton *TB_Procesar = nullptr;    // hidden until MostrarBotonProcesar
    QToolBar *ToolBar1 = nullptr;          // hidden
    QToolButton *TB_Cerrar = nullptr;
    QMenu *PMGrilla = nullptr;

    Dataset *qInforme = nullptr;

    // --- actions
    QAction *AProcesar = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    QAction *AShowBusqueda = nullptr;  // Ctrl+F
    QAction *AActualizar = nullptr;    // F5
    QAction *AAumentarZoom = nullptr;  // Ctrl+K
    QAction *AReducirZoom = nullptr;   // Ctrl+L
    QAction *AZoomDefault = nullptr;   // Ctrl+M
    QAction *AConfigurarInforme = nullptr;
    QAction *AAyuda = nullptr;         // F1, hidden until SetCodigoAyuda
    QAction *AGuardarPDF = nullptr;    // "Descargar como PDF"

    // --- fields
    QString SQLOriginal;
    QString CampoBusqueda;
    QString PatronBusqueda;
    QStringList CamposBusqueda;
    QStringList DescripcionesBusqueda;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Closes qInforme, replaces every search marker of SQLOriginal (without
    // regard to case) by the condition, binds its values and opens. The values
    // bound earlier (dates, agency) stay.
    void AplicarFiltro(const CondicionSql &filtro);
    // The search of the grid search: the column must be one of CamposBusqueda.
    // Remembers column and pattern and applies the condition.
    void AplicarBusqueda(const QString &campo, const QString &patron);
    void SetCampoBusqueda(const QString &campo) { CampoBusqueda = campo; }
    void SetPatronBusqueda(const QString &patron) { PatronBusqueda = patron; }
    // The key column (or columns, "colA,colB") of qInforme's rows: a refresh
    // keeps the current row on the same record.
    void SetCampoClave(const QString &campo);

    // The range as the pickers hold it.
    QDate FechaDesde() const;
    QDate FechaHasta() const;

    // The progress strip PProcesando for descendants' long loops (see
    // ProgresoEnCurso for one that hides itself however the work ends).
    void MostrarProgreso(int total);
    void AvanzarProgreso();
    void OcultarProgreso();
    TiraProgreso &Progreso() const { return *m_progreso; }
    ResultadoAyuda MostrarAyuda(const QString &codigo);
    void SetCodigoAyuda(const QString &codigo);

    // Shows or hides TB_Procesar (hidden at creation).
    void MostrarBotonProcesar(bool mostrar);
    bool GrillaVisible() const;
    // Hides a grid column (kept hidden across reloads); the export leaves it out.
    void OcultarColumna(const QString &campo, bool oculta = true);
    // The columns the export writes: visible, with a title that is not blank.
    QList<int> ColumnasExportables() const;

public slots:
    // --- virtual operations, in this order
    // Binds :FechaDesde and :FechaHasta from the pickers and reopens qInforme.
    virtual void AProcesarExecute();
    virtual void AImprimirExecute();
    // The report layout of the spreadsheet export.
    virtual void AExportarExecute();
    virtual void AConfigurarInformeExecute();

public slots:
    void AShowBusquedaExecute();
    void AActualizarExecute();
    void AAumentarZoomExecute();
    void AReducirZoomExecute();
    void AZoomDefaultExecute();
    void AGuardarPDFExecute();

protected:
    void FormCreate() override;
    // The first real load, when the window is first shown.
    virtual void FormShow();
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    virtual void qInformeAfterOpen();
    void Ejecutar(const std::function<void()> &accion);
    void Conectar(QAction *accion, void (TFFormBaseInforme::*handler)());
    // Reads qInforme on the window's connection (LeerLista: the rows stay
    // until the new read succeeds, the current row on the same record; a
    // read a lost connection stopped is done again, with AProcesarExecute,
    // once the server answers). True when it was read.
    bool AbrirQInforme();
    bool HayFilas() const;

private:
    Conexion *m_conexion = nullptr;
    QString m_codigoAyuda;
    QAction *m_ayudaMenu = nullptr;
    QAction *m_accionBotonProcesar = nullptr;
    QAction *m_separadorAyuda = nullptr;
    std::unique_ptr<TiraProgreso> m_progreso;
    bool m_mostrada = false;
    ColumnasOcultas *m_columnasOcultas = nullptr;
};
