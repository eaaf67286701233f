/*
 * Edits the terms under which a property is offered for rent or for sale, and hands them back as a
 * TOperacionDeInmueble without storing them. The constructor builds a rent page and a sale page,
 * and the chosen operation decides which one shows. Inicializar must run before the dialog is
 * used: it fills the inputs and sets the mode. From then on every change of price or percentage
 * runs calcular, while a typed commission amount goes the other way through EMontoComisionExit.
 * AAceptarExecute validates, copies the inputs into m_resultado and closes.
 */
#include "properties/windows/OperacionInmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/FormatoNumerico.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/engine/OperacionesInmueble.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes an edit that takes values from 0 to 999999999; the percentage fields lower the maximum to
// 100 after the call. An empty error text leaves the edit's own message untouched.
TTarvoFloatEdit *edicionNumerica(QWidget *padre, const QString &nombre, int decimales, const QString &error = {})
{
    auto *e = new TTarvoFloatEdit(padre);
    e->setObjectName(nombre);
    e->SetDigits(decimales);
    e->SetMin(0);
    e->SetMax(999999999);
    if (!error.isEmpty())
        e->SetErrorMessage(error);
    return e;
}

// An amount the dialog computes or only shows: a read-only line, so it reads
// as text rather than as a box to type in (and takes no key), written as the
// amount edits write theirs.
QLineEdit *importeMostrado(QWidget *padre, const QString &nombre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMinimumWidth(110);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setReadOnly(true);
    return e;
}

// A null amount blanks the line, so "no amount" looks different from zero. Other values are
// rounded to two decimals before being written as text.
void mostrarImporte(QLineEdit *e, const QVariant &importe)
{
    e->setText(importe.isNull() ? QString()
                                : DecimalATextoEs(RedondearDecimal(Importe::DesdeVariant(importe).ATexto(), 2), false));
}

} // namespace

TFOperacionInmuebleABM::TFOperacionInmuebleABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FOperacionInmuebleABM"));
    Panel3->setText(QStringLiteral("Nueva Operación"));
    resize(560, 430);
    // The two lists get only their SQL here. abrirListas opens them from Inicializar, since
    // SetConexion can be called only after construction.
    qOperaciones.SetSQL(QStringLiteral("Select idOperacion, Operacion From Operaciones Order by idOperacion"));
    qMonedas.SetSQL(QStringLiteral("Select idMoneda, Nombre From Monedas Order by idMoneda"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 8, 12, 8);
    auto *cabecera = new QGridLayout;
    DBLOperacion = new TDBTarvoLookupComboBox(AreaCliente());
    DBLOperacion->setObjectName(QStringLiteral("DBLOperacion"));
    DBLOperacion->SetLista(&qOperaciones, QStringLiteral("idOperacion"), QStringLiteral("Operacion"));
    DBLOperacion->SetPermiteNulo(false);
    EPrecio =
        edicionNumerica(AreaCliente(), QStringLiteral("EPrecio"), 2, QStringLiteral("Por favor ingrese un precio"));
    EPrecio->SetPermiteNulo(false);
    LXDia = new QLabel(QStringLiteral("x día"), AreaCliente());
    DBLMoneda = new TDBTarvoLookupComboBox(AreaCliente());
    DBLMoneda->setObjectName(QStringLiteral("DBLMoneda"));
    DBLMoneda->SetLista(&qMonedas, QStringLiteral("idMoneda"), QStringLiteral("Nombre"));
    DBLMoneda->SetPermiteNulo(false);
    cabecera->addWidget(new QLabel(QStringLiteral("Operación:"), AreaCliente()), 0, 0);
    cabecera->addWidget(DBLOperacion, 0, 1, 1, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Precio:"), AreaCliente()), 1, 0);
    cabecera->addWidget(EPrecio, 1, 1);
    cabecera->addWidget(LXDia, 1, 2);
    cabecera->addWidget(new QLabel(QStringLiteral("Moneda:"), AreaCliente()), 2, 0);
    cabecera->addWidget(DBLMoneda, 2, 1, 1, 2);
    cabecera->setColumnStretch(1, 1);
    raiz->addLayout(cabecera);

    PCDetalle = new QTabWidget(AreaCliente());
    PCDetalle->setObjectName(QStringLiteral("PCDetalle"));
    raiz->addWidget(PCDetalle, 1);
    PDetalles = new QStackedWidget(PCDetalle);
    PDetalles->setObjectName(QStringLiteral("PDetalles"));
    PCDetalle->addTab(PDetalles, QStringLiteral("Detalles"));

    // The configured number of decimals is forced into 0 to 4 before it reaches the percentage
    // edits: 7 becomes 4 and -1 becomes 0.
    const int decimales = qBound(0, ParametrosEmpresa.decimalesComision, 4);
    // --- rent page
    auto *alquiler = new QWidget(PDetalles);
    auto *ga = new QGridLayout(alquiler);
    EPorcComision = edicionNumerica(alquiler, QStringLiteral("EPorcComision"), decimales,
                                    QStringLiteral("Por favor indique un porcentaje de comisión"));
    EPorcComision->SetMax(100);
    EMontoComision = edicionNumerica(alquiler, QStringLiteral("EMontoComision"), 2,
                                     QStringLiteral("Por favor indique un monto de comisión"));
    ETotalComision = importeMostrado(alquiler, QStringLiteral("ETotalComision"));
    EPorcFacturable = edicionNumerica(alquiler, QStringLiteral("EPorcFacturable"), decimales);
    EPorcFacturable->SetMax(100);
    EMontoAFacturar = importeMostrado(alquiler, QStringLiteral("EMontoAFacturar"));
    ETopeAFacturar = importeMostrado(alquiler, QStringLiteral("ETopeAFacturar"));
    ETopeActual = edicionNumerica(alquiler, QStringLiteral("ETopeActual"), 2);
    LPorcFacturable = new QLabel(QStringLiteral("% A facturar:"), alquiler);
    LMontoAFacturarRotulo = new QLabel(QStringLiteral("Monto a Facturar:"), alquiler);
    LTopeAFacturarRotulo = new QLabel(QStringLiteral("Tope a Facturar:"), alquiler);
    LTopeActualRotulo = new QLabel(QStringLiteral("Tope actual:"), alquiler);
    LAyudaFacturar = new QLabel(QStringLiteral("A Facturar: Importe de comisión que saldrá impreso en recibo."),
                                alquiler);
    ga->addWidget(new QLabel(QStringLiteral("% Comisión:"), alquiler), 0, 0);
    ga->addWidget(EPorcComision, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("Monto Comisión:"), alquiler), 0, 2);
    ga->addWidget(EMontoComision, 0, 3);
    ga->addWidget(new QLabel(QStringLiteral("Total Comisión:"), alquiler), 1, 2);
    ga->addWidget(ETotalComision, 1, 3);
    ga->addWidget(LPorcFacturable, 2, 0);
    ga->addWidget(EPorcFacturable, 2, 1);
    ga->addWidget(LMontoAFacturarRotulo, 2, 2);
    ga->addWidget(EMontoAFacturar, 2, 3);
    ga->addWidget(LTopeAFacturarRotulo, 3, 0);
    ga->addWidget(ETopeAFacturar, 3, 1);
    ga->addWidget(LTopeActualRotulo, 3, 2);
    ga->addWidget(ETopeActual, 3, 3);
    ga->addWidget(LAyudaFacturar, 4, 0, 1, 4);
    ga->addWidget(new QLabel(QStringLiteral("Comisión: Importe que le cobrará al propietario por la administración."),
                             alquiler),
                  5, 0, 1, 4);
    ga->setRowStretch(6, 1);
    // The rent page is added first and so has index 0, and the sale page index 1. mostrarPaginas
    // selects them by number, so the order of these two calls must not change.
    PDetalles->addWidget(alquiler);

    // --- sale page
    auto *venta = new QWidget(PDetalles);
    auto *gv = new QGridLayout(venta);
    // The sale page has its own percentage edit, although the rent page's EPorcComision is loaded
    // from the same field. AAceptarExecute picks the one that belongs to the chosen operation.
    EPorcVendedor = edicionNumerica(venta, QStringLiteral("EPorcVendedor"), decimales,
                                    QStringLiteral("Por favor indique un porcentaje de comisión"));
    EPorcVendedor->SetMax(100);
    EMontoVendedor = importeMostrado(venta, QStringLiteral("EMontoVendedor"));
    EPorcComprador = edicionNumerica(venta, QStringLiteral("EPorcComprador"), decimales);
    EPorcComprador->SetMax(100);
    EMontoComprador = importeMostrado(venta, QStringLiteral("EMontoComprador"));
    EPrecioCierre = edicionNumerica(venta, QStringLiteral("EPrecioCierre"), 2);
    MObs2 = new TTarvoMemo(venta);
    MObs2->setObjectName(QStringLiteral("MObs2"));
    // A plain text edit has no maximum length property, so the limit of 200 is applied again after
    // each change.
    connect(MObs2, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(MObs2, 200); });
    CBAptoBanco = new QCheckBox(QStringLiteral("Apto Banco"), venta);
    CBAptoBanco->setObjectName(QStringLiteral("CBAptoBanco"));
    gv->addWidget(new QLabel(QStringLiteral("% Comisión vendedor:"), venta), 0, 0);
    gv->addWidget(EPorcVendedor, 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("Monto:"), venta), 0, 2);
    gv->addWidget(EMontoVendedor, 0, 3);
    gv->addWidget(new QLabel(QStringLiteral("% Comisión comprador:"), venta), 1, 0);
    gv->addWidget(EPorcComprador, 1, 1);
    gv->addWidget(new QLabel(QStringLiteral("Monto:"), venta), 1, 2);
    gv->addWidget(EMontoComprador, 1, 3);
    gv->addWidget(new QLabel(QStringLiteral("Precio cierre:"), venta), 2, 0);
    gv->addWidget(EPrecioCierre, 2, 1);
    gv->addWidget(CBAptoBanco, 2, 3);
    gv->addWidget(new QLabel(QStringLiteral("Comentarios privados:\n(gastos,financiación,etc.)"), venta), 3, 0);
    gv->addWidget(MObs2, 3, 1, 1, 3);
    PDetalles->addWidget(venta);

    // --- "Observaciones"
    auto *observaciones = new QWidget(PCDetalle);
    auto *lo = new QVBoxLayout(observaciones);
    MObs = new TTarvoMemo(observaciones);
    MObs->setObjectName(QStringLiteral("MObs"));
    connect(MObs, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(MObs, 200); });
    lo->addWidget(MObs);
    PCDetalle->addTab(observaciones, QStringLiteral("Observaciones"));

    CBPrecioAConsultar =
        new QCheckBox(QStringLiteral("Si este inmueble se publica en internet, no publicar su precio. "), AreaCliente());
    CBPrecioAConsultar->setObjectName(QStringLiteral("CBPrecioAConsultar"));
    raiz->addWidget(CBPrecioAConsultar);

    // textChanged also fires when code sets the text, so loading values recalculates as typing
    // does. EMontoComision is left out because calcular writes to it, and EPrecioCierre because no
    // shown amount depends on it.
    for (TTarvoFloatEdit *e : {EPrecio, EPorcComision, EPorcFacturable, ETopeActual, EPorcVendedor, EPorcComprador})
        connect(e, &QLineEdit::textChanged, this, [this] { calcular(); });
    // textEdited fires only for the user's typing, not for text set by code. The amounts calcular
    // writes therefore never mark the commission as edited by hand.
    connect(EMontoComision, &QLineEdit::textEdited, this, [this] { m_montoEditado = true; });
    connect(EMontoComision, &TEdicionNumerica::Salida, this, &TFOperacionInmuebleABM::EMontoComisionExit);
    // The page is switched before the amounts are recalculated, so both follow the newly chosen
    // operation.
    connect(DBLOperacion, &TDBTarvoLookupComboBox::KeyValueChanged, this, [this] {
        mostrarPaginas();
        calcular();
    });
}

// Opens each list only if it is still closed, so a second Inicializar reuses the rows already
// read. Errors pass to the caller, which reports them.
void TFOperacionInmuebleABM::abrirListas()
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    if (!qOperaciones.Abierto())
        qOperaciones.Abrir(c);
    if (!qMonedas.Abierto())
        qMonedas.Abrir(c);
}

// Every operation that EsAlquiler does not accept counts as a sale. With nothing selected the
// fallback is Alquiler, so an empty combo shows the rent page.
bool TFOperacionInmuebleABM::esVenta() const
{
    return !OperacionesInmueble::EsAlquiler(LeerEntero(DBLOperacion->KeyValue(), OperacionesInmueble::Alquiler));
}

// Returns zero, meaning no cap, when the property's type does not use one, whatever the hidden
// ETopeActual holds. The amount shown and the result both take the cap from here, so they agree.
Importe TFOperacionInmuebleABM::topeAplicado() const
{
    return m_aplicaTope ? ETopeActual->GetImporte() : Importe();
}

// The mode is trimmed and put in upper case, and anything but M or D becomes A: " m " gives M,
// while "x" gives A. If the lists cannot be opened the error is shown and loading continues, so
// the widgets still get their values and their mode.
void TFOperacionInmuebleABM::Inicializar(const QString &modo, int idInmueble, const TOperacionDeInmueble &o,
                                         bool aplicaTope)
{
    Q_UNUSED(idInmueble)
    m_modo = modo.trimmed().toUpper();
    if (m_modo != QLatin1String("M") && m_modo != QLatin1String("D"))
        m_modo = QStringLiteral("A");
    m_aplicaTope = aplicaTope;
    try {
        abrirListas();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir las operaciones"), e);
    }
    const auto &p = ParametrosEmpresa;
    if (m_modo == QLatin1String("A")) {
        Panel3->setText(QStringLiteral("Nueva Operación"));
        // No listed operation is expected to match -1, so for a new one AAceptarExecute checks
        // whichever code is chosen for repetition.
        m_idOperacionOriginal = -1;
        DBLOperacion->SetKeyValue(OperacionesInmueble::Alquiler);
        DBLMoneda->SetKeyValue(1);
        EPrecio->CargarImporte(Importe());
        ETopeActual->CargarImporte(p.topeFacturableAlq);
        // The same agency percentage goes to the rent and sale pages, so switching the operation
        // starts from it on either side.
        EPorcComision->CargarImporte(p.porcComisionAlq);
        EPorcVendedor->CargarImporte(p.porcComisionAlq);
        EPorcFacturable->CargarImporte(p.porcFacturableAlq);
        EPorcComprador->CargarImporte(Importe());
        EPrecioCierre->CargarImporte(Importe());
        m_ajuste = Importe();
        CBPrecioAConsultar->setChecked(false);
        CBAptoBanco->setChecked(false);
    } else {
        Panel3->setText(m_modo == QLatin1String("M") ? QStringLiteral("Modificación de la Operación")
                                                     : QStringLiteral("Detalle de la Operación"));
        // The original code is remembered so that keeping it is not taken for a repetition.
        // Opening operation 2 and accepting it as 2 skips the check, while changing it to 1 runs
        // it.
        m_idOperacionOriginal = o.idOperacion;
        DBLOperacion->SetKeyValue(o.idOperacion);
        DBLMoneda->SetKeyValue(o.idMoneda);
        EPrecio->CargarImporte(o.precio);
        EPrecioCierre->CargarImporte(o.precioCierre);
        EPorcComision->CargarImporte(o.porcComisionInmo);
        EPorcVendedor->CargarImporte(o.porcComisionInmo);
        EPorcComprador->CargarImporte(o.porcComComprador);
        EPorcFacturable->CargarImporte(o.porcComisionFacturable);
        ETopeActual->CargarImporte(o.topeFacturable);
        // The adjustment has no control in the dialog. It is kept aside here and returned
        // unchanged in the result, so that modifying an operation does not lose it.
        m_ajuste = o.ajuste;
        MObs->setPlainText(o.obs);
        MObs2->setPlainText(o.obs2);
        CBPrecioAConsultar->setChecked(o.precioAConsultarEnWeb);
        CBAptoBanco->setChecked(o.aptoBanco);
    }
    // The text edits become read-only, so their content can still be selected and copied. Combo
    // boxes and check boxes are disabled instead.
    if (m_modo == QLatin1String("D")) {
        DBLOperacion->setEnabled(false);
        DBLMoneda->setEnabled(false);
        for (TTarvoFloatEdit *e : {EPrecio, EPorcComision, EMontoComision, EPorcFacturable, ETopeActual,
                                   EPorcVendedor, EPorcComprador, EPrecioCierre})
            e->setReadOnly(true);
        MObs->setReadOnly(true);
        MObs2->setReadOnly(true);
        CBPrecioAConsultar->setEnabled(false);
        CBAptoBanco->setEnabled(false);
        MostrarSoloLectura(true);
    }
    // Two independent settings decide what is visible: the company parameter controls the invoiced
    // percentage and its amount, and the caller's aplicaTope controls the cap. AAceptarExecute
    // skips hidden edits when it validates.
    const bool facturable = p.comisionFacturable;
    for (QWidget *w : std::initializer_list<QWidget *>{LPorcFacturable, EPorcFacturable, LMontoAFacturarRotulo,
                                                      EMontoAFacturar, LAyudaFacturar})
        w->setVisible(facturable);
    for (QWidget *w : std::initializer_list<QWidget *>{LTopeAFacturarRotulo, ETopeAFacturar, LTopeActualRotulo,
                                                      ETopeActual})
        w->setVisible(aplicaTope);
    // This line shows the agency's general cap for comparison, also when an existing operation is
    // loaded. The operation's own cap is the one in ETopeActual.
    mostrarImporte(ETopeAFacturar, p.topeFacturableAlq.AVariant());
    // Loading is not an edit, so any pending mark from earlier use is dropped. The page and the
    // amounts are then refreshed explicitly, so they are right even if loading raised no change
    // signal.
    m_montoEditado = false;
    mostrarPaginas();
    calcular();
}

// The per-day label appears only for AlquilerTemporario. The fallback of -1 keeps it hidden while
// no operation is selected.
void TFOperacionInmuebleABM::mostrarPaginas()
{
    const int operacion = LeerEntero(DBLOperacion->KeyValue(), -1);
    PDetalles->setCurrentIndex(esVenta() ? 1 : 0);
    LXDia->setVisible(operacion == OperacionesInmueble::AlquilerTemporario);
}

// Combines the price, the cap in force and the invoiced percentage. A null result is passed on as
// it is, and mostrarImporte turns it into a blank line.
QVariant TFOperacionInmuebleABM::MontoAFacturar() const
{
    return TDM_Inmuebles::FacturableDeOperacion(EPrecio->GetImporte(), topeAplicado(), EPorcFacturable->GetImporte());
}

// Recomputes every derived amount from the current price and percentages, on both pages, so the
// hidden page is already up to date when the user switches to it.
void TFOperacionInmuebleABM::calcular()
{
    const Importe precio = EPrecio->GetImporte();
    const Importe comision = TDM_Inmuebles::ComisionDeOperacion(precio, EPorcComision->GetImporte());
    // While the user is typing in the commission amount it is not overwritten, since that would
    // replace the text under the cursor. ETotalComision has no such condition and always shows the
    // computed value.
    if (!EMontoComision->hasFocus())
        EMontoComision->CargarImporte(comision);
    mostrarImporte(ETotalComision, comision.AVariant());
    mostrarImporte(EMontoAFacturar, MontoAFacturar());
    mostrarImporte(EMontoVendedor,
                   TDM_Inmuebles::ComisionDeOperacion(precio, EPorcVendedor->GetImporte()).AVariant());
    mostrarImporte(EMontoComprador,
                   TDM_Inmuebles::ComisionDeOperacion(precio, EPorcComprador->GetImporte()).AVariant());
}

void TFOperacionInmuebleABM::EMontoComisionExit()
{
    // Only an amount the user typed changes the percentage: recomputing it
    // from the rounded amount shown would alter a percentage nobody touched.
    if (!m_montoEditado)
        return;
    const Importe precio = EPrecio->GetImporte();
    // The price is the divisor below, so zero has to stop here. The edited mark stays set, and the
    // typed amount is converted on a later exit or on accept, once there is a price.
    if (precio.EsCero()) {
        MensajeInformacion(QStringLiteral("Por favor indique un precio"));
        return;
    }
    // The mark is cleared before the percentage is set, so the amount is converted once and a
    // second call, such as the one on accept, changes nothing.
    m_montoEditado = false;
    // The amount is multiplied by 100 before dividing by the price: a commission of 5000 on a
    // price of 200000 gives 500000 / 200000 = 2.5 percent.
    const Importe porcentaje = EMontoComision->GetImporte().MultiplicarEntero(100).Dividir(precio);
    EPorcComision->SetImporte(porcentaje);
    calcular();
}

void TFOperacionInmuebleABM::AAceptarExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // Edits on the page that is not current, and those Inicializar hid, are skipped, so a field
    // that belongs only to rent cannot stop a sale from being accepted. The first edit that fails
    // ends the attempt.
    for (TTarvoFloatEdit *e : {EPrecio, EPorcComision, EMontoComision, EPorcFacturable, ETopeActual, EPorcVendedor,
                               EPorcComprador, EPrecioCierre})
        if (e->isVisibleTo(this) && !e->ValidarSalida())
            return;
    // Converts a commission amount that was typed but not yet turned into a percentage, because
    // only the percentage is stored. With nothing pending it returns at once.
    EMontoComisionExit();

    // Problems are gathered and checked together at the end, so the user learns of all of them in
    // one attempt.
    Validacion v;
    // The null test comes first because toInt would turn a missing operation into 0. The
    // repetition check needs m_existe, and without that callback it is left out.
    const QVariant operacion = DBLOperacion->KeyValue();
    if (operacion.isNull()) {
        v.Agregar(QStringLiteral("- Falta seleccionar la Operación."));
    } else if (operacion.toInt() != m_idOperacionOriginal && m_existe && m_existe(operacion.toInt())) {
        // A new operation, or one whose code changed, must not repeat another of the property.
        v.Agregar(QStringLiteral("- La operación ya fue agregada, no puede repetirse."));
    }
    // The edit itself accepts 0, so a price above zero is required here. For the commission only a
    // negative value is refused, and 0 is valid.
    if (EPrecio->GetImporte() <= Importe())
        v.Agregar(QStringLiteral("- Falta indicar el Precio de la operación."));
    if (DBLMoneda->KeyValue().isNull())
        v.Agregar(QStringLiteral("- Falta seleccionar la Moneda."));
    if (EPorcComision->GetImporte() < Importe())
        v.Agregar(QStringLiteral("- Falta indicar la Comisión de la operación."));
    if (!v.Comprobar())
        return;

    TOperacionDeInmueble r;
    r.idOperacion = operacion.toInt();
    r.Operacion = DBLOperacion->Texto();
    r.idMoneda = DBLMoneda->KeyValue().toInt();
    r.Moneda = DBLMoneda->Texto();
    r.precio = EPrecio->GetImporte();
    r.precioCierre = EPrecioCierre->GetImporte();
    r.porcComisionInmo = EPorcComision->GetImporte();
    // When the agency does not use a separate invoiced percentage its edit is hidden, so the whole
    // commission percentage is taken as invoiced.
    r.porcComisionFacturable =
        ParametrosEmpresa.comisionFacturable ? EPorcFacturable->GetImporte() : EPorcComision->GetImporte();
    // For a sale, the seller's percentage replaces both values set just above from the rent page.
    // With 3 on the sale page and 5 on the rent page, both fields end as 3.
    if (esVenta()) {
        r.porcComisionInmo = EPorcVendedor->GetImporte();
        r.porcComisionFacturable = EPorcVendedor->GetImporte();
    }
    r.porcComComprador = EPorcComprador->GetImporte();
    r.ajuste = m_ajuste;
    r.obs = MObs->toPlainText();
    r.obs2 = MObs2->toPlainText();
    // Stores the cap in force rather than the edit's text, so a property without a cap gets 0
    // here.
    r.topeFacturable = topeAplicado();
    r.precioAConsultarEnWeb = CBPrecioAConsultar->isChecked();
    r.aptoBanco = CBAptoBanco->isChecked();
    // The result is assigned whole and only after all checks passed, so a refused attempt leaves
    // the earlier m_resultado as it was.
    m_resultado = r;
    accept();
}
