// The profit balance of a year of 2 000 contracts on the embedded engine:
// (a) the statements the balance runs (entries, exits, the details of the
// first entry and exit, the partners and the monthly summary), each read to
// the end, and (b) the balance as its tab opens it (the cash data module's
// balance with its details and fee division, then the monthly summary).
// Prints the medians in milliseconds beside the bare statements.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "cash_sales/engine/BalanceCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

constexpr int RepeticionesBalance = 5;
// The fill sizes derive from this: 2 * 2000 people, 12 * 2000 payments and 3 * 2000 payments on
// account. Rows are linked by key arithmetic, so changing it keeps the links only while those
// proportions stay.
constexpr int Contratos = 2000;

// 2 000 contracts with a paid payment a month (24 000, a quarter of them
// with a payment on account, each with a line counted in the commission),
// a fee per contract, 6 000 entries and exits on four entities (income,
// expense, two partners) and 1 000 quotes counted in cash.
void llenarBalance(Conexion &c, int e, int u)
{
    // The inserts below find their parents as MIN(key) plus an offset. That holds only if the
    // tables were empty and the keys run without gaps, so the fill runs once, on a new database.
    Transaccion t(c);
    // arg() returns a new text and leaves this template alone, so each insert asks for its own
    // count: i goes from 1 to that number.
    const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n");
    // i % 365 gives 0 to 364, that is 2024-01-01 to 2024-12-30 in a leap year. Each date falls
    // within the year MedirBalanceCaja asks for, and each month gets rows, which its check for 12
    // months needs.
    const QString fecha = SqlFechaMasDias(QStringLiteral("2024-01-01"), QStringLiteral("i % 365"));
    const Parametros p{{"e", e}, {"u", u}};
    // The first 2 000 people become owners and the other 2 000 tenants, so nobody is both.
    c.Modificar(serie.arg(2 * Contratos) + "INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idEmpresa) "
                                           "SELECT 'Persona ' || i, 1, 1, 73, :e FROM n",
                p);
    const int tipo = c.Escalar("SELECT MIN(idTipo) FROM TiposDeInmuebles").toInt();
    c.Modificar(serie.arg(Contratos) + "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                                       "idLocalidad, direccion, idPropietario, idEmpresa) SELECT '2020-01-01', 'B' || i, "
                                       ":t, 1, 1, 73, 'Calle ' || i, (SELECT MIN(idPersona) FROM Personas) + i - 1, :e "
                                       "FROM n",
                {{"t", tipo}, {"e", e}});
    // The tenant is MIN + 1999 + i: contract 1 takes person 2001 and contract 2000 takes person
    // 4000, the last one.
    c.Modificar(serie.arg(Contratos) + "INSERT INTO Alquileres (idInmueble, idInquilino, fecha, numCarpeta, idEmpresa) "
                                       "SELECT (SELECT MIN(idInmueble) FROM Inmuebles) + i - 1, "
                                       "(SELECT MIN(idPersona) FROM Personas) + " +
                    QString::number(Contratos - 1) + " + i, '2023-01-01', i, :e FROM n",
                p);
    // % binds before +, so the offset runs from 0 to 1999, and i = 2000 falls on the first
    // contract.
    const QString contrato = QStringLiteral("(SELECT MIN(idAlquiler) FROM Alquileres) + i % %1").arg(Contratos);
    // Over 24 000 rows each contract comes up 12 times. The division i / 2000 is between integers
    // and numbers its payments from 0 to 11, or from 1 to 12 for the first contract, whose i are
    // multiples of 2000. The largest amount, 104999 * 10000, still fits a 32-bit integer.
    c.Modificar(serie.arg(12 * Contratos) +
                    "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, hora, nroPago, pagado, aCuenta, "
                    "montoAlquilerCobrado, porcComisionInmo, montoMora, depositadoEnBanco, idUsuario, idEmpresa) SELECT " +
                    contrato + ", " + fecha + ", '10:00', i / " + QString::number(Contratos) +
                    ", 1, (100000 + i % 5000) * 10000, (100000 + i % 5000) * 10000, 75000, (i % 7) * 10000, CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, "
                    ":u, :e FROM n",
                p);
    // The offset (i - 1) * 4 picks payments 1, 5, 9 and so on up to 23 997, one in four, and never
    // goes past the last one.
    c.Modificar(serie.arg(3 * Contratos) + "INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, aCuenta, "
                                           "moraAlaFecha, idUsuario, idEmpresa) SELECT (SELECT MIN(idPago) FROM "
                                           "PagosAlquilerEnc) + (i - 1) * 4, " +
                    fecha + ", '11:00', (5000 + i % 300) * 10000, (i % 5) * 10000, :u, :e FROM n",
                p);
    // One line per payment. i % 2 sets incluirEnComision on the odd ones, which include each
    // payment that has a payment on account.
    c.Modificar(serie.arg(12 * Contratos) + "INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, "
                                            "incluirEnComision) SELECT (SELECT MIN(idPago) FROM PagosAlquilerEnc) + i - 1, "
                                            "'Expensas', (2000 + i % 500) * 10000, i % 2 FROM n",
                p);
    c.Modificar(serie.arg(Contratos) + "INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, "
                                       "monto, fechaPago, montoPagado, idUsuario, idEmpresa) SELECT " +
                    contrato + ", 1, 'Honorarios', 50000 * 10000, " + fecha + ", 50000 * 10000, :u, :e FROM n",
                p);
    // Inserted one by one so that their keys rise in this order; the movements below count on it.
    // The shares of the two partners, 600000 and 400000, add up to 1000000.
    for (const char *entidad : {"('Ingresos', 1, 0, 0, 0)", "('Gastos', 0, 1, 0, 0)", "('Socio A', 0, 0, 1, 600000)",
                                "('Socio B', 0, 0, 1, 400000)"})
        c.Modificar(QStringLiteral("INSERT INTO EntidadesRecaudadoras (Nombre, sumaComoEntrada, restaComoSalida, "
                                   "divideGanancias, porcentajeGanancias, idEmpresa) SELECT X.*, :e FROM (VALUES %1) X")
                        .arg(QLatin1String(entidad)),
                    p);
    // i % 4 picks the entity in the order above and i % 3 the kind of movement. As 3 and 4 share
    // no factor, each entity gets both kinds: 500 entries and 1 000 exits.
    c.Modificar(serie.arg(6000) + "INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, "
                                  "idUsuario, idEmpresa) SELECT " +
                    fecha + ", '12:00', CASE WHEN i % 3 = 0 THEN 'E' ELSE 'S' END, 'Movimiento ' || i, "
                    "(100 + i % 900) * 10000, (SELECT MIN(idRecaudadora) FROM EntidadesRecaudadoras WHERE idEmpresa = :e) "
                    "+ i % 4, :u, :e FROM n",
                p);
    // The quotes fall on the first 200 people and all go to the agency's first entity.
    c.Modificar(serie.arg(1000) + "INSERT INTO Presupuestos (fecha, idPersona, detalle, total, incluirEnCaja, "
                                  "idRecaudadora, idUsuario, idEmpresa) SELECT " +
                    fecha + ", (SELECT MIN(idPersona) FROM Personas) + i % 200, 'Tasación ' || i, "
                    "(4000 + i % 100) * 10000, 1, (SELECT MIN(idRecaudadora) FROM EntidadesRecaudadoras "
                    "WHERE idEmpresa = :e), :u, :e FROM n",
                p);
    t.Confirmar();
}

// Reading to the end is part of the cost: SQLite works out rows as they are fetched, so running
// the statement alone would time only its start. Returns the number of rows read.
int leer(Conexion &c, const BalanceCaja::Consulta &q)
{
    return LeerTodasLasFilas(c.Ejecutar(q.sql, q.parametros));
}

}

int MedirBalanceCaja(const QString &carpeta)
{
    Conexion con(QStringLiteral("MedidasBalance"));
    const int empresa = AbrirBaseDeMedidas(con, QStringLiteral("MedidasBalance"), carpeta, QStringLiteral("balance.db"));
    // The generated rows need a user to point to; RETURNING hands back the new key within the same
    // statement.
    const int usuario = con.Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                    "VALUES ('Balance', 'balance@medidas', 'x', 1, :e) RETURNING idUsuario",
                                    {{"e", empresa}})
                            .toInt();
    // Stands in for a logged-in session: the same agency and user the rows are filled with, and
    // the user's group as inserted above.
    ContextoDeTrabajo ctx;
    ctx.idEmpresa = empresa;
    ctx.usuario.idUsuario = usuario;
    ctx.usuario.idEmpresa = empresa;
    ctx.usuario.idGrupo = 1;
    ctx.parametros.usaDivisionHonorarios = true;
    const double tLlenado = MedirMs([&] { llenarBalance(con, empresa, usuario); });
    EstadisticasAlDia(con);

    BalanceCaja::Filtro f;
    f.desde = QDate(2024, 1, 1);
    f.hasta = QDate(2024, 12, 31);
    Comparacion balance;
    int filasDetalle = 0, meses = 0;
    for (int r = 0; r < RepeticionesBalance; ++r) {
        const Costo desnuda = MedirEn(con, [&] {
            leer(con, BalanceCaja::ConsultaEntradas(ctx, f));
            int primeraSalida = -1;
            {
                // Keeps the key of the first exit for the detail query below, but goes on to the
                // last row so that the whole read is timed. With no exits it stays -1. The block
                // ends the query before the next statement runs.
                const BalanceCaja::Consulta salidas = BalanceCaja::ConsultaSalidas(ctx, f);
                QSqlQuery q = con.Ejecutar(salidas.sql, salidas.parametros);
                while (q.next())
                    if (primeraSalida == -1)
                        primeraSalida = q.value(0).toInt();
            }
            // This count is what the program's own detail must match after the balance is
            // processed.
            filasDetalle = leer(con, BalanceCaja::ConsultaDetalleEntradas(ctx, f, BalanceCaja::Administracion));
            leer(con, BalanceCaja::ConsultaDetalleSalidas(ctx, f, primeraSalida));
            leer(con, BalanceCaja::ConsultaSocios(ctx, f));
            leer(con, BalanceCaja::ConsultaResumenMensual(ctx, f.desde, f.hasta));
        });
        // Built anew in each round, so nothing loaded earlier is reused, and outside the timing,
        // so its construction is not counted. It works on con, the connection MedirEn is given.
        TFDMCaja dm(nullptr, &con);
        balance.Agregar(desnuda, MedirEn(con, [&] {
            dm.ProcesarBalance(ctx, true, f.desde, f.hasta);
            dm.ArmarResumenMensual(ctx, f.desde, f.hasta);
        }));
        meses = dm.CDS_Resumen_Mensual->CantidadFilas();
        // Shows that the program did the same work as the bare statements: equal detail rows in
        // this round and one summary row per month. A mismatch ends the subject before its figures
        // are printed.
        if (dm.qDetalleEntradasBalance->CantidadFilas() != filasDetalle || meses != 12) {
            std::fprintf(stderr, "Balance: el detalle de administración tiene %d filas (se esperaban %d) y el resumen %d "
                                 "meses.\n",
                         dm.qDetalleEntradasBalance->CantidadFilas(), filasDetalle, meses);
            return 1;
        }
    }
    std::printf("\nBalance de caja de un año con %d contratos en %s (mediana de %d corridas alternadas con las "
                "consultas solas)\n",
                Contratos, NombreMotor(), RepeticionesBalance);
    std::printf("  llenado de las tablas          : %8.1f ms\n", tLlenado);
    std::printf("  (a) consultas solas            : %8.1f ms\n", balance.Desnuda());
    ImprimirComparacion("(b) balance como lo abre la caja", balance, 2);
    // The times do not decide the result: a slow balance still returns 0.
    return 0;
}
