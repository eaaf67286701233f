/*
 * Builds a small binary worksheet in memory as a list of records and saves it in one go. TXLSfile
 * checks each position, turns it from 1-based to 0-based and hands a cell record to TDispatcher,
 * which keeps the order of arrival. On saving, the dispatcher writes a header for each record and
 * lets the record write its own data through TMyWriter. Lengths are filled in afterwards, so the
 * stream must allow seeking, and it must be set before the dispatcher writes.
 */
#include "FrameWork/functions/XLSfile.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Codigo1252.h"
#include "plataforma/Errores.h"

#include <QSaveFile>
#include <QtEndian>
#include <bit>
#include <cstring>

// ---------------------------------------------------------------- attributes

void TSetOfAtribut::Bytes(quint8 &b1, quint8 &b2, quint8 &b3) const
{
    b1 = 0;
    b2 = 0;
    b3 = 0;
    if (Tiene(AtributoCelda::Oculta))
        b1 += 128;
    if (Tiene(AtributoCelda::Bloqueada))
        b1 += 64;
    if (Tiene(AtributoCelda::Sombreada))
        b3 += 128;
    if (Tiene(AtributoCelda::BordeInferior))
        b3 += 64;
    if (Tiene(AtributoCelda::BordeSuperior))
        b3 += 32;
    if (Tiene(AtributoCelda::BordeDerecho))
        b3 += 16;
    if (Tiene(AtributoCelda::BordeIzquierdo))
        b3 += 8;
    // Alignment is a number in the low two bits, not a set of flags, so only one value may be
    // added. Left and centred together would otherwise give 1 + 2 = 3, which means right.
    if (Tiene(AtributoCelda::AlineadaIzquierda))
        b3 += 1;
    else if (Tiene(AtributoCelda::Centrada))
        b3 += 2;
    else if (Tiene(AtributoCelda::AlineadaDerecha))
        b3 += 3;
    if (Tiene(AtributoCelda::Relleno))
        b3 += 4;
}

TSetOfAtribut AtributosNinguno()
{
    return {};
}

TSetOfAtribut AtributosBordesCentrado()
{
    // The borders add 64 + 32 + 16 + 8 = 120 to the third byte and centring adds 2.
    return {AtributoCelda::BordeInferior, AtributoCelda::BordeSuperior, AtributoCelda::BordeDerecho,
            AtributoCelda::BordeIzquierdo, AtributoCelda::Centrada};
}

// ---------------------------------------------------------------- writer

void TMyWriter::escribir(const char *datos, qint64 largo)
{
    if (!m_stream)
        throw ErrorArchivo(QStringLiteral("No hay un archivo abierto para escribir la planilla."));
    // A partial write counts as a failure. An empty text has nothing to write and passes.
    if (largo > 0 && m_stream->write(datos, largo) != largo)
        throw ErrorArchivo(QStringLiteral("No se pudo escribir la planilla."), m_stream->errorString());
}

void TMyWriter::WriteByte(quint8 b)
{
    const char c = char(b);
    escribir(&c, 1);
}

void TMyWriter::WriteWord(quint16 w)
{
    char b[2];
    // Fixes the byte order whatever the machine: 1000 (0x03E8) goes out as E8 03.
    qToLittleEndian(w, b);
    escribir(b, 2);
}

void TMyWriter::WriteStr(const QByteArray &bytes)
{
    escribir(bytes.constData(), bytes.size());
}

void TMyWriter::WriteDouble(double d)
{
    static_assert(sizeof(double) == 8);
    char b[8];
    // The bit pattern is taken as an integer so the byte order can be set without changing the
    // value.
    qToLittleEndian(std::bit_cast<quint64>(d), b);
    escribir(b, 8);
}

// ---------------------------------------------------------------- records

void TBOF::Write(TMyWriter &w)
{
    w.WriteWord(0);
    w.WriteWord(0x0010);
    w.WriteWord(0);
}

void TCodePage::Write(TMyWriter &w)
{
    w.WriteWord(CodePage);
}

void TDimension::Write(TMyWriter &w)
{
    w.WriteWord(MinSaveRecs);
    w.WriteWord(MaxSaveRecs);
    w.WriteWord(MinSaveCols);
    w.WriteWord(MaxSaveCols);
}

void TCell::Write(TMyWriter &w)
{
    quint8 b1, b2, b3;
    Atributos.Bytes(b1, b2, b3);
    w.WriteWord(Row);
    w.WriteWord(Col);
    w.WriteByte(b1);
    w.WriteByte(b2);
    w.WriteByte(b3);
}

void TWordCell::Write(TMyWriter &w)
{
    // The common part comes first: 2 + 2 bytes of position and 3 of attributes. With the 2-byte
    // value the data is 9 bytes long.
    TCell::Write(w);
    w.WriteWord(Value);
}

void TDoubleCell::Write(TMyWriter &w)
{
    TCell::Write(w);
    w.WriteDouble(Value);
}

void TStrCell::Write(TMyWriter &w)
{
    TCell::Write(w);
    // The limit counts encoded bytes, so the text is converted before it is measured.
    QByteArray bytes = TextoACodigo1252(Value);
    // Without the cut, 300 bytes would be announced as 44 (300 - 256) and a reader would lose its
    // place in the file.
    if (bytes.size() > TXLSfile::LargoMaximoTexto)
        bytes.truncate(TXLSfile::LargoMaximoTexto);
    w.WriteByte(quint8(bytes.size()));
    w.WriteStr(bytes);
}

// ---------------------------------------------------------------- dispatcher

TDispatcher::~TDispatcher() = default;

void TDispatcher::Clear()
{
    m_items.clear();
}

void TDispatcher::RegisterObj(std::unique_ptr<TData> registro)
{
    m_items.push_back(std::move(registro));
}

void TDispatcher::SetStream(QIODevice *stream)
{
    // A null stream detaches the dispatcher: a writer still exists, but its first write raises
    // ErrorArchivo.
    m_writer = std::make_unique<TMyWriter>(stream);
    m_reader = std::make_unique<TMyReader>(stream);
}

void TDispatcher::escribirRegistro(TData &registro)
{
    // Number, a place-holder for the length, the data, then the length
    // written over the place-holder.
    QIODevice *s = m_writer->Stream();
    m_writer->WriteWord(registro.RecNo);
    // For a whole-number cell starting at position 100, the length goes at 102, the data runs from
    // 104 to 113, and the 9 is written back at 102.
    const qint64 lugarLargo = s->pos();
    m_writer->WriteWord(0);
    const qint64 inicio = s->pos();
    registro.Write(*m_writer);
    const qint64 fin = s->pos();
    if (!s->seek(lugarLargo))
        throw ErrorArchivo(QStringLiteral("No se pudo escribir la planilla."), s->errorString());
    m_writer->WriteWord(quint16(fin - inicio));
    // Back to the end of the data; otherwise the next record would overwrite this one.
    if (!s->seek(fin))
        throw ErrorArchivo(QStringLiteral("No se pudo escribir la planilla."), s->errorString());
}

void TDispatcher::Write()
{
    if (!m_writer)
        throw ErrorArchivo(QStringLiteral("No hay un archivo abierto para escribir la planilla."));
    for (auto &r : m_items)
        escribirRegistro(*r);
    // The end record has no data, so its number and a zero length are written directly.
    m_writer->WriteWord(EndOfFile);
    m_writer->WriteWord(0);
}

// ---------------------------------------------------------------- TXLSfile

TXLSfile::TXLSfile(QObject *owner) : QObject(owner), m_dispatcher(std::make_unique<TDispatcher>())
{
    // The dispatcher's default of 0 is the number of the DIMENSIONS record, so the end record
    // needs its own before anything is written.
    m_dispatcher->EndOfFile = 10;
    Clear();
}

TXLSfile::~TXLSfile() = default;

void TXLSfile::Clear()
{
    m_dispatcher->Clear();
    auto bof = std::make_unique<TBOF>();
    auto dim = std::make_unique<TDimension>();
    // The plain pointers are taken before the moves, which leave the unique_ptrs empty. The
    // dispatcher owns the records, so these pointers last only until the next Clear.
    m_bof = bof.get();
    m_dimension = dim.get();
    m_dispatcher->RegisterObj(std::move(bof));
    m_dispatcher->RegisterObj(std::make_unique<TCodePage>());
    m_dispatcher->RegisterObj(std::move(dim));
}

void TXLSfile::SetNombreEnCarpeta(const QString &carpeta, const QString &nombreArchivo)
{
    // An empty path means the name was refused; FileName then keeps its earlier value.
    const QString ruta = Carpetas::RutaSegura(carpeta, nombreArchivo);
    if (ruta.isEmpty())
        throw ErrorArchivo(QStringLiteral("El nombre de archivo \"%1\" no es válido.").arg(nombreArchivo));
    m_fileName = ruta;
}

quint16 TXLSfile::posicion(int valor, const char *que)
{
    if (valor < 1 || valor > MaximaPosicion)
        throw ErrorVardelia(QStringLiteral("La %1 %2 está fuera del rango de la planilla (1 a %3).")
                                .arg(QString::fromLatin1(que))
                                .arg(valor)
                                .arg(MaximaPosicion));
    // Position 65536 becomes 65535, the largest 16-bit value; 65537 would wrap round to 0.
    return quint16(valor - 1);
}

void TXLSfile::AddWordCell(int columna, int fila, quint16 valor, TSetOfAtribut atributos)
{
    const quint16 c = posicion(columna, "columna");
    const quint16 f = posicion(fila, "fila");
    // The cell constructors take the row before the column, the reverse of this method's
    // parameters.
    m_dispatcher->RegisterObj(std::make_unique<TWordCell>(f, c, atributos, valor));
}

void TXLSfile::AddDoubleCell(int columna, int fila, double valor, TSetOfAtribut atributos)
{
    const quint16 c = posicion(columna, "columna");
    const quint16 f = posicion(fila, "fila");
    m_dispatcher->RegisterObj(std::make_unique<TDoubleCell>(f, c, atributos, valor));
}

void TXLSfile::AddStrCell(int columna, int fila, const QString &texto, TSetOfAtribut atributos)
{
    const quint16 c = posicion(columna, "columna");
    const quint16 f = posicion(fila, "fila");
    m_dispatcher->RegisterObj(std::make_unique<TStrCell>(f, c, atributos, texto));
}

void TXLSfile::Write()
{
    if (m_fileName.trimmed().isEmpty())
        throw ErrorArchivo(QStringLiteral("No se indicó el nombre del archivo de la planilla."));
    QSaveFile archivo(m_fileName);
    if (!archivo.open(QIODevice::WriteOnly))
        throw ErrorArchivo(QStringLiteral("No se pudo crear el archivo \"%1\".").arg(m_fileName),
                           archivo.errorString());
    m_dispatcher->SetStream(&archivo);
    try {
        m_dispatcher->Write();
    } catch (...) {
        // The file is a local object, so the dispatcher must let go of it before it is destroyed.
        m_dispatcher->SetStream(nullptr);
        archivo.cancelWriting();
        throw;
    }
    m_dispatcher->SetStream(nullptr);
    // The target file is replaced only here, so a failure at this point has to be reported as
    // well.
    if (!archivo.commit())
        throw ErrorArchivo(QStringLiteral("No se pudo grabar el archivo \"%1\".").arg(m_fileName),
                           archivo.errorString());
}
