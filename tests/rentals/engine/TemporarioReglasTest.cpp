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

Importe M(const char *texto)
{
    return Importe::DesdeTexto(QString::fromLatin1(texto));
}

// The stay's money, by hand: nights x price, the commission of one night,
// the services on top, what is left after the payments.
TEST(TemporarioReglas, TotalesDeUnaEstadia)
{
    struct Caso {
        const char *nombre;
        QDate ingreso, egreso;
        const char *precio, *comision, *servicios, *pagado;
        int noches;
        const char *subtotal, *comisionNoche, *total, *saldo;
    };
    const Caso casos[] = {
        // 3 x 12 345,67 = 37 037,01; + 1 500,50 = 38 537,51; - 25 000 = 13 537,51;
        // 12 345,67 x 7,5 % = 925,92525, to four decimals half to even 925,9252.
        {"three nights with services", D(10), D(13), "12345.67", "7.5", "1500.50", "25000", 3, "37037.01",
         "925.9252", "38537.51", "13537.51"},
        // Over the end of a month: 30 June to 2 July, two nights.
        {"across a month", D(30), D(2, 7), "50000", "10", "0", "0", 2, "100000", "5000", "100000", "100000"},
        // Paid more than the total: the balance is negative.
        {"overpaid", D(10), D(11), "1000", "0", "0", "1200.25", 1, "1000", "0", "1000", "-200.25"},
        // No nights (exit on the entry day): only the services count; a
        // commission of 0 or less gives no commission per night.
        {"no nights", D(10), D(10), "1000", "-5", "300", "100", 0, "0", "0", "300", "200"},
        {"no dates", QDate(), QDate(), "1000", "5", "0", "0", 0, "0", "50", "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Temporarios::TotalesEstadia t =
            Temporarios::CalcularTotales(c.ingreso, c.egreso, M(c.precio), M(c.comision), M(c.servicios), M(c.pagado));
        EXPECT_EQ(t.noches, c.noches);
        EXPECT_EQ(t.subtotal, M(c.subtotal));
        EXPECT_EQ(t.comisionPorNoche, M(c.comisionNoche));
        EXPECT_EQ(t.servicios, M(c.servicios));
        EXPECT_EQ(t.pagado, M(c.pagado));
        EXPECT_EQ(t.total, M(c.total));
        EXPECT_EQ(t.saldo, M(c.saldo));
    }
}

// The amounts the stay is saved with stay in the ranges its fields take.
TEST(TemporarioReglas, ImportesFueraDeRango)
{
    const QString precio = QStringLiteral("- Por favor ingrese un precio válido.");
    const QString comision = QStringLiteral("- Por favor ingrese una comisión válida.");
    const QString pago = QStringLiteral("- El monto de un pago está fuera del rango admitido.");
    const QString servicio = QStringLiteral("- El monto de un servicio adicional está fuera del rango admitido.");
    struct Caso {
        const char *precio, *comision;
        QList<Importe> pagos, servicios;
        QStringList lineas;
    };
    const Caso casos[] = {
        {"0", "0", {}, {}, {}},
        {"999999999", "999999999", {M("999999999"), M("-99999999")}, {M("-99999999")}, {}},
        {"-0.01", "0", {}, {}, {precio}},
        {"999999999.01", "0", {}, {}, {precio}},
        {"100", "-0.0001", {}, {}, {comision}},
        {"100", "5", {M("100"), M("-99999999.01")}, {}, {pago}},
        {"100", "5", {}, {M("1000000000")}, {servicio}},
        {"-1", "-1", {M("1000000000")}, {M("1000000000")}, {precio, comision, pago, servicio}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.precio) + " " + c.comision);
        EXPECT_EQ(Temporarios::ImportesFueraDeRango(M(c.precio), M(c.comision), c.pagos, c.servicios), c.lineas);
    }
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
