/*
 * Hooks tenant receipts into the application at run time: one call registers the messages window
 * under its identifier and hands over the callback that prints a payment's receipt.
 */
#include "collections/recibos/VentanasRecibos.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "collections/entry/PagoAlquilerABM.h"
#include "collections/recibos/MensajesDeRecibos.h"
#include "collections/recibos/ReciboInquilino.h"
#include "plataforma/ServiciosUI.h"
#include "shell/VentanasRegistradas.h"

void RegistrarVentanasRecibos()
{
    RegistroVentanas::RegistrarClase<TFMensajesDeRecibos>(Ventanas::TFMensajesDeRecibos);
    // The payment window prints its receipts through this module.
    RegistrarImpresionReciboInquilino([](QWidget *padre, TFDMPagoAlquiler &dm, int idPago, bool conCopias) {
        // The lambda captures nothing, so it stays valid after this function returns; options not
        // set here keep their defaults.
        OpcionesReciboInquilino o;
        o.idPago = idPago;
        ImprimirReciboInquilino(o, conCopias, false, padre, &dm.Base());
    });
}
