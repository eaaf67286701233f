#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/DatosConsorcioMotor.h"

#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <mutex>

namespace {

class PagosUnidadBD : public BaseConsorcioMotorBD
{
protected:
    void SetUp() override
    {
        BaseConsorcioMotorBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        idConsorcio = Consorcio();
        duenio = Persona("Ana García");
        unidad = Unidad(idConsorcio, 1, "PB A", duenio, "100");
    }

    // A debit of the month's settlement: capital -1 000, due on the 10th of
    // the next month, 3 % a month.
    int Debito(int mes, const char *capital = "-1000") { return DebitoDeUnidad(idConsorcio, unidad, mes, capital); }

    // The account's line of a debit today.
    LineaCuentaUnidad Linea(int idMovimiento)
    {
        for (const LineaCuentaUnidad &l : CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy()).lineas)
            if (l.idMovimiento == idMovimiento)
                return l;
        ADD_FAILURE() << "no line for " << idMovimiento;
        return {};
    }

    // What the partial-payment panel and the total-payment dialog record at today.
    DatosPagoUnidad Parcial(const LineaCuentaUnidad &l, const char *monto)
    {
        return PagoParcialDeLinea(l, Reloj::Hoy(), Imp(monto));
    }
    DatosPagoUnidad Total(const LineaCuentaUnidad &l) { return PagoTotalDeLinea(l, Reloj::Hoy()); }

    // A closing that already holds an income of 500 and an expense of 100:
    // its totals are the sums of its detail rows.
    int Cierre(int nro, QVariant aprobado = {})
    {
        const int id = con()
                           .Escalar("INSERT INTO CierresDeCajaConsorcios (nro, totalIngresos, totalEgresos, saldo,"
                                    " aprobado, idEmpresa) VALUES (:n, :i, :g, :s, :a, :e) RETURNING idCierre",
                                    {{"n", nro}, {"i", Dinero("500")}, {"g", Dinero("-100")}, {"s", Dinero("400")},
                                     {"a", aprobado}, {"e", idEmpresa}})
                           .toInt();
        for (const char *total : {"500", "-100"})
            con().Modificar("INSERT INTO CierresDeCajaConsorciosDet (idCierre, fecha, hora, movimiento, detalle, total,"
                            " usuario, excluirDeCaja, idMovimiento, tipoMovimiento) VALUES (:c, :f, '09:00',"
                            " 'Movimiento extra', 'Anterior', :t, '', 0, 0, 104)",
                            {{"c", id}, {"f", QDate(2025, 4, 1)}, {"t", Dinero(total)}});
        return id;
    }

    Importe Columna(const QString &sql, const Parametros &p) { return LeerImporte(con().Escalar(sql, p)); }

    int idConsorcio = 0, duenio = 0, unidad = 0;
};

} // namespace

// 1 030 owed on 11 April (capital 1 000 and a month at 3 %): interest is paid
// first and the rest goes against capital; an amount below the interest adds
// the unpaid interest to the capital.
TEST_F(PagosUnidadBD, PagoParcialPrimeroLosIntereses)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    const int debito = Debito(3);
    LineaCuentaUnidad l = Linea(debito);
    ASSERT_EQ(l.saldo, Imp("-1030"));
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    const int id = pagos.RegistrarParcial(Parcial(l, "400"), UnaClave()).idPagoMovimiento;
    const Parametros p{{"id", id}};
    EXPECT_EQ(Columna("SELECT monto FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("-1030"));
    EXPECT_EQ(Columna("SELECT intereses FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("30"));
    EXPECT_EQ(Columna("SELECT total FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("400"));
    EXPECT_EQ(Columna("SELECT saldo FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("-630"));
    EXPECT_EQ(Columna("SELECT baseCalInteres FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("-630"));
    EXPECT_EQ(Linea(debito).saldo, Imp("-630"));

    // 20 on the same debt (the older debit settled first, so that it
    // carries nothing): the 10 of interest left unpaid joins the capital.
    const int otro = Debito(4);
    Reloj::Fijar(QDateTime(QDate(2025, 5, 11), QTime(9, 0)));
    pagos.RegistrarTotal(Total(Linea(debito)), UnaClave());
    l = Linea(otro);
    ASSERT_EQ(l.saldo, Imp("-1030"));
    const int id2 = pagos.RegistrarParcial(Parcial(l, "20"), UnaClave()).idPagoMovimiento;
    EXPECT_EQ(Columna("SELECT baseCalInteres FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", {{"id", id2}}),
              Imp("-1010"));

    // The panel's checks.
    struct Caso {
        const char *monto, *interes, *saldo;
        int problemas;
    };
    const Caso casos[] = {
        {"400", "-30", "-630", 0},
        {"1030", "-30", "0", 1}, // the whole debt: the total payment is the one to use
        {"0", "-30", "-1030", 1},
        {"100", "25", "-905", 1},  // interest typed positive
        {"100", "-25", "-925", 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarPagoParcial(Imp(c.monto), Imp(c.interes), Imp(c.saldo)).size(), c.problemas) << c.monto;
    // Recording refuses the whole debt as a partial payment too.
    l = Linea(otro);
    EXPECT_THROW(pagos.RegistrarParcial(Parcial(l, "1010"), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento"), 3);
}

// A total payment leaves 0 and settles the debit, whose line then shows 0.
// Receipt numbers come from the consortium's series (branch Null, last 41:
// 0001-00000042, then 42 with branch 1) or the agency's; with numbering off
// no counter moves.
TEST_F(PagosUnidadBD, PagoTotalYNumerosDeRecibo)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    con().Modificar("UPDATE CO_Consorcios SET nroSucursal = NULL, nroRecibo = 41 WHERE idConsorcio = :c",
                    {{"c", idConsorcio}});
    ParametrosEmpresa.generarNroReciboConsorcios = true;
    ParametrosEmpresa.nroReciboPorConsorcio = true;
    const int debito = Debito(3);
    const LineaCuentaUnidad antes = Linea(debito);
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    const PagoUnidadRegistrado r = pagos.RegistrarTotal(Total(antes), UnaClave());
    EXPECT_EQ(r.nroRecibo, "0001-00000042");
    EXPECT_EQ(Contar("SELECT nroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 42);
    EXPECT_EQ(Contar("SELECT nroSucursal FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 1);
    const Parametros p{{"id", r.idPagoMovimiento}};
    EXPECT_EQ(Columna("SELECT saldo FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Importe());
    EXPECT_EQ(Columna("SELECT baseCalInteres FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Importe());
    EXPECT_EQ(Columna("SELECT total FROM CO_PagosMovimiento WHERE idPagoMovimiento = :id", p), Imp("1030"));
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 1);
    EXPECT_EQ(Linea(debito).saldo, Importe());
    // A settled debit takes no further payment.
    EXPECT_THROW(pagos.RegistrarTotal(Total(antes), UnaClave()), ErrorVardelia);
    EXPECT_THROW(pagos.RegistrarParcial(Parcial(antes, "10"), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idMovimiento = :m", {{"m", debito}}), 1);

    // The agency's tenant series.
    ParametrosEmpresa.nroReciboPorConsorcio = false;
    con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 7 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    PagosUnidadFuncional deLaAgencia(con(), ContextoDeTrabajo::Actual());
    EXPECT_EQ(deLaAgencia.RegistrarParcial(Parcial(Linea(Debito(5)), "10"), UnaClave()).nroRecibo, "0003-00000008");
    EXPECT_EQ(Contar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}), 8);

    // Numbering off: no number, no counter moves.
    ParametrosEmpresa.generarNroReciboConsorcios = false;
    PagosUnidadFuncional sinNumero(con(), ContextoDeTrabajo::Actual());
    EXPECT_TRUE(sinNumero.RegistrarParcial(Parcial(Linea(Debito(6)), "10"), UnaClave()).nroRecibo.isEmpty());
    EXPECT_EQ(Contar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}), 8);
    EXPECT_EQ(Contar("SELECT nroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 42);

    // Without the right to add nothing is written.
    UsuarioActual.permiteAlta = false;
    PagosUnidadFuncional sinDerecho(con(), ContextoDeTrabajo::Actual());
    const int pagosAntes = Contar("SELECT COUNT(*) FROM CO_PagosMovimiento");
    EXPECT_THROW(sinDerecho.RegistrarParcial(Parcial(Linea(Debito(7)), "10"), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento"), pagosAntes);
}

// A payment whose answer was lost and that had been recorded, sent again
// changed, is the same payment. A total payment deposited in a bank (its
// reverse cash exit kept apart) and recorded into a pending closing, its
// interest changed: one payment with the new total and the number typed,
// one exit, and the closing's totals the sums of its detail with each
// movement once. A partial payment numbered from the consortium's series,
// its amount changed: the number it took, the series advanced once.
TEST_F(PagosUnidadBD, UnPagoCambiadoTrasUnaGrabacionSinRespuestaEsElMismo)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    ParametrosEmpresa.verMovimientosExcluidos = true;
    ParametrosEmpresa.idRecaudadoraMovInversos =
        con()
            .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, exclusivoConsorcios, idEmpresa)"
                     " VALUES ('Movimientos inversos', 1, :e) RETURNING idRecaudadora",
                     {{"e", idEmpresa}})
            .toInt();
    const int cierre = Cierre(8);
    const int debito = Debito(3);
    DatosPagoUnidad d = Total(Linea(debito));
    ASSERT_EQ(d.total, Imp("1030"));
    d.depositado = true;
    d.codTransBanco = "TB-7";
    d.idCierre = cierre;
    d.nroReciboTipeado = "0002-00000101";
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    GrabacionUnica g;
    GrabarSinRespuesta(con(), g, QStringLiteral("1030"), [&](GrabacionUnica &k) { pagos.RegistrarTotal(d, k); });
    const int pago = Contar("SELECT MAX(idPagoMovimiento) FROM CO_PagosMovimiento");
    ASSERT_GT(pago, 0);

    // 20 of interest in place of 30.
    d.intereses = Imp("20");
    d.total = Imp("1020");
    d.deuda = -d.total;
    g.Preparar(QStringLiteral("1020"));
    const PagoUnidadRegistrado r = pagos.RegistrarTotal(d, g);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(r.idPagoMovimiento, pago);
    EXPECT_EQ(r.nroRecibo, "0002-00000101");
    const Parametros p{{"p", pago}, {"c", cierre}};
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idMovimiento = :m", {{"m", debito}}), 1);
    EXPECT_EQ(Columna("SELECT total FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p", p), Imp("1020"));
    EXPECT_EQ(Contar("SELECT idCierre FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p", p), cierre);
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p", p), 1);
    EXPECT_EQ(Columna("SELECT Monto FROM ENTRADA_SALIDA WHERE idPagoCO = :p AND idCierreCO = :c", p), Imp("1020"));
    const auto leido = CierresCajaConsorcios::LeerCierre(con(), idEmpresa, cierre);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->totalIngresos, Imp("1520"));
    EXPECT_EQ(leido->totalEgresos, Imp("-1120"));
    EXPECT_EQ(leido->saldo, Imp("400"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", p), 4);
    EXPECT_EQ(Columna("SELECT total FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = 101"
                      " AND idMovimiento = :p",
                      p),
              Imp("1020"));

    // The consortium's series: 0001-00000042 taken once.
    ParametrosEmpresa.verMovimientosExcluidos = false;
    ParametrosEmpresa.generarNroReciboConsorcios = true;
    ParametrosEmpresa.nroReciboPorConsorcio = true;
    con().Modificar("UPDATE CO_Consorcios SET nroSucursal = 1, nroRecibo = 41 WHERE idConsorcio = :c",
                    {{"c", idConsorcio}});
    const int abril = Debito(4);
    const LineaCuentaUnidad linea = Linea(abril); // as the panel keeps it
    PagosUnidadFuncional numerados(con(), ContextoDeTrabajo::Actual());
    GrabacionUnica g2;
    GrabarSinRespuesta(con(), g2, QStringLiteral("100"),
                       [&](GrabacionUnica &k) { numerados.RegistrarParcial(Parcial(linea, "100"), k); });
    g2.Preparar(QStringLiteral("150"));
    const PagoUnidadRegistrado parcial = numerados.RegistrarParcial(Parcial(linea, "150"), g2);
    EXPECT_TRUE(g2.CambioAplicado());
    EXPECT_EQ(parcial.nroRecibo, "0001-00000042");
    EXPECT_EQ(Contar("SELECT nroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 42);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idMovimiento = :m", {{"m", abril}}), 1);
    EXPECT_EQ(Linea(abril).saldo, Imp("-850"));
}

// Only a debit's last payment can be deleted, never one inside a closing nor
// one whose reverse cash exit a closing stamped; deleting it removes its cash
// exit and leaves the debit not settled, in one transaction.
TEST_F(PagosUnidadBD, EliminarElUltimoPago)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    ParametrosEmpresa.verMovimientosExcluidos = true;
    const int debito = Debito(3);
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    const int primero = pagos.RegistrarParcial(Parcial(Linea(debito), "100"), UnaClave()).idPagoMovimiento;
    DatosPagoUnidad d = Total(Linea(debito));
    d.depositado = true;
    d.codTransBanco = "TB-99";
    const int segundo = pagos.RegistrarTotal(d, UnaClave()).idPagoMovimiento;
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p AND Movimiento = 'S'", {{"p", segundo}}),
              1);
    EXPECT_EQ(Contar("SELECT excluirDeCaja FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p", {{"p", segundo}}), 1);

    try {
        pagos.Eliminar(primero);
        ADD_FAILURE() << "the older payment was deleted";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), "No puede eliminar el pago. Antes debe eliminar los pagos previos");
    }

    // The cash exit stamped by a closing freezes the payment.
    const int cierre = Cierre(3);
    con().Modificar("UPDATE ENTRADA_SALIDA SET idCierre = NULL, idCierreCO = :c WHERE idPagoCO = :p",
                    {{"c", cierre}, {"p", segundo}});
    EXPECT_THROW(pagos.Eliminar(segundo), ErrorVardelia);
    con().Modificar("UPDATE ENTRADA_SALIDA SET idCierreCO = NULL WHERE idPagoCO = :p", {{"p", segundo}});
    // So does the payment's own closing.
    con().Modificar("UPDATE CO_PagosMovimiento SET idCierre = :c WHERE idPagoMovimiento = :p",
                    {{"c", cierre}, {"p", segundo}});
    EXPECT_THROW(pagos.Eliminar(segundo), ErrorVardelia);
    con().Modificar("UPDATE CO_PagosMovimiento SET idCierre = NULL WHERE idPagoMovimiento = :p", {{"p", segundo}});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento"), 2);

    // Without the right to delete nothing changes.
    UsuarioActual.permiteBaja = false;
    PagosUnidadFuncional sinDerecho(con(), ContextoDeTrabajo::Actual());
    EXPECT_THROW(sinDerecho.Eliminar(segundo), ErrorVardelia);
    UsuarioActual.permiteBaja = true;

    pagos.Eliminar(segundo);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p", {{"p", segundo}}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p", {{"p", segundo}}), 0);
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 0);
    EXPECT_EQ(Linea(debito).saldo, Imp("-930"));
    pagos.Eliminar(primero);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento"), 0);
}

// A closed payment goes into a pending closing: the closing's detail gets
// its row and its totals grow by it, the typed number is kept and the series
// does not move; an approved closing takes none.
TEST_F(PagosUnidadBD, PagoCerradoEnUnCierrePendiente)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    ParametrosEmpresa.generarNroReciboConsorcios = true;
    ParametrosEmpresa.nroReciboPorConsorcio = true;
    con().Modificar("UPDATE CO_Consorcios SET nroSucursal = 2, nroRecibo = 5 WHERE idConsorcio = :c",
                    {{"c", idConsorcio}});
    const int aprobado = Cierre(6, 1);
    const int pendiente = Cierre(7);
    const auto pendientes = CierresPendientesConsorcios(con(), ContextoDeTrabajo::Actual());
    ASSERT_EQ(pendientes.size(), 1u);
    EXPECT_EQ(pendientes[0].nro, 7);

    const int debito = Debito(3);
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    DatosPagoUnidad d = Total(Linea(debito));
    d.idCierre = pendiente;
    d.nroReciboTipeado = NroReciboSinDefinir;
    EXPECT_THROW(pagos.RegistrarTotal(d, UnaClave()), ErrorVardelia);
    d.nroReciboTipeado = "0002-00000100";
    d.idCierre = aprobado;
    EXPECT_THROW(pagos.RegistrarTotal(d, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 0);

    d.idCierre = pendiente;
    const PagoUnidadRegistrado r = pagos.RegistrarTotal(d, UnaClave());
    EXPECT_EQ(r.nroRecibo, "0002-00000100");
    EXPECT_EQ(Contar("SELECT nroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 5);
    EXPECT_EQ(Contar("SELECT idCierre FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p", {{"p", r.idPagoMovimiento}}),
              pendiente);
    const Parametros c{{"c", pendiente}};
    EXPECT_EQ(Columna("SELECT totalIngresos FROM CierresDeCajaConsorcios WHERE idCierre = :c", c), Imp("1530"));
    EXPECT_EQ(Columna("SELECT saldo FROM CierresDeCajaConsorcios WHERE idCierre = :c", c), Imp("1430"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = 101"
                     " AND idMovimiento = :p",
                     {{"c", pendiente}, {"p", r.idPagoMovimiento}}),
              1);
    EXPECT_EQ(con()
                  .Escalar("SELECT detalle FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = 101",
                           c)
                  .toString(),
              "0002-00000100 - Liquidación 3 de 2025 - Edificio Rivadavia - PB A");
    EXPECT_EQ(Columna("SELECT totalIngresos FROM CierresDeCajaConsorcios WHERE idCierre = :c", {{"c", aprobado}}),
              Imp("500"));
    // A closed payment cannot be deleted.
    EXPECT_THROW(pagos.Eliminar(r.idPagoMovimiento), ErrorVardelia);
}

// A closed payment deposited in a bank, with excluded movements kept apart:
// its reverse cash exit joins the closing with it when the exit is
// consortium cash (entity exclusive to consortia), and only then; the detail
// says what the cash book says; deleting the closing opens both again, and
// only then can the payment be deleted.
TEST_F(PagosUnidadBD, PagoCerradoConSuSalidaInversaYCierreEliminado)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    ParametrosEmpresa.verMovimientosExcluidos = true;
    namespace MCC = MovimientosCajaConsorcios;
    int mes = 3;
    for (const int exclusiva : {1, 0}) {
        SCOPED_TRACE(exclusiva);
        ParametrosEmpresa.idRecaudadoraMovInversos =
            con()
                .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, exclusivoConsorcios, idEmpresa)"
                         " VALUES ('Movimientos inversos', :x, :e) RETURNING idRecaudadora",
                         {{"x", exclusiva}, {"e", idEmpresa}})
                .toInt();
        const int cierre = Cierre(8);
        DatosPagoUnidad d = Total(Linea(Debito(mes++)));
        d.depositado = true;
        d.codTransBanco = "TB-7";
        d.idCierre = cierre;
        d.nroReciboTipeado = "0002-00000101";
        PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
        const int pago = pagos.RegistrarTotal(d, UnaClave()).idPagoMovimiento;
        const Parametros p{{"p", pago}};
        const int espejo = Contar("SELECT idEntradaSalida FROM ENTRADA_SALIDA WHERE idPagoCO = :p", p);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p AND idCierreCO = :c",
                         {{"p", pago}, {"c", cierre}}),
                  exclusiva);
        const auto leido = CierresCajaConsorcios::LeerCierre(con(), idEmpresa, cierre);
        ASSERT_TRUE(leido);
        const Importe salida = exclusiva ? d.total : Importe();
        EXPECT_EQ(leido->totalIngresos, Imp("500") + d.total);
        EXPECT_EQ(leido->totalEgresos, Imp("-100") - salida);
        EXPECT_EQ(leido->saldo, Imp("400") + d.total - salida);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c AND tipoMovimiento = 106"
                         " AND idMovimiento = :m",
                         {{"c", cierre}, {"m", espejo}}),
                  exclusiva);
        // The detail row of each movement is the row the cash book lists.
        Dataset caja;
        MCC::AbrirMovimientos(caja, con(), MCC::FiltroDeCierre(cierre), idEmpresa);
        ASSERT_EQ(caja.CantidadFilas(), 1 + exclusiva);
        for (caja.Primero(); !caja.Eof(); caja.Siguiente()) {
            const Parametros fila{{"c", cierre},
                                  {"t", caja.Valor("TipoMovimeinto")},
                                  {"m", caja.Valor("IdMovimiento")}};
            EXPECT_EQ(con()
                          .Escalar("SELECT movimiento || '|' || detalle FROM CierresDeCajaConsorciosDet"
                                   " WHERE idCierre = :c AND tipoMovimiento = :t AND idMovimiento = :m",
                                   fila)
                          .toString(),
                      caja.Valor("Movimiento").toString() + "|" + caja.Valor("Detalle").toString());
        }
        EXPECT_EQ(con()
                      .Escalar("SELECT movimiento FROM CierresDeCajaConsorciosDet WHERE idCierre = :c"
                               " AND tipoMovimiento = 101",
                               {{"c", cierre}})
                      .toString(),
                  "Cobro Liquidación ");
        // Closed: it cannot be deleted.
        EXPECT_THROW(pagos.Eliminar(pago), ErrorVardelia);

        CierresCajaConsorcios::EliminarUltimo(con(), ContextoDeTrabajo::Actual(), cierre);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idPagoMovimiento = :p AND idCierre IS NULL", p),
                  1);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p AND idCierreCO IS NULL"
                         " AND idCierre IS NULL",
                         p),
                  1);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet WHERE idCierre = :c", {{"c", cierre}}), 0);
        pagos.Eliminar(pago);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idPagoCO = :p", p), 0);
    }
}

// Two desks pay the same debit at once, each under the key its payment
// window made: one wins, the other is refused with a clear message and
// writes nothing, not even its key, so that the refused desk sending its
// payment again is refused again and not told that it had been recorded. A
// desk is held after it read the debit, before it writes, until the other
// has read it too or waits for its lock.
TEST_F(PagosUnidadBD, DosPuestosPaganElMismoDebito)
{
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    ParametrosEmpresa.generarNroReciboConsorcios = true;
    ParametrosEmpresa.nroReciboPorConsorcio = true;
    for (const bool total : {true, false}) {
        const int debito = Debito(total ? 3 : 4);
        const LineaCuentaUnidad linea = Linea(debito);
        const DatosPagoUnidad datos = total ? Total(linea) : Parcial(linea, "300");
        GrabacionUnica claves[2];
        for (int n = 0; n < 2; ++n)
            claves[n].Preparar(QStringLiteral("puesto %1").arg(n));
        const int anotadas = Contar("SELECT COUNT(*) FROM GrabacionesHechas");
        std::mutex guarda;
        QStringList numeros;
        int rechazado = -1;
        // A desk that has read the debit is held until the other one has read
        // it too or waits for its lock: never does one just go first.
        CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
        const auto cruce = carrera.ALaVez(QStringLiteral("puesto"), [&](int n, Conexion &c, const auto &largar) {
            PagosUnidadFuncional pagos(c, ContextoDeTrabajo::Actual());
            pagos.Gancho = [&](PagosUnidadFuncional::Paso) { carrera.Cruzar(); };
            largar();
            try {
                const PagoUnidadRegistrado r =
                    total ? pagos.RegistrarTotal(datos, claves[n]) : pagos.RegistrarParcial(datos, claves[n]);
                std::lock_guard<std::mutex> l(guarda);
                numeros << r.nroRecibo;
            } catch (...) {
                std::lock_guard<std::mutex> l(guarda);
                rechazado = n;
                throw;
            }
        });
        const QStringList &rechazos = cruce.errores;
        EXPECT_GE(cruce.cruces, 1) << "one desk paid before the other read the debit: no race";
        ASSERT_EQ(numeros.size(), 1) << rechazos.join('\n').toStdString();
        ASSERT_EQ(rechazos.size(), 1);
        EXPECT_TRUE(rechazos[0].contains("desde otro puesto", Qt::CaseInsensitive))
            << rechazos[0].toStdString();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idMovimiento = :m", {{"m", debito}}), 1);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM GrabacionesHechas"), anotadas + 1) << "only the stored payment's key";

        // The refused desk sends its payment again under its key (the same
        // content prepared again, as its window does).
        ASSERT_GE(rechazado, 0);
        claves[rechazado].Preparar(QStringLiteral("puesto %1").arg(rechazado));
        PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
        EXPECT_THROW(total ? pagos.RegistrarTotal(datos, claves[rechazado])
                           : pagos.RegistrarParcial(datos, claves[rechazado]),
                     ErrorConcurrencia);
        EXPECT_FALSE(claves[rechazado].YaHecha());
    }
    // Each payment took one number.
    EXPECT_EQ(Contar("SELECT nroRecibo FROM CO_Consorcios WHERE idConsorcio = :c", {{"c", idConsorcio}}), 2);
}
