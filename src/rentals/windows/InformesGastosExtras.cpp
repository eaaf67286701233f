/*
 * Builds two reports on rental extra charges, one of lines already collected and one of fixed
 * expenses that apply in a chosen month, plus a dialog that adjusts the fixed expenses of one kind
 * by a percentage. A shared base window supplies the filter bar, the kind chooser and the jump to
 * a contract's payments, while each derived window brings its own SQL, columns and search fields.
 * Every run copies the filters into query parameters before the base report processes the query.
 * In the chooser, the parameters and the SQL, -1 means every kind. The adjustment is started from
 * the second report, which rereads its rows afterwards.
 */
#include "rentals/windows/InformesGastosExtras.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "rentals/windows/InformesAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QToolBar>

namespace {

// The orden column exists only for sorting: 0 for the added row and 1 for the real kinds, so the
// row for all stays on top whatever the descriptions are. Its key of -1 must match the test in
// both report queries.
const QString SqlKinds = QStringLiteral(
    "SELECT idGastoFijoGenerico, descripcion FROM (SELECT -1 AS idGastoFijoGenerico, ' -- TODOS --' AS descripcion,"
    " 0 AS orden UNION ALL SELECT idGastoFijoGenerico, descripcion, 1 FROM GastosFijosGenericos) t"
    " ORDER BY orden, descripcion");

// Turns a flag column into display text inside the SQL itself, with NULL counted as No. The
// expression is pasted in as SQL text, so it must be a column name written in the code.
QString sqlSiNo(const QString &expresion)
{
    return QStringLiteral("CASE WHEN COALESCE(%1, 0) = 1 THEN ' Sí ' ELSE ' No ' END").arg(expresion);
}


// Position gives the month: index 0 is January, so month 3 reads aplicaMarzo at index 2.
// Reordering the names would silently filter by the wrong month.
const char *const ColumnasMes[] = {"aplicaEnero",   "aplicaFebrero", "aplicaMarzo",     "aplicaAbril",
                                   "aplicaMayo",    "aplicaJunio",   "aplicaJulio",     "aplicaAgosto",
                                   "aplicaSeptiembre", "aplicaOctubre", "aplicaNoviembre", "aplicaDiciembre"};
}

// ------------------------------------------------------------ shared base

TFInformeGastosExtrasBase::TFInformeGastosExtrasBase(QWidget *parent) : TFFormBaseInforme(parent)
{
    // The stretch has to be the last item of the bar, because AgregarControl works out its
    // insertion point from it.
    m_fila = InformesAlquileres::BarraFiltros(this);
    m_fila->addStretch(1);

    // Only the query text is set here; FormCreate opens it, so the chooser has no rows until then.
    qGastos.SetSQL(SqlKinds);
    DBLGasto = new TDBTarvoLookupComboBox(this);
    DBLGasto->setObjectName(QStringLiteral("DBLGasto"));
    DBLGasto->SetLista(&qGastos, QStringLiteral("idGastoFijoGenerico"), QStringLiteral("descripcion"));
    DBLGasto->setMinimumWidth(240);
    AgregarControl(QStringLiteral("Tipo de gasto:"), DBLGasto);
    // The call goes through the virtual AProcesarExecute, so choosing a kind runs the derived
    // window's version with its own parameters.
    connect(DBLGasto, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });

    AVerContrato = InformesAlquileres::AccionDeFila(this, QStringLiteral("Ver pagos del contrato"), "AVerContrato",
                                                   [this] { Ejecutar([this] { AVerContratoExecute(); }); });
    PTotales->show();
}

// Inserts caption, control and a gap of 16 just before the final stretch, so controls line up left
// to right in the order of the calls. With only the stretch in the bar, count is 1 and the label
// goes to 0, the control to 1 and the gap to 2; the next call finds a count of 4 and starts at 3.
void TFInformeGastosExtrasBase::AgregarControl(const QString &rotulo, QWidget *control)
{
    // Callers create their controls with the window as parent, so the control is moved to the
    // widget that owns the bar's layout.
    QWidget *barra = m_fila->parentWidget();
    const int antes = m_fila->count() - 1; // before the stretch
    control->setParent(barra);
    m_fila->insertWidget(antes, new QLabel(rotulo, barra));
    m_fila->insertWidget(antes + 1, control);
    m_fila->insertSpacing(antes + 2, 16);
}

// The kinds are opened before the key is set, since -1 is itself one of the rows read. Both happen
// before the base's own start, which therefore finds the chooser on all kinds.
void TFInformeGastosExtrasBase::FormCreate()
{
    qGastos.Abrir(ConexionDatos());
    DBLGasto->SetKeyValue(-1);
    TFFormBaseInforme::FormCreate();
}

// An empty chooser counts as all kinds: a null key becomes -1, never 0, which the queries would
// take for a real kind.
int TFInformeGastosExtrasBase::IdGastoFijoGenerico() const
{
    const QVariant clave = DBLGasto->KeyValue();
    return clave.isNull() ? -1 : clave.toInt();
}

// Runs after each opening of the report query. Any query set by a derived window must return a
// column named monto for the total.
void TFInformeGastosExtrasBase::qInformeAfterOpen()
{
    TFFormBaseInforme::qInformeAfterOpen();
    MostrarTotal(QStringLiteral("monto"));
}

// Opens the whole payments console, not just its alarms, for the contract of the current row. Both
// report queries select idAlquiler for this purpose, although no grid column shows it.
void TFInformeGastosExtrasBase::AVerContratoExecute()
{
    if (!HayFilas()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    // The report is run again only when the console says something may have changed. The position
    // object is created before the rerun and lives until the block ends, so it spans the whole
    // requery.
    if (InformesAlquileres::AbrirConsolaDePagos(this, qInforme->Valor(QStringLiteral("idAlquiler")).toInt(), false)) {
        PosicionGuardada posicion(*qInforme);
        AProcesarExecute();
    }
}

// ------------------------------------------------------------ collected

TFInformeGastosExtrasCobrados::TFInformeGastosExtrasCobrados(QWidget *parent) : TFInformeGastosExtrasBase(parent)
{
    setObjectName(QStringLiteral("FInformeGastosExtrasCobrados"));
    setWindowTitle(QStringLiteral("Listado de gastos extras cobrados"));
    Panel3->setText(QStringLiteral("Listado de gastos extras cobrados en alquileres"));
    // Returns one row per detail line of the agency's paid payments, with both end dates included.
    // The LEFT JOIN keeps lines without a generic kind, but these appear only under -1, as NULL
    // equals no chosen kind. The combined column says Sí when at least one of the three flags is
    // 1. The search fields use the aliases PAD, I, TI and Inq, so an alias renamed here must
    // change there too. The four texts go into a single arg call, so a percent marker inside one
    // of them is not replaced by another.
    qInforme->SetSQL(
        QStringLiteral(
            "SELECT PAD.idPagoAlquiler, PAD.idDetalle, PAE.fecha AS FechaPago, PAD.descripcion,\n"
            " PAD.idGastoFijoGenerico, GFG.descripcion AS GastoFijo, PAD.monto, A.idAlquiler, A.idInquilino,\n"
            " Inq.Nombre AS Inquilino, %1 AS DescripcionInterna,\n"
            " CASE WHEN COALESCE(PAD.entregaPagoAlProp, 0) = 1 OR COALESCE(PAD.trasladaMontoAFactura, 0) = 1"
            " OR COALESCE(PAD.incluirEnComision, 0) = 1 THEN ' Sí ' ELSE ' No ' END AS trasladableALiquidacion,\n"
            " %2 AS entregaPagoAlProp, %3 AS trasladaMontoAFactura, %4 AS incluirEnComision\n"
            "FROM PagosAlquilerEnc PAE\n"
            "INNER JOIN PagosAlquilerDet PAD ON (PAE.idPago = PAD.idPagoAlquiler)\n"
            "INNER JOIN Alquileres A ON (A.idAlquiler = PAE.idAlquiler)\n"
            "INNER JOIN Personas Inq ON (Inq.idPersona = A.idInquilino)\n"
            "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble)\n"
            "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
            "LEFT OUTER JOIN GastosFijosGenericos GFG ON (GFG.idGastoFijoGenerico = PAD.idGastoFijoGenerico)\n"
            "WHERE __FILTRO_DE_BUSQUEDA__ AND (PAE.idEmpresa = :idEmpresa) AND (PAE.pagado = 1)\n"
            " AND (PAE.fecha >= :FechaDesde) AND (PAE.fecha <= :FechaHasta)\n"
            " AND ((:idGastoFijoGenerico = -1) OR (PAD.idGastoFijoGenerico = :idGastoFijoGenerico))\n"
            "ORDER BY PAE.fecha, PAD.idDetalle")
            .arg(GastosExtras::SqlDescripcionInterna(), sqlSiNo(QStringLiteral("PAD.entregaPagoAlProp")),
                 sqlSiNo(QStringLiteral("PAD.trasladaMontoAFactura")),
                 sqlSiNo(QStringLiteral("PAD.incluirEnComision"))));
    // A payment with three charge lines gives three rows with the same idPagoAlquiler, so the
    // detail id is needed to tell the rows apart.
    SetCampoClave(QStringLiteral("idPagoAlquiler,idDetalle"));
    qInforme->SetParametro(QStringLiteral("idGastoFijoGenerico"), -1);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"FechaPago", "Fecha", true, 80, FormatoColumna::Fecha},
        {"DescripcionInterna", "Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 180, FormatoColumna::Texto},
        {"descripcion", "Descripción del gasto", true, 180, FormatoColumna::Texto},
        {"GastoFijo", "Tipo de gasto", true, 140, FormatoColumna::Texto},
        {"monto", "Monto", true, 100, FormatoColumna::Importe},
        {"trasladableALiquidacion", "Se trasladó a la liquidación", true, 80, FormatoColumna::Texto},
        {"entregaPagoAlProp", "Se entregó pago al propietario", true, 80, FormatoColumna::Texto},
        {"trasladaMontoAFactura", "Se trasladó a la factura", true, 80, FormatoColumna::Texto},
        {"incluirEnComision", "Se incluyó en Honorarios", true, 80, FormatoColumna::Texto},
    });
    AImprimir->setVisible(false);
    for (QDateEdit *fecha : {dtpFechaDesde, dtpFechaHasta})
        connect(fecha, &QDateEdit::dateChanged, this, [this] {
            // The date edits can change while the window is still being prepared, so a change
            // starts a run only once SQLOriginal has text.
            if (!SQLOriginal.isEmpty())
                Ejecutar([this] { AProcesarExecute(); });
        });
}

// Sets the range from the first of the current month to today: opened on 17 March, it covers 1 to
// 17 March. Today is read once, so both ends come from the same day even around midnight.
void TFInformeGastosExtrasCobrados::FormCreate()
{
    const QDate hoy = Reloj::Hoy();
    TFInformeGastosExtrasBase::FormCreate();
    // Without the blockers each setDate could start a run of its own, the first with only half of
    // the new range in place. They are released when the method ends.
    const QSignalBlocker a(dtpFechaDesde), b(dtpFechaHasta);
    dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
    dtpFechaHasta->setDate(hoy);
}

void TFInformeGastosExtrasCobrados::AConfigurarInformeExecute()
{
    // This list and the next are parallel: the text at a position describes the column at the same
    // position, so entries must be added or removed in both.
    CamposBusqueda = {QStringLiteral("PAD.descripcion"), QStringLiteral("I.codigo"), QStringLiteral("I.direccion"),
                      QStringLiteral("TI.Nombre"), QStringLiteral("Inq.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Descripción gasto"), QStringLiteral("Cod. Inmueble"),
                             QStringLiteral("Dirección"), QStringLiteral("Tipo de Inmueble"), QStringLiteral("Inquilino")};
    SetCampoBusqueda(QStringLiteral("PAD.descripcion"));
    SetNombreListado(QStringLiteral("Listado de gastos extras cobrados"));
}

// Refreshes the agency and the kind on each run, because the base executes the query with whatever
// the parameters hold at that moment.
void TFInformeGastosExtrasCobrados::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("idGastoFijoGenerico"), IdGastoFijoGenerico());
    TFFormBaseInforme::AProcesarExecute();
}

// ------------------------------------------------------------ to collect

TFInformeGastosExtrasACobrar::TFInformeGastosExtrasACobrar(QWidget *parent) : TFInformeGastosExtrasBase(parent)
{
    setObjectName(QStringLiteral("FInformeGastosExtrasACobrar"));
    setWindowTitle(QStringLiteral("Listado de gastos extras a cobrar"));
    Panel3->setText(QStringLiteral("Listado de gastos extras a cobrar ( considera cada gasto fijo extra que se "
                                   "debería cobrar para el mes indicado )"));
    // This report filters by month of the year and its query has no date parameters, so the date
    // range would have no effect.
    GBFiltroFechas->hide();
    // Builds one condition per month, to be joined with OR. For m = 2 it reads (:filtraMes = 3 AND
    // COALESCE(GFI.aplicaMarzo, 0) = 1), so only the condition of the chosen month can hold, and a
    // NULL flag means the expense does not apply.
    QStringList meses;
    for (int m = 0; m < 12; ++m)
        meses << QStringLiteral("(:filtraMes = %1 AND COALESCE(GFI.%2, 0) = 1)").arg(m + 1).arg(QLatin1String(ColumnasMes[m]));
    // Pairs each fixed expense of a property with the active contract on it, so expenses of
    // properties without an active contract do not appear. No payment table is read: an expense
    // already charged for the month is still listed. The month conditions sit in parentheses as
    // %5; without them the OR would bypass the agency and kind filters.
    qInforme->SetSQL(
        QStringLiteral("SELECT GFI.idGastoFijo, A.idAlquiler, I.idInmueble, GFI.descripcion, GFI.idGastoFijoGenerico,\n"
                       " GFG.descripcion AS GastoFijo, GFI.monto, A.idInquilino, Inq.Nombre AS Inquilino,\n"
                       " %1 AS DescripcionInterna, %2 AS entregaPagoAlProp, %3 AS trasladaMontoAFactura,\n"
                       " %4 AS incluirEnComision\n"
                       "FROM GastosFijosDeInmueble GFI\n"
                       "INNER JOIN Inmuebles I ON (I.idInmueble = GFI.idInmueble)\n"
                       "INNER JOIN Alquileres A ON (A.idInmueble = I.idInmueble)\n"
                       "INNER JOIN Personas Inq ON (Inq.idPersona = A.idInquilino)\n"
                       "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
                       "LEFT OUTER JOIN GastosFijosGenericos GFG ON (GFG.idGastoFijoGenerico = GFI.idGastoFijoGenerico)\n"
                       "WHERE __FILTRO_DE_BUSQUEDA__ AND (A.activo = 1) AND (A.idEmpresa = :idEmpresa)\n"
                       " AND ((:idGastoFijoGenerico = -1) OR (GFI.idGastoFijoGenerico = :idGastoFijoGenerico))\n"
                       " AND (%5)\n"
                       "ORDER BY GFI.descripcion DESC, A.idAlquiler")
            .arg(GastosExtras::SqlDescripcionInterna(), sqlSiNo(QStringLiteral("GFI.entregaPagoAlProp")),
                 sqlSiNo(QStringLiteral("GFI.trasladaMontoAFactura")), sqlSiNo(QStringLiteral("GFI.incluirEnComision")),
                 meses.join(QStringLiteral(" OR "))));
    SetCampoClave(QStringLiteral("idGastoFijo"));
    qInforme->SetParametro(QStringLiteral("idGastoFijoGenerico"), -1);
    // Starting value only; AProcesarExecute replaces it with the month chosen in CMes.
    qInforme->SetParametro(QStringLiteral("filtraMes"), Reloj::Hoy().month());
    DBSGInforme->Modelo()->DefinirColumnas({
        {"DescripcionInterna", "Inmueble", true, 260, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 180, FormatoColumna::Texto},
        {"descripcion", "Descripción del gasto", true, 180, FormatoColumna::Texto},
        {"GastoFijo", "Tipo de gasto", true, 140, FormatoColumna::Texto},
        {"monto", "Monto", true, 100, FormatoColumna::Importe},
        {"trasladaMontoAFactura", "Se traslada a la liquidación", true, 80, FormatoColumna::Texto},
        {"entregaPagoAlProp", "Se entrega pago al propietario", true, 80, FormatoColumna::Texto},
        {"incluirEnComision", "Se incluye en Honorarios", true, 80, FormatoColumna::Texto},
    });
    AImprimir->setVisible(false);

    // The months are added in calendar order because the code derives the month number from the
    // index. The signal is connected after filling and selecting, so these steps start no run.
    CMes = new QComboBox(this);
    CMes->setObjectName(QStringLiteral("CMes"));
    CMes->addItems({"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                    "Octubre", "Noviembre", "Diciembre"});
    CMes->setCurrentIndex(Reloj::Hoy().month() - 1);
    // The base constructor has already added the kind chooser, so the month lands to its right.
    AgregarControl(QStringLiteral("Mes:"), CMes);
    connect(CMes, &QComboBox::currentIndexChanged, this, [this] {
        if (!SQLOriginal.isEmpty())
            Ejecutar([this] { AProcesarExecute(); });
    });

    // One action serves the grid menu and the toolbar, so disabling it in
    // AConfigurarInformeExecute blocks both entries.
    AAjusteMasivo = new QAction(QStringLiteral("Ajuste masivo de precios"), this);
    AAjusteMasivo->setObjectName(QStringLiteral("AAjusteMasivo"));
    addAction(AAjusteMasivo);
    PMGrilla->addAction(AAjusteMasivo);
    TBBotones->addAction(AAjusteMasivo);
    connect(AAjusteMasivo, &QAction::triggered, this, [this] { Ejecutar([this] { AAjusteMasivoExecute(); }); });
}

// Goes back to the current month before the base starts, so the first run does not depend on the
// day the window was constructed.
void TFInformeGastosExtrasACobrar::FormCreate()
{
    CMes->setCurrentIndex(Reloj::Hoy().month() - 1);
    TFInformeGastosExtrasBase::FormCreate();
}

void TFInformeGastosExtrasACobrar::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("GFI.descripcion"), QStringLiteral("I.codigo"), QStringLiteral("I.direccion"),
                      QStringLiteral("TI.Nombre"), QStringLiteral("Inq.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Descripción gasto"), QStringLiteral("Cod. Inmueble"),
                             QStringLiteral("Dirección"), QStringLiteral("Tipo de Inmueble"), QStringLiteral("Inquilino")};
    SetCampoBusqueda(QStringLiteral("GFI.descripcion"));
    SetNombreListado(QStringLiteral("Listado de gastos extras a cobrar"));
    // The adjustment changes expenses that belong to properties, so the right to modify that
    // module decides, not a right over rentals.
    AAjusteMasivo->setEnabled(Derechos::PuedeModificar(ModulosSistema.Inmuebles));
}

void TFInformeGastosExtrasACobrar::AProcesarExecute()
{
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("idGastoFijoGenerico"), IdGastoFijoGenerico());
    // The combo index starts at 0 and the SQL months at 1: Marzo has index 2 and is sent as 3.
    qInforme->SetParametro(QStringLiteral("filtraMes"), CMes->currentIndex() + 1);
    TFFormBaseInforme::AProcesarExecute();
}

void TFInformeGastosExtrasACobrar::AAjusteMasivoExecute()
{
    // The slot is public and can be called without going through the action, so the right is
    // tested here as well.
    if (!AAjusteMasivo->isEnabled())
        return;
    // These two live outside the block so that the results outlast the dialog, which is destroyed
    // before the message and the rerun.
    int modificados = 0;
    bool antes = false;
    {
        TFAjusteMasivoGF ajuste(this);
        ajuste.SetConexion(&ConexionDatos());
        // Only Grabado goes on to the message below. SinConfirmar rereads the rows to show what
        // the database now holds, without announcing success; any other close changes nothing
        // here.
        if (const CierreDeEditor cierre = EjecutarEditor(ajuste); cierre != CierreDeEditor::Grabado) {
            if (cierre == CierreDeEditor::SinConfirmar) {
                PosicionGuardada posicion(*qInforme);
                AProcesarExecute();
            }
            return;
        }
        modificados = ajuste.Modificados();
        antes = ajuste.GrabadoAntes();
    }
    // An adjustment found applied was said so by the dialog, and nothing
    // more; one that changed no amount (a percentage of 0) has no count to
    // tell.
    if (!antes)
        MensajeInformacion(QStringLiteral("¡Se actualizaron los precios correctamente!")
                           + (modificados == 0   ? QString()
                              : modificados == 1 ? QStringLiteral("\nSe modificó 1 gasto fijo.")
                                                 : QStringLiteral("\nSe modificaron %1 gastos fijos.").arg(modificados)));
    // Rows are reread even when an earlier attempt had made the adjustment, since the grid may
    // still show the amounts from before it.
    PosicionGuardada posicion(*qInforme);
    AProcesarExecute();
}

// ------------------------------------------------------------ mass adjustment

TFAjusteMasivoGF::TFAjusteMasivoGF(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAjusteMasivoGF"));
    Panel3->setText(QStringLiteral("Ajuste masivo de Gastos Fijos"));
    // Unlike the report chooser, this list has no row for all kinds, so one adjustment covers
    // exactly one kind.
    qGastos.SetSQL(QStringLiteral("SELECT idGastoFijoGenerico, descripcion FROM GastosFijosGenericos"
                                  " ORDER BY descripcion"));
    auto *f = new QFormLayout(AreaCliente());
    f->setContentsMargins(16, 12, 16, 12);
    DBLGasto = new TDBTarvoLookupComboBox(AreaCliente());
    DBLGasto->setObjectName(QStringLiteral("DBLGasto"));
    DBLGasto->SetLista(&qGastos, QStringLiteral("idGastoFijoGenerico"), QStringLiteral("descripcion"));
    DBLGasto->setMinimumWidth(260);
    f->addRow(QStringLiteral("Tipo de gasto:"), DBLGasto);
    FEAjuste = new TTarvoFloatEdit(AreaCliente());
    FEAjuste->setObjectName(QStringLiteral("FEAjuste"));
    // A negative percentage lowers the amounts, hence a minimum as far below zero as the maximum
    // is above it.
    FEAjuste->SetMin(-9999);
    FEAjuste->SetMax(9999);
    FEAjuste->SetImporte(Importe());
    FEAjuste->setMaximumWidth(110);
    f->addRow(QStringLiteral("% de ajuste:"), FEAjuste);
}

// Must be called before the dialog is shown, because the list of kinds is opened here and not in
// the constructor. The list and the adjustment both work on this connection.
void TFAjusteMasivoGF::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    qGastos.Abrir(ConexionDeTrabajo(m_conexion));
    DBLGasto->SetKeyValue(1);
}

// Checks the kind, asks for confirmation, saves, and closes only after a successful save. Each
// early return leaves the dialog open with what was typed.
void TFAjusteMasivoGF::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    if (DBLGasto->KeyValue().isNull()) {
        MensajeInformacion(QStringLiteral("Por favor elija el tipo de gasto."));
        return;
    }
    // Read once, so the percentage shown in the question is the very one that is saved.
    const Importe porcentaje = FEAjuste->GetImporte();
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea AJUSTAR el : ") + FormatearImporte(porcentaje, 2)
                            + QStringLiteral("% a TODOS los gastos de tipo :") + DBLGasto->Texto()
                            + QStringLiteral(" ?"))
        != ServicioMensajes::Si)
        return;
    // Safe from null because of the test above; a null key would otherwise convert to 0.
    const int idGastoFijoGenerico = DBLGasto->KeyValue().toInt();
    // The kind and the percentage are passed as the content of the save, and the function receives
    // them back as arguments instead of reading the controls again. m_grabacion outlives this
    // call, so a second try after a lost answer can be recognised as the same adjustment.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = QStringLiteral("el ajuste no se realizó"),
                         .yaRegistrado = QStringLiteral("El ajuste ya había quedado registrado")},
                        [&](int idGasto, const Importe &ajuste, GrabacionUnica &g) {
                            // m_ajustesHechos is handed over by address and kept between attempts,
                            // so a later try with another percentage can take into account what an
                            // earlier one changed.
                            m_modificados = GastosExtras::AjustarGastosFijos(ConexionDeTrabajo(m_conexion),
                                                                             ContextoDeTrabajo::Actual(), idGasto,
                                                                             ajuste, g, &m_ajustesHechos);
                        },
                        idGastoFijoGenerico, porcentaje))
        return;
    accept();
}
