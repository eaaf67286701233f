#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Conexion;
class Dataset;
class Parametros;

// Shared helpers of the domain objects and business routines of the shell.

// ConexionDeTrabajo and EsConexionPrincipal are the platform's (plataforma/Conexion.h).

// The current agency, for the agency condition of every read and write.
#ifdef VARDELIA_SESION
int EmpresaDeTrabajo();
#endif

// Conditions appended to a statement that binds :idEmpresa: the rows whose
// contract (idAlquiler), or whose tenant payment (idPagoAlquiler, read through
// its contract: the payment's own idEmpresa is not always written), belongs
// to the current agency. Each looks up the row's own contract by its key, so
// it costs the same however many contracts the agency has; the looked-up
// columns are renamed in a derived table so that the bare column name means
// the statement's row.
inline constexpr const char *kAlquilerDeLaEmpresa =
    " AND EXISTS (SELECT 1 FROM (SELECT idAlquiler AS contrato, idEmpresa AS empresa FROM Alquileres) AE "
    "WHERE AE.contrato = idAlquiler AND AE.empresa = :idEmpresa)";
inline constexpr const char *kPagoDeLaEmpresa =
    " AND EXISTS (SELECT 1 FROM (SELECT PE.idPago AS pago, AE.idEmpresa AS empresa FROM PagosAlquilerEnc PE "
    "INNER JOIN Alquileres AE ON (AE.idAlquiler = PE.idAlquiler)) PAE WHERE PAE.pago = idPagoAlquiler "
    "AND PAE.empresa = :idEmpresa)";
// The same conditions on a qualified column ("P.idAlquiler", "D.idPagoAlquiler").
inline QString AlquilerDeLaEmpresa(const QString &columna)
{
    return QString::fromLatin1(kAlquilerDeLaEmpresa).replace(QLatin1String("= idAlquiler "), "= " + columna + ' ');
}
inline QString PagoDeLaEmpresa(const QString &columna)
{
    return QString::fromLatin1(kPagoDeLaEmpresa).replace(QLatin1String("= idPagoAlquiler "), "= " + columna + ' ');
}

// Opens `q` with `sql` and `p` on the connection (every row is fetched).
void AbrirConsulta(Dataset &q, Conexion &c, const QString &sql, const Parametros &p);

// Columns that a row must carry: a Null value throws ErrorVardelia naming the
// column ("Falta el dato obligatorio ..."), never a silent default.
int LeerEnteroRequerido(const Dataset &q, const QString &campo);
QString LeerTextoRequerido(const Dataset &q, const QString &campo);
Importe LeerImporteRequerido(const Dataset &q, const QString &campo);
QDate LeerFechaRequerida(const Dataset &q, const QString &campo);
bool LeerBooleanoRequerido(const Dataset &q, const QString &campo);

// A money column read as an amount (Null as zero) from a scalar statement.
Importe ImporteEscalar(Conexion &c, const QString &sql, const Parametros &p);
