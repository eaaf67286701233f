#pragma once
#include "shell/domain/ClassTipoDeAtributo.h"

#include <QString>

class Conexion;
class Dataset;

// The definition of a dynamic attribute (table AtributosDinamicos): its name
// and its kind. Definitions are shared by every agency.
class TAtributoDinamico
{
public:
    TAtributoDinamico() = default;
    // Loads the definition with that id and its kind. An id without row
    // throws ErrorVardelia.
    explicit TAtributoDinamico(int idAtributoDinamico, Conexion *conexion = nullptr);

    // idAtributoDinamico (0 when Null), descAtributo (empty when Null) and the
    // kind loaded from idTipoAtributo, which is required.
    void CargarDesdeQuery(const Dataset &q, Conexion *conexion = nullptr);

    int GetIdAtributoDinamico() const { return idAtributoDinamico; }
    void SetIdAtributoDinamico(int valor) { idAtributoDinamico = valor; }
    const QString &GetDescAtributo() const { return descAtributo; }
    void SetDescAtributo(const QString &valor) { descAtributo = valor; }
    const TTipoDeAtributo &GetTipoDeAtributo() const { return TipoDeAtributo; }
    void SetTipoDeAtributo(const TTipoDeAtributo &valor) { TipoDeAtributo = valor; }

private:
    int idAtributoDinamico = 0;
    QString descAtributo;
    TTipoDeAtributo TipoDeAtributo;
};
