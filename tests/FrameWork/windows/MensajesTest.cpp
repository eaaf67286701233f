/*
 * Exercises the message window in two ways: directly, by building a TFMensajes, filling it and
 * triggering its actions, and through the message services that open it as a dialog. Addresses
 * that get opened are collected in abiertas, so the tests check that list. On the service route
 * UsarMensajesReales is called first and Modal::Enganchar then registers a function that copies
 * what the window shows and returns a dialog result. The assertions run on those copies once the
 * service call has returned.
 */
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Errores.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

class MensajesTest : public VentanasDePrueba
{
};

TEST_F(MensajesTest, LasLineasSeAgreganEnOrdenConLineasEnBlanco)
{
    TFMensajes m;
    m.AgregarLinea("Primera");
    m.AgregarLinea("");
    // With false the new lines go after those already there; the call with true further down drops
    // all four and leaves just its own.
    m.AgregarLineas({"- Falta el nombre.", "- Falta el CUIT."}, false);
    EXPECT_EQ(m.Lineas(), QStringList({"Primera", "", "- Falta el nombre.", "- Falta el CUIT."}));
    // The empty string counts as a line of its own, which is why two line breaks follow "Primera".
    EXPECT_EQ(m.Memo1->toPlainText(), "Primera\n\n- Falta el nombre.\n- Falta el CUIT.");
    EXPECT_TRUE(m.Memo1->isReadOnly());

    m.AgregarLineas({"- Falta la dirección."}, true);
    EXPECT_EQ(m.Memo1->toPlainText(), "- Falta la dirección.");
}

TEST_F(MensajesTest, DisenioDeLaVentana)
{
    TFMensajes m;
    EXPECT_EQ(m.windowTitle(), "¡Atención!");
    EXPECT_EQ(m.Panel3->text(), "Se han detectado los siguientes errores...");
    // isHidden reports whether the widget itself was hidden. The window is never shown here, so
    // isVisible would be false for every child and prove nothing.
    EXPECT_TRUE(m.TBBotones->isHidden());
    EXPECT_TRUE(m.TB_video->isHidden());
    // No chat button while the support chat has no address.
    EXPECT_TRUE(m.ToolBar2->isHidden());
    // The setting is written after m was built, so the next check builds a new window instead of
    // asking m.
    EscribirInstalacion("LinkSoporteWhatsApp", "https://wa.me/5491155550000");
    EXPECT_FALSE(TFMensajes().ToolBar2->isHidden());
    EXPECT_EQ(m.AVerAyuda->text(), "Ver Solución");
    EXPECT_EQ(m.AWhatsApp->text(), "WhatsApp Vardelia");
    EXPECT_EQ(m.ACerrrar->text(), "&Cerrar");
    EXPECT_EQ(m.ACerrrar->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST_F(MensajesTest, LaSolucionMuestraSuBotonYAbreSoloDireccionesPermitidas)
{
    TFMensajes m;
    m.SetSolucion("Ver solución", "https://videos.vardelia.com.ar/ftp");
    EXPECT_FALSE(m.TB_video->isHidden());
    EXPECT_EQ(m.AVerAyuda->text(), "Ver solución");
    EXPECT_EQ(m.LinkSolucion(), "https://videos.vardelia.com.ar/ftp");
    m.AVerAyuda->trigger();
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas[0], QUrl("https://videos.vardelia.com.ar/ftp"));

    // Replaces the address alone. Triggering the action again must leave abiertas with one entry,
    // because a javascript: address is not opened.
    m.SetLinkSolucion("javascript:alert(1)");
    m.AVerAyuda->trigger();
    EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(MensajesTest, WhatsAppAbreElEnlaceDeSoporte)
{
    EscribirInstalacion("LinkSoporteWhatsApp", "https://wa.me/5491155550000?text=Necesito%20ayuda");
    TFMensajes antesDelIngreso;
    antesDelIngreso.AWhatsApp->trigger();
    // The first window was triggered before this assignment and used the installation's address.
    // From here the global wins, though the installation's setting is still stored.
    LinkSoporteWhatsApp = "https://wa.me/5491100000000";
    TFMensajes despues;
    despues.AWhatsApp->trigger();
    ASSERT_EQ(abiertas.size(), 2);
    // FullyEncoded keeps the %20; the default form of toString would turn it into a space.
    EXPECT_EQ(abiertas[0].toString(QUrl::FullyEncoded), "https://wa.me/5491155550000?text=Necesito%20ayuda");
    EXPECT_EQ(abiertas[1].toString(), "https://wa.me/5491100000000");
}

TEST_F(MensajesTest, ElContactoSeAgregaAlFinal)
{
    EscribirInstalacion("ContactoSoporteEmail", "soporte@vardelia.com.ar");
    TFMensajes m;
    m.AgregarLinea("Ocurrió un error al enviar el mail:");
    // Adds to the existing text: one line becomes five, with the heading, a blank line, the
    // address and the opening hours.
    m.AgregarContacto();
    // Only the configured contact: no WhatsApp, phone or web lines.
    EXPECT_EQ(m.Lineas(), QStringList({"Ocurrió un error al enviar el mail:",
                                       QString(37, '-') + " CONTACTO DIRECTO " + QString(37, '-'), "",
                                       "soporte@vardelia.com.ar", "Días hábiles de 10 a 18:00hs"}));
}

// The default message service shows reports in this window, modally.
TEST_F(MensajesTest, ElServicioDeMensajesMuestraLosReportesEnLaVentana)
{
    UsarMensajesReales();
    QStringList vistas;
    QString link, boton;
    // The same function serves both reports below, so each one overwrites the captured values. The
    // cast relies on the class name given here.
    Modal::Enganchar("TFMensajes", [&](QDialog &d) {
        auto &m = static_cast<TFMensajes &>(d);
        vistas = m.Lineas();
        link = m.LinkSolucion();
        boton = m.AVerAyuda->text();
        return int(QDialog::Rejected);
    });

    EXPECT_TRUE(MostrarValidacion({"- Falta indicar el mensaje a enviar."}));
    EXPECT_EQ(vistas, QStringList({"- Falta indicar el mensaje a enviar."}));
    EXPECT_TRUE(link.isEmpty());

    MostrarErrorInesperado("enviar el mail", "550 mailbox unavailable", {}, "https://videos.vardelia.com.ar/mail",
                           "Ver solución");
    EXPECT_EQ(vistas.value(0), "Ocurrió un error al enviar el mail:");
    // Searched for anywhere in the report, so the test does not fix its position.
    EXPECT_TRUE(vistas.contains("Detalle técnico: 550 mailbox unavailable"));
    EXPECT_EQ(link, "https://videos.vardelia.com.ar/mail");
    EXPECT_EQ(boton, "Ver solución");
}

// A connection lost while the server confirmed is not an error found: the
// window is titled, and headed, as an outcome not known; any other report
// keeps the heading of errors found.
TEST_F(MensajesTest, UnaConfirmacionPerdidaNoSeTitulaComoErrores)
{
    UsarMensajesReales();
    QString titulo, encabezado;
    QStringList vistas;
    Modal::Enganchar("TFMensajes", [&](QDialog &d) {
        auto &m = static_cast<TFMensajes &>(d);
        titulo = m.windowTitle();
        encabezado = m.Panel3->text();
        vistas = m.Lineas();
        return int(QDialog::Rejected);
    });
    // With true the connection was lost during the confirmation, so the first line is the fixed
    // text for that case and not one built from "el pago no se registró".
    EXPECT_TRUE(AvisarConexionPerdida(ErrorConexionPerdida("server closed the connection", true),
                                      "el pago no se registró"));
    EXPECT_EQ(vistas.value(0), ErrorConexionPerdida::TextoAlConfirmar());
    EXPECT_EQ(titulo, TituloResultadoDesconocido());
    EXPECT_EQ(encabezado, TituloResultadoDesconocido());

    // Without the flag the given consequence goes into the text. The captured heading, overwritten
    // by this second window, is the usual one again.
    EXPECT_TRUE(AvisarConexionPerdida(ErrorConexionPerdida("server closed the connection"), "el pago no se registró"));
    EXPECT_EQ(vistas.value(0), ErrorConexionPerdida::Texto("el pago no se registró"));
    EXPECT_EQ(encabezado, "Se han detectado los siguientes errores...");
}
}
