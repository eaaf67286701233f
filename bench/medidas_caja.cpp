// The general cash book over 100 000 open movements of every kind on the
// embedded engine: (a) a bare query of the same rows read to the end,
// (b) the cash book's movement list as its window loads it (the movements of
// every kind with their texts, split into incomes and expenses), and (c) a
// closing that stamps them all and records their totals. Prints the medians
// in milliseconds beside the bare query.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Migraciones.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Repeticiones = 5;


// Rows of each kind: 30 000 tenant payments, 10 000 payments on account,
// 10 000 advances, 15 000 contract expenses (5 000 of them charged inside a
// payment, which the list leaves out), 30 000 entries and exits, 5 000 owner
// settlements, 5 000 quotes: 100 000 movements listed, 105 000 rows stamped.
void llenarCaja(Conexion &c, int e, int u)
{
    Transaccion t(c);
    const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n");
    const QString fecha = SqlFechaMasDias(QStringLiteral("2024-01-01"), QStringLiteral("i % 360"));
    const QString hora = SqlCeros(QStringLiteral("8 + i % 10"), 2) + " || ':' || " + SqlCeros(QStringLiteral("i % 60"), 2);
    const Parametros p{{"e", e}, {"u", u}};
    c.Modificar(serie.arg(200) + "INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idEmpresa) "
                                 "SELECT 'Persona ' || i, 1, 1, 73, :e FROM n",
                p);
    const int tipo = c.Escalar("SELECT MIN(idTipo) FROM TiposDeInmuebles").toInt();
    c.Modificar(serie.arg(100) + "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                                 "idLocalidad, direccion, idPropietario, idEmpresa) SELECT '2020-01-01', 'C' || i, "
                                 ":t, 1, 1, 73, 'Calle ' || i, (SELECT MIN(idPersona) FROM Personas) + i - 1, :e FROM n",
                {{"t", tipo}, {"e", e}});
    c.Modificar(serie.arg(100) + "INSERT INTO Alquileres (idInmueble, idInquilino, fecha, numCarpeta, idEmpresa) "
                                 "SELECT (SELECT MIN(idInmueble) FROM Inmuebles) + i - 1, "
                                 "(SELECT MIN(idPersona) FROM Personas) + 99 + i, '2023-01-01', i, :e FROM n",
                p);
    const QString contrato = QStringLiteral("(SELECT MIN(idAlquiler) FROM Alquileres) + i % 100");
    c.Modificar(serie.arg(30000) + "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, hora, nroPago, pagado, aCuenta, "
                                   "numRecibo, idUsuario, idEmpresa) SELECT " +
                    contrato + ", " + fecha + ", " + hora + ", i / 100, 1, (10000 + i % 5000) * 10000, "
                    "'0001-' || " + SqlCeros("i", 8) + ", :u, :e FROM n",
                p);
    c.Modificar(serie.arg(10000) + "INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, aCuenta, "
                                   "idUsuario, idEmpresa) SELECT (SELECT MIN(idPago) FROM PagosAlquilerEnc) + i, " +
                    fecha + ", " + hora + ", (500 + i % 300) * 10000, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(10000) + "INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, idUsuario, "
                                   "idEmpresa) SELECT " +
                    fecha + ", " + contrato + ", 'mes ' || (i % 12), (9000 + i % 700) * 10000, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(15000) + "INSERT INTO GastosNuevoAlquiler (idAlquiler, descripcion, monto, fechaPago, "
                                   "montoPagado, idPagoCobrado, idUsuario, idEmpresa) SELECT " +
                    contrato + ", 'Sellado', 3000 * 10000, " + fecha + ", 3000 * 10000, CASE WHEN i % 3 = 0 THEN "
                    "(SELECT MIN(idPago) FROM PagosAlquilerEnc) + i ELSE NULL END, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(30000) + "INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, "
                                   "idEmpresa) SELECT " +
                    fecha + ", " + hora + ", CASE WHEN i % 3 = 0 THEN 'S' ELSE 'E' END, 'Movimiento de caja ' || i, "
                    "(100 + i % 900) * 10000, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(5000) + "INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, hora, total, idUsuario, "
                                  "idEmpresa) SELECT (SELECT MIN(idPersona) FROM Personas) + i % 100, " +
                    fecha + ", " + hora + ", (20000 + i % 900) * 10000, :u, :e FROM n",
                p);
    c.Modificar(serie.arg(5000) + "INSERT INTO Presupuestos (fecha, idPersona, detalle, total, incluirEnCaja, "
                                  "idUsuario, idEmpresa) SELECT " +
                    fecha + ", (SELECT MIN(idPersona) FROM Personas) + i % 200, 'Tasación de la propiedad ' || i, "
                    "(4000 + i % 100) * 10000, 1, :u, :e FROM n",
                p);
    t.Confirmar();
}

// The same rows read straight from their tables: each source's own columns
// that the list shows (date, time, amount, its own text, the id it opens,
// the user, the stamp and the bank mark), without the names the list joins
// and composes, in date and time order.
// The bare writes of a closing: every open row of the tables it stamps
// marked with a closing's number, one statement a table, in one transaction
// that is then undone.
const char *const TablasSelladas[] = {"PagosAlquilerEnc",   "PagosACuentaDePagoAlquiler", "AdelantosAlquiler",
                                      "GastosNuevoAlquiler", "ENTRADA_SALIDA",             "LiquidacionesPropietarios",
                                      "Presupuestos"};

int sellarDesnudo(Conexion &con, int empresa, int idCierre)
{
    int filas = 0;
    for (const char *tabla : TablasSelladas)
        filas += con.Modificar(QStringLiteral("UPDATE %1 SET idCierre = :c WHERE idEmpresa = :e AND idCierre IS NULL")
                                   .arg(QLatin1String(tabla)),
                               {{"e", empresa}, {"c", idCierre}});
    return filas;
}

const char *ConsultaDesnuda =
    "SELECT fecha, hora, aCuenta, numRecibo, nroPago, idAlquiler, idUsuario, idCierre, depositadoEnBanco "
    "FROM PagosAlquilerEnc WHERE idEmpresa = :e AND pagado = 1 AND generado = 0 AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, hora, aCuenta, nroRecibo, idPagoAlquiler, idPagoAlquiler, idUsuario, idCierre, "
    "depositadoEnBanco FROM PagosACuentaDePagoAlquiler WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, '', monto, descripcion, mes, idAlquiler, idUsuario, idCierre, depositadoEnBanco "
    "FROM AdelantosAlquiler WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT fechaPago, '', montoPagado, descripcion, idTipoGastoContrato, idAlquiler, idUsuario, idCierre, 0 "
    "FROM GastosNuevoAlquiler WHERE idEmpresa = :e AND fechaPago IS NOT NULL AND idCierre IS NULL "
    "AND idPagoCobrado IS NULL\n"
    "UNION ALL SELECT Fecha, Hora, Monto, Concepto, CASE WHEN Movimiento = 'E' THEN 1 ELSE 0 END, idEntradaSalida, "
    "idUsuario, idCierre, 0 "
    "FROM ENTRADA_SALIDA WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, hora, total, '', idPropietario, idLiquidacion, idUsuario, idCierre, 0 "
    "FROM LiquidacionesPropietarios WHERE idEmpresa = :e AND idCierre IS NULL\n"
    "UNION ALL SELECT fecha, '', total, detalle, idPersona, idPresupuesto, idUsuario, idCierre, 0 "
    "FROM Presupuestos WHERE idEmpresa = :e AND incluirEnCaja = 1 AND idCierre IS NULL\n"
    "ORDER BY 1, 2";

}

int MedirCaja(const QString &carpeta)
{
    Conexion con(QStringLiteral("MedidasCaja"));
    const int empresa = AbrirBaseDeMedidas(con, QStringLiteral("MedidasCaja"), carpeta, QStringLiteral("caja.db"));
    const int usuario = con.Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                    "VALUES ('Caja', 'caja@medidas', 'x', 1, :e) RETURNING idUsuario",
                                    {{"e", empresa}})
                            .toInt();
    const TUsuario anterior = UsuarioActual;
    UsuarioActual.idEmpresa = empresa;
    UsuarioActual.idUsuario = usuario;
    ContextoDeTrabajo ctx;
    ctx.idEmpresa = empresa;
    ctx.usuario = UsuarioActual;
    // The cash initialised on the empty agency, so that every closing
    // measured counts the rows it stamps.
    GrabacionUnica inicial; // each closing under a key of its own, as the dialog makes it
    inicial.Preparar(QStringLiteral("inicial"));
    CierresCaja::Cerrar(con, empresa, usuario, 0, QDate(2023, 12, 31), "20:00", inicial);
    const double tLlenado = MedirMs([&] { llenarCaja(con, empresa, usuario); });
    EstadisticasAlDia(con);

    Comparacion lista;
    std::vector<double> cierre, cierreDesnudo;
    int filasDesnuda = 0, filasLista = 0, sellados = 0;
    for (int r = 0; r < Repeticiones; ++r) {
        const Costo desnuda =
            MedirEn(con, [&] { filasDesnuda = LeerTodasLasFilas(con.Ejecutar(ConsultaDesnuda, {{"e", empresa}})); });
        TFDMCaja dm(nullptr, &con);
        lista.Agregar(desnuda, MedirEn(con, [&] {
            dm.ProcesarMovimientos(ctx, MovimientosCaja::FiltroMovimientosAbiertos());
            dm.SepararMovimientos();
        }));
        filasLista = dm.qAllMovimientos->CantidadFilas();
        // The bare writes, undone at once; then the closing, undone
        // afterwards so that every run closes the same rows.
        {
            Transaccion t(con);
            const int sello =
                con.Escalar("INSERT INTO CierresDeCaja (nro, fechaIni, horaIni, fechaFin, horaFin, saldoAnt, "
                            "totalIngresos, totalEgresos, saldo, idEmpresa, idUsuario, fechaAlta, estado) VALUES "
                            "(999999, '2024-12-31', '20:00', '2024-12-31', '20:00', 0, 0, 0, 0, :e, :u, "
                            "'2024-12-31', 'A') RETURNING idCierre",
                            {{"e", empresa}, {"u", usuario}})
                    .toInt();
            cierreDesnudo.push_back(MedirMs([&] { sellarDesnudo(con, empresa, sello); }));
        } // not confirmed: undone
        CierresCaja::DatosCierre c;
        GrabacionUnica grabacion;
        grabacion.Preparar(QString::number(r));
        cierre.push_back(MedirMs(
            [&] { c = CierresCaja::Cerrar(con, empresa, usuario, r + 1, QDate(2024, 12, 31), "20:00", grabacion); }));
        sellados = CierresCaja::EliminarUltimo(con, empresa, c.idCierre);
    }
    UsuarioActual = anterior;
    const int esperadas = 100000; // the expenses charged inside a payment are stamped but not listed
    if (filasDesnuda != esperadas || filasLista != esperadas || sellados != 105000) {
        std::fprintf(stderr, "Caja: se esperaban %d movimientos; la consulta leyó %d, la lista %d y el cierre selló %d.\n",
                     esperadas, filasDesnuda, filasLista, sellados);
        return 1;
    }
    const double c = Mediana(cierre), cd = Mediana(cierreDesnudo);
    std::printf("\nCaja general con %d movimientos abiertos en %s (mediana de %d corridas alternadas con la "
                "consulta sola)\n",
                filasLista, NombreMotor(), Repeticiones);
    std::printf("  llenado de las tablas          : %8.1f ms\n", tLlenado);
    std::printf("  (a) consulta sola              : %8.1f ms\n", lista.Desnuda());
    ImprimirComparacion("(b) lista de la caja           ", lista, 2);
    std::printf("  (c) cierre que sella todo      : %8.1f ms  (presupuesto: menos de 2000 ms%s)\n", c,
                c < 2000 ? "" : ", EXCEDIDO");
    std::printf("      sus actualizaciones solas  : %8.1f ms  (el cierre: %.2f x)\n", cd, cd > 0 ? c / cd : 0.0);
    return 0;
}
