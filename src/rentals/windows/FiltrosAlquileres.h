#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "rentals/engine/ListadoAlquileres.h"

class Conexion;
class QCheckBox;
class TDBTarvoLookupComboBox;
class TTarvoSpinEdit;

// "Filtros Alquileres": the filter of the contract list. The caller passes
// its filter with Inicializar and, after OK, copies Filtro back.
class TFFiltrosAlquileres : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFFiltrosAlquileres(QWidget *parent = nullptr);

    // The connection of the three look-ups (the main one unless set); before
    // Inicializar.
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Copies the filter and shows it; the months spin proposes the agency's
    // cantMesesAvisoVtoContrato.
    void Inicializar(const TFiltroAlquileres &filtro);

    TFiltroAlquileres Filtro;

    Dataset qPropietarios;
    Dataset qInquilinos;
    Dataset qRecaudadoras;
    TDBTarvoLookupComboBox *DBLPropietario = nullptr;
    TDBTarvoLookupComboBox *DBLInquilino = nullptr;
    TDBTarvoLookupComboBox *DBLRecaudadora = nullptr;
    QCheckBox *CBActivos = nullptr;
    QCheckBox *CBMeses = nullptr;
    TTarvoSpinEdit *SEMeses = nullptr;
    QCheckBox *CBFacturaciones = nullptr;
    QCheckBox *CBGarantizados = nullptr;
    QCheckBox *CBVencidos = nullptr;
    QCheckBox *CBArchivados = nullptr;
    QAction *AAplicarFiltros = nullptr; // "Aplicar Filtros ( F2 )"

public slots:
    void AAceptarExecute() override;

private:
    void abrirListas();
    Conexion *m_conexion = nullptr;
    bool m_listasAbiertas = false;
};

// "Opciones de Impresión" of the contract list: whether the print includes
// each contract's payments.
class TFFiltrosImpresionAlquileres : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFFiltrosImpresionAlquileres(QWidget *parent = nullptr);
    QCheckBox *CBDetallePagos = nullptr; // ticked at creation
    bool IncluirPagos() const;

public slots:
    void AAceptarExecute() override;
};
