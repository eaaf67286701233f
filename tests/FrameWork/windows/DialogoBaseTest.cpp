// A dialog as a keyboard user meets it: it opens on its first field to fill,
// and Tab runs through its fields and then its bottom bar's "Aceptar" and
// "Cancelar", which Enter and Space press.
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/windows/DialogoBase.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

class DialogoBaseTest : public VentanasDePrueba
{
protected:
    static void MostrarActiva(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The window laid out whole, as a window system's event loop leaves it
    // between the user's clicks: no layout in it has anything left to redo.
    // A layout asked here redoes what it has pending, as its posted request
    // would; what that changes climbs to the parent's layout by the event
    // loop, one level per turn, as under a window system.
    static bool Dispuesta(QWidget &w)
    {
        bool quieta = true;
        for (QLayout *l : w.findChildren<QLayout *>())
            if (l->activate())
                quieta = false;
        return quieta;
    }
};

// A dialog built by the case, with nothing focused by its code unless the
// case does it.
class DialogoArmado : public TFDialogoBase
{
public:
    explicit DialogoArmado(const std::function<QWidget *(QVBoxLayout *)> &armar)
    {
        esperado = armar(new QVBoxLayout(AreaCliente()));
    }
    using TFFormBase::DesplazamientoAreaCliente;
    using TFFormBase::EncajarTrasCambioDe;
    QWidget *esperado = nullptr;
};

QLineEdit *linea(QVBoxLayout *l, bool soloLectura = false, bool habilitada = true)
{
    auto *e = new QLineEdit;
    e->setReadOnly(soloLectura);
    e->setEnabled(habilitada);
    l->addWidget(e);
    return e;
}

} // namespace

// The focus the dialog opens with: the first field to fill in the tab
// order, passing over the options of a kind, buttons, check boxes, a tab bar
// and fields that only show or are disabled; a focus the dialog gave itself
// stays.
TEST_F(DialogoBaseTest, AbreEnSuPrimerCampoParaLlenar)
{
    struct Caso {
        const char *descripcion;
        std::function<QWidget *(QVBoxLayout *)> armar; // returns the field expected to have the focus
    };
    const Caso casos[] = {
        {"options of a kind first",
         [](QVBoxLayout *l) -> QWidget * {
             auto *grupo = new QGroupBox;
             auto *opciones = new QHBoxLayout(grupo);
             auto *entrada = new QRadioButton("Entrada");
             auto *salida = new QRadioButton("Salida");
             opciones->addWidget(entrada);
             opciones->addWidget(salida);
             salida->setChecked(true);
             l->addWidget(grupo);
             auto *memo = new TTarvoMemo;
             l->addWidget(memo);
             linea(l);
             return memo;
         }},
        {"read-only, disabled, a button and a check box first",
         [](QVBoxLayout *l) -> QWidget * {
             linea(l, true);
             linea(l, false, false);
             l->addWidget(new QPushButton("Buscar"));
             l->addWidget(new QCheckBox("Depositado"));
             auto *lista = new QComboBox;
             lista->addItems({"Alquiler", "Venta"});
             l->addWidget(lista);
             return lista;
         }},
        {"pages: the field of the first page, not the tab bar",
         [](QVBoxLayout *l) -> QWidget * {
             auto *paginas = new QTabWidget;
             auto *pagina = new QWidget;
             auto *lp = new QVBoxLayout(pagina);
             auto *fecha = new TEdicionFecha(QDate(2025, 3, 14));
             lp->addWidget(fecha);
             paginas->addTab(pagina, "Datos");
             paginas->addTab(new QWidget, "Otros");
             l->addWidget(paginas);
             return fecha;
         }},
        {"a focus the dialog chose",
         [](QVBoxLayout *l) -> QWidget * {
             linea(l);
             QLineEdit *monto = linea(l);
             monto->setFocus();
             return monto;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descripcion);
        DialogoArmado d(c.armar);
        MostrarActiva(d);
        EXPECT_EQ(QApplication::focusWidget(), d.esperado);
        EXPECT_TRUE(TFDialogoBase::EsCampoParaLlenar(QApplication::focusWidget()));
    }
}

// Tab from the last field reaches "Aceptar", then "Cancelar", then the first
// field again (Shift+Tab goes back the same way); Enter or Space on them
// presses them. Enter on a field still goes from field to field and runs
// "Aceptar" on the last one.
TEST_F(DialogoBaseTest, TabLlegaAAceptarYCancelarQueEnterYEspacioPresionan)
{
    QLineEdit *primero = nullptr, *ultimo = nullptr;
    DialogoArmado d([&](QVBoxLayout *l) -> QWidget * {
        primero = linea(l);
        l->addWidget(new QTableWidget(2, 2));
        ultimo = linea(l);
        return primero;
    });
    QSignalSpy aceptar(d.AAceptar, &QAction::triggered);
    MostrarActiva(d);
    ASSERT_EQ(QApplication::focusWidget(), primero);

    ultimo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ultimo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.TB_Aceptar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.TB_Cancelar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), primero);
    QTest::keyClick(primero, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.TB_Cancelar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), d.TB_Aceptar);

    QTest::keyClick(d.TB_Aceptar, Qt::Key_Return);
    EXPECT_EQ(aceptar.count(), 1);
    ultimo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ultimo, Qt::Key_Return);
    EXPECT_EQ(aceptar.count(), 2);
    EXPECT_TRUE(d.isVisible());

    d.TB_Cancelar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.TB_Cancelar, Qt::Key_Space);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), ResultadoModal::Cancelar);
    EXPECT_EQ(aceptar.count(), 2);
}

// A dialog whose first page fits the screen and whose second page, sized only
// while it is shown, is far taller: switching to it keeps the window whole on
// the screen, its client area scrolled, the buttons below within reach, also
// once the event loop has run. (Under a window system the page's height used
// to reach the window only after it had been fitted, and the window grew to
// 2 399 pixels on a screen of 1 000: the window is laid out whole before the
// click, as a window system's event loop leaves it, so that the page's new
// height has to climb the layouts on any platform.)
TEST_F(DialogoBaseTest, UnaPaginaMasAltaQueLaPantallaSeDesplazaSinAgrandarLaVentana)
{
    QTabWidget *paginas = nullptr;
    QWidget *alta = nullptr;
    DialogoArmado d([&](QVBoxLayout *l) {
        paginas = new QTabWidget;
        auto *corta = new QWidget;
        linea(new QVBoxLayout(corta));
        paginas->addTab(corta, "Corta");
        alta = new QWidget;
        auto *filas = new QVBoxLayout(alta);
        for (int i = 0; i < 80; ++i)
            linea(filas);
        alta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        paginas->addTab(alta, "Alta");
        l->addWidget(paginas);
        return nullptr;
    });
    QObject::connect(paginas, &QTabWidget::currentChanged, &d, [&] {
        alta->setSizePolicy(QSizePolicy::Preferred,
                            paginas->currentWidget() == alta ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        d.EncajarTrasCambioDe(paginas);
    });
    MostrarActiva(d);
    ASSERT_TRUE(EsperarHasta([&] { return Dispuesta(d); })) << "the window was not laid out";
    const QRect pantalla = d.screen()->availableGeometry();
    ASSERT_TRUE(pantalla.contains(d.frameGeometry()));
    ASSERT_EQ(d.DesplazamientoAreaCliente(), nullptr) << "the first page fits";

    QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(1).center());
    ASSERT_TRUE(EsperarHasta([&] { return Dispuesta(d); })) << "the window was not laid out again";
    EXPECT_TRUE(pantalla.contains(d.frameGeometry()))
        << d.frameGeometry().height() << " tall on a screen of " << pantalla.height();
    ASSERT_NE(d.DesplazamientoAreaCliente(), nullptr);
    ASSERT_NE(d.TB_Aceptar, nullptr);
    EXPECT_TRUE(pantalla.contains(QRect(d.TB_Aceptar->mapToGlobal(QPoint()), d.TB_Aceptar->size())));
}
