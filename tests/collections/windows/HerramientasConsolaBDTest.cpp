// The payments console's tools driven offscreen on both engines: the past
// payments generator, the due-day dialog and the print of the registered
// payments.
#include "apoyo/ServiciosGrabados.h"
#include "collections/ApoyoVentanasCobranzas.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/windows/PagosAlquiler.h"
#include "collections/engine/PagosPrevios.h"
#include "collections/windows/GeneradorDePagos.h"
#include "shell/domain/ClassAlquiler.h"
#include "collections/windows/HerramientasConsola.h"
#include "collections/prints/ImpresionPagosAlq.h"
#include "collections/windows/ModificarDiaVto.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "collections/interface/RegistroCobranzas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

class HerramientasConsolaBD : public VentanasDeCobroBD
{
protected:
    void SetUp() override
    {
        VentanasDeCobroBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Reloj::Fijar(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
    }

    int CantidadPagos(int idAlquiler)
    {
        return con().Escalar("SELECT COUNT(*) FROM PagosAlquilerEnc WHERE idAlquiler = :a AND generado = 1",
                             {{"a", idAlquiler}})
            .toInt();
    }

    QStringList Mostrado() const
    {
        QStringList r;
        for (const MensajeGrabado &m : mensajes)
            r << m.texto;
        for (const ReporteMensajes &m : reportes)
            r << m.lineas;
        return r;
    }
};

// The window starts on payment 1 in the contract's first month; "Hasta"
// shows the month it reaches; a refused range shows its line and generates
// nothing; confirming before generating says so; a generated range is
// shown and stored on "Confirmar Pagos"; the settlement box hands the
// stored payments to the console.
TEST_F(HerramientasConsolaBD, GeneradorDesdeLaConsola)
{
    const int idAlquiler = ContratoCompleto(); // from January 31, 2024, 24 months, due on the 10th
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    QList<int> liquidar;
    Modal::Enganchar("TFGeneradorDePagos", [&](QDialog &d) {
        auto &v = dynamic_cast<TFGeneradorDePagos &>(d);
        EXPECT_EQ(v.SEDesde->value(), 1);
        EXPECT_EQ(v.CBMesDesde->currentIndex(), 0);
        EXPECT_EQ(v.SEAnioDesde->value(), 2024);
        EXPECT_FALSE(v.AAceptar->isEnabled());
        v.AAceptarExecute();
        v.SEHasta->setValue(30);
        v.AGenerarExecute();
        EXPECT_FALSE(v.Generador().HayPagosGenerados());
        v.SEHasta->setValue(3);
        EXPECT_EQ(v.LMesHasta->text(), QStringLiteral("Marzo de 2024"));
        v.AGenerarExecute();
        EXPECT_TRUE(v.AAceptar->isEnabled());
        EXPECT_EQ(v.Generador().CDSPagosGenerados.CantidadFilas(), 3);
        v.AAceptarExecute();
        return d.result();
    });
    EXPECT_TRUE(EjecutarGeneradorDePagos(nullptr, &con(), a, [&](const QList<int> &ids) { liquidar = ids; }));
    EXPECT_EQ(CantidadPagos(idAlquiler), 3);
    EXPECT_EQ(liquidar.size(), 3);
    const QStringList mostrado = Mostrado();
    EXPECT_TRUE(mostrado.contains(QStringLiteral("Debe generar los pagos previos antes de confirmarlos.")));
    EXPECT_TRUE(mostrado.contains(
        QString::fromUtf8("- No puede indicar un mes de pago mayor o igual a la duración del contrato.")));
}

// Without the right to add, confirming writes nothing and says why.
TEST_F(HerramientasConsolaBD, GeneradorSinDerechoNoGraba)
{
    const int idAlquiler = ContratoCompleto();
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    UsuarioActual.permiteAlta = false;
    TFGeneradorDePagos v;
    v.SetConexion(&con());
    v.Inicializar(&a);
    v.AGenerarExecute();
    v.AAceptarExecute();
    EXPECT_NE(v.result(), QDialog::Accepted);
    EXPECT_EQ(CantidadPagos(idAlquiler), 0);
    EXPECT_FALSE(mensajes.empty());
}

// The dialog shows the contract's days, stores new ones and the caller
// sees the moved due date; without the right to modify nothing changes.
TEST_F(HerramientasConsolaBD, ModificarDiaVto)
{
    const int idAlquiler = ContratoCompleto();
    DatosPago p;
    p.fechaProxVto = QDate(2024, 3, 10);
    PagoCompleto(idAlquiler, p);
    TAlquiler a(&con(), idEmpresa);
    a.Cargar(idAlquiler);
    const auto responder = [](int dia, int mora) {
        Modal::Enganchar("TFModificarDiaVtoContrato", [=](QDialog &d) {
            auto &v = dynamic_cast<TFModificarDiaVtoContrato &>(d);
            EXPECT_EQ(v.SEDiaVto->value(), 10);
            v.SEDiaVto->setValue(dia);
            v.SEDiaMora->setValue(mora);
            v.AAceptarExecute();
            return d.result();
        });
    };
    UsuarioActual.permiteModificacion = false;
    responder(15, 3);
    EXPECT_FALSE(EjecutarModificarDiaVto(nullptr, &con(), a));
    a.Cargar(idAlquiler);
    EXPECT_EQ(a.diaVto, 10);

    UsuarioActual.permiteModificacion = true;
    responder(15, 3);
    EXPECT_TRUE(EjecutarModificarDiaVto(nullptr, &con(), a));
    a.Cargar(idAlquiler);
    EXPECT_EQ(a.diaVto, 15);
    EXPECT_EQ(a.GetDiaInicialCalculoMora(), 3);
    EXPECT_EQ(a.GetFechaProxVto(), QDate(2024, 3, 15));
}

// The print lists the payments latest first with the amount collected
// (credit used included), the balance with late fee at today and the date
// handed to the owner; a contract without limit prints "Sin límite".
TEST_F(HerramientasConsolaBD, ImpresionDePagosRegistrados)
{
    const int idAlquiler = ContratoCompleto();
    DatosPago p;
    p.total = "1000";
    p.aCuenta = "1000";
    p.saldoUsado = "200";
    PagoCompleto(idAlquiler, p);
    p.nroPago = 2;
    p.mes = 2;
    p.fecha = QDate(2024, 2, 10);
    p.fechaProxVto = QDate(2024, 3, 10);
    p.saldoUsado = "0";
    p.aCuenta = "600";
    PagoCompleto(idAlquiler, p);

    TFImpresionPagosAlq imp(&con());
    imp.Inicializar(idAlquiler);
    imp.SetEncabezado("31/01/2024", QString::fromUtf8("Sin límite"), "Casa", "Inquilino", QString::fromUtf8("Dueño"),
                      QString::fromUtf8("Sin límite"));
    ASSERT_EQ(imp.qPagos.CantidadFilas(), 2);
    EXPECT_EQ(LeerEntero(imp.qPagos.Valor(0, "nroPago"), 0), 2);
    EXPECT_EQ(LeerImporte(imp.qPagos.Valor(1, "cobrado")), I("1200"));
    imp.qPagos.Primero();
    EXPECT_GT(LeerImporte(imp.qPagos.Valor("saldo")), I("400")); // 400 plus the late fee since March 10
    const PaginasInforme paginas = imp.Maquetar();
    ASSERT_FALSE(paginas.empty());
    const QStringList textos = paginas.front().Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Pagos del Alquiler")));
    EXPECT_EQ(textos.count(QString::fromUtf8("Sin límite")), 2);
    EXPECT_TRUE(textos.contains(QStringLiteral("1.200,00")) || textos.contains(QStringLiteral("1200,00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Febrero")));
}

// A payment of several months is named whole in the print, as the payments
// console names it: its months within one year beside the year column, both
// years when it ends in another one; a single month by its name.
TEST_F(HerramientasConsolaBD, ImpresionDePagosNombraLosRangosEnteros)
{
    const int idAlquiler = ContratoCompleto();
    PagoCompleto(idAlquiler, {});
    PagoCompleto(idAlquiler, {.nroPago = 2, .nroPagoHasta = 4, .mes = 2, .anio = 2024, .mesHasta = 4,
                              .anioHasta = 2024, .fecha = QDate(2024, 2, 10), .fechaProxVto = QDate(2024, 5, 10),
                              .total = "3000", .aCuenta = "3000"});
    PagoCompleto(idAlquiler, {.nroPago = 5, .nroPagoHasta = 16, .mes = 5, .anio = 2024, .mesHasta = 4,
                              .anioHasta = 2025, .fecha = QDate(2024, 5, 10), .fechaProxVto = QDate(2025, 5, 10),
                              .total = "12000", .aCuenta = "12000"});

    TFImpresionPagosAlq imp(&con());
    imp.Inicializar(idAlquiler);
    imp.SetEncabezado("31/01/2024", QString::fromUtf8("Sin límite"), "Casa", "Inquilino", QString::fromUtf8("Dueño"),
                      QString::fromUtf8("Sin límite"));
    ASSERT_EQ(imp.qPagos.CantidadFilas(), 3);
    QStringList meses;
    for (int k = 0; k < 3; ++k)
        meses << LeerTexto(imp.qPagos.Valor(k, "MesDelPago"));
    EXPECT_EQ(meses.join(" | ").toStdString(), "Mayo 2024 a Abril 2025 | Febrero a Abril | Enero");
    const PaginasInforme paginas = imp.Maquetar();
    ASSERT_FALSE(paginas.empty());
    const QStringList textos = paginas.front().Textos();
    for (const QString &m : meses)
        EXPECT_TRUE(textos.contains(m)) << m.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Febrero")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Mayo")));
}

// From the payments console: the generator is offered while the contract
// has no payments; its payments (settlements box cleared) fill the grid and
// the entry goes away; the due-day change reloads the next due date shown.
TEST_F(HerramientasConsolaBD, DesdeLaConsolaDePagos)
{
    const int idAlquiler = ContratoCompleto();
    TFPagosAlquiler consola;
    consola.SetConexion(&con());
    consola.Inicializar(idAlquiler);
    QAction *generar = consola.Accion("AGenerarPagosPrevios");
    ASSERT_TRUE(generar);
    EXPECT_TRUE(generar->isVisible());
    Modal::Enganchar("TFGeneradorDePagos", [](QDialog &d) {
        auto &v = dynamic_cast<TFGeneradorDePagos &>(d);
        v.SEHasta->setValue(2);
        v.AGenerarExecute();
        v.CBGenerarLiquidaciones->setChecked(false);
        v.AAceptarExecute();
        return d.result();
    });
    generar->trigger();
    EXPECT_EQ(consola.qPagos.CantidadFilas(), 2);
    EXPECT_FALSE(generar->isVisible());

    Modal::Enganchar("TFModificarDiaVtoContrato", [](QDialog &d) {
        auto &v = dynamic_cast<TFModificarDiaVtoContrato &>(d);
        v.SEDiaVto->setValue(20);
        v.AAceptarExecute();
        return d.result();
    });
    consola.Accion("AModificarDiaVto")->trigger();
    EXPECT_EQ(consola.Alquiler().diaVto, 20);
    EXPECT_EQ(consola.LProxVto->text(), QStringLiteral("20/03/2024"));
}
