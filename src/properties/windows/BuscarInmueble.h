#pragma once
#include "FrameWork/windows/FormBaseBuscar.h"
#include "properties/engine/FiltroInmuebles.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassInmueble.h"
#include "shell/kit/VentanasRegistradas.h"
#include "properties/interface/RegistroPropiedades.h"

class QMenu;
class QToolButton;

// The system's property picker and the look-up of a property by its code.
// Shown modally it lists the agency's properties that are not archived
// (unless IncluirArchivados), one
// row per operation offered, narrowed by a property filter (type, place,
// owner, state, operation, currency, bedrooms, price range, amenities and
// dynamic attributes) and by the text typed; on OK Inmueble holds the chosen
// property and GetIdOperacion the operation of the chosen row. Without being
// shown, BuscarPorCodigo finds a property by its code.
//
// Every filter value and the typed text travel as bound values. Each dynamic
// attribute condition is one EXISTS over the property's attribute values;
// all of them must hold (AND), and every other condition of the search applies
// as well, the agency's first.
//
// Set-up: AplicarFiltroPorDefecto or AplicarFiltro first (then SetOperacion,
// SetEstado, FiltrarOperacionesDeVenta, HabilitarEnvioWhatsApp as needed).
class TFBuscarInmueble : public TFFormBaseBuscar, public ITFBuscarInmueble
{
    Q_OBJECT
public:
    explicit TFBuscarInmueble(QWidget *parent = nullptr);

    // The chosen or found property; lives as long as the window.
    TInmueble Inmueble{nullptr, EmpresaDeTrabajo()};

    // The default filter: every value meaning any, the available state.
    static TFiltroInmuebles FiltroPorDefecto();

    // ITFBuscarInmueble
    void AplicarFiltroPorDefecto() override;
    void AplicarFiltro(const TFiltroInmuebles &filtro) override;
    void SetOperacion(int idOperacion) override;
    void SetEstado(int idEstado) override;
    bool BuscarPorCodigo(const QString &codigo, int idEstado, const QString &modo) override;
    int GetIdOperacion() const override { return m_idOperacion; }
    const TInmueble &InmuebleElegido() const override { return Inmueble; }
    // Lists only the rows of the kinds of sale.
    void FiltrarOperacionesDeVenta() override;

    // Lists (and finds by code) archived properties too (re-entry).
    void IncluirArchivados(bool incluir) { m_incluirArchivados = incluir; }
    // Shows "Enviar ficha Web por WhatsApp", addressed to this person.
    void HabilitarEnvioWhatsApp(const QString &nombre, const QString &celular) override;
    const TFiltroInmuebles &Filtro() const { return m_filtro; }

    // Design
    QToolButton *BBAddProp = nullptr;          // "Agregar inmueble"
    QMenu *PopupMenu = nullptr;
    QAction *ASeleccionar = nullptr;           // "Seleccionar Inmueble"
    QAction *AVerDetalles = nullptr;           // "Ver Detalles"
    QAction *N1 = nullptr;                     // separator
    QAction *EnviarfichawebporWhatsApp1 = nullptr;

public slots:
    // Chooses the current row: Inmueble loaded, its operation kept, OK.
    void AAceptarExecute() override;
    void AConfigurarBusquedaExecute() override;
    void AbrirTabla(const CondicionSql &filtro) override;
    void AverDetallesExecute();
    // Asks, adds a property through the editor and lists it by its address.
    void AAgregarExecute();
    void AEnviarPorWhatsAppExecute();

private:
    void asignarParametros(Dataset &q) const;

    TFiltroInmuebles m_filtro;
    CondicionSql m_atributos;       // the attribute conditions, with their values
    int m_idOperacion = -1;
    bool m_soloVentas = false;
    bool m_incluirArchivados = false;
    QString m_nombreWhatsApp;
    QString m_celularWhatsApp;
};

// The dynamic-attribute conditions of a filter: one
// EXISTS (... idAtributoDinamico = :atrN AND <value condition>) per condition,
// joined by AND inside parentheses, with the values bound ("(0=0)" when there
// is none). Text values match as the searches do (case and accents ignored,
// the typed text taken literally); whole numbers and yes/no exactly; amounts
// and ranges require only that the property has the attribute.
CondicionSql CondicionAtributos(const TFiltroInmuebles::ListaAtributos &atributos, const QString &aliasInmueble);
