#pragma once
#include "FrameWork/FormBaseInforme.h"
#include "plataforma/Importe.h"

class QCheckBox;
class QLabel;

// "Listado de comprobantes electrónicos AFIP": the agency's vouchers of a
// period (the current month when it opens), narrowed by five switches (kinds
// and vouchers on behalf of third parties), with their total (credit notes
// subtract) and count. Issues new vouchers through the voucher editor and
// opens one in detail.
class TFFacturacion : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFFacturacion(QWidget *parent = nullptr);

    QCheckBox *CBFacturas = nullptr;
    QCheckBox *CBRecibos = nullptr;
    QCheckBox *CBNotasCredito = nullptr;
    QCheckBox *CBNotasDebito = nullptr;
    QCheckBox *CBTerceros = nullptr;
    QLabel *LCantidad = nullptr;

    QAction *ANuevaFacturacion = nullptr; // "Nuevo Comprobante Electrónico AFIP"
    QAction *AVerDetalle = nullptr;       // "Ver Detalle"

    // The footer's figures after the last load.
    Importe Total() const { return m_total; }
    int Cantidad() const { return m_cantidad; }

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaFacturacionExecute();
    void AVerDetalleExecute();

protected:
    void FormCreate() override;
    void qInformeAfterOpen() override;

private:
    Importe m_total;
    int m_cantidad = 0;
};
