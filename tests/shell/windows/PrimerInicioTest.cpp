/*
 * Exercises first-run setup against a test database, first by calling the creation code directly
 * and then through the startup step that opens the dialog. The direct test seeds a template
 * agency, creates the real one from it, reads the rows back with SQL and finally logs in as the
 * new user. The dialog tests open a TDM connection first, then register a hook that plays the
 * user's part, and only then run the startup step. What Necesario reports before and after ties
 * them together: true until a creation succeeds, false from then on.
 */
#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "shell/program/Arranque.h"
#include "shell/windows/DMLogin.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/PrimerInicio.h"

#include <QLineEdit>

using namespace ApoyoShell;

class PrimerInicioBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // A fatal failure or skip inside the base SetUp only returns from that function, so it has
        // to be checked here before continuing.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Messages go to the list instead of the screen, so a test can look for their text
        // afterwards.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
    }
    // The padding is deliberate: the tests expect trimmed values, and " clave123 " must match the
    // unpadded repeat.
    static DatosPrimerInicio datos()
    {
        return {"  Inmobiliaria Norte ", "Laura Gómez", " laura@norte.com.ar ", " clave123 ", "clave123"};
    }
    QStringList mensajes;
};

TEST_F(PrimerInicioBD, CreaLaEmpresaSusParametrosYElAdministrador)
{
    const int plantilla = EmpresaPlantilla(con());
    // Settings of the template are copied, its mail account is not.
    con().Modificar("UPDATE Parametros SET porcMoraDiario = 5000, opcionBackup = 2, smtpServer = 'smtp.plantilla',"
                    " smtpUser = 'u', smtpPassword = 'sellada' WHERE idEmpresa = :e",
                    {{"e", plantilla}});
    // The template agency already exists here, so an agency row alone does not end the first-run
    // state.
    ASSERT_TRUE(PrimerInicio::Necesario(con()));
    const PrimerInicio::Creados r = PrimerInicio::Crear(con(), datos());
    EXPECT_FALSE(PrimerInicio::Necesario(con()));
    EXPECT_NE(r.idEmpresa, plantilla);

    QSqlQuery e = con().Ejecutar("SELECT Nombre, EMail, idLocalidad, IdCondIva, mostrarBienvenida FROM Empresa"
                                 " WHERE idEmpresa = :e",
                                 {{"e", r.idEmpresa}});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), "Inmobiliaria Norte");
    EXPECT_EQ(e.value(1).toString(), "laura@norte.com.ar");
    EXPECT_EQ(e.value(2).toInt(), 73);
    EXPECT_EQ(e.value(3).toString(), "RM");
    EXPECT_EQ(e.value(4).toInt(), 1);

    QSqlQuery p = con().Ejecutar("SELECT NumSucursalInq, NumReciboInq, idFormatoImpPagoInq, porcMoraDiario, opcionBackup,"
                                 " COALESCE(smtpServer, ''), COALESCE(smtpPassword, ''), verADAgenda"
                                 " FROM Parametros WHERE idEmpresa = :e",
                                 {{"e", r.idEmpresa}});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), 0);
    EXPECT_EQ(p.value(2).toInt(), 10);
    // 5000 and 2 were set on the template above, so finding them here proves copying rather than
    // defaults.
    EXPECT_EQ(p.value(3).toLongLong(), 5000);
    EXPECT_EQ(p.value(4).toInt(), 2);
    // COALESCE lets a NULL and an empty string both count as not copied.
    EXPECT_EQ(p.value(5).toString(), "");
    EXPECT_EQ(p.value(6).toString(), "");
    EXPECT_EQ(p.value(7).toInt(), 0);

    QSqlQuery u = con().Ejecutar("SELECT Alias, Password, idGrupo, idEmpresa, estado, Nombre FROM Usuarios"
                                 " WHERE idUsuario = :u",
                                 {{"u", r.idUsuario}});
    ASSERT_TRUE(u.next());
    EXPECT_EQ(u.value(0).toString(), "laura@norte.com.ar");
    EXPECT_NE(u.value(1).toString(), "clave123");
    EXPECT_TRUE(VerificarClave(u.value(1).toString(), "clave123"));
    EXPECT_EQ(u.value(2).toInt(), 1);
    EXPECT_EQ(u.value(3).toInt(), r.idEmpresa);
    EXPECT_EQ(u.value(4).toString(), "A");
    EXPECT_EQ(u.value(5).toString(), "Laura Gómez");
    u.finish();

    // The template's property types are copied to the new agency.
    const int tiposPlantilla =
        con().Escalar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :e", {{"e", plantilla}}).toInt();
    // Without this check, the comparison below would also pass with zero types on both sides.
    EXPECT_GT(tiposPlantilla, 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :e", {{"e", r.idEmpresa}}).toInt(),
              tiposPlantilla);

    // The menu catalogue was empty: it is written, so other groups can be granted entries.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Menu_Items WHERE idModuloExe = 1").toInt(),
              Nombres(CatalogoMenuPrincipal()).size() + 1);

    // The new user can log in.
    TDM_Login login(con());
    // The mail was stored in lower case, so this also checks that login ignores case.
    EXPECT_TRUE(login.ValidarUsuario("Laura@Norte.com.ar", "clave123"));
    EXPECT_EQ(UsuarioActual.idEmpresa, r.idEmpresa);

    // A second creation is refused and writes nothing.
    EXPECT_THROW(PrimerInicio::Crear(con(), {"Otra", "Otro", "otro@x.com.ar", "clave123", "clave123"}), ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Usuarios").toInt(), 1);
}

TEST_F(PrimerInicioBD, LaVentanaSePideUnaSolaVez)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    int mostradas = 0;
    // The value the hook returns stands for the dialog's result. The static_cast relies on the
    // hook being registered under this window's class name.
    Modal::Enganchar("TFPrimerInicio", [&](QDialog &d) {
        ++mostradas;
        auto &v = static_cast<TFPrimerInicio &>(d);
        v.MEInmobiliaria->setText("Inmobiliaria Norte");
        v.MENombre->setText("Laura");
        v.MEUser->setText("laura@norte.com.ar");
        v.MEPass->setText("clave");
        v.MEPass2->setText("clave");
        v.AAceptarExecute(); // refused: short password, stays open
        // 0 is QDialog::Rejected and also the initial result, so it shows that the five-character
        // password was not accepted.
        EXPECT_EQ(d.result(), 0);
        v.MEPass->setText("clave123");
        v.MEPass2->setText("clave123");
        v.AAceptarExecute();
        return d.result();
    });
    EXPECT_TRUE(Arranque::PrimerInicioSiHaceFalta(dm));
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(mensajes.contains("¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados."));
    // With a user now created, the step returns true without opening the window, and the counter
    // stays at 1.
    EXPECT_TRUE(Arranque::PrimerInicioSiHaceFalta(dm));
    EXPECT_EQ(mostradas, 1);
}

TEST_F(PrimerInicioBD, CancelarElPrimerInicioTerminaElPrograma)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    Modal::Enganchar("TFPrimerInicio", [](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Arranque::PrimerInicioSiHaceFalta(dm));
    // Cancelling leaves the first-run state in place, so setup is still needed afterwards.
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
}
