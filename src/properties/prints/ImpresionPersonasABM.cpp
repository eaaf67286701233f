/*
 * Lays out the persons list print in its constructor, which replaces the period of the base layout
 * with the role shown and places four columns over the rows of the given dataset. The role's text
 * starts empty and is filled through SetViendo before the print is laid out.
 */
#include "properties/prints/ImpresionPersonasABM.h"

#include "plataforma/Dataset.h"

namespace {
// Cell phone and other phones, the ones that are there, joined by " - ".
QVariant Telefonos(const ContextoInforme &c)
{
    QStringList partes;
    for (const char *campo : {"celular", "telefonos"}) {
        const QString t = c.Valor(QString::fromLatin1(campo)).toString().trimmed();
        if (!t.isEmpty())
            partes << t;
    }
    return partes.join(QStringLiteral(" - "));
}
}

TFImpresionPersonasABM::TFImpresionPersonasABM(const Dataset &personas)
{
    SetTitulo(QStringLiteral("Personas"));
    QuickRep1.SetDataset(personas);

    // The role shown stands where the period of the other lists goes.
    QRLabelPeriodo->Visible(false);
    qrlFechaDesde->Visible(false);
    QRLabelSeparador->Visible(false);
    qrlFechaHasta->Visible(false);
    const double ancho = QuickRep1.AnchoUtil();
    // Caption and text sit side by side at the right edge: the caption ends 53 mm from it, and the
    // text starts at 52 and runs to the edge.
    QRLMostrando = &QRBand1.Etiqueta({ancho - 73, 17, 20, 6}, QStringLiteral("Mostrando:"))
                        .Nombre(QStringLiteral("QRLMostrando"))
                        .Subrayado();
    QRLViendo = &QRBand1.Etiqueta({ancho - 52, 17, 52, 6}, QString()).Nombre(QStringLiteral("QRLViendo"));

    // These three columns meet edge to edge and end at 110 + 35 = 145. The phones come from two
    // fields, so their heading and cell are placed by hand from 146.
    AgregarColumna(0, 60, QStringLiteral("Nombre"), QStringLiteral("NombrePersona"));
    AgregarColumna(60, 50, QStringLiteral("Dirección"), QStringLiteral("Direccion"));
    AgregarColumna(110, 35, QStringLiteral("Localidad"), QStringLiteral("Localidad"));
    QRBand2.Etiqueta({146, 0.5, ancho - 147, 6}, QStringLiteral("Teléfonos")).Negrita();
    QRBand3.Calculado({146, 0, ancho - 147, 6}, Telefonos).Envolver();
}

void TFImpresionPersonasABM::SetViendo(const QString &texto)
{
    QRLViendo->texto = texto;
}
