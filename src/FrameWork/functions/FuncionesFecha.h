#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Program-wide routines that write dates and times as the receipts, prints and
// screens show them (Spanish names, day/month/year order). Today and now are
// those of the system's clock (Reloj).

// The year of a date (0 for an invalid date).
int AnioDeFecha(const QDate &fecha);
int AnioEntero(const QDate &fecha);

// "Domingo", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes" or "Sábado"
// ("Miercoles" without accent, "Sábado" with it); empty for an invalid date.
QString NombreDiaSemana(const QDate &fecha);

// "Enero" .. "Diciembre" for 1 to 12; the empty text otherwise.
QString NombreMes(int mes);
// The months of a tenant payment (calendar month `mes` of `anio`, to
// `mesHasta` of `anioHasta` for a range; mesHasta 0: one month) as the
// payments console shows them beside its year column: "Mayo", "Mayo a
// Agosto"; a range that ends in another year names both years, "Mayo 2027
// a Abril 2028". conAnio: a payment within one year is followed by its year
// ("Mayo 2027", "Mayo a Agosto 2027"), for a text that stands alone. Every
// list of a contract's payments, and the cash book's, takes them from here;
// the tenant receipts join a range's months with " ... "
// (TextosDelPeriodoDelPago of the collection rules), the first month first
// too, and so do the owner receipts (DescripcionPeriodo); where a tenant
// payment is handed to the owner its rents name a range the later month
// first (TextosParaElPropietario of the owners' engine).
QString TextoMesesDelPago(int mes, int mesHasta, int anio, int anioHasta, bool conAnio);
// As NombreMes, except "junio" in lower case. No receipt names its months
// with it any more: a range's months ("junio ... Agosto") read in two
// capitalisations; the receipts and the coupon take NombreMes through
// TextosDelPeriodoDelPago.
QString MesEnLetras(int mes);

// Day name, ", ", day without leading zero, " de ", month name, " de ", year:
// "Lunes, 4 de Marzo de 2024". Empty for an invalid date.
QString FechaLarga(const QDate &fecha);

// The current time of the clock as "HH:mm" (two-digit hours and minutes).
QString HoraActual();

// The short date of the system's format, "dd/MM/yyyy" ("05/03/2024"); empty
// for an invalid date.
QString FormatearFecha(const QDate &fecha);
// A date column's value (as LeerFecha reads it) as FormatearFecha writes it;
// empty for Null or a value that is no date. Fits a report field's format.
QString FormatearFechaDeColumna(const QVariant &valor);
// The same, but a value that is no date is written as its text.
QString FormatearFechaOTexto(const QVariant &valor);

// A month as a count of months (anio × 12 + mes - 1): consecutive months give
// consecutive numbers, so periods are compared and walked on it.
int IndiceMes(int anio, int mes);
// The first day of the month `meses` months after month `mes` of `anio`
// (before it for a negative count); an invalid date when mes/anio is none.
QDate MesMas(int mes, int anio, int meses);

// A month, or the first and last of a range joined by " ... " (mesHasta 0:
// one month), each month named by `nombre`, then `antesDelAnio` and the
// year; both years joined by " ... " when they differ (anioHasta 0: the
// same year).
QString TextoDeMeses(int mes, int mesHasta, int anio, int anioHasta, QString (*nombre)(int),
                     const QString &antesDelAnio);
// "Marzo 2024", "Marzo ... Mayo 2024", "Diciembre ... Febrero 2023 ... 2024"
// (mesHasta 0: one month).
QString DescripcionPeriodo(int mes, int mesHasta, int anio, int anioHasta);
