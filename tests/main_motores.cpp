#include "apoyo/FilasPerdidas.h"
#include "plataforma/Secretos.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The engine test program: platform, domain and engines on a plain core
// application, with no display and no widget library.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FijarCostoDeHash(CostoDeHash::MinimoDePrueba);
    FallarSiSePierdenFilas();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
