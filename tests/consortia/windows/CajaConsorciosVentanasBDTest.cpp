// The consortium cash book from its window: the views and totals, the
// closing of a month (caja 0, a pending closing, its approval, disapproval
// and deletion), the detail of a closing and the export.
#include "apoyo/ClaveDeGrabacion.h"
#include "consortia/ApoyoVentanasConsorciosCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/LectorXLS.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "consortia/engine/DMCajaConsorcios.h"
#include "cash_sales/windows/CierreCaja.h"
#include "consortia/engine/OrdenesDePago.h"
#include "consortia/windows/CajaConsorcios.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <vector>

namespace {

class GuardarPlanillaEn : public ServicioArchivos
{
public:
    explicit GuardarPlanillaEn(QString ruta) : m_ruta(std::move(ruta)) {}
    QString ElegirParaAbrir(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList ElegirVariosParaAbrir(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString ElegirParaGuardar(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return m_ruta;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }

private:
    QString m_ruta;
};

class CajaConsorciosVentanaBD : public BaseVentanasCajaConsorciosBD
{
protected:
    void TearDown() override
    {
        delete caja;
        BaseVentanasCajaConsorciosBD::TearDown();
    }
    TFCajaConsorcios &Abrir()
    {
        delete caja;
        caja = new TFCajaConsorcios;
        caja->SetConexion(&con());
        caja->show();
        return *caja;
    }
    static bool PestaniaVisible(QTabWidget *t, QWidget *p) { return t->isTabVisible(t->indexOf(p)); }
    TFCajaConsorcios *caja = nullptr;
};

TEST_F(CajaConsorciosVentanaBD, VisibilidadSegunLosParametros)
{
    struct Caso {
        bool cierres, diaria, excluidos;
    };
    for (const Caso c : {Caso{true, false, false}, Caso{false, true, true}}) {
        ParametrosEmpresa.habilitarCierreCajaCO = c.cierres;
        ParametrosEmpresa.analizarComoCajaDiara = c.diaria;
        ParametrosEmpresa.verMovimientosExcluidos = c.excluidos;
        auto &v = Abrir();
        EXPECT_EQ(PestaniaVisible(v.PageControl, v.TSCierres), c.cierres);
        EXPECT_EQ(v.ACerrarCaja->isVisible(), c.cierres);
        EXPECT_EQ(v.dtpFechaDesde->date(), c.diaria ? QDate(2025, 3, 5) : QDate(2025, 3, 1));
        EXPECT_EQ(v.dtpFechaHasta->date(), QDate(2025, 3, 5));
        EXPECT_EQ(PestaniaVisible(v.PCMovimientos, v.TSVistaUnificada), !c.excluidos);
        EXPECT_EQ(v.RGVerMovs->isHidden(), !c.excluidos);
        // It opens filtered: formal movements of the period.
        EXPECT_TRUE(v.MovimientosFiltrados());
        EXPECT_TRUE(v.RBFormales->isChecked());
    }
}

// A month of a building's money closed from the window: the filters are
// reset first, caja 0 takes everything (also a payment posted while the
// dialog is open) with zero totals but the pending order, which it leaves
// open; the next closing starts from 0 and waits for approval, which sends
// its orders (that one too) to the expenses and into the closing;
// disapproved and deleted, its rows are open again. A pending order is not
// money paid: it is not counted.
TEST_F(CajaConsorciosVentanaBD, UnMesCerradoAprobadoYReabierto)
{
    PagoUnidad("5000", QDate(2025, 3, 3));
    PagoUnidad("700", QDate(2025, 2, 20)); // last month
    EgresoCO("800");
    GastoExtra("150");
    const int pendienteEnCero = Orden(1, "1000");
    auto &v = Abrir();
    EXPECT_EQ(v.LTotalIngresos->text(), "5.150,00");
    EXPECT_EQ(v.LTotalEgresos->text(), "-800,00");
    EXPECT_EQ(v.LSaldo->text(), "4.350,00");
    EXPECT_TRUE(v.DBGCierres->isHidden());
    EXPECT_FALSE(v.LSinCierres->isHidden());

    int dialogos = 0;
    Modal::Enganchar("TFCierreCajaConsorcios", [&](QDialog &d) {
        ++dialogos;
        auto &c = static_cast<TFCierreCajaConsorcios &>(d);
        EXPECT_TRUE(c.EsInicializacion());
        EXPECT_TRUE(c.ME_NroCierre->isReadOnly());
        EXPECT_EQ(c.ME_NroCierre->text(), "0");
        // The first closing starts the series: it has no start to show.
        EXPECT_EQ(c.LFechaIni->text(), "");
        EXPECT_EQ(c.LHoraIni->text(), "");
        EXPECT_EQ(c.LHoraFin->text(), "17:45");
        EXPECT_EQ(c.LTotalIngresos->text(), "0,00");
        EXPECT_EQ(c.LTotalEgresos->text(), "0,00");
        EXPECT_EQ(c.LSaldo->text(), "0,00");
        // Another desk posts a payment before "Aceptar".
        PagoUnidad("250", QDate(2025, 3, 5));
        c.AAceptarExecute();
        EXPECT_EQ(c.LTotalIngresos->text(), "0,00");
        return c.result();
    });
    // Filtered: the reset is offered once and the closing goes on.
    v.ACerrarCajaExecute();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(Dice("No se puede cerrar la caja con los movimientos filtrados"));
    EXPECT_FALSE(Dice("Por favor intente cerrar la caja nuevamente"));
    EXPECT_FALSE(v.MovimientosFiltrados());
    EXPECT_TRUE(Dice("La caja nro 0 fue cerrada correctamente"));
    EXPECT_FALSE(Dice("Total ingresos:"));
    ASSERT_EQ(v.DM()->qCierresDeCajaConsorcios->CantidadFilas(), 1);
    EXPECT_EQ(v.DM()->qCierresDeCajaConsorcios->Valor("CierreAprobado").toString(), "Aprobado");
    EXPECT_TRUE(v.DM()->qAllMovimientosConsorcios->Vacio());

    // The next month: a pending closing number 3.
    const int orden = Orden(2, "300", 1);
    PagoUnidad("900", QDate(2025, 3, 5));
    v.ProcesarMovimientos();
    Modal::Enganchar("TFCierreCajaConsorcios", [&](QDialog &d) {
        auto &c = static_cast<TFCierreCajaConsorcios &>(d);
        EXPECT_FALSE(c.EsInicializacion());
        EXPECT_EQ(c.ME_NroCierre->text(), "1");
        EXPECT_EQ(c.LSaldoAnterior->text(), "0,00");
        EXPECT_EQ(c.LSaldo->text(), "900,00"); // the pending order paid nothing yet
        c.ME_NroCierre->setText("3");
        c.AAceptarExecute();
        return c.result();
    });
    v.ACerrarCajaExecute();
    ASSERT_EQ(v.DM()->qCierresDeCajaConsorcios->CantidadFilas(), 2);
    v.DM()->qCierresDeCajaConsorcios->Primero();
    EXPECT_EQ(v.DM()->qCierresDeCajaConsorcios->Valor("CierreAprobado").toString(), "Pendiente");
    v.ActualizarAccionesCierre();
    EXPECT_TRUE(v.AAprobarCierre->isEnabled());
    EXPECT_FALSE(v.ADesaprobarCierre->isEnabled());
    EXPECT_TRUE(v.AEliminarCierre->isEnabled());

    // No other closing while this one waits.
    mensajes.clear();
    v.ACerrarCajaExecute();
    EXPECT_TRUE(Dice("pendiente de aprobación"));

    v.AAprobarCierreExecute();
    EXPECT_TRUE(Dice("El cierre de caja fue aprobado correctamente."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", pendienteEnCero}}), 1);
    EXPECT_EQ(v.DM()->qCierresDeCajaConsorcios->Valor("nro").toInt(), 3);
    EXPECT_TRUE(v.ADesaprobarCierre->isEnabled());
    EXPECT_FALSE(v.AEliminarCierre->isEnabled());

    // Its detail, from the list.
    Modal::Enganchar("TFDetallesCierre", [](QDialog &d) {
        auto &c = static_cast<TFDetallesCierre &>(d);
        EXPECT_EQ(c.LNumero->text(), "3");
        EXPECT_EQ(c.LSaldo->text(), "-400,00"); // 900 - 300 - 1 000
        EXPECT_EQ(c.DBGIngresos->Modelo()->rowCount(), 1);
        EXPECT_EQ(c.DBGEgresos->Modelo()->rowCount(), 2);
        EXPECT_TRUE(c.PVerMovs->isHidden());
        return int(QDialog::Rejected);
    });
    v.AVerDetalleCierreExecute();

    v.ADesaprobarCierreExecute();
    EXPECT_TRUE(Dice("El cierre de caja fue desaprobado correctamente."));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CO_Egresos WHERE idOrdenDePago = :o", {{"o", orden}}), 0);
    v.AEliminarCierreExecute();
    EXPECT_EQ(v.DM()->qCierresDeCajaConsorcios->CantidadFilas(), 1);
    v.QuitarFiltros();
    EXPECT_EQ(v.LSaldo->text(), "900,00");
}

// "Cerrar caja" on the window as it opens (the dates considered, which hide
// last month's open payment) is one press: it says why and asks once to
// reset the filter; "Sí" takes every filter off and opens the closing on
// every open movement, last month's too; "No" leaves the cash as it was and
// opens nothing.
TEST_F(CajaConsorciosVentanaBD, CerrarCajaFiltradaPideUnaVezQuitarElFiltroYAbreElCierre)
{
    CierresCajaConsorcios::Cerrar(con(), ctx, 0, QDate(2025, 3, 1), "10:00", UnaClave());
    PagoUnidad("5000", QDate(2025, 3, 3));
    PagoUnidad("700", QDate(2025, 2, 20)); // last month, still open
    auto &v = Abrir();
    ASSERT_EQ(v.LTotalIngresos->text(), "5.000,00");
    QStringList propuestos; // the incomes each closing dialog proposed
    Modal::Enganchar("TFCierreCajaConsorcios", [&](QDialog &d) {
        propuestos << static_cast<TFCierreCajaConsorcios &>(d).LTotalIngresos->text();
        return int(QDialog::Rejected);
    });
    const QStringList pregunta{"No se puede cerrar la caja con los movimientos filtrados",
                               "¿ Desea resetear el filtro aplicado y mostrar todos los movimientos pendientes de "
                               "cierre ?"};
    Responder(ServicioMensajes::No);
    v.ACerrarCajaExecute();
    EXPECT_EQ(Textos(), pregunta);
    EXPECT_TRUE(propuestos.isEmpty());
    EXPECT_TRUE(v.MovimientosFiltrados());
    EXPECT_TRUE(v.RBFormales->isChecked());

    mensajes.clear();
    Responder(ServicioMensajes::Si);
    v.ACerrarCajaExecute();
    EXPECT_EQ(Textos(), pregunta);
    EXPECT_EQ(propuestos, QStringList{"5.700,00"});
    EXPECT_FALSE(v.MovimientosFiltrados());
    EXPECT_EQ(v.LTotalIngresos->text(), "5.700,00");
}

// Only a filter the user can see keeps "Cerrar caja" from closing. An agency
// that does not keep excluded movements has no kind to choose: with the dates
// unticked and every box checked its window is not filtered and the closing
// opens at once on every open movement (an excluded one stored earlier too);
// an unchecked box or the dates still count. Where the agency keeps excluded
// movements, the kind it sees counts until "Ver todos los movimientos".
TEST_F(CajaConsorciosVentanaBD, SoloUnFiltroALaVistaImpideCerrar)
{
    CierresCajaConsorcios::Cerrar(con(), ctx, 0, QDate(2025, 3, 1), "10:00", UnaClave());
    PagoUnidad("5000", QDate(2025, 3, 3));
    PagoUnidad("700", QDate(2025, 2, 20)); // last month, still open
    PagoUnidad("300", QDate(2025, 3, 4), 0, 1); // excluded
    QStringList propuestos;
    Modal::Enganchar("TFCierreCajaConsorcios", [&](QDialog &d) {
        propuestos << static_cast<TFCierreCajaConsorcios &>(d).LTotalIngresos->text();
        return int(QDialog::Rejected);
    });
    struct Caso {
        const char *nombre;
        bool excluidos;
        std::function<void(TFCajaConsorcios &)> filtrar;
        bool filtrada;
    };
    const auto sinFechas = [](TFCajaConsorcios &v) { v.cbConsiderarFechas->setChecked(false); };
    const std::vector<Caso> casos = {
        {"recién abierta sin fechas", false, sinFechas, false},
        {"recién abierta", false, [](TFCajaConsorcios &) {}, true},
        {"sin órdenes de pago",
         false,
         [&](TFCajaConsorcios &v) {
             sinFechas(v);
             v.cbOrdenesDePago->setChecked(false);
         },
         true},
        {"con excluidos, solo formales", true, sinFechas, true},
        {"con excluidos, todos",
         true,
         [&](TFCajaConsorcios &v) {
             sinFechas(v);
             v.RBTodos->setChecked(true);
         },
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ParametrosEmpresa.verMovimientosExcluidos = c.excluidos;
        auto &v = Abrir();
        c.filtrar(v);
        EXPECT_EQ(v.MovimientosFiltrados(), c.filtrada);
        mensajes.clear();
        propuestos.clear();
        Responder(ServicioMensajes::No);
        v.ACerrarCajaExecute();
        EXPECT_EQ(Dice("No se puede cerrar la caja con los movimientos filtrados"), c.filtrada);
        EXPECT_EQ(propuestos, c.filtrada ? QStringList() : QStringList{"6.000,00"});
    }
}

// The window open on the open payments when another desk makes the closing
// that takes them (and approves it), or takes the last closing back
// (disapproves and deletes it, which opens its payments again): "Cerrar
// caja" says so, makes no closing and shows the cash as it is now, whether
// the other desk acted before the click or while the closing dialog was
// open; up to date, the next "Cerrar caja" closes what the window shows.
TEST_F(CajaConsorciosVentanaBD, CerrarCajaConLaVentanaDesactualizadaPorOtroPuesto)
{
    CierresCajaConsorcios::Cerrar(con(), ctx, 0, QDate(2025, 3, 1), "10:00", UnaClave());
    Conexion otra(QStringLiteral("OtroPuesto"));
    otra.Abrir(Perfil(), UsuarioPg());
    const auto cierraYApruebaElOtro = [&](int nro) {
        const auto cierre = CierresCajaConsorcios::Cerrar(otra, ctx, nro, QDate(2025, 3, 5), "16:00", UnaClave());
        CierresCajaConsorcios::Aprobar(otra, ctx, cierre.idCierre);
    };
    const auto desapruebaYEliminaElOtro = [&] {
        const auto ultimo = CierresCajaConsorcios::UltimoCierre(otra, ctx.idEmpresa);
        CierresCajaConsorcios::Desaprobar(otra, ctx, ultimo->idCierre);
        CierresCajaConsorcios::EliminarUltimo(otra, ctx, ultimo->idCierre);
    };
    struct Caso {
        const char *que;
        bool conElDialogoAbierto; // the other desk acts while this desk's dialog is open
        std::function<void()> otroPuesto;
        QString antes; // what the window shows before it
        QString aviso;
        int cierres;      // after it: only the other desk's work
        QString ingresos; // what the window shows then
    };
    const QString antesDelClic = QStringLiteral("desde que se cargó esta caja");
    const QString conElDialogo = QStringLiteral("mientras se preparaba este cierre");
    // Each case pays 100,00 first; a closing taken back opens its payments
    // again (the third case shows the two the second opened: 100 + 100 + 100).
    const QList<Caso> casos = {
        {"el otro cerró el 1", false, [&] { cierraYApruebaElOtro(1); }, "100,00",
         "Otro puesto hizo el cierre de caja nro 1 " + antesDelClic, 2, "0,00"},
        {"el otro eliminó el 1", false, desapruebaYEliminaElOtro, "100,00",
         "Otro puesto eliminó el último cierre de caja " + antesDelClic, 1, "200,00"}, // 100 + 100
        {"el otro cerró el 1 con el diálogo abierto", true, [&] { cierraYApruebaElOtro(1); }, "300,00",
         "Otro puesto hizo el cierre de caja nro 1 " + conElDialogo, 2, "0,00"},
        {"el otro eliminó el 1 con el diálogo abierto", true, desapruebaYEliminaElOtro, "100,00",
         "Otro puesto eliminó el último cierre de caja " + conElDialogo, 1, "400,00"}, // 300 of the 1 + 100
    };
    const Caso *actual = nullptr;
    int dialogos = 0;
    Modal::Enganchar("TFCierreCajaConsorcios", [&](QDialog &d) {
        ++dialogos;
        auto &c = static_cast<TFCierreCajaConsorcios &>(d);
        if (actual && actual->conElDialogoAbierto) {
            actual->otroPuesto();
            // Whatever number this desk asks for: the next after the other desk's.
            c.ME_NroCierre->setText("2");
        }
        c.AAceptarExecute();
        return c.result();
    });
    auto &v = Abrir();
    v.QuitarFiltros();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        PagoUnidad("100", QDate(2025, 3, 5));
        v.ProcesarTodo();
        ASSERT_EQ(v.LTotalIngresos->text(), c.antes);
        actual = &c;
        if (!c.conElDialogoAbierto)
            c.otroPuesto();
        mensajes.clear();
        reportes.clear();
        dialogos = 0;
        v.ACerrarCajaExecute();
        EXPECT_EQ(dialogos, c.conElDialogoAbierto ? 1 : 0);
        const QString avisos = Textos().join('\n');
        EXPECT_TRUE(avisos.contains(c.aviso)) << avisos.toStdString();
        EXPECT_TRUE(avisos.contains("No se cerró nada: la caja se vuelve a cargar")) << avisos.toStdString();
        EXPECT_FALSE(avisos.contains("fue cerrada correctamente")) << avisos.toStdString();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios"), c.cierres);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CierresDeCajaConsorcios WHERE nro > 0 AND totalIngresos = 0 "
                         "AND totalEgresos = 0"),
                  0);
        EXPECT_EQ(v.LTotalIngresos->text(), c.ingresos);
        EXPECT_EQ(v.DM()->qCierresDeCajaConsorcios->CantidadFilas(), c.cierres);
    }

    actual = nullptr;
    mensajes.clear();
    dialogos = 0;
    v.ACerrarCajaExecute();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(Dice("La caja nro 1 fue cerrada correctamente"));
    const auto cierre = CierresCajaConsorcios::UltimoCierre(con(), idEmpresa);
    ASSERT_TRUE(cierre);
    EXPECT_EQ(cierre->nro, 1);
    EXPECT_EQ(cierre->totalIngresos, Pesos("400"));
}

// The inclusion boxes by their names; only approved payment orders are money
// paid; an expense of the reserve fund alone is no movement of the cash
// (never an income of 0,00).
TEST_F(CajaConsorciosVentanaBD, CajasDeInclusionYLoQueCuenta)
{
    PagoUnidad("5000", QDate(2025, 3, 3));
    Orden(1, "1500");                                          // pending
    Orden(2, "400", 0, QVariant(), OrdenesDePago::Aprobada); // approved
    EgresoCO("0", "250");                                      // the reserve fund alone
    GastoExtra("150");
    auto &v = Abrir();
    EXPECT_EQ(v.cbLiquidaciones->text(), "Cobros de Liquidaciones");
    EXPECT_EQ(v.cbEntradasSalidas->text(), "Entradas y Salidas");
    EXPECT_EQ(v.cbOrdenesDePago->text(), "Ordenes de pago aprobadas");
    EXPECT_EQ(v.LTotalIngresos->text(), "5.150,00");
    EXPECT_EQ(v.LTotalEgresos->text(), "-400,00");
    EXPECT_EQ(v.DM()->CDS_AllMovs_Entradas->CantidadFilas(), 2);
    EXPECT_EQ(v.DM()->CDS_AllMovs_Salidas->CantidadFilas(), 1);

    v.cbOrdenesDePago->setChecked(false);
    v.AAplicarFiltrosExecute();
    EXPECT_EQ(v.LTotalIngresos->text(), "5.150,00");
    EXPECT_EQ(v.LTotalEgresos->text(), "0,00");
    v.cbOrdenesDePago->setChecked(true);
    v.cbEntradasSalidas->setChecked(false);
    v.AAplicarFiltrosExecute();
    EXPECT_EQ(v.LTotalIngresos->text(), "5.000,00");
    EXPECT_EQ(v.LTotalEgresos->text(), "-400,00");
}

TEST_F(CajaConsorciosVentanaBD, ExportaLaVistaAUnaPlanilla)
{
    PagoUnidad("5000", QDate(2025, 3, 3));
    GastoExtra("-40");
    auto &v = Abrir();
    const QString ruta = QDir(Raiz()).filePath("caja.xls");
    ServicioArchivos::Reemplazar(std::make_unique<GuardarPlanillaEn>(ruta));
    v.AExportarExecute();
    LectorXLS xls;
    ASSERT_TRUE(xls.Leer(ruta));
    EXPECT_TRUE(xls.Texto(1, 1).startsWith("Movimientos de caja consorcios del 01/03/2025 al 05/03/2025"));
    EXPECT_EQ(xls.Texto(3, 3), "Movimiento");
    QStringList movimientos{xls.Texto(3, 4), xls.Texto(3, 5)};
    movimientos.sort();
    EXPECT_EQ(movimientos, (QStringList{"Cobro Liquidación ", "Movimiento extra"}));
}

} // namespace
