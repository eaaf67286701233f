/*
 * Registers the receipt messages window and supplies the five receipt outputs the payment window
 * calls: print, preview, save, mail and issue a voucher. Four of them turn the request into print
 * options through one shared lambda, and all five pass on the connection of the engine they are
 * given.
 */
#include "collections/windows/VentanasRecibos.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/MensajesDeRecibos.h"
#include "collections/prints/ReciboInquilino.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"

void RegistrarVentanasRecibos()
{
    RegistroVentanas::RegistrarClase<TFMensajesDeRecibos>(Ventanas::TFMensajesDeRecibos);
    // The payment window's receipt outputs go through this module, on the
    // window's own connection.
    const auto opciones = [](const PedidoReciboInquilino &p) {
        OpcionesReciboInquilino o;
        o.idPago = p.idPago;
        o.idPagoACuenta = p.idPagoACuenta;
        o.imprimirObservaciones = p.imprimirObservaciones;
        o.letra = p.letra;
        return o;
    };
    SalidasReciboInquilino s;
    // opciones is captured by value because these functions are kept after this one returns. In
    // the print call the first flag asks for copies and the second for a preview, hence conCopias,
    // false here and false, true below.
    s.imprimir = [opciones](QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p, bool conCopias) {
        ImprimirReciboInquilino(opciones(p), conCopias, false, padre, &dm.Base());
    };
    s.vistaPrevia = [opciones](QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p) {
        ImprimirReciboInquilino(opciones(p), false, true, padre, &dm.Base());
    };
    s.guardar = [opciones](QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p) {
        return GuardarReciboInquilinoPdf(opciones(p), padre, &dm.Base());
    };
    s.enviarPorMail = [opciones](QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p) {
        return EnviarReciboInquilinoPorMail(opciones(p), padre, &dm.Base());
    };
    s.emitirComprobante = [](QWidget *padre, TFDMPagoAlquiler &dm, int idPago, bool recibo) {
        return EmitirComprobanteDelPago(idPago, recibo, padre, &dm.Base());
    };
    // Moved in last: s must be complete by now and is not used afterwards.
    RegistrarSalidasReciboInquilino(std::move(s));
}
