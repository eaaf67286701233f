/*
 * Fills the data sets behind the consortium cash: the movements of the last processing, the
 * agency's closings and the stored detail of one closing. The queries are left to
 * MovimientosCajaConsorcios and CierresCajaConsorcios; the module decides which set each result
 * goes to and has the rows split by sign into incomes and expenses. ProcesarCajaConsorcios only
 * opens the movements, so SepararMovimientosConsorcios has to be called after it, whereas opening
 * a closing's detail splits it in the same call.
 */
#include "consortia/engine/DMCajaConsorcios.h"

#include "consortia/engine/CierresCajaConsorcios.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

TFDMCajaConsorcios::TFDMCajaConsorcios(QObject *parent, Conexion *conexion) : TFDMCaja(parent, conexion)
{
    qAllMovimientosConsorcios = new Dataset(this);
    qCierresDeCajaConsorcios = new Dataset(this);
    qMovimientosCierreConsorcios = new Dataset(this);
    // The incomes and expenses with the consortium list's columns in its
    // order, so that its rows pass to them as they are.
    const QStringList campos{"Movimiento", "Detalle", "Total", "Fecha", "Usuario",
                             "Hora", "idMovimiento", "TipoMovimiento", "idCierre", "excluirDeCaja"};
    CDS_AllMovs_Entradas->DefinirCampos(campos);
    CDS_AllMovs_Salidas->DefinirCampos(campos);
}

void TFDMCajaConsorcios::ProcesarCajaConsorcios(const ContextoDeTrabajo &ctx, const MovimientosCajaConsorcios::Filtro &filtro)
{
    // Stored before the query runs, so FiltroConsorcios() already gives the new filter if opening
    // the movements throws.
    m_filtroConsorcios = filtro;
    MovimientosCajaConsorcios::AbrirMovimientos(*qAllMovimientosConsorcios, Con(), filtro, ctx.idEmpresa);
}

void TFDMCajaConsorcios::SepararMovimientosConsorcios()
{
    qAllMovimientosConsorcios->DeshabilitarControles();
    SepararPorSigno(*qAllMovimientosConsorcios, *CDS_AllMovs_Entradas, *CDS_AllMovs_Salidas);
    // The cursor goes back to the first row while the controls are still disabled, so they come
    // back showing the top of the list.
    qAllMovimientosConsorcios->Primero();
    qAllMovimientosConsorcios->HabilitarControles();
}

void TFDMCajaConsorcios::RefrescarCierresConsorcios(const ContextoDeTrabajo &ctx)
{
    CierresCajaConsorcios::AbrirCierres(*qCierresDeCajaConsorcios, Con(), ctx.idEmpresa);
}

void TFDMCajaConsorcios::AbrirMovimientosCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, int verMovsTipo)
{
    CierresCajaConsorcios::AbrirDetalle(*qMovimientosCierreConsorcios, Con(), ctx.idEmpresa, idCierre,
                                        verMovsTipo);
    // Split at once, so that the closing's incomes and expenses match the closing just opened.
    SepararMovimientosCierreConsorcios();
}

void TFDMCajaConsorcios::SepararMovimientosCierreConsorcios()
{
    qMovimientosCierreConsorcios->DeshabilitarControles();
    SepararPorSigno(*qMovimientosCierreConsorcios, *CDS_AllMovs_Entradas_Cierre, *CDS_AllMovs_Salidas_Cierre);
    qMovimientosCierreConsorcios->Primero();
    qMovimientosCierreConsorcios->HabilitarControles();
}

bool TFDMCajaConsorcios::AprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje)
{
    // Only ErrorVardelia and what derives from it become a message and false; an exception of
    // another type goes on to the caller.
    try {
        mensaje = CierresCajaConsorcios::Aprobar(Con(), ctx, idCierre);
        return true;
    } catch (const ErrorVardelia &e) {
        mensaje = QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto();
        return false;
    }
}

bool TFDMCajaConsorcios::DesaprobarCierreConsorcios(const ContextoDeTrabajo &ctx, int idCierre, QString &mensaje)
{
    try {
        mensaje = CierresCajaConsorcios::Desaprobar(Con(), ctx, idCierre);
        return true;
    } catch (const ErrorVardelia &e) {
        mensaje = QStringLiteral("No se pudo realizar la operación.\n") + e.TextoCompleto();
        return false;
    }
}
