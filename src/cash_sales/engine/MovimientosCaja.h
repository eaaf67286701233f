#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Dataset;

// The money movements of the agency's general cash book.
//
// Every kind of movement is defined once (TiposMovimientoCaja): its source
// table, which of its rows are money that reached or left the cash, its date,
// signed amount (incomes 0 or positive, expenses negative), description and
// the filters it honours. The listing, the stamping of a closing, the totals
// of a closing and the closing detail all read those definitions, so a row is
// listed, stamped and counted the same way everywhere, and only once.
//
// Kind codes (column TipoMovimeinto of the rows): 1 paid tenant payment,
// 2 payment on account of a tenant payment, 3 rent advance, 4 short-stay
// collection, 5 contract expense collected, 6 extra cash entry or exit,
// 7 owner settlement, 8 quote counted in cash, 9 short-stay owner settlement.
namespace MovimientosCaja {

enum Tipo {
    PagoAlquiler = 1,
    PagoACuenta = 2,
    AdelantoAlquiler = 3,
    AlquilerTemporal = 4,
    GastoContrato = 5,
    EntradaSalida = 6,
    LiquidacionPropietario = 7,
    Presupuesto = 8,
    LiquidacionAlquilerTemporal = 9
};

// The group of sources each "incluir" box of the cash window selects.
enum class Grupo { Alquileres, AlquileresTemporales, Gastos, EntradasSalidas, Liquidaciones, Presupuestos };

// One kind of movement. Every expression is SQL written in code; the source
// table's columns are qualified with the table's own name, so that
// `condicion` also serves the closing's UPDATE of that table.
struct TipoMovimiento {
    int codigo = 0;
    Grupo grupo = Grupo::Alquileres;
    QString tabla;        // the stamped source table
    QString condicion;    // which of its rows are cash movements (over `tabla` only)
    QString uniones;      // joins for the texts and the entity filter
    QString movimiento;   // name of the kind (text 18)
    QString detalle;      // description (cut to 179)
    QString total;        // signed amount
    QString fecha;
    QString hora;         // "hh:mm" or ''
    QString idMovimiento; // the id the movement's owner window opens
    QString depositado;   // flag of a collection deposited in a bank; empty when none
    QString recaudadora;  // the collecting entity of the movement
    // Tables that come with another part of the program (short stays): while
    // they are not in the database the cash book has none of these movements.
    QStringList tablasDeOtraParte;
};

// Every kind the cash book knows, in code order.
const std::vector<TipoMovimiento> &TiposMovimientoCaja();
const TipoMovimiento *BuscarTipo(int codigo);
// The kinds whose tables the connected database has.
std::vector<const TipoMovimiento *> TiposDisponibles(Conexion &c);

// The filters of the general cash (the window's "Filtrar movimientos").
struct Filtro {
    int idRecaudadora = -1;       // -1 every entity
    int idTipoGastoContrato = -1; // -1 every contract-expense type
    bool incluirAlquileres = true;
    bool incluirAlquileresTmp = true;
    bool incluirGastos = true;
    bool incluirES = true;
    bool incluirLiquidaciones = true;
    bool incluirPresupuestos = true;
    // Contract expenses charged inside a tenant payment are already part of
    // that payment's amount: with this on they are not listed; with it off
    // they are listed for reference with amount 0.
    bool soloGastosFueraDeMes = true;
    bool soloMovsAbiertos = true;
    bool consideraFechas = true;
    // Off leaves out the collections deposited in a bank.
    bool depositadoEnBanco = true;
    QDate fechaDesde;
    QDate fechaHasta;
    // Above 0: only the movements stamped by that closing (every other
    // filter keeps its default).
    int idCierre = 0;

    bool IncluyeGrupo(Grupo g) const;
    // Every box checked and both lookups on "all" (dates are not a filter).
    bool SinFiltros() const;
};

// The filter of the closing detail: every movement the closing stamped.
Filtro FiltroDeCierre(int idCierre);
// Every open movement of the agency, whatever its date.
Filtro FiltroMovimientosAbiertos();

// The movement rows (GetMovimientosCaja, GetMovimientosCierre): columns
// Movimiento, Detalle, Total, Fecha, Usuario, Hora, IdMovimiento,
// TipoMovimeinto, idCierre and Banco, ordered by date and time. The
// statement text and its bound values, for the current agency.
struct Consulta {
    QString sql;
    Parametros parametros;
};
Consulta ConsultaMovimientos(Conexion &c, const Filtro &filtro, int idEmpresa);
// Opens `destino` with the rows of the filter.
void AbrirMovimientos(Dataset &destino, Conexion &c, const Filtro &filtro, int idEmpresa);
// Puts movement rows (columns Fecha, Hora, TipoMovimeinto, IdMovimiento) in
// date and time order, then kind and id, and goes to the first one.
void OrdenarMovimientos(Dataset &destino);

// The movement rows carry each amount in cents, as the movement's own window
// shows it (SqlComoSeMuestra over the stored amount): a tenant payment of
// 364 301,0652 stored is a row of 364 301,07, what its receipt printed.
// Totals are the sums of the rows as shown, never the stored amounts added
// and rounded once.
struct Totales {
    Importe ingresos; // sum of the amounts 0 or above
    Importe egresos;  // sum of the negative amounts (0 or negative)
    Importe Saldo() const { return ingresos + egresos; }
};
// The totals of the rows of the filter, in one query.
Totales CalcularTotales(Conexion &c, const Filtro &filtro, int idEmpresa);
// The totals of the rows of a movement statement (a column Total), each row
// in cents as it is shown, in one query; nothing for an empty statement.
Totales TotalesDeMovimientos(Conexion &c, const QString &sql, const Parametros &p);

// The open movements of the agency as the cash window lists them without
// filters, whatever their date: how many, and the dates of the first and the
// last (invalid when none is open). A window whose period leaves some out
// does not show what a closing would stamp.
struct MovimientosAbiertos {
    int cantidad = 0;
    QDate primera;
    QDate ultima;
};
MovimientosAbiertos ResumenMovimientosAbiertos(Conexion &c, int idEmpresa);

// The closing stamps: every open movement of the agency, of every kind,
// takes the closing's id (inside the caller's transaction). Returns the
// number of rows stamped.
int Sellar(Conexion &c, int idCierre, int idEmpresa);
// Clears the stamp of exactly the rows that carry the closing's id.
int QuitarSello(Conexion &c, int idCierre, int idEmpresa);

}
