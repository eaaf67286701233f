/*
 * Lists properties in a searchable grid and opens the editor, filter and print dialogs for them.
 * The constructor sets the query, columns and actions; AConfigurarABMExecute gives the base form
 * its search fields and key. The current filter lives in m_filtro: SetFiltro stores it, and
 * AProcesarExecute closes the table, passes the filter on as query parameters and opens it again.
 * Actions on one property take its id from the current row through idActual, after checking that
 * there are rows.
 */
#include "properties/InmueblesABM.h"

#include "FrameWork/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Derechos.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ServiciosUI.h"
#include "properties/AccionesListaInmuebles.h"
#include "properties/FiltrosInmuebles.h"
#include "properties/ImpresionesInmuebles.h"
#include "properties/InmuebleABM.h"
#include "properties/OperacionesInmueble.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

TFInmueblesABM::TFInmueblesABM(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FInmueblesABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Inmuebles"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de Inmuebles"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron inmuebles"));

    // The menu's presets are read once, when the list opens.
    m_filtro.idEstado = FiltroEstadoInmuebles;
    m_filtro.soloAPublicarEnWeb = VerInmueblesPublicados;
    // Kept in a member because the filter dialog has to wait until the list is on screen;
    // showEvent uses it up.
    m_abrirFiltro = AbrirFiltroInmuebles;

    // The operation conditions appear twice on purpose. In the LEFT JOIN they choose which
    // operations get a row; in the EXISTS they drop properties with no matching operation, which
    // the join alone would keep with empty columns. A property sold at 100000 and rented at 500,
    // filtered from 400 to 600, shows just the rental row. Both copies must change together. %2 is
    // the sale condition for the join and %1 the one for the EXISTS. An exclusivity is still
    // "Activa" on its expiry day, and also with a null date, as the comparison is then not true.
    QTabla->SetSQL(QStringLiteral(
        "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, I.direccion, I.numero, I.piso, I.dpto,\n"
        " L.Nombre AS Localidad, P.Nombre AS Propietario, E.descripcion AS Estado, I.direccion AS dir,\n"
        " I.cantDormitorios, I.titulo, I.idEstado, OPI.precio, M.Nombre AS moneda, OP.Operacion AS operacion,\n"
        " OPI.aptoBanco AS AptoBanco, T.Nombre AS Vendedor, C.Nombre AS Contacto,\n"
        " CASE WHEN I.tipoNegocio = 2 THEN 'Sí' ELSE 'No' END AS Exclusividad,\n"
        " CASE WHEN I.tipoNegocio = 2 THEN (CASE WHEN :hoy > I.fechaVtoNegocio THEN 'Vencida' ELSE 'Activa' END)\n"
        "  ELSE 'Sin Exclusividad' END AS SituacionExc\n"
        "FROM Inmuebles I\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
        "LEFT OUTER JOIN Personas P ON (P.idPersona = I.idPropietario)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        // One row per operation offered (once, without price, for a property
        // without operations); with an operation, currency, price or bank
        // condition only the operations that meet it.
        "LEFT OUTER JOIN OperacionesDeInmueble OPI ON (OPI.idInmueble = I.idInmueble\n"
        "  AND ((:idOperacion = -1) OR (OPI.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %2))\n"
        "  AND ((:idMoneda = -1) OR (OPI.idMoneda = :idMoneda))\n"
        "  AND ((:rangoDePrecios = 0) OR (OPI.precio BETWEEN :precioDesde AND :precioHasta))\n"
        "  AND ((:aptoBanco = 0) OR (COALESCE(OPI.aptoBanco, 0) = 1)))\n"
        "LEFT OUTER JOIN Operaciones OP ON (OP.idOperacion = OPI.idOperacion)\n"
        "LEFT OUTER JOIN Monedas M ON (M.idMoneda = OPI.idMoneda)\n"
        "LEFT OUTER JOIN Usuarios T ON (T.idUsuario = I.idTomador)\n"
        "LEFT OUTER JOIN Personas C ON (C.idPersona = I.idDerivador)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (I.idEmpresa = :idEmpresa)\n"
        " AND ((:archivado = 1) OR (COALESCE(I.archivado, 0) = 0))\n"
        " AND ((:idEstado = -1) OR (I.idEstado = :idEstado)) AND ((:idTipo = -1) OR (I.idTipoInmueble = :idTipo))\n"
        " AND ((:idPais = -1) OR (I.idPais = :idPais)) AND ((:idProvincia = -1) OR (I.idProvincia = :idProvincia))\n"
        " AND ((:idLocalidad = -1) OR (I.idLocalidad = :idLocalidad)) AND ((:idBarrio = -1) OR (I.idBarrio = :idBarrio))\n"
        " AND ((:idPropietario = -1) OR (I.idPropietario = :idPropietario))\n"
        " AND ((:cantDormitorios = -1) OR (I.cantDormitorios = :cantDormitorios))\n"
        " AND ((:soloPublicados = 0) OR (I.publicarEnWeb = 1)) AND ((:destacado = 0) OR (I.destacado = 1))\n"
        // The operation conditions hold on one operation of the property.
        " AND (((:idOperacion = -1) AND (:idMoneda = -1) AND (:rangoDePrecios = 0) AND (:aptoBanco = 0))\n"
        "  OR EXISTS (SELECT 1 FROM OperacionesDeInmueble X WHERE X.idInmueble = I.idInmueble\n"
        "   AND ((:idOperacion = -1) OR (X.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %1))\n"
        "   AND ((:idMoneda = -1) OR (X.idMoneda = :idMoneda))\n"
        "   AND ((:rangoDePrecios = 0) OR (X.precio BETWEEN :precioDesde AND :precioHasta))\n"
        "   AND ((:aptoBanco = 0) OR (COALESCE(X.aptoBanco, 0) = 1))))\n"
        "ORDER BY I.codigo, OPI.idOperacion")
                       .arg(OperacionesInmueble::CondicionDeVenta(QStringLiteral("X.idOperacion")),
                            OperacionesInmueble::CondicionDeVenta(QStringLiteral("OPI.idOperacion"))));

    // The names have to match the columns and aliases of the query above, so renaming an alias
    // there means renaming it here. idInmueble stays in the list though not meant for display.
    // Other selected fields, such as SituacionExc or Vendedor, have no grid column.
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("idInmueble"), QStringLiteral("Cod. Interno"), false},
        {QStringLiteral("codigo"), QStringLiteral("Código"), true, 70},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Tipo"), true, 120},
        {QStringLiteral("operacion"), QStringLiteral("Operación"), true, 90},
        {QStringLiteral("direccion"), QStringLiteral("Dirección"), true, 250},
        {QStringLiteral("numero"), QStringLiteral("Nro"), true, 60},
        {QStringLiteral("piso"), QStringLiteral("Piso"), true, 50},
        {QStringLiteral("dpto"), QStringLiteral("Dto"), true, 50},
        {QStringLiteral("precio"), QStringLiteral("Precio Original"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("moneda"), QStringLiteral("Moneda"), true, 80},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 140},
        {QStringLiteral("Propietario"), QStringLiteral("Propietario"), true, 200},
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 130},
        {QStringLiteral("AptoBanco"), QStringLiteral("Apto Banco"), true, 70, FormatoColumna::Bandera},
    });

    AVerDetalles = new QAction(QStringLiteral("Ver Detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    AClonar = new QAction(QStringLiteral("Clonar inmueble ( sólo datos básicos )"), this);
    AClonar->setObjectName(QStringLiteral("AClonar"));
    AFiltrar = new QAction(QStringLiteral("Filtrar"), this);
    AFiltrar->setObjectName(QStringLiteral("AFiltrar"));
    AImprimirConDescripcion = new QAction(QStringLiteral("Imprimir ( incluye descripciones )"), this);
    AImprimirConDescripcion->setObjectName(QStringLiteral("AImprimirConDescripcion"));
    AReIngresar = new QAction(QStringLiteral("Re ingresar inmueble"), this);
    AReIngresar->setObjectName(QStringLiteral("AReIngresar"));
    addAction(AImprimirConDescripcion);
    addAction(AReIngresar);
    addAction(AVerDetalles);
    addAction(AClonar);
    addAction(AFiltrar);
    // These buttons are created outside the layout check below, so the members are set even when
    // the form has no button bar.
    TB_VerDetalles = new QToolButton(PBotoneraBaseABM);
    TB_VerDetalles->setDefaultAction(AVerDetalles);
    TB_Clonar = new QToolButton(PBotoneraBaseABM);
    TB_Clonar->setDefaultAction(AClonar);
    TB_Filtrar = new QToolButton(PBotoneraBaseABM);
    TB_Filtrar->setDefaultAction(AFiltrar);
    // The fixed positions put the four buttons ahead of those the base form already placed, in the
    // order filter, details, clone, re-enter.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        barra->insertWidget(0, TB_Filtrar);
        barra->insertWidget(1, TB_VerDetalles);
        barra->insertWidget(2, TB_Clonar);
        auto *reingresar = new QToolButton(PBotoneraBaseABM);
        reingresar->setObjectName(QStringLiteral("TB_ReIngresar"));
        reingresar->setDefaultAction(AReIngresar);
        barra->insertWidget(3, reingresar);
    }
    // "Ver Detalles" goes just before the add entry of the inherited menu, while cloning goes to
    // its end.
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    PopupMenu->addAction(AClonar);
    // The handlers run through Ejecutar instead of being called directly, as do the others
    // connected in this form; a new action should follow the same pattern.
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(AClonar, &QAction::triggered, this, [this] { Ejecutar([this] { AClonarExecute(); }); });
    connect(AFiltrar, &QAction::triggered, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    connect(AImprimirConDescripcion, &QAction::triggered, this,
            [this] { Ejecutar([this] { AImprimirConDescripcionExecute(); }); });
    connect(AReIngresar, &QAction::triggered, this, [this] { Ejecutar([this] { AReIngresarExecute(); }); });

    // Renting, reserving, the current contract, state changes, re-entry,
    // delete, the PDF, the print with descriptions and ads.
    Acciones = new TAccionesListaInmuebles(this);
    // A second pass over the bar, because this button needs an action owned by Acciones, which has
    // just been created. addWidget puts it at the end, after the inherited buttons.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        auto *miWeb = new QToolButton(PBotoneraBaseABM);
        miWeb->setObjectName(QStringLiteral("LMiWeb"));
        miWeb->setDefaultAction(Acciones->AQuieroMiWeb);
        miWeb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(miWeb);
    }

    // A double click shows the property (Enter still modifies).
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    // The disconnect above removes the form's existing connections to this signal, whatever their
    // slot, so this connect has to come after it. Without the disconnect, a double click could run
    // both the inherited handler and this one.
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

void TFInmueblesABM::AConfigurarABMExecute()
{
    // The two lists are parallel: the description at a position names the field at the same
    // position, so additions go in both. The fields carry the table aliases of the query (I, TI,
    // P, L), since a bare name such as Nombre would be ambiguous among the joined tables.
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("I.direccion"), QStringLiteral("TI.Nombre"),
                      QStringLiteral("P.Nombre"), QStringLiteral("L.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Código"), QStringLiteral("Dirección"), QStringLiteral("Tipo"),
                             QStringLiteral("Propietario"), QStringLiteral("Localidad")};
    SetCampoBusqueda(QStringLiteral("I.direccion"));
    SetNombreListado(QStringLiteral("Listado de inmuebles"));
    SetTipoModulo(ModulosSistema.Inmuebles);
    // The same column idActual reads to identify the row.
    SetCampoClave(QStringLiteral("idInmueble"));
    asignarFiltro();
}

// Copies m_filtro into the query parameters. For the ids and the bedroom count the query treats -1
// as "no condition"; for the flags 0 does that. An idOperacion of -2 stands for the operations
// accepted by OperacionesInmueble::CondicionDeVenta. A new filter field needs an entry here and
// its condition in the SQL.
void TFInmueblesABM::asignarFiltro()
{
    const TFiltroInmuebles &f = m_filtro;
    // The booleans go as 0 or 1 because the query compares them with numbers, as in (:archivado =
    // 1).
    const std::pair<const char *, int> valores[] = {
        {"idEstado", f.idEstado},           {"idTipo", f.idTipo},
        {"idPais", f.idPais},               {"idProvincia", f.idProvincia},
        {"idLocalidad", f.idLocalidad},     {"idBarrio", f.idBarrio},
        {"idPropietario", f.idPropietario}, {"cantDormitorios", f.cantDormitorios},
        {"idOperacion", f.idOperacion},     {"idMoneda", f.idMoneda},
        {"archivado", f.archivado ? 1 : 0}, {"soloPublicados", f.soloAPublicarEnWeb ? 1 : 0},
        {"destacado", f.destacado ? 1 : 0}, {"aptoBanco", f.aptoBanco ? 1 : 0},
        {"rangoDePrecios", f.rangoDePrecios ? 1 : 0},
    };
    for (const auto &v : valores)
        QTabla->SetParametro(QLatin1String(v.first), v.second);
    // Read again on each call, so a list left open overnight judges the expiry of exclusivities by
    // the new date once it is processed again.
    QTabla->SetParametro(QStringLiteral("hoy"), Reloj::Hoy());
    // The prices are set even without a price range; the query then ignores them, because
    // :rangoDePrecios = 0 already satisfies the condition.
    QTabla->SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    QTabla->SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
}

void TFInmueblesABM::SetFiltro(const TFiltroInmuebles &filtro)
{
    m_filtro = filtro;
    // While SQLOriginal is empty the filter is just stored; the next AProcesarExecute picks it up
    // from m_filtro.
    if (!SQLOriginal.isEmpty())
        AProcesarExecute();
}

// Reloads the list. The parameters are set between closing and opening so the new run sees the
// current filter. The company is assigned apart because asignarFiltro does not cover :idEmpresa,
// which the query requires. The base version comes last, when the table is already open.
void TFInmueblesABM::AProcesarExecute()
{
    QTabla->Cerrar();
    asignarFiltro();
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

void TFInmueblesABM::AFiltrarExecute()
{
    TFFiltrosInmuebles filtros(this);
    filtros.SetConexion(&ConexionDatos());
    // The dialog starts from the filter in use, so the user adjusts it instead of starting over.
    // On cancel, m_filtro and the list stay as they were.
    filtros.SetFiltro(m_filtro);
    if (Modal::Ejecutar(filtros) != QDialog::Accepted)
        return;
    SetFiltro(filtros.Filtro);
}

void TFInmueblesABM::showEvent(QShowEvent *e)
{
    TFFormBaseABM::showEvent(e);
    if (m_abrirFiltro) {
        // Cleared before the dialog is scheduled, so that showing the form again, for instance
        // after hiding it, does not open the filter a second time.
        m_abrirFiltro = false;
        // The zero timer lets the show event finish first; opening a modal dialog inside it would
        // block the form before it is fully shown. With the form as context, the call is dropped
        // if the form is destroyed before.
        QTimer::singleShot(0, this, [this] { Ejecutar([this] { AFiltrarExecute(); }); });
    }
}

void TFInmueblesABM::AplicarPermisos()
{
    // The base goes first so that the settings below have the last word.
    TFFormBaseABM::AplicarPermisos();
    // Properties are deleted from the full property list, with its checks.
    AEliminar->setVisible(false);
    TB_Eliminar->setVisible(false);
    // Cloning creates a property, so it depends on the right to add; re-entry changes an existing
    // one, so it depends on the right to modify.
    AClonar->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
    AReIngresar->setEnabled(Derechos::PuedeModificar(ModulosSistema.Inmuebles));
}

// A property with several operations takes several rows, and they all give the same id. Callers
// check HayFilas() first, because without rows there is no property to identify.
int TFInmueblesABM::idActual() const
{
    return QTabla->Valor(QStringLiteral("idInmueble")).toInt();
}

void TFInmueblesABM::AAgregarExecute()
{
    if (!DBSG->isEnabled())
        return;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    // A new property has no id yet, hence the 0; the modify and details modes pass the id of the
    // current row.
    editor.Inicializar(QStringLiteral("A"), 0);
    AgregarConEditor(editor);
}

// Shared by the modify action and by the details view when it asks to go on to editing. False
// without rows; otherwise the result of ModificarConEditor.
bool TFInmueblesABM::modificar()
{
    if (!HayFilas())
        return false;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), idActual());
    return ModificarConEditor(editor);
}

void TFInmueblesABM::AModificarExecute()
{
    modificar();
}

void TFInmueblesABM::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // Declared outside the block because the details editor is destroyed at its closing brace.
    // That way the read-only editor is gone before modificar() opens another one on the same
    // property.
    int resultado = 0;
    {
        TFInmuebleABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("D"), idActual());
        resultado = Modal::Ejecutar(editor);
    }
    // The details view closes with Reintentar to ask for editing; with other results the method
    // just ends.
    if (resultado == ResultadoModal::Reintentar)
        modificar();
}

void TFInmueblesABM::AClonarExecute()
{
    // The enabled state is checked here too, since a direct call to this method would bypass the
    // disabled action and with it the right to add.
    if (!HayFilas() || !AClonar->isEnabled())
        return;
    TFInmuebleABM editor(this);
    editor.SetConexion(&ConexionDatos());
    // The editor is set up as for a new property, and the current one is used just as the source.
    // The copy therefore goes through AgregarConEditor like an ordinary addition, and the original
    // row is not edited.
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.ClonarInmueble(idActual());
    AgregarConEditor(editor);
}

void TFInmueblesABM::AImprimirExecute()
{
    if (!HayFilas())
        return;
    // The company's setting picks the sheet class, and both classes work on the table already open
    // in the list. A value other than 1 or 2 brings up the message instead of a preview.
    switch (ParametrosEmpresa.idFormatoFichaInmueble) {
    case 1: {
        TFInmueblesABMImp impresion(*QTabla);
        impresion.Previsualizar(QString(), this);
        break;
    }
    case 2: {
        TFInmueblesABMImpF2 impresion(*QTabla);
        impresion.Previsualizar(QString(), this);
        break;
    }
    default:
        MensajeInformacion(QStringLiteral("No tiene configurado un formato de impresión de ficha"));
    }
}

void TFInmueblesABM::AImprimirConDescripcionExecute()
{
    TFListaInmueblesInmToPDF impresion;
    // Unlike AImprimirExecute, this print receives the filter and the connection, not the open
    // table, so it does not depend on the current row and has no check for rows.
    impresion.Preparar(m_filtro, &ConexionDatos());
    impresion.Previsualizar(QString(), this);
}

void TFInmueblesABM::AReIngresarExecute()
{
    // Acciones is created in the constructor, so it exists by the time this action can be
    // triggered.
    Acciones->AIndicarReingresoExecute();
}
