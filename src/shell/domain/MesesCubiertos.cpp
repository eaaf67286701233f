/*
 * Works out the last contract month that tenant payments cover, in memory and as an SQL expression
 * that both pick the larger of nroPago and nroPagoHasta, so the two readings agree. The contract
 * query takes the MAX of that expression, and the next payment number is that result plus one.
 */
#include "shell/domain/MesesCubiertos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"

#include <algorithm>

MesesCubiertos MesesCubiertos::DelPago(int nroPago, int nroPagoHasta)
{
    // Payment 5 with nroPagoHasta 0 covers 5 to 5; with 7 it covers 5 to 7.
    return {nroPago, std::max(nroPago, nroPagoHasta)};
}

void CoberturaDePagos::Agregar(int nroPago, int nroPagoHasta)
{
    m_ultimo = std::max(m_ultimo, MesesCubiertos::DelPago(nroPago, nroPagoHasta).ultimo);
}

QString SqlUltimoNroCubierto(const QString &alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // A Null nroPagoHasta compares as unknown and leaves nroPago.
    return QStringLiteral("(CASE WHEN %1nroPagoHasta > %1nroPago THEN %1nroPagoHasta ELSE %1nroPago END)").arg(p);
}

int UltimoNroCubiertoDelContrato(Conexion &c, int idEmpresa, int idAlquiler, bool soloPagados)
{
    // MAX over no rows is Null, read here as 0, so a contract without payments starts at number 1.
    return LeerEntero(c.Escalar(QStringLiteral("SELECT MAX(%1) FROM PagosAlquilerEnc WHERE idAlquiler = :idAlquiler%2%3")
                                    .arg(SqlUltimoNroCubierto(),
                                         soloPagados ? QStringLiteral(" AND pagado = 1") : QString(),
                                         QLatin1String(kAlquilerDeLaEmpresa)),
                                {{"idAlquiler", idAlquiler}, {"idEmpresa", idEmpresa}}),
                      0);
}

int ProximoNroPagoDelContrato(Conexion &c, int idEmpresa, int idAlquiler, bool soloPagados)
{
    return UltimoNroCubiertoDelContrato(c, idEmpresa, idAlquiler, soloPagados) + 1;
}
