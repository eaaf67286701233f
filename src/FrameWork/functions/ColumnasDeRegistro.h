#pragma once
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>

// Table-driven loading of a record from one database row: each entry names a
// column, the record's field it fills and the default taken when the column
// is Null (or when there is no row at all). The field's type decides how the
// value is read (LeerTexto, LeerEntero, LeerBooleano, LeerImporte, LeerDouble,
// LeerFecha), so a column is added to a loader by adding one entry to its list.

namespace detalle_columnas {
inline QString Leer(const QVariant &v, const QString &d) { return LeerTexto(v, d); }
inline int Leer(const QVariant &v, int d) { return LeerEntero(v, d); }
inline bool Leer(const QVariant &v, bool d) { return LeerBooleano(v, d); }
inline double Leer(const QVariant &v, double d) { return LeerDouble(v, d); }
inline Importe Leer(const QVariant &v, const Importe &d) { return LeerImporte(v, d); }
inline QDate Leer(const QVariant &v, const QDate &d) { return LeerFecha(v, d); }
}

template <class R>
struct ColumnaDeRegistro {
    QString columna;
    // Writes the value read (Null gives the default) into the record's field.
    std::function<void(R &, const QVariant &)> asignar;
};

// One entry: `Columna("MargenTopImpInq", &TParametros::MargenTopImpInq, 10)`.
template <class R, class T>
ColumnaDeRegistro<R> Columna(const char *columna, T R::*campo, std::type_identity_t<T> defecto)
{
    return {QString::fromLatin1(columna), [campo, defecto](R &r, const QVariant &v) {
                r.*campo = detalle_columnas::Leer(v, defecto);
            }};
}

// Every field of the list takes its default.
template <class R>
void AplicarDefectos(R &r, const QList<ColumnaDeRegistro<R>> &columnas)
{
    for (const auto &c : columnas)
        c.asignar(r, QVariant());
}

// Fills the fields from the dataset's current row; a dataset without rows gives
// every default. A column missing from the query is a programming error and
// throws (the dataset refuses unknown fields).
template <class R>
void LeerColumnas(R &r, const Dataset &q, const QList<ColumnaDeRegistro<R>> &columnas)
{
    for (const auto &c : columnas)
        c.asignar(r, q.Valor(c.columna)); // no current row: a null value
}
