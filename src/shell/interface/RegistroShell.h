#pragma once
#include "shell/kit/VentanasRegistradas.h"

#include "plataforma/Importe.h"
#include "shell/domain/ClassPersona.h"
#include "shell/domain/RegistrosCompartidos.h"
#include <QDate>
#include <QHash>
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

// The shell: the windows that other subsystems and the main window open
// through the window registry, and what their callers rely on.
namespace Ventanas {
inline constexpr const char *TFParametrosProyecto = "TFParametrosProyecto";
inline constexpr const char *TFCambioClave = "TFCambioClave";
inline constexpr const char *TFCrearCuenta = "TFCrearCuenta";
inline constexpr const char *TFRecuperarPassword = "TFRecuperarPassword";
inline constexpr const char *TFUsuariosDeEmpresa = "TFUsuariosDeEmpresa";
inline constexpr const char *TFPermisosDeGrupos = "TFPermisosDeGrupos";
inline constexpr const char *TFCalendario = "TFCalendario";
inline constexpr const char *TFAcercaDe = "TFAcercaDe";
inline constexpr const char *TFBienvenida = "TFBienvenida";
inline constexpr const char *TFSendMail = "TFSendMail";
inline constexpr const char *TFSendWhatsApp = "TFSendWhatsApp";
inline constexpr const char *TFImpresionGenerica = "TFImpresionGenerica";
inline constexpr const char *TFGastosFijosGenericosABM = "TFGastosFijosGenericosABM";
inline constexpr const char *TFAtributosDinamicosABM = "TFAtributosDinamicosABM";
inline constexpr const char *TFAlarmasABM = "TFAlarmasABM";
inline constexpr const char *TFPantallaInicial = "TFPantallaInicial";
}

// What callers of the parameters window set before showing it: the visible
// pages. Payment and settlement windows pass (false, false, true, false).
class ITFParametrosProyecto
{
public:
    virtual ~ITFParametrosProyecto() = default;
    virtual void Inicializar(bool verMiEmpresa, bool verSistema, bool verAlquileres,
                             bool verVentasYConsorcios) = 0;
    // After OK: the save had been recorded by an earlier attempt whose answer
    // was lost, as it was or changed since; the window said so.
    virtual bool GrabadoAntes() const = 0;
};

// The parameters window on the pages payments and settlements use (receipt
// counters and letter), as a payment, owner payment or settlement window
// opens it: what the main menu's "Parámetros" opens, so it follows that
// entry, and it is offered only to whoever may change the agency's settings
// (PuedeEditarParametrosDePagos). EditarParametrosDePagos asks that again
// and opens nothing without it; after OK it reads the program's parameters
// again, tells the user and answers true.
bool PuedeEditarParametrosDePagos();
bool EditarParametrosDePagos(QWidget *padre);

// The account creation of the login window: after OK, the new account's
// login name and password.
class ITFCrearCuenta
{
public:
    virtual ~ITFCrearCuenta() = default;
    virtual QString MEUser() const = 0;
    virtual QString MEPass() const = 0;
};

// The forgotten-password window.
class ITFRecuperarPassword
{
public:
    virtual ~ITFRecuperarPassword() = default;
    virtual void SetUsuario(const QString &alias) = 0;
};

// Sending by mail or WhatsApp follows the main menu's "Enviar Mail" and
// "Enviar WhatsApp" (Derechos::PuedeEnviarMail, PuedeEnviarWhatsApp): true
// while the user may; otherwise the refusal is shown and the answer is false.
// The senders ask it when they open and when they send; a window asks it
// before preparing what it would hand to one (a PDF to attach, a mass run).
bool ExigirEnvioPorMail();
bool ExigirEnvioPorWhatsApp();

// The mail sender.
class ITFSendMail
{
public:
    virtual ~ITFSendMail() = default;
    virtual void SetDatos(const QString &destinatario, const QString &asunto, const QStringList &cuerpo) = 0;
    virtual void SetTitulo(const QString &texto) = 0;
    virtual void SetTipoEnvio(int idTipoEnvio) = 0;
    virtual void ModoSoporte() = 0;
};

// The WhatsApp sender.
class ITFSendWhatsApp
{
public:
    virtual ~ITFSendWhatsApp() = default;
    virtual void ModoSoporte() = 0;
};

// The generic voucher printer.
class ITFImpresionGenerica
{
public:
    virtual ~ITFImpresionGenerica() = default;
    virtual void SetTituloVentana(const QString &texto) = 0;
    virtual void SetDestinatario(const QString &senior, const QString &domicilio, const QString &localidad) = 0;
    virtual void SetDatos(const QString &concepto, const ::Importe &monto, const QDate &fecha) = 0;
    virtual void MostrarOpcionEnBlanco() = 0;
    virtual void MostrarRazonSocial() = 0;
    virtual void HabilitarFecha(bool habilitar) = 0;
    virtual void HabilitarMonto(bool habilitar) = 0;
};

// The start screen shown inside the main window while no document window is
// open (counters, alerts). The main window tells it which panels the menu
// rights allow and when to reload.
class ITFPantallaInicial
{
public:
    virtual ~ITFPantallaInicial() = default;
    // `visibles`: for each panel title ("PERSONAS REGISTRADAS", ...) whether
    // the rights show it.
    virtual void AplicarPermisos(const QList<QPair<QString, bool>> &visibles) = 0;
    // `entradas`: for each entry of the main menu (by its item name) whether
    // the user may choose it now (the rights, the agency's switches,
    // read-only mode). A link of the start screen opens what an entry opens
    // and follows that entry's right.
    virtual void AplicarEntradas(const QHash<QString, bool> &entradas) = 0;
    virtual void Cargar() = 0;
    virtual void ActualizarAvisos() = 0;
    // The session closed ("Cerrar sesión"): nothing of it stays on the
    // screen (counters, links), and the next user's first load shows their
    // follow-up alarms, as the first load after the program's start does.
    virtual void NuevaSesion() = 0;
};
