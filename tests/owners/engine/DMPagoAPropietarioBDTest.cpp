// The owner payment engine: composing, posting in one transaction, the
// receipt series, the stamp of each rent, unpaid guaranteed rents and two
// desks handing the same rent over.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/GrabacionRepetida.h"
#include "owners/DatosPropietarios.h"

#include "cash_sales/engine/CajaAlquileres.h"

#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QThread>
#include <functional>
#include <memory>
#include <vector>
#include <barrier>
#include <mutex>
#include <thread>

namespace {

class PagoAPropietarioBD : public BasePropietariosBD
{
};

// Two collected rents and an extra charge: the header holds what the owner
// gets (rents + items - fees), the number of the agency's series, the month
// range of its rents; every rent is stamped and its figures kept.
TEST_F(PagoAPropietarioBD, AsentarGrabaTodoEnUnaTransaccion)
{
    SerieAgencia(1, 41);
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3);
    const int p4 = Cobrado(a, 4);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    EXPECT_EQ(dm.NumeroReciboProvisorio(), "0001-00000042");
    EXPECT_EQ(dm.AgregarPagosElegidos({p4, p3, p4}), 2);
    EXPECT_EQ(dm.AgregarPagosElegidos({p3}), 0) << "a listed payment is not added twice";
    dm.AgregarDeduccion("Arreglo de canilla", I("-50"));
    const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
    EXPECT_EQ(t.alquileres, I("2000"));
    EXPECT_EQ(t.honorarios, I("50")) << "2.5 % of each rent";
    EXPECT_EQ(t.pagar, I("1900"));

    const int id = dm.Asentar(Asiento(), UnaClave());
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}).toString(),
              "0001-00000042");
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 42);
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}), I("1900"));
    EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}), I("50"));
    EXPECT_EQ(Valor("SELECT mesPagado || '/' || mesPagadoHasta FROM PagosAlquilerPropEnc WHERE idPago = :p",
                    {{"p", id}})
                  .toString(),
              "3/4")
        << "without a month chosen it takes the months of its rents";
    EXPECT_EQ(Valor("SELECT idCondIVA FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}).toString(), "RI");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p", {{"p", id}}).toInt(), 2);
    EXPECT_EQ(ImporteSQL("SELECT SUM(entregado) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", {{"p", id}}),
              I("2000"));
    EXPECT_EQ(ImporteSQL("SELECT monto FROM PagosAlquilerPropDet WHERE idPagoAlquilerProp = :p", {{"p", id}}),
              I("-50"));

    // Reopened, it shows what was stored even after the rents' data changed.
    con().Modificar("UPDATE PagosAlquilerEnc SET porcComisionFacturable = :c WHERE idAlquiler = :a",
                    {{"c", Dinero("9")}, {"a", a}});
    TDMPagoAPropietario detalle(ContextoDeTrabajo::Actual(), &con());
    detalle.AbrirEncabezado(id);
    detalle.AbrirAlquileres(id);
    detalle.AbrirDeducciones(id);
    ASSERT_EQ(detalle.Alquileres().size(), 2);
    EXPECT_EQ(detalle.Alquileres().at(0).pago.idPago, p3);
    EXPECT_EQ(detalle.Alquileres().at(0).renta.comisionFacturable, I("25"));
    EXPECT_EQ(detalle.Encabezado().total, I("1900"));
    EXPECT_EQ(detalle.Deducciones().size(), 1);
}

// Rents added together read their contracts at once, with only what the
// owner's figures need: each rent gets the figures its whole contract gives,
// with a cap and the switch on, a price step with its own cap, a rescission,
// a contract that starts and ends inside a month.
TEST_F(PagoAPropietarioBD, RentasAgregadasJuntasConLasCifrasDeSuContrato)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int conTope = ContratoDe("F1", "1000", false, "800");
    const int conAjuste = ContratoDe("F2", "1000", false, "950");
    Ajuste(conAjuste, 3, 24, "1000", "700");
    const int rescindido = ContratoDe("F3", "1000", false, "900");
    Rescision(rescindido, 3, QDate(2024, 3, 15));
    DatosContrato dc;
    dc.monto = "1000";
    dc.tope = "600";
    dc.fecha = QDate(2024, 1, 15);
    dc.fechaPrimerVto = QDate(2024, 1, 20);
    dc.duracion = 3;
    const int corto = ContratoEnInmuebleNuevo("F4", dc);
    QList<int> pagos;
    for (const int a : {conTope, conAjuste, rescindido})
        for (int mes = 1; mes <= 4; ++mes)
            pagos << Cobrado(a, mes);
    for (int mes = 1; mes <= 4; ++mes)
        pagos << Cobrado(corto, mes);

    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_EQ(dm.AgregarPagosElegidos(pagos), pagos.size());
    ContratosDeRentas enteros(con(), ContextoDeTrabajo::Actual());
    int sobreElTope = 0;
    for (const FilaRentaPropietario &f : dm.Alquileres()) {
        SCOPED_TRACE(QString("contrato %1 mes %2").arg(f.pago.idAlquiler).arg(f.pago.nroPago).toStdString());
        const ContratoDeRenta &entero = enteros.Contrato(f.pago.idAlquiler);
        const RentaPropietario r = CalcularRentaPropietario(f.pago, entero.alquiler, entero.datos);
        EXPECT_EQ(f.renta.entregado, r.entregado);
        EXPECT_EQ(f.renta.facturado, r.facturado);
        EXPECT_EQ(f.renta.complemento, r.complemento);
        EXPECT_EQ(f.renta.comision, r.comision);
        EXPECT_EQ(f.renta.comisionFacturable, r.comisionFacturable);
        EXPECT_EQ(f.renta.tope, r.tope);
        EXPECT_EQ(f.renta.gastosTrasladados, r.gastosTrasladados);
        EXPECT_EQ(f.renta.meses, r.meses);
        EXPECT_EQ(f.renta.periodo, r.periodo);
        // The switch is on: the cap holds the billable commission back and
        // the whole rent is invoiced.
        EXPECT_EQ(r.complemento, Importe());
        sobreElTope += r.tope > Importe() && f.pago.montoAlquilerConDesctos > r.tope ? 1 : 0;
    }
    // The caps are in force: most rents go over theirs.
    EXPECT_GE(sobreElTope, 12);
    // And posting, which values every rent again on its whole contract,
    // finds the same figures.
    EXPECT_GT(dm.Asentar(Asiento(), UnaClave()), 0);
}

// A posting that fails halfway (a rent taken meanwhile) leaves nothing:
// no header, no stamp, no guaranteed payment, the counter as it was. The
// composition is intact, and once the rent is free again the retry stores
// the same figures with the number the first attempt would have taken.
TEST_F(PagoAPropietarioBD, UnAsientoRevertidoSeReintentaConLasMismasCifras)
{
    SerieAgencia(1, 7);
    const int a = ContratoDe("A1");
    const int g = ContratoDe("G1", "2000", true);
    const int p3 = Cobrado(a, 3);
    const int p4 = Cobrado(a, 4);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({p3, p4});
    dm.AgregarAlquilerGarantizado(CopiaGarantizada(g));
    const TDMPagoAPropietario::Totales antes = dm.CalcularTotales();

    // Another owner payment takes p4 before this one is posted.
    const int otro = con()
                         .Escalar("INSERT INTO PagosAlquilerPropEnc (idPropietario, fecha, idEmpresa) "
                                  "VALUES (:p, :f, :e) RETURNING idPago",
                                  {{"p", propietario}, {"f", QDate(2024, 7, 1)}, {"e", idEmpresa}})
                         .toInt();
    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = :o WHERE idPago = :p", {{"o", otro}, {"p", p4}});
    try {
        dm.Asentar(Asiento(), UnaClave());
        FAIL() << "the rent was taken";
    } catch (const ErrorConcurrencia &e) {
        EXPECT_TRUE(e.Mensaje().contains("( A1) ")) << e.Mensaje().toStdString();
        EXPECT_TRUE(e.Mensaje().contains("Abril de 2024")) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1);
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p3}}).isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 7);
    EXPECT_EQ(dm.Alquileres().size(), 3);

    con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = NULL WHERE idPago = :p", {{"p", p4}});
    const int id = dm.Asentar(Asiento(), UnaClave());
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}).toString(),
              "0001-00000008");
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}), antes.pagar);
    EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}),
              antes.honorarios);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g AND pagado = 0 "
                    "AND idPagoApropietario = :p",
                    {{"g", g}, {"p", id}})
                  .toInt(),
              1);
}

// A posting sent twice under one key, each attempt from the composition as
// it stood before the first: stored once, with one receipt number and the
// counter moved once; the second takes the payment and the number the first
// stored.
TEST_F(PagoAPropietarioBD, AsentadoDosVecesConUnaClaveQuedaUnaVez)
{
    SerieAgencia(1, 7);
    const int pago = Cobrado(ContratoDe("A1"), 3);
    std::vector<std::unique_ptr<TDMPagoAPropietario>> intentos;
    for (int i = 0; i < 2; ++i) {
        intentos.push_back(std::make_unique<TDMPagoAPropietario>(ContextoDeTrabajo::Actual(), &con()));
        intentos.back()->AbrirEncabezado(0);
        ASSERT_EQ(intentos.back()->AgregarPagosElegidos({pago}), 1);
    }
    GrabarDosVecesConUnaClave(
        [&](GrabacionUnica *g, int intento) { return intentos[size_t(intento - 1)]->Asentar(Asiento(), *g); },
        [&] { return Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(); });
    EXPECT_EQ(intentos[1]->Encabezado().numRecibo, "0001-00000008");
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 8);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RentasPagoPropietario").toInt(), 1);
}

// The posting committed with its answer lost, then sent again under its key
// from the composition the failure left: the repeat writes nothing (no
// second payment, rent, stamp or receipt number) and answers the payment
// the first stored.
TEST_F(PagoAPropietarioBD, ConfirmacionPerdidaSeRepiteSinGrabarDosVeces)
{
    SerieAgencia(1, 7);
    const int pago = Cobrado(ContratoDe("A1"), 3);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    ComprobarQueSeGrabaUnaVez(
        con(), idEmpresa,
        {"pago a propietario",
         [&]() -> std::function<qint64(GrabacionUnica &)> {
             dm.AbrirEncabezado(0);
             EXPECT_EQ(dm.AgregarPagosElegidos({pago}), 1);
             return [&](GrabacionUnica &g) { return qint64(dm.Asentar(Asiento(), g)); };
         },
         [&] {
             return QStringList{
                 Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toString(),
                 Valor("SELECT COUNT(*) FROM RentasPagoPropietario").toString(),
                 Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NOT NULL").toString(),
                 Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toString()};
         }});
    EXPECT_EQ(dm.Encabezado().numRecibo, "0001-00000008");
}

// A posting whose answer was lost once the server stored it, changed in the
// editor and posted again: the same owner payment with the change (a rent
// added, an item, the fees typed), under the receipt number it took (the
// series moved once), each rent stamped once, its guaranteed month stored
// once, and the rental cash book lists it once with the amounts changed. A
// collecting entity that numbers from another series is refused in words,
// writing nothing: a receipt issued keeps its number.
TEST_F(PagoAPropietarioBD, CambiadoTrasUnaRespuestaPerdidaEsElMismoPago)
{
    SerieAgencia(1, 7);
    const int conSerie = Entidad(3, 9);
    const int a = ContratoDe("A1");
    const int mayo = Cobrado(a, 5);
    const int junio = Cobrado(a, 6);
    const int g = ContratoDe("G1", "2000", true);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({mayo});
    dm.AgregarAlquilerGarantizado(CopiaGarantizada(g));
    GrabacionUnica clave;
    AsentarSinRespuesta(clave, "mayo y el garantizado", [&](GrabacionUnica &k) { dm.Asentar(Asiento(), k); });
    const int id = Valor("SELECT MAX(idPago) FROM PagosAlquilerPropEnc").toInt();
    ASSERT_GT(id, 0);
    const Parametros delPago{{"p", id}};
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago).toString(),
              "0001-00000008");

    const auto estado = [&] {
        return QStringList{
            Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toString(),
            Valor("SELECT numRecibo || '/' || COALESCE(idRecaudadora, 0) || '/' || total || '/' || honorariosInmo "
                  "FROM PagosAlquilerPropEnc WHERE idPago = :p",
                  delPago)
                .toString(),
            Valor("SELECT COUNT(*) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", delPago).toString(),
            Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p", delPago).toString(),
            Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toString(),
            Valor("SELECT COUNT(*) FROM PagosAlquilerPropDet").toString(),
            Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toString(),
            Valor("SELECT NumReciboProp FROM EntidadesRecaudadoras WHERE idRecaudadora = :r", {{"r", conSerie}})
                .toString()};
    };
    const QStringList guardado = estado();

    dm.SetRecaudadora(conSerie);
    clave.Preparar("otra serie");
    try {
        dm.Asentar(Asiento(), clave);
        ADD_FAILURE() << "the receipt moved to another series";
    } catch (const ErrorVardelia &e) {
        clave.NotarFallo(e);
        EXPECT_TRUE(e.Mensaje().contains("recibo Nº 0001-00000008") && e.Mensaje().contains("conserva su número"))
            << e.Mensaje().toStdString();
    }
    EXPECT_EQ(estado(), guardado) << "nothing written";
    dm.QuitarRecaudadora();

    dm.AgregarPagosElegidos({junio});
    dm.AgregarDeduccion("Arreglo de canilla", I("-50"));
    dm.SetHonorarios(I("60"));
    const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
    clave.Preparar("mayo, junio, un item y los honorarios");
    EXPECT_EQ(dm.Asentar(Asiento(), clave), id);
    EXPECT_TRUE(clave.CambioAplicado());
    EXPECT_EQ(clave.IdPrevio(), id);
    EXPECT_EQ(dm.Encabezado().numRecibo, "0001-00000008");

    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1) << "one owner payment";
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago).toString(),
              "0001-00000008");
    // Stamped as a change, as any other table's row: its date and 'M'.
    EXPECT_EQ(LeerFecha(Valor("SELECT fechaMod FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago)), Reloj::Hoy());
    EXPECT_EQ(Valor("SELECT estado FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago).toString(), "M");
    EXPECT_EQ(LeerFecha(Valor("SELECT fechaAlta FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago)), Reloj::Hoy());
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 8)
        << "the series moved once";
    EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago), I("60"));
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago), t.pagar);
    EXPECT_EQ(t.pagar, t.alquileres - I("50") - I("60"));
    // May, June and the guaranteed month, each stamped once, with their figures.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p", delPago).toInt(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS NOT NULL").toInt(), 3);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RentasPagoPropietario").toInt(), 3);
    EXPECT_EQ(ImporteSQL("SELECT SUM(entregado) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", delPago),
              t.alquileres);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toInt(), 1)
        << "the guaranteed month stored once";
    EXPECT_EQ(ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerPropDet", {}), I("-50"));

    Dataset caja;
    CajaAlquileres::AbrirPagosAPropietarios(caja, con(), ContextoDeTrabajo::Actual(),
                                            {-1, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    ASSERT_EQ(caja.CantidadFilas(), 1) << "listed once in the rental cash book";
    EXPECT_EQ(caja.Valor(0, "idPago").toInt(), id);
    EXPECT_EQ(Importe::DesdeVariant(caja.Valor(0, "Monto")), t.pagar);
    EXPECT_EQ(Importe::DesdeVariant(caja.Valor(0, "Honorarios")), I("60"));
    EXPECT_EQ(caja.Valor(0, "numRecibo").toString(), "0001-00000008");
}

// A posting whose answer was lost once the server stored it, changed to
// leave rents and its item out: what the change leaves out is given back as
// a settlement's deletion gives it back (the tenant payment is free again
// and can be handed over by another owner payment, the guaranteed month
// stored goes with the tenant's credit it used, the item goes), and the
// payment keeps its key and its receipt number.
TEST_F(PagoAPropietarioBD, CambiadoTrasUnaRespuestaPerdidaDevuelveLoQueDejaFuera)
{
    SerieAgencia(1, 7);
    const int a = ContratoDe("A1");
    const int mayo = Cobrado(a, 5);
    const int junio = Cobrado(a, 6);
    const int g = ContratoDe("G1", "2000", true);
    PagoInquilino garantizado = CopiaGarantizada(g);
    garantizado.saldoUsadoCtaCte = I("100");
    const int movimientosAntes = Valor("SELECT COUNT(*) FROM MovimientosCtaCte").toInt();
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    ASSERT_EQ(dm.AgregarPagosElegidos({mayo, junio}), 2);
    dm.AgregarAlquilerGarantizado(garantizado);
    dm.AgregarDeduccion("Arreglo de canilla", I("-50"));
    GrabacionUnica clave;
    AsentarSinRespuesta(clave, "mayo, junio, el garantizado y un item",
                        [&](GrabacionUnica &k) { dm.Asentar(Asiento(), k); });
    const int id = Valor("SELECT MAX(idPago) FROM PagosAlquilerPropEnc").toInt();
    ASSERT_GT(id, 0);
    const Parametros delPago{{"p", id}};
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario = :p", delPago).toInt(), 3);
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), movimientosAntes + 1);

    for (qsizetype fila = dm.Alquileres().size() - 1; fila >= 0; --fila)
        if (dm.Alquileres().at(fila).pago.idPago != mayo)
            dm.QuitarAlquiler(int(fila));
    dm.QuitarDeduccion(0);
    ASSERT_EQ(dm.Alquileres().size(), 1);
    const TDMPagoAPropietario::Totales t = dm.CalcularTotales();
    clave.Preparar("mayo solo");
    EXPECT_EQ(dm.Asentar(Asiento(), clave), id);
    EXPECT_TRUE(clave.CambioAplicado());

    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 1) << "one owner payment";
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago).toString(),
              "0001-00000008");
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 8);
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", delPago), t.pagar);
    EXPECT_EQ(t.pagar, t.alquileres - t.honorarios);
    EXPECT_EQ(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", mayo}}).toInt(), id);
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", junio}}).isNull())
        << "June is free again";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}}).toInt(), 0)
        << "the guaranteed month left out is gone";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), movimientosAntes)
        << "with the tenant's credit it used";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RentasPagoPropietario WHERE idPagoAlquilerProp = :p", delPago).toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropDet").toInt(), 0) << "the item left out is gone";

    TDMPagoAPropietario otro(ContextoDeTrabajo::Actual(), &con());
    otro.AbrirEncabezado(0);
    ASSERT_EQ(otro.AgregarPagosElegidos({junio}), 1);
    const int otroPago = otro.Asentar(Asiento(), UnaClave());
    EXPECT_EQ(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", junio}}).toInt(),
              otroPago);
}

// The receipt comes from the collecting entity's owner series when the
// entity has one, else from the agency's; with neither set up the payment
// has no number and no counter moves.
TEST_F(PagoAPropietarioBD, SerieDeLaEntidadODeLaAgencia)
{
    SerieAgencia(1, 41);
    const int conSerie = Entidad(3, 9);
    const int sinSerie = Entidad(QVariant(), QVariant());
    const int a = ContratoDe("A1");
    struct Caso {
        int idRecaudadora;
        const char *numero;
    } casos[] = {{conSerie, "0003-00000010"}, {sinSerie, "0001-00000042"}, {0, "0001-00000043"}};
    int mes = 2;
    for (const Caso &c : casos) {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.SetRecaudadora(c.idRecaudadora);
        dm.AgregarPagosElegidos({Cobrado(a, mes++)});
        const int id = dm.Asentar(Asiento(), UnaClave());
        EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}).toString(),
                  c.numero);
    }
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM EntidadesRecaudadoras WHERE idRecaudadora = :r", {{"r", conSerie}})
                  .toInt(),
              10);

    SerieAgencia(QVariant(), 43);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({Cobrado(a, mes)});
    const int id = dm.Asentar(Asiento(), UnaClave());
    EXPECT_TRUE(Valor("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", id}}).isNull());
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 43);
}

// A guaranteed month is stored as an unpaid tenant payment handed over to
// the owner payment, complete; a month twice, a month the tenant already
// has a payment for, and a contract that is not guaranteed are refused.
TEST_F(PagoAPropietarioBD, AlquilerGarantizadoImpago)
{
    const int g = ContratoDe("G1", "2000", true);
    const int idConcepto = Concepto(g, "Expensas extraordinarias", "300", 1, 2024);
    const PagoInquilino copia = CopiaGarantizada(g);
    ASSERT_EQ(copia.nroPago, 1);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarAlquilerGarantizado(copia);
    EXPECT_THROW(dm.AgregarAlquilerGarantizado(copia), ErrorVardelia);
    EXPECT_THROW(dm.AgregarAlquilerGarantizado(CopiaGarantizada(ContratoDe("N1"))), ErrorVardelia);
    EXPECT_TRUE(dm.EsGarantizadoImpago(0));
    EXPECT_LT(dm.Alquileres().at(0).pago.idPago, 0);
    const int id = dm.Asentar(Asiento(), UnaClave());

    const QVariant idPago = Valor("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :g", {{"g", g}});
    EXPECT_EQ(Valor("SELECT pagado FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toInt(), id);
    EXPECT_EQ(Valor("SELECT idEmpresa FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toInt(), idEmpresa);
    EXPECT_EQ(ImporteSQL("SELECT montoAlquilerConDesctos FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}),
              copia.montoAlquilerConDesctos);
    EXPECT_EQ(Valor("SELECT idPagoAplicado FROM ConceptosProgramadosInquilinos WHERE idConcepto = :c",
                    {{"c", idConcepto}})
                  .toInt(),
              idPago.toInt());

    // The tenant's credit a guaranteed month used leaves his account.
    const int g3 = ContratoDe("G3", "2000", true);
    PagoInquilino conCredito = CopiaGarantizada(g3);
    conCredito.saldoUsadoCtaCte = I("100");
    TDMPagoAPropietario dm3(ContextoDeTrabajo::Actual(), &con());
    dm3.AbrirEncabezado(0);
    dm3.AgregarAlquilerGarantizado(conCredito);
    dm3.Asentar(Asiento(), UnaClave());
    EXPECT_EQ(ImporteSQL("SELECT M.monto FROM MovimientosCtaCte M INNER JOIN PagosAlquilerEnc P "
                         "ON (P.idPago = M.idPagoAlquiler) WHERE P.idAlquiler = :g AND M.tipo = 'S'",
                         {{"g", g3}}),
              I("100"));

    // Composed again, the month now has a payment: refused while composing,
    // and at posting when the payment appeared after it was composed.
    TDMPagoAPropietario otra(ContextoDeTrabajo::Actual(), &con());
    otra.AbrirEncabezado(0);
    EXPECT_THROW(otra.AgregarAlquilerGarantizado(copia), ErrorVardelia);
    const int g2 = ContratoDe("G2", "2000", true);
    otra.AgregarAlquilerGarantizado(CopiaGarantizada(g2));
    Cobrado(g2, 1);
    EXPECT_THROW(otra.Asentar(Asiento(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 2);
}

// Rents of two currencies never meet in one payment; removing the last
// rent frees the currency again.
TEST_F(PagoAPropietarioBD, UnaSolaMoneda)
{
    const int a = ContratoDe("A1");
    const int pesos = Cobrado(a, 3);
    const int dolares = Cobrado(a, 4);
    con().Modificar("UPDATE PagosAlquilerEnc SET idMoneda = 2 WHERE idPago = :p", {{"p", dolares}});
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    EXPECT_EQ(dm.GetIdMoneda(), -1);
    dm.AgregarPagosElegidos({pesos});
    EXPECT_EQ(dm.GetIdMoneda(), 1);
    EXPECT_THROW(dm.AgregarPagosElegidos({dolares}), ErrorVardelia);
    EXPECT_EQ(dm.Alquileres().size(), 1);
    dm.QuitarAlquiler(0);
    EXPECT_EQ(dm.GetIdMoneda(), -1);
    dm.AgregarPagosElegidos({dolares});
    EXPECT_EQ(dm.GetIdMoneda(), 2);
}

// A fee typed by the user replaces the computed one until the rents or
// items change; VAT is added to computed fees; fees billed electronically
// are not withheld.
TEST_F(PagoAPropietarioBD, Honorarios)
{
    const int a = ContratoDe("A1");
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({Cobrado(a, 3)});
    dm.SetHonorarios(I("40"));
    EXPECT_EQ(dm.CalcularTotales().pagar, I("960"));
    dm.AgregarDeduccion("Arreglo", I("-10"));
    EXPECT_EQ(dm.CalcularTotales().honorarios, I("25"));
    dm.SetPorcIva(I("21"));
    EXPECT_EQ(dm.CalcularTotales().honorarios, I("30.25"));
    dm.SetFacturacionElectronica(true);
    EXPECT_EQ(dm.CalcularTotales().honorarios, I("0"));
    dm.SetHonorarios(I("99"));
    EXPECT_EQ(dm.CalcularTotales().pagar, I("990"));
}

// The engine refuses to post without an owner or without rents, and
// without the right to add.
TEST_F(PagoAPropietarioBD, Validacion)
{
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    TDMPagoAPropietario::DatosAsiento d = Asiento();
    d.idPropietario = 0;
    EXPECT_EQ(dm.Validar(d), QStringList({"- Debe indicar el propietario.",
                                          "- Debe seleccionar los alquileres que le desea abonar al propietario."}));
    dm.AgregarPagosElegidos({Cobrado(ContratoDe("A1"), 3)});
    UsuarioActual.permiteAlta = false;
    dm.SetContexto(ContextoDeTrabajo::Actual());
    EXPECT_THROW(dm.Asentar(Asiento(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 0);
}

// Two desks hand the same rent over at the same moment: one posting
// stores it, the other rolls back completely with a message naming the
// rent; receipt numbers are never repeated and no number is lost.
TEST_F(PagoAPropietarioBD, DosPuestosNoPaganDosVecesElMismoAlquiler)
{
    SerieAgencia(1, 0);
    const int a = ContratoDe("A1");
    constexpr int kVueltas = 6;
    std::vector<int> pagos;
    for (int m = 1; m <= kVueltas; ++m)
        pagos.push_back(Cobrado(a, m));
    std::mutex guarda;
    QStringList errores, rechazos;
    std::vector<int> asentados;
    std::barrier juntos(2);

    const auto escritorio = [&](int n) {
        try {
            Conexion c(QString("escritorio%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            for (int i = 0; i < kVueltas; ++i) {
                TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &c);
                dm.AbrirEncabezado(0);
                dm.AgregarPagosElegidos({pagos[size_t(i)]});
                juntos.arrive_and_wait();
                try {
                    const int id = dm.Asentar(Asiento(), UnaClave());
                    std::lock_guard<std::mutex> l(guarda);
                    asentados.push_back(id);
                } catch (const ErrorConcurrencia &e) {
                    std::lock_guard<std::mutex> l(guarda);
                    rechazos << e.Mensaje();
                }
            }
        } catch (const std::exception &e) {
            std::lock_guard<std::mutex> l(guarda);
            errores << QString::fromUtf8(e.what());
        }
        juntos.arrive_and_drop();
    };
    std::thread d1(escritorio, 1);
    std::thread d2(escritorio, 2);
    d1.join();
    d2.join();

    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    EXPECT_EQ(asentados.size(), size_t(kVueltas));
    ASSERT_EQ(rechazos.size(), kVueltas);
    EXPECT_TRUE(rechazos.first().contains("ya fue pagado al propietario")) << rechazos.first().toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), kVueltas);
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT numRecibo) FROM PagosAlquilerPropEnc").toInt(), kVueltas);
    EXPECT_EQ(Valor("SELECT MAX(numRecibo) FROM PagosAlquilerPropEnc").toString(), NumeroDeRecibo(1, kVueltas - 1));
    EXPECT_EQ(Valor("SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), kVueltas);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RentasPagoPropietario").toInt(), kVueltas);
}
}

namespace {

// The content of a posting's key is what it stores: each value posted,
// changed alone from the same composition, changes it (the collecting
// entity, which picks the receipt series, and an item's description among
// them; not only the rents' keys and the total).
TEST_F(PagoAPropietarioBD, ElContenidoEsLoQueSeAsienta)
{
    SerieAgencia(1, 41);
    const int a = ContratoDe("A1");
    const int p3 = Cobrado(a, 3);
    const int p4 = Cobrado(a, 4);
    const int entidad = Entidad(2, 10);
    const auto contenido = [&](const std::function<void(TDMPagoAPropietario &)> &cambiar) {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AbrirEncabezado(0);
        dm.AgregarPagosElegidos({p3, p4});
        dm.AgregarDeduccion("Arreglo de canilla", I("-50"));
        if (cambiar)
            cambiar(dm);
        return ContenidoDe(Asiento(), dm);
    };
    const auto otroItem = [](const char *descripcion, const char *monto) {
        return [=](TDMPagoAPropietario &dm) {
            dm.QuitarDeduccion(0);
            dm.AgregarDeduccion(descripcion, I(monto));
        };
    };
    const std::vector<std::pair<const char *, std::function<void(TDMPagoAPropietario &)>>> cambios = {
        {"entidad recaudadora", [entidad](TDMPagoAPropietario &dm) { dm.SetRecaudadora(entidad); }},
        {"descripción de un ítem", otroItem("Arreglo de canillas", "-50")},
        {"monto de un ítem", otroItem("Arreglo de canilla", "-60")},
        {"una renta menos", [](TDMPagoAPropietario &dm) { dm.QuitarAlquiler(1); }},
        {"honorarios tecleados", [](TDMPagoAPropietario &dm) { dm.SetHonorarios(I("10")); }},
        {"IVA de los honorarios", [](TDMPagoAPropietario &dm) { dm.SetPorcIva(I("21")); }},
    };
    const QString original = contenido({});
    EXPECT_EQ(contenido({}), original);
    for (const auto &[que, cambiar] : cambios)
        EXPECT_NE(contenido(cambiar), original) << que;
}

} // namespace
