// Measures how long a large list takes on the embedded engine: a table of
// 100 000 rows; (a) the bare query read to the end, (b) opening a list window
// on it (offscreen), (c) scrolling its grid to the last row. Prints the
// figures in milliseconds (the median of several runs) and their ratio to the
// bare query.

#include "medidas_columnas.h"
#include "medidas_comun.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/windows/FormBaseABM.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// llenar writes this many rows, and medirLista checks both the bare query and the window against
// it, so a list that loads only part of the table ends in an error and prints no figures.
constexpr int Filas = 100000;
constexpr int Repeticiones = 5;

// The window gets this text with its search marker in place, while medirLista puts (0=0) there for
// the bare query. Column order matters: medirLista takes column 1, nombre, as the text column to
// sort by.
const char *Consulta = "SELECT idPersona, nombre, direccion, telefono, saldo, alta FROM MedidaPersonas\n"
                       "WHERE __FILTRO_DE_BUSQUEDA__ AND idEmpresa = :idEmpresa ORDER BY idPersona";

// A list window as the system's lists are written.
class ListaMedida : public TFFormBaseABM
{
public:
    ListaMedida()
    {
        QTabla->SetSQL(Consulta);
        DBSG->Modelo()->SetTitulo("nombre", "Nombre");
        DBSG->Modelo()->SetTitulo("direccion", "Dirección");
        DBSG->Modelo()->SetTitulo("telefono", "Teléfono");
        DBSG->Modelo()->SetTitulo("saldo", "Saldo");
        DBSG->Modelo()->SetFormato("saldo", FormatoColumna::Importe);
        DBSG->Modelo()->SetTitulo("alta", "Alta");
        DBSG->Modelo()->SetFormato("alta", FormatoColumna::Fecha);
    }
    // The two search lists pair up by position, nombre with "Nombre" and direccion with
    // "Dirección", so they must keep the same length and order. idPersona has to stay in the query
    // as the key even though its column is hidden.
    void AConfigurarABMExecute() override
    {
        CamposBusqueda = {"nombre", "direccion"};
        DescripcionesBusqueda = {"Nombre", "Dirección"};
        SetCampoBusqueda("nombre");
        SetNombreListado("Listado de personas");
        SetCampoClave("idPersona");
        OcultarColumna("idPersona");
    }
};

// Needs a database without MedidaPersonas, since the script creates the table unconditionally.
void llenar(Conexion &c)
{
    // The insert below gives no idPersona, so the key type put in %1 has to number the rows
    // itself. The index starts with the column the query compares and goes on with the one it
    // orders by, so the rows can be read in order without a sort. It exists before the insert, so
    // its upkeep is part of the fill time.
    c.EjecutarGuion(QStringLiteral("CREATE TABLE MedidaPersonas (\n"
                                   "    idPersona %1,\n"
                                   "    nombre VARCHAR(50),\n"
                                   "    direccion VARCHAR(50),\n"
                                   "    telefono VARCHAR(30),\n"
                                   "    saldo BIGINT,\n"
                                   "    alta DATE,\n"
                                   "    idEmpresa INTEGER NOT NULL\n"
                                   ");\n"
                                   "CREATE INDEX ix_MedidaPersonas_Empresa ON MedidaPersonas (idEmpresa, idPersona);\n")
                        .arg(SqlClaveAutomatica()));
    Transaccion t(c);
    // One statement makes all the rows: n counts from 1 and stops at exactly :filas. For i = 1000
    // it writes 'Persona 1000', 'Calle 23 N° 1000' (1000 % 977 = 23), '387-4001000', a saldo of
    // 10000000 and the date 1000 days after 2020-01-01. The largest saldo, 49999 * 10000, still
    // fits a 32-bit integer, which matters where the engine multiplies in that type.
    c.Modificar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :filas)\n"
                "INSERT INTO MedidaPersonas (nombre, direccion, telefono, saldo, alta, idEmpresa)\n"
                "SELECT 'Persona ' || i, 'Calle ' || (i % 977) || ' N° ' || i, '387-' || (4000000 + i),\n"
                "       (i % 50000) * 10000, " + SqlFechaMasDias("2020-01-01", "i % 1500") + ", 1 FROM n",
                {{"filas", Filas}});
    t.Confirmar();
}
}

// Measurements of the other subjects (bench/medidas_*.cpp).
int MedirCobranzas(const QString &carpeta);
int MedirReglasDeColumnas(const QString &carpeta);
int MedirCaja(const QString &carpeta);
int MedirCajaConsorcios(const QString &carpeta);
int MedirBalanceCaja(const QString &carpeta);
int MedirDeudasPorAlquiler(const QString &carpeta);
int MedirDeudaPropietarios(const QString &carpeta);
int MedirAsientoPorTamanio(const QString &carpeta);
int MedirListaPersonas(const QString &carpeta);
int MedirDeudasDeConsorcios(const QString &carpeta);
int MedirSentencias(const QString &carpeta);
int MedirArranque(const QString &carpeta);

namespace {
// The list of 100 000 rows: its query, its window, scrolling and sorting.
int medirLista(const QString &carpeta)
{
    try {
        Conexion con("DBTarvo");
        AbrirBaseDeMedidas(con, "Medidas", carpeta, "medidas.db");
        const double tLlenado = MedirMs([&] { llenar(con); });
        EstadisticasAlDia(con);
        // Must be the company llenar writes in the rows and the bare query binds; no idEmpresa is
        // handed to the window here.
        UsuarioActual.idEmpresa = 1;

        // (a) the bare query, every value read.
        const QString sql = QString(Consulta).replace("__FILTRO_DE_BUSQUEDA__", "(0=0)");
        // Scrolling has no bare counterpart, so its times are kept as a plain list, while apertura
        // and orden keep pairs.
        std::vector<double> desplazamiento;
        Comparacion apertura, orden;
        // Each run reads the bare query right before the window's, so that
        // their ratio holds on a busy machine.
        int leidas = 0;
        int filasLista = 0;
        for (int r = 0; r < Repeticiones; ++r) {
            const Costo consulta =
                MedirEn(con, [&] { leidas = LeerTodasLasFilas(con.Ejecutar(sql, {{"idEmpresa", 1}})); });
            // (b) opening the list window, (c) scrolling its grid to the end.
            ListaMedida *lista = nullptr;
            // show() leaves the painting to the event loop, so processEvents() and repaint()
            // belong inside the timing; without them the first drawing of the rows would fall
            // outside the figure. The fixed size keeps the painted area alike in each round.
            apertura.Agregar(consulta, MedirEn(con, [&] {
                lista = new ListaMedida;
                lista->SetConexion(&con);
                lista->resize(1200, 800);
                lista->show();
                QCoreApplication::processEvents();
                lista->repaint();
            }));
            filasLista = lista->QTabla->CantidadFilas();
            // The dataset moves to its last row first, then the scroll bar goes to its end, and
            // the repaint makes the drawing of those rows count.
            desplazamiento.push_back(MedirMs([&] {
                lista->QTabla->Ultimo();
                lista->DBSG->verticalScrollBar()->setValue(lista->DBSG->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
                lista->DBSG->viewport()->repaint();
            }));
            // Rows count from 0, so the last of 100 000 is 99 999, and dataset and grid must agree
            // on it. The isValid() test also catches an empty list: an invalid index has row -1,
            // which would equal filasLista - 1.
            if (lista->QTabla->FilaActual() != filasLista - 1 || !lista->DBSG->currentIndex().isValid()
                || lista->DBSG->currentIndex().row() != filasLista - 1) {
                std::fprintf(stderr, "La grilla no quedó en la última fila.\n");
                return 1;
            }
            // (d) sorting the loaded rows by a text column (a title click),
            // right after a bare read of its own.
            const QString campoTexto = lista->QTabla->NombreCampo(1);
            const Costo consultaOrden =
                MedirEn(con, [&] { LeerTodasLasFilas(con.Ejecutar(sql, {{"idEmpresa", 1}})); });
            orden.Agregar(consultaOrden, MedirEn(con, [&] {
                lista->DBSG->SetdefaultOrder(campoTexto);
                lista->DBSG->Ordenar();
                lista->DBSG->viewport()->repaint();
            }));
            // The next round opens a new window, so its sort starts again from the query's order
            // and not from rows already sorted by name. The window also holds a pointer to con and
            // must go before it.
            delete lista;
        }
        // Both counts are overwritten in each round, so these are the last round's.
        if (leidas != Filas || filasLista != Filas) {
            std::fprintf(stderr, "Se esperaban %d filas: la consulta leyó %d y la lista %d.\n", Filas, leidas,
                         filasLista);
            return 1;
        }

        const double a = apertura.Desnuda(), b = apertura.Programa(), c = Mediana(desplazamiento);
        std::printf("Lista de %d filas en %s (mediana de %d corridas alternadas con la consulta sola)\n", Filas,
                    NombreMotor(), Repeticiones);
        std::printf("  llenado de la tabla            : %8.1f ms\n", tLlenado);
        std::printf("  (a) consulta sola              : %8.1f ms\n", a);
        ImprimirComparacion("(b) abrir la ventana de lista  ", apertura, 1.5);
        std::printf("  (c) desplazar hasta el final   : %8.1f ms\n", c);
        // This adds two medians, which is not the median of the sums. The budget is only printed:
        // going over it does not change the return value.
        std::printf("  (b) + (c)                      : %8.1f ms  (presupuesto: bastante menos de 500 ms)\n", b + c);
        ImprimirComparacion("(d) ordenar por una columna    ", orden, 1);
        MedirAnchosDeColumnas(con, sql, a);
    } catch (const ErrorVardelia &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.TextoCompleto()));
        return 1;
    }
    return 0;
}
}

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is built. A value
    // the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        std::fprintf(stderr, "No se pudo crear la carpeta temporal.\n");
        return 1;
    }
    qputenv("VARDELIA_RAIZ", carpeta.path().toUtf8());

    // The subjects, in order; the names given on the command line choose
    // some of them (none: all).
    const std::vector<std::pair<const char *, int (*)(const QString &)>> temas = {
        {"lista", medirLista},
        {"caja", MedirCaja},
        {"consorcios", MedirCajaConsorcios},
        {"balance", MedirBalanceCaja},
        {"cobranzas", MedirCobranzas},
        {"reglas", MedirReglasDeColumnas},
        {"deudas", MedirDeudasPorAlquiler},
        {"propietarios", MedirDeudaPropietarios},
        {"deudasconsorcios", MedirDeudasDeConsorcios},
        {"asientos", MedirAsientoPorTamanio},
        {"personas", MedirListaPersonas},
        {"sentencias", MedirSentencias},
        {"arranque", MedirArranque},
    };
    // "--postgres": on the server VARDELIA_PG_SERVIDOR (127.0.0.1 when not
    // set), port VARDELIA_PG_PUERTO, account VARDELIA_PG_USUARIO (postgres),
    // whose password libpq takes from ~/.pgpass or PGPASSWORD; the account
    // must be allowed to create databases.
    QStringList elegidos;
    // The target is set while the arguments are read, before a subject opens its database, so
    // --postgres may stand before or after the subject names.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--postgres")) {
            DestinoDeMedidas d;
            d.motor = Motor::PostgreSQL;
            d.servidor = qEnvironmentVariable("VARDELIA_PG_SERVIDOR", QStringLiteral("127.0.0.1"));
            // Gives 0 when the variable is not set or is not a number; medidas_arranque.cpp passes
            // a port on only when it is above 0.
            d.puerto = qEnvironmentVariableIntValue("VARDELIA_PG_PUERTO");
            d.usuario = qEnvironmentVariable("VARDELIA_PG_USUARIO", QStringLiteral("postgres"));
            FijarDestinoDeMedidas(d);
        } else {
            elegidos << a;
        }
    }
    // All names are checked before the first measurement, so a mistyped one costs no long run. It
    // ends with 2, while the subjects shown here fail with 1.
    for (const QString &e : elegidos)
        if (std::none_of(temas.cbegin(), temas.cend(), [&](const auto &t) { return e == QLatin1String(t.first); })) {
            std::fprintf(stderr, "Tema desconocido: %s\n", qPrintable(e));
            return 2;
        }
    int resultado = 0;
    // The loop follows the table and not the command line: "caja lista caja" runs lista and then
    // caja, once each.
    for (const auto &[nombre, medirTema] : temas)
        if (elegidos.isEmpty() || elegidos.contains(QLatin1String(nombre))) {
            // Starts as a failure, so a subject that throws counts as failed; MedirBalanceCaja has
            // no catch of its own and relies on this one.
            int r = 1;
            try {
                r = medirTema(carpeta.path());
            } catch (const ErrorVardelia &e) {
                std::fprintf(stderr, "%s: %s\n", nombre, qPrintable(e.TextoCompleto()));
            }
            // Redirected output is buffered, so without this the figures could appear after error
            // messages of later subjects.
            std::fflush(stdout);
            // Keeps the code of the first failure and lets the remaining subjects run.
            if (r != 0 && resultado == 0)
                resultado = r;
        }
    BorrarBasesDeMedidas();
    return resultado;
}
