#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"
#include "collections/engine/ReglasConsola.h"
#include "rentals/engine/EjecucionMasiva.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStackedWidget;
class QToolBar;
class TDBSortGrid;
class TPersona;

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
    QLabel *LRescision = nullptr;        // "Rescinde el:" and the date (a click opens the rescission)
    QStackedWidget *PGrilla = nullptr;
    TDBSortGrid *DBSGPagos = nullptr;
    QAction *ANuevoPago = nullptr;
    QAction *AModificarPago = nullptr;
    QAction *AEliminarPago = nullptr;
    QAction *AVerDetalle = nullptr;
    QAction *AAsentarPagoInquilino = nullptr;
    QAction *APagosACuenta = nullptr;        // "Pagos a Cuenta del inquilino"
    QAction *AConceptosInquilino = nullptr;
    QAction *AAdelantos = nullptr;
    QToolBar *TBPagos = nullptr;          // "Nuevo Pago", "Modificar Pago", "Eliminar Pago"
    QLabel *LLeyenda = nullptr;           // what the icon column means
    QLabel *LVariosPagos = nullptr;       // "¿ Desea registrar varios pagos juntos ?" (no payments yet)
    QWidget *PLiquidaciones = nullptr;    // a bulk settlement running: its text, progress and cancel
    QLabel *LLiquidaciones = nullptr;
    QProgressBar *PBProgreso = nullptr;
    QAction *ACancelarLiquidaciones = nullptr;
    QMenuBar *MenuBar = nullptr;
    QMenu *MOpciones = nullptr;           // "Opciones del contrato"
    QMenu *MEliminar = nullptr;           // "Eliminar "
    QMenu *MUtiles = nullptr;             // "Útiles"
    QMenu *MAvanzado = nullptr;           // "Avanzado"
    QMenu *MPopup = nullptr;              // the grid's pop-up
    Dataset qPagos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idAlquiler) override;
    bool HuboCambios() const override { return m_huboCambios; }
    void EliminarContrato() override;
    void MostrarAlarmas() override;
    TAlquiler &Alquiler() { return m_alquiler; }
    QList<FilaDePagoConsola> Filas() const;
    // Any action of the menus by its object name ("AGenerarLiquidacion"...).
    QAction *Accion(const QString &nombre) const;
    // Enables and shows every action for the contract's state, the user's
    // rights, read-only mode and the selected row.
    void AplicarAcciones();
    // Settle to the owner, each on its own, the rows not handed over yet:
    // the grid's selected rows, or every row. One row per turn of the event
    // loop, with the progress under the grid and "Cancelar"; a summary at the
    // end (LiquidacionesTerminadas follows it).
    void GenerarLiquidaciones(const QList<int> &filas);
    void GenerarLiquidacionesDeTodos();
    bool LiquidacionesEnCurso() const;
    EjecucionMasiva *EjecucionLiquidaciones() const { return m_liquidaciones; }
    // The size the console opens at within a screen's free area.
    static QSize TamanioInicial(const QRect &disponible);

signals:
    void LiquidacionesTerminadas();

public slots:
    void ACancelarLiquidacionesExecute();
    void ANuevoPagoExecute();
    void AModificarPagoExecute();
    void AEliminarPagoExecute();
    void AVerDetalleExecute();
    void AAsentarPagoInquilinoExecute();
    // pop-up
    void AGenerarLiquidacionExecute();
    void APagarAlPropietarioExecute();
    void AVerPagoPropietarioExecute();
    void AVerLiquidacionExecute();
    void AEliminarLiquidacionExecute();
    void ALiquidacionAutomaticaExecute();
    void AImprimirPagosExecute();
    void AFacturarHonorariosExecute();
    void AVerFacturaHonorariosExecute();
    void AFacturarAlquilerExecute();
    void AVerFacturaAlquilerExecute();
    void AReciboElectronicoExecute();
    void AVerReciboElectronicoExecute();
    // "Opciones del contrato"
    void MostrarAlarmasExecute();
    void AAlarmasLiquidacionExecute();
    void AConceptosPropietarioExecute();
    void AGastosContratoExecute();
    void AAjustesEscalonadosExecute();
    void AGastosFijosInmuebleExecute();
    void ADetallesContratoExecute();
    void ADetallesInmuebleExecute();
    void AVerInquilinoExecute();
    void AVerPropietarioExecute();
    void AModificarInmuebleExecute();
    void AModificarContratoExecute();
    void AModificarDiaVtoExecute();
    void AActualizarComisionExecute();
    void ADeudaInquilinoExecute();
    void ADeudaPropietarioExecute();
    void AGenerarPagosPreviosExecute();
    void ALiquidacionesSeleccionadasExecute();
    void ANuevaLiquidacionExecute();
    void ARenovarContratoExecute();
    void ARescisionExecute();
    void ACancelarRescisionExecute();
    void ACancelarContratoExecute();
    void AFinalizarContratoExecute();
    void AEliminarTodosLosPagosExecute();
    void AHabilitarContratoExecute();
    // "Útiles"
    void AParametrosExecute();
    void AComprobanteGenericoExecute();
    void AGeneradorPagaresExecute();
    void AImprimirCuponExecute();
    void AEnviarCuponMailExecute();
    void AAvisoProxVtoExecute();
    void ADeudaWhatsAppExecute();
    // "Enviar deuda al inquilino por mail": the tenant's debt detail, as
    // "Detalle de deuda del inquilino" opens it, for its "Enviar por Mail";
    // with the debt detail's entry and "Enviar Mail" (run without the
    // latter it says so and opens nothing).
    void ADeudaMailExecute();
    void AAvisoGarantesExecute();
    void ALiquidacionDisponibleExecute();
    void ACambiarPersonasExecute();
    void APagosACuentaExecute();

protected:
    // The property, tenant and owner names, the duration and the rescission
    // date open their windows when clicked.
    bool eventFilter(QObject *objeto, QEvent *e) override;

protected:
    void reject() override;

private:
    Conexion &conexion() const;
    void refrescar(bool huboCambios);
    void recargar();
    void mostrarDatosContrato();
    Importe deudaDelContrato();
    void aplicarEstado();
    FilaDePagoConsola filaActual() const;
    bool abrirPago(QChar modo, int idPago);
    QAction *nuevaAccion(const QString &texto, const QString &nombre, void (TFPagosAlquiler::*slot)());
    void construirMenus();
    void mostrarPopup(const QPoint &p);
    // True once the contract was saved; `grabadoAntes`, when given, tells
    // whether an earlier attempt of unknown outcome had stored it (the
    // editor said so).
    bool abrirContrato(const QString &modo, bool bloquear = false, bool *grabadoAntes = nullptr);
    bool abrirInmueble(const QString &modo, int solapa = -1);
    void abrirPersona(int idPersona, const QString &rotulo);
    QString textoDeuda();
    void enviarWhatsApp(const TPersona &persona, const QString &mensaje);
    TPeriodoMeses periodoDeLaFila() const;
    void refrescarGrilla();
    void verFactura(const char *campo);
    void emitirComprobanteDelPago(bool recibo);
    // Closes the console after an operation that asks to open it again.
    void cerrarParaReingresar(const QString &mensaje);
    // Whether the user may run the action: an action that opens what the
    // main menu's entries open follows their right (the parameters, persons,
    // properties, contracts, debts, alarms, owner payments, settlements,
    // vouchers, promissory notes, WhatsApp and mail); any other, always.
    static bool sigueSuEntrada(const char *accion);
    // The settlements the console makes without a window, as its settlement
    // actions do.
    static bool veLiquidaciones();
    // The action a name of the header runs when clicked.
    QAction *accionDeEtiqueta(const QObject *etiqueta) const;

    Conexion *m_conexion = nullptr;
    TAlquiler m_alquiler{nullptr, EmpresaDeTrabajo()};
    int m_idAlquiler = 0;
    bool m_huboCambios = false;
    QHash<int, Importe> m_saldos;
    QHash<QString, QAction *> m_acciones;
    QPointer<EjecucionMasiva> m_liquidaciones;
    // The key of each tenant payment's settlement posted from here, made
    // before its first attempt and kept until it is known done, so that a
    // repeat after a lost confirmation is stored once (GrabacionUnica).
    std::shared_ptr<QHash<int, GrabacionUnica>> m_clavesLiquidacion = std::make_shared<QHash<int, GrabacionUnica>>();
};
