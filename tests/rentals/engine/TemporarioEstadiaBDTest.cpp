/*
 * Exercises short stays against the database: taking a reservation, validating it, saving it,
 * editing it, changing its state, deleting it and listing the nights of a property. The saving
 * tests fill a TDMAlquilerTemporal in memory, store it through Grabar and read the tables back
 * with plain SQL, so what is checked is the stored rows. Several tests change a row by SQL between
 * opening the module and saving it, as another desk would, to show that Grabar does not rely on
 * what was loaded. The counts cover whole tables, so the tests need to start with no stays stored.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "rentals/TemporarioApoyo.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Errores.h"
#include "rentals/engine/DMAlquilerTemporal.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <functional>

namespace {

using Cambio = TDMAlquilerTemporal::CambioEstado;

// Adds to the base fixture the steps for a new stay. The property, its owner and the client come
// from the base.
class TemporarioEstadiaBD : public BaseTemporarioBD
{
protected:
    // A new reservation of the fixture's property for the client, from
    // `inicio` to `fin`.
    void PrepararNueva(TDMAlquilerTemporal &dm, const QDate &inicio, const QDate &fin, int idInm = 0)
    {
        // This connection suits modules built without one. A stay saved from another desk has to
        // be prepared by hand on that desk's connection.
        dm.SetConexion(&con());
        // A failed ASSERT here leaves this helper but not the test that called it, which goes on
        // with a half-prepared module.
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Alta, 0));
        TInmueble i(&con(), idEmpresa);
        // An id of 0 stands for the fixture's property. Another id is passed to try a second
        // property.
        i.Cargar(idInm ? idInm : inmueble);
        dm.SetInmueble(i);
        TPersona p(&con(), idEmpresa);
        p.Cargar(cliente);
        dm.SetCliente(p);
        // The entry goes before the exit because setting the entry puts the exit back to the
        // following day. In the reverse order `fin` would be lost.
        dm.SetFechaIngreso(inicio);
        dm.SetFechaEgreso(fin);
    }

    // Counts stays of any state or agency, cancelled ones included, so a test that already has
    // stays must compare with a count taken before.
    int CantidadEstadias() { return Cuenta("SELECT COUNT(*) FROM AlquilerTemporalEnc"); }
};

TEST_F(TemporarioEstadiaBD, NuevaReservaGrabaPagosYServiciosConSuNumero)
{
    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual());
    PrepararNueva(dm, QDate(2024, 6, 10), QDate(2024, 6, 11));
    // Changing the entry makes the stay one night long again.
    dm.SetFechaEgreso(QDate(2024, 6, 20));
    // The entry is given the day it already had, and the exit still falls back from 20 June to 11
    // June.
    dm.SetFechaIngreso(QDate(2024, 6, 10));
    EXPECT_EQ(dm.FechaEgreso(), QDate(2024, 6, 11));
    // From 10 to 13 June there are three nights: those of the 10th, 11th and 12th.
    dm.SetFechaEgreso(QDate(2024, 6, 13));
    dm.AgregarServicio("Limpieza final", ImporteTmp("5000"));
    dm.AgregarPago({QDate(2024, 6, 5), "Seña", ImporteTmp("60000"), true, true});
    dm.AgregarPago({QDate(2024, 6, 5), "Sin comisión", ImporteTmp("10000"), true, false});
    // Not handed over: 100 whatever the commission box said.
    dm.AgregarPago({QDate(2024, 6, 5), "Depósito de garantía", ImporteTmp("20000"), false, true});

    // Three nights at 50000 make 150000, and the service of 5000 takes the total to 155000. The
    // payments add up to 60000 + 10000 + 20000 = 90000, counting the guarantee deposit although it
    // is not handed over, which leaves 65000. The commission is 10 % of one night, 5000, and is
    // not added to the total.
    const auto t = dm.CalcularTotales();
    EXPECT_EQ(t.noches, 3);
    EXPECT_EQ(t.subtotal, ImporteTmp("150000"));
    EXPECT_EQ(t.comisionPorNoche, ImporteTmp("5000"));
    EXPECT_EQ(t.servicios, ImporteTmp("5000"));
    EXPECT_EQ(t.total, ImporteTmp("155000"));
    EXPECT_EQ(t.pagado, ImporteTmp("90000"));
    EXPECT_EQ(t.saldo, ImporteTmp("65000"));

    ASSERT_TRUE(dm.Validar().isEmpty()) << dm.Validar().join("\n").toStdString();
    dm.Grabar(UnaClave());
    const int id = dm.IdGuardado();
    ASSERT_GT(id, 0);
    QSqlQuery q = con().Ejecutar("SELECT idEstado, fechaUltimoEstado, idPropietario, precioDia, porcComisionInmo, "
                                 "idMoneda, idInquilino, estado, fechaInicio, fechaFin FROM AlquilerTemporalEnc "
                                 "WHERE idAlquiler = :a",
                                 {{"a", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // The date of the state is 5 June, five days before the entry, so it cannot have been taken
    // from the dates of the stay.
    EXPECT_EQ(LeerFecha(q.value(1)), QDate(2024, 6, 5));
    // The owner is stored on the stay itself, which lets it keep its owner if the property is
    // later sold.
    EXPECT_EQ(q.value(2).toInt(), propietario);
    EXPECT_EQ(LeerImporte(q.value(3)), ImporteTmp("50000"));
    EXPECT_EQ(LeerImporte(q.value(4)), ImporteTmp("10"));
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), cliente);
    // A new stay is marked A. The tests below find M after a modification and C after a change of
    // state.
    EXPECT_EQ(q.value(7).toString(), "A");
    EXPECT_EQ(LeerFecha(q.value(8)), QDate(2024, 6, 10));
    EXPECT_EQ(LeerFecha(q.value(9)), QDate(2024, 6, 13));

    QSqlQuery l = con().Ejecutar("SELECT descripcion, comision, hora, idEmpresa FROM AlquilerTemporalDet "
                                 "WHERE idAlquilerTmp = :a ORDER BY idDetalle",
                                 {{"a", id}});
    // The commission is kept on each payment as a percentage: the stay's 10 where the box was
    // ticked, 0 where it was not, and 100 for the deposit not handed over. The rows are read by
    // idDetalle, so they must also come in the order they were added.
    const QList<std::pair<QString, Importe>> esperadas{
        {"Seña", ImporteTmp("10")}, {"Sin comisión", Importe()}, {"Depósito de garantía", ImporteTmp("100")}};
    for (const auto &[descripcion, comision] : esperadas) {
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.value(0).toString(), descripcion);
        EXPECT_EQ(LeerImporte(l.value(1)), comision);
        EXPECT_EQ(l.value(2).toString(), "10:30");
        EXPECT_EQ(l.value(3).toInt(), idEmpresa);
    }
    // A further row would mean that some payment was stored twice.
    EXPECT_FALSE(l.next());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalExtras WHERE idAlquilerTmp = :a", {{"a", id}}), 1);
}

TEST_F(TemporarioEstadiaBD, ValidacionDeLaEstadia)
{
    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Alta, 0));
    dm.SetFechaIngreso(QDate(2024, 6, 10));
    // The setter takes an exit equal to the entry, a stay of no nights. It is Validar that refuses
    // it.
    dm.SetFechaEgreso(QDate(2024, 6, 10));
    dm.qAlquiler.SetValor("horaFin", "25:10");
    const QStringList lineas = dm.Validar();
    // The whole list is compared, so the order counts and no further line may appear. The faults
    // are reported together instead of stopping at the first.
    EXPECT_EQ(lineas,
              QStringList({"- Falta seleccionar el Inmueble.",
                           "- Error en la selección de fechas: La fecha de egreso debe ser mayor a la fecha de ingreso.",
                           "- Falta seleccionar el Cliente principal.", "- La hora de egreso no es válida."}));
    // Grabar validates on its own account, so a caller that skips Validar cannot store the stay.
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    EXPECT_EQ(CantidadEstadias(), 0);
}

// The save checks again the amounts the totals are taken from, whatever
// put them in the stay: a value out of its field's range is refused and
// nothing is written.
TEST_F(TemporarioEstadiaBD, ElGuardadoRechazaImportesFueraDeRango)
{
    // Each case spoils one value of a stay that is otherwise valid, so exactly one line must come
    // back. `poner` runs once the stay is prepared and replaces or adds to what is already there.
    struct Caso {
        const char *nombre;
        std::function<void(TDMAlquilerTemporal &)> poner;
        QString linea;
    };
    // The price and the commission are written straight into the dataset, past any check a window
    // could make. The payment and the service go through their own methods, which accept the
    // amount and leave the refusal to Validar and Grabar.
    const Caso casos[] = {
        {"negative price", [](TDMAlquilerTemporal &dm) { dm.qAlquiler.SetValor("precioDia", Dinero("-1")); },
         "- Por favor ingrese un precio válido."},
        {"negative commission",
         [](TDMAlquilerTemporal &dm) { dm.qAlquiler.SetValor("porcComisionInmo", Dinero("-0.5")); },
         "- Por favor ingrese una comisión válida."},
        {"a payment above the range",
         [](TDMAlquilerTemporal &dm) {
             dm.AgregarPago({QDate(2024, 6, 5), "Seña", ImporteTmp("1000000000"), true, true});
         },
         "- El monto de un pago está fuera del rango admitido."},
        {"a service under the range",
         [](TDMAlquilerTemporal &dm) { dm.AgregarServicio("Descuento", ImporteTmp("-100000000")); },
         "- El monto de un servicio adicional está fuera del rango admitido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual());
        PrepararNueva(dm, QDate(2024, 6, 10), QDate(2024, 6, 13));
        c.poner(dm);
        EXPECT_EQ(dm.Validar(), QStringList{c.linea});
        try {
            dm.Grabar(UnaClave());
            ADD_FAILURE() << "saved";
        } catch (const ErrorVardelia &e) {
            // With a single fault the text of the exception is the very line Validar gives, with
            // nothing around it.
            EXPECT_EQ(e.TextoCompleto(), c.linea);
        }
        EXPECT_EQ(CantidadEstadias(), 0);
        // The payments are counted as well, since a refusal halfway through the save could leave
        // lines without their stay.
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet"), 0);
    }
}

// Against a reserved stay of 10 to 13 June (and a cancelled one of 20 to 25).
TEST_F(TemporarioEstadiaBD, LaSuperposicionSeRechazaAlGrabar)
{
    // The last argument is the state, 1 for reserved and 4 for cancelled. The id of the reserved
    // stay is kept because the refusal has to name it.
    const int reservada = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    Estadia(QDate(2024, 6, 20), QDate(2024, 6, 25), 4);
    struct Caso {
        const char *nombre;
        QDate inicio, fin;
        bool rechazada;
    };
    // A stay takes the nights from its entry up to the one before its exit, so two stays clash
    // when each begins before the other ends. From 7 to 10 June merely touches the reserved one,
    // while 8 to 11 shares with it the night of the 10th.
    const Caso casos[] = {
        {"leaves the morning the other enters", QDate(2024, 6, 7), QDate(2024, 6, 10), false},
        {"enters the day the other leaves", QDate(2024, 6, 13), QDate(2024, 6, 15), false},
        {"one night inside", QDate(2024, 6, 11), QDate(2024, 6, 12), true},
        {"the first night", QDate(2024, 6, 8), QDate(2024, 6, 11), true},
        {"over a cancelled stay", QDate(2024, 6, 21), QDate(2024, 6, 23), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Counted anew for each case, because the stays accepted earlier remain in the table,
        // cancelled.
        const int antes = CantidadEstadias();
        TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual());
        PrepararNueva(dm, c.inicio, c.fin);
        const QStringList lineas = dm.Validar();
        if (c.rechazada) {
            // One line and no more: the clash is the sole fault, and it carries the number of the
            // stay in the way.
            ASSERT_EQ(lineas.size(), 1);
            EXPECT_TRUE(lineas.first().contains(QString("(Ref. %1)").arg(reservada))) << lineas.first().toStdString();
            EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
            EXPECT_EQ(CantidadEstadias(), antes);
        } else {
            EXPECT_TRUE(lineas.isEmpty());
            dm.Grabar(UnaClave());
            EXPECT_EQ(CantidadEstadias(), antes + 1);
            // Out of the way of the next case.
            con().Modificar("UPDATE AlquilerTemporalEnc SET idEstado = 4 WHERE idAlquiler = :a",
                            {{"a", dm.IdGuardado()}});
        }
    }
    // Another property's nights are its own.
    DatosInmueble di;
    di.codigo = "TM02";
    const int otro = Inmueble(propietario, di);
    // The second property needs its own offer by the day, here 30000 a night with 10 % commission.
    OperacionTemporal(otro, "30000", "10");
    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual());
    PrepararNueva(dm, QDate(2024, 6, 10), QDate(2024, 6, 13), otro);
    // These are exactly the nights of the reserved stay, so the property is all that tells the two
    // apart.
    EXPECT_TRUE(dm.Validar().isEmpty());
}

TEST_F(TemporarioEstadiaBD, DosPuestosReservanLasMismasNochesYSoloUnoGraba)
{
    const int inm = inmueble, cli = cliente;
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    // The order is forced: the other desk saves and holds its transaction open, this desk starts
    // its own save and has to wait, and then the other one commits. Once released, this desk must
    // see the stay just committed and refuse its own.
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoTemporario"),
        [&](Conexion &otra) {
            // Built on `otra` and filled by hand because PrepararNueva uses the fixture's
            // connection. With both saves on one connection neither would wait for the other.
            TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &otra);
            dm.Abrir(ModoEdicion::Alta, 0);
            TInmueble i(&otra, idEmpresa);
            i.Cargar(inm);
            dm.SetInmueble(i);
            TPersona p(&otra, idEmpresa);
            p.Cargar(cli);
            dm.SetCliente(p);
            dm.SetFechaIngreso(QDate(2024, 7, 1));
            dm.SetFechaEgreso(QDate(2024, 7, 5));
            // The other desk's save is under way while this desk saves.
            Transaccion t(otra);
            // This save runs inside the transaction opened above, so its rows and locks last until
            // Confirmar and not just until Grabar returns.
            dm.Grabar(UnaClave());
            // Held, its transaction open, until this desk waits for it.
            carrera.Retener();
            t.Confirmar();
        },
        con(), [&] {
            TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual());
            // From 3 to 8 July shares with the other desk's 1 to 5 July the nights of the 3rd and
            // the 4th.
            PrepararNueva(dm, QDate(2024, 7, 3), QDate(2024, 7, 8));
            // The other desk has not committed yet: the check before saving
            // finds nothing; the one inside the save's transaction does.
            try {
                dm.Grabar(UnaClave());
                ADD_FAILURE() << "a second stay over the same nights was saved";
            } catch (const ErrorVardelia &e) {
                // The text is checked because other refusals, such as a failed validation, throw
                // the same type.
                EXPECT_TRUE(e.Mensaje().contains("las fechas se superponen")) << e.Mensaje().toStdString();
            }
        });
    // Without this check the test could pass with the two saves simply running one after the
    // other, and the lock would never be tried.
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one's lock";
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    EXPECT_EQ(CantidadEstadias(), 1);
    // The stay that remains is the one that committed first, entering on 1 July.
    EXPECT_EQ(LeerFecha(Dato("SELECT fechaInicio FROM AlquilerTemporalEnc")), QDate(2024, 7, 1));
}

TEST_F(TemporarioEstadiaBD, ModificarConservaLaFechaDelEstadoYElPropietario)
{
    // The stay is already in state 2, with 10 June put below as the date of that state, so an edit
    // that touched either would show.
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 2);
    con().Modificar("UPDATE AlquilerTemporalEnc SET fechaUltimoEstado = :f WHERE idAlquiler = :a",
                    {{"f", QDate(2024, 6, 10)}, {"a", id}});
    // The property changed hands after the stay was taken.
    const int nuevo = Persona("Dueño Nuevo");
    con().Modificar("UPDATE Inmuebles SET idPropietario = :p WHERE idInmueble = :i", {{"p", nuevo}, {"i", inmueble}});

    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Modificacion, id));
    EXPECT_EQ(dm.EstadoActual(), 2);
    // The price and the exit are what this edit changes. The entry is left alone, as setting it
    // would also move the exit.
    dm.qAlquiler.SetValor("precioDia", ImporteTmp("55000").AVariant());
    dm.SetFechaEgreso(QDate(2024, 6, 14));
    dm.Grabar(UnaClave());
    QSqlQuery q = con().Ejecutar("SELECT idEstado, fechaUltimoEstado, idPropietario, precioDia, fechaFin, estado "
                                 "FROM AlquilerTemporalEnc WHERE idAlquiler = :a",
                                 {{"a", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // A modification is not a change of state, so the date stays at 10 June.
    EXPECT_EQ(LeerFecha(q.value(1)), QDate(2024, 6, 10));
    // Still the owner recorded when the stay was taken. Reading the property again on saving would
    // hand the stay to the new owner.
    EXPECT_EQ(q.value(2).toInt(), propietario);
    EXPECT_EQ(LeerImporte(q.value(3)), ImporteTmp("55000"));
    EXPECT_EQ(LeerFecha(q.value(4)), QDate(2024, 6, 14));
    EXPECT_EQ(q.value(5).toString(), "M");
}

TEST_F(TemporarioEstadiaBD, CambiosDeEstadoConSuFecha)
{
    // The stay begins in state 1, from which it can be occupied but not finished.
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    {
        // Only an occupied stay finishes.
        TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &con());
        ASSERT_TRUE(dm.Abrir(ModoEdicion::Cambio, id));
        dm.SetCambioEstado(Cambio::Finalizar, QDate(2024, 6, 5));
        EXPECT_TRUE(dm.Validar().contains("- El alquiler temporal ya no está en un estado que permita este cambio."));
        EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    }
    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Cambio, id));
    // The date stored is the one given here, 4 June, even though the stay does not begin until the
    // 10th.
    dm.SetCambioEstado(Cambio::Ocupar, QDate(2024, 6, 4));
    dm.Grabar(UnaClave());
    QSqlQuery q = con().Ejecutar("SELECT idEstado, fechaUltimoEstado, estado FROM AlquilerTemporalEnc "
                                 "WHERE idAlquiler = :a",
                                 {{"a", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(LeerFecha(q.value(1)), QDate(2024, 6, 4));
    EXPECT_EQ(q.value(2).toString(), "C");

    // Another desk cancels the stay while this one finishes it.
    TDMAlquilerTemporal fin(ContextoDeTrabajo::Actual(), &con());
    // Opened while the stay is in state 2, so finishing it is allowed by what the module has
    // loaded. The cancellation comes after that, and the save must find it in the database.
    ASSERT_TRUE(fin.Abrir(ModoEdicion::Cambio, id));
    fin.SetCambioEstado(Cambio::Finalizar, QDate(2024, 6, 13));
    con().Modificar("UPDATE AlquilerTemporalEnc SET idEstado = 4 WHERE idAlquiler = :a", {{"a", id}});
    EXPECT_THROW(fin.Grabar(UnaClave()), ErrorVardelia);
    // The cancellation stands. Trusting the state loaded at opening would have written the finish
    // over it.
    EXPECT_EQ(Dato("SELECT idEstado FROM AlquilerTemporalEnc WHERE idAlquiler = :a", {{"a", id}}).toInt(), 4);
}

TEST_F(TemporarioEstadiaBD, PagosLiquidadosOCerradosNoSeModificanNiEliminan)
{
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    // Two payments, one about to be taken by a cash closing and the other left free, to compare
    // how the module treats them.
    const int cerrado = PagoEstadia(id, "1000", "10");
    const int libre = PagoEstadia(id, "2000", "10");
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = :c WHERE idDetalle = :d",
                    {{"c", CierreDeCaja()}, {"d", cerrado}});

    TDMAlquilerTemporal dm(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Modificacion, id));
    // The methods that follow act on the current line of qAlquilerDet, so the payment has to be
    // located before each use.
    ASSERT_TRUE(dm.qAlquilerDet.Localizar("idDetalle", cerrado));
    EXPECT_FALSE(dm.MotivoPagoBloqueado().isEmpty());
    // A payment in a closing is refused at once, while it is being edited, without waiting for
    // Grabar.
    EXPECT_THROW(dm.ModificarPago({QDate(2024, 6, 5), "Otro", ImporteTmp("1"), true, true}), ErrorVardelia);
    EXPECT_THROW(dm.BorrarPago(), ErrorVardelia);

    // The free line is changed, but a closing takes it before the save.
    ASSERT_TRUE(dm.qAlquilerDet.Localizar("idDetalle", libre));
    EXPECT_TRUE(dm.MotivoPagoBloqueado().isEmpty());
    // This changes the line in memory. The table keeps 2000 until Grabar, which leaves time for a
    // closing to come in between.
    dm.ModificarPago({QDate(2024, 6, 5), "Seña corregida", ImporteTmp("2500"), true, true});
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = (SELECT MAX(idCierre) FROM CierresDeCaja) "
                    "WHERE idDetalle = :d",
                    {{"d", libre}});
    EXPECT_THROW(dm.Grabar(UnaClave()), ErrorVardelia);
    // The amount is still 2000 and not 2500: the refused save left nothing of the change behind.
    EXPECT_EQ(LeerImporte(Dato("SELECT monto FROM AlquilerTemporalDet WHERE idDetalle = :d", {{"d", libre}})),
              ImporteTmp("2000"));

    // A deleted line that a closing took meanwhile is not deleted either.
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = NULL WHERE idDetalle = :d", {{"d", libre}});
    // A fresh module, because `dm` still holds the refused change. In this one the deletion is the
    // only thing pending.
    TDMAlquilerTemporal borrar(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(borrar.Abrir(ModoEdicion::Modificacion, id));
    ASSERT_TRUE(borrar.qAlquilerDet.Localizar("idDetalle", libre));
    borrar.BorrarPago();
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = (SELECT MAX(idCierre) FROM CierresDeCaja) "
                    "WHERE idDetalle = :d",
                    {{"d", libre}});
    EXPECT_THROW(borrar.Grabar(UnaClave()), ErrorVardelia);
    // Both payments are still there, so the line deleted in memory was not removed from the table.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a", {{"a", id}}), 2);
}

TEST_F(TemporarioEstadiaBD, EliminarEnUnaTransaccionYSoloSinPagosTomados)
{
    const int id = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    // This stay has a payment and an extra service, so deleting it has lines to remove in both
    // detail tables.
    PagoEstadia(id, "1000", "10");
    con().Modificar("INSERT INTO AlquilerTemporalExtras (idAlquilerTmp, descripcion, monto, idEmpresa) "
                    "VALUES (:a, 'Ropa blanca', 30000, :e)",
                    {{"a", id}, {"e", idEmpresa}});
    const int tomada = Estadia(QDate(2024, 6, 20), QDate(2024, 6, 22), 3);
    PagoEstadia(tomada, "1000", "10");
    // One payment in a closing out of two is enough to keep the whole stay from being deleted.
    const int cerrado = PagoEstadia(tomada, "500", "10");
    con().Modificar("UPDATE AlquilerTemporalDet SET idCierre = :c WHERE idDetalle = :d",
                    {{"c", CierreDeCaja()}, {"d", cerrado}});

    EXPECT_FALSE(TDMAlquilerTemporal::MotivoNoEliminable(con(), ContextoDeTrabajo::Actual(), tomada).isEmpty());
    EXPECT_THROW(TDMAlquilerTemporal::Eliminar(con(), ContextoDeTrabajo::Actual(), tomada), ErrorVardelia);
    // The free payment must survive too. Deleting the lines one by one until the closed one
    // stopped the work would leave 1 here.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a", {{"a", tomada}}), 2);

    // The same stay is deleted further down, so the refusal here comes from the missing permission
    // alone.
    UsuarioActual.permiteBaja = false;
    EXPECT_THROW(TDMAlquilerTemporal::Eliminar(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    // The permission is a global that outlasts the call. If it were not given back, the deletion
    // below would be refused as well.
    UsuarioActual.permiteBaja = true;
    EXPECT_TRUE(TDMAlquilerTemporal::MotivoNoEliminable(con(), ContextoDeTrabajo::Actual(), id).isEmpty());
    TDMAlquilerTemporal::Eliminar(con(), ContextoDeTrabajo::Actual(), id);
    // The lines must go with their stay, or payments and services would be left pointing to a stay
    // that does not exist.
    for (const char *sql : {"SELECT COUNT(*) FROM AlquilerTemporalEnc WHERE idAlquiler = :a",
                            "SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a",
                            "SELECT COUNT(*) FROM AlquilerTemporalExtras WHERE idAlquilerTmp = :a"})
        EXPECT_EQ(Cuenta(sql, {{"a", id}}), 0) << sql;
    // Deleting it again finds no stay and says so with ErrorConcurrencia, as when another desk got
    // there first, instead of passing in silence.
    EXPECT_THROW(TDMAlquilerTemporal::Eliminar(con(), ContextoDeTrabajo::Actual(), id), ErrorConcurrencia);
}

TEST_F(TemporarioEstadiaBD, DisponibilidadNochePorNoche)
{
    Estadia(QDate(2024, 6, 11), QDate(2024, 6, 12), 4); // cancelled, under the reserved one
    const int reservada = Estadia(QDate(2024, 6, 10), QDate(2024, 6, 13), 1);
    con().Modificar("UPDATE AlquilerTemporalEnc SET fechaUltimoEstado = :f, horaFin = '11:00' WHERE idAlquiler = :a",
                    {{"f", QDate(2024, 6, 2)}, {"a", reservada}});
    // Another agency's rows never show.
    const int otra = OtraEmpresa();
    // The other agency's stay takes the night of 9 June, so the first night of the list would come
    // out occupied if its rows were not filtered.
    Estadia(QDate(2024, 6, 9), QDate(2024, 6, 10), 2, 0, otra);

    // The last date is not included: from 9 to 14 June gives five nights, the 9th to the 13th.
    const auto noches = Temporarios::Disponibilidad(con(), idEmpresa, inmueble, QDate(2024, 6, 9), QDate(2024, 6, 14));
    ASSERT_EQ(noches.size(), 5);
    EXPECT_EQ(noches[0].dia, QDate(2024, 6, 9));
    EXPECT_EQ(noches[0].estado, "Disponible");
    // A night that no stay takes has -1 as its state.
    EXPECT_EQ(noches[0].idEstado, -1);
    // The nights of 10, 11 and 12 June. On the 11th the cancelled stay lies under the reserved
    // one, and the reserved one must be shown. The text joins the date of the state, 2 June, with
    // the day and hour of exit.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(noches[i].estado, "Reservado el 02/06/2024 Egreso: 13/06/2024 -11:00") << i;
        EXPECT_EQ(noches[i].idEstado, 1);
        EXPECT_EQ(noches[i].inmueble, "TM01");
    }
    // The exit day's night is free; it tells when the stay before leaves.
    EXPECT_EQ(noches[4].dia, QDate(2024, 6, 13));
    // The night of 13 June is free for another stay even though the reserved one leaves that day
    // at 11:00. The notice tells the next client's desk from what hour the property is empty.
    EXPECT_EQ(noches[4].idEstado, -1);
    EXPECT_EQ(noches[4].estado, "Disponible - Egreso de la estadía anterior: 13/06/2024 -11:00");
    // One night lists one day.
    EXPECT_EQ(Temporarios::Disponibilidad(con(), idEmpresa, inmueble, QDate(2024, 6, 20), QDate(2024, 6, 21)).size(),
              1);
}

}
