#pragma once
#include "shell/engine/DatosDashboard.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>

class QFrame;
class QTimer;
class TFModuleMain;

// A label that reacts to a click (counters and links of the start screen).
class TEtiquetaClic : public QLabel
{
    Q_OBJECT
public:
    explicit TEtiquetaClic(const QString &texto, QWidget *parent = nullptr);
signals:
    void clic();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// The start screen shown inside the main window while no document window is
// open: counters of persons, properties, contracts, sales and consortia, the
// user's agenda and the maker's messages, with links into the lists; the
// welcome window at the first load of each session, and the alarm for the
// day's pending events.
//
// The counters are computed by a loader thread on its own connection; this
// window (main thread) writes them when they arrive.
class TFPantallaInicial : public QWidget, public ITFPantallaInicial
{
    Q_OBJECT
public:
    explicit TFPantallaInicial(QWidget *parent = nullptr);
    ~TFPantallaInicial() override;

    // ITFPantallaInicial
    void AplicarPermisos(const QList<QPair<QString, bool>> &visibles) override;
    void AplicarEntradas(const QHash<QString, bool> &entradas) override;
    // The load of the start screen with the welcome window (nothing when the
    // agency hides the start screen). Behind a document window it waits, and
    // loads when the start screen shows again.
    void Cargar() override;
    // A document window covers the start screen in its main window.
    bool Oculta() const;
    // Recounts the maker's messages and the agenda's events.
    void ActualizarAvisos() override;
    void NuevaSesion() override;

    // Whether a link may be followed now: the user may choose the menu entry
    // (one of the entries) whose window it opens. Links that no entry governs
    // (help, the maker's messages) always may; before the main window tells
    // the entries (the start screen on its own) every link may, and between
    // a logout and the next login none.
    bool EnlacePermitido(const QWidget *enlace) const;

    // Steps of the load, usable on their own. The welcome window, when asked
    // for, shows while the counters load.
    void CargarDashboard(bool conBienvenida = false);
    void IniciarDatosDashboard();
    void CargarMensajesVardelia(bool abrir);
    void MostrarAlarmasSeguimientos(bool primeraVez);
    void MostrarBienvenida();
    void ActualizarEventosAgenda();
    void AplicarModoLectura();
    // Writes the counters (main thread).
    void AplicarDatos(const TDatosDashboard &datos);
    // The alert banner with the current counts, for a user who may open the
    // agenda (the panel "ALARMAS Y AVISOS" shows); never for another.
    void ActualizarBanner();
    // Event alarm: the timer from the settings, and one tick of it.
    void ConfigurarAlarmaEventos();
    void TimerEventosTimer();
    // Opens the maker messages window.
    void AbrirMensajesVardelia();
    // The banner shows the alert (pending events or maker messages).
    bool BannerEnAlerta() const { return m_alerta; }
    // Waits for the loaders still running (tests, closing).
    void EsperarCargas();

    // Tests and special set-ups: where the loader and the counts read
    // (the main connection when not given).
    void SetConexion(Conexion *c) { m_conexion = c; }
    void SetAcceso(const AccesoDashboard &acceso) { m_acceso = acceso; m_tieneAcceso = true; }

    int CantMensajesVardelia = 0;
    bool PrimeraCargaMensajes = true;
    bool PrimeraCargaAlarmas = true;

    // Panels by title, in order.
    QList<QPair<QString, QFrame *>> Paneles;
    QLabel *LTitulo = nullptr;
    TEtiquetaClic *LPersonas = nullptr, *LMorosos = nullptr, *LCantSolicitudes = nullptr;
    TEtiquetaClic *LAyudaPersonas = nullptr, *LAgregarPersona = nullptr, *LVerPersonas = nullptr;
    TEtiquetaClic *LInmuebles = nullptr, *LInmueblesDisponibles = nullptr, *LSincronizarImagenes = nullptr;
    TEtiquetaClic *LAyudaInmuebles = nullptr, *LAgregarInmueble = nullptr, *LVerInmuebles = nullptr;
    TEtiquetaClic *LAlquileres = nullptr, *LDeudasAlquileres = nullptr, *LContratosAVencer = nullptr;
    TEtiquetaClic *LAyudaAlquileres = nullptr, *LAgregarAlquiler = nullptr, *LVerAlquileres = nullptr,
                  *LBuscarAlquiler = nullptr;
    TEtiquetaClic *Lventas = nullptr, *LPagosVencidosVenta = nullptr, *LConsorcios = nullptr;
    TEtiquetaClic *LIngresarAgenda = nullptr, *LEventosAnteriores = nullptr, *LEventosDelDia = nullptr;
    TEtiquetaClic *LMensajesActivos = nullptr, *LCantMensajes = nullptr, *IMensajesActivos = nullptr;
    TEtiquetaClic *LNecesitaAyuda = nullptr;
    // Counters of the agenda and the messages beside the banner.
    TEtiquetaClic *PMensajes = nullptr;       // hidden until there are messages
    QLabel *LCantMensajesHeader = nullptr;
    TEtiquetaClic *PEventosAgenda = nullptr;
    QLabel *LCantEventos = nullptr;
    TEtiquetaClic *INuevoEvento = nullptr; // "✚": a new event of the agenda
    QTimer *TimerEventos = nullptr;

signals:
    // The counters of a load were written.
    void DatosAplicados();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Conexion &conexion() const;
    TFModuleMain *principal() const;
    void abrirLista(const char *clase);
    void accionMenu(const char *nombre);
    void aplicarVisibilidadPaneles();
    // Binds a link to what it opens and to the entries whose right it
    // follows; `soloEnlace`: a link and nothing else (" agregar ", " ver
    // detalles "), hidden while it may not be followed (a counter that is
    // also a link stays, and only stops answering the click).
    void enlazar(TEtiquetaClic *enlace, const QStringList &entradas, bool soloEnlace, std::function<void()> accion);
    void aplicarEnlaces();
    // The counters back to their text before any load.
    void limpiarContadores();
    void pintarBanner(bool alerta);
    // Starts the load that waited for the running one, if any.
    void iniciarPendiente();

    Conexion *m_conexion = nullptr;
    AccesoDashboard m_acceso;
    bool m_tieneAcceso = false;
    QHash<QString, bool> m_permisos;
    QHash<QString, bool> m_entradasPermitidas;
    bool m_entradasConocidas = false; // the main window told the entries
    bool m_sesionCerrada = false;     // between a logout and the next login
    int m_numeroSesion = 0;           // counts the logouts: a load answers only its own session
    QHash<const QWidget *, QStringList> m_entradasDeEnlace;
    QList<TEtiquetaClic *> m_soloEnlaces;
    int m_eventosHoy = 0;
    int m_eventosAnteriores = 0;
    QPair<int, int> m_sesionBienvenida{-1, -1};
    bool m_avisoAbierto = false;
    bool m_alerta = false;
    QList<QPointer<TTDatosDashboard>> m_cargas;
    bool m_cargaPendiente = false;
    QString m_errorMostrado;
    bool m_cargaAlMostrarse = false; // a load asked for while it was hidden
};
