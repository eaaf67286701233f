#pragma once
#include "FrameWork/FormBaseABM.h"
#include "properties/FiltroInmuebles.h"

class QToolButton;
class TAccionesListaInmuebles;

// The agency's properties: code, type, address, owner and state, narrowed by
// a property filter ("Filtrar": type, operation, bedrooms, place, state,
// owner, currency, price range, published, featured, archived included,
// eligible for bank credit), every value bound. Adds, modifies, shows and
// clones properties through the property editor (TFInmuebleABM). The main
// menu's presets give the state shown (FiltroEstadoInmuebles), whether only
// the properties published on the web are listed (VerInmueblesPublicados)
// and whether the filter opens first (AbrirFiltroInmuebles).
class TFInmueblesABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFInmueblesABM(QWidget *parent = nullptr);

    QAction *AVerDetalles = nullptr; // "Ver Detalles" (also a double click)
    QAction *AFiltrar = nullptr;     // "Filtrar"
    QToolButton *TB_Filtrar = nullptr;
    QAction *AClonar = nullptr;      // "Clonar inmueble ( sólo datos básicos )"
    TAccionesListaInmuebles *Acciones = nullptr; // the popup entries of state changes
    QToolButton *TB_VerDetalles = nullptr;
    QToolButton *TB_Clonar = nullptr;
    // The list with each property's description, from the filter in force.
    QAction *AImprimirConDescripcion = nullptr;
    // "Re ingresar inmueble": the re-entry window on the current property.
    QAction *AReIngresar = nullptr;

    // The filter in force.
    const TFiltroInmuebles &Filtro() const { return m_filtro; }
    void SetFiltro(const TFiltroInmuebles &filtro);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void AClonarExecute();
    // Opens "Filtrar Inmuebles" on the filter in force; on OK lists again.
    void AFiltrarExecute();
    // "Imprimir": the rows as listed, in the agency's list format (1 or 2).
    void AImprimirExecute() override;
    void AImprimirConDescripcionExecute();
    void AReIngresarExecute();

public:
    void AplicarPermisos() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void asignarFiltro();
    bool modificar();
    int idActual() const;

    TFiltroInmuebles m_filtro;
    bool m_abrirFiltro = false;
};
