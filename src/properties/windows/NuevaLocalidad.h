#pragma once
#include "properties/windows/AltaGeografia.h"

// "Nueva Localidad": adds a locality of a province to the shared catalogue
// (TDM::AgregarLocalidad opens it). Inicializar("A", idProvincia); after OK,
// IdLocalidad is the key just stored.
class TFNuevaLocalidad : public TFAltaGeografia
{
    Q_OBJECT
public:
    explicit TFNuevaLocalidad(QWidget *parent = nullptr);
    int IdLocalidad() const { return IdNuevo(); }
};
