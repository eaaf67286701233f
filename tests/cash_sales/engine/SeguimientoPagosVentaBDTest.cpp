// The follow-up of a sale's instalments: late charges and balances, the
// initial payment with its receipt number, payments on account, the hand-over
// to the owner and price adjustments; each write against a second desk.
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentas.h"
#include "cash_sales/engine/SeguimientoPagosVenta.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/AccesoDatos.h"

#include <QSqlRecord>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

using namespace SeguimientoVentas;

// The one table of a sale instalment's late charge: whole days late times
// the daily charge, which for a percentage is rounded to four decimals
// before it is multiplied (the uneven amounts show a rounding left out).
TEST(SeguimientoVentasTest, MoraDeCuotaPorDiasDeAtraso)
{
    const QDate vto(2024, 8, 10);
    struct Caso {
        int dias;
        int tipo;
        const char *interes;
        const char *monto;
        const char *mora;
    } casos[] = {
        {0, CuotasVenta::Porcentaje, "0.5", "1000", "0"},      // paid on the due day
        {1, CuotasVenta::Porcentaje, "0.5", "1000", "5"},      // 0.5 % of 1000 a day
        {30, CuotasVenta::Porcentaje, "0.5", "1000", "150"},
        {-3, CuotasVenta::Porcentaje, "1", "1000", "0"},       // paid early
        {10, CuotasVenta::Porcentaje, "1", "1000", "100"},
        {10, CuotasVenta::Porcentaje, "0.3333", "1000", "33.33"},      // 3.333 a day
        {30, CuotasVenta::Porcentaje, "0.3333", "333.33", "33.33"},    // 1.11098889 a day taken as 1.1110
        {10, CuotasVenta::Porcentaje, "0.3333", "1234.57", "41.148"},  // 4.11482181 a day taken as 4.1148
        {1, CuotasVenta::Porcentaje, "0.3333", "1234.57", "4.1148"},
        {0, CuotasVenta::ImporteFijo, "20", "1000", "0"},
        {1, CuotasVenta::ImporteFijo, "20", "1000", "20"},
        {3, CuotasVenta::ImporteFijo, "20", "1000", "60"},
        {10, CuotasVenta::ImporteFijo, "5", "1234.57", "50"},  // whatever the amount
        {30, CuotasVenta::ImporteFijo, "20", "1000", "600"},
        {-5, CuotasVenta::ImporteFijo, "20", "1000", "0"}, // paid early
    };
    for (const auto &c : casos)
        EXPECT_EQ(CuotasVenta::CalcularMoraCuota(c.tipo, P(c.interes), P(c.monto), vto, vto.addDays(c.dias)),
                  P(c.mora))
            << c.dias << " días, tipo " << c.tipo;
    // Without a due date there is never a late charge.
    EXPECT_EQ(CuotasVenta::CalcularMoraCuota(CuotasVenta::ImporteFijo, P("20"), P("1000"), QDate(), vto), P("0"));

    EXPECT_EQ(TextoFechaPago(QDate(2024, 8, 12), vto, QDate(2024, 9, 1)), "12/08/2024");
    EXPECT_EQ(TextoFechaPago(QDate(), vto, QDate(2024, 8, 11)), "Vencido");
    EXPECT_EQ(TextoFechaPago(QDate(), vto, vto), "Pendiente");
    EXPECT_EQ(TextoFechaPago(QDate(), QDate(), QDate(2030, 1, 1)), "Pendiente");
}

TEST(SeguimientoVentasTest, RepartoDeUnAjusteYPasos)
{
    struct Caso {
        const char *valor;
        int cuotas;
        std::vector<const char *> partes;
    } casos[] = {
        {"1000", 3, {"333.33", "333.33", "333.34"}}, // the remainder cent on the last one
        {"1000.01", 3, {"333.34", "333.34", "333.33"}},
        {"2000", 3, {"666.67", "666.67", "666.66"}},
        {"1210", 1, {"1210"}},
        {"1331.0001", 2, {"665.5", "665.5001"}},
    };
    for (const auto &c : casos) {
        const auto partes = RepartirEnCuotas(P(c.valor), c.cuotas);
        ASSERT_EQ(partes.size(), c.partes.size()) << c.valor;
        Importe suma;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], P(c.partes[i])) << c.valor << " #" << i;
            suma += partes[i];
        }
        EXPECT_EQ(suma, P(c.valor)) << "the shares add up to the value";
    }
    EXPECT_TRUE(RepartirEnCuotas(P("1000"), 0).empty());

    // Two steps of 10 % on 1000 give 1100 and then 1210.
    EXPECT_EQ(ValorFinalAjuste(P("1000"), P("10")), P("1100"));
    EXPECT_EQ(ValorFinalAjuste(P("1100"), P("10")), P("1210"));
    EXPECT_EQ(ValorFinalAjuste(P("1000"), P("-2.5")), P("975"));

    EXPECT_EQ(SaldoUnificado(P("100"), P("10"), P("110")), P("0"));
    EXPECT_EQ(ValidarPagoACuenta(P("110"), SaldoUnificado(P("100"), P("10"), P("110"))), QStringList());
    EXPECT_EQ(ValidarPagoACuenta(P("120"), SaldoUnificado(P("100"), P("10"), P("120"))),
              QStringList{"- El Saldo no puede ser negativo."});
    EXPECT_EQ(ValidarPagoACuenta(P("0"), P("100")), QStringList{"- El monto a cuenta debe ser mayor que cero."});
}

class SeguimientoVentasBD : public VentasBD
{
protected:
    void SetUp() override
    {
        VentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 9, 9), QTime(10, 45)));
        UsuarioActual.idEmpresa = idEmpresa;
        SeriesDeRecibos();
    }
    void TearDown() override
    {
        Reloj::Fijar(QDateTime());
        VentasBD::TearDown();
    }

    ContextoDeTrabajo Contexto(bool numerar = true)
    {
        ContextoDeTrabajo c = VentasBD::Contexto();
        c.parametros.generarNroReciboVentas = numerar;
        return c;
    }

    // A sale with `cuotas` instalments of 1000 due monthly from 10 August
    // 2024, 0.5 % a day late.
    int VentaConCuotas(int cuotas = 3, const char *precio = "120000")
    {
        auto v = Venta(InmuebleEnVenta());
        v.montoTotalVenta = P(precio);
        v.idAsesorVenta = idAsesor = Persona("Asesora");
        CuotasVenta::Generador g;
        g.monto = P("1000");
        g.idMoneda = 2;
        g.cantidad = cuotas;
        g.hasta = cuotas;
        g.conVencimiento = true;
        g.primerVencimiento = QDate(2024, 8, 10);
        g.interes = P("0.5");
        auto filas = CuotasVenta::Generar(g);
        return Ventas::GrabarVenta(con(), Contexto(), v, filas, {}, UnaClave());
    }

    std::unique_ptr<TFDMSeguimientoDePagosVenta> Modulo(int idVenta, Conexion *c = nullptr, bool numerar = true)
    {
        auto m = std::make_unique<TFDMSeguimientoDePagosVenta>(Contexto(numerar), c ? c : &con());
        m->Inicializar(idVenta);
        return m;
    }

    // The n-th instalment of the list (0 the first) made current.
    static int Cuota(TFDMSeguimientoDePagosVenta &m, int n)
    {
        m.qFormasDePago->IrA(n);
        return LeerEntero(m.qFormasDePago->Valor("idFormaDePago"), 0);
    }

    // The initial payment as the dialog proposes it on `fecha`: the amount
    // plus its late charge.
    static CuotasVenta::Cuota Pago(const TFDMSeguimientoDePagosVenta &m, const QDate &fecha, const char *pagado = nullptr)
    {
        CuotasVenta::Cuota c = m.CuotaActual();
        c.fechaPago = fecha;
        c.pagado = pagado ? P(pagado)
                          : c.monto + CuotasVenta::CalcularMoraCuota(c.tipoInteres, c.interesMoraDiario, c.monto,
                                                                      c.fechaVto, fecha);
        return c;
    }

    QSqlQuery Fila(int idFormaDePago)
    {
        QSqlQuery q = con().Ejecutar("SELECT * FROM FormasDePagoVentas WHERE idFormaDePago = :f", {{"f", idFormaDePago}});
        q.next();
        return q;
    }

    int Contador(const char *columna)
    {
        return con()
            .Escalar(QStringLiteral("SELECT %1 FROM Parametros WHERE idEmpresa = :e").arg(QLatin1String(columna)),
                     {{"e", idEmpresa}})
            .toInt();
    }

    int idAsesor = 0;
};

// The unified balance of an instalment after each kind of payment, as the
// balances view (and so every window) gives it.
TEST_F(SeguimientoVentasBD, SaldoUnificadoDeLaCuota)
{
    struct Caso {
        const char *caso;
        int diasAtraso;          // of the initial payment; -1 no initial payment
        const char *pagado;      // nullptr: the proposed amount with its late charge
        std::vector<std::pair<const char *, const char *>> aCuenta; // late charge, amount
        const char *saldo;
        const char *totalPagado;
    } casos[] = {
        {"sin pagos", -1, nullptr, {}, "1000", "0"},
        {"pagada el día del vencimiento", 0, nullptr, {}, "0", "1000"},
        {"un día de atraso", 1, nullptr, {}, "0", "1005"},
        {"treinta días de atraso", 30, nullptr, {}, "0", "1150"},
        {"atrasada, pagado sin la mora", 30, "1000", {}, "0", "1000"},
        {"pago parcial", 0, "600", {}, "400", "600"},
        {"pago parcial y a cuenta con mora", 0, "600", {{"10", "100"}}, "310", "700"},
        {"saldada a cuenta", 0, "600", {{"10", "100"}, {"0", "310"}}, "0", "1010"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const int idVenta = VentaConCuotas(1);
        auto m = Modulo(idVenta);
        const int id = Cuota(*m, 0);
        if (c.diasAtraso >= 0)
            m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10).addDays(c.diasAtraso), c.pagado), UnaClave());
        for (const auto &[mora, monto] : c.aCuenta)
            m->AgregarPagoACuenta(id, {Reloj::Hoy(), m->SaldoDePagoVenta(id), P(mora), P(monto), false}, UnaClave());
        m->AbrirFormasDePago();
        Cuota(*m, 0);
        EXPECT_EQ(m->SaldoDePagoVenta(id), P(c.saldo));
        EXPECT_EQ(LeerImporte(m->qFormasDePago->Valor("saldo")), P(c.saldo));
        EXPECT_EQ(LeerImporte(m->qFormasDePago->Valor("TotalPagado")), P(c.totalPagado));
    }

    // Adjusted: an adjustment gives the pending instalment a new amount, and
    // its balance follows it; the paid one keeps its own.
    const int idVenta = VentaConCuotas(2);
    auto m = Modulo(idVenta);
    const int pagada = Cuota(*m, 0);
    m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10)), UnaClave());
    m->AbrirFormasDePago();
    const int pendiente = Cuota(*m, 1);
    // A payment on account needs the initial payment first.
    EXPECT_THROW(m->AgregarPagoACuenta(pendiente, {Reloj::Hoy(), P("1000"), P("0"), P("100"), false}, UnaClave()),
                 ErrorVardelia);
    m->ConfirmarAjustePrecio({Reloj::Hoy(), P("1000"), 2, P("0"), P("1500"), QString()}, UnaClave());
    EXPECT_EQ(m->SaldoDePagoVenta(pendiente), P("1500"));
    EXPECT_EQ(m->SaldoDePagoVenta(pagada), P("0"));
    EXPECT_EQ(Importe::DesdeVariant(con().Escalar("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :v",
                                                  {{"v", idVenta}})),
              P("1500"));
}

TEST_F(SeguimientoVentasBD, PagoInicialConNumeroDeRecibo)
{
    const int idVenta = VentaConCuotas();
    auto m = Modulo(idVenta);
    ASSERT_TRUE(m->HayFormasDePago());
    EXPECT_EQ(LeerTexto(m->qVenta->Valor("Comprador")), "Comprador");
    EXPECT_EQ(LeerTexto(m->qVenta->Valor("estado")), "Pendiente de Escriturización");
    EXPECT_EQ(LeerTexto(m->qFormasDePago->Valor(0, "DisplayFechaPago")), "Vencido");
    EXPECT_EQ(LeerTexto(m->qFormasDePago->Valor(1, "DisplayFechaPago")), "Pendiente");
    EXPECT_EQ(m->TotalVenta(), P("3000"));

    const int id = Cuota(*m, 0);
    auto viejo = Modulo(idVenta); // a list read before the payment
    Cuota(*viejo, 0);
    // Thirty days late at 0.5 % a day: 1150 proposed; the receipt takes the
    // tenant series' next number and the sale's adviser is recorded.
    EXPECT_EQ(m->GrabarPagoCuota(Pago(*m, QDate(2024, 9, 9)), UnaClave()), "0003-00000042");
    EXPECT_EQ(Contador("NumReciboInq"), 42);
    EXPECT_EQ(Contador("NumReciboProp"), 7);
    QSqlQuery f = Fila(id);
    EXPECT_EQ(LeerFecha(f.value("fechaPago")), QDate(2024, 9, 9));
    EXPECT_EQ(LeerImporte(f.value("pagado")), P("1150"));
    EXPECT_EQ(f.value("nroRecibo").toString(), "0003-00000042");
    EXPECT_EQ(f.value("idAsesorVenta").toInt(), idAsesor);
    EXPECT_EQ(f.value("estado").toString(), "M");

    // A second payment of the paid instalment is refused, also from the list
    // read before the first one: the stored payment is not overwritten and
    // no number is used.
    m->AbrirFormasDePago();
    Cuota(*m, 0);
    EXPECT_THROW(m->GrabarPagoCuota(Pago(*m, QDate(2024, 9, 9)), UnaClave()), ErrorVardelia);
    EXPECT_THROW(viejo->GrabarPagoCuota(Pago(*viejo, QDate(2024, 9, 10)), UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(Contador("NumReciboInq"), 42);
    EXPECT_EQ(LeerFecha(Fila(id).value("fechaPago")), QDate(2024, 9, 9));

    // Without numbering no number is stored and the counter stays; a bad
    // amount is refused.
    auto sinNumero = Modulo(idVenta, nullptr, false);
    Cuota(*sinNumero, 1);
    EXPECT_THROW(sinNumero->GrabarPagoCuota(Pago(*sinNumero, QDate(2024, 9, 9), "0"), UnaClave()), ErrorVardelia);
    EXPECT_EQ(sinNumero->GrabarPagoCuota(Pago(*sinNumero, QDate(2024, 9, 9)), UnaClave()), QString());
    EXPECT_EQ(Fila(sinNumero->CuotaActual().idFormaDePago).value("nroRecibo").toString(), "");
    EXPECT_EQ(Contador("NumReciboInq"), 42);

    // A series that is not set up gives no number and leaves the counter.
    con().Modificar("UPDATE Parametros SET NumSucursalInq = -1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    auto sinSerie = Modulo(idVenta);
    Cuota(*sinSerie, 2);
    EXPECT_EQ(sinSerie->GrabarPagoCuota(Pago(*sinSerie, QDate(2024, 9, 9)), UnaClave()), QString());
    EXPECT_EQ(Contador("NumReciboInq"), 42);
}

// Two desks pay the same instalment at the same moment: one payment and one
// number; the other desk is told and nothing is doubled.
TEST_F(SeguimientoVentasBD, DosEscritoriosPaganLaMismaCuota)
{
    const int idVenta = VentaConCuotas();
    std::mutex guarda;
    QStringList numeros;
    // The desk that takes the counter first holds it until the other desk
    // waits for it (or has taken it too, or ended): never does one just go
    // first.
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    const auto cruce = carrera.ALaVez(QStringLiteral("escritorio"), [&](int, Conexion &c, const auto &largar) {
        auto m = Modulo(idVenta, &c);
        Cuota(*m, 0);
        const CuotasVenta::Cuota pago = Pago(*m, QDate(2024, 9, 9));
        m->GanchoPrueba = [&](TFDMSeguimientoDePagosVenta::Paso p) {
            if (p == TFDMSeguimientoDePagosVenta::Paso::NumeroTomado)
                carrera.Cruzar();
        };
        largar();
        const QString n = m->GrabarPagoCuota(pago, UnaClave());
        std::lock_guard<std::mutex> l(guarda);
        numeros << n;
    });
    const QStringList &rechazos = cruce.errores;
    EXPECT_GE(cruce.cruces, 1) << "one desk paid before the other reached the counter: no race";
    ASSERT_EQ(numeros, QStringList{"0003-00000042"}) << rechazos.join('\n').toStdString();
    ASSERT_EQ(rechazos.size(), 1);
    EXPECT_TRUE(rechazos[0].startsWith(QStringLiteral("Desde otro puesto se registró un pago de esta cuota"))) << rechazos[0].toStdString();
    EXPECT_EQ(Contador("NumReciboInq"), 42);
    EXPECT_EQ(con()
                  .Escalar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v AND fechaPago IS NOT NULL",
                           {{"v", idVenta}})
                  .toInt(),
              1);
}

TEST_F(SeguimientoVentasBD, LiquidacionAlPropietarioYSuDeshacer)
{
    const int idVenta = VentaConCuotas();
    auto m = Modulo(idVenta);
    const int id = Cuota(*m, 0);
    m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10)), UnaClave());
    m->AbrirFormasDePago();
    Cuota(*m, 0);
    QSqlQuery antes = Fila(id);
    QVariantList valoresAntes;
    for (int i = 0; i < antes.record().count(); ++i)
        valoresAntes << antes.value(i);

    auto viejo = Modulo(idVenta); // a list read before the hand-over
    Cuota(*viejo, 0);
    EXPECT_EQ(m->LiquidarCuota(true, UnaClave()), "0002-00000008");
    EXPECT_EQ(Contador("NumReciboProp"), 8);
    EXPECT_EQ(Contador("NumReciboInq"), 42); // the tenant series is not touched
    QSqlQuery liquidada = Fila(id);
    EXPECT_EQ(liquidada.value("liquidado").toInt(), 1);
    EXPECT_EQ(liquidada.value("nroReciboProp").toString(), "0002-00000008");
    // The desk that read the list before cannot hand it over again.
    EXPECT_THROW(viejo->LiquidarCuota(true, UnaClave()), ErrorConcurrencia);
    EXPECT_EQ(Contador("NumReciboProp"), 8);

    // Undoing it needs the right to delete; then the instalment is as it was
    // before the hand-over and the owner's counter stays where the hand-over
    // left it (that number was issued on a receipt).
    m->AbrirFormasDePago();
    Cuota(*m, 0);
    UsuarioActual.permiteBaja = false;
    auto sinDerecho = Modulo(idVenta);
    Cuota(*sinDerecho, 0);
    EXPECT_THROW(sinDerecho->LiquidarCuota(false, UnaClave()), ErrorVardelia);
    UsuarioActual.permiteBaja = true;
    EXPECT_EQ(m->LiquidarCuota(false, UnaClave()), QString());
    QSqlQuery despues = Fila(id);
    for (int i = 0; i < despues.record().count(); ++i) {
        const QString col = despues.record().fieldName(i);
        if (col.compare("fechaMod", Qt::CaseInsensitive) != 0)
            EXPECT_EQ(despues.value(i), valoresAntes[i]) << col.toStdString();
    }
    EXPECT_EQ(Contador("NumReciboProp"), 8);
    EXPECT_THROW(m->LiquidarCuota(false, UnaClave()), ErrorVardelia); // not handed over any more

    // Without numbering the hand-over takes no number.
    auto sinNumero = Modulo(idVenta, nullptr, false);
    Cuota(*sinNumero, 0);
    EXPECT_EQ(sinNumero->LiquidarCuota(true, UnaClave()), QString());
    EXPECT_EQ(Contador("NumReciboProp"), 8);
    EXPECT_EQ(Fila(id).value("liquidado").toInt(), 1);
}

TEST_F(SeguimientoVentasBD, PagosACuentaYEliminarLosPagos)
{
    const int idVenta = VentaConCuotas();
    auto m = Modulo(idVenta);
    const int primera = Cuota(*m, 0);
    m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10), "600"), UnaClave());
    m->AbrirFormasDePago();
    const int segunda = Cuota(*m, 1);
    m->GrabarPagoCuota(Pago(*m, QDate(2024, 9, 9), "750"), UnaClave());
    EXPECT_EQ(m->SaldoDePagoVenta(primera), P("400"));
    EXPECT_EQ(m->UltimoPagoACuenta(primera), -1);

    // A late charge of 10 on 400 paid with 410 leaves 0; with 420 it would
    // go below zero and is refused.
    EXPECT_THROW(m->AgregarPagoACuenta(primera, {Reloj::Hoy(), P("400"), P("10"), P("420"), false}, UnaClave()),
                 ErrorVardelia);
    const int a1 = m->AgregarPagoACuenta(primera, {Reloj::Hoy(), P("400"), P("10"), P("110"), true}, UnaClave());
    // Proposed on a balance another desk has changed since: refused.
    EXPECT_THROW(m->AgregarPagoACuenta(primera, {Reloj::Hoy(), P("400"), P("0"), P("100"), false}, UnaClave()),
                 ErrorConcurrencia);
    const int a2 = m->AgregarPagoACuenta(primera, {Reloj::Hoy(), P("300"), P("0"), P("100"), false}, UnaClave());
    // Two instalments in one window: each payment under its own instalment.
    const int b1 = m->AgregarPagoACuenta(segunda, {Reloj::Hoy(), P("250"), P("0"), P("50"), false}, UnaClave());
    EXPECT_EQ(m->UltimoPagoACuenta(primera), a2);
    EXPECT_EQ(m->UltimoPagoACuenta(segunda), b1);
    m->AbrirPagosACuenta(primera);
    ASSERT_EQ(m->qPagosACuenta->CantidadFilas(), 2);
    EXPECT_EQ(LeerImporte(m->qPagosACuenta->Valor(0, "saldoUnificado")), P("300"));
    EXPECT_EQ(LeerTexto(m->qPagosACuenta->Valor(0, "hora")), "10:45");
    EXPECT_EQ(LeerEntero(m->qPagosACuenta->Valor(0, "idAsesorVenta"), 0), idAsesor);
    EXPECT_TRUE(LeerBooleano(m->qPagosACuenta->Valor(0, "depositadoEnBanco"), false));
    EXPECT_EQ(m->SaldoDePagoVenta(primera), P("200"));

    // Only the last payment on account may be deleted.
    EXPECT_THROW(m->EliminarPagoACuenta(primera, a1), ErrorVardelia);
    m->EliminarPagoACuenta(primera, a2);
    EXPECT_EQ(m->SaldoDePagoVenta(primera), P("300"));
    EXPECT_EQ(m->UltimoPagoACuenta(primera), a1);

    // Removing the payments of a handed-over instalment clears the payment,
    // both numbers, the hand-over and its payments on account; the counters
    // are not moved back. A list read before another desk's payment on
    // account refuses it.
    m->AbrirFormasDePago();
    Cuota(*m, 0);
    m->LiquidarCuota(true, UnaClave());
    m->AbrirFormasDePago();
    auto viejo = Modulo(idVenta);
    m->AgregarPagoACuenta(primera, {Reloj::Hoy(), P("300"), P("0"), P("10"), false}, UnaClave());
    EXPECT_THROW(viejo->EliminarPagos(primera, UnaClave()), ErrorConcurrencia);
    m->AbrirFormasDePago();
    m->EliminarPagos(primera, UnaClave());
    QSqlQuery f = Fila(primera);
    EXPECT_TRUE(f.value("fechaPago").isNull());
    EXPECT_EQ(LeerImporte(f.value("pagado")), P("0"));
    EXPECT_EQ(f.value("nroRecibo").toString(), "");
    EXPECT_EQ(f.value("liquidado").toInt(), 0);
    EXPECT_EQ(f.value("nroReciboProp").toString(), "");
    EXPECT_EQ(m->UltimoPagoACuenta(primera), -1);
    EXPECT_EQ(m->UltimoPagoACuenta(segunda), b1);
    EXPECT_EQ(m->SaldoDePagoVenta(primera), P("1000"));
    EXPECT_EQ(Contador("NumReciboInq"), 43);
    EXPECT_EQ(Contador("NumReciboProp"), 8);

    // Editing: only an unpaid instalment, with the right to modify.
    m->AbrirFormasDePago();
    Cuota(*m, 0);
    CuotasVenta::Cuota c = m->CuotaActual();
    c.descripcion = "Cuota 1 de 3 (refinanciada)";
    c.monto = P("1200");
    c.fechaVto = QDate(2024, 10, 20);
    UsuarioActual.permiteModificacion = false;
    EXPECT_THROW(Modulo(idVenta)->ModificarFormaDePago(c, UnaClave()), ErrorVardelia);
    UsuarioActual.permiteModificacion = true;
    m->ModificarFormaDePago(c, UnaClave());
    EXPECT_EQ(LeerImporte(Fila(primera).value("monto")), P("1200"));
    EXPECT_EQ(m->SaldoDePagoVenta(primera), P("1200"));
    m->AbrirFormasDePago();
    Cuota(*m, 2); // the edited one is now due last
    EXPECT_EQ(m->CuotaActual().idFormaDePago, primera);
    Cuota(*m, 0);
    EXPECT_THROW(m->ModificarFormaDePago(m->CuotaActual(), UnaClave()), ErrorVardelia); // paid

    // Read-only mode refuses every write.
    auto ctx = Contexto();
    ctx.soloLectura = true;
    TFDMSeguimientoDePagosVenta soloLectura(ctx, &con());
    soloLectura.Inicializar(idVenta);
    Cuota(soloLectura, 2);
    EXPECT_THROW(soloLectura.GrabarPagoCuota(Pago(soloLectura, QDate(2024, 9, 9)), UnaClave()), ErrorVardelia);
    EXPECT_THROW(soloLectura.AgregarPagoACuenta(segunda, {Reloj::Hoy(), P("250"), P("0"), P("50"), false}, UnaClave()),
                 ErrorVardelia);
}

// An adjustment of 1000 spread over three pending instalments (one of four
// is paid): 333.33, 333.33 and 333.34, the sum equal to the final value.
TEST_F(SeguimientoVentasBD, AjusteRepartidoEnCuotasPendientes)
{
    const int idVenta = VentaConCuotas(4, "900");
    auto m = Modulo(idVenta);
    const int pagada = Cuota(*m, 0);
    m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10)), UnaClave());
    m->AbrirFormasDePago();

    // The first adjustment starts from the sale's price.
    m->AbrirAjustesPrecios(idVenta);
    EXPECT_TRUE(m->qAjustesPrecios->Vacio());
    m->AbrirAjustePrecioDet(-1);
    EXPECT_EQ(m->GetPrecioOrigen(), P("900"));
    EXPECT_EQ(m->PrecioActual(), P("900"));
    m->AgregarPasoAjuste("Inflación julio", P("900"), P("10"), ValorFinalAjuste(P("900"), P("10")));
    m->AgregarPasoAjuste("Inflación agosto", m->PrecioActual(), P("3"), ValorFinalAjuste(m->PrecioActual(), P("3")));
    EXPECT_EQ(m->PrecioActual(), P("1019.7"));
    m->EliminarPasoAjuste();
    m->AgregarPasoAjuste("Redondeo", P("990"), P("1.0101"), P("1000"));
    EXPECT_EQ(m->PrecioActual(), P("1000"));

    EXPECT_EQ(m->CantidadCuotasPendientes(), 3);
    m->AsignarNuevoMonto(P("1000"));
    std::vector<Importe> nuevos;
    for (int i = 0; i < 4; ++i)
        nuevos.push_back(LeerImporte(m->qFormasDePago->Valor(i, "NuevoMonto")));
    EXPECT_EQ(nuevos, (std::vector<Importe>{P("1000"), P("333.33"), P("333.33"), P("333.34")}));
    EXPECT_EQ(m->qFormasDePago->FilaActual(), 0);

    const int primero =
        m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("900"), 2, P("1350.5"), P("1000"), "IPC"}, UnaClave());
    QSqlQuery montos = con().Ejecutar("SELECT idFormaDePago, monto FROM FormasDePagoVentas WHERE idVenta = :v "
                                      "ORDER BY fechaVto",
                                      {{"v", idVenta}});
    std::vector<Importe> guardados;
    Importe suma;
    while (montos.next()) {
        guardados.push_back(LeerImporte(montos.value(1)));
        if (montos.value(0).toInt() != pagada)
            suma += guardados.back();
    }
    EXPECT_EQ(guardados, nuevos);
    EXPECT_EQ(suma, P("1000"));
    m->AbrirAjustesPrecios(idVenta);
    ASSERT_EQ(m->qAjustesPrecios->CantidadFilas(), 1);
    EXPECT_EQ(LeerTexto(m->qAjustesPrecios->Valor("usuario")), "Cajera");
    EXPECT_EQ(LeerImporte(m->qAjustesPrecios->Valor("saldoAlaFecha")), P("900"));
    m->AbrirAjustePrecio(primero);
    EXPECT_EQ(LeerImporte(m->qAjustePrecio->Valor("cotizacionRef")), P("1350.5"));
    EXPECT_EQ(LeerTexto(m->qAjustePrecio->Valor("obs")), "IPC");
    m->AbrirAjustePrecioDet(primero);
    EXPECT_EQ(m->qAjustePrecioDet->CantidadFilas(), 2);

    // The second adjustment starts from the first one's final value and
    // keeps its steps under its own key. A list read before another desk's
    // payment is refused.
    m->AbrirFormasDePago();
    m->AbrirAjustePrecioDet(-1);
    EXPECT_EQ(m->GetPrecioOrigen(), P("1000"));
    m->AgregarPasoAjuste("Dólar", P("1000"), P("20"), P("1200"));
    auto otra = Modulo(idVenta);
    Cuota(*otra, 1);
    otra->GrabarPagoCuota(Pago(*otra, QDate(2024, 9, 9), "333.33"), UnaClave());
    EXPECT_THROW(m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("1000"), 2, P("0"), P("1200"), ""}, UnaClave()),
                 ErrorConcurrencia);
    m->AbrirFormasDePago();
    EXPECT_EQ(m->CantidadCuotasPendientes(), 2);
    const int segundo = m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("1000"), 2, P("0"), P("1200"), ""}, UnaClave());
    EXPECT_NE(segundo, primero);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AjustesPrecioVentaDet WHERE idAjuste = :a", {{"a", segundo}}).toInt(),
              1);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AjustesPrecioVentaDet WHERE idAjuste = :a", {{"a", primero}}).toInt(),
              2);
    EXPECT_EQ(Importe::DesdeVariant(con().Escalar("SELECT saldo FROM V_SaldosVentas WHERE idVenta = :v",
                                                  {{"v", idVenta}})),
              P("1200"));

    // With nothing pending the adjustment is refused before it divides.
    m->AbrirFormasDePago();
    for (int i = 2; i < 4; ++i) {
        Cuota(*m, i);
        m->GrabarPagoCuota(Pago(*m, QDate(2024, 8, 10), "600"), UnaClave());
    }
    m->AbrirFormasDePago();
    EXPECT_EQ(m->CantidadCuotasPendientes(), 0);
    EXPECT_THROW(m->AsignarNuevoMonto(P("1000")), ErrorVardelia);
    EXPECT_THROW(m->ConfirmarAjustePrecio({QDate(2024, 9, 9), P("1200"), 2, P("0"), P("1300"), ""}, UnaClave()),
                 ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AjustesPrecioVenta WHERE idVenta = :v", {{"v", idVenta}}).toInt(), 2);
}
