#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/engine/PreciosInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QHash>

class Conexion;
class QComboBox;
class QLabel;
class TTarvoFloatEdit;

// "Listado de precios vigentes por inmueble": each property and operation with
// its asking price and its current price, narrowed by the property filter;
// opens the property and the mass price adjustment.
class TFListaDePreciosInmuebles : public TFFormBaseInforme
{
    Q_OBJECT
public:
    explicit TFListaDePreciosInmuebles(QWidget *parent = nullptr);

    TFiltroInmuebles Filtro;
    QAction *AFiltrar = nullptr;           // "Filtrar"
    QAction *AVerDetalles = nullptr;       // "Detalle del inmueble"
    QAction *AAjustesDePrecios = nullptr;  // "Ajuste masivo de precios"

public slots:
    void AConfigurarInformeExecute() override;
    void AProcesarExecute() override;
    void AFiltrarExecute();
    void AVerDetallesExecute();
    void AAjustesDePreciosExecute();

protected:
    void qInformeAfterOpen() override;

private:
    QHash<int, Importe> m_saldos;
};

// "Ajuste masivo de precios": raises or lowers by a percentage the prices of
// the available properties matching a filter; the adjustment can be repeated
// or undone on screen and is written in one transaction on confirming.
class TFAjustesPreciosInmuebles : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFAjustesPreciosInmuebles(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Copies the filter (only available properties, whatever it says) and loads the rows.
    void SetFiltro(const TFiltroInmuebles &filtro);

    TTarvoFloatEdit *FEAjuste = nullptr; // the percentage
    QComboBox *CAplicar = nullptr;       // "Precio Actual", "Precio Final"
    QAction *AAplicarAjuste = nullptr;   // "Aplicar Ajuste"
    QAction *AReset = nullptr;           // "Reset"
    TDBSortGrid *DBSGAjustes = nullptr;
    QLabel *PSinRegistros = nullptr;     // "No se encontraron registros"
    Dataset qAjustes;                    // filled by hand; nothing is written through it

    // The number of prices the last confirmation changed.
    int PreciosModificados() const { return m_modificados; }

public slots:
    void AAplicarAjusteExecute();
    void AResetExecute();
    // "Confirmar Ajustes de precios".
    void AAceptarExecute() override;

private:
    Conexion &conexion() const;
    void mostrar();
    Conexion *m_conexion = nullptr;
    TFiltroInmuebles m_filtro;
    int m_modificados = 0;
    // Kept while a save's outcome is unknown: the adjustment is not applied twice.
    GrabacionUnica m_grabacion;
};
