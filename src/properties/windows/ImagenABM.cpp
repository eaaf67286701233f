/*
 * Edits one property image: its title, its file and two flags, for main photo and web publication.
 * Inicializar sets the starting state, and one of the Modo methods may then fix the flags and hide
 * their boxes. A picked file is only read into m_imagen and previewed; AAceptarExecute writes it
 * to the property's folder as JPEG and fills the result fields before closing with OK. Cancelling
 * after a pick therefore leaves no file written by this dialog.
 */
#include "properties/windows/ImagenABM.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/VisorImagen.h"
#include "shell/domain/AccesoProyecto.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the form and connects the load button. The download helper is a child of the dialog, so
// Qt destroys it together with the dialog.
TFImagenABM::TFImagenABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FImagenABM"));
    Panel3->setText(QStringLiteral("Nueva Imagen"));
    resize(520, 470);
    Descargas = new DescargadorImagenes(this);

    auto *l = new QVBoxLayout(AreaCliente());
    l->setContentsMargins(12, 10, 12, 10);
    auto *forma = new QFormLayout;
    ETitulo = new TTarvoEdit(AreaCliente());
    ETitulo->setObjectName(QStringLiteral("ETitulo"));
    ETitulo->setMaxLength(50);
    ETitulo->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Título:"), ETitulo);
    l->addLayout(forma);

    auto *caja = new QGroupBox(QStringLiteral("Vista en miniatura"), AreaCliente());
    auto *lc = new QVBoxLayout(caja);
    IImagen = new TVisorImagen(QStringLiteral("Sin Imágenes"), caja);
    IImagen->setObjectName(QStringLiteral("IImagen"));
    IImagen->setMinimumSize(320, 240);
    lc->addWidget(IImagen);
    l->addWidget(caja, 1);

    BCargarImagen = new QToolButton(AreaCliente());
    BCargarImagen->setObjectName(QStringLiteral("BCargarImagen"));
    BCargarImagen->setText(QStringLiteral("Cargar Imagen"));
    BCargarImagen->setToolButtonStyle(Qt::ToolButtonTextOnly);
    l->addWidget(BCargarImagen, 0, Qt::AlignLeft);
    CBFotoPrincipal = new QCheckBox(QStringLiteral("Utilizar como foto principal ( se imprime en ficha )"), AreaCliente());
    CBFotoPrincipal->setObjectName(QStringLiteral("CBFotoPrincipal"));
    CBPublicarEnWeb = new QCheckBox(QStringLiteral("Publicar en la Web"), AreaCliente());
    CBPublicarEnWeb->setObjectName(QStringLiteral("CBPublicarEnWeb"));
    l->addWidget(CBFotoPrincipal);
    l->addWidget(CBPublicarEnWeb);
    connect(BCargarImagen, &QToolButton::clicked, this, &TFImagenABM::ACargarImagenExecute);
}

// Only mode M, compared after trimming and upper-casing, takes over the title, paths and flags;
// with any other mode those arguments are ignored and just the property code is kept.
void TFImagenABM::Inicializar(const QString &modo, const QString &titulo, const QString &rutaOrigen,
                              const QString &ruta, const QString &codigo, bool fotoPrincipal, bool publicarEnWeb)
{
    m_modo = modo.trimmed().toUpper();
    m_codigo = codigo.trimmed();
    // Drops an earlier pick, so that accepting cannot save an image chosen before this call.
    m_imagen = QImage();
    m_nombreElegido.clear();
    if (m_modo == QLatin1String("M")) {
        Panel3->setText(QStringLiteral("Modificación de la Imagen"));
        ETitulo->setText(titulo);
        CBFotoPrincipal->setChecked(fotoPrincipal);
        CBPublicarEnWeb->setChecked(publicarEnWeb);
        m_ruta = ruta;
        m_rutaOrigen = rutaOrigen;
        IImagen->MostrarGuardada(m_codigo, ruta, EmpresaDeTrabajo(), Descargas);
    } else {
        Panel3->setText(QStringLiteral("Nueva Imagen"));
        // An empty m_ruta is what makes AAceptarExecute demand a picked file for a new image.
        m_ruta.clear();
        m_rutaOrigen.clear();
    }
}

// Shared by the four Modo methods: fixes both flags and hides their boxes, so the user cannot
// change them. Call it after Inicializar, which in mode M would overwrite the flags. The text
// becomes the window title, and the image title only if that is still empty, so a record's own
// title survives.
void TFImagenABM::modo(bool fotoPrincipal, bool publicarEnWeb, const QString &titulo)
{
    CBFotoPrincipal->setVisible(false);
    CBPublicarEnWeb->setVisible(false);
    CBFotoPrincipal->setChecked(fotoPrincipal);
    CBPublicarEnWeb->setChecked(publicarEnWeb);
    setWindowTitle(titulo);
    if (ETitulo->text().trimmed().isEmpty())
        ETitulo->setText(titulo);
}

void TFImagenABM::ModoImagenPrincipal()
{
    modo(true, true, QStringLiteral("Imagen principal"));
}

void TFImagenABM::ModoImagenPublica()
{
    modo(false, true, QStringLiteral("Imagen pública"));
}

void TFImagenABM::ModoImagenPrivada()
{
    modo(false, false, QStringLiteral("Imagen privada"));
}

void TFImagenABM::ModoUbicacion()
{
    modo(false, false, QStringLiteral("Ubicación"));
}

void TFImagenABM::ACargarImagenExecute()
{
    const QString archivo = ElegirArchivoParaAbrir(QStringLiteral("Cargar Imagen"), ImagenesInmueble::FiltroArchivos(), {}, this);
    if (archivo.isEmpty())
        return;
    try {
        // A code that gives no folder is rejected at picking time, before the file is read, and
        // not later when saving.
        if (ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), m_codigo).isEmpty())
            throw ErrorArchivo(QStringLiteral("El código del inmueble (%1) no sirve como carpeta de imágenes.")
                                   .arg(m_codigo));
        // If reading fails, the exception skips the assignments, so the previous pick, its name
        // and its preview stay together.
        m_imagen = ImagenesInmueble::LeerImagen(archivo);
        m_nombreElegido = QFileInfo(archivo).fileName();
        IImagen->SetImagen(m_imagen);
    } catch (const std::exception &e) {
        MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
    }
}

// Validates, saves a newly picked image if there is one, and only then fills the results and
// closes. Any failure leaves the dialog open for another try.
void TFImagenABM::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    Validacion v;
    if (ETitulo->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar un título para la imagen."));
    // Either an existing file or a new pick is enough: a modified record with m_ruta set can be
    // accepted just to change its title.
    if (m_ruta.isEmpty() && m_imagen.isNull())
        v.Agregar(QStringLiteral("- Debe indicar el archivo de imagen."));
    if (!v.Comprobar())
        return;
    if (!m_imagen.isNull()) {
        try {
            QSet<QString> enUso;
            // The module is optional. Without one, the set of names in use stays empty and the new
            // file is not registered.
            if (m_modulo)
                enUso = m_modulo->NombresDeImagenesEnUso();
            const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), m_codigo);
            const QString nombre = ImagenesInmueble::GuardarJpeg(
                m_imagen, carpeta, ImagenesInmueble::NombrePropuesto(m_nombreElegido), ImagenesInmueble::CalidadJpeg(ContextoDeTrabajo::Actual()),
                enUso);
            if (m_modulo)
                m_modulo->RegistrarArchivoNuevo(ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), m_codigo, nombre));
            // The name returned by GuardarJpeg is kept, not the proposed one, and it is assigned
            // only once saving and registering have succeeded. The original file name is cut to
            // its first 100 characters.
            m_ruta = nombre;
            m_rutaOrigen = m_nombreElegido.left(100);
        } catch (const std::exception &e) {
            MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
            return;
        }
    } else {
        // With no new pick, m_ruta still points to the existing file and the original name is left
        // empty.
        m_rutaOrigen.clear();
    }
    m_titulo = ETitulo->text().trimmed();
    m_fotoPrincipal = CBFotoPrincipal->isChecked();
    m_publicarEnWeb = CBPublicarEnWeb->isChecked();
    accept();
}
