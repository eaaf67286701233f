#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class QIODevice;

// Spreadsheet writer used by every ".xls" export: a minimal worksheet in the
// early record format (version 2 cell records) holding text, whole-number and
// floating-point cells with simple attributes. No formulas, formats, fonts or
// column widths.
//
// The file is a plain sequence of records, each: record number (16-bit), data
// length (16-bit), data; all numbers little-endian. Written in this order: the
// BOF record, the CODEPAGE record (the texts' code page, so that a reader
// need not guess it), the DIMENSIONS record, the cells in the order they
// were added (never sorted), the EOF record.
//
// Usage: create, add cells by column and row (both counted from 1), set
// FileName and call Write.

// Attribute flags of a cell; the value is the bit position in the set.
enum class AtributoCelda : int {
    Oculta = 0,         // hidden: first byte + 128
    Bloqueada = 1,      // locked: first byte + 64
    Sombreada = 2,      // shaded: third byte + 128
    BordeInferior = 3,  // third byte + 64
    BordeSuperior = 4,  // third byte + 32
    BordeDerecho = 5,   // third byte + 16
    BordeIzquierdo = 6, // third byte + 8
    AlineadaIzquierda = 7, // third byte + 1
    Centrada = 8,       // third byte + 2, only without AlineadaIzquierda
    AlineadaDerecha = 9,   // third byte + 3, only without the two above
    Relleno = 10,       // third byte + 4
};

// A set of cell attributes.
class TSetOfAtribut
{
public:
    constexpr TSetOfAtribut() = default;
    TSetOfAtribut(std::initializer_list<AtributoCelda> flags)
    {
        for (auto f : flags)
            m_bits |= quint16(1u << int(f));
    }
    bool Tiene(AtributoCelda f) const { return (m_bits >> int(f)) & 1u; }
    TSetOfAtribut &Agregar(AtributoCelda f)
    {
        m_bits |= quint16(1u << int(f));
        return *this;
    }
    quint16 Bits() const { return m_bits; }
    // The three attribute bytes of a cell record.
    void Bytes(quint8 &b1, quint8 &b2, quint8 &b3) const;

private:
    quint16 m_bits = 0;
};

// The two attribute sets the exports use: none (bytes 0, 0, 0) and all four
// borders with centring (bytes 0, 0, 122).
TSetOfAtribut AtributosNinguno();
TSetOfAtribut AtributosBordesCentrado();

// Keeps the output stream of a reader or a writer.
class TMyFiler
{
public:
    explicit TMyFiler(QIODevice *stream) : m_stream(stream) {}
    virtual ~TMyFiler() = default;
    QIODevice *Stream() const { return m_stream; }

protected:
    QIODevice *m_stream;
};

// Reading side: nothing in the system reads these files back.
class TMyReader : public TMyFiler
{
public:
    using TMyFiler::TMyFiler;
};

// Writes bytes, little-endian 16-bit words, the bytes of a text and doubles.
// A failed write raises ErrorArchivo.
class TMyWriter : public TMyFiler
{
public:
    using TMyFiler::TMyFiler;
    void WriteByte(quint8 b);
    void WriteWord(quint16 w);
    void WriteStr(const QByteArray &bytes);
    void WriteDouble(double d);

private:
    void escribir(const char *datos, qint64 largo);
};

// A record that can write itself (and read itself: empty everywhere).
class TMyPersistent
{
public:
    virtual ~TMyPersistent() = default;
    virtual void Write(TMyWriter &w) = 0;
    virtual void Read(TMyReader &r) {}
};

// A record with its record number.
class TData : public TMyPersistent
{
public:
    explicit TData(quint16 recNo) : RecNo(recNo) {}
    quint16 RecNo;
};

// BOF: 16-bit 0, 16-bit 0x0010, 16-bit 0.
class TBOF : public TData
{
public:
    TBOF() : TData(0x0809) {}
    void Write(TMyWriter &w) override;
};

// CODEPAGE: the 16-bit code page identifier of the LABEL texts, 1252
// (Windows-1252, the bytes TStrCell writes).
class TCodePage : public TData
{
public:
    TCodePage() : TData(0x0042) {}
    void Write(TMyWriter &w) override;
    static constexpr quint16 Windows1252 = 1252;
    quint16 CodePage = Windows1252;
};

// DIMENSIONS: first row 0, last row 1000, first column 0, last column 100.
class TDimension : public TData
{
public:
    TDimension() : TData(0x0000) {}
    void Write(TMyWriter &w) override;
    quint16 MinSaveRecs = 0;
    quint16 MaxSaveRecs = 1000;
    quint16 MinSaveCols = 0;
    quint16 MaxSaveCols = 100;
};

// A cell: row and column counted from 0, three attribute bytes.
class TCell : public TData
{
public:
    TCell(quint16 recNo, quint16 fila, quint16 columna, TSetOfAtribut atributos)
        : TData(recNo), Row(fila), Col(columna), Atributos(atributos) {}
    void Write(TMyWriter &w) override; // row, column and the attribute bytes
    quint16 Row;
    quint16 Col;
    TSetOfAtribut Atributos;
};

// INTEGER cell: unsigned 16-bit value.
class TWordCell : public TCell
{
public:
    TWordCell(quint16 fila, quint16 columna, TSetOfAtribut atributos, quint16 valor)
        : TCell(0x0002, fila, columna, atributos), Value(valor) {}
    void Write(TMyWriter &w) override;
    quint16 Value;
};

// NUMBER cell: 8-byte IEEE 754 double.
class TDoubleCell : public TCell
{
public:
    TDoubleCell(quint16 fila, quint16 columna, TSetOfAtribut atributos, double valor)
        : TCell(0x0003, fila, columna, atributos), Value(valor) {}
    void Write(TMyWriter &w) override;
    double Value;
};

// LABEL cell: one length byte, then the text's bytes in the Windows-1252
// code page.
class TStrCell : public TCell
{
public:
    TStrCell(quint16 fila, quint16 columna, TSetOfAtribut atributos, const QString &valor)
        : TCell(0x0004, fila, columna, atributos), Value(valor) {}
    void Write(TMyWriter &w) override;
    QString Value;
};

// The ordered list of records and the stream they are written to.
class TDispatcher
{
public:
    TDispatcher() = default;
    ~TDispatcher();
    TDispatcher(const TDispatcher &) = delete;
    TDispatcher &operator=(const TDispatcher &) = delete;

    void Clear();
    // Takes ownership of the record and appends it.
    void RegisterObj(std::unique_ptr<TData> registro);
    void SetStream(QIODevice *stream);
    // Writes every record in order, then the end record.
    void Write();
    int Cantidad() const { return int(m_items.size()); }

    quint16 EndOfFile = 0;

private:
    void escribirRegistro(TData &registro);

    std::vector<std::unique_ptr<TData>> m_items;
    std::unique_ptr<TMyWriter> m_writer;
    std::unique_ptr<TMyReader> m_reader;
};

class TXLSfile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
public:
    // Longest text a LABEL cell can hold (its length is one byte).
    static constexpr int LargoMaximoTexto = 255;
    // Highest column or row number (counted from 1) a cell can have.
    static constexpr int MaximaPosicion = 65536;

    explicit TXLSfile(QObject *owner = nullptr);
    ~TXLSfile() override;

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &nombre) { m_fileName = nombre; }
    // Sets FileName to a stored file name under a known folder. Names with
    // path separators or ".." are refused with ErrorArchivo.
    void SetNombreEnCarpeta(const QString &carpeta, const QString &nombreArchivo);

    // Frees every record and starts again with a new BOF, CODEPAGE and
    // DIMENSIONS.
    void Clear();

    // Columna and fila are counted from 1 (the first cell of the sheet is
    // column 1, row 1). A position outside 1..65536 raises ErrorVardelia and
    // adds nothing.
    void AddWordCell(int columna, int fila, quint16 valor, TSetOfAtribut atributos = {});
    void AddDoubleCell(int columna, int fila, double valor, TSetOfAtribut atributos = {});
    // Texts longer than 255 characters are cut to that length (the format
    // cannot hold more).
    void AddStrCell(int columna, int fila, const QString &texto, TSetOfAtribut atributos = {});

    // Writes the file named by FileName, replacing an existing one. Writes to
    // a temporary file beside it and renames it at the end, so a failure
    // leaves the previous file untouched. Raises ErrorArchivo when the file
    // cannot be created or written. May be called more than once.
    void Write();

    // Number of records held, BOF, CODEPAGE and DIMENSIONS included.
    int CantidadRegistros() const { return m_dispatcher->Cantidad(); }

private:
    static quint16 posicion(int valor, const char *que);

    QString m_fileName;
    std::unique_ptr<TDispatcher> m_dispatcher;
    TBOF *m_bof = nullptr;
    TDimension *m_dimension = nullptr;
};
