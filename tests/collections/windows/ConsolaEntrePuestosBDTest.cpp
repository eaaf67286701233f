// The payments console of one desk while another desk pays a month of the
// same contract: read again, it shows the payment and the next due date the
// other desk's payment left.
#include "apoyo/ServiciosGrabados.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "collections/windows/PagosAlquiler.h"
#include "plataforma/Reloj.h"

#include <QLabel>

namespace {

class ConsolaEntrePuestosBD : public ConServiciosGrabados<BaseCobranzasBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseCobranzasBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        UsuarioActual.idGrupo = 1;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        Reloj::Fijar(QDateTime(QDate(2024, 1, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        ConServiciosGrabados<BaseCobranzasBD>::TearDown();
    }
};

} // namespace

TEST_F(ConsolaEntrePuestosBD, LeidaDeNuevoMuestraElProximoVencimientoQueDejoElOtroPuesto)
{
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.fechaPrimerVto = QDate(2024, 1, 10);
    const int idAlquiler = ContratoCompleto(d);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    ASSERT_TRUE(consola.qPagos.Vacio());
    EXPECT_EQ(consola.LProxVto->text(), "10/01/2024");

    // The other desk pays January: the next due date is 10 February.
    Conexion otra(QStringLiteral("OtroPuesto"));
    otra.Abrir(Perfil(), UsuarioPg());
    otra.Modificar("INSERT INTO PagosAlquilerEnc (idAlquiler, fecha, fechaProxVto, nroPago, nroMesPagado, AnioPagado,"
                   " montoMora, total, pagado, montoAlquiler, idMoneda, saldoUsadoCtaCte, aCuenta, idEmpresa)"
                   " VALUES (:a, '2024-01-10', '2024-02-10', 1, 1, 2024, 0, :t, 1, :t, 1, 0, :t, :e)",
                   {{"a", idAlquiler}, {"t", Dinero("1000")}, {"e", idEmpresa}});

    // This desk opens "Nuevo Pago" and leaves it: the console is read again.
    Modal::Enganchar("TFPagoAlquilerABM", [](QDialog &) { return int(QDialog::Rejected); });
    consola.ANuevoPagoExecute();
    EXPECT_EQ(consola.qPagos.CantidadFilas(), 1);
    EXPECT_EQ(consola.LProxVto->text(), "10/02/2024");
}
