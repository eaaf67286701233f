#pragma once
#include <QString>

// Numbers as the screens write and read them, in the Spanish (Argentina)
// format whatever the machine's locale: "," before the decimals and "." between
// thousands. The routines work on exact decimal texts in C form ("-1234.5"),
// so that rounding is done on the decimal the user sees, never on a binary
// product.

// The shortest decimal text, in C form without exponent, that reads back as
// the same double: 2.675 gives "2.675", 1e12 gives "1000000000000".
QString DecimalCorto(double valor);

// A C-form decimal rounded to `decimales` digits (0 to 18), halves away from
// zero, padded with zeros: ("2.675", 2) gives "2.68", ("-0.5", 0) gives "-1",
// ("1.5", 3) gives "1.500". A result that is zero carries no sign.
QString RedondearDecimal(const QString &decimal, int decimales);

// A C-form decimal written with "," before the decimals and, when `miles` is
// true, "." between thousands: ("-1234567.5", true) gives "-1.234.567,5".
QString DecimalATextoEs(const QString &decimal, bool miles);

// Reads a number typed or pasted by the user. Accepted: an optional "-",
// digits, and decimals after "," (or after a single "." when the text has no
// ","; the edits turn a typed "." into the decimal separator). "." between
// groups of three digits is taken as thousands separator ("1.234.567",
// "1.234,5"). The empty text, a lone "-" and a lone separator read as "0".
// Blanks around the text are ignored; anything else (letters, exponents,
// badly grouped thousands) is refused. On success `decimal` gets the C form.
bool LeerDecimalEs(const QString &texto, QString *decimal);

// Reads a number pasted into a field as an Argentine user writes it: an
// optional "-", digits with "." between groups of three ("150.000",
// "1.500.000") and decimals after "," ("1.234,56"). A "." anywhere else
// ("150.5", "1.234.5") is refused, never taken as the decimal mark: the
// number would be another. Blanks around the text are ignored; it must hold
// at least one digit. On success `decimal` gets the C form.
bool LeerNumeroPegado(const QString &texto, QString *decimal);
