#pragma once
#include "shell/kit/VentanasRegistradas.h"

#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/RegistrosCompartidos.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Conexion;
class Dataset;
class QWidget;
class QObject;
class TAlquiler;
class TInmueble;
struct TFiltroInmuebles;

// Electronic invoicing: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFFacturaABM = "TFFacturaABM";
inline constexpr const char *TFSucursalesABM = "TFSucursalesABM";
inline constexpr const char *TFFacturacion = "TFFacturacion";
}

// Whether a person can be the client of a voucher: the person's CUIT (11
// digits, written with or without dashes) has the right check digit and is
// not all zeros. Callers check the tenant or owner before opening the editor;
// with `avisar` a refused person gets a message naming what is missing.
bool ClienteFacturable(const TPersona &persona, bool avisar = true);

// The electronic voucher editor ("A" with 0: new voucher; "D" with an id:
// the stored voucher, read only, with its print).
//
// Callers: create it with CrearDialogoRegistrado(Ventanas::TFFacturaABM),
// Inicializar("A", 0), give up when PuedeEmitir is false, SetCliente, optionally SetTercero and SetTipoRecibo,
// GetLetra when the lines depend on the letter, one AgregarItem per line,
// show it with Modal::Ejecutar; after OK store GetIdFactura on the caller's
// own row and, when it is above 0, open a second editor with
// Inicializar("D", id) so the user can print the voucher.
class ITFFacturaABM : public IVentanaEdicion
{
public:
    // The voucher's client (only while the voucher has no line).
    virtual void SetCliente(const TPersona &persona) = 0;
    // The voucher is issued on behalf of that third party (the owner).
    virtual void SetTercero(const QString &cuit, const QString &nombre) = 0;
    // Selects the kind "RECIBO" instead of an invoice.
    virtual void SetTipoRecibo() = 0;
    // The letter the voucher will carry ("A", "B", "C"; a blank when the
    // client's condition has none).
    virtual QString GetLetra() const = 0;
    // Appends one line and recomputes the totals. False, with the reasons
    // shown, when nothing was added (the client's CUIT is not valid, or the
    // line is not: a VAT rate other than 0, 10.5 and 21, no description, a
    // quantity below 1).
    virtual bool AgregarItem(const TItemFactura &item) = 0;
    // After the modal showing: the voucher stored, 0 when none.
    virtual int GetIdFactura() const = 0;
    // After Inicializar("A", 0): false when the agency has no point of sale
    // (the editor said where to add one) or the editor could not be opened
    // (it said why); the caller then does not show it.
    virtual bool PuedeEmitir() const = 0;
};

// Whether the agency can issue an electronic voucher now: false, after the
// voucher editor said where to add a point of sale, when it has none. For a
// caller that would open another window before the editor.
bool PuedeEmitirComprobantes(QWidget *padre);
