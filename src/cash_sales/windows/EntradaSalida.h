#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <QDate>

class Conexion;
class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;

// "Entradas y Salidas de Caja": the extra cash entries and exits of a date
// range, entries and exits in two grids, with their totals. The window
// serves the agency's cash or the consortium cash: a row belongs to the
// consortium cash when its entity is exclusive to consortia. Each window
// keeps its own mode (taken from the main menu's choice when it is created)
// and passes it to its editor and print.
class TFEntradaSalida : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFEntradaSalida(QWidget *parent = nullptr);

    // --- design
    QDateEdit *dtpFechaDesde = nullptr;
    QDateEdit *dtpFechaHasta = nullptr;
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "-- Generalizar --" (-1) and the entities
    QLabel *LTituloListado = nullptr;
    QLabel *LAyuda = nullptr;                         // "¿cómo impactan las E/S en caja?"
    TDBSortGrid *DBGEntradas = nullptr;               // "ENTRADAS:"
    TDBSortGrid *DBGSalidas = nullptr;                // "SALIDAS:"
    QLabel *LSinEntradas = nullptr;                   // "No se encontraron registros"
    QLabel *LSinSalidas = nullptr;
    QLabel *LTotalEntradas = nullptr;                 // "Entradas:"
    QLabel *LTotalSalidas = nullptr;                  // "Salidas:"
    QLabel *LTotal = nullptr;                         // "TOTAL:"
    QToolButton *TBAgregarE = nullptr;
    QToolButton *TBModificarE = nullptr;
    QToolButton *TBEliminarE = nullptr;
    QToolButton *TBAgregarS = nullptr;
    QToolButton *TBModificarS = nullptr;
    QToolButton *TBEliminarS = nullptr;
    QMenu *PMEntradas = nullptr;
    QMenu *PMSalidas = nullptr;

    Dataset *qEntradas = nullptr;
    Dataset *qSalidas = nullptr;
    Dataset *qRecaudadoras = nullptr;

    // --- actions
    QAction *AProcesar = nullptr;
    QAction *AAgregar = nullptr;          // an entry
    QAction *AAgregarS = nullptr;         // an exit
    QAction *AModificarEntrada = nullptr;
    QAction *AModificarSalida = nullptr;
    QAction *AEliminarEntrada = nullptr;
    QAction *AEliminarSalida = nullptr;
    QAction *AImprimirEntrada = nullptr;
    QAction *AImprimirSalida = nullptr;
    QAction *AImprimir = nullptr;         // "Imprimir listado"
    QAction *AActualizar = nullptr;       // F5: the lists read again

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // The consortium cash (true) or the agency's (false); reprocesses when
    // the window is already built.
    void SetModoConsorcios(bool consorcios);
    bool ModoConsorcios() const { return m_consorcios; }

    Importe TotalEntradas() const { return m_totalEntradas; }
    Importe TotalSalidas() const { return m_totalSalidas; }

    void AplicarPermisos();
    void AplicarModoSoloLectura();
    void MostrarGrillas();

public slots:
    void AProcesarExecute();
    void AAgregarExecute();
    void AAgregarSExecute();
    void AModificarEntradaExecute();
    void AModificarSalidaExecute();
    void AEliminarEntradaExecute();
    void AEliminarSalidaExecute();
    void AImprimirEntradaExecute();
    void AImprimirSalidaExecute();
    void AImprimirExecute();
    void LAyudaClick();

protected:
    void FormCreate() override;

private:
    Conexion &con() const;
    void abrirRecaudadoras();
    int idRecaudadora() const;
    bool editar(QChar modo, QChar tipo, Dataset *lista);
    void eliminar(QChar tipo, Dataset &lista);
    void imprimirFila(Dataset &lista);
    // The refusal of a change to a row of the list, or empty when it may be changed.
    QString motivoRechazo(QChar tipo, const Dataset &lista, bool eliminar) const;

    Conexion *m_conexion = nullptr;
    bool m_consorcios = false;
    bool m_creada = false;
    Importe m_totalEntradas;
    Importe m_totalSalidas;
};

// "Detalle de entradas y salidas de caja": the entries and exits of the
// range, of one entity or all, of one cash book, exits printed negative.
class TFImpresionEntradasYSalidas : public TQBaseImpInformes
{
public:
    TFImpresionEntradasYSalidas();
    // Opens the rows (idRecaudadora -1: all).
    void SetDatos(Conexion &c, int idRecaudadora, const QDate &desde, const QDate &hasta, bool consorcios);
    void SetRecaudadora(const QString &texto);
    void SetTotales(const QString &entradas, const QString &salidas, const QString &total);

    Dataset qMovimientos;
};
