// What a stored tenant payment covers, read in memory and in SQL alike: a
// payment of several months counts up to its last month, whichever column
// holds the larger number, and the next payment number follows it.
#include "shell/DatosDePruebaProyecto.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/MesesCubiertos.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

namespace {

struct CasoDePago {
    const char *nombre;
    int nroPago;
    int nroPagoHasta; // 0: Null
    int primero, ultimo, siguiente;
};

const CasoDePago kPagos[] = {
    {"un mes", 3, 0, 3, 3, 4},
    {"dos meses juntos", 1, 2, 1, 2, 3},
    // The example of the header rule: payment 5 to 7 leaves 8.
    {"del cinco al siete", 5, 7, 5, 7, 8},
    // A range written as the month itself is one month.
    {"rango de un mes", 4, 4, 4, 4, 5},
    // A last number below the first never lowers what the row covers.
    {"hasta menor que desde", 5, 3, 5, 5, 6},
};

TEST(MesesCubiertos, PorPago)
{
    for (const CasoDePago &c : kPagos) {
        const MesesCubiertos m = MesesCubiertos::DelPago(c.nroPago, c.nroPagoHasta);
        EXPECT_EQ(m.primero, c.primero) << c.nombre;
        EXPECT_EQ(m.ultimo, c.ultimo) << c.nombre;
        EXPECT_EQ(m.Siguiente(), c.siguiente) << c.nombre;
        EXPECT_TRUE(m.Cubre(c.ultimo)) << c.nombre;
        EXPECT_FALSE(m.Cubre(c.siguiente)) << c.nombre;
        EXPECT_FALSE(m.Cubre(c.primero - 1)) << c.nombre;
    }
}

TEST(MesesCubiertos, CoberturaDeVariosPagos)
{
    CoberturaDePagos ninguno;
    EXPECT_EQ(ninguno.UltimoNroCubierto(), 0);
    EXPECT_EQ(ninguno.ProximoNroPago(), 1);
    // The order they are read in does not matter; a later single month
    // below an earlier range does not lower it.
    CoberturaDePagos c;
    c.Agregar(1, 2);
    c.Agregar(5, 7);
    c.Agregar(3, 0);
    EXPECT_EQ(c.UltimoNroCubierto(), 7);
    EXPECT_EQ(c.ProximoNroPago(), 8);
}

class MesesCubiertosBD : public BaseProyectoBD
{
protected:
    void PagoDe(int idAlquiler, int nroPago, QVariant nroPagoHasta, int pagado)
    {
        con().Modificar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, nroPago, nroPagoHasta, pagado, idEmpresa) "
                        "VALUES (:a, :f, :n, :h, :p, :e)",
                        {{"a", idAlquiler},
                         {"f", QDate(2024, 3, 1)},
                         {"n", nroPago},
                         {"h", nroPagoHasta},
                         {"p", pagado},
                         {"e", idEmpresa}});
    }
};

// The SQL reading of each row is the one in memory (a Null, a 0, a larger
// and a smaller last number), and per contract it is the header rule: the
// larger of the highest nroPago + 1 and the highest nroPagoHasta + 1.
TEST_F(MesesCubiertosBD, LaLecturaEnSqlEsLaDeMemoria)
{
    const int a = ContratoCompleto();
    const struct {
        int nroPago;
        QVariant hasta;
    } filas[] = {{1, QVariant()}, {2, 3}, {4, 0}, {7, 5}, {5, 6}};
    for (const auto &f : filas)
        PagoDe(a, f.nroPago, f.hasta, 1);
    QSqlQuery q = con().Ejecutar("SELECT nroPago, nroPagoHasta, " + SqlUltimoNroCubierto("P") +
                                     " FROM PagosAlquilerEnc P WHERE P.idAlquiler = :a ORDER BY P.idPago",
                                 {{"a", a}});
    int filasLeidas = 0;
    while (q.next()) {
        ++filasLeidas;
        const int n = LeerEntero(q.value(0), 0);
        EXPECT_EQ(LeerEntero(q.value(2), 0), MesesCubiertos::DelPago(n, LeerEntero(q.value(1), 0)).ultimo) << n;
    }
    EXPECT_EQ(filasLeidas, 5);
    const int reglaDelEncabezado =
        con()
            .Escalar("SELECT MAX(MaxNro) FROM (SELECT COALESCE(MAX(nroPago), 0) + 1 AS MaxNro FROM PagosAlquilerEnc "
                     "WHERE idAlquiler = :a UNION ALL SELECT COALESCE(MAX(nroPagoHasta), 0) + 1 AS MaxNro "
                     "FROM PagosAlquilerEnc WHERE idAlquiler = :a) T",
                     {{"a", a}})
            .toInt();
    EXPECT_EQ(reglaDelEncabezado, 8);
    EXPECT_EQ(ProximoNroPagoDelContrato(con(), idEmpresa, a, false), reglaDelEncabezado);
    EXPECT_EQ(UltimoNroCubiertoDelContrato(con(), idEmpresa, a, false), 7);
}

// The contract's readers, over the stored payments of each case, all
// payments and only the paid ones; a contract of another agency has none.
TEST_F(MesesCubiertosBD, UltimoYProximoDelContrato)
{
    struct Pago {
        int nroPago;
        int hasta; // 0: one month
        int pagado;
    };
    const struct {
        const char *nombre;
        QList<Pago> pagos;
        int ultimo, ultimoPagado, proximo, proximoPagado;
    } casos[] = {
        {"sin pagos", {}, 0, 0, 1, 1},
        {"un mes", {{1, 0, 1}}, 1, 1, 2, 2},
        {"dos meses juntos", {{1, 2, 1}}, 2, 2, 3, 3},
        {"dos juntos y el siguiente", {{1, 2, 1}, {3, 0, 1}}, 3, 3, 4, 4},
        {"garantizado impago tras dos juntos", {{1, 2, 1}, {3, 0, 0}}, 3, 2, 4, 3},
        {"garantizado impago de dos meses", {{1, 0, 1}, {2, 3, 0}}, 3, 1, 4, 2},
        {"solo garantizados impagos", {{1, 2, 0}}, 2, 0, 3, 1},
    };
    int k = 0;
    for (const auto &c : casos) {
        DatosInmueble di;
        di.codigo = QString("MC%1").arg(++k);
        const int a = ContratoCompleto({}, di);
        for (const Pago &p : c.pagos)
            PagoDe(a, p.nroPago, p.hasta ? QVariant(p.hasta) : QVariant(), p.pagado);
        TAlquiler alq(&con(), idEmpresa);
        alq.Cargar(a);
        EXPECT_EQ(alq.UltimoNroPago(false), c.ultimo) << c.nombre;
        EXPECT_EQ(alq.UltimoNroPago(true), c.ultimoPagado) << c.nombre;
        EXPECT_EQ(alq.ProximoNroPago(false), c.proximo) << c.nombre;
        EXPECT_EQ(alq.ProximoNroPago(true), c.proximoPagado) << c.nombre;
        EXPECT_EQ(UltimoNroCubiertoDelContrato(con(), OtraEmpresa(), a, false), 0) << c.nombre;
    }
}

} // namespace
