/*
 * Builds a searchable list of people on top of the base search window and turns the current row
 * into Persona. Setters choose the title, the kind and whether adding is offered; the kind is held
 * in m_tipoPersona and bound each time AbrirTabla runs, so it must be set before the list is
 * opened. Adding and modifying go through the person editor and then come back to the list by
 * searching for the saved name. BuscarPorId skips the list and its query and fills the same
 * Persona through the engine's look-up.
 */
#include "properties/windows/BuscarPersona.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/BusquedaPersonas.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "properties/windows/PersonaABM.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

TFBuscarPersona::TFBuscarPersona(QWidget *parent) : TFFormBaseBuscar(parent)
{
    setObjectName(QStringLiteral("FBuscarPersona"));
    Panel3->setText(QStringLiteral("Buscar Persona"));
    PContenedorGrilla->setText(QStringLiteral("No se encontraron personas"));

    // The kind is tested inside the query, so one statement serves all kinds: 'ALL' passes at the
    // first test, while 'PROP' and 'INQ' need the person in the owners or tenants view. A value
    // that equals none of the three literals makes the whole group false. The cast gives the
    // parameter a definite type, since it is compared only with literals. The second sort key
    // orders names that normalizar makes equal.
    qDatos->SetSQL(QStringLiteral(
        "Select idPersona, idPais, idprovincia, idLocalidad, Nombre, Direccion, Telefonos, celular, email, idCondIVA,"
        " CUIT, DNI, enteFiscal From Personas P where __FILTRO_DE_BUSQUEDA__ and"
        " ((CAST(:tipoPersona AS VARCHAR(10)) = 'ALL')"
        " or ((CAST(:tipoPersona AS VARCHAR(10)) = 'PROP') and (P.idPersona in (Select idPropietario from "
        "V_Propietarios)))"
        " or ((CAST(:tipoPersona AS VARCHAR(10)) = 'INQ') and (P.idPersona in (Select idInquilino from V_Inquilinos))))"
        " and (P.idEmpresa = :idEmpresa) Order by normalizar(Nombre), Nombre"));

    auto columna = [](const char *campo, const char *titulo, int ancho, bool visible = true) {
        ColumnaModelo c;
        c.campo = QLatin1String(campo);
        c.titulo = QString::fromUtf8(titulo);
        c.ancho = ancho;
        c.visible = visible;
        return c;
    };
    DBSG->Modelo()->DefinirColumnas({columna("idPersona", "Código", 60, false), columna("Nombre", "Nombre", 220),
                                     columna("celular", "Celular", 110), columna("Direccion", "Dirección", 180),
                                     columna("Telefonos", "Otros Tels.", 110), columna("email", "E-mail", 160)});
    DBSG->SetdefaultOrder(QStringLiteral("Nombre"));

    ASeleccionar = new QAction(QStringLiteral("Seleccionar persona"), this);
    ASeleccionar->setObjectName(QStringLiteral("ASeleccionar"));
    AAgregar = new QAction(QStringLiteral("Agregar"), this);
    AAgregar->setObjectName(QStringLiteral("AAgregar"));
    AModificar = new QAction(QStringLiteral("Modificar"), this);
    AModificar->setObjectName(QStringLiteral("AModificar"));
    PopupMenu = new QMenu(this);
    PopupMenu->addAction(ASeleccionar);
    PopupMenu->setDefaultAction(ASeleccionar);
    PopupMenu->addAction(AAgregar);
    PopupMenu->addAction(AModificar);
    DBSG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBSG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(DBSG->viewport()->mapToGlobal(p)); });

    BAgregarPersona = new QToolButton(PanelBusqueda);
    BAgregarPersona->setObjectName(QStringLiteral("BAgregarPersona"));
    BAgregarPersona->setText(QStringLiteral("Agregar Persona"));
    BAgregarPersona->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button joins the search row only when that panel is laid out horizontally; otherwise it
    // stays a child of the panel without a layout place.
    if (auto *l = qobject_cast<QHBoxLayout *>(PanelBusqueda->layout()))
        l->addWidget(BAgregarPersona);

    connect(ASeleccionar, &QAction::triggered, this, &TFBuscarPersona::AAceptarExecute);
    connect(AAgregar, &QAction::triggered, this, &TFBuscarPersona::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFBuscarPersona::AModificarExecute);
    // Button and menu action share one slot, so both entry points ask the same question and obey
    // the same hidden check.
    connect(BAgregarPersona, &QToolButton::clicked, this, &TFBuscarPersona::AAgregarExecute);
}

void TFBuscarPersona::SetTitulo(const QString &texto)
{
    Panel3->setText(texto);
}

void TFBuscarPersona::SetTipoPersona(const QString &tipo)
{
    // The query compares with upper-case literals, so " prop " has to become "PROP" here to match.
    // A list already open keeps its rows until AbrirTabla binds the new kind.
    m_tipoPersona = tipo.trimmed().toUpper();
}

void TFBuscarPersona::OcultarAgregar()
{
    // The button's hidden state is also the switch AAgregarExecute tests, so hiding just the menu
    // action would leave adding enabled.
    BAgregarPersona->hide();
    AAgregar->setVisible(false);
}

void TFBuscarPersona::AConfigurarBusquedaExecute()
{
    // The P. prefix is the alias given to Personas in the window's query; renaming it there means
    // changing these fields and buscarPorNombre too.
    AgregarCampoBusqueda(QStringLiteral("P.nombre"), QStringLiteral("Nombre"));
    AgregarCampoBusqueda(QStringLiteral("P.direccion"), QStringLiteral("Dirección"));
    AgregarCampoBusqueda(QStringLiteral("P.telefonos"), QStringLiteral("Teléfonos"));
    AgregarCampoBusqueda(QStringLiteral("P.email"), QStringLiteral("E-mail"));
    SetCampoBusqueda(QStringLiteral("P.nombre"));
}

void TFBuscarPersona::AbrirTabla(const CondicionSql &filtro)
{
    // The kind and the agency stay bound whatever the search condition.
    qDatos->SetParametro(QStringLiteral("tipoPersona"), m_tipoPersona);
    // Both parameters are set ahead of the base call, which receives the search condition.
    AsignarIdEmpresa(*qDatos);
    TFFormBaseBuscar::AbrirTabla(filtro);
}

bool TFBuscarPersona::BuscarPorId(int idPersona, const QString &tipo)
{
    const std::optional<TPersona> hallada =
        BuscarPersonaPorId(ConexionDatos(), ContextoDeTrabajo::Actual(), idPersona, tipo);
    // Leaving before Persona is touched is what keeps the previous person intact when the search
    // finds nobody.
    if (!hallada)
        return false;
    Persona.SetConexion(&ConexionDatos());
    Persona.CopiarDe(*hallada);
    return true;
}

void TFBuscarPersona::AAceptarExecute()
{
    // With a closed or empty list, or no current row, OK does nothing and the window stays open.
    if (!qDatos->Abierto() || qDatos->Vacio() || qDatos->FilaActual() < 0)
        return;
    try {
        Persona.SetConexion(&ConexionDatos());
        Persona.CargarDesdeQuery(*qDatos);
    } catch (const ErrorVardelia &e) {
        // A failed load returns before the base class accepts, so the caller does not get an OK
        // with a person that was not loaded.
        MostrarError(e.TextoCompleto());
        return;
    }
    TFFormBaseBuscar::AAceptarExecute();
}

void TFBuscarPersona::buscarPorNombre(const QString &nombre)
{
    // The field is switched first, because changing the text starts the search at once and it must
    // run against the name.
    SetCampoBusqueda(QStringLiteral("P.nombre"));
    // Setting the text it already holds would signal no change and so start no search. If "Ana"
    // was typed, found nobody and was then added, the list still has to be read again, hence the
    // direct call.
    if (MEpatron->text() == nombre)
        AProcesarBusquedaExecute();
    else
        MEpatron->setText(nombre); // searches as it changes
}

void TFBuscarPersona::AAgregarExecute()
{
    if (BAgregarPersona->isHidden())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Se aseguró que la persona no exista en la lista ?")) !=
        ServicioMensajes::Si)
        return;
    TFPersonaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    // Mode "A" has no existing person to open, so -1 is passed as the id.
    editor.Inicializar(QStringLiteral("A"), -1, QStringLiteral("Persona"));
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    try {
        // The name comes from the editor, not from what was typed before, so the list follows what
        // the user entered there. The search queries the database, which is why it sits inside the
        // try.
        buscarPorNombre(editor.NombrePersona());
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    }
}

void TFBuscarPersona::AModificarExecute()
{
    if (!qDatos->Abierto() || qDatos->Vacio() || qDatos->FilaActual() < 0)
        return;
    TFPersonaABM editor(this);
    editor.SetConexion(&ConexionDatos());
    // The id is read from the query's current row, not from the grid, where its column is hidden.
    editor.Inicializar(QStringLiteral("M"), LeerEntero(qDatos->Valor(QStringLiteral("idPersona")), 0),
                       QStringLiteral("Persona"));
    if (Modal::Ejecutar(editor) != QDialog::Accepted)
        return;
    try {
        // A changed name may no longer match the earlier search, so the typed text is replaced by
        // the current name.
        buscarPorNombre(editor.NombrePersona());
    } catch (const ErrorVardelia &e) {
        MostrarError(e.TextoCompleto());
    }
}
