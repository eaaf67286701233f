/*
 * Tests the printed sheets, picture annex and appraisal reports of a property, and the windows
 * that print, save or send them. The fixtures store a property with its rental, pictures and
 * comparables; the report tests then call Preparar, which reads the data, and Maquetar, which
 * returns pages whose texts and images are inspected. The window tests register an answer for each
 * modal dialog before running the action that opens it, and judge by what that answer recorded.
 * ParametrosEmpresa is shared state: the sheet format and the appraisal switch are changed in it
 * during a test and have to be put back.
 */
#include "properties/ApoyoInmuebles.h"
#include "apoyo/EntradasDelPerfil.h"
#include "shell/MenuDePrueba.h"

#include "apoyo/ValoresLargos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/InformeDibujo.h"
#include "properties/prints/FichasInmueble.h"
#include "properties/windows/InmuebleComparableABM.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include <QToolButton>
#include "properties/engine/ImagenesInmueble.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/windows/InmueblesABM.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "plataforma/ui/VistaPrevia.h"
#include "shell/SesionEnMenu.h"
#include "properties/engine/MDInmuebles.h"
#include "shell/kit/SendMail.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Base of the sheet and appraisal tests: one property with code DE9, its owner, a rental at 150000
// and the lists of labels and values which the reports receive from outside. Tests change rows or
// list entries before calling Preparar, since that is when a report takes its data.
class FichasInmuebleBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it is
        // checked here. Going on would run the inserts below without a prepared database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The installation folder becomes a temporary one, so the PDFs that the mail actions write
        // under "Fichas" land there and go away with the fixture.
        ParametrosEmpresa.rutaInstalacion = instalacion.path();
        ParametrosEmpresa.idFormatoFichaInmueble = 1;
        ParametrosEmpresa.urlFichaInmueble = QStringLiteral("https://fichas.example/ficha?id=");
        EmpresaActual->telefonos = QStringLiteral("4444-5555");
        EmpresaActual->email = QStringLiteral("info@nunez.com.ar");
        dueno = Persona(QStringLiteral("Ana Paz"));
        DatosInmueble d;
        d.codigo = "DE9";
        d.direccion = "Mitre";
        d.piso = "";
        inmueble = Inmueble(dueno, d);
        con().Modificar("UPDATE Inmuebles SET descripcion = 'Amplio y luminoso', publicarEnWeb = 1"
                        " WHERE idInmueble = :i",
                        {{"i", inmueble}});
        OperacionAlquiler(inmueble, "150000");
        // Three cases in the same positions of both lists: a label with its value, a label with an
        // empty value, which prints "-", and a value without a label, which must not print at all.
        rotulos = QVariantList{QStringLiteral("Dormitorios:"), QStringLiteral("Cochera:"), QString()};
        valores = QVariantList{QStringLiteral("2"), QString(), QStringLiteral("oculto")};
        // Both lists are filled up to 30 entries, keeping label and value at the same index. Some
        // tests assign rotulos[i] and valores[i] for every i below 30, which needs the entries to
        // exist already.
        while (rotulos.size() < 30) {
            rotulos << QString();
            valores << QString();
        }
    }
    void TearDown() override
    {
        // These settings outlive the fixture. The path is cleared because its temporary folder is
        // about to be deleted, and the format goes back to 1 because several tests leave it at 0
        // to see the outputs refused.
        ParametrosEmpresa.rutaInstalacion.clear();
        ParametrosEmpresa.idFormatoFichaInmueble = 1;
        BaseInmueblesBD::TearDown();
    }
    // A picture row with its file in the property's folder.
    void Imagen(const QString &nombre, bool principal, bool publica = true)
    {
        // The folder depends on the property's code, so the fixed "DE9" must match the one given
        // in SetUp. The row stores just the file name, and the file has to be in this folder for
        // the report to find it.
        const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), QStringLiteral("DE9"));
        QDir().mkpath(carpeta);
        QImage i(30, 20, QImage::Format_RGB32);
        i.fill(Qt::red);
        i.save(QDir(carpeta).filePath(nombre), "JPEG");
        con().Modificar("INSERT INTO Imagenes (idInmueble, titulo, ruta, fotoPrincipal, publicarEnWeb, mapa,"
                        " idEmpresa) VALUES (:i, 't', :r, :p, :w, 0, :e)",
                        {{"i", inmueble}, {"r", nombre}, {"p", principal ? 1 : 0}, {"w", publica ? 1 : 0},
                         {"e", idEmpresa}});
    }
    // Changes the answer given to the questions that follow. Messages and reports keep going to
    // the same lists, so what was recorded before the change is still there.
    void Responder(int respuesta)
    {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    }
    // Joins the texts of all pages in page order. Tests rely on that order when they look for a
    // value right after its label, and contains() on the result compares whole texts, not parts of
    // them.
    static QStringList TextosPaginas(const PaginasInforme &p)
    {
        QStringList r;
        for (const PaginaMaquetada &pag : p)
            r << pag.Textos();
        return r;
    }

    QTemporaryDir instalacion;
    int dueno = 0, inmueble = 0;
    QVariantList rotulos, valores;
};

// Format 1 laid out three ways: without pictures, with the main photo on a property in another
// state, and for a property of another company, which must be refused.
TEST_F(FichasInmuebleBD, Formato1ConYSinImagenesYSusTextos)
{
    TFImpresionInmueble sin;
    sin.Preparar(inmueble, rotulos, valores, &con());
    PaginasInforme p = sin.Maquetar();
    // An assertion, not an expectation, because the lines below read p[0].
    ASSERT_EQ(p.size(), 1u);
    QStringList t = TextosPaginas(p);
    for (const char *s : {"(DE9) Departamento En Mitre", "Tel: 4444-5555",
                          "Ubicación:", "Dirección:", "Mitre", "Dormitorios:", "2", "Cochera:", "-",
                          "Descripción ampliada:", "Amplio y luminoso", "Operaciones del inmueble", "Alquiler",
                          "150.000,00", "X", "Inmobiliaria Núñez | 4444-5555 | info@nunez.com.ar",
                          "Desarrollado por Vardelia, Software para inmobiliarias"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(p[0].Buscar("QRLOperaciones")->texto.trimmed(), QStringLiteral("Inmueble disponible para: Alquiler"));
    // The third pair of the fixture has a value but no label: its text must not reach the paper,
    // and neither must a heading for features that are not there.
    EXPECT_FALSE(t.contains("oculto"));
    EXPECT_FALSE(t.contains("Otras características del inmueble"));
    // The dash for an empty feature prints as "-" on its own. Here filter looks inside each text,
    // so a "(-)" in the middle of a longer line, as an empty part of the address could leave, is
    // caught too.
    EXPECT_TRUE(t.filter("(-)").isEmpty()) << t.join('|').toStdString();
    // With no picture stored the image element is absent from the page, not present and empty. The
    // second half checks the opposite: it is there and holds an image.
    EXPECT_EQ(p[0].Buscar("QRImageFoto"), nullptr);

    // With the main photo; a rented property names no operations.
    Imagen(QStringLiteral("frente.jpg"), true);
    con().Modificar("UPDATE Inmuebles SET idEstado = 3 WHERE idInmueble = :i", {{"i", inmueble}});
    // The underscore keeps this variable from hiding the fixture's con(), which is called on the
    // next line to pass the connection.
    TFImpresionInmueble con_;
    con_.Preparar(inmueble, rotulos, valores, &con());
    p = con_.Maquetar();
    ASSERT_NE(p[0].Buscar("QRImageFoto"), nullptr);
    EXPECT_FALSE(p[0].Buscar("QRImageFoto")->imagen.isNull());
    // Here the label is still on the page and its text is empty, so Buscar must find it before the
    // text can be read.
    EXPECT_TRUE(p[0].Buscar("QRLOperaciones")->texto.isEmpty());

    // Another agency's property does not print.
    TFImpresionInmueble ajena;
    // Preparar itself throws, so there is no sheet to lay out, not even a blank one.
    EXPECT_ANY_THROW(ajena.Preparar(InmuebleDeOtraEmpresa(), rotulos, valores, &con()));
}

// The town on the sheet carries the postal code in brackets when the
// property has one; without one it prints alone.
TEST_F(FichasInmuebleBD, LocalidadConCodigoPostalSoloSiLoTiene)
{
    // The name is read from the property's own row, so the test does not depend on which town the
    // fixture assigns. It is trimmed to compare with the text as printed.
    const QString localidad = con().Escalar("SELECT L.Nombre FROM Localidades L INNER JOIN Inmuebles I"
                                            " ON (I.idLocalidad = L.idLocalidad) WHERE I.idInmueble = :i",
                                            {{"i", inmueble}})
                                  .toString()
                                  .trimmed();
    ASSERT_FALSE(localidad.isEmpty());
    // Null, empty and blank codes must all print the town alone, with no empty brackets before it.
    // "1900" puts "(1900) " in front of the name.
    const struct {
        QVariant codPostal;
        QString impresa;
    } casos[] = {
        {QVariant(), localidad},
        {QString(""), localidad},
        {QString("   "), localidad},
        {QString("1900"), "(1900) " + localidad},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codPostal.toString().toStdString());
        con().Modificar("UPDATE Inmuebles SET codPostal = :c WHERE idInmueble = :i",
                        {{"c", c.codPostal}, {"i", inmueble}});
        TFImpresionInmueble ficha;
        ficha.Preparar(inmueble, rotulos, valores, &con());
        const QStringList t = TextosPaginas(ficha.Maquetar());
        // The town is the text that follows its label. If the label were not found, i would be -1
        // and i + 1 would compare the first text of the page, hence the assertion in between.
        const int i = int(t.indexOf(QStringLiteral("Localidad:")));
        ASSERT_GE(i, 0);
        EXPECT_EQ(t.value(i + 1), c.impresa);
    }
}

// Both data sheets and the appraisals, with the longest values a property
// holds (a long address, floor and street, thirty features, a long
// description and title, eight-digit prices), print no text into another,
// across a line or out of its box.
TEST_F(FichasInmuebleBD, NingunTextoChocaConOtroConLosValoresMasLargos)
{
    using namespace ValoresLargos;
    // Everything that competes for room is lengthened at once: heading, address, description,
    // prices and features. A collision may need two long neighbours, which trying one field at a
    // time would not show.
    con().Modificar("UPDATE Inmuebles SET direccion = :d, numero = '12345', piso = '10', dpto = 'B',"
                    " calle = 'Entre Avenida del Libertador y Avenida Santa Fe', titulo = :t, descripcion = :s,"
                    " entreCalles = 'Avenida del Libertador' WHERE idInmueble = :i",
                    {{"d", QStringLiteral("Avenida Presidente Perón")},
                     {"t", QStringLiteral("Tres ambientes con balcón al frente y cochera fija")},
                     {"s", kDescripcion + "\n" + kDescripcion},
                     {"i", inmueble}});
    con().Modificar("UPDATE OperacionesDeInmueble SET precio = :p WHERE idInmueble = :i",
                    {{"p", Dinero("12345678.90")}, {"i", inmueble}});
    con().Modificar("UPDATE Inmuebles SET valorTasacion = :p, valorRapidoTasacion = :p, idMonedaTasacion = 2,"
                    " fechaTasacion = :f, obsTasacion = :o WHERE idInmueble = :i",
                    {{"p", Dinero("12345678.90")}, {"f", kFecha}, {"o", kVariasLineas}, {"i", inmueble}});
    // All 30 positions are taken, including the ones the fixture leaves blank, so the features
    // block reaches its full height.
    for (int i = 0; i < 30; ++i) {
        rotulos[i] = QStringLiteral("Superficie cubierta:");
        valores[i] = QStringLiteral("1.234,56 m² aprox.");
    }
    // Each entry is a name for the failure message and a function that builds its own report and
    // lays it out. The four reports read the same rows and lists, so a collision found in one of
    // them comes from its layout.
    Revisar({
        {"Ficha del inmueble",
         [&] {
             TFImpresionInmueble r;
             r.Preparar(inmueble, rotulos, valores, &con());
             return r.Maquetar();
         }},
        {"Ficha del inmueble, formato 2",
         [&] {
             TFImpresionInmuebleF2 r;
             r.Preparar(inmueble, rotulos, valores, &con());
             return r.Maquetar();
         }},
        {"Informe tasación",
         [&] {
             TFImpresionTasacion r;
             r.Preparar(inmueble, rotulos, valores, &con());
             return r.Maquetar();
         }},
        {"Informe tasación F2",
         [&] {
             TFImpresionTasacionF2 r;
             r.Preparar(inmueble, rotulos, valores, &con());
             return r.Maquetar();
         }},
    });
}

// Follows format 2 and the picture annex, and ends by joining sheet and annex in one PDF. The
// order matters, because the pictures are added step by step and each count depends on those
// stored before it.
TEST_F(FichasInmuebleBD, Formato2YAnexoDeImagenes)
{
    TFImpresionInmuebleF2 f2;
    f2.Preparar(inmueble, rotulos, valores, &con());
    const QStringList t = TextosPaginas(f2.Maquetar());
    // Each string must equal a whole printed text, so the blanks at the end of "Alquiler " and
    // "sin datos " belong to what is expected. "sin imagen" appears because no picture has been
    // stored yet.
    for (const char *s : {"Tel. fijo: 4444-5555", "info@nunez.com.ar", "Contacto directo", "Tipo Operación:",
                          "Alquiler ", "VALOR", "Alquiler:", "150.000,00", "USTED FUE ATENDIDO POR:",
                          "DETALLE AMPLIADO", "LOCALIZACION", "sin imagen", "sin datos "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The sheet's data are read from the database and then altered in memory, which tries the
    // wording for a rented property without changing the stored row that the rest of the test
    // uses.
    DatosFicha d;
    ASSERT_TRUE(d.Leer(inmueble, &con()));
    d.idEstado = 3;
    d.estado = QStringLiteral("Alquilado");
    EXPECT_EQ(TFImpresionInmuebleF2::TextoOperaciones(d), QStringLiteral(" Inmueble Alquilado"));

    for (int i = 0; i < 5; ++i)
        Imagen(QStringLiteral("f%1.jpg").arg(i), false);
    // This picture has its file and its row like the others but is not marked for publishing, so
    // the annex must leave it out: six rows are stored and five are counted.
    Imagen(QStringLiteral("privada.jpg"), false, false);
    TFImpresionImagenesInmueble cinco;
    cinco.Preparar(inmueble, QStringLiteral("DE9"), &con());
    EXPECT_EQ(cinco.Cantidad(), 5);
    EXPECT_FALSE(cinco.QuickRep1.Resumen().visible);
    // Brings the public pictures to twenty. The annex takes sixteen and makes its summary band
    // visible, while with five, where nothing was left out, the band stayed hidden.
    for (int i = 5; i < 20; ++i)
        Imagen(QStringLiteral("f%1.jpg").arg(i), false);
    TFImpresionImagenesInmueble dieciseis;
    dieciseis.Preparar(inmueble, QStringLiteral("DE9"), &con());
    EXPECT_EQ(dieciseis.Cantidad(), 16);
    EXPECT_TRUE(dieciseis.QuickRep1.Resumen().visible);

    // Format 1 with its annex as one document, written as PDF and read back.
    const PaginasInforme todo = MaquetarFichaInmueble(inmueble, QStringLiteral("DE9"), rotulos, valores, &con());
    ASSERT_GE(todo.size(), 2u);
    QTemporaryDir dir;
    // The code goes into a file name, so the slash, the blank and both dots are each replaced by
    // an underscore: "DE/9 .." becomes "DE_9___". The dot of the ".pdf" ending stays.
    const QString pdf = dir.filePath(NombrePdfFicha(QStringLiteral("DE/9 ..")));
    EXPECT_TRUE(pdf.endsWith("FichaInmuebleDE_9___.pdf"));
    EXPECT_EQ(GuardarPdf(pdf, todo, QStringLiteral("Ficha")), int(todo.size()));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Page objects are counted in the raw file. The character after "/Page" is part of each
    // pattern because the page tree is written as "/Type /Pages" and would otherwise be counted as
    // one page more.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
              qsizetype(todo.size()));

    // With format 0 there is no sheet to choose, and the function throws instead of returning an
    // empty document.
    ParametrosEmpresa.idFormatoFichaInmueble = 0;
    EXPECT_ANY_THROW(MaquetarFichaInmueble(inmueble, QStringLiteral("DE9"), rotulos, valores, &con()));
}

// Through the menu: the property list, "Ver Detalles", "Imprimir" and the
// preview's "Guardar PDF", which proposes the sheet's name with ".pdf" once.
TEST_F(FichasInmuebleBD, GuardarPdfDeLaFichaProponeElNombreConUnaSolaExtension)
{
    // The format is written in the company's row here, not just in ParametrosEmpresa, because this
    // test starts a session of its own through the menu.
    con().Modificar("UPDATE Parametros SET idFormatoFichaInmueble = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    auto *lista = qobject_cast<TFInmueblesABM *>(sesion.Elegir("Altasbajasymodificaciones2"));
    ASSERT_NE(lista, nullptr);
    // "Ver Detalles" works on the list's current row, so the property has to be located first.
    ASSERT_TRUE(lista->QTabla->Localizar("idInmueble", inmueble));
    auto archivos = std::make_unique<ArchivosGuion>();
    // The service takes ownership of the object on the next line. This plain pointer is kept to
    // read afterwards which name was proposed, and it is good while that service stays in place.
    ArchivosGuion *guion = archivos.get();
    ServicioArchivos::Reemplazar(std::move(archivos));
    // The dialogs open one inside the other: "Ver Detalles" opens the editor, this answer prints
    // from it, printing opens the preview, and the preview's answer asks for the PDF. Both answers
    // must be registered before the trigger, since all of it happens within that one call.
    Modal::Enganchar(QStringLiteral("TFInmuebleABM"), [](QDialog &d) {
        dynamic_cast<TFInmuebleABM &>(d).AImprimirExecute();
        return int(QDialog::Rejected);
    });
    Modal::Enganchar(QStringLiteral("VistaPrevia"), [](QDialog &d) {
        static_cast<VistaPrevia &>(d).GuardarPdf(); // the file dialog is cancelled
        return int(QDialog::Rejected);
    });
    lista->AVerDetalles->trigger();
    // Compares the file name alone, without the folder proposed with it.
    EXPECT_EQ(QFileInfo(guion->propuesto).fileName(), "FichaInmuebleDE9.pdf");
    EXPECT_TRUE(reportes.empty());
}

// Needs no database, so it uses no fixture. The cases cover a name with and without extension, the
// extension in capitals, the extension repeated, characters that become underscores ("1/2:" gives
// "1_2_") and names with nothing before the extension, which fall back to "Informe.pdf".
TEST(VistaPreviaTest, ElNombrePropuestoTerminaEnPdfUnaVez)
{
    const std::pair<const char *, const char *> casos[] = {
        {"FichaInmuebleCA1.pdf", "FichaInmuebleCA1.pdf"},
        {"FichaInmuebleCA1", "FichaInmuebleCA1.pdf"},
        {"Liquidación Marzo.PDF", "Liquidación Marzo.pdf"},
        {"Recibo.pdf.pdf", "Recibo.pdf"},
        {"Caja 1/2: marzo", "Caja 1_2_ marzo.pdf"},
        {".pdf", "Informe.pdf"},
        {"", "Informe.pdf"},
    };
    // The table holds narrow strings with accents, so both sides are read as UTF-8 before they are
    // compared.
    for (const auto &[nombre, propuesto] : casos)
        EXPECT_EQ(VistaPrevia::ArchivoPdfPropuesto(QString::fromUtf8(nombre)), QString::fromUtf8(propuesto)) << nombre;
}

TEST_F(FichasInmuebleBD, EditorEnDetalleImprimeEnviaPorMailYWhatsApp)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    TFInmuebleABM e;
    e.SetConexion(&con());
    e.Inicializar(QStringLiteral("D"), inmueble);
    EXPECT_TRUE(e.AImprimir->isVisible());
    EXPECT_TRUE(e.AEnviarXWhatsApp->isVisible());

    QStringList asuntos, cuerpos, adjuntos;
    int mails = 0;
    // Stands in for the mail window: it notes what the editor had filled in and cancels. The
    // number of openings is kept apart so that the last part can tell that no further one took
    // place.
    Modal::Enganchar(QStringLiteral("TFSendMail"), [&](QDialog &d) {
        auto &m = dynamic_cast<TFSendMail &>(d);
        ++mails;
        asuntos << m.Asunto();
        cuerpos << m.Cuerpo();
        adjuntos << m.Adjunto();
        return int(QDialog::Rejected);
    });
    int vistas = 0;
    Modal::Enganchar(QStringLiteral("VistaPrevia"), [&](QDialog &) {
        ++vistas;
        return int(QDialog::Rejected);
    });
    e.AImprimirExecute();
    EXPECT_EQ(vistas, 1);
    // Sent twice on purpose: the second send must write over the first PDF, not make another file
    // with a different name.
    e.AEnviarPorMailExecute();
    e.AEnviarPorMailExecute();
    ASSERT_EQ(mails, 2);
    EXPECT_EQ(asuntos.at(0), QStringLiteral("Inmobiliaria Núñez | Ficha del inmueble DE9"));
    // The address of the web sheet ends in the property's id, not in its code DE9, which is what
    // the subject shows.
    EXPECT_TRUE(cuerpos.at(0).contains(QStringLiteral("Ficha Web Completa : https://fichas.example/ficha?id=%1")
                                           .arg(inmueble)));
    // Both sends wrote the same file under "Fichas".
    EXPECT_EQ(adjuntos.at(0), adjuntos.at(1));
    EXPECT_EQ(adjuntos.at(0), QDir::cleanPath(instalacion.path()) + "/Fichas/FichaInmuebleDE9.pdf");
    // The file is still on disk after the mail window has closed.
    EXPECT_TRUE(QFile::exists(adjuntos.at(0)));

    // The WhatsApp link carries the web sheet's address once encoded.
    const QString mensaje = e.MensajeWhatsAppFicha();
    EXPECT_TRUE(mensaje.contains(QStringLiteral("https://fichas.example/ficha?id=%1  .").arg(inmueble)));
    const QUrl link(TFSendWhatsApp::ArmarLink(QStringLiteral("54"), QStringLiteral("91155556666"), mensaje));
    // Decoding the link's text once must give back the exact message. A percent sign encoded once
    // is "%25" and encoded twice is "%2525", so finding the latter would show a message that was
    // encoded more than once.
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), mensaje);
    EXPECT_FALSE(link.toString(QUrl::FullyEncoded).contains("%2525"));

    e.AVerFichaWebExecute();
    ASSERT_FALSE(abiertas.isEmpty());
    EXPECT_EQ(abiertas.last().toString(), QStringLiteral("https://fichas.example/ficha?id=%1").arg(inmueble));

    // Without a sheet format every output says so and nothing opens.
    ParametrosEmpresa.idFormatoFichaInmueble = 0;
    // Cleared so that the final count covers just the three calls below: print, save as PDF and
    // send by mail each give the message once. The counters of mails and previews keep their
    // earlier values, 2 and 1.
    mensajes.clear();
    e.AImprimirExecute();
    e.AGuardarComoPDFExecute();
    e.AEnviarPorMailExecute();
    EXPECT_EQ(mails, 2);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(Textos().count(QStringLiteral("No tiene configurado un formato de impresión de ficha")), 3);
}


// Adds what an appraisal needs on top of the property: a person who asks for it and a way to store
// comparables. The applicant is created but not linked to the property; the tests that need one
// set idSolicitanteTasacion themselves.
class TasacionBD : public FichasInmuebleBD
{
protected:
    void SetUp() override
    {
        FichasInmuebleBD::SetUp();
        // Checked again at this level: the early return in the parent SetUp ends the parent's
        // function, not this one.
        if (HasFatalFailure() || IsSkipped())
            return;
        solicitante = Persona(QStringLiteral("Julia Solís"));
    }
    // Stores a comparable of the fixture's property and returns its new id, which RETURNING hands
    // back from the same insert. The picture is a file name in the property's folder, or a null
    // value for a comparable without one.
    int Comparable(const QString &direccion, const char *valor, const QVariant &imagen)
    {
        return con()
            .Escalar("INSERT INTO InmueblesComparables (idInmueble, idPais, idProvincia, idLocalidad, direccion, valor,"
                     " descripcion, nombreFuente, rutaImagen, idEmpresa) VALUES (:i, 1, 1, 73, :d, :v, 'Similar',"
                     " 'Inmo Sur', :r, :e) RETURNING idInmuebleComparable",
                     {{"i", inmueble}, {"d", direccion}, {"v", Dinero(valor)}, {"r", imagen}, {"e", idEmpresa}})
            .toInt();
    }
    int solicitante = 0;
};

TEST_F(TasacionBD, InformesDeTasacionEnLosDosFormatos)
{
    con().Modificar("UPDATE Inmuebles SET idSolicitanteTasacion = :s, valorTasacion = :v, valorRapidoTasacion = :r,"
                    " idMonedaTasacion = 2, fechaTasacion = :f, obsTasacion = 'Método comparativo'"
                    " WHERE idInmueble = :i",
                    {{"s", solicitante}, {"v", Dinero("120000")}, {"r", Dinero("100000")},
                     {"f", QDate(2024, 6, 1)}, {"i", inmueble}});
    Imagen(QStringLiteral("frente.jpg"), true);
    // Neither main nor public, and still the first comparable must print it: a comparable names
    // its picture by file, apart from the choice of the property's own photos.
    Imagen(QStringLiteral("comp.jpg"), false, false);
    Comparable(QStringLiteral("Belgrano 10"), "110000", QStringLiteral("comp.jpg"));
    Comparable(QStringLiteral("Moreno 20"), "130000", QVariant());

    TFImpresionTasacion f1;
    f1.Preparar(inmueble, rotulos, valores, &con());
    const PaginasInforme p = f1.Maquetar();
    const QStringList t = TextosPaginas(p);
    for (const char *s : {"Informe tasación", "Ubicación del inmueble:", "Datos solicitante:", "Julia Solís",
                          "Valor de tasación:", "120.000,00", "100.000,00", "01/06/2024", "Firma y sello",
                          "Método comparativo", "INMUEBLES COMPARABLES", "Belgrano 10", "110.000,00", "Moreno 20",
                          "130.000,00", "Dormitorios:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The first comparable prints its picture, the second none.
    int conImagen = 0;
    // Counts the picture elements of the detail bands that really hold an image, over all pages. A
    // comparable without a picture may still have the element, so its presence proves nothing.
    // With two comparables and one file the count must be 1.
    for (const PaginaMaquetada &pag : p)
        for (const ElementoMaquetado *e : pag.DeBanda(TipoBanda::Detalle))
            if (e->nombre == QLatin1String("QRImageComparable") && !e->imagen.isNull())
                ++conImagen;
    EXPECT_EQ(conImagen, 1);

    TFImpresionTasacionF2 f2;
    f2.Preparar(inmueble, rotulos, valores, &con());
    const QStringList t2 = TextosPaginas(f2.Maquetar());
    // "1" and "2" are the numbers of the two comparables. Being whole texts, they are not
    // satisfied by a digit inside an address or an amount.
    for (const char *s : {"Informe tasación F2", "LOCALIZACION", "DATOS SOLICITANTE", "INFORME DE TASACION",
                          "UBICACIONES DE COMPARABLES", "C O M P A R A B L E", "1", "2", "ANEXO FOTOS",
                          "METODOLOGIA DE TASACION Y CONSIDERACIONES FINALES"})
        EXPECT_TRUE(t2.contains(QString::fromUtf8(s))) << s;
}

// An appraisal whose property data fill most of the first page: a
// comparable that does not fit under them goes whole to the next page, none
// of its data drawn over the footer nor lost; a description longer than a
// page goes on over the pages; no text runs into another.
TEST_F(TasacionBD, ComparableQueNoCabeVaEnteroALaPaginaSiguiente)
{
    // Every line carries its number, so that each can be looked for on its own afterwards and a
    // failure names the one that was lost. The twelve lines here push the comparables down the
    // first page, while the ninety below are more than a page can hold.
    QStringList renglones;
    for (int i = 1; i <= 12; ++i)
        renglones << QStringLiteral("Renglón %1 de la descripción del inmueble con sus ambientes y terminaciones").arg(i);
    QStringList obs;
    for (int i = 1; i <= 90; ++i)
        obs << QStringLiteral("Consideración %1 sobre el método comparativo y el estado del mercado").arg(i);
    con().Modificar("UPDATE Inmuebles SET idSolicitanteTasacion = :s, valorTasacion = :v, valorRapidoTasacion = :r,"
                    " idMonedaTasacion = 2, fechaTasacion = :f, obsTasacion = :o, descripcion = :d"
                    " WHERE idInmueble = :i",
                    {{"s", solicitante}, {"v", Dinero("120000")}, {"r", Dinero("100000")},
                     {"f", QDate(2024, 6, 1)}, {"o", obs.join('\n')}, {"d", renglones.join('\n')}, {"i", inmueble}});
    for (int i = 0; i < 30; ++i) {
        rotulos[i] = QStringLiteral("Atributo %1:").arg(i + 1);
        valores[i] = QStringLiteral("valor %1").arg(i + 1);
    }
    const QStringList direcciones{"Belgrano 10", "Moreno 20", "Av. del Mar 450", "Rivadavia 30", "Mitre 40",
                                  "Sarmiento 50"};
    // Each comparable has its own phone and link, since both markers in "4%1%1-5555" take the same
    // index: i = 3 gives "433-5555". This lets the test count each one separately. The value is
    // the same for all six and differs from the appraisal's own amounts, so it must print six
    // times.
    for (int i = 0; i < direcciones.size(); ++i) {
        const int c = Comparable(direcciones[i], "110000", QVariant());
        con().Modificar("UPDATE InmueblesComparables SET telefonoFuente = :t, linkFuente = :l, descripcion = :d"
                        " WHERE idInmuebleComparable = :c",
                        {{"t", QStringLiteral("4%1%1-5555").arg(i)},
                         {"l", QStringLiteral("https://portal.example/aviso/%1").arg(i)},
                         {"d", QStringLiteral("Departamento de tres ambientes número %1 con balcón y cochera").arg(i)},
                         {"c", c}});
    }

    for (const bool f2 : {false, true}) {
        SCOPED_TRACE(f2 ? "formato 2" : "formato 1");
        // Format 2 derives from format 1, so one pointer to the base runs the same checks on both
        // layouts.
        std::unique_ptr<TFImpresionTasacion> t =
            f2 ? std::make_unique<TFImpresionTasacionF2>() : std::make_unique<TFImpresionTasacion>();
        t->Preparar(inmueble, rotulos, valores, &con());
        const PaginasInforme p = t->Maquetar();
        ASSERT_GE(p.size(), 3u);
        QStringList textos = TextosPaginas(p);
        QStringList lineas;
        for (const PaginaMaquetada &pag : p) {
            // The footer's rule is the top of the page footer.
            double pie = pag.tamano.height();
            for (const ElementoMaquetado *e : pag.DeBanda(TipoBanda::PiePagina))
                pie = std::min(pie, std::min(e->rect.top(), e->rect.bottom()));
            for (const ElementoMaquetado &e : pag.elementos) {
                // The footer's elements set the limit and are not measured against it. The small
                // margin absorbs rounding in the coordinates, so an element ending exactly on the
                // rule passes.
                if (e.banda != TipoBanda::PiePagina)
                    EXPECT_LE(std::max(e.rect.top(), e.rect.bottom()), pie + 1e-6)
                        << "page " << pag.numero << ": \"" << e.texto.toStdString() << "\" over the footer";
                // A long memo is divided among pages, so its printed lines are gathered here, page
                // after page, to be compared later with the lines that were stored.
                if (e.tipo == TipoElemento::Memo)
                    lineas << e.lineas;
            }
            // A comparable is never split between pages.
            int ubicaciones = 0, descripciones = 0;
            // Each comparable prints one text beginning "Ubicación" and one beginning
            // "Descripción". If one were split, a page would hold the first without the second,
            // say 2 against 1. A page without comparables gives 0 and 0.
            for (const ElementoMaquetado *e : pag.DeBanda(TipoBanda::Detalle)) {
                ubicaciones += e->texto.startsWith(QStringLiteral("Ubicación"));
                descripciones += e->texto.startsWith(QStringLiteral("Descripción"));
            }
            EXPECT_EQ(ubicaciones, descripciones) << "page " << pag.numero;
        }
        // Exactly once: 0 would mean a comparable lost at the change of page, and 2 one printed on
        // both sides of it.
        for (int i = 0; i < direcciones.size(); ++i)
            for (const QString &s : {direcciones[i], QStringLiteral("4%1%1-5555").arg(i),
                                     QStringLiteral("https://portal.example/aviso/%1").arg(i)})
                EXPECT_EQ(textos.count(s), 1) << s.toStdString();
        EXPECT_EQ(textos.count(QStringLiteral("110.000,00")), direcciones.size());
        for (const QString &r : renglones + obs)
            EXPECT_TRUE(lineas.contains(r)) << r.toStdString() << " lost";
        const QStringList choques = ChoquesInforme::EnPaginas(p, QRegularExpression("^QRLEmpresaFooter$"));
        EXPECT_TRUE(choques.isEmpty()) << ChoquesInforme::Texto(choques);
    }
}

// Follows the comparables and the appraisal through the property editor: first adding them while
// modifying, then sending the report by mail from the detail view, and last the refusal when no
// sheet format is set.
TEST_F(TasacionBD, PaginaTasacionComparablesYEnvioPorMail)
{
    // The user's profile shows the senders' entries.
    const EntradasDelPerfil envios({"EnviarMail1", "EnviarWhatsApp1"});
    ParametrosEmpresa.verTasacionInmueble = true;
    // A comparable added and cancelled leaves no row; one accepted stays.
    bool aceptar = false;
    Modal::Enganchar(QStringLiteral("TFInmuebleComparableABM"), [&](QDialog &d) {
        auto &c = dynamic_cast<TFInmuebleComparableABM &>(d);
        if (!aceptar)
            return int(QDialog::Rejected);
        c.DBEDireccion->setText(QStringLiteral("Las Heras 5"));
        c.DBEValor->setText(QStringLiteral("90000"));
        // Text set from code does not make the field lose the focus, so the check done on leaving
        // it is called by hand before accepting.
        c.DBEValor->ValidarSalida();
        c.AAceptarExecute();
        return c.result();
    });
    {
        TFInmuebleABM m;
        m.SetConexion(&con());
        m.Inicializar(QStringLiteral("M"), inmueble);
        m.AAgregarInmuebleComparableExecute();
        // The cancelled comparable must not remain even in the editor's own data, where it would
        // be written along with the property.
        EXPECT_EQ(m.DMInmuebles().qInmueblesComparables.CantidadFilas(), 0);
        aceptar = true;
        m.AAgregarInmuebleComparableExecute();
        ASSERT_EQ(m.DMInmuebles().qInmueblesComparables.CantidadFilas(), 1);
        Responder(ServicioMensajes::No);
        m.AAceptarExecute();
        ASSERT_EQ(m.result(), QDialog::Accepted) << Textos().join('|').toStdString();
    }
    // Counted in the table once the property is saved: just the accepted comparable got there.
    EXPECT_EQ(Contar("InmueblesComparables"), 1);

    TFInmuebleABM e;
    e.SetConexion(&con());
    e.Inicializar(QStringLiteral("D"), inmueble);
    // isHidden tells whether the widget itself was hidden, while isVisible would also depend on
    // its window being on screen. In detail the report can be printed, but no comparable can be
    // added.
    EXPECT_FALSE(e.BImprimirTasacion->isHidden());
    EXPECT_TRUE(e.BAgregarComparable->isHidden());
    QStringList destinatarios, asuntos, adjuntos;
    Modal::Enganchar(QStringLiteral("TFSendMail"), [&](QDialog &d) {
        auto &m = dynamic_cast<TFSendMail &>(d);
        destinatarios << m.Destinatario();
        asuntos << m.Asunto();
        adjuntos << m.Adjunto();
        return int(QDialog::Rejected);
    });
    e.AEnviarTasacionPorMailExecute();
    ASSERT_EQ(asuntos.size(), 1);
    EXPECT_EQ(asuntos.at(0), QStringLiteral("Inmobiliaria Núñez | Tasación del inmueble DE9"));
    EXPECT_TRUE(destinatarios.at(0).isEmpty()); // no applicant
    // The appraisal has its own file name, so sending it does not overwrite the property's sheet
    // in the same folder.
    EXPECT_EQ(adjuntos.at(0), QDir::cleanPath(instalacion.path()) + "/Fichas/FichaTasacionDE9.pdf");
    EXPECT_TRUE(QFile::exists(adjuntos.at(0)));

    ParametrosEmpresa.idFormatoFichaInmueble = 0;
    e.AEnviarTasacionPorMailExecute();
    // Still the one mail from before: without a format the window does not open and the message
    // takes its place.
    EXPECT_EQ(asuntos.size(), 1);
    EXPECT_TRUE(Textos().contains(QStringLiteral("No tiene configurado un formato de impresión de ficha")));
    // The fixture's TearDown does not touch this switch, so the test that turned it on turns it
    // off.
    ParametrosEmpresa.verTasacionInmueble = false;
}

// A comparable seen in detail from a property being modified: what is typed
// or pasted over its value and address (read only there) reaches neither
// the comparable's row nor, once the property is saved, the database.
TEST_F(TasacionBD, ComparableEnDetalleNoTomaLoTecleadoNiLoGuarda)
{
    ParametrosEmpresa.verTasacionInmueble = true;
    const int comparable = Comparable(QStringLiteral("Belgrano 10"), "110000", QVariant());
    // The expectations on the typing are inside the dialog's answer. If the dialog did not open
    // they would not run at all, and the test would pass without having checked anything; this
    // flag rules that out.
    bool visto = false;
    Modal::Enganchar(QStringLiteral("TFInmuebleComparableABM"), [&](QDialog &d) {
        auto &c = dynamic_cast<TFInmuebleComparableABM &>(d);
        visto = true;
        // The window is really shown and activated because a field has the keyboard focus only
        // inside the active window, and the keys below must arrive as a user's would.
        c.show();
        c.activateWindow();
        QApplication::setActiveWindow(&c);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&c));
        EXPECT_EQ(c.DBEValor->text(), "110000,00");
        // The two fields are of different classes, so the list is declared with their common base,
        // QLineEdit, to go through both with the same steps.
        for (QLineEdit *campo : std::initializer_list<QLineEdit *>{c.DBEValor, c.DBEDireccion}) {
            SCOPED_TRACE(campo->objectName().toStdString());
            const QString antes = campo->text();
            // Clicks three pixels from the right edge, at mid height, to give the field the focus
            // the way a user does. The events are then processed before the focus is checked.
            QTest::mouseClick(campo, Qt::LeftButton, Qt::NoModifier, QPoint(campo->width() - 3, campo->height() / 2));
            QCoreApplication::processEvents();
            EXPECT_TRUE(campo->hasFocus());
            // Three ways of changing a field, one after another: typing, pasting with Ctrl+V and
            // deleting. The clipboard is loaded just before the paste so that there is something
            // to paste.
            QTest::keyClicks(campo, "95");
            QApplication::clipboard()->setText("7");
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(campo, Qt::Key_Backspace);
            EXPECT_EQ(campo->text().toStdString(), antes.toStdString());
        }
        return int(QDialog::Rejected);
    });
    TFInmuebleABM m;
    m.SetConexion(&con());
    m.Inicializar(QStringLiteral("M"), inmueble);
    Dataset &q = m.DMInmuebles().qInmueblesComparables;
    ASSERT_EQ(q.CantidadFilas(), 1);
    m.AVerDetallesInmuebleComparableExecute();
    ASSERT_TRUE(visto);
    // Checked before saving, because a row left in edition or marked as changed would be written
    // together with the property.
    EXPECT_FALSE(q.EnEdicion());
    EXPECT_FALSE(q.HayCambios());
    // Compared as amounts, so the way the value is written on screen does not count.
    EXPECT_EQ(LeerImporte(q.Valor(QStringLiteral("valor"))), Importe::DesdeEntero(110000));
    Responder(ServicioMensajes::No);
    m.AAceptarExecute();
    ASSERT_EQ(m.result(), QDialog::Accepted) << Textos().join('|').toStdString();
    // Read again from the table after the property was accepted, which covers the path that the
    // check on the editor's data alone leaves out.
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT valor FROM InmueblesComparables WHERE idInmuebleComparable = :c",
                                        {{"c", comparable}})),
              Importe::DesdeEntero(110000));
    ParametrosEmpresa.verTasacionInmueble = false;
}

// ------------------------------------------------ through the main window

class TasacionMenuBD : public ConMenu<BaseInmueblesMotorBD>
{
};

// The appraisal page of a property opened from the property list: the
// comparables' grid shows each value as money (170 000 as "170.000,00", as
// its own dialog and the print show it), and the appraisal date, when none
// is stored, is the program's today.
TEST_F(TasacionMenuBD, ComparablesConSuValorYFechaDelReloj)
{
    // The clock is fixed before the session and the editor are opened, so that the date proposed
    // by the appraisal page can be foreseen.
    Reloj::Fijar(QDateTime(QDate(2021, 11, 3), QTime(10, 0)));
    con().Modificar("UPDATE Parametros SET verTasacionInmueble = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int inmueble = Inmueble(Persona("Dueña"), DatosInmueble{"TA1"});
    // Just the comparable is stored. The property is left without an appraisal date, which is the
    // case where the page proposes today's.
    con().Modificar("INSERT INTO InmueblesComparables (idInmueble, idPais, idProvincia, idLocalidad, direccion, valor,"
                    " idEmpresa) VALUES (:i, 1, 1, 73, 'Av. del Mar 450', :v, :e)",
                    {{"i", inmueble}, {"v", Dinero("170000")}, {"e", idEmpresa}});
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");
    auto *lista = ElegirVentana<TFInmueblesABM>("Altasbajasymodificaciones2");
    ASSERT_NE(lista, nullptr);
    // Modifying works on the list's current row, so the property is located before the action is
    // triggered.
    ASSERT_TRUE(lista->QTabla->Localizar("idInmueble", inmueble));
    QStringList fila;
    QDate fecha;
    bool abierto = false;
    // Everything is read while the editor is open, because its widgets may not outlast the dialog.
    // The results go to the outer variables and are compared after the trigger returns.
    Modal::Enganchar("TFInmuebleABM", [&](QDialog &d) {
        auto &e = static_cast<TFInmuebleABM &>(d);
        abierto = true;
        EXPECT_TRUE(e.PCSolapas->isTabVisible(ITFInmuebleABM::SolapaTasacion));
        e.PCSolapas->setCurrentIndex(ITFInmuebleABM::SolapaTasacion);
        const QAbstractItemModel *m = e.DBGComparables->model();
        // Reads the first row as it is displayed, column by column. Without a model or without
        // rows the loop does not run and the list stays empty, so the comparison below fails with
        // a clear message instead of reading a cell that does not exist.
        for (int c = 0; m && m->rowCount() > 0 && c < m->columnCount(); ++c)
            fila << m->index(0, c).data(Qt::DisplayRole).toString();
        fecha = e.DTPFechaTasacion->date();
        return int(QDialog::Rejected);
    });
    lista->AModificar->trigger();
    // Without this a dialog that did not open would show up just as an empty row and an invalid
    // date.
    ASSERT_TRUE(abierto);
    // Compares the whole row, so an extra column would fail as well as a value shown without its
    // format.
    EXPECT_EQ(fila, (QStringList{"Av. del Mar 450", "170.000,00"}));
    EXPECT_EQ(fecha, QDate(2021, 11, 3));
}

} // namespace

