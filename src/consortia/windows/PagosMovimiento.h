#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/PagosUnidadFuncional.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>

class Conexion;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;

// The recipient and texts of a unit's payment vouchers, as the unit's
// account hands them to the payment windows.
struct DatosComprobanteUnidad {
    QString propietario;
    QString ubicacion;
    QString concepto; // the concept set by the account
    QString leyenda;  // "Consorcio: " + name
    int idConsorcio = -1;
};

// Prints a unit payment's voucher through the generic voucher printer.
void ImprimirComprobantePagoUnidad(QWidget *padre, const DatosComprobanteUnidad &datos, const QString &concepto,
                                   const QDate &fecha, const Importe &total, const QString &nroRecibo, bool depositado,
                                   const QString &codTrans);

// The part the two payment windows share: the bank deposit and, in closed
// mode, the pending closing and the typed receipt number.
struct ControlesPagoCerrado {
    QCheckBox *CBDepositado = nullptr; // "El pago fue depositado en Banco"
    QLineEdit *ECodTrans = nullptr;    // "Cod. trans:"
    QCheckBox *CBCerrado = nullptr;    // "Mov. cerrado en la caja nro:"
    QComboBox *CBCierres = nullptr;
    QLabel *LNroRecibo = nullptr;
    QLineEdit *ENroRecibo = nullptr;   // "Nro recibo generado:"
};

// "Pagos": the payments of one debit (newest first), the deletion of its last
// payment, the reprint of a payment's voucher and the panel "Nuevo Pago
// Parcial" (interest first, the rest against capital).
class TFPagosMovimiento : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagosMovimiento(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Lists the debit's payments; false (the error shown) when they cannot be
    // read.
    bool Inicializar(int idMovimiento, const QString &unidad, const QString &propietario, const QString &concepto,
                     bool permitirEliminar, bool interesPorDia);
    void SetConcepto(const QString &texto) { m_comprobante.concepto = texto; }
    void SetLeyenda(const QString &texto) { m_comprobante.leyenda = texto; }
    void SetIdConsorcio(int idConsorcio) { m_comprobante.idConsorcio = idConsorcio; }
    void SetPermitirEliminar(bool permitir);
    // The panel records a payment closed into a pending closing.
    void ModoCerrado();
    // Opens the panel for the account's line.
    void NuevoPagoParcial(const LineaCuentaUnidad &linea);
    // Recomputes the panel's interest and debt for a payment date.
    void SetFechaPago(const QDate &fecha);
    // Validates and records the panel's payment; true when recorded.
    bool GrabarPagoParcial();
    // The payment recorded last by the panel.
    const PagoUnidadRegistrado &UltimoPago() const { return m_ultimo; }

    Dataset qPagos;
    TDBSortGrid *DBGPagos = nullptr;
    QLabel *LUnidad = nullptr, *LPropietario = nullptr, *LConcepto = nullptr, *LSinPagos = nullptr;
    QWidget *PPagoParcial = nullptr;
    QLabel *LDeuda = nullptr, *LCapital = nullptr, *LPeriodos = nullptr, *LSaldo = nullptr;
    QDateEdit *DTPFecha = nullptr;
    TTarvoFloatEdit *FEMonto = nullptr, *FEIntereses = nullptr;
    QCheckBox *CBManual = nullptr;
    ControlesPagoCerrado Cerrado;
    QAction *AEliminar = nullptr, *AImprimirComprobante = nullptr, *AAceptarPago = nullptr,
            *ACancelarPago = nullptr;

public slots:
    void AEliminarExecute();
    void AImprimirComprobanteExecute();

private:
    void cargarPagos();
    void actualizarBotones();
    void recalcularSaldo();
    void recalcularIntereses();
    Conexion &conexion() const;

    Conexion *m_conexion = nullptr;
    int m_idMovimiento = 0;
    bool m_porDia = false;
    bool m_permitirEliminar = false;
    bool m_cerrado = false;
    DatosComprobanteUnidad m_comprobante;
    LineaCuentaUnidad m_linea;
    Importe m_deuda;
    PagoUnidadRegistrado m_ultimo;
    // The panel's payment under its save-once key: sent again after a lost
    // confirmation, it is recorded once.
    GrabacionUnica m_grabacion;
};

// "Pago Total": the debt's capital, its interest (which may be changed) and
// the total; "Aceptar" records the payment, which settles the debit.
class TFPagoUnidadFuncional : public TFDialogoBaseMDI, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFPagoUnidadFuncional(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // For the account's line, at today.
    void Inicializar(bool interesPorDia, const LineaCuentaUnidad &linea);
    void ModoCerrado();
    // -1 when the payment is not closed, else the chosen closing.
    int GetIdCierre() const;
    // Recomputes the interest and the total for a payment date.
    void SetFechaPago(const QDate &fecha);
    const PagoUnidadRegistrado &Pago() const { return m_pago; }
    QDate Fecha() const;
    Importe Total() const;
    bool Depositado() const;
    QString CodTrans() const;
    bool EsCerrado() const;

    QDateEdit *DTPFecha = nullptr;
    QLabel *LCapital = nullptr, *LPeriodos = nullptr, *LTotal = nullptr;
    TTarvoFloatEdit *FEIntereses = nullptr;
    ControlesPagoCerrado Cerrado;

public slots:
    // Validates, asks for a closed payment and records it, under the
    // dialog's save-once key; OK when recorded (now or by an attempt whose
    // confirmation was lost).
    void AAceptarExecute() override;

private:
    void recalcularTotal();

    Conexion *m_conexion = nullptr;
    bool m_porDia = false;
    bool m_cerrado = false;
    LineaCuentaUnidad m_linea;
    Importe m_capital;
    PagoUnidadRegistrado m_pago;
};
