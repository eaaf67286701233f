// Measures the debt per contract list on the embedded engine: the debts of
// 2 000 running contracts with 24 payments each (one in six with a balance),
// against the bare query of the contracts and their payments. Prints medians
// in milliseconds.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Migraciones.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// Loads one company with rented properties and their payments, then times two stages of the debt
// list against plain reads of the same tables. The entry function fills the database once and then
// only reads it, so every round works on the same rows. Each round adds one pair of costs to each
// of the two comparisons, with a bare read of its own for each. The number of rows in the analysis
// is checked before any figure is printed.
constexpr int Contratos = 2000;
constexpr int PagosPorContrato = 24;
constexpr int Corridas = 5;

// Each statement builds on the rows of the one before: properties, then a contract and a fixed
// expense for each property, then the payments of each contract. They pick their source rows by
// company alone, so the company must start without properties or contracts of its own, or the
// counts would exceed Contratos.
void llenarDeudas(Conexion &c, int empresa)
{
    const Parametros p{{"e", empresa}, {"n", Contratos}, {"k", PagosPorContrato}};
    Transaccion t(c);
    // The property type is looked up and not inserted, so the opened database must already hold
    // 'DE' for this company.
    const int tipo = c.Escalar("SELECT idTipo FROM TiposDeInmuebles WHERE Sigla = 'DE' AND idEmpresa = :e", p).toInt();
    // One person is enough for the whole load: it is the owner of every property and the tenant of
    // every contract.
    const int persona = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Persona de medida', 1, 'CF', :e) RETURNING idPersona",
                                  p)
                            .toInt();
    Parametros q = p;
    q.Set("t", tipo);
    q.Set("p", persona);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad, "
                "direccion, idEstado, idPropietario, idEmpresa) "
                "SELECT '2020-01-01', 'D' || i, :t, 1, 1, 73, 'Calle ' || i, 3, :p, :e FROM n",
                q);
    // Selecting from Inmuebles gives exactly one contract per property. All are marked active, so
    // the filter on active contracts used in the measurements should keep the 2000.
    c.Modificar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                "porcMoraDiario, tipoMora, montoAlquiler, idMoneda, porcComisionInmo, diaVto, activo, idEmpresa) "
                "SELECT idInmueble, :p, '2022-01-01', 36, '2022-02-10', 1000, 0, 1000000000, 1, 50000, 10, 1, :e "
                "FROM Inmuebles WHERE idEmpresa = :e",
                q);
    // The expense applies in all twelve months. Its 300000000 and the rent of 1000000000 add up to
    // the 1300000000 that the payments below carry as their total.
    c.Modificar("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, idGastoFijoGenerico, "
                "entregaPagoAlProp, aplicaEnero, aplicaFebrero, aplicaMarzo, aplicaAbril, aplicaMayo, aplicaJunio, "
                "aplicaJulio, aplicaAgosto, aplicaSeptiembre, aplicaOctubre, aplicaNoviembre, aplicaDiciembre, "
                "idEmpresa) SELECT idInmueble, 'Expensas', 300000000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, :e "
                "FROM Inmuebles WHERE idEmpresa = :e",
                p);
    // The month and year come from the payment number by integer division: payment 13 is month (12
    // % 12) + 1 = 1 of 2022 + 12 / 12 = 2023, dated 2023-01-05. A payment falls short by 300000000
    // when contract key plus number is a multiple of 6: contract 5 does so in payments 1, 7, 13
    // and 19. As 24 is four times 6, each contract has four such payments, whatever its key.
    c.Modificar("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < :k) "
                "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado, "
                "montoMora, total, pagado, montoAlquiler, idMoneda, saldoUsadoCtaCte, aCuenta, idEmpresa) "
                "SELECT A.idAlquiler, " + SqlFechaMasMeses("2022-01-05", "k.j - 1") + ", "
                "" + SqlFechaMasMeses("2022-02-10", "k.j") + ", k.j, ((k.j - 1) % 12) + 1, 2022 + (k.j - 1) / 12, 0, "
                "1300000000, 1, 1000000000, 1, 0, CASE WHEN (A.idAlquiler + k.j) % 6 = 0 THEN 1000000000 "
                "ELSE 1300000000 END, :e FROM Alquileres A, k WHERE A.idEmpresa = :e",
                p);
    t.Confirmar();
}

} // namespace

// Called from the main of the measurements with the folder for its database.
int MedirDeudasPorAlquiler(const QString &carpeta)
{
    try {
        Conexion con("MedidasDeudas");
        const int empresa = AbrirBaseDeMedidas(con, "MedidasDeudas", carpeta, "deudas.db");
        UsuarioActual.idEmpresa = empresa;
        llenarDeudas(con, empresa);
        EstadisticasAlDia(con);

        const Parametros pe{{"e", empresa}};
        Comparacion consultaLista, lista;
        int filas = 0;
        for (int r = 0; r < Corridas; ++r) {
            // A lambda, so that each comparison gets a newly measured bare cost in each round and
            // no figure is shared between the two.
            const auto bare = [&] {
                return MedirEn(con, [&] {
                    for (const char *sql : {"SELECT * FROM Alquileres WHERE idEmpresa = :e",
                                            "SELECT P.* FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON "
                                            "(A.idAlquiler = P.idAlquiler) WHERE A.idEmpresa = :e"})
                        LeerTodasLasFilas(con.Ejecutar(QString::fromLatin1(sql), pe));
                });
            };
            // The contract list's own query, which the analysis opens first.
            consultaLista.Agregar(bare(), MedirEn(con, [&] {
                // The placeholder becomes a condition that is always true, which leaves the SQL
                // valid without narrowing it by a search text. Building the text and assigning the
                // filter are inside the timing together with opening the query.
                Dataset q;
                q.SetSQL(ListadoAlquileres::Sql().replace(QStringLiteral("__FILTRO_DE_BUSQUEDA__"),
                                                          QStringLiteral("1 = 1")));
                TFiltroAlquileres filtro;
                filtro.activo = true;
                ListadoAlquileres::AsignarFiltro(q, ContextoDeTrabajo::Actual(), filtro, QDate::currentDate());
                q.Abrir(con);
            }));
            lista.Agregar(bare(), MedirEn(con, [&] {
                TFiltroAlquileres filtro;
                filtro.activo = true;
                // A new analysis in each run keeps results of an earlier round from being reused.
                // The flags ask for the tenants' debts and leave the owners' at the default value;
                // the owners' measurement passes them the other way round.
                AnalisisDeudaPorAlquiler analisis(&con);
                analisis.Preparar(filtro, true, {});
                analisis.CalcularTodo();
                // Overwritten in each round, so the check after the loop looks at the last one.
                filas = int(analisis.Filas().size());
            }));
        }
        // One row is expected per contract. A shorter or longer list would make the times
        // meaningless, so the function reports both counts and returns 1 without printing them.
        if (filas != Contratos) {
            std::fprintf(stderr, "Deuda por alquiler: se esperaban %d filas y hubo %d.\n", Contratos, filas);
            return 1;
        }
        std::printf("Deuda por alquiler de %d contratos con %d pagos (mediana de %d corridas alternadas con la "
                    "consulta sola)\n",
                    Contratos, PagosPorContrato, Corridas);
        std::printf("  consulta sola de contratos y pagos : %8.1f ms\n", lista.Desnuda());
        ImprimirComparacion("consulta de la lista de contratos  ", consultaLista, 0);
        ImprimirComparacion("deuda de cada contrato             ", lista, 3);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
