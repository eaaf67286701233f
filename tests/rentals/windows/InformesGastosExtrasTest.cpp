/*
 * Runs two expense reports and a bulk adjustment dialog against rows written to the test database.
 * The fixture creates one property with a contract and one without, and its helpers add expenses
 * and payments with raw SQL. Each test inserts its rows first, then gives the window the
 * connection and drives its controls directly. Report results are read from the window's dataset
 * and total label, while the dialog is judged by its result, its messages and the amounts left in
 * the table.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "rentals/windows/InformesGastosExtras.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>

namespace {

// Shares the starting rows and the report windows between the tests. A test that opens a report
// stores it in a member, so TearDown can delete it even if an assertion ends the test early; the
// adjustment dialogs are locals and need no such care.
class GastosExtrasBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the inserts below would still run.
        if (HasFatalFailure() || IsSkipped())
            return;
        const int dueno = Persona("Dueño");
        inquilino = Persona("Inquilino Uno");
        alquilada = Inmueble(dueno);
        contrato = Contrato(alquilada, inquilino);
        DatosInmueble libre;
        // Code and address are set here because the rented property keeps the defaults, which the
        // report shows as "(DE12) Departamento En Calle 7 1234".
        libre.codigo = "DE20";
        libre.direccion = "Libre 20";
        sinContrato = Inmueble(dueno, libre);
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so a test may open either report or neither. Both
        // go before the base teardown because they were given the address of its connection.
        delete cobrar;
        delete cobrados;
        // Covers a test that ends while the flag is still true.
        SoloLectura = false;
        BaseInmueblesBD::TearDown();
    }
    // A fixed expense of kind `tipo` applying in the given months.
    int Gasto(int idInmueble, const char *descripcion, int tipo, const char *monto, QList<int> meses, int empresa = 0)
    {
        // Indexed by month minus one: month 3 picks aplicaMarzo. Months must be 1 to 12, as
        // nothing checks the range.
        static const char *const columnas[] = {"aplicaEnero", "aplicaFebrero", "aplicaMarzo", "aplicaAbril",
                                               "aplicaMayo", "aplicaJunio", "aplicaJulio", "aplicaAgosto",
                                               "aplicaSeptiembre", "aplicaOctubre", "aplicaNoviembre",
                                               "aplicaDiciembre"};
        const int id = con()
                           .Escalar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto,"
                                    " idGastoFijoGenerico, entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision,"
                                    " idEmpresa) VALUES (:i, :d, :m, :t, 1, 0, NULL, :e) RETURNING idGastoFijo",
                                    {{"i", idInmueble},
                                     {"d", QString::fromUtf8(descripcion)},
                                     {"m", Dinero(monto)},
                                     {"t", tipo},
                                     {"e", empresa ? empresa : idEmpresa}})
                           .toInt();
        // A column name cannot be a bound parameter, so it is put into the SQL text from the fixed
        // table above. An empty list runs no update and leaves the month columns as the insert
        // left them.
        for (int m : meses)
            con().Modificar(QStringLiteral("UPDATE GastosFijosDeInmueble SET %1 = 1 WHERE idGastoFijo = :g")
                                .arg(QLatin1String(columnas[m - 1])),
                            {{"g", id}});
        return id;
    }
    Importe Monto(int idGastoFijo)
    {
        // Reads the stored row again, so the tests see what was written and not what a dialog
        // holds.
        return Importe::DesdeVariant(
            con().Escalar("SELECT monto FROM GastosFijosDeInmueble WHERE idGastoFijo = :g", {{"g", idGastoFijo}}));
    }
    // A tenant payment of the contract with one charge line of kind `tipo`.
    void PagoConGasto(int nroPago, bool pagado, const QDate &fecha, int tipo, const char *monto)
    {
        const int pago = Pago(contrato, nroPago, pagado ? 1 : 0, fecha.addMonths(1));
        // The payment is created with a date one month after `fecha`; its own `fecha` column is
        // set here, so the test decides which range it falls in.
        con().Modificar("UPDATE PagosAlquilerEnc SET fecha = :f WHERE idPago = :p", {{"f", fecha}, {"p", pago}});
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico,"
                        " entregaPagoAlProp) VALUES (:p, 'Cargo', :m, :t, 1)",
                        {{"p", pago}, {"m", Dinero(monto)}, {"t", tipo}});
    }
    // Values keep the dataset's row order, so comparing the lists checks the sorting too.
    static QStringList Columna(Dataset &q, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            r << q.Valor(i, QLatin1String(campo)).toString();
        return r;
    }
    int inquilino = 0, alquilada = 0, contrato = 0, sinContrato = 0;
    QPointer<TFInformeGastosExtrasACobrar> cobrar;
    QPointer<TFInformeGastosExtrasCobrados> cobrados;
};

// The charges to collect of a month: the fixed expenses of that month of the
// properties with a running contract, with their total.
TEST_F(GastosExtrasBD, ACobrarSegunElMesYElTipo)
{
    Gasto(alquilada, "Expensas marzo", 1, "1000", {3});
    Gasto(alquilada, "Agua todo el año", 3, "250.50", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Gasto(sinContrato, "Expensas sin contrato", 1, "999", {3});
    cobrar = new TFInformeGastosExtrasACobrar;
    cobrar->SetConexion(&con());
    cobrar->show();
    cobrar->CMes->setCurrentIndex(2); // March
    EXPECT_EQ(Columna(*cobrar->qInforme, "descripcion"), (QStringList{"Expensas marzo", "Agua todo el año"}));
    // 1000 + 250.50; the 999 of the property without a contract is left out.
    EXPECT_EQ(cobrar->lbTotal->text(), "1.250,50");
    EXPECT_EQ(cobrar->qInforme->Valor(0, "DescripcionInterna").toString(), "(DE12) Departamento En Calle 7 1234");
    EXPECT_EQ(cobrar->qInforme->Valor(0, "entregaPagoAlProp").toString(), " Sí ");

    cobrar->CMes->setCurrentIndex(3); // April
    EXPECT_EQ(Columna(*cobrar->qInforme, "descripcion"), QStringList{"Agua todo el año"});

    cobrar->CMes->setCurrentIndex(2);
    // Here the new kind is followed by an explicit run of the report, unlike the month changes
    // above.
    cobrar->DBLGasto->SetKeyValue(1);
    cobrar->AProcesarExecute();
    EXPECT_EQ(Columna(*cobrar->qInforme, "descripcion"), QStringList{"Expensas marzo"});

    // A finished contract does not collect.
    con().Modificar("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :a", {{"a", contrato}});
    cobrar->AProcesarExecute();
    EXPECT_TRUE(cobrar->qInforme->Vacio());
}

// The collected charges: the lines of the paid payments of the range only.
TEST_F(GastosExtrasBD, CobradosDelRangoYSoloPagados)
{
    PagoConGasto(1, true, QDate(2024, 6, 3), 1, "1000");
    PagoConGasto(2, false, QDate(2024, 6, 4), 1, "500");
    PagoConGasto(3, true, QDate(2024, 4, 4), 3, "70");
    cobrados = new TFInformeGastosExtrasCobrados;
    cobrados->SetConexion(&con());
    cobrados->show();
    EXPECT_EQ(cobrados->dtpFechaDesde->date(), QDate(2024, 6, 1));
    // Payment 2 is unpaid and payment 3 is from April, before the opening range, so one line
    // remains.
    EXPECT_EQ(Columna(*cobrados->qInforme, "monto").size(), 1);
    EXPECT_EQ(cobrados->lbTotal->text(), "1.000,00");
    EXPECT_EQ(cobrados->qInforme->Valor(0, "trasladableALiquidacion").toString(), " Sí ");

    cobrados->dtpFechaDesde->setDate(QDate(2024, 1, 1));
    // Moving the start date is enough to refresh the total: 1000 + 70, with the unpaid 500 still
    // out.
    EXPECT_EQ(cobrados->lbTotal->text(), "1.070,00");
    cobrados->DBLGasto->SetKeyValue(3);
    cobrados->AProcesarExecute();
    EXPECT_EQ(cobrados->lbTotal->text(), "70,00");
}

// The mass adjustment changes every expense of the kind of the agency,
// rented or not, and nothing else; refused whole without the right.
TEST_F(GastosExtrasBD, AjusteMasivoDeUnTipo)
{
    const int a = Gasto(alquilada, "Expensas", 1, "1000", {3});
    // Has no month set and no contract, yet must be adjusted like the other one.
    const int b = Gasto(sinContrato, "Expensas", 1, "333.33", {});
    const int agua = Gasto(alquilada, "Agua", 3, "100", {3});
    const int ajena = Gasto(InmuebleDeOtraEmpresa(), "Expensas ajenas", 1, "1000", {3}, OtraEmpresa());

    SoloLectura = true;
    TFAjusteMasivoGF refusal;
    refusal.SetConexion(&con());
    refusal.FEAjuste->SetImporte(I("10"));
    refusal.AAceptarExecute();
    EXPECT_NE(refusal.result(), QDialog::Accepted);
    EXPECT_EQ(Monto(a), I("1000"));
    SoloLectura = false;

    TFAjusteMasivoGF d;
    d.SetConexion(&con());
    EXPECT_EQ(d.DBLGasto->KeyValue().toInt(), 1);
    d.FEAjuste->SetImporte(I("10"));
    // Drops messages left by the refused attempt, so that front() below is the confirmation
    // question.
    mensajes.clear();
    d.AAceptarExecute();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.front().texto, "¿ Realmente desea AJUSTAR el : 10,00% a TODOS los gastos de tipo :Expensas ?");
    // Counts `a` and `b`; the water expense is of another kind and `ajena` belongs to another
    // agency.
    EXPECT_EQ(d.Modificados(), 2);
    EXPECT_EQ(Monto(a), I("1100"));
    // 333.33 × 1.10 = 366.663: the third decimal is kept, not rounded to cents.
    EXPECT_EQ(Monto(b), I("366.663"));
    EXPECT_EQ(Monto(agua), I("100"));
    EXPECT_EQ(Monto(ajena), I("1000"));
}

} // namespace
