#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "collections/interface/RegistroCobranzas.h"

class Conexion;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TAlquiler;
class TTarvoFloatEdit;

// The small dialogs of the contract operations of the payments console.

// "Rescisión del contrato": programs the early end of a contract, or shows
// the stored one read-only.
class TFRescisionesABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFRescisionesABM(QWidget *parent = nullptr);

    // Design
    QLabel *LInmueble = nullptr;
    QLabel *LPropietario = nullptr;
    QLabel *LInquilino = nullptr;
    QLabel *LInicio = nullptr;
    QLabel *LFin = nullptr;
    QDateEdit *DTPFecha = nullptr;     // "Fecha rescisión:"
    QLabel *LDiferencia = nullptr;     // "N días de diferencia."
    QSpinBox *SENroPago = nullptr;     // "En el pago nro:"
    QLabel *LCorresponde = nullptr;    // "Corresponde a"
    QComboBox *CBMes = nullptr;
    QLabel *LDe = nullptr;             // "de"
    QSpinBox *SEAnio = nullptr;
    QLineEdit *EMotivo = nullptr;      // "Motivo:"
    QAction *AVerConceptos = nullptr;  // "Ver conceptos programados"

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(TAlquiler *alquiler);
    bool SoloConsulta() const { return m_soloConsulta; }

public slots:
    void AAceptarExecute() override;

private:
    void proponer();
    Conexion &conexion() const;

    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    bool m_soloConsulta = false;
    int m_proximoNroPago = 1; // the contract's next payment number when opened
};

// "Cancelar Contrato ( Finalización anticipada del contrato )": a date and a
// reason; the caller writes them.
class TFCancelarContrato : public TFDialogoBaseMDI, public ITFCancelarContrato
{
    Q_OBJECT
public:
    explicit TFCancelarContrato(QWidget *parent = nullptr);

    QDateEdit *EFecha = nullptr;       // "Fecha:"
    QPlainTextEdit *EMotivo = nullptr; // "Motivo:"

    // Replaces the caption panel (a sale is cancelled with the same dialog).
    void SetTitulo(const QString &texto);
    QDate DTPFecha() const override;
    QString MMotivo() const override;

public slots:
    void AAceptarExecute() override;
};

// "Cambiar personas del alquiler": a new owner for the property and/or a
// new tenant for the contract.
class TFCambiarPersonasContrato : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFCambiarPersonasContrato(QWidget *parent = nullptr);

    QLabel *LInmueble = nullptr;
    QLabel *LPropietarioActual = nullptr;
    QLabel *LInquilinoActual = nullptr;
    QCheckBox *CBCambiarPropietario = nullptr;
    QAction *ABuscarPropietario = nullptr;
    QLabel *LNuevoPropietario = nullptr;
    QCheckBox *CBCambiarInquilino = nullptr;
    QAction *ABuscarInquilino = nullptr;
    QLabel *LNuevoInquilino = nullptr;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(TAlquiler *alquiler);
    // The persons chosen (-1 none); tests and callers may set them directly.
    void ElegirPropietario(int idPersona, const QString &nombre);
    void ElegirInquilino(int idPersona, const QString &nombre);

public slots:
    void AAceptarExecute() override;

private:
    Conexion &conexion() const;

    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
    int m_idPropietario = -1;
    int m_idInquilino = -1;
};

// "Actualizar comisión inmobiliaria": the commission of the contract's rent
// as a percentage or an amount, and the billable percentage.
class TFActualizarComision : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFActualizarComision(QWidget *parent = nullptr);

    TTarvoFloatEdit *EMontoAlquiler = nullptr;   // "Monto próximo pago Alquiler:" (read-only)
    TTarvoFloatEdit *EPorcComision = nullptr;    // "% Comisión:"
    TTarvoFloatEdit *EMontoComision = nullptr;   // "Monto Comisión:"
    QLabel *LTotalComision = nullptr;            // "Total Comisión:"
    QLabel *LTituloFacturable = nullptr;         // "% A facturar:"
    TTarvoFloatEdit *EPorcFacturable = nullptr;
    QLabel *LTituloMontoFacturar = nullptr;      // "Monto a Facturar:"
    QLabel *LMontoFacturar = nullptr;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    void Inicializar(TAlquiler *alquiler);
    // Recomputes the amounts from the percentages.
    void RecalcularMontos();
    // Recomputes the commission percentage from its amount; false (and the
    // message) with a rent of 0.
    bool RecalcularPorcentaje();

public slots:
    void AAceptarExecute() override;

private:
    Conexion &conexion() const;

    Conexion *m_conexion = nullptr;
    TAlquiler *m_alquiler = nullptr;
};
