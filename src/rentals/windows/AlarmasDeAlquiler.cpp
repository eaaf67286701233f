/*
 * Lists the alarms of one contract and collects the changes in qAlarmas until OK saves them
 * together; Cancel drops them. Switching off an alarm that is already stored is the exception: it
 * is written at once. Inicializar must come first, because it sets the contract and rights that
 * the actions rely on. ModoAlarmasActivadas turns the window into a notice and must follow
 * Inicializar, which would show the edit buttons again. The signals of qAlarmas keep the grid and
 * the actions in step with the current row.
 */
#include "rentals/windows/AlarmasDeAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/AlarmasAlquilerABM.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// ------------------------------------------------------------------ window

TFAlarmasDeAlquiler::TFAlarmasDeAlquiler(QWidget *parent) : TFDialogoBaseMDI(parent)
{
    setObjectName(QStringLiteral("FAlarmasDeAlquiler"));
    setWindowTitle(QStringLiteral("Alarmas del alquiler"));
    Panel3->setText(QStringLiteral("Alarmas del alquiler"));
    resize(760, 480);
    // Prepared before the grid is bound to it; abrir() later reopens the dataset with the SQL text
    // it already holds.
    PrepararAlarmasDeAlquiler(qAlarmas);

    auto *raiz = new QVBoxLayout(AreaCliente());
    PAlarmasActivadas = new QFrame(AreaCliente());
    PAlarmasActivadas->setObjectName(QStringLiteral("PAlarmasActivadas"));
    PAlarmasActivadas->setStyleSheet(QStringLiteral("#PAlarmasActivadas { background: #c00000; }"));
    auto *lAviso = new QVBoxLayout(PAlarmasActivadas);
    auto *aviso = new QLabel(QStringLiteral("ALARMAS ACTIVADAS"), PAlarmasActivadas);
    aviso->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 16px;"));
    aviso->setAlignment(Qt::AlignCenter);
    lAviso->addWidget(aviso);
    // Stays hidden until ModoAlarmasActivadas shows it.
    PAlarmasActivadas->hide();
    raiz->addWidget(PAlarmasActivadas);

    auto *datos = new QGridLayout;
    // The label pointer is taken by reference, so the call fills in the window's own member.
    auto dato = [&](int fila, const QString &titulo, QLabel *&destino, const char *nombre) {
        datos->addWidget(new QLabel(titulo, AreaCliente()), fila, 0);
        destino = new QLabel(AreaCliente());
        destino->setObjectName(QLatin1String(nombre));
        datos->addWidget(destino, fila, 1);
    };
    dato(0, QStringLiteral("Inmueble:"), LInmueble, "LInmueble");
    dato(1, QStringLiteral("Propietario:"), LPropietario, "LPropietario");
    dato(2, QStringLiteral("Inquilino:"), LInquilino, "LInquilino");
    datos->setColumnStretch(1, 1);
    raiz->addLayout(datos);

    const MarcoGrilla marco =
        CrearMarcoGrilla(AreaCliente(), &qAlarmas, QStringLiteral("DBGAlarmas"), QString(), false);
    DBGAlarmas = marco.grilla;
    DBGAlarmas->Modelo()->DefinirColumnas({
        {"descAlarmaGenerica", "Alarma", true, 200, FormatoColumna::Texto},
        {"descripcion", "Detalle", true, 380, FormatoColumna::Texto},
        {"activa", "Activa", true, 60, FormatoColumna::Bandera},
    });
    raiz->addWidget(marco.panel, 1);

    AAgregar = new QAction(QStringLiteral("Agregar"), this);
    AAgregar->setObjectName(QStringLiteral("AAgregar"));
    AModificar = new QAction(QStringLiteral("Modificar"), this);
    AModificar->setObjectName(QStringLiteral("AModificar"));
    AEliminar = new QAction(QStringLiteral("Eliminar"), this);
    AEliminar->setObjectName(QStringLiteral("AEliminar"));
    ADesactivar = new QAction(QStringLiteral("Desactivar Alarma"), this);
    ADesactivar->setObjectName(QStringLiteral("ADesactivar"));
    ADetalle = new QAction(QStringLiteral("Detalle de la alarma"), this);
    ADetalle->setObjectName(QStringLiteral("ADetalle"));
    auto *barra = CrearBarraBotones(AreaCliente(), QStringLiteral("TBAlarmas"));
    barra->addAction(AAgregar);
    barra->addAction(AModificar);
    barra->addAction(AEliminar);
    raiz->addWidget(barra);
    PMAlarmas = new QMenu(this);
    PMAlarmas->setObjectName(QStringLiteral("PMAlarmas"));
    PMAlarmas->addAction(ADesactivar);
    DBGAlarmas->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions are refreshed before the menu opens, so that "Desactivar Alarma" matches the
    // current row.
    connect(DBGAlarmas, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        actualizarAcciones();
        PMAlarmas->popup(DBGAlarmas->viewport()->mapToGlobal(p));
    });
    // A double click is the way to the detail here, since ADetalle is in neither the bar nor the
    // menu.
    connect(DBGAlarmas, &QAbstractItemView::doubleClicked, this, &TFAlarmasDeAlquiler::ADetalleExecute);
    connect(AAgregar, &QAction::triggered, this, &TFAlarmasDeAlquiler::AAgregarExecute);
    connect(AModificar, &QAction::triggered, this, &TFAlarmasDeAlquiler::AModificarExecute);
    connect(AEliminar, &QAction::triggered, this, &TFAlarmasDeAlquiler::AEliminarExecute);
    connect(ADesactivar, &QAction::triggered, this, &TFAlarmasDeAlquiler::ADesactivarExecute);
    connect(ADetalle, &QAction::triggered, this, &TFAlarmasDeAlquiler::ADetalleExecute);
    // An empty or closed list hides the grid; it comes back when the data change and there are
    // rows.
    connect(&qAlarmas, &Dataset::DatosCambiados, this, [this] {
        DBGAlarmas->setVisible(qAlarmas.Abierto() && !qAlarmas.Vacio());
        actualizarAcciones();
    });
    connect(&qAlarmas, &Dataset::FilaActualCambiada, this, [this] { actualizarAcciones(); });
    // A changed value can be the active flag of the current row, which decides whether ADesactivar
    // is enabled.
    connect(&qAlarmas, &Dataset::ValorCambiado, this, [this] { actualizarAcciones(); });
}

void TFAlarmasDeAlquiler::Inicializar(TAlquiler &alquiler, bool soloActivas)
{
    // Only the address is kept, so the contract must outlive the window's use of it. Both members
    // are set before abrir(), which passes them to the query.
    m_alquiler = &alquiler;
    m_soloActivas = soloActivas;
    LInmueble->setText(alquiler.Inmueble.GetDireccionCompleta());
    LPropietario->setText(alquiler.Inmueble.Propietario.Nombre);
    LInquilino->setText(alquiler.Inquilino.Nombre);
    abrir();
    // Alarms are written only with the right to modify contracts, and only
    // on a running contract.
    m_editable = alquiler.activo && Derechos::PuedeModificar(ModulosSistema.Alquileres);
    // Visibility depends on the contract alone: on a running contract a user without the right
    // sees the buttons, but disabled.
    mostrarBotones(alquiler.activo);
    MostrarSoloLectura(!m_editable);
    // Opening the data may already have refreshed the actions with the old m_editable, so they are
    // set again now.
    actualizarAcciones();
}

void TFAlarmasDeAlquiler::abrir()
{
    // The filters come from the members, so this also serves to read the list again after
    // m_soloActivas changes. Without a contract the id passed is 0.
    AbrirConsulta(qAlarmas, ConexionDeTrabajo(m_conexion), qAlarmas.SQL(),
                  {{QStringLiteral("idAlquiler"), m_alquiler ? m_alquiler->idAlquiler : 0},
                   {QStringLiteral("activa"), m_soloActivas ? 1 : 0},
                   {QStringLiteral("idEmpresa"), UsuarioActual.idEmpresa}});
}

bool TFAlarmasDeAlquiler::HayAlarmas() const
{
    // False too while the list has not been opened. It counts the rows loaded, so with the active
    // filter on it says nothing about inactive alarms.
    return qAlarmas.Abierto() && !qAlarmas.Vacio();
}

void TFAlarmasDeAlquiler::mostrarBotones(bool visibles)
{
    for (QAction *a : {AAgregar, AModificar, AEliminar})
        MostrarAccion(a, visibles);
}

void TFAlarmasDeAlquiler::ModoAlarmasActivadas()
{
    // The flag outlasts this call: actualizarAcciones keeps add, modify and delete disabled
    // because of it, and OK then closes without saving.
    m_aviso = true;
    setWindowTitle(QStringLiteral(" Se activaron las siguientes alarmas"));
    Panel3->setText(QStringLiteral(" Se activaron las siguientes alarmas"));
    PAlarmasActivadas->show();
    DBGAlarmas->Modelo()->SetVisible(QStringLiteral("activa"), false);
    mostrarBotones(false);
    MostrarSoloLectura(true);
    actualizarAcciones();
}

void TFAlarmasDeAlquiler::actualizarAcciones()
{
    // Having rows isn't enough; modify, delete and switch off act on the current row, so there
    // must be one.
    const bool hay = HayAlarmas() && qAlarmas.FilaActual() >= 0;
    const bool escribe = m_editable && !m_aviso;
    AAgregar->setEnabled(escribe);
    AModificar->setEnabled(escribe && hay);
    AEliminar->setEnabled(escribe && hay);
    // Switching off also works from the notice, with the right to modify.
    ADesactivar->setEnabled(hay && LeerBooleano(qAlarmas.Valor(QStringLiteral("activa")), false) &&
                            m_alquiler && Derechos::PuedeModificar(ModulosSistema.Alquileres));
}

void TFAlarmasDeAlquiler::AAgregarExecute()
{
    // The slot checks its action again, so a direct call is held to the same right and visibility
    // as the button. The modify and delete slots do the same.
    if (!AAgregar->isEnabled() || !AAgregar->isVisible())
        return;
    TFAlarmaAlquilerABM d(this);
    d.SetConexion(m_conexion);
    d.Inicializar(QStringLiteral("A"), -1, true, QString());
    if (Modal::Ejecutar(d) != QDialog::Accepted)
        return;
    // The new row waits in the dataset until OK. Its idAlarma isn't filled in here, and
    // ADesactivarExecute takes a null one as not stored yet.
    qAlarmas.Agregar();
    qAlarmas.SetValor(QStringLiteral("idAlquiler"), m_alquiler->idAlquiler);
    qAlarmas.SetValor(QStringLiteral("idAlarmaGenerica"), d.IdAlarmaGenerica());
    // The type's name is copied along with its id because the grid shows this column, and the list
    // isn't read again after adding.
    qAlarmas.SetValor(QStringLiteral("descAlarmaGenerica"), d.DescAlarmaGenerica());
    qAlarmas.SetValor(QStringLiteral("descripcion"), d.Detalle());
    qAlarmas.SetValor(QStringLiteral("activa"), d.Activa() ? 1 : 0);
    qAlarmas.Publicar();
    // Adding to an empty list starts with the grid hidden.
    DBGAlarmas->show();
}

void TFAlarmasDeAlquiler::AModificarExecute()
{
    if (!AModificar->isEnabled() || !AModificar->isVisible())
        return;
    TFAlarmaAlquilerABM d(this);
    d.SetConexion(m_conexion);
    // A missing type is passed as -1 and a missing flag as inactive.
    d.Inicializar(QStringLiteral("M"), LeerEntero(qAlarmas.Valor(QStringLiteral("idAlarmaGenerica")), -1),
                  LeerBooleano(qAlarmas.Valor(QStringLiteral("activa")), false),
                  LeerTexto(qAlarmas.Valor(QStringLiteral("descripcion"))));
    if (Modal::Ejecutar(d) != QDialog::Accepted)
        return;
    // Editing starts after the dialog is accepted, so cancelling it leaves the row without a
    // pending change.
    qAlarmas.Editar();
    qAlarmas.SetValor(QStringLiteral("idAlarmaGenerica"), d.IdAlarmaGenerica());
    qAlarmas.SetValor(QStringLiteral("descAlarmaGenerica"), d.DescAlarmaGenerica());
    qAlarmas.SetValor(QStringLiteral("descripcion"), d.Detalle());
    qAlarmas.SetValor(QStringLiteral("activa"), d.Activa() ? 1 : 0);
    qAlarmas.Publicar();
}

void TFAlarmasDeAlquiler::AEliminarExecute()
{
    if (!AEliminar->isEnabled() || !AEliminar->isVisible())
        return;
    // Deletes without asking, but just in the dataset: the deletion is stored on OK and undone by
    // Cancel.
    qAlarmas.Borrar();
}

void TFAlarmasDeAlquiler::ADetalleExecute()
{
    // Needs no right to modify, so it works on closed contracts and in the notice as well. The
    // dialog's result is ignored because nothing can be changed in it.
    if (!HayAlarmas())
        return;
    TFAlarmaAlquilerABM d(this);
    d.SetConexion(m_conexion);
    d.Inicializar(QStringLiteral("D"), LeerEntero(qAlarmas.Valor(QStringLiteral("idAlarmaGenerica")), -1),
                  LeerBooleano(qAlarmas.Valor(QStringLiteral("activa")), false),
                  LeerTexto(qAlarmas.Valor(QStringLiteral("descripcion"))));
    Modal::Ejecutar(d);
}

void TFAlarmasDeAlquiler::ADesactivarExecute()
{
    // Refreshed first so that the test below uses the current row and rights, not the state left
    // by the last signal.
    actualizarAcciones();
    if (!ADesactivar->isEnabled())
        return;
    const QVariant id = qAlarmas.Valor(QStringLiteral("idAlarma"));
    // A row still to be inserted is not stored, whatever key an attempt of
    // unknown outcome gave it: it is switched off with the others.
    const bool guardada = !id.isNull() && qAlarmas.EstadoDeFila(qAlarmas.FilaActual()) != EstadoFila::Insertada;
    // The database comes first. If it fails, the row keeps its active flag and the filter stays as
    // it was, so the list still matches what is stored.
    try {
        if (guardada)
            DesactivarAlarmaDeAlquiler(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(), m_alquiler->idAlquiler,
                                       id.toInt());
    } catch (const std::exception &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e));
        return;
    }
    if (!guardada) {
        // An alarm not stored yet is stored switched off with the others.
        qAlarmas.Editar();
        qAlarmas.SetValor(QStringLiteral("activa"), 0);
        qAlarmas.Publicar();
    } else {
        // Stored at once; the window's other pending changes stay pending.
        qAlarmas.SetValorGuardado(QStringLiteral("activa"), 0);
    }
    MostrarInformacion(QStringLiteral("Alarma desactivada correctamente."));
    // From now on the list shows the active alarms only. It is read again
    // unless that would drop other changes still pending; then only the
    // alarm switched off leaves it.
    m_soloActivas = true;
    // With nothing pending the list is read again. If another alarm was edited, say, rereading
    // would lose that edit, so just the row switched off is taken out. A row not stored yet is
    // itself a pending change: it stays in the list as inactive until OK saves it.
    if (!qAlarmas.HayCambios())
        abrir();
    else if (guardada)
        qAlarmas.QuitarFilaSinCambios();
    // The current row may be another one now, or there may be none left.
    actualizarAcciones();
}

void TFAlarmasDeAlquiler::AAceptarExecute()
{
    TFDialogoBaseMDI::AAceptarExecute();
    // Nothing is pending in these cases, since the edit actions are disabled and switching off a
    // stored alarm has already been written. OK just closes.
    if (!m_editable || m_aviso) {
        accept();
        return;
    }
    const QString accion = QStringLiteral("guardar las alarmas del alquiler");
    try {
        // Posts a row that is still being edited, so that its values are part of the save. If this
        // fails the window stays open with the changes.
        qAlarmas.Publicar();
    } catch (const std::exception &e) {
        MostrarErrorInesperado(accion, e);
        return;
    }
    // m_grabacion belongs to the window, so a second OK after a failed attempt goes on with the
    // same object instead of starting a new save. A false result leaves the window open and the
    // changes pending.
    if (!GrabarConClave(m_grabacion,
                        {.queNoSeHizo = NoSePudo(accion),
                         .yaRegistrado = QStringLiteral("Las alarmas ya habían quedado registradas"),
                         .otroFallo = [accion](const std::exception &e) { MostrarErrorInesperado(accion, e); }},
                        [this](int idAlquiler, Dataset &alarmas, GrabacionUnica &g) {
                            // The contract's id and the dataset arrive as arguments, handed over
                            // after the lambda; the connection is looked up each time the lambda
                            // runs.
                            GuardarAlarmasDeAlquiler(ConexionDeTrabajo(m_conexion), ContextoDeTrabajo::Actual(),
                                                     idAlquiler, alarmas, g);
                        },
                        m_alquiler->idAlquiler, qAlarmas))
        return;
    accept();
}

void TFAlarmasDeAlquiler::reject()
{
    // Pending changes are dropped before the window closes. Escape also ends here, as QDialog
    // routes it to reject(). Alarms already switched off in the database stay off.
    qAlarmas.CancelarActualizaciones();
    TFDialogoBaseMDI::reject();
}
