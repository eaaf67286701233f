#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Conexion;
struct ContextoDeTrabajo;

// The management reports of the agenda's menu: follow-up notes of persons
// and properties, owners ranked by the administration fee their rents
// brought, persons whose current account does not net to zero, and the log
// of mails sent. Each report's query carries the search marker
// "__FILTRO_DE_BUSQUEDA__" and binds :idEmpresa (and its own values).

// ---- follow-up notes
// The state filter of both follow-up reports: -1 "-- Todos --".
QString SqlSeguimientosDePersonas(); // binds :idEmpresa, :idEstado
QString SqlSeguimientosDeInmuebles(); // binds :idEmpresa, :idEstado

// ---- owner ranking
// The administration fee of one collection: (base − late fee) × commission /
// 100, rounded to whole units half away from zero from the stored integers
// (1010 at 7.5 % gives 76). Any Null value gives 0.
Importe HonorarioAdministracion(const QVariant &base, const QVariant &mora, const QVariant &porcentaje);

// One line of the ranking: an owner (a person, never merged with another of
// the same name) in one currency.
struct FilaRankingPropietario {
    int idPropietario = 0;
    QString propietario;
    int idMoneda = 0;
    QString moneda;
    int cantidad = 0;  // collections counted
    Importe total;     // fees, whole units
};

// The collections the ranking adds up, one row each: idPropietario,
// Propietario, idMoneda, Moneda, cantidad (1), total (the collected base),
// porcentaje (the commission) and mora (the late fee included in a payment
// on account, 0 for a receipt). Tenant receipts of the agency's contracts
// and the payments on account of them, both dated by the receipt; with
// :consideraFechas 1 only those between :FechaDesde and :FechaHasta.
QString SqlCobrosRankingPropietarios();
// The owners ranked by fees, grouped by person and currency, highest total
// first (then by name). `filas` are rows of SqlCobrosRankingPropietarios in
// its column order.
QList<FilaRankingPropietario> AgruparRankingPropietarios(const QList<QVariantList> &filas);
// The same from the database (the whole history when !consideraFechas).
QList<FilaRankingPropietario> RankingPropietarios(Conexion &c, const ContextoDeTrabajo &ctx, bool consideraFechas,
                                                  const QDate &desde, const QDate &hasta);

// The totals of the ranking in one currency: the average is the total over
// the owners of that currency, rounded to four decimals (0 with none).
struct TotalRanking {
    int idMoneda = 0;
    QString moneda;
    int propietarios = 0;
    Importe total;
    Importe promedio;
};
QList<TotalRanking> TotalesRanking(const QList<FilaRankingPropietario> &filas);

// ---- balances
// Per person of the agency's current-account movements outside consortia:
// idPersona, Persona, Saldo (entries 'E' minus the rest), only when not zero,
// by name. Binds :idEmpresa.
QString SqlSaldosCtaCte();

// ---- sent mails
// The agency's mails sent between :FechaDesde and :FechaHasta (both
// included), by date and hour.
QString SqlEnviosDeMails();
