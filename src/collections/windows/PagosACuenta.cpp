/*
 * Shows the payments on account recorded against one monthly rent payment, and lets the user add
 * one, delete the last one, or print a receipt or a summary. SetConexion comes first because it
 * replaces the engine; Inicializar then gives that engine the contract and reads the list, and
 * SetDatosPago fills the header texts and the due date that new proposals start from. The rows
 * live in the engine's qPagosACuenta, which the grid shows and the delete and receipt actions
 * read. A new payment goes from proposal (recalcular) through validation to a save guarded by
 * m_grabacion, and then refrescar reads everything again. The summary report has its own query but
 * takes its header and total texts from the window's labels.
 */
#include "collections/windows/PagosACuenta.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenerica.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/interface/RegistroShell.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// ------------------------------------------------------------------ summary

TFImpresionPagosACuenta::TFImpresionPagosACuenta(Conexion *conexion) : m_conexion(conexion)
{
    SetTitulo(QStringLiteral("Detalle de pagos a cuenta para el mes "));
    // The inherited report heading carries a date range; this report covers a single month's
    // payment, so those labels are hidden.
    QRLabelPeriodo->Visible(false);
    qrlFechaDesde->Visible(false);
    QRLabelSeparador->Visible(false);
    qrlFechaHasta->Visible(false);
    // The company condition is appended to the WHERE clause, so its own parameter has to be bound
    // as well as idPago before the query is opened. Rows come out in idDetalle order.
    qPagosACuenta.SetSQL("SELECT C.fecha, C.saldoAlaFecha, C.moraAlaFecha, C.aCuenta, C.saldoUnificado, "
                         "C.depositadoEnBanco FROM PagosACuentaDePagoAlquiler C WHERE C.idPagoAlquiler = :idPago"
                         + PagoDeLaEmpresa(QStringLiteral("C.idPagoAlquiler")) + " ORDER BY C.idDetalle");
    QuickRep1.SetDataset(qPagosACuenta);
    const double ancho = QuickRep1.AnchoUtil();
    // Adds one header row: a bold caption 30 wide and, from there to the right edge, an empty
    // element. The element's name is the key by which SetDatos finds it later, so both places must
    // use the same name.
    const auto dato = [&](double y, const QString &titulo, const QString &nombre) {
        QRBand1.Etiqueta({0, y, 30, 5}, titulo).Negrita();
        QRBand1.Etiqueta({30, y, ancho - 30, 5}, QString()).Nombre(nombre);
    };
    // Under the title and its line.
    QRBand1.alto = std::max(QRBand1.alto, 63.0);
    // These rows are 5 high and 5 apart, from 28 to 48. The initial payment line at 55 ends at 60,
    // inside the minimum band height of 63 set above.
    dato(28, QStringLiteral("Inmueble:"), QStringLiteral("QRLInmueble"));
    dato(33, QStringLiteral("Inquilino:"), QStringLiteral("QRLInquilino"));
    dato(38, QStringLiteral("Fecha:"), QStringLiteral("QRLFecha"));
    dato(43, QStringLiteral("Total a pagar:"), QStringLiteral("QRLTotal"));
    dato(48, QStringLiteral("A Cuenta:"), QStringLiteral("QRLACuenta"));
    QRBand1.Etiqueta({0, 55, ancho, 5}, QString()).Nombre(QStringLiteral("QRLPagoInicial")).Negrita();
    AgregarColumna(0, 26, QStringLiteral("Fecha de Pago"), QStringLiteral("fecha"), FormatearFechaDeColumna);
    AgregarColumna(27, 28, QStringLiteral("Saldo a la fecha"), QStringLiteral("saldoAlaFecha"),
                   FormatearDineroDeColumna, true);
    AgregarColumna(56, 28, QStringLiteral("Mora a la fecha"), QStringLiteral("moraAlaFecha"), FormatearDineroDeColumna,
                   true);
    AgregarColumna(85, 28, QStringLiteral("Monto a Cuenta"), QStringLiteral("aCuenta"), FormatearDineroDeColumna, true);
    AgregarColumna(114, 28, QStringLiteral("Saldo Unificado"), QStringLiteral("saldoUnificado"),
                   FormatearDineroDeColumna, true);
    // The last column takes whatever width is left: with a usable width of 190 it would get 45.
    // The earlier columns end at 142, so a wider column among them means moving this start too.
    AgregarColumna(145, ancho - 145, QStringLiteral("Depositado en Banco"), QStringLiteral("depositadoEnBanco"), SiNo);
    QRBand4.alto = 10;
    // The caption spans 90 to 140 and the value starts exactly at 140, right-aligned. Its text
    // stays empty until SetDatos fills it.
    QRBand4.Etiqueta({90, 2, 50, 6}, QStringLiteral("Saldo Total Unificado:")).Negrita();
    QRBand4.Etiqueta({140, 2, 50, 6}, QString()).Nombre(QStringLiteral("QRLSaldo")).Negrita().Derecha();
}

// Binds both parameters before opening: the payment, and the working company used by the condition
// added to the query. Call it before previewing, since the constructor only sets the SQL.
void TFImpresionPagosACuenta::AbrirPagosACuenta(int idPago)
{
    qPagosACuenta.SetParametro("idPago", idPago);
    qPagosACuenta.SetParametro("idEmpresa", EmpresaDeTrabajo());
    qPagosACuenta.Abrir(ConexionDeTrabajo(m_conexion));
}

// Takes texts that are already formatted and copies them into the elements the constructor named.
// The balance goes to QRBand4, below the rows; everything else goes to the header band.
void TFImpresionPagosACuenta::SetDatos(const QString &inmueble, const QString &inquilino, const QString &pagoInicial,
                                       const QString &saldo, const QString &aCuenta, const QString &total,
                                       const QString &fecha)
{
    QRBand1.Elemento(QStringLiteral("QRLInmueble"))->texto = inmueble;
    QRBand1.Elemento(QStringLiteral("QRLInquilino"))->texto = inquilino;
    QRBand1.Elemento(QStringLiteral("QRLFecha"))->texto = fecha;
    QRBand1.Elemento(QStringLiteral("QRLTotal"))->texto = total;
    QRBand1.Elemento(QStringLiteral("QRLACuenta"))->texto = aCuenta;
    QRBand1.Elemento(QStringLiteral("QRLPagoInicial"))->texto = pagoInicial;
    QRBand4.Elemento(QStringLiteral("QRLSaldo"))->texto = saldo;
}

// ------------------------------------------------------------------- window

TFPagosACuenta::TFPagosACuenta(QWidget *parent)
    : TFDialogoBaseMDI(parent), m_dm(std::make_unique<TFDMPagoAlquiler>(ContextoDeTrabajo::Actual(), nullptr, nullptr))
{
    // The engine made in the initializer list has a null connection; SetConexion puts another in
    // its place. It exists this early because the grid below needs a dataset to point to.
    setObjectName(QStringLiteral("FPagosACuenta"));
    Panel3->setText(QStringLiteral("Pagos a Cuenta"));
    resize(900, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);

    auto *datos = new QGridLayout;
    LPagoInicial = EtiquetaNegrita(AreaCliente(), QStringLiteral("LPagoInicial"));
    datos->addWidget(LPagoInicial, 0, 0, 1, 4);
    // Places a caption in column c and its bold value label in column c + 1, and stores the label
    // in the member passed by reference, so that member is usable only after this call.
    const auto dato = [&](int f, int c, const char *titulo, QLabel *&l, const char *nombre) {
        datos->addWidget(new QLabel(QString::fromUtf8(titulo), AreaCliente()), f, c);
        l = EtiquetaNegrita(AreaCliente(), QString::fromLatin1(nombre));
        datos->addWidget(l, f, c + 1);
    };
    dato(1, 0, "Fecha:", LFecha, "LFecha");
    dato(1, 2, "Total a pagar:", LTotal, "LTotal");
    dato(2, 2, "A Cuenta:", LACuenta, "LACuenta");
    datos->addWidget(new QLabel(QStringLiteral("Saldo Total Unificado:"), AreaCliente()), 3, 2);
    LSaldo = EtiquetaNegrita(AreaCliente(), QStringLiteral("LSaldo"));
    datos->addWidget(LSaldo, 3, 3);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);
    raiz->addLayout(datos);

    const auto accion = [this](const char *texto, const char *nombre) {
        return NuevaAccion(this, QString::fromUtf8(texto), nombre);
    };
    ANuevo = accion("Nuevo Pago", "ANuevo");
    AEliminar = accion("Eliminar", "AEliminar");
    AImprimir = accion("Imprimir", "AImprimir");
    AVistaPrevia = accion("Vista Previa", "AVistaPrevia");
    AImprimirResumen = accion("Imprimir Resumen", "AImprimirResumen");
    AComprobanteGenerico = accion("Generar recibo genérico", "AComprobanteGenerico");
    AAceptarNuevo = accion("Aceptar", "AAceptarNuevo");
    ACancelarNuevo = accion("Cancelar", "ACancelarNuevo");
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBPagos"));
    // The generic receipt is left out of this bar and is reached from the grid's context menu.
    // Accept and cancel go on the new payment panel's own bar.
    for (QAction *a : {ANuevo, AEliminar, AImprimir, AVistaPrevia, AImprimirResumen})
        barra->addAction(a);
    raiz->addWidget(barra);

    PGrilla = new QStackedWidget(AreaCliente());
    auto *vacio = new QLabel(QStringLiteral("No se registran otros pagos a cuenta para este mes"), PGrilla);
    vacio->setAlignment(Qt::AlignCenter);
    DBGPagos = new TDBSortGrid(PGrilla);
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    // The grid keeps pointing at a dataset that belongs to the engine, so replacing the engine
    // means setting the dataset again, as SetConexion does.
    DBGPagos->SetDataset(&m_dm->qPagosACuenta);
    DBGPagos->Modelo()->DefinirColumnas({Columna("fecha", "Fecha de Pago", FormatoColumna::Fecha, 100),
                                         Columna("saldoAlaFecha", "Saldo a la fecha", FormatoColumna::Importe, 110),
                                         Columna("moraAlaFecha", "Mora a la fecha", FormatoColumna::Importe, 110),
                                         Columna("aCuenta", "Monto a Cuenta", FormatoColumna::Importe, 110),
                                         Columna("saldoUnificado", "Saldo Unificado", FormatoColumna::Importe, 110),
                                         Columna("depositadoEnBanco", "Depositado en Banco", FormatoColumna::Bandera, 120)});
    // The order of these two pages matters: refrescar selects them by index, 0 for the notice and
    // 1 for the grid.
    PGrilla->addWidget(vacio);
    PGrilla->addWidget(DBGPagos);
    raiz->addWidget(PGrilla, 1);

    PNuevo = new QGroupBox(QStringLiteral("Nuevo Pago a Cuenta"), AreaCliente());
    PNuevo->setObjectName(QStringLiteral("PNuevo"));
    auto *ln = new QGridLayout(PNuevo);
    ln->addWidget(new QLabel(QStringLiteral("Fecha:"), PNuevo), 0, 0);
    DTPFecha = new TEdicionFecha(PNuevo);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ln->addWidget(DTPFecha, 0, 1);
    ln->addWidget(new QLabel(QStringLiteral("Fecha Vto:"), PNuevo), 0, 2);
    LFechaVto = EtiquetaNegrita(PNuevo, QStringLiteral("LFechaVto"));
    ln->addWidget(LFechaVto, 0, 3);
    ln->addWidget(new QLabel(QStringLiteral("Saldo a la fecha"), PNuevo), 1, 0);
    LSaldoALaFecha = EtiquetaNegrita(PNuevo, QStringLiteral("LSaldoALaFecha"));
    ln->addWidget(LSaldoALaFecha, 1, 1);
    ln->addWidget(new QLabel(QStringLiteral("Mora a la fecha"), PNuevo), 1, 2);
    EMora = EdicionMonto(PNuevo, QStringLiteral("EMora"));
    EMora->SetMin(0);
    ln->addWidget(EMora, 1, 3);
    ln->addWidget(new QLabel(QStringLiteral("Monto a cuenta"), PNuevo), 2, 0);
    EACuenta = EdicionMonto(PNuevo, QStringLiteral("EACuenta"));
    EACuenta->SetMin(0);
    ln->addWidget(EACuenta, 2, 1);
    ln->addWidget(new QLabel(QStringLiteral("Saldo unificado"), PNuevo), 2, 2);
    LSaldoUnificado = EtiquetaNegrita(PNuevo, QStringLiteral("LSaldoUnificado"));
    ln->addWidget(LSaldoUnificado, 2, 3);
    CBDepositado = new QCheckBox(QStringLiteral("El pago fue depositado en Banco"), PNuevo);
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    ln->addWidget(CBDepositado, 3, 0, 1, 2);
    auto *bn = CrearBarraBotones(PNuevo, QStringLiteral("TBNuevo"));
    bn->addAction(AAceptarNuevo);
    bn->addAction(ACancelarNuevo);
    ln->addWidget(bn, 3, 2, 1, 2);
    // The entry panel stays hidden until a new payment is started, and is hidden again after it is
    // saved or cancelled.
    PNuevo->hide();
    raiz->addWidget(PNuevo);

    // The base dialog's own buttons are replaced by a bar that holds just the close action, since
    // payments are accepted inside the panel.
    TBBotones->hide();
    auto *cierre = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBCerrar"));
    cierre->addAction(ACerrrar);
    LayoutBotonera()->addWidget(cierre);

    DBGPagos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGPagos, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        // Evaluated each time the menu opens, because the list changes while the window lives. The
        // print and preview actions are the same objects as on the toolbar, so enabling or
        // disabling them here shows there too.
        const bool hay = !m_dm->qPagosACuenta.Vacio();
        for (QAction *a : {AImprimir, AVistaPrevia, AComprobanteGenerico}) {
            a->setEnabled(hay);
            menu.addAction(a);
        }
        menu.exec(DBGPagos->viewport()->mapToGlobal(p));
    });
    connect(ANuevo, &QAction::triggered, this, &TFPagosACuenta::ANuevoExecute);
    connect(AAceptarNuevo, &QAction::triggered, this, &TFPagosACuenta::AAceptarNuevoExecute);
    connect(ACancelarNuevo, &QAction::triggered, this, &TFPagosACuenta::ACancelarNuevoExecute);
    connect(AEliminar, &QAction::triggered, this, &TFPagosACuenta::AEliminarExecute);
    connect(AImprimir, &QAction::triggered, this, &TFPagosACuenta::AImprimirExecute);
    connect(AVistaPrevia, &QAction::triggered, this, &TFPagosACuenta::AVistaPreviaExecute);
    connect(AImprimirResumen, &QAction::triggered, this, &TFPagosACuenta::AImprimirResumenExecute);
    connect(AComprobanteGenerico, &QAction::triggered, this, &TFPagosACuenta::AComprobanteGenericoExecute);
    // A new date changes what is owed, so it asks for a whole new proposal and overwrites a typed
    // late fee and amount. Finishing an edit in either amount field only recomputes the unified
    // balance from what was typed.
    connect(DTPFecha, &QDateEdit::dateChanged, this, [this] { recalcular(true); });
    connect(EMora, &QLineEdit::editingFinished, this, [this] { recalcular(false); });
    connect(EACuenta, &QLineEdit::editingFinished, this, [this] { recalcular(false); });
}

// Must run before Inicializar: the new engine knows neither the contract nor the mode given to the
// old one. The old engine is destroyed here together with the dataset the grid was showing, so the
// grid is pointed at the new one at once.
void TFPagosACuenta::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm = std::make_unique<TFDMPagoAlquiler>(ContextoDeTrabajo::Actual(), conexion, nullptr);
    DBGPagos->SetDataset(&m_dm->qPagosACuenta);
}

// The contract is kept as a plain pointer and not owned, so it has to outlive its use by this
// window. The engine needs it before refrescar asks for the balance.
void TFPagosACuenta::Inicializar(TAlquiler *alquiler, int idPago)
{
    m_alquiler = alquiler;
    m_idPago = idPago;
    m_dm->SetAlquiler(alquiler);
    m_dm->SetModo('X');
    refrescar();
}

// Fills the header labels, whose texts the summary report later prints as they stand. The balance
// passed in is not used, because refrescar reads its own from the engine. Call this before a new
// payment is started: recalcular proposes from m_fechaProxVto.
void TFPagosACuenta::SetDatosPago(const QString &mesPagado, const QString &moneda, const QDate &fechaProxVto,
                                  const QDate &fecha, const Importe &saldo, const Importe &aCuenta,
                                  const Importe &cobrado)
{
    Q_UNUSED(saldo);
    LTotal->setText(FormatearImporte(cobrado, 2) + QLatin1Char(' ') + moneda);
    LACuenta->setText(FormatearImporte(aCuenta, 2) + QLatin1Char(' ') + moneda);
    LFecha->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    m_fechaProxVto = fechaProxVto;
    LPagoInicial->setText(QStringLiteral("Pago inicial ") + mesPagado);
}

// Reads the list and the month's balance again and sets colours, pages and buttons from them. It
// runs after each change to the payments, and also after a failed deletion, so the window shows
// what is stored.
void TFPagosACuenta::refrescar()
{
    try {
        m_dm->AbrirPagosACuenta(m_idPago);
        // If either read fails, this assignment is not reached and m_saldoTotal keeps its previous
        // value; the error is shown and the controls are still updated.
        m_saldoTotal = m_dm->SaldoDeUnPago(m_idPago, true);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los pagos a cuenta"), e);
    }
    const bool debe = HaySaldo(m_saldoTotal);
    LSaldo->setText(FormatearImporte(m_saldoTotal, 2));
    LSaldo->setStyleSheet(debe ? QStringLiteral("background: #c00000; color: white; padding: 3px;")
                               : QStringLiteral("background: #008000; color: white; padding: 3px;"));
    // The dataset may be closed if the read above failed, so that is tested before asking whether
    // it has rows.
    const bool hay = m_dm->qPagosACuenta.Abierto() && !m_dm->qPagosACuenta.Vacio();
    PGrilla->setCurrentIndex(hay ? 1 : 0);
    // A new payment needs both an outstanding balance and the right to add. Deleting is hidden
    // when there are no rows, and shown but disabled when the user merely lacks the right.
    ANuevo->setEnabled(debe && Derechos::PuedeAgregar(ModulosSistema.Alquileres));
    AEliminar->setVisible(hay);
    AEliminar->setEnabled(hay && Derechos::PuedeEliminar(ModulosSistema.Alquileres));
    AImprimir->setVisible(hay);
    AVistaPrevia->setVisible(hay);
}

void TFPagosACuenta::ANuevoExecute()
{
    if (!ANuevo->isEnabled())
        return;
    // Setting the date would fire dateChanged and start a proposal by itself. The flag silences
    // that, and the explicit call below makes exactly one, even when the field already held
    // today's date and no signal would come.
    m_cargando = true;
    DTPFecha->setDate(Reloj::Hoy());
    CBDepositado->setChecked(false);
    m_cargando = false;
    recalcular(true);
    PNuevo->show();
    EACuenta->setFocus();
}

void TFPagosACuenta::recalcular(bool todo)
{
    if (m_cargando)
        return;
    // While a save's outcome is unknown the month's balance read now may
    // hold that very payment: the one proposed before it stays, with the
    // figures typed.
    if (todo && m_grabacion.Incierta())
        todo = false;
    if (todo) {
        try {
            m_propuesta = m_dm->ProponerPagoACuenta(m_idPago, m_fechaProxVto, DTPFecha->date());
            // The last payment on account known at this moment is kept with the proposal and
            // handed over when saving, so the save can be tied to the state of the month these
            // figures came from.
            m_ultimoAlProponer = m_dm->UltimoIdPagoACuenta(m_idPago);
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("calcular el saldo"), e);
            // Leaves before the fields and labels are touched, so they go on showing the previous
            // figures.
            return;
        }
        EMora->CargarImporte(m_propuesta.mora);
        EACuenta->CargarImporte(m_propuesta.aCuenta);
    } else {
        m_propuesta.mora = EMora->GetImporte();
        m_propuesta.aCuenta = EACuenta->GetImporte();
    }
    // Recomputed even after a fresh proposal, so that the figure shown, the one validated and the
    // one saved all come from the same formula.
    m_propuesta.saldoUnificado = SaldoUnificadoDelPagoACuenta(m_propuesta.saldo, m_propuesta.mora, m_propuesta.aCuenta);
    LSaldoALaFecha->setText(FormatearImporte(m_propuesta.saldo, 2));
    LFechaVto->setText(m_propuesta.fechaVto.toString(QStringLiteral("dd/MM/yyyy")));
    LSaldoUnificado->setText(FormatearImporte(m_propuesta.saldoUnificado, 2));
}

void TFPagosACuenta::AAceptarNuevoExecute()
{
    // Triggering a toolbar action need not take the focus from the field being edited, so
    // editingFinished may not have fired yet. This picks up the typed figures before they are
    // validated and saved.
    recalcular(false);
    // True means there were reasons against the payment and they have been shown; the panel stays
    // open with its figures for correction.
    if (MostrarValidacion(MotivosContraPagoACuenta(m_propuesta.aCuenta, m_propuesta.saldoUnificado)))
        return;
    const bool depositado = CBDepositado->isChecked();
    const QDate fecha = DTPFecha->date();
    // What is recorded: the month, the date and the figures shown.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el pago a cuenta no se registró"),
                         .yaRegistrado = QStringLiteral("El pago a cuenta ya había quedado registrado"),
                         .otroFallo = [this](const std::exception &e) {
                             AvisarFallo(e);
                             // Another desk's payment changed the balance: the new
                             // one is proposed again from the month as it is now.
                             // Otherwise the panel keeps what was typed.
                             if (dynamic_cast<const ErrorConcurrencia *>(&e)) {
                                 PNuevo->hide();
                                 // Dropping the pending save makes the next attempt a different
                                 // payment. It also lets recalcular propose again, which it
                                 // refuses to do while an outcome is uncertain.
                                 m_grabacion.Olvidar();
                                 refrescar();
                             }
                         }},
                        [&](int idPago, int ultimoAlProponer, bool enBanco, const QDate &f, const auto &propuesta,
                            GrabacionUnica &g) {
                            // The stored values arrive as arguments from the list that follows the
                            // lambda, and only the engine is taken from the window. A new piece of
                            // payment data should travel the same way.
                            m_dm->AsentarPagoACuenta(idPago, ultimoAlProponer, enBanco, f, propuesta, g);
                        },
                        m_idPago, m_ultimoAlProponer, depositado, fecha, m_propuesta))
        return;
    // Reached only when the save was reported as done; every failure has returned above without
    // marking a change.
    m_huboCambios = true;
    PNuevo->hide();
    refrescar();
}

void TFPagosACuenta::ACancelarNuevoExecute()
{
    PNuevo->hide();
    // The payment abandoned: the next one is another. One whose save's
    // outcome was unknown may have been stored: the list shows what is.
    const bool incierta = m_grabacion.Incierta();
    // The uncertain state was copied first because this call discards it. Without the call, the
    // next new payment would still be treated as a retry and keep the old proposal.
    m_grabacion.Olvidar();
    if (incierta)
        refrescar();
}

// Deletes the selected payment only if it is the last one of the month and belongs to no cash
// closing. Both conditions are checked after the user confirms.
void TFPagosACuenta::AEliminarExecute()
{
    Dataset &q = m_dm->qPagosACuenta;
    if (!AEliminar->isEnabled() || q.Vacio() || q.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(
            QStringLiteral("¿ Realmente desea ELIMINAR el pago a cuenta del alquiler seleccionado ?")) != 6)
        return;
    // EliminarUltimoPagoACuenta receives the month and not a row, so the selection must be the
    // last payment or another one would be removed. With row 41 selected and 42 the last, going on
    // would delete 42; here it stops with a message.
    if (LeerEntero(q.Valor("idDetalle"), 0) != m_dm->UltimoIdPagoACuenta(m_idPago)) {
        MensajeInformacion(QStringLiteral("Solo puede eliminar el último pago registrado."));
        return;
    }
    // A value in idCierre means the payment is already part of a cash closing, and removing it
    // would alter that closing.
    if (!q.EsNulo("idCierre")) {
        MensajeInformacion(QStringLiteral("No se puede eliminar un pago perteneciente a un cierre de caja."));
        return;
    }
    try {
        m_dm->EliminarUltimoPagoACuenta(m_idPago);
        m_huboCambios = true;
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
    // Runs after a failure too, since the list on screen may be what was out of date.
    refrescar();
}

// Produces the selected payment's receipt through a payment window in detail mode that is never
// shown. Does nothing when no row is selected.
void TFPagosACuenta::imprimirRecibo(bool vistaPrevia)
{
    Dataset &q = m_dm->qPagosACuenta;
    if (q.Vacio() || q.FilaActual() < 0)
        return;
    const int idDetalle = LeerEntero(q.Valor("idDetalle"), 0);
    const QDate fecha = LeerFecha(q.Valor("fecha"));
    try {
        // A separate engine on the same connection, so loading the month in detail mode does not
        // disturb the list and mode of this window's engine. It is declared before the window that
        // uses it and is therefore destroyed after it.
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &m_dm->Base());
        TFPagoAlquilerABM entrada(&dm, this);
        entrada.Inicializar('D', m_idPago, m_alquiler);
        // Has to come after Inicializar loads the month and before printing: it is what turns the
        // month's receipt into the receipt of this one payment.
        entrada.SetPagoACuenta(idDetalle, fecha);
        // The first argument leaves out the agency's extra copies; the second chooses between
        // preview and printer.
        entrada.ImprimirRecibo(false, vistaPrevia);
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\nPor favor, cierre esta ventana y la de "
                                          "detalles de pagos y vuelva a intentar. \n") +
                           TextoDeError(e));
    }
}

void TFPagosACuenta::AImprimirExecute()
{
    imprimirRecibo(false);
}

void TFPagosACuenta::AVistaPreviaExecute()
{
    imprimirRecibo(true);
}

// Builds the report on the engine's connection, opens its rows, fills its texts and shows a
// preview. A missing contract only leaves the property and tenant blank.
void TFPagosACuenta::AImprimirResumenExecute()
{
    try {
        TFImpresionPagosACuenta informe(&m_dm->Base());
        informe.AbrirPagosACuenta(m_idPago);
        // The amounts are the label texts, so the report repeats what the window shows, currency
        // included where the label has it.
        informe.SetDatos(m_alquiler ? m_alquiler->GetDescripcionInmueble() : QString(),
                         m_alquiler ? m_alquiler->Inquilino.Nombre : QString(), LPagoInicial->text(), LSaldo->text(),
                         LACuenta->text(), LTotal->text(), LFecha->text());
        informe.Previsualizar(QString(), this);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
    }
}

// Opens a generic receipt made out to the tenant for the amount of the selected payment. Unlike
// the summary it needs the contract, which supplies the recipient, the description and the
// currency.
void TFPagosACuenta::AComprobanteGenericoExecute()
{
    Dataset &q = m_dm->qPagosACuenta;
    if (q.Vacio() || q.FilaActual() < 0 || !m_alquiler)
        return;
    TFImpresionGenerica v(this);
    const TPersona &inq = m_alquiler->Inquilino;
    v.SetDestinatario(inq.Nombre, inq.Direccion, NombreLocalidad(inq.idLocalidad, &m_dm->Base()));
    // The date proposed is today's, not that of the selected payment; date and amount are both
    // enabled below, so they can be changed before issuing.
    v.SetDatos(QStringLiteral("Pago a cuenta del alquiler: ") + m_alquiler->GetDescripcionInmueble(),
               LeerImporte(q.Valor("aCuenta")), Reloj::Hoy());
    v.SetMoneda(m_alquiler->GetIdMoneda());
    v.HabilitarFecha(true);
    v.HabilitarMonto(true);
    v.MostrarRecaudadoras();
    Modal::Ejecutar(v);
}
