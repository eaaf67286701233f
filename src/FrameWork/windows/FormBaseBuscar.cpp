/*
 * Lets the user pick one row from a list that is filtered while the pattern is typed. Each showing
 * empties the pattern, has the descendant name its search columns and opens the list unfiltered;
 * after that, every change of pattern or column rebuilds the query from the saved original text
 * and reads it again. Double click or Enter accepts the dialog, provided the list has a row. A
 * counter silences searches while the panel is being set up, and a flag keeps one showing from
 * being prepared twice.
 */
#include "FrameWork/windows/FormBaseBuscar.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/ListaComun.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFFormBaseBuscar::TFFormBaseBuscar(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    Panel3->setText(QStringLiteral("Título Búsqueda ..."));
    PBotoneraBase->hide();
    resize(760, 480);

    qDatos = new Dataset(this);
    qDatos->setObjectName(QStringLiteral("qDatos"));
    qDatos->SetSQL(QStringLiteral("//*******__FILTRO_DE_BUSQUEDA__********//\n"
                                  "//******Poner esa etiqueta en la clausula where para que se puedan aplicar "
                                  "las busquedas*******//"));
    connect(qDatos, &Dataset::DatosCambiados, this, [this] {
        if (qDatos->Abierto())
            qDatosAfterOpen();
    });

    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    lCliente->setSpacing(0);

    const MarcoGrilla marco = CrearMarcoGrilla(AreaCliente(), qDatos, QStringLiteral("DBSG"),
                                               QStringLiteral("Presione Doble Click o Enter para seleccionar el elemento."),
                                               false);
    Panel6 = marco.panel;
    PContenedorGrilla = marco.contenedor;
    DBSG = marco.grilla;
    DBSG->installEventFilter(this);
    lCliente->addWidget(Panel6, 1);

    m_panel = new TPanelBusqueda(AreaCliente(), QStringLiteral("MEpatron"));
    PanelBusqueda = m_panel;
    DBMLCamposDeBusqueda = m_panel->Campos();
    MEpatron = m_panel->EditPatron();
    CDSCamposDeBusqueda = m_panel->ListaCampos();
    MEpatron->installEventFilter(this);
    m_panel->Capa()->addWidget(MEpatron, 1);
    lCliente->addWidget(PanelBusqueda);

    AProcesarBusqueda = new QAction(QStringLiteral("Procesar Búsqueda"), this);
    AProcesarBusqueda->setObjectName(QStringLiteral("AProcesarBusqueda"));
    AConfigurarBusqueda = new QAction(QStringLiteral("Configurar Búsqueda"), this);
    AConfigurarBusqueda->setObjectName(QStringLiteral("AConfigurarBusqueda"));
    connect(AProcesarBusqueda, &QAction::triggered, this, [this] { ejecutar([this] { AProcesarBusquedaExecute(); }); });
    connect(AConfigurarBusqueda, &QAction::triggered, this,
            [this] { ejecutar([this] { AConfigurarBusquedaExecute(); }); });

    // Search as you type, and on every choice of column.
    connect(MEpatron, &QLineEdit::textChanged, AProcesarBusqueda, &QAction::trigger);
    connect(DBMLCamposDeBusqueda, &TDBTarvoLookupComboBox::ClaveElegida, AProcesarBusqueda, &QAction::trigger);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { AAceptarExecute(); });
}

TFFormBaseBuscar::~TFFormBaseBuscar()
{
    // Closed while the form is still whole: qDatos is a child object, destroyed only by QObject's
    // destructor, after this class's members are gone.
    qDatos->Cerrar();
}

Conexion &TFFormBaseBuscar::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Runs an action and shows an ErrorVardelia instead of letting it escape into Qt's signal
// delivery, which does not support exceptions thrown by slots. Other exception types pass through.
void TFFormBaseBuscar::ejecutar(const std::function<void()> &accion)
{
    try {
        accion();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    }
}

void TFFormBaseBuscar::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    // Every condition is applied to this copy, so a new search replaces the previous one instead
    // of adding to it. The descendant's query must therefore be in qDatos before this point.
    SQLOriginal = qDatos->SQL();
    // Modal::Ejecutar prepares the dialog before showing it (or before a
    // test answers it): the list is configured and opened here the first time.
    FormShow();
}

void TFFormBaseBuscar::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // False on the first showing, already prepared by FormCreate; hideEvent clears the flag, so
    // later showings are prepared here.
    if (!m_preparada)
        FormShow();
}

void TFFormBaseBuscar::hideEvent(QHideEvent *e)
{
    TFDialogoBaseMDI::hideEvent(e);
    m_preparada = false;
}

void TFFormBaseBuscar::FormShow()
{
    // Set before the work, so a failed opening is not tried again until the dialog has been
    // hidden.
    m_preparada = true;
    ejecutar([this] {
        // Clearing the pattern emits textChanged, which triggers a search; while the count is
        // above zero that search returns at once, so none runs against a half-filled column list.
        ++m_configurando;
        // The list opens whole: a pattern left from an earlier showing goes.
        MEpatron->clear();
        // The configuration below runs at every showing and would otherwise add its columns again
        // to those already there.
        m_panel->VaciarCampos();
        try {
            AConfigurarBusquedaExecute();
        } catch (...) {
            // Without this a failed configuration would leave the count above zero, and every
            // later search would be ignored.
            --m_configurando;
            throw;
        }
        --m_configurando;
        AbrirTabla(CondicionSql::Neutra());
    });
    MEpatron->setFocus(Qt::OtherFocusReason);
}

// The descendant's place to name its columns with AgregarCampoBusqueda and choose the initial one
// with SetCampoBusqueda. It runs with searches silenced, before the list is opened.
void TFFormBaseBuscar::AConfigurarBusquedaExecute() {}

void TFFormBaseBuscar::AgregarCampoBusqueda(const QString &campo, const QString &descripcion)
{
    m_panel->AgregarCampo(campo, descripcion);
}

void TFFormBaseBuscar::SetCampoBusqueda(const QString &campo)
{
    m_panel->ElegirCampo(campo);
}

QString TFFormBaseBuscar::CampoElegido() const
{
    return m_panel->CampoElegido();
}

QStringList TFFormBaseBuscar::CamposBusqueda() const
{
    return m_panel->NombresCampos();
}

void TFFormBaseBuscar::AbrirTabla(const CondicionSql &filtro)
{
    AplicarCondicion(*qDatos, SQLOriginal, filtro);
    leer();
}

void TFFormBaseBuscar::leer()
{
    // The callback repeats only the reading: the condition is already in qDatos, so a repeated
    // read keeps the current filter.
    LeerLista(*qDatos, ConexionDatos(), {this, [this] { leer(); }});
}

void TFFormBaseBuscar::AProcesarBusquedaExecute()
{
    if (m_configurando > 0)
        return;
    AbrirTabla(CondicionBusqueda(CampoElegido(), MEpatron->text(), CamposBusqueda()));
}

void TFFormBaseBuscar::qDatosAfterOpen()
{
    // A search without matches hides the grid, and the next one that finds rows shows it again.
    DBSG->setVisible(qDatos->Abierto() && !qDatos->Vacio());
}

bool TFFormBaseBuscar::GrillaVisible() const
{
    // Not isVisible(), which is also false while the dialog itself is not on screen, as when
    // FormCreate opens the list before showing it.
    return !DBSG->isHidden();
}

void TFFormBaseBuscar::AAceptarExecute()
{
    // Without a current row there is nothing to choose, so the dialog stays open.
    if (!qDatos->Abierto() || qDatos->Vacio())
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    accept();
}

bool TFFormBaseBuscar::eventFilter(QObject *objeto, QEvent *e)
{
    if ((objeto == DBSG || objeto == MEpatron) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out;
        // Ctrl+Enter or Shift+Enter still goes to the base class.
        const bool sinModificadores = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && sinModificadores) {
            AAceptarExecute();
            // The key is consumed even when the list was empty and nothing was accepted, so
            // neither the edit nor the grid acts on it too.
            return true;
        }
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}
