#include "apoyo/GrabacionRepetida.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/DatosConsorcioMotor.h"

#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/engine/SaldoLiquidacion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"

#include <functional>
#include <vector>

namespace {

class LiquidacionConsorcioBD : public BaseConsorcioMotorBD
{
protected:
    void SetUp() override
    {
        BaseConsorcioMotorBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        idConsorcio = Consorcio();
        duenioA = Persona("Ana García");
        duenioB = Persona("Juan López");
        duenioC = Persona("Rosa Díaz");
        ufA = Unidad(idConsorcio, 1, "PB A", duenioA, "50");
        ufB = Unidad(idConsorcio, 2, "1 B", duenioB, "30");
        ufC = Unidad(idConsorcio, 3, "2 C", duenioC, "20");
    }

    // The settlement of `mes` 2025 over that month's expenses, generated at
    // the clock's today.
    LiquidacionConsorcio Generar(int mes, Conexion *c = nullptr)
    {
        Conexion &cx = c ? *c : con();
        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
        const QDate desde(2025, mes, 1);
        l.Preparar(cx, idConsorcio, mes, 2025, desde.addMonths(1), desde, desde.addMonths(1).addDays(-1),
                   DiaDelMes(2025, mes + 1, 10), QDate(), true);
        l.GenerarLineas(cx, Reloj::Hoy());
        return l;
    }

    int idConsorcio = 0;
    int duenioA = 0, duenioB = 0, duenioC = 0;
    int ufA = 0, ufB = 0, ufC = 0;
};

} // namespace

// The period's expenses split by coefficient; excluded and unit-specific
// expenses are linked and stamped but not split; posting writes the lines,
// the links, the stamps and one debit per unit.
TEST_F(LiquidacionConsorcioBD, RepartoPorCoeficienteYAsiento)
{
    ParametrosEmpresa.permiteEspecificarUFs = true;
    Egreso(idConsorcio, {.concepto = "Sueldos", .comunes = "1000", .extra = "200"});
    Egreso(idConsorcio, {.concepto = "Fondo", .fondo = "100.01"});
    const int excluido = Egreso(idConsorcio, {.concepto = "Reintegro", .comunes = "500", .excluido = true});
    const int propio = Egreso(idConsorcio, {.concepto = "Vidrio", .comunes = "80", .especificaUFs = true});
    RepartoDeEgreso(propio, ufB, "80");
    const int fuera = Egreso(idConsorcio, {.fecha = QDate(2025, 3, 2), .concepto = "Marzo", .comunes = "999"});

    LiquidacionConsorcio l = Generar(2);
    EXPECT_TRUE(l.primera);
    EXPECT_EQ(l.egresos.size(), 4u);
    EXPECT_EQ(l.totalComunes, Imp("1000"));
    EXPECT_EQ(l.totalFondo, Imp("100.01"));
    ASSERT_EQ(l.lineas.size(), 3u);
    EXPECT_EQ(l.lineas[0].comunes, Imp("500"));
    EXPECT_EQ(l.lineas[0].extra, Imp("100"));
    EXPECT_EQ(l.lineas[0].fondo, Imp("50.01")); // 50.005 in cents
    EXPECT_EQ(l.lineas[1].comunes, Imp("380")); // 300 + its own 80
    EXPECT_EQ(l.lineas[1].fondo, Imp("30"));
    EXPECT_EQ(l.lineas[2].total, Imp("200") + Imp("40") + Imp("20"));
    EXPECT_EQ(l.segundoVto, QDate());

    const int id = l.Asentar(con(), Reloj::Hoy(), UnaClave());
    EXPECT_GT(id, 0);
    const Parametros p{{"id", id}};
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id", p), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_EgresosLiquidacion WHERE idLiquidacion = :id", p), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion = :id", p), 4);
    EXPECT_EQ(Contar("SELECT idLiquidacion FROM CO_Egresos WHERE idEgreso = :e", {{"e", excluido}}), id);
    EXPECT_TRUE(con().Escalar("SELECT idLiquidacion FROM CO_Egresos WHERE idEgreso = :e", {{"e", fuera}}).isNull());
    EXPECT_TRUE(con().Escalar("SELECT segundoVto FROM CO_Liquidaciones WHERE idLiquidacion = :id", p).isNull());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id", p), 3);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT monto FROM CO_Movimientos WHERE idUnidadFuncional = :u",
                                        {{"u", ufB}})),
              -(Imp("380") + Imp("60") + Imp("30")));
    EXPECT_EQ(SaldoUnidadFuncional(con(), ContextoDeTrabajo::Actual(), QDate(2025, 3, 10), ufA), -(Imp("650.01")));

    // The same month again is refused; read back it is the same settlement.
    LiquidacionConsorcio otra(ContextoDeTrabajo::Actual());
    EXPECT_THROW(otra.Preparar(con(), idConsorcio, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1),
                               QDate(2025, 2, 28), QDate(2025, 3, 10), QDate(), true),
                 ErrorVardelia);
    LiquidacionConsorcio leida(ContextoDeTrabajo::Actual());
    leida.Leer(con(), id, true);
    ASSERT_EQ(leida.lineas.size(), 3u);
    EXPECT_EQ(leida.lineas[1].total, l.lineas[1].total);
    EXPECT_EQ(leida.lineas[0].saldo, -(Imp("650.01")));
    EXPECT_EQ(leida.egresos.size(), 4u);
}

// "Asentar Liquidación" sent twice under one key (the settlement generated
// once, posted again as the editor keeps it): posted once, with its lines
// and its debits, the second answering the settlement the first posted.
TEST_F(LiquidacionConsorcioBD, AsentadaDosVecesConUnaClaveQuedaUnaVez)
{
    Egreso(idConsorcio, {.comunes = "1000"});
    const LiquidacionConsorcio generada = Generar(2);
    const Parametros p{{"c", idConsorcio}};
    GrabarDosVecesConUnaClave(
        [&](GrabacionUnica *g, int) {
            LiquidacionConsorcio l = generada;
            return l.Asentar(con(), Reloj::Hoy(), *g);
        },
        [&] { return Contar("SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :c", p); });
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos M JOIN CO_Liquidaciones L"
                     " ON L.idLiquidacion = M.idLiquidacion WHERE L.idConsorcio = :c",
                     p),
              3);
}

// "Asentar Liquidación" whose answer was lost and that had been posted, sent
// again with lines adjusted: the same settlement, posted again from the
// change. Its lines, its debits, the credit it uses and its expense's stamp
// follow the adjustment, nothing twice. A payment of its debits recorded
// since refuses a change in words, writing nothing.
TEST_F(LiquidacionConsorcioBD, UnAjusteTrasUnAsientoSinRespuestaSeAsientaSobreLaMisma)
{
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    const int gasto = Egreso(idConsorcio, {.comunes = "1000"});
    MovimientoCtaCte(duenioB, idConsorcio, ufB, "E", "300");
    LiquidacionConsorcio l = Generar(2);
    ASSERT_EQ(l.lineas.size(), 3u);
    ASSERT_EQ(l.lineas[1].saldoUsado, Imp("300"));
    GrabacionUnica g;
    GrabarSinRespuesta(con(), g, QStringLiteral("generada"),
                       [&](GrabacionUnica &k) { l.Asentar(con(), Reloj::Hoy(), k); });
    const Parametros c{{"c", idConsorcio}};
    const int id = Contar("SELECT MAX(idLiquidacion) FROM CO_Liquidaciones WHERE idConsorcio = :c", c);
    ASSERT_GT(id, 0);

    // A's "comunes" up to 650, B's down to 200: B uses 200 of its credit.
    const auto ajustar = [&](size_t i, const char *comunes) {
        const LineaLiquidacion &x = l.lineas[i];
        l.AjustarLinea(i, Imp(comunes), x.extra, x.fondo, x.otros);
    };
    ajustar(0, "650");
    ajustar(1, "200");
    ASSERT_EQ(l.lineas[1].saldoUsado, Imp("200"));
    g.Preparar(QStringLiteral("ajustada"));
    EXPECT_EQ(l.Asentar(con(), Reloj::Hoy(), g), id);
    EXPECT_TRUE(g.CambioAplicado());
    const Parametros p{{"id", id}};
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :c", c), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id", p), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id", p), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_EgresosLiquidacion WHERE idLiquidacion = :id", p), 1);
    EXPECT_EQ(Contar("SELECT idLiquidacion FROM CO_Egresos WHERE idEgreso = :g", {{"g", gasto}}), id);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT montoComunes FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id"
                                        " AND idUnidadFuncional = :u",
                                        {{"id", id}, {"u", ufA}})),
              Imp("650"));
    EXPECT_EQ(SaldoUnidadFuncional(con(), ContextoDeTrabajo::Actual(), QDate(2025, 3, 10), ufA), -Imp("650"));
    // B's month is paid by its credit: a debit of 0, one use of 200, 100 left.
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT monto FROM CO_Movimientos WHERE idLiquidacion = :id"
                                        " AND idUnidadFuncional = :u",
                                        {{"id", id}, {"u", ufB}})),
              Importe());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idLiquidacionCO = :id AND tipo = 'S'", p), 1);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT SUM(CASE WHEN tipo = 'E' THEN monto ELSE -monto END)"
                                        " FROM MovimientosCtaCte WHERE idUnidadFuncional = :u",
                                        {{"u", ufB}})),
              Imp("100"));

    // March, posted with its answer lost; another desk records a payment of
    // one of its debits; the change is refused and March stays as posted.
    Egreso(idConsorcio, {.fecha = QDate(2025, 3, 3), .comunes = "500"});
    LiquidacionConsorcio marzo = Generar(3);
    GrabacionUnica g2;
    GrabarSinRespuesta(con(), g2, QStringLiteral("marzo"),
                       [&](GrabacionUnica &k) { marzo.Asentar(con(), Reloj::Hoy(), k); });
    const int idMarzo = Contar("SELECT MAX(idLiquidacion) FROM CO_Liquidaciones WHERE idConsorcio = :c", c);
    ASSERT_GT(idMarzo, id);
    con().Modificar("INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, total, idEmpresa)"
                    " SELECT idMovimiento, :f, 10000, idEmpresa FROM CO_Movimientos"
                    " WHERE idLiquidacion = :id AND idUnidadFuncional = :u",
                    {{"f", QDate(2025, 4, 2)}, {"id", idMarzo}, {"u", ufA}});
    const Parametros pm{{"id", idMarzo}};
    const QString lineasDeMarzo = QStringLiteral("SELECT SUM(montoComunes) FROM CO_DetalleLiquidacion"
                                                 " WHERE idLiquidacion = :id");
    const int comunesAntes = Contar(lineasDeMarzo, pm);
    const LineaLiquidacion &a = marzo.lineas[0];
    marzo.AjustarLinea(0, a.comunes + Imp("1"), a.extra, a.fondo, a.otros);
    g2.Preparar(QStringLiteral("marzo ajustada"));
    try {
        marzo.Asentar(con(), Reloj::Hoy(), g2);
        ADD_FAILURE() << "a settlement with payments was posted again";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("No se grabó el cambio:"))) << e.Mensaje().toStdString();
        EXPECT_TRUE(e.Mensaje().endsWith(QStringLiteral("ya tiene pagos registrados."))) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(Contar(lineasDeMarzo, pm), comunesAntes);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id", pm), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones WHERE idConsorcio = :c", c), 2);
}

// The next month carries each unit's unpaid capital and interest at today,
// and uses the credit of the units' current accounts: capped at the month's
// capital, the rest staying as credit.
TEST_F(LiquidacionConsorcioBD, DeudaArrastradaYSaldoAFavor)
{
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    Egreso(idConsorcio, {.comunes = "1000"});
    LiquidacionConsorcio febrero = Generar(2);
    febrero.Asentar(con(), Reloj::Hoy(), UnaClave());

    // Due on 10 March; on 11 April two months have started: 6 % interest.
    Reloj::Fijar(QDateTime(QDate(2025, 4, 11), QTime(9, 0)));
    Egreso(idConsorcio, {.fecha = QDate(2025, 3, 3), .comunes = "2000"});
    MovimientoCtaCte(duenioB, idConsorcio, ufB, "E", "300");
    MovimientoCtaCte(duenioC, idConsorcio, ufC, "E", "2000");
    LiquidacionConsorcio marzo = Generar(3);
    EXPECT_FALSE(marzo.primera);
    const LineaLiquidacion &a = marzo.lineas[0];
    EXPECT_EQ(a.deuda, Imp("500"));
    EXPECT_EQ(a.mora, Imp("30"));
    EXPECT_EQ(a.total, Imp("1000") + Imp("500") + Imp("30"));
    const LineaLiquidacion &b = marzo.lineas[1];
    EXPECT_EQ(b.saldoUsado, Imp("300"));
    EXPECT_EQ(b.otros, Importe());
    EXPECT_EQ(b.total, Imp("600") + Imp("300") + Imp("18") - Imp("300"));
    const LineaLiquidacion &c = marzo.lineas[2];
    EXPECT_EQ(c.saldoUsado, Imp("400")); // the month's capital
    EXPECT_EQ(c.total, Imp("200") + Imp("12"));

    // An adjustment of "Otros" cannot lose the credit, and never takes the
    // credit past the month's capital.
    AjusteMasivo ajuste;
    ajuste.comunes = false;
    ajuste.extra = false;
    ajuste.fondo = false;
    ajuste.otros = true;
    ajuste.montoOtros = Imp("-300");
    marzo.AjustarTodas(ajuste);
    EXPECT_EQ(marzo.lineas[1].saldoUsado, Imp("300"));
    EXPECT_EQ(marzo.lineas[2].saldoUsado, Imp("100"));
    ajuste.montoOtros = Importe();
    marzo.AjustarTodas(ajuste);

    const int id = marzo.Asentar(con(), Reloj::Hoy(), UnaClave());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idLiquidacionCO = :id AND tipo = 'S'",
                     {{"id", id}}),
              2);
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT SUM(CASE WHEN tipo = 'E' THEN monto ELSE -monto END)"
                                        " FROM MovimientosCtaCte WHERE idUnidadFuncional = :u",
                                        {{"u", ufC}})),
              Imp("1900"));
    // The new debit's interest capital is the month's capital less the credit.
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT montoCalculoInteres FROM CO_Movimientos WHERE idLiquidacion = :id"
                                        " AND idUnidadFuncional = :u",
                                        {{"id", id}, {"u", ufC}})),
              Imp("-300"));

    // The balance carried into April: no income, expenses 2000, nothing else.
    const SaldoDeLiquidacion s = SaldoMesAnterior(con(), ContextoDeTrabajo::Actual(), idConsorcio, 4, 2025);
    EXPECT_TRUE(s.encontrada);
    EXPECT_EQ(s.egresos, Imp("2000"));
    EXPECT_EQ(s.saldoAnterior, Imp("1300")); // February: 2 300 of credits in, 1 000 spent
    EXPECT_EQ(s.saldo, -Imp("2000") + s.saldoAnterior);
}

// Whatever changed since generation rolls the whole posting back: an
// expense modified by another desk, a credit no longer there, a credit
// movement the account would refuse.
TEST_F(LiquidacionConsorcioBD, CambiosDesdeLaGeneracionDeshacenTodo)
{
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    const int gasto = Egreso(idConsorcio, {.comunes = "1000"});
    const int credito = MovimientoCtaCte(duenioA, idConsorcio, ufA, "E", "100");
    auto nadaGrabado = [this] {
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion IS NOT NULL"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE tipo = 'S'"), 0);
    };

    LiquidacionConsorcio l = Generar(2);
    con().Modificar("UPDATE CO_Egresos SET montoComunes = :m WHERE idEgreso = :g", {{"m", Dinero("1100")}, {"g", gasto}});
    EXPECT_THROW(l.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorConcurrencia);
    nadaGrabado();

    l = Generar(2);
    Egreso(idConsorcio, {.concepto = "Nuevo", .comunes = "5"});
    EXPECT_THROW(l.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorConcurrencia);
    nadaGrabado();

    l = Generar(2);
    con().Modificar("DELETE FROM MovimientosCtaCte WHERE idMovimiento = :m", {{"m", credito}});
    EXPECT_THROW(l.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorConcurrencia);
    nadaGrabado();

    MovimientoCtaCte(duenioA, idConsorcio, ufA, "E", "100");
    l = Generar(2);
    l.lineas[0].idPropietario = 0; // the movement would have no person
    EXPECT_THROW(l.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorVardelia);
    nadaGrabado();

    // Without the right to add nothing is written either.
    UsuarioActual.permiteAlta = false;
    l = Generar(2);
    EXPECT_THROW(l.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorVardelia);
    nadaGrabado();
}

// Posting tells each of its steps once written (each step's rows are there,
// inside the posting's transaction); a posting refused halfway tells no
// more steps and leaves nothing.
TEST_F(LiquidacionConsorcioBD, PasosDelAsiento)
{
    Egreso(idConsorcio, {.concepto = "Sueldos", .comunes = "1000"});
    Egreso(idConsorcio, {.concepto = "Luz", .comunes = "200"});
    const auto escrito = [this] {
        return QList<int>{Contar("SELECT COUNT(*) FROM CO_Liquidaciones"),
                          Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion"),
                          Contar("SELECT COUNT(*) FROM CO_EgresosLiquidacion"),
                          Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion IS NOT NULL"),
                          Contar("SELECT COUNT(*) FROM CO_Movimientos")};
    };
    QList<QList<int>> pasos;
    LiquidacionConsorcio febrero = Generar(2);
    febrero.Asentar(con(), Reloj::Hoy(), UnaClave(), [&] { pasos << escrito(); });
    EXPECT_EQ(pasos, (QList<QList<int>>{{1, 0, 0, 0, 0}, {1, 3, 0, 0, 0}, {1, 3, 2, 0, 0}, {1, 3, 2, 2, 0},
                                        {1, 3, 2, 2, 3}}));
    EXPECT_EQ(pasos.size(), LiquidacionConsorcio::PasosAsentar);

    // Another desk changes an expense after generation: refused at the stamps.
    const int gasto = Egreso(idConsorcio, {.fecha = QDate(2025, 3, 5), .comunes = "300"});
    LiquidacionConsorcio marzo = Generar(3);
    con().Modificar("UPDATE CO_Egresos SET montoComunes = :m WHERE idEgreso = :g", {{"m", Dinero("310")}, {"g", gasto}});
    pasos.clear();
    EXPECT_THROW(marzo.Asentar(con(), Reloj::Hoy(), UnaClave(), [&] { pasos << escrito(); }), ErrorConcurrencia);
    EXPECT_EQ(pasos, (QList<QList<int>>{{2, 3, 2, 2, 3}, {2, 6, 2, 2, 3}, {2, 6, 3, 2, 3}}));
    EXPECT_EQ(escrito(), (QList<int>{1, 3, 2, 2, 3}));
}

// Two desks generate the same consortium and month; the first to post wins
// and the other is told, with nothing of its own stored.
TEST_F(LiquidacionConsorcioBD, DosPuestosLiquidanElMismoMes)
{
    Egreso(idConsorcio, {.comunes = "1000"});
    Conexion otra(QStringLiteral("otra_liquidacion"));
    otra.Abrir(Perfil(), UsuarioPg());
    LiquidacionConsorcio aca = Generar(2);
    LiquidacionConsorcio alla = Generar(2, &otra);
    const int id = alla.Asentar(otra, Reloj::Hoy(), UnaClave());
    EXPECT_GT(id, 0);
    EXPECT_THROW(aca.Asentar(con(), Reloj::Hoy(), UnaClave()), ErrorVardelia);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos"), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion = :id", {{"id", id}}), 1);
    otra.Cerrar();
}

// Payment codes are built at posting from the final amounts; a line whose
// code would not fit gets none and is listed.
TEST_F(LiquidacionConsorcioBD, CodigosDeBarrasAlAsentar)
{
    con().Modificar("UPDATE CO_Consorcios SET generarCodBarra = 1 WHERE idConsorcio = :c", {{"c", idConsorcio}});
    Egreso(idConsorcio, {.comunes = "1000"});
    LiquidacionConsorcio l = Generar(2);
    QStringList problemas = l.ConstruirCodigos();
    ASSERT_FALSE(problemas.isEmpty()); // the agency's numbers are not set
    EXPECT_TRUE(l.lineas[0].codBarra.isEmpty());
    // Then nothing is posted.
    try {
        l.Asentar(con(), Reloj::Hoy(), UnaClave());
        ADD_FAILURE() << "posted without the collecting-network numbers";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().contains("faltan los datos del ente recaudador")) << e.TextoCompleto().toStdString();
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Liquidaciones"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idLiquidacion IS NOT NULL"), 0);

    // A settlement generated once the agency's numbers are set.
    ParametrosEmpresa.codEnteRecaudadorCO = "12345";
    ParametrosEmpresa.nroConvenioRecaudacionCO = "0123456789";
    l = Generar(2);
    l.AjustarLinea(2, Imp("250000"), Importe(), Importe(), Importe());
    problemas = l.ConstruirCodigos();
    ASSERT_EQ(problemas.size(), 2);
    EXPECT_TRUE(problemas[1].contains("2 C"));
    l.AjustarLinea(0, Imp("600"), Importe(), Importe(), Importe());
    const int id = l.Asentar(con(), Reloj::Hoy(), UnaClave());
    const QString codigo = con()
                               .Escalar("SELECT codBarra FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id"
                                        " AND numero = 1",
                                        {{"id", id}})
                               .toString();
    EXPECT_EQ(codigo.size(), 56);
    EXPECT_EQ(codigo.mid(19, 7), "0060000"); // the adjusted total
    EXPECT_TRUE(con()
                    .Escalar("SELECT codBarra FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id AND numero = 3",
                             {{"id", id}})
                    .isNull());
}

// Generating and posting a settlement sends as many statements for a
// consortium of 80 units as for one of 20: the lines, the debits and the
// credit uses are written in parts, the credits read at once. What is
// written is the same as row by row: a line and a debit per unit, a credit
// use per unit with credit, each debit the line's total.
TEST_F(LiquidacionConsorcioBD, LasSentenciasNoCrecenConLasUnidades)
{
    ParametrosEmpresa.verSaldoCtaCteConsorcios = true;
    // The first posting of the program also reads, once, what it needs of
    // the schema (the key of the table its save-once key names): a posting
    // of 5 units goes first, not counted.
    qint64 sentencias[3] = {0, 0, 0};
    int indice = 0;
    for (const int unidades : {5, 20, 80}) {
        SCOPED_TRACE(unidades);
        DatosDeConsorcio d;
        d.nombre = QStringLiteral("Edificio de %1 unidades").arg(unidades);
        idConsorcio = Consorcio(d);
        const QString coeficiente = Importe::DesdeEntero(100).DividirEntero(unidades).ATexto(4);
        for (int n = 1; n <= unidades; ++n) {
            const int uf = Unidad(idConsorcio, n, QStringLiteral("UF %1").arg(n), duenioA,
                                  coeficiente.toLatin1().constData());
            if (n % 5 == 0)
                MovimientoCtaCte(duenioA, idConsorcio, uf, "E", "20");
        }
        for (const char *concepto : {"Sueldos", "Luz", "Agua"})
            Egreso(idConsorcio, {.concepto = concepto, .comunes = "1000"});
        const qint64 antes = con().SentenciasEnviadas();
        LiquidacionConsorcio l = Generar(2);
        const int id = l.Asentar(con(), Reloj::Hoy(), UnaClave());
        sentencias[indice++] = con().SentenciasEnviadas() - antes;

        const Parametros p{{"id", id}};
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id", p), unidades);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Movimientos WHERE idLiquidacion = :id", p), unidades);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_EgresosLiquidacion WHERE idLiquidacion = :id", p), 3);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM MovimientosCtaCte WHERE idLiquidacionCO = :id AND tipo = 'S'", p),
                  unidades / 5);
        Importe totalLineas;
        for (const LineaLiquidacion &linea : l.lineas)
            totalLineas += linea.total;
        EXPECT_EQ(LeerImporte(con().Escalar("SELECT SUM(total) FROM CO_DetalleLiquidacion WHERE idLiquidacion = :id",
                                            p)),
                  totalLineas);
        EXPECT_EQ(LeerImporte(con().Escalar("SELECT SUM(monto) FROM CO_Movimientos WHERE idLiquidacion = :id", p)),
                  -totalLineas);
        EXPECT_EQ(LeerImporte(con().Escalar("SELECT SUM(monto) FROM MovimientosCtaCte WHERE idLiquidacionCO = :id",
                                            p)),
                  Importe::DesdeEntero(20 * (unidades / 5)));
    }
    EXPECT_EQ(sentencias[1], sentencias[2]) << "a statement per unit";
}

namespace {

// A settlement composed by hand: two units' lines, an expense and its split.
LiquidacionConsorcio LiquidacionDeEjemplo()
{
    LiquidacionConsorcio l{ContextoDeTrabajo{}};
    l.idConsorcio = 4;
    l.mes = 3;
    l.anio = 2025;
    l.fecha = QDate(2025, 4, 1);
    l.primerVto = QDate(2025, 4, 10);
    l.notas = QStringLiteral("Notas");
    l.egresos.push_back({7, QDate(2025, 3, 5), QStringLiteral("Luz comun"), Importe::DesdeEntero(100)});
    l.repartos.push_back({7, 1, Importe::DesdeEntero(50)});
    for (int i = 1; i <= 2; ++i) {
        LineaLiquidacion x;
        x.idUnidadFuncional = i;
        x.numero = i;
        x.ubicacion = QStringLiteral("PB %1").arg(i);
        x.idPropietario = 10 + i;
        x.propietario = QStringLiteral("Dueño %1").arg(i);
        x.coeficiente = Importe::DesdeEntero(50);
        x.comunes = Importe::DesdeEntero(50);
        x.RecalcularTotal();
        l.lineas.push_back(x);
    }
    l.totalComunes = Importe::DesdeEntero(100);
    return l;
}

// Posting a settlement keys on everything it stores: each value of a unit's
// line (the second line's, each alone), the lines themselves and the
// header's; not what the posting fills in itself (the keys, the payment
// codes it builds again).
TEST(ContenidoDeLiquidacionConsorcio, CadaValorDeCadaLineaCuenta)
{
    using Linea = LineaLiquidacion;
    const Importe uno = Importe::DesdeEntero(1);
    const std::vector<std::pair<const char *, std::function<void(Linea &)>>> enLaLinea = {
        {"idUnidadFuncional", [](Linea &x) { x.idUnidadFuncional = 9; }},
        {"numero", [](Linea &x) { x.numero = 9; }},
        {"ubicacion", [](Linea &x) { x.ubicacion += QLatin1Char('.'); }},
        {"idPropietario", [](Linea &x) { x.idPropietario = 99; }},
        {"propietario", [](Linea &x) { x.propietario += QLatin1Char('.'); }},
        {"email", [](Linea &x) { x.email = QStringLiteral("a@b.com"); }},
        {"celular", [](Linea &x) { x.celular = QStringLiteral("11"); }},
        {"coeficiente", [uno](Linea &x) { x.coeficiente += uno; }},
        {"comunes", [uno](Linea &x) { x.comunes += uno; }},
        {"extra", [uno](Linea &x) { x.extra += uno; }},
        {"fondo", [uno](Linea &x) { x.fondo += uno; }},
        {"otros", [uno](Linea &x) { x.otros += uno; }},
        {"deuda", [uno](Linea &x) { x.deuda += uno; }},
        {"mora", [uno](Linea &x) { x.mora += uno; }},
        {"saldoUsado", [uno](Linea &x) { x.saldoUsado += uno; }},
        {"total", [uno](Linea &x) { x.total += uno; }},
    };
    const QString original = ContenidoDe(LiquidacionDeEjemplo());
    EXPECT_EQ(ContenidoDe(LiquidacionDeEjemplo()), original);
    for (const auto &[campo, cambiar] : enLaLinea) {
        LiquidacionConsorcio l = LiquidacionDeEjemplo();
        cambiar(l.lineas.back());
        EXPECT_NE(ContenidoDe(l), original) << campo;
    }
    const std::vector<std::pair<const char *, std::function<void(LiquidacionConsorcio &)>>> enLaLiquidacion = {
        {"una línea menos", [](LiquidacionConsorcio &l) { l.lineas.pop_back(); }},
        {"fecha", [](LiquidacionConsorcio &l) { l.fecha = l.fecha.addDays(1); }},
        {"primer vencimiento", [](LiquidacionConsorcio &l) { l.primerVto = l.primerVto.addDays(1); }},
        {"notas", [](LiquidacionConsorcio &l) { l.notas += QLatin1Char('.'); }},
        {"gasto", [](LiquidacionConsorcio &l) { l.egresos.front().excluido = true; }},
        {"reparto", [uno](LiquidacionConsorcio &l) { l.repartos.front().comunes += uno; }},
        {"total repartido", [uno](LiquidacionConsorcio &l) { l.totalComunes += uno; }},
    };
    for (const auto &[que, cambiar] : enLaLiquidacion) {
        LiquidacionConsorcio l = LiquidacionDeEjemplo();
        cambiar(l);
        EXPECT_NE(ContenidoDe(l), original) << que;
    }
    LiquidacionConsorcio llenada = LiquidacionDeEjemplo();
    llenada.lineas.back().idDetalleLiquidacion = 12;
    llenada.lineas.back().codBarra = QStringLiteral("123");
    EXPECT_EQ(ContenidoDe(llenada), original) << "what the posting fills in itself";
}

} // namespace
