// Every window opens whole on a screen of 1024 × 768 (the test program's
// screen), with room for a desktop's frame, scrolling what does not fit, with
// its default button on Enter and the keyboard in its first field to fill;
// the status bar names no window once they are all closed.
#include "apoyo/ServiciosGrabados.h"
#include "shell/SesionEnMenu.h"

#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "shell/kit/VentanasRegistradas.h"
#include "shell/windows/BarraLateral.h"
#include "shell/windows/ParametrosProyecto.h"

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
#include <QToolButton>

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
// scrolled, not cut.
TEST_F(VentanasEnPantallaBD, CadaVentanaRegistradaEntraEnLaPantalla)
{
    SesionEnMenu sesion(Perfil(), con(), idEmpresa);
    ASSERT_TRUE(sesion.Iniciada());
    TFMenu &menu = sesion.Menu();
    const QRect pantalla = menu.screen()->availableGeometry();
    ASSERT_EQ(pantalla.size(), QSize(1024, 768));
    EXPECT_TRUE(pantalla.contains(menu.frameGeometry())) << Describir(menu.frameGeometry()).toStdString();
    const QStringList nombres = RegistroVentanas::Nombres();
    ASSERT_TRUE(nombres.contains("TFParametrosProyecto"));
    QStringList fuera;
    for (const QString &nombre : nombres) {
        std::unique_ptr<QWidget> w(RegistroVentanas::Crear(nombre, &menu));
        if (!w)
            continue;
        if (qobject_cast<TFFormBaseMDI *>(w.get()) || !qobject_cast<QDialog *>(w.get())) {
            w.reset();
            QWidget *documento = menu.AbrirVentanaMDI(nombre);
            QCoreApplication::processEvents();
            auto *sub = documento ? qobject_cast<QMdiSubWindow *>(documento->parentWidget()) : nullptr;
            if (!sub) {
                fuera << nombre + ": no se abrió en el área de trabajo";
                continue;
            }
            const QRect area = menu.MdiArea->viewport()->rect();
            if (!area.contains(sub->geometry()))
                fuera << nombre + ": " + Describir(sub->geometry()) + " en un área de " + Describir(area);
            // The status bar names it whole.
            const QString pantalla = menu.PanelPantalla->text();
            if (menu.PanelPantalla->fontMetrics().horizontalAdvance(pantalla)
                > menu.PanelPantalla->contentsRect().width())
                fuera << nombre + ": la barra de estado corta \"" + pantalla + "\"";
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        w->hide();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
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
