// The tenant payment engine on both engines: composing a new payment and a
// range of months, storing and reading it back, the marks on its sources,
// the next payment and the months already covered.
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {
struct LineaEsperada {
    const char *descripcion;
    const char *monto;
    const char *codigo; // "" for a line without generic kind
};

void CompararLineas(const Dataset &q, std::initializer_list<LineaEsperada> esperadas)
{
    ASSERT_EQ(q.CantidadFilas(), int(esperadas.size()));
    int i = 0;
    for (const LineaEsperada &e : esperadas) {
        EXPECT_EQ(LeerTexto(q.Valor(i, "descripcion")), QString::fromUtf8(e.descripcion)) << i;
        EXPECT_EQ(LeerImporte(q.Valor(i, "monto")), I(e.monto)) << e.descripcion;
        EXPECT_EQ(LeerTexto(q.Valor(i, "codigo")).trimmed(), QString::fromLatin1(e.codigo)) << e.descripcion;
        ++i;
    }
}
}

class DMPagoAlquilerBD : public BaseCobranzasBD
{
protected:
    // A contract from April 16, 2024 (a 30-day month) of 1000 a month, due on
    // the 10th from May, 24 months, with expenses, a contract expense, a
    // programmed concept and an advance for April.
    int ContratoDeAbril()
    {
        const int a = ContratoDesdeAbril();
        GastoFijo(a, {});
        DatosGastoFijo tasa;
        tasa.descripcion = "Tasa";
        tasa.monto = "1";
        tasa.idGenerico = 4;
        tasa.entrega = 0;
        tasa.comision = 1;
        tasa.calculaPorcentaje = 1;
        tasa.porcentaje = "10";
        tasa.meses = {4};
        GastoFijo(a, tasa);
        DatosGastoFijo luz;
        luz.descripcion = "Luz";
        luz.monto = "200";
        luz.comprobante = 1;
        luz.meses = {4};
        GastoFijo(a, luz);
        idGasto = GastoDeContrato(a, "Sellado", "150", 1);
        idConcepto = Concepto(a, "Reparación", "80", 4, 2024, 1);
        idAdelanto = Adelanto(a, "100", 4, 2024);
        return a;
    }

    // Posts the payment composed in `dm` as the payment entry does.
    int Asentar(TFDMPagoAlquiler &dm, const TFDMPagoAlquiler::PropuestaDePago &p, int nroPagoHasta = 0)
    {
        TFDMPagoAlquiler::DatosAsiento d;
        d.nroPago = p.nroPago;
        d.mes = p.mes;
        d.anio = p.anio;
        d.multiple = nroPagoHasta > p.nroPago;
        if (d.multiple) {
            d.nroPagoHasta = nroPagoHasta;
            const QDate hasta = QDate(p.anio, p.mes, 1).addMonths(nroPagoHasta - p.nroPago);
            d.mesHasta = hasta.month();
            d.anioHasta = hasta.year();
        }
        d.fechaProxVto = p.fechaProxVto;
        d.fecha = p.fechaPago;
        d.total = p.total;
        return dm.AsentarPago(d, UnaClave()).idPago;
    }

    int idGasto = 0;
    int idConcepto = 0;
    int idAdelanto = 0;
};

// The first month of a contract that starts on the 16th of a 30-day month:
// every source of the month, the proportional discount of 15 days on rent
// and fixed expenses, half the rent as rent with discounts, no late fee
// before the first due date; posted with the agency's next number and read
// back as it was composed.
TEST_F(DMPagoAlquilerBD, ComponeAsientaYLeeElPrimerMes)
{
    ParametrosEmpresa.permiteGastoFijoPorcetaje = true;
    con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const int idAlquiler = ContratoDeAbril();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 4, 20));

    EXPECT_EQ(p.nroPago, 1);
    EXPECT_EQ(p.mes, 4);
    EXPECT_EQ(p.anio, 2024);
    EXPECT_EQ(p.fechaVto, QDate(2024, 4, 10));
    EXPECT_EQ(p.fechaProxVto, QDate(2024, 5, 10));
    EXPECT_FALSE(p.rescisionEfectivizada);
    CompararLineas(dm.qPagoDet, {{"Expensas", "300", "B"},
                                 {"Tasa", "100", "I"},
                                 {"Sellado", "150", ""},
                                 {"Reparación", "80", "H"},
                                 {"Adelanto", "-100", ""},
                                 {"Descuento por proporcional en 15 días", "-700", "F"}});
    ASSERT_EQ(dm.qComprobantes.CantidadFilas(), 1);
    EXPECT_EQ(LeerTexto(dm.qComprobantes.Valor(0, "descripcion")), QString("Luz"));
    EXPECT_EQ(LeerImporte(dm.qPagoEnc.Valor("montoAlquilerConDesctos")), I("500"));
    EXPECT_EQ(dm.GetMontoMora(), I("0"));
    EXPECT_EQ(p.total, I("830")); // 1000 + 300 + 100 + 150 + 80 - 100 - 700
    EXPECT_EQ(LeerImporte(dm.qPagoEnc.Valor("aCuenta")), I("830"));
    EXPECT_TRUE(dm.CubreGastosExtras(1, 0, Importe()));
    EXPECT_EQ(dm.TotalAdelantos(), I("100"));
    EXPECT_EQ(dm.TotalDescuentosSinAdelantos(), I("0"));
    EXPECT_EQ(dm.TotalDescuentos(), I("100")); // the proportional discount is not one

    const int idPago = Asentar(dm, p);

    TFDMPagoAlquiler leido(ContextoDeTrabajo::Actual(), &con());
    leido.SetAlquiler(&a);
    leido.AbrirEncabezado(idPago);
    leido.AbrirDetalle(idPago);
    leido.AbrirComprobantes(idPago);
    ASSERT_EQ(leido.qPagoEnc.CantidadFilas(), 1);
    EXPECT_EQ(LeerTexto(leido.qPagoEnc.Valor("numRecibo")), QString("0003-00000042"));
    EXPECT_EQ(LeerImporte(leido.qPagoEnc.Valor("total")), I("830"));
    EXPECT_EQ(LeerImporte(leido.qPagoEnc.Valor("montoAlquiler")), I("1000"));
    EXPECT_EQ(LeerImporte(leido.qPagoEnc.Valor("montoAlquilerConDesctos")), I("500"));
    EXPECT_EQ(LeerImporte(leido.qPagoEnc.Valor("montoAlquilerCobrado")), I("300")); // 830 - 630 + 100
    EXPECT_EQ(LeerFecha(leido.qPagoEnc.Valor("fechaProxVto")), QDate(2024, 5, 10));
    EXPECT_EQ(leido.qPagoEnc.Valor("generado").toInt(), 0);
    EXPECT_TRUE(leido.qPagoEnc.EsNulo("nroPagoHasta"));
    CompararLineas(leido.qPagoDet, {{"Expensas", "300", "B"},
                                    {"Tasa", "100", "I"},
                                    {"Sellado", "150", ""},
                                    {"Reparación", "80", "H"},
                                    {"Adelanto", "-100", ""},
                                    {"Descuento por proporcional en 15 días", "-700", "F"}});
    EXPECT_EQ(leido.qComprobantes.CantidadFilas(), 1);
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 42);

    // The sources are marked as charged by this payment, once.
    EXPECT_EQ(con().Escalar("SELECT idPagoCobrado FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", idGasto}}).toInt(),
              idPago);
    EXPECT_EQ(ImporteSQL("SELECT montoPagado FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", idGasto}}), I("150"));
    EXPECT_EQ(con().Escalar("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                            {{"c", idConcepto}})
                  .toInt(),
              idPago);
    EXPECT_EQ(
        con().Escalar("SELECT idPagoAplicado FROM AdelantosAlquiler WHERE idAdelanto = :d", {{"d", idAdelanto}}).toInt(),
        idPago);
    {
        Transaccion t(con());
        EXPECT_THROW(dm.MarcarAdelantosAplicados(idPago + 1), ErrorConcurrencia);
    }

    // The next payment is May's; April is taken.
    TFDMPagoAlquiler siguiente(ContextoDeTrabajo::Actual(), &con());
    siguiente.SetAlquiler(&a);
    const TFDMPagoAlquiler::SiguientePago s = siguiente.GetSiguientePago();
    EXPECT_EQ(s.nroPago, 2);
    EXPECT_EQ(s.mes, 5);
    EXPECT_EQ(s.anio, 2024);
    EXPECT_TRUE(siguiente.ExistePagoDelMes(4, 2024));
    EXPECT_FALSE(siguiente.ExistePagoDelMes(5, 2024));
}

// A payment that covers a range of months: each month's rent (a rent step
// starts inside the range), the fixed expenses of every month merged by
// kind (those without kind kept apart), and the contract expenses,
// programmed concepts and advances of every month; the months inside the
// range count as paid.
TEST_F(DMPagoAlquilerBD, RangoDeMesesJuntaLasFuentesDeCadaMes)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "1000";
    const int idAlquiler = ContratoCompleto(d);
    Ajuste(idAlquiler, 3, 24, "200");
    GastoFijo(idAlquiler, {});
    DatosGastoFijo jardin;
    jardin.descripcion = "Jardín";
    jardin.monto = "50";
    jardin.idGenerico = QVariant();
    jardin.entrega = 0;
    GastoFijo(idAlquiler, jardin);
    GastoDeContrato(idAlquiler, "Sellado", "150", 2);
    GastoDeContrato(idAlquiler, "Informe", "20", 5);
    Concepto(idAlquiler, "Pintura", "40", 2, 2024);
    Concepto(idAlquiler, "Pintura", "60", 3, 2024);
    Concepto(idAlquiler, "Más tarde", "70", 4, 2024);
    Adelanto(idAlquiler, "100", 3, 2024);

    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    EXPECT_EQ(p.total, I("1350")); // 1000 + 300 + 50
    dm.ArmarLineasDelPeriodo(1, 1, 2024, 3);
    CompararLineas(dm.qPagoDet, {{"Expensas", "900", "B"},
                                 {"Jardín", "50", ""},
                                 {"Jardín", "50", ""},
                                 {"Jardín", "50", ""},
                                 {"Sellado", "150", ""},
                                 {"Pintura", "40", ""},
                                 {"Pintura", "60", ""},
                                 {"Adelanto", "-100", ""}});
    const TFDMPagoAlquiler::TotalesLineas t = dm.CalcularTotalesLineas(1, 3, true);
    EXPECT_EQ(t.montoAlquiler, I("3200")); // 1000 + 1000 + 1200
    EXPECT_EQ(t.totalLineas, I("1200"));
    p.total = dm.CalcularTotales(1, 3, Importe());
    EXPECT_EQ(p.total, I("4400"));
    p.fechaProxVto = QDate(2024, 4, 10);
    Asentar(dm, p, 3);

    TFDMPagoAlquiler despues(ContextoDeTrabajo::Actual(), &con());
    despues.SetAlquiler(&a);
    for (int mes : {1, 2, 3})
        EXPECT_TRUE(despues.ExistePagoDelMes(mes, 2024)) << mes;
    EXPECT_FALSE(despues.ExistePagoDelMes(4, 2024));
    EXPECT_TRUE(despues.ExistePagoDelMes(12, 2023, 2, 2024)); // a range that overlaps
    const TFDMPagoAlquiler::SiguientePago s = despues.GetSiguientePago();
    EXPECT_EQ(s.nroPago, 4);
    EXPECT_EQ(s.mes, 4);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos WHERE idPagoAplicado IS NULL").toInt(),
              1);
}

// The next payment number follows the last month of a range; a contract
// that is no longer running still proposes the month after its last
// payment; without payments the start month and number 1.
TEST_F(DMPagoAlquilerBD, SiguientePago)
{
    DatosContrato d;
    d.fecha = QDate(2023, 11, 1);
    const int idAlquiler = ContratoCompleto(d);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    TFDMPagoAlquiler::SiguientePago s = dm.GetSiguientePago();
    EXPECT_EQ(s.nroPago, 1);
    EXPECT_EQ(s.mes, 11);
    EXPECT_EQ(s.anio, 2023);

    DatosPago p;
    p.nroPago = 5;
    p.nroPagoHasta = 7;
    p.mes = 11;
    p.anio = 2024;
    p.mesHasta = 1;
    p.anioHasta = 2025;
    PagoCompleto(idAlquiler, p);
    con().Modificar("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :a", {{"a", idAlquiler}});
    s = dm.GetSiguientePago();
    EXPECT_EQ(s.nroPago, 8);
    EXPECT_EQ(s.mes, 2);
    EXPECT_EQ(s.anio, 2025);
}

// Deleting the proportional discount puts the full rent back as the rent
// with discounts; a line without kind that goes onto the owner's invoice
// takes the kind of code "H".
TEST_F(DMPagoAlquilerBD, EdicionDeLineas)
{
    const int idAlquiler = ContratoDeAbril();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    dm.ProponerPagoNuevo(QDate(2024, 4, 20));
    EXPECT_TRUE(dm.TieneLineaDeCodigoF());
    ASSERT_TRUE(dm.qPagoDet.Localizar("descripcion", "Descuento por proporcional en 15 días"));
    dm.BorrarLinea('A');
    EXPECT_FALSE(dm.TieneLineaDeCodigoF());
    EXPECT_EQ(LeerImporte(dm.qPagoEnc.Valor("montoAlquilerConDesctos")), I("1000"));

    dm.AgregarLineaNoTrasladable("Llave", I("35"), false);
    EXPECT_EQ(LeerTexto(dm.qPagoDet.Valor("trasladableALiquidacion")), QString("No"));
    dm.ModificarLinea("Llave nueva", false, false, false, true, I("40"));
    EXPECT_EQ(LeerTexto(dm.qPagoDet.Valor("codigo")), QString("H"));
    EXPECT_EQ(LeerTexto(dm.qPagoDet.Valor("trasladableALiquidacion")), QString("Sí"));
    EXPECT_EQ(LeerImporte(dm.qPagoDet.Valor("monto")), I("40"));
    dm.VaciarDetalle();
    EXPECT_FALSE(dm.TieneLineas());
}

// The late fee of a new payment follows the payment date; with late fees off
// (the guaranteed-rent path) it is 0. Paid with everything but the extras,
// the amount does not cover them.
TEST_F(DMPagoAlquilerBD, MoraDelPagoNuevoYCoberturaDeExtras)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "1000";
    d.porcMora = "1";
    const int idAlquiler = ContratoCompleto(d);
    GastoFijo(idAlquiler, {});
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 15));
    EXPECT_EQ(dm.GetMontoMora(), I("150")); // 1 % of 1000 from January 1 to 15
    EXPECT_EQ(p.total, I("1450"));
    dm.ActualizarMora(p.nroPago, p.mes, p.anio, 0, Importe(), QDate(2024, 1, 10));
    EXPECT_EQ(dm.GetMontoMora(), I("0"));
    dm.SetCobraMora(false);
    dm.ActualizarMora(p.nroPago, p.mes, p.anio, 0, Importe(), QDate(2024, 1, 20));
    EXPECT_EQ(dm.GetMontoMora(), I("0"));
    dm.SetCobraMora(true);
    dm.ActualizarMora(p.nroPago, p.mes, p.anio, 0, Importe(), QDate(2024, 1, 20));
    EXPECT_EQ(dm.CalcularTotales(1, 0, Importe()), I("1500"));
    dm.qPagoEnc.SetValor("aCuenta", QVariant::fromValue(I("499.99")));
    EXPECT_FALSE(dm.CubreGastosExtras(1, 0, Importe())); // 300 of expenses + 200 of late fee
    dm.qPagoEnc.SetValor("aCuenta", QVariant::fromValue(I("499.996")));
    EXPECT_TRUE(dm.CubreGastosExtras(1, 0, Importe())); // the same at cents
    dm.qPagoEnc.SetValor("aCuenta", QVariant::fromValue(I("1500")));
    EXPECT_EQ(dm.CalcularAlquilerCobrado(1, 0, Importe()), I("1000"));
}

// A payment on account counts its late fee from the due date of the month
// the payment paid, as the balance of the month does: with a due day of 31
// that is January 31 and March 31 (stored next due dates February 28 and
// April 30), never the stored date moved one month back.
TEST_F(DMPagoAlquilerBD, PagoACuentaVenceElDiaDelContrato)
{
    int enero = 0;
    const int idAlquiler = ContratoConVencimiento31(enero);
    const int marzo = PagoCompleto(idAlquiler, {.nroPago = 3, .mes = 3, .anio = 2025, .fecha = QDate(2025, 3, 10),
                                                .fechaProxVto = QDate(2025, 4, 30), .aCuenta = "500"});
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&a);
    // The fee is 0,5 % a day of the 500 owed from the first of the due month.
    struct Caso {
        int idPago;
        QDate proxVto, fecha, vencimiento;
        const char *mora;
    };
    const Caso casos[] = {
        {enero, QDate(2025, 2, 28), QDate(2025, 1, 30), QDate(2025, 1, 31), "0"},
        {enero, QDate(2025, 2, 28), QDate(2025, 1, 31), QDate(2025, 1, 31), "0"},
        {enero, QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 1, 31), "80"},
        {marzo, QDate(2025, 4, 30), QDate(2025, 3, 31), QDate(2025, 3, 31), "0"},
        {marzo, QDate(2025, 4, 30), QDate(2025, 4, 2), QDate(2025, 3, 31), "82.5"},
    };
    for (const Caso &c : casos) {
        const PropuestaPagoACuenta p = dm.ProponerPagoACuenta(c.idPago, c.proxVto, c.fecha);
        const std::string caso = c.fecha.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.fechaVto, c.vencimiento) << caso;
        EXPECT_EQ(p.saldo, I("500")) << caso;
        EXPECT_EQ(p.mora, I(c.mora)) << caso;
        EXPECT_EQ(p.aCuenta, p.saldo + p.mora) << caso;
        EXPECT_TRUE(p.saldoUnificado.EsCero()) << caso;
    }
}

// A payment on account is checked again when it is stored: what it leaves
// owed is computed from the month's balance, the late fee and the amount,
// whatever the window passed; a negative balance left, an amount of zero or a
// balance that changed since the proposal are refused with nothing stored.
TEST_F(DMPagoAlquilerBD, PagoACuentaSeRevisaAlGrabar)
{
    int enero = 0;
    const int idAlquiler = ContratoConVencimiento31(enero); // 500 of 1000 owed, due January 31
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    ctx.usuario.idGrupo = 1;
    ctx.usuario.permiteAlta = true;
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    dm.AbrirPagosACuenta(enero);
    const QDate fecha(2025, 1, 20); // before the due date: no late fee
    auto parciales = [&] {
        return con().Escalar("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p",
                             {{"p", enero}}).toInt();
    };
    struct Caso {
        const char *saldo;     // as the window passes it
        const char *mora;
        const char *aCuenta;
        const char *unificado; // as the window passes it
        const char *motivo;
        bool concurrencia;
    };
    const Caso casos[] = {
        {"500", "0", "600", "0", "- El Saldo no puede ser negativo.", false},
        {"500", "0", "0", "500", "- El monto a cuenta debe ser mayor que cero.", false},
        {"400", "0", "100", "300", "El saldo de este mes cambió", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aCuenta);
        PropuestaPagoACuenta p = dm.ProponerPagoACuenta(enero, QDate(2025, 2, 28), fecha);
        ASSERT_EQ(p.saldo, I("500"));
        p.saldo = I(c.saldo);
        p.mora = I(c.mora);
        p.aCuenta = I(c.aCuenta);
        p.saldoUnificado = I(c.unificado);
        try {
            dm.AsentarPagoACuenta(enero, 0, false, fecha, p, UnaClave());
            ADD_FAILURE() << "stored";
        } catch (const ErrorConcurrencia &e) {
            EXPECT_TRUE(c.concurrencia) << e.what();
            EXPECT_TRUE(QString(e.what()).contains(QString::fromUtf8(c.motivo))) << e.what();
        } catch (const ErrorVardelia &e) {
            EXPECT_FALSE(c.concurrencia) << e.what();
            EXPECT_TRUE(QString(e.what()).contains(QString::fromUtf8(c.motivo))) << e.what();
        }
        EXPECT_EQ(parciales(), 0);
        dm.AbrirPagosACuenta(enero);
    }

    // A balance left that the window got wrong is stored as it is: 500 + 0 - 200.
    PropuestaPagoACuenta p = dm.ProponerPagoACuenta(enero, QDate(2025, 2, 28), fecha);
    p.aCuenta = I("200");
    p.saldoUnificado = I("999");
    dm.AsentarPagoACuenta(enero, 0, false, fecha, p, UnaClave());
    EXPECT_EQ(ImporteSQL("SELECT saldoUnificado FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p",
                         {{"p", enero}}),
              I("300"));
}
