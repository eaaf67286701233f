#pragma once
#include "cash_sales/engine/MovimientosCaja.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Conexion;
class Dataset;

// The money movements of the agency's consortia (the consortium cash book).
//
// Six sources, each defined once (TiposMovimientoConsorcios): its table, the
// column that holds the consortium closing's stamp, which of its rows a
// closing stamps (every row of the consortium's money, so that a closing
// freezes them), which of those count as money in the cash book, its date,
// signed amount (incomes 0 or positive, expenses negative), description,
// exclusion mark and the filters it honours. The listing, the stamping and
// un-stamping of a closing, the closing's totals and its detail all read
// these definitions, so a row is listed, stamped and counted the same way
// everywhere.
//
// Kind codes (column TipoMovimeinto of the rows):
//   101 payment of a unit debit (CO_PagosMovimiento): + total paid; the
//       texts of a settlement's payments list ("Cobro Liquidación ", receipt -
//       debit concept - consortium - unit)
//   102 owner current-account entry of a consortium (MovimientosCtaCte,
//       kind 'E'): + amount
//   103 consortium expense that does not come from a payment order
//       (CO_Egresos): - (comunes + extra + otros); the reserve fund is money
//       charged to the units, not paid out, as in the consortium's balance,
//       so an expense of the reserve fund alone is stamped but not listed
//   104 extra money movement (CO_GastosExtrasConsorcio): its signed amount
//   106 cash entry or exit of a collecting entity exclusive to consortia
//       (ENTRADA_SALIDA): + amount for 'E', - for 'S'
//   107 payment order (CO_OrdenesDePago): - total; listed once approved (a
//       pending or annulled order paid nothing), stamped in any state so
//       that approving the closing approves its pending orders (but by the
//       first closing, which is approved as it is made: its pending orders
//       stay open for the next one)
// ENTRADA_SALIDA and MovimientosCtaCte keep the consortium stamp in
// idCierreCO (their idCierre belongs to the general cash); the consortium
// tables in idCierre. No statement here touches a general closing's stamp.
namespace MovimientosCajaConsorcios {

enum Tipo {
    PagoUnidad = 101,
    EntradaCtaCte = 102,
    GastoDirecto = 103,
    MovimientoExtra = 104,
    EntradaSalida = 106,
    OrdenDePago = 107
};

// The box of "Incluir al procesar" that selects each source.
enum class Grupo {
    Liquidaciones,    // "Cobros de Liquidaciones": 101, 102
    EntradasSalidas,  // "Entradas y Salidas": 103, 104, 106
    OrdenesDePago     // "Ordenes de pago aprobadas": 107
};

// One source. Every expression is SQL written in code; the table's own
// columns are qualified with its name, so that `condicion` also serves the
// closing's UPDATE of that table.
struct TipoMovimiento {
    int codigo = 0;
    Grupo grupo = Grupo::Liquidaciones;
    QString tabla;       // the stamped source table
    QString clave;       // its key column (the IdMovimiento of the rows)
    QString sello;       // the column of the consortium closing's stamp
    QString condicion;   // which of its rows a closing stamps (over `tabla` only)
    QString enCaja;      // which of those are listed and counted as money (over `tabla` only)
    // Which rows a closing stamps only so that its approval acts on them
    // (pending payment orders); empty when none.
    QString aprobadosConElCierre;
    QString uniones;     // joins for the texts
    QString movimiento;  // name of the kind
    QString detalle;     // description (cut to 255)
    QString total;       // signed amount
    QString fecha;
    QString hora;
    QString excluido;    // 1 for a movement kept out of the formal cash
    QString depositado;  // flag of a collection deposited in a bank; empty when none
};

// Every source, in code order.
const std::vector<TipoMovimiento> &TiposMovimientoConsorcios();
const TipoMovimiento *BuscarTipo(int codigo);

// The filters of the consortium cash ("Filtrar movimientos").
struct Filtro {
    bool incluirLiquidaciones = true; // 101, 102
    bool incluirES = true;            // 103, 104, 106
    bool incluirOrdenesDePago = true; // 107
    bool soloMovsAbiertos = true;
    // 0 formal movements only, 1 excluded ones only, -1 all.
    int verMovsTipo = -1;
    // Off leaves out the collections deposited in a bank.
    bool depositadoEnBanco = true;
    bool consideraFechas = false;
    QDate fechaDesde;
    QDate fechaHasta;
    // Above 0: only the movements stamped by that consortium closing (the
    // other filters keep their defaults).
    int idCierre = 0;
    // With tipo and idMovimiento above 0: only that row of that source.
    int tipo = 0;
    int idMovimiento = 0;

    bool IncluyeGrupo(Grupo g) const;
    // What a closing takes: every open movement of every source, formal and
    // excluded, deposited or not, whatever its date.
    bool SinFiltros() const;
};

// Every open movement of the agency, whatever its date.
Filtro FiltroMovimientosAbiertos();
// Every movement the consortium closing stamped.
Filtro FiltroDeCierre(int idCierre);

// The movement rows (GetMovimientosCajaConsorcios): columns Movimiento,
// Detalle, Total, Fecha, Usuario, Hora, IdMovimiento, TipoMovimeinto,
// idCierre and excluirDeCaja. The statement and its values.
MovimientosCaja::Consulta ConsultaMovimientos(const Filtro &filtro, int idEmpresa);
// Opens `destino` with the rows of the filter, in date and time order.
void AbrirMovimientos(Dataset &destino, Conexion &c, const Filtro &filtro, int idEmpresa);
// The totals of the rows of the filter, in one query.
MovimientosCaja::Totales CalcularTotales(Conexion &c, const Filtro &filtro, int idEmpresa);

// The closing's stamps, inside the caller's transaction: every open
// movement of the agency, of every source, takes the closing's id; without
// `conPendientes` (a closing approved as it is made) the rows that only its
// approval would take (pending payment orders) stay open. Returns the
// number of rows stamped.
int Sellar(Conexion &c, int idCierre, int idEmpresa, bool conPendientes = true);
// Tests only: runs inside Sellar once the rows of a source (its code) are
// stamped, before the next source.
extern std::function<void(int tipo)> GanchoSellado;
// Clears the stamp of exactly the rows that carry the closing's id, under
// the same conditions. Returns the number of rows opened.
int QuitarSello(Conexion &c, int idCierre, int idEmpresa);
// True when the row of that source is one a closing stamps (its source's
// condition holds), stamped or not.
bool EsMovimientoDeCaja(Conexion &c, int idEmpresa, int tipo, int idMovimiento);
// Stamps one open movement of a source (inside the caller's transaction);
// throws ErrorConcurrencia when the row is not an open movement of the
// agency any more.
void SellarMovimiento(Conexion &c, int idCierre, int idEmpresa, int tipo, int idMovimiento);
// Clears the stamp of one movement of a source that carries the closing's
// id (inside the caller's transaction); throws ErrorConcurrencia when it
// does not carry it.
void QuitarSelloDeMovimiento(Conexion &c, int idCierre, int idEmpresa, int tipo, int idMovimiento);
// Copies into the closing's detail (CierresDeCajaConsorciosDet) the rows of
// the filter, in one statement per call; returns how many. With
// `soloLasQueFaltan` a row the detail already lists (its source and id) is
// not copied again.
int CopiarADetalle(Conexion &c, int idCierre, const Filtro &filtro, int idEmpresa, bool soloLasQueFaltan = false);

}
