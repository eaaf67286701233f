#include "apoyo/BaseDePrueba.h"
#include "plataforma/Informe.h"
#include "plataforma/ui/ServiciosUI.h"
#include "plataforma/ui/VistaPrevia.h"

#include <QAction>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class MensajesDeVistaPrevia : public ServicioMensajes
{
public:
    explicit MensajesDeVistaPrevia(QStringList *destino) : m_destino(destino) {}
    int Mostrar(Tipo, const QString &texto, const QString &) override
    {
        *m_destino << texto;
        return Aceptar;
    }

private:
    // Borrowed, not owned: the list belongs to the fixture and must outlive this service.
    QStringList *m_destino;
};

// The printer "chosen" writes a PDF file; `desde`/`hasta` set a page range.
class ImpresoraPdfVistaPrevia : public ServicioImpresoras
{
public:
    QString ruta;
    // Zero in `desde` means no range. Only `desde` is tested, so `hasta` has to be set along with
    // it.
    int desde = 0, hasta = 0;
    bool aceptar = true;
    int veces = 0;
    bool Elegir(QPrinter &p, QWidget *) override
    {
        // Counted before the refusal below, so a cancelled choice counts as a call too.
        ++veces;
        if (!aceptar)
            return false;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(ruta);
        if (desde > 0) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(desde, hasta);
        }
        return true;
    }
};

// Answers the save dialog with `elegido` and records what was proposed.
class ArchivosGuionVistaPrevia : public ServicioArchivos
{
public:
    QString elegido, propuesto, filtro, sufijo;
    // An empty path is what a cancelled dialog gives; the tests here script only the save dialog.
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &p, const QString &f,
                              const QString &s) override
    {
        propuesto = p;
        filtro = f;
        sufijo = s;
        return elegido;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
};

// Four pages: a detail band of 60 mm over 16 rows, four to a page.
PaginasInforme cuatroPaginas()
{
    Informe inf;
    inf.titulo = "Prueba";
    // Rows arrive counted from 0 and are shown from 1, so row 0 reads "Fila 1" and row 15 "Fila
    // 16". The field name is ignored: every field of the row would get the same text.
    inf.SetFuente(16, [](int fila, const QString &) { return QVariant(QString("Fila %1").arg(fila + 1)); });
    inf.Detalle().alto = 60;
    inf.Detalle().Campo({0, 0, 100, 10}, "x").Nombre("fila");
    return inf.Maquetar();
}

// Counts the page objects by searching the raw bytes, so it depends on their dictionaries not
// being inside compressed streams. Latin-1 turns each byte into one character, which lets binary
// content pass through the search. The lookahead skips "/Type /Pages", the node that groups the
// pages and would add one to the count. A file that can't be opened gives -1, which no expected
// count equals.
int contarPaginasPdf(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

class InformeVistaPreviaTest : public CarpetaDePrueba
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the services installed below are the ones left in force.
        CarpetaDePrueba::SetUp();
        ServicioMensajes::Reemplazar(std::make_unique<MensajesDeVistaPrevia>(&mensajes));
        auto imp = std::make_unique<ImpresoraPdfVistaPrevia>();
        // The raw pointer is taken before the move, which leaves `imp` empty. The service registry
        // owns the object; the tests only use the pointer to script it.
        impresora = imp.get();
        ServicioImpresoras::Reemplazar(std::move(imp));
        auto arch = std::make_unique<ArchivosGuionVistaPrevia>();
        archivos = arch.get();
        ServicioArchivos::Reemplazar(std::move(arch));
    }
    void TearDown() override
    {
        // From here on `impresora` and `archivos` must not be used, as their services have been
        // taken out.
        ServicioImpresoras::Reemplazar(nullptr);
        ServicioArchivos::Reemplazar(nullptr);
        CarpetaDePrueba::TearDown();
    }
    QStringList mensajes;
    ImpresoraPdfVistaPrevia *impresora = nullptr;
    ArchivosGuionVistaPrevia *archivos = nullptr;
};

} // namespace

TEST_F(InformeVistaPreviaTest, NavegacionYZoom)
{
    VistaPrevia v(cuatroPaginas(), "Prueba");
    ASSERT_EQ(v.CantidadPaginas(), 4);
    EXPECT_EQ(v.PaginaActual(), 1);
    EXPECT_EQ(v.TextoPagina(), "Página 1 de 4");
    // Actions are looked up by object name: renaming one in the window makes this lookup return
    // null and the test crash rather than fail.
    EXPECT_FALSE(v.findChild<QAction *>("AAnterior")->isEnabled());

    v.Siguiente();
    v.Siguiente();
    EXPECT_EQ(v.PaginaActual(), 3);
    v.Ultima();
    EXPECT_EQ(v.TextoPagina(), "Página 4 de 4");
    EXPECT_FALSE(v.findChild<QAction *>("ASiguiente")->isEnabled());
    v.Siguiente();
    EXPECT_EQ(v.PaginaActual(), 4) << "clamped at the last page";
    // Pages count from 1, so anything below goes to page 1. The action is then triggered by itself
    // to prove that the button, and not just the method, moves the page.
    v.IrAPagina(-3);
    EXPECT_EQ(v.PaginaActual(), 1);
    v.findChild<QAction *>("ASiguiente")->trigger();
    EXPECT_EQ(v.PaginaActual(), 2);

    // Measured before any zoom change, as the base for the comparison: one step goes from 100 to
    // 125, so the width must grow by 1.25. The margin of 2 pixels absorbs rounding.
    const QSize a100 = v.ImagenActual().size();
    EXPECT_FALSE(v.ImagenActual().isNull());
    v.AumentarZoom();
    EXPECT_EQ(v.Zoom(), 125);
    EXPECT_NEAR(v.ImagenActual().width(), a100.width() * 1.25, 2);
    v.SetZoom(1000);
    EXPECT_EQ(v.Zoom(), VistaPrevia::ZoomMaximo);
    v.SetZoom(1);
    EXPECT_EQ(v.Zoom(), VistaPrevia::ZoomMinimo);
    v.ReducirZoom();
    EXPECT_EQ(v.Zoom(), VistaPrevia::ZoomMinimo);
}

TEST_F(InformeVistaPreviaTest, GuardarPdfConElNombreElegido)
{
    VistaPrevia v(cuatroPaginas(), "Prueba");
    // The colon and the slash each become an underscore, while the space stays: "Recibo: 12/3" is
    // proposed as "Recibo_ 12_3.pdf".
    v.SetNombrePdf("Recibo: 12/3");
    const QString elegido = QDir(Raiz()).filePath("informe");
    archivos->elegido = elegido;
    ASSERT_TRUE(v.GuardarPdf());
    EXPECT_EQ(QFileInfo(archivos->propuesto).fileName(), "Recibo_ 12_3.pdf") << "the proposed name is a valid file name";
    EXPECT_EQ(archivos->sufijo, "pdf");
    // The chosen name had no extension, so the window adds it and reports the path really written.
    EXPECT_EQ(v.GuardadoEn(), elegido + ".pdf");
    EXPECT_EQ(contarPaginasPdf(elegido + ".pdf"), 4);
    EXPECT_TRUE(mensajes.isEmpty());

    // A name already ending in ".PDF" is kept as it is.
    archivos->elegido = QDir(Raiz()).filePath("otro.PDF");
    ASSERT_TRUE(v.GuardarPdf());
    EXPECT_EQ(v.GuardadoEn(), archivos->elegido);

    // Cancelled: nothing written.
    archivos->elegido.clear();
    // The file of the first save is removed, so that finding it again could only mean that the
    // cancelled save wrote it.
    QFile::remove(elegido + ".pdf");
    EXPECT_FALSE(v.GuardarPdf());
    EXPECT_FALSE(QFileInfo::exists(elegido + ".pdf"));

    // A folder that does not exist: the error is shown, false returned.
    archivos->elegido = QDir(Raiz()).filePath("no-existe/x.pdf");
    EXPECT_FALSE(v.GuardarPdf());
    // The list was empty after the first save, so the single message also shows that cancelling
    // says nothing.
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].contains("No se pudo crear el archivo")) << mensajes[0].toStdString();
}

TEST_F(InformeVistaPreviaTest, ImprimirEnLaImpresoraElegida)
{
    VistaPrevia v(cuatroPaginas(), "Prueba");
    impresora->ruta = QDir(Raiz()).filePath("impresora.pdf");
    ASSERT_TRUE(v.Imprimir());
    EXPECT_EQ(impresora->veces, 1);
    EXPECT_EQ(contarPaginasPdf(impresora->ruta), 4);

    // A page range chosen with the printer.
    impresora->desde = 2;
    impresora->hasta = 3;
    ASSERT_TRUE(v.Imprimir());
    // The second print goes to the same path, and pages 2 to 3 leave two pages: the file is
    // replaced, not added to.
    EXPECT_EQ(contarPaginasPdf(impresora->ruta), 2);

    impresora->aceptar = false;
    EXPECT_FALSE(v.Imprimir());
    EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(InformeVistaPreviaTest, MostrarPasaPorElEjecutorModal)
{
    Informe inf;
    inf.titulo = "Comprobante";
    inf.Detalle().Etiqueta({0, 0, 50, 5}, "RECIBO");
    int vistas = 0;
    // The hook runs in place of the modal loop and receives the dialog ready to show. The cast is
    // valid because the hook is registered under the name of that class.
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        ++vistas;
        auto &v = static_cast<VistaPrevia &>(d);
        EXPECT_EQ(v.CantidadPaginas(), 1);
        EXPECT_EQ(v.NombrePdf(), "ReciboGenerico");
        EXPECT_EQ(v.Paginas()[0].Textos(), QStringList({"RECIBO"}));
        // Mostrar returns true even though the dialog is rejected: its result tells that the
        // preview was shown, not how it was closed.
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(VistaPrevia::Mostrar(inf, "ReciboGenerico"));
    EXPECT_EQ(vistas, 1);

    // A layout error is shown and nothing is previewed.
    inf.Detalle().CodigoBarras({0, 10, 80, 15}, Simbologia::Entrelazado2de5, "12A4");
    // This symbology encodes digits only, so the letter in "12A4" makes the layout fail before any
    // window is opened and the hook's count stays at 1.
    EXPECT_FALSE(VistaPrevia::Mostrar(inf));
    EXPECT_EQ(vistas, 1);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].contains("Interleaved 2 de 5")) << mensajes[0].toStdString();
}

TEST_F(InformeVistaPreviaTest, ImprimirSinVistaPrevia)
{
    Informe inf;
    inf.Detalle().Etiqueta({0, 0, 50, 5}, "RECIBO");
    impresora->ruta = QDir(Raiz()).filePath("directo.pdf");
    // With no data source set, the detail band is still laid out once, which gives the single page
    // expected.
    EXPECT_TRUE(ImprimirInforme(inf));
    EXPECT_EQ(contarPaginasPdf(impresora->ruta), 1);
    impresora->aceptar = false;
    EXPECT_FALSE(ImprimirInforme(inf));
}
