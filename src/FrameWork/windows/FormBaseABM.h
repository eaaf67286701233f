#pragma once
#include "FrameWork/functions/FiltroBusqueda.h"
#include "FrameWork/windows/FormBaseMDI.h"

#include <QStringList>
#include <functional>
#include <memory>

class ColumnasOcultas;
class Conexion;
class Dataset;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class TDBSortGrid;
class TiraProgreso;

// A statement run on demand, with its bound values (the generic delete).
struct SentenciaSQL {
    QString sql;
    Parametros parametros;
    void SetParametro(const QString &nombre, const QVariant &valor) { parametros.Set(nombre, valor); }
};

// The base of every list window that adds, modifies and deletes records. It
// shows one query (QTabla) in a sorting grid, offers a fixed set of actions
// with fixed short cuts and a right-click menu, narrows the query through the
// search marker "__FILTRO_DE_BUSQUEDA__" of its SQL, applies the user's
// rights and the read-only mode, deletes through a generic delete statement,
// exports the grid to a spreadsheet and keeps the user's grid font.
//
// What a descendant does:
//  - in its constructor: QTabla->SetSQL(...) with the marker standing where a
//    whole condition goes ("WHERE __FILTRO_DE_BUSQUEDA__ AND ...") and, when
//    the list uses the agency, ":idEmpresa"; its grid columns and titles
//    (DBSG->Modelo(); OcultarColumna hides a column that still exports);
//  - in AConfigurarABMExecute (run once at creation): CamposBusqueda,
//    DescripcionesBusqueda, SetCampoBusqueda, SetNombreListado,
//    SetTipoModulo, SetCampoClave;
//  - in AProcesarExecute: set its own parameters, read QTabla again
//    (AbrirQTabla; never close it first: its rows stay until the new read
//    succeeds), call the inherited operation;
//  - in AAgregarExecute / AModificarExecute: create its editor with the list
//    as owner, initialise it, and hand it to AgregarConEditor /
//    ModificarConEditor;
//  - for the generic delete: qEliminarGenerico.sql and SetParametrosEliminacion;
//  - in AImprimirExecute: preview its print; a list without one hides
//    AImprimir instead (the base's print is a fault: ListaSinImpresion).
//
// The window's creation (query opened with the neutral filter) runs when it
// is first shown or polished; set the connection (SetConexion) before that in
// tests, otherwise the main connection is used.
class TFFormBaseABM : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFFormBaseABM(QWidget *parent = nullptr);
    ~TFFormBaseABM() override;

    // --- design
    QFrame *Panel6 = nullptr;             // two-pixel black frame around the grid (Tag 99)
    QLabel *PContenedorGrilla = nullptr;  // "No se encontraron registros" behind the grid
    QLabel *Image1 = nullptr;             // decoration at the bottom right
    TDBSortGrid *DBSG = nullptr;
    QFrame *PProcesando = nullptr;        // progress strip, hidden
    QProgressBar *gProgreso = nullptr;
    QFrame *PBotoneraBaseABM = nullptr;   // bottom bar, 49 pixels
    QToolBar *TBBotones = nullptr;
    QToolButton *TB_Agregar = nullptr;
    QToolButton *TB_Modificar = nullptr;
    QToolButton *TB_Eliminar = nullptr;
    QToolButton *TB_Imprimir = nullptr;
    QLabel *IInformation = nullptr;       // "¡Atención! Filtro aplicado."
    QWidget *PEspacioInfoBuscador = nullptr;
    QToolBar *ToolBar1 = nullptr;         // hidden
    QToolButton *TB_Cerrar = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *ImprimirPopUp = nullptr;     // the popup item of AImprimir
    QAction *MIAyuda = nullptr;           // separator before Ayuda

    // The list query and the generic delete.
    Dataset *QTabla = nullptr;
    SentenciaSQL qEliminarGenerico;

    // --- actions
    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;       // Ctrl+Enter
    QAction *AEliminar = nullptr;        // Ctrl+Del
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    QAction *AProcesar = nullptr;
    QAction *AShowBusqueda = nullptr;    // Ctrl+F
    QAction *AAumentarZoom = nullptr;    // Ctrl+K
    QAction *AReducirZoom = nullptr;     // Ctrl+L
    QAction *AZoomDefault = nullptr;     // Ctrl+M
    QAction *AActualizar = nullptr;      // F5
    QAction *AConfigurarABM = nullptr;
    QAction *AAyuda = nullptr;           // F1, hidden until a descendant gives it a handler
    QAction *ASetZoom = nullptr;
    QAction *ASetFontBold = nullptr;
    QAction *AUnSetFontBold = nullptr;
    QAction *AFontDefault = nullptr;

    // --- fields
    QString SQLOriginal;                 // the query's text as written, kept at creation
    QString CampoBusqueda;               // search column offered first
    QString PatronBusqueda;              // pattern of the search applied; empty when none
    QStringList CamposBusqueda;          // SQL column expressions the search may filter on
    QStringList DescripcionesBusqueda;   // their captions, same order

    // The connection of the list (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Reads QTabla on the list's connection (LeerLista: the rows stay until
    // the new read succeeds; the after-open rules run when it does). True
    // when it was read.
    bool AbrirQTabla();

    // Applies a condition in place of every search marker of SQLOriginal
    // (compared without regard to case): QTabla's text replaced, the
    // condition's values bound, :idEmpresa set when UsaEmpresa, read again.
    // CondicionSql::Neutra() shows every row.
    void AplicarFiltro(const CondicionSql &filtro);
    // The search of the grid search: the column must be one of CamposBusqueda.
    // Remembers column and pattern and applies the condition.
    void AplicarBusqueda(const QString &campo, const QString &patron);

    void SetCampoBusqueda(const QString &campo) { CampoBusqueda = campo; }
    void SetPatronBusqueda(const QString &patron) { PatronBusqueda = patron; }
    void SetTipoModulo(int tipo) { m_tipoModulo = tipo; }
    int GetTipoModulo() const { return m_tipoModulo; }
    // The key column of QTabla's rows: keeps the current row across a refresh.
    void SetCampoClave(const QString &campo);
    QString CampoClave() const { return m_campoClave; }

    // Hides a grid column (kept hidden across reloads); it is still exported.
    void OcultarColumna(const QString &campo, bool oculta = true);

    // Reads QTabla again with its current text and parameters (AbrirQTabla),
    // keeping the current row; the after-open rules run. What F5 does, and
    // what a list whose read a lost connection stopped does by itself once
    // the server answers again.
    void ActualizarGrilla();
    // Enables Modificar, Eliminar and Imprimir.
    void HabilitarBotones(bool habilitar);
    // The popup's Imprimir is visible exactly when TB_Imprimir is (kept so
    // whenever AImprimir is shown or hidden). A list without a print of its
    // own hides AImprimir (ListaSinImpresion).
    void SincronizarImprimir();
    // Progress strip for long loops.
    void MostrarProgreso(int total);
    void AvanzarProgreso();
    void OcultarProgreso();
    // Help by code.
    ResultadoAyuda MostrarAyuda(const QString &codigo);
    // Binds Ayuda (F1) to a help code and shows it.
    void SetCodigoAyuda(const QString &codigo);

    // True when the grid is enabled and QTabla has rows.
    bool HayFilas() const;

    // Runs an editor opened to add a record; on OK refreshes the list
    // (RefrescarLista). True when the editor gave OK. Closed otherwise after
    // a save not known done (EjecutarEditor: CierreDeEditor::SinConfirmar),
    // the list is refreshed too, keeping its row. While either runs, a
    // save the editor has refused because another desk changed the record
    // refreshes the list behind it (keeping its row).
    bool AgregarConEditor(QDialog &editor);
    // The same for an editor opened on the current row; the current row is
    // kept after the refresh (by CampoClave when set, else by position).
    bool ModificarConEditor(QDialog &editor);

    // Runs a delete (the generic statement, or an engine's routine) with the
    // list's messages: a delete refused by a foreign key is reported as the
    // item's relations, one that found no row (another desk) as such with
    // the list refreshed, any other failure as what it is; on success the
    // list is refreshed and MensajeEliminacionCorrecta shown. True when
    // deleted. The caller asks first and checks the rights.
    bool EliminarConMensajes(const std::function<void()> &eliminar);
    // What every delete asks first: a current row, the user's confirmation
    // (MensajeConfirmarEliminacion) and the delete right of the list's
    // module (refused with its message). True when the delete may go on.
    bool ConfirmarEliminacion();

    // The captions as the after-open rules left them (tests).
    bool GrillaVisible() const;
    bool FiltroVisible() const;

public slots:
    // --- virtual operations, in this order
    virtual void AAgregarExecute();
    virtual void AModificarExecute();
    virtual void AEliminarExecute();
    virtual void AImprimirExecute();
    virtual void AProcesarExecute();
    virtual void AConfigurarABMExecute();

public:
    virtual QString MensajeConfirmarEliminacion();
    virtual QString MensajeEliminacionCorrecta();
    virtual bool UsaEmpresa();
    virtual void SetParametrosEliminacion();
    virtual void AplicarModoSoloLectura();
    virtual void AplicarPermisos();

public slots:
    // --- the other actions
    void AExportarExecute();
    void AShowBusquedaExecute();
    void AAumentarZoomExecute();
    void AReducirZoomExecute();
    void AZoomDefaultExecute();
    void AActualizarExecute();
    void ASetZoomExecute();
    void ASetFontBoldExecute();
    void AUnSetFontBoldExecute();
    void AFontDefaultExecute();
    // Double-click on the filter icon.
    void IInformationDblClick();

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    // The after-open rules; run whenever QTabla's rows are (re)loaded.
    virtual void QTablaAfterOpen();
    // True while AbrirQTabla reads QTabla: the after-open rules then run for
    // rows just read (and not for rows a sort put in another order).
    bool LeyendoQTabla() const { return m_leyendo; }
    // Runs an action's handler: errors it does not handle are shown.
    void Ejecutar(const std::function<void()> &accion);
    // Binds an action to a handler through Ejecutar.
    void Conectar(QAction *accion, void (TFFormBaseABM::*handler)());

    // The layout of the bottom bar (descendants add their own bars).
    QHBoxLayout *LayoutBotoneraABM() const { return m_layoutBotonera; }

    // Reads the list again as after an editor's save: the descendant's
    // AProcesarExecute, or the kit's read step (ActualizarGrilla) when that
    // reads nothing; with `conservarFila` the current row stays (by its key,
    // else by its position).
    void RefrescarLista(bool conservarFila);

private:
    // Runs the editor; refreshes the list when it saved (keeping the row
    // with `conservarFila`) or may have saved. True on OK.
    bool ejecutarEditor(QDialog &editor, bool conservarFila);
    void refrescarTrasRechazo();

    Conexion *m_conexion = nullptr;
    int m_tipoModulo = 0;
    QString m_campoClave;
    QString m_codigoAyuda;
    std::unique_ptr<TiraProgreso> m_progreso;
    int m_aperturas = 0;
    bool m_leyendo = false;
    bool m_refrescoPendiente = false;
    QHBoxLayout *m_layoutBotonera = nullptr;
    ColumnasOcultas *m_columnasOcultas = nullptr;
};
