// The console's deletions beyond one payment on both engines: a fee
// invoice, a payment with the settlement that handed it over, every payment
// of a contract and the contract itself. Each leaves the database as if the
// deleted rows had never been posted; refusals leave everything in place.
#include "apoyo/ServiciosGrabados.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "owners/engine/EliminacionesConsola.h"
#include "collections/windows/PagosAlquiler.h"
#include "owners/engine/FacturacionHonorarios.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class EliminacionesConsolaBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        auto empresa = std::make_shared<TEmpresa>();
        empresa->idEmpresa = idEmpresa;
        empresa->Nombre = QStringLiteral("Inmobiliaria Núñez");
        EmpresaActual = empresa;
        UsuarioActual.idGrupo = 1;
        ParametrosEmpresa.permitirLiquidacionNegativa = false;
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
        contrato = ContratoDe("A1");
        otro = ContratoDe("B1");
        pagoOtro = Cobrado(otro, 1);
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        SoloLectura = false;
        ConServiciosGrabados<BasePropietariosBD>::TearDown();
    }

    void Responder(int r)
    {
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, r));
    }

    // Settles the given tenant payments in one settlement of month `mes`.
    int Liquidar(const QList<int> &pagos, int mes)
    {
        TLiquidacionPropietario l(ContextoDeTrabajo::Actual(), &con());
        l.Rentas().AgregarPagosElegidos(pagos);
        TLiquidacionPropietario::DatosGeneracion d;
        d.pagosPorFactura = 9999;
        d.idPropietario = propietario;
        d.idCondIVA = "RI";
        d.periodo = {mes, 2024, 0, 0};
        d.fecha = QDate(2024, 7, 5);
        l.Generar(d);
        return l.Asentar({}, Clave());
    }

    // The agency's fee invoice for the owner payments of a settlement.
    int Facturar(int idLiquidacion)
    {
        const int idFactura =
            Valor("INSERT INTO FacturasPropietariosEnc (fecha, idPropietario, idInmueble, total, nroComprobante, "
                  "idEmpresa) VALUES (:f, :p, :i, :t, 1, :e) RETURNING idFactura",
                  {{"f", QDate(2024, 7, 6)}, {"p", propietario}, {"i", InmuebleDe(contrato)}, {"t", Dinero("50")},
                   {"e", idEmpresa}})
                .toInt();
        // Every payment read before the first write: a write on the same
        // connection would throw the unread rows away on the server.
        QList<QVariant> pagos;
        QSqlQuery q = con().Ejecutar("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l",
                                     {{"l", idLiquidacion}});
        while (q.next())
            pagos << q.value(0);
        EXPECT_FALSE(pagos.isEmpty());
        for (const QVariant &pago : pagos) {
            con().Modificar("INSERT INTO FacturasPropietariosDet (idFactura, idPagoAPropietario) VALUES (:f, :p)",
                            {{"f", idFactura}, {"p", pago}});
            con().Modificar("UPDATE PagosAlquilerPropEnc SET idFacturaPropietario = :f WHERE idPago = :p",
                            {{"f", idFactura}, {"p", pago}});
        }
        return idFactura;
    }

    int CajaCerrada()
    {
        return Valor("INSERT INTO CierresDeCaja (nro, fechaFin, idEmpresa) VALUES (1, :f, :e) RETURNING idCierre",
                     {{"f", QDate(2024, 7, 31)}, {"e", idEmpresa}})
            .toInt();
    }

    // The rows the deletions touch, as text.
    QString Estado()
    {
        const char *consultas[] = {
            "SELECT idPago, idAlquiler, idPagoApropietario, pagado FROM PagosAlquilerEnc ORDER BY idPago",
            "SELECT idAlquiler, activo, cancelado FROM Alquileres ORDER BY idAlquiler",
            "SELECT idInmueble, idEstado, idPropietario FROM Inmuebles ORDER BY idInmueble",
            "SELECT idConcepto, idPagoAplicado FROM ConceptosProgramadosInquilinos ORDER BY idConcepto",
            "SELECT idConcepto, idPagoAplicado FROM ConceptosProgramadosPropietarios ORDER BY idConcepto",
            "SELECT idGasto, idPagoCobrado FROM GastosNuevoAlquiler ORDER BY idGasto",
            "SELECT idReserva, idAlquiler FROM ReservasDeAlquiler ORDER BY idReserva",
            "SELECT COUNT(*) FROM PagosAlquilerPropEnc",
            "SELECT COUNT(*) FROM PagosAlquilerPropDet",
            "SELECT COUNT(*) FROM RentasPagoPropietario",
            "SELECT COUNT(*) FROM LiquidacionesPropietarios",
            "SELECT COUNT(*) FROM IngresosLiquidacion",
            "SELECT COUNT(*) FROM FacturasPropietariosEnc",
            "SELECT COUNT(*) FROM FacturasPropietariosDet",
            "SELECT COUNT(*) FROM PagosAlquilerDet",
            "SELECT COUNT(*) FROM MovimientosCtaCte",
            "SELECT COUNT(*) FROM ENTRADA_SALIDA",
            "SELECT COUNT(*) FROM AjustesDeAlquiler",
            "SELECT COUNT(*) FROM RescisionesAlquilerEnc",
            "SELECT COUNT(*) FROM RescisionesAlquilerDet",
            "SELECT COUNT(*) FROM GarantiasDeAlquiler",
            "SELECT COUNT(*) FROM AlarmasDeLiquidacion",
        };
        QString t;
        for (const char *sql : consultas) {
            QSqlQuery q = con().Ejecutar(sql);
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    t += q.value(i).toString() + ",";
                t += ";";
            }
            t += "\n";
        }
        return t;
    }

    int contrato = 0;
    int otro = 0;
    int pagoOtro = 0;
};

// Each batch undoes exactly what was posted after the state it is compared
// with: the fee invoice, a payment with the settlement that also handed over
// another contract's payment, and every payment of the contract.
TEST_F(EliminacionesConsolaBD, CadaLoteDejaLaBaseComoAntes)
{
    const QString sinPagos = Estado();
    const int p1 = Cobrado(contrato, 1);
    const int p2 = Cobrado(contrato, 2);
    const QString cobrados = Estado();
    const int liquidacion = Liquidar({p1, pagoOtro}, 1);
    const QString liquidados = Estado();
    const int factura = Facturar(liquidacion);
    ASSERT_NE(Estado(), liquidados);

    // Batch F alone.
    EliminarFacturaHonorarios(con(), ContextoDeTrabajo::Actual(), factura);
    EXPECT_EQ(Estado(), liquidados);
    Facturar(liquidacion);

    // Payment 1 goes with its invoice and its whole settlement: the other
    // contract's payment is released too.
    EliminarPagoConSuLiquidacion(con(), ContextoDeTrabajo::Actual(), p1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", p1}}).toInt(), 0);
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", pagoOtro}}).isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FacturasPropietariosEnc").toInt(), 0);

    // Everything again, then every payment of the contract.
    const int q1 = Cobrado(contrato, 1);
    Facturar(Liquidar({q1, p2, pagoOtro}, 1));
    ASSERT_NE(Estado(), sinPagos);
    const ResultadoEliminarPagos r = EliminarTodosLosPagos(con(), ContextoDeTrabajo::Actual(), contrato);
    EXPECT_EQ(r.eliminados, 2);
    EXPECT_TRUE(r.errores.isEmpty()) << r.errores.join("\n").toStdString();
    EXPECT_EQ(Estado(), sinPagos);
    EXPECT_NE(cobrados, sinPagos);
}

// "Eliminar todos los pagos" keeps the payments inside a closed cash and
// says so; the others go.
TEST_F(EliminacionesConsolaBD, TodosLosPagosRespetaLaCajaCerrada)
{
    const int p1 = Cobrado(contrato, 1);
    Cobrado(contrato, 2);
    Cobrado(contrato, 3);
    con().Modificar("UPDATE PagosAlquilerEnc SET idCierre = :c WHERE idPago = :p", {{"c", CajaCerrada()}, {"p", p1}});
    int avances = 0;
    const ResultadoEliminarPagos r =
        EliminarTodosLosPagos(con(), ContextoDeTrabajo::Actual(), contrato, [&](int hechos, int total) {
            avances = hechos;
            EXPECT_EQ(total, 3);
        });
    EXPECT_EQ(avances, 3);
    EXPECT_EQ(r.eliminados, 2);
    ASSERT_EQ(r.errores.size(), 1);
    EXPECT_TRUE(r.errores.first().startsWith("Pago nro 1: ") && r.errores.first().contains("caja cerrada"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a", {{"a", contrato}}).toInt(), 1);
}

// The contract deletion is all or nothing: advances, current-account
// movements or a payment in a closed cash keep the contract and its
// payments; otherwise the contract goes with its relations and the property
// is available again.
TEST_F(EliminacionesConsolaBD, EliminarContratoTodoONada)
{
    const int inmueble = InmuebleDe(contrato);
    const QString antes = Estado();
    const int p1 = Cobrado(contrato, 1);
    const int p2 = Cobrado(contrato, 2);
    Liquidar({p1, pagoOtro}, 1);
    Concepto(contrato, "Reparación", "80", 8, 2024);
    GastoDeContrato(contrato, "Sellado", "30", 9);
    Rescision(contrato, 10, QDate(2024, 10, 15));
    con().Modificar("INSERT INTO RescisionesAlquilerDet (idRescision, descripcion, monto) SELECT idRescision, 'Multa', "
                    "100 FROM RescisionesAlquilerEnc WHERE idAlquiler = :a",
                    {{"a", contrato}});
    con().Modificar("INSERT INTO GarantiasDeAlquiler (idAlquiler, idGarante) VALUES (:a, :g)",
                    {{"a", contrato}, {"g", Persona("Garante")}});
    con().Modificar("INSERT INTO AjustesDeAlquiler (idAlquiler, NroMesDesde, NroMesHasta, monto, totalAlq) VALUES (:a, 13, 24, :m, :m)",
                    {{"a", contrato}, {"m", Dinero("100")}});
    const int reserva =
        Valor("INSERT INTO ReservasDeAlquiler (fecha, idPersona, idInmueble, idAlquiler, idEmpresa) VALUES (:f, :p, :i, "
              ":a, :e) RETURNING idReserva",
              {{"f", QDate(2023, 12, 20)}, {"p", propietario}, {"i", inmueble}, {"a", contrato}, {"e", idEmpresa}})
            .toInt();
    con().Modificar("UPDATE Inmuebles SET idEstado = 3 WHERE idInmueble = :i", {{"i", inmueble}});

    struct Caso {
        const char *nombre;
        const char *preparar;
        const char *deshacer;
    };
    const Caso rechazos[] = {
        {"adelanto",
         "INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, idEmpresa) "
         "VALUES ('2024-07-01', :a, 'Adelanto', 1000000, 8, 2024, :e)",
         "DELETE FROM AdelantosAlquiler WHERE idAlquiler = :a AND idEmpresa = :e"},
        {"movimiento de cuenta corriente",
         "INSERT INTO MovimientosCtaCte (tipo, idPersona, idAlquiler, fecha, concepto, monto, idEmpresa) "
         "SELECT 'E', idInquilino, idAlquiler, '2024-07-01', 'Saldo', 1000000, :e FROM Alquileres WHERE idAlquiler = :a",
         "DELETE FROM MovimientosCtaCte WHERE idAlquiler = :a AND idEmpresa = :e"},
        {"pago en caja cerrada", "UPDATE PagosAlquilerEnc SET idCierre = :c WHERE idAlquiler = :a AND nroPago = 1 AND :e > 0",
         "UPDATE PagosAlquilerEnc SET idCierre = NULL WHERE idAlquiler = :a AND :e > 0"},
    };
    const int cierre = CajaCerrada();
    const QString completo = Estado();
    for (const Caso &c : rechazos) {
        SCOPED_TRACE(c.nombre);
        Parametros p{{"a", contrato}, {"e", idEmpresa}};
        if (QString(c.preparar).contains(":c"))
            p.Set("c", cierre);
        con().Modificar(c.preparar, p);
        EXPECT_THROW(EliminarContratoDeAlquiler(con(), ContextoDeTrabajo::Actual(), contrato), ErrorVardelia);
        con().Modificar(c.deshacer, {{"a", contrato}, {"e", idEmpresa}});
        EXPECT_EQ(Estado(), completo);
    }

    EliminarContratoDeAlquiler(con(), ContextoDeTrabajo::Actual(), contrato);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", inmueble}}).toInt(), 1);
    EXPECT_TRUE(Valor("SELECT idAlquiler FROM ReservasDeAlquiler WHERE idReserva = :r", {{"r", reserva}}).isNull());
    for (const char *tabla : {"PagosAlquilerEnc", "ConceptosProgramadosInquilinos", "GastosNuevoAlquiler",
                              "RescisionesAlquilerEnc", "GarantiasDeAlquiler", "AjustesDeAlquiler"})
        EXPECT_EQ(Valor(QString("SELECT COUNT(*) FROM %1 WHERE idAlquiler = :a").arg(tabla), {{"a", contrato}}).toInt(), 0)
            << tabla;
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM RescisionesAlquilerDet").toInt(), 0);
    // The settlement went; the other contract's payment is no longer handed over.
    EXPECT_TRUE(Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", pagoOtro}}).isNull());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LiquidacionesPropietarios").toInt(), 0);
    EXPECT_NE(Estado(), antes); // the contract itself is gone
    EXPECT_GT(p2, 0);
}

// From the console: the question names the property; a refusal keeps the
// console open with the contract; read-only mode offers none of it.
// A tenant payment handed to the owner from "Pagarle al Propietario", not by
// a settlement: "Eliminar liquidación al propietario" says there is no
// settlement to delete and that such an owner payment cannot be deleted
// (nothing in the program deletes it), and deleting every payment keeps it
// in the same words; nothing changes.
TEST_F(EliminacionesConsolaBD, PagoAlPropietarioSinLiquidacionDiceLoQueEs)
{
    const int pago = Cobrado(contrato, 1);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &con());
    dm.AbrirEncabezado(0);
    dm.AgregarPagosElegidos({pago});
    ASSERT_GT(dm.Asentar(Asiento(), Clave()), 0);
    const QString antes = Estado();

    Responder(ServicioMensajes::Si);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(contrato);
    ASSERT_TRUE(consola.qPagos.Localizar("nroPago", 1));
    consola.AEliminarLiquidacionExecute();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes.front().texto,
              QString("El pago al propietario no se hizo desde una liquidación: no hay liquidación que eliminar, y "
                      "un pago al propietario hecho aparte no se puede eliminar."));
    EXPECT_EQ(Estado(), antes);

    const ResultadoEliminarPagos r = EliminarTodosLosPagos(con(), ContextoDeTrabajo::Actual(), contrato);
    EXPECT_EQ(r.eliminados, 0);
    ASSERT_EQ(r.errores.size(), 1);
    EXPECT_EQ(r.errores.first(), QString("Pago nro 1: El pago fue entregado al propietario fuera de una liquidación, "
                                         "y un pago al propietario hecho aparte no se puede eliminar."));
    EXPECT_EQ(Estado(), antes);
}

TEST_F(EliminacionesConsolaBD, EliminarContratoDesdeLaConsola)
{
    Cobrado(contrato, 1);
    Adelanto(contrato, "100", 8, 2024);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(contrato);
    EXPECT_TRUE(consola.Accion("AEliminarContrato")->isEnabled());

    Responder(ServicioMensajes::No);
    consola.EliminarContrato();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_TRUE(mensajes.front().texto.startsWith("¿ Realmente desea ELIMINAR DEFINITIVAMENTE el contrato de: "));
    EXPECT_TRUE(mensajes.front().texto.contains("Si elimina el contrato, no será posible recuperarlo."));

    Responder(ServicioMensajes::Si);
    consola.EliminarContrato(); // refused: the advance
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}}).toInt(), 1);
    ASSERT_FALSE(reportes.empty());
    EXPECT_TRUE(reportes.back().lineas.join(" ").contains("adelantos"));

    con().Modificar("DELETE FROM AdelantosAlquiler WHERE idAlquiler = :a", {{"a", contrato}});
    consola.EliminarContrato();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Alquileres WHERE idAlquiler = :a", {{"a", contrato}}).toInt(), 0);
    EXPECT_TRUE(consola.HuboCambios());
    EXPECT_EQ(mensajes.back().texto, QString("Se eliminó correctamente el contrato de alquiler."));

    SoloLectura = true;
    TFPagosAlquiler soloLectura;
    soloLectura.SetConexion(&con());
    soloLectura.Inicializar(otro);
    EXPECT_FALSE(soloLectura.Accion("AEliminarTodosLosPagos")->isEnabled());
    EXPECT_FALSE(soloLectura.Accion("AEliminarContrato")->isEnabled());
    EXPECT_FALSE(soloLectura.Accion("AFinalizarContrato")->isEnabled());
}
}
