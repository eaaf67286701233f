// A tenant payment of several months ("Pagar varios meses") gives the owner
// what its months paid one at a time would give, on both engines: what he
// is handed, what is invoiced to him, the fees and the expenses transferred
// apart, in the owner payment, the settlement, the owner's debt and the
// figures an owner payment stores (which "Caja Alquileres" and the owner
// receipts read), whatever expenses the property has (the owner's, the
// agency's, delivered paid, only in the commission) and wherever its months
// are prorated: a first month inside the range, the contract's incomplete
// last month, a rescission month, with a rent step inside the range, for a
// property type that applies the billable cap and one that does not. Each
// range is posted by the payment engine on one contract and the same months
// one at a time on its twin.
#include "owners/RangosYSusMeses.h"

#include "cash_sales/engine/CajaAlquileres.h"
#include "collections/engine/DeudaAlquiler.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/engine/RentaPropietario.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QMap>
#include <QSqlQuery>

namespace {

using Caso = CasoDeRango;

class RangoComoSusMesesBD : public BaseRangosBD
{
protected:
    // What the owner's figures give for tenant payments `ids`, summed.
    struct Cifras {
        Importe entregado, facturado, complemento, comision, comisionFacturable, trasladados;
    };
    Cifras Sumar(const QList<int> &ids)
    {
        Cifras s;
        ContratosDeRentas contratos(con(), ContextoDeTrabajo::Actual());
        for (const PagoInquilinoLeido &l : LeerPagosInquilino(con(), ContextoDeTrabajo::Actual(), ids)) {
            const ContratoDeRenta &c = contratos.Contrato(l.pago.idAlquiler);
            const RentaPropietario r = CalcularRentaPropietario(l.pago, c.alquiler, c.datos);
            s.entregado += r.entregado;
            s.facturado += r.facturado;
            s.complemento += r.complemento;
            s.comision += r.comision;
            s.comisionFacturable += r.comisionFacturable;
            s.trasladados += r.gastosTrasladados;
        }
        return s;
    }

    // The settlement of tenant payments `ids` (and of an unpaid guaranteed
    // rent), generated.
    std::unique_ptr<TLiquidacionPropietario> Liquidar(const QList<int> &ids,
                                                      const PagoInquilino *garantizado = nullptr)
    {
        auto l = std::make_unique<TLiquidacionPropietario>(ContextoDeTrabajo::Actual(), &con());
        l->Rentas().AgregarPagosElegidos(ids);
        if (garantizado)
            l->Rentas().AgregarAlquilerGarantizado(*garantizado);
        TLiquidacionPropietario::DatosGeneracion g;
        g.pagosPorFactura = 9999;
        g.idPropietario = propietario;
        g.idCondIVA = "RI";
        g.fecha = Reloj::Hoy();
        l->Generar(g);
        return l;
    }

    Importe DeudaAlPropietario(int idAlquiler)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TDeudaPropietario d(ContextoDeTrabajo::Actual(), &con());
        d.Calcular(a);
        return d.Total();
    }
};

TEST_F(RangoComoSusMesesBD, ElRangoDaLoQueDanSusMeses)
{
    const unsigned todos = Caso::Todos;
    const unsigned delDueno = Caso::DelPropietario | Caso::EntregadoPago;
    const Caso casos[] = {
        // From February 10, 2027, 12 months: payment 13 is February 2028 up
        // to the 9th. Month 1 alone: 9 of 28 days off the rent and the
        // expenses: 67 857,1429 + 20 000 x 19 / 28 = 13 571,4286, with the
        // expense only in the commission prorated into the rent and out
        // again (2 714,2857 transferred apart): 81 428,5715. Months 2 to 12:
        // 100 000 + 20 000 = 120 000 each. Month 13 alone: 9 of 29 days,
        // 31 034,4828 + 20 000 x 9 / 29 = 6 206,8966 + 4 000 x 9 / 29 =
        // 1 241,3793 - 4 000 x 9 / 28 = 1 285,7143 (transferred apart):
        // 37 197,0444. In the cents the tenant paid: month 1 charges
        // 140 000 - 140 000 x 9 / 28 = 95 000,00, of which the owner is not
        // handed 95 000 - 81 428,5715 = 13 571,4285, rounded on its own
        // 13 571,43: 81 428,57 (and 2 714,29 transferred); month 13 charges
        // 140 000 - 140 000 x 20 / 29 = 43 448,2759 -> 43 448,28, not his
        // 6 251,2315 -> 6 251,23: 37 197,05 (and 1 285,71 transferred).
        // Invoiced for months 2 to 13: 1 357 197,05; transferred 4 000. Fees
        // 5 % of the rents and the expense in the commission: (71 857,1429 ->
        // 3 592,8571) + 11 x 5 200 + (35 034,4828 -> 1 751,7241) =
        // 62 544,5812. The settlement: 1 438 625,62 + 4 000 - 62 544,5812 =
        // 1 380 081,0388. The range alone: handed 1 357 197,05 (the kindless 6 000, the 10 000
        // delivered paid and the 4 000 only in the commission are not the
        // owner's); fees 11 x 5 200 + 1 751,7241 = 58 951,7241; the tenant
        // pays 11 x 140 000 + 140 000 - 140 000 x 20 / 29 = 96 551,7241:
        // 1 583 448,2759.
        ConCifrasAMano({"febrero a febrero, cuatro gastos, fin incompleto", QDate(2027, 2, 10), 12, todos, false, "0",
                        0, 0, {}, 1, 2, 13, "1380081.04", "1357197.05", "4000.00"},
                       "1357197.05", "58951.7241", "1583448.2759"),
        // The same under a billable cap of 102 000 applied to the commission
        // (each month's rent and expense in the commission, 104 000, above
        // it: the months together are not), and one of 90 000 applied to
        // the invoice (the rent above it paid apart).
        {"cuatro gastos, con el tope", QDate(2027, 2, 10), 12, todos, true, "102000", 0, 0, {}, 1, 2, 13, "", "", ""},
        {"cuatro gastos, tope sin aplicar", QDate(2027, 2, 10), 12, todos, false, "90000", 0, 0, {}, 1, 2, 13, "", "",
         ""},
        // A rent step of 20 000 from payment 7, inside the range.
        {"cuatro gastos, escalón en el rango", QDate(2027, 2, 10), 12, todos, false, "0", 7, 0, {}, 1, 2, 13, "", "",
         ""},
        {"cuatro gastos, escalón en el rango con el tope", QDate(2027, 2, 10), 12, todos, true, "102000", 7, 0, {}, 1, 2,
         13, "", "", ""},
        // From November 15, 2027, months 1 to 3 at once. Month 1 alone: 14
        // of 30 days off, 53 333,3333 + 20 000 x 16 / 30 = 10 666,6667:
        // 64 000; months 2 and 3, 120 000 each: 304 000 less 5 % of
        // 53 333,3333 + 100 000 + 100 000 = 12 666,6667: 291 333,3333. The
        // tenant pays 130 000 - 130 000 x 14 / 30 = 60 666,6667, and
        // 260 000: 329 333,3333.
        ConCifrasAMano({"primer mes proporcional dentro del rango", QDate(2027, 11, 15), 12, delDueno, false, "0", 0,
                        0, {}, 0, 1, 3, "291333.33", "304000.00", "0.00"},
                       "304000", "12666.6667", "329333.3333"),
        {"primer mes proporcional, cuatro gastos, con el tope", QDate(2027, 11, 15), 12, todos, true, "102000", 0, 0,
         {}, 0, 1, 3, "", "", ""},
        // From January 1, 2027, rescinded on June 15: months 1 to 3 alone,
        // then 4 to 6 at once. Five months of 120 000 and June up to the
        // 15th, 50 000 + 20 000 x 15 / 30 = 10 000: 660 000 less 5 % of
        // 550 000 = 27 500: 632 500. The range alone hands 300 000, its fees
        // 5 % of 250 000 = 12 500; the tenant pays 2 x 130 000 + 130 000 x
        // 15 / 30 = 325 000.
        ConCifrasAMano({"rango que termina en la rescisión", QDate(2027, 1, 1), 24, delDueno, false, "0", 0, 6,
                        QDate(2027, 6, 15), 3, 4, 6, "632500.00", "300000.00", "0.00"},
                       "300000", "12500", "325000"),
        {"rescisión, cuatro gastos, con el tope", QDate(2027, 1, 1), 24, todos, true, "102000", 0, 6,
         QDate(2027, 6, 15), 3, 4, 6, "", "", ""},
        // From January 8, 2027, months 1 to 3 at once, with lines of no
        // single month: the months alone carry them in February (a contract
        // expense of 7 000, a concept of 9 000 to the owner, the "Impuesto"
        // raised by hand by 6 000) and March (a concept of 3 000 delivered
        // paid, an advance of 5 000). The tenant pays 380 645,16 either way.
        // Month 1 alone: 7 of 31 days off, 77 419,3548 + 20 000 x 24 / 31 =
        // 15 483,8710: 92 903,2258; in the cents the tenant paid,
        // 100 645,1613 -> 100 645,16 less what is not his, 7 741,9355 ->
        // 7 741,94: 92 903,22. February: 130 000 + 22 000 - 10 000 - 7 000 =
        // 135 000. March: 128 000 less the 10 000 and the 3 000 delivered
        // paid and the advance back: 120 000. The range hands the 6 000
        // typed by hand whole, as February does: 347 903,22. Fees: 5 % of
        // 77 419,3548 + 200 000 = 13 870,9677: 334 032,2523. The tenant pays
        // 130 000 - 130 000 x 7 / 31 = 29 354,8387, 152 000 and 128 000:
        // 380 645,1613.
        ConCifrasAMano({"líneas de ningún mes, primer mes proporcional", QDate(2027, 1, 8), 12, delDueno, false, "0",
                        0, 0, {}, 0, 1, 3, "334032.25", "347903.22", "0.00", Caso::SinMes | Caso::ConceptoEntregado},
                       "347903.22", "13870.9677", "380645.1613"),
        // The same on a range of whole months, from March 1, 2027: 120 000,
        // 135 000 and 120 000 (the concept delivered paid and without kind
        // leaves the owner's money once) less 5 % of 300 000. The tenant
        // pays 130 000 + 152 000 + 128 000.
        ConCifrasAMano({"líneas de ningún mes, meses enteros", QDate(2027, 3, 1), 12, delDueno, false, "0", 0, 0, {},
                        0, 1, 3, "360000.00", "375000.00", "0.00", Caso::SinMes | Caso::ConceptoEntregado},
                       "375000", "15000", "410000"),
        // From March 1, 2027, months 1 to 3 at once, with an expense of
        // 2 000 without kind passed to the invoice: the tenant pays 132 000
        // a month, 396 000; the owner is handed 120 000 a month, 360 000
        // (the agency keeps the line without kind, and the 10 000 delivered
        // paid), less 5 % of 300 000 = 15 000: 345 000.
        ConCifrasAMano({"gasto sin tipo a la factura", QDate(2027, 3, 1), 12, delDueno | Caso::SinTipoAFactura, false,
                        "0", 0, 0, {}, 0, 1, 3, "345000.00", "360000.00", "0.00"},
                       "360000", "15000", "396000"),
        // The owner's "Impuesto" raised by hand by 6 000 in a prorated first
        // month, from January 12, 2027, months 1 to 3: the tenant pays the
        // 6 000 whole (the discount is taken on the month's expenses as
        // the property holds them), 136 000 - 130 000 x 11 / 31 =
        // 46 129,0323: 89 870,9677, and 260 000: 349 870,9677. The owner
        // gets month 1's rent 100 000 - 35 483,8710 = 64 516,1290, its
        // "Impuesto" as composed by the contract's days, 20 000 -
        // 7 096,7742 = 12 903,2258, and the 6 000 typed by hand whole (no
        // month's proration, not 6 000 x 20 / 31): 83 419,3548; in the cents
        // the tenant paid, 89 870,97 less what of it is not his (the 10 000
        // delivered paid less what his prorated lines give him beyond the
        // month's), 6 451,6129 -> 6 451,61: 83 419,36; months 2 and 3,
        // 120 000 each: 323 419,36. Fees: 5 % of 64 516,1290 = 3 225,8064 (to
        // even), and 10 000: 13 225,8064. The settlement: 310 193,5536.
        ConCifrasAMano({"impuesto a mano en el primer mes proporcional, desde el 12", QDate(2027, 1, 12), 12, delDueno,
                        false, "0", 0, 0, {}, 0, 1, 3, "310193.55", "323419.36", "0.00",
                        Caso::ImpuestoAManoPrimerMes},
                       "323419.36", "13225.8064", "349870.9677"),
        // The same from January 15: 14 days of 31 off. Rent 100 000 -
        // 45 161,2903 = 54 838,7097, "Impuesto" 20 000 - 9 032,2581 =
        // 10 967,7419, and the 6 000: 71 806,4516; in the tenant's cents
        // 77 290,32 less what is not his, 5 483,8710 -> 5 483,87: 71 806,45; with
        // months 2 and 3, 311 806,45. Fees 2 741,9355 + 10 000 = 12 741,9355;
        // the settlement 299 064,5145. The tenant: 136 000 - 130 000 x 14 /
        // 31 = 58 709,6774: 77 290,3226, and 260 000: 337 290,3226.
        ConCifrasAMano({"impuesto a mano en el primer mes proporcional, desde el 15", QDate(2027, 1, 15), 12, delDueno,
                        false, "0", 0, 0, {}, 0, 1, 3, "299064.51", "311806.45", "0.00",
                        Caso::ImpuestoAManoPrimerMes},
                       "311806.45", "12741.9355", "337290.3226"),
        // A guaranteed range paid from the owners' side, its first month
        // prorated with expenses that are not the owner's.
        {"garantizado, primer mes proporcional, cuatro gastos", QDate(2027, 11, 15), 12, todos, false, "0", 0, 0, {},
         0, 1, 3, "", "", "", Caso::Garantizado},
        // A rent step from payment 4 with the price adjustments on: the
        // range from it charges its difference of the 9 days before the 10th
        // (kept with its month, the range's first), as payment 4 alone does.
        {"escalón al empezar el rango, ajustes de precios", QDate(2027, 2, 10), 12, todos, false, "0", 4, 0, {}, 3, 4,
         6, "", "", "", Caso::AjustesDePrecios},
        {"escalón al empezar el rango, ajustes de precios, con el tope", QDate(2027, 2, 10), 12, todos, true, "102000",
         4, 0, {}, 3, 4, 6, "", "", "", Caso::AjustesDePrecios},
        // The step from payment 7 inside the range 2 to 13: the range charges
        // August's difference, kept with August, as August alone does (in
        // its commission, and under the cap on its raised cap).
        {"escalón dentro del rango, ajustes de precios", QDate(2027, 2, 10), 12, todos, false, "0", 7, 0, {}, 1, 2,
         13, "", "", "", Caso::AjustesDePrecios},
        {"escalón dentro del rango, ajustes de precios, con el tope", QDate(2027, 2, 10), 12, todos, true, "102000", 7,
         0, {}, 1, 2, 13, "", "", "", Caso::AjustesDePrecios},
        // From September 15, 2026, a step of 20 000 from payment 4, months 1
        // to 4 at once: month 1 alone charges 100 000 x 16 / 30 =
        // 53 333,3333, month 4 alone 120 000 less the difference of the 14
        // days before the 15th, 20 000 x 14 / 31 = 9 032,2581: 110 967,7419.
        // Paid one at a time the tenant pays 53 333,33 + 100 000 +
        // 100 000 + 110 967,74 = 364 301,07; the range's figures add up to
        // 364 301,0752, a cent more at cents: it charges what its months do.
        {"primer mes desde el 15 y escalón en el rango, ajustes de precios", QDate(2026, 9, 15), 12, 0, false, "0", 4,
         0, {}, 0, 1, 4, "", "", "", Caso::AjustesDePrecios},
        // From September 25, 2026 for 6 months, at 0,1 % a day, all of it
        // paid on December 17, 2026: each overdue month's late fee, as it
        // alone would carry it. September alone 20 000 x 98 days = 1 960,
        // October 100 000 x 68 = 6 800, November x 37 = 3 700, December x 7
        // = 700: 13 160. The agency keeps it: the owner's figures are the
        // months'.
        {"meses atrasados pagados juntos", QDate(2026, 9, 25), 6, delDueno, false, "0", 0, 0, {}, 0, 1, 7, "", "",
         "", 0, "0.1", QDate(2026, 12, 17), "13160"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", c.aplicaTope ? 1 : 0}, {"e", idEmpresa}});
        ParametrosEmpresa.activarCalculosAjusteDePrecios = c.extras & Caso::AjustesDePrecios;
        // No late fee for any month, unless the case is paid late.
        const QDate fecha = c.cobro.isValid() ? c.cobro : QDate(c.inicio.year(), c.inicio.month(), 5);
        Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
        ++n;
        const int rango = ContratoDelCaso(QString("RR%1").arg(n), c);
        const int uno = ContratoDelCaso(QString("RU%1").arg(n), c);
        for (int a : {rango, uno}) {
            LineasSinMes(a, c);
            if (c.extras & Caso::Garantizado)
                con().Modificar("UPDATE Alquileres SET AlquilerGarantizado = 1 WHERE idAlquiler = :a", {{"a", a}});
        }
        const bool porMano = c.extras & Caso::SinMes;
        const bool aManoPrimerMes = c.extras & Caso::ImpuestoAManoPrimerMes;
        QList<int> antesR, antesU, solos;
        for (int k = 1; k <= c.pagadosAntes; ++k) {
            antesR << CobrarUnMes(rango, fecha);
            antesU << CobrarUnMes(uno, fecha);
        }
        // A guaranteed range is settled and paid to the owner as composed,
        // and stored by that payment.
        std::unique_ptr<TLiquidacionPropietario> liqR;
        Importe pagar[2];
        int idPagoProp[2] = {};
        int idRango = 0;
        if (c.extras & Caso::Garantizado) {
            const PagoInquilino copia = CopiaGarantizadaDeVariosMeses(rango, c.hasta, fecha);
            ASSERT_EQ(copia.nroPagoHasta, c.hasta);
            liqR = Liquidar(antesR, &copia);
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
            dm.AbrirEncabezado(0);
            dm.AgregarPagosElegidos(antesR);
            dm.AgregarAlquilerGarantizado(copia);
            pagar[0] = dm.CalcularTotales().pagar;
            idPagoProp[0] = dm.Asentar(Asiento(), UnaClave());
            ASSERT_GT(idPagoProp[0], 0);
            idRango = Valor("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPagoHasta = :h",
                            {{"a", rango}, {"h", c.hasta}})
                          .toInt();
        } else {
            idRango = CobrarVariosMeses(rango, c.hasta, fecha,
                                        porMano || aManoPrimerMes ? SubirImpuesto : Retoque());
        }
        ASSERT_GT(idRango, 0);
        ASSERT_EQ(Valor("SELECT nroPagoHasta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}}).toInt(),
                  c.hasta);
        for (int k = c.desde; k <= c.hasta; ++k)
            solos << CobrarUnMes(uno, fecha,
                                 (porMano && k == c.desde + 1) || (aManoPrimerMes && k == c.desde) ? SubirImpuesto
                                                                                                 : Retoque());
        // Both charged the tenant the same, in the cents he is asked for.
        {
            Importe meses;
            for (int id : solos)
                meses += ACentavos(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", id}}));
            EXPECT_EQ(ACentavos(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}})),
                      meses);
        }
        if (*c.moraRango) {
            // The late fee the range stores (its receipt prints it, the
            // cash book's late fees read it) is its months', and the cash
            // book takes the same money from both contracts.
            const Importe mora = I(c.moraRango);
            EXPECT_EQ(ImporteSQL("SELECT montoMora FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}}), mora);
            EXPECT_EQ(ImporteSQL("SELECT SUM(montoMora) FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago >= :d",
                                 {{"a", uno}, {"d", c.desde}}),
                      mora);
            Dataset cobros;
            CajaAlquileres::AbrirPagosInquilinos(cobros, con(), ContextoDeTrabajo::Actual(), {-1, fecha, fecha});
            Importe cobrado[2];
            for (int i = 0; i < cobros.CantidadFilas(); ++i) {
                const int contrato = LeerEntero(cobros.Valor(i, "idAlquiler"), 0);
                if (contrato == rango || contrato == uno)
                    cobrado[contrato == rango ? 0 : 1] += LeerImporte(cobros.Valor(i, "ACuenta"));
            }
            EXPECT_EQ(cobrado[0], cobrado[1]);
            EXPECT_EQ(cobrado[0], ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}}));
        }

        // The owner's figures of the range and of its months.
        const Cifras r = Sumar({idRango});
        const Cifras s = Sumar(solos);
        EXPECT_EQ(r.entregado, s.entregado);
        EXPECT_EQ(r.facturado, s.facturado);
        EXPECT_EQ(r.complemento, s.complemento);
        EXPECT_EQ(r.comision, s.comision);
        EXPECT_EQ(r.comisionFacturable, s.comisionFacturable);
        EXPECT_EQ(r.trasladados, s.trasladados);
        if (*c.facturadoRango)
            EXPECT_EQ(ACentavos(s.facturado), I(c.facturadoRango));
        // Against the figures worked by hand, not only against each other.
        const Caso::CifrasAMano &aMano = c.aMano;
        if (*aMano.entregado) {
            EXPECT_EQ(r.entregado, I(aMano.entregado));
            EXPECT_EQ(s.entregado, I(aMano.entregado));
        }
        if (*aMano.comision) {
            EXPECT_EQ(r.comision, I(aMano.comision));
            EXPECT_EQ(s.comision, I(aMano.comision));
        }
        if (*aMano.pagado)
            EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idRango}}),
                      I(aMano.pagado));

        // The owner's debt before anything is handed over.
        if (!(c.extras & Caso::Garantizado))
            EXPECT_EQ(DeudaAlPropietario(rango), DeudaAlPropietario(uno));

        // The settlement ("Nueva liquidación") of every month collected.
        if (!liqR)
            liqR = Liquidar(antesR + QList<int>{idRango});
        const auto liqU = Liquidar(antesU + solos);
        EXPECT_EQ(liqR->Total(), liqU->Total());
        if (*c.liquidacion) {
            EXPECT_EQ(ACentavos(liqU->Total()), I(c.liquidacion));
            EXPECT_EQ(ACentavos(Sumar(antesU + solos).trasladados), I(c.trasladados));
        }

        // "Pagarle al Propietario": what the owner payment pays, and the
        // figures it stores with each rent, which the cash book and the
        // receipts read.
        const QList<int> entregados[2] = {antesR + QList<int>{idRango}, antesU + solos};
        for (int i = 0; i < 2; ++i) {
            if (idPagoProp[i] > 0)
                continue; // the guaranteed range's, paid above
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
            dm.AbrirEncabezado(0);
            dm.AgregarPagosElegidos(entregados[i]);
            pagar[i] = dm.CalcularTotales().pagar;
            idPagoProp[i] = dm.Asentar(Asiento(), UnaClave());
            ASSERT_GT(idPagoProp[i], 0);
        }
        EXPECT_EQ(pagar[0], pagar[1]);
        for (const char *columna : {"entregado", "facturado", "comisionFacturable", "gastosTrasladados"}) {
            SCOPED_TRACE(columna);
            const QString sql = QString("SELECT SUM(%1) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p")
                                    .arg(QLatin1String(columna));
            EXPECT_EQ(ImporteSQL(sql, {{"p", idPagoProp[0]}}), ImporteSQL(sql, {{"p", idPagoProp[1]}}));
        }
        // Nothing paid before the range and no cap: "Pagarle al Propietario"
        // pays what is handed less the fees and stores what is handed, and
        // "Caja Alquileres" › "Pagos a propietarios" reads both ("Monto",
        // what reached the owner), all as worked by hand (the cash book in
        // cents).
        if (c.pagadosAntes == 0 && *aMano.entregado && *aMano.comision && QLatin1String(c.tope) == "0") {
            Dataset caja;
            CajaAlquileres::AbrirPagosAPropietarios(caja, con(), ContextoDeTrabajo::Actual(),
                                                    {-1, QDate(2000, 1, 1), QDate(2100, 1, 1)});
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i == 0 ? "rango" : "meses solos");
                EXPECT_EQ(pagar[i], ACentavos(I(aMano.entregado) - I(aMano.comision)));
                EXPECT_EQ(ImporteSQL("SELECT SUM(entregado) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p",
                                     {{"p", idPagoProp[i]}}),
                          I(aMano.entregado));
                bool visto = false;
                for (int f = 0; f < caja.CantidadFilas(); ++f)
                    if (LeerEntero(caja.Valor(f, "idPago"), 0) == idPagoProp[i]) {
                        visto = true;
                        EXPECT_EQ(LeerImporte(caja.Valor(f, "total")), ACentavos(I(aMano.entregado)));
                        EXPECT_EQ(LeerImporte(caja.Valor(f, "Monto")),
                                  ACentavos(I(aMano.entregado) - I(aMano.comision)));
                    }
                EXPECT_TRUE(visto);
            }
        }
    }
}

// A month paid alone that carries a proportional discount keeps its fixed
// expenses and its discount as composed, whatever the clerk types over them,
// so that what a line was changed by hand is told from the month's
// proration. From January 12, 2027, the owner's "Impuesto" of 20 000 typed as
// 26 000 in month 1: the month keeps 20 000 + 10 000 - 130 000 x 11 / 31 =
// 46 129,0323, and the owner is handed 64 516,1290 + 20 000 x 20 / 31 =
// 12 903,2258 and the 6 000 whole: 83 419,3548. A month stored without them
// (by an earlier version) prorates its lines as stored: 64 516,1290 +
// 26 000 x 20 / 31 = 16 774,1935: 81 290,3225. A month without a discount
// keeps none.
TEST_F(RangoComoSusMesesBD, UnMesProrrateadoGuardaSusLineasCompuestas)
{
    const Caso c{"", QDate(2027, 1, 12), 12, Caso::DelPropietario | Caso::EntregadoPago, false, "0", 0, 0, {}, 0, 0,
                 0, "", "", ""};
    const QDate fecha(2027, 1, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    const int a = ContratoDelCaso("RP1", c);
    const int enero = CobrarUnMes(a, fecha, SubirImpuesto);
    const int febrero = CobrarUnMes(a, fecha);
    const QString cuantas = "SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p";
    EXPECT_EQ(Valor(cuantas, {{"p", enero}}).toInt(), 3);
    EXPECT_EQ(ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", {{"p", enero}}),
              I("30000") - I("46129.0323"));
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", enero}}), I("89870.9677"));
    EXPECT_EQ(Valor(cuantas, {{"p", febrero}}).toInt(), 0);
    // 83 419,3548 in the cents the tenant paid (89 870,97, of which
    // 6 451,6129 is not the owner's, rounded on its own).
    EXPECT_EQ(Sumar({enero}).entregado, I("83419.36"));
    // The owner receipts print the "Impuesto" as the owner got it:
    // 12 903,2258 + 6 000.
    {
        const PagoInquilinoLeido l = LeerPagosInquilino(con(), ContextoDeTrabajo::Actual(), {enero}).constFirst();
        ContratosDeRentas contratos(con(), ContextoDeTrabajo::Actual());
        const ContratoDeRenta &k = contratos.Contrato(a);
        const QList<Importe> montos = MontosDeLineasParaPropietario(l.pago, k.alquiler, k.datos);
        ASSERT_EQ(montos.size(), l.pago.lineas.size());
        int impuestos = 0;
        for (qsizetype i = 0; i < montos.size(); ++i)
            if (l.pago.lineas.at(i).descripcion == "Impuesto inmobiliario") {
                ++impuestos;
                EXPECT_EQ(montos.at(i), I("18903.2258"));
            }
        EXPECT_EQ(impuestos, 1);
    }

    con().Modificar("DELETE FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", {{"p", enero}});
    // 81 290,3225 so: 89 870,97 less 8 580,6452 -> 8 580,65.
    EXPECT_EQ(Sumar({enero}).entregado, I("81290.32"));
}

// A range stored before its months' lines were kept is read as it was: what
// the tenant paid less the lines that are not the owner's. Posting one now
// keeps them; a change that does not compose the lines again keeps them too.
TEST_F(RangoComoSusMesesBD, UnRangoSinSusMesesSeLeeComoAntes)
{
    const Caso c{"", QDate(2027, 2, 10), 12, Caso::Todos, false, "0", 0, 0, {}, 1, 2, 13, "", "", ""};
    const QDate fecha(2027, 2, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    const int a = ContratoDelCaso("RA1", c);
    CobrarUnMes(a, fecha);
    const int idRango = CobrarVariosMeses(a, 13, fecha);
    const Parametros pp{{"p", idRango}};
    // Each month's four expenses, and the last month's discount.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp).toInt(), 12 * 4 + 1);
    EXPECT_EQ(ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp),
              ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", pp));

    // Changed without composing its lines again: the months' lines stay.
    {
        TAlquiler leido(&con(), idEmpresa);
        leido.Cargar(a);
        TFDMPagoAlquiler m(ContextoDeTrabajo::Actual(), &con());
        m.SetAlquiler(&leido);
        m.SetModo('M');
        m.AbrirEncabezado(idRango);
        m.AbrirDetalle(idRango);
        m.PrepararRegistro('M', m.qPagoEnc);
        TFDMPagoAlquiler::DatosAsiento d;
        d.modo = 'M';
        d.nroPago = 2;
        d.mes = 3;
        d.anio = 2027;
        d.multiple = true;
        d.nroPagoHasta = 13;
        d.mesHasta = 2;
        d.anioHasta = 2028;
        d.fecha = fecha;
        d.fechaProxVto = LeerFecha(Valor("SELECT fechaProxVto FROM PagosAlquilerEnc WHERE idPago = :p", pp));
        d.total = m.CalcularTotales(2, 13, Importe());
        EXPECT_NO_THROW(m.AsentarPago(d, UnaClave()));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp).toInt(), 12 * 4 + 1);
    const Cifras conMeses = Sumar({idRango});
    // 1 357 197,05 as the months alone give it (the first test's case).
    EXPECT_EQ(conMeses.entregado, I("1357197.05"));

    // Without them: 1 583 448,28 less 12 x (10 000 + 6 000 + 4 000).
    con().Modificar("DELETE FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp);
    const Cifras antes = Sumar({idRango});
    EXPECT_EQ(antes.entregado, I("1343448.28"));
    EXPECT_EQ(antes.trasladados, Importe());
    EXPECT_EQ(antes.comision, conMeses.comision); // no cap: the same either way
}

// A range posted while the server's answer to its COMMIT is lost keeps its
// months' lines exactly when its payment is kept: none when the COMMIT was
// not sent, all of them when it was written; "Aceptar" again under the same
// key stores the payment and its months' lines once.
TEST_F(RangoComoSusMesesBD, LasLineasDeCadaMesQuedanConSuPago)
{
    const Caso c{"", QDate(2027, 2, 10), 12, Caso::Todos, false, "0", 0, 0, {}, 1, 2, 13, "", "", ""};
    const QDate fecha(2027, 2, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    int n = 0;
    for (const bool escrita : {false, true}) {
        SCOPED_TRACE(escrita ? "confirmación escrita sin respuesta" : "confirmación no enviada");
        const int a = ContratoDelCaso(QString("RC%1").arg(++n), c);
        CobrarUnMes(a, fecha);
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(a);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alquiler);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        const TFDMPagoAlquiler::PropuestaDePago r = dm.ArmarLineasDelPeriodo(p.nroPago, p.mes, p.anio, 13);
        TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
        d.multiple = true;
        d.nroPagoHasta = 13;
        d.mesHasta = 2;
        d.anioHasta = 2028;
        d.fechaProxVto = r.fechaProxVto;
        d.total = dm.CalcularTotales(p.nroPago, 13, Importe());

        const Parametros pa{{"a", a}};
        const auto pagos = [&] {
            return Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPagoHasta = 13", pa)
                .toInt();
        };
        const auto lineasDeMeses = [&] {
            return Valor("SELECT COUNT(*) FROM PagosAlquilerDetMes M INNER JOIN PagosAlquilerEnc P "
                         "ON (P.idPago = M.idPagoAlquiler) WHERE P.idAlquiler = :a AND P.nroPagoHasta = 13",
                         pa)
                .toInt();
        };
        GrabacionUnica clave;
        clave.Preparar(QString());
        con().EnLaProximaConfirmacionParaPruebas([escrita](const std::function<bool()> &enviar) {
            if (escrita)
                EXPECT_TRUE(enviar());
            return false;
        });
        EXPECT_ANY_THROW(dm.AsentarPago(d, clave));
        EXPECT_EQ(pagos(), escrita ? 1 : 0);
        // Each month's four expenses, and the last month's discount.
        EXPECT_EQ(lineasDeMeses(), escrita ? 12 * 4 + 1 : 0);

        clave.Preparar(QString());
        const int idPago = dm.AsentarPago(d, clave).idPago;
        EXPECT_EQ(clave.YaHecha(), escrita);
        EXPECT_EQ(pagos(), 1);
        EXPECT_EQ(lineasDeMeses(), 12 * 4 + 1);
        // 1 357 197,05 as the months alone give it (the first test's case).
        EXPECT_EQ(Sumar({idPago}).entregado, I("1357197.05"));
    }
}

// A stored range changed with its lines composed again keeps the lines of
// its months once: those it had are replaced, not added to.
TEST_F(RangoComoSusMesesBD, UnRangoCompuestoDeNuevoGuardaSusMesesUnaVez)
{
    const Caso c{"", QDate(2027, 2, 10), 12, Caso::Todos, false, "0", 0, 0, {}, 1, 2, 13, "", "", ""};
    const QDate fecha(2027, 2, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    const int a = ContratoDelCaso("RN1", c);
    CobrarUnMes(a, fecha);
    const int idRango = CobrarVariosMeses(a, 13, fecha);
    const Parametros pp{{"p", idRango}};
    {
        TAlquiler leido(&con(), idEmpresa);
        leido.Cargar(a);
        TFDMPagoAlquiler m(ContextoDeTrabajo::Actual(), &con());
        m.SetAlquiler(&leido);
        m.SetModo('M');
        m.AbrirEncabezado(idRango);
        m.AbrirDetalle(idRango);
        m.PrepararRegistro('M', m.qPagoEnc);
        const TFDMPagoAlquiler::PropuestaDePago r = m.ArmarLineasDelPeriodo(2, 3, 2027, 13);
        TFDMPagoAlquiler::DatosAsiento d;
        d.modo = 'M';
        d.nroPago = 2;
        d.mes = 3;
        d.anio = 2027;
        d.multiple = true;
        d.nroPagoHasta = 13;
        d.mesHasta = 2;
        d.anioHasta = 2028;
        d.fecha = fecha;
        d.fechaProxVto = r.fechaProxVto;
        d.total = m.CalcularTotales(2, 13, Importe());
        EXPECT_NO_THROW(m.AsentarPago(d, UnaClave()));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp).toInt(), 12 * 4 + 1);
    EXPECT_EQ(ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp),
              ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", pp));
    EXPECT_EQ(Sumar({idRango}).entregado, I("1357197.05"));
}

// A rent step that begins in the month a rescission takes effect in, with
// the agency's price adjustments on: the month's rent after its discounts
// carries the days before the contract day at the previous rent (an
// adjustment month's difference is the rent's), so the owner's figures read
// the month by its lines, not as a prorated month. From January 10, 2027,
// 100 000 and 120 000 from June, rescinded on June 20: June charges
// 120 000 + 20 000 + 10 000, less 150 000 x 10 / 30 = 50 000 for the days
// after the rescission, less the difference of the 9 days before the 10th
// (130 000 x 9 / 30 - 150 000 x 9 / 30 = -6 000): 94 000, the rent after
// discounts 120 000 - 40 000 + 30 000 = 110 000. The owner gets 94 000 less
// the 10 000 delivered paid.
TEST_F(RangoComoSusMesesBD, ElMesDeUnEscalonNoSeProrrateaParaElPropietario)
{
    ParametrosEmpresa.activarCalculosAjusteDePrecios = true;
    const Caso c{"", QDate(2027, 1, 10), 24, Caso::DelPropietario | Caso::EntregadoPago, false, "0", 6, 6,
                 QDate(2027, 6, 20), 0, 0, 0, "", "", ""};
    const QDate fecha(2027, 1, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    const int a = ContratoDelCaso("RE1", c);
    int junio = 0;
    for (int k = 1; k <= 6; ++k)
        junio = CobrarUnMes(a, fecha);
    const PagoInquilinoLeido l = LeerPagosInquilino(con(), ContextoDeTrabajo::Actual(), {junio}).constFirst();
    ASSERT_EQ(l.pago.nroPago, 6);
    EXPECT_EQ(l.pago.total, I("94000"));
    EXPECT_EQ(l.pago.montoAlquiler, I("120000"));
    EXPECT_EQ(l.pago.montoAlquilerConDesctos, I("110000"));
    ContratosDeRentas contratos(con(), ContextoDeTrabajo::Actual());
    const ContratoDeRenta &contrato = contratos.Contrato(a);
    const RentaPropietario r = CalcularRentaPropietario(l.pago, contrato.alquiler, contrato.datos);
    EXPECT_EQ(r.entregado, I("84000"));
    EXPECT_EQ(r.gastosTrasladados, Importe());
}

// A rent step that starts inside a range, in a month other than its first:
// with the agency's price adjustments on, the range charges that month's
// difference as the month alone does and keeps it with that month, for the
// tenant, his debt, the receipt's lines, the owner and the commission; with
// them off neither charges one. From January 15, 2027, rent 100 000 and
// 120 000 from payment 5 (May 2027, 31 days), the owner's "Impuesto" 20 000
// and a "Tasa" 10 000 delivered paid, 5 %, nothing late; months 1 to 3 paid
// one at a time, then 4 to 6 at once on one contract and one at a time on
// its twin. The difference of the 14 days before the 15th: (100 000 -
// 120 000) x 14 / 31 = -9 032,2581. The tenant pays 340 000 + 3 x 30 000 -
// 9 032,26 = 420 967,74 (430 000 without it); the owner is handed it less the
// 30 000 delivered paid, 390 967,74 (400 000), less a commission of 5 % of
// 100 000 + 110 967,7419 + 120 000 = 16 548,39 (17 000): 374 419,35
// (383 000).
TEST_F(RangoComoSusMesesBD, UnEscalonDentroDelRangoCobraSuDiferencia)
{
    struct CasoEscalon {
        bool ajustes;
        const char *diferencia; // the range's "Diferencia por ajuste de precios" line ("": none)
        const char *inquilino, *entregado, *comision, *liquidacion;
    };
    const CasoEscalon casos[] = {
        {true, "-9032.26", "420967.74", "390967.74", "16548.39", "374419.35"},
        {false, "", "430000.00", "400000.00", "17000.00", "383000.00"},
    };
    const Caso c{"", QDate(2027, 1, 15), 12, Caso::DelPropietario | Caso::EntregadoPago, false, "0", 5, 0, {}, 3, 4,
                 6, "", "", ""};
    const QDate fecha(2027, 1, 5);
    Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
    // Each description's lines summed: what the receipts list.
    const auto lineas = [&](const QList<int> &ids) {
        QMap<QString, Importe> r;
        for (int id : ids) {
            QSqlQuery q = con().Ejecutar("SELECT descripcion, monto FROM PagosAlquilerDet WHERE idPagoAlquiler = :p",
                                         {{"p", id}});
            while (q.next())
                r[q.value(0).toString()] += LeerImporte(q.value(1));
        }
        return r;
    };
    const QString textoDiferencia = QStringLiteral("Diferencia por ajuste de precios (14) días.");
    int n = 0;
    for (const CasoEscalon &caso : casos) {
        SCOPED_TRACE(caso.ajustes ? "ajustes de precios" : "sin ajustes de precios");
        ParametrosEmpresa.activarCalculosAjusteDePrecios = caso.ajustes;
        ++n;
        const int rango = ContratoDelCaso(QString("RP%1").arg(n), c);
        const int uno = ContratoDelCaso(QString("RQ%1").arg(n), c);
        for (int k = 1; k <= 3; ++k) {
            CobrarUnMes(rango, fecha);
            CobrarUnMes(uno, fecha);
        }
        // The tenant's debt of months 4 to 6 once they are due (June 20):
        // what the range then charges.
        Importe adeudado;
        const QList<DeudaDeAlquiler> deuda =
            DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), QDate(2027, 6, 20), {rango});
        ASSERT_EQ(deuda.size(), 1);
        for (const MesAdeudado &m : deuda.constFirst().meses)
            adeudado += m.montoAlquiler;
        EXPECT_EQ(deuda.constFirst().meses.size(), 3);
        EXPECT_EQ(ACentavos(adeudado), I(caso.inquilino));

        const int idRango = CobrarVariosMeses(rango, 6, fecha);
        ASSERT_GT(idRango, 0);
        const QList<int> solos{CobrarUnMes(uno, fecha), CobrarUnMes(uno, fecha), CobrarUnMes(uno, fecha)};
        const Parametros pp{{"p", idRango}};

        // The tenant: the range's total, its months', the debt's, by hand.
        const Importe total = ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp);
        EXPECT_EQ(ImporteSQL("SELECT montoMora FROM PagosAlquilerEnc WHERE idPago = :p", pp), Importe());
        EXPECT_EQ(total, ImporteSQL("SELECT SUM(total) FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago >= 4",
                                    {{"a", uno}}));
        EXPECT_EQ(total, adeudado);
        EXPECT_EQ(ACentavos(total), I(caso.inquilino));
        // The receipt's lines: those of its months, the difference once.
        const QMap<QString, Importe> delRango = lineas({idRango});
        EXPECT_EQ(delRango, lineas(solos));
        EXPECT_EQ(delRango.contains(textoDiferencia), *caso.diferencia != 0);
        if (*caso.diferencia) {
            EXPECT_EQ(ACentavos(delRango.value(textoDiferencia)), I(caso.diferencia));
            // Kept with May, payment 5, as May's own line.
            EXPECT_EQ(Valor("SELECT M.nroPago FROM PagosAlquilerDetMes M INNER JOIN GastosFijosGenericos G ON "
                            "(G.idGastoFijoGenerico = M.idGastoFijoGenerico) WHERE M.idPagoAlquiler = :p AND "
                            "G.codigo = 'H'",
                            pp)
                          .toInt(),
                      5);
            EXPECT_EQ(Valor("SELECT obs FROM PagosAlquilerEnc WHERE idPago = :p", pp).toString(),
                      Valor("SELECT obs FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = 5", {{"a", uno}})
                          .toString());
        }
        // Nothing more owed either way.
        for (int a : {rango, uno})
            EXPECT_EQ(DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), QDate(2027, 6, 20), {a})
                          .constFirst()
                          .Total(),
                      Importe());

        // The owner: handed, invoiced and the commission, as the months give
        // them and by hand; the settlement and "Pagarle al Propietario".
        const Cifras r = Sumar({idRango});
        const Cifras s = Sumar(solos);
        EXPECT_EQ(r.entregado, s.entregado);
        EXPECT_EQ(r.facturado, s.facturado);
        EXPECT_EQ(r.comision, s.comision);
        EXPECT_EQ(r.comisionFacturable, s.comisionFacturable);
        EXPECT_EQ(ACentavos(r.entregado), I(caso.entregado));
        EXPECT_EQ(ACentavos(r.comision), I(caso.comision));
        const auto liqR = Liquidar({idRango});
        const auto liqU = Liquidar(solos);
        EXPECT_EQ(liqR->Total(), liqU->Total());
        EXPECT_EQ(ACentavos(liqR->Total()), I(caso.liquidacion));
        Importe pagar[2];
        const QList<int> entregados[2] = {{idRango}, solos};
        for (int i = 0; i < 2; ++i) {
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
            dm.AbrirEncabezado(0);
            dm.AgregarPagosElegidos(entregados[i]);
            pagar[i] = dm.CalcularTotales().pagar;
            ASSERT_GT(dm.Asentar(Asiento(), UnaClave()), 0);
        }
        EXPECT_EQ(pagar[0], pagar[1]);
        EXPECT_EQ(ACentavos(pagar[0]), I(caso.liquidacion));
    }
}

// A range stored before the months' lines were kept (posted, then left
// without them as the earlier versions stored it) gets them in the upgrade
// where its stored lines fix them, and then hands the owner what its months
// alone hand him; any other range is read as before. Rent 100 000, 5 %, the
// owner's "Impuesto" 20 000 and a "Tasa" 10 000 delivered paid, months 1 and
// 2 at once. From January 10, 2027: month 1 alone, 9 of 31 days off,
// 70 967,7419 + 20 000 x 22 / 31 = 14 193,5484; month 2: 120 000; together
// 205 161,2903, in the cents the tenant paid 205 161,29 (222 258,06 less what
// is not the owner's, 17 096,7742 rounded on its own). Read as before:
// 222 258,06 less the 20 000 delivered paid, 202 258,06. The discount of
// 37 741,9355 is 130 000 x 9 / 31: month 1
// carried 30 000 of expenses, each one's monthly share. From March 1, 2027
// (whole months, no discount): 260 000 less the 20 000 delivered paid,
// 240 000 either way.
TEST_F(RangoComoSusMesesBD, UnRangoAnteriorRecibeSusMesesAlActualizar)
{
    enum Cambio { Ninguno, GastoCambiado, LineaAMano, YaEntregado };
    struct CasoAnterior {
        const char *nombre;
        QDate inicio;
        Cambio cambio;
        const char *aMano;     // the "Impuesto" line of the range raised by hand by that much (LineaAMano)
        int filas;             // the months' lines the range was posted with
        const char *antes;     // handed to the owner read as before
        bool conMeses;         // the upgrade gives it its months' lines
        const char *entregado; // handed to the owner after the upgrade
    };
    const CasoAnterior casos[] = {
        {"los gastos del contrato dan sus líneas", QDate(2027, 1, 10), Ninguno, "", 5, "202258.06", true,
         "205161.29"},
        // The "Impuesto" raised to 25 000 after the range was posted: each
        // expense's share of the range's line gives the discount back.
        {"el gasto cambió después, partes iguales", QDate(2027, 1, 10), GastoCambiado, "", 5, "202258.06", true,
         "205161.29"},
        // Raised by hand by 6 000 on the range: no month is known to carry
        // it, the range is read as before.
        {"una línea cambiada a mano", QDate(2027, 1, 10), LineaAMano, "6000", 5, "208258.06", false,
         "208258.06"},
        // One cent is as much a change as 6 000.
        {"una línea cambiada a mano en un centavo", QDate(2027, 1, 10), LineaAMano, "0.01", 5, "202258.07", false,
         "202258.07"},
        // Paid to the owner before the upgrade: it stays as he was paid.
        {"pagado al propietario antes", QDate(2027, 1, 10), YaEntregado, "", 5, "202258.06", false,
         "202258.06"},
        // Whole months whose expenses match the contract's now: their lines.
        {"meses enteros, los gastos del contrato dan sus líneas", QDate(2027, 3, 1), Ninguno, "", 4, "240000", true,
         "240000"},
        // Whole months whose "Impuesto" changed since: without a discount
        // nothing shows what each month carried, read as before.
        {"meses enteros, el gasto cambió después", QDate(2027, 3, 1), GastoCambiado, "", 4, "240000", false,
         "240000"},
    };
    const auto lineasDeMeses = [&](int idPago) {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT nroPago, monto, idGastoFijoGenerico, entregaPagoAlProp, "
                                     "trasladaMontoAFactura, incluirEnComision FROM PagosAlquilerDetMes "
                                     "WHERE idPagoAlquiler = :p",
                                     {{"p", idPago}});
        while (q.next())
            r << QString("%1 %2 %3 %4%5%6")
                     .arg(q.value(0).toInt())
                     .arg(LeerImporte(q.value(1)).ATexto())
                     .arg(q.value(2).isNull() ? -1 : q.value(2).toInt())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toInt())
                     .arg(q.value(5).toInt());
        r.sort();
        return r;
    };
    int n = 0;
    for (const CasoAnterior &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Caso c{"", caso.inicio, 12, Caso::DelPropietario | Caso::EntregadoPago, false, "0", 0, 0, {}, 0, 1,
                     2, "", "", ""};
        const QDate fecha(caso.inicio.year(), caso.inicio.month(), 5);
        Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
        ++n;
        const int rango = ContratoDelCaso(QString("RV%1").arg(n), c);
        const int uno = ContratoDelCaso(QString("RW%1").arg(n), c);
        const QList<int> solos{CobrarUnMes(uno, fecha), CobrarUnMes(uno, fecha)};
        Retoque aMano;
        if (caso.cambio == LineaAMano)
            aMano = [&](TFDMPagoAlquiler &dm) {
                ASSERT_TRUE(dm.qPagoDet.Localizar("descripcion", "Impuesto inmobiliario"));
                const Importe monto = LeerImporte(dm.qPagoDet.Valor("monto"));
                dm.ModificarLinea("Impuesto inmobiliario", false, false, false, true, monto + I(caso.aMano));
            };
        const int idRango = CobrarVariosMeses(rango, 2, fecha, aMano);
        const Parametros pp{{"p", idRango}};
        const QStringList posteadas = lineasDeMeses(idRango);
        ASSERT_EQ(posteadas.size(), caso.filas);
        con().Modificar("DELETE FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p", pp);
        EXPECT_EQ(Sumar({idRango}).entregado, I(caso.antes));
        if (caso.cambio == GastoCambiado)
            con().Modificar("UPDATE GastosFijosDeInmueble SET monto = :m WHERE descripcion = 'Impuesto inmobiliario' "
                            "AND idInmueble = (SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a)",
                            {{"m", Dinero("25000")}, {"a", rango}});
        if (caso.cambio == YaEntregado) {
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
            dm.AbrirEncabezado(0);
            dm.AgregarPagosElegidos({idRango});
            ASSERT_GT(dm.Asentar(Asiento(), UnaClave()), 0);
        }

        con().Modificar("DELETE FROM VersionEsquema WHERE version = 189");
        Migraciones::Aplicar(con());
        EXPECT_EQ(Migraciones::VersionActual(con()), Migraciones::UltimaVersion());

        EXPECT_EQ(lineasDeMeses(idRango), caso.conMeses ? posteadas : QStringList());
        const Cifras r = Sumar({idRango});
        EXPECT_EQ(r.entregado, I(caso.entregado));
        if (caso.conMeses) {
            const Cifras s = Sumar(solos);
            EXPECT_EQ(r.entregado, s.entregado);
            EXPECT_EQ(r.facturado, s.facturado);
            EXPECT_EQ(r.comision, s.comision);
            EXPECT_EQ(r.comisionFacturable, s.comisionFacturable);
            EXPECT_EQ(r.trasladados, s.trasladados);
        }
        if (caso.cambio == YaEntregado)
            EXPECT_EQ(ImporteSQL("SELECT entregado FROM RentasPagoPropietario WHERE idPagoAlquiler = :p", pp),
                      I("202258.06"));
    }
}

} // namespace
