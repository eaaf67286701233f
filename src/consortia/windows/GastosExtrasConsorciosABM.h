#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/engine/SaldoConsorcio.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>
#include <functional>

class Conexion;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDBSortGrid;
class TTarvoFloatEdit;

// "Movimientos extras del consorcio": the money a consortium gets or spends
// outside its settlements, dated in the chosen range. Each action writes at
// once through the engine; a movement in a cash closing is neither changed
// nor deleted.
class TFGastosExtrasConsorciosABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGastosExtrasConsorciosABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Heading and list of the consortium's movements dated between "Desde:"
    // (first day of the month) and "Hasta:" (today); with `aplicarOrden` the
    // consortium's order is taken (date, newest first, or concept).
    void Inicializar(const QString &modo, int idConsorcio, bool aplicarOrden);
    // Reopens the list for the range (both ends included).
    void SetPeriodo(const QDate &desde, const QDate &hasta);
    Importe Total() const { return m_total; }

    Dataset qGastos;
    QLabel *LConsorcio = nullptr, *LDireccion = nullptr;
    QDateEdit *DTPDesde = nullptr, *DTPHasta = nullptr;
    TDBSortGrid *DBGGastos = nullptr;
    QLabel *LTotal = nullptr; // "Total:"
    QAction *AAgregar = nullptr, *AModificar = nullptr, *AEliminar = nullptr, *AEliminarTodos = nullptr,
            *ASaldoAHoy = nullptr;
    QAction *AActualizar = nullptr; // F5: the list read again

public slots:
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void AEliminarTodosExecute();
    void ASaldoAHoyExecute();

private:
    void abrir();
    void aplicarPermisos();
    int idActual() const;
    // Runs a write of the engine (or none), reopens the list and shows a
    // failure.
    void escribir(const std::function<void()> &accion);
    // The refusal of the current row when a closing stamped it.
    bool cerrado(const QString &accion);

    Conexion *m_conexion = nullptr;
    int m_idConsorcio = 0;
    QString m_orden = QStringLiteral(" ORDER BY fecha DESC, idGastoExtra DESC");
    Importe m_total;
};

// The editor of one extra movement: "A" a new movement of consortium
// `idConsorcio` (dated today), "M" the current row of the list (`gastos`),
// movement `idGastoExtra`. "Aceptar" saves it, under the editor's save-once
// key, once it is valid, and closes only once it is saved: a failed save
// keeps the editor open with what was typed, and the same content sent
// again after a lost confirmation is stored once.
class TFGastoExtraConsorcioABM : public TFDialogoBaseMDI, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFGastoExtraConsorcioABM(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(const QString &modo, const Dataset *gastos, int idConsorcio, int idGastoExtra);
    GastosExtrasConsorcio::DatosGastoExtra Datos() const;
    // The validation lines of what the editor holds.
    QStringList Validar() const;

    QDateEdit *DTPFecha = nullptr;
    QLineEdit *EConcepto = nullptr;
    TTarvoFloatEdit *FEMonto = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    bool m_alta = true;
    int m_idConsorcio = 0;
    int m_idGastoExtra = 0;
    GastosExtrasConsorcio::DatosGastoExtra m_original; // a change: the movement as the list read it
};

// "Saldo del consorcio": the consortium's money as of today (see
// SaldoConsorcio), with the expenses, incomes and extra movements counted,
// computed once when opened. Read only, no print.
class TFSaldoConsorcio : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFSaldoConsorcio(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(int idConsorcio);
    const SaldoConsorcio::Saldo &Saldo() const { return m_saldo; }

    Dataset qEgresos, qIngresos, qExtras;
    QTabWidget *PCDetalle = nullptr;
    TDBSortGrid *DBGEgresos = nullptr, *DBGIngresos = nullptr, *DBGExtras = nullptr;
    QLabel *LConsorcio = nullptr;
    QLabel *LUltimaLiquidacion = nullptr; // "Ult. liquidación:"
    QLabel *LSaldoUltLiq = nullptr;       // "Saldo Ult. Liq:" in the heading
    QLabel *LSaldoUltLiqTotales = nullptr; // and among the totals
    QLabel *LTotalEgresos = nullptr, *LTotalIngresos = nullptr, *LTotalExtras = nullptr;
    QLabel *LFechaSaldo = nullptr;        // today, beside "Saldo a la fecha:"
    QLabel *LSaldoALaFecha = nullptr;

private:
    Conexion *m_conexion = nullptr;
    SaldoConsorcio::Saldo m_saldo;
    QList<QPair<QDateEdit *, QDateEdit *>> m_periodos; // each tab's "Desde:" and "Hasta:"
};
