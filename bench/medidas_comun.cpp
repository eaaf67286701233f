#include "medidas_comun.h"

#include "plataforma/Conexion.h"
#include "plataforma/Migraciones.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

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
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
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
