// The debt of a contract and the balances of its payments on both engines:
// unpaid months, paid months with a balance, late fees up to the date, ranges
// of months, rescission and cancellation, and the same figures for every
// contract at once.
#include "collections/DatosDeCobro.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/DeudaAlquiler.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

class DeudaAlquilerBD : public BaseCobranzasBD
{
protected:
    // Rent 1000 from January 1, 2024, due on the 10th from January, late fee
    // 0.1 % a day from the 1st of the due month, expenses of 300 a month.
    int ContratoBase(int duracion = 24)
    {
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        d.porcMora = "0.1";
        d.duracion = duracion;
        DatosInmueble i;
        i.codigo = QString("DE%1").arg(++m_inmuebles);
        const int a = ContratoCompleto(d, i);
        GastoFijo(a, {});
        return a;
    }

    // A month paid in full: payment n of (mes, 2024), due the month after.
    int Pagado(int idAlquiler, int n, int mes, const char *total = "1300", const char *aCuenta = "1300")
    {
        DatosPago p;
        p.nroPago = n;
        p.mes = mes;
        p.fecha = QDate(2024, mes, 5);
        p.fechaProxVto = QDate(2024, mes, 10).addMonths(1);
        p.total = total;
        p.aCuenta = aCuenta;
        return PagoCompleto(idAlquiler, p);
    }

    const DeudaDeAlquiler &Deuda(TFDMPagoAlquiler &dm, TAlquiler &a, int idAlquiler, const QDate &fecha)
    {
        a.SetConexion(&con());
        a.SetEmpresa(idEmpresa);
        a.Cargar(idAlquiler);
        dm.SetAlquiler(&a);
        return dm.GenerarDeuda(fecha);
    }

    static std::vector<int> Numeros(const DeudaDeAlquiler &d)
    {
        std::vector<int> r;
        for (const MesAdeudado &m : d.meses)
            r.push_back(m.nroPago);
        return r;
    }

    int m_codigos = 0;

private:
    int m_inmuebles = 0;
};

// Unpaid months up to the last one due at the date: due on the 10th, a month
// is owed from the 11th.
TEST_F(DeudaAlquilerBD, MesesImpagosHastaElUltimoVencido)
{
    const int a = ContratoBase();
    struct Caso {
        QDate fecha;
        std::vector<int> numeros;
    } casos[] = {
        {QDate(2024, 1, 5), {}},
        {QDate(2024, 1, 10), {}},
        {QDate(2024, 1, 11), {1}},
        {QDate(2024, 3, 5), {1, 2}},
        {QDate(2024, 3, 15), {1, 2, 3}},
    };
    for (const Caso &c : casos) {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        TAlquiler alq;
        const DeudaDeAlquiler &d = Deuda(dm, alq, a, c.fecha);
        EXPECT_EQ(Numeros(d), c.numeros) << c.fecha.toString(Qt::ISODate).toStdString();
    }

    // On March 15: each month's due date and name, rent with expenses, and a
    // late fee on the rent alone from the 1st of its due month.
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    TAlquiler alq;
    const DeudaDeAlquiler &d = Deuda(dm, alq, a, QDate(2024, 3, 15));
    ASSERT_EQ(d.meses.size(), 3);
    const MesAdeudado &enero = d.meses[0];
    EXPECT_EQ(enero.fechaVto, QDate(2024, 1, 10));
    EXPECT_EQ(enero.nombreMes, QString("Enero"));
    EXPECT_EQ(enero.montoAlquiler, I("1300"));
    EXPECT_EQ(enero.saldoAlquiler, I("1000"));
    EXPECT_EQ(enero.diasMora, 75); // January 1 to March 15
    EXPECT_EQ(enero.montoMora, I("75"));
    EXPECT_EQ(enero.total, I("1375"));
    EXPECT_EQ(d.meses[1].fechaVto, QDate(2024, 2, 10));
    EXPECT_EQ(d.meses[1].diasMora, 44);
    EXPECT_EQ(d.meses[2].fechaVto, QDate(2024, 3, 10));
    EXPECT_EQ(d.meses[2].nombreMes, QString("Marzo"));
    EXPECT_EQ(d.meses[2].diasMora, 15);
    EXPECT_EQ(d.Total(), I("1375") + I("1344") + I("1315"));
    // The same rows in the module's data set.
    ASSERT_EQ(dm.CDSDeuda.CantidadFilas(), 3);
    EXPECT_EQ(LeerImporte(dm.CDSDeuda.Valor(0, "total")), I("1375"));
    EXPECT_EQ(dm.CDSDeuda.Valor(2, "nroPago").toInt(), 3);
}

// Months paid, in one receipt or a range, are not owed again; a programmed
// concept of an unpaid month adds to it; a rescission ends the list at its
// payment; contract expenses not paid join the total.
TEST_F(DeudaAlquilerBD, PagosRangosConceptosYRescision)
{
    const int a = ContratoBase();
    Pagado(a, 1, 1);
    Pagado(a, 2, 2);
    Concepto(a, "Pintura", "40", 3, 2024);
    {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        TAlquiler alq;
        const DeudaDeAlquiler &d = Deuda(dm, alq, a, QDate(2024, 3, 15));
        ASSERT_EQ(Numeros(d), std::vector<int>({3}));
        EXPECT_EQ(d.meses[0].conceptosProgramados, I("40"));
        EXPECT_EQ(d.meses[0].total, I("1300") + I("15") + I("40"));
        EXPECT_TRUE(d.mesesConSaldo.isEmpty());
    }

    const int b = ContratoBase();
    DatosPago r;
    r.nroPago = 1;
    r.nroPagoHasta = 3;
    r.mes = 1;
    r.mesHasta = 3;
    r.anioHasta = 2024;
    r.fechaProxVto = QDate(2024, 4, 10);
    r.total = "3900";
    r.aCuenta = "3900";
    PagoCompleto(b, r);
    GastoDeContrato(b, "Sellado", "150", 0);
    GastoDeContrato(b, "Depósito", "2000", 0, 7);
    {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        TAlquiler alq;
        const DeudaDeAlquiler &d = Deuda(dm, alq, b, QDate(2024, 5, 15));
        ASSERT_EQ(Numeros(d), std::vector<int>({4, 5}));
        EXPECT_EQ(d.meses[0].nombreMes, QString("Abril"));
        EXPECT_EQ(d.meses[0].fechaVto, QDate(2024, 4, 10));
        EXPECT_EQ(d.gastosDeContrato, I("150")); // the security deposit is not owed rent
        EXPECT_EQ(d.Total(), d.TotalMeses() + I("150"));
    }

    Rescision(b, 4, QDate(2024, 4, 20));
    {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        TAlquiler alq;
        const DeudaDeAlquiler &d = Deuda(dm, alq, b, QDate(2024, 8, 15));
        ASSERT_EQ(Numeros(d), std::vector<int>({4}));
        // The rescission month drops the 10 days after the 20th on rent and
        // expenses: 1300 - 1300 x 10 / 30.
        EXPECT_EQ(d.meses[0].montoAlquiler, I("866.6667"));
    }
}

// A paid month with a balance: its latest payment on account leaves the
// balance (late fee it paid included), and the late fee runs from that
// payment's date when it came after the due date.
TEST_F(DeudaAlquilerBD, MesesConSaldoYPagosACuenta)
{
    const int a = ContratoBase();
    const int p1 = Pagado(a, 1, 1, "1300", "1300");
    const int p2 = Pagado(a, 2, 2, "1300", "700");  // paid on Feb 5, due Feb 10
    const int p3 = Pagado(a, 3, 3, "1300", "1000"); // paid on Mar 5
    PagoACuenta(p3, QDate(2024, 3, 20), "300", "3", "103"); // leaves 200
    Pagado(a, 4, 4, "1300", "1299.996");           // under half a cent: no balance
    const QDate fecha(2024, 4, 25);

    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    TAlquiler alq;
    const DeudaDeAlquiler &d = Deuda(dm, alq, a, fecha);
    EXPECT_TRUE(d.meses.isEmpty());
    ASSERT_EQ(d.mesesConSaldo.size(), 2);
    const MesConSaldo &febrero = d.mesesConSaldo[0];
    EXPECT_EQ(febrero.idPago, p2);
    EXPECT_EQ(febrero.nombreMes, QString("Febrero"));
    EXPECT_EQ(febrero.fecha, QDate(2024, 2, 5));
    EXPECT_EQ(febrero.saldoSinMora, I("600"));
    EXPECT_EQ(febrero.diasMora, 85); // February 1 to April 25
    EXPECT_EQ(febrero.mora, I("51"));
    EXPECT_EQ(febrero.saldo, I("651"));
    EXPECT_EQ(febrero.cobrado, I("1300"));
    const MesConSaldo &marzo = d.mesesConSaldo[1];
    EXPECT_EQ(marzo.fecha, QDate(2024, 3, 20));
    EXPECT_EQ(marzo.saldoSinMora, I("200"));
    EXPECT_EQ(marzo.diasMora, 36); // from the payment on account, March 20, to April 25
    EXPECT_EQ(marzo.mora, I("7.2"));
    EXPECT_EQ(d.Total(), I("651") + I("207.2"));

    // The balance functions agree with the debt, in C++ and in SQL.
    EXPECT_EQ(SaldoDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), p3), I("200"));
    EXPECT_EQ(SaldoConMoraDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), p3, fecha), I("207.2"));
    EXPECT_EQ(SaldoConMoraDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), p1, fecha), I("0"));
    EXPECT_EQ(ImporteSQL("SELECT f_saldoDeUnPagoDeAlquiler(:p)", {{"p", p3}}), I("200"));
    EXPECT_EQ(dm.SaldoDeUnPago(p2, false), I("600"));
    const QHash<int, SaldoDePago> saldos = SaldosDePagosDeAlquiler(con(), ContextoDeTrabajo::Actual(), a, fecha);
    EXPECT_EQ(saldos.value(p2).ConMora(), I("651"));
    EXPECT_EQ(saldos.value(p1).ConMora(), I("0"));
}

// A cancelled contract's debt is computed at its cancellation date, and
// stops growing: no month due after it, no late fee after it.
TEST_F(DeudaAlquilerBD, ContratoCanceladoSeCalculaASuFecha)
{
    const int a = ContratoBase();
    con().Modificar("UPDATE Alquileres SET cancelado = 1, activo = 0, fechaCancelacion = :f WHERE idAlquiler = :a",
                    {{"f", QDate(2024, 2, 15)}, {"a", a}});
    TAlquiler alq(&con(), idEmpresa);
    alq.Cargar(a);
    const QDate fecha = FechaDeCalculoDeDeuda(alq, QDate(2024, 12, 31));
    EXPECT_EQ(fecha, QDate(2024, 2, 15));
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&alq);
    const DeudaDeAlquiler &d = dm.GenerarDeuda(fecha);
    ASSERT_EQ(Numeros(d), std::vector<int>({1, 2}));
    EXPECT_EQ(d.meses[0].diasMora, 46); // January 1 to February 15
}

// The debt of every contract at once gives, contract by contract, the same
// figures as the debt of each one; contracts of another agency are not read.
TEST_F(DeudaAlquilerBD, DeudaDeTodosLosContratosIgualAUnoPorUno)
{
    const int a = ContratoBase();
    const int b = ContratoBase(12);
    Pagado(b, 1, 1);
    const int p = Pagado(b, 2, 2, "1300", "1000");
    PagoACuenta(p, QDate(2024, 3, 1), "300", "0", "100");
    Concepto(b, "Pintura", "40", 3, 2024);
    const int c = ContratoBase();
    Rescision(c, 2, QDate(2024, 2, 10));
    const int otra = OtraEmpresa();
    const int prop = Persona("Ajeno", 1, 73, otra);
    const int inm = con()
                        .Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                                 "idLocalidad, direccion, idEstado, idPropietario, idEmpresa) VALUES (:f, 'X1', :t, 1, "
                                 "1, 73, 'Otra calle', 1, :p, :e) RETURNING idInmueble",
                                 {{"f", QDate(2020, 1, 1)}, {"t", TipoInmueble("DE")}, {"p", prop}, {"e", otra}})
                        .toInt();
    con().Modificar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                    "montoAlquiler, idMoneda, porcComisionInmo, diaVto, idEmpresa) VALUES (:i, :q, :f, 12, :v, 5000, 1, "
                    "5, 10, :e)",
                    {{"i", inm}, {"q", prop}, {"f", QDate(2024, 1, 1)}, {"v", QDate(2024, 1, 10)}, {"e", otra}});

    const QDate hoy(2024, 6, 20);
    int llamadas = 0;
    const QList<DeudaDeAlquiler> todas =
        DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), hoy, {}, [&](int hechos, int total) {
            ++llamadas;
            EXPECT_EQ(total, 3);
            return hechos <= 3;
        });
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(llamadas, 3);
    for (const DeudaDeAlquiler &d : todas) {
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        TAlquiler alq;
        const DeudaDeAlquiler &una = Deuda(dm, alq, d.idAlquiler, hoy);
        EXPECT_EQ(d.Total(), una.Total()) << d.idAlquiler;
        EXPECT_EQ(d.meses.size(), una.meses.size()) << d.idAlquiler;
        EXPECT_EQ(d.mesesConSaldo.size(), una.mesesConSaldo.size()) << d.idAlquiler;
        EXPECT_GT(d.Total(), Importe()) << d.idAlquiler;
    }
    EXPECT_EQ(todas[0].idAlquiler, a);
    EXPECT_EQ(todas[1].idAlquiler, b);
    EXPECT_EQ(todas[2].idAlquiler, c);
    // A run stopped after the first contract returns what it computed.
    EXPECT_EQ(DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), hoy, {}, [](int, int) { return false; }).size(), 1);
    EXPECT_EQ(DeudaDeAlquileres(con(), ContextoDeTrabajo::Actual(), hoy, {b}).size(), 1);
}

// The debt of a month is what "Nuevo Pago" would charge for it that day (and
// a month paid in part, what its next payment on account would take), for
// one contract and for every contract at once, with the agency's day split of
// adjustment months off and on. Rent 100 000 from May 16, 2026 (31 days),
// 120 000 from payment 4 (August), fixed expenses 15 000 a month, due on the
// 20th, late fee 0,5 % a day from the 21st; the months before the one asked
// are paid. Only the first month's late fee is on prorated rent; an
// adjustment month's is on the rent plus the difference of the 15 days before
// the 16th at the previous rent, in the month of the date. A month guaranteed
// to the owner and not paid by the tenant owes the same, and its row's
// balance is that figure. A month not due yet (a contract signed in advance,
// its first month up to its due date) is owed by no one: no row, no debt, not
// among the contracts in debt.
TEST_F(DeudaAlquilerBD, LaDeudaDeUnMesEsLoQueCobraNuevoPago)
{
    auto contrato = [&](int meses, int pagados, const QDate &rescision = {}) {
        const int a = ContratoDesdeMayo2026(QString("NP%1").arg(++m_codigos), meses, pagados);
        if (rescision.isValid())
            Rescision(a, pagados + 1, rescision);
        return a;
    };
    const int primerMes = contrato(24, 0);
    const int mesComun = contrato(24, 1);
    const int mesDeAjuste = contrato(24, 3);
    const int rescision = contrato(24, 5, QDate(2026, 10, 10));
    const int finDeContrato = contrato(6, 6); // ends on November 15
    const int garantizado = contrato(24, 4);
    const int septiembre = SeptiembreGarantizado2026(garantizado);
    const int adelantado = ContratoFirmadoPorAdelantado(QString("NP%1").arg(++m_codigos));

    struct Caso {
        const char *mes;
        int idAlquiler;
        int nroPago;
        QDate fecha;
        const char *importe;          // without the day split of adjustment months
        const char *importeConAjuste; // with it
        int dias;
        const char *mora;
        bool adeudado = true;         // the month is due at the date
        int idPagoSinCobrar = 0;      // the month's stored payment the tenant has not paid
    };
    const Caso casos[] = {
        // 115 000 - 115 000 x 15 / 31; the fee on 100 000 - 100 000 x 15 / 31 = 51 612,9032.
        {"primer mes", primerMes, 1, QDate(2026, 5, 21), "59354.8387", "59354.8387", 1, "258.0645"},
        {"primer mes", primerMes, 1, QDate(2026, 5, 31), "59354.8387", "59354.8387", 11, "2838.7097"},
        {"primer mes", primerMes, 1, QDate(2026, 12, 15), "59354.8387", "59354.8387", 209, "53935.4838"},
        // 100 000 x 0,5 % a day.
        {"mes común", mesComun, 2, QDate(2026, 6, 21), "115000", "115000", 1, "500"},
        {"mes común", mesComun, 2, QDate(2026, 6, 30), "115000", "115000", 10, "5000"},
        {"mes común", mesComun, 2, QDate(2026, 12, 15), "115000", "115000", 178, "89000"},
        // With the split: 135 000 + 115 000 x 15 / 31 - 135 000 x 15 / 31.
        // The fee on 120 000 + 100 000 x 15 / 31 - 120 000 x 15 / 31 =
        // 110 322,5807 in a 31-day month, 110 000 in September (30 days).
        {"mes de ajuste", mesDeAjuste, 4, QDate(2026, 8, 21), "135000", "125322.5807", 1, "551.6129"},
        {"mes de ajuste", mesDeAjuste, 4, QDate(2026, 9, 10), "135000", "125322.5807", 21, "11550"},
        {"mes de ajuste", mesDeAjuste, 4, QDate(2026, 12, 15), "135000", "125322.5807", 117, "64538.7097"},
        // Rescission on October 10: 135 000 - 135 000 x 21 / 31; the fee on
        // the whole 120 000.
        {"rescisión", rescision, 6, QDate(2026, 10, 21), "43548.3871", "43548.3871", 1, "600"},
        {"rescisión", rescision, 6, QDate(2026, 10, 25), "43548.3871", "43548.3871", 5, "3000"},
        {"rescisión", rescision, 6, QDate(2026, 12, 15), "43548.3871", "43548.3871", 56, "33600"},
        // Last month (payment 7, at month 6's rent): 135 000 - 135 000 x 15 / 30;
        // the fee on the whole 120 000.
        {"fin de contrato", finDeContrato, 7, QDate(2026, 11, 21), "67500", "67500", 1, "600"},
        {"fin de contrato", finDeContrato, 7, QDate(2026, 11, 30), "67500", "67500", 10, "6000"},
        {"fin de contrato", finDeContrato, 7, QDate(2026, 12, 15), "67500", "67500", 25, "15000"},
        // September guaranteed on the 25th: 135 000 and the fee on 120 000
        // from September 21, not from the guarantee's date.
        {"mes garantizado", garantizado, 5, QDate(2026, 9, 25), "135000", "135000", 5, "3000", true, septiembre},
        {"mes garantizado", garantizado, 5, QDate(2026, 12, 16), "135000", "135000", 87, "52200", true, septiembre},
        // Signed in advance, from January 1, 2027, due on the 10th: 350 000
        // asked, nothing owed before the due date has passed; then the fee
        // on 350 000 from the 11th.
        {"firmado por adelantado", adelantado, 1, QDate(2026, 12, 16), "350000", "350000", 0, "0", false},
        {"firmado por adelantado", adelantado, 1, QDate(2027, 1, 5), "350000", "350000", 0, "0", false},
        {"firmado por adelantado", adelantado, 1, QDate(2027, 1, 10), "350000", "350000", 0, "0", false},
        {"firmado por adelantado", adelantado, 1, QDate(2027, 1, 11), "350000", "350000", 1, "1750"},
        {"firmado por adelantado", adelantado, 1, QDate(2027, 1, 15), "350000", "350000", 5, "8750"},
    };
    for (const bool ajusteEnDias : {false, true}) {
        ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        ctx.parametros.activarCalculosAjusteDePrecios = ajusteEnDias;
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.mes) + " al " + c.fecha.toString(Qt::ISODate).toStdString() +
                         (ajusteEnDias ? " con ajuste en días" : ""));
            const Importe importe = I(ajusteEnDias ? c.importeConAjuste : c.importe);
            const Importe cobro = importe + I(c.mora);
            // A month with a payment the tenant has not paid is charged by
            // "Asentar pago del inquilino" (the console's test), not by a
            // new payment.
            if (!c.idPagoSinCobrar) {
                TAlquiler alq(&con(), idEmpresa);
                alq.Cargar(c.idAlquiler);
                TFDMPagoAlquiler nuevo(ctx, &con());
                nuevo.SetAlquiler(&alq);
                const TFDMPagoAlquiler::PropuestaDePago p = nuevo.ProponerPagoNuevo(c.fecha);
                ASSERT_EQ(p.nroPago, c.nroPago);
                EXPECT_EQ(nuevo.GetMontoMora(), I(c.mora));
                EXPECT_EQ(p.total, cobro);
            }

            TAlquiler copia(&con(), idEmpresa);
            copia.Cargar(c.idAlquiler);
            TFDMPagoAlquiler dm(ctx, &con());
            dm.SetAlquiler(&copia);
            const DeudaDeAlquiler &d = dm.GenerarDeuda(c.fecha);
            const QList<DeudaDeAlquiler> todas = DeudaDeAlquileres(con(), ctx, c.fecha, {c.idAlquiler});
            ASSERT_EQ(todas.size(), 1);
            bool enDeuda = false;
            for (const AlquilerEnDeuda &x : AlquileresConDeuda(con(), ctx, c.fecha))
                enDeuda = enDeuda || x.idAlquiler == c.idAlquiler;
            EXPECT_EQ(enDeuda, c.adeudado);
            if (!c.adeudado) {
                EXPECT_TRUE(d.meses.isEmpty());
                EXPECT_TRUE(d.Total().EsCero());
                EXPECT_TRUE(todas[0].meses.isEmpty());
                EXPECT_TRUE(todas[0].Total().EsCero());
                continue;
            }
            ASSERT_FALSE(d.meses.isEmpty());
            const MesAdeudado &m = d.meses.first();
            EXPECT_EQ(m.nroPago, c.nroPago);
            EXPECT_EQ(m.montoAlquiler, importe);
            EXPECT_EQ(m.diasMora, c.dias);
            EXPECT_EQ(m.montoMora, I(c.mora));
            EXPECT_EQ(m.total, cobro);
            // The debt of every contract at once gives the same row.
            ASSERT_FALSE(todas[0].meses.isEmpty());
            EXPECT_EQ(todas[0].meses.first().total, cobro);
            // So does the balance of the month's payment the tenant has not
            // paid, as the console's grid shows it.
            if (c.idPagoSinCobrar)
                EXPECT_EQ(SaldosDePagosDeAlquiler(con(), ctx, c.idAlquiler, c.fecha).value(c.idPagoSinCobrar).ConMora(),
                          cobro);
        }
    }

    // May paid in part on the 16th: 30 000 of 59 354,8387 leaves 29 354,84
    // owed (in cents), the late fee on it from May 21.
    const int enParte = contrato(24, 0);
    const int idMayo = PagoDeMayo2026(enParte, "30000");
    const struct {
        QDate fecha;
        int dias;
        const char *mora;
    } parciales[] = {
        {QDate(2026, 5, 21), 1, "146.7742"},     // 29 354,84 x 0,5 %
        {QDate(2026, 5, 31), 11, "1614.5162"},
        {QDate(2026, 12, 15), 209, "30675.8078"},
    };
    for (const auto &c : parciales) {
        SCOPED_TRACE("pagado en parte al " + c.fecha.toString(Qt::ISODate).toStdString());
        TAlquiler alq(&con(), idEmpresa);
        alq.Cargar(enParte);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alq);
        const PropuestaPagoACuenta p = dm.ProponerPagoACuenta(idMayo, QDate(2026, 6, 20), c.fecha);
        EXPECT_EQ(p.saldo, I("29354.84"));
        EXPECT_EQ(p.mora, I(c.mora));
        const DeudaDeAlquiler &d = dm.GenerarDeuda(c.fecha);
        ASSERT_FALSE(d.mesesConSaldo.isEmpty());
        const MesConSaldo &m = d.mesesConSaldo.first();
        EXPECT_EQ(m.idPago, idMayo);
        EXPECT_EQ(m.saldoSinMora, p.saldo);
        EXPECT_EQ(m.diasMora, c.dias);
        EXPECT_EQ(m.mora, p.mora);
        EXPECT_EQ(m.saldo, p.aCuenta);
    }
}

// September and October 2026 (payments 5 and 6) guaranteed to the owner as
// one payment on October 25 and not paid by the tenant owe what the two
// months owe one by one: 135 000 each, and each month's late fee on its own
// rent (120 000) from its own due date, not a single fee for the range.
// On October 16 only September is late (26 days, 15 600); on December 16
// September owes 87 days (52 200) and October 57 (34 200), as the debt's
// rows of those months show.
TEST_F(DeudaAlquilerBD, UnRangoGarantizadoDebeLaMoraDeCadaMes)
{
    const int a = ContratoDesdeMayo2026(QString("RG%1").arg(++m_codigos), 24, 4);
    const int rango = PagoCompleto(a, {.nroPago = 5, .nroPagoHasta = 6, .mes = 9, .anio = 2026, .mesHasta = 10,
                                       .anioHasta = 2026, .fecha = QDate(2026, 10, 25),
                                       .fechaProxVto = QDate(2026, 11, 20), .total = "270000", .aCuenta = "0",
                                       .pagado = 0});
    const struct {
        QDate fecha;
        int dias;
        const char *mora;
        int mesesDelRango; // the range's months among the debt's rows
    } casos[] = {
        {QDate(2026, 10, 16), 26, "15600", 1},
        {QDate(2026, 12, 16), 87, "86400", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE("al " + c.fecha.toString(Qt::ISODate).toStdString());
        const SaldoDePago s = SaldosDePagosDeAlquiler(con(), ContextoDeTrabajo::Actual(), a, c.fecha).value(rango);
        EXPECT_EQ(s.sinMora, I("270000"));
        EXPECT_EQ(s.mora, I(c.mora));
        EXPECT_EQ(s.diasMora, c.dias);

        TAlquiler alq(&con(), idEmpresa);
        alq.Cargar(a);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alq);
        const DeudaDeAlquiler &d = dm.GenerarDeuda(c.fecha);
        ASSERT_GE(d.meses.size(), c.mesesDelRango);
        Importe moraDeLosMeses;
        for (int k = 0; k < c.mesesDelRango; ++k) {
            EXPECT_EQ(d.meses[k].nroPago, 5 + k);
            moraDeLosMeses += d.meses[k].montoMora;
        }
        EXPECT_EQ(moraDeLosMeses, s.mora);
    }
}
