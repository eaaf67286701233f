#pragma once
#include "FrameWork/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "shell/ClassAlquiler.h"
#include "shell/VentanasRegistradas.h"

#include <QHash>

class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class TDBSortGrid;

// What the console's refusals look at in one row of the payments grid.
struct FilaDePagoConsola {
    int idPago = 0;
    int nroPago = 0;
    int nroPagoHasta = 0;        // 0: one month
    bool pagadoPorInquilino = true;
    bool pagadoAlPropietario = false;
    Importe saldoUsadoCtaCte;
    bool enCajaCerrada = false;
    Importe saldo;               // balance with late fee at today
};

// The refusals of the payments console, one line each (empty: allowed).
// `filas` is the grid, latest payment first.
QStringList MotivosParaNoGenerarNuevoPago(const QList<FilaDePagoConsola> &filas);
QStringList MotivosParaNoAsentarPagoInquilino(const QList<FilaDePagoConsola> &filas, int nroPago);
// Deleting one payment: only the last one, not handed to the owner, not in a
// closed cash. nroSiguiente is the number a new payment would take.
QStringList MotivosParaNoEliminarPago(const FilaDePagoConsola &fila, int nroSiguiente);

// Deletes one tenant payment in one transaction, children first: its
// contract expenses, programmed concepts and advances become pending again,
// the credit movement it wrote goes (the credit returns to the tenant), then
// its lines, vouchers, payments on account (with their cash rows) and the
// header. Refused (ErrorVardelia) when the payment or one of its payments on
// account is inside a cash closing or it was handed to the owner.
void EliminarPagoDeAlquiler(Conexion &c, int idPago);

// "Detalle de pagos del contrato de locación": a contract's tenant payments
// with their balances; new payments, changes, details, guaranteed months
// the tenant pays and the deletion of the last payment start here.
class TFPagosAlquiler : public TFDialogoBaseMDI, public ITFPagosAlquiler
{
    Q_OBJECT
public:
    explicit TFPagosAlquiler(QWidget *parent = nullptr);

    // Design
    QLabel *LInmueble = nullptr;
    QLabel *LInquilino = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LProxVto = nullptr;          // "Prox. vto:"
    QLabel *LDeuda = nullptr;            // "Deuda registrada a la fecha:"
    QLabel *LConDeuda = nullptr;         // "ALQUILER CON DEUDA"
    QLabel *LMontoProximo = nullptr;     // "Monto próximo pago alquiler:"
    QLabel *LInicio = nullptr;           // "Fecha Inicio contrato:"
    QLabel *LDuracion = nullptr;         // "Duración contrato:"
    QLabel *LFin = nullptr;              // "Fecha fin contrato:"
    QLabel *LEstado = nullptr;           // "SE CUMPLIÓ EL PERIODO DEL CONTRATO" ...
    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBSGPagos = nullptr;
    QAction *ANuevoPago = nullptr;
    QAction *AModificarPago = nullptr;
    QAction *AEliminarPago = nullptr;
    QAction *AVerDetalle = nullptr;
    QAction *AAsentarPagoInquilino = nullptr;
    QAction *AConceptosInquilino = nullptr;
    QAction *AAdelantos = nullptr;
    // The main menus ("Opciones del contrato", "Útiles" with its submenu
    // "Avanzado") and the deletions and contract operations they hold.
    QMenuBar *MenuPrincipal = nullptr;
    QMenu *MOpciones = nullptr;
    QMenu *MUtiles = nullptr;
    QMenu *MAvanzado = nullptr;
    QMenu *MEliminar = nullptr;             // "Eliminar "
    QAction *AEliminarLiquidacion = nullptr; // "Eliminar liquidación al propietario" (pop-up)
    QAction *AEliminarTodosLosPagos = nullptr;
    QAction *AEliminarContrato = nullptr;    // "Eliminar definitivamente el contrato"
    QAction *AActualizarComision = nullptr;
    QAction *ARescision = nullptr;
    QAction *ACancelarRescision = nullptr;
    QAction *ACancelarContrato = nullptr;
    QAction *AFinalizarContrato = nullptr;
    QAction *AHabilitarContrato = nullptr;
    QAction *ACambiarPersonas = nullptr;
    Dataset qPagos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idAlquiler) override;
    bool HuboCambios() const override { return m_huboCambios; }
    void EliminarContrato() override;
    void MostrarAlarmas() override;
    TAlquiler &Alquiler() { return m_alquiler; }
    QList<FilaDePagoConsola> Filas() const;

public slots:
    void ANuevoPagoExecute();
    void AModificarPagoExecute();
    void AEliminarPagoExecute();
    void AVerDetalleExecute();
    void AAsentarPagoInquilinoExecute();
    // Deletions and contract operations (the contract's state and terms).
    void AEliminarLiquidacionExecute();
    void AEliminarTodosLosPagosExecute();
    void AActualizarComisionExecute();
    void ARescisionExecute();
    void ACancelarRescisionExecute();
    void ACancelarContratoExecute();
    void AFinalizarContratoExecute();
    void AHabilitarContratoExecute();
    void ACambiarPersonasExecute();

private:
    void crearAccionesDeContrato();
    void aplicarEstadoAccionesDeContrato();
    // Closes the console after an operation that asks to open it again.
    void cerrarParaReingresar(const QString &mensaje);
    Conexion &conexion() const;
    void refrescar(bool huboCambios);
    void recargar();
    void mostrarDatosContrato();
    Importe deudaDelContrato();
    void aplicarEstado();
    FilaDePagoConsola filaActual() const;
    bool abrirPago(QChar modo, int idPago);

    Conexion *m_conexion = nullptr;
    TAlquiler m_alquiler;
    int m_idAlquiler = 0;
    bool m_huboCambios = false;
    QHash<int, Importe> m_saldos;
};
