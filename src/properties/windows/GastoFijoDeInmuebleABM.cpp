/*
 * Edits one fixed expense as a record copied in and, after OK, copied out. ModoAlta,
 * ModoModificacion and ModoDetalle each open the list of kinds through abrirTipos and then hand a
 * record to cargar, which fills the widgets while their signals are blocked. From then on the
 * user's clicks drive the small handlers that keep the settlement options and the month boxes
 * consistent. AAceptarExecute validates, builds a new record from the widgets and replaces m_gasto
 * with it. One of the three set-ups has to run before the dialog is shown, since the constructor
 * neither opens the list nor loads a record.
 */
#include "properties/windows/GastoFijoDeInmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// Builds the three tabs and then connects the signals. The connections come last, so nothing done
// while building the widgets reaches the handlers.
TFGastoFijoDeInmuebleABM::TFGastoFijoDeInmuebleABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FGastoFijoDeInmuebleABM"));
    Panel3->setText(QStringLiteral("Nuevo Gasto"));
    resize(520, 420);

    // Only the text and parameters of the query are set here. It is opened in abrirTipos, because
    // the caller can choose the connection only after construction.
    qGastosGenericos.SetSQL(TDM_Inmuebles::SqlTiposDeGastoFijo());
    TDM_Inmuebles::AsignarParametrosTiposDeGastoFijo(qGastosGenericos);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(12, 10, 12, 10);
    auto *forma = new QFormLayout;
    raiz->addLayout(forma);
    DBLTipoGasto = new TDBTarvoLookupComboBox(AreaCliente());
    DBLTipoGasto->setObjectName(QStringLiteral("DBLTipoGasto"));
    DBLTipoGasto->SetLista(&qGastosGenericos, QStringLiteral("idGastoFijoGenerico"), QStringLiteral("descripcion"));
    DBLTipoGasto->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Tipo Gasto:"), DBLTipoGasto);
    EDescripcion = new TTarvoEdit(AreaCliente());
    EDescripcion->setObjectName(QStringLiteral("EDescripcion"));
    EDescripcion->setMaxLength(50);
    EDescripcion->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Descripción:"), EDescripcion);
    EMonto = new TTarvoFloatEdit(AreaCliente());
    EMonto->setObjectName(QStringLiteral("EMonto"));
    // A negative amount is a discount.
    EMonto->SetMin(-99999999);
    EMonto->SetMax(999999999);
    forma->addRow(QStringLiteral("Monto:"), EMonto);

    PCOpciones = new QTabWidget(AreaCliente());
    PCOpciones->setObjectName(QStringLiteral("PCOpciones"));
    raiz->addWidget(PCOpciones, 1);

    // --- "Opciones "
    auto *opciones = new QWidget(PCOpciones);
    auto *lOpciones = new QVBoxLayout(opciones);
    CBTrasladar = new QCheckBox(QStringLiteral("Trasladar el gasto a la liquidación del propietario."), opciones);
    CBTrasladar->setObjectName(QStringLiteral("CBTrasladar"));
    lOpciones->addWidget(CBTrasladar);
    GBComoSeTraslada = new QGroupBox(QStringLiteral("¿ Cómo se traslada el gasto a la liquidación ?"), opciones);
    GBComoSeTraslada->setObjectName(QStringLiteral("GBComoSeTraslada"));
    auto *lGrupo = new QVBoxLayout(GBComoSeTraslada);
    CBEntregaPagado = new QCheckBox(QStringLiteral("Se entrega pagado al propietario"), GBComoSeTraslada);
    CBEntregaPagado->setObjectName(QStringLiteral("CBEntregaPagado"));
    CBTrasladarMonto = new QCheckBox(QStringLiteral("Trasladar monto a liquidación del propietario"), GBComoSeTraslada);
    CBTrasladarMonto->setObjectName(QStringLiteral("CBTrasladarMonto"));
    CBIncluirComision = new QCheckBox(QStringLiteral("Incluir al calcular la comisión"), GBComoSeTraslada);
    CBIncluirComision->setObjectName(QStringLiteral("CBIncluirComision"));
    lGrupo->addWidget(CBEntregaPagado);
    lGrupo->addWidget(CBTrasladarMonto);
    lGrupo->addWidget(CBIncluirComision);
    lOpciones->addWidget(GBComoSeTraslada);
    lOpciones->addStretch(1);
    PCOpciones->addTab(opciones, QStringLiteral("Opciones "));

    // --- "Aplica en"
    auto *meses = new QWidget(PCOpciones);
    auto *lMeses = new QGridLayout(meses);
    // Months fill two columns of six, going down first: i = 7 (August) lands in row 1, column 1.
    // The box for all months takes row 6 across both columns.
    for (int i = 0; i < 12; ++i) {
        CBMeses[i] = new QCheckBox(NombreMes(i + 1), meses);
        CBMeses[i]->setObjectName(QStringLiteral("CB") + NombreMes(i + 1));
        lMeses->addWidget(CBMeses[i], i % 6, i / 6);
    }
    CBTodosLosMeses = new QCheckBox(QStringLiteral("Aplica en todos los meses"), meses);
    CBTodosLosMeses->setObjectName(QStringLiteral("CBTodosLosMeses"));
    lMeses->addWidget(CBTodosLosMeses, 6, 0, 1, 2);
    PCOpciones->addTab(meses, QStringLiteral("Aplica en"));

    // --- "Avanzado"
    auto *avanzado = new QWidget(PCOpciones);
    auto *lAvanzado = new QGridLayout(avanzado);
    CBCalculaPorcentaje =
        new QCheckBox(QStringLiteral(" El monto se calculará como porcentaje del alquiler vigente"), avanzado);
    CBCalculaPorcentaje->setObjectName(QStringLiteral("CBCalculaPorcentaje"));
    lAvanzado->addWidget(CBCalculaPorcentaje, 0, 0, 1, 2);
    lAvanzado->addWidget(new QLabel(QStringLiteral("Porcentaje:"), avanzado), 1, 0);
    EPorcentaje = new TTarvoFloatEdit(avanzado);
    EPorcentaje->setObjectName(QStringLiteral("EPorcentaje"));
    EPorcentaje->SetMin(-100);
    EPorcentaje->SetMax(100);
    EPorcentaje->SetErrorMessage(QStringLiteral("Por favor indique un porcentaje válido"));
    lAvanzado->addWidget(EPorcentaje, 1, 1);
    CBSolicitarComprobante =
        new QCheckBox(QStringLiteral(" Solo solicitar entrega de comprobante pagado al inquilino"), avanzado);
    CBSolicitarComprobante->setObjectName(QStringLiteral("CBSolicitarComprobante"));
    lAvanzado->addWidget(CBSolicitarComprobante, 2, 0, 1, 2);
    lAvanzado->setRowStretch(3, 1);
    lAvanzado->setColumnStretch(1, 1);
    // This has to stay the third tab added, because abrirTipos shows or hides it by its index, 2.
    PCOpciones->addTab(avanzado, QStringLiteral("Avanzado"));

    // Picking a kind proposes its text as the description.
    connect(DBLTipoGasto, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { EDescripcion->setText(DBLTipoGasto->Texto()); });
    // These three options share one reaction: changing any of them, in either direction, refreshes
    // the group and ticks the amount box again unless the expense is handed over paid.
    connect(CBTrasladar, &QCheckBox::toggled, this, [this] { mostrarGrupo(true); });
    connect(CBCalculaPorcentaje, &QCheckBox::toggled, this, [this] { mostrarGrupo(true); });
    connect(CBSolicitarComprobante, &QCheckBox::toggled, this, [this] { mostrarGrupo(true); });
    connect(CBEntregaPagado, &QCheckBox::toggled, this, &TFGastoFijoDeInmuebleABM::alCambiarEntregaPagado);
    // "Aplica en todos los meses" says whether all twelve are ticked: ticking
    // or clearing it does so to every month, and each month keeps it true.
    connect(CBTodosLosMeses, &QCheckBox::toggled, this, [this](bool marcado) {
        for (QCheckBox *c : CBMeses) {
            // Blocked so that reflejarTodosLosMeses does not run on half-changed months.
            // Otherwise, ticking the box with all months clear would untick it at January and tick
            // it again only at December.
            const QSignalBlocker b(c);
            c->setChecked(marcado);
        }
    });
    for (QCheckBox *mes : CBMeses)
        connect(mes, &QCheckBox::toggled, this, &TFGastoFijoDeInmuebleABM::reflejarTodosLosMeses);
}

void TFGastoFijoDeInmuebleABM::reflejarTodosLosMeses()
{
    const bool todos = std::all_of(CBMeses.cbegin(), CBMeses.cend(), [](QCheckBox *c) { return c->isChecked(); });
    // Without the blocker, unticking March alone would clear this box, and its own handler would
    // then clear the other eleven months.
    const QSignalBlocker b(CBTodosLosMeses);
    CBTodosLosMeses->setChecked(todos);
}

// Common first step of the three set-ups. The list is opened once and kept, so a connection set
// after the first set-up is not used while the list stays open. The visibility of the percentage
// tab is refreshed on every call.
void TFGastoFijoDeInmuebleABM::abrirTipos()
{
    if (!qGastosGenericos.Abierto())
        qGastosGenericos.Abrir(ConexionDeTrabajo(m_conexion));
    PCOpciones->setTabVisible(2, ParametrosEmpresa.permiteGastoFijoPorcetaje);
}

// Shows the settlement group only while the transfer box is ticked. With tildarTraslado it also
// ticks the amount box, even when the transfer has just been switched off; that does no harm, as
// AAceptarExecute ignores the group's boxes in that case.
void TFGastoFijoDeInmuebleABM::mostrarGrupo(bool tildarTraslado)
{
    GBComoSeTraslada->setVisible(CBTrasladar->isChecked());
    // The amount is carried to the settlement unless the expense is handed
    // over paid: the two ways exclude each other.
    if (tildarTraslado && !CBEntregaPagado->isChecked())
        CBTrasladarMonto->setChecked(true);
}

// Keeps the two ways of settling exclusive from the user's side: ticking hides and clears the
// amount box, unticking shows it already ticked.
void TFGastoFijoDeInmuebleABM::alCambiarEntregaPagado(bool marcado)
{
    CBTrasladarMonto->setVisible(!marcado);
    CBTrasladarMonto->setChecked(!marcado);
}

void TFGastoFijoDeInmuebleABM::ModoAlta()
{
    abrirTipos();
    Panel3->setText(QStringLiteral("Nuevo Gasto"));
    // Starts from a default record with the twelve months set, so cargar also ends up ticking the
    // box for all months.
    TGastoFijoDeInmueble nuevo;
    nuevo.aplica.fill(true);
    cargar(nuevo);
}

void TFGastoFijoDeInmuebleABM::ModoModificacion(const TGastoFijoDeInmueble &gasto)
{
    abrirTipos();
    Panel3->setText(QStringLiteral("Modificación del Gasto"));
    cargar(gasto);
}

void TFGastoFijoDeInmuebleABM::ModoDetalle(const TGastoFijoDeInmueble &gasto)
{
    abrirTipos();
    Panel3->setText(QStringLiteral("Detalle del Gasto"));
    // The values are loaded before the widgets are locked. m_detalle then makes AAceptarExecute
    // return at once, so a detail view never closes with OK through it or changes m_gasto.
    cargar(gasto);
    m_detalle = true;
    DBLTipoGasto->setEnabled(false);
    EDescripcion->setReadOnly(true);
    EMonto->setReadOnly(true);
    EPorcentaje->setReadOnly(true);
    for (QCheckBox *c : {CBTrasladar, CBEntregaPagado, CBTrasladarMonto, CBIncluirComision, CBTodosLosMeses,
                         CBCalculaPorcentaje, CBSolicitarComprobante})
        c->setEnabled(false);
    for (QCheckBox *c : CBMeses)
        c->setEnabled(false);
    MostrarSoloLectura(true);
}

// Copies the record into m_gasto and the widgets. Since the handlers are blocked, whatever they
// would normally keep in step (the group's visibility, the amount box, the box for all months) is
// set here by hand; a new dependent widget needs the same treatment.
void TFGastoFijoDeInmuebleABM::cargar(const TGastoFijoDeInmueble &g)
{
    m_gasto = g;
    // The reactions to the user stay out while the record is shown.
    const QSignalBlocker b1(CBTrasladar), b2(CBEntregaPagado), b3(CBCalculaPorcentaje), b4(CBSolicitarComprobante),
        b5(CBTodosLosMeses), b6(DBLTipoGasto);
    // An id of 0 or less becomes a null key, meaning nothing is selected, and AAceptarExecute then
    // reports the missing kind.
    DBLTipoGasto->SetKeyValue(g.idGastoFijoGenerico > 0 ? QVariant(g.idGastoFijoGenerico) : QVariant());
    EDescripcion->setText(g.Descripcion);
    EMonto->CargarImporte(g.monto);
    CBEntregaPagado->setChecked(g.entregaPagoAlProp);
    CBTrasladarMonto->setVisible(!g.entregaPagoAlProp);
    CBTrasladarMonto->setChecked(g.trasladaMontoAFactura);
    // The transfer box is derived from the three flags instead of being read from one of its own.
    // For example, a record with only incluirEnComision set opens with the box ticked and the
    // group visible.
    CBTrasladar->setChecked(g.trasladaMontoAFactura || g.entregaPagoAlProp || g.incluirEnComision);
    GBComoSeTraslada->setVisible(CBTrasladar->isChecked());
    CBIncluirComision->setChecked(g.incluirEnComision);
    CBCalculaPorcentaje->setChecked(g.calculaPorcentaje);
    EPorcentaje->CargarImporte(g.porcentaje);
    CBSolicitarComprobante->setChecked(g.solicitarComprobante);
    for (int i = 0; i < 12; ++i) {
        // The month boxes are blocked one at a time so that the summary box is worked out once,
        // after the loop, and not twelve times on partly loaded months.
        const QSignalBlocker bm(CBMeses[i]);
        CBMeses[i]->setChecked(g.aplicaTodosLosMeses || g.aplica[i]);
    }
    reflejarTodosLosMeses();
}

// Runs in stages that each return early: detail view, range checks of the numeric fields, then the
// required fields, whose messages are gathered so the user sees them together. m_gasto changes
// only after all of them pass, so a rejected attempt leaves the loaded record as it was.
void TFGastoFijoDeInmuebleABM::AAceptarExecute()
{
    if (m_detalle)
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    if (!EMonto->ValidarSalida() || (!EPorcentaje->isReadOnly() && !EPorcentaje->ValidarSalida()))
        return;
    Validacion v;
    if (DBLTipoGasto->KeyValue().isNull())
        v.Agregar(QStringLiteral("- Falta seleccionar el tipo de gasto."));
    if (EDescripcion->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Falta indicar la descripción del gasto."));
    if (!v.Comprobar())
        return;

    // The record is built from scratch, so a field not assigned below keeps its default value and
    // not the one that was loaded.
    TGastoFijoDeInmueble g;
    g.idGastoFijoGenerico = DBLTipoGasto->KeyValue().toInt();
    g.Descripcion = EDescripcion->text().trimmed();
    g.monto = EMonto->GetImporte();
    // The hand-over flags count only while the expense goes to the settlement.
    const bool traslada = CBTrasladar->isChecked();
    // Boxes inside a hidden group keep their ticks, so each flag is combined with traslada. With
    // transfer and hand-over both ticked, entregaPagoAlProp is true and trasladaMontoAFactura is
    // false, whatever the amount box says; with transfer unticked all three flags are false.
    g.entregaPagoAlProp = traslada && CBEntregaPagado->isChecked();
    g.trasladaMontoAFactura = traslada && CBTrasladarMonto->isChecked() && !CBEntregaPagado->isChecked();
    g.incluirEnComision = traslada && CBIncluirComision->isChecked();
    g.calculaPorcentaje = CBCalculaPorcentaje->isChecked();
    g.solicitarComprobante = CBSolicitarComprobante->isChecked();
    g.porcentaje = EPorcentaje->GetImporte();
    for (int i = 0; i < 12; ++i)
        g.aplica[i] = CBMeses[i]->isChecked();
    m_gasto = g;
    accept();
}
