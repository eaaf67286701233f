#include "apoyo/ClaveDeGrabacion.h"
#include "rentals/ApoyoAlquileres.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DeudaAlquiler.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "rentals/windows/RenegociacionABM.h"
#include "rentals/engine/Renegociaciones.h"
#include "shell/domain/ClassAlquiler.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>

namespace {

class RenegociacionBD : public BaseAlquileresBD
{
protected:
    void SetUp() override
    {
        BaseAlquileresBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.porcComisionAlq = I("6");
        ParametrosEmpresa.porcFacturableAlq = I("50");
        ParametrosEmpresa.topeFacturableAlq = I("90000");
        // 100 000 a month from 31 January 2024, +10 000 in months 4 to 6,
        // months 1 to 3 paid.
        alquiler = ContratoCompleto();
        Ajuste(alquiler, 4, 6, "10000");
        for (int n = 1; n <= 3; ++n) {
            DatosPago p;
            p.nroPago = n;
            p.mes = n + 1;
            p.fecha = QDate(2024, n + 1, 8);
            p.fechaProxVto = QDate(2024, n + 2, 10);
            p.total = "100000";
            p.aCuenta = "100000";
            PagoCompleto(alquiler, p);
        }
    }

    TerminosAlquiler Nuevos(const char *precio)
    {
        TerminosAlquiler t = TerminosVigentes(con(), ContextoDeTrabajo::Actual(), alquiler);
        t.precio = I(precio);
        t.porcComisionInmo = I("4");
        t.ajuste = Importe();
        t.obs = "Acuerdo 2024";
        return t;
    }

    int alquiler = 0;
};

TEST_F(RenegociacionBD, LaNuevaRentaRigeDesdeElProximoPagoYLosAjustesSiguenSumando)
{
    RegistrarRenegociacion(con(), ContextoDeTrabajo::Actual(), alquiler, QDate(2024, 6, 5), Nuevos("120000"), UnaClave());

    // The terms in force until now, taken from the contract itself, kept.
    QSqlQuery h = con().Ejecutar("SELECT fecha, precio, idMoneda, porcComisionInmo, ajuste, porcComisionFacturable,"
                                 " topeFacturable FROM HistorialRenegociaciones WHERE idAlquiler = :a",
                                 {{"a", alquiler}});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(LeerFecha(h.value(0)), QDate(2024, 6, 5));
    EXPECT_EQ(LeerImporte(h.value(1)), I("100000"));
    EXPECT_EQ(h.value(2).toInt(), 1);
    EXPECT_EQ(LeerImporte(h.value(3)), I("5"));
    EXPECT_EQ(LeerImporte(h.value(4)), I("100"));
    EXPECT_EQ(LeerImporte(h.value(5)), I("2.5"));
    EXPECT_FALSE(h.next());

    // The contract (the one source of the rent) and the property's offer.
    EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}), I("120000"));
    EXPECT_EQ(ImporteSQL("SELECT ajusteComision FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}), Importe());
    EXPECT_EQ(ImporteSQL("SELECT precio FROM OperacionesDeInmueble WHERE idInmueble = :i AND idOperacion = 1",
                         {{"i", InmuebleDe(alquiler)}}),
              I("120000"));

    // Months: the paid ones keep what they were paid; from the next one on the
    // new base rent, plus the step where there is one.
    EXPECT_EQ(ImporteSQL("SELECT SUM(total) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", alquiler}}),
              I("300000"));
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(alquiler);
    EXPECT_EQ(a.ProximoNroPago(false), 4);
    EXPECT_EQ(a.MontoAlquilerActual(), I("130000"));
    EXPECT_EQ(a.MontoAlquilerDelMes(6), I("130000"));
    EXPECT_EQ(a.MontoAlquilerDelMes(7), I("120000"));
    const QList<ContratoParaDeuda> contratos =
        CargarContratosParaDeuda(con(), ContextoDeTrabajo::Actual(), alquiler, false);
    ASSERT_EQ(contratos.size(), 1);
    const DeudaDeAlquiler deuda = CalcularDeuda(contratos.first(), Reloj::Hoy());
    ASSERT_FALSE(deuda.meses.isEmpty());
    EXPECT_EQ(deuda.meses.first().nroPago, 4);
    EXPECT_EQ(deuda.meses.first().alquilerSinGastos, I("130000"));

    // Deleting the history row leaves the terms in force.
    const int fila = con().Escalar("SELECT idRenegociacion FROM HistorialRenegociaciones").toInt();
    EliminarRenegociacion(con(), ContextoDeTrabajo::Actual(), alquiler, fila);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM HistorialRenegociaciones").toInt(), 0);
    EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}), I("120000"));
}

TEST_F(RenegociacionBD, RechazosSinDerechoOContratoTerminado)
{
    UsuarioActual.permiteModificacion = false;
    EXPECT_THROW(RegistrarRenegociacion(con(), ContextoDeTrabajo::Actual(), alquiler, QDate(2024, 6, 5), Nuevos("120000"), UnaClave()),
                 ErrorVardelia);
    UsuarioActual.permiteModificacion = true;
    con().Modificar("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :a", {{"a", alquiler}});
    EXPECT_THROW(RegistrarRenegociacion(con(), ContextoDeTrabajo::Actual(), alquiler, QDate(2024, 6, 5), Nuevos("120000"), UnaClave()),
                 ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM HistorialRenegociaciones").toInt(), 0);
    EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}), I("100000"));

    // An ended contract shows its last terms only.
    TFHistorialRenegociaciones v;
    v.SetConexion(&con());
    v.Inicializar(alquiler);
    EXPECT_EQ(v.GBActual->title(), "Última negociación");
    EXPECT_FALSE(v.ANuevaNegociacion->isVisible());
    EXPECT_FALSE(v.AEliminarNegociacion->isVisible());
}

TEST_F(RenegociacionBD, VentanaRegistraLaNegociacionDelDialogo)
{
    TFHistorialRenegociaciones v;
    v.SetConexion(&con());
    v.Inicializar(alquiler);
    EXPECT_EQ(v.GBActual->title(), "Negociación Actual");
    EXPECT_EQ(v.LMontoAlquiler->text(), "110.000,00 Pesos") << "the rent of payment 4, step included";
    EXPECT_EQ(v.LMontoComision->text(), "5.500,00");
    EXPECT_TRUE(v.LInmueble->text().startsWith("(DE12)"));

    QStringList lineas;
    Modal::Enganchar("TFRenegociacionABM", [&](QDialog &d) {
        auto &r = dynamic_cast<TFRenegociacionABM &>(d);
        EXPECT_EQ(r.Fecha(), QDate(2024, 6, 5));
        EXPECT_EQ(r.FEComision->GetImporte(), I("6")) << "the agency's commission is proposed";
        EXPECT_TRUE(r.GBTope->isHidden()) << "the property type does not apply the cap";
        EXPECT_EQ(r.IdMoneda(), 1);
        // Without a price the dialog stays.
        r.AAceptarExecute();
        EXPECT_NE(r.result(), QDialog::Accepted);
        r.MFEPrecio->CargarImporte(I("120000"));
        r.AAceptarExecute();
        return r.result();
    });
    v.ANuevaNegociacionExecute();
    Modal::Desenganchar("TFRenegociacionABM");
    ASSERT_FALSE(reportes.empty());
    EXPECT_EQ(reportes.front().lineas, QStringList{"- Falta indicar el Precio de la operación."});
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().texto, "¡Se realizó la renegociación con éxito!");
    EXPECT_TRUE(v.HuboCambios());
    EXPECT_EQ(v.qRenegociaciones.CantidadFilas(), 1);
    EXPECT_EQ(v.LMontoAlquiler->text(), "130.000,00 Pesos");
    // The hidden invoiced share stays the contract's, not the agency's default.
    EXPECT_EQ(ImporteSQL("SELECT porcComisionFacturable FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}),
              I("2.5"));
    EXPECT_EQ(ImporteSQL("SELECT porcComisionInmo FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}), I("6"));
    // The history row: commission 100 000 x 5 % + 100, invoiced 2.5 % + 100.
    EXPECT_EQ(LeerImporte(v.qRenegociaciones.Valor("MontoComision")), I("5100"));
    EXPECT_EQ(LeerImporte(v.qRenegociaciones.Valor("MontoAFacturar")), I("2600"));
    // A row whose price equals its positive cap shows what is invoiced on the cap.
    con().Modificar("UPDATE HistorialRenegociaciones SET topeFacturable = precio WHERE idAlquiler = :a",
                    {{"a", alquiler}});
    v.Inicializar(alquiler);
    ASSERT_EQ(v.qRenegociaciones.CantidadFilas(), 1);
    EXPECT_EQ(LeerImporte(v.qRenegociaciones.Valor("MontoAFacturar")), I("2600"));
}

// A renegotiation whose answer was lost, stored though: the dialog stays open
// with what was typed, and once it is closed the history reads again what
// was stored (the rent of the next payment, the history's row). The dialog
// closed abandons that attempt: the next negotiation is a new one, whose
// history row keeps the terms the stored one set, never a change written
// over it.
TEST_F(RenegociacionBD, SinRespuestaElDialogoQuedaConLoTipeadoYElHistorialSeLeeDeNuevo)
{
    TFHistorialRenegociaciones v;
    v.SetConexion(&con());
    v.Inicializar(alquiler);
    ASSERT_EQ(v.LMontoAlquiler->text(), "110.000,00 Pesos");
    ASSERT_TRUE(v.qRenegociaciones.Vacio());

    bool abierto = false;
    Modal::Enganchar("TFRenegociacionABM", [&](QDialog &d) {
        auto &r = dynamic_cast<TFRenegociacionABM &>(d);
        r.MFEPrecio->CargarImporte(I("120000"));
        r.FEComision->SetImporte(I("4"));
        r.MObs->setPlainText("Acuerdo 2024");
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar()) << "the server commits it";
            return false; // and the desk never hears it
        });
        r.AAceptarExecute();
        abierto = r.result() != QDialog::Accepted;
        EXPECT_EQ(r.MFEPrecio->GetImporte(), I("120000"));
        EXPECT_EQ(r.FEComision->GetImporte(), I("4"));
        EXPECT_EQ(r.Observaciones(), "Acuerdo 2024");
        // The user closes it.
        return int(QDialog::Rejected);
    });
    v.ANuevaNegociacionExecute();
    Modal::Desenganchar("TFRenegociacionABM");
    EXPECT_TRUE(abierto) << "the dialog stays open after a save whose answer was lost";
    QStringList lineas;
    for (const ReporteMensajes &r : reportes)
        lineas << r.lineas;
    EXPECT_TRUE(lineas.contains(ErrorConexionPerdida::TextoAlConfirmar())
                || lineas.contains(ErrorConexionPerdida::TextoSinConfirmacion()))
        << "said that it may have been recorded:\n"
        << lineas.join('\n').toStdString();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM HistorialRenegociaciones").toInt(), 1);
    EXPECT_TRUE(v.HuboCambios());
    EXPECT_EQ(v.LMontoAlquiler->text(), "130.000,00 Pesos") << "the rent stored, step included";
    EXPECT_EQ(v.qRenegociaciones.CantidadFilas(), 1);

    // Another negotiation, from the terms the history now shows.
    mensajes.clear();
    reportes.clear();
    Modal::Enganchar("TFRenegociacionABM", [&](QDialog &d) {
        auto &r = dynamic_cast<TFRenegociacionABM &>(d);
        r.MFEPrecio->CargarImporte(I("125000"));
        r.FEComision->SetImporte(I("4"));
        r.AAceptarExecute();
        return r.result();
    });
    v.ANuevaNegociacionExecute();
    Modal::Desenganchar("TFRenegociacionABM");
    QStringList dicho;
    for (const MensajeGrabado &m : mensajes)
        dicho << m.texto;
    EXPECT_EQ(dicho, QStringList{"¡Se realizó la renegociación con éxito!"});
    EXPECT_TRUE(reportes.empty());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM HistorialRenegociaciones").toInt(), 2)
        << "a renegotiation of its own, the stored one kept";
    EXPECT_EQ(ImporteSQL("SELECT precio FROM HistorialRenegociaciones WHERE idAlquiler = :a"
                         " ORDER BY idRenegociacion DESC LIMIT 1",
                         {{"a", alquiler}}),
              I("120000"))
        << "the terms the first one set, in force until this one";
    EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}),
              I("125000"));
    EXPECT_EQ(v.LMontoAlquiler->text(), "135.000,00 Pesos");
    EXPECT_EQ(v.qRenegociaciones.CantidadFilas(), 2);
}

// The history's invoiced amount follows the commission with a cap that the
// payments invoice, also where price and cap are equal.
TEST(Renegociaciones, MontoAFacturarSegunElTope)
{
    auto I = [](const char *t) { return Importe::DesdeTexto(QString::fromLatin1(t)); };
    struct Caso {
        const char *precio, *tope;
        std::optional<Importe> esperado;
    };
    const Caso casos[] = {
        {"100000", "0", I("10100")},      // no cap: of the price
        {"100000", "80000", I("8100")},   // above the cap: of the cap
        {"60000", "80000", I("6100")},    // below the cap: of the price
        {"80000", "80000", I("8100")},    // equal to a positive cap: of the cap, as the payments invoice it
        {"80000", "-1", std::nullopt},    // a cap below 0: none
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(MontoAFacturarRenegociacion(I(c.precio), I(c.tope), I("10"), I("100")), c.esperado)
            << c.precio << " / " << c.tope;
        if (c.esperado)
            EXPECT_EQ(*c.esperado, CalcularComisionConTope(1, I(c.precio), I(c.tope), I("10"), I("100")))
                << c.precio << " / " << c.tope;
    }
    EXPECT_EQ(MontoComisionRenegociacion(I("100000"), I("5"), I("100")), I("5100"));
}

} // namespace
