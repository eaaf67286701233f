#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class Conexion;

// The rules of short-stay rentals shared by the stay editor, the
// availability list, the month calendar and the owner settlement.
//
// A stay occupies the nights from its entry date to the night before its exit
// date: it ends the morning of the exit date, so another stay of the same
// property may enter that day. Only reserved and occupied stays hold their
// nights; finished and cancelled ones leave them free.
namespace Temporarios {

// Whole days between the entry and the exit date (0 when either is invalid
// or the exit is not after the entry).
int Noches(const QDate &inicio, const QDate &fin);

// The one overlap rule: the nights of [inicioA, finA) and [inicioB, finB)
// share at least one night. Stays back to back (one leaves the day the other
// enters) do not overlap.
bool SeSuperponen(const QDate &inicioA, const QDate &finA, const QDate &inicioB, const QDate &finB);
// The stay holds the night that starts on `dia`.
bool CubreNoche(const QDate &inicio, const QDate &fin, const QDate &dia);
// Reserved (1) and occupied (2) stays hold their nights.
bool OcupaNoches(int idEstado);

// "Reservado el ", "Ocupado el ", "Finalizado el " or "Cancelado el " and
// the date as dd/MM/yy; "No Definido" for any other state.
QString TextoEstado(int idEstado, const QDate &fechaUltimoEstado);

// The address of a property as the short-stay lists show it: `direccion`
// alone when `piso` is blank, otherwise followed by " - Nro:" and the first
// four characters of `numero`, " Piso:" and the first two of `piso`, " Dto:"
// and the first three of `dpto`.
QString DireccionInmueble(const QString &direccion, const QString &numero, const QString &piso,
                          const QString &dpto);

// The percent of a payment line the agency keeps: 100 when the line is not
// handed over to the owner, the stay's commission when it is and is included
// in the commission, 0 when it is handed over without commission.
Importe ComisionDeLinea(bool liquidar, bool incluirEnComision, const Importe &porcComisionEstadia);
// The agency's fee on a line: monto x comision / 100.
Importe Honorarios(const Importe &monto, const Importe &comision);

// The money of a stay, the one computation the editor, the list and the
// receipt show:
//  - nights: whole days from the entry to the exit date (Noches);
//  - subtotal: price per night x nights;
//  - commission per night: price per night x commission / 100 (0 when the
//    commission is not above 0);
//  - total: subtotal + the services; balance: total - paid.
struct TotalesEstadia {
    int noches = 0;
    Importe subtotal;
    Importe comisionPorNoche;
    Importe servicios;
    Importe total;
    Importe pagado;
    Importe saldo;
};
TotalesEstadia CalcularTotales(const QDate &ingreso, const QDate &egreso, const Importe &precioDia,
                               const Importe &porcComision, const Importe &servicios, const Importe &pagado);

// The ranges the stay's amounts are taken in: price per night and
// commission from 0 to 999 999 999, a payment line or a service from
// -99 999 999 to 999 999 999.
inline constexpr qint64 kMaximoImporte = 999999999;
inline constexpr qint64 kMinimoLinea = -99999999;
// The lines ("- ...") of the values outside those ranges; empty when every
// value is in range. `pagos` and `servicios` are the amounts of the lines.
QStringList ImportesFueraDeRango(const Importe &precioDia, const Importe &porcComision, const QList<Importe> &pagos,
                                 const QList<Importe> &servicios);

// A stay as the overlap checks, the availability and the calendar see it.
struct Estadia {
    int idAlquiler = 0;
    int idInmueble = 0;
    int idEstado = 0;
    QDate inicio;
    QDate fin;
    QString horaFin;
    QDate fechaUltimoEstado;
    QString codigo; // the property's code
};

// The stays of the agency's property (every property of the agency when
// idInmueble is -1) whose nights may touch [desde, hasta]: entry on or before
// `hasta` and exit on or after `desde`, of every state, active ones first,
// then by entry date. With `bloquear` the rows are read with a lock (inside
// the caller's transaction).
std::vector<Estadia> EstadiasDelPeriodo(Conexion &c, int idEmpresa, int idInmueble, const QDate &desde,
                                        const QDate &hasta, bool bloquear = false);

// The reserved or occupied stays of the property, other than `idExcluido`,
// whose nights overlap [inicio, fin).
std::vector<Estadia> Superposiciones(Conexion &c, int idEmpresa, int idInmueble, const QDate &inicio,
                                     const QDate &fin, int idExcluido);
// The line that refuses a stay overlapping `otra`.
QString TextoSuperposicion(const Estadia &otra);
// Inside the save's transaction: locks the property against other saves of
// its stays and throws ErrorVardelia with TextoSuperposicion when a reserved
// or occupied stay of the property overlaps [inicio, fin).
void ExigirSinSuperposicion(Conexion &c, int idEmpresa, int idInmueble, const QDate &inicio, const QDate &fin,
                            int idExcluido);

// One night of the availability list.
struct NocheDisponibilidad {
    QDate dia;
    QString estado;  // "Disponible" or the covering stay's state and exit
    int idEstado = -1; // of the covering stay; -1 when the night is free
    QString inmueble; // the covering stay's property code
};
// The nights from `entrada` to the night before `salida`, each covered by
// the first stay of EstadiasDelPeriodo that holds it (a reserved or
// occupied one before a finished or cancelled one). A free night on which
// an active stay leaves tells its exit hour.
QList<NocheDisponibilidad> Disponibilidad(Conexion &c, int idEmpresa, int idInmueble, const QDate &entrada,
                                          const QDate &salida);

// How the month calendar paints one day, from the reserved and occupied
// stays of the property.
struct DiaCalendario {
    bool reservado = false; // a reserved stay holds the night
    bool ocupado = false;   // an occupied stay holds the night
    bool egreso = false;    // a stay leaves that morning
    bool ingreso = false;   // a stay enters that day
};
DiaCalendario EstadoDelDia(const std::vector<Estadia> &estadias, const QDate &dia);

}
