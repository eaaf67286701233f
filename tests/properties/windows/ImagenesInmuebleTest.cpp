/*
 * Tests the pictures of a property through the real editor window, from choosing a file to the
 * stored row, the file on disk and the download from the web store. The fixture replaces the file
 * dialogs, messages and modal windows with scripted answers, so a test fills the queue of chosen
 * files, runs an action of the editor and then inspects its dataset, the tables and the folder.
 * The queue, the picture title and the answer to messages are shared state that must be set before
 * the action that reads them. Pictures are plain colours, which lets a test tell whose content a
 * file holds.
 */
#include "properties/ApoyoInmuebles.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServidorPrueba.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "properties/windows/BuscarPersona.h"
#include "properties/windows/ImagenABM.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/PublicacionInmuebleABM.h"
#include "properties/windows/VisorImagen.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QBuffer>
#include <QDir>
#include <QSqlQuery>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the file dialogs with the files queued by the test.
class ArchivosEnCola : public ServicioArchivos
{
public:
    // Keeps only the pointer: the list belongs to the fixture and must outlive this service. Files
    // a test queues after the service is installed are therefore seen by the next dialog.
    explicit ArchivosEnCola(QStringList *cola) : m_cola(cola) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        // Each single-file dialog uses up one queued file; with the queue empty it returns a null
        // string, as a cancelled dialog does.
        return m_cola->isEmpty() ? QString() : m_cola->takeFirst();
    }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        // A multiple choice takes the whole queue in order and leaves it empty, so no file leaks
        // into a later dialog.
        QStringList todos = *m_cola;
        m_cola->clear();
        return todos;
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QStringList *m_cola;
};

// A JPEG file of one colour.
QString Jpeg(const QString &carpeta, const QString &nombre, QColor color)
{
    QDir().mkpath(carpeta);
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(color);
    const QString ruta = QDir(carpeta).filePath(nombre);
    // EXPECT rather than ASSERT, since this function returns a value and an ASSERT can only be
    // used where the return type is void.
    EXPECT_TRUE(imagen.save(ruta, "JPEG", 95));
    return ruta;
}

// Reads the centre pixel, enough for a picture of one colour. A missing or unreadable file gives
// an invalid QColor, which Parecido never accepts.
QColor ColorDe(const QString &archivo)
{
    const QImage i(archivo);
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
}

// JPEG loses precision, so each channel may differ by up to 39. Red (255,0,0) and green (0,255,0)
// differ by 255 in two channels, so the colours used here cannot be confused.
bool Parecido(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
           && std::abs(a.blue() - b.blue()) < 40;
}

// The web image store: answers a JPEG for the paths it has, 404 for the
// others, and waits before answering the path "/lento".
class TiendaImagenes : public ServidorPrueba
{
public:
    // The JPEG is encoded before Iniciar(), and afterwards it is only read. That is why atender
    // uses m_jpeg without taking the mutex.
    TiendaImagenes()
    {
        QImage imagen(20, 20, QImage::Format_RGB32);
        imagen.fill(Qt::blue);
        QBuffer b(&m_jpeg);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "JPEG");
        Iniciar();
    }
    // Stops the server here and not in a base destructor: by then the lists, the mutex and this
    // class's atender would already be gone.
    ~TiendaImagenes() override { Detener(); }

    // The path is compared as text with the one in the request line, so it must be given
    // percent-encoded and in the same case, such as "/7/CA%20X1/Foto.JPG" for company 7.
    void Tener(const QString &ruta)
    {
        QMutexLocker l(&m_mutex);
        m_rutas << ruta;
    }
    QStringList Pedidas()
    {
        QMutexLocker l(&m_mutex);
        return m_pedidas;
    }

protected:
    void atender(QTcpSocket *s) override
    {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
            const QByteArray pedido = s->readAll();
            // A request starts "GET /ruta HTTP/1.1", so the second word is the path; value(1)
            // gives an empty one if the line has no second word.
            const QString ruta = QString::fromLatin1(pedido.split(' ').value(1));
            bool tiene;
            {
                // The lock covers just the two lists and is released before anything is written to
                // the socket. The path is recorded before the "/lento" check, so unanswered
                // requests count as asked too.
                QMutexLocker l(&m_mutex);
                m_pedidas << ruta;
                tiene = m_rutas.contains(ruta);
            }
            // A prefix match, so "/lento-despues" is left without an answer as well.
            if (ruta.startsWith(QLatin1String("/lento")))
                return; // never answers: the downloader's time limit ends it
            const QByteArray cuerpo = tiene ? m_jpeg : QByteArray("no");
            s->write((tiene ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                     + QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo);
            s->flush();
            // Closes only once the pending bytes are written, and the close then deletes the
            // socket through the connection below.
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

private:
    // Guards m_rutas and m_pedidas, which the test and the request handler both use.
    QMutex m_mutex;
    QByteArray m_jpeg;
    QStringList m_rutas;
    QStringList m_pedidas;
};

class ImagenesInmuebleBD : public BaseInmueblesBD
{
protected:
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here before its connection is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.permiteAltaImagenesPublicas = true;
        ParametrosEmpresa.permiteAltaImagenesPrivadas = true;
        ParametrosEmpresa.compresionJPG = 80;
        ParametrosEmpresa.rutaInstalacion = instalacion.path();
        // Installed once; tests then change elegidos itself and never the service.
        ServicioArchivos::Reemplazar(std::make_unique<ArchivosEnCola>(&elegidos));
        // The picture dialog loads the next queued file and accepts.
        Modal::Enganchar(QStringLiteral("TFImagenABM"), [this](QDialog &d) {
            // The cast is to a reference, so a hook run for another dialog class throws instead of
            // carrying on with a null pointer.
            auto &i = dynamic_cast<TFImagenABM &>(d);
            if (!elegidos.isEmpty())
                i.ACargarImagenExecute();
            // Set after loading, so the test's title is the one accepted. When tituloImagen is
            // empty the dialog keeps its own, such as "Imagen pública".
            if (!tituloImagen.isEmpty())
                i.ETitulo->setText(tituloImagen);
            i.AAceptarExecute();
            return i.result();
        });
        dueno = Persona(QStringLiteral("Marta Ríos"));
        // Stands for the user picking the owner: dueno is read when the dialog opens, and an id
        // that is not found rejects the dialog.
        Modal::Enganchar(QStringLiteral("TFBuscarPersona"), [this](QDialog &d) {
            auto &b = dynamic_cast<TFBuscarPersona &>(d);
            return int(b.BuscarPorId(dueno, QStringLiteral("ALL")) ? QDialog::Accepted : QDialog::Rejected);
        });
        // Yes is the standing answer; Guardar and the cancel test change it for a moment and put
        // it back.
        Responder(ServicioMensajes::Si);
    }
    void TearDown() override
    {
        // ParametrosEmpresa outlives the fixture, while the temporary folder is removed with it,
        // so the path must not stay behind for the next test.
        ParametrosEmpresa.rutaInstalacion.clear();
        BaseInmueblesBD::TearDown();
    }

    // A new property ("A", no id yet) with type, address and owner filled in, but not saved. The
    // connection is set before Inicializar, and the owner comes through the TFBuscarPersona hook,
    // so dueno must already exist.
    std::unique_ptr<TFInmuebleABM> Nuevo()
    {
        auto e = std::make_unique<TFInmuebleABM>();
        e->SetConexion(&con());
        e->Inicializar(QStringLiteral("A"), 0);
        Elegir(e->DBMLCBTipo, QStringLiteral("Casa"));
        e->DBEDireccion->setText(QStringLiteral("Belgrano 120"));
        e->ABuscarPropietarioExecute();
        return e;
    }
    void Responder(int respuesta)
    {
        // Each call installs a new service over the same two lists; only the answer changes.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    }
    // "Aceptar", answering No to saving without operations.
    bool Guardar(TFInmuebleABM &e)
    {
        // The No lasts for this one save. The default Yes is restored before the result is read,
        // so a failed save leaves it in place too.
        Responder(ServicioMensajes::No);
        e.AAceptarExecute();
        Responder(ServicioMensajes::Si);
        return e.result() == QDialog::Accepted;
    }
    std::unique_ptr<TFInmuebleABM> Abrir(const QString &modo, int id)
    {
        auto e = std::make_unique<TFInmuebleABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }
    // Ordered by id, so position 0 is the picture with the lowest id and a test can follow one
    // picture across saves.
    QStringList Rutas(int idInmueble)
    {
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT ruta FROM Imagenes WHERE idInmueble = :i ORDER BY idImagen",
                                     {{"i", idInmueble}});
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    QString Carpeta(const QString &codigo) const
    {
        return ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), codigo);
    }

    // On the page "Imágenes", each picture added with "Agregar" of its tab
    // shown: the kind (the tab), its title and its file.
    struct Agregada {
        // Doubles as the tab index in PCImagenes and as the index into Imagenes, so the three must
        // keep the same order.
        TFInmuebleABM::TipoImagen tipo;
        const char *titulo;
        QColor color;
        // 0 means the plain "Agregar" button with one file.
        int varias = 0; // with "Agregar varias imágenes": how many files
    };
    // Adds the pictures through the buttons a user clicks. Every file is called foto.jpg in a
    // numbered folder of its own: one main photo followed by two together gives folders 1, 2 and
    // 3. The names therefore clash on purpose, and the editor has to keep them apart.
    void AgregarEnSuSolapa(TFInmuebleABM &e, const std::vector<Agregada> &imagenes)
    {
        e.SetSolapa(TFInmuebleABM::SolapaImagenes);
        int n = 0;
        for (const Agregada &a : imagenes) {
            e.PCImagenes->setCurrentIndex(a.tipo);
            // Drops whatever an earlier step left unused, or this button would take the wrong
            // file.
            elegidos.clear();
            for (int i = 0; i < std::max(a.varias, 1); ++i)
                elegidos << Jpeg(origen.filePath(QString::number(++n)), "foto.jpg", a.color);
            tituloImagen = QString::fromUtf8(a.titulo);
            (a.varias ? e.Imagenes[a.tipo].agregarVarias : e.Imagenes[a.tipo].agregar)->click();
        }
        // Otherwise the last title would also be given to pictures the test adds later by other
        // means.
        tituloImagen.clear();
    }
    // The stored pictures of the property: title, main photo, public, agency.
    QStringList Guardadas(int idInmueble)
    {
        // One string per row lets a test compare everything at once: "Frente/0/1/agencia" is
        // titled Frente, is not the main photo, is public and belongs to the test's company.
        QStringList r;
        QSqlQuery q = con().Ejecutar("SELECT titulo, fotoPrincipal, publicarEnWeb, idEmpresa FROM Imagenes"
                                     " WHERE idInmueble = :i ORDER BY idImagen",
                                     {{"i", idInmueble}});
        while (q.next())
            r << QStringLiteral("%1/%2/%3/%4")
                     .arg(q.value(0).toString())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toInt() == idEmpresa ? "agencia" : "otra");
        return r;
    }

    // Both folders are deleted with the fixture, along with whatever the test left in them.
    QTemporaryDir instalacion;
    QTemporaryDir origen;
    // The queue ArchivosEnCola empties: a test fills it just before the action that opens the
    // dialog.
    QStringList elegidos;
    QString tituloImagen;
    // Read by the publication hook of the last test each time the dialog opens.
    QString linkPublicacion;
    int dueno = 0;
};

// Follows files through adding, deleting, saving and replacing when all the sources share one
// name. The colour shows whether a stored file still has its own content or was overwritten by
// another.
TEST_F(ImagenesInmuebleBD, FotosDelMismoNombreDeDosCarpetasNoSePisan)
{
    const QString rojo = Jpeg(origen.filePath("a"), "foto.jpg", Qt::red);
    const QString verde = Jpeg(origen.filePath("b"), "foto.jpg", Qt::green);
    const QString amarillo = Jpeg(origen.filePath("c"), "foto.jpg", Qt::yellow);

    auto e = Nuevo();
    const QString codigo = e->GetCodigo().trimmed();
    ASSERT_FALSE(codigo.isEmpty());
    elegidos = {rojo};
    e->AAgregarImagenPublicaExecute();
    elegidos = {verde};
    e->AAgregarImagenPublicaExecute();
    // A third one written and then deleted before saving.
    elegidos = {amarillo};
    e->AAgregarImagenPrivadaExecute();
    e->AEliminarImagenPrivadaExecute();
    // Only a file name is kept, each its own.
    const Dataset &q = e->DMInmuebles().qImagenes;
    // The deleted private picture no longer counts as a row, although its file may remain until
    // the save.
    ASSERT_EQ(q.CantidadFilas(), 2);
    const QString n1 = q.Valor(0, "ruta").toString(), n2 = q.Valor(1, "ruta").toString();
    EXPECT_EQ(n1, "foto.jpg");
    EXPECT_NE(n1, n2);
    EXPECT_FALSE(n2.contains('/'));
    // No title was set by the test, so this is the one the dialog gives to a public picture.
    EXPECT_EQ(q.Valor(0, "titulo").toString(), QStringLiteral("Imagen pública"));
    EXPECT_TRUE(Parecido(ColorDe(QDir(Carpeta(codigo)).filePath(n1)), Qt::red));
    EXPECT_TRUE(Parecido(ColorDe(QDir(Carpeta(codigo)).filePath(n2)), Qt::green));

    ASSERT_TRUE(Guardar(*e)) << Textos().join('\n').toStdString();
    const int id = e->GetIdInmueble();
    EXPECT_EQ(Rutas(id), (QStringList{n1, n2}));
    // The deleted picture's file went with the save; the others stay.
    QStringList esperados{n1, n2};
    // entryList returns names in order, while n1 and n2 are in the order they were added.
    esperados.sort();
    EXPECT_EQ(QDir(Carpeta(codigo)).entryList(QDir::Files, QDir::Name), esperados);

    // Replacing the first picture writes a new file; the second's is intact.
    auto m = Abrir("M", id);
    // The modified picture is the first one, the row the editor stands on after opening; the green
    // file replaces its red one.
    elegidos = {verde};
    m->SetSolapa(TFInmuebleABM::SolapaImagenes);
    m->AModificarImagenPublicaExecute();
    ASSERT_TRUE(Guardar(*m)) << Textos().join('\n').toStdString();
    const QStringList despues = Rutas(id);
    ASSERT_EQ(despues.size(), 2);
    // The new name differs from both old ones. Reusing n1 would change the saved picture's file
    // before the user accepts.
    EXPECT_NE(despues.at(0), n1);
    EXPECT_NE(despues.at(0), n2);
    EXPECT_EQ(despues.at(1), n2);
    EXPECT_TRUE(Parecido(ColorDe(QDir(Carpeta(codigo)).filePath(despues.at(0))), Qt::green));
    EXPECT_TRUE(Parecido(ColorDe(QDir(Carpeta(codigo)).filePath(n2)), Qt::green));
    // The replaced picture counts as not synchronised, so the upload window will list it again.
    EXPECT_EQ(con().Escalar("SELECT sincronizada FROM Imagenes WHERE ruta = :r", {{"r", despues.at(0)}}).toInt(), 0);
}

// A new property's pictures, each added on its own tab of the page
// "Imágenes" (the second one while the first shows), all go with the
// property when it is saved.
TEST_F(ImagenesInmuebleBD, ImagenesDeUnInmuebleNuevoAgregadasEnSuSolapaSeGuardanConEl)
{
    using T = TFInmuebleABM;
    // Each case gives the pictures to add and the rows expected, in the form Guardadas returns.
    // Pictures added together are numbered from 0, so two of them become "Imagen 0" and "Imagen
    // 1".
    const struct {
        const char *nombre;
        std::vector<Agregada> imagenes;
        QStringList guardadas;
    } casos[] = {
        {"principal y luego una pública",
         {{T::ImagenPrincipal, "", Qt::red}, {T::ImagenesPublicas, "Frente", Qt::green}},
         {"Imagen principal/1/1/agencia", "Frente/0/1/agencia"}},
        {"dos públicas",
         {{T::ImagenesPublicas, "Frente", Qt::red}, {T::ImagenesPublicas, "Fondo", Qt::green}},
         {"Frente/0/1/agencia", "Fondo/0/1/agencia"}},
        {"principal y luego varias juntas",
         {{T::ImagenPrincipal, "", Qt::red}, {T::ImagenesPublicas, "", Qt::green, 2}},
         {"Imagen principal/1/1/agencia", "Imagen 0/0/1/agencia", "Imagen 1/0/1/agencia"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto e = Nuevo();
        e->show();
        AgregarEnSuSolapa(*e, c.imagenes);
        // The rows are there as added: none lost, none written over.
        const Dataset &q = e->DMInmuebles().qImagenes;
        EXPECT_EQ(q.CantidadFilas(), int(c.guardadas.size()));
        // Takes the part before the first slash: "Imagen principal/1/1/agencia" gives "Imagen
        // principal".
        EXPECT_EQ(q.Valor(0, "titulo").toString(), c.guardadas.at(0).section('/', 0, 0));
        // Checked with EXPECT so that a failed case does not stop the others; the stored rows are
        // read only if there was a save to give the property an id.
        const bool guardado = Guardar(*e);
        EXPECT_TRUE(guardado) << (Textos() + LineasReportes()).join('\n').toStdString();
        if (guardado)
            EXPECT_EQ(Guardadas(e->GetIdInmueble()), c.guardadas);
    }
}

// A save that fails (a kind of fixed expense another desk deleted meanwhile)
// leaves the editor as it was: every picture row still there and still to
// be saved, nothing stored, the files kept. Once the user corrects it, the
// property and its pictures are stored, each once.
TEST_F(ImagenesInmuebleBD, UnInmuebleNuevoQueNoSePudoGuardarConservaTodoYSeGuardaAlCorregirlo)
{
    // The kind must exist while the expense is added and be gone when it is saved. It is deleted
    // straight in the database, so the editor does not notice until the save.
    con().Modificar("INSERT INTO GastosFijosGenericos (idGastoFijoGenerico, descripcion, codigo, orden, visible)"
                    " VALUES (900, 'Riego', 'RIEGO', 90, 1)");
    auto e = Nuevo();
    e->show();
    const QString codigo = e->GetCodigo().trimmed();
    AgregarEnSuSolapa(*e, {{TFInmuebleABM::ImagenPrincipal, "", Qt::red},
                           {TFInmuebleABM::ImagenesPublicas, "Frente", Qt::green}});
    TGastoFijoDeInmueble riego;
    riego.idGastoFijoGenerico = 900;
    riego.Descripcion = QStringLiteral("Riego");
    riego.monto = Importe::DesdeEntero(1500);
    e->DMInmuebles().AgregarGastoFijo(riego);
    con().Modificar("DELETE FROM GastosFijosGenericos WHERE idGastoFijoGenerico = 900");

    EXPECT_FALSE(Guardar(*e));
    EXPECT_TRUE(e->isVisible());
    // No property and no pictures: the failure must not leave part of the save in the tables.
    EXPECT_EQ(Contar("Inmuebles"), 0);
    EXPECT_EQ(Contar("Imagenes"), 0);
    const Dataset &q = e->DMInmuebles().qImagenes;
    ASSERT_EQ(q.CantidadFilas(), 2);
    EXPECT_EQ(q.Valor(0, "titulo").toString(), QStringLiteral("Imagen principal"));
    EXPECT_EQ(q.Valor(1, "titulo").toString(), QStringLiteral("Frente"));
    for (int i = 0; i < 2; ++i) {
        // A row still marked as inserted is written by the next save. Had the failed save marked
        // it as stored, the second one would skip it and the picture would be lost without a
        // message.
        EXPECT_EQ(q.EstadoDeFila(i), EstadoFila::Insertada);
        EXPECT_TRUE(QFileInfo::exists(QDir(Carpeta(codigo)).filePath(q.Valor(i, "ruta").toString())));
    }
    // The picture folder is named after the code, so a new code after the failure would separate
    // the rows from files already written. The window and its data module must both keep the old
    // one.
    EXPECT_EQ(e->GetCodigo().trimmed(), codigo);
    EXPECT_EQ(e->DMInmuebles().Codigo(), codigo);

    // The user removes the expense and saves again.
    e->SetSolapa(TFInmuebleABM::SolapaGastosFijos);
    e->AEliminarGastoFijoExecute();
    ASSERT_TRUE(Guardar(*e)) << (Textos() + LineasReportes()).join('\n').toStdString();
    const int id = e->GetIdInmueble();
    EXPECT_EQ(Contar("Inmuebles"), 1);
    EXPECT_EQ(Guardadas(id), (QStringList{"Imagen principal/1/1/agencia", "Frente/0/1/agencia"}));
    EXPECT_EQ(Contar("GastosFijosDeInmueble"), 0);
    // The second save keeps the code as well, which is why the files are still looked for in the
    // first folder.
    EXPECT_EQ(e->GetCodigo().trimmed(), codigo);
    for (const QString &ruta : Rutas(id))
        EXPECT_TRUE(QFileInfo::exists(QDir(Carpeta(codigo)).filePath(ruta))) << ruta.toStdString();
}

// Adding or deleting a picture of a saved property is an edit: "Cancelar"
// asks before discarding it, as it does over a typed field, and No keeps the
// window with the picture. Without changes it closes at once.
TEST_F(ImagenesInmuebleBD, CancelarTrasAgregarUnaImagenEnModificacionPregunta)
{
    // The property is saved without pictures first, so the counts of 1 and 0 below refer only to
    // the picture added afterwards.
    auto e = Nuevo();
    ASSERT_TRUE(Guardar(*e)) << Textos().join('\n').toStdString();
    const int id = e->GetIdInmueble();

    auto sinCambios = Abrir("M", id);
    sinCambios->show();
    // The save above may already have left messages, so the test compares the count and does not
    // expect an empty list.
    const int antes = int(mensajes.size());
    sinCambios->ACancelarExecute();
    EXPECT_EQ(int(mensajes.size()), antes);
    EXPECT_FALSE(sinCambios->isVisible());

    auto m = Abrir("M", id);
    m->show();
    AgregarEnSuSolapa(*m, {{TFInmuebleABM::ImagenesPublicas, "Frente", Qt::green}});
    ASSERT_EQ(m->DMInmuebles().qImagenes.CantidadFilas(), 1);
    // Set after the picture is added and just before Cancel, so the No answers only the question
    // about leaving.
    Responder(ServicioMensajes::No);
    m->ACancelarExecute();
    EXPECT_EQ(Textos().last(), QStringLiteral("¡ATENCIÓN! ¿ Desea salir sin aplicar los cambios realizados ?"));
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->DMInmuebles().qImagenes.CantidadFilas(), 1);
    Responder(ServicioMensajes::Si);
    m->ACancelarExecute();
    EXPECT_FALSE(m->isVisible());
    // Leaving with Yes drops the added row before it ever reaches the table.
    EXPECT_EQ(Contar("Imagenes"), 0);
}

TEST_F(ImagenesInmuebleBD, ImagenesDeUnInmuebleQueNoSeGuardaSeBorran)
{
    const QString rojo = Jpeg(origen.filePath("a"), "casa.jpeg", Qt::red);
    // Declared outside the block because the editor is destroyed at its closing brace, and the
    // folder is examined after that.
    QString carpeta;
    {
        auto e = Nuevo();
        carpeta = Carpeta(e->GetCodigo());
        elegidos = {rojo};
        e->AAgregarImagenPrincipalExecute();
        // The file is copied as soon as the picture is added, before any save, and keeps its own
        // name because that name was free.
        ASSERT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{"casa.jpeg"});
        // A second main photo is refused while one exists.
        elegidos = {rojo};
        e->AAgregarImagenPrincipalExecute();
        EXPECT_TRUE(Textos().contains("Solo se puede agregar una imagen principal para el inmueble."));
        EXPECT_EQ(e->DMInmuebles().qImagenes.CantidadFilas(), 1);
    }
    // Destroying the unsaved editor removes the copy it made. The source file is in another folder
    // and is not looked at here.
    EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Contar("Imagenes"), 0);
}

// The number in a title is the position in the chosen list, not among the pictures loaded. Of
// three files the second is unreadable, so the rows are "Imagen 0" and "Imagen 2".
TEST_F(ImagenesInmuebleBD, VariasImagenesSeTitulanEnOrdenYUnaIlegibleNoDejaFila)
{
    QFile basura(origen.filePath("rota.jpg"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // Plain text under a .jpg name: the file exists and opens, so only decoding it can fail.
    basura.write("esto no es una imagen");
    basura.close();
    auto e = Nuevo();
    elegidos = {Jpeg(origen.filePath("x"), "uno.jpg", Qt::red), basura.fileName(),
                Jpeg(origen.filePath("y"), "uno.jpg", Qt::blue)};
    e->AAltaMultipleImagenesExecute();
    const Dataset &q = e->DMInmuebles().qImagenes;
    ASSERT_EQ(q.CantidadFilas(), 2);
    EXPECT_EQ(q.Valor(0, "titulo").toString(), "Imagen 0");
    EXPECT_EQ(q.Valor(1, "titulo").toString(), "Imagen 2");
    // Both sources are called uno.jpg, so the second needs another name in the property's folder.
    EXPECT_NE(q.Valor(0, "ruta"), q.Valor(1, "ruta"));
    EXPECT_TRUE(Textos().join('\n').contains("No se pudo cargar la imagen: : "));
}

TEST_F(ImagenesInmuebleBD, NombresYCodigosQueSalenDeLaCarpetaSeRechazan)
{
    const QString base = QDir::cleanPath(ImagenesInmueble::CarpetaImagenes(ContextoDeTrabajo::Actual()));
    // A code or a name is refused if it has either kind of slash, is "..", is an absolute path or
    // is empty. An empty result means refused, and the disk path and the web address must both
    // follow the same rule.
    struct Caso {
        const char *codigo;
        const char *nombre;
    } rechazados[] = {{"CA1", "../fuera.jpg"}, {"CA1", "a/b.jpg"}, {"CA1", "..\\x.jpg"}, {"CA1", ".."},
                      {"..", "x.jpg"},          {"CA/../..", "x.jpg"}, {"CA1", "/etc/passwd"}, {"", "x.jpg"},
                      {"CA1", ""}};
    for (const Caso &c : rechazados) {
        EXPECT_TRUE(ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), c.codigo, c.nombre).isEmpty())
            << c.codigo << " " << c.nombre;
        EXPECT_TRUE(ImagenesInmueble::DireccionWeb(1, c.codigo, c.nombre).isEmpty()) << c.codigo << " " << c.nombre;
    }
    // Blanks at the end of the code are dropped: "CA1  " gives the folder CA1.
    const QString bien = ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), QStringLiteral("CA1  "),
                                                         QStringLiteral("foto.jpg"));
    EXPECT_EQ(bien, base + "/CA1/foto.jpg");

    // A stored row naming a file outside the folder shows nothing and asks
    // nothing of the web store.
    const QString secreto = Jpeg(instalacion.path(), "secreto.jpg", Qt::red);
    TVisorImagen visor(QStringLiteral("Sin Imágenes"));
    DescargadorImagenes descargas;
    visor.MostrarGuardada(QStringLiteral("CA1"), QStringLiteral("../../secreto.jpg"), idEmpresa, &descargas);
    EXPECT_FALSE(visor.TieneImagen());
    EXPECT_EQ(descargas.Pendientes(), 0);
    // The file is really there, so the empty box above is not due to a missing file.
    EXPECT_TRUE(QFileInfo::exists(secreto));
}

// The spy's count runs through the whole test, so each wait asks for the total so far: 1 for the
// picture found, 2 for the missing one, 3 for the slow one.
TEST_F(ImagenesInmuebleBD, DescargaDeLaTiendaWebEncontradaFaltanteYLenta)
{
    TiendaImagenes tienda;
    // The code "CA X1" has a blank, so the store only answers if the request carries it as %20 and
    // keeps the capitals of Foto.JPG.
    tienda.Tener(QStringLiteral("/%1/CA%20X1/Foto.JPG").arg(idEmpresa));
    // The port is known only once the store is running, so the address is written to the settings
    // at this point, before the first request.
    EscribirInstalacion(QStringLiteral("UrlImagenesEmpresas"), QStringLiteral("http://127.0.0.1:%1/").arg(tienda.Puerto()));

    DescargadorImagenes descargas;
    // Short limits, so that the requests never answered end in a second or so and not after the
    // default time.
    descargas.SetTiempos(1000, 1500);
    QSignalSpy terminadas(&descargas, &DescargadorImagenes::Terminada);

    // Not on this computer: the box fetches it (the address keeps its case
    // and is encoded) and shows it when it comes.
    TVisorImagen visor(QStringLiteral("Sin Imágenes"));
    visor.MostrarGuardada(QStringLiteral("CA X1"), QStringLiteral("Foto.JPG"), idEmpresa, &descargas);
    EXPECT_TRUE(visor.Esperando());
    ASSERT_TRUE(EsperarSenales(terminadas, 1, 5000));
    EXPECT_TRUE(visor.TieneImagen());
    EXPECT_TRUE(tienda.Pedidas().contains(QStringLiteral("/%1/CA%20X1/Foto.JPG").arg(idEmpresa)));

    // Missing on the store: an empty box.
    visor.MostrarGuardada(QStringLiteral("CA X1"), QStringLiteral("otra.jpg"), idEmpresa, &descargas);
    ASSERT_TRUE(EsperarSenales(terminadas, 2, 5000));
    // The box showed a picture a moment ago, so this also proves that the old one is removed and
    // not left on view.
    EXPECT_FALSE(visor.TieneImagen());
    EXPECT_EQ(visor.text(), QStringLiteral("Sin Imágenes"));

    // A store that never answers: the time limit set ends it with no
    // picture, while a download under the default limits (20 s), asked of the
    // same store first, is still on its way.
    DescargadorImagenes conLimitesPorDefecto;
    QSignalSpy terminadasPorDefecto(&conLimitesPorDefecto, &DescargadorImagenes::Terminada);
    conLimitesPorDefecto.Pedir(QStringLiteral("http://127.0.0.1:%1/lento").arg(tienda.Puerto()));
    descargas.Pedir(QStringLiteral("http://127.0.0.1:%1/lento").arg(tienda.Puerto()));
    ASSERT_TRUE(EsperarSenales(terminadas, 3));
    // Terminada carries the address first and the picture second; a null picture is how a download
    // without a result is reported.
    EXPECT_TRUE(terminadas.last().at(1).value<QImage>().isNull());
    EXPECT_EQ(conLimitesPorDefecto.Pendientes(), 1) << "ended by the limit set, not by the default one";
    EXPECT_EQ(int(terminadasPorDefecto.size()), 0);
    // Leaves no request open against the store before both are destroyed.
    conLimitesPorDefecto.CancelarTodo();

    // Cancelled (the window closes): the answer never arrives. A download
    // asked after it, under the same limits, ends by them; the cancelled
    // one, asked first, would have ended before it.
    const int antes = int(terminadas.size());
    const QString cancelada = QStringLiteral("http://127.0.0.1:%1/lento").arg(tienda.Puerto());
    // A different address, so the loop below can tell which request a signal belongs to. It also
    // starts with "/lento", so the store leaves it unanswered.
    const QString despues = QStringLiteral("http://127.0.0.1:%1/lento-despues").arg(tienda.Puerto());
    descargas.Pedir(cancelada);
    descargas.CancelarTodo();
    EXPECT_EQ(descargas.Pendientes(), 0);
    descargas.Pedir(despues);
    ASSERT_TRUE(EsperarSenales(terminadas, antes + 1));
    // Checks every signal since the cancellation, not just the last, so a late one from the
    // cancelled request would fail the test.
    for (qsizetype i = antes; i < terminadas.size(); ++i)
        EXPECT_EQ(terminadas.at(i).at(0).toString(), despues);
}

TEST_F(ImagenesInmuebleBD, LinksDePublicacionSoloWebYMapaPorCoordenadas)
{
    // Stands for the user filling in the publication dialog; the link is read when it opens, so
    // each step sets linkPublicacion first.
    Modal::Enganchar(QStringLiteral("TFPublicacionInmuebleABM"), [this](QDialog &d) {
        auto &p = dynamic_cast<TFPublicacionInmuebleABM &>(d);
        p.EPortal->setText(QStringLiteral("Portal"));
        p.ELink->setText(linkPublicacion);
        p.AAceptarExecute();
        return p.result();
    });
    auto e = Nuevo();
    // A link to a local file can be stored as a publication, but going to it must open nothing.
    linkPublicacion = QStringLiteral("file:///usr/bin/xterm");
    e->AAgregarPublicacionExecute();
    e->AIrAlaPublicacionExecute();
    EXPECT_TRUE(abiertas.isEmpty());
    linkPublicacion = QStringLiteral("https://portal.example/aviso?id=7");
    e->AAgregarPublicacionExecute();
    e->AIrAlaPublicacionExecute();
    // Two publications exist by now; the one opened is the one just added.
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.at(0).toString(), linkPublicacion);

    // Emptied so that the count after the map step includes only the map.
    abiertas.clear();
    e->AVerMapaExecute();
    EXPECT_TRUE(Textos().contains("Por favor ingrese coordenadas válidas."));
    e->DBELatitud->setText(QStringLiteral("-34,6037"));
    // Setting the text from code does not leave the field as a user would, so the check done on
    // leaving is run by hand.
    e->DBELatitud->ValidarSalida();
    e->DBELongitud->setText(QStringLiteral("-58,3816"));
    e->DBELongitud->ValidarSalida();
    e->AVerMapaExecute();
    ASSERT_EQ(abiertas.size(), 1);
    // Typed with a decimal comma, the coordinates reach the address with a point: "-34,6037"
    // becomes -34.6037, and the one comma left separates latitude from longitude. The address is
    // compared decoded, so it does not matter whether that comma was escaped.
    EXPECT_EQ(abiertas.at(0).toString(QUrl::FullyDecoded), "https://www.google.com/maps?q=-34.6037,-58.3816");
}

} // namespace
