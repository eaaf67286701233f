/*
 * Table-driven checks of functions that build the search condition of a query and prepare values
 * for an Excel export. They need neither a window nor a database: the tests pass in literals and
 * compare what comes back. The search half covers two pieces that fit together, a marker in the
 * SQL text that is swapped for a condition, and a condition that carries the typed text as a
 * parameter. The export half covers the file name and the kind of cell chosen for a value.
 */
#include "FrameWork/windows/ExportarGrilla.h"
#include "FrameWork/functions/FiltroBusqueda.h"
#include "plataforma/Errores.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

TEST(FiltroBusquedaTest, ElMarcadorSeReemplazaSinImportarMayusculasYTodasLasVeces)
{
    struct Caso {
        const char *sql;
        const char *esperado;
    };
    // The marker is found in any case, while the rest of the query keeps its own. The third row
    // has two markers and both must go, since one left behind would reach the database as an
    // unknown name.
    const Caso casos[] = {
        {"SELECT * FROM T WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa",
         "SELECT * FROM T WHERE (C) AND idEmpresa = :idEmpresa"},
        {"select * from t where __filtro_de_busqueda__", "select * from t where (C)"},
        {"WHERE __Filtro_De_Busqueda__ OR (x = 1 AND __FILTRO_DE_BUSQUEDA__)", "WHERE (C) OR (x = 1 AND (C))"},
        {"SELECT 1", "SELECT 1"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReemplazarMarcador(c.sql, "(C)"), QString(c.esperado)) << c.sql;
}

TEST(FiltroBusquedaTest, ElPatronViajaComoValorYNuncaDentroDelSql)
{
    const QStringList permitidas{"P.nombre", "P.direccion"};
    struct Caso {
        QString patron;
        QString valor;
    };
    // The expected value is the trimmed text with a backslash put before %, _ and the backslash
    // itself, then wrapped in %. Typing 100% therefore gives %100\%%, which matches a literal
    // percent sign.
    const Caso casos[] = {
        {"O'Brien", "%O'Brien%"},
        {"  Pérez  ", "%Pérez%"},          // trimmed
        {"", "%%"},                         // every row
        {"'; DROP TABLE Personas; --", "%'; DROP TABLE Personas; --%"},
        {"100%", "%100\\%%"},               // typed wildcards are searched for as they are
        {"a_b\\c", "%a\\_b\\\\c%"},
    };
    for (const Caso &c : casos) {
        const CondicionSql f = CondicionBusqueda("P.nombre", c.patron, permitidas);
        EXPECT_EQ(f.texto, "normalizar(COALESCE(CAST(P.nombre AS TEXT),'')) LIKE normalizar(:f_patron) ESCAPE '\\'");
        EXPECT_EQ(f.parametros.Valor("f_patron").toString(), c.valor);
        // An empty pattern is left out because every string contains the empty one.
        EXPECT_FALSE(f.texto.contains(c.patron.trimmed()) && !c.patron.trimmed().isEmpty());
    }
}

TEST(FiltroBusquedaTest, SoloLasColumnasDeLaVentana)
{
    // The column name is written into the SQL text itself, so it must equal a permitted name
    // exactly; even a difference in case is refused.
    EXPECT_THROW(CondicionBusqueda("1=1) OR (1", "x", {"P.nombre"}), ErrorVardelia);
    EXPECT_THROW(CondicionBusqueda("p.NOMBRE", "x", {"P.nombre"}), ErrorVardelia);
    // Nothing chosen: the neutral condition.
    const CondicionSql neutra = CondicionBusqueda("", "x", {"P.nombre"});
    EXPECT_TRUE(neutra.EsNeutra());
    EXPECT_EQ(neutra.texto, "(0=0)");
}

TEST(FiltroBusquedaTest, NombreDelArchivoDeExcel)
{
    struct Caso {
        const char *elegido;
        const char *archivo;
    };
    // An ending of .xls in either case is kept; other names gain it, even after another extension.
    // An empty choice stays empty instead of becoming a bare ".xls".
    const Caso casos[] = {
        {"datos.XLS", "datos.XLS"},
        {"datos", "datos.xls"},
        {"datos.txt", "datos.txt.xls"},
        {"  /tmp/Listado de personas  ", "/tmp/Listado de personas.xls"},
        {"datos.xls", "datos.xls"},
        {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NombreArchivoXLS(c.elegido), QString(c.archivo)) << c.elegido;
}

TEST(FiltroBusquedaTest, ClaseDeCeldaDeCadaValor)
{
    struct Caso {
        QVariant valor;
        FormatoColumna formato;
        ClaseValorXLS clase;
        QString texto;
    };
    // The format can override the type of the value: a text holding an ISO date becomes a date
    // under Fecha, and an integer becomes a decimal number under Importe.
    const Caso casos[] = {
        {QVariant(), FormatoColumna::Automatico, ClaseValorXLS::Vacio, {}},
        {QVariant(qint64(12)), FormatoColumna::Automatico, ClaseValorXLS::Entero, {}},
        {QVariant(2.5), FormatoColumna::Automatico, ClaseValorXLS::Numero, {}},
        {QVariant(QString("Ana")), FormatoColumna::Automatico, ClaseValorXLS::Texto, "Ana"},
        {QVariant(QDate(2024, 3, 5)), FormatoColumna::Automatico, ClaseValorXLS::Fecha, "05/03/2024"},
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), FormatoColumna::Automatico, ClaseValorXLS::Fecha,
         "05/03/2024 14:07:09"},
        {QVariant(QString("2024-03-05")), FormatoColumna::Fecha, ClaseValorXLS::Fecha, "05/03/2024"},
        {QVariant(qint64(1)), FormatoColumna::Bandera, ClaseValorXLS::Vacio, {}},
        {QVariant(true), FormatoColumna::Automatico, ClaseValorXLS::Vacio, {}},
        {QVariant(qint64(12345000)), FormatoColumna::Importe, ClaseValorXLS::Numero, {}},
    };
    for (const Caso &c : casos) {
        const ValorXLS v = ClasificarValorXLS(c.valor, c.formato);
        EXPECT_EQ(v.clase, c.clase) << c.valor.toString().toStdString();
        // Cases that list no text leave v.texto unchecked.
        if (!c.texto.isEmpty())
            EXPECT_EQ(v.texto, c.texto);
    }
    // Amounts travel as integers scaled by 10000, so 12345000 / 10000 = 1234.5.
    EXPECT_DOUBLE_EQ(ClasificarValorXLS(qint64(12345000), FormatoColumna::Importe).numero, 1234.5);
}
