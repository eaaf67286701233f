#pragma once
#include "plataforma/Importe.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The 56-digit payment code of a settlement line (one functional unit) in
// the collecting network's layout, positions counted from 1:
//   1-5 collector code, 6-9 consortium key, 10-13 unit number,
//   14-19 first due date (yymmdd), 20-26 amount up to the first due date,
//   27-28 days to the second due date, 29-35 amount up to it,
//   36-37 days from the second due date to the month's end, 38-44 amount
//   after the second due date, 45-54 agreement number, 55 and 56 check digits.
// Amounts are in cents, seven digits. The "open" code leaves 14-44 as zeros;
// the "closed" code writes the due dates and the amounts.
//
// A code is never emitted longer than 56 digits: a value that does not fit
// its field refuses the code with a reason.

// The amount payable at a due date: capital plus its interest plus the
// carried interest (mora). The interest is the unit account's own
// (InteresConsorcio: capital x rate x periods / 100, rounded once to cents);
// periods is the number of days (consortia that charge per day) or of
// months. A capital of zero or less bears no interest. The printed receipt
// lines and the payment code both use it, so they never differ.
Importe ImporteAlVencimiento(const Importe &capital, const Importe &mora, const Importe &tasa, int periodos);

// The check digit over the digits given: weights 1, 3, 5, 7, 9, 3, 5, 7, 9 ...
// (the first position 1, then 3, 5, 7, 9 repeating), sum of digit x weight,
// (sum div 2) mod 10.
int DigitoVerificadorConsorcio(const QString &digitos);

// The amount in cents for a 7-digit field: rounded to cents (halves away from
// zero), without sign, left-padded with "0". Empty when it does not fit.
QString ImporteEnCentavos(const Importe &importe, int ancho = 7);

// Problems of the agency's collecting-network numbers (collector code of 5
// digits, agreement number of 10 digits), one "- " line each; empty when both
// are right.
QStringList ValidarDatosRecaudacion(const QString &codEnte, const QString &convenio);

struct ResultadoCodigo {
    QString codigo; // the 56 digits; empty when no code is built
    QString motivo; // why the code was refused; empty when built or not due
};

// Positions 6-13: the consortium key and the unit number, four digits each;
// empty when either is negative or above 9999.
QString DigitosUnidad(int idConsorcio, int numero);

// The open code (no dates, no amounts).
ResultadoCodigo ArmarCodigoDeBarras(const QString &codEnte, const QString &convenio, int idConsorcio, int numero);

struct DatosCodigoCerrado {
    QString codEnte;
    QString convenio;
    int idConsorcio = 0;
    int numero = 0;
    QDate primerVto;
    QDate segundoVto;       // invalid: the consortium has no second due date
    Importe total;          // the line's total: amount up to the first due date
    Importe capital;        // comunes + extra + fondo + otros + deuda - credit used
    Importe mora;           // the carried interest
    Importe interesVto;     // rate after the first due date
    Importe interesVto2;    // rate after the second due date
    bool aplicaVto2 = false;
    bool porDia = false;    // the consortium charges interest per day
};

// The amounts payable after the first due date (up to the second due date,
// or the first due date's month end without one) and after the second due
// date, with the day counts of their blocks. The amount after the first due
// date exists when interesVto is above 0 (hay2); the code carries it as its
// block 2, and the bar-code receipt prints it as "2do. vto", only when there
// is a second due date (bloque2). Block 3 exists when there is a second due
// date, aplicaVto2 is on and interesVto2 is above 0. With interest per month
// each block charges one month of its rate; per day, the rate times the days
// from the first due date to the block's end. The receipts print these
// amounts and the closed code carries them.
struct ImportesVencimientos {
    QDate finBloque2; // the second due date, or the first due date's month end
    bool hay2 = false;
    bool bloque2 = false; // hay2 with a second due date: in the code and the bar-code receipt
    qint64 dias2 = 0;
    Importe monto2;
    bool hay3 = false;
    qint64 dias3 = 0;
    Importe monto3;
};
ImportesVencimientos CalcularImportesVencimientos(const DatosCodigoCerrado &datos);

// The closed code. A total of zero or less gives no code (and no motivo).
// Block 2 (second due date) is written when there is a second due date and
// interesVto is above 0; without a second due date the code carries only the
// amount up to the first due date (positions 27-44 are zeros). Block 3 is
// written when there is a second due date, aplicaVto2 is on and interesVto2
// is above 0. With
// interest per month each block charges one month of its rate; per day, the
// rate times the days from the first due date to the block's end (what the
// unit account charges on that day).
ResultadoCodigo ArmarCodigoDeBarrasConImportes(const DatosCodigoCerrado &datos);

// The text the Interleaved 2 of 5 bar-code font draws for a code (bytes of
// the Windows-1252 code page): start character 203, one character per pair of
// digits (value + 33 below 94, value + 103 from 94), stop character 204 and a
// blank. Only the digits are kept; an odd count gets a "0" at the end.
QByteArray TextoCodigoDeBarras(const QString &digitos);
