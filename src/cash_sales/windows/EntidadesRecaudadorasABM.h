#pragma once
#include "FrameWork/windows/FormBaseABMSimple.h"
#include "cash_sales/interface/RegistroCaja.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;
class TTarvoFloatEdit;

// "Altas, bajas y modificaciones de Entidades Recaudadoras": the agency's
// cash boxes, accounts and businesses, edited in the list's floating panel.
// An entity counts in the profit balance as income, as expense or not at
// all (three exclusive options over two flags), may divide profits with a
// percentage, may group rentals, and may belong to the consortium cash only.
// Rights of the cash module: group 1 modifies and deletes, groups 1 and 8
// add.
class TFEntidadesRecaudadorasABM : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFEntidadesRecaudadorasABM(QWidget *parent = nullptr);

    TDBTarvoEdit *dbeNombre = nullptr;           // "Recaudadora:"
    QTabWidget *PageControl = nullptr;           // "Impacto en balance de caja", "Opciones avanzadas"
    QRadioButton *rbNoConsiderar = nullptr;      // not counted in the balance
    QRadioButton *rbSumaComoEntrada = nullptr;
    QRadioButton *rbRestaComoSalida = nullptr;
    QCheckBox *cbDivideGanancias = nullptr;
    TTarvoFloatEdit *dbePorcentaje = nullptr;    // "Porcentaje:"
    QCheckBox *cbEnteFiscal = nullptr;
    QCheckBox *cbExclusivoConsorcios = nullptr;

    // True when a contract, a quote, a cash entry or exit or a setting of
    // the agency names the entity.
    bool TieneRelaciones(int idRecaudadora);

public slots:
    void AConfigurarABMExecute() override;
    void AProcesarExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AAceptarPanelABMExecute() override;

private:
    void mostrarOpcion();
};
