#pragma once
#include "plataforma/Alias.h"
#include "plataforma/Conexion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// What the window test program adds to the start and end of every test (the
// window registry, the UI services back at their defaults); the engine test
// program has no windows and sets nothing. alIniciar runs first, before the
// folders; alIniciarCarpeta once the program-wide values are back at their
// start.
struct PreparacionDePrueba {
    std::function<void()> alIniciar;
    std::function<void()> alIniciarCarpeta;
    std::function<void()> alTerminar;
};
void FijarPreparacionDePrueba(PreparacionDePrueba p);

// Writes a file a test reads (a spreadsheet, a text), its folder made when
// missing; returns its path. A write that fails fails the test.
QString EscribirArchivoDePrueba(const QString &ruta, const QByteArray &contenido);

// Every test gets its own folders (VARDELIA_RAIZ in a temporary folder) and the
// program-wide values back at their start.
class CarpetaDePrueba : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString Raiz() const { return m_raiz.path(); }

private:
    QTemporaryDir m_raiz;
};

// A fresh database, with the schema applied, on the engine the test command
// chose (VARDELIA_MOTOR_PRUEBAS = SQLITE or POSTGRES). Suites deriving from it
// are named *BD and run on both engines.
class BaseDePrueba : public CarpetaDePrueba
{
public:
    // The database account for PostgreSQL profiles.
    static QString UsuarioPg();

protected:
    void SetUp() override;
    void TearDown() override;

    Conexion &con() { return *m_con; }
    static bool EsPostgres();
    // The profile of the test's database.
    const PerfilConexion &Perfil() const { return m_perfil; }
    // Another empty database (no schema) on the same engine, dropped at the end.
    PerfilConexion NuevaBaseVacia();

private:
    PerfilConexion crearBase(bool conEsquema);
    std::unique_ptr<Conexion> m_con;
    PerfilConexion m_perfil;
    QStringList m_basesPg;
};
