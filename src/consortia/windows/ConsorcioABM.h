#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "plataforma/GrabacionUnica.h"

class Conexion;
class EnlaceCampos;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QThread;
class QToolButton;
class QWidget;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
struct UnidadImportada;

// A consortium administered by the agency with its functional units, in one
// modal dialog: "A" new, "M" modify, "D" read only (its "Modificar" ends the
// dialog with ResultadoModal::Reintentar so that the caller reopens it in
// "M"). The consortium row and its units are kept in memory and saved
// together in one transaction by "Aceptar"; owners of units imported from a
// spreadsheet are looked up by their external code, and created when
// missing, inside that same transaction. Cancelling writes nothing.
class TFConsorcioABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFConsorcioABM(QWidget *parent = nullptr);
    ~TFConsorcioABM() override;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    void Inicializar(const QString &modo, int idConsorcio);
    // Adding, deleting, generating and importing units (modifying one stays
    // possible). The consortia list allows it while the consortium has no
    // settlement.
    void PermitirEditarUnidades(bool permitir);
    // After OK: the consortium saved.
    int IdConsorcio() const { return m_idConsorcio; }
    // After OK: the save had been recorded by an earlier attempt whose answer
    // was lost, as it was or changed since; the editor said so, and the list
    // says nothing more.
    bool GrabadoAntes() const { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    QString Modo() const { return m_modo; }

    // The validation lines ("- ..."); empty when it can be saved.
    QStringList ValidarDatos();
    // Replaces the units by n generated ones (after the question).
    void GenerarUnidades(int cantidad);
    // Replaces the units by the spreadsheet's (the action asks its question
    // and then has the file chosen): only a sheet read whole, every row taken
    // as written, and, when its coefficients do not make 100 %, only after
    // the user confirms that total; otherwise the rows it cannot take are
    // listed and nothing changes.
    void ImportarUnidades(const QString &archivo);
    // The sum of the units' coefficients.
    Importe TotalCoeficientes();

    Dataset qConsorcio;
    Dataset qUnidades;
    Dataset qPaises, qProvincias, qLocalidades, qCondIva;

    // --- design
    TDBTarvoEdit *DBENombre = nullptr;
    TDBTarvoLookupComboBox *DBLPais = nullptr, *DBLProvincia = nullptr, *DBLLocalidad = nullptr;
    TDBTarvoEdit *DBEDireccion = nullptr;
    QTabWidget *PCOpciones = nullptr;
    TTarvoFloatEdit *FEInteres = nullptr;
    QSpinBox *SEPrimerVto = nullptr;
    QCheckBox *CBAplicaVto2 = nullptr;
    TTarvoFloatEdit *FEInteres2 = nullptr;
    QSpinBox *SESegundoVto = nullptr;
    QLabel *LInteres = nullptr, *LInteres2 = nullptr, *LPorc2 = nullptr, *LDia2 = nullptr;
    QSpinBox *SEDecimales = nullptr;
    QSpinBox *SEMargen = nullptr;
    QCheckBox *CBInteresPorDia = nullptr;
    QCheckBox *CBGenerarCodBarra = nullptr, *CBOrdenGastos = nullptr;
    QLabel *LCodInterno = nullptr;
    QWidget *TSNumeracion = nullptr;
    QSpinBox *SESucursal = nullptr, *SERecibo = nullptr, *SEOrden = nullptr;
    QTabWidget *PCDetalle = nullptr;
    TDBSortGrid *DBGUnidades = nullptr;
    QLabel *LTotalCoef = nullptr;
    QToolButton *BAgregarUnidad = nullptr, *BModificarUnidad = nullptr, *BEliminarUnidad = nullptr;
    QToolButton *BGenerar = nullptr, *BImportar = nullptr;
    QWidget *PGenerador = nullptr;
    QSpinBox *SECantidad = nullptr;
    QPlainTextEdit *MNotas = nullptr;
    QCheckBox *CBRazonSocial = nullptr, *CBDadoDeBaja = nullptr;
    TDBTarvoEdit *DBETelefonos = nullptr, *DBECuit = nullptr, *DBEIngBrutos = nullptr, *DBEInicio = nullptr;
    TDBTarvoLookupComboBox *DBLCondIva = nullptr;
    QLabel *ILogo = nullptr;
    QPushButton *BCargarLogo = nullptr, *BQuitarLogo = nullptr, *BSincronizar = nullptr;
    QProgressBar *PBSincronizar = nullptr;
    QAction *AAgregarUnidad = nullptr, *AModificarUnidad = nullptr, *AEliminarUnidad = nullptr;
    QAction *AGenerarUnidades = nullptr, *AImportarUnidades = nullptr, *ADetalleMovimientos = nullptr;
    QAction *AVerGastos = nullptr, *AMovimientosExtras = nullptr, *AModificar = nullptr;

public slots:
    void AAceptarExecute() override;
    void AAgregarUnidadExecute();
    void AModificarUnidadExecute();
    void AEliminarUnidadExecute();
    void AGenerarUnidadesExecute();
    void AImportarUnidadesExecute();
    void ADetalleMovimientosExecute();
    void AVerGastosExecute();
    void AModificarExecute();
    void ACargarLogoExecute();
    void AQuitarLogoExecute();
    void ASincronizarExecute();

private:
    void construir();
    void abrirProvincias();
    void abrirLocalidades();
    void aplicarModo();
    void actualizarRotulos();
    void actualizarMascara();
    void actualizarTotal();
    void actualizarAcciones();
    void mostrarLogo();
    void agregarUnidad(const UnidadImportada &u, bool importada);
    void vaciarUnidades();

    Conexion *m_conexion = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QString m_modo = QStringLiteral("A");
    int m_idConsorcio = -1;
    bool m_editarUnidades = true;
    bool m_abierto = false;
    QThread *m_hilo = nullptr;
    // The consortium and its units are saved under a save-once key.
    GrabacionUnica m_grabacion;
};

// Copies a picture chosen by the user into the data folder under a generated
// name ("logo_consorcio_<time>.<ext>") and returns that name (what the
// consortium stores). Throws ErrorArchivo when it is not a picture.
QString CopiarLogoConsorcio(const QString &origen);
