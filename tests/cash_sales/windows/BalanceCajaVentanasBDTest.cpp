// The balance tabs of the general cash book: which tabs the agency's options
// and the group's rights show, the totals and charts, the detail, the fee
// division with its withdrawal, the business units and their adjustments,
// and "Recalcular Caja".
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/EsperarHasta.h"
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/windows/PanelFlotante.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/engine/UnidadesDeNegocio.h"
#include "cash_sales/windows/CajaGeneral.h"
#include "cash_sales/windows/EntradaSalidaABM.h"
#include "cash_sales/windows/VentanasBalance.h"
#include "collections/interface/RegistroCobranzas.h"
#include "plataforma/Dataset.h"
#include "plataforma/ui/VistaPrevia.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QSet>
#include <QValueAxis>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The contract's payments console as the cash window sees it: it says the
// contract changed when `cambios` is set.
class ConsolaDePagosDePrueba : public QDialog, public ITFPagosAlquiler
{
public:
    explicit ConsolaDePagosDePrueba(QWidget *padre) : QDialog(padre) {}
    static inline int contrato = 0;
    static inline bool cambios = false;
    void Inicializar(int idAlquiler) override { contrato = idAlquiler; }
    bool HuboCambios() const override { return cambios; }
    void EliminarContrato() override {}
    void MostrarAlarmas() override {}
};

class BalanceVentanasBD : public CajaVentanasBD
{
protected:
    void SetUp() override
    {
        CajaVentanasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.verCGBalance = true;
        UsuarioActual.permiteAlta = UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = true;
        // May: 10 000 at 8 % (800) and a fee of 1 200; an expense entity's exit of 600.
        const int pago = PagoCaja("10000", 1, 0, QDate(2024, 5, 3));
        con().Modificar("UPDATE PagosAlquilerEnc SET montoAlquilerCobrado = 100000000, porcComisionInmo = 80000, "
                        "idEmpresa = :e WHERE idPago = :p",
                        {{"e", idEmpresa}, {"p", pago}});
        GastoCaja("1200", QDate(2024, 5, 4), QVariant(), 1);
        gastos = EntidadCaja("Gastos generales");
        con().Modificar("UPDATE EntidadesRecaudadoras SET restaComoSalida = 1 WHERE idRecaudadora = :r", {{"r", gastos}});
        EntradaSalidaCaja("S", "600", gastos, QDate(2024, 5, 6), "Luz");
    }
    void TearDown() override
    {
        delete caja;
        ParametrosEmpresa = TParametros();
        UsuarioActual.verBalanceCaja = UsuarioActual.verBalanceUnidadesDeNegocio = false;
        CajaVentanasBD::TearDown();
    }
    TFCajaGeneral &Abrir()
    {
        delete caja;
        caja = new TFCajaGeneral;
        caja->SetConexion(&con());
        caja->show();
        return *caja;
    }
    // The texts of the pages a print shows in its preview.
    static QStringList TextosImpresos(const std::function<void()> &imprimir)
    {
        QStringList textos;
        Modal::Enganchar("VistaPrevia", [&](QDialog &d) {
            for (const auto &pagina : static_cast<VistaPrevia &>(d).Paginas())
                textos << pagina.Textos();
            return int(QDialog::Rejected);
        });
        imprimir();
        Modal::Desenganchar("VistaPrevia");
        return textos;
    }
    bool Visible(QTabWidget *t, QWidget *pagina) { return t->isTabVisible(t->indexOf(pagina)); }
    static QList<double> Valores(QChartView *v, int serie)
    {
        QList<double> r;
        const auto series = v->chart()->series();
        if (series.isEmpty())
            return r;
        auto *barras = qobject_cast<QBarSeries *>(series.first());
        if (!barras || serie >= barras->count())
            return r;
        QBarSet *s = barras->barSets().at(serie);
        for (int i = 0; i < s->count(); ++i)
            r << s->at(i);
        return r;
    }
    TFCajaGeneral *caja = nullptr;
    int gastos = 0;
};

// The tabs the options and the rights show.
TEST_F(BalanceVentanasBD, PestaniasSegunOpcionesYDerechos)
{
    struct Caso {
        const char *nombre;
        bool verBalance, restringir, verRestringido, unidades, verUnidades;
        bool balanceVisible, unidadesVisible, balancePrimero;
    };
    const Caso casos[] = {
        {"sin balance", false, false, false, false, false, false, false, false},
        {"con balance", true, false, false, false, false, true, false, false},
        {"restringido sin derecho", true, true, false, false, false, false, false, false},
        {"restringido con derecho", true, true, true, false, false, true, false, true},
        {"unidades sin derecho", true, false, false, true, false, false, false, false},
        {"unidades con derecho", true, false, false, true, true, false, true, false},
    };
    for (const Caso &c : casos) {
        ParametrosEmpresa.verCGBalance = c.verBalance;
        ParametrosEmpresa.restringirBalanceCaja = c.restringir;
        UsuarioActual.verBalanceCaja = c.verRestringido;
        ParametrosEmpresa.usaUnidadesDeNegocio = c.unidades;
        UsuarioActual.verBalanceUnidadesDeNegocio = c.verUnidades;
        auto &v = Abrir();
        EXPECT_EQ(Visible(v.PageControl, v.TSBalance), c.balanceVisible) << c.nombre;
        EXPECT_EQ(Visible(v.PageControl, v.TSUnidadesNegocio), c.unidadesVisible) << c.nombre;
        if (c.balancePrimero) {
            EXPECT_EQ(v.PageControl->indexOf(v.TSBalance), 0) << c.nombre;
            EXPECT_EQ(v.PageControl->currentWidget(), v.TSBalance) << c.nombre;
        }
    }
    // The fee division shows its button and hides the monthly views; the
    // deposits option shows its box and opens on the balance.
    ParametrosEmpresa = TParametros();
    ParametrosEmpresa.verCGBalance = true;
    ParametrosEmpresa.usaDivisionHonorarios = true;
    ParametrosEmpresa.balanceCajaConFiltroDepositos = true;
    auto &v = Abrir();
    EXPECT_TRUE(v.TSBalance->BDivisionHonorarios->isVisibleTo(v.TSBalance));
    EXPECT_TRUE(v.TSBalance->CBDepositos->isVisibleTo(v.TSBalance));
    EXPECT_FALSE(Visible(v.TSBalance->PCBalance, v.TSBalance->TSResumenMensual));
    EXPECT_FALSE(Visible(v.TSBalance->PCBalance, v.TSBalance->TSEvolucion));
    EXPECT_EQ(v.PageControl->currentWidget(), v.TSBalance);
}

// The balance of the month, its charts, the detail and the print.
TEST_F(BalanceVentanasBD, BalanceGraficosYDetalle)
{
    ParametrosEmpresa.balanceCajaConFiltroDepositos = true;
    auto &v = Abrir();
    TFPanelBalanceCaja &b = *v.TSBalance;
    EXPECT_EQ(b.LTotalIngresos->text(), "2.000,00"); // 800 + 1 200
    EXPECT_EQ(b.LTotalEgresos->text(), "-600,00");
    EXPECT_EQ(b.LSaldo->text(), "1.400,00");
    EXPECT_EQ(b.LResumenIngresos->text(), "2.000,00");
    EXPECT_EQ(Valores(b.GraficoMensual, 0), (QList<double>{2000}));
    EXPECT_EQ(Valores(b.GraficoMensual, 1), (QList<double>{600})); // the chart's expenses are positive
    EXPECT_EQ(Valores(b.GraficoMensual, 2), (QList<double>{1400}));
    EXPECT_EQ(Valores(b.GraficoEvolucion, 0), (QList<double>{1400}));
    EXPECT_FALSE(b.GraficoEvolucion->chart()->legend()->isVisible());

    // A period of three months gives three bars.
    b.dtpDesde->setDate(QDate(2024, 3, 15));
    b.BAnalizar->click();
    EXPECT_EQ(Valores(b.GraficoMensual, 0).size(), 3);

    bool detalle = false;
    Modal::Enganchar("TFDetalleBalance", [&](QDialog &d) {
        auto &det = dynamic_cast<TFDetalleBalance &>(d);
        EXPECT_EQ(det.DBLEntrada->currentText(), "Total Administración");
        EXPECT_EQ(det.LTotalEntradas->text(), "800,00");
        EXPECT_EQ(det.LTotalSalidas->text(), "-600,00");
        // Another concept: its detail and total follow.
        det.DBLEntrada->SetKeyValue(9998);
        emit det.DBLEntrada->ClaveElegida(9998);
        EXPECT_EQ(det.LTotalEntradas->text(), "1.200,00");
        detalle = true;
        return int(QDialog::Rejected);
    });
    b.AVerDetallesExecute(true);
    EXPECT_TRUE(detalle);

    // The print: both sides' rows, the totals as shown and the period; the
    // deposits note only when the balance included them.
    b.dtpDesde->setDate(QDate(2024, 5, 1));
    b.BAnalizar->click();
    QStringList impreso = TextosImpresos([&] { b.AImprimirBalanceExecute(); });
    for (const char *t : {"Balance de caja", "Ingresos", "Total Administración", "800,00", "Total Honorarios",
                          "1.200,00", "Egresos", "Gastos generales", "-600,00", "2.000,00", "1.400,00",
                          "Desde 01/05/2024 -- Hasta 08/05/2024", "Incluye depósitos en banco"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t;
    b.CBDepositos->setChecked(false); // analyses again
    impreso = TextosImpresos([&] { b.AImprimirBalanceExecute(); });
    EXPECT_TRUE(impreso.contains("1.400,00"));
    EXPECT_FALSE(impreso.contains(QString::fromUtf8("Incluye depósitos en banco")));
}

// A period without movements draws its charts empty, without a warning of an
// invalid axis range.
TEST_F(BalanceVentanasBD, GraficosSinDatosSeDibujanVacios)
{
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
        avisos << m;
    });
    auto &v = Abrir();
    TFPanelBalanceCaja &b = *v.TSBalance;
    b.dtpDesde->setDate(QDate(2020, 1, 1));
    b.dtpHasta->setDate(QDate(2020, 1, 31));
    b.BAnalizar->click();
    for (QChartView *grafico : {b.GraficoMensual, b.GraficoEvolucion}) {
        grafico->resize(400, 300);
        grafico->grab();
        for (QAbstractAxis *eje : grafico->chart()->axes(Qt::Vertical)) {
            auto *valores = qobject_cast<QValueAxis *>(eje);
            ASSERT_TRUE(valores);
            EXPECT_TRUE(std::isfinite(valores->min()) && std::isfinite(valores->max()));
            EXPECT_LT(valores->min(), valores->max());
            // The value axis's marks, as its label format writes them: none repeated.
            QStringList marcas;
            for (int i = 0; i < valores->tickCount(); ++i) {
                const double v =
                    valores->min() + (valores->max() - valores->min()) * i / std::max(1, valores->tickCount() - 1);
                marcas << QString::asprintf(valores->labelFormat().toLatin1().constData(), v);
            }
            EXPECT_EQ(QSet<QString>(marcas.begin(), marcas.end()).size(), marcas.size())
                << marcas.join(", ").toStdString();
        }
        for (double valor : Valores(grafico, 0))
            EXPECT_EQ(valor, 0);
    }
    qInstallMessageHandler(anterior);
    for (const QString &a : avisos)
        EXPECT_FALSE(a.contains("invalid range") || a.contains("nan")) << a.toStdString();
}

// The fee division with the half of the administration, and a withdrawal.
TEST_F(BalanceVentanasBD, DivisionDeHonorariosYRetiroDeFondo)
{
    auto socio = [&](const QString &nombre, const char *porcentaje) {
        const int id = EntidadCaja(nombre);
        con().Modificar("UPDATE EntidadesRecaudadoras SET divideGanancias = 1, porcentajeGanancias = :p "
                        "WHERE idRecaudadora = :r",
                        {{"p", Dinero(porcentaje)}, {"r", id}});
        return id;
    };
    const int a = socio("Socio A", "50");
    socio("Socio B", "30");
    socio("Socio C", "20");
    ParametrosEmpresa.usaDivisionHonorarios = true;
    ParametrosEmpresa.recaudadoraMitadComisiones = a;
    auto &v = Abrir();
    TFDMCaja &dm = *v.DM();
    ASSERT_EQ(dm.qDivisionHonorarios->CantidadFilas(), 3);
    // Saldo 1 400: A takes half of the 800 of administration; B and C share the other 1 000 as 30 to 20.
    auto honorarios = [&](int i) { return Importe::DesdeVariant(dm.qDivisionHonorarios->Valor(i, "Honorarios")); };
    EXPECT_EQ(honorarios(0), Pesos("400"));
    EXPECT_EQ(honorarios(1), Pesos("600"));
    EXPECT_EQ(honorarios(2), Pesos("400"));

    Modal::Enganchar("TFDivisionHonorarios", [&](QDialog &d) {
        auto &division = dynamic_cast<TFDivisionHonorarios &>(d);
        EXPECT_EQ(division.LTotal->text(), "1.400,00");
        EXPECT_TRUE(division.LReglaMitad->isVisibleTo(&division));
        EXPECT_TRUE(division.LReglaMitad->text().startsWith("Socio A recibe la mitad"));
        Modal::Enganchar("TFEntradaSalidaABM", [](QDialog &e) {
            auto &editor = dynamic_cast<TFEntradaSalidaABM &>(e);
            EXPECT_TRUE(editor.rbSalida->isChecked());
            EXPECT_EQ(editor.MConcepto->toPlainText(), "Retiro de Fondo");
            EXPECT_EQ(editor.FEMonto->GetImporte(), Pesos("400"));
            editor.FEMonto->SetImporte(Pesos("150"));
            editor.AAceptarExecute();
            return editor.result();
        });
        division.ARetirarFondoExecute();
        return int(QDialog::Rejected);
    });
    v.TSBalance->ADivisionHonorariosExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Retiro de Fondo' AND Movimiento = 'S' "
                     "AND Monto = 1500000"),
              1);
    // The withdrawal is the partner's discount; it is not an expense of the balance.
    ASSERT_TRUE(dm.qDivisionHonorarios->Localizar("idRecaudadora", a));
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Descuento")), -Pesos("150"));
    EXPECT_EQ(Importe::DesdeVariant(dm.qDivisionHonorarios->Valor("Saldo")), Pesos("250"));
    EXPECT_EQ(dm.TotalSalidasBalance(), -Pesos("600"));
}

// A partner entity that counts as income and divides profit at 50 % holds a
// quote counted in cash of 50 000,25 in June. "División de Honorarios"
// shows its share; "Retirar Fondo" of exactly that share leaves the control
// panel's totals and the division's Total as they were, and the partner's
// Saldo at 0,00: the withdrawal counts once, as its Descuento.
TEST_F(BalanceVentanasBD, RetiroDeLaParteDelSocioQueSumaComoEntrada)
{
    Reloj::Fijar(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
    const int socio = EntidadCaja("Caja socio");
    con().Modificar("UPDATE EntidadesRecaudadoras SET sumaComoEntrada = 1, divideGanancias = 1, "
                    "porcentajeGanancias = :p WHERE idRecaudadora = :r",
                    {{"p", Dinero("50")}, {"r", socio}});
    con().Modificar("UPDATE Presupuestos SET idRecaudadora = :r WHERE idPresupuesto = :p",
                    {{"r", socio}, {"p", PresupuestoCaja("50000.25", 1, QDate(2024, 6, 10))}});
    ParametrosEmpresa.usaDivisionHonorarios = true;
    auto &v = Abrir();
    TFPanelBalanceCaja &panel = *v.TSBalance;
    // June alone: the fixture's May movements stay out.
    panel.dtpDesde->setDate(QDate(2024, 6, 1));
    panel.dtpHasta->setDate(QDate(2024, 6, 30));
    panel.BAnalizar->click();
    const auto totales = [&] {
        return QStringList{panel.LTotalIngresos->text(), panel.LTotalEgresos->text(), panel.LSaldo->text()};
    };
    EXPECT_EQ(totales(), QStringList({"50.000,25", "0,00", "50.000,25"}));

    // The division's cells: Total, then Ganancia, Descuentos and Saldo.
    const auto division = [](TFDivisionHonorarios &d) {
        DatasetModelo *m = d.DBGDivision->Modelo();
        QStringList r{d.LTotal->text()};
        EXPECT_EQ(m->rowCount(), 1);
        for (const char *campo : {"Honorarios", "Descuento", "Saldo"})
            r << m->Texto(0, m->ColumnaDeCampo(QString::fromLatin1(campo)));
        return r;
    };
    QStringList antes, despues;
    Modal::Enganchar("TFDivisionHonorarios", [&](QDialog &d) {
        auto &div = dynamic_cast<TFDivisionHonorarios &>(d);
        // 50 000,25 × 50 % = 25 000,125 → 25 000,13
        antes = division(div);
        Modal::Enganchar("TFEntradaSalidaABM", [](QDialog &e) {
            auto &editor = dynamic_cast<TFEntradaSalidaABM &>(e);
            EXPECT_TRUE(editor.rbSalida->isChecked());
            EXPECT_EQ(editor.FEMonto->GetImporte(), Pesos("25000.13"));
            editor.AAceptarExecute();
            return editor.result();
        });
        div.BRetirarFondo->click();
        Modal::Desenganchar("TFEntradaSalidaABM");
        despues = division(div);
        return int(QDialog::Rejected);
    });
    panel.BDivisionHonorarios->click();
    Modal::Desenganchar("TFDivisionHonorarios");
    EXPECT_EQ(antes, QStringList({"50.000,25", "25.000,13", "", "25.000,13"}));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM ENTRADA_SALIDA WHERE Concepto = 'Retiro de Fondo' AND "
                            "Movimiento = 'S' AND Monto = 250001300 AND idRecaudadora = :r",
                            {{"r", socio}})
                  .toInt(),
              1);
    // 25 000,13 − 25 000,13 = 0,00
    EXPECT_EQ(despues, QStringList({"50.000,25", "25.000,13", "-25.000,13", "0,00"}));
    panel.BAnalizar->click();
    EXPECT_EQ(totales(), QStringList({"50.000,25", "0,00", "50.000,25"}));
}

// The business units: the analysis on opening, an adjustment added in the
// panel (its total shown, not enforced) and deleted.
TEST_F(BalanceVentanasBD, UnidadesDeNegocioYAjustes)
{
    ParametrosEmpresa.usaUnidadesDeNegocio = true;
    UsuarioActual.verBalanceUnidadesDeNegocio = true;
    ParametrosEmpresa.recaudadoraUnidadGF = gastos;
    auto &v = Abrir();
    TFPanelUnidadesNegocio &u = *v.TSUnidadesNegocio;
    EXPECT_EQ(u.DBLUnidad->KeyValue().toInt(), -1);
    // Administration 800, letting 1 200; the exit of 600 spread 44/26/18/12.
    EXPECT_EQ(u.TotalIngresos(), Pesos("2000"));
    EXPECT_EQ(u.TotalEgresos(), -Pesos("600"));
    EXPECT_EQ(u.Margen(), Pesos("1400"));
    EXPECT_EQ(Valores(u.GraficoUnidades, 1), (QList<double>{264, 156, 108, 72}));
    EXPECT_EQ(Valores(u.GraficoUnidades, 0), (QList<double>{800, 1200, 0, 0}));

    // The balance print by unit: each unit's row, the spread expenses and the totals as shown.
    const QStringList impreso = TextosImpresos([&] { u.AImprimirBalanceExecute(); });
    for (const char *t : {"Administración", "Locación", "Egresos", "-600,00", "264,00", "536,00", "2.000,00",
                          "1.400,00"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t;

    u.AAgregarAjusteExecute();
    EXPECT_TRUE(u.PAjuste->isVisibleTo(&u));
    EXPECT_EQ(u.LTotalPorcentaje->text(), "100,00");
    u.dtpAjusteDesde->setDate(QDate(2024, 5, 1));
    u.FEPorcentajes[0]->SetImporte(Pesos("40"));
    u.FEPorcentajes[1]->SetImporte(Pesos("20"));
    u.FEPorcentajes[2]->SetImporte(Pesos("20"));
    u.FEPorcentajes[3]->SetImporte(Pesos("10"));
    EXPECT_EQ(u.LTotalPorcentaje->text(), "90,00");
    u.AAceptarAjusteExecute();
    EXPECT_FALSE(u.PAjuste->isVisibleTo(&u));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AjustesUnidadDeNegocios"), 1);
    EXPECT_EQ(Valores(u.GraficoUnidades, 1), (QList<double>{240, 120, 120, 60}));

    respuesta = ServicioMensajes::Si;
    u.AEliminarAjusteExecute();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM AjustesUnidadDeNegocios"), 0);
    EXPECT_EQ(Valores(u.GraficoUnidades, 1), (QList<double>{264, 156, 108, 72}));
}

// "Analizar período" runs under the tab's gauge: its four steps in order,
// shown while they run, gone at the end. Losing the database halfway shows
// the error with the gauge already gone and leaves the figures as they were.
TEST_F(BalanceVentanasBD, IndicadorDeProgresoDelAnalisis)
{
    auto &v = Abrir();
    TFPanelBalanceCaja &b = *v.TSBalance;
    v.PageControl->setCurrentWidget(&b);
    EXPECT_TRUE(b.PProcesando->isHidden());
    QList<int> pasos;
    QList<bool> visibles;
    std::function<void(int)> alAvanzar;
    QObject::connect(b.gProgreso, &QProgressBar::valueChanged, &b, [&](int valor) {
        pasos << valor;
        visibles << b.PProcesando->isVisible();
        if (alAvanzar)
            alAvanzar(valor);
    });
    b.BAnalizar->click();
    EXPECT_EQ(pasos, (QList<int>{25, 50, 75, 100, 0}));
    EXPECT_EQ(visibles, (QList<bool>{true, true, true, true, false}));
    EXPECT_TRUE(b.PProcesando->isHidden());
    EXPECT_EQ(b.LTotalIngresos->text(), "2.000,00");

    Conexion perdida(QStringLiteral("balance_perdida"));
    alAvanzar = [&](int valor) {
        if (valor == 50) // the totals are shown: the monthly summary cannot be read
            v.DM()->SetConexion(&perdida);
    };
    QList<bool> alMostrarError;
    VigilarAlMostrarMensajes(b.PProcesando, &alMostrarError);
    pasos.clear();
    b.BAnalizar->click();
    v.DM()->SetConexion(&con());
    EXPECT_EQ(pasos, (QList<int>{25, 50, 0}));
    EXPECT_EQ(alMostrarError, (QList<bool>{false}));
    EXPECT_TRUE(Textos().contains("Ocurrió un error al cargar sus alquileres:"));
    EXPECT_TRUE(b.PProcesando->isHidden());
    EXPECT_EQ(b.LTotalIngresos->text(), "2.000,00");
}

// A change made in the contract's payments console, opened from its
// movement, reaches the profit balance as well as the movements.
TEST_F(BalanceVentanasBD, CambiosDeLaConsolaDePagosLleganAlBalance)
{
    RegistroVentanas::RegistrarClase<ConsolaDePagosDePrueba>(QString::fromLatin1(Ventanas::TFPagosAlquiler));
    ConsolaDePagosDePrueba::cambios = true;
    auto &v = Abrir();
    TFPanelBalanceCaja &b = *v.TSBalance;
    EXPECT_EQ(b.LTotalIngresos->text(), "2.000,00");
    const Importe ingresos = v.TotalIngresos();
    // In the console the tenant pays a fee of 300.
    Modal::Enganchar("QDialog", [&](QDialog &) {
        GastoCaja("300", QDate(2024, 5, 7), QVariant(), 1);
        return int(QDialog::Accepted);
    });
    Dataset &movimientos = *v.DM()->qAllMovimientos;
    ASSERT_TRUE(movimientos.Localizar("TipoMovimeinto", MovimientosCaja::PagoAlquiler));
    v.AVerDetalleMovimiento->trigger();
    EXPECT_EQ(ConsolaDePagosDePrueba::contrato, ContratoCaja());
    EXPECT_EQ(b.LTotalIngresos->text(), "2.300,00");
    EXPECT_EQ(b.LSaldo->text(), "1.700,00");
    EXPECT_EQ(b.LResumenIngresos->text(), "2.300,00");
    EXPECT_EQ(v.TotalIngresos(), ingresos + Pesos("300"));

    // A console that changed nothing leaves everything as it was.
    ConsolaDePagosDePrueba::cambios = false;
    Modal::Enganchar("QDialog", [](QDialog &) { return int(QDialog::Rejected); });
    GastoCaja("50", QDate(2024, 5, 7), QVariant(), 1);
    v.AVerDetalleMovimiento->trigger();
    EXPECT_EQ(b.LTotalIngresos->text(), "2.300,00");
}

// An adjustment of 50/20/20/10 over expenses of 161 584,08: the units'
// expense column and margin column, as the grid shows them, add up to
// "Total Egresos:" and "Margen:".
TEST_F(BalanceVentanasBD, UnidadesDeNegocioSumanComoSeMuestran)
{
    ParametrosEmpresa.usaUnidadesDeNegocio = true;
    UsuarioActual.verBalanceUnidadesDeNegocio = true;
    ParametrosEmpresa.recaudadoraUnidadGF = gastos;
    EntradaSalidaCaja("S", "160984.08", gastos, QDate(2024, 5, 7), "Obra");
    UnidadesDeNegocio::AgregarAjuste(
        con(), ContextoDeTrabajo::Actual(),
        {0, QDate(2024, 5, 1), QDate(2024, 5, 31), {Pesos("50"), Pesos("20"), Pesos("20"), Pesos("10")}}, UnaClave());
    auto &v = Abrir();
    TFPanelUnidadesNegocio &u = *v.TSUnidadesNegocio;
    const Dataset &b = *v.DM()->CDS_Balance_UN;
    ASSERT_EQ(b.CantidadFilas(), 5);
    Importe egresos, margen;
    for (int i = 0; i < 4; ++i) {
        egresos += Importe::DesdeVariant(b.Valor(i, "TotalEgresos")).Redondear(2, ModoRedondeo::MitadLejosDeCero);
        margen += Importe::DesdeVariant(b.Valor(i, "Margen")).Redondear(2, ModoRedondeo::MitadLejosDeCero);
    }
    EXPECT_EQ(u.LTotalEgresos->text(), "-161.584,08");
    EXPECT_EQ(FormatearImporte(-egresos, 2), u.LTotalEgresos->text());
    EXPECT_EQ(u.LMargen->text(), "-159.584,08");
    EXPECT_EQ(FormatearImporte(margen, 2), u.LMargen->text());
}

TEST_F(BalanceVentanasBD, RecalcularCaja)
{
    auto &v = Abrir();
    EntradaSalidaCaja("E", "50", QVariant(), QDate(2024, 5, 7));
    v.TSBalance->BRecalcularCaja->click();
    EXPECT_TRUE(Textos().contains("Se recalcularon los valores de caja"));
    EXPECT_EQ(v.TotalIngresos(), Pesos("10050") + Pesos("1200"));
}

// The business-unit chart with amounts of seven digits, in the window as
// it opens: no text of the chart (values over the bars, the units' names,
// the legend) runs into another, and no name is cut.
TEST_F(BalanceVentanasBD, GraficoDeUnidadesSinTextosQueSeTapenNiCortados)
{
    ParametrosEmpresa.usaUnidadesDeNegocio = true;
    UsuarioActual.verBalanceUnidadesDeNegocio = true;
    ParametrosEmpresa.recaudadoraUnidadGF = gastos;
    // Letting's income and its share of the expenses of about the same
    // height, side by side.
    GastoCaja("1874159.20", QDate(2024, 5, 4), QVariant(), 1);
    EntradaSalidaCaja("S", "7212000", gastos, QDate(2024, 5, 6), "Sueldos");
    auto &v = Abrir();
    TFPanelUnidadesNegocio &u = *v.TSUnidadesNegocio;
    v.PageControl->setCurrentWidget(&u);
    u.PCUnidades->setCurrentWidget(u.TSGraficoUnidades);
    // The chart's texts, once it has laid them out in the room it has.
    QList<QGraphicsTextItem *> textos;
    const auto cortado = [](const QGraphicsTextItem *t) {
        return t->toPlainText().contains(QStringLiteral("...")) || t->toPlainText().contains(QChar(0x2026));
    };
    const auto leerTextos = [&] {
        textos.clear();
        for (QGraphicsItem *item : u.GraficoUnidades->chart()->scene()->items())
            if (auto *t = dynamic_cast<QGraphicsTextItem *>(item); t && t->isVisible() && !t->toPlainText().isEmpty())
                textos << t;
        return textos.size() >= 4 * 3 + 4 && std::none_of(textos.cbegin(), textos.cend(), cortado);
    };
    EsperarHasta(leerTextos);
    ASSERT_GE(textos.size(), 4 * 3 + 4);
    for (QGraphicsTextItem *t : textos)
        EXPECT_FALSE(cortado(t)) << t->toPlainText().toStdString() << " is cut";
    for (int i = 0; i < textos.size(); ++i)
        for (int j = i + 1; j < textos.size(); ++j) {
            // The texts' ink, without the item's own margins.
            auto tinta = [](QGraphicsTextItem *t) {
                const qreal m = t->document()->documentMargin();
                return t->mapRectToScene(t->boundingRect().adjusted(m, m, -m, -m));
            };
            EXPECT_FALSE(tinta(textos[i]).intersects(tinta(textos[j])))
                << textos[i]->toPlainText().toStdString() << " runs into " << textos[j]->toPlainText().toStdString();
        }
}

}
