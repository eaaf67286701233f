#pragma once
#include "shell/windows/ModuleMain.h"
#include "shell/interface/RegistroShell.h"

#include <QHash>
#include <QSet>
#include <QStringList>

class ITFPantallaInicial;

// The program's main window: its whole menu (item names are the keys of the
// menu rights), the side bar whose buttons trigger the same actions as their
// menu entries, the rules that decide what the user sees, and what each
// entry opens.
//
// What the user sees, recomputed after every login, every confirmed
// parameters window and every menu synchronisation:
//  1. the rights of the user's group (TDM_Login::AplicarAccesos);
//  2. entries tied to an agency switch are shown only when the group may see
//     them AND the agency has the switch on;
//  3. the menu "Cuentas" is hidden for groups with the restricted cash view,
//     which keep the side-bar header with only the fixed expenses and the
//     cash entries and exits;
//  4. side-bar buttons follow their actions; a header follows its menu and
//     the agency's header switch, and hides when none of its buttons shows;
//  5. sales read as projects when the agency asks so;
//  6. read-only mode disables the entries that create contracts,
//     settlements, reservations, sales, requests and consortium payments.
class TFMenu : public TFModuleMain
{
    Q_OBJECT
public:
    explicit TFMenu(QWidget *parent = nullptr);
    ~TFMenu() override;

    QToolButton *P_ModoEmergencia = nullptr; // "¡ Aviso Importante !" (read-only mode)
    QToolButton *PSalir = nullptr;           // "Cerrar Vardelia"

    void AplicarPermisosMenu() override;
    void AplicarParametrosMenu();
    void AplicarEncabezadosOutlook();
    void AplicarTitulosVentas();
    void AplicarMenuCuentasUsuario();
    void AplicarModoLectura();
    void RefrescarBotonesOutlook();

    // Each time the window becomes active (after the login, after a dialog
    // closes, when the user comes back to the program): the read-only
    // presentation, then, unless the agency hides the start screen, the
    // welcome window (once per session) and the start screen's load in the
    // background.
    void FormActivate();

    void AParametrosExecute() override;
    void ACerrarSesionExecute() override;
    void MostrarDashboard() override;
    void ActualizarAvisos() override;
    // Synchronisation followed by the side-bar copy; only for the agency
    // that keeps the catalogue.
    void ARecargarOpcionesMenuExecute();
    void AForzarActualizacionExecute();

    // Whether the rights show a start-screen panel ("PERSONAS REGISTRADAS",
    // "INMUEBLES REGISTRADOS", "ALQUILERES REGISTRADOS", "VENTAS Y CONSORCIOS",
    // "ALARMAS Y AVISOS").
    bool VisibilidadPanelInicio(const QString &titulo) const;
    // Whether the group's rights (before the agency's switches) show an entry.
    bool DerechoDe(const QString &nombre) const { return m_derechos.value(nombre, false); }

    // The side-bar headers in their order.
    static const QStringList &NombresEncabezados();
    // Menu entries that choosing would not reach any code (none, once built).
    QStringList EntradasSinManejador() const;

protected:
    void ConstruirMenu() override;
    void DespuesDeIniciar() override;
    void DerechosAplicados() override { capturarDerechos(); }
    bool eventFilter(QObject *objeto, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void construirMenuDesde(QWidget *padre, const QList<struct NodoMenu> &nodos);
    void construirBarraLateral();
    void construirAccionesSinMenu();
    QHash<QString, std::function<void()>> manejadores();
    void capturarDerechos();
    void recalcularVisibilidad();
    bool visible(const QString &nombre) const;
    void setVisible(const QString &nombre, bool visible);

    // What entries do.
    void lista(const QString &clase);
    void modal(const QString &clase);
    // How an editor opened from the menu ended: not saved, saved now, or
    // found saved by an earlier attempt (the editor said so; the menu says
    // nothing more).
    enum class Edicion { NoGrabada, Grabada, GrabadaAntes };
    Edicion edicion(const QString &clase, const QString &modo, int id);
    void presetsInmuebles(int estado, int extra, bool publicados, bool abrirFiltro);
    void generadorComprobantes();
    void enviarMail();
    void mailSoporte();
    void miWeb();
    void publicacionesRedVardelia();
    void abrirCarpetaInstalacion();
    void alarmasSeguimientos();
    void nuevoInmueble();

    QHash<QString, bool> m_derechos;
    QSet<QString> m_cableadas;
    ITFPantallaInicial *m_pantallaInicial = nullptr;
    bool m_activacionPendiente = false;
};
