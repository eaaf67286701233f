#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"

class Conexion;
class QSpinBox;
class TAlquiler;

// "Modificar día de vencimiento": a running contract's due day and the day
// from which late fees run. "Aceptar" stores both and moves the contract's
// next due date to the new day; the caller reloads the contract after OK.
class TFModificarDiaVtoContrato : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFModificarDiaVtoContrato(QWidget *parent = nullptr);

    // Design
    QSpinBox *SEDiaVto = nullptr;  // "El alquiler vigente vence los días" 1 to 30
    QSpinBox *SEDiaMora = nullptr; // "Día inicial para el cálculo de mora" 1 to 30

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The contract (the caller keeps it) and its two days.
    void Inicializar(TAlquiler *alquiler);

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
};
