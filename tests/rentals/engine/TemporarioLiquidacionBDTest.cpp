/*
 * Runs the settlement of temporary rental payments against a real database, from loading an
 * owner's pending payments to saving, reading back and deleting the result. The cases share one
 * path: create a stay, add payments to it, load the pending ones into a settlement, save it, then
 * query the tables directly. A payment counts as pending while its idLiquidacion is null; saving
 * stamps that column and deleting the settlement clears it. The later cases cover what must block
 * a save or a deletion: another desk taking the same payments, a payment edited after loading, a
 * missing permission and a closed cash.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "rentals/TemporarioApoyo.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "plataforma/Errores.h"
#include "rentals/engine/DMAlquilerTemporal.h"
#include "rentals/engine/DMLiquidacionAlqTmp.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {

// The connection, company, owner and the helpers that create stays and payments come from the base
// fixture. This class adds the loading step and two counts that the cases compare before and after
// an operation.
class TemporarioLiquidacionBD : public BaseTemporarioBD
{
protected:
    // A new settlement of the fixture's owner with every pending line loaded.
    int Preparar(TDMLiquidacionAlqTmp &dm, Conexion *c = nullptr)
    {
        // The race case passes the other desk's connection here, so the settlement and the person
        // are both read through that desk's own session rather than the fixture's.
        dm.SetConexion(c ? c : &con());
        // This has to be EXPECT: the ASSERT macros return without a value, which does not compile
        // in a function returning int.
        EXPECT_TRUE(dm.Abrir(ModoEdicion::Alta, 0));
        TPersona p(c ? c : &con(), idEmpresa);
        p.Cargar(propietario);
        dm.SetPropietario(p);
        // Returns the number of lines loaded, which callers check first so that a wrong starting
        // set stops the case early.
        return dm.CargarPagosPendientes();
    }

    // Counts across the whole table, whatever the owner, so payments of a former owner's stay are
    // included.
    int Pendientes() { return Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion IS NULL"); }
    int Liquidaciones() { return Cuenta("SELECT COUNT(*) FROM LiquidacionAlqTmpEnc"); }
};

TEST_F(TemporarioLiquidacionBD, TotalesConExtrasNegativos)
{
    // The three payments give fees of 10000 (10 % of 100000), 20000 (all of 20000) and 0, so 30000
    // in all. With extras of -15000 + 2500 = -12500, the total is 150000 - 30000 - 12500 = 107500.
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    PagoEstadia(id, "100000", "10");
    PagoEstadia(id, "20000", "100", 0); // kept by the agency
    PagoEstadia(id, "30000", "0");      // handed over without commission
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    ASSERT_EQ(Preparar(dm), 3);
    dm.AgregarExtra("Reparación de grifería", ImporteTmp("-15000"));
    dm.AgregarExtra("Reintegro", ImporteTmp("2500"));
    auto t = dm.CalcularTotales();
    EXPECT_EQ(t.ingresos, ImporteTmp("150000"));
    EXPECT_EQ(t.honorarios, ImporteTmp("30000"));
    EXPECT_EQ(t.extras, ImporteTmp("-12500"));
    EXPECT_EQ(t.total, ImporteTmp("107500"));

    // A large negative extra leaves the owner owing; the settlement still saves.
    dm.AgregarExtra("Daños", ImporteTmp("-200000"));
    // Totals are a snapshot, so they are calculated again after the new extra: 107500 - 200000 =
    // -92500.
    t = dm.CalcularTotales();
    EXPECT_EQ(t.total, ImporteTmp("-92500"));
    dm.SetDepositadoEnBanco(true);
    dm.SetObs("Transferencia");
    dm.Grabar(UnaClave());
    const int liq = dm.IdLiquidacion();
    ASSERT_GT(liq, 0);
    QSqlQuery q = con().Ejecutar("SELECT total, idPropietario, depositadoEnBanco, hora, obs, fecha FROM "
                                 "LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l",
                                 {{"l", liq}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(LeerImporte(q.value(0)), ImporteTmp("-92500"));
    EXPECT_EQ(q.value(1).toInt(), propietario);
    EXPECT_TRUE(LeerBooleano(q.value(2), false));
    // The case never sets the hour or the date; the save has to fill both by itself.
    EXPECT_EQ(q.value(3).toString(), "10:30");
    EXPECT_EQ(q.value(4).toString(), "Transferencia");
    EXPECT_EQ(LeerFecha(q.value(5)), QDate(2024, 6, 5));
    EXPECT_EQ(LeerImporte(Dato("SELECT SUM(honorarios) FROM LiquidacionAlqTmpDet WHERE idLiquidacionTmp = :l",
                               {{"l", liq}})),
              ImporteTmp("30000"));
    // The lines hold only what each payment leaves the owner, 90000 + 0 + 30000 = 120000. Extras
    // live in their own table and reach only the header's total.
    EXPECT_EQ(LeerImporte(Dato("SELECT SUM(aLiquidar) FROM LiquidacionAlqTmpDet WHERE idLiquidacionTmp = :l",
                               {{"l", liq}})),
              ImporteTmp("120000"));
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LiquidacionAlqTmpExtras WHERE idLiquidacionTmp = :l", {{"l", liq}}), 3);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion = :l", {{"l", liq}}), 3);

    // A stored settlement reads back with the same totals.
    TDMLiquidacionAlqTmp detalle(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(detalle.Abrir(ModoEdicion::Consulta, liq));
    EXPECT_EQ(detalle.CalcularTotales().total, ImporteTmp("-92500"));
    EXPECT_EQ(detalle.qLineas.Valor(0, "Direccion").toString(), "Costanera 100 - Nro:1234 Piso:3 Dto:B");
    // A settlement opened for consultation must refuse to save, even with its data fully loaded.
    EXPECT_THROW(detalle.Grabar(UnaClave()), ErrorVardelia);
}

// Short stays at 7,3333 %: each line's fee keeps four decimals (73,3330) and
// shows 73,33. The settlement's totals are the sums of its lines as shown,
// and it stores, and the cash book lists, the total shown.
TEST_F(TemporarioLiquidacionBD, LosTotalesSumanLasLineasComoSeMuestran)
{
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    for (int i = 0; i < 3; ++i)
        PagoEstadia(id, "1000", "7.3333");
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    ASSERT_EQ(Preparar(dm), 3);
    // The order of rounding matters here: 3 x 73.33 = 219.99, while adding the unrounded fees
    // gives 219.999, which would show as 220.00.
    EXPECT_EQ(TotalColumna(dm.qLineas, "honorarios"), ImporteTmp("219.99"));
    const auto t = dm.CalcularTotales();
    EXPECT_EQ(t.ingresos, ImporteTmp("3000"));
    EXPECT_EQ(t.honorarios, ImporteTmp("219.99"));
    EXPECT_EQ(t.total, ImporteTmp("2780.01"));
    dm.Grabar(UnaClave());
    EXPECT_EQ(LeerImporte(Dato("SELECT total FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l",
                               {{"l", dm.IdLiquidacion()}})),
              ImporteTmp("2780.01"));
}

TEST_F(TemporarioLiquidacionBD, PagosPendientesDelPropietarioDeCadaEstadia)
{
    // State 4 is a cancelled stay. Money already collected for it still has to be settled, as
    // checked after the save.
    const int cancelada = Estadia(QDate(2024, 5, 1), QDate(2024, 5, 3), 4);
    const int pagoCancelada = PagoEstadia(cancelada, "5000", "10");
    // A stay of the property taken while another person owned it.
    const int anterior = Persona("Dueño Anterior");
    const int ajena = Estadia(QDate(2024, 4, 1), QDate(2024, 4, 3), 3);
    // Only the stay's own owner is changed, not the property's, so the 7000 payment must follow
    // the owner recorded on the stay.
    con().Modificar("UPDATE AlquilerTemporalEnc SET idPropietario = :p WHERE idAlquiler = :a",
                    {{"p", anterior}, {"a", ajena}});
    PagoEstadia(ajena, "7000", "10");
    const int actual = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 3), 2);
    const int excluido = PagoEstadia(actual, "9000", "10");
    PagoEstadia(actual, "11000", "10");

    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    // The three are 5000, 9000 and 11000; the former owner's 7000 stays out.
    ASSERT_EQ(Preparar(dm), 3);
    // Loading again replaces the lines, bringing back an excluded one.
    ASSERT_TRUE(dm.qLineas.Localizar("idDetalleAlqTmp", excluido));
    // Works on the current row, so Localizar has to succeed first or another payment would be
    // dropped.
    dm.ExcluirLinea();
    EXPECT_EQ(dm.qLineas.CantidadFilas(), 2);
    EXPECT_EQ(dm.CargarPagosPendientes(), 3);
    ASSERT_TRUE(dm.qLineas.Localizar("idDetalleAlqTmp", excluido));
    dm.ExcluirLinea();
    dm.Grabar(UnaClave());
    // The excluded line and the former owner's stay stay pending.
    EXPECT_TRUE(Dato("SELECT idLiquidacion FROM AlquilerTemporalDet WHERE idDetalle = :d", {{"d", excluido}}).isNull());
    EXPECT_FALSE(
        Dato("SELECT idLiquidacion FROM AlquilerTemporalDet WHERE idDetalle = :d", {{"d", pagoCancelada}}).isNull());
    EXPECT_EQ(Pendientes(), 2);

    TDMLiquidacionAlqTmp otra(ContextoDeTrabajo::Actual());
    // Only the excluded 9000 is left for this owner.
    EXPECT_EQ(Preparar(otra), 1);
    TDMLiquidacionAlqTmp vacia(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(vacia.Abrir(ModoEdicion::Alta, 0));
    // Validation gathers every problem in one list instead of stopping at the first.
    EXPECT_EQ(vacia.Validar(), QStringList({"- Debe indicar el propietario.", "- No hay pagos pendientes a liquidar."}));
}

TEST_F(TemporarioLiquidacionBD, DosPuestosLiquidanLosMismosPagosYGanaUno)
{
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    PagoEstadia(id, "100000", "10");
    PagoEstadia(id, "50000", "10");

    int idOtra = 0;
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    // This desk loads its lines before the other one saves, so it holds a copy that is out of date
    // by the time it saves.
    ASSERT_EQ(Preparar(dm), 2);
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoLiquidacion"),
        [&](Conexion &otra) {
            TDMLiquidacionAlqTmp suya(ContextoDeTrabajo::Actual());
            // Both desks must hold the same two payments, otherwise there is no conflict to test.
            if (Preparar(suya, &otra) != 2)
                throw ErrorVardelia("sin pagos");
            // The other desk's settlement has stamped the lines but not yet
            // committed while this desk saves its own.
            Transaccion t(otra);
            suya.Grabar(UnaClave());
            // Held, its transaction open, until this desk waits for it.
            carrera.Retener();
            t.Confirmar();
            idOtra = LeerEntero(otra.Escalar("SELECT MAX(idLiquidacionTmp) FROM LiquidacionAlqTmpEnc"), 0);
        },
        con(), [&] {
            try {
                dm.Grabar(UnaClave());
                ADD_FAILURE() << "the same payments were settled twice";
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.Mensaje().startsWith("Uno de los pagos cargados fue liquidado o modificado desde otro puesto")) << e.Mensaje().toStdString();
            }
        });
    // Without this check the case could pass with the two saves running one after the other, never
    // testing the lock.
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one's lock";
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    // The losing save must leave nothing behind: one header, two lines, and both payments stamped
    // with the winner's id.
    EXPECT_EQ(Liquidaciones(), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LiquidacionAlqTmpDet"), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion = :l", {{"l", idOtra}}), 2);
}

TEST_F(TemporarioLiquidacionBD, UnPagoCambiadoDespuesDeCargarloNoSeLiquida)
{
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 2);
    const int pago = PagoEstadia(id, "100000", "10");
    PagoEstadia(id, "1000", "10");
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    ASSERT_EQ(Preparar(dm), 2);
    con().Modificar("UPDATE AlquilerTemporalDet SET monto = :m WHERE idDetalle = :d",
                    {{"m", Dinero("90000")}, {"d", pago}});
    // The payment is still pending, so checking idLiquidacion alone would not notice the change;
    // the amount loaded was 100000 and the row now holds 90000. The failure covers the whole
    // settlement, so the untouched 1000 payment stays pending too.
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(Liquidaciones(), 0);
    EXPECT_EQ(Pendientes(), 2);
}

TEST_F(TemporarioLiquidacionBD, EliminarRestauraLosPagos)
{
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    PagoEstadia(id, "100000", "10");
    PagoEstadia(id, "50000", "0");
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    ASSERT_EQ(Preparar(dm), 2);
    dm.AgregarExtra("Gastos", ImporteTmp("-1000"));
    dm.Grabar(UnaClave());
    const int liq = dm.IdLiquidacion();
    EXPECT_EQ(Pendientes(), 0);
    // A settled line freezes its stay.
    EXPECT_FALSE(TDMAlquilerTemporal::MotivoNoEliminable(con(), ContextoDeTrabajo::Actual(), id).isEmpty());

    // The permission belongs to the shared current user, so it must be restored before the
    // deletion that is expected to work.
    UsuarioActual.permiteBaja = false;
    EXPECT_THROW(TDMLiquidacionAlqTmp::Eliminar(con(), ContextoDeTrabajo::Actual(), liq), ErrorVardelia);
    EXPECT_EQ(Liquidaciones(), 1);
    UsuarioActual.permiteBaja = true;

    TDMLiquidacionAlqTmp::Eliminar(con(), ContextoDeTrabajo::Actual(), liq);
    EXPECT_EQ(Liquidaciones(), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LiquidacionAlqTmpDet"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LiquidacionAlqTmpExtras"), 0);
    EXPECT_EQ(Pendientes(), 2);
    // The freed payments can be changed again and go into the next settlement.
    TDMAlquilerTemporal estadia(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(estadia.Abrir(ModoEdicion::Modificacion, id));
    // The blocking reason is asked for the current row, hence the move to the first payment.
    estadia.qAlquilerDet.Primero();
    EXPECT_TRUE(estadia.MotivoPagoBloqueado().isEmpty());
    TDMLiquidacionAlqTmp otra(ContextoDeTrabajo::Actual());
    EXPECT_EQ(Preparar(otra), 2);
}

TEST_F(TemporarioLiquidacionBD, LaCajaCerradaCongelaPagosYLiquidaciones)
{
    const int usuario = con()
                            .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                     "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                     {{"e", idEmpresa}})
                            .toInt();
    // The closing below is made for this user, so the session switches to it before the payment
    // and the settlement are recorded.
    UsuarioActual.idUsuario = usuario;
    const int id = Estadia(QDate(2024, 6, 1), QDate(2024, 6, 4), 3);
    const int pago = PagoEstadia(id, "100000", "10", 1, QDate(2024, 6, 2));
    TDMLiquidacionAlqTmp dm(ContextoDeTrabajo::Actual());
    ASSERT_EQ(Preparar(dm), 1);
    dm.Grabar(UnaClave());
    const int liq = dm.IdLiquidacion();

    // The collection comes in and the settlement goes out of the cash.
    const auto abiertos = MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroMovimientosAbiertos(), idEmpresa);
    EXPECT_EQ(abiertos.ingresos, ImporteTmp("100000"));
    // Outgoing amounts carry a negative sign: 100000 less the 10 % fee is 90000 paid to the owner.
    EXPECT_EQ(abiertos.egresos, ImporteTmp("-90000"));

    // Closing stamps its id on both the payment and the settlement, and from then on neither the
    // settlement nor the stay can be deleted, although the user still has permission.
    const auto cierre = CierresCaja::Cerrar(con(), idEmpresa, usuario, 0, QDate(2024, 6, 5), "18:00", UnaClave());
    EXPECT_EQ(Dato("SELECT idCierre FROM AlquilerTemporalDet WHERE idDetalle = :d", {{"d", pago}}).toInt(),
              cierre.idCierre);
    EXPECT_EQ(Dato("SELECT idCierre FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l", {{"l", liq}}).toInt(),
              cierre.idCierre);
    EXPECT_FALSE(TDMLiquidacionAlqTmp::MotivoNoEliminable(con(), ContextoDeTrabajo::Actual(), liq).isEmpty());
    EXPECT_THROW(TDMLiquidacionAlqTmp::Eliminar(con(), ContextoDeTrabajo::Actual(), liq), ErrorVardelia);
    EXPECT_EQ(Liquidaciones(), 1);
    EXPECT_THROW(TDMAlquilerTemporal::Eliminar(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
}

}
