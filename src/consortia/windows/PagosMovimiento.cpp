/*
 * Builds and runs two windows that collect a consortium unit's debt: one lists a movement's
 * payments and takes partial ones, the other takes a single payment of the whole debt. Both start
 * from a LineaCuentaUnidad, whose capital and interest are negative while money is owed; the
 * partial panel keeps that sign, and the total window turns the figures positive. A change of date
 * recomputes the interest, then the debt and the balance or total, and accepting validates, asks
 * about a cash closing if needed and saves through PagosUnidadFuncional under a save-once key. The
 * deposit and closing controls and their rules are shared helpers, working on each window's own
 * ControlesPagoCerrado. Inicializar has to run before the payments of a movement can be listed,
 * and NuevoPagoParcial before a partial payment can be saved.
 */
#include "consortia/windows/PagosMovimiento.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/ImpresionGenerica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString dosDecimalesPago(const Importe &i)
{
    return FormatearImporte(i, 2);
}

// The caller chooses the unit and must pass a count in that same unit: 45 with porDia gives "45
// días.", 2 without it gives "2 meses.".
QString textoPeriodos(int periodos, bool porDia)
{
    return QString::number(periodos) + (porDia ? QStringLiteral(" días.") : QStringLiteral(" meses."));
}

// The range admits negatives because the partial panel shows interest with the account's sign,
// below zero when owed. The total window raises the minimum to 0 for its own interest field.
TTarvoFloatEdit *montoPago(QWidget *padre, const QString &nombre)
{
    auto *f = new TTarvoFloatEdit(padre);
    f->setObjectName(nombre);
    f->SetDigits(2);
    f->SetMin(-999999999);
    f->SetMax(999999999);
    return f;
}

// The deposit and closing controls, from row `fila` of the grid.
void crearControlesPago(QWidget *padre, QGridLayout *g, int fila, ControlesPagoCerrado &c)
{
    // The controls take three rows of the grid, fila to fila + 2, so a caller must leave them
    // free: the partial panel passes 6 and puts its buttons in row 9, the total window passes 4
    // and stretches row 7.
    c.CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), padre);
    c.CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    g->addWidget(c.CBDepositado, fila, 0, 1, 2);
    auto *lCod = new QLabel(QStringLiteral("Cod. trans:"), padre);
    g->addWidget(lCod, fila, 2);
    c.ECodTrans = new QLineEdit(padre);
    c.ECodTrans->setObjectName(QStringLiteral("ECodTrans"));
    c.ECodTrans->setMaxLength(50);
    g->addWidget(c.ECodTrans, fila, 3);
    c.CBCerrado = new QCheckBox(QStringLiteral("Mov. cerrado en la caja nro:"), padre);
    c.CBCerrado->setObjectName(QStringLiteral("CBCerrado"));
    g->addWidget(c.CBCerrado, fila + 1, 0, 1, 2);
    c.CBCierres = new QComboBox(padre);
    c.CBCierres->setObjectName(QStringLiteral("CBCierres"));
    g->addWidget(c.CBCierres, fila + 1, 2);
    c.LNroRecibo = new QLabel(QStringLiteral("Nro recibo generado:"), padre);
    g->addWidget(c.LNroRecibo, fila + 2, 0, 1, 2);
    c.ENroRecibo = new QLineEdit(padre);
    c.ENroRecibo->setObjectName(QStringLiteral("ENroRecibo"));
    c.ENroRecibo->setMaxLength(50);
    g->addWidget(c.ENroRecibo, fila + 2, 2, 1, 2);

    // The lambda copies the struct, that is, its pointers as they are now. Every control it
    // touches must therefore be created before this point, or the copy would hold a pointer not
    // yet set.
    auto deposito = [c, lCod](bool marcado) {
        lCod->setVisible(marcado);
        c.ECodTrans->setVisible(marcado);
        // Unticking also empties the code, so that a bank code typed and then hidden does not
        // travel with a payment that was not deposited.
        if (!marcado)
            c.ECodTrans->clear();
    };
    QObject::connect(c.CBDepositado, &QCheckBox::toggled, padre, deposito);
    // The box starts unticked, and toggled fires only on a change, so the hidden state of the code
    // has to be applied by hand once.
    deposito(false);
    auto cierre = [c](bool marcado) {
        c.CBCierres->setVisible(marcado);
        c.LNroRecibo->setVisible(marcado);
        c.ENroRecibo->setVisible(marcado);
        // The receipt number goes back to the undefined mark on every toggle, in both directions,
        // so a number typed before unticking is lost when the box is ticked again.
        c.ENroRecibo->setText(QLatin1String(NroReciboSinDefinir));
    };
    QObject::connect(c.CBCerrado, &QCheckBox::toggled, padre, cierre);
    cierre(false);
    // The closing box stays out of sight until cargarCierresPendientes finds a closing to offer,
    // so an ordinary payment shows only the deposit controls.
    c.CBCerrado->hide();
}

// Closed mode: the agency's pending closings, the first one chosen.
void cargarCierresPendientes(ControlesPagoCerrado &c, Conexion &conexion)
{
    // Emptied before the closings are read: if the read throws, the list is left with none, and
    // confirmarPagoCerrado then stops a payment in closed mode instead of using an old closing.
    c.CBCierres->clear();
    for (const CierrePendiente &p : CierresPendientesConsorcios(conexion, ContextoDeTrabajo::Actual()))
        c.CBCierres->addItem(QString::number(p.nro), p.idCierre);
    // With at least one closing the box appears already ticked, which shows the list and the
    // receipt number through toggled. With none it is unticked and hidden, so there is nothing for
    // the user to choose.
    const bool hay = c.CBCierres->count() > 0;
    c.CBCerrado->setVisible(hay);
    c.CBCerrado->setChecked(hay);
    if (hay)
        c.CBCierres->setCurrentIndex(0);
}

int cierreElegido(const ControlesPagoCerrado &c, bool modoCerrado)
{
    // The mode is tested first, so outside closed mode the result is -1 whatever the controls
    // hold. An unticked box or a list with no selection also gives -1, the value both windows save
    // as "no closing".
    if (!modoCerrado || !c.CBCerrado->isChecked() || c.CBCierres->currentIndex() < 0)
        return -1;
    // The item's data is the closing's id, which is what gets saved; its text is the closing's
    // number, which is what the user reads in the list and in the question.
    return c.CBCierres->currentData().toInt();
}

// The checks and the question of a closed payment; false stops it.
bool confirmarPagoCerrado(const ControlesPagoCerrado &c, bool modoCerrado)
{
    if (!modoCerrado)
        return true;
    // No closing chosen means one of two things. An empty list stops the payment with a message,
    // since closed mode has nowhere to record it; a list with items means the box was unticked,
    // and the payment goes on as an open one without a question.
    if (cierreElegido(c, true) <= 0) {
        if (c.CBCierres->count() == 0) {
            MostrarValidacion({QStringLiteral("- No hay cierres de caja de consorcios pendientes de aprobación en los "
                                              "que registrar el pago cerrado.")});
            return false;
        }
        return true; // the user chose to record it open
    }
    // The number is checked before the question is asked, so the user confirms only a receipt
    // number that passed ValidarNroReciboCerrado. An untouched field still holds the undefined
    // mark, and that text goes through the same check.
    const QString nro = c.ENroRecibo->text().trimmed();
    const QString problema = ValidarNroReciboCerrado(nro);
    if (!problema.isEmpty()) {
        MostrarValidacion({QStringLiteral("- ") + problema});
        return false;
    }
    return Preguntar(QStringLiteral("Confirma marcar el pago como CERRADO en el CIERRE NRO: ") + c.CBCierres->currentText()
                     + QStringLiteral(" Nro Recibo: ") + nro + QStringLiteral(" ?\nRecuerde que para mantener "
                                                                              "consistencia no es posible eliminar pagos "
                                                                              "cerrados, solo podrá eliminar la liquidación "
                                                                              "completa ante un error."));
}

} // namespace

void ImprimirComprobantePagoUnidad(QWidget *padre, const DatosComprobanteUnidad &datos, const QString &concepto,
                                   const QDate &fecha, const Importe &total, const QString &nroRecibo, bool depositado,
                                   const QString &codTrans)
{
    // The dialog lives on the stack and runs modally, so this function returns only after it
    // closes. Nothing of it outlasts the call, and the data passed by reference need to live no
    // longer than that.
    TFImpresionGenerica comprobante(padre);
    comprobante.SetDestinatario(datos.propietario, datos.ubicacion, QString());
    comprobante.SetDatos(concepto, total, fecha);
    comprobante.HabilitarFecha(true);
    comprobante.HabilitarMonto(true);
    comprobante.SetVerDetalle(true);
    comprobante.SetDetalle1(datos.leyenda);
    // An empty number is not passed on at all, which is how a caller asks for a voucher without
    // one; GrabarPagoParcial does so when the company does not generate receipt numbers.
    if (!nroRecibo.isEmpty())
        comprobante.SetNroRecibo(nroRecibo);
    TDatosReciboConsorcio consorcio;
    consorcio.idConsorcio = datos.idConsorcio;
    consorcio.depositadoEnBanco = depositado;
    consorcio.codTrans = codTrans;
    comprobante.SetDatosConsorcio(consorcio);
    comprobante.SetNombreArchivo(QStringLiteral("ReciboConsorcio_") + datos.ubicacion + QStringLiteral("_")
                                 + datos.propietario);
    Modal::Ejecutar(comprobante);
}

// ================================================================ payments

TFPagosMovimiento::TFPagosMovimiento(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagosMovimiento"));
    setWindowTitle(QStringLiteral("Pagos"));
    Panel3->setText(QStringLiteral("Pagos del movimiento"));
    resize(1100, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QGridLayout;
    raiz->addLayout(cab);
    auto dato = [&](int fila, const QString &titulo, const QString &nombre) {
        cab->addWidget(new QLabel(titulo, this), fila, 0);
        auto *l = new QLabel(this);
        l->setObjectName(nombre);
        cab->addWidget(l, fila, 1);
        return l;
    };
    LUnidad = dato(0, QStringLiteral("Unidad Funcional:"), QStringLiteral("LUnidad"));
    LPropietario = dato(1, QStringLiteral("Propietario:"), QStringLiteral("LPropietario"));
    LConcepto = dato(2, QStringLiteral("Concepto:"), QStringLiteral("LConcepto"));
    cab->setColumnStretch(1, 1);

    // cargarPagos fills the rows by position, so this order and the order of the values there must
    // change together; a field added in just one of them would shift the data under the wrong
    // names.
    qPagos.DefinirCampos({QStringLiteral("idPagoMovimiento"), QStringLiteral("fecha"), QStringLiteral("monto"),
                          QStringLiteral("intereses"), QStringLiteral("total"), QStringLiteral("saldo"),
                          QStringLiteral("baseCalInteres"), QStringLiteral("nroRecibo"),
                          QStringLiteral("depositadoEnBanco"), QStringLiteral("codTransBanco"),
                          QStringLiteral("idCierre"), QStringLiteral("excluirDeCaja")});
    DBGPagos = new TDBSortGrid(this);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    DBGPagos->SetDataset(&qPagos);
    // The headings do not follow the field names: "monto" is shown as "Total", while "total", the
    // sum the voucher prints, is shown as "Pagado".
    DBGPagos->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("monto"), QStringLiteral("Total"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("intereses"), QStringLiteral("Interes cobrado"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("total"), QStringLiteral("Pagado"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("saldo"), QStringLiteral("Saldo"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("baseCalInteres"), QStringLiteral("Deuda capital"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("nroRecibo"), QStringLiteral("Nro de Recibo"), true, 120},
        {QStringLiteral("depositadoEnBanco"), QStringLiteral("Dep. en banco"), true, 80, FormatoColumna::Bandera},
        {QStringLiteral("codTransBanco"), QStringLiteral("Cod. trans. banco"), true, 110},
        {QStringLiteral("idPagoMovimiento"), QStringLiteral("Cod. P"), true, 60},
        {QStringLiteral("idCierre"), QStringLiteral("Cod. C"), true, 60},
        {QStringLiteral("excluirDeCaja"), QStringLiteral("Excluido de caja"), true, 90, FormatoColumna::Bandera},
    });
    raiz->addWidget(DBGPagos, 1);
    LSinPagos = new QLabel(QStringLiteral("No se registran pagos para el movimiento"), this);
    LSinPagos->setObjectName(QStringLiteral("LSinPagos"));
    raiz->addWidget(LSinPagos);

    // --- "Nuevo Pago Parcial"
    PPagoParcial = new QWidget(this);
    PPagoParcial->setObjectName(QStringLiteral("PPagoParcial"));
    auto *g = new QGridLayout(PPagoParcial);
    auto *titulo = new QLabel(QStringLiteral("Nuevo Pago Parcial"), PPagoParcial);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    g->addWidget(titulo, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Deuda a la fecha:"), PPagoParcial), 1, 0);
    LDeuda = new QLabel(PPagoParcial);
    LDeuda->setObjectName(QStringLiteral("LDeuda"));
    g->addWidget(LDeuda, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Pago:"), PPagoParcial), 1, 2);
    DTPFecha = SelectorFecha(PPagoParcial, QStringLiteral("DTPFecha"));
    g->addWidget(DTPFecha, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Deuda Capital:"), PPagoParcial), 2, 0);
    LCapital = new QLabel(PPagoParcial);
    LCapital->setObjectName(QStringLiteral("LCapital"));
    g->addWidget(LCapital, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Monto a cuenta:"), PPagoParcial), 3, 0);
    FEMonto = montoPago(PPagoParcial, QStringLiteral("FEMonto"));
    g->addWidget(FEMonto, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Intereses:"), PPagoParcial), 4, 0);
    FEIntereses = montoPago(PPagoParcial, QStringLiteral("FEIntereses"));
    g->addWidget(FEIntereses, 4, 1);
    LPeriodos = new QLabel(PPagoParcial);
    LPeriodos->setObjectName(QStringLiteral("LPeriodos"));
    g->addWidget(LPeriodos, 4, 2);
    CBManual = new QCheckBox(QStringLiteral("Edición manual de intereses"), PPagoParcial);
    CBManual->setObjectName(QStringLiteral("CBManual"));
    g->addWidget(CBManual, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Saldo:"), PPagoParcial), 5, 0);
    LSaldo = new QLabel(PPagoParcial);
    LSaldo->setObjectName(QStringLiteral("LSaldo"));
    g->addWidget(LSaldo, 5, 1);
    crearControlesPago(PPagoParcial, g, 6, Cerrado);
    AAceptarPago = CrearAccionVentana(this, QStringLiteral("AAceptarPago"), QStringLiteral("Aceptar"));
    ACancelarPago = CrearAccionVentana(this, QStringLiteral("ACancelarPago"), QStringLiteral("Cancelar"));
    auto *botones = new QHBoxLayout;
    for (QAction *a : {AAceptarPago, ACancelarPago}) {
        auto *b = new QToolButton(PPagoParcial);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botones->addWidget(b);
    }
    botones->addStretch(1);
    g->addLayout(botones, 9, 0, 1, 4);
    PPagoParcial->hide();
    raiz->addWidget(PPagoParcial);

    // --- actions
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBPagos"));
    AEliminar = CrearAccionVentana(this, QStringLiteral("AEliminar"), QStringLiteral("Eliminar pago seleccionado"));
    AImprimirComprobante =
        CrearAccionVentana(this, QStringLiteral("AImprimirComprobante"), QStringLiteral("Imprimir Comprobante"));
    barra->addAction(AEliminar);
    barra->addAction(AImprimirComprobante);
    LayoutBotonera()->insertWidget(1, barra);
    connect(AEliminar, &QAction::triggered, this, &TFPagosMovimiento::AEliminarExecute);
    connect(AImprimirComprobante, &QAction::triggered, this, &TFPagosMovimiento::AImprimirComprobanteExecute);
    connect(AAceptarPago, &QAction::triggered, this, [this] { GrabarPagoParcial(); });
    connect(ACancelarPago, &QAction::triggered, this, [this] {
        // Hidden before anything else because actualizarBotones, which cargarPagos also calls,
        // brings back the delete and print buttons only once the panel is hidden.
        PPagoParcial->hide();
        // Left after an attempt: the payments shown are those stored (one of
        // unknown outcome may be among them), and the panel's next payment
        // is another one.
        if (m_grabacion.Preparada()) {
            m_grabacion.Olvidar();
            try {
                cargarPagos();
            } catch (const std::exception &e) {
                MostrarErrorInesperado(QStringLiteral("leer los pagos del movimiento"), e);
            }
        }
        actualizarBotones();
    });
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this](const QDate &f) { SetFechaPago(f); });
    connect(FEMonto, &QLineEdit::textChanged, this, [this] { recalcularSaldo(); });
    // Runs for interest the user types. Code that loads the field blocks its signals and sets
    // m_deuda itself, so the debt is not worked out twice or from a half-updated state.
    connect(FEIntereses, &QLineEdit::textChanged, this, [this] {
        m_deuda = m_linea.baseCalIntereses + FEIntereses->GetImporte();
        recalcularSaldo();
    });
    // Going manual keeps the computed interest as a starting point and hides the period count,
    // which no longer explains it. Leaving manual discards the typed figure and computes it again
    // for the date shown.
    connect(CBManual, &QCheckBox::toggled, this, [this](bool manual) {
        FEIntereses->setReadOnly(!manual);
        LPeriodos->setVisible(!manual);
        if (!manual)
            recalcularIntereses();
    });
    connect(&qPagos, &Dataset::FilaActualCambiada, this, [this] { actualizarBotones(); });
    MostrarSoloLectura(true);
}

Conexion &TFPagosMovimiento::conexion() const
{
    return ConexionDeTrabajo(m_conexion);
}

bool TFPagosMovimiento::Inicializar(int idMovimiento, const QString &unidad, const QString &propietario,
                                    const QString &concepto, bool permitirEliminar, bool interesPorDia)
{
    m_idMovimiento = idMovimiento;
    m_porDia = interesPorDia;
    m_permitirEliminar = permitirEliminar;
    m_comprobante.ubicacion = unidad;
    m_comprobante.propietario = propietario;
    // A concept already set for the voucher is kept, so the voucher may carry another text than
    // the label below. The unit and the owner are overwritten on each call.
    if (m_comprobante.concepto.isEmpty())
        m_comprobante.concepto = concepto;
    LUnidad->setText(unidad);
    LPropietario->setText(propietario);
    LConcepto->setText(concepto);
    DBGPagos->Modelo()->SetVisible(QStringLiteral("excluirDeCaja"), ParametrosEmpresa.manejaMovimientosExcluidos());
    // The fields above are set before the read because cargarPagos needs the movement's id and the
    // permission to delete. A failed read is reported here and returned as false, so the caller
    // can give up showing the window.
    try {
        cargarPagos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos del movimiento"), e);
        return false;
    }
    return true;
}

void TFPagosMovimiento::SetPermitirEliminar(bool permitir)
{
    m_permitirEliminar = permitir;
    actualizarBotones();
}

void TFPagosMovimiento::cargarPagos()
{
    // The rows are gathered apart and loaded only when the read is complete, so an exception
    // leaves the grid with the payments it had. Exceptions are left to the callers, which each
    // report them. Empty texts and ids not above 0 become nulls, to show as blanks rather than as
    // a value.
    QList<QVariantList> filas;
    for (const PagoDeMovimiento &p : LeerPagosDeMovimiento(conexion(), ContextoDeTrabajo::Actual(), m_idMovimiento))
        filas.append({p.idPagoMovimiento, p.fecha, Dinero(p.monto), Dinero(p.intereses), Dinero(p.total),
                      Dinero(p.saldo), Dinero(p.baseCalInteres), p.nroRecibo.isEmpty() ? QVariant() : QVariant(p.nroRecibo),
                      p.depositadoEnBanco, p.codTransBanco.isEmpty() ? QVariant() : QVariant(p.codTransBanco),
                      p.idCierre > 0 ? QVariant(p.idCierre) : QVariant(), p.excluirDeCaja});
    qPagos.CargarFilas(filas);
    // After a reload the selection returns to the first payment, not to the one chosen before, so
    // code that needs the old row must read it first.
    if (!qPagos.Vacio())
        qPagos.IrA(0);
    actualizarBotones();
}

void TFPagosMovimiento::actualizarBotones()
{
    const bool hay = !qPagos.Vacio();
    // isHidden tells whether the panel itself was hidden, even while the window is not yet on
    // screen; isVisible would be false then for an open panel too, and the buttons would come out
    // wrong.
    const bool panel = !PPagoParcial->isHidden();
    DBGPagos->setVisible(hay);
    LSinPagos->setVisible(!hay);
    AEliminar->setVisible(hay && !panel);
    AImprimirComprobante->setVisible(hay && !panel);
    // Deleting needs a payment, the caller's permission and the user's right over the module.
    // AEliminarExecute relies on this state, so a new condition belongs here.
    AEliminar->setEnabled(hay && m_permitirEliminar && Derechos::PuedeEliminar(ModulosSistema.Consorcios));
    AImprimirComprobante->setEnabled(hay && qPagos.FilaActual() >= 0);
}

void TFPagosMovimiento::ModoCerrado()
{
    // Set before the read, and kept if it fails: the mode stays closed with an empty list, so a
    // payment is refused at confirmation rather than saved as open by accident.
    m_cerrado = true;
    try {
        cargarCierresPendientes(Cerrado, conexion());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los cierres de caja pendientes"), e);
    }
}

void TFPagosMovimiento::NuevoPagoParcial(const LineaCuentaUnidad &linea)
{
    // The line comes first because unticking CBManual below can fire its handler, which computes
    // interest from m_linea; with the former line it would work on another debt.
    m_linea = linea;
    LCapital->setText(dosDecimalesPago(linea.baseCalIntereses));
    FEMonto->CargarImporte(Importe());
    CBManual->setChecked(false);
    // Repeated by hand because setChecked(false) on a box already unticked emits nothing, and the
    // handler that would do this does not run.
    FEIntereses->setReadOnly(true);
    LPeriodos->show();
    PPagoParcial->show();
    // Without the blocker, moving the date to today would reach SetFechaPago and replace the
    // line's own figures with recomputed ones. It holds until the method returns.
    const QSignalBlocker bloqueo(DTPFecha);
    DTPFecha->setDate(Reloj::Hoy());
    // At today the panel shows the line as the account computed it.
    m_deuda = linea.saldo;
    FEIntereses->blockSignals(true);
    FEIntereses->CargarImporte(linea.intereses);
    FEIntereses->blockSignals(false);
    // A negative count, of a line not yet due, is shown as 0: diasAdeudados of -5 reads "0 días.".
    LPeriodos->setText(textoPeriodos(m_porDia ? std::max(0, linea.diasAdeudados) : std::max(0, linea.mesesAdeudados),
                                     m_porDia));
    recalcularSaldo();
    actualizarBotones();
}

void TFPagosMovimiento::SetFechaPago(const QDate &fecha)
{
    // A new date is only put in the control, and its signal calls this method again with the date
    // already equal, so the interest is computed once whether the user or the code changed the
    // date.
    if (DTPFecha->date() != fecha) {
        DTPFecha->setDate(fecha); // comes back here through dateChanged
        return;
    }
    // Interest typed by hand outlives a change of date; only computed interest follows it.
    if (!CBManual->isChecked())
        recalcularIntereses();
}

void TFPagosMovimiento::recalcularIntereses()
{
    // A line marked not to bear interest takes an empty result instead of calling InteresDeLinea,
    // so the date has no effect on its debt.
    const InteresALaFecha i = m_linea.calcularIntereses ? InteresDeLinea(m_linea, DTPFecha->date(), m_porDia)
                                                        : InteresALaFecha();
    FEIntereses->blockSignals(true);
    FEIntereses->CargarImporte(i.intereses);
    FEIntereses->blockSignals(false);
    // Both terms carry the account's sign, so they add up: capital -1000 and interest -50 give a
    // debt of -1050.
    m_deuda = m_linea.baseCalIntereses + i.intereses;
    LPeriodos->setText(textoPeriodos(i.periodos, m_porDia));
    recalcularSaldo();
}

void TFPagosMovimiento::recalcularSaldo()
{
    LDeuda->setText(dosDecimalesPago(m_deuda));
    // The payment is positive and the debt negative, so adding them gives what remains: -1050 with
    // 400 paid leaves -650, and 1050 paid leaves 0.
    LSaldo->setText(dosDecimalesPago(m_deuda + FEMonto->GetImporte()));
}

bool TFPagosMovimiento::GrabarPagoParcial()
{
    if (PPagoParcial->isHidden())
        return false;
    // Both fields must accept their text before their amounts are read; otherwise the checks below
    // would run on a figure the user has not finished typing.
    if (!FEMonto->ValidarSalida() || !FEIntereses->ValidarSalida())
        return false;
    const Importe monto = FEMonto->GetImporte();
    const Importe interes = FEIntereses->GetImporte();
    // Worked out again from the two parts rather than taken from m_deuda, which at opening is the
    // line's stored balance, so the debt saved always matches the interest saved with it. The
    // third value validated is the balance left after the payment.
    const Importe deuda = m_linea.baseCalIntereses + interes;
    if (MostrarValidacion(ValidarPagoParcial(monto, interes, deuda + monto)))
        return false;
    if (!confirmarPagoCerrado(Cerrado, m_cerrado))
        return false;
    DatosPagoUnidad d;
    d.idMovimiento = m_idMovimiento;
    d.fecha = DTPFecha->date();
    d.deuda = deuda;
    // The engine gets the interest as a positive amount, while the debt stays negative: capital
    // -1000, interest -50 and a payment of 400 are sent as deuda -1050, intereses 50, total 400.
    d.intereses = -interes;
    d.total = monto;
    d.depositado = Cerrado.CBDepositado->isChecked();
    d.codTransBanco = Cerrado.ECodTrans->text();
    d.idCierre = cierreElegido(Cerrado, m_cerrado);
    d.nroReciboTipeado = Cerrado.ENroRecibo->text();
    d.idUltimoPago = m_linea.idUltimoPago;
    // On false the panel stays open with its data and m_grabacion keeps its state, so accepting
    // again repeats the same attempt. The callback leaves the engine's result in m_ultimo, from
    // which the voucher takes its number.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el pago no se registró"),
                         .yaRegistrado = QStringLiteral("El pago ya había quedado registrado")},
                        [&](const DatosPagoUnidad &pago, GrabacionUnica &g) {
                            PagosUnidadFuncional pagos(conexion(), ContextoDeTrabajo::Actual());
                            m_ultimo = pagos.RegistrarParcial(pago, g);
                        },
                        d))
        return false;
    PPagoParcial->hide();
    // The payment is already stored here, so a failed reload is only reported and the method goes
    // on to offer the voucher.
    try {
        cargarPagos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos del movimiento"), e);
    }
    // A payment found done is the one written then (its number as stored),
    // one changed after it is that one with the change: after the step's
    // words, its voucher is offered as what it is.
    if (!d.Cerrado()
        && MensajeConfirmacion(PreguntaDeImpresion(
               m_grabacion,
               {.documento = QStringLiteral("el comprobante"),
                .registro = QStringLiteral("pago parcial"),
                .nuevo = QStringLiteral("Se generó correctamente el pago parcial, desea imprimir un comprobante?")}))
               == ServicioMensajes::Si)
        ImprimirComprobantePagoUnidad(this, m_comprobante, QStringLiteral("Pago Parcial: ") + m_comprobante.concepto,
                                      d.fecha, monto,
                                      ParametrosEmpresa.generarNroReciboConsorcios ? m_ultimo.nroRecibo : QString(),
                                      d.depositado, d.codTransBanco);
    // True means the payment was stored, whatever the answer to the print question. A closed
    // payment is not asked about printing at all.
    return true;
}

void TFPagosMovimiento::AEliminarExecute()
{
    // The button's state is checked again because the slot can also be called directly, and then
    // only this test applies the permission and the rights.
    if (qPagos.FilaActual() < 0 || !AEliminar->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el pago ?")) != ServicioMensajes::Si)
        return;
    // An ErrorVardelia speaks for itself and is shown as it is; any other standard exception gets
    // a general sentence in front. Both paths return before the reload, so the list keeps its rows
    // and selection.
    try {
        PagosUnidadFuncional pagos(conexion(), ContextoDeTrabajo::Actual());
        pagos.Eliminar(LeerEntero(qPagos, QStringLiteral("idPagoMovimiento"), 0));
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.TextoCompleto());
        return;
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    // A separate try, so that a failed reload is not announced as a failed deletion: by now the
    // payment has been removed.
    try {
        cargarPagos();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos del movimiento"), e);
    }
}

void TFPagosMovimiento::AImprimirComprobanteExecute()
{
    if (qPagos.FilaActual() < 0)
        return;
    // Reprints from the selected row, not from m_ultimo: the amount is the sum paid, the number is
    // the one stored whatever the company's current setting, and the concept goes without the
    // "Pago Parcial: " prefix.
    ImprimirComprobantePagoUnidad(this, m_comprobante, m_comprobante.concepto, LeerFecha(qPagos, QStringLiteral("fecha")),
                                  LeerImporte(qPagos, QStringLiteral("total")),
                                  LeerTexto(qPagos, QStringLiteral("nroRecibo")),
                                  LeerBooleano(qPagos, QStringLiteral("depositadoEnBanco"), false),
                                  LeerTexto(qPagos, QStringLiteral("codTransBanco")));
}

// ============================================================ total payment

TFPagoUnidadFuncional::TFPagoUnidadFuncional(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPagoUnidadFuncional"));
    setWindowTitle(QStringLiteral("Pago Total"));
    Panel3->setText(QStringLiteral("Pago Total"));
    resize(520, 330);
    auto *g = new QGridLayout(AreaCliente());
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    DTPFecha = SelectorFecha(this, QStringLiteral("DTPFecha"));
    g->addWidget(DTPFecha, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Deuda Capital:"), this), 1, 0);
    LCapital = new QLabel(this);
    LCapital->setObjectName(QStringLiteral("LCapital"));
    g->addWidget(LCapital, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Intereses:"), this), 2, 0);
    FEIntereses = montoPago(this, QStringLiteral("FEIntereses"));
    // Interest is positive in this window, so the field does not accept a figure below 0, which
    // would take money off the capital.
    FEIntereses->SetMin(0);
    g->addWidget(FEIntereses, 2, 1);
    LPeriodos = new QLabel(this);
    LPeriodos->setObjectName(QStringLiteral("LPeriodos"));
    g->addWidget(LPeriodos, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Total:"), this), 3, 0);
    LTotal = new QLabel(this);
    LTotal->setObjectName(QStringLiteral("LTotal"));
    QFont negrita = LTotal->font();
    negrita.setBold(true);
    LTotal->setFont(negrita);
    g->addWidget(LTotal, 3, 1);
    crearControlesPago(this, g, 4, Cerrado);
    g->setRowStretch(7, 1);
    g->setColumnStretch(3, 1);
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this](const QDate &f) { SetFechaPago(f); });
    connect(FEIntereses, &QLineEdit::textChanged, this, [this] { recalcularTotal(); });
}

void TFPagoUnidadFuncional::Inicializar(bool interesPorDia, const LineaCuentaUnidad &linea)
{
    m_porDia = interesPorDia;
    m_linea = linea;
    // The sign is turned once, here and for the interest below: capital -1000 and interest -50
    // become 1000 and 50, for a total of 1050. The capital then stays fixed while the window is
    // open; only the interest can change.
    m_capital = -linea.baseCalIntereses;
    LCapital->setText(dosDecimalesPago(m_capital));
    // As in the partial panel, the date is set silently so that the window opens with the interest
    // the account computed, not with a new calculation.
    const QSignalBlocker bloqueo(DTPFecha);
    DTPFecha->setDate(Reloj::Hoy());
    FEIntereses->blockSignals(true);
    FEIntereses->CargarImporte(-linea.intereses);
    FEIntereses->blockSignals(false);
    LPeriodos->setText(textoPeriodos(m_porDia ? std::max(0, linea.diasAdeudados) : std::max(0, linea.mesesAdeudados),
                                     m_porDia));
    recalcularTotal();
}

void TFPagoUnidadFuncional::ModoCerrado()
{
    // The mode is kept even if reading the closings fails; the list is then empty and accepting is
    // refused.
    m_cerrado = true;
    try {
        cargarCierresPendientes(Cerrado, ConexionDeTrabajo(m_conexion));
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los cierres de caja pendientes"), e);
    }
}

int TFPagoUnidadFuncional::GetIdCierre() const
{
    return cierreElegido(Cerrado, m_cerrado);
}

void TFPagoUnidadFuncional::SetFechaPago(const QDate &fecha)
{
    if (DTPFecha->date() != fecha) {
        DTPFecha->setDate(fecha);
        return;
    }
    // There is no manual mode here, so each change of date replaces the interest, including one
    // the user typed. To charge another figure, the date must be chosen first and the interest
    // edited after it.
    const InteresALaFecha i = m_linea.calcularIntereses ? InteresDeLinea(m_linea, fecha, m_porDia) : InteresALaFecha();
    FEIntereses->blockSignals(true);
    FEIntereses->CargarImporte(-i.intereses);
    FEIntereses->blockSignals(false);
    LPeriodos->setText(textoPeriodos(i.periodos, m_porDia));
    recalcularTotal();
}

void TFPagoUnidadFuncional::recalcularTotal()
{
    LTotal->setText(dosDecimalesPago(Total()));
}

QDate TFPagoUnidadFuncional::Fecha() const
{
    return DTPFecha->date();
}

Importe TFPagoUnidadFuncional::Total() const
{
    // The label, the check for a positive amount and the saved payment all use this sum, so what
    // is stored is what the window shows.
    return m_capital + FEIntereses->GetImporte();
}

bool TFPagoUnidadFuncional::Depositado() const
{
    return Cerrado.CBDepositado->isChecked();
}

QString TFPagoUnidadFuncional::CodTrans() const
{
    return Cerrado.ECodTrans->text().trimmed();
}

bool TFPagoUnidadFuncional::EsCerrado() const
{
    // cierreElegido gives -1 when no closing applies, so only a real id counts as closed; in
    // closed mode with the box unticked this is false.
    return GetIdCierre() > 0;
}

void TFPagoUnidadFuncional::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (!FEIntereses->ValidarSalida())
        return;
    // Stops a line with nothing to collect. With a capital in the unit's favour of 200, m_capital
    // is -200, and interest of 50 still leaves a total of -150.
    if (Total() <= Importe()) {
        MostrarValidacion({QStringLiteral("- El total a pagar debe ser mayor a 0.")});
        return;
    }
    if (!confirmarPagoCerrado(Cerrado, m_cerrado))
        return;
    DatosPagoUnidad d;
    d.idMovimiento = m_linea.idMovimiento;
    d.fecha = Fecha();
    d.intereses = FEIntereses->GetImporte();
    d.total = Total();
    // This payment settles everything, so the debt sent is the total with the account's sign: 1050
    // paid against -1050 leaves a balance of 0. The interest is already positive and, unlike in
    // the partial payment, is sent without turning it.
    d.deuda = -d.total;
    d.depositado = Depositado();
    d.codTransBanco = CodTrans();
    d.idCierre = GetIdCierre();
    d.nroReciboTipeado = Cerrado.ENroRecibo->text();
    // When the save does not go through, the window stays open with its figures and the same key,
    // ready to be accepted again.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el pago no se registró"),
                         .yaRegistrado = QStringLiteral("El pago ya había quedado registrado")},
                        [&](const DatosPagoUnidad &pago, GrabacionUnica &g) {
                            PagosUnidadFuncional pagos(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual());
                            m_pago = pagos.RegistrarTotal(pago, g);
                        },
                        d))
        return;
    // Reached only with the payment stored, so an accepted dialog tells its caller that m_pago
    // holds the engine's result.
    accept();
}
