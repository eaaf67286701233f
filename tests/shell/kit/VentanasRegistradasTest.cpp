/*
 * Drives the helpers that open registered windows against a project test database and checks what
 * they hand back. A test hooks a dialog by its class name, calls the helper, and the hook casts
 * the dialog to its concrete class, works its controls and returns the result of the modal run.
 * The fixture's hooks also log how each dialog was set up, so a test can prove which windows
 * opened, in what order and with which title. The remaining checks read the returned value, the
 * database or the recorded messages.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/PersonaABM.h"
#include "shell/kit/MensajesShell.h"
#include "collections/interface/RegistroCobranzas.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

// The helpers through which a window opens the person picker, the person
// editor and the expense dialog of another subsystem: each creates the
// registered window, sets it up as its callers did, shows it through the
// modal runner (so the hooks below stand in for the user) and hands back
// what the window left.
namespace {

class VentanasRegistradasBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
        // tested here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = true;
        // The session's agency takes the fixture's idEmpresa, the same key the people of these
        // tests hang from unless OtraEmpresa() is passed.
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->idPais = 1;
        empresa->idProvincia = 1;
        empresa->idLocalidad = 73;
        EmpresaActual = empresa;
    }

    // The picker's hook: records how it was set up and chooses `idElegida`
    // (Rejected when 0).
    void ElegirEnElBuscador(int idElegida)
    {
        // The id is captured by value because the hook runs later, inside the helper's modal run,
        // when this function has already returned.
        Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [this, idElegida](QDialog &d) {
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            // Gives one entry per opening, such as "Buscar Garante/ALL/con agregar". isHidden()
            // tells whether the button itself was hidden, whereas isVisible() would also depend on
            // the dialog being on screen.
            buscadores << QStringLiteral("%1/%2/%3")
                              .arg(b.Panel3->text(), b.TipoPersona(),
                                   b.BAgregarPersona->isHidden() ? QStringLiteral("sin agregar")
                                                                 : QStringLiteral("con agregar"));
            // Searching under "ALL" lets the hook pick a person whatever kind the helper asked
            // for. An id that is not found ends as Rejected, like a user who gives up.
            if (idElegida <= 0 || !b.BuscarPorId(idElegida, QStringLiteral("ALL")))
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
    }

    // The editor's hook: types `nombre` and accepts (cancels when empty).
    void EscribirEnElEditor(const QString &nombre)
    {
        // Enganchar is called again before each edit, so each EditarPersona call meets a hook with
        // its own name to type.
        Modal::Enganchar(QStringLiteral("TFPersonaABM"), [this, nombre](QDialog &d) {
            auto &e = dynamic_cast<TFPersonaABM &>(d);
            editores << e.Modo() + QLatin1Char('/') + e.Panel3->text();
            if (nombre.isEmpty())
                return int(QDialog::Rejected);
            e.DBENombre->setText(nombre);
            e.AAceptarExecute();
            // Returns the dialog's own result instead of a fixed Accepted, so a save that the
            // editor refuses reaches the helper as a cancel and the test fails there.
            return e.result();
        });
    }

    // Only the texts of the recorded messages, for comparing whole lists and for explaining a
    // failed assertion.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }

    QStringList buscadores;
    QStringList editores;
};

// Covers the arguments passed through to the picker and its defaults: with kind and flag left out,
// the second call shows "ALL" and the add button, while the explicit false of the first one hides
// it.
TEST_F(VentanasRegistradasBD, ElegirPersonaComoLoPideElLlamador)
{
    const int ana = Persona(QStringLiteral("Ana Gómez"));
    ElegirEnElBuscador(ana);
    const std::optional<TPersona> elegida =
        ElegirPersona(nullptr, QStringLiteral("Buscar Inquilino"), &con(), QStringLiteral("INQ"), false);
    ASSERT_TRUE(elegida);
    EXPECT_EQ(elegida->idPersona, ana);
    EXPECT_EQ(elegida->Nombre, QStringLiteral("Ana Gómez"));
    // The returned person must be bound to the caller's connection, since it outlives the dialog
    // that chose it.
    EXPECT_EQ(elegida->GetConexion(), &con());

    ElegirEnElBuscador(0);
    EXPECT_FALSE(ElegirPersona(nullptr, QStringLiteral("Buscar Garante"), &con()));
    EXPECT_EQ(buscadores, (QStringList{"Buscar Inquilino/INQ/sin agregar", "Buscar Garante/ALL/con agregar"}));
}

// The hook would choose Beto, so getting Ana back can only come from the lookup by id; Beto
// appears just when that lookup does not serve.
TEST_F(VentanasRegistradasBD, BuscarOElegirMuestraElBuscadorSoloSinLaPersona)
{
    const int ana = Persona(QStringLiteral("Ana Gómez"));
    const int ajena = Persona(QStringLiteral("De otra agencia"), 1, 73, OtraEmpresa());
    const int beto = Persona(QStringLiteral("Beto Ruiz"));
    ElegirEnElBuscador(beto);

    std::optional<TPersona> p = BuscarOElegirPersona(nullptr, ana, QStringLiteral("Buscar Persona"), &con());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Nombre, QStringLiteral("Ana Gómez"));
    // No entry was logged, so the picker never opened for a person found by id.
    EXPECT_TRUE(buscadores.isEmpty());

    // Another agency's person, or one that is not of the kind asked, is
    // chosen in the picker.
    p = BuscarOElegirPersona(nullptr, ajena, QStringLiteral("Buscar Garante"), &con());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->idPersona, beto);
    // Ana belongs to the agency but is not an "INQ", so her id is not enough here and the picker
    // opens with that kind.
    p = BuscarOElegirPersona(nullptr, ana, QStringLiteral("Buscar Inquilino"), &con(), QStringLiteral("INQ"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->idPersona, beto);
    EXPECT_EQ(buscadores, (QStringList{"Buscar Garante/ALL/con agregar", "Buscar Inquilino/INQ/con agregar"}));

    ElegirEnElBuscador(0);
    // With -1 there is no person to look up, and the cancelled picker leaves the optional empty.
    EXPECT_FALSE(BuscarOElegirPersona(nullptr, -1, QStringLiteral("Buscar Persona"), &con()));
}

// Follows one person through add, modify and cancel. The key returned by the add feeds the later
// calls, so a failure there has to stop the test.
TEST_F(VentanasRegistradasBD, EditarPersonaDevuelveLaClaveYElNombreGuardados)
{
    EscribirEnElEditor(QStringLiteral("Carla Díaz"));
    const std::optional<PersonaEditada> nueva =
        EditarPersona(nullptr, QStringLiteral("A"), -1, QStringLiteral("Inquilino"), &con());
    ASSERT_TRUE(nueva) << Textos().join('|').toStdString();
    EXPECT_GT(nueva->idPersona, 0);
    EXPECT_EQ(nueva->nombre, QStringLiteral("Carla Díaz"));
    // Reads the row back by the returned key, which proves the key is the stored one and not just
    // a positive number.
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Personas WHERE idPersona = :p", {{"p", nueva->idPersona}}).toString(),
              QStringLiteral("Carla Díaz"));

    EscribirEnElEditor(QStringLiteral("Carla Díaz Paz"));
    const std::optional<PersonaEditada> cambiada =
        EditarPersona(nullptr, QStringLiteral("M"), nueva->idPersona, QStringLiteral("Propietario"), &con());
    ASSERT_TRUE(cambiada);
    EXPECT_EQ(cambiada->idPersona, nueva->idPersona);
    EXPECT_EQ(cambiada->nombre, QStringLiteral("Carla Díaz Paz"));

    EscribirEnElEditor({});
    EXPECT_FALSE(EditarPersona(nullptr, QStringLiteral("M"), nueva->idPersona, QStringLiteral("Garante"), &con()));
    // The mode picks the wording around the kind: "A" gives "Nuevo Inquilino" and "M" gives
    // "Modificación de Propietario".
    EXPECT_EQ(editores, (QStringList{"A/Nuevo Inquilino", "M/Modificación de Propietario", "M/Modificación de Garante"}));
    // Still one row: the modification rewrote the added person and the cancelled edit stored
    // nothing.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Personas").toInt(), 1);
}

TEST_F(VentanasRegistradasBD, EditarPersonaSoloLecturaSinModificar)
{
    const int ana = Persona(QStringLiteral("Ana Gómez"));
    QList<bool> modificar;
    // This hook replaces typing with a look at the modify action, then rejects so that nothing is
    // saved.
    Modal::Enganchar(QStringLiteral("TFPersonaABM"), [&](QDialog &d) {
        modificar << dynamic_cast<TFPersonaABM &>(d).AModificar->isEnabled();
        return int(QDialog::Rejected);
    });
    EditarPersona(nullptr, QStringLiteral("D"), ana, QStringLiteral("Garante"), &con(), false);
    EditarPersona(nullptr, QStringLiteral("D"), ana, QStringLiteral("Garante"), &con());
    // The first call passes false as last argument and finds the action disabled; the second
    // relies on the default and finds it enabled.
    EXPECT_EQ(modificar, (QList<bool>{false, true}));
}

TEST_F(VentanasRegistradasBD, PedirLineaDeDineroSinTraslado)
{
    QStringList titulos;
    // Captured by reference, so clearing it further down turns the same hook from accepting into
    // rejecting without hooking again.
    QString descripcion = QStringLiteral("Reparación del portero");
    Modal::Enganchar(QStringLiteral("TFGastoDeAlquilerABM"), [&](QDialog &d) {
        auto &g = dynamic_cast<TFGastoDeAlquilerABM &>(d);
        // The suffix is added only if the transfer check box is not hidden, so plain titles in the
        // final list also prove that it was hidden on every opening.
        titulos << g.Panel3->text() + (g.CBTrasladar->isHidden() ? QString() : QStringLiteral(" con traslado"));
        if (descripcion.isEmpty())
            return int(QDialog::Rejected);
        g.EDescripcion->setText(descripcion);
        // A negative amount must come back with its sign, as a line of money may subtract.
        g.EMonto->SetImporte(Importe::DesdeEntero(-1500));
        g.AAceptarExecute();
        return g.result();
    });
    const std::optional<LineaDeDinero> item = PedirLineaDeDinero(nullptr, QStringLiteral("Nuevo Item"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->descripcion, QStringLiteral("Reparación del portero"));
    EXPECT_EQ(item->monto, Importe::DesdeEntero(-1500));
    EXPECT_TRUE(PedirLineaDeDinero(nullptr));
    descripcion.clear();
    EXPECT_FALSE(PedirLineaDeDinero(nullptr, QStringLiteral("Nuevo Egreso")));
    // The middle title is the default one, from the call that passed no title.
    EXPECT_EQ(titulos, (QStringList{"Nuevo Item", "Nuevo Gasto", "Nuevo Egreso"}));
}

// Each helper that needs an unregistered window returns empty and leaves one notice, so two
// failing calls give two equal texts.
TEST_F(VentanasRegistradasBD, VentanaNoRegistradaSeAvisaUnaVez)
{
    const int ana = Persona(QStringLiteral("Ana Gómez"));
    RegistroVentanas::Quitar(QString::fromLatin1(Ventanas::TFPersonaABM));
    RegistroVentanas::Quitar(QString::fromLatin1(Ventanas::TFBuscarPersona));
    EXPECT_FALSE(EditarPersona(nullptr, QStringLiteral("M"), ana, QStringLiteral("Persona"), &con()));
    EXPECT_FALSE(ElegirPersona(nullptr, QStringLiteral("Buscar Persona"), &con()));
    // Found by its id, the person needs no picker.
    EXPECT_TRUE(BuscarOElegirPersona(nullptr, ana, QStringLiteral("Buscar Persona"), &con()));
    EXPECT_EQ(Textos(), (QStringList{TextoFuncionNoDisponible, TextoFuncionNoDisponible}));
}

}
