#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"

#include "shell/windows/ModuleMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "Calculadora de windows" looks the calculators up on the program search
// path: each test puts its own folder there, with fake calculators that
// leave a mark when they start.
class Calculadora : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        ASSERT_TRUE(programas.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(programas.path()));
        // The desktop's menu entries: only the test's own.
        m_datosHome = qgetenv("XDG_DATA_HOME");
        m_datosDirs = qgetenv("XDG_DATA_DIRS");
        ASSERT_TRUE(escritorio.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(escritorio.path()).filePath("usuario")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(QDir(escritorio.path()).filePath("sistema")));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qputenv("XDG_DATA_HOME", m_datosHome);
        qputenv("XDG_DATA_DIRS", m_datosDirs);
        VentanasDePrueba::TearDown();
    }
    void Instalar(const QString &nombre)
    {
        QFile f(QDir(programas.path()).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho " + nombre.toUtf8() + " > '" + QFile::encodeName(Marca()) + "'\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // A menu entry of the desktop's, in its system folder of applications.
    void EntradaDeEscritorio(const QString &archivo, const QByteArray &contenido)
    {
        const QString carpeta = QDir(escritorio.path()).filePath("sistema/applications");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QFile f(QDir(carpeta).filePath(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QString Marca() const { return QDir(programas.path()).filePath("arranco.txt"); }
    // The calculator that started: the mark it left, once written whole. The
    // shell creates the file before it writes the line, so the mark counts
    // only once its line has ended.
    QString Arrancada()
    {
        QString quien;
        const bool dejoMarca = EsperarHasta([&] {
            QFile f(Marca());
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QByteArray marca = f.readAll();
            quien = QString::fromUtf8(marca).trimmed();
            return marca.endsWith('\n');
        });
        EXPECT_TRUE(dejoMarca) << "no calculator left its whole mark";
        QFile::remove(Marca());
        return dejoMarca ? quien : QString();
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }

    QTemporaryDir programas;
    QTemporaryDir escritorio;
    QByteArray m_path, m_datosHome, m_datosDirs;
};

TEST_F(Calculadora, ArrancaLaPrimeraInstaladaYAvisaSoloSinNinguna)
{
    TFModuleMain ventana;
    ventana.ACalculadoraExecute();
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos()[0].startsWith("No se encontró una calculadora instalada en este equipo."));
    EXPECT_TRUE(Textos()[0].contains("gnome-calculator"));

    // The first of the usual ones that is installed, whichever desktop.
    mensajes.clear();
    Instalar("xcalc");
    Instalar("galculator");
    ventana.ACalculadoraExecute();
    EXPECT_EQ(Arrancada(), "galculator");
    EXPECT_TRUE(mensajes.empty());

    // The installation's own choice goes first; when it is not installed the
    // usual ones are still tried.
    EscribirInstalacion("Calculadora", "calculadora-agencia");
    ventana.ACalculadoraExecute();
    EXPECT_EQ(Arrancada(), "galculator");
    Instalar("calculadora-agencia");
    ventana.ACalculadoraExecute();
    EXPECT_EQ(Arrancada(), "calculadora-agencia");
    EXPECT_TRUE(mensajes.empty());
}

// A calculator that is none of the usual ones is found through the desktop's
// menu (its Calculator category) and goes before them; entries of other
// categories, hidden ones and those of other sections are not taken.
TEST_F(Calculadora, LaDelEscritorioAntesQueLasHabituales)
{
    Instalar("galculator");
    Instalar("editor");
    Instalar("oculta");
    Instalar("calculo-propio");
    EntradaDeEscritorio("a-editor.desktop", "[Desktop Entry]\nType=Application\nExec=editor %F\n"
                                            "Categories=Utility;TextEditor;\n");
    EntradaDeEscritorio("b-oculta.desktop", "[Desktop Entry]\nType=Application\nExec=oculta\nHidden=true\n"
                                            "Categories=Utility;Calculator;\n");
    EntradaDeEscritorio("c-accion.desktop", "[Desktop Entry]\nType=Application\nExec=galculator\n"
                                            "Categories=Utility;\n[Desktop Action Calc]\nExec=editor\n"
                                            "Categories=Calculator;\n");
    EntradaDeEscritorio("d-propia.desktop", "[Desktop Entry]\nName=Cálculo\nType=Application\n"
                                            "Exec=calculo-propio %U\nCategories=Utility;Calculator;\n");
    TFModuleMain ventana;
    ventana.ACalculadoraExecute();
    EXPECT_EQ(Arrancada(), "calculo-propio");
    EXPECT_TRUE(mensajes.empty());
}

} // namespace
