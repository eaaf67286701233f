#pragma once
#include "owners/prints/ImpresionPagoPropBase.h"
#include "plataforma/Importe.h"

#include <QList>

class Conexion;

// The agency's fee invoice to an owner, printed on pre-printed invoice
// forms (the form carries the fixed texts): the date in three boxes (the
// year with two digits), the owner's block with telephones, one line per
// covered owner payment ("1", " Honorarios <type> en <address>", its fee),
// the total in words and the total. Margins: the agency's fee invoice
// margins.
class TFImpresionFactPropFE : public TFImpresionPagoPropBase
{
public:
    TFImpresionFactPropFE();
    QString NombreLayout() const override { return QStringLiteral("TFImpresionFactPropFE"); }

    struct Linea {
        QString descripcion;
        Importe importe;
    };

    void SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha, const QString &localidad,
                       const QString &cuit, const QString &idCondIva, const QString &numRecibo) override;
    void SetTelefono(const QString &texto);
    // The lines of the stored invoice: one per owner payment it covers, with
    // that payment's fee in cents as the invoice's detail lists it.
    void CargarItems(int idFactura, Conexion *conexion = nullptr);
    // The sum of the lines as printed (the invoice's total, TotalHonorarios):
    // the total to print, in figures and in words.
    const Importe &Total() const { return m_total; }
    void SetMontoEnLetras(const QString &texto);

    const QList<Linea> &Lineas() const { return m_lineas; }

    ElementoInforme *QRLTelefono = nullptr;
    ElementoInforme *QRLMontoEnLetras = nullptr;

protected:
    void FormCreate() override;

private:
    QList<Linea> m_lineas;
    Importe m_total;
};
