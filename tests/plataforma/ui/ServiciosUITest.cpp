/*
 * Checks the shared window services: validation and error reports, support contact lines, message
 * box widths, opening of addresses, the modal runner and the file dialogs. Most tests call a free
 * function and then read what the recording services kept in `reportes`, `mensajes` or `abiertas`;
 * others install a hook that answers a dialog by class name, or compare returned text directly.
 * Contact and web lines depend on installation settings, so tests write the settings they need
 * before asking for the text. Some tests replace a service halfway to reach the behaviour of the
 * base or default one.
 */
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStandardPaths>

namespace {

// The full-width rule that separates the parts of an error report.
const QString Guiones96(96, QLatin1Char('-'));

class ServiciosUITest : public VentanasDePrueba
{
protected:
    // Fills all five contact settings. Tests that don't call it count on them being empty, which
    // removes the contact block from the reports.
    void EscribirContactos()
    {
        EscribirInstalacion("ContactoSoporteWhatsApp", "+54 9 11 5555-0000");
        EscribirInstalacion("ContactoSoporteWeb", "https://soporte.vardelia.com.ar");
        EscribirInstalacion("ContactoSoporteEmail", "soporte@vardelia.com.ar");
        EscribirInstalacion("ContactoSoporteCelular", "11 5555-0001");
        EscribirInstalacion("ContactoSoporteFijo", "011 4555-0002");
    }
};

// ---------------------------------------------------------------------------
// Validation layout

TEST_F(ServiciosUITest, ValidacionJuntaLosProblemasConGuionYLosMuestraJuntos)
{
    Validacion v;
    v.Agregar("Falta indicar el mensaje a enviar.");
    v.Agregar("- Falta indicar el destinatario.");
    // The dash is added only where it is missing, so a problem that already brings one isn't given
    // a second.
    EXPECT_EQ(v.Lineas(), QStringList({"- Falta indicar el mensaje a enviar.", "- Falta indicar el destinatario."}));

    // False means "do not go on". Both problems arrive in one report, and `mensajes` stays empty
    // because a validation takes the report route and not that of a plain message box.
    EXPECT_FALSE(v.Comprobar());
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes[0].lineas, v.Lineas());
    EXPECT_TRUE(reportes[0].linkSolucion.isEmpty());
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(ServiciosUITest, ValidacionSinProblemasNoMuestraNadaYDejaSeguir)
{
    Validacion v;
    EXPECT_TRUE(v.Vacia());
    EXPECT_TRUE(v.Comprobar());
    // With nothing to show the function returns false, the opposite sense of Comprobar, which
    // returns true when there are no problems.
    EXPECT_FALSE(MostrarValidacion({}));
    EXPECT_TRUE(reportes.empty());
    EXPECT_TRUE(mensajes.empty());
}

// ---------------------------------------------------------------------------
// Error layout

TEST_F(ServiciosUITest, DisenioDeErrorInesperadoConContactos)
{
    EscribirContactos();
    // The whole list is compared, so the order matters: headline, advice, two rules in a row,
    // technical detail, a closing rule, a blank line and the contact block. The sentence before
    // the block ends in a colon because the block follows it.
    const QStringList lineas = LineasErrorInesperado(
        "enviar el mail", "Connection refused", {"Por favor intente cerrando el sistema y volviendo a ingresar."});
    const QStringList esperadas = {
        "Ocurrió un error al enviar el mail:",
        "Por favor intente cerrando el sistema y volviendo a ingresar.",
        Guiones96,
        Guiones96,
        "Detalle técnico: Connection refused",
        Guiones96,
        "",
        "Si el error persiste, por favor comuníquese con Vardelia:",
        "------------------------------------- CONTACTO DIRECTO -------------------------------------",
        "",
        "Recomendamos contactarnos directamente vía WhatsApp",
        "WhatsApp Vardelia: +54 9 11 5555-0000",
        "",
        "https://soporte.vardelia.com.ar",
        "soporte@vardelia.com.ar",
        "Celular: 11 5555-0001",
        "Línea fija: 011 4555-0002",
        "Días hábiles de 10 a 18:00hs",
    };
    EXPECT_EQ(lineas, esperadas);
}

TEST_F(ServiciosUITest, ErrorInesperadoSinConsejosNiAjustesConservaElDisenio)
{
    const QStringList lineas = LineasErrorInesperado("conectar con el servidor", "timeout");
    // Without contact settings there is no contact block at all, and the
    // sentence that introduced it ends there.
    EXPECT_EQ(lineas, QStringList({"Ocurrió un error al conectar con el servidor:", Guiones96, Guiones96,
                                   "Detalle técnico: timeout", Guiones96, "",
                                   "Si el error persiste, por favor comuníquese con Vardelia."}));
    // The text comes in ready to introduce the block, with a colon and a blank line at the end.
    // With no contacts to add, the colon becomes a full stop and the blank line is dropped.
    EXPECT_EQ(AgregarContactoSoporte({"Reintente, si el error persiste, por favor comuníquese con Vardelia:", ""}),
              QStringList({"Reintente, si el error persiste, por favor comuníquese con Vardelia."}));
}

// A contact line whose setting is empty is left out, never shown with
// nothing after its caption.
TEST_F(ServiciosUITest, ElBloqueDeContactoOmiteLosDatosVacios)
{
    // 37 dashes, 18 characters of caption with its spaces and 37 dashes more make 92, so this
    // heading is shorter than the 96 of the rules.
    const QString encabezado = QString(37, '-') + " CONTACTO DIRECTO " + QString(37, '-');
    struct Caso {
        const char *clave;
        const char *valor;
        QStringList lineas;
    };
    // Each case sets at most one setting and lists the whole block it must produce. WhatsApp
    // brings its own recommendation and a blank line after it, a mobile number just its line, and
    // the opening hours close the block whenever there is something to show. A value made of
    // spaces counts as empty, so the last case gives no block, not even the heading.
    const Caso casos[] = {
        {nullptr, nullptr, {}},
        {"ContactoSoporteWhatsApp", "+54 9 11 5555-0000",
         {encabezado, "", "Recomendamos contactarnos directamente vía WhatsApp",
          "WhatsApp Vardelia: +54 9 11 5555-0000", "", "Días hábiles de 10 a 18:00hs"}},
        {"ContactoSoporteCelular", "11 5555-0001",
         {encabezado, "", "Celular: 11 5555-0001", "Días hábiles de 10 a 18:00hs"}},
        {"ContactoSoporteFijo", "  ", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.clave ? c.clave : "ninguno");
        // All five are emptied before each case; otherwise the value written by the previous case
        // would still appear in the block. The case with a null key then runs with no setting at
        // all.
        for (const char *clave : {"ContactoSoporteWhatsApp", "ContactoSoporteWeb", "ContactoSoporteEmail",
                                  "ContactoSoporteCelular", "ContactoSoporteFijo"})
            EscribirInstalacion(clave, "");
        if (c.clave)
            EscribirInstalacion(c.clave, c.valor);
        EXPECT_EQ(LineasContactoSoporte(), c.lineas);
    }
}

TEST_F(ServiciosUITest, ElSitioDelFabricanteSoloSiEstaConfigurado)
{
    // The sentence is passed without final punctuation because the function finishes it: with a
    // full stop when no site is set, or with a comma and the invitation to visit it.
    EXPECT_EQ(TextoConWebVardelia("No fue posible acceder a la ayuda"), "No fue posible acceder a la ayuda.");
    EscribirInstalacion("WebVardelia", "www.vardelia.com.ar");
    EXPECT_EQ(TextoConWebVardelia("No fue posible acceder a la ayuda"),
              "No fue posible acceder a la ayuda, por favor ingrese a www.vardelia.com.ar para más información");
}

TEST_F(ServiciosUITest, ErrorInesperadoDeUnErrorPropioLlevaMensajeYDetalleYLaSolucion)
{
    // An error of the program's own carries two texts, the message and the technical detail, and
    // the report joins them with " - ". The standard exception further down has just its one text.
    MostrarErrorInesperado("guardar el inmueble", ErrorBaseDatos("No se pudo guardar.", "UNIQUE constraint failed"),
                           {}, "https://videos.vardelia.com.ar/v1", "Ver solución");
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_EQ(reportes[0].lineas.value(0), "Ocurrió un error al guardar el inmueble:");
    EXPECT_TRUE(reportes[0].lineas.contains("Detalle técnico: No se pudo guardar. - UNIQUE constraint failed"));
    EXPECT_EQ(reportes[0].linkSolucion, "https://videos.vardelia.com.ar/v1");
    EXPECT_EQ(reportes[0].tituloSolucion, "Ver solución");

    MostrarErrorInesperado("leer el archivo", std::runtime_error("disco lleno"));
    // Reports pile up within a test, so the second call is found at index 1.
    ASSERT_EQ(reportes.size(), 2u);
    EXPECT_TRUE(reportes[1].lineas.contains("Detalle técnico: disco lleno"));
}

// A lost connection says what was not done in words that agree with the
// action's object: "no se pudieron cargar los datos", "no se pudo abrir la caja".
TEST_F(ServiciosUITest, ConexionPerdidaDiceLoQueNoSeHizoConcordandoConSuObjeto)
{
    // The verb follows the article after the infinitive: "los" or "las" gives "pudieron", while
    // "la", "el" or no object at all, as in "sincronizar", gives "pudo".
    const QList<QPair<QString, QString>> casos = {
        {"cargar los datos de la pantalla inicial", "no se pudieron cargar los datos de la pantalla inicial"},
        {"abrir las listas del filtro", "no se pudieron abrir las listas del filtro"},
        {"abrir la caja general", "no se pudo abrir la caja general"},
        {"procesar el informe", "no se pudo procesar el informe"},
        {"realizar la acción", "no se pudo realizar la acción"},
        {"sincronizar", "no se pudo sincronizar"},
    };
    for (const auto &[accion, dicho] : casos) {
        reportes.clear();
        MostrarErrorInesperado(accion, ErrorConexionPerdida("server closed the connection unexpectedly"));
        ASSERT_EQ(reportes.size(), 1u);
        // The expected line is built with the error class itself, so the test fixes which phrase
        // is passed in without repeating the sentence around it.
        EXPECT_EQ(reportes[0].lineas.value(0), ErrorConexionPerdida::Texto(dicho)) << accion.toStdString();
    }
}

// A connection lost while the server confirmed is headed as an outcome not
// known, not as errors found, through the message window and through a
// service that shows reports as boxes alike; one lost before says what was
// not done under the window's own heading.
TEST_F(ServiciosUITest, UnaConfirmacionPerdidaSeTitulaComoResultadoDesconocido)
{
    EXPECT_FALSE(TituloResultadoDesconocido().isEmpty());
    // For any other kind of error the function shows nothing and returns false, which leaves the
    // caller to report it in its own way.
    EXPECT_FALSE(AvisarConexionPerdida(ErrorVardelia("otro error"), "el pago no se registró"));
    EXPECT_TRUE(reportes.empty());
    struct Caso {
        bool alConfirmar;
        QString titulo;
    };
    // The empty title stands for the window's own heading. Losing the connection during the
    // confirmation also changes the first line: "el pago no se registró" can't be claimed when the
    // server may have registered it.
    for (const Caso &c : {Caso{true, TituloResultadoDesconocido()}, Caso{false, QString()}}) {
        SCOPED_TRACE(c.alConfirmar);
        reportes.clear();
        EXPECT_TRUE(AvisarConexionPerdida(ErrorConexionPerdida("server closed the connection", c.alConfirmar),
                                          "el pago no se registró"));
        ASSERT_EQ(reportes.size(), 1u);
        EXPECT_EQ(reportes[0].titulo, c.titulo);
        EXPECT_EQ(reportes[0].lineas.value(0), c.alConfirmar ? ErrorConexionPerdida::TextoAlConfirmar()
                                                             : ErrorConexionPerdida::Texto("el pago no se registró"));
    }

    // Overrides Mostrar alone, so a report reaches it through the base class, which turns it into
    // a box. That is the second route on which the title must survive.
    class SoloCajas : public ServicioMensajes
    {
    public:
        explicit SoloCajas(std::vector<MensajeGrabado> *m) : m_m(m) {}
        int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
        {
            m_m->push_back({tipo, texto, titulo});
            return Aceptar;
        }
        std::vector<MensajeGrabado> *m_m;
    };
    // The replacement writes to the fixture's own list, so the two boxes are read from `mensajes`
    // as usual.
    ServicioMensajes::Reemplazar(std::make_unique<SoloCajas>(&mensajes));
    AvisarConexionPerdida(ErrorConexionPerdida("server closed the connection", true), {});
    AvisarConexionPerdida(ErrorConexionPerdida("server closed the connection"), {});
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].titulo, TituloResultadoDesconocido());
    // With no title in the report, the box falls back to the general warning title.
    EXPECT_EQ(mensajes[1].titulo, "¡Atención!");
}

// A service that only records Mostrar still sees reports, as a warning.
TEST_F(ServiciosUITest, ElServicioBaseMuestraLosReportesComoAdvertencia)
{
    class SoloCajas : public ServicioMensajes
    {
    public:
        explicit SoloCajas(std::vector<MensajeGrabado> *m) : m_m(m) {}
        int Mostrar(Tipo tipo, const QString &texto, const QString &titulo) override
        {
            m_m->push_back({tipo, texto, titulo});
            return Aceptar;
        }
        std::vector<MensajeGrabado> *m_m;
    };
    ServicioMensajes::Reemplazar(std::make_unique<SoloCajas>(&mensajes));
    // The base class has no list to display, so it joins the lines with line breaks into the text
    // of a single box.
    MostrarValidacion({"- Falta el nombre.", "- Falta el CUIT."});
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Advertencia);
    EXPECT_EQ(mensajes[0].texto, "- Falta el nombre.\n- Falta el CUIT.");
}

// The message boxes of the default service are as wide as their title needs
// in the title bar, however short their text.
TEST_F(ServiciosUITest, LasCajasDeMensajeNoCortanSuTitulo)
{
    // The default service has to be in use here, because the recording one never builds the boxes
    // whose width is measured.
    UsarMensajesReales();
    QList<int> anchos;
    Modal::Enganchar("QMessageBox", [&anchos](QDialog &d) {
        // A dialog gets its final style and font when polished, normally on being shown. Since the
        // hook never shows it, this must be done before asking for the size.
        d.ensurePolished();
        anchos << d.sizeHint().width();
        return int(QDialog::Accepted);
    });
    const QString titulo = QStringLiteral("Confirmación de la eliminación del contrato");
    MostrarInformacion(QStringLiteral("Listo."), titulo);
    Preguntar(QStringLiteral("¿Sigue?"), titulo);
    ServicioMensajes::Actual().PreguntarConCancelar(QStringLiteral("¿Guarda?"), titulo);
    // The hook holds a reference to a local list, so it must be removed before the test ends and
    // another box calls it.
    Modal::Desenganchar("QMessageBox");
    // The title is measured in the font of the title bar, not that of the box, and the allowance
    // for the window decoration is added.
    const int necesario = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(titulo) +
                          AnchoDecoracionTitulo;
    // One width for each kind of box: information, question, and question with cancel. A lower
    // count would mean that one of them bypassed the modal runner.
    ASSERT_EQ(anchos.size(), 3);
    for (int a : anchos)
        EXPECT_GE(a, necesario);
}

// The title bar shows the title followed by the program's display name (the
// agency's): a box with a short text and title ("Información", after
// "Verificar pendientes") is wide enough for both.
TEST_F(ServiciosUITest, LasCajasDeMensajeNoCortanElNombreDeLaAgencia)
{
    UsarMensajesReales();
    // The display name belongs to the whole application, so it is kept here and put back below;
    // otherwise later tests would measure with the long name.
    const QString anterior = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Inmobiliaria Agencia de Prueba del Centro"));
    EXPECT_EQ(TituloEnLaBarra(QStringLiteral("Información")),
              QStringLiteral("Información \u2014 Inmobiliaria Agencia de Prueba del Centro"));
    // A title equal to the display name is not repeated after the dash.
    EXPECT_EQ(TituloEnLaBarra(QStringLiteral("Inmobiliaria Agencia de Prueba del Centro")),
              QStringLiteral("Inmobiliaria Agencia de Prueba del Centro"));
    int ancho = 0;
    Modal::Enganchar("QMessageBox", [&ancho](QDialog &d) {
        d.ensurePolished();
        ancho = d.sizeHint().width();
        return int(QDialog::Accepted);
    });
    // No title is passed, so the default "Información" applies. The lines of text are short on
    // purpose: the width required can only come from the title together with the agency's name.
    MostrarInformacion(QStringLiteral("Verificación terminada.\nAutorizados: 2\nSiguen pendientes: 0\nNo autorizados: 0"));
    Modal::Desenganchar("QMessageBox");
    const int necesario =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
            .horizontalAdvance(QStringLiteral("Información \u2014 Inmobiliaria Agencia de Prueba del Centro")) +
        AnchoDecoracionTitulo;
    QGuiApplication::setApplicationDisplayName(anterior);
    EXPECT_GE(ancho, necesario);
}

// ---------------------------------------------------------------------------
// Addresses

TEST_F(ServiciosUITest, SoloSeAbrenDireccionesWebYDeCorreo)
{
    struct Caso {
        const char *texto;
        const char *esperada; // empty: refused
    };
    const Caso casos[] = {
        {"https://www.vardelia.com.ar/ayuda?id=3", "https://www.vardelia.com.ar/ayuda?id=3"},
        {"  http://ejemplo.com/video  ", "http://ejemplo.com/video"},
        {"HTTPS://Ejemplo.com", "https://ejemplo.com"},
        {"www.ejemplo.com/x", "http://www.ejemplo.com/x"},
        {"mailto:soporte@vardelia.com.ar?subject=Hola%20mundo", "mailto:soporte@vardelia.com.ar?subject=Hola%20mundo"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://ejemplo.com/a", ""},
        {"smb://servidor/compartido", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"/etc/passwd", ""},
        {"http://", ""},
        {"mailto:", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        abiertas.clear();
        const bool abierta = AbrirDireccion(c.texto);
        if (QString(c.esperada).isEmpty()) {
            EXPECT_FALSE(abierta);
            // The return value isn't enough: a refused address must not have reached the service
            // that opens it either.
            EXPECT_TRUE(abiertas.isEmpty());
        } else {
            EXPECT_TRUE(abierta);
            ASSERT_EQ(abiertas.size(), 1);
            // Compared in encoded form, so that the "%20" of the mail subject must arrive as it
            // was written.
            EXPECT_EQ(abiertas[0].toString(QUrl::FullyEncoded), c.esperada);
        }
    }
}

TEST_F(ServiciosUITest, LasDireccionesWebNoAceptanCorreo)
{
    // The second argument narrows the accepted schemes, so the mail address that is valid by
    // default is refused here. The count of 1 below belongs to the web address alone.
    EXPECT_FALSE(AbrirDireccion("mailto:soporte@vardelia.com.ar", EsquemasWeb));
    EXPECT_TRUE(AbrirDireccion("https://vardelia.com.ar", EsquemasWeb));
    EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(ServiciosUITest, EnPruebasElEscritorioNoAbreNada)
{
    // Taking out the recorder leaves the default service, which refuses even a valid web address
    // while tests run and so keeps a browser from opening.
    ServicioDirecciones::Reemplazar(nullptr);
    EXPECT_FALSE(AbrirDireccion("https://www.vardelia.com.ar"));
}

TEST_F(ServiciosUITest, LosValoresDeUnaDireccionSeCodifican)
{
    // Spaces become "%20" and not "+", and letters outside ASCII are encoded as their UTF-8 bytes:
    // "á" gives "%C3%A1".
    EXPECT_EQ(CodificarParaDireccion("Hola mundo & más=1/2?"), "Hola%20mundo%20%26%20m%C3%A1s%3D1%2F2%3F");
    const QString direccion = "https://wa.me/5491155550000?text=" + CodificarParaDireccion("Pago #12 & listo");
    EXPECT_TRUE(AbrirDireccion(direccion));
    ASSERT_EQ(abiertas.size(), 1);
    // Without the encoding, "#" would start the fragment and "&" a new parameter, and the text
    // would be cut at "Pago ". Decoding the whole query gives back the original message.
    EXPECT_EQ(abiertas[0].query(QUrl::FullyDecoded), "text=Pago #12 & listo");
}

// ---------------------------------------------------------------------------
// Modal runner and file dialogs

TEST_F(ServiciosUITest, SinGanchoUnaVentanaModalNoSeMuestraEnPruebas)
{
    QDialog d;
    // With no hook the runner answers as if the user had cancelled, so a test that opens a window
    // by surprise goes on instead of waiting forever.
    EXPECT_EQ(Modal::Ejecutar(d), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ServiciosUITest, LosDialogosDeArchivoPasanPorElEjecutorModal)
{
    const QString ruta = QDir(Raiz()).filePath("datos.txt");
    QFile f(ruta);
    // The file has to exist: canonicalFilePath returns an empty string for a missing one, and the
    // comparison below would then hold for two empty paths. The canonical form is used because the
    // test folder may be reached through a link.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    Modal::Enganchar("QFileDialog", [&](QDialog &d) {
        auto &archivo = static_cast<QFileDialog &>(d);
        EXPECT_EQ(archivo.windowTitle(), "Abrir imagen");
        archivo.selectFile(ruta);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(QFileInfo(ElegirArchivoParaAbrir("Abrir imagen", "Imágenes (*.jpg)", Raiz())).canonicalFilePath(),
              QFileInfo(ruta).canonicalFilePath());

    // Registering under the same name replaces the previous hook. A cancelled dialog gives an
    // empty path, which is how callers tell it from a choice.
    Modal::Enganchar("QFileDialog", [](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_TRUE(ElegirArchivoParaAbrir("Abrir imagen", "Imágenes (*.jpg)", Raiz()).isEmpty());
}
}

// A save dialog proposes a bare name in the user's documents folder, never in
// the folder the program was started from; a name with its folder as given.
TEST_F(ServiciosUITest, ElArchivoPropuestoParaGuardarVaALosDocumentos)
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder where the system reports no documents folder, following the
    // same rule expected of the function.
    const QString carpeta = documentos.isEmpty() ? QDir::homePath() : documentos;
    EXPECT_EQ(ArchivoPropuestoParaGuardar(QStringLiteral("Listado de deudas por alquiler.xls")),
              QDir(carpeta).filePath(QStringLiteral("Listado de deudas por alquiler.xls")));
    EXPECT_EQ(ArchivoPropuestoParaGuardar(QStringLiteral("/tmp/recibo.pdf")), QStringLiteral("/tmp/recibo.pdf"));
    // An empty name stays empty; joined to the folder it would propose the folder itself as the
    // file.
    EXPECT_EQ(ArchivoPropuestoParaGuardar(QString()), QString());
    EXPECT_FALSE(QFileInfo(ArchivoPropuestoParaGuardar(QStringLiteral("x.pdf"))).path().startsWith(QDir::currentPath())
                 && QDir::currentPath() != carpeta);
}
