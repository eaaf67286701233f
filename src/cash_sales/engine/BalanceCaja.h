#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

class Dataset;
struct ContextoDeTrabajo;

// The profit balance of the agency for a period: what it earned, by
// concept, against what it spent through the collecting entities marked to
// count as expense, with the monthly summary and the fee division among
// partners.
//
// Every concept is one set of dated rows (fecha, concepto, total) defined
// once, each row's amount in cents as its detail shows it (a short stay's
// commission of 7,3333 % is computed to four decimals and counted as the
// detail shows it): its total and its detail read the same rows with the
// same filters, so a detail always adds up to its total, and the balance's
// totals, the monthly summary and the fee division add those same rows. Each
// grid is one set-based query over the period.
//
// Entry concepts (column Codigo):
//   9999 "Total Administración": per paid tenant payment, the collected rent
//        × its commission percentage, and per payment on account of it,
//        (amount − late fee) × the payment's percentage, each rounded to
//        whole units (half away from zero);
//   9998 "Total Honorarios": the contract expenses of type 1 (fees) paid;
//   9997 "Total Punitorios": the late fees of paid tenant payments and of
//        their payments on account;
//   9996 "Total Administración Alq. Temporales": short-stay collections ×
//        their commission percentage;
//   9995 "Total Comisión sobre Gastos": the lines of paid tenant payments
//        that count in the commission × the payment's percentage;
//   an entity id: per entity that counts as income (sumaComoEntrada), its
//        entries and exits (an exit subtracts) and its quotes counted in
//        cash; the exits of an entity that also divides profit are its
//        partner's withdrawals: they count once, as that partner's
//        Descuento in the fee division, and not here.
// Without bank deposits, 9999 and 9997 leave out the collections deposited
// in a bank; the other concepts do not depend on it. 9999 to 9996 are always
// listed (0 when nothing counts), the others only when they have rows.
//
// Exit rows (Codigo the entity's id): per entity that counts as expense
// (restaComoSalida), and again per entity that divides profit
// (divideGanancias), its entries and exits signed by direction. The exit
// total adds only the first group: partner withdrawals are listed, not
// subtracted.
namespace BalanceCaja {

enum Codigo {
    Administracion = 9999,
    Honorarios = 9998,
    Punitorios = 9997,
    AdministracionTemporales = 9996,
    ComisionGastos = 9995
};

struct Filtro {
    QDate desde;
    QDate hasta;
    bool consideraFechas = true;
    bool depositadoEnBanco = true;
};

// A statement and its bound values.
struct Consulta {
    QString sql;
    Parametros parametros;
};

// The amount rounded to whole units, halves away from zero (92.55 → 93).
Importe RedondearUnidades(const Importe &monto);
// Rounds an integer product `producto` (SQL) divided by `divisor` to a whole
// number, halves away from zero, the same on both engines.
QString SqlDivisionRedondeada(const QString &producto, qint64 divisor);

// The name of a concept code (9995 to 9999); empty for any other.
QString NombreConcepto(int codigo);

// The statements behind the lists below (the measurements time them bare).
Consulta ConsultaEntradas(const ContextoDeTrabajo &ctx, const Filtro &f);
Consulta ConsultaSalidas(const ContextoDeTrabajo &ctx, const Filtro &f);
Consulta ConsultaResumenMensual(const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta);
Consulta ConsultaSocios(const ContextoDeTrabajo &ctx, const Filtro &f);

// --- entries
// Codigo, concepto, total: the grid of the entries, in the order of the
// codes above, then the entities by name.
QList<QVariantList> Entradas(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// fecha, concepto, total of one entry concept, by date.
Consulta ConsultaDetalleEntradas(const ContextoDeTrabajo &ctx, const Filtro &f, int codigo);

// Codigo, fecha, concepto, total of every row of the concepts 9995 to 9999
// (not the entities), by date.
Consulta ConsultaConceptos(const ContextoDeTrabajo &ctx, const Filtro &f);

// --- exits
// Codigo, concepto, total, restaComoSalida (1 when it counts in the total).
QList<QVariantList> Salidas(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// The exit total: the rows of the entities that count as expense.
Importe TotalSalidas(const QList<QVariantList> &salidas);
// fecha, concepto, total of one entity's entries and exits, by date.
Consulta ConsultaDetalleSalidas(const ContextoDeTrabajo &ctx, const Filtro &f, int idRecaudadora);

// --- monthly summary
struct Mes {
    int mes = 0; // 1 to 12
    int anio = 0;
    QDate inicio;
    QDate fin;
    Importe ingresos;
    Importe egresos; // 0 or negative
    Importe Margen() const { return ingresos + egresos; }
};
// One row per calendar month from the month of `desde` to that of `hasta`,
// both included (none when the first comes after the last).
std::vector<Mes> MesesDelPeriodo(const QDate &desde, const QDate &hasta);
// Adds each dated amount, as its detail shows it (in cents), to the month
// that holds its date (0 or above to the incomes, below 0 to the expenses);
// amounts outside every month are left out.
void AcumularEnMeses(std::vector<Mes> &meses, const std::vector<std::pair<QDate, Importe>> &montos);
// The dated amounts of the monthly summary: every entry concept with the
// bank deposits, and the entries and exits of the entities that count as
// expense or divide profit (each movement once).
std::vector<std::pair<QDate, Importe>> MontosResumenMensual(Conexion &c, const ContextoDeTrabajo &ctx,
                                                            const QDate &desde, const QDate &hasta);

// --- fee division
struct Socio {
    int idRecaudadora = 0;
    QString nombre;
    Importe porcentaje;
    QVariant descuento; // its entries and exits of the period; Null when none
    Importe honorarios;
    Importe saldo;      // honorarios + descuento
};
// The agency's entities that divide profit, by name, with their entries and
// exits of the period.
std::vector<Socio> Socios(Conexion &c, const ContextoDeTrabajo &ctx, const Filtro &f);
// Divides `total` (the balance's Saldo) among the partners, in cents
// (RepartirImporte: with percentages that make 100 the shares add up to the
// total):
// - each one's share is total × its percentage / 100;
// - when `idRecaudadoraMitad` is one of them, that entity takes half of
//   `administracion` (the 9999 total) and the rest of the total is divided
//   among the others in proportion to their percentages (equally when all
//   are 0), so that the shares add up to the total; with no other partner it
//   takes the whole total.
void DividirHonorarios(std::vector<Socio> &socios, const Importe &total, const Importe &administracion,
                       int idRecaudadoraMitad);

}
