/*
 * Tests the operations a property is offered under, from the fixed lists of sale and rent ids,
 * through the dialog that edits one operation, to the operations grid of the property editor. The
 * dialog tests build the dialog directly, fill its fields, run its accept command and then read
 * the resulting operation or the reported lines. The editor tests let a modal hook fill the dialog
 * from fixture fields, so those fields must be set before the command that opens it. The company's
 * commission settings are global and are set before the dialog is created, since the expected
 * amounts depend on them.
 */
#include "properties/ApoyoInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/ImportesDePrueba.h"
#include "properties/windows/InmuebleABM.h"
#include "properties/engine/MDInmuebles.h"
#include "properties/windows/OperacionInmuebleABM.h"
#include "properties/engine/OperacionesInmueble.h"
#include "properties/interface/RegistroPropiedades.h"
#include "apoyo/MouseDePrueba.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

TEST(OperacionesInmueble, UnSoloConjuntoDeVentas)
{
    // The lists are compared whole, order included, so adding an operation id to either kind means
    // updating this test and the SQL text below.
    EXPECT_EQ(OperacionesInmueble::DeVenta(), (QList<int>{2, 3, 5, 9}));
    for (int id : {2, 3, 5, 9})
        EXPECT_TRUE(OperacionesInmueble::EsVenta(id)) << id;
    // Rent ids 1, 6 and 8 must not count as sales, and neither must the negative ids.
    for (int id : {-2, -1, 1, 6, 7, 8})
        EXPECT_FALSE(OperacionesInmueble::EsVenta(id)) << id;
    EXPECT_EQ(OperacionesInmueble::DeAlquiler(), (QList<int>{1, 6, 8}));
    // The caller passes the column already qualified, and the ids follow in the order of
    // DeVenta().
    EXPECT_EQ(OperacionesInmueble::CondicionDeVenta("X.idOperacion"), QStringLiteral("X.idOperacion IN (2, 3, 5, 9)"));
}

// ---------------------------------------------------------- the dialog

class OperacionDialogoBD : public BaseInmueblesBD
{
protected:
    // Builds a dialog ready to use without showing it. The connection and the duplicate check are
    // set before Inicializar, as a caller would. existentes holds the operation ids the property
    // is taken to have already; by default there are none.
    std::unique_ptr<TFOperacionInmuebleABM> Dialogo(const QString &modo, const TOperacionDeInmueble &o,
                                                    bool aplicaTope, QList<int> existentes = {})
    {
        auto d = std::make_unique<TFOperacionInmuebleABM>();
        d->SetConexion(&con());
        // The list is captured by value because the dialog keeps using this check after Dialogo
        // has returned; a reference to the parameter would dangle.
        d->SetExisteOperacion([existentes](int id) { return existentes.contains(id); });
        d->Inicializar(modo, 1, o, aplicaTope);
        return d;
    }
    // Stands in for a user who types an amount and leaves the field. Setting the text from code
    // does not emit textEdited in Qt, so the leaving step is called by hand for the dependent
    // amounts to be worked out again.
    static void Escribir(TTarvoFloatEdit *e, const char *texto)
    {
        e->setText(QString::fromLatin1(texto));
        e->ValidarSalida();
    }
};

// Runs the same figures through the dialog and through the two TDM_Inmuebles functions, so the two
// places that work out a commission cannot drift apart. The cap limits the price the invoiced part
// is taken from, not the commission itself.
TEST_F(OperacionDialogoBD, ComisionFacturableYTopeEnUnaSolaCuenta)
{
    ParametrosEmpresa.comisionFacturable = true;
    ParametrosEmpresa.topeFacturableAlq = I("800");
    struct Caso {
        const char *precio, *comision, *facturable;
        bool aplicaTope;
        const char *tope;
        const char *montoComision, *montoAFacturar, *topeGuardado;
        const char *enLaGrilla = nullptr; // both amounts in the grid, when not the dialog's
    };
    // With price 1000, cap 800 and 3 % invoiced, the capped case gives 800 x 3 % = 24,00, while
    // the same price without cap gives 1000 x 3 % = 30,00. The total commission ignores the cap in
    // both: 1000 x 5 % = 50,00.
    const Caso casos[] = {
        {"1000", "5", "3", false, "800", "50,00", "30,00", "0"},    // a type without cap keeps none
        {"1000", "5", "3", true, "800", "50,00", "24,00", "800"},   // the price passes the cap
        {"800", "5", "3", true, "800", "40,00", "24,00", "800"},    // price at the cap
        {"500", "5", "3", true, "800", "25,00", "15,00", "800"},    // under the cap
        // 999 x 3,5 % = 34,965: the dialog in cents, the grid in whole units.
        {"999", "3.5", "3.5", false, "0", "34,97", "34,97", "0", "35,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.precio) + (c.aplicaTope ? " con tope" : ""));
        auto d = Dialogo("A", {}, c.aplicaTope);
        EXPECT_EQ(d->Panel3->text(), QStringLiteral("Nueva Operación"));
        EXPECT_EQ(d->DBLOperacion->KeyValue().toInt(), 1);
        // The cap field is hidden for a type without cap, yet the test still writes 800 into it to
        // prove that the value is dropped when the dialog is accepted.
        EXPECT_EQ(d->ETopeActual->isHidden(), !c.aplicaTope);
        Escribir(d->EPrecio, c.precio);
        Escribir(d->EPorcComision, c.comision);
        Escribir(d->EPorcFacturable, c.facturable);
        Escribir(d->ETopeActual, c.tope);
        EXPECT_EQ(d->ETotalComision->text(), QString::fromLatin1(c.montoComision));
        EXPECT_EQ(d->EMontoAFacturar->text(), QString::fromLatin1(c.montoAFacturar));
        d->AAceptarExecute();
        // A refused accept leaves the dialog unaccepted, and the reported lines printed here tell
        // which check stopped it.
        ASSERT_EQ(d->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
        const TOperacionDeInmueble &r = d->Resultado();
        // The cap is stored as 0 when it does not apply, whatever the field holds.
        EXPECT_EQ(r.topeFacturable, I(c.topeGuardado));
        // The grid shows the same figures in whole units.
        EXPECT_EQ(FormatearImporte(TDM_Inmuebles::MontoComision(r.precio, r.porcComisionInmo), 2),
                  QString::fromLatin1(c.enLaGrilla ? c.enLaGrilla : c.montoComision));
        // A cap of 0 means no cap and not a price of zero: 1000 at 3 % with a stored cap of 0
        // still has to give 30,00.
        EXPECT_EQ(FormatearImporte(Importe::DesdeVariant(TDM_Inmuebles::MontoAFacturar(r.precio, r.topeFacturable,
                                                                                        r.porcComisionFacturable)),
                                   2),
                  QString::fromLatin1(c.enLaGrilla ? c.enLaGrilla : c.montoAFacturar));
    }
}

// A rent of 100 000 at 6 %: the commission typed and the commission shown
// read the same, 6000,00, and so does every amount of the dialog; those the
// user cannot change read as text, not as boxes to type in.
TEST_F(OperacionDialogoBD, ImportesDeUnaSolaFormaYLosDeSoloLecturaSeVenAsi)
{
    // The company's cap (90 000) and the operation's own (110 000) differ on purpose, so that a
    // mix-up between the two shows in the amounts below.
    ParametrosEmpresa.comisionFacturable = true;
    ParametrosEmpresa.topeFacturableAlq = I("90000");
    TOperacionDeInmueble o;
    o.idOperacion = 1;
    o.idMoneda = 1;
    o.precio = I("100000");
    o.porcComisionInmo = I("6");
    o.porcComisionFacturable = I("5");
    o.topeFacturable = I("110000");
    auto d = Dialogo("M", o, true);
    // The window has to be shown because isVisible() is false for the children of a window that is
    // not, and the loop below asks for it.
    d->show();
    // 100 000 x 6 % = 6 000; 100 000 x 5 % = 5 000 (the price is under the cap).
    EXPECT_EQ(d->EMontoComision->text(), "6000,00");
    EXPECT_EQ(d->ETotalComision->text(), "6000,00");
    // The operation's cap is the one that counts. With the company's 90 000 the result would be 90
    // 000 x 5 % = 4500,00.
    EXPECT_EQ(d->EMontoAFacturar->text(), "5000,00");
    EXPECT_EQ(d->ETopeAFacturar->text(), "90000,00");
    EXPECT_EQ(d->ETopeActual->text(), "110000,00");
    EXPECT_EQ(d->EPrecio->text(), "100000,00");

    // Being read-only has to show in four ways: no typing, no frame, the read-only background
    // colour and no stop for the Tab key. A field that merely refuses keys would still look like
    // one to fill in.
    for (QLineEdit *e : {d->ETotalComision, d->EMontoAFacturar, d->ETopeAFacturar}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(EsEdicionSoloLectura(e));
        EXPECT_FALSE(e->hasFrame()) << "no box round it";
        EXPECT_EQ(e->palette().color(QPalette::Base), ColorSoloLectura(e));
        EXPECT_FALSE(e->focusPolicy() & Qt::TabFocus) << "Tab passes it by";
    }
    // The editable ones keep their box.
    for (TTarvoFloatEdit *e : {d->EPrecio, d->EMontoComision, d->ETopeActual}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_FALSE(e->isReadOnly());
        EXPECT_TRUE(e->hasFrame());
    }
    // Typing over a read-only amount changes nothing, wherever the cursor is.
    QTest::mouseClick(d->ETopeAFacturar, Qt::LeftButton);
    for (Qt::Key k : {Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(d->ETopeAFacturar, k);
        QTest::keyClicks(d->ETopeAFacturar, "5");
        QTest::keyClick(d->ETopeAFacturar, Qt::Key_Backspace);
        EXPECT_EQ(d->ETopeAFacturar->text(), "90000,00");
    }

    // The sale page likewise.
    o.idOperacion = 2;
    // Both percentages are taken from the full price of 100 000: 3 % for the seller gives 3000,00
    // and 4 % for the buyer gives 4000,00.
    o.porcComisionInmo = I("3");
    o.porcComComprador = I("4");
    d = Dialogo("M", o, false);
    EXPECT_EQ(d->EMontoVendedor->text(), "3000,00");
    EXPECT_EQ(d->EMontoComprador->text(), "4000,00");
    EXPECT_TRUE(EsEdicionSoloLectura(d->EMontoVendedor));
    EXPECT_TRUE(EsEdicionSoloLectura(d->EMontoComprador));
}

// Covers the opposite direction, from a typed amount back to its percentage, and then how the sale
// page maps its own fields onto the stored operation.
TEST_F(OperacionDialogoBD, MontoTipeadoYVenta)
{
    TOperacionDeInmueble o;
    o.idOperacion = 1;
    o.idMoneda = 1;
    o.precio = I("1000");
    o.porcComisionInmo = I("3.5");
    auto d = Dialogo("M", o, false);
    EXPECT_EQ(d->Panel3->text(), QStringLiteral("Modificación de la Operación"));
    // Accepting without touching the amount keeps the percentage as it was.
    d->AAceptarExecute();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Resultado().porcComisionInmo, I("3.5"));

    d = Dialogo("M", o, false);
    d->EMontoComision->setText(QStringLiteral("70"));
    // setText does not emit textEdited, so the signal is sent by hand to make the amount count as
    // typed by the user. On leaving the field, 70 over a price of 1000 becomes 7 %.
    emit d->EMontoComision->textEdited(QStringLiteral("70"));
    d->EMontoComisionExit();
    EXPECT_EQ(d->EPorcComision->GetImporte(), I("7"));

    // A sale: the seller's percentage is the agency's and the invoiced one.
    o.idOperacion = 2;
    o.porcComisionInmo = I("3");
    o.porcComComprador = I("4");
    d = Dialogo("M", o, false);
    // Page 1 holds the fields of a sale and page 0 those of a rent; the operation id decides which
    // one is shown.
    EXPECT_EQ(d->PDetalles->currentIndex(), 1);
    Escribir(d->EPorcVendedor, "2.5");
    d->AAceptarExecute();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Resultado().porcComisionInmo, I("2.5"));
    // The sale page has no separate invoiced percentage in this test, so changing the seller's
    // from 3 to 2,5 has to move both stored values, while the buyer's 4 stays as loaded.
    EXPECT_EQ(d->Resultado().porcComisionFacturable, I("2.5"));
    EXPECT_EQ(d->Resultado().porcComComprador, I("4"));

    // A short-stay rent: the rent page and the price per day.
    o.idOperacion = 8;
    // Id 8 belongs to the rent ids, so it shares page 0 with an ordinary rent and differs by the
    // visible LXDia label.
    d = Dialogo("M", o, false);
    EXPECT_EQ(d->PDetalles->currentIndex(), 0);
    EXPECT_FALSE(d->LXDia->isHidden());
}

// The operation opened to be seen ("D"): a click into each amount, then
// digits, a minus sign, a comma, a paste, Backspace and Delete change
// nothing, neither the amount nor the commissions computed from it.
TEST_F(OperacionDialogoBD, EnDetalleNingunImporteTomaTeclasNiPegado)
{
    ParametrosEmpresa.comisionFacturable = true;
    ParametrosEmpresa.topeFacturableAlq = I("90000");
    TOperacionDeInmueble o;
    o.idOperacion = 1;
    o.idMoneda = 1;
    o.precio = I("100000");
    o.porcComisionInmo = I("6");
    o.porcComisionFacturable = I("5");
    o.topeFacturable = I("110000");
    o.porcComComprador = I("4");
    o.precioCierre = I("95000");
    // Both pages are run with the same operation data, because each one has amount fields the
    // other lacks.
    for (const int operacion : {1, 2}) { // the rent page, then the sale page
        SCOPED_TRACE(operacion == 1 ? "alquiler" : "venta");
        o.idOperacion = operacion;
        auto d = Dialogo("D", o, true);
        d->show();
        d->activateWindow();
        QApplication::setActiveWindow(d.get());
        // A widget has keyboard focus only while its window is active, so the test stops here if
        // the window cannot be activated; the hasFocus() check below would fail for the wrong
        // reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        // Collects each line edit in the dialog, computed ones included, so that a change which
        // spreads from one amount to another is caught as well.
        const QList<QLineEdit *> todos = d->findChildren<QLineEdit *>();
        auto textos = [&] {
            QStringList t;
            for (QLineEdit *e : todos)
                t << e->objectName() + "=" + e->text();
            return t;
        };
        const QStringList antes = textos();
        // Makes sure the snapshot holds the loaded price. Without it, two equally empty snapshots
        // would compare as equal.
        ASSERT_TRUE(antes.contains("EPrecio=100000,00"));
        const QList<TTarvoFloatEdit *> importes =
            operacion == 1 ? QList<TTarvoFloatEdit *>{d->EPrecio, d->EPorcComision, d->EMontoComision,
                                                      d->EPorcFacturable, d->ETopeActual}
                           : QList<TTarvoFloatEdit *>{d->EPrecio, d->EPorcVendedor, d->EPorcComprador,
                                                      d->EPrecioCierre};
        for (TTarvoFloatEdit *e : importes) {
            SCOPED_TRACE(e->objectName().toStdString());
            ASSERT_TRUE(e->isVisible());
            MouseDePrueba::ClicAlFinal(e);
            QCoreApplication::processEvents();
            ASSERT_TRUE(e->hasFocus());
            QTest::keyClicks(e, "5-,");
            // The paste goes through the system clipboard, so the text is put there again before
            // each Ctrl+V.
            QApplication::clipboard()->setText("1234");
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            // Backspace is pressed at the end and Delete at the start, where each has a character
            // it could remove.
            QTest::keyClick(e, Qt::Key_End);
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Home);
            QTest::keyClick(e, Qt::Key_Delete);
            // Moving the focus away runs whatever the field does when it is left, which is where a
            // commission could be worked out again. The snapshot is therefore compared after this
            // step.
            d->PCDetalle->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(textos().join(' ').toStdString(), antes.join(' ').toStdString());
        }
        EXPECT_TRUE(Textos().isEmpty()) << Textos().join('|').toStdString();
    }
}

// The duplicate check must refuse a new operation with a code already in the list, but it must let
// a modified one keep the code it was opened with, although that code is in the list too.
TEST_F(OperacionDialogoBD, OperacionRepetidaSeRechazaAlAgregarYAlCambiarSuCodigo)
{
    TOperacionDeInmueble o;
    o.idOperacion = 1;
    o.idMoneda = 1;
    o.precio = I("1000");
    // A new operation the property already has.
    auto d = Dialogo("A", o, false, {1, 2});
    // The price is typed even though o carries 1000, because a new operation does not start from
    // the price passed in. The last block of this test relies on the same rule.
    Escribir(d->EPrecio, "1000");
    d->AAceptarExecute();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes().last(), QStringLiteral("- La operación ya fue agregada, no puede repetirse."));

    // Modifying keeps its own code; changing it to another one of the property is refused.
    reportes.clear();
    d = Dialogo("M", o, false, {1, 2});
    d->AAceptarExecute();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    d = Dialogo("M", o, false, {1, 2});
    // The code goes from 1 to 2, and both are in the list, so the exemption for its own code no
    // longer applies.
    d->DBLOperacion->SetKeyValue(2);
    d->AAceptarExecute();
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(LineasReportes(), QStringList{QStringLiteral("- La operación ya fue agregada, no puede repetirse.")});

    // The other checks, together.
    reportes.clear();
    d = Dialogo("A", o, false);
    // The currency is cleared explicitly to provoke its message. The price needs no clearing:
    // nothing was typed, and both lines must come out of a single accept, price first.
    d->DBLMoneda->SetKeyValue(QVariant());
    d->AAceptarExecute();
    EXPECT_EQ(LineasReportes(), (QStringList{"- Falta indicar el Precio de la operación.",
                                             "- Falta seleccionar la Moneda."}));
}

// ---------------------------------------------- the editor's operations page

class OperacionesDelInmuebleBD : public BaseInmueblesBD
{
protected:
    // Replaces the user at the operation dialog, so that the editor's commands run from start to
    // end without waiting for input.
    void SetUp() override
    {
        BaseInmueblesBD::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
        // checked here before going on with a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The hook captures this and reads the fixture fields each time the dialog opens, so a
        // test can change them between two commands.
        Modal::Enganchar(QStringLiteral("TFOperacionInmuebleABM"), [this](QDialog &dlg) {
            auto &d = dynamic_cast<TFOperacionInmuebleABM &>(dlg);
            modos << d.Modo();
            // The mode is recorded before this point, so an opening that ends in a cancel still
            // counts. A negative operacion makes the hook cancel.
            if (d.Modo() == QLatin1String("D") || operacion < 0)
                return int(QDialog::Rejected);
            d.DBLOperacion->SetKeyValue(operacion);
            d.EPrecio->SetImporte(I(precio));
            d.EPorcComision->SetImporte(I(porcentaje));
            // The texts are read before accepting, while they still show what the dialog worked
            // out from the price and percentage just set.
            mostrados = {d.EMontoComision->text(), d.ETotalComision->text()};
            d.AAceptarExecute();
            // If the dialog refuses the data it stays unaccepted, and its result passes that on to
            // the editor, which then adds no row.
            return d.result();
        });
    }
    std::unique_ptr<TFInmuebleABM> Editor(const QString &modo, int id)
    {
        auto e = std::make_unique<TFInmuebleABM>();
        e->SetConexion(&con());
        e->Inicializar(modo, id);
        return e;
    }

    // The defaults describe a rent of 999 at 3,5 %, whose commission of 34,965 is rounded to 35 in
    // the grid.
    int operacion = 1;
    const char *precio = "999";
    const char *porcentaje = "3.5";
    QStringList modos;
    QStringList mostrados; // "Monto Comisión" and "Total Comisión" as the dialog showed them
};

// "Agregar" on the operations page: the dialog shows the commission of the
// price typed in cents, the grid in whole units. 442 845,67 x 5 % =
// 22 142,2835: 22142,28 in the dialog, 22 142 in the grid.
TEST_F(OperacionesDelInmuebleBD, ElDialogoMuestraLaComisionEnCentavos)
{
    const int id = Inmueble(Persona(QStringLiteral("Dueño")));
    auto e = Editor("M", id);
    precio = "442845.67";
    porcentaje = "5";
    e->AAgregarOperacionExecute();
    ASSERT_EQ(e->DMInmuebles().qOperaciones.CantidadFilas(), 1);
    EXPECT_EQ(mostrados, (QStringList{"22142,28", "22142,28"}));
    EXPECT_EQ(LeerImporte(e->DMInmuebles().qOperaciones.Valor("MontoComision")), I("22142"));
    // The percentage must be stored as entered. Worked back from the rounded 22 142 it would come
    // out slightly below 5.
    EXPECT_EQ(LeerImporte(e->DMInmuebles().qOperaciones.Valor("porcComisionInmo")), I("5"));
}

// Follows the operations through a save and a second editor, to prove that the commission survives
// the round trip and that changing an operation's code replaces its row.
TEST_F(OperacionesDelInmuebleBD, SeAgreganModificanYGuardanConLaMismaComision)
{
    const int id = Inmueble(Persona(QStringLiteral("Dueño")));
    auto e = Editor("M", id);
    e->AAgregarOperacionExecute();
    ASSERT_EQ(e->DMInmuebles().qOperaciones.CantidadFilas(), 1);
    EXPECT_EQ(LeerImporte(e->DMInmuebles().qOperaciones.Valor("MontoComision")), I("35"));
    EXPECT_EQ(e->DMInmuebles().qOperaciones.Valor("operacion").toString(), QStringLiteral("Alquiler"));
    // The property already offers it: the dialog refuses a second one.
    e->AAgregarOperacionExecute();
    EXPECT_EQ(e->DMInmuebles().qOperaciones.CantidadFilas(), 1);
    operacion = 2;
    precio = "150000";
    porcentaje = "3";
    e->AAgregarOperacionExecute();
    ASSERT_EQ(e->DMInmuebles().qOperaciones.CantidadFilas(), 2);
    EXPECT_TRUE(e->LocalizarOperacion(2));
    EXPECT_FALSE(e->LocalizarOperacion(8));
    e->AAceptarExecute();
    ASSERT_EQ(e->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();

    // Reopened: the same figure, and a modified code keeps one row per operation.
    auto m = Editor("M", id);
    // Also makes operation 1 the current row, which is the one the modify command below edits.
    ASSERT_TRUE(m->LocalizarOperacion(1));
    EXPECT_EQ(LeerImporte(m->DMInmuebles().qOperaciones.Valor("MontoComision")), I("35"));
    // Changing the code from 1 to 8 must leave no row with the old code, so the table ends with 2
    // and 8 and not with three rows.
    operacion = 8;
    precio = "20000";
    m->AModificarOperacionExecute();
    m->AAceptarExecute();
    ASSERT_EQ(m->result(), QDialog::Accepted) << LineasReportes().join('|').toStdString();
    QStringList filas;
    QSqlQuery q = con().Ejecutar("SELECT idOperacion, precio FROM OperacionesDeInmueble WHERE idInmueble = :i"
                                 " ORDER BY idOperacion",
                                 {{"i", id}});
    while (q.next())
        filas << QString("%1:%2").arg(q.value(0).toInt()).arg(LeerImporte(q.value(1)).ATexto(0));
    EXPECT_EQ(filas, (QStringList{"2:150000", "8:20000"}));
}

TEST_F(OperacionesDelInmuebleBD, InmuebleAlquiladoNoCambiaSusOperacionesSalvoDesdeElContrato)
{
    // The tests treat state 3 as a rented property, whose existing operations are closed to the
    // ordinary editor while new ones may still be added.
    const int id = Inmueble(Persona(QStringLiteral("Dueño")), {.idEstado = 3});
    OperacionAlquiler(id, "100000");
    auto e = Editor("M", id);
    EXPECT_TRUE(e->BModificarOperacion->isHidden());
    EXPECT_TRUE(e->BEliminarOperacion->isHidden());
    EXPECT_FALSE(e->BAgregarOperacion->isHidden());
    // The command is run directly, as a shortcut or double click might do, and must not open the
    // dialog even though its button is hidden.
    e->AModificarOperacionExecute();
    EXPECT_TRUE(modos.isEmpty());

    // Mode C opens the editor with the operations unlocked. The dialog itself still runs in mode
    // M, as the recorded mode shows.
    auto c = Editor("C", id);
    EXPECT_FALSE(c->BModificarOperacion->isHidden());
    precio = "120000";
    c->AModificarOperacionExecute();
    EXPECT_EQ(modos, QStringList{QStringLiteral("M")});
    EXPECT_EQ(LeerImporte(c->DMInmuebles().qOperaciones.Valor("precio")), I("120000"));
    // The contract's renegotiation panel closes them again.
    c->PermitirEditarOperaciones(false);
    EXPECT_TRUE(c->BModificarOperacion->isHidden());

    auto d = Editor("D", id);
    EXPECT_FALSE(d->BVerDetalleOperacion->isHidden());
    EXPECT_TRUE(d->BAgregarOperacion->isHidden());
    // Viewing goes through the same dialog in mode D. The hook cancels it, so nothing can be
    // changed from here.
    d->AVerDetalleOperacionInmuebleExecute();
    EXPECT_EQ(modos.last(), QStringLiteral("D"));
}

} // namespace
