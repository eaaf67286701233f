/*
 * Builds the state of a client-request test by direct SQL inserts, with helpers that return or
 * take row ids so that calls can be chained. SetUp() needs the base class to have prepared the
 * database first, then fixes the clock, creates the user and fills the globals UsuarioActual and
 * EmpresaActual. Attribute definitions and requests are written before the attributes that refer
 * to them. Rows belong to the fixture's agency unless a helper is given another one.
 */
#pragma once
// The fixture of the client-request tests: the template agency with a user
// who may do everything, today fixed, and the rows requests are made of
// (applicants, users, attribute definitions, requests with their attributes
// and follow-ups, properties with their offers and attributes).
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDate>
#include <QVariant>
#include <memory>

// A request as the tests write it; every value "any" unless set.
struct DatosSolicitud {
    // The main type starts at -1 and the two alternatives at -2, and the difference matters: the
    // case "otro tipo" sets only idTipo and expects no match, so an alternative left at -2 must
    // not count as any type.
    int idTipo = -1;
    int idTipo2 = -2;
    int idTipo3 = -2;
    int idPais = -1;
    int idProvincia = -1;
    int idLocalidad = -1;
    int idOperacion = -1;
    int idMoneda = -1;
    bool rango = false;
    // Bounds are text until Solicitud() passes them through Dinero(), so no floating-point literal
    // takes part. Both are written to the row even when rango is false.
    const char *desde = "0";
    const char *hasta = "0";
    // Left as an empty QVariant, which keeps "not given" apart from an explicit 0; the matching
    // table has a case for each.
    QVariant dormitorios;
    bool activa = true;
    bool garaje = false;
    // Four days before the 5 June 2024 that SetUp() fixes as today.
    QDate fecha = QDate(2024, 6, 1);
    int empresa = 0; // the template agency when 0
};

class BaseSolicitudesBD : public BaseProyectoBD
{
protected:
    void SetUp() override
    {
        BaseProyectoBD::SetUp();
        // A fatal failure or a skip in the base only returns from the base's own SetUp(), so
        // without this check the inserts below would run on a half-prepared fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        // The row comes before the global because the database hands out the id that UsuarioActual
        // must carry.
        idUsuario = Usuario(QStringLiteral("Ana Operadora"));
        UsuarioActual.idUsuario = idUsuario;
        UsuarioActual.Nombre = QStringLiteral("Ana Operadora");
        Derechos(true, true, true);
        // The session gets a fresh agency object with the same id as the fixture's agency; no row
        // of the database is changed by filling it in.
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->email = QStringLiteral("info@nunez.com.ar");
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
        solicitante = Persona(QStringLiteral("Julia Sosa"));
    }
    void TearDown() override
    {
        // The clock is static and outlives the fixture object. Leaving it set would carry 5 June
        // 2024 into later tests.
        Reloj::Fijar(QDateTime());
        BaseProyectoBD::TearDown();
    }

    // Writes all three rights at once, so a test that takes one away must pass the other two
    // again. The order is add, change, delete.
    void Derechos(bool alta, bool modificacion, bool baja)
    {
        UsuarioActual.permiteAlta = alta;
        UsuarioActual.permiteModificacion = modificacion;
        UsuarioActual.permiteBaja = baja;
    }

    // The session's work context.
    ContextoDeTrabajo Ctx() const { return ContextoDeTrabajo::Actual(); }

    int Usuario(const QString &nombre, int empresa = 0)
    {
        // Shared by all calls in the process and not restarted between tests, so aliases run u1,
        // u2, u3 and do not repeat even when the names do.
        static int n = 0;
        return con()
            .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) VALUES (:n, :a, 'x', 1, :e)"
                     " RETURNING idUsuario",
                     {{"n", nombre}, {"a", QStringLiteral("u%1").arg(++n)}, {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }

    // An attribute definition of a kind (1 text, 2 number, 3 amount, 4 yes/no).
    int Atributo(int id, const QString &descripcion, int tipo, int empresa = 0)
    {
        // The caller chooses the id, which lets tests use constants for their attributes. The kind
        // given here must be given again when a value is written, since AtributoDe() does not look
        // it up.
        con().Modificar("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo, idEmpresa,"
                        " estado) VALUES (:i, :d, :t, :e, 'A')",
                        {{"i", id}, {"d", descripcion}, {"t", tipo}, {"e", empresa ? empresa : idEmpresa}});
        return id;
    }

    int Solicitud(const DatosSolicitud &d = {})
    {
        const int empresa = d.empresa ? d.empresa : idEmpresa;
        // Another agency's request gets a new applicant of that same agency, one per call, so the
        // row does not point to a person of the fixture's agency. Passing idEmpresa explicitly
        // behaves like 0 and uses the shared applicant.
        const int persona = d.empresa && d.empresa != idEmpresa ? Persona(QStringLiteral("Otro"), 1, 73, empresa)
                                                                 : solicitante;
        // The three flags go in as 1 or 0. The user is the fixture's idUsuario even when the
        // request belongs to another agency.
        return con()
            .Escalar("INSERT INTO SL_Solicitudes (fecha, idSolicitante, idTipoInmueble, idTipoInmueble2,"
                     " idTipoInmueble3, idPais, idProvincia, idLocalidad, idOperacion, idMoneda, garaje, activa,"
                     " rangoDePrecios, precioDesde, precioHasta, cantDormitorios, idUsuario, idEmpresa, estado)"
                     " VALUES (:f, :s, :t, :t2, :t3, :pa, :pr, :lo, :op, :mo, :ga, :ac, :r, :de, :ha, :do, :u, :e, 'A')"
                     " RETURNING idSolicitud",
                     {{"f", d.fecha},
                      {"s", persona},
                      {"t", d.idTipo},
                      {"t2", d.idTipo2},
                      {"t3", d.idTipo3},
                      {"pa", d.idPais},
                      {"pr", d.idProvincia},
                      {"lo", d.idLocalidad},
                      {"op", d.idOperacion},
                      {"mo", d.idMoneda},
                      {"ga", d.garaje ? 1 : 0},
                      {"ac", d.activa ? 1 : 0},
                      {"r", d.rango ? 1 : 0},
                      {"de", Dinero(d.desde)},
                      {"ha", Dinero(d.hasta)},
                      {"do", d.dormitorios},
                      {"u", idUsuario},
                      {"e", empresa}})
            .toInt();
    }

    // A wanted attribute: the value goes to the column of its kind.
    void AtributoSolicitud(int idSolicitud, int idAtributo, int tipo, const QVariant &valor)
    {
        AtributoDe(QStringLiteral("SL_AtributosDinamicosDeSolicitud"), QStringLiteral("idSolicitud"), idSolicitud,
                   idAtributo, tipo, valor);
    }
    void AtributoInmueble(int idInmueble, int idAtributo, int tipo, const QVariant &valor)
    {
        AtributoDe(QStringLiteral("AtributosDinamicosDeInmueble"), QStringLiteral("idInmueble"), idInmueble, idAtributo,
                   tipo, valor);
    }

    // The state is fixed at 1. The user is a parameter so that follow-ups by someone other than
    // idUsuario can be written, and an empty idInmueble stands for a follow-up without a property.
    int Seguimiento(int idSolicitud, const QDate &fecha, int usuario, int dias, QVariant idInmueble = {},
                    const QString &detalle = QStringLiteral("Llamó"))
    {
        return con()
            .Escalar("INSERT INTO SL_SeguimientosDeSolicitud (idSolicitud, fecha, detalle, idInmueble, idUsuario,"
                     " idEstado, diasRecordatorio) VALUES (:s, :f, :d, :i, :u, 1, :n) RETURNING idSeguimiento",
                     {{"s", idSolicitud}, {"f", fecha}, {"d", detalle}, {"i", idInmueble}, {"u", usuario}, {"n", dias}})
            .toInt();
    }

    // An offer of a property: operation, currency and price.
    void Oferta(int idInmueble, int operacion, int moneda, const char *precio)
    {
        // Adds a row per call, so a property can hold several offers at once, for instance a rent
        // in one currency and a sale in another.
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, idEmpresa)"
                        " VALUES (:i, :o, :p, :m, :e)",
                        {{"i", idInmueble}, {"o", operacion}, {"p", Dinero(precio)}, {"m", moneda}, {"e", idEmpresa}});
    }

    // toInt() gives 0 for a null or non-numeric value as well, so a zero alone does not prove that
    // rows were counted.
    int Contar(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }

    int idUsuario = 0;
    int solicitante = 0;

private:
    void AtributoDe(const QString &tabla, const QString &duenio, int idDuenio, int idAtributo, int tipo,
                    const QVariant &valor)
    {
        // Just one value column is named in the insert. Any kind other than 1, 2 or 3 ends up in
        // valorBoolean.
        const char *columna = tipo == 1 ? "valorTexto" : tipo == 2 ? "valorNumerico" : tipo == 3 ? "valorImporte"
                                                                                              : "valorBoolean";
        QVariant v = valor;
        // Amounts are taken as text, like the prices of an offer. The temporary byte array lives
        // until the end of the statement, so the pointer given to Dinero() is valid during the
        // call.
        if (tipo == 3)
            v = Dinero(valor.toString().toLatin1().constData());
        // The property's rows carry their agency, the request's go by their request.
        const bool deInmueble = duenio == QLatin1String("idInmueble");
        // Table and column names cannot be bound, so they are put into the text; they come from
        // the two wrappers above, while the values stay bound. A number for a property gives
        // (idInmueble, idAtributoDinamico, valorNumerico, idEmpresa) with (:d, :a, :v, :e). %4 and
        // %5 must be filled or left empty together, or columns and values would not pair up.
        con().Modificar(QStringLiteral("INSERT INTO %1 (%2, idAtributoDinamico, %3%4) VALUES (:d, :a, :v%5)")
                            .arg(tabla, duenio, QLatin1String(columna),
                                 deInmueble ? QStringLiteral(", idEmpresa") : QString(),
                                 deInmueble ? QStringLiteral(", :e") : QString()),
                        {{"d", idDuenio}, {"a", idAtributo}, {"v", v}, {"e", idEmpresa}});
    }
};
