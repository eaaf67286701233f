#pragma once
#include "plataforma/Informe.h"

#include <QDate>
#include <QString>
#include <memory>

class QWidget;

// The owner's data every owner receipt layout prints (town and province as
// names, empty when the person has none).
struct TDatosPropietarioImp {
    QString nombre;
    QString direccion;
    QString localidad;
    QString provincia;
    QString cuit;
    QString idCondIva;
};

// The base of the owner receipt layouts (and of the fee invoice print): a
// banded report on A4 whose top and left margins are the agency's owner
// receipt margins, with the owner block in its title band and the total in
// its page footer. A layout is created, filled once, laid out and freed.
//
// Imprimir, ImprimirOriginal and ImprimirDuplicado lay the receipt out as
// printed plainly, as the original and as one duplicate: the layouts with a
// copy mark print "** ORIGINAL **" or "** DUPLICADO **" on the last two,
// the others print the same pages in all three. The pages of one print run
// (the original and its duplicates) go to the printer together.
class TFImpresionPagoPropBase
{
public:
    TFImpresionPagoPropBase();
    virtual ~TFImpresionPagoPropBase();
    TFImpresionPagoPropBase(const TFImpresionPagoPropBase &) = delete;
    TFImpresionPagoPropBase &operator=(const TFImpresionPagoPropBase &) = delete;

    // The class name of the layout ("TFImpresionPagoPropGenerico" ...).
    virtual QString NombreLayout() const = 0;

    Informe QRImpresionPagoInq;
    Banda &QRBand1; // title band
    Banda &QRBand3; // page footer, pinned to the page bottom
    ElementoInforme *QRLSenior = nullptr;
    ElementoInforme *QRLDomicilio = nullptr;
    ElementoInforme *QRLLocalidad = nullptr;
    ElementoInforme *QRLCuit = nullptr;
    ElementoInforme *QRLDia = nullptr;
    ElementoInforme *QRLMes = nullptr;
    ElementoInforme *QRLAnio = nullptr;
    ElementoInforme *QRLTotal = nullptr;

    // Owner, date and the date's day, month and year; the VAT condition and
    // the receipt number are printed by the layouts that override it.
    virtual void SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha,
                               const QString &localidad, const QString &cuit, const QString &idCondIva,
                               const QString &numRecibo);
    void SetTotal(const QString &texto);

    PaginasInforme Maquetar() const;
    virtual PaginasInforme Imprimir();
    virtual PaginasInforme ImprimirOriginal();
    virtual PaginasInforme ImprimirDuplicado();
    // The pages of one print run: the receipt once, or with copies the
    // original and `duplicados` duplicates.
    PaginasInforme PaginasDeImpresion(bool conCopias, int duplicados);
    // Preview with print and "Guardar PDF"; false when the layout failed.
    bool VistaPrevia(const QString &nombrePdf = {}, QWidget *padre = nullptr) const;

protected:
    // The receipt's printable width: A4 less the default margins.
    static constexpr double kAncho = 190;

    // Sets the margins from the agency's settings (every layout's creation
    // step runs it first).
    virtual void FormCreate();
    ElementoInforme &Etiqueta(Banda &banda, const QString &nombre, const QRectF &rect, const QString &texto = {});
};

// ---- the layout an owner receipt is printed with
// The agency's setting idFormatoImpPagoProp chooses one of eight layouts;
// the two unified ones (original and duplicate on one sheet) are used only
// for one rent or a free detail and print no extra duplicates.
struct EleccionReciboPropietario {
    QString layout;        // class name
    bool conCopias = false;
};
// `unSoloAlquiler`: the payment hands over exactly one tenant payment;
// `detalleLibre`: it shows a free detail; `paraMail`: the copy mailed as PDF.
EleccionReciboPropietario ElegirReciboPropietario(int idFormato, bool unSoloAlquiler, bool detalleLibre,
                                                  bool paraMail, bool conCopias);
