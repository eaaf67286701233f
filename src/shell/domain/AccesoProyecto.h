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
int EmpresaDeTrabajo();

// Conditions appended to a statement that binds :idEmpresa: the rows whose
// contract (idAlquiler), or whose tenant payment (idPagoAlquiler, read through
// its contract: the payment's own idEmpresa is not always written), belongs
// to the current agency.
inline constexpr const char *kAlquilerDeLaEmpresa =
    " AND idAlquiler IN (SELECT A.idAlquiler FROM Alquileres A WHERE A.idEmpresa = :idEmpresa)";
inline constexpr const char *kPagoDeLaEmpresa =
    " AND idPagoAlquiler IN (SELECT P.idPago FROM PagosAlquilerEnc P INNER JOIN Alquileres A "
    "ON (A.idAlquiler = P.idAlquiler) WHERE A.idEmpresa = :idEmpresa)";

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
