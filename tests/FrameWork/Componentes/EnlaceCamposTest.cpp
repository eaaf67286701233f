/*
 * Checks the link between the controls of a form and the current row of a Dataset, in both
 * directions. Moving, cancelling or setting a value in the dataset refreshes the controls, while a
 * change in a control puts the dataset in edit state and stores the value converted to the
 * column's form. Some controls bind themselves through their own Enlazar and others are bound by
 * EnlaceCampos, with a Tipo where the text needs a special reading. ConfirmarTodo checks what is
 * still being typed, without the focus having to leave. The caption test stands apart and needs no
 * dataset.
 */
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "plataforma/Errores.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QLabel>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

class EnlaceDeCampos : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        LlenarDataset(barrios, {"idBarrio", "nombre"}, {{1, "Centro"}, {2, "Norte"}});
        // Amounts are stored as whole ten-thousandths: 12345000 is 1234.50. The second row has a
        // zero amount and null obs and alta, so moving to it shows whether the controls let go of
        // the first row's values.
        LlenarDataset(ds, {"id", "nombre", "idBarrio", "importe", "activo", "obs", "alta"},
                      {{1, "Ana", 1, qlonglong(12345000), 1, "primera", QDate(2024, 5, 1)},
                       {2, "Beto", 2, qlonglong(0), 0, QVariant(), QVariant()}});
        auto *capa = new QVBoxLayout(&ventana);
        for (QWidget *w : std::initializer_list<QWidget *>{nombre, barrio, importe, activo, obs, alta, otro})
            capa->addWidget(w);
        barrio->SetLista(&barrios, "idBarrio", "nombre");
        enlace.SetDataset(&ds);
        nombre->Enlazar(&enlace, "nombre");
        barrio->Enlazar(&enlace, "idBarrio");
        // The Tipo makes the link convert between the edit's text and the stored ten-thousandths.
        enlace.Enlazar(importe, "importe", EnlaceCampos::Tipo::Importe);
        enlace.Enlazar(activo, "activo");
        obs->Enlazar(&enlace, "obs");
        enlace.Enlazar(alta, "alta");
    }

    // Members are destroyed in reverse order: the link goes first, then the datasets, and last the
    // window, which deletes the controls its layout received.
    QWidget ventana;
    Dataset barrios;
    Dataset ds;
    EnlaceCampos enlace;
    TDBTarvoEdit *nombre = new TDBTarvoEdit;
    TDBTarvoLookupComboBox *barrio = new TDBTarvoLookupComboBox;
    TTarvoFloatEdit *importe = new TTarvoFloatEdit;
    QCheckBox *activo = new QCheckBox;
    TDBTarvoMemo *obs = new TDBTarvoMemo;
    QDateEdit *alta = new QDateEdit;
    // Stays unbound, for the test of bindings that are refused.
    QLineEdit *otro = new QLineEdit;
};

TEST_F(EnlaceDeCampos, MuestraLaFilaActualSinEditarla)
{
    EXPECT_EQ(nombre->text(), "Ana");
    EXPECT_EQ(barrio->Texto(), "Centro");
    EXPECT_EQ(importe->text(), "1234,50");
    EXPECT_TRUE(activo->isChecked());
    EXPECT_EQ(obs->toPlainText(), "primera");
    EXPECT_EQ(alta->date(), QDate(2024, 5, 1));
    EXPECT_EQ(nombre->DataField(), "nombre");

    // Moving sets every bound control from code, which fires the same change signals as an edit;
    // the link must not take them for one.
    ds.Siguiente();
    EXPECT_EQ(nombre->text(), "Beto");
    EXPECT_EQ(barrio->KeyValue().toInt(), 2);
    EXPECT_EQ(importe->text(), "0,00");
    EXPECT_FALSE(activo->isChecked());
    EXPECT_TRUE(obs->toPlainText().isEmpty());
    EXPECT_EQ(ds.Estado(), EstadoDataset::Navegando); // loading writes nothing
    EXPECT_FALSE(ds.HayCambios());

    // A closed dataset has no row, so the controls are emptied and no message appears.
    ds.Cerrar();
    EXPECT_TRUE(nombre->text().isEmpty());
    EXPECT_TRUE(barrio->KeyValue().isNull());
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(EnlaceDeCampos, EdicionLlegaAlDatasetYCancelarLaDeshace)
{
    DatasetModelo modelo(&ds);
    nombre->selectAll();
    // The value reaches the row while typing; nothing here leaves the control or confirms it.
    QTest::keyClicks(nombre, "Anabel");
    EXPECT_EQ(ds.Estado(), EstadoDataset::Editando);
    EXPECT_EQ(ds.Valor("nombre").toString(), "Anabel");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "Anabel"); // the grid sees it too

    importe->selectAll();
    // 99.5 times 10000 is the 995000 expected below.
    QTest::keyClicks(importe, "99,5");
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 995000);

    // Stands for the user picking the second entry of the list, Norte; what is stored is its key
    // 2, not the position 1.
    emit barrio->activated(1);
    EXPECT_EQ(ds.Valor("idBarrio").toInt(), 2);
    activo->setChecked(false);
    EXPECT_EQ(ds.Valor("activo").toInt(), 0);
    obs->setPlainText("cambiada");
    EXPECT_EQ(ds.Valor("obs").toString(), "cambiada");
    alta->setDate(QDate(2024, 6, 2));
    EXPECT_EQ(ds.Valor("alta").toDate(), QDate(2024, 6, 2));

    // Cancelling undoes the edits of all six controls at once, and the row no longer counts as
    // changed.
    ds.CancelarEdicion();
    EXPECT_EQ(nombre->text(), "Ana");
    EXPECT_EQ(importe->text(), "1234,50");
    EXPECT_EQ(barrio->KeyValue().toInt(), 1);
    EXPECT_TRUE(activo->isChecked());
    EXPECT_EQ(obs->toPlainText(), "primera");
    EXPECT_EQ(alta->date(), QDate(2024, 5, 1));
    EXPECT_FALSE(ds.HayCambios());

    // A posted edit stays.
    nombre->setText("Ana María");
    // Moving away and back reads the name from the dataset again, so the control cannot simply be
    // showing its old text. The posted change still counts in HayCambios.
    ds.Publicar();
    ds.Siguiente();
    ds.Anterior();
    EXPECT_EQ(nombre->text(), QString::fromUtf8("Ana María"));
    EXPECT_TRUE(ds.HayCambios());
}

TEST_F(EnlaceDeCampos, ValoresCambiadosPorCodigoSeMuestran)
{
    ds.SetValor("nombre", "Anita");
    EXPECT_EQ(nombre->text(), "Anita");
    // 5000 ten-thousandths are 0.50.
    ds.SetValor("importe", qlonglong(5000));
    EXPECT_EQ(importe->text(), "0,50");
}

TEST_F(EnlaceDeCampos, SinFilaActualNoSeEscribe)
{
    // With no rows there is nowhere to store the key typed next, so it is reported and the control
    // goes back to empty.
    ds.CargarFilas({});
    QTest::keyClicks(nombre, "x");
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "No hay un registro actual para modificar.");
    EXPECT_TRUE(nombre->text().isEmpty());
    obs->setPlainText(QString()); // emptied by code: nothing to say
    EXPECT_EQ(mensajes.size(), 1u);
}

TEST_F(EnlaceDeCampos, ConfirmarTodoCompruebaLasEdicionesNumericas)
{
    ASSERT_TRUE(Activar(ventana));
    importe->setFocus(Qt::TabFocusReason);
    Procesar();
    importe->setText("12,5");
    // Confirms while the edit keeps the focus: the text is rewritten with two decimals and 12.5 is
    // stored as 125000.
    EXPECT_TRUE(enlace.ConfirmarTodo());
    EXPECT_EQ(importe->text(), "12,50");
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 125000);

    importe->setText("12x"); // pasted, still focused
    EXPECT_FALSE(enlace.ConfirmarTodo());
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], QString::fromUtf8("¡Valor mal ingresado!"));
    EXPECT_TRUE(importe->hasFocus());
    EXPECT_EQ(importe->text(), "1234,50"); // the value it had on entry
    // The row follows the restored text, so the 125000 of the first confirmation is replaced as
    // well.
    EXPECT_EQ(ds.Valor("importe").toLongLong(), 12345000);
}

// A line edit bound as a whole number stores its text read as a pasted one
// is ("2.500", as a validator in Spanish takes it, is 2500) and shows the
// number stored; a text that reads as no number it takes is said beside the
// field when the window accepts, naming it, and stays as typed: never left
// for the save to refuse as the wrong type.
TEST_F(EnlaceDeCampos, UnEnteroSeLeeComoElPegadoYElIlegibleSeDiceAlAceptar)
{
    auto *numero = new QLineEdit;
    // As the program has it: in Spanish, the validator takes "." between thousands.
    auto *validador = new QIntValidator(0, 99999999, numero);
    validador->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    numero->setValidator(validador);
    auto *rotulo = new QLabel(QStringLiteral("&Barrio:"));
    // The buddy link ties the caption to the field; the notes below name it "Barrio", without the
    // ampersand and the colon.
    rotulo->setBuddy(numero);
    ventana.layout()->addWidget(rotulo);
    ventana.layout()->addWidget(numero);
    enlace.Enlazar(numero, "idBarrio", EnlaceCampos::Tipo::Entero);
    ASSERT_TRUE(Activar(ventana));
    // Replaces the whole text of the field in one commit, with the focus in it so that
    // ConfirmarTodo finds it being edited.
    auto escribir = [numero](const QString &texto) {
        numero->setFocus(Qt::OtherFocusReason);
        numero->clear();
        // Committed whole, as an input method brings it past the typed keys.
        QInputMethodEvent compuesto;
        compuesto.setCommitString(texto);
        QApplication::sendEvent(numero, &compuesto);
    };
    struct Caso {
        const char *texto;
        const char *muestra; // the field's text after ConfirmarTodo
        QVariant guardado;   // what the row holds after ConfirmarTodo
        QString nota;        // empty: accepted
    };
    // Points count only between full groups of three: "12.345.678" is 12345678, while "2.50" ends
    // in a group of two and is refused. Empty text is accepted and stores a null, not 0. The
    // refused rows leave guardado empty because it is not compared for them.
    const Caso casos[] = {
        {"2500", "2500", qlonglong(2500), {}},
        {"2.500", "2500", qlonglong(2500), {}},
        {"12.345.678", "12345678", qlonglong(12345678), {}},
        {"", "", QVariant(), {}},
        {"2.50", "2.50", {}, MotivosDeTecla::EnteroIlegible("Barrio", "2.50")},
        {"1.5.0", "1.5.0", {}, MotivosDeTecla::EnteroIlegible("Barrio", "1.5.0")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        escribir(QString::fromUtf8(c.texto));
        // Makes sure the validator let the text in whole; otherwise the row would be testing
        // another text.
        ASSERT_EQ(numero->text(), QString::fromUtf8(c.texto));
        // Accepted from the field, as Enter does.
        Procesar();
        EXPECT_EQ(enlace.ConfirmarTodo(), c.nota.isEmpty());
        QLabel *nota = AvisoDeCampoVisible(&ventana);
        EXPECT_EQ(nota ? nota->text() : QString(), c.nota);
        EXPECT_EQ(numero->text(), QString::fromUtf8(c.muestra));
        if (c.nota.isEmpty())
            EXPECT_EQ(ds.Valor("idBarrio"), c.guardado);
        else
            EXPECT_TRUE(numero->hasFocus());
    }
    // These refusals go to the note beside the field, unlike those of the numeric edit, which show
    // a message.
    EXPECT_TRUE(mensajes.empty());
}

// The caption a refusal names a field by: its label, the label of its row
// in a form or the label to its left in a grid, without "&" and ":".
TEST(RotuloDeCampo, DeSuEtiqueta)
{
    QWidget forma;
    auto *f = new QFormLayout(&forma);
    auto *enForma = new QLineEdit;
    // Given a string, addRow creates the label itself and makes the field its buddy.
    f->addRow(QStringLiteral("Número de Recibo:"), enForma);
    QWidget grilla;
    auto *g = new QGridLayout(&grilla);
    auto *enGrilla = new QLineEdit, *sinRotulo = new QLineEdit;
    // The blank before the colon has to go too, not only the colon.
    g->addWidget(new QLabel(QStringLiteral("Prox. Nro FA B :")), 0, 0);
    g->addWidget(enGrilla, 0, 1);
    // Nothing stands to its left in row 1, and the label of the row above must not be taken for
    // its own.
    g->addWidget(sinRotulo, 1, 1);
    EXPECT_EQ(CampoEntero::Rotulo(enForma), QStringLiteral("Número de Recibo"));
    EXPECT_EQ(CampoEntero::Rotulo(enGrilla), QStringLiteral("Prox. Nro FA B"));
    EXPECT_EQ(CampoEntero::Rotulo(sinRotulo), QString());
}

TEST_F(EnlaceDeCampos, ControlesQueNoSePuedenEnlazar)
{
    QWidget cualquiera;
    EXPECT_THROW(enlace.Enlazar(&cualquiera, "nombre"), ErrorVardelia);
    // A plain line edit can be bound as Entero but not as Importe.
    EXPECT_THROW(enlace.Enlazar(otro, "importe", EnlaceCampos::Tipo::Importe), ErrorVardelia);
    // Once unbound, the control keeps its own text and the row no longer hears of it.
    enlace.Desenlazar(nombre);
    nombre->setText("suelto");
    EXPECT_EQ(ds.Valor("nombre").toString(), "Ana");
}
