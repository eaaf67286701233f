#include "invoicing/engine/CalculosFactura.h"

#include "plataforma/ImportesDePrueba.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Facturacion;

namespace {
TItemFactura Linea(int cantidad, const char *precioConIva, const char *iva, const char *letra = "A")
{
    return CalcularItem(QString(), QStringLiteral("Honorarios"), cantidad, I(precioConIva), I(iva),
                        QString::fromLatin1(letra));
}
}

// The line editor's three examples, and recalculating a line gives it back.
TEST(CalculosFactura, LineaDesdeElPrecioConIva)
{
    struct Caso {
        const char *letra;
        const char *iva;
        const char *precio;
        int cantidad;
        const char *conIva, *neto, *unitario, *importe;
    };
    const Caso casos[] = {
        {"A", "21", "121", 3, "121", "100", "100", "300"},
        {"B", "0", "121", 2, "121", "121", "121", "242"},
        {"C", "0", "99.999", 1, "100", "100", "100", "100"},
        {"A", "10.5", "110.5", 2, "110.5", "100", "100", "200"},
        {"B", "21", "100", 3, "100", "82.64", "100", "247.92"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.letra) + " " + c.iva + " " + c.precio);
        const TItemFactura it = Linea(c.cantidad, c.precio, c.iva, c.letra);
        EXPECT_EQ(it.PcioConIVA, I(c.conIva));
        EXPECT_EQ(it.netoUnit, I(c.neto));
        EXPECT_EQ(it.PcioUnit, I(c.unitario));
        EXPECT_EQ(it.Importe, I(c.importe));
        const TItemFactura otra = CalcularItem(it.codigo, it.descripcion, it.cantidad, it.PcioConIVA, it.PorcIVA,
                                               QString::fromLatin1(c.letra));
        EXPECT_EQ(otra.netoUnit, it.netoUnit);
        EXPECT_EQ(otra.PcioUnit, it.PcioUnit);
        EXPECT_EQ(otra.Importe, it.Importe);
    }
}

TEST(CalculosFactura, ValidacionDeLaLinea)
{
    EXPECT_TRUE(ValidarItem(Linea(1, "121", "21")).isEmpty());
    EXPECT_TRUE(ValidarItem(Linea(1, "121", "10.5")).isEmpty());
    EXPECT_TRUE(ValidarItem(Linea(1, "121", "0")).isEmpty());
    EXPECT_EQ(ValidarItem(Linea(1, "121", "27")),
              QStringList{"- La alícuota de IVA del ítem debe ser 0, 10,5 o 21."});
    TItemFactura mala = Linea(0, "0", "5");
    mala.descripcion = "  ";
    EXPECT_EQ(ValidarItem(mala), (QStringList{"- Por favor indique la descripción del ítem.",
                                              "- Por favor indique la cantidad de items.",
                                              "- Por favor indique el precio de item.",
                                              "- La alícuota de IVA del ítem debe ser 0, 10,5 o 21."}));
}

// The worked example: 10 % discount, two units of 121 with 21 % VAT.
TEST(CalculosFactura, EjemploConDescuento)
{
    const TotalesFactura t = CalcularTotales({Linea(2, "121", "21")}, I("10"), false);
    EXPECT_EQ(t.neto, I("180"));
    EXPECT_EQ(t.iva, I("37.8"));
    EXPECT_EQ(t.total, I("217.8"));
    EXPECT_EQ(t.subtotal, I("200"));
    EXPECT_EQ(t.DescuentoMostrado("A"), I("20"));
    EXPECT_EQ(t.SubtotalConDescuento("A"), I("180"));
    EXPECT_EQ(t.IvaMostrado("A"), I("37.8"));
    EXPECT_EQ(t.IvaMostrado("B"), Importe());
}

// Each rate's VAT on its own line of the panel, with the rate as caption.
TEST(CalculosFactura, IvaPorAlicuota)
{
    const TotalesFactura t = CalcularTotales({Linea(1, "24200", "21"), Linea(1, "1105", "10.5")}, I("0"), false);
    const QList<TotalesFactura::LineaIva> a = t.IvaPorAlicuota("A");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].titulo, "IVA 21,00%");
    EXPECT_EQ(a[0].importe, I("4200"));
    EXPECT_EQ(a[1].titulo, "IVA 10,50%");
    EXPECT_EQ(a[1].importe, I("105"));
    // Any other letter's prices include the VAT: no VAT line, not a zero.
    EXPECT_TRUE(t.IvaPorAlicuota("B").isEmpty());
    EXPECT_TRUE(t.IvaPorAlicuota("C").isEmpty());
}

// What the editor and the print show adds up to what is sent: an A voucher
// shows the net and VAT sent (the lines' nets, each rounded to cents, may
// add up to a cent more or less); a B voucher shows the prices the client
// pays and no VAT line, its subtotal the total.
TEST(CalculosFactura, LoMostradoSumaLoEnviado)
{
    struct Caso {
        const char *nombre;
        QList<TItemFactura> lineas;
        const char *descuento;
        const char *letra;
        const char *subtotal, *dto, *subtotal2, *iva21, *iva105, *total;
    };
    const Caso casos[] = {
        // 3 x 100 with VAT: the lines' nets are 3 x 82,64 = 247,92, the net
        // sent 300 / 1,21 = 247,93 and the VAT 52,07.
        {"A redondeo", {Linea(3, "100", "21")}, "0", "A", "247.93", "0", "247.93", "52.07", "0", "300"},
        // The worked example: 10 % off 2 x 121 at 21 %.
        {"A descuento", {Linea(2, "121", "21")}, "10", "A", "200", "20", "180", "37.8", "0", "217.8"},
        {"A dos tasas", {Linea(1, "24200", "21"), Linea(1, "1105", "10.5")}, "0", "A", "21000", "0", "21000",
         "4200", "105", "25305"},
        {"A exento", {Linea(2, "500", "0")}, "0", "A", "1000", "0", "1000", "0", "0", "1000"},
        // A B line the user gave 21 %: 121 with VAT, its net 100 sent apart.
        {"B con IVA", {Linea(1, "121", "21", "B")}, "0", "B", "121", "0", "121", nullptr, nullptr, "121"},
        {"B descuento", {Linea(2, "121", "21", "B")}, "10", "B", "242", "24.2", "217.8", nullptr, nullptr, "217.8"},
        {"B exento", {Linea(3, "100", "0", "B")}, "0", "B", "300", "0", "300", nullptr, nullptr, "300"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesFactura t = CalcularTotales(c.lineas, I(c.descuento), false);
        const TotalesFactura::Mostrados m = t.Mostrar(c.letra);
        EXPECT_EQ(m.subtotal, I(c.subtotal));
        EXPECT_EQ(m.descuento, I(c.dto));
        EXPECT_EQ(m.subtotalConDescuento, I(c.subtotal2));
        EXPECT_EQ(m.total, I(c.total));
        if (c.iva21) {
            ASSERT_EQ(m.iva.size(), 2);
            EXPECT_EQ(m.iva[0].importe, I(c.iva21));
            EXPECT_EQ(m.iva[1].importe, I(c.iva105));
            EXPECT_EQ(m.subtotalConDescuento, t.neto + t.neto2 + t.exento); // the net sent
        } else {
            EXPECT_TRUE(m.iva.isEmpty());
        }
        EXPECT_EQ(m.subtotal - m.descuento, m.subtotalConDescuento);
        EXPECT_EQ(m.subtotalConDescuento + m.IvaTotal() + m.percepciones, m.total);
    }
}

// Whatever the lines, rates, discount and letter, the figures shown add up
// and end in the total sent.
TEST(CalculosFactura, LoMostradoSiempreSuma)
{
    QRandomGenerator azar(20261215);
    const char *tasas[] = {"0", "10.5", "21"};
    const char *descuentos[] = {"0", "3.33", "10", "33.33"};
    for (int vuelta = 0; vuelta < 300; ++vuelta) {
        const QString letra = QString(QChar(u'A' + vuelta % 3));
        QList<TItemFactura> lineas;
        for (int i = 0, n = 1 + int(azar.bounded(4)); i < n; ++i)
            lineas << CalcularItem({}, QStringLiteral("x"), 1 + int(azar.bounded(7)),
                                   Importe::DesdeCrudo(qint64(azar.bounded(1, 50000000)) * 100),
                                   I(tasas[azar.bounded(3)]), letra);
        const TotalesFactura t = CalcularTotales(lineas, I(descuentos[azar.bounded(4)]), vuelta % 5 == 0);
        const TotalesFactura::Mostrados m = t.Mostrar(letra);
        ASSERT_EQ(m.subtotal - m.descuento, m.subtotalConDescuento);
        ASSERT_EQ(m.subtotalConDescuento + m.IvaTotal() + m.percepciones, t.total);
        ASSERT_EQ(m.iva.isEmpty(), letra != QLatin1String("A"));
    }
}

// The rate a new line starts with, from the letter, the agency's VAT
// condition and the general rate.
TEST(CalculosFactura, AlicuotaDelItem)
{
    struct Caso {
        const char *letra, *condicion, *general, *esperada;
    };
    const Caso casos[] = {
        {"A", "RI", "21", "21"}, {" a ", "ri", "21", "21"}, {"A", "RI", "27", "27"}, {"A", "RM", "21", "0"},
        {"A", " rm ", "21", "0"}, {"C", "RI", "21", "0"},   {"C", "RM", "21", "0"},  {"A", "", "21", "21"},
        // A registered VAT payer's B lines carry the rate of its A lines.
        {"B", "RI", "21", "21"}, {" b ", " ri ", "21", "21"}, {"B", "RM", "21", "0"}, {"B", "EX", "21", "0"},
        {" ", "RI", "21", "0"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(AlicuotaDelItem(c.letra, c.condicion, I(c.general)), I(c.esperada))
            << c.letra << "/" << c.condicion << "/" << c.general;
}

// The line of fees withheld from an owner: the fees are its price with VAT,
// so the voucher's total is what the owner was charged, with or without VAT
// on the fees and whatever the letter.
TEST(CalculosFactura, ItemDeHonorariosCobrados)
{
    struct Caso {
        const char *honorarios, *letra, *condicion;
        const char *iva, *conIva, *neto, *unitario, *netoFactura, *ivaFactura;
    };
    const Caso casos[] = {
        // 500 000 x 5 % = 25 000 withheld without VAT: 25 000 / 1,21 =
        // 20 661,157 -> 20 661,16; VAT 20 661,157 x 21 % = 4 338,843 -> 4 338,84.
        {"25000", "A", "RI", "21", "25000", "20661.16", "20661.16", "20661.16", "4338.84"},
        // 25 000 + 21 % = 30 250 withheld with VAT: 25 000 net, 5 250 VAT.
        {"30250", "A", "RI", "21", "30250", "25000", "25000", "25000", "5250"},
        // A "B" line of a registered VAT payer carries the A rate, its unit
        // price the fees with VAT: the same net and VAT as on letter A.
        {"25000", "B", "RI", "21", "25000", "20661.16", "25000", "20661.16", "4338.84"},
        // A monotributo agency's line is all net.
        {"25000", "A", "RM", "0", "25000", "25000", "25000", "25000", "0"},
        {"25000", "C", "RM", "0", "25000", "25000", "25000", "25000", "0"},
        // At cents first: 121,01 / 1,21 = 100,008 -> 100,01; 100,0083 x 21 % = 21,0017 -> 21,00.
        {"121.005", "A", "RI", "21", "121.01", "100.01", "100.01", "100.01", "21"},
        // 12 501 / 1,21 = 10 331,405 -> 10 331,41, whose 21 % (2 169,595)
        // would round to 2 169,60 and bill 12 501,01: the VAT is what the fees
        // leave over the net, 12 501 - 10 331,41 = 2 169,59.
        {"12501", "A", "RI", "21", "12501", "10331.41", "10331.41", "10331.41", "2169.59"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.honorarios) + " " + c.letra + " " + c.condicion);
        const TItemFactura it =
            ItemDeHonorariosCobrados(QStringLiteral("Honorarios por administración Mayo de 2024"), I(c.honorarios),
                                     QString::fromLatin1(c.letra), QString::fromLatin1(c.condicion), I("21"));
        EXPECT_EQ(it.codigo, "001");
        EXPECT_EQ(it.cantidad, 1);
        EXPECT_EQ(it.descripcion, "Honorarios por administración Mayo de 2024");
        EXPECT_EQ(it.PorcIVA, I(c.iva));
        EXPECT_EQ(it.PcioConIVA, I(c.conIva));
        EXPECT_EQ(it.netoUnit, I(c.neto));
        EXPECT_EQ(it.PcioUnit, I(c.unitario));
        const TotalesFactura t = CalcularTotales({it}, Importe(), QString(c.condicion) == "RM");
        EXPECT_EQ(t.neto, I(c.netoFactura));
        EXPECT_EQ(t.iva, I(c.ivaFactura));
        EXPECT_EQ(t.total, I(c.conIva)) << "the voucher totals what the owner was charged";
    }
}

// Each rate goes to its own bucket; a line without VAT is exempt, or net for
// an agency under the simplified regime. At the cent boundary each rate's
// VAT is what its prices leave over its net in cents, so the total is what
// the prices add up to.
TEST(CalculosFactura, CadaAlicuotaEnSuParte)
{
    struct Caso {
        const char *iva, *precio;
        int cantidad;
        bool monotributo;
        const char *neto, *iva21, *neto2, *iva2, *exento, *total;
    };
    const Caso casos[] = {
        {"21", "121", 1, false, "100", "21", "0", "0", "0", "121"},
        {"10.5", "110.5", 1, false, "0", "0", "100", "10.5", "0", "110.5"},
        {"0", "121", 1, false, "0", "0", "0", "0", "121", "121"},
        {"0", "121", 1, true, "121", "0", "0", "0", "0", "121"},
        // 12 501 / 1,21 = 10 331,405 -> 10 331,41; VAT 12 501 - 10 331,41 =
        // 2 169,59 (21 % of the unrounded net, 2 169,595, would give 2 169,60).
        {"21", "12501", 1, false, "10331.41", "2169.59", "0", "0", "0", "12501"},
        // 3,21 / 1,105 = 2,90498 -> 2,9050 -> 2,91; VAT 3,21 - 2,91 = 0,30
        // (3,21 - 2,9050 = 0,3050 would round to 0,31 and total 3,22).
        {"10.5", "3.21", 1, false, "0", "0", "2.91", "0.3", "0", "3.21"},
        // 3 x 2,9050 = 8,7150 -> 8,72; VAT 9,63 - 8,72 = 0,91 (not 0,92).
        {"10.5", "3.21", 3, false, "0", "0", "8.72", "0.91", "0", "9.63"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.iva) + " " + c.precio + " x" + std::to_string(c.cantidad)
                     + (c.monotributo ? " RM" : ""));
        const TotalesFactura t = CalcularTotales({Linea(c.cantidad, c.precio, c.iva)}, Importe(), c.monotributo);
        EXPECT_EQ(t.neto, I(c.neto));
        EXPECT_EQ(t.iva, I(c.iva21));
        EXPECT_EQ(t.neto2, I(c.neto2));
        EXPECT_EQ(t.iva2, I(c.iva2));
        EXPECT_EQ(t.exento, I(c.exento));
        EXPECT_EQ(t.total, I(c.total));
        EXPECT_EQ(t.total, t.neto + t.iva + t.neto2 + t.iva2 + t.exento);
    }
}

// What the store accepts of each line, by the voucher's letter: on letter A
// the unit price is the net, on any other letter the price with VAT; a
// registered VAT payer's B lines carry the rates of its A lines; class C
// (and any voucher of a Monotributo agency) states no VAT. The header is
// always the one the lines give, so only the lines are judged.
TEST(CalculosFactura, CadaLineaSegunSuLetra)
{
    auto mostradaComo = [](TItemFactura l, const char *letra) {
        l.PcioUnit = std::string(letra) == "A" ? l.netoUnit : l.PcioConIVA;
        return l;
    };
    // A prorated rent handed in by a caller, without VAT, at four decimals.
    TItemFactura alquiler;
    alquiler.descripcion = QStringLiteral("Alquiler mayo");
    alquiler.cantidad = 1;
    alquiler.PcioUnit = alquiler.netoUnit = alquiler.PcioConIVA = alquiler.Importe = I("59354.8387");
    struct Caso {
        const char *nombre, *letra, *agencia;
        TItemFactura linea;
        QString problema; // empty: accepted
    };
    const Caso casos[] = {
        {"A neto", "A", "RI", Linea(1, "121", "21", "A"), {}},
        {"A exento", "A", "RI", Linea(1, "121", "0", "A"), {}},
        // 121 with 21 %: net 100,00.
        {"A con el precio con IVA", "A", "RI", mostradaComo(Linea(1, "121", "21", "A"), "B"),
         "- Ítem 1 (Honorarios): Su precio unitario es 121,00, pero en un comprobante A es el neto unitario: 100,00."},
        {"B 21", "B", "RI", Linea(1, "121", "21", "B"), {}},
        {"B 10,5", "B", "RI", Linea(1, "110.5", "10.5", "B"), {}},
        {"B exento", "B", "RI", Linea(1, "121", "0", "B"), {}},
        {"B alquiler", "B", "RI", alquiler, {}},
        {"B con el neto", "B", "RI", mostradaComo(Linea(1, "121", "21", "B"), "A"),
         "- Ítem 1 (Honorarios): Su precio unitario es 100,00, pero en un comprobante B es el precio con IVA: "
         "121,00."},
        {"B otro precio", "B", "RI",
         [] {
             TItemFactura l = Linea(2, "121", "21", "B");
             l.PcioUnit = I("150");
             return l;
         }(),
         "- Ítem 1 (Honorarios): Su precio unitario es 150,00, pero en un comprobante B es el precio con IVA: "
         "121,00."},
        {"C sin IVA", "C", "RM", Linea(1, "121", "0", "C"), {}},
        {"C monotributo con IVA", "C", "RM", Linea(1, "121", "21", "C"),
         "- Ítem 1 (Honorarios): El ítem lleva IVA (21,00%), pero los comprobantes de una agencia monotributista no "
         "lo discriminan."},
        {"C con IVA", "C", "RI", Linea(1, "121", "21", "C"),
         "- Ítem 1 (Honorarios): El ítem lleva IVA (21,00%), pero un comprobante C no lo discrimina."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool monotributo = CondicionMonotributo(QString::fromLatin1(c.agencia));
        const TotalesFactura t = CalcularTotales({c.linea}, Importe(), monotributo);
        TDatosEncFac enc;
        enc.letra = QString::fromLatin1(c.letra);
        enc.neto = t.neto;
        enc.iva = t.iva;
        enc.neto2 = t.neto2;
        enc.iva2 = t.iva2;
        enc.exento = t.exento;
        enc.total = t.total;
        const QStringList problemas = ValidarComprobante(enc, {c.linea}, QString::fromLatin1(c.agencia));
        if (c.problema.isEmpty())
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join('|').toStdString();
        else
            EXPECT_EQ(problemas, QStringList{c.problema});
    }
}

// Whatever the mix of rates, prices and discount, every part is in cents and
// the total is exactly the sum of the parts.
TEST(CalculosFactura, ElTotalEsLaSumaDeLasPartes)
{
    QRandomGenerator azar(20240605);
    const char *tasas[] = {"0", "10.5", "21"};
    const char *descuentos[] = {"0", "3.33", "10", "12.5", "33.33"};
    for (int vuelta = 0; vuelta < 400; ++vuelta) {
        QList<TItemFactura> lineas;
        const int cantidad = 1 + int(azar.bounded(5));
        for (int i = 0; i < cantidad; ++i) {
            const Importe precio = Importe::DesdeCrudo(qint64(azar.bounded(1, 50000000)) * 100);
            lineas << CalcularItem({}, QStringLiteral("x"), 1 + int(azar.bounded(7)), precio,
                                   I(tasas[azar.bounded(3)]), vuelta % 2 ? QStringLiteral("A") : QStringLiteral("B"));
        }
        const Importe desc = I(descuentos[azar.bounded(5)]);
        for (bool monotributo : {false, true}) {
            const TotalesFactura t = CalcularTotales(lineas, desc, monotributo);
            for (const Importe &parte : {t.neto, t.iva, t.neto2, t.iva2, t.exento})
                ASSERT_EQ(parte.Crudo() % 100, 0) << parte;
            ASSERT_EQ(t.total, t.neto + t.iva + t.neto2 + t.iva2 + t.exento + t.percepciones);
        }
    }
}

TEST(CalculosFactura, ContadoresYNumeros)
{
    struct Caso {
        const char *tipo, *letra, *columna;
    };
    const Caso casos[] = {
        {"FA", "A", "ProxNroFacA"}, {"FA", "C", "ProxNroFacC"}, {"NC", "B", "ProxNroNCB"},
        {"ND", "A", "ProxNroNDA"},  {"RC", "C", "ProxNroRecC"}, {"FA", " ", "ProxNroPresup"},
        {"RC", "", "ProxNroPresup"}, {"XX", "A", "ProxNroPresup"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ColumnaContador(c.tipo, c.letra), QString::fromLatin1(c.columna)) << c.tipo << c.letra;

    EXPECT_EQ(NumeroPuntoVenta(3, 127), "0003-00000127");
    EXPECT_EQ(NumeroPuntoVenta(3, 0), "0003-00000000");
    EXPECT_EQ(NumeroComprobante("B", 3, 127), "B-0003-00000127");
    EXPECT_EQ(NumeroComprobante(" ", 1, 5), " -0001-00000005");
    EXPECT_EQ(NumeroDeComprobante("A-0002-00000041"), 41);
    EXPECT_EQ(PuntoVentaDeComprobante("A-0002-00000041"), 2);
    EXPECT_EQ(CodigoTipoComprobante(3), "RC");
    EXPECT_EQ(IndiceTipoComprobante("nc"), 1);
}

TEST(CalculosFactura, LetraYCuit)
{
    EXPECT_EQ(LetraComprobante("RI", "A"), "A");
    EXPECT_EQ(LetraComprobante("RI", "B"), "B");
    EXPECT_EQ(LetraComprobante("RM", "A"), "C");
    EXPECT_EQ(LetraComprobante("RI", ""), " ");
    EXPECT_EQ(CuitMostrado("20123456786"), "20-12345678-6");
    EXPECT_EQ(CuitMostrado("20-12345678-6"), "20-12345678-6");
    EXPECT_TRUE(CuitVacio("--"));
    EXPECT_TRUE(CuitVacio("  -        - "));
    EXPECT_FALSE(CuitVacio("00-00000000-0"));
}
