// The consortium cash book over 100 000 open movements of its six sources:
// (a) a bare query of the same rows read to the end, (b) the cash book's
// movement list as its window loads it (the movements with their texts,
// split into incomes and expenses), (c) a consortium closing that stamps
// them all and copies them into its detail, beside its bare writes (the same
// rows copied with one INSERT and stamped with one UPDATE a table), and (d)
// approving a closing of those movements with its 10 000 payment orders
// pending, beside its bare writes (their expenses, their state and their
// rows of the detail, one statement each). Prints the medians in
// milliseconds beside the bare figures, with the statements each sent.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "consortia/engine/MovimientosCajaConsorcios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

constexpr int RepeticionesCO = 5;
// Each approval run first sends the orders back to pending and closes.
constexpr int RepeticionesAprobacion = 3;
// The budgets: times their bare writes.
constexpr double PresupuestoCierre = 2;
constexpr double PresupuestoAprobacion = 3;


// 50 consortia of 20 units, one debit per unit; movements: 40 000 unit
// payments, 10 000 owner current-account entries (and 2 000 exits, which
// are not consortium cash), 10 000 direct expenses, 15 000 extra movements,
// 15 000 entries and exits of a consortium entity, 10 000 approved payment
// orders (their expenses come in as the orders): 100 000 movements listed and
// stamped.
void llenarCajaConsorcios(Conexion &c, int e, int u)
{
    Transaccion t(c);
    const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n");
    const QString fecha = SqlFechaMasDias(QStringLiteral("2024-01-01"), QStringLiteral("i % 360"));
    const QString hora = SqlCeros(QStringLiteral("8 + i % 10"), 2) + " || ':' || " + SqlCeros(QStringLiteral("i % 60"), 2);
    const Parametros p{{"e", e}, {"u", u}};
    c.Modificar(serie.arg(1000) + "INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idEmpresa) "
                                  "SELECT 'Propietario ' || i, 1, 1, 73, :e FROM n",
                p);
    c.Modificar(serie.arg(50) + "INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, "
                                "idEmpresa) SELECT 'Consorcio ' || i, 'Calle ' || i, 1, 1, 73, :e FROM n",
                p);
    const QString consorcio = QStringLiteral("(SELECT MIN(idConsorcio) FROM CO_Consorcios) + i % 50");
    c.Modificar(serie.arg(1000) + "INSERT INTO CO_UnidadFuncional (idConsorcio, numero, ubicacion, idPropietario, "
                                  "coeficiente, idEmpresa) SELECT (SELECT MIN(idConsorcio) FROM CO_Consorcios) + "
                                  "(i - 1) / 20, i, 'UF ' || i, (SELECT MIN(idPersona) FROM Personas) + i - 1, "
                                  "50000, :e FROM n",
                p);
    c.Modificar(serie.arg(50) + "INSERT INTO CO_Liquidaciones (fecha, mes, anio, fecInicioGastos, fecFinGastos, "
                                "primerVto, idConsorcio, idEmpresa) SELECT '2023-12-31', 12, 2023, '2023-12-01', "
                                "'2023-12-31', '2024-01-10', (SELECT MIN(idConsorcio) FROM CO_Consorcios) + i - 1, "
                                ":e FROM n",
                p);
    c.Modificar("INSERT INTO CO_Movimientos (idUnidadFuncional, idLiquidacion, fecha, concepto, monto, montoSinMora, "
                "primerVto, idEmpresa) SELECT U.idUnidadFuncional, L.idLiquidacion, '2023-12-31', 'Expensas', "
                "-1000000000, -1000000000, '2024-01-10', :e FROM CO_UnidadFuncional U JOIN CO_Liquidaciones L "
                "ON L.idConsorcio = U.idConsorcio",
                p);
    c.Modificar(serie.arg(40000) + "INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, hora, monto, intereses, total, "
                                   "saldo, nroRecibo, idUsuario, idEmpresa) SELECT (SELECT MIN(idMovimiento) FROM "
                                   "CO_Movimientos) + i % 1000, " +
                    fecha + ", " + hora + ", -1000000000, 0, (5000 + i % 3000) * 10000, 0, '0001-' || "
                    "" + SqlCeros("i", 8) + ", :u, :e FROM n",
                p);
    c.Modificar(serie.arg(12000) + "INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, idConsorcio, "
                                   "idUnidadFuncional, fecha, hora, concepto, monto, idMoneda, idUsuario, idEmpresa) "
                                   "SELECT CASE WHEN i % 6 = 0 THEN 'S' ELSE 'E' END, (SELECT MIN(idPersona) FROM "
                                   "Personas) + i % 1000, -1, " +
                    consorcio + ", NULL, " + fecha + ", " + hora +
                    ", 'saldo a favor por pago consorcio', (100 + i % 500) * 10000, 1, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(10000) + "INSERT INTO CO_OrdenesDePago (nroOrden, fecha, hora, idConsorcio, concepto, total, "
                                   "idEstado, idUsuario, idEmpresa) SELECT i, " +
                    fecha + ", " + hora + ", " + consorcio +
                    ", 'Orden de pago ' || i, (2000 + i % 900) * 10000, 1, :u, :e FROM n",
                p);
    // The orders approved (only approved orders are money paid); their
    // expenses are not listed again.
    c.Modificar("UPDATE CO_OrdenesDePago SET idEstado = 2", {});
    c.Modificar("INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, montoFondo, "
                "montoOtros, idOrdenDePago, idUsuario, idEmpresa) SELECT idConsorcio, fecha, hora, concepto, total, 0, "
                "0, 0, idOrden, idUsuario, idEmpresa FROM CO_OrdenesDePago",
                {});
    c.Modificar(serie.arg(10000) + "INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, "
                                   "montoExtra, montoFondo, montoOtros, idUsuario, idEmpresa) SELECT " +
                    consorcio + ", " + fecha + ", " + hora +
                    ", 'Limpieza ' || i, (300 + i % 200) * 10000, 0, 50000, 0, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(15000) + "INSERT INTO CO_GastosExtrasConsorcio (idConsorcio, fecha, hora, descripcion, monto, "
                                   "idUsuario, idEmpresa) SELECT " +
                    consorcio + ", " + fecha + ", " + hora +
                    ", 'Movimiento extra ' || i, (CASE WHEN i % 4 = 0 THEN -1 ELSE 1 END) * (50 + i % 100) * 10000, "
                    ":u, :e FROM n",
                p);
    const int entidad = c.Escalar("INSERT INTO EntidadesRecaudadoras (Nombre, exclusivoConsorcios, idEmpresa) "
                                  "VALUES ('Cuenta consorcios', 1, :e) RETURNING idRecaudadora",
                                  {{"e", e}})
                            .toInt();
    c.Modificar(serie.arg(15000) + "INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, "
                                   "idRecaudadora, idUsuario, idEmpresa) SELECT " +
                    fecha + ", " + hora + ", CASE WHEN i % 3 = 0 THEN 'S' ELSE 'E' END, 'Movimiento de caja ' || i, "
                    "(100 + i % 900) * 10000, :r, :u, :e FROM n",
                {{"r", entidad}, {"u", u}, {"e", e}});
    t.Confirmar();
}

// The same rows read straight from their tables: each source's own columns
// the list shows (date, time, amount, its own text, key, user, stamp and
// exclusion mark), without the names the list joins and composes, in date
// and time order.
const char *ConsultaDesnudaCO =
    "SELECT fecha, hora, total, nroRecibo, idPagoMovimiento, idUsuario, idCierre, excluirDeCaja "
    "FROM CO_PagosMovimiento WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, hora, monto, concepto, idMovimiento, idUsuario, idCierreCO, excluirDeCaja "
    "FROM MovimientosCtaCte WHERE idEmpresa = :e AND tipo = 'E' AND idConsorcio IS NOT NULL AND idCierreCO IS NULL\n"
    "UNION ALL SELECT fecha, hora, montoComunes, concepto, idEgreso, idUsuario, idCierre, excluirDeCaja "
    "FROM CO_Egresos WHERE idEmpresa = :e AND idOrdenDePago IS NULL AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, hora, monto, descripcion, idGastoExtra, idUsuario, idCierre, 0 "
    "FROM CO_GastosExtrasConsorcio WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT Fecha, Hora, Monto, Concepto, idEntradaSalida, idUsuario, idCierreCO, excluirDeCaja "
    "FROM ENTRADA_SALIDA WHERE idEmpresa = :e AND idRecaudadora IS NOT NULL AND idCierreCO IS NULL\n"
    "UNION ALL SELECT fecha, hora, total, concepto, idOrden, idUsuario, idCierre, 0 "
    "FROM CO_OrdenesDePago WHERE idEmpresa = :e AND idEstado = 2 AND idCierre IS NULL\n"
    "ORDER BY 1, 2";


// The bare writes of a closing: the open rows copied into the detail of
// closing `idCierre` (their own columns, without the texts the closing
// composes) with one INSERT, then stamped with one UPDATE a table. Returns
// the rows stamped.
int cierreDesnudo(Conexion &con, int empresa, int idCierre)
{
    const Parametros p{{"e", empresa}, {"c", idCierre}};
    con.Modificar(QStringLiteral("INSERT INTO CierresDeCajaConsorciosDet (idCierre, fecha, hora, detalle, total, "
                                 "excluirDeCaja, idMovimiento) SELECT :c, M.fecha, SUBSTR(M.hora, 1, 5), "
                                 "SUBSTR(M.nroRecibo, 1, 255), M.total, M.excluirDeCaja, M.idPagoMovimiento FROM (\n") +
                      QString::fromLatin1(ConsultaDesnudaCO) + QStringLiteral("\n) M"),
                  p);
    const char *const tablas[][2] = {{"CO_PagosMovimiento", "idCierre"},
                                     {"MovimientosCtaCte", "idCierreCO"},
                                     {"CO_Egresos", "idCierre"},
                                     {"CO_GastosExtrasConsorcio", "idCierre"},
                                     {"ENTRADA_SALIDA", "idCierreCO"},
                                     {"CO_OrdenesDePago", "idCierre"}};
    const char *const condiciones[] = {"", " AND tipo = 'E' AND idConsorcio IS NOT NULL", " AND idOrdenDePago IS NULL",
                                       "", " AND idRecaudadora IS NOT NULL", ""};
    int filas = 0;
    for (int i = 0; i < 6; ++i)
        filas += con.Modificar(QStringLiteral("UPDATE %1 SET %2 = :c WHERE idEmpresa = :e AND %2 IS NULL%3")
                                   .arg(QLatin1String(tablas[i][0]), QLatin1String(tablas[i][1]),
                                        QLatin1String(condiciones[i])),
                               p);
    return filas;
}

// The bare writes of an approval: the expenses of the closing's pending
// orders, their state and their rows of the detail, one statement each, and
// the closing's mark.
void aprobacionDesnuda(Conexion &con, int empresa, int idCierre)
{
    const Parametros p{{"e", empresa}, {"c", idCierre}};
    con.Modificar("INSERT INTO CO_Egresos (idConsorcio, fecha, hora, concepto, montoComunes, montoExtra, montoFondo, "
                  "montoOtros, idOrdenDePago, idUsuario, idEmpresa) SELECT idConsorcio, fecha, hora, concepto, total, "
                  "0, 0, 0, idOrden, idUsuario, idEmpresa FROM CO_OrdenesDePago WHERE idCierre = :c AND "
                  "idEmpresa = :e AND idEstado = 1",
                  p);
    con.Modificar("UPDATE CO_OrdenesDePago SET idEstado = 2 WHERE idCierre = :c AND idEmpresa = :e AND idEstado = 1", p);
    con.Modificar("INSERT INTO CierresDeCajaConsorciosDet (idCierre, fecha, hora, detalle, total, idMovimiento, "
                  "tipoMovimiento) SELECT :c, fecha, hora, concepto, -total, idOrden, 107 FROM CO_OrdenesDePago "
                  "WHERE idCierre = :c AND idEmpresa = :e AND idEstado = 2",
                  p);
    con.Modificar("UPDATE CierresDeCajaConsorcios SET aprobado = 1 WHERE idCierre = :c AND idEmpresa = :e", p);
}

} // namespace

int MedirCajaConsorcios(const QString &carpeta)
{
    try {
        Conexion con(QStringLiteral("MedidasCajaConsorcios"));
        const int empresa =
            AbrirBaseDeMedidas(con, QStringLiteral("MedidasCajaConsorcios"), carpeta, QStringLiteral("cajaco.db"));
        const int usuario = con.Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                        "VALUES ('Caja', 'cajaco@medidas', 'x', 1, :e) RETURNING idUsuario",
                                        {{"e", empresa}})
                                .toInt();
        const TUsuario anterior = UsuarioActual;
        UsuarioActual.idEmpresa = empresa;
        UsuarioActual.idUsuario = usuario;
        ContextoDeTrabajo ctx;
        ctx.idEmpresa = empresa;
        ctx.usuario = UsuarioActual;
        ctx.usuario.permiteAlta = ctx.usuario.permiteModificacion = ctx.usuario.permiteBaja = true;
        // The cash initialised on the empty agency, so that every closing
        // measured counts the rows it stamps.
        GrabacionUnica inicial; // each closing under a key of its own, as the dialog makes it
        inicial.Preparar(QStringLiteral("inicial"));
        CierresCajaConsorcios::Cerrar(con, ctx, 0, QDate(2023, 12, 31), "20:00", inicial);
        const double tLlenado = MedirMs([&] { llenarCajaConsorcios(con, empresa, usuario); });
        EstadisticasAlDia(con);

        Comparacion lista, cierre;
        int filasDesnuda = 0, filasLista = 0, sellados = 0, selladosDesnudo = 0;
        for (int r = 0; r < RepeticionesCO; ++r) {
            const Costo desnuda =
                MedirEn(con, [&] { filasDesnuda = LeerTodasLasFilas(con.Ejecutar(ConsultaDesnudaCO, {{"e", empresa}})); });
            TFDMCajaConsorcios dm(nullptr, &con);
            lista.Agregar(desnuda, MedirEn(con, [&] {
                dm.ProcesarCajaConsorcios(ctx, MovimientosCajaConsorcios::FiltroMovimientosAbiertos());
                dm.SepararMovimientosConsorcios();
            }));
            filasLista = dm.qAllMovimientosConsorcios->CantidadFilas();
            // The bare writes, undone at once; then the closing, undone
            // afterwards so that every run closes the same rows.
            Costo escrituras;
            {
                Transaccion t(con);
                const int sello = con.Escalar("INSERT INTO CierresDeCajaConsorcios (nro, fechaIni, horaIni, fechaFin, "
                                              "horaFin, saldoAnt, totalIngresos, totalEgresos, saldo, aprobado, "
                                              "idEmpresa, idUsuario, fechaAlta, estado) VALUES (999999, '2024-12-31', "
                                              "'20:00', '2024-12-31', '20:00', 0, 0, 0, 0, 0, :e, :u, '2024-12-31', "
                                              "'A') RETURNING idCierre",
                                              {{"e", empresa}, {"u", usuario}})
                                      .toInt();
                escrituras = MedirEn(con, [&] { selladosDesnudo = cierreDesnudo(con, empresa, sello); });
            } // not confirmed: undone
            CierresCajaConsorcios::DatosCierre c;
            GrabacionUnica grabacion;
            grabacion.Preparar(QString::number(r));
            cierre.Agregar(escrituras, MedirEn(con, [&] {
                               c = CierresCajaConsorcios::Cerrar(con, ctx, r + 1, QDate(2024, 12, 31), "20:00",
                                                                 grabacion);
                           }));
            sellados = CierresCajaConsorcios::EliminarUltimo(con, ctx, c.idCierre);
        }

        // The approval of a closing of every movement with the 10 000 orders
        // pending: each run, in a transaction undone afterwards, sends the
        // orders back to pending (their expenses gone), closes, and approves
        // the closing, or writes what the approval writes bare.
        const int ordenes = con.Escalar("SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idEmpresa = :e", {{"e", empresa}})
                                .toInt();
        auto conOrdenesPendientes = [&](const std::function<void(int idCierre)> &medir) {
            Transaccion t(con);
            con.Modificar("DELETE FROM CO_Egresos WHERE idEmpresa = :e AND idOrdenDePago IS NOT NULL", {{"e", empresa}});
            con.Modificar("UPDATE CO_OrdenesDePago SET idEstado = 1 WHERE idEmpresa = :e", {{"e", empresa}});
            GrabacionUnica grabacion;
            grabacion.Preparar(QStringLiteral("con órdenes pendientes"));
            const auto c = CierresCajaConsorcios::Cerrar(con, ctx, 1, QDate(2024, 12, 31), "20:00", grabacion);
            EstadisticasAlDia(con);
            medir(c.idCierre);
        }; // not confirmed: undone
        auto ordenesEnElDetalle = [&](int idCierre) {
            return con.Escalar("SELECT COUNT(*) FROM CierresDeCajaConsorciosDet D JOIN CO_Egresos E ON "
                               "E.idOrdenDePago = D.idMovimiento WHERE D.idCierre = :c AND D.tipoMovimiento = 107",
                               {{"c", idCierre}})
                .toInt();
        };
        Comparacion aprobacion;
        int aprobadasDesnudo = 0, aprobadas = 0;
        for (int r = 0; r < RepeticionesAprobacion; ++r) {
            Costo desnuda;
            conOrdenesPendientes([&](int idCierre) {
                desnuda = MedirEn(con, [&] { aprobacionDesnuda(con, empresa, idCierre); });
                aprobadasDesnudo = ordenesEnElDetalle(idCierre);
            });
            conOrdenesPendientes([&](int idCierre) {
                aprobacion.Agregar(desnuda, MedirEn(con, [&] { CierresCajaConsorcios::Aprobar(con, ctx, idCierre); }));
                aprobadas = ordenesEnElDetalle(idCierre);
            });
        }
        UsuarioActual = anterior;
        const int esperadas = 100000;
        if (filasDesnuda != esperadas || filasLista != esperadas || sellados != esperadas
            || selladosDesnudo != esperadas) {
            std::fprintf(stderr,
                         "Caja de consorcios: se esperaban %d movimientos; la consulta leyó %d, la lista %d, el "
                         "cierre selló %d y sus escrituras solas %d.\n",
                         esperadas, filasDesnuda, filasLista, sellados, selladosDesnudo);
            return 1;
        }
        if (aprobadas != ordenes || aprobadasDesnudo != ordenes) {
            std::fprintf(stderr,
                         "Caja de consorcios: la aprobación debía llevar al detalle %d órdenes con su gasto; llevó %d "
                         "y sus escrituras solas %d.\n",
                         ordenes, aprobadas, aprobadasDesnudo);
            return 1;
        }
        std::printf("\nCaja de consorcios con %d movimientos abiertos en %s (mediana de %d corridas alternadas "
                    "con la consulta sola)\n",
                    filasLista, NombreMotor(), RepeticionesCO);
        std::printf("  llenado de las tablas          : %8.1f ms\n", tLlenado);
        std::printf("  (a) consulta sola              : %8.1f ms\n", lista.Desnuda());
        ImprimirComparacion("(b) lista de la caja           ", lista, 2);
        std::printf("      escrituras solas del cierre: %8.1f ms\n", cierre.Desnuda());
        ImprimirComparacion("(c) cierre que sella y copia   ", cierre, PresupuestoCierre);
        std::printf("  aprobar un cierre con %d órdenes pendientes (mediana de %d corridas)\n", ordenes,
                    RepeticionesAprobacion);
        std::printf("      escrituras solas           : %8.1f ms\n", aprobacion.Desnuda());
        ImprimirComparacion("(d) aprobación del cierre      ", aprobacion, PresupuestoAprobacion);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
