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
inline constexpr const char *TFSeguimientosDeInmueble = "TFSeguimientosDeInmueble";
inline constexpr const char *TFFiltrosInmuebles = "TFFiltrosInmuebles";
inline constexpr const char *TFNuevoAtributoDinamico = "TFNuevoAtributoDinamico";
}

// The person picker: set up (title, kind listed, without "Agregar Persona"),
// shown modally; on OK the chosen person. Callers that look a person up by
// id without showing anything use BuscarPersonaPorId
// (properties/engine/BusquedaPersonas.h).
class ITFBuscarPersona
{
public:
    virtual ~ITFBuscarPersona() = default;
    virtual void SetTitulo(const QString &texto) = 0;
    virtual void SetTipoPersona(const QString &tipo) = 0;
    virtual void OcultarAgregar() = 0;
    virtual const TPersona &PersonaElegida() const = 0;
};

// Shows the registered person picker with that title and kind ("ALL", "PROP",
// "INQ"), on `conexion` when given, without "Agregar Persona" unless
// `permitirAgregar`; the chosen person, or nothing when the user cancels (or
// the picker is not available).
std::optional<TPersona> ElegirPersona(QWidget *padre, const QString &titulo, Conexion *conexion = nullptr,
                                      const QString &tipo = QStringLiteral("ALL"), bool permitirAgregar = true);

// The agency's person of kind `tipo` with that id (BuscarPersonaPorId) or,
// when there is none, the one chosen in the person picker shown as
// ElegirPersona shows it; nothing when the user cancels.
std::optional<TPersona> BuscarOElegirPersona(QWidget *padre, int idPersona, const QString &titulo,
                                             Conexion *conexion = nullptr,
                                             const QString &tipo = QStringLiteral("ALL"));

// The person editor. Modes: "A" a new person (id -1 or 0), "M" modify, "D"
// read only. `rotulo` is the role word of the title ("Persona",
// "Propietario", "Inquilino", ...). OK means the person was saved.
class ITFPersonaABM : public IVentanaEdicion
{
public:
    using IVentanaEdicion::Inicializar;
    // The connection the editor reads and writes (the main one unless set);
    // before Inicializar.
    virtual void SetConexion(Conexion *conexion) = 0;
    virtual void Inicializar(const QString &modo, int idPersona, const QString &rotulo) = 0;
    // "Modificar" of the read-only mode and of the notes (true by default).
    virtual void PermitirModificar(bool permitir) = 0;
    // The page the editor opens on: 0 "Datos Generales", 1 "Seguimientos",
    // 2 "Otros datos".
    virtual void SetSolapaInicial(int indice) = 0;
    // After OK in mode "A": the new person's key.
    virtual int GetIdPersona() const = 0;
    // The name as it stands in the editor.
    virtual QString NombrePersona() const = 0;
};

// A person as the editor left it after OK.
struct PersonaEditada {
    int idPersona = 0; // the new key after mode "A"
    QString nombre;
};

// Shows the registered person editor modally in `modo` for `idPersona`,
// titled with `rotulo`, on `conexion` when given; `permitirModificar` false
// keeps a read-only showing read only. After OK the person saved; nothing
// when the user cancels (or the editor is not available).
std::optional<PersonaEditada> EditarPersona(QWidget *padre, const QString &modo, int idPersona,
                                            const QString &rotulo, Conexion *conexion = nullptr,
                                            bool permitirModificar = true);

// The property picker and look-up. Callers apply a filter (the default one or
// their own) and the operation before BuscarPorCodigo or before showing it;
// after OK, or when BuscarPorCodigo found the code, InmuebleElegido holds the
// property (callers copy it before freeing the window).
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
    // Lists only the rows of the kinds of sale.
    virtual void FiltrarOperacionesDeVenta() = 0;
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

    // The editor's pages, by index.
    enum Solapa {
        SolapaDatosPublicos = 0,
        SolapaDatosPrivados = 1,
        SolapaOperaciones = 2,
        SolapaGastosFijos = 3,
        SolapaAtributosDinamicos = 4,
        SolapaImagenes = 5,
        SolapaInternet = 6,
        SolapaEventos = 7,
        SolapaTasacion = 8,
    };
    // The page shown when the editor opens.
    virtual void SetSolapa(int indice) = 0;
};


// The follow-up notes of one property, with its description after "Inmueble:".
class ITFSeguimientosDeInmueble
{
public:
    virtual ~ITFSeguimientosDeInmueble() = default;
    virtual void Inicializar(int idInmueble, const QString &descripcion) = 0;
};

// The property filter dialog: loaded with the caller's filter, shown, and
// after OK the filter chosen.
class ITFFiltrosInmuebles
{
public:
    virtual ~ITFFiltrosInmuebles() = default;
    virtual void SetFiltro(const TFiltroInmuebles &filtro) = 0;
    virtual TFiltroInmuebles FiltroElegido() const = 0;
};
