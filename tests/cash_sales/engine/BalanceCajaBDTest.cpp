// The profit balance by concept with its details, the monthly summary, the
// fee division and the business-unit analysis.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "cash_sales/engine/BalanceCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/UnidadesDeNegocio.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <map>

namespace {


TEST(BalanceCaja, RedondeoAUnidades)
{
    EXPECT_EQ(BalanceCaja::RedondearUnidades(Pesos("92.55")), Pesos("93"));
    EXPECT_EQ(BalanceCaja::RedondearUnidades(Pesos("92.5")), Pesos("93"));
    EXPECT_EQ(BalanceCaja::RedondearUnidades(Pesos("92.4999")), Pesos("92"));
    EXPECT_EQ(BalanceCaja::RedondearUnidades(Pesos("-92.5")), Pesos("-93"));
}

TEST(BalanceCaja, MesesDelPeriodo)
{
    const std::vector<BalanceCaja::Mes> meses = BalanceCaja::MesesDelPeriodo(QDate(2024, 3, 15), QDate(2024, 5, 2));
    ASSERT_EQ(meses.size(), 3u);
    EXPECT_EQ(meses[0].inicio, QDate(2024, 3, 1));
    EXPECT_EQ(meses[2].fin, QDate(2024, 5, 31));
    EXPECT_TRUE(BalanceCaja::MesesDelPeriodo(QDate(2024, 6, 1), QDate(2024, 5, 31)).empty());
    EXPECT_EQ(BalanceCaja::MesesDelPeriodo(QDate(2023, 12, 10), QDate(2024, 1, 3)).size(), 2u);
}

// The fee division: plain percentages, and the half of the administration
// for the named entity with the rest for the others.
TEST(BalanceCaja, DivisionDeHonorarios)
{
    struct Caso {
        const char *nombre;
        std::vector<std::pair<int, const char *>> socios; // id, percentage
        int mitad;                                         // the entity of recaudadoraMitadComisiones
        std::vector<const char *> honorarios;
    };
    // Balance total 10 000, administration 4 000 (half: 2 000).
    const Caso casos[] = {
        {"un socio", {{1, "100"}}, -1, {"10000"}},
        {"un socio, la mitad es suya", {{1, "100"}}, 1, {"10000"}},
        {"dos socios", {{1, "60"}, {2, "40"}}, -1, {"6000", "4000"}},
        {"dos socios con la mitad", {{1, "60"}, {2, "40"}}, 2, {"8000", "2000"}},
        {"tres socios", {{1, "50"}, {2, "30"}, {3, "20"}}, -1, {"5000", "3000", "2000"}},
        {"tres socios con la mitad", {{1, "50"}, {2, "30"}, {3, "20"}}, 1, {"2000", "4800", "3200"}},
        {"tres socios con la mitad, el resto por sus porcentajes en centavos", {{1, "0"}, {2, "1"}, {3, "2"}}, 1,
         {"2000", "2666.67", "5333.33"}},
        {"la mitad de una entidad que no divide", {{1, "50"}, {2, "50"}}, 9, {"5000", "5000"}},
    };
    for (const Caso &c : casos) {
        std::vector<BalanceCaja::Socio> socios;
        for (const auto &[id, porcentaje] : c.socios) {
            BalanceCaja::Socio s;
            s.idRecaudadora = id;
            s.porcentaje = Pesos(porcentaje);
            socios.push_back(s);
        }
        socios[0].descuento = Pesos("-500").AVariant();
        BalanceCaja::DividirHonorarios(socios, Pesos("10000"), Pesos("4000"), c.mitad);
        Importe suma;
        for (size_t i = 0; i < socios.size(); ++i) {
            EXPECT_EQ(socios[i].honorarios, Pesos(c.honorarios[i])) << c.nombre << " socio " << i;
            suma += socios[i].honorarios;
        }
        if (c.mitad > 0 && c.mitad <= int(socios.size()))
            EXPECT_EQ(suma, Pesos("10000")) << c.nombre;
        EXPECT_EQ(socios[0].saldo, socios[0].honorarios - Pesos("500")) << c.nombre;
    }

    // Three partners at 33,33 / 33,33 / 33,34 % of 187 415,92: the shares, in
    // cents, add up to the total (each within a cent of its exact share).
    std::vector<BalanceCaja::Socio> tres(3);
    const char *porcentajes[] = {"33.33", "33.33", "33.34"};
    for (size_t i = 0; i < 3; ++i) {
        tres[i].idRecaudadora = int(i) + 1;
        tres[i].porcentaje = Pesos(porcentajes[i]);
    }
    BalanceCaja::DividirHonorarios(tres, Pesos("187415.92"), Importe(), -1);
    Importe suma;
    for (const BalanceCaja::Socio &s : tres) {
        EXPECT_EQ(s.honorarios, s.honorarios.Redondear(2, ModoRedondeo::HaciaCero)) << "en centavos";
        EXPECT_LT((s.honorarios - Pesos("187415.92").Porcentaje(s.porcentaje)).Abs(), Pesos("0.01"));
        suma += s.honorarios;
    }
    EXPECT_EQ(suma, Pesos("187415.92"));
    EXPECT_EQ(tres[2].honorarios, Pesos("62484.47"));
}

class BalanceCajaBD : public BaseCajaBD
{
protected:
    void SetUp() override
    {
        BaseCajaBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ctx = Contexto();
        ContratoCaja();
        codigoInmueble = con()
                             .Escalar("SELECT I.codigo FROM Alquileres A JOIN Inmuebles I ON I.idInmueble = A.idInmueble "
                                      "WHERE A.idAlquiler = :a",
                                      {{"a", idAlquiler}})
                             .toString();
    }

    // A tenant payment with its collected rent, commission and late fee.
    int Pago(const char *cobrado, const char *porcentaje, const char *mora, int pagado, int depositado, QDate fecha)
    {
        const int id = PagoCaja(cobrado, pagado, depositado, fecha);
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquilerCobrado = :c, porcComisionInmo = :p, montoMora = :m, "
                        "idEmpresa = :e WHERE idPago = :i",
                        {{"c", Dinero(cobrado)}, {"p", Dinero(porcentaje)}, {"m", Dinero(mora)}, {"e", idEmpresa},
                         {"i", id}});
        return id;
    }
    void Linea(int idPago, const char *descripcion, const char *monto, int enComision)
    {
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, incluirEnComision) "
                        "VALUES (:p, :d, :m, :c)",
                        {{"p", idPago}, {"d", descripcion}, {"m", Dinero(monto)}, {"c", enComision}});
    }
    void ACuenta(int idPago, const char *monto, const char *mora, QDate fecha, int depositado = 0)
    {
        const int id = PagoACuentaCaja(idPago, monto, fecha);
        con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET moraAlaFecha = :m, depositadoEnBanco = :d, idEmpresa = :e "
                        "WHERE idDetalle = :i",
                        {{"m", Dinero(mora)}, {"d", depositado}, {"e", idEmpresa}, {"i", id}});
    }
    void Temporal(const char *monto, const char *comision, QDate fecha)
    {
        if (!idTemporal)
            idTemporal = con()
                             .Escalar("INSERT INTO AlquilerTemporalEnc (idInmueble, idInquilino, idPropietario, "
                                      "fechaInicio, fechaFin, idEmpresa) SELECT A.idInmueble, A.idInquilino, :p, :f, :h, :e "
                                      "FROM Alquileres A WHERE A.idAlquiler = :a RETURNING idAlquiler",
                                      {{"p", idPropietario}, {"f", fecha}, {"h", fecha.addDays(7)}, {"e", idEmpresa}, {"a", idAlquiler}})
                             .toInt();
        con().Modificar("INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, descripcion, monto, comision, idEmpresa) "
                        "VALUES (:t, :f, 'Estadía', :m, :c, :e)",
                        {{"t", idTemporal}, {"f", fecha}, {"m", Dinero(monto)}, {"c", Dinero(comision)}, {"e", idEmpresa}});
    }
    int Entidad(const QString &nombre, int suma, int resta, int divide, const char *porcentaje = "0")
    {
        const int id = EntidadCaja(nombre);
        con().Modificar("UPDATE EntidadesRecaudadoras SET sumaComoEntrada = :s, restaComoSalida = :r, "
                        "divideGanancias = :d, porcentajeGanancias = :p WHERE idRecaudadora = :i",
                        {{"s", suma}, {"r", resta}, {"d", divide}, {"p", Dinero(porcentaje)}, {"i", id}});
        return id;
    }

    // The month of May 2024 with every concept, and rows outside it.
    void Mayo()
    {
        // 9999: 10 000 at 8 % = 800; 1 234 at 7.5 % = 92.55 -> 93; deposited 5 000 at 10 % = 500.
        const int p1 = Pago("10000", "8", "150", 1, 0, QDate(2024, 5, 3));
        Pago("1234", "7.5", "0", 1, 0, QDate(2024, 5, 4));
        Pago("5000", "10", "20", 1, 1, QDate(2024, 5, 5));
        // Not paid, and outside the month: nothing.
        const int impago = Pago("9000", "10", "99", 0, 0, QDate(2024, 5, 6));
        Pago("7000", "10", "70", 1, 0, QDate(2024, 4, 30));
        // Payment on account: (300 - 30) at 8 % = 21.6 -> 22, late fee 30.
        ACuenta(p1, "300", "30", QDate(2024, 5, 20));
        ACuenta(p1, "100", "10", QDate(2024, 5, 21), 1); // deposited: 7 and 10
        // 9995: lines in the commission at the payment's 8 %: 250 -> 20; unpaid payment's line: nothing.
        Linea(p1, "Expensas", "250", 1);
        Linea(p1, "Sellado", "999", 0);
        Linea(impago, "Expensas", "500", 1);
        // 9998: fees paid in May.
        GastoCaja("1200", QDate(2024, 5, 12), QVariant(), 1);
        GastoCaja("800", QDate(2024, 5, 12), QVariant(), 2); // not a fee
        GastoCaja("700", QDate(), QVariant(), 1);             // not paid
        // 9996: 3 000 at 12.5 % = 375.
        Temporal("3000", "12.5", QDate(2024, 5, 15));
        Temporal("2000", "0", QDate(2024, 5, 16));
        // An income entity: entry 1 000, exit 100 and a quote of 400 counted in cash.
        ingresos = Entidad("Tasaciones", 1, 0, 0);
        EntradaSalidaCaja("E", "1000", ingresos, QDate(2024, 5, 8), "Tasación");
        EntradaSalidaCaja("S", "100", ingresos, QDate(2024, 5, 9), "Devolución");
        con().Modificar("UPDATE Presupuestos SET idRecaudadora = :r WHERE idPresupuesto = :p",
                        {{"r", ingresos}, {"p", PresupuestoCaja("400", 1)}});
        PresupuestoCaja("900", 0); // not counted in cash
        // An expense entity and a partner who also counts as expense.
        gastos = Entidad("Gastos generales", 0, 1, 0);
        EntradaSalidaCaja("S", "600", gastos, QDate(2024, 5, 10), "Luz");
        socio = Entidad("Socio A", 0, 1, 1, "100");
        EntradaSalidaCaja("S", "50", socio, QDate(2024, 5, 11), "Retiro");
    }

    std::map<int, Importe> Totales(const QList<QVariantList> &filas)
    {
        std::map<int, Importe> r;
        for (const QVariantList &f : filas)
            r[f.value(0).toInt()] += Importe::DesdeVariant(f.value(2));
        return r;
    }
    Importe SumaDetalle(const BalanceCaja::Consulta &q)
    {
        Dataset d;
        d.SetSQL(q.sql);
        d.ParametrosConsulta() = q.parametros;
        d.Abrir(con());
        Importe t;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            t += Importe::DesdeVariant(d.Valor(i, "total"));
        return t;
    }
    static BalanceCaja::Filtro DeMayo(bool depositos)
    {
        BalanceCaja::Filtro f;
        f.desde = QDate(2024, 5, 1);
        f.hasta = QDate(2024, 5, 31);
        f.depositadoEnBanco = depositos;
        return f;
    }

    ContextoDeTrabajo ctx;
    QString codigoInmueble;
    int idTemporal = 0;
    int ingresos = 0;
    int gastos = 0;
    int socio = 0;
};

// Every concept of a hand-computed month, with and without the deposits.
TEST_F(BalanceCajaBD, BalanceDeUnMesPorConcepto)
{
    Mayo();
    const QList<QVariantList> entradas = BalanceCaja::Entradas(con(), ctx, DeMayo(true));
    QStringList orden;
    for (const QVariantList &f : entradas)
        orden << f.value(1).toString();
    EXPECT_EQ(orden, (QStringList{"Total Administración", "Total Honorarios", "Total Punitorios",
                                  "Total Administración Alq. Temporales", "Total Comisión sobre Gastos", "Tasaciones"}));
    std::map<int, Importe> t = Totales(entradas);
    EXPECT_EQ(t[BalanceCaja::Administracion], Pesos("1422"));       // 800 + 93 + 500 + 22 + 7
    EXPECT_EQ(t[BalanceCaja::Honorarios], Pesos("1200"));
    EXPECT_EQ(t[BalanceCaja::Punitorios], Pesos("210"));            // 150 + 0 + 20 + 30 + 10
    EXPECT_EQ(t[BalanceCaja::AdministracionTemporales], Pesos("375"));
    EXPECT_EQ(t[BalanceCaja::ComisionGastos], Pesos("20"));
    EXPECT_EQ(t[ingresos], Pesos("1300"));             // 1 000 - 100 + 400

    t = Totales(BalanceCaja::Entradas(con(), ctx, DeMayo(false)));
    EXPECT_EQ(t[BalanceCaja::Administracion], Pesos("915"));        // without the deposited 500 and 7
    EXPECT_EQ(t[BalanceCaja::Punitorios], Pesos("180"));
    EXPECT_EQ(t[BalanceCaja::Honorarios], Pesos("1200"));

    // Exits: the partner counts in the total once (as expense), listed twice.
    const QList<QVariantList> salidas = BalanceCaja::Salidas(con(), ctx, DeMayo(true));
    ASSERT_EQ(salidas.size(), 3);
    EXPECT_EQ(BalanceCaja::TotalSalidas(salidas), -Pesos("650"));
    int vecesSocio = 0;
    for (const QVariantList &s : salidas)
        vecesSocio += s.value(0).toInt() == socio;
    EXPECT_EQ(vecesSocio, 2);

    // An empty month lists the four fixed concepts with 0.
    BalanceCaja::Filtro junio = DeMayo(true);
    junio.desde = QDate(2024, 6, 1);
    junio.hasta = QDate(2024, 6, 30);
    const QList<QVariantList> vacias = BalanceCaja::Entradas(con(), ctx, junio);
    ASSERT_EQ(vacias.size(), 4);
    for (const QVariantList &f : vacias)
        EXPECT_EQ(Importe::DesdeVariant(f.value(2)), Importe());
}

// Each detail lists exactly the rows of its total, with the same filters.
TEST_F(BalanceCajaBD, CadaDetalleSumaSuTotal)
{
    Mayo();
    for (bool depositos : {true, false}) {
        const BalanceCaja::Filtro f = DeMayo(depositos);
        for (const auto &[codigo, total] : Totales(BalanceCaja::Entradas(con(), ctx, f)))
            EXPECT_EQ(SumaDetalle(BalanceCaja::ConsultaDetalleEntradas(ctx, f, codigo)), total)
                << "entrada " << codigo << (depositos ? " con depósitos" : " sin depósitos");
        for (const QVariantList &s : BalanceCaja::Salidas(con(), ctx, f))
            EXPECT_EQ(SumaDetalle(BalanceCaja::ConsultaDetalleSalidas(ctx, f, s.value(0).toInt())),
                      Importe::DesdeVariant(s.value(2)))
                << "salida " << s.value(0).toInt();
    }
    // The detail texts.
    Dataset d;
    const BalanceCaja::Consulta q = BalanceCaja::ConsultaDetalleEntradas(ctx, DeMayo(true), BalanceCaja::Administracion);
    d.SetSQL(q.sql);
    d.ParametrosConsulta() = q.parametros;
    d.Abrir(con());
    ASSERT_GT(d.CantidadFilas(), 0);
    EXPECT_TRUE(d.Valor(0, "concepto").toString().startsWith("Adm. Alquiler (" + codigoInmueble.left(5) + "- 77)- "))
        << d.Valor(0, "concepto").toString().toStdString();
}

// The monthly summary always counts the deposits, and the partners' and
// the expense entities' movements once each.
TEST_F(BalanceCajaBD, ResumenMensual)
{
    Mayo();
    TFDMCaja dm(nullptr, &con());
    dm.ArmarResumenMensual(ctx, QDate(2024, 4, 15), QDate(2024, 5, 31));
    ASSERT_EQ(dm.CDS_Resumen_Mensual->CantidadFilas(), 2);
    EXPECT_EQ(dm.CDS_Resumen_Mensual->Valor(0, "mes").toString(), "Abril");
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(0, "totalIngresos")), Pesos("770")); // 700 + 70
    const Importe ingresosMayo = Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(1, "totalIngresos"));
    const Importe egresosMayo = Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(1, "totalEgresos"));
    // 1 422 + 1 200 + 210 + 375 + 20 + (1 000 + 400); the income entity's exit of 100 is an expense here.
    EXPECT_EQ(ingresosMayo, Pesos("4627"));
    EXPECT_EQ(egresosMayo, -Pesos("750")); // 100 + 600 + 50
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(1, "margen")), ingresosMayo + egresosMayo);
    EXPECT_EQ(dm.CDS_ResumenMensual_Chart->Valor(1, "mes").toString(), "Mayo - 2024");
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_ResumenMensual_Chart->Valor(1, "totalEgresos")), Pesos("750"));
}

// The data module's balance: totals, the detail following the row, the fee
// division with the balance's saldo.
TEST_F(BalanceCajaBD, ModuloDeDatosDelBalance)
{
    Mayo();
    ctx.parametros.usaDivisionHonorarios = true;
    TFDMCaja dm(nullptr, &con());
    dm.ProcesarBalance(ctx, true, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(dm.TotalEntradasBalance(), Pesos("4527"));
    EXPECT_EQ(dm.TotalSalidasBalance(), -Pesos("650"));
    EXPECT_EQ(dm.SaldoBalance(), Pesos("3877"));
    EXPECT_EQ(dm.TotalEntradaPorCodigo(BalanceCaja::Administracion), Pesos("1422"));
    ASSERT_TRUE(dm.qEntradasBalance->Localizar("Codigo", BalanceCaja::Honorarios));
    ASSERT_EQ(dm.qDetalleEntradasBalance->CantidadFilas(), 1);
    EXPECT_TRUE(dm.qDetalleEntradasBalance->Valor("concepto").toString().startsWith("Sellado ("));
    ASSERT_EQ(dm.qDivisionHonorarios->CantidadFilas(), 1);
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Honorarios")), Pesos("3877"));
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Descuento")), -Pesos("50"));
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Saldo")), Pesos("3827"));
}

// Amounts of four decimals: short stays at 7,3333 % (1 000 gives 73,3330),
// lines in the commission at 8 % (1 041,6667 gives 83,3333) and an expense
// entity's exits typed with a fraction of a cent. Each concept's total is
// the sum of its detail rows as they are shown (219,99, not the 220,00 of the
// stored amounts added and rounded once), and so are the balance's totals,
// the month of the summary and the fee division's total.
TEST_F(BalanceCajaBD, CadaTotalSumaSusFilasComoSeMuestran)
{
    const QDate dia(2024, 5, 3);
    for (int i = 0; i < 3; ++i)
        Temporal("1000", "7.3333", dia);
    const int pago = Pago("0", "8", "0", 1, 0, dia);
    for (int i = 0; i < 3; ++i)
        Linea(pago, "Expensas", "1041.6667", 1);
    gastos = Entidad("Gastos generales", 0, 1, 0);
    for (int i = 0; i < 3; ++i)
        EntradaSalidaCaja("S", "10.0050", gastos, dia, "Luz");
    socio = Entidad("Socio A", 0, 0, 1, "100");
    ctx.parametros.usaDivisionHonorarios = true;

    const BalanceCaja::Filtro f = DeMayo(true);
    const struct {
        int codigo;
        const char *total;
    } conceptos[] = {{BalanceCaja::AdministracionTemporales, "219.99"}, {BalanceCaja::ComisionGastos, "249.99"}};
    std::map<int, Importe> entradas = Totales(BalanceCaja::Entradas(con(), ctx, f));
    for (const auto &c : conceptos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(entradas[c.codigo], Pesos(c.total));
        // The detail's rows, each as shown, add up to it.
        Dataset d;
        const BalanceCaja::Consulta q = BalanceCaja::ConsultaDetalleEntradas(ctx, f, c.codigo);
        d.SetSQL(q.sql);
        d.ParametrosConsulta() = q.parametros;
        d.Abrir(con());
        EXPECT_EQ(d.CantidadFilas(), 3);
        EXPECT_EQ(TotalColumna(d, "total"), entradas[c.codigo]);
    }
    const QList<QVariantList> salidas = BalanceCaja::Salidas(con(), ctx, f);
    EXPECT_EQ(BalanceCaja::TotalSalidas(salidas), -Pesos("30.03"));
    EXPECT_EQ(SumaDetalle(BalanceCaja::ConsultaDetalleSalidas(ctx, f, gastos)), -Pesos("30.03"));

    TFDMCaja dm(nullptr, &con());
    dm.ProcesarBalance(ctx, true, f.desde, f.hasta);
    EXPECT_EQ(dm.TotalEntradasBalance(), Pesos("469.98"));
    EXPECT_EQ(dm.SaldoBalance(), Pesos("439.95"));
    ASSERT_EQ(dm.qDivisionHonorarios->CantidadFilas(), 1);
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Honorarios")), Pesos("439.95"));
    dm.ArmarResumenMensual(ctx, f.desde, f.hasta);
    ASSERT_EQ(dm.CDS_Resumen_Mensual->CantidadFilas(), 1);
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(0, "totalIngresos")), Pesos("469.98"));
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(0, "totalEgresos")), -Pesos("30.03"));
}

// A partner entity that counts as income, dividing profit at 50 %, holds a
// quote counted in cash; its partner then withdraws exactly the share. The
// withdrawal counts once, as the partner's Descuento: the income row, its
// detail and the control panel's totals keep the quote, and the Saldo of
// the division comes to 0.
TEST_F(BalanceCajaBD, RetiroDelSocioQueSumaComoEntradaCuentaUnaVez)
{
    ctx.parametros.usaDivisionHonorarios = true;
    const int caja = Entidad("Caja socio", 1, 0, 1, "50");
    con().Modificar("UPDATE Presupuestos SET idRecaudadora = :r WHERE idPresupuesto = :p",
                    {{"r", caja}, {"p", PresupuestoCaja("50000.25", 1, QDate(2024, 5, 10))}});
    TFDMCaja dm(nullptr, &con());
    const auto fila = [&](const char *campo) {
        EXPECT_TRUE(dm.qDivisionHonorarios->Localizar("idRecaudadora", caja));
        return Importe::DesdeVariant(dm.qDivisionHonorarios->Valor(campo));
    };
    dm.ProcesarBalance(ctx, true, QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(dm.SaldoBalance(), Pesos("50000.25"));
    EXPECT_EQ(fila("Honorarios"), Pesos("25000.13")); // 50 000,25 × 50 % = 25 000,125 → 25 000,13
    EXPECT_EQ(fila("Saldo"), Pesos("25000.13"));

    // "Retirar Fondo" of the share.
    EntradaSalidaCaja("S", "25000.13", caja, QDate(2024, 5, 20), "Retiro de Fondo");
    dm.ProcesarBalance(ctx, true, QDate(2024, 5, 1), QDate(2024, 5, 31));
    const BalanceCaja::Filtro f = DeMayo(true);
    std::map<int, Importe> t = Totales(BalanceCaja::Entradas(con(), ctx, f));
    EXPECT_EQ(t[caja], Pesos("50000.25"));
    EXPECT_EQ(SumaDetalle(BalanceCaja::ConsultaDetalleEntradas(ctx, f, caja)), Pesos("50000.25"));
    EXPECT_EQ(dm.TotalEntradasBalance(), Pesos("50000.25"));
    EXPECT_EQ(dm.TotalSalidasBalance(), Importe());
    EXPECT_EQ(dm.SaldoBalance(), Pesos("50000.25"));
    EXPECT_EQ(fila("Honorarios"), Pesos("25000.13"));
    EXPECT_EQ(fila("Descuento"), -Pesos("25000.13"));
    EXPECT_EQ(fila("Saldo"), Importe()); // 25 000,13 − 25 000,13
    // The exit list shows the withdrawal on the partner's row.
    const QList<QVariantList> salidas = BalanceCaja::Salidas(con(), ctx, f);
    ASSERT_EQ(salidas.size(), 1);
    EXPECT_EQ(Importe::DesdeVariant(salidas[0].value(2)), -Pesos("25000.13"));
    // The monthly summary counts each movement once: the quote as income,
    // the withdrawal as expense.
    dm.ArmarResumenMensual(ctx, QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(dm.CDS_Resumen_Mensual->CantidadFilas(), 1);
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(0, "totalIngresos")), Pesos("50000.25"));
    EXPECT_EQ(Importe::DesdeVariant(dm.CDS_Resumen_Mensual->Valor(0, "totalEgresos")), -Pesos("25000.13"));
}

// ------------------------------------------------------------ business units

TEST(UnidadesDeNegocio, Clasificacion)
{
    using namespace UnidadesDeNegocio;
    Entidades e;
    e.ingresosAdministracion = 1;
    e.ingresosLocacion = 2;
    e.ingresosVentas = 3;
    e.ingresosObras = 4;
    e.gastosFijos = 5;
    e.salidas = 6;
    EXPECT_EQ(Clasificar(Origen::ComisionAdministracion, -1, e), 1);
    EXPECT_EQ(Clasificar(Origen::HonorariosContrato, -1, e), 2);
    EXPECT_EQ(Clasificar(Origen::ComisionTemporales, 4, e), 2);
    EXPECT_EQ(Clasificar(Origen::GastoFijoEmpresa, 3, e), 5);
    for (int entidad = 1; entidad <= 6; ++entidad)
        EXPECT_EQ(Clasificar(Origen::EntradaSalida, entidad, e), std::min(entidad, 5)) << entidad;
    EXPECT_EQ(Clasificar(Origen::Presupuesto, 3, e), 3);
    EXPECT_EQ(Clasificar(Origen::EntradaSalida, 7, e), 0);
    EXPECT_EQ(Clasificar(Origen::EntradaSalida, -1, e), 0);
}

// The spread of an expense: the default split without an adjustment, the
// covering adjustment's (the latest when several cover it), and the
// default in place of a missing percentage.
TEST(UnidadesDeNegocio, RepartoDeEgresos)
{
    using namespace UnidadesDeNegocio;
    std::vector<Ajuste> ajustes{{1, QDate(2024, 1, 1), QDate(2024, 12, 31),
                                 {Pesos("25"), Pesos("25"), Pesos("25"), Pesos("25")}},
                                {2, QDate(2024, 5, 1), QDate(2024, 5, 31),
                                 {Pesos("10"), Pesos("20"), Pesos("30"), Pesos("40")}}};
    EXPECT_EQ(AjusteQueCubre(ajustes, QDate(2024, 5, 31))->idAjusteUN, 2);
    EXPECT_EQ(AjusteQueCubre(ajustes, QDate(2024, 6, 1))->idAjusteUN, 1);
    EXPECT_EQ(AjusteQueCubre(ajustes, QDate(2025, 1, 1)), nullptr);

    std::vector<Movimiento> m(4);
    m[0].unidad = Egresos;
    m[0].total = -Pesos("1000"); // no adjustment: 44/26/18/12
    m[1].unidad = Egresos;
    m[1].total = -Pesos("1000"); // covered: 10/20/30/40
    for (size_t i = 0; i < 4; ++i)
        m[1].porcentajes[i] = ajustes[1].porcentajes[i];
    m[2].unidad = Egresos;
    m[2].total = -Pesos("100");
    m[2].porcentajes[0] = Pesos("50"); // the others from the default
    m[3].unidad = Administracion;
    m[3].total = Pesos("500");
    const Analisis a = Analizar(m, RepartoPorDefecto());
    EXPECT_EQ(a.egresos[0], Pesos("590"));  // 440 + 100 + 50
    EXPECT_EQ(a.egresos[1], Pesos("486"));  // 260 + 200 + 26
    EXPECT_EQ(a.egresos[2], Pesos("498"));  // 180 + 300 + 18
    EXPECT_EQ(a.egresos[3], Pesos("532"));  // 120 + 400 + 12
    EXPECT_EQ(a.totalEgresos, -Pesos("2100"));
    EXPECT_EQ(a.ingresos[0], Pesos("500"));
    EXPECT_EQ(*m[2].porcentajes[1], Pesos("26"));
}

// An expense spread 50/20/20/10: the units' shares, in cents, add up to the
// expense, so the expense column adds up to "Total Egresos" and the margin
// column to "Margen" as they are shown.
TEST(UnidadesDeNegocio, LasPartesDeUnEgresoSumanElEgreso)
{
    using namespace UnidadesDeNegocio;
    std::vector<Movimiento> m(2);
    const Reparto ajuste{Pesos("50"), Pesos("20"), Pesos("20"), Pesos("10")};
    for (Movimiento &e : m) {
        e.unidad = Egresos;
        for (size_t i = 0; i < 4; ++i)
            e.porcentajes[i] = ajuste[i];
    }
    m[0].total = -Pesos("160984.08");
    m[1].total = -Pesos("600");
    const Analisis a = Analizar(m, RepartoPorDefecto());
    Importe columna; // as the grid shows it
    for (const Importe &e : a.egresos)
        columna += e.Redondear(2, ModoRedondeo::MitadLejosDeCero);
    EXPECT_EQ(columna, -a.totalEgresos);
    EXPECT_EQ(columna, Pesos("161584.08"));
    EXPECT_EQ(a.egresos[3], Pesos("16158.41"));
}

// The analysis over the database: units by source and entity, an expense
// spread by an adjustment that covers its date or by the default.
TEST_F(BalanceCajaBD, AnalisisPorUnidadDeNegocio)
{
    Mayo();
    const int ventas = Entidad("Ventas", 0, 0, 0);
    const int fijos = Entidad("Gastos fijos", 0, 0, 0);
    ctx.parametros.recaudadoraUnidadIV = ventas;
    ctx.parametros.recaudadoraUnidadGF = fijos;
    ctx.parametros.recaudadoraUnidadIAP = ingresos;
    EntradaSalidaCaja("E", "5000", ventas, QDate(2024, 5, 13), "Comisión venta");
    EntradaSalidaCaja("S", "1000", fijos, QDate(2024, 5, 14), "Alquiler oficina");
    EntradaSalidaCaja("S", "1000", fijos, QDate(2024, 5, 25), "Alquiler depósito");
    const int ajuste = UnidadesDeNegocio::AgregarAjuste(
        con(), ctx, {0, QDate(2024, 5, 20), QDate(2024, 5, 31), {Pesos("50"), Pesos("50"), Pesos("0"), Pesos("0")}},
        UnaClave());
    ASSERT_GT(ajuste, 0);

    TFDMCaja dm(nullptr, &con());
    dm.ProcesarUnidadesDeNegocio(ctx, -1, QDate(2024, 5, 1), QDate(2024, 5, 31), UnidadesDeNegocio::RepartoPorDefecto());
    ASSERT_EQ(dm.CDS_Balance_UN->CantidadFilas(), 5);
    auto fila = [&](int i, const char *campo) { return Importe::DesdeVariant(dm.CDS_Balance_UN->Valor(i, campo)); };
    // Administration: 1 422 + 210 + 20 + the IAP entity's 1 300.
    EXPECT_EQ(fila(0, "TotalIngresos"), Pesos("2952"));
    // Letting: fees 1 200 + short stays 375.
    EXPECT_EQ(fila(1, "TotalIngresos"), Pesos("1575"));
    EXPECT_EQ(fila(2, "TotalIngresos"), Pesos("5000"));
    // The expense of the 14th by default (440/260/180/120), that of the 25th by the adjustment (500/500/0/0).
    EXPECT_EQ(fila(0, "TotalEgresos"), Pesos("940"));
    EXPECT_EQ(fila(1, "TotalEgresos"), Pesos("760"));
    EXPECT_EQ(fila(2, "TotalEgresos"), Pesos("180"));
    EXPECT_EQ(fila(3, "TotalEgresos"), Pesos("120"));
    EXPECT_EQ(fila(0, "Margen"), Pesos("2012"));
    EXPECT_EQ(dm.CDS_Balance_UN->Valor(4, "UnidadNegocio").toString(), "Egresos");
    EXPECT_EQ(fila(4, "TotalEgresos"), -Pesos("2000"));
    EXPECT_EQ(dm.CDS_Balance_UN_Chart->CantidadFilas(), 4);

    // One unit only.
    dm.ProcesarUnidadesDeNegocio(ctx, UnidadesDeNegocio::CompraVenta, QDate(2024, 5, 1), QDate(2024, 5, 31),
                                 UnidadesDeNegocio::RepartoPorDefecto());
    ASSERT_EQ(dm.CDS_AllMovs_UN->CantidadFilas(), 1);
    EXPECT_EQ(dm.CDS_AllMovs_UN->Valor("UnidadNegocio").toString(), "Compra y Venta");
    EXPECT_EQ(fila(0, "TotalIngresos"), Importe());

    // The adjustments: newest first; delete needs the cash delete right.
    dm.RefrescarAjustesUN(ctx);
    ASSERT_EQ(dm.qAjustesUN->CantidadFilas(), 1);
    ContextoDeTrabajo operador = ctx;
    operador.usuario.idGrupo = 8;
    EXPECT_THROW(UnidadesDeNegocio::EliminarAjuste(con(), operador, ajuste), ErrorVardelia);
    UnidadesDeNegocio::EliminarAjuste(con(), ctx, ajuste);
    dm.RefrescarAjustesUN(ctx);
    EXPECT_EQ(dm.qAjustesUN->CantidadFilas(), 0);
}

}
