/*
 * Checks when a backup is due and whether a generated one is a usable database. The first test
 * passes a fixed date as today; the second resolves the destination folder, generates two backups
 * and reads a row back from one. On PostgreSQL it expects a refusal and ends there.
 */
#include "apoyo/BaseDePrueba.h"

#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/engine/CopiaDeSeguridad.h"

#include <QDir>
#include <QFileInfo>

TEST(CopiaDeSeguridad, CuandoCorresponde)
{
    const QDate hoy(2024, 5, 17);
    struct Caso {
        int opcion;
        QDate ultima;
        int dias;
        bool corresponde;
    };
    // Option 2 counts days since the last backup: with 7, one from 10 May is due on the 17th and
    // one from the 11th is not. A null date counts as due.
    const Caso casos[] = {
        {1, hoy, 30, true},
        {2, QDate(), 7, true},
        {2, hoy.addDays(-7), 7, true},
        {2, hoy.addDays(-6), 7, false},
        {3, QDate(), 0, false},
        {0, QDate(), 0, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CopiaDeSeguridad::Corresponde(c.opcion, c.ultima, c.dias, hoy), c.corresponde)
            << c.opcion << " " << c.ultima.toString().toStdString();
}

class CopiaDeSeguridadBD : public BaseDePrueba
{
};

TEST_F(CopiaDeSeguridadBD, CopiaConsistenteDeLaBaseLocal)
{
    // The old default "C:\" is no folder here: the data folder is used.
    const QString carpeta = CopiaDeSeguridad::Carpeta("C:\\");
    EXPECT_EQ(carpeta, QDir(Carpetas::Datos()).filePath("Backups"));
    const QString propia = QDir(Raiz()).filePath("copias");
    EXPECT_EQ(CopiaDeSeguridad::Carpeta(propia), propia);

    if (EsPostgres()) {
        EXPECT_THROW(CopiaDeSeguridad::Generar(con(), carpeta), ErrorVardelia);
        return;
    }
    con().Modificar("INSERT INTO Monedas (idMoneda, Nombre) VALUES (9, 'Reales')");
    const QString a = CopiaDeSeguridad::Generar(con(), carpeta);
    const QString b = CopiaDeSeguridad::Generar(con(), carpeta);
    // Two backups in a row must get different paths, so neither replaces the other.
    EXPECT_NE(a, b);
    ASSERT_TRUE(QFileInfo(a).isFile());
    PerfilConexion perfil;
    perfil.nombre = "Copia";
    perfil.baseDatos = a;
    Conexion copia("copia");
    copia.Abrir(perfil);
    EXPECT_EQ(copia.Escalar("SELECT Nombre FROM Monedas WHERE idMoneda = 9").toString(), "Reales");
}
