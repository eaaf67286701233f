#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "properties/engine/FiltroInmuebles.h"
#include "properties/interface/RegistroPropiedades.h"

#include <QDate>
#include <QIcon>
#include <memory>

class QToolBar;
class QToolButton;
class TAccionesListaInmuebles;
class TFInmuebleABM;

// The agency's properties: code, type, address, owner and state, narrowed by
// a property filter ("Filtrar": type, operation, bedrooms, place, state,
// owner, currency, price range, published, featured, archived included,
// eligible for bank credit), every value bound. Adds, modifies, shows and
// clones properties through the property editor (TFInmuebleABM). The main
// menu's presets give the state shown (FiltroEstadoInmuebles), whether only
// the properties published on the web are listed (VerInmueblesPublicados)
// and whether the filter opens first (AbrirFiltroInmuebles). The rows are
// read again when another window announces a change of properties (a
// contract saved), keeping the current one.
class TFInmueblesABM : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFInmueblesABM(QWidget *parent = nullptr);

    QAction *AVerDetalles = nullptr; // "Ver Detalles" (also a double click)
    QAction *AFiltrar = nullptr;     // "Filtrar"
    QToolButton *TB_Filtrar = nullptr;
    QAction *AClonar = nullptr;      // "Clonar inmueble ( sólo datos básicos )"
    TAccionesListaInmuebles *Acciones = nullptr; // the popup entries of state changes
    QToolButton *TB_VerDetalles = nullptr;
    QToolButton *TB_Clonar = nullptr;
    // The list with each property's description, from the filter in force.
    QAction *AImprimirConDescripcion = nullptr;
    // "Re ingresar inmueble": the re-entry window on the current property.
    QAction *AReIngresar = nullptr;
    // The portal bar ("Red Vardelia"), shown when the list was opened for the
    // properties published on the web.
    QToolBar *TBRedVardelia = nullptr;
    QAction *ARedVardelia = nullptr;

    // The address as the list shows it: the street alone without a floor,
    // else street, number (4 characters), floor (2) and flat (3), at most 79.
    static QString DireccionCompuesta(const QString &direccion, const QString &numero, const QString &piso,
                                      const QString &dpto);
    // Days from the property's entry to today; 0 for the operations that do
    // not count them (6 and 7) and without an entry date.
    static QVariant DiasDeAlta(const QVariant &idOperacion, const QVariant &fechaIngreso, const QDate &hoy);
    // The state icon: available, archived, any other state.
    static QIcon IconoEstado(int idEstado);
    // The title after each refresh.
    QString Titulo() const;
    // The design columns (the state icon first).
    static QList<ColumnaModelo> ColumnasDeDisenio();
    // The user's columns, when the agency keeps its own layout of this list:
    // the state icon, then the visible configured columns in their order,
    // with their caption and width. Only columns of the list's query; without
    // any usable row the design columns stay.
    void AplicarConfiguracionColumnas();

    // The filter in force.
    const TFiltroInmuebles &Filtro() const { return m_filtro; }
    void SetFiltro(const TFiltroInmuebles &filtro);

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;
    void AProcesarExecute() override;
    void AConfigurarABMExecute() override;
    void AVerDetallesExecute();
    void AClonarExecute();
    // Opens "Filtrar Inmuebles" on the filter in force; on OK lists again.
    void AFiltrarExecute();
    // "Imprimir": the rows as listed, in the agency's list format (1 or 2).
    void AImprimirExecute() override;
    void AImprimirConDescripcionExecute();
    void AReIngresarExecute();

public:
    void AplicarPermisos() override;

protected:
    void FormCreate() override;
    void QTablaAfterOpen() override;
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TFInmuebleABM> abrirEditor(const QString &modo, int idInmueble, int idClonado = 0);
    void asignarFiltro();
    bool modificar();
    int idActual() const;
    // A property changed in another window: the rows are read again, the
    // current property kept, once the announcing window is done.
    void programarRefresco();
    void refrescarConservandoFila();

    TFiltroInmuebles m_filtro;
    bool m_abrirFiltro = false;
    int m_estadoAlAbrir = -1; // the state preset the list was opened with
    QDate m_hoy;
    bool m_ordenando = false;
    bool m_releida = true; // the rows were read again since the last sort by owner
    bool m_refrescoPendiente = false;
};
