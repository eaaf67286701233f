// The cash movements: one definition per kind, used by the listing, the
// closing stamps, the closing totals and the closing detail.
#include "apoyo/GrabacionUnicaPrueba.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/GrabacionRepetida.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoCaja.h"

#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>
#include <QSqlQuery>
#include <functional>
#include <map>

namespace {

// One listed row reduced to what the tests compare: the kind as its plain number, the signed
// amount, and the id of the record the row opens.
struct FilaMovimiento {
    int tipo;
    Importe total;
    int idMovimiento;
};

// Fixture for the movement and closing tests. The *Caja helpers come from the base and write the
// rows; Listar and Contar then read them back by two routes, the module's own listing and a plain
// count on the table, so a wrong listing can be told from a wrong stamp.
class MovimientosCajaBD : public BaseCajaBD
{
protected:
    std::vector<FilaMovimiento> Listar(const MovimientosCaja::Filtro &f)
    {
        // The column name "TipoMovimeinto" has to be spelled as the listing returns it. The rows
        // keep the listing's order, but the tests add them up by kind or count them, so they do
        // not depend on that order.
        Dataset d;
        MovimientosCaja::AbrirMovimientos(d, con(), f, idEmpresa);
        std::vector<FilaMovimiento> filas;
        for (d.Primero(); !d.Eof(); d.Siguiente())
            filas.push_back({d.Valor("TipoMovimeinto").toInt(), Importe::DesdeVariant(d.Valor("Total")),
                             d.Valor("IdMovimiento").toInt()});
        return filas;
    }
    static MovimientosCaja::Filtro Todo()
    {
        MovimientosCaja::Filtro f;
        // Without this the date range of the filter would take part. The other fields keep their
        // defaults, so "everything" here still leaves out what a default filter leaves out, such
        // as expenses charged inside a payment.
        f.consideraFechas = false;
        return f;
    }
    // Counts straight on the table with no condition on the agency, so rows of another agency are
    // counted too; OtraAgenciaNoSeToca relies on that. Both arguments are pasted into the SQL as
    // they come, so pass literals and never a value that needs binding.
    int Contar(const char *tabla, const char *condicion)
    {
        return con()
            .Escalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabla), QLatin1String(condicion)))
            .toInt();
    }
};

// Each kind with its sign; the rows that are not money of the cash are left
// out, and each movement is counted once.
TEST_F(MovimientosCajaBD, CadaTipoConSuSignoYUnaSolaVez)
{
    using namespace MovimientosCaja;
    // One row of the table: crear writes the record, and tipo and total say how the cash must show
    // it. A total is given only where tipo is not 0, because the loop skips the others before
    // reading it.
    struct Caso {
        const char *nombre;
        std::function<int()> crear;
        int tipo;        // 0: not a movement of the general cash
        const char *total;
    };
    // Filled by the first case when it runs and read by the later cases that hang from that
    // payment. The lambdas capture it by reference, so they see the real id and not this 0,
    // provided "pago cobrado" stays before them.
    int idPago = 0;
    const int consorcio = EntidadCaja("Consorcios", 1);
    const int comun = EntidadCaja("Caja chica");
    const std::vector<Caso> casos = {
        {"pago cobrado", [&] { return idPago = PagoCaja("1000"); }, Tipo::PagoAlquiler, "1000"},
        {"pago no cobrado", [&] { return PagoCaja("900", 0); }, 0, nullptr},
        {"pago generado de meses anteriores",
         [&] {
             const int id = PagoCaja("800");
             con().Modificar("UPDATE PagosAlquilerEnc SET generado = 1 WHERE idPago = :i", {{"i", id}});
             return id;
         },
         0, nullptr},
        {"pago a cuenta", [&] { return PagoACuentaCaja(idPago, "300"); }, Tipo::PagoACuenta, "300"},
        {"adelanto", [&] { return AdelantoCaja("500"); }, Tipo::AdelantoAlquiler, "500"},
        {"gasto cobrado aparte", [&] { return GastoCaja("200", QDate(2024, 5, 4)); }, Tipo::GastoContrato, "200"},
        {"gasto cobrado en el pago", [&] { return GastoCaja("150", QDate(2024, 5, 3), idPago); }, 0, nullptr},
        {"gasto sin cobrar", [&] { return GastoCaja("120", QDate()); }, 0, nullptr},
        {"entrada sin entidad", [&] { return EntradaSalidaCaja("E", "150"); }, Tipo::EntradaSalida, "150"},
        {"salida de una entidad", [&] { return EntradaSalidaCaja("S", "80", comun); }, Tipo::EntradaSalida, "-80"},
        {"entrada de consorcios", [&] { return EntradaSalidaCaja("E", "60", consorcio); }, 0, nullptr},
        {"liquidación", [&] { return LiquidacionCaja("700"); }, Tipo::LiquidacionPropietario, "-700"},
        {"recibo en caja", [&] { return PresupuestoCaja("400", 1); }, Tipo::Presupuesto, "400"},
        {"presupuesto fuera de caja", [&] { return PresupuestoCaja("999", 0); }, 0, nullptr},
    };
    // Amounts are added per kind, so the entry of 150 and the exit of 80 meet under one key as 70.
    // Comparing whole maps also catches a kind that should not be there, and a movement listed
    // twice shows up as a larger sum.
    std::map<int, Importe> esperado;
    Importe ingresos, egresos;
    for (const Caso &c : casos) {
        c.crear();
        // The record has already been created by this point, so excluded kinds do sit in the
        // database and the listing has to leave them out by itself.
        if (!c.tipo)
            continue;
        const Importe t = Pesos(c.total);
        esperado[c.tipo] += t;
        (t.Signo() < 0 ? egresos : ingresos) += t;
    }

    std::map<int, Importe> obtenido;
    for (const FilaMovimiento &f : Listar(Todo()))
        obtenido[f.tipo] += f.total;
    EXPECT_EQ(obtenido, esperado);

    // Expenses are kept as a negative amount, so the balance is a plain sum: income 1000 + 300 +
    // 500 + 200 + 150 + 400 = 2550, expenses -80 - 700 = -780, balance 1770.
    const Totales t = CalcularTotales(con(), Todo(), idEmpresa);
    EXPECT_EQ(t.ingresos, ingresos);
    EXPECT_EQ(t.egresos, egresos);
    EXPECT_EQ(t.Saldo(), Pesos("1770"));

    // The contract kinds open the contract; entries their own row.
    for (const FilaMovimiento &f : Listar(Todo()))
        if (f.tipo <= Tipo::GastoContrato)
            EXPECT_EQ(f.idMovimiento, idAlquiler);

    // The expense charged inside the payment is listed for reference only.
    Filtro conGastosDelMes = Todo();
    // Turning this off brings in the expense of 150 charged within the payment. The listing grows
    // by that one row while the balance stays at 1770, since the payment of 1000 already carries
    // the money and adding it again would count it twice.
    conGastosDelMes.soloGastosFueraDeMes = false;
    const Totales t2 = CalcularTotales(con(), conGastosDelMes, idEmpresa);
    EXPECT_EQ(t2.Saldo(), t.Saldo());
    EXPECT_EQ(Listar(conGastosDelMes).size(), Listar(Todo()).size() + 1);
}

// Each expectation switches one thing from a common May filter, so the difference from the base
// balance is the amount of the rows that switch governs. The amounts are all different, which
// makes a wrong result point to the row that caused it.
TEST_F(MovimientosCajaBD, FiltrosDeLaCaja)
{
    using namespace MovimientosCaja;
    const int entidad = EntidadCaja("Sucursal");
    PagoCaja("1000", 1, 1, QDate(2024, 4, 30)); // deposited, last month
    PagoCaja("700", 1, 0, QDate(2024, 5, 2));
    GastoCaja("200", QDate(2024, 5, 4), {}, 3);
    EntradaSalidaCaja("E", "150", entidad);
    PresupuestoCaja("400", 1);

    // Builds a fresh filter for each call, so a change made for one expectation does not leak into
    // the next. The change is applied after the dates and may therefore undo them.
    auto saldo = [&](const std::function<void(Filtro &)> &cambio) {
        Filtro f;
        f.fechaDesde = QDate(2024, 5, 1);
        f.fechaHasta = QDate(2024, 5, 31);
        cambio(f);
        return CalcularTotales(con(), f, idEmpresa).Saldo();
    };
    // May holds 700 + 200 + 150 + 400 = 1450; the payment of 1000 dated 30 April falls one day
    // before the range.
    EXPECT_EQ(saldo([](Filtro &) {}), Pesos("1450"));
    EXPECT_EQ(saldo([](Filtro &f) { f.consideraFechas = false; }), Pesos("2450"));
    // With the dates off, the April payment would raise the balance to 2450. Leaving out what was
    // deposited in the bank removes exactly that payment of 1000 and gives 1450 again.
    EXPECT_EQ(saldo([](Filtro &f) {
                  f.consideraFechas = false;
                  f.depositadoEnBanco = false;
              }),
              Pesos("1450"));
    EXPECT_EQ(saldo([](Filtro &f) { f.incluirPresupuestos = false; }), Pesos("1050"));
    // Removes the May payment of 700 and leaves the contract expense of 200 in: 200 + 150 + 400 =
    // 750. Payments and expenses have separate switches.
    EXPECT_EQ(saldo([](Filtro &f) { f.incluirAlquileres = false; }), Pesos("750"));
    EXPECT_EQ(saldo([](Filtro &f) { f.incluirGastos = false; }), Pesos("1250"));
    EXPECT_EQ(saldo([](Filtro &f) { f.incluirES = false; }), Pesos("1300"));
    // Choosing an entity keeps just the entry of 150 recorded under it; the payment, the expense
    // and the quote, which were created without that entity, drop out.
    EXPECT_EQ(saldo([&](Filtro &f) { f.idRecaudadora = entidad; }), Pesos("150"));
    // The expense was created with type 3, so asking for type 2 takes its 200 away, 1450 - 200 =
    // 1250. The filter narrows the contract expenses and leaves the other kinds in place.
    EXPECT_EQ(saldo([](Filtro &f) { f.idTipoGastoContrato = 2; }), Pesos("1250"));
    // With no kind selected the listing must still open and come back empty, not fail for want of
    // something to select. Such a filter also counts as filtered, so SinFiltros is false.
    Filtro nada;
    nada.incluirAlquileres = nada.incluirAlquileresTmp = nada.incluirGastos = nada.incluirES =
        nada.incluirLiquidaciones = nada.incluirPresupuestos = false;
    EXPECT_TRUE(Listar(nada).empty());
    EXPECT_FALSE(nada.SinFiltros());
}

// Closing 0 initialises the cash: it stamps every open movement and stores
// zero totals, whatever the window shows, so closing 1 starts from a
// previous balance of 0; closing 1 stores the totals of the rows it stamps,
// which are the ones the window showed.
TEST_F(MovimientosCajaBD, ElCierreCeroInicializaYElSiguienteCuentaLoQueSella)
{
    using namespace MovimientosCaja;
    // From here to the quote, money and non-money rows are mixed on purpose. What counts is 1000 -
    // 80 - 300 = 620; the uncollected 900, the 150 inside the payment, the 60 of the consortium
    // entity and the quote of 999 must not.
    const int consorcio = EntidadCaja("Consorcios", 1);
    const int idPago = PagoCaja("1000");
    PagoCaja("900", 0);
    GastoCaja("150", QDate(2024, 5, 3), idPago);
    EntradaSalidaCaja("S", "80");
    EntradaSalidaCaja("E", "60", consorcio);
    PresupuestoCaja("999", 0);
    LiquidacionCaja("300");
    const Totales abiertos = CalcularTotales(con(), FiltroMovimientosAbiertos(), idEmpresa);
    EXPECT_EQ(abiertos.Saldo(), Pesos("620"));

    // The real open totals, 1000 and -380, are handed in, yet the proposal answers zeros, because
    // with no earlier closing the number proposed is 0 and that closing carries no money.
    const auto propuesta = CierresCaja::Proponer(con(), idEmpresa, abiertos.ingresos, abiertos.egresos);
    EXPECT_EQ(propuesta.nro, 0);
    EXPECT_EQ(propuesta.fechaIni, CierresCaja::FechaInicial());
    EXPECT_EQ(propuesta.totalIngresos, Importe());
    EXPECT_EQ(propuesta.totalEgresos, Importe());
    EXPECT_EQ(propuesta.saldo, Importe());

    const auto cierre = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 31), "18:00", UnaClave());
    EXPECT_EQ(cierre.totalIngresos, Importe());
    EXPECT_EQ(cierre.totalEgresos, Importe());
    EXPECT_EQ(cierre.saldo, Importe());
    // Reads the closing back from the database, so the zeros are checked as stored and not just as
    // returned by Cerrar.
    EXPECT_EQ(CierresCaja::UltimoCierre(con(), idEmpresa)->saldo, Importe());
    // Every open movement is stamped (its detail lists them).
    EXPECT_EQ(CalcularTotales(con(), FiltroDeCierre(cierre.idCierre), idEmpresa).Saldo(), Pesos("620"));

    // What is not cash stays open; the expense charged in the payment goes
    // with it; nothing is left open of what the cash listed.
    EXPECT_EQ(Contar("PagosAlquilerEnc", "idCierre IS NULL"), 1);
    // This expense is not in the listing, so the stamp cannot be driven by the listed rows alone.
    // It must follow its payment, or the expense would stay open after the payment was closed.
    EXPECT_EQ(Contar("GastosNuevoAlquiler", "idCierre IS NOT NULL"), 1);
    // The row left open is the entry of the consortium entity; the exit of 80 has been stamped.
    EXPECT_EQ(Contar("ENTRADA_SALIDA", "idCierre IS NULL"), 1);
    EXPECT_EQ(Contar("Presupuestos", "idCierre IS NULL"), 1);
    EXPECT_TRUE(Listar(FiltroMovimientosAbiertos()).empty());

    // The next closing starts where this one ended, from a balance of 0, and
    // stores the totals shown.
    EntradaSalidaCaja("E", "50");
    EntradaSalidaCaja("S", "20");
    const Totales mostrados = CalcularTotales(con(), FiltroMovimientosAbiertos(), idEmpresa);
    const auto siguiente = CierresCaja::Proponer(con(), idEmpresa, mostrados.ingresos, mostrados.egresos);
    // The proposal chains on the last closing: number 0 + 1, starting on the day and hour the
    // other ended. Its previous balance is the stored 0 and not the 620 of the rows closing 0
    // stamped, so the new balance is 50 - 20 = 30.
    EXPECT_EQ(siguiente.nro, 1);
    EXPECT_EQ(siguiente.fechaIni, QDate(2024, 5, 31));
    EXPECT_EQ(siguiente.horaIni, "18:00");
    EXPECT_EQ(siguiente.saldoAnt, Importe());
    EXPECT_EQ(siguiente.saldo, Pesos("30"));
    const auto uno = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, QDate(2024, 6, 1), "18:00", UnaClave());
    EXPECT_EQ(uno.saldoAnt, Importe());
    // Nothing was written between the proposal and the closing, so what Cerrar computes for itself
    // must match what the user was shown.
    EXPECT_EQ(uno.totalIngresos, siguiente.totalIngresos);
    EXPECT_EQ(uno.totalEgresos, siguiente.totalEgresos);
    EXPECT_EQ(CalcularTotales(con(), FiltroDeCierre(uno.idCierre), idEmpresa).Saldo(), uno.saldo);
}

// Closing numbers must grow but need not be consecutive: from 0 to 5 and from 5 to 9 is accepted,
// and the proposal is the last number plus one. Without an earlier closing an empty text is
// refused for being empty, with no comparison made.
TEST_F(MovimientosCajaBD, NumerosDeCierre)
{
    using namespace MovimientosCaja;
    EXPECT_EQ(CierresCaja::Validar("", std::nullopt), QStringList{"- Debe indicar número de cierre."});
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 5, QDate(2024, 5, 2), "10:00", UnaClave());
    const auto ultimo = CierresCaja::UltimoCierre(con(), idEmpresa);
    ASSERT_TRUE(ultimo);
    EXPECT_EQ(CierresCaja::Proponer(con(), idEmpresa, Importe(), Importe()).nro, 6);
    // The same number and a lower one are both refused, so the comparison is strictly greater.
    for (const char *n : {"5", "3"})
        EXPECT_EQ(CierresCaja::Validar(n, ultimo), QStringList{"- El número de cierre debe ser mayor a: 5"});
    EXPECT_TRUE(CierresCaja::Validar("9", ultimo).isEmpty());
    // Checked again inside the closing's transaction.
    EXPECT_THROW(CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 5, QDate(2024, 5, 3), "10:00", UnaClave()),
                 ErrorVardelia);
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 9, QDate(2024, 5, 3), "10:00", UnaClave());
    EXPECT_EQ(CierresCaja::Proponer(con(), idEmpresa, Importe(), Importe()).nro, 10);
}

// Three groups of movements: 100 + 1000 in closing 0, -30 + 200 in closing 1, and 7 left open.
// Deleting closing 1 must free its two rows and leave the other two groups as they were.
TEST_F(MovimientosCajaBD, EliminarElUltimoCierreAbreExactamenteSusFilas)
{
    using namespace MovimientosCaja;
    EntradaSalidaCaja("E", "100");
    PagoCaja("1000");
    const auto c0 = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    EntradaSalidaCaja("S", "30");
    AdelantoCaja("200");
    const auto c1 = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, QDate(2024, 5, 2), "10:00", UnaClave());
    EntradaSalidaCaja("E", "7");

    // Closing 0 is no longer the last one. The problems can be asked for beforehand, and the
    // deletion itself refuses too, so a caller that skips the question changes nothing.
    EXPECT_FALSE(CierresCaja::ProblemasParaEliminar(con(), idEmpresa, c0.idCierre).isEmpty());
    EXPECT_THROW(CierresCaja::EliminarUltimo(con(), idEmpresa, c0.idCierre), ErrorVardelia);

    // The result is the number of rows opened again, here the exit of 30 and the advance of 200.
    EXPECT_EQ(CierresCaja::EliminarUltimo(con(), idEmpresa, c1.idCierre), 2);
    // The exit of 30 just freed and the entry of 7 that was never closed; the entry of 100 still
    // belongs to closing 0.
    EXPECT_EQ(Contar("ENTRADA_SALIDA", "idCierre IS NULL"), 2);
    EXPECT_EQ(Contar("AdelantosAlquiler", "idCierre IS NULL"), 1);
    EXPECT_EQ(CalcularTotales(con(), FiltroDeCierre(c0.idCierre), idEmpresa).Saldo(), Pesos("1100"));
    EXPECT_EQ(Contar("CierresDeCaja", "1 = 1"), 1);
    // The number can be used again.
    EXPECT_EQ(CierresCaja::Proponer(con(), idEmpresa, Importe(), Importe()).nro, 1);
    // -30 + 200 + 7 = 177: the freed rows join the open one and will be taken by the next closing.
    EXPECT_EQ(CalcularTotales(con(), FiltroMovimientosAbiertos(), idEmpresa).Saldo(), Pesos("177"));
}

// Closing one agency must leave the movements of another open. The count covers both agencies, so
// 1 means the own entry was stamped and the foreign one was not.
TEST_F(MovimientosCajaBD, OtraAgenciaNoSeToca)
{
    using namespace MovimientosCaja;
    const int otra = OtraEmpresa();
    EntradaSalidaCaja("E", "100");
    // Written in SQL because the row belongs to the other agency. Monto is stored in units of 1/10
    // 000, so 50 is 0,005.
    con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Movimiento, Monto, idEmpresa) VALUES (:f, 'E', 50, :e)",
                    {{"f", QDate(2024, 5, 1)}, {"e", otra}});
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 5, 1), "10:00", UnaClave());
    EXPECT_EQ(Contar("ENTRADA_SALIDA", "idCierre IS NULL"), 1);
    // Its half cent is a row of 0,01, as shown.
    EXPECT_EQ(CalcularTotales(con(), FiltroMovimientosAbiertos(), otra).Saldo(), Importe::DesdeTexto("0.01"));
}

// While another desk records and changes movements during the closing, the
// closing's totals still equal the rows it stamped.
TEST_F(MovimientosCajaBD, CierreConOtroPuestoEscribiendo)
{
    using namespace MovimientosCaja;
    // Closing 0 stores zero totals whatever it stamps, so it is done first; only a later closing
    // has totals that can be compared with its rows.
    CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 0, QDate(2024, 4, 30), "18:00", UnaClave());
    const int fila = EntradaSalidaCaja("E", "100");
    PagoCaja("1000");

    const int empresa = idEmpresa;
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    CierresCaja::DatosCierre cierre;
    // The first function runs on the other desk's connection and takes its locks; the second is
    // this desk's closing, started against them. Both write the same table, which is where they
    // meet.
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoCaja"),
        [&](Conexion &otra) {
            // One transaction for both changes, so the closing sees the two or neither of them as
            // committed: the entry goes from 100 to 250, and an exit of 40 (400 000 units of 1/10
            // 000) is added.
            Transaccion t(otra);
            otra.ModificarUna("UPDATE ENTRADA_SALIDA SET Monto = 250 * 10000 WHERE idEntradaSalida = :i "
                              "AND idCierre IS NULL",
                              {{"i", fila}});
            otra.Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Movimiento, Monto, idEmpresa) "
                           "VALUES (:f, 'S', 400000, :e)",
                           {{"f", QDate(2024, 5, 2)}, {"e", empresa}});
            // Held, its transaction open, until this desk waits for it.
            carrera.Retener();
            // Commits only once the closing is already waiting. Committing earlier would make the
            // two run one after the other, and the test would prove nothing about the race.
            t.Confirmar();
        },
        con(),
        [&] { cierre = CierresCaja::Cerrar(con(), idEmpresa, idUsuario, 1, QDate(2024, 5, 31), "18:00", UnaClave()); });
    // Checks that the race really took place. Without this wait the totals below could match
    // simply because the desks never overlapped.
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one's lock";
    ASSERT_TRUE(r.SinErrores()) << r.Errores();

    // Recomputes the balance from the stamped rows and compares it with the stored one; a row
    // changed or added between the stamping and the adding up would make them differ.
    EXPECT_EQ(CalcularTotales(con(), FiltroDeCierre(cierre.idCierre), idEmpresa).Saldo(), cierre.saldo);
    // The exit of 40 may fall on either side. Inside the closing it gives 1210 + 0, left open it
    // gives 1250 - 40, and both add up to 1210. A row lost or counted twice would break the sum.
    const Importe abierto = CalcularTotales(con(), FiltroMovimientosAbiertos(), idEmpresa).Saldo();
    // Everything recorded ends up either in the closing or open, never both.
    EXPECT_EQ(cierre.saldo + abierto, Pesos("1210"));
    // 1000 + 250: the closing must take the amount as the other desk left it. Using the value from
    // before the wait would give 1100.
    EXPECT_EQ(cierre.totalIngresos, Pesos("1250"));
}

} // namespace

// --- A save sent again under the key of an attempt whose answer was lost:
// the key is recorded with the save, and a save whose key is recorded
// writes nothing and answers what was written the first time.

namespace {

class GrabacionUnicaBD : public BaseCajaBD
{
protected:
    // Counts by amount and not by concept, so entries saved with another concept are included; the
    // tests use it to see how many saves really wrote a row.
    int Entradas()
    {
        // 5 000,00 = 50 000 000 × 1/10 000
        return con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Monto = 50000000"
                             " AND idEmpresa = :e",
                             {{"e", idEmpresa}})
            .toInt();
    }
    // Leaves the movement's kind at its default, which the count in Entradas shows to be 'E'. The
    // test of each cash save sets the kind itself.
    EntradasSalidas::Movimiento Entrada(const QString &concepto = QStringLiteral("Aporte de socio"))
    {
        EntradasSalidas::Movimiento m;
        m.fecha = QDate(2024, 5, 8);
        m.hora = QStringLiteral("10:00");
        m.concepto = concepto;
        m.monto = Importe::DesdeEntero(5000);
        return m;
    }
};

} // namespace

// Follows one editor through its saves. The key depends on the content given to Preparar: the same
// content keeps the key and new content brings another, so a resend is recognised while a real
// second save is not taken for one.
TEST_F(GrabacionUnicaBD, LaMismaClaveGrabaUnaVezYOtroContenidoTraeOtra)
{
    GrabacionUnica g;
    g.Preparar(QStringLiteral("entrada 5000"));
    const QString clave = g.Clave();
    EXPECT_EQ(clave.size(), 36);
    // The 0 stands for a new row and the empty list for no original values; a change passes the
    // row's id and what was read from it.
    const int id = EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, g);
    EXPECT_FALSE(g.YaHecha());
    EXPECT_EQ(Entradas(), 1);
    // The key is stored with the agency and the id of the row it wrote. That id is what lets a
    // repeated save answer as the first one did.
    EXPECT_EQ(con().Escalar("SELECT idRegistro FROM GrabacionesHechas WHERE clave = :c AND idEmpresa = :e",
                            {{"c", clave}, {"e", idEmpresa}})
                  .toInt(),
              id);

    // The answer was lost: the editor sends the same again.
    g.Preparar(QStringLiteral("entrada 5000"));
    // An unchanged key is the whole basis of the resend: with a new one the next save would insert
    // a second entry.
    EXPECT_EQ(g.Clave(), clave);
    EXPECT_EQ(EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, g), id);
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(g.IdPrevio(), id);
    EXPECT_EQ(Entradas(), 1) << "nothing written again";

    // Another content is another save.
    g.Preparar(QStringLiteral("entrada 5000, otro concepto"));
    EXPECT_NE(g.Clave(), clave);
    EXPECT_NE(EntradasSalidas::Grabar(con(), Contexto(), Entrada("Otro aporte"), 0, {}, g), id);
    EXPECT_FALSE(g.YaHecha());
    // And after a save known done, the same content again too.
    g.Olvidar();
    g.Preparar(QStringLiteral("entrada 5000"));
    EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, g);
    EXPECT_FALSE(g.YaHecha());
    // Three entries from four saves: the first, the one with another concept and the one after
    // Olvidar. The resend added none.
    EXPECT_EQ(Entradas(), 3);
    // A key never prepared is refused, and nothing is written.
    GrabacionUnica sinClave;
    EXPECT_THROW(EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, sinClave), ErrorVardelia);
    EXPECT_EQ(Entradas(), 3);
}

// A save that failed wrote its key nowhere: the same key saves at the next
// try; and a key is looked up only among the agency's own.
TEST_F(GrabacionUnicaBD, UnaGrabacionQueFallaNoAnotaSuClaveYCadaAgenciaVeLasSuyas)
{
    // The same key goes through a save that is undone and one that stays, and is then looked up
    // from two agencies.
    GrabacionUnica g;
    g.Preparar(QStringLiteral("entrada"));
    {
        // Never confirmed, so leaving the block rolls it back. Grabar joins this transaction
        // instead of committing its own, and the entry and its key disappear together; a key that
        // survived would make the retry answer an id that does not exist.
        Transaccion t(con());
        EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, g);
        // The transaction it joined is undone.
    }
    EXPECT_EQ(Entradas(), 0);
    g.Preparar(QStringLiteral("entrada"));
    EntradasSalidas::Grabar(con(), Contexto(), Entrada(), 0, {}, g);
    EXPECT_FALSE(g.YaHecha());
    EXPECT_EQ(Entradas(), 1);

    const int otra = OtraEmpresa();
    // Previa refuses to work outside a transaction, so one is opened for the look-ups.
    Transaccion t(con());
    EXPECT_EQ(GrabacionUnicaPrueba::Previa(con(), otra, g), GrabacionUnica::Previo::Ninguno);
    EXPECT_FALSE(g.YaHecha());
    EXPECT_EQ(GrabacionUnicaPrueba::Previa(con(), idEmpresa, g), GrabacionUnica::Previo::Hecho);
}

// Every keyed save of the cash, twice under one key: stored once, the
// second answering what the first wrote. A change is keyed as a new row
// is, and the first closing (which only initialises the cash) as a later
// one.
TEST_F(GrabacionUnicaBD, CadaGrabacionDeLaCajaConUnaClaveQuedaUnaVez)
{
    // Returns a counter to be called later, not a count. It keeps the bare pointer to the SQL,
    // which is valid because the texts passed are string literals.
    const auto contar = [this](const char *sql) {
        return [this, sql] { return con().Escalar(sql, {{"e", idEmpresa}}).toInt(); };
    };
    const auto movimiento = [this](QChar tipo, const QString &concepto) {
        EntradasSalidas::Movimiento m = Entrada(concepto);
        m.movimiento = tipo;
        return m;
    };
    // Wraps a closing in the signature the table expects and answers its id. The closing number is
    // captured by value, since the returned function is called after this one has ended.
    const auto cerrar = [this](int nro) {
        return [this, nro](GrabacionUnica *g, int) -> qint64 {
            return CierresCaja::Cerrar(con(), idEmpresa, idUsuario, nro, QDate(2024, 5, 31), "18:00", *g)
                .idCierre;
        };
    };
    // preparar sets up once what a save needs, grabar is the save sent under the key, and contar
    // counts its rows. The second argument of grabar is not used by these cases.
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        std::function<qint64(GrabacionUnica *, int)> grabar;
        std::function<int()> contar;
    };
    // Both are filled when the change case is prepared and read when it is saved, through captures
    // by reference. The list is built before either has its value.
    int cambiada = 0;
    QVariantList original;
    const QList<Caso> casos = {
        {"una entrada", [] {},
         [&](GrabacionUnica *g, int) { return EntradasSalidas::Grabar(con(), Contexto(), movimiento('E', "Aporte"), 0, {}, *g); },
         contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Concepto = 'Aporte' AND idEmpresa = :e")},
        {"una salida", [] {},
         [&](GrabacionUnica *g, int) { return EntradasSalidas::Grabar(con(), Contexto(), movimiento('S', "Luz"), 0, {}, *g); },
         contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Concepto = 'Luz' AND idEmpresa = :e")},
        {"el cambio de una entrada",
         [&] {
             // Starts at 300 and is saved as 5 000 with another concept, so after the first save
             // the row no longer holds the values in original. The second save has to be
             // recognised by its key to be accepted.
             cambiada = EntradaSalidaCaja("E", "300");
             QSqlQuery q = con().Ejecutar("SELECT Fecha, Hora, Concepto, Monto, idRecaudadora FROM ENTRADA_SALIDA"
                                          " WHERE idEntradaSalida = :id",
                                          {{"id", cambiada}});
             ASSERT_TRUE(q.next());
             // The five columns in the order of the SELECT: the position in the list is what
             // identifies each value, so the query and this limit change together.
             for (int i = 0; i < 5; ++i)
                 original << q.value(i);
         },
         [&](GrabacionUnica *g, int) {
             return EntradasSalidas::Grabar(con(), Contexto(), movimiento('E', "Corregido"), cambiada, original, *g);
         },
         contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Corregido' AND idEmpresa = :e")},
        {"el primer cierre", [] {}, cerrar(0), contar("SELECT COUNT(*) FROM CierresDeCaja WHERE idEmpresa = :e")},
        {"un cierre siguiente", [&] { EntradaSalidaCaja("E", "100"); }, cerrar(1),
         contar("SELECT COUNT(*) FROM CierresDeCaja WHERE idEmpresa = :e")},
    };
    // The order matters for the closings: number 1 needs closing 0 to exist, and 0 would be
    // refused after 1.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        GrabarDosVecesConUnaClave(c.grabar, c.contar);
    }
    // Closing 1 sent twice has left 1 as the highest number, so the resend did not go on to a
    // further closing.
    EXPECT_EQ(con().Escalar("SELECT nro FROM CierresDeCaja WHERE idEmpresa = :e ORDER BY nro DESC LIMIT 1",
                            {{"e", idEmpresa}})
                  .toInt(),
              1);
}

// The key must be committed or undone with the row it protects, so looking it up and recording it
// both demand an open transaction. The key is prepared here, which leaves the missing transaction
// as the reason for the refusal.
TEST_F(GrabacionUnicaBD, FueraDeUnaTransaccionSeRechaza)
{
    GrabacionUnica g;
    g.Preparar(QStringLiteral("x"));
    EXPECT_THROW(static_cast<void>(GrabacionUnicaPrueba::Previa(con(), idEmpresa, g)), ErrorBaseDatos);
    EXPECT_THROW(GrabacionUnicaPrueba::Anotar(con(), idEmpresa, g, QStringLiteral("x"), 1), ErrorBaseDatos);
    // A key never prepared is refused inside a transaction too.
    GrabacionUnica sin;
    Transaccion t(con());
    // Caught by hand because the text matters as well as the type: the refusal must be the one for
    // a key never prepared and not some other error of the same family.
    try {
        static_cast<void>(GrabacionUnicaPrueba::Previa(con(), idEmpresa, sin));
        ADD_FAILURE() << "a key never prepared was taken";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(e.Mensaje(), GrabacionUnica::TextoSinClave());
    }
    EXPECT_THROW(GrabacionUnicaPrueba::Anotar(con(), idEmpresa, sin, QStringLiteral("x"), 1), ErrorVardelia);
}
