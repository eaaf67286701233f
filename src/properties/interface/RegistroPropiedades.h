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

// Persons and properties: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFListadoPersonasABM = "TFListadoPersonasABM";
inline constexpr const char *TFProfesionesABM = "TFProfesionesABM";
inline constexpr const char *TFPersonaABM = "TFPersonaABM";
inline constexpr const char *TFBuscarPersona = "TFBuscarPersona";
inline constexpr const char *TFInmueblesABM = "TFInmueblesABM";
inline constexpr const char *TFInmuebleABM = "TFInmuebleABM";
inline constexpr const char *TFBuscarInmueble = "TFBuscarInmueble";
inline constexpr const char *TFListaDePreciosInmuebles = "TFListaDePreciosInmuebles";
inline constexpr const char *TFTiposInmueblesABM = "TFTiposInmueblesABM";
inline constexpr const char *TFImagenesAPublicar = "TFImagenesAPublicar";
inline constexpr const char *TFNuevoAtributoDinamico = "TFNuevoAtributoDinamico";
}

// The property picker and look-up. Callers apply a filter (the default one or
// their own) and the operation before BuscarPorCodigo or before showing it;
// after OK, or when BuscarPorCodigo found the code, InmuebleElegido holds the
// property (callers copy it before freeing the window).
// The person picker: set up (title, kind listed, without "Agregar Persona"),
// shown modally; on OK the chosen person. BuscarPorId looks a person up
// without showing the window.
class ITFBuscarPersona
{
public:
    virtual ~ITFBuscarPersona() = default;
    virtual void SetTitulo(const QString &texto) = 0;
    virtual void SetTipoPersona(const QString &tipo) = 0;
    virtual void OcultarAgregar() = 0;
    virtual bool BuscarPorId(int idPersona, const QString &tipo) = 0;
    virtual const TPersona &PersonaElegida() const = 0;
};

// Shows the registered person picker with that title and kind ("ALL", "PROP",
// "INQ"), on `conexion` when given; the chosen person, or nothing when the
// user cancels (or the picker is not available).
std::optional<TPersona> ElegirPersona(QWidget *padre, const QString &titulo, Conexion *conexion = nullptr,
                                      const QString &tipo = QStringLiteral("ALL"));

class ITFBuscarInmueble
{
public:
    virtual ~ITFBuscarInmueble() = default;
    virtual void AplicarFiltroPorDefecto() = 0;
    virtual void AplicarFiltro(const TFiltroInmuebles &filtro) = 0;
    // 1 rent, 8 short-stay rent, -1 any.
    virtual void SetOperacion(int idOperacion) = 0;
    // -1 any state.
    virtual void SetEstado(int idEstado) = 0;
    // Without showing the window: the agency's property with that code in
    // state idEstado (-1 any; mode "A" asks for an available one).
    virtual bool BuscarPorCodigo(const QString &codigo, int idEstado, const QString &modo) = 0;
    // The operation of the row last chosen or found (-1 when none).
    virtual int GetIdOperacion() const = 0;
    virtual const TInmueble &InmuebleElegido() const = 0;
    // Offers "Enviar ficha Web por WhatsApp" of a listed property to this
    // person (a picker without it ignores the call).
    virtual void HabilitarEnvioWhatsApp(const QString &nombre, const QString &celular)
    {
        Q_UNUSED(nombre);
        Q_UNUSED(celular);
    }
};

// The person editor: Inicializar with the role word of its title
// ("Solicitante", ...); after OK in mode "A", the new person's key.
class ITFPersonaABM : public IVentanaEdicion
{
public:
    using IVentanaEdicion::Inicializar;
    virtual void Inicializar(const QString &modo, int idPersona, const QString &rotulo) = 0;
    virtual int GetIdPersona() const = 0;
};

// The dialog that creates a dynamic-attribute definition on the spot: after
// OK, the new definition's id.
class ITFNuevoAtributoDinamico
{
public:
    virtual ~ITFNuevoAtributoDinamico() = default;
    virtual int GetIdAtributo() const = 0;
};

// The property editor ("A" with 0 new, "M" modify, "D" read only, "C" a
// property in a contract).
class ITFInmuebleABM : public IVentanaEdicion
{
public:
    // After OK in mode "A": the code given to the new property.
    virtual QString GetCodigo() const = 0;
    virtual void PermitirEditarOperaciones(bool permitir) = 0;
};
