// The catalogues' keyed editors (a list's panel), for the table of the
// desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"
#include "consortia/windows/ProveedoresABM.h"
#include "shell/windows/AlarmasABM.h"

namespace {
// A row of a list typed in the list's panel after "Agregar" (its field
// `campo` set to `texto`) and saved with the panel's "Aceptar"; not saved,
// the panel stays open with what was typed (or with `cambiado`, the text
// a change after the first attempt typed).
template <class Lista>
void EnElPanel(EditoresDelPuesto &f, const ConVentana &conVentana, TDBTarvoEdit *Lista::*campo, const QString &texto,
               const QString &cambiado = {})
{
    f.EnLaVentana<Lista>(conVentana,
                         [](Lista &lista) {
                             lista.show();
                             lista.AAgregarExecute();
                             ASSERT_TRUE(lista.PanelVisible());
                         },
                         {.llenar = [&](Lista &lista) { (lista.*campo)->setText(texto); },
                          .grabar = [](Lista &lista) { lista.AAceptarPanelABMExecute(); },
                          .grabada = [](Lista &lista) { return !lista.PanelVisible(); },
                          .sinGuardar =
                              [&](Lista &lista) {
                                  const QString escrito = (lista.*campo)->text();
                                  EXPECT_TRUE(escrito == texto || (!cambiado.isEmpty() && escrito == cambiado))
                                      << escrito.toStdString();
                              }});
}
} // namespace

QList<EditorConClave> EditoresDeCatalogos()
{
    return {
        // A row of the alarm types' catalogue, with the code it proposes.
        {"fila de catálogo",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             EnElPanel(f, conVentana, &TFAlarmasABM::dbeDescripcion, QStringLiteral("Aviso %1").arg(n));
         },
         "SELECT COUNT(*) FROM Alarmas", "El registro ya había quedado guardado",
         CambioEn<TFAlarmasABM>([](TFAlarmasABM &l) { l.dbeDescripcion->setText(QStringLiteral("Aviso cambiado")); },
                               "SELECT COUNT(*) FROM Alarmas WHERE descripcion = 'Aviso cambiado'"),
         {},
         {"UPDATE Alarmas SET descripcion = 'Aviso de otro puesto' WHERE idAlarma = (SELECT MAX(idAlarma) FROM Alarmas)",
          "SELECT COUNT(*) FROM Alarmas WHERE descripcion = 'Aviso de otro puesto'"}},
        // A supplier of Consorcios › "Proveedores".
        {"proveedor",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             EnElPanel(f, conVentana, &TFProveedoresABM::dbeNombre, QStringLiteral("Vidriería %1").arg(n),
                       QStringLiteral("Vidriería Sur"));
         },
         "SELECT COUNT(*) FROM Proveedores", "El registro ya había quedado guardado",
         CambioEn<TFProveedoresABM>([](TFProveedoresABM &l) { l.dbeNombre->setText(QStringLiteral("Vidriería Sur")); },
                                   "SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidriería Sur'"),
         {},
         {"UPDATE Proveedores SET nombre = 'Vidriería del otro puesto'"
          " WHERE idProveedor = (SELECT MAX(idProveedor) FROM Proveedores)",
          "SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidriería del otro puesto'"}},
        // An entity of Cuentas › "Entidades recaudadoras".
        {"entidad recaudadora",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             EnElPanel(f, conVentana, &TFEntidadesRecaudadorasABM::dbeNombre, QStringLiteral("Caja %1").arg(n));
         },
         "SELECT COUNT(*) FROM EntidadesRecaudadoras", "El registro ya había quedado guardado",
         CambioEn<TFEntidadesRecaudadorasABM>(
             [](TFEntidadesRecaudadorasABM &l) { l.dbeNombre->setText(QStringLiteral("Caja Norte")); },
             "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Caja Norte'")},
    };
}
