// The payments console's deletions beyond one payment and its operations on
// the contract: the settlement of a payment, every payment, the contract
// itself, the rescission, cancelling, finishing, re-enabling, the change of
// persons and the commission. The menus and the state of their actions are
// built with the rest of the console's actions.
#include "collections/windows/PagosAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/ApoyoVentanasCobranzas.h"
#include "collections/windows/DialogosContrato.h"
#include "owners/engine/EliminacionesConsola.h"
#include "collections/engine/OperacionesContrato.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "shell/domain/CifrasPagoPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/domain/AccesoProyecto.h"
#include "plataforma/ui/ServiciosUI.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QAction>
#include <QProgressBar>

#include <algorithm>

namespace {
// Second line of the notice cerrarParaReingresar shows; kept apart so that each operation passes
// only its own result sentence.
const QString kReingresar =
    QStringLiteral("La pantalla de detalles de pagos se cerrará, por favor vuelva a ingresar.");

// Words the notice from the number of contracts alone, never their ids: one id gives "un
// contrato", three give "3 contratos". The text starts with a line break so that it can be
// appended to a result message, and an empty list gives an empty string, so appending it then adds
// nothing.
QString AvisoContratosTerminados(const QList<int> &terminados)
{
    if (terminados.isEmpty())
        return {};
    return QStringLiteral("\nLa liquidación había finalizado ") +
           (terminados.size() == 1 ? QStringLiteral("un contrato") : QStringLiteral("%1 contratos").arg(terminados.size())) +
           QStringLiteral("; si corresponde, habilítelo desde el contrato.");
}
}

// Ends an operation after which the console is not reloaded in place. The change is marked before
// close(), so the mark already stands while the window closes.
void TFPagosAlquiler::cerrarParaReingresar(const QString &mensaje)
{
    m_huboCambios = true;
    MensajeInformacion(mensaje + QLatin1Char('\n') + kReingresar);
    close();
}

// ------------------------------------------------------------------ deletions

void TFPagosAlquiler::AEliminarLiquidacionExecute()
{
    // Tests the row and the deletion right itself instead of asking the action's enabled state.
    // The empty test goes first because the next step reads the current row.
    if (qPagos.Vacio() || !Derechos::PuedeEliminar(ModulosSistema.Alquileres) ||
        !sigueSuEntrada("AEliminarLiquidacion"))
        return;
    // Zero or less counts as no owner payment: there is no settlement to look for, and the method
    // ends without a message.
    const int idPagoProp = LeerEntero(qPagos.Valor("idPagoApropietario"), 0);
    if (idPagoProp <= 0)
        return;
    // Declared outside the try because two separate blocks use it: the first finds and checks the
    // settlement, the second deletes it, and the final question stands between them.
    int idLiquidacion = 0;
    try {
        // Only an electronic voucher asks: the mark a fee invoice of an
        // earlier version left in the same column is no AFIP invoice.
        const QVariant facturado = conexion().Escalar(
            "SELECT " + SqlFacturaElectronicaDeHonorarios(QStringLiteral("PP"))
                + " FROM PagosAlquilerPropEnc PP WHERE PP.idPago = :p AND PP.idEmpresa = :e",
            {{"p", idPagoProp}, {"e", EmpresaDeTrabajo()}});
        // Accepting here deletes nothing yet: the settlement still has to pass the checks below
        // and the final question. The reminder follows because the electronic invoice stays as it
        // is when the settlement goes.
        if (!facturado.isNull()) {
            if (MensajeConfirmacion(QStringLiteral("¿ La liquidación tiene sus honorarios facturados electrónica vía "
                                                   "AFIP, desea continuar ?")) != ServicioMensajes::Si)
                return;
            MensajeInformacion(QStringLiteral("Recuerde que las facturas AFIP no se eliminan, para anularlas debe "
                                              "generar una Nota de Crédito por el mismo valor"));
        }
        // The deletion works on a settlement, so the owner payment's id is first exchanged for the
        // id of the settlement it came from.
        idLiquidacion = LiquidacionDePagoAPropietario(conexion(), ContextoDeTrabajo::Actual(), idPagoProp);
        if (idLiquidacion <= 0) {
            // Only a settlement's deletion takes back an owner payment: one
            // made from "Pagarle al Propietario" stays.
            MensajeInformacion(QStringLiteral("El pago al propietario no se hizo desde una liquidación: no hay "
                                              "liquidación que eliminar, y un pago al propietario hecho aparte no se "
                                              "puede eliminar."));
            return;
        }
        // A settlement with an idCierre belongs to a cash closing and has to stay. Testing it
        // before the final question spares the user from confirming something that would then be
        // refused.
        if (!conexion()
                 .Escalar("SELECT idCierre FROM LiquidacionesPropietarios WHERE idLiquidacion = :l AND idEmpresa = :e",
                          {{"l", idLiquidacion}, {"e", EmpresaDeTrabajo()}})
                 .isNull()) {
            MensajeInformacion(QStringLiteral("No se puede eliminar una liquidación perteneciente a un cierre de caja."));
            return;
        }
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    // COMPLETA is meant literally: the call below receives the settlement's id and not the
    // selected payment's, so whatever else that settlement holds goes with it.
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR la liquidación COMPLETA relacionada al pago ?"))
        != ServicioMensajes::Si)
        return;
    QList<int> terminados;
    try {
        terminados = EliminarLiquidacionPropietario(conexion(), ContextoDeTrabajo::Actual(), idLiquidacion);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    // Refreshed before the notice, so the console is already up to date behind it. When no
    // contract had been finished there is no message, and the refreshed view is the only sign of
    // success.
    refrescar(true);
    if (!terminados.isEmpty())
        MensajeInformacion(QStringLiteral("Se eliminó correctamente la liquidación al propietario.") +
                           AvisoContratosTerminados(terminados));
}

// Failure arrives in two ways: an exception ends the method through AvisarOperacionFallida, while
// errors returned in the result are shown after the list has been reloaded.
void TFPagosAlquiler::AEliminarTodosLosPagosExecute()
{
    if (!Accion(QStringLiteral("AEliminarTodosLosPagos"))->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR TODOS LOS PAGOS del alquiler ?"))
        != ServicioMensajes::Si)
        return;
    ResultadoEliminarPagos r;
    PBProgreso->setValue(0);
    PBProgreso->show();
    try {
        r = EliminarTodosLosPagos(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler, [this](int hechos, int total) {
            // A QProgressBar with the range 0 to 0 turns into a busy indicator, so a total of 0 is
            // raised to 1. With 3 done out of 12 the bar stands at 25 %.
            PBProgreso->setRange(0, std::max(1, total));
            PBProgreso->setValue(hechos);
        });
    } catch (const std::exception &e) {
        PBProgreso->hide();
        AvisarOperacionFallida(*this, e);
        return;
    }
    PBProgreso->hide();
    // Reloaded whether or not the result carries errors, so the messages below appear over the
    // list as it is stored now.
    recargar();
    if (!r.errores.isEmpty())
        MensajeAdvertencia(QStringLiteral("No se pudo realizar la operación.\n") + r.errores.join(QLatin1Char('\n')));
    // The notice stands alone here, so mid(1) drops the line break it starts with.
    if (!r.contratosTerminados.isEmpty())
        MensajeInformacion(AvisoContratosTerminados(r.contratosTerminados).mid(1));
}

// Deletes the contract and closes the console, which has nothing left to show. A missing right is
// told to the user here, where the other methods just return.
void TFPagosAlquiler::EliminarContrato()
{
    if (!Derechos::PuedeEliminar(ModulosSistema.Alquileres)) {
        MensajeInformacion(QStringLiteral("No tiene permiso para eliminar."));
        return;
    }
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea ELIMINAR DEFINITIVAMENTE el contrato de: ")
                            + m_alquiler.GetDescripcionInmueble()
                            + QStringLiteral(" ?\nSi elimina el contrato, no será posible recuperarlo."))
        != ServicioMensajes::Si)
        return;
    try {
        // MostrarValidacion returns true when there are reasons against the deletion, and the
        // method stops. It runs after the confirmation, right before the deletion, so the reasons
        // are read as late as possible.
        if (MostrarValidacion(MotivosParaNoEliminarContrato(conexion(), m_idAlquiler)))
            return;
        EliminarContratoDeAlquiler(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        // After a failure the contract stays on screen, so the view is refreshed instead of
        // closed.
        refrescar(false);
        return;
    }
    m_huboCambios = true;
    MensajeInformacion(QStringLiteral("Se eliminó correctamente el contrato de alquiler."));
    close();
}

// ------------------------------------------------------------------ operations

void TFPagosAlquiler::AActualizarComisionExecute()
{
    // A disabled QAction does not emit triggered, so this test serves direct calls of the method.
    // The methods below open with the same one.
    if (!Accion(QStringLiteral("AActualizarComision"))->isEnabled())
        return;
    TFActualizarComision v(this);
    v.SetConexion(m_conexion);
    // The dialog receives a pointer to the console's own contract object, not a copy. It lives on
    // the stack of this method, so it cannot outlast that object.
    v.Inicializar(&m_alquiler);
    if (Modal::Ejecutar(v) != QDialog::Accepted)
        return;
    MensajeInformacion(QStringLiteral("¡Se actualizó la comisión de la inmobiliaria correctamente!"));
    recargar();
}

void TFPagosAlquiler::ARescisionExecute()
{
    if (!Accion(QStringLiteral("ARescision"))->isEnabled())
        return;
    TFRescisionesABM v(this);
    v.SetConexion(m_conexion);
    v.Inicializar(&m_alquiler);
    // The dialog does all the work and the console adds no message of its own; it only reloads,
    // and a cancelled dialog leaves it untouched.
    if (Modal::Ejecutar(v) == QDialog::Accepted)
        recargar();
}

void TFPagosAlquiler::ACancelarRescisionExecute()
{
    // An enabled action is not enough: the loaded contract must also have a rescission, or there
    // is nothing to cancel.
    if (!Accion(QStringLiteral("ACancelarRescision"))->isEnabled() || !m_alquiler.TieneRescision())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Confirma CANCELAR la rescisión del contrato ?")) != ServicioMensajes::Si)
        return;
    // Set before the call, so the mark stands even if CancelarRescision throws and the console
    // stays open.
    m_huboCambios = true;
    try {
        CancelarRescision(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    cerrarParaReingresar(QStringLiteral("Se canceló la rescisión correctamente."));
}

void TFPagosAlquiler::ACancelarContratoExecute()
{
    if (!Accion(QStringLiteral("ACancelarContrato"))->isEnabled())
        return;
    // This dialog only collects the date and the reason. The cancellation is written below once it
    // is accepted, reading both from the dialog while it still exists.
    TFCancelarContrato v(this);
    if (Modal::Ejecutar(v) != QDialog::Accepted)
        return;
    try {
        CancelarContrato(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler, v.DTPFecha(), v.MMotivo());
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    MensajeInformacion(QStringLiteral("Se canceló correctamente el contrato de alquiler."));
    recargar();
}

void TFPagosAlquiler::AFinalizarContratoExecute()
{
    if (!Accion(QStringLiteral("AFinalizarContrato"))->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¿ Realmente desea FINALIZAR el contrato ?")) != ServicioMensajes::Si)
        return;
    // The console stays open after finishing and reloads in place; only re-enabling, further down,
    // closes it.
    try {
        FinalizarContrato(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    MensajeInformacion(QStringLiteral("Se finalizó correctamente el contrato de alquiler."));
    recargar();
}

void TFPagosAlquiler::AHabilitarContratoExecute()
{
    if (!Accion(QStringLiteral("AHabilitarContrato"))->isEnabled())
        return;
    if (MensajeConfirmacion(QStringLiteral("¡ATENCIÓN! Si HABILITA este contrato el mismo puede quedar inconsistente y "
                                           "producirá errores si no se administra correctamente. ¿ Desea continuar ?"))
        != ServicioMensajes::Si)
        return;
    try {
        HabilitarContrato(conexion(), ContextoDeTrabajo::Actual(), m_idAlquiler);
    } catch (const std::exception &e) {
        AvisarOperacionFallida(*this, e);
        return;
    }
    // Closes the console instead of reloading it, so the user comes back to the re-enabled
    // contract through a new window.
    cerrarParaReingresar(QStringLiteral("Se habilitó el contrato correctamente."));
}

void TFPagosAlquiler::ACambiarPersonasExecute()
{
    if (!Accion(QStringLiteral("ACambiarPersonas"))->isEnabled())
        return;
    TFCambiarPersonasContrato v(this);
    v.SetConexion(m_conexion);
    v.Inicializar(&m_alquiler);
    // The loaded contract carries its persons' data, so the console would go on showing the former
    // ones without a reload.
    if (Modal::Ejecutar(v) == QDialog::Accepted)
        recargar();
}
