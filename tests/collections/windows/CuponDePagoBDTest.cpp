// The payment coupon of a contract's next payment, laid out on both engines.
#include "collections/DatosDeCobro.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/CuponDePago.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"

class CuponDePagoBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
    }

    // From January 10, 2024 (31 days), 1000 a month, due on the 10th.
    int ContratoDelDiez(const char *tope, const QString &codigo)
    {
        DatosInmueble di;
        di.codigo = codigo;
        DatosContrato d;
        d.fecha = QDate(2024, 1, 10);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        d.tope = tope;
        return ContratoCompleto(d, di);
    }

    int Contador()
    {
        return con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt();
    }
};

// Payment 1 of a contract that starts on the 10th: the proportional
// discount of 9 days, or the prorated billable cap when the property type
// applies it; the total, due date, period and proposed number; the receipt
// counter does not move.
TEST_F(CuponDePagoBD, PrimerMesConDescuentoProporcional)
{
    struct Caso {
        bool tope;
        const char *linea;
        const char *total;
    };
    const Caso casos[] = {
        {false, "-290,32", "709,68"}, // 1000 x 9 / 31
        {true, "-174,19", "709,68"},  // the cap of 600 x 9 / 31 is printed; the total is the money owed
    };
    for (const Caso &c : casos) {
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :t WHERE Sigla = 'DE'",
                        {{"t", c.tope ? 1 : 0}});
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(ContratoDelDiez("600", c.tope ? "TOPE" : "SIN"));
        DatosCupon d;
        auto cupon = ArmarCuponDePago(con(), a, &d);
        EXPECT_EQ(d.nroPago, 1);
        EXPECT_EQ(d.numRecibo, QStringLiteral("0003-00000042"));
        ASSERT_EQ(cupon->ConceptosImpresos().size(), 1u) << c.tope;
        EXPECT_EQ(cupon->ConceptosImpresos()[0].descripcion, QString::fromUtf8("Descuento por proporcional en 9 días"));
        EXPECT_EQ(cupon->ConceptosImpresos()[0].monto, QString::fromLatin1(c.linea));
        EXPECT_EQ(cupon->Texto("QRLtotalRecibo"), QString::fromLatin1(c.total));
        EXPECT_EQ(cupon->Texto("QRLFechaVto"), QStringLiteral("10/01/2024"));
        EXPECT_EQ(cupon->Texto("QRLFechaEmision"), QStringLiteral("05/01/2024"));
        EXPECT_EQ(cupon->Texto("QRConcepto"), QStringLiteral("ALQUILER"));
        EXPECT_EQ(cupon->Texto("QRperiodo"), QStringLiteral("Enero de 2024"));
        EXPECT_TRUE(cupon->Visible("QRLDescOtros"));
        const QStringList textos = cupon->Maquetar().front().Textos();
        EXPECT_TRUE(textos.contains(QString::fromUtf8("Cupón de Pago")));
        EXPECT_TRUE(textos.contains(QString::fromLatin1(c.linea)));
    }
    EXPECT_EQ(Contador(), 41);
}

// The coupon names its month as the receipts do, June with a capital
// letter like the others: May 2026 paid, June is next.
TEST_F(CuponDePagoBD, ElMesDeJunioSeNombraComoLosDemas)
{
    Reloj::Fijar(QDateTime(QDate(2026, 6, 5), QTime(10, 0)));
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(ContratoDesdeMayo2026("JUN", 24, 1));
    DatosCupon d;
    auto cupon = ArmarCuponDePago(con(), a, &d);
    EXPECT_EQ(d.nroPago, 2);
    EXPECT_EQ(cupon->Texto("QRperiodo").toStdString(), "Junio de 2026");
}

// A month without lines prints no "Otros conceptos:" block; too many lines
// for the upper half end in one row "Otros conceptos" that sums the rest,
// so the printed rows still add up to the lines' total.
TEST_F(CuponDePagoBD, FilasQueNoCabenSeSumanEnLaUltima)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "1000";
    DatosInmueble di;
    di.codigo = "SIN";
    const int sin = ContratoCompleto(d, di);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(sin);
    auto vacio = ArmarCuponDePago(con(), a);
    EXPECT_TRUE(vacio->ConceptosImpresos().empty());
    EXPECT_FALSE(vacio->Visible("QRLDescOtros"));
    EXPECT_EQ(vacio->Texto("QRLtotalRecibo"), QStringLiteral("1.000,00"));

    DatosInmueble otro;
    otro.codigo = "MUCHOS";
    const int muchos = ContratoCompleto(d, otro);
    Importe suma;
    for (int i = 1; i <= 40; ++i) {
        GastoDeContrato(muchos, QString("Gasto %1").arg(i).toUtf8().constData(), "10.5", 1);
        suma += I("10.5");
    }
    a.Cargar(muchos);
    auto cupon = ArmarCuponDePago(con(), a);
    const auto filas = cupon->ConceptosImpresos();
    ASSERT_LT(filas.size(), 40u);
    EXPECT_EQ(filas.back().descripcion, QStringLiteral("Otros conceptos"));
    Importe impreso;
    for (const auto &f : filas)
        impreso += Importe::DesdeTexto(QString(f.monto).remove('.').replace(',', '.'));
    EXPECT_EQ(impreso, suma);
    EXPECT_EQ(cupon->Texto("QRLtotalRecibo"), FormatearImporte(I("1000") + suma, 2));
    // Everything stays in the upper half of the page, above the cut line.
    const PaginasInforme paginas = cupon->Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const ElementoMaquetado *corte = paginas.front().Buscar("QRLCorte");
    const ElementoMaquetado *total = paginas.front().Buscar("QRLtotalRecibo");
    ASSERT_TRUE(corte && total);
    EXPECT_LT(total->rect.bottom(), corte->rect.top());
}

// The coupon of a type that applies the billable cap, for a first month with
// fixed expenses: in place of the proportional discount it prints the cap's
// proration plus the expenses' share of the discount, as the receipts do.
// From May 16, 2026: rent 100 000, cap 90 000, expenses 15 000; 15 of 31
// days off: 90 000 x 15 / 31 + (115 000 - 100 000) x 15 / 31 = 43 548,3871 +
// 7 258,0645. The total is the money owed: 115 000 - 115 000 x 15 / 31.
TEST_F(CuponDePagoBD, PrimerMesConTopeYGastosFijos)
{
    Reloj::Fijar(QDateTime(QDate(2026, 5, 16), QTime(10, 0)));
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(ContratoDesdeMayo2026("CTOP", 24, 0, "90000"));
    auto cupon = ArmarCuponDePago(con(), a);
    std::vector<std::pair<QString, QString>> filas;
    for (const auto &f : cupon->ConceptosImpresos())
        filas.emplace_back(f.descripcion, f.monto);
    const std::vector<std::pair<QString, QString>> esperadas = {
        {"Expensas", "15.000,00"},
        {QString::fromUtf8("Descuento por proporcional en 15 días"), "-50.806,45"},
    };
    EXPECT_EQ(filas, esperadas);
    EXPECT_EQ(cupon->Texto("QRLtotalRecibo"), QStringLiteral("59.354,84"));
}
