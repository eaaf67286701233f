// The owner receipt of a payment of several months prints what its months
// paid one at a time print, on both engines: in its prorated months the
// expenses handed to the owner follow the contract's days, and the rent's
// row is what is left of what the owner got.
#include "owners/RangosYSusMeses.h"

#include "owners/prints/DesgloseReciboPropietario.h"
#include "plataforma/Reloj.h"

namespace {

class RangoEnReciboPropietarioBD : public BaseRangosBD
{
protected:
    struct Impreso {
        Importe gastos, alquiler, complemento;
    };
    // The owner payment of tenant payments `ids`, posted and read as its
    // receipts print it.
    Impreso Recibo(const QList<int> &ids)
    {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos(ids);
        const int idPago = dm.Asentar(Asiento(), UnaClave());
        ReciboPropietarioLeido r;
        r.Leer(con(), idPago, false);
        Impreso i;
        for (const RentaDeRecibo &renta : r.rentas) {
            i.gastos += renta.GastosPositivos() + renta.GastosNegativos();
            i.alquiler += renta.alquiler;
            i.complemento += renta.complemento;
        }
        return i;
    }
};

TEST_F(RangoEnReciboPropietarioBD, ImprimeLoQueSusMeses)
{
    struct Caso {
        CasoDeRango rango;
        const char *gastos;            // the expenses handed to the owner, printed
        const char *alquiler = nullptr; // the rents' rows, printed (nullptr: not worked by hand)
    };
    const Caso casos[] = {
        // Months 2 to 13 of a contract from February 10, 2027: the owner's
        // expense of 20 000 in months 2 to 12, and in month 13 up to the
        // 9th of its 29 days: 220 000 + 6 206,8966.
        {{"fin incompleto", QDate(2027, 2, 10), 12, CasoDeRango::Todos, false, "0", 0, 0, {}, 1, 2, 13, "", "", ""},
         "226206.8966"},
        // Months 1 to 3 of a contract from November 15, 2027, under a cap
        // of 90 000 the type does not apply to the commission: month 1 from
        // the 15th, 20 000 x 16 / 30 = 10 666,6667, then 2 x 20 000.
        {{"primer mes", QDate(2027, 11, 15), 12, CasoDeRango::Todos, false, "90000", 0, 0, {}, 0, 1, 3, "", "", ""},
         "50666.6667"},
        // Months 1 to 3 of a contract from January 8, 2027 with lines of no
        // single month (CasoDeRango::SinMes, ConceptoEntregado): the owner's
        // expense of 20 000 x 24 / 31 = 15 483,8710 in January, 26 000 in
        // February (raised by hand by 6 000, printed whole) and 20 000 in
        // March, and the concept of 9 000 that goes to him: 70 483,8710. The
        // rents' rows: what is left of the 347 903,22 he is handed in the
        // cents the tenant paid, 277 419,3490 (77 419,3548 + 100 000 +
        // 100 000 at four decimals), March's whole though a concept of 3 000
        // delivered paid without kind came with it.
        {{"líneas de ningún mes", QDate(2027, 1, 8), 12, CasoDeRango::DelPropietario | CasoDeRango::EntregadoPago,
          false, "0", 0, 0, {}, 0, 1, 3, "", "", "", CasoDeRango::SinMes | CasoDeRango::ConceptoEntregado},
         "70483.8710", "277419.3490"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rango.nombre);
        const QDate fecha(c.rango.inicio.year(), c.rango.inicio.month(), 5);
        Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
        ++n;
        const int rango = ContratoDelCaso(QString("RE%1").arg(n), c.rango);
        const int uno = ContratoDelCaso(QString("RS%1").arg(n), c.rango);
        LineasSinMes(rango, c.rango);
        LineasSinMes(uno, c.rango);
        const bool porMano = c.rango.extras & CasoDeRango::SinMes;
        for (int k = 1; k <= c.rango.pagadosAntes; ++k) {
            CobrarUnMes(rango, fecha);
            CobrarUnMes(uno, fecha);
        }
        const int idRango = CobrarVariosMeses(rango, c.rango.hasta, fecha, porMano ? SubirImpuesto : Retoque());
        QList<int> solos;
        for (int k = c.rango.desde; k <= c.rango.hasta; ++k)
            solos << CobrarUnMes(uno, fecha, porMano && k == c.rango.desde + 1 ? SubirImpuesto : Retoque());

        const Impreso r = Recibo({idRango});
        const Impreso s = Recibo(solos);
        EXPECT_EQ(r.gastos, I(c.gastos));
        EXPECT_EQ(s.gastos, I(c.gastos));
        EXPECT_EQ(r.alquiler, s.alquiler);
        EXPECT_EQ(r.complemento, s.complemento);
        if (c.alquiler)
            EXPECT_EQ(s.alquiler, I(c.alquiler));
    }
}

} // namespace
