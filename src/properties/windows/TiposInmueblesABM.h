#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseABMSimple.h"
#include "plataforma/Dataset.h"
#include "properties/interface/RegistroPropiedades.h"

class QCheckBox;
class QTabWidget;
class TDBTarvoLookupComboBox;
class TTarvoSpinEdit;

// "Altas, bajas y modificaciones de Tipos de Inmuebles": the agency's property
// types. A type gives new property codes their prefix (`sigla`, two upper-case
// letters, unique within the agency and fixed once stored) and the counter
// they continue from (`indice`), the default due days and late-fee start day
// of its rentals, whether the billable cap applies, its attribute group and
// its type on the web. The key is given by the database on insert. A type
// that a property uses is not deleted.
class TFTiposInmueblesABM : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFTiposInmueblesABM(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;         // "Datos básicos", "Opciones para alquileres", "Opciones para Internet"
    TDBTarvoEdit *dbeNombre = nullptr;         // "Nombre:"
    TDBTarvoEdit *dbeSigla = nullptr;          // "Sigla:"
    TDBTarvoEdit *dbeIndice = nullptr;         // "Indice:"
    TDBTarvoLookupComboBox *dblcGrupo = nullptr;   // "Grupo:"
    TTarvoSpinEdit *dbeDiaVto = nullptr;       // "Día vencimiento general para inquilinos:"
    TTarvoSpinEdit *dbeDiaVtoProp = nullptr;   // "Día vencimiento general para propietarios:"
    TTarvoSpinEdit *dbeDiaMora = nullptr;      // "Día general de inicio de mora:"
    QCheckBox *cbAplicaTope = nullptr;         // "Aplica tope Facturable"
    TDBTarvoLookupComboBox *dblcTipoWeb = nullptr; // "Tipo de inmueble en la Web:"

    Dataset qGrupos;   // the attribute groups (fixed rows)
    Dataset QTiposWeb; // -1 "- Sin Definir -" and the web types

    // True when a property of the agency uses the type.
    bool TipoEnUso(int idTipo);

public slots:
    void AConfigurarABMExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AAceptarPanelABMExecute() override;
    void AImprimirExecute() override;

protected:
    void FormCreate() override;
    // A new type's sigla not taken by another of the agency.
    bool ComprobarAlGuardar(bool esAlta) override;
};

// The print of the types: title "Tipos de Inmuebles", columns "Código",
// "Nombre", "Sigla" and "Indice" over the list's rows; empty footer.
class TFImpresionTiposInmuebleABM : public TQBaseImpInformes
{
public:
    explicit TFImpresionTiposInmuebleABM(const Dataset &tipos);
};
