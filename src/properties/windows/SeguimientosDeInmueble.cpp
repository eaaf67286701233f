/*
 * Lists the follow-up notes of one property and lets the user add, change and delete them in
 * memory. The three actions alter only qSeguimientos and set m_cambiosPendientes;
 * AAplicarCambiosExecute then saves all of them in one go and closes the window. While changes
 * wait, switching the filter or closing asks first, because both would lose them. m_huboBajas
 * remembers separately that a note read from the database was deleted, since the rows left in the
 * list no longer show it.
 */
#include "properties/windows/SeguimientosDeInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "properties/engine/Seguimientos.h"
#include "properties/windows/SeguimientoABM.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

TFSeguimientosDeInmueble::TFSeguimientosDeInmueble(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FSeguimientosDeInmueble"));
    Panel3->setText(QStringLiteral("Seguimientos del inmueble"));
    resize(680, 460);

    Seguimientos::PrepararDeInmueble(qSeguimientos);

    auto *raiz = new QVBoxLayout(AreaCliente());
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Inmueble:"), AreaCliente()));
    LInmueble = new QLabel(AreaCliente());
    LInmueble->setObjectName(QStringLiteral("LInmueble"));
    QFont negrita = LInmueble->font();
    negrita.setBold(true);
    LInmueble->setFont(negrita);
    cabecera->addWidget(LInmueble, 1);
    CBSoloActivos = new QCheckBox(QStringLiteral("Ver solo los seguimientos activos"), AreaCliente());
    CBSoloActivos->setObjectName(QStringLiteral("CBSoloActivos"));
    cabecera->addWidget(CBSoloActivos);
    raiz->addLayout(cabecera);

    // One of the two pages is visible at a time, the message or the grid; actualizarControles
    // picks it.
    PContenedor = new QStackedWidget(AreaCliente());
    PSinSeguimientos = new QLabel(QStringLiteral("No se registran seguimientos del inmueble"), PContenedor);
    PSinSeguimientos->setObjectName(QStringLiteral("PSinSeguimientos"));
    PSinSeguimientos->setAlignment(Qt::AlignCenter);
    DBGSeguimientos = new TDBSortGrid(PContenedor);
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
    detalle.ancho = 400;
    ColumnaModelo estado;
    estado.campo = QStringLiteral("EstadoSeg");
    estado.titulo = QStringLiteral("Estado");
    estado.ancho = 90;
    DBGSeguimientos->Modelo()->DefinirColumnas({fecha, detalle, estado});
    PContenedor->addWidget(PSinSeguimientos);
    PContenedor->addWidget(DBGSeguimientos);
    raiz->addWidget(PContenedor, 1);

    // The bottom bar: the notes' actions, "Aplicar cambios" and "Cerrar".
    TBBotones->hide();
    auto *barra = CrearBarraBotones(PBotoneraBase, QStringLiteral("TBSeguimientos"));
    AAgregar = new QAction(QStringLiteral("Agregar"), this);
    AAgregar->setObjectName(QStringLiteral("AAgregar"));
    AModificar = new QAction(QStringLiteral("Modificar"), this);
    AModificar->setObjectName(QStringLiteral("AModificar"));
    AEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AEliminar->setObjectName(QStringLiteral("AEliminar"));
    AAplicarCambios = new QAction(QStringLiteral("Aplicar cambios"), this);
    AAplicarCambios->setObjectName(QStringLiteral("AAplicarCambios"));
    barra->addAction(AAgregar);
    barra->addAction(AModificar);
    barra->addAction(AEliminar);
    barra->addSeparator();
    barra->addAction(AAplicarCambios);
    barra->addAction(ACerrrar);
    LayoutBotonera()->addWidget(barra);

    connect(AAgregar, &QAction::triggered, this, &TFSeguimientosDeInmueble::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFSeguimientosDeInmueble::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFSeguimientosDeInmueble::AEliminarExecute);
    connect(AAplicarCambios, &QAction::triggered, this, &TFSeguimientosDeInmueble::AAplicarCambiosExecute);
    // A double click does not pass through the action, so a disabled action would not stop it;
    // AModificarExecute therefore tests the action's state itself.
    connect(DBGSeguimientos, &QAbstractItemView::doubleClicked, this, [this] { AModificarExecute(); });
    connect(CBSoloActivos, &QCheckBox::toggled, this, &TFSeguimientosDeInmueble::alCambiarFiltro);
    // Until Inicializar opens the list, this shows the message page and hides the change and
    // delete actions.
    actualizarControles();
}

Conexion &TFSeguimientosDeInmueble::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Reads the list at once, so the connection to use must be set before this call. The id is used
// again for each new note and for the save, the description as the heading of the note dialog.
void TFSeguimientosDeInmueble::Inicializar(int idInmueble, const QString &descripcion)
{
    m_idInmueble = idInmueble;
    m_descripcion = descripcion;
    LInmueble->setText(descripcion);
    cargar();
}

// Reads the notes again with the present filter, replacing the rows in memory. Callers with
// unsaved changes must have asked the user first, as alCambiarFiltro does. The controls are
// refreshed on every way out, after a failure too, so they match whatever rows are left.
void TFSeguimientosDeInmueble::cargar()
{
    try {
        qSeguimientos.SetParametro(QStringLiteral("idInmueble"), m_idInmueble);
        qSeguimientos.SetParametro(QStringLiteral("soloActivos"), CBSoloActivos->isChecked() ? 1 : 0);
        AsignarIdEmpresa(qSeguimientos);
        // A list that could not be read keeps its rows and what waits to be
        // applied; it is read again by itself only while nothing waits.
        const Relectura relectura{this, [this] {
                                      if (!m_cambiosPendientes)
                                          cargar();
                                  }};
        if (!LeerLista(qSeguimientos, ConexionDatos(), relectura)) {
            actualizarControles();
            return;
        }
        // Only a successful read clears the marks: after a failed one the unsaved changes are
        // still in the list and closing must still ask about them.
        m_cambiosPendientes = false;
        m_huboBajas = false;
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("leer los seguimientos del inmueble"), e);
    }
    actualizarControles();
}

void TFSeguimientosDeInmueble::alCambiarFiltro(bool marcado)
{
    // Reloading drops what was not applied: ask before losing it.
    if (m_cambiosPendientes
        && MensajeConfirmacion(QStringLiteral("¡ATENCIÓN! Los cambios realizados todavía no fueron aplicados y se "
                                              "perderán al actualizar la lista. ¿ Desea continuar ?"))
               != ServicioMensajes::Si) {
        // The box has already changed when this runs, so a refusal puts it back: ticking it gives
        // `marcado` true and it returns to false. Without the blocker, that would send the signal
        // again and ask the same question twice.
        const QSignalBlocker bloqueo(CBSoloActivos);
        CBSoloActivos->setChecked(!marcado);
        return;
    }
    cargar();
}

// Has to run after each change to the rows. Whether there are rows decides which actions are
// visible; the user's rights over properties decide which are enabled, and the action methods test
// that same state before doing anything.
void TFSeguimientosDeInmueble::actualizarControles()
{
    const bool hay = qSeguimientos.Abierto() && !qSeguimientos.Vacio();
    // The cast gives both branches one pointer type, which the conditional expression needs.
    PContenedor->setCurrentWidget(hay ? static_cast<QWidget *>(DBGSeguimientos) : PSinSeguimientos);
    AModificar->setVisible(hay);
    AEliminar->setVisible(hay);
    AAgregar->setEnabled(Derechos::PuedeAgregar(ModulosSistema.Inmuebles));
    AModificar->setEnabled(Derechos::PuedeModificar(ModulosSistema.Inmuebles));
    AEliminar->setEnabled(Derechos::PuedeEliminar(ModulosSistema.Inmuebles));
}

void TFSeguimientosDeInmueble::AAgregarExecute()
{
    // If the list could not be opened there is no dataset to add to.
    if (!AAgregar->isEnabled() || !qSeguimientos.Abierto())
        return;
    TFSeguimientoABM dialogo(this);
    dialogo.Inicializar(QStringLiteral("A"), QStringLiteral("Inmueble:"), m_descripcion);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        // The new row lives in memory until the changes are applied. The pending mark is set only
        // after Publicar, so a failure halfway does not count as a change.
        qSeguimientos.Agregar();
        qSeguimientos.SetValor(QStringLiteral("idInmueble"), m_idInmueble);
        qSeguimientos.SetValor(QStringLiteral("fecha"), dialogo.Fecha());
        qSeguimientos.SetValor(QStringLiteral("detalle"), dialogo.Detalle());
        qSeguimientos.SetValor(QStringLiteral("idEstado"), dialogo.IdEstado());
        // The grid shows EstadoSeg and not the id, so both must be written together: state 2 goes
        // with "Finalizado". Otherwise the list would show the old state until it is read again.
        qSeguimientos.SetValor(QStringLiteral("EstadoSeg"), dialogo.DescEstado());
        CompletarAuditoria(qSeguimientos, QLatin1Char('A'));
        qSeguimientos.Publicar();
        m_cambiosPendientes = true;
    } catch (const std::exception &e) {
        // Drops the half-filled row, so the dataset does not stay in the middle of an edit.
        qSeguimientos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("agregar el seguimiento"), e);
    }
    actualizarControles();
}

void TFSeguimientosDeInmueble::AModificarExecute()
{
    if (!AModificar->isEnabled() || !qSeguimientos.Abierto() || qSeguimientos.Vacio())
        return;
    TFSeguimientoABM dialogo(this);
    // The dialog copies the current row into its own controls; the row itself is touched only
    // after OK.
    dialogo.Inicializar(QStringLiteral("M"), QStringLiteral("Inmueble:"), m_descripcion, &qSeguimientos);
    if (Modal::Ejecutar(dialogo) != QDialog::Accepted)
        return;
    try {
        // Writes the same fields as adding does, except the property's id, which a change never
        // alters, and marks the audit data with M instead of A.
        qSeguimientos.Editar();
        qSeguimientos.SetValor(QStringLiteral("fecha"), dialogo.Fecha());
        qSeguimientos.SetValor(QStringLiteral("detalle"), dialogo.Detalle());
        qSeguimientos.SetValor(QStringLiteral("idEstado"), dialogo.IdEstado());
        qSeguimientos.SetValor(QStringLiteral("EstadoSeg"), dialogo.DescEstado());
        CompletarAuditoria(qSeguimientos, QLatin1Char('M'));
        qSeguimientos.Publicar();
        m_cambiosPendientes = true;
    } catch (const std::exception &e) {
        qSeguimientos.CancelarEdicion();
        MostrarErrorInesperado(QStringLiteral("modificar el seguimiento"), e);
    }
    actualizarControles();
}

void TFSeguimientosDeInmueble::AEliminarExecute()
{
    if (!AEliminar->isEnabled() || !qSeguimientos.Abierto() || qSeguimientos.Vacio())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR el seguimiento seleccionado ?"))
        != ServicioMensajes::Si)
        return;
    // This must be asked before Borrar, while the current row is still the one to delete. A note
    // added in this window and not yet applied is unknown to the database, so removing it is no
    // deletion there: adding a note and deleting it again leaves m_huboBajas false, though the
    // list still counts as changed.
    if (qSeguimientos.EstadoDeFila(qSeguimientos.FilaActual()) != EstadoFila::Insertada)
        m_huboBajas = true;
    qSeguimientos.Borrar();
    m_cambiosPendientes = true;
    actualizarControles();
}

// Saves all waiting changes together and closes on success. If GrabarConClave returns false, the
// rows, both marks and m_grabacion stay as they are, so the user can try again or go on editing.
void TFSeguimientosDeInmueble::AAplicarCambiosExecute()
{
    // What is saved: the notes as they stand (a new one's key is the save's).
    // The notes are the property's.
    if (!GrabarConClave(
            m_grabacion,
            {.queNoSeHizo = QStringLiteral("los seguimientos no se guardaron"),
             .yaRegistrado = QStringLiteral("Los seguimientos ya habían quedado registrados")},
            [&](int, const FilasAGrabar &seguimientos, bool huboBajas, GrabacionUnica &grabacion) {
                // Works on the rows handed over by GrabarConClave, and needs huboBajas because a
                // deleted note is no longer among the notes as they stand.
                Seguimientos::Aplicar(ConexionDatos(), ContextoDeTrabajo::Actual(), seguimientos.dataset,
                                      ModulosSistema.Inmuebles, huboBajas, grabacion);
            },
            m_idInmueble, FilasAGrabar{qSeguimientos, {QStringLiteral("idSeguimientoInmueble")}}, m_huboBajas))
        return;
    // Nothing waits any more, so the marks go before the window closes and no later close asks
    // about discarding.
    m_cambiosPendientes = false;
    m_huboBajas = false;
    accept();
}

// Qt brings Escape and the window's close button here, so the question covers those ways out as
// well. Returning without calling the base keeps the window open with its changes.
void TFSeguimientosDeInmueble::reject()
{
    if (m_cambiosPendientes
        && !ConfirmarDescarte())
        return;
    TFDialogoBaseMDI::reject();
}
