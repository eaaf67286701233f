// A tenant payment of several months ("Pagar varios meses") read the same
// way everywhere, on both engines: its rent is the sum of each month's rent
// (a rent step may start inside it) and its next due date the one after its
// last month. Posted, modified unchanged, the following month proposed
// before and after its due date, its balance when paid on account, and the
// owner payment and settlement with the commission on the sum of the rents.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {

class PagoDeVariosMesesBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        ParametrosEmpresa.permitirLiquidacionNegativa = false;
    }

    // The contract of the example: from September 1, 2026, 24 months, rent
    // 100 000 and 120 000 from payment 5 (January 2027), due on the 10th, a
    // late fee of 0,5 % a day counted from the 1st of the due month,
    // commission 5 %; its first `pagados` months paid in full.
    int ContratoDelEjemplo(const QString &codigo, int pagados)
    {
        const int a = ContratoConTerminos(codigo, {.contrato = {.fecha = QDate(2026, 9, 1),
                                                                .fechaPrimerVto = QDate(2026, 9, 10),
                                                                .diaVto = 10,
                                                                .diaInicialCalculoMora = 1,
                                                                .porcMora = "0.5",
                                                                .monto = "100000"},
                                                   .escalonDesde = 5,
                                                   .escalonHasta = 24,
                                                   .aumento = "20000"});
        for (int n = 1; n <= pagados; ++n) {
            const QDate mes = QDate(2026, 9, 1).addMonths(n - 1);
            DatosPago p;
            p.nroPago = n;
            p.mes = mes.month();
            p.anio = mes.year();
            p.fecha = QDate(mes.year(), mes.month(), 5);
            p.fechaProxVto = QDate(mes.year(), mes.month(), 10).addMonths(1);
            p.total = p.aCuenta = "100000";
            PagoCompleto(a, p);
        }
        return a;
    }
};

// Each case beside its figures by hand. The following month is proposed on
// its due date or before it (no late fee) and after it.
TEST_F(PagoDeVariosMesesBD, UnaRegla)
{
    struct Caso {
        const char *nombre;
        int pagados;
        QDate fecha;
        int nroPago, mes, anio, nroPagoHasta;
        const char *descuento; // a discount line typed on the payment ("0": none)
        const char *recibido;  // "" the total
        const char *mora, *total;
        QDate proxVto, vtoPrimerMes;
        // The following month: on its due date or before, after it, and the
        // late fee then (nroSiguiente 0: the balance left refuses it).
        int nroSiguiente;
        QDate antes, despues;
        const char *moraDespues;
        const char *honorarios, *alPropietario; // "" no owner payment
    };
    const Caso casos[] = {
        // December 100 000 + January 120 000 = 220 000; late fee 0,5 % x
        // 100 000 x 16 days = 8 000; 228 000. February 120 000 x 0,5 % x 20
        // days = 12 000 on the 20th. Commission 5 % x 220 000 = 11 000, the
        // owner 220 000 - 11 000 = 209 000.
        {"diciembre y enero, escalón en enero", 3, QDate(2026, 12, 16), 4, 12, 2026, 5, "0", "", "8000", "228000",
         QDate(2027, 2, 10), QDate(2027, 1, 10), 6, QDate(2027, 1, 15), QDate(2027, 2, 20), "12000", "11000",
         "209000"},
        // October + November 100 000 each on October 5: no late fee, 200 000.
        // December 100 000 x 0,5 % x 12 days = 6 000 on the 12th. 5 % x
        // 200 000 = 10 000, the owner 190 000.
        {"octubre y noviembre, sin escalón", 1, QDate(2026, 10, 5), 2, 10, 2026, 3, "0", "", "0", "200000",
         QDate(2026, 12, 10), QDate(2026, 11, 10), 4, QDate(2026, 12, 10), QDate(2026, 12, 12), "6000", "10000",
         "190000"},
        // December to February on December 10: 100 000 + 120 000 + 120 000
        // = 340 000, no late fee. March 120 000 x 0,5 % x 11 days = 6 600
        // on the 11th. 5 % x 340 000 = 17 000, the owner 323 000.
        {"tres meses, escalón en el medio", 3, QDate(2026, 12, 10), 4, 12, 2026, 6, "0", "", "0", "340000",
         QDate(2027, 3, 10), QDate(2027, 1, 10), 7, QDate(2027, 3, 10), QDate(2027, 3, 11), "6600", "17000",
         "323000"},
        // The first case with a discount of 10 000: 218 000. The discount
        // (without kind) is the agency's: the owner still gets the rents.
        {"con descuento", 3, QDate(2026, 12, 16), 4, 12, 2026, 5, "-10000", "", "8000", "218000",
         QDate(2027, 2, 10), QDate(2027, 1, 10), 6, QDate(2027, 1, 15), QDate(2027, 2, 20), "12000", "11000",
         "209000"},
        // The first case paid on account: 150 000 of 228 000 leave 78 000,
        // owed from January's due date: on January 15, 0,5 % x 78 000 x 15
        // days (from January 1) = 5 850.
        {"a cuenta", 3, QDate(2026, 12, 16), 4, 12, 2026, 5, "0", "150000", "8000", "228000", QDate(2027, 2, 10),
         QDate(2027, 1, 10), 0, QDate(2027, 1, 15), QDate(), "5850", "", ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(c.fecha, QTime(10, 0)));
        const int idAlquiler = ContratoDelEjemplo(QString("VM%1").arg(++n), c.pagados);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);

        // "Nuevo Pago" with "Pagar varios meses".
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(c.fecha);
        ASSERT_EQ(p.nroPago, c.nroPago);
        dm.ArmarLineasDelPeriodo(c.nroPago, c.mes, c.anio, c.nroPagoHasta);
        if (I(c.descuento) != Importe())
            dm.AgregarLineaNoTrasladable("Descuento", I(c.descuento), false);
        dm.ActualizarMora(c.nroPago, c.mes, c.anio, c.nroPagoHasta, Importe(), c.fecha);
        EXPECT_EQ(dm.GetMontoMora(), I(c.mora));
        const Importe total = dm.CalcularTotales(c.nroPago, c.nroPagoHasta, Importe());
        EXPECT_EQ(total, I(c.total));
        if (*c.recibido)
            dm.qPagoEnc.SetValor("aCuenta", Dinero(c.recibido));
        TFDMPagoAlquiler::DatosAsiento d;
        d.nroPago = c.nroPago;
        d.mes = c.mes;
        d.anio = c.anio;
        d.multiple = true;
        d.nroPagoHasta = c.nroPagoHasta;
        const QDate hasta = QDate(c.anio, c.mes, 1).addMonths(c.nroPagoHasta - c.nroPago);
        d.mesHasta = hasta.month();
        d.anioHasta = hasta.year();
        d.fecha = c.fecha;
        d.fechaProxVto = p.fechaProxVto;
        d.total = total;
        int idPago = 0;
        try {
            idPago = dm.AsentarPago(d, UnaClave()).idPago;
        } catch (const ErrorVardelia &e) {
            FAIL() << e.TextoCompleto().toStdString();
        }
        const Parametros pp{{"p", idPago}};
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp), I(c.total));
        EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM PagosAlquilerEnc WHERE idPago = :p", pp), I("100000"))
            << "the first month's rent";
        EXPECT_EQ(LeerFecha(con().Escalar("SELECT fechaProxVto FROM PagosAlquilerEnc WHERE idPago = :p", pp)),
                  c.proxVto);

        // "Modificar Pago" unchanged: the same total, accepted as it is.
        {
            TFDMPagoAlquiler m(ContextoDeTrabajo::Actual(), &con());
            m.SetAlquiler(&a);
            m.SetModo('M');
            m.AbrirEncabezado(idPago);
            m.AbrirDetalle(idPago);
            m.PrepararRegistro('M', m.qPagoEnc);
            TFDMPagoAlquiler::DatosAsiento dmod = d;
            dmod.modo = 'M';
            dmod.total = m.CalcularTotales(c.nroPago, c.nroPagoHasta, Importe());
            EXPECT_EQ(dmod.total, I(c.total));
            EXPECT_NO_THROW(m.AsentarPago(dmod, UnaClave()));
            EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp), I(c.total));
            EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", pp),
                      I(*c.recibido ? c.recibido : c.total));
        }

        // A payment stored by an earlier version carries the due date after
        // its first month; it reads as the one after its last month.
        con().Modificar("UPDATE PagosAlquilerEnc SET fechaProxVto = :f WHERE idPago = :p",
                        {{"f", c.vtoPrimerMes}, {"p", idPago}});
        TAlquiler leido(&con(), idEmpresa);
        leido.Cargar(idAlquiler);
        EXPECT_EQ(leido.GetFechaProxVto(), c.proxVto);

        if (c.nroSiguiente == 0) {
            const SaldoDePago s = SaldosDePagosDeAlquiler(con(), ContextoDeTrabajo::Actual(), idAlquiler, c.antes)
                                      .value(idPago);
            EXPECT_EQ(s.sinMora, I(c.total) - I(c.recibido));
            EXPECT_EQ(s.mora, I(c.moraDespues));
            continue;
        }
        // The following month, on its due date or before, and after it.
        for (const auto &[fecha, mora] : {std::pair{c.antes, "0"}, std::pair{c.despues, c.moraDespues}}) {
            SCOPED_TRACE(fecha.toString(Qt::ISODate).toStdString());
            TAlquiler sig(&con(), idEmpresa);
            sig.Cargar(idAlquiler);
            TFDMPagoAlquiler siguiente(ContextoDeTrabajo::Actual(), &con());
            siguiente.SetAlquiler(&sig);
            const TFDMPagoAlquiler::PropuestaDePago ps = siguiente.ProponerPagoNuevo(fecha);
            EXPECT_EQ(ps.nroPago, c.nroSiguiente);
            EXPECT_EQ(siguiente.GetMontoMora(), I(mora));
            EXPECT_EQ(ps.total, I("120000") + I(mora) - (c.nroSiguiente == 4 ? I("20000") : Importe()));
        }

        // The owner: the owner payment and the settlement.
        TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
        pago.AbrirEncabezado(0);
        pago.AgregarPagosElegidos({idPago});
        const TDMPagoAPropietario::Totales t = pago.CalcularTotales();
        // The rent column shows the months' rents, on which the commission is 5 %.
        EXPECT_EQ(LeerImporte(pago.qAlquileres.Valor("montoAlquilerConDesctos")),
                  I(c.honorarios).MultiplicarEntero(20));
        EXPECT_EQ(t.honorarios, I(c.honorarios));
        EXPECT_EQ(t.pagar, I(c.alPropietario));
        EXPECT_EQ(t.Total(), I(c.honorarios) + I(c.alPropietario));

        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({idPago});
        TLiquidacionPropietario::DatosGeneracion g;
        g.pagosPorFactura = 9999;
        g.idPropietario = propietario;
        g.idCondIVA = "RI";
        g.periodo = {c.mes, c.anio, d.mesHasta, d.anioHasta};
        g.fecha = c.fecha;
        l.Generar(g);
        EXPECT_EQ(l.Total(), I(c.alPropietario));
    }
}

} // namespace
