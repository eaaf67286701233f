/*
 * Checks the rental contract list from end to end: the query and its filters, the calculated
 * columns, the balances, the actions that write, the window, the filter dialog and the print. Most
 * tests start from one fixture that loads a set of named contracts, each built to fall on a known
 * side of a rule, and compare what comes back with those names. The engine is tried first through
 * a Dataset, where the SQL is set, its parameters assigned and the calculated fields added before
 * it is opened. The windows then run on the same data. Rights, read-only mode, the months preset
 * and the clock are shared globals, so tests that change them must mind what they leave behind.
 */
#include "rentals/ApoyoAlquileres.h"
#include "apoyo/EsperarHasta.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/FiltrosAlquileres.h"
#include "rentals/prints/ImpresionAlquileres.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/Componentes/DBSortGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <map>

namespace {

// The contracts of the list's fixture, by what they show, on 5 June 2024.
class ListadoAlquileresBD : public BaseAlquileresBD
{
protected:
    // Builds the contracts in order, reusing one DatosContrato: a field set for one contract stays
    // for the next until d = {} puts the defaults back. Adding a contract in the middle can
    // therefore change the ones after it.
    void SetUp() override
    {
        BaseAlquileresBD::SetUp();
        // A fatal failure or a skip in the base ends only the base's SetUp, so this one has to
        // stop by itself before it writes anything.
        if (HasFatalFailure() || IsSkipped())
            return;
        // These globals outlive a test. Fixed values here keep one test's months preset or debt
        // filter from shaping the next one's list.
        FiltroMesesVtoContratos = -1;
        FiltroAlquileresConDeuda = false;
        ParametrosEmpresa.cantMesesAvisoVtoContrato = 1;
        duenio = Persona("Dueña Uno");
        otroDuenio = Persona("Dueño Dos");
        inquilino = Persona("Inquilina Ana");
        otroInquilino = Persona("Inquilino Beto");

        // Running, next due date ahead: up to date.
        DatosContrato d;
        // With a start on 1 May and a first due date on 10 June, nothing is overdue on 5 June even
        // though no payment exists.
        d.fecha = QDate(2024, 5, 1);
        d.fechaPrimerVto = QDate(2024, 6, 10);
        id["alDia"] = Nuevo("AD01", duenio, inquilino, d);
        // Running, three months paid, the fourth due on 10 May: in debt.
        d = {};
        id["conDeuda"] = Nuevo("CD01", otroDuenio, otroInquilino, d);
        // Payment n leaves its next due date on the 10th of month 2 + n: 10 March, 10 April and 10
        // May. The last one is before 5 June, which is what puts the contract in debt.
        for (int n = 1; n <= 3; ++n)
            Pago(id["conDeuda"], n, 1, QDate(2024, 2 + n, 10));
        // Ended with a balance on a paid month: in debt.
        d.activo = 0;
        // The term and dates are still the defaults of the previous contract; only activo differs.
        // The same d then serves the settled contract, which gets no payment at all.
        id["finalizadoConSaldo"] = Nuevo("FS01", duenio, otroInquilino, d);
        DatosPago p;
        // 1000 less 600 on account leaves the 400 that the calculated Saldo column is later
        // expected to show.
        p.total = "1000";
        p.aCuenta = "600";
        PagoCompleto(id["finalizadoConSaldo"], p);
        // Ended and settled.
        id["finalizado"] = Nuevo("FI01", duenio, inquilino, d);
        // Running, ending on 19 July 2024, paid up to its next due date.
        d = {};
        // 24 months from 20 July 2022 end on 19 July 2024, which lies between one and two months
        // after 5 June. The months filter can so be tried on both sides of the limit.
        d.fecha = QDate(2022, 7, 20);
        d.fechaPrimerVto = QDate(2022, 8, 10);
        id["porVencer"] = Nuevo("PV01", duenio, inquilino, d);
        // Payment 23 is paid and falls due next on 10 July. Payment 24 is recorded but unpaid, so
        // its 10 August must not be taken as the contract's next due date, and it is the row that
        // the guaranteed-pending filter finds.
        Pago(id["porVencer"], 23, 1, QDate(2024, 7, 10));
        Pago(id["porVencer"], 24, 0, QDate(2024, 8, 10)); // a guaranteed month not yet paid
        // Ended and archived.
        d = {};
        d.activo = 0;
        id["archivado"] = Nuevo("AR01", duenio, inquilino, d);
        con().Modificar("UPDATE Alquileres SET archivado = 1 WHERE idAlquiler = :a", {{"a", id["archivado"]}});
        // Running without limit.
        d = {};
        d.fecha = QDate(2024, 5, 1);
        d.fechaPrimerVto = QDate(2024, 6, 10);
        d.duracion = 0;
        id["sinLimite"] = Nuevo("SL01", otroDuenio, inquilino, d);
        // The flag is written straight to the table after the contract is created, together with a
        // duration of 0. Such a contract has no end date, so the months filter has to leave it
        // out.
        con().Modificar("UPDATE Alquileres SET sinLimite = 1 WHERE idAlquiler = :a", {{"a", id["sinLimite"]}});
        // Another agency's contract never shows.
        const int otra = OtraEmpresa();
        // The contract is created under the current agency and then moved to the other one. It is
        // kept out of the id map because no test expects it by name.
        const int ajeno = Nuevo("OT01", duenio, inquilino, {});
        con().Modificar("UPDATE Alquileres SET idEmpresa = :e WHERE idAlquiler = :a", {{"e", otra}, {"a", ajeno}});
        // Collected by an entity.
        entidad = con()
                      .Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, enteFiscal, idEmpresa) VALUES "
                               "('Cobranzas SA', 1, :e) RETURNING idRecaudadora",
                               {{"e", idEmpresa}})
                      .toInt();
        // The collector filter has three kinds of data to tell apart: a real entity on alDia, an
        // explicit -1 on sinLimite, and whatever Contrato leaves on the rest. Filtering by -2 must
        // return the last two kinds together.
        con().Modificar("UPDATE Alquileres SET idRecaudadora = :r WHERE idAlquiler = :a",
                        {{"r", entidad}, {"a", id["alDia"]}});
        con().Modificar("UPDATE Alquileres SET idRecaudadora = -1 WHERE idAlquiler = :a", {{"a", id["sinLimite"]}});
    }

    // Gives each contract a property of its own, with a rental operation at the contract's amount,
    // and returns the contract's id. As no property is shared, a change of state caused by one
    // contract can't disturb the checks on another.
    int Nuevo(const QString &codigo, int propietario, int inq, const DatosContrato &d)
    {
        DatosInmueble di;
        di.codigo = codigo;
        const int inm = Inmueble(propietario, di);
        OperacionAlquiler(inm, d.monto);
        return Contrato(inm, inq, d);
    }

    // Runs the engine's query with one filter and turns the ids found back into fixture names. The
    // result is a set, so it says which contracts are listed and nothing about their order.
    QSet<QString> Listados(const TFiltroAlquileres &f)
    {
        Dataset q;
        // The search placeholder is plain text inside the SQL, not a bound parameter, so it must
        // be replaced before the query runs. A condition that is true for every row leaves the
        // choice to the filter under test.
        q.SetSQL(QString(ListadoAlquileres::Sql()).replace("__FILTRO_DE_BUSQUEDA__", "1 = 1"));
        ListadoAlquileres::AsignarFiltro(q, ContextoDeTrabajo::Actual(), f, Reloj::Hoy());
        ListadoAlquileres::AgregarCamposCalculados(q);
        q.Abrir(con());
        QSet<QString> r;
        for (int i = 0; i < q.CantidadFilas(); ++i) {
            const int a = q.Valor(i, "idAlquiler").toInt();
            for (const auto &[nombre, valor] : id)
                if (valor == a)
                    r << nombre;
        }
        return r;
    }

    // Reading with id["name"] inserts 0 when the name is missing, so a misspelt name gives
    // contract 0 and not a build error. New contracts must be added under the exact name that the
    // tests use.
    std::map<QString, int> id;
    int duenio = 0, otroDuenio = 0, inquilino = 0, otroInquilino = 0, entidad = 0;
};

// Tries each filter by itself, then one pair together, against the fixture's names. A contract
// added to the fixture has to be added to the expected set of every case that it meets.
TEST_F(ListadoAlquileresBD, FiltrosDelListado)
{
    // The six contracts that a default filter must return. The cases for archived contracts and
    // for the agency's own collection are worked out from this set by adding or taking away one
    // name.
    const QSet<QString> visibles{"alDia", "conDeuda", "finalizadoConSaldo", "finalizado", "porVencer", "sinLimite"};
    struct Caso {
        const char *nombre;
        // A std::function and not a plain function pointer, because some cases capture the fixture
        // to read ids that exist only once SetUp has run.
        std::function<void(TFiltroAlquileres &)> preparar;
        QSet<QString> esperados;
    };
    // Examples of the limits: with 1 month nothing matches, as the contract ending on 19 July is
    // more than a month after 5 June, while 2 months reach it. The debt filter takes an ended
    // contract too, so joining it with the running filter drops finalizadoConSaldo and leaves
    // conDeuda.
    const std::vector<Caso> casos = {
        {"sin filtro: los no archivados de la agencia", [](TFiltroAlquileres &) {}, visibles},
        {"vigentes", [](TFiltroAlquileres &f) { f.activo = true; }, {"alDia", "conDeuda", "porVencer", "sinLimite"}},
        {"con deuda: vencido impago o saldo en un pago, aunque haya finalizado",
         [](TFiltroAlquileres &f) { f.vencidos = true; }, {"conDeuda", "finalizadoConSaldo"}},
        {"finalizan en 2 meses: solo vigentes con límite",
         [](TFiltroAlquileres &f) { f.cantMesesAvisoVtoContrato = 2; }, {"porVencer"}},
        {"finalizan en 1 mes", [](TFiltroAlquileres &f) { f.cantMesesAvisoVtoContrato = 1; }, {}},
        {"archivados incluidos", [](TFiltroAlquileres &f) { f.archivado = true; },
         visibles + QSet<QString>{"archivado"}},
        {"cobrados por la inmobiliaria", [](TFiltroAlquileres &f) { f.idRecaudadora = -2; },
         visibles - QSet<QString>{"alDia"}},
        {"cobrados por una entidad", [this](TFiltroAlquileres &f) { f.idRecaudadora = entidad; }, {"alDia"}},
        {"de un inquilino", [this](TFiltroAlquileres &f) { f.idInquilino = otroInquilino; },
         {"conDeuda", "finalizadoConSaldo"}},
        {"de un propietario", [this](TFiltroAlquileres &f) { f.idPropietario = otroDuenio; },
         {"conDeuda", "sinLimite"}},
        {"con pagos sin liquidar al propietario", [](TFiltroAlquileres &f) { f.facturacionesPendiente = true; },
         {"conDeuda", "finalizadoConSaldo", "porVencer"}},
        {"con pagos garantizados pendientes", [](TFiltroAlquileres &f) { f.garantizadosPendiente = true; },
         {"porVencer"}},
        {"vigentes con deuda", [](TFiltroAlquileres &f) { f.activo = f.vencidos = true; }, {"conDeuda"}},
    };
    for (const Caso &c : casos) {
        // A new filter for each case, so no setting passes to the next. The check doesn't stop the
        // loop, and the case's name in the message tells which one failed.
        TFiltroAlquileres f;
        c.preparar(f);
        EXPECT_EQ(Listados(f), c.esperados) << c.nombre;
    }
}

TEST_F(ListadoAlquileresBD, ColumnasCalculadasYReglaDeDeuda)
{
    // The rescission is written before the query is opened, so the rows already carry it: payment
    // 5 as the duration and 15 September as the end, in place of the agreed term.
    Rescision(id["alDia"], 5, QDate(2024, 9, 15));
    Dataset q;
    q.SetSQL(QString(ListadoAlquileres::Sql()).replace("__FILTRO_DE_BUSQUEDA__", "1 = 1"));
    ListadoAlquileres::AsignarFiltro(q, ContextoDeTrabajo::Actual(), {}, Reloj::Hoy());
    ListadoAlquileres::AgregarCamposCalculados(q);
    q.Abrir(con());
    // Moves the dataset to the named contract and returns its row. The calls to Valor without a
    // row number below read that current row, so each group of checks must come after its own
    // call. It uses EXPECT because ASSERT can't be used in a function that returns a value.
    auto fila = [&](const char *nombre) {
        EXPECT_TRUE(q.Localizar("idAlquiler", id[nombre])) << nombre;
        return q.FilaActual();
    };
    // A rescinded contract ends on its rescission, after its payment number.
    fila("alDia");
    EXPECT_EQ(q.Valor("DisplayFechaFinContrato").toString(), "15/09/2024");
    EXPECT_EQ(q.Valor("DisplayDuracionContrato").toInt(), 5);
    EXPECT_EQ(q.Valor("DisplayfechaVto").toString(), "10/06/2024");
    EXPECT_FALSE(ListadoAlquileres::ConDeuda(q, q.FilaActual(), Reloj::Hoy()));
    // The end date is the last day of the term.
    fila("porVencer");
    // 20 July 2022 plus 24 months is 20 July 2024, and the day before it is the last day of the
    // term.
    EXPECT_EQ(q.Valor("DisplayFechaFinContrato").toString(), "19/07/2024");
    EXPECT_EQ(q.Valor("DisplayDuracionContrato").toInt(), 24);
    EXPECT_EQ(q.Valor("DisplayfechaVto").toString(), "10/07/2024") << "the last paid payment's next due date";
    fila("sinLimite");
    EXPECT_EQ(q.Valor("DisplayFechaFinContrato").toString(), "Sin Limite");
    EXPECT_EQ(q.Valor("DisplayDuracionContrato").toString(), "Sin Limite");
    // An ended contract shows the frozen texts and "Finalizado"; its balance
    // is the payment engine's.
    const int f = fila("finalizadoConSaldo");
    EXPECT_EQ(q.Valor("DisplayfechaVto").toString(), "Finalizado");
    EXPECT_EQ(q.Valor("Propietario").toString(), "Dueño anterior");
    EXPECT_EQ(q.Valor("DescripcionInterna").toString(), "Texto congelado");
    // The total of 1000 less the 600 paid on account. The contract has ended, yet this balance
    // alone is enough for ConDeuda to report a debt just below.
    EXPECT_EQ(LeerImporte(q.Valor("Saldo")), I("400"));
    EXPECT_TRUE(ListadoAlquileres::ConDeuda(q, f, Reloj::Hoy()));
    // Next due date today: not yet in debt.
    Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    // The dataset isn't opened again: ConDeuda is given the day to judge by, so the same row can
    // be tried on two dates. Due on 10 June, it is clear on the 10th and in debt on the 11th,
    // which makes the comparison strict.
    EXPECT_FALSE(ListadoAlquileres::ConDeuda(q, fila("alDia"), Reloj::Hoy()));
    EXPECT_TRUE(ListadoAlquileres::ConDeuda(q, fila("alDia"), QDate(2024, 6, 11)));
}

// Loads two payments, one settled and one with a balance, and checks that the payments grid gives
// the same balance as the collection engine, both for one contract and for all of them at once.
TEST_F(ListadoAlquileresBD, PagosDelContratoConElSaldoDelMotorDeCobro)
{
    const int a = id["conDeuda"];
    // The fixture already gave this contract payments 1 to 3. They are removed so that the two
    // below are the whole list.
    con().Modificar("DELETE FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", a}});
    DatosPago p;
    p.nroPago = 1;
    p.mes = 2;
    p.fecha = QDate(2024, 2, 9);
    p.fechaProxVto = QDate(2024, 3, 10);
    const int pago1 = PagoCompleto(a, p);
    p.nroPago = 2;
    p.mes = 3;
    p.fecha = QDate(2024, 3, 20);
    p.fechaProxVto = QDate(2024, 4, 10);
    // 1000 less 700 leaves 300 before any late fee. The other fields of p not set again keep the
    // values of the first payment.
    p.total = "1000";
    p.aCuenta = "700";
    const int pago2 = PagoCompleto(a, p);

    Dataset q;
    // The balances are worked out beforehand, keyed by payment id, and handed to the calculated
    // fields by address. The day is passed in because the late fee depends on it.
    QHash<int, Importe> saldos = ListadoAlquileres::SaldosDePagos(con(), ContextoDeTrabajo::Actual(), a, Reloj::Hoy());
    q.SetSQL(ListadoAlquileres::SqlPagos());
    ListadoAlquileres::AsignarPagos(q, ContextoDeTrabajo::Actual(), a, {});
    ListadoAlquileres::AgregarCamposPagos(q, &saldos);
    q.Abrir(con());
    // Stops here if the count is wrong, since the rows are read by position below.
    ASSERT_EQ(q.CantidadFilas(), 2);
    EXPECT_EQ(q.Valor(0, "idPago").toInt(), pago2) << "newest number first";
    EXPECT_EQ(q.Valor(0, "MesPagado").toString(), "Marzo");
    EXPECT_EQ(q.Valor(0, "PagadoAlProp").toString(), "No Pagado");
    EXPECT_EQ(q.Valor(0, "DuracionContrato").toInt(), 24);
    // The balance with late fee is the engine's, for the list as for the console.
    const Importe saldo = LeerImporte(q.Valor(0, "saldo"));
    EXPECT_GT(saldo, I("300")) << "the late fee is added";
    // The exact fee isn't written down here. The list must agree with the engine's own function
    // for the same payment and day, so a change in the fee rules needs no new figure.
    EXPECT_EQ(saldo, SaldoConMoraDeUnPagoDeAlquiler(con(), ContextoDeTrabajo::Actual(), pago2, Reloj::Hoy()));
    EXPECT_EQ(LeerImporte(q.Valor(1, "saldo")), Importe()) << pago1;

    // The same payments for every contract at once, as the print reads them.
    const QHash<int, Importe> todos = ListadoAlquileres::SaldosDePagos(con(), ContextoDeTrabajo::Actual(), 0, Reloj::Hoy());
    EXPECT_EQ(todos.value(pago2), saldo);

    // The pending filters restrict the payments too.
    TFiltroAlquileres f;
    f.garantizadosPendiente = true;
    // The same dataset takes new parameters and is opened again. Neither payment is a guaranteed
    // one still pending, so the contract's two rows must both go.
    ListadoAlquileres::AsignarPagos(q, ContextoDeTrabajo::Actual(), a, f);
    q.Abrir(con());
    EXPECT_EQ(q.CantidadFilas(), 0);
}

// A payment of several months is named by all of them, with both years when
// it ends in another one; a single month by its own name.
TEST_F(ListadoAlquileresBD, UnPagoDeVariosMesesSeNombraEntero)
{
    const int a = id["conDeuda"];
    con().Modificar("DELETE FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", a}});
    DatosPago p;
    p.nroPago = 1;
    p.nroPagoHasta = 3;
    p.mes = 2;
    p.mesHasta = 4;
    p.anioHasta = 2024;
    PagoCompleto(a, p);
    // Payments 4 to 15 cover twelve months, from May 2024 to April 2025. As the end falls in
    // another year, both years must appear in the name, while February to April 2024 above shows
    // none.
    p.nroPago = 4;
    p.nroPagoHasta = 15;
    p.mes = 5;
    p.mesHasta = 4;
    p.anioHasta = 2025;
    PagoCompleto(a, p);
    p.nroPago = 16;
    // p still holds the range of the previous payment. The null values clear it, and that is what
    // makes payment 16 a single month.
    p.nroPagoHasta = QVariant();
    p.mes = 5;
    p.anio = 2025;
    p.mesHasta = QVariant();
    p.anioHasta = QVariant();
    PagoCompleto(a, p);

    Dataset q;
    q.SetSQL(ListadoAlquileres::SqlPagos());
    ListadoAlquileres::AsignarPagos(q, ContextoDeTrabajo::Actual(), a, {});
    // No balances are handed over, as this test reads just the month names.
    ListadoAlquileres::AgregarCamposPagos(q, nullptr);
    q.Abrir(con());
    // The highest payment number comes first, so the rows below are 16, then 4 to 15, then 1 to 3,
    // the reverse of the order in which they were written.
    ASSERT_EQ(q.CantidadFilas(), 3);
    EXPECT_EQ(q.Valor(0, "MesPagado").toString(), "Mayo");
    EXPECT_EQ(q.Valor(1, "MesPagado").toString(), "Mayo 2024 a Abril 2025");
    EXPECT_EQ(q.Valor(2, "MesPagado").toString(), "Febrero a Abril");
}

// Calls the write operations directly, without a window, to show that each one checks its own
// conditions: the contract's state, a change made by somebody else, the user's right and read-only
// mode.
TEST_F(ListadoAlquileresBD, ArchivarCancelarYAccionesAvanzadas)
{
    // Only an ended contract is archived.
    EXPECT_THROW(ArchivarContrato(con(), ContextoDeTrabajo::Actual(), id["alDia"]), ErrorVardelia);
    ArchivarContrato(con(), ContextoDeTrabajo::Actual(), id["finalizado"]);
    EXPECT_EQ(con().Escalar("SELECT archivado FROM Alquileres WHERE idAlquiler = :a", {{"a", id["finalizado"]}}).toInt(), 1);

    // Cancelling ends the contract, freezes its texts and frees the property.
    const int inm = InmuebleDe(id["conDeuda"]);
    // The state is set by hand just before the cancellation, so the check further down reads what
    // the cancellation left and not what the fixture did.
    con().Modificar("UPDATE Inmuebles SET idEstado = 3 WHERE idInmueble = :i", {{"i", inm}});
    CancelarContrato(con(), ContextoDeTrabajo::Actual(), id["conDeuda"], QDate(2024, 6, 4), "Se mudó");
    QSqlQuery r = con().Ejecutar("SELECT activo, cancelado, fechaCancelacion, motivoCancelacion, descInternaInmueble,"
                                 " NombrePropietario FROM Alquileres WHERE idAlquiler = :a",
                                 {{"a", id["conDeuda"]}});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 0);
    EXPECT_EQ(r.value(1).toInt(), 1);
    EXPECT_EQ(LeerFecha(r.value(2)), QDate(2024, 6, 4));
    EXPECT_EQ(r.value(3).toString(), "Se mudó");
    // The texts are now read from the contract's own row, where the cancellation copied them: the
    // description starts with the property's code, and the owner is the one of that moment.
    EXPECT_TRUE(r.value(4).toString().startsWith("(CD01"));
    EXPECT_EQ(r.value(5).toString(), "Dueño Dos");
    EXPECT_EQ(con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", inm}}).toInt(),
              EstadosInmueble.Disponible);
    // A second cancellation (another desk's) finds it ended and writes nothing.
    EXPECT_THROW(CancelarContrato(con(), ContextoDeTrabajo::Actual(), id["conDeuda"], QDate(2024, 6, 5), "Otra vez"), ErrorConcurrencia);
    // The reason is still the first one, which shows that the refused call changed nothing.
    EXPECT_EQ(con().Escalar("SELECT motivoCancelacion FROM Alquileres WHERE idAlquiler = :a", {{"a", id["conDeuda"]}})
                  .toString(),
              "Se mudó");

    // The advanced actions touch only what their rule names.
    const int inmAlDia = InmuebleDe(id["alDia"]);
    EXPECT_TRUE(CorregirEstadoInmueble(con(), ContextoDeTrabajo::Actual(), id["alDia"]));
    EXPECT_EQ(con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", inmAlDia}}).toInt(),
              EstadosInmueble.Alquilado);
    EXPECT_FALSE(CorregirEstadoInmueble(con(), ContextoDeTrabajo::Actual(), id["finalizadoConSaldo"]));
    // Unlike ArchivarContrato, which throws for a running contract, this one answers false. A run
    // over many contracts can so pass over the ones that don't apply.
    EXPECT_FALSE(ArchivarSiFinalizado(con(), ContextoDeTrabajo::Actual(), id["alDia"]));
    EXPECT_TRUE(ArchivarSiFinalizado(con(), ContextoDeTrabajo::Actual(), id["finalizadoConSaldo"]));

    // Without the right to modify contracts (or read-only), nothing is written.
    UsuarioActual.permiteModificacion = false;
    // An ended contract is used here, so the refusal can't come from the contract still running.
    EXPECT_THROW(ArchivarContrato(con(), ContextoDeTrabajo::Actual(), id["archivado"]), ErrorVardelia);
    EXPECT_THROW(CorregirEstadoInmueble(con(), ContextoDeTrabajo::Actual(), id["porVencer"]), ErrorVardelia);
    UsuarioActual.permiteModificacion = true;
    // The right is given back first, so that read-only mode is tried by itself. Both globals are
    // put back by hand, and the EXPECT checks in between don't end the test when they fail.
    SoloLectura = true;
    EXPECT_THROW(CancelarContrato(con(), ContextoDeTrabajo::Actual(), id["alDia"], QDate(2024, 6, 5), "x"), ErrorVardelia);
    SoloLectura = false;
}

// The window on the menu's preset of contracts about to end.
TEST_F(ListadoAlquileresBD, PresetDeContratosAVencerYAvanzadoConCancelacion)
{
    // A profile that shows the senders, which the notices follow.
    struct Restaurar {
        // Copies the user on entry and puts it back in the destructor, so the profile is restored
        // even when an ASSERT leaves the test early.
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    // The names are inserted in lower case, the form in which the profile holds its menu entries.
    UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
    UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarwhatsapp1"));
    FiltroMesesVtoContratos = 2;
    TFAlquileres lista;
    lista.SetConexion(&con());
    // The window isn't shown in this test, so the styling that Qt would apply at the first show is
    // asked for here.
    lista.ensurePolished();
    lista.AProcesarExecute();
    // The preset has been taken by the window by now, as the title checked below shows. It is
    // cleared at once so that it can't reach another list.
    FiltroMesesVtoContratos = -1;
    EXPECT_EQ(lista.LMeses->text(), " ALQUILERES QUE FINALIZAN EN LOS PROXIMOS 2 MESES.");
    // Asks isHidden and not isVisible: a child of a window that hasn't been shown isn't visible,
    // whatever its own setting.
    EXPECT_FALSE(lista.LMeses->isHidden());
    EXPECT_EQ(lista.LCantidad->text(), "1");
    EXPECT_EQ(lista.IdAlquilerActual(), id["porVencer"]);
    // The only row is the selected one: its state dot keeps the legend's
    // colour, the other cells take the selected row's black.
    {
        TDBSortGrid *g = lista.DBSGInforme;
        int colEstado = -1;
        for (int c = 0; c < g->Modelo()->columnCount(); ++c)
            if (g->Modelo()->CampoDeColumna(c) == "Estado")
                colEstado = c;
        // Without the column, index(0, -1) would be an invalid index and the colour checks would
        // mean nothing.
        ASSERT_GE(colEstado, 0);
        QStyleOptionViewItem punto;
        g->PrepararCelda(punto, g->Modelo()->index(0, colEstado));
        EXPECT_NE(punto.palette.color(QPalette::Text), QColor(Qt::black));
        // Qt styles paint the text of a selected cell with HighlightedText, so both roles need the
        // same colour for the dot to keep it under the selection.
        EXPECT_EQ(punto.palette.color(QPalette::HighlightedText), punto.palette.color(QPalette::Text));
        QStyleOptionViewItem otra;
        g->PrepararCelda(otra, g->Modelo()->index(0, colEstado == 0 ? 1 : 0));
        EXPECT_EQ(otra.palette.color(QPalette::Text), QColor(Qt::black));
    }
    EXPECT_TRUE(lista.AAvisoVtoMail->isEnabled());
    EXPECT_TRUE(lista.AAvisoVtoWhatsApp->isEnabled());
    EXPECT_FALSE(lista.AArchivarContrato->isEnabled()) << "a running contract is not archived";
    EXPECT_TRUE(lista.ACancelarContrato->isEnabled());

    // Every contract, then archive the ended ones: cancelled after the first
    // contract, only that one is written.
    lista.SetFiltro({});
    // Six rows are the agency's contracts that aren't archived. The archived one and the other
    // agency's must both be missing.
    ASSERT_EQ(lista.qInforme->CantidadFilas(), 6);
    EXPECT_FALSE(lista.AAvisoVtoMail->isEnabled()) << "expiry notices need the months filter";
    QList<int> finalizados;
    // Keeps the list's order, because the check after the run takes the first contracts in this
    // order as the ones that were processed.
    QList<int> orden;
    for (int f = 0; f < lista.qInforme->CantidadFilas(); ++f) {
        orden << lista.qInforme->Valor(f, "idAlquiler").toInt();
        if (lista.qInforme->Valor(f, "activo").toInt() == 0)
            finalizados << orden.last();
    }
    // The spy is connected before the run starts, so the end signal can't be missed.
    QSignalSpy fin(&lista, &TFAlquileres::TareaMasivaTerminada);
    lista.AArchivarFinalizadosExecute();
    // The run goes on after the call returns. The test must stop if there is none, as the next
    // connection is made on the run itself.
    ASSERT_TRUE(lista.TareaEnCurso());
    EXPECT_FALSE(lista.AFiltrar->isEnabled()) << "the list waits while the run goes on";
    int procesados = 0;
    QObject::connect(lista.EjecucionEnCurso(), &EjecucionMasiva::Avance, &lista, [&](int hechos) {
        procesados = hechos;
        // Asks to cancel from inside the progress signal, when the fourth of six contracts is
        // reported. The count must stay at 4, so the fifth isn't started.
        if (hechos == 4)
            lista.ACancelarTareaExecute();
    });
    ASSERT_TRUE(EsperarSenales(fin, 1, 10000));
    EXPECT_FALSE(lista.TareaEnCurso());
    EXPECT_EQ(procesados, 4);
    // The contract archived by the fixture is in the set from the beginning, since the query below
    // returns it too. Of the first four processed, just the ended ones are added.
    QSet<int> esperados{id["archivado"]};
    for (int i = 0; i < procesados; ++i)
        if (finalizados.contains(orden[i]))
            esperados << orden[i];
    QSet<int> archivados;
    QSqlQuery q = con().Ejecutar("SELECT idAlquiler FROM Alquileres WHERE archivado = 1 AND idEmpresa = :e",
                                 {{"e", idEmpresa}});
    while (q.next())
        archivados << q.value(0).toInt();
    EXPECT_EQ(archivados, esperados) << "only the contracts done before the cancel";

    // Read-only: no write action is offered.
    SoloLectura = true;
    // The list is processed again so that the actions are worked out anew under read-only mode.
    lista.AProcesarExecute();
    EXPECT_FALSE(lista.ANuevoContrato->isEnabled());
    EXPECT_FALSE(lista.ACorregirEstados->isEnabled());
    EXPECT_FALSE(lista.AAvisoDeudaMail->isEnabled());
    SoloLectura = false;
}

// What the row's pop-up opens of what the main menu's entries open (the
// alarms, the debt detail, the guarantors' notice, the promissory notes and
// the mass notices) is offered, and opened, only while the user's profile
// shows one of those entries, as in the payments console.
TEST_F(ListadoAlquileresBD, AccionesQueSiguenLasEntradasDelMenu)
{
    struct Restaurar {
        TUsuario antes = UsuarioActual;
        ~Restaurar() { UsuarioActual = antes; }
    } restaurar;
    // A group other than the administrators', so that what is tested is the profile's menu
    // entries.
    UsuarioActual.idGrupo = Derechos::GrupoAdministrador + 10;
    FiltroMesesVtoContratos = 2; // the expiry notices need the months filter
    TFAlquileres lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();
    // Clearing the preset doesn't change the filter already in the window: the later refreshes
    // still have to find the same contract.
    FiltroMesesVtoContratos = -1;
    ASSERT_EQ(lista.IdAlquilerActual(), id["porVencer"]);

    struct Caso {
        // Ties an action to the menu entries that allow it. Where ejecutar and ventana are null,
        // only the enabled state is checked; otherwise the method is run and ventana names the
        // dialog that it should open.
        QAction *accion;
        QStringList entradas; // the entries that open the same
        void (TFAlquileres::*ejecutar)();
        const char *ventana;
    };
    const QStringList deuda{"Detallededeudaporalquiler1", "Listadodealquilerescondeuda1"};
    const Caso casos[] = {
        {lista.AAlarmas, {"ListadodeAlarmasdeAlquilerActivas1"}, &TFAlquileres::AAlarmasExecute, "TFAlarmasDeAlquiler"},
        {lista.ADetalleDeuda, deuda, &TFAlquileres::ADetalleDeudaExecute, "TFDetalleDeudaAlquiler"},
        {lista.AGarantes, {"EnviarMail1", "EnviarWhatsApp1"}, &TFAlquileres::AGarantesExecute, "TFGarantesDeAlquiler"},
        {lista.APagares, {"Generadordepagars1"}, &TFAlquileres::APagaresExecute, "TFGeneradorDePagares"},
        {lista.AAvisoDeudaWhatsApp, {"EnviarWhatsApp1"}, nullptr, nullptr},
        {lista.AAvisoVtoWhatsApp, {"EnviarWhatsApp1"}, nullptr, nullptr},
        {lista.AAvisoDeudaMail, {"EnviarMail1"}, nullptr, nullptr},
        {lista.AAvisoVtoMail, {"EnviarMail1"}, nullptr, nullptr},
    };
    QStringList abiertas;
    QStringList entradas;
    for (const Caso &c : casos) {
        // Several actions share an entry, so repeated names are left out. Six different entries
        // remain, which with the empty profile make seven rounds.
        for (const QString &e : c.entradas)
            if (!entradas.contains(e))
                entradas << e;
        // The hook notes the dialog's name and answers Rejected, so no dialog waits for a user. It
        // writes to the local list abiertas, which is why the hooks are removed before the test
        // ends.
        if (c.ventana)
            Modal::Enganchar(c.ventana, [&abiertas, c](QDialog &) {
                abiertas << c.ventana;
                return int(QDialog::Rejected);
            });
    }
    // No entry at all, then each entry alone.
    QList<QStringList> perfiles{{}};
    for (const QString &e : entradas)
        perfiles << QStringList{e};
    for (const QStringList &perfil : perfiles) {
        SCOPED_TRACE(perfil.isEmpty() ? std::string("sin entradas") : perfil.first().toStdString());
        UsuarioActual.entradasDelMenu.clear();
        for (const QString &e : perfil)
            UsuarioActual.entradasDelMenu.insert(e.toLower());
        // The actions follow the profile only once the list has been processed again with it.
        lista.AProcesarExecute();
        ASSERT_EQ(lista.IdAlquilerActual(), id["porVencer"]);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.accion->objectName().toStdString());
            // One of the action's entries is enough. With EnviarMail1 alone, the guarantors'
            // action and both mail notices are offered, and the other five actions are not.
            const bool puede = !perfil.isEmpty() && c.entradas.contains(perfil.first());
            EXPECT_EQ(c.accion->isEnabled(), puede);
            if (!c.ejecutar)
                continue;
            abiertas.clear();
            (lista.*c.ejecutar)();
            // The method was called directly, even where its action is disabled, so an empty list
            // proves that the method checks the profile too and doesn't rely on the button.
            EXPECT_EQ(abiertas, puede ? QStringList{c.ventana} : QStringList{});
        }
        // The list's own actions stay as they were.
        EXPECT_TRUE(lista.ADetalleContrato->isEnabled());
        EXPECT_TRUE(lista.ACancelarContrato->isEnabled());
    }
    for (const Caso &c : casos)
        if (c.ventana)
            Modal::Desenganchar(c.ventana);
}

// Covers what the dialog proposes on opening and what it hands back on accepting, without running
// it modally: the accept action is called directly and its result read afterwards.
TEST_F(ListadoAlquileresBD, DialogoDeFiltros)
{
    TFFiltrosAlquileres d;
    d.SetConexion(&con());
    // Set before Inicializar, which takes the proposed months from here even though the filter has
    // no months limit. It also differs from the 1 that the table is found to hold at the end.
    ParametrosEmpresa.cantMesesAvisoVtoContrato = 4;
    TFiltroAlquileres f;
    d.Inicializar(f);
    EXPECT_EQ(d.SEMeses->value(), 4);
    EXPECT_FALSE(d.CBMeses->isChecked());
    // Two rows of the dialog's own come at the top: the one for all collectors, then -2, the value
    // that the list's filter takes for contracts collected by the agency.
    EXPECT_EQ(d.qRecaudadoras.Valor(0, "Nombre").toString(), "  -- TODAS --");
    EXPECT_EQ(d.qRecaudadoras.Valor(1, "idRecaudadora").toInt(), -2);
    // The months box also asks for running contracts, and the months are
    // proposed next time (in memory only).
    d.CBActivos->setChecked(false);
    // Running contracts were unticked just before, so the true found in the filter after accepting
    // can only come from the months box.
    d.CBMeses->setChecked(true);
    d.SEMeses->setValue(3);
    d.DBLRecaudadora->SetKeyValue(-2);
    d.DBLInquilino->SetKeyValue(otroInquilino);
    d.AAceptarExecute();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Filtro.cantMesesAvisoVtoContrato, 3);
    EXPECT_TRUE(d.Filtro.activo);
    EXPECT_EQ(d.Filtro.idRecaudadora, -2);
    EXPECT_EQ(d.Filtro.idInquilino, otroInquilino);
    EXPECT_EQ(d.Filtro.idPropietario, -1);
    EXPECT_EQ(ParametrosEmpresa.cantMesesAvisoVtoContrato, 3);
    // The global went from 4 to 3 while the table still has 1, so accepting the dialog didn't save
    // the months.
    EXPECT_EQ(con().Escalar("SELECT cantMesesAvisoVtoContrato FROM Parametros WHERE idEmpresa = :e",
                            {{"e", idEmpresa}})
                  .toInt(),
              1);
}

// The print is fed with contracts built by hand, so it is checked apart from the query. It is laid
// out twice, without and with the payments, and the texts of the pages are compared.
TEST_F(ListadoAlquileresBD, ImpresionDelListado)
{
    ContratoImpreso c1;
    c1.datos = {{"fecha", QDate(2024, 1, 31)}, {"DescripcionInterna", "Depto En Calle 7"},
                {"Inquilino", "Ana"},          {"Propietario", "Dueña"},
                {"DisplayFechaFinContrato", "30/01/2026"}, {"ProxVto", QDate(2024, 5, 10)},
                {"duracionContrato", 24},      {"numCarpeta", 77},
                {"codigo", "CD01"}};
    // The second payment has just a date, a number and a month, so the layout also has to cope
    // with fields that aren't there.
    c1.pagos = {{{"fecha", QDate(2024, 4, 9)}, {"nroPago", 3}, {"DuracionContrato", 24}, {"MesPagado", "Abril"},
                 {"AnioPagado", 2024}, {"cobrado", QVariant::fromValue(I("1500"))},
                 {"saldo", QVariant::fromValue(Importe())}, {"numRecibo", "0001-00000042"}},
                {{"fecha", QDate(2024, 3, 9)}, {"nroPago", 2}, {"MesPagado", "Marzo"}}};
    ContratoImpreso c2 = c1;
    c2.datos["codigo"] = "SL01";
    // A contract without payments, which must print its own line but no payments header.
    c2.pagos.clear();

    auto textos = [](const PaginasInforme &p) {
        QStringList r;
        for (const PaginaMaquetada &pg : p)
            r << pg.Textos();
        return r;
    };
    {
        TFAlquileresImp imp({c1, c2});
        imp.SetPie();
        imp.MostrarDetallePagos(false);
        const QStringList t = textos(imp.Maquetar());
        EXPECT_TRUE(t.contains("Listado de Alquileres"));
        EXPECT_EQ(t.count("CD01") + t.count("SL01"), 2) << "one line per contract";
        EXPECT_FALSE(t.contains("Fecha Pago"));
        EXPECT_FALSE(t.contains("0001-00000042"));
        EXPECT_TRUE(t.contains("Cantidad de Contratos:"));
        EXPECT_TRUE(t.contains("2"));
        EXPECT_TRUE(t.contains("Inmobiliaria Sur | 4444-5555 | info@sur.com.ar"));
        EXPECT_TRUE(t.contains("Desarrollado por Vardelia, Software para inmobiliarias"));
    }
    {
        TFAlquileresImp imp({c1, c2});
        imp.MostrarDetallePagos(true);
        imp.SetTitulo(ListadoAlquileres::TextoMeses(3));
        const PaginasInforme paginas = imp.Maquetar();
        // The first page is read next, so an empty layout has to stop the test here.
        ASSERT_FALSE(paginas.empty());
        EXPECT_EQ(paginas[0].orientacion, QPageLayout::Landscape);
        const QStringList t = textos(paginas);
        EXPECT_TRUE(t.contains(" ALQUILERES QUE FINALIZAN EN LOS PROXIMOS 3 MESES."));
        // Two contracts are printed with details on, but the second has no payments, so a count of
        // 2 would mean a header over nothing.
        EXPECT_EQ(t.count("Fecha Pago"), 1) << "the payments header only over a contract with payments";
        EXPECT_TRUE(t.contains("0001-00000042"));
        EXPECT_TRUE(t.contains("1.500,00"));
        EXPECT_TRUE(t.contains("Abril"));
        EXPECT_TRUE(t.contains("Marzo"));
        EXPECT_EQ(t.count("CD01") + t.count("SL01"), 2);
    }
}

} // namespace
