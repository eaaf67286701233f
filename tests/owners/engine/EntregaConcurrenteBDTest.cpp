// Handing a tenant payment over to the owner, or closing the cash, while
// another desk changes that payment, on separate connections: the owner is
// paid only from the figures the payment holds when it is stamped, a payment
// handed over is not changed afterwards, and a closing holds the amounts of
// the rows it stamps. Each of the two may come first; the one that finds the
// other's work is refused with its message and leaves nothing.
#include "apoyo/ClaveDeGrabacion.h"
#include "owners/DatosPropietarios.h"

#include "apoyo/CarreraEntrePuestos.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Errores.h"

#include <functional>

using Paso = TFDMPagoAlquiler::PasoAsiento;

class EntregaConcurrenteBD : public BasePropietariosBD
{
protected:
    void SetUp() override
    {
        BasePropietariosBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SerieAgencia(1, 0);
        idAlquiler = ContratoDe("A1");
        // March paid 1300: the rent of 1000 and 300 of water.
        idPago = Cobrado(idAlquiler, 3, "1000");
        con().Modificar("UPDATE PagosAlquilerEnc SET total = :t, aCuenta = :t WHERE idPago = :p",
                        {{"t", Dinero("1300")}, {"p", idPago}});
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) VALUES (:p, 'Agua', :m, 3, 0, "
                        "1, 0)",
                        {{"p", idPago}, {"m", Dinero("300")}});
    }

    void TearDown() override
    {
        GanchoEntrega = nullptr;
        BasePropietariosBD::TearDown();
    }

    // Another desk takes the water line off the stored payment (what was
    // received goes down with it) and posts the change through its own
    // connection `c`; `gancho` runs at each step of its posting.
    void QuitarElAgua(Conexion &c, const std::function<void(Paso)> &gancho = {})
    {
        TAlquiler a(&c, idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
        dm.SetAlquiler(&a);
        dm.SetModo('M');
        dm.AbrirEncabezado(idPago);
        dm.AbrirDetalle(idPago);
        dm.PrepararRegistro('M', dm.qPagoEnc);
        if (!dm.qPagoDet.Localizar("descripcion", "Agua"))
            throw ErrorVardelia("Falta la línea del agua.");
        dm.BorrarLinea('M');
        TFDMPagoAlquiler::DatosAsiento d;
        d.modo = 'M';
        d.nroPago = 3;
        d.mes = 3;
        d.anio = 2024;
        d.fecha = QDate(2024, 3, 10);
        d.fechaProxVto = QDate(2024, 4, 10);
        d.total = dm.CalcularTotales(3, 0, Importe());
        dm.qPagoEnc.SetValor("aCuenta", d.total.AVariant());
        if (gancho)
            dm.GanchoAsiento = gancho;
        dm.AsentarPago(d, UnaClave());
    }
    void QuitarElAgua()
    {
        Conexion c(QStringLiteral("otroEscritorio"));
        c.Abrir(Perfil(), UsuarioPg());
        QuitarElAgua(c);
    }
    // The other desk's change, held once its receipt number is taken (the
    // payment locked, between its check and its write).
    void QuitarElAguaRetenido(Conexion &c, CarreraEntrePuestos &carrera)
    {
        QuitarElAgua(c, [&](Paso p) {
            if (p == Paso::NumeroTomado)
                carrera.Retener();
        });
    }

    // What the owner gets for the payment as it is stored now.
    Importe EntregadoAhora()
    {
        TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
        dm.AgregarPagosElegidos({idPago});
        return dm.Alquileres().first().renta.entregado;
    }

    // Everything the hand-over writes.
    QString Estado()
    {
        QStringList s;
        for (const char *sql : {"SELECT COUNT(*) FROM PagosAlquilerPropEnc", "SELECT COUNT(*) FROM LiquidacionesPropietarios",
                                "SELECT COUNT(*) FROM RentasPagoPropietario",
                                "SELECT COALESCE(idPagoApropietario, 0) FROM PagosAlquilerEnc WHERE idPago = :p",
                                "SELECT total FROM PagosAlquilerEnc WHERE idPago = :p",
                                "SELECT NumReciboProp FROM Parametros WHERE idEmpresa = :e"})
            s << con().Escalar(sql, {{"p", idPago}, {"e", idEmpresa}}).toString();
        return s.join(' ');
    }

    // Owner payment or settlement of March, composed on its own connection.
    struct Entrega {
        std::function<void(Conexion &)> componer;
        std::function<int()> asentar;
    };
    Entrega PagoAlPropietario(std::unique_ptr<TDMPagoAPropietario> &dm)
    {
        return {[&, this](Conexion &c) {
                    dm = std::make_unique<TDMPagoAPropietario>(ContextoDeTrabajo::Actual(), &c);
                    dm->AgregarPagosElegidos({idPago});
                },
                [&, this] { return dm->Asentar(Asiento(), UnaClave()); }};
    }
    Entrega Liquidacion(std::unique_ptr<TLiquidacionPropietario> &l)
    {
        return {[&, this](Conexion &c) {
                    l = std::make_unique<TLiquidacionPropietario>(ContextoDeTrabajo::Actual(), &c);
                    l->Rentas().AgregarPagosElegidos({idPago});
                    TLiquidacionPropietario::DatosGeneracion d;
                    d.idPropietario = propietario;
                    d.idCondIVA = "RI";
                    d.pagosPorFactura = 9999;
                    d.periodo = {3, 2024, 0, 0};
                    d.fecha = QDate(2024, 7, 5);
                    l->Generar(d);
                },
                [&] { return l->Asentar({}, Clave()); }};
    }

    int idAlquiler = 0;
    int idPago = 0;
};

// Desk A composes the hand-over of March (an owner payment, or a
// settlement); desk B takes the water off March and posts; A's posting is
// refused with the message to compose again and stores nothing. Composed
// again, it hands over what March yields now.
TEST_F(EntregaConcurrenteBD, ElPagoCambiadoEnOtroPuestoSeVuelveAComponer)
{
    std::unique_ptr<TDMPagoAPropietario> dm;
    std::unique_ptr<TLiquidacionPropietario> liq;
    const std::pair<const char *, Entrega> casos[] = {{"pago al propietario", PagoAlPropietario(dm)},
                                                      {"liquidación", Liquidacion(liq)}};
    for (const auto &[nombre, entrega] : casos) {
        SCOPED_TRACE(nombre);
        const Importe antes = EntregadoAhora();
        Conexion a(QStringLiteral("escritorioA"));
        a.Abrir(Perfil(), UsuarioPg());
        entrega.componer(a);

        ASSERT_NO_THROW(QuitarElAgua());
        const Importe ahora = EntregadoAhora();
        ASSERT_EQ(antes - ahora, I("300"));
        const QString estado = Estado();
        try {
            entrega.asentar();
            ADD_FAILURE() << "se entregó al propietario con las cifras viejas";
        } catch (const ErrorConcurrencia &e) {
            EXPECT_TRUE(e.Mensaje().contains("cambió en otro puesto: vuelva a componer")) << e.Mensaje().toStdString();
        }
        EXPECT_EQ(Estado(), estado);

        entrega.componer(a);
        entrega.asentar();
        EXPECT_EQ(ImporteSQL("SELECT entregado FROM RentasPagoPropietario WHERE idPagoAlquiler = :p", {{"p", idPago}}),
                  ahora);

        // The next case starts from the payment as it was set up.
        con().Modificar("DELETE FROM RentasPagoPropietario");
        con().Modificar("UPDATE PagosAlquilerEnc SET idPagoApropietario = NULL, total = :t, aCuenta = :t",
                        {{"t", Dinero("1300")}});
        con().Modificar("DELETE FROM PagosAlquilerPropDet");
        con().Modificar("DELETE FROM PagosAlquilerPropEnc");
        con().Modificar("DELETE FROM IngresosLiquidacion");
        con().Modificar("DELETE FROM EgresosLiquidacion");
        con().Modificar("DELETE FROM LiquidacionesPropietarios");
        con().Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                        "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision) VALUES (:p, 'Agua', :m, 3, 0, "
                        "1, 0)",
                        {{"p", idPago}, {"m", Dinero("300")}});
    }
}

// Desk B's change is between its check and its write (the payment already
// locked) when desk A posts the owner payment composed before: A waits for
// B and is refused; the payment keeps B's change and nobody was paid.
TEST_F(EntregaConcurrenteBD, LaEntregaEsperaAlCambioEnCursoYSeRechaza)
{
    Conexion a(QStringLiteral("escritorioA"));
    a.Abrir(Perfil(), UsuarioPg());
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &a);
    dm.AgregarPagosElegidos({idPago});

    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("otroEscritorio"), [&](Conexion &b) { QuitarElAguaRetenido(b, carrera); }, a,
        [&] { dm.Asentar(Asiento(), UnaClave()); });
    const QString &errorB = r.errorRetiene, &errorA = r.errorOtro;

    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "desk A did not wait for desk B";
    EXPECT_TRUE(errorB.isEmpty()) << errorB.toStdString();
    EXPECT_TRUE(errorA.contains("cambió en otro puesto")) << errorA.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerPropEnc").toInt(), 0);
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).isNull());
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), I("1000"));
}

// Desk A's owner payment has checked March and not stamped it yet when desk
// B posts its change: B waits for A and is refused (the payment now belongs
// to the owner); what the owner got is what March still holds.
TEST_F(EntregaConcurrenteBD, ElCambioEsperaALaEntregaEnCursoYSeRechaza)
{
    const Importe entregado = EntregadoAhora();

    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    GanchoEntrega = [&](int) { carrera.Retener(); };
    Conexion b(QStringLiteral("otroEscritorio"));
    b.Abrir(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("escritorioA"),
        [&](Conexion &a) {
            TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &a);
            dm.AgregarPagosElegidos({idPago});
            dm.Asentar(Asiento(), UnaClave());
        },
        b, [&] { QuitarElAgua(b); });
    const QString &errorA = r.errorRetiene, &errorB = r.errorOtro;
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "desk B did not wait for desk A";

    EXPECT_TRUE(errorA.isEmpty()) << errorA.toStdString();
    EXPECT_TRUE(errorB.contains("pagado al propietario")) << errorB.toStdString();
    EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}), I("1300"));
    EXPECT_EQ(ImporteSQL("SELECT entregado FROM RentasPagoPropietario WHERE idPagoAlquiler = :p", {{"p", idPago}}),
              entregado);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", {{"p", idPago}}).toInt(), 1);
}

// Desk B's change of March is between its check and its write when the cash
// is closed on another desk: the closing waits for the change and stamps the
// payment as B left it, so its stored totals are those of its rows.
TEST_F(EntregaConcurrenteBD, ElCierreDeCajaEsperaAlCambioEnCurso)
{
    const int cajera = con()
                           .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                    "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                    {{"e", idEmpresa}})
                           .toInt();
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    CierresCaja::DatosCierre cierre;
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("otroEscritorio"), [&](Conexion &b) { QuitarElAguaRetenido(b, carrera); }, con(),
        [&] { cierre = CierresCaja::Cerrar(con(), idEmpresa, cajera, 1, QDate(2024, 3, 31), QStringLiteral("20:00")); });
    const QString &errorB = r.errorRetiene, &errorCierre = r.errorOtro;
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "the closing did not wait for the change";

    EXPECT_TRUE(errorB.isEmpty()) << errorB.toStdString();
    ASSERT_TRUE(errorCierre.isEmpty()) << errorCierre.toStdString();
    EXPECT_EQ(Valor("SELECT idCierre FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPago}}).toInt(), cierre.idCierre);
    const MovimientosCaja::Totales sellados =
        MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroDeCierre(cierre.idCierre), idEmpresa);
    EXPECT_EQ(sellados.ingresos, I("1000"));
    EXPECT_EQ(ImporteSQL("SELECT totalIngresos FROM CierresDeCaja WHERE idCierre = :c", {{"c", cierre.idCierre}}),
              sellados.ingresos);
}
