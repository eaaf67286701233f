#pragma once
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"

// A client request's value for a dynamic attribute: one row of
// SL_AtributosDinamicosDeSolicitud, or of the in-memory rows of the request
// editor (any dataset with the same columns).
class TAtributoDinamicoDeSolicitud : public TValorAtributoDinamico
{
public:
    TAtributoDinamicoDeSolicitud() = default;

    int GetIdSolicitud() const { return idSolicitud; }
    void SetIdSolicitud(int valor) { idSolicitud = valor; }

    // Fills the value from the current row of any dataset with the columns of
    // SL_AtributosDinamicosDeSolicitud; the attribute definition is read on
    // the given connection (the main one when none).
    void CargarDesdeQuery(const Dataset &q, Conexion *conexion = nullptr);

private:
    int idSolicitud = 0;
};
