#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"
#include "shell/kit/VentanasRegistradas.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDBSortGrid;
class TFImpresionFactPropFE;

// The fee invoicing editor. Mode "A" ("Nueva Facturación"): the owner by
// code or search, the owner's properties with their latest contract, the
// owner payments of the chosen property whose fees are not invoiced (in one
// currency, up to "Facturar Hasta:"), the fee total, the invoice number, and
// "Facturar". Mode "D" (VerFacturacion): a stored invoice read-only, with
// "Imprimir". A modal result of OK means an invoice was saved.
class TFFacturacionPropietarioABM : public TFDialogoBaseMDI, public IVentanaEdicion
{
    Q_OBJECT
public:
    explicit TFFacturacionPropietarioABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // "A" proposes the next number; "D" shows the invoice `id`.
    void Inicializar(const QString &modo, int id) override;
    // Puts the owner's code and looks it up as if typed.
    void SetPropietario(int idPropietario);
    void VerFacturacion(int idFactura);
    // Prints the shown invoice at once.
    void Imprimir();
    // The print of the shown invoice: its lines the fees the window lists,
    // its total (in figures and in words) their sum.
    std::unique_ptr<TFImpresionFactPropFE> ArmarImpresion() const;
    void ProponerNumero();
    void CargarAlquileres();
    void CargarRecibos();
    QStringList Validar() const;
    int IdFactura() const { return m_idFactura; }
    QString Modo() const { return m_modo; }

    Dataset qInmuebles;
    Dataset qRecibos;

    // Design
    QGroupBox *GBPropietario = nullptr;
    QLineEdit *ECodigo = nullptr;      // "Código:"
    QPushButton *BBuscar = nullptr;    // "(F4)"
    QLabel *LNombre = nullptr;         // "Nombre:"
    QLabel *LDireccion = nullptr;      // "Dirección:"
    QSpinBox *SESucursal = nullptr;    // "Comprobante:"
    QSpinBox *SENumero = nullptr;
    QDateEdit *DTPFecha = nullptr;     // "Fecha:"
    QLabel *LHasta = nullptr;
    QDateEdit *DTPHasta = nullptr;     // "Facturar Hasta:"
    QComboBox *CBMoneda = nullptr;
    QGroupBox *GBInmuebles = nullptr;
    QLabel *LSeleccione = nullptr;     // "Seleccione el inmueble a facturar"
    TDBSortGrid *DBGInmuebles = nullptr;
    QGroupBox *GBRecibos = nullptr;    // "Recibos a Facturar" / "Recibos Facturados"
    TDBSortGrid *DBGRecibos = nullptr;
    QLabel *LTotal = nullptr;          // "Total a Facturar:"
    QAction *AImprimir = nullptr;

public slots:
    void AAceptarExecute() override;
    void ABuscarPropietarioExecute();
    void AImprimirExecute();

private:
    Conexion &con() const;
    void buscarCodigo();
    void mostrarPropietario(bool encontrado);
    void mostrarRecibos(const QList<ReciboAFacturar> &recibos, const Importe &total);
    DatosFacturaHonorarios datos() const;
    int idInmuebleElegido() const;

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("A");
    TPersona m_propietario{nullptr, EmpresaDeTrabajo()};
    int m_idFactura = 0;
    qint64 m_numeroPropuesto = 0;
    QList<int> m_recibos;
    bool m_cargando = false; // the property rows are being reloaded
    // Kept while a save's outcome is unknown: the invoice is not stored twice.
    GrabacionUnica m_grabacion;
};
