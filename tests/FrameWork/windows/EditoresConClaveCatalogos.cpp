// The catalogues' keyed editors (a list's panel), for the table of the
// desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "cash_sales/windows/EntidadesRecaudadorasABM.h"
#include "consortia/windows/ProveedoresABM.h"
#include "shell/windows/AlarmasABM.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {
// A row of a list typed in the list's panel after "Agregar" (its field
// `campo` set to `texto`) and saved with the panel's "Aceptar"; not saved,
// the panel stays open with what was typed (changed since, when it was).
template <class Lista>
void EnElPanel(EditoresDelPuesto &f, const ConVentana &conVentana, TDBTarvoEdit *Lista::*campo, const QString &texto)
{
    QString tipeado;
    f.EnLaVentana<Lista>(conVentana,
                         [](Lista &lista) {
                             lista.show();
                             lista.AAgregarExecute();
                             ASSERT_TRUE(lista.PanelVisible());
                         },
                         {.llenar = [&](Lista &lista) { (lista.*campo)->setText(texto); },
                          .grabar =
                              [&](Lista &lista) {
                                  tipeado = (lista.*campo)->text();
                                  lista.AAceptarPanelABMExecute();
                              },
                          .grabada = [](Lista &lista) { return !lista.PanelVisible(); },
                          .sinGuardar = [&](Lista &lista) { EXPECT_EQ((lista.*campo)->text(), tipeado); }});
}
} // namespace

QList<EditorConClave> EditoresDeCatalogos()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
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
             EnElPanel(f, conVentana, &TFProveedoresABM::dbeNombre, QStringLiteral("Vidriería %1").arg(n));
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
         {CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.dbeNombre->setText(QStringLiteral("Caja Norte")); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Caja Norte'"),
          // How it counts in the balance: as income, then as expense.
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.rbSumaComoEntrada->setChecked(true); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE sumaComoEntrada = 1 AND COALESCE(restaComoSalida, 0) = 0"),
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.rbRestaComoSalida->setChecked(true); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE restaComoSalida = 1 AND COALESCE(sumaComoEntrada, 0) = 0"),
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.cbDivideGanancias->setChecked(true); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE divideGanancias = 1"),
          // 35,50 % = 355 000 / 10 000
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.dbePorcentaje->SetImporte(Importe::DesdeTexto("35,5")); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE porcentajeGanancias = 355000"),
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.cbEnteFiscal->setChecked(true); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE enteFiscal = 1"),
          CambioEn<TFEntidadesRecaudadorasABM>(
              [](TFEntidadesRecaudadorasABM &l) { l.cbExclusivoConsorcios->setChecked(true); },
              "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE exclusivoConsorcios = 1")},
         {},
         {"UPDATE EntidadesRecaudadoras SET Nombre = 'Caja del otro puesto' "
          "WHERE idRecaudadora = (SELECT MAX(idRecaudadora) FROM EntidadesRecaudadoras)",
          "SELECT COUNT(*) FROM EntidadesRecaudadoras WHERE Nombre = 'Caja del otro puesto'"}},
    }, {
        {"fila de catálogo", {0, {"¡Debe completar obligatoriamente los campos pintados de color ROJO!"}}},
        {"proveedor", {0, {"¡Debe completar obligatoriamente los campos pintados de color ROJO!"}}},
        {"entidad recaudadora", {0, {"¡Debe completar obligatoriamente los campos pintados de color ROJO!"}}}
    });
}
