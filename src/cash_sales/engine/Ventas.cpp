#include "cash_sales/engine/Ventas.h"

#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace Ventas {

using CuotasVenta::Cuota;

namespace {

QVariant id(int v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

QVariant fecha(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant entero(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant dinero(const std::optional<Importe> &v)
{
    return v ? v->AVariant() : QVariant();
}

QVariant texto(const QString &t, int ancho)
{
    return t.left(ancho);
}

Importe importe(const QSqlQuery &q, const char *campo)
{
    return Importe::DesdeVariant(q.value(QLatin1String(campo)));
}

std::optional<Importe> importeNulo(const QSqlQuery &q, const char *campo)
{
    const QVariant v = q.value(QLatin1String(campo));
    return v.isNull() ? std::nullopt : std::optional<Importe>(Importe::DesdeVariant(v));
}

std::optional<int> enteroNulo(const QSqlQuery &q, const char *campo)
{
    const QVariant v = q.value(QLatin1String(campo));
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

int idDe(const QSqlQuery &q, const char *campo)
{
    return q.value(QLatin1String(campo)).toInt();
}

QDate fechaDe(const QSqlQuery &q, const char *campo)
{
    return q.value(QLatin1String(campo)).toDate();
}

// The lines every save shares: buyer, auctioneer and currency.
void validarPartes(QStringList &e, int idComprador, int idMartillero, int idMoneda)
{
    if (idComprador <= 0)
        e << QStringLiteral("- Debe indicar el comprador del inmueble.");
    if (idMartillero <= 0)
        e << QStringLiteral("- Debe indicar el Martillero que interviene en la operación.");
    if (idMoneda <= 0)
        e << QStringLiteral("- Debe indicar la moneda de la operación.");
}

void exigirValida(const QStringList &errores)
{
    if (!errores.isEmpty())
        throw ErrorVardelia(errores.join(QLatin1Char('\n')));
}

struct EstadoInmuebleActual {
    int idPropietario = 0;
    int idEstado = 0;
    QString propietario;
};

// The property's owner and state, its row locked until the save ends.
EstadoInmuebleActual bloquearInmueble(Conexion &c, int idEmpresa, int idInmueble)
{
    QSqlQuery q = c.EjecutarBloqueando("SELECT idPropietario, idEstado FROM Inmuebles "
                                       "WHERE idInmueble = :i AND idEmpresa = :e",
                                       {{"i", idInmueble}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró el inmueble indicado."));
    EstadoInmuebleActual r;
    r.idPropietario = idDe(q, "idPropietario");
    r.idEstado = idDe(q, "idEstado");
    r.propietario = c.Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", r.idPropietario}})
                        .toString();
    return r;
}

// A reservation of the property not yet turned into a sale.
bool hayReservaPendiente(Conexion &c, int idEmpresa, int idInmueble)
{
    return !c.Escalar("SELECT idReserva FROM ReservasDeVenta WHERE idInmueble = :i AND idEmpresa = :e "
                      "AND idVenta IS NULL LIMIT 1",
                      {{"i", idInmueble}, {"e", idEmpresa}})
                .isNull();
}

// The property's sale operation takes the agreed price, currency, commission,
// adjustment and note (the operation's note is 200 wide).
void actualizarOperacion(Conexion &c, int idEmpresa, int idInmueble, const Importe &precio, int idMoneda,
                         const Importe &porcComision, const std::optional<Importe> &ajuste, const QString &obs)
{
    c.Modificar("UPDATE OperacionesDeInmueble SET precio = :p, idMoneda = :m, porcComisionInmo = :c, ajuste = :a, "
                "obs = :o, fechaMod = :hoy WHERE idOperacion = 2 AND idInmueble = :i AND idInmueble IN "
                "(SELECT idInmueble FROM Inmuebles WHERE idEmpresa = :e)",
                {{"p", precio.AVariant()},
                 {"m", idMoneda},
                 {"c", porcComision.AVariant()},
                 {"a", dinero(ajuste)},
                 {"o", texto(obs, 200)},
                 {"hoy", Reloj::Hoy()},
                 {"i", idInmueble},
                 {"e", idEmpresa}});
}

// The instalment's values shared by both kinds of instalment rows.
Parametros valoresCuota(const Cuota &f)
{
    return {{"d", texto(f.descripcion, 100)},
            {"vto", fecha(f.fechaVto)},
            {"int", f.interesMoraDiario.AVariant()},
            {"ti", f.tipoInteres},
            {"m", f.monto.AVariant()},
            {"mon", f.idMoneda},
            {"h", f.honorariosInmo.AVariant()}};
}

Cuota leerCuota(const QSqlQuery &q)
{
    Cuota f;
    f.idFormaDePago = idDe(q, "idFormaDePago");
    f.descripcion = q.value("descripcion").toString();
    f.fechaVto = fechaDe(q, "fechaVto");
    f.fechaPago = fechaDe(q, "fechaPago");
    f.interesMoraDiario = importe(q, "interesMoraDiario");
    f.tipoInteres = q.value("tipoInteres").toInt();
    f.monto = importe(q, "monto");
    f.idMoneda = idDe(q, "idMoneda");
    f.moneda = q.value("Moneda").toString();
    f.honorariosInmo = importe(q, "honorariosInmo");
    return f;
}

// Hands the new keys to the editor's rows once the save is committed.
void alConfirmarClaves(Conexion &c, std::vector<Cuota> &cuotas, std::vector<std::pair<size_t, int>> nuevas)
{
    c.AlConfirmar([&cuotas, nuevas] {
        for (const auto &[i, clave] : nuevas)
            if (i < cuotas.size())
                cuotas[i].idFormaDePago = clave;
        for (auto &f : cuotas)
            f.modificada = false;
    });
}

// The instalments of `tabla` that `donde` selects (" WHERE ...", with its
// values in `p`) hold no payment, nor one on account: one paid since (by
// another desk) refuses the change of the sale.
void exigirCuotasSinPagos(Conexion &c, const QString &tabla, const QString &donde, const Parametros &p)
{
    const QString conPago = QStringLiteral(" AND (fechaPago IS NOT NULL OR EXISTS (SELECT 1 FROM "
                                           "PagosACuentaDePagoVenta P WHERE P.idPagoVenta = %1.idFormaDePago))")
                                .arg(tabla);
    if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla) + donde + conPago, p).toInt() > 0)
        throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registró un pago de una cuota de esta "
                                               "venta: no se grabó el cambio. Vuelva a abrir la venta."));
}

// After an attempt of unknown outcome that had been stored, the instalments
// it inserted are rows of the record the editor holds no key of (the keys
// come back only once a save is confirmed): they are deleted, with the ones
// the editor removed, before the editor's instalments are written again, so
// that each is stored once. `nueva`: the record was new in that attempt, and
// every instalment it holds was inserted then. A sale's instalment is
// deleted only while nothing was paid on it: one paid since (by another
// desk) refuses the change.
void borrarCuotasDelIntentoAnterior(Conexion &c, const QString &tabla, const QString &columna, int id,
                                    const std::vector<Cuota> &cuotas, bool nueva, bool conPagos)
{
    Parametros p{{"id", id}};
    QStringList conocidas;
    if (!nueva)
        for (size_t i = 0; i < cuotas.size(); ++i)
            if (cuotas[i].idFormaDePago > 0) {
                const QString nombre = QStringLiteral("k%1").arg(i);
                conocidas << QLatin1Char(':') + nombre;
                p.Set(nombre, cuotas[i].idFormaDePago);
            }
    QString donde = QStringLiteral(" WHERE %1 = :id").arg(columna);
    if (!conocidas.isEmpty())
        donde += QStringLiteral(" AND idFormaDePago NOT IN (%1)").arg(conocidas.join(QStringLiteral(", ")));
    if (conPagos)
        exigirCuotasSinPagos(c, tabla, donde, p);
    c.Modificar(QStringLiteral("DELETE FROM %1").arg(tabla) + donde, p);
}
}

Importe Comision(const Importe &precio, const Importe &porcentaje)
{
    return precio.Porcentaje(porcentaje);
}

QStringList ValidarReserva(const DatosReserva &r)
{
    QStringList e;
    if (r.idInmueble <= 0)
        e << QStringLiteral("- Debe indicar el inmueble a reservar.");
    if (r.montoTotalVenta <= Importe())
        e << QStringLiteral("- Debe indicar un precio de venta mayor a cero.");
    if (r.senia > Importe() && r.idMonedaSenia <= 0)
        e << QStringLiteral("- Si indica un monto de seña debe indicar la moneda del mismo.");
    if (r.honorariosInmo > Importe() && r.senia <= Importe())
        e << QStringLiteral("- Debe indicar el monto de seña para los honorarios ingresados.");
    if (r.idMonedaSenia > 0 && r.senia <= Importe())
        e << QStringLiteral("- No indique moneda de seña si el monto es cero.");
    validarPartes(e, r.idComprador, r.idMartillero, r.idMoneda);
    return e;
}

QStringList ValidarVenta(const DatosVenta &v)
{
    QStringList e;
    if (v.idInmueble <= 0)
        e << QStringLiteral("- Debe indicar el inmueble a vender.");
    if (v.montoTotalVenta <= Importe())
        e << QStringLiteral("- Debe indicar un precio de venta mayor a cero.");
    validarPartes(e, v.idComprador, v.idMartillero, v.idMoneda);
    return e;
}

// ------------------------------------------------------------ reading

DatosReserva LeerReserva(Conexion &c, int idEmpresa, int idReserva)
{
    QSqlQuery q = c.Ejecutar("SELECT * FROM ReservasDeVenta WHERE idReserva = :r AND idEmpresa = :e",
                             {{"r", idReserva}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró la reserva de venta indicada."));
    DatosReserva r;
    r.idReserva = idReserva;
    r.fecha = fechaDe(q, "fecha");
    r.idComprador = idDe(q, "idComprador");
    r.idMartillero = idDe(q, "idMartillero");
    r.idEscribano = idDe(q, "idEscribano");
    r.idInmueble = idDe(q, "idInmueble");
    r.descripcionInternaInmueble = q.value("descripcionInternaInmueble").toString();
    r.propietarioAlaFecha = q.value("propietarioAlaFecha").toString();
    r.senia = importe(q, "senia");
    r.idMonedaSenia = idDe(q, "idMonedaSenia");
    r.honorariosInmo = importe(q, "honorariosInmo");
    r.porcComComprador = importe(q, "porcComComprador");
    r.montoTotalVenta = importe(q, "montoTotalVenta");
    r.idMoneda = idDe(q, "idMoneda");
    r.porcComisionInmo = importe(q, "porcComisionInmo");
    r.ajusteComision = importeNulo(q, "ajusteComision");
    r.obsOperacion = q.value("obsOperacion").toString();
    r.fechaFirmaBoleto = fechaDe(q, "fechaFirmaBoleto");
    r.horaFirmaBoleto = q.value("horaFirmaBoleto").toString();
    r.lugarFirmaBoleto = q.value("lugarFirmaBoleto").toString();
    r.plazoEscriturizacionDesde = enteroNulo(q, "plazoEscriturizacionDesde");
    r.plazoEscriturizacionHasta = enteroNulo(q, "plazoEscriturizacionHasta");
    r.plazoAceptacionOferta = enteroNulo(q, "plazoAceptacionOferta");
    r.idVenta = idDe(q, "idVenta");
    r.obsReserva = q.value("obsReserva").toString();
    r.idRecaudadora = idDe(q, "idRecaudadora");
    return r;
}

std::vector<Cuota> LeerCuotasReserva(Conexion &c, int idEmpresa, int idReserva)
{
    QSqlQuery q = c.Ejecutar("SELECT F.*, M.Nombre AS Moneda FROM FormasDePagoReservasVenta F "
                             "JOIN ReservasDeVenta R ON R.idReserva = F.idReserva "
                             "LEFT JOIN Monedas M ON M.idMoneda = F.idMoneda "
                             "WHERE F.idReserva = :r AND R.idEmpresa = :e ORDER BY F.idFormaDePago",
                             {{"r", idReserva}, {"e", idEmpresa}});
    std::vector<Cuota> filas;
    while (q.next())
        filas.push_back(leerCuota(q));
    return filas;
}

DatosVenta LeerVenta(Conexion &c, int idEmpresa, int idVenta)
{
    QSqlQuery q = c.Ejecutar("SELECT * FROM Ventas WHERE idVenta = :v AND idEmpresa = :e",
                             {{"v", idVenta}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorVardelia(QStringLiteral("No se encontró la venta indicada."));
    DatosVenta v;
    v.idVenta = idVenta;
    v.fecha = fechaDe(q, "fecha");
    v.idComprador = idDe(q, "idComprador");
    v.idConyugueVendedor = idDe(q, "idConyugueVendedor");
    v.idMartillero = idDe(q, "idMartillero");
    v.idEscribano = idDe(q, "idEscribano");
    v.idInmueble = idDe(q, "idInmueble");
    v.descripcionInternaInmueble = q.value("descripcionInternaInmueble").toString();
    v.propietarioAlaFecha = q.value("propietarioAlaFecha").toString();
    v.seniaReserva = importeNulo(q, "seniaReserva");
    v.idMonedaSenia = idDe(q, "idMonedaSenia");
    v.montoTotalVenta = importe(q, "montoTotalVenta");
    v.idMoneda = idDe(q, "idMoneda");
    v.porcComisionInmo = importe(q, "porcComisionInmo");
    v.porcComComprador = importe(q, "porcComComprador");
    v.ajusteComision = importeNulo(q, "ajusteComision");
    v.obsOperacion = q.value("obsOperacion").toString();
    v.plazoEscriturizacionDesde = enteroNulo(q, "plazoEscriturizacionDesde");
    v.plazoEscriturizacionHasta = enteroNulo(q, "plazoEscriturizacionHasta");
    v.multaDiariaEscriturizacion = importeNulo(q, "multaDiariaEscriturizacion");
    v.obsVenta = q.value("obsVenta").toString();
    v.idRecaudadora = idDe(q, "idRecaudadora");
    v.idAsesorVenta = idDe(q, "idAsesorVenta");
    return v;
}

std::vector<Cuota> LeerCuotasVenta(Conexion &c, int idEmpresa, int idVenta)
{
    QSqlQuery q = c.Ejecutar("SELECT F.*, M.Nombre AS Moneda FROM FormasDePagoVentas F "
                             "JOIN Ventas V ON V.idVenta = F.idVenta "
                             "LEFT JOIN Monedas M ON M.idMoneda = F.idMoneda "
                             "WHERE F.idVenta = :v AND V.idEmpresa = :e ORDER BY F.idFormaDePago",
                             {{"v", idVenta}, {"e", idEmpresa}});
    std::vector<Cuota> filas;
    while (q.next()) {
        Cuota f = leerCuota(q);
        f.pagado = importe(q, "pagado");
        filas.push_back(f);
    }
    return filas;
}

DatosVenta VentaDesdeReserva(Conexion &c, int idEmpresa, int idReserva, const QDate &hoy, std::vector<Cuota> &cuotas)
{
    const DatosReserva r = LeerReserva(c, idEmpresa, idReserva);
    if (r.idVenta > 0)
        throw ErrorVardelia(QStringLiteral("La reserva ya fue efectivizada en una venta."));
    DatosVenta v;
    v.idReserva = idReserva;
    v.fecha = hoy;
    v.idComprador = r.idComprador;
    v.idMartillero = r.idMartillero;
    v.idEscribano = r.idEscribano;
    v.idInmueble = r.idInmueble;
    v.descripcionInternaInmueble = r.descripcionInternaInmueble;
    v.propietarioAlaFecha = r.propietarioAlaFecha;
    v.seniaReserva = r.senia;
    v.idMonedaSenia = r.idMonedaSenia;
    v.montoTotalVenta = r.montoTotalVenta;
    v.idMoneda = r.idMoneda;
    v.porcComisionInmo = r.porcComisionInmo;
    v.porcComComprador = r.porcComComprador;
    v.obsOperacion = r.obsOperacion;
    v.idRecaudadora = r.idRecaudadora;
    v.plazoEscriturizacionDesde = r.plazoEscriturizacionDesde;
    v.plazoEscriturizacionHasta = r.plazoEscriturizacionHasta;
    cuotas = LeerCuotasReserva(c, idEmpresa, idReserva);
    for (auto &f : cuotas) {
        f.idFormaDePago = 0;
        f.fechaPago = QDate();
        f.pagado = Importe();
    }
    return v;
}

// ------------------------------------------------------------ what a sale did to its property

namespace {

void exigir(const ContextoDeTrabajo &ctx, Derechos::Accion accion)
{
    Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, accion);
}

// What a sale changed of its property, read with the sale's row locked.
struct VentaDelInmueble {
    int idInmueble = 0;
    int idComprador = 0;
    int idPropietarioAnterior = 0;
    int idEstadoAnterior = 0;
    bool cancelada = false;
    QDate fechaCancelacion;
    int idEscriturizacion = 0;
};

VentaDelInmueble leerVentaBloqueada(Conexion &c, int idEmpresa, int idVenta)
{
    QSqlQuery q = c.EjecutarBloqueando("SELECT idInmueble, idComprador, idPropietarioAnterior, idEstadoAnterior, "
                                       "cancelado, fechaCancelacion, idEscriturizacion FROM Ventas "
                                       "WHERE idVenta = :v AND idEmpresa = :e",
                                       {{"v", idVenta}, {"e", idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La venta fue eliminada desde otro puesto. Vuelva a abrir el listado."));
    VentaDelInmueble v;
    v.idInmueble = idDe(q, "idInmueble");
    v.idComprador = idDe(q, "idComprador");
    v.idPropietarioAnterior = idDe(q, "idPropietarioAnterior");
    v.idEstadoAnterior = idDe(q, "idEstadoAnterior");
    v.cancelada = q.value("cancelado").toInt() == 1;
    v.fechaCancelacion = fechaDe(q, "fechaCancelacion");
    v.idEscriturizacion = idDe(q, "idEscriturizacion");
    q.finish();
    return v;
}

void devolver(Conexion &c, int idEmpresa, const VentaDelInmueble &v)
{
    const EstadoInmuebleActual inmueble = bloquearInmueble(c, idEmpresa, v.idInmueble);
    // A later sale or change of owner is not undone.
    if (v.idPropietarioAnterior > 0 && inmueble.idPropietario == v.idComprador)
        CambiarPropietarioInmueble(c, idEmpresa, v.idInmueble, v.idPropietarioAnterior);
    if (inmueble.idEstado != Vendido)
        return;
    int estado = v.idEstadoAnterior > 0 ? v.idEstadoAnterior : int(Disponible);
    // Reserved for sale only while a reservation of it is pending: the one a
    // cancelled sale effected stays effected, and the property is available
    // for a new one.
    if (estado == ReservadoVenta && !hayReservaPendiente(c, idEmpresa, v.idInmueble))
        estado = Disponible;
    CambiarEstadoInmueble(c, idEmpresa, v.idInmueble, estado);
}

// Takes back what the sale `idVenta` did, its row left in place: the
// reservation it effected is pending again, the steps of its price
// adjustments and the adjustments, the payments on account of its
// instalments and the instalments, and its deed are deleted, and the
// property goes back to its former owner and state (devolver). The sale's
// deletion runs it and then deletes the row; a new sale changed after an
// attempt of unknown outcome that had been stored runs it before the sale is
// written again over that row.
void deshacerVenta(Conexion &c, int idEmpresa, int idVenta)
{
    const VentaDelInmueble venta = leerVentaBloqueada(c, idEmpresa, idVenta);
    const Parametros p{{"v", idVenta}, {"e", idEmpresa}};
    c.Modificar("UPDATE ReservasDeVenta SET idVenta = NULL WHERE idVenta = :v AND idEmpresa = :e", p);
    c.Modificar("DELETE FROM AjustesPrecioVentaDet WHERE idAjuste IN "
                "(SELECT idAjuste FROM AjustesPrecioVenta WHERE idVenta = :v)",
                {{"v", idVenta}});
    c.Modificar("DELETE FROM AjustesPrecioVenta WHERE idVenta = :v", {{"v", idVenta}});
    c.Modificar("DELETE FROM PagosACuentaDePagoVenta WHERE idPagoVenta IN "
                "(SELECT idFormaDePago FROM FormasDePagoVentas WHERE idVenta = :v)",
                {{"v", idVenta}});
    c.Modificar("DELETE FROM FormasDePagoVentas WHERE idVenta = :v", {{"v", idVenta}});
    // The deed goes with its sale: the sale lets go of it first.
    if (venta.idEscriturizacion > 0)
        c.ModificarUna("UPDATE Ventas SET idEscriturizacion = NULL WHERE idVenta = :v AND idEmpresa = :e", p);
    c.Modificar("DELETE FROM EscriturizacionesVentas WHERE idVenta = :v", {{"v", idVenta}});
    devolver(c, idEmpresa, venta);
}

bool esAlquilado(int estado)
{
    return estado == Alquilado || estado == AlquiladoSinContrato;
}

}

// ------------------------------------------------------------ saving

int GrabarReserva(Conexion &c, const ContextoDeTrabajo &ctx, DatosReserva &r, std::vector<Cuota> &cuotas,
                  const std::vector<int> &eliminadas, GrabacionUnica &grabacion)
{
    const bool nueva = r.idReserva <= 0;
    if (nueva)
        Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Alta);
    else
        Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas,
                                  Derechos::Accion::Modificacion);
    exigirValida(ValidarReserva(r));
    const int idEmpresa = ctx.idEmpresa;

    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after an attempt of unknown outcome that had been stored
        // is written over the reservation that attempt wrote; a new one's
        // property, if it changed, is released as a deleted reservation's is.
        const bool cambio = destino.cambio;
        int idReserva = cambio ? int(destino.id) : r.idReserva;
        int inmuebleAnterior = 0;
        if (cambio && nueva) {
            QSqlQuery q = c.EjecutarBloqueando("SELECT idInmueble, idVenta FROM ReservasDeVenta WHERE idReserva = :r "
                                               "AND idEmpresa = :e",
                                               {{"r", idReserva}, {"e", idEmpresa}});
            if (!q.next())
                throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
            if (idDe(q, "idVenta") > 0)
                throw ErrorVardelia(QStringLiteral("La reserva ya fue efectivizada en una venta; no puede modificarse."));
            inmuebleAnterior = idDe(q, "idInmueble");
            q.finish();
        }
        const EstadoInmuebleActual inmueble = bloquearInmueble(c, idEmpresa, r.idInmueble);
        Parametros p{{"f", r.fecha},
                     {"comp", id(r.idComprador)},
                     {"mart", id(r.idMartillero)},
                     {"esc", id(r.idEscribano)},
                     {"inm", r.idInmueble},
                     {"desc", texto(r.descripcionInternaInmueble, 100)},
                     {"prop", texto(inmueble.propietario, 50)},
                     {"senia", r.senia.AVariant()},
                     {"monS", id(r.idMonedaSenia)},
                     {"hon", r.honorariosInmo.AVariant()},
                     {"pcc", r.porcComComprador.AVariant()},
                     {"total", r.montoTotalVenta.AVariant()},
                     {"mon", r.idMoneda},
                     {"pci", r.porcComisionInmo.AVariant()},
                     {"aj", dinero(r.ajusteComision)},
                     {"obsO", texto(r.obsOperacion, 255)},
                     {"ffb", fecha(r.fechaFirmaBoleto)},
                     {"hfb", r.fechaFirmaBoleto.isValid() ? texto(r.horaFirmaBoleto, 5) : QVariant()},
                     {"lfb", r.fechaFirmaBoleto.isValid() ? texto(r.lugarFirmaBoleto, 100) : QVariant()},
                     {"pd", entero(r.plazoEscriturizacionDesde)},
                     {"ph", entero(r.plazoEscriturizacionHasta)},
                     {"pa", entero(r.plazoAceptacionOferta)},
                     {"obsR", texto(r.obsReserva, 255)},
                     {"rec", id(r.idRecaudadora)},
                     {"hoy", Reloj::Hoy()},
                     {"u", ctx.usuario.idUsuario},
                     {"e", idEmpresa}};
        if (nueva && !cambio) {
            p.Set("estado", "A");
            idReserva =
                c.Escalar("INSERT INTO ReservasDeVenta (fecha, idComprador, idMartillero, idEscribano, idInmueble, "
                          "descripcionInternaInmueble, propietarioAlaFecha, senia, idMonedaSenia, honorariosInmo, "
                          "porcComComprador, montoTotalVenta, idMoneda, porcComisionInmo, ajusteComision, obsOperacion, "
                          "fechaFirmaBoleto, horaFirmaBoleto, lugarFirmaBoleto, plazoEscriturizacionDesde, "
                          "plazoEscriturizacionHasta, plazoAceptacionOferta, obsReserva, idRecaudadora, fechaAlta, "
                          "idUsuario, idEmpresa, estado) VALUES (:f, :comp, :mart, :esc, :inm, :desc, :prop, :senia, "
                          ":monS, :hon, :pcc, :total, :mon, :pci, :aj, :obsO, :ffb, :hfb, :lfb, :pd, :ph, :pa, :obsR, "
                          ":rec, :hoy, :u, :e, :estado) RETURNING idReserva",
                          p)
                    .toInt();
            if (inmueble.idEstado == Disponible)
                CambiarEstadoInmueble(c, ctx.idEmpresa, r.idInmueble, ReservadoVenta);
        } else if (nueva) {
            // The new reservation the earlier attempt inserted, its property
            // included.
            p.Set("r", idReserva).Set("estado", "A");
            c.ModificarUna("UPDATE ReservasDeVenta SET fecha = :f, idComprador = :comp, idMartillero = :mart, "
                           "idEscribano = :esc, idInmueble = :inm, descripcionInternaInmueble = :desc, "
                           "propietarioAlaFecha = :prop, senia = :senia, idMonedaSenia = :monS, honorariosInmo = :hon, "
                           "porcComComprador = :pcc, montoTotalVenta = :total, idMoneda = :mon, "
                           "porcComisionInmo = :pci, ajusteComision = :aj, obsOperacion = :obsO, "
                           "fechaFirmaBoleto = :ffb, horaFirmaBoleto = :hfb, lugarFirmaBoleto = :lfb, "
                           "plazoEscriturizacionDesde = :pd, plazoEscriturizacionHasta = :ph, "
                           "plazoAceptacionOferta = :pa, obsReserva = :obsR, idRecaudadora = :rec, idUsuario = :u, "
                           "estado = :estado WHERE idReserva = :r AND idEmpresa = :e AND idVenta IS NULL",
                           p);
            if (inmuebleAnterior != r.idInmueble) {
                const EstadoInmuebleActual anterior = bloquearInmueble(c, idEmpresa, inmuebleAnterior);
                if (anterior.idEstado == ReservadoVenta && !hayReservaPendiente(c, idEmpresa, inmuebleAnterior))
                    CambiarEstadoInmueble(c, idEmpresa, inmuebleAnterior, Disponible);
                if (inmueble.idEstado == Disponible)
                    CambiarEstadoInmueble(c, idEmpresa, r.idInmueble, ReservadoVenta);
            }
        } else {
            p.Set("r", idReserva).Set("estado", "M");
            c.ModificarUna("UPDATE ReservasDeVenta SET fecha = :f, idComprador = :comp, idMartillero = :mart, "
                           "idEscribano = :esc, descripcionInternaInmueble = :desc, propietarioAlaFecha = :prop, "
                           "senia = :senia, idMonedaSenia = :monS, honorariosInmo = :hon, porcComComprador = :pcc, "
                           "montoTotalVenta = :total, idMoneda = :mon, porcComisionInmo = :pci, ajusteComision = :aj, "
                           "obsOperacion = :obsO, fechaFirmaBoleto = :ffb, horaFirmaBoleto = :hfb, "
                           "lugarFirmaBoleto = :lfb, plazoEscriturizacionDesde = :pd, plazoEscriturizacionHasta = :ph, "
                           "plazoAceptacionOferta = :pa, obsReserva = :obsR, idRecaudadora = :rec, fechaMod = :hoy, "
                           "idUsuario = :u, estado = :estado WHERE idReserva = :r AND idEmpresa = :e "
                           "AND idInmueble = :inm AND idVenta IS NULL",
                           p, QStringLiteral("La reserva ya fue efectivizada en una venta, o fue eliminada; no puede "
                                             "modificarse."));
        }

        if (cambio)
            borrarCuotasDelIntentoAnterior(c, QStringLiteral("FormasDePagoReservasVenta"), QStringLiteral("idReserva"),
                                           idReserva, cuotas, nueva, false);
        for (int eliminada : eliminadas)
            c.Modificar("DELETE FROM FormasDePagoReservasVenta WHERE idFormaDePago = :f AND idReserva = :r",
                        {{"f", eliminada}, {"r", idReserva}});
        std::vector<std::pair<size_t, int>> nuevas;
        for (size_t i = 0; i < cuotas.size(); ++i) {
            const Cuota &f = cuotas[i];
            Parametros pc = valoresCuota(f);
            pc.Set("r", idReserva);
            if (f.idFormaDePago <= 0 || nueva) {
                nuevas.emplace_back(i, c.Escalar("INSERT INTO FormasDePagoReservasVenta (idReserva, descripcion, "
                                                 "fechaVto, interesMoraDiario, tipoInteres, monto, idMoneda, "
                                                 "honorariosInmo) VALUES (:r, :d, :vto, :int, :ti, :m, :mon, :h) "
                                                 "RETURNING idFormaDePago",
                                                 pc)
                                           .toInt());
            } else if (f.modificada) {
                pc.Set("id", f.idFormaDePago);
                c.ModificarUna("UPDATE FormasDePagoReservasVenta SET descripcion = :d, fechaVto = :vto, "
                               "interesMoraDiario = :int, tipoInteres = :ti, monto = :m, idMoneda = :mon, "
                               "honorariosInmo = :h WHERE idFormaDePago = :id AND idReserva = :r",
                               pc);
            }
        }
        actualizarOperacion(c, idEmpresa, r.idInmueble, r.montoTotalVenta, r.idMoneda, r.porcComisionInmo,
                            r.ajusteComision, r.obsOperacion);

        alConfirmarClaves(c, cuotas, nuevas);
        if (nueva) {
            const QString propietario = inmueble.propietario.left(50);
            c.AlConfirmar([&r, idReserva, propietario] {
                r.idReserva = idReserva;
                r.propietarioAlaFecha = propietario;
            });
        }
        return idReserva;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, idEmpresa, grabacion,
        {.tipo = QStringLiteral("ReservasDeVenta"),
         .idRegistro = nueva ? 0 : r.idReserva,
         .escribir = escribirEn});
    if (grabacion.YaHecha()) {
        t.Confirmar();
        r.idReserva = int(grabacion.IdPrevio());
        return r.idReserva;
    }
    t.Confirmar();
    return int(id);
}

int GrabarVenta(Conexion &c, const ContextoDeTrabajo &ctx, DatosVenta &v, std::vector<Cuota> &cuotas,
                const std::vector<int> &eliminadas, GrabacionUnica &grabacion)
{
    const bool nueva = v.idVenta <= 0;
    if (nueva)
        Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas, Derechos::Accion::Alta);
    else
        Derechos::ExigirEscritura(ctx.usuario, ctx.soloLectura, ModulosSistema.Ventas,
                                  Derechos::Accion::Modificacion);
    exigirValida(ValidarVenta(v));
    const int idEmpresa = ctx.idEmpresa;

    Transaccion t(c);
    // What a new sale's earlier attempt did is taken back as its deletion
    // takes it back; a cancellation, a payment, a price adjustment or a deed
    // recorded since refuses it.
    const auto deshacer = [&](qint64 idVenta) {
        if (leerVentaBloqueada(c, idEmpresa, int(idVenta)).cancelada)
            throw ErrorVardelia(QStringLiteral("La venta fue cancelada: no se grabó el cambio."));
        exigirCuotasSinPagos(c, QStringLiteral("FormasDePagoVentas"), QStringLiteral(" WHERE idVenta = :id"),
                             {{"id", idVenta}});
        // A new sale writes no price adjustment nor deed: one there was
        // recorded from another desk since, and is not taken back silently.
        const Parametros venta{{"v", idVenta}};
        if (c.Escalar("SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idVenta = :v", venta).toInt() > 0)
            throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registró un ajuste de precio de esta "
                                                   "venta: no se grabó el cambio. Vuelva a abrir la venta."));
        if (c.Escalar("SELECT COUNT(*) FROM EscriturizacionesVentas WHERE idVenta = :v", venta).toInt() > 0)
            throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registró la escrituración de esta "
                                                   "venta: no se grabó el cambio. Vuelva a abrir la venta."));
        deshacerVenta(c, idEmpresa, int(idVenta));
    };
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after an attempt of unknown outcome that had been stored
        // is written over the sale that attempt wrote. A new sale's effects are
        // undone first, as its deletion undoes them (its reservation pending
        // again, its instalments deleted, its property back to its former owner
        // and state), and made again from the sale as it is now, whatever the
        // user changed (the property too).
        const bool cambio = destino.cambio;
        int idVenta = cambio ? int(destino.id) : v.idVenta;
        const EstadoInmuebleActual inmueble = bloquearInmueble(c, idEmpresa, v.idInmueble);
        const int activas = c.Escalar("SELECT COUNT(*) FROM Ventas WHERE idInmueble = :i AND idEmpresa = :e "
                                      "AND COALESCE(cancelado, 0) = 0 AND idVenta <> :v",
                                      {{"i", v.idInmueble}, {"e", idEmpresa}, {"v", idVenta}})
                                .toInt();
        if (activas > 0)
            throw ErrorVardelia(QStringLiteral("El inmueble ya tiene una venta registrada que no fue cancelada; no "
                                               "puede venderse otra vez."));

        Parametros p{{"f", v.fecha},
                     {"comp", id(v.idComprador)},
                     {"cony", id(v.idConyugueVendedor)},
                     {"mart", id(v.idMartillero)},
                     {"esc", id(v.idEscribano)},
                     {"inm", v.idInmueble},
                     {"desc", texto(v.descripcionInternaInmueble, 100)},
                     {"senia", dinero(v.seniaReserva)},
                     {"monS", id(v.idMonedaSenia)},
                     {"total", v.montoTotalVenta.AVariant()},
                     {"mon", v.idMoneda},
                     {"pci", v.porcComisionInmo.AVariant()},
                     {"pcc", v.porcComComprador.AVariant()},
                     {"aj", dinero(v.ajusteComision)},
                     {"obsO", texto(v.obsOperacion, 255)},
                     {"pd", entero(v.plazoEscriturizacionDesde)},
                     {"ph", entero(v.plazoEscriturizacionHasta)},
                     {"multa", dinero(v.multaDiariaEscriturizacion)},
                     {"obsV", texto(v.obsVenta, 255)},
                     {"rec", id(v.idRecaudadora)},
                     {"ases", id(v.idAsesorVenta)},
                     {"hoy", Reloj::Hoy()},
                     {"u", ctx.usuario.idUsuario},
                     {"e", idEmpresa}};
        if (nueva) {
            p.Set("prop", texto(inmueble.propietario, 50))
                .Set("propAnt", id(inmueble.idPropietario))
                .Set("estAnt", inmueble.idEstado)
                .Set("estado", "A");
            if (cambio) {
                p.Set("v", idVenta);
                c.ModificarUna("UPDATE Ventas SET fecha = :f, idComprador = :comp, idConyugueVendedor = :cony, "
                               "idMartillero = :mart, idEscribano = :esc, idInmueble = :inm, "
                               "descripcionInternaInmueble = :desc, propietarioAlaFecha = :prop, "
                               "idPropietarioAnterior = :propAnt, idEstadoAnterior = :estAnt, seniaReserva = :senia, "
                               "idMonedaSenia = :monS, montoTotalVenta = :total, idMoneda = :mon, "
                               "porcComisionInmo = :pci, porcComComprador = :pcc, ajusteComision = :aj, "
                               "obsOperacion = :obsO, plazoEscriturizacionDesde = :pd, plazoEscriturizacionHasta = :ph, "
                               "multaDiariaEscriturizacion = :multa, obsVenta = :obsV, idRecaudadora = :rec, "
                               "idAsesorVenta = :ases, idUsuario = :u, estado = :estado "
                               "WHERE idVenta = :v AND idEmpresa = :e AND COALESCE(cancelado, 0) = 0",
                               p);
            } else {
                idVenta = c.Escalar("INSERT INTO Ventas (fecha, idComprador, idConyugueVendedor, idMartillero, "
                                    "idEscribano, idInmueble, descripcionInternaInmueble, propietarioAlaFecha, "
                                    "idPropietarioAnterior, idEstadoAnterior, seniaReserva, idMonedaSenia, "
                                    "montoTotalVenta, idMoneda, porcComisionInmo, porcComComprador, ajusteComision, "
                                    "obsOperacion, plazoEscriturizacionDesde, plazoEscriturizacionHasta, "
                                    "multaDiariaEscriturizacion, obsVenta, idRecaudadora, idAsesorVenta, cancelado, "
                                    "fechaAlta, idUsuario, idEmpresa, estado) VALUES (:f, :comp, :cony, :mart, :esc, "
                                    ":inm, :desc, :prop, :propAnt, :estAnt, :senia, :monS, :total, :mon, :pci, :pcc, "
                                    ":aj, :obsO, :pd, :ph, :multa, :obsV, :rec, :ases, 0, :hoy, :u, :e, :estado) "
                                    "RETURNING idVenta",
                                    p)
                              .toInt();
            }
            if (inmueble.idEstado == Disponible || inmueble.idEstado == ReservadoVenta)
                CambiarEstadoInmueble(c, ctx.idEmpresa, v.idInmueble, Vendido);
            if (v.idReserva > 0) {
                c.ModificarUna("UPDATE ReservasDeVenta SET idVenta = :v WHERE idReserva = :r AND idEmpresa = :e "
                               "AND idVenta IS NULL",
                               {{"v", idVenta}, {"r", v.idReserva}, {"e", idEmpresa}},
                               QStringLiteral("La reserva ya fue efectivizada en otra venta, o fue eliminada."));
            } else {
                // Sold directly: the property's pending reservation (the buyer's
                // own, else the latest) is effected by this sale.
                const QVariant reserva =
                    c.Escalar("SELECT idReserva FROM ReservasDeVenta WHERE idInmueble = :i AND idEmpresa = :e "
                              "AND idVenta IS NULL ORDER BY CASE WHEN idComprador = :comp THEN 0 ELSE 1 END, "
                              "fecha DESC, idReserva DESC LIMIT 1",
                              {{"i", v.idInmueble}, {"e", idEmpresa}, {"comp", v.idComprador}});
                if (!reserva.isNull())
                    c.ModificarUna("UPDATE ReservasDeVenta SET idVenta = :v WHERE idReserva = :r AND idVenta IS NULL",
                                   {{"v", idVenta}, {"r", reserva}});
            }
        } else {
            p.Set("v", idVenta).Set("estado", "M");
            c.ModificarUna("UPDATE Ventas SET fecha = :f, idComprador = :comp, idConyugueVendedor = :cony, "
                           "idMartillero = :mart, idEscribano = :esc, descripcionInternaInmueble = :desc, "
                           "seniaReserva = :senia, idMonedaSenia = :monS, montoTotalVenta = :total, idMoneda = :mon, "
                           "porcComisionInmo = :pci, porcComComprador = :pcc, ajusteComision = :aj, obsOperacion = :obsO, "
                           "plazoEscriturizacionDesde = :pd, plazoEscriturizacionHasta = :ph, "
                           "multaDiariaEscriturizacion = :multa, obsVenta = :obsV, idRecaudadora = :rec, "
                           "idAsesorVenta = :ases, fechaMod = :hoy, idUsuario = :u, estado = :estado "
                           "WHERE idVenta = :v AND idEmpresa = :e AND idInmueble = :inm",
                           p, QStringLiteral("Esta venta fue eliminada desde otro puesto. Vuelva a abrirla."));
        }

        // Instalments: rows with payments imputed are never written here, and a
        // stored row is changed or deleted only while it has none (another desk
        // may have recorded a payment since the editor read it).
        if (cambio)
            borrarCuotasDelIntentoAnterior(c, QStringLiteral("FormasDePagoVentas"), QStringLiteral("idVenta"), idVenta,
                                           cuotas, nueva, true);
        else
            for (int eliminada : eliminadas)
                c.ModificarUna("DELETE FROM FormasDePagoVentas WHERE idFormaDePago = :f AND idVenta = :v "
                               "AND fechaPago IS NULL AND NOT EXISTS (SELECT 1 FROM PagosACuentaDePagoVenta P "
                               "WHERE P.idPagoVenta = FormasDePagoVentas.idFormaDePago)",
                               {{"f", eliminada}, {"v", idVenta}},
                               QStringLiteral("No es posible eliminar una cuota con pagos imputados"));
        std::vector<std::pair<size_t, int>> nuevas;
        for (size_t i = 0; i < cuotas.size(); ++i) {
            const Cuota &f = cuotas[i];
            Parametros pc = valoresCuota(f);
            pc.Set("v", idVenta)
                .Set("pago", fecha(f.fechaPago))
                .Set("pagado", f.pagado.AVariant())
                .Set("hoy", Reloj::Hoy())
                .Set("u", ctx.usuario.idUsuario)
                .Set("e", idEmpresa);
            if (f.idFormaDePago <= 0 || nueva) {
                nuevas.emplace_back(
                    i, c.Escalar("INSERT INTO FormasDePagoVentas (idVenta, descripcion, fechaVto, fechaPago, "
                                 "interesMoraDiario, tipoInteres, monto, pagado, idMoneda, honorariosInmo, "
                                 "depositadoEnbanco, nroRecibo, fechaAlta, idUsuario, idEmpresa, estado) VALUES (:v, :d, "
                                 ":vto, :pago, :int, :ti, :m, :pagado, :mon, :h, 0, '', :hoy, :u, :e, 'A') "
                                 "RETURNING idFormaDePago",
                                 pc)
                           .toInt());
            } else if (f.modificada) {
                pc.Set("id", f.idFormaDePago);
                c.ModificarUna("UPDATE FormasDePagoVentas SET descripcion = :d, fechaVto = :vto, fechaPago = :pago, "
                               "interesMoraDiario = :int, tipoInteres = :ti, monto = :m, pagado = :pagado, "
                               "idMoneda = :mon, honorariosInmo = :h, fechaMod = :hoy, idUsuario = :u, estado = 'M' "
                               "WHERE idFormaDePago = :id AND idVenta = :v AND fechaPago IS NULL",
                               pc, QStringLiteral("No es posible modificar una cuota con pagos imputados"));
            }
        }
        actualizarOperacion(c, idEmpresa, v.idInmueble, v.montoTotalVenta, v.idMoneda, v.porcComisionInmo,
                            v.ajusteComision, v.obsOperacion);
        if (inmueble.idPropietario != v.idComprador)
            CambiarPropietarioInmueble(c, ctx.idEmpresa, v.idInmueble, v.idComprador);

        alConfirmarClaves(c, cuotas, nuevas);
        if (nueva) {
            const QString propietario = inmueble.propietario.left(50);
            c.AlConfirmar([&v, idVenta, propietario] {
                v.idVenta = idVenta;
                v.propietarioAlaFecha = propietario;
                v.idReserva = 0;
            });
        }
        return idVenta;
    };
    const qint64 id = GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                                             {.tipo = QStringLiteral("Ventas"),
                                              .idRegistro = nueva ? 0 : v.idVenta,
                                              .escribir = escribirEn,
                                              .deshacer = nueva ? std::function<void(qint64)>(deshacer) : nullptr});
    if (grabacion.YaHecha()) {
        t.Confirmar();
        v.idVenta = int(grabacion.IdPrevio());
        v.idReserva = 0;
        return v.idVenta;
    }
    t.Confirmar();
    return int(id);
}

// ------------------------------------------------------------ deleting

void DevolverInmueble(Conexion &c, int idEmpresa, int idVenta)
{
    devolver(c, idEmpresa, leerVentaBloqueada(c, idEmpresa, idVenta));
}

void EliminarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta)
{
    exigir(ctx, Derechos::Accion::Baja);
    Transaccion t(c);
    deshacerVenta(c, ctx.idEmpresa, idVenta);
    c.ModificarUna("DELETE FROM Ventas WHERE idVenta = :v AND idEmpresa = :e", {{"v", idVenta}, {"e", ctx.idEmpresa}});
    t.Confirmar();
}

void EliminarReserva(Conexion &c, const ContextoDeTrabajo &ctx, int idReserva)
{
    exigir(ctx, Derechos::Accion::Baja);
    Transaccion t(c);
    QSqlQuery q = c.EjecutarBloqueando("SELECT idInmueble, idVenta FROM ReservasDeVenta WHERE idReserva = :r "
                                       "AND idEmpresa = :e",
                                       {{"r", idReserva}, {"e", ctx.idEmpresa}});
    if (!q.next())
        throw ErrorConcurrencia(QStringLiteral("La reserva fue eliminada desde otro puesto. Vuelva a abrir el "
                                               "listado."));
    const int idInmueble = idDe(q, "idInmueble");
    if (idDe(q, "idVenta") > 0)
        throw ErrorVardelia(QStringLiteral("La reserva fue efectivizada, NO se puede eliminar"));
    q.finish();
    c.Modificar("DELETE FROM FormasDePagoReservasVenta WHERE idReserva = :r", {{"r", idReserva}});
    c.ModificarUna("DELETE FROM ReservasDeVenta WHERE idReserva = :r AND idEmpresa = :e AND idVenta IS NULL",
                   {{"r", idReserva}, {"e", ctx.idEmpresa}});
    // Available again only while it is still reserved for sale and no other
    // reservation of it is pending; a rented or sold property keeps its state.
    const EstadoInmuebleActual inmueble = bloquearInmueble(c, ctx.idEmpresa, idInmueble);
    if (inmueble.idEstado == ReservadoVenta && !hayReservaPendiente(c, ctx.idEmpresa, idInmueble))
        CambiarEstadoInmueble(c, ctx.idEmpresa, idInmueble, Disponible);
    t.Confirmar();
}

void CancelarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const QDate &fecha, const QString &motivo,
                   GrabacionUnica &grabacion)
{
    exigir(ctx, Derechos::Accion::Modificacion);
    if (!fecha.isValid())
        throw ErrorVardelia(QStringLiteral("- Debe indicar la fecha de cancelación."));
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const VentaDelInmueble venta = leerVentaBloqueada(c, ctx.idEmpresa, idVenta);
        const Parametros valores{{"f", fecha},
                                 {"m", texto(motivo, 255)},
                                 {"hoy", Reloj::Hoy()},
                                 {"u", ctx.usuario.idUsuario},
                                 {"v", idVenta},
                                 {"e", ctx.idEmpresa}};
        if (destino.cambio && venta.cancelada) {
            // The cancellation an attempt of unknown outcome stored, as it left
            // it: its date and reason changed, the property already given back.
            c.ModificarUna("UPDATE Ventas SET fechaCancelacion = :f, motivoCancelacion = :m, fechaMod = :hoy, "
                           "idUsuario = :u, estado = 'M' WHERE idVenta = :v AND idEmpresa = :e AND cancelado = 1",
                           valores);
        } else {
            c.ModificarUna("UPDATE Ventas SET cancelado = 1, fechaCancelacion = :f, motivoCancelacion = :m, "
                           "fechaMod = :hoy, idUsuario = :u, estado = 'M' WHERE idVenta = :v AND idEmpresa = :e "
                           "AND COALESCE(cancelado, 0) = 0",
                           valores, QStringLiteral("La venta ya fue cancelada desde otro puesto."));
            devolver(c, ctx.idEmpresa, venta);
        }
        return idVenta;
    };
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("Ventas"), .idRegistro = idVenta, .escribir = escribirEn});
    t.Confirmar();
}

QString MotivoParaNoReHabilitar(Conexion &c, int idEmpresa, int idVenta)
{
    QSqlQuery q = c.Ejecutar("SELECT V.idInmueble, V.idComprador, V.idPropietarioAnterior, V.idEstadoAnterior, "
                             "I.idPropietario, I.idEstado FROM Ventas V INNER JOIN Inmuebles I ON "
                             "I.idInmueble = V.idInmueble WHERE V.idVenta = :v AND V.idEmpresa = :e",
                             {{"v", idVenta}, {"e", idEmpresa}});
    if (!q.next())
        return QStringLiteral("La venta fue eliminada desde otro puesto. Vuelva a abrir el listado.");
    const int idInmueble = idDe(q, "idInmueble");
    const int comprador = idDe(q, "idComprador");
    const int anterior = idDe(q, "idPropietarioAnterior");
    const int estadoAnterior = idDe(q, "idEstadoAnterior") > 0 ? idDe(q, "idEstadoAnterior") : int(Disponible);
    const int propietario = idDe(q, "idPropietario");
    const int estado = idDe(q, "idEstado");
    q.finish();
    const bool otraVenta = !c.Escalar("SELECT idVenta FROM Ventas WHERE idInmueble = :i AND idEmpresa = :e AND "
                                      "idVenta <> :v AND COALESCE(cancelado, 0) = 0 LIMIT 1",
                                      {{"i", idInmueble}, {"e", idEmpresa}, {"v", idVenta}})
                                .isNull();
    if (otraVenta || (estado == Vendido && estadoAnterior != Vendido) || (anterior > 0 && propietario != anterior && propietario != comprador))
        return QStringLiteral("El inmueble fue vendido nuevamente después de cancelar esta venta: no se puede "
                              "re habilitar.");
    if (esAlquilado(estado) && !esAlquilado(estadoAnterior))
        return QStringLiteral("El inmueble fue alquilado después de cancelar esta venta: no se puede re habilitar.");
    if (hayReservaPendiente(c, idEmpresa, idInmueble))
        return QStringLiteral("El inmueble tiene una reserva de venta pendiente: no se puede re habilitar esta venta.");
    return {};
}

void ReHabilitarVenta(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const QDate &hoy,
                      GrabacionUnica &grabacion)
{
    exigir(ctx, Derechos::Accion::Modificacion);
    Transaccion t(c);
    // The action holds nothing but its sale: an earlier attempt stored on
    // this sale with another content was another action (a cancellation),
    // and this one is a first save over the sale as it is now.
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        const VentaDelInmueble venta = leerVentaBloqueada(c, ctx.idEmpresa, idVenta);
        const EstadoInmuebleActual inmueble = bloquearInmueble(c, ctx.idEmpresa, venta.idInmueble);
        const QString motivo = MotivoParaNoReHabilitar(c, ctx.idEmpresa, idVenta);
        if (!motivo.isEmpty())
            throw ErrorVardelia(motivo);
        c.ModificarUna("UPDATE Ventas SET cancelado = 0, fechaCancelacion = :hoy, motivoCancelacion = '', "
                       "fechaMod = :hoy, idUsuario = :u, estado = 'M' WHERE idVenta = :v AND idEmpresa = :e "
                       "AND cancelado = 1",
                       {{"hoy", hoy}, {"u", ctx.usuario.idUsuario}, {"v", idVenta}, {"e", ctx.idEmpresa}},
                       QStringLiteral("La venta ya fue re habilitada desde otro puesto."));
        // The sale's effects on the property again, as when it was saved.
        if (inmueble.idPropietario != venta.idComprador)
            CambiarPropietarioInmueble(c, ctx.idEmpresa, venta.idInmueble, venta.idComprador);
        if (inmueble.idEstado == Disponible || inmueble.idEstado == ReservadoVenta)
            CambiarEstadoInmueble(c, ctx.idEmpresa, venta.idInmueble, Vendido);
        return idVenta;
    };
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("Ventas"), .idRegistro = idVenta, .escribir = escribir});
    t.Confirmar();
}

// ------------------------------------------------------------ deeds

DatosEscritura LeerEscritura(Conexion &c, int idEmpresa, int idVenta)
{
    QSqlQuery q = c.Ejecutar("SELECT E.idEscriturizacion, E.fecha, E.multaComprador, E.multaVendedor, E.obs "
                             "FROM Ventas V INNER JOIN EscriturizacionesVentas E ON "
                             "E.idEscriturizacion = V.idEscriturizacion WHERE V.idVenta = :v AND V.idEmpresa = :e",
                             {{"v", idVenta}, {"e", idEmpresa}});
    DatosEscritura d;
    if (!q.next())
        return d;
    d.idEscriturizacion = idDe(q, "idEscriturizacion");
    d.fecha = fechaDe(q, "fecha");
    d.multaComprador = importe(q, "multaComprador");
    d.multaVendedor = importe(q, "multaVendedor");
    d.obs = q.value("obs").toString();
    return d;
}

int GrabarEscritura(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, const DatosEscritura &original,
                    const DatosEscritura &nueva, GrabacionUnica &grabacion)
{
    exigir(ctx, Derechos::Accion::Modificacion);
    Transaccion t(c);
    // The deed as the editor read it, which a change of it checks. A change
    // made after an attempt of unknown outcome that had been stored goes to
    // the deed that attempt stored, as it left it (the values the editor read
    // are not its own any more).
    Parametros leida{{"oMc", original.multaComprador.AVariant()},
                     {"oMv", original.multaVendedor.AVariant()},
                     {"oObs", original.obs.isNull() ? QStringLiteral("") : original.obs}}; // Null is read as empty
    QString comoSeLeyo = QStringLiteral("COALESCE(multaComprador, 0) = :oMc AND COALESCE(multaVendedor, 0) = :oMv "
                                        "AND COALESCE(obs, '') = :oObs");
    if (original.fecha.isValid()) {
        comoSeLeyo += QStringLiteral(" AND fecha = :oF");
        leida.Set("oF", original.fecha);
    } else {
        comoSeLeyo += QStringLiteral(" AND fecha IS NULL");
    }
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        const VentaDelInmueble venta = leerVentaBloqueada(c, ctx.idEmpresa, idVenta);
        if (venta.cancelada)
            throw ErrorVardelia(QStringLiteral("La venta está cancelada: no se puede escriturar."));
        if (destino.Nuevo() && venta.idEscriturizacion > 0)
            throw ErrorConcurrencia(QStringLiteral("La escriturización de esta venta se asentó desde otro puesto. Vuelva a "
                                                   "abrir el listado."));
        if (!destino.Nuevo() && venta.idEscriturizacion != destino.id)
            throw ErrorConcurrencia(QStringLiteral("La escriturización de esta venta cambió desde otro puesto. Vuelva a "
                                                   "abrir el listado."));
        const int id = int(
            ColumnasDeFila(QStringLiteral("EscriturizacionesVentas"), QStringLiteral("idEscriturizacion"))
                .Valor("fecha", fecha(nueva.fecha))
                .Valor("multaComprador", nueva.multaComprador.AVariant())
                .Valor("multaVendedor", nueva.multaVendedor.AVariant())
                .Valor("obs", texto(nueva.obs, 200))
                .AlAgregar("idVenta", idVenta)
                .Donde("idVenta = :v", {{"v", idVenta}})
                .ComoSeLeyo(comoSeLeyo, leida)
                .Escribir(c, destino,
                          QStringLiteral("La escriturización de esta venta fue modificada desde otro puesto. Vuelva a "
                                         "abrirla.")));
        if (destino.Nuevo())
            c.ModificarUna("UPDATE Ventas SET idEscriturizacion = :d WHERE idVenta = :v AND idEmpresa = :e "
                           "AND idEscriturizacion IS NULL",
                           {{"d", id}, {"v", idVenta}, {"e", ctx.idEmpresa}});
        return id;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("EscriturizacionesVentas"),
         .idRegistro = std::max(original.idEscriturizacion, 0),
         .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}

void CancelarEscritura(Conexion &c, const ContextoDeTrabajo &ctx, int idVenta, GrabacionUnica &grabacion)
{
    exigir(ctx, Derechos::Accion::Modificacion);
    Transaccion t(c);
    // The action holds nothing but its sale: an earlier attempt stored on
    // this sale with another content was another action, and this one is a
    // first save over the sale as it is now.
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        const VentaDelInmueble venta = leerVentaBloqueada(c, ctx.idEmpresa, idVenta);
        if (venta.idEscriturizacion <= 0)
            throw ErrorConcurrencia(QStringLiteral("La venta no tiene escriturización: fue cancelada desde otro "
                                                   "puesto."));
        c.ModificarUna("UPDATE Ventas SET idEscriturizacion = NULL WHERE idVenta = :v AND idEmpresa = :e "
                       "AND idEscriturizacion = :d",
                       {{"v", idVenta}, {"e", ctx.idEmpresa}, {"d", venta.idEscriturizacion}});
        c.Modificar("DELETE FROM EscriturizacionesVentas WHERE idVenta = :v", {{"v", idVenta}});
        return idVenta;
    };
    GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                           {.tipo = QStringLiteral("Ventas"), .idRegistro = idVenta, .escribir = escribir});
    t.Confirmar();
}

}
