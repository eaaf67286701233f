/*
 * Adapts one cash data module to the interface that the cash book reads, so its callers work on
 * the module's own datasets and connection.
 */
#pragma once
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/DatosLibroCaja.h"
#include "shell/domain/ContextoDeTrabajo.h"

// The general cash book's data: the general rows and closings of a cash data
// module.
class TLibroCajaGeneral : public IDatosLibroCaja
{
public:
    explicit TLibroCajaGeneral(TFDMCaja &dm) : m_dm(dm) {}

    Conexion &Con() const override { return m_dm.Con(); }
    void SetConexion(Conexion *conexion) override { m_dm.SetConexion(conexion); }
    Dataset *Movimientos() const override { return m_dm.qAllMovimientos; }
    Dataset *Ingresos() const override { return m_dm.CDS_AllMovs_Entradas; }
    Dataset *Egresos() const override { return m_dm.CDS_AllMovs_Salidas; }
    Dataset *Cierres() const override { return m_dm.qCierresDeCaja; }
    void SepararMovimientos() override { m_dm.SepararMovimientos(); }
    void RefrescarCierres(const ContextoDeTrabajo &ctx) override { m_dm.RefrescarCierres(ctx); }
    std::optional<CierresCaja::DatosCierre> UltimoCierre(const ContextoDeTrabajo &ctx) const override
    {
        // Asks the connection directly instead of reading the Cierres dataset, so the answer does
        // not depend on when RefrescarCierres last ran.
        return CierresCaja::UltimoCierre(m_dm.Con(), ctx.idEmpresa);
    }

private:
    // Held by reference and not owned: the module must outlive this object.
    TFDMCaja &m_dm;
};
