/*
 * Edits one agency's data and settings in a modal dialog with two tabs. The constructor opens the
 * data module and the shared geography tables, builds both pages and, if that opening worked, has
 * two binders carry values between the controls and the agency and settings rows. The logo path
 * and the backup option have no binder and are written to the data module directly. Accepting
 * confirms the binders, validates and then saves under a key; leaving any other way cancels the
 * pending changes. The flag m_abierto records whether the opening succeeded, and the pages, the
 * actions and the save all depend on it.
 */
#include "shell/windows/Parametros.h"
#include "shell/engine/ArchivosEmpresa.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/DMParametros.h"
#include "shell/kit/ModuloDatos.h"

#include <QComboBox>
#include <functional>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The length limit sits in the control itself, so longer text never reaches the binder: with largo
// 40, a pasted text of 45 characters keeps its first 40.
QLineEdit *edicion(QWidget *padre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setMaxLength(largo);
    return e;
}
}

// Takes ownership of the data module passed in, or creates a plain one. A failure to open does not
// stop the construction: the error is shown, both pages are still built but left unbound, and
// "Aceptar" stays disabled.
TFParametros::TFParametros(QWidget *parent, std::unique_ptr<TFDMParametros> datos)
    : TFDialogoBaseMDI(parent), m_datos(datos ? std::move(datos) : std::make_unique<TFDMParametros>())
{
    setObjectName("FParametros");
    setWindowTitle("Configuración de Parámetros");
    m_enlaceEmpresa = new EnlaceCampos(&m_datos->qEmpresa, this);
    m_enlaceParametros = new EnlaceCampos(&m_datos->qParametros, this);
    m_enlaces << m_enlaceEmpresa << m_enlaceParametros;

    auto *cuerpo = new QVBoxLayout(AreaCliente());
    PCPaginas = new QTabWidget(AreaCliente());
    PCPaginas->setObjectName("PCPaginas");
    cuerpo->addWidget(PCPaginas);
    Panel3->setText("Configuración de Parámetros ");

    try {
        // Thrown into the catch below, so a missing data module ends like a failed read: one
        // message, and m_abierto stays false.
        if (!DM)
            throw ErrorVardelia("No hay conexión con la base de datos.");
        // The program's main connection: DBTarvo of the data module.
        m_datos->DataModuleCreate(ConexionDeTrabajo(nullptr), ContextoDeTrabajo::Actual());
        DM->AbrirGeografia(true);
        // Set last, after both openings succeeded. It also tells done() that the geography tables
        // were opened here and have to be released.
        m_abierto = true;
    } catch (const std::exception &e) {
        MostrarError("No se pudieron leer los parámetros de la inmobiliaria.\n" + TextoDeError(e));
    }
    crearPaginaEmpresa();
    crearPaginaSistema();
    // Must run after crearPaginaEmpresa, which fills the two widget lists that this call shows and
    // hides.
    AjustarPaginaEmpresa(false);
    if (m_abierto) {
        // The geography tables are placed on the agency's country and province before the binders
        // load the combos that list from them.
        posicionarGeografia();
        for (EnlaceCampos *e : m_enlaces)
            e->Cargar();
    }
    MostrarLogo();
    PCPaginas->setCurrentIndex(0);
    // Two conditions: the rows are open, and the user holds the right to modify the general
    // module. Without that right the window can still be read.
    AAceptar->setEnabled(m_abierto && Derechos::PuedeModificar(Derechos::ModuloGeneral));
}

TFParametros::~TFParametros() = default;

// Creates every control first and binds only at the end, so that the page exists even when the
// rows could not be opened. Fields that only one variant of the window shows are collected on the
// way for AjustarPaginaEmpresa.
void TFParametros::crearPaginaEmpresa()
{
    TSMiEmpresa = new QWidget(PCPaginas);
    auto *v = new QVBoxLayout(TSMiEmpresa);
    auto *grupo = new QGroupBox("Datos de mi Inmobiliaria", TSMiEmpresa);
    auto *f = new QFormLayout(grupo);
    v->addWidget(grupo);

    ENombre = edicion(grupo, 50);
    EDireccion = edicion(grupo, 40);
    ECodPostal = edicion(grupo, 10);
    ETelefonos = edicion(grupo, 30);
    EFax = edicion(grupo, 50);
    EWeb = edicion(grupo, 100);
    EEmail = edicion(grupo, 50);
    ECUIT = edicion(grupo, 13);
    EHorarios = edicion(grupo, 50);
    EDias = edicion(grupo, 50);
    EIngBrutos = edicion(grupo, 50);
    EInicioActividad = edicion(grupo, 50);
    LCPais = new TDBTarvoLookupComboBox(grupo);
    LCProvincia = new TDBTarvoLookupComboBox(grupo);
    LCLocalidad = new TDBTarvoLookupComboBox(grupo);
    LCCondIva = new TDBTarvoLookupComboBox(grupo);
    // These four keys may be left without a value; AgregarLocalidad and AgregarProvincia
    // accordingly handle a null parent.
    for (auto *lc : {LCPais, LCProvincia, LCLocalidad, LCCondIva})
        lc->SetPermiteNulo(true);

    auto *filaLocalidad = new QHBoxLayout;
    filaLocalidad->addWidget(LCLocalidad, 1);
    auto *bLocalidad = new QPushButton("+", grupo);
    bLocalidad->setObjectName("BAgregarLocalidad");
    bLocalidad->setFixedWidth(28);
    filaLocalidad->addWidget(bLocalidad);
    connect(bLocalidad, &QPushButton::clicked, this, [this] { AgregarLocalidad(); });

    f->addRow("Nombre:", ENombre);
    f->addRow("Dirección:", EDireccion);
    // Puts a combo and its "+" button in one row. The button is also handed back through the
    // reference, because the country and province buttons have to be hidden later on their own
    // while their combos stay.
    auto conBoton = [&](QWidget *combo, const QString &nombre, std::function<void()> accion, QPushButton *&boton) {
        auto *h = new QHBoxLayout;
        h->addWidget(combo, 1);
        boton = new QPushButton("+", grupo);
        boton->setObjectName(nombre);
        boton->setFixedWidth(28);
        h->addWidget(boton);
        connect(boton, &QPushButton::clicked, this, accion);
        return h;
    };
    QPushButton *bPais = nullptr, *bProvincia = nullptr;
    f->addRow("País:", conBoton(LCPais, "BAgregarPais", [this] { AgregarPais(); }, bPais));
    f->addRow("Provincia:", conBoton(LCProvincia, "BAgregarProvincia", [this] { AgregarProvincia(); }, bProvincia));
    f->addRow("Localidad:", filaLocalidad);
    f->addRow("Cod. Postal:", ECodPostal);
    f->addRow("Teléfonos:", ETelefonos);
    auto *lFax = new QLabel("Fax:", grupo);
    f->addRow(lFax, EFax);
    auto *lWeb = new QLabel("Web:", grupo);
    f->addRow(lWeb, EWeb);
    f->addRow("E-mail:", EEmail);
    f->addRow("CUIT:", ECUIT);
    f->addRow("Cond. I.V.A:", LCCondIva);
    // Labels are listed together with their fields; hiding only the field would leave its caption
    // standing in the form.
    QList<QWidget *> proyecto{lWeb, EWeb};
    const QList<QPair<QString, QLineEdit *>> extras{{"Horarios de Atención:", EHorarios},
                                                    {"Días de Atención:", EDias},
                                                    {"Ing Brutos:", EIngBrutos},
                                                    {"Ini. Actividad:", EInicioActividad}};
    for (const auto &x : extras) {
        auto *l = new QLabel(x.first, grupo);
        f->addRow(l, x.second);
        proyecto << l << x.second;
    }
    m_soloProyecto = proyecto;
    m_soloBase = {lFax, EFax, bPais, bProvincia};

    // Logo
    auto *gLogo = new QGroupBox("Logo:", TSMiEmpresa);
    auto *vl = new QVBoxLayout(gLogo);
    ILogo = new QLabel(gLogo);
    ILogo->setMinimumSize(246, 94);
    ILogo->setAlignment(Qt::AlignCenter);
    vl->addWidget(ILogo);
    vl->addWidget(new QLabel("(Tamaño correcto 491px x 188px)", gLogo));
    vl->addWidget(new QLabel("Nota: Este logo será utilizado en la impresión de recibos.", gLogo));
    auto *botones = new QHBoxLayout;
    BCargarLogo = new QPushButton("Cargar", gLogo);
    BQuitarLogo = new QPushButton("Quitar", gLogo);
    botones->addWidget(BCargarLogo);
    botones->addWidget(BQuitarLogo);
    botones->addStretch();
    vl->addLayout(botones);
    v->addWidget(gLogo);
    connect(BCargarLogo, &QPushButton::clicked, this, [this] { CargarLogo(); });
    connect(BQuitarLogo, &QPushButton::clicked, this, [this] { QuitarLogo(); });

    PCPaginas->addTab(TSMiEmpresa, "Mi Inmobiliaria");

    // Without open rows there is nothing to bind; the controls above stay empty.
    if (!m_abierto)
        return;
    const QList<QPair<QLineEdit *, const char *>> textos{
        {ENombre, "Nombre"},     {EDireccion, "Direccion"},   {ECodPostal, "CodPostal"},
        {ETelefonos, "Telefonos"}, {EFax, "FAX"},             {EWeb, "web"},
        {EEmail, "EMail"},       {ECUIT, "CUIT"},             {EHorarios, "horarios"},
        {EDias, "dias"},         {EIngBrutos, "IngBrutos"},   {EInicioActividad, "inicioActividad"}};
    for (const auto &t : textos)
        m_enlaceEmpresa->Enlazar(t.first, t.second, EnlaceCampos::Tipo::Texto);

    LCCondIva->SetLista(&m_datos->qCondIva, "idCondIva", "Descripcion");
    m_enlaceEmpresa->Enlazar(LCCondIva, "IdCondIva", EnlaceCampos::Tipo::Clave);
    if (DM) {
        LCPais->SetLista(&DM->qPaises, "idPais", "Nombre");
        LCProvincia->SetLista(&DM->qProvincias, "idProvincia", "Nombre");
        LCLocalidad->SetLista(&DM->qLocalidades, "idLocalidad", "Nombre");
        m_enlaceEmpresa->Enlazar(LCPais, "idPais", EnlaceCampos::Tipo::Clave);
        m_enlaceEmpresa->Enlazar(LCProvincia, "idProvincia", EnlaceCampos::Tipo::Clave);
        m_enlaceEmpresa->Enlazar(LCLocalidad, "idLocalidad", EnlaceCampos::Tipo::Clave);
        // Choosing a country or a province moves the shared table to that row too, so its current
        // record follows the combo, just as posicionarGeografia sets it at the start.
        connect(LCPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this](const QVariant &k) {
            DM->qPaises.Localizar("idPais", k);
        });
        connect(LCProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this, [this](const QVariant &k) {
            DM->qProvincias.Localizar("idProvincia", k);
        });
    }
}

// Builds the system page and binds it to the settings row. It has to run after crearPaginaEmpresa,
// because it registers the logo button created there.
void TFParametros::crearPaginaSistema()
{
    TSSistema = new QWidget(PCPaginas);
    auto *v = new QVBoxLayout(TSSistema);
    auto *grupo = new QGroupBox("Otras opciones", TSSistema);
    auto *f = new QFormLayout(grupo);
    ERutaInstalacion = edicion(grupo, 200);
    f->addRow("Ruta Instalación:", ERutaInstalacion);
    v->addWidget(grupo);

    GBBackup = new QGroupBox("Resguardo de Datos (Backup)", TSSistema);
    auto *fb = new QFormLayout(GBBackup);
    CBOpcionBackup = new QComboBox(GBBackup);
    CBOpcionBackup->addItem("Automático", 1);
    CBOpcionBackup->addItem("Recordatorios", 2);
    CBOpcionBackup->addItem("Ninguno", 3);
    ERutaBackup = edicion(GBBackup, 200);
    SEDiasRecordatorioBackup = new QSpinBox(GBBackup);
    SEDiasRecordatorioBackup->setObjectName("SEDiasRecordatorioBackup");
    SEDiasRecordatorioBackup->setRange(0, 365);
    fb->addRow("Opción:", CBOpcionBackup);
    fb->addRow("Ruta Backup:", ERutaBackup);
    fb->addRow("Días entre recordatorios:", SEDiasRecordatorioBackup);
    v->addWidget(GBBackup);
    v->addStretch();
    PCPaginas->addTab(TSSistema, "Sistema");

    if (!m_abierto)
        return;
    m_enlaceParametros->Enlazar(ERutaInstalacion, "rutaInstalacion", EnlaceCampos::Tipo::Texto);
    m_enlaceParametros->Enlazar(ERutaBackup, "rutaBackup", EnlaceCampos::Tipo::Texto);
    // The logo path is written by CargarLogo and QuitarLogo, not by a binder, so the button stands
    // for the column in ColumnasEditadas. A null button would be skipped there.
    RegistrarColumnaManual("RutaLogo", BCargarLogo);
    m_enlaceParametros->Enlazar(SEDiasRecordatorioBackup, "diasRecordatorioBackup", EnlaceCampos::Tipo::Entero);
    RegistrarColumnaManual("opcionBackup", CBOpcionBackup);
    const int opcion = m_datos->qParametros.Valor("opcionBackup").toInt();
    // findData gives -1 for a value that is not in the list, and qMax turns that into the first
    // entry: a stored 2 selects index 1, while an empty column reads as 0 and shows index 0.
    CBOpcionBackup->setCurrentIndex(qMax(0, CBOpcionBackup->findData(opcion)));
    // Connected only after the initial selection, so showing the stored option, or the first entry
    // in its place, does not write the column; only a later change does.
    connect(CBOpcionBackup, &QComboBox::currentIndexChanged, this, [this](int) {
        m_datos->qParametros.SetValor("opcionBackup", CBOpcionBackup->currentData());
    });
}

// Switches the agency page between its two variants. The lists are complementary: one is shown
// exactly when the other is hidden, and the tab's title changes with them.
void TFParametros::AjustarPaginaEmpresa(bool proyecto)
{
    for (QWidget *w : m_soloProyecto)
        w->setVisible(proyecto);
    for (QWidget *w : m_soloBase)
        w->setVisible(!proyecto);
    PCPaginas->setTabText(PCPaginas->indexOf(TSMiEmpresa), proyecto ? "Mi Inmobiliaria" : "Mi Empresa");
}

void TFParametros::RegistrarColumnaManual(const QString &columna, QWidget *control)
{
    m_columnasManuales.append({columna, control});
}

// Climbs from the control to this window and fails at the first hidden link. It asks isHidden
// rather than isVisible, so the answer does not depend on the window being on screen already.
bool TFParametros::Alcanzable(const QWidget *control) const
{
    for (const QWidget *w = control; w && w != this; w = w->parentWidget()) {
        const QWidget *padre = w->parentWidget();
        // A page of a tab widget: hidden while another page is current, so
        // it counts when its tab is shown.
        if (auto *pila = qobject_cast<const QStackedWidget *>(padre)) {
            // Qt keeps the pages of a tab widget inside an internal stacked widget, hence the two
            // levels. A field of "Sistema" thus counts as reachable while "Mi Inmobiliaria" is the
            // current tab, although its page is hidden at that moment.
            if (auto *pestanias = qobject_cast<const QTabWidget *>(pila->parentWidget())) {
                const int i = pestanias->indexOf(const_cast<QWidget *>(w));
                if (i < 0 || !pestanias->isTabVisible(i))
                    return false;
                continue;
            }
        }
        if (w->isHidden())
            return false;
    }
    return true;
}

// Asks each binder which field a reachable control edits, an empty name meaning none, and then
// adds the columns registered by hand.
QStringList TFParametros::ColumnasEditadas() const
{
    QStringList r;
    for (const QWidget *w : findChildren<QWidget *>()) {
        if (!Alcanzable(w))
            continue;
        for (const EnlaceCampos *e : m_enlaces) {
            const QString campo = e->CampoDe(w);
            if (!campo.isEmpty())
                r << campo;
        }
    }
    // The controls are held by QPointer, which turns null when a widget is destroyed, so the null
    // test also covers controls that no longer exist.
    for (const auto &m : m_columnasManuales)
        if (m.second && Alcanzable(m.second))
            r << m.first;
    // Two controls may edit the same column; its name is returned once.
    r.removeDuplicates();
    return r;
}

// A null key leaves the corresponding table where it is.
void TFParametros::posicionarGeografia()
{
    if (!DM)
        return;
    const QVariant pais = m_datos->qEmpresa.Valor("idPais");
    const QVariant provincia = m_datos->qEmpresa.Valor("idProvincia");
    if (!pais.isNull())
        DM->qPaises.Localizar("idPais", pais);
    if (!provincia.isNull())
        DM->qProvincias.Localizar("idProvincia", provincia);
}

// Shows the stored logo, or nothing when the path is empty, the file is missing or the picture
// cannot be read. It is called again after each change of the path.
void TFParametros::MostrarLogo()
{
    const QString archivo = m_abierto ? RutaArchivoLogo(m_datos->GetRutaLogo()) : QString();
    QPixmap imagen;
    if (!archivo.isEmpty() && QFileInfo(archivo).isFile())
        imagen.load(archivo);
    if (imagen.isNull())
        ILogo->clear();
    else
        ILogo->setPixmap(imagen.scaled(ILogo->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Depends on the stored path and not on the picture, so a path whose file has disappeared can
    // still be removed.
    BQuitarLogo->setEnabled(m_abierto && !m_datos->GetRutaLogo().trimmed().isEmpty());
}

void TFParametros::CargarLogo()
{
    if (!m_abierto)
        return;
    const QString origen =
        ElegirArchivoParaAbrir("Elegir logo", "Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)", {}, this);
    if (origen.isEmpty())
        return;
    try {
        // The copy runs first, as the argument: if it throws, the previous path and the picture on
        // show stay as they were.
        m_datos->SetRutaLogo(CopiarLogoEmpresa(origen, m_datos->IdEmpresa()));
    } catch (const std::exception &e) {
        MostrarError(TextoDeError(e));
        return;
    }
    MostrarLogo();
}

// Only empties the path; the picture file is not touched here. The refresh then disables "Quitar".
void TFParametros::QuitarLogo()
{
    if (!m_abierto)
        return;
    m_datos->SetRutaLogo(QString());
    MostrarLogo();
}

void TFParametros::AgregarLocalidad()
{
    if (!m_abierto || !DM)
        return;
    if (!Preguntar("¿ Se aseguró que la localidad no esté ya cargada ?"))
        return;
    const QVariant provincia = m_datos->qEmpresa.Valor("idProvincia");
    bool agregado = false;
    int id = 0;
    // The new locality is offered under the province now in the agency row; -1 stands for no
    // province chosen.
    DM->AgregarLocalidad(provincia.isNull() ? -1 : provincia.toInt(), agregado, id);
    if (agregado) {
        // The new key goes into the agency row first, and the reload then makes the combo show it.
        // When nothing was added, neither changes.
        m_datos->SetIdLocalidad(id);
        m_enlaceEmpresa->Cargar();
    }
}

void TFParametros::AgregarPais()
{
    if (!m_abierto || !DM)
        return;
    bool agregado = false;
    int id = 0;
    DM->AgregarPais(agregado, id);
    if (agregado) {
        m_datos->SetIdPais(id);
        m_enlaceEmpresa->Cargar();
    }
}

// Works like AgregarLocalidad one level up: the parent is the agency's country, with -1 when there
// is none.
void TFParametros::AgregarProvincia()
{
    if (!m_abierto || !DM)
        return;
    const QVariant pais = m_datos->qEmpresa.Valor("idPais");
    bool agregado = false;
    int id = 0;
    DM->AgregarProvincia(pais.isNull() ? -1 : pais.toInt(), agregado, id);
    if (agregado) {
        m_datos->SetIdProvincia(id);
        m_enlaceEmpresa->Cargar();
    }
}

void TFParametros::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // The window closes only after a successful save; otherwise it stays open with the user's
    // entries, to be corrected or tried again.
    if (Grabar())
        accept();
}

// Runs in a fixed order: confirm the controls, validate, compute the content for the key, write.
// Each step can stop the save by returning false, and nothing is written before the last one.
bool TFParametros::Grabar()
{
    if (!m_abierto)
        return false;
    // Validation reads the data module, not the controls, so what is still being edited has to be
    // confirmed first. The first binder that refuses ends the save.
    for (EnlaceCampos *e : m_enlaces)
        if (!e->ConfirmarTodo())
            return false;

    QStringList lineas = m_datos->ValidarEmpresa();
    try {
        lineas += ValidarAdicionales();
    } catch (...) {
        // An error while validating counts as no further problems.
    }
    if (!lineas.isEmpty()) {
        MostrarReporte(lineas);
        return false;
    }

    QString contenido;
    try {
        // Taken after validation, from the values about to be written. A failure here is reported
        // and ends the attempt before any write.
        contenido = m_datos->ContenidoParaLaClave();
    } catch (const std::exception &e) {
        MostrarError("No se pudo realizar la operación.\n" + TextoDeError(e));
        return false;
    }
    // The member m_grabacion is passed in, not a local object, so its state survives a failed
    // attempt and is there when the user presses "Aceptar" again.
    return GrabarConClave(m_grabacion, contenido, [this](GrabacionUnica &g) { m_datos->Grabar(g); },
                          {.queNoSeHizo = QStringLiteral("los cambios no se guardaron"),
                           .yaRegistrado = QStringLiteral("Los datos de la empresa ya habían quedado guardados"),
                           .otroFallo = [](const std::exception &e) {
                               MostrarError("No se pudo realizar la operación.\n" + TextoDeError(e));
                           },
                           // The agency's data are always there: a save changes them.
                           .registroGuardado = true});
}

// Both accept() and reject() of a Qt dialog end here, which makes it the one place for cleaning
// up. Pending changes are cancelled for every result except Accepted.
void TFParametros::done(int r)
{
    if (r != QDialog::Accepted && m_abierto)
        m_datos->CancelarTodo();
    // Matches the AbrirGeografia(true) of the constructor, and is skipped when that opening
    // failed.
    if (DM && m_abierto)
        DM->AbrirGeografia(false);
    TFDialogoBaseMDI::done(r);
}
