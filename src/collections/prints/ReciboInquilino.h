#pragma once
#include "collections/prints/ImpresionPagoInq.h"
#include "collections/rules/TextosDelPeriodo.h"
#include "plataforma/Importe.h"
#include "shell/domain/RegistrosCompartidos.h"

#include <QDate>
#include <QString>
#include <memory>

class Conexion;
class QWidget;

// What the payment window chooses for a tenant receipt of a stored payment.
// A receipt prints the figures stored with the payment (header and lines)
// and the number it was posted with; nothing is recomputed from the
// contract but the billable-cap texts of the property types that apply it.
struct OpcionesReciboInquilino {
    int idPago = 0;
    // > 0: the receipt of that payment on account of the payment, dated with
    // it and carrying its own number.
    int idPagoACuenta = 0;
    // The letter chosen on the window, printed when the agency lets the
    // receipt letter change (cambiarLetraRecibo).
    QString letra = QStringLiteral("X");
    // The window's option "Imprimir observaciones".
    bool imprimirObservaciones = true;
};

// The receipt of the agency's layout (idFormatoImpPagoInq) filled from the
// stored payment; `paraMail` takes the layout of the mailed PDF. The generic
// layout is TFImpresionPagoInqGenerico, every other one a
// TFImpresionPagoInqFormato. Throws ErrorVardelia when the payment (or the
// payment on account) is not the current agency's.
std::unique_ptr<TFImpresionPagoInqBase> ArmarReciboInquilino(Conexion &c, const OpcionesReciboInquilino &o,
                                                             bool paraMail = false);

// ---- output, as the payment window's actions ask for it. Errors are shown
// in the message window; nothing is written or sent after one.

// Prints the receipt once and, with `conCopias` (right after posting),
// CantCopiasReciboInq more times, each a print job of its own; the printer
// is chosen once. With `vistaPrevia` the preview opens instead of the first
// print (the copies still go to the printer). Returns the print jobs sent.
int ImprimirReciboInquilino(const OpcionesReciboInquilino &o, bool conCopias, bool vistaPrevia,
                            QWidget *padre = nullptr, Conexion *c = nullptr);

// "Guardar": the PDF where the user says (proposed in the documents folder
// as "ReciboInquilino_<mes>_<año>.pdf"). Returns the file written, empty
// when cancelled or failed.
QString GuardarReciboInquilinoPdf(const OpcionesReciboInquilino &o, QWidget *padre = nullptr, Conexion *c = nullptr);

// The folder of mailed receipts: "Recibos" under the data folder.
QString CarpetaRecibos();
// "ReciboInquilino_<mes>_<año>_<número o pago>", cleaned for a file name.
QString NombreArchivoReciboInquilino(Conexion &c, int idPago, bool conNumero);

// A name or a property in the lines of the mails that carry a tenant's
// receipt or coupon: its first 45 characters followed by " ..." when it is
// longer.
QString CortadoParaCorreo(const QString &texto);

// "Enviar por Mail": writes the mail layout's PDF under CarpetaRecibos() and
// opens the mail window to the tenant (kind 2, logged). Returns the PDF
// written, empty when it could not be written.
QString EnviarReciboInquilinoPorMail(const OpcionesReciboInquilino &o, QWidget *padre = nullptr,
                                     Conexion *c = nullptr);

// The WhatsApp reminder of the next due date of the contract to its tenant:
// `total` is the amount the window shows, `deuda` the previous debt (no
// line when it is zero). Returns the message built (empty when the
// contract could not be read).
QString EnviarAvisoProxVtoWhatsApp(int idAlquiler, const Importe &total, const Importe &deuda,
                                   QWidget *padre = nullptr, Conexion *c = nullptr);

// The items of the electronic voucher of a stored payment: one for the rent
// of the months paid, one per payment line, "Punitorios" for the late fee,
// each in the cents its receipts print (CifrasDeUnPagoEnCentavos).
QList<TItemFactura> ItemsDelComprobanteDelPago(Conexion &c, int idPago);

// "Factura Electrónica" / "Recibo Electrónico": the electronic invoice (or
// receipt, `recibo`) of the stored payment issued to the tenant on behalf
// of the property's owner through the voucher editor: one line for the rent
// of the months paid, one per payment line, "Punitorios" for the late fee.
// The voucher's key is stored on the payment (idFacturacion or
// idReciboElectronico) and the authorised voucher is shown for printing.
// Nothing is offered when the payment already has that voucher or the
// tenant cannot be a voucher's client. Returns the voucher's key, 0 when
// none was issued.
int EmitirComprobanteDelPago(int idPago, bool recibo, QWidget *padre = nullptr, Conexion *c = nullptr);
