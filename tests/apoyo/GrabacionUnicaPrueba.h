#pragma once
// The keyed save's own steps, for the tests that check each of them: the
// engines reach them only through GrabacionUnica::Grabar.
#include "plataforma/GrabacionUnica.h"

class GrabacionUnicaPrueba
{
public:
    [[nodiscard]] static GrabacionUnica::Previo Previa(Conexion &c, int idEmpresa, GrabacionUnica &g,
                                                       qint64 idRegistro = 0)
    {
        return GrabacionUnica::Previa(c, idEmpresa, g, idRegistro);
    }
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id)
    {
        GrabacionUnica::Anotar(c, idEmpresa, g, tipo, id);
    }
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id,
                       const QString &huella)
    {
        GrabacionUnica::Anotar(c, idEmpresa, g, tipo, id, huella);
    }
};
