#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "consortia/engine/OrdenesDePago.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoMemo;

// The editor of one payment order: "A" "Nueva orden de pago" (dated today;
// choosing the consortium proposes its next number), "M" "Modificación de la
// orden de pago" (the consortium and the number stay as stored), "D"
// "Detalle de la orden de pago" (read only, with "Recibo" to print it).
// "Aceptar" validates and saves through the engine, under the editor's
// save-once key, then offers the print; a failed save keeps the editor open.
class TFOrdenDePagoABM : public TFDialogoBaseMDI, public IVentanaEdicion, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFOrdenDePagoABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(const QString &modo, int idOrden) override;
    // Read only, "Recibo" in place of Aceptar / Cancelar.
    void ModoDetalle();
    // The order as the controls hold it.
    OrdenesDePago::DatosOrden Datos() const;
    QStringList Validar() const;
    // The order saved (after OK).
    const OrdenesDePago::DatosOrden &Guardada() const { return m_guardada; }
    // Previews the printed order with the texts shown.
    void Imprimir();

    Dataset qConsorcios, qProveedores;
    QDateEdit *DTPFecha = nullptr;                    // "Fecha:"
    TDBTarvoLookupComboBox *DBLConsorcio = nullptr;   // "Consorcio:"
    TDBTarvoLookupComboBox *DBLProveedor = nullptr;   // "Proveedor:"
    QPushButton *BBorrarProveedor = nullptr;          // " Borrar "
    QLineEdit *ENroOrden = nullptr;                   // "Nro Orden:", read only
    QLineEdit *ENroFactura = nullptr;                 // "Nro Factura:"
    QComboBox *CBTipoGasto = nullptr;                 // "Tipo de gasto:"
    TTarvoMemo *MConcepto = nullptr;                  // "Concepto:"
    TTarvoFloatEdit *FETotal = nullptr;               // "Total:"
    QAction *ARecibo = nullptr;                       // "Recibo"

public slots:
    void AAceptarExecute() override;

private:
    void cargarListas();

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("A");
    OrdenesDePago::DatosOrden m_original;
    OrdenesDePago::DatosOrden m_guardada;
};

// "Altas, bajas y modificaciones de órdenes de pago": the agency's payment
// orders of a date range, of one consortium or all, pending only or all,
// with their approval (to the consortium's expenses), return to pending and
// annulment.
class TFOrdenesDePagoABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFOrdenesDePagoABM(QWidget *parent = nullptr);

    Dataset qConsorcios;
    QDateEdit *dtpDesde = nullptr, *dtpHasta = nullptr; // "Rango de Fechas"
    TDBTarvoLookupComboBox *DBLConsorcio = nullptr;     // "Consorcio"
    QCheckBox *CBSoloPendientes = nullptr;              // "Ver solo órdenes pendientes"

    QAction *AAprobar = nullptr;          // "Aprobar orden de pago ( enviar a gastos del consorcio )"
    QAction *AMarcarPendiente = nullptr;  // "Marcar como orden pendiente ( quitar de gastos del consorcio )"
    QAction *AAnular = nullptr;           // "Anular ( Anula la orden y setea en cero el gasto del consorcio )"
    QAction *AVerConsorcio = nullptr;     // "Ver consorcio relacionado"
    QAction *AVerGastos = nullptr;        // "Ver gastos del consorcio"
    QAction *AVerDetalles = nullptr;      // "Ver Detalles"

    int IdActual() const;
    // Enables the context menu's items for the current order.
    void ActualizarMenu();

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AAprobarExecute();
    void AMarcarPendienteExecute();
    void AAnularExecute();
    void AVerConsorcioExecute();
    void AVerGastosExecute();
    void AVerDetallesExecute();

protected:
    void FormCreate() override;

private:
    // Runs an engine action on the current order after the question, under
    // the window's save-once key for its row actions, shows `hecho` (or
    // `yaRegistrado` when an attempt whose confirmation was lost had done it)
    // and reprocesses keeping the position (but after an attempt whose
    // outcome is unknown, which leaves the row as it was to be sent again).
    // `habilitada` is the action's item, which the order's state enables.
    void accionSobreOrden(QAction *habilitada, const QString &pregunta, const QString &hecho,
                          const QString &yaRegistrado,
                          const std::function<void(Conexion &, int, GrabacionUnica &)> &accion);

    // One key for the row actions, made from the action and the order: an
    // attempt of another action, or on another order, forgets it, so an
    // action undone by another and asked again is done again.
    GrabacionUnica m_grabacionAccion;
    QString m_ultimaAccion; // the action and order of the last attempt

};
