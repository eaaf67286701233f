#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "consortia/interface/RegistroConsorcios.h"

class Conexion;
class QLabel;
class QPushButton;
class QToolButton;
class TDBSortGrid;
class TTarvoFloatEdit;
class QCheckBox;
struct DatosComprobanteUnidad;

// The account of one functional unit: its settlement debits with the
// interest owed today after their due dates, the debt carried from one to the
// next, the payments and the balance; the entry to the payments, to the
// interest capital of a debit, to the settlement that produced it and to a
// generic voucher.
class TFMovimientosUFABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFMovimientosUFABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Loads the unit and computes its account; false (after showing the
    // error) when it cannot be opened: the caller does not show the window.
    bool Inicializar(int idUnidadFuncional, bool conCodigoDeBarras);
    // The balance today (negative: owed).
    Importe GetSaldoTotal() const { return m_cuenta.saldo; }
    const CuentaUnidad &Cuenta() const { return m_cuenta; }
    // The concept printed on receipts of the current line.
    QString ConceptoRecibo() const;
    // "Consorcio: " + the consortium's name.
    QString LeyendaComprobante() const;
    // The current line; nullptr when there is none.
    const LineaCuentaUnidad *LineaActual() const;

    // Recomputes the lines keeping the current one.
    void CargarMovimientos();

    Dataset qLineas;
    TDBSortGrid *DBGMovimientos = nullptr;
    QLabel *LConsorcio = nullptr, *LDireccion = nullptr, *LUnidad = nullptr, *LPropietario = nullptr,
           *LModoInteres = nullptr, *LDeudasAl = nullptr, *LSaldo = nullptr, *LIntereses = nullptr,
           *LCapital = nullptr, *LSaldoCtaCte = nullptr;
    QWidget *PCtaCte = nullptr;
    QWidget *PCalculo = nullptr;
    QLabel *LConceptoCalculo = nullptr;
    TTarvoFloatEdit *FECapital = nullptr;
    QCheckBox *CBUltimoSaldo = nullptr;
    QAction *APagoTotal = nullptr, *APagoParcial = nullptr, *APagoTotalCerrado = nullptr,
            *APagoParcialCerrado = nullptr, *ADetallePagos = nullptr, *ACalcularIntereses = nullptr,
            *ANoCalcularIntereses = nullptr, *AVerLiquidacion = nullptr, *AComprobante = nullptr,
            *AImprimir = nullptr;

    // Opens the total-payment dialog or the partial-payment panel for the
    // current line (closed: into a pending cash closing).
    void AsentarPago(bool total, bool cerrado);

public slots:
    void APagoExecute();
    void ADetallePagosExecute();
    // The unit statement, with the open payment code when the account was
    // opened with it.
    void AImprimirExecute();
    void ACalcularInteresesExecute();
    void ANoCalcularInteresesExecute();
    void AVerLiquidacionExecute();
    void AComprobanteExecute();
    // "Aceptar" of the panel "Calcular intereses".
    void AAceptarCalculoExecute();

private:
    void actualizarAcciones();
    bool validarPago();
    DatosComprobanteUnidad datosComprobante() const;

    Conexion *m_conexion = nullptr;
    int m_idUnidad = 0;
    int m_idConsorcio = 0;
    int m_numero = 0;
    bool m_porDia = false;
    bool m_conCodigo = false;
    QString m_consorcio, m_direccion, m_ubicacion, m_propietario;
    CuentaUnidad m_cuenta;
    // Whether a debit bears interest, changed under a save-once key.
    GrabacionUnica m_grabacionCalculo;
};

// "Buscar unidad funcional": an owner's units, each opening its account.
class TFBuscarUnidadesFuncionales : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFBuscarUnidadesFuncionales(QWidget *parent = nullptr);
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // Lists the units of the person.
    void SetPropietario(int idPersona, const QString &nombre, const QString &direccion, const QString &telefonos);

    Dataset qUnidades;
    QAction *ABuscar = nullptr;      // "Buscar": the owner, by the persons' search
    QPushButton *BBuscar = nullptr;
    TDBSortGrid *DBGUnidades = nullptr;
    QLabel *LNombre = nullptr, *LDireccion = nullptr, *LTelefonos = nullptr;

    // Enter runs "Buscar", the button drawn as the default one.
    QAction *AccionPorDefecto() const override;

public slots:
    void ABuscarExecute();
    void AAbrirCuentaExecute();

private:
    Conexion *m_conexion = nullptr;
};
