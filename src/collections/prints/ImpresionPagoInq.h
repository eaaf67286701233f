#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "collections/rules/ComposicionDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Conexion;
class TAlquiler;

// ------------------------------------------------------------ layout choice

// The tenant receipt layouts the agency chooses with idFormatoImpPagoInq.
enum class FormatoReciboInq {
    Generico,       // 6, 1 and every value outside 6 to 13
    FF,             // 7
    FG,             // 8
    GenericoA5,     // 9
    GenericoDoble,  // 10 (mailed as Generico2)
    DobleFA,        // 11
    Generico2,      // 12, the compact one
    OficioDoble,    // 13
};

// The layout of a format for printing, preview and "Guardar", or for the PDF
// that is mailed (the double generic 10 mails the compact 12).
FormatoReciboInq FormatoReciboInquilino(int idFormato, bool paraMail);

// One payment on account of a tenant payment, as its receipt prints it
// (`existe` false when it is not the current agency's).
struct PagoACuentaLeido {
    bool existe = false;
    Importe aCuenta;
    Importe saldoAlaFecha;
    Importe moraAlaFecha;
    Importe saldoUnificado;
    QString nroRecibo;
    QDate fecha;
    int idPago = 0;
};
PagoACuentaLeido LeerPagoACuentaRecibo(Conexion &c, int idDetalle);

// A line of a stored tenant payment as the receipts read it: `esF` when its
// generic expense's code begins with "F" (a proportional discount),
// `imprimible` when it is kept off the generic receipts.
struct LineaPagoRecibo {
    QString descripcion;
    Importe monto;
    bool esF = false;
    bool imprimible = false;
};
// Every line of the payment, in the order they were written.
std::vector<LineaPagoRecibo> LeerLineasPagoRecibo(Conexion &c, int idPago);
// The lines as the money rules of a receipt see them: under the billable
// cap (`aplicaTope`) the lines of kind "F" are its proportional discounts.
QList<LineaDeCobro> LineasDeCobroDelRecibo(const std::vector<LineaPagoRecibo> &lineas, bool aplicaTope);
// The rows the lines print, in their order, each with its amount; under the
// billable cap the proportional discounts print as one row where the first
// of them goes, carrying `descuentoSobreTope` negated (ReciboConTope), and
// no row when that is 0.
struct FilaDeLinea {
    QString descripcion;
    Importe monto;
    int linea = -1; // the index of its line in `lineas`; -1: the discount on the cap
};
std::vector<FilaDeLinea> FilasDeLineasDelRecibo(const std::vector<LineaPagoRecibo> &lineas, bool aplicaTope,
                                                const Importe &descuentoSobreTope);
// What a receipt that lists a stored payment's lines prints, in cents by the
// one rule of a payment's figures (CifrasDeUnPagoEnCentavos), so that its
// rows add up to its total and every layout prints each figure alike:
// `cifras` the payment's (its rent of every month, every line as stored,
// late fee, credit used, months' cents and total), `lineas` the same lines
// as the receipts read them, `listada` whether each is listed (the generic
// family leaves out those kept off the receipt, and their amount out of its
// total). Under the billable cap (`conTope`: the receipt's figures from the
// listed lines, CalcularReciboConTope; null without the cap) the payment's
// cap `tope` and the discount on it print in place of the rent and the
// proportional discounts and take, in cents, what the other rows (each as
// the payment's rule gives it) leave of the receipt's total.
struct ReciboEnCentavos {
    Importe alquiler;               // the rent of the months, or the cap
    std::vector<FilaDeLinea> filas; // the listed lines' rows (FilasDeLineasDelRecibo)
    Importe mora;
    Importe total;                  // what a payment paid in full prints as its total
    Importe sinListar;              // the lines left unlisted
    CifrasDeUnPago pago;            // the payment's own figures in cents, every line
};
ReciboEnCentavos ReciboEnCentavosDelPago(const CifrasDeUnPago &cifras, const std::vector<LineaPagoRecibo> &lineas,
                                         const std::vector<bool> &listada, const ReciboConTope *conTope = nullptr,
                                         const Importe &tope = Importe());
// The rows "Se entregó comp. pago de : <descripción> (<mes>)" of the
// vouchers handed in with the payment; `conBlancos` writes " ( <mes> )".
QStringList ComprobantesEntregadosRecibo(Conexion &c, int idPago, bool conBlancos = false);

// The collection legend of the tenant receipts, and the one the agencies
// that collect for the owner choose.
extern const QString LeyendaCobroTerceros;
extern const QString LeyendaCobroPropietario;
// prefijo + valor trimmed, or empty when the value is blank.
QString TextoSiHay(const QString &prefijo, const QString &valor);

// The part of contract month n's billable cap that falls outside the
// contract (first month, last month, rescission month; later rules win).
Importe ProrrateoTopeFacturableInq(int n, int mes, const TAlquiler &alquiler, int anio);
// What a receipt under the billable cap takes as prorated of a payment of
// contract months nroPago (calendar month `mes` of `anio`) to nroPagoHasta
// (0: one month): the part of the cap outside the contract
// (ProrrateoTopeFacturableInq) and the rent's own part of the proportional
// discounts (ReglasDeCobro::ProrrateoDelAlquiler), summed over the months
// that carry their discounts: the first month, and the later months of
// several when the payment's `lineasProporcionales` (its lines of kind "F")
// carry theirs (DescuentaMesesPosteriores), as the month the contract ends
// in when it is the last one.
struct ProrrateosConTope {
    Importe tope;
    Importe alquiler;
};
ProrrateosConTope ProrrateosConTopeDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes,
                                           int anio, int lineasProporcionales);

// ------------------------------------------------------------ base

// What every tenant receipt layout shares: page margins from the agency
// (top and left, millimetres), the tenant header and the total. The
// inherited heading and footer of the print forms are not printed.
class TFImpresionPagoInqBase : public TQBaseImp
{
public:
    TFImpresionPagoInqBase();
    ~TFImpresionPagoInqBase() override;

    ElementoInforme *QRLSenior = nullptr;
    ElementoInforme *QRLDomicilio = nullptr;
    ElementoInforme *QRLLocalidad = nullptr;
    ElementoInforme *QRLCuit = nullptr;
    ElementoInforme *QRLDia = nullptr;
    ElementoInforme *QRLMes = nullptr;
    ElementoInforme *QRLAnio = nullptr;
    ElementoInforme *QRLTotal = nullptr;

    // Name, address, date, locality, CUIT; the sixth and seventh texts are
    // the layouts' (the generic one prints the receipt number).
    virtual void SetEncabezado(const QString &nombre, const QString &domicilio, const QDate &fecha,
                               const QString &localidad, const QString &cuit, const QString &texto6,
                               const QString &texto7);
    void SetTotal(const Importe &total);

    // The text of a named element ("" when there is none) and whether it prints.
    QString Texto(const QString &nombre);
    bool Visible(const QString &nombre);

protected:
    void SetTexto(const QString &nombre, const QString &texto);
    void SetVisible(const QString &nombre, bool visible);
};

// ------------------------------------------------------------ generic

// The generic tenant receipt on A4: the letterhead of the agency (or of the
// contract's collecting entity) with letter, number and date, the tenant,
// the contract, concept, property, owner, period and rent, the list of other
// concepts (lines, late fee, vouchers handed in, observations, receipt
// messages, next month's adjusted rent), the payment-form box, the total,
// the pending balance and the amount in words.
//
// The concept list is the report's detail band: each row grows with its
// text and the list runs onto further pages when long; the totals follow
// the list.
class TFImpresionPagoInqGenerico : public TFImpresionPagoInqBase
{
public:
    explicit TFImpresionPagoInqGenerico(Conexion *conexion = nullptr);
    ~TFImpresionPagoInqGenerico() override;

    struct Concepto {
        QString descripcion;
        QString monto; // empty for text rows
    };

    void CargarDatosEmpresa();
    void SetEncabezado(const QString &nombre, const QString &domicilio, const QDate &fecha, const QString &localidad,
                       const QString &cuit, const QString &texto6, const QString &nroRecibo) override;
    void CargarLogo(const QString &ruta, const QString &rutaWeb);
    void SetDatosPago(const QString &montoEnLetras, const QString &concepto, const QString &periodo,
                      const QString &nombrePropietario);
    void SetTotalRecibo(const Importe &total);
    void SetSaldoPendiente(const Importe &saldo);
    // The print of one payment on account (idDetalle of
    // PagosACuentaDePagoAlquiler); `moneda` names the amount in words.
    void SetPagoACuenta(int idDetalle, const QString &moneda);
    // idPago's lines, the contract's property, tenant IVA, dates, messages
    // and collecting entity; `n` is the contract month, `mes` 1 to 12, and
    // the payment covers payment numbers nroPago to nroPagoHasta (0: one
    // month). `comision` gives the commission the payment-form box takes in
    // cash, under the billable cap or not; by default contract month n's.
    void SetDetalle(int idPago, const TAlquiler &alquiler, int n, int mes, int anio, int nroPago, int nroPagoHasta,
                    const QString &textoAlquiler, const std::function<Importe(bool aplicaTope)> &comision = {});
    // The rows SetDetalle lists for the lines, as they print (in cents,
    // ReciboEnCentavosDelPago), in place of the lines' amounts as stored.
    // Set before SetDetalle.
    void SetFilasDeLineas(std::vector<FilaDeLinea> filas) { m_filasDeLineas = std::move(filas); }
    void AgregarMora(const QString &texto);
    void AgregarComprobantesEntregados(int idPago);
    void SetAlquiler(const Importe &monto);
    void SetPagoACuentaConTope(int idDetalle, const Importe &total, const QString &moneda);
    void SetTotales(const QString &total, const QString &montoEnLetras, const QString &concepto);
    void MostrarFormaDePago(bool depositado);
    void AgregarObservaciones(const QString &texto);
    void AgregarAvisoAjuste(int n, int mes, const TAlquiler &alquiler, int anio);
    void SetLetraRecibo(const QString &letra);
    // The agency's variants (letter B, RD$, pre-printed paper ...): run once
    // after the filling, before the pages are laid out.
    void AplicarVariantesEmpresa();

    // The part of the month's billable cap outside the contract (first month,
    // last month, rescission month).
    Importe ProrrateoTopeFacturable(int n, int mes, const TAlquiler &alquiler, int anio) const;
    static bool EsMesFinDeContrato(int mes, int anio, const TAlquiler &alquiler);
    // The listed lines above zero, and those below zero (a negative sum)
    // but the proportional discounts of a type under the billable cap.
    Importe TotalOtrosConceptos() const { return TotalizarLineas(m_lineas).cargos; }
    Importe TotalDescuentos() const { return -TotalizarLineas(m_lineas).descuentos; }
    bool AplicaTope() const { return m_aplicaTope; }
    // Under the billable cap (after SetDetalle): the discount listed in place
    // of the proportional discounts and the receipt's total, from the listed
    // lines, the payment's cap (TopeFacturableDelPago: the cap of every month
    // it covers, summed), the late fee and the tenant's credit used. The
    // prorations are those of every month the payment discounts
    // (ProrrateosConTopeDelPago).
    ReciboConTope ReciboConTopeDelPago(const Importe &tope, const Importe &mora, const Importe &creditoUsado) const;

    const std::vector<Concepto> &Conceptos() const { return m_conceptos; }

private:
    void construir();
    void agregarConcepto(const QString &descripcion, const QString &monto, bool conTitulo);
    void aplicarEncabezadoEmisor(const struct EncabezadoComprobante &e);
    void AgregarMensajes(int idInquilino, int idTipoInmueble);
    bool CargarDatosRecaudadora(int idRecaudadora);
    void CalcularFormaDePago(const Importe &comision);

    Conexion &m_con;
    std::vector<Concepto> m_conceptos;
    QList<LineaDeCobro> m_lineas; // the listed lines; under the cap, "F" ones are proportional
    Importe m_prorrateoTope;
    Importe m_prorrateoAlquiler;
    Importe m_totalRecibo;
    bool m_aplicaTope = false;
    bool m_sinConceptos = false; // a payment on account of a capped type: no concept list, no heading
    std::optional<std::vector<FilaDeLinea>> m_filasDeLineas;
};
