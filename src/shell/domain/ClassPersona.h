#pragma once
#include "plataforma/Importe.h"

#include <QString>

class Conexion;
class Dataset;
struct ContextoDeTrabajo;

// A person of the agency in any role (owner, tenant, guarantor, buyer,
// client): one row of Personas. Windows of every subsystem hold one to carry
// a chosen person and to ask for its current-account balance.
// The object works on the connection it was given (the main connection when
// none) and reads the rows of the agency it was given: an object built
// without one refuses to read until it gets one (SetEmpresa, or Cargar with a
// work context).
class TPersona
{
public:
    TPersona() = default;
    TPersona(Conexion *conexion, int idEmpresa) : m_conexion(conexion), m_idEmpresa(idEmpresa) {}

    int idPersona = 0;
    int idPais = 0;
    int idProvincia = 0;
    int idLocalidad = 0;
    QString Nombre;
    QString Direccion;
    QString Telefonos;
    QString CUIT;
    QString email;
    QString celular;
    QString DNI;
    QString idCondIVA; // VAT condition code such as "CF" or "RI"
    bool enteFiscal = false;

    // Loads the person of the object's agency with that id. An id without row
    // throws ErrorVardelia.
    void Cargar(int idPersona);
    // The same for the work context's agency; the object's later reads keep
    // to that agency.
    void Cargar(int idPersona, const ContextoDeTrabajo &ctx);
    // The agency the object's reads keep to (0: none given yet).
    void SetEmpresa(int idEmpresa) { m_idEmpresa = idEmpresa; }
    int GetEmpresa() const { return m_idEmpresa; }
    // Fills every field from the current row of a dataset that has the
    // columns idPersona, idPais, idprovincia, idLocalidad, Nombre, Direccion,
    // Telefonos, celular, email, idCondIVA, CUIT, DNI and enteFiscal.
    // idPersona, idPais, Nombre and idCondIVA are required; a Null province or
    // locality reads as -1, a Null text as empty, a Null enteFiscal as false.
    void CargarDesdeQuery(const Dataset &q);
    // Copies every field of another person.
    void CopiarDe(const TPersona &otra);
    // Every phone the person has, as the windows show them: the mobile and
    // the other phones, those that are there ("15-4455-6677 / 221 455-1234").
    QString TodosLosTelefonos() const;

    // Balance of the person's current account for one contract: movements of
    // tipo "E" add, any other tipo subtracts; 0 without movements.
    Importe SaldoCtaCteAlquiler(int idAlquiler) const;
    // Balance of every current-account movement of a functional unit of a
    // consortium, whoever the person; 0 without movements.
    Importe SaldoCtaCteUnidadFuncional(int idUnidadFuncional) const;

    Conexion *GetConexion() const { return m_conexion; }
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

private:
    int empresa() const;
    Conexion *m_conexion = nullptr;
    int m_idEmpresa = 0;
};
