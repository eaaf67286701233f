#pragma once
#include "FrameWork/FormBaseABM.h"

class QToolButton;

// The agency's properties (archived ones left out): code, type, address,
// owner and state. Adds, modifies, shows and clones properties through the
// property editor (TFInmuebleABM). The main menu's presets choose the state
// shown (FiltroEstadoInmuebles, -1 every state) and whether only the
// properties published on the web are listed (VerInmueblesPublicados); both
// travel as bound values.
class TFInmueblesABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFInmueblesABM(QWidget *parent = nullptr);

    QAction *AVerDetalles = nullptr; // "Ver Detalles" (also a double click)
    QAction *AClonar = nullptr;      // "Clonar inmueble ( sólo datos básicos )"
    QToolButton *TB_VerDetalles = nullptr;
    QToolButton *TB_Clonar = nullptr;

    // The state shown (-1 every state) and the web-only choice, as the menu set them.
    int EstadoFiltrado() const { return m_estado; }
    bool SoloPublicados() const { return m_publicados; }

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void AClonarExecute();

public:
    void AplicarPermisos() override;

private:
    bool modificar();
    int idActual() const;

    int m_estado = -1;
    bool m_publicados = false;
};
