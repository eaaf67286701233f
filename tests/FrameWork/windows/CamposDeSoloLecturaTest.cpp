// A field the user may not change (read only, or disabled) keeps its value
// whatever is typed, pasted or deleted over it, and so does the field of the
// row it shows: every edit of the kit, bound to a row, in a window of the
// system (so that the window's key filters and the shared entry rules run).
#include "FrameWork/Componentes/AvisoDeCampo.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/DBTarvoMemo.h"
#include "FrameWork/Componentes/EdicionFecha.h"
#include "FrameWork/Componentes/EnlaceCampos.h"
#include "FrameWork/Componentes/FlEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoSpinEdit.h"
#include "FrameWork/windows/DialogoBase.h"
#include "apoyo/MouseDePrueba.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Dataset.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

// A dialog with each of the kit's edits bound to a field of one row.
class DialogoEnlazado : public TFDialogoBase
{
public:
    DialogoEnlazado()
    {
        datos.DefinirCampos({"importe", "saldo", "cuotas", "alta", "cantidad", "monto", "nombre", "obs"});
        datos.CargarFilas({{qlonglong(12345000), -80.5, 12, QDate(2024, 5, 1), 3, "250,00", "Ana", "primera"},
                           {qlonglong(990000), 40.25, 6, QDate(2025, 1, 2), 9, "10,00", "Beto", "segunda"}});
        auto *l = new QVBoxLayout(AreaCliente());
        l->addWidget(importe = new TTarvoFloatEdit);
        importe->setObjectName("importe");
        l->addWidget(saldo = new TTarvoFloatEdit);
        saldo->setObjectName("saldo");
        saldo->SetMin(-999999);
        l->addWidget(cuotas = new TFloatEdit);
        cuotas->setObjectName("cuotas");
        l->addWidget(fecha = new TEdicionFecha);
        fecha->setObjectName("fecha");
        l->addWidget(cantidad = new TTarvoSpinEdit);
        cantidad->setObjectName("cantidad");
        cantidad->setRange(0, 999);
        l->addWidget(monto = new QLineEdit);
        monto->setObjectName("monto");
        AsignarFiltroTeclas(monto, FiltroTeclas::EnterComoTabDecNeg);
        l->addWidget(nombre = new TDBTarvoEdit);
        nombre->setObjectName("nombre");
        l->addWidget(obs = new TDBTarvoMemo);
        obs->setObjectName("obs");
        l->addWidget(otro = new QLineEdit);
        otro->setObjectName("otro");
        enlace.SetDataset(&datos);
        enlace.Enlazar(importe, "importe", EnlaceCampos::Tipo::Importe);
        enlace.Enlazar(saldo, "saldo");
        enlace.Enlazar(cuotas, "cuotas", EnlaceCampos::Tipo::Entero);
        enlace.Enlazar(fecha, "alta");
        enlace.Enlazar(cantidad, "cantidad");
        enlace.Enlazar(monto, "monto");
        nombre->Enlazar(&enlace, "nombre");
        obs->Enlazar(&enlace, "obs");
        resize(420, 600);
    }
    // Each bound edit with its field.
    QList<QPair<QWidget *, QString>> Campos() const
    {
        return {{importe, "importe"}, {saldo, "saldo"},   {cuotas, "cuotas"}, {fecha, "alta"},
                {cantidad, "cantidad"}, {monto, "monto"}, {nombre, "nombre"}, {obs, "obs"}};
    }

    Dataset datos;
    EnlaceCampos enlace;
    TTarvoFloatEdit *importe, *saldo;
    TFloatEdit *cuotas;
    TEdicionFecha *fecha;
    TTarvoSpinEdit *cantidad;
    QLineEdit *monto, *otro;
    TDBTarvoEdit *nombre;
    TDBTarvoMemo *obs;
};

// What a field shows.
QString TextoMostrado(QWidget *campo)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(campo))
        return memo->toPlainText();
    if (auto *giro = qobject_cast<QAbstractSpinBox *>(campo))
        return giro->text();
    return qobject_cast<QLineEdit *>(campo)->text();
}

void PonerSoloLectura(QWidget *campo, bool soloLectura)
{
    campo->setProperty("readOnly", soloLectura);
}

class CamposDeSoloLectura : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        d = std::make_unique<DialogoEnlazado>();
        ASSERT_TRUE(Mostrar());
    }
    bool Mostrar()
    {
        d->show();
        d->activateWindow();
        QApplication::setActiveWindow(d.get());
        return QTest::qWaitForWindowActive(d.get());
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
    // What changed in the field or its row, or was said: empty when nothing.
    QStringList Cambios(QWidget *campo, const QString &campoDatos, const QString &mostrado, const QVariant &valor)
    {
        QStringList r;
        if (TextoMostrado(campo) != mostrado)
            r << QStringLiteral("muestra \"%1\" en vez de \"%2\"").arg(TextoMostrado(campo), mostrado);
        if (d->datos.Valor(campoDatos) != valor)
            r << QStringLiteral("su fila tiene %1 en vez de %2")
                     .arg(d->datos.Valor(campoDatos).toString(), valor.toString());
        if (d->datos.EnEdicion() || d->datos.HayCambios())
            r << QStringLiteral("su fila quedó en edición o con cambios");
        for (const MensajeGrabado &m : mensajes)
            r << QStringLiteral("mensaje \"%1\"").arg(m.texto);
        if (QLabel *aviso = AvisoDeCampoVisible(d.get()))
            r << QStringLiteral("aviso \"%1\"").arg(aviso->text());
        return r;
    }

    std::unique_ptr<DialogoEnlazado> d;
};

// Every way the keyboard and the mouse change a field's text, over every
// edit of the kit, read only (entered by a click, as a user reaches it) and
// disabled (the keys sent to it all the same): the field shows what it
// showed, its row keeps its value and stays out of edit state, and no
// message nor note appears (a field the user may not change takes no key).
TEST_F(CamposDeSoloLectura, NiTeclaNiPegarNiBorrarCambianElCampoNiSuFila)
{
    using Accion = std::function<void(QWidget *)>;
    auto teclas = [](const char *texto) { return [texto](QWidget *w) { QTest::keyClicks(w, texto); }; };
    auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](QWidget *w) { QTest::keyClick(w, k, m); };
    };
    const QList<QPair<const char *, Accion>> acciones = {
        {"dígitos", teclas("57")},
        {"letra", teclas("x")},
        {"signo menos", teclas("-")},
        {"coma", teclas(",")},
        {"punto", teclas(".")},
        {"pegar con Ctrl+V",
         [](QWidget *w) {
             QApplication::clipboard()->setText("98,76");
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         }},
        {"pegar con Mayús+Insert",
         [](QWidget *w) {
             QApplication::clipboard()->setText("31");
             QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"cortar", tecla(Qt::Key_X, Qt::ControlModifier)},
        {"retroceso", tecla(Qt::Key_Backspace)},
        {"suprimir al comienzo",
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClick(w, Qt::Key_Delete);
         }},
        {"deshacer", tecla(Qt::Key_Z, Qt::ControlModifier)},
        {"flecha arriba", tecla(Qt::Key_Up)},
        {"avance de página", tecla(Qt::Key_PageDown)},
        {"Ctrl+Tab", tecla(Qt::Key_Tab, Qt::ControlModifier)},
        {"rueda", [](QWidget *w) { MouseDePrueba::GirarRuedaSobre(w, 120); }},
    };
    QStringList fallas;
    for (const bool deshabilitado : {false, true}) {
        for (const auto &[campo, campoDatos] : d->Campos()) {
            for (const auto &[nombre, accion] : acciones) {
                const QString caso = QStringLiteral("%1 %2, %3: ")
                                         .arg(deshabilitado ? "deshabilitado" : "de solo lectura",
                                              campo->objectName(), QString::fromUtf8(nombre));
                d->datos.CancelarActualizaciones();
                d->enlace.Cargar();
                mensajes.clear();
                d->otro->setFocus(Qt::TabFocusReason);
                Procesar();
                if (QLabel *aviso = AvisoDeCampoVisible(d.get()))
                    aviso->hide(); // the note of the case before
                const QString mostrado = TextoMostrado(campo);
                const QVariant valor = d->datos.Valor(campoDatos);
                if (deshabilitado) {
                    campo->setEnabled(false);
                } else {
                    PonerSoloLectura(campo, true);
                    // Reached by a click, as a user does (a click into a
                    // value field selects its whole text).
                    if (MouseDePrueba::LineaDe(campo))
                        MouseDePrueba::ClicAlFinal(campo);
                    else
                        QTest::mouseClick(qobject_cast<QPlainTextEdit *>(campo)->viewport(), Qt::LeftButton);
                    Procesar();
                    if (!campo->hasFocus())
                        fallas << caso + "el clic no le dio el foco";
                }
                accion(campo);
                Procesar();
                for (const QString &c : Cambios(campo, campoDatos, mostrado, valor))
                    fallas << caso + c;
                // Leaving the field writes nothing either.
                if (!deshabilitado) {
                    d->otro->setFocus(Qt::TabFocusReason);
                    Procesar();
                    for (const QString &c : Cambios(campo, campoDatos, mostrado, valor))
                        fallas << caso + "al salir, " + c;
                }
                campo->setEnabled(true);
                PonerSoloLectura(campo, false);
            }
        }
    }
    fallas.removeDuplicates();
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join('\n').toStdString();
}

// The same fields, editable again, take what is typed, pasted and deleted
// and write it into their row: the table above refuses because the fields
// are read only, not because the keys never reach them.
TEST_F(CamposDeSoloLectura, EditablesTomanLoTecleadoYLoEscribenEnSuFila)
{
    struct Caso {
        QWidget *campo;
        const char *campoDatos;
        std::function<void(QWidget *)> accion;
        QString mostrado;
        QVariant valor;
    };
    auto teclear = [](const char *texto) { return [texto](QWidget *w) { QTest::keyClicks(w, texto); }; };
    auto pegar = [](const char *texto) {
        return [texto](QWidget *w) {
            QApplication::clipboard()->setText(texto);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const Caso casos[] = {
        {d->importe, "importe", teclear("57"), "57", qlonglong(570000)},
        {d->importe, "importe", pegar("98,76"), "98,76", qlonglong(987600)},
        {d->saldo, "saldo", teclear("-4"), "-4", -4.0},
        {d->cuotas, "cuotas", teclear("36"), "36", qlonglong(36)},
        {d->fecha, "alta", teclear("01112026"), "01/11/2026", QDate(2026, 11, 1)},
        {d->cantidad, "cantidad", teclear("7"), "7", 7},
        {d->monto, "monto", teclear("90,5"), "90,5", "90,5"},
        {d->nombre, "nombre", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backspace); }, "An", "An"},
        {d->obs, "obs", [](QWidget *w) { QTest::keyClicks(w, "x"); }, "primerax", "primerax"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        d->datos.CancelarActualizaciones();
        d->enlace.Cargar();
        d->otro->setFocus(Qt::TabFocusReason);
        Procesar();
        if (c.campo == d->nombre) {
            d->nombre->setFocus(Qt::MouseFocusReason);
            d->nombre->end(false);
        } else if (c.campo == d->obs) {
            d->obs->setFocus(Qt::MouseFocusReason);
            d->obs->moveCursor(QTextCursor::End);
        } else {
            MouseDePrueba::ClicAlFinal(c.campo);
        }
        c.accion(c.campo);
        Procesar();
        EXPECT_EQ(TextoMostrado(c.campo).toStdString(), c.mostrado.toStdString());
        EXPECT_EQ(d->datos.Valor(c.campoDatos), c.valor) << d->datos.Valor(c.campoDatos).toString().toStdString();
        d->otro->setFocus(Qt::TabFocusReason);
        Procesar();
    }
}

// Esc in a read-only amount does not bring back the value it showed when it
// was entered (where no window's short cut takes Esc first): the row shown
// may have changed meanwhile, and would take the first row's value.
TEST_F(CamposDeSoloLectura, EscEnUnImporteDeSoloLecturaNoEscribeElValorAnterior)
{
    QWidget ventana;
    auto *capa = new QVBoxLayout(&ventana);
    auto *importe = new TTarvoFloatEdit;
    auto *otro = new QLineEdit;
    capa->addWidget(importe);
    capa->addWidget(otro);
    Dataset datos;
    datos.DefinirCampos({"importe"});
    datos.CargarFilas({{qlonglong(12345000)}, {qlonglong(990000)}});
    EnlaceCampos enlace(&datos);
    enlace.Enlazar(importe, "importe", EnlaceCampos::Tipo::Importe);
    importe->setReadOnly(true);
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    otro->setFocus(Qt::TabFocusReason);
    MouseDePrueba::ClicAlFinal(importe);
    Procesar();
    ASSERT_TRUE(importe->hasFocus());
    datos.Siguiente();
    ASSERT_EQ(importe->text(), "99,00");
    QTest::keyClick(importe, Qt::Key_Escape);
    Procesar();
    EXPECT_EQ(importe->text().toStdString(), "99,00");
    EXPECT_EQ(datos.Valor("importe"), QVariant(qlonglong(990000))) << datos.Valor("importe").toString().toStdString();
    EXPECT_FALSE(datos.HayCambios());
}

} // namespace
