// The saves of rentals sent twice under one key, the first committed with
// its answer lost: each is stored once (one contract, reservation, stay or
// settlement, one receipt number, one cash row; an adjustment not applied
// twice) and the repeat answers what the first wrote instead of the refusal
// its own first attempt would cause. Changed before it is sent again, the
// save goes over what the first stored: the same record, the receipt numbers
// it took, the payments it settled.
#include "apoyo/ClaveDeGrabacion.h"
#include "collections/DatosDeCobro.h"

#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "rentals/engine/AlarmasDeAlquiler.h"
#include "rentals/engine/DMAlquiler.h"
#include "rentals/engine/DMAlquilerTemporal.h"
#include "rentals/engine/DMLiquidacionAlqTmp.h"
#include "rentals/engine/GastosExtras.h"
#include "rentals/engine/Renegociaciones.h"
#include "rentals/engine/ReservasAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <memory>

namespace {

using Grabar = std::function<qint64(GrabacionUnica &)>;

class GrabacionUnicaAlquileresBD : public BaseCobranzasBD
{
protected:
    void SetUp() override
    {
        BaseCobranzasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        UsuarioActual.idGrupo = 1;
        SoloLectura = false;
        ParametrosEmpresa.idRecaudadoraGastosContrato = -1;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 1, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        propietario = Persona("Dueño");
        cliente = Persona("Cliente");
    }

    QString Valor(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toString(); }
    QString Contador() { return Valor("SELECT NumReciboInq FROM Parametros WHERE idEmpresa = :e", {{"e", idEmpresa}}); }

    // An available property of the owner offered for rent.
    int Disponible(const QString &codigo)
    {
        DatosInmueble d;
        d.codigo = codigo;
        const int id = Inmueble(propietario, d);
        OperacionAlquiler(id, "90000");
        return id;
    }

    // A property offered by the day, 50 000 a night, 10 % commission.
    int Temporario(const QString &codigo)
    {
        DatosInmueble d;
        d.codigo = codigo;
        const int id = Inmueble(propietario, d);
        con().Modificar("INSERT INTO OperacionesDeInmueble (idInmueble, idOperacion, precio, idMoneda, "
                        "porcComisionInmo, idEmpresa) VALUES (:i, 8, :p, 1, :c, :e)",
                        {{"i", id}, {"p", Dinero("50000")}, {"c", Dinero("10")}, {"e", idEmpresa}});
        return id;
    }

    // A new contract on `idInmueble` for the client, from 1 June 2024.
    std::shared_ptr<TDMAlquiler> ContratoNuevo(int idInmueble)
    {
        auto dm = std::make_shared<TDMAlquiler>(ContextoDeTrabajo::Actual());
        dm->SetConexion(&con());
        EXPECT_TRUE(dm->Abrir(ModoEdicion::Alta, 0));
        TInmueble i(&con(), idEmpresa);
        i.Cargar(idInmueble);
        dm->SetInmueble(i);
        TPersona p(&con(), idEmpresa);
        p.Cargar(cliente);
        dm->SetInquilino(p);
        dm->qAlquiler.SetValor("fecha", QDate(2024, 6, 1));
        dm->qAlquiler.SetValor("duracionContrato", 24);
        dm->qAlquiler.SetValor("diaVto", 10);
        dm->qAlquiler.SetValor("numCarpeta", 15);
        return dm;
    }

    static TDMAlquiler::DatosGasto Gasto(const char *descripcion, const char *monto)
    {
        TDMAlquiler::DatosGasto d;
        d.idTipo = 1;
        d.descripcion = QString::fromUtf8(descripcion);
        d.monto = Importe::DesdeTexto(monto);
        d.cobrarEnNroPago = 1;
        return d;
    }

    int propietario = 0;
    int cliente = 0;
};

} // namespace

TEST_F(GrabacionUnicaAlquileresBD, CadaGrabacionConLaMismaClaveQuedaUnaVez)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    int idAlquiler = 0;
    const QList<GrabacionRepetida> casos = {
        // Its first attempt reserved the property: a repeat without the key
        // would find it no longer available.
        {"reserva con la seña en caja",
         [&] {
             ReservasAlquiler::Reserva r;
             r.fecha = QDate(2024, 6, 5);
             r.idPersona = cliente;
             r.idInmueble = Disponible("GR01");
             r.montoReserva = I("20000");
             r.incluirEnCaja = true;
             return Grabar([this, ctx, r](GrabacionUnica &g) {
                 ReservasAlquiler::Reserva copia = r;
                 const int id = ReservasAlquiler::Grabar(con(), ctx, copia, "Calle 7 1234", g);
                 EXPECT_EQ(copia.idReserva, id);
                 EXPECT_GT(copia.idEntradaSalida, 0);
                 return qint64(id);
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM ReservasDeAlquiler"), Valor("SELECT COUNT(*) FROM ENTRADA_SALIDA")};
         }},
        // Rented by its first attempt, and its paid expense numbered.
        {"contrato nuevo con un gasto pagado",
         [&] {
             auto dm = ContratoNuevo(Disponible("GR02"));
             dm->AgregarGasto(Gasto("Sellado", "3000"));
             dm->RegistrarPagoGasto(QDate(2024, 6, 1), I("3000"), 0, true, UnaClave());
             return Grabar([dm](GrabacionUnica &g) {
                 dm->Grabar(g);
                 EXPECT_EQ(dm->RecibosNumerados().size(), 1);
                 return qint64(dm->IdGuardado());
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM Alquileres"), Valor("SELECT COUNT(*) FROM GastosNuevoAlquiler"),
                                Contador()};
         }},
        {"pago de un gasto del contrato con su recibo",
         [&] {
             auto nuevo = ContratoNuevo(Disponible("GR03"));
             nuevo->AgregarGasto(Gasto("Honorarios", "50000"));
             nuevo->Grabar(UnaClave());
             idAlquiler = nuevo->IdGuardado();
             auto dm = std::make_shared<TDMAlquiler>(ContextoDeTrabajo::Actual());
             dm->SetConexion(&con());
             EXPECT_TRUE(dm->Abrir(ModoEdicion::Gastos, idAlquiler));
             dm->qGastos.Primero();
             return Grabar([dm](GrabacionUnica &g) {
                 EXPECT_FALSE(dm->RegistrarPagoGasto(QDate(2024, 6, 5), I("50000"), 0, true, g).isEmpty());
                 return qint64(LeerEntero(dm->qGastos.Valor("idGasto"), 0));
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE numRecibo IS NOT NULL"), Contador()};
         }},
        // A second history row would keep the new terms as the old ones.
        {"renegociación",
         [&] {
             const int id = idAlquiler;
             TerminosAlquiler t = TerminosVigentes(con(), ctx, id);
             t.precio = I("120000");
             return Grabar([this, ctx, id, t](GrabacionUnica &g) {
                 RegistrarRenegociacion(con(), ctx, id, QDate(2024, 6, 5), t, g);
                 // Recorded by the history row it added.
                 return con()
                     .Escalar("SELECT MAX(idRenegociacion) FROM HistorialRenegociaciones WHERE idAlquiler = :a",
                              {{"a", id}})
                     .toLongLong();
             });
         },
         [&] { return QStringList{Valor("SELECT COUNT(*) FROM HistorialRenegociaciones")}; }},
        // Applied twice it would compound.
        {"ajuste masivo de gastos fijos",
         [&] {
             GastoFijo(idAlquiler, {.monto = "1000"});
             return Grabar([this, ctx](GrabacionUnica &g) {
                 EXPECT_EQ(GastosExtras::AjustarGastosFijos(con(), ctx, 1, I("10"), g), 1);
                 return qint64(1);
             });
         },
         [&] { return QStringList{Valor("SELECT CAST(SUM(monto) AS BIGINT) FROM GastosFijosDeInmueble")}; }},
        {"alarmas del contrato",
         [&] {
             const int tipo = con().Escalar("SELECT COALESCE(MAX(idAlarma), 0) + 1 FROM Alarmas").toInt();
             con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (:i, 'Garantía', :e)",
                             {{"i", tipo}, {"e", idEmpresa}});
             auto q = std::make_shared<Dataset>();
             PrepararAlarmasDeAlquiler(*q);
             q->SetParametro("idAlquiler", idAlquiler);
             q->SetParametro("activa", 0);
             q->SetParametro("idEmpresa", idEmpresa);
             q->Abrir(con());
             q->Agregar();
             q->SetValor("idAlquiler", idAlquiler);
             q->SetValor("idAlarmaGenerica", tipo);
             q->SetValor("descripcion", "Pedirla en julio");
             q->SetValor("activa", 1);
             q->Publicar();
             const int id = idAlquiler;
             return Grabar([this, ctx, q, id](GrabacionUnica &g) {
                 GuardarAlarmasDeAlquiler(con(), ctx, id, *q, g);
                 return qint64(id);
             });
         },
         [&] { return QStringList{Valor("SELECT COUNT(*) FROM AlarmasDeAlquiler")}; }},
        // Its first attempt took the nights: a repeat without the key would
        // overlap it.
        {"estadía temporaria con un pago",
         [&] {
             auto dm = std::make_shared<TDMAlquilerTemporal>(ctx);
             dm->SetConexion(&con());
             EXPECT_TRUE(dm->Abrir(ModoEdicion::Alta, 0));
             TInmueble i(&con(), idEmpresa);
             i.Cargar(Temporario("GR04"));
             dm->SetInmueble(i);
             TPersona p(&con(), idEmpresa);
             p.Cargar(cliente);
             dm->SetCliente(p);
             dm->SetFechaIngreso(QDate(2024, 6, 10));
             dm->SetFechaEgreso(QDate(2024, 6, 13));
             dm->AgregarPago({QDate(2024, 6, 5), "Seña", I("60000"), true, true});
             return Grabar([dm](GrabacionUnica &g) {
                 dm->Grabar(g);
                 return qint64(dm->IdGuardado());
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM AlquilerTemporalEnc"),
                                Valor("SELECT COUNT(*) FROM AlquilerTemporalDet")};
         }},
        // Its first attempt took the stay's payment: a repeat without the key
        // would find it taken by another settlement.
        {"liquidación de la estadía al propietario",
         [&] {
             auto dm = std::make_shared<TDMLiquidacionAlqTmp>(ctx);
             dm->SetConexion(&con());
             EXPECT_TRUE(dm->Abrir(ModoEdicion::Alta, 0));
             TPersona p(&con(), idEmpresa);
             p.Cargar(propietario);
             dm->SetPropietario(p);
             EXPECT_EQ(dm->CargarPagosPendientes(), 1);
             return Grabar([dm](GrabacionUnica &g) {
                 dm->Grabar(g);
                 return qint64(dm->IdLiquidacion());
             });
         },
         [&] {
             return QStringList{Valor("SELECT COUNT(*) FROM LiquidacionAlqTmpEnc"),
                                Valor("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion IS NULL")};
         }},
    };
    for (const GrabacionRepetida &caso : casos)
        ComprobarQueSeGrabaUnaVez(con(), idEmpresa, caso);
}

namespace {

// A save changed after one whose answer was lost: the engine's Cambio, as
// the window's keyed step drives it (the key prepared for the data module's
// content at each press, a lost answer noted on it).
class CambioTrasRespuestaPerdidaAlquileresBD : public GrabacionUnicaAlquileresBD
{
protected:
    // The save `grabar` under `g`, prepared for `contenido`, whose COMMIT's
    // answer is lost: written by the server when `escrita`, else never sent
    // (the desk cannot tell the two apart).
    void SinRespuesta(GrabacionUnica &g, const QString &contenido, const std::function<void(GrabacionUnica &)> &grabar,
                      bool escrita = true)
    {
        g.Preparar(contenido);
        con().EnLaProximaConfirmacionParaPruebas([escrita](const std::function<bool()> &enviar) {
            if (escrita)
                EXPECT_TRUE(enviar());
            return false;
        });
        try {
            grabar(g);
            ADD_FAILURE() << "the answer was not lost";
        } catch (const ErrorBaseDatos &e) {
            if (escrita) {
                const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&e);
                EXPECT_TRUE(perdida && perdida->AlConfirmar()) << e.TextoCompleto().toStdString();
                g.NotarFallo(e);
            } else {
                // What the desk hears of a session ended before the COMMIT.
                g.NotarFallo(ErrorConexionPerdida(QStringLiteral("prueba"), true));
            }
        }
        EXPECT_TRUE(g.Incierta());
    }
    // The next press: the key prepared for what the window holds now.
    void Grabar(GrabacionUnica &g, const QString &contenido, const std::function<void(GrabacionUnica &)> &grabar)
    {
        g.Preparar(contenido);
        grabar(g);
    }
    int Contar(const QString &sql, const Parametros &p = {}) { return con().Escalar(sql, p).toInt(); }
    int EstadoInmueble(int id)
    {
        return Contar("SELECT idEstado FROM Inmuebles WHERE idInmueble = :i", {{"i", id}});
    }
    QString Recibo(const char *descripcion)
    {
        return Valor("SELECT numRecibo FROM GastosNuevoAlquiler WHERE descripcion = :d", {{"d", descripcion}}).trimmed();
    }
};

} // namespace

// A new contract saved with its answer lost and stored, then changed (its
// duration; a second expense paid at signing) and saved: it is the
// modification of that contract, on the property it rented. The expense the
// first attempt numbered keeps its receipt, the one paid since takes the
// next: the counter moves once per expense, and both receipts are offered.
// Lost again and sent unchanged, nothing more is written.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnContratoNuevoCambiadoEsElMismoContratoConSusRecibos)
{
    const int inmueble = Disponible("CT01");
    auto dm = ContratoNuevo(inmueble);
    dm->AgregarGasto(Gasto("Sellado", "3000"));
    dm->RegistrarPagoGasto(QDate(2024, 6, 1), I("3000"), 0, true, UnaClave());
    dm->AgregarGasto(Gasto("Honorarios", "5000"));
    const auto grabar = [&](GrabacionUnica &g) { dm->Grabar(g); };
    GrabacionUnica g;
    SinRespuesta(g, dm->ContenidoParaLaClave(), grabar);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 1);
    const int id = Contar("SELECT idAlquiler FROM Alquileres");
    const QString sellado = Recibo("Sellado");
    ASSERT_FALSE(sellado.isEmpty());
    EXPECT_EQ(Contador(), "42");
    EXPECT_EQ(EstadoInmueble(inmueble), EstadosInmueble.Alquilado);

    dm->qAlquiler.SetValor("duracionContrato", 36);
    ASSERT_TRUE(dm->qGastos.Localizar("descripcion", "Honorarios"));
    dm->RegistrarPagoGasto(QDate(2024, 6, 2), I("5000"), 0, true, UnaClave());
    Grabar(g, dm->ContenidoParaLaClave(), grabar);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(dm->IdGuardado(), id);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 1) << "one contract";
    EXPECT_EQ(Contar("SELECT duracionContrato FROM Alquileres"), 36);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GastosNuevoAlquiler WHERE idAlquiler = :a", {{"a", id}}), 2);
    EXPECT_EQ(Recibo("Sellado"), sellado) << "the number the first attempt took";
    EXPECT_FALSE(Recibo("Honorarios").isEmpty());
    EXPECT_NE(Recibo("Honorarios"), sellado);
    EXPECT_EQ(Contador(), "43") << "one number per expense";
    EXPECT_EQ(Contar("SELECT COALESCE(SUM(montoPagado), 0) / 10000 FROM GastosNuevoAlquiler"), 8000);
    QStringList ofrecidos;
    for (const ReciboDeGasto &r : dm->RecibosNumerados())
        ofrecidos << r.numRecibo;
    EXPECT_EQ(ofrecidos.size(), 2);
    EXPECT_TRUE(ofrecidos.contains(sellado));
    EXPECT_EQ(EstadoInmueble(inmueble), EstadosInmueble.Alquilado);

    // The change itself lost, and sent again as the window holds it.
    GrabacionUnica h;
    auto otro = ContratoNuevo(Disponible("CT02"));
    otro->AgregarGasto(Gasto("Sellado B", "1000"));
    otro->RegistrarPagoGasto(QDate(2024, 6, 1), I("1000"), 0, true, UnaClave());
    const auto grabarOtro = [&](GrabacionUnica &k) { otro->Grabar(k); };
    SinRespuesta(h, otro->ContenidoParaLaClave(), grabarOtro);
    otro->qAlquiler.SetValor("numCarpeta", 77);
    SinRespuesta(h, otro->ContenidoParaLaClave(), grabarOtro);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 77"), 1);
    const QString contador = Contador();
    Grabar(h, otro->ContenidoParaLaClave(), grabarOtro);
    EXPECT_TRUE(h.YaHecha()) << "the same content as the change stored";
    EXPECT_EQ(Contador(), contador);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 2);
}

// Sent first with its answer lost but never written: the next save, changed,
// is a first one and takes the receipt number then, once.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnContratoNoEscritoSeGrabaUnaVezConSuNumero)
{
    auto dm = ContratoNuevo(Disponible("CT03"));
    dm->AgregarGasto(Gasto("Sellado", "3000"));
    dm->RegistrarPagoGasto(QDate(2024, 6, 1), I("3000"), 0, true, UnaClave());
    const auto grabar = [&](GrabacionUnica &g) { dm->Grabar(g); };
    GrabacionUnica g;
    SinRespuesta(g, dm->ContenidoParaLaClave(), grabar, false);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 0);
    EXPECT_EQ(Contador(), "41");
    dm->qAlquiler.SetValor("duracionContrato", 36);
    Grabar(g, dm->ContenidoParaLaClave(), grabar);
    EXPECT_FALSE(g.CambioAplicado());
    EXPECT_FALSE(g.YaHecha());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres WHERE duracionContrato = 36"), 1);
    EXPECT_EQ(Contador(), "42");
    EXPECT_FALSE(Recibo("Sellado").isEmpty());
}

// A mass adjustment of fixed expenses changed after one whose answer was
// lost, to a kind with another number of expenses: the first kind's amount
// goes back, the other kind's are adjusted once, and the change and its
// repeat answer how many it changed.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnAjusteDeGastosFijosCambiadoDeTipoDiceCuantosCambio)
{
    auto contrato = ContratoNuevo(Disponible("CT09"));
    contrato->Grabar(UnaClave());
    const int alquiler = contrato->IdGuardado();
    GastoFijo(alquiler, {.monto = "1000", .idGenerico = 1});
    GastoFijo(alquiler, {.descripcion = "Diferencia", .monto = "200", .idGenerico = 2});
    GastoFijo(alquiler, {.descripcion = "Diferencia", .monto = "400", .idGenerico = 2});
    GastosExtras::AjustesHechos hechos;
    int modificados = -1;
    const auto ajustar = [&](int tipo) {
        return [&, tipo](GrabacionUnica &g) {
            modificados = GastosExtras::AjustarGastosFijos(con(), ContextoDeTrabajo::Actual(), tipo, I("10"), g, &hechos);
        };
    };
    GrabacionUnica g;
    SinRespuesta(g, "tipo 1", ajustar(1));
    SinRespuesta(g, "tipo 2", ajustar(2));
    EXPECT_TRUE(g.CambioAplicado());
    Grabar(g, "tipo 2", ajustar(2));
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(modificados, 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE idGastoFijoGenerico = 1 AND monto = :m",
                     {{"m", Dinero("1000")}}),
              1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM GastosFijosDeInmueble WHERE idGastoFijoGenerico = 2 AND monto IN (:a, :b)",
                     {{"a", Dinero("220")}, {"b", Dinero("440")}}),
              2);
}

// A renegotiation stored though its answer was lost, sent again once the
// contract is no longer in force: the repeat is told it had been recorded,
// not refused for the contract its first attempt found in force.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnaRenegociacionRegistradaSeReconoceConElContratoYaTerminado)
{
    auto contrato = ContratoNuevo(Disponible("CT10"));
    contrato->Grabar(UnaClave());
    const int alquiler = contrato->IdGuardado();
    TerminosAlquiler t = TerminosVigentes(con(), ContextoDeTrabajo::Actual(), alquiler);
    t.precio = I("120000");
    const auto renegociar = [&](GrabacionUnica &g) {
        RegistrarRenegociacion(con(), ContextoDeTrabajo::Actual(), alquiler, QDate(2024, 6, 5), t, g);
    };
    GrabacionUnica g;
    SinRespuesta(g, "120000", renegociar);
    con().Modificar("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :a", {{"a", alquiler}});
    EXPECT_NO_THROW(Grabar(g, "120000", renegociar));
    EXPECT_TRUE(g.YaHecha());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM HistorialRenegociaciones WHERE idAlquiler = :a", {{"a", alquiler}}), 1);
}

// The property of a new contract changed after its answer was lost, once it
// had been stored: refused in words, nothing written (the other property
// stays available, no second contract); chosen back, the other changes are
// saved on the contract registered.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, OtroInmuebleTrasElContratoRegistradoSeRechaza)
{
    const int primero = Disponible("CT04");
    const int segundo = Disponible("CT05");
    auto dm = ContratoNuevo(primero);
    const auto grabar = [&](GrabacionUnica &g) { dm->Grabar(g); };
    GrabacionUnica g;
    SinRespuesta(g, dm->ContenidoParaLaClave(), grabar);
    TInmueble otro(&con(), idEmpresa);
    otro.Cargar(segundo);
    dm->SetInmueble(otro);
    dm->qAlquiler.SetValor("numCarpeta", 88);
    try {
        Grabar(g, dm->ContenidoParaLaClave(), grabar);
        ADD_FAILURE() << "another property was taken";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(e.Mensaje().startsWith("No se grabó el cambio: el contrato ya había quedado registrado sobre el "
                                           "inmueble CT04"))
            << e.TextoCompleto().toStdString();
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 88"), 0);
    EXPECT_EQ(EstadoInmueble(segundo), EstadosInmueble.Disponible);

    TInmueble elegido(&con(), idEmpresa);
    elegido.Cargar(primero);
    dm->SetInmueble(elegido);
    Grabar(g, dm->ContenidoParaLaClave(), grabar);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Alquileres WHERE numCarpeta = 88 AND idInmueble = :i", {{"i", primero}}), 1);
}

// A settlement of short stays saved with its answer lost and stored, then one
// of its two payments of 50 000 left out and an extra concept of -5 000
// added: the same settlement, its total 40 000 (the payment kept less its
// 10 % fee, less 5 000), the payment left out pending again and the other
// still its own. And a stay whose answer was lost, one of its two payments deleted
// since: one stay with one payment.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnaLiquidacionYUnaEstadiaCambiadasSonLasMismas)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    auto estadia = std::make_shared<TDMAlquilerTemporal>(ctx);
    estadia->SetConexion(&con());
    ASSERT_TRUE(estadia->Abrir(ModoEdicion::Alta, 0));
    TInmueble i(&con(), idEmpresa);
    i.Cargar(Temporario("CT06"));
    estadia->SetInmueble(i);
    TPersona p(&con(), idEmpresa);
    p.Cargar(cliente);
    estadia->SetCliente(p);
    estadia->SetFechaIngreso(QDate(2024, 6, 10));
    estadia->SetFechaEgreso(QDate(2024, 6, 13));
    estadia->AgregarPago({QDate(2024, 6, 5), "Seña", I("50000"), true, true});
    estadia->AgregarPago({QDate(2024, 6, 6), "Saldo", I("50000"), true, true});
    const auto grabarEstadia = [&](GrabacionUnica &g) { estadia->Grabar(g); };
    GrabacionUnica ge;
    SinRespuesta(ge, estadia->ContenidoParaLaClave(), grabarEstadia);
    ASSERT_TRUE(estadia->qAlquilerDet.Localizar("descripcion", "Saldo"));
    estadia->BorrarPago();
    Grabar(ge, estadia->ContenidoParaLaClave(), grabarEstadia);
    EXPECT_TRUE(ge.CambioAplicado());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalEnc"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalDet"), 1);
    // The payment as the settlement finds it pending: the one left, and
    // another of 50 000.
    estadia->AgregarPago({QDate(2024, 6, 7), "Saldo", I("50000"), true, true});
    GrabacionUnica otraVez;
    Grabar(otraVez, estadia->ContenidoParaLaClave(), grabarEstadia);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalDet"), 2);

    auto dm = std::make_shared<TDMLiquidacionAlqTmp>(ctx);
    dm->SetConexion(&con());
    ASSERT_TRUE(dm->Abrir(ModoEdicion::Alta, 0));
    TPersona dueno(&con(), idEmpresa);
    dueno.Cargar(propietario);
    dm->SetPropietario(dueno);
    ASSERT_EQ(dm->CargarPagosPendientes(), 2);
    const auto grabar = [&](GrabacionUnica &g) { dm->Grabar(g); };
    GrabacionUnica g;
    SinRespuesta(g, dm->ContenidoParaLaClave(), grabar);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idLiquidacion IS NULL"), 0);
    const int id = Contar("SELECT idLiquidacionTmp FROM LiquidacionAlqTmpEnc");

    ASSERT_TRUE(dm->qLineas.Localizar("concepto", "Saldo"));
    dm->ExcluirLinea();
    dm->AgregarExtra("Limpieza", I("-5000"));
    Grabar(g, dm->ContenidoParaLaClave(), grabar);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(dm->IdLiquidacion(), id);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LiquidacionAlqTmpEnc"), 1) << "one settlement";
    EXPECT_EQ(Contar("SELECT total / 10000 FROM LiquidacionAlqTmpEnc"), 40000);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LiquidacionAlqTmpDet WHERE idLiquidacionTmp = :l", {{"l", id}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LiquidacionAlqTmpExtras WHERE idLiquidacionTmp = :l", {{"l", id}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE descripcion = 'Saldo' AND idLiquidacion IS NULL"),
              1)
        << "the payment left out is pending again";
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE descripcion = 'Seña' AND idLiquidacion = :l",
                     {{"l", id}}),
              1);
}

// A reservation saved without its deposit in the cash book, its answer lost
// and stored, then put in the cash book with a deposit of 20 000: the same
// reservation, with one income row of 20 000.
TEST_F(CambioTrasRespuestaPerdidaAlquileresBD, UnaReservaPasadaACajaTieneUnaEntrada)
{
    const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
    ReservasAlquiler::Reserva r;
    r.fecha = QDate(2024, 6, 5);
    r.idPersona = cliente;
    r.idInmueble = Disponible("CT07");
    r.montoReserva = I("15000");
    const auto grabar = [&](GrabacionUnica &g) { ReservasAlquiler::Grabar(con(), ctx, r, "Calle 7 1234", g); };
    GrabacionUnica g;
    SinRespuesta(g, "sin caja", grabar);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM ReservasDeAlquiler"), 1);
    const int entradas = Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA");

    r.incluirEnCaja = true;
    r.montoReserva = I("20000");
    Grabar(g, "con caja", grabar);
    EXPECT_TRUE(g.CambioAplicado());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ReservasDeAlquiler"), 1) << "one reservation";
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA"), entradas + 1);
    EXPECT_EQ(Contar("SELECT E.Monto / 10000 FROM ReservasDeAlquiler R JOIN ENTRADA_SALIDA E ON "
                     "E.idEntradaSalida = R.idEntradaSalida WHERE R.incluirEnCaja = 1 AND R.montoReserva = E.Monto"),
              20000);
    EXPECT_EQ(r.idEntradaSalida, Contar("SELECT idEntradaSalida FROM ReservasDeAlquiler"));
}
