// The owner receipt: the layout chosen by the agency's format, the copies,
// the generic layout's rows (which add up to its printed total), its period
// texts, the free detail and the "NC" owners' configuration.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "owners/prints/ImpresionPagoPropDoble.h"
#include "owners/prints/ImpresionPagoPropGenerico.h"
#include "owners/prints/ImpresionPagoPropMembrete.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "FrameWork/functions/FuncionesFecha.h"

namespace {

TEST(ReciboPropietario, LayoutSegunFormato)
{
    // Each row gives the inputs and the layout and copies expected from them. Format 10 shows how
    // the flags rank: `uno` or `libre` alone gives the unified double layout, neither gives the
    // plain double one, and `mail` wins over `uno` and gives "TFImpresionPagoPropGenerico2".
    // Format 11 tells `uno` from `libre`: only the first is unified.
    struct Caso {
        int formato;
        bool uno, libre, mail;
        const char *layout;
        bool copias;
    } casos[] = {
        {1, false, false, false, "TFImpresionPagoPropGenerico", true},
        {9, true, false, false, "TFImpresionPagoPropGenerico", true},
        {0, false, false, true, "TFImpresionPagoPropGenerico", true},
        {6, true, false, false, "TFImpresionPagoPropGenericoDoble", true},
        {7, false, false, false, "TFImpresionPagoPropFF", true},
        {8, false, false, false, "TFImpresionPagoPropFG", true},
        {10, true, false, false, "TFImpresionPagoPropGenericoDobleUnificado", false},
        {10, false, true, false, "TFImpresionPagoPropGenericoDobleUnificado", false},
        {10, false, false, false, "TFImpresionPagoPropGenericoDoble", true},
        {10, true, false, true, "TFImpresionPagoPropGenerico2", true},
        {11, true, false, false, "TFImpresionPagoPropDobleFAUnificado", false},
        {11, false, true, false, "TFImpresionPagoPropDobleFA", true},
        {12, true, false, false, "TFImpresionPagoPropGenerico2", true},
        {12, false, false, false, "TFImpresionPagoPropGenericoDoble", true},
    };
    for (const Caso &c : casos) {
        // The last argument stays true in every case, so a false `conCopias` can only come from
        // the layout chosen. In the table that happens in the three rows whose layout is a unified
        // one.
        const EleccionReciboPropietario e = ElegirReciboPropietario(c.formato, c.uno, c.libre, c.mail, true);
        // The streamed values print run together when a case fails: format 10 with only `uno` set
        // reads "10truefalsefalse".
        EXPECT_EQ(e.layout.toStdString(), c.layout) << c.formato << c.uno << c.libre << c.mail;
        EXPECT_EQ(e.conCopias, c.copias) << c.formato << c.uno << c.libre << c.mail;
    }
}

// Checks the pieces a row's period is built from: the days of a partial month, the months and
// years, and the payment number. Each piece carries its own spaces, so the callers join them with
// a plain +.
TEST(ReciboPropietario, TextosDelPeriodo)
{
    // Arguments go first month, last month, first year, last year. Equal years print once, and a
    // last month of 0 means a single month.
    EXPECT_EQ(DescripcionPeriodo(3, 5, 2024, 2024), "Marzo ... Mayo 2024");
    EXPECT_EQ(DescripcionPeriodo(12, 2, 2023, 2024), "Diciembre ... Febrero 2023 ... 2024");
    EXPECT_EQ(DescripcionPeriodo(7, 0, 2024, 0), "Julio 2024");
    EXPECT_EQ(DescripcionNroPago(1, 24), " [ pago 1 / 24 ] ");
    // A contract length of 0 drops the "/ n" part instead of printing "7 / 0".
    EXPECT_EQ(DescripcionNroPago(7, 0), " [ pago 7 ] ");

    // The contract starts on March 17, so payment 1 covers the 17th to the 31st, both included: 31
    // - 17 + 1 = 15 days.
    TAlquiler a;
    a.fecha = QDate(2024, 3, 17);
    a.duracionContrato = 24;
    DatosDeCobro d;
    EXPECT_EQ(DiasProporcionales(a, d, 1, 3, 2024) + DescripcionPeriodo(3, 0, 2024, 0) + DescripcionNroPago(1, 24),
              "15 días de Marzo 2024 [ pago 1 / 24 ] ");
    a.fecha = QDate(2024, 3, 1);
    // A start on the 1st makes the first month whole, and the prefix is then empty rather than "31
    // días de ".
    EXPECT_EQ(DiasProporcionales(a, d, 1, 3, 2024), "");
    // Started on the 10th, it ends on the 9th of its last month.
    a.fecha = QDate(2024, 3, 10);
    // Twelve months from March 10, 2024 spill into a 13th payment, March 2025, which covers only
    // the days up to the 9th.
    a.duracionContrato = 12;
    EXPECT_EQ(DiasProporcionales(a, d, 13, 3, 2025), "9 días de ");
    // Payment 6 of a contract begun in March falls in August. Rescinded on August 20, it counts
    // the days from the 1st to that date, 20, though the contract's own end is still months away.
    d.nroPagoRescision = 6;
    d.fechaRescision = QDate(2024, 8, 20);
    EXPECT_EQ(DiasProporcionales(a, d, 6, 8, 2024), "20 días de ");
}

// Adds to the owners' database fixture the agency whose name the receipts print, and a lookup of
// printed texts by element name.
class ReciboPropietarioBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so this one
        // has to stop by itself before it uses `idEmpresa`.
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->telefonos = QStringLiteral("4444-5555");
        // The receipts are not handed the agency: they read it from this global, so it must be set
        // before a page is laid out.
        EmpresaActual = empresa;
    }

    static QStringList textos(const PaginasInforme &p, TipoBanda banda)
    {
        QStringList t;
        for (const PaginaMaquetada &pag : p)
            for (const ElementoMaquetado *e : pag.DeBanda(banda))
                t << e->texto;
        return t;
    }
    // Returns the text of the first element with that name, in page order. A missing element and
    // an empty one both give an empty string, so tests of absence call `Buscar` and compare with
    // nullptr.
    static QString texto(const PaginasInforme &p, const QString &nombre)
    {
        for (const PaginaMaquetada &pag : p)
            if (const ElementoMaquetado *e = pag.Buscar(nombre))
                return e->texto;
        return {};
    }
};

// A rent over its billable cap (of a property type that applies the cap:
// the rent above it prints on a row of its own), an expense
// transferred to the owner (one positive, one negative), an expense whose
// voucher is handed over, and an item: the rows printed add up to the total
// printed.
TEST_F(ReciboPropietarioBD, LasFilasSumanElTotalImpreso)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int a = ContratoDe("A1", "1000", false, "800");
    const int p = Cobrado(a, 3);
    const int generico = IdGastoFijoGenerico("A", &con());
    // Picks an expense type outside the four codes listed, so that "Luz" and "Bonificación" are
    // ordinary expenses and only the "ABSA" line, of code 'A', can bring the "(*)" mark.
    const int otro = con().Escalar("SELECT MIN(idGastoFijoGenerico) FROM GastosFijosGenericos WHERE codigo NOT IN "
                                   "('F', 'H', 'B', 'A')").toInt();
    // The last two numbers are the voucher handed over and the amount transferred. "ABSA" has the
    // first without the second, so its 30 marks the rent's row but adds to no amount.
    for (const auto &[desc, monto, idGen, entrega, traslada] :
         std::vector<std::tuple<QString, const char *, int, int, int>>{{"Luz", "150", otro, 0, 1},
                                                                      {"Bonificación", "-50", otro, 0, 1},
                                                                      {"ABSA", "30", generico, 1, 0}})
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) VALUES (:p, :d, :m, :g, :e, :t, 0)",
                        {{"p", p}, {"d", desc}, {"m", Dinero(monto)}, {"g", idGen}, {"e", entrega}, {"t", traslada}});
    // The lines were inserted straight into the table, so the payment's stored total is brought in
    // step by hand: 1000 + 150 - 50 + 30 = 1130, kept as an integer with four decimals.
    con().Modificar("UPDATE PagosAlquilerEnc SET total = 1130 * 10000 WHERE idPago = :p", {{"p", p}});

    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({p});
    dm.AgregarDeduccion("Arreglo de canilla", I("-40"));
    // By hand: 1000 of rent + 150 - 50 - 40 = 1060, which the four rows must also reach: 950 - 50
    // + 200 - 40.
    const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
    const int id = dm.Asentar(Asiento(3), UnaClave());

    TFImpresionPagoPropGenerico r;
    r.CargarPago(id, false, &con());
    r.SetTotales({t.Total(), t.honorarios, t.pagar});
    // An ASSERT, since the checks below index the rows up to 3 and must not run on a shorter list.
    ASSERT_EQ(r.Filas().size(), 4);
    EXPECT_EQ(r.Filas().at(0).importe, I("950")) << "the rent to its cap with the positive expense: 800 + 150";
    EXPECT_TRUE(r.Filas().at(0).periodo.contains(" + Luz ( 150,00 ) ")) << r.Filas().at(0).periodo.toStdString();
    EXPECT_EQ(r.Filas().at(0).absa, "(*)");
    // A negative expense gets its own row, while the positive one is folded into the rent's row,
    // in both its text and its amount.
    EXPECT_EQ(r.Filas().at(1).periodo, "Bonificación");
    EXPECT_EQ(r.Filas().at(2).periodo, "Complemento por tope facturable");
    EXPECT_EQ(r.Filas().at(2).importe, I("200"));
    EXPECT_EQ(r.Filas().at(3).importe, I("-40"));
    EXPECT_EQ(r.TotalFilas(), t.Total());

    // From here the check is on the laid-out text, not the rows in memory. Each printed amount is
    // read back by dropping the thousands dots and turning the comma into a point: "1.060,00"
    // becomes 1060.00.
    const PaginasInforme paginas = r.Maquetar();
    Importe impreso;
    for (const PaginaMaquetada &pag : paginas)
        for (const ElementoMaquetado *e : pag.DeBanda(TipoBanda::Detalle))
            if (e->nombre == "QRDBImporte")
                impreso += Importe::DesdeTexto(QString(e->texto).remove('.').replace(',', '.'));
    EXPECT_EQ(FormatearImporte(impreso, 2), texto(paginas, "QLTotal"));
    EXPECT_EQ(texto(paginas, "QLABSAPago"), "(*) Se entrega ABSA Pago");
    EXPECT_EQ(texto(paginas, "QRLEmpresa"), "Inmobiliaria Núñez");

    // Printed with copies: the original and one page per duplicate.
    EXPECT_EQ(r.PaginasDeImpresion(true, 2).size(), 3 * paginas.size());
    // Zero duplicates leaves the original alone, even with copies switched on.
    EXPECT_EQ(r.PaginasDeImpresion(true, 0).size(), paginas.size());
}

// A rent above its billable cap, on the agency's fee receipt and on the
// owner's double receipt: a property type that applies the cap prints the
// rent up to the cap on the rent's row and the rest apart (cap 50 000, rent
// 60 000: 50 000 and 10 000); one that does not prints the rent whole on one
// row. The totals are the stored ones: 60 000 collected, fees at 2,5 % of
// 50 000 = 1 250 when the type applies the cap, of 60 000 = 1 500 when it
// does not.
TEST_F(ReciboPropietarioBD, AlquilerSobreElTopeEnAmbosFormatos)
{
    // `pagado` is the total less the fees: 60 000 - 1 250 = 58 750 with the cap applied, 60 000 -
    // 1 500 = 58 500 without it. The `Impresos` texts are the same amounts as the page shows them.
    struct Caso {
        int aplicaTope;
        const char *honorarios, *pagado, *honorariosImpresos, *pagadoImpreso;
        QList<Importe> filas;
    } casos[] = {
        {1, "1250", "58750", "1.250,00", "58.750,00", {I("50000"), I("10000")}}, // 50 000 + 10 000 = 60 000
        {0, "1500", "58500", "1.500,00", "58.500,00", {I("60000")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aplicaTope);
        // Changes all the company's property types, so it holds whichever type the contract gets,
        // and goes before the contract, its collection and its posting, which each pass makes
        // anew.
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :t WHERE idEmpresa = :e",
                        {{"t", c.aplicaTope}, {"e", idEmpresa}});
        const int a = ContratoDe(QString("T%1").arg(c.aplicaTope), "60000", false, "50000");
        const int p = Cobrado(a, 3, "60000");
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos({p});
        const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
        EXPECT_EQ(t.Total(), I("60000"));
        EXPECT_EQ(t.honorarios, I(c.honorarios));
        EXPECT_EQ(t.pagar, I(c.pagado));
        const int id = dm.Asentar(Asiento(3), UnaClave());

        TFImpresionPagoPropGenerico generico;
        generico.CargarPago(id, false, &con());
        generico.SetTotales({t.Total(), t.honorarios, t.pagar});
        QList<Importe> filasGenerico;
        for (const FilaReciboPropietario &f : generico.Filas())
            filasGenerico << f.importe;
        EXPECT_EQ(filasGenerico, c.filas);
        if (c.filas.size() == 2)
            EXPECT_EQ(generico.Filas().at(1).periodo, "Complemento por tope facturable");
        const PaginasInforme g = generico.Maquetar();
        EXPECT_EQ(texto(g, "QLTotal"), "60.000,00");
        EXPECT_EQ(texto(g, "QLHonorarios"), c.honorariosImpresos);
        EXPECT_EQ(texto(g, "QLPagadoAlProp"), c.pagadoImpreso);
        // Compares two booleans, so the text must also be absent when the rent prints whole.
        EXPECT_EQ(g.front().Textos().contains("Complemento por tope facturable"), c.filas.size() == 2);

        // This receipt gets its totals, owner and period through this structure, where the generic
        // one got them from `CargarPago` and `SetTotales`.
        DatosImpresionReciboPropietario d;
        d.idPago = id;
        d.total = t.Total();
        d.honorarios = t.honorarios;
        d.pagado = t.pagar;
        d.idPropietario = propietario;
        d.fecha = QDate(2024, 7, 5);
        d.idCondIva = "RI";
        d.mes = 3;
        d.anio = 2024;
        std::unique_ptr<TFImpresionPagoPropBase> doble =
            CrearReciboPropietario("TFImpresionPagoPropGenericoDoble", d, &con());
        // The factory returns the base type, and the cast reaches the double layout's rows. The
        // pointer only looks: `doble` keeps ownership.
        auto *filas = dynamic_cast<TFImpresionPagoPropDoble *>(doble.get());
        ASSERT_NE(filas, nullptr);
        QList<Importe> importes;
        // The double layout also has rows of text without an amount, which are left out so that
        // the list compares with the generic one's.
        for (const FilaReciboPropietario &f : filas->Filas())
            if (f.conImporte)
                importes << f.importe;
        EXPECT_EQ(importes, c.filas);
        const PaginasInforme p2 = doble->Imprimir();
        EXPECT_EQ(texto(p2, "QRLTotalLiquidacion"), "60.000,00");
        EXPECT_EQ(texto(p2, "QRLHonorarios"), c.honorariosImpresos);
        EXPECT_EQ(texto(p2, "QRLPagado"), c.pagadoImpreso);
        const QStringList impresos = p2.front().Textos();
        EXPECT_EQ(impresos.contains("Complemento por tope facturable"), c.filas.size() == 2)
            << impresos.join('|').toStdString();
        for (const Importe &f : c.filas)
            EXPECT_TRUE(impresos.contains(FormatearImporte(f, 2))) << impresos.join('|').toStdString();
    }
}

// A free detail prints in rows of 70 characters with the amount once, and
// no empty row; fees invoiced apart print as zero.
TEST_F(ReciboPropietarioBD, DetalleLibreYHonorariosFacturadosAparte)
{
    TFImpresionPagoPropGenerico r;
    r.SetMontoEnLetras("cien");
    EXPECT_EQ(texto(r.Maquetar(), "QRLMontoEnLetras"), "Pesos cien");
    r.SetDetalleLibre(QString(150, 'x'), I("5000"));
    // 150 characters make rows of 70, 70 and 10. The total stays 5000, not 15 000, because the
    // amount goes on one row only.
    ASSERT_EQ(r.Filas().size(), 3);
    EXPECT_EQ(r.Filas().at(2).inmueble.size(), 10);
    EXPECT_EQ(r.TotalFilas(), I("5000"));
    // An exact multiple of 70 must not leave an empty third row. The count of 2 also shows that a
    // new detail replaces the earlier one instead of adding to it.
    r.SetDetalleLibre(QString(140, 'y'), I("5000"));
    EXPECT_EQ(r.Filas().size(), 2);

    TFImpresionPagoPropGenerico sin;
    // The second argument marks the fees as invoiced apart. The 50 and "cincuenta" set afterwards
    // then print as "0,00" and "cero.", while the total of 1.000,00 is untouched.
    sin.CargarPago(0, true, &con());
    sin.SetTotales({I("1000"), I("50"), I("950")});
    sin.SetMontoEnLetras("cincuenta");
    const PaginasInforme p = sin.Maquetar();
    EXPECT_EQ(texto(p, "QLHonorarios"), "0,00");
    EXPECT_EQ(texto(p, "QRLMontoEnLetras"), "cero.");
    EXPECT_EQ(texto(p, "QLTotal"), "1.000,00");
}

// An "NC" owner of an agency that does not print fees gets the rents without
// amounts; only "TOTAL" keeps its value.
TEST_F(ReciboPropietarioBD, PropietarioNoCategorizadoSinImportes)
{
    con().Modificar("INSERT INTO ConfiguracionIVA (idEmpresa, idCondIva, imprimeHonorarios) VALUES (:e, 'NC', 0)",
                    {{"e", idEmpresa}});
    TFImpresionPagoPropGenerico r;
    r.SetTotales({I("1000"), I("50"), I("950")});
    // Reads the row inserted above for this condition, and must run before `Maquetar` for the page
    // to come out without the amounts.
    r.ConfigurarSegunCondicionIva("NC", &con());
    const PaginasInforme p = r.Maquetar();
    EXPECT_EQ(texto(p, "QRLabel13"), "Detalle de Inmuebles liquidados:");
    EXPECT_TRUE(p.front().Buscar("QLTotal") == nullptr);
    EXPECT_TRUE(p.front().Buscar("QRLMontoEnLetras") == nullptr);
    // The value kept is the third total, the 950 paid to the owner, not the 1000 collected.
    // Printing the latter beside it would give away the fees.
    EXPECT_EQ(texto(p, "QRLTotal"), "950,00");
    EXPECT_EQ(texto(p, "QRLTituloTOTAL"), "TOTAL");
}
}
