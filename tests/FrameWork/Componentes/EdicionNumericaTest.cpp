/*
 * Checks the numeric edits at three levels: the key rule as a plain function, the text a control
 * shows for keys and values, and what happens when the focus leaves it. The key table calls
 * ReglaTecla without a widget and turns the result into text through aplicar; the other tests
 * drive TTarvoFloatEdit and read its text, selection and background. Messages shown by a control
 * collect in mensajes, which comes from PruebaComponentes, so a test that provokes several either
 * clears it or counts upwards. The tests on leaving need an active window and go through entrarCon
 * and salirA, which run Procesar after moving the focus.
 */
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/FlEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <limits>

namespace {

using Accion = ResultadoTecla::Accion;

// The text after applying the rule's result the way the edit does.
QString aplicar(const ResultadoTecla &r, const QString &texto, int cursor, int selInicio, int selLargo)
{
    switch (r.accion) {
    case Accion::Aceptar: {
        QString t = texto;
        // With a selection the text goes in at its start, because the cursor may stand at its end:
        // "12,34" with cursor 5 and the 4 selected at 4 loses that digit and takes the 9 at 4,
        // giving "12,39".
        const int inicio = selLargo > 0 ? selInicio : cursor;
        if (selLargo > 0)
            t.remove(inicio, selLargo);
        // The rule's character is inserted, not the key: "." typed after "12" has to come back as
        // ",".
        t.insert(inicio, r.caracter);
        return t;
    }
    case Accion::Reemplazar:
        return r.texto;
    // Rechazar and Pasar both leave the text alone, so those rows repeat the initial text as their
    // result.
    default:
        return texto;
    }
}

}

// ------------------------------------------------------------------- keys

TEST(ReglaTeclaNumerica, CadaCaracterSegunTextoSeleccionYLimites)
{
    const double negativo = -99999999;
    // No selection is written as start -1 and length 0, the way QLineEdit reports it. The last
    // field has a default so that only the rows refused with the notice need to give it.
    struct Caso {
        const char *descripcion;
        const char *texto;
        int cursor;
        int selInicio;
        int selLargo;
        char tecla;
        int digits;
        double minimo;
        Accion accion;
        const char *resultado;
        bool avisoNegativo = false; // refused with TextoNoAdmiteNegativos
    };
    // The rule judges the text the key would leave, not the key alone. A separator at 1 in "1234"
    // would make "1,234", three decimals with Digits 2, so it is refused; a minus over the "23" of
    // "1234" first drops the selection and then goes in front, giving "-14".
    const Caso casos[] = {
        {"digit at the end", "12", 2, -1, 0, '3', 2, 0, Accion::Aceptar, "123"},
        {"point becomes the separator", "12", 2, -1, 0, '.', 2, 0, Accion::Aceptar, "12,"},
        {"letter", "12", 2, -1, 0, 'a', 2, 0, Accion::Rechazar, "12"},
        {"blank", "12", 2, -1, 0, ' ', 2, 0, Accion::Rechazar, "12"},
        {"second separator", "12,5", 4, -1, 0, ',', 2, 0, Accion::Rechazar, "12,5"},
        {"separator replacing the one selected", "12,3", 4, 2, 2, '.', 2, 0, Accion::Aceptar, "12,"},
        {"separator with Digits 0", "12", 2, -1, 0, ',', 0, 0, Accion::Rechazar, "12"},
        {"separator leaving too many decimals", "1234", 1, -1, 0, ',', 2, 0, Accion::Rechazar, "1234"},
        {"third decimal", "12,34", 5, -1, 0, '5', 2, 0, Accion::Rechazar, "12,34"},
        {"selected decimal replaced", "12,34", 5, 4, 1, '9', 2, 0, Accion::Aceptar, "12,39"},
        {"digit before the separator", "12,34", 0, -1, 0, '1', 2, 0, Accion::Aceptar, "112,34"},
        {"minus with Min 0", "12", 0, -1, 0, '-', 2, 0, Accion::Rechazar, "12", true},
        {"minus over the selection with Min 0", "12", 2, 0, 2, '-', 2, 0, Accion::Rechazar, "12", true},
        {"minus first with negative Min", "12", 0, -1, 0, '-', 2, negativo, Accion::Aceptar, "-12"},
        // Typed after the start, the minus makes the number negative.
        {"minus not first", "12", 1, -1, 0, '-', 2, negativo, Accion::Reemplazar, "-12"},
        {"minus at the end", "12,5", 4, -1, 0, '-', 2, negativo, Accion::Reemplazar, "-12,5"},
        {"minus over a selected part", "1234", 3, 1, 2, '-', 2, negativo, Accion::Reemplazar, "-14"},
        {"second minus", "-12", 0, -1, 0, '-', 2, negativo, Accion::Rechazar, "-12"},
        {"minus into a negative number", "-12", 3, -1, 0, '-', 2, negativo, Accion::Rechazar, "-12"},
        {"minus over the whole text", "-12", 3, 0, 3, '-', 2, negativo, Accion::Reemplazar, "-0"},
        {"minus into an empty edit", "", 0, -1, 0, '-', 2, negativo, Accion::Reemplazar, "-0"},
        {"separator into an empty edit", "", 0, -1, 0, ',', 2, 0, Accion::Reemplazar, "0"},
        {"separator over the whole text", "12,34", 5, 0, 5, '.', 2, 0, Accion::Reemplazar, "0"},
        {"Enter passes", "12", 2, -1, 0, '\r', 2, 0, Accion::Pasar, "12"},
        {"Backspace passes", "12", 2, -1, 0, '\b', 2, 0, Accion::Pasar, "12"},
    };
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const ResultadoTecla r = TEdicionNumerica::ReglaTecla(texto, c.cursor, c.selInicio, c.selLargo,
                                                              QChar(c.tecla), c.digits, c.minimo);
        // The action is compared apart from the text, since a refused key and a passed one leave
        // the same text.
        EXPECT_EQ(r.accion, c.accion) << c.descripcion;
        EXPECT_EQ(aplicar(r, texto, c.cursor, c.selInicio, c.selLargo), QString::fromUtf8(c.resultado))
            << c.descripcion;
        // The other refusals must carry no notice: a letter or a third decimal is dropped in
        // silence.
        EXPECT_EQ(r.aviso, c.avisoNegativo ? TextoNoAdmiteNegativos : QString()) << c.descripcion;
    }
    // The sign put in front leaves the caret after the same digit.
    const ResultadoTecla alFrente = TEdicionNumerica::ReglaTecla("12,5", 2, -1, 0, '-', 2, negativo);
    // The caret stood after the 2 of "12,5", at 2; in "-12,5" the same place is 3.
    EXPECT_EQ(alFrente.selInicio, 3);
    EXPECT_EQ(alFrente.selLargo, 0);
    // "-" alone leaves "-0" with the 0 selected; a lone separator leaves the caret after "0".
    const ResultadoTecla menos = TEdicionNumerica::ReglaTecla("", 0, -1, 0, '-', 2, negativo);
    // The selection covers just the 0 at position 1, so the next digit replaces it and keeps the
    // sign.
    EXPECT_EQ(menos.selInicio, 1);
    EXPECT_EQ(menos.selLargo, 1);
    const ResultadoTecla coma = TEdicionNumerica::ReglaTecla("", 0, -1, 0, ',', 2, 0);
    // The caret ends after the 0 with nothing selected, so a second separator can follow it as
    // "0,".
    EXPECT_EQ(coma.selInicio, 1);
    EXPECT_EQ(coma.selLargo, 0);
}

// Each test builds its own edit without a window, so it starts from the default limits and only
// what it sets itself can change the outcome.
class EdicionNumerica : public PruebaComponentes
{
};

TEST_F(EdicionNumerica, TeclasEscritasEnElControl)
{
    TTarvoFloatEdit e;
    e.setText("");
    // Traced key by key: "1", the "a" dropped, "12", "12," from the point, "12,3", "12,34", and
    // the 5 refused because Digits is 2.
    QTest::keyClicks(&e, "1a2.345");
    EXPECT_EQ(e.text(), "12,34"); // the letter and the third decimal are dropped

    e.setText("");
    QTest::keyClicks(&e, "-");
    EXPECT_EQ(e.text(), ""); // Min 0: no minus, and the field says so
    // An ASSERT, because the next line would index an empty vector if no message came.
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], TextoNoAdmiteNegativos);
    // Emptied here so that the check at the end covers only the keys typed with a negative Min.
    mensajes.clear();

    e.SetMin(-99999999);
    e.setText("");
    QTest::keyClicks(&e, "-");
    EXPECT_EQ(e.text(), "-0");
    EXPECT_EQ(e.selectedText(), "0");
    // The 5 replaces the selected 0 and gives "-5"; the minus after it is refused without a
    // message, since the number is negative already.
    QTest::keyClicks(&e, "5-");
    EXPECT_EQ(e.text(), "-5");

    e.setText("");
    QTest::keyClicks(&e, ",");
    EXPECT_EQ(e.text(), "0");
    // Typed after the 0 that the first separator left: "0," and then "0,5".
    QTest::keyClicks(&e, ",5");
    EXPECT_EQ(e.text(), "0,5");
    EXPECT_TRUE(mensajes.empty());
}

// ----------------------------------------------------------------- value

TEST_F(EdicionNumerica, LecturaDelValorNormalizaYAcota)
{
    struct Caso {
        const char *texto;
        double minimo;
        double maximo;
        double esperado;
    };
    // Unreadable text reads as the minimum, so "abc" with 5 to 10 gives 5 and "12a" gives 0, not
    // 12. Empty text reads as 0 and is then brought into the range, which also gives 5 when Min is
    // 5. "20" with Max 10 gives 10.
    const Caso casos[] = {
        {"0.00", 0, 100, 0},      {"0,00", 0, 100, 0},       {"-", -100, 100, 0},  {",", 0, 100, 0},
        {"", 0, 100, 0},          {"abc", 5, 10, 5},          {"12a", 0, 100, 0},   {"1.234,56", 0, 1e6, 1234.56},
        {"1234,5", 0, 1e6, 1234.5}, {"20", 0, 10, 10},        {"-5", 0, 10, 0},     {"", 5, 10, 5},
        {"-7,25", -10, 10, -7.25},
    };
    for (const Caso &c : casos) {
        TTarvoFloatEdit e;
        // The maximum goes first: each one in the table is above the default Min of 0, and each
        // minimum is below its maximum, so neither setter has a reason to complain. A message from
        // them would fail the check after the loop.
        e.SetMax(c.maximo);
        e.SetMin(c.minimo);
        e.setText(QString::fromUtf8(c.texto));
        EXPECT_DOUBLE_EQ(e.GetValue(), c.esperado) << c.texto;
    }
    EXPECT_TRUE(mensajes.empty()); // reading never shows a message
}

TEST_F(EdicionNumerica, EscrituraDelValorConDecimalesYLimites)
{
    struct Caso {
        int digits;
        double minimo;
        double maximo;
        QString error;
        double valor;
        const char *texto;
        bool mensaje;
    };
    const QString porDefecto = QString::fromUtf8("¡Valor mal ingresado!");
    // Rounding must follow the decimal the number is written as. The double nearest to 2.675 lies
    // slightly below it, so rounding its binary value would give "2,67", and 1.005 would give
    // "1,00". Halves move away from zero, 2.5 to "3" and -2.5 to "-3". With "[No Text]" as the
    // error the value is still cut to Max, but nothing is shown.
    const Caso casos[] = {
        {2, 0, 999999999, porDefecto, 1234.5, "1234,50", false},
        {2, 0, 999999999, porDefecto, 1e12, "999999999,00", true},
        {2, 0, 999999999, porDefecto, -1, "0,00", true},
        {2, 0, 999999999, porDefecto, 2.675, "2,68", false},
        {2, 0, 999999999, porDefecto, 1.005, "1,01", false},
        {0, -10, 10, porDefecto, 2.5, "3", false},
        {0, -10, 10, porDefecto, -2.5, "-3", false},
        {4, 0, 999999999, porDefecto, 0.1, "0,1000", false},
        {2, 0, 999999999, "[No Text]", 1e12, "999999999,00", false},
        {2, 0, 999999999, porDefecto, std::numeric_limits<double>::quiet_NaN(), "0,00", true},
    };
    for (const Caso &c : casos) {
        // One fixture serves the whole loop, so the messages of the previous row have to go before
        // this one is counted.
        mensajes.clear();
        TTarvoFloatEdit e;
        e.SetMax(c.maximo);
        e.SetMin(c.minimo);
        e.SetDigits(c.digits);
        e.SetErrorMessage(c.error);
        e.SetValue(c.valor);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.texto)) << c.valor;
        if (c.mensaje) {
            ASSERT_EQ(mensajes.size(), 1u) << c.valor;
            EXPECT_EQ(mensajes[0], c.error);
        } else {
            EXPECT_TRUE(mensajes.empty()) << c.valor;
        }
    }
}

TEST_F(EdicionNumerica, PropiedadesYSusMensajes)
{
    TTarvoFloatEdit e;
    EXPECT_EQ(e.Digits(), 2);
    EXPECT_EQ(e.Min(), 0);
    EXPECT_EQ(e.Max(), 999999999);
    EXPECT_EQ(e.ErrorMessage(), QString::fromUtf8("¡Valor mal ingresado!"));
    EXPECT_TRUE(e.PermiteNulo());
    EXPECT_EQ(e.text(), "0,00");

    e.SetValue(12.5);
    // Digits stops at 18, and changing it rewrites the text at once with that many decimals.
    e.SetDigits(25);
    EXPECT_EQ(e.Digits(), 18);
    EXPECT_EQ(e.text(), "12,500000000000000000");
    e.SetDigits(1);
    EXPECT_EQ(e.text(), "12,5");

    e.SetMax(100);
    // A minimum above the maximum is brought down to it, so Min becomes 100 and the 12.5 held
    // until now rises to 100, written with the one decimal set above. Only the limits are
    // reported; the moved value adds no second message.
    e.SetMin(200);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], QString::fromUtf8("¡El valor mínimo debe ser menor o igual al valor máximo!"));
    EXPECT_EQ(e.Min(), 100);
    EXPECT_EQ(e.text(), "100,0"); // re-read and re-written within the new range

    // The same in the other direction: 50 is below the Min of 100, so Max stays at 100.
    e.SetMax(50);
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1], QString::fromUtf8("¡El valor máximo debe ser mayor o igual al valor mínimo!"));
    EXPECT_EQ(e.Max(), 100);

    // TFloatEdit differs in its defaults: no decimals, and "0" as its error text. That "0" is
    // shown like any other message, unlike "[No Text]".
    TFloatEdit f;
    EXPECT_EQ(f.Digits(), 0);
    EXPECT_EQ(f.ErrorMessage(), "0");
    f.SetValue(-1);
    EXPECT_EQ(f.text(), "0");
    ASSERT_EQ(mensajes.size(), 3u);
    EXPECT_EQ(mensajes[2], "0");
}

TEST_F(EdicionNumerica, ImporteExactoDesdeYHaciaElTexto)
{
    TTarvoFloatEdit e;
    // An amount with four decimals is rounded to the two of the edit, 1234.5678 to "1234,57".
    e.SetImporte(Importe::DesdeTexto("1234.5678"));
    EXPECT_EQ(e.text(), "1234,57");
    e.setText("0,1");
    // Compared as amounts, without the tolerance of a double comparison, since 0.1 has no exact
    // double.
    EXPECT_EQ(e.GetImporte(), Importe::DesdeTexto("0.1"));
    e.setText("1.234,5");
    EXPECT_EQ(e.GetImporte(), Importe::DesdeTexto("1234.5"));
    e.setText("abc");
    EXPECT_EQ(e.GetImporte(), Importe()); // unreadable reads as Min
    // Above the default Max of 999999999, so it is cut as SetValue does, with the only message of
    // this test.
    e.SetImporte(Importe::DesdeEntero(2000000000));
    EXPECT_EQ(e.text(), "999999999,00");
    EXPECT_EQ(mensajes.size(), 1u);
}

// ------------------------------------------------------------ leaving it

class SalidaNumerica : public PruebaComponentes
{
protected:
    // Builds a window with the edit under test, a plain neighbour and a cancel button. The layout
    // hands the three controls to the window, which deletes them, so the fixture keeps bare
    // pointers.
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        auto *capa = new QVBoxLayout(&ventana);
        numero = new TTarvoFloatEdit;
        otro = new QLineEdit;
        cancelar = new QPushButton("Cancelar");
        // This property on the control that receives the focus is what lets the edit be left
        // unchecked.
        cancelar->setProperty("omitirValidacion", true);
        capa->addWidget(numero);
        capa->addWidget(otro);
        capa->addWidget(cancelar);
        // Without an active window hasFocus stays false and the tests on leaving would mean
        // nothing; a failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(Activar(ventana));
        salirA(otro); // the window gave the first control the focus
    }
    // Sets the value before giving the focus, so that this value is the one a refusal or Escape
    // returns to. The focus must be elsewhere when it is called.
    void entrarCon(double valor)
    {
        numero->SetValue(valor);
        numero->setFocus(Qt::TabFocusReason);
        Procesar();
        ASSERT_TRUE(numero->hasFocus());
    }
    // On return the focus need not be in destino: a refused text brings it back to the edit.
    void salirA(QWidget *destino)
    {
        destino->setFocus(Qt::TabFocusReason);
        Procesar();
    }

    QWidget ventana;
    TTarvoFloatEdit *numero = nullptr;
    QLineEdit *otro = nullptr;
    QPushButton *cancelar = nullptr;
};

TEST_F(SalidaNumerica, TextoIlegibleOFueraDeRangoVuelveAlValorDeEntrada)
{
    struct Caso {
        const char *texto;
        double maximo;
    };
    // "150" is readable and fails only because of its maximum of 100; the other three are not
    // numbers.
    const Caso casos[] = {{"abc", 999999999}, {"12a", 999999999}, {"150", 100}, {"1,2,3", 999999999}};
    for (const Caso &c : casos) {
        mensajes.clear();
        numero->SetMax(c.maximo);
        entrarCon(5);
        // setText does not pass through the key rule, so letters and second separators can get in.
        numero->setText(QString::fromUtf8(c.texto)); // pasted
        salirA(otro);
        ASSERT_EQ(mensajes.size(), 1u) << c.texto;
        EXPECT_EQ(mensajes[0], QString::fromUtf8("¡Valor mal ingresado!"));
        EXPECT_EQ(numero->text(), "5,00") << c.texto;
        EXPECT_TRUE(numero->hasFocus()) << c.texto;
        EXPECT_EQ(numero->selectedText(), "5,00") << c.texto;
        // The restored "5,00" passes, so the second attempt leaves and the count stays at one.
        salirA(otro); // now it is good and may leave
        EXPECT_TRUE(otro->hasFocus());
        EXPECT_EQ(mensajes.size(), 1u);
    }
}

TEST_F(SalidaNumerica, ValorCorrectoSeReescribeYAvisaLaSalida)
{
    // Created after SetUp has already left the edit once, so that exit is not counted.
    QSignalSpy salida(numero, &TEdicionNumerica::Salida);
    entrarCon(0);
    numero->setText("12,5");
    salirA(otro);
    EXPECT_EQ(numero->text(), "12,50");
    EXPECT_EQ(salida.count(), 1);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(SalidaNumerica, VacioSeLeeComoCeroConYSinPermiso)
{
    for (bool permite : {true, false}) {
        numero->SetPermiteNulo(permite);
        // Entering with 7 tells the two outcomes apart: "0,00" afterwards can only be the empty
        // text read as 0, not the entry value restored.
        entrarCon(7);
        numero->setText("");
        salirA(otro);
        EXPECT_TRUE(mensajes.empty());
        EXPECT_EQ(numero->text(), "0,00");
        // Without permission the 0 is accepted all the same, and only the background marks it as
        // missing.
        EXPECT_EQ(fondo(*numero), ColorCampo(permite ? ColorDeCampo::Reposo : ColorDeCampo::Faltante));
    }
    // With a minimum above 0 the empty text is out of range.
    numero->SetPermiteNulo(true);
    numero->SetMin(1);
    entrarCon(7);
    numero->setText("");
    salirA(otro);
    EXPECT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(numero->text(), "7,00");
}

TEST_F(SalidaNumerica, SinComprobarHaciaCancelar)
{
    entrarCon(5);
    numero->setText("abc");
    // Towards any ordinary control this text would be refused and replaced by "5,00"; here it
    // stays as typed.
    salirA(cancelar);
    EXPECT_TRUE(mensajes.empty());
    EXPECT_EQ(numero->text(), "abc");
}

TEST_F(SalidaNumerica, EscapeVuelveAlValorDeEntrada)
{
    entrarCon(5);
    numero->selectAll();
    QTest::keyClicks(numero, "123");
    EXPECT_EQ(numero->text(), "123");
    // Escape restores and selects the entry value as a refusal does, but the focus never moves.
    QTest::keyClick(numero, Qt::Key_Escape);
    EXPECT_EQ(numero->text(), "5,00");
    EXPECT_EQ(numero->selectedText(), "5,00");
}

TEST_F(SalidaNumerica, ColoresDelObligatorio)
{
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Reposo));
    // The colour changes with the property itself, before any focus event.
    numero->SetPermiteNulo(false);
    EXPECT_EQ(numero->text(), "0,00");
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Faltante)); // 0 is missing, also as "0,00"
    numero->setFocus(Qt::TabFocusReason);
    Procesar();
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Enfocado)); // focus paints grey even so
    QTest::keyClicks(numero, "3");
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Enfocado));
    salirA(otro);
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Reposo));
    // Setting a 0 from code marks the field as missing again without it being entered.
    numero->SetValue(0);
    EXPECT_EQ(fondo(*numero), ColorCampo(ColorDeCampo::Faltante));
}
