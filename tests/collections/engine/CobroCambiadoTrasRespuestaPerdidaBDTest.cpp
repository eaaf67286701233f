// A money save of tenant collections whose COMMIT was written and its answer
// lost, changed in its window and saved again: the change goes over what the
// first attempt stored. One payment, with the receipt number the first
// attempt took and the counter advanced once; the credit it used, its lines,
// its month rows and the marks of what it charged follow the new content
// once; the cash book counts the payment once, at its new amount. Earlier
// payments generated again take back the ones the first attempt wrote. A
// change that can no longer be applied is refused in words and writes
// nothing.
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "collections/engine/PagosPrevios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>

namespace {

class CobroCambiadoBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        UsuarioActual.idGrupo = 1;
        SoloLectura = false;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
    }

    QString Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toString(); }
    int Cuenta(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }
    QString Contador() { return Valor("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}); }
    Importe Caja()
    {
        return MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroMovimientosAbiertos(), idEmpresa)
            .ingresos;
    }

    // 1000 a month from January 1, 2024, due on the 10th, on property
    // `codigo`, with 300 of expenses a month (a line of every payment).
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
    int Inquilino(int idAlquiler)
    {
        return Cuenta("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", idAlquiler}});
    }

    // What the posting of January and February 2024 at once is handed, composed
    // by `dm` from January's proposal `p`.
    static TFDMPagoAlquiler::DatosAsiento EneroYFebrero(TFDMPagoAlquiler &dm,
                                                       const TFDMPagoAlquiler::PropuestaDePago &p)
    {
        const TFDMPagoAlquiler::PropuestaDePago rango = dm.ArmarLineasDelPeriodo(1, 1, 2024, 2);
        TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
        d.multiple = true;
        d.nroPagoHasta = 2;
        d.mesHasta = 2;
        d.anioHasta = 2024;
        d.fechaProxVto = rango.fechaProxVto;
        d.total = dm.CalcularTotales(1, 2, Importe());
        return d;
    }
    // `d` made January's alone, its lines as `dm` holds them now.
    static void SoloEnero(TFDMPagoAlquiler &dm, const TFDMPagoAlquiler::PropuestaDePago &p,
                          TFDMPagoAlquiler::DatosAsiento &d)
    {
        d.multiple = false;
        d.nroPagoHasta = d.mesHasta = d.anioHasta = 0;
        d.fechaProxVto = p.fechaProxVto;
        d.total = dm.CalcularTotales(1, 0, Importe());
    }

    // `grabar` under `g` prepared for `contenido`, its COMMIT written by the
    // server and its answer lost, as the desk meets it.
    void GrabarSinRespuesta(GrabacionUnica &g, const QString &contenido, const std::function<void()> &grabar)
    {
        g.Preparar(contenido);
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar()) << "the server commits it";
            return false; // and the desk never hears it
        });
        try {
            grabar();
            ADD_FAILURE() << "the answer was not lost";
        } catch (const std::exception &e) {
            g.NotarFallo(e);
        }
        ASSERT_TRUE(g.Incierta());
    }
};

} // namespace

// A new payment with 100 of the tenant's credit, its answer lost; then less
// credit, a line more, a partial amount, another date and observations: the
// same payment holds them, with its receipt number, one credit movement of
// the new amount and each line once; the cash book counts it once.
TEST_F(CobroCambiadoBD, UnPagoNuevoCambiadoEsElMismoPagoConSuNumero)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC01");
    MovimientoCtaCte credito;
    credito.tipo = 'E';
    credito.idPersona = Inquilino(idAlquiler);
    credito.fecha = QDate(2023, 12, 1);
    credito.concepto = "Saldo inicial";
    credito.monto = I("200");
    credito.generarNroRecibo = false;
    ASSERT_TRUE(GrabarMovimiento(con(), ctx, credito, UnaClave()).isEmpty());
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p, I("100"));
    d.total = dm.CalcularTotales(p.nroPago, 0, d.saldoUsadoCtaCte);
    ASSERT_EQ(d.total, I("1200"));
    const Importe cajaAntes = Caja();

    GrabacionUnica g;
    GrabarSinRespuesta(g, "primero", [&] { dm.AsentarPago(d, g); });
    const Parametros delContrato{{"a", idAlquiler}};
    const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", delContrato);
    ASSERT_GT(idPago, 0) << "the first attempt was stored";
    EXPECT_EQ(Valor("SELECT numRecibo FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), "0003-00000042");
    EXPECT_EQ(Contador(), "42");

    // What the window changes before "Asentar pago" again.
    dm.AgregarLineaNoTrasladable("Fotocopias", I("50"), false);
    d.saldoUsadoCtaCte = I("50");
    d.total = dm.CalcularTotales(p.nroPago, 0, d.saldoUsadoCtaCte);
    ASSERT_EQ(d.total, I("1300"));
    dm.qPagoEnc.SetValor("aCuenta", Dinero("1000"));
    dm.SetObs("Pagó una parte");
    d.fecha = QDate(2024, 1, 4);
    g.Preparar("segundo");
    const TFDMPagoAlquiler::ResultadoAsiento r = dm.AsentarPago(d, g);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(r.idPago, idPago) << "the payment the first attempt stored";
    EXPECT_EQ(r.numRecibo, "0003-00000042") << "with the number it took";
    EXPECT_EQ(Contador(), "42") << "the counter advanced once";

    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", delContrato), 1);
    EXPECT_EQ(Valor("SELECT numRecibo || '|' || CAST(total AS TEXT) || '|' || CAST(aCuenta AS TEXT) || '|' || "
                    "CAST(saldoUsadoCtaCte AS TEXT) || '|' || obs FROM PagosAlquilerEnc WHERE idPago = :p",
                    {{"p", idPago}}),
              "0003-00000042|13000000|10000000|500000|Pagó una parte");
    // Stamped as a change, as a modification is: its date and 'M'.
    EXPECT_EQ(LeerFecha(con().Escalar("SELECT fechaMod FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}})),
              Reloj::Hoy());
    EXPECT_EQ(Valor("SELECT estado FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), "M");
    EXPECT_EQ(LeerFecha(con().Escalar("SELECT fechaAlta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}})),
              Reloj::Hoy());
    EXPECT_EQ(LeerFecha(con().Escalar("SELECT fecha FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}})),
              QDate(2024, 1, 4));
    // One credit movement, of the credit used now, with the payment's number.
    EXPECT_EQ(Valor("SELECT CAST(COUNT(*) AS TEXT) || '|' || CAST(SUM(monto) AS TEXT) || '|' || MAX(nroRecibo) "
                    "FROM MovimientosCtaCte WHERE idPagoAlquiler = :p",
                    {{"p", idPago}}),
              "1|500000|0003-00000042");
    EXPECT_EQ(SaldoCtaCtePersona(con(), ctx, credito.idPersona), I("150"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p AND descripcion = 'Expensas'",
                    {{"p", idPago}}),
              "1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p AND descripcion = 'Fotocopias'",
                    {{"p", idPago}}),
              "1");
    EXPECT_EQ(Caja(), cajaAntes + I("1000")) << "the cash book counts the payment once, as received now";
}

// A payment of January and February, charging a contract expense of
// February, its answer lost; then January alone: the same payment, its
// month rows gone with the range, the expense free again for February's
// payment. And then February's own payment is a payment of its own.
TEST_F(CobroCambiadoBD, UnRangoCambiadoLlevaSusMesesYMarcasUnaVez)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC02");
    const int sellado = GastoDeContrato(idAlquiler, "Sellado", "80", 2);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    TFDMPagoAlquiler::DatosAsiento d = EneroYFebrero(dm, p);
    ASSERT_EQ(d.total, I("2680"));

    GrabacionUnica g;
    GrabarSinRespuesta(g, "enero y febrero", [&] { dm.AsentarPago(d, g); });
    const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}});
    ASSERT_GT(idPago, 0);
    const QString delPago = QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p");
    ASSERT_GT(Cuenta(delPago, {{"p", idPago}}), 0) << "the range's month rows";
    ASSERT_EQ(Cuenta("SELECT idPagoCobrado FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", sellado}}), idPago);

    dm.ArmarLineasDelPeriodo(1, 1, 2024, 0);
    SoloEnero(dm, p, d);
    ASSERT_EQ(d.total, I("1300"));
    g.Preparar("enero");
    EXPECT_EQ(dm.AsentarPago(d, g).idPago, idPago);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}), 1);
    EXPECT_TRUE(con().Escalar("SELECT nroPagoHasta FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).isNull());
    EXPECT_EQ(Cuenta(delPago, {{"p", idPago}}), 0) << "a month alone keeps no month rows";
    EXPECT_TRUE(con().Escalar("SELECT idPagoCobrado FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", sellado}})
                    .isNull())
        << "the expense of February is charged by February's payment";
    EXPECT_EQ(Contador(), "42");

    // February, a payment of its own, charges the expense.
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler febrero(ctx, &con());
    febrero.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago pf = febrero.ProponerPagoNuevo(QDate(2024, 2, 5));
    ASSERT_EQ(pf.mes, 2);
    TFDMPagoAlquiler::DatosAsiento df = DatosDeAsiento(pf);
    df.total = febrero.CalcularTotales(pf.nroPago, 0, Importe());
    const int idFebrero = febrero.AsentarPago(df, UnaClave()).idPago;
    EXPECT_EQ(Cuenta("SELECT idPagoCobrado FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", sellado}}), idFebrero);
}

// The same range, its answer lost; then January alone with its lines typed
// again by hand, so that the change composes no month rows of its own: the
// range's month rows go with what the payment's undo takes back, and the
// payment keeps none.
TEST_F(CobroCambiadoBD, UnRangoCambiadoSinMesesCompuestosNoConservaLosDelRango)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC08");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
    TFDMPagoAlquiler::DatosAsiento d = EneroYFebrero(dm, p);

    GrabacionUnica g;
    GrabarSinRespuesta(g, "enero y febrero", [&] { dm.AsentarPago(d, g); });
    const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}});
    ASSERT_GT(idPago, 0);
    const QString delPago = QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :p");
    ASSERT_GT(Cuenta(delPago, {{"p", idPago}}), 0) << "the range's month rows";

    // January's rent, and its one line typed by hand: nothing composed.
    dm.ArmarLineasDelPeriodo(1, 1, 2024, 0);
    dm.AbrirDetalle(0);
    dm.AgregarLineaNoTrasladable("Expensas", I("300"), true);
    SoloEnero(dm, p, d);
    ASSERT_EQ(d.total, I("1300"));
    g.Preparar("enero a mano");
    EXPECT_EQ(dm.AsentarPago(d, g).idPago, idPago);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}), 1);
    EXPECT_EQ(Cuenta(delPago, {{"p", idPago}}), 0) << "no month rows of the range stay with January";
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", {{"p", idPago}}), 1);
}

// A range paid late (January and February on March 20, 2024, 0,2 % a day
// on the rent), its answer lost; then paid a day later: the payment keeps
// the late fee of each of its months once, as the change charged them.
TEST_F(CobroCambiadoBD, UnRangoAtrasadoCambiadoGuardaLaMoraDeSusMesesUnaVez)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC09");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    const auto moras = [&](int idPago) {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT nroPago, montoMora FROM PagosAlquilerMoraMes WHERE idPagoAlquiler = :p "
                                     "ORDER BY nroPago",
                                     {{"p", idPago}});
        while (q.next())
            r << QString::number(q.value(0).toInt()) + " " + LeerImporte(q.value(1)).ATexto();
        return r.join(" | ");
    };
    QDate fecha(2024, 3, 20);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
    TFDMPagoAlquiler::DatosAsiento d = EneroYFebrero(dm, p);
    d.fecha = fecha;
    dm.ActualizarMora(1, 1, 2024, 2, Importe(), fecha);
    d.total = dm.CalcularTotales(1, 2, Importe());

    GrabacionUnica g;
    GrabarSinRespuesta(g, "enero y febrero", [&] { dm.AsentarPago(d, g); });
    const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}});
    ASSERT_GT(idPago, 0);
    // January 80 days and February 49 on 1 000 at 0,2 %.
    EXPECT_EQ(moras(idPago), "1 160.0000 | 2 98.0000");

    fecha = fecha.addDays(1);
    d.fecha = fecha;
    dm.ActualizarMora(1, 1, 2024, 2, Importe(), fecha);
    d.total = dm.CalcularTotales(1, 2, Importe());
    g.Preparar("enero y febrero un día después");
    EXPECT_EQ(dm.AsentarPago(d, g).idPago, idPago);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(moras(idPago), "1 162.0000 | 2 100.0000");
    EXPECT_EQ(Valor("SELECT montoMora FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toStdString(),
              Valor("SELECT SUM(montoMora) FROM PagosAlquilerMoraMes WHERE idPagoAlquiler = :p", {{"p", idPago}})
                  .toStdString());
}

// The payment stored by the lost attempt, then closed in a cash closing or
// handed to the owner on another desk: the change is refused in words, and
// nothing is written.
TEST_F(CobroCambiadoBD, UnCambioQueYaNoSePuedeAplicarSeRechazaSinGrabar)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    struct Caso {
        const char *codigo;
        const char *otroPuesto; // on the stored payment :p
        const char *motivo;
    };
    const Caso casos[] = {
        {"CC03", "UPDATE PagosAlquilerEnc SET idCierre = :x WHERE idPago = :p", "caja cerrada"},
        {"CC04", "UPDATE PagosAlquilerEnc SET idPagoApropietario = :x WHERE idPago = :p", "pagado al propietario"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const int idAlquiler = Contrato(caso.codigo);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ctx, &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 1, 5));
        TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
        GrabacionUnica g;
        GrabarSinRespuesta(g, "primero", [&] { dm.AsentarPago(d, g); });
        const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}});
        ASSERT_GT(idPago, 0);
        const int cierre = Cuenta("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES ((SELECT COALESCE(MAX(nro), 0) "
                                  "+ 1 FROM CierresDeCaja), :e) RETURNING idCierre",
                                  {{"e", idEmpresa}});
        const int aPropietario = Cuenta("INSERT INTO PagosAlquilerPropEnc (idPropietario, idEmpresa) VALUES (:i, :e) "
                                        "RETURNING idPago",
                                        {{"i", Inquilino(idAlquiler)}, {"e", idEmpresa}});
        con().Modificar(QString::fromUtf8(caso.otroPuesto),
                        {{"p", idPago}, {"x", QString(caso.codigo) == "CC03" ? cierre : aPropietario}});
        const QString antes = Valor("SELECT COALESCE(obs, '') || '|' || CAST(aCuenta AS TEXT) FROM PagosAlquilerEnc "
                                    "WHERE idPago = :p",
                                    {{"p", idPago}});

        dm.SetObs("Cambiado");
        dm.qPagoEnc.SetValor("aCuenta", Dinero("900"));
        g.Preparar("segundo");
        try {
            dm.AsentarPago(d, g);
            ADD_FAILURE() << "the change was applied";
        } catch (const ErrorVardelia &e) {
            EXPECT_TRUE(e.Mensaje().startsWith("No se grabó el cambio")) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().contains(caso.motivo)) << e.Mensaje().toStdString();
        }
        EXPECT_EQ(Valor("SELECT COALESCE(obs, '') || '|' || CAST(aCuenta AS TEXT) FROM PagosAlquilerEnc "
                        "WHERE idPago = :p",
                        {{"p", idPago}}),
                  antes);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", idAlquiler}}), 1);
    }
}

// A payment on account of January's balance (500), its answer lost, then
// another amount and date: the same payment on account, on the balance it
// found, with its receipt number; the counter advanced once.
TEST_F(CobroCambiadoBD, UnPagoACuentaCambiadoEsElMismoConSuNumero)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    int enero = 0;
    const int idAlquiler = ContratoConVencimiento31(enero, "CC05");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ctx, &con());
    dm.SetAlquiler(&a);
    dm.SetModo('X');
    dm.AbrirPagosACuenta(enero);
    PropuestaPagoACuenta p = dm.ProponerPagoACuenta(enero, QDate(2025, 2, 28), QDate(2025, 2, 10));
    ASSERT_EQ(p.saldo, I("500"));
    p.mora = Importe();
    p.aCuenta = I("200");
    const int ultimo = dm.UltimoIdPagoACuenta(enero);
    GrabacionUnica g;
    GrabarSinRespuesta(g, "primero", [&] { dm.AsentarPagoACuenta(enero, ultimo, false, QDate(2025, 2, 10), p, g); });
    const QString numero = Valor("SELECT nroRecibo FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p",
                                 {{"p", enero}});
    ASSERT_EQ(numero, "0003-00000042");

    p.aCuenta = I("150");
    p.mora = I("7");
    g.Preparar("segundo");
    const int id = dm.AsentarPagoACuenta(enero, ultimo, true, QDate(2025, 2, 12), p, g);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Valor("SELECT CAST(COUNT(*) AS TEXT) || '|' || MAX(nroRecibo) || '|' || CAST(MAX(aCuenta) AS TEXT) "
                    "|| '|' || CAST(MAX(saldoAlaFecha) AS TEXT) || '|' || CAST(MAX(saldoUnificado) AS TEXT) || '|' "
                    "|| CAST(MAX(idDetalle) AS TEXT) FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :p",
                    {{"p", enero}}),
              QString("1|0003-00000042|1500000|5000000|3570000|%1").arg(id));
    EXPECT_EQ(LeerFecha(con().Escalar("SELECT fecha FROM PagosACuentaDePagoAlquiler WHERE idDetalle = :d",
                                      {{"d", id}})),
              QDate(2025, 2, 12));
    EXPECT_EQ(Contador(), "42");
}

// A movement of 250 with its receipt number and cash row, its answer lost,
// then 300 against the tenant: the same movement with its number and one
// cash row of the new amount; with that row in a cash closing the change
// is refused and nothing is written.
TEST_F(CobroCambiadoBD, UnMovimientoCambiadoEsElMismoConSuNumeroYSuCaja)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const bool cerrada : {false, true}) {
        SCOPED_TRACE(cerrada ? "fila de caja cerrada" : "fila de caja abierta");
        MovimientoCtaCte m;
        m.tipo = 'E';
        m.idPersona = Persona(cerrada ? "Inquilina cerrada" : "Inquilina");
        m.fecha = QDate(2024, 5, 8);
        m.concepto = "Saldo a favor";
        m.monto = I("250");
        m.generarCaja = true;
        const QString contador = Contador();
        GrabacionUnica g;
        GrabarSinRespuesta(g, "primero", [&] {
            MovimientoCtaCte copia = m;
            GrabarMovimiento(con(), ctx, copia, g);
        });
        const Parametros dePersona{{"p", m.idPersona}};
        const int id = Cuenta("SELECT MAX(idMovimiento) FROM MovimientosCtaCte WHERE idPersona = :p", dePersona);
        ASSERT_GT(id, 0);
        const QString numero = Valor("SELECT nroRecibo FROM MovimientosCtaCte WHERE idMovimiento = :m", {{"m", id}});
        ASSERT_FALSE(numero.isEmpty());
        const QString caja = QStringLiteral(
            "SELECT CAST(COUNT(*) AS TEXT) || '|' || CAST(SUM(E.Monto) AS TEXT) || '|' || MAX(E.Movimiento) "
            "FROM ENTRADA_SALIDA E JOIN MovimientosCtaCte M ON M.idMovimiento = E.idMovCtaCte WHERE M.idPersona = :p");
        const QString cajaAntes = Valor(caja, dePersona);

        m.tipo = 'S';
        m.monto = I("300");
        g.Preparar("segundo");
        MovimientoCtaCte copia = m;
        if (cerrada) {
            con().Modificar("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES (1, :e)", {{"e", idEmpresa}});
            con().Modificar("UPDATE ENTRADA_SALIDA SET idCierre = (SELECT MAX(idCierre) FROM CierresDeCaja) "
                            "WHERE idMovCtaCte = :m",
                            {{"m", id}});
            try {
                GrabarMovimiento(con(), ctx, copia, g);
                ADD_FAILURE() << "the change was applied";
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.Mensaje().contains("No se grabó el cambio")) << e.Mensaje().toStdString();
                EXPECT_TRUE(e.Mensaje().contains("caja cerrada")) << e.Mensaje().toStdString();
            }
            EXPECT_EQ(Valor("SELECT tipo || '|' || CAST(monto AS TEXT) FROM MovimientosCtaCte WHERE idMovimiento = :m",
                            {{"m", id}}),
                      "E|2500000");
            EXPECT_EQ(Valor(caja, dePersona), "1|2500000|E");
            continue;
        }
        EXPECT_TRUE(GrabarMovimiento(con(), ctx, copia, g).isEmpty());
        EXPECT_TRUE(g.CambioAplicado());
        EXPECT_EQ(copia.idMovimiento, id);
        EXPECT_EQ(copia.nroRecibo, numero);
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idPersona = :p", dePersona), 1);
        EXPECT_EQ(Valor("SELECT tipo || '|' || CAST(monto AS TEXT) || '|' || nroRecibo FROM MovimientosCtaCte "
                        "WHERE idMovimiento = :m",
                        {{"m", id}}),
                  "S|3000000|" + numero);
        EXPECT_EQ(cajaAntes, "1|2500000|E");
        EXPECT_EQ(Valor(caja, dePersona), "1|3000000|S") << "one cash row, of the movement as it is now";
        EXPECT_EQ(Contador().toInt(), contador.toInt() + 1) << "the series advanced once";
    }
}

// A stored payment modified ("Modificación del Pago"), its answer lost, and
// modified again in the same window: the second change goes over the first,
// checked against what the first wrote, and no other desk is blamed.
TEST_F(CobroCambiadoBD, UnaModificacionCambiadaNoCulpaAOtroPuesto)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC06");
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TFDMPagoAlquiler nuevo(ctx, &con());
    nuevo.SetAlquiler(&a);
    const TFDMPagoAlquiler::PropuestaDePago p = nuevo.ProponerPagoNuevo(QDate(2024, 1, 5));
    const int idPago = nuevo.AsentarPago(DatosDeAsiento(p), UnaClave()).idPago;

    TFDMPagoAlquiler m(ctx, &con());
    m.SetAlquiler(&a);
    m.SetModo('M');
    m.AbrirEncabezado(idPago);
    m.AbrirDetalle(idPago);
    m.PrepararRegistro('M', m.qPagoEnc);
    m.SetObs("Primera corrección");
    TFDMPagoAlquiler::DatosAsiento d = DatosDeAsiento(p);
    d.modo = 'M';
    d.total = m.CalcularTotales(1, 0, Importe());
    GrabacionUnica g;
    GrabarSinRespuesta(g, "primera", [&] { m.AsentarPago(d, g); });
    ASSERT_EQ(Valor("SELECT obs FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), "Primera corrección");

    m.SetObs("Segunda corrección");
    m.qPagoEnc.SetValor("depositadoEnBanco", true);
    g.Preparar("segunda");
    EXPECT_EQ(m.AsentarPago(d, g).idPago, idPago);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Valor("SELECT obs || '|' || CAST(depositadoEnBanco AS TEXT) || '|' || numRecibo FROM PagosAlquilerEnc "
                    "WHERE idPago = :p",
                    {{"p", idPago}}),
              "Segunda corrección|1|0003-00000042");
    EXPECT_EQ(Contador(), "42");
}

// Earlier payments 1 to 3 generated in one go, charging a contract expense
// of payment 2, their answer lost; then payment 1 alone, its answer lost
// too: one payment, the expense free again and no line of the payments
// taken back. Payment 1 then changed on another desk: generating 1 and 2
// again is refused in words, and nothing is written.
TEST_F(CobroCambiadoBD, UnosPagosPreviosCambiadosSeGrabanUnaVez)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const int idAlquiler = Contrato("CC07");
    const int sellado = GastoDeContrato(idAlquiler, "Sellado", "80", 2);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    TGeneradorPagosPrevios generador(ctx, a, &con());
    const Parametros delContrato{{"a", idAlquiler}};
    const QString pagos = QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a");
    const QString cobrado = QStringLiteral("SELECT idPagoCobrado FROM GastosNuevoAlquiler WHERE idGasto = :g");

    GrabacionUnica g;
    generador.GenerarPagos(1, 3, 2024, 1);
    GrabarSinRespuesta(g, "1 a 3", [&] { generador.GrabarPagosGenerados(g); });
    ASSERT_EQ(Cuenta(pagos, delContrato), 3) << "the first attempt was stored";
    ASSERT_GT(Cuenta(cobrado, {{"g", sellado}}), 0);

    generador.GenerarPagos(1, 1, 2024, 1);
    GrabarSinRespuesta(g, "1", [&] { generador.GrabarPagosGenerados(g); });
    EXPECT_EQ(Cuenta(pagos, delContrato), 1) << "the change was stored over the first attempt";
    EXPECT_TRUE(con().Escalar(cobrado, {{"g", sellado}}).isNull()) << "payment 2 no longer charges it";
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PagosAlquilerDet D INNER JOIN PagosAlquilerEnc P "
                     "ON (P.idPago = D.idPagoAlquiler) WHERE P.idAlquiler = :a AND P.nroPago > 1",
                     delContrato),
              0);
    const int idPago = Cuenta("SELECT MAX(idPago) FROM PagosAlquilerEnc WHERE idAlquiler = :a", delContrato);
    con().Modificar("UPDATE PagosAlquilerEnc SET obs = 'Otro puesto' WHERE idPago = :p", {{"p", idPago}});

    generador.GenerarPagos(1, 2, 2024, 1);
    g.Preparar("1 y 2");
    try {
        generador.GrabarPagosGenerados(g);
        ADD_FAILURE() << "another desk's change was written over";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    }
    EXPECT_EQ(Cuenta(pagos, delContrato), 1);
    EXPECT_EQ(Valor("SELECT obs FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), "Otro puesto");
    EXPECT_TRUE(con().Escalar(cobrado, {{"g", sellado}}).isNull());
}
