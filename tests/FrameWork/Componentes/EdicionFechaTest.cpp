#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "plataforma/Reloj.h"

#include <QAction>
#include <QStyle>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class EdicionFechaPrueba : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        Reloj::Fijar(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    }
    // Types the text key by key; "\n" is Enter, "\b" Backspace, "\x1b" Escape.
    static void Teclear(QWidget *w, const QString &texto)
    {
        for (const QChar c : texto) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(w, Qt::Key_Return);
            else if (c == QLatin1Char('\b'))
                QTest::keyClick(w, Qt::Key_Backspace);
            else if (c == QLatin1Char('\x1b'))
                QTest::keyClick(w, Qt::Key_Escape);
            else
                QTest::keyClick(w, c.toLatin1());
        }
    }
};

} // namespace

TEST_F(EdicionFechaPrueba, LosDigitosSeTecleanEnOrdenConOSinSeparadores)
{
    struct Caso {
        const char *tecleado;
        QDate esperada; // invalid: refused, the field keeps its date
    };
    const QDate antes(2025, 3, 10);
    const Caso casos[] = {
        {"01112026", QDate(2026, 11, 1)},
        {"01/11/2026", QDate(2026, 11, 1)},
        {"1/11/2026", QDate(2026, 11, 1)},
        {"1-11-2026", QDate(2026, 11, 1)},
        {"01.11.2026", QDate(2026, 11, 1)},
        {"1 1 2026", QDate(2026, 1, 1)},
        {"29022028", QDate(2028, 2, 29)},
        {"1/11/26\n", QDate(2026, 11, 1)},   // two-digit year, taken with Enter
        {"3/7/60\n", QDate(1960, 7, 3)},     // more than twenty years ahead: last century
        {"15\n", QDate(2025, 3, 15)},        // month and year those shown
        {"1511\n", QDate(2025, 11, 15)},
        {"0112\b12026", QDate(2026, 11, 1)}, // Backspace erases the last digit
        {"0111\x1b", antes},                 // Escape gives the date back
        {"31022026", {}},
        {"29022027", {}},
        {"01132026", {}},
        {"00012026", {}},
        {"1/11/202\n", {}},                  // a three-digit year
    };
    for (const Caso &c : casos) {
        mensajes.clear();
        TEdicionFecha f(antes);
        QSignalSpy cambios(&f, &QDateEdit::dateChanged);
        Teclear(&f, QString::fromLatin1(c.tecleado));
        const QDate esperada = c.esperada.isValid() ? c.esperada : antes;
        EXPECT_EQ(f.date(), esperada) << c.tecleado;
        EXPECT_FALSE(f.Escribiendo()) << c.tecleado;
        EXPECT_EQ(f.text(), esperada.toString("dd/MM/yyyy")) << c.tecleado;
        EXPECT_EQ(cambios.count(), esperada == antes ? 0 : 1) << c.tecleado;
        if (c.esperada.isValid()) {
            EXPECT_TRUE(mensajes.empty()) << c.tecleado;
        } else {
            ASSERT_EQ(mensajes.size(), 1u) << c.tecleado;
            EXPECT_TRUE(mensajes[0].startsWith("La fecha ")) << mensajes[0].toStdString();
            EXPECT_TRUE(mensajes[0].contains("no es válida")) << mensajes[0].toStdString();
        }
    }
}

TEST_F(EdicionFechaPrueba, MientrasSeTecleaSeVeLoEscritoYElCursorNoImporta)
{
    TEdicionFecha f(QDate(2025, 3, 10));
    EXPECT_TRUE(f.calendarPopup());
    EXPECT_EQ(f.displayFormat(), "dd/MM/yyyy");
    EXPECT_EQ(f.text(), "10/03/2025");
    // The cursor in the year: typing still starts with the day.
    f.setCurrentSection(QDateTimeEdit::YearSection);
    Teclear(&f, "011");
    EXPECT_TRUE(f.Escribiendo());
    EXPECT_EQ(f.text(), "01/1_/____");
    EXPECT_EQ(f.date(), QDate(2025, 3, 10));
    Teclear(&f, "/");
    EXPECT_EQ(f.text(), "01/01/____");
    Teclear(&f, "2026");
    EXPECT_EQ(f.date(), QDate(2026, 1, 1));
    // A date outside the field's range is refused too.
    f.setMaximumDate(QDate(2030, 12, 31));
    Teclear(&f, "01012031");
    EXPECT_EQ(f.date(), QDate(2026, 1, 1));
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0], "La fecha 01/01/2031 está fuera de las fechas permitidas (del 14/09/1752 al 31/12/2030).");
    // Room for the whole date and the arrow, also without buttons and read only.
    f.setButtonSymbols(QAbstractSpinBox::NoButtons);
    f.setReadOnly(true);
    const int texto = QFontMetrics(f.font()).horizontalAdvance(f.text());
    EXPECT_GE(f.sizeHint().width(), texto + f.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_GE(f.minimumSizeHint().width(), f.sizeHint().width());
    f.setReadOnly(false);
    // A read-only field takes nothing.
    f.setReadOnly(true);
    Teclear(&f, "02022026");
    EXPECT_EQ(f.date(), QDate(2026, 1, 1));
}

// What was typed is taken when the focus leaves, and before a toolbar button
// (which takes no focus) acts; an impossible date stops that button.
TEST_F(EdicionFechaPrueba, SeTomaAlSalirYAntesDeUnBotonDeLaBarra)
{
    QWidget ventana;
    auto *capa = new QVBoxLayout(&ventana);
    auto *barra = new QToolBar(&ventana);
    auto *aceptar = barra->addAction("Aceptar");
    auto *f = new TEdicionFecha(QDate(2025, 3, 10), &ventana);
    auto *otro = new QLineEdit(&ventana);
    capa->addWidget(barra);
    capa->addWidget(f);
    capa->addWidget(otro);
    QList<QDate> vistas;
    QObject::connect(aceptar, &QAction::triggered, [&] { vistas << f->date(); });
    ASSERT_TRUE(Activar(ventana));

    f->setFocus();
    Teclear(f, "1/11/26");
    otro->setFocus();
    Procesar();
    EXPECT_EQ(f->date(), QDate(2026, 11, 1));

    f->setFocus();
    Teclear(f, "2/12");
    QWidget *boton = barra->widgetForAction(aceptar);
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    Procesar();
    EXPECT_EQ(vistas, QList<QDate>({QDate(2026, 12, 2)}));

    Teclear(f, "31/02\n");
    EXPECT_EQ(mensajes.size(), 1u);
    Teclear(f, "31/02");
    QTest::mouseClick(boton, Qt::LeftButton);
    Procesar();
    EXPECT_EQ(vistas.size(), 1);
    EXPECT_EQ(f->date(), QDate(2026, 12, 2));
    EXPECT_EQ(mensajes.size(), 2u);
    EXPECT_FALSE(f->Escribiendo());
}

// Escape and Enter while typing belong to the field, not to the dialog.
TEST_F(EdicionFechaPrueba, EscapeYEnterNoCierranElDialogoMientrasSeTeclea)
{
    QDialog d;
    auto *capa = new QVBoxLayout(&d);
    auto *f = new TEdicionFecha(QDate(2025, 3, 10), &d);
    auto *ok = new QPushButton("Aceptar", &d);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    capa->addWidget(f);
    capa->addWidget(ok);
    ASSERT_TRUE(Activar(d));
    f->setFocus();
    Teclear(f, "0111");
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f->date(), QDate(2025, 3, 10));
    Teclear(f, "31/02/2025");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(f->date(), QDate(2025, 3, 10));
    Teclear(f, "31/02");
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
}
