/*
 * Exercises what unit owners owe and pay, from the settlement that creates the debt to the
 * windows, printouts and exports that show it. Most tests follow one path: create a consortium
 * with its units and an expense, fix the clock, post the settlement, move the clock and open a
 * window on the test's connection. The clock matters because interest depends on the days between
 * the due date and today, so settling and looking happen on different fixed dates. Dialogs are
 * answered by handlers registered beforehand, and the questions by a recorder whose reply the test
 * chooses.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/DatosConsorcio.h"
#include "apoyo/ChoquesInforme.h"
#include "apoyo/EsperarHasta.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "collections/windows/CtaCteInquilino.h"
#include "consortia/engine/Consorcios.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/windows/ConsorciosABM.h"
#include "plataforma/Errores.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "consortia/prints/ImpresionDeudasUF.h"
#include "consortia/windows/InformesConsorcios.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "consortia/windows/MovimientosUFABM.h"
#include "consortia/windows/PagosMovimiento.h"
#include "consortia/windows/VentanasConsorcios.h"
#include "consortia/interface/RegistroConsorcios.h"
#include "plataforma/Carpetas.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/ui/VistaPrevia.h"
#include "FrameWork/LectorXLS.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "shell/SesionEnMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "consortia/windows/LecturaCodigoITF.h"

namespace {

// Fixture with the steps shared by these tests: choosing the reply to questions, settling a month,
// finding a unit's debit and waiting for the debts analysis.
class PagosConsorciosBD : public BaseVentanasConsorcioBD
{
protected:
    void SetUp() override
    {
        BaseVentanasConsorcioBD::SetUp();
        // A fatal failure or a skip in the base only returns from the base's SetUp, so it has to
        // be asked here before going on with a half-prepared fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        Responder(ServicioMensajes::No); // no voucher after a payment
    }

    // The answer every question gets from now on.
    void Responder(int r)
    {
        // A new recorder is installed with the new reply, but it writes to the same two lists, so
        // messages recorded before the change are kept.
        respuesta = r;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    // The consortium's settlement of a month of 2025 over that month's
    // expenses, posted on the first of the next month, due on the 10th.
    int Liquidar(int idConsorcio, int mes)
    {
        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
        // With mes = 2 the period runs from 01/02 to 28/02 (one month later, less a day), it is
        // posted on 01/03 and due on 10/03. The empty date means there is no second due date.
        const QDate desde(2025, mes, 1);
        l.Preparar(con(), idConsorcio, mes, 2025, desde.addMonths(1), desde, desde.addMonths(1).addDays(-1),
                   DiaDelMes(2025, mes + 1, 10), QDate(), true);
        // The order is fixed: Preparar sets the period, GenerarLineas works out each unit's share
        // from it, and Asentar stores the result and returns the settlement's id. The lines use
        // today's date, so tests fix the clock first.
        l.GenerarLineas(con(), Reloj::Hoy());
        return l.Asentar(con(), Reloj::Hoy(), UnaClave());
    }

    // The id of the debit that a settlement posted to a unit's account. Contar simply reads the
    // integer a query returns, here an id and not a count.
    int Debito(int idUnidad, int idLiquidacion)
    {
        return Contar("SELECT idMovimiento FROM CO_Movimientos WHERE idUnidadFuncional = :u AND idLiquidacion = :l",
                      {{"u", idUnidad}, {"l", idLiquidacion}});
    }

    // Runs the debts analysis to its end.
    static void Esperar(TFDeudasDeConsorcios &w)
    {
        // The analysis goes on after AProcesarExecute returns, so its results can be read only
        // once EnCurso() is false. A timeout is reported but doesn't stop the test.
        EXPECT_TRUE(EsperarHasta([&] { return !w.EnCurso(); })) << "the debts analysis did not end";
    }
};

} // namespace

// A unit owner's payment from the account window: the partial panel, the
// total payment that settles the debit, and the deletion of its last payment.
TEST_F(PagosConsorciosBD, PagoDeUnPropietarioDesdeSuCuenta)
{
    const int consorcio = Consorcio();
    // The unit bears 100 % of the expenses, so the whole 1 000 becomes its debit.
    const int unidad = Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int liq = Liquidar(consorcio, 2);
    const int debito = Debito(unidad, liq);
    // One day after the due date, 10/03. A started month counts whole, so 3 % of 1 000 = 30 is
    // already owed, and the balance is −1 030.
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));

    TFMovimientosUFABM cuenta;
    cuenta.SetConexion(&con());
    ASSERT_TRUE(cuenta.Inicializar(unidad, false));
    EXPECT_EQ(cuenta.GetSaldoTotal(), Imp("-1030"));

    // Partial: 400 of the 1 030 owed.
    Modal::Enganchar(QStringLiteral("TFPagosMovimiento"), [](QDialog &d) {
        auto &p = dynamic_cast<TFPagosMovimiento &>(d);
        EXPECT_FALSE(p.PPagoParcial->isHidden());
        EXPECT_EQ(p.LDeuda->text(), "-1.030,00");
        EXPECT_EQ(p.FEIntereses->GetImporte(), Imp("-30"));
        // A later payment date counts one more month.
        p.SetFechaPago(QDate(2025, 4, 11));
        // From 10/03 to 11/04 two months have started: 1 000 × 3 % × 2 = 60.
        EXPECT_EQ(p.FEIntereses->GetImporte(), Imp("-60"));
        // Back to today before paying, otherwise the payment would be taken with the interest of
        // April.
        p.SetFechaPago(QDate(2025, 3, 11));
        p.FEMonto->SetImporte(Imp("400"));
        // −1 030 + 400 = −630; the remaining balance follows the amount as it is typed, before
        // anything is stored.
        EXPECT_EQ(p.LSaldo->text(), "-630,00");
        EXPECT_TRUE(p.GrabarPagoParcial());
        return int(QDialog::Accepted);
    });
    // The payment applies to the selected line, and this account has only the February debit.
    cuenta.qLineas.IrA(0);
    cuenta.AsentarPago(false, false);
    EXPECT_EQ(cuenta.GetSaldoTotal(), Imp("-630"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_PagosMovimiento WHERE idMovimiento = :m", {{"m", debito}}), 1);

    // Total: the rest, which settles the debit.
    Modal::Enganchar(QStringLiteral("TFPagoUnidadFuncional"), [](QDialog &d) {
        auto &p = dynamic_cast<TFPagoUnidadFuncional &>(d);
        // What is left after the partial payment, 1 030 − 400. The total is the same 630, so on
        // the same day no further interest is added to it.
        EXPECT_EQ(p.LCapital->text(), "630,00");
        EXPECT_EQ(p.Total(), Imp("630"));
        p.AAceptarExecute();
        return d.result();
    });
    cuenta.AsentarPago(true, false);
    EXPECT_EQ(cuenta.GetSaldoTotal(), Importe());
    // The debit is flagged as settled only when nothing is left to pay; after the partial payment
    // the window still offered the total one.
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 1);
    EXPECT_FALSE(cuenta.APagoTotal->isEnabled());

    // Its payments: the last one is deleted, the debit owes again.
    Responder(ServicioMensajes::Si);
    Modal::Enganchar(QStringLiteral("TFPagosMovimiento"), [](QDialog &d) {
        auto &p = dynamic_cast<TFPagosMovimiento &>(d);
        EXPECT_EQ(p.qPagos.CantidadFilas(), 2);
        EXPECT_TRUE(p.AEliminar->isEnabled());
        // Row 0 is the latest payment, the 630: once it is deleted the account owes 630 again, not
        // 400.
        p.qPagos.IrA(0);
        p.AEliminarExecute();
        EXPECT_EQ(p.qPagos.CantidadFilas(), 1);
        // The dialog closes as rejected and the deletion still stands, because it was stored when
        // it was confirmed.
        return int(QDialog::Rejected);
    });
    cuenta.ADetallePagosExecute();
    EXPECT_EQ(cuenta.GetSaldoTotal(), Imp("-630"));
    // Deleting the payment must also clear the flag, or the debit would count as paid with money
    // still owed.
    EXPECT_EQ(Contar("SELECT saldado FROM CO_Movimientos WHERE idMovimiento = :m", {{"m", debito}}), 0);
}

// A total payment "closed" into the pending closing: its totals change and
// no voucher is offered.
TEST_F(PagosConsorciosBD, PagoCerradoDesdeLaCuenta)
{
    // Set before the account is opened, so that the action for closed payments is already there
    // when the window is initialised.
    ParametrosEmpresa.habilitarCierreCajaCO = true;
    const int consorcio = Consorcio();
    const int unidad = Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    Liquidar(consorcio, 2);
    // A closing with nothing but its number and company, so the income checked at the end can come
    // only from this payment.
    const int cierre = con()
                           .Escalar("INSERT INTO CierresDeCajaConsorcios (nro, idEmpresa) VALUES (7, :e)"
                                    " RETURNING idCierre",
                                    {{"e", idEmpresa}})
                           .toInt();
    TFMovimientosUFABM cuenta;
    cuenta.SetConexion(&con());
    ASSERT_TRUE(cuenta.Inicializar(unidad, false));
    EXPECT_TRUE(cuenta.APagoTotalCerrado->isVisible());
    Responder(ServicioMensajes::Si);
    Modal::Enganchar(QStringLiteral("TFPagoUnidadFuncional"), [](QDialog &d) {
        auto &p = dynamic_cast<TFPagoUnidadFuncional &>(d);
        // The dialog arrives with the closing mode on and the pending closing chosen; the handler
        // adds only the receipt number.
        EXPECT_TRUE(p.Cerrado.CBCerrado->isChecked());
        EXPECT_EQ(p.Cerrado.CBCierres->currentText(), "7");
        p.Cerrado.ENroRecibo->setText("0001-00000555");
        p.AAceptarExecute();
        return d.result();
    });
    cuenta.AsentarPago(true, true);
    // The clock is still on 01/03, before the due date, so there is no interest and the closing
    // receives exactly 1 000.
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT totalIngresos FROM CierresDeCajaConsorcios WHERE idCierre = :c",
                                        {{"c", cierre}})),
              Imp("1000"));
    bool pregunta = false;
    // The confirmation has to name both the closing and the receipt, since a closed payment
    // changes totals already gathered.
    for (const MensajeGrabado &m : mensajes)
        pregunta |= m.texto.contains("CIERRE NRO: 7 Nro Recibo: 0001-00000555");
    EXPECT_TRUE(pregunta);
    // Questions are being answered with Yes here, so an offered voucher would have been accepted;
    // it must not be offered at all.
    for (const MensajeGrabado &m : mensajes)
        EXPECT_FALSE(m.texto.contains("desea imprimir un comprobante"));
}

// "Deudas de consorcios" over three consortia: only units of each
// consortium's last settlement that owe money today, never a retired
// consortium's, never a unit added after the last settlement.
TEST_F(PagosConsorciosBD, DeudasDeTresConsorcios)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int a = Consorcio({.nombre = "A Rivadavia"});
    const int b = Consorcio({.nombre = "B Dado de baja"});
    const int c = Consorcio({.nombre = "C Mitre"});
    // Two units at 50 % each: the expense of 1 000 leaves 500 to each of them.
    const int a1 = Unidad(a, 1, "A-PB", Persona("Ana"), "50");
    const int a2 = Unidad(a, 2, "A-1", Persona("Bruno"), "50");
    Unidad(b, 1, "B-PB", Persona("Carla"), "100");
    const int c1 = Unidad(c, 1, "C-PB", Persona("Dario"), "100");
    for (int x : {a, b, c})
        Egreso(x, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    const int liqA = Liquidar(a, 2);
    Liquidar(b, 2);
    Liquidar(c, 2);
    // Retired only after its settlement, so its unit does have an unpaid debit and its absence
    // from the list comes from the retirement alone.
    con().Modificar("UPDATE CO_Consorcios SET dadoDeBaja = 1 WHERE idConsorcio = :b", {{"b", b}});
    Unidad(c, 2, "C-nueva", Persona("Eva"), "0"); // not in C's last settlement
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    // A2 pays everything.
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    const CuentaUnidad cuentaA2 = CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), a2, Reloj::Hoy());
    ASSERT_EQ(cuentaA2.lineas[0].idMovimiento, Debito(a2, liqA));
    pagos.RegistrarTotal(PagoTotalDeLinea(cuentaA2.lineas[0], Reloj::Hoy()), UnaClave());

    TFDeudasDeConsorcios w;
    w.SetConexion(&con());
    w.show();
    EXPECT_EQ(w.qInforme->CantidadFilas(), 0); // opening analyses nothing
    Responder(ServicioMensajes::Si);
    w.AProcesarExecute();
    Esperar(w);
    ASSERT_EQ(w.qInforme->CantidadFilas(), 2);
    // Compared as a set: which units appear is what matters, not their order.
    QSet<int> unidades;
    for (int i = 0; i < 2; ++i)
        unidades << w.qInforme->Valor(i, "idUnidadFuncional").toInt();
    EXPECT_EQ(unidades, QSet<int>({a1, c1}));
    EXPECT_EQ(w.qInforme->Valor(0, "Mes").toString(), "Febrero");
    // A1 owes 500 and one started month at 3 %: 500 + 15 = 515. Dario's unit owes 1 000 + 30 = 1
    // 030, so the total is 1 545.
    EXPECT_EQ(LeerImporte(w.qInforme->Valor(0, "Deuda")), Imp("-515"));
    EXPECT_EQ(w.lbTotal->text(), "-1.545,00");
    // The same analysis asked directly for consortium C gives one debt, Dario's; the unit added
    // later is left out there too.
    EXPECT_EQ(DeudasDeConsorcios(con(), ContextoDeTrabajo::Actual(), c, Reloj::Hoy()).size(), 1u);

    // Stopped before its first step, it keeps what it found: nothing.
    w.Analizar();
    // Analizar only starts the work, and no events are processed between the two calls, so the
    // stop arrives before any consortium is looked at. The rows of the previous analysis must not
    // remain either.
    w.Detener();
    Esperar(w);
    EXPECT_EQ(w.LEstado->text(), "Proceso detenido");
    EXPECT_EQ(w.qInforme->CantidadFilas(), 0);

    // Answering No to the question analyses nothing.
    Responder(ServicioMensajes::No);
    w.AProcesarExecute();
    EXPECT_FALSE(w.EnCurso());
}

// Through the menu, "Deudas de consorcios" and the unit's account: the
// interest of the second due date is written with a decimal comma, as the
// first one and every other amount.
TEST_F(PagosConsorciosBD, CuentaDeLaUnidadEscribeLosInteresesConComa)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int consorcio = Consorcio({.aplicaVto2 = true});
    Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
    // Prepared by hand and not with Liquidar, because this one needs a second due date, 15/03,
    // after the first on 10/03.
    l.Preparar(con(), consorcio, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1), QDate(2025, 2, 28),
               QDate(2025, 3, 10), QDate(2025, 3, 15), true);
    l.GenerarLineas(con(), Reloj::Hoy());
    l.Asentar(con(), Reloj::Hoy(), UnaClave());
    // Past the first due date but not the second: the unit owes, and both rates are on its line.
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));

    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    // Elegir takes the menu entry's name; the cast gives null if it opened a window of another
    // class, and the next line catches that.
    auto *deudas = qobject_cast<TFDeudasDeConsorcios *>(sesion.Elegir("Detallededuedasdeconsorcios1"));
    ASSERT_NE(deudas, nullptr);
    Responder(ServicioMensajes::Si);
    deudas->AProcesarExecute();
    Esperar(*deudas);
    ASSERT_EQ(deudas->qInforme->CantidadFilas(), 1);
    QStringList intereses;
    Modal::Enganchar(QStringLiteral("TFMovimientosUFABM"), [&](QDialog &d) {
        DatasetModelo *m = dynamic_cast<TFMovimientosUFABM &>(d).DBGMovimientos->Modelo();
        // Texto gives the cell as the grid writes it, so this checks the format that the user sees
        // and not the stored number.
        for (const char *campo : {"interes", "interesVto2"})
            intereses << m->Texto(0, m->ColumnaDeCampo(QString::fromLatin1(campo)));
        return int(QDialog::Rejected);
    });
    deudas->AVerDetalles->trigger();
    EXPECT_EQ(intereses, QStringList({"3,00", "5,00"}));
}

// Through the menu, "Deudas de consorcios", the unit's account and its
// "Imprimir": past the second due date the interest runs at the second rate
// for the whole period, and "% interés" shows that rate, in the grid and in
// the printed statement, beside the interest computed with it.
TEST_F(PagosConsorciosBD, CuentaDeLaUnidadMuestraLaTasaAplicada)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int consorcio = Consorcio({.aplicaVto2 = true}); // 3 % after the first due date, 5 % after the second
    Unidad(consorcio, 1, "PB", Persona("Ana"), "100");
    // The amount tells the possible calculations apart: 3 % for both months would give 2 400,00
    // and one month at each rate 3 200,00, while 5 % for both gives 4 000,00.
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "39999.96"});
    LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
    l.Preparar(con(), consorcio, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1), QDate(2025, 2, 28),
               QDate(2025, 3, 10), QDate(2025, 3, 15), true);
    l.GenerarLineas(con(), Reloj::Hoy());
    l.Asentar(con(), Reloj::Hoy(), UnaClave());
    // On 11/04 two months have started since 10/03 (11/03 and 11/04), and
    // 15/03 is past: −39 999,96 × 5 % × 2 = −3 999,996 → −4 000,00.
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));

    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *deudas = qobject_cast<TFDeudasDeConsorcios *>(sesion.Elegir("Detallededuedasdeconsorcios1"));
    ASSERT_NE(deudas, nullptr);
    Responder(ServicioMensajes::Si);
    deudas->AProcesarExecute();
    Esperar(*deudas);
    ASSERT_EQ(deudas->qInforme->CantidadFilas(), 1);
    QStringList grilla;
    QStringList impreso;
    // The preview opens from inside the account window, so its handler is registered before the
    // account is opened.
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        for (const auto &pagina : static_cast<VistaPrevia &>(d).Paginas())
            impreso << pagina.Textos();
        return int(QDialog::Rejected);
    });
    Modal::Enganchar(QStringLiteral("TFMovimientosUFABM"), [&](QDialog &d) {
        auto &cuenta = dynamic_cast<TFMovimientosUFABM &>(d);
        DatasetModelo *m = cuenta.DBGMovimientos->Modelo();
        for (const char *campo : {"mesesAdeudados", "interes", "intereses", "saldo"})
            grilla << m->Texto(0, m->ColumnaDeCampo(QString::fromLatin1(campo)));
        // Printed while the account is still open, so the grid and the paper come from the same
        // data.
        cuenta.AImprimir->trigger();
        return int(QDialog::Rejected);
    });
    deudas->AVerDetalles->trigger();
    // The handler writes to the local impreso, so it is removed before that variable goes.
    Modal::Desenganchar("VistaPrevia");
    // −39 999,96 − 4 000,00 = −43 999,96
    EXPECT_EQ(grilla, QStringList({"2", "5,00", "-4.000,00", "-43.999,96"}));
    // The list is searched for whole texts: "5,00" must stand alone in a cell, and an amount that
    // merely ends in those characters doesn't count.
    EXPECT_TRUE(impreso.contains("5,00")) << impreso.join('|').toStdString();
    EXPECT_FALSE(impreso.contains("3,00")) << impreso.join('|').toStdString();
    EXPECT_TRUE(impreso.contains("-4.000,00")) << impreso.join('|').toStdString();
}

// "Detalle de pagos": a payment and a current-account credit of the month,
// the credit's concept prefixed; "Pagos de la liquidación" and its export.
TEST_F(PagosConsorciosBD, DetalleDePagosYPagosDeLaLiquidacion)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int consorcio = Consorcio();
    const int duenio = Persona("Ana");
    const int unidad = Unidad(consorcio, 1, "PB", duenio, "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    const int liq = Liquidar(consorcio, 2);
    Reloj::Fijar(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    PagosUnidadFuncional pagos(con(), ContextoDeTrabajo::Actual());
    // A partial payment of 400 made on 11/03, when the line already carries 30 of interest.
    pagos.RegistrarParcial(
        PagoParcialDeLinea(CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy()).lineas[0],
                           Reloj::Hoy(), Imp("400")),
        UnaClave());
    // The credit is dated 05/03, before the payment, which is why it comes first in the report. It
    // carries no rental contract, only the consortium and the unit.
    con().Modificar("INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, idUnidadFuncional, fecha,"
                    " concepto, monto, idMoneda, idEmpresa) VALUES ('E', :p, -1, :c, :u, :f, 'Adelanto', :m, 1, :e)",
                    {{"p", duenio}, {"c", consorcio}, {"u", unidad}, {"f", QDate(2025, 3, 5)}, {"m", Dinero("50")},
                     {"e", idEmpresa}});

    TFDetallePagosConsorcios w;
    w.SetConexion(&con());
    w.show();
    EXPECT_EQ(w.windowTitle(), "Detalle de pagos de consorcios");
    EXPECT_EQ(w.dtpFechaDesde->date(), QDate(2025, 3, 1));
    ASSERT_EQ(w.qInforme->CantidadFilas(), 2);
    EXPECT_EQ(w.qInforme->Valor(0, "Concepto").toString(), "Cta Cte - Adelanto");
    EXPECT_EQ(LeerImporte(w.qInforme->Valor(1, "intereses")), Imp("30"));
    // 400 of the payment and 50 of the credit. The 30 of interest is part of the 400 and is not
    // added again.
    EXPECT_EQ(w.lbTotal->text(), "450,00");
    // Opening the report must not raise any message; whatever was recorded is shown as a failure
    // with its text.
    for (const MensajeGrabado &m : mensajes)
        ADD_FAILURE() << m.texto.toStdString();

    TFPagosDeLiquidacionCO p;
    p.SetConexion(&con());
    ASSERT_TRUE(p.Inicializar(liq, "Edificio Rivadavia", "Febrero - 2025"));
    // Only the payment of the settlement's debit belongs here; the current-account credit, which
    // names no settlement, is left out.
    ASSERT_EQ(p.qPagos.CantidadFilas(), 1);
    EXPECT_EQ(p.qPagos.Valor(0, "Detalle").toString(), " - Liquidación Febrero de 2025 - Edificio Rivadavia - PB");
    EXPECT_EQ(p.qPagos.Valor(0, "Estado").toString(), "Abierto");
    EXPECT_EQ(p.LTotal->text(), "400,00");
    ASSERT_TRUE(Carpetas::Asegurar(Carpetas::Datos()));
    // The name goes without an extension: Exportar adds the .xls that the reader opens next.
    const QString archivo = Carpetas::Datos() + "/pagos";
    ASSERT_TRUE(p.Exportar(archivo));
    LectorXLS x;
    ASSERT_TRUE(x.Leer(archivo + ".xls"));
    EXPECT_EQ(x.Celda(1, 1).texto, "Pagos de la liquidación");
    EXPECT_EQ(x.Celda(1, 2).texto, "Consorcio: Edificio Rivadavia");
    EXPECT_EQ(x.Celda(1, 3).texto, "Periodo: Febrero - 2025");
    EXPECT_EQ(x.Celda(1, 5).texto, "Fecha");
    // Celda takes the column first and then the row, so the titles are in row 5 and the only
    // payment in row 6.
    EXPECT_EQ(x.Celda(5, 5).texto, "Total");
    EXPECT_EQ(x.Celda(5, 6).registro, 3);
    // The amount is exported as a number, 400, and not as the text "400,00", so a spreadsheet can
    // add it up.
    EXPECT_EQ(x.Celda(5, 6).numero, 400);
}

// The unit statement with the open payment code: the bar code drawn decodes
// back to the 56 digits; the network's lines are the agency's own.
TEST_F(PagosConsorciosBD, EstadoDeCuentaConCodigoDePago)
{
    // The agency's two numbers are part of the code, so they are set before any statement asks for
    // it.
    ParametrosEmpresa.codEnteRecaudadorCO = "12345";
    ParametrosEmpresa.nroConvenioRecaudacionCO = "0123456789";
    const int consorcio = Consorcio();
    const int unidad = Unidad(consorcio, 12, "3 B", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    Liquidar(consorcio, 2);

    TFImpresionDeudasUF sinRed;
    sinRed.SetDatos(false, "Edificio Rivadavia", "Rivadavia 1200", "3 B", "Ana",
                    CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy()));
    // SetCodigoDeBarras returns the reason why there is no code; an empty text means that it was
    // built. It takes the unit's number, 12, and not its id.
    EXPECT_TRUE(sinRed.SetCodigoDeBarras(consorcio, 12).isEmpty());
    const PaginasInforme paginas = sinRed.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    // The page is drawn as an image and the bars are read back from it, so this checks the drawing
    // itself and not only the digits behind it.
    EXPECT_EQ(LeerCodigoITF(RenderizarPagina(paginas.front(), 300)), sinRed.Codigo());
    EXPECT_EQ(sinRed.Codigo(), ArmarCodigoDeBarras("12345", "0123456789", consorcio, 12).codigo);
    EXPECT_EQ(sinRed.Codigo().size(), 56);
    // On 01/03 the debt is not yet due, so the statement shows 1 000 without interest.
    EXPECT_TRUE(paginas.front().Textos().contains("-1.000,00"));

    ParametrosEmpresa.leyendaRedCobranzaCO = "Abonar en: la red de la agencia.\nEntidad: un banco";
    TFImpresionDeudasUF conRed;
    conRed.SetDatos(false, "Edificio Rivadavia", "Rivadavia 1200", "3 B", "Ana",
                    CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy()));
    conRed.SetCodigoDeBarras(consorcio, 12);
    const QStringList textos = conRed.Maquetar().front().Textos();
    // The line break in the setting separates two lines, and each one reaches the page as its own
    // text.
    EXPECT_TRUE(textos.contains("Abonar en: la red de la agencia."));
    EXPECT_TRUE(textos.contains("Entidad: un banco"));

    // Without the agency's numbers there is no code, and the reason says why.
    ParametrosEmpresa.codEnteRecaudadorCO.clear();
    // A new statement, so no code from an earlier call can remain in it.
    TFImpresionDeudasUF sinCodigo;
    EXPECT_FALSE(sinCodigo.SetCodigoDeBarras(consorcio, 12).isEmpty());
}

namespace {
// The pairs of texts of one line of the page, from `desdeY` (mm) down, whose
// ink is closer than `minimo` mm.
QStringList TextosJuntos(const PaginaMaquetada &pagina, double desdeY, double minimo)
{
    // Each text goes with the rectangle of its ink, not of its box: two boxes may touch while the
    // letters inside them are well apart. A memo's lines are joined just to name it in the
    // message.
    std::vector<std::pair<QString, QRectF>> textos;
    for (const ElementoMaquetado &e : pagina.elementos)
        if (ChoquesInforme::EsTexto(e) && e.rect.top() >= desdeY)
            textos.emplace_back(e.tipo == TipoElemento::Memo ? e.lineas.join(' ') : e.texto, ChoquesInforme::Tinta(e));
    QStringList r;
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = i + 1; j < textos.size(); ++j) {
            const QRectF &a = textos[i].second;
            const QRectF &b = textos[j].second;
            // Two texts are on the same line only if their heights overlap by more than the
            // tolerance; otherwise how close they are sideways doesn't matter.
            if (std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) <= ChoquesInforme::kToleranciaVertical)
                continue;
            // The gap goes from the right edge of the left text to the left edge of the other,
            // whichever comes first. With ink from 10 to 30 and from 32 to 50 it is 32 − 30 = 2
            // mm, reported when 2.5 is asked. Overlapping texts give a negative gap and are
            // reported as well.
            const double hueco = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
            if (hueco < minimo)
                r << QStringLiteral("\"%1\" y \"%2\": %3 mm").arg(textos[i].first, textos[j].first).arg(hueco, 0, 'f', 1);
        }
    return r;
}
} // namespace

// The unit statement's columns never run together: with the longest values
// (amounts, "No Definido", day counts) every title and value keeps at least
// 2.5 mm from its neighbour on the line.
TEST_F(PagosConsorciosBD, EstadoDeCuentaConLasColumnasSeparadas)
{
    const int consorcio = Consorcio();
    const int unidad = Unidad(consorcio, 12, "3 B", Persona("Ana"), "100");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    Liquidar(consorcio, 2);
    // The statement has two layouts, counting days or months owed, and both must keep their
    // columns apart. The trace tells which one failed.
    for (const bool porDia : {false, true}) {
        SCOPED_TRACE(porDia ? "por día" : "por mes");
        CuentaUnidad cuenta = CuentaDeUnidad(con(), ContextoDeTrabajo::Actual(), unidad, Reloj::Hoy());
        ASSERT_FALSE(cuenta.lineas.empty());
        const Importe largo = Imp("-12345678.90");
        // Starts from a real line, so the fields not widened below keep valid values.
        LineaCuentaUnidad l = cuenta.lineas[0];
        l.concepto = "Liquidación Septiembre de 2025";
        l.totalExpensas = l.deudas = l.intereses = l.pagos = l.saldo = largo;
        l.interesPrimerVto = l.interesSegundoVto = l.tasaAplicada = Imp("999.99");
        l.mesesAdeudados = l.diasAdeudados = 9999;
        // One line without a second due date, printed as "No Definido", and another with a date:
        // the column has to fit both.
        l.aplicaSegundoVto = false;
        LineaCuentaUnidad conSegundo = l;
        conSegundo.aplicaSegundoVto = true;
        conSegundo.segundoVto = QDate(2025, 12, 28);
        cuenta.lineas = {l, conSegundo};
        TFImpresionDeudasUF estado;
        estado.SetDatos(porDia, "Edificio Rivadavia", "Rivadavia 1200", "3 B", "Ana", cuenta);
        const PaginasInforme paginas = estado.Maquetar();
        ASSERT_EQ(paginas.size(), 1u);
        // Stays at −1 if the title is not found, which the ASSERT then catches; without it the
        // search would silently cover the heading too. The title may be stored as a single text or
        // as the lines of a memo, so both are looked at.
        double titulos = -1;
        for (const ElementoMaquetado &e : paginas.front().elementos)
            if (e.texto == "Fecha" || e.lineas == QStringList{"Fecha"})
                titulos = e.rect.top();
        ASSERT_GE(titulos, 0);
        const QStringList juntos = TextosJuntos(paginas.front(), titulos, 2.5);
        EXPECT_TRUE(juntos.isEmpty()) << juntos.join('\n').toStdString();
        const QStringList textos = paginas.front().Textos();
        // Makes sure that the long values really were on the page, so an empty list of close texts
        // means something.
        EXPECT_TRUE(textos.contains("No Definido"));
        EXPECT_TRUE(textos.contains("28/12/2025"));
    }
}

// The settlement's "Ver cuenta corriente del propietario" opens the owner's
// account in that consortium and unit; the menu's reports are registered.
TEST_F(PagosConsorciosBD, CuentaCorrienteDelPropietarioDesdeLaLiquidacion)
{
    for (const char *clase : {Ventanas::TFDeudasDeConsorcios, Ventanas::TFDetallePagosConsorcios})
        EXPECT_TRUE(RegistroVentanas::Existe(QLatin1String(clase))) << clase;
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    const int consorcio = Consorcio();
    const int duenio = Persona("Ana Pereyra");
    const int unidad = Unidad(consorcio, 1, "PB", duenio, "100");
    MovimientoCtaCte(duenio, consorcio, unidad, "E", "75");
    Egreso(consorcio, {.fecha = QDate(2025, 2, 3), .comunes = "1000"});
    const int liq = Liquidar(consorcio, 2);
    // The owner's account is another subsystem's window, on the main connection.
    FijarConexionPrincipal([this] { return &con(); });
    // The settlement detail is the starting point: the owner's account is opened from its selected
    // line and not directly.
    TFLiquidacionConsorcioABM detalle;
    detalle.SetConexion(&con());
    ASSERT_TRUE(detalle.InicializarGuardada(liq, true));
    detalle.qLineas.IrA(0);
    // Set only by the handler; without it, an action that opened nothing would let the test pass
    // with no check made.
    bool abierta = false;
    Modal::Enganchar(QStringLiteral("TFCtaCteInquilino"), [&](QDialog &d) {
        auto &c = dynamic_cast<TFCtaCteInquilino &>(d);
        abierta = true;
        EXPECT_TRUE(c.LNombre->text().contains("Ana Pereyra"));
        // The account opens already filtered by the consortium of the line it came from.
        EXPECT_EQ(c.CBConsorcio->currentData().toInt(), consorcio);
        // Just the credit of 75: the 1 000 of the settlement is owed in the unit's account, which
        // is kept apart from the owner's current account.
        EXPECT_EQ(c.GetSaldoAlDia(), Imp("75"));
        return int(QDialog::Rejected);
    });
    detalle.ACuentaCteExecute();
    // The function given above captures this fixture, so it is withdrawn before the fixture is
    // destroyed.
    FijarConexionPrincipal({});
    EXPECT_TRUE(abierta);
}

// The consortia list: a consortium named by an owner's current-account
// movement is not deleted (its foreign key refuses it, with the list's
// message); without the right to delete nothing is deleted either.
TEST_F(PagosConsorciosBD, ListadoDeConsorciosNoDejaHuerfanos)
{
    // Yes to the confirmation, so that the refusal can come only from the movement that names the
    // consortium.
    Responder(ServicioMensajes::Si);
    const int consorcio = Consorcio({.nombre = "A con saldo a favor"});
    const int duenio = Persona("Pedro");
    const int unidad = Unidad(consorcio, 1, "PB", duenio, "100");
    MovimientoCtaCte(duenio, consorcio, unidad, "E", "10");
    TFConsorciosABM lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 1);
    lista.AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), 1);
    // The unit is still there too: a refused deletion must leave everything as it was, not a
    // consortium stripped of its units.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_UnidadFuncional"), 1);
    bool aviso = false;
    for (const MensajeGrabado &m : mensajes)
        aviso |= m.texto.startsWith("No se puede eliminar el item ya que tiene relaciones");
    EXPECT_TRUE(aviso);

    // With the movement gone nothing else holds the consortium, so the exception that follows can
    // come only from the missing right.
    con().Modificar("DELETE FROM MovimientosCtaCte");
    UsuarioActual.permiteBaja = false;
    // The engine function is called without the window, which shows that the right is enforced
    // there and not just by a disabled button.
    EXPECT_THROW(EliminarConsorcio(con(), ContextoDeTrabajo::Actual(), consorcio), ErrorVardelia);
    UsuarioActual.permiteBaja = true;
    // The same call goes through once the right is back, even though the consortium still has its
    // unit.
    EliminarConsorcio(con(), ContextoDeTrabajo::Actual(), consorcio);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Consorcios"), 0);
}
