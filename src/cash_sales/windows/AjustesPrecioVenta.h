#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class TDBSortGrid;
class TFDMSeguimientoDePagosVenta;
class TTarvoFloatEdit;

// "Historial de ajustes de la venta": the sale's confirmed price adjustments,
// on the follow-up window's data module; a double click shows one, "Nuevo
// ajuste de precios" makes a new one while the sale has a balance.
class TFHistorialDeAjustesVentas : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFHistorialDeAjustesVentas(QWidget *parent = nullptr);

    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBSGAjustes = nullptr; // "Fecha", "Valor Origen", "Valor Final", "Usuario"
    QAction *ANuevoAjuste = nullptr;    // "Nuevo ajuste de precios"
    QAction *AVerAjuste = nullptr;

    void SetModulo(TFDMSeguimientoDePagosVenta *modulo) { m_dm = modulo; }
    void Inicializar(int idVenta);
    void PermitirNuevoAjuste(bool permitir);

public slots:
    void ANuevoAjusteExecute();
    void AVerAjusteExecute();

private:
    void abrir();

    TFDMSeguimientoDePagosVenta *m_dm = nullptr;
    int m_idVenta = 0;
};

// A price adjustment: the value of origin, the percentage steps that lead to
// the final value, the reference currency and rate, and the preview of the
// pending instalments' new amounts before it is confirmed. Mode "A" new, "D"
// a stored one read-only.
class TFAjustePrecioVentaABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAjustePrecioVentaABM(QWidget *parent = nullptr);

    QTabWidget *PCPaginas = nullptr;
    QWidget *TSDatos = nullptr;        // "Datos del ajuste"
    QWidget *TSResultado = nullptr;    // "Resultado preliminar del ajuste "
    QDateEdit *DTPFecha = nullptr;     // "Fecha:"
    TTarvoFloatEdit *MFEValorOrigen = nullptr; // "Valor Origen:"
    TTarvoFloatEdit *MFEValorFinal = nullptr;  // "Valor Final:"
    TTarvoFloatEdit *MFECotizacion = nullptr;  // "Cotización:"
    QComboBox *DBLMonedaRef = nullptr;         // "Moneda Ref:"
    TDBSortGrid *DBSGPasos = nullptr;          // "Detalle de ajustes aplicados"
    QPlainTextEdit *MObs = nullptr;            // "Observaciones"
    TDBSortGrid *DBSGCuotas = nullptr;         // the preview
    QLabel *LCuotasPendientes = nullptr;       // "Cuotas pendientes:"
    QLabel *LImportePorCuota = nullptr;        // "Importe por cuota:"
    QLabel *LValorFinal = nullptr;             // "Valor Final:"
    QAction *AGenerarAjuste = nullptr;         // "Generar Ajuste"
    QAction *AAgregarPaso = nullptr;           // "Agregar"
    QAction *AEliminarPaso = nullptr;          // "Eliminar"
    QAction *AConfirmarAjuste = nullptr;       // "Confirmar ajuste de precios"

    void SetModulo(TFDMSeguimientoDePagosVenta *modulo);
    void Inicializar(const QString &modo, int idAjuste, int idVenta);
    void MostrarValorFinal();
    bool VistaPreviaVisible() const;

public slots:
    void AGenerarAjusteExecute();
    void AAgregarPasoExecute();
    void AEliminarPasoExecute();
    void AConfirmarAjusteExecute();

private:
    TFDMSeguimientoDePagosVenta *m_dm = nullptr;
    QString m_modo = QStringLiteral("A");
    int m_idVenta = 0;
    bool m_vistaPrevia = false;
    GrabacionUnica m_grabacion;
};

// "Nuevo ajuste": one step, base + base × percent / 100.
class TFAjustePrecioVentaDetABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAjustePrecioVentaDetABM(QWidget *parent = nullptr);

    QLineEdit *MEConcepto = nullptr;          // "Concepto:"
    TTarvoFloatEdit *MFEValorBase = nullptr;  // "Valor Base:"
    TTarvoFloatEdit *MFEPorcentaje = nullptr; // "% ajuste:"
    TTarvoFloatEdit *MFEValorFinal = nullptr; // "Valor Final:"

    void Inicializar(const Importe &valorBase);
    QStringList Validar() const;

public slots:
    void AAceptarExecute() override;
    void Recalcular();
};
