#pragma once
#include "FrameWork/windows/FormBaseMDI.h"
#include "cash_sales/engine/CajaAlquileres.h"

class Conexion;
class Dataset;
class QAction;
class QDateEdit;
class QMenu;
class QTabWidget;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TFDMCaja;

// "Caja Alquileres": for a period and a collecting entity, the money of the
// rentals: tenant collections, owner payments, settlements, current-account
// entries and exits, the agency's fees, each list with its totals per
// currency, and the net rental cash per currency both ways (against owner
// payments and against settlements). Each list exports to a spreadsheet and
// the summary prints. It owns its cash data module.
class TFCajaAlquileres : public TFFormBaseMDI
{
    Q_OBJECT
public:
    explicit TFCajaAlquileres(QWidget *parent = nullptr);
    ~TFCajaAlquileres() override;

    QDateEdit *dtpFechaDesde = nullptr;               // "Desde:"
    QDateEdit *dtpFechaHasta = nullptr;               // "Hasta:"
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr; // "Recaudadora:"
    QTabWidget *PCPaginas = nullptr;
    TDBSortGrid *DBSGPagosInquilinos = nullptr;
    TDBSortGrid *DBSGPagosAProp = nullptr;
    TDBSortGrid *DBSGLiquidaciones = nullptr;
    TDBSortGrid *DBSGEntradas = nullptr;
    TDBSortGrid *DBSGSalidas = nullptr;
    TDBSortGrid *DBSGHonorariosAlq = nullptr;
    TDBSortGrid *DBSGHonorariosLiq = nullptr;
    TDBSortGrid *DBSGTotalesAlq = nullptr;         // net against owner payments
    TDBSortGrid *DBSGTotalesLiquidacion = nullptr; // net against settlements

    QAction *AProcesar = nullptr;  // "Procesar"
    QAction *AImprimir = nullptr;  // "Imprimir"
    QAction *AExportar = nullptr;  // "Exportar a Excel"

    TFDMCaja *DM() const { return m_dm; }
    void SetConexion(Conexion *conexion);
    CajaAlquileres::Filtro FiltroActual() const;
    // The grid of the page shown.
    TDBSortGrid *GrillaActual() const;

public slots:
    void AProcesarExecute();
    void AImprimirExecute();

protected:
    void FormCreate() override;

private:
    TFDMCaja *m_dm = nullptr;
    bool m_creada = false;
    QList<TDBSortGrid *> m_grillas;
    QStringList m_titulos;
};
