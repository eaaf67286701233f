/*
 * Treats a stay as the half-open range of nights from entry to exit, so a departure and an arrival
 * can share a day. Noches defines an empty range, SeSuperponen builds on it, and CubreNoche and
 * Superposiciones build on SeSuperponen. EstadiasDelPeriodo reads stays slightly beyond the nights
 * asked for, and Superposiciones and Disponibilidad narrow that list in memory. The money
 * functions work on their arguments alone. ExigirSinSuperposicion needs an open transaction,
 * because its lock on the property row is what makes competing saves take turns.
 */
#include "rentals/engine/Temporarios.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QSqlQuery>
#include <algorithm>

namespace Temporarios {

int Noches(const QDate &inicio, const QDate &fin)
{
    // Zero doubles as the mark of an unusable range: SeSuperponen, Superposiciones and
    // Disponibilidad test for it instead of checking the dates again.
    if (!inicio.isValid() || !fin.isValid() || fin <= inicio)
        return 0;
    // The exit day is not counted: 10 to 13 March gives 3 nights.
    return int(inicio.daysTo(fin));
}

bool SeSuperponen(const QDate &inicioA, const QDate &finA, const QDate &inicioB, const QDate &finB)
{
    // Empty ranges must be refused first: the comparison below would report 5 to 5 as overlapping
    // 3 to 8, since 5 < 8 and 3 < 5.
    if (Noches(inicioA, finA) == 0 || Noches(inicioB, finB) == 0)
        return false;
    // Both comparisons are strict so that back-to-back stays pass: 1 to 5 against 5 to 8 fails on
    // 5 < 5, while 1 to 5 against 4 to 8 shares the night of the 4th.
    return inicioA < finB && inicioB < finA;
}

bool CubreNoche(const QDate &inicio, const QDate &fin, const QDate &dia)
{
    // The night is tested as a one-night range: for day 5 that is 5 to 6, which a stay from 3 to 6
    // covers and one from 3 to 5 does not.
    return dia.isValid() && SeSuperponen(inicio, fin, dia, dia.addDays(1));
}

bool OcupaNoches(int idEstado)
{
    // Keep these states in step with the IN (1, 2) of the query in EstadiasDelPeriodo, whose order
    // Disponibilidad relies on to meet active stays first.
    return idEstado == EstadosAlquilerTmp.Reservado || idEstado == EstadosAlquilerTmp.Ocupado;
}

QString TextoEstado(int idEstado, const QDate &fechaUltimoEstado)
{
    QString prefijo;
    if (idEstado == EstadosAlquilerTmp.Reservado)
        prefijo = QStringLiteral("Reservado el ");
    else if (idEstado == EstadosAlquilerTmp.Ocupado)
        prefijo = QStringLiteral("Ocupado el ");
    else if (idEstado == EstadosAlquilerTmp.Finalizado)
        prefijo = QStringLiteral("Finalizado el ");
    else if (idEstado == EstadosAlquilerTmp.Cancelado)
        prefijo = QStringLiteral("Cancelado el ");
    else
        return QStringLiteral("No Definido");
    return prefijo + fechaUltimoEstado.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DireccionInmueble(const QString &direccion, const QString &numero, const QString &piso,
                          const QString &dpto)
{
    // A blank floor drops the number and the apartment as well. Otherwise the pieces are cut
    // without trimming, so leading spaces use up part of their two, three or four characters.
    if (piso.trimmed().isEmpty())
        return direccion.trimmed();
    return direccion.trimmed() + QStringLiteral(" - Nro:") + numero.left(4) + QStringLiteral(" Piso:") + piso.left(2)
           + QStringLiteral(" Dto:") + dpto.left(3);
}

Importe ComisionDeLinea(bool liquidar, bool incluirEnComision, const Importe &porcComisionEstadia)
{
    // This test comes first, so incluirEnComision has no effect on a line that is not handed over;
    // with 100 percent, Honorarios yields the whole amount.
    if (!liquidar)
        return Importe::DesdeEntero(100);
    return incluirEnComision ? porcComisionEstadia : Importe();
}

Importe Honorarios(const Importe &monto, const Importe &comision)
{
    return monto.Porcentaje(comision);
}

// For 10 to 13 March at 1000 a night, 10 percent commission, 500 of services and 2000 paid:
// subtotal 3000, commission per night 100, total 3500, balance 1500. The commission is informative
// and is not added to the total.
TotalesEstadia CalcularTotales(const QDate &ingreso, const QDate &egreso, const Importe &precioDia,
                               const Importe &porcComision, const Importe &servicios, const Importe &pagado)
{
    TotalesEstadia t;
    t.noches = Noches(ingreso, egreso);
    t.subtotal = precioDia.MultiplicarEntero(t.noches);
    if (porcComision > Importe())
        t.comisionPorNoche = precioDia.Porcentaje(porcComision);
    t.servicios = servicios;
    t.pagado = pagado;
    t.total = t.subtotal + t.servicios;
    // Goes negative when more was paid than the stay costs.
    t.saldo = t.total - t.pagado;
    return t;
}

QStringList ImportesFueraDeRango(const Importe &precioDia, const Importe &porcComision, const QList<Importe> &pagos,
                                 const QList<Importe> &servicios)
{
    const Importe maximo = Importe::DesdeEntero(kMaximoImporte);
    const Importe minimoLinea = Importe::DesdeEntero(kMinimoLinea);
    QStringList lineas;
    if (precioDia < Importe() || precioDia > maximo)
        lineas << QStringLiteral("- Por favor ingrese un precio válido.");
    if (porcComision < Importe() || porcComision > maximo)
        lineas << QStringLiteral("- Por favor ingrese una comisión válida.");
    // Both limits are themselves accepted, and an empty list passes. A list adds a single line
    // however many of its amounts are out of range.
    auto fuera = [&](const QList<Importe> &montos) {
        return std::any_of(montos.cbegin(), montos.cend(),
                           [&](const Importe &m) { return m < minimoLinea || m > maximo; });
    };
    if (fuera(pagos))
        lineas << QStringLiteral("- El monto de un pago está fuera del rango admitido.");
    if (fuera(servicios))
        lineas << QStringLiteral("- El monto de un servicio adicional está fuera del rango admitido.");
    return lineas;
}

// Both date limits are inclusive: asking for 10 to 13 also brings a stay from 7 to 10 and one from
// 13 to 15. Disponibilidad needs the first kind to announce a departure; Superposiciones filters
// both out.
std::vector<Estadia> EstadiasDelPeriodo(Conexion &c, int idEmpresa, int idInmueble, const QDate &desde,
                                        const QDate &hasta, bool bloquear)
{
    // Active stays first, so that a finished or cancelled stay never hides
    // the one that holds the night.
    const QString sql = QStringLiteral(
        "SELECT A.idAlquiler, A.idInmueble, A.idEstado, A.fechaInicio, A.fechaFin, A.horaFin, "
        "A.fechaUltimoEstado, I.codigo FROM AlquilerTemporalEnc A "
        "JOIN Inmuebles I ON I.idInmueble = A.idInmueble "
        "WHERE A.idEmpresa = :idEmpresa AND (:idInmueble = -1 OR A.idInmueble = :idInmueble) "
        "AND A.fechaInicio <= :hasta AND A.fechaFin >= :desde "
        "ORDER BY CASE WHEN A.idEstado IN (1, 2) THEN 0 ELSE 1 END, A.fechaInicio, A.idAlquiler");
    const Parametros p{{"idEmpresa", idEmpresa}, {"idInmueble", idInmueble}, {"desde", desde}, {"hasta", hasta}};
    QSqlQuery q = bloquear ? c.EjecutarBloqueando(sql, p) : c.Ejecutar(sql, p);
    std::vector<Estadia> resultado;
    while (q.next()) {
        Estadia e;
        // Columns are read by position, so these indexes must follow the order of the SELECT list.
        e.idAlquiler = LeerEntero(q.value(0), 0);
        e.idInmueble = LeerEntero(q.value(1), 0);
        e.idEstado = LeerEntero(q.value(2), 0);
        e.inicio = LeerFecha(q.value(3));
        e.fin = LeerFecha(q.value(4));
        e.horaFin = LeerTexto(q.value(5)).trimmed();
        e.fechaUltimoEstado = LeerFecha(q.value(6));
        e.codigo = LeerTexto(q.value(7)).trimmed();
        resultado.push_back(e);
    }
    return resultado;
}

std::vector<Estadia> Superposiciones(Conexion &c, int idEmpresa, int idInmueble, const QDate &inicio,
                                     const QDate &fin, int idExcluido)
{
    std::vector<Estadia> resultado;
    if (Noches(inicio, fin) == 0)
        return resultado;
    for (const Estadia &e : EstadiasDelPeriodo(c, idEmpresa, idInmueble, inicio, fin)) {
        // Without the exclusion, a stay already stored would collide with its own row when its
        // dates are changed.
        if (e.idAlquiler != idExcluido && OcupaNoches(e.idEstado) && SeSuperponen(e.inicio, e.fin, inicio, fin))
            resultado.push_back(e);
    }
    return resultado;
}

QString TextoSuperposicion(const Estadia &otra)
{
    return QStringLiteral("- El inmueble ya está %1 del %2 al %3 (Ref. %4): las fechas se superponen.")
        .arg(otra.idEstado == EstadosAlquilerTmp.Ocupado ? QStringLiteral("ocupado") : QStringLiteral("reservado"),
             FormatearFecha(otra.inicio), FormatearFecha(otra.fin))
        .arg(otra.idAlquiler);
}

void ExigirSinSuperposicion(Conexion &c, int idEmpresa, int idInmueble, const QDate &inicio, const QDate &fin,
                            int idExcluido)
{
    // A row lock lasts only as long as its transaction; without one it would be gone before the
    // stay is written.
    c.ExigirTransaccion(QStringLiteral("comprobar la disponibilidad del inmueble"));
    // Saves of stays of one property wait for each other here, so two desks
    // cannot both book the same nights.
    c.EjecutarBloqueando(QStringLiteral("SELECT idInmueble FROM Inmuebles WHERE idInmueble = :i AND idEmpresa = :e"),
                         {{"i", idInmueble}, {"e", idEmpresa}});
    // Read after the lock is taken: a list read earlier could miss a stay saved by another desk
    // while this one waited.
    const std::vector<Estadia> otras = Superposiciones(c, idEmpresa, idInmueble, inicio, fin, idExcluido);
    // Only one clash is reported, the one with the earliest entry, as Superposiciones keeps the
    // query's order.
    if (!otras.empty())
        throw ErrorVardelia(TextoSuperposicion(otras.front()));
}

QList<NocheDisponibilidad> Disponibilidad(Conexion &c, int idEmpresa, int idInmueble, const QDate &entrada,
                                          const QDate &salida)
{
    QList<NocheDisponibilidad> noches;
    const int n = Noches(entrada, salida);
    if (n == 0)
        return noches;
    const std::vector<Estadia> estadias = EstadiasDelPeriodo(c, idEmpresa, idInmueble, entrada, salida);
    for (int i = 0; i < n; ++i) {
        NocheDisponibilidad noche;
        noche.dia = entrada.addDays(i);
        noche.estado = QStringLiteral("Disponible");
        // These point into estadias, which must stay unchanged while the loop runs.
        const Estadia *cubre = nullptr;
        const Estadia *sale = nullptr;
        for (const Estadia &e : estadias) {
            // The first match is kept, so the query's order decides which stay describes the
            // night.
            if (!cubre && CubreNoche(e.inicio, e.fin, noche.dia))
                cubre = &e;
            if (!sale && OcupaNoches(e.idEstado) && e.fin == noche.dia)
                sale = &e;
        }
        // On a changeover morning the departure says more than an old
        // finished or cancelled stay.
        if (cubre && !OcupaNoches(cubre->idEstado) && sale)
            cubre = nullptr;
        // With a reserved stay from 7 to 10 and a cancelled one from 9 to 12, night 10 reaches
        // here with no covering stay and shows the departure. An active stay entering on the 10th
        // would win instead.
        if (cubre) {
            noche.estado = TextoEstado(cubre->idEstado, cubre->fechaUltimoEstado) + QStringLiteral(" Egreso: ")
                           + FormatearFecha(cubre->fin) + QStringLiteral(" -") + cubre->horaFin;
            noche.idEstado = cubre->idEstado;
            noche.inmueble = cubre->codigo;
        } else if (sale) {
            // idEstado keeps its -1 here, so the night still counts as free although a property
            // code is filled in.
            noche.estado = QStringLiteral("Disponible - Egreso de la estadía anterior: ") + FormatearFecha(sale->fin)
                           + QStringLiteral(" -") + sale->horaFin;
            noche.inmueble = sale->codigo;
        }
        noches.append(noche);
    }
    return noches;
}

// The flags are independent: an occupied stay from 7 to 10 followed by a reserved one from 10 to
// 12 sets egreso, ingreso and reservado on day 10.
DiaCalendario EstadoDelDia(const std::vector<Estadia> &estadias, const QDate &dia)
{
    DiaCalendario d;
    for (const Estadia &e : estadias) {
        if (!OcupaNoches(e.idEstado))
            continue;
        if (CubreNoche(e.inicio, e.fin, dia)) {
            if (e.idEstado == EstadosAlquilerTmp.Ocupado)
                d.ocupado = true;
            else
                d.reservado = true;
        }
        // Tested apart from the night, because a stay does not hold the night of its exit date.
        if (e.fin == dia)
            d.egreso = true;
        if (e.inicio == dia)
            d.ingreso = true;
    }
    return d;
}

}
