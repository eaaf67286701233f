/*
 * Creates, modifies or shows a person together with the follow-up notes kept about them. The
 * controls are bound to qPersona through m_enlace, and the notes live in qSeguimientos; changes to
 * both stay in these datasets until AAceptarExecute hands them to Personas::Guardar in one call.
 * Inicializar must run before the dialog is shown: it opens the data, sets mode A, M or D, and
 * applies visibility and rights. The flags m_inicializada and m_encontrada keep later steps from
 * working on data that never loaded. Country, province and locality form a chain in which each
 * choice reloads the next list.
 */
#include "properties/windows/PersonaABM.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ValidacionesVentana.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/Personas.h"
#include "properties/engine/Seguimientos.h"
#include "properties/windows/AltaGeografia.h"
#include "properties/windows/SeguimientoABM.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/kit/SendWhatsApp.h"
#include "properties/interface/RegistroPropiedades.h"
#include "shell/interface/RegistroShell.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

TDBTarvoEdit *crearEdit(QWidget *padre, const QString &nombre, int largo)
{
    auto *e = new TDBTarvoEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    return e;
}

QToolButton *crearBotonAgregar(QWidget *padre, const QString &nombre, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(QStringLiteral("+"));
    b->setToolTip(ayuda);
    // Without a focus policy the button stays out of the tab order, and clicking it does not take
    // the focus from the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}

TFPersonaABM::TFPersonaABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FPersonaABM"));
    Panel3->setText(QStringLiteral("Persona"));
    resize(720, 520);

    // Only the queries are prepared here. Nothing is opened until Inicializar, once the connection
    // and the person's id are known.
    Personas::Preparar(qPersona);
    Seguimientos::PrepararDePersona(qSeguimientos);
    qCondIva.SetSQL(QStringLiteral("Select idCondIva, Descripcion From CondicionesIva Order by Descripcion"));
    // The "not specified" row always comes first, whatever the names.
    qProfesiones.SetSQL(QStringLiteral(
        "Select idProfesion, descripcion From ("
        " Select -2 as idProfesion, ' -NO ESPECIFICAR- ' as descripcion, 0 as orden"
        " union all Select idProfesion, descripcion, 1 as orden From Profesiones where idEmpresa = :idEmpresa"
        ") p Order by orden, descripcion"));
    qPaises.SetSQL(QStringLiteral("Select idPais, Nombre From Paises Order by Nombre"));
    qProvincias.SetSQL(
        QStringLiteral("Select idProvincia, Nombre From Provincias where idPais = :idpais Order By Nombre"));
    qLocalidades.SetSQL(
        QStringLiteral("Select idLocalidad, Nombre From Localidades Where idProvincia = :idProvincia Order By Nombre"));

    // The link has to exist before the tabs are built, because the methods that build them bind
    // each control to it.
    m_enlace = new EnlaceCampos(&qPersona, this);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas);
    auto *datos = new QWidget(PCSolapas);
    auto *seguimientos = new QWidget(PCSolapas);
    auto *otros = new QWidget(PCSolapas);
    PCSolapas->addTab(datos, QStringLiteral("Datos Generales"));
    PCSolapas->addTab(seguimientos, QStringLiteral("Seguimientos"));
    PCSolapas->addTab(otros, QStringLiteral("Otros datos"));
    construirDatosGenerales(datos);
    construirSeguimientos(seguimientos);
    construirOtrosDatos(otros);

    // The bottom bar: "Modificar" of the read-only mode, mail and WhatsApp.
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBPersona"));
    AEnviarMail = new QAction(QStringLiteral("Enviarle Mail"), this);
    AEnviarMail->setObjectName(QStringLiteral("AEnviarMail"));
    AEnviarWhatsApp = new QAction(QStringLiteral("Enviarle WhatsApp"), this);
    AEnviarWhatsApp->setObjectName(QStringLiteral("AEnviarWhatsApp"));
    AModificar = new QAction(QStringLiteral("Modificar"), this);
    AModificar->setObjectName(QStringLiteral("AModificar"));
    barra->addAction(AEnviarMail);
    barra->addAction(AEnviarWhatsApp);
    barra->addAction(AModificar);
    // widgetForAction finds a button only after its action has been added to the bar, so these
    // lookups must follow the addAction calls.
    TB_EnviarMail = qobject_cast<QToolButton *>(barra->widgetForAction(AEnviarMail));
    TB_EnviarWhatsApp = qobject_cast<QToolButton *>(barra->widgetForAction(AEnviarWhatsApp));
    TB_Modificar = qobject_cast<QToolButton *>(barra->widgetForAction(AModificar));
    LayoutBotonera()->insertWidget(1, barra);
    // Hidden until aplicarModo runs, which shows it only in mode D.
    AModificar->setVisible(false);

    connect(AModificar, &QAction::triggered, this, &TFPersonaABM::AModificarExecute);
    connect(AEnviarMail, &QAction::triggered, this, &TFPersonaABM::AEnviarMailExecute);
    connect(AEnviarWhatsApp, &QAction::triggered, this, &TFPersonaABM::AEnviarWhatsAppExecute);

    // The province list follows the country, the locality list the province.
    connect(&qPersona, &Dataset::ValorCambiado, this, [this](int, const QString &campo) {
        // A changed value only reloads the dependent list. It does not clear the dependent field,
        // so code that changes the province must clear the locality itself, as
        // AAgregarProvinciaExecute does.
        if (campo.compare(QLatin1String("idPais"), Qt::CaseInsensitive) == 0)
            abrirProvincias();
        else if (campo.compare(QLatin1String("idProvincia"), Qt::CaseInsensitive) == 0)
            abrirLocalidades();
    });
    // Choosing a key in the combo also clears what depended on the old one. This is kept apart
    // from ValorCambiado, so the presets of a new person pass without any clearing.
    connect(DBLPais, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { alElegirPais(); });
    connect(DBLProvincia, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { alElegirProvincia(); });
    // Edit and delete depend on there being a note, so the actions are refreshed whenever the
    // notes change.
    connect(&qSeguimientos, &Dataset::DatosCambiados, this, [this] { actualizarSeguimientos(); });

    SetCodigoAyuda(QStringLiteral("PER01"));
}

TFPersonaABM::~TFPersonaABM() = default;

Conexion &TFPersonaABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFPersonaABM::construirDatosGenerales(QWidget *pagina)
{
    auto *forma = new QGridLayout(pagina);
    // fila advances in the last addWidget of each row, so the label and the other controls of that
    // row must be added before it.
    int fila = 0;
    auto etiqueta = [&](const QString &texto, int f, int columna) {
        forma->addWidget(new QLabel(texto, pagina), f, columna);
    };

    etiqueta(QStringLiteral("Nombre:"), fila, 0);
    DBENombre = crearEdit(pagina, QStringLiteral("DBENombre"), 50);
    DBENombre->SetPermiteNulo(false);
    DBENombre->Enlazar(m_enlace, QStringLiteral("Nombre"));
    forma->addWidget(DBENombre, fila++, 1, 1, 4);

    auto combo = [&](const QString &nombre, Dataset *lista, const QString &claveLista, const QString &campoLista) {
        auto *c = new TDBTarvoLookupComboBox(pagina);
        c->setObjectName(nombre);
        c->SetLista(lista, claveLista, campoLista);
        return c;
    };
    etiqueta(QStringLiteral("País:"), fila, 0);
    DBLPais = combo(QStringLiteral("DBLPais"), &qPaises, QStringLiteral("idPais"), QStringLiteral("Nombre"));
    DBLPais->SetPermiteNulo(false);
    DBLPais->Enlazar(m_enlace, QStringLiteral("idPais"));
    forma->addWidget(DBLPais, fila, 1);
    BAgregarPais = crearBotonAgregar(pagina, QStringLiteral("BAgregarPais"), QStringLiteral("Agregar país"));
    forma->addWidget(BAgregarPais, fila++, 2);

    etiqueta(QStringLiteral("Provincia:"), fila, 0);
    DBLProvincia =
        combo(QStringLiteral("DBLProvincia"), &qProvincias, QStringLiteral("idProvincia"), QStringLiteral("Nombre"));
    DBLProvincia->Enlazar(m_enlace, QStringLiteral("idProvincia"));
    forma->addWidget(DBLProvincia, fila, 1);
    BAgregarProvincia =
        crearBotonAgregar(pagina, QStringLiteral("BAgregarProvincia"), QStringLiteral("Agregar provincia"));
    forma->addWidget(BAgregarProvincia, fila++, 2);

    etiqueta(QStringLiteral("Localidad:"), fila, 0);
    DBLLocalidad =
        combo(QStringLiteral("DBLLocalidad"), &qLocalidades, QStringLiteral("idLocalidad"), QStringLiteral("Nombre"));
    DBLLocalidad->Enlazar(m_enlace, QStringLiteral("idLocalidad"));
    forma->addWidget(DBLLocalidad, fila, 1);
    BAgregarLocalidad =
        crearBotonAgregar(pagina, QStringLiteral("BAgregarLocalidad"), QStringLiteral("Agregar localidad"));
    forma->addWidget(BAgregarLocalidad, fila++, 2);

    // Describes one plain text field. destino points to the member that will hold the edit, which
    // lets the loop below create the widget and fill the member in one pass.
    struct Texto {
        TDBTarvoEdit **destino;
        const char *nombre;
        const char *etiqueta;
        const char *campo;
        int largo;
    };
    // A new plain text field needs one more row here and its member. The CUIT row, for example,
    // yields an edit named DBECuit that is limited to 13 characters and bound to the field CUIT.
    // aplicarModo lists the edits separately, so a new one has to be added there too to become
    // read-only.
    const Texto textos[] = {
        {&DBEDireccion, "DBEDireccion", "Dirección:", "Direccion", 100},
        {&DBECelular, "DBECelular", "Celular:", "celular", 100},
        {&DBETelefonos, "DBETelefonos", "Otros Tels:", "Telefonos", 100},
        {&DBEEmail, "DBEEmail", "E-mail:", "email", 50},
        {&DBECuit, "DBECuit", "CUIT:", "CUIT", 13},
        {&DBEDni, "DBEDni", "DNI:", "DNI", 50},
        {&DBECtaBancaria, "DBECtaBancaria", "Cta Banco:", "ctaBancaria", 50},
        {&DBECbu, "DBECbu", "CBU:", "cbu", 50},
    };
    for (const Texto &t : textos) {
        // The labels contain accented letters and are decoded as UTF-8. Object and field names are
        // plain ASCII, so Latin-1 is enough for them.
        etiqueta(QString::fromUtf8(t.etiqueta), fila, 0);
        *t.destino = crearEdit(pagina, QLatin1String(t.nombre), t.largo);
        (*t.destino)->Enlazar(m_enlace, QLatin1String(t.campo));
        forma->addWidget(*t.destino, fila++, 1, 1, 4);
    }

    etiqueta(QStringLiteral("Cond. I.V.A:"), fila, 0);
    DBLCondIva =
        combo(QStringLiteral("DBLCondIva"), &qCondIva, QStringLiteral("idCondIva"), QStringLiteral("Descripcion"));
    DBLCondIva->SetPermiteNulo(false);
    DBLCondIva->Enlazar(m_enlace, QStringLiteral("idCondIva"));
    forma->addWidget(DBLCondIva, fila++, 1);
    forma->setColumnStretch(1, 1);
    // fila already points past the last row, so the stretch goes to an empty row and keeps the
    // fields together at the top.
    forma->setRowStretch(fila, 1);

    connect(BAgregarPais, &QToolButton::clicked, this, &TFPersonaABM::AAgregarPaisExecute);
    connect(BAgregarProvincia, &QToolButton::clicked, this, &TFPersonaABM::AAgregarProvinciaExecute);
    connect(BAgregarLocalidad, &QToolButton::clicked, this, &TFPersonaABM::AAgregarLocalidadExecute);
}

void TFPersonaABM::construirSeguimientos(QWidget *pagina)
{
    auto *raiz = new QVBoxLayout(pagina);
    LAyudaSeguimientos = new QLabel(QStringLiteral("Aquí puede asentar su interacción con la persona."), pagina);
    LAyudaSeguimientos->setObjectName(QStringLiteral("LAyudaSeguimientos"));
    raiz->addWidget(LAyudaSeguimientos);
    DBGSeguimientos = new TDBSortGrid(pagina);
    DBGSeguimientos->setObjectName(QStringLiteral("DBGSeguimientos"));
    DBGSeguimientos->SetDataset(&qSeguimientos);
    ColumnaModelo fecha;
    fecha.campo = QStringLiteral("fecha");
    fecha.titulo = QStringLiteral("Fecha");
    fecha.formato = FormatoColumna::Fecha;
    fecha.ancho = 90;
    ColumnaModelo detalle;
    detalle.campo = QStringLiteral("detalle");
    detalle.titulo = QStringLiteral("Detalle");
    detalle.ancho = 480;
    DBGSeguimientos->Modelo()->DefinirColumnas({fecha, detalle});
    raiz->addWidget(DBGSeguimientos, 1);

    auto *botones = new QHBoxLayout;
    AAgregarSeguimiento = new QAction(QStringLiteral("Agregar"), this);
    AAgregarSeguimiento->setObjectName(QStringLiteral("AAgregarSeguimiento"));
    AModificarSeguimiento = new QAction(QStringLiteral("Modificar"), this);
    AModificarSeguimiento->setObjectName(QStringLiteral("AModificarSeguimiento"));
    AEliminarSeguimiento = new QAction(QStringLiteral("Eliminar"), this);
    AEliminarSeguimiento->setObjectName(QStringLiteral("AEliminarSeguimiento"));
    auto boton = [&](QAction *accion, const QString &nombre) {
        auto *b = new QToolButton(pagina);
        b->setObjectName(nombre);
        // The default action gives the button its text and its enabled state.
        // actualizarSeguimientos therefore only touches the actions, while aplicarModo hides the
        // buttons themselves.
        b->setDefaultAction(accion);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botones->addWidget(b);
        return b;
    };
    BAgregarSeguimiento = boton(AAgregarSeguimiento, QStringLiteral("BAgregarSeguimiento"));
    BModificarSeguimiento = boton(AModificarSeguimiento, QStringLiteral("BModificarSeguimiento"));
    BEliminarSeguimiento = boton(AEliminarSeguimiento, QStringLiteral("BEliminarSeguimiento"));
    botones->addStretch(1);
    raiz->addLayout(botones);

    connect(AAgregarSeguimiento, &QAction::triggered, this, &TFPersonaABM::AAgregarSeguimientoExecute);
    connect(AModificarSeguimiento, &QAction::triggered, this, &TFPersonaABM::AModificarSeguimientoExecute);
    connect(AEliminarSeguimiento, &QAction::triggered, this, &TFPersonaABM::AEliminarSeguimientoExecute);
    // A double click calls the method directly and bypasses the action's enabled state, so the
    // method has to check that state itself.
    connect(DBGSeguimientos, &QAbstractItemView::doubleClicked, this, [this] { AModificarSeguimientoExecute(); });
}

void TFPersonaABM::construirOtrosDatos(QWidget *pagina)
{
    auto *forma = new QFormLayout(pagina);
    DBLProfesion1 = new TDBTarvoLookupComboBox(pagina);
    DBLProfesion1->setObjectName(QStringLiteral("DBLProfesion1"));
    DBLProfesion1->SetLista(&qProfesiones, QStringLiteral("idProfesion"), QStringLiteral("descripcion"));
    DBLProfesion1->Enlazar(m_enlace, QStringLiteral("idProfesion1"));
    forma->addRow(QStringLiteral("Profesión 1"), DBLProfesion1);
    DBLProfesion2 = new TDBTarvoLookupComboBox(pagina);
    DBLProfesion2->setObjectName(QStringLiteral("DBLProfesion2"));
    // Both profession combos read the same list dataset but are bound to different fields of the
    // person.
    DBLProfesion2->SetLista(&qProfesiones, QStringLiteral("idProfesion"), QStringLiteral("descripcion"));
    DBLProfesion2->Enlazar(m_enlace, QStringLiteral("idprofesion2"));
    forma->addRow(QStringLiteral("Profesión 2"), DBLProfesion2);
    DBMObs = new TDBTarvoMemo(pagina);
    DBMObs->setObjectName(QStringLiteral("DBMObs"));
    DBMObs->Enlazar(m_enlace, QStringLiteral("Obs"));
    // The memo has no maximum length property, so the limit of 250 is applied again after every
    // change.
    connect(DBMObs, &QPlainTextEdit::textChanged, this, [this] { LimitarTexto(DBMObs, 250); });
    forma->addRow(QStringLiteral("Observaciones"), DBMObs);
    DBECodigo = new TDBTarvoEdit(pagina);
    DBECodigo->setObjectName(QStringLiteral("DBECodigo"));
    // The key is shown for information only. It cannot be typed in and is skipped by the tab key.
    DBECodigo->setReadOnly(true);
    DBECodigo->setFocusPolicy(Qt::NoFocus);
    DBECodigo->Enlazar(m_enlace, QStringLiteral("idPersona"));
    forma->addRow(QStringLiteral("Cod. Interno:"), DBECodigo);
}

// ------------------------------------------------------------------ set-up

void TFPersonaABM::abrirListas()
{
    // Opens the lists that do not depend on the person. Provinces and localities are left to their
    // own methods, since their queries need the chosen country and province.
    Conexion &c = ConexionDatos();
    qCondIva.Abrir(c);
    // The professions query filters by :idEmpresa, so the parameter has to be set before opening.
    AsignarIdEmpresa(qProfesiones);
    qProfesiones.Abrir(c);
    qPaises.Abrir(c);
}

// Reads a field of the current person, and not only keys: the name and the e-mail come through
// here as well. It returns a null value when the dataset is closed or has no current row, so
// callers can test the result without checking the dataset first.
QVariant TFPersonaABM::clave(const QString &campo) const
{
    if (!qPersona.Abierto() || qPersona.FilaActual() < 0)
        return {};
    return qPersona.Valor(campo);
}

// Does nothing until Inicializar has opened the person, because until then there is no country to
// filter by. A null country is sent as -1, so the list is filtered by a key that stands for no
// country instead of keeping the previous provinces.
void TFPersonaABM::abrirProvincias()
{
    if (!m_inicializada)
        return;
    const QVariant pais = clave(QStringLiteral("idPais"));
    qProvincias.SetParametro(QStringLiteral("idpais"), pais.isNull() ? QVariant(-1) : pais);
    qProvincias.Abrir(ConexionDatos());
}

// Works like abrirProvincias one level down: an empty province is sent as -1, so the localities of
// an earlier province do not stay on offer.
void TFPersonaABM::abrirLocalidades()
{
    if (!m_inicializada)
        return;
    const QVariant provincia = clave(QStringLiteral("idProvincia"));
    qLocalidades.SetParametro(QStringLiteral("idProvincia"), provincia.isNull() ? QVariant(-1) : provincia);
    qLocalidades.Abrir(ConexionDatos());
}

// A province of the old country no longer fits, so it and the locality are cleared. Going from
// country 1 with province 5 and locality 40 to country 2 leaves both fields null; the change of
// idProvincia also makes the ValorCambiado handler query the localities with -1.
void TFPersonaABM::alElegirPais()
{
    if (qPersona.FilaActual() < 0 || m_modo == QLatin1String("D"))
        return;
    qPersona.SetValor(QStringLiteral("idProvincia"), QVariant());
    qPersona.SetValor(QStringLiteral("idLocalidad"), QVariant());
}

// The locality belonged to the previous province and is dropped. The new list is loaded by the
// ValorCambiado handler, not here.
void TFPersonaABM::alElegirProvincia()
{
    if (qPersona.FilaActual() < 0 || m_modo == QLatin1String("D"))
        return;
    qPersona.SetValor(QStringLiteral("idLocalidad"), QVariant());
}

void TFPersonaABM::Inicializar(const QString &modo, int id)
{
    Inicializar(modo, id, QStringLiteral("Persona"));
}

// Can be called again on the same dialog, since flags, titles and datasets are set anew. Any mode
// other than A or D becomes M. A new person gets the id -1 whatever the caller passed, so the
// queries are not run for an existing person. rotulo is the role named in the title.
void TFPersonaABM::Inicializar(const QString &modo, int idPersona, const QString &rotulo)
{
    m_modo = modo.trimmed().toUpper();
    if (m_modo != QLatin1String("A") && m_modo != QLatin1String("D"))
        m_modo = QStringLiteral("M");
    m_idPersona = m_modo == QLatin1String("A") ? -1 : idPersona;
    m_rotulo = rotulo;
    // Switched off while the data is being opened, so a change signalled in the meantime does not
    // query provinces or localities for a half-loaded person.
    m_inicializada = false;
    m_encontrada = true;
    try {
        Conexion &c = ConexionDatos();
        abrirListas();
        // Both parameters of the person query are set before it is opened, and the notes below
        // follow the same order.
        qPersona.SetParametro(QStringLiteral("idPersona"), m_idPersona);
        AsignarIdEmpresa(qPersona);
        qPersona.Abrir(c);
        qSeguimientos.SetParametro(QStringLiteral("idPersona"), m_idPersona);
        AsignarIdEmpresa(qSeguimientos);
        qSeguimientos.Abrir(c);
        // This has to be set before the presets and the two list calls below, because
        // abrirProvincias and abrirLocalidades return at once without it.
        m_inicializada = true;

        if (m_modo == QLatin1String("A")) {
            // "Nueva Persona", "Nuevo Inquilino": the word agrees with the role.
            Panel3->setText((rotulo.section(QLatin1Char(' '), 0, 0).endsWith(QLatin1Char('a')) ? QStringLiteral("Nueva ")
                                                                                                 : QStringLiteral("Nuevo ")) +
                            rotulo);
            qPersona.Agregar();
            qPersona.SetValor(QStringLiteral("idPersona"), 0);
            const auto empresa = EmpresaActual;
            // An id of zero or less is stored as null, so the combo starts with no choice. With no
            // current company all three ids are -1 and the fields stay empty; a company with
            // country 1 and no province presets only the country.
            auto presetear = [this](const char *campo, int valor) {
                qPersona.SetValor(QLatin1String(campo), valor > 0 ? QVariant(valor) : QVariant());
            };
            presetear("idPais", empresa ? empresa->idPais : -1);
            presetear("idProvincia", empresa ? empresa->idProvincia : -1);
            presetear("idLocalidad", empresa ? empresa->idLocalidad : -1);
            // This key is a text, unlike the numeric keys of the other lists, which is why
            // AAceptarExecute tests it for being empty as well as null.
            qPersona.SetValor(QStringLiteral("idCondIva"), QStringLiteral("CF"));
            qPersona.SetValor(QStringLiteral("idProfesion1"), -2);
            qPersona.SetValor(QStringLiteral("idprofesion2"), -2);
            qPersona.SetValor(QStringLiteral("enteFiscal"), 0);
        } else {
            Panel3->setText((m_modo == QLatin1String("D") ? QStringLiteral("Detalle de ")
                                                          : QStringLiteral("Modificación de "))
                            + rotulo);
            // A missing person is reported here, but the dialog is not closed yet. m_encontrada
            // blocks saving, and showEvent closes the window when it appears.
            if (qPersona.Vacio()) {
                m_encontrada = false;
                MensajeInformacion(QStringLiteral("No se encontró la persona indicada."));
            } else if (m_modo == QLatin1String("M")) {
                // Only mode M puts the row in edit state. In mode D it is only read.
                qPersona.Editar();
            }
        }
        // For an existing person nothing was set by code, so no change signal has opened these
        // lists and they are opened explicitly. This comes before Cargar so that the combos have
        // their rows when the person's values are loaded into them.
        abrirProvincias();
        abrirLocalidades();
        m_enlace->Cargar();
    } catch (const std::exception &e) {
        // A failed opening is treated like a missing person: saving is blocked and the dialog
        // closes itself on showing.
        m_encontrada = false;
        MostrarErrorInesperado(QStringLiteral("abrir los datos de la persona"), e);
    }
    // These run outside the try block, so the controls also match the mode and the rights after an
    // error.
    aplicarModo();
    aplicarPermisos();
}

// Decides what is visible and what is read-only from the mode alone. Whether the remaining actions
// are enabled depends on the user's rights and is left to aplicarPermisos, which runs after it.
void TFPersonaABM::aplicarModo()
{
    const bool detalle = m_modo == QLatin1String("D");
    const bool nueva = m_modo == QLatin1String("A");
    MostrarSoloLectura(detalle);
    AModificar->setVisible(detalle);
    AEnviarMail->setVisible(!nueva);
    AEnviarWhatsApp->setVisible(!nueva);

    for (TDBTarvoEdit *e : {DBENombre, DBEDireccion, DBECelular, DBETelefonos, DBEEmail, DBECuit, DBEDni,
                            DBECtaBancaria, DBECbu})
        e->setReadOnly(detalle);
    for (TDBTarvoLookupComboBox *c : {DBLPais, DBLProvincia, DBLLocalidad, DBLCondIva, DBLProfesion1, DBLProfesion2})
        c->setEnabled(!detalle);
    DBMObs->setReadOnly(detalle);

    // Adding a country or a province needs the company's permission as well as an editable mode,
    // whereas adding a locality needs only the editable mode.
    const bool zonas = ParametrosEmpresa.permiteAltaZona && !detalle;
    BAgregarPais->setVisible(zonas);
    BAgregarProvincia->setVisible(zonas);
    BAgregarLocalidad->setVisible(!detalle);
    BAgregarSeguimiento->setVisible(!detalle);
    BModificarSeguimiento->setVisible(!detalle);
    BEliminarSeguimiento->setVisible(!detalle);
}

// The right depends on the mode: adding for A, modifying for M. Mode D never saves, and neither
// does a dialog whose person was not found or not loaded.
bool TFPersonaABM::puedeGuardar() const
{
    if (!m_encontrada || !m_inicializada)
        return false;
    if (m_modo == QLatin1String("A"))
        return Derechos::PuedeAgregar(ModulosSistema.Personas);
    if (m_modo == QLatin1String("M"))
        return Derechos::PuedeModificar(ModulosSistema.Personas);
    return false;
}

bool TFPersonaABM::puedeEditarSeguimientos() const
{
    // The notes are saved with the person, under the right the save needs.
    return puedeGuardar();
}

// Needs m_modo and m_encontrada to be final. It is run again by PermitirModificar, and it ends by
// refreshing the actions of the notes, which depend on the same rights.
void TFPersonaABM::aplicarPermisos()
{
    AAceptar->setEnabled(puedeGuardar());
    AModificar->setEnabled(m_encontrada && Derechos::PuedeModificar(ModulosSistema.Personas) && m_permitirModificar);
    AEnviarMail->setEnabled(Derechos::PuedeEnviarMail());
    AEnviarWhatsApp->setEnabled(Derechos::PuedeEnviarWhatsApp());
    actualizarSeguimientos();
}

void TFPersonaABM::actualizarSeguimientos()
{
    const bool hay = qSeguimientos.Abierto() && !qSeguimientos.Vacio();
    const bool editar = puedeEditarSeguimientos();
    AAgregarSeguimiento->setEnabled(editar);
    // In mode D the action stays enabled if there is a note, because AModificarSeguimientoExecute
    // then only displays it. Its button is hidden in that mode, so the double click on the grid is
    // the way in.
    AModificarSeguimiento->setEnabled(hay && (m_modo == QLatin1String("D") || (editar && m_permitirModificar)));
    AEliminarSeguimiento->setEnabled(hay && editar);
}

// The index is limited to the three tabs: 5 becomes 2 and -1 becomes 0. It is remembered as well
// as applied, because showEvent selects the tab again.
void TFPersonaABM::SetSolapaInicial(int indice)
{
    m_solapaInicial = qBound(0, indice, 2);
    PCSolapas->setCurrentIndex(m_solapaInicial);
}

// Withdrawing the permission disables the switch from mode D to editing, and the editing of
// existing notes. It does not affect accepting the dialog or adding notes.
void TFPersonaABM::PermitirModificar(bool permitir)
{
    m_permitirModificar = permitir;
    aplicarPermisos();
}

// Reads the dataset rather than the edit, so text still being typed counts only once it has
// reached qPersona.
QString TFPersonaABM::NombrePersona() const
{
    return clave(QStringLiteral("Nombre")).toString().trimmed();
}

// Returns to the initial tab and to the name on every showing, also when the dialog is shown a
// second time.
void TFPersonaABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    PCSolapas->setCurrentIndex(m_solapaInicial);
    DBENombre->setFocus(Qt::OtherFocusReason);
    // The zero timer fires once control is back in the event loop, so the dialog is rejected after
    // it has finished showing and not in the middle of the show event.
    if (!m_encontrada)
        QTimer::singleShot(0, this, &QDialog::reject);
}

// ------------------------------------------------------------------- save

void TFPersonaABM::AAceptarExecute()
{
    if (m_modo == QLatin1String("D") || !m_encontrada || !m_inicializada)
        return;
    // This comes first because the checks below read qPersona, not the controls. If it fails,
    // nothing is validated or saved.
    if (!m_enlace->ConfirmarTodo())
        return;
    // The same three fields are marked as required when the controls are built: name, country and
    // I.V.A. condition. A name of spaces only is refused, while province and locality may stay
    // empty.
    if (NombrePersona().isEmpty() || clave(QStringLiteral("idPais")).isNull()
        || EsNuloOVacio(clave(QStringLiteral("idCondIva")))) {
        MensajeInformacion(QStringLiteral("¡Debe completar obligatoriamente los campos pintados de color ROJO!"));
        return;
    }
    // A CUIT is checked where it is typed, with the voucher editor's own
    // check, so that a wrong one is not stored to be refused when invoicing.
    // One stored before and left as it was is not asked about again.
    const QString cuit = LeerTexto(clave(QStringLiteral("CUIT"))).trimmed();
    // The check runs last, and only for a number that is present and has changed, so leaving the
    // CUIT blank is accepted.
    if (!cuit.isEmpty() && cuit != LeerTexto(qPersona.ValorOriginal(QStringLiteral("CUIT"))).trimmed()
        && !ComprobarCUITEscrito(cuit)) {
        DBECuit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // What is saved: the person as typed and its notes, without the keys
    // and the name the save itself fills in.
    const bool nueva = m_modo == QLatin1String("A");
    // The name is passed on by itself, already trimmed, which is why it is among the fields left
    // out of the person's row below.
    const QString nombre = NombrePersona();
    // A false result keeps the dialog open with everything typed still in the datasets.
    // m_grabacion is a member, so a repeated attempt uses the same object.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("la persona no se guardó"),
             .yaRegistrado = QStringLiteral("La persona ya había quedado registrada"),
             .registroGuardado = !nueva},
            [&](const FilasAGrabar &persona, const FilasAGrabar &seguimientos, bool esNueva, int idPersona,
                const QString &nombreCompleto, GrabacionUnica &grabacion) {
                // The person and the notes go into one call because a new person has no key yet:
                // its notes carry a null idPersona up to this point. The key returned is kept in
                // m_idGuardado.
                m_idGuardado = Personas::Guardar(ConexionDatos(), ContextoDeTrabajo::Actual(), persona.dataset,
                                                 seguimientos.dataset, esNueva, idPersona, nombreCompleto, grabacion);
            },
            FilasAGrabar{qPersona, {QStringLiteral("idPersona"), QStringLiteral("Nombre")}},
            FilasAGrabar{qSeguimientos, {QStringLiteral("idSeguimientoPersona"), QStringLiteral("idPersona")}}, nueva,
            m_idPersona, nombre))
        return;
    accept();
}

// The mode is not switched in place. The dialog closes with a result of its own, Reintentar, and
// leaves it to the caller to act on it. The enabled state is checked again, so a direct call
// cannot get past the rights.
void TFPersonaABM::AModificarExecute()
{
    if (m_modo != QLatin1String("D") || !AModificar->isEnabled())
        return;
    done(ResultadoModal::Reintentar);
}

// -------------------------------------------------------------- follow-ups

void TFPersonaABM::AAgregarSeguimientoExecute()
{
    // The rights are tested here too and not only through the action, as the slot can be called
    // directly.
    if (m_modo == QLatin1String("D") || !m_inicializada || !puedeEditarSeguimientos())
        return;
    TFSeguimientoABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("A"), QStringLiteral("Persona:"), NombrePersona());
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    // The note is added only to the dataset. It is stored when the person is accepted, so
    // cancelling the person's dialog drops it.
    try {
        qSeguimientos.Agregar();
        // A new person has m_idPersona at -1, so its notes get a null owner for now; for person 12
        // the note gets 12.
        qSeguimientos.SetValor(QStringLiteral("idPersona"), m_idPersona > 0 ? QVariant(m_idPersona) : QVariant());
        qSeguimientos.SetValor(QStringLiteral("fecha"), dialogo.Fecha());
        qSeguimientos.SetValor(QStringLiteral("detalle"), dialogo.Detalle());
        qSeguimientos.SetValor(QStringLiteral("idEstado"), dialogo.IdEstado());
        // The audit data is completed while the row is still being edited, so it has to come
        // before Publicar.
        CompletarAuditoria(qSeguimientos, QLatin1Char('A'));
        qSeguimientos.Publicar();
    } catch (const std::exception &e) {
        // Leaves the edit state, so that a row filled only in part does not remain in the grid.
        qSeguimientos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("agregar el seguimiento"), e);
    }
    actualizarSeguimientos();
}

void TFPersonaABM::AModificarSeguimientoExecute()
{
    if (!qSeguimientos.Abierto() || qSeguimientos.Vacio() || qSeguimientos.FilaActual() < 0)
        return;
    TFSeguimientoABM dialogo(this);
    // Viewing is handled before the enabled test. It works on any existing note and returns
    // without touching the dataset.
    if (m_modo == QLatin1String("D")) {
        dialogo.Inicializar(QStringLiteral("D"), QStringLiteral("Persona:"), NombrePersona(), &qSeguimientos);
        Modal::Ejecutar(dialogo);
        return;
    }
    if (!AModificarSeguimiento->isEnabled())
        return;
    // The dataset is passed in so the dialog can start from the current note. The new values are
    // read back from its getters and written here.
    dialogo.Inicializar(QStringLiteral("M"), QStringLiteral("Persona:"), NombrePersona(), &qSeguimientos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        // The row is put into edit state only after the dialog was accepted, so cancelling it
        // leaves nothing to undo.
        qSeguimientos.Editar();
        qSeguimientos.SetValor(QStringLiteral("idPersona"), m_idPersona > 0 ? QVariant(m_idPersona) : QVariant());
        qSeguimientos.SetValor(QStringLiteral("fecha"), dialogo.Fecha());
        qSeguimientos.SetValor(QStringLiteral("detalle"), dialogo.Detalle());
        qSeguimientos.SetValor(QStringLiteral("idEstado"), dialogo.IdEstado());
        CompletarAuditoria(qSeguimientos, QLatin1Char('M'));
        qSeguimientos.Publicar();
    } catch (const std::exception &e) {
        qSeguimientos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("modificar el seguimiento"), e);
    }
}

void TFPersonaABM::AEliminarSeguimientoExecute()
{
    // The action's state already combines the right to save with there being a note, so it is
    // tested here instead of repeating those conditions.
    if (!qSeguimientos.Abierto() || qSeguimientos.Vacio() || !AEliminarSeguimiento->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el seguimiento seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    // Only the dataset's row goes now. The deletion takes effect when the person is saved.
    qSeguimientos.Borrar();
    actualizarSeguimientos();
}

// --------------------------------------------------------------- geography

void TFPersonaABM::AAgregarPaisExecute()
{
    // The data module may not exist, in which case the button does nothing. The two output
    // arguments are needed for the call, but their values are not used.
    if (!DM)
        return;
    bool agregado = false;
    int id = 0;
    DM->AgregarPais(agregado, id); // countries are a fixed list: nothing is added
}

void TFPersonaABM::AAgregarProvinciaExecute()
{
    if (m_modo == QLatin1String("D") || qPersona.FilaActual() < 0)
        return;
    // The province is created under the country chosen at this moment, which may be null. An id of
    // zero or less means nothing was added, and the person stays unchanged.
    const int id = AgregarProvinciaDe(clave(QStringLiteral("idPais")));
    if (id <= 0)
        return;
    // The list is reloaded before the new key is set, so that the combo can find its name. Setting
    // the key then reloads the localities through ValorCambiado, and the old locality is cleared
    // because it belonged to another province.
    abrirProvincias();
    qPersona.SetValor(QStringLiteral("idProvincia"), id);
    qPersona.SetValor(QStringLiteral("idLocalidad"), QVariant());
}

void TFPersonaABM::AAgregarLocalidadExecute()
{
    if (m_modo == QLatin1String("D") || qPersona.FilaActual() < 0)
        return;
    const int id = AgregarLocalidadDe(clave(QStringLiteral("idProvincia")));
    if (id <= 0)
        return;
    // As with provinces, the list has to contain the new locality before its key is assigned.
    abrirLocalidades();
    qPersona.SetValor(QStringLiteral("idLocalidad"), id);
}

// ------------------------------------------------------- mail and WhatsApp

void TFPersonaABM::AEnviarMailExecute()
{
    // The permission check stands last in the condition, so it is reached only when there is a
    // person to write to.
    if (m_modo == QLatin1String("A") || qPersona.FilaActual() < 0 || !ExigirEnvioPorMail())
        return;
    // The window is created by its registered name and may come back null. The unique_ptr destroys
    // it when the method ends; a Qt child detaches from its parent when deleted, so passing this
    // as parent does not delete it twice.
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFSendMail), this));
    if (!ventana)
        return;
    // The window is reached through an interface, hence dynamic_cast. If it does not implement it,
    // it still opens, only without the prepared data.
    if (auto *mail = dynamic_cast<ITFSendMail *>(ventana.get())) {
        const auto empresa = EmpresaActual;
        const QString agencia = empresa ? empresa->Nombre : QString();
        const QString correoAgencia = empresa ? empresa->email : QString();
        mail->SetTitulo(QStringLiteral("Nuevo mensaje"));
        // The recipient and the greeting come from the person, the subject and the closing line
        // from the current company. Without a company its name and address are just empty texts.
        mail->SetDatos(clave(QStringLiteral("email")).toString().trimmed(), QStringLiteral("Nuevo mensaje de ") + agencia,
                       {QStringLiteral("Estimado, ") + NombrePersona(), QString(), QString(),
                        QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + correoAgencia});
    }
    Modal::Ejecutar(*ventana);
}

void TFPersonaABM::AEnviarWhatsAppExecute()
{
    if (m_modo == QLatin1String("A") || qPersona.FilaActual() < 0 || !ExigirEnvioPorWhatsApp())
        return;
    std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFSendWhatsApp), this));
    if (!ventana)
        return;
    if (auto *whatsapp = qobject_cast<TFSendWhatsApp *>(ventana.get())) {
        whatsapp->SetNombre(NombrePersona());
        // The number is taken from the edit itself, so it is the one the user sees on the form.
        whatsapp->SetNumero(DBECelular->text());
    }
    Modal::Ejecutar(*ventana);
}
