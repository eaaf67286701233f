#pragma once
#include "FrameWork/windows/BaseImpInformes.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "owners/interface/RegistroPropietarios.h"
#include "plataforma/Importe.h"

#include <QHash>

class QAction;
class QLabel;
class QToolButton;

// "Liquidación de honorarios": the agency's fee invoices to owners dated in
// a range, newest number first, with total, count and average. New invoices
// are made in the fee invoicing editor; a row opens read-only; an invoice
// is deleted and its owner payments become invoiceable again.
class TFFacturacionPropietarios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFFacturacionPropietarios(QWidget *parent = nullptr);

    QAction *ANuevaFacturacion = nullptr;
    QAction *AVerDetalle = nullptr;
    QAction *AEliminar = nullptr;
    QAction *AWebAfip = nullptr;   // "Ir a la Web de AFIP ( facturación electrónica) "
    QLabel *lbCantidad = nullptr;  // "Cantidad:"
    QLabel *lbPromedio = nullptr;  // "Promedio:"

    // The address of the tax authority's web login: setting UrlWebAFIP of
    // section [AFIP] of the installation file.
    static QString DireccionWebAfip();

public slots:
    void AProcesarExecute() override;
    void AImprimirExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaFacturacionExecute();
    void AVerDetalleExecute();
    void AEliminarExecute();
    void AWebAfipExecute();

protected:
    void FormShow() override;
    void qInformeAfterOpen() override;

private:
    // Each listed invoice's total as its detail shows it: the sum of its
    // fees in cents (TotalesDeFacturasHonorarios), read on every opening.
    QHash<int, Importe> m_totales;
};

// The list print of the fee invoices shown.
class TFFacturacionPropietariosImp : public TQBaseImpInformes
{
public:
    explicit TFFacturacionPropietariosImp(const Dataset &facturas);
};
