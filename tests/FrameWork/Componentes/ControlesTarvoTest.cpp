/*
 * Checks the colours, key handling and mouse behaviour of the form controls. The fixture owns a
 * window with a vertical layout and a spare line edit; tests add their controls, activate the
 * window when they need real focus, and then move the focus between the control and the spare
 * edit. Colours are read as the palette's base and compared with the three shared constants.
 */
#include "FrameWork/Componentes/ApoyoComponentes.h"
#include "FrameWork/Componentes/ColoresCampos.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
const QColor enfocado = ColorCampo(ColorDeCampo::Enfocado);
const QColor reposo = ColorCampo(ColorDeCampo::Reposo);
const QColor faltante = ColorCampo(ColorDeCampo::Faltante);
}

// Activar must run before enfocar is relied on, since focus events need an active window. Controls
// added through agregar belong to the window and are destroyed with it.
class ControlesTarvo : public PruebaComponentes
{
protected:
    void SetUp() override
    {
        PruebaComponentes::SetUp();
        capa = new QVBoxLayout(&ventana);
        // Somewhere for the focus to go when a control under test has to lose it.
        otro = agregar(new QLineEdit);
    }
    template <class T>
    T *agregar(T *w)
    {
        // The layout is installed on ventana, so adding a widget also makes ventana its parent.
        capa->addWidget(w);
        return w;
    }
    void enfocar(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        // Some checks run only once the focus change is over, so pending events are processed
        // before the caller looks at colours.
        Procesar();
    }

    QWidget ventana;
    QVBoxLayout *capa = nullptr;
    QLineEdit *otro = nullptr;
};

// Pins the actual values. The other tests compare against the constants and would not notice a
// change in ColorCampo.
TEST_F(ControlesTarvo, ColoresDeLosCampos)
{
    EXPECT_EQ(enfocado, QColor(222, 222, 222));
    EXPECT_EQ(reposo, QColor(238, 238, 238));
    EXPECT_EQ(faltante, QColor(255, 0, 0));
}

TEST_F(ControlesTarvo, EdicionObligatoriaVaciaEnRojo)
{
    auto *e = agregar(new TTarvoEdit);
    ASSERT_TRUE(Activar(ventana));
    EXPECT_EQ(fondo(*e), reposo); // starts resting grey
    EXPECT_TRUE(e->PermiteNulo());

    // Changing the rule recolours the field at once, without typing or focus.
    e->SetPermiteNulo(false);
    EXPECT_EQ(fondo(*e), faltante);
    enfocar(e);
    EXPECT_EQ(fondo(*e), enfocado); // the focus paints grey even when missing
    QTest::keyClicks(e, "   ");
    EXPECT_EQ(fondo(*e), faltante); // blanks count as empty
    // The text is now three blanks and an x, which no longer counts as empty.
    QTest::keyClicks(e, "x");
    EXPECT_EQ(fondo(*e), enfocado);
    e->clear();
    enfocar(otro);
    EXPECT_EQ(fondo(*e), faltante); // red once it lost the focus
    // Text set by code is evaluated too, with the focus elsewhere.
    e->setText("Juan");
    EXPECT_EQ(fondo(*e), reposo);
    e->SetPermiteNulo(true);
    e->clear();
    EXPECT_EQ(fondo(*e), reposo);
}

// The window is never activated here, so the colours come from creation and SetPermiteNulo alone,
// not from a focus event.
TEST_F(ControlesTarvo, EdicionDeDatosEvaluaAlCrearse)
{
    auto *e = agregar(new TDBTarvoEdit);
    EXPECT_EQ(fondo(*e), reposo);
    e->SetPermiteNulo(false);
    EXPECT_EQ(fondo(*e), faltante);
}

TEST_F(ControlesTarvo, MemosYGiroSoloColoresDeFoco)
{
    auto *memo = agregar(new TTarvoMemo);
    auto *memoDatos = agregar(new TDBTarvoMemo);
    auto *giro = agregar(new TTarvoSpinEdit);
    ASSERT_TRUE(Activar(ventana));
    EXPECT_EQ(fondo(*memo), reposo);
    EXPECT_EQ(fondo(*giro), reposo);
    // Before its first focus the data memo is only required not to look focused; its resting
    // colour is checked after the focus leaves.
    EXPECT_NE(fondo(*memoDatos), enfocado);
    for (QWidget *w : {static_cast<QWidget *>(memo), static_cast<QWidget *>(memoDatos), static_cast<QWidget *>(giro)}) {
        enfocar(w);
        EXPECT_EQ(fondo(*w), enfocado) << w->metaObject()->className();
        enfocar(otro);
        EXPECT_EQ(fondo(*w), reposo) << w->metaObject()->className();
    }
}

TEST_F(ControlesTarvo, ComboDeBusquedaConPermiteNulo)
{
    Dataset lista;
    LlenarDataset(lista, {"idBarrio", "nombre"}, {{1, "Centro"}, {2, "Norte"}, {3, "Sur"}});
    auto *combo = agregar(new TDBTarvoLookupComboBox);
    combo->SetLista(&lista, "idBarrio", "nombre");
    ASSERT_TRUE(Activar(ventana));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->KeyValue().isNull());
    EXPECT_EQ(fondo(*combo), reposo); // PermiteNulo by default

    combo->SetPermiteNulo(false);
    EXPECT_EQ(fondo(*combo), faltante);

    QSignalSpy elegida(combo, &TDBTarvoLookupComboBox::ClaveElegida);
    // Emitting the signal does not move currentIndex, so the key must come from the argument:
    // index 1 is the row {2, "Norte"}, giving key 2.
    emit combo->activated(1); // the user chooses "Norte"
    EXPECT_EQ(combo->KeyValue().toInt(), 2);
    EXPECT_EQ(combo->Texto(), "Norte");
    EXPECT_EQ(elegida.count(), 1);
    EXPECT_EQ(fondo(*combo), reposo);

    // The list reopened in another order keeps the chosen key.
    lista.CargarFilas({{3, "Sur"}, {2, "Norte"}, {1, "Centro"}});
    // Norte is the middle row in both orders, so key 2 resolves to index 1 again.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->Texto(), "Norte");

    // A key the list does not hold shows nothing but is kept.
    combo->SetKeyValue(99);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->KeyValue().toInt(), 99);
    // Missing is judged by the key, not by the row: index is -1, yet key 99 keeps the field out of
    // red.
    EXPECT_EQ(fondo(*combo), reposo);

    combo->SetKeyValue(QVariant());
    EXPECT_EQ(fondo(*combo), faltante);
    EXPECT_EQ(elegida.count(), 1); // code does not count as the user's choice
}

TEST_F(ControlesTarvo, BotonEtiquetaAlPasarYPresionar)
{
    // Placed by hand and kept out of the layout, so that pressing can shift it.
    auto *boton = new TTarvoLabelButton("Ver detalle", &ventana);
    boton->setGeometry(10, 10, 100, 20);
    QAction accion("Ver detalle");
    QSignalSpy disparos(&accion, &QAction::triggered);
    boton->SetAction(&accion);
    boton->SetColor(Qt::white);
    boton->SetColorOver(Qt::yellow);
    QFont grande = boton->font();
    grande.setPointSize(14);
    boton->SetFontOver(grande);
    boton->SetShapeAround(saRectangle);
    ASSERT_TRUE(Activar(ventana));
    EXPECT_EQ(boton->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(boton->ShapeAroundColor(), QColor(Qt::black));

    // Sent directly to the button, so the test does not depend on where the real pointer is.
    // Reused below for each shape.
    QEnterEvent entra(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(boton, &entra);
    EXPECT_TRUE(boton->Hover());
    EXPECT_EQ(boton->Color(), QColor(Qt::yellow));
    EXPECT_EQ(boton->font().pointSize(), 14);

    QTest::mousePress(boton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(boton->Presionado());
    // Pressed, the button moves one pixel right and down, from (10, 10) to (11, 11).
    EXPECT_EQ(boton->pos(), QPoint(11, 11));
    QTest::mouseRelease(boton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(boton->Presionado());
    EXPECT_EQ(boton->pos(), QPoint(10, 10));
    EXPECT_EQ(disparos.count(), 1);

    // Leaving while pressed moves it back and restores colour and font.
    QTest::mousePress(boton, Qt::LeftButton, {}, QPoint(5, 5));
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(boton, &sale);
    EXPECT_FALSE(boton->Presionado());
    EXPECT_FALSE(boton->Hover());
    EXPECT_EQ(boton->pos(), QPoint(10, 10));
    EXPECT_EQ(boton->Color(), QColor(Qt::white));
    EXPECT_NE(boton->font().pointSize(), 14);
    // Still the one click from before: a press abandoned by leaving does not trigger the action.
    EXPECT_EQ(disparos.count(), 1);

    // In a layout the control cannot move: pressing leaves it where it is.
    auto *enCapa = agregar(new TTarvoLabelButton("Salir"));
    // The layout must have placed the button before its position is noted, or that move would look
    // like an effect of the press.
    QCoreApplication::processEvents();
    const QPoint lugar = enCapa->pos();
    QTest::mousePress(enCapa, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(enCapa->Presionado());
    EXPECT_EQ(enCapa->pos(), lugar);
    QTest::mouseRelease(enCapa, Qt::LeftButton, {}, QPoint(3, 3));

    // Every shape can be drawn.
    for (TShapeAround forma : {saNone, saRectangle, saLine, saFrame3DRaised, saFrame3DLowered}) {
        boton->SetShapeAround(forma);
        // Entering first makes each shape be drawn in the hover state; the leave afterwards resets
        // it for the next one.
        QCoreApplication::sendEvent(boton, &entra);
        EXPECT_FALSE(boton->grab().isNull());
        QCoreApplication::sendEvent(boton, &sale);
    }
}
