/*
 * Turns values of many types into one length-marked text, choosing at compile time how to write
 * each type. ContenidoDe makes a ContenidoDeGrabacion, gives it the values through Agregar and
 * returns the text gathered in m_texto, its one piece of state. Agregar hands each value to
 * agregarUno, which writes plain values directly and calls itself again for what a container, an
 * optional or a variant holds. Structs go on to agregarRegistro, which counts their fields with
 * the helpers in contenido_detalle and passes them back to Agregar. Each Abrir needs its own
 * Cerrar after the contents.
 */
#pragma once
#include "plataforma/Importe.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// What a save stores, in one text that tells two contents apart: the content
// a save-once key is prepared for (GrabacionUnica::Preparar). Built from the
// very values a save hands its engine, so that no field can be left out of it.
//
// Each value is written with its length before it, a null apart from an empty
// text, and a list or a record between marks with its size: two different
// sequences of values never give the same text, and the same values always
// give the same one. What it takes:
// - bool, integers, characters, floating point, enums (their number);
// - QString, QChar, QDate, QTime, QDateTime, QVariant (its text; a null
//   apart; an Importe it holds as an Importe, any other type without a text
//   by its streamed bytes); QByteArray and a QVariant holding one: its bytes
//   in hex, marked apart from a text (two different byte strings never read
//   alike);
// - Importe (its raw integer);
// - std::optional (empty apart), QList, std::vector, QMap, std::map,
//   std::pair, std::tuple, std::array, C arrays: each element in order;
//   QHash: its entries in the order of their keys; QSet: its values in order;
// - a struct that is an aggregate (plain fields, no constructors, no base
//   class with fields): each field in declaration order, decomposed by
//   itself (up to 64 fields);
// - any other type through a function `void AgregarAlContenido(
//   ContenidoDeGrabacion &, const T &)` found beside the type (the dataset
//   gives its rows that way), which wins over the rules above.
// A type none of these takes does not compile.
class ContenidoDeGrabacion;

namespace contenido_detalle {
// Used twice: to keep Cualquiera from converting to an optional, and to pick the optional branch
// in agregarUno.
template <typename T> struct EsOpcional : std::false_type {};
template <typename T> struct EsOpcional<std::optional<T>> : std::true_type {};

// Converts to any field's type: counts an aggregate's fields by how many of
// it initialise one. An optional field is initialised through its own
// constructor from the value it holds (converting to it as well would be
// ambiguous).
struct Cualquiera {
    // Declared without a body on purpose: it is named only inside a requires expression, which is
    // checked and never run. The constraint drops const before asking, so a const optional is kept
    // out too.
    template <typename T>
        requires(!EsOpcional<std::remove_cv_t<T>>::value)
    operator T &() const;
};

template <typename T, std::size_t... I>
concept IniciableCon = requires { T{(void(I), Cualquiera{})...}; };

// Turns the number N into the pack the concept needs: make_index_sequence<3> makes the lambda
// deduce I = 0, 1, 2, and the call gives IniciableCon<T, 0, 1, 2>. All of it is settled at compile
// time.
template <typename T, std::size_t N>
constexpr bool iniciableConN()
{
    return []<std::size_t... I>(std::index_sequence<I...>) { return IniciableCon<T, I...>; }(
        std::make_index_sequence<N>{});
}

// Tied to the chain of branches in agregarRegistro, which ends at this same number: raising it
// takes a new branch for each added count. The search in cantidadDeCampos starts one above it, so
// that a struct with too many fields is noticed instead of being taken for one of 64.
inline constexpr std::size_t MaximoDeCampos = 64;

// The largest count of values that initialise T: its fields, for an
// aggregate whose fields are not C arrays.
template <typename T, std::size_t N = MaximoDeCampos + 1>
constexpr std::size_t cantidadDeCampos()
{
    // Goes down from 65 and stops at the first count that compiles. It cannot go up from 0,
    // because an aggregate also accepts fewer values than it has fields: a struct of three ints
    // takes 0, 1, 2 or 3 values, and only the highest is its number of fields. A struct with no
    // fields comes down to 0. A nested struct counts as one, since Cualquiera converts to it
    // whole.
    if constexpr (N == 0)
        return 0;
    else if constexpr (iniciableConN<T, N>())
        return N;
    else
        return cantidadDeCampos<T, N - 1>();
}

// Groups the types whose size is known from std::tuple_size and whose elements std::apply can hand
// out, so that one branch of agregarUno serves the three of them.
template <typename T> struct EsPar : std::false_type {};
template <typename A, typename B> struct EsPar<std::pair<A, B>> : std::true_type {};
template <typename... T> struct EsPar<std::tuple<T...>> : std::true_type {};
// A std::array is itself an aggregate class, so it would satisfy Registro as well; agregarUno asks
// for EsPar first and writes it by its elements.
template <typename T, std::size_t N> struct EsPar<std::array<T, N>> : std::true_type {};
// The maps that keep their entries sorted by key, so they can be written just as they are walked.
// Hashes have a trait of their own because they need sorting first.
template <typename T> struct EsMapa : std::false_type {};
template <typename K, typename V> struct EsMapa<QMap<K, V>> : std::true_type {};
// Matches a std::map with the default comparison and allocator. One with another comparison is a
// different type, is not matched here, and needs its own AgregarAlContenido to compile.
template <typename K, typename V> struct EsMapa<std::map<K, V>> : std::true_type {};
// Apart from EsMapa because the walking order of a QHash does not depend on its entries alone. The
// key type has to have operator<, which the sort in agregarUno uses.
template <typename T> struct EsHash : std::false_type {};
template <typename K, typename V> struct EsHash<QHash<K, V>> : std::true_type {};
// The values of the set need operator<, as the keys of a hash do.
template <typename T> struct EsConjunto : std::false_type {};
template <typename T> struct EsConjunto<QSet<T>> : std::true_type {};
// Sequences whose order is part of their content: they are written as stored, never sorted. A
// QStringList is a QList<QString> and comes in here.
template <typename T> struct EsLista : std::false_type {};
template <typename T> struct EsLista<QList<T>> : std::true_type {};
template <typename T, typename A> struct EsLista<std::vector<T, A>> : std::true_type {};

// True when a call AgregarAlContenido(c, v) compiles. The function is looked up through its
// arguments, so it is found in the namespace of T, and also in the global one, where
// ContenidoDeGrabacion lives. It must be declared before the first time a value of that type is
// added: the answer for a type has to be the same throughout the program, and a later declaration
// would come after the choice was made.
template <typename T>
concept Propio = requires(ContenidoDeGrabacion &c, const T &v) { AgregarAlContenido(c, v); };

template <typename T>
concept Texto = std::same_as<T, QString> || std::same_as<T, QByteArray> || std::same_as<T, QDate>
                || std::same_as<T, QTime> || std::same_as<T, QDateTime> || std::same_as<T, QChar>;

// Arrays are aggregates too, and unions can be; asking for a class as well leaves both out, as
// neither can be taken apart field by field in agregarRegistro.
template <typename T>
concept Registro = std::is_aggregate_v<T> && std::is_class_v<T>;
} // namespace contenido_detalle

// The methods only append, and nothing empties the text, so one object stands for one content and
// the order of the calls is part of the result. A type's own AgregarAlContenido receives this
// object by reference and may mix Agregar with the lower-level methods; it must then keep their
// rules, above all the pairing of Abrir and Cerrar and a size that matches what it writes.
class ContenidoDeGrabacion
{
public:
    // Each value in order.
    template <typename... T> void Agregar(const T &...valores) { (agregarUno(valores), ...); }

    // A value's text as it stands (a null apart from an empty text).
    void AgregarTexto(const QString &texto);
    // Bytes as they stand, in hex behind a mark of their own (never read as
    // a text: invalid UTF-8 would read alike).
    void AgregarBytes(const QByteArray &bytes);
    // Needs no length because the mark is not a digit: a text starts with its length, so the two
    // cannot be confused. A null text gives ~, an empty one 0: and empty bytes #0:.
    void AgregarNulo();
    // A value of a type that has no text (QVariant::toString would give the
    // empty text whatever it holds): its type's name and its bytes as the
    // type streams them; a type that cannot be streamed is refused
    // (ErrorVardelia) rather than read as empty.
    void AgregarVarianteSinTexto(const QVariant &valor);
    // The marks around a list, a record or an optional, with what tells its
    // kind and size.
    void Abrir(QChar marca, qsizetype cantidad);
    // Ends whatever the last unclosed Abrir began; the mark is the same for every kind. The pair
    // (1, "ab") comes out as (2:1:12:ab; where (2: is the opening, 1:1 the number, 2:ab the text
    // and the last character this one.
    void Cerrar();

    // A reference to the text inside the object: it lasts as long as the object does and shows
    // whatever is added later. Copy it to keep it, as ContenidoDe does.
    const QString &Texto() const { return m_texto; }

private:
    // Writes one value, whatever its type; private so that callers come in through Agregar, which
    // takes any number of values.
    template <typename T> void agregarUno(const T &valor);
    // Writes a struct by its fields; reached only from the Registro branch of agregarUno, and
    // returns to agregarUno through Agregar for each field.
    template <typename T> void agregarRegistro(const T &valor);

    // Grows from empty by appending; the size written before each value is what makes it possible
    // to tell where one ends and the next begins.
    QString m_texto;
};

// Chooses one branch by the exact type; the others are not compiled for that T, so each may use
// members that only its own types have. The order matters: Propio goes first so that a type's own
// function wins, bool and char come before the integers because they count as integral too, and
// EsPar comes before Registro because of std::array. A new type must go above any broader test it
// also meets. T is deduced from a const reference, so it carries no const and no reference itself.
template <typename T> void ContenidoDeGrabacion::agregarUno(const T &valor)
{
    using namespace contenido_detalle;
    // No mark is put around what the function writes. If it writes a varying number of values, it
    // has to open and close marks of its own with their count, or two different contents could run
    // together into the same text.
    if constexpr (Propio<T>) {
        AgregarAlContenido(*this, valor);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Gives 1:1 for true and 1:0 for false.
        AgregarTexto(valor ? QStringLiteral("1") : QStringLiteral("0"));
    } else if constexpr (std::is_same_v<T, char>) {
        // Keeps the character instead of its code: 'A' gives 1:A, where the integer branch below
        // would give 2:65. Reading it as Latin-1 gives each of the 256 values a character of its
        // own. signed char and unsigned char are other types and are written as numbers.
        AgregarTexto(QString(QChar::fromLatin1(valor)));
    } else if constexpr (std::is_integral_v<T>) {
        // The sign counts in the length: -5 gives 2:-5. The width of the type is not written, so a
        // 7 held in an int and one held in a qint64 give the same text.
        AgregarTexto(QString::number(valor));
    } else if constexpr (std::is_floating_point_v<T>) {
        // Seventeen significant digits are enough to tell any two different doubles apart; with
        // the default six, 0.1 and 0.1000000001 would both read 0.1. So 0.1 gives
        // 19:0.10000000000000001. A float widens to double without loss.
        AgregarTexto(QString::number(double(valor), 'g', 17));
    } else if constexpr (std::is_enum_v<T>) {
        // The number is written, not the name: renaming an enumerator leaves the text as it was,
        // while renumbering one changes it. The cast through the underlying type also serves enum
        // class, which does not convert to an integer by itself, and widening to qint64 keeps a
        // small underlying type from being taken for a character.
        AgregarTexto(QString::number(qint64(std::underlying_type_t<T>(valor))));
    } else if constexpr (std::is_same_v<T, Importe>) {
        // The raw integer keeps any rounding or format of a displayed amount out of the text.
        AgregarTexto(QString::number(valor.Crudo()));
    } else if constexpr (std::is_same_v<T, QString>) {
        // QString() and an empty QString compare equal in Qt, so the null has to be asked for
        // explicitly: the first gives ~ and the second 0: here.
        if (valor.isNull())
            AgregarNulo();
        else
            AgregarTexto(valor);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        // As with texts, a null array stays apart from an empty one. The count written is of hex
        // digits, two for each byte: the bytes 01 and FF give #4:01ff.
        if (valor.isNull())
            AgregarNulo();
        else
            AgregarBytes(valor);
    } else if constexpr (std::is_same_v<T, QChar>) {
        // Exactly one UTF-16 unit, so the length is 1 even for the character zero; there is no
        // null to write apart.
        AgregarTexto(QString(valor));
    } else if constexpr (std::is_same_v<T, QDate> || std::is_same_v<T, QTime> || std::is_same_v<T, QDateTime>) {
        // The format with milliseconds is needed to tell two moments of the same second apart. A
        // QTime of half past eight and 250 milliseconds gives 12:08:30:00.250; the colons inside
        // it do no harm, because the 12 says how far the text goes. A null has no text to give and
        // is written as such.
        if (valor.isNull())
            AgregarNulo();
        else
            AgregarTexto(valor.toString(Qt::ISODateWithMs));
    } else if constexpr (std::is_same_v<T, QVariant>) {
        // The held type is known only at run time, so this is a chain of ordinary ifs and every
        // branch is compiled. Null is asked first; then come the types that need more than
        // toString, each taken out and sent back to agregarUno so that it follows the same rules
        // as a plain field; then the types without a text; and toString last. A new special type
        // has to be added above the canConvert test.
        if (valor.isNull()) {
            // A variant with no value gives the same ~ as a null text or date.
            AgregarNulo();
        } else if (valor.typeId() == QMetaType::QVariantList) {
            // Each item is a QVariant again and comes back through this same branch, so lists
            // within lists are followed to any depth, each with its own size.
            agregarUno(valor.toList());
        } else if (valor.typeId() == QMetaType::QVariantMap) {
            // A QMap from QString to QVariant: its entries come out by key, and each value returns
            // to the QVariant branch.
            agregarUno(valor.toMap());
        } else if (valor.typeId() == QMetaType::QDate) {
            // Goes through the date branch for its null check: a variant can be non-null and still
            // hold a null date, which then gives ~ and not an empty text.
            agregarUno(valor.toDate());
        } else if (valor.typeId() == QMetaType::QTime) {
            // Taken out as a QTime to get the same null check and the same milliseconds as a plain
            // QTime field.
            agregarUno(valor.toTime());
        } else if (valor.typeId() == QMetaType::QDateTime) {
            // The same path as a plain QDateTime field, so a moment reads alike in a variant and
            // in a struct.
            agregarUno(valor.toDateTime());
        } else if (valor.typeId() == QMetaType::QByteArray) {
            // Keeps the bytes away from toString, which would decode them as text; in hex every
            // byte counts.
            agregarUno(valor.toByteArray());
        } else if (valor.typeId() == QMetaType::QStringList) {
            // Several texts have no single text to stand for them. As a list each keeps its own
            // length: "a" and "bc" give [2:1:a2:bc; and cannot be mistaken for "ab" and "c", which
            // give [2:2:ab1:c;.
            agregarUno(valor.toStringList());
        } else if (valor.metaType() == QMetaType::fromType<Importe>()) {
            // A money cell (Dinero): its raw integer, as an Importe.
            agregarUno(valor.template value<Importe>());
        } else if (!valor.template canConvert<QString>()) {
            // A type without a text of its own would read as an empty text,
            // whatever it holds.
            AgregarVarianteSinTexto(valor);
        } else {
            // Reached by strings, numbers and other types that convert to a text; a variant
            // holding the int 7 gives 1:7, as a plain int does.
            AgregarTexto(valor.toString());
        }
    } else if constexpr (EsOpcional<T>::value) {
        // The size is 1 or 0, so an optional that is empty differs from one that holds something
        // null or empty: an empty optional gives ?0:; while one holding a null QString gives ?1:~;
        // and one holding 5 gives ?1:1:5;.
        Abrir(QLatin1Char('?'), valor ? 1 : 0);
        // Reading *valor when it is empty is undefined behaviour, so the contents are written only
        // after this test; the marks are written in both cases.
        if (valor)
            agregarUno(*valor);
        Cerrar();
    } else if constexpr (EsLista<T>::value) {
        // An empty list is still written, as [0:;. The sizes keep nested lists apart: {{1}, {2}}
        // gives [2:[1:1:1;[1:1:2;; and {{1, 2}, {}} gives [2:[2:1:11:2;[0:;; though both hold the
        // same two numbers.
        Abrir(QLatin1Char('['), qsizetype(valor.size()));
        // In stored order, which is part of the content: {1, 2} and {2, 1} give different texts.
        for (const auto &e : valor)
            agregarUno(e);
        Cerrar();
    } else if constexpr (EsMapa<T>::value) {
        // The size counts entries, while two values follow for each: a map from "a" to 1 gives
        // <1:1:a1:1; with the key 1:a and then its value 1:1.
        Abrir(QLatin1Char('<'), qsizetype(valor.size()));
        // Both maps walk in key order, so the order of insertion does not show in the text. Only
        // the way to read an entry differs: a QMap iterator has key() and value(), a std::map one
        // points to a pair. The inner if constexpr compiles just the form the type has.
        for (auto i = valor.cbegin(); i != valor.cend(); ++i) {
            if constexpr (std::is_same_v<T, QMap<typename T::key_type, typename T::mapped_type>>)
                Agregar(i.key(), i.value());
            else
                Agregar(i->first, i->second);
        }
        Cerrar();
    } else if constexpr (EsHash<T>::value) {
        // A hash's order is its own: its keys in order.
        QList<typename T::key_type> claves = valor.keys();
        // Two hashes with equal entries may be walked in different orders, even from one run of
        // the program to the next, as Qt seeds its hashing at random. Without the sort the same
        // content could give two texts.
        std::sort(claves.begin(), claves.end());
        // The same mark as a map, so a QHash and a QMap with the same entries read alike.
        Abrir(QLatin1Char('<'), qsizetype(claves.size()));
        // Every key comes from this same hash, so value(k) finds its entry and never falls back to
        // a default value.
        for (const auto &k : claves)
            Agregar(k, valor.value(k));
        Cerrar();
    } else if constexpr (EsConjunto<T>::value) {
        // A set's order is its own: its values in order.
        QList<typename T::value_type> valores(valor.cbegin(), valor.cend());
        // Sorts a copy; the set is left as it was. The reason is the one for hashes: the walking
        // order is not part of a set's content.
        std::sort(valores.begin(), valores.end());
        // Goes on as a QList, so a set takes the list mark: the set of 3 and 1 gives [2:1:11:3;.
        agregarUno(valores);
    } else if constexpr (std::is_array_v<T>) {
        // The size is the declared one, so every element is written, used or not. A text literal
        // passed straight to Agregar is an array of char and comes in here, with its closing zero
        // as one more element: "ab" is a list of 3. Wrap it in a QString to have it written as a
        // text. An array of arrays comes back here for each row.
        Abrir(QLatin1Char('['), qsizetype(std::extent_v<T>));
        for (const auto &e : valor)
            agregarUno(e);
        Cerrar();
    } else if constexpr (EsPar<T>::value) {
        // The size is fixed by the type, but it is written all the same, so that the marks have
        // one form everywhere.
        Abrir(QLatin1Char('('), qsizetype(std::tuple_size_v<T>));
        // std::apply spreads the elements as arguments of a single Agregar, whose comma fold
        // writes them from left to right. They are passed by reference, without copies.
        std::apply([this](const auto &...e) { Agregar(e...); }, valor);
        Cerrar();
    } else if constexpr (Registro<T>) {
        // Last of the choices because it is the broadest: any aggregate class that no earlier
        // branch took is written by its fields.
        agregarRegistro(valor);
    } else {
        // sizeof is never 0, so this always fails, but because it depends on T it does so only for
        // a type that reaches this branch. A pointer ends here: a const char * has to be made a
        // QString before it is added.
        static_assert(sizeof(T) == 0,
                      "ContenidoDe: a type it cannot read; give it AgregarAlContenido(ContenidoDeGrabacion &, "
                      "const T &) beside the type, or make it an aggregate");
    }
}

// C++ gives no direct way to walk the fields of a struct, so each count has a branch that binds
// them with a structured binding and passes them on in declaration order. The bindings are
// references, so nothing is copied. The fields must be accessible from here and, because of how
// they are counted, none may be a C array: an int[3] beside an int takes 4 values, and 4 names
// cannot be bound to 2 fields. Such a struct needs its own AgregarAlContenido.
template <typename T> void ContenidoDeGrabacion::agregarRegistro(const T &valor)
{
    // Worked out from the type alone, so a field added to the struct is picked up at the next
    // build with no change here.
    constexpr std::size_t N = contenido_detalle::cantidadDeCampos<T>();
    // A struct with more than 64 fields counts as 65 and stops here. Without this check no branch
    // below would match it, and it would be written as {65:; whatever its fields held.
    static_assert(N <= contenido_detalle::MaximoDeCampos,
                  "ContenidoDe: a record with more fields than it decomposes; give it AgregarAlContenido");
    auto &c = *this;
    // A struct with the int 3 and the text "ab" gives {2:1:32:ab;. Neither the type's name nor
    // those of its fields are written, so renaming them keeps the text, while adding, removing or
    // reordering fields changes it.
    Abrir(QLatin1Char('{'), qsizetype(N));
    // Empty because a structured binding needs at least one name; a struct with no fields gives
    // just {0:;.
    if constexpr (N == 0) {
    } else if constexpr (N == 1) {
        // Still goes between marks: a struct whose one field is the int 5 gives {1:1:5; and not
        // the 1:5 of a plain int.
        const auto &[c0] = valor;
        c.Agregar(c0);
    } else if constexpr (N == 2) {
        // The pattern of every branch from here on: N names bound, then the same N passed. The
        // compiler rejects a binding with the wrong number of names, but it would accept a name
        // left out of the Agregar call, and that field would then be missing from the text. Check
        // the second list with special care when editing.
        const auto &[c0, c1] = valor;
        c.Agregar(c0, c1);
    } else if constexpr (N == 3) {
        // A field that is itself a struct, a list or an optional takes one name, and Agregar
        // writes it with marks of its own inside these: a struct of 1, the list {2} and 3 gives
        // {3:1:1[1:1:2;1:3;.
        const auto &[c0, c1, c2] = valor;
        c.Agregar(c0, c1, c2);
    } else if constexpr (N == 4) {
        const auto &[c0, c1, c2, c3] = valor;
        c.Agregar(c0, c1, c2, c3);
    } else if constexpr (N == 5) {
        const auto &[c0, c1, c2, c3, c4] = valor;
        c.Agregar(c0, c1, c2, c3, c4);
    } else if constexpr (N == 6) {
        const auto &[c0, c1, c2, c3, c4, c5] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5);
    } else if constexpr (N == 7) {
        const auto &[c0, c1, c2, c3, c4, c5, c6] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6);
    } else if constexpr (N == 8) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7);
    } else if constexpr (N == 9) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8);
    } else if constexpr (N == 10) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9);
    } else if constexpr (N == 11) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10);
    } else if constexpr (N == 12) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11);
    } else if constexpr (N == 13) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12);
    } else if constexpr (N == 14) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13);
    } else if constexpr (N == 15) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14);
    } else if constexpr (N == 16) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15);
    } else if constexpr (N == 17) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16);
    } else if constexpr (N == 18) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17);
    } else if constexpr (N == 19) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18);
    } else if constexpr (N == 20) {
        // From here on the names no longer fit on one line. They count from zero, so the last one
        // is always N - 1: c19 for 20 fields.
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18,
                     c19] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19);
    } else if constexpr (N == 21) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19,
                     c20] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20);
    } else if constexpr (N == 22) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21);
    } else if constexpr (N == 23) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22);
    } else if constexpr (N == 24) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23);
    } else if constexpr (N == 25) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24);
    } else if constexpr (N == 26) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25);
    } else if constexpr (N == 27) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26);
    } else if constexpr (N == 28) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27);
    } else if constexpr (N == 29) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28);
    } else if constexpr (N == 30) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29);
    } else if constexpr (N == 31) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30);
    } else if constexpr (N == 32) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31);
    } else if constexpr (N == 33) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32);
    } else if constexpr (N == 34) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33);
    } else if constexpr (N == 35) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34);
    } else if constexpr (N == 36) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35);
    } else if constexpr (N == 37) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36);
    } else if constexpr (N == 38) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37);
    } else if constexpr (N == 39) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37,
                     c38] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38);
    } else if constexpr (N == 40) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38,
                     c39] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39);
    } else if constexpr (N == 41) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40);
    } else if constexpr (N == 42) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41);
    } else if constexpr (N == 43) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42);
    } else if constexpr (N == 44) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43] = valor;
        // All the fields go in one call, which the fold in Agregar writes strictly from c0 to c43;
        // the order of this list is the order in the text.
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43);
    } else if constexpr (N == 45) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44);
    } else if constexpr (N == 46) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45);
    } else if constexpr (N == 47) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46);
    } else if constexpr (N == 48) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47);
    } else if constexpr (N == 49) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48);
    } else if constexpr (N == 50) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49);
    } else if constexpr (N == 51) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50);
    } else if constexpr (N == 52) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51);
    } else if constexpr (N == 53) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52);
    } else if constexpr (N == 54) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53);
    } else if constexpr (N == 55) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54);
    } else if constexpr (N == 56) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55);
    } else if constexpr (N == 57) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56);
    } else if constexpr (N == 58) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56,
                     c57] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57);
    } else if constexpr (N == 59) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57,
                     c58] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58);
    } else if constexpr (N == 60) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58,
                     c59] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58, c59);
    } else if constexpr (N == 61) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58,
                     c59, c60] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58, c59, c60);
    } else if constexpr (N == 62) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58,
                     c59, c60, c61] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58, c59, c60, c61);
    } else if constexpr (N == 63) {
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58,
                     c59, c60, c61, c62] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58, c59, c60, c61,
                  c62);
    } else if constexpr (N == 64) {
        // The last branch, for the count in MaximoDeCampos. Raising that limit means adding
        // branches after this one, with c64 as the next name.
        const auto &[c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,
                     c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39,
                     c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58,
                     c59, c60, c61, c62, c63] = valor;
        c.Agregar(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21,
                  c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, c39, c40, c41,
                  c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53, c54, c55, c56, c57, c58, c59, c60, c61,
                  c62, c63);
    }
    // Outside the chain, so it closes the record for every count, the empty one included.
    Cerrar();
}

// The content of the values a save hands its engine, in order.
template <typename... T> QString ContenidoDe(const T &...valores)
{
    // A new object for each call, so nothing from an earlier content can get into this one.
    ContenidoDeGrabacion c;
    // The values at this level have no marks or count around them, but their lengths keep them
    // apart: 12 and "3" give 2:121:3, while 1 and "23" give 1:12:23, though joined plainly both
    // would read 123. With no values the text is empty.
    c.Agregar(valores...);
    // The return type is a QString by value, so the caller gets its own text and not a reference
    // into c, which ends here.
    return c.Texto();
}
