#pragma once
#include "shell/kit/VentanasRegistradas.h"

#include "cash_sales/engine/CierresCaja.h"

#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/RegistrosCompartidos.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Conexion;
class Dataset;
class QWidget;
class QObject;
class TAlquiler;
class TInmueble;
struct TFiltroInmuebles;

// Cash books and property sales: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFReservaDeVentaABM = "TFReservaDeVentaABM";
inline constexpr const char *TFVentaABM = "TFVentaABM";
inline constexpr const char *TFReservasDeVenta = "TFReservasDeVenta";
inline constexpr const char *TFVentas = "TFVentas";
inline constexpr const char *TFEntradaSalida = "TFEntradaSalida";
inline constexpr const char *TFGastosFijosEmpresa = "TFGastosFijosEmpresa";
inline constexpr const char *TFEntidadesRecaudadorasABM = "TFEntidadesRecaudadorasABM";
inline constexpr const char *TFCajaGeneral = "TFCajaGeneral";
inline constexpr const char *TFCajaVentas = "TFCajaVentas";
inline constexpr const char *TFCajaAlquileres = "TFCajaAlquileres";
inline constexpr const char *TFPresupuestosABM = "TFPresupuestosABM";
inline constexpr const char *TFPresupuestoABM = "TFPresupuestoABM";
inline constexpr const char *TFDetallesCierre = "TFDetallesCierre";
inline constexpr const char *TFImpresionesCaja = "TFImpresionesCaja";
}

class TFDMCaja;
class TFDMCajaConsorcios;

// "Detalles del cierre de caja": the movements of one closing of either cash
// book, incomes and expenses side by side, with the header the caller gives;
// prints them. Callers: CrearDialogoRegistrado(Ventanas::TFDetallesCierre),
// one of the two set-ups, SetEncabezado, Modal::Ejecutar.
class ITFDetallesCierre
{
public:
    virtual ~ITFDetallesCierre() = default;
    // A closing of the general cash, on the caller's cash data module.
    virtual void InicializarCierreGeneral(TFDMCaja &dm, int idCierre) = 0;
    // A consortium closing's stored detail: verMovsTipo 0 its formal rows, 1
    // the excluded ones, -1 all. An agency that keeps excluded movements
    // gets the movement-kind choice, which reloads the closing and its header.
    virtual void Inicializar(TFDMCajaConsorcios &dm, int idCierre, int verMovsTipo) = 0;
    // The header texts "INICIO:", "FIN:", "SALDO ANTERIOR:", "TOTAL
    // INGRESOS:", "TOTAL EGRESOS:", "SALDO:" and "NRO:".
    virtual void SetEncabezado(const QString &inicio, const QString &fin, const QString &saldoAnterior,
                               const QString &totalIngresos, const QString &totalEgresos, const QString &saldo,
                               const QString &numero) = 0;
    // The same from a closing's row: "date - time", the amounts with two
    // decimals, the number with thousands separators.
    virtual void SetEncabezado(const CierresCaja::DatosCierre &cierre) = 0;
};

// The movement prints of the cash books for the windows of other subsystems
// (the consortium cash): a registered, never shown window that previews them.
class ITFImpresionesCaja
{
public:
    virtual ~ITFImpresionesCaja() = default;
    // "Movimientos de Caja" over the consortium cash's movement rows, with
    // "Total:" (the balance text).
    virtual void PrevisualizarMovimientosConsorcios(const Dataset &movimientos, const QDate &desde,
                                                    const QDate &hasta, const QString &saldo, QWidget *padre) = 0;
    // Incomes and expenses side by side (CDS_AllMovs_Impresion) with their totals.
    virtual void PrevisualizarIngresosEgresos(const Dataset &impresion, const QDate &desde, const QDate &hasta,
                                              const QString &ingresos, const QString &egresos, const QString &saldo,
                                              QWidget *padre) = 0;
};
