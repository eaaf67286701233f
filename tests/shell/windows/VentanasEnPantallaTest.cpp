// Every window opens whole on a screen of 1024 × 768 (the test program's
// screen), with room for a desktop's frame, scrolling what does not fit, every
// button of its bars within reach and every link in sight, its scroll bars
// showing where its view is, with its default button on Enter and the
// keyboard in its first field to fill; the status bar names no window once
// they are all closed.
#include "apoyo/ServiciosGrabados.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/windows/BarraLateral.h"
#include "shell/windows/ParametrosProyecto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTabWidget>

#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <QElapsedTimer>
#include <QStyleOptionSlider>

#include <algorithm>
#include <functional>

namespace {

class VentanasEnPantallaBD : public ConServiciosGrabados<BaseDePrueba>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseDePrueba>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        idEmpresa = ApoyoShell::CrearEmpresa(con(), "Inmobiliaria Sur");
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ConServiciosGrabados<BaseDePrueba>::TearDown();
    }
    static QString Describir(const QRect &r)
    {
        return QStringLiteral("%1×%2 en (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }
    // The part of a widget on the screen.
    static QRect EnPantalla(const QWidget *w) { return QRect(w->mapToGlobal(QPoint()), w->size()); }
    // A window with the frame a desktop is supposed to put around it: the
    // test platform's frame is thinner than any desktop's.
    static QRect ConMarco(const QWidget *ventana)
    {
        return ventana->geometry().marginsAdded(TFFormBase::MarcoSupuesto());
    }

    int idEmpresa = 0;
};

// Where a widget stands once every scroll area around it has been scrolled to
// it, up to its top-level window and the screen: empty when it is within
// reach, else what cuts it (an ancestor it sticks out of, or a scroll area
// whose scrolling does not reach it).
QString FueraDeAlcance(const QWidget *w)
{
    QRect r(QPoint(), w->size());
    const QWidget *hijo = w;
    for (const QWidget *padre = w->parentWidget(); padre; hijo = padre, padre = padre->parentWidget()) {
        r.translate(hijo->pos());
        const auto *area = qobject_cast<const QScrollArea *>(padre->parentWidget());
        if (area && area->viewport() == padre && area->widget() == hijo) {
            // Scrolling shows what lies inside what it scrolls, no more.
            if (!hijo->geometry().contains(r))
                return QStringLiteral("fuera de lo que desplaza %1").arg(area->objectName());
            const QRect vista = padre->rect();
            if (r.width() > vista.width() || r.height() > vista.height())
                return QStringLiteral("más grande que la vista de %1").arg(area->objectName());
            r.moveLeft(std::clamp(r.left(), vista.left(), vista.right() - r.width() + 1));
            r.moveTop(std::clamp(r.top(), vista.top(), vista.bottom() - r.height() + 1));
            continue;
        }
        if (padre->isWindow()) {
            const QRect pantalla = padre->screen()->availableGeometry();
            const QRect enPantalla = r.translated(padre->geometry().topLeft());
            if (!padre->rect().contains(r) || !pantalla.contains(enPantalla))
                return QStringLiteral("fuera de la pantalla: %1×%2 en (%3, %4)")
                    .arg(enPantalla.width())
                    .arg(enPantalla.height())
                    .arg(enPantalla.x())
                    .arg(enPantalla.y());
            return {};
        }
        if (!padre->rect().contains(r)) {
            const QRect sobra = r.united(padre->rect());
            return QStringLiteral("sobresale %1 píxeles de %2 %3")
                .arg(std::max(sobra.width() - padre->width(), sobra.height() - padre->height()))
                .arg(QString::fromLatin1(padre->metaObject()->className()), padre->objectName());
        }
    }
    return {};
}

// Lets the layouts of a window settle: events are processed until, twice in
// a row, nothing of it moved, changed size or showed or hid (its widgets and
// the window holding it, its scroll bars' ranges and values) and `listo`
// holds. False when it is still changing after `limite` milliseconds: a
// window that has settled is checked at once, whatever it shows.
bool EsperarQueSeAsiente(const QWidget *ventana, const std::function<bool()> &listo = {}, int limite = 5000)
{
    const auto estado = [ventana] {
        QList<int> e;
        QList<const QWidget *> widgets{ventana};
        if (ventana->parentWidget())
            widgets << ventana->parentWidget();
        for (const QWidget *w : ventana->findChildren<QWidget *>())
            widgets << w;
        for (const QWidget *w : widgets) {
            const QRect r = w->geometry();
            e << r.x() << r.y() << r.width() << r.height() << int(w->isVisible());
            if (const auto *barra = qobject_cast<const QScrollBar *>(w))
                e << barra->minimum() << barra->maximum() << barra->value();
        }
        return e;
    };
    QElapsedTimer reloj;
    reloj.start();
    QList<int> antes;
    int quietas = 0;
    while (reloj.elapsed() < limite) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QList<int> ahora = estado();
        quietas = ahora == antes && (!listo || listo()) ? quietas + 1 : 0;
        if (quietas >= 2)
            return true;
        antes = ahora;
    }
    return false;
}

// Whether the user reads a widget as a link to click: a label with a link or
// a hand cursor, a flat button outside the bars (a link drawn as a button).
bool EsEnlace(const QWidget *w)
{
    if (const auto *etiqueta = qobject_cast<const QLabel *>(w))
        return etiqueta->text().contains(QLatin1String("href"), Qt::CaseInsensitive)
               || (etiqueta->testAttribute(Qt::WA_SetCursor) && etiqueta->cursor().shape() == Qt::PointingHandCursor);
    if (const auto *boton = qobject_cast<const QToolButton *>(w))
        return boton->autoRaise() && !qobject_cast<const QToolBar *>(boton->parentWidget())
               && !boton->text().isEmpty();
    return false;
}

// Where a link stands in its window as the window opens: empty when it is
// whole in the window's visible area, else what cuts it. Only scrolling up
// and down reaches it (as the eye goes down a page), and sideways only along
// a bar of buttons, where it is one more button of the bar; never by
// scrolling the whole window sideways, where nothing tells the user that a
// link lies beyond its edge.
QString EnlaceFueraDeLaVista(const QWidget *w)
{
    QRect r(QPoint(), w->size());
    const QWidget *hijo = w;
    for (const QWidget *padre = w->parentWidget(); padre; hijo = padre, padre = padre->parentWidget()) {
        r.translate(hijo->pos());
        const auto *area = qobject_cast<const QScrollArea *>(padre->parentWidget());
        if (area && area->viewport() == padre && area->widget() == hijo) {
            const QRect vista = padre->rect();
            // Where it lies in what the area scrolls.
            const QRect dentro = r.translated(-hijo->pos());
            const bool barra = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                               && area->objectName() != QLatin1String("DesplazamientoAreaCliente");
            if (!hijo->rect().contains(dentro))
                return QStringLiteral("fuera de lo que desplaza %1").arg(area->objectName());
            if (r.height() > vista.height() || (barra && r.width() > vista.width()))
                return QStringLiteral("más grande que la vista de %1").arg(area->objectName());
            if (!barra && (dentro.left() < 0 || dentro.right() > vista.right()))
                return QStringLiteral("cortado %1 píxeles por el borde derecho de %2")
                    .arg(dentro.right() - vista.right())
                    .arg(area->objectName());
            r.moveLeft(barra ? std::clamp(r.left(), vista.left(), vista.right() - r.width() + 1) : dentro.left());
            r.moveTop(std::clamp(r.top(), vista.top(), vista.bottom() - r.height() + 1));
            continue;
        }
        if (padre->isWindow()) {
            const QRect pantalla = padre->screen()->availableGeometry();
            const QRect enPantalla = r.translated(padre->geometry().topLeft());
            if (!padre->rect().contains(r) || !pantalla.contains(enPantalla))
                return QStringLiteral("fuera de la pantalla: %1").arg(enPantalla.right() - pantalla.right());
            return {};
        }
        if (!padre->rect().contains(r)) {
            const QRect sobra = r.united(padre->rect());
            return QStringLiteral("sobresale %1 píxeles de %2 %3")
                .arg(std::max(sobra.width() - padre->width(), sobra.height() - padre->height()))
                .arg(QString::fromLatin1(padre->metaObject()->className()), padre->objectName());
        }
    }
    return {};
}

// Every link a window shows, on each page of its tabs, whole in its visible
// area (EnlaceFueraDeLaVista).
QStringList EnlacesFueraDeLaVista(QWidget *ventana)
{
    QStringList fuera;
    const auto revisar = [&](const QString &pagina) {
        for (const QWidget *w : ventana->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(ventana) || !EsEnlace(w))
                continue;
            const QString donde = EnlaceFueraDeLaVista(w);
            if (!donde.isEmpty())
                fuera << pagina + QStringLiteral("el enlace \"%1\": %2")
                                      .arg(w->property("text").toString().remove(QRegularExpression("<[^>]*>")), donde);
        }
    };
    revisar({});
    for (QTabWidget *paginas : ventana->findChildren<QTabWidget *>()) {
        if (!paginas->isVisibleTo(ventana))
            continue;
        const int actual = paginas->currentIndex();
        for (int i = 0; i < paginas->count(); ++i) {
            if (i == actual || !paginas->isTabEnabled(i) || !paginas->isTabVisible(i))
                continue;
            paginas->setCurrentIndex(i);
            EsperarQueSeAsiente(ventana);
            revisar(QStringLiteral("página \"%1\": ").arg(paginas->tabText(i)));
        }
        paginas->setCurrentIndex(actual);
        EsperarQueSeAsiente(ventana);
    }
    fuera.removeDuplicates();
    return fuera;
}

// What a scroll area's bars show the user of where its view is: the part of
// each bar's groove drawn darker than the rest is read as its handle, and it
// must stand over the part of the area's content that is in view (at the
// start of the groove when the view is at the content's start, at its end
// when at its end), as long along the groove as the view is along the
// content. Empty when so, else what the bar shows.
QString IndicadorFueraDeLugar(QScrollArea *area)
{
    const QWidget *contenido = area->widget();
    QStringList mal;
    for (QScrollBar *barra : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (!contenido || !barra->isVisible() || barra->maximum() <= barra->minimum())
            continue;
        const bool horizontal = barra->orientation() == Qt::Horizontal;
        // The part of the content in view, along the bar.
        const int total = horizontal ? contenido->width() : contenido->height();
        const int desde = horizontal ? -contenido->x() : -contenido->y();
        const int vista = horizontal ? area->viewport()->width() : area->viewport()->height();
        // Where a handle that shows it stands in the groove.
        QStyleOptionSlider opcion;
        opcion.initFrom(barra);
        opcion.subControls = QStyle::SC_All;
        opcion.orientation = barra->orientation();
        opcion.minimum = barra->minimum();
        opcion.maximum = barra->maximum();
        opcion.sliderPosition = barra->sliderPosition();
        opcion.sliderValue = barra->value();
        opcion.singleStep = barra->singleStep();
        opcion.pageStep = barra->pageStep();
        if (horizontal)
            opcion.state |= QStyle::State_Horizontal;
        const QRect surco =
            barra->style()->subControlRect(QStyle::CC_ScrollBar, &opcion, QStyle::SC_ScrollBarGroove, barra);
        const int largo = horizontal ? surco.width() : surco.height();
        const int minimo = barra->style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &opcion, barra);
        const int asa = std::max(std::min(minimo, largo), int(qint64(largo) * vista / total));
        const int inicio = total > vista ? int(qint64(largo - asa) * desde / (total - vista)) : 0;
        // What the bar draws: the darker part of its groove, along its middle.
        const QImage imagen = barra->grab().toImage();
        QList<int> luz;
        for (int i = 0; i < largo; ++i)
            luz << qGray(horizontal ? imagen.pixel(surco.left() + i, surco.center().y())
                                    : imagen.pixel(surco.center().x(), surco.top() + i));
        const auto [oscuro, claro] = std::minmax_element(luz.cbegin(), luz.cend());
        const QString cual = horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
        if (*claro - *oscuro < 40) {
            mal << QStringLiteral("la barra %1 de %2 no distingue su indicador").arg(cual, area->objectName());
            continue;
        }
        const int umbral = (*claro + *oscuro) / 2;
        int primero = -1;
        int ultimo = -1;
        for (int i = 0; i < largo; ++i)
            if (luz[i] <= umbral) {
                if (primero < 0)
                    primero = i;
                ultimo = i;
            }
        constexpr int tolerancia = 4;
        if (std::abs(primero - inicio) > tolerancia || std::abs(ultimo - (inicio + asa - 1)) > tolerancia)
            mal << QStringLiteral("la barra %1 de %2 muestra la vista de %3 a %4 de %5 píxeles del surco, y la "
                                  "vista está de %6 a %7 de %8 píxeles")
                       .arg(cual, area->objectName())
                       .arg(primero)
                       .arg(ultimo)
                       .arg(largo)
                       .arg(desde)
                       .arg(desde + vista - 1)
                       .arg(total);
    }
    return mal.join(QStringLiteral("; "));
}

// Every action of every bar of a window that shows is shown as a button (none
// folded behind the bar's end), each within reach: on the screen or reached by
// scrolling what holds it (its bar, the window). No two buttons touch: they
// stand at least SeparacionMinima pixels apart.
constexpr int SeparacionMinima = 3;

QStringList AccionesFueraDeAlcance(const QWidget *ventana)
{
    QStringList fuera;
    const auto titulo = [](const QAction *a) { return QString(a->text()).remove('&'); };
    for (const QToolBar *barra : ventana->findChildren<QToolBar *>()) {
        if (!barra->isVisibleTo(ventana))
            continue;
        QList<const QWidget *> botones;
        for (QAction *a : barra->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QWidget *b = barra->widgetForAction(a);
            if (!b || !b->isVisibleTo(ventana)) {
                fuera << QStringLiteral("\"%1\" de %2 no se muestra").arg(titulo(a), barra->objectName());
                continue;
            }
            botones << b;
        }
        for (const QWidget *b : botones) {
            const QString donde = FueraDeAlcance(b);
            if (!donde.isEmpty())
                fuera << QStringLiteral("\"%1\" de %2: %3")
                             .arg(b->property("text").toString().remove('&'), barra->objectName(), donde);
        }
    }
    // The buttons set on a bar's strip beside its bar (a list's own actions).
    QList<const QToolButton *> todos;
    for (const QToolButton *b : ventana->findChildren<QToolButton *>()) {
        if (!b->isVisibleTo(ventana) || b->text().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        todos << b;
        if (qobject_cast<const QToolBar *>(b->parentWidget()))
            continue;
        const QString donde = FueraDeAlcance(b);
        if (!donde.isEmpty())
            fuera << QStringLiteral("\"%1\": %2").arg(QString(b->text()).remove('&'), donde);
    }
    for (qsizetype i = 0; i < todos.size(); ++i)
        for (qsizetype j = i + 1; j < todos.size(); ++j) {
            const QRect a(todos[i]->mapTo(ventana, QPoint()), todos[i]->size());
            const QRect b(todos[j]->mapTo(ventana, QPoint()), todos[j]->size());
            const int m = SeparacionMinima - 1;
            if (a.adjusted(-m, -m, m, m).intersects(b))
                fuera << QStringLiteral("\"%1\" toca \"%2\"")
                             .arg(QString(todos[i]->text()).remove('&'), QString(todos[j]->text()).remove('&'));
        }
    return fuera;
}

// The same on every page of the window's tabs, each shown in turn.
QStringList AccionesFueraDeAlcanceEnCadaPagina(QWidget *ventana)
{
    QStringList fuera = AccionesFueraDeAlcance(ventana);
    for (QTabWidget *paginas : ventana->findChildren<QTabWidget *>()) {
        if (!paginas->isVisibleTo(ventana))
            continue;
        const int actual = paginas->currentIndex();
        for (int i = 0; i < paginas->count(); ++i) {
            if (i == actual || !paginas->isTabEnabled(i) || !paginas->isTabVisible(i))
                continue;
            paginas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &falta : AccionesFueraDeAlcance(ventana))
                fuera << QStringLiteral("página \"%1\": %2").arg(paginas->tabText(i), falta);
        }
        paginas->setCurrentIndex(actual);
        QCoreApplication::processEvents();
    }
    fuera.removeDuplicates();
    return fuera;
}

} // namespace

// "Datos generales › Parámetros" is taller than the screen: it opens whole,
// with a desktop's frame, title strip and buttons on the screen, its pages
// scrolled; Enter where no field takes it (here on the pages' tabs) accepts
// it, as "Aceptar" does.
TEST_F(VentanasEnPantallaBD, ParametrosEntraEnLaPantallaYAceptaConEnter)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    bool visto = false;
    Modal::Enganchar("TFParametrosProyecto", [&](QDialog &d) {
        visto = true;
        auto &v = static_cast<TFDialogoBase &>(d);
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        const QRect pantalla = v.screen()->availableGeometry();
        EXPECT_EQ(pantalla.size(), QSize(1024, 768));
        EXPECT_TRUE(pantalla.contains(v.frameGeometry())) << Describir(v.frameGeometry()).toStdString();
        EXPECT_TRUE(pantalla.contains(ConMarco(&v))) << Describir(ConMarco(&v)).toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{v.Panel3, v.TB_Aceptar, v.TB_Cancelar})
            EXPECT_TRUE(pantalla.contains(EnPantalla(w))) << w->objectName().toStdString();
        auto *desplazamiento = v.findChild<QScrollArea *>("DesplazamientoAreaCliente");
        EXPECT_NE(desplazamiento, nullptr);
        if (desplazamiento)
            EXPECT_GT(desplazamiento->verticalScrollBar()->maximum(), 0);

        QSignalSpy aceptar(v.AAceptar, &QAction::triggered);
        auto *paginas = v.findChild<QTabBar *>();
        EXPECT_NE(paginas, nullptr);
        if (!paginas)
            return int(QDialog::Rejected);
        paginas->setFocus(Qt::TabFocusReason);
        QTest::keyClick(paginas, Qt::Key_Return);
        EXPECT_EQ(aceptar.count(), 1);
        EXPECT_FALSE(v.isVisible());
        return d.result();
    });
    sesion.Elegir("Parametros1");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(reportes.empty());
}

// Every registered window, opened as the program opens it (a dialog over the
// main window, a document window in the work area of the maximised main
// window), has its frame inside the screen, with room for a desktop's frame
// (the title bar and borders it is supposed to have), or lies inside the
// work area; and none is smaller than its layout needs: what does not fit is
// scrolled, not cut. Every action of its bars, on every page, is a button
// within reach (shown, or reached by scrolling its bar or the window), no two
// buttons touching; every link it shows is whole in its visible area (the
// users list's "¿Qué perfiles tengo disponibles?" and the requests list's
// help were cut at its right edge); a document window is checked with the
// side panel open (as the program starts), closed, and open again, once its
// layout has settled.
TEST_F(VentanasEnPantallaBD, CadaVentanaRegistradaEntraEnLaPantalla)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    const QRect pantalla = menu.screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1024, 768));
    EXPECT_TRUE(pantalla.contains(menu.frameGeometry())) << Describir(menu.frameGeometry()).toStdString();
    // The program starts with the side panel open.
    ASSERT_TRUE(menu.PAccesosDirectos->isVisibleTo(&menu));
    const QStringList nombres = RegistroVentanas::Nombres();
    ASSERT_TRUE(nombres.contains("TFParametrosProyecto"));
    QStringList fuera;
    const auto revisarDocumento = [&](const QString &nombre, QWidget *documento) {
        auto *sub = documento ? qobject_cast<QMdiSubWindow *>(documento->parentWidget()) : nullptr;
        if (!sub) {
            fuera << nombre + ": no se abrió en el área de trabajo";
            return;
        }
        const QRect area = menu.MdiArea->viewport()->rect();
        if (!area.contains(sub->geometry()))
            fuera << nombre + ": " + Describir(sub->geometry()) + " en un área de " + Describir(area);
        // No button of its bars squeezed under its caption.
        for (const QToolButton *b : documento->findChildren<QToolButton *>()) {
            if (!b->isVisibleTo(documento) || b->toolButtonStyle() != Qt::ToolButtonTextOnly || b->text().isEmpty())
                continue;
            const int necesita = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'));
            if (b->width() < necesita)
                fuera << nombre + QStringLiteral(": el botón \"%1\" mide %2 y su texto %3")
                                      .arg(b->text())
                                      .arg(b->width())
                                      .arg(necesita);
        }
        // Every action of its bars within reach, with the side panel open
        // (as the program starts), then closed, then open again.
        for (const bool panelAbierto : {true, false, true}) {
            if (menu.PAccesosDirectos->isVisibleTo(&menu) != panelAbierto)
                menu.AShowHideAccesosExecute();
            // The layouts settle in the work area's new width.
            const QString panel = QStringLiteral(" (panel %1): ").arg(panelAbierto ? "abierto" : "cerrado");
            if (!EsperarQueSeAsiente(documento, [&] { return sub->width() == menu.MdiArea->viewport()->width(); }))
                fuera << nombre + panel + QStringLiteral("no termina de acomodarse");
            for (const QString &falta : AccionesFueraDeAlcanceEnCadaPagina(documento))
                fuera << nombre + panel + falta;
            for (const QString &falta : EnlacesFueraDeLaVista(documento))
                fuera << nombre + panel + falta;
        }
        // The status bar names it whole.
        const QString estado = menu.PanelPantalla->text();
        if (menu.PanelPantalla->fontMetrics().horizontalAdvance(estado) > menu.PanelPantalla->contentsRect().width())
            fuera << nombre + ": la barra de estado corta \"" + estado + "\"";
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const QString &nombre : nombres) {
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &menu));
        if (!w)
            continue;
        if (qobject_cast<TFFormBaseMDI *>(w.get()) || !qobject_cast<QDialog *>(w.get())) {
            w.reset();
            QWidget *documento = menu.AbrirVentanaMDI(nombre);
            QCoreApplication::processEvents();
            revisarDocumento(nombre, documento);
            continue;
        }
        w->show();
        QCoreApplication::processEvents();
        if (!pantalla.contains(w->frameGeometry()) || !pantalla.contains(ConMarco(w.get())))
            fuera << nombre + ": " + Describir(ConMarco(w.get())) + " con el marco";
        if (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height())
            fuera << nombre + QStringLiteral(": %1×%2, menor que su mínimo %3×%4")
                                  .arg(w->width())
                                  .arg(w->height())
                                  .arg(w->minimumSizeHint().width())
                                  .arg(w->minimumSizeHint().height());
        for (const QString &falta : AccionesFueraDeAlcanceEnCadaPagina(w.get()))
            fuera << nombre + ": " + falta;
        for (const QString &falta : EnlacesFueraDeLaVista(w.get()))
            fuera << nombre + ": " + falta;
        w->hide();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A list the menu opens with bars of its own: the properties published
    // on the web (with "Red Vardelia").
    revisarDocumento(QStringLiteral("ListadodeinmueblespublicadosenlaWeb1"),
                     sesion.Elegir(QStringLiteral("ListadodeinmueblespublicadosenlaWeb1")));
    fuera.removeDuplicates();
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
}

// The scroll bars of every document window show where its view is, at
// 1024 × 768 with the side panel open (as the program starts), closed and
// open again: as the window settles in the work area's width, scrolled to the
// last action of what it scrolls sideways (a bar's last button) and back to
// its first. (The lists' bars drew a light handle on a grey groove, which
// reads the other way round: the consortia list at its end seemed to be at
// its start, the agenda and the properties list at their start at their end.)
TEST_F(VentanasEnPantallaBD, LasBarrasDeDesplazamientoMuestranDondeEstaLaVista)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    QStringList mal;
    int desplazadas = 0;
    const auto revisar = [&](const QString &donde, const QWidget *documento) {
        for (QScrollArea *area : documento->findChildren<QScrollArea *>()) {
            if (!area->isVisibleTo(documento))
                continue;
            const QString indicador = IndicadorFueraDeLugar(area);
            if (!indicador.isEmpty())
                mal << donde + ": " + indicador;
        }
    };
    for (const QString &nombre : RegistroVentanas::Nombres()) {
        {
            std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &menu));
            if (!w || (qobject_cast<QDialog *>(w.get()) && !qobject_cast<TFFormBaseMDI *>(w.get())))
                continue;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *documento = menu.AbrirVentanaMDI(nombre);
        auto *sub = documento ? qobject_cast<QMdiSubWindow *>(documento->parentWidget()) : nullptr;
        if (!sub)
            continue;
        const auto asentar = [&] {
            return EsperarQueSeAsiente(documento, [&] { return sub->width() == menu.MdiArea->viewport()->width(); });
        };
        for (const bool panelAbierto : {true, false, true}) {
            if (menu.PAccesosDirectos->isVisibleTo(&menu) != panelAbierto)
                menu.AShowHideAccesosExecute();
            const QString donde = nombre + QStringLiteral(" (panel %1)").arg(panelAbierto ? "abierto" : "cerrado");
            if (!asentar())
                mal << donde + ": no termina de acomodarse";
            revisar(donde, documento);
            for (QScrollArea *area : documento->findChildren<QScrollArea *>()) {
                QWidget *contenido = area->widget();
                if (!area->isVisibleTo(documento) || !contenido || area->horizontalScrollBar()->maximum() == 0)
                    continue;
                ++desplazadas;
                // What it holds to click, from left to right.
                QList<QWidget *> acciones;
                for (QWidget *w : contenido->findChildren<QWidget *>())
                    if (w->isVisibleTo(contenido) && (qobject_cast<QAbstractButton *>(w) || EsEnlace(w)))
                        acciones << w;
                if (acciones.isEmpty())
                    continue;
                std::stable_sort(acciones.begin(), acciones.end(), [contenido](QWidget *a, QWidget *b) {
                    return a->mapTo(contenido, QPoint(a->width(), 0)).x() < b->mapTo(contenido, QPoint(b->width(), 0)).x();
                });
                for (QWidget *accion : {acciones.last(), acciones.first()}) {
                    area->ensureWidgetVisible(accion, 0, 0);
                    asentar();
                    revisar(donde + QStringLiteral(" en \"%1\"").arg(accion->property("text").toString()), documento);
                }
            }
        }
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(desplazadas, 5);
    mal.removeDuplicates();
    EXPECT_TRUE(mal.isEmpty()) << mal.join('\n').toStdString();
}

// A list opened while the side panel is closed, where its bar fits, keeps
// every button within reach once the panel is opened and the work area
// narrows: "Altas, bajas y modificaciones de inmuebles" down to "Imprimir".
TEST_F(VentanasEnPantallaBD, UnaListaAbiertaConElPanelCerradoQuedaAlAlcanceAlAbrirlo)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    menu.AShowHideAccesosExecute();
    ASSERT_FALSE(menu.PAccesosDirectos->isVisibleTo(&menu));
    QCoreApplication::processEvents();
    QWidget *documento = sesion.Elegir("Altasbajasymodificaciones2");
    ASSERT_NE(documento, nullptr);
    auto *imprimir = documento->findChild<QToolButton *>("TB_Imprimir");
    ASSERT_NE(imprimir, nullptr);
    EXPECT_EQ(FueraDeAlcance(imprimir), QString());
    const int ancho = menu.MdiArea->viewport()->width();
    menu.AShowHideAccesosExecute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.MdiArea->viewport()->width() < ancho; }));
    EXPECT_TRUE(EsperarQueSeAsiente(
        documento, [&] { return documento->parentWidget()->width() == menu.MdiArea->viewport()->width(); }));
    EXPECT_TRUE(AccionesFueraDeAlcance(documento).isEmpty())
        << AccionesFueraDeAlcance(documento).join('\n').toStdString();
    EXPECT_EQ(FueraDeAlcance(imprimir), QString());
}

// "Listado de solicitudes de inmuebles" with its date range shown: the
// filters' row grows past the work area's width, and its filters stay within
// reach (the window scrolls sideways), its help link whole in sight, with the
// side panel open or closed.
TEST_F(VentanasEnPantallaBD, LasSolicitudesConSuRangoDeFechasQuedanAlAlcance)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    for (const bool panelAbierto : {true, false}) {
        SCOPED_TRACE(panelAbierto ? "panel abierto" : "panel cerrado");
        if (menu.PAccesosDirectos->isVisibleTo(&menu) != panelAbierto)
            menu.AShowHideAccesosExecute();
        QWidget *documento = sesion.Elegir("Listadodesolicitudesdeinmuebles1");
        ASSERT_NE(documento, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(documento->parentWidget());
        ASSERT_NE(sub, nullptr);
        const auto asentar = [&] {
            return EsperarQueSeAsiente(documento, [&] { return sub->width() == menu.MdiArea->viewport()->width(); });
        };
        ASSERT_TRUE(asentar());
        auto *fechas = documento->findChild<QCheckBox *>("CBFechas");
        ASSERT_NE(fechas, nullptr);
        fechas->setChecked(true);
        ASSERT_TRUE(asentar());
        for (const char *nombre : {"DTPDesde", "DTPHasta", "CBSoloActivas", "DBLUsuario"}) {
            auto *filtro = documento->findChild<QWidget *>(nombre);
            ASSERT_NE(filtro, nullptr) << nombre;
            EXPECT_TRUE(filtro->isVisibleTo(documento)) << nombre;
            EXPECT_EQ(FueraDeAlcance(filtro).toStdString(), "") << nombre;
        }
        auto *ayuda = documento->findChild<QLabel *>("LAyudaModulo");
        ASSERT_NE(ayuda, nullptr);
        EXPECT_EQ(EnlaceFueraDeLaVista(ayuda).toStdString(), "");
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Cuentas › Informe de movimientos de caja en moneda local" at 1024 pixels
// fits the width of the work area, side panel open or closed: nothing of it
// to scroll sideways (its pages hidden by the agency's options included), its
// footer's buttons (with "Cerrar caja", the agency closing its cash) and
// totals all in sight. With the panel open the totals go under the buttons;
// with it closed there is room for one row.
TEST_F(VentanasEnPantallaBD, ElLibroDeCajaEntraALoAnchoConElPanelAbiertoOCerrado)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    ASSERT_TRUE(menu.PAccesosDirectos->isVisibleTo(&menu));
    const TParametros parametros = ParametrosEmpresa;
    ParametrosEmpresa.habilitarCierreCaja = true;
    struct Restaurar {
        const TParametros &p;
        ~Restaurar() { ParametrosEmpresa = p; }
    } restaurar{parametros};
    QWidget *documento = sesion.Elegir("CajaGeneral1");
    ASSERT_NE(documento, nullptr);
    auto *paginas = documento->findChild<QTabWidget *>("PageControl");
    auto *movimientos = documento->findChild<QWidget *>("TSMovimientos");
    ASSERT_TRUE(paginas && movimientos);
    paginas->setCurrentWidget(movimientos);
    auto *barra = movimientos->findChild<QToolBar *>("TBBotones");
    ASSERT_NE(barra, nullptr);
    auto *cerrarCaja = documento->findChild<QAction *>("ACerrarCaja");
    ASSERT_TRUE(cerrarCaja && cerrarCaja->isVisible());
    for (const bool panelAbierto : {true, false}) {
        SCOPED_TRACE(panelAbierto ? "panel abierto" : "panel cerrado");
        if (menu.PAccesosDirectos->isVisibleTo(&menu) != panelAbierto)
            menu.AShowHideAccesosExecute();
        // The footer lays itself out in the work area's new width.
        QLabel *saldo = movimientos->findChild<QLabel *>("LSaldo");
        ASSERT_NE(saldo, nullptr);
        const auto unaFila = [&] { return EnPantalla(saldo).top() < EnPantalla(barra).bottom(); };
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return documento->parentWidget()->width() == menu.MdiArea->viewport()->width()
                   && unaFila() == !panelAbierto;
        }));
        if (auto *area = documento->findChild<QScrollArea *>("DesplazamientoAreaCliente")) {
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
                << "AreaCliente pide " << area->widget()->minimumSizeHint().width() << " en "
                << area->viewport()->width();
        }
        const QRect vista = EnPantalla(menu.MdiArea->viewport());
        QList<QWidget *> pie{movimientos->findChild<QLabel *>("LTotalIngresos"),
                             movimientos->findChild<QLabel *>("LTotalEgresos"), saldo};
        for (QAction *a : barra->actions())
            if (a->isVisible() && !a->isSeparator())
                pie << barra->widgetForAction(a);
        for (QWidget *w : pie) {
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisibleTo(documento)) << w->objectName().toStdString();
            EXPECT_TRUE(vista.contains(EnPantalla(w)))
                << w->objectName().toStdString() << " " << Describir(EnPantalla(w)).toStdString() << " en "
                << Describir(vista).toStdString();
        }
    }
}

// The main window keeps to the screen whatever document windows open in it:
// "Agenda de eventos" and "Listado de solicitudes de inmuebles", wider than
// the work area at 1024 pixels, lay themselves out in the room they have
// (scrolling what does not fit) and do not widen the main window; and a
// document opened after them ("Entradas y salidas de caja") is whole in the
// work area, its "TOTAL:" on the screen.
TEST_F(VentanasEnPantallaBD, LasVentanasDeDocumentoNoEnsanchanLaVentanaPrincipal)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    const QRect pantalla = menu.screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1024, 768));
    ASSERT_NE(menu.layout(), nullptr);
    QWidget *documento = nullptr;
    for (const char *entrada : {"Agendadeeventos3", "Listadodesolicitudesdeinmuebles1", "EntradasySalidas1"}) {
        SCOPED_TRACE(entrada);
        documento = sesion.Elegir(entrada);
        ASSERT_NE(documento, nullptr);
        // The main window's layout takes up what the document asks for now
        // (a window whose least size grows is widened at once).
        menu.layout()->activate();
        EXPECT_LE(menu.minimumSize().width(), pantalla.width());
        EXPECT_TRUE(pantalla.contains(menu.frameGeometry())) << Describir(menu.frameGeometry()).toStdString();
        EXPECT_TRUE(pantalla.contains(EnPantalla(menu.MdiArea->viewport())))
            << Describir(EnPantalla(menu.MdiArea->viewport())).toStdString();
        auto *sub = qobject_cast<QMdiSubWindow *>(documento->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(menu.MdiArea->viewport()->rect().contains(sub->geometry()))
            << Describir(sub->geometry()).toStdString();
        // Laid out in that room: nothing of it is squeezed under its least
        // size, what does not fit is scrolled.
        EXPECT_GE(documento->width(), documento->minimumSizeHint().width());
        EXPECT_GE(documento->height(), documento->minimumSizeHint().height());
    }
    auto *total = documento->findChild<QLabel *>("LTotal");
    ASSERT_NE(total, nullptr);
    const QRect area = EnPantalla(menu.MdiArea->viewport());
    EXPECT_TRUE(pantalla.contains(area) && area.contains(EnPantalla(total)))
        << Describir(EnPantalla(total)).toStdString() << " en " << Describir(area).toStdString();
}

// Every dialog the program opens by name, opened as its callers open it (an
// editor set up for a new record), starts with the keyboard in a field the
// user fills: never an option, a button or a field that only shows, where
// what the user types first would be lost or would tick something else.
TEST_F(VentanasEnPantallaBD, CadaDialogoRegistradoAbreEnUnCampoParaLlenar)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    QStringList mal;
    int vistos = 0;
    for (const QString &nombre : RegistroVentanas::Nombres()) {
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &sesion.Menu()));
        auto *d = qobject_cast<TFDialogoBase *>(w.get());
        if (!d)
            continue;
        if (auto *editor = dynamic_cast<IVentanaEdicion *>(d))
            editor->Inicializar(QStringLiteral("A"), 0);
        d->show();
        QApplication::setActiveWindow(d);
        if (!QTest::qWaitForWindowActive(d)) {
            mal << nombre + ": no se activó";
            continue;
        }
        // A window with nothing to fill (a list, a message) is left as it is.
        if (d->PrimerCampoParaLlenar()) {
            ++vistos;
            QWidget *foco = QApplication::focusWidget();
            if (!TFDialogoBase::EsCampoParaLlenar(foco) || foco->window() != d)
                mal << nombre + ": " + (foco ? QString::fromLatin1(foco->metaObject()->className()) + " "
                                                   + foco->objectName()
                                             : QStringLiteral("sin foco"));
        }
        d->hide();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(vistos, 50);
    EXPECT_TRUE(mal.isEmpty()) << mal.join('\n').toStdString();
}

// A window's caption stays in the status bar only while it is open: once the
// last one closes, the status bar is back at the start screen.
TEST_F(VentanasEnPantallaBD, LaBarraDeEstadoOlvidaLaUltimaVentanaCerrada)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    EXPECT_EQ(menu.PanelPantalla->text(), "Pantalla inicial");
    for (const char *entrada : {"ListadodeAlquileres1", "Altasbajasymodificaciones2"}) {
        auto *ventana = qobject_cast<TFFormBase *>(sesion.Elegir(entrada));
        ASSERT_NE(ventana, nullptr) << entrada;
        EXPECT_TRUE(menu.PanelPantalla->text().startsWith("Pantalla activa: ")) << entrada;
    }
    // The second choice replaced the first; closing it leaves none open.
    auto *abierta = qobject_cast<TFFormBase *>(menu.VentanasAbiertas().value(0)->widget());
    ASSERT_NE(abierta, nullptr);
    abierta->ACerrrarExecute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.GetCantidadVentanas(), 0);
    EXPECT_EQ(menu.PanelPantalla->text(), "Pantalla inicial");
}

// "Administración" of the parameters scrolls with the window, one scroll for
// the whole window, and every control of it is whole inside the window's
// width.
TEST_F(VentanasEnPantallaBD, AdministracionDeParametrosConUnaSolaBarraYNadaCortado)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    bool visto = false;
    Modal::Enganchar("TFParametrosProyecto", [&](QDialog &d) {
        visto = true;
        auto &v = static_cast<TFParametrosProyecto &>(d);
        v.show();
        QCoreApplication::processEvents();
        v.PCPaginas->setCurrentWidget(v.TSAdministracion);
        QCoreApplication::processEvents();
        const QRect pantalla = v.screen()->availableGeometry();
        EXPECT_TRUE(pantalla.contains(v.frameGeometry())) << Describir(v.frameGeometry()).toStdString();
        auto *ventana = v.findChild<QScrollArea *>("DesplazamientoAreaCliente");
        EXPECT_NE(ventana, nullptr);
        if (!ventana)
            return int(QDialog::Rejected);
        // One scroll: the window's, and none inside the page.
        EXPECT_TRUE(v.TSAdministracion->findChildren<QScrollArea *>().isEmpty());
        EXPECT_GT(ventana->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(ventana->horizontalScrollBar()->maximum(), 0);
        const QList<QWidget *> controles =
            v.TSAdministracion->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^A_")));
        EXPECT_GT(controles.size(), 50);
        const QRect visible = ventana->viewport()->rect();
        for (QWidget *c : controles) {
            const QRect r(c->mapTo(ventana->viewport(), QPoint(0, 0)), c->size());
            EXPECT_GE(r.left(), visible.left()) << c->objectName().toStdString();
            EXPECT_LE(r.right(), visible.right()) << c->objectName().toStdString();
            const int necesario = qobject_cast<QCheckBox *>(c) ? c->sizeHint().width() : c->minimumSizeHint().width();
            EXPECT_GE(c->width(), necesario) << c->objectName().toStdString();
            // Within reach of the window's scroll.
            EXPECT_LE(c->mapTo(ventana->widget(), QPoint(0, c->height())).y(), ventana->widget()->height())
                << c->objectName().toStdString();
        }
        // Another page does not keep the settings' height.
        const int alto = ventana->widget()->minimumSizeHint().height();
        v.PCPaginas->setCurrentIndex(0);
        QCoreApplication::processEvents();
        EXPECT_LT(ventana->widget()->minimumSizeHint().height(), alto);
        return int(QDialog::Rejected);
    });
    sesion.Elegir("Parametros1");
    EXPECT_TRUE(visto);
    EXPECT_TRUE(reportes.empty());
}

// Every group of the side bar shows all its buttons in the maximised main
// window, without scrolling the bar.
TEST_F(VentanasEnPantallaBD, CadaGrupoDeLaBarraLateralMuestraTodosSusBotones)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    TOutlookBar *barra = menu.OutlookBar;
    auto *desplazable = qobject_cast<QScrollArea *>(barra->parentWidget()->parentWidget());
    ASSERT_NE(desplazable, nullptr);
    bool algunaCompacta = false;
    for (const QString &encabezado : barra->Encabezados()) {
        if (!barra->EncabezadoVisible(encabezado))
            continue;
        SCOPED_TRACE(encabezado.toStdString());
        barra->AbrirEncabezado(encabezado);
        QCoreApplication::processEvents();
        algunaCompacta = algunaCompacta || barra->Compacta();
        const QRect visible = desplazable->viewport()->rect();
        for (const QString &nombre : barra->BotonesDe(encabezado)) {
            if (!barra->BotonVisible(nombre))
                continue;
            QToolButton *b = barra->Boton(nombre);
            const QRect r(b->mapTo(desplazable->viewport(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(visible.contains(r)) << nombre.toStdString() << " " << Describir(r).toStdString()
                                             << " en " << Describir(visible).toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << nombre.toStdString();
        }
    }
    // "Cuentas" holds six buttons: at this height they go compact.
    EXPECT_TRUE(barra->BotonVisible("OBRecaudadoras"));
    EXPECT_TRUE(algunaCompacta);
}
