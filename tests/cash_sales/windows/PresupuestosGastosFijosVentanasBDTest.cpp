// The quote windows and prints, and the agency's fixed expenses window.
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "cash_sales/engine/Presupuestos.h"
#include "cash_sales/prints/ImpresionPresupuesto.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/GastosFijosEmpresa.h"
#include "cash_sales/windows/PresupuestoABM.h"
#include "plataforma/Dataset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Quote data shared by the layout tests. Only the total and the cash flag vary, because they drive
// the amounts and the choice between the titles "Presupuesto" and "Recibo".
DatosImpresionPresupuesto Datos(const char *total, bool enCaja)
{
    DatosImpresionPresupuesto d;
    d.nombre = "Juana Pérez";
    d.direccion = "San Martín 120";
    d.localidad = "Rosario";
    d.cuit = "27-12345678-3";
    d.condicionIva = "Consumidor Final";
    d.fecha = QDate(2024, 5, 10);
    d.detalle = "Tasación de la casa";
    d.detalleImportes = "Visita y tasación";
    d.total = Pesos(total);
    d.incluirEnCaja = enCaja;
    return d;
}

// Joins the texts of all the pages into one string, so the callers can look for a fragment
// wherever it was laid out. The line breaks keep the end of one text from running into the next.
QString TextoDePaginas(const TQBaseImp &r)
{
    QStringList textos;
    for (const PaginaMaquetada &p : r.Maquetar())
        textos << p.Textos();
    return textos.join('\n');
}

// The two layouts: title, agency data, amount in words, concept and total.
TEST(ImpresionPresupuesto, TextosDeLosDosFormatos)
{
    auto empresa = std::make_shared<TEmpresa>();
    empresa->Nombre = "Inmobiliaria Núñez";
    empresa->telefonos = "341 555-1234";
    // The layouts take the agency's data from this shared object, so it is set before they are
    // created. This test has no fixture to clean up after it and resets the object at its end.
    EmpresaActual = empresa;

    auto generico = CrearImpresionPresupuesto(6, Datos("1500.50", false));
    ASSERT_TRUE(generico);
    EXPECT_EQ(generico->Texto("QRLTitulo"), "Presupuesto");
    // The two spaces before "con" are expected: the amount in words ends with a space and the
    // cents bring one of their own. The FD layout further down shows the same words with just that
    // closing space.
    EXPECT_EQ(generico->Texto("QRMSuma"), "Pesos un mil quinientos  con 50/100");
    EXPECT_EQ(generico->Texto("QRLTotal"), "1.500,50");
    // The concept is the quote's detail and the detail of its amounts, one per line.
    EXPECT_EQ(generico->Texto("QRMConcepto"), "Tasación de la casa\nVisita y tasación");
    EXPECT_EQ(generico->Texto("QRLLocalidad"), "Rosario");
    EXPECT_EQ(generico->Texto("QRLCondicionIva"), "Consumidor Final");
    const QString pagina = TextoDePaginas(*generico);
    for (const char *t : {"Inmobiliaria Núñez", "Tel: 341 555-1234", "X", "No válido como factura",
                          "Recibi(mos) la suma de :", "En concepto de :", "TOTAL :", "Firma y aclaración",
                          "Categoría IVA:", "Juana Pérez", "10/05/2024"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(t))) << t;

    // Counted in cash it is a receipt.
    auto recibo = CrearImpresionPresupuesto(0, Datos("1500.50", true));
    ASSERT_TRUE(recibo);
    EXPECT_EQ(recibo->Texto("QRLTitulo"), "Recibo");
    EXPECT_TRUE(TextoDePaginas(*recibo).contains("Recibo"));

    // FD: only the integer part in words, no title, agency data or town.
    auto fd = CrearImpresionPresupuesto(4, Datos("1500.50", true));
    ASSERT_TRUE(fd);
    EXPECT_EQ(fd->Texto("QRMSuma"), "Pesos un mil quinientos ");
    EXPECT_EQ(fd->Texto("QRLTotal"), "1.500,50");
    // The data given is the same as for the receipt, cash flag included, so a missing title,
    // agency or town comes from the layout and not from empty values.
    const QString paginaFD = TextoDePaginas(*fd);
    EXPECT_FALSE(paginaFD.contains("Inmobiliaria Núñez"));
    EXPECT_FALSE(paginaFD.contains("Recibo"));
    EXPECT_FALSE(paginaFD.contains("Rosario"));
    EXPECT_TRUE(paginaFD.contains("TOTAL :"));

    // These numbers have no layout and give a null result, which callers must check before
    // printing. Number 1 is the one the editor test uses to reach the "not available" message.
    for (int sinFormato : {1, 2, 3, 5, 7})
        EXPECT_FALSE(CrearImpresionPresupuesto(sinFormato, Datos("1", false))) << sinFormato;
    EmpresaActual.reset();
}

class PresupuestosVentanasBD : public VentanasVentasBD
{
protected:
    void TearDown() override
    {
        // The print settings are shared between tests and the editor test changes the layout, so
        // they are put back here, where an early exit of the test cannot skip it.
        ParametrosEmpresa.idFormatoImpPagoInq = 1;
        ParametrosEmpresa.CantCopiasReciboInq = 0;
        VentanasVentasBD::TearDown();
    }
};

// A new quote from the editor: the client found by its id, validation, the
// save, the print question and the "not available" message of the default
// layout; a quote counted in cash shows in the list and opens read only.
TEST_F(PresupuestosVentanasBD, NuevoPresupuestoDesdeElEditor)
{
    const int cliente = Persona("Juana Pérez");
    TFPresupuestoABM editor;
    editor.SetConexion(&con());
    // "A" opens the editor for a new quote, with -1 in place of an id; further down "D" with a
    // real id opens it read only.
    editor.Inicializar("A", -1);
    EXPECT_EQ(editor.windowTitle(), "Nuevo Presupuesto");
    EXPECT_EQ(editor.DTPFecha->date(), QDate(2024, 5, 8));
    EXPECT_FALSE(editor.CBIncluirEnCaja->isChecked());
    // The row of dots is what the label shows while no client is chosen, and it must return when
    // the client is cleared.
    EXPECT_EQ(editor.LNombre->text(), ".......................................................");

    // Nothing is saved without client and total.
    editor.AAceptarExecute();
    // Both omissions are gathered in one report, not shown one at a time. The check for an empty
    // list comes first because back() on an empty one is undefined.
    ASSERT_FALSE(reportes.empty());
    EXPECT_TRUE(reportes.back().lineas.contains("- Debe indicar el Cliente."));
    EXPECT_TRUE(reportes.back().lineas.contains("- Falta indicar el Total."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Presupuestos"), 0);

    editor.SetCliente(cliente);
    EXPECT_EQ(editor.LNombre->text(), "Juana Pérez");
    editor.MDetalle->setPlainText("Tasación");
    editor.FETotal->SetImporte(Pesos("2500"));
    editor.CBIncluirEnCaja->setChecked(true);
    // The default layout prints nothing and says why.
    ParametrosEmpresa.idFormatoImpPagoInq = 1;
    // The scripted answer is yes, so the editor goes on from the print question to the print
    // itself. That is where the default layout has to explain that nothing can be printed.
    respuesta = ServicioMensajes::Si;
    editor.AAceptarExecute();
    // The quote is already saved when the print turns out not to be available, so the editor still
    // closes as accepted.
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(Textos().contains("Se generó correctamente el presupuesto, desea imprimirlo?"));
    EXPECT_TRUE(Textos().contains(Presupuestos::MensajeImpresionNoDisponible()));
    ASSERT_GT(editor.IdPresupuesto(), 0);
    // Amounts are stored as integers in ten-thousandths, so 2500 is 25000000 in the table.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Presupuestos WHERE incluirEnCaja = 1 AND total = 25000000"), 1);

    // Clearing the client id clears the client.
    editor.EIdCliente->clear();
    editor.MostrarCliente();
    EXPECT_EQ(editor.LNombre->text(), ".......................................................");

    // Read only with its prints; the preview of the FD layout.
    ParametrosEmpresa.idFormatoImpPagoInq = 4;
    TFPresupuestoABM detalle;
    detalle.SetConexion(&con());
    detalle.Inicializar("D", editor.IdPresupuesto());
    EXPECT_EQ(detalle.windowTitle(), "Detalle del Presupuesto");
    EXPECT_FALSE(detalle.CBIncluirEnCaja->isEnabled());
    EXPECT_TRUE(detalle.AVistaPrevia->isVisible());
    // The dialog is never shown in this test, so isVisible() would be false for any button.
    // isVisibleTo() asks whether it would be seen if the dialog were open, which tells a hidden
    // button from an unopened window.
    EXPECT_FALSE(detalle.BBuscarCliente->isVisibleTo(&detalle));
    bool previa = false;
    // Rejecting the preview closes it at once; the flag is what proves that it was opened.
    Modal::Enganchar("VistaPrevia", [&](QDialog &) {
        previa = true;
        return int(QDialog::Rejected);
    });
    detalle.AVistaPrevia->trigger();
    EXPECT_TRUE(previa);
}

// The list: modify and delete of a quote a closing stamped are refused with
// the cash message; an open one is deleted after the confirmation.
TEST_F(PresupuestosVentanasBD, ListaRechazaLosCerrados)
{
    const int abierto = PresupuestoCaja("100", 1);
    const int cerrado = PresupuestoCaja("200", 1, QDate(2024, 5, 2));
    // The closing is inserted by hand and its new id returned by the same statement. Stamping that
    // id on one quote is enough for the list to treat it as closed, without running a real cash
    // closing.
    const int idCierre = con()
                             .Escalar("INSERT INTO CierresDeCaja (nro, idUsuario, idEmpresa) VALUES (1, :u, :e) "
                                      "RETURNING idCierre",
                                      {{"u", idUsuario}, {"e", idEmpresa}})
                             .toInt();
    con().Modificar("UPDATE Presupuestos SET idCierre = :c WHERE idPresupuesto = :p", {{"c", idCierre}, {"p", cerrado}});

    TFPresupuestosABM lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 2);
    ASSERT_TRUE(lista.QTabla->Localizar("idPresupuesto", cerrado));
    lista.AModificarExecute();
    EXPECT_TRUE(Textos().contains("No puede modificar el presupuesto, el mismo pertenece a una caja cerrada."));
    lista.AEliminarExecute();
    EXPECT_TRUE(Textos().contains("No puede eliminar el presupuesto, el mismo pertenece a una caja cerrada."));
    // Both refusals must leave the table as it was. The open quote is then deleted by the same
    // handler, so the stamp is what makes the difference.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Presupuestos"), 2);

    ASSERT_TRUE(lista.QTabla->Localizar("idPresupuesto", abierto));
    EXPECT_TRUE(lista.MensajeConfirmarEliminacion().startsWith("¿Confirma que desea eliminar el presupuesto del Cliente "));
    lista.AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Presupuestos"), 1);
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
}

// The fixed expenses: add in the panel, totals, "Asentar pago" through the
// entries and exits editor, the history.
TEST_F(PresupuestosVentanasBD, GastosFijosDeLaInmobiliaria)
{
    UsuarioActual.idGrupo = 1;
    TFGastosFijosEmpresa lista;
    lista.SetConexion(&con());
    lista.show();
    EXPECT_EQ(lista.LTotal->text(), "0,00");

    // New expenses are edited in a panel of the list itself, not in a separate dialog, so no hook
    // is needed and the fields are reached directly.
    lista.AAgregarExecute();
    ASSERT_TRUE(lista.PanelVisible());
    EXPECT_EQ(lista.SEDiaVto->value(), 10);
    EXPECT_EQ(lista.CBPeriodicidad->currentText(), "Mensual");
    EXPECT_EQ(lista.SEDiaVto->maximum(), 30);
    lista.AAceptarPanelABMExecute();
    ASSERT_FALSE(reportes.empty());
    EXPECT_TRUE(reportes.back().lineas.contains("- Por favor indique la descripción del gasto"));
    EXPECT_TRUE(reportes.back().lineas.contains("- Por favor indique el monto del gasto"));

    lista.dbeDescripcion->setText("Alquiler de la oficina");
    lista.QTabla->SetValor("descripcion", "Alquiler de la oficina");
    // The amount goes straight into the current row of the dataset, in the variant form that the
    // amount type itself supplies.
    lista.QTabla->SetValor("monto", Pesos("80000").AVariant());
    // Day 5 is chosen against the fixed clock of 8 May: with the default of 10 the expense would
    // not be due yet and the debt checked below would be zero.
    lista.SEDiaVto->setValue(5);
    lista.AAceptarPanelABMExecute();
    ASSERT_TRUE(lista.UltimoGuardadoCorrecto());
    ASSERT_EQ(lista.QTabla->CantidadFilas(), 1);
    // Due on the 5th, never paid, today the 8th: overdue.
    EXPECT_EQ(lista.Total(), Pesos("80000"));
    EXPECT_EQ(lista.Deuda(), Pesos("80000"));
    EXPECT_EQ(lista.LDeuda->text(), "80.000,00");

    // The payment: an exit with the expense's concept, amount and link.
    Modal::Enganchar("TFEntradaSalidaABM", [](QDialog &d) {
        // Casting a reference with dynamic_cast throws if another kind of dialog arrives, so a
        // wrong window ends the test instead of being read as this one.
        auto &e = dynamic_cast<TFEntradaSalidaABM &>(d);
        EXPECT_TRUE(e.rbSalida->isChecked());
        EXPECT_FALSE(e.rbEntrada->isEnabled()); // a payment is always an exit
        EXPECT_EQ(e.MConcepto->toPlainText(), "Alquiler de la oficina");
        EXPECT_EQ(e.FEMonto->GetImporte(), Pesos("80000"));
        e.AAceptarExecute();
        return e.result();
    });
    lista.AAsentarPagoExecute();
    // The amount is again in ten-thousandths, 80000 being 800000000. The link to the expense
    // matters as much as the amount, since it ties the exit to the expense it pays.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 800000000 "
                     "AND idGastoFijoEmpresa IS NOT NULL"),
              1);
    // A default Importe is zero: the payment clears the debt, and the row stops being overdue
    // without the list being processed by hand.
    EXPECT_EQ(lista.Deuda(), Importe());
    EXPECT_EQ(lista.QTabla->Valor("Vencido").toBool(), false);

    Modal::Enganchar("TFDetalleGastosFijosEmpresa", [](QDialog &d) {
        auto &h = dynamic_cast<TFDetalleGastosFijosEmpresa &>(d);
        EXPECT_EQ(h.LGastoFijo->text(), "Alquiler de la oficina");
        // The history holds the one exit just recorded. The hook then rejects the window, which
        // only shows data.
        EXPECT_EQ(h.qPagos.CantidadFilas(), 1);
        return int(QDialog::Rejected);
    });
    lista.AVerDetallePagosExecute();

    // Cancelled expenses show only with the box.
    con().Modificar("UPDATE GastosFijosEmpresa SET cancelado = 1");
    // The update went directly to the table, so the list has to be processed again to notice it.
    lista.AProcesarExecute();
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 0);
    lista.CBVerCancelados->setChecked(true);
    EXPECT_EQ(lista.QTabla->CantidadFilas(), 1);
    // The total follows the rows on show: with the box ticked, the cancelled expense counts its
    // 80000 again.
    EXPECT_EQ(lista.Total(), Pesos("80000"));
}

}
