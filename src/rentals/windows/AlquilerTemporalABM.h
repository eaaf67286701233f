#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "rentals/engine/DMAlquilerTemporal.h"
#include "rentals/windows/EditorAlquilerBase.h"
#include "shell/kit/VentanasRegistradas.h"

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoMemo;
class TTarvoEdit;
class TTarvoFloatEdit;
class TTarvoLabelButton;

// The short-stay editor: one stay of a client in a property rented by the
// night, with its dates and hours, price per night, commission, occupants,
// additional services, payments and notes; it also moves the stay through
// its states and prints a receipt. The data and the save live in
// TDMAlquilerTemporal.
//
// Modes: "A" a new reservation (id 0), "M" modify, "C" a change of state
// (call Ocupar, Finalizar or Cancelar after Inicializar), "D" read only.
// Callers create it with themselves as parent, call Inicializar and the
// optional set-ups, show it through Modal::Ejecutar; OK means saved.
class TFAlquilerTemporalABM : public TFEditorAlquilerBase, public IVentanaEdicion, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFAlquilerTemporalABM(QWidget *parent = nullptr);
    ~TFAlquilerTemporalABM() override;

    // IVentanaEdicion
    void Inicializar(const QString &modo, int idAlquiler) override;
    // The state change that mode "C" writes.
    void Ocupar();
    void Finalizar();
    void Cancelar();
    // The page shown first (mode "M").
    void MostrarServicios();
    void MostrarPagos();
    // Puts a property code in the code field and looks it up (mode "A").
    void SetCodigoInmueble(const QString &codigo);

    TDMAlquilerTemporal &Datos() { return *m_dm; }
    int GetIdAlquiler() const { return m_dm->IdGuardado(); }
    // After OK: the save had been recorded by an earlier attempt whose answer
    // was lost, as it was or changed since; the editor said so, and its
    // caller says nothing more.
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    ModoEdicion Modo() const override { return m_dm->Modo(); }

    // --- design
    QGroupBox *GBInmueble = nullptr;
    QToolButton *BBuscarInmueble = nullptr;
    TTarvoLabelButton *LTipoInmueble = nullptr;
    TTarvoLabelButton *LDireccion = nullptr;
    QLabel *LPropietario = nullptr;
    QToolButton *BDisponibilidad = nullptr;
    QGroupBox *GBEstadia = nullptr;
    QDateEdit *DTPFechaReserva = nullptr;
    QDateEdit *DTPFechaIngreso = nullptr;
    QDateEdit *DTPFechaEgreso = nullptr;
    QLineEdit *EHoraIngreso = nullptr;
    QLineEdit *EHoraEgreso = nullptr;
    TTarvoFloatEdit *FEMontoDia = nullptr;
    TTarvoFloatEdit *FEMontoComision = nullptr;
    QLabel *LMoneda = nullptr;
    QLabel *LMonedaComision = nullptr;
    QLabel *LComisionDia = nullptr;
    QLabel *LNoches = nullptr;
    QLabel *LSubtotal = nullptr;
    QFrame *PNuevoEstado = nullptr;
    QLabel *LTituloEstado = nullptr;
    QLabel *LTextoEstado = nullptr;
    QDateEdit *DTPUltimoEstado = nullptr;
    QGroupBox *GBCliente = nullptr;
    QToolButton *BBuscarCliente = nullptr;
    TTarvoLabelButton *LNombreCliente = nullptr;
    TTarvoLabelButton *LDireccionCliente = nullptr;
    TTarvoLabelButton *LTelefonosCliente = nullptr;
    TTarvoLabelButton *LLocalidadCliente = nullptr;
    TTarvoLabelButton *LProvinciaCliente = nullptr;
    QTabWidget *PCSolapas = nullptr;
    QWidget *TSHuespedes = nullptr;
    QWidget *TSServicios = nullptr;
    QWidget *TSDetalles = nullptr;
    QWidget *TSPagos = nullptr;
    QLineEdit *DBECantOcupantes = nullptr;
    QLineEdit *DBECantMayores = nullptr;
    QLineEdit *DBECantMenores = nullptr;
    TDBTarvoMemo *DBMObs = nullptr;
    TDBSortGrid *DBGServicios = nullptr;
    TDBSortGrid *DBGPagos = nullptr;
    QMenu *PMPagos = nullptr;
    QLabel *LTotal = nullptr;
    QLabel *LPagado = nullptr;
    QLabel *LSaldo = nullptr;

    QAction *ABuscarInmueble = nullptr;    // "(F4)"
    QAction *ABuscarInquilino = nullptr;   // "Seleccionar" (F5)
    QAction *AChequearDisponibilidad = nullptr;
    QAction *AAgregarPago = nullptr;       // "Asentar pago"
    QAction *AModificarPago = nullptr;
    QAction *AEliminarPago = nullptr;
    QAction *AVerDetallesLiquidacion = nullptr;
    QAction *AAgregarExtra = nullptr;
    QAction *AModificarExtra = nullptr;
    QAction *AEliminarExtra = nullptr;
    QAction *AImprimirRecibo = nullptr;

public slots:
    void AAceptarExecute() override;
    void ABuscarInmuebleExecute();
    void ABuscarInquilinoExecute();
    void AModificarInmuebleExecute();
    void AModificarClienteExecute();
    void AChequearDisponibilidadExecute();
    void AAgregarPagoExecute();
    void AModificarPagoExecute();
    void AEliminarPagoExecute();
    void AVerDetallesLiquidacionExecute();
    void AAgregarExtraExecute();
    void AModificarExtraExecute();
    void AEliminarExtraExecute();
    void AImprimirReciboExecute();

private:
    void construirCabecera();
    void construirPaginas();
    void aplicarModo();
    void mostrarEstadia();
    void mostrarInmueble();
    void limpiarInmueble();
    void mostrarCliente();
    void buscarClientePorId(int idPersona);
    void calcularTotales();
    void actualizarBotones();
    void prepararCambio(TDMAlquilerTemporal::CambioEstado cambio, const QString &titulo, const QString &texto,
                        const QColor &color);
    bool editable() const;

    void abrirDatos(ModoEdicion modo, int id) override { m_dm->Abrir(modo, id); }
    bool datosEncontrados() const override { return m_dm->Encontrado(); }
    void conexionDeDatos(Conexion *conexion) override { m_dm->SetConexion(conexion); }
    void prepararBuscador(QWidget *ventana) const override;
    int operacionBuscada() const override;
    bool buscarSinBuscador(const QString &codigo, TInmueble &encontrado) override;
    bool cambiaInmueble() const override { return m_dm->EsNuevo(); }
    const TInmueble *inmuebleTomado() const override { return m_dm->HayInmueble() ? &m_dm->Inmueble : nullptr; }
    void tomarInmueble(const TInmueble &inmueble) override;
    void olvidarInmueble() override;

    TDMAlquilerTemporal *m_dm = nullptr;
};
