#pragma once
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/engine/RentaPropietario.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class Conexion;
class TAlquiler;

// What a settlement of one rent alone pays the owner: its invoice with the
// owner's programmed concepts of the month, the transferred expenses and the
// rent above the billable cap, less the fees with their VAT (porcIva 0: no
// VAT). The figures the settlement engine builds for a one-rent invoice.
Importe MontoLiquidacionDeUnaRenta(const RentaPropietario &renta, const Importe &conceptos, const Importe &porcIva);

// One contract month of the debt to the owner.
struct MesDeudaPropietario {
    int nroPago = 0; // contract month, from 1
    int nroMes = 0;  // calendar month
    int anio = 0;
    QString mes;          // the month's name; of a range, its months ("Septiembre ... Diciembre")
    QString numeros;      // the contract month ("3"); of a range, its months ("3 ... 5")
    QString anios;        // the year; of a range that ends in another year, "2026 ... 2027"
    bool pagado = false;  // handed over to the owner
    bool mostrar = false; // owed: shown and counted
    bool calculable = true;
    QString motivo; // why an owed month could not be valued
    Importe total;
    QString Estado() const { return pagado ? QStringLiteral("Pagado") : QStringLiteral("Pendiente"); }
};

// The debt to an owner for one contract: every contract month, those whose
// rent the agency still owes marked shown and valued as a settlement of
// that month alone would pay (never posted, nothing written). A month is
// owed when a tenant payment of it exists that no owner payment took; for a
// guaranteed contract also when the owner's due day of the month has passed
// without tenant payment, up to the rescission, the cancellation or the end
// of the contract. A range payment is valued in its first month and covers
// the others. The contract's payments and the owner's concepts are read
// once per computation.
class TDeudaPropietario
{
public:
    explicit TDeudaPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion = nullptr);

    // Computes the rows of the contract as of today.
    void Calcular(TAlquiler &alquiler);
    const QList<MesDeudaPropietario> &Meses() const { return m_meses; }
    // The sum of the owed months that could be valued.
    Importe Total() const { return m_total; }

    // The owner's due day of the month (the contract's owner day, else its
    // due day; beyond the month's end its last day) is before `hoy`.
    static bool VencioMesPropietario(const TAlquiler &alquiler, int mes, int anio, const QDate &hoy);

    // The figures of an already read contract: its payments (by payment
    // number), the owner's programmed concepts not applied yet by
    // (year * 12 + month), as of `hoy`. `componer` composes what the tenant
    // should pay for an unpaid guaranteed month (called only for those).
    using ComponerGarantizado = std::function<PagoInquilino(int nroPago, int mes, int anio)>;
    void CalcularLeido(const TAlquiler &alquiler, const DatosDeCobro &datos, const QList<PagoInquilinoLeido> &pagos,
                       const QHash<int, Importe> &conceptos, const QDate &hoy, const ComponerGarantizado &componer);

private:
    ContextoDeTrabajo m_ctx;
    Conexion *m_conexion = nullptr;
    QList<MesDeudaPropietario> m_meses;
    Importe m_total;
};

// The debt to owners of every contract of the agency (idAlquiler 0) or of
// one, by contract key: the contracts, their tenant payments with their
// lines and the owners' programmed concepts are read in one query each and
// valued in memory (only an unpaid guaranteed month is composed from its
// period's values, as the debt of one contract does).
struct DeudaPropietarioDeContrato {
    QList<MesDeudaPropietario> meses;
    Importe total;
    // The contract's next payment number (one after the last month its
    // stored payments cover, paid or not) and the billable cap of that
    // month, which lists show beside the debt.
    int sigNroPago = 1;
    Importe topeSiguiente;
};
QHash<int, DeudaPropietarioDeContrato> CalcularDeudasAPropietarios(Conexion &c, const ContextoDeTrabajo &ctx,
                                                                   int idAlquiler = 0);
