// Column sizing of a large list: the grid sizes its columns to their titles
// and to a sample of the rows. Measured on the benchmark's 100 000-row table
// beside sizing to every row's contents (Qt's own resize to contents with no
// row limit), which is what the sample spares, and the bare query.

#include "medidas_columnas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <algorithm>
#include <cstdio>
#include <vector>

void MedirAnchosDeColumnas(Conexion &con, const QString &sql, double consultaSola)
{
    Dataset datos;
    datos.SetSQL(sql);
    datos.SetParametro("idEmpresa", 1);
    datos.Abrir(con);
    TDBSortGrid grilla;
    grilla.SetDataset(&datos);
    grilla.resize(1200, 700);
    grilla.show();
    QCoreApplication::processEvents();

    auto medir = [](const auto &f) {
        QElapsedTimer reloj;
        reloj.start();
        f();
        return double(reloj.nsecsElapsed()) / 1e6;
    };
    std::vector<double> muestra;
    for (int r = 0; r < 5; ++r)
        muestra.push_back(medir([&] { grilla.AjustarAnchosColumnas(); }));
    std::sort(muestra.begin(), muestra.end());
    const double conMuestra = muestra[muestra.size() / 2];

    grilla.horizontalHeader()->setResizeContentsPrecision(-1);
    const double todas = medir([&] { grilla.resizeColumnsToContents(); });

    std::printf("Anchos de columnas de la lista de %d filas\n", datos.CantidadFilas());
    std::printf("  consulta sola                  : %8.1f ms\n", consultaSola);
    std::printf("  (e) anchos por muestra (%d f.) : %8.1f ms  (%.2f x la consulta)\n", TDBSortGrid::FilasMuestraAnchos,
                conMuestra, conMuestra / consultaSola);
    std::printf("  (f) anchos por todas las filas : %8.1f ms  (lo que evita la muestra)\n", todas);
}
