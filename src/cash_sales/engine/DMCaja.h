#pragma once
#include "cash_sales/engine/CajaVentas.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/engine/MovimientosCajaConsorcios.h"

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

    void DataModuleCreate();

    // Reopens qAllMovimientos with the filter (the general cash's rows).
    void ProcesarMovimientos(const MovimientosCaja::Filtro &filtro);
    // ProcesarMovimientos, then the closings.
    void ProcesarCaja(const MovimientosCaja::Filtro &filtro);
    // The filter of the last processing.
    const MovimientosCaja::Filtro &FiltroActual() const { return m_filtro; }

    // Rows below 0 go to the expenses, every other one (0 included) to the
    // incomes, in the order of the source.
    void SepararMovimientos();
    void ArmarImpresionMovimientos();

    void RefrescarCierres();
    void ActualizarCierres() { RefrescarCierres(); }

    // The movements a general closing stamped, split into incomes and expenses.
    void AbrirMovimientosCierre(int idCierre);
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

    // --- consortium cash (the consortium cash window's own instance; the
    // split fills the same incomes and expenses sets as the general cash)
    Dataset *qAllMovimientosConsorcios = nullptr; // rows of the last processing
    Dataset *qCierresDeCajaConsorcios = nullptr;  // the agency's closings, newest number first
    Dataset *qMovimientosCierreConsorcios = nullptr; // the stored detail of the closing opened

    // Reopens qAllMovimientosConsorcios with the filter.
    void ProcesarCajaConsorcios(const MovimientosCajaConsorcios::Filtro &filtro);
    const MovimientosCajaConsorcios::Filtro &FiltroConsorcios() const { return m_filtroConsorcios; }
    void SepararMovimientosConsorcios();
    void RefrescarCierresConsorcios();
    void ActualizarCierresConsorcios() { RefrescarCierresConsorcios(); }
    // The stored detail of a consortium closing (verMovsTipo 0 formal rows,
    // 1 excluded ones, -1 all), split into the closing's incomes and expenses.
    void AbrirMovimientosCierreConsorcios(int idCierre, int verMovsTipo);
    void SepararMovimientosCierreConsorcios();
    // Approve or disapprove a consortium closing (with its payment orders);
    // `mensaje` receives the result text, or "No se pudo realizar la
    // operación." and the error. True when it was written.
    bool AprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje);
    bool DesaprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje);

private:
    Conexion *m_conexion;
    MovimientosCaja::Filtro m_filtro;
    MovimientosCajaConsorcios::Filtro m_filtroConsorcios;
};
