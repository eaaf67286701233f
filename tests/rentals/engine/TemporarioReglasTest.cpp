#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "rentals/engine/Temporarios.h"

#include <gtest/gtest.h>

namespace {

QDate D(int dia, int mes = 6)
{
    return QDate(2024, mes, dia);
}

// A stay of [inicio, fin) against a requested one of [10, 13) June: three
// nights, 10, 11 and 12; the stay leaves the morning of the 13th.
struct CasoSuperposicion {
    const char *nombre;
    QDate inicio;
    QDate fin;
    bool superpone;
};

TEST(TemporarioReglas, TablaDeSuperposiciones)
{
    const QDate ini = D(10), fin = D(13);
    const CasoSuperposicion casos[] = {
        {"back to back: the other leaves the day this one enters", D(7), D(10), false},
        {"back to back: the other enters the day this one leaves", D(13), D(16), false},
        {"same day out and in on both sides", D(13), D(14), false},
        {"one night inside", D(11), D(12), true},
        {"the first night shared", D(8), D(11), true},
        {"the last night shared", D(12), D(15), true},
        {"the same nights", D(10), D(13), true},
        {"covers the whole stay", D(1), D(30), true},
        {"well before", D(1), D(5), false},
        {"well after", D(20), D(22), false},
        {"no nights (exit on the entry day)", D(11), D(11), false},
        {"exit before entry", D(12), D(11), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Temporarios::SeSuperponen(ini, fin, c.inicio, c.fin), c.superpone);
        // The rule is symmetric.
        EXPECT_EQ(Temporarios::SeSuperponen(c.inicio, c.fin, ini, fin), c.superpone);
    }
}

TEST(TemporarioReglas, NochesYNochesCubiertas)
{
    EXPECT_EQ(Temporarios::Noches(D(10), D(13)), 3);
    EXPECT_EQ(Temporarios::Noches(D(30), D(2, 7)), 2);
    EXPECT_EQ(Temporarios::Noches(D(10), D(10)), 0);
    EXPECT_EQ(Temporarios::Noches(D(10), D(9)), 0);
    EXPECT_EQ(Temporarios::Noches(QDate(), D(9)), 0);
    // The exit day's night is free.
    EXPECT_TRUE(Temporarios::CubreNoche(D(10), D(13), D(10)));
    EXPECT_TRUE(Temporarios::CubreNoche(D(10), D(13), D(12)));
    EXPECT_FALSE(Temporarios::CubreNoche(D(10), D(13), D(13)));
    EXPECT_FALSE(Temporarios::CubreNoche(D(10), D(13), D(9)));
}

TEST(TemporarioReglas, SoloReservadasYOcupadasRetienenNoches)
{
    EXPECT_TRUE(Temporarios::OcupaNoches(EstadosAlquilerTmp.Reservado));
    EXPECT_TRUE(Temporarios::OcupaNoches(EstadosAlquilerTmp.Ocupado));
    EXPECT_FALSE(Temporarios::OcupaNoches(EstadosAlquilerTmp.Finalizado));
    EXPECT_FALSE(Temporarios::OcupaNoches(EstadosAlquilerTmp.Cancelado));
}

TEST(TemporarioReglas, ComisionDeCadaLinea)
{
    const Importe diez = Importe::DesdeEntero(10);
    EXPECT_EQ(Temporarios::ComisionDeLinea(true, true, diez), diez);
    EXPECT_EQ(Temporarios::ComisionDeLinea(true, false, diez), Importe());
    // Not handed over: the agency keeps it all, whatever the commission box said.
    EXPECT_EQ(Temporarios::ComisionDeLinea(false, true, diez), Importe::DesdeEntero(100));
    EXPECT_EQ(Temporarios::ComisionDeLinea(false, false, diez), Importe::DesdeEntero(100));
    EXPECT_EQ(Temporarios::Honorarios(Importe::DesdeTexto("1234.55"), diez), Importe::DesdeTexto("123.455"));
    EXPECT_EQ(Temporarios::Honorarios(Importe::DesdeTexto("-500"), diez), Importe::DesdeTexto("-50"));
}

TEST(TemporarioReglas, TextosDeEstadoYDireccion)
{
    EXPECT_EQ(Temporarios::TextoEstado(1, D(3)), QStringLiteral("Reservado el 03/06/2024"));
    EXPECT_EQ(Temporarios::TextoEstado(2, D(3)), QStringLiteral("Ocupado el 03/06/2024"));
    EXPECT_EQ(Temporarios::TextoEstado(3, D(3)), QStringLiteral("Finalizado el 03/06/2024"));
    EXPECT_EQ(Temporarios::TextoEstado(4, D(3)), QStringLiteral("Cancelado el 03/06/2024"));
    EXPECT_EQ(Temporarios::TextoEstado(9, D(3)), QStringLiteral("No Definido"));
    EXPECT_EQ(Temporarios::DireccionInmueble("Mitre 10", "123456", "", "B"), QStringLiteral("Mitre 10"));
    EXPECT_EQ(Temporarios::DireccionInmueble("Mitre 10", "123456", "123", "ABCD"),
              QStringLiteral("Mitre 10 - Nro:1234 Piso:12 Dto:ABC"));
}

TEST(TemporarioReglas, DiasDelCalendario)
{
    std::vector<Temporarios::Estadia> estadias(3);
    estadias[0].idEstado = EstadosAlquilerTmp.Reservado;
    estadias[0].inicio = D(10);
    estadias[0].fin = D(13);
    estadias[1].idEstado = EstadosAlquilerTmp.Ocupado;
    estadias[1].inicio = D(13);
    estadias[1].fin = D(15);
    estadias[2].idEstado = EstadosAlquilerTmp.Cancelado;
    estadias[2].inicio = D(20);
    estadias[2].fin = D(25);

    auto dia = [&](int d) { return Temporarios::EstadoDelDia(estadias, D(d)); };
    EXPECT_TRUE(dia(10).reservado);
    EXPECT_TRUE(dia(10).ingreso);
    EXPECT_FALSE(dia(10).egreso);
    // The changeover day: the first leaves, the second (occupied) holds the night.
    EXPECT_TRUE(dia(13).egreso);
    EXPECT_TRUE(dia(13).ingreso);
    EXPECT_TRUE(dia(13).ocupado);
    EXPECT_FALSE(dia(13).reservado);
    // A departure with nothing entering leaves the night free.
    EXPECT_TRUE(dia(15).egreso);
    EXPECT_FALSE(dia(15).ingreso);
    EXPECT_FALSE(dia(15).ocupado || dia(15).reservado);
    // Cancelled stays paint nothing.
    EXPECT_FALSE(dia(21).reservado || dia(21).ocupado || dia(21).ingreso);
}

}
