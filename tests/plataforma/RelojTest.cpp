// The program's one clock: tests fix it, and no other source reads the
// machine's date or time.
#include "plataforma/Reloj.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Reloj, FijadoYLibre)
{
    const QDateTime momento(QDate(2021, 11, 3), QTime(10, 30));
    Reloj::Fijar(momento);
    EXPECT_EQ(Reloj::Ahora(), momento);
    EXPECT_EQ(Reloj::Hoy(), QDate(2021, 11, 3));
    Reloj::Fijar(QDateTime());
    EXPECT_NE(Reloj::Hoy(), QDate(2021, 11, 3));
}

// Every business date (today, now) comes from Reloj, which tests can fix: a
// source that asks the machine itself would show or store another day than
// the rest of the program under a fixed clock. Elapsed-time counters
// (QElapsedTimer) are not dates and may stay.
TEST(Reloj, NingunaFuenteLeeLaFechaDelSistemaFueraDelReloj)
{
    const QString fuentes = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                            + QStringLiteral(VARDELIA_DATOS_PRUEBA) + QStringLiteral("/../../src"));
    ASSERT_TRUE(QFileInfo::exists(fuentes + QStringLiteral("/plataforma/Reloj.cpp"))) << fuentes.toStdString();
    const QRegularExpression lectura(QStringLiteral(
        R"(\bQ(Date|DateTime|Time)::current\w*|\bcurrent(M)?SecsSinceEpoch\b|std::chrono::system_clock|)"
        R"(\b(std::)?time\s*\(\s*(nullptr|NULL|0)\s*\)|\bgettimeofday\s*\(|\blocaltime(_r)?\s*\()"));
    QStringList halladas;
    QDirIterator it(fuentes, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int leidas = 0;
    while (it.hasNext()) {
        const QString archivo = it.next();
        if (archivo.endsWith(QStringLiteral("/plataforma/Reloj.cpp")))
            continue;
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
        ++leidas;
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lineas.size(); ++i)
            if (lineas.at(i).contains(lectura))
                halladas << QStringLiteral("%1:%2: %3")
                                .arg(QDir(fuentes).relativeFilePath(archivo))
                                .arg(i + 1)
                                .arg(lineas.at(i).trimmed());
    }
    EXPECT_GT(leidas, 100) << "no se encontraron las fuentes";
    EXPECT_TRUE(halladas.isEmpty()) << halladas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
