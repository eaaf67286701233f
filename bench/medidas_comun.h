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
    double bare = 0;
    double asiento = 0;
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
    std::vector<double> m_bare, m_asiento;
};
