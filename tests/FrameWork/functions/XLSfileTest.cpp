/*
 * Checks the spreadsheet writer by comparing whole files, byte by byte, with records assembled
 * here. Small helpers build each record as number, length and data, and a test joins them in file
 * order: BOF, code page, dimensions, cells, end. The fixture's write helper saves a sheet in the
 * test folder and returns the bytes on disk. Other tests cover file names, failed writes and
 * ownership, and read the result back through two readers. The writer takes column then row,
 * counted from 1, while the records hold row then column, counted from 0.
 */
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/LectorXLS.h"
#include "plataforma/LectorPlanilla.h"
#include "apoyo/BaseDePrueba.h"
#include "plataforma/Errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <cstring>
#include <gtest/gtest.h>

// The expected bytes are built here from the record layouts of the format,
// independently of the writer's code.
namespace {

// Low byte first, whatever the machine: 1252 is 0x04E4 and goes out as E4 04.
void le16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// The length counts the data alone, not the four bytes of number and length in front of it. A
// whole-number cell has 9 data bytes and so takes 13 in the file.
QByteArray registro(quint16 numero, const QByteArray &datos)
{
    QByteArray b;
    le16(b, numero);
    le16(b, quint16(datos.size()));
    return b + datos;
}

QByteArray bof()
{
    QByteArray d;
    le16(d, 0);
    le16(d, 0x0010);
    le16(d, 0);
    return registro(0x0809, d);
}

// The texts' code page, Windows-1252, declared right after the BOF.
QByteArray codigoDePagina()
{
    QByteArray d;
    le16(d, 1252);
    return registro(0x0042, d);
}

// These limits are the same in each expected file, whatever cells it holds: even the case with a
// cell at row and column 65536 expects 1000 and 100 here.
QByteArray dimensiones()
{
    QByteArray d;
    le16(d, 0);
    le16(d, 1000);
    le16(d, 0);
    le16(d, 100);
    return registro(0x0000, d);
}

// The closing record has number 0x000A and a length of zero, so it is four bytes with no data.
QByteArray fin()
{
    return QByteArray::fromHex("0a000000");
}

// The seven bytes that open each cell: row, column and three attribute bytes. In the cases below
// the first attribute byte takes hidden and locked, and the third takes alignment, borders,
// shading and fill; the second stays zero.
QByteArray cabezaCelda(quint16 fila0, quint16 col0, quint8 a1, quint8 a2, quint8 a3)
{
    QByteArray d;
    le16(d, fila0);
    le16(d, col0);
    d.append(char(a1));
    d.append(char(a2));
    d.append(char(a3));
    return d;
}

QByteArray entero(quint16 fila0, quint16 col0, quint16 v, quint8 a3 = 0)
{
    QByteArray d = cabezaCelda(fila0, col0, 0, 0, a3);
    le16(d, v);
    return registro(0x0002, d);
}

// Eight bytes of IEEE double follow the cell head, 15 data bytes in all. The value 1.0 ends in F0
// 3F because the low byte comes first.
QByteArray numero(quint16 fila0, quint16 col0, double v, quint8 a3 = 0)
{
    QByteArray d = cabezaCelda(fila0, col0, 0, 0, a3);
    unsigned char b[8];
    std::memcpy(b, &v, 8); // the test machine is little-endian
    d.append(reinterpret_cast<const char *>(b), 8);
    return registro(0x0003, d);
}

// The text must already be in Windows-1252 and have at most 255 bytes, because its length is kept
// in a single byte.
QByteArray registroTexto(quint16 fila0, quint16 col0, const QByteArray &bytes, quint8 a3 = 0)
{
    QByteArray d = cabezaCelda(fila0, col0, 0, 0, a3);
    d.append(char(bytes.size()));
    d.append(bytes);
    return registro(0x0004, d);
}

class XLSfileTest : public CarpetaDePrueba
{
protected:
    QString Archivo(const QString &nombre = "planilla.xls") const { return QDir(Raiz()).filePath(nombre); }

    // Writes the sheet under the given name and returns what reached the disk. The sheet keeps its
    // cells, so a test may call this again on the same object.
    QByteArray Escribir(TXLSfile &x, const QString &nombre = "planilla.xls")
    {
        x.SetFileName(Archivo(nombre));
        x.Write();
        QFile f(Archivo(nombre));
        // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(XLSfileTest, SinCeldasSonBofDimensionesYFin)
{
    TXLSfile x;
    const QByteArray b = Escribir(x);
    // 10 bytes of BOF, 6 of code page, 12 of dimensions and 4 of end.
    EXPECT_EQ(b.size(), 32);
    EXPECT_EQ(b, bof() + codigoDePagina() + dimensiones() + fin());
    // The same bytes spelled out by hand, so that a mistake in the helpers above cannot hide
    // behind the comparison with them.
    EXPECT_EQ(b.toHex(' '), QByteArray("09 08 06 00 00 00 10 00 00 00 42 00 02 00 e4 04 "
                                       "00 00 08 00 00 00 e8 03 00 00 64 00 0a 00 00 00"));
}

TEST_F(XLSfileTest, TablaChicaByteAByte)
{
    // A small table like the report export: title, bordered centred headers,
    // then text, whole-number, floating-point and empty cells.
    TXLSfile x;
    x.AddStrCell(1, 1, "Listado de Cobros");
    x.AddStrCell(1, 3, "Inquilino", AtributosBordesCentrado());
    x.AddStrCell(2, 3, "Cuotas", AtributosBordesCentrado());
    x.AddStrCell(3, 3, "Importe", AtributosBordesCentrado());
    x.AddStrCell(1, 4, "Pérez, José");
    x.AddWordCell(2, 4, 12);
    x.AddDoubleCell(3, 4, 1234.5);
    x.AddStrCell(1, 5, "Núñez");
    // column 2 of row 5 left empty: nothing is written for it
    x.AddDoubleCell(3, 5, 70000);
    // Values added as doubles stay in number records even when they are whole: neither 70000 nor
    // -5 would fit the unsigned 16 bits of a whole-number record.
    x.AddDoubleCell(2, 6, -5);

    // Cell (1, 3) of the calls is row 2, column 0 here. The attribute 122 is 0x7A, the centred
    // value 2 plus the border bits 0x78. The literal for "Núñez" is split after \xF1 because the
    // "e" that follows would be read as another hexadecimal digit.
    const QByteArray esperado = bof() + codigoDePagina() + dimensiones() + registroTexto(0, 0, "Listado de Cobros")
                                + registroTexto(2, 0, "Inquilino", 122) + registroTexto(2, 1, "Cuotas", 122)
                                + registroTexto(2, 2, "Importe", 122) + registroTexto(3, 0, "P\xE9rez, Jos\xE9")
                                + entero(3, 1, 12) + numero(3, 2, 1234.5) + registroTexto(4, 0, "N\xFA\xF1" "ez")
                                + numero(4, 2, 70000) + numero(5, 1, -5) + fin();
    EXPECT_EQ(Escribir(x).toHex(' '), esperado.toHex(' '));
}

TEST_F(XLSfileTest, RegistrosDelFormato)
{
    struct Caso {
        const char *nombre;
        std::function<void(TXLSfile &)> agregar;
        QByteArray registro;
    };
    // Each record is written out in hexadecimal with its length in front. The last text has ten
    // characters, 0x0A, so its data is 7 + 1 + 10 = 18 bytes, 0x12. In it the euro sign becomes
    // 0x80 and the long dash 0x97, while the tick, which the code page lacks, becomes a question
    // mark.
    const std::vector<Caso> casos = {
        {"texto columna 1 fila 2", [](TXLSfile &x) { x.AddStrCell(1, 2, "Listado"); },
         QByteArray::fromHex("04000f00" "0100" "0000" "000000" "07") + "Listado"},
        {"entero sin signo 65535", [](TXLSfile &x) { x.AddWordCell(1, 1, 65535); },
         QByteArray::fromHex("02000900" "0000" "0000" "000000" "ffff")},
        {"doble", [](TXLSfile &x) { x.AddDoubleCell(3, 2, 1.0); },
         QByteArray::fromHex("03000f00" "0100" "0200" "000000" "000000000000f03f")},
        {"texto vacío", [](TXLSfile &x) { x.AddStrCell(2, 1, ""); },
         QByteArray::fromHex("04000800" "0000" "0100" "000000" "00")},
        {"última fila y columna", [](TXLSfile &x) { x.AddWordCell(65536, 65536, 1); },
         QByteArray::fromHex("02000900" "ffff" "ffff" "000000" "0100")},
        {"oculta y bloqueada", [](TXLSfile &x) {
             // Both flags share the first attribute byte and add up to 0xC0.
             x.AddWordCell(1, 1, 0, {AtributoCelda::Oculta, AtributoCelda::Bloqueada});
         },
         QByteArray::fromHex("02000900" "0000" "0000" "c00000" "0000")},
        {"izquierda gana a centrada y derecha, sombreada, relleno", [](TXLSfile &x) {
             // The alignment is one number in the low bits, not a flag for each side, so a single
             // one can win. The result 0x85 is shading 0x80, fill 4 and left 1; centred and right
             // leave no trace.
             x.AddWordCell(1, 1, 0, {AtributoCelda::AlineadaIzquierda, AtributoCelda::Centrada,
                                     AtributoCelda::AlineadaDerecha, AtributoCelda::Sombreada,
                                     AtributoCelda::Relleno});
         },
         QByteArray::fromHex("02000900" "0000" "0000" "000085" "0000")},
        {"centrada gana a derecha", [](TXLSfile &x) {
             x.AddWordCell(1, 1, 0, {AtributoCelda::Centrada, AtributoCelda::AlineadaDerecha});
         },
         QByteArray::fromHex("02000900" "0000" "0000" "000002" "0000")},
        {"derecha sola", [](TXLSfile &x) { x.AddWordCell(1, 1, 0, {AtributoCelda::AlineadaDerecha}); },
         QByteArray::fromHex("02000900" "0000" "0000" "000003" "0000")},
        {"texto fuera del código de página", [](TXLSfile &x) { x.AddStrCell(1, 1, "€ 5 — ok ✓"); },
         QByteArray::fromHex("04001200" "0000" "0000" "000000" "0a") + "\x80 5 \x97 ok ?"},
    };
    // A new sheet for each case, so the expected file holds that case's record alone.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        TXLSfile x;
        c.agregar(x);
        EXPECT_EQ(Escribir(x).toHex(' '), (bof() + codigoDePagina() + dimensiones() + c.registro + fin()).toHex(' '));
    }
}

// The file says its texts' code page, so that a reader that does not guess
// reads the accents, the eñe and the signs Windows-1252 adds to Latin-1 as
// they were written.
TEST_F(XLSfileTest, UnTextoEnCastellanoVuelveComoSeEscribio)
{
    const QStringList textos{"Gestión de cobranzas", "Año 2027 – Anulada", "“Señor Núñez” € 1.500…",
                             "ÁÉÍÓÚÜ ¿Qué? ¡Sí!"};
    TXLSfile x;
    for (int i = 0; i < textos.size(); ++i)
        x.AddStrCell(1, i + 1, textos[i]);
    Escribir(x);
    LectorXLS l;
    // An ASSERT, since the comparisons below mean nothing if the file was not read.
    ASSERT_TRUE(l.Leer(Archivo()));
    EXPECT_EQ(l.codigoDePagina, 1252);
    for (int i = 0; i < textos.size(); ++i)
        EXPECT_EQ(l.Texto(1, i + 1), textos[i]);
}

TEST_F(XLSfileTest, CeldasEnElOrdenAgregadoYTextoLargoCortado)
{
    // The cells go in with rows and columns out of order, and the file must keep the order of the
    // calls instead of sorting them.
    TXLSfile x;
    x.AddWordCell(3, 5, 1);
    x.AddWordCell(1, 1, 2);
    x.AddWordCell(2, 9, 3);
    // 300 letters are more than the length byte can count, so the first 255 are written and the
    // rest is dropped.
    const QString largo = QString(300, QChar(u'ñ'));
    x.AddStrCell(1, 2, largo);
    const QByteArray b = Escribir(x);
    const QByteArray esperado = bof() + codigoDePagina() + dimensiones() + entero(4, 2, 1) + entero(0, 0, 2) + entero(8, 1, 3)
                                + registroTexto(1, 0, QByteArray(255, '\xF1')) + fin();
    EXPECT_EQ(b.toHex(' '), esperado.toHex(' '));
}

TEST_F(XLSfileTest, EscribirDosVecesYLimpiar)
{
    TXLSfile x;
    x.AddWordCell(1, 1, 7);
    const QByteArray primera = Escribir(x);
    EXPECT_EQ(Escribir(x), primera) << "the records stay after a write";
    // An empty sheet counts 3 records, although four reach the file, so one cell makes 4. Clearing
    // returns to 3 and not to zero: the opening records must survive for the sheet to be written
    // again.
    EXPECT_EQ(x.CantidadRegistros(), 4);
    x.Clear();
    EXPECT_EQ(x.CantidadRegistros(), 3);
    EXPECT_EQ(Escribir(x), bof() + codigoDePagina() + dimensiones() + fin());
}

TEST_F(XLSfileTest, PosicionFueraDeRangoSeRechaza)
{
    TXLSfile x;
    // Columns and rows both run from 1 to 65536. Past either end the zero-based position would not
    // fit 16 bits: 65537 would wrap round to 0 and 0 to 65535, putting the cell somewhere else.
    for (auto [col, fila] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {65537, 1}, {1, 65537}, {-1, 3}}) {
        SCOPED_TRACE(QString("%1,%2").arg(col).arg(fila).toStdString());
        try {
            x.AddStrCell(col, fila, "x");
            ADD_FAILURE() << "accepted";
        } catch (const ErrorVardelia &e) {
            EXPECT_TRUE(e.Mensaje().contains("fuera del rango")) << e.Mensaje().toStdString();
        }
    }
    EXPECT_EQ(x.CantidadRegistros(), 3) << "nothing added";
}

TEST_F(XLSfileTest, ArchivoQueNoSePuedeCrearDejaElAnterior)
{
    // A folder that does not exist: an error, nothing written.
    TXLSfile x;
    x.AddWordCell(1, 1, 1);
    x.SetFileName(QDir(Raiz()).filePath("no-existe/planilla.xls"));
    EXPECT_THROW(x.Write(), ErrorArchivo);
    // The writer does not create the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(QDir(Raiz()).filePath("no-existe")));

    // The file is replaced through a temporary file: an existing file stays
    // as it was until the new one is complete, and is then replaced whole.
    const QString ruta = Archivo("anterior.xls");
    {
        // The inner block closes the file, and so flushes it, before the writer replaces it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Longer than the 45 bytes of the new sheet, so that writing over it without cutting the
        // rest would leave a tail and fail the comparison.
        f.write("contenido anterior, más largo que la planilla nueva.......");
    }
    x.SetFileName(ruta);
    x.Write();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bof() + codigoDePagina() + dimensiones() + entero(0, 0, 1) + fin());
    EXPECT_EQ(QDir(Raiz()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";

    // A name of blanks alone counts as no name.
    x.SetFileName("   ");
    EXPECT_THROW(x.Write(), ErrorArchivo);
}

TEST_F(XLSfileTest, NombreGuardadoConRutaSeRechaza)
{
    TXLSfile x;
    // Only a bare file name is accepted: parent folders, subfolders, backslashes, absolute paths
    // and an empty name all throw, on any platform the test runs on.
    for (const QString &malo : {QString("../fuera.xls"), QString("sub/planilla.xls"), QString("..\\fuera.xls"),
                                QString(".."), QString(""), QString("/etc/passwd")}) {
        SCOPED_TRACE(malo.toStdString());
        EXPECT_THROW(x.SetNombreEnCarpeta(Raiz(), malo), ErrorArchivo);
    }
    x.SetNombreEnCarpeta(Raiz(), "Listado de Cobros.xls");
    // Setting the name already gives the full path inside the folder, before anything is written.
    EXPECT_EQ(QFileInfo(x.FileName()).absolutePath(), QFileInfo(Raiz()).absoluteFilePath());
    x.Write();
    EXPECT_TRUE(QFileInfo::exists(Archivo("Listado de Cobros.xls")));
}

TEST(XLSfileDueno, LaVentanaDuenaLoLibera)
{
    // QPointer turns null when its object is destroyed, so it can be looked at after the owner is
    // gone, which a plain pointer could not.
    QPointer<TXLSfile> x;
    {
        QObject ventana;
        x = new TXLSfile(&ventana);
        x->AddStrCell(1, 1, "a");
    }
    EXPECT_TRUE(x.isNull());
}

// What the exports write, the system's own spreadsheet reader reads back:
// texts in the Windows-1252 page, whole numbers and numbers, each where it
// was put, and the block ends at the last cell written.
TEST_F(XLSfileTest, ElLectorDePlanillasLeeLoQueSeEscribe)
{
    TXLSfile x;
    x.AddStrCell(1, 1, "Listado de gastos extras cobrados");
    x.AddStrCell(1, 3, "Descripción", AtributosBordesCentrado());
    x.AddStrCell(2, 3, "Monto", AtributosBordesCentrado());
    x.AddStrCell(1, 4, "Señal € – «ñandú»");
    x.AddDoubleCell(2, 4, 333.33);
    x.AddWordCell(2, 5, 65535);
    x.AddDoubleCell(3, 6, -0.01);
    Escribir(x);
    // This reader takes row then column from 0, the reverse of the writer: the cell added at (2,
    // 4) is read at (3, 1).
    const HojaPlanilla h = LeerPlanilla(Archivo());
    EXPECT_EQ(h.Filas(), 6);
    EXPECT_EQ(h.Columnas(), 3);
    EXPECT_EQ(h.Celda(0, 0).ComoTexto(), "Listado de gastos extras cobrados");
    EXPECT_EQ(h.Celda(2, 0).ComoTexto(), QString::fromUtf8("Descripción"));
    EXPECT_EQ(h.Celda(3, 0).ComoTexto(), QString::fromUtf8("Señal € – «ñandú»"));
    EXPECT_EQ(h.Celda(3, 1).tipo, CeldaPlanilla::Tipo::Numero);
    EXPECT_DOUBLE_EQ(h.Celda(3, 1).numero, 333.33);
    // A whole-number cell also comes back as a number, and unsigned: read as signed, 65535 would
    // be -1.
    EXPECT_DOUBLE_EQ(h.Celda(4, 1).numero, 65535);
    EXPECT_DOUBLE_EQ(h.Celda(5, 2).numero, -0.01);
    // Row 2 was never written, yet it lies inside the block and reads as an empty cell.
    EXPECT_TRUE(h.Celda(1, 0).EsVacia());
}
