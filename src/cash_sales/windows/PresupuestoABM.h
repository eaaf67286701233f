#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "cash_sales/engine/Presupuestos.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/VentanasRegistradas.h"

class Conexion;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoMemo;
struct DatosImpresionPresupuesto;

// The quote editor: mode "A" a new quote (today, not counted in cash), "M"
// modifies it, "D" shows it read only with "Imprimir" and "Vista Previa".
// The client is looked up, added or edited through the persons' windows.
// Saving writes through the quotes' engine (a quote a closing stamped is
// refused) and offers to print it; the print follows the agency's choice of
// tenant receipt layout.
class TFPresupuestoABM : public TFDialogoBaseMDI, public IVentanaEdicion
{
    Q_OBJECT
public:
    explicit TFPresupuestoABM(QWidget *parent = nullptr);
    ~TFPresupuestoABM() override;

    // Design
    QDateEdit *DTPFecha = nullptr;          // "Fecha:"
    QGroupBox *GBCliente = nullptr;         // "Cliente"
    QLineEdit *EIdCliente = nullptr;        // the client's id (hidden)
    QLabel *LNombre = nullptr;              // "Nombre:"
    QLabel *LDireccion = nullptr;           // "Dirección:"
    QLabel *LTelefonos = nullptr;           // "Teléfonos:"
    QLabel *LEmail = nullptr;               // "E-mail:"
    QToolButton *BBuscarCliente = nullptr;  // "Buscar"
    QToolButton *BNuevoCliente = nullptr;   // "Nuevo"
    QToolButton *BEditarCliente = nullptr;  // "Editar"
    TTarvoMemo *MDetalle = nullptr;         // "Detalle:"
    TTarvoMemo *MImportes = nullptr;        // "Importes:"
    TTarvoFloatEdit *FETotal = nullptr;     // "Total:"
    QCheckBox *CBIncluirEnCaja = nullptr;   // "Incluir en movimiento de caja"
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Recaudadora:"
    QLabel *LBorrar = nullptr;              // " Borrar "
    QAction *AImprimir = nullptr;           // "Imprimir" (mode "D")
    QAction *AVistaPrevia = nullptr;        // "Vista Previa" (mode "D")

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(const QString &modo, int idPresupuesto) override;
    QString Modo() const { return m_modo; }
    // The quote's id (the new one after saving in mode "A").
    int IdPresupuesto() const { return m_presupuesto.idPresupuesto; }

    void MostrarPresupuesto();
    void ModoDetalle();
    // The client with that id (the hidden id set to it), or none.
    void SetCliente(const QVariant &idPersona);
    void LimpiarCliente();
    // Shows the client of the hidden id: looked up among the agency's
    // persons, or chosen in the person search when it is not there.
    void MostrarCliente();
    QVariant IdCliente() const;

    // The quote as the editor holds it.
    Presupuestos::Presupuesto PresupuestoEditado() const;
    QStringList Validar() const;
    // What the print shows, read from the database for the client.
    DatosImpresionPresupuesto DatosImpresion() const;
    // Prints (or previews) the quote in the agency's layout, `copias` times;
    // "Impresión no disponible" when the agency's layout has none.
    void Imprimir(bool vistaPrevia, int copias = 1);

public slots:
    void AAceptarExecute() override;
    void ABuscarClienteExecute();
    void ANuevoClienteExecute();
    void AEditarClienteExecute();

private:
    Conexion &con() const;
    void abrirRecaudadoras();

    Conexion *m_conexion = nullptr;
    Dataset m_recaudadoras;
    QString m_modo = QStringLiteral("A");
    Presupuestos::Presupuesto m_presupuesto;
    int m_idMostrado = -1;
    GrabacionUnica m_grabacion;
};

// "Altas, bajas y modificaciones de Presupuestos": the agency's quotes with
// their client; add, modify ("Se modificó correctamente el Presupuesto."),
// "Ver Detalles" (also a double click) and delete, each through the quote
// editor or the quotes' engine. A quote a closing stamped is neither
// modified nor deleted.
class TFPresupuestosABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFPresupuestosABM(QWidget *parent = nullptr);

    QAction *AVerDetalles = nullptr; // "Ver Detalles"

    int IdActual() const;
    QString MensajeConfirmarEliminacion() override;
    QString MensajeEliminacionCorrecta() override;
    void AplicarPermisos() override;

public slots:
    void AConfigurarABMExecute() override;
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AVerDetallesExecute();

private:
    bool refusarCerrado(bool eliminar);
};
