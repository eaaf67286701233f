#pragma once
#include "cash_sales/engine/DatosLibroCaja.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "shell/domain/ContextoDeTrabajo.h"

// The consortium cash book's data: the consortium rows and closings of a
// cash data module (the split fills the same incomes and expenses sets as
// the general cash).
class TLibroCajaConsorcios : public IDatosLibroCaja
{
public:
    explicit TLibroCajaConsorcios(TFDMCajaConsorcios &dm) : m_dm(dm) {}

    Conexion &Con() const override { return m_dm.Con(); }
    void SetConexion(Conexion *conexion) override { m_dm.SetConexion(conexion); }
    Dataset *Movimientos() const override { return m_dm.qAllMovimientosConsorcios; }
    Dataset *Ingresos() const override { return m_dm.CDS_AllMovs_Entradas; }
    Dataset *Egresos() const override { return m_dm.CDS_AllMovs_Salidas; }
    Dataset *Cierres() const override { return m_dm.qCierresDeCajaConsorcios; }
    void SepararMovimientos() override { m_dm.SepararMovimientosConsorcios(); }
    void RefrescarCierres(const ContextoDeTrabajo &ctx) override { m_dm.RefrescarCierresConsorcios(ctx); }
    std::optional<CierresCaja::DatosCierre> UltimoCierre(const ContextoDeTrabajo &ctx) const override
    {
        const auto ultimo = CierresCajaConsorcios::UltimoCierre(m_dm.Con(), ctx.idEmpresa);
        if (!ultimo)
            return std::nullopt;
        return CierresCaja::DatosCierre(*ultimo);
    }

private:
    TFDMCajaConsorcios &m_dm;
};
