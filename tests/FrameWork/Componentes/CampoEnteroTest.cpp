// A paste into a whole-number field (spin boxes, line edits for whole
// numbers) on the part selected, the caret or the whole value, and what the
// field says when it refuses it.
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/Componentes/EdicionNumerica.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

class CampoEnteroPegado : public PruebaComponentes
{
protected:
    QString Nota() const
    {
        QLabel *nota = AvisoDeCampoVisible(&ventana);
        return nota ? nota->text() : QString();
    }

    QWidget ventana;
};

// The kinds of field, each built in `ventana` with its text.
struct Tipo {
    const char *nombre;
    std::function<QWidget *(QWidget *ventana)> crear;
};

QLineEdit *LineaDe(QWidget *campo)
{
    if (auto *giro = qobject_cast<QSpinBox *>(campo))
        return giro->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return qobject_cast<QLineEdit *>(campo);
}

} // namespace

TEST_F(CampoEnteroPegado, ReemplazaLoSeleccionadoOElValorEnteroYRechazaLoQueNoCabe)
{
    const Tipo tipos[] = {
        {"cantidad", // the voucher line's "Cantidad": 1 to 999.999
         [](QWidget *v) {
             auto *s = new TTarvoSpinEdit(v);
             s->setRange(1, 999999);
             s->setValue(12);
             return s;
         }},
        {"dias", // a spin box with a suffix: 0 to 365 " Días"
         [](QWidget *v) {
             auto *s = new QSpinBox(v);
             s->setRange(0, 365);
             s->setSuffix(" Días");
             s->setValue(30);
             return s;
         }},
        {"dormitorios", // a spin box whose minimum shows a word
         [](QWidget *v) {
             auto *s = new QSpinBox(v);
             s->setRange(0, 20);
             s->setSpecialValueText("Cualquiera");
             s->setValue(0);
             return s;
         }},
        {"proximo", // a next number: 0 to 99.999.999, five figures at most
         [](QWidget *v) {
             auto *e = new QLineEdit("12", v);
             e->setValidator(new QIntValidator(0, 99999999, e));
             e->setMaxLength(5);
             return e;
         }},
        {"cierre", // a closing number: up to nine figures
         [](QWidget *v) {
             auto *e = new QLineEdit("12", v);
             e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), e));
             return e;
         }},
        {"desfase", // a spin box that takes negatives
         [](QWidget *v) {
             auto *s = new QSpinBox(v);
             s->setRange(-12, 12);
             s->setValue(5);
             return s;
         }},
    };
    struct Caso {
        const char *tipo;
        int selInicio; // -1: nothing selected, the caret at the end of the number
        int selLargo;
        const char *pegado;
        const char *muestra;
        QString nota = {};
        QString mensaje = {};
    };
    const QString noNegativos = TextoNoAdmiteNegativos;
    namespace M = MotivosDeTecla;
    const Caso casos[] = {
        // At the caret or over everything: the whole value.
        {"cantidad", -1, 0, "6", "6"},
        {"cantidad", 0, 2, "6", "6"},
        {"cantidad", -1, 0, " 1.500 ", "1500"},
        {"cantidad", -1, 0, "1.500,00", "1500"},
        // Over part of it: the figures around stay.
        {"cantidad", 1, 1, "5", "15"},
        {"cantidad", 0, 1, "3", "32"},
        {"cantidad", 1, 1, "0", "10"},
        // Refused: the field keeps what it had.
        {"cantidad", -1, 0, "0", "12", M::EnteroFueraDeRango("0", 1, 999999)},
        {"cantidad", -1, 0, "1.000.000", "12", M::EnteroFueraDeRango("1.000.000", 1, 999999)},
        {"cantidad", 0, 1, "999999", "12", M::EnteroFueraDeRango("999999", 1, 999999)},
        {"cantidad", -1, 0, "99999999999999999999999", "12",
         M::EnteroFueraDeRango("99999999999999999999999", 1, 999999)},
        {"cantidad", -1, 0, "1,5", "12", M::SinDecimales},
        {"cantidad", -1, 0, "150.5", "12", M::EnteroPegadoIlegible("150.5")},
        {"cantidad", -1, 0, "doce", "12", M::EnteroPegadoIlegible("doce")},
        {"cantidad", -1, 0, "-3", "12", {}, noNegativos},
        {"cantidad", 1, 1, "-3", "12", {}, noNegativos},
        // Prefix, suffix and special text are not the number.
        {"dias", -1, 0, "45", "45 Días"},
        {"dias", 0, 7, "45", "45 Días"},
        {"dias", 1, 1, "5", "35 Días"},
        {"dias", -1, 0, "400", "30 Días", M::EnteroFueraDeRango("400", 0, 365)},
        {"dormitorios", -1, 0, "3", "3"},
        {"dormitorios", 2, 3, "3", "3"},
        // Line edits for whole numbers.
        {"proximo", -1, 0, "1.500", "1500"},
        {"proximo", 0, 1, "9", "92"},
        {"proximo", -1, 0, "123456", "12", M::EnteroFueraDeRango("123456", 0, 99999)},
        {"proximo", -1, 0, "1.5", "12", M::EnteroPegadoIlegible("1.5")},
        {"cierre", -1, 0, "1.500", "1500"},
        {"cierre", -1, 0, "1.000.000.000", "12", M::EnteroFueraDeRango("1.000.000.000", 0, 999999999)},
        // Negatives where the field takes them; the sign goes first.
        {"desfase", -1, 0, "-3", "-3"},
        {"desfase", 0, 1, "-1", "-1"},
        {"desfase", -1, 0, "-13", "5", M::EnteroFueraDeRango("-13", -12, 12)},
    };
    auto *capa = new QVBoxLayout(&ventana);
    capa->addWidget(new QLineEdit);
    ASSERT_TRUE(Activar(ventana));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " \"" + c.pegado + "\" at " + std::to_string(c.selInicio));
        mensajes.clear();
        const auto tipo = std::find_if(std::begin(tipos), std::end(tipos),
                                       [&](const Tipo &t) { return qstrcmp(t.nombre, c.tipo) == 0; });
        ASSERT_NE(tipo, std::end(tipos));
        QWidget *campo = tipo->crear(&ventana);
        capa->addWidget(campo);
        campo->show();
        ASSERT_EQ(CampoEntero::De(campo), campo);
        QLineEdit *linea = LineaDe(campo);
        ASSERT_EQ(CampoEntero::De(linea), campo);
        campo->setFocus(Qt::OtherFocusReason);
        if (c.selInicio < 0)
            linea->setCursorPosition(int(linea->text().size()));
        else
            linea->setSelection(c.selInicio, c.selLargo);
        const QString antes = linea->text();
        QSignalSpy editado(linea, &QLineEdit::textEdited);
        CampoEntero::Pegar(campo, QString::fromUtf8(c.pegado));
        EXPECT_EQ(linea->text(), QString::fromUtf8(c.muestra));
        EXPECT_EQ(Nota(), c.nota);
        EXPECT_EQ(mensajes, c.mensaje.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.mensaje});
        // A line edit hears of the change as of a typed one (its binding).
        if (!qobject_cast<QSpinBox *>(campo))
            EXPECT_EQ(editado.count(), linea->text() == antes ? 0 : 1);
        delete campo;
    }
}

// Read only or disabled, a whole-number field takes no paste; a plain text
// edit and an amount are none.
TEST_F(CampoEnteroPegado, SoloLosCamposEnterosQueSePuedenEscribir)
{
    auto *capa = new QVBoxLayout(&ventana);
    auto *giro = new QSpinBox;
    giro->setRange(0, 99);
    giro->setValue(7);
    auto *texto = new QLineEdit;
    auto *importe = new TTarvoFloatEdit;
    capa->addWidget(giro);
    capa->addWidget(texto);
    capa->addWidget(importe);
    ASSERT_TRUE(Activar(ventana));
    EXPECT_EQ(CampoEntero::De(texto), nullptr);
    EXPECT_EQ(CampoEntero::De(importe), nullptr);
    giro->setReadOnly(true);
    CampoEntero::Pegar(giro, "3");
    EXPECT_EQ(giro->value(), 7);
    giro->setReadOnly(false);
    giro->setEnabled(false);
    CampoEntero::Pegar(giro, "3");
    EXPECT_EQ(giro->value(), 7);
    EXPECT_EQ(Nota(), QString());
}
