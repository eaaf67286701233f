#pragma once
#include <QString>

// Measures the general cash book on a database created in `carpeta`; prints
// the figures. Returns 0, or 1 when the rows are not the expected ones.
int MedirCaja(const QString &carpeta);
