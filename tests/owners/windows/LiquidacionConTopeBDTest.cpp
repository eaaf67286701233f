// A settlement withholds the commission on the whole rent and bills the part
// under the billable cap; "Pagarle al Propietario" withholds what it bills.
// The owner payment a settlement posts records and shows what the
// settlement withheld and paid: in its detail window, on its receipts in
// every layout, in the rental cash book and in the owner's debt, to the
// cent; the billable fees stay stored for the fee invoice. For a property
// type that applies the billable cap and one that does not, one month and a
// payment of two months whose caps differ, against figures by hand.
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
    // 10th: rent 200 000 with a billable cap of 150 000, from payment 2
    // (February) 220 000 with a cap of 160 000; commission and billable
    // commission 10 %, no fixed part.
    int ContratoConTope(const QString &codigo)
    {
        DatosInmueble di;
        di.codigo = codigo;
        di.direccion = "Calle " + codigo;
        const int inm = Inmueble(propietario, di);
        OperacionAlquiler(inm, "200000", "150000");
        DatosContrato dc;
        dc.fecha = QDate(2025, 1, 1);
        dc.fechaPrimerVto = QDate(2025, 1, 10);
        dc.diaVto = 10;
        dc.diaInicialCalculoMora = 11;
        dc.porcMora = "0.5";
        dc.monto = "200000";
        dc.tope = "150000";
        dc.duracion = 24;
        const int a = Contrato(inm, Persona("Inquilino " + codigo), dc);
        con().Modificar("UPDATE Alquileres SET porcComisionInmo = :c, porcComisionFacturable = :c, "
                        "ajusteComision = 0 WHERE idAlquiler = :a",
                        {{"c", Dinero("10")}, {"a", a}});
        Ajuste(a, 2, 24, "20000", "160000");
        return a;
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
        dm.ActualizarMora(p.nroPagoActual, Importe(), fecha);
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
        // above it is a complement: 150 000 + 50 000 - 20 000 = 180 000, the
        // owner payment 150 000 - 20 000 = 130 000. The editor: 200 000 -
        // 20 000.
        {"no aplica el tope, un mes", false, 1, "150000", "50000", "20000", "180000", "20000", "20.000,00",
         "180.000,00"},
        // 150 000 + 160 000 = 310 000 invoiced, 50 000 + 60 000 = 110 000
        // complement, 42 000 billed and withheld: 378 000; the owner payment
        // 310 000 - 42 000 = 268 000; the editor 420 000 - 42 000.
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
        const Importe factura = I(c.factura), retenidos = I(c.retenidos), liquidacion = I(c.liquidacion);
        const Importe pagado = factura - retenidos;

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
        Importe complemento;
        for (const IngresoLiquidacion &i : v.Liquidacion().Ingresos())
            if (i.descripcion.startsWith("Complemento "))
                complemento += i.monto;
        EXPECT_EQ(complemento, I(c.complemento));
        v.SetPreguntarImprimir(false);
        v.AAsentarLiquidacionExecute();
        const int id = v.GetIdLiquidacion();
        ASSERT_GT(id, 0);
        EXPECT_EQ(ImporteSQL("SELECT total FROM LiquidacionesPropietarios WHERE idLiquidacion = :l", {{"l", id}}),
                  liquidacion);

        // The stored owner payment: the invoice, the fees billed and the
        // fees withheld.
        const int idPago = Valor("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l", {{"l", id}}).toInt();
        const Parametros pp{{"p", idPago}};
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), factura);
        EXPECT_EQ(ImporteSQL("SELECT honorariosInmo FROM PagosAlquilerPropEnc WHERE idPago = :p", pp),
                  I(c.facturables));
        EXPECT_EQ(ImporteSQL("SELECT honorariosRetenidos FROM PagosAlquilerPropEnc WHERE idPago = :p", pp), retenidos);

        // Its detail window.
        TFPagoAPropietarioABM detalle;
        detalle.SetConexion(&con());
        detalle.Inicializar("D", idPago);
        EXPECT_EQ(detalle.LTotal->text(), FormatearImporte(factura, 2));
        EXPECT_EQ(detalle.FEHonorarios->GetImporte(), retenidos);
        EXPECT_EQ(detalle.LPagar->text(), FormatearImporte(pagado, 2));
        Importe comision;
        for (int i = 0; i < detalle.Datos().qAlquileres.CantidadFilas(); ++i)
            comision += detalle.Datos().qAlquileres.Valor(i, "comisionRetenida").value<Importe>();
        EXPECT_EQ(comision, retenidos);

        // Its receipt in each layout the agency may choose.
        struct Recibo {
            int formato;
            std::vector<std::pair<const char *, Importe>> impresos;
        };
        const Recibo recibos[] = {
            {1, {{"QLTotal", factura}, {"QLHonorarios", retenidos}, {"QLPagadoAlProp", pagado}}},
            {6, {{"QRLTotalLiquidacion", factura}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}},
            {7, {{"QRLTotal", pagado}}},
            {8, {{"QRLTotalACobrar", pagado}, {"QRLTotalDebitos", -retenidos}}},
            {10, {{"QRLTotalLiquidacion", factura}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}},
            {11, {{"QRLTotalLiquidacion", factura}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}},
            {12, {{"QRLTotalLiquidacion", factura}, {"QRLHonorarios", retenidos}, {"QRLPagado", pagado}}},
        };
        for (const Recibo &r : recibos) {
            SCOPED_TRACE(r.formato);
            ParametrosEmpresa.idFormatoImpPagoProp = r.formato;
            bool copias = false;
            const PaginasInforme p = detalle.CrearImpresion(copias)->Imprimir();
            ASSERT_FALSE(p.empty());
            for (const auto &[elemento, importe] : r.impresos)
                EXPECT_EQ(TextoImpreso(p, elemento), FormatearImporte(importe, 2)) << elemento;
        }
        // With a fee row under every rent the rows add up to what was paid.
        ParametrosEmpresa.idFormatoImpPagoProp = 6;
        detalle.CBHonorariosPorAlquiler->setChecked(true);
        bool copias = false;
        const PaginasInforme conHonorarios = detalle.CrearImpresion(copias)->Imprimir();
        EXPECT_EQ(FormatearImporte(SumaFilasImpresas(conHonorarios), 2), FormatearImporte(pagado, 2));
        EXPECT_EQ(TextoImpreso(conHonorarios, "QRLPagado"), FormatearImporte(pagado, 2));

        // The rental cash book: the settlement pays what it stores, and its
        // owner payment hands over the invoice less the fees withheld (the
        // complement goes through the settlement alone); the fees of both.
        TFDMCaja caja(nullptr, &con());
        CajaAlquileres::Filtro f;
        f.desde = QDate(2025, 1, 1);
        f.hasta = QDate(2025, 1, 31);
        caja.ProcesarCajaAlquileres(ctx, f);
        EXPECT_EQ(EnFila(*caja.qLiquidacionesAProp, "idLiquidacion", id, "Monto"), liquidacion);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "total"), factura);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "Honorarios"), retenidos);
        EXPECT_EQ(EnFila(*caja.qpagosAProp, "idPago", idPago, "Monto"), pagado);
        EXPECT_EQ(EnFila(*caja.qHonorariosAlq, "idPago", idPago, "Honorarios"), retenidos);
        EXPECT_EQ(EnFila(*caja.qHonorariosLiquidacion, "idLiquidacion", id, "Honorarios"), retenidos);
        if (c.aplicaTope)
            EXPECT_EQ(pagado, liquidacion) << "both lists read the one settlement alike";

        // The debt is settled.
        const DeudaPropietarioDeContrato deuda = CalcularDeudasAPropietarios(con(), ctx, a).value(a);
        EXPECT_EQ(deuda.total, Importe());
        ASSERT_FALSE(deuda.meses.isEmpty());
        EXPECT_TRUE(deuda.meses.first().pagado);
    }
}

} // namespace
