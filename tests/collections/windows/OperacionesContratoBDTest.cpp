// The contract operations of the payments console on both engines: the
// rescission (proposal, validation, stored month 0 to 11, cancellation),
// finishing and re-enabling with the property's state, the change of owner
// or tenant, and the commission of the rent operation.
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/DialogosContrato.h"
#include "collections/engine/OperacionesContrato.h"
#include "collections/windows/PagosAlquiler.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// Runs the contract operations against a real contract and reads the result back from the tables
// with SQL. The fixture prepares one contract on one property with three payments; each test then
// goes through the engine functions, the windows or both, and compares contract flags and property
// state with the starting ones. The user's rights and the agency's parameters are globals that a
// test changes before opening the window or calling the function that depends on them. Contract
// data is loaded into a TAlquiler first and handed to the window, so later changes in the tables
// need a new Cargar.
class OperacionesContratoBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in the base only leaves the base method, so it has to be asked
        // about here before anything is inserted.
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The fixed date falls after the third payment (10 March 2024), so what depends on today
        // gives the same result on any day the test runs.
        Reloj::Fijar(QDateTime(QDate(2024, 4, 5), QTime(10, 0)));
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        contrato = ContratoCompleto(d);
        inmueble = InmuebleDe(contrato);
        // State 3 is what the tests expect while the contract is active; cancelling or finishing
        // must turn it into 1.
        con().Modificar("UPDATE Inmuebles SET idEstado = 3 WHERE idInmueble = :i", {{"i", inmueble}});
        // Payment n is for month n and dated the 10th, with the next due date a month later:
        // payment 3 is 10 March and leaves 10 April as next. Payment 4 is therefore the first one
        // still open, the lower limit used in the rescission cases.
        for (int n = 1; n <= 3; ++n) {
            DatosPago p;
            p.nroPago = p.mes = n;
            p.fecha = QDate(2024, n, 10);
            p.fechaProxVto = p.fecha.addMonths(1);
            PagoCompleto(contrato, p);
        }
    }

    QVariant Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }
    // "activo,cancelado,archivado/property state".
    QString EstadoContrato(int id)
    {
        // The flags are those of the contract passed in, but the property state is always that of
        // the fixture's property. An unknown contract gives an empty text, which matches no
        // expected state.
        QSqlQuery q = con().Ejecutar("SELECT activo, cancelado, archivado FROM Alquileres WHERE idAlquiler = :a",
                                     {{"a", id}});
        if (!q.next())
            return {};
        return QString("%1,%2,%3/%4")
            .arg(LeerEntero(q.value(0), 0))
            .arg(LeerEntero(q.value(1), 0))
            .arg(LeerEntero(q.value(2), 0))
            .arg(Valor("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", inmueble}}).toInt());
    }

    int contrato = 0;
    int inmueble = 0;
};

// With 3 payments and 24 months, numbers 4 to 23 are accepted, dated in the
// month of their payment (payment 1 is January 2024).
TEST_F(OperacionesContratoBD, ValidacionYPropuestaDeRescision)
{
    struct Caso {
        int nroPago;
        QDate fecha;
        int lineas;
    };
    // Payment n belongs to the month n - 1 months after January 2024, so 23 is November 2025.
    // Payments 3 and 24 have the right month but a number out of range, one line each; 5 is in
    // range but belongs to May, not April, one line; 2 fails both ways, two lines.
    const Caso casos[] = {
        {3, QDate(2024, 3, 15), 1},  {4, QDate(2024, 4, 15), 0},  {23, QDate(2025, 11, 30), 0},
        {24, QDate(2025, 12, 1), 1}, {5, QDate(2024, 4, 30), 1},  {2, QDate(2024, 5, 1), 2},
    };
    for (const Caso &c : casos) {
        DatosRescision d;
        d.nroPago = c.nroPago;
        d.fecha = c.fecha;
        // Arguments are the contract's start, its length in months and the first number accepted:
        // 3 payments made, so 4.
        EXPECT_EQ(MotivosParaNoRescindir(QDate(2024, 1, 1), 24, 4, d).size(), c.lineas) << c.nroPago;
    }
    // A date in the 13th month proposes payment 13 and that month (from 0).
    const PropuestaRescision p = ProponerRescision(QDate(2024, 1, 1), QDate(2025, 12, 31), QDate(2025, 1, 15));
    EXPECT_EQ(p.nroPago, 13);
    EXPECT_EQ(p.mes, 0);
    EXPECT_EQ(p.anio, 2025);
    // Days from the proposed date to the contract's end: 15 January to 31 December 2025 is 365 -
    // 15 = 350.
    EXPECT_EQ(p.diasDeDiferencia, 350);
}

// The window proposes, asks, stores the month from 0 and then shows the
// stored rescission read-only; cancelling it removes it with its lines.
TEST_F(OperacionesContratoBD, RescisionYSuCancelacion)
{
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(contrato);
    {
        TFRescisionesABM v;
        v.SetConexion(&con());
        v.Inicializar(&a);
        // Setting the date alone must move the other fields: June 2024 is payment 6 and, as months
        // count from 0, index 5.
        v.DTPFecha->setDate(QDate(2024, 6, 20));
        EXPECT_EQ(v.SENroPago->value(), 6);
        EXPECT_EQ(v.CBMes->currentIndex(), 5);
        v.EMotivo->setText("Mudanza");
        v.AAceptarExecute();
        ASSERT_EQ(v.result(), QDialog::Accepted);
    }
    // One number checks both columns: payment 6 and month 5 give 6 * 100 + 5 = 605. A month stored
    // from 1 would give 606.
    EXPECT_EQ(Valor("SELECT nroPago * 100 + mes FROM RescisionesAlquilerEnc WHERE idAlquiler = :a", {{"a", contrato}})
                  .toInt(),
              605);
    // A second one is refused by the engine.
    DatosRescision otra;
    // Number, date and month agree with each other and are within range, so the stored rescission
    // is the reason left for refusing this one.
    otra.nroPago = 7;
    otra.fecha = QDate(2024, 7, 1);
    otra.mes = 6;
    otra.anio = 2024;
    EXPECT_THROW(ProgramarRescision(con(), ContextoDeTrabajo::Actual(), contrato, otra), ErrorVardelia);

    // The object was loaded before the rescission existed; it is loaded again so the window starts
    // from the contract as it is now.
    a.Cargar(contrato);
    {
        TFRescisionesABM v;
        v.SetConexion(&con());
        v.Inicializar(&a);
        EXPECT_TRUE(v.SoloConsulta());
        EXPECT_FALSE(v.DTPFecha->isEnabled());
        // Still the first date, 20 June: the refused attempt did not replace it.
        EXPECT_EQ(v.DTPFecha->date(), QDate(2024, 6, 20));
    }
    // Without the modify right the stored rescission still opens, read-only;
    // with nothing stored there is nothing to see and nothing may be programmed.
    const auto rescisionHabilitada = [this] {
        // A new console is built on each call, so the actions are worked out with the rights and
        // the stored data of that moment. The pair is (program or view, cancel).
        TFPagosAlquiler c;
        c.SetConexion(&con());
        c.Inicializar(contrato);
        return std::pair{c.Accion(QStringLiteral("ARescision"))->isEnabled(),
                         c.Accion(QStringLiteral("ACancelarRescision"))->isEnabled()};
    };
    UsuarioActual.permiteModificacion = false;
    EXPECT_EQ(rescisionHabilitada(), std::pair(true, false));
    UsuarioActual.permiteModificacion = true;

    // Puts at least one detail line under the rescission, so the later count of zero lines proves
    // that cancelling deletes them too.
    con().Modificar("INSERT INTO RescisionesAlquilerDet (idRescision, descripcion, monto) SELECT idRescision, 'Multa', "
                    "0 FROM RescisionesAlquilerEnc WHERE idAlquiler = :a",
                    {{"a", contrato}});
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(contrato);
    consola.ACancelarRescisionExecute();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RescisionesAlquilerEnc").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RescisionesAlquilerDet").toInt(), 0);
    EXPECT_TRUE(consola.HuboCambios());
    UsuarioActual.permiteModificacion = false;
    EXPECT_EQ(rescisionHabilitada(), std::pair(false, false));
}

// Contract and property states through cancel, finish and re-enable; a
// property with another running contract refuses the re-enabling.
TEST_F(OperacionesContratoBD, EstadosDelContratoYDelInmueble)
{
    EXPECT_EQ(EstadoContrato(contrato), "1,0,0/3");
    CancelarContrato(con(), ContextoDeTrabajo::Actual(), contrato, QDate(2024, 4, 5), "Se muda");
    EXPECT_EQ(EstadoContrato(contrato), "0,1,0/1");
    // Archived by hand so that re-enabling has three flags to put right, not just two: active back
    // to 1, cancelled and archived back to 0.
    con().Modificar("UPDATE Alquileres SET archivado = 1 WHERE idAlquiler = :a", {{"a", contrato}});
    HabilitarContrato(con(), ContextoDeTrabajo::Actual(), contrato);
    EXPECT_EQ(EstadoContrato(contrato), "1,0,0/3");
    // Re-enabling keeps the cancellation's date and reason.
    EXPECT_EQ(Valor("SELECT motivoCancelacion FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}}).toString(),
              "Se muda");
    FinalizarContrato(con(), ContextoDeTrabajo::Actual(), contrato);
    // Finishing leaves cancelled at 0, which is what tells it from a cancellation (0,1,0); the
    // property goes to state 1 in both.
    EXPECT_EQ(EstadoContrato(contrato), "0,0,0/1");
    EXPECT_FALSE(Valor("SELECT descInternaInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}})
                     .toString()
                     .isEmpty());
    // The contract is no longer active, so a second finish must throw instead of passing silently.
    EXPECT_THROW(FinalizarContrato(con(), ContextoDeTrabajo::Actual(), contrato), ErrorVardelia);

    DatosContrato d;
    d.fecha = QDate(2024, 4, 1);
    const int nuevo = Contrato(inmueble, Persona("Otro inquilino"), d);
    EXPECT_THROW(HabilitarContrato(con(), ContextoDeTrabajo::Actual(), contrato), ErrorVardelia);
    // The refusal leaves contract and property as they were. The property stays in 1 because the
    // helper that adds the new contract does not touch its state.
    EXPECT_EQ(EstadoContrato(contrato), "0,0,0/1");
    EXPECT_GT(nuevo, 0);
}

// The tenant changes on this contract only; the owner on the property (and
// so on its other contracts), with a warning listing the rents not handed
// over. A user without the right to modify changes nothing.
TEST_F(OperacionesContratoBD, CambioDePersonas)
{
    DatosContrato d;
    d.fecha = QDate(2022, 1, 1);
    // An inactive contract on the same property, used to see that a change of tenant does not
    // spread to it.
    d.activo = 0;
    const int viejo = Contrato(inmueble, Persona("Inquilino anterior"), d);
    const int inquilinoViejo = Valor("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", viejo}}).toInt();
    const int nuevoInquilino = Persona("Nuevo inquilino");
    const int nuevoPropietario = Persona("Nuevo dueño");
    // The three payments of the fixture, none of them settled to the owner yet.
    EXPECT_EQ(RentasSinEntregarDelInmueble(con(), ContextoDeTrabajo::Actual(), inmueble).size(), 3);

    UsuarioActual.idGrupo = 2;
    UsuarioActual.permiteModificacion = false;
    // Called on the engine directly, without a window, so the right is shown to be checked there
    // and not only by disabled controls.
    EXPECT_ANY_THROW(
        CambiarPersonasContrato(con(), ContextoDeTrabajo::Actual(), contrato, nuevoPropietario, nuevoInquilino));
    UsuarioActual.idGrupo = 1;
    UsuarioActual.permiteModificacion = true;

    TAlquiler a(&con(), idEmpresa);
    a.Cargar(contrato);
    TFCambiarPersonasContrato v;
    v.SetConexion(&con());
    v.Inicializar(&a);
    struct Caso {
        bool propietario, inquilino;
        int idPropietario, idInquilino;
        const char *linea;
    };
    const int actual = Valor("SELECT idPropietario FROM Inmuebles WHERE idInmueble = :i", {{"i", inmueble}}).toInt();
    // -1 stands for nobody chosen. It is only objected to when its box is ticked: the last case
    // leaves the tenant at -1 and is refused for the owner alone.
    const Caso rechazos[] = {
        {false, false, -1, -1, "- Por favor indique que quiere modificar."},
        {true, false, -1, -1, "- Por favor indique el nuevo propietario."},
        {false, true, -1, -1, "- Por favor indique el nuevo inquilino."},
        {true, false, actual, -1, "- El nuevo propietario es el propietario actual."},
    };
    // The same window serves all the cases, so each one sets both boxes and both people again.
    // Every case expects a different line, so a report left by the previous one cannot satisfy it.
    for (const Caso &c : rechazos) {
        v.CBCambiarPropietario->setChecked(c.propietario);
        v.CBCambiarInquilino->setChecked(c.inquilino);
        v.ElegirPropietario(c.idPropietario, "x");
        v.ElegirInquilino(c.idInquilino, "x");
        v.AAceptarExecute();
        ASSERT_FALSE(reportes.empty());
        EXPECT_TRUE(reportes.back().lineas.contains(c.linea)) << c.linea;
        EXPECT_NE(v.result(), QDialog::Accepted);
    }
    v.CBCambiarPropietario->setChecked(true);
    v.CBCambiarInquilino->setChecked(true);
    v.ElegirPropietario(nuevoPropietario, "Nuevo dueño");
    v.ElegirInquilino(nuevoInquilino, "Nuevo inquilino");
    v.AAceptarExecute();
    ASSERT_EQ(v.result(), QDialog::Accepted);
    // The question listed the rents the new owner will be paid.
    EXPECT_TRUE(mensajes.back().texto.contains("pago nro 3"));
    EXPECT_EQ(Valor("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}}).toInt(),
              nuevoInquilino);
    EXPECT_EQ(Valor("SELECT idInquilino FROM Alquileres WHERE idAlquiler = :a", {{"a", viejo}}).toInt(), inquilinoViejo);
    EXPECT_EQ(Valor("SELECT idPropietario FROM Inmuebles WHERE idInmueble = :i", {{"i", inmueble}}).toInt(),
              nuevoPropietario);
}

// The commission goes to the contract and the property's rent operation;
// a sale operation of the same property keeps its own. Amount and percent
// convert both ways.
TEST_F(OperacionesContratoBD, ComisionSoloDelAlquiler)
{
    // Operation 2 is the one that must stay untouched; its 3 percent differs from the 7.5 set
    // later, so an update that reached it would show.
    con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, porcComisionInmo, "
                    "porcComisionFacturable, idEmpresa) VALUES (:i, 2, :p, 1, :c, :c, :e)",
                    {{"i", inmueble}, {"p", Dinero("90000")}, {"c", Dinero("3")}, {"e", idEmpresa}});
    ParametrosEmpresa.comisionFacturable = false;
    ParametrosEmpresa.decimalesComision = 2;
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(contrato);
    TFActualizarComision v;
    v.SetConexion(&con());
    v.Inicializar(&a);
    // The window is never shown, so isVisible would be false for any field; isVisibleTo tells
    // whether it would appear once the window did.
    EXPECT_FALSE(v.EPorcFacturable->isVisibleTo(&v));
    // 75 on the rent of 1000 is 7.5 percent. The percentage is recalculated before accepting, as
    // that is what gets stored.
    v.EMontoComision->SetImporte(I("75"));
    ASSERT_TRUE(v.RecalcularPorcentaje());
    EXPECT_EQ(v.EPorcComision->GetImporte(), I("7.5"));
    v.AAceptarExecute();
    ASSERT_EQ(v.result(), QDialog::Accepted);
    // Both parameters are bound for every query, so each SQL has to name both; conditions such as
    // :i > 0 are true and serve only to use the spare one.
    const auto porc = [&](const char *sql) { return LeerImporte(Valor(sql, {{"i", inmueble}, {"a", contrato}})); };
    EXPECT_EQ(porc("SELECT porcComisionInmo FROM Alquileres WHERE idAlquiler = :a AND :i > 0"), I("7.5"));
    // With the billable field hidden, its percentage is stored equal to the commission's.
    EXPECT_EQ(porc("SELECT porcComisionFacturable FROM Alquileres WHERE idAlquiler = :a AND :i > 0"), I("7.5"));
    EXPECT_EQ(porc("SELECT porcComisionInmo FROM OperacionesDeInmueble WHERE idInmueble = :i AND idOperacion = 1 "
                   "AND :a > 0"),
              I("7.5"));
    EXPECT_EQ(porc("SELECT porcComisionInmo FROM OperacionesDeInmueble WHERE idInmueble = :i AND idOperacion = 2 "
                   "AND :a > 0"),
              I("3"));

    Importe p;
    // A percentage of an empty amount cannot be worked out: the function returns false instead of
    // dividing.
    EXPECT_FALSE(PorcentajeComision(I("10"), Importe(), 2, p));
    ASSERT_TRUE(PorcentajeComision(I("10"), I("3000"), 2, p));
    // 10 / 3000 * 100 = 0.333..., rounded to the 2 decimals asked for.
    EXPECT_EQ(p, I("0.33"));
    // 1234.56 * 5 / 100 = 61.728, rounded up to the cent.
    EXPECT_EQ(MontoComision(I("1234.56"), I("5")), I("61.73"));
}
}
