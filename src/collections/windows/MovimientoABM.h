#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassPersona.h"

class Conexion;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TTarvoEdit;
class TTarvoFloatEdit;

// The editor of one current-account movement of a person or of a
// consortium's functional unit. It writes through GrabarMovimiento under a
// key of its own, kept while a save's outcome is unknown, so that "Aceptar"
// again stores the movement (its receipt number and cash row) once; the
// postings of payments and settlements write their movements inside their
// own transaction and under their own key (GrabarMovimientoDeOperacion), so
// this window is only shown.
class TFMovimientoABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFMovimientoABM(QWidget *parent = nullptr);

    // Design
    QDateEdit *DTPFecha = nullptr;        // "Fecha:"
    TTarvoEdit *EConcepto = nullptr;      // "Concepto :"
    TTarvoFloatEdit *EMonto = nullptr;    // "Monto :"
    QRadioButton *RBAFavor = nullptr;     // "  A favor"
    QRadioButton *RBEnContra = nullptr;   // "  En contra"
    QLabel *LNombre = nullptr;
    QLabel *LDireccion = nullptr;
    QTabWidget *PCOpciones = nullptr;
    QCheckBox *CBDepositado = nullptr;    // "El pago fue depositado en Banco"
    QLineEdit *ECodTrans = nullptr;       // "Cod. trans:"
    QCheckBox *CBGenerarNroRecibo = nullptr; // "Generar número de recibo" (mode "A")
    QCheckBox *CBGenerarCaja = nullptr;   // "Generar movimiento en caja"
    QComboBox *CBRecaudadora = nullptr;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // "A": "Nuevo Movimiento", in favour, today, numbered; "M": the stored
    // movement.
    void Inicializar(QChar modo, int idMovimiento);
    void InicializarPersona(QChar modo, int idMovimiento);
    void InicializarConsorcio(QChar modo, int idMovimiento, int idPersona, int idConsorcio, int idUnidadFuncional);
    // The person of the movement; it cannot be changed afterwards.
    void SetInquilino(int idPersona);
    void SetDatos(QChar tipo, const QString &concepto, const QDate &fecha, const Importe &monto, bool preguntarImprimir);
    void SetIdPagoAlquiler(int idPago) { m_movimiento.idPagoAlquiler = idPago; }
    void SetIdLiquidacionConsorcio(int idLiquidacion) { m_movimiento.idLiquidacionCO = idLiquidacion; }
    // Accepted for the callers' sake: the account is held per person.
    void SetIdAlquiler(int) {}
    void SetDetalleComprobante(const QString &texto) { m_detalle = texto; }

    // The movement as the controls hold it.
    MovimientoCtaCte Movimiento() const;
    const MovimientoCtaCte &Grabado() const { return m_movimiento; }

public slots:
    // Validates, writes (movement, number, cash rows), offers the voucher and
    // closes with OK.
    void AAceptarExecute() override;

private:
    Conexion &conexion() const;
    int modulo() const;
    void imprimir();

    Conexion *m_conexion = nullptr;
    MovimientoCtaCte m_movimiento;
    // Kept while a save's outcome is unknown: the movement is not stored twice.
    GrabacionUnica m_grabacion;
    TPersona m_persona{nullptr, EmpresaDeTrabajo()};
    bool m_preguntarImprimir = true;
    QString m_detalle;
};
