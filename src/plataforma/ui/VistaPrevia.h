#pragma once
#include "plataforma/Informe.h"

#include <QDialog>
#include <QImage>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;

// Print preview of laid-out report pages: page navigation, zoom, print (the
// printer chosen through the printer service, ElegirImpresora) and "Guardar
// PDF" (the file name chosen through the file service,
// ElegirArchivoParaGuardar). Shown through Modal::Ejecutar, hooked in tests by
// the class name "VistaPrevia".
class VistaPrevia : public QDialog
{
    Q_OBJECT
public:
    VistaPrevia(PaginasInforme paginas, const QString &titulo, QWidget *padre = nullptr);
    ~VistaPrevia() override;

    // The name proposed by "Guardar PDF" (without folder); the title by default.
    void SetNombrePdf(const QString &nombre) { m_nombrePdf = nombre; }
    const QString &NombrePdf() const { return m_nombrePdf; }
    // The file name "Guardar PDF" proposes for a name: cleaned of characters a
    // file system refuses ("Informe" when nothing is left), ending in ".pdf"
    // once, whether or not the name already had it.
    static QString ArchivoPdfPropuesto(const QString &nombre);

    int CantidadPaginas() const { return int(m_paginas.size()); }
    int PaginaActual() const { return m_actual + 1; } // counted from 1
    void IrAPagina(int numero);                        // clamped to the pages there are
    void Primera() { IrAPagina(1); }
    void Anterior() { IrAPagina(PaginaActual() - 1); }
    void Siguiente() { IrAPagina(PaginaActual() + 1); }
    void Ultima() { IrAPagina(CantidadPaginas()); }

    static constexpr int ZoomMinimo = 25;
    static constexpr int ZoomMaximo = 400;
    int Zoom() const { return m_zoom; } // percent
    void SetZoom(int porcentaje);      // clamped to ZoomMinimo..ZoomMaximo
    void AumentarZoom();
    void ReducirZoom();

    // The printer is chosen through the printer service; false when cancelled or when
    // printing failed (the error is shown).
    bool Imprimir();
    // The file name is chosen through the file service (".pdf" added when missing);
    // false when cancelled or when the file could not be written (the error is
    // shown). The saved path is then GuardadoEn().
    bool GuardarPdf();
    const QString &GuardadoEn() const { return m_guardadoEn; }

    // The image shown for the current page.
    const QImage &ImagenActual() const { return m_imagen; }
    const PaginasInforme &Paginas() const { return m_paginas; }
    QString TextoPagina() const; // "Página X de Y"

    // Lays the report out and previews it modally. Layout errors are shown
    // and nothing is previewed; returns false then.
    static bool Mostrar(const Informe &informe, const QString &nombrePdf = {}, QWidget *padre = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void construir();
    void mostrarPagina();
    void actualizarAcciones();
    bool elegirImpresora(QPrinter &impresora);
    QString elegirArchivoPdf();

    PaginasInforme m_paginas;
    QString m_titulo;
    QString m_nombrePdf;
    QString m_guardadoEn;
    int m_actual = 0;
    int m_zoom = 100;
    QImage m_imagen;

    QScrollArea *m_scroll = nullptr;
    QLabel *m_lienzo = nullptr;
    QLabel *m_lbPagina = nullptr;
    QComboBox *m_cbZoom = nullptr;
    QAction *m_aPrimera = nullptr;
    QAction *m_aAnterior = nullptr;
    QAction *m_aSiguiente = nullptr;
    QAction *m_aUltima = nullptr;
    QAction *m_aImprimir = nullptr;
    QAction *m_aGuardarPdf = nullptr;
};

// Prints the report's pages on the printer chosen through the printer
// service, without preview. Errors are shown; false when cancelled or failed.
// Prints every page on the printer, each on its own sheet with the page's
// size and orientation (the printer's own margins are not added). Raises
// ErrorVardelia when the printer cannot start.
void ImprimirPaginas(QPrinter &impresora, const PaginasInforme &paginas, const QString &titulo = {});

bool ImprimirInforme(const Informe &informe, QWidget *padre = nullptr);
// The same for pages already laid out (several copies of a receipt printed
// as one job).
bool ImprimirPaginasInforme(const PaginasInforme &paginas, const QString &titulo, QWidget *padre = nullptr);
