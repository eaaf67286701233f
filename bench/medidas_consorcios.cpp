// Measures "Deudas de consorcios" on the embedded engine: 20 consortia of 100
// functional units (2 000 units), a year of settlements each (one debit per
// unit and month, most of them paid, some in part), against the bare queries
// the report runs (the lines of the last settlements and every debit with
// its payments). The report, as its window runs it, must take less than twice
// those queries. Prints medians in milliseconds.

#include "medidas_comun.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "consortia/engine/CuentaUnidadFuncional.h"
#include "consortia/engine/DeudasConsorcios.h"
#include "consortia/windows/InformesConsorcios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ConsorciosMedidos = 20;
constexpr int UnidadesPorConsorcio = 100;
constexpr int MesesLiquidados = 12;
constexpr int Corridas = 7;

} // namespace

// The rows are inserted in the order the program writes them (month after
// month), so that their keys grow with their dates on either engine: a
// server joins in whatever order its plan gives.
void LlenarConsorcios(Conexion &c, int empresa, int consorcios, int unidadesPorConsorcio)
{
    const Parametros p{{"e", empresa}, {"c", consorcios}, {"u", unidadesPorConsorcio}, {"m", MesesLiquidados}};
    Transaccion t(c);
    const int persona = c.Escalar("INSERT INTO Personas (Nombre, idPais, idCondIva, idEmpresa) "
                                  "VALUES ('Propietario de medida', 1, 'CF', :e) RETURNING idPersona",
                                  p)
                            .toInt();
    Parametros q = p;
    q.Set("p", persona);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :c) "
                "INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, interesVto, primerVto,"
                " idEmpresa) SELECT 'Consorcio ' || i, 'Calle ' || i, 1, 1, 73, 30000, 10, :e FROM n",
                q);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :u) "
                "INSERT INTO CO_UnidadFuncional (idConsorcio, numero, ubicacion, idPropietario, coeficiente, idEmpresa)"
                " SELECT C.idConsorcio, n.i, 'UF ' || n.i, :p, 10000, :e FROM CO_Consorcios C, n"
                " WHERE C.idEmpresa = :e",
                q);
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :m) "
                "INSERT INTO CO_Liquidaciones (fecha, mes, anio, fecInicioGastos, fecFinGastos, primerVto, interesVto,"
                " idConsorcio, idEmpresa) SELECT " + SqlFechaMasMeses("2024-01-01", "n.i") + ", n.i, 2024,"
                " " + SqlFechaMasMeses("2024-01-01", "n.i - 1") + ", " + SqlFechaMasMeses("2024-01-01", "n.i - 1") + ","
                " " + SqlFechaMasMeses("2024-01-10", "n.i") + ", 30000, C.idConsorcio, :e FROM CO_Consorcios C, n"
                " WHERE C.idEmpresa = :e ORDER BY n.i, C.idConsorcio",
                q);
    c.Modificar("INSERT INTO CO_DetalleLiquidacion (idLiquidacion, idUnidadFuncional, numero, ubicacion,"
                " idPropietario, coeficiente, montoComunes, total, idEmpresa) SELECT L.idLiquidacion,"
                " U.idUnidadFuncional, U.numero, U.ubicacion, :p, 10000, 10000000, 10000000, :e"
                " FROM CO_Liquidaciones L INNER JOIN CO_UnidadFuncional U ON (U.idConsorcio = L.idConsorcio)"
                " WHERE L.idEmpresa = :e ORDER BY L.idLiquidacion, U.numero",
                q);
    c.Modificar("INSERT INTO CO_Movimientos (idUnidadFuncional, idLiquidacion, fecha, concepto, monto, montoSinMora,"
                " montoCalculoInteres, primerVto, interes, saldado, idEmpresa) SELECT U.idUnidadFuncional,"
                " L.idLiquidacion, L.fecha, 'Liquidación ' || L.mes, -10000000, -10000000, -10000000, L.primerVto,"
                " 30000, CASE WHEN L.mes <= 9 AND U.numero % 7 <> 0 THEN 1 ELSE 0 END, :e"
                " FROM CO_Liquidaciones L INNER JOIN CO_UnidadFuncional U ON (U.idConsorcio = L.idConsorcio)"
                " WHERE L.idEmpresa = :e ORDER BY L.idLiquidacion, U.numero",
                q);
    // The settled debits have their total payment; every unit paid part of
    // its tenth month.
    c.Modificar("INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, monto, intereses, total, baseCalInteres, saldo,"
                " idEmpresa) SELECT M.idMovimiento, M.primerVto, -10000000, 0, 10000000, 0, 0, :e"
                " FROM CO_Movimientos M WHERE M.saldado = 1 AND M.idEmpresa = :e",
                q);
    c.Modificar("INSERT INTO CO_PagosMovimiento (idMovimiento, fecha, monto, intereses, total, baseCalInteres, saldo,"
                " idEmpresa) SELECT M.idMovimiento, M.primerVto, -10000000, 0, 4000000, -6000000, -6000000, :e"
                " FROM CO_Movimientos M INNER JOIN CO_Liquidaciones L ON (L.idLiquidacion = M.idLiquidacion)"
                " WHERE L.mes = 10 AND M.idEmpresa = :e",
                q);
    t.Confirmar();
}

namespace {

void leerTodo(QSqlQuery &q)
{
    const int columnas = q.record().count();
    QVariant v;
    while (q.next())
        for (int i = 0; i < columnas; ++i)
            v = q.value(i);
}

} // namespace

// Called from the main of the measurements with the folder for its database.
int MedirDeudasDeConsorcios(const QString &carpeta)
{
    try {
        Conexion con("MedidasConsorcios");
        const int empresa = AbrirBaseDeMedidas(con, "MedidasConsorcios", carpeta, "consorcios.db");
        UsuarioActual.idEmpresa = empresa;
        LlenarConsorcios(con, empresa, ConsorciosMedidos, UnidadesPorConsorcio);
        EstadisticasAlDia(con);
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        const QDate fecha(2025, 3, 15);

        Comparacion informe;
        int filas = 0;
        for (int r = 0; r < Corridas; ++r) {
            const Costo bare = MedirEn(con, [&] {
                QSqlQuery lineas = con.Ejecutar(AnalisisDeudasConsorcios::ConsultaLineas(),
                                                {{"idEmpresa", empresa}, {"idConsorcio", -1}});
                leerTodo(lineas);
                QSqlQuery debitos = con.Ejecutar(ConsultaDebitosUnidades(), {{"idEmpresa", empresa},
                                                                             {"idConsorcio", -1},
                                                                             {"idUnidadFuncional", -1}});
                leerTodo(debitos);
            });
            informe.Agregar(bare, MedirEn(con, [&] {
                // As the window runs it: the analysis in its steps and the
                // rows into the report's grid.
                TFDeudasDeConsorcios ventana;
                ventana.SetConexion(&con);
                ventana.Analizar();
                while (ventana.EnCurso())
                    QCoreApplication::processEvents();
                filas = ventana.qInforme->CantidadFilas();
            }));
        }
        const int esperadas = ConsorciosMedidos * UnidadesPorConsorcio;
        if (filas != esperadas) {
            std::fprintf(stderr, "Deudas de consorcios: se esperaban %d filas y hubo %d.\n", esperadas, filas);
            return 1;
        }
        std::printf("Deudas de consorcios: %d unidades con %d liquidaciones (mediana de %d corridas alternadas con "
                    "las consultas solas)\n",
                    esperadas, MesesLiquidados, Corridas);
        std::printf("  consultas solas (líneas y débitos)   : %8.1f ms\n", informe.Desnuda());
        ImprimirComparacion("informe \"Deudas de consorcios\"       ", informe, 2);
        return 0;
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
}
