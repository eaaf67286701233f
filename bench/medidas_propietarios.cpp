// Measures the debt to owners on the embedded engine at two sizes of agency
// (500 and 2 000 running contracts with 24 collected payments each that no
// owner payment has taken, so every month is owed and valued as its
// one-month settlement), and the settlement of 50 of those contracts. Each
// figure is printed beside the bare query of what it reads, measured in the
// same run, alternately with it, and their ratio.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

// Builds an agency whose owners are owed every collected month, and times both the computation of
// that debt and the settlement of its first contracts. Each size gets a database and a connection
// of its own, is measured in alternating rounds, and hands its comparisons back through a
// structure of figures. The debt is obtained in three ways, over all contracts at once, through
// the debt list and contract by contract, and the totals must agree exactly. The entry function
// prints only after both sizes have passed their checks.
constexpr int MesesPorContrato = 24;
constexpr int Corridas = 7;
constexpr int ContratosLiquidados = 50;

} // namespace

// Loads everything in one transaction, each statement taking its rows from the previous ones by
// company. The company must start without properties, since each one found gets an operation and a
// contract. No payment to owners is written, and that is what leaves all the months owed.
void LlenarPropietarios(Conexion &c, int empresa, int contratos)
{
    const Parametros p{{"e", empresa}, {"n", contratos}, {"k", MesesPorContrato}};
    Transaccion t(c);
    // Looked up and not created: the database must already have the type 'DE' for this company.
    const int tipo = c.Escalar("SELECT idTipo FROM TiposDeInmuebles WHERE Sigla = 'DE' AND idEmpresa = :e", p).toInt();
    // The same person is the owner of every property and the tenant of every contract, so a single
    // owner key covers all the settlements.
    const int persona = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Dueño de medida', 1, 'RI', :e) RETURNING idPersona",
                                  p)
                            .toInt();
    Parametros q = p;
    q.Set("t", tipo);
    q.Set("p", persona);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :n) "
                "INSERT INTO Inmuebles (fechaIngreso, codigo, idTipoInmueble, idPais, idProvincia, idLocalidad, "
                "direccion, idEstado, idPropietario, idEmpresa) "
                "SELECT '2020-01-01', 'P' || i, :t, 1, 1, 73, 'Calle ' || i, 3, :p, :e FROM n",
                q);
    // The commission figures 50000 and 25000 appear again in the payments below, so the operation
    // and its payments agree; change them together.
    c.Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, porcComisionInmo, "
                "porcComisionFacturable, topeFacturable, idEmpresa) "
                "SELECT idInmueble, 1, 10000000, 1, 50000, 25000, 0, :e FROM Inmuebles WHERE idEmpresa = :e",
                p);
    // The contracts run 24 months from 2023-01-01, that is to the end of 2024, which matches
    // MesesPorContrato. The duration is written in the text, so changing the constant means
    // changing it here too.
    c.Modificar("INSERT INTO Alquileres (idInmueble, idInquilino, fecha, duracionContrato, fechaPrimerVto, "
                "porcMoraDiario, tipoMora, montoAlquiler, idMoneda, porcComisionInmo, diaVto, activo, idEmpresa) "
                "SELECT idInmueble, :p, '2023-01-01', 24, '2023-01-10', 1000, 0, 10000000, 1, 50000, 10, 1, :e "
                "FROM Inmuebles WHERE idEmpresa = :e",
                q);
    // Payment 1 is for January 2023, dated 2023-01-05. Payment 24 gives month (23 % 12) + 1 = 12
    // and year 2023 + 23 / 12 = 2024, dated 2024-12-05, the month in which the programmed concept
    // below falls. aCuenta equals total, so no rent is left partly collected.
    c.Modificar("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < :k) "
                "INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado, "
                "montoMora, total, pagado, montoAlquiler, montoAlquilerConDesctos, porcComisionInmo, "
                "porcComisionFacturable, ajusteComision, topeFacturable, idMoneda, saldoUsadoCtaCte, aCuenta, "
                "idEmpresa) "
                "SELECT A.idAlquiler, " + SqlFechaMasMeses("2023-01-05", "k.j - 1") + ", "
                "" + SqlFechaMasMeses("2023-02-10", "k.j - 1") + ", k.j, ((k.j - 1) % 12) + 1, 2023 + (k.j - 1) / 12, "
                "0, 10000000, 1, 10000000, 10000000, 50000, 25000, 0, 0, 1, 0, 10000000, :e "
                "FROM Alquileres A, k WHERE A.idEmpresa = :e",
                p);
    // One programmed concept per contract for its owner, in its last month.
    c.Modificar("INSERT INTO ConceptosProgramadosPropietarios (idAlquiler, descripcion, monto, mes, anio) "
                "SELECT idAlquiler, 'Reparación', 5000000, 12, 2024 FROM Alquileres WHERE idEmpresa = :e",
                p);
    t.Confirmar();
}

namespace {

void leerConsulta(Conexion &con, const char *sql, const Parametros &p)
{
    LeerTodasLasFilas(con.Ejecutar(QString::fromLatin1(sql), p));
}

// calculo and ventana are paired with the bare read of contracts and payments; liquidacion and
// generar with the bare read of what a settlement needs. Their ratios therefore have different
// bases and cannot be compared with each other.
struct FigurasDeudaPropietarios {
    Comparacion calculo, ventana, liquidacion, generar;
};

// Returns 1 after printing the counts and totals when a check fails; database errors are not
// caught here and reach the caller. The figures are added to the structure received, so each size
// needs a fresh one.
int medirTamanio(const QString &carpeta, int contratos, FigurasDeudaPropietarios &figuras)
{
    Conexion con(QStringLiteral("MedidasPropietarios%1").arg(contratos));
    const int empresa = AbrirBaseDeMedidas(con, QStringLiteral("MedidasPropietarios%1").arg(contratos), carpeta,
                                           QStringLiteral("propietarios%1.db").arg(contratos));
    UsuarioActual.idEmpresa = empresa;
    LlenarPropietarios(con, empresa, contratos);
    EstadisticasAlDia(con);
    // Fixes the program's clock after the last month of the contracts, so that the debt does not
    // depend on the day the measurement runs. The same clock gives the settlement its date further
    // down.
    Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    const Parametros pe{{"e", empresa}};
    // All the properties were loaded with one owner, so the minimum is simply that owner's key.
    const int propietario = con.Escalar("SELECT MIN(idPropietario) FROM Inmuebles WHERE idEmpresa = :e", pe).toInt();

    // The payments of the first contracts, for the settlement.
    QList<int> pagosLiquidados;
    {
        // The inner ORDER BY makes the LIMIT choose the lowest contract keys, the same ones the
        // bare settlement queries read. Fifty contracts of 24 payments give 1200 keys.
        QSqlQuery q = con.Ejecutar("SELECT P.idPago FROM PagosAlquilerEnc P WHERE P.idAlquiler IN (SELECT "
                                   "idAlquiler FROM Alquileres WHERE idEmpresa = :e ORDER BY idAlquiler LIMIT :n) "
                                   "ORDER BY P.idPago",
                                   {{"e", empresa}, {"n", ContratosLiquidados}});
        while (q.next())
            pagosLiquidados << q.value(0).toInt();
    }

    Importe totalCalculo, totalVentana, totalViejo;
    int meses = 0, filas = 0, facturas = 0;
    const auto bare = [&] {
        return MedirEn(con, [&] {
            leerConsulta(con, "SELECT * FROM Alquileres WHERE idEmpresa = :e", pe);
            leerConsulta(con,
                         "SELECT P.* FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON "
                         "(A.idAlquiler = P.idAlquiler) WHERE A.idEmpresa = :e",
                         pe);
        });
    };
    // Repeats the choice of the first contracts with a literal 50, which must follow
    // ContratosLiquidados if that changes. The left joins keep payments without detail rows and
    // contracts without concepts, so the bare read still covers every rent being settled.
    const auto bareLiquidacion = [&] {
        return MedirEn(con, [&] {
            leerConsulta(con,
                         "SELECT P.*, D.* FROM PagosAlquilerEnc P LEFT JOIN PagosAlquilerDet D ON "
                         "(D.idPagoAlquiler = P.idPago) WHERE P.idAlquiler IN (SELECT idAlquiler FROM Alquileres "
                         "WHERE idEmpresa = :e ORDER BY idAlquiler LIMIT 50)",
                         pe);
            leerConsulta(con,
                         "SELECT A.*, I.*, CP.* FROM Alquileres A INNER JOIN Inmuebles I ON "
                         "(I.idInmueble = A.idInmueble) LEFT JOIN ConceptosProgramadosPropietarios CP ON "
                         "(CP.idAlquiler = A.idAlquiler) WHERE A.idEmpresa = :e AND A.idAlquiler IN (SELECT "
                         "idAlquiler FROM Alquileres WHERE idEmpresa = :e ORDER BY idAlquiler LIMIT 50)",
                         pe);
        });
    };
    for (int corrida = 0; corrida < Corridas; ++corrida) {
        figuras.calculo.Agregar(bare(), MedirEn(con, [&] {
            // The total and the count are accumulated with +=, so they start from zero in each
            // run; otherwise the second round would double them and the final check would fail.
            // Only months marked to be shown are counted, and the order of the hash does not
            // matter for a sum.
            totalCalculo = Importe();
            meses = 0;
            const QHash<int, DeudaPropietarioDeContrato> deudas = CalcularDeudasAPropietarios(con, ctx);
            for (const DeudaPropietarioDeContrato &d : deudas) {
                totalCalculo += d.total;
                for (const MesDeudaPropietario &m : d.meses)
                    meses += m.mostrar ? 1 : 0;
            }
        }));
        // The debt per contract list with the owners' debts and not the
        // tenants': its contract list query, then the owners' debts.
        figuras.ventana.Agregar(bare(), MedirEn(con, [&] {
            // Here the total is assigned from the analysis and not accumulated, so it needs no
            // reset between rounds.
            TFiltroAlquileres filtro;
            filtro.activo = true;
            AnalisisDeudaPorAlquiler analisis(&con);
            analisis.Preparar(filtro, false, true);
            analisis.CalcularTodo();
            filas = int(analisis.Filas().size());
            totalVentana = analisis.TotalPropietarios();
        }));
        // The settlement of the first contracts' rents, one invoice each.
        TLiquidacionPropietario l(ctx, &con);
        // The settlement object is new in each round because this call adds to what it holds, and
        // it is built outside the timing. Generating comes next and works on the rents added here,
        // so the two measurements cannot change places.
        figuras.liquidacion.Agregar(bareLiquidacion(), MedirEn(con, [&] { l.Rentas().AgregarPagosElegidos(pagosLiquidados); }));
        figuras.generar.Agregar(bareLiquidacion(), MedirEn(con, [&] {
            TLiquidacionPropietario::DatosGeneracion d;
            // With one payment per invoice, the 1200 rents must give 1200 invoices, the number
            // checked at the end.
            d.pagosPorFactura = 1;
            d.idPropietario = propietario;
            d.idCondIVA = "RI";
            // From January 2023 to December 2024, the 24 months that the load writes.
            d.periodo = {1, 2023, 12, 2024};
            d.fecha = Reloj::Hoy();
            // Later rounds count the same months as owed and settle the same payments again, so
            // the checks rely on this call leaving them untaken in the database.
            l.Generar(d);
            facturas = int(l.Facturas().size());
        }));
    }
    // The one-contract computation gives the same total.
    {
        // The keys are read whole first: the server's driver drops the rest of
        // a result when another statement runs on the same connection.
        QList<int> ids;
        QSqlQuery q = con.Ejecutar("SELECT idAlquiler FROM Alquileres WHERE idEmpresa = :e", pe);
        while (q.next())
            ids << q.value(0).toInt();
        // Loads and computes one contract at a time, outside any timing: it serves only as an
        // independent total to compare with the two measured ones.
        for (const int id : ids) {
            TAlquiler a(&con, ctx.idEmpresa);
            a.Cargar(id);
            TDeudaPropietario d(ctx, &con);
            d.Calcular(a);
            totalViejo += d.Total();
        }
    }
    // For 500 contracts it expects 12000 months and 500 rows, for 2000 it expects 48000 and 2000,
    // and for both 1200 invoices. The comparison with an empty amount is needed because three
    // totals of zero would also agree. The months, rows and invoices are those of the last round.
    if (meses != contratos * MesesPorContrato || filas != contratos || totalCalculo != totalVentana
        || totalCalculo != totalViejo || !(totalCalculo > Importe())
        || facturas != ContratosLiquidados * MesesPorContrato) {
        std::fprintf(stderr,
                     "Deuda a propietarios de %d contratos: %d meses adeudados (se esperaban %d), %d filas, "
                     "%d facturas, totales %s / %s / %s.\n",
                     contratos, meses, contratos * MesesPorContrato, filas, facturas,
                     qPrintable(totalCalculo.ATexto()), qPrintable(totalVentana.ATexto()),
                     qPrintable(totalViejo.ATexto()));
        return 1;
    }
    return 0;
}

} // namespace

// Called from the main of the measurements with the folder for its database.
int MedirDeudaPropietarios(const QString &carpeta)
{
    try {
        FigurasDeudaPropietarios chico, grande;
        // If the small size fails, the large one is not run; the message has already been printed
        // by then.
        if (medirTamanio(carpeta, 500, chico) != 0 || medirTamanio(carpeta, 2000, grande) != 0)
            return 1;
        // Holds pointers, so the figures are not copied; both structures live until the end of the
        // block.
        const std::pair<int, const FigurasDeudaPropietarios *> tamanios[] = {{500, &chico}, {2000, &grande}};
        std::printf("Deuda a propietarios con %d meses cobrados por contrato (mediana de %d corridas alternadas "
                    "con la consulta sola)\n",
                    MesesPorContrato, Corridas);
        for (const auto &[contratos, f] : tamanios) {
            std::printf(" %d contratos\n", contratos);
            // The bare median comes from the runs paired with the computation. The list has bare
            // runs of its own, so its ratio need not match a division by this printed figure.
            std::printf("  consulta sola de contratos y pagos : %8.1f ms\n", f->calculo.Desnuda());
            ImprimirComparacion("deuda de todos los contratos       ", f->calculo, 3);
            ImprimirComparacion("lista de deudas con propietarios   ", f->ventana, 3);
        }
        std::printf("Liquidación de %d contratos, %d rentas, una por factura (mediana de %d corridas alternadas con "
                    "la consulta sola)\n",
                    ContratosLiquidados, ContratosLiquidados * MesesPorContrato, Corridas);
        // The settlement covers the same 50 contracts at both sizes, so comparing the two blocks
        // shows how far its cost depends on the rest of the agency's data.
        for (const auto &[contratos, f] : tamanios) {
            std::printf(" en una inmobiliaria de %d contratos\n", contratos);
            std::printf("  consulta sola de rentas y conceptos: %8.1f ms\n", f->liquidacion.Desnuda());
            ImprimirComparacion("agregar las rentas                 ", f->liquidacion, 3);
            ImprimirComparacion("generar (una factura por renta)    ", f->generar, 0);
        }
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
