#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <memory>

class Conexion;

// The data of a consortium payment printed on a generic voucher.
struct TDatosReciboConsorcio {
    int idConsorcio = -1;
    bool depositadoEnBanco = false;
    QString codTrans; // the bank transfer code
};

// The heading of a voucher: whoever issues it (the agency, a collecting
// entity or a consortium).
struct EncabezadoComprobante {
    QString nombre;
    QString lineaA;
    QString lineaB;
    QString cuit;
    QString ingBrutos;
    QString inicioActividades;
    QString condicionIva;
    QString rutaLogo;
    QString rutaLogoWeb;
};

// The logo of a heading: the file (a stored name under the data folder, or
// an absolute path of older installations) when it is there, else the
// picture downloaded from the web address. A null image when neither works.
QImage LeerLogoComprobante(const QString &ruta, const QString &rutaWeb);

// The heading of the current agency (empty without one).
EncabezadoComprobante EncabezadoEmpresaActual();
// The heading of a collecting entity of the current agency, with its logo
// paths; false (and `e` untouched) when the entity is not there or has no
// name of its own (razonSocial), so the agency's heading stays.
bool EncabezadoRecaudadora(Conexion &c, int idRecaudadora, EncabezadoComprobante &e);

// The common operations of the generic voucher layouts. Every layout is a
// print form whose inherited heading is switched off; operations a layout
// does not have do nothing.
class TFFormatoComprobanteGenerico : public TQBaseImp
{
public:
    TFFormatoComprobanteGenerico();
    ~TFFormatoComprobanteGenerico() override;

    // The date (dd/MM/yyyy) and the recipient on every copy, then the
    // agency's heading and logo.
    virtual void SetDatosDestinatario(const QString &senior, const QString &domicilio, const QString &localidad,
                                      const QDate &fecha) = 0;
    // Amount in words, total, currency name and concept on every copy.
    virtual void SetImporte(const QString &moneda, const QString &concepto, const Importe &monto) = 0;
    virtual void ImprimirEnBlanco() {}
    virtual void SetRecaudadora(int idRecaudadora) { Q_UNUSED(idRecaudadora); }
    virtual void SetTituloComprobante(const QString &texto) { Q_UNUSED(texto); }
    virtual void SetNroRecibo(const QString &numero) { Q_UNUSED(numero); }
    virtual void SetDetalle(const QString &detalle1, const QString &detalle2)
    {
        Q_UNUSED(detalle1);
        Q_UNUSED(detalle2);
    }
    virtual void SetDatosConsorcio(const TDatosReciboConsorcio &datos) { Q_UNUSED(datos); }
    virtual void SetRazonSocial(const QString &texto) { Q_UNUSED(texto); }
    virtual void SoloOriginal() {}

    // Sets a named element's text on every copy (the name, and the name
    // followed by "2" on the duplicate).
    void SetTexto(const QString &nombre, const QString &texto);
    void SetVisible(const QString &nombre, bool visible);

protected:
    // Names of the copies' elements: "" for the original, "2" for the
    // duplicate (layouts with one copy have only "").
    QStringList m_sufijos{QString()};
    ElementoInforme *elemento(const QString &nombre);
    // The recipient's lines and the date, the same on every layout.
    void SetTextosDestinatario(const QString &senior, const QString &domicilio, const QString &localidad,
                               const QDate &fecha);
};

// Layout 5: original and duplicate on one A4 page, with the agency's heading.
class TFImpresionFormatoGenericoDoble : public TFFormatoComprobanteGenerico
{
public:
    TFImpresionFormatoGenericoDoble();

    void SetDatosDestinatario(const QString &senior, const QString &domicilio, const QString &localidad,
                              const QDate &fecha) override;
    void SetImporte(const QString &moneda, const QString &concepto, const Importe &monto) override;
    void ImprimirEnBlanco() override;
    void SetRecaudadora(int idRecaudadora) override;
    void SetTituloComprobante(const QString &texto) override;
    void SetNroRecibo(const QString &numero) override;
    void SetDetalle(const QString &detalle1, const QString &detalle2) override;
    void SetDatosConsorcio(const TDatosReciboConsorcio &datos) override;
    void SetRazonSocial(const QString &texto) override;
    void SoloOriginal() override;

    void CargarLogo(const QString &ruta, const QString &rutaWeb);
    void CargarDatosEmpresa();
    // False when the consortium could not be read (the error was shown).
    bool CargarDatosConsorcio(int idConsorcio);

protected:
    // The second design (layout 6): wider captions, the amount box further left.
    explicit TFImpresionFormatoGenericoDoble(bool segundoDiseno);
    void aplicarEncabezado(const EncabezadoComprobante &e);
    void lineaBanco(const TDatosReciboConsorcio &datos);
    QString m_concepto;

private:
    void construir(bool segundoDiseno);
    void agregarCopia(Banda &banda, double y0, const QString &suf, bool segundoDiseno);
};

// Layout 6: layout 5's elements in a second design; no title, legend,
// details or single copy; of the consortium only the bank line.
class TFImpresionFormatoGenericoDoble2 : public TFImpresionFormatoGenericoDoble
{
public:
    TFImpresionFormatoGenericoDoble2();
    void SetTituloComprobante(const QString &) override {}
    void SetDetalle(const QString &, const QString &) override {}
    void SetDatosConsorcio(const TDatosReciboConsorcio &datos) override { lineaBanco(datos); }
    void SoloOriginal() override {}
};

// Layout 1: one copy on a framed page.
class TFImpresionFormatoGenerico : public TFFormatoComprobanteGenerico
{
public:
    TFImpresionFormatoGenerico();
    void SetDatosDestinatario(const QString &senior, const QString &domicilio, const QString &localidad,
                              const QDate &fecha) override;
    void SetImporte(const QString &moneda, const QString &concepto, const Importe &monto) override;
};

// Layout 2: office and tenant stubs side by side in the top third.
class TFImpresionGenericaFG : public TFFormatoComprobanteGenerico
{
public:
    TFImpresionGenericaFG();
    void SetDatosDestinatario(const QString &senior, const QString &domicilio, const QString &localidad,
                              const QDate &fecha) override;
    void SetImporte(const QString &moneda, const QString &concepto, const Importe &monto) override;
};

// The layout of a format number (the agency's idFormatoImpGenerica) for
// printing and previewing, or for saving as PDF. Layout 7 comes back as
// layout 5: the caller reduces it with SoloOriginal after filling it.
std::unique_ptr<TFFormatoComprobanteGenerico> CrearFormatoComprobanteGenerico(int idFormato, bool paraPdf);
// The layout number used (1, 2, 5, 6 or 7).
int FormatoComprobanteGenericoUsado(int idFormato, bool paraPdf);
