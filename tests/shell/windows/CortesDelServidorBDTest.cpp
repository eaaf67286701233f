// A shared server that ends a desk's session (a restart, a stop, an
// administrator) before or in the middle of a save: the desk says in words
// what was not done, nothing is written, and the same window does it at the
// next try once the server answers, without the program being restarted.
// The operations run as the user runs them, through the event loop, with
// the program's own report of an error no window caught.
#include "apoyo/CorteDeSesion.h"
#include "apoyo/ErroresEnEventos.h"
#include "apoyo/EsperarHasta.h"
#include "apoyo/ServiciosGrabados.h"
#include "consortia/DatosConsorcioMotor.h"
#include "invoicing/ApoyoFacturacionMotor.h"
#include "owners/DatosPropietarios.h"

#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/windows/ListaComun.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/CierreCaja.h"
#include "cash_sales/windows/EntradaSalida.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "collections/windows/MovimientoABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosACuenta.h"
#include "collections/windows/PagosAlquiler.h"
#include "consortia/engine/GastosExtrasConsorcio.h"
#include "consortia/windows/GastosExtrasConsorciosABM.h"
#include "consortia/windows/LiquidacionConsorcioABM.h"
#include "invoicing/engine/CalculosFactura.h"
#include "invoicing/windows/FacturaABM.h"
#include "invoicing/windows/Facturacion.h"
#include "invoicing/windows/SucursalesABM.h"
#include "owners/windows/AlquileresNoPagosAprop.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/windows/AlarmasABM.h"
#include "plataforma/ui/Aplicacion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

using Fixture = FacturacionDePrueba<ConDatosDeConsorcio<ConServiciosGrabados<BasePropietariosBD>>>;

class CorteDelServidorBD : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!EsPostgres())
            GTEST_SKIP() << "an embedded database has no server session to lose";
        // What the program shows of an error no window caught.
        AplicacionVardelia::FijarAviso(nullptr);
        FijarConexionPrincipal([this] { return &con(); });
        respuesta = ServicioMensajes::Si;
        UsuarioActual.idUsuario = con()
                                      .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                               "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                               {{"e", idEmpresa}})
                                      .toInt();
        // The parameters as the program loads them, which also reloads them
        // after every rollback: a read on the desk's connection that opens a
        // new session in place of one that ended.
        con().Modificar("UPDATE Parametros SET habilitarCierreCaja = 1 WHERE idEmpresa = :e", {{"e", idEmpresa}});
        CargarParametros(con());
        ASSERT_TRUE(ParametrosEmpresa.habilitarCierreCaja);
        // Counts and cuts go through a connection of their own: the desk's is
        // the one that loses its session.
        observador.Abrir(Perfil(), UsuarioPg());
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        FijarConexionPrincipal({});
        FallarSiUnErrorEscapaDeUnEvento();
        observador.Cerrar();
        Fixture::TearDown();
    }

    // Runs `f` as a click runs it: from the event loop, whose report of an
    // error no window caught is the program's.
    static void ComoElUsuario(const std::function<void()> &f)
    {
        bool llamada = false;
        QTimer::singleShot(0, qApp, [&] {
            llamada = true;
            f();
        });
        QDeadlineTimer limite(60000);
        while (!llamada && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(llamada);
    }

    int Contar(const QString &sql) { return observador.Escalar(sql).toInt(); }

    // What the windows said, line by line.
    QStringList Dicho() const
    {
        QStringList t;
        for (const MensajeGrabado &m : mensajes)
            t << m.texto.split('\n');
        for (const ReporteMensajes &r : reportes)
            t << r.lineas;
        return t;
    }

    // A payment's window open on a new contract: "Nuevo Pago" of its console.
    void ConPagoAlquiler(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
        DatosContrato d;
        d.fecha = QDate(2024, 1, 1);
        d.fechaPrimerVto = QDate(2024, 1, 10);
        d.monto = "1000";
        DatosInmueble inmueble;
        inmueble.codigo = QStringLiteral("PA%1").arg(n);
        const int idAlquiler = ContratoCompleto(d, inmueble);
        GastoFijo(idAlquiler, {}); // a line of the payment
        Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &dlg) {
            auto &v = dynamic_cast<TFPagoAlquilerABM &>(dlg);
            conVentana([&] { ComoElUsuario([&] { v.AAceptarExecute(); }); });
            resultado = dlg.result();
            return dlg.result();
        });
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(idAlquiler);
        ComoElUsuario([&] { consola.ANuevoPagoExecute(); });
    }

    // A movement of 250,00 in favour of a tenant, with its receipt number
    // and a cash row, typed in the current account's "Nuevo Movimiento" and
    // saved with the editor's "Aceptar".
    void ConMovimientoCtaCte(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
        const int persona = Persona(QStringLiteral("Inquilino %1").arg(n));
        // The tenant series switched on: the movement takes a number.
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 41 WHERE idEmpresa = :e "
                             "AND COALESCE(NumReciboInq, -1) < 0",
                             {{"e", idEmpresa}});
        TFMovimientoABM v;
        v.SetConexion(&con());
        v.InicializarPersona('A', 0);
        v.SetInquilino(persona);
        v.EConcepto->setText(QStringLiteral("Saldo a favor %1").arg(n));
        v.EMonto->SetImporte(Importe::DesdeEntero(250));
        v.CBGenerarCaja->setChecked(true);
        conVentana([&] { ComoElUsuario([&] { v.AAceptarExecute(); }); });
        resultado = v.result();
    }

    // A payment on account of 200,00 of a month paid in part, from its
    // "Pagos a Cuenta": "Nuevo Pago", the amount typed, "Aceptar".
    void ConPagoACuenta(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
        int enero = 0;
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(ContratoConVencimiento31(enero, qPrintable(QStringLiteral("PC%1").arg(n))));
        TFPagosACuenta v;
        v.SetConexion(&con());
        v.Inicializar(&a, enero);
        v.SetDatosPago(QStringLiteral("Enero"), QStringLiteral("$"), QDate(2025, 2, 28), QDate(2025, 1, 10),
                       Importe(), Importe::DesdeEntero(500), Importe::DesdeEntero(1000));
        v.ANuevoExecute();
        ASSERT_FALSE(v.PNuevo->isHidden());
        v.EACuenta->SetImporte(Importe::DesdeEntero(200));
        conVentana([&] { ComoElUsuario([&] { v.AAceptarNuevoExecute(); }); });
        // Done: the panel of the new payment closes.
        resultado = v.PNuevo->isHidden() ? 1 : 0;
    }

    // An owner payment of one collected rent.
    void ConPagoAPropietario(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
        Cobrado(ContratoDe(QStringLiteral("PP%1").arg(n)), 5);
        Modal::Enganchar("TFAlquileresNoPagosAprop", [](QDialog &d) {
            auto &lista = static_cast<TFAlquileresNoPagosAprop &>(d);
            lista.MarcarFilas({0});
            lista.AAceptarExecute();
            return lista.result();
        });
        TFPagoAPropietarioABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.SetPropietario(propietario);
        v.ASeleccionarAlquileresExecute();
        ASSERT_EQ(v.Datos().Alquileres().size(), 1u);
        conVentana([&] { ComoElUsuario([&] { v.AAceptarExecute(); }); });
    }

    // An owner settlement of one collected rent, generated in its editor,
    // to post with "Asentar Liquidación".
    void ConLiquidacionPropietario(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 7, 5), QTime(10, 0)));
        const int pago = Cobrado(ContratoDe(QStringLiteral("LP%1").arg(n)), 5);
        TFLiquidacionPropABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.SetPropietario(propietario);
        v.SetPeriodo({5, 2024, 0, 0});
        v.SeleccionarAlquileres(pago);
        ASSERT_TRUE(v.GenerarLiquidacion());
        v.SetPreguntarImprimir(false);
        conVentana([&] { ComoElUsuario([&] { v.AAsentarLiquidacionExecute(); }); });
        resultado = v.result();
    }

    // A consortium's settlement of March 2025, generated, to post.
    void ConLiquidacionConsorcio(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        DatosDeConsorcio d;
        d.nombre = QStringLiteral("Edificio %1").arg(n);
        const int consorcio = Consorcio(d);
        Unidad(consorcio, 1, "PB", Persona("Ana"), "60");
        Unidad(consorcio, 2, "1A", Persona("Luis"), "40");
        Egreso(consorcio, {.fecha = QDate(2025, 3, 2), .comunes = "1000"});
        TFLiquidacionConsorcioABM v;
        v.SetConexion(&con());
        v.InicializarNueva(consorcio, 3, 2025, QDate(2025, 3, 1), QDate(2025, 3, 31), QDate(2025, 4, 1),
                           QDate(2025, 4, 10), QDate());
        ASSERT_TRUE(v.Generar());
        conVentana([&] { ComoElUsuario([&] { v.AAsentarLiquidacionExecute(); }); });
    }

    // A voucher of one line on a point of sale that is not electronic.
    void ConComprobante(int, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        if (Contar("SELECT COUNT(*) FROM Sucursales") == 0)
            Sucursal(1);
        TFFacturaABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        ASSERT_TRUE(v.AgregarItem(Facturacion::CalcularItem(QStringLiteral("001"), QStringLiteral("Honorarios"), 1,
                                                            Importe::DesdeTexto(QStringLiteral("121")), Importe(),
                                                            QStringLiteral("B"))));
        conVentana([&] { ComoElUsuario([&] { v.AFacturarExecute(); }); });
    }

    // The general cash's closing of the movements the other operations left
    // open, from its window.
    void ConCierreDeCaja(int, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        TFCajaGeneral caja;
        caja.SetConexion(&con());
        caja.show();
        QCoreApplication::processEvents(); // its first reading
        caja.QuitarFiltros(); // a period that shows every open movement
        Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
            auto &c = static_cast<TFCierreCaja &>(d);
            c.AAceptarExecute();
            return c.result();
        });
        conVentana([&] { ComoElUsuario([&] { caja.ACerrarCajaExecute(); }); });
    }

    // A cash entry of 5 000,00 typed in Cuentas › "Entradas y salidas de
    // caja" › "Agregar", saved with the editor's "Aceptar".
    void ConEntradaDeCaja(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        Reloj::Fijar(QDateTime(QDate(2024, 5, 8), QTime(10, 0)));
        TFEntradaSalida lista;
        lista.SetConexion(&con());
        lista.show();
        Modal::Enganchar("TFEntradaSalidaABM", [&](QDialog &d) {
            auto &e = static_cast<TFEntradaSalidaABM &>(d);
            e.MConcepto->setPlainText(QStringLiteral("Aporte de socio %1").arg(n));
            e.FEMonto->SetImporte(Importe::DesdeEntero(5000));
            conVentana([&] { ComoElUsuario([&] { e.AAceptarExecute(); }); });
            resultado = e.result();
            return e.result();
        });
        ComoElUsuario([&] { lista.AAgregarExecute(); });
    }

    // The general cash's closing dialog ("Cerrar caja" of its window), its
    // "Aceptar" pressed as often as the test does.
    void ConDialogoDeCierre(int, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        TFCajaGeneral caja;
        caja.SetConexion(&con());
        caja.show();
        QCoreApplication::processEvents(); // its first reading
        caja.QuitarFiltros();
        Modal::Enganchar("TFCierreCaja", [&](QDialog &d) {
            auto &c = static_cast<TFCierreCaja &>(d);
            conVentana([&] { ComoElUsuario([&] { c.AAceptarExecute(); }); });
            resultado = c.result();
            return c.result();
        });
        ComoElUsuario([&] { caja.ACerrarCajaExecute(); });
    }

    // A row of the alarm types' catalogue, with the code it proposes.
    void ConFilaDeCatalogo(int n, const std::function<void(const std::function<void()> &)> &conVentana)
    {
        TFAlarmasABM lista;
        lista.SetConexion(&con());
        lista.show();
        lista.AAgregarExecute();
        ASSERT_TRUE(lista.PanelVisible());
        lista.dbeDescripcion->setText(QStringLiteral("Aviso %1").arg(n));
        conVentana([&] { ComoElUsuario([&] { lista.AAceptarPanelABMExecute(); }); });
        resultado = lista.PanelVisible() ? 0 : 1;
    }

    // The next confirmation of the desk's transaction is cut: the session
    // ends before the COMMIT is sent (nothing written) or once it is written
    // (its answer lost).
    void CortarAlConfirmar(bool despuesDelCommit)
    {
        const qint64 sesion = CorteDeSesion::Sesion(con());
        con().EnLaProximaConfirmacionParaPruebas([this, sesion, despuesDelCommit](const std::function<bool()> &enviar) {
            bool confirmada = false;
            if (despuesDelCommit)
                confirmada = enviar();
            CorteDeSesion::Terminar(observador, sesion);
            if (!despuesDelCommit)
                confirmada = enviar();
            EXPECT_EQ(confirmada, despuesDelCommit);
            return false;
        });
    }

    Conexion observador{QStringLiteral("Observador")};
    int resultado = -1; // how the last editor ended (1 OK), where the helper tells it
};

} // namespace

TEST_F(CorteDelServidorBD, UnaSesionCortadaAntesODuranteLaGrabacionNoGrabaNadaYLaVentanaSigue)
{
    using ConVentana = std::function<void(const std::function<void()> &)>;
    struct Operacion {
        const char *nombre;
        std::function<void(int, const ConVentana &)> abrir;
        QString queNoSeHizo; // as the message says it
        QString cuenta;      // the rows the save writes
        QString tabla;       // written after others in the save: the cut waits there
    };
    const QList<Operacion> operaciones = {
        {"Asentar pago", [this](int n, const ConVentana &v) { ConPagoAlquiler(n, v); }, "el pago no se registró",
         "SELECT COUNT(*) FROM PagosAlquilerEnc", "PagosAlquilerDet"},
        // Cut at the last row of its save, its key.
        {"movimiento de cuenta corriente", [this](int n, const ConVentana &v) { ConMovimientoCtaCte(n, v); },
         "el movimiento no se registró", "SELECT COUNT(*) FROM MovimientosCtaCte", "GrabacionesHechas"},
        {"pago a cuenta", [this](int n, const ConVentana &v) { ConPagoACuenta(n, v); }, "el pago a cuenta no se registró",
         "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler", "GrabacionesHechas"},
        {"pago al propietario", [this](int n, const ConVentana &v) { ConPagoAPropietario(n, v); }, "el pago al propietario no se registró",
         "SELECT COUNT(*) FROM PagosAlquilerPropEnc", "RentasPagoPropietario"},
        {"liquidación al propietario", [this](int n, const ConVentana &v) { ConLiquidacionPropietario(n, v); },
         "la liquidación no se registró", "SELECT COUNT(*) FROM LiquidacionesPropietarios", "EgresosLiquidacion"},
        {"liquidación de consorcio", [this](int n, const ConVentana &v) { ConLiquidacionConsorcio(n, v); },
         "la liquidación del consorcio no se asentó", "SELECT COUNT(*) FROM CO_Liquidaciones", "CO_DetalleLiquidacion"},
        // Cut at its first row: a lost connection, not another desk's settlement.
        {"liquidación de consorcio, al grabar su encabezado",
         [this](int n, const ConVentana &v) { ConLiquidacionConsorcio(n, v); },
         "la liquidación del consorcio no se asentó", "SELECT COUNT(*) FROM CO_Liquidaciones", "CO_Liquidaciones"},
        {"comprobante", [this](int n, const ConVentana &v) { ConComprobante(n, v); }, "el comprobante no se guardó",
         "SELECT COUNT(*) FROM FacturasEnc", "FacturasDet"},
        // Last: it closes the movements the others left.
        {"cierre de caja", [this](int n, const ConVentana &v) { ConCierreDeCaja(n, v); }, "el cierre de caja no se realizó",
         "SELECT COUNT(*) FROM CierresDeCaja", "ENTRADA_SALIDA"},
    };
    enum class Momento { Antes, Durante };
    int n = 0;
    for (const Momento momento : {Momento::Antes, Momento::Durante}) {
        for (const Operacion &op : operaciones) {
            SCOPED_TRACE(std::string(op.nombre) + (momento == Momento::Antes ? ", antes" : ", durante"));
            const int antes = Contar(op.cuenta);
            op.abrir(++n, [&](const std::function<void()> &grabar) {
                mensajes.clear();
                reportes.clear();
                const qint64 sesion = CorteDeSesion::Sesion(con());
                if (momento == Momento::Antes) {
                    // The server restarted while the window was open, and
                    // does not let the desk in yet.
                    CorteDeSesion::ServidorSinAdmitir cerrado(Perfil(), UsuarioPg());
                    CorteDeSesion::Terminar(observador, sesion);
                    grabar();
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
                EXPECT_NE(CorteDeSesion::Sesion(con()), sesion);
            });
            EXPECT_EQ(Contar(op.cuenta), antes + 1) << "done once";
        }
    }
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

// Every save cut while the server confirms it, before the COMMIT reached the
// server or once it was written, or its session ended by an administrator
// while the COMMIT waits for a synchronous standby (written, and the end
// comes without a word or an error code while the server stays up): the
// window says the operation may or may not have been recorded, and
// "Aceptar" again in the same window stores it exactly once. When the first
// had been written, nothing is written again and the window says so in
// words, then ends as a save that was done.
TEST_F(CorteDelServidorBD, UnaGrabacionCortadaAlConfirmarseQuedaUnaSolaVezAlRepetirla)
{
    using ConVentana = std::function<void(const std::function<void()> &)>;
    struct Operacion {
        const char *nombre;
        std::function<void(int, const ConVentana &)> abrir;
        QString cuenta;      // the rows the save writes
        QString yaRegistrada; // what the window says of a save found done
    };
    const QList<Operacion> operaciones = {
        {"Nuevo Pago", [this](int n, const ConVentana &v) { ConPagoAlquiler(n, v); },
         "SELECT COUNT(*) FROM PagosAlquilerEnc", GrabacionUnica::Texto("El pago ya había quedado registrado")},
        {"movimiento de cuenta corriente", [this](int n, const ConVentana &v) { ConMovimientoCtaCte(n, v); },
         // a receipt number, a movement and its cash row, once
         "SELECT COUNT(*) FROM MovimientosCtaCte M JOIN ENTRADA_SALIDA E ON E.idMovCtaCte = M.idMovimiento "
         "WHERE M.nroRecibo IS NOT NULL",
         GrabacionUnica::Texto("El movimiento ya había quedado registrado")},
        {"pago a cuenta", [this](int n, const ConVentana &v) { ConPagoACuenta(n, v); },
         "SELECT COUNT(*) FROM PagosACuentaDePagoAlquiler",
         GrabacionUnica::Texto("El pago a cuenta ya había quedado registrado")},
        {"entrada de caja", [this](int n, const ConVentana &v) { ConEntradaDeCaja(n, v); },
         // 5 000,00 = 50 000 000 / 10 000
         "SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Movimiento = 'E' AND Monto = 50000000",
         GrabacionUnica::Texto("La entrada ya había quedado registrada")},
        {"pago al propietario", [this](int n, const ConVentana &v) { ConPagoAPropietario(n, v); },
         "SELECT COUNT(*) FROM PagosAlquilerPropEnc",
         GrabacionUnica::Texto("El pago al propietario ya había quedado registrado")},
        // Its owner payment, the stamp of its rent and its fee row once.
        {"liquidación al propietario", [this](int n, const ConVentana &v) { ConLiquidacionPropietario(n, v); },
         "SELECT COUNT(*) FROM LiquidacionesPropietarios L WHERE (SELECT COUNT(*) FROM PagosAlquilerPropEnc P "
         "WHERE P.idLiquidacion = L.idLiquidacion) = 1 AND (SELECT COUNT(*) FROM PagosAlquilerEnc T INNER JOIN "
         "PagosAlquilerPropEnc P ON (P.idPago = T.idPagoApropietario) WHERE P.idLiquidacion = L.idLiquidacion) = 1 "
         "AND (SELECT COUNT(*) FROM EgresosLiquidacion E WHERE E.idLiquidacion = L.idLiquidacion) = 1",
         GrabacionUnica::Texto("La liquidación ya había quedado registrada")},
        {"liquidación de consorcio", [this](int n, const ConVentana &v) { ConLiquidacionConsorcio(n, v); },
         "SELECT COUNT(*) FROM CO_Liquidaciones",
         GrabacionUnica::Texto("La liquidación del consorcio ya había quedado asentada")},
        {"comprobante", [this](int n, const ConVentana &v) { ConComprobante(n, v); },
         "SELECT COUNT(*) FROM FacturasEnc", QStringLiteral("El comprobante")},
        {"fila de catálogo", [this](int n, const ConVentana &v) { ConFilaDeCatalogo(n, v); },
         "SELECT COUNT(*) FROM Alarmas", GrabacionUnica::Texto("El registro ya había quedado guardado")},
        // Last: it closes the movements the others left.
        {"cierre de caja", [this](int n, const ConVentana &v) { ConDialogoDeCierre(n, v); },
         "SELECT COUNT(*) FROM CierresDeCaja", QStringLiteral("El cierre de caja nro")},
    };
    const bool conReplica = CorteDeSesion::ServidorConReplicaSincronica(observador);
    enum class Corte { AntesDelCommit, DespuesDelCommit, EsperandoLaReplica };
    const struct {
        Corte corte;
        const char *nombre;
        bool grabada; // the cut save was written
    } cortes[] = {{Corte::AntesDelCommit, ", antes del COMMIT", false},
                  {Corte::DespuesDelCommit, ", después del COMMIT", true},
                  {Corte::EsperandoLaReplica, ", esperando la réplica", true}};
    int n = 0;
    for (const auto &corte : cortes) {
        if (corte.corte == Corte::EsperandoLaReplica && !conReplica)
            continue;
        const bool despues = corte.grabada;
        for (const Operacion &op : operaciones) {
            SCOPED_TRACE(std::string(op.nombre) + corte.nombre);
            const int antes = Contar(op.cuenta);
            resultado = -1;
            op.abrir(++n, [&](const std::function<void()> &grabar) {
                mensajes.clear();
                reportes.clear();
                const qint64 sesion = CorteDeSesion::Sesion(con());
                if (corte.corte == Corte::EsperandoLaReplica) {
                    con().Modificar("SET synchronous_commit = on");
                    CorteDeSesion::CorteAlConfirmar espera(Perfil(), UsuarioPg(), sesion,
                                                           CorteDeSesion::CorteAlConfirmar::Espera::Replica);
                    grabar();
                    const auto r = espera.Esperar();
                    EXPECT_TRUE(r.cortada) << r.error.toStdString();
                } else {
                    CortarAlConfirmar(corte.corte == Corte::DespuesDelCommit);
                    grabar();
                }
                QStringList lineas = Dicho();
                EXPECT_TRUE(lineas.contains(ErrorConexionPerdida::TextoAlConfirmar())) << lineas.join('\n').toStdString();
                EXPECT_EQ(Contar(op.cuenta), antes + (despues ? 1 : 0));

                // "Aceptar" again, once the server answers.
                mensajes.clear();
                reportes.clear();
                grabar();
                lineas = Dicho();
                EXPECT_FALSE(lineas.filter(QRegularExpression("^Se perdió la conexión")).size()) << lineas.join('\n').toStdString();
                const bool dichoYaRegistrada = std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) {
                    return l.startsWith(op.yaRegistrada) && l.contains("ya había quedado");
                });
                EXPECT_EQ(dichoYaRegistrada, despues) << lineas.join('\n').toStdString();
                EXPECT_NE(CorteDeSesion::Sesion(con()), sesion);
            });
            EXPECT_EQ(Contar(op.cuenta), antes + 1) << "stored once";
            if (resultado != -1)
                EXPECT_EQ(resultado, 1) << "the window ends as after a save";
        }
    }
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
                                        Importe::DesdeTexto(QString::fromLatin1(monto))});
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
