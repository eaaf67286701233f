#pragma once
#include "plataforma/Informe.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

class QIODevice;
class QPainter;

// The one drawing routine of the report layer: laid-out pages (Informe::
// Maquetar) drawn on a printer, a PDF file or an image. Every device gets the
// same lines and positions; only the resolution changes.

// Draws a page with the painter. The painter's device has `pxPorMm` device
// pixels per mm and its origin at the page's top-left corner; fonts are
// resolved at the device's own resolution, which must match pxPorMm.
void DibujarPagina(QPainter &p, const PaginaMaquetada &pagina, double pxPorMm);

// The page on a white image at `dpi` dots per inch.
QImage RenderizarPagina(const PaginaMaquetada &pagina, double dpi = 96);
std::vector<QImage> RenderizarPaginas(const PaginasInforme &paginas, double dpi = 96);

// The page size and orientation of a laid-out page, without margins.
QPageLayout DisenoDePagina(const PaginaMaquetada &pagina);

// Writes the pages as a PDF document on the device (open for writing).
// Returns the number of pages written; raises ErrorArchivo on failure.
int EscribirPdf(QIODevice &destino, const PaginasInforme &paginas, const QString &titulo = {});
// The PDF document in memory (attachments).
QByteArray GenerarPdf(const PaginasInforme &paginas, const QString &titulo = {});
// Writes the PDF file through a temporary file renamed at the end, so a failure
// leaves an existing file as it was. Returns the number of pages written;
// raises ErrorArchivo when the file cannot be written.
int GuardarPdf(const QString &ruta, const PaginasInforme &paginas, const QString &titulo = {});
