/*
 * Runs a search dialog: a grid over qDatos, filtered by a chosen column and a text. FormCreate
 * keeps the SQL as a template in SQLOriginal, so it must already be in qDatos by then; FormShow
 * resets the criteria, runs the configuration step and opens the unfiltered list. From then on a
 * change of text or column triggers AProcesarBusqueda, which builds a condition, and AbrirTabla
 * puts it into the template and reopens qDatos. Each opening then shows the grid or uncovers the
 * "no records" label behind it.
 */
#include "FrameWork/FormBaseBuscar.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/ControlSkin.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ServiciosUI.h"
#include "shell/AccesoProyecto.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFFormBaseBuscar::TFFormBaseBuscar(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    Panel3->setText(QStringLiteral("Titulo Busqueda ..."));
    PBotoneraBase->hide();
    resize(760, 480);

    qDatos = new Dataset(this);
    qDatos->setObjectName(QStringLiteral("qDatos"));
    qDatos->SetSQL(QStringLiteral("//*******__FILTRO_DE_BUSQUEDA__********//\n"
                                  "//******Poner esa etiqueta en la clausula where para que se puedan aplicar "
                                  "las busquedas*******//"));
    // A change notified while the dataset is closed is ignored, so this handler does not hide the
    // grid between the close and the reopening in AbrirTabla.
    connect(qDatos, &Dataset::DatosCambiados, this, [this] {
        if (qDatos->Abierto())
            qDatosAfterOpen();
    });
    CDSCamposDeBusqueda = new Dataset(this);
    CDSCamposDeBusqueda->setObjectName(QStringLiteral("CDSCamposDeBusqueda"));
    CDSCamposDeBusqueda->DefinirCampos({QStringLiteral("campo"), QStringLiteral("Descripcion")});

    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    lCliente->setSpacing(0);

    Panel6 = new QFrame(AreaCliente());
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setProperty(PropiedadesSkin::Tag, 99);
    Panel6->setStyleSheet(QStringLiteral("#Panel6 { border: 2px solid black; }"));
    auto *l6 = new QVBoxLayout(Panel6);
    l6->setContentsMargins(2, 2, 2, 2);
    // The label is the grid's parent and fills the same area, so hiding the grid is all it takes
    // to show the message.
    PContenedorGrilla = new QLabel(QStringLiteral("No se encontraron registros"), Panel6);
    PContenedorGrilla->setObjectName(QStringLiteral("PContenedorGrilla"));
    PContenedorGrilla->setAlignment(Qt::AlignCenter);
    PContenedorGrilla->setAutoFillBackground(true);
    QPalette blanco = PContenedorGrilla->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PContenedorGrilla->setPalette(blanco);
    QFont grande = PContenedorGrilla->font();
    grande.setPixelSize(16);
    grande.setBold(true);
    PContenedorGrilla->setFont(grande);
    auto *lContenedor = new QVBoxLayout(PContenedorGrilla);
    lContenedor->setContentsMargins(0, 0, 0, 0);
    DBSG = new TDBSortGrid(PContenedorGrilla);
    DBSG->setObjectName(QStringLiteral("DBSG"));
    DBSG->setFrameShape(QFrame::NoFrame);
    DBSG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBSG->SetShortActivate(true);
    DBSG->setToolTip(QStringLiteral("Presione Doble Click o Enter para selecionar el elemento."));
    DBSG->SetDataset(qDatos);
    DBSG->installEventFilter(this);
    DBSG->hide();
    lContenedor->addWidget(DBSG);
    l6->addWidget(PContenedorGrilla);
    lCliente->addWidget(Panel6, 1);

    PanelBusqueda = new QFrame(AreaCliente());
    PanelBusqueda->setObjectName(QStringLiteral("PanelBusqueda"));
    PanelBusqueda->setAutoFillBackground(true);
    QPalette gris = PanelBusqueda->palette();
    gris.setColor(QPalette::Window, QColor(211, 211, 211));
    PanelBusqueda->setPalette(gris);
    auto *lBusqueda = new QHBoxLayout(PanelBusqueda);
    lBusqueda->setContentsMargins(8, 8, 8, 8);
    lBusqueda->addWidget(new QLabel(QStringLiteral("Buscar en:"), PanelBusqueda));
    DBMLCamposDeBusqueda = new TDBTarvoLookupComboBox(PanelBusqueda);
    DBMLCamposDeBusqueda->setObjectName(QStringLiteral("DBMLCamposDeBusqueda"));
    DBMLCamposDeBusqueda->SetPermiteNulo(true);
    DBMLCamposDeBusqueda->SetLista(CDSCamposDeBusqueda, QStringLiteral("campo"), QStringLiteral("Descripcion"));
    DBMLCamposDeBusqueda->setMinimumWidth(160);
    lBusqueda->addWidget(DBMLCamposDeBusqueda);
    lBusqueda->addWidget(new QLabel(QStringLiteral("Texto a Buscar:"), PanelBusqueda));
    MEpatron = new TTarvoEdit(PanelBusqueda);
    MEpatron->setObjectName(QStringLiteral("MEpatron"));
    MEpatron->SetPermiteNulo(true);
    MEpatron->setProperty(PropiedadesSkin::TeclasPropias, true);
    MEpatron->installEventFilter(this);
    lBusqueda->addWidget(MEpatron, 1);
    lCliente->addWidget(PanelBusqueda);

    AProcesarBusqueda = new QAction(QStringLiteral("Procesar Busqueda"), this);
    AProcesarBusqueda->setObjectName(QStringLiteral("AProcesarBusqueda"));
    AConfigurarBusqueda = new QAction(QStringLiteral("Configurar Busqueda"), this);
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
    qDatos->Cerrar();
}

Conexion &TFFormBaseBuscar::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Runs an action and shows an ErrorVardelia as a message, so that it does not escape from a Qt
// slot; other exceptions pass through.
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
    // Copied before FormShow, because AbrirTabla overwrites the SQL of qDatos; the copy keeps the
    // marker for the next search.
    SQLOriginal = qDatos->SQL();
    // Modal::Ejecutar prepares the dialog before showing it (or before a
    // test answers it): the list is configured and opened here the first time.
    FormShow();
}

void TFFormBaseBuscar::showEvent(QShowEvent *e)
{
    TFDialogoBaseMDI::showEvent(e);
    // FormCreate has already prepared the first showing, so the list is not opened twice;
    // hideEvent clears the flag and a later showing starts afresh.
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
    // Set before the work, so that a failed opening, already reported by ejecutar, is not tried
    // again by showEvent.
    m_preparada = true;
    ejecutar([this] {
        // While this count is above zero AProcesarBusquedaExecute returns at once. Clearing a text
        // left from before fires textChanged, which would otherwise run a query with the columns
        // half configured.
        ++m_configurando;
        // The list opens whole: a pattern left from an earlier showing goes.
        MEpatron->clear();
        // Emptied on each showing, or the columns added by the configuration step would be listed
        // twice the second time.
        m_campos.clear();
        CDSCamposDeBusqueda->CargarFilas(m_campos);
        DBMLCamposDeBusqueda->SetKeyValue(QVariant());
        // The count has to drop on failure too, or searching would stay blocked from then on. The
        // rethrow leaves the message to ejecutar and skips the opening.
        try {
            AConfigurarBusquedaExecute();
        } catch (...) {
            --m_configurando;
            throw;
        }
        --m_configurando;
        AbrirTabla(CondicionSql::Neutra());
    });
    MEpatron->setFocus(Qt::OtherFocusReason);
}

void TFFormBaseBuscar::AConfigurarBusquedaExecute() {}

void TFFormBaseBuscar::AgregarCampoBusqueda(const QString &campo, const QString &descripcion)
{
    // The choice is read before the list is reloaded and put back afterwards, so adding a column
    // does not lose it.
    const QVariant elegido = DBMLCamposDeBusqueda->KeyValue();
    m_campos.append(QVariantList{campo, descripcion});
    CDSCamposDeBusqueda->CargarFilas(m_campos);
    DBMLCamposDeBusqueda->SetKeyValue(elegido);
}

void TFFormBaseBuscar::SetCampoBusqueda(const QString &campo)
{
    // No column is a null key, not an empty text; CampoElegido turns it back into an empty string.
    DBMLCamposDeBusqueda->SetKeyValue(campo.isEmpty() ? QVariant() : QVariant(campo));
}

QString TFFormBaseBuscar::CampoElegido() const
{
    const QVariant v = DBMLCamposDeBusqueda->KeyValue();
    return v.isNull() ? QString() : v.toString();
}

QStringList TFFormBaseBuscar::CamposBusqueda() const
{
    QStringList r;
    for (const QVariantList &fila : m_campos)
        r << fila.value(0).toString();
    return r;
}

void TFFormBaseBuscar::AbrirTabla(const CondicionSql &filtro)
{
    // Each search starts from SQLOriginal, so a new filter replaces the last one instead of adding
    // to it. The values of the condition are bound by name as parameters.
    qDatos->Cerrar();
    qDatos->SetSQL(ReemplazarMarcador(SQLOriginal, filtro.texto));
    for (const QString &nombre : filtro.parametros.Nombres())
        qDatos->SetParametro(nombre, filtro.parametros.Valor(nombre));
    qDatos->Abrir(ConexionDatos());
}

void TFFormBaseBuscar::AProcesarBusquedaExecute()
{
    if (m_configurando > 0)
        return;
    AbrirTabla(CondicionBusqueda(CampoElegido(), MEpatron->text(), CamposBusqueda()));
}

void TFFormBaseBuscar::qDatosAfterOpen()
{
    DBSG->setVisible(qDatos->Abierto() && !qDatos->Vacio());
}

bool TFFormBaseBuscar::GrillaVisible() const
{
    // isHidden reads the grid's own flag, so the answer holds before the dialog is on screen;
    // isVisible would be false while a parent is hidden.
    return !DBSG->isHidden();
}

void TFFormBaseBuscar::AAceptarExecute()
{
    // With no row to choose, Enter and double click do nothing and the dialog stays open.
    if (!qDatos->Abierto() || qDatos->Vacio())
        return;
    TFDialogoBaseMDI::AAceptarExecute();
    accept();
}

bool TFFormBaseBuscar::eventFilter(QObject *objeto, QEvent *e)
{
    if ((objeto == DBSG || objeto == MEpatron) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter on the numeric keypad carries KeypadModifier, so that flag is masked out; with
        // Ctrl, Shift or Alt the key follows its usual way.
        const bool sinModificadores = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && sinModificadores) {
            AAceptarExecute();
            // Returning true consumes the key, so neither the grid nor the text box handles the
            // same Enter again.
            return true;
        }
    }
    return TFDialogoBaseMDI::eventFilter(objeto, e);
}
