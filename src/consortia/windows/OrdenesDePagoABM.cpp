/*
 * Lets the user enter, view and print the payment orders of the consortiums, and move them between
 * pending, approved and annulled from a filtered list. The list creates an editor for a new,
 * changed or viewed order and gives it the connection before Inicializar, which loads the lookups
 * and the order. On accept the editor gathers its controls into a DatosOrden, validates it and
 * saves it with a GrabacionUnica held by the window, so a retry uses the same one. The three state
 * changes share accionSobreOrden, which holds a separate GrabacionUnica. What may be done to an
 * order is decided from its state read again from the database, not from the row on screen.
 */
#include "consortia/windows/OrdenesDePagoABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "consortia/prints/ImpresionOrdenDePago.h"
#include "consortia/windows/ConsorcioABM.h"
#include "consortia/windows/EgresosConsorciosABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace VentanasOrdenesDePago {

// Needs idEmpresa bound before it is opened; cargarListas does that for this list and for the
// suppliers.
const QString SqlConsorciosOrden =
    QStringLiteral("SELECT idConsorcio, nombre FROM CO_Consorcios WHERE idEmpresa = :idEmpresa ORDER BY nombre");

// Shared by both windows for the failures they show as warnings: a fixed first line, then the text
// taken from the exception.
QString textoError(const std::exception &e)
{
    return QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e);
}

} // namespace VentanasOrdenesDePago

// ====================================================== the editor

TFOrdenDePagoABM::TFOrdenDePagoABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Only builds and wires the controls. Nothing is read from the database here, because the
    // connection arrives later through SetConexion; Inicializar loads the data.
    setObjectName(QStringLiteral("FOrdenDePagoABM"));
    resize(640, 470);
    auto *forma = new QFormLayout(AreaCliente());
    DTPFecha = SelectorFecha(this, QStringLiteral("DTPFecha"), Reloj::Hoy());
    forma->addRow(QStringLiteral("Fecha:"), DTPFecha);

    // Just the text of the query: the list stays closed until cargarListas binds the company and
    // opens it.
    qConsorcios.SetSQL(VentanasOrdenesDePago::SqlConsorciosOrden);
    DBLConsorcio = new TDBTarvoLookupComboBox(this);
    DBLConsorcio->setObjectName(QStringLiteral("DBLConsorcio"));
    DBLConsorcio->SetLista(&qConsorcios, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    DBLConsorcio->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Consorcio:"), DBLConsorcio);

    qProveedores.SetSQL(QStringLiteral("SELECT idProveedor, nombre FROM Proveedores WHERE idEmpresa = :idEmpresa "
                                       "ORDER BY nombre"));
    auto *filaProveedor = new QHBoxLayout;
    DBLProveedor = new TDBTarvoLookupComboBox(this);
    DBLProveedor->setObjectName(QStringLiteral("DBLProveedor"));
    DBLProveedor->SetLista(&qProveedores, QStringLiteral("idProveedor"), QStringLiteral("nombre"));
    // An order may have no supplier, unlike the consortium above. No supplier is a null key here
    // and idProveedor 0 in DatosOrden; Inicializar and Datos() convert between the two.
    DBLProveedor->SetPermiteNulo(true);
    filaProveedor->addWidget(DBLProveedor, 1);
    BBorrarProveedor = new QPushButton(QStringLiteral(" Borrar "), this);
    BBorrarProveedor->setObjectName(QStringLiteral("BBorrarProveedor"));
    filaProveedor->addWidget(BBorrarProveedor);
    forma->addRow(QStringLiteral("Proveedor:"), filaProveedor);

    ENroOrden = new QLineEdit(this);
    ENroOrden->setObjectName(QStringLiteral("ENroOrden"));
    // Not typed by the user: it comes from the proposal made when a consortium is chosen, from the
    // stored order, or from the saved one after accepting.
    ENroOrden->setReadOnly(true);
    forma->addRow(QStringLiteral("Nro Orden:"), ENroOrden);
    ENroFactura = new QLineEdit(this);
    ENroFactura->setObjectName(QStringLiteral("ENroFactura"));
    ENroFactura->setMaxLength(50);
    forma->addRow(QStringLiteral("Nro Factura:"), ENroFactura);
    CBTipoGasto = new QComboBox(this);
    CBTipoGasto->setObjectName(QStringLiteral("CBTipoGasto"));
    // The position in this list is what is stored as idTipoGasto, so the order of TiposDeGasto()
    // has to agree with the numbers 0 to 3 that the list's query turns into words. Reordering it
    // would change the meaning of stored orders.
    CBTipoGasto->addItems(OrdenesDePago::TiposDeGasto());
    forma->addRow(QStringLiteral("Tipo de gasto:"), CBTipoGasto);
    MConcepto = new TTarvoMemo(this);
    MConcepto->setObjectName(QStringLiteral("MConcepto"));
    MConcepto->setMinimumHeight(90);
    forma->addRow(QStringLiteral("Concepto:"), MConcepto);
    FETotal = new TTarvoFloatEdit(this);
    FETotal->setObjectName(QStringLiteral("FETotal"));
    FETotal->SetDigits(2);
    // Together with the maximum below, keeps the total between 0 and 999999999 with two decimals;
    // AAceptarExecute runs the field's own check again before saving.
    FETotal->SetMin(0);
    FETotal->SetMax(999999999);
    forma->addRow(QStringLiteral("Total:"), FETotal);

    ARecibo = new QAction(QStringLiteral("Recibo"), this);
    ARecibo->setObjectName(QStringLiteral("ARecibo"));
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBRecibo"));
    barra->addAction(ARecibo);
    LayoutBotonera()->insertWidget(0, barra);
    // Hidden until ModoDetalle shows it: while an order is being edited its receipt would print
    // unsaved values. After a save the receipt is offered by a question instead.
    MostrarAccion(ARecibo, false);

    connect(ARecibo, &QAction::triggered, this, &TFOrdenDePagoABM::Imprimir);
    connect(BBorrarProveedor, &QPushButton::clicked, this, [this] { DBLProveedor->SetKeyValue(QVariant()); });
    connect(MConcepto, &QPlainTextEdit::textChanged, this, [this] {
        // The concept is 255 characters at most.
        const QString texto = MConcepto->toPlainText();
        if (texto.size() > 255) {
            // Stops setPlainText from firing textChanged and entering this handler again. Pasting
            // 300 characters leaves the first 255, and the cursor is then moved to the end because
            // setPlainText puts it back at the start.
            const QSignalBlocker b(MConcepto);
            MConcepto->setPlainText(texto.left(255));
            MConcepto->moveCursor(QTextCursor::End);
        }
    });
    connect(DBLConsorcio, &TDBTarvoLookupComboBox::ClaveElegida, this, [this](const QVariant &clave) {
        // A number is proposed only for a new order; a stored one keeps its own number whatever
        // happens in the lookup.
        if (m_modo != QLatin1String("A"))
            return;
        try {
            // A cleared consortium gives 0 without asking the engine, and 0 empties the number
            // field, which Validar then reports as missing. A proposal of 58 is shown as "58".
            const int nro = clave.isNull() ? 0
                                           : OrdenesDePago::NumeroPropuesto(ConexionDeTrabajo(m_conexion),
                                                                           UsuarioActual.idEmpresa, clave.toInt());
            ENroOrden->setText(nro > 0 ? QString::number(nro) : QString());
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer el número de orden del consorcio"), e);
        }
    });
}

void TFOrdenDePagoABM::cargarListas()
{
    // Each list is closed before its parameter is set and it is opened again, so a second call
    // reloads it for the current company.
    Conexion &c = ConexionDeTrabajo(m_conexion);
    for (Dataset *d : {&qConsorcios, &qProveedores}) {
        d->Cerrar();
        d->SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
        d->Abrir(c);
    }
}

void TFOrdenDePagoABM::Inicializar(const QString &modo, int idOrden)
{
    // Modes: "A" new, "M" change, "D" view only. The mode is kept in a member because the
    // consortium lookup, AAceptarExecute and ModoDetalle depend on it.
    m_modo = modo;
    try {
        // The lists are opened before any key is set below, so that the lookups have rows in which
        // to find the stored consortium and supplier.
        cargarListas();
        // An id of 0 or less means a new order whatever mode was asked for: "M" with id 0 ends up
        // as "A", so the save does not take it for a change.
        if (modo == QLatin1String("A") || idOrden <= 0) {
            m_modo = QStringLiteral("A");
            setWindowTitle(QStringLiteral("Nueva orden de pago"));
            Panel3->setText(QStringLiteral("Nueva orden de pago"));
            DTPFecha->setDate(Reloj::Hoy());
            CBTipoGasto->setCurrentIndex(0);
            FETotal->CargarImporte(Importe());
            return;
        }
        // Kept whole, not just copied to the controls: Datos() starts from it, and AAceptarExecute
        // hands it to Guardar as the order that was read, next to the changed one.
        m_original = OrdenesDePago::LeerOrden(ConexionDeTrabajo(m_conexion), UsuarioActual.idEmpresa, idOrden);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir la orden de pago"), e);
        return;
    }
    DTPFecha->setDate(m_original.fecha);
    DBLConsorcio->SetKeyValue(m_original.idConsorcio);
    // Turns the stored 0, no supplier, into a null key, so the lookup shows no choice instead of
    // searching for supplier 0.
    DBLProveedor->SetKeyValue(m_original.idProveedor > 0 ? QVariant(m_original.idProveedor) : QVariant());
    ENroOrden->setText(QString::number(m_original.nroOrden));
    ENroFactura->setText(m_original.nroFactura);
    // Keeps the index inside the four types: a stored 2 stays 2, while a 7 would be shown as 3.
    // Without the bound, an index past the end would leave the combo with no current item.
    CBTipoGasto->setCurrentIndex(qBound(0, m_original.idTipoGasto, 3));
    MConcepto->setPlainText(m_original.concepto);
    FETotal->CargarImporte(m_original.total);
    // The consortium of a stored order stays.
    DBLConsorcio->setEnabled(false);
    if (m_modo == QLatin1String("D")) {
        ModoDetalle();
        return;
    }
    setWindowTitle(QStringLiteral("Modificación de la orden de pago"));
    Panel3->setText(QStringLiteral("Modificación de la orden de pago"));
}

void TFOrdenDePagoABM::ModoDetalle()
{
    // Setting the mode here is what makes AAceptarExecute stop before saving. The selectors are
    // disabled, while the text fields become read-only, so their text can still be selected and
    // copied.
    m_modo = QStringLiteral("D");
    setWindowTitle(QStringLiteral("Detalle de la orden de pago"));
    Panel3->setText(QStringLiteral("Detalle de la orden de pago"));
    for (QWidget *w : std::initializer_list<QWidget *>{DTPFecha, DBLConsorcio, DBLProveedor, CBTipoGasto})
        w->setEnabled(false);
    ENroFactura->setReadOnly(true);
    MConcepto->setReadOnly(true);
    FETotal->setReadOnly(true);
    BBorrarProveedor->hide();
    MostrarSoloLectura(true);
    MostrarAccion(ARecibo, true);
}

OrdenesDePago::DatosOrden TFOrdenDePagoABM::Datos() const
{
    // Starts from the order as read, so any field without a control here keeps its stored value;
    // for a new order it is the default one. The controls then overwrite the rest.
    OrdenesDePago::DatosOrden d = m_original;
    d.fecha = DTPFecha->date();
    // A lookup with nothing chosen gives 0, which Validar rejects for the consortium; on the next
    // line the same 0 means an order without a supplier.
    d.idConsorcio = LeerEntero(DBLConsorcio->KeyValue(), 0);
    d.idProveedor = LeerEntero(DBLProveedor->KeyValue(), 0);
    // Surrounding spaces are dropped before converting, and an empty or non-numeric text gives 0.
    d.nroOrden = ENroOrden->text().trimmed().toInt();
    d.nroFactura = ENroFactura->text().trimmed();
    d.idTipoGasto = CBTipoGasto->currentIndex();
    d.concepto = MConcepto->toPlainText().trimmed();
    d.total = FETotal->GetImporte();
    return d;
}

QStringList TFOrdenDePagoABM::Validar() const
{
    // Validates the same DatosOrden that is saved, already trimmed, so a concept made only of
    // spaces counts as empty. The window's own checks come first and the engine's lines are added
    // after them; a duplicate is recognised by its exact text, so a message worded differently in
    // the two places would appear twice.
    const OrdenesDePago::DatosOrden d = Datos();
    Validacion v;
    if (d.idConsorcio <= 0)
        v.Agregar(QStringLiteral("- Debe indicar el consorcio."));
    if (ENroOrden->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar el nro de orden."));
    if (d.concepto.isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar el concepto."));
    // The engine's other checks (lengths, range), without repeating these.
    for (const QString &l : OrdenesDePago::Validar(d))
        if (!v.Lineas().contains(l) && l != QStringLiteral("- Debe indicar el nro de orden."))
            v.Agregar(l);
    // An empty list means the order can be saved.
    return v.Lineas();
}

void TFOrdenDePagoABM::AAceptarExecute()
{
    // The base class runs first in every mode; in "D" nothing else follows, so viewing an order
    // never reaches the save.
    TFDialogoBaseMDI::AAceptarExecute();
    if (m_modo == QLatin1String("D"))
        return;
    // The order can be accepted while the focus is still in the total, so the field is checked
    // here before Datos() reads its amount.
    if (!FETotal->ValidarSalida())
        return;
    // Stops when there were lines to show; the window stays open with what was typed.
    if (MostrarValidacion(Validar()))
        return;
    // One copy of the controls is taken after the checks and passed to the save, so what is
    // written does not depend on later edits.
    const OrdenesDePago::DatosOrden d = Datos();
    const bool modificacion = m_modo == QLatin1String("M");
    // The lambda works with the flag and the order it receives, not with modificacion and d from
    // outside, because GrabarConClave decides what is sent. A false result leaves the window open
    // with its data, and accepting again goes through the same m_grabacion.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("la orden de pago no se guardó"),
                         .yaRegistrado = QStringLiteral("La orden de pago ya había quedado registrada"),
                         .otroFallo =
                             [this](const std::exception &e) {
                                 MensajeAdvertencia(VentanasOrdenesDePago::textoError(e));
                             },
                         .registroGuardado = modificacion},
                        [&](bool esModificacion, const OrdenesDePago::DatosOrden &orden, GrabacionUnica &g) {
                            // Keeps the order as Guardar returns it. The order read at the start
                            // is passed only for a change; a new order passes nullptr, since there
                            // is nothing to compare with.
                            m_guardada = OrdenesDePago::Guardar(ConexionDeTrabajo(m_conexion),
                                                                ContextoDeTrabajo::Actual(), orden,
                                                                esModificacion ? &m_original : nullptr, g);
                        },
                        modificacion, d))
        return;
    // The number was proposed when the consortium was chosen, so the stored one replaces it on
    // screen before printing: Imprimir takes the number from this field.
    ENroOrden->setText(QString::number(m_guardada.nroOrden));
    // An order found done is the one written then (its number as stored),
    // one changed after it is that one with the change: after the step's
    // words, its receipt is offered as what it is.
    if (MensajeConfirmacion(PreguntaDeImpresion(
            m_grabacion,
            {.documento = QStringLiteral("el recibo"),
             .registro = QStringLiteral("orden de pago"),
             .femenino = true,
             .nuevo = QStringLiteral("Se generó correctamente la orden de pago ¿ desea imprimir su recibo ?")}))
        == ServicioMensajes::Si)
        Imprimir();
    // The order is already stored at this point, so the dialog ends as accepted whether or not the
    // receipt was printed.
    accept();
}

void TFOrdenDePagoABM::Imprimir()
{
    // Prints what the controls show, which serves both uses: the receipt button when viewing,
    // where the fields are locked, and the offer after a save, where they hold the accepted data.
    TFImpresionOrdenDePago impresion;
    impresion.SetDatos(DBLConsorcio->Texto(), DBLProveedor->Texto(), ENroFactura->text(), ENroOrden->text(),
                       FormatearFecha(DTPFecha->date()), MConcepto->toPlainText(),
                       FormatearImporte(FETotal->GetImporte(), 2));
    impresion.Previsualizar(QStringLiteral("Orden de pago ") + ENroOrden->text(), this);
}

// ====================================================== the list

TFOrdenesDePagoABM::TFOrdenesDePagoABM(QWidget *parent) : TFFormBaseABM(parent)
{
    // Builds the list, its filters and the order's menu. The query is only defined here;
    // AProcesarExecute gives it the filter values and opens it.
    setObjectName(QStringLiteral("FOrdenesDePagoABM"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de órdenes de pago"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de órdenes de pago"));
    // The outer joins keep orders without a supplier, a user or an expense; a plain join would
    // drop, for instance, a pending order with no expense yet. Two filters have a value that
    // switches them off: soloPendientes 0 lets every state through, and idConsorcio -1 every
    // consortium. With 1 and 12, only pending orders of consortium 12 remain. The aliases OP, C
    // and P are also used by the search fields in AConfigurarABMExecute, so rename them together.
    QTabla->SetSQL(QStringLiteral(
        "SELECT OP.idOrden, OP.idConsorcio, OP.idEstado, OP.idCierre, "
        "CASE OP.idEstado WHEN 1 THEN 'Pendiente' WHEN 2 THEN 'Aprobada' WHEN 3 THEN 'Anulada' ELSE '' END AS Estado, "
        "C.nombre AS Consorcio, OP.nroOrden, OP.fecha, OP.nrofactura, OP.concepto, OP.total, P.nombre AS Proveedor, "
        "CASE OP.idTipoGasto WHEN 0 THEN 'Comunes' WHEN 1 THEN 'Extraordinarias' WHEN 2 THEN 'Fondo' "
        "WHEN 3 THEN 'Otros' ELSE '' END AS TipoGasto, U.Nombre AS UsuarioAlta, E.idLiquidacion "
        "FROM CO_OrdenesDePago OP JOIN CO_Consorcios C ON C.idConsorcio = OP.idConsorcio "
        "LEFT JOIN Proveedores P ON P.idProveedor = OP.idProveedor "
        "LEFT JOIN Usuarios U ON U.idUsuario = OP.idUsuario "
        "LEFT JOIN CO_Egresos E ON E.idOrdenDePago = OP.idOrden "
        "WHERE __FILTRO_DE_BUSQUEDA__ AND OP.idEmpresa = :idEmpresa "
        "AND (:soloPendientes = 0 OR OP.idEstado = 1) "
        "AND ((-1 = :idConsorcio) OR (OP.idConsorcio = :idConsorcio)) "
        "AND OP.fecha BETWEEN :desde AND :hasta "
        "ORDER BY OP.fecha DESC, OP.idOrden DESC"));
    // Read once, so that the parameters and the date selectors below start with the same range: on
    // the 17th of a month, from the 1st to the 17th.
    const QDate hoy = Reloj::Hoy();
    QTabla->SetParametro(QStringLiteral("soloPendientes"), 1);
    QTabla->SetParametro(QStringLiteral("idConsorcio"), -1);
    QTabla->SetParametro(QStringLiteral("desde"), QDate(hoy.year(), hoy.month(), 1));
    QTabla->SetParametro(QStringLiteral("hasta"), hoy);
    // The columns without a title are hidden but must stay in the query: idOrden identifies the
    // selected order in IdActual, and idConsorcio is read by the actions that open the consortium
    // and its expenses.
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("Estado"), QStringLiteral("Estado"), true, 80},
        {QStringLiteral("Consorcio"), QStringLiteral("Consorcio"), true, 170},
        {QStringLiteral("nroOrden"), QStringLiteral("Nro Orden"), true, 75, FormatoColumna::Entero},
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("nrofactura"), QStringLiteral("Nro Factura"), true, 110},
        {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 240},
        {QStringLiteral("total"), QStringLiteral("Total"), true, 100, FormatoColumna::Importe},
        {QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), true, 150},
        {QStringLiteral("TipoGasto"), QStringLiteral("Tipo de gasto"), true, 110},
        {QStringLiteral("UsuarioAlta"), QStringLiteral("Usuario Alta"), true, 100},
        {QStringLiteral("idLiquidacion"), QStringLiteral("Cod Liq."), true, 65},
        {QStringLiteral("idOrden"), QString(), false},
        {QStringLiteral("idConsorcio"), QString(), false},
        {QStringLiteral("idEstado"), QString(), false},
        {QStringLiteral("idCierre"), QString(), false},
    });

    // --- the filters
    auto *filtros = new QWidget(AreaCliente());
    filtros->setObjectName(QStringLiteral("PFiltros"));
    auto *fila = new QHBoxLayout(filtros);
    fila->setContentsMargins(8, 4, 8, 4);
    auto *rango = new QGroupBox(QStringLiteral("Rango de Fechas"), filtros);
    auto *lr = new QHBoxLayout(rango);
    lr->addWidget(new QLabel(QStringLiteral("Desde:"), rango));
    dtpDesde = SelectorFecha(rango, QStringLiteral("dtpDesde"), QDate(hoy.year(), hoy.month(), 1));
    lr->addWidget(dtpDesde);
    lr->addWidget(new QLabel(QStringLiteral("Hasta:"), rango));
    dtpHasta = SelectorFecha(rango, QStringLiteral("dtpHasta"), hoy);
    lr->addWidget(dtpHasta);
    fila->addWidget(rango);
    auto *grupoConsorcio = new QGroupBox(QStringLiteral("Consorcio"), filtros);
    auto *lc = new QHBoxLayout(grupoConsorcio);
    // Adds a row for all consortiums with key -1, the value that switches the filter off in the
    // main query. Its third column is 0 against 1 for the real ones, so sorting by column 3 and
    // then 2 puts it first, with the rest by name.
    qConsorcios.SetSQL(QStringLiteral("SELECT -1 AS idConsorcio, ' -- TODOS LOS CONSORCIOS --' AS nombre, 0 AS orden "
                                      "UNION ALL SELECT idConsorcio, nombre, 1 FROM CO_Consorcios "
                                      "WHERE idEmpresa = :idEmpresa ORDER BY 3, 2"));
    DBLConsorcio = new TDBTarvoLookupComboBox(grupoConsorcio);
    DBLConsorcio->setObjectName(QStringLiteral("DBLConsorcio"));
    DBLConsorcio->SetLista(&qConsorcios, QStringLiteral("idConsorcio"), QStringLiteral("nombre"));
    DBLConsorcio->setMinimumWidth(240);
    lc->addWidget(DBLConsorcio);
    fila->addWidget(grupoConsorcio);
    CBSoloPendientes = new QCheckBox(QStringLiteral("Ver solo órdenes pendientes"), filtros);
    CBSoloPendientes->setObjectName(QStringLiteral("CBSoloPendientes"));
    // Matches the initial soloPendientes of 1. It is set before toggled is connected, so it does
    // not start a query.
    CBSoloPendientes->setChecked(true);
    fila->addWidget(CBSoloPendientes);
    fila->addStretch(1);
    // Puts the filters above the rest of the client area; this depends on that area having a
    // vertical box layout.
    if (auto *l = qobject_cast<QVBoxLayout *>(AreaCliente()->layout()))
        l->insertWidget(0, filtros);
    // Shared by the four filters. Until the list has been opened once, a change of filter does
    // nothing, so setting the initial consortium in FormCreate does not launch a query too early.
    auto reprocesar = [this] {
        if (QTabla->Abierto())
            Ejecutar([this] { AProcesarExecute(); });
    };
    connect(dtpDesde, &QDateEdit::dateChanged, this, reprocesar);
    connect(dtpHasta, &QDateEdit::dateChanged, this, reprocesar);
    connect(DBLConsorcio, &TDBTarvoLookupComboBox::ClaveElegida, this, reprocesar);
    connect(CBSoloPendientes, &QCheckBox::toggled, this, reprocesar);

    // --- the order's actions
    AAprobar = NuevaAccion(this, QStringLiteral("Aprobar orden de pago ( enviar a gastos del consorcio )"), "AAprobar");
    AMarcarPendiente = NuevaAccion(
        this, QStringLiteral("Marcar como orden pendiente ( quitar de gastos del consorcio )"), "AMarcarPendiente");
    AAnular = NuevaAccion(this, QStringLiteral("Anular ( Anula la orden y setea en cero el gasto del consorcio )"),
                          "AAnular");
    AVerConsorcio = NuevaAccion(this, QStringLiteral("Ver consorcio relacionado"), "AVerConsorcio");
    AVerGastos = NuevaAccion(this, QStringLiteral("Ver gastos del consorcio"), "AVerGastos");
    AVerDetalles = NuevaAccion(this, QStringLiteral("Ver Detalles"), "AVerDetalles");
    // The button carries the short caption; the menu keeps the explanation.
    AAprobar->setToolTip(AAprobar->text());
    AAprobar->setIconText(QStringLiteral("Aprobar orden"));
    // The order's actions go before what the menu already holds, in the sequence of the list
    // below, since each is inserted before the same item. With an empty menu this is nullptr and
    // Qt appends them instead.
    QAction *primera = PopupMenu->actions().value(0);
    for (QAction *a : {AVerDetalles, AAprobar, AMarcarPendiente, AAnular, AVerConsorcio, AVerGastos})
        PopupMenu->insertAction(primera, a);
    PopupMenu->insertSeparator(primera);
    PopupMenu->setDefaultAction(AVerDetalles);
    // The state is read again as the menu opens, so the enabled items reflect a change made
    // elsewhere since the row was selected.
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFOrdenesDePagoABM::ActualizarMenu);
    // Sends each action through Ejecutar to its method. The method pointer is captured by value
    // because the connection outlives this call.
    auto conectar = [this](QAction *a, void (TFOrdenesDePagoABM::*slot)()) {
        connect(a, &QAction::triggered, this, [this, slot] { Ejecutar([this, slot] { (this->*slot)(); }); });
    };
    conectar(AAprobar, &TFOrdenesDePagoABM::AAprobarExecute);
    conectar(AMarcarPendiente, &TFOrdenesDePagoABM::AMarcarPendienteExecute);
    conectar(AAnular, &TFOrdenesDePagoABM::AAnularExecute);
    conectar(AVerConsorcio, &TFOrdenesDePagoABM::AVerConsorcioExecute);
    conectar(AVerGastos, &TFOrdenesDePagoABM::AVerGastosExecute);
    conectar(AVerDetalles, &TFOrdenesDePagoABM::AVerDetallesExecute);
    // The double-click shows the order.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    // The connections from the double-click to this window are removed just before, otherwise it
    // would do two things at once. A disabled action ignores trigger(), so with no order selected
    // nothing opens.
    connect(DBSG, &QAbstractItemView::doubleClicked, AVerDetalles, &QAction::trigger);
    auto *barra = CrearBarraBotones(PBotoneraBaseABM, QStringLiteral("TBOrden"));
    barra->addAction(AVerDetalles);
    barra->addAction(AAprobar);
    if (QHBoxLayout *l = LayoutBotoneraABM())
        l->insertWidget(1, barra);
    // No print of the list.
    AImprimir->setVisible(false);
    // The order's actions follow the selected order.
    connect(QTabla, &Dataset::FilaActualCambiada, this, &TFOrdenesDePagoABM::ActualizarMenu);
    // New data can put another order, or another state, on the same row without the row changing,
    // so the row signal alone would not be enough.
    connect(QTabla, &Dataset::DatosCambiados, this, &TFOrdenesDePagoABM::ActualizarMenu);
}

void TFOrdenesDePagoABM::FormCreate()
{
    // The consortium filter is loaded and set to all before the base class creates the rest, so a
    // query made from there on already finds a value in it.
    qConsorcios.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    qConsorcios.Abrir(ConexionDatos());
    DBLConsorcio->SetKeyValue(-1);
    TFFormBaseABM::FormCreate();
}

void TFOrdenesDePagoABM::AConfigurarABMExecute()
{
    // The two lists are matched by position: each field needs its caption at the same index. The
    // fields are written with the query's aliases because the bare name nombre exists in more than
    // one joined table.
    CamposBusqueda = {QStringLiteral("OP.nroOrden"), QStringLiteral("C.nombre"), QStringLiteral("P.nombre")};
    DescripcionesBusqueda = {QStringLiteral("Nro Orden"), QStringLiteral("Consorcio"), QStringLiteral("Proveedor")};
    SetCampoBusqueda(QStringLiteral("OP.nroOrden"));
    SetNombreListado(QStringLiteral("Listado de órdenes de pago"));
    SetTipoModulo(ModulosSistema.Consorcios);
    SetCampoClave(QStringLiteral("idOrden"));
}

void TFOrdenesDePagoABM::AProcesarExecute()
{
    // The parameters must all be set before AbrirQTabla, which runs the query with them. Both
    // dates are included in the range, and a start later than the end gives an empty list.
    AsignarIdEmpresa(*QTabla);
    QTabla->SetParametro(QStringLiteral("soloPendientes"), CBSoloPendientes->isChecked() ? 1 : 0);
    // A lookup without a key counts as -1, that is, all consortiums.
    QTabla->SetParametro(QStringLiteral("idConsorcio"), LeerEntero(DBLConsorcio->KeyValue(), -1));
    QTabla->SetParametro(QStringLiteral("desde"), dtpDesde->date());
    QTabla->SetParametro(QStringLiteral("hasta"), dtpHasta->date());
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
}

int TFOrdenesDePagoABM::IdActual() const
{
    // Returns 0 when the list has no rows, which callers test with <= 0 before touching the order.
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idOrden")), 0) : 0;
}

void TFOrdenesDePagoABM::ActualizarMenu()
{
    // Enables the actions from the engine's view of the selected order, read now from the
    // database. It runs on each change of row, so moving through the list costs one read per
    // order.
    const int id = IdActual();
    OrdenesDePago::EstadoOrden e;
    if (id > 0) {
        try {
            e = OrdenesDePago::LeerEstadoOrden(ConexionDatos(), UsuarioActual.idEmpresa, id);
        } catch (const std::exception &) {
            // A failed read is treated like having no order selected, and no message is shown,
            // since one would appear at each row the user moves to.
            e = OrdenesDePago::EstadoOrden();
        }
    }
    const bool puede = Derechos::PuedeModificar(ModulosSistema.Consorcios);
    // Keeping excluded movements, approval and return to pending belong to
    // the consortium supervisors.
    const bool supervisor = !ParametrosEmpresa.manejaMovimientosExcluidos() || UsuarioActual.supervisorConsorcios;
    // Approving needs the right to modify, a supervisor where the company handles excluded
    // movements, and a state that allows it. In a company that does not handle them, the right and
    // the state are enough. Annulling, below, does not ask for a supervisor.
    AAprobar->setEnabled(puede && supervisor && OrdenesDePago::SePuedeAprobar(e));
    AMarcarPendiente->setEnabled(puede && supervisor && OrdenesDePago::SePuedeMarcarPendiente(e));
    AAnular->setEnabled(puede && OrdenesDePago::SePuedeAnular(e));
    for (QAction *a : {AVerConsorcio, AVerGastos, AVerDetalles})
        a->setEnabled(id > 0);
}

void TFOrdenesDePagoABM::AAgregarExecute()
{
    // Checked here as well as in the interface, because the method can be reached while the grid
    // is disabled or by a user without the right to add.
    if (!DBSG->isEnabled() || !Derechos::PuedeAgregar(ModulosSistema.Consorcios))
        return;
    TFOrdenDePagoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), -1);
    AgregarConEditor(editor);
}

void TFOrdenesDePagoABM::AModificarExecute()
{
    const int id = IdActual();
    if (id <= 0)
        return;
    // The state is read again instead of trusting the row, which may be old: an order approved by
    // someone else since the list was loaded is judged as it is now. An empty reason means it may
    // be changed.
    const QString motivo =
        OrdenesDePago::MotivoNoModificar(OrdenesDePago::LeerEstadoOrden(ConexionDatos(), UsuarioActual.idEmpresa, id));
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return;
    }
    TFOrdenDePagoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), id);
    ModificarConEditor(editor);
}

void TFOrdenesDePagoABM::AVerDetallesExecute()
{
    const int id = IdActual();
    if (id <= 0)
        return;
    TFOrdenDePagoABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), id);
    // Run directly, not through ModificarConEditor, because in mode "D" the editor returns before
    // saving.
    Modal::Ejecutar(editor);
}

void TFOrdenesDePagoABM::AEliminarExecute()
{
    const int id = IdActual();
    if (id <= 0)
        return;
    // Asked before the confirmation, so the user is not made to confirm a deletion that the
    // order's state already rules out.
    const QString motivo =
        OrdenesDePago::MotivoNoEliminar(OrdenesDePago::LeerEstadoOrden(ConexionDatos(), UsuarioActual.idEmpresa, id));
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿Confirma que desea eliminar la Orden de pago seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    try {
        OrdenesDePago::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorBaseDatos &e) {
        // Placed before the general handler because the first one that matches is used. The row
        // stays in the list, and the database's own text follows the explanation.
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item ya que tiene relaciones con otras entidades "
                                          "del sistema.\n\n") +
                           e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MensajeAdvertencia(VentanasOrdenesDePago::textoError(e));
        // The engine may refuse because the order is no longer as the list shows it, so the list
        // is read again after the message.
        ActualizarGrilla();
        return;
    }
    // The list is refreshed first, so the deleted order is already gone when the message appears.
    ActualizarGrilla();
    MensajeInformacion(MensajeEliminacionCorrecta());
}

void TFOrdenesDePagoABM::accionSobreOrden(QAction *habilitada, const QString &pregunta, const QString &hecho,
                                          const QString &yaRegistrado,
                                          const std::function<void(Conexion &, int, GrabacionUnica &)> &accion)
{
    // The order's state is read from the database: after an action whose
    // outcome is unknown it may show that action done, and the engine
    // answers then whether it was.
    ActualizarMenu();
    // Taken after the refresh above, so the id and the enabled state belong to the same selected
    // row.
    const int id = IdActual();
    if (id <= 0)
        return;
    // An action on another order, or another action, is a save of its own:
    // not tied to an attempt of unknown outcome of the last one (the list,
    // read again after it, shows what that attempt left, and the action's
    // item follows it).
    const QString accionPedida = hecho + QLatin1Char('/') + QString::number(id);
    // The pair is compared as text, for example "La orden fue aprobada/41". Asking again for the
    // same action on 41 keeps the key; annulling 41 or approving 42 drops it. This relies on each
    // action having a different done message: two that shared one would share the key too.
    if (accionPedida != m_ultimaAccion)
        m_grabacionAccion.Olvidar();
    m_ultimaAccion = accionPedida;
    // A disabled action normally ends here without a message, for instance when another user
    // approved the order a moment ago. It goes on if the last attempt was left uncertain: an
    // approval of 41 that lost its answer may now show as approved, and only sending it again with
    // its key tells whether it was this one.
    if (!habilitada->isEnabled() && !m_grabacionAccion.Incierta())
        return;
    // Answering no leaves the key as it was, so an uncertain attempt can still be resolved by
    // asking for the same action later.
    if (MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    // The action is named by what it says once done.
    GrabarConClave(
        m_grabacionAccion,
        {.queNoSeHizo = QStringLiteral("la orden de pago no se modificó"),
         .yaRegistrado = yaRegistrado,
         .hecho = hecho,
         .otroFallo = [this](const std::exception &e) { MensajeAdvertencia(VentanasOrdenesDePago::textoError(e)); }},
        [&](const QString &, int idOrden, GrabacionUnica &g) { accion(ConexionDatos(), idOrden, g); }, hecho, id);
    // The list shows the orders as stored, after an action whose outcome is
    // unknown too (it may show that action done); the same action sent again
    // on the same order keeps its key, and the engine answers it.
    ActualizarGrilla();
}

void TFOrdenesDePagoABM::AAprobarExecute()
{
    // The work context is taken inside the lambda, when the action runs, not when the confirmation
    // is shown.
    accionSobreOrden(
        AAprobar, QStringLiteral("¿Confirma aprobar la orden y enviarla a gastos del consorcio?"),
        QStringLiteral("La orden fue aprobada"), QStringLiteral("La orden ya había quedado aprobada"),
        [](Conexion &c, int id, GrabacionUnica &g) { OrdenesDePago::Aprobar(c, ContextoDeTrabajo::Actual(), id, g); });
}

void TFOrdenesDePagoABM::AMarcarPendienteExecute()
{
    // The way back from an approval, under the same supervisor condition in ActualizarMenu.
    accionSobreOrden(AMarcarPendiente,
                     QStringLiteral("¿Confirma marcar la orden como pendiente y retirarla de gastos del consorcio?"),
                     QStringLiteral("La orden fue marcada como pendiente"),
                     QStringLiteral("La orden ya había quedado marcada como pendiente"),
                     [](Conexion &c, int id, GrabacionUnica &g) {
                         OrdenesDePago::MarcarPendiente(c, ContextoDeTrabajo::Actual(), id, g);
                     });
}

void TFOrdenesDePagoABM::AAnularExecute()
{
    // Goes through the same steps as the other two, so an annulment of unknown outcome can be sent
    // again under its own key.
    accionSobreOrden(
        AAnular, QStringLiteral("¿Confirma marcar la orden como ANULADA ?"),
        QStringLiteral("La orden fue marcada como anulada"), QStringLiteral("La orden ya había quedado anulada"),
        [](Conexion &c, int id, GrabacionUnica &g) { OrdenesDePago::Anular(c, ContextoDeTrabajo::Actual(), id, g); });
}

void TFOrdenesDePagoABM::AVerConsorcioExecute()
{
    if (IdActual() <= 0)
        return;
    // Opens the consortium of the selected order, taken from the hidden idConsorcio column, for
    // changes but with its units locked; that restriction is set once the editor has been
    // initialised.
    TFConsorcioABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), LeerEntero(QTabla->Valor(QStringLiteral("idConsorcio")), 0));
    editor.PermitirEditarUnidades(false);
    ModificarConEditor(editor);
}

void TFOrdenesDePagoABM::AVerGastosExecute()
{
    if (IdActual() <= 0)
        return;
    // Shows the expenses of the order's whole consortium, not just the one tied to this order.
    TFEgresosConsorciosABM ventana(this);
    ventana.SetConexion(&ConexionDatos());
    ventana.Inicializar(QStringLiteral("D"), LeerEntero(QTabla->Valor(QStringLiteral("idConsorcio")), 0), true);
    Modal::Ejecutar(ventana);
    // The rows include the settlement code of the linked expense, so they are read again once the
    // expenses window closes.
    ActualizarGrilla();
}
