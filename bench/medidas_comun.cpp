#include "medidas_comun.h"

#include "plataforma/Conexion.h"
#include "plataforma/Migraciones.h"

#include <QDir>
#include <QElapsedTimer>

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
