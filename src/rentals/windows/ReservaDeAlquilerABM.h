#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/domain/ModoEdicion.h"
#include "shell/kit/VentanasRegistradas.h"
#include "rentals/interface/RegistroAlquileres.h"

class Conexion;
class TFImpresionReservaAlqGenerico;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TTarvoFloatEdit;

// A rental reservation: the property held for a future tenant, the optional
// auctioneer, the reservation and signing dates, the deposit (entered in the
// cash book as an income when asked), the contract expenses already agreed
// (the contract made from it takes them over) and notes. Modes: "A" new
// (the property becomes reserved), "M" an open reservation, "D" read only
// with its receipt. OK after the modal showing means saved.
class TFReservaDeAlquilerABM : public TFDialogoBaseMDI, public ITFReservaDeAlquilerABM, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFReservaDeAlquilerABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) override;
    void Inicializar(const QString &modo, int idReserva) override;
    // Puts a property code in the code field and looks it up (after "A").
    void SetCodigoInmueble(const QString &codigo) override;
    void SetInquilino(int idPersona);
    int IdReserva() const { return m_reserva.idReserva; }
    // After OK: the save had been recorded by an earlier attempt whose answer
    // was lost, as it was or changed since; the editor said so, and its
    // caller says nothing more.
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    const ReservasAlquiler::Reserva &Reserva() const { return m_reserva; }
    // Appends an agreed expense (what the expense dialog returns).
    void AgregarGasto(const ReservasAlquiler::Gasto &g);
    Importe Total() const;

    // --- design
    QLineEdit *ECodigoInm = nullptr;
    QToolButton *TBBuscarInmueble = nullptr;   // "(F4)"
    QDateEdit *DTFecha = nullptr;              // "Fecha:"
    QLabel *LPropietario = nullptr;
    QLabel *LDireccion = nullptr;
    QLabel *LPrecio = nullptr;                 // "Precio Inicial de Alquiler:"
    QLineEdit *EIdInquilino = nullptr;
    QToolButton *TBBuscarInquilino = nullptr;  // "(F5)"
    QToolButton *TBOpcionesInquilino = nullptr; // "Agregar Inquilino", "Modificar Inquilino"
    QLabel *LInquilino = nullptr;
    QLineEdit *EIdMartillero = nullptr;
    QToolButton *TBBuscarMartillero = nullptr; // "(F6)"
    QLabel *LMartillero = nullptr;
    QTabWidget *PCPaginas = nullptr;
    QTableWidget *GGastos = nullptr;           // "Descripción", "Monto", "Cobrar en nro de pago"
    QPushButton *BAgregarGasto = nullptr;
    QPushButton *BEliminarGasto = nullptr;
    TTarvoFloatEdit *MFEMonto = nullptr;       // "Monto Reserva:"
    QDateEdit *DTFechaFirma = nullptr;         // "Fecha Firma Contrato:"
    QCheckBox *CBIncluirEnCaja = nullptr;      // "Generar movimiento de  caja"
    QComboBox *DBMRecaudadoras = nullptr;      // "Recaudadora:"
    QLabel *MLBorrar = nullptr;                // " Borrar "
    QLabel *LExplicacion = nullptr;
    QPushButton *BDescontarReserva = nullptr;  // "Descontar reserva "
    QPlainTextEdit *MObs = nullptr;            // "Observaciones"
    QLabel *LTotal = nullptr;                  // "Total a pagar:"
    QToolButton *TBVistaPrevia = nullptr;      // "Vista Previa"
    QToolButton *TBImprimir = nullptr;         // "Imprimir"

    QAction *ABuscarInmueble = nullptr;
    QAction *ABuscarInquilino = nullptr;
    QAction *ABuscarMartillero = nullptr;
    QAction *AAgregarInquilino = nullptr;
    QAction *AModificarInquilino = nullptr;
    QAction *AAgregarGasto = nullptr;
    QAction *AEliminarGasto = nullptr;
    QAction *ADescontarReserva = nullptr;
    QAction *APreview = nullptr;
    QAction *AImprimir = nullptr;

public slots:
    void AAceptarExecute() override;
    void ECodigoInmExit();
    void ABuscarInmuebleExecute();
    void ABuscarInquilinoExecute();
    void ABuscarMartilleroExecute();
    void AAgregarInquilinoExecute();
    void AModificarInquilinoExecute();
    void AAgregarGastoExecute();
    void AEliminarGastoExecute();
    void ADescontarReservaExecute();
    // The reservation's receipt, previewed or printed (read-only mode).
    void APreviewExecute();
    void AImprimirExecute();

private:
    bool prepararRecibo(TFImpresionReservaAlqGenerico &recibo);
    Conexion &conexion() const;
    bool editable() const { return m_modo != ModoEdicion::Consulta; }
    void cargarRecaudadoras();
    void mostrarInmueble();
    void tomarInmueble(const TInmueble &inmueble);
    void limpiarInmueble();
    void buscarPersona(bool martillero, int idPersona);
    void mostrarPersona(bool martillero, int idPersona, const QString &nombre);
    void abrirDialogoGasto(bool descontarReserva);
    void mostrarGastos();
    void recalcular();
    void leerPantalla();

    Conexion *m_conexion = nullptr;
    ModoEdicion m_modo = ModoEdicion::Alta;
    ReservasAlquiler::Reserva m_reserva;
    TInmueble m_inmueble{nullptr, EmpresaDeTrabajo()};
    QString m_codigoMostrado;
};
