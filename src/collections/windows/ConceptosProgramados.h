#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/ListasDelContrato.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"

#include <QHash>
#include <QList>

class Conexion;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TAlquiler;
class TDBSortGrid;
class TTarvoEdit;
class TTarvoFloatEdit;

// Amounts scheduled for one month of a contract: a charge the tenant pays
// with that month's rent (ConceptosProgramadosInquilinos) or an amount
// carried into the owner's settlement of that month
// (ConceptosProgramadosPropietarios). Recording one may also write an exit
// in the cash book, linked to the concept.

// Why a concept cannot be scheduled for (mes, anio) of the contract: a month
// the tenant already paid (tenant side, ranges included), or one already
// settled to the owner (owner side). Empty lines when it can.
QStringList ValidarMesDeConcepto(Conexion &c, int idAlquiler, bool inquilino, int mes, int anio);

// The single-concept editor used by both lists. It stores nothing: the list
// reads its results after OK.
class TFConceptoProgramadoABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFConceptoProgramadoABM(QWidget *parent = nullptr);

    // Design
    TTarvoEdit *EConcepto = nullptr;      // "Concepto:", up to 50 characters
    TTarvoFloatEdit *EMonto = nullptr;    // "Monto:"
    QComboBox *CBMes = nullptr;           // "Aplica en:"
    QSpinBox *SEAnio = nullptr;
    QTabWidget *PCOpciones = nullptr;     // "Opciones " and "Movimiento en caja ( opcional )"
    QCheckBox *CBTrasladar = nullptr;     // "Trasladar el gasto a la liquidación del propietario."
    QGroupBox *GBTraslado = nullptr;
    QCheckBox *CBEntregaPagado = nullptr;
    QCheckBox *CBTrasladaMonto = nullptr;
    QCheckBox *CBIncluirComision = nullptr;
    QCheckBox *CBGenerarCaja = nullptr;   // "Generar movimiento de salida caja"
    QComboBox *CBRecaudadora = nullptr;
    QCheckBox *CBOmitirValidacion = nullptr; // owner mode only

    void ModoInquilino();
    void ModoPropietario();
    // "A": "Nuevo Concepto", this month; "M": "Modificación del Concepto"
    // with the current row of `lista`.
    void Inicializar(QChar modo, const Dataset *lista, int idAlquiler, Conexion *conexion = nullptr);

    // The problems that keep the dialog open (shown together).
    QStringList Validar() const;

    QString Concepto() const;
    Importe Monto() const;
    int Mes() const;
    int Anio() const;
    bool GenerarCaja() const;
    int IdRecaudadora() const;
    bool EntregaPagadoAlPropietario() const;
    bool TrasladaMontoAFactura() const;
    bool IncluirEnComision() const;

public slots:
    void AAceptarExecute() override;

private:
    bool m_inquilino = true;
    int m_idAlquiler = 0;
    Conexion *m_conexion = nullptr;
};

// The list of a contract's programmed concepts, for the tenant or for the
// owner. Changes stay in the window until "Aplicar cambios" writes them in
// one transaction with their cash rows.
class TFConceptosProgramados : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    TFConceptosProgramados(bool inquilino, QWidget *parent = nullptr);

    // Design
    QLabel *LInmueble = nullptr;
    QLabel *LPersona = nullptr;           // the tenant or the owner
    QCheckBox *CBSoloNoAplicados = nullptr; // "Ver solo los conceptos que aún no se aplicaron"
    QStackedWidget *PContenedor = nullptr;
    TDBSortGrid *DBGConceptos = nullptr;
    QLabel *PSinConceptos = nullptr;      // "No se registran conceptos programados"
    QAction *AAgregar = nullptr;
    QAction *AModificar = nullptr;
    QAction *AEliminar = nullptr;
    QAction *ADuplicar = nullptr;         // "Duplicar para el próximo mes"
    QAction *AImprimir = nullptr;
    QAction *AAplicarCambios = nullptr;
    QAction *AActualizar = nullptr;       // F5: the list read again
    Dataset qConceptos;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The contract (the caller keeps it); opens its concepts.
    void Inicializar(TAlquiler *alquiler);
    // Runs "Agregar" at once (before the window is shown).
    void AgregarConcepto();
    bool HayCambiosPendientes() const { return m_cambiosPendientes; }

public slots:
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void ADuplicarExecute();
    void AImprimirExecute();
    void AAplicarCambiosExecute();
    void reject() override;

private:
    struct CajaPendiente {
        int idRecaudadora = 0;
    };
    Conexion &conexion() const;
    void cargar();
    // The list read again (F5, the filter box), after asking when changes
    // wait to be applied; false when the user keeps them.
    bool releer();
    void actualizarControles();
    void escribirFila(const TFConceptoProgramadoABM &editor);
    void agregarFila(const QString &descripcion, const Importe &monto, int mes, int anio, bool caja,
                     int idRecaudadora, bool entrega, bool traslada, bool comision);
    QString tabla() const;
    int modulo() const;

    bool m_inquilino;
    TAlquiler *m_alquiler = nullptr;
    Conexion *m_conexion = nullptr;
    bool m_cambiosPendientes = false;
    bool m_huboBajas = false;
    QHash<Dataset::Marcador, CajaPendiente> m_cajasPendientes;
    QList<int> m_cajasABorrar;
    // Kept while a save's outcome is unknown: it is not stored twice.
    GrabacionUnica m_grabacion;
};

class TFConceptosProgramadosParaInquilino : public TFConceptosProgramados
{
    Q_OBJECT
public:
    explicit TFConceptosProgramadosParaInquilino(QWidget *parent = nullptr) : TFConceptosProgramados(true, parent) {}
};

class TFConceptosProgramadosParaPropietario : public TFConceptosProgramados
{
    Q_OBJECT
public:
    explicit TFConceptosProgramadosParaPropietario(QWidget *parent = nullptr)
        : TFConceptosProgramados(false, parent) {}
};
