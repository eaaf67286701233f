/*
 * Holds what the owner receipt layouts share: the A4 report, the named labels in its title and
 * footer bands, the margins and the assembly of a print run. A layout is filled through
 * SetEncabezado and SetTotal, then its pages come from Imprimir, or from PaginasDeImpresion when
 * duplicates may be wanted. The free function at the end chooses which layout to create and
 * whether to ask for copies.
 */
#include "owners/prints/ImpresionPagoPropBase.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/ui/VistaPrevia.h"

// The bands are references into the report, which the class declares first so that it exists when
// they are bound. The closing FormCreate call runs this class's version even for a derived layout,
// since virtual calls in a constructor do not reach overrides.
TFImpresionPagoPropBase::TFImpresionPagoPropBase()
    : QRBand1(QRImpresionPagoInq.Titulo()), QRBand3(QRImpresionPagoInq.PiePagina())
{
    QRImpresionPagoInq.tamanoPagina = QPageSize(QPageSize::A4);
    QRImpresionPagoInq.orientacion = QPageLayout::Portrait;
    QRImpresionPagoInq.titulo = QStringLiteral("Recibo");

    QRBand1.alto = 60;
    QRLSenior = &Etiqueta(QRBand1, "QRLSenior", {30, 20, 110, 5});
    QRLDomicilio = &Etiqueta(QRBand1, "QRLDomicilio", {30, 25, 110, 5});
    QRLLocalidad = &Etiqueta(QRBand1, "QRLLocalidad", {30, 30, 110, 5});
    QRLCuit = &Etiqueta(QRBand1, "QRLCuit", {30, 35, 60, 5});
    QRLDia = &Etiqueta(QRBand1, "QRLDia", {150, 10, 10, 5});
    QRLMes = &Etiqueta(QRBand1, "QRLMes", {160, 10, 10, 5});
    QRLAnio = &Etiqueta(QRBand1, "QRLAnio", {170, 10, 15, 5});
    // The base's captions and date boxes are the layouts' to print or not.
    for (const char *n : {"QRLDia", "QRLMes", "QRLAnio"})
        QRBand1.Elemento(QString::fromLatin1(n))->Visible(false);

    QRBand3.alto = 20;
    QRLTotal = &Etiqueta(QRBand3, "QRLTotal", {140, 5, 50, 6});
    QRLTotal->Negrita().Derecha();
    FormCreate();
}

TFImpresionPagoPropBase::~TFImpresionPagoPropBase() = default;

// A negative setting counts as 0. The right margin stays 10 mm, so a left setting of 10 leaves 210
// - 20 = 190 mm, the kAncho of the layouts.
void TFImpresionPagoPropBase::FormCreate()
{
    // Whole millimetres; 0 prints at the page's edge.
    QRImpresionPagoInq.margenes = QMarginsF(std::max(0, ParametrosEmpresa.MargenleftImpProp),
                                            std::max(0, ParametrosEmpresa.MargenTopImpProp), 10, 10);
}

ElementoInforme &TFImpresionPagoPropBase::Etiqueta(Banda &banda, const QString &nombre, const QRectF &rect,
                                                   const QString &texto)
{
    return banda.Etiqueta(rect, texto).Nombre(nombre);
}

void TFImpresionPagoPropBase::SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha,
                                            const QString &localidad, const QString &cuit, const QString &,
                                            const QString &)
{
    // An invalid date leaves the three boxes empty.
    QRLDia->texto = fecha.isValid() ? QString::number(fecha.day()) : QString();
    QRLMes->texto = fecha.isValid() ? QString::number(fecha.month()) : QString();
    QRLAnio->texto = fecha.isValid() ? QString::number(fecha.year()) : QString();
    QRLSenior->texto = senior;
    QRLDomicilio->texto = domicilio;
    QRLLocalidad->texto = localidad;
    QRLCuit->texto = cuit;
}

void TFImpresionPagoPropBase::SetTotal(const QString &texto)
{
    QRLTotal->texto = texto;
}

PaginasInforme TFImpresionPagoPropBase::Maquetar() const
{
    return QRImpresionPagoInq.Maquetar();
}

PaginasInforme TFImpresionPagoPropBase::Imprimir()
{
    return Maquetar();
}

PaginasInforme TFImpresionPagoPropBase::ImprimirOriginal()
{
    return Maquetar();
}

PaginasInforme TFImpresionPagoPropBase::ImprimirDuplicado()
{
    return Maquetar();
}

// Each duplicate is laid out anew, so an override can mark it. With copies, duplicados 2 gives
// three sets of pages and 0 or less just the original; without copies the number is ignored.
PaginasInforme TFImpresionPagoPropBase::PaginasDeImpresion(bool conCopias, int duplicados)
{
    if (!conCopias)
        return Imprimir();
    PaginasInforme paginas = ImprimirOriginal();
    for (int i = 0; i < duplicados; ++i) {
        PaginasInforme copia = ImprimirDuplicado();
        paginas.insert(paginas.end(), std::make_move_iterator(copia.begin()), std::make_move_iterator(copia.end()));
    }
    return paginas;
}

bool TFImpresionPagoPropBase::VistaPrevia(const QString &nombrePdf, QWidget *padre) const
{
    return ::VistaPrevia::Mostrar(QRImpresionPagoInq, nombrePdf, padre);
}

// ------------------------------------------------------------- layout choice

EleccionReciboPropietario ElegirReciboPropietario(int idFormato, bool unSoloAlquiler, bool detalleLibre,
                                                  bool paraMail, bool conCopias)
{
    switch (idFormato) {
    case 6:
        return {"TFImpresionPagoPropGenericoDoble", conCopias};
    case 7:
        return {"TFImpresionPagoPropFF", conCopias};
    case 8:
        return {"TFImpresionPagoPropFG", conCopias};
    // One rent on paper with copies asked for gives the unified layout and false: that sheet
    // already carries the duplicate, so PaginasDeImpresion must lay it out once. The mailed
    // receipt keeps the caller's conCopias.
    case 10:
        if (unSoloAlquiler || detalleLibre)
            return paraMail ? EleccionReciboPropietario{"TFImpresionPagoPropGenerico2", conCopias}
                            : EleccionReciboPropietario{"TFImpresionPagoPropGenericoDobleUnificado", false};
        return {"TFImpresionPagoPropGenericoDoble", conCopias};
    case 11:
        if (unSoloAlquiler)
            return {"TFImpresionPagoPropDobleFAUnificado", false};
        return {"TFImpresionPagoPropDobleFA", conCopias};
    case 12:
        if (unSoloAlquiler)
            return {"TFImpresionPagoPropGenerico2", conCopias};
        return {"TFImpresionPagoPropGenericoDoble", conCopias};
    default:
        return {"TFImpresionPagoPropGenerico", conCopias};
    }
}
