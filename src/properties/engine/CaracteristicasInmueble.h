#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

// The feature block of a property's data sheet and appraisal prints: thirty
// label and value pairs chosen by the feature group of the property's type
// (1 houses, 2 flats, 3 plots, 4 fields, 5 garages; any other group has no
// block and gives thirty empty pairs). Labels are texts; a value is a text or
// the column's own value (a number, or Null printed empty).
namespace CaracteristicasInmueble {

inline constexpr int Cantidad = 30;

// The value of a column of the property row as it stands.
using LectorColumna = std::function<QVariant(const QString &columna)>;
// The text the editor's choice list of a coded column shows (empty when none
// is chosen).
using TextoLista = std::function<QString(const QString &columna)>;

// Fills both lists (replacing what they held) with exactly thirty entries.
void Armar(int grupo, const LectorColumna &columna, const TextoLista &mostrado, QVariantList &rotulos,
           QVariantList &valores);

// The value rules of the block:
// a surface in whole square metres, halves to the even number: "121 Mtrs2.";
QString MetrosCuadrados(const QVariant &valor);
// a measure as typed: "-" when Null or blank, else the text + " Mtrs.";
QString Metros(const QVariant &valor);
// an age: the number (Null as 0) + " Años.".
QString Anios(const QVariant &valor);
}
