#pragma once
#include "FrameWork/windows/GrabacionConClave.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/interface/RegistroShell.h"
#include "plataforma/Ftp.h"
#include "shell/windows/Parametros.h"

#include <QPointer>
#include <atomic>

class Conexion;
class QPlainTextEdit;
class QProgressBar;
class QSpinBox;
class QThread;
class QStackedWidget;
class TDBSortGrid;
#include "shell/domain/DMParametrosProyecto.h"
class TTarvoFloatEdit;

// The agency's parameters window with every page: agency, rentals
// (printing, calculations, options), sales and consortia, system (shortcuts,
// mail account, generic layout) and the allowed computers.
class TFParametrosProyecto : public TFParametros, public ITFParametrosProyecto
{
    Q_OBJECT
public:
    explicit TFParametrosProyecto(QWidget *parent = nullptr);
    ~TFParametrosProyecto() override;

    TFDMParametrosProyecto *DatosProyecto() const;

    void Inicializar(bool verMiEmpresa, bool verSistema, bool verAlquileres, bool verVentasYConsorcios) override;
    bool GrabadoAntes() const override { return GrabadaPorUnIntentoAnterior(m_grabacion); }
    bool verMiEmpresa = true, verSistema = true, verAlquileres = true, verVentasYConsorcios = true;

    // Design
    QWidget *TSAlquileres = nullptr, *TSVentasYConsorcios = nullptr, *TSSeguridad = nullptr;
    // "Administración": the settings that switch features on, by subsystem
    // (shown to the administrators' group); each control is named "A_" and
    // its column.
    QWidget *TSAdministracion = nullptr;
    // The agency's web space (logo and pictures uploads).
    QLineEdit *EFtpHost = nullptr, *EFtpUser = nullptr, *EFtpPassword = nullptr;
    QTabWidget *PCAlquileres = nullptr, *PCVentasYConsorcios = nullptr;
    TTarvoFloatEdit *EPorcFacturable = nullptr, *EPorcComision = nullptr;
    QWidget *PComisionFacturable = nullptr;
    TDBTarvoLookupComboBox *LCOpcionSMTP = nullptr;
    QWidget *PSMTP = nullptr;
    QLineEdit *ESmtpServer = nullptr, *ESmtpUser = nullptr, *ESmtpPassword = nullptr;
    QSpinBox *ESmtpPort = nullptr;
    QCheckBox *CBSmtpSinTLS = nullptr;
    QPushButton *BProbarSMTP = nullptr;
    TDBSortGrid *GAccesos = nullptr;
    QLabel *LSinAccesos = nullptr, *LMac = nullptr;
    QPushButton *BAgregarAcceso = nullptr, *BEliminarAcceso = nullptr;
    QPushButton *BSincronizarLogo = nullptr;
    // The collecting network's numbers of the consortium payment codes.
    QLineEdit *ECodEnteRecaudadorCO = nullptr, *ENroConvenioRecaudacionCO = nullptr;
    QPlainTextEdit *MLeyendaRedCobranzaCO = nullptr;
    QLineEdit *EImagenRedCobranzaCO = nullptr;
    QProgressBar *PBSincronizar = nullptr;

    // "Enviar mails desde:" chosen by the user.
    void ElegirOpcionSMTP(int opcion);
    // "Probar": the edited account; "Conectado!" or "No Conectado:" + reason.
    void ProbarSMTP();
    // "Agregar" of the allowed computers: the "Nuevo acceso" editor.
    void AgregarAcceso();
    void EliminarAcceso();
    // Grid visible only when the agency has allowed computers.
    void MostrarAccesos();

    // "Sincronizar Logo con otras PCs": uploads the logo to the agency's web
    // space off the main thread (the button stays disabled meanwhile) and
    // reports the result; SincronizacionEnCurso tells whether it is running.
    void SincronizarLogo();
    bool SincronizacionEnCurso() const { return m_hilo != nullptr; }
    // Waits for a running upload (cancelling it when `cancelar`).
    void EsperarSincronizacion(bool cancelar);
    // Example links. The maker's pages are installation settings (section
    // "Instalacion"): LinkEjemploLogo, LinkEjemploReciboInquilino and
    // LinkEjemploLiquidacionPropietario (with "{n}" for the layout number),
    // LinkDetallesRecibos, LinkVideoContratosComerciales. A layout without an
    // example shows "Vista previa no disponible".
    void VerEjemploLogo();
    void VerEjemploFormatoInquilino();
    void VerEjemploFormatoPropietario();
    void VerDetallesRecibos();
    void VerVideoContratosComerciales();
    // " ver ejemplo " of the generic layout: the free voucher generator with the
    // chosen layout (nothing is stored; the agency's layout in memory is
    // restored afterwards).
    void VerEjemploFormatoGenerico();

    // Options of the upload (tests shorten the limits).
    OpcionesFtp OpcionesSincronizacion;

protected:
    // The collector code and the agreement number: empty (not used) or
    // exactly 5 and 10 digits.
    QStringList ValidarAdicionales() override;

private:
    void crearPaginasAlquileres();
    void crearPaginasVentas();
    void crearPaginaSistemaProyecto();
    void crearPaginaAdministracion();
    void crearPaginaSeguridad();
    void mostrarPaginas();
    void alTerminarSincronizacion(const ResultadoFtp &r);
    void done(int r) override;
    EnlaceCampos *m_enlaceProyecto = nullptr;
    QThread *m_hilo = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelarSubida;
};

// The small "Nuevo acceso" editor of the allowed computers.
class TFNuevoAccesoEmpresa : public QDialog
{
    Q_OBJECT
public:
    TFNuevoAccesoEmpresa(TFDMParametrosProyecto *datos, QWidget *parent = nullptr);
    QLineEdit *EMac = nullptr, *EDescripcion = nullptr;
    // "Aceptar": saves the row at once; a blank field or an error keeps the editor open.
    void Aceptar();

private:
    TFDMParametrosProyecto *m_datos;
};


// Registers TFParametrosProyecto (and TFParametros, the base window that the
// plain main window opens).
void RegistrarVentanasParametros();
