// An owner's settlement history: the owner's settlements of the dates,
// newest first, with their total; the refusal to modify; the deletion; the
// print.
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/windows/HistorialLiquidaciones.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Checks an owner's settlement history window against the test database. Liquidar produces the
// settlements through the engine, and the window is then opened for one owner and a range of
// dates. The single test takes that window through listing, printing, the refused modification,
// deletion and an empty range, so each step works on what the previous one left.
class HistorialLiquidacionesBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
    }

    // Settles the given collections and returns the settlement's id. The payments must be chosen
    // before Generar, which builds the settlement that Asentar then posts under the same date. A
    // period ending in 0, 0 is a single month.
    int Liquidar(int idPropietario, const QList<int> &pagos, const TPeriodoMeses &periodo, const QDate &fecha)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        TLiquidacionPropietario::DatosGeneracion d;
        d.idPropietario = idPropietario;
        d.periodo = periodo;
        d.fecha = fecha;
        l.Generar(d);
        return l.Asentar({fecha, false, 0}, Clave());
    }

    // Swaps in a message recorder that answers r to questions. It writes to the same lists, so
    // messages recorded earlier are kept.
    void Responder(int r)
    {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto;
        return t;
    }
};

TEST_F(HistorialLiquidacionesBD, ListaEliminacionEImpresion)
{
    const int a = ContratoDe("H1");
    const int p1 = Cobrado(a, 1), p2 = Cobrado(a, 2), p3 = Cobrado(a, 3);
    Liquidar(propietario, {p1}, {1, 2024, 0, 0}, QDate(2024, 2, 1));
    const int marzo = Liquidar(propietario, {p2, p3}, {2, 2024, 3, 2024}, QDate(2024, 4, 1));
    // Another owner's settlement is not listed.
    const int otro = Persona("Otra Dueña");
    // The contract is created for whoever the fixture's propietario is, so it is switched for a
    // moment and restored before the window opens. The other settlement is dated 1 March, inside
    // the range shown, so only the owner can keep it out of the list.
    const int tmp = propietario;
    propietario = otro;
    const int b = ContratoDe("H2");
    Liquidar(otro, {Cobrado(b, 1)}, {1, 2024, 0, 0}, QDate(2024, 3, 1));
    propietario = tmp;

    TFHistorialLiquidaciones v;
    v.SetConexion(&con());
    v.Inicializar(propietario, "Dueño Pérez", QDate(2024, 1, 1), QDate(2024, 12, 31));
    // Row 0 is the settlement dated 1 April and row 1 the one dated 1 February; their totals, 1
    // 900 and 950, make the 2 850 below.
    ASSERT_EQ(v.qLiquidaciones.CantidadFilas(), 2);
    EXPECT_EQ(v.qLiquidaciones.Valor(0, "periodoLiquidacion").toString(), "Febrero ... Marzo de 2024");
    EXPECT_EQ(v.qLiquidaciones.Valor(1, "periodoLiquidacion").toString(), "Enero de 2024");
    EXPECT_EQ(v.LTotal->text(), "2.850,00");

    // The print lists the same rows and total.
    const QStringList t = v.ArmarImpresion()->Maquetar()[0].Textos();
    for (const char *texto : {"Historial de liquidaciones", "Dueño Pérez", "Febrero ... Marzo de 2024", "Enero de 2024",
                              "1.900,00", "950,00", "2.850,00", "01/01/2024"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto << " | " << t.join('|').toStdString();

    v.AModificarLiquidacionExecute();
    EXPECT_TRUE(Textos().contains("No es posible modificar una liquidación de alquiler.\nSi hay algún error, debe "
                                  "eliminar la liquidación y volver a generarla."));

    Responder(ServicioMensajes::Si);
    // The cursor goes to the newest row, the February to March settlement, whose id is then looked
    // up in the table to prove that the row itself is gone.
    v.qLiquidaciones.Primero();
    v.AEliminarLiquidacionExecute();
    EXPECT_EQ(v.qLiquidaciones.CantidadFilas(), 1);
    EXPECT_TRUE(Textos().contains("Se eliminó correctamente la liquidación al propietario."));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", marzo}}).toInt(),
              0);

    // Dates without settlements.
    v.DTPHasta->setDate(QDate(2024, 1, 31));
    // The settlement left is dated 1 February, one day past the new limit. isVisibleTo asks about
    // the label relative to the window, so the answer does not depend on the window being on
    // screen.
    EXPECT_TRUE(v.LSinRegistros->isVisibleTo(&v));
    v.AVerDetallesExecute();
    EXPECT_TRUE(Textos().contains("No seleccionó ninguna liquidación."));
}
}
