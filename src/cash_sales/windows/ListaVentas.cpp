/*
 * Shows and manages two lists, property sales and sale reservations, each a window built on
 * TFFormBaseABM. The constructors set up query, columns, state texts, toolbar, menu and
 * connections; AConfigurarABMExecute names the search fields and the key, and AProcesarExecute
 * binds the parameters, opens the query and works out which actions the current row allows.
 * Handlers that change a row check it, demand the right, open an editor or ask for confirmation,
 * and then reload. Cancelling a sale, re-enabling it and cancelling its deed share one save-once
 * key, which prepararAccion has to tie to the action and the sale before GrabarConClave runs.
 */
#include "cash_sales/windows/ListaVentas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/EscriturizacionABM.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "cash_sales/windows/VentaABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/kit/MensajesShell.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QLabel>

TFVentas::TFVentas(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FVentas"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Ventas de inmuebles"));
    Panel3->setText(QStringLiteral("Listado de ventas"));
    // The list has no print.
    AImprimir->setVisible(false);

    // Totals, what was paid and the balance of every sale come from one
    // pass over the instalments and the balances view, not a query per row.
    QTabla->SetSQL(QStringLiteral(
        "SELECT V.idVenta, COALESCE(V.cancelado, 0) AS cancelado, V.idInmueble, V.fecha, I.codigo,"
        " TI.Nombre AS TipoInmueble, V.descripcionInternaInmueble, PC.Nombre AS NuevoPropietario, PC.Telefonos,"
        " V.montoTotalVenta AS MontoOriginal, M.Nombre AS Moneda, V.idEscriturizacion,"
        " COALESCE(T.monto, 0) AS MontoTotal, COALESCE(T.pagado, 0) AS TotalPagado, COALESCE(S.saldo, 0) AS Saldo,"
        " COALESCE(T.impagas, 0) AS CuotasImpagas\n"
        "FROM Ventas V\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = V.idInmueble)\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Personas PC ON (PC.idPersona = V.idComprador)\n"
        "INNER JOIN Monedas M ON (M.idMoneda = V.idMoneda)\n"
        "LEFT JOIN V_SaldosVentas S ON (S.idVenta = V.idVenta)\n"
        "LEFT JOIN (SELECT F.idVenta, CAST(SUM(F.monto) AS BIGINT) AS monto,"
        " CAST(SUM(COALESCE(F.pagado, 0) + COALESCE(C.aCuenta, 0)) AS BIGINT) AS pagado,"
        " SUM(CASE WHEN F.fechaPago IS NULL THEN 1 ELSE 0 END) AS impagas"
        " FROM FormasDePagoVentas F LEFT JOIN (SELECT idPagoVenta, CAST(SUM(aCuenta) AS BIGINT) AS aCuenta"
        " FROM PagosACuentaDePagoVenta GROUP BY idPagoVenta) C ON (C.idPagoVenta = F.idFormaDePago)"
        " GROUP BY F.idVenta) T ON (T.idVenta = V.idVenta)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__\n"
        " AND ((:SoloConSaldo = 0) OR (COALESCE(S.saldo, 0) > 0))\n"
        " AND ((:VerCanceladas = 1) OR (COALESCE(V.cancelado, 0) = 0))\n"
        " AND (:idTipo = -1 OR I.idTipoInmueble = :idTipo) AND (:idPais = -1 OR I.idPais = :idPais)\n"
        " AND (:idProvincia = -1 OR I.idProvincia = :idProvincia)"
        " AND (:idLocalidad = -1 OR I.idLocalidad = :idLocalidad)\n"
        " AND (:idPropietario = -1 OR I.idPropietario = :idPropietario) AND (:idEstado = -1 OR I.idEstado = :idEstado)\n"
        " AND (:cantDormitorios = -1 OR I.cantDormitorios = :cantDormitorios)\n"
        " AND ((:idOperacion = -1 AND :idMoneda = -1 AND :rangoDePrecios = 0) OR EXISTS (SELECT 1 FROM"
        " OperacionesDeInmueble O WHERE O.idInmueble = V.idInmueble"
        " AND (:idOperacion = -1 OR (:idOperacion = -2 AND O.idOperacion IN (2, 3)) OR O.idOperacion = :idOperacion)"
        " AND (:idMoneda = -1 OR O.idMoneda = :idMoneda)"
        " AND (:rangoDePrecios = 0 OR (O.precio >= :precioDesde AND O.precio <= :precioHasta))))\n"
        " AND V.idEmpresa = :idEmpresa\n"
        "ORDER BY V.fecha DESC, V.idVenta DESC"));
    // The state is worked out per row from three query fields. CuotasImpagas counts the
    // instalments without fechaPago, while TotalPagado also adds payments on account: with two
    // instalments of 1000, the first paid and 300 on account of the second, TotalPagado is 1300
    // and CuotasImpagas is 1. A sale without instalments reads 0 in both.
    QTabla->AgregarCampoCalculado(QStringLiteral("Estado"), [](const Dataset &q) {
        return QVariant(TextoEstado(LeerBooleano(q.Valor(QStringLiteral("cancelado")), false),
                                    !q.Valor(QStringLiteral("idEscriturizacion")).isNull(),
                                    LeerEntero(q.Valor(QStringLiteral("CuotasImpagas")), 0) > 0));
    });
    // The first text of each column is the field it reads, so it has to match an alias of the
    // query or, for "Estado", the calculated field above.
    DBSG->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 85),
        Columna("TipoInmueble", "Tipo de Inmueble", FormatoColumna::Texto, 110),
        Columna("descripcionInternaInmueble", "Descripción Inmueble", FormatoColumna::Texto, 220),
        Columna("NuevoPropietario", "Comprador", FormatoColumna::Texto, 160),
        Columna("Telefonos", "Teléfono", FormatoColumna::Texto, 110),
        Columna("MontoTotal", "Monto Total", FormatoColumna::Importe, 100),
        Columna("TotalPagado", "Total Pagado", FormatoColumna::Importe, 100),
        Columna("Saldo", "Saldo", FormatoColumna::Importe, 100),
        Columna("Moneda", "Moneda", FormatoColumna::Texto, 80),
        Columna("Estado", "Estado", FormatoColumna::Texto, 160),
    });
    // The four texts are produced by TextoEstado itself, so they cannot drift from what the cells
    // show. In order: cancelled, deed with unpaid instalments, deed with everything paid, and no
    // deed.
    DBSG->Modelo()->SetEstados(QStringLiteral("Estado"),
                               {TextoEstado(true, false, false), TextoEstado(false, true, true),
                                TextoEstado(false, true, false), TextoEstado(false, false, false)});
    // Settled sales in green; cancelled ones with a balance in red.
    DBSG->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // The row being painted is read, not the current one. The balance is tested first, so a
        // cancelled sale that owes nothing is green and not red; a sale absent from the balances
        // view has Saldo 0 through COALESCE and is green too.
        const int fila = indice.row();
        if (LeerImporte(QTabla->Valor(fila, QStringLiteral("Saldo"))).EsCero())
            estilo.texto = QColor(0, 128, 0);
        else if (LeerBooleano(QTabla->Valor(fila, QStringLiteral("cancelado")), false))
            estilo.texto = QColor(Qt::red);
        else
            estilo.texto = QColor(Qt::black);
    });

    // Both boxes start unticked, so the list opens with sales of any balance and without the
    // cancelled ones. asignarParametros reads both boxes and needs them to exist by the time it is
    // called.
    CBSoloConSaldo = new QCheckBox(QStringLiteral("Ver solo ventas con saldo"), PBotoneraBaseABM);
    CBSoloConSaldo->setObjectName(QStringLiteral("CBSoloConSaldo"));
    CBVerCanceladas = new QCheckBox(QStringLiteral("Ver ventas canceladas"), PBotoneraBaseABM);
    CBVerCanceladas->setObjectName(QStringLiteral("CBVerCanceladas"));
    // The visible text goes through fromUtf8 because some captions carry accents, as in
    // "Escriturización"; the object names are plain ASCII, for which QLatin1String is enough.
    const auto accion = [this](const char *nombre, const char *texto) {
        return CrearAccionVentana(this, QLatin1String(nombre), QString::fromUtf8(texto));
    };
    AVerDetalle = accion("AVerDetalle", "Ver Detalle");
    ASeguimientoPagos = accion("ASeguimientoPagos", "Seguimiento de Pagos");
    AFiltrar = accion("AFiltrar", "Filtrar");
    ACancelarVenta = accion("ACancelarVenta", "Cancelar Venta");
    AReHabilitarVenta = accion("AReHabilitarVenta", "Re habilitar Venta");
    AAsentarEscriturizacion = accion("AAsentarEscriturizacion", "Asentar Escriturización");
    AVerEscriturizacion = accion("AVerEscriturizacion", "Ver Escriturización");
    AModificarEscriturizacion = accion("AModificarEscriturizacion", "Modificar Escriturización");
    ACancelarEscriturizacion = accion("ACancelarEscriturizacion", "Cancelar Escriturización");
    // Without a toolbar layout the actions are still reachable from the context menu, which is
    // filled separately below.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        int i = 0;
        // The index grows with each insertion, which keeps this order at the left end: the three
        // actions take positions 0 to 2 and the boxes 3 and 4, pushing whatever the bar already
        // held to the right.
        for (QAction *a : {ASeguimientoPagos, AVerDetalle, AFiltrar})
            barra->insertWidget(i++, BotonDeAccion(PBotoneraBaseABM, a));
        barra->insertWidget(i++, CBSoloConSaldo);
        barra->insertWidget(i, CBVerCanceladas);
    }
    // Each call inserts just before AAgregar, so the order of the calls is the order on screen:
    // follow-up, detail, separator, and then AAgregar.
    PopupMenu->insertAction(AAgregar, ASeguimientoPagos);
    PopupMenu->insertAction(AAgregar, AVerDetalle);
    PopupMenu->insertSeparator(AAgregar);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ACancelarVenta);
    PopupMenu->addAction(AReHabilitarVenta);
    PMEscriturizacion = PopupMenu->addMenu(QStringLiteral("Escriturización"));
    PMEscriturizacion->setObjectName(QStringLiteral("PMEscriturizacion"));
    for (QAction *a : {AAsentarEscriturizacion, AVerEscriturizacion, AModificarEscriturizacion,
                       ACancelarEscriturizacion})
        PMEscriturizacion->addAction(a);
    // What is allowed depends on the current row, which can change without the list being
    // processed again, so the actions are re-evaluated each time the menu opens.
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { ActualizarAcciones(); });
    // Routes every handler connected with it through Ejecutar. The member pointer is captured by
    // value because the connection outlives this constructor.
    const auto conectar = [this](QAction *a, void (TFVentas::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { Ejecutar([this, handler] { (this->*handler)(); }); });
    };
    conectar(AVerDetalle, &TFVentas::AVerDetalleExecute);
    conectar(ASeguimientoPagos, &TFVentas::ASeguimientoPagosExecute);
    conectar(AFiltrar, &TFVentas::AFiltrarExecute);
    conectar(ACancelarVenta, &TFVentas::ACancelarVentaExecute);
    conectar(AReHabilitarVenta, &TFVentas::AReHabilitarVentaExecute);
    conectar(AAsentarEscriturizacion, &TFVentas::AAsentarEscriturizacionExecute);
    conectar(AVerEscriturizacion, &TFVentas::AVerEscriturizacionExecute);
    conectar(AModificarEscriturizacion, &TFVentas::AModificarEscriturizacionExecute);
    conectar(ACancelarEscriturizacion, &TFVentas::ACancelarEscriturizacionExecute);
    // clicked is emitted when the user acts on the box and not on setChecked, so ticking it from
    // code does not run the query again.
    for (QCheckBox *c : {CBSoloConSaldo, CBVerCanceladas})
        connect(c, &QCheckBox::clicked, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    // The null slot removes every connection from the grid's double click to this window. Without
    // it, a handler already attached there would run as well as the follow-up connected next.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, ASeguimientoPagos, &QAction::trigger);
    // The filter has to hold its neutral values before asignarParametros first copies it into the
    // query.
    InicializarFiltroInmuebles(FiltroInmuebles);
}

// The order of the tests sets the precedence: cancellation hides everything else, and unpaid
// instalments matter only once there is a deed. A sale with 2 unpaid instalments is "Con pagos
// pendientes" with a deed and "Pendiente de Escriturización" without one, and the latter stays so
// even when every instalment is paid.
QString TFVentas::TextoEstado(bool cancelada, bool conEscritura, bool conCuotasImpagas)
{
    if (cancelada)
        return QStringLiteral("Venta Cancelada");
    if (conEscritura)
        return conCuotasImpagas ? QStringLiteral("Con pagos pendientes") : QStringLiteral("Finalizada");
    return QStringLiteral("Pendiente de Escriturización");
}

void TFVentas::AConfigurarABMExecute()
{
    // Fields and descriptions are paired by position, so an entry added to one list needs its
    // partner at the same place in the other. The fields carry the table aliases of the query (I,
    // TI, V, PC) and stop working if an alias is renamed there.
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("TI.Nombre"),
                      QStringLiteral("V.descripcionInternaInmueble"), QStringLiteral("PC.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Cód. Inmueble"), QStringLiteral("Tipo de Inmueble"),
                             QStringLiteral("Descripción Inmueble"), QStringLiteral("Comprador")};
    SetCampoBusqueda(QStringLiteral("V.descripcionInternaInmueble"));
    SetNombreListado(QStringLiteral("Listado de ventas"));
    SetTipoModulo(ModulosSistema.Ventas);
    SetCampoClave(QStringLiteral("idVenta"));
    // Gives the query its values already at configuration, before the list is processed for the
    // first time.
    asignarParametros();
}

// Copies the boxes, the property filter and the company into the query's parameters. Changing
// FiltroInmuebles or a box has no effect on the rows until this runs and the query is opened
// again; a new parameter in the SQL needs its line here.
void TFVentas::asignarParametros()
{
    QTabla->SetParametro(QStringLiteral("SoloConSaldo"), CBSoloConSaldo->isChecked() ? 1 : 0);
    QTabla->SetParametro(QStringLiteral("VerCanceladas"), CBVerCanceladas->isChecked() ? 1 : 0);
    const TFiltroInmuebles &f = FiltroInmuebles;
    // For each of these ids -1 switches its condition off: idTipo = -1 lets every type pass,
    // idTipo = 4 keeps sales whose property has type 4. They are compared with the property as it
    // is now, not with data stored in the sale.
    QTabla->SetParametro(QStringLiteral("idTipo"), f.idTipo);
    QTabla->SetParametro(QStringLiteral("idPais"), f.idPais);
    QTabla->SetParametro(QStringLiteral("idProvincia"), f.idProvincia);
    QTabla->SetParametro(QStringLiteral("idLocalidad"), f.idLocalidad);
    QTabla->SetParametro(QStringLiteral("idPropietario"), f.idPropietario);
    QTabla->SetParametro(QStringLiteral("idEstado"), f.idEstado);
    // Operation, currency and price range are tested together against one row of
    // OperacionesDeInmueble, so a property with the operation in one row and the currency in
    // another does not match. Here -1 means no condition and -2 accepts the operations 2 and 3.
    // When all three are off the EXISTS is skipped, and properties without any operation are
    // listed too.
    QTabla->SetParametro(QStringLiteral("idOperacion"), f.idOperacion);
    QTabla->SetParametro(QStringLiteral("idMoneda"), f.idMoneda);
    // With 0 the two prices below are ignored. With 1 both ends are included, and the price
    // compared is that of the property's operation, not the amount of the sale.
    QTabla->SetParametro(QStringLiteral("rangoDePrecios"), f.rangoDePrecios ? 1 : 0);
    QTabla->SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    QTabla->SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
    QTabla->SetParametro(QStringLiteral("cantDormitorios"), f.cantDormitorios);
    // The query keeps only the sales of :idEmpresa, which is not among the parameters set above.
    AsignarIdEmpresa(*QTabla);
}

// The parameters have to be set before the query opens, and the actions are evaluated last so that
// they reflect the row that is current after loading.
void TFVentas::AProcesarExecute()
{
    asignarParametros();
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
    ActualizarAcciones();
}

// The base goes first because ActualizarAcciones then narrows the buttons by the state of the row;
// in the opposite order the base could overwrite that result.
void TFVentas::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    ActualizarAcciones();
}

// Returns 0 on an empty list, the same value the editors receive for a new record, so callers
// check HayFilas before using it as an existing sale.
int TFVentas::IdVentaActual() const
{
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idVenta")), 0) : 0;
}

// False on an empty list as well, so its negation alone does not prove that there is an active
// sale; ActualizarAcciones combines it with HayFilas for that reason.
bool TFVentas::VentaActualCancelada() const
{
    return HayFilas() && LeerBooleano(QTabla->Valor(QStringLiteral("cancelado")), false);
}

// A sale has a deed exactly when its idEscriturizacion is not null.
bool TFVentas::VentaActualEscriturada() const
{
    return HayFilas() && !QTabla->Valor(QStringLiteral("idEscriturizacion")).isNull();
}

// Derives every state from four facts: a row, not cancelled, right to modify, and deed. For a
// cancelled sale and a user who may modify, detail, follow-up and re-enable are on, while modify,
// delete, cancel and the deed submenu are off.
void TFVentas::ActualizarAcciones()
{
    const bool hay = HayFilas();
    const bool activa = hay && !VentaActualCancelada();
    const bool modificar = Derechos::PuedeModificar(ModulosSistema.Ventas);
    const bool escritura = VentaActualEscriturada();
    // The deed is left out of this condition on purpose: the action stays available so that
    // AModificarExecute can explain why a sale with a deed cannot be changed.
    AModificar->setEnabled(activa && modificar);
    TB_Modificar->setEnabled(AModificar->isEnabled());
    AEliminar->setEnabled(activa && Derechos::PuedeEliminar(ModulosSistema.Ventas));
    TB_Eliminar->setEnabled(AEliminar->isEnabled());
    AVerDetalle->setEnabled(hay);
    ASeguimientoPagos->setEnabled(hay);
    ACancelarVenta->setEnabled(activa && modificar);
    // The counterpart of ACancelarVenta: for one row at most one of the two is enabled, and on an
    // empty list neither.
    AReHabilitarVenta->setEnabled(hay && !activa && modificar);
    PMEscriturizacion->setEnabled(activa && modificar);
    // Recording a deed needs a sale without one, and the three actions below need a sale with one,
    // so the two groups are never enabled together.
    AAsentarEscriturizacion->setEnabled(activa && modificar && !escritura);
    for (QAction *a : {AVerEscriturizacion, AModificarEscriturizacion, ACancelarEscriturizacion})
        a->setEnabled(activa && modificar && escritura);
}

void TFVentas::avisarFallo(const std::exception &e)
{
    MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
}

void TFVentas::AAgregarExecute()
{
    // The method is a public slot and can be called without the button, so it checks the action's
    // state itself.
    if (!AAgregar->isEnabled())
        return;
    Derechos::ExigirAlta(ModulosSistema.Ventas);
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.SetTextoGrabada(QStringLiteral("Se generó correctamente la nueva venta."));
    AgregarConEditor(editor);
}

void TFVentas::AModificarExecute()
{
    if (!HayFilas())
        return;
    // Tested before the enabled state so that the user gets the reason rather than silence; a sale
    // with a deed shows this message even when the action is disabled.
    if (VentaActualEscriturada()) {
        MensajeInformacion(QStringLiteral("La venta fue efectivizada( se completó la escriturización ), NO se puede "
                                          "modificar"));
        return;
    }
    if (!AModificar->isEnabled())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    // The name is taken from the row before editing, so the closing message names the buyer as
    // listed at that moment.
    const QString comprador = LeerTexto(QTabla->Valor(QStringLiteral("NuevoPropietario")));
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("M"), IdVentaActual());
    editor.SetTextoGrabada(QStringLiteral("Se modificó correctamente la venta del comprador ") + comprador);
    ModificarConEditor(editor);
}

// Demands no right of its own and reloads nothing afterwards, unlike the handlers that open the
// same editor to add or modify.
void TFVentas::AVerDetalleExecute()
{
    if (!HayFilas())
        return;
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("D"), IdVentaActual());
    Modal::Ejecutar(editor);
}

// Also the target of the grid's double click, so an empty selection is answered with a message
// instead of being ignored as in the other handlers.
void TFVentas::ASeguimientoPagosExecute()
{
    if (!HayFilas()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ninguna venta."));
        return;
    }
    TFSeguimientoDePagosVenta seguimiento(this);
    seguimiento.Inicializar(IdVentaActual());
    Modal::Ejecutar(seguimiento);
    // Refreshed whatever the dialog returns, since payments handled there alter the paid total,
    // the balance, the state and the colour of the row.
    ActualizarGrilla();
}

// Reads the current row without checking that there is one; AEliminarExecute makes sure of it
// before asking.
QString TFVentas::MensajeConfirmarEliminacion()
{
    return QStringLiteral("¿Confirma que desea ELIMINAR la venta del comprador ")
           + LeerTexto(QTabla->Valor(QStringLiteral("NuevoPropietario"))) + QStringLiteral(" ?");
}

void TFVentas::AEliminarExecute()
{
    if (!HayFilas())
        return;
    Derechos::ExigirBaja(ModulosSistema.Ventas);
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    // Handlers are tried in the order written, so the foreign key case has to precede the general
    // one. It returns without reloading because the sale is still there as shown; after any other
    // failure the list is read again, as it may no longer match the database.
    try {
        Ventas::EliminarVenta(ConexionDatos(), ContextoDeTrabajo::Actual(), IdVentaActual());
    } catch (const ErrorClaveForanea &e) {
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item ya que tiene relaciones con otras "
                                          "entidades del sistema.\n\n")
                           + TextoDeError(e));
        return;
    } catch (const std::exception &e) {
        avisarFallo(e);
        AProcesarExecute();
        return;
    }
    // Reloaded before the message, so that the deleted sale is already gone from the list while
    // the user reads it.
    AProcesarExecute();
    MensajeInformacion(MensajeEliminacionCorrecta());
}

void TFVentas::AFiltrarExecute()
{
    // The window is created by its registered name and used through its interface. The unique_ptr
    // destroys it on leaving the method even though it also has a parent; Qt then removes it from
    // the parent's children, so it is not deleted twice.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFFiltrosInmuebles, this));
    // Points into the same object as ventana and is valid only while that lives. It is null if no
    // window was created or if it lacks the interface, and then nothing happens.
    auto *filtros = dynamic_cast<ITFFiltrosInmuebles *>(ventana.get());
    if (!filtros)
        return;
    // Opens with the filter in force, so the user adjusts it rather than starting over; closing
    // without accepting leaves FiltroInmuebles and the list untouched.
    filtros->SetFiltro(FiltroInmuebles);
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    FiltroInmuebles = filtros->FiltroElegido();
    AProcesarExecute();
}

// Cancelling sale 15 gives "cancelar/15". Asking for it again finds the same text and keeps the
// key, so the attempt counts as a repeat; re-enabling it gives "rehabilitar/15", which drops the
// key, and a later cancellation drops it once more and is a save of its own. Each action therefore
// needs a text of its own.
void TFVentas::prepararAccion(const QString &accion, int idVenta)
{
    const QString cual = accion + QLatin1Char('/') + QString::number(idVenta);
    if (cual == m_accionAtada)
        return;
    m_grabacionAccion.Olvidar();
    m_accionAtada = cual;
}

void TFVentas::ACancelarVentaExecute()
{
    if (!HayFilas())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    // The cancellation window is registered for contracts and is borrowed here for sales, taking
    // from it a date and a reason.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFCancelarContrato, this));
    auto *cancelacion = dynamic_cast<ITFCancelarContrato *>(ventana.get());
    if (!cancelacion)
        return;
    // Only the title and the heading are adapted to a sale. If the window is not a TFFormBase it
    // keeps its own texts and the cancellation goes on.
    if (auto *f = dynamic_cast<TFFormBase *>(ventana.get())) {
        f->setWindowTitle(QStringLiteral("Cancelar Venta"));
        f->Panel3->setText(QStringLiteral("Cancelar Venta"));
    }
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // Sale, date and reason are copied once the window is accepted, and these same values go to
    // the key and to the save.
    const int idVenta = IdVentaActual();
    const QDate fecha = cancelacion->DTPFecha();
    const QString motivo = cancelacion->MMotivo();
    prepararAccion(QStringLiteral("cancelar"), idVenta);
    // A sale shown cancelled is not cancelled again, unless the list shows
    // the outcome of a cancellation whose answer was lost: the engine
    // answers that one.
    GrabarConClave(
        m_grabacionAccion,
        {.queNoSeHizo = QStringLiteral("la venta no se canceló"),
         .yaRegistrado = QStringLiteral("La cancelación de la venta ya había quedado registrada"),
         .hecho = QStringLiteral("Se canceló correctamente la venta."),
         .comprobar = [this] { return !VentaActualCancelada(); }},
        [&](const QString &, int id, const QDate &f, const QString &m, GrabacionUnica &g) {
            // Receives the values listed after it, in that order, plus the key. The unnamed text
            // is the action, which CancelarVenta does not need. Date and reason are in that list,
            // so they are part of what is saved, unlike the day in AReHabilitarVentaExecute.
            Ventas::CancelarVenta(ConexionDatos(), ContextoDeTrabajo::Actual(), id, f, m, g);
        },
        QStringLiteral("cancelar"), idVenta, fecha, motivo);
    // Unless cancelled sales are being shown, the sale just cancelled drops out of the list here.
    AProcesarExecute();
}

// The query hides cancelled sales by default, so a sale to re-enable is reached with "Ver ventas
// canceladas" ticked. That the row is still cancelled is checked by comprobar, not at the start.
void TFVentas::AReHabilitarVentaExecute()
{
    if (!HayFilas())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea RE HABILITAR la venta ?")) != ServicioMensajes::Si)
        return;
    const int idVenta = IdVentaActual();
    prepararAccion(QStringLiteral("rehabilitar"), idVenta);
    // Today is not part of what is saved: a repeat on another day is the same.
    GrabarConClave(
        m_grabacionAccion,
        {.queNoSeHizo = QStringLiteral("la venta no se re habilitó"),
         .yaRegistrado = QStringLiteral("La venta ya había quedado re habilitada"),
         .hecho = QStringLiteral("Se habilitó correctamente la venta."),
         .comprobar = [this] { return VentaActualCancelada(); }},
        [&](const QString &, int id, GrabacionUnica &g) {
            // The date is read inside the save and not passed in the list that follows, which is
            // what keeps it out of the comparison between attempts.
            Ventas::ReHabilitarVenta(ConexionDatos(), ContextoDeTrabajo::Actual(), id, Reloj::Hoy(), g);
        },
        QStringLiteral("rehabilitar"), idVenta);
    AProcesarExecute();
}

// Opens the deed's editor for the current sale in mode "A" (record), "M" (modify) or "D" (show),
// and returns whether it was accepted, which the first two callers use to decide on refreshing.
bool TFVentas::abrirEscriturizacion(const QString &modo)
{
    TFEscriturizacionABM dialogo(this);
    dialogo.Inicializar(modo, IdVentaActual());
    return Modal::Ejecutar(dialogo) == QDialog::Accepted;
}

void TFVentas::AAsentarEscriturizacionExecute()
{
    // Repeats the conditions of ActualizarAcciones because the slot can be called without going
    // through the menu.
    if (!HayFilas() || VentaActualCancelada() || VentaActualEscriturada())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    // The deed's editor says that it was recorded.
    if (abrirEscriturizacion(QStringLiteral("A")))
        ActualizarGrilla();
}

// Demands no right and ignores the result, since showing a deed leaves nothing to refresh.
void TFVentas::AVerEscriturizacionExecute()
{
    if (!HayFilas() || !VentaActualEscriturada())
        return;
    abrirEscriturizacion(QStringLiteral("D"));
}

void TFVentas::AModificarEscriturizacionExecute()
{
    if (!HayFilas() || VentaActualCancelada() || !VentaActualEscriturada())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    if (abrirEscriturizacion(QStringLiteral("M")))
        ActualizarGrilla();
}

void TFVentas::ACancelarEscriturizacionExecute()
{
    // A missing deed does not stop the method here; it is left to comprobar below, in the same way
    // that ACancelarVentaExecute leaves the cancelled state to its own.
    if (!HayFilas() || VentaActualCancelada())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea CANCELAR la escriturización de la venta ?"))
        != ServicioMensajes::Si)
        return;
    const int idVenta = IdVentaActual();
    // The text differs from "cancelar", so cancelling the deed of a sale and cancelling the sale
    // itself never pass for repeats of each other.
    prepararAccion(QStringLiteral("cancelar escritura"), idVenta);
    GrabarConClave(
        m_grabacionAccion,
        {.queNoSeHizo = QStringLiteral("la escriturización no se canceló"),
         .yaRegistrado = QStringLiteral("La cancelación de la escriturización ya había quedado registrada"),
         .hecho = QStringLiteral("Se canceló correctamente la escriturización"),
         .comprobar = [this] { return VentaActualEscriturada(); }},
        [&](const QString &, int id, GrabacionUnica &g) {
            Ventas::CancelarEscritura(ConexionDatos(), ContextoDeTrabajo::Actual(), id, g);
        },
        QStringLiteral("cancelar escritura"), idVenta);
    ActualizarGrilla();
}

// ================================================================ reservations

TFReservasDeVenta::TFReservasDeVenta(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FReservasDeVenta"));
    setWindowTitle(QStringLiteral("Altas, Bajas y modificaciones de reservas de Venta"));
    Panel3->setText(QStringLiteral("Listado de reservas de venta"));
    // The list has no print.
    AImprimir->setVisible(false);
    // A reservation is pending while its idVenta is null. The owner's name is the text stored in
    // the reservation, whereas the telephone comes from the property's present owner, so after a
    // change of owner they can belong to different people. That owner is joined with LEFT JOIN so
    // that a property without one does not remove the reservation from the list.
    QTabla->SetSQL(QStringLiteral(
        "SELECT RV.idReserva, RV.idInmueble, RV.fecha, I.codigo, TI.Nombre AS TipoInmueble,"
        " RV.descripcionInternaInmueble, RV.propietarioAlaFecha AS Propietario, PP.Telefonos AS TelPropietario,"
        " PC.Nombre AS Comprador, PC.Telefonos AS TelComprador, RV.montoTotalVenta AS MontoTotal, M.Nombre AS Moneda,"
        " CASE WHEN RV.idVenta IS NULL THEN 'Pendiente' ELSE 'Efectivizada' END AS estato, RV.idVenta\n"
        "FROM ReservasDeVenta RV\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = RV.idInmueble)\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Personas PC ON (PC.idPersona = RV.idComprador)\n"
        "INNER JOIN Monedas M ON (M.idMoneda = RV.idMoneda)\n"
        "LEFT JOIN Personas PP ON (PP.idPersona = I.idPropietario)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND ((:SoloPendientes = 0) OR (RV.idVenta IS NULL))\n"
        " AND RV.idEmpresa = :idEmpresa\n"
        "ORDER BY RV.fecha DESC, RV.idReserva DESC"));
    // The state column is called "estato" in the query; the column and SetEstados have to use that
    // same spelling.
    DBSG->Modelo()->DefinirColumnas({
        Columna("fecha", "Fecha", FormatoColumna::Fecha, 85),
        Columna("codigo", "Cód. Inmueble", FormatoColumna::Texto, 80),
        Columna("TipoInmueble", "Tipo de Inmueble", FormatoColumna::Texto, 110),
        Columna("descripcionInternaInmueble", "Descripción Inmueble", FormatoColumna::Texto, 200),
        Columna("Propietario", "Propietario", FormatoColumna::Texto, 150),
        Columna("TelPropietario", "Tel. Propietario", FormatoColumna::Texto, 100),
        Columna("Comprador", "Comprador", FormatoColumna::Texto, 150),
        Columna("TelComprador", "Tel. Comprador", FormatoColumna::Texto, 100),
        Columna("MontoTotal", "Monto Total", FormatoColumna::Importe, 100),
        Columna("Moneda", "Moneda", FormatoColumna::Texto, 80),
        Columna("estato", "Estado", FormatoColumna::Texto, 90),
    });
    // These two texts have to equal the literals of the CASE in the query.
    DBSG->Modelo()->SetEstados(QStringLiteral("estato"), {QStringLiteral("Pendiente"), QStringLiteral("Efectivizada")});
    CBSoloPendientes = new QCheckBox(QStringLiteral("  Ver solo reservas pendientes"), PBotoneraBaseABM);
    CBSoloPendientes->setObjectName(QStringLiteral("CBSoloPendientes"));
    // The list starts with pending reservations only, the opposite of the sales list, whose boxes
    // start unticked.
    CBSoloPendientes->setChecked(true);
    AVerDetalle = CrearAccionVentana(this, QStringLiteral("AVerDetalle"), QStringLiteral("Ver Detalle"));
    AEfectivizarVenta =
        CrearAccionVentana(this, QStringLiteral("AEfectivizarVenta"), QStringLiteral("Efectivizar Venta"));
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        barra->insertWidget(0, BotonDeAccion(PBotoneraBaseABM, AEfectivizarVenta));
        barra->insertWidget(1, BotonDeAccion(PBotoneraBaseABM, AVerDetalle));
        barra->insertWidget(2, CBSoloPendientes);
    }
    PopupMenu->insertAction(AAgregar, AEfectivizarVenta);
    PopupMenu->insertAction(AAgregar, AVerDetalle);
    PopupMenu->insertSeparator(AAgregar);
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] { actualizarAcciones(); });
    connect(AVerDetalle, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetalleExecute(); }); });
    connect(AEfectivizarVenta, &QAction::triggered, this, [this] { Ejecutar([this] { AEfectivizarVentaExecute(); }); });
    connect(CBSoloPendientes, &QCheckBox::clicked, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    // Here the double click shows the detail, in place of whatever this window had attached to it.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, AVerDetalle, &QAction::trigger);
}

void TFReservasDeVenta::AConfigurarABMExecute()
{
    // Paired by position with the descriptions below. The owner is searched by the name stored in
    // the reservation, the same one the column shows.
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("TI.Nombre"),
                      QStringLiteral("RV.descripcionInternaInmueble"), QStringLiteral("RV.propietarioAlaFecha"),
                      QStringLiteral("PC.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Cód. Inmueble"), QStringLiteral("Tipo de Inmueble"),
                             QStringLiteral("Descripción Inmueble"), QStringLiteral("Propietario"),
                             QStringLiteral("Comprador")};
    SetCampoBusqueda(QStringLiteral("RV.descripcionInternaInmueble"));
    SetNombreListado(QStringLiteral("Listado de reservas de venta"));
    SetTipoModulo(ModulosSistema.Ventas);
    SetCampoClave(QStringLiteral("idReserva"));
    QTabla->SetParametro(QStringLiteral("SoloPendientes"), CBSoloPendientes->isChecked() ? 1 : 0);
    AsignarIdEmpresa(*QTabla);
}

// The box is read again on every run because it may have changed since configuration; its value
// counts only once the query is reopened.
void TFReservasDeVenta::AProcesarExecute()
{
    QTabla->SetParametro(QStringLiteral("SoloPendientes"), CBSoloPendientes->isChecked() ? 1 : 0);
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
    actualizarAcciones();
}

void TFReservasDeVenta::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    actualizarAcciones();
}

int TFReservasDeVenta::IdReservaActual() const
{
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idReserva")), 0) : 0;
}

// The link to a sale is what makes a reservation effected, the same test the query uses for its
// state text.
bool TFReservasDeVenta::ReservaActualEfectivizada() const
{
    return HayFilas() && !QTabla->Valor(QStringLiteral("idVenta")).isNull();
}

// Needs a current row; its callers check HayFilas first.
QString TFReservasDeVenta::comprador() const
{
    return LeerTexto(QTabla->Valor(QStringLiteral("Comprador")));
}

// Handles only the two actions of this window. Modify and delete are not touched here: their
// handlers refuse an effected reservation with a message. Turning one into a sale asks for the
// right to add, because it creates a sale.
void TFReservasDeVenta::actualizarAcciones()
{
    const bool pendiente = HayFilas() && !ReservaActualEfectivizada();
    AVerDetalle->setEnabled(HayFilas());
    AEfectivizarVenta->setEnabled(pendiente && Derechos::PuedeAgregar(ModulosSistema.Ventas));
}

QString TFReservasDeVenta::MensajeConfirmarEliminacion()
{
    return QStringLiteral("¿Confirma que desea eliminar la reserva del comprador ") + comprador()
           + QStringLiteral(" ?");
}

void TFReservasDeVenta::AAgregarExecute()
{
    if (!AAgregar->isEnabled())
        return;
    Derechos::ExigirAlta(ModulosSistema.Ventas);
    TFReservaDeVentaABM editor(this);
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.SetTextoGrabada(QStringLiteral("Se generó correctamente la nueva reserva de venta."));
    AgregarConEditor(editor);
}

void TFReservasDeVenta::AModificarExecute()
{
    if (!HayFilas())
        return;
    // Comes before the enabled check so that the reason is shown even when the action is disabled.
    if (ReservaActualEfectivizada()) {
        MensajeInformacion(QStringLiteral("La reserva fue efectivizada, NO se puede modificar"));
        return;
    }
    if (!AModificar->isEnabled())
        return;
    Derechos::ExigirModificacion(ModulosSistema.Ventas);
    const QString nombre = comprador();
    TFReservaDeVentaABM editor(this);
    editor.Inicializar(QStringLiteral("M"), IdReservaActual());
    editor.SetTextoGrabada(QStringLiteral("Se modificó correctamente la reserva del comprador ") + nombre);
    ModificarConEditor(editor);
}

void TFReservasDeVenta::AEliminarExecute()
{
    if (!HayFilas())
        return;
    // An effected reservation is refused before the right is demanded and before any question is
    // asked.
    if (ReservaActualEfectivizada()) {
        MensajeInformacion(QStringLiteral("La reserva fue efectivizada, NO se puede eliminar"));
        return;
    }
    Derechos::ExigirBaja(ModulosSistema.Ventas);
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    // All failures are treated alike: warning, then reload, so that the list shows what the
    // database holds after the failed attempt.
    try {
        Ventas::EliminarReserva(ConexionDatos(), ContextoDeTrabajo::Actual(), IdReservaActual());
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        AProcesarExecute();
        return;
    }
    AProcesarExecute();
    MensajeInformacion(MensajeEliminacionCorrecta());
}

void TFReservasDeVenta::AVerDetalleExecute()
{
    if (!HayFilas())
        return;
    TFReservaDeVentaABM editor(this);
    editor.Inicializar(QStringLiteral("D"), IdReservaActual());
    Modal::Ejecutar(editor);
}

// Adds a sale, not a reservation: TFVentaABM is opened as for a new sale, with id 0, and then
// loaded from the current reservation.
void TFReservasDeVenta::AEfectivizarVentaExecute()
{
    if (!HayFilas() || ReservaActualEfectivizada())
        return;
    Derechos::ExigirAlta(ModulosSistema.Ventas);
    TFVentaABM editor(this);
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.CargarDesdeReserva(IdReservaActual());
    editor.SetTextoGrabada(QStringLiteral("Se efectivizó correctamente la venta.\nIngrese al listado de ventas para "
                                          "realizar el seguimiento de la misma."));
    // The dialog is run directly and not through AgregarConEditor, since the new record is not a
    // row of this list. After reloading, the reservation drops out if only pending ones are shown
    // and it now has its idVenta.
    if (Modal::Ejecutar(editor) == QDialog::Accepted)
        AProcesarExecute();
}
