// The catalogues' keyed editors (a list's panel), for the table of the
// desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"
#include "consortia/windows/ProveedoresABM.h"
#include "shell/windows/AlarmasABM.h"

namespace {
// A row of a list saved through its engine, typed in the list's panel after
// "Agregar" and saved with the panel's "Aceptar".
template <class Lista> void ConFilaPorMotor(EditoresDelPuesto &f, const QString &nombre, const ConVentana &conVentana)
{
    Lista lista;
    lista.SetConexion(&f.con());
    lista.show();
    lista.AAgregarExecute();
    ASSERT_TRUE(lista.PanelVisible());
    lista.dbeNombre->setText(nombre);
    conVentana([&] {
        EditoresDelPuesto::ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); });
        // Not saved: the panel stays open with what was typed.
        if (lista.PanelVisible())
            EXPECT_EQ(lista.dbeNombre->text(), nombre);
    });
    f.resultado = lista.PanelVisible() ? 0 : 1;
}
}

QList<EditorConClave> EditoresDeCatalogos()
{
    return {
        // A row of the alarm types' catalogue, with the code it proposes.
        {"fila de catálogo",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFAlarmasABM lista;
             lista.SetConexion(&f.con());
             lista.show();
             lista.AAgregarExecute();
             ASSERT_TRUE(lista.PanelVisible());
             lista.dbeDescripcion->setText(QStringLiteral("Aviso %1").arg(n));
             conVentana([&] { f.ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); }); });
             f.resultado = lista.PanelVisible() ? 0 : 1;
         },
         "SELECT COUNT(*) FROM Alarmas", "El registro ya había quedado guardado"},
        // A supplier of Consorcios › "Proveedores".
        {"proveedor",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             ConFilaPorMotor<TFProveedoresABM>(f, QStringLiteral("Vidriería %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM Proveedores", "El registro ya había quedado guardado"},
        // An entity of Cuentas › "Entidades recaudadoras".
        {"entidad recaudadora",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             ConFilaPorMotor<TFEntidadesRecaudadorasABM>(f, QStringLiteral("Caja %1").arg(n), conVentana);
         },
         "SELECT COUNT(*) FROM EntidadesRecaudadoras", "El registro ya había quedado guardado"},
    };
}
