#include "medidas_comun.h"

#include "plataforma/Conexion.h"
#include "plataforma/Migraciones.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

double MedirMs(const std::function<void()> &f)
{
    QElapsedTimer reloj;
    reloj.start();
    f();
    return double(reloj.nsecsElapsed()) / 1e6;
}

int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo)
{
    PerfilConexion perfil;
    perfil.nombre = nombre;
    perfil.motor = Motor::SQLite;
    perfil.baseDatos = QDir(carpeta).filePath(archivo);
    perfil.crearSiFalta = true;
    con.Abrir(perfil);
    Migraciones::Aplicar(con);
    return con.Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
}

double Mediana(std::vector<double> tiempos)
{
    if (tiempos.empty())
        return 0;
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

void Comparacion::Agregar(double desnuda, double programa)
{
    m_desnuda.push_back(desnuda);
    m_programa.push_back(programa);
}

namespace {
std::vector<double> razones(const std::vector<double> &desnuda, const std::vector<double> &programa)
{
    std::vector<double> r;
    for (size_t i = 0; i < desnuda.size(); ++i)
        r.push_back(desnuda[i] > 0 ? programa[i] / desnuda[i] : 0);
    return r;
}
}

double Comparacion::Razon() const
{
    return Mediana(razones(m_desnuda, m_programa));
}

double Comparacion::RazonMinima() const
{
    const std::vector<double> r = razones(m_desnuda, m_programa);
    return r.empty() ? 0 : *std::min_element(r.cbegin(), r.cend());
}

double Comparacion::RazonMaxima() const
{
    const std::vector<double> r = razones(m_desnuda, m_programa);
    return r.empty() ? 0 : *std::max_element(r.cbegin(), r.cend());
}

void ImprimirComparacion(const char *rotulo, const Comparacion &c, double presupuesto)
{
    std::printf("  %s: %8.1f ms  (%.2f x; corridas %.2f-%.2f x", rotulo, c.Programa(), c.Razon(), c.RazonMinima(),
                c.RazonMaxima());
    if (presupuesto > 0)
        std::printf("; presupuesto: menos de %g x%s", presupuesto, c.Razon() < presupuesto ? "" : ", EXCEDIDO");
    std::printf(")\n");
}

int LeerTodasLasFilas(QSqlQuery q)
{
    const int columnas = q.record().count();
    int filas = 0;
    QVariant v;
    while (q.next()) {
        for (int i = 0; i < columnas; ++i)
            v = q.value(i);
        ++filas;
    }
    return filas;
}
