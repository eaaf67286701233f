/*
 * Builds the search dialog and leaves the search itself to its descendants, since MEPatronChange
 * and ABuscarExecute do nothing here. A typed character or a chosen column reaches MEPatronChange;
 * a descendant passes it to BuscarMientrasEscribe, which calls ABuscarExecute when searching on
 * click is off. Enter and the button go straight to ABuscarExecute. The m_cargando count marks
 * changes made by code, so that filling the dialog starts no search.
 */
#include "FrameWork/windows/BusquedaEnGrilla.h"

#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"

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

    auto *lCliente = new QVBoxLayout(AreaCliente());
    lCliente->setContentsMargins(0, 0, 0, 0);
    m_panel = new TPanelBusqueda(AreaCliente(), QStringLiteral("MEPatron"));
    PanelBusqueda = m_panel;
    DBMLCamposDeBusqueda = m_panel->Campos();
    MEPatron = m_panel->EditPatron();
    CDSCamposDeBusqueda = m_panel->ListaCampos();
    MEPatron->setFixedWidth(405);
    QHBoxLayout *l = m_panel->Capa();
    l->addWidget(MEPatron);
    TBBuscar = CrearBarraBotones(PanelBusqueda, QStringLiteral("TBBuscar"));
    ABuscar = new QAction(QStringLiteral("Buscar"), this);
    ABuscar->setObjectName(QStringLiteral("ABuscar"));
    ABuscar->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    ABuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The dialog holds the action too, not just the bar: the shortcut then works with the focus on
    // any of the dialog's widgets, and also while FormCreate keeps the bar hidden.
    addAction(ABuscar);
    TBBuscar->addAction(ABuscar);
    TB_Buscar = NombrarBoton(TBBuscar, ABuscar, QStringLiteral("TB_Buscar"));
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
    // The edit gives up 61 pixels when the button is shown beside it.
    MEPatron->setFixedWidth(conClic ? 344 : 405);
}

void TFBusquedaEnGrilla::CargarCampos(const QStringList &campos, const QStringList &descripciones)
{
    // The columns decide the length: a missing caption becomes an empty one and surplus captions
    // are ignored.
    for (int i = 0; i < campos.size(); ++i)
        AgregarCampo(campos[i], descripciones.value(i));
}

void TFBusquedaEnGrilla::AgregarCampo(const QString &campo, const QString &descripcion)
{
    ++m_cargando;
    m_panel->AgregarCampo(campo, descripcion);
    --m_cargando;
}

void TFBusquedaEnGrilla::SetPatron(const QString &texto)
{
    // setText emits textChanged before it returns, so the count must be raised around the call; a
    // counter also allows one load inside another.
    ++m_cargando;
    MEPatron->setText(texto);
    --m_cargando;
}

void TFBusquedaEnGrilla::SetCampo(const QString &campo)
{
    ++m_cargando;
    m_panel->ElegirCampo(campo);
    --m_cargando;
}

QString TFBusquedaEnGrilla::CampoElegido() const
{
    return m_panel->CampoElegido();
}

QString TFBusquedaEnGrilla::Patron() const
{
    return MEPatron->text().trimmed();
}

QStringList TFBusquedaEnGrilla::Campos() const
{
    return m_panel->NombresCampos();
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
    // A new column is handled as a new pattern: the text already typed is searched again in it.
    MEPatronChange();
}

void TFBusquedaEnGrilla::EjecutarBusqueda(const std::function<void()> &busqueda)
{
    // Only ErrorVardelia and its descendants are shown here; other exceptions go on to the caller.
    try {
        busqueda();
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    }
}

void TFBusquedaEnGrilla::BuscarMientrasEscribe()
{
    if (!ParametrosInterfaz.buscarConClic && !Cargando())
        ABuscarExecute();
}
