#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "rentals/interface/RegistroAlquileres.h"

class QCheckBox;

// "Listado de reservas de alquiler": the agency's rental reservations (only
// the open ones while "  Ver solo reservas activas" is marked, closed ones
// in red). From it reservations are added, changed, shown, deleted,
// cancelled (the property becomes available again) or turned into a rental
// contract, after which the new contract's payments console opens.
class TFReservasDeAlquiler : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFReservasDeAlquiler(QWidget *parent = nullptr);

    QCheckBox *CBSoloActivas = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *ACancelarReserva = nullptr;
    QAction *AGenerarContratoAlquiler = nullptr;

    int IdReservaActual() const;
    bool ReservaActualActiva() const;

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void ACancelarReservaExecute();
    void AGenerarContratoAlquilerExecute();

public:
    void AplicarPermisos() override;

private:
    void actualizarAcciones();
};
