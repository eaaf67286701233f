// A shared server that ends a desk's session (a restart, a stop, an
// administrator) before or in the middle of a save: the desk says in words
// what was not done, nothing is written, and the same window does it at the
// next try once the server answers, without the program being restarted.
// The operations run as the user runs them, through the event loop, with
// the program's own report of an error no window caught.
#include "FrameWork/windows/EditoresDelPuesto.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/SentenciasVistas.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/windows/ListaComun.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "invoicing/windows/Facturacion.h"
#include "invoicing/windows/SucursalesABM.h"

#include <QLabel>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace {

class CorteDelServidorBD : public EditoresDelPuesto
{
protected:
    void SetUp() override
    {
        EditoresDelPuesto::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!EsPostgres())
            GTEST_SKIP() << "an embedded database has no server session to lose";
    }
};

// The same cuts on both engines: the embedded database stands for a server
// that went away (Conexion::SimularServidorCaidoParaPruebas).
using CorteDeLaGrabacionBD = EditoresDelPuesto;

} // namespace

// The session ends before the save (the server restarted while the window
// was open, and does not let the desk in yet) or while it writes, before
// its COMMIT: the window says in the step's words what was not done.
TEST_F(CorteDeLaGrabacionBD, UnaSesionCortadaAntesODuranteLaGrabacionNoGrabaNadaYLaVentanaSigue)
{
    struct Operacion {
        const char *nombre;
        std::function<void(EditoresDelPuesto &, int, const ConVentana &)> abrir;
        QString queNoSeHizo; // as the message says it
        QString cuenta;      // the rows the save writes
        QString tabla;       // written after others in the save: the cut waits there
    };
    const auto editor = [](const char *nombre) { return EditorLlamado(nombre).abrir; };
    const QList<Operacion> operaciones = {
        {"Asentar pago", editor("Nuevo Pago"), "el pago no se registró", "SELECT COUNT(*) FROM PagosAlquilerEnc",
         "PagosAlquilerDet"},
        // Cut at the last row of its save, its key.
        {"movimiento de cuenta corriente", editor("movimiento de cuenta corriente"), "el movimiento no se registró",
         "SELECT COUNT(*) FROM MovimientosCtaCte", "GrabacionesHechas"},
        {"pago a cuenta", editor("pago a cuenta"), "el pago a cuenta no se registró",
         "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler", "GrabacionesHechas"},
        {"pago al propietario", editor("pago al propietario"), "el pago al propietario no se registró",
         "SELECT COUNT(*) FROM PagosAlquilerPropEnc", "RentasPagoPropietario"},
        {"liquidación al propietario", editor("liquidación al propietario"), "la liquidación no se registró",
         "SELECT COUNT(*) FROM LiquidacionesPropietarios", "EgresosLiquidacion"},
        {"liquidación de consorcio", editor("liquidación de consorcio"), "la liquidación del consorcio no se asentó",
         "SELECT COUNT(*) FROM CO_Liquidaciones", "CO_DetalleLiquidacion"},
        // Cut at its first row: a lost connection, not another desk's settlement.
        {"liquidación de consorcio, al grabar su encabezado", editor("liquidación de consorcio"),
         "la liquidación del consorcio no se asentó", "SELECT COUNT(*) FROM CO_Liquidaciones", "CO_Liquidaciones"},
        {"comprobante", editor("comprobante"), "el comprobante no se guardó", "SELECT COUNT(*) FROM FacturasEnc",
         "FacturasDet"},
        // Last: it closes the movements the others left (after the first
        // closing, which its row makes when the agency has none).
        {"cierre de caja", editor("cierre de caja"), "el cierre de caja no se realizó",
         "SELECT COUNT(*) FROM CierresDeCaja WHERE nro > 0", "ENTRADA_SALIDA"},
    };
    enum class Momento { Antes, Durante };
    int n = 0;
    for (const Momento momento : {Momento::Antes, Momento::Durante}) {
        for (const Operacion &op : operaciones) {
            SCOPED_TRACE(std::string(op.nombre) + (momento == Momento::Antes ? ", antes" : ", durante"));
            const int antes = Contar(op.cuenta);
            op.abrir(*this, ++n, [&](const std::function<void()> &grabar) {
                mensajes.clear();
                reportes.clear();
                const qint64 sesion = EsPostgres() ? CorteDeSesion::Sesion(con()) : 0;
                if (momento == Momento::Antes) {
                    // The server restarted while the window was open, and
                    // does not let the desk in yet.
                    CaerServidor(sesion);
                    grabar();
                    VolverServidor();
                } else if (!EsPostgres()) {
                    // The server goes away as the save writes the table.
                    bool cortada = false;
                    SentenciasVistas vistas([&](Conexion &c, const QString &sql) {
                        if (&c == &con() && !cortada && SentenciasVistas::Escribe(sql, op.tabla)) {
                            cortada = true;
                            CaerServidor();
                        }
                    });
                    grabar();
                    VolverServidor();
                    EXPECT_TRUE(cortada) << "the save never wrote " << op.tabla.toStdString();
                } else {
                    CorteDeSesion::CorteAlEscribir corte(Perfil(), UsuarioPg(), sesion, op.tabla);
                    grabar();
                    const auto r = corte.Esperar();
                    EXPECT_TRUE(r.cortada) << r.error.toStdString();
                    EXPECT_TRUE(r.escribio) << "the save had not written yet when it waited for " << op.tabla.toStdString();
                }
                const QStringList lineas = Dicho();
                EXPECT_TRUE(lineas.contains(ErrorConexionPerdida::Texto(op.queNoSeHizo))) << lineas.join('\n').toStdString();
                EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(),
                                        [](const QString &l) { return l.startsWith("Detalle técnico: "); }))
                    << lineas.join('\n').toStdString();
                EXPECT_EQ(Contar(op.cuenta), antes) << "nothing written";

                // The server answers: the user repeats it in the same window.
                mensajes.clear();
                reportes.clear();
                grabar();
                EXPECT_FALSE(Dicho().join('\n').contains("conexión")) << Dicho().join('\n').toStdString();
                if (EsPostgres())
                    EXPECT_NE(CorteDeSesion::Sesion(con()), sesion);
            });
            EXPECT_EQ(Contar(op.cuenta), antes + 1) << "done once";
        }
    }
}

// Cuentas › "Entradas y salidas de caja" › "Modificar" on a stored entry, its
// amount changed, and its save cut as it writes the entry, before the
// commit: the editor says that the change was not saved and the entry stands
// as it was, not that the entry was not saved, and keeps what was typed;
// once the server answers, the same "Aceptar" stores the change, once.
TEST_F(CorteDeLaGrabacionBD, UnaEntradaModificadaYCortadaSigueComoEstaba)
{
    Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
    con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, idEmpresa, estado)"
                    " VALUES (:f, '09:00', 'E', 'Cobro', :m, :u, :e, 'A')",
                    {{"f", QDate(2024, 5, 8)},
                     {"m", Importe::DesdeEntero(500).AVariant()},
                     {"u", UsuarioActual.idUsuario},
                     {"e", idEmpresa}});
    TFEntradaSalida lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_EQ(lista.qEntradas->CantidadFilas(), 1);
    bool editado = false;
    Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
        editado = true;
        auto &e = static_cast<TFEntradaSalidaABM &>(d);
        e.FEMonto->SetImporte(Importe::DesdeTexto("650"));
        mensajes.clear();
        reportes.clear();
        CortarAlEscribir(QStringLiteral("ENTRADA_SALIDA"), [&] { e.AAceptarExecute(); });
        const QStringList lineas = Dicho();
        EXPECT_TRUE(lineas.contains(
            ErrorConexionPerdida::Texto("el cambio no se guardó, y la entrada sigue registrada como estaba")))
            << lineas.join('\n').toStdString();
        EXPECT_EQ(e.result(), 0);
        EXPECT_EQ(e.FEMonto->GetImporte(), Importe::DesdeTexto("650"));
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Monto = 5000000"), 1) << "as it was";

        mensajes.clear();
        reportes.clear();
        e.AAceptarExecute();
        EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
        return e.result();
    });
    ComoElUsuario([&] { lista.AModificarEntradaExecute(); });
    EXPECT_TRUE(editado);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Monto = 6500000"), 1);
}

// Cuentas › "Entradas y salidas de caja" open with one entry when the server
// restarts and does not let the desk in yet: "Agregar" says once that the
// connection was lost, opens no editor, and the list keeps its entry and its
// totals (a refresh could only fail again). Once the server answers, the
// same "Agregar" opens the editor and stores the exit.
TEST_F(CorteDelServidorBD, UnaListaQueNoPudoAbrirElEditorLoDiceUnaVezYConservaSusFilas)
{
    Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
    con().Modificar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idUsuario, idEmpresa, estado)"
                    " VALUES (:f, '09:00', 'E', 'Cobro', :m, :u, :e, 'A')",
                    {{"f", QDate(2024, 5, 8)},
                     {"m", Importe::DesdeEntero(500).AVariant()},
                     {"u", UsuarioActual.idUsuario},
                     {"e", idEmpresa}});
    TFEntradaSalida lista;
    lista.SetConexion(&con());
    lista.show();
    auto *totalEntradas = lista.findChild<QLabel *>("LTotalEntradas");
    ASSERT_NE(totalEntradas, nullptr);
    ASSERT_EQ(lista.qEntradas->CantidadFilas(), 1);
    ASSERT_EQ(totalEntradas->text(), "500,00");

    int editores = 0;
    Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
        ++editores;
        auto &e = static_cast<TFEntradaSalidaABM &>(d);
        e.MConcepto->setPlainText("Pago de luz");
        e.FEMonto->SetImporte(Importe::DesdeTexto("300.25"));
        e.AAceptarExecute();
        return e.result();
    });
    const qint64 sesion = CorteDeSesion::Sesion(con());
    {
        CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(observador, sesion);
        mensajes.clear();
        reportes.clear();
        ComoElUsuario([&] { lista.AAgregarSExecute(); });
        const QStringList lineas = Dicho();
        EXPECT_EQ(lineas.filter("Se perdió la conexión con el servidor").size(), 1) << lineas.join('\n').toStdString();
        EXPECT_EQ(editores, 0);
        EXPECT_EQ(lista.qEntradas->CantidadFilas(), 1);
        EXPECT_EQ(totalEntradas->text(), "500,00");
    }

    mensajes.clear();
    reportes.clear();
    ComoElUsuario([&] { lista.AAgregarSExecute(); });
    EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
    EXPECT_EQ(editores, 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 3002500"), 1);
    EXPECT_EQ(lista.findChild<QLabel *>("LTotal")->text(), "199,75");
}

// Lists open when the server restarts and does not let the desk in yet: an
// action that fails ("Eliminar" a voucher, whose list is then read again)
// and a refresh by itself (F5, on a report list and on a list of records)
// say once that the connection was lost, and the list keeps its rows and
// its totals: a list is never emptied by a read that failed. Once the server
// answers, the same refresh reads the rows as they are now.
TEST_F(CorteDelServidorBD, UnaListaQueNoSePudoLeerLoDiceUnaVezYConservaSusFilas)
{
    const int sucursal = Sucursal(4);
    const auto comprobante = [&] { return Grabar(Encabezado(sucursal), Lineas("121", "0")).idFactura; };
    comprobante();
    comprobante();
    TFFacturacion comprobantes;
    comprobantes.SetConexion(&con());
    comprobantes.show();
    TFSucursalesABM sucursales;
    sucursales.SetConexion(&con());
    sucursales.show();
    QCoreApplication::processEvents(); // their first reading
    ASSERT_EQ(comprobantes.Cantidad(), 2);
    ASSERT_EQ(comprobantes.lbTotal->text(), "242,00"); // 2 × 121
    ASSERT_EQ(sucursales.QTabla->CantidadFilas(), 1);

    struct Caso {
        const char *que;
        std::function<void()> hacer;
        std::function<int()> filas;
        int antes;   // rows before, and kept while the server does not answer
        int despues; // once it answers: the row another desk added meanwhile
        std::function<void()> otroPuesto;
    };
    const QList<Caso> casos = {
        {"Eliminar un comprobante", [&] { comprobantes.AElimnarExecute(); },
         [&] { return comprobantes.qInforme->CantidadFilas(); }, 2, 1, [] {}},
        {"F5 en los comprobantes", [&] { comprobantes.AActualizar->trigger(); },
         [&] { return comprobantes.qInforme->CantidadFilas(); }, 1, 2, [&] { comprobante(); }},
        {"F5 en los puntos de venta", [&] { sucursales.AActualizar->trigger(); },
         [&] { return sucursales.QTabla->CantidadFilas(); }, 1, 2, [&] { Sucursal(5); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        const QString total = comprobantes.lbTotal->text();
        {
            CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
            CorteDeSesion::Terminar(observador, CorteDeSesion::Sesion(con()));
            mensajes.clear();
            reportes.clear();
            ComoElUsuario(c.hacer);
            const QStringList lineas = Dicho();
            EXPECT_EQ(lineas.filter("Se perdió la conexión con el servidor").size(), 1) << lineas.join('\n').toStdString();
            EXPECT_EQ(c.filas(), c.antes);
            EXPECT_EQ(comprobantes.lbTotal->text(), total);
            EXPECT_TRUE(comprobantes.DBSGInforme->isVisible());
            EXPECT_TRUE(sucursales.DBSG->isVisible());
        }
        c.otroPuesto();
        mensajes.clear();
        reportes.clear();
        ComoElUsuario(c.hacer);
        EXPECT_FALSE(Dicho().join('\n').contains("conexión")) << Dicho().join('\n').toStdString();
        EXPECT_EQ(c.filas(), c.despues);
        EXPECT_EQ(comprobantes.Cantidad(), comprobantes.qInforme->CantidadFilas());
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FacturasEnc"), 2);
}

// The exit's editor open and filled when the server restarts: "Aceptar"
// says in words that the exit was not saved (not that the data typed is
// wrong), the editor keeps what was typed, and the next "Aceptar" once the
// server answers stores it once.
TEST_F(CorteDelServidorBD, ElEditorDeUnaSalidaCortadoLoDiceYGuardaAlReintentar)
{
    Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
    TFEntradaSalida lista;
    lista.SetConexion(&con());
    lista.show();
    Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
        auto &e = static_cast<TFEntradaSalidaABM &>(d);
        e.MConcepto->setPlainText("Pago de luz");
        e.FEMonto->SetImporte(Importe::DesdeTexto("300.25"));
        {
            CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
            CorteDeSesion::Terminar(observador, CorteDeSesion::Sesion(con()));
            mensajes.clear();
            reportes.clear();
            e.AAceptarExecute();
            const QStringList lineas = Dicho();
            EXPECT_TRUE(lineas.contains(ErrorConexionPerdida::Texto("la salida no se guardó"))) << lineas.join('\n').toStdString();
            EXPECT_FALSE(lineas.join('\n').contains("Verifique")) << lineas.join('\n').toStdString();
            EXPECT_EQ(e.result(), 0);
            EXPECT_EQ(e.MConcepto->toPlainText(), "Pago de luz");
        }
        mensajes.clear();
        reportes.clear();
        e.AAceptarExecute();
        EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
        return e.result();
    });
    ComoElUsuario([&] { lista.AAgregarSExecute(); });
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'S' AND Monto = 3002500"), 1);
}

// Facturación › the vouchers list opened while the server does not let the
// desk in: it says so once and shows no rows; once the server lets it in
// again, the list reads by itself, with no click and nothing said.
TEST_F(CorteDelServidorBD, UnaListaAbiertaSinServidorSeLeeSolaCuandoElServidorVuelve)
{
    Grabar(Encabezado(Sucursal(4)), Lineas("121", "0"));
    std::optional<CorteDeSesion::ServidorSinAdmitir> cerrado;
    cerrado.emplace(Perfil(), UsuarioPg());
    CorteDeSesion::Terminar(observador, CorteDeSesion::Sesion(con()));
    mensajes.clear();
    reportes.clear();
    // Created and shown by the menu's click, as the main window opens it.
    std::unique_ptr<TFFacturacion> ventana;
    ComoElUsuario([&] {
        ventana = std::make_unique<TFFacturacion>();
        ventana->SetConexion(&con());
        ventana->show();
    });
    TFFacturacion &comprobantes = *ventana;
    QStringList lineas = Dicho();
    EXPECT_EQ(lineas.filter("Se perdió la conexión con el servidor").size(), 1) << lineas.join('\n').toStdString();
    EXPECT_EQ(comprobantes.Cantidad(), 0);
    EXPECT_TRUE(LecturaPendiente(*comprobantes.qInforme));

    mensajes.clear();
    reportes.clear();
    cerrado.reset();
    ASSERT_TRUE(EsperarHasta([&] { return comprobantes.Cantidad() == 1; }))
        << "the list did not read once the server let the desk in";
    EXPECT_EQ(comprobantes.lbTotal->text(), "121,00");
    EXPECT_TRUE(comprobantes.DBSGInforme->isVisible());
    EXPECT_FALSE(LecturaPendiente(*comprobantes.qInforme));
    EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
}

// Consorcios › a consortium's extra movements: a delete the server
// confirmed, after which the desk cannot read the list again (the server
// ends its session and does not let it in). The delete is done and is not
// called a failure; the list says once that it could not be read and keeps
// its rows and its total, and reads by itself once the server answers.
TEST_F(CorteDelServidorBD, UnMovimientoExtraBorradoCuyaListaNoSePuedeLeerNoSeDaPorFallido)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    const int consorcio = Consorcio();
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    for (const char *monto : {"150", "40"})
        GastosExtrasConsorcio::Agregar(con(), ctx, consorcio,
                                       {QDate(2025, 3, 4), QStringLiteral("Gasto %1").arg(monto),
                                        Importe::DesdeTexto(QString::fromLatin1(monto))},
                                       UnaClave());
    TFGastosExtrasConsorciosABM lista;
    lista.SetConexion(&con());
    lista.Inicializar("D", consorcio, true);
    lista.show();
    ASSERT_EQ(lista.qGastos.CantidadFilas(), 2);
    ASSERT_EQ(lista.LTotal->text(), "190,00");

    std::optional<CorteDeSesion::ServidorSinAdmitir> cerrado;
    const qint64 sesion = CorteDeSesion::Sesion(con());
    con().EnLaProximaConfirmacionParaPruebas([&](const std::function<bool()> &enviar) {
        const bool confirmada = enviar();
        cerrado.emplace(Perfil(), UsuarioPg());
        CorteDeSesion::Terminar(observador, sesion);
        return confirmada;
    });
    mensajes.clear();
    reportes.clear();
    ComoElUsuario([&] { lista.AEliminarExecute(); });
    const QStringList lineas = Dicho();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_GastosExtrasConsorcio"), 1) << "deleted";
    EXPECT_FALSE(lineas.join('\n').contains("No se pudo realizar la operación")) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas.filter("Se perdió la conexión con el servidor").size(), 1) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas.contains(ErrorConexionPerdida::Texto("no se pudieron leer los movimientos extras del consorcio")))
        << lineas.join('\n').toStdString();
    EXPECT_EQ(lista.qGastos.CantidadFilas(), 2);
    EXPECT_EQ(lista.LTotal->text(), "190,00");

    mensajes.clear();
    reportes.clear();
    cerrado.reset();
    ASSERT_TRUE(EsperarHasta([&] { return lista.qGastos.CantidadFilas() == 1; }))
        << "the list did not read once the server let the desk in";
    EXPECT_EQ(lista.LTotal->text(), "150,00") << "the current one, the latest, was deleted";
    EXPECT_TRUE(Dicho().isEmpty()) << Dicho().join('\n').toStdString();
}
