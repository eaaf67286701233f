// The saves of rentals sent twice under one key, the first committed with
// its answer lost: each is stored once (one contract, reservation, stay or
// settlement, one receipt number, one cash row; an adjustment not applied
// twice) and the repeat answers what the first wrote instead of the refusal
// its own first attempt would cause.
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
                 return qint64(id);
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
