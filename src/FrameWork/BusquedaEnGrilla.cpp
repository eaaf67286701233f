/*
 * Builds a search bar, with a column picker and a text box, and turns what the user enters into an
 * SQL condition. The searchable columns are kept in m_campos, which feeds both the picker and the
 * column list given to CondicionBusqueda. User events arrive through the constructor's connections
 * at MEPatronChange and ABuscarExecute, which do nothing here and are left to derived forms.
 * m_cargando is raised around changes made by code, so that those forms can tell them from the
 * user's own.
 */
#include "FrameWork/BusquedaEnGrilla.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/ControlSkin.h"
#include "FrameWork/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ServiciosUI.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFBusquedaEnGrilla::TFBusquedaEnGrilla(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    Panel3->setText(QStringLiteral("Buscar Registro"));
    PBotoneraBase->hide();

    CDSCamposDeBusqueda = new Dataset(this);
    CDSCamposDeBusqueda->setObjectName(QStringLiteral("CDSCamposDeBusqueda"));
    CDSCamposDeBusqueda->DefinirCampos({QStringLiteral("campo"), QStringLiteral("Descripcion")});

    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    PanelBusqueda = new QFrame(AreaCliente());
    PanelBusqueda->setObjectName(QStringLiteral("PanelBusqueda"));
    PanelBusqueda->setAutoFillBackground(true);
    QPalette gris = PanelBusqueda->palette();
    gris.setColor(QPalette::Window, QColor(211, 211, 211));
    PanelBusqueda->setPalette(gris);
    auto *l = new QHBoxLayout(PanelBusqueda);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(new QLabel(QStringLiteral("Buscar en:"), PanelBusqueda));
    DBMLCamposDeBusqueda = new TDBTarvoLookupComboBox(PanelBusqueda);
    DBMLCamposDeBusqueda->setObjectName(QStringLiteral("DBMLCamposDeBusqueda"));
    DBMLCamposDeBusqueda->SetPermiteNulo(true);
    DBMLCamposDeBusqueda->SetLista(CDSCamposDeBusqueda, QStringLiteral("campo"), QStringLiteral("Descripcion"));
    DBMLCamposDeBusqueda->setMinimumWidth(160);
    l->addWidget(DBMLCamposDeBusqueda);
    l->addWidget(new QLabel(QStringLiteral("Texto a Buscar:"), PanelBusqueda));
    MEPatron = new TTarvoEdit(PanelBusqueda);
    MEPatron->setObjectName(QStringLiteral("MEPatron"));
    MEPatron->SetPermiteNulo(true);
    // Enter searches here; it does not move to the next field.
    MEPatron->setProperty(PropiedadesSkin::TeclasPropias, true);
    MEPatron->setFixedWidth(405);
    l->addWidget(MEPatron);
    TBBuscar = CrearBarraBotones(PanelBusqueda, QStringLiteral("TBBuscar"));
    ABuscar = new QAction(QStringLiteral("Buscar"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    ABuscar->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    ABuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut answers only while the focus is in a widget that holds the action or in one of
    // its children, so the form itself must hold it; with the tool bar alone, Enter typed in
    // MEPatron would not search.
    addAction(ABuscar);
    TBBuscar->addAction(ABuscar);
    TB_Buscar = qobject_cast<QToolButton *>(TBBuscar->widgetForAction(ABuscar));
    if (TB_Buscar)
        TB_Buscar->setObjectName(QStringLiteral("TB_Buscar"));
    l->addWidget(TBBuscar);
    lCliente->addWidget(PanelBusqueda);

    connect(ABuscar, &QAction::triggered, this, [this] { ABuscarExecute(); });
    connect(MEPatron, &QLineEdit::textChanged, this, [this] { MEPatronChange(); });
    connect(DBMLCamposDeBusqueda, &TDBTarvoLookupComboBox::ClaveElegida, this,
            [this] { DBMLCamposDeBusquedaClick(); });
}

void TFBusquedaEnGrilla::FormCreate()
{
    TFDialogoBaseMDI::FormCreate();
    const bool conClic = ParametrosInterfaz.buscarConClic;
    TBBuscar->setVisible(conClic);
    // The box gives up 61 pixels (405 - 344) when the search button is shown beside it.
    MEPatron->setFixedWidth(conClic ? 344 : 405);
}

// A column with no matching description gets an empty one, because value(i) past the end returns
// an empty string; surplus descriptions are ignored.
void TFBusquedaEnGrilla::CargarCampos(const QStringList &campos, const QStringList &descripciones)
{
    for (int i = 0; i < campos.size(); ++i)
        AgregarCampo(campos[i], descripciones.value(i));
}

void TFBusquedaEnGrilla::AgregarCampo(const QString &campo, const QString &descripcion)
{
    // The rows are reloaded whole from m_campos on each call, so the chosen key is read first and
    // put back afterwards.
    const QVariant elegido = DBMLCamposDeBusqueda->KeyValue();
    m_campos.append(QVariantList{campo, descripcion});
    ++m_cargando;
    CDSCamposDeBusqueda->CargarFilas(m_campos);
    DBMLCamposDeBusqueda->SetKeyValue(elegido);
    --m_cargando;
}

void TFBusquedaEnGrilla::SetPatron(const QString &texto)
{
    // setText emits textChanged when the text differs, so MEPatronChange runs before it returns;
    // the counter must already be up by then.
    ++m_cargando;
    MEPatron->setText(texto);
    --m_cargando;
}

void TFBusquedaEnGrilla::SetCampo(const QString &campo)
{
    ++m_cargando;
    // An empty name clears the choice with a null key, which CampoElegido turns back into an empty
    // string.
    DBMLCamposDeBusqueda->SetKeyValue(campo.isEmpty() ? QVariant() : QVariant(campo));
    --m_cargando;
}

QString TFBusquedaEnGrilla::CampoElegido() const
{
    const QVariant v = DBMLCamposDeBusqueda->KeyValue();
    return v.isNull() ? QString() : v.toString();
}

QString TFBusquedaEnGrilla::Patron() const
{
    return MEPatron->text().trimmed();
}

QStringList TFBusquedaEnGrilla::Campos() const
{
    QStringList r;
    for (const QVariantList &fila : m_campos)
        r << fila.value(0).toString();
    return r;
}

CondicionSql TFBusquedaEnGrilla::ArmarFiltro() const
{
    return CondicionBusqueda(CampoElegido(), Patron(), Campos());
}

void TFBusquedaEnGrilla::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    accept();
}

void TFBusquedaEnGrilla::MEPatronChange() {}

void TFBusquedaEnGrilla::ABuscarExecute() {}

void TFBusquedaEnGrilla::DBMLCamposDeBusquedaClick()
{
    // Choosing another column is handled as a change of the text, so both follow the same rule on
    // when to search.
    MEPatronChange();
}

// Only ErrorVardelia is caught and shown; any other exception passes on to the caller.
void TFBusquedaEnGrilla::EjecutarBusqueda(const std::function<void()> &busqueda)
{
    try {
        busqueda();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    }
}
