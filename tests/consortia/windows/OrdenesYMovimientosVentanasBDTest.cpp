// Payment orders, suppliers, extra movements, the consortium's balance and
// the expense report from their windows.
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoVentanasConsorciosCaja.h"

#include "apoyo/MouseDePrueba.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "consortia/engine/CierresCajaConsorcios.h"
#include "consortia/prints/ImpresionOrdenDePago.h"
#include "consortia/windows/DetalleGastosConsorcios.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/OrdenesDePagoABM.h"
#include "consortia/windows/ProveedoresABM.h"
#include "plataforma/Dataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the tests that need the payment orders list. It holds the list window between
// AbrirOrdenes and TearDown, while the base supplies the connection, the default consortium and
// the recorded messages. The tests that open other windows use it just for that base data and
// leave lista null.
class OrdenesVentanasBD : public BaseVentanasCajaConsorciosBD
{
protected:
    void TearDown() override
    {
        // The window goes first because it was given con(), which belongs to the base. In a test
        // that never opened the list the pointer is null, and deleting null does nothing.
        delete lista;
        BaseVentanasCajaConsorciosBD::TearDown();
    }
    // Opens the orders list on the test's connection and keeps it in lista, so the returned
    // reference is valid until TearDown. Call it once in a test: a second call would overwrite
    // lista and nobody would delete the first window.
    TFOrdenesDePagoABM &AbrirOrdenes()
    {
        lista = new TFOrdenesDePagoABM;
        lista->SetConexion(&con());
        lista->show();
        return *lista;
    }
    // A QPointer turns null by itself if the window is destroyed earlier, so TearDown can't delete
    // it twice.
    QPointer<TFOrdenesDePagoABM> lista;
};

// An order written with the mouse, as a user does: each list picks its row
// with one click on the list and one on the row (the order's number follows
// the consortium at once), and a save refused for a missing concept leaves
// every value the user gave in the editor, which then saves them once the
// concept is typed.
TEST_F(OrdenesVentanasBD, OrdenConElMouse)
{
    // This is not the fixture's default consortium, so a list that picked the wrong row would give
    // a different key further down.
    const int otro = Consorcio(QStringLiteral("Torre Belgrano"));
    Proveedor(QStringLiteral("Ascensores del Sur"));
    // Second of two suppliers: with a single row the click could not go wrong.
    const int proveedor = Proveedor(QStringLiteral("Plomería Norte"));
    auto &v = AbrirOrdenes();
    // No answers the question that follows a stored order, whether to print its receipt.
    Responder(ServicioMensajes::No);
    // One click opens the list, one click on its row chooses it.
    auto elegir = [](QComboBox *lista, const QString &texto) {
        QTest::mouseClick(lista, Qt::LeftButton);
        QAbstractItemView *vista = lista->view();
        // An ASSERT inside a lambda leaves only the lambda. The test goes on, and the checks after
        // each call report the value that was not chosen.
        ASSERT_TRUE(vista->isVisible()) << "the list did not open";
        // By default match() compares beginnings and stops at the first hit, so one result means
        // that the row was found, not that it is unique.
        const QModelIndexList filas =
            vista->model()->match(vista->model()->index(0, lista->modelColumn()), Qt::DisplayRole, texto);
        ASSERT_EQ(filas.size(), 1) << texto.toStdString();
        // visualRect() answers in the viewport's coordinates, so both the move and the click are
        // sent to the viewport and not to the view.
        const QPoint punto = vista->visualRect(filas.first()).center();
        QTest::mouseMove(vista->viewport(), punto);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier, punto);
        EXPECT_FALSE(vista->isVisible()) << "the list stayed open";
    };
    // Only the handler below sets it, so the ASSERT after AAgregarExecute also fails if the editor
    // never opened.
    bool guardada = false;
    // The handler has to be in place before AAgregarExecute, which opens the editor and returns
    // only after the handler has dealt with it.
    Modal::Enganchar("TFOrdenDePagoABM", [&](QDialog &d) {
        auto &e = static_cast<TFOrdenDePagoABM &>(d);
        e.show();
        e.activateWindow();
        // A widget has the keyboard focus only in the active window; without this wait the
        // hasFocus() checks and the typing would depend on timing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
        elegir(e.DBLConsorcio, QStringLiteral("Torre Belgrano"));
        EXPECT_EQ(e.DBLConsorcio->KeyValue().toInt(), otro);
        // The consortium was just created and has no orders, so its first number is 1.
        EXPECT_EQ(e.ENroOrden->text(), "1");
        elegir(e.DBLProveedor, QStringLiteral("Plomería Norte"));
        EXPECT_EQ(e.DBLProveedor->KeyValue().toInt(), proveedor);
        elegir(e.CBTipoGasto, QStringLiteral("Fondo"));
        EXPECT_EQ(e.CBTipoGasto->currentIndex(), 2);
        QTest::mouseClick(e.ENroFactura, Qt::LeftButton);
        EXPECT_TRUE(e.ENroFactura->hasFocus());
        // The keys go to whatever holds the focus, not straight to the field, so a click that
        // failed to move the focus shows up as text in the wrong place.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("B-0002-00000789"));
        MouseDePrueba::ClicAlFinal(e.FETotal);
        EXPECT_TRUE(e.FETotal->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500"));

        QTest::mouseClick(e.TB_Aceptar, Qt::LeftButton);
        EXPECT_EQ(reportes.size(), 1u);
        // EXPECT doesn't stop the test, and back() on an empty list is undefined, hence the guard.
        if (!reportes.empty())
            EXPECT_EQ(reportes.back().lineas, QStringList{"- Debe indicar el concepto."});
        // Rejected is 0, which is also the result of a dialog that nobody has closed. The
        // visibility check after it is what tells a refused save from a closed editor.
        EXPECT_EQ(e.result(), int(QDialog::Rejected));
        EXPECT_TRUE(e.isVisible()) << "the refused save closed the editor";
        EXPECT_EQ(e.DBLConsorcio->KeyValue().toInt(), otro);
        EXPECT_EQ(e.DBLConsorcio->currentText(), "Torre Belgrano");
        EXPECT_EQ(e.DBLProveedor->KeyValue().toInt(), proveedor);
        EXPECT_EQ(e.DBLProveedor->currentText(), "Plomería Norte");
        EXPECT_EQ(e.ENroOrden->text(), "1");
        EXPECT_EQ(e.ENroFactura->text(), "B-0002-00000789");
        EXPECT_EQ(e.CBTipoGasto->currentIndex(), 2);
        EXPECT_EQ(e.FETotal->GetImporte(), Pesos("2500"));

        // The memo is a scrolling editor whose text area is its viewport, so that is where the
        // click must land.
        QTest::mouseClick(e.MConcepto->viewport(), Qt::LeftButton);
        EXPECT_TRUE(e.MConcepto->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cambio de bomba"));
        QTest::mouseClick(e.TB_Aceptar, Qt::LeftButton);
        guardada = e.result() == QDialog::Accepted;
        return e.result();
    });
    v.AAgregarExecute();
    ASSERT_TRUE(guardada);
    EXPECT_TRUE(Dice("Se generó correctamente la orden de pago"));
    const Parametros p{{"c", otro}, {"p", proveedor}};
    // Amounts are stored as integers in ten-thousandths: 2500 × 10 000 = 25 000 000. The expense
    // type is stored as the index chosen in the combo, 2.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago WHERE idConsorcio = :c AND idProveedor = :p AND nroOrden = 1 "
                     "AND nroFactura = 'B-0002-00000789' AND idTipoGasto = 2 AND concepto = 'Cambio de bomba' "
                     "AND total = 25000000",
                     p),
              1);
}

// "Cancelar" clicked over an order being written asks before discarding it,
// as Esc does: No keeps the editor with what was typed, Yes closes it and
// nothing is stored. An editor left untouched closes without a question.
TEST_F(OrdenesVentanasBD, CancelarConCambiosPreguntaAntesDeDescartar)
{
    auto &v = AbrirOrdenes();
    // Counts the discard questions since the start of the test. The messages are not cleared in
    // between, so the expected values accumulate: 1 after the first "Cancelar", 2 after the
    // second, and still 2 once the untouched editor has closed.
    auto preguntas = [this] {
        int n = 0;
        for (const MensajeGrabado &m : mensajes)
            n += m.tipo == ServicioMensajes::Tipo::Pregunta && m.texto == TFFormBase::TextoDescartarCambios;
        return n;
    };
    auto mostrar = [](TFOrdenDePagoABM &e) {
        e.show();
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
    };
    auto cancelar = [](TFOrdenDePagoABM &e) {
        QTest::mouseClick(e.TB_Cancelar, Qt::LeftButton, Qt::NoModifier, e.TB_Cancelar->rect().center());
    };
    Modal::Enganchar("TFOrdenDePagoABM", [&](QDialog &d) {
        auto &e = static_cast<TFOrdenDePagoABM &>(d);
        mostrar(e);
        QTest::mouseClick(e.MConcepto->viewport(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pintura del hall"));
        MouseDePrueba::ClicAlFinal(e.FETotal);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1800"));

        // The reply is set right before the click that needs it; the same button then gives
        // opposite outcomes with No and with Yes.
        Responder(ServicioMensajes::No);
        cancelar(e);
        EXPECT_EQ(preguntas(), 1);
        EXPECT_TRUE(e.isVisible()) << "\"Cancelar\" discarded the edits without asking";
        EXPECT_EQ(e.MConcepto->toPlainText(), "Pintura del hall");
        EXPECT_EQ(e.FETotal->GetImporte(), Pesos("1800"));

        Responder(ServicioMensajes::Si);
        cancelar(e);
        EXPECT_EQ(preguntas(), 2);
        EXPECT_FALSE(e.isVisible());
        return e.result();
    });
    v.AAgregarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_OrdenesDePago"), 0);

    // A second handler for the same class takes the place of the first, so this time the editor is
    // opened and cancelled with nothing typed.
    Modal::Enganchar("TFOrdenDePagoABM", [&](QDialog &d) {
        auto &e = static_cast<TFOrdenDePagoABM &>(d);
        mostrar(e);
        cancelar(e);
        EXPECT_FALSE(e.isVisible());
        return e.result();
    });
    v.AAgregarExecute();
    EXPECT_EQ(preguntas(), 2);
}

// An order written, printed, approved, annulled and seen from the list.
TEST_F(OrdenesVentanasBD, OrdenDesdeLaLista)
{
    // One order goes through its whole life here, and each step relies on the state left by the
    // one before: pending, approved, annulled, then viewed. The steps can't be reordered.
    const int proveedor = Proveedor(QStringLiteral("Ascensores del Sur"));
    auto &v = AbrirOrdenes();
    EXPECT_TRUE(v.CBSoloPendientes->isChecked());
    // The list starts at the first of the month.
    EXPECT_EQ(v.dtpDesde->date(), QDate(2025, 3, 1));
    Responder(ServicioMensajes::No); // no print after saving
    Modal::Enganchar("TFOrdenDePagoABM", [&](QDialog &d) {
        auto &e = static_cast<TFOrdenDePagoABM &>(d);
        EXPECT_EQ(e.Panel3->text(), "Nueva orden de pago");
        EXPECT_TRUE(e.ENroOrden->isReadOnly());
        // Nothing chosen yet.
        e.AAceptarExecute();
        // The whole list is compared, in order, so it also fixes what is not demanded: the
        // supplier, the invoice number and the total are still untouched and add no line.
        EXPECT_EQ(reportes.back().lineas, (QStringList{"- Debe indicar el consorcio.", "- Debe indicar el nro de orden.",
                                                       "- Debe indicar el concepto."}));
        e.DBLConsorcio->SetKeyValue(consorcio);
        // SetKeyValue only places the key, so the signal of a user's choice is emitted by hand.
        // The order number checked next is the one that follows that choice.
        emit e.DBLConsorcio->ClaveElegida(consorcio);
        EXPECT_EQ(e.ENroOrden->text(), "1");
        e.DBLProveedor->SetKeyValue(proveedor);
        e.ENroFactura->setText(QStringLiteral("A-0001-00000456"));
        // Index 1 is the type the list shows as "Extraordinarias", and it decides the column of
        // the expense written on approval, montoExtra.
        e.CBTipoGasto->setCurrentIndex(1);
        e.MConcepto->setPlainText(QStringLiteral("Reparación del motor"));
        e.FETotal->CargarImporte(Pesos("15000"));
        e.AAceptarExecute();
        return e.result();
    });
    v.AAgregarExecute();
    EXPECT_TRUE(Dice("Se generó correctamente la orden de pago ¿ desea imprimir su recibo ?"));
    ASSERT_EQ(v.QTabla->CantidadFilas(), 1);
    EXPECT_EQ(v.QTabla->Valor("Estado").toString(), "Pendiente");
    EXPECT_EQ(v.QTabla->Valor("TipoGasto").toString(), "Extraordinarias");
    EXPECT_EQ(v.QTabla->Valor("Proveedor").toString(), "Ascensores del Sur");
    EXPECT_EQ(v.QTabla->Valor("nroOrden").toInt(), 1);

    // The actions are enabled according to the selected row, so the menu is refreshed before
    // reading them, as when a user opens it.
    v.ActualizarMenu();
    EXPECT_TRUE(v.AAprobar->isEnabled());
    EXPECT_FALSE(v.AMarcarPendiente->isEnabled());
    EXPECT_FALSE(v.AAnular->isEnabled());
    // From here on the questions are confirmed; approving and annulling both happen under this
    // reply.
    Responder(ServicioMensajes::Si);
    v.AAprobarExecute();
    EXPECT_TRUE(Dice("La orden fue aprobada"));
    // Approving writes the expense in the consortium's cash: 15 000 × 10 000 = 150 000 000 in
    // ten-thousandths.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE montoExtra = 150000000"), 1);
    // Approved, it leaves the pending list.
    EXPECT_TRUE(v.QTabla->Vacio());
    v.CBSoloPendientes->setChecked(false);
    ASSERT_EQ(v.QTabla->CantidadFilas(), 1);
    EXPECT_EQ(v.QTabla->Valor("Estado").toString(), "Aprobada");

    // Neither modified nor deleted once approved.
    mensajes.clear();
    // Both records start empty, so the comparison below covers just these two attempts and also
    // shows that no other message came with them.
    reportes.clear();
    v.AModificarExecute();
    v.AEliminarExecute();
    EXPECT_EQ(Textos(),
              (QStringList{"No se permite modificar una orden que pertenece a un cierre de caja o fue aprobada",
                           "No se permite eliminar una orden que pertenece a un cierre de caja o fue aprobada"}));

    v.ActualizarMenu();
    EXPECT_TRUE(v.AAnular->isEnabled());
    v.AAnularExecute();
    EXPECT_EQ(v.QTabla->Valor("Estado").toString(), "Anulada");
    // Annulling keeps the expense row: its amount becomes zero and its concept gets the suffix. A
    // version that deleted the row would fail here.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE montoExtra = 0 AND concepto LIKE '% - Anulada'"), 1);

    // Read only in its detail, with the print.
    Modal::Enganchar("TFOrdenDePagoABM", [&](QDialog &d) {
        auto &e = static_cast<TFOrdenDePagoABM &>(d);
        EXPECT_EQ(e.Panel3->text(), "Detalle de la orden de pago");
        EXPECT_FALSE(e.DBLConsorcio->isEnabled());
        EXPECT_TRUE(e.MConcepto->isReadOnly());
        // The dialog has not been shown by the handler, so isHidden() is asked: it tells whether
        // the button itself was hidden, while isVisible() would also depend on its window.
        EXPECT_TRUE(e.BBorrarProveedor->isHidden());
        EXPECT_TRUE(e.ARecibo->isVisible());
        return int(QDialog::Rejected);
    });
    v.AVerDetallesExecute();

    // Read-only mode refuses the approval items.
    SoloLectura = true;
    v.ActualizarMenu();
    EXPECT_FALSE(v.AAprobar->isEnabled());
    EXPECT_FALSE(v.AAnular->isEnabled());
}

// An approval whose answer was lost (the server committed it) is undone by
// "Marcar pendiente"; approved again, the order is approved again, not taken
// for the first attempt.
TEST_F(OrdenesVentanasBD, UnaAprobacionDeshechaSeApruebaOtraVez)
{
    // The order is stored directly, without the editor, because only its approval matters here.
    Orden(1, "15000");
    auto &v = AbrirOrdenes();
    v.CBSoloPendientes->setChecked(false);
    ASSERT_EQ(v.QTabla->CantidadFilas(), 1);
    const auto estado = [&] {
        // The company has this single order, so filtering by company is enough to read its state.
        return Contar("SELECT idEstado FROM CO_OrdenesDePago WHERE idEmpresa = :e", {{"e", idEmpresa}});
    };
    Responder(ServicioMensajes::Si);
    // Makes the next commit look lost: enviar() really sends it and the server stores it, but the
    // false returned tells the caller that no confirmation came.
    con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar());
        return false;
    });
    v.AAprobarExecute();
    // The state is kept in a variable and compared again at the end, so the test needs to know
    // only the pending state, 1.
    const int aprobada = estado();
    EXPECT_NE(aprobada, 1) << "the first attempt was committed";
    v.ActualizarMenu();
    ASSERT_TRUE(v.AMarcarPendiente->isEnabled());
    Responder(ServicioMensajes::Si);
    v.AMarcarPendienteExecute();
    EXPECT_EQ(estado(), 1);
    // Without this, Dice could find a text left by the first attempt.
    mensajes.clear();
    v.ActualizarMenu();
    ASSERT_TRUE(v.AAprobar->isEnabled());
    Responder(ServicioMensajes::Si);
    v.AAprobarExecute();
    EXPECT_TRUE(Dice("La orden fue aprobada"));
    EXPECT_EQ(estado(), aprobada);
    // One expense in the end: the undone approval left none behind, and the second one did write
    // its own.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos"), 1);
}

// The printed order, laid out from plain texts with no order in the database. Most of the expected
// texts are those given to SetDatos; the title, the agency's name and "revisado" are not, so the
// page has to supply them.
TEST_F(OrdenesVentanasBD, OrdenImpresa)
{
    TFImpresionOrdenDePago impresion;
    impresion.SetDatos("Edificio Rivadavia", "Ascensores del Sur", "A-0001-00000456", "12", "03/03/2025",
                       "Reparación del motor", "15.000,00");
    const QStringList textos = impresion.Maquetar().at(0).Textos();
    // contains() compares whole texts, so each value must be on the page as a text of its own, not
    // as part of a longer one.
    for (const char *t : {"ORDEN DE PAGO", "12", "Edificio Rivadavia", "Inmobiliaria Núñez", "Ascensores del Sur",
                          "A-0001-00000456", "03/03/2025", "Reparación del motor", "15.000,00", "revisado"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(textos.contains("Titulo Impresión"));
}

// Adds, renames and deletes suppliers through the list's panel, checking after each step both the
// window's own result and the stored rows.
TEST_F(OrdenesVentanasBD, Proveedores)
{
    QPointer<TFProveedoresABM> p = new TFProveedoresABM;
    p->SetConexion(&con());
    p->show();
    p->AAgregarExecute();
    p->dbeNombre->setText(QStringLiteral("Vidriería Sur"));
    p->AAceptarPanelABMExecute();
    EXPECT_TRUE(p->UltimoGuardadoCorrecto());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidriería Sur' AND idEmpresa = :e",
                     {{"e", idEmpresa}}),
              1);

    // Renamed from the panel, then deleted; a supplier an order names stays.
    ASSERT_TRUE(p->QTabla->Localizar("nombre", QStringLiteral("Vidriería Sur")));
    p->AModificarExecute();
    p->dbeNombre->setText(QStringLiteral("Vidrios del Sur"));
    p->AAceptarPanelABMExecute();
    EXPECT_TRUE(p->UltimoGuardadoCorrecto());
    EXPECT_EQ(p->QTabla->Valor("nombre").toString(), "Vidrios del Sur");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidrios del Sur'"), 1);
    // Creates a second supplier and an order naming it behind the window's back, which is why the
    // grid is refreshed before looking for it.
    Orden(1, "1000", 0, Proveedor(QStringLiteral("Ascensores del Sur")));
    Responder(ServicioMensajes::Si);
    p->ActualizarGrilla();
    ASSERT_TRUE(p->QTabla->Localizar("nombre", QStringLiteral("Ascensores del Sur")));
    p->AEliminarExecute();
    // The confirmation was answered with Yes, so what keeps the supplier is the order that refers
    // to it, and the user is told so.
    EXPECT_TRUE(Dice("Verifique que no tenga dependencias"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Ascensores del Sur'"), 1);
    ASSERT_TRUE(p->QTabla->Localizar("nombre", QStringLiteral("Vidrios del Sur")));
    p->AEliminarExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidrios del Sur'"), 0);
    delete p;
}

// "Agregar" on the suppliers list: the panel "Agregar Proveedor" opens with
// the keyboard in its field, so what the user types is the supplier's name
// and Enter stores it.
TEST_F(OrdenesVentanasBD, AgregarProveedorConElTeclado)
{
    TFProveedoresABM p;
    p.SetConexion(&con());
    p.show();
    QApplication::setActiveWindow(&p);
    // Keyboard focus exists only in an active window, and the rest of the test depends on where
    // the focus is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    QTest::mouseClick(p.TB_Agregar, Qt::LeftButton);
    ASSERT_TRUE(p.PanelVisible());
    EXPECT_EQ(p.LTitulo->text(), "Agregar Proveedor");
    // It must be an ASSERT: with no focused widget the key events below would have no target. The
    // message names the widget that had the focus instead.
    ASSERT_EQ(QApplication::focusWidget(), p.dbeNombre)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Vidrios Norte"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Proveedores WHERE nombre = 'Vidrios Norte' AND idEmpresa = :e",
                     {{"e", idEmpresa}}),
              1);
}

// The extra movements of a consortium and its balance to date.
TEST_F(OrdenesVentanasBD, MovimientosExtrasYSaldo)
{
    // Set before Inicializar, so that the window already finds it when it decides whether to show
    // the balance action.
    ParametrosEmpresa.verSaldoAHoyCO = true;
    GastoExtra("150", QDate(2025, 3, 4));
    TFGastosExtrasConsorciosABM v;
    v.SetConexion(&con());
    v.Inicializar("D", consorcio, true);
    EXPECT_EQ(v.LConsorcio->text(), "Edificio Rivadavia");
    EXPECT_EQ(v.qGastos.CantidadFilas(), 1);
    EXPECT_TRUE(v.ASaldoAHoy->isVisible());

    Modal::Enganchar("TFGastoExtraConsorcioABM", [&](QDialog &d) {
        auto &e = static_cast<TFGastoExtraConsorcioABM &>(d);
        EXPECT_EQ(e.Panel3->text(), "Nuevo movimiento");
        EXPECT_EQ(e.DTPFecha->date(), QDate(2025, 3, 5));
        e.AAceptarExecute();
        // The first press, with nothing filled in, is refused and the editor stays usable; the
        // second press, with the data given, is the one that stores.
        EXPECT_EQ(reportes.back().lineas, QStringList{"- Por favor indique el concepto del movimiento."});
        e.EConcepto->setText(QStringLiteral("Reparación de la bomba"));
        // A negative movement is allowed and subtracts: 150 − 40 = 110, the total expected in the
        // list.
        e.FEMonto->CargarImporte(Pesos("-40"));
        e.AAceptarExecute();
        return e.result();
    });
    v.AAgregarExecute();
    ASSERT_EQ(v.qGastos.CantidadFilas(), 2);
    EXPECT_EQ(v.LTotal->text(), "110,00");

    // A closing freezes them: refused without opening the editor; "delete
    // all" keeps them.
    CierresCajaConsorcios::Cerrar(con(), ctx, 0, QDate(2025, 3, 5), "17:00", UnaClave());
    // Added after the closing, so of the three movements only this one is still free.
    GastoExtra("30", QDate(2025, 3, 5));
    v.SetPeriodo(QDate(2025, 3, 1), QDate(2025, 3, 5));
    ASSERT_EQ(v.qGastos.CantidadFilas(), 3);
    v.qGastos.Localizar("descripcion", "Reparación de la bomba");
    // Counts the editors opened, so the refusal is proved to come before the dialog and not from
    // inside it.
    int editores = 0;
    Modal::Enganchar("TFGastoExtraConsorcioABM", [&](QDialog &) {
        ++editores;
        return int(QDialog::Rejected);
    });
    v.AModificarExecute();
    EXPECT_EQ(editores, 0);
    EXPECT_EQ(reportes.back().lineas,
              QStringList{"- No se puede modificar un mov. extra que pertenece a una cierre de caja."});
    v.AEliminarTodosExecute();
    // Only the 30 is deleted; the two movements in the closing, 150 and −40, stay.
    EXPECT_EQ(v.qGastos.CantidadFilas(), 2);

    // The balance: nothing settled, this month's extras.
    TFSaldoConsorcio saldo;
    saldo.SetConexion(&con());
    saldo.Inicializar(consorcio);
    EXPECT_EQ(saldo.LUltimaLiquidacion->text(), "No se registran liquidaciones");
    // The extras are those left by "delete all": 150 − 40 = 110. With no settlement to start from,
    // they are the whole balance.
    EXPECT_EQ(saldo.LTotalExtras->text(), "110,00");
    EXPECT_EQ(saldo.LSaldoALaFecha->text(), "110,00");
    EXPECT_EQ(saldo.LFechaSaldo->text(), "05/03/2025");
    EXPECT_EQ(saldo.DBGExtras->Modelo()->rowCount(), 2);

    // Without the add right, "Agregar" is off.
    UsuarioActual.permiteAlta = false;
    // The rights are looked at again by initialising the window a second time.
    v.Inicializar("D", consorcio, false);
    EXPECT_FALSE(v.AAgregar->isEnabled());
}

// An extra movement changed from 3 000 to 3 500, its answer lost and stored:
// changed again to 4 000 it is saved on the same movement, in words, and the
// list shows 4 000. Changed to 4 500, its answer lost, then by another desk to
// 4 600: the editor's 4 800 is refused, and the list it goes back to shows
// what is stored.
TEST_F(OrdenesVentanasBD, LaListaDeMovimientosExtrasMuestraLoGrabado)
{
    const int id = GastoExtra("3000");
    TFGastosExtrasConsorciosABM v;
    v.SetConexion(&con());
    v.Inicializar("D", consorcio, true);
    ASSERT_EQ(v.LTotal->text(), "3.000,00");
    // Same lost answer as for the approval: the change is committed, but the window is told that
    // it wasn't confirmed.
    const auto perderLaRespuesta = [this] {
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false;
        });
    };
    // Reads the table and not the window, so that what is stored and what the list shows are
    // checked separately.
    const auto monto = [&] {
        return LeerImporte(con().Escalar("SELECT monto FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id",
                                         {{"id", id}}));
    };
    // The editor's presses, with what happens before each.
    const auto modificar = [&](const QList<QPair<const char *, std::function<void()>>> &pasos) {
        // Selects the movement again on each call, because the list may have been reloaded by the
        // previous one.
        ASSERT_TRUE(v.qGastos.Localizar("idGastoExtra", id));
        Modal::Enganchar("TFGastoExtraConsorcioABM", [&](QDialog &d) {
            auto &e = static_cast<TFGastoExtraConsorcioABM &>(d);
            // For each pair the amount is typed, the optional event is run, and then the save is
            // pressed. It stops at the first accepted save; if the pairs run out, the editor
            // returns its result unaccepted, as a user who gives up.
            for (const auto &[nuevo, antes] : pasos) {
                e.FEMonto->SetImporte(Imp(nuevo));
                if (antes)
                    antes();
                e.AAceptarExecute();
                if (e.result() == QDialog::Accepted)
                    break;
            }
            return e.result();
        });
        v.AModificarExecute();
        // The handler holds a reference to pasos, which is gone when this call returns, so it
        // can't stay registered.
        Modal::Desenganchar("TFGastoExtraConsorcioABM");
    };

    // The first press stores 3 500 but looks failed, so the editor stays open; the second must
    // recognise its own earlier change and write 4 000 over it.
    modificar({{"3500", perderLaRespuesta}, {"4000", {}}});
    EXPECT_EQ(monto(), Imp("4000"));
    EXPECT_TRUE(Dice("El movimiento ya había quedado registrado cuando se perdió la conexión con el servidor; se "
                     "grabó el cambio."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_GastosExtrasConsorcio"), 1);
    EXPECT_EQ(v.LTotal->text(), "4.000,00");

    mensajes.clear();
    // Here the stored value, 4 600, is neither the one the editor read nor the one it tried to
    // write, so it belongs to someone else and the 4 800 must not replace it.
    modificar({{"4500", perderLaRespuesta},
               {"4800",
                [this, id] {
                    con().Modificar("UPDATE CO_GastosExtrasConsorcio SET monto = :m WHERE idGastoExtra = :id",
                                    {{"m", Dinero("4600")}, {"id", id}});
                }}});
    EXPECT_TRUE(Dice("desde otro puesto")) << Textos().join('\n').toStdString();
    EXPECT_EQ(monto(), Imp("4600"));
    EXPECT_EQ(v.LTotal->text(), "4.600,00");
}

// The expense report over two consortia, first with everything, then only what is not settled,
// then a single consortium.
TEST_F(OrdenesVentanasBD, DetalleDeGastosDeConsorcios)
{
    const int otro = Consorcio(QStringLiteral("Torre Belgrano"));
    EgresoCO("800", "200");
    const int liq = Liquidacion(2, 2025, QDate(2025, 2, 1), QDate(2025, 2, 28));
    // The update has no filter and marks every expense as settled, so it must come before the
    // other consortium's expense is added.
    con().Modificar("UPDATE CO_Egresos SET idLiquidacion = :l", {{"l", liq}});
    // EgresoCO writes to the fixture's current consortium; changing the member sends the next
    // expense to the other one.
    consorcio = otro;
    EgresoCO("100");
    QPointer<TFDetalleGastosConsorcios> v = new TFDetalleGastosConsorcios;
    v->SetConexion(&con());
    v->show();
    EXPECT_EQ(v->dtpFechaDesde->date(), QDate(2025, 3, 1));
    EXPECT_EQ(v->qInforme->CantidadFilas(), 2);
    // Ordinary 800 + 100 = 900 and fund 200, hence 1 100 in all.
    EXPECT_EQ(v->LTotalComunes->text(), "900,00");
    EXPECT_EQ(v->LTotalFondo->text(), "200,00");
    EXPECT_EQ(v->lbTotal->text(), "1.100,00");
    v->CBSoloNoLiquidados->setChecked(true);
    // Only the 100 of the second consortium was left without a settlement.
    ASSERT_EQ(v->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(v->qInforme->Valor("Estado").toString(), "Pendiente");
    v->CBSoloNoLiquidados->setChecked(false);
    v->DBLConsorcio->SetKeyValue(otro);
    emit v->DBLConsorcio->ClaveElegida(otro);
    ASSERT_EQ(v->qInforme->CantidadFilas(), 1);
    EXPECT_EQ(v->qInforme->Valor("Consorcio").toString(), "Torre Belgrano");
    delete v;
}

} // namespace
