/*
 * Runs rental reservations against a test database, from the engine that saves, cancels and
 * deletes them to the list, the editor and the printed receipt. Nueva() builds a reservation in
 * memory and ReservasAlquiler::Grabar stores it, writing the new ids back into the same struct.
 * The tests then read the tables directly to compare three things that must move together: the
 * reservation, the state of its property and the cash book row of its deposit. Windows are driven
 * through their own action methods, and dialogs are caught by hooks installed before the action
 * that opens them. The last test needs a second connection, to make two saves meet.
 */
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/ChoquesInforme.h"
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/DMAlquiler.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/ui/VistaPrevia.h"
#include "rentals/prints/ImpresionReservaAlquiler.h"
#include "rentals/windows/ReservaDeAlquilerABM.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "rentals/windows/ReservasDeAlquiler.h"
#include "rentals/interface/RegistroAlquileres.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include "FrameWork/Componentes/DBSortGrid.h"
#include <QTest>

namespace {

// Gives each test one owner, one future tenant and two properties offered for rent, RA01 and RA02.
// The second property serves where a reservation moves, or where two must exist at once, since a
// reserved property cannot be reserved again.
class ReservaAlquilerBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        // The base prepares the connection, so it runs first; if it failed or skipped the test,
        // the inserts below must not be attempted.
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Results depend on this moment: the cash row is expected at 11:15 on 5 June 2024, the
        // same date Nueva() gives the reservation.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(11, 15)));
        // These are globals that outlive a test. One test below turns permiteAlta off and does not
        // restore it, so the rights have to be granted again here.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        SoloLectura = false;
        propietario = Persona("Dueño Reserva");
        inquilino = Persona("Futuro Inquilino");
        DatosInmueble di;
        di.codigo = "RA01";
        inmueble = Inmueble(propietario, di);
        OperacionAlquiler(inmueble, "90000");
        // The same data is reused with just the code changed, so both properties are alike apart
        // from their code and their rent.
        di.codigo = "RA02";
        otro = Inmueble(propietario, di);
        OperacionAlquiler(otro, "70000");
    }

    QVariant Dato(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p); }
    int Estado(int idInmueble)
    {
        return Dato("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", idInmueble}}).toInt();
    }
    // A missing row also reads as not active, because toInt() of an invalid QVariant is 0. Where
    // deletion matters, check Reservas() as well.
    bool Activa(int idReserva)
    {
        return Dato("SELECT activa FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", idReserva}}).toInt() == 1;
    }
    // Counts the whole table without a filter, so the expected numbers hold because a test starts
    // with no reservations.
    int Reservas() { return Dato("SELECT COUNT(*) FROM ReservasDeAlquiler").toInt(); }

    // Builds a reservation without storing it; idInm 0 means the RA01 property. It has two agreed
    // expenses, a sealing of 15 000 and the deposit as a deduction, so a deposit of 20 000 totals
    // 15 000 - 20 000 = -5 000. The deduction line is present even when the deposit is 0, which
    // leaves two detail lines in either case.
    ReservasAlquiler::Reserva Nueva(const char *deposito, bool caja, int idInm = 0)
    {
        ReservasAlquiler::Reserva r;
        r.fecha = QDate(2024, 6, 5);
        r.fechaFirmaContrato = QDate(2024, 6, 20);
        r.idPersona = inquilino;
        r.idInmueble = idInm ? idInm : inmueble;
        r.montoReserva = Importe::DesdeTexto(deposito);
        r.incluirEnCaja = caja;
        ReservasAlquiler::Gasto sellado;
        sellado.descripcion = "Sellado";
        sellado.monto = Importe::DesdeTexto("15000");
        sellado.cobrarEnNroPago = 1;
        ReservasAlquiler::Gasto descuento;
        // The contract test finds the deduction again by this type, as idTipoGastoContrato = 6, so
        // both numbers must change together.
        descuento.idTipo = 6;
        descuento.descripcion = "Reserva";
        descuento.monto = -r.montoReserva;
        descuento.cobrarEnNroPago = 1;
        r.gastos = {sellado, descuento};
        return r;
    }

    // Puts one cash movement inside a closing by writing the tables directly, with no cash window
    // involved. The movement must exist already, otherwise the UPDATE touches no row and the
    // reservation stays unblocked.
    void CerrarCaja(int idEntradaSalida)
    {
        const int cierre = Dato("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES (1, :e) RETURNING idCierre",
                                {{"e", idEmpresa}})
                               .toInt();
        con().Modificar("UPDATE ENTRADA_SALIDA SET idCierre = :c WHERE idEntradaSalida = :m",
                        {{"c", cierre}, {"m", idEntradaSalida}});
    }

    int propietario = 0;
    int inquilino = 0;
    int inmueble = 0;
    int otro = 0;
};

// A reservation with its deposit in the cash book, turned into a contract:
// the property goes available -> reserved -> rented, the deposit's income
// stays, and the contract deducts the deposit.
TEST_F(ReservaAlquilerBD, DeReservaAContrato)
{
    // Not const: Grabar fills in idEntradaSalida, which the checks below use to find the cash row.
    auto r = Nueva("20000", true);
    // The description passed here ends up in the cash row's concept, after "Reserva de alquiler -
    // ".
    const int id = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "(RA01) Depto En Calle 7 1234", UnaClave());
    ASSERT_GT(id, 0);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.ReservadoAlquiler);
    EXPECT_TRUE(Activa(id));
    ASSERT_GT(r.idEntradaSalida, 0);
    EXPECT_EQ(Dato("SELECT idEntradaSalida FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", id}}).toInt(),
              r.idEntradaSalida);
    QSqlQuery caja = con().Ejecutar("SELECT Movimiento, Monto, Concepto, Fecha, Hora FROM ENTRADA_SALIDA "
                                    "WHERE idEntradaSalida = :m",
                                    {{"m", r.idEntradaSalida}});
    ASSERT_TRUE(caja.next());
    EXPECT_EQ(caja.value(0).toString(), "E");
    EXPECT_EQ(LeerImporte(caja.value(1)), Importe::DesdeTexto("20000"));
    EXPECT_EQ(caja.value(2).toString(), "Reserva de alquiler - (RA01) Depto En Calle 7 1234");
    EXPECT_EQ(LeerFecha(caja.value(3)), QDate(2024, 6, 5));
    EXPECT_EQ(caja.value(4).toString(), "11:15");
    // Loaded back from the database, so it proves that both lines were stored with their signs: 15
    // 000 - 20 000.
    EXPECT_EQ(ReservasAlquiler::Total(ReservasAlquiler::Cargar(con(), ContextoDeTrabajo::Actual(), id).gastos),
              Importe::DesdeTexto("-5000"));

    // The contract made from it.
    Dataset acordados;
    // The agreed expenses are read as a dataset because that is what CargarGastosDeReserva takes;
    // the parameter has to be set before opening.
    acordados.SetSQL("Select * from ReservasDeAlquilerDet where idReserva = :idReserva");
    acordados.SetParametro("idReserva", id);
    acordados.Abrir(con());
    TDMAlquiler dm(ContextoDeTrabajo::Actual());
    dm.SetConexion(&con());
    // Opens a new contract record; the property, the tenant and the fields set below all go into
    // it before Grabar.
    ASSERT_TRUE(dm.Abrir(ModoEdicion::Alta, 0));
    TInmueble i(&con(), idEmpresa);
    i.Cargar(inmueble);
    dm.SetInmueble(i);
    TPersona p(&con(), idEmpresa);
    p.Cargar(inquilino);
    dm.SetInquilino(p);
    dm.qAlquiler.SetValor("fecha", QDate(2024, 6, 20));
    dm.qAlquiler.SetValor("duracionContrato", 24);
    dm.qAlquiler.SetValor("diaVto", 10);
    dm.qAlquiler.SetValor("numCarpeta", 15);
    // Ties the contract to the reservation. It has to come before Grabar, which in the same save
    // closes the reservation and stores the contract's id in it.
    dm.SetReserva(id);
    dm.CargarGastosDeReserva(acordados);
    dm.Grabar(UnaClave());
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Alquilado);
    EXPECT_FALSE(Activa(id));
    EXPECT_EQ(Dato("SELECT idAlquiler FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", id}}).toInt(),
              dm.IdGuardado());
    // The deduction reaches the contract still negative, so the tenant is credited with the 20 000
    // already paid.
    EXPECT_EQ(LeerImporte(Dato("SELECT monto FROM GastosNuevoAlquiler WHERE idAlquiler = :a AND "
                               "idTipoGastoContrato = 6",
                               {{"a", dm.IdGuardado()}})),
              Importe::DesdeTexto("-20000"));
    // Looked up by its id, so this is the same income row as before and not one written anew by
    // the contract.
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idEntradaSalida = :m", {{"m", r.idEntradaSalida}})
                  .toInt(),
              1);
    // A closed reservation of a rented property is neither cancelled nor deleted.
    EXPECT_THROW(ReservasAlquiler::Cancelar(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    EXPECT_THROW(ReservasAlquiler::Eliminar(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    EXPECT_EQ(Reservas(), 1);
}

// Cancel, delete and modify keep the property's state and the cash row in
// step with the reservation.
TEST_F(ReservaAlquilerBD, CancelarEliminarYModificar)
{
    auto r = Nueva("0", false);
    const int id = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "x", UnaClave());
    // With no deposit for the cash book the id stays 0, meaning that the reservation has no cash
    // row.
    EXPECT_EQ(r.idEntradaSalida, 0);
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt(), 0);
    // A property already reserved is not reserved twice.
    auto segunda = Nueva("0", false);
    // The count after the refusal shows that the failed save left no reservation behind.
    EXPECT_THROW(ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), segunda, "x", UnaClave()), ErrorVardelia);
    EXPECT_EQ(Reservas(), 1);

    ReservasAlquiler::Cancelar(con(), ContextoDeTrabajo::Actual(), id);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible);
    EXPECT_FALSE(Activa(id));
    EXPECT_THROW(ReservasAlquiler::Cancelar(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia) << "already cancelled";
    // A closed reservation of an available property is deleted, state untouched.
    ReservasAlquiler::Eliminar(con(), ContextoDeTrabajo::Actual(), id);
    EXPECT_EQ(Reservas(), 0);
    // The expense lines go with their reservation, so none is left orphaned.
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ReservasDeAlquilerDet").toInt(), 0);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible);

    // Moving an open reservation to another property frees the first, and the
    // deposit's income follows the deposit.
    auto m = Nueva("10000", true);
    const int id2 = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), m, "uno", UnaClave());
    m.idInmueble = otro;
    m.montoReserva = Importe::DesdeTexto("12000");
    // Drops the deduction and keeps the sealing. The detail count of 1 further down shows that
    // saving replaces the stored lines: appending would have given 3.
    m.gastos.removeLast();
    // The first save put the reservation's id in m, so this one updates that reservation instead
    // of adding another. Its old property has to be released and the new one taken in the same
    // save.
    ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), m, "dos", UnaClave());
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible);
    EXPECT_EQ(Estado(otro), EstadosInmueble.ReservadoAlquiler);
    EXPECT_EQ(LeerImporte(Dato("SELECT Monto FROM ENTRADA_SALIDA WHERE idEntradaSalida = :m",
                               {{"m", m.idEntradaSalida}})),
              Importe::DesdeTexto("12000"));
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ReservasDeAlquilerDet WHERE idReserva = :r", {{"r", id2}}).toInt(), 1);

    // Once its income is inside a closed cash the reservation is frozen.
    CerrarCaja(m.idEntradaSalida);
    EXPECT_EQ(ReservasAlquiler::MotivoBloqueo(con(), ContextoDeTrabajo::Actual(), id2), ReservasAlquiler::kCajaCerrada);
    // Even a change in the notes alone is refused, though it would not alter the amount in the
    // closed cash.
    m.obs = "cambio";
    EXPECT_THROW(ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), m, "dos", UnaClave()), ErrorVardelia);
    EXPECT_THROW(ReservasAlquiler::Eliminar(con(), ContextoDeTrabajo::Actual(), id2), ErrorVardelia);
    EXPECT_EQ(Reservas(), 1);
    EXPECT_EQ(Estado(otro), EstadosInmueble.ReservadoAlquiler);
    // Cancelling leaves the cash row alone, so it is still allowed.
    ReservasAlquiler::Cancelar(con(), ContextoDeTrabajo::Actual(), id2);
    EXPECT_EQ(Estado(otro), EstadosInmueble.Disponible);

    // Without rights nothing is written.
    UsuarioActual.permiteAlta = false;
    // The property is available again at this point, so the missing right is what is left to cause
    // the refusal.
    auto sinDerecho = Nueva("0", false);
    EXPECT_THROW(ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), sinDerecho, "x", UnaClave()), ErrorVardelia);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible);
}

// Checks the messages without saving anything: the ids 1 and 0 stand just for chosen and not
// chosen, and need not exist in the database.
TEST_F(ReservaAlquilerBD, ValidacionDelEditor)
{
    struct Caso {
        const char *codigo;
        int idInmueble;
        int idPersona;
        bool caja;
        const char *deposito;
        QStringList lineas;
    };
    // A deposit of 0 is accepted unless it is to go into the cash book. The last case fails on all
    // three points and fixes the order of the messages: property, tenant, deposit.
    const std::vector<Caso> casos = {
        {"RA01", 1, 1, false, "0", {}},
        {" ", 0, 1, false, "0", {"- Debe indicar el inmueble a reservar."}},
        {"RA01", 1, 0, false, "0", {"- Debe indicar el inquilino."}},
        {"RA01", 1, 1, true, "0", {"- Debe indicar el monto de reserva."}},
        {"", 0, 0, true, "0",
         {"- Debe indicar el inmueble a reservar.", "- Debe indicar el inquilino.",
          "- Debe indicar el monto de reserva."}},
    };
    for (const Caso &c : casos) {
        ReservasAlquiler::Reserva r;
        r.idInmueble = c.idInmueble;
        r.idPersona = c.idPersona;
        r.incluirEnCaja = c.caja;
        r.montoReserva = Importe::DesdeTexto(c.deposito);
        EXPECT_EQ(ReservasAlquiler::Validar(r, c.codigo), c.lineas) << c.codigo;
    }
}

// The list cancels a reservation after its question and shows closed ones
// only when asked.
TEST_F(ReservaAlquilerBD, ListadoCancelaYFiltra)
{
    auto r = Nueva("0", false);
    const int id = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "x", UnaClave());
    TFReservasDeAlquiler lista;
    lista.SetConexion(&con());
    lista.ensurePolished();
    lista.AProcesarExecute();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 1);
    EXPECT_EQ(lista.IdReservaActual(), id);
    EXPECT_TRUE(lista.ACancelarReserva->isEnabled());
    lista.ACancelarReservaExecute();
    EXPECT_FALSE(Activa(id));
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.Disponible);
    bool aviso = false;
    // Looks through all the recorded messages, so the notice may come before or after others.
    for (const auto &m : mensajes)
        aviso = aviso || m.texto == "Se canceló la reserva correctamente";
    EXPECT_TRUE(aviso);
    // No AProcesarExecute() in between: the list has to read again by itself after cancelling.
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 0) << "only open reservations at first";
    lista.CBSoloActivas->setChecked(false);
    lista.AProcesarExecute();
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    EXPECT_FALSE(lista.ACancelarReserva->isEnabled());
}

// "Cancelar Reserva" and "Generar contrato de alquiler" follow the current
// row however it changes: a search that leaves an open reservation enables
// them, the arrow keys moving onto a closed one disable them and back onto
// the open one enable them again. The list has no print.
TEST_F(ReservaAlquilerBD, AccionesSiguenALaFilaActual)
{
    // The closed reservation is on RA02 and the open one on RA01, so that a search by property
    // code can single out the open one.
    auto cerrada = Nueva("0", false, otro);
    const int idCerrada = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), cerrada, "x", UnaClave());
    ReservasAlquiler::Cancelar(con(), ContextoDeTrabajo::Actual(), idCerrada);
    auto abierta = Nueva("0", false);
    const int idAbierta = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), abierta, "x", UnaClave());
    TFReservasDeAlquiler lista;
    lista.SetConexion(&con());
    // The window must be shown for the next checks to mean something: a child widget of a hidden
    // window reports isVisible() false whatever its own setting.
    lista.show();
    EXPECT_FALSE(lista.AImprimir->isVisible());
    EXPECT_FALSE(lista.TB_Imprimir->isVisible());
    // A real click, since setChecked() does not emit clicked(). The two rows must appear without
    // calling AProcesarExecute().
    QTest::mouseClick(lista.CBSoloActivas, Qt::LeftButton);
    ASSERT_FALSE(lista.CBSoloActivas->isChecked());
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    // Both actions must agree whenever this is called, so returning the state of one is enough.
    auto habilitadas = [&] {
        EXPECT_EQ(lista.ACancelarReserva->isEnabled(), lista.AGenerarContratoAlquiler->isEnabled());
        return lista.ACancelarReserva->isEnabled();
    };
    ASSERT_EQ(lista.IdReservaActual(), idCerrada);
    EXPECT_FALSE(habilitadas());
    lista.AplicarBusqueda("I.codigo", "RA01");
    ASSERT_EQ(lista.IdReservaActual(), idAbierta);
    EXPECT_TRUE(habilitadas()) << "greyed on an open reservation after the search";
    // An empty text removes the filter and brings the closed reservation back.
    lista.AplicarBusqueda("I.codigo", "");
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    lista.DBSG->setFocus(Qt::OtherFocusReason);
    // With two rows, the closed one first, Up lands on the closed one whichever row was current;
    // Down then reaches the open one, and Up returns.
    for (const Qt::Key tecla : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(lista.DBSG, tecla);
        const bool enLaAbierta = lista.IdReservaActual() == idAbierta;
        EXPECT_EQ(lista.IdReservaActual(), tecla == Qt::Key_Up ? idCerrada : idAbierta);
        EXPECT_EQ(habilitadas(), enLaAbierta);
    }
}

// The editor reserves the property typed, with its deposit discount line.
TEST_F(ReservaAlquilerBD, EditorReservaElInmueble)
{
    TFReservaDeAlquilerABM editor;
    editor.SetConexion(&con());
    editor.Inicializar("A", 0);
    EXPECT_EQ(editor.Panel3->text(), "Nueva Reserva");
    // Typing the code must load the property, as the owner's name shows before anything is saved.
    editor.SetCodigoInmueble("RA01");
    EXPECT_EQ(editor.LPropietario->text(), "Dueño Reserva");
    editor.SetInquilino(inquilino);
    EXPECT_EQ(editor.LInquilino->text(), "Futuro Inquilino");
    editor.MFEMonto->SetImporte(Importe::DesdeTexto("30000"));
    editor.CBIncluirEnCaja->setChecked(true);
    ReservasAlquiler::Gasto g;
    g.idTipo = 6;
    g.descripcion = "Reserva";
    g.monto = Importe::DesdeTexto("-30000");
    editor.AgregarGasto(g);
    // The total adds up the expense lines alone. The deposit of 30 000 typed above does not count
    // by itself, so the deduction gives -30 000 and not 0.
    EXPECT_EQ(editor.Total(), Importe::DesdeTexto("-30000"));
    editor.AAceptarExecute();
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.ReservadoAlquiler);
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E'").toInt(), 1);

    // Read only, it shows the stored reservation.
    TFReservaDeAlquilerABM detalle;
    // A second window, opened with the stored id, so what it shows comes from the database and not
    // from the editor's controls.
    detalle.SetConexion(&con());
    detalle.Inicializar("D", editor.IdReserva());
    EXPECT_EQ(detalle.Panel3->text(), "Detalle de Reserva");
    EXPECT_EQ(detalle.ECodigoInm->text(), "RA01");
    EXPECT_FALSE(detalle.ECodigoInm->isEnabled());
    EXPECT_EQ(detalle.Total(), Importe::DesdeTexto("-30000"));
}

// The read-only window previews the reservation's own receipt: the tenant,
// the deposit in words, the property and its rent, each agreed expense with
// its amount, the notes and the total shown; without deposit "Sin adelanto".
TEST_F(ReservaAlquilerBD, ReciboDeLaReserva)
{
    con().Modificar("UPDATE Personas SET CUIT = '20-12345678-9' WHERE idPersona = :p", {{"p", inquilino}});
    auto r = Nueva("30000", false);
    r.obs = "Firma con garante";
    const int id = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "x", UnaClave());
    TFReservaDeAlquilerABM detalle;
    detalle.SetConexion(&con());
    detalle.Inicializar("D", id);
    EXPECT_FALSE(detalle.TBImprimir->isHidden());
    // Filled by the hook while the preview is open, and used after it closes. The hook has to be
    // in place before APreviewExecute().
    PaginasInforme paginas;
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        paginas = static_cast<VistaPrevia &>(d).Paginas();
        return int(QDialog::Rejected);
    });
    detalle.APreviewExecute();
    QStringList t;
    for (const PaginaMaquetada &p : paginas)
        t << p.Textos();
    // contains() compares whole texts, not fragments. Descriptions and amounts are therefore
    // expected as two-line blocks in the same order, and the total of 15 000 - 30 000 = -15 000 as
    // a text of its own.
    for (const QString &s : {QStringLiteral("Reserva de alquiler"), QStringLiteral("Futuro Inquilino"),
                             QStringLiteral("20-12345678-9"), ImporteEnLetras(Importe::DesdeTexto("30000")),
                             QStringLiteral("90.000,00"), QStringLiteral("Sellado\nReserva"),
                             QStringLiteral("15.000,00\n-30.000,00"), QStringLiteral("Firma con garante"),
                             QStringLiteral("-15.000,00"), QStringLiteral("05/06/2024"),
                             QStringLiteral("Firma y aclaración")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.join('|').toStdString();
    // The lookahead leaves out the title "Reserva de alquiler", which would otherwise match too.
    EXPECT_EQ(t.filter(QRegularExpression("^Reserva de (?!alquiler)")).size(), 1) << "the concept with the address";
    // No text runs into another (names and descriptions may be cut at their box).
    const QStringList choques =
        ChoquesInforme::EnPaginas(paginas, QRegularExpression("^(QRLNombreEmpresa|QRLTelefono|QRLInquilino|"
                                                              "QRLDireccion|QRLConcepto|QRLImporteLetras|QRLObs)$"));
    EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);

    // On the other property, because the first one is still reserved by the reservation above.
    auto sinDeposito = Nueva("0", false, otro);
    const int sin = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), sinDeposito, "x", UnaClave());
    TFImpresionReservaAlqGenerico recibo;
    recibo.CargarReserva(sin, &con());
    EXPECT_EQ(recibo.QRLImporteLetras->texto, "Sin adelanto");
    Modal::Desenganchar("VistaPrevia");
}

// The receipt prints each expense's amount on its description's line (the
// first one of a description that takes several), not in a block apart.
TEST_F(ReservaAlquilerBD, ReciboConCadaImporteEnLaLineaDeSuGasto)
{
    auto r = Nueva("30000", false);
    ReservasAlquiler::Gasto largo;
    // As wide as the 50 characters the line holds can be: two lines.
    largo.descripcion = QString(24, QLatin1Char('W')) + QLatin1Char(' ') + QString(25, QLatin1Char('W'));
    largo.monto = Importe::DesdeTexto("20000");
    largo.cobrarEnNroPago = 1;
    // Placed between the other two so that its second line pushes "Reserva" down to the fourth.
    // The amounts need a blank line there to stay level; at the end of the list a misalignment
    // would not show.
    r.gastos.insert(1, largo);
    const int id = ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), r, "x", UnaClave());
    TFImpresionReservaAlqGenerico recibo;
    recibo.CargarReserva(id, &con());
    const PaginasInforme paginas = recibo.Maquetar();
    ASSERT_FALSE(paginas.empty());
    const ElementoMaquetado *gastos = paginas.front().Buscar("QRMGastos");
    const ElementoMaquetado *importes = paginas.front().Buscar("QRMImportes");
    ASSERT_NE(gastos, nullptr);
    ASSERT_NE(importes, nullptr);
    // Three expenses give three lines if none wraps, and then the heights would match without
    // proving anything.
    ASSERT_GT(gastos->lineas.size(), 3) << "the long description takes more than one line";
    // Height of the first line that starts with the given text, or -1 if there is none. For
    // "Reserva", at index 3, it is the top of the box plus 3 line heights. Lines are trimmed
    // because amounts may be padded, and an empty text is refused because every line starts with
    // it.
    auto alturaDe = [](const ElementoMaquetado &m, const QString &comienzo) {
        for (int i = 0; i < m.lineas.size(); ++i)
            if (!comienzo.isEmpty() && m.lineas[i].trimmed().startsWith(comienzo))
                return m.rect.top() + i * m.altoLinea;
        return -1.0;
    };
    struct Esperado {
        const char *descripcion;
        const char *importe;
    };
    // 15 000 sealing, 20 000 fees, the deposit deducted.
    for (const Esperado &e : {Esperado{"Sellado", "15.000,00"}, Esperado{"WWWWWWWWWW", "20.000,00"},
                              Esperado{"Reserva", "-30.000,00"}}) {
        SCOPED_TRACE(e.descripcion);
        const double yDescripcion = alturaDe(*gastos, QString::fromUtf8(e.descripcion));
        const double yImporte = alturaDe(*importes, QString::fromUtf8(e.importe));
        // Without these two checks, a description and an amount both missing would compare -1 with
        // -1 and pass.
        ASSERT_GE(yDescripcion, 0);
        ASSERT_GE(yImporte, 0);
        EXPECT_NEAR(yImporte, yDescripcion, 0.01)
            << "descriptions: " << gastos->lineas.join('|').toStdString()
            << "\namounts: " << importes->lineas.join('|').toStdString();
    }
}

// Two desks reserve the same property at once: the other desk's save is
// under way (its transaction not yet committed) when this desk saves. The
// property row is locked inside the save, so this desk waits, then finds the
// property reserved and refuses; one reservation, one deposit income, the
// property reserved once.
TEST_F(ReservaAlquilerBD, DosPuestosReservanElMismoInmuebleYSoloUnoGraba)
{
    // Declared outside the other desk's work so that the id Grabar writes into it can be compared
    // with the surviving row at the end.
    ReservasAlquiler::Reserva suya = Nueva("20000", true);
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto r = carrera.RetieneOtroPuesto(
        QStringLiteral("OtroPuestoReserva"),
        [&](Conexion &otra) {
            // Opened around the save, so the lock on the property row lasts beyond Grabar, until
            // Confirmar.
            Transaccion t(otra);
            ReservasAlquiler::Grabar(otra, ContextoDeTrabajo::Actual(), suya, "Calle 7 1234", UnaClave());
            // Held, its transaction open, until this desk waits for it.
            carrera.Retener();
            t.Confirmar();
        },
        con(), [&] {
            // A different deposit from the other desk's 20 000, so the amount in the cash book
            // tells which save was kept.
            ReservasAlquiler::Reserva mia = Nueva("30000", true);
            try {
                ReservasAlquiler::Grabar(con(), ContextoDeTrabajo::Actual(), mia, "Calle 7 1234", UnaClave());
                ADD_FAILURE() << "the same property was reserved twice";
            } catch (const ErrorVardelia &e) {
                // The exact message matters: a lock or connection error would also stop the save,
                // but not because the property was found reserved.
                EXPECT_EQ(e.Mensaje(), "El inmueble no se encuentra disponible para reservar.");
            }
        });
    // Had this desk started after the other one finished, the refusal would look the same; this
    // confirms that the two saves really overlapped.
    EXPECT_EQ(r.encuentro, CarreraEntrePuestos::Encuentro::Espero) << "this desk did not wait for the other one's lock";
    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    EXPECT_EQ(Reservas(), 1);
    EXPECT_EQ(Dato("SELECT idReserva FROM ReservasDeAlquiler").toInt(), suya.idReserva);
    EXPECT_EQ(Estado(inmueble), EstadosInmueble.ReservadoAlquiler);
    EXPECT_EQ(Dato("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt(), 1) << "one deposit income";
    EXPECT_EQ(Importe::DesdeVariant(Dato("SELECT Monto FROM ENTRADA_SALIDA")), Importe::DesdeTexto("20000"));
}

}
