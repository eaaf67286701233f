/*
 * Makes a settlement of collected rents to an owner, or shows a stored one read-only. The data
 * lives in the engine m_liq; the grids hold copies that are refilled after each change, and their
 * row positions serve as indexes into the engine. A new settlement follows a fixed path: owner,
 * rents, generating, extra incomes and expenses, posting. Generating locks the earlier choices and
 * posting gives m_idLiquidacion its number. Callers set the connection first, then call
 * Inicializar, then preset owner, entity or period, because Inicializar starts an empty engine and
 * resets date and period.
 */
#include "owners/windows/LiquidacionPropABM.h"
#include "shell/kit/AvisosDeCambios.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "owners/windows/DeduccionesFacturaABM.h"
#include "owners/prints/ImpresionLiquidacion.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "collections/interface/RegistroCobranzas.h"
#include "owners/interface/RegistroPropietarios.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// QSpinBox clamps what is set outside its range, so a year 0 would appear as 1900. SetPeriodo
// replaces a missing first year by the current one before it gets here.
QSpinBox *editorAnio(QWidget *padre, const QString &nombre)
{
    auto *s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(1900, 9999);
    return s;
}
}

TFLiquidacionPropABM::TFLiquidacionPropABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FLiquidacionPropABM"));
    resize(1000, 680);
    // Starts from the company's setting. AAsentarLiquidacionExecute reads it to decide whether to
    // offer the summary after posting.
    m_preguntarImprimir = ParametrosEmpresa.imprimirResumenLiquidacion;

    auto *v = new QVBoxLayout(AreaCliente());
    v->setContentsMargins(8, 6, 8, 6);
    auto *iconos = new QHBoxLayout;
    iconos->addStretch();
    BParametros = new QToolButton(AreaCliente());
    BParametros->setObjectName(QStringLiteral("BParametros"));
    BParametros->setText(QStringLiteral("Parámetros"));
    BParametros->setToolTip(QStringLiteral("Configuración de parámetros"));
    BNumeroRecibo = new QToolButton(AreaCliente());
    BNumeroRecibo->setObjectName(QStringLiteral("BNumeroRecibo"));
    BNumeroRecibo->setText(QStringLiteral("Nº de recibo"));
    BNumeroRecibo->setToolTip(QStringLiteral("Configurar número de recibo"));
    // Stays hidden unless Inicializar prepares a new settlement; a stored one has no receipt
    // number left to configure.
    BNumeroRecibo->hide();
    iconos->addWidget(BParametros);
    iconos->addWidget(BNumeroRecibo);
    v->addLayout(iconos);
    connect(BParametros, &QToolButton::clicked, this, &TFLiquidacionPropABM::AParametrosExecute);
    connect(BNumeroRecibo, &QToolButton::clicked, this, &TFLiquidacionPropABM::ANumeroReciboExecute);
    auto *arriba = new QHBoxLayout;
    v->addLayout(arriba);

    // Owner
    auto *gProp = new QGroupBox(QStringLiteral("Propietario"), AreaCliente());
    gProp->setObjectName(QStringLiteral("GBPropietario"));
    auto *fp = new QGridLayout(gProp);
    BBuscar = new QPushButton(QStringLiteral("Buscar"), gProp);
    BBuscar->setObjectName(QStringLiteral("BBuscar"));
    BBuscar->setShortcut(QKeySequence(Qt::Key_F4));
    LCodigo = new QLabel(gProp);
    LCodigo->setObjectName(QStringLiteral("LCodigo"));
    LNombre = new QLabel(LineaDePuntos(30), gProp);
    LNombre->setObjectName(QStringLiteral("LNombre"));
    LDireccion = new QLabel(LineaDePuntos(30), gProp);
    LDireccion->setObjectName(QStringLiteral("LDireccion"));
    LCondIva = new QLabel(LineaDePuntos(30), gProp);
    LCondIva->setObjectName(QStringLiteral("LCondIva"));
    LFacturaElectronica = new QLabel(QStringLiteral("FACTURACION ELECTRONICA"), gProp);
    LFacturaElectronica->setObjectName(QStringLiteral("LFacturaElectronica"));
    LFacturaElectronica->setStyleSheet(QStringLiteral("color:#c00000; font-weight:bold;"));
    LFacturaElectronica->hide();
    fp->addWidget(new QLabel(QStringLiteral("Seleccionar:"), gProp), 0, 0);
    fp->addWidget(BBuscar, 0, 1);
    fp->addWidget(LCodigo, 0, 2);
    fp->addWidget(new QLabel(QStringLiteral("Nombre:"), gProp), 1, 0);
    fp->addWidget(LNombre, 1, 1, 1, 2);
    fp->addWidget(new QLabel(QStringLiteral("Dirección:"), gProp), 2, 0);
    fp->addWidget(LDireccion, 2, 1, 1, 2);
    fp->addWidget(new QLabel(QStringLiteral("Cond. Iva:"), gProp), 3, 0);
    fp->addWidget(LCondIva, 3, 1);
    fp->addWidget(LFacturaElectronica, 3, 2);
    arriba->addWidget(gProp, 3);
    connect(BBuscar, &QPushButton::clicked, this, &TFLiquidacionPropABM::ABuscarPropietarioExecute);

    // Period
    auto *gPer = new QGroupBox(QStringLiteral("Período"), AreaCliente());
    gPer->setObjectName(QStringLiteral("GBPeriodo"));
    auto *fper = new QGridLayout(gPer);
    DTPFecha = new TEdicionFecha(gPer);
    DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
    DTPFecha->setCalendarPopup(true);
    DTPFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fper->addWidget(new QLabel(QStringLiteral("Fecha:"), gPer), 0, 0);
    fper->addWidget(DTPFecha, 0, 1, 1, 3);
    LMesDesde = new QLabel(QStringLiteral("Liquidando mes de:"), gPer);
    CBMes = ComboMeses(gPer, QStringLiteral("CBMes"));
    SEAnio = editorAnio(gPer, QStringLiteral("SEAnio"));
    fper->addWidget(LMesDesde, 1, 0);
    fper->addWidget(CBMes, 1, 1);
    fper->addWidget(new QLabel(QStringLiteral("de"), gPer), 1, 2);
    fper->addWidget(SEAnio, 1, 3);
    PHasta = new QWidget(gPer);
    PHasta->setObjectName(QStringLiteral("PHasta"));
    auto *lh = new QHBoxLayout(PHasta);
    lh->setContentsMargins(0, 0, 0, 0);
    CBMesHasta = ComboMeses(PHasta, QStringLiteral("CBMesHasta"));
    SEAnioHasta = editorAnio(PHasta, QStringLiteral("SEAnioHasta"));
    lh->addWidget(new QLabel(QStringLiteral("Hasta el mes de:"), PHasta));
    lh->addWidget(CBMesHasta);
    lh->addWidget(new QLabel(QStringLiteral("de"), PHasta));
    lh->addWidget(SEAnioHasta);
    PHasta->hide();
    fper->addWidget(PHasta, 2, 0, 1, 4);
    BRango = new QPushButton(QStringLiteral("Liquidar Rango de meses"), gPer);
    BRango->setObjectName(QStringLiteral("BRango"));
    BAlarmas = new QToolButton(gPer);
    BAlarmas->setObjectName(QStringLiteral("BAlarmas"));
    BAlarmas->setText(QStringLiteral("Alarmas"));
    BAlarmas->setToolTip(QStringLiteral("Ver alarmas para el propietario"));
    fper->addWidget(BRango, 3, 0, 1, 2);
    fper->addWidget(BAlarmas, 3, 3);
    arriba->addWidget(gPer, 2);
    connect(BRango, &QPushButton::clicked, this, &TFLiquidacionPropABM::ARangoExecute);
    connect(BAlarmas, &QToolButton::clicked, this, &TFLiquidacionPropABM::AAlarmasExecute);

    // VAT and collecting entity
    auto *fila = new QHBoxLayout;
    PIva = new QWidget(AreaCliente());
    PIva->setObjectName(QStringLiteral("PIva"));
    auto *li = new QHBoxLayout(PIva);
    li->setContentsMargins(0, 0, 0, 0);
    EIva = new TTarvoFloatEdit(PIva);
    EIva->setObjectName(QStringLiteral("EIva"));
    // The rate comes from aplicarReglaIva. PermitirEditarIVA can open the field for typing, and
    // generating closes it again because the invoices have been worked out with that rate by then.
    EIva->setReadOnly(true);
    li->addWidget(new QLabel(QStringLiteral("% IVA Honorarios:"), PIva));
    li->addWidget(EIva);
    fila->addWidget(PIva);
    LRecaudadora = new QLabel(QStringLiteral("Recaudadora:"), AreaCliente());
    CBRecaudadora = new QComboBox(AreaCliente());
    CBRecaudadora->setObjectName(QStringLiteral("CBRecaudadora"));
    // The box counts even while hidden: aplicarReglaIva, Asentar and the receipt numbers read its
    // current value. Hidden and untouched, it stands at the entry "Sin definir", whose value -1
    // means no entity.
    LRecaudadora->hide();
    CBRecaudadora->hide();
    fila->addWidget(LRecaudadora);
    fila->addWidget(CBRecaudadora, 1);
    fila->addStretch();
    v->addLayout(fila);
    // The entity decides whether VAT applies, so the rate is set again with each change of the
    // box.
    connect(CBRecaudadora, &QComboBox::currentIndexChanged, this, [this] { aplicarReglaIva(); });

    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    v->addWidget(PCPaginas, 1);

    // Rents
    TSAlquileres = new QWidget(PCPaginas);
    auto *va = new QVBoxLayout(TSAlquileres);
    BSeleccionar = new QPushButton(QStringLiteral("Seleccionar Alquileres (  Pagados por el inquilino )"), TSAlquileres);
    BSeleccionar->setObjectName(QStringLiteral("BSeleccionar"));
    BGarantizado = new QPushButton(QStringLiteral("Nuevo Pago por alq. garantizado ( Impago por inquilino )"),
                                   TSAlquileres);
    BGarantizado->setObjectName(QStringLiteral("BGarantizado"));
    auto *seleccion = new QHBoxLayout;
    seleccion->addWidget(BSeleccionar);
    seleccion->addWidget(BGarantizado);
    seleccion->addStretch();
    va->addLayout(seleccion);
    DBGAlquileres = new TDBSortGrid(TSAlquileres);
    DBGAlquileres->setObjectName(QStringLiteral("DBGAlquileres"));
    DBGAlquileres->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGAlquileres->SetDataset(&qAlquileres);
    // These names fix the order of the values in each row. refrescarAlquileres fills the rows by
    // position, so a field added here needs its value at the same place there.
    qAlquileres.DefinirCampos({"Inmueble", "Inquilino", "periodo", "facturar", "comisionFacturable", "total",
                               "entregadosPagos", "trasladados"});
    DBGAlquileres->Modelo()->DefinirColumnas({
        {"Inmueble", "Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 150, FormatoColumna::Texto},
        {"periodo", "Período", true, 130, FormatoColumna::Texto},
        {"facturar", "Importe a facturar", true, 95, FormatoColumna::Importe},
        {"comisionFacturable", "Comisión facturable", true, 95, FormatoColumna::Importe},
        {"total", "Total  pago inquilino", true, 95, FormatoColumna::Importe},
        {"entregadosPagos", "Total gastos entregados pagos", true, 95, FormatoColumna::Importe},
        {"trasladados", "Total gastos trasladados al ticket", true, 95, FormatoColumna::Importe},
    });
    LSinAlquileres = new QLabel(QStringLiteral("Seleccione los alquileres que desea liquidar al  propietario"),
                                TSAlquileres);
    LSinAlquileres->setObjectName(QStringLiteral("LSinAlquileres"));
    LSinAlquileres->setAlignment(Qt::AlignCenter);
    va->addWidget(DBGAlquileres, 1);
    va->addWidget(LSinAlquileres, 1);
    PMAlquileres = new QMenu(this);
    AGarantizado = PMAlquileres->addAction(QStringLiteral("Nuevo Pago por alq. garantizado impago"));
    AGarantizado->setObjectName(QStringLiteral("AGarantizado"));
    AEliminarAlquiler = PMAlquileres->addAction(QStringLiteral("Eliminar alquiler seleccionado"));
    AEliminarAlquiler->setObjectName(QStringLiteral("AEliminarAlquiler"));
    AEliminarTodos = PMAlquileres->addAction(QStringLiteral("Eliminar TODOS los alquileres a liquidar"));
    AEliminarTodos->setObjectName(QStringLiteral("AEliminarTodos"));
    DBGAlquileres->setContextMenuPolicy(Qt::CustomContextMenu);
    // The entries are enabled when the menu opens, because once generated the list of rents must
    // stay as it is. The engine is reached through the member each time, since nuevoMotor replaces
    // the object.
    connect(DBGAlquileres, &QWidget::customContextMenuRequested, this, [this](const QPoint &punto) {
        const bool abierta = !m_liq->Generada();
        for (QAction *a : {AGarantizado, AEliminarAlquiler, AEliminarTodos})
            a->setEnabled(abierta);
        PMAlquileres->popup(DBGAlquileres->viewport()->mapToGlobal(punto));
    });
    connect(BGarantizado, &QPushButton::clicked, this, &TFLiquidacionPropABM::AGarantizadoExecute);
    connect(AGarantizado, &QAction::triggered, this, &TFLiquidacionPropABM::AGarantizadoExecute);
    connect(AEliminarAlquiler, &QAction::triggered, this, &TFLiquidacionPropABM::AEliminarAlquilerExecute);
    connect(AEliminarTodos, &QAction::triggered, this, &TFLiquidacionPropABM::AEliminarTodosExecute);
    auto *botonesAlq = new QHBoxLayout;
    BEliminarAlquiler = new QPushButton(QStringLiteral("Eliminar alquiler seleccionado"), TSAlquileres);
    BEliminarAlquiler->setObjectName(QStringLiteral("BEliminarAlquiler"));
    BEliminarTodos = new QPushButton(QStringLiteral("Eliminar TODOS los alquileres a liquidar"), TSAlquileres);
    BEliminarTodos->setObjectName(QStringLiteral("BEliminarTodos"));
    CBLimitar = new QCheckBox(QStringLiteral("Limitar cantidad de alquileres por factura"), TSAlquileres);
    CBLimitar->setObjectName(QStringLiteral("CBLimitar"));
    SELimite = new QSpinBox(TSAlquileres);
    SELimite->setObjectName(QStringLiteral("SELimite"));
    // The number only counts while CBLimitar is ticked. Its top of 100 keeps it apart from the
    // 9999 that GenerarLiquidacion passes for no limit.
    SELimite->setRange(1, 100);
    SELimite->setValue(10);
    SELimite->hide();
    CBDetalleManual = new QCheckBox(QStringLiteral("Facturación con detalle manual"), TSAlquileres);
    CBDetalleManual->setObjectName(QStringLiteral("CBDetalleManual"));
    BGenerar = new QPushButton(QStringLiteral("Generar Liquidación"), TSAlquileres);
    BGenerar->setObjectName(QStringLiteral("BGenerar"));
    botonesAlq->addWidget(BEliminarAlquiler);
    botonesAlq->addWidget(BEliminarTodos);
    botonesAlq->addWidget(CBLimitar);
    botonesAlq->addWidget(SELimite);
    botonesAlq->addWidget(CBDetalleManual);
    botonesAlq->addStretch();
    botonesAlq->addWidget(BGenerar);
    va->addLayout(botonesAlq);
    PCPaginas->addTab(TSAlquileres, QStringLiteral("Alquileres a liquidar"));
    connect(BSeleccionar, &QPushButton::clicked, this, &TFLiquidacionPropABM::ASeleccionarAlquileresExecute);
    connect(BEliminarAlquiler, &QPushButton::clicked, this, &TFLiquidacionPropABM::AEliminarAlquilerExecute);
    connect(BEliminarTodos, &QPushButton::clicked, this, &TFLiquidacionPropABM::AEliminarTodosExecute);
    connect(CBLimitar, &QCheckBox::toggled, SELimite, &QWidget::setVisible);
    // Leaving manual detail brings the limit's box back, but its number only if that box is still
    // ticked. ADetallarInmuebles is created further down in this constructor, which is fine as
    // long as nothing toggles the box before then.
    connect(CBDetalleManual, &QCheckBox::toggled, this, [this](bool manual) {
        // One invoice with a typed detail: no limit of rents per invoice.
        CBLimitar->setVisible(!manual);
        SELimite->setVisible(!manual && CBLimitar->isChecked());
        ADetallarInmuebles->setVisible(manual);
    });
    connect(BGenerar, &QPushButton::clicked, this, &TFLiquidacionPropABM::AGenerarExecute);

    // Detail
    TSDetalle = new QWidget(PCPaginas);
    auto *vd = new QVBoxLayout(TSDetalle);
    vd->addWidget(new QLabel(QStringLiteral("INGRESOS:"), TSDetalle));
    DBGIngresos = new TDBSortGrid(TSDetalle);
    DBGIngresos->setObjectName(QStringLiteral("DBGIngresos"));
    DBGIngresos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGIngresos->SetDataset(&qIngresos);
    // idFactura is loaded though the grid has no column for it: facturaSeleccionada reads it from
    // the current row to know which invoice the income stands for. An income that is no invoice
    // carries no positive number there.
    qIngresos.DefinirCampos({"descripcion", "monto", "idFactura"});
    DBGIngresos->Modelo()->DefinirColumnas({{"descripcion", "Descripción", true, 560, FormatoColumna::Texto},
                                            {"monto", "Total", true, 110, FormatoColumna::Importe}});
    vd->addWidget(DBGIngresos, 1);
    // The typed detail of a manual-detail invoice.
    PDetalleLibre = new QGroupBox(QStringLiteral("Detalle Libre"), TSDetalle);
    PDetalleLibre->setObjectName(QStringLiteral("PDetalleLibre"));
    auto *gl = new QGridLayout(PDetalleLibre);
    MDetalleLibre = new QPlainTextEdit(PDetalleLibre);
    MDetalleLibre->setObjectName(QStringLiteral("MDetalleLibre"));
    MDetalleLibre->setMaximumHeight(70);
    LCaracteres = new QLabel(PDetalleLibre);
    LCaracteres->setObjectName(QStringLiteral("LCaracteres"));
    EdTotalLibre = new TTarvoFloatEdit(PDetalleLibre);
    EdTotalLibre->setObjectName(QStringLiteral("EdTotalLibre"));
    EdHonorariosLibre = new TTarvoFloatEdit(PDetalleLibre);
    EdHonorariosLibre->setObjectName(QStringLiteral("EdHonorariosLibre"));
    BAceptarLibre = new QPushButton(QStringLiteral("Aceptar"), PDetalleLibre);
    BAceptarLibre->setObjectName(QStringLiteral("BAceptarLibre"));
    BCancelarLibre = new QPushButton(QStringLiteral("Cancelar"), PDetalleLibre);
    BCancelarLibre->setObjectName(QStringLiteral("BCancelarLibre"));
    gl->addWidget(new QLabel(QStringLiteral("Inmuebles liquidados:"), PDetalleLibre), 0, 0);
    gl->addWidget(MDetalleLibre, 0, 1, 1, 5);
    gl->addWidget(new QLabel(QStringLiteral("Máximo 255 Caracteres:"), PDetalleLibre), 1, 1);
    gl->addWidget(LCaracteres, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("Total:"), PDetalleLibre), 2, 0);
    gl->addWidget(EdTotalLibre, 2, 1);
    gl->addWidget(new QLabel(QStringLiteral("Honorarios:"), PDetalleLibre), 2, 2);
    gl->addWidget(EdHonorariosLibre, 2, 3);
    gl->addWidget(BAceptarLibre, 2, 4);
    gl->addWidget(BCancelarLibre, 2, 5);
    PDetalleLibre->hide();
    vd->addWidget(PDetalleLibre);
    // Keeps the text within 255 characters: pasting 300 leaves the first 255 and the counter shows
    // 255. Signals are blocked during the replacement, or setPlainText would call this function
    // again from inside itself. The cursor is moved to the end because setPlainText puts it at the
    // start.
    connect(MDetalleLibre, &QPlainTextEdit::textChanged, this, [this] {
        QString t = MDetalleLibre->toPlainText();
        if (t.size() > 255) {
            const QSignalBlocker b(MDetalleLibre);
            t = t.left(255);
            MDetalleLibre->setPlainText(t);
            MDetalleLibre->moveCursor(QTextCursor::End);
        }
        LCaracteres->setText(FormatearEntero(t.size()) + QStringLiteral(" Caracteres usados."));
    });
    connect(BAceptarLibre, &QPushButton::clicked, this, &TFLiquidacionPropABM::AAceptarDetalleLibreExecute);
    // Cancelling only hides the panel. The engine keeps its former detail, and
    // ADetallarInmueblesExecute fills the fields from it again the next time.
    connect(BCancelarLibre, &QPushButton::clicked, PDetalleLibre, &QWidget::hide);
    PMIngresos = new QMenu(this);
    AVerDetalleFactura = PMIngresos->addAction(QStringLiteral("Ver detalles de la factura"));
    AVerDetalleFactura->setObjectName(QStringLiteral("AVerDetalleFactura"));
    AItemsExtra = PMIngresos->addAction(QStringLiteral("Items extra de la factura"));
    AItemsExtra->setObjectName(QStringLiteral("AItemsExtra"));
    ADetallarInmuebles = PMIngresos->addAction(QStringLiteral("Detallar Inmuebles facturados"));
    ADetallarInmuebles->setObjectName(QStringLiteral("ADetallarInmuebles"));
    // Appears when CBDetalleManual is ticked, since only such an invoice has a typed detail.
    ADetallarInmuebles->setVisible(false);
    connect(ADetallarInmuebles, &QAction::triggered, this, &TFLiquidacionPropABM::ADetallarInmueblesExecute);
    AImprimirFacturaPopup = PMIngresos->addAction(QStringLiteral("Imprimir factura"));
    AImprimirFacturaPopup->setObjectName(QStringLiteral("AImprimirFacturaPopup"));
    PMIngresos->setDefaultAction(AVerDetalleFactura);
    DBGIngresos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGIngresos, &QWidget::customContextMenuRequested, this, [this](const QPoint &punto) {
        PMIngresos->popup(DBGIngresos->viewport()->mapToGlobal(punto));
    });
    connect(DBGIngresos, &QAbstractItemView::doubleClicked, this, &TFLiquidacionPropABM::AVerDetalleFacturaExecute);
    connect(AVerDetalleFactura, &QAction::triggered, this, &TFLiquidacionPropABM::AVerDetalleFacturaExecute);
    connect(AItemsExtra, &QAction::triggered, this, &TFLiquidacionPropABM::AItemsExtraExecute);
    connect(AImprimirFacturaPopup, &QAction::triggered, this, &TFLiquidacionPropABM::AImprimirFacturaExecute);
    auto *bi = new QHBoxLayout;
    BAgregarIngreso = new QPushButton(QStringLiteral("Agregar"), TSDetalle);
    BAgregarIngreso->setObjectName(QStringLiteral("BAgregarIngreso"));
    BEliminarIngreso = new QPushButton(QStringLiteral("Eliminar"), TSDetalle);
    BEliminarIngreso->setObjectName(QStringLiteral("BEliminarIngreso"));
    BItemsExtra = new QPushButton(QStringLiteral("Items extra de la factura"), TSDetalle);
    BItemsExtra->setObjectName(QStringLiteral("BItemsExtra"));
    bi->addWidget(BAgregarIngreso);
    bi->addWidget(BEliminarIngreso);
    bi->addWidget(BItemsExtra);
    bi->addStretch();
    vd->addLayout(bi);
    vd->addWidget(new QLabel(QStringLiteral("EGRESOS:"), TSDetalle));
    DBGEgresos = new TDBSortGrid(TSDetalle);
    DBGEgresos->setObjectName(QStringLiteral("DBGEgresos"));
    DBGEgresos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGEgresos->SetDataset(&qEgresos);
    qEgresos.DefinirCampos({"descripcion", "monto"});
    DBGEgresos->Modelo()->DefinirColumnas({{"descripcion", "Descripción", true, 560, FormatoColumna::Texto},
                                           {"monto", "Total", true, 110, FormatoColumna::Importe}});
    vd->addWidget(DBGEgresos, 1);
    auto *be = new QHBoxLayout;
    BAgregarEgreso = new QPushButton(QStringLiteral("Agregar"), TSDetalle);
    BAgregarEgreso->setObjectName(QStringLiteral("BAgregarEgreso"));
    BEliminarEgreso = new QPushButton(QStringLiteral("Eliminar"), TSDetalle);
    BEliminarEgreso->setObjectName(QStringLiteral("BEliminarEgreso"));
    be->addWidget(BAgregarEgreso);
    be->addWidget(BEliminarEgreso);
    be->addStretch();
    CBDepositado = new QCheckBox(QStringLiteral("Depositado en Banco"), TSDetalle);
    CBDepositado->setObjectName(QStringLiteral("CBDepositado"));
    be->addWidget(CBDepositado);
    LIngresos = new QLabel(TSDetalle);
    LIngresos->setObjectName(QStringLiteral("LIngresos"));
    LEgresos = new QLabel(TSDetalle);
    LEgresos->setObjectName(QStringLiteral("LEgresos"));
    LTotal = new QLabel(TSDetalle);
    LTotal->setObjectName(QStringLiteral("LTotal"));
    QFont negrita = LTotal->font();
    negrita.setBold(true);
    LTotal->setFont(negrita);
    be->addWidget(new QLabel(QStringLiteral("Ingresos:"), TSDetalle));
    be->addWidget(LIngresos);
    be->addWidget(new QLabel(QStringLiteral("Egresos:"), TSDetalle));
    be->addWidget(LEgresos);
    be->addWidget(new QLabel(QStringLiteral("Total a Cobrar:"), TSDetalle));
    be->addWidget(LTotal);
    vd->addLayout(be);
    PCPaginas->addTab(TSDetalle, QStringLiteral("Detalle de liquidación"));
    connect(BAgregarIngreso, &QPushButton::clicked, this, &TFLiquidacionPropABM::AAgregarIngresoExecute);
    connect(BEliminarIngreso, &QPushButton::clicked, this, &TFLiquidacionPropABM::AEliminarIngresoExecute);
    connect(BItemsExtra, &QPushButton::clicked, this, &TFLiquidacionPropABM::AItemsExtraExecute);
    connect(BAgregarEgreso, &QPushButton::clicked, this, &TFLiquidacionPropABM::AAgregarEgresoExecute);
    connect(BEliminarEgreso, &QPushButton::clicked, this, &TFLiquidacionPropABM::AEliminarEgresoExecute);

    // Toolbar
    auto *barra = CrearBarraBotones(this, QStringLiteral("TBLiquidacion"));
    AAsentarLiquidacion = barra->addAction(QStringLiteral("Asentar Liquidación"));
    AAsentarLiquidacion->setObjectName(QStringLiteral("AAsentarLiquidacion"));
    AVerResumen = barra->addAction(QStringLiteral("Ver Resumen"));
    AVerResumen->setObjectName(QStringLiteral("AVerResumen"));
    AVistaPreviaFactura = barra->addAction(QStringLiteral("Vista previa factura"));
    AVistaPreviaFactura->setObjectName(QStringLiteral("AVistaPreviaFactura"));
    AImprimirFactura = barra->addAction(QStringLiteral("Imprimir factura"));
    AImprimirFactura->setObjectName(QStringLiteral("AImprimirFactura"));
    connect(AVistaPreviaFactura, &QAction::triggered, this, &TFLiquidacionPropABM::AVistaPreviaFacturaExecute);
    connect(AImprimirFactura, &QAction::triggered, this, &TFLiquidacionPropABM::AImprimirFacturaExecute);
    LayoutBotonera()->insertWidget(0, barra);
    connect(AAsentarLiquidacion, &QAction::triggered, this, &TFLiquidacionPropABM::AAsentarLiquidacionExecute);
    connect(AVerResumen, &QAction::triggered, this, &TFLiquidacionPropABM::AVerResumenExecute);
    // The accept button of the base window gives way to the posting action, which calls accept
    // itself once the settlement is stored.
    TB_Aceptar->hide();
    AAceptar->setVisible(false);
    // A settlement generated and not posted is asked about before leaving.
    SetAccionGuardar(AAsentarLiquidacion);

    // Comes last because it refreshes both grids and the total labels, which have to exist by
    // then.
    nuevoMotor();
}

TFLiquidacionPropABM::~TFLiquidacionPropABM() = default;

// The engine is built with its connection, so a new connection needs a new engine. Rents already
// chosen are lost, which is why this is called before anything is loaded.
void TFLiquidacionPropABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    nuevoMotor();
}

Conexion &TFLiquidacionPropABM::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Drops the former engine with its rents, incomes and expenses, and shows the empty one in both
// grids. Pointers and references taken from the old engine are dead after this call.
void TFLiquidacionPropABM::nuevoMotor()
{
    m_liq = std::make_unique<TLiquidacionPropietario>(ContextoDeTrabajo::Actual(), m_conexion);
    refrescarAlquileres();
    refrescarDetalle();
}

// Offers the company's entities marked as fiscal, after an entry with -1 for none. Signals are
// blocked because clearing and filling move the current index and would run aplicarReglaIva on a
// half-filled box; for the same reason a new settlement must have the rule applied after this
// call.
void TFLiquidacionPropABM::cargarRecaudadoras()
{
    const QSignalBlocker bloqueo(CBRecaudadora);
    CBRecaudadora->clear();
    CBRecaudadora->addItem(QStringLiteral("Sin definir "), -1);
    QSqlQuery q = con().Ejecutar("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras WHERE idEmpresa = :e AND "
                                 "enteFiscal = 1 ORDER BY Nombre",
                                 {{"e", EmpresaDeTrabajo()}});
    while (q.next())
        CBRecaudadora->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

// "D" shows the stored settlement and returns early; any other mode is prepared as a new one. The
// actions that change a settlement test for "A", though, so a new one has to be opened with
// exactly that letter.
void TFLiquidacionPropABM::Inicializar(const QString &modo, int idLiquidacion)
{
    m_modo = modo;
    m_idLiquidacion = idLiquidacion;
    nuevoMotor();
    cargarRecaudadoras();
    if (modo == QLatin1String("D")) {
        Panel3->setText(QStringLiteral("Detalle de la liquidación"));
        // When the settlement is not found the window is left with the empty engine, and the
        // header read below is not used.
        if (!m_liq->AbrirLiquidacion(idLiquidacion)) {
            MensajeAdvertencia(QStringLiteral("La liquidación no existe o fue eliminada desde otro puesto."));
            return;
        }
        const auto &h = m_liq->Guardada();
        DTPFecha->setDate(h.fecha);
        TPersona p(&con(), EmpresaDeTrabajo());
        p.Cargar(h.idPropietario);
        m_propietario.CopiarDe(p);
        // The person is loaded with its present data, but the VAT condition is the one stored with
        // the settlement. It has to be replaced before mostrarPropietario, which shows the
        // condition and the electronic invoicing mark that follows from it.
        m_propietario.idCondIVA = h.idCondIVA;
        mostrarPropietario();
        CBDepositado->setChecked(h.depositadoEnBanco);
        SetPeriodo(h.periodo);
        // The stored rate is shown instead of the company's present one, and a rate of zero hides
        // the field. If an entity is selected just below, the change of the box runs
        // aplicarReglaIva, which hides the rate and sets it to zero.
        PIva->setVisible(h.porcIva > Importe());
        EIva->SetImporte(h.porcIva);
        if (h.idRecaudadora > 0) {
            CBRecaudadora->setCurrentIndex(qMax(0, CBRecaudadora->findData(h.idRecaudadora)));
            MostrarRecaudadora(true);
        }
        for (QWidget *w : std::initializer_list<QWidget *>{BBuscar, DTPFecha, CBMes, SEAnio, CBMesHasta, SEAnioHasta,
                                                           CBDepositado, CBRecaudadora})
            w->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{BRango, BAgregarIngreso, BEliminarIngreso, BItemsExtra,
                                                           BAgregarEgreso, BEliminarEgreso, BNumeroRecibo})
            w->hide();
        AItemsExtra->setVisible(false);
        // removeTab takes the page out of the tabs without destroying it, so the widgets on it
        // stay valid for the code that still refers to them.
        PCPaginas->removeTab(PCPaginas->indexOf(TSAlquileres));
        AAsentarLiquidacion->setVisible(false);
        AVerResumen->setVisible(true);
        AVistaPreviaFactura->setVisible(true);
        AImprimirFactura->setVisible(true);
        AImprimirFacturaPopup->setVisible(true);
        // The refresh made by nuevoMotor showed an empty engine. This one comes after
        // AbrirLiquidacion and shows the stored lines.
        refrescarDetalle();
        MostrarSoloLectura(true);
        return;
    }
    Panel3->setText(QStringLiteral("Nueva liquidación "));
    SetFecha(Reloj::Hoy());
    // The current month alone: a zero as the last month means that there is no range.
    TPeriodoMeses p{Reloj::Hoy().month(), Reloj::Hoy().year(), 0, 0};
    SetPeriodo(p);
    // The month counts from 1 and the box from 0, so the same number selects the following month:
    // in March, 3 selects April. December has no next month in the box, and -1 leaves it empty.
    CBMesHasta->setCurrentIndex(p.mes < 12 ? p.mes : -1);
    SEAnioHasta->setValue(p.anio);
    // The page stays out of reach until GenerarLiquidacion has something to show on it.
    PCPaginas->setTabVisible(PCPaginas->indexOf(TSDetalle), false);
    AAsentarLiquidacion->setVisible(false);
    AVerResumen->setVisible(false);
    AVistaPreviaFactura->setVisible(false);
    AImprimirFactura->setVisible(false);
    AImprimirFacturaPopup->setVisible(false);
    BNumeroRecibo->show();
    // Needed here because the entities were loaded with signals blocked, so nothing has set the
    // rate yet.
    aplicarReglaIva();
    const bool alta = Derechos::PuedeAgregar(ModulosSistema.Alquileres);
    BGenerar->setEnabled(alta);
    AAsentarLiquidacion->setEnabled(alta);
    BParametros->setEnabled(PuedeEditarParametrosDePagos());
    // The counters are the agency's parameters: the icon follows "Parámetros"
    // as the settings icon beside it.
    BNumeroRecibo->setEnabled(PuedeEditarParametrosDePagos());
}

// isVisibleTo asks whether the button would show if the window did, so the answer does not depend
// on the window being on screen at that moment.
bool TFLiquidacionPropABM::HayCambiosSinGuardar() const
{
    // Before "Generar Liquidación" its button stands for the saving one: an
    // owner picked, rents chosen or a field changed are the user's work.
    if (m_modo == QLatin1String("A") && m_liq && !m_liq->Generada() && !SoloLecturaVisible() && Editado()
        && BGenerar->isVisibleTo(this))
        return true;
    // Once generated, for a stored settlement or when nothing was edited, the base class gives the
    // answer.
    return TFDialogoBaseMDI::HayCambiosSinGuardar();
}

void TFLiquidacionPropABM::SetFecha(const QDate &fecha)
{
    DTPFecha->setDate(fecha.isValid() ? fecha : Reloj::Hoy());
}

// Reads the person and fixes it as the owner. The disabled button is what
// ABuscarPropietarioExecute tests, so the owner cannot be changed by the shortcut either. The
// engine is not renewed here, unlike after a search, so call this before rents are chosen.
void TFLiquidacionPropABM::SetPropietario(int idPropietario)
{
    TPersona p(&con(), EmpresaDeTrabajo());
    p.Cargar(idPropietario);
    m_propietario.CopiarDe(p);
    mostrarPropietario();
    BBuscar->setEnabled(false);
}

// The same as SetPropietario for a person the caller already has loaded; the data is copied into
// the window's own object and nothing is read.
void TFLiquidacionPropABM::SetPropietarioPersona(const TPersona &propietario)
{
    m_propietario.CopiarDe(propietario);
    mostrarPropietario();
    BBuscar->setEnabled(false);
}

// Call it after Inicializar, which fills the box again and so loses an earlier choice. Zero or
// less selects the entry for none, and a number absent from the list falls back to that same entry
// at index 0.
void TFLiquidacionPropABM::SetRecaudadora(int idRecaudadora)
{
    if (CBRecaudadora->count() == 0)
        cargarRecaudadoras();
    const int i = CBRecaudadora->findData(idRecaudadora > 0 ? idRecaudadora : -1);
    CBRecaudadora->setCurrentIndex(qMax(0, i));
    if (idRecaudadora > 0)
        MostrarRecaudadora(true);
    // The box signals only when its index changes. The direct call covers the case where the
    // wanted entry was already selected.
    aplicarReglaIva();
}

void TFLiquidacionPropABM::MostrarRecaudadora(bool visible)
{
    LRecaudadora->setVisible(visible);
    CBRecaudadora->setVisible(visible);
}

// The first month is held between 1 and 12, so 0 gives January and 14 gives December, and a
// missing year becomes the current one. mesHasta above zero turns the range on, and with it the
// texts of label and button.
void TFLiquidacionPropABM::SetPeriodo(const TPeriodoMeses &p)
{
    CBMes->setCurrentIndex(qBound(1, p.mes, 12) - 1);
    SEAnio->setValue(p.anio > 0 ? p.anio : Reloj::Hoy().year());
    const bool rango = p.mesHasta > 0;
    PHasta->setVisible(rango);
    BRango->setText(rango ? QStringLiteral("Liquidar Solo un mes") : QStringLiteral("Liquidar Rango de meses"));
    LMesDesde->setText(rango ? QStringLiteral("Desde el mes de:") : QStringLiteral("Liquidando mes de:"));
    if (rango) {
        CBMesHasta->setCurrentIndex(p.mesHasta - 1);
        SEAnioHasta->setValue(p.anioHasta);
    }
}

// The reverse of SetPeriodo. isHidden is asked and not isVisible, because isVisible is false for
// every widget of a window not yet shown and a preset range would be lost. A range without a last
// month chosen counts as a single month.
TPeriodoMeses TFLiquidacionPropABM::Periodo() const
{
    TPeriodoMeses p{CBMes->currentIndex() + 1, SEAnio->value(), 0, 0};
    if (!PHasta->isHidden() && CBMesHasta->currentIndex() >= 0) {
        p.mesHasta = CBMesHasta->currentIndex() + 1;
        p.anioHasta = SEAnioHasta->value();
    }
    return p;
}

// Locks the editors and takes away the range button, so the user cannot switch between month and
// range either.
void TFLiquidacionPropABM::PermitirCambiarPeriodo(bool valor)
{
    for (QWidget *w : std::initializer_list<QWidget *>{CBMes, SEAnio, CBMesHasta, SEAnioHasta})
        w->setEnabled(valor);
    BRango->setVisible(valor);
}

void TFLiquidacionPropABM::PermitirEditarIVA(bool valor)
{
    EIva->setReadOnly(!valor);
}

// With an entity no VAT is charged on the fees: the field is hidden and set to zero. Without one
// the company's rate applies if it invoices VAT. A rate typed by hand is overwritten, so set it
// after the entity. An empty box gives 0 here and counts as no entity.
void TFLiquidacionPropABM::aplicarReglaIva()
{
    const int idRecaudadora = CBRecaudadora->currentData().toInt();
    if (idRecaudadora > 0) {
        PIva->hide();
        EIva->SetImporte(Importe());
        return;
    }
    const bool iva = EmpresaActual && EmpresaActual->facturaIva;
    PIva->setVisible(iva);
    EIva->SetImporte(iva ? EmpresaActual->porcIva : Importe());
}

// A person number of zero means no owner yet, and the dotted lines are shown. The cut to 40
// characters touches only the label; the summary takes the full name from m_propietario.
void TFLiquidacionPropABM::mostrarPropietario()
{
    const bool hay = m_propietario.idPersona > 0;
    LCodigo->setText(hay ? QString::number(m_propietario.idPersona) : QString());
    LNombre->setText(hay ? m_propietario.Nombre.left(40) : LineaDePuntos(30));
    LDireccion->setText(hay ? m_propietario.Direccion : LineaDePuntos(30));
    LCondIva->setText(hay ? DescripcionCondicionIva(m_propietario.idCondIVA, m_conexion) : LineaDePuntos(30));
    LFacturaElectronica->setVisible(hay && CondicionIvaFacturaElectronica(m_propietario.idCondIVA, m_conexion));
}

// Rows are loaded in the order of the engine's list, because AEliminarAlquilerExecute passes the
// row number back as the index of the rent. The tenant's total adds saldoUsadoCtaCte to the
// payment: 900 and 100 show as 1000.
void TFLiquidacionPropABM::refrescarAlquileres()
{
    QList<QVariantList> filas;
    // The billable commission in cents as the rent's owner receipt shows its
    // fees: what it is handed less what is paid for it, each in cents
    // (HonorariosFacturadosEnCentavos).
    for (const FilaRentaPropietario &f : m_liq->Alquileres())
        filas << QVariantList{f.datos.inmueble,
                              f.datos.inquilino,
                              f.renta.periodo,
                              QVariant::fromValue(f.renta.facturado),
                              QVariant::fromValue(HonorariosFacturadosEnCentavos(
                                  f.renta.facturado + f.renta.complemento, f.renta.comision, f.renta.comisionFacturable)),
                              QVariant::fromValue(f.pago.total + f.pago.saldoUsadoCtaCte),
                              QVariant::fromValue(LineasPago::EntregadosAlPropietario(f.pago.lineas)),
                              QVariant::fromValue(f.renta.gastosTrasladados)};
    qAlquileres.CargarFilas(filas);
    const bool vacio = filas.isEmpty();
    DBGAlquileres->setVisible(!vacio);
    LSinAlquileres->setVisible(vacio);
}

void TFLiquidacionPropABM::refrescarDetalle()
{
    // Rows and totals in cents as the summary prints them: each group's rows
    // shown add up to its total shown, and incomes less expenses shown give
    // the total shown.
    const LiquidacionEnCentavos centavos = LiquidacionEnCentavosDe(m_liq->Ingresos(), m_liq->Egresos());
    QList<QVariantList> ingresos, egresos;
    // The amounts in cents come in lists parallel to the engine's lines, so the same index must be
    // used for a line and its amount.
    for (qsizetype k = 0; k < m_liq->Ingresos().size(); ++k) {
        const IngresoLiquidacion &i = m_liq->Ingresos().at(k);
        ingresos << QVariantList{i.descripcion, QVariant::fromValue(centavos.ingresos.at(size_t(k))), i.idFactura};
    }
    for (qsizetype k = 0; k < m_liq->Egresos().size(); ++k)
        egresos << QVariantList{m_liq->Egresos().at(k).descripcion,
                                QVariant::fromValue(centavos.egresos.at(size_t(k)))};
    // The current income is noted before the refill and selected again after it, so that the
    // invoice being worked on stays selected when an item is added. With no rents listed the first
    // row is taken.
    const int fi = qAlquileres.Vacio() ? 0 : qIngresos.FilaActual();
    qIngresos.CargarFilas(ingresos);
    qEgresos.CargarFilas(egresos);
    if (fi > 0)
        qIngresos.IrA(fi);
    LIngresos->setText(FormatearImporte(centavos.totalIngresos, 2));
    LEgresos->setText(FormatearImporte(centavos.totalEgresos, 2));
    LTotal->setText(FormatearImporte(centavos.total, 2));
}

// ------------------------------------------------------------------ actions

void TFLiquidacionPropABM::ABuscarPropietarioExecute()
{
    // A disabled button marks an owner fixed by the caller or by a guaranteed month. The slot asks
    // for it because it can be called without the button.
    if (!BBuscar->isEnabled())
        return;
    const std::optional<TPersona> propietario =
        ElegirPersona(this, QStringLiteral("Buscar Propietario"), nullptr, TiposPersona.Propietario);
    if (!propietario)
        return;
    m_propietario.CopiarDe(*propietario);
    mostrarPropietario();
    // Another owner: the rents chosen for the former one go.
    nuevoMotor();
    MarcarEdicion();
}

// Offers the owner's collected rents not yet settled and adds the ones picked. The currency of the
// rents already in the list goes to the dialog along with the owner.
void TFLiquidacionPropABM::ASeleccionarAlquileresExecute()
{
    if (m_propietario.idPersona <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar el propietario."));
        return;
    }
    TFAlquileresNoPagosAprop elegir(this);
    elegir.SetConexion(m_conexion);
    elegir.Inicializar(m_propietario, m_liq->Rentas().GetIdMoneda());
    if (Modal::Ejecutar(elegir) != ResultadoModal::OK)
        return;
    agregarElegidos(elegir.Elegidos());
    MarcarEdicion();
}

// For a caller that already knows the payment. Unlike the user's own selection it does not mark
// the window as edited, so closing it at once does not count as losing work.
void TFLiquidacionPropABM::SeleccionarAlquileres(int idPagoAlquiler)
{
    agregarElegidos({idPagoAlquiler});
}

void TFLiquidacionPropABM::agregarElegidos(const QList<int> &idsPago)
{
    // All in one read and one sort; a payment already listed is not added
    // again, and a refused one leaves the list as it was.
    try {
        m_liq->Rentas().AgregarPagosElegidos(idsPago);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
    // Runs after a refusal too, so the grid shows what the engine holds in either case.
    alquileresAgregados();
}

// The list may have been sorted anew by the addition, so the selection goes to the first row
// instead of keeping a number that may now be another rent.
void TFLiquidacionPropABM::alquileresAgregados()
{
    refrescarAlquileres();
    if (!qAlquileres.Vacio())
        qAlquileres.IrA(0);
}

// Adds a month the tenant has not paid, composed from the contract without a dialog. False means
// that either step failed and the user has seen the reason; the owner button is then left as it
// was. Like SeleccionarAlquileres, it does not mark the window as edited.
bool TFLiquidacionPropABM::AgregarPagoGarantizadoPendiente(TAlquiler &alquiler, int nroPago, int mes, int anio)
{
    try {
        m_liq->Rentas().AgregarAlquilerGarantizado(
            ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, nroPago, mes, anio));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return false;
    }
    // A guaranteed month belongs to this owner's contract: the owner stays.
    BBuscar->setEnabled(false);
    alquileresAgregados();
    return true;
}

// The same result as AgregarPagoGarantizadoPendiente with the user in between: the contract is
// picked, what the tenant should pay is entered, and that entry becomes a rent of this settlement.
// Giving up at a dialog leaves the list untouched.
void TFLiquidacionPropABM::AGarantizadoExecute()
{
    if (m_liq->Generada() || m_modo != QLatin1String("A"))
        return;
    if (m_propietario.idPersona <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar el propietario."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¡ATENCIÓN! Esta operación significa que el inquilino NO se acercó a "
                                           "abonar el mes y usted igualmente desea pagarle a propietario.\n"
                                           "¿Realmente es lo que quiere hacer?")) != ServicioMensajes::Si)
        return;
    TFAlquileresDePropietario contratos(this);
    contratos.SetConexion(m_conexion);
    contratos.Inicializar(m_propietario.idPersona, -1, m_propietario.Nombre, -1);
    if (Modal::Ejecutar(contratos) != ResultadoModal::OK || contratos.IdAlquiler() <= 0)
        return;
    // The window belongs to another module and is asked for by its registered name, hence the test
    // before it is used.
    DialogoRegistrado<ITFPagoAlquilerABM> entrada(Ventanas::TFPagoAlquilerABM, this);
    if (!entrada)
        return;
    entrada->SetConexion(m_conexion);
    TAlquiler alquiler(m_conexion, EmpresaDeTrabajo());
    try {
        alquiler.Cargar(contratos.IdAlquiler());
        entrada->ModoPagoGarantizado(true);
        entrada->Inicializar(QStringLiteral("A"), 0, &alquiler);
        entrada->SetTitulo(QStringLiteral("Detalle de lo que debería pagar el inquilino"));
        if (entrada.Ejecutar() != ResultadoModal::OK)
            return;
        // The payment is rebuilt from the datasets of the entry window, so it has to be done while
        // that window still exists.
        m_liq->Rentas().AgregarAlquilerGarantizado(
            PagoDesdeCopiaGarantizada(con(), entrada->CDSAlqGarantizado(), entrada->CDSAlqGarantizadoDet(),
                                      &entrada->CDSAlqGarantizadoDetMes()));
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    BBuscar->setEnabled(false);
    alquileresAgregados();
    MarcarEdicion();
}

// Refused once generated: the invoices keep their rents as positions in the engine's list, and
// taking one out would make those positions point to other rents.
void TFLiquidacionPropABM::AEliminarAlquilerExecute()
{
    if (m_liq->Generada() || qAlquileres.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR el alquiler seleccionado para liquidar ?"))
        != ServicioMensajes::Si)
        return;
    m_liq->Rentas().QuitarAlquiler(qAlquileres.FilaActual());
    refrescarAlquileres();
    MarcarEdicion();
}

void TFLiquidacionPropABM::AEliminarTodosExecute()
{
    if (m_liq->Generada() || qAlquileres.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma ELIMINAR todos los alquileres seleccionados para liquidar ?")) !=
        ServicioMensajes::Si)
        return;
    // The first rent is removed until none is left. Each removal moves the others down, so
    // counting upwards would skip every second one.
    while (!m_liq->Alquileres().isEmpty())
        m_liq->Rentas().QuitarAlquiler(0);
    refrescarAlquileres();
    MarcarEdicion();
}

// Switches between one month and a range. The range offered ends one month after the first: March
// 2024 gives April 2024, and December 2024 gives January 2025. Switching back sets the last month
// to zero, which SetPeriodo takes as no range.
void TFLiquidacionPropABM::ARangoExecute()
{
    TPeriodoMeses p = Periodo();
    if (PHasta->isHidden()) {
        p.mesHasta = p.mes < 12 ? p.mes + 1 : 1;
        p.anioHasta = p.mes < 12 ? p.anio : p.anio + 1;
    } else {
        p.mesHasta = p.anioHasta = 0;
    }
    SetPeriodo(p);
    MarcarEdicion();
}

// Checks the choices, has the engine build invoices and lines, and opens the detail page. It asks
// no confirmation, so it can also be called without the button; true means that the settlement is
// generated and waits to be posted.
bool TFLiquidacionPropABM::GenerarLiquidacion()
{
    if (m_liq->Alquileres().isEmpty()) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar los alquileres pagos que desea liquidarle al propietario."));
        return false;
    }
    const TPeriodoMeses p = Periodo();
    // Months are compared as one running number. November 2024 is 24299 and January 2025 is 24301,
    // so that range passes although 1 is less than 11. A range that starts and ends in the same
    // month is accepted.
    if (p.mesHasta > 0 && p.anioHasta * 12 + p.mesHasta < p.anio * 12 + p.mes) {
        MensajeAdvertencia(QStringLiteral("El último mes del rango es anterior al primero."));
        return false;
    }
    TLiquidacionPropietario::DatosGeneracion d;
    d.detalleManual = CBDetalleManual->isChecked();
    // 9999 stands for no limit. The number typed is used only when the box is ticked and the
    // detail is not manual.
    d.pagosPorFactura = CBLimitar->isChecked() && !d.detalleManual ? SELimite->value() : 9999;
    d.idPropietario = m_propietario.idPersona;
    d.idCondIVA = m_propietario.idCondIVA;
    // A hidden rate counts as zero whatever the field holds. isHidden is used so that the result
    // does not depend on the window being on screen.
    d.porcIva = PIva->isHidden() ? Importe() : EIva->GetImporte();
    d.periodo = p;
    d.fecha = DTPFecha->date();
    try {
        // If this fails nothing has been locked yet, so the user can correct the choices and try
        // again.
        m_liq->Generar(d);
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return false;
    }
    // Generated: rents, owner, period, options and the entity are locked.
    const int detalle = PCPaginas->indexOf(TSDetalle);
    PCPaginas->setTabVisible(detalle, true);
    PCPaginas->setCurrentIndex(detalle);
    for (QWidget *w : std::initializer_list<QWidget *>{BBuscar, CBMes, SEAnio, CBMesHasta, SEAnioHasta, CBLimitar,
                                                       SELimite, BEliminarAlquiler, BEliminarTodos, CBRecaudadora,
                                                       CBDetalleManual})
        w->setEnabled(false);
    // With the generating button hidden and the posting action shown, the window now treats
    // posting as its way of saving.
    for (QWidget *w : std::initializer_list<QWidget *>{BRango, BSeleccionar, BGenerar})
        w->hide();
    EIva->setReadOnly(true);
    AAsentarLiquidacion->setVisible(true);
    refrescarDetalle();
    MarcarEdicion();
    return true;
}

// The question depends on the company's setting. The alarms are looked at after generating, when
// the contracts of the settlement are settled, and do not hold it back.
void TFLiquidacionPropABM::AGenerarExecute()
{
    if (ParametrosEmpresa.confirmarLiquidacion
        && MensajeConfirmacion(QStringLiteral("¿ Confirma realizar la liquidación para el mes indicado ?"))
               != ServicioMensajes::Si)
        return;
    if (GenerarLiquidacion())
        VerificarAlarmas();
}

// Shows the owner's alarms only when some are active for the month and the contracts being
// settled; otherwise no window opens. AAlarmasExecute is the way to see them on request.
void TFLiquidacionPropABM::VerificarAlarmas()
{
    TFAlarmasDeLiquidacion alarmas(this);
    alarmas.SetConexion(m_conexion);
    alarmas.Inicializar(m_propietario.idPersona, m_propietario.Nombre);
    const TPeriodoMeses p = Periodo();
    const QList<int> contratos = m_liq->ContratosDeRentas();
    if (!alarmas.HayAlarmasActivas(p.mes, p.anio, contratos))
        return;
    alarmas.MostrarAlarmasActivas(p.mes, p.anio, contratos);
    Modal::Ejecutar(alarmas);
}

void TFLiquidacionPropABM::AAlarmasExecute()
{
    if (m_propietario.idPersona <= 0) {
        MensajeAdvertencia(QStringLiteral("Debe seleccionar el propietario."));
        return;
    }
    TFAlarmasDeLiquidacion alarmas(this);
    alarmas.SetConexion(m_conexion);
    alarmas.Inicializar(m_propietario.idPersona, m_propietario.Nombre);
    // From a stored settlement the alarms can be looked at but not changed.
    if (m_modo == QLatin1String("D"))
        alarmas.MostrarSoloLectura(true);
    Modal::Ejecutar(alarmas);
}

// On cancel it returns false and leaves both output values as they were.
bool TFLiquidacionPropABM::pedirLinea(const QString &titulo, QString &descripcion, Importe &monto)
{
    const std::optional<LineaDeDinero> linea = PedirLineaDeDinero(this, titulo);
    if (!linea)
        return false;
    descripcion = linea->descripcion;
    monto = linea->monto;
    return true;
}

// Gives the invoice of the current income, and callers must treat zero or less as none. An empty
// list returns 0 in silence, while a row that is no invoice also warns, with the caller's text if
// one is given.
int TFLiquidacionPropABM::facturaSeleccionada(const QString &mensaje)
{
    if (qIngresos.Vacio())
        return 0;
    const int idFactura = LeerEntero(qIngresos.Valor("idFactura"), 0);
    if (idFactura <= 0)
        MensajeAdvertencia(mensaje.isEmpty() ? QStringLiteral("El ingreso no es una factura.") : mensaje);
    return idFactura;
}

// Shows the selected invoice in one of two ways. Once the settlement is stored, the owner payment
// written for it is opened. Before that no payment exists, so the same window is filled piece by
// piece from the engine: header first, then extra items and rents, and the computed figures last.
void TFLiquidacionPropABM::AVerDetalleFacturaExecute()
{
    const int idFactura = facturaSeleccionada();
    if (idFactura <= 0)
        return;
    TFPagoAPropietarioABM factura(this);
    factura.SetConexion(m_conexion);
    try {
        // The second test covers a settlement posted from this same window, whose mode is still
        // "A".
        if (m_modo == QLatin1String("D") || m_idLiquidacion > 0) {
            factura.Inicializar(QStringLiteral("D"), m_liq->GetIdPagoAProp(idFactura));
        } else {
            // The invoice as it will be posted, only shown.
            factura.Inicializar(QStringLiteral("F"), 0);
            if (EmpresaActual && EmpresaActual->facturaIva)
                factura.SetIvaHonorarios(PIva->isHidden() ? Importe() : EIva->GetImporte());
            factura.SetFecha(DTPFecha->date());
            factura.SetMoneda(m_liq->Rentas().GetIdMoneda() > 0 ? m_liq->Rentas().GetIdMoneda() : 1);
            factura.SetPropietario(m_propietario.idPersona);
            factura.SetPeriodoMeses(Periodo());
            factura.SetFacturacionElectronica(CondicionIvaFacturaElectronica(m_propietario.idCondIVA, m_conexion));
            QList<ItemPagoPropietario> items;
            // The engine keeps the extra items of all invoices in one list, so those of the
            // selected one are picked out.
            for (const DeduccionLiquidacion &d : m_liq->Deducciones())
                if (d.idFactura == idFactura)
                    items.append({d.descripcion, d.monto});
            factura.AgregarItems(items);
            if (m_liq->DetalleManual())
                factura.SuspenderCalculos();
            // The complements are keyed by contract and payment number instead of idPago. That
            // pair identifies guaranteed months as well as collected ones.
            QHash<QPair<int, int>, Importe> complementos;
            for (const FacturaLiquidacion &f : m_liq->Facturas()) {
                if (f.idFactura != idFactura)
                    continue;
                // Each number is a position in the engine's list of rents. A guaranteed month the
                // tenant has not paid is handed over as a whole payment, while a collected one
                // goes by its number.
                for (int i : f.rentas) {
                    const FilaRentaPropietario &r = m_liq->Alquileres()[i];
                    if (r.garantizadoImpago)
                        factura.AgregarAlquilerGarantizado(r.pago);
                    else
                        factura.SetAlquiler(r.pago.idPago);
                    complementos.insert({r.pago.idAlquiler, r.pago.nroPago}, m_liq->ComplementoDeRenta(i));
                }
            }
            // The figures the settlement computed for the invoice, which its
            // owner payment will store.
            const CifrasPagoPropietario cifras = m_liq->CifrasDeFactura(idFactura);
            factura.MostrarFacturaDeLiquidacion(cifras, complementos);
            if (m_liq->DetalleManual())
                factura.MostrarDetalleLibre(m_liq->GetDetalleLibre(), cifras.honorarios, cifras.total);
        }
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
        return;
    }
    Modal::Ejecutar(factura);
}

// Opens the panel for the typed detail with what the engine holds now. It needs a generated,
// unposted settlement with manual detail, since there is no such invoice to describe before that.
void TFLiquidacionPropABM::ADetallarInmueblesExecute()
{
    if (!m_liq->Generada() || !m_liq->DetalleManual() || m_modo != QLatin1String("A"))
        return;
    MDetalleLibre->setPlainText(m_liq->GetDetalleLibre());
    EdTotalLibre->SetImporte(m_liq->GetTotalLibre());
    EdHonorariosLibre->SetImporte(m_liq->GetHonorariosLibre());
    PDetalleLibre->show();
    MDetalleLibre->setFocus();
}

// Both amounts are checked before anything changes, so a bad one leaves the panel open with the
// text as typed. The limits are included: 0 and 999999999 pass, a negative amount does not.
void TFLiquidacionPropABM::AAceptarDetalleLibreExecute()
{
    const Importe tope = Importe::DesdeEntero(999999999);
    const Importe total = EdTotalLibre->GetImporte(), honorarios = EdHonorariosLibre->GetImporte();
    for (const Importe &v : {total, honorarios})
        if (v < Importe() || tope < v) {
            MensajeAdvertencia(QStringLiteral("¡Valor mal ingresado!"));
            return;
        }
    PDetalleLibre->hide();
    m_liq->SetDetalleLibre(MDetalleLibre->toPlainText());
    // The fees go first and the total second. The current rows of both grids go along as well,
    // with -1 where a list is empty.
    m_liq->SetTotales(honorarios, total, qIngresos.Vacio() ? -1 : qIngresos.FilaActual(),
                      qEgresos.Vacio() ? -1 : qEgresos.FilaActual());
    refrescarDetalle();
}

// Prints from the stored owner payment, so it does nothing until the settlement has a number. The
// detail window is only filled and never shown. The two flags are opposites: a preview does not
// print, and a print shows no preview.
void TFLiquidacionPropABM::imprimirFactura(bool vistaPrevia)
{
    const int idFactura = facturaSeleccionada(QStringLiteral("El ingreso seleccionado no es una factura."));
    if (idFactura <= 0 || m_idLiquidacion <= 0)
        return;
    const int idPago = m_liq->GetIdPagoAProp(idFactura);
    if (idPago <= 0)
        return;
    TFPagoAPropietarioABM factura(this);
    factura.SetConexion(m_conexion);
    factura.Inicializar(QStringLiteral("D"), idPago);
    factura.Imprimir(!vistaPrevia, vistaPrevia);
}

void TFLiquidacionPropABM::AImprimirFacturaExecute()
{
    imprimirFactura(false);
}

void TFLiquidacionPropABM::AVistaPreviaFacturaExecute()
{
    imprimirFactura(true);
}

// The numbers edited are those of the entity selected, or of the company when there is none. The
// right is asked for again here, as the slot can be called without the button.
void TFLiquidacionPropABM::ANumeroReciboExecute()
{
    if (m_modo == QLatin1String("D") || !PuedeEditarParametrosDePagos())
        return;
    DialogoRegistrado<ITFModificarNumerosRecibos> numeros(Ventanas::TFModificarNumerosRecibos, this);
    if (!numeros)
        return;
    numeros->SetConexion(m_conexion);
    const int idRecaudadora = CBRecaudadora->currentData().toInt();
    if (idRecaudadora > 0)
        numeros->EditarNumerosRecaudadora(idRecaudadora);
    else
        numeros->EditarNumerosEmpresa();
    numeros.Ejecutar();
}

void TFLiquidacionPropABM::AParametrosExecute()
{
    EditarParametrosDePagos(this);
}

// An income that must appear on the invoice is entered as an extra item of it, through the other
// action. Otherwise it becomes a line of the settlement alone and no invoice changes.
void TFLiquidacionPropABM::AAgregarIngresoExecute()
{
    if (!m_liq->Generada() || m_modo != QLatin1String("A"))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿El ingreso se debe imprimir en la factura?")) == ServicioMensajes::Si) {
        AItemsExtraExecute();
        return;
    }
    QString descripcion;
    Importe monto;
    if (!pedirLinea(QStringLiteral("Nuevo Ingreso"), descripcion, monto))
        return;
    m_liq->AgregarIngreso(descripcion, monto);
    refrescarDetalle();
}

void TFLiquidacionPropABM::AEliminarIngresoExecute()
{
    if (qIngresos.Vacio() || m_modo != QLatin1String("A"))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el ingreso seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    // The engine can refuse to remove an income. The user then reads its reason, and the refresh
    // that follows shows the list as it stands.
    try {
        m_liq->QuitarIngreso(qIngresos.FilaActual());
    } catch (const std::exception &e) {
        MensajeAdvertencia(TextoDeError(e));
    }
    refrescarDetalle();
}

// The dialog works directly on the engine, which must not be replaced while it is open. The totals
// of the invoice are worked out again however the dialog was closed, and before the refresh, which
// only reads them.
void TFLiquidacionPropABM::AItemsExtraExecute()
{
    const int idFactura = facturaSeleccionada();
    if (idFactura <= 0)
        return;
    TFDeduccionesFacturaABM items(this);
    items.Inicializar(m_liq.get(), idFactura);
    Modal::Ejecutar(items);
    m_liq->ActualizarTotalesIngresos(idFactura);
    refrescarDetalle();
}

// Works as for incomes. An expense to be printed on the invoice goes to the invoice selected in
// the grid of incomes, not to a row of this one.
void TFLiquidacionPropABM::AAgregarEgresoExecute()
{
    if (!m_liq->Generada() || m_modo != QLatin1String("A"))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿El egreso se debe imprimir en la factura?")) == ServicioMensajes::Si) {
        AItemsExtraExecute();
        return;
    }
    QString descripcion;
    Importe monto;
    if (!pedirLinea(QStringLiteral("Nuevo Egreso"), descripcion, monto))
        return;
    m_liq->AgregarEgreso(descripcion, monto);
    refrescarDetalle();
}

// The row number is the index in the engine's list of expenses, which refrescarDetalle loads in
// the same order.
void TFLiquidacionPropABM::AEliminarEgresoExecute()
{
    if (qEgresos.Vacio() || m_modo != QLatin1String("A"))
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el egreso seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    m_liq->QuitarEgreso(qEgresos.FilaActual());
    refrescarDetalle();
}

// Stores the settlement and takes its number. The key of the operation is in m_grabacion, a member
// and not a local, so it outlives a single attempt and a repeat can find that the first one was
// registered. False means that the user has been told and the window can stay open.
bool TFLiquidacionPropABM::Asentar()
{
    TLiquidacionPropietario::DatosAsiento d;
    d.fecha = DTPFecha->date();
    d.depositadoEnBanco = CBDepositado->isChecked();
    // The entry for none holds -1 and an empty box gives 0; both are stored as 0.
    d.idRecaudadora = qMax(0, CBRecaudadora->currentData().toInt());
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("la liquidación no se registró"),
                         .yaRegistrado = QStringLiteral("La liquidación ya había quedado registrada"),
                         .otroFallo = [this](const std::exception &e) {
                             // The settlement's own problems are said as they are.
                             const QString texto = TextoDeError(e);
                             MensajeAdvertencia(texto.startsWith(QLatin1String("- "))
                                                    ? texto
                                                    : QStringLiteral("No se pudo realizar la operación.\n") + texto);
                         }},
                        [&](const TLiquidacionPropietario::DatosAsiento &datos, TLiquidacionPropietario &liquidacion,
                            GrabacionUnica &g) { m_idLiquidacion = liquidacion.Asentar(datos, g); },
                        d, *m_liq))
        return false;
    // Sent only after a successful write, with the contracts whose payments are now settled, so
    // that other windows can follow the change.
    AvisosDeCambios::PagosDeAlquileresCambiados(m_liq->ContratosDeRentas());
    return true;
}

// A failed posting returns before accept, so the window stays open with the work in it. The
// summary comes before accept, while the engine it is made from is still in use.
void TFLiquidacionPropABM::AAsentarLiquidacionExecute()
{
    if (m_modo != QLatin1String("A") || !Asentar())
        return;
    // A settlement found done is the one written then, one whose change went
    // over it is that settlement changed: its summary is offered as well, in
    // words that do not say it was generated now.
    if (m_preguntarImprimir
        && MensajeConfirmacion(PreguntaDeImpresion(
               m_grabacion,
               {.documento = QStringLiteral("el resumen"),
                .registro = QStringLiteral("liquidación"),
                .femenino = true,
                .nuevo = QStringLiteral("Se generó correctamente la liquidación, ¿ desea imprimir el resumen ?")}))
               == ServicioMensajes::Si)
        AVerResumenExecute();
    accept();
}

// Requires a stored settlement. The lines are taken from the engine, so what is previewed is what
// this window holds.
void TFLiquidacionPropABM::AVerResumenExecute()
{
    if (m_idLiquidacion <= 0)
        return;
    TFImpresionLiquidacion resumen;
    resumen.SetEncabezado(m_propietario.Nombre, Periodo());
    resumen.SetFilas(m_liq->Ingresos(), m_liq->Egresos());
    resumen.VistaPrevia(this);
}

// Opens a stored settlement read-only and returns when the window is closed.
void MostrarLiquidacion(QWidget *padre, Conexion *c, int idLiquidacion)
{
    TFLiquidacionPropABM detalle(padre);
    detalle.SetConexion(c);
    detalle.Inicializar(QStringLiteral("D"), idLiquidacion);
    Modal::Ejecutar(detalle);
}

// Runs the editor for a new settlement and shows the result. It returns the new number, or 0 when
// the editor was not accepted; the number is returned even if the detail is not opened. An owner
// number of zero or less leaves the choice to the user.
int NuevaLiquidacionYMostrarla(QWidget *padre, Conexion *c, int idPropietario, const std::function<bool()> &recargar)
{
    TFLiquidacionPropABM editor(padre);
    editor.SetConexion(c);
    // Comes before the entity and the owner: it sets up the window from scratch, and what they set
    // has to come on top of that.
    editor.Inicializar(QStringLiteral("A"), 0);
    editor.MostrarRecaudadora(ExisteEnteFiscal(EmpresaDeTrabajo(), c));
    if (idPropietario > 0)
        editor.SetPropietario(idPropietario);
    const bool asentada = Modal::Ejecutar(editor) == ResultadoModal::OK;
    // The list is read again however the editor ended: a settlement that an
    // attempt of unknown outcome stored shows even when its repeat was
    // refused or abandoned.
    const bool hayFilas = recargar ? recargar() : true;
    if (!asentada)
        return 0;
    const int id = editor.GetIdLiquidacion();
    // The detail opens only if the caller's list has rows after the reload. Without a reload
    // function that condition counts as met.
    if (id > 0 && hayFilas)
        MostrarLiquidacion(padre, c, id);
    return id;
}
