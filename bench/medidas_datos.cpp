// Measures what the column rules of the embedded engine cost: inserting rows
// into a wide table (Personas) with the rules' triggers, against the same
// inserts once the triggers are dropped (the bare insert): many rows in one
// transaction, one statement each (every statement compiles the trigger in);
// the same rows by one set-based statement; one row per transaction, as a
// save does. Prints medians in milliseconds.

#include "medidas_comun.h"
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Inserts the same kind of Personas rows in three ways and times each way with the column rules'
// triggers absent and present. The entry function opens one database and runs the same measurement
// three times on it: a first pass whose figures are dropped, one after the triggers are removed,
// and one after they are installed again. Each pass empties the table itself, so the passes differ
// only in the triggers and in how warmed up the file is. The printed ratios divide the third pass
// by the second, so those two must keep the same row counts and order of steps.
constexpr int FilasPorLote = 20000;
constexpr int Guardados = 300;
constexpr int Corridas = 5;

// Takes its own copy of the vector, so sorting leaves the caller's list in run order. With five
// runs the index is 5 / 2 = 2, the third smallest; an even count would give the upper of the two
// middle values. The vector must hold at least one figure.
double medianaMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char *Alta = "INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, Direccion, Telefonos, celular, email,"
                   " CUIT, DNI, idCondIva, Obs, fechaAlta, idUsuario, idEmpresa, Estado)"
                   " VALUES (:n, 1, 1, 73, :d, '387-4000000', '387-155000000', 'persona@ejemplo.com',"
                   " '20-12345678-6', '12345678', 'CF', :o, :f, 1, :e, 'A')";

// Opens no transaction: the caller decides how many rows share one, which lets the same code serve
// the large batch and the one-row saves. The number i makes the rows differ: the street repeats
// every 977 rows and the date every 1500, so row 1499 gets 2020-01-01 plus 1499 days and row 1500
// starts again at 2020-01-01.
void insertar(Conexion &c, int empresa, int desde, int cuantas)
{
    for (int i = desde; i < desde + cuantas; ++i)
        c.Modificar(Alta, {{"n", QString("Persona %1").arg(i)},
                           {"d", QString("Calle %1 N° %2").arg(i % 977).arg(i)},
                           {"o", QString("Observación de la persona %1").arg(i)},
                           {"f", QDate(2020, 1, 1).addDays(i % 1500)},
                           {"e", empresa}});
}

// lote and conjunto are milliseconds for all FilasPorLote rows, while guardado is milliseconds for
// a single save.
struct Figuras {
    double lote = 0;
    double guardado = 0;
    double conjunto = 0;
};

// The same rows written by one set-based statement (INSERT ... SELECT).
void insertarConjunto(Conexion &c, int empresa)
{
    // The recursion counts from 1 to :filas, while insertar counts from 0, so both write 20000
    // rows with their numbers shifted by one. The columns and constants must stay equal to those
    // of Alta, or the two ways would no longer write comparable rows.
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :filas)\n"
                "INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, Direccion, Telefonos, celular, email,"
                " CUIT, DNI, idCondIva, Obs, fechaAlta, idUsuario, idEmpresa, Estado)\n"
                "SELECT 'Persona ' || i, 1, 1, 73, 'Calle ' || (i % 977) || ' N° ' || i, '387-4000000',"
                " '387-155000000', 'persona@ejemplo.com', '20-12345678-6', '12345678', 'CF',"
                " 'Observación de la persona ' || i, " + SqlFechaMasDias("2020-01-01", "i % 1500") + ", 1, :e, 'A'"
                " FROM n",
                {{"filas", FilasPorLote}, {"e", empresa}});
}

Figuras medirInsercion(Conexion &c, int empresa)
{
    std::vector<double> lotes, guardados, conjuntos;
    for (int r = 0; r < Corridas; ++r) {
        // Both deletions stay outside the timed blocks and give the two large loads an empty table
        // to start from.
        c.Modificar("DELETE FROM Personas");
        conjuntos.push_back(MedirMs([&] {
            Transaccion t(c);
            insertarConjunto(c, empresa);
            t.Confirmar();
        }));
        c.Modificar("DELETE FROM Personas");
        lotes.push_back(MedirMs([&] {
            Transaccion t(c);
            insertar(c, empresa, 0, FilasPorLote);
            t.Confirmar();
        }));
        // These saves go on top of the batch just loaded, so each one meets a table of at least
        // 20000 rows, and their numbers continue from 20000. Each row commits by itself, so the
        // figure carries the cost of 300 commits.
        guardados.push_back(MedirMs([&] {
            for (int i = 0; i < Guardados; ++i) {
                Transaccion t(c);
                insertar(c, empresa, FilasPorLote + i, 1);
                t.Confirmar();
            }
        }));
    }
    // The values fill Figuras by position: lote, guardado, conjunto. The median of the saves
    // covers all 300, so it is divided to give one: 600 ms become 2 ms per save.
    return {medianaMs(lotes), medianaMs(guardados) / Guardados, medianaMs(conjuntos)};
}
}

int MedirReglasDeColumnas(const QString &carpeta)
{
    // Returns before any database is opened, and with 0, so skipping the measurement does not
    // count as a failure.
    if (EnPostgres()) {
        std::printf("\nReglas de columnas: solo en SQLite (en PostgreSQL las cumplen los tipos de las columnas, sin "
                    "disparadores)\n");
        return 0;
    }
    try {
        Conexion con("MedidasDatos");
        const int empresa = AbrirBaseDeMedidas(con, "MedidasDatos", carpeta, "datos.db");

        // Once with the rules to warm the file up, then without and with them.
        medirInsercion(con, empresa);
        // Without IF EXISTS the script needs both triggers to be there, so the opened database
        // must already have the rules installed.
        con.EjecutarGuion("DROP TRIGGER vreglas_Personas_alta;\nDROP TRIGGER vreglas_Personas_cambio;");
        const Figuras sinReglas = medirInsercion(con, empresa);
        {
            Transaccion t(con);
            // The rules return only after the bare figures are taken, and are committed before the
            // next pass so that their installation is not part of its timings.
            Migraciones::InstalarReglasDeColumnas(con);
            t.Confirmar();
        }
        const Figuras conReglas = medirInsercion(con, empresa);

        std::printf("\nReglas de columnas en SQLite (Personas, mediana de %d corridas)\n", Corridas);
        std::printf("  %d altas en una transacción, sin reglas (alta sola) : %8.1f ms\n", FilasPorLote,
                    sinReglas.lote);
        std::printf("  %d altas en una transacción, con reglas             : %8.1f ms  (%.2f x el alta sola)\n",
                    FilasPorLote, conReglas.lote, conReglas.lote / sinReglas.lote);
        std::printf("  %d altas en una sentencia, sin reglas (alta sola)   : %8.1f ms\n", FilasPorLote,
                    sinReglas.conjunto);
        std::printf("  %d altas en una sentencia, con reglas               : %8.1f ms  (%.2f x el alta sola)\n",
                    FilasPorLote, conReglas.conjunto, conReglas.conjunto / sinReglas.conjunto);
        std::printf("  un alta por transacción, sin reglas (alta sola)      : %8.3f ms\n", sinReglas.guardado);
        std::printf("  un alta por transacción, con reglas                  : %8.3f ms  (%.2f x el alta sola)\n",
                    conReglas.guardado, conReglas.guardado / sinReglas.guardado);
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
    return 0;
}
