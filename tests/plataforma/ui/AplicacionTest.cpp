// An error that no window caught while it handled a click is said in words,
// and the program goes on: the same button works again.
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/Aplicacion.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

class AplicacionVardeliaTest : public VentanasDePrueba
{
protected:
    void SetUp() override
    {
        VentanasDePrueba::SetUp();
        // The program's own report, not the test program's failure.
        AplicacionVardelia::FijarAviso(nullptr);
    }
    void TearDown() override
    {
        FallarSiUnErrorEscapaDeUnEvento();
        VentanasDePrueba::TearDown();
    }
};

TEST_F(AplicacionVardeliaTest, UnErrorQueNingunaVentanaAtendioSeDiceYElProgramaSigue)
{
    ASSERT_NE(dynamic_cast<AplicacionVardelia *>(QCoreApplication::instance()), nullptr);
    struct Caso {
        const char *que;
        std::function<void()> lanzar;
        QString primeraLinea;
        QString detalle; // a line that holds it
    };
    const QList<Caso> casos = {
        {"conexión perdida",
         [] { throw ErrorConexionPerdida("FATAL:  terminating connection due to administrator command (57P01)"); },
         "Se perdió la conexión con el servidor: la acción no se completó. Vuelva a intentarlo.",
         "Detalle técnico: FATAL:  terminating connection due to administrator command (57P01)"},
        {"error de la base",
         [] { throw ErrorBaseDatos("No se pudo ejecutar la consulta.", "relation \"x\" does not exist"); },
         "Ocurrió un error al realizar la acción:",
         "Detalle técnico: No se pudo ejecutar la consulta. - relation \"x\" does not exist"},
        {"otro error", [] { throw std::runtime_error("sin memoria"); }, "Ocurrió un error al realizar la acción:",
         "Detalle técnico: sin memoria"},
        {"ni siquiera un error", [] { throw 7; }, "Ocurrió un error al realizar la acción:",
         "Detalle técnico: Error desconocido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        QPushButton boton(QStringLiteral("Asentar"));
        int clics = 0;
        QObject::connect(&boton, &QPushButton::clicked, [&] {
            ++clics;
            c.lanzar();
        });
        boton.show();
        reportes.clear();
        for (int vez = 1; vez <= 2; ++vez) {
            QTest::mouseClick(&boton, Qt::LeftButton);
            EXPECT_EQ(clics, vez);
            EXPECT_FALSE(boton.isDown());
            ASSERT_EQ(reportes.size(), size_t(vez));
            const QStringList &lineas = reportes.back().lineas;
            ASSERT_FALSE(lineas.isEmpty());
            EXPECT_EQ(lineas.first(), c.primeraLinea);
            EXPECT_TRUE(lineas.contains(c.detalle)) << lineas.join('\n').toStdString();
        }
    }
}


// What is one operation of the user, for a lost connection said once: the
// event being handled with the events it sends itself (a window it shows),
// not the next event nor one of a modal window's own loop run inside it.
TEST_F(AplicacionVardeliaTest, UnaOperacionEsElEventoConLosQueEnviaPeroNoLosDeOtroBucle)
{
    struct Vistas {
        bool alEmpezar = true;   // before the lost connection
        bool enviado = true;     // in an event the handler sends
        bool otroBucle = true;   // in an event of a loop run inside the handler
        bool alTerminar = false; // back in the handler
    };
    Vistas v;
    QWidget receptor;
    QTimer::singleShot(0, &receptor, [&] {
        v.alEmpezar = LaOperacionEnCursoPerdioLaConexion();
        try {
            throw ErrorConexionPerdida(QStringLiteral("57P01"));
        } catch (const ErrorConexionPerdida &) {
        }
        QEvent enviado(QEvent::User);
        class Oyente : public QObject
        {
        public:
            explicit Oyente(bool *visto) : m_visto(visto) {}
            bool event(QEvent *e) override
            {
                if (e->type() == QEvent::User)
                    *m_visto = LaOperacionEnCursoPerdioLaConexion();
                return QObject::event(e);
            }

        private:
            bool *m_visto;
        };
        Oyente oyente(&v.enviado);
        QCoreApplication::sendEvent(&oyente, &enviado);
        QEventLoop bucle;
        QTimer::singleShot(0, &bucle, [&] {
            v.otroBucle = LaOperacionEnCursoPerdioLaConexion();
            bucle.quit();
        });
        bucle.exec();
        v.alTerminar = LaOperacionEnCursoPerdioLaConexion();
    });
    bool siguiente = true;
    QTimer::singleShot(0, &receptor, [&] { siguiente = LaOperacionEnCursoPerdioLaConexion(); });
    ASSERT_TRUE(EsperarHasta([&] { return !siguiente; })) << "the next event is another operation";
    EXPECT_FALSE(v.alEmpezar);
    EXPECT_TRUE(v.enviado);
    EXPECT_FALSE(v.otroBucle);
    EXPECT_TRUE(v.alTerminar);
    EXPECT_FALSE(LaOperacionEnCursoPerdioLaConexion()) << "outside any event";
}

}
