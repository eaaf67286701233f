/*
 * Fills the start screen's counters with a run of separate count queries and can do so on a worker
 * thread. The thread opens its own connection, passes it with the copied context and date to
 * f_getDatosDashboard, and ends by emitting either the filled struct or an error message, not
 * both. No transaction is opened around the queries here, so counters may reflect slightly
 * different moments while others write. Since the thread object deletes itself on finishing,
 * receivers must be connected before it is started and its pointer not used afterwards.
 */
#include "shell/engine/DatosDashboard.h"

#include "cash_sales/engine/CajaVentas.h"
#include "collections/engine/DeudaAlquiler.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QAtomicInt>
#include <QSet>
#include <QVariant>

namespace {

int Contar(Conexion &c, const QString &sql, const Parametros &p)
{
    const QVariant v = c.Escalar(sql, p);
    return v.isNull() ? 0 : v.toInt();
}

// Active contract of the agency.
const char *const ContratoActivo =
    "A.idEmpresa = :idEmpresa and A.activo = 1 and COALESCE(A.cancelado, 0) = 0";

} // namespace

TDatosDashboard f_getDatosDashboard(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha)
{
    TDatosDashboard d;
    const int idEmpresa = ctx.idEmpresa;
    const int idUsuario = ctx.usuario.idUsuario;
    const Parametros e{{"idEmpresa", idEmpresa}};

    d.CantPersonas = Contar(c, "select count(*) from Personas where idEmpresa = :idEmpresa", e);
    d.CantInmuebles = Contar(c,
                             "select count(*) from Inmuebles where idEmpresa = :idEmpresa"
                             " and COALESCE(archivado, 0) = 0 and idEstado <> 6",
                             e);
    d.CantInmueblesDisponibles = Contar(c,
                                        "select count(*) from Inmuebles where idEmpresa = :idEmpresa"
                                        " and COALESCE(archivado, 0) = 0 and idEstado = 1",
                                        e);
    // ContratoActivo refers to its table as A and to :idEmpresa, so a query that splices it in
    // must alias Alquileres as A and bind that parameter.
    d.CantAlquileres =
        Contar(c, QStringLiteral("select count(*) from Alquileres A where %1").arg(QLatin1String(ContratoActivo)), e);

    // The contracts in debt as the payments console tells them, and their
    // tenants.
    QSet<int> morosos;
    // A tenant with three contracts in debt adds 3 to the contracts but one entry to the set, so
    // Morosos can be lower than CantAlquileresConDueda, never higher.
    for (const AlquilerEnDeuda &a : AlquileresConDeuda(c, ctx, fecha)) {
        ++d.CantAlquileresConDueda;
        morosos.insert(a.idInquilino);
    }
    d.Morosos = int(morosos.size());

    // Contracts with a fixed length whose last day falls between today and
    // the agency's notice horizon (cantMesesAvisoVtoContrato, 1 by default).
    const QVariant meses =
        c.Escalar("select cantMesesAvisoVtoContrato from Parametros where idEmpresa = :idEmpresa", e);
    // Only a null falls back to one month; a stored 0 or less skips the query below and leaves
    // ContratosAVencer at 0.
    const int horizonte = meses.isNull() ? 1 : meses.toInt();
    if (horizonte > 0) {
        // Both ends count: a contract ending today or on the last day of the horizon is included.
        // addMonths clips to the month's length, so one month from 31 January is the last day of
        // February.
        d.ContratosAVencer =
            Contar(c,
                   QStringLiteral("select count(*) from Alquileres A where %1"
                                  " and COALESCE(A.sinLimite, 0) = 0 and COALESCE(A.duracionContrato, 0) > 0"
                                  " and f_getFechaFinContrato(A.idAlquiler) >= :desde"
                                  " and f_getFechaFinContrato(A.idAlquiler) <= :hasta")
                       .arg(QLatin1String(ContratoActivo)),
                   {{"idEmpresa", idEmpresa},
                    {"desde", fecha.toString(Qt::ISODate)},
                    {"hasta", fecha.addMonths(horizonte).toString(Qt::ISODate)}});
    }

    // The table is looked up first because a query on a missing one would throw and lose every
    // counter, not just this one. The overdue instalments need both sales tables, hence the nested
    // check.
    if (ExisteTabla(c, "Ventas")) {
        d.CantVentas = Contar(c,
                              "select count(*) from Ventas where idEmpresa = :idEmpresa"
                              " and COALESCE(cancelado, 0) = 0",
                              e);
        // The same instalments the sales cash report lists as overdue.
        if (ExisteTabla(c, "FormasDePagoVentas"))
            d.CantPagosVencidos = CajaVentas::ContarCobrosVencidos(c, idEmpresa, fecha);
    }
    if (ExisteTabla(c, "CO_Consorcios"))
        d.CantConsorcios = Contar(c, "select count(*) from CO_Consorcios where idEmpresa = :idEmpresa", e);
    if (ExisteTabla(c, "SL_Solicitudes"))
        d.CantSolicitudes =
            Contar(c, "select count(*) from SL_Solicitudes where idEmpresa = :idEmpresa and activa = 1", e);
    // Pictures are tied to the agency through their property, and those of archived properties
    // count too, unlike in CantInmuebles.
    if (ExisteTabla(c, "Imagenes"))
        d.CantImgNoSincronizadas = Contar(c,
                                          "select count(*) from Imagenes I"
                                          " inner join Inmuebles N on (N.idInmueble = I.idInmueble)"
                                          " where N.idEmpresa = :idEmpresa and COALESCE(I.sincronizada, 0) = 0",
                                          e);
    if (ExisteTabla(c, "Eventos")) {
        // Events belong to one user, so these two queries also bind the user and the day. With =
        // and < no event is counted in both, and later ones are in neither.
        const Parametros eu{{"idEmpresa", idEmpresa}, {"idUsuario", idUsuario}, {"fecha", fecha}};
        d.CantEventos = Contar(c,
                               "select count(*) from Eventos where idEmpresa = :idEmpresa"
                               " and idUsuario = :idUsuario and idEstado = 1 and fecha = :fecha",
                               eu);
        d.CantEventosAnteriores = Contar(c,
                                         "select count(*) from Eventos where idEmpresa = :idEmpresa"
                                         " and idUsuario = :idUsuario and idEstado = 1 and fecha < :fecha",
                                         eu);
    }
    return d;
}

TTDatosDashboard::TTDatosDashboard(const AccesoDashboard &acceso, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                   QObject *parent)
    : QThread(parent), m_acceso(acceso), m_ctx(ctx), m_fecha(fecha)
{
    // A queued signal can carry the struct to another thread only if its type is registered with
    // Qt.
    qRegisterMetaType<TDatosDashboard>();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TTDatosDashboard::run()
{
    // Shared by all loaders, so two running at once get different connection names, such as
    // DatosDashboard_0 and DatosDashboard_1.
    static QAtomicInt serie;
    TDatosDashboard datos;
    // An exception leaving run() would end the whole program, so failures become a signal here.
    // The connection is local to this block and is therefore already destroyed when either signal
    // is emitted.
    try {
        // The connection lives and dies in this thread.
        Conexion conexion(QStringLiteral("DatosDashboard_%1").arg(serie.fetchAndAddRelaxed(1)));
        conexion.Abrir(m_acceso.perfil, m_acceso.usuario, m_acceso.clave);
        datos = f_getDatosDashboard(conexion, m_ctx, m_fecha);
    } catch (const ErrorVardelia &e) {
        emit Fallo(e.Mensaje());
        return;
    } catch (const std::exception &e) {
        emit Fallo(QString::fromLocal8Bit(e.what()));
        return;
    }
    emit DatosListos(datos);
}
