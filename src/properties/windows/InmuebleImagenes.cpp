// The property editor's pages "Imágenes" (main photo, public and private
// pictures, location map, help) and "Internet" (web publication flags, links
// to ads on other portals, classified ad). Picture rows and publication rows
// stay in the editor's data module until "Aceptar"; picture files are written
// as soon as a picture is accepted, and go again if the property is not saved
// (TDM_Inmuebles).
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/windows/InmuebleABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/DescargaImagenes.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/ImagenABM.h"
#include "properties/engine/ImagenesInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/PreviewImagen.h"
#include "properties/windows/PublicacionInmuebleABM.h"
#include "properties/windows/VisorImagen.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/kit/MensajesShell.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The filter code of each kind (TDM_Inmuebles::FiltrarImagenes).
constexpr int FiltroDeTipo[] = {3, 1, 2, 4};

// The label opens nothing by itself: its target is just "#", and a click or a key press makes the
// label emit linkActivated, which the caller connects to the real action. The text is escaped, so
// a character such as & or < shows as typed.
QLabel *enlaceDeImagen(QWidget *padre, const QString &nombre, const QString &texto)
{
    auto *l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()), padre);
    l->setObjectName(nombre);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

// Bold text travels as rich text and is therefore escaped. The other branch hands the text over as
// it is, and QLabel decides by itself whether it looks like rich text, so pass plain sentences
// there. Word wrap lets the long notices follow the width of the page.
QLabel *etiquetaTexto(QWidget *padre, const QString &t, bool negrita = false)
{
    auto *l = new QLabel(negrita ? QStringLiteral("<b>%1</b>").arg(t.toHtmlEscaped()) : t, padre);
    l->setWordWrap(true);
    return l;
}

// Reads a flag of the given row, not of the current one, so loops can inspect the rows without
// moving the dataset and setting off FilaActualCambiada.
bool banderaDeFila(const Dataset &q, int fila, const char *campo)
{
    return LeerBooleano(q.Valor(fila, QLatin1String(campo)), false);
}

// A coordinate as the map service takes it: a decimal number with a point.
QString coordenada(const QVariant &v)
{
    // Twelve significant digits cover a coordinate in full: -58.381592 has two digits before the
    // point and six after it, the precision of the edits, and comes out unchanged. A null value
    // would become 0 here, a valid coordinate, so the caller has to rule out nulls first.
    return QString::number(v.toDouble(), 'g', 12).replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

// ------------------------------------------------------------------ building

void TFInmuebleABM::construirImagenes(QWidget *pagina)
{
    // One downloader serves the four views: MostrarImagen passes it to whichever viewer it fills.
    // It is a child of the window and goes with it.
    Descargas = new DescargadorImagenes(this);
    auto *l = new QVBoxLayout(pagina);
    BAltaMultipleImagenes = BotonDeTexto(pagina, QStringLiteral("BAltaMultipleImagenes"),
                                         QStringLiteral("Agregar varias imágenes"), 90);
    l->addWidget(BAltaMultipleImagenes, 0, Qt::AlignLeft);
    PCImagenes = new QTabWidget(pagina);
    PCImagenes->setObjectName(QStringLiteral("PCImagenes"));
    l->addWidget(PCImagenes, 1);
    const char *const titulos[] = {"Imagen principal", "Imágenes públicas", "Imágenes privadas", "Mapa"};
    const char *const nombres[] = {"TS_ImagenPrincipal", "TS_ImagenesPublicas", "TS_ImagenesPrivadas", "TS_Mapa"};
    // The loop variable is at once the kind, the index into both arrays and the position of the
    // tab. TipoImagenVisible turns the tab index straight back into a kind, so the tabs must keep
    // the order of the enumeration, and a page without pictures, such as the help, has to come
    // after the map.
    for (int t = ImagenPrincipal; t <= ImagenMapa; ++t) {
        auto *sub = new QWidget(PCImagenes);
        sub->setObjectName(QLatin1String(nombres[t]));
        // The titles carry accents in narrow literals and must be decoded as UTF-8; read as
        // Latin-1, "Imágenes" would show two wrong characters in place of the accented one. The
        // object names are plain ASCII.
        PCImagenes->addTab(sub, QString::fromUtf8(titulos[t]));
        construirVistaImagenes(TipoImagen(t), sub);
    }
    auto *ayuda = new QWidget(PCImagenes);
    ayuda->setObjectName(QStringLiteral("TS_AyudaImagenes"));
    PCImagenes->addTab(ayuda, QStringLiteral("Ayuda"));
    construirAyudaImagenes(ayuda);

    PopupImagenesPublicas = new QMenu(this);
    // Taken after the loop above, because that loop creates the grid used below.
    const VistaImagenes &pub = Imagenes[ImagenesPublicas];
    PopupImagenesPublicas->addAction(QStringLiteral("Agregar"), this, &TFInmuebleABM::AAgregarImagenPublicaExecute);
    PopupImagenesPublicas->addAction(QStringLiteral("Modificar"), this,
                                     &TFInmuebleABM::AModificarImagenPublicaExecute);
    PopupImagenesPublicas->addAction(QStringLiteral("Eliminar"), this, &TFInmuebleABM::AEliminarImagenPublicaExecute);
    PopupImagenesPublicas->addSeparator();
    PopupImagenesPublicas->addAction(QStringLiteral("Agregar varias imágenes"), this,
                                     &TFInmuebleABM::AAltaMultipleImagenesExecute);
    pub.grilla->setContextMenuPolicy(Qt::CustomContextMenu);
    // The permission is tested when the menu is asked for, since HabilitarImagenes can change it
    // after the window is built. Item views report the position in viewport coordinates, so the
    // viewport has to do the mapping; mapping from the grid itself would shift the menu by the
    // height of the header.
    connect(pub.grilla, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_editarImagenes && PopupImagenesPublicas)
            PopupImagenesPublicas->popup(Imagenes[ImagenesPublicas].grilla->viewport()->mapToGlobal(pos));
    });

    connect(BAltaMultipleImagenes, &QToolButton::clicked, this, &TFInmuebleABM::AAltaMultipleImagenesExecute);
    // Connected after the tabs are added: the first addTab already makes a page current and emits
    // this signal, which would try to show a picture while the page is still being built. The help
    // tab gives -1 and shows nothing.
    connect(PCImagenes, &QTabWidget::currentChanged, this, [this] {
        const int t = TipoImagenVisible();
        if (t >= 0)
            MostrarImagen(TipoImagen(t));
    });
    // Pictures are loaded when the user reaches this page, so moving among the editor's other
    // pages doesn't fetch them. PCSolapas holds the editor's main pages and must exist before this
    // method runs.
    connect(PCSolapas, &QTabWidget::currentChanged, this, [this](int indice) {
        const int t = TipoImagenVisible();
        if (indice == SolapaImagenes && t >= 0)
            MostrarImagen(TipoImagen(t));
    });
    // A click on a title shows its picture; rows of other kinds stay hidden.
    // Not while a picture row is being written: showing would move to a row
    // of the page's kind, posting the new row empty and writing the new
    // picture over the row moved to.
    connect(&m_dm->qImagenes, &Dataset::FilaActualCambiada, this, [this] {
        if (m_dm->qImagenes.EnEdicion())
            return;
        const int t = TipoImagenVisible();
        // Just the two kinds with a grid react to a change of row. MostrarImagen may itself move
        // to another row and so bring the signal back here, but by then the current row is of the
        // page's kind, filaDeTipo returns it without moving, and the chain ends.
        if ((t == ImagenesPublicas || t == ImagenesPrivadas) && PCSolapas->currentIndex() == SolapaImagenes)
            MostrarImagen(TipoImagen(t));
    });
    // Writing publicarEnWeb moves a row from one grid to the other, so the hidden rows are worked
    // out again after a value changes, without waiting for a reset of the model.
    connect(&m_dm->qImagenes, &Dataset::ValorCambiado, this, [this] { ocultarFilasDeOtroTipo(); });
    connect(&m_dm->qImagenes, &Dataset::DatosCambiados, this, [this] { actualizarBotonesImagenes(); });
}

// Builds the page of one kind and fills its entry in Imagenes. The four pages share the buttons
// and the viewer; just the public and private kinds get a grid, and just the public one gets
// agregarVarias, which is why other methods test those two pointers before using them. The suffix
// makes the object names unique, for example BAgregarImagenPublica and BAgregarMapa.
void TFInmuebleABM::construirVistaImagenes(TipoImagen tipo, QWidget *pagina)
{
    VistaImagenes &v = Imagenes[tipo];
    v.pagina = pagina;
    // The page's layout must stay a QHBoxLayout: construirMapa casts it back to that type to add
    // its box at the right of the picture.
    auto *l = new QHBoxLayout(pagina);
    auto *izquierda = new QVBoxLayout;
    l->addLayout(izquierda, 1);
    const QString sufijo = QString::fromLatin1(
        tipo == ImagenPrincipal ? "ImagenPrincipal" : tipo == ImagenesPublicas ? "ImagenPublica"
                                                  : tipo == ImagenesPrivadas ? "ImagenPrivada"
                                                                             : "Mapa");
    if (tipo == ImagenesPublicas || tipo == ImagenesPrivadas)
        izquierda->addWidget(etiquetaTexto(pagina, QStringLiteral("Doble click sobre la imagen para ampliar")));
    if (tipo == ImagenMapa)
        izquierda->addWidget(
            etiquetaTexto(pagina, QStringLiteral("La imagen del mapa se utiliza en los reportes imprimibles.")));
    auto *botones = new QHBoxLayout;
    v.agregar = BotonDeTexto(pagina, QStringLiteral("BAgregar") + sufijo, QStringLiteral("Agregar"), 90);
    v.modificar = BotonDeTexto(pagina, QStringLiteral("BModificar") + sufijo, QStringLiteral("Modificar"), 90);
    v.eliminar = BotonDeTexto(pagina, QStringLiteral("BEliminar") + sufijo, QStringLiteral("Eliminar"), 90);
    botones->addWidget(v.agregar);
    if (tipo == ImagenesPublicas) {
        v.agregarVarias = BotonDeTexto(pagina, QStringLiteral("BAgregarVariasImagenesPublicas"),
                                       QStringLiteral("Agregar varias imágenes"), 90);
        botones->addWidget(v.agregarVarias);
        connect(v.agregarVarias, &QToolButton::clicked, this, &TFInmuebleABM::AAltaMultipleImagenesExecute);
    }
    botones->addWidget(v.modificar);
    botones->addWidget(v.eliminar);
    botones->addStretch(1);
    izquierda->addLayout(botones);
    v.imagen = new TVisorImagen(QStringLiteral("Sin Imágenes"), pagina);
    v.imagen->setObjectName(QStringLiteral("I") + sufijo);
    v.imagen->setMinimumSize(360, 260);
    izquierda->addWidget(v.imagen, 1);
    // The four viewers share this slot, which finds out from the visible tab which picture was
    // meant.
    connect(v.imagen, &TVisorImagen::DobleClic, this, &TFInmuebleABM::IImagenDblClick);

    if (tipo == ImagenesPublicas || tipo == ImagenesPrivadas) {
        v.grilla = new TDBSortGrid(pagina);
        v.grilla->setObjectName(tipo == ImagenesPublicas ? QStringLiteral("DBSGImagenesPublicas")
                                                         : QStringLiteral("DBSGImagenesPrivadas"));
        // Both grids look at the same dataset and therefore share its current row. What separates
        // public from private is row hiding alone, so a row number means the same row in either
        // grid and in qImagenes.
        v.grilla->SetDataset(&m_dm->qImagenes);
        ColumnaModelo titulo;
        titulo.campo = QStringLiteral("titulo");
        titulo.titulo = QStringLiteral("Título");
        titulo.ancho = 220;
        v.grilla->Modelo()->DefinirColumnas({titulo});
        v.grilla->setMinimumWidth(240);
        v.grilla->setMaximumWidth(320);
        l->addWidget(v.grilla);
        // The rows of the other kinds are hidden again whenever the rows are
        // reloaded (after the view's own reset).
        connect(v.grilla->model(), &QAbstractItemModel::modelReset, this, [this] { ocultarFilasDeOtroTipo(); });
        // Double click is a shortcut for the "Modificar" button, and is ignored while the pictures
        // are locked. The kind is captured by value, because the lambda outlives this call.
        connect(v.grilla, &QAbstractItemView::doubleClicked, this, [this, tipo] {
            if (m_editarImagenes)
                modificarImagen(tipo);
        });
    }
    // Has to come after the page's layout is set and the picture column added to it, as the map
    // box is appended to that layout.
    if (tipo == ImagenMapa)
        construirMapa(pagina);

    switch (tipo) {
    case ImagenPrincipal:
        connect(v.agregar, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarImagenPrincipalExecute);
        connect(v.modificar, &QToolButton::clicked, this, &TFInmuebleABM::AModificarImagenPrincipalExecute);
        connect(v.eliminar, &QToolButton::clicked, this, &TFInmuebleABM::AElimnarImagenPrincipalExecute);
        break;
    case ImagenesPublicas:
        connect(v.agregar, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarImagenPublicaExecute);
        connect(v.modificar, &QToolButton::clicked, this, &TFInmuebleABM::AModificarImagenPublicaExecute);
        connect(v.eliminar, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarImagenPublicaExecute);
        break;
    case ImagenesPrivadas:
        connect(v.agregar, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarImagenPrivadaExecute);
        connect(v.modificar, &QToolButton::clicked, this, &TFInmuebleABM::AModificarImagenPrivadaExecute);
        connect(v.eliminar, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarImagenPrivadaExecute);
        break;
    case ImagenMapa:
        connect(v.agregar, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarMapaExecute);
        connect(v.modificar, &QToolButton::clicked, this, &TFInmuebleABM::AModificarMapaExecute);
        connect(v.eliminar, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarMapaExecute);
        break;
    }
}

// Adds the coordinates box to the map page. The two edits are bound to the property's own columns
// latitud and longitud, not to a picture row, so they can be filled in when there is no map
// picture.
void TFInmuebleABM::construirMapa(QWidget *pagina)
{
    auto *caja = new QGroupBox(QStringLiteral("Google maps"), pagina);
    caja->setObjectName(QStringLiteral("GBGoogleMaps"));
    auto *g = new QGridLayout(caja);
    // The limit is applied on both sides of zero: 90 gives latitudes from -90 to 90, and 180 gives
    // longitudes from -180 to 180. Six decimals is also the precision that coordenada keeps when
    // the map is opened.
    auto coordenadaEdit = [&](const QString &nombre, const QString &columna, double limite) {
        auto *e = new TTarvoFloatEdit(caja);
        e->setObjectName(nombre);
        e->SetDigits(6);
        e->SetMin(-limite);
        e->SetMax(limite);
        m_enlace->Enlazar(e, columna, EnlaceCampos::Tipo::Real);
        return e;
    };
    DBELatitud = coordenadaEdit(QStringLiteral("DBELatitud"), QStringLiteral("latitud"), 90);
    DBELongitud = coordenadaEdit(QStringLiteral("DBELongitud"), QStringLiteral("longitud"), 180);
    g->addWidget(new QLabel(QStringLiteral("Latitud:"), caja), 0, 0);
    g->addWidget(DBELatitud, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Longitud:"), caja), 1, 0);
    g->addWidget(DBELongitud, 1, 1);
    BVerMapa = BotonDeTexto(caja, QStringLiteral("BVerMapa"), QStringLiteral("ver x coordenadas "), 90);
    BVerMapaUbicacion =
        BotonDeTexto(caja, QStringLiteral("BVerMapaUbicacion"), QStringLiteral("ver por dirección"), 90);
    g->addWidget(BVerMapa, 2, 0);
    g->addWidget(BVerMapaUbicacion, 2, 1);
    IVerMapa = enlaceDeImagen(caja, QStringLiteral("IVerMapa"), QStringLiteral("Ver en el mapa"));
    IVerMapa->setToolTip(QStringLiteral("Ver en el mapa"));
    g->addWidget(IVerMapa, 3, 0, 1, 2, Qt::AlignCenter);
    g->setRowStretch(4, 1);
    caja->setMaximumWidth(280);
    // Valid because construirVistaImagenes has already given the page a QHBoxLayout; with another
    // layout type this cast would be undefined behaviour.
    static_cast<QHBoxLayout *>(pagina->layout())->addWidget(caja);
    connect(BVerMapa, &QToolButton::clicked, this, &TFInmuebleABM::AVerMapaExecute);
    connect(BVerMapaUbicacion, &QToolButton::clicked, this, &TFInmuebleABM::AVerMapaUbicacionExecute);
    // The link does the same as "ver por dirección": it searches by the address and doesn't use
    // the coordinates above it. The slot takes no argument, so Qt drops the link text that the
    // signal carries.
    connect(IVerMapa, &QLabel::linkActivated, this, &TFInmuebleABM::AVerMapaUbicacionExecute);
}

// Fixed text with a single active element, the link to the explanation. The page comes after the
// map tab, so TipoImagenVisible gives -1 while it is open and no picture is loaded for it.
void TFInmuebleABM::construirAyudaImagenes(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(etiquetaTexto(pagina, QStringLiteral("SINCRONIZACIÓN DE IMÁGENES"), true));
    l->addWidget(
        etiquetaTexto(pagina, QStringLiteral("Al cargar imágenes desde este sector la misma no se verá reflejada en "
                                             "otras PCs o publicaciones en Internet hasta que las sincronice "
                                             "manualmente.")));
    l->addWidget(
        etiquetaTexto(pagina, QStringLiteral("Para sincronizarlas ingrese al menú Internet -> Listado de imágenes a "
                                             "publicar en la Web.")));
    l->addSpacing(12);
    l->addWidget(etiquetaTexto(pagina, QStringLiteral("NUEVO MECANISMO RECOMENDADO"), true));
    l->addWidget(
        etiquetaTexto(pagina, QStringLiteral("Le recomendamos cargar las imágenes de sus inmuebles desde Vardelia Web "
                                             "App ( menú Internet -> Ingresar a Vardelia Web App ): se publican y se "
                                             "ven en todas sus PCs al instante.")));
    LVerExplicacion =
        enlaceDeImagen(pagina, QStringLiteral("LVerExplicacion"), QStringLiteral("Ver explicación recomendada"));
    l->addWidget(LVerExplicacion);
    l->addStretch(1);
    connect(LVerExplicacion, &QLabel::linkActivated, this, &TFInmuebleABM::Label131Click);
}

// Builds three inner tabs over two sources. The check boxes and the ad text are bound through
// m_enlace to columns of the property itself, while the links to other portals are rows of
// qPublicaciones, shown by a grid and changed by the buttons' slots.
void TFInmuebleABM::construirInternet(QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    PCInternet = new QTabWidget(pagina);
    PCInternet->setObjectName(QStringLiteral("PCInternet"));
    l->addWidget(PCInternet);

    // "Publicación Web"
    auto *web = new QWidget(PCInternet);
    web->setObjectName(QStringLiteral("TS_PublicacionWeb"));
    PCInternet->addTab(web, QStringLiteral("Publicación Web"));
    auto *lw = new QVBoxLayout(web);
    auto *delegar = new QGroupBox(QStringLiteral("Delegar en Vardelia la publicación de su propiedad:"), web);
    auto *ld = new QVBoxLayout(delegar);
    // Creates the box and binds it to its column in one step, so no handler for its clicks is
    // needed here. It doesn't place the box: the caller adds it to a layout.
    auto check = [&](QWidget *padre, const QString &nombre, const QString &titulo, const QString &columna) {
        auto *c = new QCheckBox(titulo, padre);
        c->setObjectName(nombre);
        m_enlace->Enlazar(c, columna);
        return c;
    };
    DBCBPublicarEnWeb = check(delegar, QStringLiteral("DBCBPublicarEnWeb"),
                              QStringLiteral(" Este inmueble será publicado en Internet automáticamente por Vardelia "
                                             "cuando esté disponible."),
                              QStringLiteral("publicarEnWeb"));
    DBCBDestacado = check(delegar, QStringLiteral("DBCBDestacado"),
                          QStringLiteral(" Publicación destacada ( Se muestra en página principal )"),
                          QStringLiteral("destacado"));
    DBCBOportunidad = check(delegar, QStringLiteral("DBCBOportunidad"),
                            QStringLiteral(" Oportunidad ( Se destaca como oportunidad de negocio )"),
                            QStringLiteral("oportunidad"));
    DBCBForzarPublicacion = check(delegar, QStringLiteral("DBCBForzarPublicacion"),
                                  QStringLiteral(" Forzar publicación ( Se publica independientemente del estado "
                                                 "Disponible/Vendido/Alquilado/Etc. )"),
                                  QStringLiteral("forzarPublicacion"));
    for (QCheckBox *c : {DBCBPublicarEnWeb, DBCBDestacado, DBCBOportunidad, DBCBForzarPublicacion})
        ld->addWidget(c);
    ld->addSpacing(8);
    ld->addWidget(etiquetaTexto(
        delegar, QStringLiteral("¿ Dónde se publicarán las propiedades cuando estén disponibles ? "), true));
    ld->addWidget(etiquetaTexto(delegar, QStringLiteral("Clasificados de inmuebles Argentinos - GRATIS")));
    auto *red = new QHBoxLayout;
    red->addWidget(etiquetaTexto(delegar, QStringLiteral("Red Vardelia ")));
    BRedVardelia = BotonDeTexto(delegar, QStringLiteral("BRedVardelia"), QStringLiteral("Ver Red Vardelia"), 90);
    red->addWidget(BRedVardelia);
    red->addStretch(1);
    ld->addLayout(red);
    auto *propia = new QHBoxLayout;
    propia->addWidget(etiquetaTexto(delegar, QStringLiteral("Su propia Web")));
    propia->addWidget(etiquetaTexto(delegar, QStringLiteral("¿ Aún no tiene Web o quiere renovarla?")));
    BQuieroMiWeb = BotonDeTexto(delegar, QStringLiteral("BQuieroMiWeb"), QStringLiteral("¡Quiero mi Web! "), 90);
    propia->addWidget(BQuieroMiWeb);
    propia->addStretch(1);
    ld->addLayout(propia);
    ld->addWidget(
        etiquetaTexto(delegar, QStringLiteral("Nota: El inmueble estará publicado mientras se encuentre disponible, al "
                                              "alquilar o vender el inmueble automáticamente se retirará de "
                                              "internet. ")));
    lw->addWidget(delegar);
    lw->addStretch(1);
    connect(BRedVardelia, &QToolButton::clicked, this, &TFInmuebleABM::AIrARedVardeliaExecute);
    connect(BQuieroMiWeb, &QToolButton::clicked, this, &TFInmuebleABM::AQuieroMiWebExecute);

    // "Links externos"
    auto *links = new QWidget(PCInternet);
    links->setObjectName(QStringLiteral("TS_LinksExternos"));
    PCInternet->addTab(links, QStringLiteral("Links externos"));
    auto *ll = new QVBoxLayout(links);
    auto *detallar = new QGroupBox(QStringLiteral("Detallar dónde hay otros recursos del inmueble:"), links);
    auto *lde = new QVBoxLayout(detallar);
    lde->addWidget(
        etiquetaTexto(detallar, QStringLiteral("Desde aquí podría definir links externos donde tiene publicado el "
                                               "inmueble o más detalles del mismo ( videos youtube, álbum facebook, "
                                               "google maps, etc. )")));
    auto *botones = new QHBoxLayout;
    BAgregarPublicacion = BotonDeTexto(detallar, QStringLiteral("BAgregarPublicacion"), QStringLiteral("Agregar"), 90);
    BEliminarPublicacion =
        BotonDeTexto(detallar, QStringLiteral("BEliminarPublicacion"), QStringLiteral("Eliminar"), 90);
    BIrALaPublicacion =
        BotonDeTexto(detallar, QStringLiteral("BIrALaPublicacion"), QStringLiteral("Ir a la publicación"), 90);
    for (QToolButton *b : {BAgregarPublicacion, BEliminarPublicacion, BIrALaPublicacion})
        botones->addWidget(b);
    botones->addStretch(1);
    lde->addLayout(botones);
    DBGPublicaciones = new TDBSortGrid(detallar);
    DBGPublicaciones->setObjectName(QStringLiteral("DBGPublicaciones"));
    // The grid's current row is the dataset's current row, and that is what "Eliminar" and "Ir a
    // la publicación" work on.
    DBGPublicaciones->SetDataset(&m_dm->qPublicaciones);
    ColumnaModelo portal, link;
    portal.campo = QStringLiteral("portal");
    portal.titulo = QStringLiteral("Portal");
    portal.ancho = 200;
    link.campo = QStringLiteral("link");
    link.titulo = QStringLiteral("Link");
    link.ancho = 520;
    DBGPublicaciones->Modelo()->DefinirColumnas({portal, link});
    lde->addWidget(DBGPublicaciones, 1);
    ll->addWidget(detallar, 1);
    connect(BAgregarPublicacion, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarPublicacionExecute);
    connect(BEliminarPublicacion, &QToolButton::clicked, this, &TFInmuebleABM::AEliminarPublicacionExecute);
    connect(BIrALaPublicacion, &QToolButton::clicked, this, &TFInmuebleABM::AIrAlaPublicacionExecute);
    // The picture method also sets the publication buttons, so one call refreshes both pages. It
    // uses widgets of both, hence the two pages must be built before either dataset reports
    // changes.
    connect(&m_dm->qPublicaciones, &Dataset::DatosCambiados, this, [this] { actualizarBotonesImagenes(); });

    // "Clasificados"
    auto *clasificados = new QWidget(PCInternet);
    clasificados->setObjectName(QStringLiteral("TS_Clasificados"));
    PCInternet->addTab(clasificados, QStringLiteral("Clasificados"));
    auto *lc = new QVBoxLayout(clasificados);
    auto *aviso = new QGroupBox(QStringLiteral("Aviso:"), clasificados);
    auto *la = new QVBoxLayout(aviso);
    DBMAviso = new TDBTarvoMemo(aviso);
    DBMAviso->setObjectName(QStringLiteral("DBMAviso"));
    DBMAviso->Enlazar(m_enlace, QStringLiteral("aviso"));
    la->addWidget(DBMAviso, 1);
    DBCBPublicarEnDiario = check(aviso, QStringLiteral("DBCBPublicarEnDiario"),
                                 QStringLiteral(" Este inmueble será publicado en avisos clasificados"),
                                 QStringLiteral("publicarEnDiario"));
    la->addWidget(DBCBPublicarEnDiario);
    lc->addWidget(aviso, 1);
}

// ------------------------------------------------------------------ showing

int TFInmuebleABM::TipoImagenVisible() const
{
    // Gives -1 in two cases: the tabs don't exist yet, or the help tab is current. With four
    // picture kinds the help is tab 4, one past the map at 3. Callers must test for -1 before
    // casting to TipoImagen.
    const int i = PCImagenes ? PCImagenes->currentIndex() : -1;
    return (i >= ImagenPrincipal && i <= ImagenMapa) ? i : -1;
}

// Splits the rows between the two grids by publicarEnWeb alone. A main photo or a map, which
// escribirImagen stores with publicarEnWeb 1, therefore stays unhidden in the public grid and is
// hidden in the private one. Hiding belongs to the view and is lost when the model resets, so this
// runs again after each reset.
void TFInmuebleABM::ocultarFilasDeOtroTipo()
{
    const Dataset &q = m_dm->qImagenes;
    for (TipoImagen t : {ImagenesPublicas, ImagenesPrivadas}) {
        TDBSortGrid *g = Imagenes[t].grilla;
        if (!g)
            continue;
        for (int i = 0; i < q.CantidadFilas(); ++i) {
            const bool publica = banderaDeFila(q, i, "publicarEnWeb");
            g->setRowHidden(i, t == ImagenesPublicas ? !publica : publica);
        }
    }
}

// Finds the row that a page should work on, with two side effects: it sets the data module's
// filter to the kind and may move the dataset. The current row wins if it is of the kind,
// otherwise the first match is taken. With row 0 private and rows 1 and 2 public, asking for
// public gives 2 if the current row is 2, and moves to 1 if it is 0. The result is -1 when the
// dataset is closed or nothing matches.
int TFInmuebleABM::filaDeTipo(TipoImagen tipo)
{
    Dataset &q = m_dm->qImagenes;
    // The filter must be set before ImagenVisible is asked, as that answer depends on it. The
    // codes don't follow the order of the kinds: the main photo, kind 0, uses filter 3, and the
    // public pictures, kind 1, use filter 1.
    m_dm->FiltrarImagenes(FiltroDeTipo[tipo]);
    if (!q.Abierto())
        return -1;
    if (q.FilaActual() >= 0 && m_dm->ImagenVisible(q.FilaActual()))
        return q.FilaActual();
    for (int i = 0; i < q.CantidadFilas(); ++i) {
        if (m_dm->ImagenVisible(i)) {
            // The move makes the found row the current one, so a later edit or deletion in
            // escribirImagen or eliminarImagen falls on the row being shown.
            q.IrA(i);
            return i;
        }
    }
    return -1;
}

// The common refresh of a page, called after a tab or row change and after each add, edit or
// deletion. It picks the row, hides the rows of the other grid, fills or clears the viewer and
// sets the buttons, so callers needn't do any of these themselves.
void TFInmuebleABM::MostrarImagen(TipoImagen tipo)
{
    VistaImagenes &v = Imagenes[tipo];
    const int fila = filaDeTipo(tipo);
    ocultarFilasDeOtroTipo();
    if (fila < 0) {
        v.imagen->Limpiar();
    } else {
        // The row holds just a file name; the viewer needs the property's code and the company as
        // well to locate the picture, and the downloader to fetch it.
        const QString nombre = m_dm->qImagenes.Valor(fila, QStringLiteral("ruta")).toString();
        v.imagen->MostrarGuardada(m_dm->Codigo(), nombre, EmpresaDeTrabajo(), Descargas);
    }
    actualizarBotonesImagenes();
}

// Opens the picture of the visible page in a modal preview. It changes no data, so unlike the
// double click on a grid it also works while the pictures are locked.
void TFInmuebleABM::IImagenDblClick()
{
    const int t = TipoImagenVisible();
    if (t < 0)
        return;
    const int fila = filaDeTipo(TipoImagen(t));
    if (fila < 0)
        return;
    TFPreviewImagen vista(this);
    vista.MostrarImagen(m_dm->qImagenes.Valor(fila, QStringLiteral("ruta")).toString(), m_dm->Codigo());
    Modal::Ejecutar(vista);
}

// Derives the state of the buttons from the rows and the permissions each time, keeping no state
// of its own, so it can be called after any change. It leaves early until the picture tabs exist.
void TFInmuebleABM::actualizarBotonesImagenes()
{
    if (!PCImagenes)
        return;
    const bool editar = puedeGuardar() && m_editarImagenes;
    const Dataset &q = m_dm->qImagenes;
    for (int t = ImagenPrincipal; t <= ImagenMapa; ++t) {
        VistaImagenes &v = Imagenes[t];
        bool hay = false;
        // The search stops at the first row of the kind, and a closed dataset counts as having
        // none. It reads the flags directly and not through filaDeTipo, which would change the
        // filter and could move the current row.
        for (int i = 0; q.Abierto() && i < q.CantidadFilas() && !hay; ++i) {
            switch (t) {
            case ImagenPrincipal: hay = banderaDeFila(q, i, "fotoPrincipal"); break;
            case ImagenesPublicas: hay = banderaDeFila(q, i, "publicarEnWeb"); break;
            case ImagenesPrivadas: hay = !banderaDeFila(q, i, "publicarEnWeb"); break;
            default: hay = banderaDeFila(q, i, "mapa"); break;
            }
        }
        v.agregar->setEnabled(editar);
        v.modificar->setEnabled(editar && hay);
        v.eliminar->setEnabled(editar && hay);
        if (v.agregarVarias)
            v.agregarVarias->setEnabled(editar);
    }
    BAltaMultipleImagenes->setEnabled(editar);
    const bool publicaciones = m_dm->qPublicaciones.Abierto() && !m_dm->qPublicaciones.Vacio();
    // The publication buttons depend on puedeGuardar but not on m_editarImagenes, because pictures
    // and links are locked separately. Going to a link changes nothing, so a row to go to is
    // enough.
    BAgregarPublicacion->setEnabled(puedeGuardar());
    BEliminarPublicacion->setEnabled(puedeGuardar() && publicaciones);
    BIrALaPublicacion->setEnabled(publicaciones);
    // With the pictures locked, the button is hidden and not just greyed when there is no link.
    // HabilitarPublicaciones applies the same condition when it locks the page.
    if (!m_editarImagenes)
        BIrALaPublicacion->setVisible(publicaciones);
}

// --------------------------------------------------------------- permissions

namespace {

// The notice shown when the agency loads its pictures through the maker's web
// application instead.
void avisarAplicacionWeb()
{
    const QString video = EnlacesInmueble::VideoImagenes();
    const QStringList lineas{QStringLiteral("Para cargar sus imágenes de un modo más sencillo y optimizado, debe "
                                            "utilizar el nuevo mecanismo: Menú \"Internet -> Ingresar a Vardelia Web "
                                            "App\"."),
                             QString(), QStringLiteral("En este link, podrá ver una explicación detallada:"), video,
                             QString()};
    MostrarReporte(AgregarContactoSoporte(lineas), video);
}

} // namespace

// More than a query: when the company may not add pictures, it shows the notice before returning
// false. Callers simply leave without a message of their own, and it shouldn't be used to work out
// the state of a button, as the notice would pop up on each refresh.
bool TFInmuebleABM::PermiteImagenesPublicas()
{
    if (!ParametrosEmpresa.permiteAltaImagenesPublicas)
        avisarAplicacionWeb();
    return ParametrosEmpresa.permiteAltaImagenesPublicas;
}

// Same behaviour as the public variant, under a separate company parameter, so an agency can be
// allowed one kind and not the other.
bool TFInmuebleABM::PermiteImagenesPrivadas()
{
    if (!ParametrosEmpresa.permiteAltaImagenesPrivadas)
        avisarAplicacionWeb();
    return ParametrosEmpresa.permiteAltaImagenesPrivadas;
}

// ------------------------------------------------------------ picture rows

bool TFInmuebleABM::hayTipoElegido()
{
    // A new picture needs the property's code, which goes to the dialog and names the folder in
    // the multiple upload. Both the type and the code must be present; otherwise the user is told
    // and the caller has to stop.
    if (!DBMLCBTipo->Texto().isEmpty() && !m_dm->Codigo().isEmpty())
        return true;
    MensajeInformacion(QStringLiteral("Por favor seleccione un tipo de inmueble"));
    return false;
}

// Called after Inicializar and before the dialog is run. The mode fits the dialog to the kind; the
// flags finally stored are decided in escribirImagen, not here.
void TFInmuebleABM::prepararDialogoImagen(TFImagenABM &dialogo, TipoImagen tipo) const
{
    dialogo.SetModulo(m_dm);
    switch (tipo) {
    case ImagenPrincipal: dialogo.ModoImagenPrincipal(); break;
    case ImagenesPublicas: dialogo.ModoImagenPublica(); break;
    case ImagenesPrivadas: dialogo.ModoImagenPrivada(); break;
    case ImagenMapa: dialogo.ModoUbicacion(); break;
    }
}

// Writes the accepted dialog into a row. Mode 'A' appends one; any other mode edits the dataset's
// current row, so the caller must first move to the right one. From Agregar or Editar until
// Publicar the dataset is in edit, which is what keeps the row-change handler from showing another
// picture midway.
void TFInmuebleABM::escribirImagen(TipoImagen tipo, const TFImagenABM &dialogo, QChar modo)
{
    Dataset &q = m_dm->qImagenes;
    const bool nueva = modo == QLatin1Char('A');
    if (nueva)
        q.Agregar();
    else
        q.Editar();
    q.SetValor(QStringLiteral("titulo"), dialogo.GetTitulo());
    const QString origen = dialogo.GetRutaOrigen();
    // With no source the column is set to null and not to an empty text.
    q.SetValor(QStringLiteral("rutaOrigen"), origen.isEmpty() ? QVariant() : QVariant(origen));
    q.SetValor(QStringLiteral("ruta"), dialogo.GetRuta());
    // The flags each kind writes; the map flag only by the map (and on new
    // rows, which start without it).
    switch (tipo) {
    case ImagenPrincipal:
        q.SetValor(QStringLiteral("fotoPrincipal"), 1);
        q.SetValor(QStringLiteral("publicarEnWeb"), 1);
        break;
    case ImagenesPublicas:
        // This is the one kind where the user decides the main photo flag in the dialog; the other
        // three have it fixed, at 1 for the main photo and 0 for private pictures and the map.
        q.SetValor(QStringLiteral("fotoPrincipal"), dialogo.GetFotoPrincipal() ? 1 : 0);
        q.SetValor(QStringLiteral("publicarEnWeb"), 1);
        break;
    case ImagenesPrivadas:
        q.SetValor(QStringLiteral("fotoPrincipal"), 0);
        q.SetValor(QStringLiteral("publicarEnWeb"), 0);
        break;
    case ImagenMapa:
        q.SetValor(QStringLiteral("fotoPrincipal"), 0);
        q.SetValor(QStringLiteral("publicarEnWeb"), 1);
        q.SetValor(QStringLiteral("mapa"), 1);
        break;
    }
    if (nueva && tipo != ImagenMapa)
        q.SetValor(QStringLiteral("mapa"), 0);
    // Any write clears the flag, in edits too: a row that had 1 goes back to 0 after a change of
    // title alone.
    q.SetValor(QStringLiteral("sincronizada"), 0);
    // Audit fields are filled while the row is still in edit, with the mode telling a new row from
    // a changed one; after Publicar it would be too late to include them in the same write.
    CompletarAuditoria(q, modo);
    q.Publicar();
}

// Passes a series of checks before opening the dialog: the locks stop it silently, the rest tell
// the user why. The main photo counts as public for the company's permission, while the map needs
// neither permission. A cancelled dialog leaves the dataset without a new row, as the row is added
// only after it is accepted.
void TFInmuebleABM::agregarImagen(TipoImagen tipo)
{
    if (!puedeGuardar() || !m_editarImagenes)
        return;
    if ((tipo == ImagenPrincipal || tipo == ImagenesPublicas) && !PermiteImagenesPublicas())
        return;
    if (tipo == ImagenesPrivadas && !PermiteImagenesPrivadas())
        return;
    if (!hayTipoElegido())
        return;
    // Asked for before the checks that follow because it also sets the filter to this kind. A
    // result of -1 is normal here: it means this is the first picture of the kind.
    const int fila = filaDeTipo(tipo);
    if (tipo == ImagenPrincipal && m_dm->HayFotoPrincipal()) {
        MensajeInformacion(QStringLiteral("Solo se puede agregar una imagen principal para el inmueble."));
        return;
    }
    if (tipo == ImagenMapa && m_dm->HayMapa()) {
        MensajeInformacion(QStringLiteral("Solo se puede agregar una imagen mapa para el inmueble."));
        return;
    }
    const Dataset &q = m_dm->qImagenes;
    TFImagenABM dialogo(this);
    // A new picture starts with no title, source or file. The two flags are copied from the kind's
    // current row, if there is one, and are false otherwise; escribirImagen sets the final ones
    // according to the kind.
    dialogo.Inicializar(QStringLiteral("A"), QString(), QString(), QString(), m_dm->Codigo(),
                        fila >= 0 && banderaDeFila(q, fila, "fotoPrincipal"),
                        fila >= 0 && banderaDeFila(q, fila, "publicarEnWeb"));
    prepararDialogoImagen(dialogo, tipo);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    escribirImagen(tipo, dialogo, QLatin1Char('A'));
    MostrarImagen(tipo);
}

// Edits the row the page is showing. It checks the locks but not the company's permissions, which
// limit adding and not changing. With no row of the kind it returns without a message.
void TFInmuebleABM::modificarImagen(TipoImagen tipo)
{
    if (!puedeGuardar() || !m_editarImagenes)
        return;
    const int fila = filaDeTipo(tipo);
    if (fila < 0)
        return;
    const Dataset &q = m_dm->qImagenes;
    TFImagenABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("M"), q.Valor(fila, QStringLiteral("titulo")).toString(),
                        q.Valor(fila, QStringLiteral("rutaOrigen")).toString(),
                        q.Valor(fila, QStringLiteral("ruta")).toString(), m_dm->Codigo(),
                        banderaDeFila(q, fila, "fotoPrincipal"), banderaDeFila(q, fila, "publicarEnWeb"));
    prepararDialogoImagen(dialogo, tipo);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The dialog runs its own event loop, during which the current row could change. Going back to
    // the remembered row makes sure that escribirImagen, which edits the current one, writes over
    // the picture that was opened.
    m_dm->qImagenes.IrA(fila);
    escribirImagen(tipo, dialogo, QLatin1Char('M'));
    MostrarImagen(tipo);
}

// Removes the row after confirmation; this method itself does nothing with the picture file.
void TFInmuebleABM::eliminarImagen(TipoImagen tipo)
{
    if (!puedeGuardar() || !m_editarImagenes)
        return;
    const int fila = filaDeTipo(tipo);
    if (fila < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la imagen seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    // As in modificarImagen, the row is selected again after the question, because Borrar acts on
    // the current one.
    m_dm->qImagenes.IrA(fila);
    m_dm->qImagenes.Borrar();
    // After the deletion the current row may be of another kind or not exist. This finds the next
    // picture of the page, or clears the viewer if that was the last.
    MostrarImagen(tipo);
}

// These slots only fix the kind. The buttons and the public pictures' context menu connect to the
// same ones, so checks belong in the three shared methods, where each way in passes through them.
void TFInmuebleABM::AAgregarImagenPrincipalExecute() { agregarImagen(ImagenPrincipal); }
void TFInmuebleABM::AModificarImagenPrincipalExecute() { modificarImagen(ImagenPrincipal); }
void TFInmuebleABM::AElimnarImagenPrincipalExecute() { eliminarImagen(ImagenPrincipal); }
void TFInmuebleABM::AAgregarImagenPublicaExecute() { agregarImagen(ImagenesPublicas); }
void TFInmuebleABM::AModificarImagenPublicaExecute() { modificarImagen(ImagenesPublicas); }
void TFInmuebleABM::AEliminarImagenPublicaExecute() { eliminarImagen(ImagenesPublicas); }
void TFInmuebleABM::AAgregarImagenPrivadaExecute() { agregarImagen(ImagenesPrivadas); }
void TFInmuebleABM::AModificarImagenPrivadaExecute() { modificarImagen(ImagenesPrivadas); }
void TFInmuebleABM::AEliminarImagenPrivadaExecute() { eliminarImagen(ImagenesPrivadas); }
void TFInmuebleABM::AAgregarMapaExecute() { agregarImagen(ImagenMapa); }
void TFInmuebleABM::AModificarMapaExecute() { modificarImagen(ImagenMapa); }
void TFInmuebleABM::AEliminarMapaExecute() { eliminarImagen(ImagenMapa); }

// Adds several public pictures without a dialog for each. Every file is handled on its own: one
// that fails is reported and skipped, and those already added stay. The new rows are ordinary
// public ones, never the main photo or the map.
void TFInmuebleABM::AAltaMultipleImagenesExecute()
{
    if (!puedeGuardar() || !m_editarImagenes)
        return;
    if (!PermiteImagenesPublicas() || !hayTipoElegido())
        return;
    const QStringList archivos = ElegirArchivosParaAbrir(QStringLiteral("Agregar varias imágenes"),
                                                         ImagenesInmueble::FiltroArchivos(), {}, this);
    if (archivos.isEmpty())
        return;
    const QString codigo = m_dm->Codigo();
    const QString carpeta = ImagenesInmueble::CarpetaDeInmueble(m_dm->Contexto(), codigo);
    Dataset &q = m_dm->qImagenes;
    {
        // The block exists to limit this object's life: it is destroyed at the closing brace,
        // before the picture is shown.
        CursorEspera espera;
        for (int i = 0; i < archivos.size(); ++i) {
            const QString &archivo = archivos.at(i);
            QString nombre;
            try {
                // Thrown inside the loop's try so that it is reported like any other failure. As
                // the folder is the same for all, an unusable code gives one message for each file
                // chosen.
                if (carpeta.isEmpty())
                    throw ErrorArchivo(
                        QStringLiteral("El código del inmueble (%1) no sirve como carpeta de imágenes.").arg(codigo));
                // The names in use are asked for again on each turn, after the earlier rows have
                // been posted. The name to store is the one returned, not the one proposed: two
                // files called foto.jpg from different folders propose the same name.
                nombre = ImagenesInmueble::GuardarJpeg(ImagenesInmueble::LeerImagen(archivo), carpeta,
                                                       ImagenesInmueble::NombrePropuesto(archivo),
                                                       ImagenesInmueble::CalidadJpeg(m_dm->Contexto()),
                                                       m_dm->NombresDeImagenesEnUso());
            } catch (const std::exception &e) {
                MensajeInformacion(QStringLiteral("No se pudo cargar la imagen: : ") + TextoDeError(e));
                continue;
            }
            // The row only once its file is written.
            m_dm->RegistrarArchivoNuevo(ImagenesInmueble::ArchivoDeImagen(m_dm->Contexto(), codigo, nombre));
            q.Agregar();
            // The number is the file's position in the selection, starting at 0, and failures
            // leave gaps: with three files and the second unreadable, the titles are "Imagen 0"
            // and "Imagen 2".
            q.SetValor(QStringLiteral("titulo"), QStringLiteral("Imagen %1").arg(i));
            // Keeps the file name without its folder, cut to its first 100 characters.
            q.SetValor(QStringLiteral("rutaOrigen"), QFileInfo(archivo).fileName().left(100));
            q.SetValor(QStringLiteral("ruta"), nombre);
            q.SetValor(QStringLiteral("publicarEnWeb"), 1);
            q.SetValor(QStringLiteral("fotoPrincipal"), 0);
            q.SetValor(QStringLiteral("mapa"), 0);
            q.SetValor(QStringLiteral("sincronizada"), 0);
            CompletarAuditoria(q, QLatin1Char('A'));
            // Posted before the next file is read, so no row is left in edit if that file fails.
            q.Publicar();
        }
    }
    MostrarImagen(ImagenesPublicas);
}

// ------------------------------------------------------------------ the map

void TFInmuebleABM::AVerMapaExecute()
{
    // Takes in what is still being typed in the edits, so that the values read next are those on
    // the screen.
    m_enlace->ConfirmarTodo();
    const QVariant latitud = valor(QStringLiteral("latitud"));
    const QVariant longitud = valor(QStringLiteral("longitud"));
    // Both are required. A missing one would be converted to 0 and open the map at a wrong but
    // valid place.
    if (latitud.isNull() || longitud.isNull()) {
        MensajeInformacion(QStringLiteral("Por favor ingrese coordenadas válidas."));
        return;
    }
    // Latitude goes first, then a comma, for example "-34.603722,-58.381592". The comma separates
    // the two numbers, which is why neither may use it as its decimal sign.
    AbrirDireccion(EnlacesInmueble::DireccionMapa(coordenada(latitud) + QLatin1Char(',') + coordenada(longitud)),
                   EsquemasWeb);
}

// Searches by the texts now in the controls, saved or not, in the order address, country,
// province, locality. Empty parts keep their separators: with no address the query begins with ",
// ".
void TFInmuebleABM::AVerMapaUbicacionExecute()
{
    const QString consulta = DBEDireccion->text().trimmed() + QStringLiteral(", ") + DBLPais->Texto()
                             + QStringLiteral(", ") + DBLProvincia->Texto() + QStringLiteral(", ")
                             + DBLLocalidad->Texto();
    AbrirDireccion(EnlacesInmueble::DireccionMapa(consulta), EsquemasWeb);
}

// ------------------------------------------------------------ publications

void TFInmuebleABM::AAgregarPublicacionExecute()
{
    // Unlike the picture methods, this one doesn't look at m_editarImagenes, as links have their
    // own lock. The row is added after the dialog is accepted, so cancelling leaves nothing
    // behind.
    if (!puedeGuardar())
        return;
    TFPublicacionInmuebleABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("A"));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    Dataset &q = m_dm->qPublicaciones;
    q.Agregar();
    q.SetValor(QStringLiteral("portal"), dialogo.GetPortal());
    q.SetValor(QStringLiteral("link"), dialogo.GetLink());
    CompletarAuditoria(q, QLatin1Char('A'));
    q.Publicar();
}

// Works on the row selected in the grid. A closed dataset or no selection ends it without a
// message, before the question is asked.
void TFInmuebleABM::AEliminarPublicacionExecute()
{
    Dataset &q = m_dm->qPublicaciones;
    if (!puedeGuardar() || !q.Abierto() || q.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la publicación seleccionada ?"))
        != ServicioMensajes::Si)
        return;
    q.Borrar();
}

// Reads the selected row and changes nothing, so it doesn't require puedeGuardar and also serves a
// property opened just for viewing.
void TFInmuebleABM::AIrAlaPublicacionExecute()
{
    const Dataset &q = m_dm->qPublicaciones;
    if (!q.Abierto() || q.FilaActual() < 0)
        return;
    const QString link = q.Valor(QStringLiteral("link")).toString();
    // Only web addresses: a link of another kind could run a program.
    if (!DireccionPermitida(link, EsquemasWeb).isValid()) {
        // The rejected link is shown in the message, so the user can see what has to be corrected
        // in the row.
        MensajeInformacion(QStringLiteral("El link de la publicación no es una dirección web (http o https): ") + link);
        return;
    }
    AbrirDireccion(link, EsquemasWeb);
}

void TFInmuebleABM::AIrARedVardeliaExecute()
{
    AbrirPaginaVardelia(PaginasVardelia::Portal());
}

void TFInmuebleABM::AQuieroMiWebExecute()
{
    AbrirPaginaVardelia(EnlacesInmueble::OfertaWeb());
}

// One message covers both failures, no address available and an address that couldn't be opened.
// The test for empty comes first, so AbrirDireccion isn't called without an address.
void TFInmuebleABM::Label131Click()
{
    const QString video = EnlacesInmueble::VideoImagenes();
    if (video.isEmpty() || !AbrirDireccion(video, EsquemasWeb))
        MensajeInformacion(TextoConWebVardelia(QStringLiteral("No fue posible acceder al link relacionado")));
}

// ------------------------------------------------------------------ locks

void TFInmuebleABM::HabilitarImagenes(bool habilitar)
{
    // The flag does the real locking: the add, edit and delete methods and the grids' double click
    // test it, while hiding the buttons below just keeps the window consistent with it.
    m_editarImagenes = habilitar;
    for (VistaImagenes &v : Imagenes) {
        // agregarVarias exists for the public pictures alone, so the pointers are tested.
        for (QToolButton *b : {v.agregar, v.modificar, v.eliminar, v.agregarVarias})
            if (b)
                b->setVisible(habilitar);
        if (v.grilla && !habilitar)
            v.grilla->setMinimumHeight(290);
    }
    BAltaMultipleImagenes->setVisible(habilitar);
    // Stops the grid from asking for its context menu. The grid is used without a test here, so
    // the pages must be built before this method is called.
    if (!habilitar)
        Imagenes[ImagenesPublicas].grilla->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only and not disabled: the coordinates can still be selected and copied, and the map
    // can still be opened with them.
    DBELatitud->setReadOnly(!habilitar);
    DBELongitud->setReadOnly(!habilitar);
}

// Locks the web publication data apart from the pictures. Check boxes have no read-only state and
// are disabled instead; the texts stay selectable. It also covers DBETitulo, an edit that isn't
// created on this page.
void TFInmuebleABM::HabilitarPublicaciones(bool habilitar)
{
    BAgregarPublicacion->setVisible(habilitar);
    BEliminarPublicacion->setVisible(habilitar);
    for (QCheckBox *c : {DBCBPublicarEnWeb, DBCBDestacado, DBCBOportunidad, DBCBForzarPublicacion, DBCBPublicarEnDiario})
        c->setEnabled(habilitar);
    DBMAviso->setReadOnly(!habilitar);
    DBETitulo->setReadOnly(!habilitar);
    // When locked, the button stays visible only if there is a link to follow. When unlocking, its
    // visibility is left as it was, and actualizarBotonesImagenes takes care of enabling it.
    if (!habilitar)
        BIrALaPublicacion->setVisible(m_dm->qPublicaciones.Abierto() && !m_dm->qPublicaciones.Vacio());
}
