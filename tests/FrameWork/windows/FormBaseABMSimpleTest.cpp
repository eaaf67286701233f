/*
 * Drives a catalogue window against a test database through adding, modifying, deleting,
 * cancelling and closing. A small concrete window supplies the SQL, the code field and two edits,
 * while the fixture creates the tables, sets the user's rights and the clock, and has messages
 * recorded instead of shown. A typical test opens the window, starts an action that shows the
 * panel, fills the edits, accepts or cancels, and then compares the messages, the list and the
 * stored rows. The recorded messages pile up, so a test clears them before a step whose messages
 * it compares.
 */
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Migraciones.h"
#include "plataforma/Reloj.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Migraciones::Traducir replaces the @PK@ and @DATE@ marks to suit the database in use, so one
// script serves PostgreSQL and the alternative. The unique index covers codigo alone, without
// idEmpresa, so two companies cannot share a code. The foreign key is what makes a profession with
// persons impossible to delete.
const char *EsquemaCatalogo = R"(
CREATE TABLE PruebaProfesiones (
    idProfesion @PK@,
    codigo INTEGER NOT NULL,
    nombre VARCHAR(50) NOT NULL,
    abreviatura VARCHAR(10),
    fechaAlta @DATE@,
    fechaMod @DATE@,
    idUsuario INTEGER,
    idEmpresa INTEGER NOT NULL,
    estado VARCHAR(1)
);
CREATE UNIQUE INDEX ux_PruebaProfesiones_Codigo ON PruebaProfesiones (codigo);
CREATE TABLE PruebaPersonas (
    idPersona @PK@,
    idProfesion INTEGER NOT NULL,
    FOREIGN KEY (idProfesion) REFERENCES PruebaProfesiones (idProfesion)
);
)";

// A catalogue with codes, as the descendants write one.
class ListaProfesiones : public TFFormBaseABMSimpleMaxId
{
public:
    ListaProfesiones()
    {
        // The panel builds its title from this text: "Agregar Profesión" for a new row,
        // "Modificación de Profesión" for an existing one.
        LTitulo->setText("Profesión");
        // The window also reads its table name out of this text, so the word after FROM has to be
        // the real table.
        QTabla->SetSQL("SELECT idProfesion, codigo, nombre, abreviatura, fechaAlta, fechaMod, idUsuario, idEmpresa,"
                       " estado\nFROM PruebaProfesiones\nWHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa"
                       " ORDER BY codigo");
        SentenciasActualizacion s;
        // RETURNING hands back the key that the database generated, so that the new row in the
        // list has its idProfesion without being searched for.
        s.insertar = "INSERT INTO PruebaProfesiones (codigo, nombre, abreviatura, fechaAlta, idUsuario, idEmpresa,"
                     " estado) VALUES (:codigo, :nombre, :abreviatura, :fechaAlta, :idUsuario, :idEmpresa, :estado)"
                     " RETURNING idProfesion";
        // codigo is not among the columns set, which agrees with the panel disabling the code when
        // a row is modified.
        s.modificar = "UPDATE PruebaProfesiones SET nombre = :nombre, abreviatura = :abreviatura, fechaMod = :fechaMod,"
                      " idUsuario = :idUsuario, estado = :estado"
                      " WHERE idProfesion = :OLD_idProfesion AND idEmpresa = :idEmpresa";
        s.borrar = "DELETE FROM PruebaProfesiones WHERE idProfesion = :OLD_idProfesion AND idEmpresa = :OLD_idEmpresa";
        s.campoClave = "idProfesion";
        QTabla->SetSentencias(s);
        SetCampoCodigo("codigo");
        dbeNombre = new TDBTarvoEdit(AreaEdicion);
        dbeNombre->SetPermiteNulo(false);
        LayoutEdicion()->addRow("Nombre:", dbeNombre);
        // Once bound, a change of the edit's text is a change of the field, which is why the tests
        // only need to set the text.
        Enlace->Enlazar(dbeNombre, "nombre");
        dbeAbreviatura = new TDBTarvoEdit(AreaEdicion);
        LayoutEdicion()->addRow("Abreviatura:", dbeAbreviatura);
        Enlace->Enlazar(dbeAbreviatura, "abreviatura");
    }
    void AConfigurarABMExecute() override
    {
        CamposBusqueda = {"nombre"};
        DescripcionesBusqueda = {"Nombre"};
        SetCampoBusqueda("nombre");
        SetNombreListado("Listado de profesiones");
        SetTipoModulo(ModulosSistema.Personas);
        // A list of names refuses blank text as well as Null. A single QString assigned here would
        // refuse only Null, so the type of the value is part of the rule.
        CamposObligatorios = QStringList{"codigo", "nombre"};
    }
    TDBTarvoEdit *dbeNombre = nullptr;
    TDBTarvoEdit *dbeAbreviatura = nullptr;
};

// Fixture shared by the tests below. User, rights and clock are global, so SetUp assigns them
// again for each test and a right withdrawn by one does not carry over to the next.
class FormBaseABMSimpleBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked about here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        con().EjecutarGuion(Migraciones::Traducir(EsquemaCatalogo, EsPostgres()));
        UsuarioActual.idEmpresa = 1;
        UsuarioActual.idUsuario = 7;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // The window writes this date to fechaAlta and fechaMod, so the tests can compare them
        // with a constant.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The window holds a pointer to the connection, so it goes before the base tears down. If
        // closing already deleted it, the QPointer is null and the delete does nothing.
        delete lista;
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    // Inserts past the window, so none of its checks or audit values apply: estado, idUsuario and
    // the dates stay Null. Returns the generated key.
    int Profesion(int codigo, const QString &nombre, int idEmpresa = 1)
    {
        return con()
            .Escalar("INSERT INTO PruebaProfesiones (codigo, nombre, idEmpresa) VALUES (:c, :n, :e) RETURNING idProfesion",
                     {{"c", codigo}, {"n", nombre}, {"e", idEmpresa}})
            .toInt();
    }

    // The reference is good only while the window lives. A test that closes it must look at lista,
    // which turns null on deletion, before using the reference again.
    ListaProfesiones &Abrir()
    {
        lista = new ListaProfesiones;
        lista->SetConexion(&con());
        lista->resize(900, 600);
        lista->show();
        return *lista;
    }

    // The condition is pasted into the SQL as it stands. Without one, the rows of every company
    // are counted, unlike in the list.
    int Filas(const QString &where = "1=1")
    {
        return con().Escalar("SELECT COUNT(*) FROM PruebaProfesiones WHERE " + where).toInt();
    }

    // As typed: the binder writes the field on every change of the text.
    void Escribir(QLineEdit *e, const QString &texto) { e->setText(texto); }

    // Gathers the texts in order, so one comparison checks both which messages came and that no
    // other did. Entries in reportes are not included.
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }

    QPointer<ListaProfesiones> lista;
};

} // namespace

TEST_F(FormBaseABMSimpleBD, AltaConElSiguienteCodigoYAuditoria)
{
    ListaProfesiones &w = Abrir();
    EXPECT_FALSE(w.PanelVisible());
    w.AAgregar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.LTitulo->text(), "Agregar Profesión");
    EXPECT_EQ(w.dbeCodigo->text(), "1") << "an empty catalogue proposes 1";
    EXPECT_TRUE(w.dbeCodigo->isEnabled());
    EXPECT_FALSE(w.DBSG->isEnabled());
    EXPECT_FALSE(w.TB_Imprimir->isEnabled());
    // While the panel is open the list's own actions do nothing.
    w.AAgregar->trigger();
    w.AEliminar->trigger();
    EXPECT_TRUE(mensajes.empty());
    // The single row is the one being added. A second addition would have made two, and a deletion
    // would have recorded its question in mensajes.
    EXPECT_EQ(w.QTabla->CantidadFilas(), 1);
    Escribir(w.dbeNombre, "Abogado");
    w.AAceptarPanelABM->trigger();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_FALSE(w.PanelVisible());
    EXPECT_TRUE(w.DBSG->isEnabled());
    EXPECT_TRUE(w.GrillaVisible());
    // Only the name was typed. Company and user come from UsuarioActual, and estado is A for a new
    // row.
    EXPECT_EQ(Filas("codigo = 1 AND nombre = 'Abogado' AND idEmpresa = 1 AND idUsuario = 7 AND estado = 'A'"), 1);
    EXPECT_EQ(con().Escalar("SELECT fechaAlta FROM PruebaProfesiones").toDate(), QDate(2024, 6, 10));
    EXPECT_FALSE(w.QTabla->Valor("idProfesion").isNull()) << "the new key is read back";

    // The next code is taken over the whole table, every agency included.
    Profesion(40, "De otra agencia", 2);
    w.AAgregar->trigger();
    EXPECT_EQ(w.dbeCodigo->text(), "41");
    w.ACancelarPanelABM->trigger();
    EXPECT_FALSE(w.PanelVisible());
    // Cancelling removes the row that the panel had added. The row of company 2 is not counted
    // either, because the list filters by idEmpresa.
    EXPECT_EQ(w.QTabla->CantidadFilas(), 1);
}

TEST_F(FormBaseABMSimpleBD, CodigoRepetidoSoloEnElAlta)
{
    Profesion(5, "Contador", 2); // another agency's row counts too
    ListaProfesiones &w = Abrir();
    w.AAgregarExecute();
    // A typed code is the user's own choice: when taken it is refused with a message, not moved on
    // to a free number as an untouched proposal is.
    Escribir(w.dbeCodigo, "5");
    Escribir(w.dbeNombre, "Médico");
    w.AAceptarPanelABMExecute();
    EXPECT_EQ(Textos(), QStringList{"El código ya existe. Por favor elija otro código."});
    EXPECT_TRUE(w.PanelVisible());
    EXPECT_EQ(Filas(), 1);

    // Corrected, it saves.
    Escribir(w.dbeCodigo, "6");
    mensajes.clear();
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(Filas("codigo = 6 AND nombre = 'Médico'"), 1);

    // Modifying never checks; the code cannot be edited.
    w.AModificarExecute();
    EXPECT_EQ(w.LTitulo->text(), "Modificación de Profesión");
    EXPECT_FALSE(w.dbeCodigo->isEnabled());
    Escribir(w.dbeNombre, "Médica");
    // Code 6 is already stored, by this very row, so a duplicate check here would refuse the
    // change.
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_EQ(Filas("codigo = 6 AND nombre = 'Médica' AND estado = 'M'"), 1);
    EXPECT_EQ(con().Escalar("SELECT fechaMod FROM PruebaProfesiones WHERE codigo = 6").toDate(), QDate(2024, 6, 10));
}

// The code shown is a proposal: another desk may take it while the panel is
// open. Left as proposed, it is taken afresh inside the save's transaction.
TEST_F(FormBaseABMSimpleBD, CodigoPropuestoSeTomaDeNuevoAlGuardar)
{
    ListaProfesiones &w = Abrir();
    w.AAgregarExecute();
    EXPECT_EQ(w.dbeCodigo->text(), "1");
    // A separate connection plays the other desk, and its insert is stored before the window
    // saves.
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("INSERT INTO PruebaProfesiones (codigo, nombre, idEmpresa) VALUES (1, 'Escribano', 1)");
    Escribir(w.dbeNombre, "Abogado");
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_FALSE(w.PanelVisible());
    // With 1 now taken, the save computes 1 + 1 = 2 and stores that without a message.
    EXPECT_EQ(Filas("codigo = 2 AND nombre = 'Abogado'"), 1);
    EXPECT_EQ(Filas("codigo = 1 AND nombre = 'Escribano'"), 1);
}

TEST_F(FormBaseABMSimpleBD, CamposObligatorios)
{
    ListaProfesiones &w = Abrir();
    const QString aviso = "¡Debe completar obligatoriamente los campos pintados de color ROJO!";
    // A list of names refuses Null, empty and blank values.
    for (const QString nombre : {QString(), QString("   ")}) {
        w.AAgregarExecute();
        if (!nombre.isNull())
            Escribir(w.dbeNombre, nombre);
        mensajes.clear();
        w.AAceptarPanelABMExecute();
        EXPECT_EQ(Textos(), QStringList{aviso});
        EXPECT_TRUE(w.PanelVisible());
        // Ends the refused addition, so that the next pass starts from a new row.
        w.ACancelarPanelABMExecute();
    }
    EXPECT_EQ(Filas(), 0);

    // One name refuses only a Null value.
    w.CamposObligatorios = QString("abreviatura");
    w.AAgregarExecute();
    Escribir(w.dbeNombre, "Arquitecto");
    mensajes.clear();
    w.AAceptarPanelABMExecute();
    EXPECT_EQ(Textos(), QStringList{aviso});
    // One space is enough here because the value is no longer Null; under the list rule it would
    // be refused.
    Escribir(w.dbeAbreviatura, " ");
    mensajes.clear();
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(Filas(), 1);

    // No mandatory field.
    w.CamposObligatorios = QString();
    EXPECT_TRUE(w.CamposCompletos());
}

TEST_F(FormBaseABMSimpleBD, ErrorAlGuardarDejaElPanelConLoEscrito)
{
    ListaProfesiones &w = Abrir();
    w.ChequearDuplicados = false; // the database's unique key answers instead
    Profesion(3, "Escribano");
    w.AActualizarExecute();
    w.AAgregarExecute();
    Escribir(w.dbeCodigo, "3");
    Escribir(w.dbeNombre, "Martillero");
    w.AAceptarPanelABMExecute();
    ASSERT_EQ(mensajes.size(), 1u);
    // Only the fixed opening is compared; the text after the blank line is left open.
    EXPECT_TRUE(mensajes[0].texto.startsWith("No se pudo realizar la operación. ¡Verifique que los datos sean correctos "
                                             "y que los códigos no se repitan!\n\n"));
    EXPECT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.dbeNombre->text(), "Martillero");
    // Corrected and saved again: one row, not two.
    Escribir(w.dbeCodigo, "4");
    mensajes.clear();
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_EQ(Filas("nombre = 'Martillero' AND codigo = 4"), 1);
    // The two rows are Escribano with 3 and Martillero with 4. A failed save must leave the
    // pending row ready to be inserted again, exactly once.
    EXPECT_EQ(Filas(), 2);
}

// "Aceptar" pressed again after the answer to the first was lost (the first
// had been stored): a new row and a change are each stored once, the panel
// says that it had been saved, closes, and the list shows the row as
// stored (read again: the catalogue reads nothing of its own).
TEST_F(FormBaseABMSimpleBD, GuardadoDosVecesConUnaClaveQuedaUnaVez)
{
    ListaProfesiones &w = Abrir();
    // The order of the cases matters: the second modifies the row that the first one stored.
    const struct {
        const char *nombre;
        std::function<void()> abrir;
        QString texto;
        QString guardada; // the row as the save stores it
    } casos[] = {
        {"alta", [&] { w.AAgregarExecute(); }, "Abogado", "codigo = 1 AND nombre = 'Abogado' AND estado = 'A'"},
        {"modificación", [&] { w.AModificarExecute(); }, "Abogada", "codigo = 1 AND nombre = 'Abogada' AND estado = 'M'"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.abrir();
        ASSERT_TRUE(w.PanelVisible());
        Escribir(w.dbeNombre, caso.texto);
        // The hook takes the place of one commit. It really sends it and then reports failure, so
        // the row is stored while the window has to treat the save as failed.
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false; // the answer is lost
        });
        mensajes.clear();
        reportes.clear();
        w.AAceptarPanelABMExecute();
        // The failure is told once, either as a message or as a report, so the two lists are
        // counted together.
        EXPECT_EQ(mensajes.size() + reportes.size(), 1u);
        if (EsPostgres()) // a COMMIT without an answer: its outcome is unknown
            EXPECT_TRUE(reportes.size() == 1 && reportes[0].lineas.join('\n').contains("puede haber quedado registrada o no"));
        EXPECT_TRUE(w.PanelVisible());
        EXPECT_EQ(Filas(caso.guardada), 1);

        mensajes.clear();
        // This save must recognise that the first one was stored. For the new row a plain repeat
        // would not even collide: the untouched proposal would be taken afresh as 2, leaving two
        // rows.
        w.AAceptarPanelABMExecute();
        EXPECT_EQ(Textos(), QStringList{GrabacionUnica::Texto("El registro ya había quedado guardado")});
        EXPECT_FALSE(w.PanelVisible());
        EXPECT_EQ(Filas(caso.guardada), 1);
        EXPECT_EQ(Filas(), 1);
        EXPECT_EQ(w.QTabla->CantidadFilas(), 1);
        EXPECT_EQ(w.QTabla->Valor("nombre").toString(), caso.texto);
    }
}

TEST_F(FormBaseABMSimpleBD, EscCancelaSoloConElPanelAbierto)
{
    Profesion(1, "Abogado");
    ListaProfesiones &w = Abrir();
    // Qt fires window shortcuts only in the active window, so without this a key press could go
    // unanswered for the wrong reason.
    QApplication::setActiveWindow(&w);
    // With the panel hidden Esc does nothing (and does not close the list).
    QTest::keyClick(w.DBSG, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.AModificarExecute();
    ASSERT_TRUE(w.PanelVisible());
    Escribir(w.dbeNombre, "Abogada");
    QTest::keyClick(w.dbeNombre, Qt::Key_Escape);
    EXPECT_FALSE(w.PanelVisible());
    // The typed name had already reached the field through the binding, so cancelling has to
    // restore the stored value and not just hide the panel.
    EXPECT_EQ(w.QTabla->Valor("nombre").toString(), "Abogado");
    EXPECT_FALSE(w.QTabla->HayCambios());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FormBaseABMSimpleBD, EliminarConDependenciasConservaLaFila)
{
    const int id = Profesion(1, "Abogado");
    Profesion(2, "Contador");
    // This person makes the foreign key refuse the deletion of Abogado, while Contador stays free
    // to go.
    con().Modificar("INSERT INTO PruebaPersonas (idProfesion) VALUES (:p)", {{"p", id}});
    ListaProfesiones &w = Abrir();
    ASSERT_TRUE(w.QTabla->Localizar("nombre", "Abogado"));
    w.AEliminarExecute();
    // The question comes first, answered yes by the recording service, and then the error.
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].texto, "¿Confirma que desea eliminar el ítem seleccionado?");
    EXPECT_TRUE(mensajes[1].texto.startsWith("No se pudo eliminar el ítem. ¡Verifique que no tenga dependencias!\n\n"));
    // The row must return to the list with no deletion left pending, or a later save could send it
    // again.
    EXPECT_EQ(w.QTabla->CantidadFilas(), 2);
    EXPECT_FALSE(w.QTabla->HayCambios());
    EXPECT_EQ(Filas(), 2);

    // Without dependencies: deleted, no success message.
    ASSERT_TRUE(w.QTabla->Localizar("nombre", "Contador"));
    mensajes.clear();
    w.AEliminarExecute();
    EXPECT_EQ(Textos(), QStringList{"¿Confirma que desea eliminar el ítem seleccionado?"});
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(w.QTabla->CantidadFilas(), 1);
}

TEST_F(FormBaseABMSimpleBD, AceptarSegunLosDerechosDelModo)
{
    Profesion(1, "Abogado");
    UsuarioActual.permiteModificacion = false;
    ListaProfesiones &w = Abrir();
    // The accept button follows the right of the current mode: adding is still allowed although
    // modifying is not.
    w.AAgregarExecute();
    EXPECT_TRUE(w.AAceptarPanelABM->isEnabled());
    EXPECT_TRUE(w.TB_Aceptar->isEnabled());
    w.ACancelarPanelABMExecute();
    // Double-click opens the panel even without the right; saving is refused.
    w.AModificarExecute();
    EXPECT_FALSE(w.AAceptarPanelABM->isEnabled());
    EXPECT_FALSE(w.TB_Aceptar->isEnabled());
    Escribir(w.dbeNombre, "Abogada");
    // Calling the method directly goes past the disabled action, so the save itself has to refuse.
    w.AAceptarPanelABMExecute();
    EXPECT_EQ(Filas("nombre = 'Abogada'"), 0);
    EXPECT_TRUE(w.PanelVisible());
    w.ACancelarPanelABMExecute();

    // Read-only: nothing can be saved whatever the rights.
    UsuarioActual.permiteModificacion = true;
    SoloLectura = true;
    // The window was already open when the mode changed; refreshing makes its actions take it into
    // account.
    w.AActualizarExecute();
    EXPECT_FALSE(w.AAgregar->isEnabled());
    w.AModificarExecute();
    EXPECT_FALSE(w.TB_Aceptar->isEnabled());
    w.ACancelarPanelABMExecute();
    EXPECT_FALSE(w.AAgregar->isEnabled()) << "hiding the panel keeps the read-only mode";
    EXPECT_FALSE(w.TB_Agregar->isEnabled());
}

TEST_F(FormBaseABMSimpleBD, CerrarConCambiosPregunta)
{
    ListaProfesiones &w = Abrir();
    w.AAgregarExecute();
    Escribir(w.dbeNombre, "Abogado");

    // Cancel: the window stays open with the edit in progress.
    respuesta = ServicioMensajes::Cancelar;
    // The answer is handed over when the service is built, so a different answer needs a new
    // service. It goes on writing to the same two lists.
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    w.close();
    // Checked before w is touched, since a window deleted by close would leave that reference
    // dangling.
    ASSERT_FALSE(lista.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Textos(), QStringList{"¿ Desea guardar los cambios realizados ?"});
    EXPECT_EQ(w.QTabla->Estado(), EstadoDataset::Insertando);

    // Yes with a save that fails (a code typed that is in use): still open,
    // nothing lost.
    Profesion(5, "Escribano");
    // With the window's own check off, the unique index rejects code 5, so the failure comes from
    // the save itself.
    w.ChequearDuplicados = false;
    Escribir(w.dbeCodigo, "5");
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    w.close();
    ASSERT_FALSE(lista.isNull());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.dbeNombre->text(), "Abogado");

    // Yes with a good row: saved and closed.
    Escribir(w.dbeCodigo, "2");
    w.close();
    // The closed window is deleted through a deferred event. No event loop runs here to deliver
    // it, so it is sent by hand, and w must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lista.isNull());
    EXPECT_EQ(Filas("codigo = 2 AND nombre = 'Abogado'"), 1);
}

TEST_F(FormBaseABMSimpleBD, NombreDeLaTabla)
{
    ListaProfesiones &w = Abrir();
    EXPECT_EQ(w.NombreTabla(), "PruebaProfesiones");
    // The name is the word after FROM, whatever its case and whether a newline or a tab separates
    // it.
    w.SQLOriginal = "select x\nfrom\tOtraTabla\nwhere y";
    EXPECT_EQ(w.NombreTabla(), "OtraTabla");
    // A subquery after FROM offers no table name, and an exception is expected instead of a wrong
    // name.
    w.SQLOriginal = "SELECT * FROM (SELECT 1) AS t";
    EXPECT_THROW(w.NombreTabla(), ErrorVardelia);
    EXPECT_THROW(w.SetCampoCodigo("codigo; DROP TABLE x"), ErrorVardelia);
}
