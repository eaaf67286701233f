#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "consortia/interface/RegistroConsorcios.h"

#include <QDate>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class Conexion;
class EnvioLiquidacionMasivo;
struct OpcionesReciboConsorcio;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TiraProgreso;

// The monthly expense settlement of a consortium. In mode "A" the lines are
// generated once, after the window is first shown, adjusted by hand and
// posted ("Asentar Liquidación"); in mode "D" a posted settlement is shown
// with its expenses and notes, and is the hub to the units' accounts, the
// owners and the payment codes. An error while opening shows the error
// layout and closes this window only. Esc and "Cerrar" over a new
// settlement whose amounts were adjusted, whose lines were imported or whose
// notes were written ask before discarding it.
class TFLiquidacionConsorcioABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFLiquidacionConsorcioABM(QWidget *parent = nullptr);
    ~TFLiquidacionConsorcioABM() override;
    // The window's first size on a screen of that available area.
    static QSize TamanioInicial(const QRect &disponible);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    bool HayCambiosSinGuardar() const override;

    // A new settlement (mode "A"): the data of the new-settlement dialog. The
    // lines are generated when the window is first shown (or by Generar).
    void InicializarNueva(int idConsorcio, int mes, int anio, const QDate &desde, const QDate &hasta,
                          const QDate &fecha, const QDate &primerVto, const QDate &segundoVto);
    // A posted settlement (mode "D"); false, after showing the error, when it
    // cannot be opened.
    bool InicializarGuardada(int idLiquidacion, bool ordenarEgresos);
    // Generates the lines of a new settlement; false (the error shown) when
    // it cannot.
    bool Generar();
    // Tests only: runs at each unit of the lines' generation, once the
    // progress strip advanced.
    static std::function<void()> GanchoPasoGenerar;
    void MostrarColumnaCapital();
    int GetIdLiquidacion() const { return m_liq.idLiquidacion; }
    QString Modo() const { return m_modo; }
    LiquidacionConsorcio &Liquidacion() { return m_liq; }

    // --- what a posted settlement hands out (previews through VistaPrevia)
    void ImprimirResumen();
    void ImprimirDetalles();
    // The owner receipts of every line, or of the current line's unit; with
    // the payment bar code when the consortium carries codes.
    void ImprimirRecibos(bool unaUnidad);
    void ImprimirCobrado();
    // The options dialog, then the standard receipts with them.
    void ImprimirPersonalizados();
    void ImprimirCompleta();
    // The lines to a spreadsheet; false when nothing was written.
    bool ExportarAExcel(const QString &archivo);
    void EnviarCuponPorMail();
    void EnviarLiquidacionPorMail();
    void EnviarLiquidacionATodos();
    void EnviarAvisoPorWhatsApp();
    // The run of the mail to all owners while it goes on; nullptr otherwise.
    EnvioLiquidacionMasivo *EnvioEnCurso() const { return m_envio; }
    // A new settlement's lines from a spreadsheet (after the question).
    void ImportarDesdeExcel(const QString &archivo);

    // Adjustments of mode "A": the current line's four kinds, or the checked
    // kinds of every line (after the question).
    void AjustarLineaActual(const Importe &comunes, const Importe &extra, const Importe &fondo, const Importe &otros);
    void AjustarTodas(const AjusteMasivo &ajuste);

    Dataset qLineas;
    Dataset qEgresos;
    QLabel *LFecha = nullptr, *LConsorcio = nullptr, *LDireccion = nullptr, *LPeriodoGastos = nullptr,
           *LPeriodoLiquidacion = nullptr, *LVencimiento = nullptr, *LRotuloInteres = nullptr, *LInteres = nullptr,
           *LSegundoVto = nullptr, *LSaldoAnterior = nullptr, *LTotalGastos = nullptr, *LTotalesLineas = nullptr,
           *LTotalesEgresos = nullptr, *LAyudaPrimera = nullptr, *LCodInterno = nullptr;
    QTabWidget *PCPaginas = nullptr;
    TDBSortGrid *DBGLineas = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QPlainTextEdit *MNotas = nullptr;
    QFontComboBox *CBFuente = nullptr;
    QSpinBox *SETamano = nullptr;
    // The progress strip: one step per unit while the lines are generated,
    // the five steps of the posting.
    QFrame *PProcesando = nullptr;
    QProgressBar *PBProgreso = nullptr;
    QWidget *PAjuste = nullptr;
    QLabel *LAjustePropietario = nullptr, *LAjusteTotal = nullptr, *LAjusteDeudas = nullptr, *LAjusteIntereses = nullptr;
    TTarvoFloatEdit *FEComunes = nullptr, *FEExtras = nullptr, *FEFondo = nullptr, *FEOtros = nullptr;
    QCheckBox *CKComunes = nullptr, *CKExtras = nullptr, *CKFondo = nullptr, *CKOtros = nullptr;

    QAction *AAsentarLiquidacion = nullptr, *AAjustarImportes = nullptr, *AAjusteMasivo = nullptr,
            *AAsentarPago = nullptr, *AVerPropietario = nullptr, *ACuentaCte = nullptr, *AVerGastos = nullptr,
            *AGenerarCodBarra = nullptr, *AGenerarCodigosCerrados = nullptr, *AVerDetallesSaldo = nullptr,
            *AEditarNotas = nullptr, *AAplicarNotas = nullptr, *ACargarDesdeExcel = nullptr;
    QList<QAction *> AccionesImpresion;

public slots:
    void AAsentarLiquidacionExecute();
    void AAjustarImportesExecute();
    void AAjusteMasivoExecute();
    void AAsentarPagoExecute();
    void AVerPropietarioExecute();
    // The owner's current account for the line's consortium and unit.
    void ACuentaCteExecute();
    void AVerGastosExecute();
    void AEditarNotasExecute();
    void AAplicarNotasExecute();
    void AExportarAExcelExecute();
    void ACargarDesdeExcelExecute();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void construir();
    void mostrarCabecera();
    void mostrarLineas();
    void mostrarEgresos();
    void aplicarModo();
    void regenerarCodigos(bool cerrados);
    void enviarMailAlPropietario(bool cupon);
    size_t lineaActual() const;

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("A");
    LiquidacionConsorcio m_liq;
    // Kept while a posting's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
    int m_mesNueva = 0, m_anioNueva = 0;
    QDate m_desde, m_hasta, m_fecha, m_primerVto, m_segundoVto;
    bool m_generada = false;
    bool m_ajusteMasivo = false;
    EnvioLiquidacionMasivo *m_envio = nullptr;
    std::unique_ptr<TiraProgreso> m_progreso;
};

// The previous month's balance carried into a new settlement.
class TFSaldoAnteriorLiqConsorcio : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFSaldoAnteriorLiqConsorcio(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idConsorcio, int mes, int anio);
    Importe GetSaldo() const { return m_saldo; }

    QLabel *LMes = nullptr, *LAnio = nullptr, *LPeriodo = nullptr, *LIngresos = nullptr, *LEgresos = nullptr,
           *LExtras = nullptr, *LSaldoAnterior = nullptr, *LSaldo = nullptr;

private:
    Conexion *m_conexion = nullptr;
    Importe m_saldo;
};

// "Nueva Liquidación": the consortium, the expense period, the month settled
// and the due dates; "Generar Liquidación" opens the settlement window and,
// once it is posted, shows it.
class TFNuevaLiquidacionConsorcio : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFNuevaLiquidacionConsorcio(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;
    // -1: no consortium chosen.
    void Inicializar(int idConsorcio);
    // Chooses a consortium: its address and due dates.
    void ElegirConsorcio(int idConsorcio);
    // The chosen consortium's due dates for the month settled (see
    // VencimientosPropuestos).
    void ProponerVencimientos();
    int IdLiquidacion() const { return m_idLiquidacion; }

    Dataset qConsorcios;
    QDateEdit *DTPFecha = nullptr, *DTPDesde = nullptr, *DTPHasta = nullptr, *DTPVto = nullptr, *DTPVto2 = nullptr;
    TDBTarvoLookupComboBox *DBLConsorcios = nullptr;
    QLabel *LDireccion = nullptr, *LVto2 = nullptr;
    QComboBox *CBMes = nullptr;
    QSpinBox *SEAnio = nullptr;

public slots:
    // "Generar Liquidación".
    void AAceptarExecute() override;
    void AVerGastosExecute();

private:
    Conexion *m_conexion = nullptr;
    int m_idConsorcio = -1;
    int m_idLiquidacion = 0;
};

// "Liquidaciones de consorcios": the agency's settlements of a year, of one
// consortium or all, from which they are opened and new ones started.
class TFLiquidacionesConsorcios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFLiquidacionesConsorcios(QWidget *parent = nullptr);

    Dataset qConsorcios;
    TDBTarvoLookupComboBox *DBLConsorcios = nullptr;
    QSpinBox *SEAnio = nullptr;
    QAction *AVerDetalles = nullptr, *ANuevaLiquidacion = nullptr, *AEliminarLiquidacion = nullptr,
            *AVerPagos = nullptr;
    // "¿Cómo funciona el módulo de administración de consorcios?"
    QAction *AAyudaModulo = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AVerDetallesExecute();
    void ANuevaLiquidacionExecute();
    // Lists the year of a settlement and selects it.
    void MostrarLiquidacion(int idLiquidacion);
    // The payments of the current settlement.
    void AVerPagosExecute();
    // Deletes the current settlement when it is its consortium's last one and
    // nothing stops it (its payments are deleted first).
    void AEliminarLiquidacionExecute();

protected:
    void qInformeAfterOpen() override;
};

// "Imprimir recibos personalizados": which amounts, the due dates and the
// agency's name the receipts print, and the coupon's length.
class TFImpresionRecibosConsorcioCustom : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFImpresionRecibosConsorcioCustom(QWidget *parent = nullptr);
    OpcionesReciboConsorcio Opciones() const;

    QCheckBox *CBComunes = nullptr, *CBExtras = nullptr, *CBFondo = nullptr, *CBOtros = nullptr,
              *CBDeudas = nullptr, *CBMora = nullptr, *CBTotal = nullptr, *CBVencimientos = nullptr,
              *CBNombreEmpresa = nullptr;
    QSpinBox *SELargo = nullptr;

public slots:
    void AAceptarExecute() override;
};
