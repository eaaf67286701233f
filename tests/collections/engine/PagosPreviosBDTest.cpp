// Past payments generated in one go and the change of a contract's due day,
// on both engines.
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/DiaDeVencimiento.h"
#include "collections/engine/PagosPrevios.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

class PagosPreviosBD : public BaseCobranzasBD
{
protected:
    // From April 16, 2024 (a 30-day month), 1000 a month due on the 10th,
    // 24 months; expenses of 300 every month, light that asks for its
    // voucher, a stamp duty charged with payment 2.
    int ContratoDeAbril()
    {
        const int a = ContratoDesdeAbril();
        GastoFijo(a, {});
        DatosGastoFijo luz;
        luz.descripcion = "Luz";
        luz.monto = "200";
        luz.comprobante = 1;
        GastoFijo(a, luz);
        idSellado = GastoDeContrato(a, "Sellado", "150", 2);
        return a;
    }

    int CantidadPagos(int idAlquiler)
    {
        return con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}).toInt();
    }

    int idSellado = 0;
};

// Payments 1 to 3 from April: the first dated on the start and prorated
// 15 of 30 days on rent and expenses, the others on the due day with the
// full month; the stamp duty is a line of payment 2 and is marked paid
// with its date; the voucher-asking expense is nowhere; every payment is
// paid, generated, without number or late fee; the contract then falls
// due on July 10 and its next payment is number 4 for July.
TEST_F(PagosPreviosBD, GeneraYGrabaTresMesesDesdeElInicio)
{
    const int idAlquiler = ContratoDeAbril();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TGeneradorPagosPrevios g(ContextoDeTrabajo::Actual(), a, &con());
    EXPECT_TRUE(g.Validar(1, 3).isEmpty());
    g.GenerarPagos(1, 3, 2024, 4);

    struct Esperado {
        QDate fecha, proxVto;
        int mes;
        const char *gastosFijos, *gastosContrato, *descuento, *total;
    };
    const Esperado esperados[] = {
        {QDate(2024, 4, 16), QDate(2024, 5, 10), 4, "300", "0", "650", "650"},
        {QDate(2024, 5, 10), QDate(2024, 6, 10), 5, "300", "150", "0", "1450"},
        {QDate(2024, 6, 10), QDate(2024, 7, 10), 6, "300", "0", "0", "1300"},
    };
    const Dataset &q = g.CDSPagosGenerados;
    ASSERT_EQ(q.CantidadFilas(), 3);
    for (int i = 0; i < 3; ++i) {
        const Esperado &e = esperados[i];
        EXPECT_EQ(LeerFecha(q.Valor(i, "Fecha")), e.fecha) << i;
        EXPECT_EQ(LeerFecha(q.Valor(i, "fechaProxVto")), e.proxVto) << i;
        EXPECT_EQ(LeerEntero(q.Valor(i, "nroPago"), 0), i + 1);
        EXPECT_EQ(LeerEntero(q.Valor(i, "nroMespagado"), 0), e.mes) << i;
        EXPECT_EQ(LeerImporte(q.Valor(i, "totalGF")), I(e.gastosFijos)) << i;
        EXPECT_EQ(LeerImporte(q.Valor(i, "totalGastosContrato")), I(e.gastosContrato)) << i;
        EXPECT_EQ(LeerImporte(q.Valor(i, "descuentoDias")), I(e.descuento)) << i;
        EXPECT_EQ(LeerImporte(q.Valor(i, "total")), I(e.total)) << i;
    }
    EXPECT_EQ(CantidadPagos(idAlquiler), 0); // nothing written before confirming

    const QList<int> ids = g.GrabarPagosGenerados(UnaClave());
    ASSERT_EQ(ids.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QSqlQuery r = con().Ejecutar("SELECT fecha, fechaProxVto, total, aCuenta, pagado, generado, montoMora, "
                                     "COALESCE(numRecibo, ''), obs FROM PagosAlquilerEnc WHERE idPago = :p",
                                     {{"p", ids[i]}});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(LeerFecha(r.value(0)), esperados[i].fecha);
        EXPECT_EQ(LeerFecha(r.value(1)), esperados[i].proxVto);
        EXPECT_EQ(LeerImporte(r.value(2)), I(esperados[i].total));
        EXPECT_EQ(LeerImporte(r.value(3)), I(esperados[i].total));
        EXPECT_EQ(r.value(4).toInt(), 1);
        EXPECT_EQ(r.value(5).toInt(), 1);
        EXPECT_EQ(LeerImporte(r.value(6)), I("0"));
        EXPECT_EQ(LeerTexto(r.value(7)), QString());
        EXPECT_TRUE(LeerTexto(r.value(8)).startsWith(QString::fromUtf8("Generado automáticamente")));
    }
    // Lines as written: payment 1 carries the proration as a code "F" line.
    QSqlQuery l = con().Ejecutar("SELECT D.descripcion, D.monto, COALESCE(G.codigo, '') FROM PagosAlquilerDet D "
                                 "LEFT JOIN GastosFijosGenericos G ON (G.idGastoFijoGenerico = D.idGastoFijoGenerico) "
                                 "WHERE D.idPagoAlquiler = :p ORDER BY D.idDetalle",
                                 {{"p", ids[0]}});
    QStringList lineas;
    while (l.next())
        lineas << QString("%1|%2|%3").arg(LeerTexto(l.value(0)), FormatearImporte(LeerImporte(l.value(1)), 2),
                                           LeerTexto(l.value(2)).trimmed());
    EXPECT_EQ(lineas, QStringList({"Expensas|300,00|B", QString::fromUtf8("Descuento por proporcional en 15 días|-650,00|F")}));
    QSqlQuery s = con().Ejecutar("SELECT idPagoCobrado, fechaPago, montoPagado FROM GastosNuevoAlquiler WHERE idGasto = :g",
                                 {{"g", idSellado}});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), ids[1]);
    EXPECT_EQ(LeerFecha(s.value(1)), QDate(2024, 5, 10));
    EXPECT_EQ(LeerImporte(s.value(2)), I("150"));

    a.Cargar(idAlquiler);
    EXPECT_EQ(a.GetFechaProxVto(), QDate(2024, 7, 10));
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::SiguientePago sig = dm.GetSiguientePago();
    EXPECT_EQ(sig.nroPago, 4);
    EXPECT_EQ(sig.mes, 7);
    EXPECT_EQ(sig.anio, 2024);
}

// The range checks: a single month is allowed, "Hasta" before "Desde" and
// a number at or beyond the contract's length are refused, except for a
// contract without limit.
TEST_F(PagosPreviosBD, ValidaElRango)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(ContratoDeAbril());
    const QString hasta = QStringLiteral("- El mes de pago Hasta debe ser mayor o igual al mes de pago Desde.");
    const QString duracion =
        QString::fromUtf8("- No puede indicar un mes de pago mayor o igual a la duración del contrato.");
    struct Caso {
        int desde, hasta;
        bool sinLimite;
        QStringList mensajes;
    };
    const Caso casos[] = {
        {3, 3, false, {}},
        {1, 23, false, {}},
        {4, 3, false, {hasta}},
        {5, 24, false, {duracion}},
        {24, 24, false, {duracion}},
        {30, 30, true, {}},
    };
    for (const Caso &c : casos) {
        a.sinLimite = c.sinLimite;
        TGeneradorPagosPrevios g(ContextoDeTrabajo::Actual(), a, &con());
        EXPECT_EQ(g.Validar(c.desde, c.hasta), c.mensajes) << c.desde << "-" << c.hasta;
    }
}

// Starting later in the contract: payments 5 and 6 for August and September
// take their own due dates (no lag behind the first due date) and no
// proration; generating again over a stored number is refused and writes
// nothing; confirming with nothing generated is refused.
TEST_F(PagosPreviosBD, DesdeUnPagoPosteriorYSinRepetir)
{
    const int idAlquiler = ContratoDeAbril();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TGeneradorPagosPrevios vacio(ContextoDeTrabajo::Actual(), a, &con());
    EXPECT_THROW(vacio.GrabarPagosGenerados(UnaClave()), ErrorVardelia);

    TGeneradorPagosPrevios g(ContextoDeTrabajo::Actual(), a, &con());
    g.GenerarPagos(5, 6, 2024, 8);
    g.GrabarPagosGenerados(UnaClave());
    QSqlQuery r = con().Ejecutar("SELECT fecha, fechaProxVto, total FROM PagosAlquilerEnc WHERE idAlquiler = :a "
                                 "ORDER BY nroPago",
                                 {{"a", idAlquiler}});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(LeerFecha(r.value(0)), QDate(2024, 8, 10));
    EXPECT_EQ(LeerFecha(r.value(1)), QDate(2024, 9, 10));
    EXPECT_EQ(LeerImporte(r.value(2)), I("1300"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(LeerFecha(r.value(0)), QDate(2024, 9, 10));
    EXPECT_EQ(LeerFecha(r.value(1)), QDate(2024, 10, 10));

    TGeneradorPagosPrevios otra(ContextoDeTrabajo::Actual(), a, &con());
    otra.GenerarPagos(6, 7, 2024, 9);
    EXPECT_THROW(otra.GrabarPagosGenerados(UnaClave()), ErrorVardelia);
    EXPECT_EQ(CantidadPagos(idAlquiler), 2);
}

class DiaDeVencimientoBD : public BaseCobranzasBD
{
};

// The new due day moves the next due date stored on the paid payment with
// the highest number (an unpaid row of the same number and older payments
// stay); a day the month lacks is its last day; without payments the first
// due date moves; days outside 1 to 30 are refused and nothing changes.
TEST_F(DiaDeVencimientoBD, CambiaElDiaYMueveElProximoVencimiento)
{
    struct Caso {
        QDate proxVto;  // invalid: the contract has no payments
        int dia;
        int mora;
        QDate esperado; // invalid: refused
    };
    const Caso casos[] = {
        {QDate(2024, 3, 10), 15, 12, QDate(2024, 3, 15)},
        {QDate(2024, 2, 10), 30, 1, QDate(2024, 2, 29)},
        {QDate(), 20, 5, QDate(2024, 2, 20)},
        {QDate(2024, 3, 10), 31, 1, QDate()},
        {QDate(2024, 3, 10), 10, 0, QDate()},
    };
    int k = 0;
    for (const Caso &c : casos) {
        DatosInmueble di;
        di.codigo = QString("DV%1").arg(++k);
        const int idAlquiler = ContratoCompleto({}, di); // due on the 10th, first due date Feb 10, 2024
        int viejo = 0, ultimo = 0, impago = 0;
        if (c.proxVto.isValid()) {
            DatosPago p;
            p.fechaProxVto = c.proxVto.addMonths(-1);
            viejo = PagoCompleto(idAlquiler, p);
            p.nroPago = 2;
            p.mes = 2;
            p.fechaProxVto = c.proxVto;
            ultimo = PagoCompleto(idAlquiler, p);
            p.pagado = 0;
            p.fechaProxVto = QDate(2030, 1, 10);
            impago = PagoCompleto(idAlquiler, p);
        }
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        const auto fechaDe = [&](int idPago) {
            return LeerFecha(con().Escalar("SELECT fechaProxVto FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}));
        };
        if (!c.esperado.isValid()) {
            EXPECT_THROW(CambiarDiasDeVencimiento(con(), ContextoDeTrabajo::Actual(), a, c.dia, c.mora), ErrorVardelia)
                << c.dia;
            a.Cargar(idAlquiler);
            EXPECT_EQ(a.diaVto, 10);
            EXPECT_EQ(fechaDe(ultimo), c.proxVto);
            continue;
        }
        const CambioDiaVto r = CambiarDiasDeVencimiento(con(), ContextoDeTrabajo::Actual(), a, c.dia, c.mora);
        EXPECT_EQ(r.proxVtoNueva, c.esperado) << c.dia;
        a.Cargar(idAlquiler);
        EXPECT_EQ(a.diaVto, c.dia);
        EXPECT_EQ(a.GetDiaInicialCalculoMora(), c.mora);
        EXPECT_EQ(a.GetFechaProxVto(), c.esperado) << c.dia;
        if (c.proxVto.isValid()) {
            EXPECT_EQ(r.idPagoMovido, ultimo);
            EXPECT_EQ(fechaDe(viejo), c.proxVto.addMonths(-1));
            EXPECT_EQ(fechaDe(impago), QDate(2030, 1, 10));
        } else {
            EXPECT_EQ(a.fechaPrimerVto, c.esperado);
        }
    }
}

// With the due day moved from the 10th to the 15th, a payment on March 12
// carries no late fee.
TEST_F(DiaDeVencimientoBD, ElPagoAntesDelNuevoDiaNoTieneMora)
{
    DatosContrato d;
    d.diaInicialCalculoMora = 1;
    const int idAlquiler = ContratoCompleto(d);
    DatosPago p;
    p.fechaProxVto = QDate(2024, 3, 10);
    PagoCompleto(idAlquiler, p);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    const auto mora = [&] {
        return ReglasDeCobro(a, CargarDatosDeCobro(con(), ContextoDeTrabajo::Actual(), a))
            .CalcularMoraDelPago(2, Importe(), QDate(2024, 3, 12));
    };
    EXPECT_GT(mora(), Importe());
    CambiarDiasDeVencimiento(con(), ContextoDeTrabajo::Actual(), a, 15, 15);
    a.Cargar(idAlquiler);
    EXPECT_EQ(mora(), Importe());
}
