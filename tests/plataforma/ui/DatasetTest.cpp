/*
 * Exercises Dataset in two settings: against the Barrios table through a database fixture, and in
 * memory with rows loaded by hand. In the database tests a query is opened, edits are posted into
 * the dataset with SetValor and Publicar or Borrar, and nothing reaches the table until
 * AplicarActualizaciones runs inside a confirmed Transaccion. Later tests open a second connection
 * that changes rows between the read and the save, and expect ErrorConcurrencia with the pending
 * edits kept. The fixture shares one dataset and the company and locality ids that its statements
 * need.
 */
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QSignalSpy>
#include <QSqlQuery>

namespace {
// Hand-written statements, as opposed to the generated ones used further down. RETURNING brings
// back the key the database gave the new row, and :OLD_idBarrio carries the key as it was read.
// The fixture's SELECT has no idEmpresa column, so that value has to come from
// ParametrosActualizacion.
SentenciasActualizacion sentenciasBarrios()
{
    return {"INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES (:nombre, :idLocalidad, :idEmpresa) "
            "RETURNING idBarrio",
            "UPDATE Barrios SET nombre = :nombre WHERE idBarrio = :OLD_idBarrio AND idEmpresa = :idEmpresa",
            "DELETE FROM Barrios WHERE idBarrio = :OLD_idBarrio AND idEmpresa = :idEmpresa", "idBarrio"};
}
}

class DatasetBD : public BaseDePrueba
{
protected:
    // Takes ids that already exist, because Barrios refuses a locality that is not there. The
    // query and the writing statements keep separate parameters, so idEmpresa is given twice.
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before the connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
        idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
        ds.SetSQL("SELECT idBarrio, nombre, idLocalidad FROM Barrios WHERE idEmpresa = :idEmpresa ORDER BY nombre");
        ds.SetParametro("idEmpresa", idEmpresa);
        ds.SetSentencias(sentenciasBarrios());
        ds.ParametrosActualizacion().Set("idEmpresa", idEmpresa);
    }
    // Saves as a form would. If AplicarActualizaciones throws, Confirmar is skipped and the
    // exception reaches the test, which can then check that the table kept its earlier contents.
    void guardar()
    {
        Transaccion t(con());
        ds.AplicarActualizaciones(con());
        t.Confirmar();
    }
    // Counts the whole table with no company filter, so the expected numbers hold only if no other
    // rows are in Barrios.
    int enBase() { return con().Escalar("SELECT COUNT(*) FROM Barrios").toInt(); }

    Dataset ds;
    int idEmpresa = 0;
    int idLocalidad = 0;
};

// Two inserts are saved together, then an update and a delete, so one save has to handle different
// kinds of change.
TEST_F(DatasetBD, AltaModificacionYBajaConClaveLeida)
{
    ds.Abrir(con());
    EXPECT_TRUE(ds.Vacio());
    for (const char *nombre : {"Centro", "Norte"}) {
        ds.Agregar();
        ds.SetValor("NOMBRE", QString::fromUtf8(nombre)); // field names ignore case
        ds.SetValor("idLocalidad", idLocalidad);
        ds.Publicar();
    }
    EXPECT_TRUE(ds.HayCambios());
    guardar();
    EXPECT_FALSE(ds.HayCambios());
    ASSERT_EQ(enBase(), 2);
    // The current row is still the last one added, Norte. Its key was not set by the test, so a
    // value above 0 shows that the save copied the generated key into the row.
    const int idNorte = ds.Valor("idBarrio").toInt();
    EXPECT_GT(idNorte, 0);
    EXPECT_EQ(con().Escalar("SELECT nombre FROM Barrios WHERE idBarrio = :id", {{"id", idNorte}}).toString(), "Norte");

    // The rows stand in the order they were added: Centro is renamed and Norte, the last, is
    // deleted. Both statements depend on the keys obtained by the first save.
    ds.Primero();
    ds.SetValor("nombre", "Centro Histórico");
    ds.Publicar();
    ds.Ultimo();
    ds.Borrar();
    guardar();
    // Without an argument the dataset reads again over the connection it was opened with, so the
    // checks see what the table holds and not the edited rows.
    ds.Abrir();
    ASSERT_EQ(ds.CantidadFilas(), 1);
    EXPECT_EQ(ds.Valor("nombre").toString(), "Centro Histórico");
}

TEST_F(DatasetBD, GuardadoFallidoConservaLosCambiosYSePuedeReintentar)
{
    ds.Abrir(con());
    ds.Agregar();
    ds.SetValor("nombre", "Sur");
    ds.SetValor("idLocalidad", -12345); // no such locality: the foreign key refuses it
    ds.Publicar();
    // The refused insert must leave the connection usable, since the count on the next line runs
    // on it.
    EXPECT_THROW(guardar(), ErrorBaseDatos);
    EXPECT_EQ(enBase(), 0);
    EXPECT_TRUE(ds.HayCambios());
    // The row has to stay marked as inserted: the retry must send an INSERT, as an UPDATE would
    // find no such row.
    EXPECT_EQ(ds.EstadoDeFila(ds.FilaActual()), EstadoFila::Insertada);

    ds.SetValor("idLocalidad", idLocalidad);
    ds.Publicar();
    guardar();
    EXPECT_EQ(enBase(), 1);
    EXPECT_FALSE(ds.HayCambios());
}

// There are two levels of undo: CancelarEdicion drops values not yet posted, and
// CancelarActualizaciones drops posted changes not yet saved.
TEST_F(DatasetBD, CancelarEdicionYActualizacionesVuelveAlOriginal)
{
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Oeste', :l, :e)",
                    {{"l", idLocalidad}, {"e", idEmpresa}});
    ds.Abrir(con());
    ds.SetValor("nombre", "Cambiado");
    EXPECT_EQ(ds.Estado(), EstadoDataset::Editando);
    ds.CancelarEdicion();
    EXPECT_EQ(ds.Valor("nombre").toString(), "Oeste");

    // Stacks an update, an insert and a delete of the row already updated. Cancelling must remove
    // Nuevo and bring back the deleted row with Oeste, the value read, not Cambiado.
    ds.SetValor("nombre", "Cambiado");
    ds.Publicar();
    ds.Agregar();
    ds.SetValor("nombre", "Nuevo");
    ds.Publicar();
    ds.Primero();
    ds.Borrar();
    ds.CancelarActualizaciones();
    EXPECT_FALSE(ds.HayCambios());
    ASSERT_EQ(ds.CantidadFilas(), 1);
    EXPECT_EQ(ds.Valor("nombre").toString(), "Oeste");
}

TEST_F(DatasetBD, MaestroDetalleSigueLaFilaDelMaestro)
{
    // The master is declared first and so destroyed last, which keeps the pointer handed to
    // SetMaestro valid for as long as the detail lives.
    Dataset paises, provincias;
    paises.SetSQL("SELECT idPais FROM Paises ORDER BY idPais");
    provincias.SetSQL("SELECT idProvincia FROM Provincias WHERE idPais = :idPais");
    provincias.SetMaestro(&paises, {{"idPais", "idPais"}});
    paises.Abrir(con());
    provincias.Abrir(con());
    // Moving the master is enough: the detail is not reopened by hand, yet its row count must
    // follow the new :idPais.
    ASSERT_TRUE(paises.Localizar("idPais", 1));
    const int deArgentina = provincias.CantidadFilas();
    EXPECT_GE(deArgentina, 24);
    paises.Localizar("idPais", 2);
    EXPECT_EQ(provincias.CantidadFilas(),
              con().Escalar("SELECT COUNT(*) FROM Provincias WHERE idPais = 2").toInt());
    // Closing the master closes the detail too, so no rows of a former master row stay on view.
    paises.Cerrar();
    EXPECT_FALSE(provincias.Abierto());
}

// --- in-memory behaviour

TEST(Dataset, NavegacionMarcadoresYCamposCalculados)
{
    Dataset ds;
    ds.DefinirCampos({"id", "precio", "cantidad"});
    // The totals are 10 × 2 = 20, 5 × 3 = 15 and 7 × 0 = 0, which gives the sum of 35 checked
    // below.
    ds.CargarFilas({{1, 10, 2}, {2, 5, 3}, {3, 7, 0}});
    ds.AgregarCampoCalculado("total", [](const Dataset &d) {
        return d.Valor("precio").toInt() * d.Valor("cantidad").toInt();
    });
    int suma = 0;
    int vueltas = 0;
    for (ds.Primero(); !ds.Eof(); ds.Siguiente()) {
        suma += ds.Valor("total").toInt();
        ++vueltas;
    }
    EXPECT_EQ(vueltas, 3);
    EXPECT_EQ(suma, 35);
    // Reads row 1 by its index while the loop has left the cursor at the end, so the calculation
    // must use the row asked for and not the current one.
    EXPECT_EQ(ds.Valor(1, "total").toInt(), 15);

    ds.IrA(1);
    // The mark is taken on the row with id 2, at index 1. Inserting before the first row pushes it
    // to index 2, and the mark must still find it, so a mark follows the row and not the position.
    const auto marca = ds.Marca();
    ds.Primero();
    ds.Insertar(); // a row before the first one moves the others down
    ds.SetValor("id", 9);
    ds.Publicar();
    ASSERT_TRUE(ds.IrAMarca(marca));
    EXPECT_EQ(ds.Valor("id").toInt(), 2);
    EXPECT_THROW(ds.Valor("noexiste"), ErrorVardelia);
}

TEST(Dataset, ControlesDeshabilitadosAvisanUnaSolaVez)
{
    Dataset ds;
    ds.DefinirCampos({"id"});
    ds.CargarFilas({{1}, {2}, {3}});
    // The spy is connected before the controls are disabled, so a signal sent during the loop
    // would be counted.
    QSignalSpy espia(&ds, &Dataset::FilaActualCambiada);
    ds.DeshabilitarControles();
    for (ds.Primero(); !ds.Eof(); ds.Siguiente()) {
    }
    EXPECT_EQ(espia.count(), 0);
    ds.HabilitarControles();
    // The moves made while disabled are reported as a single change when the controls are enabled
    // again.
    EXPECT_EQ(espia.count(), 1);
}

TEST(Dataset, AntesDePublicarPuedeRechazarSinPerderLaEdicion)
{
    Dataset ds;
    ds.DefinirCampos({"nombre"});
    ds.CargarFilas({{"a"}});
    // The hook runs inside Publicar and sees the edited values. Throwing stops the post, and the
    // dataset must stay in Editando so the user can correct the value and post again.
    ds.AntesDePublicar = [](Dataset &d) {
        if (d.Valor("nombre").toString().isEmpty())
            throw ErrorVardelia("- El nombre es obligatorio.");
    };
    ds.SetValor("nombre", "");
    EXPECT_THROW(ds.Publicar(), ErrorVardelia);
    EXPECT_EQ(ds.Estado(), EstadoDataset::Editando);
    ds.SetValor("nombre", "b");
    ds.Publicar();
    EXPECT_EQ(ds.Estado(), EstadoDataset::Navegando);
    EXPECT_TRUE(ds.HayCambios());
}

// Statements generated from the table: only changed columns are written, and a
// row another desk changed or deleted since it was read is never overwritten.
TEST_F(DatasetBD, SentenciasGeneradasNoPisanElCambioDeOtroPuesto)
{
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Este', :l, :e)",
                    {{"l", idLocalidad}, {"e", idEmpresa}});
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Sur', :l, :e)",
                    {{"l", idLocalidad}, {"e", idEmpresa}});
    Dataset d;
    d.SetSQL("SELECT idBarrio, nombre, idLocalidad, idEmpresa FROM Barrios WHERE idEmpresa = :idEmpresa ORDER BY nombre");
    d.SetParametro("idEmpresa", idEmpresa);
    // Only the table and the key are named. With no SQL text given, the dataset has to build the
    // statements itself.
    SentenciasActualizacion s;
    s.tabla = "Barrios";
    s.campoClave = "idBarrio";
    d.SetSentencias(s);
    d.Abrir(con());
    ASSERT_EQ(d.CantidadFilas(), 2);

    // A second connection plays the other desk. No Transaccion is opened on it, and its changes
    // are visible to the first connection at once.
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("UPDATE Barrios SET nombre = 'Este Viejo' WHERE nombre = 'Este'");

    // The other desk changed the name: writing ours over it is refused, the edit kept.
    d.Localizar("nombre", "Este");
    d.SetValor("nombre", "Este Nuevo");
    d.Publicar();
    auto guardarD = [&] {
        Transaccion t(con());
        d.AplicarActualizaciones(con());
        t.Confirmar();
    };
    EXPECT_THROW(guardarD(), ErrorConcurrencia);
    EXPECT_TRUE(d.HayCambios());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Barrios WHERE nombre = 'Este Viejo'").toInt(), 1);

    // A column the other desk did not touch is written without disturbing its change.
    d.CancelarActualizaciones();
    // Reading again renews the values the save compares against; the earlier read still held Este,
    // which is no longer in the table.
    d.Abrir();
    d.Localizar("nombre", "Sur");
    // The column is set to itself, so the row is written again with equal values. The save must
    // still go through: a rewritten row is not by itself a conflict.
    otra.Modificar("UPDATE Barrios SET idLocalidad = idLocalidad WHERE nombre = 'Sur'");
    d.SetValor("nombre", "Sur Lejano");
    d.Publicar();
    guardarD();
    EXPECT_FALSE(d.HayCambios());

    // A row deleted meanwhile: the update changes nothing and is refused.
    d.Localizar("nombre", "Sur Lejano");
    otra.Modificar("DELETE FROM Barrios WHERE nombre = 'Sur Lejano'");
    d.SetValor("nombre", "Sur Otra Vez");
    d.Publicar();
    EXPECT_THROW(guardarD(), ErrorConcurrencia);
    EXPECT_TRUE(d.HayCambios());

    // A delete of a row already gone is refused too, not reported as done.
    d.CancelarActualizaciones();
    d.Abrir();
    d.Localizar("nombre", "Este Viejo");
    d.Borrar();
    // The delete is already posted when the other desk removes the row, so the dataset's own
    // DELETE matches nothing.
    otra.Modificar("DELETE FROM Barrios WHERE nombre = 'Este Viejo'");
    EXPECT_THROW(guardarD(), ErrorConcurrencia);
    EXPECT_TRUE(d.HayCambios());
}

// A row another desk changed after it was read is neither deleted nor
// overwritten, whether the dataset writes its own statements or was given
// them by hand (these name only the key in their condition): the save is
// refused with the stale-row message and the other desk's change stays.
TEST_F(DatasetBD, ElCambioDeOtroPuestoNoSeBorraNiSePisa)
{
    SentenciasActualizacion generadas;
    generadas.tabla = "Barrios";
    generadas.campoClave = "idBarrio";
    for (const auto &[caso, sentencias] : {std::pair{"generadas", generadas}, std::pair{"propias", sentenciasBarrios()}}) {
        SCOPED_TRACE(caso);
        // Each pass starts from the same two rows; the first one ends with a row named Mi cambio
        // that would spoil the count in the second.
        con().Modificar("DELETE FROM Barrios");
        for (const char *nombre : {"Norte", "Sur"})
            con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES (:n, :l, :e)",
                            {{"n", nombre}, {"l", idLocalidad}, {"e", idEmpresa}});
        ds.Cerrar();
        ds.SetSentencias(sentencias);
        ds.Abrir(con());
        ASSERT_EQ(ds.CantidadFilas(), 2);

        Conexion otra;
        otra.Abrir(Perfil(), UsuarioPg());
        otra.Modificar("UPDATE Barrios SET nombre = 'Norte Cambiado' WHERE nombre = 'Norte'");
        otra.Modificar("UPDATE Barrios SET nombre = 'Sur Cambiado' WHERE nombre = 'Sur'");

        // The dataset still finds Norte because it holds the values it read, although the table
        // now says Norte Cambiado.
        ds.Localizar("nombre", "Norte");
        ds.Borrar();
        try {
            guardar();
            ADD_FAILURE() << "se borró la fila que otro puesto cambió";
        } catch (const ErrorConcurrencia &e) {
            EXPECT_EQ(e.Mensaje(), "El registro fue modificado o eliminado desde otro puesto después de que se leyó. "
                                   "Ciérrelo y vuelva a abrirlo para ver sus datos actuales.");
        }
        EXPECT_TRUE(ds.HayCambios());
        // Drops the refused delete. Left pending, it would be sent again with the next save and
        // would cause the refusal expected there for the update of Sur.
        ds.CancelarActualizaciones();

        ds.Localizar("nombre", "Sur");
        ds.SetValor("nombre", "Mi cambio");
        ds.Publicar();
        EXPECT_THROW(guardar(), ErrorConcurrencia);
        ds.CancelarActualizaciones();

        QStringList nombres;
        QSqlQuery q = con().Ejecutar("SELECT nombre FROM Barrios ORDER BY nombre");
        while (q.next())
            nombres << q.value(0).toString();
        EXPECT_EQ(nombres, (QStringList{"Norte Cambiado", "Sur Cambiado"}));

        // Read again, the same edits go through.
        ds.Abrir();
        ds.Localizar("nombre", "Sur Cambiado");
        ds.SetValor("nombre", "Mi cambio");
        ds.Publicar();
        ds.Localizar("nombre", "Norte Cambiado");
        ds.Borrar();
        guardar();
        EXPECT_EQ(con().Escalar("SELECT nombre FROM Barrios").toString(), "Mi cambio");
        EXPECT_EQ(enBase(), 1);
    }
}

// A key of two columns: each write matches both, so it changes the one row.
TEST_F(DatasetBD, ClaveDeDosColumnas)
{
    con().Ejecutar("CREATE TABLE ClaveDoble (a INTEGER NOT NULL, b INTEGER NOT NULL, v VARCHAR(10),"
                   " PRIMARY KEY (a, b))");
    // The keys overlap on purpose. Matching only a = 1 when (1,2) is edited would also change
    // (1,1), and matching only b = 1 when (2,1) is deleted would also remove (1,1).
    for (const auto &[a, b] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}})
        con().Modificar("INSERT INTO ClaveDoble (a, b, v) VALUES (:a, :b, 'x')", {{"a", a}, {"b", b}});
    Dataset d;
    d.SetSQL("SELECT a, b, v FROM ClaveDoble ORDER BY a, b");
    SentenciasActualizacion s;
    s.tabla = "ClaveDoble";
    s.campoClave = "a,b";
    d.SetSentencias(s);
    d.Abrir(con());
    ASSERT_EQ(d.CantidadFilas(), 3);
    d.IrA(1);
    d.SetValor("v", "cambiado");
    d.Publicar();
    d.IrA(2);
    d.Borrar();
    // The database generates no key here, so the new row must be given both columns by hand.
    d.Agregar();
    d.SetValor("a", 3);
    d.SetValor("b", 3);
    d.SetValor("v", "nuevo");
    d.Publicar();
    {
        Transaccion t(con());
        d.AplicarActualizaciones(con());
        t.Confirmar();
    }
    QStringList filas;
    QSqlQuery q = con().Ejecutar("SELECT a, b, v FROM ClaveDoble ORDER BY a, b");
    while (q.next())
        filas << QString("%1%2%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    // Each text is a, b and v run together: (1,1) is untouched, (1,2) changed, (2,1) gone and
    // (3,3) added.
    EXPECT_EQ(filas, (QStringList{"11x", "12cambiado", "33nuevo"}));
}
