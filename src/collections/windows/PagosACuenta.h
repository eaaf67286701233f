#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QStackedWidget;
class TAlquiler;
class TDBSortGrid;
class TTarvoFloatEdit;

// "Detalle de pagos a cuenta para el mes": the partial payments of one
// payment with the heading shown in the window, previewed in A4 portrait.
class TFImpresionPagosACuenta : public TQBaseImpInformes
{
public:
    explicit TFImpresionPagosACuenta(Conexion *conexion = nullptr);
    Dataset qPagosACuenta;
    void AbrirPagosACuenta(int idPago);
    void SetDatos(const QString &inmueble, const QString &inquilino, const QString &pagoInicial, const QString &saldo,
                  const QString &aCuenta, const QString &total, const QString &fecha);

private:
    Conexion *m_conexion = nullptr;
};

// "Pagos a Cuenta": the partial payments of one stored tenant payment, each
// with its own receipt; adds one (the balance with late fee to the chosen
// day), deletes the latest one, prints the receipt of one, a generic voucher
// and the summary.
class TFPagosACuenta : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagosACuenta(QWidget *parent = nullptr);

    // Design
    QLabel *LPagoInicial = nullptr;   // "Pago inicial " + month
    QLabel *LFecha = nullptr;         // "Fecha:"
    QLabel *LTotal = nullptr;         // "Total a pagar:"
    QLabel *LACuenta = nullptr;       // "A Cuenta:"
    QLabel *LSaldo = nullptr;         // "Saldo Total Unificado:" (red while owing)
    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBGPagos = nullptr;
    QGroupBox *PNuevo = nullptr;      // "Nuevo Pago a Cuenta"
    QDateEdit *DTPFecha = nullptr;
    QLabel *LSaldoALaFecha = nullptr; // "Saldo a la fecha"
    QLabel *LFechaVto = nullptr;      // "Fecha Vto:"
    TTarvoFloatEdit *EMora = nullptr; // "Mora a la fecha"
    TTarvoFloatEdit *EACuenta = nullptr; // "Monto a cuenta"
    QLabel *LSaldoUnificado = nullptr;   // "Saldo unificado"
    QCheckBox *CBDepositado = nullptr;   // "El pago fue depositado en Banco"
    QAction *ANuevo = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AImprimir = nullptr;
    QAction *AVistaPrevia = nullptr;
    QAction *AImprimirResumen = nullptr;
    QAction *AComprobanteGenerico = nullptr; // "Generar recibo genérico"
    QAction *AAceptarNuevo = nullptr;
    QAction *ACancelarNuevo = nullptr;

    void SetConexion(Conexion *conexion);
    void Inicializar(TAlquiler *alquiler, int idPago);
    void SetDatosPago(const QString &mesPagado, const QString &moneda, const QDate &fechaProxVto, const QDate &fecha,
                      const Importe &saldo, const Importe &aCuenta, const Importe &cobrado);
    TFDMPagoAlquiler &DM() { return *m_dm; }
    Importe SaldoTotal() const { return m_saldoTotal; }
    bool HuboCambios() const { return m_huboCambios; }

public slots:
    void ANuevoExecute();
    void AAceptarNuevoExecute();
    void ACancelarNuevoExecute();
    void AEliminarExecute();
    void AImprimirExecute();
    void AVistaPreviaExecute();
    void AImprimirResumenExecute();
    void AComprobanteGenericoExecute();

private:
    void refrescar();
    void recalcular(bool todo);
    void imprimirRecibo(bool vistaPrevia);

    std::unique_ptr<TFDMPagoAlquiler> m_dm;
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    int m_idPago = 0;
    QDate m_fechaProxVto; // as stored on the payment
    Importe m_saldoTotal;
    PropuestaPagoACuenta m_propuesta;
    int m_ultimoAlProponer = 0;
    // Kept while a payment's outcome is unknown: it is not recorded twice.
    GrabacionUnica m_grabacion;
    bool m_huboCambios = false;
    bool m_cargando = false;
};
