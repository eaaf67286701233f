#pragma once
#include <QString>

#include <functional>

class Conexion;

// For tests: called, on this thread, with the connection and the text of
// each query or change a connection is about to run (Conexion::Ejecutar and
// its callers, ConsultaRepetible), before it is sent and before the session
// is checked; a test may count the writes or make the server fall there.
// Empty (the default): nothing is called.
using VistaDeSentencia = std::function<void(Conexion &c, const QString &sql)>;
// Sets the one called from now on and answers the one it replaces.
VistaDeSentencia AntesDeCadaSentenciaParaPruebas(VistaDeSentencia f);
