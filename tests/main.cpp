#include "plataforma/Secretos.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Users created by the tests hash their passwords at the cheapest cost; the
    // test of the hash itself sets the program's cost.
    FijarCostoDeHash(CostoDeHash::MinimoDePrueba);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
