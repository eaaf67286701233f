// Settlement alarms: which of an owner's alarms fire for a settlement.
#include "owners/DatosPropietarios.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/windows/AlarmasDeLiquidacion.h"
#include "owners/engine/AlarmasLiquidacion.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Checks the alarm rule at three levels: the bare function with a table of cases, the queries over
// stored rows, and the alarm window in both its editing and its notice use. The table runs without
// a database. The database tests share a fixture that inserts generic kinds first and then the
// owner's alarms that point to them by id. The window test depends on its order: alarms are added
// in memory, accepted into the table, and then read again by two further windows.
struct CasoAlarma {
    const char *nombre;
    AlarmaLiquidacion alarma;
    int mes;
    int anio;
    // Contracts the settlement covers. An alarm tied to a contract fires only if its id is in
    // here; one with -1 ignores the list, even when it is empty.
    QList<int> alquileres;
    bool aplica;
};

// The defaults build an active alarm for every contract, so a case spells out only what it departs
// from.
AlarmaLiquidacion Alarma(int mes, int anio, bool repetir, int idAlquiler = -1, bool activa = true)
{
    AlarmaLiquidacion a;
    a.mesInicial = mes;
    a.anioInicial = anio;
    a.repetir = repetir;
    a.idAlquiler = idAlquiler;
    a.activa = activa;
    return a;
}

TEST(AlarmasLiquidacion, ReglaDeAplicacion)
{
    // A repeated alarm fires from its first month on, comparing year before month: one from
    // 11/2023 fires in 3/2025 although 3 < 11. One that does not repeat needs both month and year
    // equal. A contract id of 0 is not "every contract", and does not match even a list holding 0.
    const CasoAlarma casos[] = {
        {"repetida_su_mes", Alarma(11, 2023, true), 11, 2023, {}, true},
        {"repetida_mes_siguiente", Alarma(11, 2023, true), 12, 2023, {}, true},
        {"repetida_otro_anio", Alarma(11, 2023, true), 1, 2024, {}, true},
        {"repetida_antes", Alarma(11, 2023, true), 10, 2023, {}, false},
        {"repetida_mes_menor_anio_mayor", Alarma(11, 2023, true), 3, 2025, {}, true},
        {"unica_su_mes", Alarma(5, 2024, false), 5, 2024, {}, true},
        {"unica_otro_mes", Alarma(5, 2024, false), 6, 2024, {}, false},
        {"unica_otro_anio", Alarma(5, 2024, false), 5, 2025, {}, false},
        {"inactiva", Alarma(5, 2024, true, -1, false), 5, 2024, {7}, false},
        {"contrato_incluido", Alarma(5, 2024, false, 7), 5, 2024, {3, 7}, true},
        {"contrato_no_incluido", Alarma(5, 2024, false, 7), 5, 2024, {3}, false},
        {"contrato_con_lista_vacia", Alarma(5, 2024, false, 7), 5, 2024, {}, false},
        {"todos_con_lista_vacia", Alarma(5, 2024, false, -1), 5, 2024, {}, true},
        {"sin_contrato_guardado", Alarma(5, 2024, true, 0), 5, 2024, {0, 7}, false},
    };
    for (const CasoAlarma &c : casos)
        EXPECT_EQ(AlarmaAplica(c.alarma, c.mes, c.anio, c.alquileres), c.aplica) << c.nombre;
}

class AlarmasLiquidacionBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    // Texts of the messages the fixture recorded, in order, so a test can check what the user was
    // told without a real message box.
    QStringList Textos() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto;
        return t;
    }
    // Returns the id it was given so that the call can be nested as an argument of AlarmaDe.
    int Generica(int id, const QString &nombre, int empresa)
    {
        con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, :d, :e)",
                        {{"i", id}, {"d", nombre}, {"e", empresa}});
        return id;
    }
    // Writes the row directly, without the window, so the query tests do not depend on the editor.
    // An idAlquiler of -1 stands for every contract.
    void AlarmaDe(int idPropietario, int idAlarma, int idAlquiler, int mes, int anio, bool repetir, bool activa = true)
    {
        con().Modificar("INSERT INTO AlarmasDeLiquidacion (idAlarma, descripcion, idPropietario, idAlquiler, "
                        "mesInicial, anioInicial, repetir, activa) VALUES (:a, 'detalle', :p, :q, :m, :y, :r, :v)",
                        {{"a", idAlarma}, {"p", idPropietario}, {"q", idAlquiler}, {"m", mes}, {"y", anio},
                         {"r", repetir ? 1 : 0}, {"v", activa ? 1 : 0}});
    }
};

// Only the owner's alarms that match the settlement fire, and an owner of
// another agency is never read.
TEST_F(AlarmasLiquidacionBD, SoloLasQueCoincidenConLaLiquidacion)
{
    const int a1 = ContratoDe("A1");
    const int a2 = ContratoDe("A2");
    const int llamar = Generica(1, "Llamar al propietario", idEmpresa);
    const int revisar = Generica(2, "Revisar expensas", idEmpresa);
    AlarmaDe(propietario, llamar, -1, 11, 2023, true);
    AlarmaDe(propietario, revisar, a2, 1, 2024, false);
    // Matches January 2024 and a contract of the settlement, so being inactive is the only thing
    // that keeps it out of the results below.
    AlarmaDe(propietario, revisar, a1, 1, 2024, false, false);

    // October 2023 comes before the first month of all three alarms.
    EXPECT_TRUE(AlarmasActivas(con(), ContextoDeTrabajo::Actual(), propietario, 10, 2023, {a1, a2}).isEmpty());
    const QList<AlarmaLiquidacion> enero =
        AlarmasActivas(con(), ContextoDeTrabajo::Actual(), propietario, 1, 2024, {a1, a2});
    // Stops the test here if the size differs, since the next lines index both elements.
    ASSERT_EQ(enero.size(), 2);
    EXPECT_EQ(enero[0].alarma, "Llamar al propietario");
    EXPECT_EQ(enero[1].alarma, "Revisar expensas");
    EXPECT_EQ(enero[1].idAlquiler, a2);
    // Without a2 its alarm drops out and a1's is inactive, which leaves the one for every
    // contract.
    EXPECT_EQ(AlarmasActivas(con(), ContextoDeTrabajo::Actual(), propietario, 1, 2024, {a1}).size(), 1);
    // The plain list applies no month, contract or active filter, so the inactive alarm counts
    // too.
    EXPECT_EQ(AlarmasDelPropietario(con(), ContextoDeTrabajo::Actual(), propietario).size(), 3);

    const int otraEmpresa = OtraEmpresa();
    const int ajeno = Persona("Dueño de otra agencia", 1, 73, otraEmpresa);
    // Repeats since January 2024 for every contract, so it would fire if its owner belonged to the
    // working agency; the empty result below comes from the agency alone.
    AlarmaDe(ajeno, Generica(3, "Ajena", otraEmpresa), -1, 1, 2024, true);
    EXPECT_TRUE(AlarmasActivas(con(), ContextoDeTrabajo::Actual(), ajeno, 1, 2024, {}).isEmpty());
}

// The owner's alarm list: nothing is stored before "Aceptar"; the editor
// refuses an alarm without its generic kind; the notice shows only the
// alarms that fire.
TEST_F(AlarmasLiquidacionBD, ListaYAvisoDeAlarmas)
{
    const int a1 = ContratoDe("A1");
    Generica(1, "Llamar al propietario", idEmpresa);
    Generica(2, "Revisar expensas", idEmpresa);
    // The editor proposes the current month and year. The alarms added below never set the year,
    // so they take 2024 from this clock, and the June 2024 notice at the end relies on it.
    Reloj::Fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));

    TFAlarmasDeLiquidacion v;
    v.SetConexion(&con());
    v.Inicializar(propietario, "Dueño Pérez");
    // The window is never shown, so isVisible would be false; isVisibleTo tells whether the label
    // would appear along with its window.
    EXPECT_TRUE(v.LSinRegistros->isVisibleTo(&v));

    // Without a generic alarm the editor stays open with its message.
    Modal::Enganchar("TFAlarmaLiquidacionABM", [](QDialog &d) {
        auto &e = static_cast<TFAlarmaLiquidacionABM &>(d);
        // The month combo counts from zero: index 2 is March, the month of the fixed clock.
        EXPECT_EQ(e.CBMes->currentIndex(), 2);
        EXPECT_EQ(e.SEAnio->value(), 2024);
        e.AAceptarExecute();
        // A result still at 0 means the editor did not accept.
        EXPECT_EQ(e.result(), 0);
        return int(QDialog::Rejected);
    });
    v.AAgregarExecute();
    EXPECT_TRUE(Textos().join('\n').contains("Debe seleccionar un tipo de alarma."));
    EXPECT_TRUE(v.qAlarmas.Vacio());

    // Prepares the hook that fills in the next editor, so it has to be called before each
    // AAgregarExecute. The inner lambda captures by value because it runs after this call has
    // returned and its parameters are gone.
    const auto alta = [a1](int indiceAlarma, bool paraElContrato, int mes, bool repetir) {
        Modal::Enganchar("TFAlarmaLiquidacionABM", [=](QDialog &d) {
            auto &e = static_cast<TFAlarmaLiquidacionABM &>(d);
            e.CBAlarma->setCurrentIndex(indiceAlarma);
            e.EDetalle->setText("Avisar");
            // Left untouched, the contract combo means every contract, as the notice with an empty
            // list shows further down.
            if (paraElContrato)
                e.CBAlquiler->setCurrentIndex(e.CBAlquiler->findData(a1));
            e.CBMes->setCurrentIndex(mes - 1);
            e.CBRepetir->setChecked(repetir);
            e.AAceptarExecute();
            return e.result();
        });
    };
    alta(0, false, 2, true);
    v.AAgregarExecute();
    alta(1, true, 6, false);
    v.AAgregarExecute();
    EXPECT_EQ(v.qAlarmas.CantidadFilas(), 2);
    EXPECT_EQ(v.qAlarmas.Valor("DescAlquiler").toString(), "( A1)Calle A1");
    // Both alarms are in the window's list but the table is still empty; only accepting writes
    // them.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AlarmasDeLiquidacion").toInt(), 0);
    v.AAceptarExecute();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AlarmasDeLiquidacion WHERE idPropietario = :p", {{"p", propietario}})
                  .toInt(),
              2);
    EXPECT_EQ(Valor("SELECT idAlquiler FROM AlarmasDeLiquidacion WHERE mesInicial = 6").toInt(), a1);

    // Reopened: one is removed and the removal is undone by "Cancelar".
    TFAlarmasDeLiquidacion otra;
    otra.SetConexion(&con());
    otra.Inicializar(propietario, "Dueño Pérez");
    ASSERT_EQ(otra.qAlarmas.CantidadFilas(), 2);
    // Removes the row from this window's list only, so cancelling leaves both stored alarms in
    // place.
    otra.AEliminarExecute();
    otra.ACancelarExecute();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AlarmasDeLiquidacion").toInt(), 2);

    // The notice for June 2024 with the contract: both fire; without it,
    // only the one for every contract.
    TFAlarmasDeLiquidacion aviso;
    aviso.SetConexion(&con());
    aviso.Inicializar(propietario, "Dueño Pérez");
    EXPECT_TRUE(aviso.HayAlarmasActivas(6, 2024, {a1}));
    // January 2024 is before both first months, February and June.
    EXPECT_FALSE(aviso.HayAlarmasActivas(1, 2024, {a1}));
    // An empty contract list drops the June alarm tied to a1; the one repeated since February
    // still fires.
    aviso.MostrarAlarmasActivas(6, 2024, {});
    EXPECT_EQ(aviso.qAlarmas.CantidadFilas(), 1);
    EXPECT_EQ(aviso.qAlarmas.Valor("alarma").toString(), "Llamar al propietario");
    // As a notice the window shows its heading and hides the editing toolbar.
    EXPECT_TRUE(aviso.LAlarmasActivadas->isVisibleTo(&aviso));
    EXPECT_FALSE(aviso.TBEdicion->isVisibleTo(&aviso));
}
}
