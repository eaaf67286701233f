// The rental cash window opened through the window registry, processed for
// a period, with a bad period refused and the summary print.
#include "cash_sales/ApoyoVentanasCaja.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "cash_sales/engine/DMCaja.h"
#include "cash_sales/interface/RegistroCaja.h"
#include "cash_sales/prints/ImpresionesCaja.h"
#include "cash_sales/windows/CajaAlquileres.h"
#include "cash_sales/windows/VentanasCaja.h"
#include "plataforma/Dataset.h"

#include <QAction>
#include <QDateEdit>
#include <QTabWidget>
#include <memory>

namespace {

class CajaAlquileresVentanaBD : public CajaVentanasBD
{
};

TEST_F(CajaAlquileresVentanaBD, ProcesaElPeriodoYRechazaUnPeriodoAlReves)
{
    const int pago = PagoCaja("1000");
    PagoACuentaCaja(pago, "250");
    LiquidacionCaja("400"); // no currency recorded: the local one
    RegistrarVentanasCaja();
    std::unique_ptr<QWidget> w(RegistroVentanas::Crear(QString::fromLatin1(Ventanas::TFCajaAlquileres), nullptr));
    auto *v = qobject_cast<TFCajaAlquileres *>(w.get());
    ASSERT_NE(v, nullptr);
    v->SetConexion(&con());
    v->show();
    EXPECT_EQ(v->windowTitle(), "Caja Alquileres");
    // Opened on the current month up to today (8 May): the settlement of the 9th is not in it yet.
    EXPECT_EQ(v->DBSGPagosInquilinos->model()->rowCount(), 2);
    EXPECT_EQ(v->DBSGLiquidaciones->model()->rowCount(), 0);

    v->dtpFechaHasta->setDate(QDate(2024, 5, 31));
    EXPECT_EQ(v->DBSGLiquidaciones->model()->rowCount(), 1);
    const Dataset &neto = *v->DM()->qTotalesLiquidacion;
    ASSERT_EQ(neto.CantidadFilas(), 1);
    EXPECT_EQ(neto.Valor(0, "Moneda").toString(), "Pesos");
    EXPECT_EQ(Importe::DesdeVariant(neto.Valor(0, "Total")), Pesos("850"));
    EXPECT_EQ(v->DBSGTotalesLiquidacion->model()->rowCount(), 1);
    EXPECT_EQ(v->PCPaginas->count(), 7);

    // A period that ends before it starts is refused and the lists stay.
    v->dtpFechaDesde->setDate(QDate(2024, 6, 1));
    EXPECT_TRUE(Textos().contains("La fecha desde no puede ser posterior a la fecha hasta.")) << Textos().join("|").toStdString();
    EXPECT_EQ(v->DBSGPagosInquilinos->model()->rowCount(), 2);

    TFImpresionCajaAlquileres impresion(*v->DM()->qPagosInquilinos);
    impresion.SetRecaudadora("-- Generalizado --");
    QList<QVariantList> filas;
    filas.append({neto.Valor(0, "Moneda"), neto.Valor(0, "Total")});
    impresion.SetResumen({{"CAJA CON LIQUIDACIONES", filas}});
    QStringList textos;
    for (const auto &p : impresion.Maquetar())
        textos << p.Textos();
    for (const char *t : {"Resumen de Caja Alquileres", "-- Generalizado --", "CAJA CON LIQUIDACIONES", "850,00",
                          "1.000,00", "Pago nro 4"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << " in " << textos.join("|").toStdString();
}

// A tenant payment of several months is named whole, by its instalments and
// its months as the payments console names them, on the screen and in the
// summary print, and so is a later payment on account of it; a payment of
// one month keeps its name.
TEST_F(CajaAlquileresVentanaBD, UnPagoDeVariosMesesSeNombraEntero)
{
    const int rango = PagoCaja("3000");
    con().Modificar("UPDATE PagosAlquilerEnc SET nroPagoHasta = 6, nroMesPagado = 4, nroMesPagadoHasta = 6, "
                    "AnioPagado = 2024, AnioPagadoHasta = 2024 WHERE idPago = :p",
                    {{"p", rango}});
    PagoACuentaCaja(rango, "250");
    const int dosAnios = PagoCaja("2000");
    con().Modificar("UPDATE PagosAlquilerEnc SET nroPago = 7, nroPagoHasta = 10, nroMesPagado = 11, "
                    "nroMesPagadoHasta = 2, AnioPagado = 2024, AnioPagadoHasta = 2025 WHERE idPago = :p",
                    {{"p", dosAnios}});
    const int unMes = PagoCaja("1000");
    con().Modificar("UPDATE PagosAlquilerEnc SET nroPago = 11, nroMesPagado = 3, AnioPagado = 2025 "
                    "WHERE idPago = :p",
                    {{"p", unMes}});
    RegistrarVentanasCaja();
    std::unique_ptr<QWidget> w(RegistroVentanas::Crear(QString::fromLatin1(Ventanas::TFCajaAlquileres), nullptr));
    auto *v = qobject_cast<TFCajaAlquileres *>(w.get());
    ASSERT_NE(v, nullptr);
    v->SetConexion(&con());
    v->show();
    const QStringList esperados{"Pagos nro 4 a 6 (Abril a Junio 2024)", "Pagos nro 7 a 10 (Noviembre 2024 a Febrero 2025)",
                                "Pago nro 11", "Pago a cuenta de los pagos nro 4 a 6 (Abril a Junio 2024)"};
    QAbstractItemModel *m = v->DBSGPagosInquilinos->model();
    QStringList enPantalla;
    for (int f = 0; f < m->rowCount(); ++f)
        enPantalla << m->index(f, 1).data().toString();
    EXPECT_EQ(enPantalla.join(" | ").toStdString(), esperados.join(" | ").toStdString());

    TFImpresionCajaAlquileres impresion(*v->DM()->qPagosInquilinos);
    QStringList textos;
    for (const auto &p : impresion.Maquetar())
        textos << p.Textos();
    const QString impreso = textos.join(' ');
    for (const QString &e : esperados)
        EXPECT_TRUE(impreso.contains(e)) << e.toStdString() << " in " << impreso.toStdString();
}

}
