#pragma once
#include "FrameWork/windows/FormBaseInforme.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QVariant>

class Conexion;
class Dataset;

class QAction;
class QComboBox;

// The period a settlement row covers ("Marzo de 2024", "Enero ... Marzo de
// 2024"), from its mesLiquidado, anioLiquidado, mesLiquidadoHasta and
// anioLiquidadoHasta.
QVariant PeriodoLiquidacionDeFila(const Dataset &q);

// Asks "¿ Realmente desea ELIMINAR la liquidación seleccionada ?" and deletes
// the settlement with everything it generated; a refusal is shown. True when
// deleted, with the notice to show once the caller's list is reloaded.
bool EliminarLiquidacionConPreguntas(Conexion &c, int idLiquidacion, QString &aviso);

// "Liquidaciones a Propietarios": the agency's owner settlements between two
// dates, of one owner or all, newest first, with their total. New ones are
// made in the settlement editor; a row opens read-only; a settlement is
// deleted with everything it generated.
class TFLiquidacionesPropietarios : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFLiquidacionesPropietarios(QWidget *parent = nullptr);

    QComboBox *CBPropietario = nullptr; // "  -- TODOS --" or one owner
    QAction *ANuevaLiquidacion = nullptr;
    QAction *AVerDetalles = nullptr;
    QAction *AEliminar = nullptr;

public slots:
    void AProcesarExecute() override;
    void AConfigurarInformeExecute() override;
    void ANuevaLiquidacionExecute();
    void AVerDetallesExecute();
    void AEliminarExecute();

protected:
    void FormShow() override;
    void qInformeAfterOpen() override;

private:
    void cargarPropietarios();
};
