#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/VentanasRegistradas.h"
#include "owners/interface/RegistroPropietarios.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;

// The owner settlement editor. Mode "A": owner, period (one month or a
// range), collected rents, the options, "Generar Liquidación", then the
// incomes, expenses and extra items, and "Asentar Liquidación". Mode "D": a
// stored settlement read-only, with its summary. It wraps the settlement
// engine; other windows drive it through the set-up operations. Esc and
// "Cancelar" ask before discarding what the user did: before "Generar
// Liquidación", an owner picked, rents chosen or a field changed; after it,
// the settlement generated and not posted.
class TFLiquidacionPropABM : public TFDialogoBaseMDI, public ITFLiquidacionPropABM
{
    Q_OBJECT
public:
    explicit TFLiquidacionPropABM(QWidget *parent = nullptr);
    ~TFLiquidacionPropABM() override;

    void SetConexion(Conexion *conexion) override;
    bool HayCambiosSinGuardar() const override;

    void Inicializar(const QString &modo, int idLiquidacion) override;
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    void SetFecha(const QDate &fecha);
    void SetPreguntarImprimir(bool valor) { m_preguntarImprimir = valor; }
    void SetPropietario(int idPropietario) override;
    // Copies the person as owner without looking it up.
    void SetPropietarioPersona(const TPersona &propietario);
    void SetRecaudadora(int idRecaudadora) override;
    void MostrarRecaudadora(bool visible);
    void SetPeriodo(const TPeriodoMeses &periodo) override;
    TPeriodoMeses Periodo() const;
    void PermitirCambiarPeriodo(bool valor) override;
    void PermitirEditarIVA(bool valor) override;
    // Adds one collected tenant payment of the owner without the picker.
    void SeleccionarAlquileres(int idPagoAlquiler) override;
    // Adds month nroPago (calendar mes/anio) of a guaranteed contract the
    // tenant has not paid, composed without windows; false (after its
    // message) when refused.
    bool AgregarPagoGarantizadoPendiente(TAlquiler &alquiler, int nroPago, int mes, int anio);
    // False (after its message) when nothing could be generated.
    bool GenerarLiquidacion() override;
    void VerificarAlarmas() override;
    // Posts without questions; false after the message when refused.
    bool Asentar();
    Importe TotalACobrar() const { return m_liq->Total(); }
    int GetIdLiquidacion() const { return m_idLiquidacion; }
    TLiquidacionPropietario &Liquidacion() { return *m_liq; }

    Dataset qAlquileres;
    Dataset qIngresos;
    Dataset qEgresos;

    // Design
    QLabel *LCodigo = nullptr;
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LCondIva = nullptr;
    QLabel *LFacturaElectronica = nullptr;
    QPushButton *BBuscar = nullptr;
    QDateEdit *DTPFecha = nullptr;
    QLabel *LMesDesde = nullptr;
    QComboBox *CBMes = nullptr;
    QSpinBox *SEAnio = nullptr;
    QWidget *PHasta = nullptr;
    QComboBox *CBMesHasta = nullptr;
    QSpinBox *SEAnioHasta = nullptr;
    QPushButton *BRango = nullptr;
    QToolButton *BAlarmas = nullptr;
    QToolButton *BParametros = nullptr;
    QToolButton *BNumeroRecibo = nullptr;
    QWidget *PIva = nullptr;
    TTarvoFloatEdit *EIva = nullptr;
    QLabel *LRecaudadora = nullptr;
    QComboBox *CBRecaudadora = nullptr;
    QTabWidget *PCPaginas = nullptr;
    QWidget *TSAlquileres = nullptr;
    QWidget *TSDetalle = nullptr;
    QPushButton *BSeleccionar = nullptr;
    TDBSortGrid *DBGAlquileres = nullptr;
    QLabel *LSinAlquileres = nullptr;
    QPushButton *BEliminarAlquiler = nullptr;
    QPushButton *BEliminarTodos = nullptr;
    QCheckBox *CBLimitar = nullptr;
    QSpinBox *SELimite = nullptr;
    QPushButton *BGenerar = nullptr;
    QCheckBox *CBDetalleManual = nullptr;
    QAction *ADetallarInmuebles = nullptr;
    QWidget *PDetalleLibre = nullptr;
    QPlainTextEdit *MDetalleLibre = nullptr;
    QLabel *LCaracteres = nullptr;
    TTarvoFloatEdit *EdTotalLibre = nullptr;
    TTarvoFloatEdit *EdHonorariosLibre = nullptr;
    QPushButton *BAceptarLibre = nullptr;
    QPushButton *BCancelarLibre = nullptr;
    QPushButton *BGarantizado = nullptr;
    QMenu *PMAlquileres = nullptr;
    QAction *AGarantizado = nullptr;
    QAction *AEliminarAlquiler = nullptr;
    QAction *AEliminarTodos = nullptr;
    QMenu *PMIngresos = nullptr;
    QAction *AVerDetalleFactura = nullptr;
    QAction *AItemsExtra = nullptr;
    QAction *AImprimirFacturaPopup = nullptr;
    TDBSortGrid *DBGIngresos = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QPushButton *BAgregarIngreso = nullptr;
    QPushButton *BEliminarIngreso = nullptr;
    QPushButton *BItemsExtra = nullptr;
    QPushButton *BAgregarEgreso = nullptr;
    QPushButton *BEliminarEgreso = nullptr;
    QLabel *LIngresos = nullptr;
    QLabel *LEgresos = nullptr;
    QLabel *LTotal = nullptr;
    QCheckBox *CBDepositado = nullptr;
    QAction *AAsentarLiquidacion = nullptr;
    QAction *AVerResumen = nullptr;
    QAction *AVistaPreviaFactura = nullptr;
    QAction *AImprimirFactura = nullptr;

public slots:
    void ABuscarPropietarioExecute();
    void ASeleccionarAlquileresExecute();
    void AEliminarAlquilerExecute();
    void AEliminarTodosExecute();
    void ARangoExecute();
    void AGenerarExecute();
    void AAgregarIngresoExecute();
    void AEliminarIngresoExecute();
    void AItemsExtraExecute();
    void AAgregarEgresoExecute();
    void AEliminarEgresoExecute();
    void AAlarmasExecute();
    void AAsentarLiquidacionExecute();
    void AVerResumenExecute();
    void AGarantizadoExecute();
    void AParametrosExecute();
    void ANumeroReciboExecute();
    void AVerDetalleFacturaExecute();
    void AImprimirFacturaExecute();
    void AVistaPreviaFacturaExecute();
    void ADetallarInmueblesExecute();
    void AAceptarDetalleLibreExecute();

private:
    Conexion &con() const;
    void nuevoMotor();
    void mostrarPropietario();
    void refrescarAlquileres();
    void refrescarDetalle();
    void aplicarReglaIva();
    void cargarRecaudadoras();
    bool pedirLinea(const QString &titulo, QString &descripcion, Importe &monto);
    int facturaSeleccionada(const QString &mensaje = QString());
    void imprimirFactura(bool vistaPrevia);
    void agregarElegidos(const QList<int> &idsPago);
    void alquileresAgregados();

    Conexion *m_conexion = nullptr;
    std::unique_ptr<TLiquidacionPropietario> m_liq;
    TPersona m_propietario{nullptr, EmpresaDeTrabajo()};
    QString m_modo = QStringLiteral("A");
    int m_idLiquidacion = 0;
    bool m_preguntarImprimir = false;
    // The key of the posting, made before its first attempt and kept while
    // the settlement stays the same (GrabacionUnica).
    GrabacionUnica m_grabacion;
};

// Shows a stored settlement read-only (mode "D").
void MostrarLiquidacion(QWidget *padre, Conexion *c, int idLiquidacion);

// The lists' "Nueva Liquidación": the editor in mode "A" (for that owner when
// idPropietario > 0; the collecting-entity chooser shown when the agency has
// a fiscal one), then `recargar` refreshes the caller's list (however the
// editor ended: an attempt of unknown outcome may have stored one) and, once
// posted, the new settlement is shown read-only when the list has rows.
// Returns the new settlement, 0 when nothing was posted.
int NuevaLiquidacionYMostrarla(QWidget *padre, Conexion *c, int idPropietario, const std::function<bool()> &recargar);
