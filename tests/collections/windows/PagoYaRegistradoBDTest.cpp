// "Nuevo Pago" of a contract's console whose answer to the COMMIT is lost,
// saved again in the same window: the payment found done is the one the
// tenant at the counter takes the receipt of, and the contract it ended is
// said, as after a payment posted now. On either engine.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "collections/engine/DMPagoAlquiler.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosAlquiler.h"

using PagoYaRegistradoBD = EditoresDelPuesto;

// A contract of one month: its first payment is its last. The repeat says
// the payment had been recorded, offers the receipt of that payment (printed
// with its copies) and says the contract ended; the payment is stored once.
TEST_F(PagoYaRegistradoBD, UnPagoYaRegistradoOfreceSuReciboYDiceQueTerminoElContrato)
{
    Reloj::Fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 0)));
    const QString finalizado =
        QStringLiteral("¡Ha finalizado el contrato! El inmueble quedará disponible para una nueva operación.");
    DatosContrato d;
    d.fecha = QDate(2024, 1, 1);
    d.duracion = 1;
    d.fechaPrimerVto = QDate(2024, 1, 10);
    d.monto = "1000";
    DatosInmueble inmueble;
    inmueble.codigo = QStringLiteral("UF1");
    inmueble.idEstado = 3; // rented
    const int idAlquiler = ContratoCompleto(d, inmueble);
    QList<std::pair<int, bool>> impresos;
    SalidasReciboInquilino s;
    s.imprimir = [&](QWidget *, TFDMPagoAlquiler &, const PedidoReciboInquilino &p, bool conCopias) {
        impresos.append(std::make_pair(p.idPago, conCopias));
    };
    RegistrarSalidasReciboInquilino(s);
    const QString pagos = QStringLiteral("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = %1").arg(idAlquiler);

    int resultadoEditor = -1;
    QStringList dichoTrasRepetir;
    QList<MensajeGrabado> preguntas;
    Modal::Enganchar("TFPagoAlquilerABM", [&](QDialog &dlg) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(dlg);
        Olvidar();
        CortarAlConfirmar(true);
        ComoElUsuario([&] { v.AAceptarExecute(); });
        EXPECT_TRUE(Dicho().join(QLatin1Char('\n')).contains(QStringLiteral("puede haber quedado registrada o no"))) << Dicho().join('\n').toStdString();
        EXPECT_EQ(Contar(pagos), 1) << "the server stored it";
        EXPECT_TRUE(impresos.isEmpty());

        Olvidar();
        ComoElUsuario([&] { v.AAceptarExecute(); });
        dichoTrasRepetir = Dicho();
        for (const MensajeGrabado &m : mensajes)
            if (m.tipo == ServicioMensajes::Tipo::Pregunta && m.texto.contains(QStringLiteral("imprimir")))
                preguntas << m;
        resultadoEditor = dlg.result();
        return dlg.result();
    });
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    ComoElUsuario([&] { consola.ANuevoPagoExecute(); });
    RegistrarSalidasReciboInquilino({});

    EXPECT_EQ(resultadoEditor, int(QDialog::Accepted));
    EXPECT_EQ(Contar(pagos), 1) << "stored once";
    const int idPago =
        observador.Escalar(QStringLiteral("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = %1").arg(idAlquiler))
            .toInt();
    EXPECT_TRUE(dichoTrasRepetir.contains(GrabacionUnica::Texto(QStringLiteral("El pago ya había quedado registrado"))))
        << dichoTrasRepetir.join('\n').toStdString();
    ASSERT_EQ(preguntas.size(), 1) << dichoTrasRepetir.join('\n').toStdString();
    EXPECT_EQ(preguntas[0].texto, QStringLiteral("¿Desea imprimir el recibo de ese pago?"));
    EXPECT_EQ(impresos, (QList<std::pair<int, bool>>{{idPago, true}})) << "the receipt of the payment stored";
    EXPECT_TRUE(dichoTrasRepetir.contains(finalizado)) << dichoTrasRepetir.join('\n').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT activo FROM Alquileres WHERE idAlquiler = %1").arg(idAlquiler)), 0);
}
