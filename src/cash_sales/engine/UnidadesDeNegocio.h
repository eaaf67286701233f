#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class Conexion;
class Dataset;
class GrabacionUnica;
struct ContextoDeTrabajo;
struct TParametros;

// The profit of the agency by business unit: every income belongs to one of
// four units and every expense (unit 5) is spread over the four by the
// percentages of the adjustment that covers its date, or the default split
// 44 / 26 / 18 / 12.
namespace UnidadesDeNegocio {

enum Unidad {
    Administracion = 1,
    Locacion = 2,
    CompraVenta = 3,
    ProyectoObra = 4,
    Egresos = 5
};

// 1 "Administración", 2 "Locación", 3 "Compra y Venta", 4 "Proyecto y
// dirección de obra", 5 "Egresos", any other "Desconocido".
QString NombreUnidadDeNegocio(int unidad);

// The split of an expense over units 1 to 4 (percent values).
using Reparto = std::array<Importe, 4>;
Reparto RepartoPorDefecto();

// The entity whose movements count for each unit, from the agency's
// settings (-1 or 0 when none).
struct Entidades {
    int ingresosAdministracion = -1; // recaudadoraUnidadIAP
    int ingresosLocacion = -1;       // recaudadoraUnidadIT
    int ingresosVentas = -1;         // recaudadoraUnidadIV
    int ingresosObras = -1;          // recaudadoraUnidadEC
    int gastosFijos = -1;            // recaudadoraUnidadGF
    int salidas = -1;                // recaudadoraUnidadSE
    static Entidades DeParametros(const TParametros &p);
};

// The sources of the analysis, each read once.
enum class Origen {
    ComisionAdministracion, // administration commission on collected rent (balance 9999)
    Punitorios,             // late fees of tenant payments (9997)
    ComisionGastos,         // commission on the lines of tenant payments (9995)
    HonorariosContrato,     // contract fees (9998)
    ComisionTemporales,     // short-stay commission (9996)
    EntradaSalida,          // an extra cash entry or exit, by its collecting entity
    Presupuesto,            // a quote counted in cash, by its collecting entity
    GastoFijoEmpresa        // the payment of an agency fixed expense
};

// The unit a movement of a source counts for, 0 when it counts for none.
// `idRecaudadora` is the movement's collecting entity (-1 none).
int Clasificar(Origen origen, int idRecaudadora, const Entidades &e);

// One movement of the period, as GetMovimientosDashboardUN returns it.
struct Movimiento {
    QDate fecha;
    QString concepto;
    Importe total; // incomes positive, expenses negative; in cents, as listed
    int unidad = 0;
    std::array<std::optional<Importe>, 4> porcentajes; // expenses: the covering adjustment's, none without one
};

// One adjustment of the split.
struct Ajuste {
    int idAjusteUN = 0;
    QDate desde;
    QDate hasta;
    Reparto porcentajes;
};
// The adjustment that covers the date: the one with the highest id among
// those whose period holds it; none when no adjustment covers it.
const Ajuste *AjusteQueCubre(const std::vector<Ajuste> &ajustes, const QDate &fecha);
std::vector<Ajuste> LeerAjustes(Conexion &c, const ContextoDeTrabajo &ctx);

// GetMovimientosDashboardUN: the movements of the period (bank deposits
// always in), classified (Clasificar), of every unit (-1) or of one; by
// date. One query per source, set-based.
std::vector<Movimiento> Movimientos(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &desde, const QDate &hasta,
                                    int unidad);

// The analysis of the movements.
struct Analisis {
    std::array<Importe, 4> ingresos; // per unit 1 to 4
    std::array<Importe, 4> egresos;  // the expense share of each unit (positive for an expense)
    Importe totalEgresos;           // the expenses (negative)
};
// Adds up the movements; each expense is spread over the four units as
// importe × porcentaje / 100 × (−1) in cents (RepartirImporte: with
// percentages that make 100 the shares add up to the expense), with the
// default percentage in place of a missing one. The percentages used are
// written into the movements.
Analisis Analizar(std::vector<Movimiento> &movimientos, const Reparto &porDefecto);

// --- adjustments (the cash module's rights)
void AbrirAjustes(Dataset &ajustes, Conexion &c, const ContextoDeTrabajo &ctx);
// Records an adjustment; returns its id. The percentages need not add up
// to 100. One whose key (`grabacion`) an earlier attempt recorded writes
// nothing and returns the adjustment written then; one that follows an
// attempt of unknown outcome that had stored another content writes its
// dates and percentages over the adjustment that attempt recorded
// (GrabacionUnica).
int AgregarAjuste(Conexion &c, const ContextoDeTrabajo &ctx, const Ajuste &ajuste, GrabacionUnica &grabacion);
void EliminarAjuste(Conexion &c, const ContextoDeTrabajo &ctx, int idAjusteUN);

}
