/*
 * Drives the persons list, the person editor and the professions window against a test database,
 * then compares grid rows, recorded messages and stored data with what is expected. Two fixtures
 * prepare the ground: one opens the list directly on the test connection, the other logs in and
 * reaches it through the main menu. A test inserts its rows, opens the window and triggers its
 * actions. Dialogs are answered by hooks registered under the dialog's class name before the
 * action that opens them. The current agency and user rights are globals, so they are set before a
 * window opens.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/ApoyoShell.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/VistaPrevia.h"
#include "properties/windows/ListadoPersonasABM.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/ProfesionesABM.h"
#include "properties/windows/VentanasPersonas.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/kit/MensajesShell.h"
#include "shell/windows/Menu.h"
#include "shell/kit/ModuloDatos.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Holds the one list window a test works with, plus helpers that read it back. Tests insert people
// through the base fixture's helpers, call Abrir, and then look at Nombres for the grid and Textos
// for the messages.
class ListadoPersonasBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A fatal failure or a skip inside the base SetUp returns from that function alone, so it
        // has to be checked here before anything uses the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        RegistrarVentanasPersonas();
        // The tests add, modify and delete through the window's own actions, so all three rights
        // are granted here.
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // The agency in use is shared global state. Its id is the base fixture's idEmpresa, which
        // lets the tests tell their own people from those inserted for OtraEmpresa. TearDown
        // resets it so that it does not reach the next test.
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
    }
    // The window goes first because it was given a pointer to the connection of the base fixture,
    // which is torn down last. Deleting is harmless in a test that never called Abrir, since the
    // pointer is then null.
    void TearDown() override
    {
        delete lista;
        EmpresaActual.reset();
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    // Call it once per test: lista is the pointer TearDown deletes, and a second call would
    // overwrite it and leave the first window behind. Insert the people beforehand if they must be
    // in the rows shown on opening.
    TFListadoPersonasABM &Abrir()
    {
        lista = new TFListadoPersonasABM;
        lista->SetConexion(&con());
        lista->show();
        return *lista;
    }

    // Needs Abrir first, as it reads the open window's dataset and not the database. Names come in
    // row order, so comparing the result with a list checks the sorting as well as the content.
    QStringList Nombres() const
    {
        QStringList r;
        for (int f = 0; f < lista->QTabla->CantidadFilas(); ++f)
            r << lista->QTabla->Valor(f, "NombrePersona").toString();
        return r;
    }

    // The statement must use the :id placeholder and give a single number. It asks the database
    // directly, so a row that merely vanished from the grid still counts.
    int Contar(const char *sql, int id)
    {
        return con().Escalar(QString::fromLatin1(sql), {{"id", id}}).toInt();
    }

    // Messages pile up from the start of the test, so a test that wants those of one action clears
    // mensajes just before it.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }

    // Becomes null by itself if the window is destroyed earlier, which keeps the delete in
    // TearDown from running twice on it.
    QPointer<TFListadoPersonasABM> lista;
};

const QString TextoRelaciones =
    QStringLiteral("No se puede eliminar la persona ya que tiene relaciones con otras entidades del sistema.");
const QString TextoConfirmar = QStringLiteral("¿Confirma que desea eliminar la Persona seleccionada ?");

} // namespace

TEST_F(ListadoPersonasBD, SoloLaEmpresaYPorRol)
{
    const int duenio = Persona("Dueño");
    const int inquilino = Persona("Inquilino");
    const int garante = Persona("Garante");
    // Has no role at all, so it must appear under ALL and under none of the role filters.
    Persona("Suelto");
    const int otra = OtraEmpresa();
    Persona("De otra agencia", 1, 73, otra);
    // The property gives Dueño the owner's role and the contract gives Inquilino the tenant's. The
    // guarantor's comes from the row inserted next, tied to the same contract.
    const int alquiler = Contrato(Inmueble(duenio), inquilino);
    con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                    {{"a", alquiler}, {"g", garante}});

    TFListadoPersonasABM &w = Abrir();
    EXPECT_EQ(w.windowTitle(), "Altas, bajas y modificaciones de Personas");
    EXPECT_EQ(w.TextoVer(), "TODAS LAS PERSONAS");
    EXPECT_EQ(Nombres(), QStringList({"Dueño", "Garante", "Inquilino", "Suelto"}));
    EXPECT_EQ(w.QTabla->Valor(0, "Localidad").toString().isEmpty(), false);
    EXPECT_EQ(w.QTabla->Valor(0, "Provincia").toString(), "Buenos Aires");

    struct Caso {
        const char *codigo;
        const char *texto;
        QStringList nombres;
    };
    // Nobody has bought anything, so COMP must leave the grid empty. ALL comes after it to show
    // that the rows return once the filter is lifted.
    const Caso casos[] = {
        {"PROP", "SOLO PROPIETARIOS", {"Dueño"}},
        {"INQ", "SOLO INQUILINOS", {"Inquilino"}},
        {"GAR", "SOLO GARANTES", {"Garante"}},
        {"COMP", "SOLO COMPRADORES", {}},
        {"ALL", "TODAS LAS PERSONAS", {"Dueño", "Garante", "Inquilino", "Suelto"}},
    };
    for (const Caso &c : casos) {
        w.SetTipoPersona(c.codigo);
        EXPECT_EQ(w.TextoVer(), c.texto);
        EXPECT_EQ(Nombres(), c.nombres) << c.codigo;
    }
    // A code outside the known ones must throw; it may not be ignored or end up in the query's
    // text.
    EXPECT_THROW(w.SetTipoPersona("X' OR '1'='1"), ErrorVardelia);
}

TEST_F(ListadoPersonasBD, BuscaPorNombreConAcentoYApostrofo)
{
    Persona("María O'Neil");
    Persona("JOSÉ NÚÑEZ");
    Persona("Pedro");
    const int otra = OtraEmpresa();
    // Same name as the local JOSÉ NÚÑEZ except for case, so a search that ignores case but forgets
    // the agency would list two rows.
    Persona("José Núñez de otra", 1, 73, otra);
    TFListadoPersonasABM &w = Abrir();

    w.AplicarBusqueda("P.nombre", "o'neil");
    EXPECT_EQ(Nombres(), QStringList{"María O'Neil"});
    // Replaces the previous search. Were the two combined, no name could contain both texts and
    // the grid would be empty.
    w.AplicarBusqueda("P.nombre", "josé núñez");
    EXPECT_EQ(Nombres(), QStringList{"JOSÉ NÚÑEZ"});
    // The role still applies together with the search.
    w.SetTipoPersona("PROP");
    // JOSÉ NÚÑEZ matches the search but owns no property, so role and search together leave
    // nothing and the grid's place shows the notice.
    EXPECT_TRUE(w.QTabla->Vacio());
    EXPECT_EQ(w.PContenedorGrilla->text(), "No se encontraron personas");
    // The field name is checked as well as the text: something that is not a plain column must
    // throw.
    EXPECT_THROW(w.AplicarBusqueda("P.nombre) OR (1=1", "x"), ErrorVardelia);
}

TEST_F(ListadoPersonasBD, AltaYModificacionPorElEditor)
{
    Persona("Ana");
    const int bruno = Persona("Bruno");
    TFListadoPersonasABM &w = Abrir();

    QStringList modos;
    // The hook stands in for the user while the editor is open, and what it returns is the
    // dialog's result. One hook serves both actions, choosing the name by mode: Carla when adding
    // (A), Bruno Pérez when modifying (M).
    Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        modos << e.Modo();
        e.DBENombre->setText(e.Modo() == "A" ? QStringLiteral("Carla D'Agostino") : QStringLiteral("Bruno Pérez"));
        e.AAceptarExecute();
        return e.result();
    });
    w.AAgregar->trigger();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno", "Carla D'Agostino"}));

    // AModificar works on the current row, so the person has to be located first. The grid was
    // reloaded after the addition, and its position cannot be taken for granted.
    w.QTabla->Localizar("idPersona", bruno);
    w.AModificar->trigger();
    EXPECT_EQ(modos, QStringList({"A", "M"}));
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno Pérez", "Carla D'Agostino"}));
    EXPECT_EQ(w.QTabla->Valor("idPersona").toInt(), bruno) << "the changed person stays current";

    // "Ver Detalles": read only; its "Modificar" reopens the same person to modify.
    modos.clear();
    Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        modos << e.Modo();
        // The hook is entered twice here: first in mode D, where it just presses Modificar, then
        // in mode M for the editor that this opens, where the name is typed and accepted.
        if (e.Modo() == "D") {
            e.AModificarExecute();
            return e.result();
        }
        e.DBENombre->setText(QStringLiteral("Bruno Pérez Paz"));
        e.AAceptarExecute();
        return e.result();
    });
    w.AVerDetalles->trigger();
    EXPECT_EQ(modos, QStringList({"D", "M"}));
    EXPECT_EQ(w.QTabla->Valor("NombrePersona").toString(), "Bruno Pérez Paz");

    // Cancelled: nothing changes.
    Modal::Enganchar("TFPersonaABM", [&](QDialog &) { return int(QDialog::Rejected); });
    w.AAgregar->trigger();
    EXPECT_EQ(Nombres().size(), 3);
}

// Another desk renamed the person while this desk's editor had it open: the
// save is refused, and the list behind the editor shows the other desk's
// name at once, while the editor keeps what the user typed.
TEST_F(ListadoPersonasBD, GuardadoRechazadoPorOtroPuestoRefrescaElListado)
{
    Persona("Ana");
    const int bruno = Persona("Bruno");
    TFListadoPersonasABM &w = Abrir();
    w.QTabla->Localizar("idPersona", bruno);
    // A connection of its own, so that its update reaches the database as another desk's would.
    Conexion otroPuesto("otroPuesto");
    otroPuesto.Abrir(Perfil(), UsuarioPg());
    bool visto = false;
    Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
        visto = true;
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        // Runs inside the hook, when the editor has already read Bruno and has not yet saved. Done
        // earlier, the editor would read the new name and there would be no conflict to refuse.
        otroPuesto.Modificar("UPDATE Personas SET Nombre = 'Bruno Gómez' WHERE idPersona = :id",
                             {{"id", bruno}});
        e.DBENombre->setText(QStringLiteral("Bruno Pérez"));
        mensajes.clear();
        e.AAceptarExecute();
        EXPECT_NE(e.result(), int(QDialog::Accepted));
        EXPECT_EQ(mensajes.size(), 1u);
        // The expectation on the size does not stop the test, so emptiness is checked again before
        // touching the first message.
        EXPECT_TRUE(!mensajes.empty() && mensajes[0].texto.contains(ErrorConcurrencia::TextoPorDefecto()))
            << (mensajes.empty() ? std::string() : mensajes[0].texto.toStdString());
        // The list behind the open editor, once the refusal's message has
        // been shown (its event loop runs).
        QCoreApplication::processEvents();
        EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno Gómez"}));
        EXPECT_EQ(w.QTabla->Valor("idPersona").toInt(), bruno);
        EXPECT_EQ(e.DBENombre->text(), "Bruno Pérez") << "the user's edit stays in the editor";
        return int(QDialog::Rejected);
    });
    w.AModificar->trigger();
    EXPECT_TRUE(visto);
    // Lets any refresh still queued run after the editor closes, so the checks below see the final
    // grid: the other desk's name, with Bruno still current.
    QCoreApplication::processEvents();
    EXPECT_EQ(Nombres(), QStringList({"Ana", "Bruno Gómez"}));
    EXPECT_EQ(w.QTabla->Valor("idPersona").toInt(), bruno);
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :id", {{"id", bruno}}).toString(),
              "Bruno Gómez");
}

TEST_F(ListadoPersonasBD, EliminarRechazaPersonasEnUsoYBorraSusNotas)
{
    const int duenio = Persona("Dueño");
    const int inquilino = Persona("Inquilino");
    const int garante = Persona("Garante");
    const int libre = Persona("Libre");
    const int alquiler = Contrato(Inmueble(duenio), inquilino);
    con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                    {{"a", alquiler}, {"g", garante}});
    // A follow-up note is not a relation that blocks deletion. Libre has one so that the test can
    // see it go together with the person.
    con().Modificar("INSERT INTO SeguimientosDePersona (idPersona, fecha, detalle, idEstado, idEmpresa) "
                    "VALUES (:p, :f, 'Llamó', 1, :e)",
                    {{"p", libre}, {"f", QDate(2024, 1, 2)}, {"e", idEmpresa}});
    TFListadoPersonasABM &w = Abrir();

    // In use as owner, tenant or guarantor: the message, no question, kept.
    for (int id : {duenio, inquilino, garante}) {
        mensajes.clear();
        ASSERT_TRUE(w.QTabla->Localizar("idPersona", id));
        EXPECT_TRUE(w.TieneRelaciones(id));
        w.AEliminar->trigger();
        // Comparing the whole list also proves that the confirmation question was never asked.
        EXPECT_EQ(Textos(), QStringList{TextoRelaciones}) << id;
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas WHERE idPersona = :id", id), 1);
    }

    // Free: asked, deleted with its notes.
    mensajes.clear();
    ASSERT_TRUE(w.QTabla->Localizar("idPersona", libre));
    EXPECT_FALSE(w.TieneRelaciones(libre));
    w.AEliminar->trigger();
    // Stops the test if the count differs, since both messages are read by index next: the
    // question first, the result after it.
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].texto, TextoConfirmar);
    EXPECT_EQ(mensajes[1].texto, "Se eliminó correctamente el Item.");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Personas WHERE idPersona = :id", libre), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM SeguimientosDePersona WHERE idPersona = :id", libre), 0);
    EXPECT_EQ(Nombres(), QStringList({"Dueño", "Garante", "Inquilino"}));
}

TEST_F(ListadoPersonasBD, ImprimeLasFilasConElRolElegido)
{
    Persona("Ana");
    const int duenio = Persona("Dueño");
    Inmueble(duenio);
    TFListadoPersonasABM &w = Abrir();
    w.SetTipoPersona("PROP");
    QStringList textos;
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        // Gathers the texts of all the pages, so the checks do not depend on where a row falls.
        // Ana owns nothing, and her absence shows that the printout follows the chosen role.
        for (const PaginaMaquetada &p : dynamic_cast<VistaPrevia &>(d).Paginas())
            textos << p.Textos();
        return int(QDialog::Rejected);
    });
    w.AImprimir->trigger();
    EXPECT_TRUE(textos.contains("Personas"));
    EXPECT_TRUE(textos.contains("SOLO PROPIETARIOS"));
    EXPECT_TRUE(textos.contains("Dueño"));
    EXPECT_FALSE(textos.contains("Ana"));
}

// The persons entry of the main menu opens the list on the program's connection.
class ListadoPersonasMenuBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    // The order matters: the connection is opened and DM set before the agency and user are
    // created, and the login hook is in place before the menu starts and needs it.
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        ApoyoShell::CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1, "A", "Ana");
        ApoyoShell::EngancharLogin("ana@sur.com.ar", "clave123");
        menu = std::make_unique<TFMenu>();
        // A fatal failure in SetUp keeps the test body from running with a menu that did not
        // start.
        ASSERT_TRUE(menu->Iniciar());
    }
    void TearDown() override
    {
        // The menu and its windows go while the connection still exists. DM is cleared before its
        // object is destroyed, so the global never points to a dead one.
        menu.reset();
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    // The persons list, opened from the menu.
    TFListadoPersonasABM *AbrirListado()
    {
        menu->Accion("Altasbajasymodificaciones1")->trigger();
        TFListadoPersonasABM *w = nullptr;
        // The list lives inside an MDI subwindow, so the inner widget is what gets examined. The
        // result is null when the action opened no list, which callers must check; the menu's area
        // keeps ownership.
        for (QMdiSubWindow *s : menu->MdiArea->subWindowList())
            if (auto *l = qobject_cast<TFListadoPersonasABM *>(s->widget()))
                w = l;
        return w;
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    int idEmpresa = 0;
};

TEST_F(ListadoPersonasMenuBD, ElMenuAbreElListado)
{
    const int otra = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    // The smallest id has to belong to an agency that existed before the one SetUp created;
    // otherwise both people would be in the same agency and the count of one would mean nothing.
    ASSERT_NE(otra, idEmpresa);
    for (auto [nombre, empresa] : {std::pair{"Cliente Sur", idEmpresa}, std::pair{"Cliente ajeno", otra}})
        con().Modificar("INSERT INTO Personas (Nombre, idPais, idEmpresa) VALUES (:n, 1, :e)",
                        {{"n", QString::fromUtf8(nombre)}, {"e", empresa}});
    TFListadoPersonasABM *w = AbrirListado();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->QTabla->CantidadFilas(), 1);
    EXPECT_EQ(w->QTabla->Valor(0, "NombrePersona").toString(), "Cliente Sur");
    for (const MensajeGrabado &m : mensajes)
        EXPECT_NE(m.texto, TextoFuncionNoDisponible);
}

// A CUIT is checked where it is typed, with the voucher editor's own check:
// a wrong check digit or length is refused with its message and the person
// is saved once the CUIT is right (eleven digits without dashes read as one);
// a CUIT stored before and left as it was does not stop another change.
TEST_F(ListadoPersonasMenuBD, ElCuitSeCompruebaDondeSeEscribe)
{
    TFListadoPersonasABM *w = AbrirListado();
    ASSERT_NE(w, nullptr);
    QList<bool> aceptada;
    Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        e.DBENombre->setText(QStringLiteral("Cliente con CUIT"));
        // Emits activated as a user's choice would, because changing a combo's index from code
        // does not emit it. If the value is not in the list nothing is emitted and the field stays
        // unset.
        auto elegir = [](TDBTarvoLookupComboBox *combo, Dataset &lista, const char *campo, const QVariant &valor) {
            for (int f = 0; f < lista.CantidadFilas(); ++f)
                if (lista.Valor(f, QString::fromLatin1(campo)) == valor)
                    emit combo->activated(f);
        };
        elegir(e.DBLPais, e.qPaises, "idPais", 1);
        elegir(e.DBLCondIva, e.qCondIva, "idCondIva", QStringLiteral("RI"));
        // The weights 5,4,3,2,7,6,5,4,3,2 over 2012345678 add up to 148; 148 mod 11 is 5, and 11 -
        // 5 gives check digit 6. So the first fails for ending in 9, the second for having ten
        // digits, and the third passes.
        for (const char *cuit : {"20-12345678-9", "2012345678", "20123456786"}) {
            e.DBECuit->setText(QString::fromLatin1(cuit));
            e.AAceptarExecute();
            aceptada << (e.result() == QDialog::Accepted);
            if (aceptada.last())
                break;
        }
        return e.result();
    });
    w->AAgregar->trigger();
    // The hook captures this test's locals and types a fixed name, so it is removed before the
    // next step registers another.
    Modal::Desenganchar("TFPersonaABM");
    EXPECT_EQ(aceptada, (QList<bool>{false, false, true}));
    QStringList textos;
    for (const MensajeGrabado &m : mensajes)
        textos << m.texto;
    // The exact list also shows that the accepted save added no message.
    EXPECT_EQ(textos, (QStringList{"Error en el número de CUIT. El dígito verificador debería ser: 6",
                                   "La longitud del CUIT es incorrecta. Debe ser de 13 caracteres."}));
    EXPECT_EQ(con().Escalar("SELECT CUIT FROM Personas WHERE Nombre = 'Cliente con CUIT'").toString(), "20123456786");

    // Inserted by SQL to get past the editor's check: this is the same number with the wrong digit
    // 9 that was refused above.
    const int viejo = con()
                          .Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, CUIT, idEmpresa)"
                                   " VALUES ('Cliente viejo', 1, 'RI', '20-12345678-9', :e) RETURNING idPersona",
                                   {{"e", idEmpresa}})
                          .toInt();
    mensajes.clear();
    Modal::Enganchar("TFPersonaABM", [&](QDialog &d) {
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        e.DBENombre->setText(QStringLiteral("Cliente viejo y renombrado"));
        e.AAceptarExecute();
        return e.result();
    });
    // The row was added behind the window's back, so the list is read again; without this
    // Localizar would not find it.
    w->AProcesarExecute();
    ASSERT_TRUE(w->QTabla->Localizar("idPersona", viejo));
    w->AModificar->trigger();
    Modal::Desenganchar("TFPersonaABM");
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", viejo}}).toString(),
              "Cliente viejo y renombrado");
    EXPECT_TRUE(mensajes.empty());
}

// ------------------------------------------------------------ professions

class ProfesionesBD : public ListadoPersonasBD
{
protected:
    // Deletes its own window before the base one removes the list and the connection both use.
    void TearDown() override
    {
        delete profesiones;
        ListadoPersonasBD::TearDown();
    }
    // The caller picks the code, which must be free in the whole table and not just in its agency;
    // it is returned for convenience.
    int Profesion(int id, const QString &descripcion, int empresa)
    {
        con().Modificar("INSERT INTO Profesiones (idProfesion, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                        {{"i", id}, {"d", descripcion}, {"e", empresa}});
        return id;
    }
    QPointer<TFProfesionesABM> profesiones;
};

TEST_F(ProfesionesBD, AltaConCodigoDeTodaLaTablaYSoloLaEmpresa)
{
    const int otra = OtraEmpresa();
    // The foreign code 7 is larger than the local 2, so the next one must be 8. Counting within
    // the agency would propose 3.
    Profesion(7, "Contador ajeno", otra);
    Profesion(2, "Abogado", idEmpresa);
    profesiones = new TFProfesionesABM;
    TFProfesionesABM &w = *profesiones;
    w.SetConexion(&con());
    w.show();
    ASSERT_EQ(w.QTabla->CantidadFilas(), 1);
    EXPECT_EQ(w.QTabla->Valor(0, "descripcion").toString(), "Abogado");

    w.AAgregar->trigger();
    ASSERT_TRUE(w.PanelVisible());
    EXPECT_EQ(w.dbeCodigo->text(), "8") << "one more than the largest code of every agency";
    w.dbeDescripcion->setText(QStringLiteral("Médico"));
    w.AAceptarPanelABMExecute();
    EXPECT_FALSE(w.PanelVisible()) << Textos().join("|").toStdString();
    EXPECT_EQ(con().Escalar("SELECT idEmpresa FROM Profesiones WHERE idProfesion = 8").toInt(), idEmpresa);
    EXPECT_EQ(w.QTabla->CantidadFilas(), 2);

    // Shown on the persons list as the main profession.
    const int ana = Persona("Ana");
    con().Modificar("UPDATE Personas SET idProfesion1 = 8 WHERE idPersona = :p", {{"p", ana}});
    TFListadoPersonasABM &l = Abrir();
    // The typed text is in lower case and the stored one is Médico, so the match also shows that
    // this search ignores case.
    l.AplicarBusqueda("PR.descripcion", "médico");
    ASSERT_EQ(Nombres(), QStringList{"Ana"});
    EXPECT_EQ(l.QTabla->Valor(0, "profesion").toString(), "Médico");
}
