#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <memory>

// What a quote print shows: the client's header and the quote itself.
struct DatosImpresionPresupuesto {
    QString nombre;
    QString direccion;
    QString localidad;
    QString cuit;
    QString condicionIva; // the description of the client's VAT condition
    QDate fecha;
    QString detalle;
    QString detalleImportes;
    Importe total;
    bool incluirEnCaja = false;
};

// The two quote layouts share the receipt header: the client's name,
// address, town, CUIT and VAT condition ("Categoría IVA:") and the quote's
// date; the amount in words after "Recibi(mos) la suma de :", the detail and
// the breakdown after "En concepto de :", "TOTAL :" with two decimals and
// two signature lines "Firma y aclaración". The inherited heading and
// footer of the print forms are not printed.
class TFImpresionPresupuestoBase : public TQBaseImp
{
public:
    TFImpresionPresupuestoBase();
    ~TFImpresionPresupuestoBase() override;

    virtual void SetDatos(const DatosImpresionPresupuesto &datos);

    // The text of a named element ("" when there is none) and whether it prints.
    QString Texto(const QString &nombre) const;
    bool Visible(const QString &nombre) const;

protected:
    // The amount in words as this layout writes it.
    virtual QString MontoEnLetras(const Importe &total) const = 0;
    // The header starts below this height (mm), under the layout's own heading.
    void ArmarCuerpo(double y, bool conLocalidad);
    void SetTexto(const QString &nombre, const QString &texto);

    Banda &QRBandCuerpo;
};

// The generic layout: title "Presupuesto" ("Recibo" for a quote counted in
// cash), the mark "X" with "No válido como factura", the agency's name,
// "Tel: " + its phone and its logo when the file is there; the amount in
// words with its cents.
class TFImpresionPresupuestoGenerico : public TFImpresionPresupuestoBase
{
public:
    TFImpresionPresupuestoGenerico();
    void SetDatos(const DatosImpresionPresupuesto &datos) override;

protected:
    QString MontoEnLetras(const Importe &total) const override;
};

// The FD layout, for pre-printed forms: no title, agency data or logo, the
// header without the client's town, and only the integer part of the total
// in words.
class TFImpresionPresupuestoFD : public TFImpresionPresupuestoBase
{
public:
    TFImpresionPresupuestoFD();

protected:
    QString MontoEnLetras(const Importe &total) const override;
};

// The layout the agency's setting idFormatoImpPagoInq chooses, filled with
// the data; nothing when that setting gives no quote layout.
std::unique_ptr<TFImpresionPresupuestoBase> CrearImpresionPresupuesto(int idFormatoImpPagoInq,
                                                                      const DatosImpresionPresupuesto &datos);
