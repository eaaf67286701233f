// "Caja Alquileres" lists each owner payment with the figures its window,
// its receipts and its settlement show, in cents: the total and what was
// paid each rounded, the fees the total less what was paid, so that its row
// in "Pagos a propietarios" adds up, "Honorarios de pagos" lists the same
// fees, and every total is the sum of the rows above it. A month prorated at
// 5 %, a range under a billable cap, each settled, and an owner payment
// stored by the previous version (no fees withheld recorded).
#include "owners/RangosYSusMeses.h"

#include "cash_sales/engine/DMCaja.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"
#include "shell/domain/CifrasPagoPropietario.h"

namespace {

class CajaAlquileresComoLaLiquidacionBD : public BaseRangosBD
{
protected:
    // A contract of the owner from `inicio`: rent 100 000 at 5 %, the
    // billable cap `tope`, no fixed expenses.
    int Contrato(const QString &codigo, const QDate &inicio, const char *tope = "0")
    {
        const CasoDeRango c{"", inicio, 12, 0, false, tope, 0, 0, {}, 0, 1, 1, "", "", ""};
        Reloj::Fijar(QDateTime(QDate(inicio.year(), inicio.month(), 5), QTime(10, 0)));
        return ContratoDelCaso(codigo, c);
    }

    int PagoDe(int idPagoInquilino)
    {
        return Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPagoInquilino}})
            .toInt();
    }

    // The figures of list `d` in the row whose `clave` is `id`, to four
    // decimals, as "a | b | c".
    static std::string EnFila(const Dataset &d, int id, const QStringList &campos, const char *clave = "idPago")
    {
        for (int i = 0; i < d.CantidadFilas(); ++i)
            if (d.Valor(i, QString::fromLatin1(clave)).toInt() == id) {
                QStringList r;
                for (const QString &c : campos)
                    r << Importe::DesdeVariant(d.Valor(i, c)).ATexto(4);
                return r.join(" | ").toStdString();
            }
        ADD_FAILURE() << clave << " " << id << " not listed";
        return {};
    }

    static std::string Texto(const Importe &i) { return i.ATexto(4).toStdString(); }
    static std::string Textos(const CifrasPagoPropietario &c)
    {
        return Texto(c.total) + " | " + Texto(c.honorarios) + " | " + Texto(c.pagar);
    }
};

// From November 15, 2027, month 1 alone: 16 of 30 days, 53 333,3333, which
// the tenant paid as 53 333,33, the owner's rent in its cents; fees 5 %
// 2 666,6667, paid 50 666,6633: 53 333,33 less 2 666,67 is 50 666,66. From
// May 16, 2026 under a billable cap of 90 000 (the type applies it: the
// commission on the whole rent), months 1 to 3 at once: 100 000 x 16 / 31 =
// 51 612,9032 and 200 000, paid by the tenant as 251 612,90, fees
// 12 580,6452, paid 239 032,2548: 251 612,90 less 12 580,65 is 239 032,25.
// The month from November 15 again, paid from "Pagarle al Propietario" and
// stored as the previous version stored it (what was handed at four
// decimals, 50 666,6666, its fees in `honorariosInmo` only): 53 333,33 less
// 2 666,66 is 50 666,67, as it always read. "Honorarios de pagos" totals
// 17 913,98, what the payments and their settlements show, not the
// 17 913,99 of each fee rounded alone.
TEST_F(CajaAlquileresComoLaLiquidacionBD, LasFilasYLosHonorariosSonLosDeLaLiquidacion)
{
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 1 WHERE idEmpresa = :e",
                    {{"e", idEmpresa}});
    const int prorrateado = Contrato("CP", QDate(2027, 11, 15));
    const int mesProrrateado = CobrarUnMes(prorrateado, Reloj::Hoy());
    const int conTope = Contrato("CT", QDate(2026, 5, 16), "90000");
    const int rangoConTope = CobrarVariosMeses(conTope, 3, Reloj::Hoy());
    const int anterior = Contrato("CA", QDate(2027, 11, 15));
    const int mesAnterior = CobrarUnMes(anterior, Reloj::Hoy());

    const QDate dia(2028, 1, 10);
    Reloj::Fijar(QDateTime(dia, QTime(10, 0)));
    const int liquidacionProrrateada = Liquidar(mesProrrateado, dia);
    const int liquidacionConTope = Liquidar(rangoConTope, dia);
    TDMPagoAPropietario editor(ContextoDeTrabajo::Actual(), &con());
    editor.AbrirEncabezado(0);
    editor.AgregarPagosElegidos({mesAnterior});
    TDMPagoAPropietario::DatosAsiento asiento = Asiento();
    asiento.fecha = dia;
    const int delEditor = editor.Asentar(asiento, UnaClave());
    ASSERT_GT(delEditor, 0);
    con().Modificar("UPDATE PagosAlquilerPropEnc SET total = :t, honorariosInmo = :h, honorariosRetenidos = NULL "
                    "WHERE idPago = :p",
                    {{"t", Dinero("50666.6666")}, {"h", Dinero("2666.6667")}, {"p", delEditor}});

    struct Caso {
        const char *nombre;
        int idPago;
        int idLiquidacion; // 0: "Pagarle al Propietario"
        // Total, fees and paid as stored, then in cents by hand.
        std::string guardadas, enCentavos;
    } casos[] = {
        {"mes prorrateado", PagoDe(mesProrrateado), liquidacionProrrateada,
         "53333.3300 | 2666.6667 | 50666.6633", "53333.3300 | 2666.6700 | 50666.6600"},
        {"rango con tope", PagoDe(rangoConTope), liquidacionConTope, "251612.9000 | 12580.6452 | 239032.2548",
         "251612.9000 | 12580.6500 | 239032.2500"},
        {"guardado por la versión anterior", delEditor, 0, "53333.3333 | 2666.6667 | 50666.6666",
         "53333.3300 | 2666.6600 | 50666.6700"},
    };

    TFDMCaja caja(nullptr, &con());
    caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), {-1, dia, dia});
    ASSERT_EQ(caja.qpagosAProp->CantidadFilas(), 3);
    Importe honorarios, entregado;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GT(c.idPago, 0);
        // What the payment's window and receipts show.
        TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
        pago.AbrirEncabezado(c.idPago);
        pago.AbrirDeducciones(c.idPago);
        const CifrasPagoPropietario guardadas = pago.CifrasGuardadas();
        ASSERT_EQ(Textos(guardadas), c.guardadas);
        const CifrasPagoPropietario mostradas = CifrasEnCentavos(guardadas);
        EXPECT_EQ(Textos(mostradas), c.enCentavos);
        // "Pagos a propietarios": that row, which adds up; "Honorarios de
        // pagos": the same fees.
        EXPECT_EQ(EnFila(*caja.qpagosAProp, c.idPago, {"total", "Honorarios", "Monto"}), c.enCentavos);
        EXPECT_EQ(EnFila(*caja.qHonorariosAlq, c.idPago, {"Honorarios"}), Texto(mostradas.honorarios));
        // The settlement's window and summary: its incomes, its expenses (the
        // fee row) and its total.
        if (c.idLiquidacion) {
            TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
            ASSERT_TRUE(l.AbrirLiquidacion(c.idLiquidacion));
            const LiquidacionEnCentavos liquidacion = LiquidacionEnCentavosDe(l.Ingresos(), l.Egresos());
            EXPECT_EQ(Texto(liquidacion.totalIngresos) + " | " + Texto(liquidacion.totalEgresos) + " | " +
                          Texto(liquidacion.total),
                      c.enCentavos);
        }
        honorarios += mostradas.honorarios;
        entregado += mostradas.pagar;
    }
    EXPECT_EQ(Texto(honorarios), "17913.9800");
    const auto totalPesos = [](const Dataset &d) {
        EXPECT_EQ(d.CantidadFilas(), 1);
        return Texto(Importe::DesdeVariant(d.Valor(0, "Total")));
    };
    EXPECT_EQ(totalPesos(*caja.qTotalHonorariosAlq), Texto(honorarios));
    EXPECT_EQ(totalPesos(*caja.qTotalesProp), Texto(entregado));
}

}
