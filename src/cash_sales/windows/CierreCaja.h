#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/DialogoCierreCaja.h"
#include "cash_sales/engine/CierresCaja.h"
#include "plataforma/GrabacionUnica.h"
#include "cash_sales/interface/RegistroCaja.h"

#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TDBSortGrid;
class TFDMCaja;

// "Cerrar caja": makes the next numbered closing of the general cash. It
// proposes the number, the period (from the end of the last closing to now)
// and, as totals, those of every open movement whatever its date; the
// closing itself stamps every open movement and records the totals of
// exactly those rows. The first closing of an agency is closing 0
// ("Inicialización de cierres de caja").
class TFCierreCaja : public TFDialogoCierreCajaBase
{
    Q_OBJECT
public:
    explicit TFCierreCaja(QWidget *parent = nullptr);

    // Proposes the closing on the data module's connection, with the totals
    // the cash window shows. `idUltimoVisto`: the last closing the window's
    // movements followed (0 for none); the closing is refused when another
    // one was made or deleted since (without it, since the proposal).
    void Inicializar(TFDMCaja &dm, const Importe &totalIngresos, const Importe &totalEgresos,
                     std::optional<int> idUltimoVisto = std::nullopt);
    const CierresCaja::DatosCierre &Propuesta() const { return m_propuesta; }
    bool EsInicializacion() const { return !m_ultimo.has_value(); }
    // The closing made (after OK).
    const CierresCaja::DatosCierre &Cierre() const { return m_cierre; }

    QStringList Validar() const;

public slots:
    void AAceptarExecute() override;

private:
    TFDMCaja *m_dm = nullptr;
    CierresCaja::DatosCierre m_propuesta;
    CierresCaja::DatosCierre m_cierre;
    // Kept while a closing's outcome is unknown: it is not made twice.
    GrabacionUnica m_grabacion;
    std::optional<CierresCaja::DatosCierre> m_ultimo;
    int m_idUltimoVisto = 0;
};

// "Detalles del cierre de caja": the movements of one closing of either cash
// book, incomes and expenses side by side, with the closing's header; prints
// them.
class TFDetallesCierre : public TFDialogoBaseMDI, public ITFDetallesCierre
{
    Q_OBJECT
public:
    explicit TFDetallesCierre(QWidget *parent = nullptr);

    QLabel *LInicio = nullptr;          // "INICIO:"
    QLabel *LFin = nullptr;             // "FIN:"
    QLabel *LSaldoAnterior = nullptr;   // "SALDO ANTERIOR:"
    QLabel *LTotalIngresos = nullptr;   // "TOTAL INGRESOS:"
    QLabel *LTotalEgresos = nullptr;    // "TOTAL EGRESOS:"
    QLabel *LSaldo = nullptr;           // "SALDO:"
    QLabel *LNumero = nullptr;          // "NRO:"
    TDBSortGrid *DBGIngresos = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QLabel *LSinIngresos = nullptr;     // "No se registran ingresos"
    QLabel *LSinEgresos = nullptr;      // "No se registran egresos"
    QAction *AImprimir = nullptr;
    QAction *AExportar = nullptr;
    // The movement kinds of a consortium closing (agencies that keep excluded
    // movements): "   Ver solo movs formales", "   Ver solo movs excluidos",
    // "   Ver todos los movimientos".
    QWidget *PVerMovs = nullptr;
    QRadioButton *RBFormales = nullptr;
    QRadioButton *RBExcluidos = nullptr;
    QRadioButton *RBTodos = nullptr;

    // Loads the movements of a general closing.
    void InicializarCierreGeneral(TFDMCaja &dm, int idCierre) override;
    // Loads the stored detail of a consortium closing.
    void Inicializar(TFDMCajaConsorcios &dm, int idCierre, int verMovsTipo) override;
    void SetEncabezado(const QString &inicio, const QString &fin, const QString &saldoAnterior,
                       const QString &totalIngresos, const QString &totalEgresos, const QString &saldo,
                       const QString &numero) override;
    // The header from a closing: "date - time", amounts with two decimals,
    // the number with thousands separators.
    void SetEncabezado(const CierresCaja::DatosCierre &cierre) override;

public slots:
    void AImprimirExecute();
    void AExportarExecute();

private:
    void mostrarGrillas();
    // Reloads the consortium closing with a movement kind and refills the
    // header from its row.
    void recargarConsorcio(int verMovsTipo);

    TFDMCaja *m_dm = nullptr;
    TFDMCajaConsorcios *m_dmConsorcios = nullptr;
    int m_idCierreConsorcios = 0;
};
