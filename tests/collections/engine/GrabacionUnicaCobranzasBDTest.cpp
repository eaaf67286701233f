// The saves of tenant collections sent twice under one key, the first
// committed with its answer lost: each is stored once (one payment, one
// receipt number, one cash row, one movement) and the repeat answers what
// the first wrote.
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/ListasDelContrato.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/engine/PagosPrevios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <memory>

namespace {

// Drives the saves of the collections engine through repeated and simultaneous attempts against a
// real database. The fixture gives the session full rights and sets a known receipt counter, then
// builds contracts and reads counts back as text. In the first test each case prepares its rows,
// returns the save as a function of its key, and has a second function that reads what is stored.
// The two race tests hold one desk inside an open transaction while the other tries a conflicting
// save, then check that the second waited, was refused and left one set of rows.
class GrabacionUnicaCobranzasBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the UPDATE below would run on a fixture that was never completed.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Session state is not part of the fixture object, so the rights and the read-only mode
        // are set before every test, whatever an earlier one left in them.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        UsuarioActual.idGrupo = 1;
        SoloLectura = false;
        // With the counter at 41 the next receipt takes 42. A save that numbered twice would leave
        // 43, which is how a repeated number shows up in Contador().
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
    }

    // Text lets row counts and the receipt counter sit in one QStringList, so a case's whole
    // stored state can be compared at once.
    QString Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toString(); }
    QString Contador() { return Valor("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}); }

    // 1000 a month from January 1, 2024, due on the 10th, on property
    // `codigo`, with fixed expenses (a line of every payment).
    int Contrato(const QString &codigo)
    {
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        DatosInmueble i;
        i.codigo = codigo;
        const int idAlquiler = ContratoCompleto(d, i);
        GastoFijo(idAlquiler, {});
        return idAlquiler;
    }

    std::shared_ptr<TAlquiler> Cargado(int idAlquiler)
    {
        // Ownership is shared because the contract must outlive the preparation function that
        // loads it: TFDMPagoAlquiler gets only a raw pointer, and the generator of previous
        // payments takes a reference.
        auto a = std::make_shared<TAlquiler>(&con(), idEmpresa);
        a->Cargar(idAlquiler);
        return a;
    }
};

} // namespace

// The cases run in order within one test, so SetUp runs once for all of them. Most counts read a
// whole table and may include rows of earlier cases; what matters is that a repeat does not change
// them, not their absolute value. Each contract uses its own property code, GU01 to GU05.
TEST_F(GrabacionUnicaCobranzasBD, CadaGrabacionConLaMismaClaveQuedaUnaVez)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    // Filled by the first case's preparation and read by its count through reference captures, so
    // the preparation has to run before the count.
    int persona = 0;
    const QList<GrabacionRepetida> casos = {
        {"movimiento de cuenta corriente con número y fila de caja",
         [&] {
             persona = Persona("Inquilina");
             MovimientoCtaCte m;
             m.tipo = 'E';
             m.idPersona = persona;
             m.fecha = QDate(2024, 5, 2);
             m.concepto = "Saldo a favor";
             m.monto = I("100");
             m.generarCaja = true;
             // The movement is captured by value because it is a local of the preparation
             // function, which has returned by the time the save runs.
             return std::function<qint64(GrabacionUnica &)>([this, ctx, m](GrabacionUnica &g) {
                 // GrabarMovimiento writes the number and the id into its argument. Reusing one
                 // object would send the repeat with those fields filled, and both are part of the
                 // content a key is prepared for.
                 MovimientoCtaCte copia = m; // as the window reads it at each attempt
                 EXPECT_TRUE(GrabarMovimiento(con(), ctx, copia, g).isEmpty());
                 // Checked on every attempt: a repeat takes no new number but still has to hand
                 // back the one the first attempt got.
                 EXPECT_FALSE(copia.nroRecibo.isEmpty());
                 return qint64(copia.idMovimiento);
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPersona = :p", {{"p", persona}}),
                                Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA"), Contador()};
         }},
        {"nuevo pago con saldo a favor",
         [&] {
             const int idAlquiler = Contrato("GU01");
             MovimientoCtaCte credito;
             credito.tipo = 'E';
             credito.idPersona = con().Escalar("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a",
                                               {{"a", idAlquiler}})
                                     .toInt();
             // Dated years before the payment of January 5, 2024, so the credit already counts in
             // a balance taken at that date.
             credito.fecha = QDate(2020, 1, 1);
             credito.concepto = "Saldo inicial";
             credito.monto = I("200");
             // The opening credit takes no number, so within this case only the payment can move
             // the counter.
             credito.generarNroRecibo = false;
             // This credit is part of the preparation and has a key of its own; only the payment
             // is sent twice.
             EXPECT_TRUE(GrabarMovimiento(con(), ctx, credito, UnaClave()).isEmpty());
             auto a = Cargado(idAlquiler);
             auto dm = std::make_shared<TFDMPagoAlquiler>(ctx, &con());
             dm->SetAlquiler(a.get());
             const TFDMPagoAlquiler::PropuestaDePago p = dm->ProponerPagoNuevo(QDate(2024, 1, 5));
             TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p, I("100"));
             // Calculated once the credit used is in d, because CalcularTotales takes that credit
             // as an argument.
             d.total = dm->CalcularTotales(p.nroPago, 0, d.saldoUsadoCtaCte);
             // The contract is captured although the body never names it: dm holds a raw pointer
             // to it, and this capture keeps it alive for both attempts.
             return std::function<qint64(GrabacionUnica &)>(
                 [a, dm, d](GrabacionUnica &g) { return qint64(dm->AsentarPago(d, g).idPago); });
         },
         [&] {
             // The filter on idPagoAlquiler leaves out the opening credit, which belongs to no
             // payment, and counts just the movements written with one.
             return QStringList{Valor("SELECT COUNT(*) FROM PagosAlquilerEnc"), Valor("SELECT COUNT(*) FROM PagosAlquilerDet"),
                                Valor("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPagoAlquiler IS NOT NULL"),
                                Contador()};
         }},
        {"pago a cuenta",
         [&] {
             int enero = 0;
             const int idAlquiler = ContratoConVencimiento31(enero, "GU02");
             auto a = Cargado(idAlquiler);
             auto dm = std::make_shared<TFDMPagoAlquiler>(ctx, &con());
             dm->SetAlquiler(a.get());
             dm->SetModo('X');
             dm->AbrirPagosACuenta(enero);
             const PropuestaPagoACuenta p = dm->ProponerPagoACuenta(enero, QDate(2025, 2, 28), QDate(2025, 2, 10));
             // Read once, before the first attempt, and captured by value. The repeat therefore
             // sends the same last id, as a window would that never received its answer.
             const int ultimo = dm->UltimoIdPagoACuenta(enero);
             return std::function<qint64(GrabacionUnica &)>([a, dm, enero, ultimo, p](GrabacionUnica &g) {
                 return qint64(dm->AsentarPagoACuenta(enero, ultimo, false, QDate(2025, 2, 10), p, g));
             });
         },
         [&] { return QStringList{Valor("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler"), Contador()}; }},
        {"adelanto de alquiler",
         [&] {
             const AdelantoAlquiler a{Contrato("GU03"), QDate(2024, 2, 1), "Adelanto", I("100"), 3, 2024, false};
             return std::function<qint64(GrabacionUnica &)>(
                 [this, ctx, a](GrabacionUnica &g) { return qint64(GrabarAdelanto(con(), ctx, a, g)); });
         },
         [&] { return QStringList{Valor("SELECT COUNT(*) FROM AdelantosAlquiler")}; }},
        {"pagos previos",
         [&] {
             auto a = Cargado(Contrato("GU04"));
             auto generador = std::make_shared<TGeneradorPagosPrevios>(ctx, *a, &con());
             generador->GenerarPagos(1, 3, 2024, 1);
             return std::function<qint64(GrabacionUnica &)>([a, generador](GrabacionUnica &g) {
                 // Months 1 to 3 give 3 - 1 + 1 = 3 payments. The repeat has to return all three
                 // ids too, not only avoid storing them again.
                 const QList<int> ids = generador->GrabarPagosGenerados(g);
                 EXPECT_EQ(ids.size(), 3);
                 // value(0) yields 0 on an empty list, so a failed save is reported by the
                 // expectation above instead of an out-of-range access.
                 return qint64(ids.value(0));
             });
         },
         [&] { return QStringList{Valor("SELECT COUNT(*) FROM PagosAlquilerEnc")}; }},
        {"conceptos programados con su fila de caja",
         [&] {
             const int idAlquiler = Contrato("GU05");
             // Both attempts apply the same dataset with the same pending row, so it is shared and
             // outlives the preparation.
             auto q = std::make_shared<Dataset>();
             q->SetSQL("SELECT C.idConcepto, C.idAlquiler, C.descripcion, C.monto, C.mes, C.anio, C.idPagoAplicado, "
                       "C.incluirEnCaja, C.idRecaudadora, C.idEntradaSalida, C.entregaPagoAlProp, "
                       "C.trasladaMontoAFactura, C.incluirEnComision FROM ConceptosProgramadosInquilinos C "
                       "WHERE C.idAlquiler = :a");
             q->SetParametro("a", idAlquiler);
             PrepararListaConceptosProgramados(*q, true);
             q->Abrir(con());
             q->Agregar();
             q->SetValor("idAlquiler", idAlquiler);
             q->SetValor("descripcion", "Arreglo");
             q->SetValor("monto", Dinero("80"));
             q->SetValor("mes", 4);
             q->SetValor("anio", 2024);
             q->SetValor("incluirEnCaja", 1);
             // Publishing completes the row in the dataset only; the table is written later, by
             // AplicarCambiosConceptos.
             q->Publicar();
             CambiosConceptos cambios;
             cambios.titulo = "Contrato: ";
             // The cash request is tied to the concept by the row's mark, so it is taken while the
             // new row is still the current one. The title goes before the description in the cash
             // row: "Contrato: Arreglo".
             cambios.cajas.insert(q->Marca(), 0);
             return std::function<qint64(GrabacionUnica &)>([this, ctx, q, cambios](GrabacionUnica &g) {
                 AplicarCambiosConceptos(con(), ctx, *q, cambios, g);
                 // The call's result is not used here, so the answer of the attempt is taken from
                 // the key.
                 return g.IdPrevio();
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM ConceptosProgramadosInquilinos"),
                                Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA")};
         }},
        // Without the key the repeat would be refused: the counters no
        // longer hold what the window read.
        {"números de recibo a mano",
         [&] {
             // The owner series is cleared so that the two empty values in leidos match what is
             // stored; a difference would refuse even the first attempt.
             con().Modificar("UPDATE Parametros SET NumSucursalProp = NULL, NumReciboProp = NULL WHERE idEmpresa = :e",
                             {{"e", idEmpresa}});
             const int idParametro =
                 con().Escalar("SELECT idParametro FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt();
             // The tenant number is read now because earlier cases have moved it on from 41, and a
             // save based on an outdated number is refused.
             const NumerosDeRecibos leidos{3, Contador().toInt(), QVariant(), QVariant()};
             const NumerosDeRecibos nuevos{3, 500, QVariant(), QVariant()};
             return std::function<qint64(GrabacionUnica &)>([this, ctx, idParametro, leidos, nuevos](GrabacionUnica &g) {
                 GrabarNumerosDeRecibos(con(), ctx, 0, idParametro, nuevos, leidos, g);
                 return g.IdPrevio();
             });
         },
         [&] { return QStringList{Contador()}; }},
    };
    for (const GrabacionRepetida &caso : casos)
        ComprobarQueSeGrabaUnaVez(con(), idEmpresa, caso);
}

// The credit a payment uses is written inside the payment's own transaction
// and under its key: outside a transaction that part is refused, so it is
// never stored by itself without one.
TEST_F(GrabacionUnicaCobranzasBD, ElMovimientoDeUnaOperacionVaEnSuTransaccion)
{
    MovimientoCtaCte m;
    m.tipo = 'S';
    m.idPersona = Persona("Inquilina");
    m.fecha = QDate(2024, 5, 2);
    m.concepto = "Pago del alquiler";
    m.monto = I("50");
    // No Transaccion is open in this test. GrabarMovimiento accepts that situation, as the cases
    // above show, while this variant has to throw.
    EXPECT_THROW(GrabarMovimientoDeOperacion(con(), ContextoDeTrabajo::Actual(), m), ErrorBaseDatos);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte"), "0");
}

// Two desks record a payment on account of the same month at once, each on
// the balance it was shown: the second waits for the first and is refused
// (the balance it was shown is gone), so the month is not paid twice.
TEST_F(GrabacionUnicaCobranzasBD, DosPuestosUnPagoACuentaDelMismoMes)
{
    int enero = 0;
    const int idAlquiler = ContratoConVencimiento31(enero, "GU11");
    const QDate fecha(2025, 2, 10);
    // Both desks build their proposal through the same steps, each with its own contract and
    // module on its own connection, so they differ only in timing. The proposed amount is replaced
    // by 200.
    const auto proponer = [&](TFDMPagoAlquiler &dm, TAlquiler &a) {
        dm.SetAlquiler(&a);
        dm.SetModo('X');
        dm.AbrirPagosACuenta(enero);
        PropuestaPagoACuenta p = dm.ProponerPagoACuenta(enero, QDate(2025, 2, 28), fecha);
        p.aCuenta = I("200");
        return p;
    };
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoACuenta"),
        [&](Conexion &otra) {
            TAlquiler a(&otra, idEmpresa);
            a.Cargar(idAlquiler);
            TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &otra);
            const PropuestaPagoACuenta p = proponer(dm, a);
            // The outer transaction keeps the payment uncommitted after AsentarPagoACuenta
            // returns. Without it there would be no lock left for the other desk to wait on.
            Transaccion t(otra);
            dm.AsentarPagoACuenta(enero, 0, false, fecha, p, UnaClave());
            carrera.Retener(); // its payment locked, not committed yet
            t.Confirmar();
        },
        con(), [&] {
            auto a = Cargado(idAlquiler);
            TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
            // Proposed before this desk starts to wait, so it does not take into account the 200
            // the other desk has yet to commit.
            const PropuestaPagoACuenta p = proponer(dm, *a);
            try {
                // It sends a key of its own, so this is a separate save and not a repeat: the
                // refusal has to come from the changed balance.
                dm.AsentarPagoACuenta(enero, 0, false, fecha, p, UnaClave());
                ADD_FAILURE() << "a second payment on account of the same balance was stored";
            } catch (const ErrorConcurrencia &e) {
                EXPECT_TRUE(e.Mensaje().contains("registró un pago a cuenta")) << e.Mensaje().toStdString();
            }
            EXPECT_EQ(dm.qPagosACuenta.CantidadFilas(), 0) << "the list shows nothing that was not stored";
        });
    // Shows that the two saves really overlapped; a refusal alone could also come from running
    // them one after the other.
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one";
    // The count below means something only if both desks ran to their end, so the test stops here
    // on an error.
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p", {{"p", enero}}), "1");
}

// Two desks store the same past months of a contract at once: the second
// waits for the first and is refused, the months are stored once.
TEST_F(GrabacionUnicaCobranzasBD, DosPuestosLosMismosPagosPrevios)
{
    const int idAlquiler = Contrato("GU12");
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoPrevios"),
        [&](Conexion &otra) {
            TAlquiler a(&otra, idEmpresa);
            a.Cargar(idAlquiler);
            TGeneradorPagosPrevios g(ContextoDeTrabajo::Actual(), a, &otra);
            g.GenerarPagos(1, 3, 2024, 1);
            Transaccion t(otra);
            g.GrabarPagosGenerados(UnaClave());
            carrera.Retener(); // the contract locked, not committed yet
            t.Confirmar();
        },
        con(), [&] {
            auto a = Cargado(idAlquiler);
            TGeneradorPagosPrevios g(ContextoDeTrabajo::Actual(), *a, &con());
            // The range differs from the other desk's on purpose of the check: 1 to 3 against 2 to
            // 4 share months 2 and 3. The refusal covers the whole request, so month 4 is not
            // stored either.
            g.GenerarPagos(2, 4, 2024, 2);
            try {
                g.GrabarPagosGenerados(UnaClave());
                ADD_FAILURE() << "the same months were stored twice";
            } catch (const ErrorVardelia &e) {
                // ErrorVardelia is also thrown for other refusals, such as missing rights, so the
                // text is checked to tell this one apart.
                EXPECT_TRUE(e.Mensaje().contains("ya tiene pagos registrados")) << e.Mensaje().toStdString();
            }
        });
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one";
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    // Three rows are the first desk's months; storing the second range as well would give six.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}), "3");
}
