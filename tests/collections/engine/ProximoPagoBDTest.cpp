// The next payment of a contract after payments of several months, read by
// every engine that shows or checks it: the contract's next payment number
// and rent, the payment entry's proposal, the owners' debt, the batch read
// of the month-end debts, the rescission's proposal and check, and the
// price list's step in force. A rent step starts right after the months
// paid together, so a reader that takes the first month of a range shows
// the old rent.
#include "collections/PagosDeVariosMeses.h"
#include "owners/DatosPropietarios.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "collections/engine/DeudaAlquiler.h"
#include "collections/engine/OperacionesContrato.h"
#include "owners/engine/DeudaPropietario.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "properties/engine/PreciosInmuebles.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {

class ProximoPagoBD : public ConPagosDeVariosMeses<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConPagosDeVariosMeses<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 10, 15), QTime(10, 0)));
    }
};

TEST_F(ProximoPagoBD, CadaLectorTomaElUltimoMesCubierto)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const CasoProximoPago &c : kCasosProximoPago) {
        SCOPED_TRACE(c.nombre);
        const int id = ContratoConPagos(c);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(id);

        // The contract: its next payment and the rent of it.
        EXPECT_EQ(a.ProximoNroPago(false), c.proximo);
        EXPECT_EQ(a.ProximoNroPago(true), c.proximoPagado);
        EXPECT_EQ(a.UltimoNroPago(false), c.proximo - 1);
        EXPECT_EQ(a.UltimoNroPago(true), c.proximoPagado - 1);
        EXPECT_EQ(a.MontoAlquilerActual(), I(c.renta));

        // "Nuevo Pago": the number, its month and its rent.
        TFDMPagoAlquiler dm(ctx, &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::SiguientePago s = dm.GetSiguientePago();
        EXPECT_EQ(s.nroPago, c.proximo);
        EXPECT_EQ(s.mes, c.mes);
        EXPECT_EQ(s.anio, c.anio);
        EXPECT_EQ(dm.GetMontoAlquiler('A'), I(c.renta));

        // The owners' debt and the month-end batch read: the next number
        // and its billable cap.
        const QHash<int, DeudaPropietarioDeContrato> deudas = CalcularDeudasAPropietarios(con(), ctx, id);
        ASSERT_TRUE(deudas.contains(id));
        EXPECT_EQ(deudas.value(id).sigNroPago, c.proximo);
        EXPECT_EQ(deudas.value(id).topeSiguiente, I(c.proximo >= 3 ? "110000" : "90000"));
        const QList<ContratoParaDeuda> contratos = CargarContratosParaDeuda(con(), ctx, id, false);
        ASSERT_EQ(contratos.size(), 1);
        EXPECT_EQ(contratos.first().ProximoNroPago(), c.proximo);

        // The rescission is proposed and accepted from the first month not
        // paid on; the window opens on that month when today's is paid.
        const QDate hoy = Reloj::Hoy();
        const QDate inicial = FechaInicialRescision(a.fecha, c.proximo, hoy);
        EXPECT_EQ(inicial, c.proximo <= 1 ? hoy : QDate(2024, 10, 1).addMonths(c.proximo - 1));
        const PropuestaRescision p = ProponerRescision(a.fecha, a.FechaFinContrato(true), inicial, c.proximo);
        EXPECT_EQ(p.nroPago, c.proximo);
        EXPECT_EQ(p.mes + 1, c.proximo <= 1 ? 10 : c.mes);
        EXPECT_EQ(ProponerRescision(a.fecha, a.FechaFinContrato(true), hoy, c.proximo).nroPago, c.proximo);
        if (c.proximo > 1) {
            DatosRescision pagada;
            pagada.nroPago = c.proximo - 1;
            pagada.fecha = QDate(2024, 10, 20).addMonths(c.proximo - 2);
            pagada.mes = pagada.fecha.month() - 1;
            pagada.anio = pagada.fecha.year();
            try {
                ProgramarRescision(con(), ctx, id, pagada);
                ADD_FAILURE() << "se rescindió en un mes ya pagado";
            } catch (const ErrorVardelia &e) {
                EXPECT_TRUE(e.Mensaje().contains(
                    QString("se puede hacer efectiva a partir del nro de pago: %1").arg(c.proximo)))
                    << e.Mensaje().toStdString();
            }
        }
        DatosRescision primera;
        primera.nroPago = c.proximo;
        primera.fecha = QDate(2024, 10, 20).addMonths(c.proximo - 1);
        primera.mes = primera.fecha.month() - 1;
        primera.anio = primera.fecha.year();
        EXPECT_NO_THROW(ProgramarRescision(con(), ctx, id, primera));

        // The price list: the property's rent with the step in force at the
        // next payment.
        Dataset q;
        q.SetSQL(PreciosInmuebles::Consulta(false));
        PreciosInmuebles::AsignarFiltro(q, TFiltroInmuebles{}, idEmpresa);
        q.Abrir(con());
        bool listada = false;
        for (int f = 0; f < q.CantidadFilas(); ++f)
            if (LeerEntero(q.Valor(f, "idInmueble"), 0) == a.Inmueble.idInmueble) {
                listada = true;
                EXPECT_EQ(PreciosInmuebles::PrecioActual(LeerEntero(q.Valor(f, "idOperacion"), 0),
                                                         LeerImporte(q.Valor(f, "PrecioOriginal")),
                                                         q.Valor(f, "montoPaso"), a.Inmueble.idInmueble, {}),
                          I(c.renta));
            }
        EXPECT_TRUE(listada);
    }
}

} // namespace
