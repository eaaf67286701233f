#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "agenda/engine/InformesAgenda.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;

// The management reports of the agenda's menu, report windows of the base
// TFFormBaseInforme: grid search, spreadsheet export, refresh. They only
// read; their rows open the person editor, the property editor, the
// property's follow-up notes and a person's current account.

// Follow-up notes of persons or of properties by state ("Activo" at start,
// "-- Todos --" for every state), newest first, written in the state's
// colour: green active, red finished, blue archived.
class TFInformeSeguimientosBase : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeSeguimientosBase(QWidget *parent = nullptr);
    QComboBox *CBEstado = nullptr;
    int EstadoElegido() const;

public slots:
    void AProcesarExecute() override;
    void AImprimirExecute() override;

protected:
    void FormCreate() override;
};

class TFInformeSeguimientosPersonas : public TFInformeSeguimientosBase
{
    Q_OBJECT
public:
    explicit TFInformeSeguimientosPersonas(QWidget *parent = nullptr);
    QAction *AVerDetalles = nullptr; // "Ver detalles"

public slots:
    void AConfigurarInformeExecute() override;
    void AVerDetallesExecute();
};

class TFInformeSeguimientosInmuebles : public TFInformeSeguimientosBase
{
    Q_OBJECT
public:
    explicit TFInformeSeguimientosInmuebles(QWidget *parent = nullptr);
    QAction *AVerDetalles = nullptr;  // "Ver detalles del seguimiento"
    QAction *AVerInmueble = nullptr;  // "Ver detalles del inmueble"

public slots:
    void AConfigurarInformeExecute() override;
    void AVerDetallesExecute();
    void AVerInmuebleExecute();
    void AModificarInmuebleExecute();
};

// "Listado de los mejores propietarios por recaudación": owners ranked by the
// administration fee on the rent collected for them, one line per owner and
// currency, with the totals per currency.
class TFInformeMejoresPropietarios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeMejoresPropietarios(QWidget *parent = nullptr);
    QCheckBox *CBConsideraFechas = nullptr; // "Analizar considerando rango de fechas:"
    QLabel *LCantidad = nullptr;            // "Cantidad:"
    QLabel *LTotal = nullptr;               // "Total:"
    QLabel *LPromedio = nullptr;            // "Promedio:"
    const QList<FilaRankingPropietario> &Filas() const { return m_filas; }
    void CalcularTotales();

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AImprimirExecute() override;

protected:
    void FormCreate() override;
    void qInformeAfterOpen() override;

private:
    QList<FilaRankingPropietario> m_filas;
    bool m_agrupando = false;
};

// "Informe de saldos de movimientos extra de dinero por persona": persons
// whose current account outside consortia does not net to zero.
class TFInformeCtaCtes : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeCtaCtes(QWidget *parent = nullptr);
    QAction *AVerDetalles = nullptr; // "Ver detalles de la cta. cte."
    QAction *AVerPersona = nullptr;  // "Ver detalles de la persona"

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AImprimirExecute() override;
    void AVerDetallesExecute();
    void AVerPersonaExecute();
};

// "Listado de mails enviados desde Vardelia": the mails the system sent in
// the date range (the current month at start).
class TFEnviosDeMails : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFEnviosDeMails(QWidget *parent = nullptr);

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void AImprimirExecute() override;

protected:
    void FormCreate() override;
};
