#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

class Conexion;
class QCheckBox;
class QLabel;
class QTabWidget;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoLabelButton;

// "Filtrar Inmuebles": edits the common part of a property filter (type,
// operation, bedrooms, place, state, owner, currency, price range and the
// list options) and hands it back. The caller calls SetFiltro with its
// record, shows the dialog and, after OK, copies Filtro over its record; the
// fields the dialog does not show (alternative types, attributes, amenities)
// pass through unchanged. Every list starts with its row meaning any (-1;
// the operation list also offers -2, any kind of sale).
class TFFiltrosInmuebles : public TFDialogoBaseMDI, public ITFFiltrosInmuebles
{
    Q_OBJECT
public:
    explicit TFFiltrosInmuebles(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // Copies the record and shows it.
    void SetFiltro(const TFiltroInmuebles &filtro) override;
    TFiltroInmuebles FiltroElegido() const override { return Filtro; }
    // The dialog's copy of the record, read after OK.
    TFiltroInmuebles Filtro;

    Dataset qTipos, qOperaciones, qDormitorios, qPaises, qProvincias, qLocalidades, qBarrios, qEstados,
        qPropietarios, qMonedas;

    // Design
    QTabWidget *PCFiltros = nullptr; // "Filtros básicos", "Precio", "Más opciones"
    TDBTarvoLookupComboBox *DBLTipo = nullptr;
    TDBTarvoLookupComboBox *DBLOperacion = nullptr;
    TDBTarvoLookupComboBox *DBLDormitorios = nullptr;
    TDBTarvoLookupComboBox *DBLPais = nullptr;
    TTarvoLabelButton *LMiZona = nullptr; // "mi zona"
    TDBTarvoLookupComboBox *DBLProvincia = nullptr;
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr;
    TDBTarvoLookupComboBox *DBLBarrio = nullptr;
    TDBTarvoLookupComboBox *DBLEstado = nullptr;
    TDBTarvoLookupComboBox *DBLPropietario = nullptr;
    TDBTarvoLookupComboBox *DBLMoneda = nullptr;
    QCheckBox *CBRangoPrecios = nullptr;  // "Indicar rango de precios"
    QLabel *LDesde = nullptr;
    QLabel *LHasta = nullptr;
    TTarvoFloatEdit *EPrecioDesde = nullptr;
    TTarvoFloatEdit *EPrecioHasta = nullptr;
    QCheckBox *CBPublicados = nullptr;    // "Ver solo inmuebles publicados en Internet"
    QCheckBox *CBDestacados = nullptr;    // "Ver solo inmuebles publicados como destacados"
    QCheckBox *CBArchivados = nullptr;    // "Incluir inmuebles archivados ( aparecerán en azul )"
    QCheckBox *CBAptoBanco = nullptr;     // "Ver solo inmuebles Apto Banco ( Créditos hipotecarios )"

public slots:
    // "Aplicar Filtros (F2)": the shown values into Filtro, then OK.
    void AAceptarExecute() override;
    // "mi zona": the agency's country, province and locality.
    void AMiZonaExecute();

protected:
    void FormCreate() override;

private:
    void abrirListas();
    void abrirProvincias();
    void abrirLocalidades();
    void abrirBarrios();
    static int clave(const TDBTarvoLookupComboBox *lista);

    Conexion *m_conexion = nullptr;
    bool m_abiertas = false;
};
