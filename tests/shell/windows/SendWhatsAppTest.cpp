/*
 * Drives the WhatsApp sender window and checks the address it would hand to the browser, without
 * opening one. A test fills in number, name and message and calls Enviar. The address then lands
 * in abiertas, single messages in mensajes and the lines about missing data in reportes. Settings,
 * the user's menu entries and replaced services are global, so a test puts them in place before it
 * acts.
 */
#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "shell/kit/SendWhatsApp.h"
#include "shell/interface/RegistroShell.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Starts each test with a user allowed to send. Tests of the refusal replace the set of entries
// themselves.
class SendWhatsAppTest : public VentanasDePrueba
{
protected:
    // The user's profile shows "Enviar WhatsApp", which the sender follows.
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarwhatsapp1"));
    }
    void TearDown() override
    {
        // Undoes the entries added or cleared by the test, which live in the global user.
        UsuarioActual = usuario;
        VentanasDePrueba::TearDown();
    }
    // Taken when the fixture is built, before SetUp changes the profile.
    const TUsuario usuario = UsuarioActual;

    QStringList LineasReportes() const
    {
        QStringList r;
        for (const ReporteMensajes &rep : reportes)
            r << rep.lineas;
        return r;
    }
};

// Esc asks before discarding a message typed and not yet sent; the message
// the caller gave, or one already sent, closes at once.
TEST_F(SendWhatsAppTest, EscConUnMensajeEscritoSinEnviarPregunta)
{
    // Counts only the question about discarding, so other messages recorded during a case do not
    // disturb the result.
    auto preguntas = [this] {
        return int(std::count_if(mensajes.begin(), mensajes.end(), [](const MensajeGrabado &m) {
            return m.texto == TFFormBase::TextoDescartarCambios;
        }));
    };
    // The typed text is added to the caller's greeting. Of the three cases only the second has
    // something typed and unsent, so only there is the question expected.
    const struct {
        const char *nombre;
        const char *escrito;
        bool enviado;
        bool pregunta;
    } casos[] = {
        {"el mensaje del llamador", "", false, false},
        {"un mensaje escrito", "Lo espero a las 10", false, true},
        {"un mensaje escrito y enviado", "Lo espero a las 10", true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFSendWhatsApp v;
        v.SetNumero(QStringLiteral("3415551234"));
        v.SetMensaje(QStringLiteral("Estimado/a, "));
        v.show();
        // Key presses go to the widget with the focus in the active window, so the test waits for
        // that before typing.
        QApplication::setActiveWindow(&v);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        v.MMMensaje->setFocus(Qt::TabFocusReason);
        // The cursor goes to the end so that typing follows the greeting: "Estimado/a, Lo espero a
        // las 10". That exact text is checked after answering No.
        v.MMMensaje->moveCursor(QTextCursor::End);
        QTest::keyClicks(v.MMMensaje, QString::fromUtf8(c.escrito));
        if (c.enviado)
            v.Enviar();
        // Taken after a possible send and just before Esc, so the difference is due to that key
        // alone.
        const int antes = preguntas();
        respuesta = ServicioMensajes::No;
        // The answer is handed over when the recorder is built, so changing it takes a new
        // recorder. It writes to the same lists, and the count goes on from where it was.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
        QTest::keyClick(v.MMMensaje, Qt::Key_Escape);
        EXPECT_EQ(preguntas(), antes + (c.pregunta ? 1 : 0));
        EXPECT_EQ(v.isVisible(), c.pregunta);
        if (!c.pregunta)
            continue;
        // No keeps the window and the message; Yes closes it.
        EXPECT_EQ(v.Mensaje(), QStringLiteral("Estimado/a, ") + QString::fromUtf8(c.escrito));
        respuesta = ServicioMensajes::Si;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
        QTest::keyClick(v.MMMensaje, Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    }
}

// An address service that refuses every address, for trying what the user is told when no browser
// opens.
class DireccionesQueFallan : public ServicioDirecciones
{
public:
    bool Abrir(const QUrl &) override { return false; }
};

TEST_F(SendWhatsAppTest, ElMensajeViajaCodificadoEnLaDireccion)
{
    const QString mensaje = QStringLiteral("Hola José\nDebe $ 1.500 & #3? 50%");
    // The message is full of characters that mean something in an address. An unescaped ampersand
    // would end the text there and a hash would cut off the rest. The line break becomes %0A and é
    // its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(
        TFSendWhatsApp::ArmarLink(QStringLiteral("549"), QStringLiteral("3415551234"), mensaje),
        QStringLiteral("https://web.whatsapp.com/send?phone=5493415551234&text=Hola%20Jos%C3%A9%0ADebe%20%24%201.500"
                       "%20%26%20%233%3F%2050%25"));

    TFSendWhatsApp v;
    v.SetNombre(QStringLiteral("José"));
    v.SetNumero(QStringLiteral("341 555-1234"));
    v.SetMensaje(mensaje);
    v.Enviar();
    ASSERT_EQ(abiertas.size(), 1);
    const QUrlQuery consulta(abiertas[0]);
    // No prefix was set, so 549 is the window's own default, put before the number once its space
    // and hyphen are gone.
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("phone")), QStringLiteral("5493415551234"));
    // Decoded again, the text must equal what was written, line break included.
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), mensaje);
    EXPECT_EQ(abiertas[0].host(), QStringLiteral("web.whatsapp.com"));
    EXPECT_EQ(v.result(), 0); // sending does not close the window
}

TEST_F(SendWhatsAppTest, ElNumeroQuedaSoloConDigitos)
{
    // Only digits are kept. A leading plus is dropped but its country code stays, so "+54 (341)
    // 555 1234" gives 543415551234. Spaces alone give an empty number.
    const struct {
        const char *escrito;
        const char *guardado;
    } casos[] = {{"341 555 1234", "3415551234"}, {"341-555-1234", "3415551234"}, {"+54 (341) 555 1234", "543415551234"},
                 {"  ", ""}};
    TFSendWhatsApp v;
    for (const auto &c : casos) {
        v.SetNumero(QString::fromUtf8(c.escrito));
        EXPECT_EQ(v.Numero(), QString::fromUtf8(c.guardado)) << c.escrito;
    }
}

TEST_F(SendWhatsAppTest, DatosFaltantesNoAbrenNada)
{
    // Blanks count as missing, also a line break inside them. The last case lacks everything, and
    // its lines must come together in this order: prefix, number, message.
    const struct {
        const char *prefijo;
        const char *numero;
        const char *mensaje;
        QStringList lineas;
    } casos[] = {
        {"549", "", "Hola", {QStringLiteral("- Falta indicar el número de celular de : Juan Pérez")}},
        {" ", "3415551234", "Hola", {QStringLiteral("- Falta indicar el prefijo del país (549 - Argentina).")}},
        {"549", "3415551234", "  \n ", {QStringLiteral("- Falta indicar el mensaje a enviar.")}},
        {"", "", "",
         {QStringLiteral("- Falta indicar el prefijo del país (549 - Argentina)."),
          QStringLiteral("- Falta indicar el número de celular de : Juan Pérez"),
          QStringLiteral("- Falta indicar el mensaje a enviar.")}},
    };
    for (const auto &c : casos) {
        reportes.clear();
        TFSendWhatsApp v;
        // Written straight into the field, because the window starts with a prefix and the cases
        // need to blank it.
        v.MEPrefijo->setText(QString::fromUtf8(c.prefijo));
        v.SetNumero(QString::fromUtf8(c.numero));
        v.SetNombre(QStringLiteral("Juan Pérez"));
        v.SetMensaje(QString::fromUtf8(c.mensaje));
        v.Enviar();
        EXPECT_EQ(LineasReportes(), c.lineas);
    }
    // Checked after all the cases: an incomplete message never reached the address service.
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(SendWhatsAppTest, DireccionesDeWhatsAppWebSonAjustes)
{
    // The spaces around the address must be trimmed before "/send" is added, or the link would be
    // broken in the middle.
    EscribirInstalacion(QString::fromLatin1(ClavesWhatsApp::Envio), QStringLiteral(" https://wa.ejemplo.com/web "));
    EscribirInstalacion(QString::fromLatin1(ClavesWhatsApp::Principal), QStringLiteral("https://wa.ejemplo.com/inicio/"));
    // The phone is prefix and number with nothing between them, so 549 and 1 give 5491.
    EXPECT_TRUE(TFSendWhatsApp::ArmarLink(QStringLiteral("549"), QStringLiteral("1"), QStringLiteral("x"))
                    .startsWith(QStringLiteral("https://wa.ejemplo.com/web/send?phone=5491&text=")));
    TFSendWhatsApp v;
    v.AAyudaExecute();
    ASSERT_EQ(abiertas.size(), 1);
    // The help uses the other setting, exactly as written and with its final slash.
    EXPECT_EQ(abiertas[0].toString(), QStringLiteral("https://wa.ejemplo.com/inicio/"));
}

TEST_F(SendWhatsAppTest, NavegadorQueNoAbreAvisa)
{
    // The site named in the warning comes from this setting, so it is set before sending.
    EscribirInstalacion(QString::fromLatin1(ClavesSoporte::WebVardelia), QStringLiteral("www.vardelia.com.ar"));
    // Takes the place of the recording service, so nothing is added to abiertas here; the message
    // is the only trace.
    ServicioDirecciones::Reemplazar(std::make_unique<DireccionesQueFallan>());
    TFSendWhatsApp v;
    v.SetNumero(QStringLiteral("3415551234"));
    v.SetMensaje(QStringLiteral("Hola"));
    v.Enviar();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, QStringLiteral("No fue posible acceder a la ayuda, por favor ingrese a "
                                                "www.vardelia.com.ar para más información"));
}

TEST_F(SendWhatsAppTest, ModoSoporte)
{
    EscribirInstalacion(QString::fromLatin1(ClavesSoporte::WhatsApp), QStringLiteral("+54 9 341 111-2222"));
    TFSendWhatsApp v;
    v.ModoSoporte();
    // The configured number already carries its country and mobile digits, and is kept whole once
    // the plus, spaces and hyphen are removed.
    EXPECT_EQ(v.Numero(), QStringLiteral("5493411112222"));
    EXPECT_EQ(v.Nombre(), QStringLiteral("Soporte técnico Vardelia"));
    // Number and prefix are locked and the search is hidden, so a message for support cannot be
    // sent to somebody else.
    EXPECT_TRUE(v.MENumero->isReadOnly());
    EXPECT_TRUE(v.MEPrefijo->isReadOnly());
    // isHidden and not isVisible: the window was never shown, so isVisible would be false for its
    // children in any case.
    EXPECT_TRUE(v.BB_Buscar->isHidden());
    EXPECT_TRUE(v.LPais->isHidden());
    v.ABuscarContactoExecute(); // the search stays closed
    EXPECT_TRUE(mensajes.empty());
}

// The sender asks "Enviar WhatsApp" itself, whoever opens it: for a profile
// that does not show it (the mail entry does not count) it does not open,
// saying why, and hands nothing to WhatsApp Web, shown or not; with the entry
// it opens and sends. Messages to the maker's support follow their own
// entries and go whatever the profile.
TEST_F(SendWhatsAppTest, SigueLaEntradaEnviarWhatsAppQuienQuieraQueLaAbra)
{
    const QString rehuso = Derechos::TextoSinPermisoWhatsApp();
    EXPECT_EQ(rehuso, QStringLiteral("Su usuario no tiene permiso para enviar mensajes de WhatsApp."));
    for (const bool conEntrada : {false, true}) {
        SCOPED_TRACE(conEntrada ? "con la entrada" : "sin la entrada");
        // Leaves only the mail entry, replacing what SetUp added, so the first pass has no
        // permission.
        UsuarioActual.entradasDelMenu = {QStringLiteral("enviarmail1")};
        if (conEntrada)
            UsuarioActual.entradasDelMenu.insert(QStringLiteral("enviarwhatsapp1"));
        mensajes.clear();
        abiertas.clear();
        TFSendWhatsApp v;
        v.SetNumero(QStringLiteral("3415551234"));
        v.SetMensaje(QStringLiteral("Hola"));
        bool mostrada = false;
        // Runs inside exec's event loop and closes the window, which would otherwise wait for a
        // user. If the window never opens, mostrada stays false.
        QTimer::singleShot(0, &v, [&v, &mostrada] {
            mostrada = v.isVisible();
            v.reject();
        });
        EXPECT_EQ(v.exec(), int(QDialog::Rejected));
        EXPECT_EQ(mostrada, conEntrada);
        const QStringList alAbrir = conEntrada ? QStringList{} : QStringList{rehuso};
        QStringList textos;
        for (const MensajeGrabado &m : mensajes)
            textos << m.texto;
        EXPECT_EQ(textos, alAbrir);
        // Enviar tells the user about a refusal; EnviarSinAvisos only returns false.
        v.Enviar();
        EXPECT_EQ(v.EnviarSinAvisos(), conEntrada);
        // With the entry, each of the two sends opens one address. Without it there are two
        // messages, one from exec and one from Enviar, and nothing from the silent send.
        EXPECT_EQ(abiertas.size(), conEntrada ? 2 : 0);
        EXPECT_EQ(int(mensajes.size()), conEntrada ? 0 : 2);
    }
    UsuarioActual.entradasDelMenu.clear();
    mensajes.clear();
    abiertas.clear();
    EscribirInstalacion(QString::fromLatin1(ClavesSoporte::WhatsApp), QStringLiteral("+54 9 341 111-2222"));
    TFSendWhatsApp soporte;
    // The profile has no entries at this point, so it is this mode that lets the message out.
    soporte.ModoSoporte();
    soporte.SetMensaje(QStringLiteral("Consulta"));
    soporte.Enviar();
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_TRUE(mensajes.empty());
}
}
