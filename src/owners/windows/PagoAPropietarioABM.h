#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "owners/engine/DMPagoAPropietario.h"
#include "owners/prints/ImpresionPagoPropBase.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/VentanasRegistradas.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QHash>
#include <memory>

class Conexion;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;

// The owner payment editor: composes an owner payment (collected rents,
// months the agency guarantees, extra items, fees, collecting entity,
// period), posts it in one transaction and prints it; opened on a stored
// payment it reprints it, saves it as PDF, mails it, announces it by
// WhatsApp and invoices its fees electronically. It wraps the owner payment
// engine TDMPagoAPropietario. A stored payment shows the figures stored
// when it was posted.
class TFPagoAPropietarioABM : public TFDialogoBaseMDI, public ITFPagoAPropietarioABM
{
    Q_OBJECT
public:
    explicit TFPagoAPropietarioABM(QWidget *parent = nullptr);
    ~TFPagoAPropietarioABM() override;

    void SetConexion(Conexion *conexion);
    TDMPagoAPropietario &Datos() { return *m_dm; }
    QString Modo() const { return m_modo; }

    // --- ITFPagoAPropietarioABM
    // "A" new (0), "D" a stored payment, "F" a settlement's invoice (only
    // shown). A modify mode is not offered: "M" opens the payment read only.
    void Inicializar(const QString &modo, int idPago) override;
    void SetPropietario(int idPropietario) override;
    void SetAlquiler(int idPagoAlquiler) override;
    void SetMoneda(int idMoneda) override;
    void SetRecaudadora(int idRecaudadora) override;
    void SetPeriodo(int mes, int anio) override;
    void SetRangoPeriodos(int mesDesde, int mesHasta, int anioDesde, int anioHasta) override;
    void SetPeriodoMeses(const TPeriodoMeses &periodo) override;
    void SetFecha(const QDate &fecha) override;
    void PermitirCambiarPeriodo(bool valor) override;
    void MostrarSeleccionAlquileres(bool valor) override;
    void ModoSoloFacturaElectronica() override;
    bool HayFacturaGenerada() const override { return m_idFacturaGenerada > 0; }
    void Imprimir(bool conCopias, bool vistaPrevia) override;

    // --- set-ups of the settlement's invoice view
    void SetFacturacionElectronica(bool valor);
    void SetIvaHonorarios(const Importe &porcIva);
    void AgregarItems(const QList<ItemPagoPropietario> &items);
    void AgregarAlquilerGarantizado(const PagoInquilino &pago);
    void SuspenderCalculos() { m_calculosSuspendidos = true; }
    // The invoice a settlement will post, with the figures the settlement
    // computed for it (its owner payment stores the same): the rents count
    // what is invoiced for them and the complement the settlement pays with
    // each (by contract and first instalment), the totals are not computed
    // again.
    void MostrarFacturaDeLiquidacion(const CifrasPagoPropietario &cifras,
                                     const QHash<QPair<int, int>, Importe> &complementos = {});
    void MostrarDetalleLibre(const QString &texto, const Importe &honorarios, const Importe &total);

    // --- what the window shows
    const TPersona &Propietario() const { return m_propietario; }
    bool RangoVisible() const;
    // "Marzo de 2024", "Marzo ... Mayo de 2024", "Diciembre ... Febrero de 2023 ... 2024".
    QString TextoPeriodo() const;
    TDatosPropietarioImp ArmarDatosPropietario() const;
    // The fee line of the electronic voucher for a letter.
    TItemFactura ArmarItemHonorarios(const QString &letra) const;
    Importe TotalMostrado() const { return m_total; }
    Importe HonorariosMostrados() const;
    Importe PagarMostrado() const { return m_pagar; }

    // The layout for printing, preview and PDF (conCopias may turn false for
    // the unified layouts) and the one mailed; filled and ready.
    std::unique_ptr<TFImpresionPagoPropBase> CrearImpresion(bool &conCopias);
    std::unique_ptr<TFImpresionPagoPropBase> CrearImpresionParaMail();

    // --- design
    QToolButton *BBuscarPropietario = nullptr;
    QLabel *LCodigo = nullptr;
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LCuit = nullptr;
    QLabel *LCondIva = nullptr;
    QDateEdit *DTPFecha = nullptr;
    QLabel *LNroRecibo = nullptr;
    QToolButton *BParametros = nullptr;
    QLabel *LLetra = nullptr;
    QComboBox *CBLetra = nullptr;
    QLabel *LRecaudadora = nullptr;
    QComboBox *CBRecaudadora = nullptr;
    QWidget *PPeriodo = nullptr;
    QLabel *LMes = nullptr;
    QComboBox *CBMes = nullptr;
    QSpinBox *SEAnio = nullptr;
    QLabel *LMesHasta = nullptr;
    QComboBox *CBMesHasta = nullptr;
    QSpinBox *SEAnioHasta = nullptr;
    QToolButton *BRango = nullptr;
    QToolButton *BSeleccionarAlquileres = nullptr;
    QLabel *LAlquileres = nullptr;
    TDBSortGrid *DBGAlquileres = nullptr;
    QMenu *PMAlquileres = nullptr;
    QTabWidget *PCDetalle = nullptr;
    QWidget *TSItems = nullptr;
    QWidget *TSObservaciones = nullptr;
    QWidget *TSDetalleLibre = nullptr;
    QWidget *TSOpciones = nullptr;
    TDBSortGrid *DBGItems = nullptr;
    QToolButton *BAgregar = nullptr;
    QToolButton *BEliminar = nullptr;
    QPlainTextEdit *MObs = nullptr;
    QToolButton *BModificarObs = nullptr;
    QToolButton *BAplicarObs = nullptr;
    QPlainTextEdit *MDetalleLibre = nullptr;
    QCheckBox *CBHonorariosPorAlquiler = nullptr;
    QComboBox *CBFormatoDesc = nullptr;
    QLabel *LTotal = nullptr;
    TTarvoFloatEdit *FEHonorarios = nullptr;
    QLabel *LPagar = nullptr;
    QLabel *LMoneda = nullptr;
    QLabel *LFacturacionElectronica = nullptr;

    QAction *ABuscarPropietario = nullptr;
    QAction *ARango = nullptr;
    QAction *ASeleccionarAlquileres = nullptr;
    QAction *AVerDetalle = nullptr;
    QAction *AEliminarAlquiler = nullptr;
    QAction *AGarantizadoImpago = nullptr;
    QAction *AExportar = nullptr;
    QAction *AAgregarItem = nullptr;
    QAction *AEliminarItem = nullptr;
    QAction *AVistaPrevia = nullptr;
    QAction *AGuardar = nullptr;
    QAction *AImprimirCopia = nullptr;
    QAction *AMail = nullptr;
    QAction *AWhatsApp = nullptr;
    QAction *AFacturar = nullptr;

public slots:
    // "Asentar Pago" (mode "A"), "Imprimir" (mode "D").
    void AAceptarExecute() override;
    void ABuscarPropietarioExecute();
    void ARangoExecute();
    void ASeleccionarAlquileresExecute();
    void AVerDetalleExecute();
    void AEliminarAlquilerExecute();
    void AGarantizadoImpagoExecute();
    void AExportarExecute();
    void AAgregarItemExecute();
    void AEliminarItemExecute();
    void AParametrosExecute();
    void AModificarObsExecute();
    void AAplicarObsExecute();
    void AVistaPreviaExecute();
    void AGuardarExecute();
    void AImprimirCopiaExecute();
    void AMailExecute();
    void AWhatsAppExecute();
    void AFacturarExecute();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void construir();
    QWidget *construirPropietario();
    QWidget *construirCabecera();
    QWidget *construirDetalle();
    QWidget *construirTotales();
    void construirBotones();
    void mostrarPropietario();
    void bloquearPropietario(bool bloquear);
    void proponerPeriodo();
    void mostrarRango(bool visible);
    void mostrarPago();
    void actualizarTotales();
    void mostrarCifras();
    void mostrarEnCentavos();
    static QString claveDeFila(const Dataset &d, int fila);
    void actualizarNumero();
    void alCambiarHonorarios();
    void mostrarMoneda();
    void mostrarPeriodoDeLasRentas();
    void aplicarDerechos();
    void preguntarFacturar();
    void llenarGenerico(class TFImpresionPagoPropGenerico &impresion);
    std::unique_ptr<TFImpresionPagoPropBase> crearLayout(const QString &layout);
    bool filaActualDeAlquiler(int &fila) const;
    Conexion &con() const;

    Conexion *m_conexion = nullptr;
    std::unique_ptr<TDMPagoAPropietario> m_dm;
    // Kept while a posting's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
    QString m_modo = QStringLiteral("A");
    TPersona m_propietario{nullptr, EmpresaDeTrabajo()};
    bool m_propietarioBloqueado = false;
    bool m_calculosSuspendidos = false;
    bool m_detalleLibre = false;
    QString m_textoLibre;
    Importe m_total;
    Importe m_pagar;
    // Of m_total: the complement a settlement paid outside the invoice.
    Importe m_complemento;
    int m_idFacturaGenerada = 0;
    bool m_preguntaHecha = false;
    bool m_actualizando = false;
    Importe m_honorariosMostrados; // the fees' field as mostrarCifras left it
    // The grids' figures in cents, by row (claveDeFila): rents' totals and
    // commissions, items' amounts.
    QHash<QString, Importe> m_totalesMostrados, m_comisionesMostradas, m_itemsMostrados;
};
