#pragma once
#include "shell/kit/VentanasRegistradas.h"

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
inline constexpr const char *TFPresupuestosABM = "TFPresupuestosABM";
}
