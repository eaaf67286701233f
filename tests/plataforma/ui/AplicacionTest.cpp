// An error that no window caught while it handled a click is said in words,
// and the program goes on: the same button works again.
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/ServiciosGrabados.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/Aplicacion.h"

#include <QPushButton>
#include <QTest>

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

}
