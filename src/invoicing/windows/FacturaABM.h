#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/engine/DatosFactura.h"
#include "invoicing/engine/FacturacionElectronica.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"
#include "invoicing/interface/RegistroFacturacion.h"

#include <memory>

class Conexion;
class EnlaceCampos;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;
class TDBTarvoMemo;
class TTarvoFloatEdit;
class TFImprimirCompElectronico;

// The one window where the agency's electronic vouchers are written:
// invoices, credit notes, debit notes and receipts, each with a letter. It
// collects the client, the point of sale, the kind and the lines, computes
// the totals by VAT rate and stores the voucher with its number; opened in
// mode "D" it shows a stored voucher read only.
//
// Other windows hand it their lines through ITFFacturaABM (see
// VentanasRegistradas.h). While the voucher has a line, the point of sale,
// the kind and the client are locked; deleting the last line frees them.
//
// "Emitir comprobante electrónico AFIP" needs the right to add in the cash
// module and is disabled in read-only mode. A voucher of a point of sale that
// does not authorise electronically is stored and numbered at once; a failed
// store leaves the window open with everything typed, ready to retry. Esc
// and "Cancelar" over a voucher not issued that the user wrote into (a line,
// the client, the observations) ask before discarding it.
class TFFacturaABM : public TFDialogoBaseMDI, public ITFFacturaABM
{
    Q_OBJECT
public:
    explicit TFFacturaABM(QWidget *parent = nullptr);
    ~TFFacturaABM() override;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // --- ITFFacturaABM
    void Inicializar(const QString &modo, int idFactura) override;
    void SetCliente(const TPersona &persona) override;
    void SetTercero(const QString &cuit, const QString &nombre) override;
    void SetTipoRecibo() override;
    QString GetLetra() const override { return m_letra; }
    bool AgregarItem(const TItemFactura &item) override;
    int GetIdFactura() const override { return m_idResultado; }
    bool PuedeEmitir() const override { return m_inicializada && !m_sinPuntoDeVenta; }

    QString Modo() const { return m_modo; }
    // The point of sale chosen (0 when none) and the kind ("FA", "NC", ...).
    int IdSucursal() const;
    QString CodigoTipoComprobante() const;
    // The next number as shown ("0003-00000127").
    QString ProximoNumero() const { return m_proximoNumero; }
    const Facturacion::TotalesFactura &Totales() const { return m_totales; }
    QList<TItemFactura> Items() const;
    // The header to store, built from the window.
    TDatosEncFac ArmarDatosEncabezado() const;

    // Chooses a point of sale by its id (as the user does).
    void ElegirSucursal(int idSucursal);
    // Chooses the kind by its position (0 FACTURA ... 3 RECIBO), as the user does.
    void ElegirTipo(int indice);
    // The client's VAT condition, as the user chooses it.
    void ElegirCondicionIva(const QString &idCondIva);

    // --- data
    Dataset qFactura;    // the voucher's header, one row
    Dataset qDetalle;    // its lines
    Dataset qSucursales; // the agency's points of sale
    Dataset qCondIva, qPaises, qProvincias, qLocalidades;

    // --- design
    QLabel *LModoAFIP = nullptr;              // "EN PRODUCCION" / "HOMOLOGACION"
    QDateEdit *DTPFecha = nullptr;
    TDBTarvoLookupComboBox *DBLPtoVta = nullptr;
    QComboBox *CBTipoComp = nullptr;
    QLabel *LAsoc = nullptr;                  // "C. Asoc:"
    QLineEdit *MEAsoc = nullptr;
    QLabel *LLetra = nullptr;
    QLabel *LNro = nullptr;
    QToolButton *BBuscar = nullptr;
    QToolButton *BConsumidorFinal = nullptr;
    TDBTarvoEdit *DBENombre = nullptr;
    TDBTarvoEdit *DBECuit = nullptr;
    TDBTarvoEdit *DBEDni = nullptr;
    TDBTarvoLookupComboBox *DBLIva = nullptr;
    TDBTarvoLookupComboBox *DBLPais = nullptr;
    TDBTarvoLookupComboBox *DBLProvincia = nullptr;
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr;
    TDBTarvoEdit *DBEDireccion = nullptr;
    TDBTarvoEdit *DBETelefonos = nullptr;
    QTabWidget *PCSolapas = nullptr;
    QWidget *TSTerceros = nullptr;
    TDBSortGrid *DBGDetalle = nullptr;
    TDBTarvoMemo *DBMObs = nullptr;
    TDBTarvoEdit *DBENombreTercero = nullptr;
    TDBTarvoEdit *DBECuitTercero = nullptr;
    QLabel *LSubtotal = nullptr;
    TTarvoFloatEdit *FEPorcDesc = nullptr;
    QLabel *LDescuento = nullptr;
    QLabel *LSubtotal2 = nullptr;
    QLabel *LTituloIva = nullptr;
    QLabel *LIva = nullptr;
    QLabel *LTituloIva2 = nullptr;
    QLabel *LIva2 = nullptr;
    QLabel *LPercepciones = nullptr;
    QLabel *LTotal = nullptr;
    QFrame *PCAE = nullptr;
    QLabel *LCAE = nullptr;
    QLabel *LEstadoAFIP = nullptr;            // detail: pending or refused

    QAction *ABuscarCliente = nullptr;
    QAction *AConsumidorFinal = nullptr;
    QAction *AAgregarItem = nullptr;
    QAction *AModificarItem = nullptr;
    QAction *AEliminarItem = nullptr;
    QAction *AFacturar = nullptr;             // "Emitir comprobante electrónico AFIP"
    QAction *AVerificarAFIP = nullptr;        // detail of a voucher not yet authorised
    // Detail mode: the printed voucher.
    QAction *AVistaPrevia = nullptr;          // "Vista Previa"
    QAction *AImprimir = nullptr;             // "Imprimir", without preview
    QAction *AGuardar = nullptr;              // "Guardar" as PDF
    QAction *AEnviarMail = nullptr;           // "Enviar por Mail"

    // The printed voucher of `idFactura`, previewed or sent to the printer
    // chosen; false when it could not be laid out (the error is shown) or
    // printing was cancelled.
    bool ImprimirComprobante(int idFactura, bool vistaPrevia);
    // The PDF written by the last "Guardar" or "Enviar por Mail".
    QString UltimoPdf() const { return m_ultimoPdf; }
    // The folder of the PDFs that go out by mail: <Datos>/Facturas.
    static QString CarpetaFacturas();

public slots:
    void ABuscarClienteExecute();
    void AConsumidorFinalExecute();
    void AAgregarItemExecute();
    void AModificarItemExecute();
    void AEliminarItemExecute();
    void AFacturarExecute();
    // Detail of a pending or refused voucher: runs the authorisation again
    // (which first checks whether the authority already holds it).
    void AVerificarAFIPExecute();
    void AVistaPreviaExecute();
    void AImprimirExecute();
    // The PDF under the name the user chooses (proposed in the documents
    // folder: "Factura_" + client CUIT + "_" + number).
    void AGuardarExecute();
    // The PDF written to <Datos>/Facturas and the mail window with it
    // attached, addressed to the client (kind 5, invoice).
    void AEnviarMailExecute();

    // The state of the voucher shown ("P", "A", "R"; empty for a point of sale
    // without electronic authorisation).
    QString EstadoAFIP() const { return m_estadoAFIP; }

private:
    void construir();
    void construirCliente(QWidget *panel);
    void construirTotales(QWidget *panel);
    void abrirListas();
    void abrirProvincias();
    void abrirLocalidades();
    void AsignarConsumidorFinal();
    void CargarCliente(const TPersona &persona);
    void ActualizarLetra();
    void CargarProximoNumero();
    void MostrarModoAFIP();
    void CalcularTotales();
    void BloquearEncabezado();
    void ModoDetalle();
    bool ValidarCliente();
    // Runs the authorisation window on the stored voucher; the header comes
    // back filled when it was authorised, and `motivo` (when given) says why
    // it was not.
    FacturacionElectronica::EstadoAutorizacion ObtenerCAE(TDatosEncFac &enc, QString *motivo = nullptr);
    // The print of the voucher shown, with the third party's block when it
    // has one; nullptr after showing the error.
    std::unique_ptr<TFImprimirCompElectronico> armarImpresion(int idFactura, const QString &accion);
    void agregarLinea(const TItemFactura &item);
    void escribirLinea(const TItemFactura &item);
    TItemFactura lineaActual() const;
    bool encabezadoEditable() const;
    bool sucursalElectronica() const;
    bool puedeEmitir() const;
    void alCambiarSucursal();
    void alCambiarTipo();
    QVariant valor(const QString &campo) const;
    void setValor(const QString &campo, const QVariant &valor);

    Conexion *m_conexion = nullptr;
    EnlaceCampos *m_enlace = nullptr;
    QList<QToolButton *> m_botonesLineas;
    QString m_modo = QStringLiteral("A");
    int m_idFactura = 0;
    int m_idResultado = 0;
    bool m_sinPuntoDeVenta = false;
    // Kept while a save's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
    QString m_letra = QStringLiteral("A");
    QString m_proximoNumero;
    QString m_estadoAFIP;
    QString m_ultimoPdf;
    bool m_enProduccion = false;
    bool m_terceros = false;
    bool m_inicializada = false;
    Facturacion::TotalesFactura m_totales;
};
