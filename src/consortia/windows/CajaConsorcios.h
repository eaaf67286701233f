#pragma once
#include "FrameWork/windows/DialogoCierreCaja.h"
#include "FrameWork/windows/LibroCaja.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "consortia/engine/LibroCajaConsorcios.h"
#include "plataforma/GrabacionUnica.h"

#include <memory>
#include <optional>

class Conexion;
class QAction;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class TFDMCaja;
class TFDMCajaConsorcios;

// "Informe de movimientos de caja en moneda local" of the consortia: every
// money movement of the agency's consortia (unit payments, owner
// current-account entries, direct expenses, payment orders, extra movements,
// entries and exits of the consortium entities), unified or incomes against
// expenses, with their totals; filters, prints and exports them; closes the
// consortium cash into numbered closings, lists them, shows their detail,
// approves, disapproves and deletes them. It owns its cash data module.
class TFCajaConsorcios : public TFLibroCaja
{
    Q_OBJECT
public:
    explicit TFCajaConsorcios(QWidget *parent = nullptr);
    ~TFCajaConsorcios() override;

    // --- design (the movements, closings and totals are the cash book's)
    QCheckBox *cbConsiderarFechas = nullptr;   // "Analizar considerando rango de fechas:"

    // The filter panel's controls.
    QCheckBox *cbLiquidaciones = nullptr;  // "Cobros de Liquidaciones" (101, 102)
    QCheckBox *cbEntradasSalidas = nullptr; // "Entradas y Salidas" (103, 104, 106)
    QCheckBox *cbOrdenesDePago = nullptr;   // "Ordenes de pago aprobadas" (107)
    QCheckBox *cbDepositos = nullptr;      // "Incluir cobros vía depósitos en banco"
    QCheckBox *cbSoloAbiertos = nullptr;   // "Solo mostrar movimientos de caja abierta"
    QGroupBox *RGVerMovs = nullptr;        // the movement kinds (agencies that keep excluded movements)
    QRadioButton *RBFormales = nullptr;    // "   Ver solo movs formales"
    QRadioButton *RBExcluidos = nullptr;   // "   Ver solo movs excluidos"
    QRadioButton *RBTodos = nullptr;       // "   Ver todos los movimientos"

    QAction *AAprobarCierre = nullptr;
    QAction *ADesaprobarCierre = nullptr;

    TFDMCajaConsorcios *DM() const { return m_dm; }

    // The filter the panel and the dates describe.
    MovimientosCajaConsorcios::Filtro FiltroActual() const;
    // Any box unchecked, the dates considered, or (where the agency keeps
    // excluded movements) a movement kind other than "   Ver todos los
    // movimientos".
    bool MovimientosFiltrados() const;
    // Every box checked, the dates not considered, every movement kind; the
    // movements processed again.
    void QuitarFiltros() override;
    bool HayCierrePendiente() const;

    void AplicarParametros() override;
    // The selected closing of the list (none when the list is empty).
    std::optional<CierresCajaConsorcios::DatosCierre> CierreSeleccionado() const;
    // Enables the closing actions for the selected closing.
    void ActualizarAccionesCierre() override;
    // A payment order opens read only; the other consortium movements are
    // seen in their consortium's windows.
    void VerDetalleMovimiento(int tipo, int idMovimiento) override;

public slots:
    void AImprimirExecute() override;
    void AExportarExecute() override;
    void ACerrarCajaExecute() override;
    void AVerDetalleMovimientoExecute() override;
    void AVerDetalleCierreExecute() override;
    void AAprobarCierreExecute();
    void ADesaprobarCierreExecute();
    void AEliminarCierreExecute() override;

protected:
    void ProcesarDatos() override;
    bool CierresHabilitados() const override;

private:
    TPanelFlotante *crearPanelFiltros();
    // Reprocesses and goes back to the closing of that id.
    void recargarEn(int idCierre);

    TFDMCajaConsorcios *m_dm = nullptr;
    std::unique_ptr<TLibroCajaConsorcios> m_libro;
};

// "Cerrar caja" of the consortium cash: proposes the next closing (number 0,
// "Inicialización de cierres de caja", for the first one) with the totals the
// cash book shows; the closing then stamps every open consortium movement
// and records the totals of exactly those rows, which it shows when they
// differ from the ones proposed.
class TFCierreCajaConsorcios : public TFDialogoCierreCajaBase
{
    Q_OBJECT
public:
    explicit TFCierreCajaConsorcios(QWidget *parent = nullptr);

    // `idUltimoVisto`: the last closing the cash book's movements followed (0
    // for none); the closing is refused when another one was made or deleted
    // since (without it, since the proposal).
    void Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos, const Importe &saldo,
                     std::optional<int> idUltimoVisto = std::nullopt);
    QStringList Validar() const;
    bool EsInicializacion() const { return !m_ultimo.has_value(); }
    const CierresCajaConsorcios::DatosCierre &Propuesta() const { return m_propuesta; }
    // The closing made (after OK).
    const CierresCajaConsorcios::DatosCierre &Cierre() const { return m_cierre; }

public slots:
    void AAceptarExecute() override;

private:
    TFDMCaja *m_dm = nullptr;
    CierresCajaConsorcios::DatosCierre m_propuesta;
    CierresCajaConsorcios::DatosCierre m_cierre;
    std::optional<CierresCajaConsorcios::DatosCierre> m_ultimo;
    int m_idUltimoVisto = 0;
    // Kept while a closing's outcome is unknown: it is not made twice.
    GrabacionUnica m_grabacion;
};
