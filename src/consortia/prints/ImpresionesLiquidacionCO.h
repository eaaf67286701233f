#pragma once
#include "FrameWork/windows/BaseImp.h"
#include "FrameWork/windows/BaseImpInformes.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/RecibosConsorcio.h"
#include "consortia/engine/SaldoLiquidacion.h"

#include <QString>
#include <vector>

class Conexion;

// The prints of a posted consortium settlement: the owner receipts (standard,
// with the payment bar code, custom, and the payment coupon mailed to an
// owner), the summary, the detail of expenses with the account statement,
// the collections of the expense period and the complete settlement (summary,
// collections and detail as one document). Every amount printed is the
// settlement's own, in cents, and every total the sum of the amounts shown.

// Which parts a custom receipt prints.
struct OpcionesReciboConsorcio {
    bool comunes = true, extras = true, fondo = true, otros = true, deudas = true, mora = true, total = true,
         vencimientos = true, nombreEmpresa = false;
    int largoCm = 0; // 0: the form's own height; else 8 to 20
};

// The owner receipts: one band per line of the settlement (or of one unit),
// two copies side by side, "ORIGINAL" and "DUPLICADO".
class TFImpresionRecibosPropConsorcioStd : public TQBaseImp
{
public:
    explicit TFImpresionRecibosPropConsorcioStd(bool conCodigoDeBarras = false);

    // The settlement's lines (all of them with idUnidadFuncional -1). For one
    // unit of a consortium without bar code the title reads "Recibo de pago
    // del consorcio: " + name.
    void Inicializar(const LiquidacionConsorcio &liquidacion, int idUnidadFuncional);
    // Hides "Deudas:" and "Intereses:" (a consortium's first settlement).
    void OcultarDeudas();
    // The payment coupon mailed to an owner: without the receipt sentence,
    // titled "Cupón de pago del consorcio: " + name.
    void ModoCupon();
    // The custom receipts.
    void SetOpciones(const OpcionesReciboConsorcio &opciones);
    // The lines printed.
    const std::vector<LineaLiquidacion> &Lineas() const { return m_lineas; }

protected:
    void armar();

    bool m_conCodigo = false;
    bool m_cupon = false;
    bool m_ocultarDeudas = false;
    bool m_unaUnidad = false;
    OpcionesReciboConsorcio m_opciones;
    LiquidacionConsorcio m_liq;
    std::vector<LineaLiquidacion> m_lineas;
};

// The owner receipts of a consortium that carries payment bar codes: each
// copy prints the line's code as an Interleaved 2 of 5 bar code with its 56
// digits under it, and the collecting network's lines and picture.
class TFImpresionRecibosPropConsorcioCodBarra : public TFImpresionRecibosPropConsorcioStd
{
public:
    TFImpresionRecibosPropConsorcioCodBarra() : TFImpresionRecibosPropConsorcioStd(true) {}
};

// "Liquidación de Expensas " + consortium: one row per line and the totals,
// and the notes.
class TFImpresionLiqConsorcioStandard : public TQBaseImp
{
public:
    TFImpresionLiqConsorcioStandard();
    // `ocultarDeudas`: a first settlement's debt and interest columns left out.
    void Inicializar(const LiquidacionConsorcio &liquidacion, bool ocultarDeudas);
};

// "Detalles de liquidación " + consortium: the expenses settled, the extra
// movements and the incomes of the expense period, and the account
// statement.
class TFImpresionLiqConsDetallesStandard : public TQBaseImp
{
public:
    TFImpresionLiqConsDetallesStandard();
    void Inicializar(Conexion &c, const LiquidacionConsorcio &liquidacion);
    // The complete settlement leaves out the agency's name in its heading.
    void OcultarEmpresa();
    const SaldoDeLiquidacion &Saldo() const { return m_saldo; }

private:
    SaldoDeLiquidacion m_saldo;
};

// "Cobrado por expensas": what each unit of the consortium paid in the
// expense period, units by their number.
class TFImpresionCobrosConsorcio : public TQBaseImpInformes
{
public:
    TFImpresionCobrosConsorcio();
    void Inicializar(Conexion &c, const LiquidacionConsorcio &liquidacion, int margenSuperiorCm);
    const std::vector<CobroDeUnidad> &Cobros() const { return m_cobros; }

private:
    std::vector<CobroDeUnidad> m_cobros;
};

// The complete settlement: the summary (debts always shown), the collections
// and the detail, as one document.
PaginasInforme LiquidacionCompleta(Conexion &c, const LiquidacionConsorcio &liquidacion, int margenSuperiorCm);
