/*
 * Turns the plain print form into a list layout. The constructor makes room for the period in the
 * title band and frames the three bands a list needs; AgregarColumna then fills the header and
 * detail bands one column at a time. The period shows placeholder dates until SetRangoFechas
 * replaces them.
 */
#include "FrameWork/windows/BaseImpInformes.h"

#include "FrameWork/functions/FuncionesFecha.h"

TQBaseImpInformes::TQBaseImpInformes()
    : QRBand2(QuickRep1.EncabezadoColumnas()), QRBand3(QuickRep1.Detalle()), QRBand4(QuickRep1.Resumen())
{
    // Positions are measured from the right edge: on a usable width of 190 mm the title shrinks to
    // 115 mm and "Período:" starts at 117 mm, so the two don't overlap.
    const double ancho = QuickRep1.AnchoUtil();
    QRBand1.alto = 27;
    QRLabel1->rect.setWidth(ancho - 75);
    QRLabelPeriodo = &QRBand1.Etiqueta({ancho - 73, 17, 17, 6}, QStringLiteral("Período:"))
                          .Nombre(QStringLiteral("QRLabelPeriodo"))
                          .Subrayado();
    qrlFechaDesde = &QRBand1.Etiqueta({ancho - 55, 17, 24, 6}, QStringLiteral("00/00/0000"))
                         .Nombre(QStringLiteral("qrlFechaDesde"));
    QRLabelSeparador = &QRBand1.Etiqueta({ancho - 31, 17, 5, 6}, QStringLiteral(" _ ")).Nombre(QStringLiteral("QRLabelSeparador"));
    qrlFechaHasta = &QRBand1.Etiqueta({ancho - 25, 17, 25, 6}, QStringLiteral("00/00/0000"))
                         .Nombre(QStringLiteral("qrlFechaHasta"));
    QRLineaTitulo->rect = QRectF(QPointF(0, 25), QPointF(ancho, 25));

    QRBand2.alto = 7;
    QRBand2.bordes = BordesBanda::Todos();
    QRBand3.alto = 6;
    QRBand3.bordes = BordesBanda::Laterales();
    QRBand4.alto = 7;
    QRBand4.bordes = BordesBanda::Todos();
}

void TQBaseImpInformes::SetRangoFechas(const QDate &desde, const QDate &hasta)
{
    qrlFechaDesde->texto = FormatearFecha(desde);
    qrlFechaHasta->texto = FormatearFecha(hasta);
}

ElementoInforme &TQBaseImpInformes::AgregarColumna(double x, double ancho, const QString &titulo,
                                                   const QString &campo, FormatoValor formato, bool derecha)
{
    // A title longer than its column goes on in a second line; amounts and
    // numbers keep to one line, texts wrap and their row grows.
    ElementoInforme &t = QRBand2.Etiqueta({x + 1, 0.5, ancho - 2, 6}, titulo).Negrita();
    ElementoInforme &c = QRBand3.Campo({x + 1, 0, ancho - 2, 6}, campo, std::move(formato));
    if (derecha) {
        t.Derecha();
        c.Derecha();
    } else {
        c.Envolver();
    }
    t.Envolver();
    return c;
}
