/*
 * Lists the agency's fixed expenses, edits them in a panel and shows the payments of one of them.
 * The constructor builds the controls, AConfigurarABMExecute gives the base form its fields and
 * opens the collecting entities, and AProcesarExecute reads the list again and refreshes the
 * totals. QTabla is the shared state: the painter, the totals, the panel and both menu actions
 * work on it or on its current row. Most panel controls are tied to it through Enlace, but the
 * periodicity and the due day are carried across by hand. The overdue rule, validation, deletion
 * and history query are left to the engine.
 */
#include "cash_sales/windows/GastosFijosEmpresa.h"

#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/engine/GastosFijosEmpresa.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>

namespace {

// Installation setting with the address behind the help link; it is read at each click, not when
// the window is built.
constexpr ClaveIni AyudaGastosFijos{ClavesIni::Instalacion, "AyudaGastosFijos", ""};

// Whether the row counts as overdue, from its last payment, its due day and today's date. Today is
// asked for on each call, so a repaint on a later day can change the answer without reading the
// list again.
bool filaVencida(const Dataset &q, int fila)
{
    return GastosFijosEmpresa::EstaVencido(LeerFecha(q.Valor(fila, QStringLiteral("UltimoPago"))),
                                           q.Valor(fila, QStringLiteral("diaVto")), Reloj::Hoy());
}
}

TFGastosFijosEmpresa::TFGastosFijosEmpresa(QWidget *parent) : TFFormBaseABMSimple(parent)
{
    setObjectName(QStringLiteral("FGastosFijosEmpresa"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de gastos fijos de la inmobiliaria"));
    Panel3->setText(QStringLiteral("Altas, bajas y modificaciones de gastos fijos de la inmobiliaria"));
    LTitulo->setText(QStringLiteral("Gasto Fijo"));
    GastosFijosEmpresa::PrepararLista(*QTabla);
    DBSG->Modelo()->DefinirColumnas({Columna(QStringLiteral("IconVencido"), QStringLiteral(" "), FormatoColumna::Texto, 28),
                                     Columna(QStringLiteral("descripcion"), QStringLiteral("Descripción del gasto"),
                                             FormatoColumna::Texto, 300),
                                     Columna(QStringLiteral("monto"), QStringLiteral("Monto"), FormatoColumna::Importe, 110),
                                     Columna(QStringLiteral("DescPeriocididad"), QStringLiteral("Periodicidad"),
                                             FormatoColumna::Texto, 100),
                                     Columna(QStringLiteral("diaVto"), QStringLiteral("Día Vto"), FormatoColumna::Entero, 60),
                                     Columna(QStringLiteral("Recaudadora"), QStringLiteral("Recaudadora"),
                                             FormatoColumna::Texto, 180),
                                     Columna(QStringLiteral("UltimoPago"), QStringLiteral("Ultima fecha de pago"),
                                             FormatoColumna::Fecha, 130)});
    const QIcon vencido = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon alDia = style()->standardIcon(QStyle::SP_DialogApplyButton);
    // The painter outlives the constructor, so both icons are captured by value. It works out the
    // state anew for each cell: the whole row turns red or green, while the icon goes only into
    // the IconVencido column, found by field name so that moving columns does not matter.
    DBSG->SetPintorCelda([this, vencido, alDia](const QModelIndex &indice, EstiloCelda &estilo) {
        const bool v = filaVencida(*QTabla, indice.row());
        estilo.texto = v ? QColor(Qt::red) : QColor(0, 128, 0);
        if (DBSG->Modelo()->CampoDeColumna(indice.column()) == QLatin1String("IconVencido"))
            estilo.icono = v ? vencido : alDia;
    });
    AImprimir->setVisible(false);

    // --- above the grid: the cancelled ones; below: the totals and the help
    auto *capa = qobject_cast<QBoxLayout *>(AreaCliente()->layout());
    CBVerCancelados = new QCheckBox(QStringLiteral("Ver gastos cancelados"), AreaCliente());
    CBVerCancelados->setObjectName(QStringLiteral("CBVerCancelados"));
    if (capa)
        capa->insertWidget(0, CBVerCancelados);
    auto *pie = new QHBoxLayout;
    auto *leyenda = new QLabel(AreaCliente());
    leyenda->setPixmap(vencido.pixmap(16, 16));
    pie->addWidget(leyenda);
    pie->addWidget(new QLabel(QStringLiteral("Mes actual no abonado"), AreaCliente()));
    pie->addSpacing(24);
    LAyuda = new QLabel(QStringLiteral("<a href=\"#\">¿cómo funciona el seguimiento de gastos fijos?</a>"), AreaCliente());
    LAyuda->setObjectName(QStringLiteral("LAyuda"));
    pie->addWidget(LAyuda);
    pie->addStretch(1);
    // Adds a bold caption and its amount label to the footer and returns the amount label, whose
    // text MostrarTotales replaces later. It captures locals by reference, so it may be used only
    // inside this constructor.
    auto total = [&](const QString &rotulo, const char *nombre) {
        auto *r = new QLabel(rotulo, AreaCliente());
        r->setStyleSheet(QStringLiteral("font-weight: bold"));
        pie->addWidget(r);
        auto *l = new QLabel(QStringLiteral("0,00"), AreaCliente());
        l->setObjectName(QLatin1String(nombre));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pie->addWidget(l);
        pie->addSpacing(16);
        return l;
    };
    LTotal = total(QStringLiteral("Total:"), "LTotal");
    LDeuda = total(QStringLiteral("Deuda:"), "LDeuda");
    if (capa)
        capa->addLayout(pie);

    // --- the panel "Gasto Fijo"
    dbeDescripcion = new TDBTarvoEdit(AreaEdicion);
    dbeDescripcion->setObjectName(QStringLiteral("dbeDescripcion"));
    dbeDescripcion->SetPermiteNulo(false);
    dbeDescripcion->setMaxLength(100);
    dbeDescripcion->setMinimumWidth(320);
    LayoutEdicion()->addRow(QStringLiteral("Descripción:"), dbeDescripcion);
    Enlace->Enlazar(dbeDescripcion, QStringLiteral("descripcion"));
    dbeMonto = new TTarvoFloatEdit(AreaEdicion);
    dbeMonto->setObjectName(QStringLiteral("dbeMonto"));
    dbeMonto->SetPermiteNulo(false);
    dbeMonto->SetDigits(2);
    dbeMonto->SetMin(0);
    dbeMonto->SetMax(999999999);
    dbeMonto->setMaximumWidth(140);
    LayoutEdicion()->addRow(QStringLiteral("Monto:"), dbeMonto);
    Enlace->Enlazar(dbeMonto, QStringLiteral("monto"), EnlaceCampos::Tipo::Importe);
    CBPeriodicidad = new QComboBox(AreaEdicion);
    CBPeriodicidad->setObjectName(QStringLiteral("CBPeriodicidad"));
    // The codes 1 to 3 are stored as item data, so code p sits at index p - 1: code 3 is at index
    // 2. AAgregarExecute and AModificarExecute count on that order when they select by index.
    for (int p = 1; p <= 3; ++p)
        CBPeriodicidad->addItem(GastosFijosEmpresa::TextoPeriodicidad(p), p);
    LayoutEdicion()->addRow(QStringLiteral("Periodicidad:"), CBPeriodicidad);
    SEDiaVto = new QSpinBox(AreaEdicion);
    SEDiaVto->setObjectName(QStringLiteral("SEDiaVto"));
    // The range comes from the engine's limits, so the control cannot offer a day outside them.
    // This spin box has no link in Enlace; AAceptarPanelABMExecute copies its value to the row.
    SEDiaVto->setRange(GastosFijosEmpresa::DiaVtoMinimo, GastosFijosEmpresa::DiaVtoMaximo);
    SEDiaVto->setMaximumWidth(70);
    LayoutEdicion()->addRow(QStringLiteral("Día Vto:"), SEDiaVto);
    auto *filaEntidad = new QHBoxLayout;
    DBLRecaudadora = new TDBTarvoLookupComboBox(AreaEdicion);
    DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    DBLRecaudadora->setMinimumWidth(240);
    filaEntidad->addWidget(DBLRecaudadora, 1);
    LBorrar = new QLabel(QStringLiteral("<a href=\"#\"> Borrar </a>"), AreaEdicion);
    LBorrar->setObjectName(QStringLiteral("LBorrar"));
    filaEntidad->addWidget(LBorrar);
    LayoutEdicion()->addRow(QStringLiteral("Recaudadora:"), filaEntidad);
    // COALESCE makes an entity with a null exclusivoConsorcios count as 0 and stay in the list; a
    // bare comparison with null would drop it. The idEmpresa parameter gets its value in
    // AConfigurarABMExecute, which also opens the query.
    m_recaudadoras.SetSQL(QStringLiteral("SELECT idRecaudadora, Nombre FROM EntidadesRecaudadoras\n"
                                         "WHERE idEmpresa = :idEmpresa AND COALESCE(exclusivoConsorcios, 0) = 0\n"
                                         "ORDER BY Nombre"));
    DBLRecaudadora->SetLista(&m_recaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    Enlace->Enlazar(DBLRecaudadora, QStringLiteral("idRecaudadora"), EnlaceCampos::Tipo::Clave);
    CBCancelado = new QCheckBox(QStringLiteral("Cancelar temporalmente"), AreaEdicion);
    CBCancelado->setObjectName(QStringLiteral("CBCancelado"));
    LayoutEdicion()->addRow(QString(), CBCancelado);
    Enlace->Enlazar(CBCancelado, QStringLiteral("cancelado"), EnlaceCampos::Tipo::Bandera);

    // The periodicity and the due day are the row's while the panel edits it.
    connect(CBPeriodicidad, &QComboBox::activated, this, [this](int i) {
        // Only a choice made by the user arrives here: activated is not emitted by
        // setCurrentIndex, so loading the combo for a row does not write back to that row.
        if (PanelVisible())
            QTabla->SetValor(QStringLiteral("periodicidad"), CBPeriodicidad->itemData(i));
    });
    connect(LBorrar, &QLabel::linkActivated, this, [this] {
        // Empties the control and then, while the panel is editing, writes the null to the row as
        // well, so the expense is left without a collecting entity.
        DBLRecaudadora->SetKeyValue(QVariant());
        if (PanelVisible())
            QTabla->SetValor(QStringLiteral("idRecaudadora"), QVariant());
    });

    // --- right-click menu
    AAsentarPago = NuevaAccion(this, QStringLiteral("Asentar pago"), "AAsentarPago");
    AVerDetallePagos = NuevaAccion(this, QStringLiteral("Ver detalle de pagos"), "AVerDetallePagos");
    // Each insertion goes right before AAgregar, so the order of these calls is the order in the
    // menu: payment, history, separator, then the base form's own entries.
    PopupMenu->insertAction(AAgregar, AAsentarPago);
    PopupMenu->insertAction(AAgregar, AVerDetallePagos);
    PopupMenu->insertSeparator(AAgregar);
    connect(AAsentarPago, &QAction::triggered, this, [this] { Ejecutar([this] { AAsentarPagoExecute(); }); });
    connect(AVerDetallePagos, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallePagosExecute(); }); });
    connect(CBVerCancelados, &QCheckBox::toggled, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });
    // A change of the data refreshes the totals and the enabled state of both actions, without
    // waiting for AProcesarExecute.
    connect(QTabla, &Dataset::DatosCambiados, this, &TFGastosFijosEmpresa::MostrarTotales);
    connect(LAyuda, &QLabel::linkActivated, this, [this] {
        if (!AbrirDireccion(LeerIniInstalacion(AyudaGastosFijos).trimmed(), EsquemasWeb))
            MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
    });
}

void TFGastosFijosEmpresa::AConfigurarABMExecute()
{
    CamposObligatorios = QStringList{QStringLiteral("descripcion"), QStringLiteral("monto"),
                                     QStringLiteral("periodicidad"), QStringLiteral("diaVto")};
    // The search field is qualified with G. because it goes by the name used in the query, while
    // the required fields above are plain dataset field names.
    CamposBusqueda = QStringList{QStringLiteral("G.descripcion")};
    DescripcionesBusqueda = QStringList{QStringLiteral("Descripción")};
    SetCampoBusqueda(QStringLiteral("G.descripcion"));
    SetNombreListado(QStringLiteral("Listado de gastos fijos de la inmobiliaria"));
    SetTipoModulo(ModulosSistema.Caja);
    SetCampoClave(QStringLiteral("idGastoFijo"));
    // Closed, given the current user's company and opened again, in that order, so that
    // configuring the window anew reads the entities of that company instead of keeping earlier
    // rows.
    m_recaudadoras.Cerrar();
    m_recaudadoras.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    m_recaudadoras.Abrir(ConexionDatos());
    DBLRecaudadora->SetLista(&m_recaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    // The same value AProcesarExecute sets, given here too so that the query has it as soon as the
    // window is configured.
    QTabla->SetParametro(QStringLiteral("verCancelados"), CBVerCancelados->isChecked() ? 1 : 0);
}

// Reads the list again under the current state of the checkbox. The parameter has to be set before
// ActualizarGrilla, or the rows would still follow the previous state, and the totals come last
// because they are calculated from the rows just read.
void TFGastosFijosEmpresa::AProcesarExecute()
{
    QTabla->SetParametro(QStringLiteral("verCancelados"), CBVerCancelados->isChecked() ? 1 : 0);
    ActualizarGrilla();
    // The grid is hidden when the query is closed or brings no rows.
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
    MostrarTotales();
}

// Calculates both amounts from the loaded rows, keeps them for Total() and Deuda(), and shows them
// with two decimals.
void TFGastosFijosEmpresa::MostrarTotales()
{
    const GastosFijosEmpresa::Totales t = GastosFijosEmpresa::CalcularTotales(*QTabla);
    m_total = t.total;
    m_deuda = t.deuda;
    LTotal->setText(FormatearImporte(t.total, 2));
    LDeuda->setText(FormatearImporte(t.deuda, 2));
    const bool hay = QTabla->Abierto() && !QTabla->Vacio();
    // Recording a payment adds a cash movement, so it needs the right to add in the cash module
    // besides a row to pay; the history needs only the row.
    AAsentarPago->setEnabled(hay && Derechos::PuedeAgregar(ModulosSistema.Caja));
    AVerDetallePagos->setEnabled(hay);
}

// The base form opens the panel on a new row and may decline to; in that case no default is
// written. The defaults go both to the row and to the two controls Enlace does not feed, so what
// is seen and what is stored start out equal: periodicity 1 at index 0, and day 10.
void TFGastosFijosEmpresa::AAgregarExecute()
{
    TFFormBaseABMSimple::AAgregarExecute();
    if (!PanelVisible())
        return;
    QTabla->SetValor(QStringLiteral("cancelado"), 0);
    QTabla->SetValor(QStringLiteral("periodicidad"), 1);
    QTabla->SetValor(QStringLiteral("diaVto"), 10);
    CBPeriodicidad->setCurrentIndex(0);
    SEDiaVto->setValue(10);
}

void TFGastosFijosEmpresa::AModificarExecute()
{
    TFFormBaseABMSimple::AModificarExecute();
    if (!PanelVisible())
        return;
    const int periodicidad = LeerEntero(QTabla->Valor(QStringLiteral("periodicidad")), 1);
    // A code outside 1 to 3 is brought to the nearest one, since the combo has no other entry: 7
    // becomes 3 and selects index 2. The row keeps its 7 until the panel is accepted, when the
    // difference is noticed and 3 is written.
    CBPeriodicidad->setCurrentIndex(std::clamp(periodicidad, 1, 3) - 1);
    // The spin box also limits what it receives to its own range, so it may show a day other than
    // the stored one; accepting the panel then stores the day shown.
    SEDiaVto->setValue(LeerEntero(QTabla->Valor(QStringLiteral("diaVto")), 10));
}

// Checks the row, not the controls, so edits still pending in the panel have to be confirmed
// first.
QStringList TFGastosFijosEmpresa::Validar() const
{
    return GastosFijosEmpresa::Validar(*QTabla);
}

void TFGastosFijosEmpresa::AAceptarPanelABMExecute()
{
    if (!PanelVisible())
        return;
    // Moves what was typed in the linked controls to the row before it is validated; a control
    // that refuses its value ends the attempt with the panel still open.
    if (!Enlace->ConfirmarTodo())
        return;
    if (MostrarValidacion(Validar())) {
        // Marks this attempt as not saved, so that an earlier successful save is not taken for the
        // result of this one.
        SetGuardado(false);
        return;
    }
    // Written only when it differs, so an untouched day does not mark the row as changed. The
    // fallback of -1 lies outside the range, so a row without a day always counts as different.
    if (SEDiaVto->value() != LeerEntero(QTabla->Valor(QStringLiteral("diaVto")), -1))
        QTabla->SetValor(QStringLiteral("diaVto"), SEDiaVto->value());
    const QVariant periodicidad = CBPeriodicidad->currentData();
    if (LeerEntero(QTabla->Valor(QStringLiteral("periodicidad")), -1) != periodicidad.toInt())
        QTabla->SetValor(QStringLiteral("periodicidad"), periodicidad);
    TFFormBaseABMSimple::AAceptarPanelABMExecute();
    // Read again only after a successful save; doing it after a failure would replace the row that
    // the user is still correcting.
    if (UltimoGuardadoCorrecto())
        AProcesarExecute();
}

// Lets the engine complete the row just before it is written. It works on the connection received,
// not on ConexionDatos(), so that its work goes together with the save in progress; esAlta tells a
// new expense from a modified one.
void TFGastosFijosEmpresa::AntesDeAplicar(Conexion &c, bool esAlta)
{
    GastosFijosEmpresa::PrepararGuardado(c, ContextoDeTrabajo::Actual(), *QTabla, esAlta);
}

void TFGastosFijosEmpresa::AEliminarExecute()
{
    if (!HayFilas() || !Derechos::PuedeEliminar(GetTipoModulo()))
        return;
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    // The id is taken before deleting and captured by value, so the deletion does not depend on
    // which row is current by then.
    const int id = LeerEntero(QTabla->Valor(QStringLiteral("idGastoFijo")), 0);
    if (EliminarConMensajes([this, id] { GastosFijosEmpresa::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id); }))
        MostrarTotales();
}

void TFGastosFijosEmpresa::AAsentarPagoExecute()
{
    // MostrarTotales leaves the action enabled only with rows and the right to add, so testing it
    // here applies the same conditions to calls that do not come from the menu.
    if (!HayFilas() || !AAsentarPago->isEnabled())
        return;
    const int id = LeerEntero(QTabla->Valor(QStringLiteral("idGastoFijo")), 0);
    TFEntradaSalidaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.SetModoConsorcios(false);
    // Opens the editor for a new movement ('A') that is an exit ('S'), with -1 as the entity when
    // the expense has none. The expense's description, id and amount are handed over afterwards,
    // once the editor is initialised.
    editor.Inicializar(QLatin1Char('A'), QLatin1Char('S'), LeerEntero(QTabla->Valor(QStringLiteral("idRecaudadora")), -1),
                       -1);
    editor.SetGastoFijo(LeerTexto(QTabla->Valor(QStringLiteral("descripcion"))), id,
                        LeerImporte(QTabla->Valor(QStringLiteral("monto"))));
    // Read again after a save tried, done or not (its answer may be lost).
    if (EjecutarEditor(editor) != CierreDeEditor::SinGrabar)
        AProcesarExecute();
}

void TFGastosFijosEmpresa::AVerDetallePagosExecute()
{
    if (!HayFilas())
        return;
    TFDetalleGastosFijosEmpresa detalle(this);
    // The connection is given before Inicializar, which already uses it to open the history.
    detalle.SetConexion(&ConexionDatos());
    detalle.Inicializar(LeerEntero(QTabla->Valor(QStringLiteral("idGastoFijo")), 0),
                        LeerTexto(QTabla->Valor(QStringLiteral("descripcion"))));
    Modal::Ejecutar(detalle);
}

// ============================================================ payment history

TFDetalleGastosFijosEmpresa::TFDetalleGastosFijosEmpresa(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FDetalleGastosFijosEmpresa"));
    setWindowTitle(QStringLiteral("Historial de pagos del gasto"));
    Panel3->setText(QStringLiteral("Historial de pagos del gasto"));
    resize(640, 420);
    auto *l = new QVBoxLayout(AreaCliente());
    auto *fila = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Gasto Fijo:"), AreaCliente());
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    fila->addWidget(rotulo);
    LGastoFijo = new QLabel(AreaCliente());
    LGastoFijo->setObjectName(QStringLiteral("LGastoFijo"));
    fila->addWidget(LGastoFijo, 1);
    l->addLayout(fila);
    DBGPagos = new TDBSortGrid(AreaCliente());
    DBGPagos->setObjectName(QStringLiteral("DBGPagos"));
    // The grid is attached to the dataset while it is still closed; the rows appear when
    // Inicializar opens it.
    DBGPagos->SetDataset(&qPagos);
    DBGPagos->Modelo()->DefinirColumnas({Columna(QStringLiteral("Fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 90),
                                         Columna(QStringLiteral("Hora"), QStringLiteral("Hora"), FormatoColumna::Texto, 60),
                                         Columna(QStringLiteral("Concepto"), QStringLiteral("Concepto"),
                                                 FormatoColumna::Texto, 320),
                                         Columna(QStringLiteral("Monto"), QStringLiteral("Monto"),
                                                 FormatoColumna::Importe, 110)});
    l->addWidget(DBGPagos, 1);
    MostrarSoloLectura(true);
}

// Call it after SetConexion: the history is opened here, on that connection, for this expense
// alone. The description is only shown, and the id selects the payments.
void TFDetalleGastosFijosEmpresa::Inicializar(int idGastoFijo, const QString &descripcion)
{
    LGastoFijo->setText(descripcion);
    GastosFijosEmpresa::AbrirHistorial(qPagos, ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), idGastoFijo);
}
