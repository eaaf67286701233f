/*
 * Edits one comparable property directly in the current row of the module's qInmueblesComparables,
 * without posting or cancelling that row. The constructor builds the controls and ties them to
 * m_enlace while it still has no dataset, so Inicializar has to run before the dialog is of use:
 * it sets the mode, prepares the row and fills the controls. A picture takes a separate path,
 * waiting in m_imagen until AAceptarExecute writes it to disk and leaves its file name in
 * m_rutaImagen. The caller collects that name through GetRutaImagen, because no control is bound
 * to the picture column.
 */
#include "properties/windows/InmuebleComparableABM.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/VisorImagen.h"
#include "shell/domain/AccesoProyecto.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Quality of the comparables' pictures.
constexpr int CalidadComparable = 50;

} // namespace

TFInmuebleComparableABM::TFInmuebleComparableABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    // Only structure is set up here; the title is a default that Inicializar replaces according to
    // the mode.
    setObjectName(QStringLiteral("FInmuebleComparableABM"));
    Panel3->setText(QStringLiteral("Nuevo inmueble comparable"));
    resize(620, 520);
    Descargas = new DescargadorImagenes(this);
    m_enlace = new EnlaceCampos(nullptr, this);
    // The query is prepared but not opened: its province parameter depends on the row, which
    // Inicializar knows.
    qLocalidades.SetSQL(QStringLiteral("Select idLocalidad, Nombre From Localidades"
                                       " Where idProvincia = :idProvincia Order By Nombre"));

    auto *l = new QVBoxLayout(AreaCliente());
    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    l->addWidget(PCPaginas);

    auto *datos = new QWidget(PCPaginas);
    PCPaginas->addTab(datos, QStringLiteral("Datos del inmueble comparable"));
    auto *ld = new QVBoxLayout(datos);
    auto *forma = new QFormLayout;
    ld->addLayout(forma);
    // Creates a text edit already bound to its column. The maximum length is passed for each
    // field, for example 200 for direccion and 50 for piso.
    auto edit = [&](QWidget *padre, const char *nombre, const char *columna, int largo) {
        auto *e = new TDBTarvoEdit(padre);
        e->setObjectName(QLatin1String(nombre));
        e->setMaxLength(largo);
        e->Enlazar(m_enlace, QLatin1String(columna));
        return e;
    };
    DBEDireccion = edit(datos, "DBEDireccion", "direccion", 200);
    DBEDireccion->SetPermiteNulo(false);
    forma->addRow(QStringLiteral("Ubicación:"), DBEDireccion);
    auto *pisoDepto = new QHBoxLayout;
    DBEPiso = edit(datos, "DBEPiso", "piso", 50);
    DBEDepto = edit(datos, "DBEDepto", "depto", 50);
    pisoDepto->addWidget(DBEPiso);
    pisoDepto->addWidget(new QLabel(QStringLiteral("Depto:"), datos));
    pisoDepto->addWidget(DBEDepto);
    forma->addRow(QStringLiteral("Piso:"), pisoDepto);
    DBLLocalidad = new TDBTarvoLookupComboBox(datos);
    DBLLocalidad->setObjectName(QStringLiteral("DBLLocalidad"));
    DBLLocalidad->SetLista(&qLocalidades, QStringLiteral("idLocalidad"), QStringLiteral("Nombre"));
    DBLLocalidad->SetPermiteNulo(false);
    DBLLocalidad->Enlazar(m_enlace, QStringLiteral("idLocalidad"));
    forma->addRow(QStringLiteral("Localidad:"), DBLLocalidad);
    DBEMedidas = edit(datos, "DBEMedidas", "medidas", 100);
    forma->addRow(QStringLiteral("Medidas:"), DBEMedidas);
    DBESuperficie = edit(datos, "DBESuperficie", "superficie", 100);
    forma->addRow(QStringLiteral("Superficie:"), DBESuperficie);
    DBMDescripcion = new TDBTarvoMemo(datos);
    DBMDescripcion->setObjectName(QStringLiteral("DBMDescripcion"));
    DBMDescripcion->Enlazar(m_enlace, QStringLiteral("descripcion"));
    DBMDescripcion->setMaximumHeight(70);
    forma->addRow(QStringLiteral("Descripción:"), DBMDescripcion);
    DBEValor = new TTarvoFloatEdit(datos);
    DBEValor->setObjectName(QStringLiteral("DBEValor"));
    // The amount accepts 0 to 999999999999 and may not be left null; AAceptarExecute checks for an
    // empty text as well.
    DBEValor->SetMin(0);
    DBEValor->SetMax(999999999999.0);
    DBEValor->SetPermiteNulo(false);
    m_enlace->Enlazar(DBEValor, QStringLiteral("valor"), EnlaceCampos::Tipo::Importe);
    forma->addRow(QStringLiteral("Valor Comparable:"), DBEValor);
    auto *fuente = new QGroupBox(QStringLiteral("Fuente de Información"), datos);
    auto *ff = new QFormLayout(fuente);
    DBENombreFuente = edit(fuente, "DBENombreFuente", "nombreFuente", 100);
    DBETelefonoFuente = edit(fuente, "DBETelefonoFuente", "telefonoFuente", 100);
    DBELinkFuente = edit(fuente, "DBELinkFuente", "linkFuente", 100);
    ff->addRow(QStringLiteral("Nombre:"), DBENombreFuente);
    ff->addRow(QStringLiteral("Teléfono:"), DBETelefonoFuente);
    ff->addRow(QStringLiteral("Link:"), DBELinkFuente);
    ld->addWidget(fuente);
    ld->addStretch(1);

    auto *imagen = new QWidget(PCPaginas);
    PCPaginas->addTab(imagen, QStringLiteral("Imagen de referencia"));
    auto *li = new QVBoxLayout(imagen);
    IImagen = new TVisorImagen(QStringLiteral("Sin imagen de referencia"), imagen);
    IImagen->setObjectName(QStringLiteral("IImagen"));
    li->addWidget(IImagen, 1);
    auto *botones = new QHBoxLayout;
    BCargarImagen = new QToolButton(imagen);
    BCargarImagen->setObjectName(QStringLiteral("BCargarImagen"));
    BCargarImagen->setText(QStringLiteral("Cargar Imagen"));
    BEliminarImagen = new QToolButton(imagen);
    BEliminarImagen->setObjectName(QStringLiteral("BEliminarImagen"));
    BEliminarImagen->setText(QStringLiteral("Eliminar"));
    botones->addWidget(BCargarImagen);
    botones->addWidget(BEliminarImagen);
    botones->addStretch(1);
    li->addLayout(botones);
    connect(BCargarImagen, &QToolButton::clicked, this, &TFInmuebleComparableABM::ACargarImagenExecute);
    connect(BEliminarImagen, &QToolButton::clicked, this, &TFInmuebleComparableABM::AEliminarImagenExecute);
}

// The mode is trimmed and upper-cased, so " m" works as "M". Except for "A", the row must already
// be the current one of the dataset. The module is kept by address and has to outlive the dialog.
void TFInmuebleComparableABM::Inicializar(const QString &modo, TDM_Inmuebles &modulo, const QString &codigo)
{
    m_modo = modo.trimmed().toUpper();
    m_modulo = &modulo;
    m_codigo = codigo.trimmed();
    Dataset &q = modulo.qInmueblesComparables;
    m_enlace->SetDataset(&q);
    try {
        if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nuevo inmueble comparable"));
            q.Agregar();
            if (EmpresaActual) {
                // An id of 0 or less is stored as null. An agency with idLocalidad 0 therefore
                // leaves the locality empty, and AAceptarExecute will ask for it, instead of
                // keeping a key 0.
                auto presetear = [&q](const char *campo, int v) {
                    q.SetValor(QLatin1String(campo), v > 0 ? QVariant(v) : QVariant());
                };
                presetear("idPais", EmpresaActual->idPais);
                presetear("idProvincia", EmpresaActual->idProvincia);
                presetear("idLocalidad", EmpresaActual->idLocalidad);
            }
        } else {
            Panel3->setText(m_modo == QLatin1String("D") ? QStringLiteral("Detalle del inmueble")
                                                         : QStringLiteral("Modificación del inmueble"));
            // Detail mode reads the row without putting it into edit state, so there is nothing to
            // cancel afterwards.
            if (m_modo == QLatin1String("M"))
                q.Editar();
            // Keeping the stored name makes GetRutaImagen return it unchanged when the user
            // accepts without touching the picture.
            m_rutaImagen = q.Valor(QStringLiteral("rutaImagen")).toString();
            if (!m_rutaImagen.isEmpty())
                IImagen->MostrarGuardada(m_codigo, m_rutaImagen, EmpresaDeTrabajo(), Descargas);
        }
        // Read after the presets above, so a new row lists the localities of the agency's
        // province. A row without province passes -1 as the parameter.
        const QVariant provincia = q.Valor(QStringLiteral("idProvincia"));
        qLocalidades.SetParametro(QStringLiteral("idProvincia"), provincia.isNull() ? QVariant(-1) : provincia);
        qLocalidades.Abrir(modulo.ConexionDatos());
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("abrir el inmueble comparable"), e);
    }
    // The controls are filled once the localities are open, so the lookup has its list when it
    // receives the key. This also runs after an error above has been shown.
    m_enlace->Cargar();
    if (m_modo == QLatin1String("D")) {
        for (TDBTarvoEdit *e : {DBEDireccion, DBEPiso, DBEDepto, DBEMedidas, DBESuperficie, DBENombreFuente,
                                DBETelefonoFuente, DBELinkFuente})
            e->setReadOnly(true);
        DBMDescripcion->setReadOnly(true);
        DBEValor->setReadOnly(true);
        DBLLocalidad->setEnabled(false);
        BCargarImagen->setVisible(false);
        BEliminarImagen->setVisible(false);
        MostrarSoloLectura(true);
    }
}

// The chosen picture is only read into memory and shown. No file is written until AAceptarExecute,
// so leaving the dialog before then leaves nothing on disk.
void TFInmuebleComparableABM::ACargarImagenExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    const QString archivo =
        ElegirArchivoParaAbrir(QStringLiteral("Cargar Imagen"), ImagenesInmueble::FiltroArchivos(), {}, this);
    if (archivo.isEmpty())
        return;
    try {
        // An empty folder means the code cannot name one. Finding out now spares the user a
        // failure when accepting.
        if (ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), m_codigo).isEmpty())
            throw ErrorArchivo(QStringLiteral("El código del inmueble (%1) no sirve como carpeta de imágenes.")
                                   .arg(m_codigo));
        // If reading throws, the assignment does not happen, and the picture chosen before stays
        // both pending and on view.
        m_imagen = ImagenesInmueble::LeerImagen(archivo);
        m_nombreElegido = QFileInfo(archivo).fileName();
        IImagen->SetImagen(m_imagen);
    } catch (const std::exception &e) {
        MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
    }
}

void TFInmuebleComparableABM::AEliminarImagenExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    // Both the pending picture and the stored name are dropped, so GetRutaImagen returns an empty
    // name. The file already on disk is not touched here.
    m_imagen = QImage();
    m_rutaImagen.clear();
    IImagen->Limpiar();
}

void TFInmuebleComparableABM::AAceptarExecute()
{
    if (m_modo == QLatin1String("D"))
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // Values still being typed must be confirmed before the checks below; a refusal keeps the
    // dialog open.
    if (!m_enlace->ConfirmarTodo())
        return;
    // The messages are gathered first, so a user who left out address and value sees both at once.
    Validacion v;
    if (DBEDireccion->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar la ubicación del Inmueble."));
    if (DBEValor->text().trimmed().isEmpty())
        v.Agregar(QStringLiteral("- Debe indicar el valor del Inmueble."));
    if (DBLLocalidad->KeyValue().isNull())
        v.Agregar(QStringLiteral("- Debe indicar la localidad del Inmueble."));
    if (!v.Comprobar())
        return;
    // Without a newly loaded picture this step is skipped and m_rutaImagen stays as it was: the
    // stored name, or empty after a deletion.
    if (!m_imagen.isNull()) {
        try {
            // The names in use are passed so that the new file does not take one of them; the
            // returned name, not the proposed one, is the one to keep.
            const QString nombre = ImagenesInmueble::GuardarJpeg(
                m_imagen, ImagenesInmueble::CarpetaDeInmueble(ContextoDeTrabajo::Actual(), m_codigo), ImagenesInmueble::NombrePropuesto(m_nombreElegido),
                CalidadComparable, m_modulo ? m_modulo->NombresDeImagenesEnUso() : QSet<QString>());
            // The module is told of the file right after it is written, since the row that will
            // refer to it has not been posted yet.
            if (m_modulo)
                m_modulo->RegistrarArchivoNuevo(ImagenesInmueble::ArchivoDeImagen(ContextoDeTrabajo::Actual(), m_codigo, nombre));
            m_rutaImagen = nombre;
            // Clearing the pending picture prevents a second write if the slot runs again. On
            // failure it is kept, so "Aceptar" can be pressed again to retry.
            m_imagen = QImage();
        } catch (const std::exception &e) {
            MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
            return;
        }
    }
    accept();
}
