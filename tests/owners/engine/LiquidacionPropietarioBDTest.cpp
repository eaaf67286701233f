// The settlement engine: the invoice rule under the billable cap, invoices
// of a limited number of rents, programmed owner concepts applied once,
// VAT on the fees, and the posting in one transaction.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "cash_sales/engine/CajaAlquileres.h"
#include "owners/engine/LiquidacionDesdeConsola.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "shell/domain/ClassAlquiler.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The first fill of the fees withheld, as databases brought up to date by
// it ran it: a settlement of several invoices got its own commissions only
// when they added up to its fee rows.
const QString PrimerLlenadoDeRetenidos = QStringLiteral(R"(
UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = honorariosInmo
WHERE honorariosRetenidos IS NULL;

UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = COALESCE((
    SELECT SUM(E.monto) FROM EgresosLiquidacion E
    WHERE E.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion AND RTRIM(E.descripcion) = 'Honorarios'), 0)
WHERE idLiquidacion IS NOT NULL
  AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion) = 1;

UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = COALESCE(ivaHonorarios, 0) + (
    SELECT SUM(R.comision) FROM RentasPagoPropietario R WHERE R.idPagoAlquilerProp = PagosAlquilerPropEnc.idPago)
WHERE idLiquidacion IS NOT NULL
  AND COALESCE(detalleLibre, 0) = 0
  AND (SELECT COUNT(*) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion) > 1
  AND NOT EXISTS (SELECT 1 FROM PagosAlquilerPropEnc P
                  WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion
                    AND NOT EXISTS (SELECT 1 FROM RentasPagoPropietario R WHERE R.idPagoAlquilerProp = P.idPago))
  AND (SELECT SUM(R.comision) FROM RentasPagoPropietario R
       INNER JOIN PagosAlquilerPropEnc P ON (P.idPago = R.idPagoAlquilerProp)
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion)
    + (SELECT SUM(COALESCE(P.ivaHonorarios, 0)) FROM PagosAlquilerPropEnc P
       WHERE P.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion)
    = (SELECT SUM(E.monto) FROM EgresosLiquidacion E
       WHERE E.idLiquidacion = PagosAlquilerPropEnc.idLiquidacion AND RTRIM(E.descripcion) = 'Honorarios');
)");

class LiquidacionPropietarioBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        ParametrosEmpresa.permitirLiquidacionNegativa = false;
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
    }

    TLiquidacionPropietario::DatosGeneracion Datos(int mes, int mesHasta = 0, int porFactura = 9999)
    {
        TLiquidacionPropietario::DatosGeneracion d;
        d.pagosPorFactura = porFactura;
        d.idPropietario = propietario;
        d.idCondIVA = "RI";
        d.periodo = {mes, 2024, mesHasta, mesHasta ? 2024 : 0};
        d.fecha = QDate(2024, 7, 5);
        return d;
    }

    void SwitchDelTope(bool aplica)
    {
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", aplica ? 1 : 0}, {"e", idEmpresa}});
    }

    int ConceptoPropietario(int idAlquiler, int mes, const char *monto, const QString &descripcion)
    {
        return con()
            .Escalar("INSERT INTO ConceptosProgramadosPropietarios (idAlquiler, descripcion, monto, mes, anio) "
                     "VALUES (:a, :d, :m, :mes, 2024) RETURNING idConcepto",
                     {{"a", idAlquiler}, {"d", descripcion}, {"m", Dinero(monto)}, {"mes", mes}})
            .toInt();
    }

    // The rows a settlement touches, as text.
    QString Estado()
    {
        const char *consultas[] = {
            "SELECT idPago, idPagoApropietario, pagado FROM PagosAlquilerEnc ORDER BY idPago",
            "SELECT idConcepto, idPagoAplicado FROM ConceptosProgramadosPropietarios ORDER BY idConcepto",
            "SELECT idConcepto, idPagoAplicado FROM ConceptosProgramadosInquilinos ORDER BY idConcepto",
            "SELECT idAdelanto, idPagoAplicado FROM AdelantosAlquiler ORDER BY idAdelanto",
            "SELECT idAlquiler, activo FROM Alquileres ORDER BY idAlquiler",
            "SELECT COUNT(*) FROM PagosAlquilerPropEnc",
            "SELECT COUNT(*) FROM PagosAlquilerPropDet",
            "SELECT COUNT(*) FROM RentasPagoPropietario",
            "SELECT COUNT(*) FROM PagosAlquilerDet",
            "SELECT COUNT(*) FROM MovimientosCtaCte",
            "SELECT COUNT(*) FROM LiquidacionesPropietarios",
            "SELECT COUNT(*) FROM IngresosLiquidacion",
            "SELECT COUNT(*) FROM EgresosLiquidacion",
        };
        QString t;
        for (const char *sql : consultas) {
            QSqlQuery q = con().Ejecutar(sql);
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    t += q.value(i).toString() + ",";
                t += ";";
            }
            t += "\n";
        }
        return t;
    }

    QStringList Textos(const QList<IngresoLiquidacion> &filas)
    {
        QStringList t;
        for (const IngresoLiquidacion &i : filas)
            t << i.descripcion + " " + i.monto.ATexto(2);
        return t;
    }
};

// A property type that applies the billable cap invoices the whole rent
// (the cap acts on the billable commission); one that does not invoices up
// to the cap and hands the rent above it over as a complement outside the
// invoice; a cap of 0 or below is no cap; expenses that push the amount
// over a cap the rent is under are invoiced whole.
TEST_F(LiquidacionPropietarioBD, ReglaDeFacturaBajoElTope)
{
    struct Caso {
        const char *nombre;
        bool aplica;
        const char *tope;
        const char *transferido; // a generic expense handed to the owner with the rent
        const char *factura;
        const char *complemento; // "" none
    };
    const Caso casos[] = {
        {"tipo sin tope, tope debajo", false, "800", "0", "800.00", "200.00"},
        {"tipo sin tope, tope cero", false, "0", "0", "1000.00", ""},
        {"tipo sin tope, tope encima", false, "1200", "0", "1000.00", ""},
        {"tipo sin tope, gastos sobre el tope", false, "1000", "150", "1150.00", ""},
        {"tope cero", true, "0", "0", "1000.00", ""},
        {"tope debajo", true, "800", "0", "1000.00", ""},
        {"tope igual", true, "1000", "0", "1000.00", ""},
        {"tope encima", true, "1200", "0", "1000.00", ""},
    };
    const int otro = con().Escalar("SELECT MIN(idGastoFijoGenerico) FROM GastosFijosGenericos WHERE codigo NOT IN "
                                   "('F', 'H', 'B', 'A')").toInt();
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SwitchDelTope(c.aplica);
        const int a = ContratoDe(QString("R%1").arg(++n), "1000", false, c.tope);
        const int p = Cobrado(a, 3);
        if (I(c.transferido) != Importe()) {
            con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                            "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) "
                            "VALUES (:p, 'Luz', :m, :g, 0, 1, 0)",
                            {{"p", p}, {"m", Dinero(c.transferido)}, {"g", otro}});
            con().Modificar("UPDATE PagosAlquilerEnc SET total = total + :m WHERE idPago = :p",
                            {{"m", Dinero(c.transferido)}, {"p", p}});
        }
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({p});
        l.Generar(Datos(3));
        ASSERT_EQ(l.Facturas().size(), 1);
        EXPECT_EQ(l.Facturas()[0].total.ATexto(2), QString(c.factura));
        const QStringList ingresos = Textos(l.Ingresos());
        EXPECT_EQ(ingresos.first(), QString("Factura 1 %1").arg(c.factura));
        const QStringList complementos = ingresos.filter("Complemento ");
        if (*c.complemento) {
            ASSERT_EQ(complementos.size(), 1);
            EXPECT_FALSE(complementos[0].contains("( R")) << complementos[0].toStdString();
            EXPECT_TRUE(complementos[0].endsWith(QString(" %1").arg(c.complemento)));
        } else {
            EXPECT_TRUE(complementos.isEmpty());
        }
        // Whatever the cap, the owner gets the whole rent and expenses less
        // the commission.
        EXPECT_EQ(l.Total(), I("1000") + I(c.transferido) - I("50"));
    }
}

// Payments 2 to 4 and the guaranteed month 5 of a contract with a rent
// step, the billable cap (90 000, 110 000 from the step), a fixed expense
// of 15 000 handed over with the rent, a contract expense of 8 000 kept by
// the agency, commission 6 %, billable 5 %, VAT 21 %, settled in one
// invoice, for a property type that applies the cap and for one that does
// not; the figures are worked out by hand beside each case. The invoice's
// owner payment stores the invoice's figures.
TEST_F(LiquidacionPropietarioBD, FacturaDeUnContratoConEscalonYTope)
{
    Reloj::Fijar(QDateTime(QDate(2026, 10, 5), QTime(10, 0)));
    EmpresaActual->facturaIva = true;
    EmpresaActual->porcIva = I("21");
    struct Caso {
        bool aplica;
        QList<Importe> facturado, comisionFacturable;
        Importe factura, honorarios, iva, egreso, total;
        int complementos; // of 10 000 each
    };
    // Commission of every row: 6 % of 100 000 = 6 000 (payments 2, 3) and of
    // 120 000 = 7 200 (4, 5): 26 400.
    const Caso casos[] = {
        // The type applies the cap: the whole 115 000 / 135 000 (rent and
        // fixed expense) is invoiced, 500 000; billable 5 % of the caps,
        // 4 500 + 4 500 + 5 500 + 5 500 = 20 000, VAT 4 200, fees 24 200;
        // the owner is charged 26 400 + 4 200 = 30 600 and gets
        // 500 000 - 30 600 = 469 400.
        {true,
         {I("115000"), I("115000"), I("135000"), I("135000")},
         {I("4500"), I("4500"), I("5500"), I("5500")},
         I("500000"), I("24200"), I("4200"), I("30600"), I("469400"), 0},
        // It does not: each rent is invoiced up to its cap, the 10 000 above
        // it is a complement: 105 000 + 105 000 + 125 000 + 125 000 =
        // 460 000; billable 5 % of the whole rents, 5 000 + 5 000 + 6 000 +
        // 6 000 = 22 000, VAT 4 620, fees 26 620; charged 26 400 + 4 620 =
        // 31 020; the owner gets 460 000 + 40 000 - 31 020 = 468 980.
        {false,
         {I("105000"), I("105000"), I("125000"), I("125000")},
         {I("5000"), I("5000"), I("6000"), I("6000")},
         I("460000"), I("26620"), I("4620"), I("31020"), I("468980"), 4},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.aplica ? "el tipo aplica el tope" : "el tipo no aplica el tope");
        SwitchDelTope(c.aplica);
        const int a = ContratoConEscalon(QString("E%1").arg(++n));
        const QList<int> cobrados{CobradoConEscalon(a, 2, 6), CobradoConEscalon(a, 3, 7),
                                  CobradoConEscalon(a, 4, 8)};
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(a);
        const PagoInquilino setiembre = ComponerMesGarantizado(con(), ctx, alquiler, 5, 9, 2026);
        // September as the tenant would pay it: the stepped rent and the
        // fixed expense.
        EXPECT_EQ(setiembre.total, I("135000"));
        EXPECT_EQ(setiembre.montoAlquilerConDesctos, I("120000"));

        TLiquidacionPropietario l(ctx, &con());
        l.Rentas().AgregarPagosElegidos(cobrados);
        l.Rentas().AgregarAlquilerGarantizado(setiembre);
        TLiquidacionPropietario::DatosGeneracion d = Datos(6, 9);
        d.periodo = {6, 2026, 9, 2026};
        d.fecha = Reloj::Hoy();
        d.porcIva = I("21");
        l.Generar(d);

        ASSERT_EQ(l.Alquileres().size(), 4);
        for (int i = 0; i < 4; ++i) {
            const RentaPropietario &r = l.Alquileres()[i].renta;
            EXPECT_EQ(r.facturado, c.facturado[i]) << i;
            EXPECT_EQ(r.comisionFacturable, c.comisionFacturable[i]) << i;
            EXPECT_EQ(r.comision, I(i < 2 ? "6000" : "7200")) << i;
        }
        ASSERT_EQ(l.Facturas().size(), 1);
        const FacturaLiquidacion &f = l.Facturas()[0];
        EXPECT_EQ(f.total, c.factura);
        EXPECT_EQ(f.ivaHonorarios, c.iva);
        EXPECT_EQ(f.honorarios, c.honorarios);
        const QStringList ingresos = Textos(l.Ingresos());
        EXPECT_EQ(ingresos.first(), "Factura 1 " + c.factura.ATexto(2));
        const QStringList complementos = ingresos.filter("Complemento ");
        EXPECT_EQ(complementos.size(), c.complementos) << ingresos.join(" | ").toStdString();
        for (const QString &t : complementos)
            EXPECT_TRUE(t.endsWith(" 10000.00")) << t.toStdString();
        EXPECT_EQ(ingresos.size(), 1 + c.complementos);
        ASSERT_EQ(l.Egresos().size(), 1);
        EXPECT_EQ(l.Egresos()[0].monto, c.egreso);
        EXPECT_EQ(l.Total(), c.total);

        // The invoice's figures as the preview shows them are the ones its
        // owner payment stores and shows: the fees the settlement withholds
        // (its fee row), the billable ones kept apart for the fee invoice,
        // and the complements paid with its rents, so that it hands over
        // what the settlement pays.
        const Importe complemento = I("10000").MultiplicarEntero(c.complementos);
        const CifrasPagoPropietario antes = l.CifrasDeFactura(1);
        EXPECT_EQ(antes.complemento, complemento);
        EXPECT_EQ(antes.total, c.factura + complemento);
        EXPECT_EQ(antes.honorarios, c.egreso);
        EXPECT_EQ(antes.pagar, c.total);
        const int id = l.Asentar({Reloj::Hoy(), false, 0}, Clave());
        ASSERT_GT(id, 0);
        EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
                  c.total);
        TDMPagoAPropietario pago(ctx, &con());
        pago.AbrirEncabezado(l.GetIdPagoAProp(1));
        pago.AbrirDeducciones(pago.Encabezado().idPago);
        EXPECT_EQ(pago.Encabezado().total, c.factura);
        EXPECT_EQ(pago.Encabezado().complemento, complemento);
        EXPECT_EQ(pago.Encabezado().honorariosInmo, c.honorarios);
        EXPECT_EQ(pago.Encabezado().honorariosRetenidos, c.egreso);
        EXPECT_EQ(pago.Encabezado().ivaHonorarios, c.iva);
        const CifrasPagoPropietario guardadas = pago.CifrasGuardadas();
        EXPECT_EQ(guardadas.total, antes.total);
        EXPECT_EQ(guardadas.honorarios, antes.honorarios);
        EXPECT_EQ(guardadas.pagar, antes.pagar);
        EXPECT_EQ(guardadas.complemento, antes.complemento);
    }
}

// Three rents with two per invoice give two owner payments numbered in a
// row, each stamping its own rents; the fee row holds the commission of
// both; the settlement's total is incomes less expenses.
TEST_F(LiquidacionPropietarioBD, DosFacturasEnUnaTransaccion)
{
    SerieAgencia(1, 41);
    const int a = ContratoDe("A1");
    const int b = ContratoDe("B1");
    const int p1 = Cobrado(a, 3), p2 = Cobrado(b, 3), p3 = Cobrado(a, 4);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    EXPECT_THROW(l.Generar(Datos(3, 4, 2)), ErrorVardelia);
    l.Rentas().AgregarPagosElegidos({p1, p2, p3});
    EXPECT_THROW(l.Asentar({}, Clave()), ErrorVardelia);
    l.Generar(Datos(3, 4, 2));
    ASSERT_EQ(l.Facturas().size(), 2);
    EXPECT_EQ(l.Facturas()[0].rentas, QList<int>({0, 1}));
    EXPECT_EQ(l.Facturas()[1].rentas, QList<int>({2}));
    ASSERT_EQ(l.Egresos().size(), 1);
    EXPECT_EQ(l.Egresos()[0].descripcion, "Honorarios ");
    EXPECT_EQ(l.Egresos()[0].monto, I("150"));
    EXPECT_EQ(l.Total(), I("2850"));
    EXPECT_THROW(l.QuitarIngreso(0), ErrorVardelia);

    // An item of -50 on invoice 1 lowers its income; removing it restores it.
    const int item = l.AgregarDeduccion("Arreglo", 1, I("-50"));
    EXPECT_EQ(l.Ingresos()[0].monto, I("1950"));
    l.BorrarDeduccion(item);
    EXPECT_EQ(l.Ingresos()[0].monto, I("2000"));
    l.AgregarDeduccion("Pintura", 2, I("-100"));
    l.AgregarEgreso("Gastos bancarios", I("10"));

    const int id = l.Asentar({QDate(2024, 7, 5), true, 0}, Clave());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 1);
    EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
              I("2740"));
    EXPECT_EQ(Valor("SELECT mesLiquidadoHasta FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}})
                  .toInt(),
              4);
    EXPECT_EQ(Valor("SELECT idMoneda FROM LiquidacionesPropietarios").toInt(), 1);
    const auto pagoDe = [&](int factura) {
        return Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l AND idFactura = :f",
                     {{"l", id}, {"f", factura}})
            .toInt();
    };
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pagoDe(1)}}).toString(),
              "0001-00000042");
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pagoDe(2)}}).toString(),
              "0001-00000043");
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 43);
    for (const auto &[pago, factura] : {std::pair{p1, 1}, {p2, 1}, {p3, 2}})
        EXPECT_EQ(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", pago}}).toInt(),
                  pagoDe(factura));
    EXPECT_EQ(ImporteSQL("SELECT monto FROM PagosAlquilerPropDet WHERE idPagoAlquilerProp = :p", {{"p", pagoDe(2)}}),
              I("-100"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM IngresosLiquidacion WHERE idLiquidacion = :l", {{"l", id}}).toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM EgresosLiquidacion WHERE idLiquidacion = :l", {{"l", id}}).toInt(), 2);
    EXPECT_THROW(l.Asentar({}, Clave()), ErrorVardelia);
}

// A concept of the period becomes one item of the first invoice holding
// its contract; once posted, a later settlement over an overlapping period
// does not apply it again.
TEST_F(LiquidacionPropietarioBD, ConceptosProgramadosUnaSolaVez)
{
    const int a = ContratoDe("A1");
    const int c3 = ConceptoPropietario(a, 3, "-80", "Reparación");
    ConceptoPropietario(a, 5, "-30", "Fuera del período");
    const int p3 = Cobrado(a, 3), p4 = Cobrado(a, 4);

    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({p3});
    l.Generar(Datos(2, 4));
    ASSERT_EQ(l.Deducciones().size(), 1);
    EXPECT_EQ(l.Deducciones()[0].descripcion, "Reparación");
    EXPECT_EQ(l.Ingresos()[0].monto, I("920"));
    l.Asentar({}, Clave());
    EXPECT_FALSE(Valor("SELECT idPagoAplicado FROM ConceptosProgramadosPropietarios WHERE idConcepto = :c",
                       {{"c", c3}})
                     .isNull());

    TLiquidacionPropietario otra(ContextoDeTrabajo::Actual(), &con());
    otra.Rentas().AgregarPagosElegidos({p4});
    otra.Generar(Datos(3, 4));
    EXPECT_TRUE(otra.Deducciones().isEmpty());
}

// With two rents of one contract in two invoices the concept is an item of
// the first; with several rents listed it is named with property and month.
TEST_F(LiquidacionPropietarioBD, ConceptoEnLaPrimeraFacturaDeSuContrato)
{
    const int a = ContratoDe("A1");
    ConceptoPropietario(a, 4, "-80", "Reparación");
    const int p3 = Cobrado(a, 3), p4 = Cobrado(a, 4);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({p3, p4});
    l.Generar(Datos(3, 4, 1));
    ASSERT_EQ(l.Deducciones().size(), 1);
    EXPECT_EQ(l.Deducciones()[0].idFactura, 1);
    EXPECT_EQ(l.Deducciones()[0].descripcion, "Reparación");

    // Both rents in one invoice: the item names its property and month.
    TLiquidacionPropietario una(ContextoDeTrabajo::Actual(), &con());
    una.Rentas().AgregarPagosElegidos({p3, p4});
    una.Generar(Datos(3, 4));
    ASSERT_EQ(una.Deducciones().size(), 1);
    EXPECT_EQ(una.Deducciones()[0].descripcion, "A1 Abril 2024 - Reparación");
}

// Several contracts over invoices of one rent: each contract's concepts of
// the period go once to the invoice of its first rent, named by property
// and month from the second rent on; a concept outside the period stays.
TEST_F(LiquidacionPropietarioBD, ConceptosDeVariosContratosEnSuPrimeraFactura)
{
    const int a = ContratoDe("A2");
    const int b = ContratoDe("B2");
    ConceptoPropietario(a, 4, "-80", "Reparación");
    ConceptoPropietario(b, 3, "-20", "Pintura");
    ConceptoPropietario(b, 6, "-10", "Fuera del período");
    ConceptoPropietario(b, 4, "15", "Vidrio");
    const int a3 = Cobrado(a, 3), a4 = Cobrado(a, 4), b4 = Cobrado(b, 4);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({a3, a4, b4});
    l.Generar(Datos(3, 4, 1));
    ASSERT_EQ(l.Facturas().size(), 3);
    QStringList items;
    for (const DeduccionLiquidacion &d : l.Deducciones())
        items << QString("%1 %2 %3").arg(d.idFactura).arg(d.descripcion, d.monto.ATexto(2));
    EXPECT_EQ(items, QStringList({"1 Reparación -80.00", "3 B2 Marzo 2024 - Pintura -20.00",
                                  "3 B2 Abril 2024 - Vidrio 15.00"}));
}

// The agency that invoices VAT adds it once per invoice to the billable
// fees and charges the owner the same figure on top of the commission.
TEST_F(LiquidacionPropietarioBD, IvaDeLosHonorarios)
{
    EmpresaActual->facturaIva = true;
    const int a = ContratoDe("A1");
    const int p = Cobrado(a, 3);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({p});
    auto d = Datos(3);
    d.porcIva = I("21");
    l.Generar(d);
    const FacturaLiquidacion &f = l.Facturas()[0];
    EXPECT_EQ(f.ivaHonorarios, I("5.25"));
    EXPECT_EQ(f.honorarios, I("30.25"));
    EXPECT_EQ(l.Egresos()[0].monto, I("55.25"));
}

// A posting that fails on its second invoice leaves no trace of the first;
// the retry stores the same figures with the same numbers. A negative
// settlement is refused unless the agency allows it.
TEST_F(LiquidacionPropietarioBD, AsientoRevertidoYReintentado)
{
    SerieAgencia(1, 7);
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3), p4 = Cobrado(a, 4);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos({p3, p4});
    l.Generar(Datos(3, 4, 1));
    const Importe total = l.Total();

    const int otro = con()
                         .Escalar("INSERT INTO PagosAlquilerPropEnc (idPropietario, fecha, idEmpresa) "
                                  "VALUES (:p, :f, :e) RETURNING idPago",
                                  {{"p", propietario}, {"f", QDate(2024, 7, 1)}, {"e", idEmpresa}})
                         .toInt();
    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = :o WHERE idPago = :p", {{"o", otro}, {"p", p4}});
    EXPECT_THROW(l.Asentar({}, Clave()), ErrorConcurrencia);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1);
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p3}}).isNull());
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 7);

    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = NULL WHERE idPago = :p", {{"p", p4}});
    const int id = l.Asentar({}, Clave());
    EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}), total);
    EXPECT_EQ(Valor("SELECT MAX(numRecibo) FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}})
                  .toString(),
              "0001-00000009");

    const int b = ContratoDe("B1");
    TLiquidacionPropietario negativa(ContextoDeTrabajo::Actual(), &con());
    negativa.Rentas().AgregarPagosElegidos({Cobrado(b, 3)});
    negativa.Generar(Datos(3));
    negativa.AgregarEgreso("Arreglo del techo", I("2000"));
    EXPECT_THROW(negativa.Asentar({}, Clave()), ErrorVardelia);
    ParametrosEmpresa.permitirLiquidacionNegativa = true;
    negativa.SetContexto(ContextoDeTrabajo::Actual());
    EXPECT_GT(negativa.Asentar({}, Clave()), 0);
    ParametrosEmpresa.permitirLiquidacionNegativa = false;
}

// Deleting a settlement undoes everything it wrote: its owner payments, the
// guaranteed month it stored with the tenant's credit movement, the advance
// and concepts applied, the stamps. It is refused while its fees are
// invoiced, a guaranteed month has partial payments or it is in a closing.
TEST_F(LiquidacionPropietarioBD, EliminarDejaTodoComoEstaba)
{
    const int a = ContratoDe("A1");
    const int g = ContratoDe("G1", "2000", true);
    const int p3 = Cobrado(a, 3);
    ConceptoPropietario(a, 3, "-80", "Reparación");
    Concepto(g, "Expensas extraordinarias", "300", 1, 2024);
    Adelanto(g, "500", 1, 2024);
    PagoInquilino garantizado = CopiaGarantizada(g);
    garantizado.saldoUsadoCtaCte = I("100");
    const QString antes = Estado();

    const auto liquidar = [&] {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({p3});
        l.Rentas().AgregarAlquilerGarantizado(garantizado);
        l.Generar(Datos(1, 3));
        l.AgregarDeduccion("Pintura", 1, I("-20"));
        return l.Asentar({}, Clave());
    };
    const int id = liquidar();
    ASSERT_NE(Estado(), antes);
    const int idPago = Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
    const int idGarantizado = Valor("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toInt();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPagoAlquiler = :p", {{"p", idGarantizado}}).toInt(),
              1);

    // Refusals leave everything in place.
    const QString asentado = Estado();
    con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = 9 WHERE idPago = :p", {{"p", idPago}});
    EXPECT_THROW(EliminarLiquidacionPropietario(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = NULL WHERE idPago = :p", {{"p", idPago}});
    con().Modificar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, aCuenta, idEmpresa) "
                    "VALUES (:p, :f, :m, :e)",
                    {{"p", idGarantizado}, {"f", QDate(2024, 7, 6)}, {"m", Dinero("100")}, {"e", idEmpresa}});
    EXPECT_THROW(EliminarLiquidacionPropietario(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    con().Modificar("DELETE FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p", {{"p", idGarantizado}});
    EXPECT_EQ(Estado(), asentado);
    EXPECT_THROW(EliminarLiquidacionPropietario(con(), ContextoDeTrabajo::Actual(), id + 1000), ErrorVardelia);

    EXPECT_TRUE(EliminarLiquidacionPropietario(con(), ContextoDeTrabajo::Actual(), id).isEmpty());
    EXPECT_EQ(Estado(), antes);

    // Settled again, it is now inside a cash closing.
    const int otra = liquidar();
    const int cierre = con()
                           .Escalar("INSERT INTO CierresDeCaja (nro, fechaFin, idEmpresa) VALUES (1, :f, :e) RETURNING idCierre",
                                    {{"f", QDate(2024, 7, 31)}, {"e", idEmpresa}})
                           .toInt();
    con().Modificar("UPDATE LiquidacionesPropietarios SET idCierre = :c WHERE idLiquidacion = :l",
                    {{"c", cierre}, {"l", otra}});
    EXPECT_THROW(EliminarLiquidacionPropietario(con(), ContextoDeTrabajo::Actual(), otra), ErrorVardelia);
}
}

// Settling 80 rents sends as many statements as settling 20: the tenant
// payments are locked, read again and stamped a hundred at a time and the
// rents written in parts. Every rent is handed over as one at a time would:
// stamped with the owner payment, written in the invoice's order.
TEST_F(LiquidacionPropietarioBD, LasSentenciasNoCrecenConLasRentas)
{
    SerieAgencia(1, 0);
    qint64 sentencias[2] = {0, 0};
    int indice = 0;
    int contrato = 0;
    // The first keyed save of the program that names a table reads once
    // which column keys it (GrabacionUnica::Anotar): a settlement of one
    // rent first, so that what is counted is what every settlement sends.
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({Cobrado(ContratoDe(QStringLiteral("S%1").arg(++contrato)), 3)});
        l.Generar(Datos(3));
        l.Asentar({}, Clave());
    }
    for (const int cuantas : {20, 80}) {
        SCOPED_TRACE(cuantas);
        QList<int> pagos;
        for (int i = 0; i < cuantas; ++i)
            pagos << Cobrado(ContratoDe(QStringLiteral("S%1").arg(++contrato)), 3);
        const qint64 antes = con().SentenciasEnviadas();
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        l.Generar(Datos(3));
        const int id = l.Asentar({}, Clave());
        sentencias[indice++] = con().SentenciasEnviadas() - antes;

        ASSERT_EQ(l.Facturas().size(), 1);
        QList<int> enOrden;
        for (int i : l.Facturas()[0].rentas)
            enOrden << l.Alquileres()[i].pago.idPago;
        const int pagoPropietario =
            Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
        QSqlQuery q = con().Ejecutar("SELECT idPagoAlquiler, orden FROM RentasPagoPropietario "
                                     "WHERE idPagoAlquilerProp = :p ORDER BY orden",
                                     {{"p", pagoPropietario}});
        QList<int> escritas;
        while (q.next()) {
            escritas << q.value(0).toInt();
            EXPECT_EQ(q.value(1).toInt(), escritas.size());
        }
        EXPECT_EQ(escritas, enOrden);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p",
                        {{"p", pagoPropietario}})
                      .toInt(),
                  cuantas);
    }
    EXPECT_EQ(sentencias[0], sentencias[1]) << "statements per rent";

    // One rent of several taken by another desk after they were composed:
    // refused naming that rent, and nothing of the settlement stays.
    QList<int> pagos;
    for (const char *codigo : {"T1", "T2", "T3"})
        pagos << Cobrado(ContratoDe(QString::fromLatin1(codigo)), 3);
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    l.Rentas().AgregarPagosElegidos(pagos);
    l.Generar(Datos(3));
    {
        TDMPagoAPropietario otro(ContextoDeTrabajo::Actual(), &con());
        otro.AbrirEncabezado(0);
        otro.AgregarPagosElegidos({pagos[1]});
        otro.Asentar(Asiento(), UnaClave());
    }
    const QString antes = Estado();
    try {
        l.Asentar({}, Clave());
        FAIL() << "a rent handed over elsewhere was settled again";
    } catch (const ErrorConcurrencia &e) {
        EXPECT_TRUE(e.Mensaje().contains("T2") && e.Mensaje().contains("ya fue pagado al propietario"))
            << e.Mensaje().toStdString();
    }
    EXPECT_EQ(Estado(), antes);
}

// Rents chosen by key are read in a number of statements that does not follow
// the number of keys (on a server, all of them in one read and their lines in
// another; on the embedded engine, a hundred keys a read): each payment once
// per key given, in the keys' order, with the balance the catalogue function
// gives (a payment on account leaves its own), keys that do not exist left out.
TEST_F(LiquidacionPropietarioBD, RentasElegidasPorClaveEnPocasSentencias)
{
    const int contrato = ContratoDe(QStringLiteral("K1"));
    const int primero = Cobrado(contrato, 3);
    con().Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 249) "
                    "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, "
                    "AnioPagado, montoMora, total, pagado, montoAlquiler, montoAlquilerConDesctos, porcComisionInmo, "
                    "porcComisionFacturable, ajusteComision, topeFacturable, idMoneda, saldoUsadoCtaCte, aCuenta, "
                    "idEmpresa) SELECT idAlquiler, fecha, fechaProxVto, nroPago + n.i, nroMesPagado, AnioPagado, 0, "
                    "total + n.i * 10000, 1, montoAlquiler, montoAlquilerConDesctos, porcComisionInmo, "
                    "porcComisionFacturable, 0, 0, idMoneda, 0, aCuenta, idEmpresa FROM PagosAlquilerEnc, n "
                    "WHERE idPago = :p",
                    {{"p", primero}});
    QList<int> claves;
    QSqlQuery q = con().Ejecutar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a ORDER BY idPago DESC",
                                 {{"a", contrato}});
    while (q.next())
        claves << q.value(0).toInt();
    ASSERT_EQ(claves.size(), 250);
    con().Modificar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, aCuenta, saldoUnificado) "
                    "VALUES (:p, '2024-03-15', '10:00', :m, :s)",
                    {{"p", claves[7]}, {"m", Dinero("300")}, {"s", Dinero("123.45")}});
    QList<int> pedidas = claves;
    pedidas.insert(3, 999999);
    pedidas << claves[10];
    QList<int> esperadas = claves;
    esperadas << claves[10];

    const qint64 antes = con().SentenciasEnviadas();
    const QList<PagoInquilinoLeido> leidos = LeerPagosInquilino(con(), ContextoDeTrabajo::Actual(), pedidas);
    const qint64 sentencias = con().SentenciasEnviadas() - antes;
    EXPECT_EQ(sentencias, EsPostgres() ? 2 : 6);

    QList<int> enOrden;
    for (const PagoInquilinoLeido &l : leidos)
        enOrden << l.pago.idPago;
    EXPECT_EQ(enOrden, esperadas);
    for (const PagoInquilinoLeido &l : leidos) {
        const Importe saldo = Importe::DesdeVariant(
            Valor("SELECT f_saldoDeUnPagoDeAlquiler(:p)", {{"p", l.pago.idPago}}));
        EXPECT_EQ(l.datos.saldo, saldo) << l.pago.idPago;
    }
    EXPECT_EQ(leidos[7].datos.saldo, Importe::DesdeVariant(Dinero("123.45")));
    EXPECT_EQ(leidos[0].datos.saldo, Importe::DesdeVariant(Dinero("249")));
}

// A settlement posted under a key the window made is stored once: a repeat
// of the same composition under that key (its first confirmation lost)
// writes nothing and answers the settlement stored then; under another key
// it is refused (its rents are taken) and writes nothing either; without a
// key nothing is posted. The same from the console's silent settlement.
TEST_F(LiquidacionPropietarioBD, LaMismaClaveAsientaUnaSolaVez)
{
    SerieAgencia(1, 7);
    const int a = ContratoDe("A1");
    const int g = ContratoDe("G1", "2000", true);
    const int p3 = Cobrado(a, 3);
    PagoInquilino garantizado = CopiaGarantizada(g);
    garantizado.saldoUsadoCtaCte = I("100");
    // Composed before the first attempt, as the window holds it.
    const auto componer = [&] {
        auto l = std::make_unique<TLiquidacionPropietario>(ContextoDeTrabajo::Actual(), &con());
        l->Rentas().AgregarPagosElegidos({p3});
        l->Rentas().AgregarAlquilerGarantizado(garantizado);
        l->Generar(Datos(1, 3));
        return l;
    };
    const auto primero = componer(), repetido = componer(), otro = componer(), sinClave = componer();
    const QString antes = Estado();
    const auto todo = [&] {
        return Estado() + Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA").toString() + "," +
               Valor("SELECT COUNT(*) FROM GrabacionesHechas").toString() + "," +
               Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toString();
    };
    const QString nada = todo();

    GrabacionUnica vacia;
    EXPECT_THROW(sinClave->Asentar({}, vacia), ErrorVardelia);
    EXPECT_EQ(todo(), nada);

    GrabacionUnica &clave = Clave();
    const int id = primero->Asentar({QDate(2024, 7, 5), false, 0}, clave);
    ASSERT_GT(id, 0);
    EXPECT_FALSE(clave.YaHecha());
    const QString asentado = todo();
    ASSERT_NE(Estado(), antes);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), 1) << "the guaranteed month's credit";

    EXPECT_EQ(repetido->Asentar({QDate(2024, 7, 5), false, 0}, clave), id);
    EXPECT_TRUE(clave.YaHecha());
    EXPECT_EQ(clave.IdPrevio(), id);
    EXPECT_EQ(repetido->IdLiquidacion(), id);
    EXPECT_EQ(todo(), asentado) << "stored once";

    EXPECT_THROW(otro->Asentar({QDate(2024, 7, 5), false, 0}, Clave()), ErrorConcurrencia);
    EXPECT_EQ(todo(), asentado);

    // The console settles one tenant payment with a key of its own.
    const int p4 = Cobrado(a, 4);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(a);
    const TPeriodoMeses abril{4, 2024, 0, 0};
    GrabacionUnica &deConsola = Clave();
    const int liquidada = LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, p4, abril,
                                                    QDate(2024, 7, 5), deConsola);
    ASSERT_GT(liquidada, 0);
    const QString deUnaVez = todo();
    EXPECT_EQ(LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, p4, abril, QDate(2024, 7, 5),
                                        deConsola),
              liquidada);
    EXPECT_TRUE(deConsola.YaHecha());
    EXPECT_EQ(todo(), deUnaVez);
    EXPECT_THROW(LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, p4, abril,
                                           QDate(2024, 7, 5), Clave()),
                 ErrorVardelia);
    EXPECT_EQ(todo(), deUnaVez);
}

// A settlement whose answer was lost once the server stored it, changed
// (an expense, an item of its invoice, its date, deposited) and posted
// again: the same settlement and owner payment with the change, the receipt
// number it took (the series moved once), its rent and its guaranteed month
// handed over once, the guaranteed month's credit movement once, and the
// rental cash book lists it once with its new total. The console's
// settlement of a payment whose date changed since settles it again on the
// settlement stored then.
TEST_F(LiquidacionPropietarioBD, CambiadaTrasUnaRespuestaPerdidaEsLaMismaLiquidacion)
{
    SerieAgencia(1, 7);
    const int a = ContratoDe("A1");
    const int g = ContratoDe("G1", "2000", true);
    const int p3 = Cobrado(a, 3);
    PagoInquilino garantizado = CopiaGarantizada(g);
    garantizado.saldoUsadoCtaCte = I("100");
    TLiquidacionPropietario liq(ContextoDeTrabajo::Actual(), &con());
    liq.Rentas().AgregarPagosElegidos({p3});
    liq.Rentas().AgregarAlquilerGarantizado(garantizado);
    liq.Generar(Datos(1, 3));
    GrabacionUnica clave;
    AsentarSinRespuesta(clave, "la generada", [&](GrabacionUnica &k) { liq.Asentar({QDate(2024, 7, 5), false, 0}, k); });
    const int id = Valor("SELECT MAX(idLiquidacion) FROM LiquidacionesPropietarios").toInt();
    ASSERT_GT(id, 0);
    const int pago = Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pago}}).toString(),
              "0001-00000008");
    const int cajaAntes = Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt();

    liq.AgregarEgreso("Gastos de escribanía", I("120"));
    liq.AgregarDeduccion("Arreglo de persiana", 1, I("-40"));
    liq.ActualizarTotalesIngresos(1);
    clave.Preparar("con un egreso y un item");
    EXPECT_EQ(liq.Asentar({QDate(2024, 7, 8), true, 0}, clave), id);
    EXPECT_TRUE(clave.CambioAplicado());

    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 1) << "one settlement";
    EXPECT_EQ(Valor("SELECT depositadoEnBanco FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}})
                  .toInt(),
              1);
    EXPECT_EQ(LeerFecha(Valor("SELECT fecha FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}})),
              QDate(2024, 7, 8));
    EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
              liq.Total());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1) << "one owner payment";
    EXPECT_EQ(Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt(), pago);
    // The settlement and its owner payment stamped as a change, as any other
    // table's row: its date and 'M'.
    for (const auto &[tabla, clave, fila] : {std::tuple{"LiquidacionesPropietarios", "idLiquidacion", id},
                                             std::tuple{"PagosAlquilerPropEnc", "idPago", pago}}) {
        SCOPED_TRACE(tabla);
        const Parametros deLaFila{{"f", fila}};
        EXPECT_EQ(LeerFecha(Valor(QString("SELECT fechaMod FROM %1 WHERE %2 = :f").arg(tabla, clave), deLaFila)),
                  Reloj::Hoy());
        EXPECT_EQ(Valor(QString("SELECT estado FROM %1 WHERE %2 = :f").arg(tabla, clave), deLaFila).toString(), "M");
        EXPECT_EQ(LeerFecha(Valor(QString("SELECT fechaAlta FROM %1 WHERE %2 = :f").arg(tabla, clave), deLaFila)),
                  Reloj::Hoy());
    }
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pago}}).toString(),
              "0001-00000008");
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 8);
    EXPECT_EQ(LeerFecha(Valor("SELECT fecha FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pago}})),
              QDate(2024, 7, 8));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p", {{"p", pago}}).toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toInt(), 1)
        << "the guaranteed month stored once";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RentasPagoPropietario").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), 1) << "the guaranteed month's credit, once";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt(), cajaAntes);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM EgresosLiquidacion WHERE idLiquidacion = :l", {{"l", id}}).toInt(),
              liq.Egresos().size());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM IngresosLiquidacion WHERE idLiquidacion = :l", {{"l", id}}).toInt(),
              liq.Ingresos().size());
    EXPECT_EQ(ImporteSQL("SELECT monto FROM PagosAlquilerPropDet WHERE idPagoAlquilerProp = :p", {{"p", pago}}),
              I("-40"));
    Dataset caja;
    CajaAlquileres::AbrirLiquidaciones(caja, con(), ContextoDeTrabajo::Actual(),
                                       {-1, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    ASSERT_EQ(caja.CantidadFilas(), 1) << "listed once in the rental cash book";
    EXPECT_EQ(Importe::DesdeVariant(caja.Valor(0, "Monto")), liq.Total());

    // The console: a tenant payment settled with its answer lost, its date
    // changed since, settled again.
    const int p4 = Cobrado(a, 4);
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(a);
    const TPeriodoMeses abril{4, 2024, 0, 0};
    GrabacionUnica deConsola;
    AsentarSinRespuesta(deConsola, "abril", [&](GrabacionUnica &k) {
        LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, p4, abril, QDate(2024, 7, 5), k);
    });
    const int liquidada = Valor("SELECT MAX(idLiquidacion) FROM LiquidacionesPropietarios").toInt();
    ASSERT_NE(liquidada, id);
    deConsola.Preparar("abril, otro día");
    EXPECT_EQ(LiquidarPagoAlPropietario(con(), ContextoDeTrabajo::Actual(), alquiler, p4, abril, QDate(2024, 7, 9),
                                        deConsola),
              liquidada);
    EXPECT_TRUE(deConsola.CambioAplicado());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 2);
    EXPECT_EQ(LeerFecha(Valor("SELECT fecha FROM LiquidacionesPropietarios WHERE idLiquidacion = :l",
                              {{"l", liquidada}})),
              QDate(2024, 7, 9));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", liquidada}}).toInt(),
              1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc P INNER JOIN PagosAlquilerPropEnc O ON (O.idPago = "
                    "P.idPagoApropietario) WHERE O.idLiquidacion = :l",
                    {{"l", liquidada}})
                  .toInt(),
              1);
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 9);
}

// Owner payments stored before the fees withheld had a column of their own
// read, once the schema is brought up to date, what their settlement
// withheld, as the posting shares it: a settlement of one invoice its fee
// row (none left: nothing); one of several invoices its fee rows in
// proportion to each invoice's commission with its VAT (each its own when
// the fee row adds them up; a fee row changed by hand shared alike, to the
// last decimal; none left: nothing); a payment of the editor what it billed.
// Rent 1 000, cap 800, commission 5 %, billable 2,5 %: 50 withheld, 20
// billed (rent 2 000: 100 withheld, 20 billed). What the owner payments of a
// settlement hand over then adds up to what it paid, in the payment's
// figures and in the rental cash book.
TEST_F(LiquidacionPropietarioBD, LosPagosGuardadosAntesLeenLoQueRetuvoSuLiquidacion)
{
    SwitchDelTope(true);
    EmpresaActual->facturaIva = true;
    // `filaDeHonorarios`: the fee row as generated (nullptr), taken out
    // (""), or changed by hand to that amount before posting.
    const auto liquidar = [&](const QList<int> &pagos, int porFactura, const char *filaDeHonorarios, const char *iva) {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        TLiquidacionPropietario::DatosGeneracion d = Datos(3, 0, porFactura);
        d.porcIva = I(iva);
        l.Generar(d);
        if (filaDeHonorarios) {
            l.QuitarEgreso(int(l.Egresos().size()) - 1);
            if (*filaDeHonorarios)
                l.AgregarEgreso("Honorarios", I(filaDeHonorarios));
        }
        return l.Asentar({}, Clave());
    };
    const auto pagosDe = [&](int idLiquidacion) {
        QList<int> ids;
        QSqlQuery q = con().Ejecutar("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l ORDER BY "
                                     "idFactura",
                                     {{"l", idLiquidacion}});
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    };
    int n = 0;
    const auto cobrado = [&](const char *renta = "1000") {
        return Cobrado(ContratoDe(QString("M%1").arg(++n), renta, false, "800"), 3, renta);
    };
    struct Caso {
        const char *nombre;
        int idLiquidacion;
        QList<const char *> retenidos; // per owner payment, by invoice
    };
    const Caso casos[] = {
        {"una factura", liquidar({cobrado()}, 9999, nullptr, "0"), {"50"}},
        {"una factura sin fila de honorarios", liquidar({cobrado()}, 9999, "", "0"), {"0"}},
        // 21 % on the billable 20 of each invoice: 4,20 more withheld.
        {"dos facturas con IVA", liquidar({cobrado(), cobrado()}, 1, nullptr, "21"), {"54.2", "54.2"}},
        // Unequal commissions, 50 and 100, each with the same 4,20: shared
        // without the VAT the 158,40 would go 52,80 to 105,60.
        {"dos facturas desiguales con IVA", liquidar({cobrado(), cobrado("2000")}, 1, nullptr, "21"),
         {"54.2", "104.2"}},
        // 150 changed to 120: shared 50 to 100.
        {"dos facturas, fila de honorarios cambiada", liquidar({cobrado(), cobrado("2000")}, 1, "120", "0"),
         {"40", "80"}},
        {"dos facturas sin fila de honorarios", liquidar({cobrado(), cobrado("2000")}, 1, "", "0"), {"0", "0"}},
        // 150 changed to 100 among three equal commissions: the spare unit of
        // the last decimal to the last invoice.
        {"tres facturas, fila de honorarios cambiada", liquidar({cobrado(), cobrado(), cobrado()}, 1, "100", "0"),
         {"33.3333", "33.3333", "33.3334"}},
    };
    TDMPagoAPropietario editor(ContextoDeTrabajo::Actual(), &con());
    editor.AbrirEncabezado(0);
    editor.AgregarPagosElegidos({cobrado()});
    const int delEditor = editor.Asentar(Asiento(3), UnaClave());
    EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", delEditor}}),
              I("20"));

    const auto retenidos = [&](int idPago) {
        return ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", idPago}});
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<int> pagos = pagosDe(c.idLiquidacion);
        ASSERT_EQ(pagos.size(), c.retenidos.size());
        for (int i = 0; i < pagos.size(); ++i)
            EXPECT_EQ(retenidos(pagos[i]), I(c.retenidos[i])) << "as posted";
    }

    // As an earlier version left them, then brought up to date.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = NULL");
    Migraciones::Migracion llenado;
    for (const Migraciones::Migracion &m : Migraciones::Disponibles())
        if (m.nombre == QLatin1String("honorarios_retenidos"))
            llenado = m;
    QString datos = Migraciones::Traducir(llenado.texto, con().MotorActual() == Motor::PostgreSQL);
    ASSERT_TRUE(datos.contains("ALTER TABLE PagosAlquilerPropEnc ADD COLUMN honorariosRetenidos"));
    datos.remove(QRegularExpression("ALTER TABLE PagosAlquilerPropEnc ADD COLUMN honorariosRetenidos[^;]*;"));
    ASSERT_TRUE(llenado.paso) << "the settlements of several invoices are shared in C++";
    {
        Transaccion t(con());
        con().EjecutarGuion(datos);
        llenado.paso(con());
        t.Confirmar();
    }
    Dataset caja;
    CajaAlquileres::AbrirPagosAPropietarios(caja, con(), ContextoDeTrabajo::Actual(),
                                            {-1, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    const auto enCaja = [&](int idPago, const char *campo) {
        for (int i = 0; i < caja.CantidadFilas(); ++i)
            if (caja.Valor(i, "idPago").toInt() == idPago)
                return Importe::DesdeVariant(caja.Valor(i, QString::fromLatin1(campo)));
        ADD_FAILURE() << "owner payment " << idPago << " not in the rental cash book";
        return Importe();
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<int> pagos = pagosDe(c.idLiquidacion);
        Importe entregado;
        for (int i = 0; i < pagos.size(); ++i) {
            EXPECT_EQ(retenidos(pagos[i]), I(c.retenidos[i])) << "brought up to date";
            TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
            pago.AbrirEncabezado(pagos[i]);
            pago.AbrirDeducciones(pagos[i]);
            const CifrasPagoPropietario cifras = pago.CifrasGuardadas();
            EXPECT_EQ(cifras.honorarios, I(c.retenidos[i]));
            // The cash book in cents, as the payment shows them.
            EXPECT_EQ(enCaja(pagos[i], "Honorarios"), CifrasEnCentavos(cifras).honorarios);
            EXPECT_EQ(enCaja(pagos[i], "Monto"), CifrasEnCentavos(cifras).pagar);
            entregado += cifras.pagar;
        }
        EXPECT_EQ(entregado, ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l",
                                        {{"l", c.idLiquidacion}}));
    }
    EXPECT_EQ(retenidos(delEditor), I("20"));
}

// A database brought up to date by the first fill of the fees withheld,
// which gave each invoice of a settlement of several its own commission only
// when they added up to the fee row and otherwise left the billable fees.
// The next version fills again exactly those: the settlement of the
// earlier version with its fee row changed from 20 000 to 18 000 (two rents
// of 200 000, commission 10 000 each, billable 10 000 and, under a cap of
// 150 000, 7 500) paid 382 000, which its owner payments read as 190 000 +
// 192 500 until they withhold 9 000 each; one with its fee row taken out
// withheld nothing. Left as they are: a settlement whose fee row adds up
// the commissions, one of one invoice, one posted since (already shared),
// one whose payment lost its rents (which invoice withheld what cannot be
// told), and a payment of the editor. A second run changes nothing.
TEST_F(LiquidacionPropietarioBD, LasLiquidacionesQueElPrimerLlenadoDejoConLosFacturablesSeCorrigen)
{
    SwitchDelTope(true);
    const auto liquidar = [&](const QList<int> &pagos, int porFactura, const char *filaDeHonorarios) {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        l.Generar(Datos(3, 0, porFactura));
        if (filaDeHonorarios) {
            l.QuitarEgreso(int(l.Egresos().size()) - 1);
            if (*filaDeHonorarios)
                l.AgregarEgreso("Honorarios", I(filaDeHonorarios));
        }
        const int id = l.Asentar({}, Clave());
        QList<int> ids;
        QSqlQuery q = con().Ejecutar("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l ORDER BY "
                                     "idFactura",
                                     {{"l", id}});
        while (q.next())
            ids << q.value(0).toInt();
        return std::make_pair(id, ids);
    };
    int n = 0;
    const auto cobrado = [&](const char *renta = "1000") {
        return Cobrado(ContratoDe(QString("V%1").arg(++n), renta, false, "800"), 3, renta);
    };
    const auto grande = [&](const char *tope) {
        const int p = Cobrado(ContratoDe(QString("G%1").arg(++n), "200000", false, tope), 3, "200000");
        con().Modificar("UPDATE PagosAlquilerEnc SET porcComisionFacturable = :cf WHERE idPago = :p",
                        {{"cf", Dinero("5")}, {"p", p}});
        return p;
    };

    const auto [cambiada, pagosCambiada] = liquidar({grande("0"), grande("150000")}, 1, "18000");
    EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", cambiada}}),
              I("382000"));
    const auto sinFila = liquidar({cobrado(), cobrado()}, 1, "").second;
    const auto exacta = liquidar({cobrado(), cobrado()}, 1, nullptr).second;
    const auto unaFactura = liquidar({cobrado()}, 9999, "40").second;
    const auto sinRentas = liquidar({cobrado(), cobrado()}, 1, "90").second;
    con().Modificar("DELETE FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", {{"p", sinRentas.first()}});
    TDMPagoAPropietario editor(ContextoDeTrabajo::Actual(), &con());
    editor.AbrirEncabezado(0);
    editor.AgregarPagosElegidos({cobrado()});
    const int delEditor = editor.Asentar(Asiento(3), UnaClave());

    // The earlier version stored no fees withheld; the first fill ran then.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET honorariosRetenidos = NULL");
    con().EjecutarGuion(PrimerLlenadoDeRetenidos);
    // Posted since.
    const auto despues = liquidar({cobrado(), cobrado("2000")}, 1, "120").second;

    const auto retenidos = [&](int idPago) {
        return ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", idPago}});
    };
    // What the rental cash book says each owner payment handed over.
    const auto entregado = [&](int idPago) {
        Dataset caja;
        CajaAlquileres::AbrirPagosAPropietarios(caja, con(), ContextoDeTrabajo::Actual(),
                                                {-1, QDate(2024, 1, 1), QDate(2024, 12, 31)});
        for (int i = 0; i < caja.CantidadFilas(); ++i)
            if (caja.Valor(i, "idPago").toInt() == idPago)
                return Importe::DesdeVariant(caja.Valor(i, "Monto"));
        ADD_FAILURE() << "owner payment " << idPago << " not in the rental cash book";
        return Importe();
    };
    ASSERT_EQ(pagosCambiada.size(), 2);
    EXPECT_EQ(entregado(pagosCambiada[0]), I("190000")) << "as the first fill left it";
    EXPECT_EQ(entregado(pagosCambiada[1]), I("192500"));
    for (int p : sinFila)
        EXPECT_EQ(retenidos(p), I("20"));
    EXPECT_EQ(retenidos(despues[0]), I("40"));
    EXPECT_EQ(retenidos(despues[1]), I("80"));

    // Every owner payment's columns, by key; the fees withheld apart.
    struct Fila {
        QString columnas;
        QString retenidos;
        bool operator==(const Fila &) const = default;
    };
    const auto filas = [&] {
        QMap<int, Fila> r;
        QSqlQuery q = con().Ejecutar("SELECT * FROM PagosAlquilerPropEnc ORDER BY idPago");
        while (q.next()) {
            Fila f;
            for (int i = 0; i < q.record().count(); ++i) {
                const QString valor = q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString();
                if (q.record().fieldName(i).compare("honorariosRetenidos", Qt::CaseInsensitive) == 0)
                    f.retenidos = valor;
                else
                    f.columnas += q.record().fieldName(i) + "=" + valor + ";";
            }
            r.insert(q.value(q.record().indexOf("idPago")).toInt(), f);
        }
        return r;
    };
    const QMap<int, Fila> antes = filas();
    const QString estadoAntes = Estado();
    const auto aplicarLaCorreccion = [&] {
        con().Modificar("DELETE FROM VersionEsquema WHERE version = 185");
        Migraciones::Aplicar(con());
        EXPECT_EQ(Migraciones::VersionActual(con()), Migraciones::UltimaVersion());
    };
    aplicarLaCorreccion();

    const QHash<int, const char *> esperados = {
        {pagosCambiada[0], "9000"}, {pagosCambiada[1], "9000"}, {sinFila[0], "0"}, {sinFila[1], "0"}};
    const QMap<int, Fila> ahora = filas();
    ASSERT_EQ(ahora.keys(), antes.keys());
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_EQ(ahora[it.key()].columnas, it->columnas);
        if (esperados.contains(it.key()))
            EXPECT_EQ(retenidos(it.key()), I(esperados[it.key()]));
        else
            EXPECT_EQ(ahora[it.key()].retenidos, it->retenidos) << "left as it was";
    }
    EXPECT_EQ(Estado(), estadoAntes);
    EXPECT_EQ(entregado(pagosCambiada[0]) + entregado(pagosCambiada[1]), I("382000"));
    for (int p : pagosCambiada) {
        EXPECT_EQ(entregado(p), I("191000"));
        TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
        pago.AbrirEncabezado(p);
        pago.AbrirDeducciones(p);
        EXPECT_EQ(pago.CifrasGuardadas().honorarios, I("9000"));
        EXPECT_EQ(pago.CifrasGuardadas().pagar, I("191000"));
    }
    for (int p : exacta)
        EXPECT_EQ(retenidos(p), I("50"));
    EXPECT_EQ(retenidos(unaFactura[0]), I("40"));
    EXPECT_EQ(retenidos(sinRentas[0]), I("20")) << "its billable fees";
    EXPECT_EQ(retenidos(delEditor), I("20"));

    aplicarLaCorreccion();
    EXPECT_EQ(filas(), ahora) << "a second run changes nothing";
}

// A property type that does not apply the billable cap: rent 1 000, cap 800
// (a complement of 200) or no cap, commission 5 %: 50 withheld for each
// rent.
class ComplementoDeLiquidacionBD : public LiquidacionPropietarioBD
{
protected:
    void SetUp() override
    {
        LiquidacionPropietarioBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SwitchDelTope(false);
    }
    // A collected month 3 of a new contract, over its cap or without one.
    int CobradoNuevo(bool conTope)
    {
        return Cobrado(ContratoDe(QString("K%1").arg(++m_contratos), "1000", false,
                                      conTope ? "800" : "0"),
                       3);
    }
    // Posts a settlement of the payments, `porFactura` rents per invoice,
    // after taking out the complement incomes of the rents of payments
    // `sinComplemento`.
    int Liquidar(const QList<int> &pagos, int porFactura, const QList<int> &sinComplemento = {})
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        l.Generar(Datos(3, 0, porFactura));
        for (int idPago : sinComplemento) {
            int renta = -1;
            for (int i = 0; i < l.Alquileres().size(); ++i)
                if (l.Alquileres()[i].pago.idPago == idPago)
                    renta = i;
            for (int k = 0; k < l.Ingresos().size(); ++k)
                if (renta >= 0 && l.Ingresos()[k].rentaDelComplemento == renta) {
                    l.QuitarIngreso(k);
                    break;
                }
        }
        return l.Asentar({}, Clave());
    }
    // The owner payment that took tenant payment idPago.
    int PagoDe(int idPago)
    {
        return Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toInt();
    }
    Importe Columna(const char *columna, int idPago)
    {
        return ImporteSQL(QString("SELECT %1 FROM PagosAlquilerPropEnc WHERE idPago = :p").arg(columna),
                          {{"p", idPago}});
    }
    Importe ComplementoDeRenta(int idPagoInquilino)
    {
        return ImporteSQL("SELECT complemento FROM RentasPagoPropietario WHERE idPagoAlquiler = :p",
                          {{"p", idPagoInquilino}});
    }
    // What the stored owner payment shows: the complement its rents carry
    // and what it hands over.
    struct Lectura {
        Importe complementoRentas, pagar;
    };
    Lectura Leer(int idPagoProp)
    {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(idPagoProp);
        dm.AbrirAlquileres(idPagoProp);
        dm.AbrirDeducciones(idPagoProp);
        Lectura l;
        Importe rentas;
        for (const FilaRentaPropietario &f : dm.Alquileres()) {
            l.complementoRentas += f.renta.complemento;
            rentas += dm.ImporteDeRenta(f);
        }
        const CifrasPagoPropietario c = dm.CifrasGuardadas();
        EXPECT_EQ(rentas, c.total) << "the rents add up to the total shown";
        l.pagar = c.pagar;
        return l;
    }

    int m_contratos = 0;
};

// Each invoice's owner payment records the complements of its own rents,
// those the settlement still pays when it is posted: two invoices where only
// one has a rent over its cap; one invoice of two such rents whose first
// complement was taken out before posting (its rent keeps none, the other
// its own). What the owner payments hand over adds up to the settlement.
TEST_F(ComplementoDeLiquidacionBD, CadaFacturaPagaLosComplementosDeSusRentas)
{
    struct Renta {
        bool conTope, quitado;
        const char *complemento; // paid with it
    };
    struct Caso {
        const char *nombre;
        int porFactura;
        QList<Renta> rentas;
        const char *liquidacion;
    };
    const Caso casos[] = {
        // 800 + 200 - 50 = 950 and 1 000 - 50 = 950.
        {"dos facturas, una con complemento", 1, {{true, false, "200"}, {false, false, "0"}}, "1900"},
        // 1 600 + 200 - 100 = 1 700.
        {"una factura, el primer complemento quitado", 9999, {{true, true, "0"}, {true, false, "200"}}, "1700"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<int> pagos, quitados;
        for (const Renta &r : c.rentas) {
            pagos << CobradoNuevo(r.conTope);
            if (r.quitado)
                quitados << pagos.last();
        }
        const int id = Liquidar(pagos, c.porFactura, quitados);
        ASSERT_GT(id, 0);
        EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
                  I(c.liquidacion));
        QHash<int, Importe> porPago; // the complements expected on each owner payment
        for (int i = 0; i < c.rentas.size(); ++i) {
            EXPECT_EQ(ComplementoDeRenta(pagos[i]), I(c.rentas[i].complemento)) << i;
            porPago[PagoDe(pagos[i])] += I(c.rentas[i].complemento);
        }
        Importe entregado;
        for (auto it = porPago.cbegin(); it != porPago.cend(); ++it) {
            SCOPED_TRACE(it.key());
            EXPECT_EQ(Columna("complemento", it.key()), it.value());
            const Lectura l = Leer(it.key());
            EXPECT_EQ(l.complementoRentas, it.value());
            EXPECT_EQ(l.pagar, Columna("total", it.key()) - Columna("honorariosRetenidos", it.key()) + it.value());
            entregado += l.pagar;
        }
        EXPECT_EQ(entregado, I(c.liquidacion));
    }
}

// Owner payments stored before the complement was recorded are filled from
// their settlement where it tells exactly: one invoice, its "Complemento"
// incomes; several, when those add up to the complements their rents
// stored, each its own rents'; otherwise (here an earlier version that kept
// a complement taken out before posting on its rent) 0 for each. A payment
// of the owner payment editor keeps 0 (its total holds the whole rent). A
// payment whose rents carry more than it records shares what it records
// among them, so they add up to what it hands over.
TEST_F(ComplementoDeLiquidacionBD, LosPagosGuardadosAntesLeenElComplementoDeSuLiquidacion)
{
    struct Caso {
        const char *nombre;
        QList<int> pagos;           // owner payments, by invoice
        QList<const char *> complementos, pagar;
        // What its rents carry as their complement, when not the same.
        const char *enRentas = nullptr;
    };
    const int uno = CobradoNuevo(true);
    Liquidar({uno}, 9999);
    const int dosA = CobradoNuevo(true), dosB = CobradoNuevo(false);
    Liquidar({dosA, dosB}, 1);
    const int tresA = CobradoNuevo(true), tresB = CobradoNuevo(true);
    Liquidar({tresA, tresB}, 1, {tresA});
    const int cuatroA = CobradoNuevo(true), cuatroB = CobradoNuevo(true);
    Liquidar({cuatroA, cuatroB}, 9999, {cuatroA});
    // As the earlier version stored them: each rent with its own complement.
    for (int p : {tresA, cuatroA})
        con().Modificar("UPDATE RentasPagoPropietario SET complemento = 200 * 10000, entregado = facturado + "
                        "200 * 10000 WHERE idPagoAlquiler = :p",
                        {{"p", p}});
    TDMPagoAPropietario editor(ContextoDeTrabajo::Actual(), &con());
    editor.AbrirEncabezado(0);
    editor.AgregarPagosElegidos({CobradoNuevo(true)});
    const int delEditor = editor.Asentar(Asiento(3), UnaClave());
    EXPECT_EQ(ImporteSQL("SELECT complemento FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p",
                         {{"p", delEditor}}),
              I("200"));

    const Caso casos[] = {
        // 800 - 50 + 200.
        {"una factura", {PagoDe(uno)}, {"200"}, {"950"}},
        {"dos facturas", {PagoDe(dosA), PagoDe(dosB)}, {"200", "0"}, {"950", "950"}},
        // The complement paid with the second invoice cannot be told apart.
        {"dos facturas, un complemento quitado", {PagoDe(tresA), PagoDe(tresB)}, {"0", "0"}, {"750", "750"}},
        // Its incomes: 200 of the second rent; the rents carry 400.
        {"una factura, un complemento quitado", {PagoDe(cuatroA)}, {"200"}, {"1700"}},
        // What the editor paid: 1 000 - 25; its rent keeps the part above
        // the cap within what it handed over.
        {"el editor", {delEditor}, {"0"}, {"975"}, "200"},
    };

    // As an earlier version left them, then brought up to date.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET complemento = 0");
    QString datos;
    for (const Migraciones::Migracion &m : Migraciones::Disponibles())
        if (m.nombre == QLatin1String("complemento_pago_propietario"))
            datos = Migraciones::Traducir(m.texto, con().MotorActual() == Motor::PostgreSQL);
    ASSERT_TRUE(datos.contains("ALTER TABLE PagosAlquilerPropEnc ADD COLUMN complemento"));
    datos.remove(QRegularExpression("ALTER TABLE PagosAlquilerPropEnc ADD COLUMN complemento[^;]*;"));
    con().EjecutarGuion(datos);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(c.pagos.size(), c.complementos.size());
        for (int i = 0; i < c.pagos.size(); ++i) {
            EXPECT_EQ(Columna("complemento", c.pagos[i]), I(c.complementos[i])) << i;
            const Lectura l = Leer(c.pagos[i]);
            EXPECT_EQ(l.complementoRentas, I(c.enRentas ? c.enRentas : c.complementos[i])) << i;
            EXPECT_EQ(l.pagar, I(c.pagar[i])) << i;
        }
    }
}

namespace {

// A settlement's key is prepared for what its posting stores: each income,
// expense and extra item (their descriptions too), the free detail, and the
// rents as their owner payments store them.
TEST_F(LiquidacionPropietarioBD, ElContenidoEsLoQueSeAsienta)
{
    const int a = ContratoDe("A1");
    const int b = ContratoDe("B1");
    const int p1 = Cobrado(a, 3), p2 = Cobrado(b, 3);
    const auto contenido = [&](const std::function<void(TLiquidacionPropietario &)> &antes,
                               const std::function<void(TLiquidacionPropietario &)> &despues,
                               const char *item = "Pintura") {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({p1, p2});
        if (antes)
            antes(l);
        l.Generar(Datos(3));
        l.AgregarEgreso("Gastos bancarios", I("10"));
        l.AgregarDeduccion(item, 1, I("-100"));
        if (despues)
            despues(l);
        return ContenidoDe(l);
    };
    using Cambio = std::function<void(TLiquidacionPropietario &)>;
    const std::vector<std::tuple<const char *, Cambio, Cambio>> cambios = {
        {"una renta menos", [](TLiquidacionPropietario &l) { l.Rentas().QuitarAlquiler(1); }, {}},
        {"descripción de un gasto", {}, [](TLiquidacionPropietario &l) {
             l.QuitarEgreso(l.Egresos().size() - 1);
             l.AgregarEgreso("Gastos bancarios.", I("10"));
         }},
        {"un ingreso más", {}, [](TLiquidacionPropietario &l) { l.AgregarIngreso("Reintegro", I("5")); }},
        {"detalle libre", {}, [](TLiquidacionPropietario &l) { l.SetDetalleLibre("Detalle"); }},
    };
    const QString original = contenido({}, {});
    EXPECT_EQ(contenido({}, {}), original);
    for (const auto &[que, antes, despues] : cambios)
        EXPECT_NE(contenido(antes, despues), original) << que;
    EXPECT_NE(contenido({}, {}, "Pintura."), original) << "descripción de un ítem";
}

} // namespace
