// The sales desk's lists: deleting sales and reservations with everything
// that hangs from them, cancelling and re-enabling a sale, deeds, a direct
// sale effecting the property's reservation, and the sales cash report's
// totals per currency.
#include "apoyo/ClaveDeGrabacion.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "cash_sales/ApoyoVentas.h"
#include "cash_sales/engine/CajaVentas.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "FrameWork/functions/AccesoDatos.h"

#include <gtest/gtest.h>

class ListadosVentasBD : public VentasBD
{
protected:
    void SetUp() override
    {
        VentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 9, 20), QTime(11, 0)));
        UsuarioActual.idEmpresa = idEmpresa;
    }
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        VentasBD::TearDown();
    }

    int Contar(const QString &sql, int id)
    {
        return con().Escalar(sql, {{"id", id}}).toInt();
    }

    // A sale of a new property: through a reservation when asked, with two
    // instalments of 1000.
    int Vender(int &inm, bool conReserva, std::vector<CuotasVenta::Cuota> *guardadas = nullptr)
    {
        inm = InmuebleEnVenta();
        auto cuotas = DosCuotas();
        if (!conReserva) {
            auto v = Venta(inm);
            const int id = Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
            if (guardadas)
                *guardadas = cuotas;
            return id;
        }
        auto r = Reserva(inm);
        const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
        std::vector<CuotasVenta::Cuota> deLaReserva;
        auto v = Ventas::VentaDesdeReserva(con(), idEmpresa, idReserva, Reloj::Hoy(), deLaReserva);
        const int id = Ventas::GrabarVenta(con(), Contexto(), v, deLaReserva, {}, UnaClave());
        if (guardadas)
            *guardadas = deLaReserva;
        return id;
    }

    // Paid first instalment with a payment on account, and an adjustment
    // with one step, made through the follow-up.
    void PagosYAjuste(int idVenta)
    {
        TFDMSeguimientoDePagosVenta m(Contexto(), &con());
        m.Inicializar(idVenta);
        m.qFormasDePago->IrA(0);
        auto pago = m.CuotaActual();
        pago.fechaPago = QDate(2024, 8, 10);
        pago.pagado = P("600");
        m.GrabarPagoCuota(pago, UnaClave());
        m.AgregarPagoACuenta(pago.idFormaDePago, {Reloj::Hoy(), P("400"), P("0"), P("100"), false}, UnaClave());
        m.AbrirFormasDePago();
        m.AbrirAjustePrecioDet(-1);
        m.AgregarPasoAjuste("IPC", P("1000"), P("10"), P("1100"));
        m.ConfirmarAjustePrecio({Reloj::Hoy(), P("1000"), 2, P("0"), P("1100"), QString()}, UnaClave());
    }

    int EstadoReserva(int idReserva)
    {
        return Ventas::LeerReserva(con(), idEmpresa, idReserva).idVenta;
    }
};

// The sale goes with every row that hangs from it, in an order the foreign
// keys accept; another sale keeps its own.
TEST_F(ListadosVentasBD, EliminarUnaVentaConTodoLoQueDependeDeElla)
{
    int inm = 0, otroInm = 0;
    const int idVenta = Vender(inm, true);
    const int otra = Vender(otroInm, false);
    PagosYAjuste(idVenta);
    PagosYAjuste(otra);
    const int idEscritura = Ventas::GrabarEscritura(con(), Contexto(), idVenta, {}, {0, QDate(2024, 9, 1)}, UnaClave());
    Ventas::GrabarEscritura(con(), Contexto(), otra, {}, {0, QDate(2024, 9, 2)}, UnaClave());
    const int idReserva = con().Escalar("SELECT idReserva FROM ReservasDeVenta WHERE idVenta = :v", {{"v", idVenta}})
                              .toInt();
    ASSERT_GT(idReserva, 0);
    EXPECT_EQ(EstadoDe(inm), Ventas::Vendido);
    EXPECT_EQ(DuenioDe(inm), idComprador);

    // Without the right to delete nothing goes.
    UsuarioActual.permiteBaja = false;
    EXPECT_THROW(Ventas::EliminarVenta(con(), Contexto(), idVenta), ErrorVardelia);
    UsuarioActual.permiteBaja = true;
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Ventas WHERE idVenta = :id", idVenta), 1);

    Ventas::EliminarVenta(con(), Contexto(), idVenta);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Ventas WHERE idVenta = :id", idVenta), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :id", idVenta), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idVenta = :id", idVenta), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EscriturizacionesVentas WHERE idEscriturizacion = :id", idEscritura), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosACuentaDePagoVenta").toInt(), 1); // the other sale's
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AjustesPrecioVentaDet").toInt(), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EscriturizacionesVentas WHERE idVenta = :id", otra), 1);
    // The reservation is pending again and the property reserved for sale,
    // back with its former owner.
    EXPECT_EQ(EstadoReserva(idReserva), 0);
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
    EXPECT_EQ(DuenioDe(inm), idDuenio);
    // Deleted meanwhile by another desk: told so.
    EXPECT_THROW(Ventas::EliminarVenta(con(), Contexto(), idVenta), ErrorConcurrencia);
}

// Deleting a pending reservation gives the property back as available only
// while it is still reserved for sale.
TEST_F(ListadosVentasBD, EliminarUnaReservaSegunElEstadoDelInmueble)
{
    struct Caso {
        int estadoAlEliminar;
        int estadoDespues;
    } casos[] = {
        {Ventas::ReservadoVenta, Ventas::Disponible},
        {Ventas::Alquilado, Ventas::Alquilado},
        {Ventas::Vendido, Ventas::Vendido},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estadoAlEliminar);
        const int inm = InmuebleEnVenta();
        auto r = Reserva(inm);
        auto cuotas = DosCuotas();
        const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
        EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
        con().Modificar("UPDATE Inmuebles SET idEstado = :s WHERE idInmueble = :i",
                        {{"s", c.estadoAlEliminar}, {"i", inm}});
        Ventas::EliminarReserva(con(), Contexto(), idReserva);
        EXPECT_EQ(EstadoDe(inm), c.estadoDespues);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FormasDePagoReservasVenta WHERE idReserva = :id", idReserva), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ReservasDeVenta WHERE idReserva = :id", idReserva), 0);
    }

    // A second pending reservation keeps the property reserved; an effected
    // one is not deleted.
    const int inm = InmuebleEnVenta();
    std::vector<CuotasVenta::Cuota> ninguna;
    auto r1 = Reserva(inm);
    auto r2 = Reserva(inm);
    const int primera = Ventas::GrabarReserva(con(), Contexto(), r1, ninguna, {}, UnaClave());
    const int segunda = Ventas::GrabarReserva(con(), Contexto(), r2, ninguna, {}, UnaClave());
    Ventas::EliminarReserva(con(), Contexto(), primera);
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
    std::vector<CuotasVenta::Cuota> cuotas;
    auto v = Ventas::VentaDesdeReserva(con(), idEmpresa, segunda, Reloj::Hoy(), cuotas);
    Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
    EXPECT_THROW(Ventas::EliminarReserva(con(), Contexto(), segunda), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ReservasDeVenta WHERE idReserva = :id", segunda), 1);
}

TEST_F(ListadosVentasBD, VentaDirectaEfectivizaLaReservaDelInmueble)
{
    const int inm = InmuebleEnVenta();
    std::vector<CuotasVenta::Cuota> ninguna;
    auto deOtro = Reserva(inm);
    deOtro.idComprador = Persona("Otro interesado");
    auto delComprador = Reserva(inm);
    delComprador.fecha = QDate(2024, 5, 1); // older, but the buyer's own
    const int idOtra = Ventas::GrabarReserva(con(), Contexto(), deOtro, ninguna, {}, UnaClave());
    const int idSuya = Ventas::GrabarReserva(con(), Contexto(), delComprador, ninguna, {}, UnaClave());
    auto v = Venta(inm);
    const int idVenta = Ventas::GrabarVenta(con(), Contexto(), v, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoReserva(idSuya), idVenta);
    EXPECT_EQ(EstadoReserva(idOtra), 0);
}

TEST_F(ListadosVentasBD, CancelarYReHabilitarUnaVenta)
{
    int inm = 0;
    const int idVenta = Vender(inm, false);
    Ventas::CancelarVenta(con(), Contexto(), idVenta, QDate(2024, 9, 15), "El comprador desistió", UnaClave());
    QSqlQuery q = con().Ejecutar("SELECT cancelado, fechaCancelacion, motivoCancelacion FROM Ventas WHERE idVenta = :v",
                                 {{"v", idVenta}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 9, 15));
    EXPECT_EQ(q.value(2).toString(), "El comprador desistió");
    EXPECT_EQ(EstadoDe(inm), Ventas::Disponible);
    EXPECT_EQ(DuenioDe(inm), idDuenio);
    EXPECT_THROW(Ventas::CancelarVenta(con(), Contexto(), idVenta, QDate(2024, 9, 16), "otra vez", UnaClave()),
                 ErrorConcurrencia);

    // Re-enabled: the buyer owns the sold property again.
    EXPECT_TRUE(Ventas::MotivoParaNoReHabilitar(con(), idEmpresa, idVenta).isEmpty());
    Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave());
    q = con().Ejecutar("SELECT cancelado, fechaCancelacion, motivoCancelacion FROM Ventas WHERE idVenta = :v",
                       {{"v", idVenta}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 9, 20));
    EXPECT_EQ(q.value(2).toString(), "");
    EXPECT_EQ(EstadoDe(inm), Ventas::Vendido);
    EXPECT_EQ(DuenioDe(inm), idComprador);

    // Rented since the cancellation: refused, nothing changes.
    Ventas::CancelarVenta(con(), Contexto(), idVenta, QDate(2024, 9, 18), "De nuevo", UnaClave());
    con().Modificar("UPDATE Inmuebles SET idEstado = :s WHERE idInmueble = :i", {{"s", Ventas::Alquilado}, {"i", inm}});
    EXPECT_THROW(Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT cancelado FROM Ventas WHERE idVenta = :id", idVenta), 1);
    EXPECT_EQ(DuenioDe(inm), idDuenio);

    // Sold again since: refused too.
    con().Modificar("UPDATE Inmuebles SET idEstado = :s WHERE idInmueble = :i", {{"s", Ventas::Disponible}, {"i", inm}});
    auto otra = Venta(inm);
    otra.idComprador = Persona("Segundo comprador");
    std::vector<CuotasVenta::Cuota> ninguna;
    const int segunda = Ventas::GrabarVenta(con(), Contexto(), otra, ninguna, {}, UnaClave());
    EXPECT_FALSE(Ventas::MotivoParaNoReHabilitar(con(), idEmpresa, idVenta).isEmpty());
    EXPECT_THROW(Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    // Once the second sale is deleted the first may be active again.
    Ventas::EliminarVenta(con(), Contexto(), segunda);
    Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave());
    EXPECT_EQ(EstadoDe(inm), Ventas::Vendido);

    // A property sold while rented stays rented through cancel and re-enable.
    const int alquilado = InmuebleEnVenta(Ventas::Alquilado);
    auto v = Venta(alquilado);
    const int deAlquilado = Ventas::GrabarVenta(con(), Contexto(), v, ninguna, {}, UnaClave());
    Ventas::CancelarVenta(con(), Contexto(), deAlquilado, Reloj::Hoy(), "x", UnaClave());
    EXPECT_EQ(DuenioDe(alquilado), idDuenio);
    Ventas::ReHabilitarVenta(con(), Contexto(), deAlquilado, Reloj::Hoy(), UnaClave());
    EXPECT_EQ(EstadoDe(alquilado), Ventas::Alquilado);
    EXPECT_EQ(DuenioDe(alquilado), idComprador);
}

// A sale made from a reservation and then cancelled: the property is
// available again (its reservation stays effected, so only a new one can
// reserve it) and back with its former owner; once reserved again the sale
// cannot be re-enabled, and can again when that reservation is gone. A
// property that another buyer's reservation still holds stays reserved.
TEST_F(ListadosVentasBD, VentaDeUnaReservaCanceladaDejaElInmuebleDisponible)
{
    int inm = 0;
    const int idVenta = Vender(inm, true);
    const int efectivizada =
        con().Escalar("SELECT idReserva FROM ReservasDeVenta WHERE idVenta = :v", {{"v", idVenta}}).toInt();
    Ventas::CancelarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), "Desistió", UnaClave());
    EXPECT_EQ(EstadoDe(inm), Ventas::Disponible);
    EXPECT_EQ(DuenioDe(inm), idDuenio);
    EXPECT_EQ(EstadoReserva(efectivizada), idVenta);

    std::vector<CuotasVenta::Cuota> ninguna;
    auto nueva = Reserva(inm);
    nueva.idComprador = Persona("Segunda interesada");
    const int otraReserva = Ventas::GrabarReserva(con(), Contexto(), nueva, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
    EXPECT_EQ(Ventas::MotivoParaNoReHabilitar(con(), idEmpresa, idVenta),
              "El inmueble tiene una reserva de venta pendiente: no se puede re habilitar esta venta.");
    EXPECT_THROW(Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT cancelado FROM Ventas WHERE idVenta = :id", idVenta), 1);
    EXPECT_EQ(DuenioDe(inm), idDuenio);

    Ventas::EliminarReserva(con(), Contexto(), otraReserva);
    EXPECT_EQ(EstadoDe(inm), Ventas::Disponible);
    Ventas::ReHabilitarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), UnaClave());
    EXPECT_EQ(EstadoDe(inm), Ventas::Vendido);
    EXPECT_EQ(DuenioDe(inm), idComprador);

    // Two buyers had reserved it and it was sold directly (which effects one
    // reservation): cancelled, the property stays reserved for the other.
    const int reservado = InmuebleEnVenta();
    for (const char *interesado : {"Otro interesado", "Otra interesada"}) {
        auto deOtro = Reserva(reservado);
        deOtro.idComprador = Persona(QString::fromUtf8(interesado));
        Ventas::GrabarReserva(con(), Contexto(), deOtro, ninguna, {}, UnaClave());
    }
    auto directa = Venta(reservado);
    const int idDirecta = Ventas::GrabarVenta(con(), Contexto(), directa, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoDe(reservado), Ventas::Vendido);
    Ventas::CancelarVenta(con(), Contexto(), idDirecta, Reloj::Hoy(), "x", UnaClave());
    EXPECT_EQ(EstadoDe(reservado), Ventas::ReservadoVenta);
}

TEST_F(ListadosVentasBD, Escrituras)
{
    int inm = 0, otroInm = 0;
    const int idVenta = Vender(inm, false);
    const int otra = Vender(otroInm, false);
    EXPECT_EQ(Ventas::LeerEscritura(con(), idEmpresa, idVenta).idEscriturizacion, 0);
    // Empty fines are stored as 0.
    Ventas::DatosEscritura d;
    d.fecha = QDate(2024, 9, 1);
    const int id = Ventas::GrabarEscritura(con(), Contexto(), idVenta, {}, d, UnaClave());
    Ventas::DatosEscritura leida = Ventas::LeerEscritura(con(), idEmpresa, idVenta);
    EXPECT_EQ(leida.idEscriturizacion, id);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT multaComprador FROM EscriturizacionesVentas WHERE "
                                        "idEscriturizacion = :d",
                                        {{"d", id}})),
              P("0"));
    // A second deed for the same sale is refused.
    EXPECT_THROW(Ventas::GrabarEscritura(con(), Contexto(), idVenta, {}, d, UnaClave()), ErrorConcurrencia);

    // Modified after another sale's deed was recorded: the sale keeps
    // pointing at its own deed; a change from a stale copy is refused.
    Ventas::GrabarEscritura(con(), Contexto(), otra, {}, d, UnaClave());
    Ventas::DatosEscritura nueva = leida;
    nueva.multaVendedor = P("-150.5");
    nueva.obs = "Firmada con demora";
    Ventas::GrabarEscritura(con(), Contexto(), idVenta, leida, nueva, UnaClave());
    EXPECT_EQ(Contar("SELECT idEscriturizacion FROM Ventas WHERE idVenta = :id", idVenta), id);
    EXPECT_EQ(Ventas::LeerEscritura(con(), idEmpresa, idVenta).multaVendedor, P("-150.5"));
    EXPECT_THROW(Ventas::GrabarEscritura(con(), Contexto(), idVenta, leida, nueva, UnaClave()), ErrorConcurrencia);

    // Cancelled: the sale is pending its deed again.
    Ventas::CancelarEscritura(con(), Contexto(), idVenta, UnaClave());
    EXPECT_EQ(Ventas::LeerEscritura(con(), idEmpresa, idVenta).idEscriturizacion, 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EscriturizacionesVentas WHERE idVenta = :id", idVenta), 0);
    EXPECT_THROW(Ventas::CancelarEscritura(con(), Contexto(), idVenta, UnaClave()), ErrorConcurrencia);

    // A cancelled sale gets no deed; without the right to modify, nothing.
    Ventas::CancelarVenta(con(), Contexto(), idVenta, Reloj::Hoy(), "x", UnaClave());
    EXPECT_THROW(Ventas::GrabarEscritura(con(), Contexto(), idVenta, {}, d, UnaClave()), ErrorVardelia);
    UsuarioActual.permiteModificacion = false;
    EXPECT_THROW(Ventas::CancelarEscritura(con(), Contexto(), otra, UnaClave()), ErrorVardelia);
}

// The sales cash report of a small hand-made set: pesos and dollars,
// collections in and out of the period, pending and overdue instalments and
// a cancelled sale.
TEST_F(ListadosVentasBD, CajaDeVentasPorMoneda)
{
    const QDate desde(2024, 9, 1), hasta(2024, 9, 30); // today is 20 September
    const int entidad = EntidadCaja("Caja ventas");
    auto cuota = [](const char *desc, const char *monto, int moneda, QDate vto) {
        CuotasVenta::Cuota c;
        c.descripcion = QString::fromLatin1(desc);
        c.monto = P(monto);
        c.idMoneda = moneda;
        c.fechaVto = vto;
        return c;
    };
    auto vender = [&](std::vector<CuotasVenta::Cuota> cuotas, int recaudadora = 0) {
        auto v = Venta(InmuebleEnVenta());
        v.idRecaudadora = recaudadora;
        Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
        return cuotas;
    };
    // Sale A (pesos, entity): 700 paid of the first instalment on 5/9 and
    // 200 on account on 10/9 (100 still owed, due 3/9); the second, 800, due
    // 25/9.
    auto a = vender({cuota("A1", "1000", 1, QDate(2024, 9, 3)), cuota("A2", "800", 1, QDate(2024, 9, 25))}, entidad);
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = :p WHERE idFormaDePago = :id",
                    {{"f", QDate(2024, 9, 5)}, {"p", Dinero("700")}, {"id", a[0].idFormaDePago}});
    con().Modificar("INSERT INTO PagosACuentaDePagoVenta (idPagoVenta, fecha, aCuenta, moraAlafecha, idEmpresa) "
                    "VALUES (:p, :f, :m, 0, :e)",
                    {{"p", a[0].idFormaDePago}, {"f", QDate(2024, 9, 10)}, {"m", Dinero("200")}, {"e", idEmpresa}});
    // Sale B (dollars): 300 due 28/9; 400 overdue since August; a payment of
    // August outside the period.
    auto b = vender({cuota("B1", "300", 2, QDate(2024, 9, 28)), cuota("B2", "400", 2, QDate(2024, 8, 15)),
                     cuota("B3", "900", 2, QDate(2024, 8, 1))});
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = monto WHERE idFormaDePago = :id",
                    {{"f", QDate(2024, 8, 2)}, {"id", b[2].idFormaDePago}});
    // A reservation deposit of 500 dollars on 12/9.
    auto r = Reserva(InmuebleEnVenta());
    r.fecha = QDate(2024, 9, 12);
    r.senia = P("500");
    r.idMonedaSenia = 2;
    std::vector<CuotasVenta::Cuota> ninguna;
    Ventas::GrabarReserva(con(), Contexto(), r, ninguna, {}, UnaClave());
    // A cancelled sale's instalments are never owed.
    auto c = vender({cuota("C1", "5000", 1, QDate(2024, 9, 10)), cuota("C2", "5000", 2, QDate(2024, 7, 10))});
    const int cancelado = con().Escalar("SELECT idVenta FROM FormasDePagoVentas WHERE idFormaDePago = :f",
                              {{"f", c[0].idFormaDePago}})
                    .toInt();
    Ventas::CancelarVenta(con(), Contexto(), cancelado, Reloj::Hoy(), "x", UnaClave());

    TFDMCaja dm(nullptr, &con());
    CajaVentas::Filtro f;
    f.desde = desde;
    f.hasta = hasta;
    dm.ProcesarCajaVentas(f, idEmpresa, Reloj::Hoy());
    const auto filas = [](const Dataset &d) {
        QList<QVariantList> r;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            r.append({d.Valor(i, "Moneda").toString(), Importe::DesdeVariant(d.Valor(i, "Total")).ATexto(2)});
        return r;
    };
    using Totales = QList<QVariantList>;
    EXPECT_EQ(filas(*dm.CDSTotalPagos), (Totales{{"Dólares", "500.00"}, {"Pesos", "900.00"}}));
    EXPECT_EQ(filas(*dm.CDSTotalCobrosPendientes), (Totales{{"Dólares", "300.00"}, {"Pesos", "900.00"}}));
    EXPECT_EQ(filas(*dm.CDSTotalEsperado), (Totales{{"Dólares", "800.00"}, {"Pesos", "1800.00"}}));
    QStringList descripciones;
    for (int i = 0; i < dm.qPagosVentas->CantidadFilas(); ++i)
        descripciones << dm.qPagosVentas->Valor(i, "descripcion").toString();
    EXPECT_EQ(descripciones, (QStringList{"A1", "Pago a Cuenta - A1", "Seña de Reserva"}));
    EXPECT_EQ(dm.qPagosVentas->Valor(2, "idVenta").toInt(), -1);
    // Overdue whatever the period: B2 (400 dollars) and what A1 still owes
    // (100 pesos, due 3/9); the cancelled sale's never.
    ASSERT_EQ(dm.qCobrosVencidosVentas->CantidadFilas(), 2);
    EXPECT_EQ(dm.qCobrosVencidosVentas->Valor(0, "descripcion").toString(), "B2");
    EXPECT_EQ(dm.qCobrosVencidosVentas->Valor(1, "descripcion").toString(), "A1");
    EXPECT_EQ(CajaVentas::ContarCobrosVencidos(con(), idEmpresa, Reloj::Hoy()), 2);

    // The entity and the currency narrow every list.
    f.idRecaudadora = entidad;
    dm.ProcesarCajaVentas(f, idEmpresa, Reloj::Hoy());
    EXPECT_EQ(filas(*dm.CDSTotalEsperado), (Totales{{"Pesos", "1800.00"}}));
    f.idRecaudadora = -1;
    f.idMoneda = 2;
    dm.ProcesarCajaVentas(f, idEmpresa, Reloj::Hoy());
    EXPECT_EQ(filas(*dm.CDSTotalPagos), (Totales{{"Dólares", "500.00"}}));
    EXPECT_EQ(dm.qCobrosVencidosVentas->CantidadFilas(), 1);
}
