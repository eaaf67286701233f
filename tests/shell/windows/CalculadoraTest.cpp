#include "apoyo/ServiciosGrabados.h"

#include "shell/windows/ModuleMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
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
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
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
    QString Marca() const { return QDir(programas.path()).filePath("arranco.txt"); }
    // The calculator that started (the mark it left), waiting a little for it.
    QString Arrancada()
    {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(Marca()) && reloj.elapsed() < 5000)
            QThread::msleep(20);
        QFile f(Marca());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString quien = QString::fromUtf8(f.readAll()).trimmed();
        f.close();
        f.remove();
        return quien;
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const auto &m : mensajes)
            r << m.texto;
        return r;
    }

    QTemporaryDir programas;
    QByteArray m_path;
};

TEST_F(Calculadora, ArrancaLaPrimeraInstaladaYAvisaSoloSinNinguna)
{
    TFModuleMain ventana;
    ventana.ACalculadoraExecute();
    EXPECT_EQ(Textos(), QStringList({"No se pudo ejecutar la calculadora"}));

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

} // namespace
