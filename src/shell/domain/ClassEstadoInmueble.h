#pragma once
#include <QString>

class Conexion;
class Dataset;

// A property state: one row of Estados (idEstado is one of the codes of
// EstadosInmueble). Every TInmueble holds one.
class TEstadoInmueble
{
public:
    // A state without loading (id 0, no description).
    TEstadoInmueble() = default;
    // Loads the state with that id; a missing row leaves id 0 and no
    // description.
    explicit TEstadoInmueble(int idEstado, Conexion *conexion = nullptr);
    static TEstadoInmueble CreateVacio() { return TEstadoInmueble(); }

    int GetIdEstado() const { return idEstado; }
    void SetIdEstado(int valor) { idEstado = valor; }
    const QString &GetDescripcion() const { return descripcion; }
    void SetDescripcion(const QString &valor) { descripcion = valor; }

    // idEstado (0 when Null) and descripcion (empty when Null) of the current row.
    void CargarDesdeQuery(const Dataset &q);

private:
    int idEstado = 0;
    QString descripcion;
};
