#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "consortia/engine/DeudasConsorcios.h"
#include "plataforma/Dataset.h"

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class TDBSortGrid;
class TDBTarvoLookupComboBox;

// Opens the account of a unit without its payment code; an error while
// opening it closes only that window.
void AbrirCuentaUnidad(QWidget *padre, Conexion *conexion, int idUnidadFuncional);

// "Deudas de consorcios": the units of each consortium's last settlement
// that owe money today, with the total. The analysis runs when a consortium
// is chosen or "Procesar" is pressed (after a question), a few units at a
// time, and "Detener" stops it between two units keeping the rows found.
class TFDeudasDeConsorcios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFDeudasDeConsorcios(QWidget *parent = nullptr);
    ~TFDeudasDeConsorcios() override;

    // Starts the analysis of the chosen consortium without asking.
    void Analizar();
    bool EnCurso() const;
    // Stops the analysis between two units.
    void Detener();

    Dataset qConsorcios;
    TDBTarvoLookupComboBox *DBLConsorcios = nullptr;
    QLabel *LDeudaTotal = nullptr;
    QLabel *LEstado = nullptr;
    QProgressBar *PBAnalisis = nullptr;
    QAction *ADetener = nullptr, *AVerDetalles = nullptr;

public slots:
    // Asks and analyses.
    void AProcesarExecute() override;
    void AVerDetallesExecute();

protected:
    void FormShow() override;
    void qInformeAfterOpen() override;

private:
    void paso();
    void terminar(bool detenido);
    int consorcioElegido() const;

    AnalisisDeudasConsorcios m_analisis;
    QTimer *m_temporizador = nullptr;
    bool m_detener = false;
    bool m_enCurso = false;
};

// "Detalle de pagos de consorcios": the unit payments and the consortium
// current-account credits recorded between two dates, of one consortium or
// all.
class TFDetallePagosConsorcios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFDetallePagosConsorcios(QWidget *parent = nullptr);

    Dataset qConsorcios;
    TDBTarvoLookupComboBox *DBLConsorcios = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AVerDetallesExecute();

protected:
    void qInformeAfterOpen() override;
};

// "Pagos de la liquidación": the payments of every debit of one settlement,
// by date, with their export.
class TFPagosDeLiquidacionCO : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFPagosDeLiquidacionCO(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // `liquidacion`: the month name + " - " + year. False (the error shown)
    // when the payments cannot be read.
    bool Inicializar(int idLiquidacion, const QString &consorcio, const QString &liquidacion);
    // Writes the spreadsheet; false when nothing was written.
    bool Exportar(const QString &archivo);

    Dataset qPagos;
    TDBSortGrid *DBGPagos = nullptr;
    QLabel *LConsorcio = nullptr, *LLiquidacion = nullptr, *LTotal = nullptr;
    QAction *AExportar = nullptr;

public slots:
    void AExportarExecute();

private:
    Conexion *m_conexion = nullptr;
    QString m_consorcio;
    QString m_liquidacion;
};
