// A settlement withholds the commission on the whole rent and bills the part
// under the billable cap; "Pagarle al Propietario" withholds what it bills.
// The owner payment a settlement posts records and shows what the
// settlement withheld and paid: in its detail window, on its receipts in
// every layout, in the rental cash book and in the owner's debt, to the
// cent; the billable fees stay stored for the fee invoice. For a property
// type that does not apply the cap the settlement invoices up to the cap
// and pays the rent above it apart: its owner payment records that
// complement and hands it over with the invoice. For a property type that
// applies the billable cap and one that does not, one month and a payment
// of two months whose caps differ, and a settlement of two invoices, against
// figures by hand.
#include "apoyo/ChoquesInforme.h"
#include "owners/DatosPropietarios.h"
#include "owners/RecibosImpresos.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/ServiciosGrabados.h"
#include "cash_sales/engine/CajaAlquileres.h"
#include "cash_sales/engine/DMCaja.h"
#include "collections/windows/PagosAlquiler.h"
#include "owners/engine/DeudaPropietario.h"
#include "owners/windows/LiquidacionPropABM.h"
#include "owners/windows/PagoAPropietarioABM.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <optional>

namespace {

class LiquidacionConTopeBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        // The windows the payments console opens work on the program's
        // connection.
        FijarConexionPrincipal([this] { return &con(); });
        UsuarioActual.idGrupo = 1;
        SerieAgencia(1, 0);
        formatoAntes = ParametrosEmpresa.idFormatoImpPagoProp;
    }
    void TearDown() override
    {
        ParametrosEmpresa.idFormatoImpPagoProp = formatoAntes;
        Modal::DesengancharTodo();
        FijarConexionPrincipal({});
        ConServiciosGrabados<BasePropietariosBD>::TearDown();
    }

    // A contract of the owner from January 1, 2025, 24 months, due on the
    // 10th: rent 200 000 with a billable cap of 150 000 (or `tope`), from
    // payment 2 (February) 220 000 with a cap of 160 000; commission and
    // billable commission 10 %, no fixed part.
    int ContratoConTope(const QString &codigo, const char *tope = "150000")
    {
        return ContratoConTerminos(codigo, {.contrato = {.fecha = QDate(2025, 1, 1),
                                                         .fechaPrimerVto = QDate(2025, 1, 10),
                                                         .diaVto = 10,
                                                         .diaInicialCalculoMora = 11,
                                                         .porcMora = "0.5",
                                                         .monto = "200000",
                                                         .tope = tope},
                                            .comision = "10",
                                            .comisionFacturable = "10",
                                            .escalonDesde = 2,
                                            .escalonHasta = 24,
                                            .aumento = "20000",
                                            .topeEscalon = "160000"});
    }

    // January 2025, or January to `hasta` in one payment ("Pagar varios
    // meses"), paid on January 5 through the tenant payment engine.
    int Cobrar(int idAlquiler, int hasta)
    {
        const QDate fecha(2025, 1, 5);
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(fecha);
        const int nroPagoHasta = hasta > 1 ? hasta : 0;
        dm.ArmarLineasDelPeriodo(1, 1, 2025, nroPagoHasta);
        dm.ActualizarMora(p.nroPago, p.mes, p.anio, nroPagoHasta, Importe(), fecha);
        TFDMPagoAlquiler::DatosAsiento d;
        d.nroPago = 1;
        d.mes = 1;
        d.anio = 2025;
        d.multiple = nroPagoHasta > 0;
        d.nroPagoHasta = nroPagoHasta;
        d.mesHasta = nroPagoHasta;
        d.anioHasta = nroPagoHasta > 0 ? 2025 : 0;
        d.fecha = fecha;
        d.fechaProxVto = QDate(2025, 1, 10).addMonths(std::max(1, hasta));
        d.total = dm.CalcularTotales(1, nroPagoHasta, Importe());
        return dm.AsentarPago(d, UnaClave()).idPago;
    }

    // What "Pagarle al Propietario" of the payments console shows for the
    // tenant payment: its commission column, fees and amount to pay.
    struct Editor {
        QString comision, honorarios, pagar;
    };
    Editor PagarleAlPropietario(int idAlquiler, int idPago)
    {
        Editor r;
        Modal::Enganchar("TFPagoAPropietarioABM", [&](QDialog &d) {
            auto &v = static_cast<TFPagoAPropietarioABM &>(d);
            Importe comision;
            for (int i = 0; i < v.Datos().qAlquileres.CantidadFilas(); ++i)
                comision += v.Datos().qAlquileres.Valor(i, "comisionRetenida").value<Importe>();
            r.comision = FormatearImporte(comision, 2);
            r.honorarios = FormatearImporte(v.FEHonorarios->GetImporte(), 2);
            r.pagar = v.LPagar->text();
            return int(QDialog::Rejected);
        });
        TFPagosAlquiler consola;
        consola.SetConexion(&con());
        consola.Inicializar(idAlquiler);
        EXPECT_TRUE(consola.qPagos.Localizar("idPago", idPago));
        consola.AplicarAcciones();
        consola.APagarAlPropietarioExecute();
        Modal::Desenganchar("TFPagoAPropietarioABM");
        return r;
    }

    // The value of `campo` in the row of `d` whose `clave` is `id`.
    static Importe EnFila(const Dataset &d, const char *clave, int id, const char *campo)
    {
        for (int i = 0; i < d.CantidadFilas(); ++i)
            if (d.Valor(i, QString::fromLatin1(clave)).toInt() == id)
                return Importe::DesdeVariant(d.Valor(i, QString::fromLatin1(campo)));
        ADD_FAILURE() << "no row " << id << " in the list of " << campo;
        return {};
    }

    // Every reader of what owner payment idPago handed over shows the same
    // figures: `total` (the invoice and the complement), `retenidos` and
    // `pagado`: its detail window, its receipt in each layout the agency
    // may choose (their rows add up to the total, or with the fees to what
    // was paid; the complement on a row of its own where the layout prints
    // one for the rent above a cap) and the rental cash book. `complemento`:
    // the settlement's complement, none for a type that applies the cap
    // (its rent above the cap prints apart whatever the settlement paid).
    void LeenLoPagado(int idPago, const Importe &total, const Importe &retenidos, const Importe &pagado,
                      const std::optional<Importe> &complemento)
    {
        SCOPED_TRACE(idPago);
        TFPagoAPropietarioABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar("D", idPago);
        EXPECT_EQ(detalle.LTotal->text(), FormatearImporte(total, 2));
        EXPECT_EQ(detalle.FEHonorarios->GetImporte(), retenidos);
        EXPECT_EQ(detalle.LPagar->text(), FormatearImporte(pagado, 2));
        Importe comision, rentas;
        for (int i = 0; i < detalle.Datos().qAlquileres.CantidadFilas(); ++i) {
            comision += detalle.Datos().qAlquileres.Valor(i, "comisionRetenida").value<Importe>();
            rentas += detalle.Datos().qAlquileres.Valor(i, "total").value<Importe>();
        }
        EXPECT_EQ(comision, retenidos);
        EXPECT_EQ(rentas, total) << "the rents' rows add up to the total shown";

        struct Recibo {
            int formato;
            std::vector<std::pair<const char *, Importe>> impresos;
            std::optional<Importe> filas; // what the rows printed add up to
            bool complementoAparte;       // the rent above the cap on a row of its own
        };
        const Recibo recibos[] = {
            {1, {{"QLTotal", total}, {"QLHonorarios", retenidos}, {"QLPagadoAlProp", pagado}}, total, true},
            {6, {{"QRLTotalLiquidacion", total}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}, total, true},
            // The letterhead layouts print the rent with what goes above its
            // cap in one amount; FF closes its rows with the fees.
            {7, {{"QRLTotal", pagado}}, pagado, false},
            {8, {{"QRLTotalACobrar", pagado}, {"QRLTotalDebitos", -retenidos}}, std::nullopt, false},
            {10, {{"QRLTotalLiquidacion", total}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}, total, true},
            {11, {{"QRLTotalLiquidacion", total}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}, total, true},
            {12, {{"QRLTotalLiquidacion", total}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}, total, true},
        };
        for (const Recibo &r : recibos) {
            SCOPED_TRACE(r.formato);
            ParametrosEmpresa.idFormatoImpPagoProp = r.formato;
            bool copias = false;
            const PaginasInforme p = detalle.CrearImpresion(copias)->Imprimir();
            ASSERT_FALSE(p.empty());
            for (const auto &[elemento, importe] : r.impresos)
                EXPECT_EQ(TextoImpreso(p, elemento), FormatearImporte(importe, 2)) << elemento;
            if (r.filas)
                EXPECT_EQ(FormatearImporte(SumaFilasImpresas(p), 2), FormatearImporte(*r.filas, 2));
            const QStringList textos = p.front().Textos();
            if (complemento) {
                const bool aparte = r.complementoAparte && *complemento > Importe();
                EXPECT_EQ(textos.contains("Complemento por tope facturable"), aparte) << textos.join('|').toStdString();
                if (aparte)
                    EXPECT_TRUE(textos.contains(FormatearImporte(*complemento, 2))) << textos.join('|').toStdString();
            }
        }
        // With a fee row under every rent the rows add up to what was paid.
        ParametrosEmpresa.idFormatoImpPagoProp = 6;
        detalle.CBHonorariosPorAlquiler->setChecked(true);
        bool copias = false;
        const PaginasInforme conHonorarios = detalle.CrearImpresion(copias)->Imprimir();
        EXPECT_EQ(FormatearImporte(SumaFilasImpresas(conHonorarios), 2), FormatearImporte(pagado, 2));
        EXPECT_EQ(TextoImpreso(conHonorarios, "QRLPagado"), FormatearImporte(pagado, 2));

        // The rental cash book: what the owner payment totals, withheld and
        // handed over, and the fees.
        TFDMCaja caja(nullptr, &con());
        caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), Enero());
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "total"), total);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "Honorarios"), retenidos);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "Monto"), pagado);
        EXPECT_EQ(EnFila(*caja.qHonorariosAlq, "idPago", idPago, "Honorarios"), retenidos);
    }

    static CajaAlquileres::Filtro Enero()
    {
        CajaAlquileres::Filtro f;
        f.desde = QDate(2025, 1, 1);
        f.hasta = QDate(2025, 1, 31);
        return f;
    }

    // The rows of a list of totals per currency, as text.
    static QStringList Totales(const Dataset &d)
    {
        QStringList t;
        for (int i = 0; i < d.CantidadFilas(); ++i)
            t << d.Valor(i, "Moneda").toString() + " " + FormatearImporte(Importe::DesdeVariant(d.Valor(i, "Total")), 2);
        return t;
    }

    int formatoAntes = 0;
};

TEST_F(LiquidacionConTopeBD, LoQueLaLiquidacionRetuvoYPagoEnCadaLectura)
{
    struct Caso {
        const char *nombre;
        bool aplicaTope;
        int hasta; // last month of the tenant payment (1: January alone)
        // The settlement: its invoice, complement, fee row and total.
        const char *factura, *complemento, *retenidos, *liquidacion;
        // Its owner payment: the fees billed (fee invoice).
        const char *facturables;
        // "Pagarle al Propietario" of the same tenant payment.
        const char *editorComision, *editorPagar;
    };
    const Caso casos[] = {
        // January: commission 10 % x 200 000 = 20 000, billable 10 % x the
        // cap 150 000 = 15 000. The type applies the cap: the whole rent is
        // invoiced, 200 000 - 20 000 = 180 000 to the owner; the editor
        // withholds 15 000 and pays 185 000.
        {"aplica el tope, un mes", true, 1, "200000", "0", "20000", "180000", "15000", "15.000,00", "185.000,00"},
        // January and February: 20 000 + 10 % x 220 000 = 42 000; billable
        // 15 000 + 10 % x 160 000 = 31 000. 420 000 - 42 000 = 378 000; the
        // editor 420 000 - 31 000 = 389 000.
        {"aplica el tope, dos meses", true, 2, "420000", "0", "42000", "378000", "31000", "31.000,00",
         "389.000,00"},
        // The type does not apply it: the commission is billed whole
        // (20 000), the invoice goes up to the cap (150 000) and the 50 000
        // above it is a complement: 150 000 + 50 000 - 20 000 = 180 000,
        // which the owner payment hands over too. The editor: 200 000 -
        // 20 000.
        {"no aplica el tope, un mes", false, 1, "150000", "50000", "20000", "180000", "20000", "20.000,00",
         "180.000,00"},
        // 150 000 + 160 000 = 310 000 invoiced, 50 000 + 60 000 = 110 000
        // complement, 42 000 billed and withheld: 378 000, its owner payment
        // as well; the editor 420 000 - 42 000.
        {"no aplica el tope, dos meses", false, 2, "310000", "110000", "42000", "378000", "42000", "42.000,00",
         "378.000,00"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(QDate(2025, 1, 5), QTime(10, 0)));
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", c.aplicaTope ? 1 : 0}, {"e", idEmpresa}});
        const int a = ContratoConTope(QStringLiteral("T%1").arg(++n));
        const int idPagoInq = Cobrar(a, c.hasta);
        ASSERT_GT(idPagoInq, 0);
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPagoInq}}),
                  I(c.hasta > 1 ? "420000" : "200000"));
        Reloj::Fijar(QDateTime(QDate(2025, 1, 20), QTime(10, 0)));
        const Importe factura = I(c.factura), complemento = I(c.complemento), retenidos = I(c.retenidos),
                      liquidacion = I(c.liquidacion);

        // "Pagarle al Propietario" withholds the billable commission.
        const Editor editor = PagarleAlPropietario(a, idPagoInq);
        EXPECT_EQ(editor.comision, c.editorComision);
        EXPECT_EQ(editor.honorarios, c.editorComision);
        EXPECT_EQ(editor.pagar, c.editorPagar);

        // The owner's debt of the month is what the settlement pays.
        const ContextoDeTrabajo ctx = ContextoDeTrabajo::Actual();
        EXPECT_EQ(CalcularDeudasAPropietarios(con(), ctx, a).value(a).total, liquidacion);

        // The settlement, generated and posted in its editor.
        TFLiquidacionPropABM v;
        v.SetConexion(&con());
        v.Inicializar("A", 0);
        v.SetPropietario(propietario);
        v.SetFecha(QDate(2025, 1, 20));
        v.SetPeriodo({1, 2025, c.hasta > 1 ? c.hasta : 0, c.hasta > 1 ? 2025 : 0});
        v.SeleccionarAlquileres(idPagoInq);
        ASSERT_TRUE(v.GenerarLiquidacion());
        ASSERT_EQ(v.Liquidacion().Egresos().size(), 1);
        EXPECT_EQ(v.Liquidacion().Egresos()[0].monto, retenidos);
        EXPECT_EQ(v.TotalACobrar(), liquidacion);
        Importe complementos;
        for (const IngresoLiquidacion &i : v.Liquidacion().Ingresos())
            if (i.descripcion.startsWith("Complemento "))
                complementos += i.monto;
        EXPECT_EQ(complementos, complemento);
        v.SetPreguntarImprimir(false);
        v.AAsentarLiquidacionExecute();
        const int id = v.GetIdLiquidacion();
        ASSERT_GT(id, 0);
        EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
                  liquidacion);

        // The stored owner payment: the invoice, the fees billed, the fees
        // withheld and the complement paid with it.
        const int idPago = Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
        const Parametros pp{{"p", idPago}};
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), factura);
        EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", pp),
                  I(c.facturables));
        EXPECT_EQ(ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), retenidos);
        EXPECT_EQ(ImporteSQL("SELECT complemento FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), complemento);

        // What it handed over is what the settlement paid, in every reader.
        LeenLoPagado(idPago, factura + complemento, retenidos, liquidacion,
                     c.aplicaTope ? std::nullopt : std::optional<Importe>(complemento));

        // The rental cash book: the settlement and its owner payment pay the
        // same, so the two lists, their totals and the net rental cash by
        // either agree (the settlements of the earlier rows too).
        TFDMCaja caja(nullptr, &con());
        caja.ProcesarCajaAlquileres(ctx, Enero());
        EXPECT_EQ(EnFila(*caja.qLiquidacionesAProp, "idLiquidacion", id, "Monto"), liquidacion);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "Monto"), liquidacion);
        EXPECT_EQ(EnFila(*caja.qHonorariosLiquidacion, "idLiquidacion", id, "Honorarios"), retenidos);
        EXPECT_EQ(Totales(*caja.qTotalesProp), Totales(*caja.qTotalesLiqAProp));
        EXPECT_EQ(Totales(*caja.qTotalesAlq), Totales(*caja.qTotalesLiquidacion));

        // The debt is settled.
        const DeudaPropietarioDeContrato deuda = CalcularDeudasAPropietarios(con(), ctx, a).value(a);
        EXPECT_EQ(deuda.total, Importe());
        ASSERT_FALSE(deuda.meses.isEmpty());
        EXPECT_TRUE(deuda.meses.first().pagado);
    }
}

// A settlement of two invoices (one rent each) of a property type that does
// not apply the cap: the rent of 200 000 over its cap of 150 000 pays its
// 50 000 complement with its own invoice; the other, under its cap of
// 250 000, has none. Commission 10 % each: 20 000. The first owner payment
// hands over 150 000 + 50 000 - 20 000 = 180 000, the second 200 000 -
// 20 000 = 180 000: together the settlement's 150 000 + 200 000 + 50 000 -
// 40 000 = 360 000.
TEST_F(LiquidacionConTopeBD, DosFacturasYSoloUnaConComplemento)
{
    Reloj::Fijar(QDateTime(QDate(2025, 1, 5), QTime(10, 0)));
    con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = 0 WHERE idEmpresa = :e", {{"e", idEmpresa}});
    const int conTope = ContratoConTope("C1");
    const int bajoTope = ContratoConTope("C2", "250000");
    const int cobradoConTope = Cobrar(conTope, 1), cobradoBajoTope = Cobrar(bajoTope, 1);
    Reloj::Fijar(QDateTime(QDate(2025, 1, 20), QTime(10, 0)));

    TFLiquidacionPropABM v;
    v.SetConexion(&con());
    v.Inicializar("A", 0);
    v.SetPropietario(propietario);
    v.SetFecha(QDate(2025, 1, 20));
    v.SetPeriodo({1, 2025, 0, 0});
    v.CBLimitar->setChecked(true);
    v.SELimite->setValue(1);
    v.SeleccionarAlquileres(cobradoConTope);
    v.SeleccionarAlquileres(cobradoBajoTope);
    ASSERT_TRUE(v.GenerarLiquidacion());
    ASSERT_EQ(v.Liquidacion().Facturas().size(), 2);
    EXPECT_EQ(v.TotalACobrar(), I("360000"));
    v.SetPreguntarImprimir(false);
    v.AAsentarLiquidacionExecute();
    const int id = v.GetIdLiquidacion();
    ASSERT_GT(id, 0);

    // The owner payment that took each tenant payment.
    const auto pagoDe = [&](int idPagoInq) {
        return Valor("SELECT idPagoApropietario FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", idPagoInq}}).toInt();
    };
    struct Caso {
        const char *nombre;
        int idPago;
        const char *factura, *complemento;
    } casos[] = {{"con complemento", pagoDe(cobradoConTope), "150000", "50000"},
                 {"sin complemento", pagoDe(cobradoBajoTope), "200000", "0"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GT(c.idPago, 0);
        const Parametros pp{{"p", c.idPago}};
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), I(c.factura));
        EXPECT_EQ(ImporteSQL("SELECT complemento FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), I(c.complemento));
        LeenLoPagado(c.idPago, I(c.factura) + I(c.complemento), I("20000"), I("180000"), I(c.complemento));
    }
    TFDMCaja caja(nullptr, &con());
    caja.ProcesarCajaAlquileres(ContextoDeTrabajo::Actual(), Enero());
    EXPECT_EQ(EnFila(*caja.qLiquidacionesAProp, "idLiquidacion", id, "Monto"), I("360000"));
    EXPECT_EQ(Totales(*caja.qTotalesProp), QStringList{"Pesos 360.000,00"});
    EXPECT_EQ(Totales(*caja.qTotalesProp), Totales(*caja.qTotalesLiqAProp));
    EXPECT_EQ(Totales(*caja.qTotalesAlq), Totales(*caja.qTotalesLiquidacion));
}

} // namespace
