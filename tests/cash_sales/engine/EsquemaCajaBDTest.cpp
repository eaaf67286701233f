// The rules the cash tables keep by themselves, whoever writes them.
#include "shell/DatosDePruebaProyecto.h"

#include "plataforma/Errores.h"

namespace {

// Writes rows straight into the cash tables with SQL, bypassing the engine, so that a refusal can
// only come from the database and arrives as ErrorBaseDatos. The two helpers insert a movement or
// a closing for the fixture's agency, and the tests pair accepted writes with refused ones.
class EsquemaCajaBD : public BaseProyectoBD
{
protected:
    void InsertarMovimiento(const QString &movimiento, const char *monto)
    {
        con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idEmpresa) "
                        "VALUES (:f, '10:00', :m, 'x', :mo, :e)",
                        {{"f", QDate(2024, 5, 2)}, {"m", movimiento}, {"mo", Dinero(monto)}, {"e", idEmpresa}});
    }
    // RETURNING hands back the new row's idCierre, which is what movements refer to, not nro.
    int Cierre(int nro)
    {
        return con()
            .Escalar("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES (:n, :e) RETURNING idCierre",
                     {{"n", nro}, {"e", idEmpresa}})
            .toInt();
    }
};

TEST_F(EsquemaCajaBD, EntradasYSalidasSoloConTipoYMontoValidos)
{
    InsertarMovimiento("E", "10");
    // Zero is the lowest amount accepted; -1 below is refused.
    InsertarMovimiento("S", "0");
    EXPECT_THROW(InsertarMovimiento("X", "10"), ErrorBaseDatos);
    EXPECT_THROW(InsertarMovimiento("S", "-1"), ErrorBaseDatos);
    // Only the E and S rows remain: the refused inserts left nothing behind.
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt(), 2);
}

TEST_F(EsquemaCajaBD, ConceptoDe255Caracteres)
{
    con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Movimiento, Concepto, Monto, idEmpresa) "
                    "VALUES (:f, 'E', :c, 0, :e)",
                    {{"f", QDate(2024, 5, 2)}, {"c", QString(255, QChar(u'ñ'))}, {"e", idEmpresa}});
    // Each ñ takes two bytes in UTF-8, so 255 of them fit only if the column's limit counts
    // characters.
    EXPECT_EQ(con().Escalar("SELECT Concepto FROM ENTRADA_SALIDA").toString().size(), 255);
}

TEST_F(EsquemaCajaBD, NumeroDeCierreUnicoPorAgencia)
{
    Cierre(1);
    EXPECT_THROW(Cierre(1), ErrorBaseDatos);
    const int otra = OtraEmpresa();
    con().Modificar("INSERT INTO CierresDeCaja (nro, idEmpresa) VALUES (1, :e)", {{"e", otra}});
    // Number 1 is already used by this agency in CierresDeCaja, yet this table numbers its
    // closings separately.
    con().Modificar("INSERT INTO CierresDeCajaConsorcios (nro, idEmpresa) VALUES (1, :e)", {{"e", idEmpresa}});
}

TEST_F(EsquemaCajaBD, UnCierreConMovimientosSellados)
{
    const int id = Cierre(0);
    InsertarMovimiento("E", "10");
    con().Modificar("UPDATE ENTRADA_SALIDA SET idCierre = :c", {{"c", id}});
    // The movement sealed above still points at this closing.
    EXPECT_THROW(con().Modificar("DELETE FROM CierresDeCaja WHERE idCierre = :c", {{"c", id}}), ErrorBaseDatos);
    EXPECT_THROW(con().Modificar("UPDATE ENTRADA_SALIDA SET idCierreCO = 999"), ErrorBaseDatos);
}

} // namespace
