/*
 * Shows the account of one functional unit of a consortium, one line per debit, and lets the user
 * record payments, switch interest on or off and print. CuentaDeUnidad computes the lines into
 * m_cuenta, and CargarMovimientos copies them in the same order into the grid's dataset, so the
 * row number is what ties a grid row to its data. The actions work on the current line, hand the
 * writing to a dialog or a keyed save, and then reload the account. SetConexion has to come before
 * Inicializar, and the window is run only if Inicializar returned true. A second window lists the
 * units of a chosen owner and opens this account for the one double-clicked.
 */
#include "consortia/windows/MovimientosUFABM.h"

#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "consortia/prints/ImpresionDeudasUF.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/PagosMovimiento.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/ImpresionGenerica.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "consortia/interface/RegistroConsorcios.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Takes two grid columns: the fixed title goes at columna and the value label at columna + 1, so a
// call with column 2 also fills column 3. The object name goes to the value label, which is the
// one returned for later setText calls. Both labels belong to padre.
QLabel *etiqueta(QWidget *padre, QGridLayout *g, int fila, int columna, const QString &titulo, const QString &nombre)
{
    g->addWidget(new QLabel(titulo, padre), fila, columna);
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    g->addWidget(l, fila, columna + 1);
    return l;
}

} // namespace

// Builds the widgets, actions and connections without touching the database. Labels and lines stay
// empty until Inicializar runs, which also settles which of the optional parts are visible.
TFMovimientosUFABM::TFMovimientosUFABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FMovimientosUFABM"));
    Panel3->setText(QStringLiteral("Detalle de movimientos de la unidad funcional"));
    resize(1150, 620);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QGridLayout;
    raiz->addLayout(cab);
    LConsorcio = etiqueta(this, cab, 0, 0, QStringLiteral("Consorcio:"), QStringLiteral("LConsorcio"));
    LDireccion = etiqueta(this, cab, 1, 0, QStringLiteral("Dirección:"), QStringLiteral("LDireccion"));
    LUnidad = etiqueta(this, cab, 0, 2, QStringLiteral("Unidad F.:"), QStringLiteral("LUnidad"));
    LPropietario = etiqueta(this, cab, 1, 2, QStringLiteral("Propietario:"), QStringLiteral("LPropietario"));
    LDeudasAl = etiqueta(this, cab, 2, 0, QStringLiteral("Deudas al:"), QStringLiteral("LDeudasAl"));
    LModoInteres = new QLabel(this);
    LModoInteres->setObjectName(QStringLiteral("LModoInteres"));
    // Has no title label of its own because its text is a whole sentence, so it spans the title
    // and value columns together.
    cab->addWidget(LModoInteres, 2, 2, 1, 2);
    cab->setColumnStretch(1, 1);
    cab->setColumnStretch(3, 1);

    PCtaCte = new QWidget(this);
    auto *hc = new QHBoxLayout(PCtaCte);
    hc->addWidget(new QLabel(QStringLiteral("Saldo Cta Cte:"), PCtaCte));
    LSaldoCtaCte = new QLabel(PCtaCte);
    LSaldoCtaCte->setObjectName(QStringLiteral("LSaldoCtaCte"));
    hc->addWidget(LSaldoCtaCte);
    hc->addWidget(new QLabel(QStringLiteral("El saldo se utilizará automáticamente en la prox. liquidación"), PCtaCte));
    hc->addStretch(1);
    // Stays hidden unless Inicializar finds the company parameter on and has a balance to put in
    // it.
    PCtaCte->hide();
    raiz->addWidget(PCtaCte);

    // The order of these fields is a contract with CargarMovimientos, which appends its values by
    // position. A field added or moved here needs the same change there, or values land under the
    // wrong heading. The interes field receives the applied rate, while intereses receives the
    // amount.
    qLineas.DefinirCampos({QStringLiteral("idMovimiento"), QStringLiteral("fecha"), QStringLiteral("concepto"),
                           QStringLiteral("totalExpensas"), QStringLiteral("deudas"), QStringLiteral("primerVto"),
                           QStringLiteral("diasAdeudados"), QStringLiteral("mesesAdeudados"),
                           QStringLiteral("interes"), QStringLiteral("intereses"), QStringLiteral("pagos"),
                           QStringLiteral("saldo"), QStringLiteral("segundoVto"), QStringLiteral("interesVto2")});
    DBGMovimientos = new TDBSortGrid(this);
    DBGMovimientos->setObjectName(QStringLiteral("DBGMovimientos"));
    DBGMovimientos->SetDataset(&qLineas);
    DBGMovimientos->setToolTip(QStringLiteral("Clic derecho sobre el movimiento para asentar pagos o ver detalles"));
    // Columns find their data by field name, so their order here is free and differs from the
    // dataset's. Days and months owed are both defined, and Inicializar leaves one of the two
    // visible. The second due date has no date format because its value arrives as already
    // composed text.
    DBGMovimientos->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha"), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("concepto"), QStringLiteral("Concepto"), true, 200},
        {QStringLiteral("totalExpensas"), QStringLiteral("Monto"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("deudas"), QStringLiteral("Deudas"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("primerVto"), QStringLiteral("Primer Vto."), true, 85, FormatoColumna::Fecha},
        {QStringLiteral("diasAdeudados"), QStringLiteral("Días adeudados"), true, 80},
        {QStringLiteral("mesesAdeudados"), QStringLiteral("Meses adeudados"), true, 80},
        {QStringLiteral("interes"), QStringLiteral("% interés"), true, 70, FormatoColumna::Importe},
        {QStringLiteral("intereses"), QStringLiteral("Intereses"), true, 90, FormatoColumna::Importe},
        {QStringLiteral("pagos"), QStringLiteral("Pagado"), true, 90, FormatoColumna::Importe},
        {QStringLiteral("saldo"), QStringLiteral("Saldo"), true, 95, FormatoColumna::Importe},
        {QStringLiteral("segundoVto"), QStringLiteral("Segundo Vto"), true, 85},
        {QStringLiteral("interesVto2"), QStringLiteral("Interes 2do Vto"), true, 80},
        {QStringLiteral("idMovimiento"), QStringLiteral("Cod. Interno"), true, 70},
    });
    // Colours a row by its state, testing the balance first: a line with zero balance is green
    // even if it calculates interest. With a balance left, it is red when interest is calculated
    // and blue when it is not.
    DBGMovimientos->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        const size_t fila = size_t(indice.row());
        // CargarMovimientos replaces m_cuenta before it refills the dataset, so for a moment the
        // grid can hold more rows than there are lines. A negative row becomes a huge size_t and
        // is stopped by the same test.
        if (fila >= m_cuenta.lineas.size())
            return;
        const LineaCuentaUnidad &l = m_cuenta.lineas[fila];
        estilo.texto = l.saldo.EsCero() ? QColor(Qt::darkGreen) : l.calcularIntereses ? QColor(Qt::red) : QColor(Qt::blue);
    });
    raiz->addWidget(DBGMovimientos, 1);

    PCalculo = new QWidget(this);
    PCalculo->setObjectName(QStringLiteral("PCalculo"));
    auto *gc = new QGridLayout(PCalculo);
    gc->addWidget(new QLabel(QStringLiteral("Calcular intereses"), PCalculo), 0, 0);
    LConceptoCalculo = new QLabel(PCalculo);
    gc->addWidget(LConceptoCalculo, 0, 1, 1, 3);
    gc->addWidget(new QLabel(QStringLiteral("Capital:"), PCalculo), 1, 0);
    FECapital = new TTarvoFloatEdit(PCalculo);
    FECapital->setObjectName(QStringLiteral("FECapital"));
    // Negative amounts have to be accepted, because unticking CBUltimoSaldo loads a negated
    // capital into this field.
    FECapital->SetMin(-999999999);
    FECapital->SetMax(999999999);
    gc->addWidget(FECapital, 1, 1);
    CBUltimoSaldo = new QCheckBox(QStringLiteral("Es el último saldo"), PCalculo);
    CBUltimoSaldo->setObjectName(QStringLiteral("CBUltimoSaldo"));
    gc->addWidget(CBUltimoSaldo, 1, 2);
    auto *bAceptar = new QPushButton(QStringLiteral("Aceptar"), PCalculo);
    bAceptar->setObjectName(QStringLiteral("BAceptarCalculo"));
    auto *bCerrar = new QPushButton(QStringLiteral("Cerrar"), PCalculo);
    gc->addWidget(bAceptar, 1, 3);
    gc->addWidget(bCerrar, 1, 4);
    PCalculo->hide();
    raiz->addWidget(PCalculo);

    auto *totales = new QGridLayout;
    raiz->addLayout(totales);
    LSaldo = etiqueta(this, totales, 0, 0, QStringLiteral("Saldo a la fecha:"), QStringLiteral("LSaldo"));
    LIntereses = etiqueta(this, totales, 0, 2, QStringLiteral("Total intereses:"), QStringLiteral("LIntereses"));
    LCapital = etiqueta(this, totales, 0, 4, QStringLiteral("Capital adeudado:"), QStringLiteral("LCapital"));
    totales->setColumnStretch(6, 1);

    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    // Creates an action and stores it through the reference to the member pointer. The action is
    // added to the grid as well as to the window, since the context menu is built from the grid's
    // own actions. The boton flag decides just whether it also gets a button in the bar, so an
    // action passed with false is still reachable by right click.
    auto accion = [&](QAction *&a, const QString &nombre, const QString &texto, bool boton) {
        a = new QAction(texto, this);
        a->setObjectName(nombre);
        addAction(a);
        DBGMovimientos->addAction(a);
        if (boton) {
            auto *b = new QToolButton(this);
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            barra->addWidget(b);
        }
    };
    accion(APagoTotal, QStringLiteral("APagoTotal"), QStringLiteral("Asentar pago TOTAL"), true);
    accion(APagoParcial, QStringLiteral("APagoParcial"), QStringLiteral("Asentar pago PARCIAL"), true);
    accion(APagoTotalCerrado, QStringLiteral("APagoTotalCerrado"), QStringLiteral("Asentar pago TOTAL CERRADO"), false);
    accion(APagoParcialCerrado, QStringLiteral("APagoParcialCerrado"), QStringLiteral("Asentar Pago PARCIAL CERRADO"),
           false);
    accion(ADetallePagos, QStringLiteral("ADetallePagos"), QStringLiteral("Detalle de Pagos"), true);
    accion(ACalcularIntereses, QStringLiteral("ACalcularIntereses"),
           QStringLiteral("Calcular intereses sobre este movimiento"), false);
    accion(ANoCalcularIntereses, QStringLiteral("ANoCalcularIntereses"),
           QStringLiteral("NO Calcular intereses sobre este movimiento"), false);
    accion(AVerLiquidacion, QStringLiteral("AVerLiquidacion"), QStringLiteral("Ver liquidación asociada"), false);
    accion(AComprobante, QStringLiteral("AComprobante"), QStringLiteral("Generar comprobante genérico"), false);
    accion(AImprimir, QStringLiteral("AImprimir"), QStringLiteral("Imprimir"), true);
    barra->addStretch(1);
    // With this policy Qt shows the actions added to the grid as its right-click menu, in the
    // order in which they were added above.
    DBGMovimientos->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The four payment actions share one slot, which tells them apart by the sender.
    for (QAction *a : {APagoTotal, APagoParcial, APagoTotalCerrado, APagoParcialCerrado})
        connect(a, &QAction::triggered, this, &TFMovimientosUFABM::APagoExecute);
    connect(ADetallePagos, &QAction::triggered, this, &TFMovimientosUFABM::ADetallePagosExecute);
    connect(ACalcularIntereses, &QAction::triggered, this, &TFMovimientosUFABM::ACalcularInteresesExecute);
    connect(ANoCalcularIntereses, &QAction::triggered, this, &TFMovimientosUFABM::ANoCalcularInteresesExecute);
    connect(AVerLiquidacion, &QAction::triggered, this, &TFMovimientosUFABM::AVerLiquidacionExecute);
    connect(AComprobante, &QAction::triggered, this, &TFMovimientosUFABM::AComprobanteExecute);
    connect(AImprimir, &QAction::triggered, this, &TFMovimientosUFABM::AImprimirExecute);
    connect(bAceptar, &QPushButton::clicked, this, &TFMovimientosUFABM::AAceptarCalculoExecute);
    // The panel closed without saving: the lines show the debits as stored
    // (an attempt of unknown outcome may have changed one), and the next
    // save is another one's.
    connect(bCerrar, &QPushButton::clicked, this, [this] {
        PCalculo->hide();
        // If no save was prepared, nothing can have changed in the database and the lines on
        // screen are still good, so the reload is skipped.
        if (!m_grabacionCalculo.Preparada())
            return;
        // Done before the reload, so that a failed read does not leave the abandoned attempt
        // prepared.
        m_grabacionCalculo.Olvidar();
        try {
            CargarMovimientos();
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer la cuenta de la unidad"), e);
        }
    });
    // Switches the proposed capital between two sources. Ticked, it is the debit's own total,
    // which is already in memory; unticked, it has to be read from the settlement, which can fail.
    // Each toggle overwrites whatever was typed in FECapital.
    connect(CBUltimoSaldo, &QCheckBox::toggled, this, [this](bool ultimo) {
        const LineaCuentaUnidad *l = LineaActual();
        if (!l)
            return;
        if (ultimo) {
            FECapital->CargarImporte(l->totalExpensas);
            return;
        }
        // The unit's month capital in the debit's settlement, negated.
        try {
            LiquidacionConsorcio liq(ContextoDeTrabajo::Actual());
            liq.Leer(ConexionDeTrabajo(m_conexion), l->idLiquidacion, false);
            // A month capital of 1500 in the settlement is loaded as -1500. If the read fails, the
            // field keeps the amount it had.
            FECapital->CargarImporte(-liq.CapitalDeUnidad(m_idUnidad));
        } catch (const std::exception &e) {
            MostrarErrorInesperado(QStringLiteral("leer la liquidación del movimiento"), e);
        }
    });
    // Moving to another row is enough to change what is allowed, so the actions are evaluated
    // again on each change.
    connect(&qLineas, &Dataset::FilaActualCambiada, this, [this] { actualizarAcciones(); });
    MostrarSoloLectura(true);
}

// Loads the unit's data, the optional current account balance and the lines. A failure in any of
// these is reported here and gives false, so the caller has no message to show and just must not
// run the window. The conCodigoDeBarras flag is kept for printing and changes nothing on screen.
bool TFMovimientosUFABM::Inicializar(int idUnidadFuncional, bool conCodigoDeBarras)
{
    m_idUnidad = idUnidadFuncional;
    m_conCodigo = conCodigoDeBarras;
    try {
        Conexion &c = ConexionDeTrabajo(m_conexion);
        // The owner is joined with LEFT JOIN so that a unit without one still opens, while a
        // missing consortium leaves no row. The company filter makes a unit of another company
        // come out as not found. The values are read by position below, so a column inserted in
        // the middle of the SELECT shifts the indexes.
        QSqlQuery q = c.Ejecutar(
            QStringLiteral("SELECT U.ubicacion, P.Nombre, C.idConsorcio, C.nombre, C.direccion,"
                           " C.calcularInteresPorDia, U.idPropietario, U.numero FROM CO_UnidadFuncional U"
                           " INNER JOIN CO_Consorcios C ON (C.idConsorcio = U.idConsorcio)"
                           " LEFT JOIN Personas P ON (P.idPersona = U.idPropietario)"
                           " WHERE U.idUnidadFuncional = :id AND U.idEmpresa = :idEmpresa"),
            {{QStringLiteral("id"), idUnidadFuncional}, {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()}});
        if (!q.next())
            throw ErrorVardelia(QStringLiteral("No se encontró la unidad funcional %1.").arg(idUnidadFuncional));
        m_ubicacion = LeerTexto(q.value(0));
        m_propietario = LeerTexto(q.value(1));
        m_idConsorcio = q.value(2).toInt();
        m_consorcio = LeerTexto(q.value(3));
        m_direccion = LeerTexto(q.value(4));
        m_porDia = LeerBooleano(q.value(5), false);
        m_numero = LeerEntero(q.value(7), 0);
        LConsorcio->setText(m_consorcio);
        LDireccion->setText(m_direccion);
        LUnidad->setText(m_ubicacion);
        LPropietario->setText(m_propietario);
        LModoInteres->setText(m_porDia ? QStringLiteral("Este consorcio está configurado para calcular intereses por día.")
                                       : QStringLiteral("Este consorcio está configurado para calcular intereses por mes."));
        LDeudasAl->setText(FormatearFecha(Reloj::Hoy()));
        // Exactly one of the two columns is shown, following the consortium's own way of
        // calculating interest.
        DBGMovimientos->Modelo()->SetVisible(QStringLiteral("diasAdeudados"), m_porDia);
        DBGMovimientos->Modelo()->SetVisible(QStringLiteral("mesesAdeudados"), !m_porDia);
        if (ParametrosEmpresa.verSaldoCtaCteConsorcios) {
            // Type 'E' movements add and every other type subtracts, counting those dated up to
            // today inclusive. With 500 of type 'E' and 200 of another type, the balance shown is
            // 300.
            const Importe saldo = ImporteEscalar(
                c,
                QStringLiteral("SELECT SUM(CASE WHEN tipo = 'E' THEN monto ELSE -monto END) FROM MovimientosCtaCte"
                               " WHERE idConsorcio = :c AND idUnidadFuncional = :u AND idEmpresa = :idEmpresa"
                               " AND fecha <= :hoy"),
                {{QStringLiteral("c"), m_idConsorcio},
                 {QStringLiteral("u"), idUnidadFuncional},
                 {QStringLiteral("idEmpresa"), EmpresaDeTrabajo()},
                 {QStringLiteral("hoy"), Reloj::Hoy()}});
            LSaldoCtaCte->setText(FormatearImporte(saldo, 2));
            PCtaCte->show();
        }
        // Kept inside the try so that an account that cannot be computed also makes the opening
        // fail, instead of showing a window with a heading and no lines.
        CargarMovimientos();
    } catch (const std::exception &e) {
        // Only this window fails: the rest of the program goes on.
        MostrarErrorInesperado(QStringLiteral("abrir la cuenta de la unidad funcional"), e);
        return false;
    }
    // Visibility depends on company parameters and is set once here. Whether a visible action can
    // be used depends on the current line and is left to actualizarAcciones.
    const bool cierre = ParametrosEmpresa.habilitarCierreCajaCO;
    APagoTotalCerrado->setVisible(cierre);
    APagoParcialCerrado->setVisible(cierre);
    ACalcularIntereses->setVisible(ParametrosEmpresa.verEdicionCalculoIntereseCO);
    ANoCalcularIntereses->setVisible(ParametrosEmpresa.verEdicionCalculoIntereseCO);
    actualizarAcciones();
    return true;
}

// Recomputes the whole account as of today and refills grid, totals and actions. It replaces
// m_cuenta.lineas, so a pointer obtained from LineaActual before this call must not be used after
// it. Errors go up to the caller, and if the computation throws, the previous lines stay in place.
void TFMovimientosUFABM::CargarMovimientos()
{
    // The row is remembered by position, not by movement id, so it returns to the same debit as
    // long as the number and order of lines hold.
    const int actual = qLineas.FilaActual();
    // Assigned before the dataset is filled, because a change of row there runs
    // actualizarAcciones, which reads m_cuenta.
    m_cuenta = CuentaDeUnidad(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_idUnidad, Reloj::Hoy());
    QList<QVariantList> filas;
    // Values follow the order given to DefinirCampos in the constructor. Days, months and the two
    // second due date values go in as text prepared by the line itself.
    for (const LineaCuentaUnidad &l : m_cuenta.lineas)
        filas.append({l.idMovimiento, l.fecha, l.concepto, Dinero(l.totalExpensas), Dinero(l.deudas), l.primerVto,
                      l.TextoDias(), l.TextoMeses(), Dinero(l.tasaAplicada), Dinero(l.intereses), Dinero(l.pagos),
                      Dinero(l.saldo), l.DescSegundoVto(), l.DescInteresVto2()});
    qLineas.CargarFilas(filas);
    // If the list became shorter than the remembered row, the position is left as CargarFilas set
    // it. With 4 rows the valid positions are 0 to 3, so a remembered 4 is not restored.
    if (actual >= 0 && actual < qLineas.CantidadFilas())
        qLineas.IrA(actual);
    LSaldo->setText(FormatearImporte(m_cuenta.saldo, 2));
    LIntereses->setText(FormatearImporte(m_cuenta.totalIntereses, 2));
    LCapital->setText(FormatearImporte(m_cuenta.capitalAdeudado, 2));
    actualizarAcciones();
}

// Gives the line behind the current grid row, or null when the list is empty or the row has no
// line behind it. The pointer refers to an element of m_cuenta.lineas and lasts until the next
// CargarMovimientos, so callers that reload or open a dialog copy what they need first.
const LineaCuentaUnidad *TFMovimientosUFABM::LineaActual() const
{
    const int fila = qLineas.FilaActual();
    return fila >= 0 && size_t(fila) < m_cuenta.lineas.size() ? &m_cuenta.lineas[size_t(fila)] : nullptr;
}

void TFMovimientosUFABM::actualizarAcciones()
{
    const LineaCuentaUnidad *l = LineaActual();
    // Debits are paid in order: a line that carries 300 of earlier debt cannot be paid until that
    // debt is cleared. The balance must also be non-zero, in either sign, and the window must not
    // be read-only.
    const bool pagable = l && l->deudas.EsCero() && !l->saldo.EsCero() && !SoloLectura;
    for (QAction *a : {APagoTotal, APagoParcial, APagoTotalCerrado, APagoParcialCerrado})
        a->setEnabled(pagable);
    ADetallePagos->setEnabled(l != nullptr);
    AComprobante->setEnabled(l && !l->saldo.EsCero());
    // Changing the interest takes an unsettled line and the right to modify in the consortium
    // module.
    const bool editar = l && !l->saldado && Derechos::PuedeModificar(ModulosSistema.Consorcios);
    ACalcularIntereses->setEnabled(editar);
    // Switching off makes sense just for a line that calculates interest. Switching on stays
    // available for a line that already does, because it also serves to set a different capital.
    ANoCalcularIntereses->setEnabled(editar && l->calcularIntereses);
    AVerLiquidacion->setEnabled(l != nullptr);
}

// Checks again, with a message for the user, what actualizarAcciones expresses by disabling the
// payment actions. The zero balance case has no message here, since APagoExecute stops at a
// disabled action.
bool TFMovimientosUFABM::validarPago()
{
    const LineaCuentaUnidad *l = LineaActual();
    Validacion v;
    if (!l)
        v.Agregar(QStringLiteral("- No hay movimientos para pagar"));
    else if (!l->deudas.EsCero())
        v.Agregar(QStringLiteral("- No es posible asentar pagos cuando el movimiento arrastra deuda, debe cancelar "
                                 "total o parcialmente los movimientos anteriores a la ")
                  + l->concepto);
    return v.Comprobar();
}

void TFMovimientosUFABM::APagoExecute()
{
    // The triggering action carries the choice: APagoParcialCerrado gives total false and cerrado
    // true. Called directly rather than through a signal there is no sender, and nothing happens.
    auto *origen = qobject_cast<QAction *>(sender());
    if (!origen || !origen->isEnabled())
        return;
    const bool total = origen == APagoTotal || origen == APagoTotalCerrado;
    const bool cerrado = origen == APagoTotalCerrado || origen == APagoParcialCerrado;
    AsentarPago(total, cerrado);
}

// Joins the unit's data with the concept of the current line, so it has to be called while the
// grid is on the line the voucher is for.
DatosComprobanteUnidad TFMovimientosUFABM::datosComprobante() const
{
    DatosComprobanteUnidad d;
    d.propietario = m_propietario;
    d.ubicacion = m_ubicacion;
    d.concepto = ConceptoRecibo();
    d.leyenda = LeyendaComprobante();
    d.idConsorcio = m_idConsorcio;
    return d;
}

// A total payment uses a dialog for that single payment, and a partial one uses the window with
// the movement's list of payments, already started on a new one. The account is reloaded at the
// end whichever way they close, even after a cancel.
void TFMovimientosUFABM::AsentarPago(bool total, bool cerrado)
{
    if (!validarPago())
        return;
    // Taken as a copy because the reloads below replace the vector it comes from. The dereference
    // relies on validarPago having turned away the case without a line.
    const LineaCuentaUnidad linea = *LineaActual();
    if (total) {
        TFPagoUnidadFuncional dialogo(this);
        dialogo.SetConexion(m_conexion);
        dialogo.Inicializar(m_porDia, linea);
        if (cerrado)
            dialogo.ModoCerrado();
        const CierreDeEditor cierre = EjecutarEditor(dialogo);
        if (cierre == CierreDeEditor::Grabado) {
            // Reloading before the question means the lines already show the payment while the
            // user answers. The voucher's concept is read from the current line afterwards, so it
            // depends on the reload going back to the same row.
            CargarMovimientos();
            // A payment found done is the one written then (its number as
            // stored), one whose change went over it is that payment
            // changed: its voucher is offered as what it is.
            if (!dialogo.EsCerrado()
                && MensajeConfirmacion(PreguntaDeImpresion(
                       dialogo.Grabacion(),
                       {.documento = QStringLiteral("el comprobante"),
                        .registro = QStringLiteral("pago"),
                        .nuevo = QStringLiteral("Se generó correctamente el pago, desea imprimir un comprobante?")}))
                       == ServicioMensajes::Si)
                ImprimirComprobantePagoUnidad(this, datosComprobante(), ConceptoRecibo(), dialogo.Fecha(),
                                              dialogo.Total(),
                                              ParametrosEmpresa.generarNroReciboConsorcios ? dialogo.Pago().nroRecibo
                                                                                           : QString(),
                                              dialogo.Depositado(), dialogo.CodTrans());
        } else if (cierre == CierreDeEditor::SinConfirmar) {
            // Left after an attempt: the lines show the debits as stored.
            CargarMovimientos();
        }
    } else {
        TFPagosMovimiento pagos(this);
        pagos.SetConexion(m_conexion);
        pagos.SetConcepto(linea.concepto);
        pagos.SetLeyenda(LeyendaComprobante());
        pagos.SetIdConsorcio(m_idConsorcio);
        if (pagos.Inicializar(linea.idMovimiento, m_ubicacion, m_propietario, linea.concepto, APagoTotal->isEnabled(),
                              m_porDia)) {
            if (cerrado)
                pagos.ModoCerrado();
            // The new payment is prepared before the window runs, with the copied line as its
            // base. If Inicializar fails the window is not shown, but the lines are still reloaded
            // below.
            pagos.NuevoPagoParcial(linea);
            Modal::Ejecutar(pagos);
        }
    }
    // The lines are rebuilt keeping the current one.
    CargarMovimientos();
}

void TFMovimientosUFABM::ADetallePagosExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    if (!l)
        return;
    const LineaCuentaUnidad linea = *l;
    // Only the payments of the unit's newest paid debit may be deleted: an
    // older one was carried into the settlements after it.
    int ultimoPagado = 0;
    // Lines run from newest to oldest, so the first one with payments is the newest paid. With
    // debits 30, 20 and 10 having paid 0, 50 and 80, the result is 20, and deletion is allowed
    // just when the detail is opened on debit 20.
    for (const LineaCuentaUnidad &x : m_cuenta.lineas)
        if (!x.pagos.EsCero()) {
            ultimoPagado = x.idMovimiento;
            break;
        }
    // The front line is the latest debit. This is a separate condition from the one for deleting:
    // in the example above debit 30 is the latest, while 20 is the latest with payments.
    const bool ultimoDebito = !m_cuenta.lineas.empty() && m_cuenta.lineas.front().idMovimiento == linea.idMovimiento;
    TFPagosMovimiento pagos(this);
    pagos.SetConexion(m_conexion);
    pagos.SetConcepto(ConceptoRecibo());
    pagos.SetLeyenda(LeyendaComprobante());
    pagos.SetIdConsorcio(m_idConsorcio);
    if (!pagos.Inicializar(linea.idMovimiento, m_ubicacion, m_propietario, linea.concepto, ultimoDebito, m_porDia))
        return;
    pagos.SetPermitirEliminar(ultimoPagado == linea.idMovimiento);
    Modal::Ejecutar(pagos);
    // The lines are rebuilt keeping the current one.
    CargarMovimientos();
}

// Prints m_cuenta as it was last loaded, without reading the database again, so paper and screen
// agree.
void TFMovimientosUFABM::AImprimirExecute()
{
    TFImpresionDeudasUF impresion;
    impresion.SetDatos(m_porDia, m_consorcio, m_direccion, m_ubicacion, m_propietario, m_cuenta);
    if (m_conCodigo) {
        // An empty result means the code was included. Otherwise it holds the reason, which is
        // shown as a warning, and the printing goes on without the code.
        const QString motivo = impresion.SetCodigoDeBarras(m_idConsorcio, m_numero);
        if (!motivo.isEmpty())
            MensajeAdvertencia(QStringLiteral("El detalle se imprime sin el código de pago: ") + motivo + QStringLiteral("."));
    }
    impresion.Previsualizar(QStringLiteral("DeudasUF_") + m_ubicacion, this);
}

// Just opens the panel with its starting values; nothing is saved until AAceptarCalculoExecute.
void TFMovimientosUFABM::ACalcularInteresesExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    if (!l || !ACalcularIntereses->isEnabled())
        return;
    LConceptoCalculo->setText(l->concepto);
    // The box is reset to ticked for each opening. Its signals are blocked and the capital is
    // loaded explicitly below, since a box that was already ticked would emit nothing and the
    // field would keep the amount from the previous use.
    CBUltimoSaldo->blockSignals(true);
    CBUltimoSaldo->setChecked(true);
    CBUltimoSaldo->blockSignals(false);
    FECapital->CargarImporte(l->totalExpensas);
    PCalculo->show();
}

void TFMovimientosUFABM::AAceptarCalculoExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    // The capital must pass the field's own validation before the user is asked to confirm.
    if (!l || !FECapital->ValidarSalida())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma calcular intereses sobre mes seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    // Plain values are taken from the line so that the save does not depend on a pointer into
    // m_cuenta. The state shown on screen, calculaba, travels with the new one as the previous
    // value.
    const int idMovimiento = l->idMovimiento;
    const bool calculaba = l->calcularIntereses;
    const Importe capital = FECapital->GetImporte();
    // The values listed after the lambda come back to it as its arguments, together with the
    // save's key. On false the panel stays open with the amount typed, so the user can accept
    // again or close; closing is what discards a prepared attempt.
    if (!GrabarConClave(m_grabacionCalculo,
                        {.queNoSeHizo = QStringLiteral("el cálculo de intereses no se guardó"),
                         .yaRegistrado = QStringLiteral("El cálculo de intereses ya había quedado guardado")},
                        [&](int id, bool antes, bool calcular, const Importe &c, GrabacionUnica &g) {
                            CambiarCalculoIntereses(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), id,
                                                    antes, calcular, c, g);
                        },
                        idMovimiento, calculaba, true, capital))
        return;
    PCalculo->hide();
    CargarMovimientos();
}

// Saves the opposite change without the panel: calcular goes as false and the capital as a default
// Importe. It shares m_grabacionCalculo with AAceptarCalculoExecute, so both changes go through
// the same pending save.
void TFMovimientosUFABM::ANoCalcularInteresesExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    if (!l || !ANoCalcularIntereses->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma NO calcular intereses sobre mes seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    const int idMovimiento = l->idMovimiento;
    const bool calculaba = l->calcularIntereses;
    if (!GrabarConClave(m_grabacionCalculo,
                        {.queNoSeHizo = QStringLiteral("el cálculo de intereses no se guardó"),
                         .yaRegistrado = QStringLiteral("El cálculo de intereses ya había quedado guardado")},
                        [&](int id, bool antes, bool calcular, const Importe &c, GrabacionUnica &g) {
                            CambiarCalculoIntereses(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), id,
                                                    antes, calcular, c, g);
                        },
                        idMovimiento, calculaba, false, Importe()))
        return;
    CargarMovimientos();
}

void TFMovimientosUFABM::AVerLiquidacionExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    if (!l)
        return;
    TFLiquidacionConsorcioABM ventana(this);
    ventana.SetConexion(m_conexion);
    if (!ventana.InicializarGuardada(l->idLiquidacion, true))
        return;
    // The capital column follows the same parameter that makes the interest actions visible, and
    // is added once the settlement is loaded and before the window runs.
    if (ParametrosEmpresa.verEdicionCalculoIntereseCO)
        ventana.MostrarColumnaCapital();
    Modal::Ejecutar(ventana);
}

// Composes the receipt text in one of three forms. For consortium "Sol", address "Mitre 100" and
// concept "Marzo" it gives "Marzo" when receipt numbers are off, "Expensas Sol. Marzo" when they
// are numbered per consortium, and otherwise "Expensas Sol. Para entregar al ADM. del Consorcio :
// Mitre 100. Marzo". Without a current line the concept is empty but the prefix remains.
QString TFMovimientosUFABM::ConceptoRecibo() const
{
    const LineaCuentaUnidad *l = LineaActual();
    const QString concepto = l ? l->concepto : QString();
    if (!ParametrosEmpresa.generarNroReciboConsorcios)
        return concepto;
    if (ParametrosEmpresa.nroReciboPorConsorcio)
        return QStringLiteral("Expensas ") + m_consorcio + QStringLiteral(". ") + concepto;
    return QStringLiteral("Expensas ") + m_consorcio + QStringLiteral(". Para entregar al ADM. del Consorcio : ")
           + m_direccion + QStringLiteral(". ") + concepto;
}

QString TFMovimientosUFABM::LeyendaComprobante() const
{
    return QStringLiteral("Consorcio: ") + m_consorcio;
}

// Prepares a generic receipt for the line's balance, dated today, with date and amount enabled in
// the print window. No payment is recorded here, so the lines are not reloaded afterwards.
void TFMovimientosUFABM::AComprobanteExecute()
{
    const LineaCuentaUnidad *l = LineaActual();
    if (!l || l->saldo.EsCero())
        return;
    TFImpresionGenerica comprobante(this);
    comprobante.SetDestinatario(m_propietario, m_ubicacion, QString());
    comprobante.SetDatos(ConceptoRecibo(), l->saldo, Reloj::Hoy());
    comprobante.HabilitarFecha(true);
    comprobante.HabilitarMonto(true);
    comprobante.SetVerDetalle(true);
    comprobante.SetDetalle1(LeyendaComprobante());
    comprobante.SetNombreArchivo(QStringLiteral("ReciboConsorcio_") + m_ubicacion + QStringLiteral("_") + m_propietario);
    Modal::Ejecutar(comprobante);
}

// ============================================================ owner's units

TFBuscarUnidadesFuncionales::TFBuscarUnidadesFuncionales(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FBuscarUnidadesFuncionales"));
    Panel3->setText(QStringLiteral("Buscar Unidad Funcional"));
    resize(700, 460);
    auto *raiz = new QVBoxLayout(AreaCliente());
    auto *cab = new QGridLayout;
    raiz->addLayout(cab);
    // The search lives in an action and the button merely triggers it, so the button and whoever
    // uses AccionPorDefecto reach the same ABuscarExecute.
    ABuscar = new QAction(QStringLiteral("Buscar"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    BBuscar = new QPushButton(ABuscar->text(), this);
    BBuscar->setObjectName(QStringLiteral("BBuscar"));
    // The search is what the window is opened for: its button is the one
    // Enter presses, and it has the focus when the window opens.
    BBuscar->setDefault(true);
    BBuscar->setFocus();
    cab->addWidget(BBuscar, 0, 0);
    LNombre = etiqueta(this, cab, 1, 0, QStringLiteral("Nombre:"), QStringLiteral("LNombre"));
    LDireccion = etiqueta(this, cab, 2, 0, QStringLiteral("Dirección:"), QStringLiteral("LDireccion"));
    LTelefonos = etiqueta(this, cab, 3, 0, QStringLiteral("Teléfonos:"), QStringLiteral("LTelefonos"));
    cab->setColumnStretch(1, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Unidades funcionales del propietario"), this));
    // The query is just prepared here; SetPropietario gives its two parameters and opens it. The
    // unit id is selected although it has no column in the grid, because AAbrirCuentaExecute needs
    // it to open the account.
    qUnidades.SetSQL(QStringLiteral("SELECT U.idUnidadFuncional, C.nombre AS Consorcio, U.ubicacion"
                                    " FROM CO_UnidadFuncional U INNER JOIN CO_Consorcios C ON (C.idConsorcio = U.idConsorcio)"
                                    " WHERE U.idPropietario = :idPersona AND U.idEmpresa = :idEmpresa"
                                    " ORDER BY C.nombre, U.numero"));
    DBGUnidades = new TDBSortGrid(this);
    DBGUnidades->setObjectName(QStringLiteral("DBGUnidades"));
    DBGUnidades->SetDataset(&qUnidades);
    DBGUnidades->Modelo()->DefinirColumnas({{QStringLiteral("Consorcio"), QStringLiteral("Consorcio"), true, 300},
                                            {QStringLiteral("ubicacion"), QStringLiteral("Unidad Funcional"), true, 250}});
    raiz->addWidget(DBGUnidades, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Hacer doble clic sobre la unidad para ingresar al detalle de pagos"), this));
    connect(BBuscar, &QPushButton::clicked, ABuscar, &QAction::trigger);
    connect(ABuscar, &QAction::triggered, this, &TFBuscarUnidadesFuncionales::ABuscarExecute);
    connect(DBGUnidades, &QAbstractItemView::doubleClicked, this, &TFBuscarUnidadesFuncionales::AAbrirCuentaExecute);
    MostrarSoloLectura(true);
}

// Shows the owner's data and runs the query for their units in the working company. It needs the
// connection set beforehand, can be called again for another owner, and lets database errors reach
// the caller.
void TFBuscarUnidadesFuncionales::SetPropietario(int idPersona, const QString &nombre, const QString &direccion,
                                                 const QString &telefonos)
{
    LNombre->setText(nombre);
    LDireccion->setText(direccion);
    LTelefonos->setText(telefonos);
    qUnidades.SetParametro(QStringLiteral("idPersona"), idPersona);
    AsignarIdEmpresa(qUnidades);
    qUnidades.Abrir(ConexionDeTrabajo(m_conexion));
}

QAction *TFBuscarUnidadesFuncionales::AccionPorDefecto() const
{
    return ABuscar;
}

void TFBuscarUnidadesFuncionales::ABuscarExecute()
{
    try {
        const std::optional<TPersona> propietario =
            ElegirPersona(this, QStringLiteral("Buscar Propietario"), m_conexion);
        if (!propietario) {
            // Cancelling the choice clears the window: the labels go blank and the query runs
            // again with -1 as owner, so the units of the previous one do not stay listed under an
            // empty name.
            SetPropietario(-1, {}, {}, {});
            return;
        }
        SetPropietario(propietario->idPersona, propietario->Nombre, propietario->Direccion, propietario->Telefonos);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar las unidades del propietario"), e);
    }
}

void TFBuscarUnidadesFuncionales::AAbrirCuentaExecute()
{
    // Covers a double click before any search has opened the query, and a list without a current
    // row.
    if (!qUnidades.Abierto() || qUnidades.FilaActual() < 0)
        return;
    TFMovimientosUFABM ventana(this);
    // The account works on the same connection as this window, which has to be handed over before
    // Inicializar reads from it. The false below means its printed detail carries no payment code.
    ventana.SetConexion(m_conexion);
    if (ventana.Inicializar(LeerEntero(qUnidades, QStringLiteral("idUnidadFuncional"), 0), false))
        Modal::Ejecutar(ventana);
}
