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
    const QList<TotalesFactura::LineaIva> b = t.IvaPorAlicuota("B");
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[1].titulo, "IVA 10,50%");
    EXPECT_EQ(b[0].importe, Importe());
    EXPECT_EQ(b[1].importe, Importe());
}

// Each rate goes to its own bucket; a line without VAT is exempt, or net for
// an agency under the simplified regime.
TEST(CalculosFactura, CadaAlicuotaEnSuParte)
{
    struct Caso {
        const char *iva;
        bool monotributo;
        const char *neto, *iva21, *neto2, *iva2, *exento;
    };
    const Caso casos[] = {
        {"21", false, "100", "21", "0", "0", "0"},
        {"10.5", false, "0", "0", "100", "10.5", "0"},
        {"0", false, "0", "0", "0", "0", "121"},
        {"0", true, "121", "0", "0", "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.iva) + (c.monotributo ? " RM" : ""));
        const char *precio = std::string(c.iva) == "10.5" ? "110.5" : "121";
        const TotalesFactura t = CalcularTotales({Linea(1, precio, c.iva)}, Importe(), c.monotributo);
        EXPECT_EQ(t.neto, I(c.neto));
        EXPECT_EQ(t.iva, I(c.iva21));
        EXPECT_EQ(t.neto2, I(c.neto2));
        EXPECT_EQ(t.iva2, I(c.iva2));
        EXPECT_EQ(t.exento, I(c.exento));
        EXPECT_EQ(t.total, t.neto + t.iva + t.neto2 + t.iva2 + t.exento);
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
