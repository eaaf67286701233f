// A list whose read failed because the server went away keeps its rows and
// reads again by itself once the server lets the desk in, on either engine:
// on a server its session is ended and new sessions refused; the embedded
// database stands for one that went away.
#include "FrameWork/windows/EditoresDelPuesto.h"
#include "apoyo/EsperarHasta.h"

#include "FrameWork/windows/ListaComun.h"
#include "invoicing/windows/SucursalesABM.h"

#include <QAction>

using ListasQueVuelvenALeerBD = EditoresDelPuesto;

// Facturación › "Puntos de venta" open with one row; a second point of sale
// is added, and the server goes away before the list is read again: F5 says
// once that the connection was lost and keeps the row. Once the server lets
// the desk in, the list reads by itself, with no click and nothing said.
TEST_F(ListasQueVuelvenALeerBD, UnaListaQueNoPudoLeerSeLeeSolaCuandoElServidorVuelve)
{
    Sucursal(4);
    TFSucursalesABM sucursales;
    sucursales.SetConexion(&con());
    sucursales.show();
    QCoreApplication::processEvents(); // its first reading
    ASSERT_EQ(sucursales.QTabla->CantidadFilas(), 1);
    Sucursal(5);

    CaerServidor();
    Olvidar();
    ComoElUsuario([&] { sucursales.AActualizar->trigger(); });
    const QStringList lineas = Dicho();
    EXPECT_EQ(lineas.filter("Se perdió la conexión con el servidor").size(), 1) << lineas.join('\n').toStdString();
    EXPECT_EQ(sucursales.QTabla->CantidadFilas(), 1);
    EXPECT_TRUE(sucursales.DBSG->isVisible());
    EXPECT_TRUE(LecturaPendiente(*sucursales.QTabla));

    Olvidar();
    VolverServidor();
    ASSERT_TRUE(EsperarHasta([&] { return sucursales.QTabla->CantidadFilas() == 2; }))
        << "the list did not read once the server let the desk in";
    EXPECT_FALSE(LecturaPendiente(*sucursales.QTabla));
    EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
}
