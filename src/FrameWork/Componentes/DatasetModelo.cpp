/*
 * Presents the rows loaded in a Dataset to Qt views, turning stored and calculated values into
 * formatted text, alignment and headers. The rows stay in the dataset; the model keeps a column
 * list, a row count and the current row, which reconstruir rebuilds inside a model reset. Dataset
 * signals drive the updates: a data change resets the model, a value change refreshes one row, and
 * a move of the current row repaints two. Edits take the opposite way, through setData into the
 * dataset. Ordenar first prepares comparable values for each key and then hands the dataset a
 * comparison over them.
 */
#include "FrameWork/Componentes/DatasetModelo.h"

#include "FrameWork/Componentes/FormatoNumerico.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QBrush>
#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Goes by the stored type, not by the content: the text "12" is not a number here, so a column
// holding it sorts as text. Bool counts as a number, which is why data tests for it again before
// aligning to the right.
bool esNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Values that Ordenar keeps as 64-bit integers. A double has 53 bits of precision, so
// 9007199254740992 and 9007199254740993 would compare equal if they were converted.
bool esEnteroExacto(const QVariant &v)
{
    return esNumero(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Like esNumero, this looks at the type alone, so a column of ISO date texts is sorted as text.
bool esFecha(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Reads a cell as a date-time, from the strictest form to the loosest; the result is invalid when
// nothing matches, and formatear then shows the original text.
QDateTime fechaHoraDeCelda(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString t = v.toString();
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    // The replacement changes t itself, but the first ten characters of an ISO date hold no space,
    // so the date-only attempt below still reads the same text.
    if (!d.isValid())
        d = QDateTime::fromString(t.replace(' ', 'T'), Qt::ISODate);
    // A text with a good date and an unreadable time keeps its date: "2025-03-07 xx" becomes 7
    // March 2025 at midnight.
    if (!d.isValid()) {
        const QDate f = QDate::fromString(t.left(10), Qt::ISODate);
        if (f.isValid())
            d = QDateTime(f, QTime(0, 0));
    }
    return d;
}

// The collation of the sorts (Spanish, without regard to case, digits one
// by one).
void configurarCollator(QCollator &c)
{
    c.setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
}

// The printable ASCII characters (space to '~') in the order of that
// collation: rank[c] is 1 for the first ones, equal for characters it does
// not tell apart (a letter and its capital). The collation compares texts of
// these characters only as their ranks compare one by one, the shorter text
// first when one begins the other, as long as each character weighs alone
// and on the first level; that is checked against the collation itself
// (every character counts, the first difference decides, a capital equals
// its letter), and the ranks are not used (`valido` false) where it does not
// hold.
struct RangosAscii {
    bool valido = false;
    std::array<quint8, 128> rango{};
};

const RangosAscii &rangosAscii()
{
    // Built on the first call and kept for the rest of the run, so the many collator comparisons
    // below are paid for once.
    static const RangosAscii r = [] {
        QCollator c;
        configurarCollator(c);
        std::vector<char16_t> caracteres;
        for (char16_t ch = 0x20; ch < 0x7F; ++ch)
            caracteres.push_back(ch);
        const auto texto = [](std::initializer_list<char16_t> cs) {
            QString t;
            for (char16_t ch : cs)
                t.append(QChar(ch));
            return t;
        };
        // Sorting puts characters the collation considers equal next to each other, so the ranks
        // can be given by comparing neighbours.
        std::stable_sort(caracteres.begin(), caracteres.end(),
                         [&](char16_t a, char16_t b) { return c.compare(texto({a}), texto({b})) < 0; });
        RangosAscii rangos;
        quint8 rango = 0;
        for (size_t i = 0; i < caracteres.size(); ++i) {
            // The rank rises just when the neighbour is strictly smaller: an order of a, A, b with
            // a equal to A gives 1, 1, 2 if they come first. There are 95 characters, so the ranks
            // fit in a quint8.
            if (i == 0 || c.compare(texto({caracteres[i - 1]}), texto({caracteres[i]})) < 0)
                ++rango;
            rangos.rango[caracteres[i]] = rango;
        }
        bool valido = true;
        for (size_t i = 0; valido && i < caracteres.size(); ++i) {
            // If the collation skipped a hyphen, "a-b" would equal "ab", while the byte comparison
            // would see an extra rank; such a result turns the ranks off.
            const char16_t x = caracteres[i];
            // Every character counts, also before or after others.
            valido = c.compare(texto({u'a', x, u'b'}), texto({u'a', u'b'})) != 0
                     && c.compare(texto({x, u'a'}), texto({x})) > 0 && c.compare(texto({u'a', x}), texto({u'a'})) > 0;
            // The first difference decides whatever follows it.
            if (valido && i + 1 < caracteres.size() && rangos.rango[x] < rangos.rango[caracteres[i + 1]]) {
                // The smaller character gets a high ending and the larger one a low ending. If the
                // endings could change the result, comparing rank by rank would give another order
                // than the collation.
                const char16_t y = caracteres[i + 1];
                valido = c.compare(texto({x, u'~', u'z'}), texto({y, u' ', u'0'})) < 0
                         && c.compare(texto({u'a', x, u'z'}), texto({u'a', y, u'0'})) < 0;
            }
        }
        for (char16_t ch = u'a'; valido && ch <= u'z'; ++ch)
            valido = c.compare(texto({ch, u'x'}), texto({char16_t(ch - u'a' + u'A'), u'X'})) == 0;
        rangos.valido = valido;
        return rangos;
    }();
    return r;
}

// Sort values of one key, prepared once for every row.
struct ClavePreparada {
    // Chooses which arrays are filled: Numero uses entero, enteros and reales; Texto uses textos;
    // TextoAscii uses rangos and inicio. nulo is filled in every case.
    enum class Tipo { Numero, Texto, TextoAscii } tipo = Tipo::Numero;
    // Not applied by comparar, which gives the ascending result; the comparison in Ordenar turns
    // it around.
    bool descendente = false;
    std::vector<char> nulo;
    // Tells which array holds the row's number: enteros when it is 1, reales when it is 0.
    std::vector<char> entero;
    std::vector<qint64> enteros;
    std::vector<double> reales;
    std::vector<QCollatorSortKey> textos;
    // The ranks of every row's characters one after the other (TextoAscii):
    // row f's start at inicio[f], up to inicio[f + 1].
    std::vector<quint8> rangos;
    std::vector<qsizetype> inicio;

    // Returns a negative, zero or positive number for rows a and b in ascending order. Nulls are
    // settled first, because their places in the other arrays hold no meaningful value: two nulls
    // are equal, and a null goes before anything else.
    int comparar(int a, int b) const
    {
        if (nulo[a] || nulo[b])
            return nulo[a] == nulo[b] ? 0 : (nulo[a] ? -1 : 1);
        if (tipo == Tipo::TextoAscii) {
            const qsizetype la = inicio[a + 1] - inicio[a], lb = inicio[b + 1] - inicio[b];
            // memcmp compares unsigned bytes, which matches the quint8 ranks. It covers the common
            // length, so it never reads into the next row's ranks.
            const int c = std::memcmp(rangos.data() + inicio[a], rangos.data() + inicio[b], size_t(std::min(la, lb)));
            if (c != 0)
                return c;
            // With an equal beginning the shorter text goes first: "sol" before "solar".
            return la < lb ? -1 : (la > lb ? 1 : 0);
        }
        if (tipo == Tipo::Texto)
            return textos[a].compare(textos[b]);
        // Two integers are compared without conversion, so large ones keep all their digits. When
        // one side is real, both become doubles: 3 against 2.5 compares 3.0 with 2.5.
        if (entero[a] && entero[b])
            return enteros[a] < enteros[b] ? -1 : (enteros[a] > enteros[b] ? 1 : 0);
        const double x = entero[a] ? double(enteros[a]) : reales[a];
        const double y = entero[b] ? double(enteros[b]) : reales[b];
        return x < y ? -1 : (x > y ? 1 : 0);
    }

    // The text keys of `valores` (nulls marked): their ASCII ranks when
    // every text is printable ASCII and the ranks hold, else the
    // collation's keys.
    void prepararTextos(const std::vector<QString> &valores, const QCollator &collator)
    {
        const int n = int(valores.size());
        const RangosAscii &r = rangosAscii();
        // One character outside the range in any row, as in "Muñoz", moves the whole key to the
        // collation's keys, since ranks and collation keys cannot be compared with each other.
        bool ascii = r.valido;
        qsizetype total = 0;
        for (int f = 0; ascii && f < n; ++f) {
            for (const QChar ch : valores[f])
                if (ch.unicode() < 0x20 || ch.unicode() >= 0x7F) {
                    ascii = false;
                    break;
                }
            total += valores[f].size();
        }
        if (ascii) {
            tipo = Tipo::TextoAscii;
            rangos.reserve(size_t(total));
            inicio.reserve(size_t(n) + 1);
            for (int f = 0; f < n; ++f) {
                // For the texts "ab", "" and "c" inicio becomes 0, 2, 2, 3: an empty text has the
                // same start and end.
                inicio.push_back(qsizetype(rangos.size()));
                for (const QChar ch : valores[f])
                    rangos.push_back(r.rango[ch.unicode()]);
            }
            // The closing entry gives the last row an end, because comparar reads inicio[f + 1]
            // for it too.
            inicio.push_back(qsizetype(rangos.size()));
            return;
        }
        tipo = Tipo::Texto;
        textos.reserve(size_t(n));
        for (int f = 0; f < n; ++f)
            textos.push_back(collator.sortKey(valores[f]));
    }
};
}

ColumnaModelo Columna(const QString &campo, const QString &titulo, FormatoColumna formato, int ancho)
{
    ColumnaModelo c;
    c.campo = campo;
    c.titulo = titulo;
    c.formato = formato;
    c.ancho = ancho;
    return c;
}

// Differs from fechaHoraDeCelda in that it ignores whatever follows the tenth character of a text,
// so "2025-03-07 and more" still gives a date.
QDate FechaDeCelda(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

DatasetModelo::DatasetModelo(QObject *parent) : QAbstractTableModel(parent) {}

DatasetModelo::DatasetModelo(Dataset *datos, QObject *parent) : QAbstractTableModel(parent)
{
    SetDataset(datos);
}

// Changes the dataset within one reset, so the views never combine the old columns with the new
// rows. The old connections are cut before the pointer changes; otherwise the previous dataset
// would go on resetting this model. A null dataset leaves no rows.
void DatasetModelo::SetDataset(Dataset *datos)
{
    beginResetModel();
    for (const auto &c : m_conexiones)
        disconnect(c);
    m_conexiones.clear();
    m_datos = datos;
    conectar();
    reconstruir();
    endResetModel();
}

void DatasetModelo::conectar()
{
    if (!m_datos)
        return;
    m_conexiones << connect(m_datos, &Dataset::DatosCambiados, this, &DatasetModelo::alCambiarDatos);
    m_conexiones << connect(m_datos, &Dataset::ValorCambiado, this, &DatasetModelo::alCambiarValor);
    m_conexiones << connect(m_datos, &Dataset::FilaActualCambiada, this, &DatasetModelo::alCambiarFila);
    // Qt clears the QPointer before it emits destroyed, so m_datos is already null here. What was
    // derived from the dataset must go as well, or the views would keep asking for rows that no
    // longer exist.
    m_conexiones << connect(m_datos, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_conexiones.clear();
        m_columnas.clear();
        m_filas = 0;
        m_filaActual = -1;
        endResetModel();
    });
}

// Derives the columns, the row count and the current row from the dataset and the settings. It
// announces nothing, so callers must wrap it in beginResetModel and endResetModel.
void DatasetModelo::reconstruir()
{
    m_columnas.clear();
    auto agregar = [this](const ColumnaModelo &def) {
        // Hidden columns are left out of m_columnas, so a view's column number counts visible
        // columns and differs from the position in m_definidas.
        if (!def.visible)
            return;
        ColumnaEfectiva c;
        c.definicion = def;
        if (m_datos) {
            // A field without a position that the dataset still knows is a calculated one. If the
            // dataset does not know it at all, the column stays, with empty cells.
            c.indiceCampo = m_datos->IndiceCampo(def.campo);
            c.calculado = c.indiceCampo < 0 && m_datos->TieneCampo(def.campo);
        }
        m_columnas << c;
    };
    // Defined columns take their settings from the definition alone; m_ajustes is consulted when
    // the columns come from the dataset's own fields.
    if (!m_definidas.isEmpty()) {
        for (const ColumnaModelo &def : m_definidas)
            agregar(def);
    } else if (m_datos) {
        const QStringList nombres = m_datos->Campos() + m_datos->CamposCalculados();
        for (const QString &nombre : nombres) {
            ColumnaModelo def = m_ajustes.value(nombre.toLower());
            // The name is set again in the dataset's spelling: a field without settings yields a
            // default column with no name, and a stored one may differ in case.
            def.campo = nombre;
            agregar(def);
        }
    }
    // A closed dataset gives zero rows, but its columns are still built if it lists fields or
    // columns were defined.
    m_filas = m_datos && m_datos->Abierto() ? m_datos->CantidadFilas() : 0;
    m_filaActual = m_datos ? m_datos->FilaActual() : -1;
}

// The signal goes out after the reset ends, when the new rows can already be addressed; a
// selection made earlier would be lost, as selection models clear themselves on a reset.
void DatasetModelo::alCambiarDatos()
{
    beginResetModel();
    reconstruir();
    endResetModel();
    emit FilaActualCambiada(m_filaActual);
}

// Refreshes the whole row and not just the changed field, so calculated cells that depend on it
// are read again. Rows the views do not know of yet are ignored.
void DatasetModelo::alCambiarValor(int fila, const QString &)
{
    if (fila < 0 || fila >= m_filas || m_columnas.isEmpty())
        return;
    emit dataChanged(index(fila, 0), index(fila, int(m_columnas.size()) - 1));
}

void DatasetModelo::alCambiarFila()
{
    if (!m_datos)
        return;
    // A row added or removed is announced as a new current row before the
    // data change: the views are reset at once so they never see a row count
    // that differs from the dataset's.
    if ((m_datos->Abierto() ? m_datos->CantidadFilas() : 0) != m_filas) {
        alCambiarDatos();
        return;
    }
    // Both the row left and the row reached are refreshed, because RolFilaActual changes on each.
    // Moving from 2 to 5 repaints those two rows and no others.
    const int anterior = m_filaActual;
    m_filaActual = m_datos->FilaActual();
    const int ultima = int(m_columnas.size()) - 1;
    if (ultima >= 0) {
        if (anterior >= 0 && anterior < m_filas)
            emit dataChanged(index(anterior, 0), index(anterior, ultima), {RolFilaActual});
        if (m_filaActual >= 0 && m_filaActual < m_filas)
            emit dataChanged(index(m_filaActual, 0), index(m_filaActual, ultima), {RolFilaActual});
    }
    emit FilaActualCambiada(m_filaActual);
}

// --------------------------------------------------------------- columns

void DatasetModelo::DefinirColumnas(const QList<ColumnaModelo> &columnas)
{
    // Settings made earlier with SetTitulo and the like are not merged into these definitions;
    // later ones are, through ajustar.
    beginResetModel();
    m_definidas = columnas;
    reconstruir();
    endResetModel();
}

// Applies one change wherever the field's settings live: m_ajustes, m_definidas and, without a
// reset, m_columnas. The change runs on each copy separately, so it must assign values and not
// accumulate. Names are compared without regard to case.
void DatasetModelo::ajustar(const QString &campo, const std::function<void(ColumnaModelo &)> &cambio, bool reiniciar)
{
    auto it = m_ajustes.find(campo.toLower());
    if (it == m_ajustes.end()) {
        ColumnaModelo nueva;
        nueva.campo = campo;
        // The entry is created even if the dataset lacks the field, so settings can be given
        // before it is opened.
        it = m_ajustes.insert(campo.toLower(), nueva);
    }
    cambio(*it);
    for (ColumnaModelo &def : m_definidas)
        if (def.campo.compare(campo, Qt::CaseInsensitive) == 0)
            cambio(def);
    // Needed when the set of visible columns changes: m_columnas has to be rebuilt, and the views
    // must learn the new column count.
    if (reiniciar) {
        beginResetModel();
        reconstruir();
        endResetModel();
        return;
    }
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].definicion.campo.compare(campo, Qt::CaseInsensitive) == 0) {
            cambio(m_columnas[i].definicion);
            emit headerDataChanged(Qt::Horizontal, i, i);
            // index(m_filas - 1, i) would be invalid with no rows, so an empty model announces
            // just the header.
            if (m_filas > 0)
                emit dataChanged(index(0, i), index(m_filas - 1, i));
        }
}

void DatasetModelo::SetTitulo(const QString &campo, const QString &titulo)
{
    ajustar(campo, [&](ColumnaModelo &c) { c.titulo = titulo; }, false);
}

void DatasetModelo::SetVisible(const QString &campo, bool visible)
{
    ajustar(campo, [&](ColumnaModelo &c) { c.visible = visible; }, true);
}

void DatasetModelo::SetAncho(const QString &campo, int ancho)
{
    ajustar(campo, [&](ColumnaModelo &c) { c.ancho = ancho; }, false);
    emit AnchosCambiados();
}

void DatasetModelo::SetEstados(const QString &campo, const QStringList &estados)
{
    ajustar(campo, [&](ColumnaModelo &c) { c.estados = estados; }, false);
    // The longest state text limits how narrow the column may be, so a change here concerns the
    // widths too.
    emit AnchosCambiados();
}

void DatasetModelo::SetFormato(const QString &campo, FormatoColumna formato, int decimales)
{
    ajustar(campo, [&](ColumnaModelo &c) {
        c.formato = formato;
        c.decimales = decimales;
    }, false);
}

void DatasetModelo::SetAlineacion(const QString &campo, Qt::Alignment alineacion)
{
    ajustar(campo, [&](ColumnaModelo &c) { c.alineacion = alineacion; }, false);
}

QList<ColumnaModelo> DatasetModelo::Columnas() const
{
    QList<ColumnaModelo> r;
    for (const auto &c : m_columnas)
        r << c.definicion;
    return r;
}

// An index out of range gives a default column, whose empty name is what CampoDeColumna returns in
// that case.
ColumnaModelo DatasetModelo::Columna(int columna) const
{
    return columna >= 0 && columna < m_columnas.size() ? m_columnas[columna].definicion : ColumnaModelo();
}

QString DatasetModelo::CampoDeColumna(int columna) const
{
    return Columna(columna).campo;
}

int DatasetModelo::ColumnaDeCampo(const QString &campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].definicion.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Colours are kept by field name apart from the column settings, so they outlive a reset, a new
// DefinirColumnas and a hidden column; the header is refreshed just when the column is showing.
void DatasetModelo::SetColorTitulo(const QString &campo, const QColor &color)
{
    if (color.isValid())
        m_coloresTitulo.insert(campo.toLower(), color);
    else
        m_coloresTitulo.remove(campo.toLower());
    const int c = ColumnaDeCampo(campo);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

QColor DatasetModelo::ColorTitulo(const QString &campo) const
{
    return m_coloresTitulo.value(campo.toLower());
}

void DatasetModelo::LimpiarColoresTitulo()
{
    m_coloresTitulo.clear();
    if (!m_columnas.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columnas.size()) - 1);
}

// ---------------------------------------------------------------- sorting

void DatasetModelo::Ordenar(const QList<ClaveOrden> &claves)
{
    if (!m_datos || !m_datos->Abierto())
        throw ErrorVardelia("No hay datos para ordenar.");
    if (claves.isEmpty())
        throw ErrorVardelia("No se indicó el orden.");
    const int n = m_datos->CantidadFilas();
    QCollator collator;
    configurarCollator(collator);

    // Every key is checked and prepared before the dataset is touched, so an unknown field in the
    // second key throws with the rows still in their old order.
    std::vector<ClavePreparada> preparadas;
    preparadas.reserve(claves.size());
    for (const ClaveOrden &clave : claves) {
        const QString campo = clave.campo.trimmed();
        if (campo.isEmpty() || !m_datos->TieneCampo(campo))
            throw ErrorVardelia(QString("No existe el campo \"%1\".").arg(campo));
        const int indice = m_datos->IndiceCampo(campo);
        // A calculated field is computed once per row; a stored one is read
        // where it is.
        std::vector<QVariant> calculados;
        if (indice < 0) {
            calculados.reserve(size_t(n));
            for (int f = 0; f < n; ++f)
                calculados.push_back(m_datos->Valor(f, campo));
        }
        const auto valor = [&](int f) -> const QVariant & {
            return indice >= 0 ? m_datos->ValorEn(f, indice) : calculados[size_t(f)];
        };

        // One value of another type sends the key to text: 3 and "4" sort as texts. Nulls do not
        // count, and a column of nulls alone passes both tests, with all its rows equal.
        bool todosNumeros = true, todasFechas = true;
        for (int f = 0; f < n; ++f) {
            const QVariant &v = valor(f);
            if (v.isNull())
                continue;
            todosNumeros = todosNumeros && esNumero(v);
            todasFechas = todasFechas && esFecha(v);
        }
        ClavePreparada p;
        p.descendente = clave.descendente;
        p.nulo.resize(n);
        if (todosNumeros || todasFechas) {
            p.tipo = ClavePreparada::Tipo::Numero;
            // resize fills with zeros, so a real number needs no mark of its own: its entero stays
            // 0.
            p.entero.resize(n);
            p.enteros.resize(n);
            p.reales.resize(n);
            for (int f = 0; f < n; ++f) {
                const QVariant &v = valor(f);
                p.nulo[f] = v.isNull();
                if (p.nulo[f])
                    continue;
                // A plain date counts as midnight, so in a column mixing both types 07/03/2025
                // goes before 07/03/2025 10:00.
                if (todasFechas) {
                    p.entero[f] = 1;
                    p.enteros[f] = fechaHoraDeCelda(v).toMSecsSinceEpoch();
                } else if (esEnteroExacto(v)) {
                    p.entero[f] = 1;
                    p.enteros[f] = v.toLongLong();
                } else {
                    p.reales[f] = v.toDouble();
                }
            }
        } else {
            std::vector<QString> textos;
            textos.reserve(size_t(n));
            for (int f = 0; f < n; ++f) {
                const QVariant &v = valor(f);
                p.nulo[f] = v.isNull();
                // The empty text holds the null row's place so that positions keep matching row
                // numbers, and it does not rule out the ASCII ranks.
                textos.push_back(p.nulo[f] ? QString() : v.toString());
            }
            p.prepararTextos(textos, collator);
        }
        preparadas.push_back(std::move(p));
    }
    // a and b index the prepared arrays, so they must be row positions from before the sort.
    m_datos->OrdenarFilas([&preparadas](int a, int b) {
        for (const ClavePreparada &p : preparadas) {
            const int c = p.comparar(a, b);
            // The first key that differs decides. Descending turns the whole result around, nulls
            // included, which is why they end up last.
            if (c != 0)
                return p.descendente ? c > 0 : c < 0;
        }
        // Rows equal in all keys are not less than each other, as a strict ordering requires.
        return false;
    });
}

// ------------------------------------------------------------------ cells

QVariant DatasetModelo::valor(int fila, const ColumnaEfectiva &c) const
{
    if (!m_datos || fila < 0 || fila >= m_filas)
        return {};
    if (c.indiceCampo >= 0)
        return m_datos->ValorEn(fila, c.indiceCampo);
    if (c.calculado)
        return m_datos->Valor(fila, c.definicion.campo);
    return {};
}

// The column's format decides first; for most formats, a value that cannot be read that way is
// shown as it is instead of being hidden.
QString DatasetModelo::formatear(const QVariant &v, const ColumnaModelo &c) const
{
    if (v.isNull())
        return {};
    switch (c.formato) {
    case FormatoColumna::Texto:
        // A real number shown as text is still written the Spanish way.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return DecimalATextoEs(DecimalCorto(v.toDouble()), false);
        return v.toString();
    case FormatoColumna::Entero: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? DecimalATextoEs(QString::number(n), true) : v.toString();
    }
    case FormatoColumna::Importe:
        try {
            const Importe i = Importe::DesdeVariant(v);
            return DecimalATextoEs(RedondearDecimal(i.ATexto(), c.decimales), true);
        } catch (const ErrorVardelia &) {
            return v.toString();
        }
    case FormatoColumna::Decimal: {
        QString decimal;
        // Numbers go through their short decimal text and other values are read as Spanish text,
        // so both reach the same rounding as decimal strings.
        if (esNumero(v))
            decimal = DecimalCorto(v.toDouble());
        else if (!LeerDecimalEs(v.toString(), &decimal))
            return v.toString();
        return DecimalATextoEs(RedondearDecimal(decimal, c.decimales), true);
    }
    case FormatoColumna::Fecha: {
        const QDate f = FechaDeCelda(v);
        return f.isValid() ? f.toString("dd/MM/yyyy") : v.toString();
    }
    case FormatoColumna::FechaHora: {
        const QDateTime f = fechaHoraDeCelda(v);
        return f.isValid() ? f.toString("dd/MM/yyyy hh:mm") : v.toString();
    }
    case FormatoColumna::Bandera:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? "Sí" : "No";
        // A value that does not convert to a number gives 0 and therefore "No"; 5 gives "Sí".
        return v.toLongLong() != 0 ? "Sí" : "No";
    case FormatoColumna::Automatico:
        break;
    }
    // Reached with Automatico, since the other formats have returned. The type of each value
    // decides, and integers get no thousands separator: 1234 stays "1234", where Entero writes
    // "1.234".
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString("dd/MM/yyyy");
    case QMetaType::QDateTime:
        return v.toDateTime().toString("dd/MM/yyyy hh:mm");
    case QMetaType::Double:
    case QMetaType::Float:
        return DecimalATextoEs(DecimalCorto(v.toDouble()), false);
    case QMetaType::Bool:
        return v.toBool() ? "Sí" : "No";
    default:
        return v.toString();
    }
}

// The column is checked here because it indexes m_columnas; valor checks the row.
QString DatasetModelo::Texto(int fila, int columna) const
{
    if (columna < 0 || columna >= m_columnas.size())
        return {};
    return formatear(valor(fila, m_columnas[columna]), m_columnas[columna].definicion);
}

// Looks in the definitions first and then in the settings, not in m_columnas, which lacks hidden
// columns. A field with 4 decimals gives 4 as Importe, but 2 once its format is Entero.
int DatasetModelo::DecimalesDe(const QString &campo) const
{
    const auto decimales = [](const ColumnaModelo &c) {
        return c.formato == FormatoColumna::Importe || c.formato == FormatoColumna::Decimal ? c.decimales : 2;
    };
    for (const ColumnaModelo &c : m_definidas)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return decimales(c);
    const auto ajuste = m_ajustes.constFind(campo.toLower());
    return ajuste != m_ajustes.cend() ? decimales(*ajuste) : 2;
}

Importe DatasetModelo::TotalDe(const QString &campo) const
{
    return m_datos ? TotalColumna(*m_datos, campo, DecimalesDe(campo)) : Importe();
}

// The sum and its text use the same decimals, so writing the total does not round it a second
// time.
QString DatasetModelo::TextoTotalDe(const QString &campo) const
{
    return FormatearImporte(TotalDe(campo), DecimalesDe(campo));
}

// Table cells have no children, so a valid parent has zero rows; columnCount follows the same
// rule.
int DatasetModelo::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : m_filas;
}

int DatasetModelo::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_columnas.size());
}

QVariant DatasetModelo::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.column() >= m_columnas.size() || indice.row() >= m_filas)
        return {};
    const ColumnaEfectiva &c = m_columnas[indice.column()];
    switch (rol) {
    case Qt::DisplayRole:
        return formatear(valor(indice.row(), c), c.definicion);
    case Qt::EditRole:
    case RolValor:
        return valor(indice.row(), c);
    case RolFilaActual:
        return indice.row() == m_filaActual;
    case Qt::TextAlignmentRole: {
        // An alignment set for the column wins over the kind of value, and the vertical centring
        // is added to it.
        if (c.definicion.alineacion)
            return QVariant::fromValue(c.definicion.alineacion | Qt::AlignVCenter);
        bool derecha = false;
        switch (c.definicion.formato) {
        case FormatoColumna::Entero:
        case FormatoColumna::Importe:
        case FormatoColumna::Decimal:
            derecha = true;
            break;
        // Decided cell by cell from its own value, so a column mixing types can align both ways.
        // Bool is left out because it shows "Sí" or "No".
        case FormatoColumna::Automatico: {
            const QVariant v = valor(indice.row(), c);
            derecha = esNumero(v) && v.typeId() != QMetaType::Bool;
            break;
        }
        default:
            break;
        }
        return QVariant::fromValue((derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DatasetModelo::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    // Row headers number from one: section 0 shows 1.
    if (orientacion == Qt::Vertical)
        return rol == Qt::DisplayRole ? QVariant(seccion + 1) : QVariant();
    if (seccion < 0 || seccion >= m_columnas.size())
        return {};
    const ColumnaModelo &def = m_columnas[seccion].definicion;
    if (rol == Qt::DisplayRole)
        return def.titulo.isEmpty() ? def.campo : def.titulo;
    if (rol == Qt::BackgroundRole) {
        const QColor color = m_coloresTitulo.value(def.campo.toLower());
        if (color.isValid())
            return QBrush(color);
    }
    return {};
}

Qt::ItemFlags DatasetModelo::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A calculated field has no position in the dataset, so its cells stay read-only even when the
    // model is editable.
    if (m_editable && indice.column() < m_columnas.size() && m_columnas[indice.column()].indiceCampo >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Writes through the dataset and emits no dataChanged itself: the refresh comes back through
// alCambiarValor when the dataset reports the change.
bool DatasetModelo::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    if (!m_editable || rol != Qt::EditRole || !m_datos || !indice.isValid()
        || indice.column() >= m_columnas.size() || m_columnas[indice.column()].indiceCampo < 0)
        return false;
    try {
        // SetValor takes no row, so the edited row has to be made current first; if the dataset
        // cannot move there, the edit is dropped before anything is written.
        if (m_datos->FilaActual() != indice.row() && !m_datos->IrA(indice.row()))
            return false;
        m_datos->SetValor(m_columnas[indice.column()].definicion.campo, valor);
        return true;
    } catch (const ErrorVardelia &e) {
        // The error is shown here and becomes false, so the exception does not travel through the
        // Qt view that called.
        MostrarAdvertencia(e.Mensaje());
        return false;
    }
}
