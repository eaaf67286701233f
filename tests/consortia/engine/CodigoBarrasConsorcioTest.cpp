#include "consortia/engine/CodigoBarrasConsorcio.h"

#include "plataforma/Errores.h"
#include "consortia/CodigoDePrueba.h"
#include "plataforma/ImportesDePrueba.h"

#include <functional>
#include <gtest/gtest.h>


TEST(CodigoBarrasConsorcio, VectoresDelFormato)
{
    const ResultadoCodigo abierto = ArmarCodigoDeBarras("12345", "0123456789", 7, 12);
    EXPECT_EQ(abierto.codigo, "12345000700120000000000000000000000000000000012345678930");
    EXPECT_TRUE(abierto.motivo.isEmpty());

    const ResultadoCodigo cerrado = ArmarCodigoDeBarrasConImportes(CodigoCerradoDeEjemplo());
    EXPECT_EQ(cerrado.codigo, "12345000700122503100123450100127050110129450012345678927");
    EXPECT_EQ(cerrado.codigo.size(), 56);

    // The check digit over the first 54 positions of the open code.
    EXPECT_EQ(DigitoVerificadorConsorcio(abierto.codigo.left(54)), 3);
    EXPECT_EQ(DigitoVerificadorConsorcio(abierto.codigo.left(55)), 0);
}

TEST(CodigoBarrasConsorcio, BloquesSegunTasasYVencimientos)
{
    // Without second-due interest positions 36-44 are zeros.
    DatosCodigoCerrado d = CodigoCerradoDeEjemplo();
    d.aplicaVto2 = false;
    QString c = ArmarCodigoDeBarrasConImportes(d).codigo;
    EXPECT_EQ(c.mid(35, 9), "000000000");
    // Without a second due date the code carries only the amount up to the
    // first due date, whatever the rates.
    d.segundoVto = QDate();
    d.aplicaVto2 = true;
    c = ArmarCodigoDeBarrasConImportes(d).codigo;
    ASSERT_EQ(c.size(), 56);
    EXPECT_EQ(c.mid(19, 7), "0123450");
    EXPECT_EQ(c.mid(26, 18), QString(18, QLatin1Char('0')));

    // Without first-due interest positions 27-35 are zeros, block 3 stays.
    d = CodigoCerradoDeEjemplo();
    d.interesVto = Importe();
    c = ArmarCodigoDeBarrasConImportes(d).codigo;
    EXPECT_EQ(c.mid(26, 9), "000000000");
    EXPECT_EQ(c.mid(35, 9), "110129450");

    // Per day the surcharge is the rate times the days since the first due
    // date: 0.1 % x 10 days on 1 200 = 12; 0.2 % x 21 days = 50.40.
    d = CodigoCerradoDeEjemplo();
    d.porDia = true;
    d.interesVto = I("0.1");
    d.interesVto2 = I("0.2");
    c = ArmarCodigoDeBarrasConImportes(d).codigo;
    EXPECT_EQ(c.mid(26, 9), "100124650"); // 1 200 + 12 + 34.50
    EXPECT_EQ(c.mid(35, 9), "110128490"); // 1 200 + 50.40 + 34.50
}

TEST(CodigoBarrasConsorcio, ImportesYRechazos)
{
    EXPECT_EQ(ImporteEnCentavos(I("1234.50")), "0123450");
    EXPECT_EQ(ImporteEnCentavos(I("-1234.505")), "0123451");
    EXPECT_EQ(ImporteEnCentavos(I("99999.99")), "9999999");
    EXPECT_TRUE(ImporteEnCentavos(I("100000")).isEmpty());

    // No code for a total of zero or less, and no reason either.
    DatosCodigoCerrado d = CodigoCerradoDeEjemplo();
    d.total = I("-10");
    ResultadoCodigo r = ArmarCodigoDeBarrasConImportes(d);
    EXPECT_TRUE(r.codigo.isEmpty());
    EXPECT_TRUE(r.motivo.isEmpty());

    // Values that do not fit their fields refuse the code.
    struct Caso {
        const char *nombre;
        std::function<void(DatosCodigoCerrado &)> cambiar;
    };
    const Caso casos[] = {
        {"total", [](DatosCodigoCerrado &x) { x.total = I("100000"); }},
        {"importe al 2do vto", [](DatosCodigoCerrado &x) { x.capital = I("99000"); }},
        {"consorcio", [](DatosCodigoCerrado &x) { x.idConsorcio = 10000; }},
        {"unidad", [](DatosCodigoCerrado &x) { x.numero = 10000; }},
        {"dias", [](DatosCodigoCerrado &x) { x.segundoVto = QDate(2025, 7, 1); }},
        {"ente", [](DatosCodigoCerrado &x) { x.codEnte = "1234"; }},
        {"convenio", [](DatosCodigoCerrado &x) { x.convenio = "01234A6789"; }},
    };
    for (const Caso &caso : casos) {
        DatosCodigoCerrado x = CodigoCerradoDeEjemplo();
        caso.cambiar(x);
        r = ArmarCodigoDeBarrasConImportes(x);
        EXPECT_TRUE(r.codigo.isEmpty()) << caso.nombre;
        EXPECT_FALSE(r.motivo.isEmpty()) << caso.nombre;
    }
    EXPECT_EQ(ValidarDatosRecaudacion("12345", "0123456789").size(), 0);
    EXPECT_EQ(ValidarDatosRecaudacion("", "123").size(), 2);
}

TEST(CodigoBarrasConsorcio, TextoParaLaFuente)
{
    EXPECT_EQ(TextoCodigoDeBarras("0123"), QByteArray("\xCB\x22\x38\xCC ", 5));
    EXPECT_EQ(TextoCodigoDeBarras("012"), TextoCodigoDeBarras("0120"));
    EXPECT_EQ(TextoCodigoDeBarras(""), QByteArray("\xCB\xCC ", 3));
    EXPECT_EQ(TextoCodigoDeBarras("95"), QByteArray("\xCB\xC6\xCC ", 4)); // 95 + 103 = 198
}

// The due-date amounts charge the unit account's own interest: a rate with
// three decimals is not cut to a four-decimal factor, and the coded amount is
// the printed one.
TEST(CodigoBarrasConsorcio, ImporteAlVencimientoConLaTasaExacta)
{
    EXPECT_EQ(ImporteAlVencimiento(I("80000"), I("0"), I("0.125"), 1), I("80100"));
    EXPECT_EQ(ImporteAlVencimiento(I("80000"), I("10"), I("0.033"), 7), I("80194.80"));
    EXPECT_EQ(ImporteAlVencimiento(I("-50"), I("10"), I("3"), 1), I("-40")); // a credit earns nothing

    DatosCodigoCerrado d = CodigoCerradoDeEjemplo();
    d.capital = I("80000");
    d.mora = Importe();
    d.total = I("80000");
    d.interesVto = I("0.125");
    d.aplicaVto2 = false;
    const QString codigo = ArmarCodigoDeBarrasConImportes(d).codigo;
    ASSERT_EQ(codigo.size(), 56);
    EXPECT_EQ(codigo.mid(28, 7), ImporteEnCentavos(ImporteAlVencimiento(d.capital, d.mora, d.interesVto, 1)));
    EXPECT_EQ(codigo.mid(28, 7), "8010000");
}
