#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Importe.h"
#include "invoicing/interface/RegistroFacturacion.h"

class QCheckBox;
class QLabel;

// "Listado de comprobantes electrónicos AFIP": the agency's vouchers of a
// period (the current month when it opens), narrowed by five switches (kinds
// and vouchers on behalf of third parties), with their state before the tax
// authority, their total (credit notes subtract) and count. Issues new
// vouchers through the voucher editor, opens one in detail, checks the
// vouchers left pending with the authority, and deletes vouchers issued
// against the testing services (right to delete in the cash module).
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
    QAction *AEliminar = nullptr;         // "Eliminar"
    QAction *AVerificarPendientes = nullptr; // "Verificar pendientes"

    // The footer's figures after the last load.
    Importe Total() const { return m_total; }
    int Cantidad() const { return m_cantidad; }

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaFacturacionExecute();
    void AVerDetalleExecute();
    // Deletes the selected voucher when it was issued against the testing
    // services, after asking; the rows that linked it can be invoiced again.
    // A voucher pending authorisation is first asked about to the authority:
    // kept (its authorisation stored) when the authority holds it, deleted
    // only when the authority says it does not, kept when it cannot be asked.
    void AElimnarExecute();
    // Runs the authorisation window on every voucher of the agency still
    // pending (whatever its date): each is first looked up with the
    // authority, so none is sent twice. Then reloads and sums up.
    void AVerificarPendientesExecute();

protected:
    void FormCreate() override;
    void qInformeAfterOpen() override;

private:
    void habilitarAcciones();
    void eliminarPendiente(int idFactura);

    Importe m_total;
    int m_cantidad = 0;
};
