#pragma once
#include <QString>

class Conexion;

// Times the column sizing of a large list opened with `sql` (one parameter,
// :idEmpresa = 1) and prints it beside the bare query's time.
void MedirAnchosDeColumnas(Conexion &con, const QString &sql, double consultaSola);
