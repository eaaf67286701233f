#pragma once
#include "plataforma/Informe.h"

#include <QString>

class QWidget;

// The base of the banded print forms (receipts, data sheets, lists): an A4
// portrait report with 10 mm margins, Liberation Sans 10, whose title band
// carries the agency's name at the top left, "Fecha de Emisión: " with the
// print date and time at the top right, the agency's logo under it when its
// file is on this computer, and the print's title with a line under it. The
// page footer carries the agency's data (QRLEmpresaFooter) and the page
// number. Create it only after login (it reads EmpresaActual).
//
// A descendant adds its bands and elements to QuickRep1, sets the title
// (QRLabel1) and the data source, then previews, prints or saves it as PDF.
class TQBaseImp
{
public:
    TQBaseImp();
    virtual ~TQBaseImp();
    TQBaseImp(const TQBaseImp &) = delete;
    TQBaseImp &operator=(const TQBaseImp &) = delete;

    Informe QuickRep1;
    // The title band, printed once at the top of the first page.
    Banda &QRBand1;
    // The page footer.
    Banda &QRBandPie;
    ElementoInforme *qrlEmpresa = nullptr;       // the agency's name
    ElementoInforme *QRSysData1 = nullptr;       // "Fecha de Emisión: " + date and time
    ElementoInforme *QRLabel1 = nullptr;         // the print's title, "Titulo Impresión"
    ElementoInforme *QRLineaTitulo = nullptr;    // the line under the title
    ElementoInforme *QRImageLogo = nullptr;      // the agency's logo (hidden without one)
    ElementoInforme *QRLEmpresaFooter = nullptr; // name, address, phones and e-mail of the agency
    ElementoInforme *QRPagina = nullptr;         // "Página X de Y"

    void SetTitulo(const QString &titulo);
    // A4 landscape: the heading and footer stretch to the wider page (the
    // elements that start at the left margin grow, the others move right).
    // Call it before adding bands of your own.
    void ApaisarPagina();

    // Lays the print out.
    PaginasInforme Maquetar() const;
    // Preview with print and "Guardar PDF" (the name proposed for the PDF:
    // `nombrePdf`, the title when empty). False when the layout failed (the
    // error is shown).
    bool Previsualizar(const QString &nombrePdf = {}, QWidget *padre = nullptr) const;
    // Prints on the printer chosen through the printer service.
    bool Imprimir(QWidget *padre = nullptr) const;
    // Writes the PDF file; returns the number of pages. Raises ErrorArchivo
    // or ErrorVardelia.
    int GuardarPdf(const QString &ruta) const;

    // The footer line of the current agency: name, address, phones, e-mail,
    // the parts that are not empty joined by " - ".
    static QString DatosEmpresaPie();

protected:
    // Fills the agency's name, logo and footer from EmpresaActual (run by the
    // constructor; descendants call it again after changing the agency).
    virtual void FormCreate();
};
