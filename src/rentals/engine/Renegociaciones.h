#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <optional>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// The economic terms of a contract: base rent, currency, commission
// (percentage plus a fixed adjustment), invoiced share of the commission,
// billable cap and remarks.
struct TerminosAlquiler {
    Importe precio;
    int idMoneda = 0;
    Importe porcComisionInmo;
    Importe ajuste;
    QString obs;
    Importe porcComisionFacturable;
    Importe topeFacturable;
};

// The terms in force of a contract of the work context's agency: its own row, the
// one source of the rent every payment is composed from. Throws ErrorVardelia
// when the contract is not found.
TerminosAlquiler TerminosVigentes(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler);

// Records a renegotiation in one transaction (modify right on contracts): the
// terms in force until now are kept as a history row dated `fecha`, and the
// new terms become the contract's own (so every payment not yet recorded,
// from the next one on, is composed with the new base rent, the rent steps
// still adding to it); the property's rent operation receives the same terms,
// so that a renewal starts from them. Refused for a contract that is not
// running. `grabacion`'s key is recorded with it: a renegotiation whose key
// an earlier attempt recorded writes nothing (a second history row would
// keep the new terms as the old ones) and grabacion.YaHecha() tells it
// (GrabacionUnica).
void RegistrarRenegociacion(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, const QDate &fecha,
                            const TerminosAlquiler &nuevos, GrabacionUnica &grabacion);

// Deletes a history row of a contract of the work context's agency (modify right).
// The contract's terms do not change.
void EliminarRenegociacion(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler, int idRenegociacion);

// The commission of a set of terms: precio x porcentaje / 100 + ajuste.
Importe MontoComisionRenegociacion(const Importe &precio, const Importe &porcComision, const Importe &ajuste);
// The invoiced amount of a history row, by the one rule of the commission
// with a cap (CalcularComisionConTope, with the adjustment as its fixed
// part): of the cap when the cap is above 0 and the price reaches it, of the
// price when there is no cap (0) or the price is below it; none for a cap
// below 0. A price equal to a positive cap is invoiced on the cap, as the
// payments invoice it.
std::optional<Importe> MontoAFacturarRenegociacion(const Importe &precio, const Importe &tope,
                                                   const Importe &porcFacturable, const Importe &ajuste);
