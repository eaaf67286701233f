/*
 * Tests the person editor against a real database: adding, modifying, viewing and cancelling, with
 * follow-up notes saved together with the person. The fixture fixes the clock, the user's rights
 * and the current company, and hooks the note dialog so that it takes its text from a queue. A
 * test opens an editor, changes its fields or datasets, runs its commands and then checks the
 * tables as well as the recorded messages. Rights and queued notes must be set before the step
 * that uses them, since the editor and the hook read them at that moment.
 */
#include "apoyo/ServiciosGrabados.h"
#include "apoyo/EntradasDelPerfil.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Reloj.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/SeguimientoABM.h"
#include "properties/windows/VentanasPersonas.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <deque>

namespace {

// A note the follow-up dialog hook types and accepts.
struct NotaPrueba {
    QString detalle;
    // State 1 is what the notes inserted directly by NotaDe have as well.
    int estado = 1;
};

// Combines the test database with recorded services, so that messages end up in a list the tests
// can inspect and no window waits for an answer.
class PersonaABMBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A failure or skip in the base only ends the base's own SetUp, so this one has to stop by
        // itself.
        if (HasFatalFailure() || IsSkipped())
            return;
        RegistrarVentanasPersonas();
        // With the clock fixed, the creation and modification dates stored by a save can be
        // compared with an exact day, 5 June 2024.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        Derechos(true, true, true);
        // The company provides more than its id: a new person takes its country, province and
        // locality, and the mail text uses its name and address.
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->email = QStringLiteral("info@agencia.com.ar");
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
        // Fills and accepts the note dialog in place of the user. The hook reads the queue when
        // the dialog opens, so a note has to be queued before the command that opens it.
        Modal::Enganchar(QStringLiteral("TFSeguimientoABM"), [this](QDialog &d) {
            auto &s = dynamic_cast<TFSeguimientoABM &>(d);
            modosNota.push_back(s.Modo());
            // An empty queue means the user cancels. The mode has been recorded by then, which is
            // how the detail test checks a note that is only looked at.
            if (notas.empty())
                return int(QDialog::Rejected);
            // The note is copied before pop_front, which destroys the element that front() refers
            // to.
            const NotaPrueba n = notas.front();
            notas.pop_front();
            s.MDetalles->setPlainText(n.detalle);
            s.DBLEstados->SetKeyValue(n.estado);
            s.DTPFecha->setDate(QDate(2024, 6, 1));
            s.AAceptarExecute();
            return s.result();
        });
    }

    // Changes the rights of the global current user. Editors read them when they open and again
    // when they save, so the tests call this before creating the editor.
    void Derechos(bool alta, bool modificacion, bool baja)
    {
        UsuarioActual.permiteAlta = alta;
        UsuarioActual.permiteModificacion = modificacion;
        UsuarioActual.permiteBaja = baja;
    }

    // Opens an editor on the given person; -1 is passed for a new one. The role text is what the
    // window title ends with, as in the titles checked below.
    std::unique_ptr<TFPersonaABM> Editor(const QString &modo, int id)
    {
        auto e = std::make_unique<TFPersonaABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id, QStringLiteral("Propietario"));
        return e;
    }

    // Queues one note and opens the dialog once per entry, so the hook takes them in the order of
    // the list. The notes stay in the editor's dataset until the person is saved.
    void AgregarNotas(TFPersonaABM &e, std::initializer_list<NotaPrueba> lista)
    {
        for (const NotaPrueba &n : lista) {
            notas.push_back(n);
            e.AAgregarSeguimientoExecute();
        }
    }

    // Counts the persons of all companies, so a row saved under the wrong one would still show.
    int ContarPersonas() { return con().Escalar("SELECT COUNT(*) FROM Personas").toInt(); }
    // Returns each note as detail/state/flag, where the flag is 1 if the note belongs to the
    // current company. The rows are sorted by detail, so expected lists must be in that order and
    // not in the order of entry.
    QStringList Notas(int idPersona)
    {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT detalle, idEstado, idEmpresa FROM SeguimientosDePersona"
                                     " WHERE idPersona = :p ORDER BY detalle",
                                     {{"p", idPersona}});
        while (q.next())
            r << QString("%1/%2/%3")
                     .arg(q.value(0).toString())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt() == idEmpresa);
        return r;
    }
    // Inserts a note straight into the table, so that a test can start with saved notes without
    // going through the editor, and returns the key the database gave it.
    int NotaDe(int idPersona, const QString &detalle)
    {
        return con()
            .Escalar("INSERT INTO SeguimientosDePersona (idPersona, fecha, detalle, idEstado, idEmpresa, estado)"
                     " VALUES (:p, :f, :d, 1, :e, 'A') RETURNING idSeguimientoPersona",
                     {{"p", idPersona}, {"f", QDate(2024, 1, 2)}, {"d", detalle}, {"e", idEmpresa}})
            .toInt();
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }

    // Notes still to be typed by the hook, taken from the front.
    std::deque<NotaPrueba> notas;
    // One entry per opening of the note dialog, cancelled ones included.
    QStringList modosNota;
};

TEST_F(PersonaABMBD, NuevaPersonaConSeguimientosQuedaBajoSuClave)
{
    // Another user's later person must not be taken for the new one.
    const int otra = Persona(QStringLiteral("Ya existente"));
    auto e = Editor("A", -1);
    EXPECT_EQ(e->Panel3->text(), QStringLiteral("Nuevo Propietario"));
    EXPECT_FALSE(e->AEnviarMail->isVisible());
    // Country 1, province 1 and locality 73 come from the company set in SetUp; nothing has been
    // typed yet.
    EXPECT_EQ(e->qPersona.Valor("idPais").toInt(), 1);
    EXPECT_EQ(e->qPersona.Valor("idProvincia").toInt(), 1);
    EXPECT_EQ(e->qPersona.Valor("idLocalidad").toInt(), 73);
    EXPECT_EQ(e->qPersona.Valor("idCondIva").toString(), QStringLiteral("CF"));
    EXPECT_EQ(e->DBLProvincia->Texto(), QStringLiteral("Buenos Aires"));

    // The name has spaces around it, which the save must trim, and an apostrophe, which must reach
    // the table unchanged.
    e->DBENombre->setText(QStringLiteral("  María O'Neil  "));
    e->DBEEmail->setText(QStringLiteral("maria@ejemplo.com"));
    // The notes are entered while the person has no key yet. The save has to create the person
    // first and then store the notes under the new key.
    AgregarNotas(*e, {{"Llamó por el depto", 1}, {"Visitó la oficina", 2}, {"Pidió tasación", 3}});
    EXPECT_EQ(e->qSeguimientos.CantidadFilas(), 3);
    e->AAceptarExecute();

    ASSERT_EQ(e->result(), QDialog::Accepted) << Textos().join('|').toStdString();
    const int id = e->GetIdPersona();
    // The new key has to be greater than the one of the person created earlier, so the editor
    // cannot have returned an existing row.
    EXPECT_GT(id, otra);
    QSqlQuery q = con().Ejecutar("SELECT Nombre, email, idEmpresa, Estado, idUsuario, fechaAlta, idCondIva,"
                                 " idProfesion1 FROM Personas WHERE idPersona = :p",
                                 {{"p", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("María O'Neil"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("maria@ejemplo.com"));
    EXPECT_EQ(q.value(2).toInt(), idEmpresa);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("A"));
    EXPECT_EQ(q.value(4).toInt(), UsuarioActual.idUsuario);
    EXPECT_EQ(LeerFecha(q.value(5)), QDate(2024, 6, 5));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("CF"));
    // The stored value when no profession has been chosen is -2, not null.
    EXPECT_EQ(q.value(7).toInt(), -2);
    EXPECT_EQ(Notas(id), (QStringList{"Llamó por el depto/1/1", "Pidió tasación/3/1", "Visitó la oficina/2/1"}));
    // The person who was already there must not receive the notes.
    EXPECT_TRUE(Notas(otra).isEmpty());
}

// Changes the person and in the same save corrects one note, deletes another and adds a third, so
// the three kinds of change are written together.
TEST_F(PersonaABMBD, ModificarPersonaYSusSeguimientos)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    NotaDe(id, QStringLiteral("Nota vieja"));
    NotaDe(id, QStringLiteral("Nota a borrar"));
    auto e = Editor("M", id);
    EXPECT_EQ(e->Panel3->text(), QStringLiteral("Modificación de Propietario"));
    EXPECT_EQ(e->DBENombre->text(), QStringLiteral("Juan Pérez"));
    ASSERT_EQ(e->qSeguimientos.CantidadFilas(), 2);

    e->DBENombre->setText(QStringLiteral("Juan Pérez Ruiz"));
    // Localizar moves the dataset to the note, and the modify and delete commands act on the
    // current row. The row must be found again before each command.
    ASSERT_TRUE(e->qSeguimientos.Localizar("detalle", QStringLiteral("Nota vieja")));
    notas.push_back({QStringLiteral("Nota corregida"), 2});
    e->AModificarSeguimientoExecute();
    ASSERT_TRUE(e->qSeguimientos.Localizar("detalle", QStringLiteral("Nota a borrar")));
    e->AEliminarSeguimientoExecute();
    AgregarNotas(*e, {{"Nota nueva", 1}});
    e->AAceptarExecute();

    ASSERT_EQ(e->result(), QDialog::Accepted);
    // Deleting opens no note dialog, so just the correction and the addition appear here.
    EXPECT_EQ(modosNota, (QStringList{"M", "A"}));
    QSqlQuery q = con().Ejecutar("SELECT Nombre, Estado, fechaMod FROM Personas WHERE idPersona = :p", {{"p", id}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Juan Pérez Ruiz"));
    // A new person is stored with state A; saving a change turns it into M.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("M"));
    EXPECT_EQ(LeerFecha(q.value(2)), QDate(2024, 6, 5));
    // The corrected note replaces the old text instead of standing next to it, and the deleted one
    // is gone.
    EXPECT_EQ(Notas(id), (QStringList{"Nota corregida/2/1", "Nota nueva/1/1"}));
    EXPECT_EQ(ContarPersonas(), 1);
}

// Two desks edit the same person: a column only the other desk changed is
// kept; a column both changed is refused with the standard message, the
// editor stays open with what was typed, and nothing of that save is stored.
TEST_F(PersonaABMBD, DosPuestosSobreLaMismaPersona)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    // A second connection plays the other desk, so its updates are committed apart from what the
    // editor's connection does.
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    {
        auto e = Editor("M", id);
        // The update comes after the editor has read the row and before it saves. In any other
        // order there would be no difference between the loaded and the stored values to detect.
        otra.Modificar("UPDATE Personas SET Telefonos = '4444-5555' WHERE idPersona = :p", {{"p", id}});
        e->DBEDireccion->setText(QStringLiteral("Mitre 123"));
        e->AAceptarExecute();
        ASSERT_EQ(e->result(), QDialog::Accepted) << Textos().join("|").toStdString();
    }
    {
        QSqlQuery q = con().Ejecutar("SELECT Direccion, Telefonos FROM Personas WHERE idPersona = :p", {{"p", id}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Mitre 123"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("4444-5555"));
    }

    // A fresh editor is needed so that the loaded values include the first round's changes,
    // leaving the name as the one conflict.
    auto e = Editor("M", id);
    otra.Modificar("UPDATE Personas SET Nombre = 'Juan Pérez (otro puesto)' WHERE idPersona = :p", {{"p", id}});
    e->DBENombre->setText(QStringLiteral("Juan Pérez Ruiz"));
    // The mobile number does not conflict by itself. It is typed to prove that the refused save
    // leaves out the other columns too, as the last check confirms.
    e->DBECelular->setText(QStringLiteral("15-1234"));
    // Emptied so that the conflict message found below belongs to this save.
    mensajes.clear();
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().join("|").contains(ErrorConcurrencia::TextoPorDefecto()))
        << Textos().join("|").toStdString();
    EXPECT_EQ(e->DBENombre->text(), QStringLiteral("Juan Pérez Ruiz"));
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", id}}).toString(),
              QStringLiteral("Juan Pérez (otro puesto)"));
    EXPECT_TRUE(LeerTexto(con().Escalar("SELECT celular FROM Personas WHERE idPersona = :p", {{"p", id}})).isEmpty());
}

TEST_F(PersonaABMBD, CancelarNoGuardaNada)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    auto e = Editor("M", id);
    e->DBENombre->setText(QStringLiteral("Otro nombre"));
    // The note dialog is accepted, but that puts the note in the editor's dataset and not in the
    // table, so cancelling the editor must lose it.
    AgregarNotas(*e, {{"No se guarda", 1}});
    e->ACancelarExecute();
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", id}}).toString(),
              QStringLiteral("Juan Pérez"));
    EXPECT_TRUE(Notas(id).isEmpty());
}

// Makes a save fail after part of it has been accepted, checks that nothing was left behind and
// then saves again from the same window. Both modes are run because adding also creates a key,
// which a failed attempt must not leave half used.
TEST_F(PersonaABMBD, UnGuardadoFallidoNoDejaNadaYSePuedeReintentar)
{
    for (const char *modo : {"A", "M"}) {
        SCOPED_TRACE(modo);
        mensajes.clear();
        const bool nueva = QLatin1String(modo) == QLatin1String("A");
        const int existente = nueva ? -1 : Persona(QStringLiteral("Existente"));
        // Counted after the existing person was created, so the total may grow by one in mode A
        // and must stay the same in mode M.
        const int personasAntes = ContarPersonas();
        // The name carries the mode, so the search by name cannot find the row saved in the other
        // round.
        const QString nombre = QStringLiteral("Nombre nuevo ") + QLatin1String(modo);
        auto e = Editor(modo, existente);
        e->DBENombre->setText(nombre);
        AgregarNotas(*e, {{"Primera", 1}, {"Segunda", 1}});
        // A state the database refuses makes the save fail half-way.
        e->qSeguimientos.Ultimo();
        e->qSeguimientos.SetValor("idEstado", 9);
        e->qSeguimientos.Publicar();
        e->AAceptarExecute();
        EXPECT_NE(e->result(), QDialog::Accepted);
        // A single message is expected: the failure is reported once, not once per note.
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Advertencia);
        EXPECT_TRUE(mensajes[0].texto.startsWith(QStringLiteral("No se pudo realizar la operación.\n")));
        EXPECT_EQ(ContarPersonas(), personasAntes);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Personas WHERE Nombre = :n", {{"n", nombre}}).toInt(), 0);
        EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM SeguimientosDePersona").toInt(), 0);

        // Mended, the same window saves everything once.
        e->qSeguimientos.Ultimo();
        e->qSeguimientos.SetValor("idEstado", 3);
        e->qSeguimientos.Publicar();
        e->AAceptarExecute();
        ASSERT_EQ(e->result(), QDialog::Accepted);
        const int id = e->GetIdPersona();
        // If the window had kept traces of the failed attempt, the second save could add the
        // person twice or update a row that does not exist.
        EXPECT_EQ(ContarPersonas(), nueva ? personasAntes + 1 : personasAntes);
        EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", id}}).toString(), nombre);
        if (!nueva)
            EXPECT_EQ(id, existente);
        EXPECT_EQ(Notas(id), (QStringList{"Primera/1/1", "Segunda/3/1"}));
        // Clears the notes so that the next round's count of zero after the failure still holds.
        con().Modificar("DELETE FROM SeguimientosDePersona");
    }
}

TEST_F(PersonaABMBD, CamposObligatorios)
{
    // Each case starts from a new person and spoils one required field. Country and VAT condition
    // are filled in by default, so they have to be set to null, while a name made of spaces must
    // count as empty.
    const struct {
        const char *nombre;
        std::function<void(TFPersonaABM &)> cambio;
    } casos[] = {
        {"nombre en blanco", [](TFPersonaABM &e) { e.DBENombre->setText(QStringLiteral("   ")); }},
        {"sin país",
         [](TFPersonaABM &e) {
             e.DBENombre->setText(QStringLiteral("Ana"));
             e.qPersona.SetValor("idPais", QVariant());
         }},
        {"sin condición de IVA",
         [](TFPersonaABM &e) {
             e.DBENombre->setText(QStringLiteral("Ana"));
             e.qPersona.SetValor("idCondIva", QVariant());
         }},
    };
    for (const auto &c : casos) {
        mensajes.clear();
        auto e = Editor("A", -1);
        c.cambio(*e);
        e->AAceptarExecute();
        EXPECT_NE(e->result(), QDialog::Accepted) << c.nombre;
        // The whole list is compared, so a second message or a different one fails the case.
        EXPECT_EQ(Textos(),
                  QStringList{QStringLiteral("¡Debe completar obligatoriamente los campos pintados de color ROJO!")})
            << c.nombre;
    }
    EXPECT_EQ(ContarPersonas(), 0);
}

// Adding needs the alta right and modifying needs the modificacion right; holding the other one
// does not help. The global read-only flag overrules both, as the last two cases show.
TEST_F(PersonaABMBD, DerechosPorModo)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    const struct {
        const char *modo;
        bool alta, modificacion, soloLectura;
        bool guarda;
    } casos[] = {
        {"A", true, false, false, true},  {"A", false, true, false, false}, {"M", false, true, false, true},
        {"M", true, false, false, false}, {"A", true, true, true, false},   {"M", true, true, true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.modo) + (c.alta ? " alta" : "") + (c.modificacion ? " modif" : "")
                     + (c.soloLectura ? " solo lectura" : ""));
        // Rights and flag are set before the editor is opened, since it enables or disables its
        // actions while it starts.
        Derechos(c.alta, c.modificacion, false);
        SoloLectura = c.soloLectura;
        mensajes.clear();
        // Taken again in each round because a permitted addition leaves one more person in the
        // table.
        const int antes = ContarPersonas();
        auto e = Editor(c.modo, id);
        EXPECT_EQ(e->AAceptar->isEnabled(), c.guarda);
        EXPECT_EQ(e->AAgregarSeguimiento->isEnabled(), c.guarda);
        e->DBENombre->setText(QStringLiteral("Cambiado"));
        // The save asks again, whatever the button said.
        e->AAceptarExecute();
        EXPECT_EQ(e->result() == QDialog::Accepted, c.guarda);
        if (!c.guarda) {
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_TRUE(mensajes[0].texto.startsWith(QStringLiteral("No se pudo realizar la operación.")));
            EXPECT_EQ(ContarPersonas(), antes);
        }
        // Restores the name, so that the next case again loads a person whose name differs from
        // the one it types.
        con().Modificar("UPDATE Personas SET Nombre = 'Juan Pérez' WHERE idPersona = :p", {{"p", id}});
    }
    // The flag and the rights are global, so they are put back before the test ends. The persons
    // added by the permitted cases are removed with them.
    SoloLectura = false;
    Derechos(true, true, true);
    con().Modificar("DELETE FROM Personas WHERE idPersona <> :p", {{"p", id}});
}

TEST_F(PersonaABMBD, ModoDetalle)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    NotaDe(id, QStringLiteral("Solo para leer"));
    // In mode D the editor keeps its fields locked and offers the modify action instead of the
    // buttons that add things.
    auto e = Editor("D", id);
    EXPECT_EQ(e->Panel3->text(), QStringLiteral("Detalle de Propietario"));
    EXPECT_TRUE(e->SoloLecturaVisible());
    EXPECT_TRUE(e->DBENombre->isReadOnly());
    EXPECT_FALSE(e->DBLPais->isEnabled());
    EXPECT_TRUE(e->BAgregarLocalidad->isHidden());
    EXPECT_TRUE(e->BAgregarSeguimiento->isHidden());
    EXPECT_TRUE(e->AModificar->isVisible());
    EXPECT_TRUE(e->AModificar->isEnabled());

    e->AModificarSeguimientoExecute(); // a double click: the note, read only
    EXPECT_EQ(modosNota, QStringList{"D"});
    e->AModificarExecute();
    // Modifying from the detail view closes the window with a result of its own, which lets the
    // caller tell it from an accepted or cancelled one.
    EXPECT_EQ(e->result(), ResultadoModal::Reintentar);

    // The action can be closed in two independent ways: by the code that opens the window, or by
    // the user lacking the modification right.
    auto sinPermiso = Editor("D", id);
    sinPermiso->PermitirModificar(false);
    EXPECT_FALSE(sinPermiso->AModificar->isEnabled());
    Derechos(true, false, true);
    auto sinDerecho = Editor("D", id);
    EXPECT_FALSE(sinDerecho->AModificar->isEnabled());
}

TEST_F(PersonaABMBD, ElegirOtroPaisVaciaProvinciaYLocalidad)
{
    const int id = Persona(QStringLiteral("Juan Pérez"));
    auto e = Editor("M", id);
    EXPECT_EQ(e->DBLLocalidad->KeyValue().toInt(), 73);
    // Finds the row of country 2 by its key, because the signal below needs a position in the list
    // and that depends on the order of the data. A result of -1 stops the test.
    const int fila = [&] {
        for (int f = 0; f < e->qPaises.CantidadFilas(); ++f)
            if (e->qPaises.Valor(f, "idPais").toInt() == 2)
                return f;
        return -1;
    }();
    ASSERT_GE(fila, 0);
    // Sent by hand because a combo box emits activated for a choice by the user and not for a
    // change made from code.
    emit e->DBLPais->activated(fila);
    EXPECT_EQ(e->qPersona.Valor("idPais").toInt(), 2);
    // The dependent fields must become null, since province 1 and locality 73 belong to the
    // previous country.
    EXPECT_TRUE(e->qPersona.Valor("idProvincia").isNull());
    EXPECT_TRUE(e->qPersona.Valor("idLocalidad").isNull());
    // The list of provinces must follow the new country as well, so the old province can no longer
    // be picked.
    for (int f = 0; f < e->qProvincias.CantidadFilas(); ++f)
        EXPECT_NE(e->qProvincias.Valor(f, "idProvincia").toInt(), 1);
}

// A person of another company is treated as not found even though the row exists: there is one
// message, saving is disabled, and running the accept command directly is refused too.
TEST_F(PersonaABMBD, PersonaDeOtraAgenciaNoSeAbre)
{
    const int ajena = Persona(QStringLiteral("Ajena"), 1, 73, OtraEmpresa());
    auto e = Editor("M", ajena);
    EXPECT_FALSE(e->PersonaEncontrada());
    EXPECT_FALSE(e->AAceptar->isEnabled());
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No se encontró la persona indicada.")});
    e->AAceptarExecute();
    EXPECT_NE(e->result(), QDialog::Accepted);
}

TEST_F(PersonaABMBD, MailYWhatsAppALaPersona)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    const int id = Persona(QStringLiteral("Juan Pérez"));
    // Written to the table before the editor opens, because the senders take the address and
    // number from the loaded person.
    con().Modificar("UPDATE Personas SET email = 'juan@ejemplo.com', celular = '341 555-1234' WHERE idPersona = :p",
                    {{"p", id}});
    QString destinatario, asunto, cuerpo, titulo, numero, nombre;
    // The hook copies the fields while the dialog exists and then cancels, so the test sees what
    // would be sent without sending it.
    Modal::Enganchar(QStringLiteral("TFSendMail"), [&](QDialog &d) {
        auto &m = dynamic_cast<TFSendMail &>(d);
        destinatario = m.Destinatario();
        asunto = m.Asunto();
        cuerpo = m.Cuerpo();
        titulo = m.Panel3->text();
        return int(QDialog::Rejected);
    });
    Modal::Enganchar(QStringLiteral("TFSendWhatsApp"), [&](QDialog &d) {
        auto &w = dynamic_cast<TFSendWhatsApp &>(d);
        numero = w.Numero();
        nombre = w.Nombre();
        return int(QDialog::Rejected);
    });
    auto e = Editor("D", id);
    e->AEnviarMailExecute();
    e->AEnviarWhatsAppExecute();
    EXPECT_EQ(titulo, QStringLiteral("Nuevo mensaje"));
    EXPECT_EQ(destinatario, QStringLiteral("juan@ejemplo.com"));
    EXPECT_EQ(asunto, QStringLiteral("Nuevo mensaje de Inmobiliaria Núñez"));
    EXPECT_EQ(cuerpo, QStringLiteral("Estimado, Juan Pérez\n\n\nPor favor, si desea escribirnos enviar mails a : "
                                     "info@agencia.com.ar"));
    // The stored number has a space and a hyphen; the sender must receive the digits alone, so 341
    // 555-1234 becomes 3415551234.
    EXPECT_EQ(numero, QStringLiteral("3415551234"));
    EXPECT_EQ(nombre, QStringLiteral("Juan Pérez"));
}
}
