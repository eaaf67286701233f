// The payments console's settlement of every collected month when the
// server goes away in the middle of it: a settlement whose answer was lost is
// not stored twice when the run is repeated, and the summary says so.
#include "FrameWork/windows/EditoresDelPuesto.h"
#include "apoyo/EsperarHasta.h"

#include "collections/windows/PagosAlquiler.h"

#include <QSignalSpy>

using LiquidacionMasivaBD = EditoresDelPuesto;

// Two collected months; the server commits January's settlement and goes
// away before its answer reaches the desk. The run says January may have
// been recorded, apart from February, which could not be settled, and
// counts neither as generated; the grid cannot be read again, so both rows
// still show unsettled. Run again once the server
// lets the desk in: January is found recorded and not written again,
// February is settled, and the summary says each.
TEST_F(LiquidacionMasivaBD, UnaLiquidacionSinRespuestaNoSeRepiteAlLiquidarDeNuevo)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    const int idAlquiler = ContratoDe(QStringLiteral("LM1"));
    Cobrado(idAlquiler, 1);
    Cobrado(idAlquiler, 2);
    const QString liquidaciones = QStringLiteral("SELECT COUNT(*) FROM LiquidacionesPropietarios");
    const QString sinLiquidar = QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPagoApropietario IS "
                                               "NULL AND idAlquiler = %1")
                                    .arg(idAlquiler);
    const int antes = Contar(liquidaciones);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    QSignalSpy fin(&consola, &TFPagosAlquiler::LiquidacionesTerminadas);
    const auto liquidarTodos = [&] {
        fin.clear();
        Olvidar();
        ComoElUsuario([&] { consola.GenerarLiquidacionesDeTodos(); });
        return EsperarHasta([&] { return !fin.isEmpty(); });
    };

    const qint64 sesion = EsPostgres() ? CorteDeSesion::Sesion(con()) : 0;
    con().EnLaProximaConfirmacionParaPruebas([&](const std::function<bool()> &enviar) {
        EXPECT_TRUE(enviar()) << "the server commits it";
        CaerServidor(sesion);
        return false;
    });
    ASSERT_TRUE(liquidarTodos());
    QStringList dicho = Dicho();
    EXPECT_TRUE(dicho.filter(QStringLiteral("Se generaron")).isEmpty()) << dicho.join('\n').toStdString();
    const qsizetype desconocidas = dicho.indexOf(QStringLiteral("No se sabe si se liquidaron los siguientes pagos:"));
    const qsizetype fallidas = dicho.indexOf(QStringLiteral("No se pudieron liquidar los siguientes pagos:"));
    ASSERT_GE(desconocidas, 0) << dicho.join('\n').toStdString();
    ASSERT_GT(fallidas, desconocidas) << dicho.join('\n').toStdString();
    // The month whose answer was lost is said apart, in the step's words;
    // the other one, tried once the server had gone, among the failures.
    const QStringList inciertas = dicho.mid(desconocidas + 1, fallidas - desconocidas - 1);
    ASSERT_EQ(inciertas.size(), 1) << dicho.join('\n').toStdString();
    EXPECT_TRUE(inciertas.first().contains(QStringLiteral("puede haber quedado registrada o no")))
        << dicho.join('\n').toStdString();
    const QString mesIncierto = inciertas.first().section(QLatin1Char(':'), 0, 0);
    const QString otroMes =
        mesIncierto == QStringLiteral("Enero 2024") ? QStringLiteral("Febrero 2024") : QStringLiteral("Enero 2024");
    EXPECT_EQ(dicho.mid(fallidas + 1).filter(mesIncierto).size(), 0) << dicho.join('\n').toStdString();
    EXPECT_EQ(dicho.mid(fallidas + 1).filter(otroMes + QStringLiteral(": ")).size(), 1)
        << dicho.join('\n').toStdString();
    EXPECT_EQ(Contar(liquidaciones), antes + 1);
    EXPECT_EQ(Contar(sinLiquidar), 1);
    int filasSinLiquidar = 0;
    for (int f = 0; f < consola.qPagos.CantidadFilas(); ++f)
        filasSinLiquidar += consola.qPagos.Valor(f, "idPagoApropietario").isNull() ? 1 : 0;
    ASSERT_EQ(filasSinLiquidar, 2) << "the grid could not be read again";

    VolverServidor();
    ASSERT_TRUE(liquidarTodos());
    dicho = Dicho();
    EXPECT_TRUE(dicho.contains(QStringLiteral("Se generó 1 liquidación al propietario.")))
        << dicho.join('\n').toStdString();
    EXPECT_TRUE(dicho.contains(QStringLiteral("1 liquidación ya había quedado registrada cuando se perdió la "
                                              "conexión con el servidor: no se volvió a grabar.")))
        << dicho.join('\n').toStdString();
    EXPECT_TRUE(dicho.filter(QStringLiteral("No se pudieron liquidar")).isEmpty()) << dicho.join('\n').toStdString();
    EXPECT_EQ(Contar(liquidaciones), antes + 2) << "the month whose answer was lost stored once";
    EXPECT_EQ(Contar(sinLiquidar), 0);
}

// One collected month whose settlement the server stores while its answer
// is lost, the server still letting the desk in: the run says, in the step's
// words and titled as an outcome not known, that it may have been recorded;
// it is not a failure nor one of the generated. The grid is read again as
// after a settlement stored, and shows it settled.
TEST_F(LiquidacionMasivaBD, UnaLiquidacionSinRespuestaSeDiceAparteComoNoSabida)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    const int idAlquiler = ContratoDe(QStringLiteral("LM2"));
    const int idPago = Cobrado(idAlquiler, 1);
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    QSignalSpy fin(&consola, &TFPagosAlquiler::LiquidacionesTerminadas);
    Olvidar();
    CortarAlConfirmar(true);
    ComoElUsuario([&] { consola.GenerarLiquidacionesDeTodos(); });
    ASSERT_TRUE(EsperarHasta([&] { return !fin.isEmpty(); }));

    EXPECT_TRUE(mensajes.empty()) << Dicho().join('\n').toStdString();
    ASSERT_EQ(reportes.size(), 1u) << Dicho().join('\n').toStdString();
    EXPECT_EQ(reportes[0].titulo, TituloResultadoDesconocido());
    EXPECT_EQ(reportes[0].lineas,
              (QStringList{QStringLiteral("No se sabe si se liquidaron los siguientes pagos:"),
                           QStringLiteral("Enero 2024: ")
                               + (EsPostgres() ? ErrorConexionPerdida::TextoAlConfirmar()
                                               : ErrorConexionPerdida::TextoSinConfirmacion())}));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idPago = %1 AND idPagoApropietario "
                                    "IS NOT NULL")
                         .arg(idPago)),
              1)
        << "the server stored it";
    ASSERT_TRUE(consola.qPagos.Localizar("idPago", idPago));
    EXPECT_FALSE(consola.qPagos.EsNulo("idPagoApropietario")) << "the grid read again";
}
