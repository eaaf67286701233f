#pragma once
#include "properties/windows/AltaGeografia.h"

// "Nueva Provincia": adds a province of a country to the shared catalogue
// (TDM::AgregarProvincia opens it). Inicializar("A", idPais); after OK,
// IdProvincia is the key just stored.
class TFNuevaProvincia : public TFAltaGeografia
{
    Q_OBJECT
public:
    explicit TFNuevaProvincia(QWidget *parent = nullptr);
    int IdProvincia() const { return IdNuevo(); }
};
