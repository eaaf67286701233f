#pragma once
#include "FrameWork/FormBaseInforme.h"

class QAction;

// "Listado de Alquileres": the agency's contracts (archived ones left out)
// with their tenant, owner, next due date and end, from where contracts are
// created, changed, shown, renewed and their payments opened. The main
// window's preset "con deuda" lists the running contracts whose next due
// date has passed.
class TFAlquileres : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFAlquileres(QWidget *parent = nullptr);

    // The contract of the current row; 0 when the list is empty.
    int IdAlquilerActual() const;

    QAction *ANuevoContrato = nullptr;
    QAction *AModificarContrato = nullptr;
    QAction *ADetalleContrato = nullptr;
    QAction *ARenovarContrato = nullptr;
    QAction *ADetallePagos = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevoContratoExecute();
    void AModificarContratoExecute();
    void ADetalleContratoExecute();
    void ARenovarContratoExecute();
    void ADetallePagosExecute();

private:
    void actualizarAcciones();
    void refrescar(int idAlquiler);
    void abrirPagos(int idAlquiler);
    bool m_conDeuda = false;
};
