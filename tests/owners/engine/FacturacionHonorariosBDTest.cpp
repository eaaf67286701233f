// The agency's fee invoices to owners: which owner payments are offered,
// the number series, saving and deleting, and two desks at once.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "owners/engine/FacturacionHonorarios.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <barrier>
#include <mutex>
#include <thread>

namespace {

// Exercises fee invoicing against a real database: tenant payments are collected, handed over to
// the owner, offered for invoicing, and then invoiced or released again. The helpers follow that
// order, because the invoice data is a snapshot of what the database offers when it is built;
// owner payments must be posted first, and an invoice saved in between makes the snapshot out of
// date. Saving runs under a key that tells a repeat from a new invoice, so the tests pass a fresh
// key for independent saves and keep one key to repeat a save. The last test runs two desks in
// threads, each on its own connection.
class FacturacionHonorariosBD : public BasePropietariosBD
{
protected:
    // An owner payment dated `fecha` that takes the given tenant payments.
    int PagoProp(const QList<int> &cobros, const QDate &fecha = QDate(2024, 7, 5))
    {
        // Goes through the same posting as the owner payment editor, so the fees and the total
        // that the tests read back are computed by the code under test and not inserted by hand.
        // The return value of Asentar is used as the idPago of the new owner payment.
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos(cobros);
        TDMPagoAPropietario::DatosAsiento d = Asiento();
        d.fecha = fecha;
        return dm.Asentar(d, UnaClave());
    }

    // Keeps the order of the rows, and the list comparisons in the tests are order-sensitive, so
    // they also check the order in which the payments are offered.
    QList<int> Ids(const QList<ReciboAFacturar> &r)
    {
        QList<int> ids;
        for (const ReciboAFacturar &x : r)
            ids << x.idPago;
        return ids;
    }

    // Stands for an editor that has just been opened: the number is proposed and the payments are
    // listed from the current state, in currency 1. numeroPropuesto keeps its default; tests of a
    // typed number set it to false themselves.
    DatosFacturaHonorarios Factura(int idInmueble, const QDate &hasta = QDate(2024, 12, 31))
    {
        DatosFacturaHonorarios d;
        d.fecha = QDate(2024, 12, 20);
        d.facturarHasta = hasta;
        d.idPropietario = propietario;
        d.idInmueble = idInmueble;
        d.numero = ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual());
        d.recibos = Ids(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, idInmueble, 1, hasta));
        return d;
    }

    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        // A fatal failure or a skip inside the base SetUp only leaves that function, so without
        // this check the series would be set up on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        SerieAgencia(1, 0);
    }
};

TEST_F(FacturacionHonorariosBD, NumeroPropuestoYComprobante)
{
    EXPECT_EQ(ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual()), 1) << "no invoice yet";
    const int a = ContratoDe("A1");
    const int pp = PagoProp({Cobrado(a, 1)});
    ASSERT_GT(pp, 0);
    DatosFacturaHonorarios d = Factura(InmuebleDe(a));
    // A gap is left on purpose: with one invoice stored under 57 the next proposal must be 58,
    // which a count of the invoices (1 + 1 = 2) would not give.
    d.numero = 57;
    d.numeroPropuesto = false;
    GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), d, UnaClave());
    EXPECT_EQ(ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual()), 58);
    // The series is padded to four digits and the number to eight.
    EXPECT_EQ(ComprobanteFacturaHonorarios(1, 58), "0001-00000058");
}

// Which owner payments a property offers, as a table of cases.
TEST_F(FacturacionHonorariosBD, RecibosOfrecidos)
{
    const int a = ContratoDe("A1");
    const int b = ContratoDe("B1");
    const int cancelado = ContratoDe("C1");
    con().Modificar("UPDATE Alquileres SET cancelado = 1 WHERE idAlquiler = :a", {{"a", cancelado}});

    const int dosMeses = PagoProp({Cobrado(a, 1), Cobrado(a, 2)});          // two months of A, fee once
    const int deB = PagoProp({Cobrado(b, 1)});                               // another property
    const int agosto = PagoProp({Cobrado(a, 3)}, QDate(2024, 8, 5));         // after the first limit
    const int electronico = PagoProp({Cobrado(a, 4)});                       // invoiced electronically
    // This payment has the default date of 5 July, within the limits of the first two cases, so
    // only this stamp can keep it out of their expected lists.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = 999 WHERE idPago = :p", {{"p", electronico}});
    const int deCancelado = PagoProp({Cobrado(cancelado, 1)});               // only a cancelled contract

    // Each row changes one condition against the first ones: a limit of 31 August lets in the
    // payment of 5 August, a limit of 4 July falls one day before the earliest payment, and
    // currency 2 matches none. The row for B1 shows that payments of A1 do not leak into another
    // property.
    const struct {
        int alquiler;
        QDate hasta;
        int moneda;
        QList<int> esperados;
    } casos[] = {
        {a, QDate(2024, 7, 31), 1, {dosMeses}},
        {a, QDate(2024, 8, 31), 1, {dosMeses, agosto}},
        {a, QDate(2024, 7, 4), 1, {}},
        {a, QDate(2024, 8, 31), 2, {}},
        {b, QDate(2024, 8, 31), 1, {deB}},
        {cancelado, QDate(2024, 8, 31), 1, {}},
    };
    for (const auto &c : casos) {
        const QList<ReciboAFacturar> r = RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario,
                                                          InmuebleDe(c.alquiler), c.moneda, c.hasta);
        EXPECT_EQ(Ids(r), c.esperados) << c.hasta.toString().toStdString() << " moneda " << c.moneda;
    }
    (void)deCancelado;
    const QList<ReciboAFacturar> r =
        RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, QDate(2024, 7, 31));
    ASSERT_EQ(r.size(), 1);
    // The two months come as a single row, since one owner payment took both: 2 x 1000 x 2.5 % =
    // 50. Counting the fee once per month covered would give 100.
    EXPECT_EQ(TotalHonorarios(r), I("50")) << "2.5 % of two rents of 1000, counted once";

    const QList<InmuebleAFacturar> inmuebles = InmueblesAFacturar(con(), ContextoDeTrabajo::Actual(), propietario);
    ASSERT_EQ(inmuebles.size(), 3);
    EXPECT_EQ(inmuebles.first().idAlquiler, a);
    EXPECT_TRUE(inmuebles.first().inmueble.startsWith("( A1) ")) << inmuebles.first().inmueble.toStdString();
    EXPECT_EQ(inmuebles.first().inquilino, "Inquilino A1");
}

// The amounts the list offers of each owner payment made in the owner
// payment editor: its total (the rents it takes, the agency's fees
// included, as every list of owner payments reads it) and the fees. Two
// months of 1 000 at 2,5 %: total 2 000, fees 50 (the owner got 1 950);
// one month: 1 000 and 25.
TEST_F(FacturacionHonorariosBD, ImportesDeLosRecibosOfrecidos)
{
    const int a = ContratoDe("A1");
    const int dosMeses = PagoProp({Cobrado(a, 1), Cobrado(a, 2)});
    const int unMes = PagoProp({Cobrado(a, 3)}, QDate(2024, 7, 6));
    const QList<ReciboAFacturar> r =
        RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, QDate(2024, 12, 31));
    const struct {
        int idPago;
        const char *total, *honorarios;
    } esperados[] = {{dosMeses, "2000", "50"}, {unMes, "1000", "25"}};
    // Has to stop the test on a mismatch, because the loop indexes both rows. They are compared by
    // position, so the list must come in the order in which the payments were posted and dated.
    ASSERT_EQ(r.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].idPago, esperados[i].idPago);
        EXPECT_EQ(r[i].total, I(esperados[i].total));
        EXPECT_EQ(r[i].honorarios, I(esperados[i].honorarios));
        // The stored total is net of fees, 2000 - 50 = 1950 and 1000 - 25 = 975, so the total the
        // list offers is not that column as it stands but the column with the fees added back.
        EXPECT_EQ(LeerImporte(Valor("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p",
                                    {{"p", esperados[i].idPago}})),
                  I(esperados[i].total) - I(esperados[i].honorarios))
            << "the editor stores what the owner got";
    }
    EXPECT_EQ(TotalHonorarios(r), I("75"));
}

// Saving stamps every covered owner payment; deleting releases exactly
// those, never the electronic stamp of another payment with the same value.
TEST_F(FacturacionHonorariosBD, GrabarYEliminar)
{
    const int a = ContratoDe("A1");
    const int p1 = PagoProp({Cobrado(a, 1), Cobrado(a, 2)});
    const int p2 = PagoProp({Cobrado(a, 3)});
    // Dated after the 31 December 2024 limit that Factura uses by default, so the invoice below
    // does not take it and it stays free to carry the other stamp.
    const int otro = PagoProp({Cobrado(a, 4)}, QDate(2025, 1, 5));
    const FacturaHonorariosGrabada f =
        GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), Factura(InmuebleDe(a)), UnaClave());
    EXPECT_EQ(f.numero, 1);
    // Three months at 1000 and 2.5 %: 50 from the first owner payment and 25 from the second. The
    // next check requires the stored header to hold the same figure as the answer.
    EXPECT_EQ(f.total, I("75"));
    EXPECT_EQ(LeerImporte(Valor("SELECT total FROM FacturasPropietariosEnc WHERE idFactura = :f", {{"f", f.idFactura}})),
              I("75"));
    EXPECT_EQ(Ids(RecibosFacturados(con(), ContextoDeTrabajo::Actual(), f.idFactura)), (QList<int>{p1, p2}));
    EXPECT_TRUE(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, QDate(2024, 12, 31))
                    .isEmpty());
    // An electronic voucher stamp that happens to have the invoice's key.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = :f WHERE idPago = :p",
                    {{"f", f.idFactura}, {"p", otro}});

    // The two stamps live in different columns, idFacturaPropietario for fee invoices and
    // idFacturacion for electronic vouchers. Releasing by the key value alone, without regard to
    // the column, would also free the payment stamped just above.
    EliminarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), f.idFactura);
    EXPECT_EQ(
        Ids(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, QDate(2024, 12, 31))),
        (QList<int>{p1, p2}));
    EXPECT_EQ(Valor("SELECT idFacturacion FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", otro}}).toInt(),
              f.idFactura);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosDet").toInt(), 0);
    // The invoice no longer exists, and deleting it a second time is an error rather than a silent
    // no-op.
    EXPECT_THROW(EliminarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), f.idFactura), ErrorVardelia);
}

// Refusals leave nothing written.
TEST_F(FacturacionHonorariosBD, Rechazos)
{
    const int a = ContratoDe("A1");
    const int b = ContratoDe("B1");
    PagoProp({Cobrado(a, 1)});
    PagoProp({Cobrado(b, 1)});
    GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), Factura(InmuebleDe(a)), UnaClave());

    // Built after the first invoice was saved, so its own proposal would already be free; number 1
    // is forced back to cause the clash. With numeroPropuesto false the number is the user's
    // choice, and a clash is refused instead of being moved on.
    DatosFacturaHonorarios tipeado = Factura(InmuebleDe(b));
    tipeado.numero = 1;
    tipeado.numeroPropuesto = false;
    EXPECT_THROW(GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), tipeado, UnaClave()), ErrorVardelia)
        << "a typed number that exists";

    DatosFacturaHonorarios propuesto = Factura(InmuebleDe(b));
    propuesto.numero = 1; // proposed before the other desk saved
    DatosFacturaHonorarios viejo = propuesto;
    // Adds an id that the property does not offer, so the list sent differs from the one read
    // again on saving. The copy leaves propuesto intact for the save that must succeed below.
    viejo.recibos << 12345;
    EXPECT_THROW(GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), viejo, UnaClave()), ErrorVardelia)
        << "the list changed";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosEnc").toInt(), 1);
    // The same taken number 1 is accepted here because it was only proposed. Getting 2 also shows
    // that the two refused saves before it used up no number.
    EXPECT_EQ(GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), propuesto, UnaClave()).numero, 2)
        << "the proposed number moves on";

    // The save just above invoiced the only owner payment of B1, so the list read now is empty,
    // and a save under a fresh key has nothing to invoice.
    DatosFacturaHonorarios vacia = Factura(InmuebleDe(b));
    EXPECT_TRUE(vacia.recibos.isEmpty());
    EXPECT_THROW(GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), vacia, UnaClave()), ErrorVardelia);
    // Default data fails every one of these checks at once; the messages are compared as a whole,
    // so their order is part of what is tested.
    EXPECT_EQ(ValidarFacturaHonorarios(DatosFacturaHonorarios{}, false),
              (QStringList{"- Debe indicar el propietario.",
                           "- Debe seleccionar el alquiler que le desea Facturar al propietario.",
                           "- No existen recibos a Facturar.", "- El número de comprobante debe ser mayor que cero.",
                           "- Debe indicar la fecha de la facturación."}));
}

// The invoice committed with its answer lost, then sent again under its key
// with what the editor still shows: the owner payments it lists are
// invoiced now and its number is taken, yet the repeat is not taken for
// another desk's invoice. It writes nothing (no second invoice, detail row,
// stamp or number) and answers the invoice the first stored.
TEST_F(FacturacionHonorariosBD, ConfirmacionPerdidaSeRepiteSinGrabarDosVeces)
{
    const int a = ContratoDe("A1");
    PagoProp({Cobrado(a, 1), Cobrado(a, 2)});
    PagoProp({Cobrado(a, 3)});
    FacturaHonorariosGrabada grabada;
    ComprobarQueSeGrabaUnaVez(
        con(), idEmpresa,
        {"factura de honorarios",
         [&]() -> std::function<qint64(GrabacionUnica &)> {
             // Read once, outside the function returned, and captured by value: the repeat must
             // send the same list and number as the first attempt. Reading inside would find the
             // payments already invoiced and send an empty list. The copy is also needed because
             // this local is gone by the time the returned function runs.
             const DatosFacturaHonorarios d = Factura(InmuebleDe(a));
             EXPECT_EQ(d.recibos.size(), 2);
             return [&, d](GrabacionUnica &g) {
                 grabada = GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), d, g);
                 return qint64(grabada.idFactura);
             };
         },
         [&] {
             // The state that a repeat must leave alone: invoices, detail rows, stamped owner
             // payments, and the next number, which would move on if the repeat had taken one.
             return QStringList{
                 Valor("SELECT COUNT(*) FROM FacturasPropietariosEnc").toString(),
                 Valor("SELECT COUNT(*) FROM FacturasPropietariosDet").toString(),
                 Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE idFacturaPropietario IS NOT NULL").toString(),
                 QString::number(ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual()))};
         }});
    EXPECT_EQ(grabada.numero, 1);
    EXPECT_EQ(grabada.total, I("75"));
}

// A fee invoice whose answer was lost once the server stored it, saved
// again after "Facturar hasta" changed: the editor's list, read again, no
// longer holds the owner payment that attempt invoiced (none at all, up to
// another day of July; August's, up to August). The same invoice, under its
// number, invoices every owner payment due, once.
TEST_F(FacturacionHonorariosBD, CambiadaTrasUnaRespuestaPerdidaEsLaMismaFactura)
{
    const int a = ContratoDe("A1");
    const int julio = PagoProp({Cobrado(a, 5)}, QDate(2024, 7, 5));
    const int agosto = PagoProp({Cobrado(a, 6)}, QDate(2024, 8, 5));
    // Acts as the editor does when the limit changes: the list is read again, while the number and
    // the other fields stay as they were first composed.
    const auto hasta = [&](DatosFacturaHonorarios d, const QDate &fecha) {
        d.facturarHasta = fecha;
        d.recibos = Ids(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(a), 1, fecha));
        return d;
    };
    const DatosFacturaHonorarios d = Factura(InmuebleDe(a), QDate(2024, 7, 31));
    ASSERT_EQ(d.recibos, QList<int>{julio});
    // One key for the three attempts below; it is what ties the later ones to the invoice already
    // stored. A new key for each would make them separate invoices.
    GrabacionUnica clave;
    AsentarSinRespuesta(clave, "hasta julio", [&](GrabacionUnica &k) {
        GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), d, k);
    });
    // Read from the database because the first attempt's answer counts as lost and the test does
    // not keep it.
    const int id = Valor("SELECT MAX(idFactura) FROM FacturasPropietariosEnc").toInt();
    ASSERT_GT(id, 0);
    const qint64 numero = Valor("SELECT nroComprobante FROM FacturasPropietariosEnc WHERE idFactura = :f",
                                {{"f", id}})
                              .toLongLong();

    const DatosFacturaHonorarios hasta30 = hasta(d, QDate(2024, 7, 30));
    ASSERT_TRUE(hasta30.recibos.isEmpty());
    // The same data as the next attempt, but under a fresh key: the empty list is refused here and
    // accepted there, so the key alone makes the difference.
    EXPECT_THROW(GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), hasta30, UnaClave()), ErrorVardelia)
        << "nothing to invoice for a save of its own";
    // Its answer lost too.
    AsentarSinRespuesta(clave, "hasta el 30 de julio", [&](GrabacionUnica &k) {
        GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), hasta30, k);
        EXPECT_TRUE(k.CambioAplicado());
    });
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosEnc").toInt(), 1);
    // The July payment was not in the list sent, and it must still keep its stamp: an empty list
    // on a repeat does not release what the first attempt invoiced.
    EXPECT_EQ(Valor("SELECT idFacturaPropietario FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", julio}}).toInt(),
              id);

    const DatosFacturaHonorarios hastaAgosto = hasta(d, QDate(2024, 8, 31));
    ASSERT_EQ(hastaAgosto.recibos, QList<int>{agosto});
    // This attempt is not wrapped in AsentarSinRespuesta, since its answer is checked, so the key
    // is prepared here with its own label.
    clave.Preparar("hasta agosto");
    const FacturaHonorariosGrabada r = GrabarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), hastaAgosto, clave);
    EXPECT_TRUE(clave.CambioAplicado());
    EXPECT_EQ(r.idFactura, id);
    EXPECT_EQ(r.numero, numero) << "its number kept";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosEnc").toInt(), 1) << "one invoice";
    // Only August was sent, yet two rows are expected: July from the first attempt and August from
    // this one.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosDet WHERE idFactura = :f", {{"f", id}}).toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE idFacturaPropietario = :f", {{"f", id}}).toInt(),
              2);
    EXPECT_EQ(ImporteSQL("SELECT total FROM FacturasPropietariosEnc WHERE idFactura = :f", {{"f", id}}), r.total);
    // The sum can run over the whole table because the July and August payments are the only owner
    // payments this test posts.
    EXPECT_EQ(r.total, ImporteSQL("SELECT SUM(honorariosInmo) FROM PagosAlquilerPropEnc", {}));
    EXPECT_EQ(ProponerNumeroFacturaHonorarios(con(), ContextoDeTrabajo::Actual()), numero + 1);
}

// Two desks invoice at the same moment, each having proposed the same
// number: different properties get different numbers; the same owner
// payments are invoiced once and the other desk is refused.
TEST_F(FacturacionHonorariosBD, DosPuestosFacturanALaVez)
{
    if (!EsPostgres())
        GTEST_SKIP() << "two desks at once need the shared server";
    constexpr int kVueltas = 4;
    QList<int> alquileres;
    for (int i = 0; i < kVueltas; ++i) {
        // Two contracts per round, stored side by side, so round i finds its pair at 2i and 2i +
        // 1. All are prepared before the threads start.
        const int x = ContratoDe(QString("X%1").arg(i));
        const int y = ContratoDe(QString("Y%1").arg(i));
        PagoProp({Cobrado(x, 1)});
        PagoProp({Cobrado(y, 1)});
        alquileres << x << y;
    }
    // Guards the three result lists, which both threads append to; the main thread reads them
    // without it only after both joins.
    std::mutex guarda;
    QStringList errores, rechazos;
    QList<qint64> numeros;
    std::barrier juntos(2);
    const auto escritorio = [&](int n) {
        try {
            Conexion c(QString("escritorio%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            for (int i = 0; i < kVueltas; ++i) {
                // Even rounds: each desk its own property; odd: both the same.
                const int alquiler = (i % 2 == 0) ? alquileres[2 * i + n] : alquileres[2 * i];
                // Composed by hand instead of with Factura, which reads through the fixture's
                // connection; each thread must work only through its own.
                DatosFacturaHonorarios d;
                d.fecha = QDate(2024, 12, 20);
                d.facturarHasta = QDate(2024, 12, 31);
                d.idPropietario = propietario;
                d.idInmueble = c.Escalar("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}})
                                   .toInt();
                for (const ReciboAFacturar &r :
                     RecibosAFacturar(c, ContextoDeTrabajo::Actual(), propietario, d.idInmueble, 1, d.facturarHasta))
                    d.recibos << r.idPago;
                d.numero = ProponerNumeroFacturaHonorarios(c, ContextoDeTrabajo::Actual());
                // Both desks have read their list and proposed a number before either one saves.
                // Without this wait one could finish first and the other would see its result,
                // with no clash to test.
                juntos.arrive_and_wait();
                try {
                    const FacturaHonorariosGrabada f =
                        GrabarFacturaHonorarios(c, ContextoDeTrabajo::Actual(), d, UnaClave());
                    std::lock_guard<std::mutex> l(guarda);
                    numeros << f.numero;
                } catch (const ErrorVardelia &e) {
                    std::lock_guard<std::mutex> l(guarda);
                    // A refusal is an expected outcome of the odd rounds, so it is caught inside
                    // the round and the desk still reaches the second wait.
                    rechazos << e.Mensaje();
                }
                // Closes the round, so that neither desk reads for the next one while the other is
                // still saving.
                juntos.arrive_and_wait();
            }
        } catch (const std::exception &e) {
            // An exception leaving a thread function would end the whole program, so it is kept as
            // text and reported from the main thread.
            std::lock_guard<std::mutex> l(guarda);
            errores << QString::fromUtf8(e.what());
        }
        // Reached after the last round and also after a failure: the desk leaves the barrier for
        // good, and the other one goes on alone instead of waiting for ever.
        juntos.arrive_and_drop();
    };
    std::thread d1(escritorio, 0);
    std::thread d2(escritorio, 1);
    d1.join();
    d2.join();

    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    EXPECT_EQ(rechazos.size(), kVueltas / 2) << "one refusal per shared property";
    // Which desk saves first changes from run to run, so only the set of numbers can be compared.
    std::sort(numeros.begin(), numeros.end());
    QList<qint64> esperados;
    // The two even rounds store two invoices each and the two odd rounds one each: 4 + 2 = 6, so
    // the numbers must be 1 to 6. A refused desk must not leave a gap.
    for (int i = 1; i <= kVueltas + kVueltas / 2; ++i)
        esperados << i;
    EXPECT_EQ(numeros, esperados) << "every number once, none lost";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosDet").toInt(), kVueltas + kVueltas / 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc WHERE idFacturaPropietario IS NOT NULL").toInt(),
              kVueltas + kVueltas / 2);
}
}
