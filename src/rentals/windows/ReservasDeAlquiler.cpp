/*
 * Shows the agency's rental reservations in a searchable list and runs the operations on the
 * current row. The constructor sets the query, columns, actions and signals; AProcesarExecute
 * fills the query's parameters, opens it and refreshes the actions. The operations read the
 * current row through IdReservaActual and ReservaActualActiva, then hand the work to the
 * reservation editor or to the ReservasAlquiler routines. Generating a contract goes through two
 * registered windows, reached by name and interface: first the contract editor, then the payments
 * console.
 */
#include "rentals/windows/ReservasDeAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/windows/ReservaDeAlquilerABM.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/kit/MensajesShell.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <memory>

TFReservasDeAlquiler::TFReservasDeAlquiler(QWidget *parent) : TFFormBaseABM(parent)
{
    setObjectName(QStringLiteral("FReservasDeAlquiler"));
    setWindowTitle(QStringLiteral("Altas, bajas y modificaciones de Reservas de alquiler"));
    Panel3->setText(QStringLiteral("Listado de reservas de alquiler "));
    // The list has no print.
    AImprimir->setVisible(false);

    // The aliases I, TI, PInq and PP are used again by the search fields in AConfigurarABMExecute,
    // so renaming one here breaks the search. The outer joins keep a reservation whose property
    // has no owner or locality. With :activa = 0 the state condition holds for any row; with 1 a
    // row passes if activa is 1 or Null.
    QTabla->SetSQL(QStringLiteral(
        "SELECT RA.idReserva, RA.incluirEnCaja AS IncluirEnCaja, RA.fecha, RA.fechaFirmaContrato, RA.idMartillero,"
        " RA.idPersona, RA.montoReserva, RA.idInmueble, RA.activa, TI.Nombre AS TipoInmueble, L.Nombre AS Localidad,"
        " I.codigo, I.direccion AS direccionInmueble, PP.Nombre AS propietario, I.idEstado AS idEstadoInmueble,"
        " PInq.Nombre, PInq.Direccion AS direccion, PInq.Telefonos AS telefonos\n"
        "FROM ReservasDeAlquiler RA\n"
        "INNER JOIN Inmuebles I ON (I.idInmueble = RA.idInmueble)\n"
        "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
        "INNER JOIN Personas PInq ON (PInq.idPersona = RA.idPersona)\n"
        "LEFT OUTER JOIN Personas PP ON (PP.idPersona = I.idPropietario)\n"
        "LEFT OUTER JOIN Localidades L ON (L.idLocalidad = I.idLocalidad)\n"
        "WHERE __FILTRO_DE_BUSQUEDA__ AND ((:activa = 0) OR (COALESCE(RA.activa, 1) = 1))\n"
        " AND (RA.idEmpresa = :idEmpresa)\n"
        "ORDER BY RA.fecha, RA.idReserva"));
    // The first text of an entry has to match a column name of the query. That is why the
    // property's address carries the alias direccionInmueble, apart from the tenant's direccion.
    DBSG->Modelo()->DefinirColumnas({
        {QStringLiteral("fecha"), QStringLiteral("Fecha Reserva"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("fechaFirmaContrato"), QStringLiteral("Fecha Firma Contrato"), true, 90, FormatoColumna::Fecha},
        {QStringLiteral("codigo"), QStringLiteral("Código"), true, 70},
        {QStringLiteral("TipoInmueble"), QStringLiteral("Tipo Inmueble"), true, 110},
        {QStringLiteral("Localidad"), QStringLiteral("Localidad"), true, 110},
        {QStringLiteral("direccionInmueble"), QStringLiteral("Dirección Inmueble"), true, 200},
        {QStringLiteral("propietario"), QStringLiteral("Propietario"), true, 160},
        {QStringLiteral("Nombre"), QStringLiteral("Inquilino"), true, 160},
        {QStringLiteral("direccion"), QStringLiteral("Dirección Inquilino"), true, 160},
        {QStringLiteral("telefonos"), QStringLiteral("Teléfonos Inquilino"), true, 120},
        {QStringLiteral("montoReserva"), QStringLiteral("Monto reserva"), true, 100, FormatoColumna::Importe},
    });

    CBSoloActivas = new QCheckBox(QStringLiteral("  Ver solo reservas activas"), PBotoneraBaseABM);
    CBSoloActivas->setObjectName(QStringLiteral("CBSoloActivas"));
    CBSoloActivas->setChecked(true);
    AVerDetalles = new QAction(QStringLiteral("Ver detalles"), this);
    AVerDetalles->setObjectName(QStringLiteral("AVerDetalles"));
    ACancelarReserva = new QAction(QStringLiteral("Cancelar Reserva"), this);
    ACancelarReserva->setObjectName(QStringLiteral("ACancelarReserva"));
    AGenerarContratoAlquiler = new QAction(QStringLiteral("Generar contrato de alquiler"), this);
    AGenerarContratoAlquiler->setObjectName(QStringLiteral("AGenerarContratoAlquiler"));
    for (QAction *a : {AVerDetalles, ACancelarReserva, AGenerarContratoAlquiler})
        addAction(a);
    // The three buttons take positions 0, 1 and 2 and the check box position 3, ahead of whatever
    // the bar already holds. Without a bar layout the actions remain reachable from the popup
    // menu.
    if (QHBoxLayout *barra = LayoutBotoneraABM()) {
        int i = 0;
        for (QAction *a : {AVerDetalles, ACancelarReserva, AGenerarContratoAlquiler}) {
            auto *b = new QToolButton(PBotoneraBaseABM);
            b->setDefaultAction(a);
            barra->insertWidget(i++, b);
        }
        barra->insertWidget(i, CBSoloActivas);
    }
    PopupMenu->insertAction(AAgregar, AVerDetalles);
    PopupMenu->addSeparator();
    PopupMenu->addAction(ACancelarReserva);
    PopupMenu->addAction(AGenerarContratoAlquiler);
    // "Cancelar Reserva" and "Generar contrato de alquiler" follow the current
    // row however it changes (a click, the keys, a search, a reload).
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFReservasDeAlquiler::actualizarAcciones);
    connect(QTabla, &Dataset::FilaActualCambiada, this, &TFReservasDeAlquiler::actualizarAcciones);
    connect(QTabla, &Dataset::DatosCambiados, this, &TFReservasDeAlquiler::actualizarAcciones);
    connect(AVerDetalles, &QAction::triggered, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    connect(ACancelarReserva, &QAction::triggered, this, [this] { Ejecutar([this] { ACancelarReservaExecute(); }); });
    connect(AGenerarContratoAlquiler, &QAction::triggered, this,
            [this] { Ejecutar([this] { AGenerarContratoAlquilerExecute(); }); });
    // The clicked signal comes from the user only, so a setChecked made by code does not reload
    // the list.
    connect(CBSoloActivas, &QCheckBox::clicked, this, [this] { Ejecutar([this] { AProcesarExecute(); }); });

    // Drops the double click connections the base made to this window, so that a double click
    // opens the details and nothing else. It has to stay before the next connect, because it would
    // remove that one too.
    QObject::disconnect(DBSG, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(DBSG, &QAbstractItemView::doubleClicked, this, [this] { Ejecutar([this] { AVerDetallesExecute(); }); });
    // A closed reservation is written in red.
    DBSG->SetPintorCelda([this](const QModelIndex &indice, EstiloCelda &estilo) {
        // A Null activa reads as true, in line with the COALESCE of the query, so such a row is
        // not painted red.
        if (!LeerBooleano(QTabla->Valor(indice.row(), QStringLiteral("activa")), true))
            estilo.texto = QColor(Qt::red);
    });
}

void TFReservasDeAlquiler::AConfigurarABMExecute()
{
    // Fields and descriptions pair up by position: the third field, I.direccion, is shown as
    // "Dirección Inmueble". Add or remove entries in both lists together.
    CamposBusqueda = {QStringLiteral("I.codigo"), QStringLiteral("TI.Nombre"), QStringLiteral("I.direccion"),
                      QStringLiteral("PInq.Nombre"), QStringLiteral("PP.Nombre")};
    DescripcionesBusqueda = {QStringLiteral("Cód. Inmueble"), QStringLiteral("Tipo de Inmueble"),
                             QStringLiteral("Dirección Inmueble"), QStringLiteral("Inquilino"),
                             QStringLiteral("Propietario")};
    SetCampoBusqueda(QStringLiteral("I.direccion"));
    SetNombreListado(QStringLiteral("Listado de reservas de alquiler"));
    SetTipoModulo(ModulosSistema.Alquileres);
    SetCampoClave(QStringLiteral("idReserva"));
    QTabla->SetParametro(QStringLiteral("activa"), CBSoloActivas->isChecked() ? 1 : 0);
}

// Both parameters must be set before AbrirQTabla, since the query uses :activa and :idEmpresa. The
// actions are refreshed last, once the current row of the new result is known.
void TFReservasDeAlquiler::AProcesarExecute()
{
    QTabla->SetParametro(QStringLiteral("activa"), CBSoloActivas->isChecked() ? 1 : 0);
    AsignarIdEmpresa(*QTabla);
    AbrirQTabla();
    TFFormBaseABM::AProcesarExecute();
    actualizarAcciones();
}

// The base applies its permissions first, so the rule of this window has the last word on its own
// two actions.
void TFReservasDeAlquiler::AplicarPermisos()
{
    TFFormBaseABM::AplicarPermisos();
    actualizarAcciones();
}

// Gives 0 when the list is empty or the id is Null, so 0 means "no reservation" to the callers.
int TFReservasDeAlquiler::IdReservaActual() const
{
    return HayFilas() ? LeerEntero(QTabla->Valor(QStringLiteral("idReserva")), 0) : 0;
}

// False on an empty list; on a row, a Null activa counts as active, as in the query and the red
// painting.
bool TFReservasDeAlquiler::ReservaActualActiva() const
{
    return HayFilas() && LeerBooleano(QTabla->Valor(QStringLiteral("activa")), true);
}

// Both actions need an active reservation and a window that is not read-only. Cancelling asks for
// the right to modify, while generating a contract asks for the right to add, so a user with only
// the latter can generate but not cancel.
void TFReservasDeAlquiler::actualizarAcciones()
{
    const bool activa = ReservaActualActiva();
    const bool modifica = Derechos::PuedeModificar(ModulosSistema.Alquileres) && !SoloLectura;
    ACancelarReserva->setEnabled(activa && modifica);
    AGenerarContratoAlquiler->setEnabled(activa && Derechos::PuedeAgregar(ModulosSistema.Alquileres) && !SoloLectura);
}

void TFReservasDeAlquiler::AAgregarExecute()
{
    // The slot is public and can be called without going through the action, so the enabled state
    // is checked here as well.
    if (!AAgregar->isEnabled())
        return;
    TFReservaDeAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("A"), 0);
    if (!AgregarConEditor(editor))
        return;
    // The success message is left out when the editor reports GrabadoAntes; a false answer from
    // AgregarConEditor has already ended the method above.
    if (!editor.GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se generó correctamente la nueva reserva de alquiler."));
}

void TFReservasDeAlquiler::AModificarExecute()
{
    // A closed reservation cannot be changed: the method ends without a message, and the details
    // remain available for reading it.
    if (!HayFilas() || !AModificar->isEnabled() || !ReservaActualActiva())
        return;
    // An empty text means that nothing blocks the change; otherwise the text itself is the warning
    // shown, and the editor is not opened.
    const QString motivo = ReservasAlquiler::MotivoBloqueo(ConexionDatos(), ContextoDeTrabajo::Actual(), IdReservaActual());
    if (!motivo.isEmpty()) {
        MensajeAdvertencia(motivo);
        return;
    }
    TFReservaDeAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("M"), IdReservaActual());
    if (!ModificarConEditor(editor))
        return;
    if (!editor.GrabadoAntes())
        MensajeInformacion(QStringLiteral("Se modificó correctamente la reserva"));
}

// Needs only a current row, whether active or closed, and checks no right. The list is not read
// again afterwards.
void TFReservasDeAlquiler::AVerDetallesExecute()
{
    if (!HayFilas())
        return;
    TFReservaDeAlquilerABM editor(this);
    editor.SetConexion(&ConexionDatos());
    editor.Inicializar(QStringLiteral("D"), IdReservaActual());
    Modal::Ejecutar(editor);
}

void TFReservasDeAlquiler::AEliminarExecute()
{
    if (!HayFilas() || !AEliminar->isEnabled())
        return;
    // Taken before the message boxes, so the deletion goes to the reservation the user started
    // from even if the current row changes meanwhile.
    const int id = IdReservaActual();
    // This only informs; the deletion goes on to the checks below.
    if (LeerBooleano(QTabla->Valor(QStringLiteral("IncluirEnCaja")), false))
        MensajeInformacion(QStringLiteral("La reserva tiene un movimiento de caja que no se puede eliminar "
                                          "automáticamente."));
    // A closed reservation can be deleted only while its property is Disponible. For example, a
    // closed one whose property is in ReservadoAlquiler stops here, while an active one passes
    // this check with any property state.
    if (!ReservaActualActiva()
        && LeerEntero(QTabla->Valor(QStringLiteral("idEstadoInmueble")), 0) != EstadosInmueble.Disponible) {
        MensajeAdvertencia(ReservasAlquiler::kNoEliminable);
        return;
    }
    if (MensajeConfirmacion(MensajeConfirmarEliminacion()) != ServicioMensajes::Si)
        return;
    try {
        ReservasAlquiler::Eliminar(ConexionDatos(), ContextoDeTrabajo::Actual(), id);
    } catch (const ErrorClaveForanea &e) {
        MensajeAdvertencia(QStringLiteral("No se puede eliminar el item ya que tiene relaciones con otras "
                                          "entidades del sistema.\n\n")
                           + TextoDeError(e));
        // After a foreign key failure the list stays as it was; after the other errors it is read
        // again.
        return;
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(QStringLiteral("No se pudo eliminar el item.\n\n") + e.TextoCompleto());
        AProcesarExecute();
        return;
    }
    // The list is reloaded before the message, so the deleted row is already gone when the user
    // reads it.
    AProcesarExecute();
    MensajeInformacion(MensajeEliminacionCorrecta());
}

void TFReservasDeAlquiler::ACancelarReservaExecute()
{
    // The enabled state stands for the conditions of actualizarAcciones: active reservation, right
    // to modify and not read-only.
    if (!HayFilas() || !ACancelarReserva->isEnabled())
        return;
    // Cancelling requires the property to be in ReservadoAlquiler. A Null state reads as 0 and is
    // compared like any other value.
    if (LeerEntero(QTabla->Valor(QStringLiteral("idEstadoInmueble")), 0) != EstadosInmueble.ReservadoAlquiler) {
        MensajeAdvertencia(ReservasAlquiler::kNoCancelable);
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma Cancelar la reserva de alquiler ?")) != ServicioMensajes::Si)
        return;
    try {
        ReservasAlquiler::Cancelar(ConexionDatos(), ContextoDeTrabajo::Actual(), IdReservaActual());
    } catch (const ErrorVardelia &e) {
        MensajeAdvertencia(e.TextoCompleto());
        // Reloading after a failure too makes the list show what the database holds now, not the
        // row as it was before the attempt.
        AProcesarExecute();
        return;
    }
    MensajeInformacion(QStringLiteral("Se canceló la reserva correctamente"));
    AProcesarExecute();
}

// Opens a new contract filled from the reservation and, if it is accepted with a positive id, the
// payments console for that contract. The list is reloaded when the contract window is dismissed
// and at the end of the full path.
void TFReservasDeAlquiler::AGenerarContratoAlquilerExecute()
{
    if (!ReservaActualActiva() || !AGenerarContratoAlquiler->isEnabled())
        return;
    const int idReserva = IdReservaActual();
    const ReservasAlquiler::Reserva reserva = ReservasAlquiler::Cargar(ConexionDatos(), ContextoDeTrabajo::Actual(), idReserva);
    const QString codigo = LeerTexto(QTabla->Valor(QStringLiteral("codigo"))).trimmed();
    // These two outlive the block below, which destroys the contract window and its expenses
    // dataset before the message and the payments console appear.
    int idAlquiler = 0;
    bool antes = false;
    {
        std::unique_ptr<QDialog> ventana(CrearDialogoRegistrado(Ventanas::TFAlquilerABM, this));
        // The cast gives null both when no window was created and when the window lacks the
        // interface; in either case the method ends without a message.
        auto *editor = dynamic_cast<ITFAlquilerABM *>(ventana.get());
        if (!editor)
            return;
        editor->Inicializar(QStringLiteral("A"), 0);
        editor->SetCodigoInmueble(codigo);
        editor->SetInquilino(reserva.idPersona);
        editor->SetReserva(idReserva);
        Dataset gastos;
        // The detail rows are tied to their reservation so that the agency condition can be
        // applied to them: another agency's idReserva brings no rows. ORDER BY keeps the expenses
        // in idDetalle order.
        gastos.SetSQL(QStringLiteral("SELECT D.* FROM ReservasDeAlquilerDet D INNER JOIN ReservasDeAlquiler R "
                                     "ON (R.idReserva = D.idReserva) WHERE D.idReserva = :idReserva "
                                     "AND R.idEmpresa = :idEmpresa ORDER BY D.idDetalle"));
        gastos.SetParametro(QStringLiteral("idReserva"), idReserva);
        AsignarIdEmpresa(gastos);
        gastos.Abrir(ConexionDatos());
        editor->CargarGastosDeReserva(gastos);
        if (Modal::Ejecutar(*ventana) != QDialog::Accepted) {
            AProcesarExecute();
            return;
        }
        idAlquiler = editor->GetIdAlquilerNuevo();
        antes = editor->GrabadoAntes();
    }
    if (!antes)
        MensajeInformacion(QStringLiteral("Se generó correctamente el nuevo contrato de alquiler."));
    // The initial 0 is not a valid contract, so the console opens only for a positive id from the
    // editor.
    if (idAlquiler > 0) {
        std::unique_ptr<QDialog> consola(CrearDialogoRegistrado(Ventanas::TFPagosAlquiler, this));
        if (auto *pagos = dynamic_cast<ITFPagosAlquiler *>(consola.get())) {
            pagos->Inicializar(idAlquiler);
            Modal::Ejecutar(*consola);
        }
    }
    AProcesarExecute();
}
