#pragma once
#include "cash_sales/engine/CuotasVenta.h"
#include "plataforma/Importe.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Conexion;
class GrabacionUnica;

// Sale reservations and sales of properties: reading, validating and saving
// them with their instalments, each save in one transaction.
//
// The editors keep the header and the instalments in memory; a save writes
// them and hands out the new keys only once the transaction is committed, so
// a failed save is retried with the same rows and never under a stale key.
// Ids of persons, currencies and entities use 0 for none (stored as Null).

namespace Ventas {

// Property states the sales side writes.
enum EstadoInmueble { Disponible = 1, Vendido = 2, Alquilado = 3, ReservadoVenta = 4, AlquiladoSinContrato = 7 };

struct DatosReserva {
    int idReserva = 0;             // 0: a new reservation
    QDate fecha;
    int idComprador = 0;
    int idMartillero = 0;
    int idEscribano = 0;
    int idInmueble = 0;
    QString descripcionInternaInmueble;
    QString propietarioAlaFecha;
    Importe senia;
    int idMonedaSenia = 0;
    Importe honorariosInmo;
    Importe porcComComprador;
    Importe montoTotalVenta;
    int idMoneda = 0;
    Importe porcComisionInmo;
    std::optional<Importe> ajusteComision;
    QString obsOperacion;
    QDate fechaFirmaBoleto;        // invalid: no signing data
    QString horaFirmaBoleto;
    QString lugarFirmaBoleto;
    std::optional<int> plazoEscriturizacionDesde;
    std::optional<int> plazoEscriturizacionHasta;
    std::optional<int> plazoAceptacionOferta;
    int idVenta = 0;               // set once the reservation became a sale
    QString obsReserva;
    int idRecaudadora = 0;
};

struct DatosVenta {
    int idVenta = 0;               // 0: a new sale
    QDate fecha;
    int idComprador = 0;
    int idConyugueVendedor = 0;
    int idMartillero = 0;
    int idEscribano = 0;
    int idInmueble = 0;
    QString descripcionInternaInmueble;
    QString propietarioAlaFecha;   // the owner before the sale (kept once stored)
    // The deposit of the reservation the sale came from (0 when it had none);
    // none (Null) for a sale made without a reservation.
    std::optional<Importe> seniaReserva;
    int idMonedaSenia = 0;
    Importe montoTotalVenta;
    int idMoneda = 0;
    Importe porcComisionInmo;
    Importe porcComComprador;
    std::optional<Importe> ajusteComision;
    QString obsOperacion;
    std::optional<int> plazoEscriturizacionDesde;
    std::optional<int> plazoEscriturizacionHasta;
    std::optional<Importe> multaDiariaEscriturizacion;
    QString obsVenta;
    int idRecaudadora = 0;
    int idAsesorVenta = 0;
    int idReserva = 0;             // the reservation the new sale comes from; 0 none
};

// Commission amount: price × percent / 100, rounded to four decimals.
Importe Comision(const Importe &precio, const Importe &porcentaje);

// The "- ..." lines refusing a save, in the order the editors show them
// (empty when the data may be saved).
QStringList ValidarReserva(const DatosReserva &r);
QStringList ValidarVenta(const DatosVenta &v);

DatosReserva LeerReserva(Conexion &c, int idEmpresa, int idReserva);
std::vector<CuotasVenta::Cuota> LeerCuotasReserva(Conexion &c, int idEmpresa, int idReserva);
DatosVenta LeerVenta(Conexion &c, int idEmpresa, int idVenta);
std::vector<CuotasVenta::Cuota> LeerCuotasVenta(Conexion &c, int idEmpresa, int idVenta);

// A new sale filled from a pending reservation: dated `hoy`, with the
// reservation's parties, property, deposit, price, commissions, notes, entity
// and deed terms, and its instalments (without payment data) in `cuotas`.
DatosVenta VentaDesdeReserva(Conexion &c, int idEmpresa, int idReserva, const QDate &hoy,
                             std::vector<CuotasVenta::Cuota> &cuotas);

// Saves the reservation with its instalments (`eliminadas`: stored
// instalments removed in the editor). A new one turns an available property
// into reserved for sale; every save writes price, currency, commission,
// adjustment and note into the property's sale operation. An effected
// reservation is not changed. After the commit the new keys are in `r` and
// `cuotas`; returns the reservation's id.
// Every save of this engine takes the editor's key (`grabacion`): one whose
// key an earlier attempt recorded writes nothing and returns what was
// written then (GrabacionUnica); the reservation's or sale's own key is in
// `r` or `v` then, the instalments' are not (the editor closes). One that
// follows an attempt of unknown outcome that had stored another content is
// written over what that attempt stored: the same reservation or sale (a new
// one's effects on its property undone and made again, the property may
// have changed), the instalments that attempt inserted replaced by the
// editor's (a sale's only while nothing was paid on them).
int GrabarReserva(Conexion &c, const ContextoDeTrabajo &ctx, DatosReserva &r, std::vector<CuotasVenta::Cuota> &cuotas,
                  const std::vector<int> &eliminadas, GrabacionUnica &grabacion);

// Saves the sale with its instalments. A new sale keeps the property's owner
// and state, turns an available or reserved property into sold, and links
// the reservation it came from (or, sold directly, the property's pending
// reservation: the buyer's own, else the latest); a property that already
// has an active sale is refused. Every save makes the buyer the property's
// owner and writes the sale operation. Instalments with payments imputed are
// never changed nor deleted (nor any of their payment columns). After the
// commit the new keys are in `v` and `cuotas`; returns the sale's id.
int GrabarVenta(Conexion &c, const ContextoDeTrabajo &ctx, DatosVenta &v, std::vector<CuotasVenta::Cuota> &cuotas,
                const std::vector<int> &eliminadas, GrabacionUnica &grabacion);

// Gives the sold property back as it was before the sale: its former owner
// (while the buyer still owns it), and its former state while it is still
// "sold", reserved for sale only while a reservation of it is still pending
// (else available). Used when a sale is deleted or cancelled (inside the
// caller's transaction).
void DevolverInmueble(Conexion &c, int idEmpresa, int idVenta);

// Deletes the sale with everything that hangs from it, in this order: its
// reservation becomes pending again, the steps of its price adjustments and
// the adjustments, the payments on account of its instalments and the
// instalments, its deed; the property goes back to its former owner and
// state; then the sale. One transaction; needs the right to delete sales.
void EliminarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta);

// Deletes a pending reservation with its instalments; the property goes back
// to available only while it is still reserved for sale (a property rented
// or sold meanwhile keeps its state). An effected reservation is refused.
void EliminarReserva(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva);

// Cancels an active sale on `fecha` with the reason; the property goes back
// to its former owner and state (DevolverInmueble: a sale made from a
// reservation leaves it available, its reservation staying effected). Needs
// the right to modify sales. After a cancellation of unknown outcome that
// had been stored, a change of date or reason is written over it.
void CancelarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const QDate &fecha, const QString &motivo,
                   GrabacionUnica &grabacion);
// Why a cancelled sale cannot be active again (empty when it can): the
// property was sold again, changed hands, was rented since, or has a pending
// reservation.
QString MotivoParaNoReHabilitar(Conexion &c, int idEmpresa, int idVenta);
// Makes a cancelled sale active again (fechaCancelacion := `hoy`, no
// reason): the buyer owns the property again and an available or reserved
// property is sold again. Refused with MotivoParaNoReHabilitar.
void ReHabilitarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const QDate &hoy,
                      GrabacionUnica &grabacion);

// The deed of a sale.
struct DatosEscritura {
    int idEscriturizacion = 0; // 0: none yet
    QDate fecha;
    Importe multaComprador;
    Importe multaVendedor;
    QString obs;
};
// The sale's deed; idEscriturizacion 0 when it has none.
DatosEscritura LeerEscritura(Conexion &c, int idEmpresa, int idVenta);
// Records the deed of a sale that has none (`original.idEscriturizacion`
// 0), or changes the one `original` holds as it was read; the sale points at
// its deed. A cancelled sale is refused. Needs the right to modify sales.
// After a save of unknown outcome that had been stored, a change is written
// over the deed that save wrote. Returns the deed's key.
int GrabarEscritura(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const DatosEscritura &original,
                    const DatosEscritura &nueva, GrabacionUnica &grabacion);
// Removes the sale's deed (the sale is pending its deed again).
void CancelarEscritura(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, GrabacionUnica &grabacion);
}
