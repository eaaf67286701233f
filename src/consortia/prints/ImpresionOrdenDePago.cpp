/*
 * Prints a payment order as one framed block. The constructor draws the fixed texts and leaves
 * empty, named boxes for the data; SetDatos then finds each box by its name and writes its text.
 * The two share nothing but those names, so a renamed box must be renamed in both places. The
 * agency's own data come from the global EmpresaActual and not from the caller.
 */
#include "consortia/prints/ImpresionOrdenDePago.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"

#include <QStringList>

TFImpresionOrdenDePago::TFImpresionOrdenDePago()
{
    SetTitulo(QStringLiteral("Orden de pago"));
    // These belong to the print base, so they are hidden and not removed; the block below draws
    // its own heading in their place.
    for (ElementoInforme *e : {qrlEmpresa, QRSysData1, QRLabel1, QRLineaTitulo, QRImageLogo})
        e->Visible(false);
    QRBand1.alto = 130;
    QRBand1.Recuadro({0, 0, 190, 125});
    // The texts of the form shrink to their boxes.
    QRBand1.Etiqueta({4, 4, 20, 6}, QStringLiteral("Consorcio:")).Negrita();
    // Created empty because the text comes later; Encoger makes a long name smaller, so that it
    // does not run into the number's box at 128.
    QRBand1.Etiqueta({25, 4, 95, 6}, QString()).Nombre(QStringLiteral("QRLConsorcio")).Encoger().Negrita();
    QRBand1.Etiqueta({4, 14, 116, 6}, QString()).Nombre(QStringLiteral("QRLEmpresaOrden")).Encoger().Puntos(12).Negrita();
    QRBand1.Etiqueta({4, 20, 116, 5}, QString()).Nombre(QStringLiteral("QRLDatosEmpresa")).Encoger().Puntos(9);
    QRBand1.Etiqueta({4, 32, 20, 6}, QStringLiteral("Empresa:")).Negrita();
    QRBand1.Etiqueta({25, 32, 95, 6}, QString()).Nombre(QStringLiteral("QRLProveedor")).Encoger();
    QRBand1.Etiqueta({4, 40, 22, 6}, QStringLiteral("Factura N°:")).Negrita();
    QRBand1.Etiqueta({27, 40, 93, 6}, QString()).Nombre(QStringLiteral("QRLNroFactura")).Encoger();
    // The number's box.
    QRBand1.Recuadro({128, 4, 58, 26});
    QRBand1.Etiqueta({128, 7, 58, 8}, QStringLiteral("ORDEN DE PAGO")).Centro().Puntos(13).Negrita();
    QRBand1.Etiqueta({132, 18, 10, 8}, QStringLiteral("N°")).Puntos(12).Negrita();
    QRBand1.Etiqueta({142, 18, 40, 8}, QString()).Nombre(QStringLiteral("QRLNroOrden")).Encoger().Puntos(12).Negrita();
    QRBand1.Etiqueta({128, 34, 14, 6}, QStringLiteral("Fecha:")).Negrita();
    QRBand1.Etiqueta({143, 34, 43, 6}, QString()).Nombre(QStringLiteral("QRLFecha"));
    QRBand1.Etiqueta({4, 52, 30, 6}, QStringLiteral("Concepto:")).Negrita();
    QRBand1.Memo({4, 59, 182, 30}, QString()).Nombre(QStringLiteral("QRMConcepto"));
    QRBand1.Etiqueta({128, 93, 8, 8}, QStringLiteral("$")).Puntos(13).Negrita();
    QRBand1.Etiqueta({136, 93, 50, 8}, QString()).Nombre(QStringLiteral("QRLTotal")).Encoger().Derecha().Puntos(13).Negrita();
    QRBand1.Linea({120, 115}, {180, 115});
    QRBand1.Etiqueta({120, 116, 60, 5}, QStringLiteral("revisado")).Centro().Puntos(9);
}

void TFImpresionOrdenDePago::SetDatos(const QString &consorcio, const QString &proveedor, const QString &nroFactura,
                                      const QString &nroOrden, const QString &fecha, const QString &concepto,
                                      const QString &total)
{
    // A name with no element is passed over silently, so a mistyped one shows only as a blank on
    // the paper.
    auto poner = [this](const char *nombre, const QString &texto) {
        if (ElementoInforme *e = QRBand1.Elemento(QLatin1String(nombre)))
            e->texto = texto;
    };
    poner("QRLConsorcio", consorcio);
    poner("QRLProveedor", proveedor);
    poner("QRLNroFactura", nroFactura);
    poner("QRLNroOrden", nroOrden);
    poner("QRLFecha", fecha);
    poner("QRMConcepto", concepto);
    poner("QRLTotal", total);
    QStringList datos;
    // With no current agency its name is not written and the line of data is left empty. Blank
    // parts are dropped before joining, so an agency without phones prints its address with no
    // loose " - ".
    if (EmpresaActual) {
        poner("QRLEmpresaOrden", EmpresaActual->Nombre);
        for (const QString &d : {EmpresaActual->direccion, EmpresaActual->telefonos})
            if (!d.trimmed().isEmpty())
                datos << d.trimmed();
    }
    poner("QRLDatosEmpresa", datos.join(QStringLiteral(" - ")));
}
