#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "invoicing/engine/DatosFactura.h"

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

class Conexion;

namespace FacturacionElectronica {
struct ConfiguracionAFIP;
}

// The printed electronic voucher (A4): heading with the issuer's tax data
// from its point of sale and the letter box, the client, the lines, the
// totals with the amount in words and the observations, and the
// authorisation block: CAE, its due date, the Code 39 bar code with its
// digits and the tax authority's QR code.
//
// Only an authorised voucher prints as such. A pending or refused one reads
// "Comprobante pendiente de autorización" in that block, without CAE, bar
// code or QR; one of a point of sale that does not authorise electronically
// prints the block empty.
class TFImprimirCompElectronico : public TQBaseImp
{
public:
    TFImprimirCompElectronico();
    ~TFImprimirCompElectronico() override;

    // Reads the voucher (the current agency's), its lines and its point of
    // sale, and fills the print. ErrorVardelia when the voucher is not there.
    void CargarComprobante(Conexion &c, int idFactura);
    void CargarComprobante(Conexion &c, int idFactura, const FacturacionElectronica::ConfiguracionAFIP &configuracion);
    // The block of a voucher issued on behalf of a third party (landlord).
    void MostrarTercero(const QString &cuit, const QString &nombre);
    // The agency's logo from its file or, failing that, its web address; the
    // agency's name when neither gives a picture.
    void CargarLogo(const QString &ruta, const QString &url);

    // What was loaded.
    const TDatosEncFac &Encabezado() const { return m_enc; }
    bool Autorizado() const { return m_autorizado; }
    // The QR code's text (empty unless authorised).
    const QString &TextoQR() const { return m_textoQR; }
    // "Factura_" + client CUIT + "_" + point of sale and number, cleaned for
    // a file name (without ".pdf").
    QString NombreArchivo() const;

    // The amount in words as printed after "Son Pesos": the integer part,
    // and when there are cents " con " + the cents in words + " cvos.".
    static QString TotalEnLetras(const Importe &total);
    // "FACTURA", "Nota de Crédito", "Nota de Débito", "Recibo".
    static QString TituloTipo(const QString &tipo);

private:
    void construir();
    void CargarEncabezado(Conexion &c);
    // The totals one row under the other, with a VAT row per rate shown:
    // for each VAT row the voucher leaves empty, the rows under them and
    // everything below (the amount in words, the notes, the authorisation
    // block) move up one row, and the band shrinks as much.
    static constexpr int FilasIvaPosibles = 2;
    void UbicarTotales(int filasIva);

    TDatosEncFac m_enc;
    QString m_estadoAFIP;
    bool m_autorizado = false;
    bool m_mostrarLogo = true;
    QString m_textoQR;
    std::vector<std::pair<ElementoInforme *, double>> m_bajoElIva; // each with its top as built
    double m_pasoTotales = 0;
    double m_altoResumen = 0;
};
