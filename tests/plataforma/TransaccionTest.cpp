#include "apoyo/BaseDePrueba.h"
#include "plataforma/Errores.h"

class TransaccionBD : public BaseDePrueba
{
protected:
    int cantidad() { return con().Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(); }
    void insertar(int id) { con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (:id, 'x')", {{"id", id}}); }
};

TEST_F(TransaccionBD, SoloLaExternaConfirma)
{
    bool confirmado = false;
    {
        Transaccion externa(con());
        insertar(100);
        {
            Transaccion interna(con());
            insertar(101);
            con().AlConfirmar([&] { confirmado = true; });
            interna.Confirmar();
        }
        EXPECT_EQ(con().NivelTransaccion(), 1);
        EXPECT_FALSE(confirmado);
        externa.Confirmar();
    }
    EXPECT_TRUE(confirmado);
    EXPECT_EQ(cantidad(), 2);
    EXPECT_EQ(con().NivelTransaccion(), 0);
}

TEST_F(TransaccionBD, FalloInternoRevierteTodo)
{
    bool revertido = false;
    bool siempre = false;
    con().SiempreAlRevertir([&] { siempre = true; });
    {
        Transaccion externa(con());
        insertar(100);
        con().AlRevertir([&] { revertido = true; });
        try {
            Transaccion interna(con());
            insertar(101);
            insertar(101); // duplicate key
            interna.Confirmar();
        } catch (const ErrorBaseDatos &) {
        }
        // The caller did not notice: confirming must refuse and roll back.
        EXPECT_THROW(externa.Confirmar(), ErrorBaseDatos);
    }
    EXPECT_TRUE(revertido);
    EXPECT_TRUE(siempre);
    EXPECT_EQ(cantidad(), 0);
    // The connection is usable afterwards.
    Transaccion t(con());
    insertar(102);
    t.Confirmar();
    EXPECT_EQ(cantidad(), 1);
}

TEST_F(TransaccionBD, GuardaDestruidaSinConfirmarRevierte)
{
    try {
        Transaccion t(con());
        insertar(100);
        throw ErrorVardelia("falla de negocio");
    } catch (const ErrorVardelia &) {
    }
    EXPECT_EQ(con().NivelTransaccion(), 0);
    EXPECT_EQ(cantidad(), 0);
}

// A statement that fails inside a transaction, with the caller going on as if
// nothing happened: the commit must not report success (PostgreSQL answers a
// COMMIT of an aborted transaction with a rollback; SQLite would keep the
// other rows), and no after-commit hook may run. Another desk sees nothing.
TEST_F(TransaccionBD, SentenciaFallidaCondenaLaTransaccion)
{
    bool confirmado = false;
    bool revertido = false;
    {
        Transaccion t(con());
        insertar(100);
        con().AlConfirmar([&] { confirmado = true; });
        con().AlRevertir([&] { revertido = true; });
        EXPECT_THROW(insertar(100), ErrorBaseDatos); // duplicate key, caught by the caller
        EXPECT_THROW(t.Confirmar(), ErrorBaseDatos);
    }
    EXPECT_FALSE(confirmado);
    EXPECT_TRUE(revertido);
    Conexion otra;
    otra.Abrir(Perfil(), UsuarioPg());
    EXPECT_EQ(otra.Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(), 0);

    // A statement refused before it reaches the server dooms it too.
    {
        Transaccion t(con());
        insertar(101);
        EXPECT_THROW(con().Escalar("SELECT :falta"), ErrorBaseDatos);
        EXPECT_THROW(t.Confirmar(), ErrorBaseDatos);
    }
    EXPECT_EQ(cantidad(), 0);

    // Outside a transaction a failure leaves nothing behind for the next one.
    EXPECT_THROW(con().Escalar("SELECT * FROM TablaQueNoExiste"), ErrorBaseDatos);
    Transaccion t(con());
    insertar(102);
    t.Confirmar();
    EXPECT_EQ(otra.Escalar("SELECT COUNT(*) FROM Monedas WHERE idMoneda >= 100").toInt(), 1);
}

// The transaction a keyed save's step holds: the first transaction opened
// under it, or the first write outside one, begins it; the transactions
// inside join it and their commit only leaves it; its own Confirmar commits
// (the after-commit hooks then run), its end without one rolls back. It
// tells whether anything that writes was sent meanwhile.
TEST_F(TransaccionBD, LaRetenidaConfirmaLoQueSuGrabacionEscribio)
{
    bool confirmado = false;
    {
        TransaccionRetenida retenida;
        EXPECT_EQ(retenida.Retenida(), nullptr);
        con().Escalar("SELECT COUNT(*) FROM Monedas");
        EXPECT_FALSE(retenida.Escribio()) << "a read writes nothing";
        EXPECT_EQ(con().NivelTransaccion(), 0) << "a read begins nothing";
        {
            Transaccion t(con());
            insertar(100);
            con().AlConfirmar([&] { confirmado = true; });
            t.Confirmar();
        }
        EXPECT_EQ(retenida.Retenida(), &con());
        EXPECT_EQ(con().NivelTransaccion(), 1) << "the inner commit only left it";
        EXPECT_FALSE(confirmado);
        insertar(101); // outside the engine's transaction, still inside the held one
        EXPECT_TRUE(retenida.Escribio());
        retenida.Confirmar();
        EXPECT_TRUE(confirmado);
    }
    EXPECT_EQ(con().NivelTransaccion(), 0);
    EXPECT_EQ(cantidad(), 2);

    // A write outside any transaction begins it too; its end without
    // Confirmar rolls everything back.
    {
        TransaccionRetenida retenida;
        insertar(102);
        EXPECT_EQ(con().NivelTransaccion(), 1);
        Transaccion t(con());
        insertar(103);
        t.Confirmar();
    }
    EXPECT_EQ(con().NivelTransaccion(), 0);
    EXPECT_EQ(cantidad(), 2);
}

TEST(EsEscritura, SoloLasLecturasYLosAjustesDeSesionNoEscriben)
{
    for (const char *lectura : {"SELECT 1", "  select * FROM t", "-- comentario\nSELECT 1", "/* c */ SELECT 1",
                                "(SELECT 1) UNION (SELECT 2)", "VALUES (1)", "SET synchronous_commit = on",
                                "PRAGMA foreign_keys", "SHOW server_version", "EXPLAIN SELECT 1"})
        EXPECT_FALSE(EsEscritura(QString::fromUtf8(lectura))) << lectura;
    for (const char *escritura : {"INSERT INTO t (a) VALUES (1) RETURNING a", " update t SET a = 1", "DELETE FROM t",
                                  "LOCK TABLE t IN SHARE ROW EXCLUSIVE MODE", "WITH x AS (SELECT 1) INSERT INTO t "
                                                                              "SELECT * FROM x",
                                  "-- SELECT\nDELETE FROM t", "CREATE TABLE t (a INT)", ""})
        EXPECT_TRUE(EsEscritura(QString::fromUtf8(escritura))) << escritura;
}
