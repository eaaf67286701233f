/*
 * Drives rental contracts from the data module up to the main menu against a real test database,
 * and checks with plain SQL what was stored. The contract fixture builds one property with its
 * owner, tenant and guarantors, and sets the clock, user rights and receipt counter that the
 * expected values depend on. Tests fill a TDMAlquiler, save it and reopen the contract in a new
 * one, so that what they read comes from the database and not from memory. Window tests register
 * handlers by dialog class name, which fill the controls and return the result in place of a user.
 * Rights, agency and read-only mode are globals handed to the module as a context, so they must be
 * set before that context is taken.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"
#include "shell/MenuDePrueba.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/AjusteABM.h"
#include "rentals/windows/Alquileres.h"
#include "rentals/windows/AlquilerABM.h"
#include "rentals/engine/DMAlquiler.h"
#include "rentals/windows/GastoContratoABM.h"
#include "rentals/windows/GaranteABM.h"
#include "properties/windows/BuscarPersona.h"
#include "rentals/windows/VentanasAlquileres.h"
#include "properties/windows/InmueblesABM.h"
#include "shell/domain/ClassAlquiler.h"
#include "properties/interface/RegistroPropiedades.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QSqlQuery>
#include <QToolButton>
#include <QApplication>
#include <QTest>

namespace {

// The property picker as callers see it: finds a property by its code.
class BuscarInmuebleDePrueba : public QDialog, public ITFBuscarInmueble
{
public:
    explicit BuscarInmuebleDePrueba(QWidget *padre) : QDialog(padre) {}
    // Static because the window registry builds the picker from its class and the constructor
    // takes only a parent. The test must set it before a code is looked up, since the search uses
    // it unchecked.
    static Conexion *conexion;
    void AplicarFiltroPorDefecto() override {}
    void AplicarFiltro(const TFiltroInmuebles &) override {}
    void SetOperacion(int) override {}
    void SetEstado(int) override {}
    void FiltrarOperacionesDeVenta() override {}
    // Only the code decides: the other two arguments are ignored and the query is not limited to
    // an agency. An unknown code gives an id of 0 and returns false, leaving the property chosen
    // earlier in place.
    bool BuscarPorCodigo(const QString &codigo, int, const QString &) override
    {
        const int id = conexion->Escalar("select idInmueble from Inmuebles where codigo = :c", {{"c", codigo}}).toInt();
        if (id <= 0)
            return false;
        // A new object for the current user's agency replaces the earlier one before loading, so
        // nothing of a previous search remains in it.
        m_inmueble = TInmueble(conexion, UsuarioActual.idEmpresa);
        m_inmueble.Cargar(id);
        return true;
    }
    int GetIdOperacion() const override { return 1; }
    const TInmueble &InmuebleElegido() const override { return m_inmueble; }

private:
    TInmueble m_inmueble;
};
Conexion *BuscarInmuebleDePrueba::conexion = nullptr;

// Fixture for one agency with an available property let at 100000. The ids it keeps are the
// starting point of the tests, and its small readers query the tables directly so that checks do
// not pass through the code being tested.
class ContratoBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A fatal failure or skip inside the base SetUp only leaves that function. Without this
        // check the lines below would go on to use a database that may not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Today is 5 June 2024. A contract whose date is left as the editor proposes it starts on
        // this day, which fixes the end date checked in the editor test.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        // These are globals that some tests switch off, so each test starts by granting every
        // right again and leaving read-only mode.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
        ParametrosEmpresa.idRecaudadoraGastosContrato = -1;
        ParametrosEmpresa.porcMoraDiario = Importe::DesdeTexto("0.3");
        // The counter holds the last number given, so the first receipt is 42. With branch 1 it is
        // written as "0001-00000042": four digits for the branch and eight for the number.
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        propietario = Persona("Dueño");
        inquilino = Persona("Inquilino");
        garante1 = Persona("Garante Uno");
        garante2 = Persona("Garante Dos");
        DatosInmueble di;
        di.codigo = "AL01";
        inmueble = Inmueble(propietario, di);
        // This operation holds the rent that a new contract takes over. No test sets the rent on
        // the contract itself, so the 100000 found there later comes from here.
        OperacionAlquiler(inmueble, "100000");
    }

    int Contador()
    {
        return con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt();
    }
    int Estado(int idInm)
    {
        return con().Escalar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", idInm}}).toInt();
    }
    // A table name cannot be bound as a parameter, so it is put into the text; callers pass only
    // literal names. The contract id is bound as usual.
    int Cuenta(const QString &tabla, int idAlquiler)
    {
        return con()
            .Escalar(QString("SELECT COUNT(*) FROM %1 WHERE idAlquiler = :a").arg(tabla), {{"a", idAlquiler}})
            .toInt();
    }
    QVariant Dato(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }

    // A new contract on the fixture's property and tenant, starting 1 June
    // 2024 for 24 months, due on the 10th.
    void PrepararNuevo(TDMAlquiler &dm, int idInm = 0)
    {
        // The connection comes first because callers build the module with a context alone, and
        // opening needs a database. A failed assertion below ends only this helper: the calling
        // test goes on with a contract that was not opened.
        dm.SetConexion(&con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Alta, 0));
        TInmueble i(&con(), idEmpresa);
        // An id of 0 means the fixture's own property; any other value loads that property, as the
        // reservation test does.
        i.Cargar(idInm ? idInm : inmueble);
        dm.SetInmueble(i);
        TPersona p(&con(), idEmpresa);
        p.Cargar(inquilino);
        dm.SetInquilino(p);
        // With these values the first due date is 10 June 2024 and the last day is 31 May 2026.
        // Other tests rely on folder number 15 as the stored value that a refused save must leave
        // alone.
        dm.qAlquiler.SetValor("fecha", QDate(2024, 6, 1));
        dm.qAlquiler.SetValor("duracionContrato", 24);
        dm.qAlquiler.SetValor("diaVto", 10);
        dm.qAlquiler.SetValor("numCarpeta", 15);
    }

    TPersona PersonaCargada(int id)
    {
        TPersona p(&con(), idEmpresa);
        p.Cargar(id);
        return p;
    }

    // Builds an unpaid expense: no payment date or paid amount is set. Passing the result to
    // ModificarGasto therefore also clears a payment that the row had. Type 7 is used for deposit
    // lines, which the total owed leaves out.
    TDMAlquiler::DatosGasto Gasto(const char *desc, const char *monto, int tipo = 1)
    {
        TDMAlquiler::DatosGasto d;
        d.idTipo = tipo;
        d.descripcion = QString::fromUtf8(desc);
        d.monto = Importe::DesdeTexto(monto);
        d.cobrarEnNroPago = 1;
        return d;
    }

    // A stored contract made through the editor's save.
    int ContratoGuardado()
    {
        // Leaves one unpaid expense of 50000, one guarantor and no rent steps. The row counts
        // expected by the tests that start from here are built on those numbers.
        TDMAlquiler dm(ContextoDeTrabajo::Actual());
        PrepararNuevo(dm);
        dm.AgregarGasto(Gasto("Honorarios", "50000"));
        dm.AgregarGarante(PersonaCargada(garante1), "Recibo de sueldo");
        dm.Grabar(UnaClave());
        return dm.IdGuardado();
    }

    int propietario = 0, inquilino = 0, garante1 = 0, garante2 = 0, inmueble = 0;
};

// A contract with guarantors, rent steps and expenses is saved, read back,
// changed and read back again.
TEST_F(ContratoBD, GuardaRecargaYModificaConGarantesAjustesYGastos)
{
    // Kept outside the block so that the id outlives the module that made it. The second block
    // then has to load everything from the tables.
    int id = 0;
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual());
        PrepararNuevo(dm);
        EXPECT_EQ(dm.qAlquiler.Valor("diaVto").toInt(), 10);
        EXPECT_TRUE(dm.AgregarGarante(PersonaCargada(garante1), "Recibo de sueldo"));
        EXPECT_TRUE(dm.AgregarGarante(PersonaCargada(garante2), QString()));
        EXPECT_FALSE(dm.AgregarGarante(PersonaCargada(garante1), "otra vez")) << "a guarantor is added once";
        // Validation returns the reason for a refusal, so an empty text means accepted. Checking
        // and adding are separate calls, and the caller makes the check first.
        ASSERT_TRUE(dm.ValidarAjuste(13, 24, Importe::DesdeTexto("25000")).isEmpty());
        dm.AgregarAjuste(13, 24, Importe::DesdeTexto("25000"), {});
        // Steps may be added in any order: months 7 to 12 go in after months 13 to 24.
        dm.AgregarAjuste(7, 12, Importe::DesdeTexto("10000"), {});
        dm.AgregarGasto(Gasto("Honorarios", "50000"));
        dm.AgregarGasto(Gasto("Depósito", "200000", 7));
        dm.AgregarGasto(Gasto("Sellado", "3000"));
        // The payment applies to the current expense, which is "Sellado" because adding a row
        // leaves it current. The contract is not stored yet, so the requested receipt only waits
        // for its number until the save.
        dm.RegistrarPagoGasto(QDate(2024, 6, 1), Importe::DesdeTexto("3000"), 0, true, UnaClave());
        EXPECT_TRUE(dm.GastoEsperaRecibo());
        // 50000 for fees plus 3000 for "Sellado" makes 53000. The 200000 line has type 7 and is
        // not counted.
        EXPECT_EQ(dm.TotalAPagar(), Importe::DesdeTexto("53000")) << "the security deposit is not owed";
        EXPECT_EQ(dm.TotalPagado(), Importe::DesdeTexto("3000"));
        EXPECT_EQ(Contador(), 41) << "no number is taken before the save";
        dm.Grabar(UnaClave());
        id = dm.IdGuardado();
        ASSERT_GT(id, 0);
        // Lists the receipts that got their number during this save. Only one expense was waiting,
        // so there is one entry, and the counter moves from 41 to 42.
        ASSERT_EQ(dm.RecibosNumerados().size(), 1);
        EXPECT_EQ(dm.RecibosNumerados().first().numRecibo, "0001-00000042");
    }
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Alquilado);
    EXPECT_EQ(Cuenta("GarantiasDeAlquiler", id), 2);
    EXPECT_EQ(Cuenta("AjustesDeAlquiler", id), 2);
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 3);
    EXPECT_EQ(Dato("SELECT numRecibo FROM GastosNuevoAlquiler WHERE idAlquiler = :a AND descripcion = 'Sellado'",
                   {{"a", id}})
                  .toString(),
              "0001-00000042");
    // Rent and daily late rate were never set on the module in this test. They come from the
    // property's rent operation and from the agency parameters, 100000 and 0.3.
    EXPECT_EQ(LeerImporte(Dato("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", id}})),
              Importe::DesdeTexto("100000"));
    EXPECT_EQ(LeerImporte(Dato("SELECT porcComisionInmo FROM Alquileres WHERE idAlquiler = :a", {{"a", id}})),
              Importe::DesdeTexto("5"));
    EXPECT_EQ(LeerImporte(Dato("SELECT porcMoraDiario FROM Alquileres WHERE idAlquiler = :a", {{"a", id}})),
              Importe::DesdeTexto("0.3"));
    // Due day 10 falls after the start on 1 June, so the first due date is in the starting month
    // itself.
    EXPECT_EQ(LeerFecha(Dato("SELECT fechaPrimerVto FROM Alquileres WHERE idAlquiler = :a", {{"a", id}})),
              QDate(2024, 6, 10));
    // The state is "A" after the first save and becomes "M" once the contract is changed below.
    EXPECT_EQ(Dato("SELECT estado FROM Alquileres WHERE idAlquiler = :a", {{"a", id}}).toString(), "A");

    // Read back and changed: one guarantor less, one step changed, one more
    // expense.
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Modificacion, id));
        EXPECT_EQ(dm.Inquilino.idPersona, inquilino);
        EXPECT_EQ(dm.Inmueble.idInmueble, inmueble);
        EXPECT_EQ(dm.qGarantias.CantidadFilas(), 2);
        EXPECT_EQ(dm.qAjustes.CantidadFilas(), 2);
        EXPECT_EQ(dm.qGastos.CantidadFilas(), 3);
        // Borrar removes the current row, so the guarantor has to be located first; if the search
        // failed, another one would be removed. The table changes only with the save.
        ASSERT_TRUE(dm.qGarantias.Localizar("idGarante", garante2));
        dm.qGarantias.Borrar();
        ASSERT_TRUE(dm.qAjustes.Localizar("NroMesDesde", 7));
        // The last argument names the row being edited, which is left out of the overlap check;
        // otherwise months 7 to 12 would clash with themselves. Stretching the step to month 13
        // still meets the one from 13 to 24.
        EXPECT_FALSE(dm.ValidarAjuste(7, 13, Importe::DesdeTexto("15000"), dm.qAjustes.FilaActual()).isEmpty())
            << "steps of one contract do not overlap";
        // Changes the row that the search for month 7 made current, so nothing may move the
        // current row in between.
        dm.ModificarAjuste(7, 12, Importe::DesdeTexto("15000"), {});
        dm.AgregarGasto(Gasto("Informe", "1200"));
        dm.qAlquiler.SetValor("numCarpeta", 16);
        dm.Grabar(UnaClave());
    }
    EXPECT_EQ(Cuenta("GarantiasDeAlquiler", id), 1);
    // The three expenses stored first plus "Informe". A save that wrote the loaded rows again
    // would give more than 4.
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 4);
    EXPECT_EQ(Dato("SELECT numCarpeta FROM Alquileres WHERE idAlquiler = :a", {{"a", id}}).toInt(), 16);
    EXPECT_EQ(Dato("SELECT estado FROM Alquileres WHERE idAlquiler = :a", {{"a", id}}).toString(), "M");

    // Reads the rent through the domain class and not the editor module. Month 8 lies in the step
    // from 7 to 12, so it is 100000 + 15000 = 115000.
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(id);
    EXPECT_EQ(alquiler.MontoAlquilerDelMes(8), Importe::DesdeTexto("115000"));
}

// The rent of a month across step boundaries and at the contract's last
// month, with the step rules.
TEST_F(ContratoBD, RentaDelMesSegunLosAjustes)
{
    TDMAlquiler dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm);
    // Each step is an amount over the base rent, not over the step before. Month 24 is therefore
    // 100000 + 40000 = 140000, without the 10000 and 25000 of the earlier steps.
    dm.AgregarAjuste(7, 12, Importe::DesdeTexto("10000"), {});
    dm.AgregarAjuste(13, 23, Importe::DesdeTexto("25000"), {});
    ASSERT_TRUE(dm.ValidarAjuste(24, 24, Importe::DesdeTexto("40000")).isEmpty())
        << "a step for the last payment alone is accepted";
    dm.AgregarAjuste(24, 24, Importe::DesdeTexto("40000"), {});
    dm.Grabar(UnaClave());
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(dm.IdGuardado());
    // Takes the first and last month of every stretch, because both ends of a step belong to it:
    // month 12 still pays 110000 and month 13 already pays 125000.
    const struct {
        int mes;
        const char *renta;
    } casos[] = {{1, "100000"}, {6, "100000"}, {7, "110000"}, {12, "110000"}, {13, "125000"}, {23, "125000"},
                 {24, "140000"}};
    for (const auto &c : casos)
        EXPECT_EQ(alquiler.MontoAlquilerDelMes(c.mes), Importe::DesdeTexto(c.renta)) << "mes " << c.mes;
    // Twenty-four months from 1 June 2024 reach 1 June 2026, and the contract's last day is the
    // one before.
    EXPECT_EQ(alquiler.FechaFinContrato(true), QDate(2026, 5, 31));

    // The rule is also tried directly, with one existing step from 7 to 12 and a duration of 24.
    // Months 1 to 6 end just before that step and are accepted.
    const QList<QPair<int, int>> otros{{7, 12}};
    const Importe monto = Importe::DesdeTexto("-500");
    EXPECT_TRUE(ValidarAjusteContrato(1, 6, monto, 24, false, otros).isEmpty()) << "a step may lower the rent";
    // Month 25 is past a duration of 24. The same start month is accepted on the next line, where
    // the flag says that the contract has no limit.
    EXPECT_FALSE(ValidarAjusteContrato(25, 25, monto, 24, false, otros).isEmpty());
    EXPECT_TRUE(ValidarAjusteContrato(25, 40, monto, 24, true, otros).isEmpty()) << "no limit";
    EXPECT_FALSE(ValidarAjusteContrato(12, 13, monto, 24, false, otros).isEmpty()) << "overlap";
    // Months count from 1, so 0 is refused. The two lines after it refuse a range that ends before
    // it begins and a step without an amount.
    EXPECT_FALSE(ValidarAjusteContrato(0, 3, monto, 24, false, {}).isEmpty());
    EXPECT_FALSE(ValidarAjusteContrato(5, 3, monto, 24, false, {}).isEmpty());
    EXPECT_FALSE(ValidarAjusteContrato(1, 3, {}, 24, false, {}).isEmpty());
}

// Only a new contract rents the property and copies the rent terms; the
// other modes leave the property and the terms as they are, also for an
// ended contract whose property's rent operation is gone.
TEST_F(ContratoBD, SoloUnContratoNuevoAlquilaElInmuebleYCopiaLasCondiciones)
{
    const int id = ContratoGuardado();
    ASSERT_EQ(Estado(inmueble), EstadosInmueble.Alquilado);
    // The contract ended; the property was let go and its rent operation removed.
    con().Modificar("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :a", {{"a", id}});
    // State 1 is the available one, as the check after each save shows. It is also what a save
    // would overwrite if it rented the property again.
    con().Modificar("UPDATE Inmuebles SET idEstado = 1 WHERE idInmueble = :i", {{"i", inmueble}});
    // With the operation gone there are no rent terms left to copy, so a save that tried to take
    // them again would have nothing to read.
    con().Modificar("DELETE FROM OperacionesDeInmueble WHERE idInmueble = :i", {{"i", inmueble}});

    // One contract goes through three modes, each with the kind of change it is for: X for
    // expenses, Y for rent steps and M for the contract's own data. Every round opens a new module
    // on what the previous one stored.
    for (const char *modo : {"X", "Y", "M"}) {
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(*ModoEdicionDeLetra(QString::fromLatin1(modo)), id)) << modo;
        if (QLatin1String(modo) == QLatin1String("X")) {
            // Makes the first expense current, since the payment is recorded on the current row.
            dm.qGastos.Primero();
            dm.RegistrarPagoGasto(QDate(2024, 7, 1), Importe::DesdeTexto("200000"), 0, false, UnaClave());
            dm.AgregarGasto(Gasto("Devolución depósito", "-1000", 7));
        } else if (QLatin1String(modo) == QLatin1String("Y")) {
            dm.AgregarAjuste(2, 3, Importe::DesdeTexto("100"), {});
        } else {
            dm.qAlquiler.SetValor("obsAlquiler", "cambio");
        }
        ASSERT_NO_THROW(dm.Grabar(UnaClave())) << modo;
        EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible) << modo;
    }
    EXPECT_EQ(LeerImporte(Dato("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", id}})),
              Importe::DesdeTexto("100000"));
    EXPECT_EQ(Dato("SELECT activo FROM Alquileres WHERE idAlquiler = :a", {{"a", id}}).toInt(), 0);
    EXPECT_EQ(Cuenta("AjustesDeAlquiler", id), 1);
    // One expense from the stored contract plus the deposit return added in mode X. Recording the
    // payment changed a row and added none.
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 2);

    // A new contract on a property reserved for rent closes its reservation.
    DatosInmueble di;
    di.codigo = "AL02";
    di.idEstado = EstadosInmueble.ReservadoAlquiler;
    const int reservado = Inmueble(propietario, di);
    OperacionAlquiler(reservado, "80000");
    // RETURNING hands back the new id within the insert itself, so no second query is needed to
    // find the row.
    const int reserva = Dato("INSERT INTO ReservasDeAlquiler (fecha, idPersona, idInmueble, montoReserva, activa, "
                             "idEmpresa) VALUES (:f, :p, :i, 0, 1, :e) RETURNING idReserva",
                             {{"f", QDate(2024, 5, 1)}, {"p", inquilino}, {"i", reservado}, {"e", idEmpresa}})
                            .toInt();
    // The agreed amount is negative, a credit for the tenant. It has to reach the contract's
    // expenses with its sign and its type 6 unchanged.
    con().Modificar("INSERT INTO ReservasDeAlquilerDet (idReserva, descripcion, monto, cobrarEnNroPago, "
                    "idTipoGastoContrato) VALUES (:r, 'Reserva', :m, 1, 6)",
                    {{"r", reserva}, {"m", Dinero("-20000")}});
    Dataset acordados;
    acordados.SetSQL("Select * from ReservasDeAlquilerDet where idReserva = :idReserva");
    acordados.SetParametro("idReserva", reserva);
    acordados.Abrir(con());
    TDMAlquiler dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm, reservado);
    // Two separate steps: this one ties the reservation to the contract, so that the save closes
    // it and records the contract's id. The next one copies its agreed amounts as expenses.
    dm.SetReserva(reserva);
    dm.CargarGastosDeReserva(acordados);
    dm.Grabar(UnaClave());
    EXPECT_EQ(Estado(reservado), EstadosInmueble.Alquilado);
    EXPECT_EQ(LeerImporte(Dato("SELECT monto FROM GastosNuevoAlquiler WHERE idAlquiler = :a AND "
                               "idTipoGastoContrato = 6",
                               {{"a", dm.IdGuardado()}})),
              Importe::DesdeTexto("-20000"));
    EXPECT_EQ(Dato("SELECT activa FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", reserva}}).toInt(), 0);
    EXPECT_EQ(Dato("SELECT idAlquiler FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", reserva}}).toInt(),
              dm.IdGuardado());
    EXPECT_EQ(LeerImporte(Dato("SELECT montoAlquiler FROM Alquileres WHERE idAlquiler = :a", {{"a", dm.IdGuardado()}})),
              Importe::DesdeTexto("80000"));
}

// A save that fails rolls everything back (counter included) and can be
// retried; the retry writes each row once.
TEST_F(ContratoBD, UnGuardadoFallidoSeReintenta)
{
    TDMAlquiler dm(ContextoDeTrabajo::Actual());
    PrepararNuevo(dm);
    dm.AgregarGarante(PersonaCargada(garante1), "");
    dm.AgregarAjuste(13, 24, Importe::DesdeTexto("5000"), {});
    dm.AgregarGasto(Gasto("Sellado", "3000"));
    dm.RegistrarPagoGasto(QDate(2024, 6, 1), Importe::DesdeTexto("3000"), 0, true, UnaClave());

    // Another desk rents the property first.
    Conexion otra;
    // A second connection commits on its own, outside the transaction of the save. The module read
    // the property while it was still available, so only a check made during the save can notice
    // the change.
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("UPDATE Inmuebles SET idEstado = 3 WHERE idInmueble = :i", {{"i", inmueble}});
    // Caught by hand because the message is checked as well as the type: the failure must come
    // from the property's state and not from some other error.
    try {
        dm.Grabar(UnaClave());
        FAIL() << "the save must fail";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("no está disponible para alquilar")) << e.Mensaje().toStdString();
    }
    // Neither a contract row nor a receipt number may remain, although one expense was waiting for
    // its number when the save failed.
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM Alquileres").toInt(), 0);
    EXPECT_EQ(Contador(), 41);

    otra.Modificar("UPDATE Inmuebles SET idEstado = 1 WHERE idInmueble = :i", {{"i", inmueble}});
    // The same module is saved again without entering anything anew. Its rows must still count as
    // unwritten after the failure; otherwise the guarantor, step and expense counted below would
    // be missing.
    dm.Grabar(UnaClave());
    const int id = dm.IdGuardado();
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM Alquileres").toInt(), 1);
    EXPECT_EQ(Cuenta("GarantiasDeAlquiler", id), 1);
    EXPECT_EQ(Cuenta("AjustesDeAlquiler", id), 1);
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 1);
    EXPECT_EQ(Contador(), 42);

    // A stored contract: a guarantor another desk added meanwhile makes the
    // save fail; once removed, the retry goes through.
    TDMAlquiler m(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(m.Abrir(ModoEdicion::Modificacion, id));
    m.AgregarGarante(PersonaCargada(garante2), "");
    m.AgregarGasto(Gasto("Informe", "800"));
    // Stores the same contract and guarantor pair that the module is about to insert, so its own
    // insert fails.
    otra.Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                   {{"a", id}, {"g", garante2}});
    EXPECT_ANY_THROW(m.Grabar(UnaClave()));
    // Still only "Sellado": the expense added in the same save was rolled back together with the
    // guarantor.
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 1);
    otra.Modificar("DELETE FROM GarantiasDeAlquiler WHERE idAlquiler = :a AND idGarante = :g",
                   {{"a", id}, {"g", garante2}});
    m.Grabar(UnaClave());
    EXPECT_EQ(Cuenta("GarantiasDeAlquiler", id), 2);
    EXPECT_EQ(Cuenta("GastosNuevoAlquiler", id), 2);
}

// On a stored contract an expense payment is committed with its receipt
// number at once; the number stays with the expense; an expense charged by a
// tenant payment or inside a cash closing is not changed.
// The cash is closed on another desk while a save of the contract has
// checked its changed expense and not written it yet: the closing and the
// change never both hold. On PostgreSQL the closing stamps the expense first
// and the save is refused; on SQLite the closing waits for the save and
// stamps the changed expense. Either way the closing's stored totals are
// those of the rows it stamped.
TEST_F(ContratoBD, CierreDeCajaDuranteElGuardadoDeUnGasto)
{
    const int id = ContratoGuardado();
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Gastos, id));
        ASSERT_TRUE(dm.qGastos.Primero());
        // On a stored contract the payment is written at once, so the module can go away without a
        // save. It leaves 50000 paid on 3 June, which the closing of 5 June will take.
        dm.RegistrarPagoGasto(QDate(2024, 6, 3), Importe::DesdeTexto("50000"), 0, false, UnaClave());
    }
    const int cajera = con()
                           .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                    "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                    {{"e", idEmpresa}})
                           .toInt();
    TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Gastos, id));
    ASSERT_TRUE(dm.qGastos.Primero());
    TDMAlquiler::DatosGasto d = Gasto("Honorarios", "50000");
    d.fechaPago = QDate(2024, 6, 3);
    // The stored payment is 50000 and the pending one 45000. The two amounts tell at the end which
    // desk's value remained.
    d.montoPagado = Importe::DesdeTexto("45000");
    dm.ModificarGasto(d);

    int idCierre = 0;
    // The closing runs on the other desk while this one is held in its hook,
    // until the closing waits for this desk (SQLite) or has ended without
    // waiting (PostgreSQL).
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    // The save calls this hook after checking the expense and before writing it, and is held there
    // while the other desk works. The lambda refers to the race object, which must outlive the
    // save.
    dm.GanchoGrabar = [&] { carrera.Retener(); };
    QString errorGuardado;
    // The first function is the work of this desk and the second that of the other. The refusal
    // that PostgreSQL is expected to give is caught inside the first, so the race's own error list
    // keeps only unexpected failures.
    const auto r = carrera.RetieneEstePuesto(
        con(),
        [&] {
            try {
                dm.Grabar(UnaClave());
            } catch (const ErrorVardelia &e) {
                errorGuardado = e.Mensaje();
            }
        },
        QStringLiteral("caja"),
        [&](Conexion &otra) {
            // Runs on the other desk's connection. Using the fixture's connection here would put
            // both sides in the same session, and there would be no race.
            idCierre = CierresCaja::Cerrar(otra, idEmpresa, cajera, 1, QDate(2024, 6, 5), "18:00", UnaClave()).idCierre;
        });

    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    using Encuentro = CarreraEntrePuestos::Encuentro;
    EXPECT_EQ(r.encuentro, EsPostgres() ? Encuentro::Termino : Encuentro::Espero);
    // The expense ends up stamped on both databases; they differ only in the amount it had at that
    // moment.
    EXPECT_EQ(Dato("SELECT idCierre FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).toInt(), idCierre);
    const Importe guardado = LeerImporte(Dato("SELECT montoPagado FROM GastosNuevoAlquiler WHERE idAlquiler = :a",
                                              {{"a", id}}));
    if (EsPostgres()) {
        EXPECT_EQ(errorGuardado, ErrorConcurrencia::TextoPorDefecto());
        EXPECT_EQ(guardado, Importe::DesdeTexto("50000"));
    } else {
        EXPECT_TRUE(errorGuardado.isEmpty()) << errorGuardado.toStdString();
        EXPECT_EQ(guardado, Importe::DesdeTexto("45000"));
    }
    // Adds up the stamped rows again and compares the sum with the stored total. This would catch
    // a closing that counted 50000 and then stamped a row changed to 45000.
    EXPECT_EQ(LeerImporte(Dato("SELECT totalIngresos FROM CierresDeCaja WHERE idCierre = :c", {{"c", idCierre}})),
              MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroDeCierre(idCierre), idEmpresa).ingresos);
}

// Follows one expense through its life: paid with a receipt, payment cleared, linked to a voucher
// and finally stamped by a closing. Each stage opens new modules, so it works on what the stage
// before left in the database.
TEST_F(ContratoBD, PagoDeGastoDeUnContratoGuardado)
{
    const int id = ContratoGuardado();
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Gastos, id));
        ASSERT_TRUE(dm.qGastos.Primero());
        // Because the contract already exists, the number is returned by the call itself instead
        // of waiting for a save as it does in a new contract.
        const QString numero = dm.RegistrarPagoGasto(QDate(2024, 6, 3), Importe::DesdeTexto("50000"), 0, true, UnaClave());
        EXPECT_EQ(numero, "0001-00000042");
        EXPECT_FALSE(dm.HayCambiosEnGastos()) << "nothing left to apply";
        // The editor is closed without applying: the payment is stored.
    }
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(Dato("SELECT numRecibo FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).toString(),
              "0001-00000042");
    EXPECT_EQ(LeerFecha(Dato("SELECT fechaPago FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}})),
              QDate(2024, 6, 3));

    {
        // Clearing the payment keeps the receipt number given.
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Modificacion, id));
        ASSERT_TRUE(dm.qGastos.Primero());
        TDMAlquiler::DatosGasto d = Gasto("Honorarios", "50000");
        // The data carries no payment date, so the payment is cleared. The receipt number is not
        // part of that data and stays on the row, and the counter does not go back.
        dm.ModificarGasto(d);
        dm.Grabar(UnaClave());
    }
    EXPECT_TRUE(Dato("SELECT fechaPago FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).isNull());
    EXPECT_EQ(Dato("SELECT numRecibo FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).toString(),
              "0001-00000042");
    EXPECT_EQ(Contador(), 42);

    {
        // The electronic voucher of an expense is linked at once, and only once.
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con()), otro(ContextoDeTrabajo::Actual(), &con());
        // Both modules load the expense before either links a voucher, so the second still sees it
        // as not billed. Its attempt has to be refused from the stored row, and 77 remains.
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Gastos, id));
        ASSERT_TRUE(otro.Abrir(ModoEdicion::Gastos, id));
        ASSERT_TRUE(dm.qGastos.Primero());
        ASSERT_TRUE(otro.qGastos.Primero());
        dm.MarcarGastoFacturado(77);
        EXPECT_EQ(dm.qGastos.Valor("Facturado").toString(), "Sí");
        EXPECT_FALSE(dm.HayCambiosEnGastos());
        EXPECT_ANY_THROW(otro.MarcarGastoFacturado(78));
    }
    EXPECT_EQ(Dato("SELECT idFacturacion FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).toInt(), 77);

    // A closing stamps the expense after the editor read it.
    TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Gastos, id));
    ASSERT_TRUE(dm.qGastos.Primero());
    // The change is pending in memory when the next line stamps the row directly in the table. The
    // save must look at the stored closing again, because the loaded copy has none.
    dm.ModificarGasto(Gasto("Honorarios ajustados", "55000"));
    con().Modificar("UPDATE GastosNuevoAlquiler SET idCierre = 9 WHERE idAlquiler = :a", {{"a", id}});
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    EXPECT_EQ(Dato("SELECT descripcion FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}).toString(),
              "Honorarios");
    TDMAlquiler releido(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(releido.Abrir(ModoEdicion::Gastos, id));
    ASSERT_TRUE(releido.qGastos.Primero());
    // Opened after the stamp, the module knows the reason for the block before trying anything.
    // Deleting and paying are both refused, and the counter still at 42 shows that the refused
    // payment used no number.
    EXPECT_FALSE(releido.MotivoGastoBloqueado().isEmpty());
    EXPECT_THROW(releido.BorrarGasto(), ErrorVardelia);
    EXPECT_THROW(releido.RegistrarPagoGasto(QDate(2024, 6, 3), Importe::DesdeTexto("1"), 0, true, UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contador(), 42);
}

// Due days, agency scope, rights and read-only mode.
TEST_F(ContratoBD, ValidacionesAlcanceYDerechos)
{
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual());
        PrepararNuevo(dm);
        // The contract starts in April, which has 30 days, so due day 31 does not exist in its
        // first month. Exactly one line is expected, which shows that the rest of the prepared
        // contract is valid.
        dm.qAlquiler.SetValor("fecha", QDate(2024, 4, 10));
        dm.qAlquiler.SetValor("diaVto", 31);
        const QStringList lineas = dm.ValidarContrato();
        ASSERT_EQ(lineas.size(), 1);
        EXPECT_TRUE(lineas.first().contains("no tiene día 31"));
        EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
        // March has a day 31. Since the contract starts on that very day, the first due date is
        // the start date and not a day of the next month.
        dm.qAlquiler.SetValor("fecha", QDate(2024, 3, 31));
        EXPECT_TRUE(dm.ValidarContrato().isEmpty());
        EXPECT_EQ(dm.FechaPrimerVencimiento(), QDate(2024, 3, 31));
        // A contract without limit needs no duration. Switching the limit back on does not restore
        // the 24 months set earlier, so the missing duration is reported.
        dm.SetSinLimite(true);
        EXPECT_TRUE(dm.ValidarContrato().isEmpty());
        dm.SetSinLimite(false);
        EXPECT_TRUE(dm.ValidarContrato().contains("- Falta indicar la duración del contrato."));
    }
    const int id = ContratoGuardado();
    const int otra = OtraEmpresa();
    // The agency is changed before the context is taken, so the module works for the other one. It
    // is put back afterwards because the fixture's data belongs to the first.
    UsuarioActual.idEmpresa = otra;
    {
        TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        EXPECT_FALSE(dm.Abrir(ModoEdicion::Modificacion, id)) << "another agency's contract is not found";
        // A module whose opening failed has no contract loaded, and saving it must throw instead
        // of creating one.
        EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    }
    UsuarioActual.idEmpresa = idEmpresa;

    TDMAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Modificacion, id));
    dm.qAlquiler.SetValor("numCarpeta", 99);
    UsuarioActual.permiteModificacion = false;
    // Hands the changed rights to a module that was opened with the old ones; changing the global
    // alone does not pass them on.
    dm.SetContexto(ContextoDeTrabajo::Actual());
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    // Given back before read-only mode is turned on, so that the next refusal can only come from
    // that mode.
    UsuarioActual.permiteModificacion = true;
    SoloLectura = true;
    dm.SetContexto(ContextoDeTrabajo::Actual());
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    SoloLectura = false;
    EXPECT_EQ(Dato("SELECT numCarpeta FROM Alquileres WHERE idAlquiler = :a", {{"a", id}}).toInt(), 15);
    TDMAlquiler detalle(ContextoDeTrabajo::Actual(), &con());
    // The rights are all granted again here, so it is the consultation mode itself that refuses
    // the save.
    ASSERT_TRUE(detalle.Abrir(ModoEdicion::Consulta, id));
    EXPECT_THROW(detalle.Grabar(UnaClave()), ErrorVardelia);
}

// The editor end to end: a new contract through its controls and dialogs;
// a cancelled editor leaves the receipt counter untouched.
TEST_F(ContratoBD, EditorDeContrato)
{
    RegistrarVentanasAlquileres();
    BuscarInmuebleDePrueba::conexion = &con();
    // The editor gets its property picker through the registry. Its connection is set just before,
    // so a lookup can run as soon as the picker is created.
    RegistroVentanas::RegistrarClase<BuscarInmuebleDePrueba>(Ventanas::TFBuscarInmueble);
    // Takes the picker out of the registry when the test ends, also when an assertion leaves it
    // early, so the class does not remain registered for later tests.
    struct Quitar {
        ~Quitar() { RegistroVentanas::Quitar(Ventanas::TFBuscarInmueble); }
    } quitar;
    // One handler serves both uses of the expense dialog: a new expense gets a description and
    // amount, and otherwise a payment with a receipt is filled in. The previewed number is 41 + 1
    // and the counter is not moved.
    Modal::Enganchar("TFGastoContratoABM", [](QDialog &d) {
        auto &g = dynamic_cast<TFGastoContratoABM &>(d);
        if (g.ModoActual() == TFGastoContratoABM::Modo::Alta) {
            g.MEDescripcion->setText("Sellado");
            g.FEMonto->SetImporte(Importe::DesdeTexto("3000"));
        } else {
            g.MFEMotoPagado->SetImporte(Importe::DesdeTexto("3000"));
            g.CBGenerarRecibo->setChecked(true);
            EXPECT_EQ(g.LNroRecibo->text(), "0001-00000042") << "a preview only";
        }
        g.AAceptarExecute();
        return g.result();
    });
    Modal::Enganchar("TFAjusteABM", [](QDialog &d) {
        auto &a = dynamic_cast<TFAjusteABM &>(d);
        a.MSBMesDesde->setValue(24);
        a.MSBMesHasta->setValue(24);
        a.MFEMonto->SetImporte(Importe::DesdeTexto("-500"));
        a.AAceptarExecute();
        return a.result();
    });

    {
        TFAlquilerABM editor;
        editor.SetConexion(&con());
        editor.Inicializar("A", 0);
        editor.SetCodigoInmueble("AL01");
        editor.SetInquilino(inquilino);
        EXPECT_EQ(editor.LPropietario->text(), "Dueño");
        editor.AAgregarGastoExecute();
        editor.AAsentarGastoPagoExecute();
        // Leaves with an expense paid and its receipt still waiting, the case in which a number
        // taken too early would be lost.
        editor.reject();
    }
    EXPECT_EQ(Contador(), 41) << "a cancelled editor takes no number";
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM Alquileres").toInt(), 0);

    TFAlquilerABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    editor.SetCodigoInmueble("AL01");
    editor.SetInquilino(inquilino);
    // No duration is set yet, so the editor reports the problem and adds no step. The same action
    // succeeds once the 24 months are set.
    editor.AAgregarAjusteExecute();
    ASSERT_FALSE(reportes.empty()) << "steps need a duration first";
    editor.Datos().qAlquiler.SetValor("duracionContrato", 24);
    editor.AAgregarAjusteExecute();
    EXPECT_EQ(editor.Datos().qAjustes.CantidadFilas(), 1);
    // The base rent of 100000 with a step of -500 for month 24.
    EXPECT_EQ(LeerImporte(editor.Datos().qAjustes.Valor("totalAlq")), Importe::DesdeTexto("99500"));
    editor.AAgregarGastoExecute();
    editor.AAsentarGastoPagoExecute();
    editor.AAceptarExecute();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    const int id = editor.GetIdAlquilerNuevo();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Alquilado);

    // Read only: nothing to save, the print shown.
    TFAlquilerABM detalle;
    detalle.SetConexion(&con());
    detalle.Inicializar("D", id);
    EXPECT_FALSE(detalle.AAceptar->isEnabled());
    EXPECT_TRUE(detalle.AImprimir->isVisible());
    EXPECT_FALSE(detalle.AAgregarGasto->isVisible());
    EXPECT_EQ(detalle.ECodigoInm->text(), "AL01");
    // The date was not touched, so the contract starts on the fixed day, 5 June 2024. Twenty-four
    // months later, less one day, is 4 June 2026.
    EXPECT_EQ(detalle.LFechaFin->text(), "04/06/2026");
}

} // namespace

namespace {

// The contract list: the agency's contracts, the preset of contracts with a
// passed due date, and the editor opened on the current row (property and
// tenant locked once the contract has payments).
// "Agregar" on the contract's guarantees: "Nuevo Garante" opens with the
// keyboard on "Buscar" (not on the remark), Enter there looks the person up
// and the guarantor is added to the contract.
TEST_F(ContratoBD, NuevoGaranteAbreEnBuscar)
{
    // Answers the person search that the guarantor dialog opens. It accepts only if the guarantor
    // was found, so a failed search looks like a cancelled one.
    Modal::Enganchar("TFBuscarPersona", [this](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        b.SetConexion(&con());
        return int(b.BuscarPorId(garante1, QStringLiteral("ALL")) ? QDialog::Accepted : QDialog::Rejected);
    });
    QString foco;
    Modal::Enganchar("TFGaranteABM", [&](QDialog &d) {
        auto &g = dynamic_cast<TFGaranteABM &>(d);
        EXPECT_EQ(g.Panel3->text(), "Nuevo Garante");
        // The handler runs in place of the dialog's own loop, so it shows the window itself.
        // Keyboard focus can be read only once the window is active, hence the wait.
        g.show();
        QApplication::setActiveWindow(&g);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&g));
        // Only noted here and compared after the editor returns. No widget may have the focus, so
        // the pointer is tested before its name is read.
        foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Enter goes to whatever has the focus. On the search button it opens the person search,
        // whose handler runs inside this one, and the name is filled in by the time the call
        // returns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g.LNombre->text(), "Garante Uno");
        g.AAceptarExecute();
        return g.result();
    });
    TFAlquilerABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    editor.AAgregarGarante->trigger();
    EXPECT_EQ(foco, "TBBuscar");
    ASSERT_EQ(editor.Datos().qGarantias.CantidadFilas(), 1);
    // This handler refers to the local variable foco, so it is taken off before that variable goes
    // away.
    Modal::Desenganchar("TFGaranteABM");
    Modal::Desenganchar("TFBuscarPersona");
}

// Uses one running and one ended contract: the due date text and the enabled actions depend on
// which of them is the current row.
TEST_F(ContratoBD, ListadoDeAlquileres)
{
    const int id = ContratoGuardado();
    DatosContrato d;
    d.activo = 0;
    const int terminado = ContratoCompleto(d);
    ASSERT_GT(terminado, 0);
    // With the first payment in, the next due date is 10 July 2024. Having a payment is also what
    // makes the editor lock the property and tenant.
    Pago(id, 1, 1, QDate(2024, 7, 10));

    // The preset is a global, so it is set before the window is created and processes its query.
    FiltroAlquileresConDeuda = false;
    {
        TFAlquileres lista;
        lista.SetConexion(&con());
        lista.ensurePolished(); // the creation step, as when the window opens
        lista.AProcesarExecute();
        EXPECT_EQ(lista.qInforme->CantidadFilas(), 2);
        ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", terminado));
        EXPECT_EQ(lista.qInforme->Valor("DisplayfechaVto").toString(), "Finalizado");
        EXPECT_EQ(lista.qInforme->Valor("Propietario").toString(), "Dueño anterior");
        EXPECT_FALSE(lista.AModificarContrato->isEnabled()) << "an ended contract is renewed, not modified";
        EXPECT_TRUE(lista.ARenovarContrato->isEnabled());

        ASSERT_TRUE(lista.qInforme->Localizar("idAlquiler", id));
        EXPECT_EQ(lista.qInforme->Valor("DisplayfechaVto").toString(), "10/07/2024");
        bool bloqueado = false;
        Modal::Enganchar("TFAlquilerABM", [&](QDialog &dlg) {
            auto &e = dynamic_cast<TFAlquilerABM &>(dlg);
            // Notes the mode and whether the property group is locked, then rejects, so the
            // contract is opened from the list but not changed.
            bloqueado = e.Modo() == ModoEdicion::Modificacion && !e.GBInmueble->isEnabled();
            return int(QDialog::Rejected);
        });
        lista.AModificarContratoExecute();
        EXPECT_TRUE(bloqueado) << "a contract with payments keeps its property and tenant";
        Modal::Desenganchar("TFAlquilerABM");
    }

    // The preset of contracts whose next due date has passed.
    Reloj::Fijar(QDateTime(QDate(2024, 7, 11), QTime(10, 0)));
    // The clock now stands at 11 July, one day after the running contract's due date. The ended
    // contract is not part of this preset, so one row is expected.
    FiltroAlquileresConDeuda = true;
    TFAlquileres conDeuda;
    conDeuda.SetConexion(&con());
    conDeuda.ensurePolished();
    conDeuda.AProcesarExecute();
    // Reset before the assertions below, which may leave the test early and would otherwise pass
    // the preset on to later tests.
    FiltroAlquileresConDeuda = false;
    ASSERT_EQ(conDeuda.qInforme->CantidadFilas(), 1);
    EXPECT_EQ(conDeuda.IdAlquilerActual(), id);
}

} // namespace

namespace {

// Starts from the main menu base and not from the contract fixture, so each test creates its own
// people and properties, and then the user who logs in.
class ContratoMenuBD : public ConMenu<BaseProyectoBD>
{
};

// The property list open in the main window while a contract is saved from
// the menu's "Nuevo contrato": its row of the property turns "Alquilado"
// without reopening it, the list staying on the row the user was on.
TEST_F(ContratoMenuBD, LaListaDeInmueblesAbiertaMuestraElContratoGuardado)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
    const int propietario = Persona("Dueño");
    const int inquilino = Persona("Inquilino");
    DatosInmueble otro;
    otro.codigo = "AL00";
    // A second property gives the user a row to stand on that is not the one the contract changes.
    const int vecino = Inmueble(propietario, otro);
    DatosInmueble di;
    di.codigo = "AL01";
    const int inmueble = Inmueble(propietario, di);
    OperacionAlquiler(inmueble, "100000");
    Usuario("ana@sur.com.ar", "Ana");
    // The user has to exist before logging in, and the menu entries are chosen within that
    // session.
    Iniciar("ana@sur.com.ar");

    auto *lista = ElegirVentana<TFInmueblesABM>("Altasbajasymodificaciones2");
    ASSERT_NE(lista, nullptr);
    // Reading a state moves the list's current row to that property. That is why the neighbour is
    // located again below, and why the current row is checked at the end before this is called
    // once more.
    auto estado = [lista](int id) {
        return lista->QTabla->Localizar("idInmueble", id) ? lista->QTabla->Valor("Estado").toString() : QString();
    };
    EXPECT_EQ(estado(inmueble), "Disponible");
    ASSERT_TRUE(lista->QTabla->Localizar("idInmueble", vecino));

    Modal::Enganchar("TFAlquilerABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFAlquilerABM &>(d);
        e.SetCodigoInmueble("AL01");
        e.SetInquilino(inquilino);
        e.Datos().qAlquiler.SetValor("duracionContrato", 24);
        e.AAceptarExecute();
        return e.result();
    });
    Elegir("NuevoContrato1");
    ASSERT_TRUE(Textos().contains("Se generó correctamente el nuevo contrato de alquiler."))
        << Textos().join('|').toStdString();
    // Lets pending events run, so that a refresh of the open list posted by the save has arrived
    // before the rows are read.
    QCoreApplication::processEvents();

    EXPECT_EQ(lista->QTabla->Valor("idInmueble").toInt(), vecino) << "the row the user was on";
    EXPECT_EQ(estado(inmueble), "Alquilado");
}

// "Nuevo contrato" from the menu whose first "Aceptar" lost the server's
// answer once the contract was written: the second "Aceptar" stores nothing
// more, the editor says the contract had been recorded, and the menu adds no
// success of its own.
TEST_F(ContratoMenuBD, UnContratoQueYaHabiaQuedadoNoSeCelebraDosVeces)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
    const int propietario = Persona("Dueño");
    const int inquilino = Persona("Inquilino");
    DatosInmueble di;
    di.codigo = "AL02";
    const int inmueble = Inmueble(propietario, di);
    OperacionAlquiler(inmueble, "100000");
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");

    Modal::Enganchar("TFAlquilerABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFAlquilerABM &>(d);
        e.SetCodigoInmueble("AL02");
        e.SetInquilino(inquilino);
        e.Datos().qAlquiler.SetValor("duracionContrato", 24);
        // Applies to the next commit only, so it is set just before accepting, when that commit is
        // the contract's. The real commit is sent and succeeds, but false is reported, which
        // leaves the editor unsure of the outcome.
        DM->DBTarvo.EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false; // written, and its answer lost
        });
        e.AAceptarExecute();
        EXPECT_EQ(e.result(), 0) << "the editor stays open";
        EXPECT_EQ(reportes.size(), 1u);
        if (!reportes.empty())
            EXPECT_TRUE(reportes.front().lineas.join('|').contains("puede haber quedado registrada o no"))
                << reportes.front().lineas.join('|').toStdString();
        // Same editor and same data, with the contract already in the table. The earlier write has
        // to be recognised here, or a second contract would be attempted; this commit is no longer
        // intercepted.
        e.AAceptarExecute();
        return e.result();
    });
    Elegir("NuevoContrato1");
    const QString dicho = Textos().join('|');
    EXPECT_TRUE(dicho.contains("El contrato ya había quedado registrado")) << dicho.toStdString();
    EXPECT_FALSE(dicho.contains("Se generó correctamente el nuevo contrato de alquiler.")) << dicho.toStdString();
    // Counts the contracts of this property directly in the table, since the messages alone would
    // not show a duplicate.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Alquileres WHERE idInmueble = :i", {{"i", inmueble}}).toInt(), 1);
}

} // namespace
