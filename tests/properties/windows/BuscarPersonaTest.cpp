/*
 * Drives the person search dialog against a test database: listing by kind, typed text, lookup by
 * id, choosing a row, and adding or editing a person from inside the search. The dialogs run
 * without a user. A callback registered with Modal::Enganchar under the dialog's class name stands
 * in for the user, and its return value is the dialog's result, so it has to be registered before
 * Modal::Ejecutar. Messages go to recorders, which also supply the answer to a question. The tests
 * share the connection and the session globals for user and company that SetUp fills.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/PersonaABM.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QToolButton>

namespace {

// Fixture with a database, recorded services and a session user who may add and modify persons.
class BuscarPersonaBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // checked here before the session is filled in.
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = true;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->idPais = 1;
        EmpresaActual = empresa;
    }

    // Inserts a person directly, without the editor, and returns the generated id. Company 0 means
    // the session's company, and an empty email is stored as NULL.
    int Simple(const QString &nombre, int empresa = 0, const QString &email = {})
    {
        return con()
            .Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, email, celular, idEmpresa)"
                     " VALUES (:n, 1, 'CF', :m, '341 555', :e) RETURNING idPersona",
                     {{"n", nombre},
                      {"m", email.isEmpty() ? QVariant() : QVariant(email)},
                      {"e", empresa ? empresa : idEmpresa}})
            .toInt();
    }

    // Shows the search (through the modal hook) with a kind and a pattern
    // typed, and gives the names listed.
    QStringList Listar(const QString &tipo, const QString &patron = {}, const QString &campo = {})
    {
        QStringList nombres;
        Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [&](QDialog &d) {
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            if (!campo.isEmpty())
                b.SetCampoBusqueda(campo);
            // Without a pattern the text is left untouched, so the names are those the dialog
            // lists by itself when it opens.
            if (!patron.isEmpty())
                b.MEpatron->setText(patron);
            // The rows are read inside the callback, while the search is still running.
            for (int f = 0; f < b.qDatos->CantidadFilas(); ++f)
                nombres << b.qDatos->Valor(f, "Nombre").toString();
            return int(QDialog::Rejected);
        });
        TFBuscarPersona b;
        b.SetConexion(&con());
        // The kind is set before the dialog runs, because the callback reads the list without
        // choosing a kind itself.
        b.SetTipoPersona(tipo);
        Modal::Ejecutar(b);
        return nombres;
    }
};

TEST_F(BuscarPersonaBD, ListaPorTipoDePersona)
{
    // The names tell the role each person gets below. Carla owns DE13 and rents the other
    // property, so she must appear among both owners and tenants; Dario has no role and appears
    // only under ALL.
    const int duenia = Simple(QStringLiteral("Ana Dueña"));
    const int inquilino = Simple(QStringLiteral("Beto Inquilino"));
    const int ambos = Simple(QStringLiteral("Carla Ambos"));
    Simple(QStringLiteral("Dario Nada"));
    // Belongs to another company, so no list may show her, not even ALL.
    Simple(QStringLiteral("Ana Ajena"), OtraEmpresa());
    const int inmueble = Inmueble(duenia);
    DatosInmueble otro;
    otro.codigo = QStringLiteral("DE13");
    Inmueble(ambos, otro);
    Contrato(inmueble, inquilino);
    Contrato(inmueble, ambos);

    const QStringList todas{"Ana Dueña", "Beto Inquilino", "Carla Ambos", "Dario Nada"};
    EXPECT_EQ(Listar(QStringLiteral("ALL")), todas);
    EXPECT_EQ(Listar(QStringLiteral("PROP")), (QStringList{"Ana Dueña", "Carla Ambos"}));
    EXPECT_EQ(Listar(QStringLiteral("INQ")), (QStringList{"Beto Inquilino", "Carla Ambos"}));
    // Being a tenant does not put a person in the GAR list.
    EXPECT_TRUE(Listar(QStringLiteral("GAR")).isEmpty());
}

TEST_F(BuscarPersonaBD, BusquedaPorTextoConAcentosYApostrofes)
{
    Simple(QStringLiteral("José Pérez"), 0, QStringLiteral("jose@ejemplo.com"));
    Simple(QStringLiteral("Luis O'Brien"), 0, QStringLiteral("luis@ejemplo.com"));
    Simple(QStringLiteral("Josefina Paz"));
    // Would match "perez" too, and stays out of the results because of its company.
    Simple(QStringLiteral("Pérez de Otra"), OtraEmpresa());
    const struct {
        const char *patron;
        const char *campo;
        QStringList nombres;
    } casos[] = {
        {"PÉREZ", "", {"José Pérez"}},
        {"  josé  ", "", {"Josefina Paz", "José Pérez"}}, // accents ignored: "jose" is in "Josefina"
        {"perez", "", {"José Pérez"}},
        {"jos", "", {"Josefina Paz", "José Pérez"}},
        {"o'brien", "", {"Luis O'Brien"}},
        {"'; DELETE FROM Personas; --", "", {}},
        {"%", "", {}}, // a typed "%" is searched for as it is
        {"LUIS@", "P.email", {"Luis O'Brien"}},
    };
    // The order of accented names is the engine's; the rows found are what
    // matters (compared in plain code-point order).
    for (const auto &c : casos) {
        QStringList hallados = Listar(QStringLiteral("ALL"), QString::fromUtf8(c.patron), QString::fromUtf8(c.campo));
        // In code-point order "Josefina" comes before "José", since plain e sorts before é; the
        // expected lists are written in that order.
        hallados.sort();
        EXPECT_EQ(hallados, c.nombres) << c.patron;
    }
    // The four inserted rows, the other company's included, are still there after the pattern
    // holding a DELETE was searched as text.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Personas").toInt(), 4);
}

TEST_F(BuscarPersonaBD, BuscarPorIdSegunElTipo)
{
    const int duenio = Simple(QStringLiteral("Dueño"), 0, QStringLiteral("d@ejemplo.com"));
    const int inquilino = Simple(QStringLiteral("Inquilino"));
    const int nadie = Simple(QStringLiteral("Nadie"));
    const int ajena = Simple(QStringLiteral("Ajena"), OtraEmpresa());
    Contrato(Inmueble(duenio), inquilino);
    // An id is found only if the person also fits the kind and belongs to the session's company.
    // By id, GAR accepts the tenant but not the owner.
    const struct {
        int id;
        const char *tipo;
        bool encontrada;
    } casos[] = {
        {duenio, "ALL", true},     {duenio, "PROP", true},  {nadie, "PROP", false},    {nadie, "ALL", true},
        {inquilino, "INQ", true},  {inquilino, "GAR", true}, {duenio, "GAR", false},   {ajena, "ALL", false},
        {-5, "ALL", false},
    };
    for (const auto &c : casos) {
        // A new dialog for each case, because a miss keeps the person found before and the id
        // would then not be 0.
        TFBuscarPersona b;
        b.SetConexion(&con());
        EXPECT_EQ(b.BuscarPorId(c.id, QString::fromLatin1(c.tipo)), c.encontrada) << c.id << " " << c.tipo;
        EXPECT_EQ(b.Persona.idPersona, c.encontrada ? c.id : 0) << c.id << " " << c.tipo;
    }
    TFBuscarPersona b;
    b.SetConexion(&con());
    ASSERT_TRUE(b.BuscarPorId(duenio, QStringLiteral("PROP")));
    EXPECT_EQ(b.Persona.Nombre, QStringLiteral("Dueño"));
    EXPECT_EQ(b.Persona.email, QStringLiteral("d@ejemplo.com"));
    EXPECT_EQ(b.Persona.idCondIVA, QStringLiteral("CF"));
    // A later miss keeps what was found.
    EXPECT_FALSE(b.BuscarPorId(nadie, QStringLiteral("PROP")));
    EXPECT_EQ(b.Persona.idPersona, duenio);
}

TEST_F(BuscarPersonaBD, ElegirUnaPersonaYEnterSinFilas)
{
    const int id = Simple(QStringLiteral("Marta Gil"), 0, QStringLiteral("marta@ejemplo.com"));
    for (const auto &[patron, elegida] : {std::pair{"marta", true}, std::pair{"zzz", false}}) {
        // A structured binding cannot be captured by name in C++17, so the pattern is copied into
        // p.
        Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [&, p = patron](QDialog &d) {
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            b.MEpatron->setText(QString::fromLatin1(p));
            b.AAceptarExecute();
            // A dialog that was never accepted still has result 0, which is Rejected; that is how
            // "zzz", with no row to choose, ends.
            return b.result();
        });
        TFBuscarPersona b;
        b.SetConexion(&con());
        EXPECT_EQ(Modal::Ejecutar(b) == QDialog::Accepted, elegida) << patron;
        EXPECT_EQ(b.Persona.idPersona, elegida ? id : 0);
        if (elegida)
            EXPECT_EQ(b.Persona.email, QStringLiteral("marta@ejemplo.com"));
    }
}

TEST_F(BuscarPersonaBD, AgregarYModificarDesdeLaBusqueda)
{
    Simple(QStringLiteral("Otra Persona"));
    QString nombreEditor;
    // Runs nested inside the search callback, when the add or modify action opens the editor. The
    // name is captured by reference, so each step below changes what gets typed.
    Modal::Enganchar(QStringLiteral("TFPersonaABM"), [&](QDialog &d) {
        auto &e = dynamic_cast<TFPersonaABM &>(d);
        e.DBENombre->setText(nombreEditor);
        e.AAceptarExecute();
        return e.result();
    });
    QStringList listadas;
    // Shows at the end that the search callback really ran in the three steps, so the lists
    // compared are not left over from an earlier one.
    int accionesHechas = 0;
    std::function<void(TFBuscarPersona &)> accion;
    Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [&](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        accion(b);
        ++accionesHechas;
        listadas.clear();
        for (int f = 0; f < b.qDatos->CantidadFilas(); ++f)
            listadas << b.qDatos->Valor(f, "Nombre").toString();
        return int(QDialog::Rejected);
    });
    auto mostrar = [&] {
        TFBuscarPersona b;
        b.SetConexion(&con());
        Modal::Ejecutar(b);
    };

    // Not sure it is not listed yet: nothing opens.
    respuesta = ServicioMensajes::No;
    // The recorder receives the answer when it is built, so a new answer needs a new recorder.
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    nombreEditor = QStringLiteral("Nunca");
    accion = [](TFBuscarPersona &b) { b.AAgregarExecute(); };
    mostrar();
    EXPECT_EQ(listadas, (QStringList{"Otra Persona"}));
    EXPECT_EQ(mensajes.back().texto, QStringLiteral("¿ Se aseguró que la persona no exista en la lista ?"));

    respuesta = ServicioMensajes::Si;
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    nombreEditor = QStringLiteral("Nora O'Hara");
    // The action is still the add from the step before; only the answer and the name have changed.
    mostrar();
    // After adding, the search lists just the new person, although "Otra Persona" is still stored.
    EXPECT_EQ(listadas, (QStringList{"Nora O'Hara"}));

    nombreEditor = QStringLiteral("Nora O'Hara de Paz");
    accion = [](TFBuscarPersona &b) {
        // Narrows the list to Nora first, so that she is the one modified.
        b.MEpatron->setText(QStringLiteral("nora"));
        b.AModificarExecute();
    };
    mostrar();
    EXPECT_EQ(listadas, (QStringList{"Nora O'Hara de Paz"}));
    EXPECT_EQ(accionesHechas, 3);
    // "Otra Persona" and Nora: the refused add stored nothing and the edit created no second row.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Personas").toInt(), 2);
}
}
