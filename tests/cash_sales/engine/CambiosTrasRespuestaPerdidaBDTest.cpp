// A money save of the cash books and the sales whose answer was lost, changed
// in its window and saved again: whether the first attempt had been stored
// or not, one record holds the change, with the receipt number the first took
// and the cash book and balances counting it once.
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentas.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "cash_sales/engine/Presupuestos.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

class CambiosTrasRespuestaPerdidaBD : public VentasBD
{
protected:
    void SetUp() override
    {
        VentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 9, 9), QTime(10, 45)));
        UsuarioActual.idEmpresa = idEmpresa;
        SeriesDeRecibos();
    }
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        VentasBD::TearDown();
    }

    using Grabar = std::function<void(GrabacionUnica &)>;

    // The save `grabar` under `g` prepared for `contenido`, its answer lost:
    // committed when `escrita`, undone otherwise (the session ended before
    // the COMMIT went out); `g` is told as the window kit tells it.
    void SinRespuesta(GrabacionUnica &g, const QString &contenido, bool escrita, const Grabar &grabar)
    {
        g.Preparar(contenido);
        try {
            if (escrita) {
                con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
                    EXPECT_TRUE(enviar());
                    return false;
                });
                grabar(g);
            } else {
                Transaccion t(con());
                grabar(g);
                throw ErrorConexionPerdida(QStringLiteral("prueba"), true);
            }
            ADD_FAILURE() << "the answer was not lost";
        } catch (const ErrorConexionPerdida &e) {
            g.NotarFallo(e);
        }
        EXPECT_TRUE(g.Incierta());
    }
    // The next save under `g`, with the content changed: a change of what
    // the first attempt stored when it had been stored, a first save
    // otherwise.
    void ConElCambio(GrabacionUnica &g, const QString &contenido, bool escrita, const Grabar &grabar)
    {
        g.Preparar(contenido);
        grabar(g);
        EXPECT_EQ(g.CambioAplicado(), escrita);
        EXPECT_FALSE(g.YaHecha());
        g.Olvidar();
    }

    ContextoDeTrabajo Numerando() const
    {
        ContextoDeTrabajo c = Contexto();
        c.parametros.generarNroReciboVentas = true;
        return c;
    }

    // The follow-up of a new sale of two instalments of 1 000,00, on its
    // first one.
    std::unique_ptr<TFDMSeguimientoDePagosVenta> Seguimiento()
    {
        auto v = Venta(InmuebleEnVenta());
        auto cuotas = DosCuotas();
        const int idVenta = Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
        auto m = std::make_unique<TFDMSeguimientoDePagosVenta>(Numerando(), &con());
        m->Inicializar(idVenta);
        m->qFormasDePago->IrA(0);
        return m;
    }

    QVariant Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }
    int Contador() { return Valor("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(); }
    Importe Saldo(int idFormaDePago)
    {
        return LeerImporte(Valor("SELECT saldo FROM V_SaldosPagosVenta WHERE idFormaDePago = :f", {{"f", idFormaDePago}}));
    }
};

const struct {
    const char *que;
    bool escrita;
} Intentos[] = {{"la primera había quedado", true}, {"la primera no había quedado", false}};

} // namespace

// An instalment's initial payment of 600,00 on 10 August, changed to 650,00
// on 12 August: one payment with the change, the receipt number the first
// took (the counter moved once), the balance counting it once; the next
// instalment's payment takes the next number.
TEST_F(CambiosTrasRespuestaPerdidaBD, UnPagoDeCuotaCambiadoConservaSuNumeroDeRecibo)
{
    for (const auto &intento : Intentos) {
        SCOPED_TRACE(intento.que);
        SeriesDeRecibos();
        auto m = Seguimiento();
        CuotasVenta::Cuota pago = m->CuotaActual();
        pago.fechaPago = QDate(2024, 8, 10);
        pago.pagado = P("600");
        GrabacionUnica g;
        SinRespuesta(g, "600", intento.escrita, [&](GrabacionUnica &g) { m->GrabarPagoCuota(pago, g); });
        pago.fechaPago = QDate(2024, 8, 12);
        pago.pagado = P("650");
        QString numero;
        ConElCambio(g, "650", intento.escrita, [&](GrabacionUnica &g) { numero = m->GrabarPagoCuota(pago, g); });

        EXPECT_EQ(numero, "0003-00000042");
        EXPECT_EQ(Contador(), 42) << "one number taken";
        QSqlQuery f = con().Ejecutar("SELECT fechaPago, pagado, nroRecibo FROM FormasDePagoVentas WHERE idVenta = :v "
                                     "AND fechaPago IS NOT NULL",
                                     {{"v", m->IdVenta()}});
        ASSERT_TRUE(f.next());
        EXPECT_EQ(LeerFecha(f.value(0)), QDate(2024, 8, 12));
        EXPECT_EQ(LeerImporte(f.value(1)), P("650"));
        EXPECT_EQ(f.value(2).toString(), "0003-00000042");
        EXPECT_FALSE(f.next()) << "one instalment paid";
        EXPECT_EQ(Saldo(pago.idFormaDePago), P("350"));

        m->AbrirFormasDePago();
        m->qFormasDePago->IrA(1);
        CuotasVenta::Cuota siguiente = m->CuotaActual();
        siguiente.fechaPago = QDate(2024, 9, 9);
        siguiente.pagado = P("1000");
        EXPECT_EQ(m->GrabarPagoCuota(siguiente, UnaClave()), "0003-00000043");
    }
}

// A payment on account of 100,00 with 10,00 of late charge on a balance of
// 400,00, changed to 150,00 without late charge: one payment, made on the
// balance without it (400,00, not 290,00), the instalment owing 250,00.
TEST_F(CambiosTrasRespuestaPerdidaBD, UnPagoACuentaCambiadoSeHaceSobreElSaldoSinEl)
{
    for (const auto &intento : Intentos) {
        SCOPED_TRACE(intento.que);
        auto m = Seguimiento();
        CuotasVenta::Cuota inicial = m->CuotaActual();
        inicial.fechaPago = QDate(2024, 8, 10);
        inicial.pagado = P("600");
        m->GrabarPagoCuota(inicial, UnaClave());
        const int id = inicial.idFormaDePago;
        ASSERT_EQ(Saldo(id), P("400"));

        TFDMSeguimientoDePagosVenta::PagoACuenta pago{QDate(2024, 9, 2), P("400"), P("10"), P("100"), false};
        GrabacionUnica g;
        SinRespuesta(g, "100", intento.escrita, [&](GrabacionUnica &g) { m->AgregarPagoACuenta(id, pago, g); });
        pago.mora = P("0");
        pago.aCuenta = P("150");
        pago.fecha = QDate(2024, 9, 3);
        int idPago = 0;
        ConElCambio(g, "150", intento.escrita, [&](GrabacionUnica &g) { idPago = m->AgregarPagoACuenta(id, pago, g); });

        QSqlQuery q = con().Ejecutar("SELECT idDetalle, fecha, saldoAlafecha, moraAlafecha, aCuenta, saldoUnificado "
                                     "FROM PagosACuentaDePagoVenta WHERE idPagoVenta = :f",
                                     {{"f", id}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), idPago);
        EXPECT_EQ(LeerFecha(q.value(1)), QDate(2024, 9, 3));
        EXPECT_EQ(LeerImporte(q.value(2)), P("400"));
        EXPECT_EQ(LeerImporte(q.value(3)), P("0"));
        EXPECT_EQ(LeerImporte(q.value(4)), P("150"));
        EXPECT_EQ(LeerImporte(q.value(5)), P("250"));
        EXPECT_FALSE(q.next()) << "one payment on account";
        EXPECT_EQ(Saldo(id), P("250"));
    }
}

// A price adjustment of the two pending instalments to 2 200,00 (one step),
// changed to 2 500,00 with a second step: one adjustment with both steps, and
// each instalment 1 250,00 (the shares of the first undone), the sale owing
// 2 500,00.
TEST_F(CambiosTrasRespuestaPerdidaBD, UnAjusteDePrecioCambiadoRehaceLasPartesDeLasCuotas)
{
    for (const auto &intento : Intentos) {
        SCOPED_TRACE(intento.que);
        auto m = Seguimiento();
        m->AbrirAjustePrecio(-1);
        m->AbrirAjustePrecioDet(-1);
        m->AgregarPasoAjuste(QStringLiteral("Inflación"), P("2000"), P("10"), P("2200"));
        GrabacionUnica g;
        SinRespuesta(g, "2200", intento.escrita, [&](GrabacionUnica &g) {
            m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("2000"), 2, P("0"), P("2200"), QString()}, g);
        });
        m->AgregarPasoAjuste(QStringLiteral("Expensas"), P("2200"), P("13.6364"), P("2500"));
        int idAjuste = 0;
        ConElCambio(g, "2500", intento.escrita, [&](GrabacionUnica &g) {
            idAjuste = m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("2000"), 2, P("0"), P("2500"), QString()}, g);
        });

        const Parametros venta{{"v", m->IdVenta()}};
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idVenta = :v", venta).toInt(), 1);
        EXPECT_EQ(LeerImporte(Valor("SELECT saldoGenerado FROM AjustesPrecioVenta WHERE idVenta = :v", venta)),
                  P("2500"));
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM AjustesPrecioVentaDet WHERE idAjuste = :a", {{"a", idAjuste}}).toInt(), 2);
        QSqlQuery q = con().Ejecutar("SELECT monto FROM FormasDePagoVentas WHERE idVenta = :v", venta);
        int cuotas = 0;
        while (q.next()) {
            ++cuotas;
            EXPECT_EQ(LeerImporte(q.value(0)), P("1250"));
        }
        EXPECT_EQ(cuotas, 2);
        EXPECT_EQ(LeerImporte(Valor("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :v", venta)), P("2500"));
    }
}

// The cash book counts once what a change after a lost answer stored: an
// entry "Fotocopias" of 200,00 changed to 250,00 and a quote counted in cash
// of 1 500,00 changed to 1 750,00 give incomes of 2 000,00 beside the 300,00
// already open, not 3 700,00.
TEST_F(CambiosTrasRespuestaPerdidaBD, LaCajaCuentaUnaVezLoCambiadoTrasPerderLaRespuesta)
{
    const auto ingresos = [this] {
        return MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroMovimientosAbiertos(), idEmpresa).ingresos;
    };
    EntradaSalidaCaja("E", "300");
    ASSERT_EQ(ingresos(), P("300"));
    const int cliente = Persona("Cliente");
    for (const auto &intento : Intentos) {
        SCOPED_TRACE(intento.que);
        const Importe antes = ingresos();

        EntradasSalidas::Movimiento entrada;
        entrada.fecha = QDate(2024, 9, 9);
        entrada.hora = QStringLiteral("10:45");
        entrada.movimiento = QChar('E');
        entrada.concepto = QStringLiteral("Fotocopias");
        entrada.monto = P("200");
        GrabacionUnica g;
        SinRespuesta(g, "200", intento.escrita,
                     [&](GrabacionUnica &g) { EntradasSalidas::Grabar(con(), Contexto(), entrada, 0, {}, g); });
        entrada.monto = P("250");
        ConElCambio(g, "250", intento.escrita,
                    [&](GrabacionUnica &g) { EntradasSalidas::Grabar(con(), Contexto(), entrada, 0, {}, g); });

        Presupuestos::Presupuesto p;
        p.fecha = QDate(2024, 9, 9);
        p.idPersona = cliente;
        p.detalle = QStringLiteral("Tasación");
        p.total = P("1500");
        p.incluirEnCaja = true;
        GrabacionUnica h;
        SinRespuesta(h, "1500", intento.escrita,
                     [&](GrabacionUnica &g) { Presupuestos::Guardar(con(), Contexto(), p, nullptr, g); });
        p.total = P("1750");
        ConElCambio(h, "1750", intento.escrita,
                    [&](GrabacionUnica &g) { Presupuestos::Guardar(con(), Contexto(), p, nullptr, g); });

        EXPECT_EQ(ingresos(), antes + P("2000"));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Fotocopias'").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Presupuestos").toInt(), 2);
}

// A new sale of a reserved property, stored though its answer was lost, then
// saved for another property and buyer with a third instalment: one sale, on
// the other property (sold, owned by the new buyer); the first property back
// to its owner and reserved again, its reservation pending; three
// instalments.
TEST_F(CambiosTrasRespuestaPerdidaBD, UnaVentaCambiadaDeshaceLoQueHizoYLoVuelveAHacer)
{
    for (const auto &intento : Intentos) {
        SCOPED_TRACE(intento.que);
        const int primero = InmuebleEnVenta();
        auto reserva = Reserva(primero);
        std::vector<CuotasVenta::Cuota> sinCuotas;
        const int idReserva = Ventas::GrabarReserva(con(), Contexto(), reserva, sinCuotas, {}, UnaClave());
        ASSERT_EQ(EstadoDe(primero), Ventas::ReservadoVenta);
        const int otro = InmuebleEnVenta();
        const int otroComprador = Persona("Otra compradora");

        auto v = Venta(primero);
        auto cuotas = DosCuotas();
        GrabacionUnica g;
        SinRespuesta(g, "primero", intento.escrita,
                     [&](GrabacionUnica &g) { Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, g); });
        v.idInmueble = otro;
        v.idComprador = otroComprador;
        CuotasVenta::Cuota tercera = cuotas.back();
        tercera.idFormaDePago = 0;
        tercera.fechaVto = QDate(2024, 10, 10);
        cuotas.push_back(tercera);
        int idVenta = 0;
        ConElCambio(g, "otro", intento.escrita,
                    [&](GrabacionUnica &g) { idVenta = Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, g); });

        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Ventas WHERE idInmueble IN (:a, :b)", {{"a", primero}, {"b", otro}}).toInt(),
                  1);
        QSqlQuery q = con().Ejecutar("SELECT idInmueble, idComprador, idPropietarioAnterior, idEstadoAnterior "
                                     "FROM Ventas WHERE idVenta = :v",
                                     {{"v", idVenta}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), otro);
        EXPECT_EQ(q.value(1).toInt(), otroComprador);
        EXPECT_EQ(q.value(2).toInt(), idDuenio);
        EXPECT_EQ(q.value(3).toInt(), int(Ventas::Disponible));
        EXPECT_EQ(EstadoDe(otro), Ventas::Vendido);
        EXPECT_EQ(DuenioDe(otro), otroComprador);
        EXPECT_EQ(EstadoDe(primero), Ventas::ReservadoVenta);
        EXPECT_EQ(DuenioDe(primero), idDuenio);
        EXPECT_TRUE(Valor("SELECT idVenta FROM ReservasDeVenta WHERE idReserva = :r", {{"r", idReserva}}).isNull());
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v", {{"v", idVenta}}).toInt(), 3);
    }
}

// A new sale of two instalments stored though its answer was lost, then,
// from another desk, the initial payment of 600,00 of its first instalment
// or a price adjustment to 2 200,00: the sale changed to another buyer is
// refused (taking the sale back as its deletion does would delete what the
// other desk recorded), and the sale, its buyer's ownership, its instalments
// and what the other desk recorded stay as they were.
TEST_F(CambiosTrasRespuestaPerdidaBD, UnaVentaCambiadaTrasOtroPuestoSeRechaza)
{
    struct Caso {
        const char *que;
        std::function<void(TFDMSeguimientoDePagosVenta &)> otroPuesto;
        const char *queda; // what the other desk recorded
        std::function<bool(const QVariant &)> esta; // ... is there
    };
    const Caso casos[] = {
        {"pago de una cuota",
         [](TFDMSeguimientoDePagosVenta &m) {
             m.qFormasDePago->IrA(0);
             CuotasVenta::Cuota pago = m.CuotaActual();
             pago.fechaPago = QDate(2024, 8, 10);
             pago.pagado = P("600");
             m.GrabarPagoCuota(pago, UnaClave());
         },
         "SELECT SUM(pagado) FROM FormasDePagoVentas WHERE idVenta = :v AND fechaPago IS NOT NULL",
         [](const QVariant &v) { return LeerImporte(v) == P("600"); }},
        {"ajuste de precio",
         [](TFDMSeguimientoDePagosVenta &m) {
             m.AbrirAjustePrecio(-1);
             m.AbrirAjustePrecioDet(-1);
             m.AgregarPasoAjuste(QStringLiteral("Inflación"), P("2000"), P("10"), P("2200"));
             m.ConfirmarAjustePrecio({QDate(2024, 9, 9), P("2000"), 2, P("0"), P("2200"), QString()}, UnaClave());
         },
         "SELECT COUNT(*) FROM AjustesPrecioVentaDet D INNER JOIN AjustesPrecioVenta A ON A.idAjuste = D.idAjuste"
         " WHERE A.idVenta = :v",
         [](const QVariant &v) { return v.toInt() == 1; }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.que);
        const int inmueble = InmuebleEnVenta();
        const int otroComprador = Persona("Otra compradora");
        auto v = Venta(inmueble);
        auto cuotas = DosCuotas();
        GrabacionUnica g;
        SinRespuesta(g, "primero", true,
                     [&](GrabacionUnica &g) { Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, g); });
        const int idVenta = Valor("SELECT idVenta FROM Ventas WHERE idInmueble = :i", {{"i", inmueble}}).toInt();
        ASSERT_GT(idVenta, 0);
        const Parametros venta{{"v", idVenta}};

        TFDMSeguimientoDePagosVenta otroPuesto(Contexto(), &con());
        otroPuesto.Inicializar(idVenta);
        caso.otroPuesto(otroPuesto);
        ASSERT_TRUE(caso.esta(Valor(caso.queda, venta)));
        const QVariant saldo = Valor("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :v", venta);

        v.idComprador = otroComprador;
        g.Preparar("otro");
        EXPECT_THROW(Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, g), ErrorConcurrencia);

        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Ventas WHERE idInmueble = :i", {{"i", inmueble}}).toInt(), 1);
        EXPECT_EQ(Valor("SELECT idComprador FROM Ventas WHERE idVenta = :v", venta).toInt(), idComprador);
        EXPECT_EQ(DuenioDe(inmueble), idComprador);
        EXPECT_EQ(EstadoDe(inmueble), Ventas::Vendido);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v", venta).toInt(), 2);
        EXPECT_TRUE(caso.esta(Valor(caso.queda, venta)));
        EXPECT_EQ(Valor("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :v", venta), saldo);
    }
}
