// The habits every window shares for the mouse and the keys, driven as a user
// does: clicks into numeric fields, refused keys, Tab out of memos, Enter on
// buttons, Esc over open lists and unsaved edits, and the wheel.
#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/FlEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/windows/DialogoBase.h"
#include "apoyo/MouseDePrueba.h"
#include "apoyo/ServiciosGrabados.h"

#include <functional>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dialog with the kit's fields, in this tab order.
class DialogoDeEntrada : public TFDialogoBase
{
    Q_OBJECT
public:
    DialogoDeEntrada()
    {
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(importe = new TTarvoFloatEdit);
        importe->setObjectName("importe");
        l->addWidget(entero = new TFloatEdit);
        entero->setObjectName("entero");
        l->addWidget(fecha = new TEdicionFecha(QDate(2024, 5, 17)));
        fecha->setObjectName("fecha");
        l->addWidget(cantidad = new TTarvoSpinEdit);
        cantidad->setObjectName("cantidad");
        cantidad->setRange(0, 999);
        l->addWidget(plano = new QLineEdit);
        plano->setObjectName("plano");
        AsignarFiltroTeclas(plano, FiltroTeclas::EnterComoTabDec);
        l->addWidget(lista = new QComboBox);
        lista->addItems({"Alquiler", "Venta", "Temporario"});
        l->addWidget(memo = new TTarvoMemo);
        l->addWidget(boton = new QPushButton("Buscar"));
        l->addWidget(herramienta = new QToolButton);
        herramienta->setText("Aceptar");
        l->addWidget(ultimo = new QLineEdit);
        grilla = new QTableWidget(3, 1);
        grilla->setItem(0, 0, new QTableWidgetItem("uno"));
        l->addWidget(grilla);
        connect(boton, &QPushButton::clicked, this, [this] { ++clicsBoton; });
        connect(herramienta, &QToolButton::clicked, this, [this] { ++clicsHerramienta; });
        resize(420, 700);
    }
    TTarvoFloatEdit *importe;
    TFloatEdit *entero;
    TEdicionFecha *fecha;
    TTarvoSpinEdit *cantidad;
    QLineEdit *plano, *ultimo;
    QComboBox *lista;
    TTarvoMemo *memo;
    QPushButton *boton;
    QToolButton *herramienta;
    QTableWidget *grilla;
    int clicsBoton = 0, clicsHerramienta = 0;
};

class ReglasDeEntradaTest : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        d = std::make_unique<DialogoDeEntrada>();
        d->show();
        d->activateWindow();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }
    void TearDown() override
    {
        d.reset();
        VentanasDePrueba::TearDown();
    }
    static void Procesar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static QLineEdit *Linea(QWidget *campo) { return MouseDePrueba::LineaDe(campo); }
    static void ClicAlFinal(QWidget *campo) { MouseDePrueba::ClicAlFinal(campo); }
    QString Aviso() const
    {
        QLabel *a = AvisoDeCampoVisible(d.get());
        return a ? a->text() : QString();
    }
    int Preguntas() const
    {
        int n = 0;
        for (const MensajeGrabado &m : mensajes)
            n += m.tipo == ServicioMensajes::Tipo::Pregunta && m.texto == TFFormBase::TextoDescartarCambios;
        return n;
    }
    // A name typed, then the window closed by `cerrar`: answered No it stays
    // with the name, answered Yes it closes with Cancel; shown again and left
    // untouched, it closes without a question.
    void PreguntaAntesDeDescartar(const std::function<void()> &cerrar)
    {
        d->ultimo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->ultimo, "Gomez");
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::No));
        cerrar();
        EXPECT_EQ(Preguntas(), 1);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->ultimo->text(), "Gomez");

        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
        cerrar();
        EXPECT_EQ(Preguntas(), 2);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), ResultadoModal::Cancelar);

        d->show();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->ultimo->setFocus(Qt::TabFocusReason);
        cerrar();
        EXPECT_EQ(Preguntas(), 2);
        EXPECT_FALSE(d->isVisible());
    }

    std::unique_ptr<DialogoDeEntrada> d;
};

// ---------------------------------------------------------------------------
// A click into a numeric field

// Entered by a click at the right end of its text, a numeric field has its
// whole text selected, as Tab gives it, and what is typed replaces it: the
// amount, the whole number, the date, the spin box and a plain edit of
// amounts. A second click places the caret.
TEST_F(ReglasDeEntradaTest, UnClicEnUnCampoNumericoSeleccionaTodoYLoTecleadoLoReemplaza)
{
    d->importe->CargarImporte(Importe::DesdeTexto("139880"));
    d->entero->CargarValor(250);
    d->cantidad->setValue(42);
    d->plano->setText("136500,00");
    struct Caso {
        QWidget *campo;
        const char *tecleado;
        const char *queda;
    };
    const Caso casos[] = {
        {d->importe, "100000", "100000"},
        {d->entero, "75", "75"},
        {d->fecha, "01112026", "01/11/2026"},
        {d->cantidad, "7", "7"},
        {d->plano, "90000", "90000"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        d->ultimo->setFocus(Qt::OtherFocusReason);
        Procesar();
        QLineEdit *le = Linea(c.campo);
        const QString antes = le->text();
        ClicAlFinal(c.campo);
        EXPECT_TRUE(c.campo->hasFocus());
        EXPECT_EQ(le->selectedText(), antes);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(le->text(), QString::fromLatin1(c.queda));
        // A second click places the caret where it lands.
        QTest::mouseClick(le, Qt::LeftButton, Qt::NoModifier, QPoint(le->width() - 3, le->height() / 2));
        EXPECT_FALSE(le->hasSelectedText());
    }
    d->ultimo->setFocus(Qt::OtherFocusReason);
    Procesar();
    EXPECT_EQ(d->importe->GetImporte(), Importe::DesdeTexto("100000"));
    EXPECT_EQ(d->entero->GetValue(), 75);
    EXPECT_EQ(d->fecha->date(), QDate(2026, 11, 1));
    EXPECT_EQ(d->cantidad->value(), 7);
}

// A comma typed into the digits of an amount: the decimals past the second
// that are zeros go, and before the ",00" the field wrote the comma moves
// there. One that would leave other decimals is refused, with the reason.
TEST_F(ReglasDeEntradaTest, UnaComaEnMedioDeLasCifras)
{
    struct Caso {
        QLineEdit *campo;
        const char *texto;
        int cursor;
        const char *queda;
        QString aviso;
    };
    const QString ninguno, decimales = MotivosDeTecla::HastaDecimales(2);
    const Caso casos[] = {
        {d->importe, "1005000", 5, "10050,00", ninguno},
        {d->importe, "1005000", 4, "1005,00", ninguno},
        {d->importe, "1005000,00", 5, "10050,00", ninguno},
        {d->importe, "1005000", 1, "1005000", decimales},
        {d->importe, "1005000,50", 5, "1005000,50", MotivosDeTecla::YaTieneComa},
        {d->plano, "1005000", 4, "1005,00", ninguno},
        {d->plano, "1005000,00", 5, "10050,00", ninguno},
        {d->plano, "1005000", 1, "1005000", decimales},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 \"%2\" %3").arg(c.campo->objectName(), c.texto).arg(c.cursor).toStdString());
        d->ultimo->setFocus(Qt::OtherFocusReason);
        Procesar();
        c.campo->setText(QString::fromLatin1(c.texto));
        ClicAlFinal(c.campo);
        QTest::mouseClick(c.campo, Qt::LeftButton, Qt::NoModifier, QPoint(c.campo->width() - 3, 5));
        c.campo->setCursorPosition(c.cursor);
        QTest::keyClick(c.campo, Qt::Key_Comma);
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.queda));
        EXPECT_EQ(Aviso(), c.aviso);
        if (c.aviso.isEmpty())
            EXPECT_EQ(c.campo->cursorPosition(), c.cursor + 1);
    }
}

// A key a field cannot take beeps and says why beside the field; the note
// goes when the focus leaves.
TEST_F(ReglasDeEntradaTest, UnaTeclaRechazadaDiceElMotivo)
{
    struct Caso {
        QWidget *campo;
        const char *texto;
        QChar tecla;
        QString motivo;
    };
    const Caso casos[] = {
        {d->importe, "12,34", '5', MotivosDeTecla::HastaDecimales(2)},
        {d->importe, "12", 'a', MotivosDeTecla::SoloNumerosYComa},
        {d->entero, "12", ',', MotivosDeTecla::SinDecimales},
        {d->entero, "12", 'x', MotivosDeTecla::SoloNumeros},
        {d->cantidad, "", 'x', MotivosDeTecla::SoloNumeros},
        {d->fecha, "", 'x', MotivosDeTecla::FechaConNumeros},
        {d->plano, "12,34", '5', MotivosDeTecla::HastaDecimales(2)},
        {d->plano, "12", 'a', MotivosDeTecla::SoloNumerosYComa},
        {d->plano, "12,3", ',', MotivosDeTecla::YaTieneComa},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1 \"%2\" %3").arg(c.campo->objectName(), c.texto, c.tecla).toStdString());
        d->ultimo->setFocus(Qt::OtherFocusReason);
        Procesar();
        EXPECT_EQ(Aviso(), QString());
        c.campo->setFocus(Qt::OtherFocusReason);
        QLineEdit *le = Linea(c.campo);
        if (qstrlen(c.texto) > 0)
            le->setText(QString::fromLatin1(c.texto));
        le->deselect();
        le->setCursorPosition(le->text().size());
        const QString antes = le->text();
        QTest::keyClicks(QApplication::focusWidget(), QString(c.tecla));
        EXPECT_EQ(le->text(), antes);
        EXPECT_EQ(Aviso(), c.motivo);
    }
    d->ultimo->setFocus(Qt::OtherFocusReason);
    Procesar();
    EXPECT_EQ(Aviso(), QString());
}

// ---------------------------------------------------------------------------
// Tab, Enter and Esc

// Tab leaves a memo for the next field, Shift+Tab for the previous one;
// Ctrl+Tab types a tab into it.
TEST_F(ReglasDeEntradaTest, TabSaleDelMemoYControlTabEscribeUnTab)
{
    d->memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d->memo, "Luz");
    QTest::keyClick(d->memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->boton);
    EXPECT_EQ(d->memo->toPlainText(), "Luz");
    d->memo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d->memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d->lista);
    d->memo->setFocus(Qt::TabFocusReason);
    d->memo->moveCursor(QTextCursor::End);
    QTest::keyClick(d->memo, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), d->memo);
    EXPECT_EQ(d->memo->toPlainText(), "Luz\t");
}

// Enter or Space on a focused button presses it, and only it: the dialog's
// "Aceptar" does not run.
TEST_F(ReglasDeEntradaTest, EnterYEspacioPresionanElBotonConFoco)
{
    int aceptado = 0;
    QObject::connect(d->AAceptar, &QAction::triggered, [&] { ++aceptado; });
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(tecla));
        const int boton = d->clicsBoton, herramienta = d->clicsHerramienta;
        d->boton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->boton, tecla, tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(d->clicsBoton, boton + 1);
        d->herramienta->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->herramienta, tecla, tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(d->clicsHerramienta, herramienta + 1);
    }
    EXPECT_EQ(aceptado, 0);
    EXPECT_TRUE(d->isVisible());
}

// Esc over an open drop-down list, calendar or grid editor closes only that;
// the next Esc closes the window (nothing was edited).
TEST_F(ReglasDeEntradaTest, EscCierraPrimeroLaListaElCalendarioOElEditorAbierto)
{
    d->lista->setFocus(Qt::TabFocusReason);
    d->lista->showPopup();
    Procesar();
    QWidget *emergente = QApplication::activePopupWidget();
    ASSERT_NE(emergente, nullptr);
    QTest::keyClick(emergente->focusWidget() ? emergente->focusWidget() : emergente, Qt::Key_Escape);
    Procesar();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(d->isVisible());

    // The calendar opens with a click on the date's button.
    QTest::mouseClick(d->fecha, Qt::LeftButton, Qt::NoModifier, QPoint(d->fecha->width() - 5, d->fecha->height() / 2));
    Procesar();
    emergente = QApplication::activePopupWidget();
    ASSERT_NE(emergente, nullptr);
    EXPECT_NE(emergente->findChild<QCalendarWidget *>(), nullptr);
    QTest::keyClick(emergente->focusWidget() ? emergente->focusWidget() : emergente, Qt::Key_Escape);
    Procesar();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(d->isVisible());

    d->grilla->setFocus(Qt::TabFocusReason);
    d->grilla->setCurrentCell(0, 0);
    d->grilla->editItem(d->grilla->item(0, 0));
    Procesar();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, d->grilla);
    QTest::keyClicks(editor, "dos");
    QTest::keyClick(editor, Qt::Key_Escape);
    Procesar();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->grilla->item(0, 0)->text(), "uno");
    EXPECT_EQ(QApplication::focusWidget(), d->grilla);

    QTest::keyClick(d->grilla, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Preguntas(), 0);
}

// Enter on an open list picks the highlighted row and closes the list; it
// neither moves on to the next field first nor closes the window.
TEST_F(ReglasDeEntradaTest, EnterEnUnaListaAbiertaEligeLaFila)
{
    d->lista->setFocus(Qt::TabFocusReason);
    d->lista->setCurrentIndex(0);
    d->lista->showPopup();
    Procesar();
    QWidget *emergente = QApplication::activePopupWidget();
    ASSERT_NE(emergente, nullptr);
    QWidget *vista = emergente->focusWidget() ? emergente->focusWidget() : emergente;
    QTest::keyClick(vista, Qt::Key_Down);
    QTest::keyClick(vista, Qt::Key_Return);
    Procesar();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(d->lista->currentText(), "Venta");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->lista);
}

// Esc over edits not saved asks first: No keeps the window and what was
// typed, Yes closes it. Without edits, or with "Aceptar" hidden (a record
// shown read-only), Esc closes at once.
TEST_F(ReglasDeEntradaTest, EscConCambiosSinGuardarPreguntaAntesDeDescartar)
{
    PreguntaAntesDeDescartar([this] { QTest::keyClick(d->ultimo, Qt::Key_Escape); });

    // A spin stepped, a list chosen: edits too. Read-only: no question.
    for (bool soloLectura : {false, true}) {
        SCOPED_TRACE(soloLectura);
        d->MostrarSoloLectura(soloLectura);
        d->show();
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->cantidad->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d->cantidad, Qt::Key_Up);
        const int antes = Preguntas();
        QTest::keyClick(d->cantidad, Qt::Key_Escape);
        EXPECT_EQ(Preguntas(), antes + (soloLectura ? 0 : 1));
        EXPECT_FALSE(d->isVisible());
    }
}

// "Cancelar" clicked with the mouse follows Esc's rule: over edits not saved
// it asks, No keeps the window and what was typed, Yes closes it with Cancel;
// without edits it closes at once.
TEST_F(ReglasDeEntradaTest, CancelarConCambiosSinGuardarPreguntaComoEsc)
{
    ASSERT_NE(d->TB_Cancelar, nullptr);
    PreguntaAntesDeDescartar([this] {
        QTest::mouseClick(d->TB_Cancelar, Qt::LeftButton, Qt::NoModifier, d->TB_Cancelar->rect().center());
        Procesar();
    });
}

// ---------------------------------------------------------------------------
// The wheel

using MouseDePrueba::GirarRuedaSobre;

// Over a spin box or a list that does not have the focus, the wheel scrolls
// the page and leaves them as they are, without the focus; over the focused
// one it changes it, one step a notch.
TEST_F(ReglasDeEntradaTest, LaRuedaSoloCambiaElCampoConFoco)
{
    TFFormBase v;
    auto *area = new QScrollArea;
    (new QVBoxLayout(v.AreaCliente()))->addWidget(area);
    auto *pagina = new QWidget;
    auto *l = new QVBoxLayout(pagina);
    auto *primero = new QLineEdit;
    l->addWidget(primero);
    auto *spin = new TTarvoSpinEdit;
    spin->setRange(0, 9);
    spin->setValue(4);
    l->addWidget(spin);
    auto *combo = new QComboBox;
    combo->addItems({"uno", "dos", "tres"});
    combo->setCurrentIndex(1);
    l->addWidget(combo);
    l->addSpacing(1500);
    area->setWidget(pagina);
    area->setWidgetResizable(true);
    v.resize(300, 300);
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    primero->setFocus(Qt::TabFocusReason);
    QScrollBar *barra = area->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);

    for (QWidget *campo : {static_cast<QWidget *>(spin), static_cast<QWidget *>(combo)}) {
        SCOPED_TRACE(campo->metaObject()->className());
        area->ensureWidgetVisible(campo);
        const int desplazado = barra->value();
        GirarRuedaSobre(campo, -120);
        EXPECT_GT(barra->value(), desplazado);
        EXPECT_FALSE(campo->hasFocus());
    }
    EXPECT_EQ(spin->value(), 4);
    EXPECT_EQ(combo->currentIndex(), 1);

    area->ensureWidgetVisible(spin);
    spin->setFocus(Qt::TabFocusReason);
    GirarRuedaSobre(spin, -120);
    EXPECT_EQ(spin->value(), 3);
    area->ensureWidgetVisible(combo);
    combo->setFocus(Qt::TabFocusReason);
    GirarRuedaSobre(combo, -120);
    EXPECT_EQ(combo->currentIndex(), 2);
}

} // namespace

#include "ReglasDeEntradaTest.moc"
