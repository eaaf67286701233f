/*
 * Lists the consortia of the working company in a grid and opens, for the current row, the dialogs
 * that show, change, settle or delete it. The constructor prepares the query, the columns and the
 * extra actions; the configuration step tells the base list how to search, and the processing step
 * binds the company and opens the query. Each dialog is a local object that receives the
 * connection, then its mode and id, and then runs modally. After an operation that can alter what
 * the grid shows, the grid is read again.
 */
#include "consortia/windows/ConsorciosABM.h"
#include "consortia/windows/AyudaConsorcios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "consortia/engine/Consorcios.h"
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "consortia/interface/RegistroConsorcios.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TFConsorciosABM::TFConsorciosABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FConsorciosABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de consorcios"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de consorcios"));
    // No print of its own: "Imprimir" is not offered.
    AImprimir->setVisible(false);
    // The LEFT JOIN keeps a consortium whose idLocalidad matches no locality; an inner join would
    // drop it from the list. The counts are subqueries because joining both tables would multiply
    // them: 40 units and 12 settlements must show as 40 and 12, not as 480. CantLiq is more than a
    // display column, since modificar() reads it to decide whether units may be edited.
    QTabla->SetSQL(QStringLiteral(
        "SELECT C.idConsorcio, C.nombre AS Nombre, L.Nombre AS Localidad, C.direccion AS Direccion,"
        " (SELECT COUNT(*) FROM CO_UnidadFuncional U WHERE U.idConsorcio = C.idConsorcio) AS CantUFs,"
        " (SELECT COUNT(*) FROM CO_Liquidaciones Q WHERE Q.idConsorcio = C.idConsorcio) AS CantLiq,"
        " CASE WHEN C.dadoDeBaja = 1 THEN 'Dado de baja' ELSE 'Activo' END AS EstadoConsorcio"
        " FROM CO_Consorcios C LEFT JOIN Localidades L ON (L.idLocalidad = C.idLocalidad)"
        " WHERE __FILTRO_DE_BUSQUEDA__ AND C.idEmpresa = :idEmpresa ORDER BY C.nombre"));
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("idConsorcio"), QStringLiteral("Código"), false},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), true, 260},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 180},
        {QStringLiteral("Direccion"), QStringLiteral("Dirección"), true, 240},
        {QStringLiteral("CantUFs"), QStringLiteral("Cant. UFs"), true, 80, FormatoColumna::Entero},
        {QStringLiteral("CantLiq"), QStringLiteral("Cant. Liq."), true, 80, FormatoColumna::Entero},
        {QStringLiteral("EstadoConsorcio"), QStringLiteral("Estado"), true, 110},
    });
    ADetalles = new QAction(QStringLiteral("Detalles del Consorcio"), this);
    ADetalles->setObjectName(QStringLiteral("ADetalles"));
    AVerGastos = new QAction(QStringLiteral("Ver gastos del consorcio"), this);
    AVerGastos->setObjectName(QStringLiteral("AVerGastos"));
    ANuevaLiquidacion = new QAction(QStringLiteral("Nueva Liquidación"), this);
    ANuevaLiquidacion->setObjectName(QStringLiteral("ANuevaLiquidacion"));
    AAyudaModulo = new QAction(QStringLiteral("¿Cómo funciona el módulo de administración de consorcios?"), this);
    AAyudaModulo->setObjectName(QStringLiteral("AAyudaModulo"));
    // Runs on through the loop and the help button: the three actions take places 0, 1 and 2 of
    // the bar in the order of the list, and the help button takes 3. Without a layout it stays at
    // 0 and nothing is placed.
    int posicion = 0;
    for (QAction *a : {ADetalles, AVerGastos, ANuevaLiquidacion}) {
        addAction(a);
        auto *b = new QToolButton(PBotoneraBaseABM);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (QHBoxLayout *barra = LayoutBotoneraABM())
            barra->insertWidget(posicion++, b);
        // Each action goes directly before AAgregar, so the three end up in the menu in the same
        // order as on the bar.
        PopupMenu->insertAction(AAgregar, a);
    }
    connect(ADetalles, &QAction::triggered, this, [this] { Ejecutar([this] { ADetallesExecute(); }); });
    connect(AVerGastos, &QAction::triggered, this, [this] { Ejecutar([this] { AVerGastosExecute(); }); });
    connect(ANuevaLiquidacion, &QAction::triggered, this, [this] { Ejecutar([this] { ANuevaLiquidacionExecute(); }); });
    connect(AAyudaModulo, &QAction::triggered, this, [this] { AbrirAyudaConsorcios(*this); });
    // The module's help link, at the end of the bar.
    auto *ayuda = new QToolButton(PBotoneraBaseABM);
    ayuda->setObjectName(QStringLiteral("BAyudaModulo"));
    ayuda->setDefaultAction(AAyudaModulo);
    ayuda->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ayuda->setAutoRaise(true);
    ayuda->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    if (QHBoxLayout *barra = LayoutBotoneraABM())
        barra->insertWidget(posicion, ayuda);
    addAction(AAyudaModulo);
    // Removes the connections from the grid's double click to this window, so that a double click
    // opens the details and does nothing else. It must come before the connect below, because it
    // would remove that one too.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { ADetallesExecute(); }); });
}

int TFConsorciosABM::IdActual() const
{
    // Gives 0 when there are no rows. The methods that use the id check HayFilas() first, so 0 is
    // not passed on as a consortium.
    return HayFilas() ? QTabla->Valor(QStringLiteral("idConsorcio")).toInt() : 0;
}

void TFConsorciosABM::AConfigurarABMExecute()
{
    // The field carries the C. prefix because Localidades also has a Nombre column, and the bare
    // name would be ambiguous in the joined query. Fields and descriptions match by position, so a
    // new search field needs an entry in both lists.
    CamposBusqueda = {QStringLiteral("C.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Consorcio")};
    SetCampoBusqueda(QStringLiteral("C.Nombre"));
    SetNombreListado(QStringLiteral("Listado de consorcios"));
    SetTipoModulo(ModulosSistema.Consorcios);
    SetCampoClave(QStringLiteral("idConsorcio"));
}

void TFConsorciosABM::AProcesarExecute()
{
    // The company has to be bound before the query opens, since its WHERE compares C.idEmpresa
    // with it.
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

void TFConsorciosABM::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // Set after the base has applied its own rules. ANuevaLiquidacionExecute tests this enabled
    // state again, so calling the slot directly respects it as well.
    ANuevaLiquidacion->setEnabled(HayFilas() && Derechos::PuedeAgregar(ModulosSistema.Consorcios));
}

void TFConsorciosABM::AAgregarExecute()
{
    if (!DBSG->isEnabled() || !Derechos::PuedeAgregar(ModulosSistema.Consorcios))
        return;
    TFConsorcioABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), -1);
    // One stored by an earlier attempt was said so by the editor.
    if (AgregarConEditor(editor) && !editor.GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se agregó correctamente el Consorcio."));
}

// Returns true only when the editor saved; no current row and a cancelled editor both give false.
// The "Modificar" button of the read only details ends up here too.
bool TFConsorciosABM::modificar()
{
    if (!HayFilas())
        return false;
    TFConsorcioABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), IdActual());
    // Uses the count in the current row: with CantLiq 0 the unit actions stay open, with 3 they
    // are closed.
    editor.PermitirEditarUnidades(LeerEntero(QTabla->Valor(QStringLiteral("CantLiq")), 0) == 0);
    if (!ModificarConEditor(editor))
        return false;
    if (!editor.GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se modificó correctamente el Consorcio."));
    return true;
}

void TFConsorciosABM::AModificarExecute()
{
    modificar();
}

void TFConsorciosABM::ADetallesExecute()
{
    if (!HayFilas())
        return;
    // The inner block destroys the read only editor before modificar() builds a second one for the
    // same consortium. The result is declared outside so that it outlives the editor.
    int resultado = 0;
    {
        TFConsorcioABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("D"), IdActual());
        resultado = Modal::Ejecutar(editor);
    }
    if (resultado == ResultadoModal::Reintentar)
        modificar();
}

void TFConsorciosABM::AVerGastosExecute()
{
    if (!HayFilas())
        return;
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(QStringLiteral("D"), IdActual(), true);
    Modal::Ejecutar(ventana);
    ActualizarGrilla();
}

void TFConsorciosABM::ANuevaLiquidacionExecute()
{
    if (!HayFilas() || !ANuevaLiquidacion->isEnabled())
        return;
    TFNuevaLiquidacionConsorcio dialogo(this);
    dialogo.SetConexion(&ConexionDatos());
    dialogo.Inicializar(IdActual());
    // Reading the grid again brings CantLiq up to date, and with it the lock on unit editing that
    // modificar() derives from it.
    if (Modal::Ejecutar(dialogo) == ResultadoModal::OK)
        ActualizarGrilla();
}

void TFConsorciosABM::AEliminarExecute()
{
    if (!HayFilas())
        return;
    const int id = IdActual();
    const QString nombre = QTabla->Valor(QStringLiteral("Nombre")).toString();
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el Consorcio : ") + nombre
                            + QStringLiteral(" ?"))
        != ServicioMensajes::Si)
        return;
    // Both handlers return, so the refresh and the success message below run only when
    // EliminarConsorcio ended without an error.
    try {
        EliminarConsorcio(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorClaveForanea &e) {
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item ya que tiene relaciones con otras entidades del "
                                          "sistema.\n\n")
                           + e.TextoCompleto());
        return;
    } catch (const ErrorVardelia &e) {
        // A refusal because of existing relations is recognised by its text alone, and is shown as
        // information instead of a warning. The error must therefore carry exactly what
        // TextoConsorcioConRelaciones() returns; a wording written separately would fall into the
        // general branch.
        if (e.Mensaje() == TextoConsorcioConRelaciones())
            MensajeInformacion(e.Mensaje());
        else
            MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto());
        return;
    }
    ActualizarGrilla();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente el Consorcio."));
}
