#pragma once
#include "plataforma/Alias.h"

#include <QString>
#include <functional>
#include <vector>

class QSqlQuery;

class Conexion;

// Where the measurements run: the embedded engine (a file per database in the
// run's folder) or a PostgreSQL server (a database per measurement, copied
// from one migrated template and dropped at the end of the run). The main
// sets it once from its command line.
struct DestinoDeMedidas {
    Motor motor = Motor::SQLite;
    QString servidor;
    int puerto = 0;
    QString usuario;
};
void FijarDestinoDeMedidas(const DestinoDeMedidas &d);
const DestinoDeMedidas &Destino();
bool EnPostgres();
// "SQLite" or "PostgreSQL", for the titles of the figures.
const char *NombreMotor();
// The profile of database `base` on the server (PostgreSQL only).
PerfilConexion PerfilEnServidor(const QString &base);

// Milliseconds `f` takes.
double MedirMs(const std::function<void()> &f);

// What `f` costs: its milliseconds and the statements it sent on `con` (the
// connection's own counter).
struct Costo {
    double ms = 0;
    qint64 sentencias = 0;
};
Costo MedirEn(Conexion &con, const std::function<void()> &f);

// Opens on `con` a new database for one measurement (an embedded file
// `archivo` in `carpeta`, or a database on the server named after it; profile
// `nombre`), applies the schema and returns the agency it starts with.
int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo);
// Drops the server databases the run created (their connections closed).
void BorrarBasesDeMedidas();
// After a fill: a server gathers its tables' statistics by itself some time
// after many rows change (autovacuum) and plans by them; a measurement taken
// right after its fill would plan as if every table held a row. Nothing on
// the embedded engine, which keeps none unless asked.
void EstadisticasAlDia(Conexion &con);

// SQL of the fills that the engines write differently (the expressions are
// the measurements' own, never outside input):
// the date `fechaIso` plus `dias` days, as a date;
QString SqlFechaMasDias(const QString &fechaIso, const QString &dias);
// a date column or expression plus `dias` days;
QString SqlColumnaMasDias(const QString &columna, const QString &dias);
// the date `fechaIso` plus `meses` months;
QString SqlFechaMasMeses(const QString &fechaIso, const QString &meses);
// the integer `expr` as text of `ancho` digits, zeros on the left (`expr`
// below 10^ancho);
QString SqlCeros(const QString &expr, int ancho);
// a key of a table the measurements create: an integer the engine numbers.
QString SqlClaveAutomatica();

// The median of the times of several runs.
double Mediana(std::vector<double> tiempos);

// A figure of the program beside its bare baseline (the bare read of what
// the program reads), from alternated runs: each run times the bare read and
// right after it the program, so that a busy moment of the machine falls on
// both alike. The figure is the median of the program's runs, its baseline
// the median of the bare runs, and its ratio the median of the ratios of
// each run, so that one noisy run does not decide.
class Comparacion
{
public:
    void Agregar(double desnuda, double programa);
    // The same with the statements each sent: the figure shows the program's
    // count (the largest of its runs) beside the bare one's.
    void Agregar(const Costo &desnuda, const Costo &programa);
    int Corridas() const { return int(m_desnuda.size()); }
    double Desnuda() const { return Mediana(m_desnuda); }
    double Programa() const { return Mediana(m_programa); }
    double Razon() const;
    // The lowest and highest ratio of a single run.
    double RazonMinima() const;
    double RazonMaxima() const;
    // Statements of the program's and the bare runs (-1: not counted).
    qint64 SentenciasPrograma() const { return m_sentenciasPrograma; }
    qint64 SentenciasDesnuda() const { return m_sentenciasDesnuda; }

private:
    std::vector<double> m_desnuda, m_programa;
    qint64 m_sentenciasPrograma = -1, m_sentenciasDesnuda = -1;
};

// Prints a figure and its ratio beside the baseline, on one line:
//   "  <rotulo>: <ms> ms  (<ratio> x; corridas <min>-<max> x; presupuesto: menos de <n> x)"
// marked ", EXCEDIDO" when the ratio reaches the budget (0: no budget), and
// when counted "  [<n> sentencias; sola: <m>]".
void ImprimirComparacion(const char *rotulo, const Comparacion &c, double presupuesto);
// Reads every value of every row of the query; returns the rows read.
int LeerTodasLasFilas(QSqlQuery q);

// The collections' data (bench/medidas_cobranzas.cpp): `contratos` contracts
// of one agency with 24 paid months each, rent steps, fixed expenses,
// payments on account and a programmed concept; and one more contract whose
// next month composes into ten lines (its key).
void LlenarCobranzas(Conexion &c, int empresa, int contratos);
// The owners' data (bench/medidas_propietarios.cpp): `contratos` running
// contracts of one owner with 24 collected payments each, none paid to the
// owner, and a programmed owner concept each.
void LlenarPropietarios(Conexion &c, int empresa, int contratos);
// The consortia's data (bench/medidas_consorcios.cpp): `consorcios` consortia
// of `unidadesPorConsorcio` units with a year of settlements of 2024, most
// debits paid, some in part.
void LlenarConsorcios(Conexion &c, int empresa, int consorcios, int unidadesPorConsorcio);
int ContratoDeDiezLineas(Conexion &c, int empresa);
// Posting a ten-line payment month after month on contract idAlquiler
// `veces` times, each right after a bare insert of a header and ten lines:
// the medians and the payments the contract has at the end.
struct FigurasAsiento {
    Comparacion asiento; // against the bare insert
    int asentados = 0;
};
FigurasAsiento MedirAsientos(Conexion &con, int empresa, int idAlquiler, int veces);
// The same one run at a time, so that the runs of several databases can
// alternate.
class CorridasDeAsiento
{
public:
    CorridasDeAsiento(Conexion &con, int empresa, int idAlquiler);
    void Correr();
    FigurasAsiento Figuras() const;

private:
    Conexion &m_con;
    int m_empresa = 0;
    int m_idAlquiler = 0;
    int m_otroAlquiler = 0;
    Comparacion m_asiento;
};
