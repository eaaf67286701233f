/*
 * Runs a table of save and delete paths against a test database and judges each one by its effect:
 * an SQL count taken before and after the path runs. The fixture opens a data module and fills the
 * globals for the session (DM, EmpresaActual, UsuarioActual, SoloLectura). Each table row then
 * brings its own preparation, action and count. The loop at the end runs every row under the four
 * combinations of rights and read-only mode, setting those globals between the preparation and the
 * action.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "properties/windows/ListadoPersonasABM.h"
#include "properties/windows/NuevaProvincia.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/VentanasPersonas.h"
#include "shell/windows/AlarmasABM.h"
#include "shell/windows/Bienvenida.h"
#include "shell/domain/DMParametrosProyecto.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/NuevoBarrio.h"
#include "shell/windows/ParametrosProyecto.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <functional>

// Every save and delete path asks the rights module's one write check before
// writing: with the right it writes, without it nothing is written, and in
// read-only mode nothing is written whatever the rights. The program's own
// records of the user's choices need no right, only a writable program.
namespace {

class DerechosDeEscrituraBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be asked here before the connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        RegistrarVentanasPersonas();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // DM only borrows the module; the fixture's dm owns it and must outlive every window of
        // the test.
        DM = dm.get();
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->mostrarBienvenida = true;
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
        UsuarioActual.idGrupo = 2;
    }
    void TearDown() override
    {
        // The last combination of the loop leaves the program read-only, and the flag is global:
        // without this it would carry over into whatever test runs next.
        SoloLectura = false;
        // Cleared before the module is destroyed, so the global never points at a dead object.
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    // The agency is bound as :e for every count, also for those whose text does not use it.
    int Contar(const QString &sql) { return con().Escalar(sql, {{"e", idEmpresa}}).toInt(); }

    std::unique_ptr<TDM> dm;
};

struct Camino {
    const char *nombre;
    bool propio; // a record of the user's own choice: no right needed
    std::function<void()> preparar;
    std::function<void()> hacer;
    QString contar; // a count that changes when the path wrote
};

} // namespace

TEST_F(DerechosDeEscrituraBD, CadaCaminoPreguntaLaUnicaVerificacion)
{
    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    // Lives outside the table because one lambda writes it and another reads it: the preparation
    // stores the new person's id, the action looks that id up in the list.
    int idPersona = 0;
    // Leaves exactly one alarm, 'Vieja', with the fixed id 1. The delete comes first so that the
    // insert can be repeated in each combination.
    const auto alarma = [&] {
        con().Modificar("DELETE FROM Alarmas");
        con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (1, 'Vieja', :e)",
                        {{"e", idEmpresa}});
    };
    // Each call works on a new window, destroyed on return, so no edit left pending by a refused
    // save reaches the next combination.
    const auto alarmas = [&](const std::function<void(TFAlarmasABM &)> &f) {
        TFAlarmasABM w;
        w.SetConexion(&con());
        w.show();
        f(w);
    };
    const Camino caminos[] = {
        {"catálogo: alta", false, [&] { con().Modificar("DELETE FROM Alarmas"); },
         [&] {
             alarmas([](TFAlarmasABM &w) {
                 w.AAgregarExecute();
                 w.dbeDescripcion->setText("Vencimiento");
                 w.AAceptarPanelABMExecute();
             });
         },
         "SELECT COUNT(*) FROM Alarmas"},
        {"catálogo: modificación", false, alarma,
         [&] {
             alarmas([](TFAlarmasABM &w) {
                 w.AModificarExecute();
                 w.dbeDescripcion->setText("Nueva");
                 w.AAceptarPanelABMExecute();
             });
         },
         "SELECT COUNT(*) FROM Alarmas WHERE descripcion = 'Nueva'"},
        {"catálogo: baja", false, alarma, [&] { alarmas([](TFAlarmasABM &w) { w.AEliminarExecute(); }); },
         "SELECT COUNT(*) FROM Alarmas"},
        {"listado: baja", false, [&] { idPersona = Persona("Sin relaciones"); },
         [&] {
             TFListadoPersonasABM w;
             w.SetConexion(&con());
             w.show();
             // A failed ASSERT leaves only this lambda: the delete is skipped, and the loop goes
             // on to its own checks.
             ASSERT_TRUE(w.QTabla->Localizar("idPersona", idPersona));
             w.AEliminarExecute();
         },
         "SELECT COUNT(*) FROM Personas WHERE Nombre = 'Sin relaciones'"},
        {"editor de personas: alta", false, [] {},
         [&] {
             TFPersonaABM e;
             e.SetConexion(&con());
             e.Inicializar("A", -1, "Propietario");
             e.DBENombre->setText("Nueva Persona");
             e.AAceptarExecute();
         },
         "SELECT COUNT(*) FROM Personas WHERE Nombre = 'Nueva Persona'"},
        {"parámetros de la inmobiliaria", false,
         [&] { con().Modificar("UPDATE Empresa SET Direccion = 'Antes' WHERE idEmpresa = :e", {{"e", idEmpresa}}); },
         [&] {
             // The preparation puts 'Antes' back each time. Otherwise the 'Después' of the first
             // combination would stay, and a forbidden write later would count 1 before and 1
             // after, unnoticed.
             TFParametrosProyecto v;
             v.DatosProyecto()->qEmpresa.SetValor("Direccion", "Después");
             v.Grabar();
         },
         "SELECT COUNT(*) FROM Empresa WHERE Direccion = 'Después' AND idEmpresa = :e"},
        {"computadoras permitidas", false, [] {},
         [&] {
             TFParametrosProyecto v;
             // The refusal arrives here as an exception. Caught, it lets the remaining
             // combinations run, and the count still tells whether a row was added.
             try {
                 v.DatosProyecto()->AgregarAcceso("AA-BB-CC", "Caja");
             } catch (const ErrorVardelia &) {
             }
         },
         "SELECT COUNT(*) FROM ControlAccesosEmpresa"},
        {"barrio nuevo", false, [] {},
         [&] {
             // With no preparation, the neighbourhood added by the first combination stays; the
             // later ones compare against the count that already includes it.
             TFNuevoBarrio d;
             d.SetConexion(&con());
             d.Inicializar(QLatin1Char('A'), idLocalidad);
             d.dbeNombre->setText("Las Flores");
             d.AAceptarExecute();
         },
         "SELECT COUNT(*) FROM Barrios"},
        {"provincia nueva", false, [] {},
         [&] {
             TFNuevaProvincia d;
             d.SetConexion(&con());
             d.Inicializar("A", 1);
             d.MENombre->setText("Provincia Nueva");
             d.AAceptarExecute();
         },
         "SELECT COUNT(*) FROM Provincias"},
        {"bienvenida: siempre mostrar", true,
         [&] { con().Modificar("UPDATE Empresa SET mostrarBienvenida = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}}); },
         [&] {
             // Expected to write with and without rights, so the flag must be back at 1 before
             // each run for the count to go from 0 to 1 both times.
             TFBienvenida b;
             b.SetConexion(&con());
             b.GuardarMostrar(false);
         },
         "SELECT COUNT(*) FROM Empresa WHERE mostrarBienvenida = 0 AND idEmpresa = :e"},
    };
    for (const Camino &c : caminos) {
        for (const bool conDerechos : {true, false}) {
            for (const bool soloLectura : {false, true}) {
                SCOPED_TRACE(QString("%1, %2, %3")
                                 .arg(QString::fromUtf8(c.nombre), conDerechos ? "con derechos" : "sin derechos",
                                      soloLectura ? "solo lectura" : "escritura")
                                 .toStdString());
                // The preparation runs in writable mode, whatever the previous combination left
                // set.
                SoloLectura = false;
                c.preparar();
                UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja =
                    conDerechos;
                SoloLectura = soloLectura;
                // Emptied after the preparation, so a notice found below can only come from the
                // action.
                mensajes.clear();
                reportes.clear();
                const int antes = Contar(c.contar);
                c.hacer();
                // Any difference counts as a write: an added row raises the count, a deleted one
                // lowers it.
                const bool escribio = Contar(c.contar) != antes;
                // Without rights in writable mode, a catalogue row gives (false || false) && true,
                // no write, while the welcome screen's gives (true || false) && true, a write.
                // Read-only makes both false.
                const bool debe = (c.propio || conDerechos) && !soloLectura;
                EXPECT_EQ(escribio, debe);
                if (soloLectura) {
                    // The refusal may be said in a message or in a line of a report; either will
                    // do. A refusal for lack of rights is checked only by the count.
                    bool avisado = false;
                    for (const auto &m : mensajes)
                        avisado = avisado || m.texto.contains(Derechos::TextoSoloLectura());
                    for (const auto &r : reportes)
                        avisado = avisado || r.lineas.join("\n").contains(Derechos::TextoSoloLectura());
                    // The computers of the agency refuse by throwing (checked above by nothing written).
                    if (QString::fromUtf8(c.nombre) != "computadoras permitidas")
                        EXPECT_TRUE(avisado) << "the read-only refusal is said";
                }
            }
        }
    }
}
