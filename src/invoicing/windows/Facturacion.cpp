/*
 * Lists a company's electronic vouchers between two dates and runs the actions on them: issue,
 * view, check pending ones and delete. The constructor sets the query and builds the controls.
 * AProcesarExecute binds the five switches and the company before the base class loads, and
 * qInformeAfterOpen turns the loaded rows into count, total and enabled buttons. Issuing, checking
 * and confirmed deletion end by running AProcesarExecute again, so the grid follows the database.
 * Slots are started through Ejecutar, and dialogs get the connection or voucher data before they
 * are shown.
 */
#include "invoicing/windows/Facturacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/windows/ControlesFacturacion.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/engine/GrabacionComprobantes.h"
#include "invoicing/windows/ObtieneCAE_Electronico.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "invoicing/interface/RegistroFacturacion.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QToolBar>

// The query computes signed amounts in an inner SELECT and puts the search marker outside it,
// where aliases such as CuitCliente can be named. A credit note with neto 100, neto2 50 and exento
// 10 gives Neto -160, while an invoice with the same figures gives 160. Each kind switch works by
// short circuit: with verNC = 1 the condition holds for all rows, with verNC = 0 it keeps only
// rows whose tipo is not 'NC'. A null terceros counts as not being on behalf of a third party.
TFFacturacion::TFFacturacion(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FFacturacion"));
    setWindowTitle(QStringLiteral("Listado de facturas electrónicas"));
    Panel3->setText(QStringLiteral("Listado de comprobantes electrónicos AFIP"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron comprobantes"));

    // The voucher's totals: "Neto" is what it holds without VAT (the net of
    // both rates and the exempt amount), "IVA" the VAT of both rates. Credit
    // notes subtract: their amounts come negated.
    qInforme->SetSQL(QStringLiteral(
        "SELECT * FROM ("
        " SELECT F.idFactura, F.fecha AS Fecha, F.tipo AS Tipo, F.nro AS Nro, F.NombreCliente,"
        " F.CUITCliente AS CuitCliente, F.formaDePago AS FormaDePago, F.tipo || '-' || F.nro AS Comprobante,"
        " F.idCliente AS IdCliente,"
        " CASE WHEN F.tipo = 'NC' THEN -1 ELSE 1 END"
        " * (COALESCE(F.neto, 0) + COALESCE(F.neto2, 0) + COALESCE(F.exento, 0)) AS Neto,"
        " CASE WHEN F.tipo = 'NC' THEN -1 ELSE 1 END * (COALESCE(F.iva, 0) + COALESCE(F.iva2, 0)) AS IVA,"
        " CASE WHEN F.tipo = 'NC' THEN -F.iva2 ELSE F.iva2 END AS IVA2,"
        " CASE WHEN F.tipo = 'NC' THEN -F.total ELSE F.total END AS Total,"
        " F.anul AS Anul, COALESCE(F.CAE, '') AS Cae,"
        " CASE WHEN F.EnProduccion = 1 THEN 'Sí' ELSE 'NO' END AS EnProduccionAFIP,"
        " CASE WHEN COALESCE(F.terceros, 0) = 1 THEN 'Sí' ELSE 'NO' END AS FacturadoTercero,"
        " F.CUITTercero AS CuitTercero, F.NombreTercero, F.EnProduccion, F.terceros, F.estadoAFIP AS EstadoAFIP,"
        " CASE F.estadoAFIP WHEN 'A' THEN 'Autorizado' WHEN 'P' THEN 'Pendiente' WHEN 'R' THEN 'No autorizado'"
        " ELSE '' END AS Estado,"
        " S.Descripcion AS PuntoVta"
        " FROM FacturasEnc F LEFT JOIN Sucursales S ON (S.idSucursal = F.idSucursal)"
        " WHERE F.idEmpresa = :idEmpresa AND F.fecha >= :FechaDesde AND F.fecha <= :FechaHasta"
        " AND (:verFA = 1 OR F.tipo <> 'FA') AND (:verRC = 1 OR F.tipo <> 'RC')"
        " AND (:verNC = 1 OR F.tipo <> 'NC') AND (:verND = 1 OR F.tipo <> 'ND')"
        " AND (:verTerceros = 1 OR COALESCE(F.terceros, 0) = 0)"
        ") X WHERE __FILTRO_DE_BUSQUEDA__"
        " ORDER BY Fecha, Comprobante"));
    // idFactura has no visible column, yet viewing, deleting and finding a new voucher all read it
    // from the row, so the query has to keep returning it.
    SetCampoClave(QStringLiteral("idFactura"));

    // The first name of each column has to match an alias of the query. "Estado" shows the
    // readable text, while the raw EstadoAFIP and EnProduccion values stay in the row without a
    // column because AElimnarExecute decides on them.
    DBSGInforme->Modelo()->DefinirColumnas({
        Columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 85),
        Columna(QStringLiteral("Tipo"), QStringLiteral("Tipo"), FormatoColumna::Texto, 45),
        Columna(QStringLiteral("Nro"), QStringLiteral("Nro Comprobante"), FormatoColumna::Texto, 130),
        Columna(QStringLiteral("NombreCliente"), QStringLiteral("Cliente"), FormatoColumna::Texto, 220),
        Columna(QStringLiteral("CuitCliente"), QStringLiteral("CUIT"), FormatoColumna::Texto, 110),
        Columna(QStringLiteral("Neto"), QStringLiteral("Neto"), FormatoColumna::Importe, 100),
        Columna(QStringLiteral("IVA"), QStringLiteral("IVA"), FormatoColumna::Importe, 90),
        Columna(QStringLiteral("Total"), QStringLiteral("Total"), FormatoColumna::Importe, 110),
        Columna(QStringLiteral("Cae"), QStringLiteral("Cae"), FormatoColumna::Texto, 130),
        Columna(QStringLiteral("Estado"), QStringLiteral("Estado AFIP"), FormatoColumna::Texto, 95),
        Columna(QStringLiteral("FacturadoTercero"), QStringLiteral("A nombre de terceros"), FormatoColumna::Texto, 80),
        Columna(QStringLiteral("CuitTercero"), QStringLiteral("CUIT tercero"), FormatoColumna::Texto, 110),
        Columna(QStringLiteral("NombreTercero"), QStringLiteral("Nombre tercero"), FormatoColumna::Texto, 160),
        Columna(QStringLiteral("EnProduccionAFIP"), QStringLiteral("En Producción"), FormatoColumna::Texto, 80),
        Columna(QStringLiteral("PuntoVta"), QStringLiteral("Punto de venta"), FormatoColumna::Texto, 150),
    });

    // The five switches, beside the dates.
    auto *switches = new QGroupBox(QStringLiteral("Ver"), AreaCliente());
    switches->setObjectName(QStringLiteral("GBTipos"));
    auto *l = new QHBoxLayout(switches);
    // Takes the pointer by reference so that the call fills the member itself. The box is checked
    // before its signal is connected, so building the window does not start a load; after that
    // each toggle reloads the list.
    auto casilla = [&](QCheckBox *&destino, const QString &texto, const QString &nombre) {
        destino = new QCheckBox(texto, switches);
        destino->setObjectName(nombre);
        destino->setChecked(true);
        l->addWidget(destino);
        connect(destino, &QCheckBox::toggled, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    };
    casilla(CBFacturas, QStringLiteral("Facturas"), QStringLiteral("CBFacturas"));
    casilla(CBRecibos, QStringLiteral("Recibos"), QStringLiteral("CBRecibos"));
    casilla(CBNotasCredito, QStringLiteral("Notas de crédito"), QStringLiteral("CBNotasCredito"));
    casilla(CBNotasDebito, QStringLiteral("Notas de débito"), QStringLiteral("CBNotasDebito"));
    casilla(CBTerceros, QStringLiteral("Fact. a nombre de terceros"), QStringLiteral("CBTerceros"));
    l->addStretch(1);
    if (auto *caja = qobject_cast<QBoxLayout *>(AreaCliente()->layout()))
        caja->insertWidget(1, switches);
    // LCantidad stays null when the totals panel has no box layout, which is why qInformeAfterOpen
    // tests it before writing the count.
    if (auto *totales = qobject_cast<QBoxLayout *>(PTotales->layout())) {
        LCantidad = new QLabel(PTotales);
        LCantidad->setObjectName(QStringLiteral("LCantidad"));
        totales->insertWidget(0, LCantidad);
    }

    ANuevaFacturacion = new QAction(QStringLiteral("Nuevo Comprobante Electrónico AFIP"), this);
    ANuevaFacturacion->setObjectName(QStringLiteral("ANuevaFacturacion"));
    AVerDetalle = new QAction(QStringLiteral("Ver Detalle"), this);
    AVerDetalle->setObjectName(QStringLiteral("AVerDetalle"));
    AEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AEliminar->setObjectName(QStringLiteral("AElimnar"));
    AVerificarPendientes = new QAction(QStringLiteral("Verificar pendientes"), this);
    AVerificarPendientes->setObjectName(QStringLiteral("AVerificarPendientes"));
    AVerificarPendientes->setToolTip(
        QStringLiteral("Consulta en AFIP los comprobantes que quedaron pendientes de autorización"));
    // Each insertion shifts the existing actions one place, so the rising indexes leave the four
    // new ones first and in this order. If the bar has fewer actions than the index, value()
    // yields null and insertAction appends at the end, which keeps the same order.
    TBBotones->insertAction(TBBotones->actions().value(0), ANuevaFacturacion);
    TBBotones->insertAction(TBBotones->actions().value(1), AVerDetalle);
    TBBotones->insertAction(TBBotones->actions().value(2), AEliminar);
    TBBotones->insertAction(TBBotones->actions().value(3), AVerificarPendientes);
    connect(ANuevaFacturacion, &QAction::triggered, this, [this] { Ejecutar([this] { ANuevaFacturacionExecute(); }); });
    connect(AVerDetalle, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetalleExecute(); }); });
    connect(AEliminar, &QAction::triggered, this, [this] { Ejecutar([this] { AElimnarExecute(); }); });
    connect(AVerificarPendientes, &QAction::triggered, this,
            [this] { Ejecutar([this] { AVerificarPendientesExecute(); }); });
    // m_cantidad is still 0 here, so deletion starts disabled and can only become available after
    // a load that returns rows.
    habilitarAcciones();
    connect(DBSGInforme, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetalleExecute(); }); });

    // The list has no printout of its own.
    AImprimir->setVisible(false);
    AGuardarPDF->setVisible(false);

    // The dates reload the list as soon as they change.
    for (QDateEdit *fecha : {dtpFechaDesde, dtpFechaHasta})
        connect(fecha, &QDateEdit::dateChanged, this, [this] {
            // While SQLOriginal is empty a date change does not start a load.
            if (!SQLOriginal.isEmpty())
                Ejecutar([this] { AProcesarExecute(); });
        });
}

// Sets the period to the whole current month, from day 1 to its last day: opened on 10 April, the
// list runs from 1 to 30 April. The base class runs first, so these dates replace whatever it
// leaves in the two fields.
void TFFacturacion::FormCreate()
{
    const QDate hoy = Reloj::Hoy();
    TFFormBaseInforme::FormCreate();
    // Both blockers last until the method returns. Without them each setDate could fire the
    // dateChanged handler, and the first reload would run with a new start date and an old end
    // date.
    const QSignalBlocker desde(dtpFechaDesde);
    const QSignalBlocker hasta(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(QDate(hoy.year(), hoy.month(), DiasDelMes(hoy.month(), hoy.year())));
}

void TFFacturacion::AConfigurarInformeExecute()
{
    // The two lists run in parallel: the description at a position labels the field at the same
    // position, so a search field has to be added to both in the same place.
    CamposBusqueda = {QStringLiteral("NombreCliente"), QStringLiteral("Nro"), QStringLiteral("CuitCliente"),
                      QStringLiteral("Tipo")};
    DescripcionesBusqueda = {QStringLiteral("Cliente"), QStringLiteral("Nro Comprobante"), QStringLiteral("CUIT"),
                             QStringLiteral("Tipo Comp.")};
    SetCampoBusqueda(QStringLiteral("NombreCliente"));
    SetNombreListado(QStringLiteral("Listado de comprobantes electrónicos AFIP"));
    // These defaults agree with the checkboxes, which start checked. AProcesarExecute replaces
    // them with the real state of the boxes at each load.
    qInforme->SetParametro(QStringLiteral("verFA"), 1);
    qInforme->SetParametro(QStringLiteral("verRC"), 1);
    qInforme->SetParametro(QStringLiteral("verNC"), 1);
    qInforme->SetParametro(QStringLiteral("verND"), 1);
    qInforme->SetParametro(QStringLiteral("verTerceros"), 1);
}

// All loads started by this window pass through here: switches, dates and the actions that change
// vouchers. The parameters have to be bound before the base class call, which does the loading; a
// value set after it would only count in the next load.
void TFFacturacion::AProcesarExecute()
{
    if (qInforme->SQL().trimmed().isEmpty())
        return;
    qInforme->SetParametro(QStringLiteral("verFA"), CBFacturas->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("verRC"), CBRecibos->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("verNC"), CBNotasCredito->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("verND"), CBNotasDebito->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("verTerceros"), CBTerceros->isChecked() ? 1 : 0);
    // Gives :idEmpresa its value, which limits the list to the vouchers of one company.
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// Total and count describe the rows loaded, after switches, dates and search. Because the query
// already negates credit notes, a plain sum is right: an invoice of 1000 and a credit note of 200
// give 800. The buttons are refreshed last because their state depends on the new m_cantidad.
void TFFacturacion::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    m_cantidad = qInforme->CantidadFilas();
    m_total = TotalDeColumna(QStringLiteral("Total"));
    MostrarTotal(QStringLiteral("Total"));
    if (LCantidad)
        LCantidad->setText(QStringLiteral("Cantidad: ") + FormatearEntero(m_cantidad) + QStringLiteral("     "));
    habilitarAcciones();
}

// Both actions need a writable window and a right in the cash module. Deletion also needs a row to
// act on; checking does not, since AVerificarPendientesExecute looks for its vouchers in the
// database and may find some while the list is empty.
void TFFacturacion::habilitarAcciones()
{
    AEliminar->setEnabled(!SoloLectura && Derechos::PuedeEliminar(ModulosSistema.Caja) && m_cantidad > 0);
    AVerificarPendientes->setEnabled(!SoloLectura && Derechos::PuedeAgregar(ModulosSistema.Caja));
}

// The id stays 0 unless the editor is accepted, and that value steers the rest: only a positive id
// opens the detail window and is searched for in the list. After a cancel the list is still
// reloaded.
void TFFacturacion::ANuevaFacturacionExecute()
{
    int id = 0;
    {
        TFFacturaABM editor(this);
        editor.SetConexion(&ConexionDatos());
        editor.Inicializar(QStringLiteral("A"), 0);
        // When the editor reports that it cannot issue, it is never shown and the list is left as
        // it was.
        if (!editor.PuedeEmitir())
            return;
        if (Modal::Ejecutar(editor) == QDialog::Accepted)
            id = editor.GetIdFactura();
    }
    // The inner block has ended, so the editor is already destroyed when the voucher is opened
    // again in mode "D". Only the id passes from one dialog to the other.
    if (id > 0) {
        TFFacturaABM detalle(this);
        detalle.SetConexion(&ConexionDatos());
        detalle.Inicializar(QStringLiteral("D"), id);
        Modal::Ejecutar(detalle);
    }
    // The reload comes before the search for the new voucher, because the row does not exist in
    // the list loaded earlier.
    AProcesarExecute();
    // The voucher saved (or found saved by an earlier attempt) is the current row.
    if (id > 0)
        qInforme->Localizar(QStringLiteral("idFactura"), id);
}

void TFFacturacion::AVerDetalleExecute()
{
    // Reached from the button and from a double click on the grid, so it checks for a current row
    // itself; the action is not disabled when the list is empty.
    if (!HayFilas() || qInforme->FilaActual() < 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún comprobante."));
        return;
    }
    TFFacturaABM detalle(this);
    detalle.SetConexion(&ConexionDatos());
    detalle.Inicializar(QStringLiteral("D"), LeerEntero(qInforme->Valor(QStringLiteral("idFactura")), 0));
    Modal::Ejecutar(detalle);
}

// Chooses among three outcomes in a fixed order. A voucher marked as in production is refused
// before the user is asked anything; after confirmation, one in state 'P' goes to
// eliminarPendiente, and the others are deleted directly by EliminarComprobantePrueba.
void TFFacturacion::AElimnarExecute()
{
    // The slot is public and can be called without the button, so the enabled state, which carries
    // the delete right and the read-only rule, is tested again here.
    if (!HayFilas() || qInforme->FilaActual() < 0 || !AEliminar->isEnabled())
        return;
    const int id = LeerEntero(qInforme->Valor(QStringLiteral("idFactura")), 0);
    if (LeerBooleano(qInforme->Valor(QStringLiteral("EnProduccion")), false)) {
        MensajeAdvertencia(QStringLiteral("No se puede eliminar un comprobante aprobado por afip CAE: ")
                           + LeerTexto(qInforme->Valor(QStringLiteral("Cae"))).trimmed());
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el comprobante seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    // Compares the raw state code. The "Estado" column would not match, as it holds the word
    // "Pendiente". This branch has to come before the direct deletion, which does not consult the
    // authority.
    if (LeerTexto(qInforme->Valor(QStringLiteral("EstadoAFIP"))).trimmed() == QLatin1String("P")) {
        eliminarPendiente(id);
        return;
    }
    try {
        Facturacion::EliminarComprobantePrueba(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const std::exception &e) {
        // After a failure the list is reloaded too, so that it shows what the database holds
        // rather than the rows from before the attempt.
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el comprobante.\n") + TextoDeError(e));
        AProcesarExecute();
        return;
    }
    AProcesarExecute();
    MensajeInformacion(QStringLiteral("Se eliminó correctamente el comprobante."));
}

// Reads the voucher afresh from the database rather than from the grid row, lets the authorisation
// window do the work, and then only reports its result.
void TFFacturacion::eliminarPendiente(int id)
{
    // The authority may hold it (its reply lost): it is asked first, in the
    // authorisation window, and the voucher is deleted only when the
    // authority says it does not have it.
    FacturacionElectronica::ResultadoAutorizacion r;
    // Declared outside the try block with the result, because the window is gone when the messages
    // are built. The number read here stands in when the result carries an empty one.
    QString nro;
    try {
        Conexion &c = ConexionDatos();
        const TDatosEncFac enc = Facturacion::LeerComprobante(c, id).enc;
        nro = enc.nro;
        TFObtieneCAE_Electronico ventana(this);
        ventana.Inicializar(enc, Facturacion::LeerSucursal(c, enc.idSucursal).descripcion);
        // Has to be set before the window runs, as it tells the window that this run is meant to
        // delete the voucher.
        ventana.SetParaEliminar(true);
        Modal::Ejecutar(ventana);
        // No attempt was made, so there is no result to report: the method reloads and leaves
        // without a message.
        if (ventana.Intentos() == 0) {
            AProcesarExecute();
            return;
        }
        r = ventana.Resultado();
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el comprobante.\n") + TextoDeError(e));
        AProcesarExecute();
        return;
    }
    AProcesarExecute();
    // Deletion is tested first, then authorisation; whatever remains is reported as kept, with the
    // reason. The reason is appended after arg() has filled the number, so a percent sign inside
    // it cannot be taken for a placeholder.
    if (r.eliminado)
        MensajeInformacion(QStringLiteral("Se eliminó correctamente el comprobante."));
    else if (r.estado == FacturacionElectronica::EstadoAutorizacion::Autorizado)
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el comprobante %1: AFIP lo tiene autorizado (CAE %2). "
                                          "Se registró su autorización.")
                               .arg(r.enc.nro.isEmpty() ? nro : r.enc.nro, r.enc.datosCAE.CAE));
    else
        MensajeAdvertencia(QStringLiteral("No se eliminó el comprobante %1: no se pudo consultar en AFIP si lo tiene "
                                          "autorizado.\n")
                               .arg(r.enc.nro.isEmpty() ? nro : r.enc.nro)
                           + r.motivo);
}

// Works on the pending vouchers of the whole company, whatever the dates, switches or search of
// the list. Each voucher gets its own window, one after another, oldest first.
void TFFacturacion::AVerificarPendientesExecute()
{
    if (!AVerificarPendientes->isEnabled())
        return;
    Conexion &c = ConexionDatos();
    Parametros p;
    AsignarIdEmpresa(p);
    QList<int> pendientes;
    {
        // The ids are copied into a list and the query is closed with this block, so no cursor
        // stays open while the windows run and voucher states change.
        QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT idFactura FROM FacturasEnc WHERE idEmpresa = :idEmpresa"
                                                " AND estadoAFIP = 'P' ORDER BY fecha, idFactura"),
                                 p);
        while (q.next())
            pendientes << q.value(0).toInt();
    }
    if (pendientes.isEmpty()) {
        MensajeInformacion(QStringLiteral("No hay comprobantes pendientes de autorización."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("Hay %1 comprobante(s) pendiente(s) de autorización. ¿ Desea consultarlos "
                                           "en AFIP ahora ?")
                                .arg(pendientes.size()))
        != ServicioMensajes::Si)
        return;

    int autorizados = 0, siguen = 0, rechazados = 0;
    // The try block is inside the loop, so a failure with one voucher does not stop the others.
    // Each pass raises exactly one counter, and the three figures add up to the number of pending
    // vouchers announced.
    for (int id : pendientes) {
        try {
            const TDatosEncFac enc = Facturacion::LeerComprobante(c, id).enc;
            TFObtieneCAE_Electronico ventana(this);
            ventana.Inicializar(enc, Facturacion::LeerSucursal(c, enc.idSucursal).descripcion);
            Modal::Ejecutar(ventana);
            // The voucher is read again because the stored state decides the count, not how the
            // window was closed. Closing it without an answer leaves 'P', which counts as still
            // pending.
            const QString estado = Facturacion::LeerComprobante(c, id).estadoAFIP;
            if (estado == QLatin1String("A"))
                ++autorizados;
            else if (estado == QLatin1String("R"))
                ++rechazados;
            else
                ++siguen;
        } catch (const std::exception &e) {
            // An error counts as still pending. With five vouchers, two ending in 'A', one in 'R',
            // one left in 'P' and one failing, the summary shows 2 authorised, 2 pending and 1 not
            // authorised.
            ++siguen;
            MostrarErrorInesperado(QStringLiteral("verificar el comprobante pendiente"), e);
        }
    }
    AProcesarExecute();
    MensajeInformacion(QStringLiteral("Verificación terminada.\nAutorizados: %1\nSiguen pendientes: %2\n"
                                      "No autorizados: %3")
                           .arg(autorizados)
                           .arg(siguen)
                           .arg(rechazados));
}
