#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QWidget;
class TDBSortGrid;

// The grids and bars the cash windows share.

// One side of an incomes-against-expenses view (fields Fecha, Hora, Detalle,
// Total, Usuario), the detail captioned `titulo` ("Ingreso", "Egreso").
QList<ColumnaModelo> ColumnasLadoCaja(const QString &titulo, int anchoDetalle = 300);
// The unified view of the movements: "Fecha", "Hora", "Movimiento",
// "Detalle", "Total", "Usuario ".
QList<ColumnaModelo> ColumnasMovimientosCaja(int anchoMovimiento, int anchoDetalle);
// A list of closings: "Nro", "Fecha inicio", "Hora inicio", "Fecha fin",
// "Hora fin", "Saldo anterior", "Total Ingresos", "Total Egresos", "Saldo",
// "Usuario", "Fecha Alta" (the internal key is not shown).
QList<ColumnaModelo> ColumnasCierresCaja();

// The two views of a cash book's open movements, in the tabs "PCMovimientos":
// "Vista unificada" (grid "DBGMovimientos" over all rows, or the label "No se
// registran movimientos de caja abiertos") and "Vista ingresos vs egresos"
// (grids "DBGIngresos" and "DBGEgresos", or "No se registran ingresos" /
// "No se registran egresos").
struct VistasMovimientosCaja {
    QTabWidget *pestanias = nullptr;
    QWidget *unificada = nullptr;
    QWidget *ingresosEgresos = nullptr;
    TDBSortGrid *movimientos = nullptr;
    QLabel *sinMovimientos = nullptr;
    TDBSortGrid *ingresos = nullptr;
    QLabel *sinIngresos = nullptr;
    TDBSortGrid *egresos = nullptr;
    QLabel *sinEgresos = nullptr;
};
// `menu` pops up over the unified grid; a double-click on a row of either side
// calls `alDobleClic` with that side's rows.
VistasMovimientosCaja CrearVistasMovimientosCaja(QWidget *padre, Dataset *todos, const QList<ColumnaModelo> &columnas,
                                                 Dataset *entradas, Dataset *salidas, QMenu *menu,
                                                 const std::function<void(Dataset &)> &alDobleClic);
// Hands the views to a cash window's design members of the same names
// (PCMovimientos, TSVistaUnificada, TSVistaIngresosEgresos, DBGMovimientos,
// LSinMovimientos, DBGIngresos, LSinIngresos, DBGEgresos, LSinEgresos).
template <class Ventana>
void AsignarVistasMovimientos(Ventana &v, const VistasMovimientosCaja &vistas)
{
    v.PCMovimientos = vistas.pestanias;
    v.TSVistaUnificada = vistas.unificada;
    v.TSVistaIngresosEgresos = vistas.ingresosEgresos;
    v.DBGMovimientos = vistas.movimientos;
    v.LSinMovimientos = vistas.sinMovimientos;
    v.DBGIngresos = vistas.ingresos;
    v.LSinIngresos = vistas.sinIngresos;
    v.DBGEgresos = vistas.egresos;
    v.LSinEgresos = vistas.sinEgresos;
}

// The footer of a cash book's movements: the text-only bar "TBBotones" with
// `acciones`, a separator and `cerrar`, then "TOTAL INGRESOS:", "TOTAL
// EGRESOS:" and "SALDO:" ("LTotalIngresos", "LTotalEgresos", "LSaldo"), in
// one row where the room allows it, else the totals under the buttons.
struct PieCaja {
    QWidget *fila = nullptr;
    QToolBar *barra = nullptr;
    QAction *separadorCerrar = nullptr;
    QLabel *totalIngresos = nullptr;
    QLabel *totalEgresos = nullptr;
    QLabel *saldo = nullptr;
};
PieCaja CrearPieCaja(QWidget *padre, const QList<QAction *> &acciones, QAction *cerrar);
