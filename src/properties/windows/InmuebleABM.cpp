/*
 * Builds and runs the editor of one property: a header, nine tabs and a bottom bar over the row
 * and sub-records of a TDM_Inmuebles. SetConexion comes first, then Inicializar with a mode: "A"
 * adds, "M" modifies, "C" modifies a property included in a contract, "D" only shows. Linked
 * controls reach the row through m_enlace, while the dates are copied by hand. On AAceptarExecute
 * the pending edits are confirmed, checked, completed and saved in one step. m_inicializado,
 * m_encontrado and m_modo together decide whether anything may be edited.
 */
#include "properties/windows/InmuebleABM.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/SeguimientosDeInmueble.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/kit/ModuloDatos.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QScrollArea>
#include <iterator>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFInmuebleABM::TFInmuebleABM(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FInmuebleABM"));
    Panel3->setText(QStringLiteral("Inmueble"));
    resize(980, 700);

    // The module and the field link must exist before the construir methods run, since the header
    // already binds its type list and its key field to them.
    m_dm = new TDM_Inmuebles(ContextoDeTrabajo::Actual(), this);
    m_dm->indiceInicialTipos = IndiceInicialTipos;
    m_enlace = new EnlaceCampos(&m_dm->qInmueble, this);

    // Only the texts are set here. The countries and users are opened by abrirListas, and the
    // other three each time the level above them changes.
    qPaises.SetSQL(QStringLiteral("Select idPais, Nombre From Paises Order by Nombre"));
    qProvincias.SetSQL(
        QStringLiteral("Select idProvincia, Nombre From Provincias where idPais = :idpais Order By Nombre"));
    qLocalidades.SetSQL(
        QStringLiteral("Select idLocalidad, Nombre From Localidades Where idProvincia = :idProvincia Order By Nombre"));
    // The two fixed rows always come first, whatever the names that follow.
    qBarrios.SetSQL(QStringLiteral("Select idBarrio, Nombre From ("
                                   " select -1 as idBarrio, '' as Nombre, 0 as orden"
                                   " union all select -2 as idBarrio, 'Sin definir' as Nombre, 1 as orden"
                                   " union all Select idBarrio, Nombre, 2 as orden From Barrios"
                                   "  Where idEmpresa = :idEmpresa and idLocalidad = :idLocalidad"
                                   ") b Order By orden, Nombre"));
    // The `orden` column keeps "Sin definir" ahead of the users, even of names that would sort
    // before it.
    qUsuarios.SetSQL(QStringLiteral("Select idUsuario, Nombre From ("
                                    " Select -1 as idUsuario, 'Sin definir' as Nombre, 0 as orden"
                                    " union all Select idUsuario, Nombre, 1 as orden From Usuarios"
                                    "  where idEmpresa = :idEmpresa"
                                    ") u Order by orden, Nombre"));

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(6, 6, 6, 6);
    construirEncabezado();
    raiz->addWidget(PEncabezado);

    PCSolapas = new QTabWidget(AreaCliente());
    PCSolapas->setObjectName(QStringLiteral("PCSolapas"));
    raiz->addWidget(PCSolapas, 1);
    // The order must match the Solapa constants, because the pages are fetched below with
    // widget(SolapaX) and SetSolapa uses the same numbers. A title inserted in the middle without
    // its constant would put every later tab's contents on the wrong page.
    const char *const titulos[] = {"Datos Públicos", "Datos Privados", "Operaciones", "Gastos Fijos",
                                   "Atributos Dinámicos", "Imágenes", "Internet", "Eventos", "Tasación"};
    // The public data page scrolls as a whole on a short screen, so that the
    // features box always shows its whole page (and its tabs) instead of
    // being squeezed into a small scroll area of its own.
    QWidget *datosPublicos = nullptr;
    for (int i = 0; i < int(std::size(titulos)); ++i) {
        if (i != SolapaDatosPublicos) {
            PCSolapas->addTab(new QWidget(PCSolapas), QString::fromUtf8(titulos[i]));
            continue;
        }
        auto *desplazable = new QScrollArea(PCSolapas);
        desplazable->setObjectName(QStringLiteral("SADatosPublicos"));
        // Lets the inner page grow with the tab; without it the page would keep its own size
        // inside the scroll area.
        desplazable->setWidgetResizable(true);
        desplazable->setFrameShape(QFrame::NoFrame);
        datosPublicos = new QWidget(desplazable);
        datosPublicos->setObjectName(QStringLiteral("TSDatosPublicos"));
        desplazable->setWidget(datosPublicos);
        PCSolapas->addTab(desplazable, QString::fromUtf8(titulos[i]));
    }
    // Receives the inner page and not widget(SolapaDatosPublicos), which for this tab is the
    // scroll area around it.
    construirDatosPublicos(datosPublicos);
    construirDatosPrivados(PCSolapas->widget(SolapaDatosPrivados));
    construirOperaciones(PCSolapas->widget(SolapaOperaciones));
    construirGastosFijos(PCSolapas->widget(SolapaGastosFijos));
    construirAtributos(PCSolapas->widget(SolapaAtributosDinamicos));
    construirImagenes(PCSolapas->widget(SolapaImagenes));
    construirInternet(PCSolapas->widget(SolapaInternet));
    construirEventos(PCSolapas->widget(SolapaEventos));
    construirTasacion(PCSolapas->widget(SolapaTasacion));

    // The bottom bar: "Ver seguimientos" and "Modificar" of the read-only mode.
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBInmueble"));
    ASeguimientos = new QAction(QStringLiteral("Ver seguimientos"), this);
    ASeguimientos->setObjectName(QStringLiteral("ASeguimientos"));
    AModificarInmueble = new QAction(QStringLiteral("Modificar"), this);
    AModificarInmueble->setObjectName(QStringLiteral("AModificarInmueble"));
    barra->addAction(ASeguimientos);
    barra->addAction(AModificarInmueble);
    construirFicha(barra);
    LayoutBotonera()->insertWidget(1, barra);
    // Both stay hidden unless aplicarSoloLectura shows them, which it does for a property found in
    // mode "D".
    ASeguimientos->setVisible(false);
    AModificarInmueble->setVisible(false);
    connect(ASeguimientos, &QAction::triggered, this, &TFInmuebleABM::ASeguimientosExecute);
    connect(AModificarInmueble, &QAction::triggered, this, &TFInmuebleABM::AModificarInmuebleExecute);

    // The location lists follow the row; the business dates follow its kind.
    connect(&m_dm->qInmueble, &Dataset::ValorCambiado, this, [this](int, const QString &campo) {
        // Each level reopens only the list just below it: a new country reloads the provinces, and
        // the localities follow when the province itself changes. Field names are compared without
        // regard to case.
        if (campo.compare(QLatin1String("idPais"), Qt::CaseInsensitive) == 0)
            abrirProvincias();
        else if (campo.compare(QLatin1String("idProvincia"), Qt::CaseInsensitive) == 0)
            abrirLocalidades();
        else if (campo.compare(QLatin1String("idLocalidad"), Qt::CaseInsensitive) == 0)
            abrirBarrios();
        else if (campo.compare(QLatin1String("tipoNegocio"), Qt::CaseInsensitive) == 0)
            mostrarVigenciaNegocio();
    });
    // Choosing a type in the list proposes a new code. ClonarInmueble sets the type through the
    // row instead, and so calls AGenerarCodigoExecute itself.
    connect(DBMLCBTipo, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { AGenerarCodigoExecute(); });
    for (Dataset *q : {&m_dm->qGastos, &m_dm->qAtributosDinamicos, &m_dm->qEventos})
        connect(q, &Dataset::DatosCambiados, this, [this] { actualizarBotonesSubRegistros(); });

    aplicarParametros();
    // Group 0 is also what GrupoDelTipo gives when there is no type, so the details start in the
    // same state as a property without one.
    mostrarGrupoDetalles(0);
    SetCodigoAyuda(QStringLiteral("INM01"));
}

TFInmuebleABM::~TFInmuebleABM() = default;

// Must be called before Inicializar, which opens the lists through this class and the property
// through the module; both need the same connection.
void TFInmuebleABM::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    m_dm->SetConexion(conexion);
}

Conexion &TFInmuebleABM::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFInmuebleABM::construirEncabezado()
{
    PEncabezado = new QFrame(AreaCliente());
    PEncabezado->setObjectName(QStringLiteral("PEncabezado"));
    auto *fila = new QHBoxLayout(PEncabezado);
    fila->setContentsMargins(4, 2, 4, 2);
    fila->addWidget(new QLabel(QStringLiteral("Tipo:"), PEncabezado));
    DBMLCBTipo = new TDBTarvoLookupComboBox(PEncabezado);
    DBMLCBTipo->setObjectName(QStringLiteral("DBMLCBTipo"));
    DBMLCBTipo->SetLista(&m_dm->qTipos, QStringLiteral("idTipo"), QStringLiteral("Nombre"));
    DBMLCBTipo->SetPermiteNulo(false);
    DBMLCBTipo->setMinimumWidth(200);
    // The list shows `Nombre` and its key `idTipo` is stored in the row's `idTipoInmueble`.
    DBMLCBTipo->Enlazar(m_enlace, QStringLiteral("idTipoInmueble"));
    fila->addWidget(DBMLCBTipo);
    fila->addSpacing(16);
    fila->addWidget(new QLabel(QStringLiteral("CÓDIGO:"), PEncabezado));
    DBTCodigo = new QLabel(PEncabezado);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    QFont negrita = DBTCodigo->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.2);
    DBTCodigo->setFont(negrita);
    DBTCodigo->setMinimumWidth(80);
    fila->addWidget(DBTCodigo);
    fila->addSpacing(16);
    fila->addWidget(new QLabel(QStringLiteral("Fecha Ingreso:"), PEncabezado));
    // The date picker isn't bound to the row: cargarInmueble and cargarValoresPorDefecto fill it,
    // and prepararInmueble writes it back.
    DTPFecha = SelectorFecha(PEncabezado, QStringLiteral("DTPFecha"), Reloj::Hoy());
    fila->addWidget(DTPFecha);
    fila->addStretch(1);
    PEstado = new QFrame(PEncabezado);
    PEstado->setObjectName(QStringLiteral("PEstado"));
    auto *estado = new QHBoxLayout(PEstado);
    estado->setContentsMargins(0, 0, 0, 0);
    PInternoEstado = new QLabel(PEstado);
    PInternoEstado->setObjectName(QStringLiteral("PInternoEstado"));
    PInternoEstado->setAlignment(Qt::AlignCenter);
    PInternoEstado->setMinimumWidth(160);
    PInternoEstado->setFont(negrita);
    estado->addWidget(PInternoEstado);
    fila->addWidget(PEstado);
    PEstado->setVisible(false);

    // The code shown follows the row.
    auto mostrarCodigo = [this] { DBTCodigo->setText(valor(QStringLiteral("codigo")).toString()); };
    // Both signals are needed: a value change covers a newly generated code, and a change of
    // current row covers opening or adding, where no single field is edited. With no current row
    // the label is emptied.
    connect(&m_dm->qInmueble, &Dataset::ValorCambiado, this, mostrarCodigo);
    connect(&m_dm->qInmueble, &Dataset::FilaActualCambiada, this, mostrarCodigo);
}

// ------------------------------------------------------------------ helpers

QVariant TFInmuebleABM::valor(const QString &campo) const
{
    // Reads a field of the property without demanding that one be loaded: a closed dataset, no
    // current row or an unknown field all give an invalid QVariant, which callers treat as null.
    // This lets the display methods run even after a failed opening.
    const Dataset &q = m_dm->qInmueble;
    if (!q.Abierto() || q.FilaActual() < 0 || !q.TieneCampo(campo))
        return {};
    return q.Valor(campo);
}

void TFInmuebleABM::setValor(const QString &campo, const QVariant &v)
{
    // Unlike valor it checks nothing, so the dataset must be open with a current row. Inicializar
    // puts that row into adding or editing before the first call.
    m_dm->qInmueble.SetValor(campo, v);
}

bool TFInmuebleABM::editable() const
{
    // Needs a finished opening, a property found and a mode other than "D". Rights are a separate
    // matter, added by puedeGuardar.
    return m_inicializado && m_encontrado && m_modo != QLatin1String("D");
}

bool TFInmuebleABM::EstaDisponible() const
{
    // The fallback is the available state itself, so a property with no state counts as available.
    return LeerEntero(valor(QStringLiteral("idEstado")), EstadosInmueble.Disponible) == EstadosInmueble.Disponible;
}

int TFInmuebleABM::GrupoDelTipo() const
{
    // Walks the rows by index instead of using Localizar, which would move the current row of the
    // type list. Returns 0 for a null type or one that isn't in the list.
    const QVariant tipo = valor(QStringLiteral("idTipoInmueble"));
    const Dataset &tipos = m_dm->qTipos;
    for (int i = 0; !tipo.isNull() && i < tipos.CantidadFilas(); ++i)
        if (tipos.Valor(i, QStringLiteral("idTipo")).toInt() == tipo.toInt())
            return LeerEntero(tipos.Valor(i, QStringLiteral("idGrupoInmuebles")), 0);
    return 0;
}

void TFInmuebleABM::SetSolapa(int indice)
{
    // An index outside the tabs is ignored and the current tab stays.
    if (indice >= 0 && indice < PCSolapas->count())
        PCSolapas->setCurrentIndex(indice);
}

// ------------------------------------------------------------------ lists

void TFInmuebleABM::abrirListas()
{
    Conexion &c = ConexionDatos();
    // The types must be open before a property is shown: both GrupoDelTipo and the code generation
    // look them up.
    m_dm->AbrirTipos();
    qPaises.Abrir(c);
    AsignarIdEmpresa(qUsuarios);
    qUsuarios.Abrir(c);
    qMonedas.Abrir(c);
    if (DM)
        DM->AbrirListasCaracteristicas();
}

void TFInmuebleABM::abrirProvincias()
{
    // The row already reports changes while it is being opened. Until Inicializar sets
    // m_inicializado these are ignored, and it then opens the three location lists itself, from
    // country down.
    if (!m_inicializado)
        return;
    const QVariant pais = valor(QStringLiteral("idPais"));
    // A null country is sent as -1, so the query still runs and the provinces of the previous
    // country don't stay in the list. The two methods below do the same for their own level.
    qProvincias.SetParametro(QStringLiteral("idpais"), pais.isNull() ? QVariant(-1) : pais);
    qProvincias.Abrir(ConexionDatos());
}

void TFInmuebleABM::abrirLocalidades()
{
    if (!m_inicializado)
        return;
    const QVariant provincia = valor(QStringLiteral("idProvincia"));
    qLocalidades.SetParametro(QStringLiteral("idProvincia"), provincia.isNull() ? QVariant(-1) : provincia);
    qLocalidades.Abrir(ConexionDatos());
}

void TFInmuebleABM::abrirBarrios()
{
    if (!m_inicializado)
        return;
    const QVariant localidad = valor(QStringLiteral("idLocalidad"));
    qBarrios.SetParametro(QStringLiteral("idLocalidad"), localidad.isNull() ? QVariant(-1) : localidad);
    AsignarIdEmpresa(qBarrios);
    // Even without a locality the list has its two fixed rows, the blank one with id -1 and "Sin
    // definir" with id -2, so a property can always hold one of them.
    qBarrios.Abrir(ConexionDatos());
}

// ------------------------------------------------------------ initialising

void TFInmuebleABM::Inicializar(const QString &modo, int idInmueble)
{
    // Accepts the mode in either case and with spaces around it: " m" becomes "M". The rest of the
    // class compares only with the upper-case letter.
    m_modo = modo.trimmed().toUpper();
    const bool conocido = m_modo == QLatin1String("A") || m_modo == QLatin1String("M")
                          || m_modo == QLatin1String("C") || m_modo == QLatin1String("D");
    m_idInmueble = m_modo == QLatin1String("A") ? 0 : idInmueble;
    // An unknown mode is treated from here on like a property that wasn't found: the dialog
    // becomes read-only and closes itself when shown.
    m_encontrado = conocido;
    m_inicializado = false;
    const bool atributos = ParametrosEmpresa.verAtributosDinamicos;
    const bool comparables = ParametrosEmpresa.verTasacionInmueble;
    try {
        abrirListas();
        // Adding opens the query with id 0 so that the dataset has its columns ready for Agregar.
        m_dm->AbrirInmueble(m_modo == QLatin1String("A") ? 0 : idInmueble);
        // Set as soon as the row is open, because abrirProvincias and the other two below do
        // nothing while it is false. If an earlier step throws, it stays false and editable()
        // refuses everything.
        m_inicializado = true;
        if (!conocido) {
            MensajeInformacion(QStringLiteral("No se puede abrir el inmueble en el modo indicado."));
        } else if (m_modo == QLatin1String("A")) {
            Panel3->setText(QStringLiteral("Carga de un nuevo Inmueble"));
            m_dm->qInmueble.Agregar();
            cargarValoresPorDefecto();
            m_dm->AbrirSubRegistros(0, atributos, comparables);
            m_dm->AbrirEventos(0);
            // Events belong to a stored property, so a new one has the tab hidden.
            PCSolapas->setTabVisible(SolapaEventos, false);
        } else if (m_dm->qInmueble.Vacio()) {
            m_encontrado = false;
            MensajeInformacion(QStringLiteral("No se encontró el inmueble indicado."));
        } else {
            if (m_modo == QLatin1String("C")) {
                Panel3->setText(QStringLiteral("Modificación del Inmueble ( INCLUIDO EN EL CONTRATO )"));
                // "C" and "M" put the row into editing; "D" leaves it as read, so nothing should
                // call setValor in that mode.
                m_dm->qInmueble.Editar();
            } else if (m_modo == QLatin1String("D")) {
                Panel3->setText(QStringLiteral("Detalle del Inmueble ( sólo lectura )"));
            } else {
                Panel3->setText(QStringLiteral("Modificación del Inmueble"));
                m_dm->qInmueble.Editar();
            }
            m_codigo = valor(QStringLiteral("codigo")).toString();
            // The sub-records and events are opened before cargarInmueble fills the controls from
            // the property.
            m_dm->AbrirSubRegistros(idInmueble, atributos, comparables);
            m_dm->AbrirEventos(idInmueble);
            cargarInmueble();
        }
        abrirProvincias();
        abrirLocalidades();
        abrirBarrios();
        // Comes after the location lists are open, so that the linked lookups can find the text of
        // the keys they have to show.
        m_enlace->Cargar();
    } catch (const std::exception &e) {
        // Any failure while opening ends as "not found", so a partly loaded property can't be
        // edited or saved.
        m_encontrado = false;
        MostrarErrorInesperado(QStringLiteral("abrir el Inmueble"), e);
    }
    // The type can be chosen only for a new property, because the code is built from the type's
    // prefix and a stored property keeps its code.
    DBMLCBTipo->setEnabled(m_modo == QLatin1String("A") && m_encontrado);
    mostrarEstado();
    mostrarEventos();
    // The restrictions come after loading and go from strong to weak: everything is disabled for
    // "D" or when nothing was found, and only some controls for a property in "M" that isn't
    // available. Mode "C" gets neither.
    if (m_modo == QLatin1String("D") || !m_encontrado)
        aplicarSoloLectura();
    else if (m_modo == QLatin1String("M"))
        limitarSiNoDisponible();
    aplicarComisionFacturable();
    aplicarPermisos();
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::cargarValoresPorDefecto()
{
    const auto empresa = EmpresaActual;
    // Stores null for 0 or a negative id. The -1 used when there is no company therefore leaves
    // the field blank instead of pointing to a place that doesn't exist.
    auto presetear = [this](const char *campo, int v) {
        setValor(QLatin1String(campo), v > 0 ? QVariant(v) : QVariant());
    };
    presetear("idPais", empresa ? empresa->idPais : -1);
    presetear("idProvincia", empresa ? empresa->idProvincia : -1);
    presetear("idLocalidad", empresa ? empresa->idLocalidad : -1);
    for (const ColumnaInmueble &c : TDM_Inmuebles::ColumnasInmueble())
        if (c.tipo == TipoColumnaInmueble::Bandera)
            setValor(QLatin1String(c.nombre), 0);
    // Has to follow the loop, which sets every flag column to 0.
    setValor(QStringLiteral("publicarEnWeb"), 1);
    const QDate hoy = Reloj::Hoy();
    DTPFecha->setDate(hoy);
    DTPIniNegocio->setDate(hoy);
    DTPFinNegocio->setDate(hoy);
    m_fechaTasacion = hoy;
    setValor(QStringLiteral("tipoNegocio"), 1);
    setValor(QStringLiteral("idEstado"), EstadosInmueble.Disponible);
    // -1 is the key of the blank first row of the neighbourhood list.
    setValor(QStringLiteral("idBarrio"), -1);
    setValor(QStringLiteral("idTomador"), -1);
    mostrarPropietario(QVariant());
    mostrarRelacionados();
    mostrarVigenciaNegocio();
}

void TFInmuebleABM::cargarInmueble()
{
    const QDate hoy = Reloj::Hoy();
    // Dates missing in the row are shown as today, since a date picker always holds some date.
    DTPFecha->setDate(LeerFecha(valor(QStringLiteral("fechaIngreso")), hoy));
    DTPIniNegocio->setDate(LeerFecha(valor(QStringLiteral("fechaNegocio")), hoy));
    DTPFinNegocio->setDate(LeerFecha(valor(QStringLiteral("fechaVtoNegocio")), hoy));
    m_fechaTasacion = LeerFecha(valor(QStringLiteral("fechaTasacion")), hoy);
    mostrarPropietario(valor(QStringLiteral("idPropietario")));
    mostrarRelacionados();
    mostrarVigenciaNegocio();
    // Depends on the type list, which abrirListas has opened before this point.
    mostrarGrupoDetalles(GrupoDelTipo());
}

void TFInmuebleABM::mostrarEstado()
{
    const bool visible = m_encontrado && m_modo != QLatin1String("A");
    // A new property has no state to show, so the box appears only for one that was found. It is
    // red when the state is anything but available and green otherwise.
    PEstado->setVisible(visible);
    PInternoEstado->setText(valor(QStringLiteral("DescEstado")).toString().trimmed().toUpper());
    const bool rojo = visible && !EstaDisponible();
    PInternoEstado->setStyleSheet(rojo ? QStringLiteral("background-color: #d00000; color: white; padding: 3px;")
                                       : QStringLiteral("background-color: #2e7d32; color: white; padding: 3px;"));
}

void TFInmuebleABM::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // Inicializar runs before the dialog is shown and can't close it then. The rejection is queued
    // with a zero timer so that it happens once the show event has finished and the event loop is
    // running.
    if (!m_encontrado)
        QTimer::singleShot(0, this, &QDialog::reject);
}

// -------------------------------------------------------------- property code

void TFInmuebleABM::AGenerarCodigoExecute()
{
    // Only a property being added may receive a new code, and only once its row exists.
    if (m_modo != QLatin1String("A") || !m_inicializado)
        return;
    const QVariant tipo = valor(QStringLiteral("idTipoInmueble"));
    Dataset &tipos = m_dm->qTipos;
    if (tipo.isNull() || !tipos.Localizar(QStringLiteral("idTipo"), tipo))
        return;
    try {
        // Localizar has just moved the type list to the chosen type, and the prefix is read from
        // that current row.
        const QString sigla = LeerTexto(tipos, QStringLiteral("Sigla")).trimmed();
        // Read before the new code overwrites it, because the pictures already added have to be
        // moved from the old code's folder.
        const QString anterior = m_dm->Codigo();
        // This is only a proposal. Another user may save first with the same index, so
        // validarDatos works the code out again and the save may settle on a different one.
        m_codigo = TDM_Inmuebles::ArmarCodigo(sigla, m_dm->SiguienteIndice(sigla));
        setValor(QStringLiteral("codigo"), m_codigo);
        // Pictures already added follow the code to its folder.
        if (!anterior.isEmpty() && anterior != m_codigo)
            m_dm->MudarArchivosNuevos(anterior, m_codigo);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("generar el código del Inmueble"), e);
    }
    // Outside the try on purpose: the detail fields follow the chosen type even if no code could
    // be generated.
    mostrarGrupoDetalles(GrupoDelTipo());
}

// ------------------------------------------------------------------ cloning

void TFInmuebleABM::ClonarInmueble(int idInmueble)
{
    if (m_modo != QLatin1String("A") || !m_inicializado)
        return;
    try {
        TInmueble origen(&ConexionDatos(), EmpresaDeTrabajo());
        origen.Cargar(idInmueble);
        setValor(QStringLiteral("idTipoInmueble"), origen.idTipoInmueble);
        m_enlace->Cargar();
        // The type must already be in the row, since the code is built from its prefix.
        AGenerarCodigoExecute();
        // Country, province and locality go in this order because each change reloads the list one
        // level down.
        setValor(QStringLiteral("idPais"), origen.idPais);
        setValor(QStringLiteral("idProvincia"), origen.idProvincia);
        setValor(QStringLiteral("idLocalidad"), origen.idLocalidad);
        setValor(QStringLiteral("direccion"), origen.direccion);
        setValor(QStringLiteral("calle"), origen.calle);
        setValor(QStringLiteral("codPostal"), origen.codPostal);
        setValor(QStringLiteral("numero"), origen.numero);
        setValor(QStringLiteral("piso"), origen.piso);
        setValor(QStringLiteral("dpto"), origen.dpto);
        setValor(QStringLiteral("descripcion"), origen.descripcion);
        setValor(QStringLiteral("cantBanios"), origen.cantBanios);
        setValor(QStringLiteral("cantDormitorios"), origen.cantDormitorios);
        setValor(QStringLiteral("idPropietario"), origen.idPropietario);
        buscarPropietarioPorId();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("clonar el Inmueble"), e,
                               {QStringLiteral("Por favor intente cerrando la ventana de carga del inmueble e "
                                               "ingresando nuevamente.")});
    }
    // Runs after a failure too, so that the controls show whatever had already been copied into
    // the row.
    m_enlace->Cargar();
}

// ------------------------------------------------------------------ saving

bool TFInmuebleABM::validarDatos()
{
    // The faults are gathered and shown together, so the user can correct them in one go. Only a
    // new property has its code checked.
    QStringList lineas;
    bool contacto = false;
    if (DBMLCBTipo->Texto().isEmpty())
        lineas << QStringLiteral("- Falta seleccionar el tipo de Inmueble.");
    if (DBLPais->Texto().isEmpty())
        lineas << QStringLiteral("- Falta seleccionar el país del Inmueble.");
    if (DBLProvincia->Texto().isEmpty())
        lineas << QStringLiteral("- Falta seleccionar la provincia del Inmueble.");
    if (DBLLocalidad->Texto().isEmpty())
        lineas << QStringLiteral("- Falta seleccionar la localidad del Inmueble.");
    // Kept in a member because prepararInmueble uses it to build a missing title; that is why
    // validation has to come before preparation.
    m_direccion = valor(QStringLiteral("direccion")).toString();
    if (m_direccion.trimmed().isEmpty())
        lineas << QStringLiteral("- Falta indicar la dirección del Inmueble. ( Datos Públicos )");
    if (EsNuloOVacio(valor(QStringLiteral("idPropietario"))))
        lineas << QStringLiteral("- Falta seleccionar el propietario del Inmueble. ( Datos Privados )");
    if (m_modo == QLatin1String("A") && !DBMLCBTipo->Texto().isEmpty()) {
        // The code the save would take now (another desk may have taken the
        // one proposed when the type was chosen).
        Dataset &tipos = m_dm->qTipos;
        if (tipos.Localizar(QStringLiteral("idTipo"), valor(QStringLiteral("idTipoInmueble")))) {
            const QString sigla = LeerTexto(tipos, QStringLiteral("Sigla")).trimmed();
            // Held in a local and stored nowhere: m_codigo must keep the code the user was shown,
            // so that AAceptarExecute can tell whether the saved one differs.
            const QString codigo = TDM_Inmuebles::ArmarCodigo(sigla, m_dm->SiguienteIndice(sigla));
            try {
                m_dm->ComprobarCodigo(codigo);
            } catch (const ErrorCodigoInmueble &e) {
                // A repeated code can come from an index that has fallen behind, so the message
                // explains how to advance it and adds the support lines. The other case is a code
                // too long for its column, which calls for a look at the prefix and index of the
                // type.
                if (e.GetMotivo() == ErrorCodigoInmueble::Motivo::Repetido) {
                    lineas << QStringLiteral("- El código ") + codigo
                                  + QStringLiteral(" ya fue generado y no se puede repetir. Por favor cancele el alta "
                                                   "del inmueble y vuelva a ingresar.");
                    lineas << QStringLiteral("- Si el error persiste, ingrese al menú Inmuebles -> Tipos de "
                                             "inmuebles e incremente el campo índice en 1 para el tipo de inmueble: ")
                                  + DBMLCBTipo->Texto();
                    lineas << QString();
                    contacto = true;
                } else {
                    lineas << QStringLiteral("- El código ") + codigo
                                  + QStringLiteral(" supera los 6 caracteres que admite el código del inmueble: "
                                                   "revise la sigla y el índice del tipo de inmueble: ")
                                  + DBMLCBTipo->Texto();
                }
            }
        }
    }
    if (lineas.isEmpty())
        return true;
    if (contacto)
        lineas << LineasContactoSoporte();
    MostrarValidacion(lineas);
    return false;
}

void TFInmuebleABM::prepararInmueble()
{
    Dataset &q = m_dm->qInmueble;
    // Called again on each attempt: after a failed save the row was already posted by Publicar
    // below, and it has to be in editing to take values.
    q.Editar();
    // The dates live in the pickers and in m_fechaTasacion, not in linked controls, so
    // ConfirmarTodo doesn't bring them into the row.
    setValor(QStringLiteral("fechaIngreso"), DTPFecha->date());
    setValor(QStringLiteral("fechaNegocio"), DTPIniNegocio->date());
    setValor(QStringLiteral("fechaVtoNegocio"), DTPFinNegocio->date());
    setValor(QStringLiteral("fechaTasacion"), m_fechaTasacion);
    // A blank title is made from the type and the address: "Casa" and " Mitre 120 " give "Casa en
    // Mitre 120". It is cut to the column's length so that a long address can't make the save
    // fail.
    if (valor(QStringLiteral("titulo")).toString().trimmed().isEmpty())
        setValor(QStringLiteral("titulo"), (DBMLCBTipo->Texto() + QStringLiteral(" en ") + m_direccion.trimmed())
                                               .left(TDM_Inmuebles::LargoColumna(QStringLiteral("titulo"))));
    // Whatever happened while loading, a new property is stored as available.
    if (m_modo == QLatin1String("A"))
        setValor(QStringLiteral("idEstado"), EstadosInmueble.Disponible);
    CompletarAuditoria(q, m_modo.at(0));
    q.Publicar();
}

void TFInmuebleABM::AAceptarExecute()
{
    // The button's state is checked as well because aplicarPermisos keeps the user's rights there,
    // and this slot can be called without a click.
    if (!editable() || !AAceptar->isEnabled())
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    // Values still being typed must reach the row before validarDatos reads it.
    if (!m_enlace->ConfirmarTodo())
        return;
    if (!validarDatos())
        return;
    // Remembered now for the warning after the save. Answering yes goes to the operations tab
    // without saving; answering no carries on.
    const bool sinOperaciones = m_dm->qOperaciones.Vacio();
    if (sinOperaciones
        && MensajeConfirmacion(QStringLiteral("Para gestionar el alquiler o venta del inmueble debe indicar sus "
                                              "operaciones posibles. \n¿ Quiere indicar las operaciones ahora ?"))
               == ServicioMensajes::Si) {
        SetSolapa(SolapaOperaciones);
        return;
    }
    const QString accion = QStringLiteral("grabar el Inmueble");
    const QStringList consejos{
        QStringLiteral("Por favor intente cerrando la ventana de carga del inmueble e ingresando nuevamente."),
        QStringLiteral("Si usted estaba cargando imágenes, intente cargar el inmueble sin imágenes, guardarlo y "
                       "luego ingresar en modo modificación para cargar sus imágenes.")};
    try {
        prepararInmueble();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(accion, e, consejos);
        return;
    }
    // Taken before the save, since m_codigo is replaced afterwards by the code actually stored.
    const QString propuesto = m_codigo;
    const bool atributos = ParametrosEmpresa.verAtributosDinamicos;
    const bool comparables = ParametrosEmpresa.verTasacionInmueble;
    const auto otroFallo = [&](const std::exception &e) {
        // validarDatos has already checked the code, but another user can take it between that
        // check and the save. Such an error is shown as a validation line with the way out, not as
        // an unexpected failure.
        if (const auto *codigo = dynamic_cast<const ErrorCodigoInmueble *>(&e)) {
            MostrarValidacion({QStringLiteral("- ") + codigo->Mensaje(),
                               QStringLiteral("- Si el error persiste, ingrese al menú Inmuebles -> Tipos de "
                                              "inmuebles e incremente el campo índice en 1 para el tipo de inmueble: ")
                                   + DBMLCBTipo->Texto()});
            return;
        }
        MostrarErrorInesperado(accion, e, consejos);
    };
    // What is saved: the property and its sub-records as they stand, without
    // the keys and the code the save itself gives.
    if (!GrabarConClave(m_grabacion, ContenidoDe(m_modo, m_idInmueble, m_dm->ContenidoParaLaClave(atributos, comparables)),
                        [&](GrabacionUnica &grabacion) {
                            // Keeps the id the save returns, which is how a property being added
                            // gets one.
                            m_idInmueble = m_dm->Grabar(m_modo.at(0), atributos, comparables, grabacion);
                        },
                        {.queNoSeHizo = NoSePudo(accion),
                         .yaRegistrado = QStringLiteral("El inmueble ya había quedado registrado"),
                         .otroFallo = otroFallo,
                         .registroGuardado = m_modo != QLatin1String("A")}))
        return;
    // Stored by an earlier attempt, as it was or with the change made since:
    // the step's words said so, and nothing more.
    const bool grabadoAntes = GrabadaPorUnIntentoAnterior(m_grabacion);
    if (m_modo == QLatin1String("A")) {
        m_codigo = valor(QStringLiteral("codigo")).toString();
        // Tells the user when the code changed on the way. If "CA12" was proposed and someone else
        // took it, the property may be stored as "CA13", and both codes are named. Nothing is said
        // when an earlier attempt had already stored it.
        if (!grabadoAntes && !propuesto.isEmpty() && propuesto != m_codigo)
            MensajeInformacion(QStringLiteral("Mientras cargaba el inmueble se guardó otro del mismo tipo con el código ")
                               + propuesto + QStringLiteral(".\nEste inmueble se guardó con el código ") + m_codigo
                               + QStringLiteral("."));
    }
    if (sinOperaciones && !grabadoAntes)
        MensajeAdvertencia(QStringLiteral("¡Atención! Usted no definió operaciones para el inmueble.\n"
                                          "No podrá Alquilar ni Vender el inmueble hasta que no defina operaciones.\n"
                                          "Podrá definirlas ingresando en modo modificación."));
    // Reached only when the save step reports success; each earlier exit leaves the dialog open
    // with the user's data.
    accept();
}

bool TFInmuebleABM::HayCambiosSinGuardar() const
{
    // Changes in sub-records count only if this user could save them; otherwise closing would ask
    // about changes that can't be kept.
    return TFDialogoBaseMDI::HayCambiosSinGuardar() || (puedeGuardar() && m_dm->HaySubRegistrosSinGuardar());
}

void TFInmuebleABM::AModificarInmuebleExecute()
{
    if (m_modo != QLatin1String("D") || !AModificarInmueble->isEnabled())
        return;
    // The dialog doesn't switch modes in place. It closes with a result different from accepting
    // or cancelling, by which the caller can tell that editing was asked for.
    done(ResultadoModal::Reintentar);
}

void TFInmuebleABM::ASeguimientosExecute()
{
    // Follow-ups need a stored property, and a new one has no id yet.
    if (m_modo == QLatin1String("A") || !m_encontrado)
        return;
    TFSeguimientosDeInmueble seguimientos(this);
    seguimientos.SetConexion(&ConexionDatos());
    // The heading joins code and address, for example "CA12 - Mitre 120".
    seguimientos.Inicializar(m_idInmueble, m_codigo.trimmed() + QStringLiteral(" - ")
                                               + valor(QStringLiteral("direccion")).toString().trimmed());
    Modal::Ejecutar(seguimientos);
}

// ------------------------------------------------------------------ rights

bool TFInmuebleABM::puedeGuardar() const
{
    // Combines the state of the dialog with the user's rights: adding needs the right to add,
    // while "M" and "C" need the right to modify.
    if (!editable())
        return false;
    if (m_modo == QLatin1String("A"))
        return Derechos::PuedeAgregar(ModulosSistema.Inmuebles);
    return Derechos::PuedeModificar(ModulosSistema.Inmuebles);
}

void TFInmuebleABM::aplicarPermisos()
{
    // This is also the gate for saving, because AAceptarExecute refuses while the button is
    // disabled.
    AAceptar->setEnabled(puedeGuardar());
    AModificarInmueble->setEnabled(m_encontrado && Derechos::PuedeModificar(ModulosSistema.Inmuebles));
    actualizarBotonesSubRegistros();
}

void TFInmuebleABM::aplicarSoloLectura()
{
    // Disabling the frame disables every control inside it, including the type list and the entry
    // date.
    PEncabezado->setEnabled(false);
    habilitarDatosPublicos(false);
    habilitarDatosPrivados(false);
    habilitarOperaciones(false);
    habilitarGastosFijos(false);
    habilitarAtributosDinamicos(false);
    HabilitarImagenes(false);
    HabilitarPublicaciones(false);
    HabilitarTasacion(false);
    MostrarSoloLectura(true);
    // This method also serves a failed opening, where there is nothing to modify or follow up, so
    // both actions require mode "D" and a property that was found.
    AModificarInmueble->setVisible(m_encontrado && m_modo == QLatin1String("D"));
    ASeguimientos->setVisible(m_encontrado && m_modo == QLatin1String("D"));
    mostrarBotonesFicha();
}

void TFInmuebleABM::limitarSiNoDisponible()
{
    // Called only for mode "M". For a property in any other state the owner can't be changed and
    // existing operations can't be edited, while the rest stays open.
    if (EstaDisponible())
        return;
    BBuscarPropietario->setEnabled(false);
    BAgregarPropietario->setVisible(false);
    BModificarPropietario->setVisible(false);
    // New operations can still be added.
    PermitirEditarOperaciones(false);
    // Appends to the title Inicializar has just set, so it must run after it and once per opening;
    // a second call would repeat the notice.
    Panel3->setText(Panel3->text() + QStringLiteral(" ( ESTA OPERACION SE ENCUENTRA LIMITADA )"));
}
