#pragma once
#include <QString>

class Conexion;
class Dataset;

// A kind of dynamic attribute (table TiposDeAtributo): 1 text, 2 whole
// number, 3 amount, 4 yes/no, 5 number range, 6 amount range.
class TTipoDeAtributo
{
public:
    enum Tipo { Texto = 1, Numero = 2, Importe = 3, SiNo = 4, RangoNumerico = 5, RangoImporte = 6 };

    TTipoDeAtributo() = default;
    // Loads the kind with that id (id 0 and no description when it has no row).
    explicit TTipoDeAtributo(int idTipoAtributo, Conexion *conexion = nullptr);

    // idTipoAtributo (0 when Null) and descTipoAtributo (empty when Null).
    void CargarDesdeQuery(const Dataset &q);

    int GetIdTipoAtributo() const { return idTipoAtributo; }
    void SetIdTipoAtributo(int valor) { idTipoAtributo = valor; }
    const QString &GetDescTipoAtributo() const { return descTipoAtributo; }
    void SetDescTipoAtributo(const QString &valor) { descTipoAtributo = valor; }

private:
    int idTipoAtributo = 0;
    QString descTipoAtributo;
};
