// Sale instalments, reservations and sales: the instalment generator, and
// the saves with their effects on the property (an instalment's late charge
// is in the follow-up tests' table).
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentas.h"
#include "plataforma/Errores.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <gtest/gtest.h>

using namespace CuotasVenta;

// One Generador is reused through three cases, a plain range, a range with due dates and an
// inverted range, so a field set in one case still holds in the next unless it is assigned again.
TEST(CuotasVentaTest, GeneradorNumeraYEncadenaVencimientos)
{
    Generador g;
    g.monto = P("1500");
    g.honorarios = P("100");
    g.idMoneda = 1;
    // Both ends of the range count: 4 to 6 gives 6 - 4 + 1 = 3 rows, numbered 4, 5 and 6. The test
    // sets neither the text nor the 12 of "Cuota 4 de 12"; they are supplied without it.
    g.desde = 4;
    g.hasta = 6;
    auto filas = Generar(g);
    // An assertion that stops the test, because the next lines index the rows and a shorter vector
    // would be read out of bounds.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].descripcion, "Cuota 4 de 12");
    EXPECT_EQ(filas[2].descripcion, "Cuota 6 de 12");
    for (const auto &f : filas) {
        // conVencimiento has not been set yet, so the rows carry invalid dates; the second case
        // turns it on.
        EXPECT_FALSE(f.fechaVto.isValid());
        EXPECT_EQ(f.monto, P("1500")); // not divided
        EXPECT_FALSE(f.TienePagos());
    }

    g.desde = 1;
    g.hasta = 5;
    g.conVencimiento = true;
    // The 31st is chosen because February lacks it. Each due date is taken from the previous one,
    // not from the first: January 31 gives February 29, and from there March 29, April 29 and May
    // 29. Counting from the first date would give March 31, April 30 and May 31 instead.
    g.primerVencimiento = QDate(2024, 1, 31);
    g.interes = P("0.5");
    filas = Generar(g);
    const QDate esperadas[] = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 29), QDate(2024, 4, 29),
                               QDate(2024, 5, 29)};
    ASSERT_EQ(filas.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(filas[i].fechaVto, esperadas[i]) << i;
    EXPECT_EQ(filas[1].interesMoraDiario, P("0.5"));
    // The same step in a year that is not a leap year stops at February 28.
    g.primerVencimiento = QDate(2023, 1, 31);
    EXPECT_EQ(Generar(g)[1].fechaVto, QDate(2023, 2, 28));

    // A range whose start is past its end yields no rows and no error.
    g.desde = 7;
    g.hasta = 6;
    EXPECT_TRUE(Generar(g).empty());
}

TEST(CuotasVentaTest, Validacion)
{
    // An empty list means the data is valid.
    EXPECT_TRUE(ValidarCuota("Seña", P("10"), 1).isEmpty());
    // Every fault is reported in one pass, in a fixed order. A description of blanks counts as
    // missing, a negative amount fails like a zero one, and currency 0 means none was chosen.
    EXPECT_EQ(ValidarCuota(" ", P("-5"), 0),
              (QStringList{"- Falta indicar la descripción de la forma de pago.",
                           "- Debe indicar un monto mayor a cero.", "- Falta indicar la moneda del pago."}));
    // The generator's check words the description fault for an instalment, not for a form of
    // payment. Currency 1 is valid, so only two messages come back.
    EXPECT_EQ(ValidarGenerador("", P("0"), 1),
              (QStringList{"- Falta indicar la descripción de la cuota.", "- Debe indicar un monto mayor a cero."}));
}

// Follows one property through its whole cycle: reserved, reservation edited, sold from the
// reservation, sale deleted. Each stage relies on the state left by the one before, so the order
// of the steps matters.
TEST_F(VentasBD, ReservaYVentaDesdeLaReserva)
{
    const int inm = InmuebleEnVenta();
    auto r = Reserva(inm);
    auto cuotas = DosCuotas();
    // The save writes the new keys back into r and into the instalments, which is what makes a
    // later save of the same r an update of this reservation.
    const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
    EXPECT_EQ(r.idReserva, idReserva);
    EXPECT_GT(cuotas[1].idFormaDePago, 0);
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
    EXPECT_EQ(DuenioDe(inm), idDuenio); // a reservation never changes the owner
    QSqlQuery op = con().Ejecutar("SELECT precio, idMoneda, obs FROM OperacionesDeInmueble WHERE idInmueble = :i "
                                  "AND idOperacion = 2",
                                  {{"i", inm}});
    ASSERT_TRUE(op.next());
    EXPECT_EQ(Importe::DesdeVariant(op.value(0)), P("100000"));
    EXPECT_EQ(op.value(1).toInt(), 2);
    const auto leida = Ventas::LeerReserva(con(), idEmpresa, idReserva);
    EXPECT_EQ(leida.obsOperacion.size(), 80); // nothing typed is cut
    EXPECT_EQ(leida.obsReserva.size(), 240);
    EXPECT_EQ(leida.propietarioAlaFecha, "Dueño Vendedor");
    EXPECT_EQ(leida.horaFirmaBoleto, "10:30");

    // Signing data cleared on a stored reservation is erased.
    r.fechaFirmaBoleto = QDate();
    // Only the signing date was cleared in r, yet the stored place must come back empty: the place
    // is not kept without its date.
    Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
    EXPECT_TRUE(Ventas::LeerReserva(con(), idEmpresa, idReserva).lugarFirmaBoleto.isEmpty());

    std::vector<Cuota> cuotasVenta;
    // The sale is built from the reservation, and its instalments are returned through the last
    // argument; the sale's id comes later, from GrabarVenta.
    auto v = Ventas::VentaDesdeReserva(con(), idEmpresa, idReserva, QDate(2024, 7, 20), cuotasVenta);
    EXPECT_EQ(v.fecha, QDate(2024, 7, 20));
    EXPECT_EQ(v.montoTotalVenta, P("100000"));
    ASSERT_EQ(cuotasVenta.size(), 2u);
    // Key 0 marks a row as not stored yet, so the sale inserts instalments of its own instead of
    // reusing the reservation's keys.
    EXPECT_EQ(cuotasVenta[0].idFormaDePago, 0);
    const int idVenta = Ventas::GrabarVenta(con(), Contexto(), v, cuotasVenta, {}, UnaClave());
    EXPECT_EQ(EstadoDe(inm), Ventas::Vendido);
    EXPECT_EQ(DuenioDe(inm), idComprador);
    EXPECT_EQ(Ventas::LeerReserva(con(), idEmpresa, idReserva).idVenta, idVenta);
    const auto guardadas = Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta);
    ASSERT_EQ(guardadas.size(), 2u);
    EXPECT_EQ(guardadas[1].fechaVto, QDate(2024, 9, 10));
    EXPECT_FALSE(guardadas[1].TienePagos());
    // The seller's name is kept as it was at the time of the sale, although the property's owner
    // is by now the buyer.
    EXPECT_EQ(Ventas::LeerVenta(con(), idEmpresa, idVenta).propietarioAlaFecha, "Dueño Vendedor");
    // An effected reservation is neither converted again nor changed.
    EXPECT_THROW(Ventas::VentaDesdeReserva(con(), idEmpresa, idReserva, QDate(2024, 7, 20), cuotasVenta),
                 ErrorVardelia);
    // Any exception is accepted here, while the conversion above must fail with ErrorVardelia.
    EXPECT_ANY_THROW(Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave()));

    // Deleting the sale gives the property back, and the reservation is pending again.
    Ventas::EliminarVenta(con(), Contexto(), idVenta);
    EXPECT_EQ(DuenioDe(inm), idDuenio);
    // The property goes back to reserved, not to available, because its reservation still stands;
    // a direct sale, once deleted, leaves it available.
    EXPECT_EQ(EstadoDe(inm), Ventas::ReservadoVenta);
    EXPECT_EQ(Ventas::LeerReserva(con(), idEmpresa, idReserva).idVenta, 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v", {{"v", idVenta}}).toInt(),
              0);
}

// A sale keeps the deposit of the reservation it came from, 0 included (a
// reservation without one stores 0), and none (Null) when it was made without
// a reservation. Sales stored before kept 0 for both: bringing the schema up
// to date leaves none on those no reservation names and keeps the others.
TEST_F(VentasBD, SeniaSoloDeLaReservaDeLaQueVino)
{
    // Returns the raw value, since the test must tell a Null deposit from a stored 0.
    auto senia = [this](int idVenta) {
        return con().Escalar("SELECT seniaReserva FROM Ventas WHERE idVenta = :v", {{"v", idVenta}});
    };
    std::vector<Cuota> cuotas = DosCuotas();
    auto directa = Venta(InmuebleEnVenta());
    const int sinReserva = Ventas::GrabarVenta(con(), Contexto(), directa, cuotas, {}, UnaClave());
    EXPECT_TRUE(senia(sinReserva).isNull());
    EXPECT_FALSE(Ventas::LeerVenta(con(), idEmpresa, sinReserva).seniaReserva.has_value());

    auto r = Reserva(InmuebleEnVenta());
    // New rows are needed because the first save left its keys in the old ones, which would name
    // the direct sale's instalments.
    cuotas = DosCuotas();
    const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
    auto desdeReserva = Ventas::VentaDesdeReserva(con(), idEmpresa, idReserva, QDate(2024, 7, 20), cuotas);
    const int conReserva = Ventas::GrabarVenta(con(), Contexto(), desdeReserva, cuotas, {}, UnaClave());
    ASSERT_FALSE(senia(conReserva).isNull());
    EXPECT_EQ(Importe::DesdeVariant(senia(conReserva)), P("0"));

    // Recreates by hand a sale stored the old way, as GrabarVenta itself now leaves Null here.
    // Both sales then hold 0, so only the link from a reservation can tell them apart.
    con().Modificar("UPDATE Ventas SET seniaReserva = 0 WHERE idVenta = :v", {{"v", sinReserva}});
    // Just the one migration is run. If its name were not in the list, nothing would run and the
    // Null check below would fail on the 0 left in place.
    for (const Migraciones::Migracion &m : Migraciones::Disponibles())
        if (m.nombre == QLatin1String("senia_de_ventas_sin_reserva"))
            con().EjecutarGuion(Migraciones::Traducir(m.texto, con().MotorActual() == Motor::PostgreSQL));
    EXPECT_TRUE(senia(sinReserva).isNull());
    EXPECT_EQ(Importe::DesdeVariant(senia(conReserva)), P("0"));
}

TEST_F(VentasBD, EstadosDelInmueble)
{
    // A rented property stays rented, reserved or sold, but the sale still
    // changes its owner; deleting the sale gives the owner back.
    const int alquilado = InmuebleEnVenta(Ventas::Alquilado);
    auto r = Reserva(alquilado);
    // Shared by the saves that need no instalments: a reservation or a sale is accepted with an
    // empty list.
    std::vector<Cuota> ninguna;
    Ventas::GrabarReserva(con(), Contexto(), r, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoDe(alquilado), Ventas::Alquilado);
    auto v = Venta(alquilado);
    const int idVenta = Ventas::GrabarVenta(con(), Contexto(), v, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoDe(alquilado), Ventas::Alquilado);
    EXPECT_EQ(DuenioDe(alquilado), idComprador);

    // A property with an active sale is not sold again, and the refused save
    // writes nothing and keeps the editor's rows unkeyed.
    auto otra = Venta(alquilado);
    auto cuotas = DosCuotas();
    EXPECT_THROW(Ventas::GrabarVenta(con(), Contexto(), otra, cuotas, {}, UnaClave()), ErrorVardelia);
    // The id must stay 0 after the refusal, because the same object is saved again below and has
    // to be inserted as a new sale.
    EXPECT_EQ(otra.idVenta, 0);
    EXPECT_EQ(cuotas[0].idFormaDePago, 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Ventas WHERE idInmueble = :i", {{"i", alquilado}}).toInt(), 1);
    // Once the first is cancelled the retry goes through, under its own key.
    con().Modificar("UPDATE Ventas SET cancelado = 1 WHERE idVenta = :v", {{"v", idVenta}});
    // The cancelled sale keeps its row; it merely stops counting as active, so the property now
    // has two sales stored.
    const int segunda = Ventas::GrabarVenta(con(), Contexto(), otra, cuotas, {}, UnaClave());
    EXPECT_NE(segunda, idVenta);
    EXPECT_EQ(Ventas::LeerCuotasVenta(con(), idEmpresa, segunda).size(), 2u);

    const int disponible = InmuebleEnVenta();
    auto directa = Venta(disponible);
    const int idDirecta = Ventas::GrabarVenta(con(), Contexto(), directa, ninguna, {}, UnaClave());
    EXPECT_EQ(EstadoDe(disponible), Ventas::Vendido);
    Ventas::EliminarVenta(con(), Contexto(), idDirecta);
    EXPECT_EQ(EstadoDe(disponible), Ventas::Disponible);
    EXPECT_EQ(DuenioDe(disponible), idDuenio);
}

TEST_F(VentasBD, UnaVentaPagadaConservaSusPagos)
{
    const int inm = InmuebleEnVenta();
    auto v = Venta(inm);
    auto cuotas = DosCuotas();
    const int idVenta = Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
    const int asesor = Persona("Asesor");
    // The payment tracking records the first instalment's payment.
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = :p, nroRecibo = '0001-7', liquidado = 1, "
                    "nroReciboProp = '0002-9', idAsesorVenta = :a, hora = '11:00', depositadoEnbanco = 1 "
                    "WHERE idFormaDePago = :id",
                    {{"f", QDate(2024, 8, 20)}, {"p", Dinero("1100")}, {"a", asesor}, {"id", cuotas[0].idFormaDePago}});
    // The second instalment is paid another way: a payment on account in its own table, with the
    // instalment's row untouched.
    con().Modificar("INSERT INTO PagosACuentaDePagoVenta (idPagoVenta, fecha, aCuenta, moraAlafecha, idEmpresa) "
                    "VALUES (:p, :f, :m, 0, :e)",
                    {{"p", cuotas[1].idFormaDePago}, {"f", QDate(2024, 9, 1)}, {"m", Dinero("300")}, {"e", idEmpresa}});
    auto saldo = [&](const char *sql, int id) { return Importe::DesdeVariant(con().Escalar(sql, {{"id", id}})); };
    // The 1100 recorded settles the first instalment, the 300 on account leaves 700 of the second,
    // and the sale's balance is their sum, 0 + 700.
    EXPECT_EQ(saldo("SELECT saldo FROM V_SaldosPagosVenta WHERE idFormaDePago = :id", cuotas[0].idFormaDePago), P("0"));
    EXPECT_EQ(saldo("SELECT saldo FROM V_SaldosPagosVenta WHERE idFormaDePago = :id", cuotas[1].idFormaDePago),
              P("700"));
    EXPECT_EQ(saldo("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :id", idVenta), P("700"));

    // The editor reopens the sale, changes the header and adds an instalment.
    auto leida = Ventas::LeerVenta(con(), idEmpresa, idVenta);
    auto filas = Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta);
    ASSERT_TRUE(filas[0].TienePagos());
    leida.obsVenta = "Escritura en agosto";
    Cuota nueva = filas[1];
    // The copy keeps the second instalment's other data; clearing the key is what makes it a new
    // row and not a change to the paid one.
    nueva.idFormaDePago = 0;
    nueva.descripcion = "Saldo";
    filas.push_back(nueva);
    // The paid rows travel in the list too, but unmarked as modified, so the save goes through and
    // their payment columns must stay as they were.
    Ventas::GrabarVenta(con(), Contexto(), leida, filas, {}, UnaClave());
    QSqlQuery q = con().Ejecutar("SELECT fechaPago, pagado, nroRecibo, liquidado, nroReciboProp, idAsesorVenta, hora, "
                                 "depositadoEnbanco FROM FormasDePagoVentas WHERE idFormaDePago = :id",
                                 {{"id", cuotas[0].idFormaDePago}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2024, 8, 20));
    EXPECT_EQ(Importe::DesdeVariant(q.value(1)), P("1100"));
    EXPECT_EQ(q.value(2).toString(), "0001-7");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), "0002-9");
    EXPECT_EQ(q.value(5).toInt(), asesor);
    EXPECT_EQ(q.value(6).toString(), "11:00");
    EXPECT_EQ(q.value(7).toInt(), 1);
    EXPECT_EQ(Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta).size(), 3u);

    // Instalments with payments are neither changed nor deleted; the refused
    // save loses nothing.
    filas = Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta);
    filas[0].monto = P("1");
    // The flag declares the row as edited; with it set on a paid instalment the whole save is
    // refused.
    filas[0].modificada = true;
    EXPECT_THROW(Ventas::GrabarVenta(con(), Contexto(), leida, filas, {}, UnaClave()), ErrorVardelia);
    // Read again to drop the edit that was refused, which is still in the local rows.
    filas = Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta);
    std::vector<Cuota> vacias;
    // The argument after the rows lists the keys to delete. Both of these instalments have
    // payments, so none of the three stored rows may go.
    EXPECT_THROW(Ventas::GrabarVenta(con(), Contexto(), leida, vacias, {filas[0].idFormaDePago, filas[1].idFormaDePago},
                                     UnaClave()),
                 ErrorVardelia);
    EXPECT_EQ(Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta).size(), 3u);
    // An unpaid one is deleted.
    std::vector<Cuota> restantes(filas.begin(), filas.begin() + 2);
    // The first two rows are kept and the third, the "Saldo" added above, is named for deletion.
    Ventas::GrabarVenta(con(), Contexto(), leida, restantes, {filas[2].idFormaDePago}, UnaClave());
    EXPECT_EQ(Ventas::LeerCuotasVenta(con(), idEmpresa, idVenta).size(), 2u);
}

TEST_F(VentasBD, Validaciones)
{
    // Whatever is not set stays at its default and must be reported. The three values set
    // contradict each other on purpose: fees and a currency for a deposit of 0 produce one message
    // each.
    Ventas::DatosReserva r;
    r.senia = P("0");
    r.honorariosInmo = P("10");
    r.idMonedaSenia = 1;
    EXPECT_EQ(Ventas::ValidarReserva(r),
              (QStringList{"- Debe indicar el inmueble a reservar.", "- Debe indicar un precio de venta mayor a cero.",
                           "- Debe indicar el monto de seña para los honorarios ingresados.",
                           "- No indique moneda de seña si el monto es cero.",
                           "- Debe indicar el comprador del inmueble.",
                           "- Debe indicar el Martillero que interviene en la operación.",
                           "- Debe indicar la moneda de la operación."}));
    // The check receives no connection, so it judges the sale's data alone and does not look up
    // property 1.
    EXPECT_EQ(Ventas::ValidarVenta(Venta(1)), QStringList());
    std::vector<Cuota> ninguna;
    auto v = Venta(InmuebleEnVenta());
    v.idComprador = 0;
    // The save validates by itself, so a sale without a buyer is refused even if the caller never
    // called ValidarVenta.
    EXPECT_THROW(Ventas::GrabarVenta(con(), Contexto(), v, ninguna, {}, UnaClave()), ErrorVardelia);
    // The rate is a percentage: 100000 x 3.5 / 100 = 3500.
    EXPECT_EQ(Ventas::Comision(P("100000"), P("3.5")), P("3500"));
}
