// The rental cash: each list of the period with its own date, the agency's
// rows only, the totals per currency and the net rental cash both ways.
#include "cash_sales/ApoyoCaja.h"

#include "cash_sales/engine/CajaAlquileres.h"
#include "cash_sales/engine/DMCaja.h"
#include "plataforma/Dataset.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "shell/domain/HonorariosDeLiquidacion.h"
#include "FrameWork/functions/AccesoDatos.h"

#include <QSqlQuery>

#include <QDate>

namespace {

const QDate DesdeAlq(2024, 5, 1);
const QDate HastaAlq(2024, 5, 31);

class CajaAlquileresBD : public BaseCajaBD
{
protected:
    // An owner payment as its writer stores it: the editor (no settlement)
    // the amount paid to the owner as `total`; a settlement the amount of
    // its invoice, or with a free detail the typed total.
    int PagoAPropietario(const char *total, const char *honorarios, int idMoneda, QDate fecha,
                         QVariant idRecaudadora = QVariant(), int empresa = 0, QVariant idLiquidacion = QVariant(),
                         int detalleLibre = 0, const char *complemento = "0")
    {
        ContratoCaja();
        return con()
            .Escalar("INSERT INTO PagosAlquilerPropEnc (fecha, total, honorariosInmo, complemento, idPropietario, "
                     "idMoneda, numRecibo, idRecaudadora, idLiquidacion, detalleLibre, idUsuario, idEmpresa) VALUES "
                     "(:f, :t, :h, :c, :p, :m, '0002-00000009', :r, :l, :libre, :u, :e) RETURNING idPago",
                     {{"f", fecha},
                      {"t", Dinero(total)},
                      {"h", Dinero(honorarios)},
                      {"c", Dinero(complemento)},
                      {"p", idPropietario},
                      {"m", idMoneda},
                      {"r", idRecaudadora},
                      {"l", idLiquidacion},
                      {"libre", detalleLibre},
                      {"u", idUsuario},
                      {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }
    void ItemPagoAPropietario(int idPago, const char *monto)
    {
        con().Modificar("INSERT INTO PagosAlquilerPropDet (idPagoAlquilerProp, descripcion, monto) "
                        "VALUES (:p, 'Arreglo', :m)",
                        {{"p", idPago}, {"m", Dinero(monto)}});
    }
    int Liquidacion(const char *total, int idMoneda, QDate fecha, int empresa = 0)
    {
        ContratoCaja();
        const int id = con()
                           .Escalar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, total, idMoneda, "
                                    "idUsuario, idEmpresa) VALUES (:p, :f, :t, :m, :u, :e) RETURNING idLiquidacion",
                                    {{"p", idPropietario},
                                     {"f", fecha},
                                     {"t", Dinero(total)},
                                     {"m", idMoneda},
                                     {"u", idUsuario},
                                     {"e", empresa ? empresa : idEmpresa}})
                           .toInt();
        return id;
    }
    void Egreso(int idLiquidacion, const char *descripcion, const char *monto)
    {
        con().Modificar("INSERT INTO EgresosLiquidacion (idLiquidacion, descripcion, monto) VALUES (:l, :d, :m)",
                        {{"l", idLiquidacion}, {"d", QString::fromUtf8(descripcion)}, {"m", Dinero(monto)}});
    }
    void MovimientoCtaCte(const char *tipo, const char *monto, int idMoneda, QDate fecha, int empresa = 0)
    {
        ContratoCaja();
        con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, fecha, concepto, monto, idMoneda, "
                        "idUsuario, idEmpresa) VALUES (:t, :p, :f, 'Ajuste', :m, :mo, :u, :e)",
                        {{"t", QString::fromLatin1(tipo)},
                         {"p", idPropietario},
                         {"f", fecha},
                         {"m", Dinero(monto)},
                         {"mo", idMoneda},
                         {"u", idUsuario},
                         {"e", empresa ? empresa : idEmpresa}});
    }

    // Rows in pesos (1) and dollars (2) inside the period, plus rows that
    // must stay out: unpaid, outside the period, of another agency.
    void Fixture()
    {
        const int otra = OtraEmpresa();
        const int pago = PagoCaja("1000");              // 03/05, pesos through the contract
        PagoACuentaCaja(pago, "250");                   // 06/05
        PagoCaja("999", 0);                             // not paid
        PagoCaja("777", 1, 0, QDate(2024, 6, 2));       // after the period
        PagoACuentaCaja(pago, "55", QDate(2024, 4, 30)); // before the period
        entidad = EntidadCaja("Banco");
        PagoAPropietario("800", "80", 1, QDate(2024, 5, 10), entidad);
        PagoAPropietario("300", "30", 2, QDate(2024, 5, 11));
        PagoAPropietario("900", "90", 1, QDate(2024, 5, 11), QVariant(), otra);
        PagoAPropietario("600", "60", 1, QDate(2024, 6, 1));
        const int liq = Liquidacion("500", 2, QDate(2024, 5, 12));
        Egreso(liq, "Honorarios", "50");
        Egreso(liq, "Sellado", "10");
        Egreso(Liquidacion("400", 2, QDate(2024, 4, 12)), "Honorarios", "40");
        Egreso(Liquidacion("300", 1, QDate(2024, 5, 12), otra), "Honorarios", "30");
        MovimientoCtaCte("E", "200", 1, QDate(2024, 5, 13));
        MovimientoCtaCte("S", "40", 2, QDate(2024, 5, 14));
        MovimientoCtaCte("E", "70", 1, QDate(2024, 5, 15), otra);
        MovimientoCtaCte("S", "20", 1, QDate(2024, 7, 1));
    }

    CajaAlquileres::Filtro Periodo(int idRecaudadora = -1) const
    {
        CajaAlquileres::Filtro f;
        f.idRecaudadora = idRecaudadora;
        f.desde = DesdeAlq;
        f.hasta = HastaAlq;
        return f;
    }

    // "Moneda amount" per row of a list, in its order.
    static QStringList Filas(const Dataset &d, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            r << d.Valor(i, QStringLiteral("Moneda")).toString() + " "
                     + Importe::DesdeVariant(d.Valor(i, QString::fromLatin1(campo))).ATexto(2);
        return r;
    }

    int entidad = 0;
};

TEST_F(CajaAlquileresBD, CadaListaSusFilasYSusTotales)
{
    Fixture();
    TFDMCaja dm(nullptr, &con());
    dm.ProcesarCajaAlquileres(Contexto(), Periodo());

    EXPECT_EQ(Filas(*dm.qPagosInquilinos, "ACuenta"), QStringList({"Pesos 1000.00", "Pesos 250.00"}));
    const QString tipo = con()
                             .Escalar("SELECT Nombre FROM TiposDeInmuebles WHERE Sigla = 'DE' AND idEmpresa = :e",
                                      {{"e", idEmpresa}})
                             .toString();
    EXPECT_EQ(dm.qPagosInquilinos->Valor(0, "Inmueble").toString(), "( DE12) " + tipo + " En Calle 7 1234");
    EXPECT_EQ(dm.qPagosInquilinos->Valor(1, "Inquilino").toString(), "Inquilino");
    EXPECT_EQ(dm.qPagosInquilinos->Valor(1, "Propietario").toString(), "Dueño");
    EXPECT_EQ(Filas(*dm.qTotalesInq, "Total"), QStringList({"Pesos 1250.00"}));

    // Payments of the editor: what it stored is what the owner was handed.
    EXPECT_EQ(Filas(*dm.qpagosAProp, "Monto"), QStringList({"Pesos 800.00", "Dólares 300.00"}));
    EXPECT_EQ(Filas(*dm.qTotalesProp, "Total"), QStringList({"Dólares 300.00", "Pesos 800.00"}));
    EXPECT_EQ(Filas(*dm.qLiquidacionesAProp, "Monto"), QStringList({"Dólares 500.00"}));
    EXPECT_EQ(Filas(*dm.qTotalesLiqAProp, "Total"), QStringList({"Dólares 500.00"}));
    EXPECT_EQ(Filas(*dm.qMovimientosE, "Monto"), QStringList({"Pesos 200.00"}));
    EXPECT_EQ(Filas(*dm.qMovimientosS, "Monto"), QStringList({"Dólares -40.00"}));

    EXPECT_EQ(Filas(*dm.qHonorariosAlq, "Honorarios"), QStringList({"Pesos 80.00", "Dólares 30.00"}));
    EXPECT_EQ(Filas(*dm.qTotalHonorariosAlq, "Total"), QStringList({"Dólares 30.00", "Pesos 80.00"}));
    EXPECT_EQ(Filas(*dm.qHonorariosLiquidacion, "Honorarios"), QStringList({"Dólares 50.00"}));
    EXPECT_EQ(Filas(*dm.qTotalHonorariosLiq, "Total"), QStringList({"Dólares 50.00"}));

    // Collections less owner payments (or settlements), plus entries, less exits.
    EXPECT_EQ(Filas(*dm.qTotalesAlq, "Total"), QStringList({"Dólares -340.00", "Pesos 650.00"}));
    EXPECT_EQ(Filas(*dm.qTotalesLiquidacion, "Total"), QStringList({"Dólares -540.00", "Pesos 1450.00"}));
}

// Amounts stored with a fraction of a cent (a prorated month, its fees and
// what the owner was handed) are counted as the lists show them: each total
// is the sum of its rows, and the net cash is collections less payments as
// printed, equal to the fees.
TEST_F(CajaAlquileresBD, LosTotalesSumanLasFilasComoSeMuestran)
{
    for (const char *monto : {"92903.2258", "120000", "120000", "332903.2258"})
        PagoCaja(monto);
    for (int i = 0; i < 2; ++i)
        PagoAPropietario("319032.2581", "13870.9677", 1, QDate(2024, 5, 10));
    TFDMCaja dm(nullptr, &con());
    dm.ProcesarCajaAlquileres(Contexto(), Periodo());

    EXPECT_EQ(Filas(*dm.qTotalesInq, "Total"), QStringList({"Pesos 665806.46"}));
    EXPECT_EQ(Filas(*dm.qTotalesProp, "Total"), QStringList({"Pesos 638064.52"}));
    EXPECT_EQ(Filas(*dm.qTotalHonorariosAlq, "Total"), QStringList({"Pesos 27741.94"}));
    EXPECT_EQ(Filas(*dm.qTotalesAlq, "Total"), QStringList({"Pesos 27741.94"}));
}

// The settlements' fees the book lists are the rows the posting counts as
// fee rows (EsFilaDeHonorarios): "Honorarios" with or without blanks at
// either end, whatever wrote it; no other description.
TEST_F(CajaAlquileresBD, LasFilasDeHonorariosSonLasQueCuentaLaLiquidacion)
{
    const int liq = Liquidacion("500", 2, QDate(2024, 5, 12));
    const char *descripciones[] = {"Honorarios ",  " Honorarios",     "Honorarios", "  Honorarios  ",
                                   "honorarios",   "Honorarios extra", "Honorarios.", "Sellado"};
    QStringList cuenta;
    int monto = 1;
    for (const char *d : descripciones) {
        const QString importe = QString::number(monto++);
        Egreso(liq, d, importe.toLatin1().constData());
        if (EsFilaDeHonorarios(QString::fromUtf8(d)))
            cuenta << "Dólares " + importe + ".00";
    }
    EXPECT_EQ(cuenta, QStringList({"Dólares 1.00", "Dólares 2.00", "Dólares 3.00", "Dólares 4.00"}));
    TFDMCaja dm(nullptr, &con());
    dm.ProcesarCajaAlquileres(Contexto(), Periodo());
    EXPECT_EQ(Filas(*dm.qHonorariosLiquidacion, "Honorarios"), cuenta);
}

// One collecting entity: only the rows of that entity; rows without one and
// the current-account movements (which carry none) stay out.
TEST_F(CajaAlquileresBD, UnaEntidadSoloSusFilas)
{
    Fixture();
    TFDMCaja dm(nullptr, &con());
    dm.ProcesarCajaAlquileres(Contexto(), Periodo(entidad));
    EXPECT_EQ(Filas(*dm.qpagosAProp, "Monto"), QStringList({"Pesos 800.00"}));
    for (Dataset *d : {dm.qPagosInquilinos, dm.qLiquidacionesAProp, dm.qMovimientosE, dm.qMovimientosS,
                       dm.qHonorariosLiquidacion})
        EXPECT_EQ(d->CantidadFilas(), 0);
    EXPECT_EQ(Filas(*dm.qTotalesAlq, "Total"), QStringList({"Pesos -800.00"}));
}

// What each owner payment handed over, whichever writer stored it. Two rents
// of 500 000 collected, commission 5 %: the editor stores the 475 000 paid
// (fees 25 000 apart), a settlement its invoice's 500 000; both read Total
// 500 000, fees 25 000, handed over 475 000, and the cash ends at 1 000 000 -
// 2 x 475 000 = 50 000. In dollars: a settlement invoice of 500 with a
// deduction of -10 hands over 500 - 10 - 25 = 465; a free detail's typed
// total of 480 already holds its items: 480 - 25 = 455; an invoice of 300
// whose settlement paid 50 above the cap with it totals 350 and hands over
// 350 - 25 = 325.
TEST_F(CajaAlquileresBD, LoEntregadoConCualquierCaminoDelPago)
{
    PagoCaja("500000");
    PagoCaja("500000", 1, 0, QDate(2024, 5, 4));
    const int liquidacion = Liquidacion("1450", 2, QDate(2024, 5, 20));
    const int editor = PagoAPropietario("475000", "25000", 1, QDate(2024, 5, 10));
    const int deLiquidacion = PagoAPropietario("500000", "25000", 1, QDate(2024, 5, 11), QVariant(), 0, liquidacion);
    const int conItem = PagoAPropietario("500", "25", 2, QDate(2024, 5, 12), QVariant(), 0, liquidacion);
    ItemPagoAPropietario(conItem, "-10");
    const int libre = PagoAPropietario("480", "25", 2, QDate(2024, 5, 13), QVariant(), 0, liquidacion, 1);
    ItemPagoAPropietario(libre, "-10");
    const int conComplemento =
        PagoAPropietario("300", "25", 2, QDate(2024, 5, 14), QVariant(), 0, liquidacion, 0, "50");

    TFDMCaja dm(nullptr, &con());
    dm.ProcesarCajaAlquileres(Contexto(), Periodo());
    const Dataset &q = *dm.qpagosAProp;
    ASSERT_EQ(q.CantidadFilas(), 5);
    struct Caso {
        int idPago;
        const char *total, *entregado;
    } casos[] = {{editor, "500000", "475000"},
                 {deLiquidacion, "500000", "475000"},
                 {conItem, "490", "465"},
                 {libre, "480", "455"},
                 {conComplemento, "350", "325"}};
    for (int i = 0; i < 5; ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.idPago);
        EXPECT_EQ(q.Valor(i, "idPago").toInt(), c.idPago);
        EXPECT_EQ(Importe::DesdeVariant(q.Valor(i, "total")), Pesos(c.total));
        EXPECT_EQ(Importe::DesdeVariant(q.Valor(i, "Monto")), Pesos(c.entregado));
        // The stored figures the owner payment shows and prints are the same.
        QSqlQuery r = con().Ejecutar("SELECT total, honorariosInmo, idLiquidacion, detalleLibre, "
                                     "(SELECT CAST(SUM(monto) AS BIGINT) FROM PagosAlquilerPropDet WHERE idPagoAlquilerProp = :p), "
                                     "complemento FROM PagosAlquilerPropEnc WHERE idPago = :p",
                                     {{"p", c.idPago}});
        ASSERT_TRUE(r.next());
        const CifrasPagoPropietario cifras = CifrasPagoPropietarioGuardado(
            LeerImporte(r.value(0)), LeerImporte(r.value(1)), LeerImporte(r.value(5)), LeerImporte(r.value(4)),
            LeerEntero(r.value(2), 0), LeerBooleano(r.value(3), false));
        EXPECT_EQ(cifras.total, Pesos(c.total));
        EXPECT_EQ(cifras.pagar, Pesos(c.entregado));
    }
    EXPECT_EQ(Filas(*dm.qTotalesProp, "Total"), QStringList({"Dólares 1245.00", "Pesos 950000.00"}));
    EXPECT_EQ(Filas(*dm.qTotalesAlq, "Total"), QStringList({"Dólares -1245.00", "Pesos 50000.00"}));
}

TEST(CajaAlquileresNeto, MonedasQueFaltanEnUnaListaCuentanCero)
{
    const auto fila = [](const char *moneda, const char *monto) {
        return QVariantList{QString::fromUtf8(moneda), Importe::DesdeTexto(QString::fromLatin1(monto)).AVariant()};
    };
    const auto neto = CajaAlquileres::Neto({fila("Pesos", "100.10")}, {fila("Dólares", "5")},
                                           {fila("Euros", "1")}, {fila("Pesos", "-0.10")});
    ASSERT_EQ(neto.size(), 3);
    EXPECT_EQ(neto[0], fila("Dólares", "-5"));
    EXPECT_EQ(neto[1], fila("Euros", "1"));
    EXPECT_EQ(neto[2], fila("Pesos", "100"));
}

}
