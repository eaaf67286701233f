/*
 * Database tests for the voucher listing window and for deleting a voucher through it. The fixture
 * creates two points of sale, stores vouchers through the invoicing helpers, opens the real window
 * on the test connection and swaps the message service for a recorder with a fixed answer. Tests
 * then drive the window's check boxes and actions, and compare what it shows with what the tables
 * hold. Deletion is also called directly on the domain function, so its refusals are checked apart
 * from the window.
 */
#include "invoicing/ApoyoFacturacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "invoicing/windows/Facturacion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "invoicing/interface/RegistroFacturacion.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>

namespace {

// Adds the listing helpers to the shared invoicing fixture. The usual order is to store vouchers,
// open the window with Listado, set the answer with Responder, select a row with Elegir, then run
// the action.
class ListadoFacturasBD : public BaseFacturacion
{
protected:
    void SetUp() override
    {
        // A fatal assertion or a skip inside the base SetUp leaves only that function, so the
        // check below is needed to keep the inserts from running on a half-built fixture.
        BaseFacturacion::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        prueba = Sucursal(4, false, false);
        produccion = Sucursal(5, false, true, 1, "Producción");
    }

    // A stored voucher of `precio` (VAT 0) on the point of sale.
    TDatosEncFac Comprobante(int idSucursal, const QString &tipo, const char *precio, bool terceros = false)
    {
        // The third-party tax id and name are filled only when the flag is set. The header
        // returned by Grabar carries the idFactura that callers use.
        TDatosEncFac e = Encabezado(idSucursal, tipo);
        e.terceros = terceros;
        if (terceros) {
            e.cuitTercero = "27111111115";
            e.nombreTercero = QStringLiteral("Luis Dueño");
        }
        return Grabar(e, Lineas(precio, "0"));
    }

    std::unique_ptr<TFFacturacion> Listado()
    {
        auto l = std::make_unique<TFFacturacion>();
        // The connection goes in before show because the tests read rows and totals right after
        // opening, without running a query themselves. The caller owns the window.
        l->SetConexion(&con());
        l->show();
        return l;
    }

    // Selects the row of the voucher.
    static void Elegir(TFFacturacion &l, int idFactura)
    {
        // When no row matches, the selection stays where it was and nothing reports it, so a
        // following action would hit the previously selected voucher.
        for (int i = 0; i < l.qInforme->CantidadFilas(); ++i)
            if (LeerEntero(l.qInforme->Valor(i, "idFactura"), 0) == idFactura)
                l.qInforme->IrA(i);
    }

    // Makes every later question receive the answer r. The recorder writes into the fixture's own
    // lists, which keep growing across calls, so tests clear mensajes before checking a new
    // exchange.
    void Responder(int r)
    {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    // Ids of the points of sale, valid once SetUp has run.
    int prueba = 0;
    int produccion = 0;
};

// Credit notes subtract from the total; the switches hide their groups (the
// third-party one whatever the kind); each row shows its state.
TEST_F(ListadoFacturasBD, TotalesYFiltros)
{
    Comprobante(prueba, "FA", "300");
    Comprobante(prueba, "NC", "100");
    Comprobante(prueba, "FA", "50", true);
    // Dated one day before the start of the default range, so a wrong lower bound would raise the
    // count from 3 to 4.
    con().Modificar("INSERT INTO FacturasEnc (tipo, nro, fecha, idSucursal, total, idEmpresa)"
                    " VALUES ('FA', 'B-0004-00000099', :f, :s, 990000, :e)",
                    {{"f", QDate(2024, 5, 31)}, {"s", prueba}, {"e", idEmpresa}}); // another month
    auto l = Listado();
    EXPECT_EQ(l->dtpFechaDesde->date(), QDate(2024, 6, 1));
    EXPECT_EQ(l->dtpFechaHasta->date(), QDate(2024, 6, 30));
    EXPECT_EQ(l->Cantidad(), 3);
    // 300 - 100 + 50 = 250: the credit note counts as negative.
    EXPECT_EQ(l->Total(), Importe::DesdeEntero(250));
    EXPECT_EQ(l->lbTotal->text(), "250,00");
    EXPECT_TRUE(l->LCantidad->text().startsWith("Cantidad: 3"));

    // The third-party voucher is itself an invoice, yet it goes while CBFacturas is still checked:
    // 250 - 50 = 200.
    l->CBTerceros->setChecked(false);
    EXPECT_EQ(l->Cantidad(), 2);
    EXPECT_EQ(l->lbTotal->text(), "200,00");
    // Hiding the credit note raises the total, 200 + 100 = 300.
    l->CBNotasCredito->setChecked(false);
    EXPECT_EQ(l->Cantidad(), 1);
    EXPECT_EQ(l->Total(), Importe::DesdeEntero(300));
    l->CBFacturas->setChecked(false);
    EXPECT_EQ(l->Cantidad(), 0);
    EXPECT_EQ(l->Total(), Importe());

    // The state before the authority.
    const int pendiente = Grabar(Encabezado(Sucursal(8, true)), Lineas("10", "0")).idFactura;
    // Checking the box again also brings in the voucher stored after the window was opened.
    l->CBFacturas->setChecked(true);
    Elegir(*l, pendiente);
    EXPECT_EQ(l->qInforme->Valor("Estado").toString(), "Pendiente");
    con().Modificar("UPDATE FacturasEnc SET estadoAFIP = 'A', CAE = '1234' WHERE idFactura = :f", {{"f", pendiente}});
    // The update went straight to the table, so the listing has to be run again to read it, and
    // the row selected again.
    l->AProcesarExecute();
    Elegir(*l, pendiente);
    EXPECT_EQ(l->qInforme->Valor("Estado").toString(), "Autorizado");
    EXPECT_EQ(l->qInforme->Valor("Cae").toString(), "1234");
}

// Deleting a testing voucher clears the links of the tenant payment, the
// owner payment and the contract expense that held it, in the same
// transaction; an owner payment whose id names a fee invoice keeps it. A
// production voucher is refused.
TEST_F(ListadoFacturasBD, EliminarComprobanteDePrueba)
{
    const TDatosEncFac e = Comprobante(prueba, "FA", "300");
    const int id = e.idFactura;
    const int alquiler = ContratoCompleto();
    const int pago = Pago(alquiler, 1, 1, QDate(2024, 7, 10));
    // Both columns point at the voucher, so the deletion has to clear both.
    con().Modificar("UPDATE PagosAlquilerEnc SET idFacturacion = :f, idReciboElectronico = :f WHERE idPago = :p",
                    {{"f", id}, {"p", pago}});
    const int duenio = Persona("Dueño");
    auto pagoPropietario = [&] {
        return con()
            .Escalar("INSERT INTO PagosAlquilerPropEnc (fecha, idPropietario, idFacturacion, idEmpresa)"
                     " VALUES (:d, :p, :f, :e) RETURNING idPago",
                     {{"d", QDate(2024, 6, 5)}, {"p", duenio}, {"f", id}, {"e", idEmpresa}})
            .toInt();
    };
    const int pagoProp = pagoPropietario();
    // Both owner payments are inserted with identical values; only the detail row added below
    // tells them apart.
    const int pagoConHonorarios = pagoPropietario(); // its idFacturacion names a fee invoice
    const int inmueble = con().Escalar("SELECT idInmueble FROM Alquileres WHERE idAlquiler = :a", {{"a", alquiler}}).toInt();
    // The fee invoice deliberately takes the same number as the voucher. Matching on idFacturacion
    // alone would therefore wrongly clear the second payment.
    con().Modificar("INSERT INTO FacturasPropietariosEnc (idFactura, fecha, idPropietario, idInmueble, idEmpresa)"
                    " VALUES (:f, :d, :p, :i, :e)",
                    {{"f", id}, {"d", QDate(2024, 6, 5)}, {"p", duenio}, {"i", inmueble}, {"e", idEmpresa}});
    con().Modificar("INSERT INTO FacturasPropietariosDet (idFactura, idPagoAPropietario) VALUES (:f, :p)",
                    {{"f", id}, {"p", pagoConHonorarios}});
    const int gasto = con()
                          .Escalar("INSERT INTO GastosNuevoAlquiler (idAlquiler, descripcion, monto, idFacturacion,"
                                   " idEmpresa) VALUES (:a, 'Sellado', 10000, :f, :e) RETURNING idGasto",
                                   {{"a", alquiler}, {"f", id}, {"e", idEmpresa}})
                          .toInt();
    // A bystander voucher: its detail line must survive the deletion.
    const int otro = Comprobante(prueba, "FA", "20").idFactura;
    const int deProduccion = Comprobante(produccion, "FA", "40").idFactura;
    con().Modificar("UPDATE FacturasEnc SET CAE = '74000000000001' WHERE idFactura = :f", {{"f", deProduccion}});

    auto l = Listado();
    ASSERT_TRUE(l->AEliminar->isEnabled());
    // Answering No must leave all three vouchers listed, with the question as the only message.
    Responder(ServicioMensajes::No);
    Elegir(*l, id);
    l->AElimnarExecute();
    EXPECT_EQ(l->Cantidad(), 3);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¿ Realmente desea ELIMINAR el comprobante seleccionado ?")});

    mensajes.clear();
    Responder(ServicioMensajes::Si);
    Elegir(*l, id);
    l->AElimnarExecute();
    // Only the last text is compared, because the confirmation question is recorded before it.
    EXPECT_EQ(Textos().last(), QStringLiteral("Se eliminó correctamente el comprobante."));
    EXPECT_EQ(l->Cantidad(), 2);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasEnc WHERE idFactura = :f", {{"f", id}}).toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasDet WHERE idFactura = :f", {{"f", id}}).toInt(), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FacturasDet WHERE idFactura = :f", {{"f", otro}}).toInt(), 1);
    QSqlQuery q = con().Ejecutar("SELECT idFacturacion, idReciboElectronico FROM PagosAlquilerEnc WHERE idPago = :p",
                                 {{"p", pago}});
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    // Releases the result set before more statements run on the same connection.
    q.finish();
    auto idFacturacionPropietario = [&](int idPago) {
        return con().Escalar("SELECT idFacturacion FROM PagosAlquilerPropEnc WHERE idPago = :p", {{"p", idPago}});
    };
    EXPECT_TRUE(idFacturacionPropietario(pagoProp).isNull());
    EXPECT_EQ(idFacturacionPropietario(pagoConHonorarios).toInt(), id);
    EXPECT_TRUE(con().Escalar("SELECT idFacturacion FROM GastosNuevoAlquiler WHERE idGasto = :g", {{"g", gasto}}).isNull());

    mensajes.clear();
    Elegir(*l, deProduccion);
    l->AElimnarExecute();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No se puede eliminar un comprobante aprobado por afip CAE: "
                                                   "74000000000001")});
    // Three vouchers less the deleted one leaves the bystander and the production one.
    EXPECT_EQ(ContarFacturas(), 2);
    // The domain function must refuse by itself, not just the window.
    EXPECT_THROW(Facturacion::EliminarComprobantePrueba(con(), ContextoDeTrabajo::Actual(), deProduccion), ErrorVardelia);
    EXPECT_EQ(ContarFacturas(), 2);
}

// Deleting needs the right to delete in the cash module; read-only mode
// refuses it too.
TEST_F(ListadoFacturasBD, EliminarPideDerechos)
{
    const int id = Comprobante(prueba, "FA", "300").idFactura;
    UsuarioActual.idGrupo = 5;
    // A new window is opened for each check, so the action's state reflects the current user and
    // mode.
    EXPECT_FALSE(Listado()->AEliminar->isEnabled());
    EXPECT_THROW(Facturacion::EliminarComprobantePrueba(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    // Group 1 is restored first, so the refusals below come from read-only mode and not from
    // missing rights.
    UsuarioActual.idGrupo = 1;
    SoloLectura = true;
    EXPECT_FALSE(Listado()->AEliminar->isEnabled());
    EXPECT_FALSE(Listado()->AVerificarPendientes->isEnabled());
    EXPECT_THROW(Facturacion::EliminarComprobantePrueba(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    // This is a global flag, so it is put back before the test ends.
    SoloLectura = false;
    EXPECT_EQ(ContarFacturas(), 1);
}
}
