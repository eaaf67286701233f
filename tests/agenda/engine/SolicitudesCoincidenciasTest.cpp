#include "agenda/CasosCoincidencia.h"

#include "agenda/engine/SolicitudesCoincidencias.h"

#include <gtest/gtest.h>

namespace {

TEST_F(CoincidenciasBD, ReglaDesdeElInmueble)
{
    QList<QPair<int, const CasoCoincidencia *>> solicitudes;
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

TEST_F(CoincidenciasBD, InmuebleSinOfertasSoloSirveAQuienNoPideOperacionNiPrecio)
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

    InmuebleParaSolicitudes datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
    datos.ofertas.clear();
    EXPECT_EQ(SolicitudesCoincidentes(con(), Ctx(), datos), QList<int>{libre});
    for (int id : {conOperacion, conPrecio, conMoneda})
        EXPECT_FALSE(SolicitudCoincide(con(), Ctx(), id, datos));

    // A property without attributes excludes nobody who wants none, and
    // everybody who wants one.
    datos = LeerInmuebleParaSolicitudes(con(), Ctx(), inmueble);
    datos.atributos.clear();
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
    con().Modificar("UPDATE Inmuebles SET idEmpresa = :e WHERE idInmueble = :i", {{"e", otra}, {"i", ajena}});
    EXPECT_THROW(LeerInmuebleParaSolicitudes(con(), Ctx(), ajena), ErrorVardelia);
}

} // namespace
