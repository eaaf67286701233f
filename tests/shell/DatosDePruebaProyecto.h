/*
 * Inserts linked rows with SQL for database tests and hands back the generated ids, which a test
 * passes on to the next helper or to the object it loads. A person must exist before the property
 * it owns, and the property and tenant before the contract, since each insert takes the earlier
 * ids; steps and payments come last. The two structs carry column values with defaults, so a test
 * changes just the fields it is about. SetUp picks the agency that the helpers write under.
 */
#pragma once
// Rows the tests of the domain objects build on: persons, properties,
// contracts and payments of the template agency.
#include "apoyo/BaseDePrueba.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QVariant>

// The amount is handed to Importe as text, not as a double literal, so "0.2" is not first rounded
// to a binary fraction.
inline QVariant Dinero(const char *texto)
{
    return QVariant::fromValue(Importe::DesdeTexto(QString::fromLatin1(texto)));
}

struct DatosInmueble {
    QString codigo = "DE12";
    QString direccion = "Calle 7 1234";
    QString numero = "1234";
    QString piso = "3";
    QString dpto = "B";
    int idEstado = 1;
    QVariant idDerivador;
    int archivado = 0;
};

// The QVariant fields can be Null as well as a number: a Null diaVtoPropietario is loaded as
// diaVto, and a Null duracion makes the full load throw. The amounts are plain pointers, so text
// assigned to them must outlive the insert; string literals do.
struct DatosContrato {
    QDate fecha = QDate(2024, 1, 31);
    QVariant duracion = 24;
    QDate fechaPrimerVto = QDate(2024, 2, 10);
    int diaVto = 10;
    QVariant diaVtoPropietario;
    QVariant diaInicialCalculoMora;
    int tipoMora = 0;
    const char *porcMora = "0.2";
    const char *importeMora = "150";
    const char *monto = "100000";
    const char *tope = "0";
    int activo = 1;
    QVariant numCarpeta = 77;
};

// A fixture on a fresh database: the current agency is the template one.
class BaseProyectoBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base SetUp only ends that function, so it has to be
        // tested here before the connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
        // The session is a global that outlives a fixture, so both ids are written again for each
        // test.
        UsuarioActual.idEmpresa = idEmpresa;
        UsuarioActual.idUsuario = 1;
    }

    // idEmpresa and the session stay on the first agency; rows go to the new one only where its id
    // is passed, as Persona allows.
    int OtraEmpresa()
    {
        const int id = con().Escalar("INSERT INTO Empresa (Nombre) VALUES ('Otra') RETURNING idEmpresa").toInt();
        con().Modificar("INSERT INTO Parametros (idEmpresa) VALUES (:e)", {{"e", id}});
        return id;
    }

    int TipoInmueble(const char *sigla)
    {
        return con()
            .Escalar("SELECT idTipo FROM TiposDeInmuebles WHERE Sigla = :s AND idEmpresa = :e",
                     {{"s", QString::fromLatin1(sigla)}, {"e", idEmpresa}})
            .toInt();
    }

    // An empresa of 0 stands for the fixture's agency. Passing QVariant() for the province or
    // locality stores Null, which TPersona loads as -1.
    int Persona(const QString &nombre, QVariant idProvincia = 1, QVariant idLocalidad = 73, int empresa = 0)
    {
        return con()
            .Escalar("INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idCondIva, CUIT, email, "
                     "enteFiscal, idEmpresa) VALUES (:n, 1, :p, :l, 'RI', '20-12345678-6', 'a@b.com', NULL, :e) "
                     "RETURNING idPersona",
                     {{"n", nombre}, {"p", idProvincia}, {"l", idLocalidad}, {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }


    int Inmueble(int idPropietario, const DatosInmueble &d = {})
    {
        return con()
            .Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                     "idLocalidad, direccion, numero, piso, dpto, idEstado, idPropietario, idDerivador, archivado, "
                     "cantDormitorios, idEmpresa) VALUES (:f, :c, :t, 1, 1, 73, :d, :n, :p, :dp, :es, :pr, :der, "
                     ":ar, 2, :e) RETURNING idInmueble",
                     {{"f", QDate(2020, 1, 10)},
                      {"c", d.codigo},
                      {"t", TipoInmueble("DE")},
                      {"d", d.direccion},
                      {"n", d.numero},
                      {"p", d.piso},
                      {"dp", d.dpto},
                      {"es", d.idEstado},
                      {"pr", idPropietario},
                      {"der", d.idDerivador},
                      {"ar", d.archivado},
                      {"e", idEmpresa}})
            .toInt();
    }

    void OperacionAlquiler(int idInmueble, const char *precio, const char *tope = "0")
    {
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                        "porcComisionInmo, porcComisionFacturable, topeFacturable, obs, idEmpresa) "
                        "VALUES (:i, 1, :p, 1, :c, :cf, :t, 'obs', :e)",
                        {{"i", idInmueble},
                         {"p", Dinero(precio)},
                         {"c", Dinero("5")},
                         {"cf", Dinero("2.5")},
                         {"t", Dinero(tope)},
                         {"e", idEmpresa}});
    }


    // The frozen owner name differs from the one ContratoCompleto gives the live owner, so a test
    // can tell which of the two a load took.
    int Contrato(int idInmueble, int idInquilino, const DatosContrato &d = {})
    {
        return con()
            .Escalar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, cantMesesDeposito, duracionContrato, "
                     "fechaPrimerVto, activo, porcMoraDiario, tipoMora, importeMoraDiario, montoAlquiler, idMoneda, "
                     "porcComisionInmo, porcComisionFacturable, topeFacturable, ajusteComision, diaVto, "
                     "diaVtoPropietario, diaInicialCalculoMora, numCarpeta, descInternaInmueble, NombrePropietario, "
                     "idEmpresa) VALUES (:i, :q, :f, 1, :dur, :fpv, :act, :pm, :tm, :im, :m, 1, :c, :cf, :t, :aj, "
                     ":dv, :dvp, :dim, :nc, 'Texto congelado', 'Dueño anterior', :e) RETURNING idAlquiler",
                     {{"i", idInmueble},
                      {"q", idInquilino},
                      {"f", d.fecha},
                      {"dur", d.duracion},
                      {"fpv", d.fechaPrimerVto},
                      {"act", d.activo},
                      {"pm", Dinero(d.porcMora)},
                      {"tm", d.tipoMora},
                      {"im", Dinero(d.importeMora)},
                      {"m", Dinero(d.monto)},
                      {"c", Dinero("5")},
                      {"cf", Dinero("2.5")},
                      {"t", Dinero(d.tope)},
                      {"aj", Dinero("100")},
                      {"dv", d.diaVto},
                      {"dvp", d.diaVtoPropietario},
                      {"dim", d.diaInicialCalculoMora},
                      {"nc", d.numCarpeta},
                      {"e", idEmpresa}})
            .toInt();
    }

    // Months count from the start of the contract and both ends are included. monto is added to
    // the base rent: 1500 for months 13 to 24 on a base of 100000 gives 101500 in month 13.
    void Ajuste(int idAlquiler, int desde, int hasta, const char *monto, const char *tope = "0")
    {
        con().Modificar("INSERT INTO AjustesDeAlquiler (idAlquiler, NroMesDesde, NroMesHasta, monto, topeFacturable, "
                        "totalAlq) VALUES (:a, :d, :h, :m, :t, :m)",
                        {{"a", idAlquiler}, {"d", desde}, {"h", hasta}, {"m", Dinero(monto)}, {"t", Dinero(tope)}});
    }

    // fechaProxVto is the due date that follows this payment, and the payment itself is dated a
    // month earlier: 10 March 2024 gives 10 February. With pagado at 0 the row counts as a payment
    // but not as a paid one.
    int Pago(int idAlquiler, int nroPago, int pagado, const QDate &fechaProxVto)
    {
        return con()
            .Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, pagado, idEmpresa) "
                     "VALUES (:a, :f, :p, :n, :pg, :e) RETURNING idPago",
                     {{"a", idAlquiler},
                      {"f", fechaProxVto.addMonths(-1)},
                      {"p", fechaProxVto},
                      {"n", nroPago},
                      {"pg", pagado},
                      {"e", idEmpresa}})
            .toInt();
    }

    // A contract with its property, owner and tenant.
    int ContratoCompleto(const DatosContrato &d = {}, const DatosInmueble &di = {})
    {
        const int prop = Persona("Dueño");
        const int inq = Persona("Inquilino");
        const int inm = Inmueble(prop, di);
        // The property's price repeats the contract's rent, so both hold 100000 by default; the
        // operation's tope stays at 0 even when d.tope is set.
        OperacionAlquiler(inm, d.monto);
        return Contrato(inm, inq, d);
    }

    int idEmpresa = 0;
};
