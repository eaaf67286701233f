// Partial payments of a month paid in part: proposed with the late fee since
// the last money received, stored with their own receipt number, the
// balance the console shows following them; only the latest one may be
// deleted, never one inside a cash closing.
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/PagosAlquiler.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>

class PagosACuentaBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        idAlquiler = ContratoCompleto(d);
        // January paid on its due day with 600 of 1000.
        idPago = PagoCompleto(idAlquiler, {.fecha = QDate(2024, 1, 10), .aCuenta = "600"});
        alquiler = TAlquiler(&con(), idEmpresa);
        alquiler.Cargar(idAlquiler);
        Reloj::Fijar(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        SoloLectura = false;
        VentanasDeCobroBD::TearDown();
    }

    void Abrir(TFPagosACuenta &v)
    {
        v.SetConexion(&con());
        v.Inicializar(&alquiler, idPago);
        v.SetDatosPago("Enero", "Pesos", QDate(2024, 2, 10), QDate(2024, 1, 10), I("400"), I("600"), I("1000"));
    }

    int Parciales() { return con().Escalar("SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler").toInt(); }

    int idAlquiler = 0;
    int idPago = 0;
    TAlquiler alquiler;
};

// 400 owed since the 10th: at the 20th the late fee of those days is added
// and all of it proposed; paying 200 of it leaves the rest owed, with the
// agency's next receipt number; the console's balance of the month is the
// same figure; paying the rest turns the balance to zero and "Nuevo Pago"
// off.
TEST_F(PagosACuentaBD, PagoParcialConMoraYSaldoDeLaConsola)
{
    TFPagosACuenta v;
    Abrir(v);
    EXPECT_EQ(v.PGrilla->currentIndex(), 0);
    EXPECT_TRUE(v.ANuevo->isEnabled());
    v.ANuevoExecute();
    ASSERT_FALSE(v.PNuevo->isHidden());
    const Importe mora = v.DM().CalcularMoraEntreFechas(I("400"), QDate(2024, 1, 10), QDate(2024, 1, 10),
                                                         QDate(2024, 1, 20));
    ASSERT_TRUE(mora > Importe());
    EXPECT_EQ(v.LSaldoALaFecha->text(), QString("400,00"));
    EXPECT_EQ(v.LFechaVto->text(), QString("10/01/2024"));
    EXPECT_EQ(v.EMora->GetImporte(), mora);
    EXPECT_EQ(v.EACuenta->GetImporte(), I("400") + mora);
    EXPECT_EQ(v.SaldoTotal(), I("400") + mora);

    v.EACuenta->CargarImporte(I("200"));
    v.AAceptarNuevoExecute();
    EXPECT_TRUE(v.PNuevo->isHidden());
    ASSERT_EQ(Parciales(), 1);
    EXPECT_EQ(LeerTexto(con().Escalar("SELECT nroRecibo FROM PagosACuentaDePagoAlquiler")), QString("0003-00000042"));
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 42);
    EXPECT_EQ(ImporteSQL("SELECT saldoUnificado FROM PagosACuentaDePagoAlquiler", {}), I("200") + mora);
    EXPECT_EQ(v.SaldoTotal(), I("200") + mora);
    EXPECT_EQ(v.PGrilla->currentIndex(), 1);

    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    EXPECT_EQ(LeerImporte(consola.qPagos.Valor("saldo")), v.SaldoTotal());

    v.ANuevoExecute();
    EXPECT_EQ(v.EACuenta->GetImporte(), I("200") + mora); // no late fee since the partial payment of today
    v.AAceptarNuevoExecute();
    EXPECT_EQ(Parciales(), 2);
    EXPECT_TRUE(v.SaldoTotal().EsCero());
    EXPECT_FALSE(v.ANuevo->isEnabled());
    EXPECT_TRUE(v.HuboCambios());
}

// With a due day of 31, January is due on the 31st: a payment on account on
// the 30th shows that due date and proposes no late fee.
TEST_F(PagosACuentaBD, VencimientoDelDia31)
{
    int enero = 0;
    TAlquiler otro(&con(), idEmpresa);
    otro.Cargar(ContratoConVencimiento31(enero, "DE31"));
    Reloj::Fijar(QDateTime(QDate(2025, 1, 30), QTime(10, 0)));
    TFPagosACuenta v;
    v.SetConexion(&con());
    v.Inicializar(&otro, enero);
    v.SetDatosPago("Enero", "Pesos", QDate(2025, 2, 28), QDate(2025, 1, 10), I("500"), I("500"), I("1000"));
    v.ANuevoExecute();
    EXPECT_EQ(v.LFechaVto->text(), QString("31/01/2025"));
    EXPECT_EQ(v.LSaldoALaFecha->text(), QString("500,00"));
    EXPECT_TRUE(v.EMora->GetImporte().EsCero());
    EXPECT_EQ(v.EACuenta->GetImporte(), I("500"));
}

// The figures of the panel that cannot be stored, as a table, and the
// window keeping the panel open with nothing stored.
TEST_F(PagosACuentaBD, ValidacionDelPanel)
{
    struct Caso {
        const char *aCuenta;
        const char *unificado;
        QStringList motivos;
    };
    const Caso casos[] = {
        {"100", "0", {}},
        {"0", "50", {"- El monto a cuenta debe ser mayor que cero."}},
        {"500", "-0.01", {"- El Saldo no puede ser negativo."}},
        {"500", "-0.004", {}}, // below half a cent: no balance either way
        {"0", "-1", {"- El Saldo no puede ser negativo.", "- El monto a cuenta debe ser mayor que cero."}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MotivosContraPagoACuenta(I(c.aCuenta), I(c.unificado)), c.motivos) << c.unificado;

    TFPagosACuenta v;
    Abrir(v);
    v.ANuevoExecute();
    v.EACuenta->CargarImporte(I("5000"));
    v.AAceptarNuevoExecute();
    EXPECT_FALSE(v.PNuevo->isHidden());
    EXPECT_EQ(Parciales(), 0);
    ASSERT_EQ(reportes.size(), 1u);
}

// Only the latest partial payment is deleted, never one a cash closing
// holds; deleting gives no number back. Without the right to add or delete,
// or read-only, the actions are off and the save paths refuse.
TEST_F(PagosACuentaBD, EliminarSoloElUltimoYFueraDeCaja)
{
    const int primero = PagoACuenta(idPago, QDate(2024, 1, 15), "400", "0", "100");
    const int ultimo = PagoACuenta(idPago, QDate(2024, 1, 18), "300", "0", "100");
    TFPagosACuenta v;
    Abrir(v);
    v.DM().qPagosACuenta.Localizar("idDetalle", primero);
    v.AEliminarExecute();
    EXPECT_EQ(Parciales(), 2);
    v.DM().qPagosACuenta.Localizar("idDetalle", ultimo);

    con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET idCierre = 7 WHERE idDetalle = :d", {{"d", ultimo}});
    TFPagosACuenta cerrada;
    Abrir(cerrada);
    cerrada.DM().qPagosACuenta.Localizar("idDetalle", ultimo);
    cerrada.AEliminarExecute();
    EXPECT_EQ(Parciales(), 2);

    // Another desk's closing after the window was opened: refused as well.
    con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET idCierre = NULL WHERE idDetalle = :d", {{"d", ultimo}});
    TFPagosACuenta otra;
    Abrir(otra);
    otra.DM().qPagosACuenta.Localizar("idDetalle", ultimo);
    con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET idCierre = 7 WHERE idDetalle = :d", {{"d", ultimo}});
    otra.AEliminarExecute();
    EXPECT_EQ(Parciales(), 2);
    con().Modificar("UPDATE PagosACuentaDePagoAlquiler SET idCierre = NULL WHERE idDetalle = :d", {{"d", ultimo}});

    QStringList textos;
    for (const MensajeGrabado &m : mensajes)
        textos << m.texto;
    EXPECT_TRUE(textos.contains("Solo puede eliminar el último pago registrado."));
    EXPECT_TRUE(textos.contains("No se puede eliminar un pago perteneciente a un cierre de caja."));
    EXPECT_TRUE(textos.filter("No se puede eliminar un pago perteneciente a un cierre de caja.").size() >= 2)
        << textos.join(" | ").toStdString();

    UsuarioActual.permiteBaja = false;
    TFPagosACuenta sinBaja;
    Abrir(sinBaja);
    EXPECT_FALSE(sinBaja.AEliminar->isEnabled());
    UsuarioActual.permiteBaja = true;

    v.AEliminarExecute();
    EXPECT_EQ(Parciales(), 1);
    EXPECT_EQ(con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(), 41);

    UsuarioActual.permiteAlta = false;
    TFPagosACuenta sinAlta;
    Abrir(sinAlta);
    EXPECT_FALSE(sinAlta.ANuevo->isEnabled());
    UsuarioActual.permiteAlta = true;
    SoloLectura = true;
    TFPagosACuenta lectura;
    Abrir(lectura);
    EXPECT_FALSE(lectura.ANuevo->isEnabled());
    EXPECT_FALSE(lectura.AEliminar->isEnabled());
}
