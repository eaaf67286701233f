#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/ListasDelContrato.h"
#include "plataforma/GrabacionUnica.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QVariant>

class Conexion;
class Parametros;
class QGroupBox;
class QLineEdit;

// The last receipt numbers issued by a series (tenant receipts and owner
// settlements), edited by hand for the agency or for one collecting entity.
// An empty value switches the series off.
class TFModificarNumerosRecibos : public TFDialogoBaseMDI, public ITFModificarNumerosRecibos
{
    Q_OBJECT
public:
    explicit TFModificarNumerosRecibos(QWidget *parent = nullptr);

    // Design ("Recibos" page)
    QGroupBox *GBRecibos = nullptr;       // "Ultimo número generado de Recibo X"
    QLineEdit *ESucursalInq = nullptr;    // "Número de Sucursal:"
    QLineEdit *EReciboInq = nullptr;      // "Número de Recibo:"
    QGroupBox *GBLiquidaciones = nullptr; // "Ultimo número generado de Liquidación X"
    QLineEdit *ESucursalProp = nullptr;
    QLineEdit *EReciboProp = nullptr;

    void SetConexion(Conexion *conexion) override { m_conexion = conexion; }
    // The agency's counters.
    void EditarNumerosEmpresa() override;
    // A collecting entity's counters.
    void EditarNumerosRecaudadora(int idRecaudadora) override;

    // The highest number issued with the branch in the series' receipts
    // (tenant receipts: payments, payments on account and current-account
    // movements; owner: owner payments), 0 when none.
    static qint64 UltimoNumeroEmitido(Conexion &c, bool inquilinos, int sucursal, int idRecaudadora);

public slots:
    // Writes the four counters in one transaction (the right to change the
    // agency's settings is required); warns first when a counter goes below
    // the highest number already issued.
    void AAceptarExecute() override;

private:
    void cargar(const QString &sql, const Parametros &p);
    Conexion &conexion() const;

    Conexion *m_conexion = nullptr;
    int m_idRecaudadora = 0; // 0: the agency
    int m_idParametro = 0;
    NumerosDeRecibos m_leidos; // the counters as read, for the save's condition
    // Kept while a save's outcome is unknown: a repeat is not refused as
    // another desk's change.
    GrabacionUnica m_grabacion;
};
