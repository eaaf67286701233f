/*
 * Lays out and fills the printed form of a presupuesto in one of two layouts. A shared base strips
 * the inherited report's heading and footer, draws the customer block, sum, concept, total and
 * signature lines, and fills them by element name. Each layout's constructor decides where that
 * body starts and whether it has a locality row, and each supplies the wording of the amount. The
 * factory at the end picks the layout, builds it and only then hands it the data, because filling
 * needs the named elements to exist.
 */
#include "cash_sales/prints/ImpresionPresupuesto.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "cash_sales/engine/Presupuestos.h"

// ------------------------------------------------------------ base

TFImpresionPresupuestoBase::TFImpresionPresupuestoBase() : QRBandCuerpo(QuickRep1.Resumen())
{
    // The inherited heading and footer are not printed.
    for (ElementoInforme *e : {qrlEmpresa, QRSysData1, QRLabel1, QRLineaTitulo, QRImageLogo, QRLEmpresaFooter, QRPagina})
        e->Visible(false);
    // Hiding the footer's elements does not remove the band itself, so its top border and height
    // are cleared too.
    QRBandPie.bordes.arriba = false;
    QRBandPie.alto = 0;
    // Default report title; the generic layout replaces it in SetDatos, the FD one keeps it.
    QuickRep1.titulo = QStringLiteral("Presupuesto");
}

TFImpresionPresupuestoBase::~TFImpresionPresupuestoBase() = default;

// Adds the body below `y`, which works as a running cursor, so a skipped locality row moves up
// everything after it. From 31 with locality, the CUIT row falls at 49, the sum at 59, the concept
// at 67 and the band is 75 high; from 30 without it they fall at 42, 52, 60 and 68. Each call adds
// new elements, so a layout calls it once, in its constructor.
void TFImpresionPresupuestoBase::ArmarCuerpo(double y, bool conLocalidad)
{
    const double ancho = QuickRep1.AnchoUtil();
    auto rotulo = [this](double x, double yy, double w, const QString &texto) {
        QRBand1.Etiqueta({x, yy, w, 5}, texto).Negrita().Puntos(10);
    };
    // Creates an empty field whose name is the key SetTexto later looks up; renaming one here
    // without the other leaves it blank on paper.
    auto valor = [this](const char *nombre, double x, double yy, double w) {
        QRBand1.Etiqueta({x, yy, w, 5}, QString()).Nombre(QLatin1String(nombre)).Puntos(10);
    };
    rotulo(0, y, 22, QStringLiteral("Señor/es:"));
    // The name ends at ancho - 50, two units short of the date label.
    valor("QRLSenior", 23, y, ancho - 23 - 50);
    rotulo(ancho - 48, y, 14, QStringLiteral("Fecha:"));
    valor("QRLFecha", ancho - 33, y, 33);
    y += 6;
    rotulo(0, y, 22, QStringLiteral("Domicilio:"));
    valor("QRLDomicilio", 23, y, ancho - 23);
    y += 6;
    if (conLocalidad) {
        rotulo(0, y, 22, QStringLiteral("Localidad:"));
        valor("QRLLocalidad", 23, y, ancho - 23);
        y += 6;
    }
    rotulo(0, y, 22, QStringLiteral("CUIT:"));
    valor("QRLCuit", 23, y, 50);
    rotulo(80, y, 30, QStringLiteral("Categoría IVA:"));
    valor("QRLCondicionIva", 111, y, ancho - 111);
    y += 6;
    QRBand1.Linea({0, y + 1}, {ancho, y + 1});
    y += 4;
    rotulo(0, y, 50, QStringLiteral("Recibi(mos) la suma de :"));
    QRBand1.Memo({51, y, ancho - 51, 5}, QString()).Nombre(QStringLiteral("QRMSuma")).Puntos(10);
    y += 8;
    rotulo(0, y, 50, QStringLiteral("En concepto de :"));
    QRBand1.Memo({51, y, ancho - 51, 5}, QString()).Nombre(QStringLiteral("QRMConcepto")).Puntos(10);
    QRBand1.alto = y + 8;

    // The total and the signatures follow the concept, however long it grew.
    QRBandCuerpo.alto = 40;
    // Positions here are relative to the summary band, so they start again near 0.
    QRBandCuerpo.Etiqueta({ancho - 80, 4, 30, 7}, QStringLiteral("TOTAL :")).Negrita().Derecha().Puntos(12);
    QRBandCuerpo.Etiqueta({ancho - 48, 4, 48, 7}, QString())
        .Nombre(QStringLiteral("QRLTotal"))
        .Negrita()
        .Derecha()
        .Puntos(12);
    for (double x : {10.0, ancho - 75}) {
        QRBandCuerpo.Linea({x, 30}, {x + 65, 30}).Trazo(Qt::DotLine);
        QRBandCuerpo.Etiqueta({x, 31, 65, 5}, QStringLiteral("Firma y aclaración")).Centro().Puntos(9);
    }
}

// A name the layout lacks is skipped, which lets one SetDatos serve both layouts: the FD form has
// no QRLLocalidad, so the locality is dropped there.
void TFImpresionPresupuestoBase::SetTexto(const QString &nombre, const QString &texto)
{
    if (ElementoInforme *e = QuickRep1.Elemento(nombre))
        e->texto = texto;
}

// A missing element reads as an empty string, the same as an empty one. The cast only serves the
// lookup; nothing is modified.
QString TFImpresionPresupuestoBase::Texto(const QString &nombre) const
{
    ElementoInforme *e = const_cast<Informe &>(QuickRep1).Elemento(nombre);
    return e ? e->texto : QString();
}

// A missing element counts as not visible.
bool TFImpresionPresupuestoBase::Visible(const QString &nombre) const
{
    ElementoInforme *e = const_cast<Informe &>(QuickRep1).Elemento(nombre);
    return e && e->visible;
}

void TFImpresionPresupuestoBase::SetDatos(const DatosImpresionPresupuesto &d)
{
    SetTexto(QStringLiteral("QRLSenior"), d.nombre);
    SetTexto(QStringLiteral("QRLDomicilio"), d.direccion);
    SetTexto(QStringLiteral("QRLLocalidad"), d.localidad);
    SetTexto(QStringLiteral("QRLCuit"), d.cuit);
    SetTexto(QStringLiteral("QRLCondicionIva"), d.condicionIva);
    SetTexto(QStringLiteral("QRLFecha"), FormatearFecha(d.fecha));
    // The wording comes from the concrete layout's MontoEnLetras.
    SetTexto(QStringLiteral("QRMSuma"), QStringLiteral("Pesos ") + MontoEnLetras(d.total));
    // Blank parts are left out so that the concept gets no empty line: "Pintura " with an empty
    // detalleImportes prints just "Pintura".
    QStringList concepto;
    for (const QString &t : {d.detalle.trimmed(), d.detalleImportes.trimmed()})
        if (!t.isEmpty())
            concepto << t;
    SetTexto(QStringLiteral("QRMConcepto"), concepto.join(QLatin1Char('\n')));
    SetTexto(QStringLiteral("QRLTotal"), FormatearImporte(d.total, 2));
}

// ------------------------------------------------------------ generic

TFImpresionPresupuestoGenerico::TFImpresionPresupuestoGenerico()
{
    const double ancho = QuickRep1.AnchoUtil();
    // The header is built around the page centre: the agency's texts stop 12 units before it and
    // the title starts 12 after it, clear of the 14-wide box of the mark.
    const double centro = ancho / 2;
    // The agency on the left, the mark in the middle, the title on the right.
    QRBand1.Etiqueta({0, 0, centro - 12, 8}, EmpresaActual ? EmpresaActual->Nombre : QString())
        .Nombre(QStringLiteral("QRLEmpresa"))
        .Fuente(FamiliaInforme(), 14, true);
    // Without a current company the name is empty, but the "Tel: " prefix still prints.
    QRBand1.Etiqueta({0, 8, centro - 12, 5},
                     QStringLiteral("Tel: ") + (EmpresaActual ? EmpresaActual->telefonos : QString()))
        .Nombre(QStringLiteral("QRLTelefono"))
        .Puntos(9);
    // Takes its image from the inherited logo element, which the base constructor hid but which
    // still holds it; with no image this one is hidden as well.
    ElementoInforme &logo = QRBand1.Imagen({0, 14, 40, 12}, QRImageLogo->imagen).Nombre(QStringLiteral("QRLogo"));
    logo.Visible(!QRImageLogo->imagen.isNull());
    QRBand1.Recuadro({centro - 7, 0, 14, 12});
    QRBand1.Etiqueta({centro - 7, 0, 14, 12}, QStringLiteral("X"))
        .Nombre(QStringLiteral("QRLMarca"))
        .Centro()
        .Fuente(FamiliaInforme(), 22, true);
    QRBand1.Etiqueta({centro - 25, 13, 50, 5}, QStringLiteral("No válido como factura"))
        .Nombre(QStringLiteral("QRLNoValido"))
        .Centro()
        .Puntos(8);
    QRBand1.Etiqueta({centro + 12, 2, ancho - centro - 12, 9}, QStringLiteral("Presupuesto"))
        .Nombre(QStringLiteral("QRLTitulo"))
        .Derecha()
        .Fuente(FamiliaInforme(), 18, true);
    QRBand1.Linea({0, 28}, {ancho, 28});
    ArmarCuerpo(31, true);
}

void TFImpresionPresupuestoGenerico::SetDatos(const DatosImpresionPresupuesto &datos)
{
    // The base fills the common fields first; the title depends on incluirEnCaja, so the text set
    // at construction is replaced here, on the page and as the report's title alike.
    TFImpresionPresupuestoBase::SetDatos(datos);
    const QString titulo = Presupuestos::TituloImpresion(datos.incluirEnCaja);
    SetTexto(QStringLiteral("QRLTitulo"), titulo);
    QuickRep1.titulo = titulo;
}

QString TFImpresionPresupuestoGenerico::MontoEnLetras(const Importe &total) const
{
    return ImporteEnLetras(total);
}

// ------------------------------------------------------------ FD

TFImpresionPresupuestoFD::TFImpresionPresupuestoFD()
{
    // The form is pre-printed: the header starts below its own heading.
    ArmarCuerpo(30, false);
}

// Differs from the generic layout, which words the total with ImporteEnLetras.
QString TFImpresionPresupuestoFD::MontoEnLetras(const Importe &total) const
{
    return EnteroEnLetras(total);
}

// ------------------------------------------------------------ choice

std::unique_ptr<TFImpresionPresupuestoBase> CrearImpresionPresupuesto(int idFormatoImpPagoInq,
                                                                      const DatosImpresionPresupuesto &datos)
{
    std::unique_ptr<TFImpresionPresupuestoBase> r;
    switch (Presupuestos::FormatoDeImpresion(idFormatoImpPagoInq)) {
    case Presupuestos::Formato::Generico:
        r = std::make_unique<TFImpresionPresupuestoGenerico>();
        break;
    case Presupuestos::Formato::FD:
        r = std::make_unique<TFImpresionPresupuestoFD>();
        break;
    // No layout for this format: the result is a null pointer, which the caller must check before
    // using it.
    case Presupuestos::Formato::NoDisponible:
        return r;
    }
    r->SetDatos(datos);
    return r;
}
