// The data pages of the property editor: location and address, the feature
// page of the type's group, the free description, and the private details.
#include "properties/windows/InmuebleABM.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/windows/AltaGeografia.h"
#include "properties/engine/CaracteristicasInmueble.h"
#include "properties/engine/MDInmuebles.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "shell/kit/ModuloDatos.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The feature pages, in the order of PCDetalles: the page of group n is at
// index n ("Detalles" at 0 serves any unknown group). The flats' sub-pages
// have numbers of their own.
enum Pagina {
    // Values 0 to 5 are at once the order in which construirDetalles adds the pages to PCDetalles
    // and the group numbers that mostrarGrupoDetalles accepts. Moving or renumbering a page means
    // changing those places together.
    PaginaDetalles = 0,
    PaginaCasas = 1,
    PaginaDeptos = 2,
    PaginaTerreno = 3,
    PaginaCampo = 4,
    PaginaCochera = 5,
    // Kept outside 0 to 5 because these are not indexes of PCDetalles. They serve as keys for
    // finding the container in construirDetalles and as part of control names such as
    // "DB21_tipoCocina".
    PaginaDeptosDetalles = 21,
    PaginaDeptosSuperficie = 22,
    PaginaDeptosEdificio = 23,
};

// One control of a feature page: which page and box it sits in, its caption
// and the column of Inmuebles it edits. The kind of control follows from the
// column: a check box for a flag, a choice list for a coded column, a number
// edit for counts, surfaces and amounts, a text edit for texts. Several pages
// edit the same columns; every control of a column shows the same value.
struct ControlDeColumna {
    // A Pagina value; it must have a container in construirDetalles, or the control has no parent
    // to go to.
    int pagina;
    // Title of the group box. Rows with the same page and title share one box; an empty title puts
    // the control straight onto the page, as the flats' sub-pages do.
    const char *caja;
    // Read as UTF-8, since many captions carry accents. For a flag it becomes the check box's own
    // text, for the others a label beside the control.
    const char *rotulo;
    // Matched without regard to case against the column table and the list table, and passed as it
    // is to the binding.
    const char *columna;
};

// The order matters. A box is created when its title first appears on a page, and takes the next
// free place there; controls then fill their box in row order. On the houses page this gives
// "Cantidad de:" and "Cuenta con:" on the first line, "Superficie:" and "Detalles:" on the second.
// Moving a row can therefore move a whole box. A column may appear on several pages, but twice on
// one page would produce two controls with the same object name.
const ControlDeColumna ControlesCaracteristicas[] = {
    // "Detalles": any type without group
    {PaginaDetalles, "Cantidad de:", "Baños:", "cantBanios"},
    {PaginaDetalles, "Cantidad de:", "Dormitorios:", "cantDormitorios"},
    {PaginaDetalles, "Cantidad de:", "Suites:", "cantSuite"},
    {PaginaDetalles, "Cantidad de:", "Antigüedad (Años):", "antiguedad"},
    {PaginaDetalles, "Superficie:", "Propia:", "supPropia"},
    {PaginaDetalles, "Superficie:", "Cubierta:", "supCubierta"},
    {PaginaDetalles, "Superficie:", "Descubierta:", "supDesc"},
    {PaginaDetalles, "Superficie:", "Terreno:", "supTerreno"},
    {PaginaDetalles, "Cuenta con:", " Cocina", "cocina"},
    {PaginaDetalles, "Cuenta con:", " Lavadero", "lavadero"},
    {PaginaDetalles, "Cuenta con:", " Comedor", "comedor"},
    {PaginaDetalles, "Cuenta con:", " Terraza", "terraza"},
    {PaginaDetalles, "Cuenta con:", " Jardín", "jardin"},
    {PaginaDetalles, "Cuenta con:", " Armario", "armario"},
    {PaginaDetalles, "Cuenta con:", " Calefacción", "calefaccion"},
    {PaginaDetalles, "Cuenta con:", " Muebles", "muebles"},
    {PaginaDetalles, "Cuenta con:", " Luz", "luz"},
    {PaginaDetalles, "Cuenta con:", " Agua", "agua"},
    {PaginaDetalles, "Cuenta con:", " Gas", "gas"},
    {PaginaDetalles, "Cuenta con:", " Aire acond.", "aire"},
    {PaginaDetalles, "Cuenta con:", " Teléfono", "telefono"},
    {PaginaDetalles, "Cuenta con:", " Cable", "cable"},
    {PaginaDetalles, "Cuenta con:", " Asfalto", "asfalto"},
    {PaginaDetalles, "Cuenta con:", " Cloacas", "cloaca"},
    {PaginaDetalles, "Cuenta con:", " Cochera", "cochera"},
    // "C- Q - L": houses
    {PaginaCasas, "Cantidad de:", "Dormitorios:", "cantDormitorios"},
    {PaginaCasas, "Cantidad de:", "Dor. en suites:", "cantDormitoriosSuite"},
    {PaginaCasas, "Cantidad de:", "Baños:", "cantBanios"},
    {PaginaCasas, "Cantidad de:", "Baños en suites:", "cantBaniosSuite"},
    {PaginaCasas, "Cantidad de:", "Toilette:", "cantToilette"},
    {PaginaCasas, "Cantidad de:", "Años antigüedad:", "antiguedad"},
    {PaginaCasas, "Cuenta con:", " Patio", "patio"},
    {PaginaCasas, "Cuenta con:", " Alarma", "alarma"},
    {PaginaCasas, "Cuenta con:", " Balcón", "balcon"},
    {PaginaCasas, "Cuenta con:", " Depósito", "deposito"},
    {PaginaCasas, "Cuenta con:", " Cloacas", "cloaca"},
    {PaginaCasas, "Cuenta con:", " Sala de estar", "salaEstar"},
    {PaginaCasas, "Cuenta con:", " Terraza", "terraza"},
    {PaginaCasas, "Cuenta con:", " Pileta", "pileta"},
    {PaginaCasas, "Cuenta con:", " Galería", "galeria"},
    {PaginaCasas, "Cuenta con:", " Lavadero", "lavadero"},
    {PaginaCasas, "Cuenta con:", " Gas", "gas"},
    {PaginaCasas, "Superficie:", "Terreno:", "supTerreno"},
    {PaginaCasas, "Superficie:", "Sup. Cubierta:", "supCubierta"},
    {PaginaCasas, "Superficie:", "Sup. Desc.:", "supDesc"},
    {PaginaCasas, "Superficie:", "Terreno frente:", "medidaTerrenoFrente"},
    {PaginaCasas, "Superficie:", "Fondo:", "medidaTerrenoFondo"},
    {PaginaCasas, "Superficie:", "Plantas:", "pisosEdificio"},
    {PaginaCasas, "Detalles:", "Cocina:", "tipoCocina"},
    {PaginaCasas, "Detalles:", "Living:", "tipoLiving"},
    {PaginaCasas, "Detalles:", "Quincho:", "tipoQuincho"},
    {PaginaCasas, "Detalles:", "Estacionamiento:", "tipoEstacionamiento"},
    {PaginaCasas, "Detalles:", "Agua:", "tipoAgua"},
    {PaginaCasas, "Detalles:", "Calefacción:", "tipoCalefaccion"},
    {PaginaCasas, "Detalles:", "Sistema de frío:", "tipoSistFrio"},
    // "Deptos": flats
    {PaginaDeptos, "Cantidad de:", "Dormitorios:", "cantDormitorios"},
    {PaginaDeptos, "Cantidad de:", "Dor. en suites:", "cantDormitoriosSuite"},
    {PaginaDeptos, "Cantidad de:", "Baños:", "cantBanios"},
    {PaginaDeptos, "Cantidad de:", "Baños en suites:", "cantBaniosSuite"},
    {PaginaDeptos, "Cantidad de:", "Toilette:", "cantToilette"},
    {PaginaDeptos, "Cuenta con:", " Patio Int.", "patio"},
    {PaginaDeptos, "Cuenta con:", " Alarma", "alarma"},
    {PaginaDeptos, "Cuenta con:", " Balcón", "balcon"},
    {PaginaDeptos, "Cuenta con:", " Depósito", "deposito"},
    {PaginaDeptos, "Cuenta con:", " Sum", "sumDepto"},
    {PaginaDeptos, "Cuenta con:", " Terraza", "terraza"},
    {PaginaDeptos, "Cuenta con:", " Pileta", "pileta"},
    {PaginaDeptos, "Cuenta con:", " Galería", "galeria"},
    {PaginaDeptos, "Cuenta con:", " Lavadero", "lavadero"},
    {PaginaDeptos, "Cuenta con:", " Baulera", "baulera"},
    {PaginaDeptos, "Cuenta con:", " Sala de estar", "salaEstar"},
    {PaginaDeptos, "Cuenta con:", " Gas", "gas"},
    {PaginaDeptos, "Cuenta con:", " Ascensor", "ascensor"},
    {PaginaDeptos, "Cuenta con:", " Laundry", "laundry"},
    {PaginaDeptos, "Cuenta con:", " Patio en común", "patioComun"},
    {PaginaDeptosDetalles, "", "Cocina:", "tipoCocina"},
    {PaginaDeptosDetalles, "", "Living:", "tipoLiving"},
    {PaginaDeptosDetalles, "", "Estacionamiento:", "tipoEstacionamiento"},
    {PaginaDeptosDetalles, "", "Calefacción:", "tipoCalefaccion"},
    {PaginaDeptosDetalles, "", "Sistema de frío:", "tipoSistFrio"},
    {PaginaDeptosDetalles, "", "Posición:", "tipoPosicion"},
    {PaginaDeptosSuperficie, "", "Total:", "supPropia"},
    {PaginaDeptosSuperficie, "", "Sup. Cubierta:", "supCubierta"},
    {PaginaDeptosSuperficie, "", "Sup. Desc.:", "supDesc"},
    {PaginaDeptosEdificio, "", "Nombre:", "nombreEdificio"},
    {PaginaDeptosEdificio, "", "Cant. Pisos:", "cantPisosEdificio"},
    {PaginaDeptosEdificio, "", "Años antigüedad:", "antiguedad"},
    {PaginaDeptosEdificio, "", " Expensas", "expensas"},
    {PaginaDeptosEdificio, "", "Valor promedio:", "valorExpensas"},
    {PaginaDeptosEdificio, "", " Portero", "portero"},
    {PaginaDeptosEdificio, "", "Horas portería:", "horasPorteria"},
    // "Terreno": plots
    {PaginaTerreno, "Loteo:", "Nombre loteo:", "nombreLoteo"},
    {PaginaTerreno, "Cuenta con:", " Perforación agua", "perforacionAgua"},
    {PaginaTerreno, "Cuenta con:", " Electricidad", "luz"},
    {PaginaTerreno, "Cuenta con:", " Cloacas", "cloaca"},
    {PaginaTerreno, "Cuenta con:", " Alumbrado público", "alumbradoPublico"},
    {PaginaTerreno, "Cuenta con:", " Agua corriente", "agua"},
    {PaginaTerreno, "Cuenta con:", " Barrio cerrado", "barrioCerrado"},
    {PaginaTerreno, "Cuenta con:", " Riego por aspersión", "riegoAspersion"},
    {PaginaTerreno, "Cuenta con:", " Forestado", "forestado"},
    {PaginaTerreno, "Cuenta con:", " Gas Natural", "gas"},
    {PaginaTerreno, "Cuenta con:", " Esquina", "esquina"},
    {PaginaTerreno, "Cuenta con:", " Cercado", "cercado"},
    {PaginaTerreno, "Medidas (Mtrs 2.):", "Terreno:", "supTerreno"},
    {PaginaTerreno, "Medidas (Mtrs 2.):", "Terreno frente:", "medidaTerrenoFrente"},
    {PaginaTerreno, "Medidas (Mtrs 2.):", "Fondo:", "medidaTerrenoFondo"},
    // "Campo": fields (its telephone is kept in nombreLoteo)
    {PaginaCampo, "Cantidad de:", "Potreros:", "potreros"},
    {PaginaCampo, "Cantidad de:", "Aguadas:", "aguadas"},
    {PaginaCampo, "Cantidad de:", "Molinos:", "molinos"},
    {PaginaCampo, "Superficie:", "Hectáreas:", "hectareasTotales"},
    {PaginaCampo, "Superficie:", "Has monte:", "hectareasMonte"},
    {PaginaCampo, "Cuenta con:", " Electricidad", "luz"},
    {PaginaCampo, "Cuenta con:", " Agua corriente", "agua"},
    {PaginaCampo, "Cuenta con:", " Gas Natural", "gas"},
    {PaginaCampo, "Otros datos:", "Aptitud:", "tipoAptitud"},
    {PaginaCampo, "Otros datos:", "Teléfono:", "nombreLoteo"},
    // "Cochera": garages
    {PaginaCochera, "Cuenta con:", " Sala de estar", "salaEstar"},
    {PaginaCochera, "Cuenta con:", " Alarma", "alarma"},
    {PaginaCochera, "Cuenta con:", " Portón automático", "garaje"},
    {PaginaCochera, "Cuenta con:", " Asfalto", "asfalto"},
    {PaginaCochera, "Cuenta con:", " Baulera", "baulera"},
    {PaginaCochera, "Cuenta con:", " Ascensor / Rampa", "ascensor"},
    {PaginaCochera, "Cuenta con:", " Agua", "agua"},
    {PaginaCochera, "Cuenta con:", " Expensas", "expensas"},
    {PaginaCochera, "Detalles:", "Estacionamiento:", "tipoEstacionamiento"},
    {PaginaCochera, "Detalles:", "Sup. Total:", "supPropia"},
    {PaginaCochera, "Detalles:", "Sup. Cubierta:", "supCubierta"},
    {PaginaCochera, "Detalles:", "Valor promedio:", "valorExpensas"},
    {PaginaCochera, "Detalles:", "Años antigüedad:", "antiguedad"},
};

// The coded columns and the fixed list of the main data module each takes
// its codes from.
const QList<QPair<QString, QString>> &ListasDeColumnas()
{
    // Built on the first call and kept for the rest of the program, so returning a reference is
    // valid.
    static const QList<QPair<QString, QString>> listas = {
        {"tipoEstacionamiento", "qTiposEstacionamiento"}, {"tipoQuincho", "qTipoQuincho"},
        {"tipoAgua", "qTipoAgua"},                        {"tipoCalefaccion", "qTipoCalefaccion"},
        {"tipoSistFrio", "qTipoSistFrio"},                {"tipoCocina", "qTipoCocina"},
        {"tipoLiving", "qTipoLiving"},                    {"tipoAptitud", "qTipoAptitud"},
        {"tipoPosicion", "qTipoPosicion"},                {"tipoEstado", "qTipoEstado"},
        {"tipoNegocio", "qTipoNegocio"},                  {"tipoVendedor", "qTipoVendedor"},
    };
    return listas;
}

// Finds the code list of a column, or null when the column is not coded. Callers use the null
// result to tell coded columns from the rest, so they must test it.
Dataset *listaDeColumna(const QString &columna)
{
    // The lists belong to the main data module; without it no column has one.
    if (!DM)
        return nullptr;
    for (const auto &l : ListasDeColumnas())
        if (l.first.compare(columna, Qt::CaseInsensitive) == 0)
            return DM->ListaCaracteristicas(l.second);
    return nullptr;
}

// Gives the type that decides which control construirDetalles creates, by a linear search in the
// data module's column table.
TipoColumnaInmueble tipoDe(const QString &columna)
{
    for (const ColumnaInmueble &c : TDM_Inmuebles::ColumnasInmueble())
        if (columna.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0)
            return c.tipo;
    // A column missing from the table is treated as text, so a misspelt name in
    // ControlesCaracteristicas shows up as a text edit rather than as an error.
    return TipoColumnaInmueble::Texto;
}

QToolButton *botonAgregar(QWidget *padre, const QString &nombre, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QStringLiteral("+"));
    b->setToolTip(ayuda);
    // Without focus policy the button is skipped by the Tab key, which goes from field to field,
    // and a click does not take the focus from the field in use.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Text edit bound to a column of Inmuebles. The page code passes no length: it comes from the data
// module, so a change there reaches both data pages.
TDBTarvoEdit *editTexto(QWidget *padre, const QString &nombre, const QString &columna, EnlaceCampos *enlace)
{
    auto *e = new TDBTarvoEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(TDM_Inmuebles::LargoColumna(columna));
    e->Enlazar(enlace, columna);
    return e;
}

// Choice list for a coded column, showing "descripcion" and storing "idTipo".
TDBTarvoLookupComboBox *listaFija(QWidget *padre, const QString &nombre, const QString &columna,
                                  EnlaceCampos *enlace)
{
    auto *c = new TDBTarvoLookupComboBox(padre);
    c->setObjectName(nombre);
    // When there is no list the combo is still created and bound, so the pointers kept by the
    // pages are valid even then.
    if (Dataset *lista = listaDeColumna(columna))
        c->SetLista(lista, QStringLiteral("idTipo"), QStringLiteral("descripcion"));
    c->Enlazar(enlace, columna);
    return c;
}

} // namespace

// ------------------------------------------------------------ "Datos Públicos"

void TFInmuebleABM::construirDatosPublicos(QWidget *pagina)
{
    // Builds the page from top to bottom: location, feature pages, free description, and last the
    // connections between the geography combos. It needs m_enlace to exist, as each bound control
    // is tied to it on creation.
    auto *raiz = new QVBoxLayout(pagina);
    raiz->setContentsMargins(4, 4, 4, 4);

    auto *ubicacion = new QGroupBox(QStringLiteral("Ubicación:"), pagina);
    ubicacion->setObjectName(QStringLiteral("GBUbicacion"));
    auto *g = new QGridLayout(ubicacion);
    // The list is passed by address and the combo goes on using it, which is why the geography
    // queries are members and not locals. A required combo does not admit null.
    auto combo = [&](const QString &nombre, Dataset *lista, const QString &clave, const QString &columna,
                     bool obligatorio) {
        auto *c = new TDBTarvoLookupComboBox(ubicacion);
        c->setObjectName(nombre);
        c->SetLista(lista, clave, QStringLiteral("Nombre"));
        c->SetPermiteNulo(!obligatorio);
        c->Enlazar(m_enlace, columna);
        return c;
    };
    DBLPais = combo(QStringLiteral("DBLPais"), &qPaises, QStringLiteral("idPais"), QStringLiteral("idPais"), true);
    DBLProvincia = combo(QStringLiteral("DBLProvincia"), &qProvincias, QStringLiteral("idProvincia"),
                         QStringLiteral("idProvincia"), true);
    DBLLocalidad = combo(QStringLiteral("DBLLocalidad"), &qLocalidades, QStringLiteral("idLocalidad"),
                         QStringLiteral("idLocalidad"), true);
    // The neighbourhood is the one geography level that may stay empty.
    DBLBarrio = combo(QStringLiteral("DBLBarrio"), &qBarrios, QStringLiteral("idBarrio"), QStringLiteral("idBarrio"),
                      false);
    BNuevoPais = botonAgregar(ubicacion, QStringLiteral("BNuevoPais"), QStringLiteral("Agregar un país"));
    BNuevaProvincia =
        botonAgregar(ubicacion, QStringLiteral("BNuevaProvincia"), QStringLiteral("Agregar una provincia"));
    BNuevaLocalidad =
        botonAgregar(ubicacion, QStringLiteral("BNuevaLocalidad"), QStringLiteral("Agregar una localidad"));
    BNuevoBarrio = botonAgregar(ubicacion, QStringLiteral("BNuevoBarrio"), QStringLiteral("Agregar un barrio"));
    // Places a combo and its "+" button in one cell; the combo takes the spare width and the
    // button keeps its own.
    auto conBoton = [&](QWidget *c, QToolButton *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(c, 1);
        h->addWidget(b);
        return h;
    };
    g->addWidget(new QLabel(QStringLiteral("País:"), ubicacion), 0, 0);
    g->addLayout(conBoton(DBLPais, BNuevoPais), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Provincia:"), ubicacion), 0, 2);
    g->addLayout(conBoton(DBLProvincia, BNuevaProvincia), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Localidad:"), ubicacion), 1, 0);
    g->addLayout(conBoton(DBLLocalidad, BNuevaLocalidad), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Barrio:"), ubicacion), 1, 2);
    g->addLayout(conBoton(DBLBarrio, BNuevoBarrio), 1, 3);

    DBEDireccion = editTexto(ubicacion, QStringLiteral("DBEDireccion"), QStringLiteral("direccion"), m_enlace);
    DBEDireccion->SetPermiteNulo(false);
    DBECalle = editTexto(ubicacion, QStringLiteral("DBECalle"), QStringLiteral("calle"), m_enlace);
    DBENumero = editTexto(ubicacion, QStringLiteral("DBENumero"), QStringLiteral("numero"), m_enlace);
    DBEPiso = editTexto(ubicacion, QStringLiteral("DBEPiso"), QStringLiteral("piso"), m_enlace);
    DBEDpto = editTexto(ubicacion, QStringLiteral("DBEDpto"), QStringLiteral("dpto"), m_enlace);
    DBECodPostal = editTexto(ubicacion, QStringLiteral("DBECodPostal"), QStringLiteral("codPostal"), m_enlace);
    DBEEntreCalles = editTexto(ubicacion, QStringLiteral("DBEEntreCalles"), QStringLiteral("entreCalles"), m_enlace);
    g->addWidget(new QLabel(QStringLiteral("Dirección:"), ubicacion), 2, 0);
    g->addWidget(DBEDireccion, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Calle:"), ubicacion), 2, 2);
    g->addWidget(DBECalle, 2, 3);
    auto *numeros = new QHBoxLayout;
    // The list copies the pointers as they are now, so the four edits must be created before this
    // loop.
    for (auto [rotulo, edit] : {std::pair{"Nro:", DBENumero}, std::pair{"Piso:", DBEPiso},
                                std::pair{"Dto:", DBEDpto}, std::pair{"Cod Postal:", DBECodPostal}}) {
        numeros->addWidget(new QLabel(QString::fromUtf8(rotulo), ubicacion));
        numeros->addWidget(edit, 1);
    }
    // Number, floor, flat and postal code share one line that spans the three columns to the right
    // of the captions.
    g->addLayout(numeros, 3, 1, 1, 3);
    LEntreCalles = new QLabel(QStringLiteral("Entre Calles:"), ubicacion);
    g->addWidget(LEntreCalles, 4, 0);
    g->addWidget(DBEEntreCalles, 4, 1, 1, 3);
    // Columns 1 and 3 hold the controls and share the extra width equally; the caption columns
    // stay narrow.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    raiz->addWidget(ubicacion);

    auto *caracteristicas = new QGroupBox(QStringLiteral("Características:"), pagina);
    auto *lCaracteristicas = new QVBoxLayout(caracteristicas);
    lCaracteristicas->setContentsMargins(2, 2, 2, 2);
    // This call creates PCDetalles, so it has to come before the pointer is added to the layout.
    construirDetalles(caracteristicas);
    lCaracteristicas->addWidget(PCDetalles);
    // The feature box is the one with a stretch factor, so it takes the spare height of the page.
    raiz->addWidget(caracteristicas, 1);

    auto *libre = new QGroupBox(QStringLiteral("Descripción libre:"), pagina);
    auto *lLibre = new QGridLayout(libre);
    LTitulo = new QLabel(QStringLiteral("Título:"), libre);
    DBETitulo = editTexto(libre, QStringLiteral("DBETitulo"), QStringLiteral("titulo"), m_enlace);
    lLibre->addWidget(LTitulo, 0, 0);
    lLibre->addWidget(DBETitulo, 0, 1);
    DBMDescripcion = new TDBTarvoMemo(libre);
    DBMDescripcion->setObjectName(QStringLiteral("DBMDescripcion"));
    DBMDescripcion->Enlazar(m_enlace, QStringLiteral("descripcion"));
    DBMDescripcion->setMaximumHeight(70);
    lLibre->addWidget(DBMDescripcion, 1, 0, 1, 2);
    raiz->addWidget(libre);

    // A province belongs to one country and a locality to one province, so choosing a country sets
    // both to null; otherwise the row could keep a province of the former country. The editable()
    // test keeps the handler from writing to a row that is not open for changes.
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        if (!editable())
            return;
        setValor(QStringLiteral("idProvincia"), QVariant());
        setValor(QStringLiteral("idLocalidad"), QVariant());
    });
    // The same rule one level down: the locality of the former province is dropped.
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        if (editable())
            setValor(QStringLiteral("idLocalidad"), QVariant());
    });
    // A neighbourhood belongs to one locality, so the former one is replaced, here by -1 and not
    // by null as in the levels above.
    connect(DBLLocalidad, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] {
        if (editable())
            setValor(QStringLiteral("idBarrio"), -1);
    });
    connect(BNuevoPais, &QToolButton::clicked, this, &TFInmuebleABM::ANuevoPaisExecute);
    connect(BNuevaProvincia, &QToolButton::clicked, this, &TFInmuebleABM::ANuevaProvinciaExecute);
    connect(BNuevaLocalidad, &QToolButton::clicked, this, &TFInmuebleABM::ANuevaLocalidadExecute);
    connect(BNuevoBarrio, &QToolButton::clicked, this, &TFInmuebleABM::ANuevoBarrioExecute);
}

void TFInmuebleABM::construirDetalles(QWidget *padre)
{
    // Turns ControlesCaracteristicas into widgets in three steps: the stacked pages and the flats'
    // tabs with their empty grids, then the boxes and controls row by row, and finally the
    // stretches and the height. Adding a feature normally takes just a new row in the table.
    PCDetalles = new QStackedWidget(padre);
    PCDetalles->setObjectName(QStringLiteral("PCDetalles"));
    // One name for each Pagina value from 0 to 5, in that order, because the position in this
    // array becomes the index in the stack.
    const char *const nombres[] = {"Detalles", "C- Q - L", "Deptos", "Terreno", "Campo", "Cochera"};
    // Every page: its boxes laid out two per row; the flats' page also holds
    // its sub-pages.
    QList<QWidget *> paginas;
    for (const char *n : nombres) {
        auto *area = new QScrollArea(PCDetalles);
        // The spaces are removed for the object name: "C- Q - L" gives "PDetalleC-Q-L". The
        // accessible name below keeps the text as written.
        area->setObjectName(QStringLiteral("PDetalle") + QString::fromUtf8(n).remove(QLatin1Char(' ')));
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto *contenido = new QWidget(area);
        contenido->setAccessibleName(QString::fromUtf8(n));
        // A layout created with a widget as parent installs itself on it; caja() and the loop over
        // the table fetch it later with layout().
        new QGridLayout(contenido);
        area->setWidget(contenido);
        PCDetalles->addWidget(area);
        paginas << contenido;
    }
    // Created as a child of the flats' page but not yet added to its grid; that waits until the
    // boxes are placed.
    PCDeptos = new QTabWidget(paginas[PaginaDeptos]);
    PCDeptos->setObjectName(QStringLiteral("PCDeptos"));
    const QList<QPair<int, QString>> subPaginas = {{PaginaDeptosDetalles, QStringLiteral("Detalles")},
                                                   {PaginaDeptosSuperficie, QStringLiteral("Superficie")},
                                                   {PaginaDeptosEdificio,
                                                    QStringLiteral("Datos del Edificio / Complejo")}};
    // Maps each page number of the table to the widget that receives its controls: 0 to 5 to the
    // stacked pages, 21 to 23 to the flats' tabs.
    QHash<int, QWidget *> contenedores;
    for (int i = 0; i < paginas.size(); ++i)
        contenedores.insert(i, paginas[i]);
    for (const auto &s : subPaginas) {
        auto *w = new QWidget(PCDeptos);
        new QGridLayout(w);
        PCDeptos->addTab(w, s.second);
        contenedores.insert(s.first, w);
    }

    // The boxes of each page, in the order of the table.
    QHash<QString, QGroupBox *> cajas;
    // Returns the widget where a control goes, creating its group box on first use. Later rows
    // with the same page and title get the same box back.
    auto caja = [&](int pagina, const QString &titulo) -> QWidget * {
        QWidget *contenedor = contenedores.value(pagina);
        if (titulo.isEmpty())
            return contenedor;
        // The page number is part of the key because titles repeat: "0/Superficie:" and
        // "1/Superficie:" are different boxes.
        const QString clave = QString::number(pagina) + QLatin1Char('/') + titulo;
        if (!cajas.contains(clave)) {
            auto *gb = new QGroupBox(titulo, contenedor);
            new QGridLayout(gb);
            auto *l = static_cast<QGridLayout *>(contenedor->layout());
            // The count of items already in the grid gives the next place, two per line: the third
            // box has n = 2 and goes to row 1, column 0. It works as long as nothing but boxes has
            // been added to the grid.
            const int n = l->count();
            l->addWidget(gb, n / 2, n % 2);
            cajas.insert(clave, gb);
        }
        return cajas.value(clave);
    };
    // Within a box: check boxes three per row first, then caption and control
    // pairs two per row below them.
    QHash<QWidget *, int> checks, pares;
    for (const ControlDeColumna &c : ControlesCaracteristicas) {
        QWidget *destino = caja(c.pagina, QString::fromUtf8(c.caja));
        // The cast is not checked at run time; it holds because the pages, tabs and boxes made
        // above all receive a QGridLayout.
        auto *l = static_cast<QGridLayout *>(destino->layout());
        const QString columna = QString::fromLatin1(c.columna);
        // The page number keeps names apart when a column is on several pages: "DB0_cantBanios",
        // "DB1_cantBanios" and "DB2_cantBanios" edit the same column.
        const QString nombre = QStringLiteral("DB%1_%2").arg(c.pagina).arg(columna);
        const TipoColumnaInmueble tipo = tipoDe(columna);
        if (tipo == TipoColumnaInmueble::Bandera) {
            auto *cb = new QCheckBox(QString::fromUtf8(c.rotulo), destino);
            cb->setObjectName(nombre);
            m_enlace->Enlazar(cb, columna);
            // A missing key starts at 0, so each box counts its own check boxes. Each one spans
            // two grid columns: number 4 (k = 4) goes to row 1, columns 2 and 3.
            const int k = checks[destino]++;
            l->addWidget(cb, k / 3, k % 3 * 2, 1, 2);
            // Flags end here, so they use no place in the count of pairs.
            continue;
        }
        QWidget *control = nullptr;
        // The prefix test covers the case where no list was found: a "tipo" column still becomes a
        // choice list, though an empty one, instead of a number or text edit.
        if (listaDeColumna(columna) || columna.startsWith(QLatin1String("tipo"))) {
            control = listaFija(destino, nombre, columna, m_enlace);
        } else if (tipo == TipoColumnaInmueble::Texto) {
            control = editTexto(destino, nombre, columna, m_enlace);
        } else {
            auto *n = new TTarvoFloatEdit(destino);
            n->setObjectName(nombre);
            n->SetMin(0);
            // Whole numbers have no decimals and stop at 99999; surfaces and amounts have two
            // decimals and stop at 999999999. Negative values are not accepted in either.
            n->SetDigits(tipo == TipoColumnaInmueble::Entero ? 0 : 2);
            n->SetMax(tipo == TipoColumnaInmueble::Entero ? 99999 : 999999999);
            m_enlace->Enlazar(n, columna,
                              tipo == TipoColumnaInmueble::Entero    ? EnlaceCampos::Tipo::Entero
                              : tipo == TipoColumnaInmueble::Importe ? EnlaceCampos::Tipo::Importe
                                                                     : EnlaceCampos::Tipo::Real);
            control = n;
        }
        // Pairs go below the check boxes: rows 10 and on.
        const int k = pares[destino]++;
        const int fila = 10 + k / 2;
        l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), destino), fila, k % 2 * 3);
        l->addWidget(control, fila, k % 2 * 3 + 1, 1, 2);
    }
    // Added after the table has been read, since caja() places boxes by counting the items in this
    // grid. The tabs go below the last line of boxes and span both columns.
    auto *lDeptos = static_cast<QGridLayout *>(paginas[PaginaDeptos]->layout());
    lDeptos->addWidget(PCDeptos, lDeptos->rowCount(), 0, 1, 2);
    // The stretch is given to the row after the last used one, which is empty, so spare height
    // gathers at the bottom and the boxes stay at the top.
    for (QWidget *p : paginas)
        static_cast<QGridLayout *>(p->layout())->setRowStretch(static_cast<QGridLayout *>(p->layout())->rowCount(), 1);
    // The box is as tall as the page it shows needs: the page is never cut
    // (the whole "Datos Públicos" page scrolls instead).
    const auto ajustarAlto = [this, paginas] {
        // The size is taken from the page's content, not from its scroll area, whose own size hint
        // is limited. The index test also covers -1, which a stack without pages returns.
        const int i = PCDetalles->currentIndex();
        if (i >= 0 && i < paginas.size())
            PCDetalles->setMinimumHeight(paginas[i]->sizeHint().height());
    };
    // The lambda holds its own copy of the page list, because the local one is gone when the
    // signal arrives.
    connect(PCDetalles, &QStackedWidget::currentChanged, this, ajustarAlto);
    // The signal is sent only when the index changes, so the page shown at the start needs this
    // direct call.
    ajustarAlto();
}

void TFInmuebleABM::mostrarGrupoDetalles(int grupo)
{
    // Groups 1 to 5 are used directly as the index, so 3 shows "Terreno"; any other number, such
    // as 0, 7 or -1, falls back to "Detalles". Changing the page also triggers the height
    // adjustment connected in construirDetalles.
    PCDetalles->setCurrentIndex(grupo >= 1 && grupo <= 5 ? grupo : 0);
}

// ------------------------------------------------------------ "Datos Privados"

void TFInmuebleABM::construirDatosPrivados(QWidget *pagina)
{
    // Two columns: owner, co-owners and private notes on the left, the private details on the
    // right over the height of all three. m_enlace and m_dm must be set beforehand, since the
    // controls and the signals at the end use them.
    auto *raiz = new QGridLayout(pagina);
    raiz->setContentsMargins(4, 4, 4, 4);
    // Clickable label for a person, with dots as its text until somebody fills in the data.
    auto etiquetaPersona = [&](QWidget *padre, const QString &nombre) {
        auto *l = new TTarvoLabelButton(QStringLiteral(".........."), padre);
        l->setObjectName(nombre);
        l->setToolTip(QStringLiteral("Modificar los datos de la persona"));
        return l;
    };

    // --- owner
    auto *propietario = new QGroupBox(QStringLiteral("Propietario:"), pagina);
    propietario->setObjectName(QStringLiteral("GBPropietario"));
    auto *gp = new QGridLayout(propietario);
    gp->addWidget(new QLabel(QStringLiteral("Seleccionar:"), propietario), 0, 0);
    auto *botones = new QHBoxLayout;
    BBuscarPropietario = new QToolButton(propietario);
    BBuscarPropietario->setObjectName(QStringLiteral("BBuscarPropietario"));
    BBuscarPropietario->setText(QStringLiteral("Buscar "));
    BAgregarPropietario = botonAgregar(propietario, QStringLiteral("BAgregarPropietario"),
                                       QStringLiteral("Agrega una nueva persona en su agenda"));
    BModificarPropietario = new QToolButton(propietario);
    BModificarPropietario->setObjectName(QStringLiteral("BModificarPropietario"));
    BModificarPropietario->setText(QStringLiteral("✎"));
    BModificarPropietario->setToolTip(QStringLiteral("Modifica los datos de la persona seleccionada"));
    botones->addWidget(BBuscarPropietario);
    botones->addWidget(BAgregarPropietario);
    botones->addWidget(BModificarPropietario);
    botones->addStretch(1);
    gp->addLayout(botones, 0, 1);
    LNombrePropietario = etiquetaPersona(propietario, QStringLiteral("LNombrePropietario"));
    LDireccionPropietario = etiquetaPersona(propietario, QStringLiteral("LDireccionPropietario"));
    LTelefonosPropietario = etiquetaPersona(propietario, QStringLiteral("LTelefonosPropietario"));
    LCelularPropietario = etiquetaPersona(propietario, QStringLiteral("LCelularPropietario"));
    int fila = 1;
    // The caption uses the current row and the label then advances it, so each pair stays on one
    // line. A click on any of the four labels opens the same action as the modify button.
    for (auto [rotulo, etiqueta] :
         {std::pair{"Nombre:", LNombrePropietario}, std::pair{"Dirección:", LDireccionPropietario},
          std::pair{"Teléfonos:", LTelefonosPropietario}, std::pair{"Celular:", LCelularPropietario}}) {
        gp->addWidget(new QLabel(QString::fromUtf8(rotulo), propietario), fila, 0);
        gp->addWidget(etiqueta, fila++, 1);
        connect(etiqueta, &TTarvoLabelButton::Click, this, &TFInmuebleABM::AModificarPropietarioExecute);
    }
    gp->setColumnStretch(1, 1);
    raiz->addWidget(propietario, 0, 0);

    // --- co-owners, referrer and colleague
    auto relacionado = [&](QGridLayout *l, int f, int cual, const QString &rotulo, const QString &sufijo) {
        PersonaRelacionada &r = Relacionados[cual];
        // The parent is taken from the layout, so the grid has to be installed on its box before
        // this is called.
        QWidget *padre = l->parentWidget();
        l->addWidget(new QLabel(rotulo, padre), f, 0);
        r.nombre = etiquetaPersona(padre, QStringLiteral("LNombre") + sufijo);
        r.buscar = new QToolButton(padre);
        r.buscar->setObjectName(QStringLiteral("BBuscar") + sufijo);
        r.buscar->setText(QStringLiteral("Buscar "));
        r.quitar = new QToolButton(padre);
        r.quitar->setObjectName(QStringLiteral("BQuitar") + sufijo);
        r.quitar->setText(QStringLiteral("Quitar"));
        l->addWidget(r.nombre, f, 1);
        l->addWidget(r.buscar, f, 2);
        l->addWidget(r.quitar, f, 3);
        l->setColumnStretch(1, 1);
        // `cual` is copied into each handler because the clicks come long after this function has
        // returned.
        connect(r.buscar, &QToolButton::clicked, this, [this, cual] { ABuscarRelacionadoExecute(cual); });
        connect(r.quitar, &QToolButton::clicked, this, [this, cual] { AQuitarRelacionadoExecute(cual); });
        connect(r.nombre, &TTarvoLabelButton::Click, this, [this, cual] { AAbrirRelacionadoExecute(cual); });
    };
    auto *copropietarios = new QGroupBox(QStringLiteral("Co Propietarios:"), pagina);
    auto *gc = new QGridLayout(copropietarios);
    relacionado(gc, 0, CoPropietario1, QStringLiteral("Co propietario 1:"), QStringLiteral("CoPropietario1"));
    relacionado(gc, 1, CoPropietario2, QStringLiteral("Co propietario 2:"), QStringLiteral("CoPropietario2"));
    raiz->addWidget(copropietarios, 1, 0);

    auto *obs = new QGroupBox(QStringLiteral("Observaciones privadas:"), pagina);
    auto *lo = new QVBoxLayout(obs);
    DBMObsPrivadas = new TDBTarvoMemo(obs);
    DBMObsPrivadas->setObjectName(QStringLiteral("DBMObsPrivadas"));
    DBMObsPrivadas->Enlazar(m_enlace, QStringLiteral("ObsPrivadas"));
    // QPlainTextEdit has no maximum length of its own, so the text is cut to the column's length
    // after each change.
    connect(DBMObsPrivadas, &QPlainTextEdit::textChanged, this,
            [this] { LimitarTexto(DBMObsPrivadas, TDM_Inmuebles::LargoColumna(QStringLiteral("ObsPrivadas"))); });
    lo->addWidget(DBMObsPrivadas);
    raiz->addWidget(obs, 2, 0);

    // --- private details
    auto *detalles = new QGroupBox(QStringLiteral("Detalles privados:"), pagina);
    detalles->setObjectName(QStringLiteral("GBDetallesPrivados"));
    auto *gd = new QGridLayout(detalles);
    // The row counter is reused from the owner box. Each line uses it for its widgets and the last
    // of them advances it, so a new line can be inserted without renumbering those below.
    fila = 0;
    gd->addWidget(new QLabel(QStringLiteral("Cod. Interno:"), detalles), fila, 0);
    DBECodigoInterno = new QLabel(detalles);
    DBECodigoInterno->setObjectName(QStringLiteral("DBECodigoInterno"));
    // Shown as a read-only field (the code is given when the property is saved).
    DBECodigoInterno->setFrameShape(QFrame::StyledPanel);
    gd->addWidget(DBECodigoInterno, fila++, 1);
    DBLTomador = new TDBTarvoLookupComboBox(detalles);
    DBLTomador->setObjectName(QStringLiteral("DBLTomador"));
    DBLTomador->SetLista(&qUsuarios, QStringLiteral("idUsuario"), QStringLiteral("Nombre"));
    DBLTomador->Enlazar(m_enlace, QStringLiteral("idTomador"));
    DBLEstadoPropiedad = listaFija(detalles, QStringLiteral("DBLEstadoPropiedad"), QStringLiteral("tipoEstado"),
                                   m_enlace);
    DBENomenclatura = editTexto(detalles, QStringLiteral("DBENomenclatura"), QStringLiteral("nomenclatura"), m_enlace);
    DBEPartida = editTexto(detalles, QStringLiteral("DBEPartida"), QStringLiteral("partida"), m_enlace);
    DBMLTipoNegocio = listaFija(detalles, QStringLiteral("DBMLTipoNegocio"), QStringLiteral("tipoNegocio"), m_enlace);
    DBLTipoVendedor = listaFija(detalles, QStringLiteral("DBLTipoVendedor"), QStringLiteral("tipoVendedor"), m_enlace);
    // The first pair spells out its type because the controls are of different classes and have to
    // be held as QWidget pointers.
    for (auto [rotulo, control] :
         {std::pair<const char *, QWidget *>{"Tomado por:", DBLTomador}, {"Estado propiedad:", DBLEstadoPropiedad},
          {"Nomenclatura:", DBENomenclatura}, {"Partida:", DBEPartida}, {"Tipo Negocio:", DBMLTipoNegocio}}) {
        gd->addWidget(new QLabel(QString::fromUtf8(rotulo), detalles), fila, 0);
        gd->addWidget(control, fila++, 1, 1, 3);
    }
    LVigenciaNegocio = new QLabel(QStringLiteral("Vigencia negocio:"), detalles);
    // The dates are not bound through m_enlace here, unlike the other controls of this box.
    DTPIniNegocio = new TEdicionFecha(detalles);
    DTPFinNegocio = new TEdicionFecha(detalles);
    for (auto [f, nombre] : {std::pair{DTPIniNegocio, "DTPIniNegocio"}, std::pair{DTPFinNegocio, "DTPFinNegocio"}}) {
        f->setObjectName(QString::fromLatin1(nombre));
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    gd->addWidget(LVigenciaNegocio, fila, 0);
    gd->addWidget(DTPIniNegocio, fila, 1);
    gd->addWidget(DTPFinNegocio, fila++, 2);
    gd->addWidget(new QLabel(QStringLiteral("Tipo vendedor:"), detalles), fila, 0);
    gd->addWidget(DBLTipoVendedor, fila++, 1, 1, 3);
    DBCBCartel = new QCheckBox(QStringLiteral("Tiene cartel publicado en la calle"), detalles);
    DBCBCartel->setObjectName(QStringLiteral("DBCBCartel"));
    m_enlace->Enlazar(DBCBCartel, QStringLiteral("cartel"));
    gd->addWidget(DBCBCartel, fila++, 0, 1, 4);
    relacionado(gd, fila++, Derivador, QStringLiteral("Derivado por:"), QStringLiteral("Derivador"));
    relacionado(gd, fila++, Colega, QStringLiteral("Colega relacionado:"), QStringLiteral("Colega"));
    // After the colleague's line the counter is one past the last used row; that empty row takes
    // the spare height.
    gd->setRowStretch(fila, 1);
    raiz->addWidget(detalles, 0, 1, 3, 1);
    raiz->setColumnStretch(0, 1);
    raiz->setColumnStretch(1, 1);

    // A null or zero id counts as not saved yet and shows "(nuevo)"; an id of 125 shows "125".
    auto mostrarCodigoInterno = [this] {
        const QVariant id = valor(QStringLiteral("idInmueble"));
        DBECodigoInterno->setText(LeerEntero(id, 0) > 0 ? id.toString() : QStringLiteral("(nuevo)"));
    };
    // Both signals are needed: one for moving to another row, the other for a value that changes
    // in the same row, such as the id given on saving.
    connect(&m_dm->qInmueble, &Dataset::FilaActualCambiada, this, mostrarCodigoInterno);
    connect(&m_dm->qInmueble, &Dataset::DatosCambiados, this, mostrarCodigoInterno);

    connect(BBuscarPropietario, &QToolButton::clicked, this, &TFInmuebleABM::ABuscarPropietarioExecute);
    connect(BAgregarPropietario, &QToolButton::clicked, this, &TFInmuebleABM::AAgregarPropietarioExecute);
    connect(BModificarPropietario, &QToolButton::clicked, this, &TFInmuebleABM::AModificarPropietarioExecute);
}

void TFInmuebleABM::mostrarVigenciaNegocio()
{
    // A null business type is read as 1, and for 1 the term is hidden; any other value, for
    // example 2, shows the caption and both dates. Only visibility changes: the dates keep their
    // values.
    const bool visible = LeerEntero(valor(QStringLiteral("tipoNegocio")), 1) != 1;
    LVigenciaNegocio->setVisible(visible);
    DTPIniNegocio->setVisible(visible);
    DTPFinNegocio->setVisible(visible);
}

// ------------------------------------------------------- parameters and locks

void TFInmuebleABM::aplicarParametros()
{
    // Applies the agency's settings to the visibility of controls, without touching the row's
    // data. It makes the geography buttons visible again if the settings allow it, so it has to
    // run before habilitarDatosPublicos(false), which hides them.
    const auto &p = ParametrosEmpresa;
    BNuevoPais->setVisible(p.permiteAltaZona);
    BNuevaProvincia->setVisible(p.permiteAltaZona);
    // The locality has a setting of its own with the opposite sense: the button is hidden when the
    // flag is true.
    BNuevaLocalidad->setVisible(!p.bloquearAltaLocalidad);
    PCSolapas->setTabVisible(SolapaAtributosDinamicos, p.verAtributosDinamicos);
    PCSolapas->setTabVisible(SolapaTasacion, p.verTasacionInmueble);
    PCImagenes->setTabVisible(ImagenesPrivadas, p.verImagenesPrivadas);
    // The map tab follows the appraisal setting, not the one for private pictures.
    PCImagenes->setTabVisible(ImagenMapa, p.verTasacionInmueble);
    LTitulo->setVisible(p.verTituloInmueble);
    DBETitulo->setVisible(p.verTituloInmueble);
    // The memo gives up 15 pixels of its height when the title line is shown above it.
    DBMDescripcion->setMaximumHeight(p.verTituloInmueble ? 55 : 70);
    LEntreCalles->setVisible(p.verDatosExtrasInmueble);
    DBEEntreCalles->setVisible(p.verDatosExtrasInmueble);
}

void TFInmuebleABM::habilitarDatosPublicos(bool habilitar)
{
    // Locks or unlocks the public page. Choice lists are disabled, while texts become read-only.
    for (TDBTarvoLookupComboBox *c : {DBLPais, DBLProvincia, DBLLocalidad, DBLBarrio})
        c->setEnabled(habilitar);
    for (TDBTarvoEdit *e : {DBEDireccion, DBECalle, DBENumero, DBEPiso, DBEDpto, DBECodPostal, DBEEntreCalles,
                            DBETitulo})
        e->setReadOnly(!habilitar);
    if (!habilitar) {
        // Buttons are hidden when locking but not shown when unlocking, because their visibility
        // also depends on the agency's settings in aplicarParametros.
        for (QToolButton *b : {BNuevoPais, BNuevaProvincia, BNuevaLocalidad, BNuevoBarrio})
            b->setVisible(false);
    }
    DBMDescripcion->setReadOnly(!habilitar);
    // Every feature box of the group pages and the flats' sub-pages.
    for (QGroupBox *gb : PCDetalles->findChildren<QGroupBox *>())
        gb->setEnabled(habilitar);
    // The controls of the sub-pages have no group box, so the loop above misses them. Each tab's
    // content is disabled rather than PCDeptos itself, which leaves the user able to switch tabs.
    for (int i = 0; i < PCDeptos->count(); ++i)
        PCDeptos->widget(i)->setEnabled(habilitar);
}

void TFInmuebleABM::habilitarDatosPrivados(bool habilitar)
{
    // Counterpart of habilitarDatosPublicos for the private page; the two are independent, so one
    // page can be locked while the other stays open.
    BBuscarPropietario->setEnabled(habilitar);
    BAgregarPropietario->setVisible(habilitar);
    BModificarPropietario->setVisible(habilitar);
    DBMObsPrivadas->setReadOnly(!habilitar);
    for (TDBTarvoLookupComboBox *c : {DBLTomador, DBLEstadoPropiedad, DBMLTipoNegocio, DBLTipoVendedor})
        c->setEnabled(habilitar);
    DBENomenclatura->setReadOnly(!habilitar);
    DBEPartida->setReadOnly(!habilitar);
    DTPIniNegocio->setEnabled(habilitar);
    DTPFinNegocio->setEnabled(habilitar);
    DBCBCartel->setEnabled(habilitar);
    for (PersonaRelacionada &r : Relacionados) {
        r.buscar->setVisible(habilitar);
        // Locking hides the remove button, but unlocking leaves it as it was, unlike the search
        // button, which follows the flag both ways.
        if (!habilitar)
            r.quitar->setVisible(false);
    }
}

// ------------------------------------------------------------------ geography

void TFInmuebleABM::ANuevoPaisExecute()
{
    // Needs the main data module, which runs the entry of the new country; the other three levels
    // use functions of their own.
    if (!DM || !editable())
        return;
    bool agregado = false;
    int id = 0;
    // Both arguments are filled in by the call; the id is used only when the flag says that a
    // country was added.
    DM->AgregarPais(agregado, id);
    if (!agregado)
        return;
    // The list is read again before the key is set, so the combo can find the name of the new
    // country.
    qPaises.Abrir(ConexionDatos());
    setValor(QStringLiteral("idPais"), id);
}

void TFInmuebleABM::ANuevaProvinciaExecute()
{
    if (!editable())
        return;
    // The new province is created under the country now in the row. A result of 0 or less means
    // none was added, and the row stays unchanged.
    const int id = AgregarProvinciaDe(valor(QStringLiteral("idPais")));
    if (id <= 0)
        return;
    abrirProvincias();
    setValor(QStringLiteral("idProvincia"), id);
    // The former locality belongs to another province, so it is cleared here just as when a
    // province is chosen in the combo.
    setValor(QStringLiteral("idLocalidad"), QVariant());
}

void TFInmuebleABM::ANuevaLocalidadExecute()
{
    if (!editable())
        return;
    // Takes the province of the row as the parent of the new locality.
    const int id = AgregarLocalidadDe(valor(QStringLiteral("idProvincia")));
    if (id <= 0)
        return;
    // Reloading first puts the new locality in the list before the row refers to it.
    abrirLocalidades();
    setValor(QStringLiteral("idLocalidad"), id);
}

void TFInmuebleABM::ANuevoBarrioExecute()
{
    if (!editable())
        return;
    // Lowest level of the chain: the neighbourhood hangs from the row's locality, and nothing
    // below it needs clearing.
    const int id = AgregarBarrioDe(valor(QStringLiteral("idLocalidad")));
    if (id <= 0)
        return;
    abrirBarrios();
    setValor(QStringLiteral("idBarrio"), id);
}

// ------------------------------------------------------------- feature list

QString TFInmuebleABM::textoLista(const QString &columna) const
{
    // Translates the code stored in a column into its description, using the same list that feeds
    // the column's combo.
    const QVariant codigo = valor(columna);
    Dataset *lista = listaDeColumna(columna);
    // The null test cannot be left out: a null code converts to 0 and would match a list entry
    // numbered 0.
    if (codigo.isNull() || !lista)
        return {};
    for (int i = 0; i < lista->CantidadFilas(); ++i)
        if (lista->Valor(i, QStringLiteral("idTipo")).toInt() == codigo.toInt())
            return lista->Valor(i, QStringLiteral("descripcion")).toString();
    return {};
}

void TFInmuebleABM::ArmarCaracteristicas(QVariantList &rotulos, QVariantList &valores) const
{
    // The engine receives two functions instead of the dataset: one gives the raw value of a
    // column, the other its description for coded columns. It therefore works on the row being
    // edited, and the type's group tells it which features apply. The results come back in the two
    // lists.
    CaracteristicasInmueble::Armar(
        GrupoDelTipo(), [this](const QString &c) { return valor(c); },
        [this](const QString &c) { return textoLista(c); }, rotulos, valores);
}
