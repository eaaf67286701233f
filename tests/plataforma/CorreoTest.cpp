/*
 * Sends mail through EnviarCorreo and ProbarCuentaSMTP to a test SMTP server on the loopback
 * address, then compares the returned result with what that server recorded: mails, commands,
 * logins and connections. The fixture supplies a valid account and message, and a test alters just
 * the part it is about before sending. The last two tests need no server and call the header
 * encoder and the address splitter directly.
 */
#include "plataforma/ApoyoCorreo.h"
#include "plataforma/Correo.h"
#include "plataforma/ServidorSmtpPrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace ApoyoCorreo;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the server's records start empty in
// each one and exact counts such as one login or zero connections hold.
class CorreoTest : public ::testing::Test
{
protected:
    // The defaults describe an account the test server accepts. Passing false for sinTLS makes the
    // send demand encryption, which this server does not offer; another clave makes the login
    // fail.
    CuentaSMTP Cuenta(bool sinTLS = true, const QString &clave = QStringLiteral("secreta")) const
    {
        CuentaSMTP c;
        c.servidor = QStringLiteral("127.0.0.1");
        c.puerto = servidor.Puerto();
        c.usuario = QStringLiteral("agencia@ejemplo.com");
        c.clave = clave;
        c.permitirSinTLS = sinTLS;
        return c;
    }
    // The texts are picked for their edge cases: accents in the name, subject and body, bare \n
    // line ends, and a body line that starts with a dot. Tests compare against these exact values.
    MensajeCorreo Mensaje() const
    {
        MensajeCorreo m;
        m.remitente = QStringLiteral("agencia@ejemplo.com");
        m.nombreRemitente = QStringLiteral("Inmobiliaria Núñez");
        m.destinatarios = {QStringLiteral("ana@ejemplo.com"), QStringLiteral("luis@ejemplo.com")};
        m.responderA = QStringLiteral("info@agencia.com.ar");
        m.asunto = QStringLiteral("Recibo de alquiler - junio año 2024");
        m.cuerpo = QStringLiteral("Estimado, Pérez\n\n.línea que empieza con punto\nSaludos");
        return m;
    }
    static OpcionesCorreo Rapidas()
    {
        OpcionesCorreo o;
        o.msConexion = 5000;
        o.msTotal = 10000;
        return o;
    }

    ServidorSmtpPrueba servidor;
    QTemporaryDir carpeta;
};

TEST_F(CorreoTest, EnviaMensajeConEncabezadosCuerpoYAdjunto)
{
    const QString ruta = carpeta.filePath(QStringLiteral("Recibo Nº 12.pdf"));
    QByteArray contenido;
    // The bytes run through 0 to 255 over and over, so the attachment holds NUL, CR, LF and values
    // above 127, which would show any treatment of it as text.
    for (int i = 0; i < 5000; ++i)
        contenido.append(char(i % 256));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the send reads
        // the attachment from disk.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    MensajeCorreo m = Mensaje();
    m.adjuntos << ruta;
    qint64 enviado = 0;
    OpcionesCorreo o = Rapidas();
    // Keeps the highest count reported, whatever the order of the reports.
    o.progreso = [&](qint64 enviados, qint64) { enviado = std::max(enviado, enviados); };

    const ResultadoCorreo r = EnviarCorreo(Cuenta(), m, o);
    ASSERT_TRUE(r.enviado) << r.TextoCompleto().toStdString();

    const QList<CorreoRecibido> correos = servidor.Correos();
    // Stops the test here when no mail arrived, since first() must not be called on an empty list.
    ASSERT_EQ(correos.size(), 1);
    const CorreoRecibido &c = correos.first();
    EXPECT_EQ(c.usuario, "agencia@ejemplo.com");
    EXPECT_EQ(c.remitente, "agencia@ejemplo.com");
    EXPECT_EQ(c.destinatarios, (QList<QByteArray>{"ana@ejemplo.com", "luis@ejemplo.com"}));
    EXPECT_EQ(Decodificar(Encabezado(c.datos, "Subject")), m.asunto);
    EXPECT_EQ(Decodificar(Encabezado(c.datos, "From")), QStringLiteral("Inmobiliaria Núñez <agencia@ejemplo.com>"));
    EXPECT_EQ(Encabezado(c.datos, "To"), "ana@ejemplo.com, luis@ejemplo.com");
    EXPECT_EQ(Encabezado(c.datos, "Reply-To"), "info@agencia.com.ar");
    EXPECT_FALSE(Encabezado(c.datos, "Date").isEmpty());
    EXPECT_FALSE(Encabezado(c.datos, "Message-ID").isEmpty());

    const QList<Parte> partes = Partes(c.datos);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[0].encabezados.contains("text/plain; charset=UTF-8"));
    const QString cuerpo = QString::fromUtf8(DecodificarQP(partes[0].cuerpo)).trimmed();
    // Each \n of the message comes back as \r\n, and the dotted line has exactly one dot although
    // SMTP doubles a leading dot in transit.
    EXPECT_EQ(cuerpo, QStringLiteral("Estimado, Pérez\r\n\r\n.línea que empieza con punto\r\nSaludos"));
    EXPECT_TRUE(partes[1].encabezados.contains("filename="));
    EXPECT_TRUE(partes[1].encabezados.contains("base64"));
    // fromBase64 skips characters outside its alphabet by default, so line breaks within the
    // encoded part do not matter.
    EXPECT_EQ(QByteArray::fromBase64(partes[1].cuerpo.trimmed()), contenido);
    // Base64 alone turns the 5000 bytes into 6668 characters, so a complete send goes past the
    // file's size.
    EXPECT_GT(enviado, contenido.size()); // the progress saw the attachment go
}

TEST_F(CorreoTest, SinStartTlsYConCifradoExigidoNoEnviaNiMandaLaClave)
{
    const ResultadoCorreo r = EnviarCorreo(Cuenta(false), Mensaje(), Rapidas());
    EXPECT_FALSE(r.enviado);
    EXPECT_TRUE(r.error.contains(QStringLiteral("conexión cifrada (TLS)"))) << r.error.toStdString();
    EXPECT_TRUE(servidor.Correos().isEmpty());
    // The commands are checked as well as the result, because a failed send could still have given
    // away the password or begun a mail. SMTP verbs ignore case, hence toUpper.
    for (const QByteArray &comando : servidor.Comandos()) {
        EXPECT_FALSE(comando.toUpper().startsWith("AUTH")) << comando.constData();
        EXPECT_FALSE(comando.toUpper().startsWith("MAIL")) << comando.constData();
    }
}

// The user gets a fixed message in error, while the server's reply with its 535 code goes to
// detalle; TextoCompleto must not show the password.
TEST_F(CorreoTest, LoginRechazadoDevuelveElTextoDelServidorSinLaClave)
{
    const ResultadoCorreo r = EnviarCorreo(Cuenta(true, QStringLiteral("otra-clave-9")), Mensaje(), Rapidas());
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.error, QStringLiteral("El servidor de correo rechazó el usuario o la contraseña."));
    EXPECT_TRUE(r.detalle.contains(QStringLiteral("535"))) << r.detalle.toStdString();
    EXPECT_FALSE(r.TextoCompleto().contains(QStringLiteral("otra-clave-9")));
    EXPECT_TRUE(servidor.Correos().isEmpty());
}

TEST_F(CorreoTest, ProbarCuentaUsaElPuertoIndicadoYElLogin)
{
    EXPECT_TRUE(ProbarCuentaSMTP(Cuenta(), Rapidas()).enviado);
    // Counted before the two failing attempts; the probe does log in, yet leaves no mail behind.
    EXPECT_EQ(servidor.Ingresos(), 1);
    EXPECT_FALSE(ProbarCuentaSMTP(Cuenta(true, QStringLiteral("mala")), Rapidas()).enviado);
    EXPECT_FALSE(ProbarCuentaSMTP(Cuenta(false), Rapidas()).enviado); // TLS required, not offered
    EXPECT_TRUE(servidor.Correos().isEmpty());
}

TEST_F(CorreoTest, DatosInvalidosNoLleganAlServidor)
{
    struct Caso {
        const char *nombre;
        std::function<void(CuentaSMTP &, MensajeCorreo &)> cambio;
        const char *error;
    };
    const Caso casos[] = {
        {"destinatario con salto de línea",
         [](CuentaSMTP &, MensajeCorreo &m) {
             // Written as it stands into a RCPT command, this text would become two commands and
             // add a recipient.
             m.destinatarios = {QStringLiteral("ana@ejemplo.com\r\nRCPT TO:<x@y.com>")};
         },
         "La dirección del destinatario no es válida"},
        {"sin destinatarios", [](CuentaSMTP &, MensajeCorreo &m) { m.destinatarios.clear(); },
         "Falta indicar el destinatario"},
        {"remitente inválido", [](CuentaSMTP &, MensajeCorreo &m) { m.remitente = QStringLiteral("agencia"); },
         "La dirección del remitente no es válida"},
        {"servidor con ruta", [](CuentaSMTP &c, MensajeCorreo &) { c.servidor = QStringLiteral("127.0.0.1/x"); },
         "El servidor SMTP indicado no es válido"},
        {"sin servidor", [](CuentaSMTP &c, MensajeCorreo &) { c.servidor.clear(); }, "No se indicó el servidor SMTP"},
        {"puerto fuera de rango", [](CuentaSMTP &c, MensajeCorreo &) { c.puerto = 70000; }, "El puerto SMTP"},
        {"adjunto inexistente", [](CuentaSMTP &, MensajeCorreo &m) { m.adjuntos << QStringLiteral("/no/existe.pdf"); },
         "No se encuentra el archivo adjunto"},
    };
    for (const Caso &caso : casos) {
        // Account and message are rebuilt for each case, so the single change is the only reason
        // for the refusal.
        CuentaSMTP cuenta = Cuenta();
        MensajeCorreo mensaje = Mensaje();
        caso.cambio(cuenta, mensaje);
        const ResultadoCorreo r = EnviarCorreo(cuenta, mensaje, Rapidas());
        EXPECT_FALSE(r.enviado) << caso.nombre;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(caso.error))) << caso.nombre << ": " << r.error.toStdString();
    }
    // Checked after the loop, so it covers all the cases: validation must finish before a
    // connection is opened.
    EXPECT_EQ(servidor.Conexiones(), 0);
}

TEST_F(CorreoTest, AsuntoYNombreConSaltosNoAgreganEncabezados)
{
    MensajeCorreo m = Mensaje();
    m.asunto = QStringLiteral("Hola\r\nBcc: intruso@ejemplo.com");
    m.nombreRemitente = QStringLiteral("Agencia\nX-Falso: 1");
    ASSERT_TRUE(EnviarCorreo(Cuenta(), m, Rapidas()).enviado);
    const QByteArray datos = servidor.Correos().value(0).datos;
    EXPECT_TRUE(Encabezado(datos, "Bcc").isEmpty());
    EXPECT_TRUE(Encabezado(datos, "X-Falso").isEmpty());
    // CR and LF each become a space, hence the two spaces, and the would-be Bcc stays as plain
    // subject text.
    EXPECT_EQ(Encabezado(datos, "Subject"), "Hola  Bcc: intruso@ejemplo.com");
    EXPECT_EQ(servidor.Correos().value(0).destinatarios.size(), 2);
}

TEST(CodificacionCorreoTest, Encabezados)
{
    EXPECT_EQ(CodificarEncabezadoCorreo(QStringLiteral("Recibo 12")), QStringLiteral("Recibo 12"));
    EXPECT_EQ(CodificarEncabezadoCorreo(QStringLiteral("Pérez")), QStringLiteral("=?UTF-8?B?UMOpcmV6?="));
    // A long text is split into several words, never inside a character.
    const QString largo = QString(60, QChar(0x00F1)); // 60 × "ñ", 120 bytes
    const QString codificado = CodificarEncabezadoCorreo(largo);
    // A 75-character word leaves 63 for base64 after its 12 fixed ones, so 60 usable, or 45 bytes.
    // That fits at most 22 two-byte "ñ", and 60 of them need three words.
    EXPECT_EQ(codificado.count(QStringLiteral("=?UTF-8?B?")), 3);
    EXPECT_EQ(Decodificar(codificado.toUtf8()), largo);
    for (const QString &palabra : codificado.split(QLatin1Char(' ')))
        EXPECT_LE(palabra.size(), 75);
}

TEST(CodificacionCorreoTest, Direcciones)
{
    // The valida flag picks which output is compared: the address list on success, the first
    // offending piece on failure. Blank pieces are skipped, so an empty text is valid and gives an
    // empty list.
    struct Caso {
        const char *texto;
        bool valida;
        QStringList direcciones;
        const char *invalida;
    };
    const Caso casos[] = {
        {"ana@ejemplo.com", true, {"ana@ejemplo.com"}, ""},
        {" ana@ejemplo.com , luis.o'brien@correo.com.ar;", true, {"ana@ejemplo.com", "luis.o'brien@correo.com.ar"}, ""},
        {"ana@ejemplo.com,,", true, {"ana@ejemplo.com"}, ""},
        {"ana@ejemplo", false, {}, "ana@ejemplo"},
        {"ana@ejemplo.com, Luis <luis@ejemplo.com>", false, {}, "Luis <luis@ejemplo.com>"},
        {"ana ejemplo@x.com", false, {}, "ana ejemplo@x.com"},
        {"-x@ejemplo.com", false, {}, "-x@ejemplo.com"},
        {"", true, {}, ""},
    };
    for (const Caso &c : casos) {
        QStringList direcciones;
        QString invalida;
        EXPECT_EQ(SepararDireccionesCorreo(QString::fromUtf8(c.texto), direcciones, invalida), c.valida) << c.texto;
        if (c.valida)
            EXPECT_EQ(direcciones, c.direcciones) << c.texto;
        else
            EXPECT_EQ(invalida, QString::fromUtf8(c.invalida)) << c.texto;
    }
}
}
