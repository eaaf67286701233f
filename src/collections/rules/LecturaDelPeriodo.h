#pragma once
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QList>

class Conexion;
class TAlquiler;

// The reads the collection rules need of a contract, kept to the work
// context's agency. They only read; the rules then work on what they return.

// What the money rules need of a contract besides the object (billable cap of
// its property type, rescission), read from the database, and the agency's
// day-split setting. A contract without key has none of them.
DatosDeCobro CargarDatosDeCobro(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler);

// Everything ComponerPeriodo needs for that period of the contract: the
// rules' data, the property's fixed expenses as stored now (the object's own
// when it has no property), the contract expenses of the period's payment
// numbers not charged yet, the programmed concepts and advances of its
// months not applied yet (each only when the period asks for them) and the
// generic kinds of expenses.
ValoresDelPeriodo LeerValoresDelPeriodo(Conexion &c, const ContextoDeTrabajo &ctx, const TAlquiler &alquiler,
                                        const PeriodoDeCobro &periodo);

// The programmed concepts / advances of the contract's months from (mes,
// anio) to (mesHasta, anioHasta) (mesHasta 0: one month) not applied yet, by
// month.
QList<ConceptoProgramadoPendiente> LeerConceptosPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                           int mes, int anio, int mesHasta = 0, int anioHasta = 0);
QList<AdelantoPendiente> LeerAdelantosPendientes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int mes,
                                                 int anio, int mesHasta = 0, int anioHasta = 0);
// Every generic kind of expense.
GastosGenericos LeerGastosGenericos(Conexion &c);

// A payment of the contract covers calendar month (mes, anio), or any month
// up to (mesHasta, anioHasta) when given: its first month, the last one of a
// range or any month between. Payment `excepto` (the one being changed) does
// not count.
bool ExistePagoDelPeriodo(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int mes, int anio,
                          int mesHasta = 0, int anioHasta = 0, int excepto = 0);
