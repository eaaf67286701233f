#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <functional>

class Conexion;
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class TDBTarvoLookupComboBox;
class TTarvoFloatEdit;
class TTarvoMemo;

// One operation a property is offered for, as the property editor passes it
// in and reads it back.
struct TOperacionDeInmueble {
    int idOperacion = -1;
    QString Operacion;         // its name, as the list shows it
    int idMoneda = -1;
    QString Moneda;            // the currency's name
    Importe precio;
    Importe precioCierre;
    Importe porcComisionInmo;
    Importe porcComComprador;
    Importe porcComisionFacturable;
    Importe topeFacturable;    // 0: no cap
    Importe ajuste;
    QString obs;
    QString obs2;
    bool precioAConsultarEnWeb = false;
    bool aptoBanco = false;
};

// The dialog of one operation of a property: operation and currency, price,
// the agency's commission (as a percentage or as an amount), the part of it
// printed on the owner's receipt with its cap, the buyer's commission, the
// closing price and remarks. It keeps nothing itself: the caller passes the
// values in (Inicializar) and, after OK, reads Resultado() and writes it into
// its own dataset. The commission and invoiced amounts it shows are those of
// TDM_Inmuebles::ComisionDeOperacion and FacturableDeOperacion, in cents
// (the property's operations grid shows them in whole units). Every amount
// is written one way, as the amount edits write theirs ("6000,00"); those it
// only shows are read-only lines, which read as text and take no key.
class TFOperacionInmuebleABM : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFOperacionInmuebleABM(QWidget *parent = nullptr);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    // How the dialog asks the property editor that opened it whether the
    // property already has an operation (a new operation, or one whose code
    // is changed, must not repeat another).
    void SetExisteOperacion(std::function<bool(int)> existe) { m_existe = std::move(existe); }

    // "A" new (the values passed are ignored: the agency's commissions and
    // cap, operation 1 and currency 1), "M" modify, "D" read only.
    // `aplicaTope`: the property's type applies the invoiced cap.
    void Inicializar(const QString &modo, int idInmueble, const TOperacionDeInmueble &operacion, bool aplicaTope);
    // The operation as "Aceptar" left it.
    const TOperacionDeInmueble &Resultado() const { return m_resultado; }
    // The invoiced amount shown (Null for a negative cap).
    QVariant MontoAFacturar() const;
    QString Modo() const { return m_modo; }

    Dataset qOperaciones; // idOperacion, Operacion
    Dataset qMonedas;     // idMoneda, Nombre

    // Design
    TDBTarvoLookupComboBox *DBLOperacion = nullptr; // "Operación:"
    TTarvoFloatEdit *EPrecio = nullptr;             // "Precio:"
    QLabel *LXDia = nullptr;                        // "x día"
    TDBTarvoLookupComboBox *DBLMoneda = nullptr;    // "Moneda:"
    QTabWidget *PCDetalle = nullptr;                // "Detalles", "Observaciones"
    QStackedWidget *PDetalles = nullptr;            // rent page, sale page
    TTarvoFloatEdit *EPorcComision = nullptr;       // "% Comisión:"
    TTarvoFloatEdit *EMontoComision = nullptr;      // "Monto Comisión:"
    QLineEdit *ETotalComision = nullptr;      // "Total Comisión:" (read only)
    QLabel *LPorcFacturable = nullptr;
    TTarvoFloatEdit *EPorcFacturable = nullptr;     // "% A facturar:"
    QLabel *LMontoAFacturarRotulo = nullptr;
    QLineEdit *EMontoAFacturar = nullptr;     // "Monto a Facturar:" (read only)
    QLabel *LAyudaFacturar = nullptr;
    QLabel *LTopeAFacturarRotulo = nullptr;
    QLineEdit *ETopeAFacturar = nullptr;      // "Tope a Facturar:" (the agency's cap, read only)
    QLabel *LTopeActualRotulo = nullptr;
    TTarvoFloatEdit *ETopeActual = nullptr;         // "Tope actual:"
    TTarvoFloatEdit *EPorcVendedor = nullptr;       // "% Comisión vendedor:"
    QLineEdit *EMontoVendedor = nullptr;      // its "Monto:" (read only)
    TTarvoFloatEdit *EPorcComprador = nullptr;      // "% Comisión comprador:"
    QLineEdit *EMontoComprador = nullptr;     // its "Monto:" (read only)
    TTarvoFloatEdit *EPrecioCierre = nullptr;       // "Precio cierre:"
    TTarvoMemo *MObs2 = nullptr;                    // "Comentarios privados:"
    QCheckBox *CBAptoBanco = nullptr;               // "Apto Banco"
    TTarvoMemo *MObs = nullptr;                     // "Observaciones"
    QCheckBox *CBPrecioAConsultar = nullptr;

public slots:
    void AAceptarExecute() override;
    // The commission amount was typed: the percentage follows it.
    void EMontoComisionExit();

private:
    void abrirListas();
    void mostrarPaginas();
    void calcular();
    bool esVenta() const;
    Importe topeAplicado() const;

    Conexion *m_conexion = nullptr;
    std::function<bool(int)> m_existe;
    QString m_modo;
    int m_idOperacionOriginal = -1;
    bool m_aplicaTope = false;
    bool m_montoEditado = false;
    Importe m_ajuste;
    TOperacionDeInmueble m_resultado;
};
