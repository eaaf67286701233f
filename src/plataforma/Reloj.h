#pragma once
#include <QDate>
#include <QDateTime>

// The one clock of the system. Tests set a fixed moment; the program uses the
// machine's local time.
namespace Reloj {
QDate Hoy();
QDateTime Ahora();
// Fixes the clock at the given moment (tests); an invalid value frees it.
void Fijar(const QDateTime &momento);
}
