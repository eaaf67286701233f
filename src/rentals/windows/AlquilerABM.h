/*
 * Puts a window over a single data module, m_dm, which holds the open contract, its mode and the
 * id of the saved one. The base editor drives the opening steps through the private overrides near
 * the end, and these pass the request on to m_dm or hand back its state. Callers use the public
 * set-up methods and read the outcome from the getters, while the slots carry the user's commands.
 * TFEditorAlquilerBase has to stay first in the list of bases, because Qt's moc expects the
 * QObject side to be the first one.
 */
#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "rentals/engine/DMAlquiler.h"
#include "rentals/windows/EditorAlquilerBase.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

// Forward declarations are enough here because the header only keeps pointers to these classes.
// Code that calls their methods or creates them needs the full headers. QAction and QWidget are
// used below without being declared here, so they arrive through the includes above.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;
class TTarvoEdit;
class TTarvoFloatEdit;

// The rental contract editor: binds a property offered for rent to a tenant
// with the start date, the duration, the due days, the late-fee rule, the
// folder number and options, and keeps the contract's expenses, rent steps
// and guarantors on their pages. The data and the save live in TDMAlquiler.
//
// Modes: "A" new, "D" read only with print, "M" modify, "X" the expenses
// page only, "Y" the rent-steps page only. Callers create it with themselves
// as parent, call Inicializar and the optional set-ups, show it through
// Modal::Ejecutar; OK means the contract was saved.
class TFAlquilerABM : public TFEditorAlquilerBase, public ITFAlquilerABM, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFAlquilerABM(QWidget *parent = nullptr);
    ~TFAlquilerABM() override;

    // ITFAlquilerABM
    void Inicializar(const QString &modo, int idAlquiler) override;
    void SetCodigoInmueble(const QString &codigo) override;
    void SetInquilino(int idPersona) override;
    void SetReserva(int idReserva) override;
    void CargarGastosDeReserva(Dataset &datos) override;
    void BloquearInmuebleEInquilino() override;
    // Asks the data module on each call and keeps no copy in the editor, so read it after the save
    // and while this window still exists.
    int GetIdAlquilerNuevo() const override { return m_dm->IdGuardado(); }
    // The recording key consulted here is the contract's, not m_grabacionPagoGasto, which only
    // concerns the payment of an expense.
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }

    // Gives access to the live data, not a copy: a change made through this reference is a change
    // to the contract being edited. The reference must not outlive the editor's data module.
    TDMAlquiler &Datos() { return *m_dm; }
    // The mode lives in the data module, where abrirDatos sends it, so there is no second copy
    // here to keep in step.
    ModoEdicion Modo() const override { return m_dm->Modo(); }

    // --- design
    QGroupBox *GBInmueble = nullptr;
    // The widget pointers start as null and are usable only once the window has been built. Keep
    // the initialisers, so that a control not yet created can be told from a real one.
    QDateEdit *DTPFecha = nullptr;
    QLabel *LTipoInmueble = nullptr;
    QLabel *LDireccionInmueble = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LCondIvaPropietario = nullptr;
    QLabel *LPrecio = nullptr;
    QLabel *LMoneda = nullptr;
    QGroupBox *GBInquilino = nullptr;
    QLabel *LNombreInquilino = nullptr;
    QLabel *LDireccionInquilino = nullptr;
    QLabel *LTelefonosInquilino = nullptr;
    QLabel *LCuitInquilino = nullptr;
    QLabel *LCondIvaInquilino = nullptr;
    QTabWidget *PCSolapas = nullptr;
    QWidget *TSDetalles = nullptr;
    QWidget *TSGastos = nullptr;
    QWidget *TSAjustes = nullptr;
    QWidget *TSGarantias = nullptr;
    QWidget *TSOpciones = nullptr;
    QWidget *TSObservaciones = nullptr;
    QWidget *TSNotas = nullptr;
    QGroupBox *GBDuracion = nullptr;
    QLabel *LDuracion = nullptr;
    TDBTarvoEdit *DBEDuracion = nullptr;
    // A QDateEdit always holds some valid date and cannot show "no date", so an absent value has
    // to be expressed elsewhere.
    QDateEdit *DTPInicio = nullptr;
    QLabel *LFechaInicio = nullptr;
    QLabel *LFechaFin = nullptr;
    QCheckBox *CBSinLimite = nullptr;
    TDBTarvoEdit *DBENumCarpeta = nullptr;
    TDBTarvoEdit *DBEDiaInicialMora = nullptr;
    QComboBox *CBTipoMora = nullptr;
    TTarvoFloatEdit *DBEPorcMora = nullptr;
    TTarvoFloatEdit *DBEImporteMora = nullptr;
    TDBTarvoEdit *DBEDiaVto = nullptr;
    TDBTarvoEdit *DBEDiaVtoPropietario = nullptr;
    TDBSortGrid *DBGGastos = nullptr;
    QLabel *LTotalAPagar = nullptr;
    QLabel *LTotalPagado = nullptr;
    QLabel *LDeuda = nullptr;
    QLabel *LMonedaGastos = nullptr;
    TDBSortGrid *DBGAjustes = nullptr;
    TDBSortGrid *DBSGGarantias = nullptr;
    QLabel *LSinGarantias = nullptr;
    QCheckBox *CBGarantizado = nullptr;
    QCheckBox *CBFacturacionElectronicaInq = nullptr;
    QCheckBox *CBRecaudadora = nullptr;
    QGroupBox *GBRecaudadora = nullptr;
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr;
    TDBTarvoEdit *DBEOrdenLiquidacion = nullptr;
    TDBTarvoMemo *DBMObs = nullptr;
    QLabel *LCaracteres = nullptr;
    TDBTarvoMemo *DBMNotas = nullptr;
    QMenu *PMGastos = nullptr;
    QMenu *PMAjustes = nullptr;

    // An action's enabled and visible state is shared by every button and menu it is attached to,
    // so change it on the action and not on one of its buttons.
    QAction *ABuscarInmueble = nullptr;
    QAction *AAgregarInmueble = nullptr;
    QAction *AModificarInmueble = nullptr;
    QAction *ABuscarInquilino = nullptr;
    QAction *AAgregarInquilino = nullptr;
    QAction *AModificarInquilino = nullptr;
    QAction *AAgregarGasto = nullptr;
    QAction *AModificarGasto = nullptr;
    // The second letter is lower case, unlike AEliminarAjuste and AEliminarGarante, and so it is
    // in the slot AeliminarGastoExecute. C++ is case sensitive, so keep both spellings when
    // connecting them.
    QAction *AeliminarGasto = nullptr;
    QAction *AAsentarGastoPago = nullptr;
    QAction *AImprimirGasto = nullptr;
    QAction *AFacturar = nullptr;
    QAction *AVerFactura = nullptr;
    QAction *AAgregarAjuste = nullptr;
    QAction *AModificarAjuste = nullptr;
    QAction *AEliminarAjuste = nullptr;
    QAction *AAgregarGarante = nullptr;
    QAction *AEliminarGarante = nullptr;
    QAction *AImprimir = nullptr; // "Imprimir detalles"

public slots:
    // "Grabar Contrato" / "Aplicar Cambios".
    void AAceptarExecute() override;
    // The command slots take no arguments, so they can be connected to QAction::triggered, whose
    // bool is dropped. Each must find the row or record it works on from the editor's own state.
    void ABuscarInmuebleExecute();
    void AAgregarInmuebleExecute();
    void AModificarInmuebleExecute();
    void ABuscarInquilinoExecute();
    void AAgregarInquilinoExecute();
    void AModificarInquilinoExecute();
    void AAgregarGastoExecute();
    void AModificarGastoExecute();
    void AeliminarGastoExecute();
    void AAsentarGastoPagoExecute();
    void AImprimirGastoExecute();
    void AFacturarExecute();
    void AVerFacturaExecute();
    void PMGastosPopup();
    void AAgregarAjusteExecute();
    void AModificarAjusteExecute();
    void AEliminarAjusteExecute();
    void AAgregarGaranteExecute();
    void AEliminarGaranteExecute();
    void DBSGGarantiasDblClick();
    void AImprimirExecute();
    // In mode "X", leaving with changes not applied asks first.
    void reject() override;

private:
    void construirCabecera(QWidget *padre);
    void construirDetalles();
    void construirGastos();
    void construirAjustes();
    void construirGarantias();
    void construirOpciones();
    void construirObservaciones();
    void aplicarModo();
    void aplicarPermisos();
    bool puedeGrabar() const;
    void mostrarContrato();
    void mostrarInmueble();
    void limpiarInmueble();
    void mostrarInquilino();
    void buscarInquilinoPorId(int idPersona);
    void calcularVigencia();
    void mostrarTipoMora();
    void CalcularTotalesGastos();
    void ActualizarBotonesGastos();
    void ActualizarBotonesAjustes();
    void ActualizarBotonesGarantias();
    void actualizarContador();
    // Not const, unlike editable(), so const methods such as puedeGrabar() cannot call it.
    bool gastoEditable();
    // Everything to be printed comes in the arguments. It returns nothing, so the caller cannot
    // learn from it whether a receipt came out.
    void imprimirRecibo(const QString &descripcion, const Importe &monto, const QDate &fecha, const QString &numero);
    void ofrecerRecibo(const ReciboDeGasto &recibo);
    bool editable() const;

    // These overrides are private here, yet the base still reaches them through virtual dispatch.
    // They use m_dm without checking it.
    void abrirDatos(ModoEdicion modo, int id) override { m_dm->Abrir(modo, id); }
    bool datosEncontrados() const override { return m_dm->Encontrado(); }
    void conexionDeDatos(Conexion *conexion) override { m_dm->SetConexion(conexion); }
    int operacionBuscada() const override;
    bool buscarSinBuscador(const QString &codigo, TInmueble &encontrado) override
    {
        return m_dm->BuscarInmueblePorCodigo(codigo, encontrado);
    }
    // Null means that no property is taken, so test the result before using it. Otherwise it
    // points straight at the data module's own Inmueble: the caller must not delete it, and what
    // it shows changes when that member changes.
    const TInmueble *inmuebleTomado() const override { return m_dm->HayInmueble() ? &m_dm->Inmueble : nullptr; }
    void tomarInmueble(const TInmueble &inmueble) override;
    void olvidarInmueble() override;

    // Must be set before anything calls the inline methods above, since they dereference it
    // unchecked. The base constructor cannot use them either: at that stage virtual calls do not
    // yet reach this class.
    TDMAlquiler *m_dm = nullptr;
    bool m_bloqueado = false;
    // Kept while the outcome of an expense's payment is unknown: it is not
    // stored twice (the contract's key is the editor's, ClaveDelEditor).
    GrabacionUnica m_grabacionPagoGasto;
};
