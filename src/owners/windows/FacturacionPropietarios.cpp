/*
 * Lists the stored fee invoices of a date range with their total, count and average, and opens the
 * editor to add or view one. The constructor gives the base report form its query and columns,
 * FormShow sets the current month and the user's rights, and AProcesarExecute assigns the company
 * before the query runs. Once the query is open, qInformeAfterOpen fills m_totales, which the
 * calculated field "totalFactura" looks up. Grid, footer and printed list all read that field, so
 * they show the same amounts.
 */
#include "owners/windows/FacturacionPropietarios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "owners/windows/FacturacionPropietarioABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace {
// Shared by the window, the print preview and the heading of the printed list.
const QString kTitulo = QStringLiteral("Liquidación de honorarios");
}

TFFacturacionPropietarios::TFFacturacionPropietarios(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FFacturacionPropietarios"));
    setWindowTitle(kTitulo);
    Panel3->setText(QStringLiteral("Liquidación de honorarios, desde aquí podrá realizar un seguimiento de sus "
                                   "facturaciones de honorarios."));
    SetNombreListado(QStringLiteral("Listado de facturación de honorarios"));
    // An invoice without a property type or a known currency is still listed, thanks to the left
    // joins, but one whose owner or property row is missing drops out. A null currency counts as
    // id 1. The COALESCE calls in Inmueble matter because joining a null makes the whole text
    // null: with no code, type "Casa" and address "Mitre 10" the result is "( ) Casa En Mitre 10".
    qInforme->SetSQL(QStringLiteral(
        "SELECT FPE.idFactura, FPE.fecha, FPE.total, FPE.nroSucursal, FPE.nroComprobante, PE.Nombre AS Propietario, "
        "M.Nombre AS Moneda, '( ' || COALESCE(I.codigo, '') || ') ' || COALESCE(T.Nombre, '') || ' En ' || "
        "COALESCE(I.direccion, '') AS Inmueble "
        "FROM FacturasPropietariosEnc FPE INNER JOIN Personas PE ON (PE.idPersona = FPE.idPropietario) "
        "INNER JOIN Inmuebles I ON (I.idInmueble = FPE.idInmueble) "
        "LEFT JOIN TiposDeInmuebles T ON (T.idTipo = I.idTipoInmueble) "
        "LEFT JOIN Monedas M ON (M.idMoneda = COALESCE(FPE.idMoneda, 1)) "
        "WHERE I.idEmpresa = :idEmpresa AND FPE.idEmpresa = :idEmpresa AND FPE.fecha >= :FechaDesde "
        "AND FPE.fecha <= :FechaHasta AND __FILTRO_DE_BUSQUEDA__ "
        "ORDER BY FPE.nroComprobante DESC, FPE.fecha DESC"));
    SetCampoClave(QStringLiteral("idFactura"));
    // Built from two query fields for display only. Sorting in the query uses nroComprobante
    // itself, so the newest numbers come first whatever this text looks like.
    qInforme->AgregarCampoCalculado(QStringLiteral("Comprobante"), [](const Dataset &q) -> QVariant {
        return ComprobanteFacturaHonorarios(LeerEntero(q.Valor("nroSucursal"), 1),
                                            q.Valor("nroComprobante").toLongLong());
    });
    // The total as the invoice's detail shows it: its fees in cents added.
    qInforme->AgregarCampoCalculado(QStringLiteral("totalFactura"), [this](const Dataset &q) -> QVariant {
        // The query opens before qInformeAfterOpen refills m_totales, so a row may be asked for
        // its total while its id is not in the map. It then shows the stored total, adjusted by
        // ImporteComoSeMuestra.
        const auto it = m_totales.constFind(LeerEntero(q.Valor("idFactura"), 0));
        return it != m_totales.constEnd() ? it->AVariant() : ImporteComoSeMuestra(LeerImporte(q.Valor("total"))).AVariant();
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"fecha", "Fecha", true, 90, FormatoColumna::Fecha},
        {"Propietario", "Propietario", true, 220, FormatoColumna::Texto},
        {"Inmueble", "Inmueble", true, 300, FormatoColumna::Texto},
        {"totalFactura", "Total", true, 110, FormatoColumna::Importe},
        {"Moneda", "Moneda", true, 90, FormatoColumna::Texto},
        {"Comprobante", "Comprobante", true, 120, FormatoColumna::Texto},
    });

    // Totals: "Total:", "Cantidad:", "Promedio:".
    for (QLabel *l : PTotales->findChildren<QLabel *>())
        if (l->text() == QLatin1String("Total ->"))
            l->setText(QStringLiteral("Total:"));
    // The labels are created only if the totals panel has a horizontal layout. Otherwise both
    // pointers stay null, which is why qInformeAfterOpen tests them before use.
    if (auto *l = qobject_cast<QHBoxLayout *>(PTotales->layout())) {
        lbCantidad = new QLabel(QStringLiteral("0"), PTotales);
        lbCantidad->setObjectName(QStringLiteral("lbCantidad"));
        lbPromedio = new QLabel(QStringLiteral("0,00"), PTotales);
        lbPromedio->setObjectName(QStringLiteral("lbPromedio"));
        lbPromedio->setFont(lbTotal->font());
        lbCantidad->setFont(lbTotal->font());
        l->addSpacing(20);
        l->addWidget(new QLabel(QStringLiteral("Cantidad:"), PTotales));
        l->addWidget(lbCantidad);
        l->addSpacing(20);
        l->addWidget(new QLabel(QStringLiteral("Promedio:"), PTotales));
        l->addWidget(lbPromedio);
    }

    ANuevaFacturacion = new QAction(QStringLiteral("Nueva Facturación"), this);
    ANuevaFacturacion->setObjectName(QStringLiteral("ANuevaFacturacion"));
    AVerDetalle = new QAction(QStringLiteral("Ver Detalle"), this);
    AVerDetalle->setObjectName(QStringLiteral("AVerDetalle"));
    AEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AEliminar->setObjectName(QStringLiteral("AEliminar"));
    AWebAfip = new QAction(QStringLiteral("Ir a la Web de AFIP ( facturación electrónica) "), this);
    AWebAfip->setObjectName(QStringLiteral("AWebAfip"));
    // Each position is looked up after the previous insertion, so the order of these lines counts.
    // This button goes first; value(1) is then the old first button, and the AFIP one lands just
    // before it. The menu is built the same way: detail, new, delete.
    TBBotones->insertAction(TBBotones->actions().value(0), ANuevaFacturacion);
    TBBotones->insertAction(TBBotones->actions().value(1), AWebAfip);
    PMGrilla->insertAction(PMGrilla->actions().value(0), AVerDetalle);
    PMGrilla->insertAction(PMGrilla->actions().value(1), ANuevaFacturacion);
    PMGrilla->insertAction(PMGrilla->actions().value(2), AEliminar);
    PMGrilla->setDefaultAction(AVerDetalle);
    connect(ANuevaFacturacion, &QAction::triggered, this, &TFFacturacionPropietarios::ANuevaFacturacionExecute);
    connect(AVerDetalle, &QAction::triggered, this, &TFFacturacionPropietarios::AVerDetalleExecute);
    connect(AEliminar, &QAction::triggered, this, &TFFacturacionPropietarios::AEliminarExecute);
    connect(AWebAfip, &QAction::triggered, this, &TFFacturacionPropietarios::AWebAfipExecute);
    // A default action is only highlighted in the menu, so the double click needs its own
    // connection.
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, &TFFacturacionPropietarios::AVerDetalleExecute);
    // Dates set while the window is hidden do not run the query; once it is visible, changing
    // either date refreshes the list.
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, [this] {
        if (isVisible())
            AProcesarExecute();
    });
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, [this] {
        if (isVisible())
            AProcesarExecute();
    });
}

// The default is needed twice: LeerIniInstalacion receives it for a missing setting, and the last
// line covers a setting that exists but is blank.
QString TFFacturacionPropietarios::DireccionWebAfip()
{
    const QString defecto = QStringLiteral("https://auth.afip.gob.ar/contribuyente_/login.xhtml");
    const QString v = LeerIniInstalacion(QStringLiteral("AFIP"), QStringLiteral("UrlWebAFIP"), defecto).trimmed();
    return v.isEmpty() ? defecto : v;
}

void TFFacturacionPropietarios::FormShow()
{
    // Read once, so that the year, month and last day all come from the same date even if midnight
    // passes meanwhile.
    const QDate hoy = Reloj::Hoy();
    {
        // Sets the whole current month, for example 1 to 29 February 2024 for any day in it. The
        // blockers stop the first change from running the query with one new date and one old one.
        const QSignalBlocker b1(dtpFechaDesde), b2(dtpFechaHasta);
        dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
        dtpFechaHasta->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    }
    const int alquileres = ModulosSistema.Alquileres;
    ANuevaFacturacion->setEnabled(Derechos::PuedeAgregar(alquileres));
    AEliminar->setEnabled(Derechos::PuedeEliminar(alquileres));
    // Called last, so the base form's own work on showing already finds the date range and the
    // permissions in place.
    TFFormBaseInforme::FormShow();
}

void TFFacturacionPropietarios::AConfigurarInformeExecute()
{
    // The two lists go in pairs by position: the first field is described as "Propietario", the
    // second as "Comprobante". The field names use the PE and FPE aliases of the query, so a
    // change of alias there has to be repeated here.
    CamposBusqueda = {QStringLiteral("PE.Nombre"), QStringLiteral("FPE.nroComprobante")};
    DescripcionesBusqueda = {QStringLiteral("Propietario"), QStringLiteral("Comprobante")};
    SetCampoBusqueda(QStringLiteral("PE.Nombre"));
    SetNombreListado(QStringLiteral("Listado de facturación de honorarios"));
}

void TFFacturacionPropietarios::AProcesarExecute()
{
    // The company is assigned on each run and must come before the base call, because the query
    // filters by :idEmpresa.
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// Runs after each opening of the query. The order matters: m_totales has to be read before the
// footer is added up, or the sum would use the totals of the previous run or the stored ones.
void TFFacturacionPropietarios::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    m_totales = TotalesDeFacturasHonorarios(ConexionDatos(), ContextoDeTrabajo::Actual(), FechaDesde(), FechaHasta());
    // Rows already painted may show totals from before the map was refilled, so the grid is drawn
    // again.
    DBSGInforme->viewport()->update();
    // The rows as shown added.
    MostrarTotal(QStringLiteral("totalFactura"));
    const Importe total = TotalDeColumna(QStringLiteral("totalFactura"));
    const int n = qInforme->CantidadFilas();
    if (lbCantidad)
        lbCantidad->setText(QString::number(n));
    // With no rows the average is zero, which avoids dividing by zero. Three invoices adding up to
    // 100,00 show 33,33.
    if (lbPromedio)
        lbPromedio->setText(FormatearImporte(n > 0 ? total.DividirEntero(n) : Importe(), 2));
}

void TFFacturacionPropietarios::ANuevaFacturacionExecute()
{
    // The slot can also be called directly, so the permission set in FormShow is checked here too.
    if (!ANuevaFacturacion->isEnabled())
        return;
    TFFacturacionPropietarioABM editor(this);
    // The connection has to be set before Inicializar, which already reads the currencies and the
    // next number.
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    // Read again however the editor ended: an invoice that an attempt of
    // unknown outcome stored shows even when its repeat was refused or
    // abandoned.
    Modal::Ejecutar(editor);
    AProcesarExecute();
}

void TFFacturacionPropietarios::AVerDetalleExecute()
{
    if (qInforme->Vacio()) {
        MensajeAdvertencia(QStringLiteral("No seleccionó ninguna factura."));
        return;
    }
    PosicionGuardada posicion(*qInforme);
    // Inicializar reads the invoice and may throw, for example on a database error; the warning
    // then replaces the detail window. No reload follows, since mode "D" saves nothing.
    try {
        TFFacturacionPropietarioABM detalle(this);
        detalle.SetConexion(&ConexionDatos());
        detalle.Inicializar(QStringLiteral("D"), LeerEntero(qInforme->Valor("idFactura"), 0));
        Modal::Ejecutar(detalle);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
}

void TFFacturacionPropietarios::AEliminarExecute()
{
    if (qInforme->Vacio() || !AEliminar->isEnabled())
        return;
    // Closing the question, or giving an answer other than yes, deletes nothing.
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la Facturación seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    try {
        EliminarFacturaHonorarios(ConexionDatos(), ContextoDeTrabajo::Actual(),
                                  LeerEntero(qInforme->Valor("idFactura"), 0));
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        // Leaves the list as it is and skips the success message.
        return;
    }
    // The list is read again before the message appears, so the deleted invoice is already gone
    // from the grid behind it.
    AProcesarExecute();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente la facturación al propietario."));
}

void TFFacturacionPropietarios::AWebAfipExecute()
{
    // On failure the message includes the configured address, so the user can see which one was
    // tried.
    if (!AbrirDireccion(DireccionWebAfip(), {QStringLiteral("https")}))
        MensajeInformacion(QStringLiteral("No se pudo abrir la página web de AFIP (%1).").arg(DireccionWebAfip()));
}

void TFFacturacionPropietarios::AImprimirExecute()
{
    if (!HayFilas())
        return;
    TFFacturacionPropietariosImp impresion(*qInforme);
    // Hands over the dates on the form, the same ones the query and the totals were asked for.
    impresion.SetRangoFechas(FechaDesde(), FechaHasta());
    impresion.Previsualizar(kTitulo, this);
}

// Columns refer to dataset fields by name, including the calculated "totalFactura", so the amounts
// printed are those of the grid. Renaming a field in the query has to be repeated here.
TFFacturacionPropietariosImp::TFFacturacionPropietariosImp(const Dataset &facturas)
{
    SetTitulo(kTitulo);
    QuickRep1.SetDataset(facturas);
    // The property column takes whatever width the fixed ones leave. With a usable width of 190 it
    // starts at 72 and is 63 wide, the total starts at 135 and the currency at 165, ending exactly
    // at 190. Changing one width means adjusting the 72, 55 and 25 used below.
    const double ancho = QuickRep1.AnchoUtil();
    // An invalid or null date prints as an empty cell, because toString gives an empty text for
    // it.
    const FormatoValor fecha = [](const QVariant &v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };
    const FormatoValor importe = [](const QVariant &v) { return FormatearImporte(LeerImporte(v), 2); };
    AgregarColumna(0, 22, QStringLiteral("Fecha"), QStringLiteral("fecha"), fecha);
    AgregarColumna(22, 50, QStringLiteral("Propietario"), QStringLiteral("Propietario"));
    AgregarColumna(72, ancho - 72 - 55, QStringLiteral("Inmueble"), QStringLiteral("Inmueble"));
    AgregarColumna(ancho - 55, 30, QStringLiteral("Total"), QStringLiteral("totalFactura"), importe, true);
    AgregarColumna(ancho - 25, 25, QStringLiteral("Moneda"), QStringLiteral("Moneda"));
}
