// The next rent as each window shows it after payments of several months:
// the payments console, "Nuevo Pago", "Actualizar comisión" (a typed amount
// turned into the percentage on that rent), the tenant's debt, the
// renegotiations, the rescission (the first month not paid) and the debt
// per contract's columns, tenants' and owners'. A rent step starts right
// after the months paid together, so a window that reads the first month of
// a range shows the old rent.
#include "collections/ApoyoVentanasCobranzas.h"
#include "collections/PagosDeVariosMeses.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/DialogosContrato.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosAlquiler.h"
#include "plataforma/Reloj.h"
#include "rentals/windows/DetalleDeudaAlquiler.h"
#include "rentals/windows/DeudaPorAlquiler.h"
#include "rentals/windows/HistorialRenegociaciones.h"
#include "shell/domain/ClassAlquiler.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSpinBox>

namespace {

class ProximoPagoVentanasBD : public ConPagosDeVariosMeses<VentanasDeCobroBD>
{
protected:
    void SetUp() override
    {
        ConPagosDeVariosMeses<VentanasDeCobroBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 10, 15), QTime(10, 0)));
        ParametrosEmpresa.comisionFacturable = false;
        ParametrosEmpresa.decimalesComision = 2;
    }

    // The debt per contract's row of the contract, tenants' and owners'
    // debts analysed, or only the owners'.
    FilaDeudaPorAlquiler FilaDeDeudas(int idAlquiler, bool inquilinos)
    {
        TFiltroAlquileres filtro;
        filtro.activo = true;
        AnalisisDeudaPorAlquiler analisis(&con());
        analisis.Preparar(filtro, inquilinos, true);
        analisis.CalcularTodo();
        for (const FilaDeudaPorAlquiler &f : analisis.Filas())
            if (f.idAlquiler == idAlquiler)
                return f;
        ADD_FAILURE() << "el contrato no está en el listado";
        return {};
    }
};

TEST_F(ProximoPagoVentanasBD, CadaVentanaMuestraElAlquilerDelMesSiguienteAlUltimoPagado)
{
    for (const CasoProximoPago &c : kCasosProximoPago) {
        SCOPED_TRACE(c.nombre);
        const int id = ContratoConPagos(c);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(id);
        const Importe renta = I(c.renta);
        const QString conMoneda = FormatearImporte(renta, 2) + " Pesos";

        {
            TFPagosAlquiler consola;
            consola.SetConexion(&con());
            consola.Inicializar(id);
            EXPECT_EQ(consola.LMontoProximo->text(), conMoneda);
        }
        {
            TFPagoAlquilerABM nuevo;
            nuevo.SetConexion(&con());
            nuevo.Inicializar('A', 0, &a);
            EXPECT_EQ(nuevo.LPrecio->text(), FormatearImporte(renta, 2));
            EXPECT_EQ(nuevo.SENroPago->value(), c.proximo);
        }
        {
            // 6 000 typed: 6 % of 100 000, 5 % of 120 000.
            TFActualizarComision comision;
            comision.SetConexion(&con());
            comision.Inicializar(&a);
            EXPECT_EQ(comision.EMontoAlquiler->GetImporte(), renta);
            comision.EMontoComision->SetImporte(I("6000"));
            ASSERT_TRUE(comision.RecalcularPorcentaje());
            EXPECT_EQ(comision.EPorcComision->GetImporte(), renta == I("120000") ? I("5") : I("6"));
        }
        {
            TFDetalleDeudaAlquiler deuda;
            deuda.SetConexion(&con());
            deuda.Inicializar(a, true);
            EXPECT_EQ(deuda.LPrecioAlq->text(), FormatearDinero(renta));
        }
        {
            TFHistorialRenegociaciones renegociacion;
            renegociacion.SetConexion(&con());
            renegociacion.Inicializar(id);
            EXPECT_EQ(renegociacion.LMontoAlquiler->text(), conMoneda);
            EXPECT_EQ(renegociacion.LMontoComision->text(), FormatearImporte(renta.Porcentaje(I("5")), 2));
        }
        {
            // The first month not paid, and its date when today's is paid.
            TFRescisionesABM rescision;
            rescision.SetConexion(&con());
            rescision.Inicializar(&a);
            EXPECT_EQ(rescision.SENroPago->value(), c.proximo);
            EXPECT_EQ(rescision.CBMes->currentIndex() + 1, c.mes);
            EXPECT_EQ(rescision.SEAnio->value(), c.anio);
            EXPECT_EQ(rescision.DTPFecha->date(),
                      c.proximo == 1 ? Reloj::Hoy() : QDate(c.anio, c.mes, 1));
        }

        // The debt per contract: the next number, its rent, the commission on
        // it and its billable cap, from the tenants' figures and from the
        // owners' alone.
        const Importe tope = I(c.proximo >= 3 ? "110000" : "90000");
        const FilaDeudaPorAlquiler fila = FilaDeDeudas(id, true);
        EXPECT_EQ(fila.sigNroPago, c.proximo);
        EXPECT_EQ(fila.proxMontoAlquiler, renta);
        EXPECT_EQ(fila.montoComision, renta.Porcentaje(I("5")));
        EXPECT_EQ(fila.topeFacturable.value_or(Importe()), tope);
        const FilaDeudaPorAlquiler soloPropietarios = FilaDeDeudas(id, false);
        EXPECT_EQ(soloPropietarios.sigNroPago, c.proximo);
        EXPECT_EQ(soloPropietarios.topeFacturable.value_or(Importe()), tope);
    }
}

} // namespace
