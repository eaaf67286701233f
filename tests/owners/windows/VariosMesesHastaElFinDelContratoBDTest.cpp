// "Pagar varios meses" up to the month a contract ends in, on both engines.
// A contract that ends inside its last month (24 months from the 15th) has
// a 25th payment for the days up to its end: a range that ends on it
// discounts the days after the end ("Descuento por proporcional fin de
// contrato") as that month paid alone does, and so does a range that ends
// on the month a rescission takes effect in, which then ends the contract.
// A range that ends on a whole last month (a contract from the 1st) is
// charged in full. Every reader of the stored range agrees to the cent with
// the window's "Total a pagar": the stored payment and its lines, its
// modification, the tenant receipts (rent, discount, total; a property type
// that applies the billable cap and one that does not), the debt of its
// months, the owner payment and the settlement. Each range against figures
// by hand and against the same months paid one at a time on a twin
// contract.
#include "owners/DatosPropietarios.h"

#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "apoyo/ClaveDeGrabacion.h"
#include "apoyo/ServiciosGrabados.h"
#include "collections/prints/ImpresionPagoInq.h"
#include "collections/prints/ImpresionPagoInqFormatos.h"
#include "collections/prints/ReciboInquilino.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "owners/engine/LiquidacionPropietario.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace {

class VariosMesesHastaElFinBD : public ConServiciosGrabados<BasePropietariosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BasePropietariosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        AgenciaActual();
        UsuarioActual.idGrupo = 1;
        formatoAntes = ParametrosEmpresa.idFormatoImpPagoInq;
        // "¿ desea imprimir su recibo ?" is answered No.
        ServicioMensajes::Reemplazar(std::make_unique<MensajesGrabados>(&mensajes, &reportes, ServicioMensajes::No));
        RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    }
    void TearDown() override
    {
        ParametrosEmpresa.idFormatoImpPagoInq = formatoAntes;
        RegistrarImpresionReciboInquilino(nullptr);
        ConServiciosGrabados<BasePropietariosBD>::TearDown();
    }

    // A contract of the owner from January `dia`, 2026, 24 months, due on
    // the 10th: rent 100 000 with a billable cap of 90 000, from payment 13
    // to 24 120 000 with a cap of 110 000; commission and billable
    // commission 5 %, no fixed part; administration expenses of 15 000 a
    // month handed to the owner with the rent; a rescission taking effect
    // in payment 20 (August 2027) on `rescision` when valid; its first
    // `pagados` months paid.
    int ContratoDelEjemplo(const QString &codigo, int dia, const QDate &rescision, int pagados)
    {
        const int a = ContratoConTerminos(codigo, {.contrato = {.fecha = QDate(2026, 1, dia),
                                                                .fechaPrimerVto = QDate(2026, 1, 10),
                                                                .diaVto = 10,
                                                                .diaInicialCalculoMora = 11,
                                                                .porcMora = "0.5",
                                                                .monto = "100000",
                                                                .tope = "90000"},
                                                   .escalonDesde = 13,
                                                   .escalonHasta = 24,
                                                   .aumento = "20000",
                                                   .topeEscalon = "110000",
                                                   .gastoDeAdministracion = "15000"});
        if (rescision.isValid())
            Rescision(a, 20, rescision);
        for (int n = 1; n <= pagados; ++n) {
            const QDate mes = QDate(2026, 1, 1).addMonths(n - 1);
            PagoCompleto(a, {.nroPago = n, .mes = mes.month(), .anio = mes.year(),
                             .fecha = QDate(mes.year(), mes.month(), 5),
                             .fechaProxVto = QDate(mes.year(), mes.month(), 10).addMonths(1), .total = "135000",
                             .aCuenta = "135000"});
        }
        return a;
    }

    // The next month of the contract alone, as proposed on `fecha` and
    // posted.
    int CobrarUnMes(int idAlquiler, const QDate &fecha)
    {
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(idAlquiler);
        TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &con());
        dm.SetAlquiler(&a);
        return dm.AsentarPago(DatosDeAsiento(dm.ProponerPagoNuevo(fecha)), UnaClave()).idPago;
    }

    // What the readers of tenant payments `ids` (of one owner) give, summed.
    struct Lecturas {
        Importe total;          // stored
        Importe rentaRecibo;    // the rent (or cap) the receipt prints
        Importe totalRecibo;    // the receipt's total, as printed (in cents)
        Importe rentaPropietario; // the rent column of the owner payment
        Importe honorarios;     // withheld by the owner payment
        Importe pagar;          // what the owner payment pays
        Importe liquidacion;    // what the settlement pays
    };
    Lecturas Leer(const QList<int> &ids, const TPeriodoMeses &periodo)
    {
        Lecturas l;
        ParametrosEmpresa.idFormatoImpPagoInq = 12;
        for (const int id : ids) {
            l.total += ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", {{"p", id}});
            OpcionesReciboInquilino o;
            o.idPago = id;
            const auto recibo = ArmarReciboInquilino(con(), o);
            const auto *formato = dynamic_cast<const TFImpresionPagoInqFormato *>(recibo.get());
            if (!formato) {
                ADD_FAILURE() << "the receipt of layout 12";
                continue;
            }
            l.rentaRecibo += formato->Modelo().alquiler;
            l.totalRecibo += formato->Modelo().total;
        }
        TDMPagoAPropietario pago(ContextoDeTrabajo::Actual(), &con());
        pago.AbrirEncabezado(0);
        pago.AgregarPagosElegidos(ids);
        for (int i = 0; i < pago.qAlquileres.CantidadFilas(); ++i)
            l.rentaPropietario += LeerImporte(pago.qAlquileres.Valor(i, "montoAlquilerConDesctos"));
        const TDMPagoAPropietario::Totales t = pago.CalcularTotales();
        l.honorarios = t.honorarios;
        l.pagar = t.pagar;
        TLiquidacionPropietario liquidacion(ContextoDeTrabajo::Actual(), &con());
        liquidacion.Rentas().AgregarPagosElegidos(ids);
        TLiquidacionPropietario::DatosGeneracion g;
        g.pagosPorFactura = 9999;
        g.idPropietario = propietario;
        g.idCondIVA = "RI";
        g.periodo = periodo;
        g.fecha = Reloj::Hoy();
        liquidacion.Generar(g);
        l.liquidacion = liquidacion.Total();
        return l;
    }

    int formatoAntes = 0;
};

TEST_F(VariosMesesHastaElFinBD, ElUltimoMesDelRangoLlevaSuProporcional)
{
    struct Caso {
        const char *nombre;
        int dia;          // the contract's start day in January 2026
        bool aplicaTope;  // the property type applies the billable cap
        QDate rescision;  // taking effect in payment 20 (August 2027)
        int desde, hasta; // the range
        const char *descuento; // the line of kind "F" of the range ("" none)
        const char *descuentoMonto;
        // By hand: "Total a pagar" (stored as total), the receipt's rent (or
        // cap) and total, the owner payment's rent column, its fees and what
        // it pays, what the settlement pays.
        const char *total, *rentaRecibo, *totalRecibo, *rentaPropietario, *honorarios, *pagar, *liquidacion;
    };
    const Caso casos[] = {
        // November and December 2027 whole: 2 x (120 000 + 15 000). January
        // 2028 up to the end on the 14th, as that month alone: (120 000 +
        // 15 000) x 17 / 31 = 74 032,2581 off, 60 967,7419: 330 967,7419.
        // The owner gets it all (the expenses are his); commission 5 % of
        // 120 000 + 120 000 + (120 000 - 120 000 x 17 / 31 = 54 193,5484):
        // 6 000 + 6 000 + 2 709,6774 = 14 709,6774. The type does not apply
        // the cap: the fees are billed whole. In the cents the tenant paid,
        // 330 967,74, less the fees: 316 258,0626, paid 316 258,06 and the
        // fees 14 709,68 (the settlement's 316 258,0626).
        {"desde el 15, 23 a 25, sin aplicar el tope", 15, false, {}, 23, 25,
         "Descuento por proporcional fin de contrato", "-74032.2581", "330967.7419", "360000", "330967.7419",
         "294193.5484", "14709.68", "316258.06", "316258.0626"},
        // The same under the cap: the receipt prints the caps, 3 x 110 000,
        // less the cap's proration (110 000 x 17 / 31 = 60 322,5806) and the
        // expenses' share of the discount (74 032,2581 - 65 806,4516 =
        // 8 225,8065), plus 45 000: 306 451,6129. The owner payment bills
        // 5 % of the caps: 5 500 + 5 500 + 5 % x (110 000 - 60 322,5806 =
        // 49 677,4194) = 2 483,8710: 13 483,8710, 330 967,74 less it is
        // 317 483,869, paid 317 483,87 (fees 13 483,87) to the owner; the
        // settlement withholds the whole commission.
        {"desde el 15, 23 a 25, con el tope", 15, true, {}, 23, 25, "Descuento por proporcional fin de contrato",
         "-74032.2581", "330967.7419", "330000", "306451.6129", "294193.5484", "13483.87", "317483.87",
         "316258.0626"},
        // From the 1st the contract ends on December 31, 2027: November and
        // December whole, 270 000; 5 % x 240 000 = 12 000.
        {"desde el 1, 23 a 24, sin aplicar el tope", 1, false, {}, 23, 24, "", "0", "270000", "240000", "270000",
         "240000", "12000", "258000", "258000"},
        {"desde el 1, 23 a 24, con el tope", 1, true, {}, 23, 24, "", "0", "270000", "220000", "250000", "240000",
         "11000", "259000", "258000"},
        // July 2027 whole, August up to the rescission on the 10th, as that
        // month alone: 135 000 x 21 / 31 = 91 451,6129 off: 178 548,3871.
        // Commission 6 000 + 5 % x (120 000 - 81 290,3226 = 38 709,6774) =
        // 1 935,4839: 7 935,4839. 178 548,39 less it is 170 612,9061: paid
        // 170 612,91, fees 7 935,48.
        {"rescisión, 19 a 20, sin aplicar el tope", 1, false, QDate(2027, 8, 10), 19, 20,
         "Descuento por proporcional rescisión", "-91451.6129", "178548.3871", "240000", "178548.3871", "158709.6774",
         "7935.48", "170612.91", "170612.9061"},
        // Under the cap: 220 000 - 74 516,1290 - (91 451,6129 - 81 290,3226)
        // + 30 000 = 165 322,5807; fees 5 500 + 5 % x 35 483,8710 =
        // 1 774,1936 (halves to even): 7 274,1936; 178 548,39 less it is
        // 171 274,1964: paid 171 274,20, fees 7 274,19.
        {"rescisión, 19 a 20, con el tope", 1, true, QDate(2027, 8, 10), 19, 20,
         "Descuento por proporcional rescisión", "-91451.6129", "178548.3871", "220000", "165322.5807", "158709.6774",
         "7274.19", "171274.20", "170612.9061"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        con().Modificar("UPDATE TiposDeInmuebles SET aplicaTopeFacturableAlq = :a WHERE idEmpresa = :e",
                        {{"a", c.aplicaTope ? 1 : 0}, {"e", idEmpresa}});
        const QDate primerMes = QDate(2026, 1, 1).addMonths(c.desde - 1);
        const QDate ultimoMes = primerMes.addMonths(c.hasta - c.desde);
        const QDate fecha(primerMes.year(), primerMes.month(), 5); // before the first month's due date
        Reloj::Fijar(QDateTime(fecha, QTime(10, 0)));
        ++n;
        const int rango = ContratoDelEjemplo(QString("VF%1").arg(n), c.dia, c.rescision, c.desde - 1);
        const int uno = ContratoDelEjemplo(QString("VU%1").arg(n), c.dia, c.rescision, c.desde - 1);
        const Parametros pc{{"a", rango}};

        // "Nuevo Pago" with "Pagar varios meses" up to the range's last month.
        TAlquiler a(&con(), idEmpresa);
        a.Cargar(rango);
        mensajes.clear();
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &a);
        ASSERT_EQ(v.SENroPago->value(), c.desde);
        v.CBVariosMeses->setChecked(true);
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(c.hasta));
        ASSERT_EQ(v.CBNroPagoHasta->currentData().toInt(), c.hasta);
        EXPECT_EQ(v.EMora->GetImporte(), Importe());
        EXPECT_EQ(v.Total(), I(c.total));
        EXPECT_EQ(v.EPagado->GetImporte(), ACentavos(I(c.total))); // typed with two decimals
        v.AAceptarExecute();
        ASSERT_EQ(v.result(), QDialog::Accepted);
        QStringList avisos;
        for (const MensajeGrabado &m : mensajes)
            avisos << m.texto;
        EXPECT_EQ(avisos.contains("¡Atención! Este mes se efectiviza la rescisión del contrato"),
                  c.rescision.isValid())
            << avisos.join('\n').toStdString();

        // Stored as shown: the first month's rent, its months, the discount
        // line of the last month; the contract ends with it.
        const int idPago =
            con().Escalar("SELECT idPago FROM PagosAlquilerEnc WHERE idAlquiler = :a AND nroPago = :n",
                          {{"a", rango}, {"n", c.desde}})
                .toInt();
        ASSERT_GT(idPago, 0);
        const Parametros pp{{"p", idPago}};
        EXPECT_EQ(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p", pp), I(c.total));
        EXPECT_EQ(ImporteSQL("SELECT aCuenta FROM PagosAlquilerEnc WHERE idPago = :p", pp), I(c.total));
        EXPECT_EQ(ImporteSQL("SELECT montoAlquiler FROM PagosAlquilerEnc WHERE idPago = :p", pp), I("120000"));
        EXPECT_EQ(ImporteSQL("SELECT montoAlquilerConDesctos FROM PagosAlquilerEnc WHERE idPago = :p", pp),
                  I("120000"));
        EXPECT_EQ(con().Escalar("SELECT nroPagoHasta FROM PagosAlquilerEnc WHERE idPago = :p", pp).toInt(), c.hasta);
        EXPECT_EQ(con().Escalar("SELECT nroMesPagadoHasta FROM PagosAlquilerEnc WHERE idPago = :p", pp).toInt(),
                  ultimoMes.month());
        EXPECT_EQ(ImporteSQL("SELECT COALESCE(SUM(D.monto), 0) FROM PagosAlquilerDet D JOIN GastosFijosGenericos G "
                             "ON G.idGastoFijoGenerico = D.idGastoFijoGenerico WHERE D.idPagoAlquiler = :p "
                             "AND G.codigo = 'F'",
                             pp),
                  I(c.descuentoMonto));
        if (*c.descuento)
            EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p "
                                    "AND descripcion = :d",
                                    {{"p", idPago}, {"d", QString::fromUtf8(c.descuento)}})
                          .toInt(),
                      1);
        EXPECT_EQ(ImporteSQL("SELECT SUM(monto) FROM PagosAlquilerDet WHERE idPagoAlquiler = :p", pp),
                  I("15000").MultiplicarEntero(c.hasta - c.desde + 1) + I(c.descuentoMonto));
        EXPECT_FALSE(LeerBooleano(con().Escalar("SELECT activo FROM Alquileres WHERE idAlquiler = :a", pc), true));

        // "Modificar Pago" asks the same total of the stored lines.
        {
            TAlquiler leido(&con(), idEmpresa);
            leido.Cargar(rango);
            TFDMPagoAlquiler m(ContextoDeTrabajo::Actual(), &con());
            m.SetAlquiler(&leido);
            m.SetModo('M');
            m.AbrirEncabezado(idPago);
            m.AbrirDetalle(idPago);
            m.PrepararRegistro('M', m.qPagoEnc);
            EXPECT_EQ(m.CalcularTotales(c.desde, c.hasta, Importe()), I(c.total));
        }

        // The debt of the months: nothing owed, now or later.
        const SaldoDePago saldo =
            SaldosDePagosDeAlquiler(con(), ContextoDeTrabajo::Actual(), rango, ultimoMes.addMonths(2)).value(idPago);
        EXPECT_EQ(saldo.sinMora, Importe());
        EXPECT_EQ(saldo.mora, Importe());

        // The generic receipt: the rent of the months (or their caps) and
        // the total.
        ParametrosEmpresa.idFormatoImpPagoInq = 1;
        OpcionesReciboInquilino o;
        o.idPago = idPago;
        const auto generico = ArmarReciboInquilino(con(), o);
        EXPECT_EQ(generico->Texto("QRAlq"), FormatearImporte(I(c.rentaRecibo), 2));
        EXPECT_EQ(generico->Texto("QRLtotalRecibo"), FormatearImporte(I(c.totalRecibo), 2));

        // Every reader of the range, by hand.
        const TPeriodoMeses periodo{primerMes.month(), primerMes.year(), ultimoMes.month(),
                                                      ultimoMes.year()};
        const Lecturas r = Leer({idPago}, periodo);
        EXPECT_EQ(r.total, I(c.total));
        EXPECT_EQ(r.rentaRecibo, ACentavos(I(c.rentaRecibo)));
        EXPECT_EQ(r.totalRecibo, ACentavos(I(c.totalRecibo)));
        EXPECT_EQ(r.rentaPropietario, I(c.rentaPropietario));
        EXPECT_EQ(r.honorarios, I(c.honorarios));
        EXPECT_EQ(r.pagar, I(c.pagar));
        EXPECT_EQ(r.liquidacion, I(c.liquidacion));

        // The same months paid one at a time read the same.
        QList<int> solos;
        for (int k = c.desde; k <= c.hasta; ++k)
            solos << CobrarUnMes(uno, fecha);
        const Lecturas s = Leer(solos, periodo);
        EXPECT_EQ(s.total, r.total);
        EXPECT_EQ(s.rentaRecibo, r.rentaRecibo);
        EXPECT_EQ(s.totalRecibo, r.totalRecibo);
        EXPECT_EQ(s.rentaPropietario, r.rentaPropietario);
        EXPECT_EQ(s.honorarios, r.honorarios);
        EXPECT_EQ(s.pagar, r.pagar);
        EXPECT_EQ(s.liquidacion, r.liquidacion);
        EXPECT_FALSE(LeerBooleano(con().Escalar("SELECT activo FROM Alquileres WHERE idAlquiler = :a", {{"a", uno}}),
                                  true));
    }
}

} // namespace
