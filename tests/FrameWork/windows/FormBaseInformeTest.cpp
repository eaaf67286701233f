/*
 * Opens a report descendant over a table of movements and checks its rows, its total, its
 * spreadsheet and its print. The fixture fixes the clock, the current company and the file
 * chooser, so default dates, headings and saved paths are known beforehand. Tests insert
 * movements, open the window through Abrir, which also loads the rows, and then run its actions.
 * Dialogs that come up on the way are handled by hooks registered before the action that opens
 * them.
 */
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/BusquedaEnGrillaInforme.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/LectorXLS.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "plataforma/Migraciones.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/VistaPrevia.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Amounts are stored as whole ten-thousandths: 12345000 is shown as "1.234,50". A null gives an
// empty text, not a zero.
QString importe(const QVariant &v)
{
    return v.isNull() ? QString() : FormatearImporte(Importe::DesdeVariant(v), 2);
}

// A report of the test's movements, as a descendant writes one, with its
// list print.
class InformeMovimientos : public TFFormBaseInforme
{
public:
    InformeMovimientos()
    {
        // Sorting by idMov after fecha fixes the order of movements of the same day, which the
        // tests compare row by row.
        qInforme->SetSQL("SELECT idMov, fecha, concepto, cantidad, importe, nota FROM PruebaMovimientos\n"
                         "WHERE __FILTRO_DE_BUSQUEDA__ AND fecha >= :FechaDesde AND fecha <= :FechaHasta\n"
                         "AND idEmpresa = :idEmpresa ORDER BY fecha, idMov");
        DatasetModelo *m = DBSGInforme->Modelo();
        m->SetTitulo("idMov", "Número");
        m->SetTitulo("fecha", "Fecha");
        m->SetFormato("fecha", FormatoColumna::Fecha);
        m->SetTitulo("concepto", "Concepto");
        m->SetTitulo("cantidad", "Cantidad");
        m->SetTitulo("importe", "Importe");
        m->SetFormato("importe", FormatoColumna::Importe);
        m->SetTitulo("nota", "  "); // no title: not exported
    }
    void AConfigurarInformeExecute() override
    {
        // The lists are assigned, not appended to, so configuring the window again still leaves a
        // single search field.
        CamposBusqueda = {"concepto"};
        DescripcionesBusqueda = {"Concepto"};
        SetCampoBusqueda("concepto");
        SetNombreListado("Listado de movimientos");
        OcultarColumna("idMov");
    }
    void AProcesarExecute() override
    {
        qInforme->SetParametro("idEmpresa", 1);
        TFFormBaseInforme::AProcesarExecute();
        // The total adds up the rows the dataset holds after the base call, so it has to be worked
        // out after it.
        lbTotal->setText(importe(QVariant::fromValue(TotalImporte())));
    }
    // Adds the stored integers, so no rounding gets in; a null amount converts to 0 and leaves the
    // sum as it was.
    qint64 TotalImporte() const
    {
        qint64 t = 0;
        for (int f = 0; f < qInforme->CantidadFilas(); ++f)
            t += qInforme->Valor(f, "importe").toLongLong();
        return t;
    }
    void AImprimirExecute() override
    {
        TQBaseImpInformes imp;
        imp.SetTitulo("Listado de movimientos");
        imp.SetRangoFechas(FechaDesde(), FechaHasta());
        imp.QuickRep1.SetDataset(*qInforme);
        // The first two numbers are the left edge and the width: each column starts where the
        // previous one ends, 0 + 30, then 30 + 100, then 130 + 60 = 190.
        imp.AgregarColumna(0, 30, "Fecha", "fecha");
        imp.AgregarColumna(30, 100, "Concepto", "concepto");
        imp.AgregarColumna(130, 60, "Importe", "importe", importe, true);
        imp.QRBand4.Etiqueta({100, 0.5, 30, 6}, "Total:").Negrita().Nombre("lbTotalImp");
        // From 131 to 189 the total lies one unit inside both edges of the amount column, 130 to
        // 190, and uses the same formatter as the rows above it.
        imp.QRBand4.Total({131, 0.5, 58, 6}, "importe", Agregado::Suma, importe).Negrita().Derecha().Nombre("qrTotal");
        imp.Previsualizar("Movimientos");
    }
};

class FormBaseInformeBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        con().EjecutarGuion(Migraciones::Traducir(
            "CREATE TABLE PruebaMovimientos (idMov @PK@, fecha @DATE@ NOT NULL, concepto VARCHAR(50),"
            " cantidad INTEGER, importe @MONEY@, nota VARCHAR(50), idEmpresa INTEGER NOT NULL);",
            EsPostgres()));
        // The default range and the issue date of the print hang on this clock: thirty days back
        // from 30 June 2024 is 31 May.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 30), QTime(17, 45)));
        UsuarioActual.idEmpresa = 1;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = 1;
        empresa->Nombre = "Inmobiliaria del Sur";
        empresa->direccion = "Belgrano 123";
        empresa->telefonos = "387 4000000";
        EmpresaActual = empresa;
        // The service takes ownership, so archivos is only a borrowed pointer. It serves to set
        // the chosen path and read the proposed one, and is not to be used once TearDown replaces
        // the service.
        auto a = std::make_unique<ArchivosGuion>();
        archivos = a.get();
        ServicioArchivos::Reemplazar(std::move(a));
    }
    void TearDown() override
    {
        // The window goes before the base closes down what its connection depends on. The QPointer
        // is null if no window was opened or it is already gone, and deleting null does nothing.
        delete informe;
        ServicioArchivos::Reemplazar(nullptr);
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }

    // The amount is given in stored units, so 10000 is 1,00. The nota column is filled on purpose:
    // the export has to leave out a column that does hold data.
    void Movimiento(const QDate &fecha, const QString &concepto, const QVariant &cantidad, qint64 importe,
                    int idEmpresa = 1)
    {
        con().Modificar("INSERT INTO PruebaMovimientos (fecha, concepto, cantidad, importe, nota, idEmpresa)"
                        " VALUES (:f, :c, :n, :i, 'nota', :e)",
                        {{"f", fecha}, {"c", concepto}, {"n", cantidad}, {"i", importe}, {"e", idEmpresa}});
    }

    // Showing the window configures it and reads the rows, so the connection has to be set before.
    // Call it after the movements are inserted, or follow it with a refresh.
    InformeMovimientos &Abrir()
    {
        informe = new InformeMovimientos;
        informe->SetConexion(&con());
        informe->show();
        return *informe;
    }

    QStringList Conceptos() const
    {
        QStringList r;
        for (int f = 0; f < informe->qInforme->CantidadFilas(); ++f)
            r << informe->qInforme->Valor(f, "concepto").toString();
        return r;
    }

    QPointer<InformeMovimientos> informe;
    ArchivosGuion *archivos = nullptr;
};

} // namespace

TEST_F(FormBaseInformeBD, RangoDeLosUltimosTreintaDiasYRecarga)
{
    // The rows lie around the edges of the default range: 30 May is a day too early, 31 May and 30
    // June are its two ends. "Otra agencia" falls inside it but belongs to company 2.
    Movimiento(QDate(2024, 5, 30), "Anterior", 1, 10000);
    Movimiento(QDate(2024, 5, 31), "Borde inicial", 1, 10000);
    Movimiento(QDate(2024, 6, 30), "Hoy", 1, 10000);
    Movimiento(QDate(2024, 6, 15), "Otra agencia", 1, 10000, 2);
    Movimiento(QDate(2024, 4, 10), "Abril", 1, 10000);
    InformeMovimientos &w = Abrir();
    EXPECT_EQ(w.FechaDesde(), QDate(2024, 5, 31));
    EXPECT_EQ(w.FechaHasta(), QDate(2024, 6, 30));
    // Both ends included, whatever the time of day.
    EXPECT_EQ(Conceptos(), QStringList({"Borde inicial", "Hoy"}));
    // Two rows of 10000 make 20000, which is 2,00.
    EXPECT_EQ(w.lbTotal->text(), "2,00");
    EXPECT_TRUE(w.GrillaVisible());

    // New dates and F5.
    w.dtpFechaDesde->setDate(QDate(2024, 4, 1));
    w.dtpFechaHasta->setDate(QDate(2024, 4, 30));
    w.AActualizar->trigger();
    EXPECT_EQ(Conceptos(), QStringList{"Abril"});

    // A search keeps the range.
    w.dtpFechaHasta->setDate(QDate(2024, 6, 30));
    // The range now runs from 1 April to 30 June and holds four rows of company 1, so a single row
    // after the search is the work of the pattern.
    w.AActualizarExecute();
    // The hook ends the dialog with Rejected and the pattern still filters the report: setting the
    // text is enough, and upper or lower case makes no difference.
    Modal::Enganchar("TFBusquedaEnGrillaInforme", [&](QDialog &d) {
        auto &b = static_cast<TFBusquedaEnGrillaInforme &>(d);
        b.MEPatron->setText("BORDE");
        return int(QDialog::Rejected);
    });
    w.AShowBusquedaExecute();
    EXPECT_EQ(Conceptos(), QStringList{"Borde inicial"});
    EXPECT_EQ(w.PatronBusqueda, "BORDE");

    // Esc does not close a report.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

// F5 on a report whose read fails (its table is not there for a moment,
// renamed from another desk): the report keeps its rows and its total and
// says so once; once the table is back, the same F5 reads them anew.
TEST_F(FormBaseInformeBD, UnaLecturaQueFallaConservaLasFilasYLoDiceUnaVez)
{
    Movimiento(QDate(2024, 6, 10), "Alquiler", 1, 1000000);
    Movimiento(QDate(2024, 6, 12), "Expensas", 1, 250000);
    InformeMovimientos &w = Abrir();
    ASSERT_EQ(Conceptos(), QStringList({"Alquiler", "Expensas"}));
    const QString total = w.lbTotal->text();
    // The rename comes from a second connection. On PostgreSQL it would wait if the report's
    // connection still held the table in an open transaction, so the report must not leave one
    // behind after reading.
    Conexion otra("otroPuesto");
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("ALTER TABLE PruebaMovimientos RENAME TO PruebaMovimientosAparte");
    mensajes.clear();
    w.AActualizar->trigger();
    // This has to be an ASSERT, because the next check reads mensajes[0].
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].texto.startsWith("No se pudo")) << mensajes[0].texto.toStdString();
    EXPECT_EQ(Conceptos(), QStringList({"Alquiler", "Expensas"}));
    EXPECT_EQ(w.lbTotal->text(), total);
    EXPECT_TRUE(w.DBSGInforme->isVisible());

    otra.Modificar("ALTER TABLE PruebaMovimientosAparte RENAME TO PruebaMovimientos");
    Movimiento(QDate(2024, 6, 20), "Luz", 1, 50000);
    mensajes.clear();
    w.AActualizar->trigger();
    // The streamed text is evaluated only if the check fails, so mensajes[0] is not read from an
    // empty list.
    EXPECT_TRUE(mensajes.empty()) << mensajes[0].texto.toStdString();
    EXPECT_EQ(Conceptos(), QStringList({"Alquiler", "Expensas", "Luz"}));
    EXPECT_NE(w.lbTotal->text(), total);
}

TEST_F(FormBaseInformeBD, ExportarConLaDisposicionDeLosInformes)
{
    // The quantities are chosen for the kind of cell they produce. 12 fits an unsigned 16-bit
    // INTEGER cell; 70000 is over its limit of 65535 and -5 has a sign, so both need a NUMBER
    // cell. The last row has neither concept nor quantity.
    Movimiento(QDate(2024, 6, 1), "Alquiler", 12, 12345000);
    Movimiento(QDate(2024, 6, 2), "Expensas", 70000, 0);
    Movimiento(QDate(2024, 6, 3), "Ajuste", -5, -10000);
    Movimiento(QDate(2024, 6, 4), QString(), QVariant(), 0);
    InformeMovimientos &w = Abrir();
    // The chosen path has no extension, and the file is read back below as "informe.xls", so the
    // export adds it.
    archivos->elegido = QDir(Raiz()).filePath("informe");
    w.AExportarExecute();
    EXPECT_EQ(QFileInfo(archivos->propuesto).fileName(), "Listado de movimientos");
    LectorXLS x;
    ASSERT_TRUE(x.Leer(QDir(Raiz()).filePath("informe.xls")));
    EXPECT_EQ(x.Texto(1, 1), "Listado de movimientos");
    // The hidden number and the column without a title are left out, without a gap.
    const QStringList titulos{"Fecha", "Concepto", "Cantidad", "Importe"};
    // LectorXLS takes the column first and then the row, both counted from 1. Row 1 has the title,
    // row 3 the headers, and the movements start at row 4.
    for (int c = 0; c < titulos.size(); ++c) {
        EXPECT_EQ(x.Texto(c + 1, 3), titulos[c]);
        EXPECT_EQ(x.Celda(c + 1, 3).atributo3, 122);
    }
    EXPECT_FALSE(x.Hay(5, 3));
    EXPECT_EQ(x.Texto(1, 4), "01/06/2024");
    EXPECT_EQ(x.Texto(2, 4), "Alquiler");
    EXPECT_EQ(x.Celda(3, 4).registro, 2) << "12 as an INTEGER cell";
    EXPECT_EQ(x.Celda(3, 4).numero, 12);
    EXPECT_EQ(x.Celda(3, 5).registro, 3) << "70000 as a NUMBER cell";
    EXPECT_EQ(x.Celda(3, 5).numero, 70000);
    EXPECT_EQ(x.Celda(3, 6).registro, 3) << "-5 as a NUMBER cell";
    EXPECT_EQ(x.Celda(3, 6).numero, -5);
    // The cell holds the amount itself, not the stored integer: 12345000 / 10000 = 1234.5.
    EXPECT_DOUBLE_EQ(x.Celda(4, 4).numero, 1234.5);
    // Row 7 is the fourth movement. Its null concept and null quantity produce no cell, instead of
    // an empty text or a zero.
    EXPECT_FALSE(x.Hay(2, 7));
    EXPECT_FALSE(x.Hay(3, 7));
    EXPECT_FALSE(w.pnProgres->isVisible());

    // An empty report is exported too: title and headers.
    w.dtpFechaDesde->setDate(QDate(2020, 1, 1));
    w.dtpFechaHasta->setDate(QDate(2020, 1, 2));
    w.AProcesarExecute();
    EXPECT_FALSE(w.GrillaVisible());
    // The button is disabled without rows, so the export below is run by calling its method
    // directly.
    EXPECT_FALSE(w.TB_Exportar->isEnabled());
    // An extension already there is kept, in capitals too, and no second one is added.
    archivos->elegido = QDir(Raiz()).filePath("vacio.XLS");
    w.AExportarExecute();
    LectorXLS v;
    ASSERT_TRUE(v.Leer(QDir(Raiz()).filePath("vacio.XLS")));
    EXPECT_EQ(v.Texto(1, 1), "Listado de movimientos");
    EXPECT_EQ(v.Texto(4, 3), "Importe");
    EXPECT_FALSE(v.Hay(1, 4));
}

TEST_F(FormBaseInformeBD, DescargarComoPdfMuestraElAvisoYLaVistaPrevia)
{
    Movimiento(QDate(2024, 6, 1), "Alquiler junio", 1, 12345000);
    Movimiento(QDate(2024, 6, 2), "Expensas", 1, 2500000);
    InformeMovimientos &w = Abrir();
    // Texts and path are copied out inside the hook, because the preview dialog is not at hand
    // once the action returns.
    std::vector<QStringList> textos;
    QString pdf;
    Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
        auto &v = static_cast<VistaPrevia &>(d);
        EXPECT_EQ(mensajes.size(), 1u) << "the information text comes first";
        for (const auto &p : v.Paginas())
            textos.push_back(p.Textos());
        const auto &pagina = v.Paginas().at(0);
        EXPECT_EQ(pagina.Buscar("qrlEmpresa")->texto, "Inmobiliaria del Sur");
        EXPECT_EQ(pagina.Buscar("QRSysData1")->texto, "Fecha de Emisión: 30/06/2024 17:45:00");
        EXPECT_EQ(pagina.Buscar("qrlFechaDesde")->texto, "31/05/2024");
        EXPECT_EQ(pagina.Buscar("qrlFechaHasta")->texto, "30/06/2024");
        // 12345000 + 2500000 = 14845000, shown as 1.484,50.
        EXPECT_EQ(pagina.Buscar("qrTotal")->texto, "1.484,50");
        EXPECT_EQ(pagina.Buscar("QRLEmpresaFooter")->texto, "Inmobiliaria del Sur - Belgrano 123 - Tel.: 387 4000000");
        // The title is above the detail rows, the total below them.
        EXPECT_LT(pagina.Buscar("QRLabel1")->rect.bottom(), pagina.DeBanda(TipoBanda::Detalle).front()->rect.top());
        // Vertical positions grow downwards, so "below" means a greater top than the bottom of the
        // last detail item.
        EXPECT_GT(pagina.Buscar("qrTotal")->rect.top(), pagina.DeBanda(TipoBanda::Detalle).back()->rect.bottom());
        archivos->elegido = QDir(Raiz()).filePath("movimientos");
        EXPECT_TRUE(v.GuardarPdf());
        pdf = v.GuardadoEn();
        return int(QDialog::Rejected);
    });
    w.AGuardarPDF->trigger();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, "Al generar el reporte de impresión, usted contará con la opción para guardar sus "
                                 "alquileres como PDF.");
    ASSERT_EQ(textos.size(), 1u);
    for (const char *t : {"Listado de movimientos", "Período:", "Alquiler junio", "Expensas", "1.234,50", "250,00",
                          "Total:"})
        EXPECT_TRUE(textos[0].contains(t)) << t;
    // The proposed name is the title given to Previsualizar with ".pdf" added, not the name of the
    // list that the spreadsheet uses.
    EXPECT_EQ(QFileInfo(archivos->propuesto).fileName(), "Movimientos.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    EXPECT_TRUE(contenido.startsWith("%PDF"));
    // Counts the page objects of the PDF. The lookahead leaves out "/Type /Pages", the node that
    // groups them, and Latin-1 maps each byte to one character, so binary content does no harm.
    EXPECT_EQ(QString::fromLatin1(contenido).count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")), 1);
}
