/*
 * Copies the current row of the closings dataset into a plain DatosCierre, so callers need no
 * column names and keep no tie to the list.
 */
#include "cash_sales/engine/DatosLibroCaja.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"

std::optional<CierresCaja::DatosCierre> IDatosLibroCaja::CierreActual() const
{
    const Dataset *q = Cierres();
    // The pointer is tested before q is used; a list that has rows may still have no current one,
    // hence the separate FilaActual() test.
    if (!q || !q->Abierto() || q->Vacio() || q->FilaActual() < 0)
        return std::nullopt;
    CierresCaja::DatosCierre c;
    c.idCierre = LeerEntero(q->Valor(QStringLiteral("idCierre")), 0);
    c.nro = LeerEntero(q->Valor(QStringLiteral("nro")), 0);
    c.fechaIni = LeerFecha(q->Valor(QStringLiteral("fechaIni")));
    c.horaIni = LeerTexto(q->Valor(QStringLiteral("horaIni")));
    c.fechaFin = LeerFecha(q->Valor(QStringLiteral("fechaFin")));
    c.horaFin = LeerTexto(q->Valor(QStringLiteral("horaFin")));
    c.saldoAnt = LeerImporte(q->Valor(QStringLiteral("saldoAnt")));
    c.totalIngresos = LeerImporte(q->Valor(QStringLiteral("totalIngresos")));
    c.totalEgresos = LeerImporte(q->Valor(QStringLiteral("totalEgresos")));
    c.saldo = LeerImporte(q->Valor(QStringLiteral("saldo")));
    return c;
}
