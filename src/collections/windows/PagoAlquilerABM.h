#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;
class TAlquiler;
class TDBSortGrid;
class TTarvoFloatEdit;

// What prints a tenant receipt from the payment window: the window that
// asks, its engine (header, lines and vouchers of the payment as stored),
// the stored payment and whether the agency's extra copies are printed.
// The receipt module registers it; while none is registered the window
// offers no print.
using ImpresionReciboInquilino = std::function<void(QWidget *padre, TFDMPagoAlquiler &dm, int idPago, bool conCopias)>;
// Registers only the print (the other outputs are not offered); nullptr
// clears every output.
void RegistrarImpresionReciboInquilino(ImpresionReciboInquilino imprimir);
bool HayImpresionReciboInquilino();

// The receipt the window asks for: the stored payment, the window's
// "Imprimir observaciones" choice and the receipt letter chosen on it
// (printed when the agency lets the letter change, cambiarLetraRecibo).
struct PedidoReciboInquilino {
    int idPago = 0;
    int idPagoACuenta = 0; // > 0: the receipt of that payment on account
    bool imprimirObservaciones = true;
    QString letra = QStringLiteral("X");
};

// Every output of a stored payment the receipt module offers the window.
// An output left empty is not offered (its button stays hidden).
struct SalidasReciboInquilino {
    // One print, plus the agency's copies with `conCopias` (after posting).
    std::function<void(QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p, bool conCopias)> imprimir;
    // "Vista Previa".
    std::function<void(QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p)> vistaPrevia;
    // "Guardar" and "Enviar por Mail": the PDF written, empty when none.
    std::function<QString(QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p)> guardar;
    std::function<QString(QWidget *padre, TFDMPagoAlquiler &dm, const PedidoReciboInquilino &p)> enviarPorMail;
    // "Factura Electrónica" (recibo false) / "Recibo Electrónico": the
    // voucher's key stored on the payment, 0 when none was issued.
    std::function<int(QWidget *padre, TFDMPagoAlquiler &dm, int idPago, bool recibo)> emitirComprobante;
};
void RegistrarSalidasReciboInquilino(SalidasReciboInquilino salidas);

// "Nuevo Pago" / "Modificación del Pago" / "Detalle del Pago" / "Asentar Pago
// del Inquilino": one monthly payment of a contract, proposed by the payment
// engine, corrected here (lines, late fee, amount paid, months) and posted in
// one transaction. Nothing reaches the database before "Asentar pago".
// In the guaranteed mode it composes the month the agency pays the owner
// before the tenant does, and only fills the engine's guaranteed copy.
class TFPagoAlquilerABM : public TFDialogoBaseMDI, public ITFPagoAlquilerABM
{
    Q_OBJECT
public:
    // Creates its own engine, which charges late fees.
    explicit TFPagoAlquilerABM(QWidget *parent = nullptr);
    // Works on the caller's engine (which keeps its late-fee setting).
    TFPagoAlquilerABM(TFDMPagoAlquiler *dm, QWidget *parent);
    ~TFPagoAlquilerABM() override;

    // Design
    QDateEdit *DTPFechaPago = nullptr;      // "Fecha de Pago:"
    QLabel *LInmueble = nullptr;
    QLabel *LInquilino = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LPrecio = nullptr;              // "Precio Alquiler:"
    QLabel *LMoneda = nullptr;
    QLabel *LTope = nullptr;                // "Tope Aplicado:" (property types with a billable cap)
    QLabel *LNumRecibo = nullptr;           // "Nº" and the number; a click edits the counters
    QComboBox *CBLetra = nullptr;           // receipt letter "X", "A", "B", "C" (cambiarLetraRecibo)
    QToolButton *BParametros = nullptr;     // "Configuración de parámetros" (new payment)
    QSpinBox *SENroPago = nullptr;          // "Nro de pago:" (read-only)
    QComboBox *CBMes = nullptr;             // "Correspondiente al mes de:"
    QSpinBox *SEAnio = nullptr;             // "de"
    QCheckBox *CBVariosMeses = nullptr;     // "Pagar varios meses"
    QWidget *PHasta = nullptr;              // the "Hasta:" row
    QComboBox *CBNroPagoHasta = nullptr;
    QLabel *LMesHasta = nullptr;
    QTabWidget *PCPagina = nullptr;
    TDBSortGrid *DBGGastos = nullptr;       // "Gastos Extras"
    QStackedWidget *PGastos = nullptr;
    QPlainTextEdit *MObs = nullptr;         // "Observaciones"
    QCheckBox *CBImprimirObs = nullptr;     // "Imprimir observaciones" (mode D)
    TDBSortGrid *DBGComprobantes = nullptr; // "Solicitar los siguientes comprobantes"
    QStackedWidget *PComprobantes = nullptr;
    QLabel *LMora = nullptr;                // "Mora:"
    TTarvoFloatEdit *EMora = nullptr;
    QLabel *LTrasladarMora = nullptr;       // "trasladar"
    QLabel *LBorrarMora = nullptr;          // "borrar"
    QLabel *LTotal = nullptr;               // "Total a pagar:"
    QLabel *LPagado = nullptr;              // "Pagado:"
    TTarvoFloatEdit *EPagado = nullptr;
    QCheckBox *CBDepositado = nullptr;      // "El pago fue depositado en Banco"
    QLabel *PPagosACuenta = nullptr;        // "ESTE MES TIENE PAGOS A CUENTA"
    QAction *AAgregarGasto = nullptr;
    QAction *AModificarGasto = nullptr;
    QAction *AEliminarGasto = nullptr;
    QAction *AProgramarConcepto = nullptr;
    QAction *AEnviarMail = nullptr;         // "Enviar por Mail" (mode D)
    QAction *AGuardar = nullptr;            // "Guardar" (mode D)
    QAction *AVistaPrevia = nullptr;        // "Vista Previa" (mode D)
    QAction *AFacturaElectronica = nullptr; // "Factura Electrónica" (mode D)
    QAction *AReciboElectronico = nullptr;  // "Recibo Electrónico" (ModoSoloReciboElectronico)

    void SetConexion(Conexion *conexion) override;
    // "A" new (the next month of the contract), "M" change, "D" detail, "P"
    // the tenant pays a guaranteed month (idPago of the stored row).
    void Inicializar(QChar modo, int idPago, TAlquiler *alquiler);
    void Inicializar(const QString &modo, int idPago, TAlquiler *alquiler) override;
    void SetTitulo(const QString &texto) override;

    // ---- guaranteed rent (before Inicializar or InicializarPagoGarantizado)
    // No late fee, no receipt number, no credit offered, "Nro de pago:"
    // editable; mostrarAvisos decides whether an adjustment month's notice is
    // shown. The main action becomes "Asentar Pago Garantizado": it fills the
    // engine's guaranteed copy and ends with OK, storing nothing.
    void ModoPagoGarantizado(bool mostrarAvisos) override;
    bool EsPagoGarantizado() const { return m_garantizado; }
    // Without showing the window: month (mes, anio) as payment nroPago of the
    // contract (no advances, vouchers, alarms or late fee).
    void InicializarPagoGarantizado(QChar modo, int idPago, int nroPago, int mes, int anio, TAlquiler *alquiler);
    // "Asentar Pago Garantizado" without the modal result: the copy is
    // written, or the reasons are shown and the copy stays as it was.
    void GrabarPagoGarantizado();
    const Dataset &CDSAlqGarantizado() const override { return m_dm->CDSAlqGarantizado; }
    const Dataset &CDSAlqGarantizadoDet() const override { return m_dm->CDSAlqGarantizadoDet; }
    const Dataset &CDSAlqGarantizadoDetMes() const override { return m_dm->CDSAlqGarantizadoDetMes; }
    int GetIdMoneda() const override;
    TFDMPagoAlquiler &GetDMPagoAlquiler() { return *m_dm; }
    int IdPago() const { return m_idPago; }
    bool ContratoFinalizado() const { return m_contratoFinalizado; }
    bool RescisionEfectivizada() const { return m_rescision; }
    Importe Total() const { return m_total; }
    Importe SaldoUsadoCtaCte() const { return m_saldoUsado; }

    // Mode "D": the receipts built afterwards are those of the payment on
    // account idDetalle, dated `fecha`.
    void SetPagoACuenta(int idDetalle, const QDate &fecha);
    // The stored payment's receipt: printed (with the agency's copies when
    // asked) or previewed.
    void ImprimirRecibo(bool conCopias, bool vistaPrevia);

    // For the console, on a window in mode "D": only the electronic invoice
    // (or receipt) of the payment is offered, the print outputs hidden.
    void ModoSoloFacturaTerceros();
    void ModoSoloReciboElectronico();
    // Whether a voucher was issued from this window.
    bool HayComprobanteGenerado() const { return m_idComprobante > 0; }
    int IdComprobanteGenerado() const { return m_idComprobante; }

    // The problems that stop a posting, one line each.
    QStringList ValidarDatos();

public slots:
    // "Asentar pago" (validates, offers an advance when the amount paid does
    // not cover the extras, posts) or "Re-Imprimir" in mode "D".
    void AAceptarExecute() override;
    void AAgregarGastoExecute();
    void AModificarGastoExecute();
    void AEliminarGastoExecute();
    void AProgramarConceptoExecute();
    void AVistaPreviaExecute();
    void AGuardarExecute();
    void AEnviarMailExecute();
    void AFacturaElectronicaExecute();
    void AReciboElectronicoExecute();
    // The settings icon: the "Alquileres" page of the agency's parameters;
    // after a change the receipt number is proposed again.
    void AParametrosExecute();

private:
    enum class Cambio { Fecha, Mes, Anio, Rango, Mora, Lineas };
    void construir();
    void prepararNuevo();
    void cargarGuardado();
    void mostrarEncabezado();
    void mostrarTope();
    void mostrarObservaciones();
    void proponerNumero();
    void recalcular(Cambio cambio);
    void mostrarTotales();
    void mostrarMora();
    void actualizarHasta();
    void actualizarPaginas();
    void ofrecerSaldoAFavor();
    void mostrarAlarmas();
    bool ofrecerAdelanto();
    void asentar();
    TFDMPagoAlquiler::DatosAsiento datosAsiento() const;
    bool grabarGarantizado();
    void imprimir(bool conCopias);
    void construirSalidas();
    void mostrarSalidas();
    bool ofreceComprobante(bool recibo) const;
    void emitirComprobante(bool recibo);
    // Runs an output; a failure is shown and the window stays as it was.
    void pedirSalida(const std::function<void()> &salida);
    PedidoReciboInquilino pedido() const;
    void trasladarMora();
    void editarNumeros();
    int nroPago() const;
    int nroPagoHasta() const;
    int nroPagoActual() const;
    bool esRango() const;
    Conexion &conexion() const;

    std::unique_ptr<TFDMPagoAlquiler> m_propio;
    TFDMPagoAlquiler *m_dm = nullptr;
    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    // Kept while a posting's outcome is unknown: the payment is not stored
    // twice.
    GrabacionUnica m_grabacion;
    QChar m_modo = 'A';
    int m_idPago = 0;
    Importe m_total;
    // The late fee as the field shows it (mostrarMora).
    Importe m_moraMostrada;
    Importe m_saldoUsado;
    QDate m_fechaProxVto;
    bool m_rescision = false;
    bool m_contratoFinalizado = false;
    bool m_cargando = false;
    int m_idComprobante = 0;
    int m_idPagoACuenta = 0;
    bool m_garantizado = false;
    bool m_mostrarAvisos = true;
};
