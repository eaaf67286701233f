#pragma once
#include "cash_sales/engine/BalanceCaja.h"
#include "cash_sales/engine/CajaAlquileres.h"
#include "cash_sales/engine/CajaVentas.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/engine/UnidadesDeNegocio.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QObject>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// The data module of a cash book: each cash window creates its own and frees
// it when it closes. It holds the lookups of the filters, the movement rows
// of the last processing and their split into incomes and expenses, the
// side-by-side print sets, and the closings with the movements of one
// closing. Every query is scoped to the current agency.
class TFDMCaja : public QObject
{
    Q_OBJECT
public:
    // `conexion`: the connection to work on (the main one when null).
    explicit TFDMCaja(QObject *parent = nullptr, Conexion *conexion = nullptr);
    ~TFDMCaja() override;

    Conexion &Con() const;
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // --- lookups, opened at creation (DataModuleCreate)
    // IdRecaudadora -1 "-- Generalizado --", then the agency's entities not
    // exclusive to consortia, by name.
    Dataset *qRecaudadoras = nullptr;
    // IdMoneda -1 "-- Todas las Monedas --", then every currency by id.
    Dataset *qMonedas = nullptr;
    // IdTipoGasto -1 "-- TODOS --", then the contract-expense types by name.
    Dataset *qTiposGastoContrato = nullptr;
    // IdUN -1 "-- TODAS --", 1 "Administración", 2 "Locación", 3 "Compra y
    // Venta", 4 "Proyecto y dirección de obra", 5 "Egresos".
    Dataset *qUnidadDeNegocios = nullptr;

    // --- movements
    Dataset *qAllMovimientos = nullptr;       // rows of the last processing
    Dataset *qAllMovimientosCierre = nullptr; // rows of the closing opened
    Dataset *qCierresDeCaja = nullptr;        // the agency's closings, newest number first
    // Fecha, Hora, Detalle, Total, Usuario, idMovimiento, TipoMovimiento.
    Dataset *CDS_AllMovs_Entradas = nullptr;
    Dataset *CDS_AllMovs_Salidas = nullptr;
    // Fecha, Hora, Detalle, Total, Usuario.
    Dataset *CDS_AllMovs_Entradas_Cierre = nullptr;
    Dataset *CDS_AllMovs_Salidas_Cierre = nullptr;
    // The income side (Fecha, Hora, Detalle, Total, Usuario) and the expense
    // side (FechaS, HoraS, DetalleS, TotalS, UsuarioS) on the same lines.
    Dataset *CDS_AllMovs_Impresion = nullptr;
    Dataset *CDS_AllMovs_Impresion_Cierre = nullptr;

    void DataModuleCreate(const ContextoDeTrabajo &ctx);

    // Reopens qAllMovimientos with the filter (the general cash's rows).
    void ProcesarMovimientos(const ContextoDeTrabajo &ctx, const MovimientosCaja::Filtro &filtro);
    // ProcesarMovimientos, then the closings.
    void ProcesarCaja(const ContextoDeTrabajo &ctx, const MovimientosCaja::Filtro &filtro);
    // The filter of the last processing.
    const MovimientosCaja::Filtro &FiltroActual() const { return m_filtro; }

    // Rows below 0 go to the expenses, every other one (0 included) to the
    // incomes, in the order of the source.
    void SepararMovimientos();
    void ArmarImpresionMovimientos();

    void RefrescarCierres(const ContextoDeTrabajo &ctx);

    // The movements a general closing stamped, split into incomes and expenses.
    void AbrirMovimientosCierre(const ContextoDeTrabajo &ctx, int idCierre);
    void SepararMovimientosCierre();
    void ArmarImpresionMovimientosCierre();

    // --- the sales cash (CajaVentas): collections, pending and overdue
    // instalments, and their totals per currency (Moneda, Total).
    Dataset *qPagosVentas = nullptr;
    Dataset *qCobrosPendientesVentas = nullptr;
    Dataset *qCobrosVencidosVentas = nullptr;
    Dataset *CDSTotalPagos = nullptr;            // "TOTAL PAGOS"
    Dataset *CDSTotalCobrosPendientes = nullptr; // "TOTAL COBROS PENDIENTES"
    Dataset *CDSTotalEsperado = nullptr;         // "TOTAL ESPERADO": collected plus pending
    // Reopens the three lists of the agency `idEmpresa` with the filter and
    // computes the totals; overdue means due before `hoy`.
    void ProcesarCajaVentas(const CajaVentas::Filtro &filtro, int idEmpresa, const QDate &hoy);

    // --- the rental cash (CajaAlquileres): each list of the period and its
    // totals per currency (Moneda, Total).
    Dataset *qPagosInquilinos = nullptr;
    Dataset *qpagosAProp = nullptr;
    Dataset *qLiquidacionesAProp = nullptr;
    Dataset *qMovimientosE = nullptr;
    Dataset *qMovimientosS = nullptr;       // amounts negated
    Dataset *qHonorariosAlq = nullptr;      // fees of the owner payments
    Dataset *qHonorariosLiquidacion = nullptr; // fees of the settlements
    Dataset *qTotalesInq = nullptr;
    Dataset *qTotalesProp = nullptr;
    Dataset *qTotalesLiqAProp = nullptr;
    Dataset *qTotalesE = nullptr;
    Dataset *qTotalesS = nullptr;
    Dataset *qTotalHonorariosAlq = nullptr;
    Dataset *qTotalHonorariosLiq = nullptr;
    // The net rental cash: collections less owner payments (qTotalesAlq) or
    // less settlements (qTotalesLiquidacion), plus entries, less exits.
    Dataset *qTotalesAlq = nullptr;
    Dataset *qTotalesLiquidacion = nullptr;
    void ProcesarCajaAlquileres(const ContextoDeTrabajo &ctx, const CajaAlquileres::Filtro &filtro);

    // --- profit balance (BalanceCaja)
    Dataset *qEntradasBalance = nullptr;        // Codigo, concepto, total
    Dataset *qDetalleEntradasBalance = nullptr; // fecha, concepto, total of the current entry row
    Dataset *qSalidasBalance = nullptr;         // Codigo, concepto, total, restaComoSalida
    Dataset *qDetalleSalidasBalance = nullptr;  // fecha, concepto, total of the current exit row
    // idRecaudadora, nombre, porcentajeGanancias, Descuento, Honorarios, Saldo
    Dataset *qDivisionHonorarios = nullptr;
    // mes, anio, totalIngresos, totalEgresos, margen, fechaIniMes, fechaFinMes
    Dataset *CDS_Resumen_Mensual = nullptr;
    // The same with "month - year" labels and the expenses made positive.
    Dataset *CDS_ResumenMensual_Chart = nullptr;

    // Reopens the entries and exits of the balance (and their details, which
    // follow the current row of each), and the fee division when the agency
    // divides its fees.
    void ProcesarBalance(const ContextoDeTrabajo &ctx, bool depositadoEnBanco, const QDate &desde, const QDate &hasta,
                         bool consideraFechas = true);
    const BalanceCaja::Filtro &FiltroBalance() const { return m_filtroBalance; }
    // The sum of the entries, the exit total (the entities that count as
    // expense) and their balance.
    Importe TotalEntradasBalance() const;
    Importe TotalSalidasBalance() const { return m_totalSalidas; }
    Importe SaldoBalance() const { return TotalEntradasBalance() + m_totalSalidas; }
    // The total of the entry row with that code (0 when none); the entries
    // stay on their first row.
    Importe TotalEntradaPorCodigo(int codigo);
    // Builds the monthly summary of the period and its chart copy.
    void ArmarResumenMensual(const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta);
    // Reopens the details of the current entry and exit rows.
    void AbrirDetallesBalance();

    // --- business units (UnidadesDeNegocio)
    Dataset *qAjustesUN = nullptr;           // the agency's adjustments, newest first
    // Fecha, concepto, UnidadNegocio, importe, UN, porcUN1 .. porcUN4
    Dataset *CDS_AllMovs_UN = nullptr;
    // UnidadNegocio, TotalIngresos, TotalEgresos, Margen: units 1 to 4, then "Egresos"
    Dataset *CDS_Balance_UN = nullptr;
    Dataset *CDS_Balance_UN_Chart = nullptr; // the four unit rows
    Dataset *CDS_Mensual_UN = nullptr;       // as CDS_Resumen_Mensual
    Dataset *CDS_Mensual_UN_Chart = nullptr;
    void ProcesarUnidadesDeNegocio(const ContextoDeTrabajo &ctx, int unidadDeNegocio, const QDate &desde,
                                   const QDate &hasta, const UnidadesDeNegocio::Reparto &porDefecto);
    void RefrescarAjustesUN(const ContextoDeTrabajo &ctx);
    void ArmarMensualUnidadesDeNegocio(const QDate &desde, const QDate &hasta);
    static QString NombreUnidadDeNegocio(int unidad) { return UnidadesDeNegocio::NombreUnidadDeNegocio(unidad); }

    // Splits movement rows by the sign of Total into an income and an
    // expense dataset, each with its own fields (both the same ones).
    static void SepararPorSigno(const Dataset &origen, Dataset &entradas, Dataset &salidas);

private:
    void abrirDetalleEntradas();
    void abrirDetalleSalidas();

    Conexion *m_conexion;
    bool m_cargandoBalance = false;
    ContextoDeTrabajo m_ctxBalance;
    BalanceCaja::Filtro m_filtroBalance;
    Importe m_totalSalidas;
    MovimientosCaja::Filtro m_filtro;
};
