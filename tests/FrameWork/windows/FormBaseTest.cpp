#include "FrameWork/windows/DialogoBase.h"
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/windows/FormBase.h"
#include "FrameWork/windows/FormBaseMDI.h"
#include "FrameWork/windows/Mensajes.h"
#include "FrameWork/functions/VarGlobales_Framework.h"
#include "apoyo/ServiciosGrabados.h"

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
        SetFormMenuPrincipal(nullptr);
        VentanasDePrueba::TearDown();
    }
    // Shows the window and makes it the active one, so that focus and short
    // cuts work as on screen.
    static void MostrarActiva(QWidget &w)
    {
        w.show();
        w.activateWindow();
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
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(nombre = new QLineEdit);
        l->addWidget(conTag = new QLineEdit);
        conTag->setProperty("Tag", 1);
        l->addWidget(memo = new QPlainTextEdit);
        l->addWidget(cantidad = new QSpinBox);
        l->addWidget(opciones = new QComboBox);
        opciones->addItems({"Alquiler", "Venta"});
        l->addWidget(importe = new QLineEdit);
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
    const QChar enter(13), retroceso(8), escape(27), nada;
    struct Caso {
        F filtro;
        QChar tecla;
        const char *texto;
        int cursor;
        QChar esperada;
    };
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
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("filtro %1, tecla %2, texto \"%3\", cursor %4")
                         .arg(int(c.filtro))
                         .arg(c.tecla.unicode())
                         .arg(c.texto)
                         .arg(c.cursor)
                         .toStdString());
        EXPECT_EQ(TFFormBase::FiltrarTecla(c.filtro, c.tecla, c.texto, c.cursor, QLatin1Char(',')), c.esperada);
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
    EXPECT_EQ(d.memo->toPlainText(), "\n");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(FormBaseTest, LosCamposQueElFormularioFiltraConservanSuFiltro)
{
    DialogoDeCampos d;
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
    QTest::keyClicks(d.importe, "12.345");
    EXPECT_EQ(d.importe->text(), "12,34");
    QTest::keyClick(d.importe, ',');
    QTest::keyClick(d.importe, '-');
    QTest::keyClick(d.importe, 'a');
    EXPECT_EQ(d.importe->text(), "12,34");
    // The filter does not look at the selection: a selected text still counts.
    d.importe->selectAll();
    QTest::keyClick(d.importe, '7');
    EXPECT_EQ(d.importe->text(), "12,34");
    // Before the separator digits are always accepted.
    d.importe->setCursorPosition(0);
    QTest::keyClick(d.importe, '9');
    EXPECT_EQ(d.importe->text(), "912,34");
    QTest::keyClick(d.importe, Qt::Key_Backspace);
    EXPECT_EQ(d.importe->text(), "12,34");
}

// ---------------------------------------------------------------------------
// Esc

TEST_F(FormBaseTest, EscCierraElDialogoConCancelar)
{
    for (FiltroTeclas filtro : {FiltroTeclas::EnterComoTab, FiltroTeclas::EnterComoTabNum}) {
        DialogoDeCampos d;
        d.AsignarFiltroTeclas(d.nombre, filtro);
        MostrarActiva(d);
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
        ++guardados;
        done(ResultadoModal::OK);
    }
};

TEST_F(FormBaseTest, SoloUnAceptarPropioDevuelveOK)
{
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
    EXPECT_EQ(Modal::Ejecutar(propio), ResultadoModal::Cancelar);
    EXPECT_EQ(propio.guardados, 1);
}

TEST_F(FormBaseTest, ElGanchoVeLaVentanaTerminada)
{
    bool visto = false;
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
    Modal::Enganchar("TFMensajes", [&](QDialog &d) {
        titulo = d.windowTitle();
        return int(ResultadoModal::Cancelar);
    });
    {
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
    ASSERT_TRUE(d.TB_Cerrar());
    EXPECT_TRUE(d.TB_Cerrar()->isVisible());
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
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, respuesta));
    EXPECT_EQ(v.MensajeConfirmacion("¿Desea eliminar?"), 7);
    ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::Si));
    EXPECT_EQ(v.MensajeConfirmacion("¿Desea eliminar?"), 6);
    EXPECT_EQ(v.MensajeAdvertencia("Cuidado."), 1);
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
    auto panel = [&](const char *nombre, QSize tamano) {
        auto *w = new QWidget(&principal);
        w->setObjectName(nombre);
        w->resize(tamano);
    };
    QPoint p;
    EXPECT_FALSE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(nullptr, {300, 200}, p));
    panel("PAccesosDirectos", {181, 10});
    panel("PVentanasMDI", {801, 601});
    EXPECT_FALSE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(&principal, {300, 200}, p));
    panel("Panel16", {10, 41});
    ASSERT_TRUE(TFDialogoBaseMDI::PosicionSobreAreaDeTrabajo(&principal, {301, 201}, p));
    EXPECT_EQ(p, QPoint(100 + 181 + 400 - 150 + 3, 50 + 41 + 300 - 100 + 10));
}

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
    SetFormMenuPrincipal(&principal);
    auto *l = new QVBoxLayout(&principal);
    auto *area = new QMdiArea;
    l->addWidget(area);
    principal.resize(800, 600);
    MostrarActiva(principal);

    QPointer<TFFormBaseMDI> lista = new TFFormBaseMDI;
    lista->setWindowTitle("Listado de Inmuebles");
    EXPECT_EQ(lista->GetNombreListado(), "Listado de ");
    QMdiSubWindow *sub = area->addSubWindow(lista);
    sub->show();
    area->setActiveSubWindow(sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_TRUE(principal.activas.contains("Listado de Inmuebles"));

    lista->ACerrrarExecute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal.cerradas, 1);
    EXPECT_TRUE(lista.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}
}

#include "FormBaseTest.moc"
