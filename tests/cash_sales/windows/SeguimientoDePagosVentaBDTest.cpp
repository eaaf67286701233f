// The sale follow-up windows offscreen, opened from the sales list: the
// initial payment with its buyer receipt, payments on account, the hand-over
// to the owner and a price adjustment, as an employee goes through them.
#include "apoyo/EsperarHasta.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "cash_sales/ApoyoVentanasCaja.h"
#include "cash_sales/engine/Ventas.h"
#include "cash_sales/windows/AjustesPrecioVenta.h"
#include "cash_sales/windows/FormaDePagoVentaABM.h"
#include "cash_sales/windows/ListaVentas.h"
#include "cash_sales/windows/SeguimientoDePagosVenta.h"
#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/Componentes/TarvoLabelButton.h"
#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/kit/ImpresionGenerica.h"
#include "FrameWork/Componentes/TarvoEdit.h"
#include "FrameWork/Componentes/TarvoMemo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
Importe Monto(const char *t)
{
    return Importe::DesdeTexto(QString::fromLatin1(t));
}
}

class SeguimientoVentanasBD : public VentanasVentasBD
{
protected:
    void SetUp() override
    {
        VentanasVentasBD::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ParametrosEmpresa.generarNroReciboVentas = true;
        con().Modificar("UPDATE Parametros SET NumSucursalInq = 3, NumReciboInq = 41, NumSucursalProp = 2, "
                        "NumReciboProp = 7 WHERE idEmpresa = :e",
                        {{"e", idEmpresa}});
        idComprador = Persona("Compradora Gómez");
        con().Modificar("UPDATE Personas SET Telefonos = '4412233', celular = '' WHERE idPersona = :p",
                        {{"p", idComprador}});
    }
    void TearDown() override
    {
        ParametrosEmpresa = TParametros();
        VentanasVentasBD::TearDown();
    }

    // A sale of 3 instalments of 1000 due on the 10th from April 2024 (the
    // clock says 8 May 2024), 1 % a day late; with a deposit when given.
    int VentaConTresCuotas(const char *senia = nullptr)
    {
        DatosInmueble di;
        di.codigo = QStringLiteral("V%1").arg(++inmuebles);
        const int inm = Inmueble(Persona("Dueño Anterior"), di);
        Ventas::DatosVenta v;
        v.fecha = QDate(2024, 3, 1);
        v.idInmueble = inm;
        v.descripcionInternaInmueble = "Casa en Los Álamos";
        v.idComprador = idComprador;
        v.idMartillero = Persona("Martillero");
        v.montoTotalVenta = Monto("3000");
        v.idMoneda = 2;
        if (senia) {
            v.seniaReserva = Monto(senia);
            v.idMonedaSenia = 2;
        }
        CuotasVenta::Generador g;
        g.monto = Monto("1000");
        g.idMoneda = 2;
        g.cantidad = 3;
        g.hasta = 3;
        g.conVencimiento = true;
        g.primerVencimiento = QDate(2024, 4, 10);
        g.interes = Monto("1");
        auto cuotas = CuotasVenta::Generar(g);
        return Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());
    }

    static void IrACuota(TFSeguimientoDePagosVenta &s, int fila)
    {
        s.Modulo().qFormasDePago->IrA(fila);
    }

    int idComprador = 0;
    int inmuebles = 0;
};

TEST_F(SeguimientoVentanasBD, DesdeElListadoSeAsientaElPagoYSeImprimeElRecibo)
{
    const int idVenta = VentaConTresCuotas();
    TFVentas lista;
    lista.SetConexion(&con());
    lista.show();
    ASSERT_TRUE(lista.HayFilas());
    EXPECT_EQ(LeerImporte(lista.QTabla->Valor("Saldo")), Monto("3000"));
    EXPECT_EQ(LeerTexto(lista.QTabla->Valor("Estado")), "Pendiente de Escriturización");

    QStringList recibos;
    Modal::Enganchar("TFFormaDePagoVentaABM", [](QDialog &d) {
        auto &f = static_cast<TFFormaDePagoVentaABM &>(d);
        // 28 days late at 1 % a day on 1000.
        EXPECT_EQ(f.MFEMontoPagado->GetImporte(), Monto("1280"));
        f.AAceptarExecute();
        return d.result();
    });
    Modal::Enganchar("TFImpresionGenerica", [&](QDialog &d) {
        auto &g = static_cast<TFImpresionGenerica &>(d);
        recibos << g.MESenior->text() << g.MEConcepto->toPlainText() << g.MFEMonto->GetImporte().ATexto(2);
        return QDialog::Rejected;
    });
    Modal::Enganchar("TFSeguimientoDePagosVenta", [&](QDialog &d) {
        auto &s = static_cast<TFSeguimientoDePagosVenta &>(d);
        EXPECT_EQ(s.LComprador->text(), "Compradora Gómez");
        EXPECT_FALSE(s.LSenia->isVisibleTo(&s)); // no deposit
        EXPECT_EQ(s.LTotal->text(), "3.000,00 Dólares");
        EXPECT_EQ(LeerTexto(s.Modulo().qFormasDePago->Valor(0, "DisplayFechaPago")), "Vencido");
        IrACuota(s, 0);
        s.AAsentarPago->trigger();
        EXPECT_EQ(s.LPagado->text(), "1.280,00 Dólares");
        EXPECT_EQ(s.LSaldo->text(), "2.000,00 Dólares");
        // A second payment of the same instalment is answered with its message.
        s.AAsentarPago->trigger();
        return QDialog::Rejected;
    });
    lista.ASeguimientoPagosExecute();
    EXPECT_EQ(recibos, (QStringList{"Compradora Gómez - Tel: 4412233", "Venta: Casa en Los Álamos - Cuota 1 de 3",
                                    "1280.00"}));
    EXPECT_TRUE(Textos().contains("Ya se ha asentado el pago inicial, para cancelar saldos haga clic derecho e "
                                  "ingrese a \"Pagos a cuenta\"."))
        << Textos().join("|").toStdString();
    EXPECT_EQ(con().Escalar("SELECT nroRecibo FROM FormasDePagoVentas WHERE idVenta = :v AND fechaPago IS NOT NULL",
                            {{"v", idVenta}})
                  .toString(),
              "0003-00000042");
    // The list is read again when the follow-up closes.
    EXPECT_EQ(LeerImporte(lista.QTabla->Valor("Saldo")), Monto("2000"));
    EXPECT_EQ(LeerImporte(lista.QTabla->Valor("TotalPagado")), Monto("1280"));
    lista.close();
}

// A sale from a reservation that took no deposit (a reservation stores 0)
// shows "Seña:" with 0,00; one made without a reservation has none and
// hides it.
TEST_F(SeguimientoVentanasBD, SeniaCeroDeLaReservaSeMuestra)
{
    DatosInmueble di;
    di.codigo = QStringLiteral("R1");
    Ventas::DatosReserva r;
    r.fecha = QDate(2024, 2, 1);
    r.idInmueble = Inmueble(Persona("Dueño Anterior"), di);
    r.descripcionInternaInmueble = "Lote 3";
    r.idComprador = idComprador;
    r.idMartillero = Persona("Martillero");
    r.montoTotalVenta = Monto("3000");
    r.idMoneda = 2;
    std::vector<CuotasVenta::Cuota> cuotas(1);
    cuotas[0].descripcion = "Saldo";
    cuotas[0].monto = Monto("3000");
    cuotas[0].idMoneda = 2;
    const int idReserva = Ventas::GrabarReserva(con(), Contexto(), r, cuotas, {}, UnaClave());
    auto v = Ventas::VentaDesdeReserva(con(), idEmpresa, idReserva, QDate(2024, 3, 1), cuotas);
    const int conReserva = Ventas::GrabarVenta(con(), Contexto(), v, cuotas, {}, UnaClave());

    const struct {
        int idVenta;
        bool visible;
    } casos[] = {{conReserva, true}, {VentaConTresCuotas(), false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.idVenta);
        TFSeguimientoDePagosVenta s;
        s.Inicializar(c.idVenta);
        EXPECT_EQ(s.LTituloSenia->isVisibleTo(&s), c.visible);
        EXPECT_EQ(s.LSenia->isVisibleTo(&s), c.visible);
        if (c.visible)
            EXPECT_EQ(s.LSenia->text().trimmed(), "0,00");
        EXPECT_EQ(s.LTotal->text(), "3.000,00 Dólares"); // the instalments and a deposit of 0
    }
}

// The sales list shows its state whole ("Pendiente de Escriturización"),
// and the follow-up opened from it shows every column of its instalments,
// the last one ("Nro recibo prop.") too: whole, scrolling sideways to it on
// the smallest screen (1024 pixels wide), in view without scrolling at the
// window's own size (a screen 1366 wide).
TEST_F(SeguimientoVentanasBD, EstadoEnteroYTodasLasColumnasDeLasCuotasALaVista)
{
    // Instalments with their longest values: eight-digit amounts, paid,
    // handed to the owner, both receipt numbers.
    const int idVenta = VentaConTresCuotas();
    con().Modificar("UPDATE FormasDePagoVentas SET monto = :m, pagado = :p, fechaPago = :f, nroRecibo = :r,"
                    " nroReciboProp = :r, liquidado = 1 WHERE idVenta = :v",
                    {{"m", Monto("12345678.90").AVariant()},
                     {"p", Monto("2345678.90").AVariant()},
                     {"f", QDate(2024, 4, 10)},
                     {"r", "9999-99999999"},
                     {"v", idVenta}});
    TFVentas lista;
    lista.SetConexion(&con());
    lista.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(lista.HayFilas());
    QFont negrita = lista.DBSG->font();
    negrita.setBold(true);
    const int estado = lista.DBSG->Modelo()->ColumnaDeCampo("Estado");
    ASSERT_GE(estado, 0);
    EXPECT_GE(lista.DBSG->columnWidth(estado),
              QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Pendiente de Escriturización")));

    bool visto = false;
    Modal::Enganchar("TFSeguimientoDePagosVenta", [&](QDialog &d) {
        auto &s = static_cast<TFSeguimientoDePagosVenta &>(d);
        const QSize propio = s.size();
        s.show();
        EsperarHasta([&] { return s.width() < propio.width(); });
        EXPECT_LT(s.width(), propio.width()) << "narrowed to the test's screen";
        TDBSortGrid *g = s.DBSGPagos;
        const int ultima = g->Modelo()->ColumnaDeCampo("nroReciboProp");
        EXPECT_GE(ultima, 0);
        const auto estaEnVista = [&] {
            const int desde = g->columnViewportPosition(ultima);
            return desde >= 0 && desde + g->columnWidth(ultima) <= g->viewport()->width()
                   && g->columnWidth(ultima) >= g->horizontalHeader()->sectionSizeHint(ultima);
        };
        const auto enVista = [&] {
            const int desde = g->columnViewportPosition(ultima);
            EXPECT_GE(desde, 0);
            EXPECT_LE(desde + g->columnWidth(ultima), g->viewport()->width());
            EXPECT_GE(g->columnWidth(ultima), g->horizontalHeader()->sectionSizeHint(ultima));
        };
        g->scrollTo(g->model()->index(0, ultima));
        EsperarHasta(estaEnVista);
        enVista();

        s.resize(propio);
        EsperarHasta([&] { return s.size() == propio && g->horizontalScrollBar()->maximum() == 0 && estaEnVista(); });
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        enVista();
        visto = true;
        return QDialog::Rejected;
    });
    lista.ASeguimientoPagosExecute();
    EXPECT_TRUE(visto);
    lista.close();
}

TEST_F(SeguimientoVentanasBD, PagosACuentaYLiquidacionAlPropietario)
{
    const int idVenta = VentaConTresCuotas("500");
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = 600 * 10000 WHERE idFormaDePago = "
                    "(SELECT MIN(idFormaDePago) FROM FormasDePagoVentas WHERE idVenta = :v)",
                    {{"f", QDate(2024, 4, 10)}, {"v", idVenta}});
    TFSeguimientoDePagosVenta s;
    s.Inicializar(idVenta);
    EXPECT_TRUE(s.LSenia->isVisibleTo(&s));
    EXPECT_EQ(s.LTotal->text(), "3.500,00 Dólares"); // the instalments and the deposit
    IrACuota(s, 0);
    s.ActualizarAcciones();
    EXPECT_TRUE(s.APagosACuenta->isEnabled());
    EXPECT_TRUE(s.ALiquidarAlProp->isVisible());
    EXPECT_FALSE(s.ABorrarLiquidacion->isVisible());

    Modal::Enganchar("TFPagosACuentaVenta", [](QDialog &d) {
        auto &p = static_cast<TFPagosACuentaVenta &>(d);
        EXPECT_EQ(p.LSaldoTotal->text(), "400,00");
        EXPECT_EQ(p.PGrilla->currentIndex(), 0); // "No se registran otros pagos a cuenta para esta cuota"
        p.ANuevoPago->trigger();
        EXPECT_EQ(p.MFEACuenta->GetImporte(), Monto("400"));
        EXPECT_EQ(p.MFEMora->GetImporte(), Monto("0"));
        EXPECT_EQ(p.SaldoUnificado(), Monto("0"));
        // 120 on a balance of 100 with a late charge of 10 would go below zero.
        p.MFEMora->SetImporte(Monto("10"));
        p.MFEACuenta->SetImporte(Monto("420"));
        p.AAceptarNuevoPago->trigger();
        EXPECT_TRUE(p.PNuevo->isVisibleTo(&p));
        p.MFEACuenta->SetImporte(Monto("110"));
        EXPECT_EQ(p.LSaldoUnificado->text(), "300,00");
        p.AAceptarNuevoPago->trigger();
        EXPECT_FALSE(p.PNuevo->isVisibleTo(&p));
        EXPECT_EQ(p.LSaldoTotal->text(), "300,00");
        p.ANuevoPago->trigger();
        p.MFEACuenta->SetImporte(Monto("100"));
        p.AAceptarNuevoPago->trigger();
        // Only the last payment may go.
        EXPECT_EQ(p.PGrilla->currentIndex(), 1);
        p.DBSGPagos->Datos()->IrA(0);
        p.AEliminarPago->trigger();
        p.DBSGPagos->Datos()->IrA(1);
        p.AEliminarPago->trigger();
        EXPECT_EQ(p.LSaldoTotal->text(), "300,00");
        p.AAceptarExecute();
        return d.result();
    });
    s.APagosACuenta->trigger();
    EXPECT_TRUE(Textos().contains("- El Saldo no puede ser negativo.")) << Textos().join("|").toStdString();
    EXPECT_TRUE(Textos().contains("Solo puede eliminar el último pago registrado."));
    EXPECT_EQ(LeerImporte(s.Modulo().qFormasDePago->Valor(0, "TotalPagado")), Monto("710"));
    EXPECT_EQ(LeerImporte(s.Modulo().qFormasDePago->Valor(0, "saldo")), Monto("300"));

    // The hand-over prints the owner receipt with its number; undoing it
    // hides the entry again.
    QStringList liquidacion;
    Modal::Enganchar("TFImpresionGenerica", [&](QDialog &d) {
        auto &g = static_cast<TFImpresionGenerica &>(d);
        liquidacion << g.MESenior->text() << g.MFEMonto->GetImporte().ATexto(2);
        return QDialog::Rejected;
    });
    IrACuota(s, 0);
    s.ALiquidarAlProp->trigger();
    EXPECT_EQ(liquidacion, (QStringList{"Dueño Anterior", "710.00"}));
    IrACuota(s, 0);
    s.ActualizarAcciones();
    EXPECT_FALSE(s.ALiquidarAlProp->isVisible());
    EXPECT_TRUE(s.ABorrarLiquidacion->isVisible());
    EXPECT_EQ(LeerTexto(s.Modulo().qFormasDePago->Valor(0, "nroReciboProp")), "0002-00000008");
    s.ABorrarLiquidacion->trigger();
    IrACuota(s, 0);
    s.ActualizarAcciones();
    EXPECT_TRUE(s.ALiquidarAlProp->isVisible());

    // Removing the instalment's payments brings it back to unpaid.
    s.AEliminarPagosCuota->trigger();
    EXPECT_EQ(LeerImporte(s.Modulo().qFormasDePago->Valor(0, "saldo")), Monto("1000"));
    EXPECT_EQ(s.LPagado->text(), "0,00 Dólares");
}

// An instalment action whose answer was lost ties only the next attempt of
// the same action on the same instalment: the hand-over of another
// instalment, or another action on the same one, is a save of its own (its
// own number, its own words), not taken for the earlier one nor for a change
// of it.
TEST_F(SeguimientoVentanasBD, UnaAccionSinRespuestaNoSeAtaAOtraAccionNiAOtraCuota)
{
    const int idVenta = VentaConTresCuotas();
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = 1000 * 10000 WHERE idVenta = :v",
                    {{"f", QDate(2024, 4, 10)}, {"v", idVenta}});
    Modal::Enganchar("TFImpresionGenerica", [](QDialog &) { return int(QDialog::Rejected); });
    TFSeguimientoDePagosVenta s;
    s.Inicializar(idVenta);
    const auto sinRespuesta = [this] {
        con().EnLaProximaConfirmacionParaPruebas([](const std::function<bool()> &enviar) {
            EXPECT_TRUE(enviar());
            return false;
        });
    };
    const auto numero = [&](int fila) { return LeerTexto(s.Modulo().qFormasDePago->Valor(fila, "nroReciboProp")); };
    const auto dichoYaHecho = [this] {
        return std::any_of(mensajes.begin(), mensajes.end(),
                           [](const MensajeGrabado &m) { return m.texto.contains(QStringLiteral("ya había quedado")); });
    };

    // The first instalment handed over, its answer lost (it was stored);
    // then the second: a hand-over of its own, with the next number.
    IrACuota(s, 0);
    sinRespuesta();
    s.ALiquidarAlPropExecute();
    EXPECT_EQ(numero(0), "0002-00000008");
    IrACuota(s, 1);
    mensajes.clear();
    s.ALiquidarAlPropExecute();
    EXPECT_EQ(numero(1), "0002-00000009");
    EXPECT_FALSE(dichoYaHecho()) << Textos().join('\n').toStdString();

    // The second one's hand-over undone, its answer lost (it was stored);
    // then handed over again: done again, with a number of its own.
    IrACuota(s, 1);
    sinRespuesta();
    s.ABorrarLiquidacionExecute();
    EXPECT_EQ(numero(1), "");
    IrACuota(s, 1);
    mensajes.clear();
    s.ALiquidarAlPropExecute();
    EXPECT_EQ(numero(1), "0002-00000010");
    EXPECT_FALSE(dichoYaHecho()) << Textos().join('\n').toStdString();
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v AND liquidado = 1",
                            {{"v", idVenta}})
                  .toInt(),
              2);
}

TEST_F(SeguimientoVentanasBD, SinNumeracionNiDerechos)
{
    ParametrosEmpresa.generarNroReciboVentas = false;
    UsuarioActual.permiteModificacion = UsuarioActual.permiteBaja = false;
    const int idVenta = VentaConTresCuotas();
    TFSeguimientoDePagosVenta s;
    s.Inicializar(idVenta);
    IrACuota(s, 0);
    s.ActualizarAcciones();
    EXPECT_FALSE(s.ALiquidarAlProp->isVisible());
    EXPECT_FALSE(s.ABorrarLiquidacion->isVisible());
    EXPECT_FALSE(s.DBSGPagos->Modelo()->ColumnaDeCampo("nroRecibo") >= 0);
    EXPECT_FALSE(s.AModificarPago->isEnabled());
    EXPECT_FALSE(s.AEliminarPagosCuota->isEnabled());
    EXPECT_FALSE(s.AHistoricoAjustes->isEnabled());
    // The handler asks the rights again.
    EXPECT_THROW(s.AEliminarPagosCuotaExecute(), ErrorVardelia);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM FormasDePagoVentas WHERE idVenta = :v", {{"v", idVenta}}).toInt(), 3);
}

TEST_F(SeguimientoVentanasBD, AjusteDePreciosDesdeElHistorial)
{
    const int idVenta = VentaConTresCuotas();
    TFSeguimientoDePagosVenta s;
    s.Inicializar(idVenta);
    bool vistaPrevia = false;
    Modal::Enganchar("TFAjustePrecioVentaDetABM", [](QDialog &d) {
        auto &paso = static_cast<TFAjustePrecioVentaDetABM &>(d);
        EXPECT_EQ(paso.MFEValorBase->GetImporte(), Monto("3000"));
        paso.AAceptarExecute(); // without a concept: refused
        paso.MEConcepto->setText("Inflación");
        paso.MFEPorcentaje->SetImporte(Monto("10"));
        paso.Recalcular();
        paso.AAceptarExecute();
        return d.result();
    });
    Modal::Enganchar("TFAjustePrecioVentaABM", [&](QDialog &d) {
        auto &a = static_cast<TFAjustePrecioVentaABM &>(d);
        EXPECT_EQ(a.MFEValorOrigen->GetImporte(), Monto("3000"));
        a.AAgregarPaso->trigger();
        EXPECT_EQ(a.MFEValorFinal->GetImporte(), Monto("3300"));
        a.AConfirmarAjuste->trigger(); // nothing before the preview
        a.AGenerarAjuste->trigger();
        vistaPrevia = a.VistaPreviaVisible();
        EXPECT_EQ(a.LImportePorCuota->text(), "1.100,00");
        EXPECT_EQ(a.LCuotasPendientes->text(), "3");
        a.AConfirmarAjuste->trigger();
        return d.result();
    });
    Modal::Enganchar("TFHistorialDeAjustesVentas", [](QDialog &d) {
        auto &h = static_cast<TFHistorialDeAjustesVentas &>(d);
        EXPECT_EQ(h.PGrilla->currentIndex(), 0);
        h.ANuevoAjuste->trigger();
        EXPECT_EQ(h.PGrilla->currentIndex(), 1);
        return QDialog::Rejected;
    });
    s.AHistoricoAjustes->trigger();
    EXPECT_TRUE(vistaPrevia);
    EXPECT_TRUE(Textos().contains("- Falta indicar el concepto.")) << Textos().join("|").toStdString();
    EXPECT_EQ(s.LSaldo->text(), "3.300,00 Dólares");
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM AjustesPrecioVentaDet").toInt(), 1);

    // With every instalment paid the adjustment cannot be generated.
    con().Modificar("UPDATE FormasDePagoVentas SET fechaPago = :f, pagado = monto WHERE idVenta = :v",
                    {{"f", QDate(2024, 5, 1)}, {"v", idVenta}});
    s.Inicializar(idVenta);
    TFAjustePrecioVentaABM a;
    a.SetModulo(&s.Modulo());
    a.Inicializar("A", -1, idVenta);
    EXPECT_EQ(a.MFEValorOrigen->GetImporte(), Monto("3300")); // the last adjustment's final value
    a.AGenerarAjusteExecute();
    EXPECT_FALSE(a.VistaPreviaVisible());
    EXPECT_TRUE(Textos().contains("La venta no tiene cuotas con saldo pendiente: no hay cuotas a las que aplicar el "
                                  "ajuste."));
}
