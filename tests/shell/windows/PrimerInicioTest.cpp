#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/VarGlobales_Framework.h"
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
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes));
    }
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
    EXPECT_EQ(p.value(3).toLongLong(), 5000);
    EXPECT_EQ(p.value(4).toInt(), 2);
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
    EXPECT_GT(tiposPlantilla, 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :e", {{"e", r.idEmpresa}}).toInt(),
              tiposPlantilla);

    // The menu catalogue was empty: it is written, so other groups can be granted entries.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Menu_Items WHERE idModuloExe = 1").toInt(),
              Nombres(CatalogoMenuPrincipal()).size() + 1);

    // The new user can log in.
    TDM_Login login(con());
    EXPECT_TRUE(login.ValidarUsuario("Laura@Norte.com.ar", "clave123"));
    EXPECT_EQ(UsuarioActual.idEmpresa, r.idEmpresa);

    // A second creation is refused and writes nothing.
    EXPECT_THROW(PrimerInicio::Crear(con(), {"Otra", "Otro", "otro@x.com.ar", "clave123", "clave123"}), ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Usuarios").toInt(), 1);
}

TEST_F(PrimerInicioBD, ValidaLosDatos)
{
    struct Caso {
        DatosPrimerInicio d;
        const char *problema;
    };
    const Caso casos[] = {
        {{" ", "Laura", "laura@norte.com.ar", "clave123", "clave123"},
         "- Por favor indique el nombre de la inmobiliaria que usará el sistema."},
        {{"Norte", "", "laura@norte.com.ar", "clave123", "clave123"}, "- Por favor indique su nombre."},
        {{"Norte", "Laura", "  ", "clave123", "clave123"}, "- Por favor indique su e-mail."},
        {{"Norte", "Laura", "laura@norte.com.ar", "      ", "      "},
         "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."},
        {{"Norte", "Laura", "laura@norte.com.ar", "clave", "clave"},
         "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."},
        {{"Norte", "Laura", "laura@norte.com.ar", "clave123", "clave124"},
         "- Su nueva contraseña y la confirmación de la misma no coinciden."},
        {{"Norte", "Laura", "laura@norte", "clave123", "clave123"}, "- El e-mail ingresado no es válido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.problema);
        const QStringList p = PrimerInicio::Validar(con(), c.d);
        EXPECT_TRUE(p.contains(QString::fromUtf8(c.problema))) << p.join(" | ").toStdString();
        EXPECT_THROW(PrimerInicio::Crear(con(), c.d), ErrorVardelia);
    }
    EXPECT_TRUE(PrimerInicio::Validar(con(), datos()).isEmpty());
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Empresa").toInt(), 1);
}

TEST_F(PrimerInicioBD, DesdeLaConsola)
{
    QStringList entradas = {"Inmobiliaria Norte", "Laura", "laura@norte.com.ar", "clave123", "clave123"};
    QStringList salida;
    QList<bool> ocultas;
    auto leer = [&](const QString &, bool oculto) {
        ocultas << oculto;
        return entradas.isEmpty() ? QString() : entradas.takeFirst();
    };
    auto escribir = [&](const QString &t) { salida << t; };
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, escribir), 0);
    // Only the password and its confirmation are typed without echo.
    EXPECT_EQ(ocultas, QList<bool>({false, false, false, true, true}));
    EXPECT_FALSE(PrimerInicio::Necesario(con()));
    // No password reaches the output.
    EXPECT_FALSE(salida.join("\n").contains("clave123"));

    // A second run does not ask again.
    salida.clear();
    entradas = {"Otra", "Otro", "otro@x.com.ar", "clave123", "clave123"};
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, escribir), 1);
    EXPECT_EQ(entradas.size(), 5);
    EXPECT_TRUE(salida.value(0).startsWith("La base de datos ya tiene usuarios"));
}

TEST_F(PrimerInicioBD, ConsolaConDatosInvalidosNoCreaNada)
{
    QStringList entradas = {"Norte", "Laura", "laura@norte.com.ar", "clave", "clave"};
    QStringList salida;
    auto leer = [&](const QString &, bool) { return entradas.takeFirst(); };
    EXPECT_EQ(PrimerInicio::EjecutarEnConsola(con(), leer, [&](const QString &t) { salida << t; }), 1);
    EXPECT_TRUE(salida.contains("- Por favor indique una contraseña válida ( mínimo 6 caracteres )."));
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
}

TEST_F(PrimerInicioBD, LaVentanaSePideUnaSolaVez)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    int mostradas = 0;
    Modal::Enganchar("TFPrimerInicio", [&](QDialog &d) {
        ++mostradas;
        auto &v = static_cast<TFPrimerInicio &>(d);
        v.MEInmobiliaria->setText("Inmobiliaria Norte");
        v.MENombre->setText("Laura");
        v.MEUser->setText("laura@norte.com.ar");
        v.MEPass->setText("clave");
        v.MEPass2->setText("clave");
        v.AAceptarExecute(); // refused: short password, stays open
        EXPECT_EQ(d.result(), 0);
        v.MEPass->setText("clave123");
        v.MEPass2->setText("clave123");
        v.AAceptarExecute();
        return d.result();
    });
    EXPECT_TRUE(Arranque::PrimerInicioSiHaceFalta(dm));
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(mensajes.contains("¡Felicitaciones! Ya puede ingresar al sistema con los datos proporcionados."));
    EXPECT_TRUE(Arranque::PrimerInicioSiHaceFalta(dm));
    EXPECT_EQ(mostradas, 1);
}

TEST_F(PrimerInicioBD, CancelarElPrimerInicioTerminaElPrograma)
{
    TDM dm;
    dm.DBTarvo.Abrir(Perfil(), UsuarioPg());
    Modal::Enganchar("TFPrimerInicio", [](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Arranque::PrimerInicioSiHaceFalta(dm));
    EXPECT_TRUE(PrimerInicio::Necesario(con()));
}
