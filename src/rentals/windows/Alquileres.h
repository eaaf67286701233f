#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/engine/EjecucionMasiva.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "collections/interface/RegistroCobranzas.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QHash>
#include <QPointer>
#include <memory>

class Conexion;
class ITFPagosAlquiler;
class QDialog;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QToolButton;

// "Listado de Alquileres": the agency's desk for rental contracts. It lists
// the contracts with their state, next due date and end, and the payments of
// the selected one; from it contracts are created, modified, shown, renewed,
// cancelled, archived and deleted, their payments console, renegotiations
// and alarms opened, the list filtered and printed, and debt and expiry
// notices sent to the tenants. Bulk actions run one contract per turn of the
// event loop, with a progress strip and a cancel button.
class TFAlquileres : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFAlquileres(QWidget *parent = nullptr);
    ~TFAlquileres() override;

    // The contract of the current row; 0 when the list is empty.
    int IdAlquilerActual() const;
    const TFiltroAlquileres &Filtro() const { return m_filtro; }
    // Replaces the filter and processes the list.
    void SetFiltro(const TFiltroAlquileres &filtro);
    // A bulk action is running.
    bool TareaEnCurso() const;
    // The run of the bulk action in progress (nullptr when none).
    EjecucionMasiva *EjecucionEnCurso() const;
    // The notices run in progress (nullptr when none).
    AvisosMasivos *AvisosEnCurso() const { return m_avisos; }

    Dataset qPagos;
    QLabel *LMeses = nullptr;         // the months banner
    QSplitter *SPGrillas = nullptr;
    QFrame *PPagos = nullptr;         // "PAGOS REGISTRADOS DEL ALQUILER"
    TDBSortGrid *DBSGPagos = nullptr;
    QLabel *LCantidad = nullptr;      // "Contratos filtrados:" N
    QFrame *PTareaMasiva = nullptr;   // progress of a bulk action
    QLabel *LTareaMasiva = nullptr;
    QProgressBar *PBTareaMasiva = nullptr;
    QToolButton *BCancelarTarea = nullptr;

    QAction *AGuardar = nullptr;
    QAction *AFiltrar = nullptr;
    QAction *ANuevoContrato = nullptr;
    QAction *AModificarContrato = nullptr;
    QAction *AEliminarContrato = nullptr;
    QAction *ADetalleContrato = nullptr;
    QAction *ADetallePagos = nullptr;
    QAction *AArchivarContrato = nullptr;
    QAction *ACancelarContrato = nullptr;
    QAction *ARenovarContrato = nullptr;
    QAction *ARenegociaciones = nullptr;
    QAction *AAlarmas = nullptr;
    QAction *ADetalleDeuda = nullptr;   // "Detalle de deuda del inquilino"
    QAction *AGarantes = nullptr;       // "Enviar aviso de deuda a garantes del alquiler"
    QAction *APagares = nullptr;        // "Generar pagarés del inquilino"
    QMenu *PMMensajes = nullptr;      // "Mensajes masivos a inquilinos"
    QAction *AAvisoDeudaWhatsApp = nullptr;
    QAction *AAvisoDeudaMail = nullptr;
    QAction *AAvisoVtoWhatsApp = nullptr;
    QAction *AAvisoVtoMail = nullptr;
    QAction *AModificarContacto = nullptr; // "Modificar Mail - WhatsApp del inquilino"
    QMenu *PMAvanzado = nullptr;      // "Avanzado"
    QAction *ACorregirEstados = nullptr;
    QAction *AArchivarFinalizados = nullptr;
    QAction *ACancelarTarea = nullptr;

signals:
    // A bulk action ended (also when cancelled).
    void TareaMasivaTerminada();

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AImprimirExecute() override;
    void AFiltrarExecute();
    void ANuevoContratoExecute();
    void AModificarContratoExecute();
    void AEliminarContratoExecute();
    void ADetalleContratoExecute();
    void ADetallePagosExecute();
    void AArchivarContratoExecute();
    void ACancelarContratoExecute();
    void ARenovarContratoExecute();
    void ARenegociacionesExecute();
    void AAlarmasExecute();
    void ADetalleDeudaExecute();
    void AGarantesExecute();
    void APagaresExecute();
    void AModificarContactoExecute();
    void ACorregirEstadosExecute();
    void AArchivarFinalizadosExecute();
    void ACancelarTareaExecute();

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void actualizarAcciones();
    void refrescar(int idAlquiler);
    void abrirPagos(int idAlquiler);
    // The payments console created and set up for the contract (nullptr when
    // this version has none; the user was told).
    std::unique_ptr<QDialog> consolaDePagos(int idAlquiler, ITFPagosAlquiler *&pagos);
    void cargarPagos();
    void ajustarColumnasPagos();
    void ordenarColumnas();
    void mostrarContratosAVencer();
    void iniciarAvisos(TipoAviso tipo);
    void accionAvanzada(const QString &pregunta, const QString &texto, bool (*escribir)(Conexion &, const ContextoDeTrabajo &, int),
                        const QString &textoCancelada, const QString &textoTerminada);
    void mostrarTarea(const QString &texto, int total);
    void terminarTarea();
    QList<int> contratosListados() const;

    TFiltroAlquileres m_filtro;
    QHash<int, Importe> m_saldos;
    int m_idAlquilerPagos = 0; // the contract whose payments qPagos holds
    QPointer<AvisosMasivos> m_avisos;
    QPointer<EjecucionMasiva> m_tarea;
};
