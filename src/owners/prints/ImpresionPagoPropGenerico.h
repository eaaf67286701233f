#pragma once
#include "owners/prints/ImpresionPagoPropBase.h"
#include "plataforma/Importe.h"
#include "shell/domain/CifrasPagoPropietario.h"

#include <QList>
#include <optional>
#include <QString>

class Conexion;
class TAlquiler;
struct DatosDeCobro;

// ---- texts of an owner receipt's rent rows (every owner layout uses them)
// "N días de " when the month of contract payment nroPago (calendar mes /
// anio) is prorated: the first month of a contract that does not start on
// the 1st, the month it ends in, the month its rescission takes effect in;
// empty otherwise.
QString DiasProporcionales(const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago, int mes, int anio);
// " [ pago 3 / 24 ] ", or " [ pago 7 ] " for a contract without a length; a
// payment of several months is named by its first month (" [ pago 4 / 24 ] "
// for months 4 to 6), its period naming them all.
QString DescripcionNroPago(int nroPago, int duracion);

// One printed row: a rent, an expense transferred with a rent, a
// complement above the billable cap, or an item line of the payment.
struct FilaReciboPropietario {
    QString inmueble;
    QString periodo;
    QString absa; // "(*)": the expense voucher of code "A" is handed over
    Importe importe;
    bool conImporte = true; // false: the row prints no amount
};

// The rows as the detail band's source (fields inmueble, periodo, ABSAPago,
// importe; a row without amount gives Null); `filas` must outlive the report.
// Returns whether some row carries the "(*)" marker.
bool PublicarFilasRecibo(Informe &informe, const QList<FilaReciboPropietario> &filas);
// The sum of the rows' amounts.
Importe SumaFilasRecibo(const QList<FilaReciboPropietario> &filas);
// The rows with their amounts in cents (RedondearConSuma), so that the
// amounts printed add up to the total the receipt prints for them (`total`;
// without it, their sum): a rent's row and its expenses, each prorated by
// the contract's days, are not each rounded up past it.
QList<FilaReciboPropietario> FilasEnCentavos(const QList<FilaReciboPropietario> &filas,
                                             const std::optional<Importe> &total = std::nullopt);
// The same for amounts: in cents, adding up to `total` printed when it is
// theirs but for less than a cent (a fee shown in cents, a total kept with
// four decimals), else to their own sum printed.
std::vector<Importe> ImportesEnCentavos(const std::vector<Importe> &montos, const std::optional<Importe> &total);
// A free detail in rows of 70 characters (no empty row), the amount once,
// on the first; then the complement a settlement paid outside the invoice,
// when there is one, on a row of its own.
QList<FilaReciboPropietario> FilasDetalleLibre(const QString &texto, const Importe &importe,
                                               const Importe &complemento = {});
// The row of the rent above the billable cap, printed apart.
FilaReciboPropietario FilaComplemento(const Importe &complemento);

// The generic owner receipt (layout 1, and any value the other layouts do
// not take): the agency's receipt for its fees, with the rents handed over
// (their expenses named in the period, negative ones and the complement
// above the cap on rows of their own), the item lines, and the totals. The
// rows of a stored payment come from the figures stored when it was posted,
// so they add up to its total.
class TFImpresionPagoPropGenerico : public TFImpresionPagoPropBase
{
public:
    TFImpresionPagoPropGenerico();
    QString NombreLayout() const override { return QStringLiteral("TFImpresionPagoPropGenerico"); }

    // The rows of the stored owner payment; sinHonorarios: the fees are
    // invoiced apart and print as zero.
    void CargarPago(int idPago, bool sinHonorarios, Conexion *conexion = nullptr);
    // A free-detail payment: the text in rows of 70 characters, the amount
    // on the first, and the complement a settlement paid outside the
    // invoice on a row of its own.
    void SetDetalleLibre(const QString &texto, const Importe &importe, const Importe &complemento = {});
    // The payment's total, fees and amount paid, printed in cents
    // (CifrasEnCentavos) with the rows spread to the total printed.
    void SetTotales(const CifrasPagoPropietario &cifras);
    void SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha, const QString &localidad,
                       const QString &cuit, const QString &idCondIva, const QString &numRecibo) override;
    void SetMontoEnLetras(const QString &texto);
    // "NC" owners of an agency whose VAT configuration does not print fees
    // get the rents without amounts.
    void ConfigurarSegunCondicionIva(const QString &idCondIva, Conexion *conexion = nullptr);
    void CargarLogo();

    const QList<FilaReciboPropietario> &Filas() const { return m_filas; }
    Importe TotalFilas() const;

private:
    void construir();
    void encabezadoAgencia();
    void publicarFilas();
    void publicarEnCentavos(const std::optional<Importe> &total);
    void AplicarAjustesDeAgencia();
    void ocultar(const QStringList &nombres);

    QList<FilaReciboPropietario> m_filas;             // as printed, in cents
    QList<FilaReciboPropietario> m_filasSinRedondear; // as read
    bool m_sinHonorarios = false;
};
