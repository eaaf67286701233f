#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "cash_sales/engine/CuotasVenta.h"
#include "plataforma/GrabacionUnica.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TTarvoFloatEdit;
class Conexion;

// The currencies, ordered by name, into a combo (id as item data).
void CargarMonedas(QComboBox &combo, Conexion *c = nullptr);
// Selects the currency of that id (none when it is not listed).
void ElegirMoneda(QComboBox &combo, int idMoneda);
// An amount edit of the sales windows: two decimals, from `minimo` to
// 999999999, "¡Valor mal ingresado!" on a malformed number.
TTarvoFloatEdit *EdicionImporteVenta(QWidget *padre, const char *nombre, double minimo);

// One instalment of a reservation or a sale ("forma de pago"): description,
// amount, currency, fee, optionally the due date with its daily late charge
// and optionally the payment. Touches no table but the currencies: the
// caller reads the values after OK (Cuota()), or, with SetGrabar, has OK
// save them while the dialog is open.
class TFFormaDePagoVentaABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFFormaDePagoVentaABM(QWidget *parent = nullptr);

    QLineEdit *MEDescripcion = nullptr;
    TTarvoFloatEdit *MFEMonto = nullptr;       // "Monto:"
    QComboBox *DBLMoneda = nullptr;            // "Moneda:"
    TTarvoFloatEdit *MFEHonorarios = nullptr;  // "Honorarios:"
    QCheckBox *CBVencimiento = nullptr;        // "Indicar Vencimiento"
    QGroupBox *GBDatosVto = nullptr;
    QDateEdit *DTPFechaVto = nullptr;          // "Fecha Vto:"
    TTarvoFloatEdit *MFEInteres = nullptr;     // "Interés diario:"
    QComboBox *CBTipoInteres = nullptr;        // "Porcentaje", "Importe Fijo"
    QCheckBox *CBPagado = nullptr;             // "Indicar Pagado"
    QGroupBox *GBFechaPago = nullptr;
    QDateEdit *DTPFechaPago = nullptr;         // "Fecha de pago:"
    TTarvoFloatEdit *MFEMontoPagado = nullptr; // "Monto pagado:"

    // 'A': a new instalment in the currency given; 'M': the instalment's
    // values (its due date and payment shown when it has them).
    void Inicializar(QChar modo, const CuotasVenta::Cuota &cuota);
    // Shows or hides the payment (the reservations take none).
    void MostrarPago(bool visible);
    // The payment of an instalment ("Asentar pago de cuota"): only the
    // payment is edited, the paid amount proposed with the late charge.
    void ModoAsentarPago();
    // In payment mode: paid amount = amount + the late charge at the
    // payment date (the bare amount without a due date).
    void CalcularTotal();

    // The values after OK: the due date only while "Indicar Vencimiento" is
    // ticked, the payment only while "Indicar Pagado" is.
    CuotasVenta::Cuota Cuota() const;
    QStringList Validar() const;
    // OK saves the values through `grabar`, handed the dialog's save-once
    // key (kept while the dialog stays open), and closes the dialog only
    // when it returns true: a failed save keeps what was typed.
    using Grabar = std::function<bool(const CuotasVenta::Cuota &cuota, GrabacionUnica &grabacion)>;
    void SetGrabar(Grabar grabar) { m_grabar = std::move(grabar); }

public slots:
    void AAceptarExecute() override;
    void CBVencimientoClick();
    void CBPagadoClick();

private:
    CuotasVenta::Cuota m_cuota;
    bool m_modoPago = false;
    bool m_pagoVisible = true;
    Grabar m_grabar;
    GrabacionUnica m_grabacion;
};

// "Generador de cuotas": a numbered run of equal instalments with monthly
// due dates. The caller takes the rows with Generar() after OK.
class TFGeneradorCuotasVenta : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGeneradorCuotasVenta(QWidget *parent = nullptr);

    QLineEdit *MEDescripcion = nullptr;        // "Descripción Cuota:"
    TTarvoFloatEdit *MFEMonto = nullptr;       // "Monto Cuota:"
    TTarvoFloatEdit *MFEHonorarios = nullptr;  // "Honorarios Inmo.:"
    QComboBox *DBLMoneda = nullptr;            // "Moneda:"
    QSpinBox *seCantCuotas = nullptr;          // "Cantidad total de cuotas:"
    QSpinBox *SeNroCuotaInicio = nullptr;      // "Generar desde la cuota:"
    QSpinBox *SeNroCuotaFin = nullptr;         // "Hasta"
    QCheckBox *CBVencimiento = nullptr;        // "Indicar fecha de vencimiento de la cuota"
    QGroupBox *GBVencimiento = nullptr;
    QDateEdit *DTPFechaVto = nullptr;          // "Primer Vto:"
    TTarvoFloatEdit *MFEInteres = nullptr;     // "Interés diario:"
    QComboBox *CBTipoInteres = nullptr;
    QLabel *LDia = nullptr;                    // the day of the month of each due date

    void SetMoneda(int idMoneda);
    CuotasVenta::Generador Valores() const;
    std::vector<CuotasVenta::Cuota> Generar() const { return CuotasVenta::Generar(Valores()); }
    QStringList Validar() const;

public slots:
    void AAceptarExecute() override;
    void CBVencimientoClick();
    void ACambiarVencimientoExecute();
};
