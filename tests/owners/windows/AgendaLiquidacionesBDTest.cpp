// The settlement agenda: the pending rule as a table, the state text, and
// the list offscreen (last settled month from the owner's latest settlement
// of all time, range and agency respected, row colours).
#include "owners/DatosPropietarios.h"

#include "FrameWork/functions/Empresa.h"
#include "apoyo/ServiciosGrabados.h"
#include "owners/windows/AgendaLiquidaciones.h"
#include "plataforma/Reloj.h"
#include "owners/interface/RegistroPropietarios.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>

namespace {

TEST(AgendaLiquidaciones, ReglaDePendientes)
{
    const struct {
        QDate hoy;
        int dia;
        int anio;
        int mes;
        bool pendiente;
    } casos[] = {
        {QDate(2024, 5, 20), 10, 2024, 3, true},   // two months behind
        {QDate(2024, 5, 20), 10, 2024, 4, true},   // last month, after the due day
        {QDate(2024, 5, 20), 10, 2024, 5, false},  // this month settled
        {QDate(2024, 5, 5), 10, 2024, 4, false},   // last month, before the due day
        {QDate(2024, 5, 10), 10, 2024, 4, false},  // on the due day itself
        {QDate(2024, 1, 5), 10, 2023, 12, false},  // January, December before the due day
        {QDate(2024, 1, 20), 10, 2023, 12, true},  // January, December after the due day
        {QDate(2024, 1, 5), 10, 2023, 11, true},   // January, November
        {QDate(2024, 4, 30), 31, 2024, 3, false},  // day 31 of a 30-day month: the 30th
        {QDate(2024, 5, 31), 31, 2024, 4, false},
        {QDate(2024, 6, 1), 31, 2024, 4, true},
        {QDate(2024, 5, 20), 10, 2024, 7, false},  // settled ahead
    };
    for (const auto &c : casos)
        EXPECT_EQ(TieneLiquidacionesPendientes(c.hoy, c.dia, c.anio, c.mes), c.pendiente)
            << c.hoy.toString(Qt::ISODate).toStdString() << " " << c.mes << "/" << c.anio;

    EXPECT_EQ(DescripcionLiquidacion(0, true, "Mayo 2024"), "Sin alquileres activos");
    EXPECT_EQ(DescripcionLiquidacion(2, true, "Mayo 2024"), "Tiene Liquidaciones pendientes");
    EXPECT_EQ(DescripcionLiquidacion(1, false, "Mayo 2024"), "Liquidado hasta Mayo 2024");
    EXPECT_EQ(DescripcionLiquidacion(2, false, "Mayo 2024"), "Ver detalles para más información.");
}

class AgendaLiquidacionesBD : public ConServiciosGrabados<BasePropietariosBD>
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
        Reloj::Fijar(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    void Liquidacion(int idPropietario, const QDate &fecha, int mes, int anio, int mesHasta = 0, int anioHasta = 0)
    {
        con().Modificar("INSERT INTO LiquidacionesPropietarios (idPropietario, fecha, total, mesLiquidado, "
                        "anioLiquidado, mesLiquidadoHasta, anioLiquidadoHasta, idEmpresa) VALUES (:p, :f, 0, :m, :a, "
                        ":mh, :ah, :e)",
                        {{"p", idPropietario},
                         {"f", fecha},
                         {"m", mes},
                         {"a", anio},
                         {"mh", mesHasta ? QVariant(mesHasta) : QVariant()},
                         {"ah", anioHasta ? QVariant(anioHasta) : QVariant()},
                         {"e", idEmpresa}});
    }
    int Fila(const TFAgendaLiquidaciones &v, const QString &nombre)
    {
        for (int i = 0; i < v.qInforme->CantidadFilas(); ++i)
            if (v.qInforme->Valor(i, "Propietario").toString() == nombre)
                return i;
        return -1;
    }
};

TEST_F(AgendaLiquidacionesBD, ListaEstadosYColores)
{
    ContratoDe("A1"); // the fixture owner: one active contract
    const int dueño = propietario;
    propietario = Persona("Ana Dos");
    ContratoDe("B1");
    ContratoDe("B2");
    const int ana = propietario;
    const int sinContratos = Persona("Carla Sin");
    const int viejo = Persona("Diego Viejo");

    // Two settlements on the latest day: a range up to April and December
    // 2023 — the latest (year, month) pair is April 2024.
    Liquidacion(dueño, QDate(2024, 5, 2), 12, 2023);
    Liquidacion(dueño, QDate(2024, 5, 2), 3, 2024, 4, 2024);
    Liquidacion(dueño, QDate(2024, 3, 2), 2, 2024);
    // In range, but a later settlement (May) lies after "Hasta:".
    Liquidacion(ana, QDate(2024, 4, 2), 3, 2024);
    Liquidacion(ana, QDate(2024, 6, 1), 5, 2024);
    Liquidacion(sinContratos, QDate(2024, 5, 2), 1, 2024);
    Liquidacion(viejo, QDate(2023, 12, 2), 11, 2023); // before "Desde:"

    TFAgendaLiquidaciones v;
    v.SetConexion(&con());
    v.show();
    EXPECT_EQ(v.dtpFechaDesde->date(), QDate(2024, 2, 20));
    EXPECT_EQ(v.SEDiaVto->value(), 10);
    ASSERT_EQ(v.qInforme->CantidadFilas(), 3) << "the owner settled before the range is not listed";
    EXPECT_EQ(Fila(v, "Diego Viejo"), -1);

    const int d = Fila(v, "Dueño Pérez");
    ASSERT_GE(d, 0);
    EXPECT_EQ(v.qInforme->Valor(d, "UltimaLiquidacion").toString(), "Abril 2024");
    EXPECT_EQ(v.qInforme->Valor(d, "DescLiquidacion").toString(), "Tiene Liquidaciones pendientes");
    EXPECT_EQ(v.qInforme->Valor(d, "UltimaFecha").toDate(), QDate(2024, 5, 2));

    const int a = Fila(v, "Ana Dos");
    ASSERT_GE(a, 0);
    EXPECT_EQ(v.qInforme->Valor(a, "UltimaFecha").toDate(), QDate(2024, 4, 2)) << "the latest date inside the range";
    EXPECT_EQ(v.qInforme->Valor(a, "UltimaLiquidacion").toString(), "Mayo 2024") << "from the latest of all time";
    EXPECT_EQ(v.qInforme->Valor(a, "DescLiquidacion").toString(), "Ver detalles para más información.");
    EXPECT_EQ(LeerEntero(v.qInforme->Valor(a, "AlquileresActivos"), 0), 2);

    const int c = Fila(v, "Carla Sin");
    ASSERT_GE(c, 0);
    EXPECT_EQ(v.qInforme->Valor(c, "DescLiquidacion").toString(), "Sin alquileres activos");

    // Colours: red pending, green up to date, blue without contracts.
    const auto color = [&](int fila) { return v.ColorDeFila(fila); };
    EXPECT_EQ(color(d), QColor(0xc0, 0, 0));
    EXPECT_EQ(color(a), QColor(0, 0x80, 0));
    EXPECT_EQ(color(c), QColor(0, 0, 0xc0));

    // Settled April on the 5th is not pending yet.
    Reloj::Fijar(QDateTime(QDate(2024, 5, 5), QTime(10, 0)));
    v.AProcesarExecute();
    EXPECT_EQ(v.qInforme->Valor(Fila(v, "Dueño Pérez"), "DescLiquidacion").toString(), "Liquidado hasta Abril 2024");
    v.SEDiaVto->setValue(3);
    EXPECT_EQ(v.qInforme->Valor(Fila(v, "Dueño Pérez"), "DescLiquidacion").toString(),
              "Tiene Liquidaciones pendientes");

    v.CBPropietario->setCurrentIndex(v.CBPropietario->findData(ana));
    ASSERT_EQ(v.qInforme->CantidadFilas(), 1);
    v.dtpFechaHasta->setDate(QDate(2024, 3, 31));
    EXPECT_TRUE(v.qInforme->Vacio());
    v.AVerDetallesExecute();
    v.AAlarmasExecute();
    v.ADetallesPropietarioExecute();
    QStringList textos;
    for (const MensajeGrabado &m : mensajes)
        textos << m.texto;
    EXPECT_EQ(textos, (QStringList{"No seleccionó ningún propietario.", "No seleccionó ningún propietario.",
                                   "No seleccionó ningún propietario."}));
}
}
