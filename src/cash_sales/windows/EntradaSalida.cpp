/*
 * Reads the entries and exits of the chosen dates, entity and cash into two datasets with the same
 * query, shows them side by side and lets the user add, change, delete and print rows. Filter
 * changes, F5 and attempted changes all lead to AProcesarExecute, which reads both lists again and
 * then recomputes the totals and what is visible. Adding and modifying go through editar and a
 * modal editor, deleting through eliminar and the engine, and both changes to existing rows must
 * first pass motivoRechazo. The constructor only builds widgets; FormCreate does the first read,
 * and the flag m_creada keeps earlier filter events from querying. The printed list runs its own
 * query with the same filters and receives the totals as text from the screen.
 */
#include "cash_sales/windows/EntradaSalida.h"
#include "FrameWork/windows/BarraBotones.h"
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/Componentes/EdicionFecha.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/engine/EntradasSalidas.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "shell/interface/RegistroShell.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Serves both grids: only :movimiento differs, 'E' or 'S'. BETWEEN includes both end dates. With
// :idRecaudadora = -1 the entity test is true for each row; with 7 only rows of entity 7 remain.
// The LEFT JOIN keeps rows without an entity, and COALESCE turns their missing flag into 0, so
// they are listed under the agency's cash and not under the consortium cash.
const char *const SqlLista =
    "SELECT ES.idEntradaSalida, ES.Fecha, ES.Hora, ES.Movimiento, ES.Concepto, ES.Monto, ES.idRecaudadora,\n"
    "       ES.idCierre, ES.idCierreCO, ES.idMovCtaCte, ES.idPagoCO, ES.idEgresoCO, ES.idGastoFijoEmpresa,\n"
    "       R.Nombre AS recaudadora\n"
    "FROM ENTRADA_SALIDA ES LEFT JOIN EntidadesRecaudadoras R ON R.idRecaudadora = ES.idRecaudadora\n"
    "WHERE ES.idEmpresa = :idEmpresa AND ES.Movimiento = :movimiento AND ES.Fecha BETWEEN :desde AND :hasta\n"
    "  AND (:idRecaudadora = -1 OR ES.idRecaudadora = :idRecaudadora)\n"
    "  AND COALESCE(R.exclusivoConsorcios, 0) = :consorcios\n"
    "ORDER BY ES.Fecha, ES.Hora";

// Only 'S' is an exit; any other character gives "Entrada". The word goes into the refusal texts
// of motivoRechazo.
QString nombreTipo(QChar tipo)
{
    return tipo == QChar('S') ? QStringLiteral("Salida") : QStringLiteral("Entrada");
}

// One grid with its caption, its "no rows" text and its three buttons.
QWidget *panelGrilla(QWidget *padre, const QString &titulo, TDBSortGrid *&grilla, QLabel *&vacio,
                     QToolButton *&agregar, QToolButton *&modificar, QToolButton *&eliminar, QAction *aAgregar,
                     QAction *aModificar, QAction *aEliminar)
{
    auto *panel = new QWidget(padre);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(titulo, panel);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    l->addWidget(rotulo);
    // The grid, the label and the buttons are handed back through the reference parameters, so the
    // window's members are null until this function has run for their side.
    grilla = new TDBSortGrid(panel);
    l->addWidget(grilla, 1);
    vacio = new QLabel(QStringLiteral("No se encontraron registros"), panel);
    vacio->setAlignment(Qt::AlignCenter);
    // The label has the same stretch as the grid because MostrarGrillas shows just one of the two,
    // and that one fills the space.
    l->addWidget(vacio, 1);
    auto *barra = new TBarraBotones(panel);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(aAgregar);
    barra->addAction(aModificar);
    barra->addAction(aEliminar);
    // The bar creates the buttons itself when the actions are added, so they can be fetched only
    // afterwards. The cast gives null if the widget is not a QToolButton, which is why
    // AplicarModoSoloLectura tests each pointer.
    agregar = qobject_cast<QToolButton *>(barra->widgetForAction(aAgregar));
    modificar = qobject_cast<QToolButton *>(barra->widgetForAction(aModificar));
    eliminar = qobject_cast<QToolButton *>(barra->widgetForAction(aEliminar));
    l->addWidget(barra);
    return panel;
}

// The first text of each column must be a field name of SqlLista, including the alias recaudadora;
// the second is the heading. Renaming a field in the query means renaming it here too.
QList<ColumnaModelo> columnasLista()
{
    ColumnaModelo fecha{QStringLiteral("Fecha"), QStringLiteral("Fecha"), true, 90, FormatoColumna::Fecha};
    ColumnaModelo hora{QStringLiteral("Hora"), QStringLiteral("Hora"), true, 55};
    ColumnaModelo concepto{QStringLiteral("Concepto"), QStringLiteral("Concepto"), true, 210};
    ColumnaModelo recaudadora{QStringLiteral("recaudadora"), QStringLiteral("Recaudadora"), true, 110};
    ColumnaModelo monto{QStringLiteral("Monto"), QStringLiteral("Monto"), true, 100, FormatoColumna::Importe};
    return {fecha, hora, concepto, recaudadora, monto};
}
}

// The mode is copied from the global when the window is built, so a later change of that global
// does not alter a window already open; SetModoConsorcios does.
TFEntradaSalida::TFEntradaSalida(QWidget *parent) : TFFormBaseMDI(parent), m_consorcios(EntradasSalidasConsorcios)
{
    setObjectName(QStringLiteral("FEntradaSalida"));
    setWindowTitle(QStringLiteral("Entradas y Salidas de Caja"));
    Panel3->setText(QStringLiteral("Entradas y Salidas de Caja"));
    SetNombreListado(QStringLiteral("Listado de entradas y salidas de caja"));

    qEntradas = new Dataset(this);
    qSalidas = new Dataset(this);
    qRecaudadoras = new Dataset(this);
    // Both lists share query and key field; AProcesarExecute tells them apart by the movimiento
    // parameter.
    for (Dataset *d : {qEntradas, qSalidas}) {
        d->SetSQL(QString::fromLatin1(SqlLista));
        d->SetCampoClave(QStringLiteral("idEntradaSalida"));
    }
    // The fixed row -1 carries orden 0 and the real entities 1. ORDER BY 3, 2 sorts by orden and
    // then by name, so "-- Generalizar --" stays on top whatever the entities are called.
    qRecaudadoras->SetSQL(QStringLiteral("SELECT -1 AS idRecaudadora, '-- Generalizar --' AS Nombre, 0 AS orden\n"
                                         "UNION ALL\n"
                                         "SELECT idRecaudadora, Nombre, 1 FROM EntidadesRecaudadoras\n"
                                         "WHERE idEmpresa = :idEmpresa AND COALESCE(exclusivoConsorcios, 0) = :consorcios\n"
                                         "ORDER BY 3, 2"));

    // Builds an action owned by the window and ties it to a slot. The object name is set apart
    // from the text because several actions share the same caption, such as "Modificar".
    auto accion = [this](const QString &texto, const char *nombre, void (TFEntradaSalida::*slot)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    AProcesar = accion(QStringLiteral("Procesar"), "AProcesar", &TFEntradaSalida::AProcesarExecute);
    AAgregar = accion(QStringLiteral("&Agregar"), "AAgregar", &TFEntradaSalida::AAgregarExecute);
    AAgregarS = accion(QStringLiteral("Agregar"), "AAgregarS", &TFEntradaSalida::AAgregarSExecute);
    AModificarEntrada = accion(QStringLiteral("Modificar"), "AModificarEntrada", &TFEntradaSalida::AModificarEntradaExecute);
    AModificarSalida = accion(QStringLiteral("Modificar"), "AModificarSalida", &TFEntradaSalida::AModificarSalidaExecute);
    AEliminarEntrada = accion(QStringLiteral("Eliminar"), "AEliminarEntrada", &TFEntradaSalida::AEliminarEntradaExecute);
    AEliminarSalida = accion(QStringLiteral("Eliminar"), "AEliminarSalida", &TFEntradaSalida::AEliminarSalidaExecute);
    AImprimirEntrada = accion(QStringLiteral("Imprimir"), "AImprimirEntrada", &TFEntradaSalida::AImprimirEntradaExecute);
    AImprimirSalida = accion(QStringLiteral("Imprimir"), "AImprimirSalida", &TFEntradaSalida::AImprimirSalidaExecute);
    AImprimir = accion(QStringLiteral("Imprimir listado"), "AImprimir", &TFEntradaSalida::AImprimirExecute);
    AActualizar = CrearAccionActualizar(this, [this] { AProcesarExecute(); });

    auto *principal = new QVBoxLayout(AreaCliente());
    // --- filters
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Desde:"), AreaCliente()));
    dtpFechaDesde = new TEdicionFecha(Reloj::Hoy(), AreaCliente());
    dtpFechaDesde->setObjectName(QStringLiteral("dtpFechaDesde"));
    filtros->addWidget(dtpFechaDesde);
    filtros->addWidget(new QLabel(QStringLiteral("Hasta:"), AreaCliente()));
    dtpFechaHasta = new TEdicionFecha(Reloj::Hoy(), AreaCliente());
    dtpFechaHasta->setObjectName(QStringLiteral("dtpFechaHasta"));
    filtros->addWidget(dtpFechaHasta);
    for (QDateEdit *d : {dtpFechaDesde, dtpFechaHasta}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Date changes are ignored until FormCreate sets m_creada, since before that the entity
        // list has not been opened. Afterwards each change of either date reads the lists again.
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_creada)
                AProcesarExecute();
        });
    }
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Recaudadora:"), AreaCliente()));
    DBLRecaudadora = new TDBTarvoLookupComboBox(AreaCliente());
    DBLRecaudadora->setObjectName(QStringLiteral("DBLRecaudadora"));
    DBLRecaudadora->setMinimumWidth(220);
    connect(DBLRecaudadora, &TDBTarvoLookupComboBox::ClaveElegida, this, [this] { AProcesarExecute(); });
    filtros->addWidget(DBLRecaudadora);
    filtros->addStretch(1);
    LAyuda = new QLabel(QStringLiteral("<a href=\"#\">¿cómo impactan las E/S en caja?</a>"), AreaCliente());
    LAyuda->setObjectName(QStringLiteral("LAyuda"));
    connect(LAyuda, &QLabel::linkActivated, this, [this] { LAyudaClick(); });
    filtros->addWidget(LAyuda);
    principal->addLayout(filtros);

    LTituloListado = new QLabel(AreaCliente());
    LTituloListado->setObjectName(QStringLiteral("LTituloListado"));
    QFont negrita = LTituloListado->font();
    negrita.setBold(true);
    negrita.setPointSize(negrita.pointSize() + 2);
    LTituloListado->setFont(negrita);
    principal->addWidget(LTituloListado);

    // --- the two grids
    auto *grillas = new QHBoxLayout;
    // This call fills DBGEntradas, LSinEntradas and the three entry buttons, so the code below
    // that uses the grids must stay after it.
    grillas->addWidget(panelGrilla(AreaCliente(), QStringLiteral("ENTRADAS:"), DBGEntradas, LSinEntradas, TBAgregarE,
                                   TBModificarE, TBEliminarE, AAgregar, AModificarEntrada, AEliminarEntrada),
                       1);
    grillas->addWidget(panelGrilla(AreaCliente(), QStringLiteral("SALIDAS:"), DBGSalidas, LSinSalidas, TBAgregarS,
                                   TBModificarS, TBEliminarS, AAgregarS, AModificarSalida, AEliminarSalida),
                       1);
    principal->addLayout(grillas, 1);
    DBGEntradas->setObjectName(QStringLiteral("DBGEntradas"));
    DBGSalidas->setObjectName(QStringLiteral("DBGSalidas"));
    DBGEntradas->SetDataset(qEntradas);
    DBGSalidas->SetDataset(qSalidas);
    for (TDBSortGrid *g : {DBGEntradas, DBGSalidas})
        g->Modelo()->DefinirColumnas(columnasLista());
    // A double click calls the slot directly and so bypasses the enabled state of the action; the
    // right to modify has to be asked here as well. The exits grid does the same.
    connect(DBGEntradas, &QAbstractItemView::doubleClicked, this, [this] {
        if (Derechos::PuedeModificar(ModulosSistema.Caja))
            AModificarEntradaExecute();
    });
    connect(DBGSalidas, &QAbstractItemView::doubleClicked, this, [this] {
        if (Derechos::PuedeModificar(ModulosSistema.Caja))
            AModificarSalidaExecute();
    });
    // The menus hold the same QAction objects as the buttons, so AplicarPermisos governs both at
    // once. Printing a single row is offered only in these menus.
    PMEntradas = new QMenu(this);
    PMEntradas->addActions({AAgregar, AModificarEntrada, AEliminarEntrada, AImprimirEntrada});
    PMSalidas = new QMenu(this);
    PMSalidas->addActions({AAgregarS, AModificarSalida, AEliminarSalida, AImprimirSalida});
    // For a scroll area Qt gives the click position in viewport coordinates, so it is mapped
    // through the viewport and not through the grid, whose header would shift the menu.
    for (auto [g, m] : {std::pair{DBGEntradas, PMEntradas}, std::pair{DBGSalidas, PMSalidas}}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, m](const QPoint &p) { m->popup(g->viewport()->mapToGlobal(p)); });
    }

    // --- totals and print
    auto *pie = new QHBoxLayout;
    auto *barra = new TBarraBotones(AreaCliente());
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->addAction(AImprimir);
    pie->addWidget(barra);
    pie->addStretch(1);
    // Adds a caption and a value label to the footer and returns the value label, which
    // AProcesarExecute later fills. It captures by reference and is used only inside this
    // constructor.
    auto total = [&](const QString &rotulo, const char *nombre) {
        pie->addSpacing(18);
        auto *r = new QLabel(rotulo, AreaCliente());
        r->setFont(negrita);
        pie->addWidget(r);
        auto *v = new QLabel(QStringLiteral("0,00"), AreaCliente());
        v->setObjectName(QLatin1String(nombre));
        v->setFont(negrita);
        v->setMinimumWidth(110);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pie->addWidget(v);
        return v;
    };
    LTotalEntradas = total(QStringLiteral("Entradas:"), "LTotalEntradas");
    LTotalSalidas = total(QStringLiteral("Salidas:"), "LTotalSalidas");
    LTotal = total(QStringLiteral("TOTAL:"), "LTotal");
    principal->addLayout(pie);
    // Sets the title for the initial mode. It needs LTituloListado to exist, and because m_creada
    // is still false it reads nothing from the database.
    SetModoConsorcios(m_consorcios);
}

// The window's own queries and deletes take their connection from here. The editor is given the
// raw m_conexion instead, which stays null unless SetConexion was called.
Conexion &TFEntradaSalida::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFEntradaSalida::SetModoConsorcios(bool consorcios)
{
    m_consorcios = consorcios;
    LTituloListado->setText(consorcios ? QStringLiteral("Listado de entradas y salidas extras de caja consorcios")
                                       : QStringLiteral("Listado de entradas y salidas extras de caja"));
    // The entity list is reopened before the rows are read, because it depends on the mode and
    // goes back to -1. Keeping an entity of the other cash selected would give empty lists, as its
    // flag would not match :consorcios.
    if (m_creada) {
        abrirRecaudadoras();
        AProcesarExecute();
    }
}

void TFEntradaSalida::FormCreate()
{
    TFFormBaseMDI::FormCreate();
    // Set before the first read, so that if that read fails the user can still try again by
    // changing a date.
    m_creada = true;
    try {
        abrirRecaudadoras();
        AProcesarExecute();
    } catch (const ErrorVardelia &e) {
        MostrarErrorInesperado(QStringLiteral("abrir las entradas y salidas de caja"), e);
    }
}

// Closes the list, sets its parameters for the current company and mode, and opens it again. The
// selection returns to -1, so a previous choice is lost on each call.
void TFEntradaSalida::abrirRecaudadoras()
{
    qRecaudadoras->Cerrar();
    qRecaudadoras->SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    qRecaudadoras->SetParametro(QStringLiteral("consorcios"), m_consorcios ? 1 : 0);
    qRecaudadoras->Abrir(con());
    DBLRecaudadora->SetLista(qRecaudadoras, QStringLiteral("idRecaudadora"), QStringLiteral("Nombre"));
    DBLRecaudadora->SetKeyValue(-1);
}

// A combo without a key counts as -1, the same as "-- Generalizar --", so the queries always get a
// number and never null.
int TFEntradaSalida::idRecaudadora() const
{
    const QVariant v = DBLRecaudadora->KeyValue();
    return v.isNull() ? -1 : v.toInt();
}

// Reads entries first and then exits with the filters as they stand on screen. Totals and
// visibility are refreshed on all three outcomes: both lists read, connection lost, or an
// exception, which is passed on to the caller.
void TFEntradaSalida::AProcesarExecute()
{
    const QList<std::pair<Dataset *, QString>> listas{{qEntradas, QStringLiteral("E")}, {qSalidas, QStringLiteral("S")}};
    // The totals are always those of the rows shown: a list that could not
    // be read keeps its rows.
    const auto mostrarTotales = [this] {
        // Adds up the rows held in the datasets instead of asking the database for a sum. With
        // entries of 1500 and exits of 400 the labels show 1500, 400 and a total of 1100; the
        // total is negative when exits exceed entries.
        m_totalEntradas = TotalColumna(*qEntradas, QStringLiteral("Monto"));
        m_totalSalidas = TotalColumna(*qSalidas, QStringLiteral("Monto"));
        LTotalEntradas->setText(FormatearDinero(m_totalEntradas));
        LTotalSalidas->setText(FormatearDinero(m_totalSalidas));
        LTotal->setText(FormatearDinero(m_totalEntradas - m_totalSalidas));
    };
    try {
        for (const auto &[d, movimiento] : listas) {
            d->SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
            d->SetParametro(QStringLiteral("movimiento"), movimiento);
            d->SetParametro(QStringLiteral("desde"), dtpFechaDesde->date());
            d->SetParametro(QStringLiteral("hasta"), dtpFechaHasta->date());
            d->SetParametro(QStringLiteral("idRecaudadora"), idRecaudadora());
            d->SetParametro(QStringLiteral("consorcios"), m_consorcios ? 1 : 0);
            // The callback lets the reading be started again for the whole window, not just for
            // this list. Leaving the loop also skips the second list, and the code after the try
            // still runs.
            if (!LeerLista(*d, con(), {this, [this] { AProcesarExecute(); }}))
                break; // the lost connection was said: the rows stay
        }
    } catch (...) {
        // Entries may already be new while exits are still the old rows, so the labels and grids
        // are brought into line with the datasets before the exception goes on.
        mostrarTotales();
        MostrarGrillas();
        throw;
    }
    mostrarTotales();
    AplicarModoSoloLectura();
    AplicarPermisos();
    MostrarGrillas();
}

// Rights are asked again on each completed read, as AProcesarExecute calls this. Entries and exits
// share the rights of the cash module, so the actions are switched in pairs.
void TFEntradaSalida::AplicarPermisos()
{
    const bool alta = Derechos::PuedeAgregar(ModulosSistema.Caja);
    const bool modificar = Derechos::PuedeModificar(ModulosSistema.Caja);
    const bool baja = Derechos::PuedeEliminar(ModulosSistema.Caja);
    for (QAction *a : {AAgregar, AAgregarS})
        a->setEnabled(alta);
    for (QAction *a : {AModificarEntrada, AModificarSalida})
        a->setEnabled(modificar);
    for (QAction *a : {AEliminarEntrada, AEliminarSalida})
        a->setEnabled(baja);
}

// Acts on the six buttons and not on the actions, and only ever disables; outside read-only mode
// it leaves them as they are.
void TFEntradaSalida::AplicarModoSoloLectura()
{
    if (!Derechos::EsSoloLectura())
        return;
    for (QToolButton *b : {TBAgregarE, TBModificarE, TBEliminarE, TBAgregarS, TBModificarS, TBEliminarS})
        if (b)
            b->setEnabled(false);
}

// Shows the grid or its "no rows" label for each side, never both, since they compete for the same
// space in the panel.
void TFEntradaSalida::MostrarGrillas()
{
    DBGEntradas->setVisible(!qEntradas->Vacio());
    LSinEntradas->setVisible(qEntradas->Vacio());
    DBGSalidas->setVisible(!qSalidas->Vacio());
    LSinSalidas->setVisible(qSalidas->Vacio());
}

// Judges the current row of the list, so callers check Vacio first. The closing is tested before
// the origins: a row both closed and generated by an account movement gets the closed-cash
// message. A non-null id in one of the tested fields is enough to refuse, and an empty text means
// the change may go on.
QString TFEntradaSalida::motivoRechazo(QChar tipo, const Dataset &lista, bool eliminar) const
{
    if (!lista.Valor(QStringLiteral("idCierre")).isNull() || !lista.Valor(QStringLiteral("idCierreCO")).isNull())
        return EntradasSalidas::MensajeCajaCerrada(tipo, eliminar);
    const QString accion = eliminar ? QStringLiteral("eliminar") : QStringLiteral("modificar");
    const QString fila = nombreTipo(tipo);
    // Both uses of %1 are replaced: modifying an exit reads "No puede modificar la Salida" and
    // ends in "para modificarla". The last "la" is fixed text, which suits both Entrada and
    // Salida.
    if (!lista.Valor(QStringLiteral("idMovCtaCte")).isNull())
        return QStringLiteral("No puede %1 la %2: fue generada por un movimiento de cuenta corriente. "
                              "Ingrese a la cuenta corriente de la persona para %1la.")
            .arg(accion, fila);
    if (!lista.Valor(QStringLiteral("idPagoCO")).isNull())
        return QStringLiteral("No puede %1 la %2: fue generada por un pago de consorcio. "
                              "Ingrese a los pagos de la unidad funcional para %1la.")
            .arg(accion, fila);
    if (!lista.Valor(QStringLiteral("idEgresoCO")).isNull())
        return QStringLiteral("No puede %1 la %2: fue generada por un gasto de consorcio. "
                              "Ingrese a los gastos del consorcio para %1la.")
            .arg(accion, fila);
    return {};
}

// Mode 'A' adds and 'M' modifies the current row. Returns true only when the editor reports a
// save; an empty list, a refusal, a failed start or a cancelled editor give false.
bool TFEntradaSalida::editar(QChar modo, QChar tipo, Dataset *lista)
{
    // When adding, both ids stay at -1. When modifying, they come from the current row, and a row
    // without an entity also passes -1.
    int id = -1;
    int entidad = -1;
    if (modo == QChar('M')) {
        if (lista->Vacio())
            return false;
        const QString motivo = motivoRechazo(tipo, *lista, false);
        if (!motivo.isEmpty()) {
            MensajeInformacion(motivo);
            return false;
        }
        id = lista->Valor(QStringLiteral("idEntradaSalida")).toInt();
        entidad = LeerEntero(lista->Valor(QStringLiteral("idRecaudadora")), -1);
    }
    TFEntradaSalidaABM editor(this);
    // Connection and mode are given before Inicializar, so that the editor starts on the same
    // database and the same cash as this window.
    editor.SetConexion(m_conexion);
    editor.SetModoConsorcios(m_consorcios);
    try {
        editor.Inicializar(modo, tipo, entidad, id);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.Mensaje());
        // The list is read again because the row on screen may no longer match what is stored.
        AProcesarExecute();
        return false;
    }
    switch (EjecutarEditor(editor)) {
    case CierreDeEditor::SinConfirmar:
        // A save tried and not done (refused, or its answer lost) may leave
        // the list behind what is stored.
        AProcesarExecute();
        return false;
    // Nothing was attempted, so the list is not read again and keeps its current row.
    case CierreDeEditor::SinGrabar:
        return false;
    case CierreDeEditor::Grabado:
        break;
    }
    AProcesarExecute();
    // The row saved (or found saved by an earlier attempt) is the current one.
    if (editor.IdEntradaSalida() > 0)
        lista->Localizar(QStringLiteral("idEntradaSalida"), editor.IdEntradaSalida());
    return true;
}

void TFEntradaSalida::AAgregarExecute()
{
    editar(QChar('A'), QChar('E'), qEntradas);
}

void TFEntradaSalida::AAgregarSExecute()
{
    editar(QChar('A'), QChar('S'), qSalidas);
}

void TFEntradaSalida::AModificarEntradaExecute()
{
    editar(QChar('M'), QChar('E'), qEntradas);
}

void TFEntradaSalida::AModificarSalidaExecute()
{
    editar(QChar('M'), QChar('S'), qSalidas);
}

// Asks for confirmation only once the row is known to be deletable, so the user never confirms
// something that is then refused by motivoRechazo. The engine may still reject the deletion, and
// its message is shown under the general one.
void TFEntradaSalida::eliminar(QChar tipo, Dataset &lista)
{
    if (lista.Vacio())
        return;
    const QString motivo = motivoRechazo(tipo, lista, true);
    if (!motivo.isEmpty()) {
        MensajeInformacion(motivo);
        return;
    }
    const QString pregunta = tipo == QChar('S') ? QStringLiteral("¿ Está seguro que desea eliminar la Salida seleccionada ?")
                                                : QStringLiteral("¿ Está seguro que desea eliminar la entrada seleccionada ?");
    if (MensajeConfirmacion(pregunta) != ServicioMensajes::Si)
        return;
    try {
        EntradasSalidas::Eliminar(con(), ContextoDeTrabajo::Actual(), lista.Valor(QStringLiteral("idEntradaSalida")).toInt(),
                                  tipo);
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia((tipo == QChar('S') ? QStringLiteral("¡No se pudo eliminar la salida!")
                                               : QStringLiteral("¡No se pudo eliminar la entrada!")) +
                           QStringLiteral("\n\n") + e.Mensaje());
    }
    // Runs after a failure too, so the list shows what is really stored.
    AProcesarExecute();
}

void TFEntradaSalida::AEliminarEntradaExecute()
{
    eliminar(QChar('E'), *qEntradas);
}

void TFEntradaSalida::AEliminarSalidaExecute()
{
    eliminar(QChar('S'), *qSalidas);
}

// Prints one row through a dialog created by its registered name; this code knows it only by its
// interface. The window is its parent, but the unique_ptr deletes it on return.
void TFEntradaSalida::imprimirFila(Dataset &lista)
{
    if (lista.Vacio())
        return;
    std::unique_ptr<QDialog> dialogo(CrearDialogoRegistrado(QString::fromLatin1(Ventanas::TFImpresionGenerica), this));
    // If no dialog was created the cast also yields null, so this one test covers both a missing
    // dialog and one without the interface, and nothing is printed.
    auto *impresion = dynamic_cast<ITFImpresionGenerica *>(dialogo.get());
    if (!impresion)
        return;
    impresion->SetDatos(LeerTexto(lista.Valor(QStringLiteral("Concepto"))),
                        LeerImporte(lista.Valor(QStringLiteral("Monto"))), LeerFecha(lista.Valor(QStringLiteral("Fecha"))));
    Modal::Ejecutar(*dialogo);
}

void TFEntradaSalida::AImprimirEntradaExecute()
{
    imprimirFila(*qEntradas);
}

void TFEntradaSalida::AImprimirSalidaExecute()
{
    imprimirFila(*qSalidas);
}

void TFEntradaSalida::AImprimirExecute()
{
    TFImpresionEntradasYSalidas impresion;
    // Passes the same filters as the screen, and the rows are read here, before the preview. With
    // -1 the report covers all entities, and the heading then shows the combo's text "--
    // Generalizar --".
    impresion.SetDatos(con(), idRecaudadora(), dtpFechaDesde->date(), dtpFechaHasta->date(), m_consorcios);
    impresion.SetRangoFechas(dtpFechaDesde->date(), dtpFechaHasta->date());
    impresion.SetRecaudadora(DBLRecaudadora->Texto());
    impresion.SetTotales(LTotalEntradas->text(), LTotalSalidas->text(), LTotal->text());
    impresion.Previsualizar(QString(), this);
}

void TFEntradaSalida::LAyudaClick()
{
    const ResultadoAyuda r = MostrarAyudaPorCodigo(con(), QStringLiteral("EntradasSalidasCaja"));
    // A database error gets no message here; the other failures send the user to the web site.
    if (r != ResultadoAyuda::Abierta && r != ResultadoAyuda::ErrorBaseDatos)
        MensajeInformacion(QStringLiteral("No fue posible acceder al link relacionado, por favor ingrese a ") +
                           WebVardelia() + QStringLiteral(" para más información"));
}

// ------------------------------------------------------------ the list print

TFImpresionEntradasYSalidas::TFImpresionEntradasYSalidas()
{
    SetTitulo(QStringLiteral("Detalle de entradas y salidas de caja"));
    // There is no condition on Movimiento, so entries and exits come mixed in order of date and
    // time. The filters otherwise follow SqlLista, and rows without an entity again count as
    // agency cash.
    qMovimientos.SetSQL(QStringLiteral(
        "SELECT ES.Fecha, ES.Hora, ES.Concepto, R.Nombre AS recaudadora, ES.Movimiento, ES.Monto\n"
        "FROM ENTRADA_SALIDA ES LEFT JOIN EntidadesRecaudadoras R ON R.idRecaudadora = ES.idRecaudadora\n"
        "WHERE ES.idEmpresa = :idEmpresa AND ES.Fecha BETWEEN :desde AND :hasta\n"
        "  AND (:idRecaudadora = -1 OR COALESCE(ES.idRecaudadora, -1) = :idRecaudadora)\n"
        "  AND COALESCE(R.exclusivoConsorcios, 0) = :consorcios\n"
        "ORDER BY ES.Fecha, ES.Hora"));
    qMovimientos.AgregarCampoCalculado(QStringLiteral("Tipo"), [](const Dataset &d) {
        return d.Valor(QStringLiteral("Movimiento")).toString() == QStringLiteral("E") ? QStringLiteral("Entrada")
                                                                                        : QStringLiteral("Salida");
    });
    // The stored amount has no sign by type, so exits are negated for printing: an exit of 400
    // prints as -400. The Monto column shows this calculated field and not the stored one.
    qMovimientos.AgregarCampoCalculado(QStringLiteral("Importe"), [](const Dataset &d) {
        const Importe monto = LeerImporte(d.Valor(QStringLiteral("Monto")));
        return (d.Valor(QStringLiteral("Movimiento")).toString() == QStringLiteral("S") ? -monto : monto).AVariant();
    });
    QuickRep1.SetDataset(qMovimientos);
    const double ancho = QuickRep1.AnchoUtil();
    // A value that cannot be read as a date is printed as it came instead of leaving the cell
    // blank.
    const FormatoValor fecha = [](const QVariant &v) {
        const QDate d = LeerFecha(v);
        return d.isValid() ? FormatearFecha(d) : v.toString();
    };
    AgregarColumna(0, 22, QStringLiteral("Fecha"), QStringLiteral("Fecha"), fecha);
    AgregarColumna(22, 13, QStringLiteral("Hora"), QStringLiteral("Hora"));
    // The concept takes the width left by the fixed columns. With a usable width of 190 it gets
    // 80, from 35 to 115; the entity then runs to 160 and the amount to 190. Changing one width
    // means adjusting these sums together.
    AgregarColumna(35, ancho - 35 - 45 - 30, QStringLiteral("Concepto"), QStringLiteral("Concepto"));
    AgregarColumna(ancho - 75, 45, QStringLiteral("Recaudadora"), QStringLiteral("recaudadora"));
    AgregarColumna(ancho - 30, 30, QStringLiteral("Monto"), QStringLiteral("Importe"),
                   [](const QVariant &v) { return TextoImporteCaja(v); }, true);
    // The entity goes under the title line.
    QRBand1.alto += 7;
    // The band has just grown by 7, so alto - 7 is where the added strip begins and the labels do
    // not overlap the title.
    QRBand1.Etiqueta({0, QRBand1.alto - 7, 25, 6}, QStringLiteral("Recaudadora:")).Negrita();
    // Left empty and given a name, through which SetRecaudadora finds it later.
    QRBand1.Etiqueta({25, QRBand1.alto - 7, 90, 6}, QString()).Nombre(QStringLiteral("QRLRecaudadora"));
    QRBand4.alto = 20;
    const QStringList rotulos{QStringLiteral("Total Entradas:"), QStringLiteral("Total Salidas:"), QStringLiteral("Total:")};
    const QStringList nombres{QStringLiteral("QRLTotalEntradas"), QStringLiteral("QRLTotalSalidas"),
                              QStringLiteral("QRLTotal")};
    // The three lines start at 0.5, 6.5 and 12.5 and are 6 high, so the last ends at 18.5, inside
    // the band height of 20. Captions and names are matched by position, so both lists must keep
    // the same order.
    for (int i = 0; i < 3; ++i) {
        QRBand4.Etiqueta({ancho - 95, 0.5 + 6.0 * i, 50, 6}, rotulos[i]).Negrita().Derecha();
        QRBand4.Etiqueta({ancho - 44, 0.5 + 6.0 * i, 43, 6}, QStringLiteral("0.00")).Negrita().Derecha().Nombre(nombres[i]);
    }
}

// Closes the dataset before changing its parameters, so it can be called again with other filters.
// It must run before the preview, since the constructor only defines the query.
void TFImpresionEntradasYSalidas::SetDatos(Conexion &c, int idRecaudadora, const QDate &desde, const QDate &hasta,
                                           bool consorcios)
{
    qMovimientos.Cerrar();
    qMovimientos.SetParametro(QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa);
    qMovimientos.SetParametro(QStringLiteral("desde"), desde);
    qMovimientos.SetParametro(QStringLiteral("hasta"), hasta);
    qMovimientos.SetParametro(QStringLiteral("idRecaudadora"), idRecaudadora);
    qMovimientos.SetParametro(QStringLiteral("consorcios"), consorcios ? 1 : 0);
    qMovimientos.Abrir(c);
}

// The name must match the one given to the label in the constructor, as the element found is used
// directly.
void TFImpresionEntradasYSalidas::SetRecaudadora(const QString &texto)
{
    QuickRep1.Elemento(QStringLiteral("QRLRecaudadora"))->texto = texto;
}

// The texts arrive already formatted and are printed as they are; the report adds up nothing
// itself. They replace the "0.00" set in the constructor.
void TFImpresionEntradasYSalidas::SetTotales(const QString &entradas, const QString &salidas, const QString &total)
{
    QuickRep1.Elemento(QStringLiteral("QRLTotalEntradas"))->texto = entradas;
    QuickRep1.Elemento(QStringLiteral("QRLTotalSalidas"))->texto = salidas;
    QuickRep1.Elemento(QStringLiteral("QRLTotal"))->texto = total;
}
