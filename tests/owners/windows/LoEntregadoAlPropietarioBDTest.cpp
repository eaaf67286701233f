// What an owner was handed reads the same wherever it is shown, on both
// engines: "Caja Alquileres" lists a settlement's owner payments with the
// expenses the settlement transferred apart with them, so that its owner
// payments add up to the settlement and the net rental cash is the same by
// either list; and the rows an owner receipt prints add up, to the cent, to
// the total it prints, in every layout, for a range and for its months paid
// one at a time.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/RangosYSusMeses.h"
#include "owners/RecibosImpresos.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "cash_sales/engine/CajaAlquileres.h"
#include "cash_sales/engine/DMCaja.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "plataforma/Reloj.h"

#include <QCheckBox>
#include <QRegularExpression>

namespace {

class LoEntregadoAlPropietarioBD : public ConServiciosGrabados<BaseRangosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseRangosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        FijarConexionPrincipal([this] { return &con(); });
        UsuarioActual.idGrupo = 1;
        SerieAgencia(1, 0);
        formatoAntes = ParametrosEmpresa.idFormatoImpPagoProp;
    }
    void TearDown() override
    {
        ParametrosEmpresa.idFormatoImpPagoProp = formatoAntes;
        Modal::DesengancharTodo();
        FijarConexionPrincipal({});
        ConServiciosGrabados<BaseRangosBD>::TearDown();
    }

    // The twins of a case: the months before the range paid one at a time on
    // both, then the range on one and its months one at a time on the other.
    struct Gemelos {
        QList<int> rango, meses; // tenant payments of each
    };
    Gemelos Cobrar(const CasoDeRango &c, const QString &codigo)
    {
        const QDate fecha(c.inicio.year(), c.inicio.month(), 5);
        Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
        const int rango = ContratoDelCaso(codigo + "R", c);
        const int uno = ContratoDelCaso(codigo + "U", c);
        Gemelos g;
        for (int k = 1; k <= c.pagadosAntes; ++k) {
            g.rango << CobrarUnMes(rango, fecha);
            g.meses << CobrarUnMes(uno, fecha);
        }
        g.rango << CobrarVariosMeses(rango, c.hasta, fecha);
        for (int k = c.desde; k <= c.hasta; ++k)
            g.meses << CobrarUnMes(uno, fecha);
        return g;
    }

    // The settlement of tenant payments `ids` (pagosPorFactura rents an
    // invoice) posted on `fecha`.
    int Liquidar(const QList<int> &ids, int pagosPorFactura, const QDate &fecha)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(ids);
        TLiquidacionPropietario::DatosGeneracion g;
        g.pagosPorFactura = pagosPorFactura;
        g.idPropietario = propietario;
        g.idCondIVA = "RI";
        g.fecha = fecha;
        l.Generar(g);
        TLiquidacionPropietario::DatosAsiento d;
        d.fecha = fecha;
        GrabacionUnica clave = UnaClave();
        return l.Asentar(d, clave);
    }

    static Importe Suma(const Dataset &d, const char *clave, const QList<int> &ids, const char *campo)
    {
        Importe s;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            if (ids.contains(d.Valor(i, QString::fromLatin1(clave)).toInt()))
                s += Importe::DesdeVariant(d.Valor(i, QString::fromLatin1(campo)));
        return s;
    }

    static QStringList Totales(const Dataset &d)
    {
        QStringList t;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            t << d.Valor(i, "Moneda").toString() + " " +
                     FormatearImporte(Importe::DesdeVariant(d.Valor(i, "Total")), 4);
        return t;
    }

    QList<int> PagosDeLaLiquidacion(int idLiquidacion)
    {
        QList<int> r;
        QSqlQuery q = con().Ejecutar("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l ORDER BY idPago",
                                     {{"l", idLiquidacion}});
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }

    // The owner payment that carries tenant payment idPagoInquilino.
    int PagoAlPropietarioDe(int idPagoInquilino)
    {
        return Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPagoInquilino}})
            .toInt();
    }

    int formatoAntes = 0;
};

// From February 10, 2027, 12 months, the four kinds of expenses: month 1
// transfers 2 714,2857 apart (the expense only in the commission, prorated
// into the rent and out again), month 13 (February 2028 up to the 9th)
// 1 285,7143: 4 000. A settlement of one invoice hands over 1 380 081,0388
// (its rents in the cents the tenant paid), on the range 2 to 13 as on its
// months; "Caja Alquileres" lists its owner
// payment with that, not 4 000 less. With an invoice a rent, each owner
// payment is listed with its own transferred expenses. Either way the owner
// payments add up to the settlement, and the net rental cash by either list
// is the same. The book lists each owner payment in cents (2 714,29 and
// 1 285,71 apart).
TEST_F(LoEntregadoAlPropietarioBD, LaCajaLeeLoQueEntregoLaLiquidacion)
{
    const CasoDeRango caso{"", QDate(2027, 2, 10), 12, CasoDeRango::Todos, false, "0", 0, 0, {}, 1, 2, 13, "", "", ""};
    const Gemelos g = Cobrar(caso, "CJ");
    const QDate dia(2028, 3, 1);
    Reloj::Fijar(QDateTime(dia, QTime(10, 0)));
    struct Liquidada {
        const char *nombre;
        int id;
    } liquidadas[] = {
        {"el rango, una factura", Liquidar(g.rango, 9999, dia)},
        {"los meses, una factura por renta", Liquidar(g.meses, 1, dia)},
    };
    TFDMCaja caja(nullptr, &con());
    caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), {-1, dia, dia});
    for (const Liquidada &l : liquidadas) {
        SCOPED_TRACE(l.nombre);
        ASSERT_GT(l.id, 0);
        const Importe total =
            ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", l.id}});
        EXPECT_EQ(ACentavos(total), I("1380081.04"));
        const QList<int> pagos = PagosDeLaLiquidacion(l.id);
        ASSERT_EQ(pagos.size(), l.id == liquidadas[0].id ? 1 : 13);
        EXPECT_EQ(Suma(*caja.qLiquidacionesAProp, "idLiquidacion", {l.id}, "Monto"), total);
        EXPECT_EQ(Suma(*caja.qpagosAProp, "idPago", pagos, "Monto"), ACentavos(total)) << "listed in cents";
    }
    // The months' settlement: each owner payment its rows less its fees,
    // with its own transferred expenses.
    const auto aparte = [&](int idPagoInquilino) {
        const QList<int> id = {PagoAlPropietarioDe(idPagoInquilino)};
        return Suma(*caja.qpagosAProp, "idPago", id, "Monto") - Suma(*caja.qpagosAProp, "idPago", id, "total") +
               Suma(*caja.qpagosAProp, "idPago", id, "Honorarios");
    };
    EXPECT_EQ(aparte(g.meses.first()), I("2714.29"));
    EXPECT_EQ(aparte(g.meses.at(1)), Importe());
    EXPECT_EQ(aparte(g.meses.last()), I("1285.71"));
    EXPECT_EQ(Totales(*caja.qTotalesAlq), Totales(*caja.qTotalesLiquidacion));
}

// From January 12, 2027, the owner's expense of 20 000 a month with the rent
// of 100 000: January charges 20 of its 31 days. Months 1 to 3 hand over
// 100 000 x 82 / 31 = 264 516,1290 of rent and 20 000 x 82 / 31 =
// 52 903,2258 of the expense: 317 419,3548, printed 317 419,35. Each
// receipt layout's rows, printed, add up to the total it prints (with the
// fees under every rent, to what it paid), for the range and for its months
// one at a time, from "Pagarle al Propietario" and from a settlement.
TEST_F(LoEntregadoAlPropietarioBD, LasFilasDelReciboSumanSuTotal)
{
    const CasoDeRango caso{"", QDate(2027, 1, 12), 12, CasoDeRango::DelPropietario, false, "0", 0, 0, {}, 0, 1, 3,
                           "", "", ""};
    const Gemelos g = Cobrar(caso, "RC");
    Reloj::Fijar(QDateTime(QDate(2027, 4, 1), QTime(10, 0)));
    struct Pago {
        const char *nombre;
        int idPago;
    };
    QList<Pago> pagos;
    for (const auto &[nombre, ids] : {std::pair{"el rango", g.rango}, std::pair{"los meses", g.meses}}) {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos(ids);
        pagos.append({nombre, dm.Asentar(Asiento(), UnaClave())});
    }
    // The same months settled, on the twins' next contracts.
    const Gemelos h = Cobrar(caso, "RL");
    const QDate dia(2027, 4, 2);
    Reloj::Fijar(QDateTime(dia, QTime(10, 0)));
    pagos.append({"el rango liquidado", PagosDeLaLiquidacion(Liquidar(h.rango, 9999, dia)).value(0)});
    pagos.append({"los meses liquidados", PagosDeLaLiquidacion(Liquidar(h.meses, 9999, dia)).value(0)});

    struct Formato {
        int formato;
        const char *total; // the element printing what the rows add up to
    } formatos[] = {{1, "QLTotal"}, {6, "QRLTotalLiquidacion"}, {7, "QRLTotal"}, {10, "QRLTotalLiquidacion"},
                    {11, "QRLTotalLiquidacion"}, {12, "QRLTotalLiquidacion"}};
    bool algunoConCentavos = false;
    for (const Pago &p : pagos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_GT(p.idPago, 0);
        TFPagoAPropietarioABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar("D", p.idPago);
        for (const Formato &f : formatos) {
            SCOPED_TRACE(f.formato);
            ParametrosEmpresa.idFormatoImpPagoProp = f.formato;
            bool copias = false;
            const PaginasInforme impreso = detalle.CrearImpresion(copias)->Imprimir();
            ASSERT_FALSE(impreso.empty());
            const QString total = TextoImpreso(impreso, f.total);
            ASSERT_FALSE(total.isEmpty());
            EXPECT_EQ(FormatearImporte(SumaFilasImpresas(impreso), 2), total);
            algunoConCentavos |= total.endsWith(",35");
        }
        // With the fees under every rent, the rows add up to what was paid.
        ParametrosEmpresa.idFormatoImpPagoProp = 6;
        detalle.CBHonorariosPorAlquiler->setChecked(true);
        bool copias = false;
        const PaginasInforme conHonorarios = detalle.CrearImpresion(copias)->Imprimir();
        EXPECT_EQ(FormatearImporte(SumaFilasImpresas(conHonorarios), 2), TextoImpreso(conHonorarios, "QRLPagado"));
        detalle.CBHonorariosPorAlquiler->setChecked(false);

        // The grid layout: its rents and credits less its debits and the
        // administration are its "TOTAL A COBRAR", what was paid.
        ParametrosEmpresa.idFormatoImpPagoProp = 8;
        const PaginasInforme grilla = detalle.CrearImpresion(copias)->Imprimir();
        ASSERT_FALSE(grilla.empty());
        const QRegularExpression suma("^QRLImporte(Cred)?\\d+$"), resta("^QRLImporteDeb\\d+$");
        Importe s = -Leido(TextoImpreso(grilla, "QRLAdministracion"));
        for (const ElementoMaquetado &e : grilla.front().elementos) {
            if (e.texto.isEmpty())
                continue;
            if (suma.match(e.nombre).hasMatch())
                s += Leido(e.texto);
            else if (resta.match(e.nombre).hasMatch())
                s -= Leido(e.texto);
        }
        EXPECT_EQ(FormatearImporte(s, 2), TextoImpreso(grilla, "QRLTotalACobrar"));
        EXPECT_EQ(TextoImpreso(grilla, "QRLTotalACobrar"), detalle.LPagar->text());
    }
    EXPECT_TRUE(algunoConCentavos) << "the receipts print 317 419,35";
}

// The same months from January 12, 2027 with the fee of 5 % on the rent:
// handed 317 419,3548, in the cents the tenant paid 317 419,35 (77 419,35 +
// 120 000 + 120 000), less fees of 13 225,8065 (or 13 225,8064 month by
// month), 304 193,5435, paid 304 193,54. Every total shown or printed is the
// sum of the figures shown above it: the settlement window's incomes and
// expenses (rows and footer), the owner payment window's total less its
// fees, and each receipt's total less its fees; the total and what was paid
// are what the cash book counts, the fees what lies between (13 225,81).
TEST_F(LoEntregadoAlPropietarioBD, LosTotalesSonLaSumaDeLoMostrado)
{
    const CasoDeRango caso{"", QDate(2027, 1, 12), 12, CasoDeRango::DelPropietario, false, "0", 0, 0, {}, 0, 1, 3,
                           "", "", ""};
    const Gemelos g = Cobrar(caso, "TS");
    const QDate dia(2027, 4, 2);
    Reloj::Fijar(QDateTime(dia, QTime(10, 0)));
    const int idLiquidacion = Liquidar(g.rango, 9999, dia);
    ASSERT_GT(idLiquidacion, 0);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos(g.meses);
    const int idPagoMeses = dm.Asentar(Asiento(), UnaClave());
    ASSERT_GT(idPagoMeses, 0);

    // The settlement window: each group's rows shown add up to its footer,
    // and incomes less expenses shown to the total shown.
    {
        TFLiquidacionPropABM v;
        v.SetConexion(&con());
        v.Inicializar("D", idLiquidacion);
        const auto sumaGrilla = [](TDBSortGrid *grilla) {
            Importe s;
            for (int f = 0; f < grilla->model()->rowCount(); ++f)
                s += Leido(grilla->model()->index(f, 1).data().toString());
            return s;
        };
        ASSERT_EQ(v.DBGIngresos->model()->rowCount(), 1);
        EXPECT_EQ(FormatearImporte(sumaGrilla(v.DBGIngresos), 2), v.LIngresos->text());
        EXPECT_EQ(FormatearImporte(sumaGrilla(v.DBGEgresos), 2), v.LEgresos->text());
        EXPECT_EQ(Leido(v.LIngresos->text()) - Leido(v.LEgresos->text()), Leido(v.LTotal->text()));
        const Importe total =
            ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", idLiquidacion}});
        EXPECT_NE(total, total.Redondear(2, ModoRedondeo::MitadLejosDeCero)) << "a fraction of a cent";
        EXPECT_EQ(v.LTotal->text(), FormatearImporte(total, 2));
        EXPECT_EQ(v.LIngresos->text(), "317.419,35");
        EXPECT_EQ(v.LEgresos->text(), "13.225,81");
    }

    struct Pago {
        const char *nombre;
        int idPago;
    } pagos[] = {{"la liquidación", PagosDeLaLiquidacion(idLiquidacion).value(0)}, {"los meses", idPagoMeses}};
    // The receipts printing the total, the fees and what was paid.
    struct Formato {
        int formato;
        const char *total, *honorarios, *pagado;
    } formatos[] = {{1, "QLTotal", "QLHonorarios", "QLPagadoAlProp"},
                    {6, "QRLTotalLiquidacion", "QRLHonorarios", "QRLPagado"},
                    {10, "QRLTotalLiquidacion", "QRLHonorarios", "QRLPagado"},
                    {11, "QRLTotalLiquidacion", "QRLHonorarios", "QRLPagado"},
                    {12, "QRLTotalLiquidacion", "QRLHonorarios", "QRLPagado"}};
    for (const Pago &p : pagos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_GT(p.idPago, 0);
        const QString entregado = FormatearImporte(
            ImporteSQL("SELECT " + SqlEntregadoPagoPropietario("PP") + " FROM PagosAlquilerPropEnc PP WHERE "
                       "PP.idPago = :p",
                       {{"p", p.idPago}}),
            2);
        EXPECT_EQ(entregado, "304.193,54");
        TFPagoAPropietarioABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar("D", p.idPago);
        EXPECT_EQ(detalle.LPagar->text(), entregado);
        EXPECT_EQ(detalle.LTotal->text(), "317.419,35");
        EXPECT_EQ(Leido(detalle.LTotal->text()) - detalle.FEHonorarios->GetImporte(), Leido(detalle.LPagar->text()));
        // The rents' rows add up to the total and the fees shown under them.
        Importe rentas, comisiones;
        QAbstractItemModel *grilla = detalle.DBGAlquileres->model();
        for (int f = 0; f < grilla->rowCount(); ++f) {
            rentas += Leido(grilla->index(f, 2).data().toString());
            comisiones += Leido(grilla->index(f, 4).data().toString());
        }
        EXPECT_EQ(rentas, Leido(detalle.LTotal->text()));
        EXPECT_EQ(comisiones, detalle.FEHonorarios->GetImporte());
        for (const Formato &f : formatos) {
            SCOPED_TRACE(f.formato);
            ParametrosEmpresa.idFormatoImpPagoProp = f.formato;
            bool copias = false;
            const PaginasInforme impreso = detalle.CrearImpresion(copias)->Imprimir();
            ASSERT_FALSE(impreso.empty());
            const QString total = TextoImpreso(impreso, f.total), honorarios = TextoImpreso(impreso, f.honorarios),
                          pagado = TextoImpreso(impreso, f.pagado);
            ASSERT_FALSE(total.isEmpty() || honorarios.isEmpty() || pagado.isEmpty());
            EXPECT_EQ(pagado, entregado);
            EXPECT_EQ(total, "317.419,35");
            EXPECT_EQ(Leido(total) - Leido(honorarios), Leido(pagado));
            EXPECT_EQ(FormatearImporte(SumaFilasImpresas(impreso), 2), total);
        }
    }
}

} // namespace
