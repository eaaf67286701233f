#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "plataforma/GrabacionUnica.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "rentals/engine/DMLiquidacionAlqTmp.h"
#include "shell/kit/VentanasRegistradas.h"

class Conexion;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TDBSortGrid;
class TTarvoMemo;

// The settlement of an owner's short-stay collections: gathers every payment
// line of the owner's stays that no settlement has taken, splits each into
// the agency's fee and the owner's share, lets the user leave lines out and
// add extra concepts, and records it ("Asentar Liquidacion"). A stored
// settlement is shown read only and printed. The data and the save live in
// TDMLiquidacionAlqTmp.
//
// Modes: "A" a new settlement (id 0), "D" a stored one.
class TFLiquidacionAlqTmpABM : public TFDialogoBaseMDI, public IVentanaEdicion, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFLiquidacionAlqTmpABM(QWidget *parent = nullptr);
    ~TFLiquidacionAlqTmpABM() override;

    void SetConexion(Conexion *conexion);

    // IVentanaEdicion
    void Inicializar(const QString &modo, int idLiquidacionTmp) override;
    // After a new settlement was saved (OK): its id.
    int GetIdLiquidacion() const { return m_dm->IdLiquidacion(); }
    TDMLiquidacionAlqTmp &Datos() { return *m_dm; }

    // --- design
    QDateEdit *DTPFecha = nullptr;
    QToolButton *BBuscarPropietario = nullptr;
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QTabWidget *PCSolapas = nullptr;
    QWidget *TSPagos = nullptr;
    QWidget *TSExtras = nullptr;
    QWidget *TSObservaciones = nullptr;
    TDBSortGrid *DBGPagos = nullptr;
    QLabel *LSinPagos = nullptr;
    TDBSortGrid *DBGExtras = nullptr;
    TTarvoMemo *MObs = nullptr;
    QLabel *LIngresos = nullptr;
    QLabel *LHonorarios = nullptr;
    QLabel *LExtras = nullptr;
    QLabel *LTotal = nullptr;
    QCheckBox *CBDepositado = nullptr;
    QMenu *PM_Pagos = nullptr;

    QAction *ABuscarPropietario = nullptr;   // "Buscar"
    QAction *ACargarPagosALiquidar = nullptr;
    QAction *AExcluirPago = nullptr;
    QAction *AVerDetallesAlquiler = nullptr;
    QAction *AVerDetallesInmueble = nullptr;
    QAction *AAgregarExtra = nullptr;
    QAction *AModificarExtra = nullptr;
    QAction *AEliminarExtra = nullptr;
    QAction *AAsentarLiquidacion = nullptr;
    QAction *AImprimirLiquidacion = nullptr;

public slots:
    void ABuscarPropietarioExecute();
    void ACargarPagosALiquidarExecute();
    void AExcluirPagoExecute();
    void AVerDetallesAlquilerExecute();
    void AVerDetallesInmuebleExecute();
    void AAgregarExtraExecute();
    void AModificarExtraExecute();
    void AEliminarExtraExecute();
    void AAsentarLiquidacionExecute();
    void AImprimirLiquidacionExecute();

private:
    void mostrarPropietario();
    void calcularTotales();
    void actualizarBotones();

    TDMLiquidacionAlqTmp *m_dm = nullptr;
    Conexion *m_conexion = nullptr;
    bool m_cargando = false;
};
