/*
 * Checks the rule that pairs requests with a property, in its two forms: SolicitudesCoincidentes,
 * which lists the matches, and SolicitudCoincide, which judges one request. Both get the same
 * property data from LeerInmuebleParaSolicitudes and must agree for every request tried. The tests
 * alter that data in memory to stand for a property still being filled in, so the stored property
 * stays as it was.
 */
#include "agenda/CasosCoincidencia.h"

#include "agenda/engine/SolicitudesCoincidencias.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST_F(CoincidenciasBD, ReglaDesdeElInmueble)
{
    QList<QPair<int, const CasoCoincidencia *>> solicitudes;
    // The list below keeps pointers into this one, so it has to stay alive and unchanged until the
    // loop ends; const also keeps Qt from detaching it.
    const auto casos = Casos();
    for (const CasoCoincidencia &c : casos)
        solicitudes.append({CrearSolicitud(c), &c});

    const InmuebleParaSolicitudes datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
    EXPECT_EQ(datos.ofertas.size(), 2);
    EXPECT_EQ(datos.atributos.size(), 4);
    const QList<int> coincidentes = SolicitudesCoincidentes(con(), Ctx(), datos);
    for (const auto &s : solicitudes) {
        EXPECT_EQ(coincidentes.contains(s.first), s.second->coincide) << s.second->nombre;
        EXPECT_EQ(SolicitudCoincide(con(), Ctx(), s.first, datos), s.second->coincide) << s.second->nombre;
    }
}

// What a property does not say yet (a new property before its operations or
// bedrooms are given) excludes nobody; what it says still does.
TEST_F(CoincidenciasBD, LoQueElInmuebleNoIndicaNoExcluye)
{
    const int libre = Solicitud();
    DatosSolicitud alquiler;
    alquiler.idOperacion = 1;
    const int conOperacion = Solicitud(alquiler);
    DatosSolicitud conRango;
    conRango.rango = true;
    conRango.hasta = "1000000";
    const int conPrecio = Solicitud(conRango);
    DatosSolicitud enPesos;
    enPesos.idMoneda = 1;
    const int conMoneda = Solicitud(enPesos);
    DatosSolicitud temporario;
    temporario.idOperacion = 8;
    const int alquilerTemporario = Solicitud(temporario);
    DatosSolicitud tres;
    tres.dormitorios = 3;
    const int tresDormitorios = Solicitud(tres);

    // The property offers rent and sale and has two bedrooms.
    const struct {
        const char *nombre;
        bool sinOfertas;
        // Both -1 and 0 count as not indicated: the request for three bedrooms is left out at 2
        // but matches at either of those.
        int dormitorios;
        QList<int> coinciden;
    } casos[] = {
        {"con todo", false, 2, {libre, conOperacion, conPrecio, conMoneda}},
        {"sin operaciones", true, 2,
         {libre, conOperacion, conPrecio, conMoneda, alquilerTemporario}},
        {"dormitorios sin indicar", false, -1, {libre, conOperacion, conPrecio, conMoneda, tresDormitorios}},
        {"cero dormitorios", false, 0, {libre, conOperacion, conPrecio, conMoneda, tresDormitorios}},
        {"nada indicado", true, -1,
         {libre, conOperacion, conPrecio, conMoneda, alquilerTemporario, tresDormitorios}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Read again in each round, because the lines below overwrite the offers and the bedrooms.
        InmuebleParaSolicitudes datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
        if (c.sinOfertas)
            datos.ofertas.clear();
        datos.cantDormitorios = c.dormitorios;
        QList<int> coinciden = SolicitudesCoincidentes(con(), Ctx(), datos);
        // Only the set of matches matters here, so it is sorted; the expected lists name the
        // requests in the order they were created, that is, by rising id.
        std::sort(coinciden.begin(), coinciden.end());
        EXPECT_EQ(coinciden, c.coinciden);
        // Asks about the requests that should not match as well, so a wrong yes is caught as much
        // as a wrong no.
        for (int id : {libre, conOperacion, conPrecio, conMoneda, alquilerTemporario, tresDormitorios})
            EXPECT_EQ(SolicitudCoincide(con(), Ctx(), id, datos), c.coinciden.contains(id)) << id;
    }

    // A property without attributes excludes nobody who wants none, and
    // everybody who wants one.
    InmuebleParaSolicitudes datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
    datos.atributos.clear();
    // Added after the loop, which counts on libre wanting nothing. From here libre wants an
    // attribute the emptied property lacks, while conOperacion still wants none.
    AtributoSolicitud(libre, AptoCredito, 4, 1);
    EXPECT_FALSE(SolicitudCoincide(con(), Ctx(), libre, datos));
    EXPECT_TRUE(SolicitudCoincide(con(), Ctx(), conOperacion, datos));
}

TEST_F(CoincidenciasBD, LeerInmuebleDeOtraAgenciaSeRechaza)
{
    const int otra = OtraEmpresa();
    DatosInmueble d;
    d.codigo = QStringLiteral("AJ1");
    const int ajena = Inmueble(Persona(QStringLiteral("Ajeno"), 1, 73, otra), d);
    // Sets the agency on the property row itself, which is what the context's agency has to be
    // compared with.
    con().Modificar("UPDATE Inmuebles SET idEmpresa = :e WHERE idInmueble = :i", {{"e", otra}, {"i", ajena}});
    EXPECT_THROW(LeerInmuebleParaSolicitudes(con(), Ctx(), ajena), ErrorVardelia);
}

} // namespace
