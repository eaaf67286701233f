// The tables of tenant collections and owner payments and the database
// functions on tenant payments, on both engines.
#include "collections/DatosDeCobro.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

class EsquemaCobranzasBD : public BaseCobranzasBD
{
};

// The balance of one payment, in SQL and in the engine: the balance left by
// its latest payment on account, else its total less what was received with
// it. A payment on account that also paid late fee leaves the fee it did not
// cover owed.
TEST_F(EsquemaCobranzasBD, SaldoDeUnPagoSigueAlUltimoPagoACuenta)
{
    const int a = ContratoCompleto();
    DatosPago d;
    d.total = "1000";
    d.aCuenta = "500";
    const int conSaldo = PagoCompleto(a, d);
    d.nroPago = 2;
    d.aCuenta = "1000";
    const int saldado = PagoCompleto(a, d);
    d.nroPago = 3;
    d.aCuenta = "400";
    const int conPagosACuenta = PagoCompleto(a, d);
    PagoACuenta(conPagosACuenta, QDate(2024, 2, 20), "600", "30", "100");
    PagoACuenta(conPagosACuenta, QDate(2024, 3, 1), "530", "75", "100");
    d.nroPago = 4;
    d.aCuenta = "1200";
    const int pagoDeMas = PagoCompleto(a, d);

    const struct {
        int idPago;
        const char *saldo;
    } casos[] = {{conSaldo, "500"}, {saldado, "0"}, {conPagosACuenta, "505"}, {pagoDeMas, "-200"}};
    // One table of cases for the database function and the engine's own.
    for (const auto &c : casos) {
        EXPECT_EQ(ImporteSQL("SELECT f_saldoDeUnPagoDeAlquiler(:p)", {{"p", c.idPago}}), I(c.saldo)) << c.idPago;
        EXPECT_EQ(SaldoDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), c.idPago), I(c.saldo)) << c.idPago;
    }
    EXPECT_TRUE(con().Escalar("SELECT f_saldoDeUnPagoDeAlquiler(-5)").isNull());

    // The contract's balance adds only what is owed: the overpaid payment is
    // not netted against the others.
    EXPECT_EQ(ImporteSQL("SELECT f_saldoDeUnAlquiler(:a)", {{"a", a}}), I("1005"));
}

// A balance under half a cent shows as 0.00 and is not owed.
TEST_F(EsquemaCobranzasBD, SaldoDeAlquilerIgnoraRestosMenoresAUnCentavo)
{
    const int a = ContratoCompleto();
    DatosPago d;
    d.total = "516.1290";
    d.aCuenta = "516.13";
    PagoCompleto(a, d);
    d.nroPago = 2;
    d.total = "516.1340";
    PagoCompleto(a, d);
    EXPECT_EQ(ImporteSQL("SELECT f_saldoDeUnAlquiler(:a)", {{"a", a}}), I("0"));
    d.nroPago = 3;
    d.total = "516.1350";
    PagoCompleto(a, d);
    EXPECT_EQ(ImporteSQL("SELECT f_saldoDeUnAlquiler(:a)", {{"a", a}}), I("0.0050"));
}

TEST_F(EsquemaCobranzasBD, NombreDelMes)
{
    EXPECT_EQ(con().Escalar("SELECT f_nombreMes(1)").toString(), QString("Enero"));
    EXPECT_EQ(con().Escalar("SELECT f_nombreMes(9)").toString(), QString("Septiembre"));
    EXPECT_EQ(con().Escalar("SELECT f_nombreMes(12)").toString(), QString("Diciembre"));
    EXPECT_EQ(con().Escalar("SELECT f_nombreMes(13)").toString(), QString());
}

// Deleting a payment takes its lines, vouchers and payments on account with
// it; a payment is marked as generated only when asked.
TEST_F(EsquemaCobranzasBD, PagoSeBorraConSusFilasPropias)
{
    const int a = ContratoCompleto();
    const int p = PagoCompleto(a, DatosPago());
    EXPECT_EQ(con().Escalar("SELECT generado FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p}}).toInt(), 0);
    con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto) VALUES (:p, 'Agua', 10000)",
                    {{"p", p}});
    con().Modificar("INSERT INTO ComprobantesPagoAlquiler (idPagoAlquiler, descripcion, monto, mes, anio) "
                    "VALUES (:p, 'Luz', 10000, 1, 2024)",
                    {{"p", p}});
    PagoACuenta(p, QDate(2024, 2, 1), "0", "0", "0");
    con().Modificar("DELETE FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p}});
    for (const char *tabla : {"PagosAlquilerDet", "ComprobantesPagoAlquiler", "PagosACuentaDePagoAlquiler"})
        EXPECT_EQ(con().Escalar(QString("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt(), 0) << tabla;
}

// A settlement's invoices are numbered once each; an owner payment covered
// by a fee invoice cannot be deleted before the invoice.
TEST_F(EsquemaCobranzasBD, LiquidacionesYFacturasDePropietarios)
{
    const int prop = Persona("Dueño");
    const int liq = con()
                        .Escalar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, total, idEmpresa) "
                                 "VALUES (:p, :f, 0, :e) RETURNING idLiquidacion",
                                 {{"p", prop}, {"f", QDate(2024, 5, 1)}, {"e", idEmpresa}})
                        .toInt();
    auto pagoProp = [&](int factura) {
        return con()
            .Escalar("INSERT INTO PagosAlquilerPropEnc (fecha, idPropietario, idLiquidacion, idFactura, idEmpresa) "
                     "VALUES (:f, :p, :l, :n, :e) RETURNING idPago",
                     {{"f", QDate(2024, 5, 1)}, {"p", prop}, {"l", liq}, {"n", factura}, {"e", idEmpresa}})
            .toInt();
    };
    const int pp = pagoProp(1);
    EXPECT_THROW(pagoProp(1), ErrorBaseDatos);
    con().Modificar("INSERT INTO IngresosLiquidacion (idLiquidacion, descripcion, monto, idFactura) "
                    "VALUES (:l, 'Factura 1', 10000, 1)",
                    {{"l", liq}});
    con().Modificar("INSERT INTO EgresosLiquidacion (idLiquidacion, descripcion, monto) VALUES (:l, 'Honorarios', 500)",
                    {{"l", liq}});
    const int inm = Inmueble(prop);
    const int fac = con()
                        .Escalar("INSERT INTO FacturasPropietariosEnc (fecha, idPropietario, idInmueble, total, "
                                 "nroComprobante, idEmpresa) VALUES (:f, :p, :i, 500, 1, :e) RETURNING idFactura",
                                 {{"f", QDate(2024, 5, 2)}, {"p", prop}, {"i", inm}, {"e", idEmpresa}})
                        .toInt();
    con().Modificar("INSERT INTO FacturasPropietariosDet (idFactura, idPagoAPropietario) VALUES (:f, :p)",
                    {{"f", fac}, {"p", pp}});
    EXPECT_THROW(con().Modificar("DELETE FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pp}}), ErrorBaseDatos);
    con().Modificar("DELETE FROM FacturasPropietariosEnc WHERE idFactura = :f", {{"f", fac}});
    con().Modificar("DELETE FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", liq}});
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM IngresosLiquidacion").toInt()
                  + con().Escalar("SELECT COUNT(*) FROM EgresosLiquidacion").toInt()
                  + con().Escalar("SELECT COUNT(*) FROM FacturasPropietariosDet").toInt(),
              0);
    con().Modificar("DELETE FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pp}});
}
