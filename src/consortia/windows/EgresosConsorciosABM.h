#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "consortia/engine/EgresosConsorcio.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"

#include <QDate>

class Conexion;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;

// "Gastos del consorcio": the expenses of one consortium, written at once by
// each action (add, modify, delete, copy the concepts of the last settlement,
// delete every free expense, split one over the units).
class TFEgresosConsorciosABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFEgresosConsorciosABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Loads the heading and the expenses (only the unsettled ones while "Ver
    // solo gastos no liquidados" is checked). With `aplicarOrden` the
    // consortium's order is taken (date, newest first, or concept).
    void Inicializar(const QString &modo, int idConsorcio, bool aplicarOrden);
    // Restricts the list to the expenses dated in the range (both ends
    // included) until the next refresh.
    void SetPeriodo(const QDate &desde, const QDate &hasta);

    Importe TotalComunes() const { return m_totales[0]; }
    Importe TotalExtra() const { return m_totales[1]; }
    Importe TotalFondo() const { return m_totales[2]; }
    Importe TotalOtros() const { return m_totales[3]; }

    Dataset qEgresos;

    QLabel *LConsorcio = nullptr, *LDireccion = nullptr;
    QCheckBox *CBSoloNoLiquidados = nullptr;
    TDBSortGrid *DBGEgresos = nullptr;
    QLabel *LTotalComunes = nullptr, *LTotalExtra = nullptr, *LTotalFondo = nullptr, *LTotalOtros = nullptr,
           *LTotalGastos = nullptr;
    QAction *AAgregar = nullptr, *AModificar = nullptr, *AEliminar = nullptr, *ACargarUltima = nullptr,
            *AEliminarTodos = nullptr, *AEspecificarUFs = nullptr, *ASaldoAHoy = nullptr;

public slots:
    void AAgregarExecute();
    void AModificarExecute();
    void AEliminarExecute();
    void ACargarUltimaExecute();
    void AEliminarTodosExecute();
    void AEspecificarUFsExecute();

private:
    void abrir(bool conPeriodo);
    void actualizarTotales();
    void aplicarPermisos();
    int idActual() const;

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("D");
    int m_idConsorcio = 0;
    int m_decimales = 2;
    QString m_orden = QStringLiteral(" ORDER BY fecha DESC, idEgreso DESC");
    QDate m_desde, m_hasta;
    Importe m_totales[4];
    // "Cargar gastos de la última liquidación" under its save-once key. A
    // copy whose answer was lost keeps it, so that asking again does not
    // copy the expenses twice; once expenses are deleted here, asking again
    // is a new copy, under a new key.
    GrabacionUnica m_grabacionCopia;
};

// The editor of one expense: "A" a new expense of consortium `idConsorcio`
// (dated today), "M" the current row of the list (`egresos`), expense
// `idEgreso`. "Aceptar" saves it, under the editor's save-once key, once
// the concept is given, and closes only once it is saved: a failed save
// keeps the editor open with what was typed, and the same content sent
// again after a lost confirmation is stored once ("El gasto ya había
// quedado registrado").
class TFEgresoConsorcioABM : public TFDialogoBaseMDI, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFEgresoConsorcioABM(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(const QString &modo, const Dataset *egresos, int idConsorcio, int idEgreso);
    DatosEgresoConsorcio Datos() const;
    // The expense saved (0 before a save).
    int IdEgreso() const { return m_idEgreso; }

    QDateEdit *DTPFecha = nullptr;
    QLineEdit *EConcepto = nullptr;
    TTarvoFloatEdit *FEComunes = nullptr, *FEExtra = nullptr, *FEFondo = nullptr, *FEOtros = nullptr;
    QCheckBox *CBExcluido = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    bool m_alta = true;
    int m_idConsorcio = 0;
    int m_idEgreso = 0;
};

// The split of one expense over the consortium's units: generated from the
// units' coefficients ("A"), the stored one ("M"), or shown read only ("D").
// "Aplicar cambios" writes it in one transaction; OK means it was written.
class TFEgresos_UnidadFuncional : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFEgresos_UnidadFuncional(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void SetGasto(const DatosEgresoConsorcio &gasto);
    void Inicializar(const QString &modo, int idEgreso, int decimales, int idConsorcio);

    // Sets the coefficient of the current unit (or of every unit with
    // `masivo`, after the question) and recomputes its amounts.
    void AjustarCoeficiente(const Importe &coeficiente, bool masivo);
    const std::vector<RepartoUnidad> &Filas() const { return m_filas; }
    bool Modificado() const { return m_modificado; }

    Dataset qReparto;
    TDBSortGrid *DBGReparto = nullptr;
    QLabel *LGasto = nullptr, *LTotales = nullptr;
    QWidget *PAjuste = nullptr;
    QLabel *LUnidad = nullptr;
    TTarvoFloatEdit *FECoeficiente = nullptr;
    QLabel *LImportes = nullptr;
    QCheckBox *CBMasivo = nullptr;
    QAction *AAjustar = nullptr, *AAplicar = nullptr;

public slots:
    void AAjustarExecute();
    void AAplicarExecute();

protected:
    void reject() override;

private:
    void mostrar();

    Conexion *m_conexion = nullptr;
    QString m_modo = QStringLiteral("A");
    int m_idEgreso = 0;
    int m_decimales = 2;
    DatosEgresoConsorcio m_gasto;
    std::vector<RepartoUnidad> m_filas;
    bool m_modificado = false;
    // The coefficient of the unit in the adjustment panel, as stored.
    Importe m_coeficienteAjustado;
};
