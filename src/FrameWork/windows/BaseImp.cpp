/*
 * Builds the frame shared by printed reports: a title band with agency name, issue date, logo and
 * title, and a page footer with agency data and page number. The constructor lays both out on an
 * A4 portrait page and FormCreate fills them from EmpresaActual. ApaisarPagina and SetTitulo then
 * adjust the report, and the same QuickRep1 is previewed, printed or saved as PDF.
 */
#include "FrameWork/windows/BaseImp.h"

#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Carpetas.h"
#include "plataforma/InformeDibujo.h"
#include "plataforma/ui/VistaPrevia.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// The logo file of the agency: a stored file name under the data folder (or
// the absolute path of older installations).
QImage logoEmpresa()
{
    const QString ruta = EmpresaActual ? EmpresaActual->rutaLogo.trimmed() : QString();
    if (ruta.isEmpty())
        return {};
    // A relative name is resolved through RutaSegura, and an empty result counts as having no
    // logo, as does a path that is not an existing file.
    const QString archivo = QDir::isAbsolutePath(ruta) ? ruta : Carpetas::RutaSegura(Carpetas::Datos(), ruta);
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        return {};
    return QImage(archivo);
}

}

// Both bands come from QuickRep1, so it has to be declared before them in the class: members are
// initialised in declaration order.
TQBaseImp::TQBaseImp() : QRBand1(QuickRep1.Titulo()), QRBandPie(QuickRep1.PiePagina())
{
    QuickRep1.tamanoPagina = QPageSize(QPageSize::A4);
    QuickRep1.orientacion = QPageLayout::Portrait;
    QuickRep1.margenes = QMarginsF(10, 10, 10, 10);
    QuickRep1.encabezadoEnPrimeraPagina = true;
    QuickRep1.pieEnUltimaPagina = true;

    // Read after page size, orientation and margins are set, since the positions below derive from
    // it. With a width of 190, the agency name spans 0 to 118 and the date 120 to 190.
    const double ancho = QuickRep1.AnchoUtil();
    QRBand1.alto = 25;
    qrlEmpresa = &QRBand1.Etiqueta({0, 0, ancho - 72, 8}, QString()).Nombre(QStringLiteral("qrlEmpresa"));
    qrlEmpresa->Fuente(QStringLiteral("Liberation Sans"), 14, true, true);
    QRSysData1 = &QRBand1.Sistema({ancho - 70, 0, 70, 6}, DatoSistema::FechaHora, QStringLiteral("Fecha de Emisión: %1"))
                      .Nombre(QStringLiteral("QRSysData1"))
                      .Derecha();
    QRSysData1->Puntos(9);
    QRImageLogo = &QRBand1.Imagen({ancho - 40, 6.5, 40, 10}, QImage()).Nombre(QStringLiteral("QRImageLogo"));
    QRImageLogo->Visible(false);
    // A long title goes on in a second line, moving down what is under it.
    QRLabel1 = &QRBand1.Etiqueta({0, 17, ancho, 6}, QStringLiteral("Título Impresión")).Nombre(QStringLiteral("QRLabel1"));
    QRLabel1->Fuente(QStringLiteral("Liberation Sans"), 12, true);
    QRLabel1->Envolver();
    QRLineaTitulo = &QRBand1.Linea({0, 24}, {ancho, 24}).Nombre(QStringLiteral("QRLineaTitulo"));

    QRBandPie.alto = 7;
    QRBandPie.bordes.arriba = true;
    QRLEmpresaFooter = &QRBandPie.Etiqueta({0, 1, ancho - 32, 5}, QString()).Nombre(QStringLiteral("QRLEmpresaFooter"));
    QRLEmpresaFooter->Puntos(8);
    QRPagina = &QRBandPie.Sistema({ancho - 30, 1, 30, 5}, DatoSistema::PaginaDeTotal).Nombre(QStringLiteral("QRPagina")).Derecha();
    QRPagina->Puntos(8);

    // Qualified with the class, so a derived class's own FormCreate is not run from here.
    TQBaseImp::FormCreate();
}

TQBaseImp::~TQBaseImp() = default;

void TQBaseImp::ApaisarPagina()
{
    if (QuickRep1.orientacion == QPageLayout::Landscape)
        return;
    // The old width must be taken before the orientation changes. If it goes from 190 to 277,
    // delta is 87.
    const double antes = QuickRep1.AnchoUtil();
    QuickRep1.orientacion = QPageLayout::Landscape;
    const double delta = QuickRep1.AnchoUtil() - antes;
    for (Banda *b : {&QRBand1, &QRBandPie})
        for (ElementoInforme &e : b->elementos) {
            // Elements starting at the left edge are stretched and the others keep their width and
            // move right: with delta 87, the date at 120 goes to 207 and still ends at the margin,
            // 277. Other bands are not adjusted.
            if (e.rect.left() < 0.01)
                e.rect.setWidth(e.rect.width() + delta);
            else
                e.rect.translate(delta, 0);
        }
}

void TQBaseImp::FormCreate()
{
    qrlEmpresa->texto = EmpresaActual ? EmpresaActual->Nombre : QString();
    QRLEmpresaFooter->texto = DatosEmpresaPie();
    const QImage logo = logoEmpresa();
    QRImageLogo->imagen = logo;
    // An image file that cannot be decoded also gives a null QImage, so the logo stays hidden then
    // too.
    QRImageLogo->Visible(!logo.isNull());
}

QString TQBaseImp::DatosEmpresaPie()
{
    if (!EmpresaActual)
        return {};
    QStringList partes;
    auto agregar = [&](const QString &prefijo, const QString &valor) {
        // Blank values are dropped with their prefix, leaving no stray separator: name "A", no
        // address, telephone " 123 " and no email give "A - Tel.: 123".
        if (!valor.trimmed().isEmpty())
            partes << prefijo + valor.trimmed();
    };
    agregar(QString(), EmpresaActual->Nombre);
    agregar(QString(), EmpresaActual->direccion);
    agregar(QStringLiteral("Tel.: "), EmpresaActual->telefonos);
    agregar(QString(), EmpresaActual->email);
    return partes.join(QStringLiteral(" - "));
}

void TQBaseImp::SetTitulo(const QString &titulo)
{
    QRLabel1->texto = titulo;
    // Besides the printed label, this sets the title that Previsualizar falls back on for an empty
    // PDF name and that GuardarPdf passes on.
    QuickRep1.titulo = titulo;
}

PaginasInforme TQBaseImp::Maquetar() const
{
    return QuickRep1.Maquetar();
}

bool TQBaseImp::Previsualizar(const QString &nombrePdf, QWidget *padre) const
{
    return VistaPrevia::Mostrar(QuickRep1, nombrePdf.isEmpty() ? QuickRep1.titulo : nombrePdf, padre);
}

bool TQBaseImp::Imprimir(QWidget *padre) const
{
    return ImprimirInforme(QuickRep1, padre);
}

int TQBaseImp::GuardarPdf(const QString &ruta) const
{
    // The leading :: is needed because the member of the same name hides the global function.
    return ::GuardarPdf(ruta, QuickRep1.Maquetar(), QuickRep1.titulo);
}
