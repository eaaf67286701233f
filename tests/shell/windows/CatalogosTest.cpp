/*
 * Works the catalogue windows as a user would, on a project test database: alarm types, generic
 * fixed expenses, dynamic attributes and the new-neighbourhood dialog. The list windows are opened
 * through the fixture's Abrir, driven by their actions and edit fields, and then judged by the
 * recorded messages or reports, the state of panel and grid, and the rows found by direct SQL. The
 * neighbourhood dialog is reached both through the data module, with a modal hook in the user's
 * place, and on its own. A second, lighter fixture needs no rows and checks that the windows can
 * be created from their registered names.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "shell/windows/AlarmasABM.h"
#include "shell/windows/AtributosDinamicosABM.h"
#include "shell/windows/GastosFijosGenericosABM.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/NuevoBarrio.h"
#include "shell/windows/VentanasCatalogos.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Both notices are compared as whole texts, accents and capitals included, so a change of wording
// in the windows shows up here.
const QString AvisoObligatorios = QStringLiteral("¡Debe completar obligatoriamente los campos pintados de color ROJO!");
const QString AvisoDuplicado = QStringLiteral("El código ya existe. Por favor elija otro código.");

// The registry keys, which must equal the Qt class names. Both fixtures use the list to
// unregister, and the registration test to create each window.
const char *const NombresCatalogos[] = {"TFAlarmasABM", "TFGastosFijosGenericosABM", "TFAtributosDinamicosABM",
                                        "TFNuevoBarrio"};

// Gives each test a known user, a fixed clock and one place that owns the open window and the data
// module, so that TearDown can release them in a safe order.
class CatalogosBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // The base may have failed or skipped without leaving this function, and what follows
        // should not run then.
        if (HasFatalFailure() || IsSkipped())
            return;
        // An arbitrary key that the SQL checks look for later, to prove that saved rows carry the
        // session's user.
        UsuarioActual.idUsuario = 7;
        // All rights are granted by default; a test that needs one missing takes it away before
        // opening its window.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // With the clock stopped, the stored dates of creation and modification can be compared
        // with exactly 2024-06-10.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The window goes first because it works on the test's connection, which the base class
        // still holds at this point. If no window was opened the pointer is null and the delete
        // does nothing.
        delete ventana;
        // The global points into the object that dm owns, so it is cleared before that object is
        // destroyed.
        DM = nullptr;
        dm.reset();
        // The registry outlives the fixture, so names registered by one test are removed before
        // the next one starts.
        for (const char *clase : NombresCatalogos)
            RegistroVentanas::Quitar(QLatin1String(clase));
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    // Opens a list on the test's connection, as the main window would.
    template <class Lista>
    Lista &Abrir()
    {
        // Only the last window is remembered for deletion, so a test should open one list at most.
        auto *w = new Lista;
        ventana = w;
        w->SetConexion(&con());
        w->resize(900, 600);
        w->show();
        return *w;
    }

    // A null result reads as 0, so this serves for counts, where 0 means no matching row.
    int Contar(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }

    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }

    // Inserts straight into the table, with the key and the agency chosen by the test; this sets
    // up rows of other agencies, which the window itself would not create.
    void Alarma(int id, const QString &descripcion, int empresa)
    {
        con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa, estado) VALUES (:i, :d, :e, 'A')",
                        {{"i", id}, {"d", descripcion}, {"e", empresa}});
    }

    // Same idea for attributes; tipo is the key of the kind, whose description the window shows
    // beside it.
    void Atributo(int id, const QString &descripcion, int tipo, int empresa)
    {
        con().Modificar("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo, idEmpresa,"
                        " estado) VALUES (:i, :d, :t, :e, 'A')",
                        {{"i", id}, {"d", descripcion}, {"t", tipo}, {"e", empresa}});
    }

    // The main data module on the test's database, positioned on a locality
    // as an address editor leaves it.
    void AbrirModuloDatos(int idLocalidad)
    {
        // The data module opens its own connection to the same database, apart from the one con()
        // gives, and the global DM is pointed at it for code that reaches the module that way.
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        dm->AbrirGeografia(true);
        // Starts from the locality and climbs to its province and country, since the three lists
        // are then positioned from the country down.
        const QVariant idProvincia =
            con().Escalar("SELECT idProvincia FROM Localidades WHERE idLocalidad = :l", {{"l", idLocalidad}});
        const QVariant idPais = con().Escalar("SELECT idPais FROM Provincias WHERE idProvincia = :p", {{"p", idProvincia}});
        // These assertions only leave this helper, so the caller has to test HasFatalFailure()
        // before going on.
        ASSERT_TRUE(dm->qPaises.Localizar("idPais", idPais));
        ASSERT_TRUE(dm->qProvincias.Localizar("idProvincia", idProvincia));
        ASSERT_TRUE(dm->qLocalidades.Localizar("idLocalidad", idLocalidad));
    }

    // A guarded pointer: if the window is destroyed during the test it turns null, and TearDown
    // does not delete it twice.
    QPointer<QWidget> ventana;
    std::unique_ptr<TDM> dm;
};

} // namespace

// ------------------------------------------------------------------ alarm types

TEST_F(CatalogosBD, AlarmasAltaModificacionYBajaDeLaAgencia)
{
    const int otra = OtraEmpresa();
    Alarma(40, "Vence seguro", otra); // another agency's key counts for the next one
    auto &w = Abrir<TFAlarmasABM>();
    EXPECT_EQ(w.windowTitle(), "Altas, bajas y modificaciones de alarmas");
    EXPECT_EQ(w.GetTipoModulo(), ModulosSistema.Alquileres);
    // The only row belongs to the other agency, so for this one the list is empty and the grid is
    // hidden.
    EXPECT_FALSE(w.GrillaVisible()) << "another agency's alarm types are not listed";

    w.AAgregar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.LTitulo->text(), "Agregar Alarma");
    // The proposed code is the highest key of the whole table plus one, 40 + 1 = 41, although the
    // user cannot see row 40. Counting only the agency's rows would propose a key that could
    // clash.
    EXPECT_EQ(w.dbeCodigo->text(), "41");
    w.dbeDescripcion->setText("Actualizar monto");
    w.AAceptarPanelABM->trigger();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_FALSE(w.PanelVisible());
    EXPECT_TRUE(w.GrillaVisible());
    // Everything is asked in one query: the typed text together with the agency, the user and the
    // state that the save adds by itself.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas WHERE idAlarma = 41 AND descripcion = 'Actualizar monto'"
                     " AND idEmpresa = :e AND idUsuario = 7 AND estado = 'A'",
                     {{"e", idEmpresa}}),
              1);
    EXPECT_EQ(con().Escalar("SELECT fechaAlta FROM Alarmas WHERE idAlarma = 41").toDate(), QDate(2024, 6, 10));

    // Modify: the code stays, the text and the stamp change.
    w.AModificarExecute();
    EXPECT_EQ(w.LTitulo->text(), "Modificación de Alarma");
    // The code is the row's key, so it cannot be edited once the row exists.
    EXPECT_FALSE(w.dbeCodigo->isEnabled());
    w.dbeDescripcion->setText("Actualizar monto del contrato");
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    // The state passes from 'A' to 'M' on the same key, so the row was updated and not inserted
    // again.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas WHERE idAlarma = 41 AND descripcion = 'Actualizar monto del contrato'"
                     " AND estado = 'M'"),
              1);
    EXPECT_EQ(con().Escalar("SELECT fechaMod FROM Alarmas WHERE idAlarma = 41").toDate(), QDate(2024, 6, 10));

    // Delete after confirming.
    w.AEliminarExecute();
    // The question is recorded and answered in the affirmative by the test's message service,
    // which is why the row is gone in the next check.
    EXPECT_EQ(Textos(), QStringList{"¿Confirma que desea eliminar el ítem seleccionado?"});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas WHERE idAlarma = 41"), 0);
    // With row 41 deleted the agency has none left, so the grid hides again.
    EXPECT_FALSE(w.GrillaVisible());
    // The other agency's row must come through the add, the change and the delete untouched.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas WHERE idAlarma = 40 AND descripcion = 'Vence seguro'"), 1);
}

// Each case types one pair of code and description and expects exactly one notice. Blanks count as
// empty, and a code is a duplicate even if its owner is an agency whose rows are not listed.
TEST_F(CatalogosBD, AlarmasRechazaCodigoRepetidoYCamposVacios)
{
    Alarma(5, "Renovación", OtraEmpresa());
    auto &w = Abrir<TFAlarmasABM>();
    const struct {
        const char *codigo;
        const char *descripcion;
        QString aviso;
    } casos[] = {
        {"5", "Aviso de mora", AvisoDuplicado}, // the key of another agency's row
        {"6", "", AvisoObligatorios},
        {"6", "   ", AvisoObligatorios},
        {"", "Aviso de mora", AvisoObligatorios},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.descripcion);
        // Cleared on each round, so the single expected notice belongs to this case alone.
        mensajes.clear();
        w.AAgregarExecute();
        w.dbeCodigo->setText(QString::fromUtf8(c.codigo));
        w.dbeDescripcion->setText(QString::fromUtf8(c.descripcion));
        w.AAceptarPanelABMExecute();
        EXPECT_EQ(Textos(), QStringList{c.aviso});
        EXPECT_TRUE(w.PanelVisible()) << "the panel stays open with what was typed";
        // The text is compared as typed, so the case with three blanks also shows that a refused
        // save does not trim the field.
        EXPECT_EQ(w.dbeDescripcion->text(), QString::fromUtf8(c.descripcion));
        // Cancelling closes the panel that the refusal left open, so the next case starts from a
        // new add.
        w.ACancelarPanelABMExecute();
    }
    // Only the row inserted at the start remains: none of the four attempts was stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas"), 1);
}

TEST_F(CatalogosBD, AlarmasSinDerechoDeAltaNoGuardan)
{
    // Taken away before the window is opened, as the checks below look at actions already disabled
    // at that point.
    UsuarioActual.permiteAlta = false;
    auto &w = Abrir<TFAlarmasABM>();
    EXPECT_FALSE(w.AAgregar->isEnabled());
    EXPECT_FALSE(w.TB_Agregar->isEnabled());
    // Reached anyway (the button is the only way in): the save asks again.
    w.AAgregarExecute();
    EXPECT_FALSE(w.TB_Aceptar->isEnabled());
    w.dbeDescripcion->setText("Aviso");
    w.AAceptarPanelABMExecute();
    // The save checks the right by itself, so calling it directly, past the disabled button,
    // stores nothing and leaves the panel open.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alarmas"), 0);
    EXPECT_TRUE(w.PanelVisible());
}

// ------------------------------------------------------------- generic expenses

TEST_F(CatalogosBD, GastosFijosGenericosSonDeSoloLecturaYComunesATodas)
{
    // The rows come with the test database. At least one is required, or the comparisons of counts
    // below would prove nothing.
    const int filas = Contar("SELECT COUNT(*) FROM GastosFijosGenericos");
    ASSERT_GT(filas, 0);
    // Another agency sees the same kinds.
    UsuarioActual.idEmpresa = OtraEmpresa();
    auto &w = Abrir<TFGastosFijosGenericosABM>();
    EXPECT_EQ(w.windowTitle(), "Altas, bajas y modificaciones de Gastos fijos");
    EXPECT_EQ(w.QTabla->CantidadFilas(), filas);
    // The column has to exist in the model and yet be hidden in the view; the index is checked
    // first because a missing field gives a negative one.
    const int columnaCodigo = w.DBSG->Modelo()->ColumnaDeCampo("codigo");
    ASSERT_GE(columnaCodigo, 0) << "the code is a column of the grid (exported)";
    EXPECT_TRUE(w.DBSG->isColumnHidden(columnaCodigo));
    EXPECT_EQ(w.DBSG->Modelo()->headerData(w.DBSG->Modelo()->ColumnaDeCampo("descripcion"), Qt::Horizontal).toString(),
              "Descripción");

    // Remembered to prove at the end that the three actions left this row as it was.
    const QString antes = con().Escalar("SELECT descripcion FROM GastosFijosGenericos WHERE idGastoFijoGenerico = 1").toString();
    // Places the list on a real row, so that modify and delete are refused by rule and not for
    // lack of a selection.
    ASSERT_TRUE(w.QTabla->Localizar("idGastoFijoGenerico", 1));
    const struct {
        QAction *accion;
        QStringList lineas;
    } casos[] = {
        {w.AAgregar, {"Si el tipo de gasto no figura en el listado, por favor comuníquese con Vardelia:"}},
        {w.AModificar,
         {"No está permitido modificar un gasto genérico.", "Si tiene dudas al respecto, por favor comuníquese con Vardelia:",
          QString(96, '-')}},
        {w.AEliminar,
         {"No está permitido eliminar un gasto genérico.", "Si tiene dudas al respecto, por favor comuníquese con Vardelia:",
          QString(96, '-')}},
    };
    // All three actions answer with one report and never open the panel, the add included.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.accion->objectName().toStdString());
        reportes.clear();
        c.accion->trigger();
        ASSERT_EQ(reportes.size(), 1u);
        // The contact lines are built by the same function the program offers for it, so the test
        // fixes only the text that comes before them.
        const QStringList esperadas = AgregarContactoSoporte(c.lineas);
        EXPECT_EQ(reportes[0].lineas, esperadas);
        EXPECT_FALSE(w.PanelVisible());
    }
    EXPECT_TRUE(mensajes.empty()) << "no confirmation is asked: nothing is ever deleted";
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GastosFijosGenericos"), filas);
    EXPECT_EQ(con().Escalar("SELECT descripcion FROM GastosFijosGenericos WHERE idGastoFijoGenerico = 1").toString(), antes);
}

TEST_F(CatalogosBD, GastosFijosGenericosLinkDelVideo)
{
    // This setting supplies the address quoted in the failure message, so it is written before the
    // window is used.
    EscribirInstalacion("WebVardelia", "www.vardelia.com.ar");
    auto &w = Abrir<TFGastosFijosGenericosABM>();
    EXPECT_TRUE(w.LLinkVideo->text().contains("¿cómo definir gastos de contrato?"));
    const QString fallo = "No fue posible acceder al link relacionado, por favor ingrese a www.vardelia.com.ar para más "
                          "información";
    // Unset or not a web address: the message, nothing opened.
    for (const char *direccion : {"", "javascript:alert(1)"}) {
        mensajes.clear();
        // The address is rewritten with the window already open, so it must be read at each
        // attempt and not kept from the start.
        EscribirInstalacion(TFGastosFijosGenericosABM::ClaveVideoGastosContrato, QString::fromLatin1(direccion));
        EXPECT_FALSE(w.AbrirVideoGastosContrato());
        EXPECT_EQ(Textos(), QStringList{fallo});
    }
    // Checked after both addresses: neither the empty one nor the script one got as far as being
    // opened.
    EXPECT_TRUE(abiertas.isEmpty());
    mensajes.clear();
    EscribirInstalacion(TFGastosFijosGenericosABM::ClaveVideoGastosContrato, "https://videos.vardelia.com.ar/gastos");
    // The link itself carries only "#"; the address that opens comes from the setting, as the next
    // check on abiertas shows.
    emit w.LLinkVideo->linkActivated("#");
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(abiertas, QList<QUrl>{QUrl("https://videos.vardelia.com.ar/gastos")});
}

// ----------------------------------------------------------- dynamic attributes

TEST_F(CatalogosBD, AtributosDinamicosSeAgreganYSeVenEnTodasLasAgencias)
{
    const int otra = OtraEmpresa();
    Atributo(7, "Expensas del edificio", 3, otra);
    auto &w = Abrir<TFAtributosDinamicosABM>();
    EXPECT_EQ(w.windowTitle(), "Altas, bajas y modificaciones de Atributos dinámicos");
    // Unlike alarm types, attribute definitions are shared: the list includes a row whose agency
    // is not the user's.
    ASSERT_EQ(w.QTabla->CantidadFilas(), 1) << "another agency's definition is listed too";
    EXPECT_EQ(w.QTabla->Valor("descTipoAtributo").toString(), "Importe");
    EXPECT_EQ(w.DBLTipo->count(), 6);
    // The kind can be chosen only while adding, so the box is disabled until the add and again
    // after saving.
    EXPECT_FALSE(w.DBLTipo->isEnabled());

    w.AAgregar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    // The next code follows the other agency's row, 7 + 1 = 8.
    EXPECT_EQ(w.dbeCodigo->text(), "8");
    EXPECT_TRUE(w.DBLTipo->isEnabled());
    // Without a kind: refused.
    w.dbeAtributo->setText("Superficie del jardín");
    // The name is filled in and only the kind is missing, so the notice can be due to nothing
    // else.
    w.AAceptarPanelABMExecute();
    EXPECT_EQ(Textos(), QStringList{AvisoObligatorios});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AtributosDinamicos"), 1);

    // The amount range, as the user picks it.
    mensajes.clear();
    // Index 5 is the sixth entry, stored below as idTipoAtributo 6. Setting the index from code
    // does not emit activated, which Qt keeps for the user's choice, so the signal is sent by
    // hand.
    w.DBLTipo->setCurrentIndex(5);
    emit w.DBLTipo->activated(5);
    w.AAceptarPanelABMExecute();
    EXPECT_TRUE(mensajes.empty()) << Textos().join("|").toStdString();
    EXPECT_FALSE(w.PanelVisible());
    EXPECT_FALSE(w.DBLTipo->isEnabled());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AtributosDinamicos WHERE idAtributoDinamico = 8 AND idTipoAtributo = 6"
                     " AND descAtributo = 'Superficie del jardín' AND idEmpresa = :e AND idUsuario = 7 AND estado = 'A'",
                     {{"e", idEmpresa}}),
              1);
    // The grid shows the kind right away, before any reload.
    ASSERT_EQ(w.QTabla->CantidadFilas(), 2);
    // Looks the new row up by key instead of trusting its position, which depends on the grid's
    // order.
    ASSERT_TRUE(w.QTabla->Localizar("idAtributoDinamico", 8));
    const int fila = w.QTabla->FilaActual();
    const int columna = w.DBSG->Modelo()->ColumnaDeCampo("descTipoAtributo");
    // The description belongs to another table; reading it through the grid's model proves that
    // the saved row shows it without a new query.
    EXPECT_EQ(w.DBSG->Modelo()->Texto(fila, columna), "Rango de importes");
}

TEST_F(CatalogosBD, AtributosDinamicosNoSeModificanNiSeEliminan)
{
    // The row belongs to the user's own agency, so the refusal below does not come from ownership.
    Atributo(1, "Vista al mar", 4, idEmpresa);
    auto &w = Abrir<TFAtributosDinamicosABM>();
    ASSERT_EQ(w.QTabla->CantidadFilas(), 1);
    for (QAction *accion : {w.AModificar, w.AEliminar}) {
        mensajes.clear();
        accion->trigger();
        EXPECT_EQ(Textos(), QStringList{"Operación No permitida, contáctese con el administrador."});
        // The type shows that the notice is plain information and not a question whose answer
        // could let the operation through.
        EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Informacion);
        EXPECT_FALSE(w.PanelVisible());
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AtributosDinamicos WHERE idAtributoDinamico = 1 AND descAtributo = 'Vista al mar'"
                     " AND idTipoAtributo = 4"),
              1);
    // Besides the stored row, the dataset must not be left with an edit pending that a later save
    // would write.
    EXPECT_FALSE(w.QTabla->HayCambios());
}

// ----------------------------------------------------------- new neighbourhood

TEST_F(CatalogosBD, NuevoBarrioDesdeElModuloDeDatos)
{
    // AgregarBarrio reaches the dialog by its registered name, so the registration has to come
    // first.
    RegistrarVentanasCatalogos();
    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    const QString localidad =
        con().Escalar("SELECT Nombre FROM Localidades WHERE idLocalidad = :l", {{"l", idLocalidad}}).toString();
    AbrirModuloDatos(idLocalidad);
    // Without a positioned data module the rest would work on null or wrong rows, so a failure
    // inside the helper ends the test here.
    if (HasFatalFailure())
        return;
    QString tecleado;
    QString titulo, mostrada;
    bool localidadHabilitada = true;
    // One hook serves both calls: tecleado is captured by reference and changed between them. It
    // also copies what the dialog showed, because the dialog is gone once AgregarBarrio returns.
    Modal::Enganchar("TFNuevoBarrio", [&](QDialog &d) {
        auto &b = dynamic_cast<TFNuevoBarrio &>(d);
        titulo = b.Panel3->text();
        mostrada = b.DBLLocalidad->Texto();
        localidadHabilitada = b.DBLLocalidad->isEnabled();
        b.dbeNombre->setText(tecleado);
        b.AAceptarExecute();
        return b.result();
    });

    // Only blanks: the message, the dialog does not give OK, nothing stored.
    tecleado = "   ";
    // Starts as true so that the false expected below must have been written by the call.
    bool agregado = true;
    int idBarrio = 0;
    dm->AgregarBarrio(idLocalidad, agregado, idBarrio);
    EXPECT_FALSE(agregado);
    EXPECT_EQ(Textos(), QStringList{"Debe ingresar el nombre del nuevo barrio."});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Barrios"), 0);

    mensajes.clear();
    // The surrounding blanks are there to be trimmed: the row is later looked for as exactly
    // 'Villa Belgrano'.
    tecleado = "  Villa Belgrano ";
    dm->AgregarBarrio(idLocalidad, agregado, idBarrio);
    ASSERT_TRUE(agregado) << Textos().join("|").toStdString();
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(titulo, "Nuevo Barrio");
    EXPECT_EQ(mostrada, localidad);
    // The locality is the one the caller gave and is shown only for information, so the user
    // cannot move the neighbourhood elsewhere.
    EXPECT_FALSE(localidadHabilitada);
    // The query uses the key returned through idBarrio, which ties that value to the row just
    // stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Barrios WHERE idBarrio = :b AND nombre = 'Villa Belgrano' AND idLocalidad = :l"
                     " AND idEmpresa = :e AND idUsuario = 7 AND estado = 'A'",
                     {{"b", idBarrio}, {"l", idLocalidad}, {"e", idEmpresa}}),
              1);
    EXPECT_EQ(con().Escalar("SELECT fechaAlta FROM Barrios WHERE idBarrio = :b", {{"b", idBarrio}}).toDate(),
              QDate(2024, 6, 10));
    // The data module's list is on the new neighbourhood.
    EXPECT_EQ(dm->qBarrios.Valor("idBarrio").toInt(), idBarrio);
    EXPECT_EQ(dm->qBarrios.Valor("Nombre").toString(), "Villa Belgrano");
}

TEST_F(CatalogosBD, NuevoBarrioErrorDeLaBaseNoCierraNiPierdeLoEscrito)
{
    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    // An earlier row by another user, so the key read back for the new one has something to be
    // confused with.
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa, idUsuario) VALUES ('Centro', :l, :e, 99)",
                    {{"l", idLocalidad}, {"e", idEmpresa}});
    TFNuevoBarrio d;
    d.SetConexion(&con());
    // A locality that does not exist: the database refuses the row.
    d.Inicializar(QLatin1Char('A'), 999999);
    d.dbeNombre->setText("Las Flores");
    d.AAceptarExecute();
    EXPECT_NE(d.result(), QDialog::Accepted);
    // A failed save leaves the key at 0, so a caller cannot take it for a stored neighbourhood.
    EXPECT_EQ(d.IdBarrio(), 0);
    // A database error goes out as a report with several lines, unlike the missing name, which is
    // a plain message.
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes[0].lineas.value(0), "Ocurrió un error al guardar el nuevo barrio:");
    EXPECT_EQ(d.dbeNombre->text(), "Las Flores");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Barrios WHERE nombre = 'Las Flores'"), 0);

    // Another mode does nothing.
    TFNuevoBarrio m;
    m.SetConexion(&con());
    // The locality is valid and a name is typed, so the mode is the only reason for nothing being
    // accepted.
    m.Inicializar(QStringLiteral("M"), idLocalidad);
    m.dbeNombre->setText("Otro");
    m.AAceptarExecute();
    EXPECT_NE(m.result(), QDialog::Accepted);

    // Saved on the right locality: the key read back is the new row's.
    TFNuevoBarrio ok;
    ok.SetConexion(&con());
    ok.Inicializar(QStringLiteral("A"), idLocalidad);
    ok.dbeNombre->setText("Las Flores");
    ok.AAceptarExecute();
    ASSERT_EQ(ok.result(), QDialog::Accepted);
    // Both readers of the key must agree, and the query below confirms that it leads to the new
    // row.
    EXPECT_EQ(ok.IdNuevo(), ok.IdBarrio());
    EXPECT_EQ(con().Escalar("SELECT nombre FROM Barrios WHERE idBarrio = :b", {{"b", ok.IdBarrio()}}).toString(),
              "Las Flores");
    // "Centro" and the accepted "Las Flores": neither the refused dialog nor the one in the other
    // mode added a row.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Barrios"), 2);
}

// ------------------------------------------------------------------ registration

class VentanasCatalogosTest : public VentanasDePrueba
{
protected:
    void TearDown() override
    {
        // Registration is global to the process, so it is undone here too, even if an assertion
        // cut the test short.
        for (const char *clase : NombresCatalogos)
            RegistroVentanas::Quitar(QLatin1String(clase));
        VentanasDePrueba::TearDown();
    }
};

TEST_F(VentanasCatalogosTest, ElMenuYElModuloDeDatosLasAbrenPorSuNombre)
{
    RegistrarVentanasCatalogos();
    for (const char *clase : NombresCatalogos) {
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(QLatin1String(clase), nullptr));
        ASSERT_NE(w, nullptr) << clase;
        // The registry could hand back the wrong window under a valid name; the meta-object's
        // class name rules that out.
        EXPECT_STREQ(w->metaObject()->className(), clase);
    }
    // The names the main menu opens.
    EXPECT_TRUE(RegistroVentanas::Existe(Ventanas::TFAlarmasABM));
    EXPECT_TRUE(RegistroVentanas::Existe(Ventanas::TFGastosFijosGenericosABM));
    EXPECT_TRUE(RegistroVentanas::Existe(Ventanas::TFAtributosDinamicosABM));
    std::unique_ptr<QWidget> barrio(RegistroVentanas::Crear("TFNuevoBarrio", nullptr));
    // Callers can then use the dialog through this interface without knowing its class. A null
    // window would also fail here, since the cast of a null pointer is null.
    EXPECT_NE(dynamic_cast<IDialogoAltaGeografia *>(barrio.get()), nullptr);
}
