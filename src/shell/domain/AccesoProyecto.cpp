/*
 * Reads query results for the domain code under one rule: a missing value stops the operation. The
 * typed readers pass their column through requerido before converting it, so the platform's
 * converters receive only values that are present. ImporteEscalar stays outside that check.
 */
#include "shell/domain/AccesoProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Usuario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

void AbrirConsulta(Dataset &q, Conexion &c, const QString &sql, const Parametros &p)
{
    q.SetSQL(sql);
    // The assignment replaces the whole set, so a reused dataset keeps no parameter from its
    // previous query.
    q.ParametrosConsulta() = p;
    q.Abrir(c);
}

namespace {
QVariant requerido(const Dataset &q, const QString &campo)
{
    const QVariant v = q.Valor(campo);
    if (!v.isValid() || v.isNull())
        throw ErrorVardelia(QString("Falta el dato obligatorio \"%1\".").arg(campo));
    return v;
}
}

int LeerEnteroRequerido(const Dataset &q, const QString &campo)
{
    return LeerEntero(requerido(q, campo), 0);
}

QString LeerTextoRequerido(const Dataset &q, const QString &campo)
{
    return LeerTexto(requerido(q, campo));
}

Importe LeerImporteRequerido(const Dataset &q, const QString &campo)
{
    return LeerImporte(requerido(q, campo));
}

QDate LeerFechaRequerida(const Dataset &q, const QString &campo)
{
    // Being present is not enough for a date: a value that converts to an invalid QDate throws
    // too, with its own message.
    const QDate d = LeerFecha(requerido(q, campo));
    if (!d.isValid())
        throw ErrorVardelia(QString("La fecha \"%1\" no es válida.").arg(campo));
    return d;
}

bool LeerBooleanoRequerido(const Dataset &q, const QString &campo)
{
    return LeerBooleano(requerido(q, campo), false);
}

Importe ImporteEscalar(Conexion &c, const QString &sql, const Parametros &p)
{
    return LeerImporte(c.Escalar(sql, p));
}
