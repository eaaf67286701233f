#pragma once
#include "shell/kit/VentanasRegistradas.h"

#include "agenda/engine/SolicitudesCoincidencias.h"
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

// Client requests, agenda and follow-ups: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFBuscarSolicitudes = "TFBuscarSolicitudes";
inline constexpr const char *TFSolicitudABM = "TFSolicitudABM";
inline constexpr const char *TFAlarmasActivasSeguimientos = "TFAlarmasActivasSeguimientos";
inline constexpr const char *TFEventoAgendaABM = "TFEventoAgendaABM";
inline constexpr const char *TFAgenda = "TFAgenda";
inline constexpr const char *TFInformeSeguimientosPersonas = "TFInformeSeguimientosPersonas";
inline constexpr const char *TFInformeSeguimientosInmuebles = "TFInformeSeguimientosInmuebles";
inline constexpr const char *TFInformeMejoresPropietarios = "TFInformeMejoresPropietarios";
inline constexpr const char *TFInformeCtaCtes = "TFInformeCtaCtes";
inline constexpr const char *TFSolicitudesABM = "TFSolicitudesABM";
inline constexpr const char *TFEnviosDeMails = "TFEnviosDeMails";
inline constexpr const char *TFAgendaComercial = "TFAgendaComercial";
}

// The client-request search, listing the requests that match a property: the
// property's code, the filter built from the property (type, place,
// bedrooms, features and attributes) and the operations it is offered for.
class ITFBuscarSolicitudes
{
public:
    virtual ~ITFBuscarSolicitudes() = default;
    virtual void SetCodigoInmueble(const QString &codigo) = 0;
    virtual void AplicarFiltro(const TFiltroInmuebles &filtro) = 0;
    virtual void SetOfertasInmueble(const QList<OfertaDeInmueble> &ofertas) = 0;
};

class ITFAlarmasActivasSeguimientos
{
public:
    virtual ~ITFAlarmasActivasSeguimientos() = default;
    virtual void Inicializar() = 0;
    virtual bool HayAlarmas() const = 0;
};

// The agenda-event editor ("A" with -1: a new event).
class ITFEventoAgendaABM : public IVentanaEdicion
{
public:
    virtual void SetFecha(const QDate &fecha) = 0;
};
