/*
 * Sends mails against a local SMTP test server and a test database, then checks what reached each
 * side. The fixture prepares the company, its account row and the user's menu entries. A test then
 * chooses a channel through ParametrosEmpresa.opcionSMTP, builds a window with Ventana and sends.
 * Here 4 is the agency's own account, 3 the desktop's mail program, 2 Outlook and 1 the system's
 * relay account. Outcomes are read from the server's mails, the EnviosDeMails rows, the recorded
 * messages and reports, and the addresses in abiertas. The channel, the user and the installation
 * settings are global, so they must be set before the send.
 */
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/ApoyoCorreo.h"
#include "plataforma/ServidorSmtpPrueba.h"
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/Secretos.h"
#include "properties/windows/BuscarPersona.h"
#include "shell/program/ConsolaClaves.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/engine/ArchivosEmpresa.h"
#include "shell/windows/ParametrosProyecto.h"
#include "shell/kit/SendMail.h"
#include "shell/domain/CuentasCorreo.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <QUrlQuery>

using namespace ApoyoCorreo;

namespace {

// Gives the tests a company whose account points at a live local SMTP server, and a user allowed
// to send. GoogleTest builds a new fixture object for each test, so the server's mails and
// connection counts start from nothing every time.
class SendMailBD : public ConServiciosGrabados<BaseProyectoBD>
{
protected:
    void SetUp() override
    {
        // The base goes first because CuentaAgencia needs its connection and idEmpresa. A fatal
        // failure or a skip in there only leaves the base's function, so it has to be asked about
        // here before the database is touched.
        ConServiciosGrabados<BaseProyectoBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // With the clock fixed, the log row can be compared exactly: fecha must be 2024-06-05 and
        // hora "14:07".
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(14, 7)));
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        empresa->email = QStringLiteral("info@agencia.com.ar");
        EmpresaActual = empresa;
        // The agency's own account is the default channel; tests of another channel overwrite this
        // before sending.
        ParametrosEmpresa.opcionSMTP = 4;
        // The account accepts a connection without TLS. With false instead, the send to this
        // server ends in a TLS error, which the test of failed sends relies on.
        CuentaAgencia(SellarSecreto(QStringLiteral("secreta")), true);
        // The user's profile shows "Enviar Mail", which the sender follows.
        UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
    }
    void TearDown() override
    {
        // Puts back the whole user, so menu entries added or cleared by a test do not reach the
        // next one.
        UsuarioActual = usuario;
        // Drops the starter a test may have installed. That lambda holds references to the test's
        // local variables, which no longer exist by now.
        ClienteCorreo::Reemplazar({});
        ConServiciosGrabados<BaseProyectoBD>::TearDown();
    }

    // Rewrites all the account columns except the user at once, with fixed server and user, so a
    // loop can call it per case without leftovers. The password is stored just as given: the
    // caller seals or ciphers it first. A puerto of 0 stands for the port servidor is listening
    // on.
    void CuentaAgencia(const QString &claveGuardada, bool sinTLS, quint16 puerto = 0)
    {
        con().Modificar("UPDATE Parametros SET smtpServer = '127.0.0.1', smtpUser = 'agencia@ejemplo.com',"
                        " smtpPassword = :c, smtpPort = :p, smtpSinTLS = :t WHERE idEmpresa = :e",
                        {{"c", claveGuardada}, {"p", puerto ? puerto : servidor.Puerto()}, {"t", sinTLS ? 1 : 0},
                         {"e", idEmpresa}});
    }

    // Builds a window ready to send but not shown; the caller owns it. Tests take a new one per
    // send, so a result left by an earlier send cannot pass for the new one.
    std::unique_ptr<TFSendMail> Ventana(const QString &destinatario = QStringLiteral("ana@ejemplo.com"))
    {
        auto v = std::make_unique<TFSendMail>();
        v->SetConexion(&con());
        // Short limits, 5 seconds to connect and 10 in total, keep a send that gets no answer from
        // holding up the run.
        OpcionesCorreo o;
        o.msConexion = 5000;
        o.msTotal = 10000;
        v->SetOpcionesCorreo(o);
        v->SetDatos(destinatario, QStringLiteral("Recibo de junio"),
                    {QStringLiteral("Estimado,"), QStringLiteral("Adjuntamos su recibo.")});
        return v;
    }

    // Writes a file of exactly that many bytes and returns its path. The name is fixed, so a
    // second call in the same test replaces the first file. The QFile closes when the function
    // returns, which puts the bytes on disk before the caller attaches it.
    QString Archivo(qint64 bytes)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("recibo.pdf"));
        QFile f(ruta);
        // EXPECT and not ASSERT, because ASSERT returns without a value and GoogleTest allows it
        // only in void functions.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return ruta;
    }

    // Counts the rows of the whole table, not just those of idEmpresa, so a row logged under a
    // wrong company would be noticed too.
    int EnviosRegistrados() { return con().Escalar("SELECT COUNT(*) FROM EnviosDeMails").toInt(); }

    // Holds only the single messages, in the order shown. Lists of errors go to reportes and are
    // read with LineasReportes, so a test that wants silence has to look at both.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        return r;
    }

    // The report lines shown through the message window.
    QStringList LineasReportes() const
    {
        // Joins the lines of all the reports and loses where one ends. Tests that loop over cases
        // therefore clear reportes before each.
        QStringList r;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }

    // The text the old program kept for a password: its running-key cipher
    // under the constants of an installation carried over from it. That
    // program kept it in a text column, which holds no NUL (a password whose
    // cipher had one never reached the database whole); these constants give
    // "secreta" bytes above 127 and a control byte, the bytes the store must
    // keep as they are, and no NUL.
    static QString CifradaALaAntigua(const QString &clave)
    {
        // The constants must be in place before the cipher runs. They also stay set afterwards,
        // since reading the password back needs the same ones.
        EscribirInstalacion(QStringLiteral("CifradoClaveInicial"), QStringLiteral("4660"));
        EscribirInstalacion(QStringLiteral("CifradoMultiplicador"), QStringLiteral("52845"));
        EscribirInstalacion(QStringLiteral("CifradoSumando"), QStringLiteral("22719"));
        const QString vieja = EncriptarClave(clave, CifradoClaveInicial());
        // These two checks are about the sample, not the program. Without a byte above 127 the
        // tests using it would pass even if the store damaged such bytes.
        EXPECT_FALSE(vieja.contains(QChar(0)));
        EXPECT_TRUE(std::any_of(vieja.begin(), vieja.end(), [](QChar c) { return c.unicode() > 127; }));
        return vieja;
    }

    ServidorSmtpPrueba servidor;
    QTemporaryDir carpeta;
    // Copied when the fixture is built, before SetUp adds the menu entry, so it holds the user as
    // it was.
    const TUsuario usuario = UsuarioActual;
};

TEST_F(SendMailBD, CuentaDeLaAgenciaEnviaConAdjuntoYRegistraElEnvio)
{
    auto v = Ventana();
    // Stored in the log as idTipoEnvio 2, which is checked further down.
    v->SetTipoEnvio(TiposEnvioMail.ReciboInquilino);
    v->AdjuntarArchivo(Archivo(2048));
    v->AEnviarExecute();

    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_TRUE(reportes.empty());
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¡Su mail fue enviado correctamente!\nMail enviado desde su SMTP: "
                                                   "agencia@ejemplo.com")});

    const QList<CorreoRecibido> correos = servidor.Correos();
    ASSERT_EQ(correos.size(), 1);
    // The name has letters outside ASCII, which travel encoded in a mail header, so it is decoded
    // before comparing. The address is the SMTP account's, while replies go to the company's own
    // email.
    EXPECT_EQ(Decodificar(Encabezado(correos[0].datos, "From")),
              QStringLiteral("Inmobiliaria Núñez <agencia@ejemplo.com>"));
    EXPECT_EQ(Encabezado(correos[0].datos, "Reply-To"), "info@agencia.com.ar");
    EXPECT_EQ(Decodificar(Encabezado(correos[0].datos, "Subject")), QStringLiteral("Recibo de junio"));
    // Two parts are expected, the text and then the attachment. The attachment travels in base64,
    // and all 2048 bytes are compared after decoding, so a cut or altered file fails.
    const QList<Parte> partes = Partes(correos[0].datos);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(partes[1].cuerpo.trimmed()), QByteArray(2048, 'x'));

    // The values are read by position below, so the order of the columns here must match the
    // indexes.
    QSqlQuery q = con().Ejecutar("SELECT fecha, hora, asunto, remitente, destinatario, idTipoEnvio, enviadoDesdeApp,"
                                 " idEmpresa, idUsuario, fechaAlta, fechaMod, estado FROM EnviosDeMails");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(LeerFecha(q.value(0)), QDate(2024, 6, 5));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("14:07"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Recibo de junio"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("agencia@ejemplo.com"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("ana@ejemplo.com"));
    EXPECT_EQ(q.value(5).toInt(), 2);
    EXPECT_EQ(q.value(6).toInt(), 0);
    EXPECT_EQ(q.value(7).toInt(), idEmpresa);
    EXPECT_EQ(q.value(8).toInt(), UsuarioActual.idUsuario);
    EXPECT_EQ(LeerFecha(q.value(9)), QDate(2024, 6, 5));
    // A new row has a fechaAlta but no fechaMod yet.
    EXPECT_TRUE(q.value(10).isNull());
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("A"));
    // Exactly one row: a send logged twice would fail here.
    EXPECT_FALSE(q.next());
}

TEST_F(SendMailBD, LaClaveGuardadaSeLeeSelladaOCifradaALaAntigua)
{
    const QString formas[] = {SellarSecreto(QStringLiteral("secreta")),
                              CifradaALaAntigua(QStringLiteral("secreta"))};
    // Each form is stored, read and used to log in to the server. A password opened wrongly would
    // be refused there, so a mail that arrives proves the stored form was understood.
    for (const QString &guardada : formas) {
        CuentaAgencia(guardada, true);
        auto v = Ventana();
        EXPECT_TRUE(v->EnviarPorSMTP(QStringLiteral("Agencia"))) << v->UltimoError().toStdString();
    }
    EXPECT_EQ(servidor.Correos().size(), 2);
    EXPECT_EQ(EnviosRegistrados(), 2);
}

// A password still kept with the old reversible cipher is sealed in place the
// first time it is read, for the agency's account, the relay account and the
// FTP account alike; read-only, it is opened but left as it was.
TEST_F(SendMailBD, LaClaveCifradaALaAntiguaSeSellaAlLeerla)
{
    const QString vieja = CifradaALaAntigua(QStringLiteral("secreta"));
    // Reads the stored text straight from the column, not through the account functions, because
    // those are what may change it.
    const auto columna = [&](const QString &sql) { return con().Escalar(sql, {{"e", idEmpresa}}).toString(); };
    const QString agencia = "SELECT smtpPassword FROM Parametros WHERE idEmpresa = :e";
    const QString sistema = "SELECT smtpPassword FROM ParametrosSistema WHERE idParametroSistema = 1";
    const QString ftp = "SELECT ftpPassword FROM Parametros WHERE idEmpresa = :e";
    // Puts the same old text in the three columns, so one expected password serves for the three
    // accounts.
    const auto guardarViejas = [&] {
        con().Modificar("UPDATE Parametros SET smtpPassword = :v, ftpPassword = :v WHERE idEmpresa = :e",
                        {{"v", vieja}, {"e", idEmpresa}});
        con().Modificar("UPDATE ParametrosSistema SET smtpPassword = :v WHERE idParametroSistema = 1", {{"v", vieja}});
    };

    guardarViejas();
    // The read-only pass has to come first: an ordinary read would seal the column and leave no
    // old text to try it on.
    SoloLectura = true;
    EXPECT_EQ(CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual()).cuenta.clave, "secreta");
    EXPECT_EQ(columna(agencia), vieja);
    SoloLectura = false;

    // Each call seals only what it reads, so the three accounts must all be read before the loop
    // looks at their columns.
    EXPECT_EQ(CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual()).cuenta.clave, "secreta");
    EXPECT_EQ(CuentaSMTPSistema(con(), ContextoDeTrabajo::Actual()).cuenta.clave, "secreta");
    EXPECT_EQ(CuentaFtpAgencia(con(), ContextoDeTrabajo::Actual()).clave, "secreta");
    for (const QString &sql : {agencia, sistema, ftp}) {
        // Being sealed is not enough: the text must also open to the same password, or the account
        // would be lost by the conversion.
        EXPECT_TRUE(EsSecretoSellado(columna(sql))) << sql.toStdString();
        EXPECT_EQ(AbrirSecreto(columna(sql)), "secreta");
    }
    // Read again: the sealed text stays as it is.
    const QString sellada = columna(agencia);
    // The stored text is compared as it is, not just opened, so a second sealing that produced
    // other text would show.
    EXPECT_EQ(CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual()).cuenta.clave, "secreta");
    EXPECT_EQ(columna(agencia), sellada);
}

// The desks of one database share the installation key: a mail password
// sealed on one desk opens on another once that desk imports the key (and
// the second desk's own sealed database password keeps opening).
TEST_F(SendMailBD, LaClaveExportadaEnUnPuestoAbreLaClaveDeMailEnOtro)
{
    QTemporaryDir otroPuesto;
    // The folder in VARDELIA_RAIZ is what makes one desk differ from another here, while both use
    // the same database. The first value is kept to return to it at the end.
    const QByteArray primero = qgetenv("VARDELIA_RAIZ");
    con().Modificar("UPDATE Parametros SET smtpPassword = :p WHERE idEmpresa = :e",
                    {{"p", SellarSecreto(QStringLiteral("clave-de-mail"))}, {"e", idEmpresa}});
    std::stringstream exportada, salida, errores;
    // Exported while the variable still points at the first desk, the one whose key sealed the
    // mail password above. The false says that the output is not a terminal.
    ASSERT_EQ(ConsolaClaves::ExportarClave(exportada, errores, false), 0) << errores.str();

    // From here on the process acts as the second desk, with an empty folder and so without the
    // first desk's key.
    qputenv("VARDELIA_RAIZ", otroPuesto.path().toUtf8());
    std::stringstream claveBase("clave-de-la-base\n");
    // Stored before the import, so this password is sealed without the first desk's key. That
    // makes the later check meaningful: the import must not shut out what the desk had sealed
    // before.
    ASSERT_EQ(ConsolaClaves::GuardarClaveBase(claveBase, salida, errores), 0) << errores.str();
    // Shows that the password really cannot be opened yet; otherwise the import below would prove
    // nothing.
    EXPECT_THROW(CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual()), ErrorVardelia) << "another installation's key";

    std::stringstream mal("no es una clave\n");
    // A text that is not a key is refused, and the refusal must leave the desk's current key
    // working, as the next check shows.
    EXPECT_NE(ConsolaClaves::ImportarClave(mal, salida, errores), 0);
    EXPECT_EQ(TDM::ClaveBase(), "clave-de-la-base");

    ASSERT_EQ(ConsolaClaves::ImportarClave(exportada, salida, errores), 0) << errores.str();
    // After the import both secrets open: the one sealed at the first desk and the one this desk
    // had sealed for itself.
    EXPECT_EQ(CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual()).cuenta.clave, "clave-de-mail");
    EXPECT_EQ(TDM::ClaveBase(), "clave-de-la-base");
    // Returns to the first desk before otroPuesto goes out of scope, which deletes its folder.
    qputenv("VARDELIA_RAIZ", primero);

    // Never on a terminal.
    std::stringstream pantalla;
    EXPECT_NE(ConsolaClaves::ExportarClave(pantalla, errores, true), 0);
    EXPECT_TRUE(pantalla.str().empty());
}

TEST_F(SendMailBD, CanalUnoEnviaPorLaCuentaDelSistemaSinCopiarlaEnLaAgencia)
{
    // A second server with its own login and port, apart from the fixture's. What arrives in
    // relevo can only have gone through the system's account.
    ServidorSmtpPrueba relevo("relevo@vardelia.com.ar", "clave-relevo");
    con().Modificar("UPDATE Parametros SET smtpServer = '', smtpUser = '', smtpPassword = '' WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    con().Modificar("UPDATE ParametrosSistema SET smtpServer = '127.0.0.1', smtpUser = 'relevo@vardelia.com.ar',"
                    " smtpPassword = :c, smtpPort = :p, smtpSinTLS = 1",
                    {{"c", SellarSecreto(QStringLiteral("clave-relevo"))}, {"p", relevo.Puerto()}});
    ParametrosEmpresa.opcionSMTP = 1;

    auto v = Ventana();
    v->AEnviarExecute();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¡Su mail fue enviado correctamente!\nMail enviado desde SMTP "
                                                   "Vardelia: relevo@vardelia.com.ar")});
    ASSERT_EQ(relevo.Correos().size(), 1);
    EXPECT_EQ(relevo.Correos()[0].usuario, "relevo@vardelia.com.ar");
    // The sender's name changes with the channel: the relay's mail carries the network's name, not
    // the company's.
    EXPECT_EQ(Decodificar(Encabezado(relevo.Correos()[0].datos, "From")),
              QStringLiteral("\"Red Vardelia\" <relevo@vardelia.com.ar>"));
    // The log keeps the address that really sent the mail, here the relay's, and not the agency's.
    EXPECT_EQ(con().Escalar("SELECT remitente FROM EnviosDeMails").toString(), QStringLiteral("relevo@vardelia.com.ar"));
    // The agency's row still has no account of its own.
    QSqlQuery q = con().Ejecutar("SELECT smtpServer, smtpUser, smtpPassword FROM Parametros WHERE idEmpresa = :e",
                                 {{"e", idEmpresa}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString() + q.value(1).toString() + q.value(2).toString(), QString());

    // The relay send of password recovery: no log, no message.
    mensajes.clear();
    auto sistema = Ventana();
    // Called directly, without AEnviarExecute. The mail reaches the relay as its second one, yet
    // the log stays at the single row of the first send.
    EXPECT_TRUE(sistema->EnviarPorSMTPDelSistema());
    EXPECT_EQ(relevo.Correos().size(), 2);
    EXPECT_TRUE(Encabezado(relevo.Correos()[1].datos, "Reply-To").isEmpty());
    EXPECT_EQ(EnviosRegistrados(), 1);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(SendMailBD, FallosDelEnvioSeInformanYNoSeRegistran)
{
    // Each case pairs an account with a fragment that its technical line must contain, so the two
    // failures are told apart by their cause.
    struct Caso {
        const char *nombre;
        QString clave;
        bool sinTLS;
        const char *detalle;
    };
    // The first case has the right password but demands encryption, which the server does not
    // offer. The second connects without TLS and is refused at login, so the server's own 535
    // reply must reach the user.
    const Caso casos[] = {
        {"cifrado exigido sin STARTTLS", SellarSecreto(QStringLiteral("secreta")), false, "TLS"},
        {"contraseña rechazada", SellarSecreto(QStringLiteral("equivocada")), true, "535 5.7.8"},
    };
    for (const Caso &caso : casos) {
        // Removes the lines of the previous case, which would otherwise satisfy the checks below.
        reportes.clear();
        CuentaAgencia(caso.clave, caso.sinTLS);
        auto v = Ventana();
        v->AEnviarExecute();
        EXPECT_NE(v->result(), QDialog::Accepted) << caso.nombre;
        const QStringList lineas = LineasReportes();
        EXPECT_TRUE(lineas.contains(QStringLiteral("Ocurrió un error al enviar el mail:"))) << caso.nombre;
        EXPECT_TRUE(lineas.contains(QStringLiteral("Por favor intente cerrando el sistema y volviendo a ingresar.")));
        // filter keeps the lines that contain the text, and exactly one is allowed. It is asserted
        // because the next lines read detalle[0].
        const QStringList detalle = lineas.filter(QStringLiteral("Detalle técnico: "));
        ASSERT_EQ(detalle.size(), 1) << caso.nombre;
        EXPECT_TRUE(detalle[0].contains(QString::fromUtf8(caso.detalle))) << detalle[0].toStdString();
        // The technical detail repeats the server's answer but must never show the password. The
        // second case is the one that really tries this, since its password is that word.
        EXPECT_FALSE(detalle[0].contains(QStringLiteral("equivocada")));
    }
    // Checked once after both cases: no mail arrived, no row was logged and no success message was
    // shown.
    EXPECT_TRUE(servidor.Correos().isEmpty());
    EXPECT_EQ(EnviosRegistrados(), 0);
    EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(SendMailBD, UnEnvioQueNoSePuedeRegistrarSeInformaComoEnviado)
{
    auto v = Ventana();
    v->SetTipoEnvio(99); // no such kind: the log row is refused
    v->AEnviarExecute();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(servidor.Correos().size(), 1);
    EXPECT_EQ(EnviosRegistrados(), 0);
    // A failed log is not reported as a failed send: the mail has already left, so the window
    // still ends as Accepted.
    EXPECT_TRUE(reportes.empty());
    // Two messages in a fixed order: first the warning about the log, then the usual success text.
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Advertencia);
    EXPECT_TRUE(mensajes[0].texto.startsWith(QStringLiteral("El mail fue enviado, pero no se pudo registrar")));
    EXPECT_TRUE(mensajes[1].texto.startsWith(QStringLiteral("¡Su mail fue enviado correctamente!")));
}

TEST_F(SendMailBD, DestinatarioEnBlancoOInvalidoNoLlegaAUnCanal)
{
    const struct {
        const char *destinatario;
        const char *linea;
    } casos[] = {
        {"   ", "- Falta seleccionar el destinatario del mail."},
        {"ana@ejemplo.com, luis", "- La dirección de mail \"luis\" no es válida."},
    };
    for (const auto &caso : casos) {
        reportes.clear();
        auto v = Ventana(QString::fromUtf8(caso.destinatario));
        v->AEnviarExecute();
        EXPECT_NE(v->result(), QDialog::Accepted);
        EXPECT_EQ(LineasReportes(), QStringList{QString::fromUtf8(caso.linea)});
    }
    // Counts connections and not mails, which proves that the check happens before the server is
    // even contacted.
    EXPECT_EQ(servidor.Conexiones(), 0);
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(SendMailBD, ClienteDeCorreoDelEscritorio)
{
    ParametrosEmpresa.opcionSMTP = 3;
    auto v = Ventana(QStringLiteral("ana@ejemplo.com,luis@ejemplo.com"));
    // The empty list leaves the text as Ventana set it: the body checked below is still
    // "Estimado," and its second line.
    v->SetDatos(QStringLiteral("ana@ejemplo.com,luis@ejemplo.com"), QStringLiteral("Pago & recibo"), {});
    v->AEnviarExecute();
    ASSERT_EQ(abiertas.size(), 1);
    // The subject has an ampersand on purpose: left unescaped, it would end the subject at "Pago "
    // and start another parameter. Body lines are joined with CR LF.
    const QUrl mailto = abiertas[0];
    EXPECT_EQ(mailto.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mailto.path(QUrl::FullyDecoded), QStringLiteral("ana@ejemplo.com,luis@ejemplo.com"));
    const QUrlQuery consulta(mailto);
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Pago & recibo"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Estimado,\r\nAdjuntamos su recibo."));
    EXPECT_NE(v->result(), QDialog::Accepted); // the window stays open

    // With a file, the composer is started with it.
    QString programa;
    QStringList argumentos;
    // Stands in for starting the program: it keeps the name and arguments and answers true, as if
    // it had started. Nothing is launched.
    ClienteCorreo::Reemplazar([&](const QString &p, const QStringList &a) {
        programa = p;
        argumentos = a;
        return true;
    });
    const QString ruta = Archivo(10);
    v->AdjuntarArchivo(ruta);
    v->AEnviarExecute();
    EXPECT_EQ(programa, QStringLiteral("xdg-email"));
    // The option and the path are looked for wherever they are, but must be next to each other and
    // in that order.
    EXPECT_EQ(argumentos.mid(argumentos.indexOf(QStringLiteral("--attach")), 2),
              (QStringList{QStringLiteral("--attach"), ruta}));
    // The recipients go last, one argument each, though the window holds them in one text joined
    // by a comma.
    EXPECT_EQ(argumentos.mid(argumentos.size() - 2),
              (QStringList{QStringLiteral("ana@ejemplo.com"), QStringLiteral("luis@ejemplo.com")}));
    // Still the one address from the first send: with an attachment the program is started instead
    // of opening a mailto.
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_EQ(servidor.Conexiones(), 0);
    // Mails handed to the desktop are not logged, since the window cannot know whether they were
    // sent.
    EXPECT_EQ(EnviosRegistrados(), 0);
}

// The sender asks "Enviar Mail" itself, whoever opens it: for a profile
// that does not show it (the WhatsApp entry does not count) it does not open,
// saying why, and sends nothing by any channel, nor prepares a mail of a mass
// run; with the entry it opens, sends and logs. Mails to the maker's support
// follow their own entries and go whatever the profile.
TEST_F(SendMailBD, SigueLaEntradaEnviarMailQuienQuieraQueLaAbra)
{
    const QString rehuso = Derechos::TextoSinPermisoMail();
    EXPECT_EQ(rehuso, QStringLiteral("Su usuario no tiene permiso para enviar mails."));
    // Read once before the loop, because the mass run below is given its account by the caller.
    const CuentaCorreo cuenta = CuentaSMTPAgencia(con(), ContextoDeTrabajo::Actual());
    for (const bool conEntrada : {false, true}) {
        SCOPED_TRACE(conEntrada ? "con la entrada" : "sin la entrada");
        // Replaces the whole set, including what SetUp added, so that only the WhatsApp entry is
        // left in the pass without permission.
        UsuarioActual.entradasDelMenu = {QStringLiteral("enviarwhatsapp1")};
        if (conEntrada)
            UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarmail1"));
        mensajes.clear();
        abiertas.clear();
        auto v = Ventana();
        bool mostrada = false;
        // Runs once exec starts its event loop, notes whether the window is up and closes it;
        // without this, exec would wait forever. When opening is refused, mostrada stays false.
        QTimer::singleShot(0, v.get(), [&v, &mostrada] {
            mostrada = v->isVisible();
            v->reject();
        });
        // Rejected comes back in both passes, from the refusal or from the timer, so only mostrada
        // tells them apart.
        EXPECT_EQ(v->exec(), int(QDialog::Rejected));
        EXPECT_EQ(mostrada, conEntrada);
        EXPECT_EQ(Textos(), conEntrada ? QStringList{} : QStringList{rehuso});
        // The agency's account and the desktop's composer, from the window's
        // button; the account also as callers use it without showing it.
        const int correos = int(servidor.Correos().size());
        for (const int opcion : {4, 3}) {
            ParametrosEmpresa.opcionSMTP = opcion;
            mensajes.clear();
            auto envio = Ventana();
            envio->AEnviarExecute();
            EXPECT_EQ(Textos().contains(rehuso), !conEntrada) << opcion;
        }
        // opcionSMTP is still 3 from the loop, yet this call sends by SMTP: it does not follow the
        // configured channel, but it does ask for the entry.
        EXPECT_EQ(Ventana()->EnviarPorSMTP(QStringLiteral("Agencia")), conEntrada);
        // With the entry, two mails reach the server: the window's with option 4 and the direct
        // one. Option 3 accounts for the single address in abiertas.
        EXPECT_EQ(int(servidor.Correos().size()) - correos, conEntrada ? 2 : 0);
        EXPECT_EQ(abiertas.size(), conEntrada ? 1 : 0);
        MailEnCurso masivo;
        QString error;
        const std::atomic_bool cancelar{false};
        const bool preparado =
            bool(masivo.Preparar(Ventana(), cuenta, QStringLiteral("Agencia"), {}, {}, &cancelar, error));
        EXPECT_EQ(preparado, conEntrada);
        // The reason for a refusal comes back in error and not as a message; it stays empty when
        // the mail was prepared.
        EXPECT_EQ(error, conEntrada ? QString() : rehuso);
        masivo.Olvidar();
    }
    // Both rows belong to the pass with the entry, one per mail sent by SMTP. The desktop's mail
    // and the prepared one add none.
    EXPECT_EQ(EnviosRegistrados(), 2);
    UsuarioActual.entradasDelMenu.clear();
    ParametrosEmpresa.opcionSMTP = 3;
    abiertas.clear();
    auto soporte = Ventana(QStringLiteral("soporte@vardelia.com"));
    // With no menu entry left, only this mode lets the send go through; it must be set before
    // sending.
    soporte->ModoSoporte();
    soporte->AEnviarExecute();
    EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(SendMailBD, OutlookNoEstaDisponibleYLoDice)
{
    ParametrosEmpresa.opcionSMTP = 2;
    auto v = Ventana();
    v->AEnviarExecute();
    // One message and nothing else: no other channel is tried in its place.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].texto.contains(QStringLiteral("Outlook no está disponible")));
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(servidor.Conexiones(), 0);
}

TEST_F(SendMailBD, EtiquetaDelAdjuntoEnKB)
{
    auto v = Ventana();
    v->AdjuntarArchivo(Archivo(250000));
    // A KB is 1000 bytes here: 250000 / 1000 gives 250,00, where 1024 would give 244,14. The
    // decimal mark is a comma.
    EXPECT_EQ(v->LDocAdjunto->text(), QStringLiteral("Documento Adjunto: 250,00 KB"));
    // A file that does not exist measures 0, with no error raised.
    EXPECT_EQ(TFSendMail::TamanioArchivo(carpeta.filePath(QStringLiteral("no-existe.pdf"))), 0);
}

TEST_F(SendMailBD, BuscarDestinatarioAgregaElMailDeLaPersona)
{
    // Adds a person to the test company. An empty QVariant is stored as NULL, which is how the
    // third one has no mail.
    auto persona = [&](const QString &nombre, const QVariant &email) {
        con().Modificar("INSERT INTO Personas (Nombre, idPais, idCondIva, email, idEmpresa) VALUES (:n, 1, 'CF', :m, :e)",
                        {{"n", nombre}, {"m", email}, {"e", idEmpresa}});
    };
    persona(QStringLiteral("Ana Gómez"), QStringLiteral("ana@ejemplo.com"));
    persona(QStringLiteral("Luis Paz"), QStringLiteral("luis@ejemplo.com"));
    persona(QStringLiteral("Sin Correo"), QVariant());
    QString elegir;
    // Answers the search window in the user's place: types the pattern, accepts and returns the
    // result. It reads elegir by reference each time the window opens, so changing that variable
    // picks the person for the next search.
    Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [&](QDialog &d) {
        auto &b = dynamic_cast<TFBuscarPersona &>(d);
        b.MEpatron->setText(elegir);
        b.AAceptarExecute();
        return b.result();
    });
    auto v = Ventana(QString());
    elegir = QStringLiteral("Ana");
    v->ABuscarDestinatarioExecute();
    elegir = QStringLiteral("Luis");
    v->ABuscarDestinatarioExecute();
    // The second address is added after a comma and does not replace the first. The field began
    // empty, so this also shows that no comma is put in front.
    EXPECT_EQ(v->MEMailTo->text(), QStringLiteral("ana@ejemplo.com,luis@ejemplo.com"));
    elegir = QStringLiteral("Sin Correo");
    v->ABuscarDestinatarioExecute();
    // A person without mail leaves the field untouched, with no stray comma, and the user is told
    // why.
    EXPECT_EQ(v->MEMailTo->text(), QStringLiteral("ana@ejemplo.com,luis@ejemplo.com"));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("La persona seleccionada no tiene mail")});
}
}

// Needs no fixture, because the connection check takes the whole account as an argument, with the
// password already in clear and no database involved.
TEST(SendMailTest, ProbarConexionUsaElPuertoIndicado)
{
    ServidorSmtpPrueba servidor;
    CuentaSMTP cuenta;
    cuenta.servidor = QStringLiteral("127.0.0.1");
    cuenta.puerto = servidor.Puerto(); // not 25
    cuenta.usuario = QStringLiteral("agencia@ejemplo.com");
    cuenta.clave = QStringLiteral("secreta");
    cuenta.permitirSinTLS = true;
    EXPECT_EQ(ProbarConexionSMTP(cuenta), QStringLiteral("¡Conectado!"));
    cuenta.clave = QStringLiteral("otra");
    const QString fallo = ProbarConexionSMTP(cuenta);
    // Only the password changed, so the server is reached and it is the login that fails. The text
    // must say so without showing the password tried.
    EXPECT_TRUE(fallo.startsWith(QStringLiteral("No Conectado:El servidor de correo rechazó"))) << fallo.toStdString();
    EXPECT_FALSE(fallo.contains(QStringLiteral("otra")));
    // Two attempts but one login: the server counts only those it accepted.
    EXPECT_EQ(servidor.Ingresos(), 1);
}
