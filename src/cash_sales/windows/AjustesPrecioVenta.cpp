/*
 * Handles the price adjustments of a sale through three dialogs: the history of a sale, the editor
 * of one adjustment and the entry of a single step. They work on the data sets of one shared
 * module, which has to be set before a dialog is initialised because initialising reads through
 * it. In a new adjustment the steps lead from the original value to a final one, generating
 * spreads that value over the pending instalments as a preview, and confirming saves it. The
 * history reads its list again after the editor closes.
 */
#include "cash_sales/windows/AjustesPrecioVenta.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The window is the context of the connection, so Qt drops it when the window is destroyed and the
// captured pointer is not used afterwards. Handlers run inside EjecutarMostrandoErrores; one
// connected directly would bypass it, and Qt does not support exceptions leaving a slot.
void conectarAccion(QObject *ventana, QAction *a, const std::function<void()> &handler)
{
    QObject::connect(a, &QAction::triggered, ventana, [handler] { EjecutarMostrandoErrores(handler); });
}
}

// ================================================================== history

TFHistorialDeAjustesVentas::TFHistorialDeAjustesVentas(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FHistorialDeAjustesVentas"));
    setWindowTitle(QStringLiteral("Historial de ajustes de la venta"));
    Panel3->setText(QStringLiteral("Historial de ajustes de la venta"));
    resize(640, 420);
    auto *raiz = new QVBoxLayout(AreaCliente());
    PGrilla = new QStackedWidget(AreaCliente());
    auto *vacio = new QLabel(QStringLiteral("No se registran ajustes de precios para la venta"), PGrilla);
    vacio->setObjectName(QStringLiteral("LSinAjustes"));
    vacio->setAlignment(Qt::AlignCenter);
    DBSGAjustes = new TDBSortGrid(PGrilla);
    DBSGAjustes->setObjectName(QStringLiteral("DBSGAjustes"));
    // The order of these two calls matters: the message becomes page 0 and the grid page 1, the
    // indexes that abrir() selects.
    PGrilla->addWidget(vacio);
    PGrilla->addWidget(DBSGAjustes);
    raiz->addWidget(PGrilla, 1);

    ANuevoAjuste = NuevaAccion(this, QStringLiteral("Nuevo ajuste de precios"), "ANuevoAjuste");
    AVerAjuste = NuevaAccion(this, QStringLiteral("Ver ajuste"), "AVerAjuste");
    // The inherited button bar gives way to one of this window's own, which takes over the
    // inherited close action.
    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBAjustes"));
    barra->addAction(ANuevoAjuste);
    barra->addSeparator();
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);
    // Hidden from the start: whoever opens the history grants it through PermitirNuevoAjuste.
    MostrarAccion(ANuevoAjuste, false);
    conectarAccion(this, ANuevoAjuste, [this] { ANuevoAjusteExecute(); });
    conectarAccion(this, AVerAjuste, [this] { AVerAjusteExecute(); });
    // Viewing has no button on the bar. The double click triggers the action instead of calling
    // the handler, so it follows the same route as the other actions.
    connect(DBSGAjustes, &QAbstractItemView::doubleClicked, AVerAjuste, &QAction::trigger);
}

// The sale's id is stored first because abrir() queries with it, as does each later reload.
void TFHistorialDeAjustesVentas::Inicializar(int idVenta)
{
    m_idVenta = idVenta;
    DBSGAjustes->SetDataset(m_dm->qAjustesPrecios);
    DBSGAjustes->Modelo()->DefinirColumnas({Columna("fecha", "Fecha", FormatoColumna::Fecha, 90),
                                            Columna("saldoAlaFecha", "Valor Origen", FormatoColumna::Importe, 120),
                                            Columna("saldoGenerado", "Valor Final", FormatoColumna::Importe, 120),
                                            Columna("usuario", "Usuario", FormatoColumna::Texto, 160)});
    abrir();
}

// Reads the list and picks the page by what came back, so the change from the message to the grid
// after a first adjustment needs no other code.
void TFHistorialDeAjustesVentas::abrir()
{
    m_dm->AbrirAjustesPrecios(m_idVenta);
    PGrilla->setCurrentIndex(m_dm->qAjustesPrecios->Vacio() ? 0 : 1);
}

void TFHistorialDeAjustesVentas::PermitirNuevoAjuste(bool permitir)
{
    MostrarAccion(ANuevoAjuste, permitir);
}

void TFHistorialDeAjustesVentas::ANuevoAjusteExecute()
{
    // The action's visibility doubles as the permission: if the handler is reached while it is
    // hidden, nothing opens.
    if (!ANuevoAjuste->isVisible())
        return;
    TFAjustePrecioVentaABM ajuste(this);
    ajuste.SetModulo(m_dm);
    // A new adjustment has no key yet, hence -1. The editor treats a mode other than "D" as a new
    // adjustment.
    ajuste.Inicializar(QStringLiteral("A"), -1, m_idVenta);
    // Read again however the editor ended: a save of unknown outcome, or one
    // refused, may have left the list behind what is stored.
    Modal::Ejecutar(ajuste);
    abrir();
    // The instalments changed: a new adjustment only while something is owed.
    m_dm->AbrirFormasDePago();
    // Importe() is zero, so a balance of exactly zero withdraws the permission. This replaces
    // whatever the opener of the window had granted.
    PermitirNuevoAjuste(m_dm->TotalSaldo() > Importe());
}

void TFHistorialDeAjustesVentas::AVerAjusteExecute()
{
    const Dataset &q = *m_dm->qAjustesPrecios;
    // The key is read from the current row, so there has to be one.
    if (q.Vacio() || q.FilaActual() < 0)
        return;
    TFAjustePrecioVentaABM ajuste(this);
    ajuste.SetModulo(m_dm);
    ajuste.Inicializar(QStringLiteral("D"), LeerEntero(q.Valor("idAjuste"), 0), m_idVenta);
    // The detail view offers no change, so neither its result nor a reload matters here.
    Modal::Ejecutar(ajuste);
}

// =============================================================== adjustment

TFAjustePrecioVentaABM::TFAjustePrecioVentaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAjustePrecioVentaABM"));
    resize(760, 560);
    auto *raiz = new QVBoxLayout(AreaCliente());
    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    raiz->addWidget(PCPaginas, 1);

    AGenerarAjuste = NuevaAccion(this, QStringLiteral("Generar Ajuste"), "AGenerarAjuste");
    AAgregarPaso = NuevaAccion(this, QStringLiteral("Agregar"), "AAgregarPaso");
    AEliminarPaso = NuevaAccion(this, QStringLiteral("Eliminar"), "AEliminarPaso");
    AConfirmarAjuste = NuevaAccion(this, QStringLiteral("Confirmar ajuste de precios"), "AConfirmarAjuste");

    // --- "Datos del ajuste"
    TSDatos = new QWidget(PCPaginas);
    TSDatos->setObjectName(QStringLiteral("TSDatos"));
    auto *ld = new QVBoxLayout(TSDatos);
    auto *barraDatos = CrearBarraBotones(TSDatos, QStringLiteral("TBDatos"));
    barraDatos->addAction(AGenerarAjuste);
    ld->addWidget(barraDatos);
    auto *f = new QGridLayout;
    f->addWidget(new QLabel(QStringLiteral("Fecha:"), TSDatos), 0, 0);
    DTPFecha = SelectorFecha(TSDatos, QStringLiteral("DTPFecha"), Reloj::Hoy());
    f->addWidget(DTPFecha, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Valor Origen:"), TSDatos), 1, 0);
    MFEValorOrigen = EdicionImporteVenta(TSDatos, "MFEValorOrigen", -99999999);
    f->addWidget(MFEValorOrigen, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("Valor Final:"), TSDatos), 2, 0);
    MFEValorFinal = EdicionImporteVenta(TSDatos, "MFEValorFinal", -99999999);
    f->addWidget(MFEValorFinal, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("Cotización:"), TSDatos), 1, 2);
    MFECotizacion = EdicionImporteVenta(TSDatos, "MFECotizacion", 0);
    f->addWidget(MFECotizacion, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("Moneda Ref:"), TSDatos), 2, 2);
    DBLMonedaRef = new QComboBox(TSDatos);
    DBLMonedaRef->setObjectName(QStringLiteral("DBLMonedaRef"));
    f->addWidget(DBLMonedaRef, 2, 3);
    f->setColumnStretch(4, 1);
    ld->addLayout(f);
    auto *interiores = new QTabWidget(TSDatos);
    auto *pasos = new QWidget(interiores);
    auto *lp = new QVBoxLayout(pasos);
    DBSGPasos = new TDBSortGrid(pasos);
    DBSGPasos->setObjectName(QStringLiteral("DBSGPasos"));
    lp->addWidget(DBSGPasos, 1);
    auto *barraPasos = CrearBarraBotones(pasos, QStringLiteral("TBPasos"));
    barraPasos->addAction(AAgregarPaso);
    barraPasos->addAction(AEliminarPaso);
    lp->addWidget(barraPasos);
    interiores->addTab(pasos, QStringLiteral("Detalle de ajustes aplicados"));
    MObs = new QPlainTextEdit(interiores);
    MObs->setObjectName(QStringLiteral("MObs"));
    interiores->addTab(MObs, QStringLiteral("Observaciones"));
    ld->addWidget(interiores, 1);
    PCPaginas->addTab(TSDatos, QStringLiteral("Datos del ajuste"));

    // --- "Resultado preliminar del ajuste ", hidden until generated
    TSResultado = new QWidget(PCPaginas);
    TSResultado->setObjectName(QStringLiteral("TSResultado"));
    auto *lr = new QVBoxLayout(TSResultado);
    auto *barraResultado = CrearBarraBotones(TSResultado, QStringLiteral("TBResultado"));
    barraResultado->addAction(AConfirmarAjuste);
    lr->addWidget(barraResultado);
    DBSGCuotas = new TDBSortGrid(TSResultado);
    DBSGCuotas->setObjectName(QStringLiteral("DBSGCuotas"));
    lr->addWidget(DBSGCuotas, 1);
    auto *totales = new QHBoxLayout;
    // Adds a caption and its bold value to the row and stores the new label in the member passed
    // by reference, which the preview later fills.
    const auto total = [&](const char *rotulo, QLabel *&l, const char *nombre) {
        totales->addWidget(new QLabel(QString::fromUtf8(rotulo), TSResultado));
        l = new QLabel(TSResultado);
        l->setObjectName(QLatin1String(nombre));
        QFont fn = l->font();
        fn.setBold(true);
        l->setFont(fn);
        totales->addWidget(l);
        totales->addSpacing(20);
    };
    total("Cuotas pendientes:", LCuotasPendientes, "LCuotasPendientes");
    total("Importe por cuota:", LImportePorCuota, "LImportePorCuota");
    total("Valor Final:", LValorFinal, "LValorFinal");
    totales->addStretch(1);
    lr->addLayout(totales);
    // Added second, so its index is 1, the number used to hide, show and select the preview. A
    // page inserted before it would shift that.
    PCPaginas->addTab(TSResultado, QStringLiteral("Resultado preliminar del ajuste "));

    // Confirmed on the preview page; the bottom bar only closes.
    AAceptar->setVisible(false);

    conectarAccion(this, AGenerarAjuste, [this] { AGenerarAjusteExecute(); });
    conectarAccion(this, AAgregarPaso, [this] { AAgregarPasoExecute(); });
    conectarAccion(this, AEliminarPaso, [this] { AEliminarPasoExecute(); });
    conectarAccion(this, AConfirmarAjuste, [this] { AConfirmarAjusteExecute(); });
}

// Has to run before Inicializar, which reads through the module. The grids are bound once to its
// data sets, and the columns refer to fields by name, so the rows can be opened afterwards.
void TFAjustePrecioVentaABM::SetModulo(TFDMSeguimientoDePagosVenta *modulo)
{
    m_dm = modulo;
    DBSGPasos->SetDataset(m_dm->qAjustePrecioDet);
    DBSGPasos->Modelo()->DefinirColumnas({Columna("descripcion", "Concepto", FormatoColumna::Texto, 220),
                                          Columna("valorBase", "Valor Base", FormatoColumna::Importe, 110),
                                          Columna("ajuste", "% Ajuste", FormatoColumna::Importe, 80),
                                          Columna("valorFinal", "Valor Final", FormatoColumna::Importe, 110)});
    DBSGCuotas->SetDataset(m_dm->qFormasDePago);
    DBSGCuotas->Modelo()->DefinirColumnas({Columna("DisplayFechaPago", "Fecha Pago", FormatoColumna::Texto, 90),
                                           Columna("descripcion", "Descripción", FormatoColumna::Texto, 200),
                                           Columna("fechaVto", "Fecha Vto.", FormatoColumna::Fecha, 90),
                                           Columna("monto", "Monto", FormatoColumna::Importe, 110),
                                           Columna("NuevoMonto", "Monto Ajustado", FormatoColumna::Importe, 110)});
    // Settled instalments on green; the others as the grid draws them.
    DBSGCuotas->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // Looks up the balance each time a cell is painted, taking the view's row number as the
        // row of the data set.
        if (LeerImporte(m_dm->qFormasDePago->Valor(indice.row(), QStringLiteral("saldo"))).EsCero())
            estilo.fondo = QColor(144, 238, 144);
        // Outside the condition: black text applies to every cell, whether or not its background
        // was changed.
        estilo.texto = QColor(Qt::black);
    });
}

// Prepares the dialog for one of two uses: "D" shows a stored adjustment without letting it
// change, and the rest of the modes start a new one.
void TFAjustePrecioVentaABM::Inicializar(const QString &modo, int idAjuste, int idVenta)
{
    m_modo = modo;
    m_idVenta = idVenta;
    m_dm->AbrirMonedas();
    // The currencies are loaded before either branch selects one, and cleared first so that
    // initialising again does not list them twice. Each item carries its id as data, which is what
    // gets saved.
    DBLMonedaRef->clear();
    const Dataset &monedas = *m_dm->qMonedas;
    for (int i = 0; i < monedas.CantidadFilas(); ++i)
        DBLMonedaRef->addItem(LeerTexto(monedas.Valor(i, "Nombre")), LeerEntero(monedas.Valor(i, "idMoneda"), 0));
    // Opened in both modes: the steps grid is bound to this detail data set, and a new adjustment
    // asks for it with the id -1 it was given.
    m_dm->AbrirAjustePrecio(idAjuste);
    m_dm->AbrirAjustePrecioDet(idAjuste);
    // The preview starts out of reach and appears only once an adjustment has been generated.
    m_vistaPrevia = false;
    PCPaginas->setTabVisible(1, false);
    if (modo == QLatin1String("D")) {
        const QString titulo = QStringLiteral("Detalle del ajuste de precios");
        setWindowTitle(titulo);
        Panel3->setText(titulo);
        const Dataset &a = *m_dm->qAjustePrecio;
        // Today is only the fallback for the stored date.
        DTPFecha->setDate(LeerFecha(a.Valor("fecha"), Reloj::Hoy()));
        MFEValorOrigen->SetImporte(LeerImporte(a.Valor("saldoAlaFecha")));
        MFEValorFinal->SetImporte(LeerImporte(a.Valor("saldoGenerado")));
        MFECotizacion->SetImporte(LeerImporte(a.Valor("cotizacionRef")));
        ElegirMoneda(*DBLMonedaRef, LeerEntero(a.Valor("idMonedaRef"), 0));
        MObs->setPlainText(LeerTexto(a.Valor("obs")));
        DTPFecha->setEnabled(false);
        for (TTarvoFloatEdit *e : {MFEValorOrigen, MFEValorFinal, MFECotizacion})
            e->setReadOnly(true);
        DBLMonedaRef->setEnabled(false);
        MObs->setReadOnly(true);
        // Hiding the actions is the visible half of the read-only mode; their handlers test for
        // "D" as well.
        for (QAction *acc : {AGenerarAjuste, AAgregarPaso, AEliminarPaso, AConfirmarAjuste})
            MostrarAccion(acc, false);
        return;
    }
    const QString titulo = QStringLiteral("Nuevo ajuste de precios");
    setWindowTitle(titulo);
    Panel3->setText(titulo);
    DTPFecha->setDate(Reloj::Hoy());
    ElegirMoneda(*DBLMonedaRef, 2);
    const Importe origen = m_dm->GetPrecioOrigen();
    // Both values start equal, so an adjustment with no steps and no edited value leaves the price
    // as it was.
    MFEValorOrigen->SetImporte(origen);
    MFEValorFinal->SetImporte(origen);
}

// Answers from the flag, not from the state of the tab: AGenerarAjusteExecute sets it and
// Inicializar clears it.
bool TFAjustePrecioVentaABM::VistaPreviaVisible() const
{
    return m_vistaPrevia;
}

// Meant for when at least one step exists; with none left, the caller restores the original value
// itself.
void TFAjustePrecioVentaABM::MostrarValorFinal()
{
    MFEValorFinal->SetImporte(m_dm->PrecioActual());
}

void TFAjustePrecioVentaABM::AAgregarPasoExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFAjustePrecioVentaDetABM paso(this);
    // Each step starts from the final value of the one before.
    const Dataset &d = *m_dm->qAjustePrecioDet;
    // The first step starts from the original value on screen, later ones from the module's
    // current price: if the first ended at 1100, the second opens with 1100 as its base.
    paso.Inicializar(d.Vacio() ? MFEValorOrigen->GetImporte() : m_dm->PrecioActual());
    if (Modal::Ejecutar(paso) != QDialog::Accepted)
        return;
    // The final value is taken from its field, not worked out again here, so what the step dialog
    // showed is what gets recorded.
    m_dm->AgregarPasoAjuste(paso.MEConcepto->text().trimmed(), paso.MFEValorBase->GetImporte(),
                            paso.MFEPorcentaje->GetImporte(), paso.MFEValorFinal->GetImporte());
    MostrarValorFinal();
}

void TFAjustePrecioVentaABM::AEliminarPasoExecute()
{
    const Dataset &d = *m_dm->qAjustePrecioDet;
    // The removal below is not told which row to take, so a current row is required before asking
    // for confirmation.
    if (m_modo == QLatin1String("D") || d.Vacio() || d.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el ajuste ?")) != ServicioMensajes::Si)
        return;
    m_dm->EliminarPasoAjuste();
    // Without steps there is no step value to show, so the final value returns to the original:
    // from 1000 with a single step to 1100, removing that step shows 1000 again.
    if (m_dm->qAjustePrecioDet->Vacio())
        MFEValorFinal->SetImporte(MFEValorOrigen->GetImporte());
    else
        MostrarValorFinal();
}

// Works from the final value in its field, which may differ from the last step if it was typed
// over. Both checks come before anything is assigned, so a rejected value leaves the instalments
// and the preview untouched.
void TFAjustePrecioVentaABM::AGenerarAjusteExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    const Importe valor = MFEValorFinal->GetImporte();
    const int n = m_dm->CantidadCuotasPendientes();
    // Also protects the split further down: with no instalments there would be no first share for
    // front() to read.
    if (n == 0) {
        MensajeInformacion(QStringLiteral("La venta no tiene cuotas con saldo pendiente: no hay cuotas a las que "
                                          "aplicar el ajuste."));
        return;
    }
    if (valor <= Importe()) {
        MostrarValidacion({QStringLiteral("- El valor final del ajuste debe ser mayor que cero.")});
        return;
    }
    // The preview's grid is bound to the module's instalments, so the new amounts are assigned
    // before the page is brought to the front.
    m_dm->AsignarNuevoMonto(valor);
    LValorFinal->setText(FormatearImporte(valor, 2));
    LCuotasPendientes->setText(QString::number(n));
    // Shows the first share only. 100.00 over 3 instalments cannot be split evenly to the cent, so
    // the label need not match every row of the grid.
    LImportePorCuota->setText(FormatearImporte(SeguimientoVentas::RepartirEnCuotas(valor, n).front(), 2));
    m_vistaPrevia = true;
    PCPaginas->setTabVisible(1, true);
    PCPaginas->setCurrentIndex(1);
}

// Needs a generated preview and an explicit yes. The dialog closes only after a successful save;
// otherwise it stays open with its data, and another attempt uses the same m_grabacion.
void TFAjustePrecioVentaABM::AConfirmarAjusteExecute()
{
    if (m_modo == QLatin1String("D") || !VistaPreviaVisible())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Confirma AJUSTAR los precios de las cuotas pendientes?\nEsta "
                                           "operación no se puede deshacer."))
        != ServicioMensajes::Si)
        return;
    TFDMSeguimientoDePagosVenta::DatosAjuste d;
    d.fecha = DTPFecha->date();
    d.valorOrigen = MFEValorOrigen->GetImporte();
    // With no currency selected the id sent is 0.
    d.idMonedaRef = DBLMonedaRef->currentIndex() >= 0 ? DBLMonedaRef->currentData().toInt() : 0;
    d.cotizacion = MFECotizacion->GetImporte();
    d.valorFinal = MFEValorFinal->GetImporte();
    d.obs = MObs->toPlainText();
    // What is stored: the adjustment and its steps (their keys are the save's).
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("el ajuste de precios no se guardó"),
             .yaRegistrado = QStringLiteral("El ajuste de precios ya había quedado registrado")},
            [&](int, const TFDMSeguimientoDePagosVenta::DatosAjuste &ajuste, const FilasAGrabar &, GrabacionUnica &g) {
                // The sale's id and the step rows also reach this function but are not used in it:
                // the module is handed only the adjustment's data and the save's own object.
                m_dm->ConfirmarAjustePrecio(ajuste, g);
            },
            m_idVenta, d,
            FilasAGrabar{*m_dm->qAjustePrecioDet, {QStringLiteral("idDetalle"), QStringLiteral("idAjuste")}}))
        return;
    accept();
}

// ===================================================================== step

TFAjustePrecioVentaDetABM::TFAjustePrecioVentaDetABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAjustePrecioVentaDetABM"));
    setWindowTitle(QStringLiteral("Nuevo ajuste"));
    Panel3->setText(QStringLiteral("Nuevo ajuste"));
    auto *f = new QFormLayout(AreaCliente());
    MEConcepto = new QLineEdit(AreaCliente());
    MEConcepto->setObjectName(QStringLiteral("MEConcepto"));
    MEConcepto->setMaxLength(200);
    f->addRow(QStringLiteral("Concepto:"), MEConcepto);
    MFEValorBase = EdicionImporteVenta(AreaCliente(), "MFEValorBase", -99999999);
    f->addRow(QStringLiteral("Valor Base:"), MFEValorBase);
    MFEPorcentaje = EdicionImporteVenta(AreaCliente(), "MFEPorcentaje", -100);
    f->addRow(QStringLiteral("% ajuste:"), MFEPorcentaje);
    MFEValorFinal = EdicionImporteVenta(AreaCliente(), "MFEValorFinal", -99999999);
    f->addRow(QStringLiteral("Valor Final:"), MFEValorFinal);
    // textEdited is emitted when the user types, not when code calls setText, so filling the
    // fields does not start a calculation. The final value is left out on purpose of the rule:
    // typing in it changes neither base nor percentage, and lasts until one of those is edited.
    for (TTarvoFloatEdit *e : {MFEValorBase, MFEPorcentaje})
        connect(e, &QLineEdit::textEdited, this, &TFAjustePrecioVentaDetABM::Recalcular);
    resize(420, 240);
}

// Starts at zero percent and calculates explicitly, because setting the fields from code is not
// what Recalcular is connected to.
void TFAjustePrecioVentaDetABM::Inicializar(const Importe &valorBase)
{
    MFEValorBase->SetImporte(valorBase);
    MFEPorcentaje->SetImporte(Importe());
    Recalcular();
}

// Overwrites the final value from the base and the percentage, including one typed by hand.
void TFAjustePrecioVentaDetABM::Recalcular()
{
    MFEValorFinal->SetImporte(
        SeguimientoVentas::ValorFinalAjuste(MFEValorBase->GetImporte(), MFEPorcentaje->GetImporte()));
}

// Returns one message per problem, and an empty list means valid. A concept of spaces alone counts
// as missing; the amounts are not checked, so a step of zero percent passes.
QStringList TFAjustePrecioVentaDetABM::Validar() const
{
    QStringList e;
    if (MEConcepto->text().trimmed().isEmpty())
        e << QStringLiteral("- Falta indicar el concepto.");
    return e;
}

void TFAjustePrecioVentaDetABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // A true result means that there were messages to show: the dialog then stays open with what
    // was typed, and accept() is reached only without any.
    if (MostrarValidacion(Validar()))
        return;
    accept();
}
