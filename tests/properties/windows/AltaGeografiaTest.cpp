/*
 * Exercises adding provinces and localities against a live database by three routes: the data
 * module, the dialogs used directly, and the person editor. The fixture hooks both dialogs, so
 * when one opens modally it types `nombre`, accepts, and records its parent key in `padres`. A
 * test therefore sets `nombre` before the call that opens a dialog, then compares the returned
 * key, the stored row and the order of `padres`.
 */
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "properties/windows/NuevaLocalidad.h"
#include "properties/windows/NuevaProvincia.h"
#include "properties/windows/PersonaABM.h"
#include "properties/windows/VentanasPersonas.h"
#include "shell/kit/ModuloDatos.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QToolButton>

namespace {

class AltaGeografiaBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        // Returning from the base SetUp on a failure or skip does not stop this one, so it has to
        // check before it touches the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        RegistrarVentanasPersonas();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        // The global is a plain pointer to what `dm` owns; it must be set before code that reaches
        // the data module through it.
        DM = dm.get();
        dm->AbrirGeografia(true);
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = true;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        EmpresaActual = empresa;
        // The dialogs answer with the name the test sets.
        for (const char *clase : {"TFNuevaProvincia", "TFNuevaLocalidad"})
            Modal::Enganchar(QLatin1String(clase), [this](QDialog &d) {
                // A cast to a reference throws if the hooked dialog is of another type, instead of
                // yielding null.
                auto &a = dynamic_cast<TFAltaGeografia &>(d);
                // Recorded before accepting, so `padres` counts each dialog opened, even one whose
                // entry is refused.
                padres << a.IdPadre();
                a.MENombre->setText(nombre);
                a.AAceptarExecute();
                return a.result();
            });
    }
    void TearDown() override
    {
        // The global is cleared before its object is destroyed, so it never points at freed
        // memory.
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    int Maximo(const char *campo, const char *tabla)
    {
        // Table and column names cannot be bound, so they are pasted in as text. MAX over an empty
        // table is NULL, which toInt() turns into 0.
        return con().Escalar(QString("SELECT MAX(%1) FROM %2").arg(QLatin1String(campo), QLatin1String(tabla))).toInt();
    }

    std::unique_ptr<TDM> dm;
    QString nombre;
    QList<int> padres;
};

TEST_F(AltaGeografiaBD, ElModuloDeDatosAgregaProvinciaYLocalidadConClaveSobreTodaLaTabla)
{
    // A key above every other, under another country: the next key is taken
    // over the whole table.
    con().Modificar("INSERT INTO Provincias (idProvincia, Nombre, idPais) VALUES (500, 'Potosí', 2)");
    const int maxLocalidad = Maximo("idLocalidad", "Localidades");

    // The outer spaces must be gone from the stored name, while the inner one stays.
    nombre = QStringLiteral("  Provincia Nueva  ");
    bool agregado = false;
    int id = 0;
    dm->AgregarProvincia(1, agregado, id);
    ASSERT_TRUE(agregado) << mensajes.size();
    EXPECT_EQ(id, 501);
    EXPECT_EQ(con().Escalar("SELECT Nombre FROM Provincias WHERE idProvincia = 501 AND idPais = 1").toString(),
              QStringLiteral("Provincia Nueva"));

    nombre = QStringLiteral("Villa Nueva");
    // `id` goes in as the parent province, 501, and comes back as the new locality's key, which is
    // why the query below has to write 501 out.
    dm->AgregarLocalidad(id, agregado, id);
    ASSERT_TRUE(agregado);
    EXPECT_EQ(id, maxLocalidad + 1);
    EXPECT_EQ(con().Escalar("SELECT idProvincia FROM Localidades WHERE idLocalidad = :l", {{"l", id}}).toInt(), 501);
    EXPECT_EQ(padres, (QList<int>{1, 501}));
}

TEST_F(AltaGeografiaBD, NombreEnBlancoYErroresDeLaBaseNoCierranElDialogo)
{
    const int provincias = Maximo("idProvincia", "Provincias");
    const struct {
        const char *clase;
        int padre;
        const char *nombre;
        const char *mensaje;
    } casos[] = {
        {"P", 1, "   ", "Debe ingresar el nombre de la nueva provincia."},
        {"L", 1, "", "Debe ingresar el nombre de la nueva localidad."},
        // A parent that does not exist: the database refuses the row.
        {"P", 999, "Sin país", "No se pudo realizar la operación.\n"},
        {"L", 999, "Sin provincia", "No se pudo realizar la operación.\n"},
    };
    for (const auto &c : casos) {
        // Emptied for each case so that the count of exactly one message belongs to this case
        // alone.
        mensajes.clear();
        std::unique_ptr<TFAltaGeografia> d;
        if (*c.clase == 'P')
            d = std::make_unique<TFNuevaProvincia>();
        else
            d = std::make_unique<TFNuevaLocalidad>();
        // These dialogs are not opened modally, so the hook plays no part and the test supplies
        // connection, mode, parent and name itself.
        d->SetConexion(&con());
        d->Inicializar(QStringLiteral("A"), c.padre);
        d->MENombre->setText(QString::fromUtf8(c.nombre));
        d->AAceptarExecute();
        EXPECT_NE(d->result(), QDialog::Accepted) << c.nombre;
        EXPECT_EQ(d->IdNuevo(), 0);
        ASSERT_EQ(mensajes.size(), 1u) << c.nombre;
        // Only the start is compared, because the database's own error text may follow the line
        // break.
        EXPECT_TRUE(mensajes[0].texto.startsWith(QString::fromUtf8(c.mensaje))) << mensajes[0].texto.toStdString();
    }
    EXPECT_EQ(Maximo("idProvincia", "Provincias"), provincias);

    // Only mode "A" does anything.
    TFNuevaProvincia otra;
    // Parent 1 and a filled-in name would be valid in mode "A", so the mode is the only thing that
    // can stop the insert.
    otra.SetConexion(&con());
    otra.Inicializar(QStringLiteral("M"), 1);
    otra.MENombre->setText(QStringLiteral("Nada"));
    otra.AAceptarExecute();
    EXPECT_NE(otra.result(), QDialog::Accepted);
    EXPECT_EQ(Maximo("idProvincia", "Provincias"), provincias);
}

TEST_F(AltaGeografiaBD, ElEditorDePersonasTomaLaProvinciaYLaLocalidadNuevas)
{
    ParametrosEmpresa.permiteAltaZona = true;
    const int id = Persona(QStringLiteral("Juan Pérez"));
    TFPersonaABM e;
    e.SetConexion(&dm->DBTarvo);
    e.Inicializar(QStringLiteral("M"), id, QStringLiteral("Persona"));
    // isHidden() tells whether the button itself was hidden; isVisible() would be false for any
    // button here, as the editor is never shown.
    EXPECT_FALSE(e.BAgregarProvincia->isHidden());
    EXPECT_FALSE(e.BAgregarPais->isHidden());

    nombre = QStringLiteral("Provincia del Editor");
    e.AAgregarProvinciaExecute();
    const int provincia = e.qPersona.Valor("idProvincia").toInt();
    EXPECT_EQ(e.DBLProvincia->Texto(), QStringLiteral("Provincia del Editor"));
    // The old locality belonged to the former province, so taking the new province must leave it
    // null.
    EXPECT_TRUE(e.qPersona.Valor("idLocalidad").isNull());

    nombre = QStringLiteral("Localidad del Editor");
    e.AAgregarLocalidadExecute();
    EXPECT_EQ(mensajes.back().texto, QStringLiteral("¿ Se aseguró que la localidad no esté ya cargada ?"));
    EXPECT_EQ(e.DBLLocalidad->Texto(), QStringLiteral("Localidad del Editor"));
    e.AAceptarExecute();
    ASSERT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(con().Escalar("SELECT idProvincia FROM Personas WHERE idPersona = :p", {{"p", id}}).toInt(), provincia);
    EXPECT_EQ(padres, (QList<int>{1, provincia}));

    // Without a country the data module refuses before any dialog.
    e.qPersona.SetValor("idPais", QVariant());
    e.AAgregarProvinciaExecute();
    EXPECT_EQ(mensajes.back().texto,
              QStringLiteral("Para agregar una Provincia, antes debe indicar el país de la misma."));
    // Still two entries, from the province and the locality added above, which proves that no
    // third dialog opened.
    EXPECT_EQ(padres.size(), 2);

    // Changed before the second editor is initialised; it takes away the province button but
    // leaves the locality one.
    ParametrosEmpresa.permiteAltaZona = false;
    TFPersonaABM sinZonas;
    sinZonas.SetConexion(&dm->DBTarvo);
    sinZonas.Inicializar(QStringLiteral("M"), id, QStringLiteral("Persona"));
    EXPECT_TRUE(sinZonas.BAgregarProvincia->isHidden());
    EXPECT_FALSE(sinZonas.BAgregarLocalidad->isHidden());
}
}
