/*
 * Gives the local time, or the fixed moment while one is set.
 */
#include "plataforma/Reloj.h"

namespace {
QDateTime g_fijo;
}

namespace Reloj {
QDate Hoy() { return Ahora().date(); }
QDateTime Ahora() { return g_fijo.isValid() ? g_fijo : QDateTime::currentDateTime(); }
void Fijar(const QDateTime &momento) { g_fijo = momento; }
}
