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
