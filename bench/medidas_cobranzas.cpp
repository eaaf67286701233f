// Measures the tenant payment engine on the embedded engine: (a) composing a
// new month of a contract with ten lines, against the bare query of the rows
// it reads; (b) the debt of 2 000 contracts with 24 payments each, against
// the bare query of their payments; (c) posting a ten-line payment (header,
// lines, counter, marks in one transaction) against a bare insert of the
// same rows in one transaction. Prints medians in milliseconds.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/DeudaAlquiler.h"
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "FrameWork/windows/GrabacionConClave.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Migraciones.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// With the 24 payments below, the fill writes 2000 x 24 = 48 000 payment headers, which is the row
// count that comparison (b) reads bare.
constexpr int Contratos = 2000;
constexpr int PagosPorContrato = 24;
// Runs of comparison (b) alone; (a) and (c) set their own count of 20.
constexpr int Repeticiones = 5;

// Reads every value of every row of a statement.
int leerTodo(Conexion &c, const QString &sql, const Parametros &p)
{
    return LeerTodasLasFilas(c.Ejecutar(sql, p));
}

// 2 000 contracts of one agency, started between 2022-01-01 and 2022-01-28
// for 36 months, each with two rent steps, three fixed expenses, 24 paid
// months (one in six with a balance and a payment on account) and one
// programmed concept pending.
} // namespace

// Fills set by set in one transaction: each INSERT ... SELECT feeds on the rows of the one before,
// so the order of the statements matters. It expects an agency with no properties or contracts
// yet, because the later statements pick their rows by agency and not by what this call inserted;
// a second call would give the earlier properties another contract.
void LlenarCobranzas(Conexion &c, int empresa, int contratos)
{
    const Parametros p{{"e", empresa}, {"n", contratos}, {"k", PagosPorContrato}};
    Transaccion t(c);
    const int tipo = c.Escalar("SELECT idTipo FROM TiposDeInmuebles WHERE Sigla = 'DE' AND idEmpresa = :e", p).toInt();
    // One person serves as owner of the properties and as tenant of the contracts.
    const int persona = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Persona de medida', 1, 'CF', :e) RETURNING idPersona",
                                  p)
                            .toInt();
    Parametros q = p;
    q.Set("t", tipo);
    q.Set("p", persona);
    // The recursive query counts from 1 to :n, one property per number. It yields its first row
    // before testing the limit, so a count of 0 would still insert one property.
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad, "
                "direccion, idEstado, idPropietario, idEmpresa) "
                "SELECT '2020-01-01', 'M' || i, :t, 1, 1, 73, 'Calle ' || i, 3, :p, :e FROM n",
                q);
    // The remainder spreads the starts over 28 days: property 7 starts on 2022-01-08 with a rent
    // of 1000070000, and property 28 is back on 2022-01-01.
    c.Modificar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                "porcMoraDiario, tipoMora, montoAlquiler, idMoneda, porcComisionInmo, diaVto, idEmpresa) "
                "SELECT idInmueble, :p, " + SqlFechaMasDias("2022-01-01", "idInmueble % 28") + ", 36, '2022-02-10', "
                "1000, 0, 1000000000 + idInmueble * 10000, 1, 50000, 10, :e FROM Inmuebles WHERE idEmpresa = :e",
                q);
    // The contract's own rent covers months 1 to 12; this step covers 13 to 24 and the next one 25
    // to 36, so the 36 months are covered without overlap.
    c.Modificar("INSERT INTO AjustesDeAlquiler (idAlquiler, NroMesDesde, NroMesHasta, monto, topeFacturable, totalAlq) "
                "SELECT idAlquiler, 13, 24, 200000000, 0, 0 FROM Alquileres WHERE idEmpresa = :e",
                p);
    c.Modificar("INSERT INTO AjustesDeAlquiler (idAlquiler, NroMesDesde, NroMesHasta, monto, topeFacturable, totalAlq) "
                "SELECT idAlquiler, 25, 36, 450000000, 0, 0 FROM Alquileres WHERE idEmpresa = :e",
                p);
    // Each literal supplies four columns in the order of the list: description, amount, generic
    // expense key and entregaPagoAlProp. The twelve ones after %1 are the month flags, so these
    // expenses apply all year.
    for (const char *gasto : {"'Expensas', 300000000, 1, 1", "'Agua', 45000000, 3, 0", "'Tasa', 12000000, 5, 0"})
        c.Modificar(QString("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, idGastoFijoGenerico, "
                            "entregaPagoAlProp, aplicaEnero, aplicaFebrero, aplicaMarzo, aplicaAbril, aplicaMayo, "
                            "aplicaJunio, aplicaJulio, aplicaAgosto, aplicaSeptiembre, aplicaOctubre, aplicaNoviembre, "
                            "aplicaDiciembre, idEmpresa) SELECT idInmueble, %1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, :e "
                            "FROM Inmuebles WHERE idEmpresa = :e")
                        .arg(QLatin1String(gasto)),
                    p);
    // Crosses the contracts with the numbers 1 to :k. Integer division turns the payment number
    // into month and year: j = 13 gives month (12 % 12) + 1 = 1 of 2022 + 12 / 12 = 2023, dated
    // 2023-01-05 and with next due date 2023-03-10. Any 24 consecutive numbers hold four multiples
    // of 6, so each contract gets four payments with a balance.
    c.Modificar("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < :k) "
                "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado, "
                "montoMora, total, pagado, montoAlquiler, idMoneda, saldoUsadoCtaCte, aCuenta, idEmpresa) "
                "SELECT A.idAlquiler, " + SqlFechaMasMeses("2022-01-05", "k.j - 1") + ", "
                "" + SqlFechaMasMeses("2022-02-10", "k.j") + ", k.j, ((k.j - 1) % 12) + 1, 2022 + (k.j - 1) / 12, 0, "
                "1400000000, 1, 1000000000, 1, 0, CASE WHEN (A.idAlquiler + k.j) % 6 = 0 THEN 1000000000 "
                "ELSE 1400000000 END, :e FROM Alquileres A, k WHERE A.idEmpresa = :e",
                p);
    // The partial payments are found again by the aCuenta amount written just above, so both
    // literals must change together. The figures agree with each other: 1400000000 - 1000000000
    // leaves 400000000, plus 5000000 of arrears less 100000000 on account gives 305000000.
    c.Modificar("INSERT INTO PagosACuentaDePagoAlquiler (idPagoAlquiler, fecha, hora, saldoAlaFecha, moraAlaFecha, "
                "aCuenta, saldoUnificado, idEmpresa) SELECT idPago, " + SqlColumnaMasDias("fecha", "20") + ", '10:00', 400000000, "
                "5000000, 100000000, 305000000, :e FROM PagosAlquilerEnc WHERE aCuenta = 1000000000 AND idEmpresa = :e",
                p);
    // The 24 payments end in December 2023, so a concept for March 2024 falls after the last paid
    // month and stays pending.
    c.Modificar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio) "
                "SELECT idAlquiler, 'Reparación', 80000000, 3, 2024 FROM Alquileres WHERE idEmpresa = :e",
                p);
    t.Confirmar();
}

// One contract whose next month composes into ten lines: six fixed expenses,
// a contract expense, a programmed concept, an advance and the first-month
// discount.
int ContratoDeDiezLineas(Conexion &c, int empresa)
{
    // Must run after a fill of the same agency, since it borrows a property's type and owner and a
    // contract's tenant from the rows already there. Being added later, this contract gets none of
    // the fill's rent steps or payments.
    const Parametros p{{"e", empresa}};
    Transaccion t(c);
    const int inmueble = c.Escalar("INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, "
                                   "idLocalidad, direccion, idEstado, idPropietario, idEmpresa) SELECT '2020-01-01', "
                                   "'DIEZ', idTipoInmueble, 1, 1, 73, 'Calle diez', 3, idPropietario, :e "
                                   "FROM Inmuebles WHERE idEmpresa = :e LIMIT 1 RETURNING idInmueble",
                                   p)
                             .toInt();
    Parametros q = p;
    q.Set("i", inmueble);
    // The start on 16 April 2024 makes April the first month, and a partial one. The expenses,
    // concept and advance below are aimed at that same month, so the dates have to move together,
    // along with the 2024-04-20 that the measurements propose the payment for.
    const int alquiler = c.Escalar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, "
                                   "fechaPrimerVto, porcMoraDiario, tipoMora, montoAlquiler, idMoneda, porcComisionInmo, "
                                   "diaVto, idEmpresa) SELECT :i, idInquilino, '2024-04-16', 24, '2024-05-10', 1000, 0, "
                                   "1000000000, 1, 50000, 10, :e FROM Alquileres WHERE idEmpresa = :e LIMIT 1 "
                                   "RETURNING idAlquiler",
                                   q)
                             .toInt();
    q.Set("a", alquiler);
    // Six lines, with amounts from 100000000 (g = 0) to 150000000 (g = 5). The generic expense
    // alternates between 3 for even g and 1 for odd g, and April is the month flag set here.
    for (int g = 0; g < 6; ++g)
        c.Modificar(QString("INSERT INTO GastosFijosDeInmueble (idInmueble, descripcion, monto, idGastoFijoGenerico, "
                            "entregaPagoAlProp, aplicaAbril, idEmpresa) VALUES (:i, 'Gasto %1', %2, %3, 1, 1, :e)")
                        .arg(g)
                        .arg(100000000 + g * 10000000)
                        .arg(g % 2 ? 1 : 3),
                    q);
    // Charged with payment number 1, so it appears in the first month and not in the later ones
    // that CorridasDeAsiento posts.
    c.Modificar("INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, monto, cobrarEnNroPago, "
                "idEmpresa) VALUES (:a, 2, 'Sellado', 1500000, 1, :e)",
                q);
    c.Modificar("INSERT INTO ConceptosProgramadosInquilinos (idAlquiler, descripcion, monto, mes, anio) "
                "VALUES (:a, 'Reparación', 800000, 4, 2024)",
                q);
    c.Modificar("INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, idEmpresa) "
                "VALUES ('2024-03-01', :a, 'Adelanto', 1000000, 4, 2024, :e)",
                q);
    t.Confirmar();
    return alquiler;
}


CorridasDeAsiento::CorridasDeAsiento(Conexion &con, int empresa, int idAlquiler)
    : m_con(con), m_empresa(empresa), m_idAlquiler(idAlquiler)
{
    // Restarts the agency's receipt numbering at branch 1, number 0, so the postings begin from a
    // known counter.
    con.Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 0 WHERE idEmpresa = :e", {{"e", empresa}});
    // The bare inserts go to the agency's lowest contract key, so that they don't mix with the
    // payments that Figuras counts. This needs idAlquiler to be a different contract, as it is
    // when it was created after the fill.
    m_otroAlquiler =
        con.Escalar("SELECT MIN(idAlquiler) FROM Alquileres WHERE idEmpresa = :e", {{"e", empresa}}).toInt();
}

// Times one pair: the bare insert first, then the posting of the next month. The month comes from
// the number of pairs already recorded, so a run that throws adds nothing and the next call tries
// the same month again.
void CorridasDeAsiento::Correr()
{
    Conexion &con = m_con;
    // This global is shared by the whole process; it is set on each run because runs for other
    // databases, with other agencies, may take place in between.
    UsuarioActual.idEmpresa = m_empresa;
    const Costo bare = MedirEn(con, [&] {
        Transaccion t(con);
        const int id = con.Escalar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, "
                                   "nroMesPagado, AnioPagado, montoMora, total, pagado, montoAlquiler, idMoneda, "
                                   "saldoUsadoCtaCte, aCuenta, numRecibo, idEmpresa) VALUES (:a, '2030-01-05', "
                                   "'2030-02-10', 100, 1, 2030, 0, 1, 1, 1, 1, 0, 1, '0001-00000001', :e) "
                                   "RETURNING idPago",
                                   {{"a", m_otroAlquiler}, {"e", m_empresa}})
                           .toInt();
        for (int l = 0; l < 10; ++l)
            con.Modificar("INSERT INTO PagosAlquilerDet (idPagoAlquiler, descripcion, monto, idGastoFijoGenerico, "
                          "entregaPagoAlProp, trasladaMontoAFactura, incluirEnComision, imprimible) "
                          "VALUES (:p, 'Línea', 10000, 1, 1, 0, 0, 0)",
                          {{"p", id}});
        // The commit is inside the timed function, as it is in the posting, so both sides pay for
        // it.
        t.Confirmar();
    });
    // From here to the key is preparation and stays outside the timing: (c) measures the posting
    // alone, while loading and composing belong to (a).
    TAlquiler a(&con, ContextoDeTrabajo::Actual().idEmpresa);
    a.Cargar(m_idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con);
    dm.SetAlquiler(&a);
    // Run 0 proposes on 2024-04-20, run 1 on 2024-05-20 and run 19 on 2025-11-20, still within the
    // contract's 24 months.
    TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(QDate(2024, 4, 20).addMonths(m_asiento.Corridas()));
    // Later months lack the lines that belong to April 2024 or to payment 1, so plain charges top
    // them up to ten and each posting writes a comparable number of lines.
    while (dm.qPagoDet.CantidadFilas() < 10)
        dm.AgregarLineaNoTrasladable("Cargo", Importe::DesdeTexto("10"), false);
    // Computed after the added charges; the total of the proposal would not include them.
    p.total = dm.CalcularTotales(p.nroPago, 0, Importe());
    TFDMPagoAlquiler::DatosAsiento d;
    d.nroPago = p.nroPago;
    d.mes = p.mes;
    d.anio = p.anio;
    d.fecha = p.fechaPago;
    d.fechaProxVto = p.fechaProxVto;
    d.total = p.total;
    // As the payment window posts it: through the window kit's keyed step,
    // which holds the posting's transaction and commits it, under a key of
    // its own recorded with the payment.
    GrabacionUnica clave;
    // Corridas() is still the number of this run while the key is built, because the arguments are
    // evaluated before Agregar stores the pair. Each run therefore posts under its own text: "0",
    // "1", "2".
    m_asiento.Agregar(bare, MedirEn(con, [&] {
                          IntentarConClave(clave, QString::number(m_asiento.Corridas()),
                                           [&](GrabacionUnica &g) { dm.AsentarPago(d, g); });
                      }));
}

FigurasAsiento CorridasDeAsiento::Figuras() const
{
    FigurasAsiento f;
    f.asiento = m_asiento;
    // Counted in the database and not taken from the number of runs, so the caller can tell a
    // payment really stored from a run that merely finished.
    f.asentados =
        m_con.Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", m_idAlquiler}}).toInt();
    return f;
}

FigurasAsiento MedirAsientos(Conexion &con, int empresa, int idAlquiler, int veces)
{
    // One object serves all the runs, because its count of runs is what moves the month forward.
    CorridasDeAsiento corridas(con, empresa, idAlquiler);
    for (int r = 0; r < veces; ++r)
        corridas.Correr();
    return corridas.Figuras();
}

// Called from the main of the measurements with the folder for its database.
int MedirCobranzas(const QString &carpeta)
{
    // Returns 0 when the figures were printed, and 1 when a check on the data fails or the engine
    // reports an error.
    try {
        Conexion con("MedidasCobranzas");
        const int empresa = AbrirBaseDeMedidas(con, "MedidasCobranzas", carpeta, "cobranzas.db");
        UsuarioActual.idEmpresa = empresa;
        const double tLlenado = MedirMs([&] { LlenarCobranzas(con, empresa, Contratos); });
        // After the large fill and before the first timing, so that a server plans the measured
        // queries with the real sizes of the tables.
        EstadisticasAlDia(con);
        const int idAlquiler = ContratoDeDiezLineas(con, empresa);

        // (a) composing a month, against the bare reads of its sources.
        const Parametros pc{{"a", idAlquiler}, {"e", empresa}};
        // The six reads share one parameter list, although the last three name just :a.
        const QString fuentes[] = {
            "SELECT * FROM Alquileres WHERE idAlquiler = :a AND idEmpresa = :e",
            "SELECT G.* FROM GastosFijosDeInmueble G INNER JOIN Alquileres A ON (A.idInmueble = G.idInmueble) "
            "WHERE A.idAlquiler = :a AND A.idEmpresa = :e",
            "SELECT * FROM GastosNuevoAlquiler WHERE idAlquiler = :a AND idEmpresa = :e",
            "SELECT * FROM ConceptosProgramadosInquilinos WHERE idAlquiler = :a",
            "SELECT * FROM AdelantosAlquiler WHERE idAlquiler = :a",
            "SELECT * FROM PagosAlquilerEnc WHERE idAlquiler = :a"};
        Comparacion componer;
        int lineas = 0;
        for (int r = 0; r < 20; ++r) {
            const Costo bareMes = MedirEn(con, [&] {
                for (const QString &sql : fuentes)
                    leerTodo(con, sql, pc);
            });
            // Loading the contract is part of this timing. Nothing is posted here, so the 20 runs
            // compose the same first month; (c) has to come later, since it posts that month.
            componer.Agregar(bareMes, MedirEn(con, [&] {
                TAlquiler a(&con, ContextoDeTrabajo::Actual().idEmpresa);
                a.Cargar(idAlquiler);
                TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con);
                dm.SetAlquiler(&a);
                dm.ProponerPagoNuevo(QDate(2024, 4, 20));
                lineas = dm.qPagoDet.CantidadFilas();
            }));
        }

        // (b) the debt of every contract, against the bare read of the
        // contracts and their payments.
        Comparacion deuda;
        int pagosLeidos = 0;
        int deudas = 0;
        Importe total;
        // By this date the filled contracts, paid up to December 2023, are still within their 36
        // months and have unpaid ones to compute.
        const QDate hoy(2024, 6, 15);
        for (int r = 0; r < Repeticiones; ++r) {
            const Costo bareDeuda = MedirEn(con, [&] {
                leerTodo(con, "SELECT * FROM Alquileres WHERE idEmpresa = :e", {{"e", empresa}});
                // Comes to 48 000, as the ten-line contract has no payments until (c) runs.
                pagosLeidos = leerTodo(con,
                                       "SELECT P.* FROM PagosAlquilerEnc P INNER JOIN Alquileres A "
                                       "ON (A.idAlquiler = P.idAlquiler) WHERE A.idEmpresa = :e",
                                       {{"e", empresa}});
            });
            deuda.Agregar(bareDeuda, MedirEn(con, [&] {
                const QList<DeudaDeAlquiler> d = DeudaDeAlquileres(con, ContextoDeTrabajo::Actual(), hoy);
                deudas = int(d.size());
                // Cleared inside the run; otherwise the five runs would add up to five times the
                // debt.
                total = Importe();
                for (const DeudaDeAlquiler &x : d)
                    total += x.Total();
            }));
        }
        // (c) posting a ten-line payment month after month.
        const FigurasAsiento asiento = MedirAsientos(con, empresa, idAlquiler, 20);
        // The contract had no payments before, so its count must equal the runs asked for in the
        // call above.
        if (asiento.asentados != 20) {
            std::fprintf(stderr, "Se esperaban 20 pagos asentados: hubo %d.\n", asiento.asentados);
            return 1;
        }
        // The data is checked before anything is printed, so no figure comes out for a month with
        // other than ten lines or for a partial list of debts. The extra debt is that of the
        // ten-line contract: 2000 + 1.
        if (lineas != 10 || deudas != Contratos + 1) {
            std::fprintf(stderr, "Se esperaban 10 líneas y %d deudas: hubo %d y %d.\n", Contratos + 1, lineas, deudas);
            return 1;
        }
        std::printf("\nCobranzas en %s (mediana de las corridas, alternadas con la lectura o inserción sola)\n",
                    NombreMotor());
        std::printf("  llenado: %d contratos, %d pagos    : %8.1f ms\n", Contratos, pagosLeidos, tLlenado);
        std::printf("  (a) lectura sola de las fuentes del mes : %8.2f ms\n", componer.Desnuda());
        // A budget of 0 leaves the ratio unjudged; the limit in milliseconds on the next line is
        // printed text that the program does not compare.
        ImprimirComparacion("(a) componer un mes de 10 líneas        ", componer, 0);
        std::printf("      (presupuesto: bastante menos de 50 ms)\n");
        std::printf("  (b) lectura sola de contratos y pagos   : %8.1f ms\n", deuda.Desnuda());
        // A ratio of 3 or more is marked in the output but does not change the return value.
        ImprimirComparacion("(b) deuda de todos los contratos        ", deuda, 3);
        std::printf("      (presupuesto: menos de 2 s)\n");
        std::printf("  (c) insertar encabezado y 10 líneas     : %8.2f ms\n", asiento.asiento.Desnuda());
        ImprimirComparacion("(c) asentar un pago de 10 líneas        ", asiento.asiento, 3);
        std::printf("      (presupuesto: menos de 50 ms)\n");
        std::printf("      deuda total calculada               : %s\n", qPrintable(total.ATexto(2)));
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
    return 0;
}
