#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "rentals/interface/RegistroAlquileres.h"

class QComboBox;
class QGroupBox;

// "Liquidaciones de alquileres temporarios": the short-stay owner
// settlements of a date range, of every owner or of one, with their total.
// From it a new settlement is made, one is shown in detail (and printed
// there) and one is deleted (with the delete right of the rentals module;
// never one inside a cash closing). Settlements are not modified.
class TFLiquidacionesAlqTmp : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFLiquidacionesAlqTmp(QWidget *parent = nullptr);

    int IdLiquidacionActual() const;
    // The settlement in detail, keeping the list's position.
    void VerLiquidacion(int idLiquidacion);

    QGroupBox *GBPropietario = nullptr;
    QComboBox *DBLPropietarios = nullptr; // "  -- TODOS --" (-1) and the owners
    Dataset *qPropietarios = nullptr;

    QAction *ANuevaLiquidacion = nullptr;
    QAction *AVerDetalleLiquidacion = nullptr;
    QAction *AModificarLiquidacion = nullptr;
    QAction *AEliminarLiquidacion = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaLiquidacionExecute();
    void AVerDetalleLiquidacionExecute();
    void AModificarLiquidacionExecute();
    void AEliminarLiquidacionExecute();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void cargarPropietarios();
    int propietarioElegido() const;
    bool m_listo = false;
};
