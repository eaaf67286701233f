/*
 * Maps one row of Personas onto the object's public fields and lets SQL add up current-account
 * movements. Both loads end in CargarDesdeQuery, which also serves a caller that already holds a
 * dataset with those columns. The load and the two balances take their agency from empresa(), so
 * an object without one throws before its query is opened. The connection and the agency belong to
 * the object, not to the person it carries.
 */
#include "shell/domain/ClassPersona.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

// Zero and negative ids both count as no agency. The statements call this while building their
// parameters, so the throw comes before the database is asked.
int TPersona::empresa() const
{
    if (m_idEmpresa <= 0)
        throw ErrorVardelia(QStringLiteral("No se indicó la inmobiliaria de la persona."));
    return m_idEmpresa;
}

void TPersona::Cargar(int id, const ContextoDeTrabajo &ctx)
{
    // Set before the load, which reads it through empresa(). It stays set even when the load
    // throws because the person is missing.
    m_idEmpresa = ctx.idEmpresa;
    Cargar(id);
}

void TPersona::Cargar(int id)
{
    Conexion &c = ConexionDeTrabajo(m_conexion);
    Dataset q;
    AbrirConsulta(q, c,
                  "select idPersona,idPais,idprovincia,idLocalidad,Nombre,Direccion,Telefonos,celular,email,"
                  "idCondIVA,CUIT,DNI,enteFiscal from Personas where idPersona = :idPersona and idEmpresa = :idEmpresa",
                  {{"idPersona", id}, {"idEmpresa", empresa()}});
    if (q.Vacio())
        throw ErrorVardelia(QString("No se encontró la persona %1.").arg(id));
    CargarDesdeQuery(q);
}

void TPersona::CargarDesdeQuery(const Dataset &q)
{
    idPersona = LeerEnteroRequerido(q, "idPersona");
    idPais = LeerEnteroRequerido(q, "idPais");
    // Null gives -1 here, while an object never loaded holds 0.
    idProvincia = LeerEntero(q, "idprovincia", -1);
    idLocalidad = LeerEntero(q, "idLocalidad", -1);
    Nombre = LeerTextoRequerido(q, "Nombre");
    Direccion = LeerTexto(q, "Direccion");
    Telefonos = LeerTexto(q, "Telefonos");
    CUIT = LeerTexto(q, "CUIT");
    email = LeerTexto(q, "email");
    celular = LeerTexto(q, "celular");
    DNI = LeerTexto(q, "DNI");
    // Trimmed before it is cut: " RI " gives "RI", where cutting first would give " R".
    idCondIVA = LeerTextoRequerido(q, "idCondIVA").trimmed().left(2);
    enteFiscal = LeerBooleano(q, "enteFiscal", false);
}

void TPersona::CopiarDe(const TPersona &otra)
{
    if (&otra == this)
        return;
    // m_conexion and m_idEmpresa are left out: the copy goes on reading with its own connection
    // and agency.
    idPersona = otra.idPersona;
    idPais = otra.idPais;
    idProvincia = otra.idProvincia;
    idLocalidad = otra.idLocalidad;
    Nombre = otra.Nombre;
    Direccion = otra.Direccion;
    Telefonos = otra.Telefonos;
    CUIT = otra.CUIT;
    email = otra.email;
    celular = otra.celular;
    DNI = otra.DNI;
    idCondIVA = otra.idCondIVA;
    enteFiscal = otra.enteFiscal;
}

Importe TPersona::SaldoCtaCteAlquiler(int idAlquiler) const
{
    // An "E" of 500 and another tipo of 200 give 300. The sum over no rows is Null in SQL, which
    // comes back as 0.
    return ImporteEscalar(ConexionDeTrabajo(m_conexion),
                          "Select CAST(sum(case when Tipo = 'E' then monto else -monto end) AS BIGINT) as Saldo "
                          "From MovimientosCtaCte where (idPersona = :idPersona) and (idAlquiler = :idAlquiler) "
                          "and (idEmpresa = :idEmpresa)",
                          {{"idPersona", idPersona}, {"idAlquiler", idAlquiler}, {"idEmpresa", empresa()}});
}

Importe TPersona::SaldoCtaCteUnidadFuncional(int idUnidadFuncional) const
{
    // No condition on idPersona, so this also works on an object that has loaded nobody; the
    // agency is still required.
    return ImporteEscalar(ConexionDeTrabajo(m_conexion),
                          "Select CAST(sum(case when Tipo = 'E' then monto else -monto end) AS BIGINT) as Saldo "
                          "From MovimientosCtaCte where (idUnidadFuncional = :idUnidadFuncional) "
                          "and (idEmpresa = :idEmpresa)",
                          {{"idUnidadFuncional", idUnidadFuncional}, {"idEmpresa", empresa()}});
}

QString TPersona::TodosLosTelefonos() const
{
    return UnirPartes({celular, Telefonos}, QStringLiteral(" / "));
}
