#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "invoicing/engine/FacturacionElectronica.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class Conexion;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QThread;

// The failure log of the authorisations: one text file per failed attempt,
// under <Datos>/logs/afip, named "ERROR_" + day "-" month "-" year " " hour
// "-" minute "-" second + ".log" (numbers without leading zeros; "_2",
// "_3"... when the name is taken), mode 0600, written through a temporary
// file and a rename. Returns the file's path; empty when it could not be
// written (never throws).
namespace RegistroFallasAFIP {
QString Carpeta();
QString Guardar(const QStringList &lineas, const QDateTime &momento);
}

// The window that runs the authorisation of one stored voucher while showing
// its progress: "Estado" holds the status lines, "Detalles técnicos" every
// line. The attempt starts a second after the window is first shown and runs
// on a worker thread with a database connection of its own; its lines arrive
// by queued calls, so the window stays responsive without a nested event
// loop. While an attempt runs the window cannot be closed. On success it
// closes with OK; after a failure it shows the reason on its own line above
// the progress lines, offers "Reintentar" (which checks first whether the
// authority already holds a voucher that was sent) and "Cerrar", and writes
// the failure log.
class TFObtieneCAE_Electronico : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    // Opens the worker's connection.
    using FabricaConexion = std::function<std::unique_ptr<Conexion>()>;

    explicit TFObtieneCAE_Electronico(QWidget *parent = nullptr);
    ~TFObtieneCAE_Electronico() override;

    // The voucher (stored, pending) and the point of sale's caption.
    void Inicializar(const TDatosEncFac &enc, const QString &sucursal,
                     const FacturacionElectronica::ConfiguracionAFIP &configuracion =
                         FacturacionElectronica::ConfiguracionAFIP::DesdeInstalacion());
    // Opens the connection of an attempt, on the worker thread (unless set:
    // the main connection's profile and account, read when the attempt starts).
    void SetFabricaConexion(FabricaConexion fabrica) { m_fabrica = std::move(fabrica); }
    // Without the one-second delay after showing (tests start attempts themselves).
    void SetInicioAutomatico(bool automatico) { m_inicioAutomatico = automatico; }
    // The attempt asks the authority about the voucher before the voucher
    // list deletes it (FacturacionElectronica::EliminarComprobanteDePrueba)
    // instead of authorising it: it ends OK when the voucher was deleted or
    // the authority holds it (its authorisation stored).
    void SetParaEliminar(bool paraEliminar) { m_paraEliminar = paraEliminar; }

    // A progress line: level 0 to both pages, level 1 to the details only.
    void AgregarMensaje(const QString &texto, int nivel);

    bool EnCurso() const { return m_enCurso; }
    int Intentos() const { return m_intentos; }
    const FacturacionElectronica::ResultadoAutorizacion &Resultado() const { return m_resultado; }
    // The header as the last attempt left it (CAE and number when authorised).
    const TDatosEncFac &Encabezado() const { return m_resultado.enc; }
    QString UltimoArchivoLog() const { return m_ultimoLog; }

    QLabel *LSucursal = nullptr;
    QLabel *LMotivo = nullptr; // why the last attempt failed, above the progress lines
    QTabWidget *PCSolapas = nullptr;
    QPlainTextEdit *MEstado = nullptr;
    QPlainTextEdit *MDetalles = nullptr;
    QAction *AReintentar = nullptr;
    QAction *ACerrarVentana = nullptr; // "Cerrar"

public slots:
    // One attempt (also "Reintentar").
    void AFacturarExecute();
    void ACerrarVentanaExecute();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void alTerminar(const FacturacionElectronica::ResultadoAutorizacion &r);

    TDatosEncFac m_enc;
    FacturacionElectronica::ConfiguracionAFIP m_configuracion;
    FabricaConexion m_fabrica;
    FacturacionElectronica::ResultadoAutorizacion m_resultado;
    QThread *m_hilo = nullptr;
    QString m_ultimoLog;
    int m_intentos = 0;
    bool m_enCurso = false;
    bool m_puedeCerrar = false;
    bool m_primeraVez = true;
    bool m_inicioAutomatico = true;
    bool m_paraEliminar = false;
};
