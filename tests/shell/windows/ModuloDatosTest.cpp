#include "apoyo/BaseDePrueba.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Alias.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/program/Arranque.h"
#include "shell/program/ConsolaClaves.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>

#include <functional>
#include <sstream>

namespace {

// Records what would have been shown.
class MensajesDeModulo : public ServicioMensajes
{
public:
    explicit MensajesDeModulo(QStringList *destino) : m_destino(destino) {}
    int Mostrar(Tipo, const QString &texto, const QString &) override
    {
        m_destino->append(texto);
        return Aceptar;
    }

private:
    QStringList *m_destino;
};

// Stands in for the neighbourhood dialog: saves the row when accepted.
class DialogoBarrioPrueba : public QDialog, public IDialogoAltaGeografia
{
    Q_OBJECT
public:
    void Inicializar(const QString &modo, int idPadre) override
    {
        this->modo = modo;
        this->idPadre = idPadre;
    }
    int IdNuevo() const override { return idNuevo; }
    QString modo;
    int idPadre = 0;
    int idNuevo = 0;
};
}

class ModuloDatosBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesDeModulo>(&mensajes));
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        UsuarioActual.idEmpresa = con().Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    }
    // Opens the geography chain positioned on the locality, as an editor would.
    void posicionarEnLocalidad(int idLocalidad)
    {
        dm->AbrirGeografia(true);
        const QVariant idProvincia =
            con().Escalar("SELECT idProvincia FROM Localidades WHERE idLocalidad = :l", {{"l", idLocalidad}});
        const QVariant idPais =
            con().Escalar("SELECT idPais FROM Provincias WHERE idProvincia = :p", {{"p", idProvincia}});
        ASSERT_TRUE(dm->qPaises.Localizar("idPais", idPais));
        ASSERT_TRUE(dm->qProvincias.Localizar("idProvincia", idProvincia));
        ASSERT_TRUE(dm->qLocalidades.Localizar("idLocalidad", idLocalidad));
    }
    void TearDown() override
    {
        RegistroVentanas::Quitar("TFNuevoBarrio");
        dm.reset();
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<TDM> dm;
    QStringList mensajes;
};

TEST_F(ModuloDatosBD, ListasFijasEmpiezanConSusFilasDeSinDefinir)
{
    dm->RefrescarUsuarios();
    ASSERT_GE(dm->qUsuarios.CantidadFilas(), 1);
    dm->qUsuarios.Primero();
    EXPECT_EQ(dm->qUsuarios.Valor("idUsuario").toInt(), -1);
    EXPECT_EQ(dm->qUsuarios.Valor("Nombre").toString(), "Sin definir");

    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    // A name that sorts before "Sin definir" must still come after the fixed rows.
    con().Modificar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Alberdi', :l, :e)",
                    {{"l", idLocalidad}, {"e", UsuarioActual.idEmpresa}});
    posicionarEnLocalidad(idLocalidad);
    ASSERT_EQ(dm->qBarrios.CantidadFilas(), 3);
    EXPECT_EQ(dm->qBarrios.Valor(0, "idBarrio").toInt(), -1);
    EXPECT_EQ(dm->qBarrios.Valor(0, "Nombre").toString(), "");
    EXPECT_EQ(dm->qBarrios.Valor(1, "idBarrio").toInt(), -2);
    EXPECT_EQ(dm->qBarrios.Valor(1, "Nombre").toString(), "Sin definir");
    EXPECT_EQ(dm->qBarrios.Valor(2, "Nombre").toString(), "Alberdi");

    dm->AbrirGeografia(false);
    EXPECT_TRUE(dm->qPaises.Abierto());
    EXPECT_FALSE(dm->qProvincias.Abierto());
    EXPECT_FALSE(dm->qBarrios.Abierto());
}

TEST_F(ModuloDatosBD, ListasDeCaracteristicasYMonedas)
{
    dm->AbrirListasCaracteristicas();
    EXPECT_EQ(dm->qTiposEstacionamiento.CantidadFilas(), 7);
    EXPECT_EQ(dm->qTiposEstacionamiento.Valor(3, "descripcion").toString(), "Sí, cubierto");
    EXPECT_EQ(dm->qTipoImagenes.Valor(0, "idTipo").toInt(), -1);
    EXPECT_EQ(dm->qTipoVendedor.CantidadFilas(), 3);
    EXPECT_GE(dm->qMonedas.CantidadFilas(), 2);
    EXPECT_EQ(dm->qMonedas.Valor(0, "idMoneda").toInt(), 1);
}

TEST_F(ModuloDatosBD, AgregarBarrioGuardaYPosicionaEnElNuevo)
{
    bool agregado = true;
    int idBarrio = 555;
    dm->AgregarBarrio(-1, agregado, idBarrio);
    EXPECT_FALSE(agregado);
    EXPECT_EQ(idBarrio, 555);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0], "Para agregar un barrio, antes debe indicar la localidad del mismo.");

    const int idLocalidad = con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt();
    posicionarEnLocalidad(idLocalidad);
    RegistroVentanas::Registrar("TFNuevoBarrio", [](QWidget *) { return new DialogoBarrioPrueba; });
    Conexion &c = dm->DBTarvo;
    // Cancelled: nothing changes.
    Modal::Enganchar("DialogoBarrioPrueba", [](QDialog &) { return int(QDialog::Rejected); });
    dm->AgregarBarrio(idLocalidad, agregado, idBarrio);
    EXPECT_FALSE(agregado);
    // Accepted after saving the row.
    Modal::Enganchar("DialogoBarrioPrueba", [&c](QDialog &d) {
        auto &dlg = dynamic_cast<DialogoBarrioPrueba &>(d);
        EXPECT_EQ(dlg.modo, "A");
        dlg.idNuevo = c.Escalar("INSERT INTO Barrios (nombre, idLocalidad, idEmpresa) VALUES ('Nuevo', :l, :e) "
                                "RETURNING idBarrio",
                                {{"l", dlg.idPadre}, {"e", UsuarioActual.idEmpresa}})
                          .toInt();
        return int(QDialog::Accepted);
    });
    dm->AgregarBarrio(idLocalidad, agregado, idBarrio);
    EXPECT_TRUE(agregado);
    EXPECT_GT(idBarrio, 0);
    EXPECT_EQ(dm->qBarrios.Valor("idBarrio").toInt(), idBarrio);
    EXPECT_EQ(dm->qBarrios.Valor("Nombre").toString(), "Nuevo");
}

TEST_F(ModuloDatosBD, AgregarPaisNuncaAbreVentanaYDiceQueNo)
{
    bool agregado = true;
    int idPais = 3;
    dm->AgregarPais(agregado, idPais);
    EXPECT_FALSE(agregado);
    EXPECT_EQ(idPais, 3);
    EXPECT_TRUE(mensajes.isEmpty());
    // A province for no country is refused with the level's message.
    int idProvincia = 0;
    dm->AgregarProvincia(-1, agregado, idProvincia);
    EXPECT_FALSE(agregado);
    EXPECT_EQ(mensajes.value(0), "Para agregar una Provincia, antes debe indicar el país de la misma.");
}

// --- connection through the aliases

class ConexionAliasBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesDeModulo>(&mensajes));
        if (EsPostgres())
            EscribirIniInstalacion("Instalacion", "UsuarioBase", UsuarioPg());
    }
    // Writes an alias section that points at the test's database.
    void registrarAliasDePrueba(const QString &nombre)
    {
        const PerfilConexion &p = Perfil();
        Alias::Registrar(nombre, {{"DRIVER", p.motor == Motor::SQLite ? "SQLITE" : "POSTGRES"},
                                  {"DATABASE NAME", p.baseDatos},
                                  {"SERVER NAME", p.servidor},
                                  {"PORT", QString::number(p.puerto)}});
    }
    // A primary alias that cannot be reached.
    void registrarPrimarioInalcanzable()
    {
        Alias::Registrar("Vardelia", {{"DRIVER", "POSTGRES"},
                                      {"DATABASE NAME", "vardelia"},
                                      {"SERVER NAME", "127.0.0.1"},
                                      {"PORT", "1"}});
    }
    QStringList mensajes;
};

TEST_F(ConexionAliasBD, PrimarioAlcanzableConDatosPorDefecto)
{
    registrarAliasDePrueba("Vardelia");
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(ConexionActual, "Primario - Vardelia");
    EXPECT_TRUE(dm.DBTarvo.Conectada());
    EXPECT_FALSE(Alias::Existe("VardeliaAlternativo"));
}

TEST_F(ConexionAliasBD, PrimarioCaidoUsaElSecundarioNombradoEnElArchivo)
{
    registrarPrimarioInalcanzable();
    EscribirIni("Miradorium", "AliasSecundario", "Respaldo");
    EscribirIni("Miradorium", "IpSecundario", "10.1.2.3");
    registrarAliasDePrueba("Respaldo");
    const QString antes = [] {
        QFile f(Carpetas::ArchivoAlias());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(ConexionActual, "Secundario - 10.1.2.3");
    EXPECT_TRUE(dm.DBTarvo.Conectada());
    EXPECT_TRUE(mensajes.isEmpty()); // the fall-back is silent
    QFile f(Carpetas::ArchivoAlias());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(QString::fromUtf8(f.readAll()), antes); // already listed: not registered again
}

TEST_F(ConexionAliasBD, SecundarioFaltanteSeRegistraUnaSolaVez)
{
    registrarPrimarioInalcanzable();
    EscribirIni("Miradorium", "IpSecundario", "127.0.0.1");
    {
        TDM dm;
        EXPECT_THROW(dm.DataModuleCreate(), ErrorBaseDatos); // no server behind the new alias
        EXPECT_EQ(ConexionActual, "Secundario - 127.0.0.1");
    }
    ArchivoIni alias(Carpetas::ArchivoAlias());
    ASSERT_TRUE(Alias::Existe("VardeliaAlternativo"));
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "SERVER NAME"), "127.0.0.1");
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "DRIVER"), "POSTGRES");
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "TDS PACKET SIZE"), "4096");
    // Second start: found in the list, the file is left as it is.
    alias.Escribir("VardeliaAlternativo", "SERVER NAME", "cambiado-a-mano");
    {
        TDM dm;
        EXPECT_THROW(dm.DataModuleCreate(), ErrorBaseDatos);
    }
    alias.Recargar();
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "SERVER NAME"), "cambiado-a-mano");
}

// A secondary server given by its address alone holds the primary's
// database: its alias takes the primary's database name and port, and the
// desk works on it when the primary does not answer.
TEST_F(ConexionAliasBD, ElSecundarioPorDireccionUsaLaBaseYElPuertoDelPrincipal)
{
    if (!EsPostgres())
        GTEST_SKIP() << "a secondary server is a PostgreSQL server";
    const PerfilConexion &p = Perfil();
    // The test's database and port at another loopback address, where the
    // test server does not listen.
    Alias::Registrar("Vardelia", {{"DRIVER", "POSTGRES"},
                                  {"DATABASE NAME", p.baseDatos},
                                  {"SERVER NAME", "127.0.0.2"},
                                  {"PORT", QString::number(p.puerto)}});
    EscribirIni("Miradorium", "IpSecundario", p.servidor);
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate()) << mensajes.join('\n').toStdString();
    EXPECT_EQ(ConexionActual, "Secundario - " + p.servidor);
    ArchivoIni alias(Carpetas::ArchivoAlias());
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "SERVER NAME"), p.servidor);
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "DATABASE NAME"), p.baseDatos);
    EXPECT_EQ(alias.Leer("VardeliaAlternativo", "PORT"), QString::number(p.puerto));
}

TEST_F(ConexionAliasBD, SinAliasEnElArchivoUsaLaBaseEmbebidaYLaReutiliza)
{
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(ConexionActual, "Primario - Vardelia");
    EXPECT_TRUE(QFile::exists(Carpetas::BaseEmbebida()));
    dm.DataModuleDestroy();
    // A second start reuses the same database.
    TDM otra;
    ASSERT_TRUE(otra.DataModuleCreate());
    EXPECT_GE(otra.DBTarvo.Escalar("SELECT COUNT(*) FROM VersionEsquema").toInt(), 1);
}

// A desk pointed at a server never works on a file of its own: the primary
// alias missing from the alias file is refused, naming the alias and the
// file, and neither the embedded database nor a secondary server is opened.
TEST_F(ConexionAliasBD, AliasFaltanteNoAbreLaBaseEmbebida)
{
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        QString aliasNombrado;
    };
    const QList<Caso> casos = {
        {"Alias escrito sin archivo de alias", [] { EscribirIni("Miradorium", "Alias", "Oficina"); }, "Oficina"},
        {"Alias escrito en la instalación con otra sección",
         [] {
             EscribirIniInstalacion("Miradorium", "Alias", "Oficina");
             Alias::Registrar("Central", {{"DRIVER", "POSTGRES"}, {"DATABASE NAME", "vardelia"},
                                          {"SERVER NAME", "10.9.9.9"}});
         },
         "Oficina"},
        {"Archivo con un servidor y Alias por defecto",
         [] {
             Alias::Registrar("Oficina", {{"DRIVER", "POSTGRES"}, {"DATABASE NAME", "vardelia"},
                                          {"SERVER NAME", "10.9.9.9"}});
         },
         "Vardelia"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(Carpetas::ArchivoAlias());
        QFile::remove(Carpetas::ArchivoIniUsuario());
        QFile::remove(Carpetas::ArchivoIniInstalacion());
        if (EsPostgres())
            EscribirIniInstalacion("Instalacion", "UsuarioBase", UsuarioPg());
        c.preparar();
        const QString aliasAntes = [] {
            QFile f(Carpetas::ArchivoAlias());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }();
        TDM dm;
        try {
            dm.DataModuleCreate();
            ADD_FAILURE() << "conectó sin el alias";
        } catch (const ErrorAliasFaltante &e) {
            EXPECT_TRUE(e.Mensaje().contains("\"" + c.aliasNombrado + "\"")) << e.Mensaje().toStdString();
            EXPECT_TRUE(e.Mensaje().contains(Carpetas::ArchivoAlias())) << e.Mensaje().toStdString();
        }
        EXPECT_FALSE(dm.DBTarvo.Conectada());
        EXPECT_FALSE(QFile::exists(Carpetas::BaseEmbebida()));
        // No secondary alias was tried, so none was registered.
        EXPECT_FALSE(Alias::Existe("VardeliaAlternativo"));
        QFile f(Carpetas::ArchivoAlias());
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString(), aliasAntes);
    }
}

// An installation that has worked on the embedded database and is then
// pointed at a server with a section of another name keeps its file as it
// was and is refused, instead of going on with the local data.
TEST_F(ConexionAliasBD, InstalacionExistenteApuntadaAUnServidorNoSigueEnLocal)
{
    {
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate());
    }
    ASSERT_TRUE(QFile::exists(Carpetas::BaseEmbebida()));
    const QDateTime antes = QFileInfo(Carpetas::BaseEmbebida()).lastModified();
    Alias::Registrar("Oficina", {{"DRIVER", "POSTGRES"}, {"DATABASE NAME", "vardelia"},
                                 {"SERVER NAME", "10.9.9.9"}});
    TDM dm;
    EXPECT_THROW(dm.DataModuleCreate(), ErrorAliasFaltante);
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    EXPECT_EQ(QFileInfo(Carpetas::BaseEmbebida()).lastModified(), antes);
}

// The example of docs/databases-and-aliases.md: a section of any name with
// Alias naming it.
TEST_F(ConexionAliasBD, AliasConOtroNombreNombradoEnLaConfiguracion)
{
    registrarAliasDePrueba("Oficina");
    EscribirIniInstalacion("Miradorium", "Alias", "Oficina");
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate());
    EXPECT_EQ(ConexionActual, "Primario - Oficina");
}

// The embedded database that cannot be opened is reported as it is: there is
// no secondary server behind a local file, and none is added to the alias file.
TEST_F(ConexionAliasBD, BaseEmbebidaQueNoAbreNoRegistraElSecundario)
{
    QDir().mkpath(Carpetas::BaseEmbebida()); // a folder where the file should be
    TDM dm;
    EXPECT_THROW(dm.DataModuleCreate(), ErrorBaseDatos);
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    EXPECT_FALSE(QFile::exists(Carpetas::ArchivoAlias()));
}

// --- a start on a shared server that refuses the connection

namespace {
// A port of this computer where nothing listens.
int PuertoCerrado()
{
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost));
    return s.serverPort();
}

QString ContenidoAlias()
{
    QFile f(Carpetas::ArchivoAlias());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}

// The test server asks the members of the group vardelia_con_clave for their
// password (scripts/postgres-prueba.sh), as an office's server asks every
// account: the desk's account here is one of them.
class ConexionConClaveBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!EsPostgres())
            GTEST_SKIP() << "a server that asks for a password";
        ServicioMensajes::Reemplazar(std::make_unique<MensajesDeModulo>(&mensajes));
        cuenta = QString("vclave_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate(), 0, 16);
        clave = QString::number(QRandomGenerator::global()->generate64(), 36);
        con().Modificar(QString("CREATE ROLE %1 LOGIN IN ROLE vardelia_con_clave").arg(cuenta));
        // The password as preparar-servidor.sh leaves it: only its verifier on the server.
        con().Modificar(QString("ALTER ROLE %1 PASSWORD '%2'").arg(cuenta, clave));
        EscribirIniInstalacion("Instalacion", "UsuarioBase", cuenta);
        EscribirIniInstalacion("Miradorium", "Alias", "Oficina");
    }
    void TearDown() override
    {
        if (!cuenta.isEmpty())
            con().Modificar(QString("DROP ROLE IF EXISTS %1").arg(cuenta));
        BaseDePrueba::TearDown();
    }
    // The desk's alias: the test server, or another port of it.
    void RegistrarOficina(int puerto, const QString &base = {})
    {
        Alias::Registrar("Oficina", {{"DRIVER", "POSTGRES"},
                                     {"DATABASE NAME", base.isEmpty() ? Perfil().baseDatos : base},
                                     {"SERVER NAME", Perfil().servidor},
                                     {"PORT", QString::number(puerto)}});
    }
    // The password given as a user gives it: vardelia --clave-base.
    static void DarClave(const QString &texto)
    {
        std::istringstream entrada(texto.toStdString() + "\n");
        std::ostringstream salida, errores;
        ASSERT_EQ(ConsolaClaves::GuardarClaveBase(entrada, salida, errores), 0) << errores.str();
    }
    // What the start says when it cannot connect (empty when it connected).
    QString Arrancar()
    {
        TDM dm;
        try {
            dm.DataModuleCreate();
        } catch (const ErrorConexionInicial &e) {
            EXPECT_FALSE(dm.DBTarvo.Conectada());
            return e.Mensaje();
        }
        return {};
    }

    QString cuenta, clave;
    QStringList mensajes;
};

// A wrong password, none given, a wrong port, a database or an account the
// server does not have: each is said with the alias the desk uses, where it
// points and its own cause, and a desk without a secondary server writes
// nothing into its alias file.
TEST_F(ConexionConClaveBD, ElArranqueDiceLaCausaDelServidorPrincipal)
{
    // The account does log in with its password, and not without it.
    {
        PerfilConexion p = Perfil();
        Conexion directa("directa");
        directa.Abrir(p, cuenta, clave);
        EXPECT_TRUE(directa.Conectada());
        try {
            directa.Abrir(p, cuenta, QString());
            ADD_FAILURE() << "the test server let the account in without its password";
        } catch (const ErrorConexionServidor &e) {
            EXPECT_EQ(e.Causa(), CausaConexion::SinClave) << e.TextoCompleto().toStdString();
        }
    }
    const int puerto = Perfil().puerto;
    const int cerrado = PuertoCerrado();
    struct Caso {
        const char *nombre;
        QString clave;
        int puerto;
        QString base;
        QString cuenta;
        QString causa;
    };
    const QString lugar = QString("(servidor \"%1\", puerto %2, cuenta \"%3\")");
    const QList<Caso> casos = {
        {"contraseña equivocada", "no-es-" + clave, puerto, {}, {},
         "la contraseña de la base de datos no es válida; vuelva a darla con --clave-base."},
        {"sin contraseña", {}, puerto, {}, {},
         "este puesto no tiene la contraseña de la base de datos; désela con --clave-base."},
        {"puerto equivocado", clave, cerrado, {}, {},
         "el equipo responde, pero ningún servidor de base de datos atiende en ese puerto"},
        {"base que el servidor no tiene", clave, puerto, "vardelia_no_existe", {},
         "el servidor no tiene una base de datos \"vardelia_no_existe\""},
        // Refused the same way as a database name that a server whose access
        // lines name the database does not let in: both are named.
        {"cuenta que el servidor no tiene", clave, puerto, {}, "cuenta_que_no_existe",
         QString("el servidor no admite la cuenta \"cuenta_que_no_existe\" desde este puesto en la base de datos "
                 "\"%1\": el nombre de la base de datos del alias puede estar mal escrito, la cuenta puede no "
                 "existir en el servidor")
             .arg(Perfil().baseDatos)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(Carpetas::ArchivoAlias());
        RegistrarOficina(c.puerto, c.base);
        DarClave(c.clave);
        const QString usuario = c.cuenta.isEmpty() ? cuenta : c.cuenta;
        EscribirIniInstalacion("Instalacion", "UsuarioBase", usuario);
        const QString antes = ContenidoAlias();
        const QString mensaje = Arrancar();
        EXPECT_TRUE(mensaje.startsWith("No se pudo conectar con la base de datos del alias \"Oficina\" "
                                       + lugar.arg(Perfil().servidor).arg(c.puerto).arg(usuario) + ": "))
            << mensaje.toStdString();
        EXPECT_TRUE(mensaje.contains(c.causa)) << mensaje.toStdString();
        EXPECT_FALSE(mensaje.contains("Tampoco")) << mensaje.toStdString();
        EXPECT_FALSE(mensaje.contains(clave)) << "the password is never shown";
        // No secondary server configured: none tried, none registered.
        EXPECT_EQ(ContenidoAlias(), antes);
        EXPECT_FALSE(Alias::Existe("VardeliaAlternativo"));
    }
    EscribirIniInstalacion("Instalacion", "UsuarioBase", cuenta);

    // With the right password the desk connects (the account cannot create
    // the schema: past the connection, the migration is refused).
    QFile::remove(Carpetas::ArchivoAlias());
    RegistrarOficina(puerto);
    DarClave(clave);
    TDM dm;
    try {
        dm.DataModuleCreate();
    } catch (const ErrorConexionInicial &e) {
        ADD_FAILURE() << e.TextoCompleto().toStdString();
    } catch (const ErrorVardelia &) {
    }
    EXPECT_EQ(ConexionActual, "Primario - Oficina");
}

// With a secondary server, the primary's own cause comes first and the
// secondary's outcome after it; the start-up window shows both, with the
// server's texts as the technical detail.
TEST_F(ConexionConClaveBD, ElSecundarioVieneDespuesDeLaCausaDelPrincipal)
{
    RegistrarOficina(Perfil().puerto);
    DarClave("no-es-" + clave);
    const int cerrado = PuertoCerrado();
    Alias::Registrar("VardeliaAlternativo", {{"DRIVER", "POSTGRES"},
                                             {"DATABASE NAME", Perfil().baseDatos},
                                             {"SERVER NAME", "127.0.0.1"},
                                             {"PORT", QString::number(cerrado)}});
    TDM dm;
    EXPECT_FALSE(Arranque::ConectarBase(dm));
    EXPECT_EQ(ConexionActual, "Secundario - localhost");
    ASSERT_EQ(mensajes.size(), 1);
    const QString &m = mensajes[0];
    const int principal = m.indexOf(
        QString("No se pudo conectar con la base de datos del alias \"Oficina\" (servidor \"%1\", puerto %2, "
                "cuenta \"%3\"): la contraseña de la base de datos no es válida; vuelva a darla con --clave-base.")
            .arg(Perfil().servidor)
            .arg(Perfil().puerto)
            .arg(cuenta));
    const int secundario = m.indexOf(
        QString("Tampoco se pudo conectar con el alias secundario \"VardeliaAlternativo\" (servidor \"127.0.0.1\", "
                "puerto %1, cuenta \"%2\"): el equipo responde, pero ningún servidor de base de datos atiende en ese "
                "puerto")
            .arg(cerrado)
            .arg(cuenta));
    EXPECT_GE(principal, 0) << m.toStdString();
    EXPECT_GT(secundario, principal) << m.toStdString();
    // The server's own words, for whoever helps the agency.
    EXPECT_TRUE(m.contains("Detalle técnico: alias \"Oficina\": ")) << m.toStdString();
    EXPECT_TRUE(m.contains(cuenta)) << m.toStdString();
    EXPECT_FALSE(m.contains(clave));
}

// An "Alias=" line with nothing after it is said to be empty, not taken for
// a section without a name.
TEST_F(ConexionAliasBD, LineaAliasVaciaSeNombraComoTal)
{
    Alias::Registrar("Oficina", {{"DRIVER", "POSTGRES"}, {"DATABASE NAME", "vardelia"}, {"SERVER NAME", "10.9.9.9"}});
    EscribirIniInstalacion("Miradorium", "Alias", "");
    TDM dm;
    try {
        dm.DataModuleCreate();
        ADD_FAILURE() << "conectó sin alias";
    } catch (const ErrorAliasFaltante &e) {
        EXPECT_EQ(e.Mensaje(), QString("La línea Alias de la sección [Miradorium] de \"%1\" está vacía: no nombra "
                                       "ningún alias de base de datos.")
                                   .arg(Carpetas::ArchivoIniInstalacion()));
        EXPECT_TRUE(e.Detalle().contains("(Oficina)")) << e.Detalle().toStdString();
        EXPECT_FALSE(e.Mensaje().contains("\"\"")) << e.Mensaje().toStdString();
        EXPECT_FALSE(e.Detalle().contains("[]")) << e.Detalle().toStdString();
    }
    EXPECT_FALSE(dm.DBTarvo.Conectada());
    EXPECT_FALSE(QFile::exists(Carpetas::BaseEmbebida()));
}

#include "ModuloDatosTest.moc"
