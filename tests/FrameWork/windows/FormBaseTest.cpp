/*
 * Checks how the base windows and dialogs behave under the keyboard, the mouse wheel and modal
 * execution, and where they are placed. Small dialogs declared here supply the controls; most
 * tests show one, make it active, send real key events and then look at focus, text, result or
 * recorded messages. The key rules are also checked directly, as a table over the static filter
 * function. Modal runs go through hooks registered by class name, which is why the dialogs hooked
 * under their own names declare Q_OBJECT and the moc output is included at the end.
 */
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "apoyo/ServiciosGrabados.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class FormBaseTest : public VentanasDePrueba
{
protected:
    void TearDown() override
    {
        // The main window a test registers can be a local of its body, already destroyed at this
        // point, so the global pointer must not reach the next test.
        SetFormMenuPrincipal(nullptr);
        VentanasDePrueba::TearDown();
    }
    // Shows the window and makes it the active one, so that focus and short
    // cuts work as on screen.
    static void MostrarActiva(QWidget &w)
    {
        w.show();
        w.activateWindow();
        // Activation can arrive some time after the request, and until then Qt reports no focus
        // widget; without the wait the focus checks would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// A dialog with one control of each kind, in this tab order.
class DialogoDeCampos : public TFDialogoBase
{
    Q_OBJECT
public:
    DialogoDeCampos()
    {
        // The layout hands the controls to the client area, which owns them from then on. Their
        // creation order is also Qt's default tab order, so moving a line here changes where Enter
        // leads.
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(nombre = new QLineEdit);
        l->addWidget(conTag = new QLineEdit);
        // A Tag of 1 keeps the form from putting its Enter filter on the field; FiltroDe then
        // gives Ninguno and Enter stays in the field.
        conTag->setProperty("Tag", 1);
        l->addWidget(memo = new QPlainTextEdit);
        l->addWidget(cantidad = new QSpinBox);
        l->addWidget(opciones = new QComboBox);
        opciones->addItems({"Alquiler", "Venta"});
        l->addWidget(importe = new QLineEdit);
        // Assigned in the constructor, before the form gives its own filter to the remaining
        // fields; that later pass has to respect this one.
        AsignarFiltroTeclas(importe, FiltroTeclas::EnterComoTabDec);
        l->addWidget(ultimo = new QLineEdit);
    }
    QLineEdit *nombre, *conTag, *importe, *ultimo;
    QPlainTextEdit *memo;
    QSpinBox *cantidad;
    QComboBox *opciones;
};

// ---------------------------------------------------------------------------
// Key filters

TEST(FiltrosDeTeclaTest, ReglasDeCadaFiltro)
{
    using F = FiltroTeclas;
    // The null character is the filter's answer for a swallowed key. Any other answer is the
    // character to insert, which can differ from the typed one, as when "." comes back as ",".
    const QChar enter(13), retroceso(8), escape(27), nada;
    struct Caso {
        F filtro;
        QChar tecla;
        const char *texto;
        int cursor;
        QChar esperada;
        // Cases that leave out these two values get -1 and 0, which stand for no selection.
        int selInicio = -1; // the selected part, which the key replaces
        int selLargo = 0;
    };
    // With a selection, picture the text without it first. "12,34" with 2+3 selected leaves "12",
    // so a comma is accepted; with 0+2 selected it leaves ",34", which already has one, so it is
    // refused. Without a selection the caret decides: a digit at 3 in "12,34" would be a third
    // decimal, while at 2 it still belongs to the whole part.
    const Caso casos[] = {
        // Enter is swallowed by all five; EnterComoTab lets every other key pass.
        {F::EnterComoTab, enter, "abc", 3, nada},
        {F::EnterComoTabNum, enter, "", 0, nada},
        {F::EnterComoTabDecNeg, enter, "1", 1, nada},
        {F::EnterComoTab, 'a', "", 0, 'a'},
        {F::EnterComoTab, '-', "", 0, '-'},
        {F::EnterComoTab, '.', "1", 1, '.'},
        // Whole numbers.
        {F::EnterComoTabNum, '5', "12", 2, '5'},
        {F::EnterComoTabNum, 'a', "12", 2, nada},
        {F::EnterComoTabNum, ',', "12", 2, nada},
        {F::EnterComoTabNum, '-', "", 0, nada},
        {F::EnterComoTabNum, retroceso, "12", 2, retroceso},
        {F::EnterComoTabNum, escape, "12", 2, escape},
        {F::EnterComoTabNumNeg, '-', "", 0, '-'},
        {F::EnterComoTabNumNeg, '-', "12", 0, '-'},
        {F::EnterComoTabNumNeg, '-', "12", 1, nada},
        {F::EnterComoTabNumNeg, '-', "-12", 0, nada},
        {F::EnterComoTabNumNeg, '7', "-1", 2, '7'},
        // Decimals: "." and "," become the separator, once.
        {F::EnterComoTabDec, ',', "12", 2, ','},
        {F::EnterComoTabDec, '.', "12", 2, ','},
        {F::EnterComoTabDec, '.', "12,3", 4, nada},
        {F::EnterComoTabDec, ',', "12,3", 1, nada},
        // At most two decimals, counted only with the caret after the separator.
        {F::EnterComoTabDec, '5', "12,3", 4, '5'},
        {F::EnterComoTabDec, '5', "12,34", 5, nada},
        {F::EnterComoTabDec, '5', "12,34", 3, nada},
        {F::EnterComoTabDec, '5', "12,34", 2, '5'},
        {F::EnterComoTabDec, '5', "12,34", 0, '5'},
        {F::EnterComoTabDec, '5', "12,", 3, '5'},
        {F::EnterComoTabDec, '-', "", 0, nada},
        {F::EnterComoTabDec, 'x', "1", 1, nada},
        {F::EnterComoTabDec, retroceso, "12,34", 5, retroceso},
        {F::EnterComoTabDec, escape, "12,34", 5, escape},
        {F::EnterComoTabDecNeg, '-', "12,5", 0, '-'},
        {F::EnterComoTabDecNeg, '-', "-12", 0, nada},
        {F::EnterComoTabDecNeg, '-', "1", 1, nada},
        {F::EnterComoTabDecNeg, '.', "-1", 2, ','},
        // The typed key replaces the selection: the rules judge what is left.
        {F::EnterComoTabDec, '9', "136500,00", 9, '9', 0, 9},
        {F::EnterComoTabDec, '9', "12,34", 5, '9', 4, 1},
        {F::EnterComoTabDec, '9', "12,34", 5, '9', 0, 1},
        {F::EnterComoTabDec, ',', "12,34", 5, ',', 2, 3},
        {F::EnterComoTabDec, ',', "12,34", 2, nada, 0, 2},
        {F::EnterComoTabNumNeg, '-', "-12", 3, '-', 0, 3},
        {F::EnterComoTabNumNeg, '-', "-12", 1, '-', 0, 1},
        {F::EnterComoTabDecNeg, '-', "5,00", 4, '-', 0, 4},
        {F::EnterComoTabNum, '4', "987", 3, '4', 0, 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("filtro %1, tecla %2, texto \"%3\", cursor %4, selección %5+%6")
                         .arg(int(c.filtro))
                         .arg(c.tecla.unicode())
                         .arg(c.texto)
                         .arg(c.cursor)
                         .arg(c.selInicio)
                         .arg(c.selLargo)
                         .toStdString());
        // The separator is passed in, so the table does not depend on the locale. The check after
        // the loop covers the one the forms find for themselves.
        EXPECT_EQ(TFFormBase::FiltrarTecla(c.filtro, c.tecla, c.texto, c.cursor, c.selInicio, c.selLargo,
                                           QLatin1Char(',')),
                  c.esperada);
    }
    EXPECT_EQ(TFFormBase::SeparadorDecimal(), QLatin1Char(','));
}

TEST_F(FormBaseTest, EnterPasaAlCampoSiguienteSalvoEnMemosYCamposConTag)
{
    DialogoDeCampos d;
    MostrarActiva(d);
    struct Caso {
        QWidget *origen;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        QWidget *destino;
    };
    // Where origin and destination are the same, the focus has to stay. The last field is not used
    // as an origin here, because Enter on it runs the default button and would close a dialog that
    // accepts.
    const Caso casos[] = {
        {d.nombre, Qt::Key_Return, Qt::NoModifier, d.conTag},
        {d.nombre, Qt::Key_Enter, Qt::KeypadModifier, d.conTag},
        {d.conTag, Qt::Key_Return, Qt::NoModifier, d.conTag},
        {d.memo, Qt::Key_Return, Qt::NoModifier, d.memo},
        {d.cantidad, Qt::Key_Return, Qt::NoModifier, d.opciones},
        {d.opciones, Qt::Key_Return, Qt::NoModifier, d.importe},
        {d.importe, Qt::Key_Return, Qt::NoModifier, d.ultimo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.origen->metaObject()->className());
        c.origen->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.origen);
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.modificadores);
        EXPECT_EQ(QApplication::focusWidget(), c.destino);
    }
    // The one Enter sent to the memo went in as a line break, and none of the keys closed the
    // dialog.
    EXPECT_EQ(d.memo->toPlainText(), "\n");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(FormBaseTest, LosCamposQueElFormularioFiltraConservanSuFiltro)
{
    DialogoDeCampos d;
    // Polishing the window is enough for the filters to be handed out, so this test needs neither
    // to show it nor to wait for it.
    d.ensurePolished();
    EXPECT_EQ(TFFormBase::FiltroDe(d.nombre), FiltroTeclas::EnterComoTab);
    EXPECT_EQ(TFFormBase::FiltroDe(d.cantidad), FiltroTeclas::EnterComoTab);
    EXPECT_EQ(TFFormBase::FiltroDe(d.opciones), FiltroTeclas::EnterComoTab);
    EXPECT_EQ(TFFormBase::FiltroDe(d.importe), FiltroTeclas::EnterComoTabDec);
    EXPECT_EQ(TFFormBase::FiltroDe(d.conTag), FiltroTeclas::Ninguno);
    EXPECT_EQ(TFFormBase::FiltroDe(d.memo), FiltroTeclas::Ninguno);
}

TEST_F(FormBaseTest, ElImporteAceptaUnaComaYDosDecimales)
{
    DialogoDeCampos d;
    MostrarActiva(d);
    d.importe->setFocus();
    // The point turns into a comma, 3 and 4 fill the two decimals and the 5 is swallowed, which
    // leaves "12,34".
    QTest::keyClicks(d.importe, "12.345");
    EXPECT_EQ(d.importe->text(), "12,34");
    QTest::keyClick(d.importe, ',');
    QTest::keyClick(d.importe, '-');
    QTest::keyClick(d.importe, 'a');
    EXPECT_EQ(d.importe->text(), "12,34");
    // A selected text is replaced by what is typed.
    d.importe->selectAll();
    QTest::keyClick(d.importe, '7');
    EXPECT_EQ(d.importe->text(), "7");
    QTest::keyClicks(d.importe, ",34");
    EXPECT_EQ(d.importe->text(), "7,34");
    // Only the 7 of "7,34" is selected: the 1 replaces it, giving "1,34", and the 2 goes in after
    // it, before the comma.
    d.importe->setSelection(0, 1);
    QTest::keyClicks(d.importe, "12");
    EXPECT_EQ(d.importe->text(), "12,34");
    // Before the separator digits are always accepted.
    d.importe->setCursorPosition(0);
    QTest::keyClick(d.importe, '9');
    EXPECT_EQ(d.importe->text(), "912,34");
    QTest::keyClick(d.importe, Qt::Key_Backspace);
    EXPECT_EQ(d.importe->text(), "12,34");
}

// The numeric and date fields of the kit as the windows bind them: an amount
// with the amount filter (the payment's "Pagado:"), an amount that takes
// negatives, plain edits with the amount filters without and with sign, a
// quantity and a date.
class DialogoDeImportes : public TFDialogoBase
{
    Q_OBJECT
public:
    DialogoDeImportes()
    {
        auto *l = new QVBoxLayout(AreaCliente());
        // Somewhere to park the focus, so that a test can leave a field and enter it again.
        l->addWidget(otro = new QLineEdit);
        l->addWidget(pagado = new TTarvoFloatEdit);
        AsignarFiltroTeclas(pagado, FiltroTeclas::EnterComoTabDec);
        l->addWidget(ajuste = new TTarvoFloatEdit);
        // A minimum below zero is what lets this field take a minus sign; pagado keeps its default
        // minimum and refuses it.
        ajuste->SetMin(-99999999);
        l->addWidget(importe = new QLineEdit);
        AsignarFiltroTeclas(importe, FiltroTeclas::EnterComoTabDec);
        l->addWidget(saldo = new QLineEdit);
        AsignarFiltroTeclas(saldo, FiltroTeclas::EnterComoTabDecNeg);
        l->addWidget(cantidad = new TTarvoSpinEdit);
        // With 1 as the lowest value the quantity takes no negatives either, so a minus has to
        // bring up the warning.
        cantidad->setRange(1, 999999);
        l->addWidget(fecha = new TEdicionFecha(QDate(2024, 3, 15)));
    }
    QLineEdit *otro, *importe, *saldo;
    TTarvoFloatEdit *pagado, *ajuste;
    TTarvoSpinEdit *cantidad;
    TEdicionFecha *fecha;
};

// What is typed replaces the selected text in every numeric and date field;
// the caret in the middle, a second decimal separator, a minus sign and a
// paste. A minus sign is never dropped without a word: a field that takes no
// negatives says so, one that takes them makes the number negative.
TEST_F(FormBaseTest, LoTecleadoReemplazaLaSeleccionEnLosCamposNumericosYDeFecha)
{
    DialogoDeImportes d;
    MostrarActiva(d);
    enum Campo { Pagado, Ajuste, Importe, Saldo, Cantidad, Fecha };
    auto control = [&](Campo c) -> QWidget * {
        switch (c) {
        case Pagado: return d.pagado;
        case Ajuste: return d.ajuste;
        case Importe: return d.importe;
        case Saldo: return d.saldo;
        case Cantidad: return d.cantidad;
        case Fecha: return d.fecha;
        }
        return nullptr;
    };
    // The field may be a line edit itself or hold one inside, as spin boxes and date fields do.
    // Finding the inner one lets the cases set and read text and selection alike.
    auto edicion = [&](Campo c) {
        QWidget *w = control(c);
        auto *le = qobject_cast<QLineEdit *>(w);
        return le ? le : w->findChild<QLineEdit *>();
    };
    struct Caso {
        const char *descripcion;
        Campo campo;
        const char *inicial;
        int selInicio; // with selLargo 0, the caret
        int selLargo;
        const char *tecleado;
        const char *pegado; // pasted after typing (nullptr: nothing)
        const char *esperado;
        bool avisoNegativo;
    };
    // Some cases take two steps. Typing "-500" over a selected "136500,00" first refuses the minus
    // with a warning and leaves the selection, then "500" replaces it. In "12,5" the second comma
    // is dropped and the 3 goes in, giving "12,53". Where negatives are allowed, a minus typed at
    // the end of "500" still goes to the front, and a second one leaves "-500" as it is.
    const Caso casos[] = {
        {"amount selected whole", Pagado, "136500,00", 0, 9, "90000", nullptr, "90000", false},
        {"amount caret in the middle", Pagado, "1365,00", 2, 0, "9", nullptr, "13965,00", false},
        {"amount separator twice", Pagado, "12,5", 4, 0, ",3", nullptr, "12,53", false},
        {"amount decimals selected", Pagado, "12,34", 3, 2, "9", nullptr, "12,9", false},
        {"amount separator selected", Pagado, "12,34", 2, 3, ".5", nullptr, "12,5", false},
        // Read as written here, and shown as the field writes it.
        {"amount pasted over the selection", Pagado, "136500,00", 0, 9, "", "90.000,50", "90000,50", false},
        {"plain amount selected whole", Importe, "136500,00", 0, 9, "90000", nullptr, "90000", false},
        {"plain amount caret in the middle", Importe, "12,34", 1, 0, "9", nullptr, "192,34", false},
        {"plain amount separator twice", Importe, "12,3", 4, 0, ",4", nullptr, "12,34", false},
        {"plain amount pasted over the selection", Importe, "12,34", 0, 5, "", "7", "7", false},
        {"signed amount selected whole", Saldo, "-12", 0, 3, "-5", nullptr, "-5", false},
        {"quantity selected whole", Cantidad, "1", 0, 1, "25", nullptr, "25", false},
        {"date selected whole", Fecha, "15/03/2024", 0, 10, "01112026", nullptr, "01/11/2026", false},
        {"date caret in the middle", Fecha, "15/03/2024", 4, 0, "01112026", nullptr, "01/11/2026", false},
        // A minus sign.
        {"minus into an amount without negatives", Pagado, "500,00", 0, 0, "-", nullptr, "500,00", true},
        {"minus typed over a selected amount", Pagado, "136500,00", 0, 9, "-500", nullptr, "500", true},
        {"negative pasted into an amount without negatives", Pagado, "136500,00", 0, 9, "", "-500", "136500,00",
         true},
        {"minus after an amount that takes negatives", Ajuste, "500", 3, 0, "-", nullptr, "-500", false},
        {"minus into a negative amount", Ajuste, "-500", 4, 0, "-", nullptr, "-500", false},
        {"negative pasted into an amount that takes negatives", Ajuste, "0,00", 0, 4, "", "-500", "-500", false},
        {"minus into a plain amount without negatives", Importe, "500", 3, 0, "-", nullptr, "500", true},
        {"minus after a plain signed amount", Saldo, "500", 3, 0, "-", nullptr, "-500", false},
        {"minus into a quantity", Cantidad, "1", 0, 1, "-10", nullptr, "10", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descripcion);
        // Each case enters its field from another one. Running the pending events lets whatever
        // the last case left queued finish before the new text is set.
        d.otro->setFocus();
        QCoreApplication::processEvents();
        QWidget *w = control(c.campo);
        QLineEdit *le = edicion(c.campo);
        // Quantity and date are set through their own setters, so that the value and the text
        // shown agree from the start.
        if (c.campo == Cantidad)
            d.cantidad->setValue(QString::fromLatin1(c.inicial).toInt());
        else if (c.campo == Fecha)
            d.fecha->setDate(QDate::fromString(QString::fromLatin1(c.inicial), "dd/MM/yyyy"));
        else
            le->setText(QString::fromLatin1(c.inicial));
        w->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
        mensajes.clear();
        // Done after the focus is in, since entering a field may move the caret or change the
        // selection.
        if (c.selLargo > 0)
            le->setSelection(c.selInicio, c.selLargo);
        else
            le->setCursorPosition(c.selInicio);
        QTest::keyClicks(w, QString::fromLatin1(c.tecleado));
        if (c.pegado) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pegado));
            QTest::keySequence(w, QKeySequence::Paste);
        }
        // The date is compared by its value, so a field that showed the right text but kept the
        // old date would fail.
        const QString texto =
            c.campo == Fecha ? d.fecha->date().toString("dd/MM/yyyy") : le->text();
        EXPECT_EQ(texto, QString::fromLatin1(c.esperado));
        // Counts just this warning, whatever else was recorded; each match adds 1. It has to
        // appear once where a minus is refused and not at all elsewhere.
        int avisos = 0;
        for (const MensajeGrabado &m : mensajes)
            avisos += m.texto == QString::fromUtf8("Este campo no admite valores negativos.");
        EXPECT_EQ(avisos, c.avisoNegativo ? 1 : 0);
    }
    // What was typed is what the amount gives.
    d.pagado->setText("136500,00");
    d.pagado->setFocus();
    d.pagado->selectAll();
    QTest::keyClicks(d.pagado, "90000");
    // Leaving the field is what completes the text: "90000" becomes "90000,00". The cases above
    // read it with the focus still inside, without the decimals.
    d.otro->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.pagado->text(), "90000,00");
    EXPECT_EQ(d.pagado->GetImporte(), Importe::DesdeEntero(90000));
}

// ---------------------------------------------------------------------------
// Esc

TEST_F(FormBaseTest, EscCierraElDialogoConCancelar)
{
    for (FiltroTeclas filtro : {FiltroTeclas::EnterComoTab, FiltroTeclas::EnterComoTabNum}) {
        DialogoDeCampos d;
        d.AsignarFiltroTeclas(d.nombre, filtro);
        MostrarActiva(d);
        // Starts from a value no button gives, so Cancelar afterwards can only come from the Esc
        // key and not from the initial result.
        d.setResult(-1);
        d.nombre->setFocus();
        QTest::keyClick(d.nombre, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), ResultadoModal::Cancelar);
    }
}

TEST_F(FormBaseTest, SinElAtajoEscNoCierraLaVentana)
{
    TFFormBaseMDI lista;
    // With Esc taken off the close action, nothing else in the window may treat the key as a
    // request to close, not even with the focus in a text field.
    lista.ACerrrar->setShortcut(QKeySequence());
    auto *l = new QVBoxLayout(lista.AreaCliente());
    auto *buscar = new QLineEdit;
    l->addWidget(buscar);
    MostrarActiva(lista);
    buscar->setFocus();
    QTest::keyClick(buscar, Qt::Key_Escape);
    EXPECT_TRUE(lista.isVisible());
    EXPECT_TRUE(buscar->isVisible());
}

// ---------------------------------------------------------------------------
// Dialog results

class DialogoQueGuarda : public TFDialogoBase
{
    Q_OBJECT
public:
    int guardados = 0;
    void AAceptarExecute() override
    {
        // The count tells a run of this method from a dialog that merely closed; done is what sets
        // OK and closes.
        ++guardados;
        done(ResultadoModal::OK);
    }
};

TEST_F(FormBaseTest, SoloUnAceptarPropioDevuelveOK)
{
    // The base dialog's own Aceptar saves nothing, so running it must not be reported as OK. A
    // descendant earns that result by overriding AAceptarExecute and calling done.
    Modal::Enganchar("TFDialogoBase", [](QDialog &d) {
        auto &dialogo = static_cast<TFDialogoBase &>(d);
        dialogo.AAceptar->trigger();
        return d.result();
    });
    TFDialogoBase base;
    EXPECT_EQ(Modal::Ejecutar(base), ResultadoModal::Cancelar);

    Modal::Enganchar("DialogoQueGuarda", [](QDialog &d) {
        static_cast<TFDialogoBase &>(d).TB_Aceptar->click();
        return d.result();
    });
    DialogoQueGuarda propio;
    EXPECT_EQ(Modal::Ejecutar(propio), ResultadoModal::OK);
    EXPECT_EQ(propio.guardados, 1);

    Modal::Enganchar("DialogoQueGuarda", [](QDialog &d) {
        auto &dialogo = static_cast<TFDialogoBase &>(d);
        dialogo.ACancelar->trigger();
        return d.result();
    });
    // The same dialog object runs again after an OK. Cancelling has to give Cancelar, not the
    // result left from before, and guardados stays at 1 because nothing was saved this time.
    EXPECT_EQ(Modal::Ejecutar(propio), ResultadoModal::Cancelar);
    EXPECT_EQ(propio.guardados, 1);
}

// A dialog with fields: Enter moves from field to field; on the last field,
// and where no field takes it (a check box), it runs "Aceptar", or "Cerrar"
// in the read-only presentation, or "Cancelar" when that is the only button. A field that keeps Enter for itself (Tag)
// and a disabled "Aceptar" run nothing.
class FormularioQueGuarda : public DialogoQueGuarda
{
    Q_OBJECT
public:
    FormularioQueGuarda()
    {
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(primero = new QLineEdit);
        l->addWidget(conTag = new QLineEdit);
        conTag->setProperty("Tag", 1);
        l->addWidget(marca = new QCheckBox("Depositado"));
        l->addWidget(ultimo = new QLineEdit);
    }
    QLineEdit *primero, *conTag, *ultimo;
    QCheckBox *marca;
};

TEST_F(FormBaseTest, EnterEnElUltimoCampoOFueraDeLosCamposEsElBotonPorDefecto)
{
    enum class Antes { Nada, SoloLectura, AceptarInhabilitado, SoloCerrar };
    using Campo = QWidget *(*)(FormularioQueGuarda &);
    // The cases name their fields through functions because each one builds its own dialog: the
    // widgets do not exist yet when the table is written.
    const Campo primero = [](FormularioQueGuarda &f) -> QWidget * { return f.primero; };
    const Campo conTag = [](FormularioQueGuarda &f) -> QWidget * { return f.conTag; };
    const Campo marca = [](FormularioQueGuarda &f) -> QWidget * { return f.marca; };
    const Campo ultimo = [](FormularioQueGuarda &f) -> QWidget * { return f.ultimo; };
    struct Caso {
        const char *descripcion;
        Antes antes;
        Campo origen;
        int guardados;
        bool visible;
        Campo foco; // where the focus is left (nullptr: the dialog closed)
    };
    const Caso casos[] = {
        {"a field moves on", Antes::Nada, primero, 0, true, conTag},
        {"a field keeping Enter", Antes::Nada, conTag, 0, true, conTag},
        {"a check box", Antes::Nada, marca, 1, false, nullptr},
        {"the last field", Antes::Nada, ultimo, 1, false, nullptr},
        {"read-only presentation", Antes::SoloLectura, marca, 0, false, nullptr},
        {"Cancelar as the only button", Antes::SoloCerrar, marca, 0, false, nullptr},
        {"Aceptar disabled: round to the first field", Antes::AceptarInhabilitado, ultimo, 0, true, primero},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descripcion);
        // A new dialog for each case, since several of them close it and others change its
        // buttons.
        FormularioQueGuarda d;
        if (c.antes == Antes::SoloLectura)
            d.MostrarSoloLectura(true);
        if (c.antes == Antes::AceptarInhabilitado)
            d.AAceptar->setEnabled(false);
        if (c.antes == Antes::SoloCerrar)
            d.AAceptar->setVisible(false);
        MostrarActiva(d);
        d.setResult(-1);
        QWidget *origen = c.origen(d);
        origen->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), origen);
        QTest::keyClick(origen, Qt::Key_Return);
        EXPECT_EQ(d.guardados, c.guardados);
        EXPECT_EQ(d.isVisible(), c.visible);
        // Once the dialog has closed there is no focus worth checking, so those cases carry a null
        // function here.
        if (c.foco)
            EXPECT_EQ(QApplication::focusWidget(), c.foco(d));
        // These two close with no save, so the result is what shows that Cerrar or Cancelar ran:
        // it goes from -1 to Cancelar.
        if (c.antes == Antes::SoloLectura || c.antes == Antes::SoloCerrar)
            EXPECT_EQ(d.result(), ResultadoModal::Cancelar);
    }
}

// The message window closes with Enter from its (read-only) text; a memo
// that is written in keeps Enter for its new lines.
TEST_F(FormBaseTest, EnterCierraLaVentanaDeMensajesPeroNoSaleDeUnMemo)
{
    TFMensajes m;
    m.AgregarLineas({"- Falta indicar el nombre."}, true);
    MostrarActiva(m);
    m.Memo1->setFocus();
    QTest::keyClick(m.Memo1, Qt::Key_Return);
    EXPECT_FALSE(m.isVisible());

    FormularioQueGuarda d;
    auto *memo = new QPlainTextEdit;
    // Added before the window is shown, because the form goes over its controls when it is
    // polished; a memo added later would not be covered by that pass.
    d.AreaCliente()->layout()->addWidget(memo);
    MostrarActiva(d);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.guardados, 0);
    EXPECT_EQ(memo->toPlainText(), "\n");
}

TEST_F(FormBaseTest, ElGanchoVeLaVentanaTerminada)
{
    bool visto = false;
    // The filters are in place only after the form has prepared itself, so finding one here shows
    // that the preparation comes before the hook. The visto flag makes the test fail if the hook
    // is not called at all, in which case the check inside would be skipped in silence.
    Modal::Enganchar("DialogoDeCampos", [&](QDialog &d) {
        auto &dialogo = static_cast<DialogoDeCampos &>(d);
        EXPECT_EQ(TFFormBase::FiltroDe(dialogo.ultimo), FiltroTeclas::EnterComoTab);
        visto = true;
        return int(ResultadoModal::Cancelar);
    });
    DialogoDeCampos d;
    Modal::Ejecutar(d);
    EXPECT_TRUE(visto);
}

TEST_F(FormBaseTest, TrasElIngresoLosDialogosLlevanElNombreDeLaInmobiliaria)
{
    QString titulo;
    // One hook serves both runs below: it stays registered after the first and writes the title
    // again in the second.
    Modal::Enganchar("TFMensajes", [&](QDialog &d) {
        titulo = d.windowTitle();
        return int(ResultadoModal::Cancelar);
    });
    {
        // With no company signed in, the dialog keeps its own title. The second half uses a new
        // dialog, prepared once the company is set.
        TFMensajes antes;
        Modal::Ejecutar(antes);
        EXPECT_EQ(titulo, "¡Atención!");
    }
    auto empresa = std::make_shared<TEmpresa>();
    empresa->idEmpresa = 3;
    empresa->Nombre = "Inmobiliaria del Sur";
    EmpresaActual = empresa;
    TFMensajes despues;
    Modal::Ejecutar(despues);
    EXPECT_EQ(titulo, "Inmobiliaria del Sur");
}

TEST_F(FormBaseTest, SoloLecturaCambiaAceptarYCancelarPorCerrar)
{
    TFDialogoBase d;
    d.MostrarSoloLectura(true);
    MostrarActiva(d);
    EXPECT_FALSE(d.TB_Aceptar->isVisible());
    EXPECT_FALSE(d.TB_Cancelar->isVisible());
    // TB_Cerrar() gives a pointer that can be null, so this has to stop the test before the button
    // is used.
    ASSERT_TRUE(d.TB_Cerrar());
    EXPECT_TRUE(d.TB_Cerrar()->isVisible());
    // Being disabled or being hidden is enough, as long as Aceptar cannot be run from this
    // presentation.
    EXPECT_FALSE(d.AAceptar->isEnabled() && d.AAceptar->isVisible());
    d.TB_Cerrar()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), ResultadoModal::Cancelar);
}

// ---------------------------------------------------------------------------
// Messages of the window

TEST_F(FormBaseTest, CajasDeMensajeDeLaVentana)
{
    TFFormBase v;
    EXPECT_EQ(v.MensajeInformacion("Se guardó."), 1);
    respuesta = ServicioMensajes::No;
    // A new recorder is put in for each answer, and they write to the same list, so the messages
    // pile up over the whole test. The numeric results follow the answer: No gives 7 and Si gives
    // 6.
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    EXPECT_EQ(v.MensajeConfirmacion("¿Desea eliminar?"), 7);
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    EXPECT_EQ(v.MensajeConfirmacion("¿Desea eliminar?"), 6);
    EXPECT_EQ(v.MensajeAdvertencia("Cuidado."), 1);
    // The four are the information, the two questions and the warning, in that order, which is why
    // the warning is at index 3.
    ASSERT_EQ(mensajes.size(), 4u);
    EXPECT_EQ(mensajes[0].tipo, ServicioMensajes::Tipo::Informacion);
    EXPECT_EQ(mensajes[1].tipo, ServicioMensajes::Tipo::Pregunta);
    EXPECT_EQ(mensajes[3].tipo, ServicioMensajes::Tipo::Advertencia);
}

// ---------------------------------------------------------------------------
// Mouse wheel

TEST_F(FormBaseTest, LaRuedaMueveLaFilaDeLaGrillaConElFoco)
{
    TFFormBase v;
    auto *l = new QVBoxLayout(v.AreaCliente());
    auto *grilla = new QTableWidget(6, 1);
    l->addWidget(grilla);
    MostrarActiva(v);
    grilla->setFocus();
    grilla->setCurrentCell(2, 0);

    // Sends the event straight to the viewport, where a table receives the wheel. A positive
    // vertical angle turns away from the user and moves up.
    auto girar = [&](QPoint angulo) {
        const QPointF centro = grilla->viewport()->rect().center();
        QWheelEvent rueda(centro, grilla->viewport()->mapToGlobal(centro), QPoint(), angulo, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grilla->viewport(), &rueda);
    };
    girar({0, 120});
    EXPECT_EQ(grilla->currentRow(), 1);
    girar({0, -240});
    EXPECT_EQ(grilla->currentRow(), 3);
    // One notch is 120 units, so half a notch moves nothing but has to be remembered: the second
    // -60 completes it and the row goes from 3 to 4. Before that, +120 went from row 2 to 1 and
    // -240 from 1 to 3.
    girar({0, -60});
    EXPECT_EQ(grilla->currentRow(), 3);
    girar({0, -60});
    EXPECT_EQ(grilla->currentRow(), 4);
    // Sideways scrolling is not a row movement.
    girar({120, 0});
    EXPECT_EQ(grilla->currentRow(), 4);
}

// ---------------------------------------------------------------------------
// Placement and document windows

TEST(DialogoBaseMDITest, PosicionSobreElAreaDeTrabajo)
{
    QWidget principal;
    principal.move(100, 50);
    // The panels are found by object name among the children of the main window, which owns and
    // deletes them.
    auto panel = [&](const char *nombre, QSize tamano) {
        auto *w = new QWidget(&principal);
        w->setObjectName(nombre);
        w->resize(tamano);
    };
    QPoint p;
    EXPECT_FALSE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(nullptr, {300, 200}, p));
    panel("PAccesosDirectos", {181, 10});
    panel("PVentanasMDI", {801, 601});
    // Panel16 does not exist yet, and with one panel missing no position is given.
    EXPECT_FALSE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(&principal, {300, 200}, p));
    panel("Panel16", {10, 41});
    ASSERT_TRUE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(&principal, {301, 201}, p));
    // The dialog is centred on PVentanasMDI, with odd sizes halved downwards. Across: 100 + 181 +
    // 400 - 150 + 3 = 534; down: 50 + 41 + 300 - 100 + 10 = 301. PAccesosDirectos counts only by
    // its width and Panel16 only by its height.
    EXPECT_EQ(p, QPoint(100 + 181 + 400 - 150 + 3, 50 + 41 + 300 - 100 + 10));
}

// Stands in for the main window and records the notices a document window sends it: how many were
// closed and which titles became active.
class PrincipalDePrueba : public QWidget, public IVentanaPrincipal
{
public:
    void VentanaMDICerrada() override { ++cerradas; }
    void SetPantallaActiva(const QString &titulo) override { activas << titulo; }
    int cerradas = 0;
    QStringList activas;
};

TEST_F(FormBaseTest, LaVentanaDelAreaDeTrabajoAvisaActivacionYCierre)
{
    PrincipalDePrueba principal;
    // Registered before the document window is created, so that its notices have somewhere to go;
    // TearDown takes it out again.
    SetFormMenuPrincipal(&principal);
    auto *l = new QVBoxLayout(&principal);
    auto *area = new QMdiArea;
    l->addWidget(area);
    principal.resize(800, 600);
    MostrarActiva(principal);

    // The QPointer becomes null when Qt deletes the window, which lets the test check the deletion
    // without touching a dead object.
    QPointer<TFFormBaseMDI> lista = new TFFormBaseMDI;
    lista->setWindowTitle("Listado de Inmuebles");
    EXPECT_EQ(lista->GetNombreListado(), "Listado de ");
    // The area wraps the list in a subwindow and owns it from here on, so the test does not delete
    // it.
    QMdiSubWindow *sub = area->addSubWindow(lista);
    sub->show();
    area->setActiveSubWindow(sub);
    EXPECT_TRUE(sub->isMaximized());
    // Looks for the title among the notices instead of comparing the whole list, since showing and
    // activating may each report it.
    EXPECT_TRUE(principal.activas.contains("Listado de Inmuebles"));

    lista->ACerrrarExecute();
    // Closing leaves the deletion for later, and no event loop is running here to carry it out.
    // Sending the deferred deletes by hand makes it happen before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.cerradas, 1);
    EXPECT_TRUE(lista.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}
}

#include "FormBaseTest.moc"
