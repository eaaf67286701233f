/*
 * Feeds the cash windows: it runs the queries of the general, sales and rental cash, the profit
 * balance and the business units, and reshapes their rows into in-memory datasets for grids,
 * charts and printing. Each processing method opens its source lists first and then derives totals
 * or splits from the rows just loaded, so the order inside them matters. The general movements go
 * through separate steps that the caller runs in order: process, split by sign, build the print
 * set. The balance keeps its context and filter as members, because its detail queries run again
 * whenever the current row changes.
 */
#include "cash_sales/engine/DMCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/Usuario.h"
#include "cash_sales/engine/CierresCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"

#include <vector>

namespace {

// The general list's columns in the order it reads them, so that its rows
// pass to the incomes and expenses as they are (see separar).
const QStringList CamposMovimiento{"Movimiento", "Detalle", "Total", "Fecha", "Usuario",
                                   "Hora", "idMovimiento", "TipoMovimiento", "idCierre", "Banco"};
// These names serve both as the fields of the closing split and as the lookup keys for each side
// of a print line, so a name added here must also exist in CamposMovimiento and needs two more
// entries in CamposImpresion.
const QStringList CamposCierre{"Fecha", "Hora", "Detalle", "Total", "Usuario"};
// cargarMeses fills these by position, so a change of order here has to be made in both of its row
// lists too.
const QStringList CamposMensual{"mes", "anio", "totalIngresos", "totalEgresos", "margen", "fechaIniMes", "fechaFinMes"};
const QStringList CamposBalanceUN{"UnidadNegocio", "TotalIngresos", "TotalEgresos", "Margen"};

// The month rows of a summary and their chart copy ("month - year", the
// expenses made positive).
void cargarMeses(const std::vector<BalanceCaja::Mes> &meses, Dataset &resumen, Dataset &grafico)
{
    QList<QVariantList> filas, barras;
    for (const BalanceCaja::Mes &m : meses) {
        filas << QVariantList{NombreMes(m.mes), m.anio, m.ingresos.AVariant(), m.egresos.AVariant(),
                              m.Margen().AVariant(), m.inicio, m.fin};
        // Only the label and the sign of the expenses differ from the summary row: expenses of
        // -300 become a bar of 300, while the margin is passed unchanged.
        barras << QVariantList{NombreMes(m.mes) + QStringLiteral(" - ") + QString::number(m.anio), m.anio,
                               m.ingresos.AVariant(), (-m.egresos).AVariant(), m.Margen().AVariant(), m.inicio, m.fin};
    }
    resumen.CargarFilas(filas);
    grafico.CargarFilas(barras);
    resumen.Primero();
    grafico.Primero();
}

// Reuses one dataset for a query whose text and parameters change from call to call. The
// parameters are assigned as a whole, so none of the previous query's values stay behind.
void abrirConsulta(Dataset &d, Conexion &c, const BalanceCaja::Consulta &q)
{
    d.Cerrar();
    d.SetSQL(q.sql);
    d.ParametrosConsulta() = q.parametros;
    d.Abrir(c);
}

// The first five names take the income side and the five ending in S the expense side, in the
// order of CamposCierre. armarImpresion writes its values by position and relies on that.
const QStringList CamposImpresion{"Fecha",  "Hora",  "Detalle",  "Total",  "Usuario",
                                  "FechaS", "HoraS", "DetalleS", "TotalS", "UsuarioS"};

// The parent owns the dataset, which is why the module's destructor deletes nothing itself. Fields
// are defined here only for sets loaded with CargarFilas; with an empty list the fields are left
// to whatever opens or fills the dataset later.
Dataset *nuevo(QObject *padre, const QStringList &campos = {})
{
    auto *d = new Dataset(padre);
    if (!campos.isEmpty())
        d->DefinirCampos(campos);
    return d;
}

// Splits the movement rows by the sign of Total into the destinations'
// fields (the list spells the kind "TipoMovimeinto"); a Null total is read as
// 0 (an income). A row that already has the destinations' fields in their
// order and its total as a stored integer (signed, or unsigned as the
// server's driver reads a positive one) is shared with the list, not copied;
// any other is built field by field.
void separar(const Dataset &origen, Dataset &entradas, Dataset &salidas)
{
    const QStringList campos = entradas.Campos();
    const int cTotal = origen.IndiceCampo("Total");
    // Maps each destination column to its source column, negative when the source lacks the field.
    // For the closing fields and a source in the order of CamposMovimiento this is 3, 5, 1, 2, 4,
    // and since five columns are not ten, mismoOrden is false and each row is rebuilt.
    std::vector<int> desde;
    bool mismoOrden = campos == salidas.Campos() && campos.size() == origen.CantidadCampos();
    for (int k = 0; k < campos.size(); ++k) {
        const bool tipo = campos[k].compare(QStringLiteral("TipoMovimiento"), Qt::CaseInsensitive) == 0;
        desde.push_back(origen.IndiceCampo(tipo ? QStringLiteral("TipoMovimeinto") : campos[k]));
        mismoOrden = mismoOrden && desde.back() == k;
    }
    QList<QVariantList> ingresos, egresos;
    const int n = origen.CantidadFilas();
    ingresos.reserve(n);
    egresos.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QVariant &total = origen.ValorEn(i, cTotal);
        const Importe importe = Importe::DesdeVariant(total);
        QList<QVariantList> &destino = importe.Signo() < 0 ? egresos : ingresos;
        // The test is made row by row because the type of Total can differ between rows even when
        // the columns line up.
        if (mismoOrden && (total.typeId() == QMetaType::LongLong || total.typeId() == QMetaType::ULongLong)) {
            destino.append(origen.ValoresEn(i));
            continue;
        }
        QVariantList fila;
        fila.reserve(campos.size());
        // Total is written from the parsed amount instead of copied, so a Null total arrives as a
        // zero amount. A field missing from the source stays Null in the destination.
        for (const int c : desde)
            fila << (c >= 0 && c == cTotal ? importe.AVariant() : (c >= 0 ? origen.ValorEn(i, c) : QVariant()));
        destino.append(std::move(fila));
    }
    entradas.CargarFilas(ingresos);
    salidas.CargarFilas(egresos);
    entradas.Primero();
    salidas.Primero();
}

// Incomes and expenses side by side: line i holds the i-th income and the
// i-th expense; the shorter side leaves its columns empty.
void armarImpresion(const Dataset &entradas, const Dataset &salidas, Dataset &impresion)
{
    // With 3 incomes and 5 expenses there are 5 lines, and the last two have their five income
    // columns Null.
    const int n = std::max(entradas.CantidadFilas(), salidas.CantidadFilas());
    QList<QVariantList> filas;
    filas.reserve(n);
    for (int i = 0; i < n; ++i) {
        QVariantList fila;
        for (const Dataset *lado : {&entradas, &salidas}) {
            const bool hay = i < lado->CantidadFilas();
            // Columns are looked up by name because the movement sets and the closing sets hold
            // these five fields in different positions.
            for (const QString &campo : CamposCierre)
                fila << (hay ? lado->ValorEn(i, lado->IndiceCampo(campo)) : QVariant());
        }
        filas.append(fila);
    }
    impresion.CargarFilas(filas);
    impresion.Primero();
}
}

// Creates the datasets, wires the balance details and sets the lookup SQL, but runs no query, so
// the connection can still be changed with SetConexion before DataModuleCreate. The business units
// are the one lookup filled here, since their rows are fixed.
TFDMCaja::TFDMCaja(QObject *parent, Conexion *conexion) : QObject(parent), m_conexion(conexion)
{
    qRecaudadoras = nuevo(this);
    qMonedas = nuevo(this);
    qTiposGastoContrato = nuevo(this);
    qUnidadDeNegocios = nuevo(this, {"IdUN", "Nombre"});
    qAllMovimientos = nuevo(this);
    qAllMovimientosCierre = nuevo(this);
    qCierresDeCaja = nuevo(this);
    CDS_AllMovs_Entradas = nuevo(this, CamposMovimiento);
    CDS_AllMovs_Salidas = nuevo(this, CamposMovimiento);
    CDS_AllMovs_Entradas_Cierre = nuevo(this, CamposCierre);
    CDS_AllMovs_Salidas_Cierre = nuevo(this, CamposCierre);
    CDS_AllMovs_Impresion = nuevo(this, CamposImpresion);
    CDS_AllMovs_Impresion_Cierre = nuevo(this, CamposImpresion);
    qPagosVentas = nuevo(this);
    qCobrosPendientesVentas = nuevo(this);
    qCobrosVencidosVentas = nuevo(this);
    CDSTotalPagos = nuevo(this, {"Moneda", "Total"});
    CDSTotalCobrosPendientes = nuevo(this, {"Moneda", "Total"});
    CDSTotalEsperado = nuevo(this, {"Moneda", "Total"});
    // The loop goes over the addresses of the members because it has to assign the pointers
    // themselves; a loop over their values would leave the members null.
    for (Dataset **d : {&qPagosInquilinos, &qpagosAProp, &qLiquidacionesAProp, &qMovimientosE, &qMovimientosS,
                        &qHonorariosAlq, &qHonorariosLiquidacion})
        *d = nuevo(this);
    for (Dataset **d : {&qTotalesInq, &qTotalesProp, &qTotalesLiqAProp, &qTotalesE, &qTotalesS, &qTotalHonorariosAlq,
                        &qTotalHonorariosLiq, &qTotalesAlq, &qTotalesLiquidacion})
        *d = nuevo(this, {"Moneda", "Total"});
    qEntradasBalance = nuevo(this, {"Codigo", "concepto", "total"});
    qDetalleEntradasBalance = nuevo(this);
    qSalidasBalance = nuevo(this, {"Codigo", "concepto", "total", "restaComoSalida"});
    qDetalleSalidasBalance = nuevo(this);
    qDivisionHonorarios =
        nuevo(this, {"idRecaudadora", "nombre", "porcentajeGanancias", "Descuento", "Honorarios", "Saldo"});
    CDS_Resumen_Mensual = nuevo(this, CamposMensual);
    CDS_ResumenMensual_Chart = nuevo(this, CamposMensual);
    qAjustesUN = nuevo(this);
    CDS_AllMovs_UN = nuevo(this, {"Fecha", "concepto", "UnidadNegocio", "importe", "UN", "porcUN1", "porcUN2",
                                  "porcUN3", "porcUN4"});
    CDS_Balance_UN = nuevo(this, CamposBalanceUN);
    CDS_Balance_UN_Chart = nuevo(this, CamposBalanceUN);
    CDS_Mensual_UN = nuevo(this, CamposMensual);
    CDS_Mensual_UN_Chart = nuevo(this, CamposMensual);
    // Each detail follows the current row of its side.
    connect(qEntradasBalance, &Dataset::FilaActualCambiada, this, [this] {
        // Loading a list and moving it to its first row can change the current row.
        // ProcesarBalance raises the flag meanwhile, so no detail is queried for a half-loaded
        // balance.
        if (!m_cargandoBalance)
            abrirDetalleEntradas();
    });
    connect(qSalidasBalance, &Dataset::FilaActualCambiada, this, [this] {
        if (!m_cargandoBalance)
            abrirDetalleSalidas();
    });

    // The extra orden column keeps the general row first: it has 0 and the entities 1, so sorting
    // by column 3 and then by name cannot mix it in among them. COALESCE keeps entities whose
    // exclusivoConsorcios is Null.
    qRecaudadoras->SetSQL(
        "SELECT -1 AS IdRecaudadora, '-- Generalizado --' AS nombre, 0 AS orden\n"
        "UNION ALL\n"
        "SELECT idRecaudadora, Nombre, 1 FROM EntidadesRecaudadoras\n"
        "WHERE idEmpresa = :idEmpresa AND COALESCE(exclusivoConsorcios, 0) <> 1\n"
        "ORDER BY 3, 2");
    qMonedas->SetSQL("SELECT -1 AS IdMoneda, '-- Todas las Monedas --' AS Nombre\n"
                     "UNION ALL\n"
                     "SELECT idMoneda, Nombre FROM Monedas\n"
                     "ORDER BY 1");
    qTiposGastoContrato->SetSQL("SELECT -1 AS IdTipoGasto, '-- TODOS --' AS nombre, 0 AS orden\n"
                                "UNION ALL\n"
                                "SELECT idTipoGasto, descripcion, 1 FROM TiposDeGastoContrato\n"
                                "ORDER BY 3, 2");
    // The closing that starts the series has no start of its own: the list
    // shows none rather than the placeholder date it is stored with.
    qCierresDeCaja->SetSQL("SELECT C.idCierre, C.nro, " + CierresCaja::SqlInicioDelCierre(QStringLiteral("C")) +
                           ",\n"
                           "       C.fechaFin, C.horaFin, C.saldoAnt,\n"
                           "       C.totalIngresos, C.totalEgresos, C.saldo, C.fechaAlta, C.idUsuario, U.Nombre AS Usuario\n"
                           "FROM CierresDeCaja C JOIN Usuarios U ON U.idUsuario = C.idUsuario\n"
                           "WHERE C.idEmpresa = :idEmpresa\n"
                           "ORDER BY C.nro DESC");
    qUnidadDeNegocios->CargarFilas({{-1, "-- TODAS --"},
                                    {1, "Administración"},
                                    {2, "Locación"},
                                    {3, "Compra y Venta"},
                                    {4, "Proyecto y dirección de obra"},
                                    {5, "Egresos"}});
}

TFDMCaja::~TFDMCaja() = default;

// The connection is resolved again on each call, so a change through SetConexion applies from the
// next query on, while datasets already open keep their rows.
Conexion &TFDMCaja::Con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Opens the filter lookups, which have no rows from the database until this runs. Closing before
// opening lets it be called again for another agency.
void TFDMCaja::DataModuleCreate(const ContextoDeTrabajo &ctx)
{
    for (Dataset *d : {qRecaudadoras, qTiposGastoContrato}) {
        d->Cerrar();
        d->SetParametro("idEmpresa", ctx.idEmpresa);
        d->Abrir(Con());
    }
    qMonedas->Cerrar();
    qMonedas->Abrir(Con());
    qUnidadDeNegocios->Primero();
}

// Loads the rows but does not split them: the income and expense sets keep the previous split
// until SepararMovimientos is called. The filter is stored before the query runs, so FiltroActual
// returns the requested filter even if opening fails.
void TFDMCaja::ProcesarMovimientos(const ContextoDeTrabajo &ctx, const MovimientosCaja::Filtro &filtro)
{
    m_filtro = filtro;
    MovimientosCaja::AbrirMovimientos(*qAllMovimientos, Con(), filtro, ctx.idEmpresa);
}

void TFDMCaja::ProcesarCaja(const ContextoDeTrabajo &ctx, const MovimientosCaja::Filtro &filtro)
{
    ProcesarMovimientos(ctx, filtro);
    RefrescarCierres(ctx);
}

void TFDMCaja::SepararMovimientos()
{
    qAllMovimientos->DeshabilitarControles();
    separar(*qAllMovimientos, *CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas);
    qAllMovimientos->Primero();
    qAllMovimientos->HabilitarControles();
}

// Reads the two split sets, not qAllMovimientos, so SepararMovimientos has to run first or the
// print set shows the earlier split.
void TFDMCaja::ArmarImpresionMovimientos()
{
    armarImpresion(*CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas, *CDS_AllMovs_Impresion);
}

void TFDMCaja::RefrescarCierres(const ContextoDeTrabajo &ctx)
{
    // The closings shown stay until the new ones are read.
    qCierresDeCaja->SetParametro("idEmpresa", ctx.idEmpresa);
    // The constructor's own text names only idEmpresa as a parameter; this value belongs to the
    // closing-start expression that CierresCaja contributes to the query.
    qCierresDeCaja->SetParametro("inicioSerie", CierresCaja::FechaInicial());
    qCierresDeCaja->Abrir(Con());
}

// Unlike ProcesarMovimientos, this also splits the rows at once, so the closing's income and
// expense sets match the closing just opened. The print set is still a separate step.
void TFDMCaja::AbrirMovimientosCierre(const ContextoDeTrabajo &ctx, int idCierre)
{
    MovimientosCaja::AbrirMovimientos(*qAllMovimientosCierre, Con(), MovimientosCaja::FiltroDeCierre(idCierre),
                                      ctx.idEmpresa);
    SepararMovimientosCierre();
}

void TFDMCaja::SepararMovimientosCierre()
{
    qAllMovimientosCierre->DeshabilitarControles();
    separar(*qAllMovimientosCierre, *CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre);
    qAllMovimientosCierre->Primero();
    qAllMovimientosCierre->HabilitarControles();
}

void TFDMCaja::ArmarImpresionMovimientosCierre()
{
    armarImpresion(*CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre, *CDS_AllMovs_Impresion_Cierre);
}

// The totals are computed from the lists just opened, so the three queries come first. The date
// hoy affects only the overdue list, which has no total of its own. With 100 collected and 40
// pending in one currency, the expected total is 140.
void TFDMCaja::ProcesarCajaVentas(const CajaVentas::Filtro &filtro, int idEmpresa, const QDate &hoy)
{
    CajaVentas::AbrirPagos(*qPagosVentas, Con(), idEmpresa, filtro);
    CajaVentas::AbrirCobrosPendientes(*qCobrosPendientesVentas, Con(), idEmpresa, filtro);
    CajaVentas::AbrirCobrosVencidos(*qCobrosVencidosVentas, Con(), idEmpresa, filtro, hoy);
    const QList<QVariantList> pagos = CajaVentas::TotalesPorMoneda(*qPagosVentas, QStringLiteral("monto"));
    const QList<QVariantList> pendientes =
        CajaVentas::TotalesPorMoneda(*qCobrosPendientesVentas, QStringLiteral("Saldo"));
    CDSTotalPagos->CargarFilas(pagos);
    CDSTotalCobrosPendientes->CargarFilas(pendientes);
    CDSTotalEsperado->CargarFilas(CajaVentas::SumarTotales(pagos, pendientes));
    for (Dataset *d : {CDSTotalPagos, CDSTotalCobrosPendientes, CDSTotalEsperado})
        d->Primero();
}

void TFDMCaja::ProcesarCajaAlquileres(const ContextoDeTrabajo &ctx, const CajaAlquileres::Filtro &filtro)
{
    CajaAlquileres::AbrirPagosInquilinos(*qPagosInquilinos, Con(), ctx, filtro);
    CajaAlquileres::AbrirPagosAPropietarios(*qpagosAProp, Con(), ctx, filtro);
    CajaAlquileres::AbrirLiquidaciones(*qLiquidacionesAProp, Con(), ctx, filtro);
    CajaAlquileres::AbrirMovimientos(*qMovimientosE, Con(), ctx, filtro, QStringLiteral("E"));
    CajaAlquileres::AbrirMovimientos(*qMovimientosS, Con(), ctx, filtro, QStringLiteral("S"));
    // This list is derived from the owner payments already loaded, with no connection passed, so
    // qpagosAProp must be open by now.
    CajaAlquileres::HonorariosDePagos(*qpagosAProp, *qHonorariosAlq);
    CajaAlquileres::AbrirHonorariosLiquidaciones(*qHonorariosLiquidacion, Con(), ctx, filtro);
    const auto totales = [](const Dataset *d, const char *campo) {
        return CajaVentas::TotalesPorMoneda(*d, QString::fromLatin1(campo));
    };
    const QList<QVariantList> inq = totales(qPagosInquilinos, "ACuenta");
    const QList<QVariantList> prop = totales(qpagosAProp, "Monto");
    const QList<QVariantList> liq = totales(qLiquidacionesAProp, "Monto");
    const QList<QVariantList> entradas = totales(qMovimientosE, "Monto");
    const QList<QVariantList> salidas = totales(qMovimientosS, "Monto");
    qTotalesInq->CargarFilas(inq);
    qTotalesProp->CargarFilas(prop);
    qTotalesLiqAProp->CargarFilas(liq);
    qTotalesE->CargarFilas(entradas);
    qTotalesS->CargarFilas(salidas);
    qTotalHonorariosAlq->CargarFilas(totales(qHonorariosAlq, "Honorarios"));
    qTotalHonorariosLiq->CargarFilas(totales(qHonorariosLiquidacion, "Honorarios"));
    // The two nets share collections, entries and exits and differ only in what is paid out: owner
    // payments here, settlements in the next one. The exits come from a list with negated amounts,
    // so their totals go in already carrying that sign. The fee totals take no part in either net.
    qTotalesAlq->CargarFilas(CajaAlquileres::Neto(inq, prop, entradas, salidas));
    qTotalesLiquidacion->CargarFilas(CajaAlquileres::Neto(inq, liq, entradas, salidas));
    for (Dataset *d : {qTotalesInq, qTotalesProp, qTotalesLiqAProp, qTotalesE, qTotalesS, qTotalHonorariosAlq,
                       qTotalHonorariosLiq, qTotalesAlq, qTotalesLiquidacion})
        d->Primero();
}

// Public entry to the file's own split, for callers with their own datasets. Both destinations
// must have their fields defined beforehand, because the column mapping is built from them.
void TFDMCaja::SepararPorSigno(const Dataset &origen, Dataset &entradas, Dataset &salidas)
{
    separar(origen, entradas, salidas);
}

// ------------------------------------------------------------ profit balance

void TFDMCaja::ProcesarBalance(const ContextoDeTrabajo &ctx, bool depositadoEnBanco, const QDate &desde,
                               const QDate &hasta, bool consideraFechas)
{
    // Context and filter are kept as copies because the detail queries need them later, when the
    // user moves to another row and no caller is there to pass them.
    m_ctxBalance = ctx;
    m_filtroBalance.desde = desde;
    m_filtroBalance.hasta = hasta;
    m_filtroBalance.consideraFechas = consideraFechas;
    m_filtroBalance.depositadoEnBanco = depositadoEnBanco;
    {
        // The details are opened once, after both lists are loaded.
        m_cargandoBalance = true;
        const QList<QVariantList> salidas = BalanceCaja::Salidas(Con(), ctx, m_filtroBalance);
        qEntradasBalance->CargarFilas(BalanceCaja::Entradas(Con(), ctx, m_filtroBalance));
        qSalidasBalance->CargarFilas(salidas);
        // Taken from the same rows as the exit list, but it covers only the entities that count as
        // expense, so it may differ from the sum of the column. It must be set before SaldoBalance
        // is used below. That method adds it, so it carries its own sign: 1000 of entries and -300
        // give 700.
        m_totalSalidas = BalanceCaja::TotalSalidas(salidas);
        qEntradasBalance->Primero();
        qSalidasBalance->Primero();
        m_cargandoBalance = false;
    }
    AbrirDetallesBalance();
    if (ctx.parametros.usaDivisionHonorarios) {
        std::vector<BalanceCaja::Socio> socios = BalanceCaja::Socios(Con(), ctx, m_filtroBalance);
        // The balance and the administration entry are read from the lists loaded above, so the
        // division has to stay after them. The partners are then read back to build the rows.
        BalanceCaja::DividirHonorarios(socios, SaldoBalance(), TotalEntradaPorCodigo(BalanceCaja::Administracion),
                                       ctx.parametros.recaudadoraMitadComisiones);
        QList<QVariantList> filas;
        for (const BalanceCaja::Socio &s : socios)
            filas << QVariantList{s.idRecaudadora, s.nombre, s.porcentaje.AVariant(), s.descuento,
                                  s.honorarios.AVariant(), s.saldo.AVariant()};
        qDivisionHonorarios->CargarFilas(filas);
        qDivisionHonorarios->Primero();
    } else {
        // Clears the division, so an agency that does not use it never sees rows left from an
        // earlier processing.
        qDivisionHonorarios->CargarFilas({});
    }
}

void TFDMCaja::AbrirDetallesBalance()
{
    abrirDetalleEntradas();
    abrirDetalleSalidas();
}

// Uses the context and filter stored by ProcesarBalance, not the ones of the window at this
// moment. When the list is empty there is no current row and the detail is closed, so it cannot go
// on showing the previous one. The exit side works the same way with its own list and query.
void TFDMCaja::abrirDetalleEntradas()
{
    if (qEntradasBalance->FilaActual() >= 0)
        abrirConsulta(*qDetalleEntradasBalance, Con(),
                      BalanceCaja::ConsultaDetalleEntradas(m_ctxBalance, m_filtroBalance,
                                                           qEntradasBalance->Valor(QStringLiteral("Codigo")).toInt()));
    else
        qDetalleEntradasBalance->Cerrar();
}

void TFDMCaja::abrirDetalleSalidas()
{
    if (qSalidasBalance->FilaActual() >= 0)
        abrirConsulta(*qDetalleSalidasBalance, Con(),
                      BalanceCaja::ConsultaDetalleSalidas(m_ctxBalance, m_filtroBalance,
                                                          qSalidasBalance->Valor(QStringLiteral("Codigo")).toInt()));
    else
        qDetalleSalidasBalance->Cerrar();
}

Importe TFDMCaja::TotalEntradasBalance() const
{
    return TotalColumna(*qEntradasBalance, QStringLiteral("total"));
}

// Not a plain read: it moves the entries back to their first row, which loses the user's position
// and is why it is not const. The code is expected once; if two rows shared it, the last one's
// total would be returned, not their sum.
Importe TFDMCaja::TotalEntradaPorCodigo(int codigo)
{
    Importe total;
    for (int i = 0; i < qEntradasBalance->CantidadFilas(); ++i)
        if (qEntradasBalance->Valor(i, QStringLiteral("Codigo")).toInt() == codigo)
            total = LeerImporte(qEntradasBalance->Valor(i, QStringLiteral("total")));
    qEntradasBalance->Primero();
    return total;
}

// Works from its own query and dates, so it neither needs ProcesarBalance first nor takes account
// of the filter stored there.
void TFDMCaja::ArmarResumenMensual(const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta)
{
    std::vector<BalanceCaja::Mes> meses = BalanceCaja::MesesDelPeriodo(desde, hasta);
    BalanceCaja::AcumularEnMeses(meses, BalanceCaja::MontosResumenMensual(Con(), ctx, desde, hasta));
    cargarMeses(meses, *CDS_Resumen_Mensual, *CDS_ResumenMensual_Chart);
}

// ------------------------------------------------------------ business units

void TFDMCaja::RefrescarAjustesUN(const ContextoDeTrabajo &ctx)
{
    UnidadesDeNegocio::AbrirAjustes(*qAjustesUN, Con(), ctx);
}

void TFDMCaja::ProcesarUnidadesDeNegocio(const ContextoDeTrabajo &ctx, int unidadDeNegocio, const QDate &desde,
                                         const QDate &hasta, const UnidadesDeNegocio::Reparto &porDefecto)
{
    using namespace UnidadesDeNegocio;
    std::vector<Movimiento> movimientos = Movimientos(Con(), ctx, desde, hasta, unidadDeNegocio);
    const Analisis a = Analizar(movimientos, porDefecto);
    QList<QVariantList> filas;
    for (const Movimiento &m : movimientos) {
        // The values follow the field order of CDS_AllMovs_UN: the unit goes in twice, as name and
        // as number, and the percentages come last. The concept is cut to 250 characters.
        QVariantList fila{m.fecha, m.concepto.left(250), NombreUnidadDeNegocio(m.unidad), m.total.AVariant(), m.unidad};
        for (const std::optional<Importe> &p : m.porcentajes)
            fila << (p ? p->AVariant() : QVariant());
        filas << fila;
    }
    CDS_AllMovs_UN->CargarFilas(filas);
    CDS_AllMovs_UN->Primero();
    QList<QVariantList> balance;
    // Units are numbered from 1 and the arrays from 0, so unit 3 reads slot 2. Expenses are
    // subtracted here, so 900 of income and 200 of expenses leave 700; the monthly rows, in
    // contrast, hold expenses with a minus sign.
    for (int u = Administracion; u <= ProyectoObra; ++u) {
        const Importe ingresos = a.ingresos[size_t(u - 1)], egresos = a.egresos[size_t(u - 1)];
        balance << QVariantList{NombreUnidadDeNegocio(u), ingresos.AVariant(), egresos.AVariant(),
                                (ingresos - egresos).AVariant()};
    }
    // The chart is loaded before the next line appends the general expenses row, which has no
    // income or margin. Moving this below would add a fifth entry to the chart.
    CDS_Balance_UN_Chart->CargarFilas(balance);
    balance << QVariantList{NombreUnidadDeNegocio(Egresos), QVariant(), a.totalEgresos.AVariant(), QVariant()};
    CDS_Balance_UN->CargarFilas(balance);
    CDS_Balance_UN->Primero();
    CDS_Balance_UN_Chart->Primero();
    // Has to come after CDS_AllMovs_UN is loaded, because the monthly figures are built from its
    // rows.
    ArmarMensualUnidadesDeNegocio(desde, hasta);
}

// Adds up the movements already in CDS_AllMovs_UN and queries nothing. Calling it alone with a
// wider period therefore brings in no further movements; ProcesarUnidadesDeNegocio has to load
// them first, and its unit filter carries over to these months.
void TFDMCaja::ArmarMensualUnidadesDeNegocio(const QDate &desde, const QDate &hasta)
{
    std::vector<BalanceCaja::Mes> meses = BalanceCaja::MesesDelPeriodo(desde, hasta);
    std::vector<std::pair<QDate, Importe>> montos;
    for (int i = 0; i < CDS_AllMovs_UN->CantidadFilas(); ++i)
        montos.emplace_back(LeerFecha(CDS_AllMovs_UN->Valor(i, QStringLiteral("Fecha"))),
                            LeerImporte(CDS_AllMovs_UN->Valor(i, QStringLiteral("importe"))));
    BalanceCaja::AcumularEnMeses(meses, montos);
    cargarMeses(meses, *CDS_Mensual_UN, *CDS_Mensual_UN_Chart);
}
