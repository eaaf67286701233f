/*
 * Reads a spreadsheet file into a HojaPlanilla, a grid of cells counted from 0. LeerPlanilla picks
 * the reader by file extension, and the .xls path also looks at the first bytes to tell a bare
 * stream of records from a workbook for FreeXL. The readers turn each value into a text or number
 * cell and place it with Poner, which grows the grid as needed. They finish with Recortar, which
 * drops the empty tail, so the size of the result reflects content and not declared dimensions. A
 * reader that gives up calls fallar, so the caller gets an ErrorArchivo instead of a half-filled
 * sheet.
 */
#include "plataforma/LectorPlanilla.h"

#include "plataforma/Codigo1252.h"
#include "plataforma/Errores.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <freexl.h>
#include <unzip.h>

namespace {

const CeldaPlanilla &celdaVacia()
{
    // One static cell serves every position outside the grid, so Celda can return a reference that
    // outlives the call.
    static const CeldaPlanilla vacia;
    return vacia;
}

[[noreturn]] void fallar(const QString &ruta, const QString &detalle)
{
    // The message carries only the file name, while the cause goes in the separate detail. Because
    // the function never returns, callers need no return or else after it.
    throw ErrorArchivo(QStringLiteral("No se pudo leer la planilla \"%1\".").arg(QFileInfo(ruta).fileName()),
                       detalle);
}

CeldaPlanilla celdaTexto(const QString &t)
{
    CeldaPlanilla c;
    c.tipo = CeldaPlanilla::Tipo::Texto;
    c.texto = t;
    return c;
}

CeldaPlanilla celdaNumero(double n)
{
    CeldaPlanilla c;
    c.tipo = CeldaPlanilla::Tipo::Numero;
    c.numero = n;
    return c;
}

// ------------------------------------------------------------------- xlsx

// The zip archive of a workbook; entries are read whole (a worksheet of a
// few thousand rows is a few megabytes at most). Entries larger than the
// cap are refused so that a crafted file cannot exhaust memory.
class ArchivoZip
{
public:
    explicit ArchivoZip(const QString &ruta) : m_ruta(ruta)
    {
        // When this throws, the destructor does not run, but then there is no handle to close
        // either.
        m_zip = unzOpen64(QFile::encodeName(ruta).constData());
        if (!m_zip)
            fallar(ruta, QStringLiteral("El archivo no es un libro de Excel (.xlsx) válido."));
    }
    ~ArchivoZip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // The object owns the handle; a copy would close it a second time.
    ArchivoZip(const ArchivoZip &) = delete;
    ArchivoZip &operator=(const ArchivoZip &) = delete;

    // Locating an entry moves the archive's current entry. Leer locates its own entry again, so
    // the two can be called in any order.
    bool Existe(const QString &nombre) { return unzLocateFile(m_zip, nombre.toUtf8().constData(), 0) == UNZ_OK; }

    QByteArray Leer(const QString &nombre)
    {
        // The cap is tested twice: on the size the archive declares, before memory is reserved,
        // and on the bytes that really come out, because the declared size need not match them.
        constexpr qint64 Tope = 256LL * 1024 * 1024;
        if (unzLocateFile(m_zip, nombre.toUtf8().constData(), 0) != UNZ_OK)
            fallar(m_ruta, QStringLiteral("Falta la parte %1 del libro.").arg(nombre));
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || qint64(info.uncompressed_size) > Tope)
            fallar(m_ruta, QStringLiteral("La parte %1 del libro no se puede leer.").arg(nombre));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            fallar(m_ruta, QStringLiteral("La parte %1 del libro no se puede abrir.").arg(nombre));
        QByteArray datos;
        datos.reserve(qsizetype(info.uncompressed_size));
        char bloque[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, bloque, sizeof bloque)) > 0) {
            datos.append(bloque, n);
            if (datos.size() > Tope)
                break;
        }
        // minizip reports a checksum mismatch when the entry is closed, not while it is read, so
        // this result counts even after a clean loop. If the loop stopped at the cap, the size
        // test below rejects the entry.
        const int cierre = unzCloseCurrentFile(m_zip);
        if (n < 0 || cierre != UNZ_OK || datos.size() > Tope)
            fallar(m_ruta, QStringLiteral("La parte %1 del libro está dañada.").arg(nombre));
        return datos;
    }

private:
    QString m_ruta;
    unzFile m_zip = nullptr;
};

// "B12" → column 1, row 11 (both from 0); false when the reference is not one.
bool leerReferencia(QStringView ref, int &fila, int &columna)
{
    int i = 0;
    int col = 0;
    // The letters are a base 26 number whose digits run from 1 to 26. "AA" gives 1, then 1 * 26 +
    // 1 = 27, which is column 26 counted from 0.
    while (i < ref.size() && ref[i].isLetter()) {
        const int letra = ref[i].toUpper().unicode() - 'A';
        // isLetter also accepts letters outside A to Z, hence the range test. The limit on col is
        // checked before multiplying, so the product stays far from overflowing an int.
        if (letra < 0 || letra > 25 || col > 100000)
            return false;
        col = col * 26 + letra + 1;
        ++i;
    }
    // Both parts are required: "12" has no letters and "B" has no row.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int f = ref.mid(i).toInt(&ok);
    if (!ok || f < 1 || f > 10000000)
        return false;
    // The outputs are written only on success; after a false result they keep what the caller had
    // put in them.
    fila = f - 1;
    columna = col - 1;
    return true;
}

// The text of an <si> or <is> element: every <t> inside it (rich text runs
// included), phonetic runs (<rPh>) left out.
QString textoRico(QXmlStreamReader &x)
{
    // The reader must stand on the opening tag, and it is left on the matching closing tag. The
    // name is copied because the view returned by name() does not survive the next read.
    const QString fin = x.name().toString();
    QString t;
    int fonetica = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++fonetica;
            else if (x.name() == QLatin1String("t") && fonetica == 0)
                t += x.readElementText();
        } else if (x.isEndElement()) {
            // The closing tag of a <t> read above never arrives here, since readElementText
            // consumes it. Those inside <rPh> do arrive and are ignored.
            if (x.name() == QLatin1String("rPh"))
                --fonetica;
            else if (x.name() == fin)
                break;
        }
    }
    return t;
}

// The position in the list is the index that cells use, so an <si> without text still adds an
// empty entry; skipping it would shift every later text.
QStringList leerCadenasCompartidas(const QByteArray &xml)
{
    QStringList r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si"))
            r << textoRico(x);
    }
    return r;
}

// The worksheet part of the workbook's first sheet, from the workbook and its
// relationships; "xl/worksheets/sheet1.xml" when they do not say.
QString primeraHoja(ArchivoZip &zip)
{
    const QString porDefecto = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!zip.Existe(QStringLiteral("xl/workbook.xml")))
        return porDefecto;
    QString idRelacion;
    {
        QXmlStreamReader x(zip.Leer(QStringLiteral("xl/workbook.xml")));
        // Stops at the first sheet that carries a relationship id. name() leaves out the namespace
        // prefix, so "r:id" matches here while "sheetId" does not.
        while (!x.atEnd() && idRelacion.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        idRelacion = a.value().toString();
            }
        }
    }
    if (idRelacion.isEmpty() || !zip.Existe(QStringLiteral("xl/_rels/workbook.xml.rels")))
        return porDefecto;
    QXmlStreamReader x(zip.Leer(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Relationship")
            && x.attributes().value(QLatin1String("Id")) == idRelacion) {
            // A target is relative to the xl folder unless it starts with a slash: both
            // "worksheets/sheet2.xml" and "/xl/worksheets/sheet2.xml" end as
            // "xl/worksheets/sheet2.xml".
            QString destino = x.attributes().value(QLatin1String("Target")).toString();
            if (destino.startsWith(QLatin1Char('/')))
                destino = destino.mid(1);
            else
                destino = QStringLiteral("xl/") + destino;
            // Only parts inside the archive's own folders.
            if (destino.contains(QLatin1String("..")))
                return porDefecto;
            return destino;
        }
    }
    return porDefecto;
}

HojaPlanilla leerXlsx(const QString &ruta)
{
    ArchivoZip zip(ruta);
    QStringList compartidas;
    // The shared texts are optional, but they must be loaded before the cells, which refer to them
    // by index.
    if (zip.Existe(QStringLiteral("xl/sharedStrings.xml")))
        compartidas = leerCadenasCompartidas(zip.Leer(QStringLiteral("xl/sharedStrings.xml")));

    HojaPlanilla hoja;
    QXmlStreamReader x(zip.Leer(primeraHoja(zip)));
    int filaActual = -1;
    int columnaSiguiente = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the previous one; starting from -1, the first
            // such row becomes row 0.
            filaActual = ok && r > 0 ? r - 1 : filaActual + 1;
            columnaSiguiente = 0;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        // These are the values for a cell without a reference: the current row and the column
        // after the previous cell. After "C5" (column 2) such a cell goes to column 3. A reference
        // overwrites both.
        int fila = filaActual < 0 ? 0 : filaActual;
        int columna = columnaSiguiente;
        const auto atributos = x.attributes();
        const QString ref = atributos.value(QLatin1String("r")).toString();
        if (!ref.isEmpty() && !leerReferencia(ref, fila, columna))
            fallar(ruta, QStringLiteral("Referencia de celda no válida: %1").arg(ref));
        columnaSiguiente = columna + 1;
        const QString tipo = atributos.value(QLatin1String("t")).toString();
        QString valor;
        bool hayValor = false;
        QString enLinea;
        bool hayEnLinea = false;
        bool hayFormula = false;
        // Consumes everything up to </c> before deciding anything, because the meaning of <v>
        // depends on the type and on whether there was a formula.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("f")) {
                hayFormula = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
                valor = x.readElementText();
                hayValor = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                enLinea = textoRico(x);
                hayEnLinea = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        // Starts out empty and stays so when no branch below finds a value. With type "s" and
        // <v>3</v> it takes the fourth shared text; with no type and <v>12.5</v> it becomes the
        // number 12.5.
        CeldaPlanilla celda;
        if (tipo == QLatin1String("inlineStr")) {
            if (hayEnLinea)
                celda = celdaTexto(enLinea);
        } else if (!hayValor || (hayFormula && valor.isEmpty() && tipo != QLatin1String("str"))) {
            // A formula never calculated is saved with no value or with an
            // empty one (<v></v>); only a text formula may calculate "".
            celda.formulaSinValor = hayFormula;
        } else if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.toInt(&ok);
            if (!ok || i < 0 || i >= compartidas.size())
                fallar(ruta, QStringLiteral("La celda %1 nombra un texto que el libro no tiene.").arg(ref));
            celda = celdaTexto(compartidas.at(i));
        } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            // Error results such as "#N/A" are kept as their text, like calculated strings.
            celda = celdaTexto(valor);
        } else if (tipo == QLatin1String("b")) {
            celda = celdaNumero(valor.trimmed() == QLatin1String("1") ? 1 : 0);
        } else {
            bool ok = false;
            const double n = valor.trimmed().toDouble(&ok);
            // A value that does not parse as a number is kept as text and not lost.
            celda = ok ? celdaNumero(n) : celdaTexto(valor);
        }
        // Cells that only carry formatting are not stored. A formula without a value is stored
        // although its type is empty, so that the flag reaches the caller.
        if (celda.tipo != CeldaPlanilla::Tipo::Vacia || celda.formulaSinValor)
            hoja.Poner(fila, columna, celda);
    }
    // A parse error also ends the loops above, as atEnd() becomes true, so this is where a cut or
    // malformed sheet is told apart from a complete one.
    if (x.hasError())
        fallar(ruta, x.errorString());
    hoja.Recortar();
    return hoja;
}

// -------------------------------------------------------------------- xls

// A worksheet written as a bare stream of records, outside a compound
// document: what the system's own exports write (the early format's cells:
// INTEGER, NUMBER and LABEL records after a BOF record, texts in the
// Windows-1252 page) and what older programs saved. Each record: its number
// and the length of its data (16 bits each, little-endian), then the data.
bool esHojaDeRegistros(const QByteArray &b)
{
    // Four bytes, one record header, are enough, and they are all leerXls peeks. The low byte
    // comes first: bytes 09 02 make 0x0209.
    if (b.size() < 4 || uchar(b.at(1)) > 0x08 || uchar(b.at(0)) != 0x09)
        return false;
    // BOF of the early formats (0x0009, 0x0209, 0x0409) and of the later ones (0x0809).
    const int numero = uchar(b.at(0)) | (uchar(b.at(1)) << 8);
    return numero == 0x0009 || numero == 0x0209 || numero == 0x0409 || numero == 0x0809;
}

HojaPlanilla leerHojaDeRegistros(const QString &ruta, const QByteArray &b)
{
    // The casts to uchar keep bytes from 0x80 up from turning negative: F4 01 must give 500. The
    // caller makes sure that i + 1 is inside the data.
    const auto palabra = [&b](qsizetype i) { return int(uchar(b.at(i)) | (uchar(b.at(i + 1)) << 8)); };
    HojaPlanilla hoja;
    qsizetype i = 0;
    // Goes from header to header. Each step advances at least 4 bytes, so a record of length 0
    // cannot stall the loop, and fewer than 4 bytes left over are ignored.
    while (i + 4 <= b.size()) {
        const int numero = palabra(i), largo = palabra(i + 2);
        const qsizetype datos = i + 4;
        // Must come before any access to the record's data, since the lengths tested below are
        // only those the record declares.
        if (datos + largo > b.size())
            fallar(ruta, QStringLiteral("El archivo está incompleto."));
        if (numero == 0x000A)
            break;
        // The early cells: row, column and three attribute bytes, then the value.
        if ((numero == 0x0002 && largo >= 9) || (numero == 0x0003 && largo >= 15) ||
            (numero == 0x0004 && largo >= 8 && largo >= 8 + int(uchar(b.at(datos + 7))))) {
            // Row at offset 0, column at 2, attributes at 4 to 6 and value at 7. That gives the
            // minimum lengths above: 7 + 2 for an integer, 7 + 8 for a double, and for a text 8
            // plus its length byte, so 5 characters need 13. Other records, and shorter ones, are
            // stepped over.
            const int fila = palabra(datos), columna = palabra(datos + 2);
            if (numero == 0x0002) {
                hoja.Poner(fila, columna, celdaNumero(palabra(datos + 7)));
            } else if (numero == 0x0003) {
                double d = 0;
                // The double is stored low byte first, so it is reversed on a big-endian machine.
                // It is copied with memcpy because its place in the data need not be aligned.
                QByteArray valor = b.mid(datos + 7, 8);
                if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
                    std::reverse(valor.begin(), valor.end());
                std::memcpy(&d, valor.constData(), sizeof d);
                hoja.Poner(fila, columna, celdaNumero(d));
            } else {
                hoja.Poner(fila, columna, celdaTexto(TextoDesdeCodigo1252(b.mid(datos + 8, uchar(b.at(datos + 7))))));
            }
        }
        i = datos + largo;
    }
    hoja.Recortar();
    return hoja;
}

HojaPlanilla leerXls(const QString &ruta)
{
    {
        // This block closes the file before FreeXL opens the same path by itself.
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            fallar(ruta, archivo.errorString());
        // peek does not move the position, so readAll below still starts at the first byte.
        const QByteArray inicio = archivo.peek(4);
        if (esHojaDeRegistros(inicio))
            return leerHojaDeRegistros(ruta, archivo.readAll());
    }
    const void *libro = nullptr;
    int r = freexl_open(QFile::encodeName(ruta).constData(), &libro);
    if (r != FREEXL_OK) {
        // Cerrar does not exist yet at this point, so a handle left by a failed open is released
        // by hand.
        if (libro)
            freexl_close(libro);
        fallar(ruta, QStringLiteral("El archivo no es un libro de Excel (.xls) válido (código %1).").arg(r));
    }
    // Closes the workbook on every way out from here on, including the exceptions thrown by fallar
    // inside the loops.
    struct Cerrar {
        const void *h;
        ~Cerrar() { freexl_close(h); }
    } cerrar{libro};

    unsigned int filas = 0;
    unsigned short columnas = 0;
    // The sheet has to be selected first: the dimensions and the cell values are those of the
    // active sheet.
    if (freexl_select_active_worksheet(libro, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(libro, &filas, &columnas) != FREEXL_OK)
        fallar(ruta, QStringLiteral("El libro no tiene hojas que se puedan leer."));
    HojaPlanilla hoja;
    for (unsigned int f = 0; f < filas; ++f) {
        for (unsigned short c = 0; c < columnas; ++c) {
            FreeXL_CellValue v{};
            if (freexl_get_cell_value(libro, f, c, &v) != FREEXL_OK)
                fallar(ruta, QStringLiteral("No se pudo leer la celda de la fila %1, columna %2.").arg(f + 1).arg(c + 1));
            // FreeXL delivers dates and times as text, so they become text cells like the strings.
            // Types not listed, such as empty cells, leave nothing in the grid.
            switch (v.type) {
            case FREEXL_CELL_INT:
                hoja.Poner(int(f), int(c), celdaNumero(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                hoja.Poner(int(f), int(c), celdaNumero(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (v.value.text_value)
                    hoja.Poner(int(f), int(c), celdaTexto(QString::fromUtf8(v.value.text_value)));
                break;
            default:
                break;
            }
        }
    }
    hoja.Recortar();
    return hoja;
}

// -------------------------------------------------------------------- csv

QString decodificar(const QByteArray &bytes)
{
    // The byte order mark goes first, so that it does not end up as characters at the start of the
    // first field under either encoding.
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // Stateless makes a sequence cut off at the end of the data count as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() means
    // something only after this line.
    const QString t = utf8.decode(b);
    if (!utf8.hasError())
        return t;
    // Every byte has a Latin-1 character, so this cannot fail. A lone F1, not valid UTF-8, comes
    // out as ñ.
    return QString::fromLatin1(b);
}

QChar delimitador(const QString &texto)
{
    // Only the first line decides. "a,b,c;d" has two commas against one semicolon, so the comma
    // wins. On a tie the earlier candidate stays, and with none present the answer is the
    // semicolon.
    const QString primera = texto.section(QLatin1Char('\n'), 0, 0);
    int mejor = 0;
    QChar d = QLatin1Char(';');
    for (QChar c : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
        const int n = int(primera.count(c));
        if (n > mejor) {
            mejor = n;
            d = c;
        }
    }
    return d;
}

// A CSV field becomes a number when it is written as one in plain decimals
// ("12", "-3.5", "33,3333" with the decimal comma when the delimiter is not
// a comma); anything else ("1e5", "inf", "12a") stays text, as typed.
CeldaPlanilla campoCsv(const QString &campo, bool entreComillas, QChar delim)
{
    const QString t = campo.trimmed();
    if (t.isEmpty())
        return {};
    // Quotes mark a field as text: 007 becomes the number 7, while "007" in quotes keeps its
    // zeros.
    if (!entreComillas) {
        QString n = t;
        // Only a single comma with no point is taken as the decimal mark: "33,3333" becomes
        // "33.3333", but "1.234,5" is left alone, fails the pattern and stays text.
        if (delim != QLatin1Char(',') && n.count(QLatin1Char(',')) == 1 && !n.contains(QLatin1Char('.')))
            n.replace(QLatin1Char(','), QLatin1Char('.'));
        static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
        bool ok = false;
        const double v = decimal.match(n).hasMatch() ? n.toDouble(&ok) : 0;
        // ok stays false when the pattern does not match, so the 0 above is never taken for a
        // value.
        if (ok && std::isfinite(v))
            return celdaNumero(v);
    }
    return celdaTexto(campo);
}

HojaPlanilla leerCsv(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        fallar(ruta, f.errorString());
    const QString t = decodificar(f.readAll());
    const QChar delim = delimitador(t);
    HojaPlanilla hoja;
    int fila = 0, columna = 0;
    QString campo;
    // comillas tells whether the current character is inside quotes; fueEntreComillas remembers
    // until the field is closed that it had them, which campoCsv needs to know.
    bool comillas = false, fueEntreComillas = false;
    // Ends the current field and resets its state. The column advances even when the field is
    // empty, so in "a;;b" the "b" lands in column 2.
    auto cerrarCampo = [&] {
        const CeldaPlanilla c = campoCsv(campo, fueEntreComillas, delim);
        if (c.tipo != CeldaPlanilla::Tipo::Vacia)
            hoja.Poner(fila, columna, c);
        campo.clear();
        fueEntreComillas = false;
        ++columna;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (comillas) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one and the second is skipped; a
                // single quote ends the quoted part. Delimiters and line breaks are plain text
                // there.
                if (i + 1 < t.size() && t.at(i + 1) == QLatin1Char('"')) {
                    campo += ch;
                    ++i;
                } else {
                    comillas = false;
                }
            } else {
                campo += ch;
            }
        } else if (ch == QLatin1Char('"') && campo.trimmed().isEmpty()) {
            // A quote opens a quoted text only when nothing but blanks came before it in the
            // field, and those blanks are dropped. In a field such as 5" the quote is an ordinary
            // character.
            comillas = true;
            fueEntreComillas = true;
            campo.clear();
        } else if (ch == delim) {
            cerrarCampo();
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // A CR LF pair ends one line, not two; a CR alone ends a line as well.
            if (ch == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                ++i;
            cerrarCampo();
            // A blank line also advances the row, so the rows after it keep their place.
            ++fila;
            columna = 0;
        } else {
            campo += ch;
        }
    }
    // An unclosed quote would have swallowed the rest of the file into a single field.
    if (comillas)
        fallar(ruta, QStringLiteral("Un texto entre comillas no se cierra."));
    // Closes the last line when the file does not end in a line break. After a line break both
    // conditions are false and no extra field is added.
    if (!campo.isEmpty() || columna > 0)
        cerrarCampo();
    hoja.Recortar();
    return hoja;
}

} // namespace

QString CeldaPlanilla::ComoTexto() const
{
    switch (tipo) {
    case Tipo::Vacia:
        return {};
    case Tipo::Texto:
        return texto.trimmed();
    case Tipo::Numero:
        // Whole numbers are written without decimals or exponent, so 12.0 gives "12". Below 1e15 a
        // double holds whole numbers exactly and the cast to qint64 cannot overflow.
        if (std::isfinite(numero) && numero == std::floor(numero) && std::fabs(numero) < 1e15)
            return QString::number(qint64(numero));
        // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1".
        return QString::number(numero, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

const CeldaPlanilla &HojaPlanilla::Celda(int fila, int columna) const
{
    if (fila < 0 || fila >= Filas() || columna < 0)
        return celdaVacia();
    const auto &f = m_filas[size_t(fila)];
    // Rows have different lengths, so the column is checked against this row and not against
    // m_columnas.
    if (columna >= int(f.size()))
        return celdaVacia();
    return f[size_t(columna)];
}

void HojaPlanilla::Poner(int fila, int columna, const CeldaPlanilla &celda)
{
    if (fila < 0 || columna < 0)
        return;
    if (fila >= Filas())
        m_filas.resize(size_t(fila) + 1);
    // Taken after the rows are resized, because resizing may move them and leave an earlier
    // reference dangling.
    auto &f = m_filas[size_t(fila)];
    if (columna >= int(f.size()))
        f.resize(size_t(columna) + 1);
    // A second value for the same position replaces the first.
    f[size_t(columna)] = celda;
    m_columnas = std::max(m_columnas, columna + 1);
}

void HojaPlanilla::Recortar()
{
    // A formula without a value counts as content, so trimming does not remove the cell that
    // reports it.
    auto vacia = [](const CeldaPlanilla &c) { return c.tipo == CeldaPlanilla::Tipo::Vacia && !c.formulaSinValor; };
    // Only rows at the end are removed; empty rows in between stay, so row numbers do not change.
    // A row with no cells at all also passes the test and goes.
    while (!m_filas.empty() && std::all_of(m_filas.back().begin(), m_filas.back().end(), vacia))
        m_filas.pop_back();
    int columnas = 0;
    for (auto &f : m_filas) {
        while (!f.empty() && vacia(f.back()))
            f.pop_back();
        columnas = std::max(columnas, int(f.size()));
    }
    // Poner only ever raises the width, so it is computed again here from what is left in each
    // row.
    m_columnas = columnas;
}

HojaPlanilla LeerPlanilla(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.isFile())
        fallar(ruta, QStringLiteral("El archivo no existe."));
    // Only the part after the last point counts, in any case: "lista.v2.XLSX" is read as xlsx.
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return leerXlsx(ruta);
    if (ext == QLatin1String("xls"))
        return leerXls(ruta);
    if (ext == QLatin1String("csv") || ext == QLatin1String("txt"))
        return leerCsv(ruta);
    fallar(ruta, QStringLiteral("Formato no admitido: use un libro de Excel (.xlsx o .xls) o un archivo .csv."));
}

QString FiltroArchivosPlanilla()
{
    // Qt separates the entries of a dialog filter with ";;". The second entry also lets the user
    // pick a .txt file, which LeerPlanilla reads as CSV.
    return QStringLiteral("Planillas (*.xlsx *.xls *.csv);;Todos los archivos (*)");
}
