#pragma once
#include <QString>
#include <functional>
#include <vector>

class QSqlQuery;

class Conexion;

// Milliseconds `f` takes.
double MedirMs(const std::function<void()> &f);

// Opens on `con` a new embedded database file `archivo` in `carpeta` (profile
// `nombre`), applies the schema and returns the agency it starts with.
int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo);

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
    int Corridas() const { return int(m_desnuda.size()); }
    double Desnuda() const { return Mediana(m_desnuda); }
    double Programa() const { return Mediana(m_programa); }
    double Razon() const;
    // The lowest and highest ratio of a single run.
    double RazonMinima() const;
    double RazonMaxima() const;

private:
    std::vector<double> m_desnuda, m_programa;
};

// Prints a figure and its ratio beside the baseline, on one line:
//   "  <rotulo>: <ms> ms  (<ratio> x; corridas <min>-<max> x; presupuesto: menos de <n> x)"
// marked ", EXCEDIDO" when the ratio reaches the budget (0: no budget).
void ImprimirComparacion(const char *rotulo, const Comparacion &c, double presupuesto);
// Reads every value of every row of the query; returns the rows read.
int LeerTodasLasFilas(QSqlQuery q);

// The collections' data (bench/medidas_cobranzas.cpp): `contratos` contracts
// of one agency with 24 paid months each, rent steps, fixed expenses,
// payments on account and a programmed concept; and one more contract whose
// next month composes into ten lines (its key).
void LlenarCobranzas(Conexion &c, int empresa, int contratos);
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
