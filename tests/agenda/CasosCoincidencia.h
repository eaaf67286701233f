/*
 * Prepares one property with two offers and four attributes, then describes requests as changes to
 * a default DatosSolicitud, each with its expected answer. Casos() needs SetUp() to have run and
 * returns descriptions; a request row appears when CrearSolicitud() is called with one of them.
 * Every case is judged against the same property, so a change to its offers or attributes can
 * alter many expected answers.
 */
#pragma once
// The matching rule of client requests and properties as a table: one
// property and one request per case, with whether the property satisfies it.
// The engine tests read it from the property's side; the window tests from
// both sides.
#include "agenda/ApoyoSolicitudes.h"

#include <functional>
#include <vector>

struct CasoCoincidencia {
    const char *nombre;
    // Receives a request with the default values and changes just what the case is about.
    std::function<void(DatosSolicitud &)> datos;
    // Wanted attributes: definition, kind, value.
    std::vector<std::tuple<int, int, QVariant>> atributos;
    bool coincide;
    // Only read from the property's side (an inactive request, another
    // agency's request: nothing to open from the request's side).
    bool soloDesdeInmueble = false;
};

class CoincidenciasBD : public BaseSolicitudesBD
{
protected:
    // These are definition ids, not kinds, and the two are easy to confuse: AptoCredito has id 3
    // and kind 4, while Expensas has id 4 and kind 3.
    enum { Vista = 1, Ambientes = 2, AptoCredito = 3, Expensas = 4, Pileta = 5 };

    void SetUp() override
    {
        BaseSolicitudesBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Atributo(Vista, QStringLiteral("Vista"), 1);
        Atributo(Ambientes, QStringLiteral("Ambientes"), 2);
        Atributo(Expensas, QStringLiteral("Expensas"), 3);
        Atributo(AptoCredito, QStringLiteral("Apto crédito"), 4);
        // Defined but deliberately absent from the property below, because one case asks for an
        // attribute that the property lacks.
        Atributo(Pileta, QStringLiteral("Pileta"), 4);
        // A flat with two bedrooms in town 73, for rent in pesos and for sale
        // in dollars, without garage.
        inmueble = Inmueble(Persona(QStringLiteral("Dueño")), DatosInmueble{});
        // The offers differ in operation, currency and price, so a case can show that one single
        // offer must meet all the conditions. A rent in dollars from 90000 to 110000 fails
        // although the sale costs 100000 dollars.
        Oferta(inmueble, 1, 1, "500000");
        Oferta(inmueble, 2, 2, "100000");
        // Accents and capitals are there for the text case: "RIO parana" has to be found inside
        // this value.
        AtributoInmueble(inmueble, Vista, 1, QStringLiteral("Al río Paraná"));
        AtributoInmueble(inmueble, Ambientes, 2, 3);
        AtributoInmueble(inmueble, AptoCredito, 4, 1);
        // The amount case asks for 999 against this 5000 and still expects a match, since amounts
        // are not compared.
        AtributoInmueble(inmueble, Expensas, 3, QStringLiteral("5000"));
    }

    std::vector<CasoCoincidencia> Casos() const
    {
        using D = DatosSolicitud;
        const int depto = TipoDe("DE");
        const int casa = TipoDe("CA");
        // Captured by value in the lambdas below, as are the type ids, because the returned cases
        // outlive this function's locals.
        const int otra = const_cast<CoincidenciasBD *>(this)->OtraEmpresa();
        // Wanted attributes must all hold: two with one wrong fail. Range bounds are inclusive, so
        // 100000 to 100000 accepts the sale at 100000, while 50000 to 90000 rejects it. Cases that
        // omit the last member get soloDesdeInmueble as false; the two that set it are the
        // inactive request and the other agency's.
        return {
            {"sin atributos ni nada pedido", [](D &) {}, {}, true},
            {"tipo y lugar del inmueble", [depto](D &d) { d.idTipo = depto; d.idPais = 1; d.idProvincia = 1; d.idLocalidad = 73; }, {}, true},
            {"tipo alternativo", [casa, depto](D &d) { d.idTipo = casa; d.idTipo3 = depto; }, {}, true},
            {"otro tipo", [casa](D &d) { d.idTipo = casa; }, {}, false},
            {"otra localidad", [](D &d) { d.idLocalidad = 74; }, {}, false},
            {"un atributo cumplido", [](D &) {}, {{AptoCredito, 4, 1}}, true},
            {"texto contenido sin acentos", [](D &) {}, {{Vista, 1, QStringLiteral("RIO parana")}}, true},
            {"atributo con otro valor", [](D &) {}, {{Ambientes, 2, 4}}, false},
            {"dos atributos, uno con otro valor", [](D &) {}, {{AptoCredito, 4, 1}, {Ambientes, 2, 4}}, false},
            {"dos atributos cumplidos", [](D &) {}, {{AptoCredito, 4, 1}, {Ambientes, 2, 3}}, true},
            {"atributo que el inmueble no tiene", [](D &) {}, {{Pileta, 4, 1}}, false},
            {"un importe no se compara", [](D &) {}, {{Expensas, 3, QStringLiteral("999")}}, true},
            {"comodín tomado al pie de la letra", [](D &) {}, {{Vista, 1, QStringLiteral("%")}}, false},
            {"texto con comilla", [](D &) {}, {{Vista, 1, QStringLiteral("o'higgins")}}, false},
            {"alquiler", [](D &d) { d.idOperacion = 1; }, {}, true},
            {"venta", [](D &d) { d.idOperacion = 2; }, {}, true},
            {"cualquier venta", [](D &d) { d.idOperacion = -2; }, {}, true},
            {"alquiler temporario", [](D &d) { d.idOperacion = 8; }, {}, false},
            {"venta en dólares dentro del rango",
             [](D &d) { d.idOperacion = 2; d.idMoneda = 2; d.rango = true; d.desde = "90000"; d.hasta = "110000"; }, {}, true},
            {"rango con el precio en su borde", [](D &d) { d.rango = true; d.desde = "100000"; d.hasta = "100000"; }, {}, true},
            {"precio fuera de rango",
             [](D &d) { d.idOperacion = 2; d.rango = true; d.desde = "50000"; d.hasta = "90000"; }, {}, false},
            {"alquiler pedido en dólares: la venta en dólares no cuenta",
             [](D &d) { d.idOperacion = 1; d.idMoneda = 2; d.rango = true; d.desde = "90000"; d.hasta = "110000"; }, {}, false},
            {"alquiler en pesos dentro del rango",
             [](D &d) { d.idOperacion = 1; d.idMoneda = 1; d.rango = true; d.desde = "400000"; d.hasta = "600000"; }, {}, true},
            {"dormitorios iguales", [](D &d) { d.dormitorios = 2; }, {}, true},
            {"dormitorios sin indicar (0)", [](D &d) { d.dormitorios = 0; }, {}, true},
            {"otros dormitorios", [](D &d) { d.dormitorios = 3; }, {}, false},
            {"pide cochera", [](D &d) { d.garaje = true; }, {}, false},
            {"inactiva", [](D &d) { d.activa = false; }, {}, false, true},
            {"de otra agencia", [otra](D &d) { d.empresa = otra; }, {}, false, true},
        };
    }

    // Writes the request of a case.
    int CrearSolicitud(const CasoCoincidencia &c)
    {
        DatosSolicitud d;
        // The function must not be empty, or the call throws std::bad_function_call; cases that
        // change nothing therefore carry a lambda with an empty body.
        c.datos(d);
        // The request goes first because its attributes need the new id.
        const int id = Solicitud(d);
        for (const auto &[atributo, tipo, valor] : c.atributos)
            AtributoSolicitud(id, atributo, tipo, valor);
        return id;
    }

    // Lets the const Casos() use a non-const helper of the base. The cast is valid because the
    // test framework creates the fixture as a non-const object.
    int TipoDe(const char *sigla) const { return const_cast<CoincidenciasBD *>(this)->TipoInmueble(sigla); }

    int inmueble = 0;
};
