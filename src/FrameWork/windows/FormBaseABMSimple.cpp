/*
 * Edits the rows of a list inside the list window itself, in a panel that floats over the grid and
 * whose fields are bound to QTabla. Adding or modifying shows the panel first and then puts the
 * dataset into insert or edit state; while the panel is up the grid is disabled, and that is also
 * what makes the add, modify and delete operations refuse to start. Accepting goes through
 * guardarPanel, which moves the fields into the row, checks required values and rights, publishes
 * the row to the dataset's cache and hands the writing to GrabarConClave. A failed save leaves the
 * panel open with the row still cached, so the user can accept again or cancel. Closing the window
 * with work pending goes through the same accept step and reads m_guardado to learn how it ended.
 */
#include "FrameWork/windows/FormBaseABMSimple.h"

#include "FrameWork/windows/GrabacionConClave.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/windows/ControlSkin.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

// Builds the panel hidden and wires its actions; nothing touches the database here. Since the
// panel sits in no layout, ubicarPanel has to size and place it each time it opens.
TFFormBaseABMSimple::TFFormBaseABMSimple(QWidget *parent) : TFFormBaseABM(parent)
{
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de "));
    Panel3->setText(QStringLiteral("Altas, Bajas y Modificaciones de"));

    Enlace = new EnlaceCampos(QTabla, this);

    // --- the floating panel (not in any layout: it floats over the grid)
    panelABM = new QFrame(this);
    panelABM->setObjectName(QStringLiteral("panelABM"));
    panelABM->setProperty(PropiedadesSkin::Tag, 99);
    // The #panelABM selector limits the border to the widget with that object name; a rule without
    // it would also be applied to the child widgets.
    panelABM->setStyleSheet(QStringLiteral("#panelABM { border: 1px solid black; }"));
    auto *lPanel = new QVBoxLayout(panelABM);
    // The one-pixel margin keeps panelClient from covering the border drawn by the style sheet.
    lPanel->setContentsMargins(1, 1, 1, 1);
    panelClient = new QFrame(panelABM);
    panelClient->setObjectName(QStringLiteral("panelClient"));
    panelClient->setAutoFillBackground(true);
    QPalette blanco = panelClient->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    panelClient->setPalette(blanco);
    // With tracking on, MouseMove arrives even when no button is pressed; eventFilter relies on
    // that to put the plain cross back.
    panelClient->setMouseTracking(true);
    panelClient->installEventFilter(this);
    auto *lClient = new QVBoxLayout(panelClient);
    lClient->setContentsMargins(0, 0, 0, 0);
    lClient->setSpacing(4);

    Panel1 = new QFrame(panelClient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { border: 1px solid black; }"));
    auto *l1 = new QVBoxLayout(Panel1);
    l1->setContentsMargins(1, 1, 1, 1);
    panelTitulo = new QFrame(Panel1);
    panelTitulo->setObjectName(QStringLiteral("panelTitulo"));
    panelTitulo->setAutoFillBackground(true);
    QPalette gris = panelTitulo->palette();
    gris.setColor(QPalette::Window, QColor(239, 239, 239));
    panelTitulo->setPalette(gris);
    panelTitulo->setMouseTracking(true);
    panelTitulo->installEventFilter(this);
    panelTitulo->setCursor(Qt::SizeAllCursor);
    auto *lTitulo = new QHBoxLayout(panelTitulo);
    lTitulo->setContentsMargins(6, 3, 3, 3);
    LTitulo = new QLabel(QStringLiteral("Título ABM"), panelTitulo);
    LTitulo->setObjectName(QStringLiteral("LTitulo"));
    LTitulo->setAlignment(Qt::AlignCenter);
    QFont negrita = LTitulo->font();
    negrita.setBold(true);
    LTitulo->setFont(negrita);
    LTitulo->setMouseTracking(true);
    LTitulo->installEventFilter(this);
    lTitulo->addWidget(LTitulo, 1);
    // Two labels stand for one close cross: ICruz1 is the plain look and ICruz2 the highlighted
    // one. eventFilter swaps them so that one is shown at a time.
    ICruz1 = new QLabel(QStringLiteral("✕"), panelTitulo);
    ICruz1->setObjectName(QStringLiteral("ICruz1"));
    ICruz1->setCursor(Qt::PointingHandCursor);
    ICruz1->installEventFilter(this);
    lTitulo->addWidget(ICruz1);
    ICruz2 = new QLabel(QStringLiteral("✕"), panelTitulo);
    ICruz2->setObjectName(QStringLiteral("ICruz2"));
    ICruz2->setCursor(Qt::PointingHandCursor);
    ICruz2->setStyleSheet(QStringLiteral("color: white; background: #c00000;"));
    ICruz2->installEventFilter(this);
    ICruz2->hide();
    lTitulo->addWidget(ICruz2);
    l1->addWidget(panelTitulo);
    lClient->addWidget(Panel1);

    AreaEdicion = new QWidget(panelClient);
    AreaEdicion->setObjectName(QStringLiteral("AreaEdicion"));
    m_layoutEdicion = new QFormLayout(AreaEdicion);
    m_layoutEdicion->setContentsMargins(12, 8, 12, 8);
    dbeCodigo = new TDBTarvoEdit(AreaEdicion);
    dbeCodigo->setObjectName(QStringLiteral("dbeCodigo"));
    dbeCodigo->SetPermiteNulo(false);
    m_layoutEdicion->addRow(QStringLiteral("Código:"), dbeCodigo);
    // The code row starts hidden. MostrarPanelEdicion leaves hidden fields out of the tab order,
    // so the keyboard does not stop here unless the row is made visible.
    m_layoutEdicion->setRowVisible(dbeCodigo, false);
    lClient->addWidget(AreaEdicion, 1);

    PBotoneraABMSimple = new QFrame(panelClient);
    PBotoneraABMSimple->setObjectName(QStringLiteral("PBotoneraABMSimple"));
    auto *lBotones = new QHBoxLayout(PBotoneraABMSimple);
    lBotones->setContentsMargins(4, 2, 4, 2);
    lBotones->addStretch(1);
    TBBotonesABM = CrearBarraBotones(PBotoneraABMSimple, QStringLiteral("TBBotonesABM"));
    // Enter and Esc act only while the focus is inside the panel, so the grid
    // keeps Enter for modifying and the list keeps no Esc.
    AAceptarPanelABM = new QAction(QStringLiteral("Aceptar"), panelABM);
    AAceptarPanelABM->setObjectName(QStringLiteral("AAceptarPanelABM"));
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are bound.
    AAceptarPanelABM->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    AAceptarPanelABM->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    panelABM->addAction(AAceptarPanelABM);
    ACancelarPanelABM = new QAction(QStringLiteral("Cancelar"), panelABM);
    ACancelarPanelABM->setObjectName(QStringLiteral("ACancelarPanelABM"));
    ACancelarPanelABM->setShortcut(QKeySequence(Qt::Key_Escape));
    ACancelarPanelABM->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    panelABM->addAction(ACancelarPanelABM);
    TBBotonesABM->addAction(AAceptarPanelABM);
    TBBotonesABM->addSeparator();
    TBBotonesABM->addAction(ACancelarPanelABM);
    // The tool bar creates the button for an action itself, so it is fetched back here. The cast
    // gives null when that widget is not a QToolButton, which is why later uses test the pointer.
    TB_Aceptar = qobject_cast<QToolButton *>(TBBotonesABM->widgetForAction(AAceptarPanelABM));
    if (TB_Aceptar)
        TB_Aceptar->setObjectName(QStringLiteral("TB_Aceptar"));
    TB_Cancelar = qobject_cast<QToolButton *>(TBBotonesABM->widgetForAction(ACancelarPanelABM));
    if (TB_Cancelar)
        TB_Cancelar->setObjectName(QStringLiteral("TB_Cancelar"));
    lBotones->addWidget(TBBotonesABM);
    lClient->addWidget(PBotoneraABMSimple);
    lPanel->addWidget(panelClient);
    panelABM->hide();

    connect(AAceptarPanelABM, &QAction::triggered, this, [this] { Ejecutar([this] { AAceptarPanelABMExecute(); }); });
    connect(ACancelarPanelABM, &QAction::triggered, this, [this] { Ejecutar([this] { ACancelarPanelABMExecute(); }); });
}

TFFormBaseABMSimple::~TFFormBaseABMSimple() = default;

void TFFormBaseABMSimple::FormCreate()
{
    // The text LTitulo holds at this moment is kept as the name of what is edited, because opening
    // the panel overwrites the label. With "Provincia" there, adding shows "Agregar Provincia".
    // Text put in the label after this point is lost at the next opening.
    m_tituloEntidad = LTitulo->text();
    TFFormBaseABM::FormCreate();
    panelABM->raise();
}

bool TFFormBaseABMSimple::PanelVisible() const
{
    // isHidden tells whether the panel itself was hidden; isVisible would also be false whenever
    // the window around it is not on screen.
    return !panelABM->isHidden();
}

// ------------------------------------------------------------------ panel

void TFFormBaseABMSimple::ubicarPanel()
{
    // The size must be settled first, since the centring below uses the panel's width and height.
    panelABM->adjustSize();
    // Panel6's geometry is relative to its parent; adding the position of AreaCliente() turns it
    // into the coordinates in which the panel is moved.
    const QRect zona = Panel6->geometry().translated(AreaCliente()->pos());
    // A zone centred at (400, 300) and a panel of 500 by 200 give (150, 200). A panel 900 wide
    // would start at -50, so the limits below bring it to 0 and its left and top edges stay inside
    // the window.
    QPoint p = zona.center() - QPoint(panelABM->width() / 2, panelABM->height() / 2);
    p.setX(std::max(0, p.x()));
    p.setY(std::max(0, p.y()));
    panelABM->move(p);
}

void TFFormBaseABMSimple::resizeEvent(QResizeEvent *e)
{
    TFFormBaseABM::resizeEvent(e);
    // Once the user has dragged the panel, m_ubicado is true and a resize leaves it where it was
    // put.
    if (PanelVisible() && !m_ubicado)
        ubicarPanel();
}

void TFFormBaseABMSimple::MostrarPanelEdicion()
{
    ubicarPanel();
    // A position chosen by dragging lasts for one opening; the next one is centred again.
    m_ubicado = false;
    panelABM->show();
    panelABM->raise();
    for (QToolButton *b : {TB_Agregar, TB_Modificar, TB_Eliminar, TB_Imprimir, TB_Cerrar})
        if (b)
            b->setEnabled(false);
    // Disabling the tool buttons does not stop the actions' short cuts. The disabled grid does:
    // HayFilas is then false and AAgregarExecute tests the grid directly, so no second operation
    // starts and the current row stays put under the edit.
    DBSG->setEnabled(false);
    // The panel's fields in tab order (a descendant adds its own after the
    // button bar was built): the keyboard goes to the first one, and the
    // bar's "Aceptar" and "Cancelar" come after the last one.
    QList<QWidget *> campos;
    QWidget *w = panelClient;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // panelClient and has to skip widgets outside it.
    while ((w = w->nextInFocusChain()) && w != panelClient) {
        if (!panelClient->isAncestorOf(w) || PBotoneraABMSimple->isAncestorOf(w) || w->focusProxy())
            continue;
        // isVisibleTo asks whether the field would show together with the panel, so hidden rows
        // drop out even if the window is not on screen yet. Widgets that accept focus by click
        // alone are left out too.
        if (w->isVisibleTo(panelABM) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            campos << w;
    }
    if (!campos.isEmpty() && TB_Aceptar && TB_Cancelar) {
        QWidget::setTabOrder(campos.last(), TB_Aceptar);
        QWidget::setTabOrder(TB_Aceptar, TB_Cancelar);
    }
    // The focus has to land inside the panel, otherwise its Enter and Esc short cuts would not
    // act. With no field to take it, it goes to the accept button.
    if (!campos.isEmpty())
        campos.first()->setFocus(Qt::TabFocusReason);
    else if (TB_Aceptar)
        TB_Aceptar->setFocus(Qt::TabFocusReason);
}

void TFFormBaseABMSimple::OcultarPanelEdicion()
{
    // Everything is enabled without regard to rights, so AplicarPermisos and the read-only mode
    // must run afterwards to take back what the user may not do.
    for (QToolButton *b : {TB_Agregar, TB_Modificar, TB_Eliminar, TB_Imprimir, TB_Cerrar})
        if (b)
            b->setEnabled(true);
    // The grid must be enabled before setFocus below, as a disabled widget cannot take the focus.
    DBSG->setEnabled(true);
    panelABM->hide();
    DBSG->setFocus(Qt::OtherFocusReason);
    AplicarPermisos();
    if (Derechos::EsSoloLectura())
        AplicarModoSoloLectura();
}

// Which right counts for accepting depends on the dataset's state: the add right while it is
// inserting, the modify right otherwise. That is why adding and modifying call this again after
// Agregar or Editar has changed the state.
void TFFormBaseABMSimple::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    // Rights and read-only mode together: nothing can be saved read-only.
    const bool permitido = QTabla->Estado() == EstadoDataset::Insertando ? Derechos::PuedeAgregar(GetTipoModulo())
                                                                          : Derechos::PuedeModificar(GetTipoModulo());
    AAceptarPanelABM->setEnabled(permitido);
    if (TB_Aceptar)
        TB_Aceptar->setEnabled(permitido);
}

// ------------------------------------------------------------------ add, modify, delete

void TFFormBaseABMSimple::AAgregarExecute()
{
    // The grid is disabled while the panel is open, so a repeated add does not disturb the edit in
    // progress.
    if (!DBSG->isEnabled())
        return;
    LTitulo->setText(QStringLiteral("Agregar ") + m_tituloEntidad);
    MostrarPanelEdicion();
    QTabla->Agregar();
    AplicarPermisos();
}

void TFFormBaseABMSimple::AModificarExecute()
{
    if (!HayFilas())
        return;
    LTitulo->setText(QStringLiteral("Modificación de ") + m_tituloEntidad);
    MostrarPanelEdicion();
    QTabla->Editar();
    AplicarPermisos();
}

void TFFormBaseABMSimple::AEliminarExecute()
{
    // EliminarFila runs this body after its questions and checks. Borrar leaves the deletion
    // pending in QTabla, AplicarActualizaciones sends it, and Confirmar comes last so that a
    // failure before it skips the commit.
    EliminarFila([this] {
        Conexion &c = ConexionDatos();
        QTabla->Borrar();
        Transaccion t(c);
        QTabla->AplicarActualizaciones(c);
        t.Confirmar();
    });
}

// Returns true when `eliminar` ended without an error, and false when there was no row, the user
// declined, the right was missing or the delete failed. `eliminar` must signal failure by
// throwing, since its result is not looked at otherwise.
bool TFFormBaseABMSimple::EliminarFila(const std::function<void()> &eliminar)
{
    if (!HayFilas())
        return false;
    if (MensajeConfirmacion(QStringLiteral("¿Confirma que desea eliminar el ítem seleccionado?")) != ServicioMensajes::Si)
        return false;
    try {
        Derechos::ExigirBaja(GetTipoModulo());
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.Mensaje());
        return false;
    }
    // A refused delete is undone in the list: the row is back.
    auto deshacer = [this] {
        // A delete run by a statement of its own leaves nothing pending in QTabla, so there may be
        // nothing to cancel.
        if (QTabla->HayCambios())
            QTabla->CancelarActualizaciones();
    };
    try {
        // Handlers are tried in order, so those for foreign keys and concurrency must stay ahead
        // of the general ErrorVardelia one to give their own messages.
        eliminar();
    } catch (const ErrorClaveForanea &e) {
        deshacer();
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el ítem. ¡Verifique que no tenga dependencias!\n\n")
                           + TextoDeError(e));
        return false;
    } catch (const ErrorConcurrencia &e) {
        // Another desk changed or deleted the row: the list shows it as it is now.
        deshacer();
        MensajeAdvertencia(e.Mensaje());
        AProcesarExecute();
        DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
        return false;
    } catch (const ErrorVardelia &e) {
        deshacer();
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el item.\n\n") + e.TextoCompleto());
        return false;
    }
    AProcesarExecute();
    // With no rows left the grid is hidden, which uncovers the "No se encontraron registros" label
    // behind it.
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
    return true;
}

void TFFormBaseABMSimple::ACancelarPanelABMExecute()
{
    if (!PanelVisible())
        return;
    // Undoing has two stages: first the edit not yet published, then the changes that an earlier
    // failed save had already published to the cache.
    if (QTabla->EnEdicion())
        QTabla->CancelarEdicion();
    if (QTabla->HayCambios())
        QTabla->CancelarActualizaciones();
    OcultarPanelEdicion();
    // A save whose confirmation was lost may be stored: the list shows what
    // the database holds, as after a save.
    if (m_grabacion.Incierta()) {
        Ejecutar([this] { RefrescarLista(true); });
        DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
    }
    // The row abandoned: the next save in the panel is another one's.
    m_grabacion.Olvidar();
}

void TFFormBaseABMSimple::AAceptarPanelABMExecute()
{
    // The first argument asks for the audit marks. The function given runs after guardarPanel's
    // checks, when the row has been published.
    const bool guardado = guardarPanel(true, [this](bool esAlta, GrabacionUnica &grabacion) {
        const int empresa = ContextoDeTrabajo::Actual().idEmpresa;
        Conexion &c = ConexionDatos();
        Transaccion t(c);
        const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
            // A row an earlier attempt added is no longer new (a catalogue
            // row's id is not recorded: the change is told by the flag).
            AntesDeAplicar(c, esAlta && !destino.cambio);
            QTabla->AplicarActualizaciones(c);
            return 0;
        };
        // A change made after an attempt of unknown outcome that had been
        // stored is written over the row that attempt wrote.
        GrabacionUnica::Grabar(c, empresa, grabacion,
                               {.tipo = QStringLiteral("catálogo"), .escribir = escribir, .reanudar = {QTabla}});
        // Grabar works on the same connection while `t` is open, so what it writes is committed
        // here or not at all. An error in either call is left to GrabarConClave, which called this
        // function.
        t.Confirmar();
    });
    if (guardado && m_grabacion.YaHecha()) {
        // The row as it was stored then, in place of the one still waiting.
        QTabla->CancelarActualizaciones();
        RefrescarLista(true);
    }
}

bool TFFormBaseABMSimple::ComprobarAlGuardar(bool)
{
    return true;
}

// For lists that write the row in their own way: the checks, messages and panel handling are the
// same, but the audit marks are not set. guardarPanel opens no transaction, so `guardar` has to
// manage its own.
bool TFFormBaseABMSimple::GuardarPanelConClave(const std::function<void(bool, GrabacionUnica &)> &guardar)
{
    return guardarPanel(false, guardar);
}

QString TFFormBaseABMSimple::contenidoDeLaFila(bool esAlta)
{
    // What is saved: the row's values as they stand, but for the key a
    // failed insert may have been given.
    QStringList claves = QTabla->Sentencias().campoClave.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // These fields are left out for a new row only. With key "id" and fields id and nombre, an
    // insert is described by nombre alone, so a retry gives the same content even if the failed
    // attempt filled in id; a modification is described by both.
    claves << CampoClave() << CamposQueLlenaLaGrabacion();
    QVariantList valores;
    // Without a current row the list of values stays empty. Values go in without their names, in
    // the order of Campos().
    if (QTabla->FilaActual() >= 0)
        for (const QString &campo : QTabla->Campos())
            if (!esAlta || !claves.contains(campo.trimmed(), Qt::CaseInsensitive))
                valores << QTabla->Valor(campo);
    return ContenidoDe(esAlta, valores);
}

bool TFFormBaseABMSimple::guardarPanel(bool auditar, const std::function<void(bool, GrabacionUnica &)> &guardar)
{
    // Cleared before anything can return or throw, so closeEvent reads true only when this very
    // save went through.
    m_guardado = false;
    if (!PanelVisible())
        return false;
    // Accepting with Enter leaves the focus in the field being typed in; moving it away gives that
    // field its focus-out before the values are collected.
    TBBotonesABM->setFocus(Qt::OtherFocusReason);
    if (!Enlace->ConfirmarTodo())
        return false;
    // CamposCompletos reads the row in QTabla, not the widgets, so it must come after
    // ConfirmarTodo.
    if (!CamposCompletos()) {
        MensajeInformacion(QStringLiteral("¡Debe completar obligatoriamente los campos pintados de color ROJO!"));
        return false;
    }
    // The row is new while it is being inserted or while a failed insert waits
    // in the cache.
    bool esAlta = QTabla->Estado() == EstadoDataset::Insertando;
    // After a failed insert has been published the dataset is no longer inserting, but its row
    // still counts as inserted. Without this test the retry would ask for the modify right and be
    // treated as a change to a stored row.
    if (!esAlta && QTabla->FilaActual() >= 0)
        esAlta = QTabla->EstadoDeFila(QTabla->FilaActual()) == EstadoFila::Insertada;
    // The rights are checked before publishing, so a refusal leaves the row still in edit.
    try {
        if (esAlta)
            Derechos::ExigirAlta(GetTipoModulo());
        else
            Derechos::ExigirModificacion(GetTipoModulo());
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.Mensaje());
        return false;
    }
    // On a retry the row may already be published, and then there is nothing to mark or publish.
    // The marks go in before Publicar, while the row can still be written.
    if (QTabla->EnEdicion()) {
        if (auditar)
            MarcarAuditoria(*QTabla, esAlta ? QLatin1Char('A') : QLatin1Char('M'));
        QTabla->Publicar();
    }
    const auto otroFallo = [this](const std::exception &e) {
        // Another desk changed the row: its own words; the edit stays in the
        // panel, and the user may cancel and reopen the row.
        if (AvisarCambioDesdeOtroPuesto(e))
            return;
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación. ¡Verifique que los datos sean correctos y "
                                          "que los códigos no se repitan!\n\n")
                           + TextoDeError(e));
    };
    // A false result keeps the panel open and m_guardado false; the published row waits in the
    // cache for another attempt or for the cancel action to drop it.
    if (!GrabarConClave(m_grabacion, contenidoDeLaFila(esAlta),
                        [&](GrabacionUnica &grabacion) { guardar(esAlta, grabacion); },
                        {.queNoSeHizo = QStringLiteral("los cambios no se guardaron"),
                         .yaRegistrado = QStringLiteral("El registro ya había quedado guardado"),
                         .comprobar = [this, esAlta] { return ComprobarAlGuardar(esAlta); },
                         .otroFallo = otroFallo,
                         .registroGuardado = !esAlta}))
        return false;
    m_guardado = true;
    OcultarPanelEdicion();
    DBSG->setVisible(QTabla->Abierto() && !QTabla->Vacio());
    return true;
}

// Called inside the save's transaction just before the row is applied; it does nothing here. The
// flag is true when the row still has to be inserted.
void TFFormBaseABMSimple::AntesDeAplicar(Conexion &, bool) {}

void TFFormBaseABMSimple::MarcarAuditoria(Dataset &dataset, QChar modo)
{
    // Lists that do not use the agency get no audit marks.
    if (UsaEmpresa())
        CompletarAuditoria(dataset, modo);
}

bool TFFormBaseABMSimple::CamposCompletos()
{
    // CamposObligatorios holds either a list of field names or a single one. In a list each value
    // must have text once trimmed: null and "   " fail, while 0 passes because it reads as "0". An
    // empty list requires nothing.
    if (CamposObligatorios.typeId() == QMetaType::QStringList) {
        for (const QString &campo : CamposObligatorios.toStringList())
            if (ValorODefecto(QTabla->Valor(campo), QString()).toString().trimmed().isEmpty())
                return false;
        return true;
    }
    const QString campo = CamposObligatorios.toString();
    if (campo.isEmpty())
        return true;
    // A single name is tested for null alone, so an empty text counts as filled in.
    return !QTabla->Valor(campo).isNull();
}

QString TFFormBaseABMSimple::NombreTabla()
{
    // SQLOriginal is preferred because applying a filter replaces QTabla's text; it is empty until
    // the window's creation has kept it.
    const QString sql = SQLOriginal.isEmpty() ? QTabla->SQL() : SQLOriginal;
    static const QRegularExpression desde(QStringLiteral("\\bFROM\\s+([^\\s]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Takes the word after the first FROM: "SELECT * FROM rubros WHERE ..." gives "rubros". A
    // subselect in the column list would be found first, so the main table has to follow the first
    // FROM of the text.
    const QRegularExpressionMatch m = desde.match(sql);
    const QString tabla = m.hasMatch() ? m.captured(1) : QString();
    // Callers get a plain identifier or an exception, so the name can be placed in a statement's
    // text, where a table name cannot be a bound value.
    if (!EsIdentificadorSQL(tabla))
        throw ErrorVardelia(QStringLiteral("No se pudo determinar la tabla del listado."),
                            QStringLiteral("\"%1\" no es un nombre de tabla.").arg(tabla));
    return tabla;
}

// ------------------------------------------------------------------ closing

// With an edit in progress or changes waiting, the user chooses: save (the
// window stays open when the save fails, so nothing typed is lost), discard,
// or go on editing.
void TFFormBaseABMSimple::closeEvent(QCloseEvent *e)
{
    if (QTabla->EnEdicion() || QTabla->HayCambios()) {
        const int r = ServicioMensajes::Actual().PreguntarConCancelar(QStringLiteral("¿ Desea guardar los cambios realizados ?"),
                                                                      QStringLiteral("Confirmación"));
        if (r == ServicioMensajes::Si) {
            // Ejecutar shows errors instead of passing them on, so m_guardado is the way to know
            // whether the save succeeded.
            Ejecutar([this] { AAceptarPanelABMExecute(); });
            if (!m_guardado) {
                e->ignore();
                return;
            }
        } else if (r != ServicioMensajes::No) {
            e->ignore();
            return;
        } else {
            if (QTabla->EnEdicion())
                QTabla->CancelarEdicion();
            QTabla->CancelarActualizaciones();
        }
    }
    TFFormBaseABM::closeEvent(e);
}

// ------------------------------------------------------------------ dragging and the close cross

bool TFFormBaseABMSimple::eventFilter(QObject *objeto, QEvent *e)
{
    const bool arrastrable = objeto == panelClient || objeto == panelTitulo || objeto == LTitulo;
    if (arrastrable) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() == Qt::LeftButton) {
                m_arrastrando = true;
                // Keeps the distance from the pointer to the panel's corner. Pressing at (500,
                // 300) with the panel at (200, 100) stores (300, 200); moving to (520, 310) then
                // puts the panel at (220, 110).
                m_arrastre = m->globalPosition().toPoint() - panelABM->pos();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(e);
            ICruz2->hide();
            ICruz1->show();
            // The held button is tested as well as the flag, so a release that never arrived here
            // does not leave the panel following the pointer.
            if (m_arrastrando && (m->buttons() & Qt::LeftButton)) {
                QPoint p = m->globalPosition().toPoint() - m_arrastre;
                // In a window 800 wide a panel of 300 may go from 0 to 500. When the panel is
                // wider than the window the upper limit would be negative, which std::clamp does
                // not allow, so it is raised to 0.
                p.setX(std::clamp(p.x(), 0, std::max(0, width() - panelABM->width())));
                p.setY(std::clamp(p.y(), 0, std::max(0, height() - panelABM->height())));
                panelABM->move(p);
                m_ubicado = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_arrastrando = false;
            break;
        default:
            break;
        }
    }
    // The highlighted cross takes the plain one's place under the pointer, so leaving is watched
    // on ICruz2 and entering on ICruz1.
    if (objeto == ICruz1 && e->type() == QEvent::Enter) {
        ICruz1->hide();
        ICruz2->show();
    } else if (objeto == ICruz2 && e->type() == QEvent::Leave) {
        ICruz2->hide();
        ICruz1->show();
    } else if ((objeto == ICruz1 || objeto == ICruz2) && e->type() == QEvent::MouseButtonRelease) {
        // Either label may get the click, depending on whether the swap has happened. Returning
        // true ends the event here, while the dragging events above still go on to the base.
        Ejecutar([this] { ACancelarPanelABMExecute(); });
        return true;
    }
    return TFFormBaseABM::eventFilter(objeto, e);
}
