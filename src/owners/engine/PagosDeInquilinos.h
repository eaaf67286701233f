#pragma once
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/RentaPropietario.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class Conexion;
class Dataset;

// Tenant payments as owner payments and settlements read and write them.
// Every read and write is scoped to the work context's agency through the
// payment's contract.

// What a list of rents shows of a tenant payment besides the payment itself.
struct DatosDeRenta {
    QString inmueble;      // "( " + code + ") " + type + " En " + address
    QString inquilino;
    int idTipoInmueble = 0;
    int ordenLiquidacion = 0;
    int idPagoApropietario = 0; // 0 while not handed over
    Importe saldo;              // what the tenant still owes on it
};

struct PagoInquilinoLeido {
    PagoInquilino pago;
    DatosDeRenta datos;
};

// The payments with those keys with their lines, in the order of the keys;
// keys of other agencies or that do not exist are left out.
// The keys once each, in the order they first come.
QList<int> ClavesSinRepetir(const QList<int> &claves);
QList<PagoInquilinoLeido> LeerPagosInquilino(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idsPago);
// Every payment of a contract, paid or not, by payment number.
QList<PagoInquilinoLeido> LeerPagosDeContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// Every payment of the agency's contracts (idAlquiler 0) or of one, by
// contract and payment number, with their lines and whether an owner
// payment took them, without the display data and balance: what the debt
// to owners needs, in two reads whatever the number of contracts.
QList<PagoInquilinoLeido> LeerPagosParaDeuda(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);
// The payments handed over by an owner payment, in the contract's settlement
// order and then by payment date.
QList<PagoInquilinoLeido> LeerPagosDePagoAPropietario(Conexion &c, const ContextoDeTrabajo &ctx,
                                                      int idPagoAPropietario);

// The display data of a contract's rents (no balance: nothing is owed yet).
DatosDeRenta DatosDeRentaDeContrato(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);

// The contract of a payment loaded once, with what the money rules need.
struct ContratoDeRenta {
    TAlquiler alquiler;
    DatosDeCobro datos;
    ContratoDeRenta() = default;
    ContratoDeRenta(Conexion *c, int idEmpresa) : alquiler(c, idEmpresa) {}
};
// The agency's contracts with what the owner's figures of their rents need
// (CalcularRentaPropietario): dates, due days, whether guaranteed, the
// billable cap and its steps, the rescission; the rest of each contract is
// not read. Every contract (idsAlquiler empty) or those listed, in contract
// order, in two reads whatever their number.
QList<ContratoDeRenta> LeerContratosDeRentas(Conexion &c, const ContextoDeTrabajo &ctx,
                                             const QList<int> &idsAlquiler);
// Contracts loaded by key and kept for the later rows of the same contract.
class ContratosDeRentas
{
public:
    ContratosDeRentas(Conexion &c, const ContextoDeTrabajo &ctx) : m_con(c), m_ctx(ctx) {}
    // The whole contract (read on its first use).
    const ContratoDeRenta &Contrato(int idAlquiler);
    // Reads at once, as LeerContratosDeRentas, the contracts listed that are
    // not kept yet; Contrato then gives them with only what the owner's
    // figures need.
    void CargarParaFiguras(const QList<int> &idsAlquiler);
    void Olvidar() { m_contratos.clear(); }

private:
    Conexion &m_con;
    ContextoDeTrabajo m_ctx;
    QHash<int, std::shared_ptr<ContratoDeRenta>> m_contratos;
};

// The months of a guaranteed rent composed by the tenant payment entry
// (its copy: one header row and its lines, and for several months or a
// prorated month each month's lines, as the payment engine keeps it) as an
// unstored tenant payment; the kinds' codes are looked up. Without
// `lineasPorMes` a range is read by its own lines alone.
PagoInquilino PagoDesdeCopiaGarantizada(Conexion &c, const Dataset &encabezado, const Dataset &lineas,
                                        const Dataset *lineasPorMes = nullptr);

// What the tenant should pay for contract month nroPago (calendar mes/anio)
// of a guaranteed contract, composed by the collection rules as the tenant
// payment entry composes a guaranteed month (no late fee, receipt number,
// advances or credit). Refused (ErrorVardelia with the entry's lines) when
// the contract is not guaranteed, a tenant payment already covers the month
// or it lies beyond the contract. Nothing is written.
PagoInquilino ComponerMesGarantizado(Conexion &c, const ContextoDeTrabajo &ctx, TAlquiler &alquiler, int nroPago,
                                     int mes, int anio);

// A tenant payment of the contract covers one of the contract months
// desde..hasta (hasta 0: desde alone): its first month, its last one or
// any between.
bool ExistePagoDeMeses(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int desde, int hasta);

// The one writer of a month the agency guarantees and the tenant has not
// paid: stores `pago` as an unpaid tenant payment (pagado 0, no late fee)
// already handed over to owner payment idPagoAPropietario, with its lines
// (for several months or a prorated month each month's lines too, as the
// tenant's posting keeps them) and the outgoing movement of the tenant's credit it used; marks the
// programmed concepts and advances of its lines applied to it;
// ends the contract when that month is its last or its rescission takes
// effect. Runs inside the caller's transaction and returns the new key.
// Refused (ErrorVardelia) when the contract is not guaranteed or a tenant
// payment already exists for, or covers, one of its months: the contract's
// row is locked first, so two desks never store the same month twice.
int GrabarAlquilerGarantizado(Conexion &c, const ContextoDeTrabajo &ctx, const PagoInquilino &pago,
                              int idPagoAPropietario);
