#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "cash_sales/engine/Ventas.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/kit/VentanasRegistradas.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "properties/interface/RegistroPropiedades.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QToolButton;
class TTarvoFloatEdit;

// What the reservation and the sale editors share: the property with its
// sale operation, the parties, the negotiation (price, currency and both
// commissions), the instalment plan kept in memory until the save, and the
// pages. Mode "A" adds, "M" modifies, "D" shows.
class TFOperacionVentaABM : public TFDialogoBaseMDI, public IVentanaEdicion
{
    Q_OBJECT
public:
    explicit TFOperacionVentaABM(QWidget *parent, bool esVenta);

    // A party of the operation: its caption, the person chosen and its name.
    struct Parte {
        QString rotulo;       // "Comprador", "Martillero"...
        int id = 0;
        QLabel *nombre = nullptr;
        QLabel *celular = nullptr;
    };

    QLineEdit *ECodigoInm = nullptr;
    QToolButton *BBuscarInm = nullptr;   // F4
    QToolButton *BAgregarInm = nullptr;  // "Agregar"
    QToolButton *BModificarInm = nullptr; // "Modificar"
    QLabel *LDescripcionInm = nullptr;
    QLabel *LPropietario = nullptr;
    QDateEdit *DTPFecha = nullptr;
    QToolButton *BOpciones = nullptr;    // the parties' options popup
    QMenu *PMOpciones = nullptr;
    QTabWidget *PCPaginas = nullptr;
    TTarvoFloatEdit *MFEPrecio = nullptr;       // "Precio Venta:"
    QComboBox *DBLMoneda = nullptr;             // "Moneda:"
    TTarvoFloatEdit *MFEPorcVendedor = nullptr; // "% Comisión vendedor:"
    QLabel *LMontoVendedor = nullptr;
    TTarvoFloatEdit *MFEPorcComprador = nullptr; // "% Comisión comprador:"
    QLabel *LMontoComprador = nullptr;
    QPlainTextEdit *MObsOperacion = nullptr;
    QTableWidget *DBGFormasDePago = nullptr;    // "Fecha Vto", "Descripción", "Monto", "Moneda"
    QPushButton *BAgregarFP = nullptr;
    QPushButton *BModificarFP = nullptr;
    QPushButton *BEliminarFP = nullptr;
    QPushButton *BGenerarCuotas = nullptr;
    QAction *AEliminarTodas = nullptr;          // "Eliminar todas las cuotas"
    QPlainTextEdit *MObservaciones = nullptr;
    QSpinBox *SEPlazoDesde = nullptr;
    QSpinBox *SEPlazoHasta = nullptr;

    const std::vector<CuotasVenta::Cuota> &Cuotas() const { return m_cuotas; }
    Parte &ParteDe(const QString &rotulo);
    // Puts the person of that id as the party (none when not found).
    void PonerParte(Parte &p, int idPersona);
    QString Modo() const { return m_modo; }
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    // What the editor says once its save is done now ("Se generó
    // correctamente la nueva venta.", from the list that opened it); a save
    // found done by an earlier attempt says only that.
    void SetTextoGrabada(const QString &texto) { m_textoGrabada = texto; }

public slots:
    void ABuscarInmuebleExecute();
    void ECodigoInmExit();
    void AAgregarInmuebleExecute();
    void AModificarInmuebleExecute();
    void ACalcularComisionExecute();
    void AAgregarFormaDePagoExecute();
    void AModificarFormaDePagoExecute();
    void AEliminarFormaDePagoExecute();
    void AGenerarCuotasExecute();
    void AEliminarTodasExecute();

protected:
    // Builds the property panel, the parties and the common pages; the
    // editors add their own before and after.
    QFormLayout *PanelPartes() const { return m_partes; }
    // The deed range "De : ... a ... Días" with its caption, on a page.
    void AgregarPlazosEscritura(QVBoxLayout &layout, QWidget *pagina);
    Parte &AgregarParte(const QString &rotulo, const QString &tituloBusqueda, const QString &tecla);
    void AgregarPersona(Parte &p);
    void ModificarPersona(Parte &p);
    void MostrarCuotas();
    // The property taken from a search or a look-up, with the operation it
    // was found under (its price, commissions, currency and note are
    // proposed).
    void TomarInmueble(const TInmueble &inmueble, int idOperacion);
    void LimpiarInmueble();
    void MostrarInmuebleGuardado(int idInmueble, const QString &descripcion, const QString &propietario);
    void BloquearInmueble();
    // Mode "D": everything read-only, a single close button.
    void PresentarDetalle();
    void SetModo(const QString &modo) { m_modo = modo; }
    virtual void InmuebleTomado() {}
    virtual int EstadoBuscado() const { return -1; }
    virtual QString ModoBusqueda() const { return QStringLiteral("X"); }
    // The registered property picker set up for the kinds of sale and the
    // state sought (false when not available).
    DialogoRegistrado<ITFBuscarInmueble> buscadorDeInmuebles();
    bool PuedeEliminarTodas();
    void MostrarError(const std::exception &e);

    TInmueble m_inmueble{nullptr, EmpresaDeTrabajo()};
    int m_idInmueble = 0;
    std::vector<CuotasVenta::Cuota> m_cuotas;
    std::vector<int> m_eliminadas;
    bool m_esVenta = false;
    QString m_modo = QStringLiteral("A");
    std::vector<std::unique_ptr<Parte>> m_listaPartes;
    // The save under a save-once key: sent again after a lost confirmation,
    // the operation is stored once.
    GrabacionUnica m_grabacion;
    QString m_textoGrabada;

private:
    int filaActual() const;
    QFormLayout *m_partes = nullptr;
};

// "Nueva Reserva de Venta": a buyer's offer on a property, with the signing
// data of the sale agreement, the deed terms and the planned instalments.
class TFReservaDeVentaABM : public TFOperacionVentaABM
{
    Q_OBJECT
public:
    explicit TFReservaDeVentaABM(QWidget *parent = nullptr);

    QCheckBox *CBActivarDatosFirmaBoleto = nullptr; // "Activar Edición" / "Desactivar Edición"
    QDateEdit *DTPFirmaBoleto = nullptr;
    QLineEdit *MEHoraFirmaBoleto = nullptr;
    QLineEdit *ELugarFirmaBoleto = nullptr;
    QSpinBox *SEPlazoAceptacion = nullptr;
    QLabel *LDerivador = nullptr;

    void Inicializar(const QString &modo, int idReserva) override;
    const Ventas::DatosReserva &Reserva() const { return m_reserva; }
    QStringList Validar();

public slots:
    void AAceptarExecute() override;
    void CBActivarDatosFirmaBoletoClick();

protected:
    void InmuebleTomado() override;
    int EstadoBuscado() const override;
    QString ModoBusqueda() const override { return m_modo; }

private:
    void leer();
    Ventas::DatosReserva m_reserva;
};

// "Nueva Venta": the sale of a property, directly or from a reservation.
// Saving makes the buyer the owner and the property sold.
class TFVentaABM : public TFOperacionVentaABM
{
    Q_OBJECT
public:
    explicit TFVentaABM(QWidget *parent = nullptr);

    TTarvoFloatEdit *MFEMultaDiaria = nullptr; // "Multa Diaria :"
    QPlainTextEdit *MObsVenta = nullptr;

    void Inicializar(const QString &modo, int idVenta) override;
    // Fills the new sale from a pending reservation and locks the property.
    void CargarDesdeReserva(int idReserva);
    const Ventas::DatosVenta &Venta() const { return m_venta; }
    QStringList Validar();

public slots:
    void AAceptarExecute() override;
    void AQuitarAsesorExecute();

private:
    void leer();
    void mostrar();
    Ventas::DatosVenta m_venta;
};
