// One fee, one figure: the fees of a month from November 15 at 5 % (53 333,33
// less 50 666,66: 2 666,67, as the owner receipt prints them; 2 666,66 for a
// payment a previous version stored at four decimals) read the same in the
// fee invoice (its rows, the total it stores and the totals of its
// list), in "Caja Alquileres" (both fee lists and their totals) and in the
// settlement's window; a fee invoice stored by a previous version (its total
// added to the last decimal, its mark in idFacturacion) reads alike, says
// its fees are invoiced and is undone whole. "Honorarios de pagos" lists no
// owner payment that withheld no fees.
#include "owners/HonorariosDelMes.h"

#include "cash_sales/engine/DMCaja.h"
#include "rentals/engine/ListadoAlquileres.h"
#include "shell/domain/CifrasPagoPropietario.h"

namespace {

class UnHonorarioUnaCifraBD : public BaseHonorariosBD
{
protected:
    // The figures of list `d` in its rows whose `clave` is `id`, to four
    // decimals, joined by " | ".
    static std::string Filas(const Dataset &d, const char *clave, int id, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            if (d.Valor(i, QString::fromLatin1(clave)).toInt() == id)
                r << Importe::DesdeVariant(d.Valor(i, QString::fromLatin1(campo))).ATexto(4);
        return r.join(" | ").toStdString();
    }

    // The sum of a list's column and the one total per currency under it.
    static void TotalEsLaSumaDeLasFilas(const Dataset &filas, const char *campo, const Dataset &totales)
    {
        Importe suma;
        for (int i = 0; i < filas.CantidadFilas(); ++i)
            suma += Importe::DesdeVariant(filas.Valor(i, QString::fromLatin1(campo)));
        ASSERT_EQ(totales.CantidadFilas(), 1);
        EXPECT_EQ(Texto(Importe::DesdeVariant(totales.Valor(0, "Total"))), Texto(suma));
    }

    // "Honorarios Facturados" of the contract's payments, newest first, as
    // the contract list reads them.
    std::string HonorariosFacturados(int idAlquiler)
    {
        Dataset q;
        q.SetSQL(ListadoAlquileres::SqlPagos());
        ListadoAlquileres::AsignarPagos(q, ContextoDeTrabajo::Actual(), idAlquiler, {});
        q.Abrir(con());
        QStringList r;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            r << q.Valor(i, "Facturado").toString();
        return r.join(" ").toStdString();
    }

    static QList<int> Ids(const QList<ReciboAFacturar> &r)
    {
        QList<int> ids;
        for (const ReciboAFacturar &x : r)
            ids << x.idPago;
        return ids;
    }
};

// Contract CP: month 1 (November, 16 days) settled, month 2 (December, whole:
// 100 000, fees 5 000) paid from "Pagarle al Propietario"; contract CA: month
// 1 paid from "Pagarle al Propietario" and invoiced by a previous version;
// contract CZ: a month at 0 %, paid to the owner without fees.
TEST_F(UnHonorarioUnaCifraBD, ElHonorarioDeUnMesEsElMismoEnCadaLector)
{
    const int cp = Contrato("CP");
    const int noviembre = Cobrar(cp, QDate(2027, 11, 1));
    const int diciembre = Cobrar(cp, QDate(2027, 12, 1));
    const int ca = Contrato("CA");
    const int mesAnterior = Cobrar(ca, QDate(2027, 11, 1));
    const int cz = Contrato("CZ", QDate(2027, 12, 1), "0");
    const int sinComision = Cobrar(cz, QDate(2027, 12, 1));

    const int liquidacion = Liquidar(noviembre);
    ASSERT_GT(liquidacion, 0);
    const int pagoLiquidado = PagoDe(noviembre);
    const int pagoDiciembre = PagarAlPropietario(diciembre);
    const int pagoAnterior = PagarAlPropietario(mesAnterior);
    const int pagoSinHonorarios = PagarAlPropietario(sinComision);
    for (const int p : {pagoLiquidado, pagoDiciembre, pagoAnterior, pagoSinHonorarios})
        ASSERT_GT(p, 0);

    // The owner receipt: 53 333,33 less 50 666,66.
    {
        TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
        pago.AbrirEncabezado(pagoLiquidado);
        pago.AbrirDeducciones(pagoLiquidado);
        const CifrasPagoPropietario guardadas = pago.CifrasGuardadas();
        ASSERT_EQ(Texto(guardadas.honorarios), "2666.6667");
        EXPECT_EQ(Texto(CifrasEnCentavos(guardadas).honorarios), "2666.6700");
    }

    // The fee invoice of CP: its rows those fees, its total their sum, what
    // it stores and what its list totals.
    const QList<ReciboAFacturar> aFacturar =
        RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(cp), 1, Dia());
    ASSERT_EQ(Ids(aFacturar), (QList<int>{pagoLiquidado, pagoDiciembre}));
    EXPECT_EQ(Texto(aFacturar[0].honorarios) + " | " + Texto(aFacturar[1].honorarios), "2666.6700 | 5000.0000");
    EXPECT_EQ(Texto(TotalHonorarios(aFacturar)), "7666.6700");
    EXPECT_EQ(HonorariosFacturados(cp), "No No");
    const int factura = Facturar(cp);
    ASSERT_GT(factura, 0);
    EXPECT_EQ(Texto(LeerImporte(Valor("SELECT total FROM FacturasPropietariosEnc WHERE idFactura = :f",
                                      {{"f", factura}}))),
              "7666.6700")
        << "the invoice stores what it prints";
    const QList<ReciboAFacturar> facturados = RecibosFacturados(con(), ContextoDeTrabajo::Actual(), factura);
    ASSERT_EQ(facturados.size(), 2);
    EXPECT_EQ(Texto(facturados[0].honorarios), "2666.6700");
    EXPECT_EQ(HonorariosFacturados(cp), "Sí Sí") << "invoiced by the fee invoice";

    // CA invoiced by a previous version: invoiced, listed and totalled in
    // cents though it stored 2 666,6667.
    EXPECT_EQ(HonorariosFacturados(ca), "No");
    const int anterior = FacturaDeLaVersionAnterior(ca, pagoAnterior);
    EXPECT_EQ(HonorariosFacturados(ca), "Sí") << "invoiced as the previous version marked it";
    EXPECT_TRUE(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(ca), 1, Dia()).isEmpty());
    const QList<ReciboAFacturar> deLaAnterior = RecibosFacturados(con(), ContextoDeTrabajo::Actual(), anterior);
    ASSERT_EQ(deLaAnterior.size(), 1);
    EXPECT_EQ(Texto(deLaAnterior[0].honorarios), "2666.6600");
    const QHash<int, Importe> totales =
        TotalesDeFacturasHonorarios(con(), ContextoDeTrabajo::Actual(), Dia(), Dia());
    EXPECT_EQ(Texto(totales.value(factura)), "7666.6700");
    EXPECT_EQ(Texto(totales.value(anterior)), "2666.6600");

    // "Caja Alquileres": the payments' fees and the settlement's fee row as
    // the receipt and the settlement's window show them, each total the sum
    // of its rows; no row for the payment that withheld no fees.
    TFDMCaja caja(nullptr, &con());
    caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), {-1, Dia(), Dia()});
    EXPECT_EQ(Filas(*caja.qHonorariosAlq, "idPago", pagoLiquidado, "Honorarios"), "2666.6700");
    EXPECT_EQ(Filas(*caja.qHonorariosAlq, "idPago", pagoAnterior, "Honorarios"), "2666.6600");
    EXPECT_EQ(Filas(*caja.qHonorariosLiquidacion, "idLiquidacion", liquidacion, "Honorarios"), "2666.6700");
    EXPECT_EQ(Filas(*caja.qpagosAProp, "idPago", pagoSinHonorarios, "Honorarios"), "0.0000")
        << "the payment is in Pagos a propietarios";
    EXPECT_EQ(Filas(*caja.qHonorariosAlq, "idPago", pagoSinHonorarios, "Honorarios"), "")
        << "and not among the fees";
    EXPECT_EQ(caja.qHonorariosAlq->CantidadFilas(), 3);
    TotalEsLaSumaDeLasFilas(*caja.qHonorariosAlq, "Honorarios", *caja.qTotalHonorariosAlq);
    TotalEsLaSumaDeLasFilas(*caja.qHonorariosLiquidacion, "Honorarios", *caja.qTotalHonorariosLiq);

    // The settlement's window: its fee row.
    TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
    ASSERT_TRUE(l.AbrirLiquidacion(liquidacion));
    const LiquidacionEnCentavos enCentavos = LiquidacionEnCentavosDe(l.Ingresos(), l.Egresos());
    ASSERT_EQ(enCentavos.egresos.size(), 1u);
    EXPECT_EQ(Texto(enCentavos.egresos[0]), "2666.6700");

    // Deleting the previous version's invoice makes its payment invoiceable
    // again; the electronic voucher's stamp of another payment stays.
    con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturacion = :f WHERE idPago = :p",
                    {{"f", anterior}, {"p", pagoSinHonorarios}});
    EliminarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), anterior);
    EXPECT_EQ(HonorariosFacturados(ca), "No");
    EXPECT_EQ(Ids(RecibosAFacturar(con(), ContextoDeTrabajo::Actual(), propietario, InmuebleDe(ca), 1, Dia())),
              QList<int>{pagoAnterior});
    EXPECT_EQ(Valor("SELECT idFacturacion FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", pagoSinHonorarios}})
                  .toInt(),
              anterior);
}

}
