// The debt to an owner per contract: its month rows, the months owed and
// their value, which must be what a settlement of that month alone pays.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/windows/DetalleDeudaPropietario.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "owners/interface/RegistroPropietarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QComboBox>
#include <QSet>
#include <QLabel>

namespace {

class DeudaPropietarioBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = AgenciaActual();
        empresa->facturaIva = true;
        empresa->porcIva = I("21");
        ParametrosEmpresa.permitirLiquidacionNegativa = true;
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
    }

    // What a settlement of month `mes` of 2024 holding only that rent pays.
    Importe LiquidacionDelMes(int idAlquiler, int mes, int idPago, int nroPago = 0)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        if (idPago > 0) {
            l.Rentas().AgregarPagosElegidos({idPago});
        } else {
            TAlquiler a(&con(), idEmpresa);
            a.Cargar(idAlquiler);
            l.Rentas().AgregarAlquilerGarantizado(
                ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), a, nroPago, mes, 2024));
        }
        TLiquidacionPropietario::DatosGeneracion d;
        d.idPropietario = propietario;
        d.idCondIVA = "RI";
        d.porcIva = I("21");
        d.periodo = {mes, 2024, 0, 0};
        d.fecha = Reloj::Hoy();
        l.Generar(d);
        return l.Total();
    }

    TDeudaPropietario Deuda(int idAlquiler)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TDeudaPropietario d(ContextoDeTrabajo::Actual(), &con());
        d.Calcular(a);
        return d;
    }

    // One payment of months 3 to 5 of 2024.
    int RangoMarzoAMayo(int idAlquiler)
    {
        DatosPago rango;
        rango.nroPago = 3;
        rango.nroPagoHasta = 5;
        rango.mes = 3;
        rango.mesHasta = 5;
        rango.anioHasta = 2024;
        rango.fecha = QDate(2024, 3, 10);
        rango.total = rango.aCuenta = "3000";
        return PagoCompleto(idAlquiler, rango);
    }

    // Settles and posts payment idPago of month `mes` of 2024 alone.
    void LiquidarMes(int idPago, int mes)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos({idPago});
        TLiquidacionPropietario::DatosGeneracion d;
        d.idPropietario = propietario;
        d.periodo = {mes, 2024, 0, 0};
        d.fecha = Reloj::Hoy();
        l.Generar(d);
        l.Asentar({Reloj::Hoy(), false, 0}, Clave());
    }

    static QList<int> Owed(const TDeudaPropietario &d) { return Owed(d.Meses()); }
    static QList<int> Owed(const QList<MesDeudaPropietario> &filas)
    {
        QList<int> meses;
        for (const MesDeudaPropietario &m : filas)
            if (m.mostrar)
                meses << m.nroPago;
        return meses;
    }
};

// The month rows: a contract starting after the 1st gets one more month;
// one without length has as many as its last paid payment.
TEST_F(DeudaPropietarioBD, MesesDelContrato)
{
    struct Caso {
        QDate inicio;
        int duracion;
        int pagados;
        int filas;
        int ultimoMes, ultimoAnio;
    };
    const Caso casos[] = {{QDate(2023, 3, 15), 24, 0, 25, 3, 2025}, {QDate(2024, 1, 1), 0, 7, 7, 7, 2024}};
    int k = 0;
    for (const Caso &c : casos) {
        DatosContrato dc;
        dc.fecha = c.inicio;
        dc.duracion = c.duracion;
        dc.monto = "1000";
        const int a = ContratoEnInmuebleNuevo(QString("M%1").arg(++k), dc);
        for (int m = 1; m <= c.pagados; ++m)
            Cobrado(a, m);
        const TDeudaPropietario d = Deuda(a);
        ASSERT_EQ(d.Meses().size(), c.filas) << k;
        EXPECT_EQ(d.Meses().last().nroMes, c.ultimoMes) << k;
        EXPECT_EQ(d.Meses().last().anio, c.ultimoAnio) << k;
    }
}

// A contract without guaranteed rent, with the billable cap and VAT in
// force: collected months not handed over are owed at what their one-month
// settlement pays (the owner's concept of the month included); a handed-over
// month, a month without payment and the later months of a range payment are
// not; computing again gives the same.
TEST_F(DeudaPropietarioBD, MesesCobradosValenLoQuePagaSuLiquidacion)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int a = ContratoDe("C1", "1000", false, "800");
    const int p1 = Cobrado(a, 1), p2 = Cobrado(a, 2);
    const int p3 = RangoMarzoAMayo(a);
    con().Modificar("UPDATE PagosAlquilerEnc SET porcComisionInmo = :c, porcComisionFacturable = :cf WHERE idPago = :p",
                    {{"c", Dinero("5")}, {"cf", Dinero("2.5")}, {"p", p3}});
    con().Modificar("INSERT INTO ConceptosProgramadosPropietarios (idAlquiler, descripcion, monto, mes, anio) "
                    "VALUES (:a, 'Reintegro', :m, 1, 2024)",
                    {{"a", a}, {"m", Dinero("-30")}});
    // Month 2 is settled.
    LiquidarMes(p2, 2);

    const Importe mes1 = LiquidacionDelMes(a, 1, p1), mes3 = LiquidacionDelMes(a, 3, p3);
    for (int vez = 0; vez < 2; ++vez) {
        const TDeudaPropietario d = Deuda(a);
        EXPECT_EQ(Owed(d), QList<int>({1, 3}));
        EXPECT_TRUE(d.Meses()[1].pagado);
        EXPECT_EQ(d.Meses()[0].total, mes1);
        EXPECT_EQ(d.Meses()[2].total, mes3);
        EXPECT_EQ(d.Total(), mes1 + mes3);
    }
    // The figures carry the cap and the VAT: 800 invoiced + 200 above the
    // cap - 50 commission - 21% of the 20 billable - 30 of the concept.
    EXPECT_EQ(mes1, I("915.8"));
}

// A guaranteed contract: an unpaid month is owed from the day after the
// owner's due day, valued as the guaranteed settlement of that month; none
// after the rescission.
TEST_F(DeudaPropietarioBD, GarantizadoHastaLaRescision)
{
    const int g = ContratoDe("G1", "1000", true);
    for (int m = 1; m <= 3; ++m)
        Cobrado(g, m);
    Reloj::Fijar(QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
    EXPECT_EQ(Owed(Deuda(g)), QList<int>({1, 2, 3})); // April's due day is today
    Reloj::Fijar(QDateTime(QDate(2024, 4, 11), QTime(10, 0)));
    const TDeudaPropietario abril = Deuda(g);
    EXPECT_EQ(Owed(abril), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(abril.Meses()[3].total, LiquidacionDelMes(g, 4, 0, 4));

    con().Modificar("INSERT INTO RescisionesAlquilerEnc (idAlquiler, fecha, motivo, nroPago, mes, anio) "
                    "VALUES (:a, '2024-05-31', 'Mudanza', 5, 5, 2024)",
                    {{"a", g}});
    Reloj::Fijar(QDateTime(QDate(2024, 9, 20), QTime(10, 0)));
    EXPECT_EQ(Owed(Deuda(g)), QList<int>({1, 2, 3, 4, 5}));
}

// The guaranteed contract with a rent step and the billable cap, months 1
// to 5 handed over to the owner (5 guaranteed), rescinded on October 10,
// 2026 (payment 6), October unpaid. On December 15 the owner is owed
// October alone, as a guaranteed settlement of the prorated month, by
// hand: rent 120 000 x 10/31 = 38 709.68 and the fixed expense 15 000 x
// 10/31 = 4 838.71, 43 548.39 handed over; commission 6 % of 38 709.68 =
// 2 322.58; billable 5 % of the cap prorated alike, 110 000 x 10/31 =
// 35 483.87, = 1 774.19, its VAT 21 % = 372.58; owed 43 548.39 - 2 322.58 -
// 372.58 = 40 853.23. November is not owed although its owner's due day
// (the 20th) has passed: the contract ended with the rescission, the tenant
// owes no November and the agency guarantees none.
TEST_F(DeudaPropietarioBD, DespuesDeLaRescisionNoHayMesesGarantizados)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    Reloj::Fijar(QDateTime(QDate(2026, 10, 5), QTime(10, 0)));
    const int a = ContratoConEscalon("R1");
    TDMPagoAPropietario entrega(ContextoDeTrabajo::Actual(), &con());
    entrega.AbrirEncabezado(0);
    ASSERT_EQ(entrega.AgregarPagosElegidos({CobradoConEscalon(a, 1, 5), CobradoConEscalon(a, 2, 6),
                                            CobradoConEscalon(a, 3, 7), CobradoConEscalon(a, 4, 8)}),
              4);
    {
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(a);
        entrega.AgregarAlquilerGarantizado(
            ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, 5, 9, 2026));
    }
    TDMPagoAPropietario::DatosAsiento d = Asiento(9);
    d.anio = 2026;
    ASSERT_GT(entrega.Asentar(d, UnaClave()), 0);
    Rescision(a, 6, QDate(2026, 10, 10));

    for (const QDate &hoy : {QDate(2026, 10, 21), QDate(2026, 11, 21), QDate(2026, 12, 15)}) {
        SCOPED_TRACE(hoy.toString(Qt::ISODate).toStdString());
        Reloj::Fijar(QDateTime(hoy, QTime(10, 0)));
        const TDeudaPropietario deuda = Deuda(a);
        EXPECT_EQ(Owed(deuda), QList<int>({6}));
        ASSERT_GE(deuda.Meses().size(), 7);
        EXPECT_EQ(deuda.Meses()[5].nroMes, 10);
        EXPECT_EQ(FormatearImporte(deuda.Meses()[5].total, 2), "40.853,23");
        EXPECT_EQ(FormatearImporte(deuda.Total(), 2), "40.853,23");
        EXPECT_FALSE(deuda.Meses()[6].mostrar);
        EXPECT_EQ(FormatearImporte(CalcularDeudasAPropietarios(con(), ContextoDeTrabajo::Actual(), a).value(a).total, 2),
                  "40.853,23");
    }
}

// All the agency's contracts at once give, contract by contract, the rows
// and amounts of the one-contract computation and of the one-month
// settlements: two owners, a cap, a range payment, a partly paid month,
// owner's concepts in different months, a month handed over and the unpaid
// months of a guaranteed contract. Another agency's contract is left out.
TEST_F(DeudaPropietarioBD, TodosLosContratosDeUnaVez)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int a = ContratoDe("T1", "1000", false, "800");
    const int a1 = Cobrado(a, 1);
    const int a2 = Cobrado(a, 2);
    const int a3 = RangoMarzoAMayo(a);

    // The second owner's contract: its second month paid in part.
    const int otroDuenio = Persona("Dueña Gómez");
    DatosInmueble di;
    di.codigo = "T2";
    di.direccion = "Calle T2";
    const int inm = Inmueble(otroDuenio, di);
    OperacionAlquiler(inm, "1500");
    DatosContrato dc;
    dc.monto = "1500";
    dc.fecha = QDate(2024, 1, 1);
    dc.fechaPrimerVto = QDate(2024, 1, 10);
    const int b = Contrato(inm, Persona("Inquilino T2"), dc);
    const int b1 = Cobrado(b, 1, "1500");
    DatosPago parcial;
    parcial.nroPago = parcial.mes = 2;
    parcial.fecha = QDate(2024, 2, 10);
    parcial.fechaProxVto = QDate(2024, 3, 10);
    parcial.total = "1500";
    parcial.aCuenta = "600";
    const int b2 = PagoCompleto(b, parcial);
    con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquilerConDesctos = montoAlquiler, porcComisionInmo = :c, "
                    "porcComisionFacturable = :cf, ajusteComision = 0 WHERE idPago = :p",
                    {{"c", Dinero("5")}, {"cf", Dinero("2.5")}, {"p", b2}});
    for (const auto &[mes, monto] : {std::pair{1, "-30"}, std::pair{2, "45"}, std::pair{2, "5"}})
        con().Modificar("INSERT INTO ConceptosProgramadosPropietarios (idAlquiler, descripcion, monto, mes, anio) "
                        "VALUES (:a, 'Concepto', :m, :mes, 2024)",
                        {{"a", b}, {"m", Dinero(monto)}, {"mes", mes}});

    const int g = ContratoDe("T3", "1000", true);
    for (int m = 1; m <= 3; ++m)
        Cobrado(g, m);
    // Month 2 of the first contract is settled.
    LiquidarMes(a2, 2);
    // Another agency's contract.
    const int otra = OtraEmpresa();
    const int ajeno = con()
                          .Escalar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, "
                                   "fechaPrimerVto, montoAlquiler, idMoneda, porcComisionInmo, diaVto, idEmpresa) "
                                   "VALUES (:i, :q, '2024-01-01', 24, '2024-01-10', 10000000, 1, 50000, 10, :e) "
                                   "RETURNING idAlquiler",
                                   {{"i", inm}, {"q", otroDuenio}, {"e", otra}})
                          .toInt();

    const QHash<int, DeudaPropietarioDeContrato> todas =
        CalcularDeudasAPropietarios(con(), ContextoDeTrabajo::Actual());
    EXPECT_EQ(QSet<int>(todas.keyBegin(), todas.keyEnd()), QSet<int>({a, b, g}));
    EXPECT_FALSE(todas.contains(ajeno));
    for (int id : {a, b, g}) {
        const TDeudaPropietario una = Deuda(id);
        const DeudaPropietarioDeContrato &d = todas[id];
        EXPECT_EQ(d.total, una.Total()) << id;
        ASSERT_EQ(d.meses.size(), una.Meses().size()) << id;
        for (int k = 0; k < d.meses.size(); ++k) {
            const MesDeudaPropietario &x = d.meses[k], &y = una.Meses()[k];
            EXPECT_EQ(x.nroPago, y.nroPago);
            EXPECT_EQ(x.mostrar, y.mostrar) << id << " " << k;
            EXPECT_EQ(x.pagado, y.pagado) << id << " " << k;
            EXPECT_EQ(x.calculable, y.calculable) << id << " " << k;
            EXPECT_EQ(x.total, y.total) << id << " " << k;
        }
    }
    EXPECT_EQ(Owed(todas[a].meses), QList<int>({1, 3}));
    EXPECT_EQ(Owed(todas[b].meses), QList<int>({1, 2}));
    EXPECT_EQ(Owed(todas[g].meses), QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(todas[a].meses[0].total, LiquidacionDelMes(a, 1, a1));
    EXPECT_EQ(todas[a].meses[2].total, LiquidacionDelMes(a, 3, a3));
    EXPECT_EQ(todas[b].meses[0].total, LiquidacionDelMes(b, 1, b1));
    EXPECT_EQ(todas[b].meses[1].total, LiquidacionDelMes(b, 2, b2));
    EXPECT_EQ(todas[g].meses[4].total, LiquidacionDelMes(g, 5, 0, 5));

    // One contract alone reads only that one.
    const QHash<int, DeudaPropietarioDeContrato> una = CalcularDeudasAPropietarios(con(), ContextoDeTrabajo::Actual(), b);
    EXPECT_EQ(una.keys(), QList<int>({b}));
    EXPECT_EQ(una[b].total, todas[b].total);
}

// The window: the contract chooser, the heading, the rows shown and the
// total; read only for the total without showing it.
TEST_F(DeudaPropietarioBD, Ventana)
{
    const int a = ContratoDe("V1", "1000");
    const int b = ContratoDe("V2", "1000");
    const int p1 = Cobrado(a, 1);
    TFDetalleDuedaPropietario v;
    v.SetConexion(&con());
    v.Inicializar(propietario, "Dueño Pérez");
    v.SetIdAlquiler(b);
    EXPECT_TRUE(v.LSinDeuda->isVisibleTo(&v));
    EXPECT_EQ(v.GetDeudaTotal(), Importe());
    v.SetIdAlquiler(a);
    EXPECT_EQ(v.LTipo->text(), "ALQUILER NO GARANTIZADO");
    EXPECT_EQ(v.LInicio->text(), "01/01/2024");
    EXPECT_EQ(v.qDeuda.CantidadFilas(), 1);
    EXPECT_EQ(v.GetDeudaTotal(), LiquidacionDelMes(a, 1, p1));
    EXPECT_EQ(v.LTotal->text(), FormatearImporte(v.GetDeudaTotal(), 2));
    // A range owed is one row named by its months, the first month first.
    RangoMarzoAMayo(a);
    v.SetIdAlquiler(b);
    v.SetIdAlquiler(a);
    ASSERT_EQ(v.qDeuda.CantidadFilas(), 2);
    EXPECT_EQ(v.qDeuda.Valor(1, "nroPago").toString(), "3 ... 5");
    EXPECT_EQ(v.qDeuda.Valor(1, "mes").toString(), "Marzo ... Mayo");
    EXPECT_EQ(v.qDeuda.Valor(1, "anio").toString(), "2024");
    // Shown: the owner's two contracts, the computed one chosen.
    v.show();
    EXPECT_EQ(v.CBAlquiler->count(), 2);
    EXPECT_EQ(v.CBAlquiler->currentData().toInt(), a);
    v.hide();
}
}
