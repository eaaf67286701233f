/*
 * Runs the list of owner settlements: a query by company, date range and owner, with the actions
 * that create, show and delete rows. The constructor prepares the SQL, the filter controls and the
 * actions; FormCreate then fills in the dates and the owners, and FormShow raises m_listo, before
 * which a change of filter does not run the query. AProcesarExecute hands the chosen filters to
 * the query and is called again after a saved creation or a successful deletion, so the grid is
 * reread instead of patched. Detail and deletion work on the id of the current row, where 0 means
 * that there is none.
 */
#include "rentals/windows/LiquidacionesAlqTmp.h"

#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/DMLiquidacionAlqTmp.h"
#include "rentals/windows/LiquidacionAlqTmpABM.h"
#include "shell/domain/AccesoProyecto.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TFLiquidacionesAlqTmp::TFLiquidacionesAlqTmp(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FLiquidacionesAlqTmp"));
    setWindowTitle(QStringLiteral("Liquidaciones de alquileres temporarios"));
    Panel3->setText(QStringLiteral("Liquidaciones de alquileres temporarios"));
    SetNombreListado(QStringLiteral("Liquidaciones de alquileres temporarios"));

    // The inner SELECT is wrapped as X so that the search condition and the ORDER BY can use the
    // alias Propietario, which a WHERE at the same level could not see. Both ends of the date
    // range are included. With :idPropietario at -1 the first half of the OR is true for every
    // row, so no owner is left out.
    qInforme->SetSQL(QStringLiteral(
        "SELECT * FROM ("
        " SELECT LAT.idLiquidacionTmp, LAT.fecha, LAT.total, PE.Nombre AS Propietario, LAT.idCierre,"
        " LAT.idPropietario FROM LiquidacionAlqTmpEnc LAT"
        " INNER JOIN Personas PE ON LAT.idPropietario = PE.idPersona"
        " WHERE LAT.idEmpresa = :idEmpresa AND LAT.fecha >= :FechaDesde AND LAT.fecha <= :FechaHasta"
        " AND (:idPropietario = -1 OR LAT.idPropietario = :idPropietario)) X"
        " WHERE __FILTRO_DE_BUSQUEDA__ ORDER BY fecha DESC, Propietario, idLiquidacionTmp DESC"));
    SetCampoClave(QStringLiteral("idLiquidacionTmp"));
    AsignarIdEmpresa(*qInforme);
    // Starts at -1, all the owners, until AProcesarExecute puts the combo's choice here.
    qInforme->SetParametro(QStringLiteral("idPropietario"), -1);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"Propietario", "Propietario", true, 300, FormatoColumna::Texto},
        {"total", "Total", true, 110, FormatoColumna::Importe},
    });
    PContenedorGrilla->setText(QStringLiteral("No se encontraron liquidaciones"));

    GBPropietario = new QGroupBox(QStringLiteral("Propietario"), AreaCliente());
    GBPropietario->setObjectName(QStringLiteral("GBPropietario"));
    auto *lp = new QHBoxLayout(GBPropietario);
    DBLPropietarios = new QComboBox(GBPropietario);
    DBLPropietarios->setObjectName(QStringLiteral("DBLPropietarios"));
    DBLPropietarios->setMinimumWidth(280);
    lp->addWidget(DBLPropietarios);
    // The owner box goes in before the layout's last item: with 4 items it takes index 3 and the
    // last one moves to 4.
    if (auto *l = qobject_cast<QHBoxLayout *>(GBFiltroFechas->layout()))
        l->insertWidget(l->count() - 1, GBPropietario);
    qPropietarios = new Dataset(this);
    qPropietarios->SetSQL(QStringLiteral("SELECT idPropietario, Nombre FROM V_Propietarios WHERE idEmpresa = :idEmpresa "
                                         "ORDER BY Nombre"));
    // QComboBox emits activated only for a choice of the user, so cargarPropietarios can clear and
    // refill the combo without running the query.
    connect(DBLPropietarios, &QComboBox::activated, this, [this] {
        if (m_listo)
            Ejecutar([this] { AProcesarExecute(); });
    });
    // Unlike activated, dateChanged also fires when code sets the date. The check of m_listo keeps
    // the two setDate calls of FormCreate from running the query.
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_listo)
                Ejecutar([this] { AProcesarExecute(); });
        });

    ANuevaLiquidacion = NuevaAccion(this, QStringLiteral("Nueva Liquidación"), "ANuevaLiquidacion");
    AVerDetalleLiquidacion = NuevaAccion(this, QStringLiteral("Ver detalles"), "AVerDetalleLiquidacion");
    AModificarLiquidacion = NuevaAccion(this, QStringLiteral("Modificar"), "AModificarLiquidacion");
    AEliminarLiquidacion = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarLiquidacion");
    // A null action makes insertActions append, so an empty toolbar needs no case of its own.
    // AModificarLiquidacion is put in the grid's menu only.
    QAction *primera = TBBotones->actions().isEmpty() ? nullptr : TBBotones->actions().first();
    TBBotones->insertActions(primera, {ANuevaLiquidacion, AVerDetalleLiquidacion, AEliminarLiquidacion});
    // Printing is offered from the detail, not from the list.
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);
    if (TB_Imprimir)
        TB_Imprimir->setVisible(false);
    // Read before the insertion: the separator is then placed before the same old first entry,
    // between the new entries and those already in the menu.
    QAction *inicio = PMGrilla->actions().isEmpty() ? nullptr : PMGrilla->actions().first();
    PMGrilla->insertActions(inicio, {AVerDetalleLiquidacion, ANuevaLiquidacion, AModificarLiquidacion,
                                     AEliminarLiquidacion});
    PMGrilla->insertSeparator(inicio);
    PMGrilla->setDefaultAction(AVerDetalleLiquidacion);
    // Each action is paired with its method and one loop connects them all, so a new action needs
    // a line here. The lambda copies the method pointer, because this local table is gone by the
    // time an action is triggered.
    const std::pair<QAction *, void (TFLiquidacionesAlqTmp::*)()> acciones[] = {
        {ANuevaLiquidacion, &TFLiquidacionesAlqTmp::ANuevaLiquidacionExecute},
        {AVerDetalleLiquidacion, &TFLiquidacionesAlqTmp::AVerDetalleLiquidacionExecute},
        {AModificarLiquidacion, &TFLiquidacionesAlqTmp::AModificarLiquidacionExecute},
        {AEliminarLiquidacion, &TFLiquidacionesAlqTmp::AEliminarLiquidacionExecute},
    };
    for (const auto &[a, slot] : acciones)
        connect(a, &QAction::triggered, this, [this, slot] { Ejecutar([this, slot] { (this->*slot)(); }); });
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this,
            [this] { Ejecutar([this] { AVerDetalleLiquidacionExecute(); }); });
}

// The range runs from the first of the current month to today: opened on 17 March, it covers 1 to
// 17 March. m_listo is still false here, so setting the dates loads nothing.
void TFLiquidacionesAlqTmp::FormCreate()
{
    TFFormBaseInforme::FormCreate();
    const QDate hoy = Reloj::Hoy();
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(hoy);
    Ejecutar([this] { cargarPropietarios(); });
}

// The flag is raised after the base class has finished showing the form; from then on each change
// of filter runs the query.
void TFLiquidacionesAlqTmp::FormShow()
{
    TFFormBaseInforme::FormShow();
    m_listo = true;
}

void TFLiquidacionesAlqTmp::cargarPropietarios()
{
    AsignarIdEmpresa(*qPropietarios);
    qPropietarios->Abrir(ConexionDatos());
    DBLPropietarios->clear();
    DBLPropietarios->addItem(QStringLiteral("  -- TODOS --"), -1);
    for (int i = 0; i < qPropietarios->CantidadFilas(); ++i)
        DBLPropietarios->addItem(LeerTexto(qPropietarios->Valor(i, QStringLiteral("Nombre"))),
                                 LeerEntero(qPropietarios->Valor(i, QStringLiteral("idPropietario")), -1));
    DBLPropietarios->setCurrentIndex(0);
}

// A combo without a current item counts as all the owners. Without this check the missing data
// would convert to 0, and the query would look for an owner with id 0.
int TFLiquidacionesAlqTmp::propietarioElegido() const
{
    return DBLPropietarios->currentIndex() < 0 ? -1 : DBLPropietarios->currentData().toInt();
}

void TFLiquidacionesAlqTmp::AConfigurarInformeExecute()
{
    CamposBusqueda = {"Propietario"};
    DescripcionesBusqueda = {"Propietario"};
    SetCampoBusqueda(QStringLiteral("Propietario"));
    SetNombreListado(QStringLiteral("Liquidaciones de alquileres temporarios"));
}

// The company and the owner are set before the base class does its work, so that it runs with the
// current filters. The total and the rights come after it, which refreshes both buttons on every
// run.
void TFLiquidacionesAlqTmp::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("idPropietario"), propietarioElegido());
    TFFormBaseInforme::AProcesarExecute();
    MostrarTotal(QStringLiteral("total"));
    AEliminarLiquidacion->setEnabled(Derechos::PuedeEliminar(ModulosSistema.Alquileres));
    ANuevaLiquidacion->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Alquileres));
}

// Gives 0 when the query is closed, has no rows or has no current row; callers take any id not
// above 0 as no selection.
int TFLiquidacionesAlqTmp::IdLiquidacionActual() const
{
    if (!qInforme->Abierto() || qInforme->Vacio() || qInforme->FilaActual() < 0)
        return 0;
    return LeerEntero(qInforme->Valor(QStringLiteral("idLiquidacionTmp")), 0);
}

void TFLiquidacionesAlqTmp::VerLiquidacion(int idLiquidacion)
{
    // Declared before the dialog and therefore destroyed after it, once the detail is closed and
    // gone.
    PosicionGuardada posicion(*qInforme);
    TFLiquidacionAlqTmpABM detalle(this);
    detalle.SetConexion(&ConexionDatos());
    detalle.Inicializar(QStringLiteral("D"), idLiquidacion);
    Modal::Ejecutar(detalle);
}

void TFLiquidacionesAlqTmp::ANuevaLiquidacionExecute()
{
    // The slot is public and can be called without the action, so the right stored in its enabled
    // state is checked again here.
    if (!ANuevaLiquidacion->isEnabled())
        return;
    int id = 0;
    {
        // The inner block destroys the editor before the detail of the new settlement opens. The
        // id has to be copied out first, since it is read from the editor's own data.
        TFLiquidacionAlqTmpABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("A"), 0);
        const CierreDeEditor cierre = EjecutarEditor(editor);
        if (cierre != CierreDeEditor::Grabado) {
            // No id is taken and no detail opens in this case, but the list is reread to show what
            // the database now holds. A result other than this one and Grabado leaves the list as
            // it was.
            if (cierre == CierreDeEditor::SinConfirmar) {
                cargarPropietarios();
                AProcesarExecute();
            }
            return;
        }
        id = editor.GetIdLiquidacion();
    }
    cargarPropietarios();
    AProcesarExecute();
    // The row can only be found after the reread. The detail is opened by id and not by row, so it
    // also opens when the new settlement's date falls outside the range, provided the list has
    // some row.
    qInforme->Localizar(QStringLiteral("idLiquidacionTmp"), id);
    if (!qInforme->Vacio() && id > 0)
        VerLiquidacion(id);
}

void TFLiquidacionesAlqTmp::AVerDetalleLiquidacionExecute()
{
    const int id = IdLiquidacionActual();
    if (id <= 0) {
        MostrarInformacion(QStringLiteral("No seleccionó ninguna liquidación."));
        return;
    }
    VerLiquidacion(id);
}

void TFLiquidacionesAlqTmp::AModificarLiquidacionExecute()
{
    MostrarInformacion(QStringLiteral("No es posible modificar una liquidación de alquiler temporal.\n"
                                      "Si hay algún error, debe eliminar la liquidación y volver a generarla."));
}

void TFLiquidacionesAlqTmp::AEliminarLiquidacionExecute()
{
    // The id is taken once, before the question, and the same value serves the check and the
    // deletion. A missing row or a disabled action ends here without a message.
    const int id = IdLiquidacionActual();
    if (id <= 0 || !AEliminarLiquidacion->isEnabled())
        return;
    if (!Preguntar(QStringLiteral("¿ Realmente desea ELIMINAR la liquidación seleccionada ?")))
        return;
    // Asked after the user has confirmed, right before deleting, so the answer is as recent as
    // possible. An empty text means that the settlement can be deleted; any other text is shown as
    // the reason.
    const QString motivo = TDMLiquidacionAlqTmp::MotivoNoEliminable(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    if (!motivo.isEmpty()) {
        MostrarInformacion(motivo);
        return;
    }
    // A failure is reported and returns, so the reread and the success message are reached only
    // when Eliminar came back without an exception.
    try {
        TDMLiquidacionAlqTmp::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        MostrarAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    AProcesarExecute();
    MostrarInformacion(QStringLiteral("Se eliminó correctamente la liquidación al propietario."));
}
