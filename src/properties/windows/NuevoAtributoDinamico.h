#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "properties/interface/RegistroPropiedades.h"

class Conexion;
class TDBTarvoLookupComboBox;
class TTarvoEdit;

// Creates a dynamic-attribute definition on the spot: its description and
// its kind of value (text, number, amount, yes/no and the two ranges). The
// definition is stored at once, in a transaction of its own, so it stays even
// when the window that asked for it is cancelled. Definitions are shared by
// every agency; the shell's engine stores them
// (CatalogosGenerales::AgregarAtributoDinamico), with the right to add
// properties.
class TFNuevoAtributoDinamico : public TFDialogoBaseMDI, public ITFNuevoAtributoDinamico
{
    Q_OBJECT
public:
    explicit TFNuevoAtributoDinamico(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // After OK: the id of the definition just created.
    int GetIdAtributo() const override { return m_idAtributo; }

    Dataset qTiposDeAtributo; // idTipoAtributo, descTipoAtributo: kinds 1 to 6

    // Design
    TTarvoEdit *EDescripcion = nullptr;         // "Descripción :"
    TDBTarvoLookupComboBox *DBLTipo = nullptr;  // "Tipo :"

public slots:
    void AAceptarExecute() override;

protected:
    void FormCreate() override;

private:
    Conexion *m_conexion = nullptr;
    int m_idAtributo = 0;
    // Kept while a save's outcome is unknown: the attribute is not added twice.
    GrabacionUnica m_grabacion;
};
