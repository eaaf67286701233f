// The guaranteed-rent month: composed like the tenant's payment of that
// month (first-month discount, no late fee, no advances on the silent path),
// refused when the month already has a payment, never stored by the entry;
// then stored by the owner side, and later paid by the tenant from the
// console.
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "collections/windows/PagosAlquiler.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QLabel>
#include <QSpinBox>

class PagoGarantizadoBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        // From April 16, 2024 (a 30-day month), 1000 a month due on the 10th,
        // expenses of 300, an advance for April, a daily late fee.
        idAlquiler = ContratoGarantizadoDesdeAbril();
        GastoFijo(idAlquiler, {});
        idAdelanto = Adelanto(idAlquiler, "100", 5, 2024);
        alquiler = TAlquiler(&con(), idEmpresa);
        alquiler.Cargar(idAlquiler);
    }

    QString Lineas(const Dataset &q)
    {
        QStringList t;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            t << LeerTexto(q.Valor(i, "descripcion")) + "=" + FormatearImporte(LeerImporte(q.Valor(i, "monto")), 2);
        return t.join("; ");
    }

    int Pagos() { return con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc").toInt(); }

    int idAlquiler = 0;
    int idAdelanto = 0;
    TAlquiler alquiler;
};

// The silent composition, as a table: the first month carries its
// proportional discount, a month long overdue carries no late fee, the
// tenant's advance is left for the tenant's own payment, and a month that
// already has a payment is refused with the entry's text.
TEST_F(PagoGarantizadoBD, ComposicionSilenciosa)
{
    PagoCompleto(idAlquiler, {.nroPago = 3, .mes = 6, .anio = 2024});
    struct Caso {
        const char *nombre;
        int nroPago, mes;
        QDate hoy;
        bool hecho;
        const char *lineas;
        const char *total;
    };
    const Caso casos[] = {
        {"primer mes", 1, 4, QDate(2024, 4, 20), true,
         "Expensas=300,00; Descuento por proporcional en 15 días=-650,00", "650"},
        {"muy vencido, sin mora ni adelanto", 2, 5, QDate(2024, 12, 20), true, "Expensas=300,00", "1300"},
        {"mes ya pagado", 3, 6, QDate(2024, 6, 20), false, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(c.hoy, QTime(10, 0)));
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alquiler);
        const auto r = dm.ComponerPagoGarantizado(c.nroPago, c.mes, 2024, c.hoy);
        EXPECT_EQ(r.hecho, c.hecho);
        if (!c.hecho) {
            ASSERT_EQ(r.mensajes.size(), 1);
            EXPECT_TRUE(r.mensajes.first().contains("ya fue previamente generado"));
            EXPECT_TRUE(dm.CDSAlqGarantizado.Vacio());
            continue;
        }
        EXPECT_TRUE(r.mensajes.isEmpty());
        ASSERT_EQ(dm.CDSAlqGarantizado.CantidadFilas(), 1);
        EXPECT_EQ(Lineas(dm.CDSAlqGarantizadoDet), QString::fromUtf8(c.lineas));
        EXPECT_EQ(LeerImporte(dm.CDSAlqGarantizado.Valor("total")), I(c.total));
        EXPECT_TRUE(LeerImporte(dm.CDSAlqGarantizado.Valor("montoMora")).EsCero());
        EXPECT_EQ(LeerImporte(dm.CDSAlqGarantizado.Valor("montoAlquiler")), I("1000"));
        EXPECT_TRUE(LeerTexto(dm.CDSAlqGarantizado.Valor("numRecibo")).isEmpty());
        EXPECT_EQ(LeerEntero(dm.CDSAlqGarantizado.Valor("nroPago"), 0), c.nroPago);
    }
    EXPECT_EQ(Pagos(), 1);
    EXPECT_TRUE(con().Escalar("SELECT idPagoAplicado FROM AdelantosAlquiler WHERE idAdelanto = :a",
                              {{"a", idAdelanto}}).isNull());
}

// The entry in its guaranteed mode, shown (as the owner payment opens it) and
// silent (as a settlement composes a period): late fee, amount paid and
// receipt number hidden, "Asentar Pago Garantizado" fills the copy, ends with
// OK and stores nothing; an existing month is refused and the copy stays
// empty.
TEST_F(PagoGarantizadoBD, VentanaMostradaYSilenciosa)
{
    Reloj::Fijar(QDateTime(QDate(2024, 9, 20), QTime(10, 0)));
    {
        TFPagoAlquilerABM v;
        ITFPagoAlquilerABM &entrada = v;
        entrada.ModoPagoGarantizado(false);
        v.SetConexion(&con());
        entrada.Inicializar(QStringLiteral("A"), 0, &alquiler);
        EXPECT_TRUE(v.EMora->isHidden());
        EXPECT_TRUE(v.EPagado->isHidden());
        EXPECT_TRUE(v.LNumRecibo->isHidden());
        EXPECT_FALSE(v.SENroPago->isReadOnly());
        EXPECT_EQ(v.AAceptar->text(), QString("Asentar Pago Garantizado"));
        EXPECT_TRUE(v.GetDMPagoAlquiler().GetMontoMora().EsCero()); // months overdue, still no late fee
        v.AAceptarExecute();
        EXPECT_EQ(v.result(), int(QDialog::Accepted));
        ASSERT_EQ(entrada.CDSAlqGarantizado().CantidadFilas(), 1);
        EXPECT_EQ(LeerEntero(entrada.CDSAlqGarantizado().Valor("nroPago"), 0), 1);
        EXPECT_EQ(entrada.GetIdMoneda(), 1);
    }
    {
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.ModoPagoGarantizado(false);
        v.InicializarPagoGarantizado('A', 0, 2, 5, 2024, &alquiler);
        v.GrabarPagoGarantizado();
        ASSERT_EQ(v.CDSAlqGarantizado().CantidadFilas(), 1);
        EXPECT_EQ(Lineas(v.CDSAlqGarantizadoDet()), QString("Expensas=300,00"));
        EXPECT_EQ(LeerImporte(v.CDSAlqGarantizado().Valor("total")), I("1300"));
    }
    EXPECT_EQ(Pagos(), 0);
    EXPECT_TRUE(mensajes.empty() && reportes.empty());

    PagoCompleto(idAlquiler, {.nroPago = 2, .mes = 5, .anio = 2024});
    TFPagoAlquilerABM v;
    v.SetConexion(&con());
    v.ModoPagoGarantizado(false);
    v.InicializarPagoGarantizado('A', 0, 2, 5, 2024, &alquiler);
    v.GrabarPagoGarantizado();
    EXPECT_TRUE(v.CDSAlqGarantizado().Vacio());
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_TRUE(reportes.front().lineas.join(" ").contains("ya fue previamente generado"));
}

// The owner is paid the guaranteed first month before the tenant pays: the
// console lists it as not paid by the tenant and refuses a new payment; the
// tenant's payment of that month ("Asentar pago del inquilino") takes the
// receipt number and the late fee at the day, and the console then allows
// the next month.
TEST_F(PagoGarantizadoBD, GarantizadoPagadoAntesQueElInquilino)
{
    Reloj::Fijar(QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&alquiler);
    ASSERT_TRUE(dm.ComponerPagoGarantizado(1, 4, 2024, Reloj::Hoy()).hecho);
    {
        Transaccion t(con());
        GrabarAlquilerGarantizado(con(), ContextoDeTrabajo::Actual(),
                                  PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet), 0);
        t.Confirmar();
    }
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    ASSERT_EQ(consola.qPagos.CantidadFilas(), 1);
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor("PagadoPorInq")), QString("No"));
    consola.ANuevoPagoExecute();
    ASSERT_EQ(reportes.size(), 1u);
    EXPECT_TRUE(reportes.front().lineas.join(" ").contains("pagos garantizados pendientes"));

    Reloj::Fijar(QDateTime(QDate(2024, 4, 25), QTime(10, 0)));
    Modal::Enganchar("TFPagoAlquilerABM", [](QDialog &d) {
        auto &v = dynamic_cast<TFPagoAlquilerABM &>(d);
        EXPECT_EQ(v.Panel3->text(), QString("Asentar Pago del Inquilino"));
        EXPECT_TRUE(v.LNumRecibo->text().contains("0003-00000042"));
        v.AAceptarExecute();
        return d.result();
    });
    consola.AAsentarPagoInquilinoExecute();
    EXPECT_EQ(Pagos(), 1);
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor("PagadoPorInq")), QString("Sí"));
    EXPECT_EQ(LeerTexto(consola.qPagos.Valor("numRecibo")), QString("0003-00000042"));
    EXPECT_TRUE(MotivosParaNoGenerarNuevoPago(consola.Filas()).isEmpty());
}

// The owners' composition of a guaranteed month is the engine's own: same
// lines and total, the advance left out, the contract's last month (ending
// on the 15th) numbered one past the duration whichever number the caller
// gives for it, and a rescission on a month's last day takes effect in that
// month although it leaves nothing to discount.
TEST_F(PagoGarantizadoBD, ComposicionDelPropietarioEsLaDelMotor)
{
    Reloj::Fijar(QDateTime(QDate(2026, 6, 20), QTime(10, 0)));
    struct Caso {
        const char *nombre;
        int nroPago, mes, anio;
        int nroPagoGrabado;
        const char *linea; // a line the month must carry ("" none)
        bool rescision;
    };
    const Caso casos[] = {
        {"mes con adelanto", 2, 5, 2024, 2, "Expensas", false},
        {"último mes con el número mostrado", 24, 4, 2026, 25, "Descuento por proporcional fin de contrato", false},
        {"último mes con el número del propietario", 25, 4, 2026, 25, "Descuento por proporcional fin de contrato",
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&alquiler);
        ASSERT_TRUE(dm.ComponerPagoGarantizado(c.nroPago, c.mes, c.anio, Reloj::Hoy()).hecho);
        const PagoInquilino motor = PagoDesdeCopiaGarantizada(con(), dm.CDSAlqGarantizado, dm.CDSAlqGarantizadoDet);
        const PagoInquilino prop =
            ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, c.nroPago, c.mes, c.anio);
        for (const PagoInquilino *p : {&motor, &prop}) {
            EXPECT_EQ(p->nroPago, c.nroPagoGrabado);
            EXPECT_EQ(p->efectivizaRescision, c.rescision);
            QStringList lineas;
            for (const LineaPagoInquilino &l : p->lineas) {
                lineas << l.descripcion + "=" + FormatearImporte(l.monto, 2);
                EXPECT_EQ(l.idAdelanto, 0);
            }
            EXPECT_TRUE(lineas.join("; ").contains(QString::fromUtf8(c.linea))) << lineas.join("; ").toStdString();
        }
        EXPECT_EQ(prop.total, motor.total);
        EXPECT_EQ(prop.lineas.size(), motor.lineas.size());
    }

    // Rescission on August 31st, month 5 of the contract.
    Rescision(idAlquiler, 5, QDate(2024, 8, 31));
    alquiler.Cargar(idAlquiler);
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
    dm.SetAlquiler(&alquiler);
    const auto r = dm.ComponerPagoGarantizado(5, 8, 2024, Reloj::Hoy());
    ASSERT_TRUE(r.hecho);
    EXPECT_TRUE(LeerBooleano(dm.CDSAlqGarantizado.Valor("efectivizaRescision"), false));
    EXPECT_TRUE(r.avisos.join(" ").contains("se efectiviza la rescisión"));
    EXPECT_TRUE(ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, 5, 8, 2024).efectivizaRescision);
    EXPECT_FALSE(ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, 4, 7, 2024).efectivizaRescision);

    // A month the contract does not reach is refused, with the entry's text.
    try {
        ComponerMesGarantizado(con(), ContextoDeTrabajo::Actual(), alquiler, 27, 6, 2026);
        ADD_FAILURE() << "se compuso un mes posterior al contrato";
    } catch (const ErrorVardelia &e) {
        EXPECT_TRUE(TextoDeError(e).contains("mayor a la duración del contrato"));
    }
}
