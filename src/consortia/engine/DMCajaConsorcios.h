#pragma once
#include "cash_sales/engine/DMCaja.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"

// The consortium cash window's data module: the cash data module with the
// consortium cash's movements and closings. The split fills the same incomes
// and expenses sets as the general cash.
class TFDMCajaConsorcios : public TFDMCaja
{
    Q_OBJECT
public:
    explicit TFDMCajaConsorcios(QObject *parent = nullptr, Conexion *conexion = nullptr);

    Dataset *qAllMovimientosConsorcios = nullptr; // rows of the last processing
    Dataset *qCierresDeCajaConsorcios = nullptr;  // the agency's closings, newest number first
    Dataset *qMovimientosCierreConsorcios = nullptr; // the stored detail of the closing opened

    // Reopens qAllMovimientosConsorcios with the filter.
    void ProcesarCajaConsorcios(const ContextoDeTrabajo &ctx, const MovimientosCajaConsorcios::Filtro &filtro);
    const MovimientosCajaConsorcios::Filtro &FiltroConsorcios() const { return m_filtroConsorcios; }
    void SepararMovimientosConsorcios();
    void RefrescarCierresConsorcios(const ContextoDeTrabajo &ctx);
    // The stored detail of a consortium closing (verMovsTipo 0 formal rows,
    // 1 excluded ones, -1 all), split into the closing's incomes and expenses.
    void AbrirMovimientosCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, int verMovsTipo);
    void SepararMovimientosCierreConsorcios();
    // Approve or disapprove a consortium closing (with its payment orders);
    // `mensaje` receives the result text, or "No se pudo realizar la
    // operación." and the error. True when it was written.
    bool AprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje);
    bool DesaprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje);

private:
    MovimientosCajaConsorcios::Filtro m_filtroConsorcios;
};
