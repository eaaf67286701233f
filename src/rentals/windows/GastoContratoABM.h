#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "rentals/engine/DMAlquiler.h"

class Conexion;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class TDBTarvoLookupComboBox;
class TTarvoEdit;
class TTarvoFloatEdit;
class TTarvoSpinEdit;

// One contract expense (fees, stamp duty, reports, security deposit...): its
// kind, text and amount, due date, payment, the tenant payment that charges
// it and, for a security deposit, who holds it. A new expense, a change of
// the row given, or the payment of the row given (only the payment date, the
// paid amount, the payment number and the receipt number). After OK the
// caller reads Datos() and, after a payment, GenerarRecibo().
class TFGastoContratoABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGastoContratoABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    enum class Modo { Alta, Modificacion, Pago };
    // `datos` is the caller's expense dataset on the row (change, payment);
    // without it the dialog asks for a new expense.
    void Inicializar(Modo modo, Dataset *datos);
    // After "A": the deposit paid with a reservation, credited as an expense.
    void SetReserva(const Importe &montoReserva);
    Modo ModoActual() const { return m_modo; }

    TDMAlquiler::DatosGasto Datos() const;
    bool GenerarRecibo() const;
    QStringList Validar() const;

    Dataset qTipos;

    TDBTarvoLookupComboBox *DBMLTipoGasto = nullptr;
    TTarvoEdit *MEDescripcion = nullptr;
    TTarvoFloatEdit *FEMonto = nullptr;
    QCheckBox *CBFechaVto = nullptr;
    QDateEdit *DTPFechaVto = nullptr;
    QCheckBox *CBFechaPago = nullptr;
    QDateEdit *DTPFechaPago = nullptr;
    TTarvoFloatEdit *MFEMotoPagado = nullptr;
    TTarvoSpinEdit *SENroPago = nullptr;
    QGroupBox *RGARetiene = nullptr;
    QRadioButton *RBRetieneInmobiliaria = nullptr;
    QRadioButton *RBRetienePropietario = nullptr;
    QCheckBox *CBGenerarRecibo = nullptr;
    QLabel *LNroRecibo = nullptr;

public slots:
    void AAceptarExecute() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void CargarDesde(Dataset &datos);
    void alElegirTipo();
    void alMarcarPago(bool marcado);
    void alMarcarRecibo(bool marcado);
    Conexion *m_conexion = nullptr;
    Modo m_modo = Modo::Alta;
    QString m_reciboExistente;
};
