// A person's current-account movements on both engines: receipt numbers and
// cash rows, joining the caller's transaction, balances by date, closed-cash
// refusals, and two desks numbering at once.
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/CarreraEntrePuestos.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "cash_sales/engine/CierresCaja.h"
#include "cash_sales/engine/MovimientosCaja.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <barrier>
#include <functional>
#include <vector>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

class MovimientosCtaCteBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        persona = Persona("Inquilina");
        SerieInquilinos(1, 41);
    }

    void SerieInquilinos(QVariant sucursal, QVariant numero)
    {
        con().Modificar("UPDATE Parametros SET NumSucursalInq = :s, NumReciboInq = :n WHERE idEmpresa = :e",
                        {{"s", sucursal}, {"n", numero}, {"e", idEmpresa}});
    }

    int Contador() { return con().Escalar("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}).toInt(); }

    MovimientoCtaCte Movimiento(QChar tipo, const char *monto, const QDate &fecha, const char *concepto = "Saldo")
    {
        MovimientoCtaCte m;
        m.tipo = tipo;
        m.idPersona = persona;
        m.fecha = fecha;
        m.concepto = QString::fromUtf8(concepto);
        m.monto = I(monto);
        return m;
    }

    int CantidadCaja() { return con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA").toInt(); }

    int persona = 0;
};

// A new movement takes the agency's next tenant number when asked and, with
// a cash row, books the same money with the number in its concept; without a
// number the concept is "CC: " and the concept. A switched-off series gives
// no number and stays off.
TEST_F(MovimientosCtaCteBD, NumeroDeReciboYFilaDeCaja)
{
    MovimientoCtaCte m = Movimiento('E', "100", QDate(2024, 5, 2), "Saldo a favor");
    m.generarCaja = true;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
    EXPECT_EQ(m.nroRecibo, QString("0001-00000042"));
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(con().Escalar("SELECT Concepto FROM ENTRADA_SALIDA WHERE idMovCtaCte = :m", {{"m", m.idMovimiento}})
                  .toString(),
              QString("0001-00000042 - CC: Saldo a favor"));
    EXPECT_EQ(con().Escalar("SELECT Movimiento FROM ENTRADA_SALIDA WHERE idMovCtaCte = :m", {{"m", m.idMovimiento}})
                  .toString(),
              QString("E"));
    EXPECT_EQ(con().Escalar("SELECT idAlquiler FROM MovimientosCtaCte WHERE idMovimiento = :m", {{"m", m.idMovimiento}})
                  .toInt(),
              -1);

    MovimientoCtaCte sinNumero = Movimiento('S', "30", QDate(2024, 5, 3), "Reintegro");
    sinNumero.generarNroRecibo = false;
    sinNumero.generarCaja = true;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), sinNumero, UnaClave()).isEmpty());
    EXPECT_TRUE(sinNumero.nroRecibo.isEmpty());
    EXPECT_EQ(Contador(), 42);
    EXPECT_EQ(con().Escalar("SELECT Concepto FROM ENTRADA_SALIDA WHERE idMovCtaCte = :m", {{"m", sinNumero.idMovimiento}})
                  .toString(),
              QString("CC: Reintegro"));

    SerieInquilinos(1, -1);
    MovimientoCtaCte apagada = Movimiento('E', "10", QDate(2024, 5, 4));
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), apagada, UnaClave()).isEmpty());
    EXPECT_TRUE(apagada.nroRecibo.isEmpty());
    EXPECT_EQ(Contador(), -1);

    // The credit used by a tenant payment carries the payment's number and
    // takes none.
    SerieInquilinos(1, 50);
    MovimientoCtaCte debito = Movimiento('S', "40", QDate(2024, 5, 5), "Pago del alquiler: X");
    debito.nroRecibo = "0001-00000050";
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), debito, UnaClave()).isEmpty());
    EXPECT_EQ(debito.nroRecibo, QString("0001-00000050"));
    EXPECT_EQ(Contador(), 50);
}

TEST_F(MovimientosCtaCteBD, ValidacionNoGrabaNada)
{
    MovimientoCtaCte m = Movimiento('X', "0", QDate(2024, 5, 2), "  ");
    m.idPersona = 0;
    const QStringList problemas = GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave());
    EXPECT_EQ(problemas, QStringList({"- Debe indicar el inquilino.", "- Debe indicar el tipo de movimiento.",
                                      "- Debe indicar el concepto de movimiento.",
                                      "- Debe indicar el monto del movimiento."}));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), 0);
    EXPECT_EQ(Contador(), 41);
    m = Movimiento('S', "-5", QDate(2024, 5, 2));
    EXPECT_EQ(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()),
              QStringList({"- Debe indicar el monto del movimiento."}));
}

// Inside a caller's transaction the movement joins it: the caller's rollback
// leaves no movement, no cash row and no number consumed.
TEST_F(MovimientosCtaCteBD, SeUneALaTransaccionDelLlamador)
{
    {
        Transaccion t(con());
        MovimientoCtaCte m = Movimiento('E', "100", QDate(2024, 5, 2));
        m.generarCaja = true;
        ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
        EXPECT_EQ(Contador(), 42);
        // no Confirmar: the caller's work failed
    }
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM MovimientosCtaCte").toInt(), 0);
    EXPECT_EQ(CantidadCaja(), 0);
    EXPECT_EQ(Contador(), 41);
}

// Balances of a date range: movements before the first day make the previous
// balance; those up to and including the last day the balance at the date.
TEST_F(MovimientosCtaCteBD, SaldosPorRangoDeFechas)
{
    for (MovimientoCtaCte m : {Movimiento('E', "100", QDate(2024, 4, 30)), Movimiento('S', "30", QDate(2024, 5, 1)),
                               Movimiento('E', "15", QDate(2024, 5, 31)), Movimiento('E', "7", QDate(2024, 6, 1))}) {
        m.generarNroRecibo = false;
        ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
    }
    // A consortium movement of the same person is another account.
    const int consorcio = con()
                              .Escalar("INSERT INTO CO_Consorcios (nombre, direccion, idPais, idProvincia, idLocalidad, "
                                       "idEmpresa) VALUES ('Edificio', 'Calle 1', 1, 1, 73, :e) RETURNING idConsorcio",
                                       {{"e", idEmpresa}})
                              .toInt();
    MovimientoCtaCte co = Movimiento('E', "1000", QDate(2024, 5, 10));
    co.idConsorcio = consorcio;
    co.idUnidadFuncional = 3;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), co, UnaClave()).isEmpty());

    const QDate desde(2024, 5, 1), hasta(2024, 5, 31);
    EXPECT_EQ(SaldoCtaCte(con(), ContextoDeTrabajo::Actual(), persona, 0, 0, desde, false), I("100"));
    EXPECT_EQ(SaldoCtaCte(con(), ContextoDeTrabajo::Actual(), persona, 0, 0, hasta, true), I("85"));
    EXPECT_EQ(SaldoCtaCtePersona(con(), ContextoDeTrabajo::Actual(), persona), I("92"));
    EXPECT_EQ(SaldoCtaCte(con(), ContextoDeTrabajo::Actual(), persona, consorcio, 3, hasta, true), I("1000"));
    EXPECT_EQ(SaldoCtaCte(con(), ContextoDeTrabajo::Actual(), persona, consorcio, 4, hasta, true), I("0"));
}

// What the current account refuses: movements of a payment or a settlement,
// movements or cash rows inside a closed cash; a movement with an open cash
// row is deleted with it but not modified.
TEST_F(MovimientosCtaCteBD, RechazosPorCajaCerradaYDependencias)
{
    MovimientoCtaCte conCaja = Movimiento('E', "100", QDate(2024, 5, 2));
    conCaja.generarCaja = true;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), conCaja, UnaClave()).isEmpty());
    MovimientoCtaCte libre = Movimiento('E', "50", QDate(2024, 5, 2));
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), libre, UnaClave()).isEmpty());
    MovimientoCtaCte cerrado = Movimiento('E', "20", QDate(2024, 5, 2));
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), cerrado, UnaClave()).isEmpty());
    MovimientoCtaCte cajaCerrada = Movimiento('E', "10", QDate(2024, 5, 2));
    cajaCerrada.generarCaja = true;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), cajaCerrada, UnaClave()).isEmpty());
    const int cierre = con()
                           .Escalar("INSERT INTO CierresDeCaja (nro, fechaIni, fechaFin, idEmpresa) "
                                    "VALUES (1, :f, :f, :e) RETURNING idCierre",
                                    {{"f", QDate(2024, 5, 3)}, {"e", idEmpresa}})
                           .toInt();
    con().Modificar("UPDATE MovimientosCtaCte SET idCierre = :c WHERE idMovimiento = :m",
                    {{"c", cierre}, {"m", cerrado.idMovimiento}});
    con().Modificar("UPDATE ENTRADA_SALIDA SET idCierre = :c WHERE idMovCtaCte = :m",
                    {{"c", cierre}, {"m", cajaCerrada.idMovimiento}});

    EXPECT_EQ(MotivoParaNoModificar(con(), ContextoDeTrabajo::Actual(), libre.idMovimiento), QString());
    EXPECT_EQ(MotivoParaNoModificar(con(), ContextoDeTrabajo::Actual(), conCaja.idMovimiento),
              QString("No puede modificar el movimiento ya que generó mov de caja. Intente eliminarlo y volver a "
                      "cargarlo."));
    for (int id : {cerrado.idMovimiento, cajaCerrada.idMovimiento}) {
        EXPECT_EQ(MotivoParaNoModificar(con(), ContextoDeTrabajo::Actual(), id),
                  QString("No puede modificar el movimiento ya que pertenece a una caja cerrada"));
        EXPECT_EQ(MotivoParaNoEliminar(con(), ContextoDeTrabajo::Actual(), id),
                  QString("No puede eliminar el movimiento ya que pertenece a una caja cerrada"));
        EXPECT_THROW(EliminarMovimiento(con(), ContextoDeTrabajo::Actual(), id), ErrorVardelia);
    }
    // The writer itself never changes a closed movement.
    cerrado.modo = 'M';
    cerrado.monto = I("999");
    EXPECT_THROW(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), cerrado, UnaClave()), ErrorVardelia);
    EXPECT_EQ(ImporteSQL("SELECT monto FROM MovimientosCtaCte WHERE idMovimiento = :m", {{"m", cerrado.idMovimiento}}),
              I("20"));

    const int a = ContratoCompleto();
    const int pago = PagoCompleto(a, DatosPago());
    MovimientoCtaCte delPago = Movimiento('S', "40", QDate(2024, 5, 2));
    delPago.idPagoAlquiler = pago;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), delPago, UnaClave()).isEmpty());
    EXPECT_EQ(MotivoParaNoModificar(con(), ContextoDeTrabajo::Actual(), delPago.idMovimiento),
              QString("El movimiento no se puede modificar, posee dependencias."));
    EXPECT_EQ(MotivoParaNoEliminar(con(), ContextoDeTrabajo::Actual(), delPago.idMovimiento),
              QString("El movimiento no se puede eliminar, posee dependencias."));

    EliminarMovimiento(con(), ContextoDeTrabajo::Actual(), conCaja.idMovimiento);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idMovCtaCte = :m", {{"m", conCaja.idMovimiento}})
                  .toInt(),
              0);
    libre.modo = 'M';
    libre.monto = I("55");
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), libre, UnaClave()).isEmpty());
    EXPECT_EQ(ImporteSQL("SELECT monto FROM MovimientosCtaCte WHERE idMovimiento = :m", {{"m", libre.idMovimiento}}),
              I("55"));
}

// Two desks saving numbered movements at the same moment never share a
// number: each waits for the other's commit.
TEST_F(MovimientosCtaCteBD, DosPuestosNumeranALaVez)
{
    constexpr int kPorPuesto = 8;
    std::mutex guarda;
    std::vector<QString> numeros;
    QStringList errores;
    std::barrier juntos(2);
    const auto puesto = [&](int n) {
        try {
            Conexion c(QString("puesto%1").arg(n));
            c.Abrir(Perfil(), UsuarioPg());
            for (int i = 0; i < kPorPuesto; ++i) {
                juntos.arrive_and_wait();
                MovimientoCtaCte m = Movimiento('E', "10", QDate(2024, 5, 2));
                m.generarCaja = true;
                const QStringList problemas = GrabarMovimiento(c, ContextoDeTrabajo::Actual(), m, UnaClave());
                std::lock_guard<std::mutex> l(guarda);
                errores << problemas;
                numeros.push_back(m.nroRecibo);
            }
        } catch (const ErrorVardelia &e) {
            std::lock_guard<std::mutex> l(guarda);
            errores << e.TextoCompleto();
        }
        juntos.arrive_and_drop();
    };
    std::thread a(puesto, 1);
    std::thread b(puesto, 2);
    a.join();
    b.join();
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    ASSERT_EQ(numeros.size(), size_t(2 * kPorPuesto));
    EXPECT_EQ(std::set<QString>(numeros.begin(), numeros.end()).size(), numeros.size());
    EXPECT_EQ(Contador(), 41 + 2 * kPorPuesto);
    EXPECT_EQ(CantidadCaja(), 2 * kPorPuesto);
}

// The cash is closed on another desk while a movement with a cash row is
// being deleted, checked and not deleted yet: the closing and the delete
// never both hold. On PostgreSQL the closing takes the cash row first and the
// delete is refused; on SQLite the closing waits for the delete. Either way
// the closing's stored totals are those of the rows it stamped.
TEST_F(MovimientosCtaCteBD, CierreDeCajaDuranteLaEliminacion)
{
    MovimientoCtaCte m = Movimiento('E', "100", QDate(2024, 5, 2));
    m.generarCaja = true;
    ASSERT_TRUE(GrabarMovimiento(con(), ContextoDeTrabajo::Actual(), m, UnaClave()).isEmpty());
    const int cajera = con()
                           .Escalar("INSERT INTO Usuarios (Nombre, Alias, Password, idGrupo, idEmpresa) "
                                    "VALUES ('Cajera', 'cajera@x.com', 'x', 1, :e) RETURNING idUsuario",
                                    {{"e", idEmpresa}})
                           .toInt();

    int idCierre = 0;
    // The closing runs on the other desk while this one is held in its hook,
    // until the closing waits for this desk (SQLite) or has ended without
    // waiting (PostgreSQL).
    CarreraEntrePuestos carrera(Perfil(), UsuarioPg());
    GanchoEliminarMovimiento = [&] { carrera.Retener(); };
    QString errorBaja;
    const auto r = carrera.RetieneEstePuesto(
        con(),
        [&] {
            try {
                EliminarMovimiento(con(), ContextoDeTrabajo::Actual(), m.idMovimiento);
            } catch (const ErrorVardelia &e) {
                errorBaja = e.Mensaje();
            }
        },
        QStringLiteral("caja"),
        [&](Conexion &otra) {
            idCierre =
                CierresCaja::Cerrar(otra, idEmpresa, cajera, 1, QDate(2024, 5, 31), "18:00", UnaClave()).idCierre;
        });
    GanchoEliminarMovimiento = nullptr;

    ASSERT_TRUE(r.SinErrores()) << r.Errores();
    using Encuentro = CarreraEntrePuestos::Encuentro;
    EXPECT_EQ(r.encuentro, EsPostgres() ? Encuentro::Termino : Encuentro::Espero);
    const int filas = con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE idCierre = :c", {{"c", idCierre}}).toInt();
    if (EsPostgres()) {
        EXPECT_TRUE(errorBaja.contains("caja cerrada")) << errorBaja.toStdString();
        EXPECT_EQ(filas, 1);
    } else {
        EXPECT_TRUE(errorBaja.isEmpty()) << errorBaja.toStdString();
        EXPECT_EQ(filas, 0);
    }
    EXPECT_EQ(LeerImporte(con().Escalar("SELECT totalIngresos FROM CierresDeCaja WHERE idCierre = :c", {{"c", idCierre}})),
              MovimientosCaja::CalcularTotales(con(), MovimientosCaja::FiltroDeCierre(idCierre), idEmpresa).ingresos);
}

// The movement window hands its movement whole to the keyed save: each field
// it stores, changed alone, changes the content its key is prepared for (a
// field left out would be an edit taken for a repeat).
TEST(ContenidoDeMovimiento, CadaCampoCuenta)
{
    MovimientoCtaCte base;
    base.idPersona = 3;
    base.fecha = QDate(2024, 5, 10);
    base.concepto = QStringLiteral("Saldo inicial");
    base.monto = Importe::DesdeEntero(500);
    const std::vector<std::pair<const char *, std::function<void(MovimientoCtaCte &)>>> cambios = {
        {"modo", [](MovimientoCtaCte &m) { m.modo = 'M'; }},
        {"idMovimiento", [](MovimientoCtaCte &m) { m.idMovimiento = 4; }},
        {"tipo", [](MovimientoCtaCte &m) { m.tipo = 'S'; }},
        {"idPersona", [](MovimientoCtaCte &m) { m.idPersona = 5; }},
        {"idConsorcio", [](MovimientoCtaCte &m) { m.idConsorcio = 1; }},
        {"idUnidadFuncional", [](MovimientoCtaCte &m) { m.idUnidadFuncional = 1; }},
        {"fecha", [](MovimientoCtaCte &m) { m.fecha = m.fecha.addDays(1); }},
        {"concepto", [](MovimientoCtaCte &m) { m.concepto += QLatin1Char('.'); }},
        {"monto", [](MovimientoCtaCte &m) { m.monto = Importe::DesdeEntero(501); }},
        {"depositadoEnBanco", [](MovimientoCtaCte &m) { m.depositadoEnBanco = true; }},
        {"codTransBanco", [](MovimientoCtaCte &m) { m.codTransBanco = QStringLiteral("T1"); }},
        {"generarNroRecibo", [](MovimientoCtaCte &m) { m.generarNroRecibo = false; }},
        {"nroRecibo", [](MovimientoCtaCte &m) { m.nroRecibo = QStringLiteral("0001-00000001"); }},
        {"idPagoAlquiler", [](MovimientoCtaCte &m) { m.idPagoAlquiler = 2; }},
        {"idLiquidacionCO", [](MovimientoCtaCte &m) { m.idLiquidacionCO = 2; }},
        {"generarCaja", [](MovimientoCtaCte &m) { m.generarCaja = true; }},
        {"idRecaudadora", [](MovimientoCtaCte &m) { m.idRecaudadora = 2; }},
    };
    const QString original = ContenidoDe(base);
    for (const auto &[campo, cambiar] : cambios) {
        MovimientoCtaCte m = base;
        cambiar(m);
        EXPECT_NE(ContenidoDe(m), original) << campo;
    }
}
