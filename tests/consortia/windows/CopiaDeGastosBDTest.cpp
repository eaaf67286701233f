// "Cargar gastos de la última liquidación" of a consortium's expenses after
// an answer that was lost.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "consortia/engine/LiquidacionConsorcio.h"
#include "consortia/windows/EgresosConsorciosABM.h"

#include <QAction>
#include <QCheckBox>

#include <functional>
#include <vector>

using CopiaDeGastosBD = EditoresDelPuesto;

// The copy is committed and its answer lost. The user reads the list
// again, sees the expense copied, deletes it ("Eliminar todos", or
// "Eliminar" on its row) and asks for the copy again: that is a new copy,
// not the lost one sent again, and the expense is copied once more.
TEST_F(CopiaDeGastosBD, UnaCopiaBorradaSeCopiaOtraVez)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    struct Caso {
        const char *nombre;
        std::function<void(TFEgresosConsorciosABM &)> borrar;
    };
    const std::vector<Caso> casos = {
        {"Eliminar todos",
         [](TFEgresosConsorciosABM &g) {
             ASSERT_TRUE(g.AEliminarTodos->isEnabled());
             g.AEliminarTodosExecute();
         }},
        {"Eliminar",
         [](TFEgresosConsorciosABM &g) {
             ASSERT_TRUE(g.qEgresos.Localizar(QStringLiteral("concepto"), QStringLiteral("Honorarios de administración")));
             ASSERT_TRUE(g.AEliminar->isEnabled());
             g.AEliminarExecute(); // asked, and confirmed
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosDeConsorcio d;
        d.nombre = QStringLiteral("Chalet del Sur ") + QString::fromUtf8(c.nombre);
        const int consorcio = Consorcio(d);
        Unidad(consorcio, 1, "PB", Persona(QStringLiteral("Ana ") + QString::fromUtf8(c.nombre)), "100");
        Egreso(consorcio, {.fecha = QDate(2025, 2, 3),
                           .concepto = QStringLiteral("Honorarios de administración"),
                           .comunes = "1000"});
        LiquidacionConsorcio l(ContextoDeTrabajo::Actual());
        l.Preparar(con(), consorcio, 2, 2025, QDate(2025, 3, 1), QDate(2025, 2, 1), QDate(2025, 2, 28),
                   QDate(2025, 3, 10), QDate(), true);
        l.GenerarLineas(con(), Reloj::Hoy());
        l.Asentar(con(), Reloj::Hoy(), UnaClave());
        const QString copiados = QStringLiteral("SELECT COUNT(*) FROM CO_Egresos WHERE montoComunes = 0 AND "
                                                "concepto = 'Honorarios de administración' AND idConsorcio = %1")
                                     .arg(consorcio);

        TFEgresosConsorciosABM gastos;
        gastos.SetConexion(&con());
        gastos.Inicializar(QStringLiteral("A"), consorcio, true);
        Olvidar();
        CortarAlConfirmar(true);
        ComoElUsuario([&] { gastos.ACargarUltimaExecute(); });
        EXPECT_FALSE(Dicho().filter(QStringLiteral("puede haber quedado registrada o no")).isEmpty())
            << Dicho().join('\n').toStdString();
        ASSERT_EQ(Contar(copiados), 1);

        // The list read again, ticking "Ver solo gastos no liquidados" off and on.
        ComoElUsuario([&] {
            gastos.CBSoloNoLiquidados->setChecked(false);
            gastos.CBSoloNoLiquidados->setChecked(true);
        });
        ComoElUsuario([&] { c.borrar(gastos); });
        ASSERT_EQ(Contar(copiados), 0);

        Olvidar();
        ComoElUsuario([&] { gastos.ACargarUltimaExecute(); });
        EXPECT_TRUE(Dicho().filter(QStringLiteral("ya habían quedado")).isEmpty()) << Dicho().join('\n').toStdString();
        EXPECT_EQ(Contar(copiados), 1) << "copied again";
    }
}
