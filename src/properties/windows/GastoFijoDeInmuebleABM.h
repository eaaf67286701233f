#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "properties/engine/MDInmuebles.h"

#include <array>

class Conexion;
class QCheckBox;
class QGroupBox;
class QTabWidget;
class TDBTarvoLookupComboBox;
class TTarvoEdit;
class TTarvoFloatEdit;

// One fixed expense of a property (taxes, services, building expenses
// charged to the tenant with the rent in chosen months), edited as a
// TGastoFijoDeInmueble. The caller sets it up with ModoAlta, ModoModificacion
// or ModoDetalle, shows it modally and, after OK, reads the record with
// GetGastoFijo; the dialog writes nothing itself.
//
// The expense reaches the owner's settlement in one of two ways that exclude
// each other: handed over paid, or its amount carried to the settlement.
class TFGastoFijoDeInmuebleABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFGastoFijoDeInmuebleABM(QWidget *parent = nullptr);

    // The connection the kinds of expense are read on (the main one unless
    // set); set it before the set-up.
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }

    // "Nuevo Gasto": every month ticked, everything else empty.
    void ModoAlta();
    // "Modificacion del Gasto": the record's values.
    void ModoModificacion(const TGastoFijoDeInmueble &gasto);
    // "Detalle del Gasto": the record's values, nothing editable, a close button.
    void ModoDetalle(const TGastoFijoDeInmueble &gasto);
    // The record built by "Aceptar".
    void GetGastoFijo(TGastoFijoDeInmueble &gasto) const { gasto = m_gasto; }

    // idGastoFijoGenerico, descripcion, codigo: the visible kinds, without
    // the concepts the payments write themselves
    Dataset qGastosGenericos;

    // Design
    TDBTarvoLookupComboBox *DBLTipoGasto = nullptr; // "Tipo Gasto:"
    TTarvoEdit *EDescripcion = nullptr;             // "Descripción:"
    TTarvoFloatEdit *EMonto = nullptr;              // "Monto:"
    QTabWidget *PCOpciones = nullptr;               // "Opciones ", "Aplica en", "Avanzado"
    QCheckBox *CBTrasladar = nullptr;               // "Trasladar el gasto a la liquidación del propietario."
    QGroupBox *GBComoSeTraslada = nullptr;          // "¿ Cómo se traslada el gasto a la liquidación ?"
    QCheckBox *CBEntregaPagado = nullptr;           // "Se entrega pagado al propietario"
    QCheckBox *CBTrasladarMonto = nullptr;          // "Trasladar monto a liquidación del propietario"
    QCheckBox *CBIncluirComision = nullptr;         // "Incluir al calcular la comisión"
    QCheckBox *CBTodosLosMeses = nullptr;           // "Aplica en todos los meses": the twelve ticked
    std::array<QCheckBox *, 12> CBMeses{};          // "Enero" .. "Diciembre"
    QCheckBox *CBCalculaPorcentaje = nullptr;
    TTarvoFloatEdit *EPorcentaje = nullptr;         // "Porcentaje:"
    QCheckBox *CBSolicitarComprobante = nullptr;

public slots:
    // Validates (kind and description), builds the record and closes with OK.
    void AAceptarExecute() override;

private:
    void abrirTipos();
    void cargar(const TGastoFijoDeInmueble &gasto);
    void mostrarGrupo(bool tildarTraslado);
    void alCambiarEntregaPagado(bool marcado);
    // "Aplica en todos los meses" ticked exactly when the twelve months are.
    void reflejarTodosLosMeses();

    Conexion *m_conexion = nullptr;
    TGastoFijoDeInmueble m_gasto;
    bool m_detalle = false;
};
