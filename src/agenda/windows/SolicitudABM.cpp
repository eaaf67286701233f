/*
 * Builds and runs the window that enters, edits or shows one property request with its applicant,
 * special features and follow-ups. The data sits in the datasets of m_dm: bound controls exchange
 * values with qSolicitud through m_enlace, while the date, the price range and the applicant are
 * moved by hand in CargarSolicitud, mostrarSolicitante and AAceptarExecute. SetConexion goes
 * first, then Inicializar, which settles the mode and fills the pages; SetNuevoSeguimiento counts
 * only if it is called before FormCreate. Handlers that change data first ask editable(), and
 * m_idMostrado tells them which person the labels show. Saving confirms the bound controls,
 * validates, and closes the window only when the write succeeded.
 */
#include "agenda/windows/SolicitudABM.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "agenda/engine/SolicitudesCoincidencias.h"
#include "agenda/prints/SolicitudesImpresiones.h"
#include "agenda/windows/SolicitudAtributoDinamicoABM.h"
#include "agenda/windows/SolicitudSeguimientoABM.h"
#include "agenda/windows/SolicitudesBuscadores.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/SendMail.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace SolicitudABMInterno {

// Stands for "no applicant chosen". AImprimirExecute compares label texts with this same constant
// to print nothing in their place, so the labels must be filled from it and not from a copy of the
// dots.
const QString SinDatos = QStringLiteral(".......................................................");

// Paired by position with ColumnasComodidadesSolicitud(): a title moved here without moving its
// column would label another field. The accents are why the texts are read with fromUtf8.
const char *const TitulosComodidades[17] = {"Cocina",   "Lavadero",  "Comedor",    "Terraza", "Jardín", "Garaje",
                                            "Armario",  "Calefacción", "Muebles",  "Luz",     "Agua",   "Gas",
                                            "Aire acondicionado", "Teléfono", "Cable", "Asfalto", "Cloaca"};

// The name must start with one prefix letter, because botonDe cuts the first character to name the
// button.
QAction *accion(QObject *dueno, const char *nombre, const QString &texto)
{
    auto *a = new QAction(texto, dueno);
    a->setObjectName(QLatin1String(nombre));
    return a;
}

// The button takes its text, enabled state and click from the action, so disabling the action, as
// ModoDetalle does, is enough to disable the button. The object name swaps the first letter:
// "AAgregarAtributo" gives "BAgregarAtributo".
QToolButton *botonDe(QWidget *padre, QAction *a, QBoxLayout *destino)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("B") + a->objectName().mid(1));
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    destino->addWidget(b);
    return b;
}

// Only sets the list the combo offers; the field of the request that receives the chosen key is
// linked afterwards with Enlazar. The lists are datasets of m_dm.
TDBTarvoLookupComboBox *combo(QWidget *padre, const char *nombre, Dataset *lista, const char *clave,
                              const char *campoLista)
{
    auto *c = new TDBTarvoLookupComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->SetLista(lista, QLatin1String(clave), QLatin1String(campoLista));
    c->SetPermiteNulo(false);
    return c;
}

} // namespace SolicitudABMInterno

// The data module is created in the initializer list because the body already needs it: m_enlace
// takes the address of its qSolicitud, and the pages take its list datasets.
TFSolicitudABM::TFSolicitudABM(QWidget *parent)
    : TFDialogoBaseMDI(parent), m_dm(std::make_unique<TFDMSolicitudABM>(ContextoDeTrabajo::Actual()))
{
    using namespace SolicitudABMInterno;
    setObjectName(QStringLiteral("FSolicitudABM"));
    Panel3->setText(QStringLiteral("Nueva Solicitud"));
    resize(900, 640);
    // Must exist before the construir methods run, since they bind their controls through it.
    m_enlace = new EnlaceCampos(&m_dm->qSolicitud, this);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 6, 8, 6);
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas);
    TSGeneral = new QWidget(PCSolapas);
    TSComodidades = new QWidget(PCSolapas);
    TSAtributos = new QWidget(PCSolapas);
    TSSeguimientos = new QWidget(PCSolapas);
    PCSolapas->addTab(TSGeneral, QStringLiteral("Datos Generales"));
    PCSolapas->addTab(TSComodidades, QStringLiteral("Que cuente con"));
    PCSolapas->addTab(TSAtributos, QStringLiteral("Características especiales"));
    PCSolapas->addTab(TSSeguimientos, QStringLiteral("Seguimientos"));
    construirGeneral(TSGeneral);
    construirComodidades(TSComodidades);
    construirAtributos(TSAtributos);
    construirSeguimientos(TSSeguimientos);
    // The features keep their stored or default values.
    PCSolapas->setTabVisible(PCSolapas->indexOf(TSComodidades), false);
    PCSolapas->setCurrentWidget(TSGeneral);

    AAceptar->setText(QStringLiteral("Guardar"));
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBSolicitud"));
    ABuscarInmuebles = accion(this, "ABuscarInmuebles", QStringLiteral("Buscar inmuebles con coincidencias"));
    CBImprimirSeguimientos = new QCheckBox(QStringLiteral("Imprimir Seguimientos"), PBotoneraBase);
    CBImprimirSeguimientos->setObjectName(QStringLiteral("CBImprimirSeguimientos"));
    CBImprimirSeguimientos->setChecked(true);
    AImprimir = accion(this, "AImprimir", QStringLiteral("Imprimir"));
    AEnviarMail = accion(this, "AEnviarMail", QStringLiteral("Enviarle Mail"));
    AModificar = accion(this, "AModificar", QStringLiteral("Modificar"));
    barra->addAction(ABuscarInmuebles);
    barra->addAction(AImprimir);
    barra->addAction(AEnviarMail);
    barra->addAction(AModificar);
    // Positions 1 and 2 put the check box just before the tool bar, after whatever the base window
    // has at position 0.
    LayoutBotonera()->insertWidget(1, CBImprimirSeguimientos);
    LayoutBotonera()->insertWidget(2, barra);
    // These belong to the detail mode and stay hidden until ModoDetalle shows them together with
    // the check box.
    for (QAction *a : {AImprimir, AEnviarMail, AModificar})
        MostrarAccion(a, false);
    CBImprimirSeguimientos->setVisible(false);

    connect(ABuscarInmuebles, &QAction::triggered, this, &TFSolicitudABM::ABuscarInmueblesExecute);
    connect(AImprimir, &QAction::triggered, this, &TFSolicitudABM::AImprimirExecute);
    connect(AEnviarMail, &QAction::triggered, this, &TFSolicitudABM::AEnviarMailExecute);
    connect(AModificar, &QAction::triggered, this, &TFSolicitudABM::AModificarExecute);
    SetCodigoAyuda(QStringLiteral("SOL01"));
}

TFSolicitudABM::~TFSolicitudABM() = default;

// The window and its data module must work on the same connection, so both get it here. Call it
// before Inicializar, which starts reading. The destructor does not delete the connection.
void TFSolicitudABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm->SetConexion(conexion);
}

Conexion &TFSolicitudABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Controls linked to m_enlace follow qSolicitud by themselves. DTPFecha, the price range and the
// applicant are not linked, so a new control of that kind needs its own line in CargarSolicitud
// and in AAceptarExecute.
void TFSolicitudABM::construirGeneral(QWidget *pagina)
{
    using namespace SolicitudABMInterno;
    auto *raiz = new QVBoxLayout(pagina);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha:"), pagina));
    DTPFecha = SelectorFecha(pagina, QStringLiteral("DTPFecha"), Reloj::Hoy());
    cabecera->addWidget(DTPFecha);
    cabecera->addStretch(1);
    CBActiva = new QCheckBox(QStringLiteral("Solicitud ACTIVA"), pagina);
    CBActiva->setObjectName(QStringLiteral("CBActiva"));
    m_enlace->Enlazar(CBActiva, QStringLiteral("activa"));
    cabecera->addWidget(CBActiva);
    raiz->addLayout(cabecera);

    // The applicant.
    GBSolicitante = new QGroupBox(QStringLiteral("Solicitante"), pagina);
    GBSolicitante->setObjectName(QStringLiteral("GBSolicitante"));
    auto *s = new QGridLayout(GBSolicitante);
    ESolicitante = new QLineEdit(GBSolicitante);
    ESolicitante->setObjectName(QStringLiteral("ESolicitante"));
    // The upper limit is the largest 32-bit int, so an accepted number always fits the toInt() of
    // BuscarSolicitantePorId.
    ESolicitante->setValidator(new QIntValidator(1, 2147483647, ESolicitante));
    ESolicitante->setMaximumWidth(80);
    ESolicitante->setToolTip(QStringLiteral("Número de la persona"));
    s->addWidget(ESolicitante, 0, 0);
    auto *botones = new QHBoxLayout;
    BBuscarSolicitante = new QToolButton(GBSolicitante);
    BBuscarSolicitante->setObjectName(QStringLiteral("BBuscarSolicitante"));
    BBuscarSolicitante->setText(QStringLiteral("Buscar"));
    BAgregarSolicitante = new QToolButton(GBSolicitante);
    BAgregarSolicitante->setObjectName(QStringLiteral("BAgregarSolicitante"));
    BAgregarSolicitante->setText(QStringLiteral("+"));
    BAgregarSolicitante->setToolTip(QStringLiteral("Agrega una nueva persona en su agenda"));
    BModificarSolicitante = new QToolButton(GBSolicitante);
    BModificarSolicitante->setObjectName(QStringLiteral("BModificarSolicitante"));
    BModificarSolicitante->setText(QStringLiteral("..."));
    BModificarSolicitante->setToolTip(QStringLiteral("Modifica los datos de la persona seleccionada"));
    for (QToolButton *b : {BBuscarSolicitante, BAgregarSolicitante, BModificarSolicitante})
        botones->addWidget(b);
    botones->addStretch(1);
    s->addLayout(botones, 0, 1, 1, 3);
    // Each entry holds the address of a label member, so the loop below both creates the label and
    // stores it in the class. The arrays nombres, filas and columnas follow the same order and
    // must grow together with this one.
    const std::pair<QLabel **, const char *> datos[] = {
        {&LNombre, "Nombre:"}, {&LDireccion, "Dirección:"}, {&LTelefonos, "Teléfonos:"},
        {&LCelular, "Celular:"}, {&LEmail, "E-mail:"}};
    const char *const nombres[] = {"LNombre", "LDireccion", "LTelefonos", "LCelular", "LEmail"};
    // Name and address across, phones and mobile side by side, the e-mail across.
    const int filas[] = {1, 2, 3, 3, 4};
    const int columnas[] = {0, 0, 0, 2, 0};
    for (size_t i = 0; i < std::size(datos); ++i) {
        s->addWidget(new QLabel(QString::fromUtf8(datos[i].second), GBSolicitante), filas[i], columnas[i]);
        *datos[i].first = new QLabel(SinDatos, GBSolicitante);
        (*datos[i].first)->setObjectName(QLatin1String(nombres[i]));
        // The value goes one column right of its caption. The name (i = 0) starts in column 0 and
        // spans columns 1 to 3; the phones (i = 2) take only column 1, because the mobile (i = 3)
        // has its caption in column 2 and its value in column 3 of the same row.
        s->addWidget(*datos[i].first, filas[i], columnas[i] + 1, 1, columnas[i] == 0 && i != 2 ? 3 : 1);
    }
    LNombre->setCursor(Qt::PointingHandCursor);
    // Labels have no click signal, so eventFilter watches the mouse release on this one.
    LNombre->installEventFilter(this);
    s->setColumnStretch(1, 1);
    s->setColumnStretch(3, 1);
    raiz->addWidget(GBSolicitante);

    // What is looked for.
    auto *caracteristicas = new QGroupBox(QStringLiteral("Características generales"), pagina);
    auto *c = new QGridLayout(caracteristicas);
    auto etiqueta = [&](const QString &texto, int f, int col) {
        c->addWidget(new QLabel(texto, caracteristicas), f, col);
    };
    TFDMSolicitudABM &dm = *m_dm;
    DBLTipo = combo(caracteristicas, "DBLTipo", &dm.qTipos, "idTipo", "Nombre");
    // Both alternative types offer the same list, qTiposAlternativos, but each writes its own
    // column, so choosing in one does not change the other.
    DBLTipo2 = combo(caracteristicas, "DBLTipo2", &dm.qTiposAlternativos, "idTipo", "Nombre");
    DBLTipo3 = combo(caracteristicas, "DBLTipo3", &dm.qTiposAlternativos, "idTipo", "Nombre");
    DBLPais = combo(caracteristicas, "DBLPais", &dm.qPaises, "idPais", "Nombre");
    DBLProvincia = combo(caracteristicas, "DBLProvincia", &dm.qProvincias, "idProvincia", "Nombre");
    DBLLocalidad = combo(caracteristicas, "DBLLocalidad", &dm.qLocalidades, "idLocalidad", "Nombre");
    DBLOperacion = combo(caracteristicas, "DBLOperacion", &dm.qOperaciones, "idOperacion", "Operacion");
    DBLMoneda = combo(caracteristicas, "DBLMoneda", &dm.qMonedas, "idMoneda", "Nombre");
    // Field of qSolicitud that each combo reads and writes. A combo left out here would show its
    // list but its choice would not reach the request.
    const std::pair<TDBTarvoLookupComboBox *, const char *> combos[] = {
        {DBLTipo, "idTipoInmueble"}, {DBLTipo2, "idTipoInmueble2"}, {DBLTipo3, "idTipoInmueble3"},
        {DBLPais, "idPais"},         {DBLProvincia, "idProvincia"}, {DBLLocalidad, "idLocalidad"},
        {DBLOperacion, "idOperacion"}, {DBLMoneda, "idMoneda"}};
    for (const auto &cb : combos)
        cb.first->Enlazar(m_enlace, QLatin1String(cb.second));
    etiqueta(QStringLiteral("Tipo de inmueble:"), 0, 0);
    c->addWidget(DBLTipo, 0, 1);
    etiqueta(QStringLiteral("o bien:"), 0, 2);
    c->addWidget(DBLTipo2, 0, 3);
    etiqueta(QStringLiteral("o bien:"), 0, 4);
    c->addWidget(DBLTipo3, 0, 5);
    etiqueta(QStringLiteral("País:"), 1, 0);
    c->addWidget(DBLPais, 1, 1);
    etiqueta(QStringLiteral("Provincia:"), 1, 2);
    c->addWidget(DBLProvincia, 1, 3);
    etiqueta(QStringLiteral("Localidad:"), 1, 4);
    c->addWidget(DBLLocalidad, 1, 5);
    etiqueta(QStringLiteral("Operación:"), 2, 0);
    c->addWidget(DBLOperacion, 2, 1);
    etiqueta(QStringLiteral("Moneda:"), 2, 2);
    c->addWidget(DBLMoneda, 2, 3);
    etiqueta(QStringLiteral("Dormitorios:"), 2, 4);
    SEDormitorios = new QSpinBox(caracteristicas);
    SEDormitorios->setObjectName(QStringLiteral("SEDormitorios"));
    // The special text replaces the minimum of the range, so 0 reads "Cualquiera" and is the value
    // kept in cantDormitorios when the number of bedrooms does not matter.
    SEDormitorios->setRange(0, 50);
    SEDormitorios->setSpecialValueText(QStringLiteral("Cualquiera"));
    m_enlace->Enlazar(SEDormitorios, QStringLiteral("cantDormitorios"));
    c->addWidget(SEDormitorios, 2, 5);
    CBRangoPrecios = new QCheckBox(QStringLiteral("Indicar rango de precios"), caracteristicas);
    CBRangoPrecios->setObjectName(QStringLiteral("CBRangoPrecios"));
    c->addWidget(CBRangoPrecios, 3, 0, 1, 2);
    GBRangoPrecios = new QGroupBox(QStringLiteral("Rango de precios"), caracteristicas);
    GBRangoPrecios->setObjectName(QStringLiteral("GBRangoPrecios"));
    auto *rango = new QHBoxLayout(GBRangoPrecios);
    // Both ends of the range get the same rules: two decimals and nothing below 0. That the range
    // itself makes sense is left to Validar when saving.
    auto precio = [&](const char *nombre) {
        auto *e = new TTarvoFloatEdit(GBRangoPrecios);
        e->setObjectName(QLatin1String(nombre));
        e->SetDigits(2);
        e->SetMin(0);
        return e;
    };
    EPrecioDesde = precio("EPrecioDesde");
    EPrecioHasta = precio("EPrecioHasta");
    rango->addWidget(new QLabel(QStringLiteral("Desde :"), GBRangoPrecios));
    rango->addWidget(EPrecioDesde);
    rango->addWidget(new QLabel(QStringLiteral("Hasta :"), GBRangoPrecios));
    rango->addWidget(EPrecioHasta);
    // Matches the unchecked CBRangoPrecios. The toggled connection further down shows the box only
    // when the check changes, so the starting state has to be set by hand.
    GBRangoPrecios->setVisible(false);
    c->addWidget(GBRangoPrecios, 3, 2, 1, 4);
    for (int col : {1, 3, 5})
        c->setColumnStretch(col, 1);
    raiz->addWidget(caracteristicas);

    raiz->addWidget(new QLabel(QStringLiteral("Detalles:"), pagina));
    MObs = new TDBTarvoMemo(pagina);
    MObs->setObjectName(QStringLiteral("MObs"));
    // Tab moves on to the next control instead of being typed into the text.
    MObs->setTabChangesFocus(true);
    MObs->Enlazar(m_enlace, QStringLiteral("obs"));
    raiz->addWidget(MObs, 1);

    connect(CBRangoPrecios, &QCheckBox::toggled, GBRangoPrecios, &QWidget::setVisible);
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { alElegirPais(); });
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { alElegirProvincia(); });
    // Enter and leaving the edit both emit this signal, so the slot can run twice for one number;
    // it compares with m_idMostrado to avoid a second search.
    connect(ESolicitante, &QLineEdit::editingFinished, this, &TFSolicitudABM::BuscarSolicitantePorId);
    connect(BBuscarSolicitante, &QToolButton::clicked, this, &TFSolicitudABM::ABuscarSolicitanteExecute);
    connect(BAgregarSolicitante, &QToolButton::clicked, this, &TFSolicitudABM::AAgregarSolicitanteExecute);
    connect(BModificarSolicitante, &QToolButton::clicked, this, &TFSolicitudABM::AModificarSolicitanteExecute);
}

// Lays the check boxes out three per row: k = 4 lands in row 1, column 1, and the last title, k =
// 16, in row 5, column 1. CBComodidades must not be longer than TitulosComodidades, which is
// indexed with the same k.
void TFSolicitudABM::construirComodidades(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    for (size_t k = 0; k < CBComodidades.size(); ++k) {
        auto *cb = new QCheckBox(QString::fromUtf8(SolicitudABMInterno::TitulosComodidades[k]), pagina);
        // One column name serves for both the object name and the binding, so a box cannot be
        // named after one field and write another.
        const QString columna = QLatin1String(ColumnasComodidadesSolicitud()[k]);
        cb->setObjectName(QStringLiteral("CB_") + columna);
        m_enlace->Enlazar(cb, columna);
        g->addWidget(cb, int(k / 3), int(k % 3));
        CBComodidades[k] = cb;
    }
    // Row 6 is the first one without boxes; giving it the stretch keeps the others together at the
    // top. More than 18 boxes would reach it.
    g->setRowStretch(6, 1);
}

// The grid shows qAtributos of the data module directly. The buttons do not write into the grid:
// their handlers change the data through m_dm.
void TFSolicitudABM::construirAtributos(QWidget *pagina)
{
    using namespace SolicitudABMInterno;
    auto *raiz = new QVBoxLayout(pagina);
    DBGAtributos = new TDBSortGrid(pagina);
    DBGAtributos->setObjectName(QStringLiteral("DBGAtributos"));
    DBGAtributos->SetDataset(&m_dm->qAtributos);
    DBGAtributos->Modelo()->DefinirColumnas({Columna(QStringLiteral("descAtributo"), QStringLiteral("Descripción del Atributo"),
                                                     FormatoColumna::Texto, 220),
                                             Columna(QStringLiteral("Valor"), QStringLiteral("Valor"), FormatoColumna::Texto, 160),
                                             Columna(QStringLiteral("descValor"), QStringLiteral("Descripción Valor"),
                                                     FormatoColumna::Texto, 260)});
    raiz->addWidget(DBGAtributos, 1);
    auto *botones = new QHBoxLayout;
    AAgregarAtributo = accion(this, "AAgregarAtributo", QStringLiteral("Agregar"));
    AEliminarAtributo = accion(this, "AEliminarAtributo", QStringLiteral("Eliminar"));
    botonDe(pagina, AAgregarAtributo, botones);
    botonDe(pagina, AEliminarAtributo, botones);
    botones->addStretch(1);
    raiz->addLayout(botones);
    connect(AAgregarAtributo, &QAction::triggered, this, &TFSolicitudABM::AAgregarAtributoExecute);
    connect(AEliminarAtributo, &QAction::triggered, this, &TFSolicitudABM::AEliminarAtributoExecute);
}

// The grid shows qSeguimientos, and its current row is the one the handlers modify, delete or
// show.
void TFSolicitudABM::construirSeguimientos(QWidget *pagina)
{
    using namespace SolicitudABMInterno;
    auto *raiz = new QVBoxLayout(pagina);
    auto *titulo = new QLabel(QStringLiteral("Detalle su interacción con el solicitante"), pagina);
    titulo->setObjectName(QStringLiteral("LTituloSeguimientos"));
    raiz->addWidget(titulo);
    DBGSeguimientos = new TDBSortGrid(pagina);
    DBGSeguimientos->setObjectName(QStringLiteral("DBGSeguimientos"));
    DBGSeguimientos->SetDataset(&m_dm->qSeguimientos);
    DBGSeguimientos->Modelo()->DefinirColumnas(
        {Columna(QStringLiteral("fecha"), QStringLiteral("Fecha"), FormatoColumna::Fecha, 80),
         Columna(QStringLiteral("detalle"), QStringLiteral("Detalle"), FormatoColumna::Texto, 260),
         Columna(QStringLiteral("codigo"), QStringLiteral("Inmueble"), FormatoColumna::Texto, 70),
         Columna(QStringLiteral("respuesta"), QStringLiteral("Respuesta"), FormatoColumna::Texto, 180),
         Columna(QStringLiteral("descripcion"), QStringLiteral("Estado"), FormatoColumna::Texto, 90),
         Columna(QStringLiteral("Nombre"), QStringLiteral("Atendido Por"), FormatoColumna::Texto, 120)});
    raiz->addWidget(DBGSeguimientos, 1);
    auto *botones = new QHBoxLayout;
    AAgregarSeguimiento = accion(this, "AAgregarSeguimiento", QStringLiteral("Agregar"));
    AModificarSeguimiento = accion(this, "AModificarSeguimiento", QStringLiteral("Modificar"));
    AEliminarSeguimiento = accion(this, "AEliminarSeguimiento", QStringLiteral("Eliminar"));
    AVerSeguimiento = accion(this, "AVerSeguimiento", QStringLiteral("Ver detalles"));
    for (QAction *a : {AAgregarSeguimiento, AModificarSeguimiento, AEliminarSeguimiento, AVerSeguimiento})
        botonDe(pagina, a, botones);
    botones->addStretch(1);
    raiz->addLayout(botones);
    connect(AAgregarSeguimiento, &QAction::triggered, this, &TFSolicitudABM::AAgregarSeguimientoExecute);
    connect(AModificarSeguimiento, &QAction::triggered, this, &TFSolicitudABM::AModificarSeguimientoExecute);
    connect(AEliminarSeguimiento, &QAction::triggered, this, &TFSolicitudABM::AEliminarSeguimientoExecute);
    connect(AVerSeguimiento, &QAction::triggered, this, &TFSolicitudABM::AVerSeguimientoExecute);
    // The clicked index is dropped, because AVerSeguimientoExecute works on the current row of the
    // dataset. Viewing is also allowed in detail mode, so the double click needs no check of the
    // mode.
    connect(DBGSeguimientos, &QAbstractItemView::doubleClicked, this, [this] { AVerSeguimientoExecute(); });
}

// ------------------------------------------------------------ set-up

void TFSolicitudABM::Inicializar(const QString &modo, int idSolicitud)
{
    // Spaces and case do not matter, and any text other than "M" or "D" means a new request: " m "
    // gives "M", while "X" or an empty text gives "A".
    const QString m = modo.trimmed().toUpper();
    const QString efectivo = m == QLatin1String("M") || m == QLatin1String("D") ? m : QStringLiteral("A");
    m_dm->SetModo(efectivo, idSolicitud);
    try {
        // A new request is opened with -1, so an id passed by mistake in mode "A" does not bring
        // an existing one in.
        m_dm->AbrirSolicitud(efectivo == QLatin1String("A") ? -1 : idSolicitud);
        if (efectivo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Nueva Solicitud"));
            DTPFecha->setDate(Reloj::Hoy());
            // The new row has to exist before Cargar copies its values into the bound controls.
            // The applicant is cleared last, both in the data and in the labels.
            m_dm->NuevaSolicitud(Reloj::Hoy());
            m_enlace->Cargar();
            LimpiarSolicitante();
        } else if (m_dm->qSolicitud.Vacio()) {
            // The window still opens when the id names no request, but with m_encontrada false
            // editable() refuses changes and the pages are disabled at the end.
            m_encontrada = false;
            MostrarAdvertencia(QStringLiteral("No se encontró la solicitud %1.").arg(idSolicitud));
        } else if (efectivo == QLatin1String("D")) {
            Panel3->setText(QStringLiteral("Detalle de la Solicitud"));
            // Loading comes first and locking second; ModoDetalle only changes what the user can
            // do and leaves the loaded values alone.
            CargarSolicitud();
            ModoDetalle();
        } else {
            Panel3->setText(QStringLiteral("Modificación de la Solicitud"));
            CargarSolicitud();
        }
    } catch (const std::exception &e) {
        // A failure halfway may leave controls partly filled, so it is treated like a request not
        // found and nothing of it can be saved.
        m_encontrada = false;
        MostrarErrorInesperado(QStringLiteral("abrir la solicitud"), e);
    }
    // Decided in each mode, though the action is only visible in detail mode. AModificarExecute
    // asks for this enabled state again.
    AModificar->setEnabled(Derechos::PuedeModificar(ModuloSolicitudes()));
    if (!m_encontrada) {
        MostrarSoloLectura(true);
        // TSComodidades is not in the list because its tab was hidden in the constructor.
        for (QWidget *p : {TSGeneral, TSAtributos, TSSeguimientos})
            p->setEnabled(false);
        MostrarAccion(ABuscarInmuebles, false);
    }
}

// Moves the unbound fields by hand, then lets m_enlace fill the bound ones, and finally looks the
// applicant up. It needs a row in qSolicitud, which Inicializar has checked. An exception thrown
// here ends in the catch of Inicializar and locks the window.
void TFSolicitudABM::CargarSolicitud()
{
    const Dataset &q = m_dm->qSolicitud;
    // Today is the fallback for a request without a usable date.
    DTPFecha->setDate(LeerFecha(q, QStringLiteral("fecha"), Reloj::Hoy()));
    const bool rango = LeerBooleano(q, QStringLiteral("rangoDePrecios"), false);
    CBRangoPrecios->setChecked(rango);
    // Set here as well because toggled is not emitted when the check box already had that value.
    GBRangoPrecios->setVisible(rango);
    EPrecioDesde->CargarImporte(LeerImporte(q, QStringLiteral("precioDesde")));
    EPrecioHasta->CargarImporte(LeerImporte(q, QStringLiteral("precioHasta")));
    m_enlace->Cargar();
    mostrarSolicitante(m_dm->IdSolicitante());
}

// Turns the loaded window into a viewer. The actions for printing, mailing and modifying appear,
// the search for properties goes away, and what could change the request is disabled or made read
// only. The handlers also test editable(), so a control forgotten here would look active without
// changing the data through them.
void TFSolicitudABM::ModoDetalle()
{
    MostrarSoloLectura(true);
    MostrarAccion(ABuscarInmuebles, false);
    for (QAction *a : {AImprimir, AEnviarMail, AModificar})
        MostrarAccion(a, true);
    // The action stays visible without the right to send mail, but it cannot be pressed.
    AEnviarMail->setEnabled(Derechos::PuedeEnviarMail());
    CBImprimirSeguimientos->setVisible(true);
    CBImprimirSeguimientos->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{DTPFecha, DBLTipo, DBLTipo2, DBLTipo3, DBLPais, DBLProvincia,
                                                       DBLLocalidad, DBLOperacion, DBLMoneda, SEDormitorios,
                                                       CBRangoPrecios, GBRangoPrecios, CBActiva, TSComodidades,
                                                       BBuscarSolicitante})
        w->setEnabled(false);
    // Read only instead of disabled, so the number can still be selected and copied; the same goes
    // for the details text.
    ESolicitante->setReadOnly(true);
    BAgregarSolicitante->setVisible(false);
    BModificarSolicitante->setVisible(false);
    MObs->setReadOnly(true);
    // AVerSeguimiento is left out on purpose of the list: looking at a follow-up changes nothing.
    for (QAction *a : {AAgregarAtributo, AEliminarAtributo, AAgregarSeguimiento, AModificarSeguimiento,
                       AEliminarSeguimiento})
        a->setEnabled(false);
}

// Only leaves a note for FormCreate, which opens the entry dialog. Called after FormCreate has
// run, it would select the tab and nothing more.
void TFSolicitudABM::SetNuevoSeguimiento()
{
    m_nuevoSeguimiento = true;
    PCSolapas->setCurrentWidget(TSSeguimientos);
}

void TFSolicitudABM::MostrarSeguimientos()
{
    PCSolapas->setCurrentWidget(TSSeguimientos);
}

void TFSolicitudABM::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    if (!m_nuevoSeguimiento)
        return;
    // Lowered before the timer is set, so a second FormCreate does not open the dialog again.
    m_nuevoSeguimiento = false;
    // Once the window is up, as if the user pressed "Agregar".
    QTimer::singleShot(0, this, [this] {
        // Selected again here, since the tab may have changed between SetNuevoSeguimiento and this
        // moment.
        PCSolapas->setCurrentWidget(TSSeguimientos);
        AAgregarSeguimientoExecute();
    });
}

bool TFSolicitudABM::eventFilter(QObject *objeto, QEvent *e)
{
    // A click on the applicant's name modifies the applicant.
    if (objeto == LNombre && e->type() == QEvent::MouseButtonRelease && m_idMostrado > 0) {
        // In detail mode this call returns at once because of editable(), but the click still
        // counts as handled. With no applicant shown the event goes on to the base class.
        AModificarSolicitanteExecute();
        return true;
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}

// Gate of the handlers that change the request: false in detail mode and when Inicializar could
// not load the request. They ask it themselves because signals and direct calls can reach them
// without passing through a button.
bool TFSolicitudABM::editable() const
{
    return m_encontrada && Modo() != QLatin1String("D");
}

// ------------------------------------------------------------ applicant

void TFSolicitudABM::mostrarSolicitante(int idPersona)
{
    // Only changes what is seen; the callers tell m_dm who the applicant is. Zero or less means
    // nobody, and then the remembered id and e-mail are cleared too, so the search and the mail
    // cannot use the previous person.
    if (idPersona <= 0) {
        for (QLabel *l : {LNombre, LDireccion, LTelefonos, LEmail, LCelular})
            l->setText(SolicitudABMInterno::SinDatos);
        ESolicitante->clear();
        m_idMostrado = 0;
        m_emailSolicitante.clear();
        return;
    }
    TPersona p(&ConexionDatos(), EmpresaDeTrabajo());
    p.Cargar(idPersona);
    // A dash marks a person whose datum is blank, unlike SinDatos, which marks that there is no
    // person. Printing turns both into an empty text.
    auto texto = [](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("-") : t.trimmed(); };
    LNombre->setText(texto(p.Nombre));
    LDireccion->setText(texto(p.Direccion));
    LTelefonos->setText(texto(p.Telefonos));
    LEmail->setText(texto(p.email));
    LCelular->setText(texto(p.celular));
    ESolicitante->setText(QString::number(idPersona));
    // Set after Cargar and the labels, so it only names a person whose data reached the window.
    m_idMostrado = idPersona;
    m_emailSolicitante = p.email.trimmed();
}

// Takes the applicant out of the request and out of the window together. Doing only one would
// leave the request saved with a person the user no longer sees, or the reverse.
void TFSolicitudABM::LimpiarSolicitante()
{
    m_dm->QuitarSolicitante();
    mostrarSolicitante(0);
}

void TFSolicitudABM::ABuscarSolicitanteExecute()
{
    // The button is asked as well because AAgregarSolicitanteExecute calls this method directly.
    if (!editable() || !BBuscarSolicitante->isEnabled())
        return;
    const std::optional<TPersona> p = ElegirPersona(this, QStringLiteral("Buscar Solicitante"), m_conexion);
    // Cancelling this search keeps the current applicant, unlike BuscarSolicitantePorId, where
    // ending without a person clears it.
    if (!p)
        return;
    m_dm->AsignarSolicitante(p->idPersona);
    EjecutarMostrandoErrores([&] { mostrarSolicitante(p->idPersona); });
}

void TFSolicitudABM::BuscarSolicitantePorId()
{
    if (!editable())
        return;
    const QString texto = ESolicitante->text().trimmed();
    if (texto.isEmpty()) {
        // With nobody shown there is nothing to take out, so the data module is left untouched.
        if (m_idMostrado != 0)
            LimpiarSolicitante();
        return;
    }
    const int id = texto.toInt();
    // Stops the repeated signal for a number already shown. A text that is no number gives 0,
    // which equals m_idMostrado when nobody is shown and also ends here.
    if (id == m_idMostrado)
        return;
    std::optional<TPersona> persona;
    try {
        persona = BuscarOElegirPersona(this, id, QStringLiteral("Buscar Solicitante"), m_conexion);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("buscar el solicitante"), e);
        // A failed look-up is not the same as a person not found: the applicant of the request
        // stays as it was.
        return;
    }
    if (!persona) {
        // This also empties the edit, so a number that led to no person does not stay there
        // looking valid.
        LimpiarSolicitante();
        return;
    }
    // The id comes from the person returned and not from the text, because the user may have
    // picked someone else in the search.
    const int elegido = persona->idPersona;
    m_dm->AsignarSolicitante(elegido);
    EjecutarMostrandoErrores([&] { mostrarSolicitante(elegido); });
}

void TFSolicitudABM::AAgregarSolicitanteExecute()
{
    if (!editable())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿Se aseguró que la persona no esté ya cargada en su agenda?"))
        != ServicioMensajes::Si) {
        // Any answer other than yes leads to the search, so the user can check whether the person
        // already exists before adding a duplicate.
        ABuscarSolicitanteExecute();
        return;
    }
    // The window is the parent, but the unique_ptr owns the dialog and destroys it at the end of
    // this method, so dialogs do not pile up while the window stays open.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFPersonaABM), this));
    // Gives null both when no dialog was created and when it does not implement the interface, so
    // one check covers the two cases.
    auto *editor = dynamic_cast<ITFPersonaABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("A"), -1, QStringLiteral("Solicitante"));
    if (Modal::Ejecutar(*ventana) != QDialog::Accepted)
        return;
    // Read while the dialog still exists; the id is known only once the editor was accepted.
    const int id = editor->GetIdPersona();
    m_dm->AsignarSolicitante(id);
    EjecutarMostrandoErrores([&] { mostrarSolicitante(id); });
}

void TFSolicitudABM::AModificarSolicitanteExecute()
{
    if (!editable())
        return;
    // Taken from the request and not from m_idMostrado, as this is the person that will be saved.
    const int id = m_dm->IdSolicitante();
    if (id <= 0) {
        MensajeInformacion(QStringLiteral("No seleccionó ningún Solicitante."));
        return;
    }
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFPersonaABM), this));
    auto *editor = dynamic_cast<ITFPersonaABM *>(ventana.get());
    if (!editor)
        return;
    editor->Inicializar(QStringLiteral("M"), id, QStringLiteral("Solicitante"));
    // The id does not change, so only the labels are read again; the request needs no new
    // assignment.
    if (Modal::Ejecutar(*ventana) == QDialog::Accepted)
        EjecutarMostrandoErrores([&] { mostrarSolicitante(id); });
}

// ------------------------------------------------------------ place

void TFSolicitudABM::alElegirPais()
{
    // A new country makes the old province and locality meaningless. Both are set to -1 in the
    // request and in the combos, and the localities are reopened for province -1, so nothing of
    // the former country can be saved. A country key that is no number also counts as -1.
    EjecutarMostrandoErrores([this] {
        m_dm->AbrirProvincias(LeerEntero(DBLPais->KeyValue(), -1));
        m_dm->qSolicitud.SetValor(QStringLiteral("idProvincia"), -1);
        m_dm->AbrirLocalidades(-1);
        m_dm->qSolicitud.SetValor(QStringLiteral("idLocalidad"), -1);
        DBLProvincia->SetKeyValue(-1);
        DBLLocalidad->SetKeyValue(-1);
    });
}

void TFSolicitudABM::alElegirProvincia()
{
    // Same idea one level down: the localities follow the new province and the chosen one is
    // cleared, while country and province stay.
    EjecutarMostrandoErrores([this] {
        m_dm->AbrirLocalidades(LeerEntero(DBLProvincia->KeyValue(), -1));
        m_dm->qSolicitud.SetValor(QStringLiteral("idLocalidad"), -1);
        DBLLocalidad->SetKeyValue(-1);
    });
}

// ------------------------------------------------------------ attributes

void TFSolicitudABM::AAgregarAtributoExecute()
{
    // The new attribute travels from the dialog to m_dm only when the dialog is accepted;
    // cancelling leaves the list as it was. GetAtributo is read while the dialog is still alive.
    if (!editable())
        return;
    TFAtributoDinamicoDeSolicitudABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.SetEmpresa(m_dm->Contexto().idEmpresa);
    dialogo.Inicializar(QStringLiteral("A"));
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    EjecutarMostrandoErrores([&] { m_dm->AgregarAtributoDinamico(dialogo.GetAtributo()); });
}

// Deletes without asking, unlike AEliminarSeguimientoExecute. No attribute is passed, so the data
// module decides which one goes.
void TFSolicitudABM::AEliminarAtributoExecute()
{
    if (editable())
        m_dm->EliminarAtributoDinamico();
}

// ------------------------------------------------------------ follow-ups

void TFSolicitudABM::agregarSeguimiento(const QString &codigo)
{
    // Common path of "Agregar", which passes an empty code, and of the property search, which
    // passes the code found. The empty code leaves the property of the dialog untouched.
    if (!editable())
        return;
    TFSeguimientoDeSolicitudABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    // Company and user come from the context of the data module, so the follow-up is entered for
    // the same ones as the request.
    dialogo.SetUsuario(m_dm->Contexto().idEmpresa, m_dm->Contexto().usuario.idUsuario);
    dialogo.Inicializar(QStringLiteral("A"));
    if (!codigo.isEmpty())
        dialogo.SetCodigoInmueble(codigo);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    EjecutarMostrandoErrores([&] { m_dm->AgregarSeguimiento(dialogo.GetSeguimiento()); });
}

void TFSolicitudABM::AAgregarSeguimientoExecute()
{
    agregarSeguimiento({});
}

// Brings the follow-ups to the front before the dialog opens, so the new row is in view when it
// closes. The check of editable() is inside agregarSeguimiento, so the tab changes even when
// nothing can be added.
void TFSolicitudABM::AgregarSeguimientoInmueble(const QString &codigo)
{
    PCSolapas->setCurrentWidget(TSSeguimientos);
    agregarSeguimiento(codigo);
}

void TFSolicitudABM::AModificarSeguimientoExecute()
{
    // A current row below 0 means that nothing is selected, for example in an empty list.
    if (!editable() || m_dm->qSeguimientos.FilaActual() < 0)
        return;
    TFSeguimientoDeSolicitudABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.SetUsuario(m_dm->Contexto().idEmpresa, m_dm->Contexto().usuario.idUsuario);
    // The dialog gets the dataset to start from the selected row, and its result comes back
    // through GetSeguimiento. The current row must not move in between.
    dialogo.Inicializar(QStringLiteral("M"), &m_dm->qSeguimientos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    EjecutarMostrandoErrores([&] { m_dm->ModificarSeguimiento(dialogo.GetSeguimiento()); });
}

void TFSolicitudABM::AEliminarSeguimientoExecute()
{
    if (!editable() || m_dm->qSeguimientos.FilaActual() < 0)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el seguimiento seleccionado ?"))
        == ServicioMensajes::Si)
        m_dm->EliminarSeguimiento();
}

// Does not ask editable(), because viewing is allowed in detail mode too. The result of the dialog
// is ignored: there is nothing to take from it.
void TFSolicitudABM::AVerSeguimientoExecute()
{
    if (m_dm->qSeguimientos.FilaActual() < 0)
        return;
    TFSeguimientoDeSolicitudABM dialogo(this);
    dialogo.SetConexion(m_conexion);
    dialogo.SetUsuario(m_dm->Contexto().idEmpresa, m_dm->Contexto().usuario.idUsuario);
    dialogo.Inicializar(QStringLiteral("D"), &m_dm->qSeguimientos);
    Modal::Ejecutar(dialogo);
}

// ------------------------------------------------------------ actions

TFiltroInmuebles TFSolicitudABM::ArmarFiltroInmuebles() const
{
    // The criteria come from the request and its attributes in the data module; the price range is
    // then replaced, since its controls are not bound and the row may still hold older values.
    TFiltroInmuebles f = FiltroInmueblesDeSolicitud(m_dm->qSolicitud, &m_dm->qAtributos, ConexionDatos());
    // The price range as it stands in the window.
    f.rangoDePrecios = CBRangoPrecios->isChecked();
    // An unchecked range drops what the edits still contain: with 500 typed in "Desde" and the box
    // off, the filter gets an empty Importe.
    f.precioDesde = f.rangoDePrecios ? EPrecioDesde->GetImporte() : Importe();
    f.precioHasta = f.rangoDePrecios ? EPrecioHasta->GetImporte() : Importe();
    return f;
}

void TFSolicitudABM::ABuscarInmueblesExecute()
{
    if (!editable())
        return;
    // Declared outside the try because the search receives its address and must find it alive
    // until ElegirInmueble returns.
    TFiltroInmuebles filtro;
    try {
        filtro = ArmarFiltroInmuebles();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("armar el filtro de inmuebles"), e);
        return;
    }
    // Without an applicant the labels hold the dots of SinDatos, so m_idMostrado decides whether
    // their text can be used. The dash of a blank mobile is turned into an empty text as well.
    const QString nombre = m_idMostrado > 0 ? LNombre->text() : QString();
    const QString celular = m_idMostrado > 0 && LCelular->text() != QLatin1String("-") ? LCelular->text() : QString();
    const auto elegido = SolicitudesBuscadores::ElegirInmueble(this, &filtro, nombre, celular);
    if (!elegido)
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Desea crear un seguimiento para el inmueble seleccionado ?"))
        == ServicioMensajes::Si)
        AgregarSeguimientoInmueble(elegido->codigo);
}

void TFSolicitudABM::AImprimirExecute()
{
    // Only a stored request can be printed, because CargarSolicitud of the report is given its id;
    // a new one has none yet.
    if (!m_encontrada || m_dm->IdSolicitud() <= 0)
        return;
    try {
        TFImpresionSolicitud impresion;
        impresion.CargarSolicitud(m_dm->IdSolicitud(), CBImprimirSeguimientos->isChecked(), m_conexion);
        impresion.SetFecha(DTPFecha->date());
        // Turns the two screen markers, the dots and the dash, into an empty text so they do not
        // appear on paper.
        const auto texto = [](const QLabel *l) {
            return l->text() == SolicitudABMInterno::SinDatos || l->text() == QLatin1String("-") ? QString() : l->text();
        };
        // Mobile and phones share one field. If the mobile is blank, the join gives a leading
        // space, as in " 4444", and trimmed() leaves "4444"; with both blank nothing remains.
        impresion.SetSolicitante(texto(LNombre), texto(LDireccion), texto(LEmail),
                                 QStringList({texto(LCelular), texto(LTelefonos)}).join(QLatin1Char(' ')).trimmed());
        impresion.SetCaracteristicas(DBLTipo->Texto(), DBLPais->Texto(), DBLOperacion->Texto(), DBLLocalidad->Texto(),
                                     DBLProvincia->Texto());
        impresion.SetDetalles(MObs->toPlainText());
        impresion.Previsualizar(QStringLiteral("Solicitud_%1").arg(m_dm->IdSolicitud()), this);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir la solicitud"), e);
    }
}

void TFSolicitudABM::AEnviarMailExecute()
{
    // ExigirEnvioPorMail is last on purpose of the order: it is reached only when there is an
    // applicant to write to.
    if (!m_encontrada || m_idMostrado <= 0 || !ExigirEnvioPorMail())
        return;
    const ContextoDeTrabajo &ctx = m_dm->Contexto();
    TFSendMail mail(this);
    mail.SetConexion(m_conexion);
    // The four texts are the greeting, two blank lines and the contact line with the e-mail of the
    // company.
    mail.SetDatos(m_emailSolicitante, QStringLiteral("Nuevo mensaje de ") + ctx.empresa.Nombre,
                  {QStringLiteral("Estimado, ") + LNombre->text(), QString(), QString(),
                   QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + ctx.empresa.email});
    mail.SetTitulo(QStringLiteral("Nuevo mensaje"));
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el mail a la persona."));
    mail.SetTipoEnvio(TiposEnvioMail.General);
    Modal::Ejecutar(mail);
}

void TFSolicitudABM::AModificarExecute()
{
    // This window does not switch from detail to editing by itself: it closes with Reintentar, and
    // the code that opened it has to act on that result.
    if (Modo() == QLatin1String("D") && AModificar->isEnabled())
        done(ResultadoModal::Reintentar);
}

void TFSolicitudABM::AAceptarExecute()
{
    if (!editable())
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // Makes the bound controls hand over their values, including the one still being edited,
    // before anything is validated or saved. If one refuses, the window stays open.
    if (!m_enlace->ConfirmarTodo())
        return;
    const bool rango = CBRangoPrecios->isChecked();
    // The edits are checked only when the range is in use; otherwise a wrong price in the hidden
    // box would block the save with no visible cause.
    for (TTarvoFloatEdit *e : {EPrecioDesde, EPrecioHasta})
        if (rango && !e->ValidarSalida())
            return;
    // With the range off, empty amounts are validated and saved, whatever the hidden edits still
    // contain.
    const Importe desde = rango ? EPrecioDesde->GetImporte() : Importe();
    const Importe hasta = rango ? EPrecioHasta->GetImporte() : Importe();
    // True means that problems were shown, so the save stops here. Note the order of the amounts,
    // upper limit first: both are Importe, so the compiler would not notice a swap.
    if (MostrarValidacion(m_dm->Validar(rango, hasta, desde)))
        return;
    const QDate fecha = DTPFecha->date();
    // The lambda captures nothing; what it needs comes from the arguments listed after it, again
    // with hasta before desde. m_grabacion is a member, so pressing "Guardar" again after a
    // failure uses the same object instead of a fresh one. If this returns false the window stays
    // open with the data as typed.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("la solicitud no se guardó"),
             .yaRegistrado = QStringLiteral("La solicitud ya había quedado registrada"),
             .registroGuardado = Modo() != QLatin1String("A")},
            [](TFDMSolicitudABM &solicitud, bool r, const Importe &h, const Importe &d, const QDate &f,
               GrabacionUnica &grabacion) { solicitud.GrabarSolicitud(r, h, d, f, grabacion); },
            *m_dm, rango, hasta, desde, fecha))
        return;
    // Reached only after the write succeeded, so whoever opened the window can take Accepted as
    // "saved".
    accept();
}
