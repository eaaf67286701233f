#pragma once
#include "collections/prints/DisposicionRecibo.h"
#include "collections/prints/ImpresionPagoInq.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <vector>

// One tenant receipt as it prints, whatever the layout: the filling of the
// payment (ReciboInquilino.cpp) decides every text, amount and visibility
// by the rules of the agency's layout, and TFImpresionPagoInqFormato places
// it. The double layouts print the same receipt twice from it.
struct ReciboInqModelo {
    // ---- letterhead (the agency's or the collecting entity's)
    QString nombreEmpresa;
    QImage logo;              // null: the name prints instead (where the layout prints it)
    QString datosEmpresaA;    // address " | Tel: " phones
    QString datosEmpresaB;    // "(" postcode ") " locality " | " province ...
    QString ivaEmpresa;
    QString cuitEmpresa;      // with its caption; empty: not printed
    QString ingBrutos;        // idem
    QString inicioActividades; // idem
    QString telefonosEmpresa;
    bool verMembrete = true;       // the agency block (pre-printed paper hides it)
    // On pre-printed paper the compact receipt prints the owner's name where
    // the start of activities goes.
    QString propietarioPreimpreso;
    bool verIdentificacion = true; // "RECIBO", number, letter, legend and their frame
    QString letra = QStringLiteral("X");
    bool verLeyendaLetra = true;   // "DOCUMENTO NO VALIDO COMO FACTURA"
    QString leyendaCobro;
    bool verLeyendaCobro = true;
    bool marcoPagina = true;
    bool verCorte = true;          // the cut line under the compact receipt or between copies

    // ---- receipt and tenant
    QString nroRecibo;
    QDate fecha;
    QString inquilino;
    bool inquilinoDestacado = false; // 12 points
    QString cuit;
    QString domicilio;
    QString localidad;
    QString provincia;
    QString ivaInquilino;

    // ---- contract and payment
    QString inicioContrato;
    QString finContrato;
    QString pago;      // "Pago:" (empty: not printed)
    QString carpeta;   // "Carpeta:" / "Nro Cta:" / "Nro Carpeta:" (empty: not printed)
    QString mesDe;     // lines table: "Mes n de d" (empty when the contract has no length)
    QString concepto;
    QString inmueble;
    QString propietario;
    bool verPropietario = false;
    QString periodo;
    QString textoAlquiler = QStringLiteral("Alquiler :");
    Importe alquiler;
    bool verIva = true; // the tenant's IVA row (the RD$ variant hides it)

    // ---- concept list (for the lines table and the stubs: every row,
    // the rent included; otherwise the "Otros conceptos:" list)
    std::vector<FilaRecibo> filas;
    bool verTituloOtros = false;

    // ---- payment form box
    bool verFormaPago = false;
    QString efectivo;
    QString deposito;

    // ---- totals
    QString textoTotal = QStringLiteral("Total Recibo:");
    Importe total;
    bool verTotal = true;
    bool verSaldoAlquiler = false;
    Importe saldoAlquiler;
    bool verSaldo = false;
    QString textoSaldo;
    Importe saldo;
    QString montoEnLetras;
    // lines table: the words after "Recibí la cantidad de pesos" and the
    // caption of the footer's words
    QString montoEnLetrasRecibi;
    QString textoSonPesos = QStringLiteral("Son pesos:");
    QString textoRecibimos = QStringLiteral("Recibi(mos) la suma de :");
    bool verFirma = true;
    bool verOrientacion = false;
    QString orientacion;

    // ---- stubs: the total under the tenant's name and in the TOTAL box
    Importe totalEncabezado;
    bool verTotalEncabezado = true;
    QString cuota;
    QString vencimiento;
    QDateTime emision;
    QString pagare;      // promissory-note text, prepared but not printed
};

// The tenant receipt layouts other than the generic one, from one model:
// the compact receipt (12), the three with original and duplicate on one
// sheet (10 on A4, 11 with the reduced letterhead, 13 on 210 x 340 mm), the
// lines table (7), the two stubs (8) and the A5 receipt (9).
//
// Elements are named as the generic layout names them (QRLNroRecibo,
// QRLSenior, QRLtotalRecibo ...), the duplicate's with a trailing 2; the
// rows of a list are "<column><suffix>[i]". Rows that do not fit their
// space are summed into one last row, so the printed rows add up to the
// same total; the compact receipt's footer follows its list.
class TFImpresionPagoInqFormato : public TFImpresionPagoInqBase
{
public:
    TFImpresionPagoInqFormato(FormatoReciboInq formato, const ReciboInqModelo &modelo);
    ~TFImpresionPagoInqFormato() override;

    FormatoReciboInq Formato() const { return m_formato; }
    const ReciboInqModelo &Modelo() const { return m_modelo; }
    // The rows as printed (after the rule for rows that do not fit).
    const std::vector<FilaRecibo> &FilasImpresas() const { return m_filasImpresas; }

private:
    void dibujarMitad(Banda &b, double y0, const QString &suf, double alto);
    double dibujarPieMitad(Banda &b, double y, const QString &suf);
    double dibujarFilas(Banda &b, double x, double y, double ancho, double anchoMonto, const QString &suf,
                        const std::vector<FilaRecibo> &filas, double puntos, const QString &nombreDesc,
                        const QString &nombreMonto);
    void dibujarTablaDeLineas();
    void dibujarTalones();
    void dibujarTalon(Banda &b, double x0, double ancho, const QString &suf, const QString &titulo);
    void dibujarA5();

    FormatoReciboInq m_formato;
    ReciboInqModelo m_modelo;
    std::vector<FilaRecibo> m_filasImpresas;
    double m_puntos = 8;
    double m_ancho = 0; // the width the receipt is drawn in
};
