#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseABMSimple.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;

// "Altas, bajas y modificaciones de gastos fijos de la inmobiliaria": the
// agency's own fixed expenses, edited in the list's floating panel, with
// "Total:" and "Deuda:" (the overdue ones: not paid in the current month),
// "Asentar pago" (an exit of the cash book through the entries and exits
// editor) and the payment history. Rights of the cash module; every write
// goes through the fixed expenses' engine.
class TFGastosFijosEmpresa : public TFFormBaseABMSimple
{
    Q_OBJECT
public:
    explicit TFGastosFijosEmpresa(QWidget *parent = nullptr);

    // Design
    QCheckBox *CBVerCancelados = nullptr;          // "Ver gastos cancelados"
    TDBTarvoEdit *dbeDescripcion = nullptr;        // "Descripción:"
    TTarvoFloatEdit *dbeMonto = nullptr;           // "Monto:"
    QComboBox *CBPeriodicidad = nullptr;           // "Periodicidad:"
    QSpinBox *SEDiaVto = nullptr;                  // "Día Vto:" 1 to 30
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Recaudadora:"
    QLabel *LBorrar = nullptr;                     // " Borrar "
    QCheckBox *CBCancelado = nullptr;              // "Cancelar temporalmente"
    QLabel *LTotal = nullptr;                      // "Total:"
    QLabel *LDeuda = nullptr;                      // "Deuda:"
    QLabel *LAyuda = nullptr;                      // "¿cómo funciona el seguimiento de gastos fijos?"
    QAction *AAsentarPago = nullptr;               // "Asentar pago"
    QAction *AVerDetallePagos = nullptr;           // "Ver detalle de pagos"

    void MostrarTotales();
    Importe Total() const { return m_total; }
    Importe Deuda() const { return m_deuda; }
    QStringList Validar() const;

public slots:
    void AConfigurarABMExecute() override;
    void AProcesarExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AAceptarPanelABMExecute() override;
    void AAsentarPagoExecute();
    void AVerDetallePagosExecute();

public:
    void AntesDeAplicar(Conexion &c, bool esAlta) override;

private:
    Dataset m_recaudadoras;
    Importe m_total;
    Importe m_deuda;
};

// "Historial de pagos del gasto": the payments of one fixed expense, newest
// first. Esc closes it.
class TFDetalleGastosFijosEmpresa : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFDetalleGastosFijosEmpresa(QWidget *parent = nullptr);

    QLabel *LGastoFijo = nullptr; // the expense's description after "Gasto Fijo:"
    TDBSortGrid *DBGPagos = nullptr;
    Dataset qPagos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idGastoFijo, const QString &descripcion);

private:
    Conexion *m_conexion = nullptr;
};
