#pragma once
#include "collections/prints/DisposicionRecibo.h"
#include "collections/prints/ImpresionPagoInq.h"
#include "plataforma/Importe.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class Conexion;
class Dataset;
class QWidget;
class TAlquiler;
class TFDMPagoAlquiler;

// "Cupón de Pago": a one-page notice of what the tenant has to pay for the
// next month, handed out or mailed before the payment. Always the same
// layout on A4, whatever receipt layout the agency prints: the coupon in the
// upper half and a cut line across the middle of the page. The letterhead is
// the agency's, or that of the contract's collecting entity when it has a
// name of its own.
class TFImpresionCuponDePagoInqGenerico : public TFImpresionPagoInqBase
{
public:
    explicit TFImpresionCuponDePagoInqGenerico(Conexion *conexion = nullptr);

    struct Concepto {
        QString descripcion;
        QString monto;
    };

    // The agency's letterhead and the consumer notice (run at creation).
    void CargarDatosEmpresa();
    // Tenant name, address, date (unused: the coupon shows the issue date),
    // locality, CUIT; the agency's name and logo.
    void SetEncabezado(const QString &nombre, const QString &domicilio, const QDate &fecha, const QString &localidad,
                       const QString &cuit, const QString &texto6, const QString &nroRecibo) override;
    // The logo from the file or the web address; without one, the name.
    void CargarLogo(const QString &ruta, const QString &rutaWeb);
    // "Fecha Vto:" the due date; "Fecha emisión:" today.
    void SetFechaVto(const QDate &fecha);
    void SetDatosPago(const QString &montoEnLetras, const QString &concepto, const QString &periodo,
                      const QString &nombrePropietario);
    void SetTotalRecibo(const Importe &total);
    // Printed only when there is a balance; the concept becomes "PAGO A CUENTA".
    void SetSaldoPendiente(const Importe &saldo);
    // The rent text, the property, the tenant's VAT condition, the contract's
    // dates, the composed lines of the payment in `dm` and the collecting
    // entity's letterhead; `n` is the contract month, `mes` 1 to 12.
    // `centavos`: the payment's figures in cents (TFDMPagoAlquiler::CifrasEnCentavos),
    // which its rows print.
    void SetDetalle(const TFDMPagoAlquiler &dm, const TAlquiler &alquiler, int n, int mes, int anio,
                    const QString &textoAlquiler, const CifrasDeUnPago &centavos);
    void AgregarMora(const Importe &monto);
    // "Debe entregar comp. pago de : " + each voucher of the month.
    void AgregarComprobantesAEntregar(const Dataset &comprobantes);
    void AgregarObservacion(const QString &texto);
    // The part of the month's billable cap outside the contract (first
    // month, last month, rescission month), with four decimals.
    Importe DescuentoTopeDelMes(int n, int mes, const TAlquiler &alquiler, int anio) const;

    // The rows of "Otros conceptos:" as printed: when they do not fit in the
    // upper half the last row sums the rest ("Otros conceptos").
    std::vector<Concepto> ConceptosImpresos() const;
    const std::vector<Concepto> &Conceptos() const { return m_conceptos; }

    // Lays the rows out; run once after the filling (the outputs below do).
    void Componer();

private:
    void construir();
    void aplicarEncabezadoEmisor(const struct EncabezadoComprobante &e);
    void agregarConcepto(const QString &descripcion, const QString &monto, const Importe &valor);

    Conexion &m_con;
    std::vector<Concepto> m_conceptos;
    std::vector<FilaRecibo> m_filas; // the same rows with their amounts
    // The elements under the rows, with their height below the last row.
    std::vector<std::pair<ElementoInforme *, double>> m_debajo;
    double m_yConceptos = 0; // where the first row goes (mm)
    double m_yCorte = 0;     // the cut line (mm)
    bool m_compuesto = false;
};

// What a coupon was built for.
struct DatosCupon {
    QString numRecibo; // proposed for the next payment (the counter does not move)
    int nroPago = 0;
    int mes = 0;
    int anio = 0;
    Importe total;
};

// The coupon of the contract's next payment, composed by the payment engine
// as a new payment on today's date, without any notice or question. Throws
// on a contract that cannot be read or composed.
std::unique_ptr<TFImpresionCuponDePagoInqGenerico> ArmarCuponDePago(Conexion &c, TAlquiler &alquiler,
                                                                    DatosCupon *datos = nullptr,
                                                                    bool imprimirObservaciones = true);

// "Imprimir próximo cupón de pago": the coupon's preview.
void ImprimirCuponDePago(QWidget *padre, Conexion *c, TAlquiler &alquiler);
// "Enviar próximo cupón de pago por mail": the PDF under the receipts
// folder, named "CuponPagoInquilino_<mes>_<año>_<número>.pdf", mailed to the
// tenant (kind 6). Returns the PDF written, empty when it could not be.
QString EnviarCuponDePagoPorMail(QWidget *padre, Conexion *c, TAlquiler &alquiler);
