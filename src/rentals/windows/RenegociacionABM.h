#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <QStringList>

#include <functional>

class Conexion;
class QDateEdit;
class QGroupBox;
class QLabel;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoMemo;

// "Nueva Negociación": the new economic terms of a contract (date, price,
// commission, billable cap, remarks). The caller reads the date, MFEPrecio,
// the currency, FEComision, MFETopeActual, FEPorcAFacturar and the remarks
// after OK, or, with SetGrabar, saves them before the dialog closes.
class TFRenegociacionABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFRenegociacionABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Mode "A": today, the agency's commission, invoiced share and cap; the
    // cap group shows only when `aplicaTope`. The currency is the contract's.
    void Inicializar(const QString &modo, int idMoneda, bool aplicaTope);
    // The lines of the failed rules; empty when the terms are good.
    QStringList Validar() const;
    // "Aceptar" saves the terms through `grabar` once they are good, and the
    // dialog closes only when it answers true: a save that failed (its answer
    // lost, another desk's change) has said why, and the dialog stays open
    // with what was typed for the next try.
    void SetGrabar(std::function<bool()> grabar) { m_grabar = std::move(grabar); }

    QDate Fecha() const;
    QString Observaciones() const;
    int IdMoneda() const;
    bool AplicaTope() const { return m_aplicaTope; }

    QDateEdit *DTPFecha = nullptr;
    TTarvoFloatEdit *MFEPrecio = nullptr;
    Dataset qMonedas;
    TDBTarvoLookupComboBox *DBLMoneda = nullptr;
    TTarvoFloatEdit *FEComision = nullptr;
    QLabel *LMontoComision = nullptr;
    TTarvoMemo *MObs = nullptr;
    QGroupBox *GBTope = nullptr;
    QLabel *LTope = nullptr;             // "Tope a Facturar:" the agency's cap
    TTarvoFloatEdit *MFETopeActual = nullptr;
    TTarvoFloatEdit *FEPorcAFacturar = nullptr; // kept hidden
    QLabel *LMontoAFacturar = nullptr;           // kept hidden

public slots:
    void AAceptarExecute() override;

private:
    void CalcularComision();
    Conexion *m_conexion = nullptr;
    bool m_aplicaTope = false;
    std::function<bool()> m_grabar;
};
