#include "properties/ApoyoInmuebles.h"
#include "shell/MenuDePrueba.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "plataforma/Dataset.h"
#include "rentals/windows/InformesAlquileres.h"
#include "rentals/interface/RegistroAlquileres.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>

namespace {

// A deposit (contract expense of type 7) of the contract: `pagado` is what was
// returned of it, `retiene` who holds it (Null: nobody recorded).
void Deposito(Conexion &c, int idEmpresa, int contrato, const char *monto, const QVariant &pagado,
              const QVariant &retiene, const QDate &vto)
{
    c.Modificar("INSERT INTO GastosNuevoAlquiler (idAlquiler, idTipoGastoContrato, descripcion, monto,"
                " fechaVto, montoPagado, retieneInmobiliaria, idEmpresa)"
                " VALUES (:a, 7, 'Depósito', :m, :v, :p, :r, :e)",
                {{"a", contrato}, {"m", Dinero(monto)}, {"v", vto}, {"p", pagado}, {"r", retiene}, {"e", idEmpresa}});
}

TEST(InformesAlquileres, ListaNumeradaYMeses)
{
    EXPECT_EQ(InformesAlquileres::ListaNumerada({"Ana", "Bruno", "Carla"}), " 1 ) Ana 2 ) Bruno 3 ) Carla");
    EXPECT_EQ(InformesAlquileres::ListaNumerada({}), "");
    EXPECT_EQ(InformesAlquileres::NombreMes(9), "Septiembre");
    EXPECT_EQ(InformesAlquileres::NombreMes(13), "");
}

class InformesAlquileresBD : public BaseInmueblesBD
{
protected:
    void TearDown() override
    {
        delete ventana;
        BaseInmueblesBD::TearDown();
    }
    template <class T>
    T &Abrir()
    {
        auto *w = new T;
        ventana = w;
        w->SetConexion(&con());
        w->show();
        return *w;
    }
    // A contract of the owner's new property with a new tenant.
    int ContratoDe(int dueno, const QString &inquilino, const QString &codigo, int activo = 1)
    {
        DatosInmueble di;
        di.codigo = codigo;
        DatosContrato dc;
        dc.activo = activo;
        return Contrato(Inmueble(dueno, di), Persona(inquilino), dc);
    }
    static QStringList Columna(Dataset &q, const char *campo)
    {
        QStringList r;
        for (int i = 0; i < q.CantidadFilas(); ++i)
            r << q.Valor(i, QLatin1String(campo)).toString();
        return r;
    }
    QPointer<QWidget> ventana;
};

// An owner's tenants in name order in one text; finished contracts only
// when the box is unticked.
TEST_F(InformesAlquileresBD, InquilinosPorPropietario)
{
    const int dueno = Persona("Dueño Uno");
    ContratoDe(dueno, "Carla", "DE1");
    ContratoDe(dueno, "Ana", "DE2");
    ContratoDe(dueno, "Bruno", "DE3");
    ContratoDe(dueno, "Zoe", "DE4", 0);
    ContratoDe(Persona("Dueño Dos"), "Ernesto", "DE5", 0);
    auto &w = Abrir<TFInquilinosPorPropietario>();
    EXPECT_EQ(Columna(*w.qInforme, "Nombre"), QStringList{"Dueño Uno"});
    EXPECT_EQ(w.qInforme->Valor(0, "ListaInquilinos").toString(), " 1 ) Ana 2 ) Bruno 3 ) Carla");

    w.cbSoloActivos->setChecked(false);
    EXPECT_EQ(Columna(*w.qInforme, "Nombre"), (QStringList{"Dueño Dos", "Dueño Uno"}));
    EXPECT_EQ(w.qInforme->Valor(1, "ListaInquilinos").toString(), " 1 ) Ana 2 ) Bruno 3 ) Carla 4 ) Zoe");
}

// Deposits stored as money going out (negative): a deposit still owed has a
// balance below 0, one fully returned a balance of 0 and the state
// "Devuelto"; a deposit with no holder recorded counts as the agency's.
TEST_F(InformesAlquileresBD, DepositosADevolver)
{
    const int contrato = ContratoDe(Persona("Dueño"), "Inquilino", "DE1");
    const auto deposito = [&](const char *monto, const QVariant &pagado, const QVariant &retiene, const QDate &vto) {
        Deposito(con(), idEmpresa, contrato, monto, pagado, retiene, vto);
    };
    deposito("-1000", QVariant(), QVariant(), QDate(2024, 6, 10));            // owed, agency (no holder)
    deposito("-500", Dinero("-500"), 0, QDate(2024, 6, 20));                  // returned, owner
    deposito("-300", Dinero("-100"), 0, QDate(2024, 6, 25));                  // partly returned, owner
    deposito("-700", QVariant(), 1, QDate(2024, 8, 1));                       // out of the month
    auto &w = Abrir<TFDepositosDeAlquiler>();
    EXPECT_EQ(w.dtpFechaHasta->date(), QDate(2024, 6, 30));
    EXPECT_EQ(Columna(*w.qInforme, "Saldo").size(), 2);
    EXPECT_EQ(w.lbTotalADevolver->text(), "-1.300,00");
    EXPECT_EQ(w.lbTotalDevuelto->text(), "-100,00");
    EXPECT_EQ(w.lbSaldo->text(), "-1.200,00");
    EXPECT_EQ(w.qInforme->Valor(0, "RetenidoPor").toString(), "Inmobiliaria");

    w.cbSoloPendientes->setChecked(false);
    EXPECT_EQ(Columna(*w.qInforme, "DescEstado"),
              (QStringList{"Pendiente de devolución", "Devuelto", "Pendiente de devolución"}));
    w.cbRetenidos->setCurrentIndex(2); // held by the owner
    EXPECT_EQ(Columna(*w.qInforme, "DescEstado"), (QStringList{"Devuelto", "Pendiente de devolución"}));
    w.cbRetenidos->setCurrentIndex(1);
    w.cbConsideraFechas->setChecked(false);
    EXPECT_EQ(w.lbTotalADevolver->text(), "-1.700,00");

    // Among the report's many columns the state keeps its longest text
    // whole, whatever rows are listed.
    QCoreApplication::processEvents();
    QFont negrita = w.DBSGInforme->font();
    negrita.setBold(true);
    const int estado = w.DBSGInforme->Modelo()->ColumnaDeCampo("DescEstado");
    ASSERT_GE(estado, 0);
    EXPECT_GE(w.DBSGInforme->columnWidth(estado),
              QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Pendiente de devolución")));
}

// Programmed concepts of tenants and owners of a month, pending or all, the
// latest month first in calendar order.
TEST_F(InformesAlquileresBD, ConceptosProgramados)
{
    const int contrato = ContratoDe(Persona("Dueño"), "Inquilino", "DE1");
    const auto concepto = [&](const char *tabla, const char *descripcion, int mes, int anio, const char *monto) {
        con().Modificar(QStringLiteral("INSERT INTO %1 (idAlquiler, descripcion, monto, mes, anio)"
                                       " VALUES (:a, :d, :m, :mes, :anio)")
                            .arg(QLatin1String(tabla)),
                        {{"a", contrato}, {"d", QString::fromUtf8(descripcion)}, {"m", Dinero(monto)}, {"mes", mes},
                         {"anio", anio}});
    };
    concepto("ConceptosProgramadosInquilinos", "Reintegro", 6, 2024, "100");
    concepto("ConceptosProgramadosPropietarios", "Arreglo", 6, 2024, "250");
    concepto("ConceptosProgramadosInquilinos", "Septiembre", 9, 2024, "10");
    concepto("ConceptosProgramadosInquilinos", "Octubre", 10, 2024, "20");
    auto &w = Abrir<TFInformeConceptosProgramados>();
    EXPECT_EQ(Columna(*w.qInforme, "descripcion"), (QStringList{"Reintegro", "Arreglo"}));
    EXPECT_EQ(w.lbTotal->text(), "350,00");
    EXPECT_EQ(w.qInforme->Valor(0, "mes").toString(), "Junio");
    w.cbQuienes->setCurrentIndex(2);
    EXPECT_EQ(Columna(*w.qInforme, "descripcion"), QStringList{"Arreglo"});
    w.cbQuienes->setCurrentIndex(0);
    w.cbAplicaEn->setChecked(false);
    EXPECT_EQ(Columna(*w.qInforme, "descripcion"), (QStringList{"Octubre", "Septiembre", "Reintegro", "Arreglo"}));
}

// Only the active alarms of the agency's contracts are listed.
TEST_F(InformesAlquileresBD, AlarmasActivas)
{
    const int contrato = ContratoDe(Persona("Dueño"), "Inquilino", "DE1");
    con().Modificar("INSERT INTO Alarmas (idAlarma, descripcion, idEmpresa) VALUES (900, 'Renovación', :e)",
                    {{"e", idEmpresa}});
    for (auto [descripcion, activa] : {std::pair<const char *, int>{"Llamar al inquilino", 1}, {"Vieja", 0}})
        con().Modificar("INSERT INTO AlarmasDeAlquiler (idAlquiler, idAlarmaGenerica, descripcion, activa)"
                        " VALUES (:a, 900, :d, :ac)",
                        {{"a", contrato}, {"d", QString::fromLatin1(descripcion)}, {"ac", activa}});
    auto &w = Abrir<TFInformeAlarmasAlquiler>();
    EXPECT_EQ(Columna(*w.qInforme, "descripcion"), QStringList{"Llamar al inquilino"});
    EXPECT_EQ(w.qInforme->Valor(0, "Alarma").toString(), "Renovación");
    EXPECT_EQ(w.qInforme->Valor(0, "Inquilino").toString(), "Inquilino");
}

// ------------------------------------------------ through the main window

class DepositosMenuBD : public ConMenu<BaseInmueblesMotorBD>
{
};

// Deposits as the contract editor stores them (the amount to return,
// positive): the report's box "Ver solo depósitos pendientes de devolución",
// ticked when it opens, lists exactly the deposits it calls "Pendiente de
// devolución", those not returned in full.
TEST_F(DepositosMenuBD, LaCasillaDePendientesListaLosQueElInformeLlamaPendientes)
{
    Reloj::Fijar(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    DatosContrato dc;
    const int contrato = Contrato(Inmueble(Persona("Dueño"), DatosInmueble{"DE40"}), Persona("Inquilina"), dc);
    Deposito(con(), idEmpresa, contrato, "100000", QVariant(), 1, QDate(2025, 3, 1));           // not returned
    Deposito(con(), idEmpresa, contrato, "50000", Dinero("20000"), 0, QDate(2025, 3, 5));       // partly returned
    Deposito(con(), idEmpresa, contrato, "80000", Dinero("80000"), 1, QDate(2025, 3, 20));      // returned
    Usuario("ana@sur.com.ar", "Ana");
    Iniciar("ana@sur.com.ar");
    auto *w = ElegirVentana<TFDepositosDeAlquiler>("DDetallededepsitosadevolver1");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cbSoloPendientes->isChecked());
    auto columna = [w](const char *campo) {
        QStringList r;
        for (int i = 0; i < w->qInforme->CantidadFilas(); ++i)
            r << w->qInforme->Valor(i, QLatin1String(campo)).toString();
        return r;
    };
    EXPECT_EQ(columna("DescEstado"), (QStringList{"Pendiente de devolución", "Pendiente de devolución"}));
    EXPECT_EQ(w->lbTotalADevolver->text(), "150.000,00");
    EXPECT_EQ(w->lbTotalDevuelto->text(), "20.000,00");
    EXPECT_EQ(w->lbSaldo->text(), "130.000,00");

    w->cbSoloPendientes->setChecked(false);
    EXPECT_EQ(columna("DescEstado"),
              (QStringList{"Pendiente de devolución", "Pendiente de devolución", "Devuelto"}));
    EXPECT_EQ(w->lbSaldo->text(), "130.000,00");
    for (const MensajeGrabado &m : mensajes)
        ADD_FAILURE() << m.texto.toStdString();
}

} // namespace

