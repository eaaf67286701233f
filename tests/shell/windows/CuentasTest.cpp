/*
 * Runs the account windows, and the functions behind them, against a test database: creating an
 * account, changing a password, recovering one by mail and listing a company's users. The base
 * fixture stores one company with one user; a test then fills a window's fields, calls its accept
 * method directly and compares the dialog's result, the recorded messages and the stored rows. The
 * recovery tests add a local SMTP server that the system parameters are pointed at. The current
 * user is a global that some tests set by hand, and recorded messages pile up until a test clears
 * them.
 */
#include "apoyo/BaseDePrueba.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/ApoyoCorreo.h"
#include "plataforma/ServidorSmtpPrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "shell/windows/CambioClave.h"
#include "shell/windows/CrearCuenta.h"
#include "shell/windows/DMLogin.h"
#include "shell/windows/RecuperarPassword.h"
#include "shell/windows/UsuariosDeEmpresa.h"
#include "shell/interface/RegistroShell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

class CuentasBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be tested here before the connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(14, 7)));
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
        // The 1 is the user's group, which the users list shows as "Administrador". No name is
        // passed, so the user gets the helper's own, which the password and list tests expect to
        // read back.
        idAna = ApoyoShell::CrearUsuario(con(), idEmpresa, "ana@sur.com.ar", "clave123", 1);
    }
    void TearDown() override
    {
        // Both are globals that outlive the fixture; left as they are, the next test in the same
        // process would start with this one's user or in read-only mode.
        UsuarioActual = TUsuario{};
        SoloLectura = false;
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }
    // Joins the lines of all recorded reports in order, so comparing with an exact list also shows
    // that no other report added a line since the last clear.
    QStringList LineasReportes() const
    {
        QStringList r;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }
    QString Hash(int idUsuario)
    {
        return con().Escalar("SELECT Password FROM Usuarios WHERE idUsuario = :u", {{"u", idUsuario}}).toString();
    }
    // Tries a login with a fresh TDM_Login and then clears the current user, whatever the outcome.
    // A test that still needs UsuarioActual must read it before calling this.
    bool Entra(const QString &alias, const QString &clave)
    {
        TDM_Login dm(con());
        const bool r = dm.ValidarUsuario(alias, clave);
        UsuarioActual = TUsuario{};
        return r;
    }
    int Cantidad(const QString &tabla)
    {
        // The table names come from the tests themselves.
        return con().Escalar("SELECT COUNT(*) FROM " + tabla).toInt();
    }

    int idEmpresa = 0;
    int idAna = 0;
};

// ------------------------------------------------------------ new account

DatosCuenta DatosValidos()
{
    // Company, mail and password carry outer blanks on purpose: data typed like this must pass
    // validation, as the last case of the validation test expects.
    return {"Laura Gómez", "  Inmobiliaria Norte ", 1, 1, 73, " laura@norte.com.ar ", "  clave123  "};
}

TEST_F(CuentasBD, CrearCuentaCreaLaEmpresaSusParametrosTiposYUsuario)
{
    // The template gets recognisable values: the daily rate of 5000 must reach the new company,
    // while the mail and FTP values must not.
    const int plantilla = ApoyoShell::EmpresaPlantilla(con());
    con().Modificar("UPDATE Parametros SET porcMoraDiario = 5000, smtpServer = 'smtp.plantilla', smtpUser = 'u',"
                    " smtpPassword = 'sellada', ftpPassword = 'ftp' WHERE idEmpresa = :e",
                    {{"e", plantilla}});
    const int tiposPlantilla =
        con().Escalar("SELECT COUNT(*) FROM TiposDeInmuebles WHERE idEmpresa = :e", {{"e", plantilla}}).toInt();
    // With no types in the template, the later comparison of counts would hold even if nothing had
    // been copied.
    ASSERT_GT(tiposPlantilla, 0);

    TFCrearCuenta v;
    v.SetConexion(&con());
    v.CargarGeografia();
    // The look-ups start at country 1, province 1, locality 73.
    EXPECT_EQ(v.DBMLPais->currentData().toInt(), 1);
    EXPECT_EQ(v.DBMLProvincia->currentData().toInt(), 1);
    EXPECT_EQ(v.DBMLLocalidades->currentData().toInt(), 73);
    // Choosing another country clears the province and the locality.
    v.DBMLPais->setCurrentIndex(v.DBMLPais->findData(2));
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits it to run the window's own reaction.
    emit v.DBMLPais->activated(v.DBMLPais->currentIndex());
    EXPECT_EQ(v.DBMLProvincia->currentIndex(), -1);
    EXPECT_EQ(v.DBMLLocalidades->count(), 0);
    // The order matters: each choice decides what the next combo holds. Looking for locality 73
    // before the province is activated would search an emptied list, and findData would give -1.
    v.DBMLPais->setCurrentIndex(v.DBMLPais->findData(1));
    emit v.DBMLPais->activated(v.DBMLPais->currentIndex());
    v.DBMLProvincia->setCurrentIndex(v.DBMLProvincia->findData(1));
    emit v.DBMLProvincia->activated(v.DBMLProvincia->currentIndex());
    v.DBMLLocalidades->setCurrentIndex(v.DBMLLocalidades->findData(73));

    v.MENombre->setText("Laura Gómez ");
    v.MEInmobiliaria->setText("  Inmobiliaria Norte ");
    v.EdUser->setText(" laura@norte.com.ar ");
    v.EdPass->setText("  clave123  ");
    v.AAceptarExecute();
    // The dialog is never executed, so its result stays at 0, which is Rejected, until the window
    // accepts. On failure both the report lines and the message boxes are printed, since a refusal
    // can come through either.
    ASSERT_EQ(v.result(), QDialog::Accepted) << LineasReportes().join("\n").toStdString()
                                             << Textos().join("\n").toStdString();
    EXPECT_EQ(v.MEUser(), "laura@norte.com.ar");
    EXPECT_EQ(v.MEPass(), "clave123");
    const int nueva = v.IdEmpresaCreada();
    const int usuario = v.IdUsuarioCreado();
    ASSERT_GT(nueva, 0);

    QSqlQuery e = con().Ejecutar("SELECT Nombre, idPais, idProvincia, idLocalidad, IdCondIva, mostrarBienvenida"
                                 " FROM Empresa WHERE idEmpresa = :e",
                                 {{"e", nueva}});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString(), "Inmobiliaria Norte");
    EXPECT_EQ(e.value(1).toInt(), 1);
    EXPECT_EQ(e.value(2).toInt(), 1);
    EXPECT_EQ(e.value(3).toInt(), 73);
    EXPECT_EQ(e.value(4).toString(), "RM");
    EXPECT_EQ(e.value(5).toInt(), 1);
    // Ends the active SELECT, so that it does not stay open on the connection while the following
    // statements run.
    e.finish();

    // Receipt series at branch 1 with no receipt used; the template's
    // settings copied, its mail and FTP credentials not.
    QSqlQuery p = con().Ejecutar("SELECT NumSucursalInq, NumReciboInq, NumSucursalProp, NumReciboProp, porcMoraDiario,"
                                 " COALESCE(smtpServer, '') || COALESCE(smtpUser, '') || COALESCE(smtpPassword, '')"
                                 " || COALESCE(ftpPassword, '')"
                                 " FROM Parametros WHERE idEmpresa = :e",
                                 {{"e", nueva}});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), 0);
    EXPECT_EQ(p.value(2).toInt(), 1);
    EXPECT_EQ(p.value(3).toInt(), 0);
    EXPECT_EQ(p.value(4).toLongLong(), 5000);
    // In standard SQL joining NULL to a text gives NULL, hence the COALESCE on each column. The
    // joined text is empty only when all four credentials are NULL or empty.
    EXPECT_EQ(p.value(5).toString(), "");
    p.finish();

    QSqlQuery u = con().Ejecutar("SELECT Nombre, Alias, Password, idGrupo, idEmpresa, estado FROM Usuarios"
                                 " WHERE idUsuario = :u",
                                 {{"u", usuario}});
    ASSERT_TRUE(u.next());
    // The user's name keeps the trailing blank it was typed with, unlike the company's name, the
    // mail and the password, which lose theirs.
    EXPECT_EQ(u.value(0).toString(), "Laura Gómez ");
    EXPECT_EQ(u.value(1).toString(), "laura@norte.com.ar");
    // This only shows that the plain text is not what was stored; that the stored value matches
    // the password is shown by the logins at the end.
    EXPECT_NE(u.value(2).toString(), "clave123");
    EXPECT_EQ(u.value(3).toInt(), 1);
    EXPECT_EQ(u.value(4).toInt(), nueva);
    EXPECT_EQ(u.value(5).toString(), "A");
    u.finish();

    // The template's property types, counters at 0, owned by the new user.
    QSqlQuery t = con().Ejecutar("SELECT COUNT(*), MAX(indice), MIN(idUsuario), MAX(idUsuario) FROM TiposDeInmuebles"
                                 " WHERE idEmpresa = :e",
                                 {{"e", nueva}});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toInt(), tiposPlantilla);
    // A maximum of 0 means that no counter above 0 came over from the template.
    EXPECT_EQ(t.value(1).toInt(), 0);
    // The lowest and the highest owner are both the new user, so no copied type belongs to anyone
    // else.
    EXPECT_EQ(t.value(2).toInt(), usuario);
    EXPECT_EQ(t.value(3).toInt(), usuario);
    t.finish();

    // The new user logs in at once, the password without its blanks.
    EXPECT_TRUE(Entra("laura@norte.com.ar", "clave123"));
    // The login ignores the case of the alias and the outer blanks of the password, just as the
    // creation dropped them.
    EXPECT_TRUE(Entra("LAURA@norte.com.ar", " clave123 "));
    EXPECT_FALSE(Entra("laura@norte.com.ar", "clave124"));
}

TEST_F(CuentasBD, CrearCuentaValidaLosDatosEnOrden)
{
    // A removed user's alias is taken too, whatever the case.
    ApoyoShell::CrearUsuario(con(), idEmpresa, "baja@sur.com.ar", "clave123", 1, "B");
    struct Caso {
        const char *descripcion;
        DatosCuenta datos;
        QStringList lineas;
    };
    const QString faltaClave = "- Por favor indique una contraseña válida ( mínimo 6 caracteres ).";
    // Blanks do not count towards a value: six blanks are a missing password, and " 12345 " has
    // seven characters but only five that count, one short of the minimum. When the password is
    // too short, the malformed mail is not reported yet. The duplicate check ignores case and
    // outer blanks, and a removed user still holds the address.
    const Caso casos[] = {
        {"todo en blanco",
         {"  ", "", QVariant(), QVariant(), QVariant(), " ", "      "},
         {"- Por favor indique su nombre.",
          "- Por favor indique el nombre de la inmobiliaria que usará el sistema.",
          "- Por favor indique el país de su inmobiliaria.",
          "- Por favor indique la provincia de su inmobiliaria.",
          "- Por favor indique la localidad de su inmobiliaria.",
          "- Por favor indique su e-mail.", faltaClave}},
        {"clave corta con blancos", {"Laura", "Norte", 1, 1, 73, "laura@norte.com.ar", " 12345 "}, {faltaClave}},
        {"mail inválido y clave corta: sólo la clave",
         {"Laura", "Norte", 1, 1, 73, "laura@", "12345"},
         {faltaClave}},
        {"mail inválido", {"Laura", "Norte", 1, 1, 73, "laura@", "clave123"}, {"- El e-mail ingresado no es válido."}},
        {"mail de otra cuenta", {"Laura", "Norte", 1, 1, 73, " ANA@Sur.com.ar ", "clave123"},
         {"- Ya se encuentra registrado el mail que ingresó."}},
        {"mail de un usuario dado de baja", {"Laura", "Norte", 1, 1, 73, "Baja@sur.com.ar", "clave123"},
         {"- Ya se encuentra registrado el mail que ingresó."}},
        {"datos completos", DatosValidos(), {}},
    };
    // Whole lists are compared, so a missing line, an extra one or a different order fails the
    // case.
    for (const Caso &c : casos)
        EXPECT_EQ(Cuentas::ValidarCuenta(con(), c.datos), c.lineas) << c.descripcion;

    // The window shows the lines and writes nothing; the refusal also holds
    // when the creation is called directly.
    const int empresas = Cantidad("Empresa");
    const int usuarios = Cantidad("Usuarios");
    TFCrearCuenta v;
    v.SetConexion(&con());
    v.CargarGeografia();
    v.MENombre->setText("Laura");
    v.MEInmobiliaria->setText("Norte");
    v.EdUser->setText("ana@SUR.com.ar");
    v.EdPass->setText("clave123");
    v.AAceptarExecute();
    EXPECT_NE(v.result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes(), QStringList{"- Ya se encuentra registrado el mail que ingresó."});
    DatosCuenta repetido = DatosValidos();
    repetido.email = "ANA@sur.com.ar";
    EXPECT_THROW(Cuentas::CrearCuenta(con(), repetido), ErrorVardelia);
    // Both counts cover the two refusals above, the window's and the direct call's: neither may
    // leave a company without its user, nor a user alone.
    EXPECT_EQ(Cantidad("Empresa"), empresas);
    EXPECT_EQ(Cantidad("Usuarios"), usuarios);
    EXPECT_EQ(Hash(idAna).isEmpty(), false);
}

TEST_F(CuentasBD, CrearCuentaSeApagaPorInstalacion)
{
    // The data typed below are complete and the mail is free, so this setting is the only reason
    // left for the refusal.
    EscribirInstalacion("PermitirCrearCuenta", "0");
    const int empresas = Cantidad("Empresa");
    TFCrearCuenta v;
    v.SetConexion(&con());
    v.CargarGeografia();
    v.MENombre->setText("Laura");
    v.MEInmobiliaria->setText("Norte");
    v.EdUser->setText("laura@norte.com.ar");
    v.EdPass->setText("clave123");
    v.AAceptarExecute();
    EXPECT_NE(v.result(), QDialog::Accepted);
    ASSERT_EQ(Textos().size(), 1);
    // Only the heading is compared; the reason follows after the line break.
    EXPECT_TRUE(Textos()[0].startsWith("No se pudo realizar la operación.\n"));
    EXPECT_EQ(Cantidad("Empresa"), empresas);
}

// --------------------------------------------------------- password change

TEST_F(CuentasBD, CambioClaveVerificaLaActualYGuardaElHash)
{
    // There is no login here, so the session's user is filled in by hand. The window takes the
    // name and the alias it shows from it, and the password field holds the stored hash, not the
    // plain text.
    UsuarioActual.idUsuario = idAna;
    UsuarioActual.idEmpresa = idEmpresa;
    UsuarioActual.Nombre = "Ana Pérez";
    UsuarioActual.Alias = "ana@sur.com.ar";
    UsuarioActual.Password = Hash(idAna);
    const QString hashAnterior = Hash(idAna);

    struct Caso {
        const char *actual, *nueva, *confirmacion;
        QStringList lineas;
    };
    // Each case expects exactly its own lines. " 12345 " and "12345" are equal once trimmed, so
    // only the length is reported, not a mismatch. In the last case both new values trim to
    // nothing and also match, and the length line comes before the one about the current password.
    const Caso casos[] = {
        {"otra", "nueva123", "nueva123", {"- La Contraseña Actual es incorrecta."}},
        {"clave123", " 12345 ", "12345", {"- Por favor indique una contraseña válida ( mínimo 6 caracteres )."}},
        {"clave123", "nueva123", "nueva124", {"- Su nueva contraseña y la confirmación de la misma no coinciden."}},
        {"", "      ", "", {"- Por favor indique una contraseña válida ( mínimo 6 caracteres ).",
                            "- La Contraseña Actual es incorrecta."}},
    };
    for (const Caso &c : casos) {
        // Reports accumulate across windows; without this, each case would also see the lines of
        // the ones before.
        reportes.clear();
        TFCambioClave v;
        v.SetConexion(&con());
        EXPECT_EQ(v.LNombre->text(), "Ana Pérez");
        EXPECT_EQ(v.LUsuario->text(), "ana@sur.com.ar");
        v.edPass->setText(c.actual);
        v.edNuevoPass->setText(c.nueva);
        v.edNuevoPass2->setText(c.confirmacion);
        v.AAceptarExecute();
        EXPECT_NE(v.result(), QDialog::Accepted) << c.actual << "/" << c.nueva;
        EXPECT_EQ(LineasReportes(), c.lineas) << c.actual << "/" << c.nueva;
        EXPECT_EQ(Hash(idAna), hashAnterior);
    }

    TFCambioClave v;
    v.SetConexion(&con());
    // Outer blanks are dropped from the current and the new password alike, so " nueva123 "
    // matches its confirmation typed without them.
    v.edPass->setText(" clave123 ");
    v.edNuevoPass->setText(" nueva123 ");
    v.edNuevoPass2->setText("nueva123");
    v.AAceptarExecute();
    ASSERT_EQ(v.result(), QDialog::Accepted);
    EXPECT_NE(Hash(idAna), hashAnterior);
    // The session's copy must follow the stored hash. It is checked before the logins below,
    // because Entra clears the current user.
    EXPECT_EQ(UsuarioActual.Password, Hash(idAna));
    EXPECT_TRUE(Entra("ana@sur.com.ar", "nueva123"));
    EXPECT_FALSE(Entra("ana@sur.com.ar", "clave123"));
}

// -------------------------------------------------------- password recovery

class RecuperarClaveBD : public CuentasBD
{
protected:
    void SetUp() override
    {
        CuentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The server is a member, so it already exists and has its port when SetUp runs.
        Relevo(relevo.Puerto());
    }
    // Points the system's outgoing mail at the test server on the given port, without TLS. The
    // password is stored sealed, and it must be the one the server was built with or the login is
    // refused, which the failed delivery test uses.
    void Relevo(quint16 puerto)
    {
        con().Modificar("UPDATE ParametrosSistema SET smtpServer = '127.0.0.1', smtpUser = 'relevo@vardelia.com.ar',"
                        " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1",
                        {{"c", SellarSecreto("clave-relevo")}, {"p", puerto}});
    }
    // Builds a recovery window with short limits, 3 seconds to connect and 8 in all, so that a
    // server that does not answer cannot hold up the tests. The address goes in untrimmed, as a
    // user might type it.
    std::unique_ptr<TFRecuperarPassword> Ventana(const QString &mail)
    {
        auto v = std::make_unique<TFRecuperarPassword>();
        v->SetConexion(&con());
        OpcionesCorreo o;
        o.msConexion = 3000;
        o.msTotal = 8000;
        v->SetOpcionesCorreo(o);
        v->SetUsuario(mail);
        return v;
    }
    // Takes the first MIME part, or the whole message when it has no parts, and undoes the
    // quoted-printable encoding so that accented text can be compared.
    static QString Cuerpo(const CorreoRecibido &c)
    {
        const QList<ApoyoCorreo::Parte> partes = ApoyoCorreo::Partes(c.datos);
        return QString::fromUtf8(ApoyoCorreo::DecodificarQP(partes.isEmpty() ? c.datos : partes[0].cuerpo));
    }

    ServidorSmtpPrueba relevo{"relevo@vardelia.com.ar", "clave-relevo"};
};

TEST_F(RecuperarClaveBD, EnviaUnaClaveTemporalYGuardaSoloSuHash)
{
    const QString antes = Hash(idAna);
    auto v = Ventana(" ANA@sur.com.ar ");
    EXPECT_EQ(v->MEUser->text(), " ANA@sur.com.ar ");
    v->AAceptarExecute();
    ASSERT_EQ(v->result(), QDialog::Accepted) << LineasReportes().join("\n").toStdString();
    EXPECT_TRUE(v->MailEnviado());
    ASSERT_EQ(relevo.Correos().size(), 1);
    const CorreoRecibido correo = relevo.Correos()[0];
    // The address was typed in another case and with blanks, yet the mail goes to the alias as it
    // is stored.
    EXPECT_EQ(correo.destinatarios, QList<QByteArray>{"ana@sur.com.ar"});
    EXPECT_EQ(ApoyoCorreo::Decodificar(ApoyoCorreo::Encabezado(correo.datos, "Subject")),
              "Vardelia | Recuperación de contraseña");
    const QString cuerpo = Cuerpo(correo);
    EXPECT_TRUE(cuerpo.contains("Estimado Ana Pérez")) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.contains("Mail: ana@sur.com.ar"));
    // Captures everything up to the next blank, so the temporary password is read from the mail
    // just as its reader would copy it.
    const QRegularExpressionMatch m =
        QRegularExpression("Su clave de acceso actual es: (\\S+)").match(cuerpo);
    ASSERT_TRUE(m.hasMatch()) << cuerpo.toStdString();
    const QString temporal = m.captured(1);
    EXPECT_GE(temporal.size(), 10);

    // Only the hash of the temporary password is stored; the old one is gone.
    EXPECT_NE(Hash(idAna), antes);
    EXPECT_NE(Hash(idAna), temporal);
    EXPECT_TRUE(Entra("ana@sur.com.ar", temporal));
    EXPECT_FALSE(Entra("ana@sur.com.ar", "clave123"));
    // The temporary password travels only in the mail; no message box may show it.
    EXPECT_TRUE(Textos().isEmpty() || !Textos().join("").contains(temporal));
}

TEST_F(RecuperarClaveBD, UnaDireccionDesconocidaRecibeLaMismaRespuestaSinEnvio)
{
    ApoyoShell::CrearUsuario(con(), idEmpresa, "baja@sur.com.ar", "clave123", 1, "B");
    for (const char *mail : {"nadie@sur.com.ar", "baja@sur.com.ar"}) {
        auto v = Ventana(mail);
        v->AAceptarExecute();
        // An unknown address and a removed user both end accepted and without a message, the same
        // outcome the window gives a known address; only MailEnviado tells them apart.
        EXPECT_EQ(v->result(), QDialog::Accepted) << mail;
        EXPECT_FALSE(v->MailEnviado());
    }
    EXPECT_TRUE(relevo.Correos().isEmpty());
    // An empty mailbox would also fit a delivery that failed halfway; no connection at all shows
    // that none was tried.
    EXPECT_EQ(relevo.Conexiones(), 0);
    EXPECT_TRUE(Textos().isEmpty());
    EXPECT_TRUE(LineasReportes().isEmpty());
}

TEST_F(RecuperarClaveBD, MailInvalidoOEnvioFallidoNoCambianLaClave)
{
    const QString antes = Hash(idAna);
    // Empty, only blanks, no domain, and no at sign: each must stop at the format check, before
    // any mail is sent.
    for (const char *mail : {"", "   ", "ana@", "ana sur.com.ar"}) {
        mensajes.clear();
        auto v = Ventana(mail);
        v->AAceptarExecute();
        EXPECT_NE(v->result(), QDialog::Accepted) << mail;
        EXPECT_EQ(Textos(), QStringList{"Por favor indique un mail válido."}) << mail;
    }
    EXPECT_TRUE(relevo.Correos().isEmpty());

    // The relay refuses the login: the password stays, the window says so.
    con().Modificar("UPDATE ParametrosSistema SET smtpPassword = :c", {{"c", SellarSecreto("otra")}});
    auto v = Ventana("ana@sur.com.ar");
    v->AAceptarExecute();
    EXPECT_NE(v->result(), QDialog::Accepted);
    EXPECT_FALSE(v->MailEnviado());
    // No support contact is configured here: the message ends with its advice.
    EXPECT_EQ(LineasReportes(), (QStringList{"No fue posible enviarle su contraseña al mail indicado.",
                                             "Reintente, si el error persiste, por favor comuníquese con Vardelia."}));
    // A failed delivery must not leave a new hash behind: the user would be locked out with a
    // password that never arrived.
    EXPECT_EQ(Hash(idAna), antes);
    EXPECT_TRUE(Entra("ana@sur.com.ar", "clave123"));
}

// ------------------------------------------------------------- users list

TEST_F(CuentasBD, UsuariosDeEmpresaMuestraUltimoAccesoYEstado)
{
    // Created before the second active user but expected last, so the rows come out by name and
    // not by order of creation.
    const int baja = ApoyoShell::CrearUsuario(con(), idEmpresa, "zoe@sur.com.ar", "clave123", 8, "B", "Zoe Baja");
    const int bruno = ApoyoShell::CrearUsuario(con(), idEmpresa, "bruno@sur.com.ar", "clave123", 1, "A", "Bruno");
    // This company's user must not be listed; that is why three rows are expected although four
    // users are stored.
    const int otra = ApoyoShell::CrearEmpresa(con(), "Otra");
    ApoyoShell::CrearUsuario(con(), otra, "ajena@otra.com.ar", "clave123", 1, "A", "Ajena");
    auto login = [&](int usuario, const QDateTime &fecha, const QString &hora, const QVariant &mac) {
        con().Modificar("INSERT INTO LoginInfo (idEmpresa, idUsuario, fecha, hora, mac) VALUES (:e, :u, :f, :h, :m)",
                        {{"e", idEmpresa}, {"u", usuario}, {"f", fecha}, {"h", hora}, {"m", mac}});
    };
    // Two accesses for the same user: the list must show only the later one, of 4 June, and still
    // give the user a single row.
    login(idAna, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), "09:00", "AA-BB-CC");
    login(idAna, QDateTime(QDate(2024, 6, 4), QTime(18, 30)), "18:30", "DD-EE-FF");
    login(baja, QDateTime(QDate(2024, 1, 2), QTime(8, 5)), "08:05", QVariant());

    // The window is given no company; the list is limited by the current user's.
    UsuarioActual.idEmpresa = idEmpresa;
    TFUsuariosDeEmpresa v;
    v.SetConexion(&con());
    v.ensurePolished(); // the creation step, as when the window opens
    v.AProcesarExecute();
    Dataset &q = *v.qInforme;
    // Fatal on purpose: the loop below reads rows 0 to 2 by index.
    ASSERT_EQ(q.CantidadFilas(), 3);
    struct Fila {
        QString nombre, alias, grupo, acceso, estado;
    };
    // A user who never logged in has an empty access. A NULL mac leaves its part blank but keeps
    // the date, the time and the separators, hence the trailing dash.
    const Fila esperadas[] = {
        {"Ana Pérez", "ana@sur.com.ar", "Administrador", "04/06/2024 - 18:30 - DD-EE-FF", "Activo"},
        {"Bruno", "bruno@sur.com.ar", "Administrador", "", "Activo"},
        {"Zoe Baja", "zoe@sur.com.ar", "Operador de caja", "02/01/2024 - 08:05 - ", "Desactivado"},
    };
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(q.Valor(f, "Nombre").toString(), esperadas[f].nombre);
        EXPECT_EQ(q.Valor(f, "Alias").toString(), esperadas[f].alias);
        EXPECT_EQ(q.Valor(f, "grupo").toString(), esperadas[f].grupo);
        EXPECT_EQ(q.Valor(f, "ultimoAcceso").toString(), esperadas[f].acceso) << f;
        EXPECT_EQ(q.Valor(f, "estadousuario").toString(), esperadas[f].estado);
    }
    Q_UNUSED(bruno)
    // The grid shows the five columns, in order.
    const QList<ColumnaModelo> columnas = v.DBSGInforme->Modelo()->Columnas();
    QStringList titulos;
    for (const ColumnaModelo &c : columnas)
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{"Nombre", "Usuario", "Perfil asociado", "Ultimo acceso", "Estado"}));
    // The window is never shown, so isVisible would be false for every child; isHidden tells
    // whether the widget itself was hidden.
    EXPECT_TRUE(v.GBFiltroFechas->isHidden());
    EXPECT_TRUE(v.PTotales->isHidden());
}

TEST_F(CuentasBD, UsuariosDeEmpresaPaginaDePerfiles)
{
    UsuarioActual.idEmpresa = idEmpresa;
    TFUsuariosDeEmpresa v;
    v.SetConexion(&con());
    EscribirInstalacion("WebVardelia", "https://vardelia.example");
    // Without a profiles page: the information box with the maker's site.
    v.APerfilesExecute();
    // Links the window asks to open are recorded in this list, so an empty one means that only the
    // message was given.
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(Textos(), QStringList{"No fue posible acceder al link relacionado, por favor ingrese a "
                                    "https://vardelia.example para más información"});
    mensajes.clear();
    EscribirInstalacion("PerfilesVardelia", "https://vardelia.example/perfiles");
    // The same window is used again: the setting is read at each call, not kept from when the
    // window was created.
    v.APerfilesExecute();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0].toString(), "https://vardelia.example/perfiles");
    EXPECT_TRUE(Textos().isEmpty());
}
}
