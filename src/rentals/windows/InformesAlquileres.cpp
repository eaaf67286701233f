/*
 * Builds four rental report windows (tenants per owner, deposits to return, programmed concepts
 * and active alarms), plus the printed form of the first and the helpers they share. Each window's
 * constructor gives the base report its SQL and grid columns, and the windows with filters add a
 * bar whose controls re-run the report on change. AProcesarExecute is the centre: it copies the
 * filter controls into query parameters, lets the base class run the query, then fills in any
 * totals. Row actions open the contract editor or the payments console for the current row and
 * re-run the report when something may have changed.
 */
#include "rentals/windows/InformesAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlquilerABM.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <memory>

namespace InformesAlquileres {

// Joins the names into one line, numbered from 1: "Ana" and "Luis" give " 1 ) Ana 2 ) Luis". An
// empty list gives an empty string.
QString ListaNumerada(const QStringList &nombres)
{
    QString r;
    // The number is filled in before the name, so a percent mark followed by a digit inside a name
    // is left as it is.
    for (int k = 0; k < nombres.size(); ++k)
        r += QStringLiteral(" %1 ) %2").arg(k + 1).arg(nombres[k]);
    return r;
}

// Adds an empty filter bar to the report's client area and returns its row layout for the caller
// to fill. The bar belongs to the client area and the row to the bar, so the caller deletes
// neither.
QHBoxLayout *BarraFiltros(TFFormBaseInforme *informe)
{
    auto *barra = new QWidget(informe->AreaCliente());
    barra->setObjectName(QStringLiteral("PFiltros"));
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(8, 4, 8, 4);
    // Position 1 puts the bar right after the first item of the client area. This needs a vertical
    // box layout there; with another kind the bar is still created but no layout places it.
    if (auto *l = qobject_cast<QVBoxLayout *>(informe->AreaCliente()->layout()))
        l->insertWidget(1, barra);
    return fila;
}

// Creates an action on the current row, reachable from the grid's context menu and by
// double-clicking the grid. The report owns the action and is also the context of both
// connections, so they end with the window.
QAction *AccionDeFila(TFFormBaseInforme *informe, const QString &texto, const char *nombre,
                      const std::function<void()> &accion)
{
    auto *a = new QAction(texto, informe);
    a->setObjectName(QLatin1String(nombre));
    informe->addAction(a);
    // Placed ahead of the first existing entry. With an empty menu value(0) is null, and
    // insertAction then simply appends.
    informe->PMGrilla->insertAction(informe->PMGrilla->actions().value(0), a);
    QObject::connect(a, &QAction::triggered, informe, accion);
    QObject::connect(informe->DBSGInforme, &QAbstractItemView::doubleClicked, informe, accion);
    return a;
}

// Opens the payments console on a contract, either whole or at its alarms, and tells the caller
// whether to reload. The window is created through the registry and used through its interface, so
// this code does not depend on the concrete class.
bool AbrirConsolaDePagos(QWidget *padre, int idAlquiler, bool soloAlarmas)
{
    // The pointer owns the dialog, which is destroyed on return even though it also has a parent.
    // If no window is created, or it lacks the interface, the cast gives null and the result is
    // false.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, padre));
    auto *pagos = dynamic_cast<ITFPagosAlquiler *>(ventana.get());
    if (!pagos)
        return false;
    // The contract must be loaded before either the alarms or the whole console is shown.
    pagos->Inicializar(idAlquiler);
    if (soloAlarmas)
        pagos->MostrarAlarmas();
    else
        Modal::Ejecutar(*ventana);
    // After the alarms the answer is true whatever was done there, so the caller reloads. After
    // the full console it depends on the changes the window reports.
    return soloAlarmas || pagos->HuboCambios();
}
}

namespace {


// Builds a named combo box with the given entries. The reports read the selection by position, so
// the order of the texts is part of the filter's meaning and must change together with
// AProcesarExecute.
QComboBox *opciones(QWidget *padre, const char *nombre, const QStringList &textos)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->addItems(textos);
    return c;
}

// Re-runs the report when a filter changes (once the window is created).
void alCambiar(TFFormBaseInforme *w, QObject *emisor, const char *senal)
{
    // Connecting by signature text lets one helper serve signals that carry a bool, an int or a
    // date, since the slot takes no arguments. A misspelt signature still compiles and only fails
    // when the window is built.
    QObject::connect(emisor, senal, w, SLOT(AProcesarExecute()));
}

}

// ------------------------------------------------------------ tenants per owner

TFInquilinosPorPropietario::TFInquilinosPorPropietario(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FInquilinosPorPropietario"));
    setWindowTitle(QStringLiteral("Lista de Inquilinos por Propietario"));
    Panel3->setText(QStringLiteral("Lista de Inquilinos por Propietario"));
    GBFiltroFechas->hide();
    PTotales->hide();
    // DISTINCT leaves one row per owner, however many properties or contracts they have. Passing 0
    // in :activo switches the active-contract condition off; 1 keeps only contracts with activo =
    // 1.
    qInforme->SetSQL(QStringLiteral(
        "SELECT DISTINCT Prop.idPersona, Prop.Nombre, Prop.Telefonos FROM Alquileres A\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble)\n"
        "INNER JOIN Personas Prop ON (I.idPropietario = Prop.idPersona)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND ((:activo = 0) OR (A.activo = 1)) AND (A.idEmpresa = :idEmpresa)\n"
        "ORDER BY Prop.Nombre, Prop.idPersona"));
    SetCampoClave(QStringLiteral("idPersona"));
    qInforme->SetParametro(QStringLiteral("activo"), 1);
    // The tenants column is not in the SQL: it is looked up by owner in m_inquilinos, so
    // leerInquilinos has to fill that map before the rows are shown. An owner without an entry
    // gets an empty text.
    qInforme->AgregarCampoCalculado(QStringLiteral("ListaInquilinos"), [this](const Dataset &q) {
        return QVariant(m_inquilinos.value(q.Valor(QStringLiteral("idPersona")).toInt()));
    });
    DBSGInforme->Modelo()->DefinirColumnas({{"Nombre", "Propietario", true, 220, FormatoColumna::Texto}, {"Telefonos", "Teléfonos", true, 150, FormatoColumna::Texto},
                                            {"ListaInquilinos", "Inquilinos del propietario", true, 500, FormatoColumna::Texto}});
    QHBoxLayout *fila = InformesAlquileres::BarraFiltros(this);
    cbSoloActivos = new QCheckBox(QStringLiteral("Considerar solo alquileres activos"), this);
    cbSoloActivos->setObjectName(QStringLiteral("cbSoloActivos"));
    cbSoloActivos->setChecked(true);
    fila->addWidget(cbSoloActivos);
    fila->addStretch(1);
    // Connected after the box has been ticked, so setting the initial state does not run the
    // report.
    alCambiar(this, cbSoloActivos, SIGNAL(toggled(bool)));
}

void TFInquilinosPorPropietario::AConfigurarInformeExecute()
{
    // The two lists go in parallel: each field needs its description at the same position. The
    // fields use the table aliases of the report's SQL, so renaming an alias there means changing
    // it here.
    CamposBusqueda = {QStringLiteral("Prop.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Propietario")};
    SetCampoBusqueda(QStringLiteral("Prop.Nombre"));
    SetNombreListado(QStringLiteral("Lista de Inquilinos por Propietario"));
}

// Every owner's tenants in one query (not one query per owner row).
void TFInquilinosPorPropietario::leerInquilinos()
{
    m_inquilinos.clear();
    // Contract and company conditions repeat those of the main query, so that the owners listed
    // and their tenants come from the same contracts. There is one name per contract: a tenant
    // with two contracts under one owner is listed twice.
    QSqlQuery q = ConexionDatos().Ejecutar(
        QStringLiteral("SELECT I.idPropietario, Inq.Nombre FROM Alquileres A\n"
                       "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble)\n"
                       "INNER JOIN Personas Inq ON (Inq.idPersona = A.idInquilino)\n"
                       "WHERE ((:activo = 0) OR (A.activo = 1)) AND (A.idEmpresa = :idEmpresa)\n"
                       "ORDER BY I.idPropietario, Inq.Nombre"),
        {{"activo", cbSoloActivos->isChecked() ? 1 : 0}, {"idEmpresa", UsuarioActual.idEmpresa}});
    // Names are grouped by owner first and numbered afterwards. The query's order by name survives
    // inside each list; the order of the owners in the hash does not matter, because the result is
    // only looked up by key.
    QHash<int, QStringList> nombres;
    while (q.next())
        nombres[q.value(0).toInt()] << LeerTexto(q.value(1));
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        m_inquilinos.insert(it.key(), InformesAlquileres::ListaNumerada(it.value()));
}

void TFInquilinosPorPropietario::AProcesarExecute()
{
    // Filter signals can reach this slot early; while SQLOriginal is empty there is no report to
    // run.
    if (SQLOriginal.isEmpty())
        return;
    AsignarIdEmpresa(*qInforme);
    qInforme->SetParametro(QStringLiteral("activo"), cbSoloActivos->isChecked() ? 1 : 0);
    // Must come before the base run, because the calculated tenants column reads the map filled
    // here. Run afterwards, the rows would show the tenants of the previous filter.
    leerInquilinos();
    TFFormBaseInforme::AProcesarExecute();
}

void TFInquilinosPorPropietario::AImprimirExecute()
{
    if (!HayFilas())
        return;
    // Prints the rows already loaded, without a new query. The note about active contracts follows
    // the check box.
    TFImpresionInquilinosPorPropietario impresion(*qInforme);
    impresion.MostrarSoloActivos(cbSoloActivos->isChecked());
    impresion.Previsualizar(QString(), this);
}

TFImpresionInquilinosPorPropietario::TFImpresionInquilinosPorPropietario(const Dataset &propietarios)
{
    SetTitulo(QStringLiteral("Inquilinos por Propietario"));
    QuickRep1.SetDataset(propietarios);
    // This report has no date range, so the two dates and their separator are hidden and the
    // period label is reused for the note.
    qrlFechaDesde->Visible(false);
    QRLabelSeparador->Visible(false);
    qrlFechaHasta->Visible(false);
    // The note takes the room of the period, up to the right margin.
    const int ancho = QuickRep1.AnchoUtil();
    QRLabelPeriodo->texto = QStringLiteral("Se consideran solo los alquileres activos");
    QRLabelPeriodo->rect.setRight(ancho);
    // Each column is given as start and width, and starts where the previous one ends: 0 to 50,
    // then 50 to 85. The last takes what remains; a usable width of 190 would leave it 105.
    AgregarColumna(0, 50, QStringLiteral("Propietario"), QStringLiteral("Nombre"));
    AgregarColumna(50, 35, QStringLiteral("teléfonos"), QStringLiteral("Telefonos"));
    AgregarColumna(85, ancho - 85, QStringLiteral("Inquilinos del propietario"), QStringLiteral("ListaInquilinos"));
}

void TFImpresionInquilinosPorPropietario::MostrarSoloActivos(bool mostrar)
{
    QRLabelPeriodo->Visible(mostrar);
}

// ------------------------------------------------------------ deposits

TFDepositosDeAlquiler::TFDepositosDeAlquiler(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FDepositosDeAlquiler"));
    setWindowTitle(QStringLiteral("Listado de depósitos a devolver por alquiler"));
    Panel3->setText(QStringLiteral("Listado de depósitos a devolver por alquiler"));
    // A deposit is pending while anything of it is still to return, whatever
    // the sign it was stored with: the state column and the box "Ver solo
    // depósitos pendientes de devolución" read the one condition.
    const QString pendiente = QStringLiteral("G.monto - COALESCE(G.montoPagado, 0) <> 0");
    // The pending condition replaces both %1 marks, in the state column and in the filter. With
    // monto 1000 and montoPagado 400 the balance is 600 and the deposit is pending; with 1000 paid
    // it is 0 and returned. A null montoPagado counts as 0, and a null retieneInmobiliaria as held
    // by the agency.
    qInforme->SetSQL(QStringLiteral(
        "SELECT G.*, A.numCarpeta, I.codigo, I.direccion, G.monto - COALESCE(G.montoPagado, 0) AS Saldo,\n"
        " CASE WHEN %1 THEN 'Pendiente de devolución' ELSE 'Devuelto' END AS DescEstado,\n"
        " Prop.Nombre AS Propietario, Inq.Nombre AS Inquilino, TG.descripcion AS TipoDeGasto,\n"
        " COALESCE(G.montoPagado, 0) AS devuelto,\n"
        " CASE WHEN COALESCE(G.retieneInmobiliaria, 1) = 1 THEN 'Inmobiliaria' ELSE 'Propietario' END AS RetenidoPor\n"
        "FROM GastosNuevoAlquiler G\n"
        "INNER JOIN Alquileres A ON (A.idAlquiler = G.idAlquiler)\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble)\n"
        "INNER JOIN Personas Prop ON (Prop.idPersona = I.idPropietario)\n"
        "INNER JOIN Personas Inq ON (Inq.idPersona = A.idInquilino)\n"
        "INNER JOIN TiposDeGastoContrato TG ON (G.idTipoGastoContrato = TG.idTipoGasto)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (G.idTipoGastoContrato = 7) AND (A.idEmpresa = :idEmpresa)\n"
        " AND ((:consideraFechas = 0) OR (G.fechaVto >= :FechaDesde AND G.fechaVto <= :FechaHasta))\n"
        " AND ((:soloPendientes = 0) OR (%1))\n"
        " AND ((:consideraQuienRetiene = 0) OR (COALESCE(G.retieneInmobiliaria, 1) = :retieneInmobiliaria))\n"
        "ORDER BY G.fechaVto, G.idGasto").arg(pendiente));
    SetCampoClave(QStringLiteral("idGasto"));
    // Each of the first three is a switch that disables its condition at 0, so the query starts
    // out unfiltered. AProcesarExecute replaces these values with the state of the controls.
    for (const char *p : {"consideraFechas", "soloPendientes", "consideraQuienRetiene", "retieneInmobiliaria"})
        qInforme->SetParametro(QLatin1String(p), 0);
    DBSGInforme->Modelo()->DefinirColumnas({
        {"fechaVto", "Vencimiento", true, 85, FormatoColumna::Fecha},
        {"TipoDeGasto", "Tipo de gasto", true, 130, FormatoColumna::Texto},
        {"descripcion", "Descripción", true, 160, FormatoColumna::Texto},
        {"monto", "A Devolver", true, 100, FormatoColumna::Importe},
        {"devuelto", "Devuelto", true, 100, FormatoColumna::Importe},
        {"Saldo", "Saldo", true, 100, FormatoColumna::Importe},
        {"fechaVto", "Fecha de Devolución", true, 85, FormatoColumna::Fecha},
        {"DescEstado", "Estado", true, 150, FormatoColumna::Texto},
        {"Propietario", "Propietario", true, 160, FormatoColumna::Texto},
        {"Inquilino", "Inquilino", true, 160, FormatoColumna::Texto},
        {"fechaPago", "Fecha de Pago", true, 85, FormatoColumna::Fecha},
        {"numCarpeta", "Nro de Carpeta", true, 70, FormatoColumna::Texto},
        {"codigo", "Código Inmueble", true, 70, FormatoColumna::Texto},
        {"direccion", "Dirección", true, 180, FormatoColumna::Texto},
        {"RetenidoPor", "Retenido por", true, 100, FormatoColumna::Texto},
    });
    // These texts repeat the literals produced by the CASE expressions in the SQL; a change of
    // wording has to be made in both places.
    DBSGInforme->Modelo()->SetEstados(QStringLiteral("DescEstado"),
                                      {QStringLiteral("Devuelto"), QStringLiteral("Pendiente de devolución")});
    DBSGInforme->Modelo()->SetEstados(QStringLiteral("RetenidoPor"),
                                      {QStringLiteral("Inmobiliaria"), QStringLiteral("Propietario")});
    AImprimir->setVisible(false);

    QHBoxLayout *fila = InformesAlquileres::BarraFiltros(this);
    cbConsideraFechas = new QCheckBox(QStringLiteral("Analizar considerando rango de fechas:"), this);
    cbConsideraFechas->setObjectName(QStringLiteral("cbConsideraFechas"));
    cbConsideraFechas->setChecked(true);
    cbSoloPendientes = new QCheckBox(QStringLiteral("Ver solo depósitos pendientes de devolución"), this);
    cbSoloPendientes->setObjectName(QStringLiteral("cbSoloPendientes"));
    cbSoloPendientes->setChecked(true);
    cbRetenidos = opciones(this, "cbRetenidos",
                           {QStringLiteral("   Todos"), QStringLiteral("   Retenidos por inmobiliaria"),
                            QStringLiteral("   Retenidos por propietario")});
    fila->addWidget(cbConsideraFechas);
    fila->addWidget(cbSoloPendientes);
    fila->addWidget(cbRetenidos);
    fila->addStretch(1);
    // Hides the date box while dates are not considered. These connections come after the controls
    // have their initial values, so building the window does not trigger runs.
    connect(cbConsideraFechas, &QCheckBox::toggled, GBFiltroFechas, &QWidget::setVisible);
    alCambiar(this, cbConsideraFechas, SIGNAL(toggled(bool)));
    alCambiar(this, cbSoloPendientes, SIGNAL(toggled(bool)));
    alCambiar(this, cbRetenidos, SIGNAL(currentIndexChanged(int)));
    alCambiar(this, dtpFechaDesde, SIGNAL(dateChanged(QDate)));
    alCambiar(this, dtpFechaHasta, SIGNAL(dateChanged(QDate)));

    // Three totals in the totals strip.
    if (auto *l = qobject_cast<QHBoxLayout *>(PTotales->layout())) {
        // What the strip already holds is hidden rather than deleted, so pointers to those widgets
        // stay valid. Spacers have no widget and are skipped.
        for (int i = 0; i < l->count(); ++i)
            if (QWidget *w = l->itemAt(i)->widget())
                w->hide();
        // Each caption is paired with the address of the member that will hold its value label, so
        // the loop both creates the label and stores it for AProcesarExecute to update.
        for (auto [texto, etiqueta] : {std::pair<const char *, QLabel **>{"Total a devolver", &lbTotalADevolver},
                                       {"Total devuelto", &lbTotalDevuelto},
                                       {"Saldo", &lbSaldo}}) {
            l->addWidget(new QLabel(QString::fromUtf8(texto) + QStringLiteral(":"), PTotales));
            *etiqueta = new QLabel(QStringLiteral("0,00"), PTotales);
            QFont negrita = (*etiqueta)->font();
            negrita.setBold(true);
            (*etiqueta)->setFont(negrita);
            (*etiqueta)->setMinimumWidth(100);
            (*etiqueta)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->addWidget(*etiqueta);
            l->addSpacing(16);
        }
    }

    AVerDetalles = InformesAlquileres::AccionDeFila(this, QStringLiteral("Ver Detalles"), "AVerDetalles",
                                                    [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

// Starts the range at the current month, from its first to its last day: on 10 February 2024 it
// gives 1 to 29 February.
void TFDepositosDeAlquiler::FormCreate()
{
    const QDate hoy = Reloj::Hoy();
    {
        // Both date edits re-run the report when they change. Their signals are blocked for the
        // whole block, so neither the base set-up nor the two assignments start a run with a
        // half-set range. The dates are set after the base call so that these values stand.
        const QSignalBlocker a(dtpFechaDesde), b(dtpFechaHasta);
        TFFormBaseInforme::FormCreate();
        dtpFechaDesde->setDate(QDate(hoy.year(), hoy.month(), 1));
        dtpFechaHasta->setDate(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    }
}

void TFDepositosDeAlquiler::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("I.direccion"), QStringLiteral("Inq.Nombre"),
                      QStringLiteral("Prop.Nombre"), QStringLiteral("A.numCarpeta")};
    DescripcionesBusqueda = {QStringLiteral("Cod. Inmueble"), QStringLiteral("Dirección"), QStringLiteral("Inquilino"),
                             QStringLiteral("Propietario"), QStringLiteral("Nº de Carpeta")};
    SetCampoBusqueda(QStringLiteral("Inq.Nombre"));
    SetNombreListado(QStringLiteral("Listado de depósitos a devolver por alquiler"));
}

void TFDepositosDeAlquiler::AProcesarExecute()
{
    if (SQLOriginal.isEmpty())
        return;
    AsignarIdEmpresa(*qInforme);
    // One combo feeds two parameters. Position 0 turns the condition off and the second value is
    // ignored; position 1 gives 1 and 1, held by the agency; position 2 gives 1 and 0, held by the
    // owner.
    const int retenidos = cbRetenidos->currentIndex();
    qInforme->SetParametro(QStringLiteral("consideraFechas"), cbConsideraFechas->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("soloPendientes"), cbSoloPendientes->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("consideraQuienRetiene"), retenidos == 0 ? 0 : 1);
    qInforme->SetParametro(QStringLiteral("retieneInmobiliaria"), retenidos == 1 ? 1 : 0);
    TFFormBaseInforme::AProcesarExecute();
    // The totals are read from the grid's model, so they have to follow the base run; before it
    // they would still describe the previous rows.
    lbTotalADevolver->setText(DBSGInforme->Modelo()->TextoTotalDe(QStringLiteral("monto")));
    lbTotalDevuelto->setText(DBSGInforme->Modelo()->TextoTotalDe(QStringLiteral("devuelto")));
    lbSaldo->setText(DBSGInforme->Modelo()->TextoTotalDe(QStringLiteral("Saldo")));
}

void TFDepositosDeAlquiler::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    // Opens the contract of the current deposit, not the deposit itself. The connection is handed
    // over before Inicializar, and the report is re-run only if the editor is accepted.
    TFAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("X"), qInforme->Valor(QStringLiteral("idAlquiler")).toInt());
    if (Modal::Ejecutar(editor) == QDialog::Accepted)
        AProcesarExecute();
}

// ------------------------------------------------------------ programmed concepts

TFInformeConceptosProgramados::TFInformeConceptosProgramados(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FInformeConceptosProgramados"));
    setWindowTitle(QStringLiteral("Listado de conceptos programados"));
    Panel3->setText(QStringLiteral("Listado de conceptos programados"));
    GBFiltroFechas->hide();
    // Template for one half of the union: %1 is the text shown for whom the concept concerns, %2
    // the table it is read from and %3 the condition that lets this half return rows. A null
    // idPagoAplicado means not yet applied.
    const QString parte = QStringLiteral(
        "SELECT '%1' AS concepto, A.idAlquiler, A.numCarpeta, C.descripcion, C.monto, C.mes AS nroMes, C.anio,"
        " C.idPagoAplicado, CASE WHEN C.idPagoAplicado IS NULL THEN 'Aún no aplicado' ELSE 'Aplicado' END AS Estado\n"
        " FROM %2 C INNER JOIN Alquileres A ON (A.idAlquiler = C.idAlquiler)\n"
        " WHERE (A.idEmpresa = :idEmpresa) AND ((:aplicaEn = 0) OR (C.mes = :mes AND C.anio = :anio))\n"
        " AND ((:pendientes = 0) OR (C.idPagoAplicado IS NULL)) AND (%3)\n");
    qInforme->SetSQL(
        QStringLiteral("SELECT * FROM (\n") +
        parte.arg(QStringLiteral("Inquilino"), QStringLiteral("ConceptosProgramadosInquilinos"),
                  QStringLiteral(":todos = 1 OR :soloInquilinos = 1")) +
        QStringLiteral("UNION ALL\n") +
        parte.arg(QStringLiteral("Propietario"), QStringLiteral("ConceptosProgramadosPropietarios"),
                  QStringLiteral(":todos = 1 OR :soloPropietarios = 1")) +
        // Months in calendar order, the latest first.
        QStringLiteral(") X WHERE __FILTRO_DE_BUSQUEDA__ ORDER BY anio DESC, nroMes DESC, concepto, numCarpeta"));
    const QDate hoy = Reloj::Hoy();
    for (auto [p, v] : {std::pair<const char *, int>{"aplicaEn", 1}, {"mes", hoy.month()}, {"anio", hoy.year()},
                        {"pendientes", 1}, {"todos", 1}, {"soloInquilinos", 0}, {"soloPropietarios", 0}})
        qInforme->SetParametro(QLatin1String(p), v);
    // The SQL returns the month number as nroMes, leaving the name mes free for this column with
    // the month's name. Sorting uses the number, otherwise the months would come out
    // alphabetically.
    qInforme->AgregarCampoCalculado(QStringLiteral("mes"), [](const Dataset &q) {
        return QVariant(NombreMes(q.Valor(QStringLiteral("nroMes")).toInt()));
    });
    DBSGInforme->Modelo()->DefinirColumnas({
        {"concepto", "Corresponde a", true, 100, FormatoColumna::Texto},
        {"numCarpeta", "Nro Carpeta", true, 80, FormatoColumna::Texto},
        {"descripcion", "Descripción", true, 260, FormatoColumna::Texto},
        {"mes", "Mes", true, 90, FormatoColumna::Texto},
        {"anio", "Año", true, 60, FormatoColumna::Texto},
        {"monto", "Monto", true, 100, FormatoColumna::Importe},
        {"Estado", "Estado", true, 120, FormatoColumna::Texto},
    });
    AImprimir->setVisible(false);

    QHBoxLayout *fila = InformesAlquileres::BarraFiltros(this);
    cbAplicaEn = new QCheckBox(QStringLiteral("Aplicable en:"), this);
    cbAplicaEn->setObjectName(QStringLiteral("cbAplicaEn"));
    cbAplicaEn->setChecked(true);
    cbMes = opciones(this, "cbMes", {});
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(NombreMes(m));
    // Positions count from 0 and months from 1: March is position 2. AProcesarExecute adds the 1
    // back.
    cbMes->setCurrentIndex(hoy.month() - 1);
    seAnio = new QSpinBox(this);
    seAnio->setObjectName(QStringLiteral("seAnio"));
    seAnio->setRange(1900, 9999);
    seAnio->setValue(hoy.year());
    cbPendientes = new QCheckBox(QStringLiteral("Solo Pendientes"), this);
    cbPendientes->setObjectName(QStringLiteral("cbPendientes"));
    cbPendientes->setChecked(true);
    cbQuienes = opciones(this, "cbQuienes",
                         {QStringLiteral("   Todos"), QStringLiteral("   Solo conceptos de inquilinos"),
                          QStringLiteral("   Solo conceptos de propietarios")});
    for (QWidget *c : std::initializer_list<QWidget *>{cbAplicaEn, cbMes, seAnio, cbPendientes, cbQuienes})
        fila->addWidget(c);
    fila->addStretch(1);
    alCambiar(this, cbAplicaEn, SIGNAL(toggled(bool)));
    alCambiar(this, cbMes, SIGNAL(currentIndexChanged(int)));
    alCambiar(this, seAnio, SIGNAL(valueChanged(int)));
    alCambiar(this, cbPendientes, SIGNAL(toggled(bool)));
    alCambiar(this, cbQuienes, SIGNAL(currentIndexChanged(int)));

    AVerContrato = InformesAlquileres::AccionDeFila(this, QStringLiteral("Ver pagos del contrato"), "AVerContrato",
                                                    [this] { Ejecutar([this] { AVerContratoExecute(); }); });
}

void TFInformeConceptosProgramados::AConfigurarInformeExecute()
{
    // No table alias here, unlike the other reports: the search applies outside the union, where
    // only the output column names exist.
    CamposBusqueda = {QStringLiteral("descripcion")};
    DescripcionesBusqueda = {QStringLiteral("Descripción")};
    SetCampoBusqueda(QStringLiteral("descripcion"));
    SetNombreListado(QStringLiteral("Listado de conceptos programados"));
}

void TFInformeConceptosProgramados::AProcesarExecute()
{
    if (SQLOriginal.isEmpty())
        return;
    AsignarIdEmpresa(*qInforme);
    const int quienes = cbQuienes->currentIndex();
    qInforme->SetParametro(QStringLiteral("aplicaEn"), cbAplicaEn->isChecked() ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("mes"), cbMes->currentIndex() + 1);
    qInforme->SetParametro(QStringLiteral("anio"), seAnio->value());
    qInforme->SetParametro(QStringLiteral("pendientes"), cbPendientes->isChecked() ? 1 : 0);
    // Exactly one of these three is 1 for a selected entry. Position 2 sets only soloPropietarios,
    // which silences the tenants' half of the union.
    qInforme->SetParametro(QStringLiteral("todos"), quienes == 0 ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("soloInquilinos"), quienes == 1 ? 1 : 0);
    qInforme->SetParametro(QStringLiteral("soloPropietarios"), quienes == 2 ? 1 : 0);
    TFFormBaseInforme::AProcesarExecute();
    // Follows the base run so that the total belongs to the rows now shown.
    MostrarTotal(QStringLiteral("monto"));
}

void TFInformeConceptosProgramados::AVerContratoExecute()
{
    if (!HayFilas()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ningún alquiler."));
        return;
    }
    if (InformesAlquileres::AbrirConsolaDePagos(this, qInforme->Valor(QStringLiteral("idAlquiler")).toInt(), false)) {
        // Created before the re-run and alive until the block ends, so it spans the whole reload
        // of the dataset.
        PosicionGuardada posicion(*qInforme);
        AProcesarExecute();
    }
}

// ------------------------------------------------------------ active alarms

TFInformeAlarmasAlquiler::TFInformeAlarmasAlquiler(QWidget *parent) : TFFormBaseInforme(parent)
{
    setObjectName(QStringLiteral("FInformeAlarmasAlquiler"));
    setWindowTitle(QStringLiteral("Listado de alarmas de alquiler activas"));
    Panel3->setText(QStringLiteral("Listado de alarmas de alquiler activas"));
    GBFiltroFechas->hide();
    PTotales->hide();
    // The key idAlarma identifies the alarm set on a contract, while idAlarmaGenerica leads to the
    // general alarm whose description is shown. Only active alarms are read, and this window adds
    // no filter bar, so the company is the one parameter set here.
    qInforme->SetSQL(QStringLiteral(
        "SELECT AA.idAlarma, AA.idAlquiler, AA.activa, AA.descripcion, AA.idAlarmaGenerica, A.numCarpeta,\n"
        " Inq.Nombre AS Inquilino, AL.descripcion AS Alarma\n"
        "FROM AlarmasDeAlquiler AA\n"
        "INNER JOIN Alquileres A ON (A.idAlquiler = AA.idAlquiler)\n"
        "INNER JOIN Personas Inq ON (Inq.idPersona = A.idInquilino)\n"
        "INNER JOIN Alarmas AL ON (AL.idAlarma = AA.idAlarmaGenerica)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND (AA.activa = 1) AND (A.idEmpresa = :idEmpresa)\n"
        "ORDER BY A.numCarpeta, AA.idAlarma"));
    SetCampoClave(QStringLiteral("idAlarma"));
    DBSGInforme->Modelo()->DefinirColumnas({{"numCarpeta", "Nro Carpeta", true, 80, FormatoColumna::Texto}, {"Inquilino", "Inquilino", true, 200, FormatoColumna::Texto},
                                            {"Alarma", "Alarma", true, 200, FormatoColumna::Texto},
                                            {"descripcion", "Descripción", true, 320, FormatoColumna::Texto}});
    AImprimir->setVisible(false);
    AVerDetalles = InformesAlquileres::AccionDeFila(this, QStringLiteral("Ver detalles "), "AVerDetalles",
                                                    [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
}

void TFInformeAlarmasAlquiler::AConfigurarInformeExecute()
{
    CamposBusqueda = {QStringLiteral("Inq.Nombre"), QStringLiteral("AL.descripcion")};
    DescripcionesBusqueda = {QStringLiteral("Inquilino"), QStringLiteral("Alarma")};
    SetCampoBusqueda(QStringLiteral("Inq.Nombre"));
    SetNombreListado(QStringLiteral("Listado de alarmas de alquiler activas"));
}

void TFInformeAlarmasAlquiler::AProcesarExecute()
{
    if (SQLOriginal.isEmpty())
        return;
    AsignarIdEmpresa(*qInforme);
    TFFormBaseInforme::AProcesarExecute();
}

// Shows the alarms of the selected row's contract. Since AbrirConsolaDePagos returns true after
// showing alarms, the list is then read again, and an alarm that is no longer active drops out of
// it.
void TFInformeAlarmasAlquiler::AVerDetallesExecute()
{
    if (!HayFilas()) {
        MensajeInformacion(QStringLiteral("No se seleccionó ninguna alarma."));
        return;
    }
    if (InformesAlquileres::AbrirConsolaDePagos(this, qInforme->Valor(QStringLiteral("idAlquiler")).toInt(), true)) {
        PosicionGuardada posicion(*qInforme);
        AProcesarExecute();
    }
}
