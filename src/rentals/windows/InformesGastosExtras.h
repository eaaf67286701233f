#pragma once
#include "FrameWork/windows/ClaveDelEditor.h"
#include "plataforma/GrabacionUnica.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "rentals/engine/GastosExtras.h"
#include "rentals/interface/RegistroAlquileres.h"

class Conexion;
class QComboBox;
class QHBoxLayout;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;

// The report windows share the kind chooser ("Tipo de gasto:", -1 " -- TODOS --"
// and every generic kind), the total of `monto` and the payments console on
// double-click.
class TFInformeGastosExtrasBase : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFInformeGastosExtrasBase(QWidget *parent = nullptr);

    Dataset qGastos;
    TDBTarvoLookupComboBox *DBLGasto = nullptr; // "Tipo de gasto:"
    QAction *AVerContrato = nullptr;

    int IdGastoFijoGenerico() const;

public slots:
    void AVerContratoExecute();

protected:
    void FormCreate() override;
    void qInformeAfterOpen() override;
    // Puts a filter control in the bar over the grid.
    void AgregarControl(const QString &rotulo, QWidget *control);

private:
    QHBoxLayout *m_fila = nullptr;
};

// "Listado de gastos extras cobrados": the charge lines of the paid tenant
// payments of a date range.
class TFInformeGastosExtrasCobrados : public TFInformeGastosExtrasBase
{
    Q_OBJECT
public:
    explicit TFInformeGastosExtrasCobrados(QWidget *parent = nullptr);

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;

protected:
    void FormCreate() override;
};

// "Listado de gastos extras a cobrar": the fixed expenses that apply in a
// chosen month to properties with a running contract, with the mass
// adjustment of a kind's amounts.
class TFInformeGastosExtrasACobrar : public TFInformeGastosExtrasBase
{
    Q_OBJECT
public:
    explicit TFInformeGastosExtrasACobrar(QWidget *parent = nullptr);

    QComboBox *CMes = nullptr;      // "Mes:"
    QAction *AAjusteMasivo = nullptr; // "Ajuste masivo de precios"

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AAjusteMasivoExecute();

protected:
    void FormCreate() override;
};

// "Ajuste masivo de Gastos Fijos": raises or lowers by a percentage the
// amount of every fixed expense of one kind of the agency.
class TFAjusteMasivoGF : public TFDialogoBaseMDI, public ClaveDelEditor
{
    Q_OBJECT
public:
    explicit TFAjusteMasivoGF(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion);

    Dataset qGastos;
    TDBTarvoLookupComboBox *DBLGasto = nullptr; // "Tipo de gasto:"
    TTarvoFloatEdit *FEAjuste = nullptr;        // "% de ajuste:"
    int Modificados() const { return m_modificados; }
    // After OK: the adjustment had been applied by an earlier attempt whose
    // answer was lost, as it was or changed since; the dialog said so.
    bool GrabadoAntes() const { return GrabadaPorUnIntentoAnterior(m_grabacion); }

public slots:
    void AAceptarExecute() override;

private:
    Conexion *m_conexion = nullptr;
    int m_modificados = 0;
    // What each attempt changed, for a change typed after one of unknown
    // outcome.
    GastosExtras::AjustesHechos m_ajustesHechos;
};
