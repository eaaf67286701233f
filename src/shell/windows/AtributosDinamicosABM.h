#pragma once
#include "FrameWork/windows/FormBaseABMSimpleMaxId.h"
#include "plataforma/Dataset.h"
#include "shell/interface/RegistroShell.h"

class TDBTarvoEdit;
class TDBTarvoLookupComboBox;

// "Altas, bajas y modificaciones de Atributos dinámicos": the definitions of
// the agencies' own property attributes, shared by every agency (a new one
// is stamped with the agency that created it). Definitions can only be
// added: an attribute keeps its kind and stays, so modifying and deleting
// are refused. The key idAtributoDinamico is the largest key of the table
// plus one.
class TFAtributosDinamicosABM : public TFFormBaseABMSimpleMaxId
{
    Q_OBJECT
public:
    explicit TFAtributosDinamicosABM(QWidget *parent = nullptr);

    static const QString MensajeNoPermitido; // "Operación No permitida, contáctese con el administrador."

    // Design
    TDBTarvoLookupComboBox *DBLTipo = nullptr; // "Tipo:" (mandatory), enabled only while adding
    TDBTarvoEdit *dbeAtributo = nullptr;       // "Atributo:" (mandatory)
    // The kinds offered (1 to 6), opened when the window is created.
    Dataset qTiposDeAtributo;

public slots:
    void AConfigurarABMExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AAceptarPanelABMExecute() override;

public:
    void OcultarPanelEdicion() override;
};
