/*
 * Defines the text keys by which the consortium windows are opened through the window registry,
 * each equal to its constant's name, with no logic or state.
 */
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

// Declared only by name: code that uses the members of these types needs their own headers.
class Conexion;
class Dataset;
class QWidget;
class QObject;
class TAlquiler;
class TInmueble;
struct TFiltroInmuebles;

// Building consortia: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
// The compiler catches a misspelled constant but not a changed text, so a key must stay equal to
// the one registered.
inline constexpr const char *TFConsorciosABM = "TFConsorciosABM";
inline constexpr const char *TFLiquidacionesConsorcios = "TFLiquidacionesConsorcios";
inline constexpr const char *TFProveedoresABM = "TFProveedoresABM";
inline constexpr const char *TFOrdenesDePagoABM = "TFOrdenesDePagoABM";
inline constexpr const char *TFCajaConsorcios = "TFCajaConsorcios";
inline constexpr const char *TFDetallePagosConsorcios = "TFDetallePagosConsorcios";
inline constexpr const char *TFDeudasDeConsorcios = "TFDeudasDeConsorcios";
inline constexpr const char *TFDetalleGastosConsorcios = "TFDetalleGastosConsorcios";
inline constexpr const char *TFBuscarUnidadesFuncionales = "TFBuscarUnidadesFuncionales";
}
