// An owner payment shows each tenant payment it takes in that payment's own
// cents, as its receipt shows it (what the tenant paid less the late fee),
// and its total is the sum of those rows, on both engines: a payment of
// several months and the same months paid one at a time give the same rows,
// total, fees and amount paid; what the payment stores agrees (its total,
// the fees as the total less what was paid, each rent's figure), its
// detail reads the same, and "Caja Alquileres" counts one figure per payment,
// its fees adding up to the cash left after the owner payments.
#include "owners/RangosYSusMeses.h"

#include "cash_sales/engine/DMCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"

#include <QSet>

namespace {

class PagoPropietarioEnCentavosBD : public BaseRangosBD
{
protected:
    // What a tenant payment alone hands over as its receipt prints it: its
    // total less its late fee, each rounded to the cent as a payment of one
    // month prints them.
    Importe CobradoSinMora(int idPago)
    {
        const Parametros p{{"p", idPago}};
        return ACentavos(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", p)) -
               ACentavos(ImporteSQL("SELECT COALESCE(montoMora, 0) FROM PagosAlquilerEnc WHERE idPago = :p", p));
    }

    // The sum of `campo` over the rows of `d` whose `clave` is in `claves`,
    // each as the list shows it, in cents.
    static Importe Suma(const Dataset &d, const char *clave, const QSet<int> &claves, const char *campo)
    {
        Importe s;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            if (claves.contains(LeerEntero(d.Valor(i, QString::fromLatin1(clave)), 0)))
                s += ACentavos(LeerImporte(d.Valor(i, QString::fromLatin1(campo))));
        return s;
    }
};

// From September 15, 2026, rent 100 000 and 120 000 from payment 4 (the
// agency's price adjustments on: December charges 20 000 x 14 / 31 =
// 9 032,2581 less), 5 %, no expenses; months 1 to 4 at once on one contract
// and one at a time on its twin, each handed to the owner by "Pagarle al
// Propietario". Paid on September 5 nothing is late: September charges
// 53 333,3333, December 110 967,7419, and the owner is handed, as the tenant
// paid, 53 333,33 + 100 000,00 + 100 000,00 + 110 967,74 = 364 301,07 (not
// the 364 301,08 of the range's figures rounded once, nor September's
// 53 333,34 spread to it); fees 5 % of 364 301,0752 = 18 215,0538, paid
// 346 086,02 (364 301,07 less it, rounded), fees 18 215,05. Paid on January
// 15, 2027 each month carries its late fee, which the agency keeps: each row
// is what its receipt prints less its late fee. A property type that applies
// a billable cap of 90 000 to the commission ("Local"), one that does not
// (the rent above it a complement) and none.
TEST_F(PagoPropietarioEnCentavosBD, LasFilasSonLoQueCobroElInquilino)
{
    struct Caso {
        const char *nombre;
        QDate cobro;
        bool aplicaTope;
        const char *tope;
        // By hand, nothing late and no cap: each month's row, the range's,
        // the fees and what is paid ("" not worked by hand).
        QList<const char *> filas;
        const char *rango, *honorarios, *pagar;
    };
    const Caso casos[] = {
        {"a término, sin tope", QDate(2026, 9, 5), false, "0", {"53333.33", "100000", "100000", "110967.74"},
         "364301.07", "18215.05", "346086.02"},
        {"a término, Local con tope", QDate(2026, 9, 5), true, "90000", {}, "", "", ""},
        {"a término, tope sin aplicar", QDate(2026, 9, 5), false, "90000", {}, "", "", ""},
        {"atrasado, sin tope", QDate(2027, 1, 15), false, "0", {}, "", "", ""},
        {"atrasado, Local con tope", QDate(2027, 1, 15), true, "90000", {}, "", "", ""},
        {"atrasado, tope sin aplicar", QDate(2027, 1, 15), false, "90000", {}, "", "", ""},
    };
    ParametrosEmpresa.activarCalculosAjusteDePrecios = true;
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", c.aplicaTope ? 1 : 0}, {"e", idEmpresa}});
        Reloj::Fijar(QDateTime(c.cobro, QTime(10, 0)));
        const CasoDeRango caso{"", QDate(2026, 9, 15), 12, 0, false, c.tope, 4, 0, {}, 0, 1, 4, "", "", "", 0,
                               "0.2"};
        ++n;
        const int rango = ContratoDelCaso(QString("PC%1").arg(n), caso);
        const int uno = ContratoDelCaso(QString("PU%1").arg(n), caso);
        const int idRango = CobrarVariosMeses(rango, 4, c.cobro);
        ASSERT_GT(idRango, 0);
        QList<int> solos;
        for (int k = 1; k <= 4; ++k)
            solos << CobrarUnMes(uno, c.cobro);

        // The rows of "Pagarle al Propietario" of the range and of the months.
        const QList<int> entregados[2] = {{idRango}, solos};
        TDMPagoAPropietario::Totales totales[2];
        int idPagoProp[2] = {};
        QList<Importe> filas[2];
        Importe complementos[2];
        for (int i = 0; i < 2; ++i) {
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
            dm.AbrirEncabezado(0);
            dm.AgregarPagosElegidos(entregados[i]);
            for (const FilaRentaPropietario &f : dm.Alquileres()) {
                filas[i] << dm.ImporteDeRenta(f);
                // The rent above the cap, a row of the receipts, in cents
                // month by month; the rest is invoiced.
                complementos[i] += f.renta.complemento;
                EXPECT_EQ(f.renta.complemento, ACentavos(f.renta.complemento));
                EXPECT_EQ(f.renta.facturado + f.renta.complemento, f.renta.entregado);
            }
            totales[i] = dm.CalcularTotales();
            TDMPagoAPropietario::DatosAsiento asiento = Asiento();
            asiento.fecha = c.cobro;
            idPagoProp[i] = dm.Asentar(asiento, UnaClave());
            ASSERT_GT(idPagoProp[i], 0);
        }
        // Each month's row is what its receipt prints less its late fee, the
        // range's the sum of them.
        ASSERT_EQ(filas[1].size(), 4);
        Importe meses;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(filas[1].at(k), CobradoSinMora(solos.at(k))) << "month " << k + 1;
            meses += filas[1].at(k);
            if (!c.filas.isEmpty())
                EXPECT_EQ(filas[1].at(k), I(c.filas.at(k))) << "month " << k + 1;
        }
        ASSERT_EQ(filas[0].size(), 1);
        EXPECT_EQ(filas[0].first(), meses);
        EXPECT_EQ(complementos[0], complementos[1]);
        if (*c.rango)
            EXPECT_EQ(filas[0].first(), I(c.rango));
        // The totals: the rows' sum, the same either way; the fees the
        // total less what is paid.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "rango" : "meses solos");
            EXPECT_EQ(totales[i].alquileres, meses);
            EXPECT_EQ(totales[i].Total(), meses);
            EXPECT_EQ(totales[i].honorarios, totales[i].Total() - totales[i].pagar);
            EXPECT_EQ(totales[i].pagar, ACentavos(totales[i].pagar));
        }
        EXPECT_EQ(totales[0].pagar, totales[1].pagar);
        EXPECT_EQ(totales[0].honorarios, totales[1].honorarios);
        if (*c.pagar) {
            EXPECT_EQ(totales[0].honorarios, I(c.honorarios));
            EXPECT_EQ(totales[0].pagar, I(c.pagar));
        }

        // What is stored agrees, and the stored payment reads the same.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "rango guardado" : "meses solos guardados");
            const Parametros pp{{"p", idPagoProp[i]}};
            EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), totales[i].pagar);
            EXPECT_EQ(ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE idPago = :p", pp),
                      totales[i].honorarios);
            EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", pp),
                      totales[i].honorarios);
            EXPECT_EQ(ImporteSQL("SELECT SUM(entregado) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p",
                                 pp),
                      meses);
            TDMPagoAPropietario guardado(ContextoDeTrabajo::Actual(), &con());
            guardado.AbrirEncabezado(idPagoProp[i]);
            guardado.AbrirAlquileres(idPagoProp[i]);
            guardado.AbrirDeducciones(idPagoProp[i]);
            QList<Importe> leidas;
            for (const FilaRentaPropietario &f : guardado.Alquileres())
                leidas << guardado.ImporteDeRenta(f);
            EXPECT_EQ(leidas, filas[i]);
            const CifrasPagoPropietario cifras = guardado.CifrasGuardadas();
            EXPECT_EQ(cifras.total, meses);
            EXPECT_EQ(cifras.honorarios, totales[i].honorarios);
            EXPECT_EQ(cifras.pagar, totales[i].pagar);
        }

        // "Caja Alquileres" that day: each owner payment's total is what its
        // tenant paid, less the late fees the agency keeps, and the fees of
        // both add up to the cash left after them, less those late fees.
        TFDMCaja caja(nullptr, &con());
        caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), {-1, c.cobro, c.cobro});
        Importe moras[2];
        for (int k = 0; k < 4; ++k)
            moras[1] += ACentavos(ImporteSQL("SELECT COALESCE(montoMora, 0) FROM PagosAlquilerEnc WHERE idPago = :p",
                                             {{"p", solos.at(k)}}));
        moras[0] = ACentavos(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}})) -
                   filas[0].first();
        EXPECT_EQ(moras[0], moras[1]);
        const int contratos[2] = {rango, uno};
        Importe caja_, honorarios;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "rango en la caja" : "meses solos en la caja");
            const Importe cobrado = Suma(*caja.qPagosInquilinos, "idAlquiler", {contratos[i]}, "ACuenta");
            EXPECT_EQ(Suma(*caja.qpagosAProp, "idPago", {idPagoProp[i]}, "total"), cobrado - moras[i]);
            EXPECT_EQ(Suma(*caja.qpagosAProp, "idPago", {idPagoProp[i]}, "Monto"), totales[i].pagar);
            EXPECT_EQ(Suma(*caja.qHonorariosAlq, "idPago", {idPagoProp[i]}, "Honorarios"), totales[i].honorarios);
            caja_ += cobrado - Suma(*caja.qpagosAProp, "idPago", {idPagoProp[i]}, "Monto") - moras[i];
            honorarios += Suma(*caja.qHonorariosAlq, "idPago", {idPagoProp[i]}, "Honorarios");
        }
        EXPECT_EQ(honorarios, caja_);
    }
}

} // namespace
