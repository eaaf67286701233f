#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/windows/FormBaseInforme.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QHash>

class Conexion;
class QComboBox;
class QLabel;
class TTarvoFloatEdit;

// The asking prices of the agency's property operations and their current
// price, shared by the price list and the mass adjustment.
namespace PreciosInmuebles {

// The rows of the operations matching the filter: property, type, state,
// currency, operation, address parts (`calle`, `numero`, `piso`, `dpto`), `PrecioOriginal` (the stored asking
// price) and `montoPaso` (for a rent, the amount of the step of the active
// contract in force at its next payment). With the search marker when
// `conBusqueda`. Parameters: those of AsignarFiltro.
QString Consulta(bool conBusqueda);
void AsignarFiltro(Dataset &q, const TFiltroInmuebles &filtro, int idEmpresa);

// "direccion" alone when the floor is blank, else with " - Nro:", " Piso:"
// and " Dto:" (3, 2 and 3 characters).
QString Direccion(const QVariant &direccion, const QVariant &numero, const QVariant &piso, const QVariant &dpto);

// The balances of the agency's sales in progress (neither deeded nor
// cancelled), by property: the generated balance of each sale's last price
// adjustment. Empty while the sales are not in the database.
QHash<int, Importe> SaldosDeVentas(Conexion &c, int idEmpresa);

// The current price of an operation: a rent adds the step in force to its
// price; a sale or financed sale with a sale in progress takes that sale's
// last balance; anything else keeps its price.
Importe PrecioActual(int idOperacion, const Importe &precio, const QVariant &montoPaso, int idInmueble,
                     const QHash<int, Importe> &saldos);

// One step of the mass adjustment of one row: `porcentaje` percent of the
// base (current or final price), rounded to four decimals, is added to the
// final price (exactly) and to the shown adjustment (whole units).
struct Ajuste {
    Importe actual;
    Importe ajuste;
    Importe final;
};
void AplicarPorcentaje(Ajuste &a, const Importe &porcentaje, bool sobreFinal);
}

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
};
