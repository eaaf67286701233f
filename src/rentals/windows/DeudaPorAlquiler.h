#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "collections/engine/DeudaAlquiler.h"
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Importe.h"
#include "rentals/windows/AvisosAlquileres.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>


class Conexion;
class QCheckBox;
class QLabel;
class QProgressBar;
class QToolButton;

// One contract of the debt per contract list.
struct FilaDeudaPorAlquiler {
    int idAlquiler = 0;
    int idPropietario = 0;
    int idInquilino = 0;
    QString inicio;      // start date, short text
    QString fin;         // DisplayFechaFinContrato
    QString propietario;
    QString inquilino;
    QString descripcionInterna;
    QString mailInquilino;
    QString mailPropietario;
    std::optional<Importe> deudaInquilino;   // when tenants' debts were analysed
    std::optional<Importe> deudaPropietario; // when owners' debts were analysed
    Importe proxMontoAlquiler;
    Importe porcComision;
    Importe montoComision;
    Importe gastosFijos;
    std::optional<Importe> topeFacturable;  // none when 0
    int sigNroPago = 0;
    QString duracion;    // DisplayDuracionContrato
};

// The debt per contract run. The contracts of the filter are read in one
// query and everything their debts need in the payment engine's batch load;
// then each turn of the event loop computes a slice of contracts, so the
// window keeps responding and "Detener" stops before the next slice. Nothing
// is written.
class AnalisisDeudaPorAlquiler : public QObject
{
    Q_OBJECT
public:
    AnalisisDeudaPorAlquiler(Conexion *conexion, QObject *parent = nullptr);

    // Reads the contracts and prepares the run (throws on a read failure);
    // with `propietarios` the debts to their owners are computed here, all
    // contracts at once.
    void Preparar(const TFiltroAlquileres &filtro, bool inquilinos, bool propietarios);
    // Starts computing at the next turn of the event loop.
    void Iniciar();
    // Computes every remaining contract now (benchmarks, tests).
    void CalcularTodo();
    void Detener() { m_detener = true; }
    bool EnCurso() const { return m_enCurso; }
    bool Detenido() const { return m_detener; }
    // Why the run stopped on its own (empty when it did not).
    QString Error() const { return m_error; }
    void SetTamanioTanda(int contratos) { m_tanda = qMax(1, contratos); }

    int Cantidad() const { return int(m_ids.size()); }
    const QList<FilaDeudaPorAlquiler> &Filas() const { return m_filas; }
    Importe TotalInquilinos() const { return m_totalInquilinos; }
    Importe TotalPropietarios() const { return m_totalPropietarios; }

signals:
    void Avance(int hechos, int total);
    void Terminado(bool detenido);

private:
    void tanda();
    void calcularSiguiente();

    Conexion *m_conexion = nullptr;
    bool m_inquilinos = true;
    bool m_propietarios = false;
    QHash<int, DeudaPropietarioDeContrato> m_deudasPropietarios; // by idAlquiler, without their months
    QList<int> m_ids;                         // in list order
    QList<FilaDeudaPorAlquiler> m_base;       // list columns, in list order
    QHash<int, ContratoParaDeuda> m_contratos; // by idAlquiler
    QList<FilaDeudaPorAlquiler> m_filas;      // computed
    Importe m_totalInquilinos;
    Importe m_totalPropietarios;
    QDate m_hoy;
    int m_tanda = 50;
    bool m_enCurso = false;
    bool m_detener = false;
    QString m_error;
};

// The print of the list as shown.
class TFImpresionDeudasXAlquiler : public TQBaseImp
{
public:
    explicit TFImpresionDeudasXAlquiler(const QList<FilaDeudaPorAlquiler> &filas);
    void SetDeudaTotal(const QString &total);

private:
    QList<FilaDeudaPorAlquiler> m_filas;
};

// "Detalle de deuda por alquiler": the debts of the filtered contracts, on
// request, with stop; details, print and debt notices to every tenant in debt.
class TFDeudaPorAlquiler : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFDeudaPorAlquiler(QWidget *parent = nullptr);
    ~TFDeudaPorAlquiler() override;

    TFiltroAlquileres Filtro;
    QCheckBox *CBIncluirInquilinos = nullptr;
    QCheckBox *CBIncluirPropietarios = nullptr;
    QCheckBox *CBSoloInquilinosConDeuda = nullptr;
    QCheckBox *CBSoloPropietariosConDeuda = nullptr;
    QLabel *LProcesados = nullptr;
    QLabel *LDeudaProp = nullptr;
    QLabel *LEstado = nullptr;      // "Proceso detenido"
    QProgressBar *GProgreso = nullptr;
    QToolButton *BDetener = nullptr;
    QAction *ADetenerProceso = nullptr;
    QAction *ADetalleDeudaInquilino = nullptr;
    QAction *AVerDetalleDeudaAlPropietario = nullptr;
    QAction *AVerAlquiler = nullptr;
    QAction *AAvisoDeudaMail = nullptr;
    QAction *AAvisoDeudaWhatsApp = nullptr;

    // A run or a notice run is going on (the window does not close meanwhile).
    bool TareaEnCurso() const;
    const QList<FilaDeudaPorAlquiler> &Filas() const { return m_filas; }
    // The rows shown (the "only with debt" boxes applied).
    QList<FilaDeudaPorAlquiler> FilasVisibles() const;
    // Runs the analysis on `filtro` without asking (the filter dialog and the
    // question are AProcesarExecute's).
    bool Analizar(const TFiltroAlquileres &filtro);
    AvisosMasivos *Avisos() const { return m_avisos; }

public slots:
    void AProcesarExecute() override;
    void AImprimirExecute() override;
    void AConfigurarInformeExecute() override;
    void ADetenerProcesoExecute();
    void ADetalleDeudaInquilinoExecute();
    void AVerDetalleDeudaAlPropietarioExecute();
    void AVerAlquilerExecute();
    void AEnviarAvisoDeDeudaMasivoMailExecute();
    void AEnviarAvisoDeDeudaMasivoWhatsAppExecute();

signals:
    void AnalisisTerminado();
    void AvisosTerminados();

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void mostrarFilas();
    void mostrarColumnas();
    void avisos(bool porMail);
    int idAlquilerActual() const;
    const FilaDeudaPorAlquiler *filaActual() const;
    QList<FilaDeudaPorAlquiler> m_filas;
    Importe m_totalInquilinos;
    Importe m_totalPropietarios;
    QPointer<AnalisisDeudaPorAlquiler> m_analisis;
    QPointer<AvisosMasivos> m_avisos;
};
