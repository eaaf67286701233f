// The composition of a period of a tenant payment over values already read:
// which lines a month or a range carries and in what order, the discounts,
// the adjustment difference, the totals and the number a month is stored
// with; and why a guaranteed month is refused.
#include "collections/rules/ComposicionDelPeriodo.h"

#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Errores.h"
#include "plataforma/ImportesDePrueba.h"
#include "shell/domain/ClassAlquiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TGastoFijo GastoDelPeriodo(const char *descripcion, const char *monto, int idGenerico, bool traslada,
                           std::initializer_list<int> meses, bool comprobante = false)
{
    TGastoFijo g;
    g.descripcion = QString::fromUtf8(descripcion);
    g.monto = I(monto);
    g.idGastoFijoGenerico = idGenerico;
    g.trasladaMontoAFactura = traslada;
    g.solicitarComprobante = comprobante;
    for (int m : meses)
        *g.AplicaEnMes(m) = true;
    return g;
}

// A 12-month contract from April 16, 2024 (it ends on April 15, 2025) of
// 1000 a month due on the 10th, 1200 from its 7th month.
TAlquiler ContratoDelPeriodo()
{
    TAlquiler a;
    a.idAlquiler = 1;
    a.fecha = QDate(2024, 4, 16);
    a.fechaPrimerVto = QDate(2024, 5, 10);
    a.diaVto = 10;
    a.duracionContrato = 12;
    a.Operacion.precio = I("1000");
    TAjuste paso;
    paso.NroMesDesde = 7;
    paso.NroMesHasta = 12;
    paso.monto = I("200");
    a.Ajustes = {paso};
    return a;
}

// Expenses: building expenses of kind "B" onto the invoice every month,
// cleaning without kind every month, insurance in June only, a tax asked
// with its voucher (never proposed); the kinds B, F and H.
ValoresDelPeriodo ValoresBase()
{
    ValoresDelPeriodo v;
    v.gastosFijos = {GastoDelPeriodo("Expensas", "300", 1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                     GastoDelPeriodo("Limpieza", "20", -1, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                     GastoDelPeriodo("Seguro", "70", 1, false, {6}),
                     GastoDelPeriodo("ABL", "40", 1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true)};
    for (const auto &[id, codigo] : {std::pair{1, "B"}, std::pair{6, "F"}, std::pair{8, "H"}}) {
        v.genericos.idPorCodigo.insert(QString::fromLatin1(codigo), id);
        v.genericos.codigoPorId.insert(id, QString::fromLatin1(codigo));
    }
    return v;
}

std::string Texto(const QList<LineaDelPeriodo> &lineas)
{
    QStringList t;
    for (const LineaDelPeriodo &l : lineas)
        t << l.descripcion + "=" + FormatearImporte(l.monto, 2) + (l.codigo.isEmpty() ? "" : "[" + l.codigo + "]");
    return t.join("; ").toStdString();
}

} // namespace

TEST(ComposicionDelPeriodo, LineasYTotalesDelPeriodo)
{
    struct Caso {
        const char *nombre;
        PeriodoDeCobro periodo;
        bool pendientes = false; // a contract expense, a concept onto the invoice and an advance
        bool ajusteEnDias = false;
        int nroPagoRescision = 0;
        QDate fechaRescision;
        const char *lineas;
        const char *total;
        const char *conDescuentos;
        int nroActual, nroAGrabar;
        bool rescision = false;
        bool ajuste = false;
        const char *obs = "";
        int diferenciaEnMes = 0; // the payment number a range keeps its adjustment difference with (0: none)
    };
    const Caso casos[] = {
        {"mes con todo lo pendiente", {.nroPago = 3, .mes = 6, .anio = 2024}, true, false, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00; Seguro=70,00; Sellado=150,00; Pintura=200,00[H]; Adelanto=-100,00",
         "1640", "1000", 3, 3},
        {"sin adelantos", {.nroPago = 3, .mes = 6, .anio = 2024, .conAdelantos = false}, true, false, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00; Seguro=70,00; Sellado=150,00; Pintura=200,00[H]", "1740", "1000", 3, 3},
        {"sin conceptos ni adelantos", {.nroPago = 3, .mes = 6, .anio = 2024, .conConceptos = false}, true, false, 0,
         {}, "Expensas=300,00[B]; Limpieza=20,00; Seguro=70,00; Sellado=150,00", "1540", "1000", 3, 3},
        // 15 of 30 days before the start, on the rent and the month's expenses.
        {"primer mes", {.nroPago = 1, .mes = 4, .anio = 2024}, false, false, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00; Descuento por proporcional en 15 días=-660,00[F]", "660", "500", 1, 1},
        // Expenses with a kind summed over the range, the others after them.
        {"rango de dos meses", {.nroPago = 2, .mes = 5, .anio = 2024, .nroPagoHasta = 3}, false, false, 0, {},
         "Expensas=600,00[B]; Limpieza=20,00; Limpieza=20,00; Seguro=70,00", "2710", "1000", 2, 2},
        // October 16: 15 of 31 days at the previous rent (1320 and 1520 with
        // the expenses, 638,7097 and 735,4839).
        {"mes de ajuste con días", {.nroPago = 7, .mes = 10, .anio = 2024}, false, true, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00; Diferencia por ajuste de precios (15) días.=-96,77[H]", "1423.2258",
         "1200", 7, 7, false, true, "Se cobran 15 días a 638,71. Se cobran 16 días a 784,52"},
        {"mes de ajuste sin días", {.nroPago = 7, .mes = 10, .anio = 2024}, false, false, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00", "1520", "1200", 7, 7, false, true},
        // The contract ends on the 15th: the 15 days after it are dropped (on
        // 1200 + 320) and the month is stored one past the length, charged
        // at the last month's rent.
        {"último mes", {.nroPago = 13, .mes = 4, .anio = 2025}, false, false, 0, {},
         "Expensas=300,00[B]; Limpieza=20,00; Descuento por proporcional fin de contrato=-760,00[F]", "760", "600",
         12, 13},
        {"rescisión", {.nroPago = 5, .mes = 8, .anio = 2024}, false, false, 5, QDate(2024, 8, 20),
         "Expensas=300,00[B]; Limpieza=20,00; Descuento por proporcional rescisión=-468,39[F]", "851.6129",
         "645.1613", 5, 5, true},
        {"rescisión el último día", {.nroPago = 5, .mes = 8, .anio = 2024}, false, false, 5, QDate(2024, 8, 31),
         "Expensas=300,00[B]; Limpieza=20,00", "1320", "1000", 5, 5, true},
        // February to April 2025, the month the contract ends: February and
        // March whole (1520 each), April as "último mes" alone (its 15 days
        // after the end off 1520, 760): 3800. The header keeps February's rent.
        {"rango hasta el último mes", {.nroPago = 11, .mes = 2, .anio = 2025, .nroPagoHasta = 13}, false, false, 0,
         {},
         "Expensas=900,00[B]; Limpieza=20,00; Limpieza=20,00; Limpieza=20,00; Descuento por proporcional fin de "
         "contrato=-760,00[F]",
         "3800", "1200", 11, 11},
        // July whole (1320) and August as "rescisión" alone (851,6129):
        // 2171,6129; the rescission takes effect with the range.
        {"rango hasta la rescisión", {.nroPago = 4, .mes = 7, .anio = 2024, .nroPagoHasta = 5}, false, false, 5,
         QDate(2024, 8, 20),
         "Expensas=600,00[B]; Limpieza=20,00; Limpieza=20,00; Descuento por proporcional rescisión=-468,39[F]",
         "2171.6129", "1000", 4, 4, true},
        // September to November 2024, the step in October (payment 7): the
        // range charges October's difference as October alone does ("mes de
        // ajuste con días") and keeps it with October; 1320 + 1520 + 1520 -
        // 96,7742. The header's rent, warning and note: September's has no
        // step, the note is October's.
        {"rango con el ajuste dentro", {.nroPago = 6, .mes = 9, .anio = 2024, .nroPagoHasta = 8}, false, true, 0, {},
         "Expensas=900,00[B]; Limpieza=20,00; Limpieza=20,00; Limpieza=20,00; Diferencia por ajuste de precios (15) "
         "días.=-96,77[H]",
         "4263.2258", "1000", 6, 6, false, false, "Se cobran 15 días a 638,71. Se cobran 16 días a 784,52", 7},
        // The same without the agency's price adjustments: no difference.
        {"rango con el ajuste dentro, sin ajustes de precios", {.nroPago = 6, .mes = 9, .anio = 2024, .nroPagoHasta = 8},
         false, false, 0, {}, "Expensas=900,00[B]; Limpieza=20,00; Limpieza=20,00; Limpieza=20,00", "4360", "1000", 6,
         6},
        // From the step on: October's difference with October, the first month.
        {"rango desde el ajuste", {.nroPago = 7, .mes = 10, .anio = 2024, .nroPagoHasta = 8}, false, true, 0, {},
         "Expensas=600,00[B]; Limpieza=20,00; Limpieza=20,00; Diferencia por ajuste de precios (15) días.=-96,77[H]",
         "2943.2258", "1200", 7, 7, false, true, "Se cobran 15 días a 638,71. Se cobran 16 días a 784,52", 7},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TAlquiler a = ContratoDelPeriodo();
        ValoresDelPeriodo v = ValoresBase();
        v.datos.activarCalculosAjusteDePrecios = c.ajusteEnDias;
        v.datos.nroPagoRescision = c.nroPagoRescision;
        v.datos.fechaRescision = c.fechaRescision;
        if (c.pendientes) {
            v.gastosDeContrato = {{41, "Sellado", I("150")}};
            v.conceptos = {{51, "Pintura", I("200"), false, true, false}};
            v.adelantos = {{61, "Adelanto", I("100")}};
        }
        const ComposicionDelPeriodo r = ComponerPeriodo(a, v, c.periodo);
        EXPECT_EQ(Texto(r.lineas), c.lineas);
        EXPECT_EQ(r.total, I(c.total));
        EXPECT_EQ(r.total, r.montoAlquiler + r.totalLineas);
        EXPECT_EQ(r.montoAlquilerConDescuentos, I(c.conDescuentos));
        EXPECT_EQ(r.nroPagoActual, c.nroActual);
        EXPECT_EQ(r.nroPagoAGrabar, c.nroAGrabar);
        EXPECT_EQ(r.rescisionEfectivizada, c.rescision);
        EXPECT_EQ(r.ajusteEnMes, c.ajuste);
        EXPECT_EQ(r.obs.toStdString(), c.obs);
        // The adjustment difference a range carries is kept with its month,
        // as that month's own line.
        QList<int> diferencias;
        for (const LineaDeUnMes &m : r.lineasPorMes)
            if (m.linea.codigo == "H") {
                diferencias << m.nroPago;
                EXPECT_EQ(m.linea.monto, I("-96.7742"));
                EXPECT_TRUE(m.linea.trasladaMontoAFactura && m.linea.incluirEnComision);
            }
        EXPECT_EQ(diferencias, c.diferenciaEnMes > 0 ? QList<int>{c.diferenciaEnMes} : QList<int>());
        EXPECT_EQ(r.fechaVto, QDate(c.periodo.anio, c.periodo.mes, 10));
        // The due date after the period's last month.
        EXPECT_EQ(r.fechaProxVto,
                  r.fechaVto.addMonths(c.periodo.EsRango() ? c.periodo.nroPagoHasta - c.periodo.nroPago + 1 : 1));
        if (c.pendientes) {
            for (const LineaDelPeriodo &l : r.lineas) {
                if (l.descripcion == "Sellado")
                    EXPECT_EQ(l.idGastoContrato, 41);
                if (l.descripcion == "Pintura")
                    EXPECT_EQ(l.idConceptoProgramado, 51);
                if (l.descripcion == "Adelanto")
                    EXPECT_EQ(l.idAdelanto, 61);
            }
        }
    }
}

// A range over two rent steps charges each step month's difference and
// notes both, in order. The example's contract with a second step, 1400 from
// December (payment 9); October to December 2024: 1520 + 1520 + 1720, less
// October's 96,7742 and December's (1520 - 1720) x 15 / 31 = 96,7742.
TEST(ComposicionDelPeriodo, UnRangoConDosEscalonesCobraLaDiferenciaDeCadaUno)
{
    TAlquiler a = ContratoDelPeriodo();
    a.Ajustes[0].NroMesHasta = 8;
    TAjuste segundo;
    segundo.NroMesDesde = 9;
    segundo.NroMesHasta = 12;
    segundo.monto = I("400");
    a.Ajustes.append(segundo);
    ValoresDelPeriodo v = ValoresBase();
    v.datos.activarCalculosAjusteDePrecios = true;
    const ComposicionDelPeriodo c = ComponerPeriodo(a, v, {.nroPago = 7, .mes = 10, .anio = 2024, .nroPagoHasta = 9});
    EXPECT_EQ(Texto(c.lineas), "Expensas=900,00[B]; Limpieza=20,00; Limpieza=20,00; Limpieza=20,00; Diferencia por "
                               "ajuste de precios (15) días.=-96,77[H]; Diferencia por ajuste de precios (15) "
                               "días.=-96,77[H]");
    EXPECT_EQ(c.total, I("4566.4516"));
    QList<int> diferencias;
    for (const LineaDeUnMes &m : c.lineasPorMes)
        if (m.linea.codigo == "H")
            diferencias << m.nroPago;
    EXPECT_EQ(diferencias, (QList<int>{7, 9}));
    EXPECT_EQ(c.obs.toStdString(), "Se cobran 15 días a 638,71. Se cobran 16 días a 784,52. Se cobran 15 días a "
                                   "735,48. Se cobran 16 días a 887,74");
}

// The observations as a new composition of the period leaves them: the
// note of the step's days replaced, what the user wrote kept after it.
TEST(ComposicionDelPeriodo, LaNotaDelEscalonSeReemplazaYLoEscritoQueda)
{
    const QString a = "Se cobran 15 días a 638,71. Se cobran 16 días a 784,52";
    const QString b = "Se cobran 15 días a 735,48. Se cobran 16 días a 887,74";
    struct Caso {
        const char *nombre;
        QString obs, anterior, nueva, resultado;
    };
    const Caso casos[] = {
        {"la primera nota", "", "", a, a},
        {"sobre lo escrito", "Pagó en efectivo", "", a, a + "\nPagó en efectivo"},
        {"otra nota", a + "\nPagó en efectivo", a, a + ". " + b, a + ". " + b + "\nPagó en efectivo"},
        {"sin nota", a + "\nPagó en efectivo", a, "", "Pagó en efectivo"},
        {"sin nota ni texto", a, a, "", ""},
        {"escrito antes de la nota", "Pagó en efectivo\n" + a, a, b, b + "\nPagó en efectivo"},
        {"la misma nota, editada", "Se cobran 15 días", a, a, "Se cobran 15 días"},
        {"una nota editada queda como texto", "Se cobran 15 días", a, b, b + "\nSe cobran 15 días"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ObservacionesConNota(c.obs, c.anterior, c.nueva).toStdString(), c.resultado.toStdString())
            << c.nombre;
}

// A range stored before its months' lines were kept gets no month's
// adjustment difference from the upgrade, whatever the agency's setting: it
// kept that line with its first month. September to November 2024, the step
// in October, composed with the price adjustments on and stored so: its
// months get their fixed expenses, not October's difference.
TEST(ComposicionDelPeriodo, UnRangoAnteriorNoDaLaDiferenciaAUnMes)
{
    const TAlquiler a = ContratoDelPeriodo();
    ValoresDelPeriodo v = ValoresBase();
    v.datos.activarCalculosAjusteDePrecios = true;
    const PeriodoDeCobro p{.nroPago = 6, .mes = 9, .anio = 2024, .nroPagoHasta = 8};
    const ComposicionDelPeriodo c = ComponerPeriodo(a, v, p);
    const auto texto = [](const QList<LineaDeUnMes> &lineas) {
        QStringList t;
        for (const LineaDeUnMes &m : lineas)
            t << QString::number(m.nroPago) + ":" + m.linea.descripcion + "=" + FormatearImporte(m.linea.monto, 2);
        return t.join("; ").toStdString();
    };
    ASSERT_EQ(texto(c.lineasPorMes), "6:Expensas=300,00; 6:Limpieza=20,00; 7:Expensas=300,00; 7:Limpieza=20,00; "
                                     "8:Expensas=300,00; 8:Limpieza=20,00; 7:Diferencia por ajuste de precios (15) "
                                     "días.=-96,77");
    const RangoSinLineasPorMes anterior{6, 8, 9, 2024, c.lineas};
    const std::optional<QList<LineaDeUnMes>> porMes =
        LineasPorMesDeUnRango(a, v.datos, v.gastosFijos, v.genericos, anterior);
    ASSERT_TRUE(porMes.has_value());
    EXPECT_EQ(texto(*porMes), "6:Expensas=300,00; 6:Limpieza=20,00; 7:Expensas=300,00; 7:Limpieza=20,00; "
                              "8:Expensas=300,00; 8:Limpieza=20,00");
}

// Each month of a payment with its rent after the discounts the payment
// carries: the first month's as stored, a later month's from the rules when
// the payment holds a line of kind "F" for every discount its months ask
// for (one stored before the later months were discounted, or whose
// discount was deleted, reads them whole). The contract of the example ends
// on April 15, 2025: April (payment 13, at month 12's rent of 1200) keeps
// 1200 - 1200 x 15 / 30 = 600; from April 16, 2024, payment 1 keeps 500.
TEST(ComposicionDelPeriodo, RentasDelPago)
{
    struct Caso {
        const char *nombre;
        int nroPago, mes, anio, nroPagoHasta;
        const char *primerMes, *primerMesConDescuentos;
        int proporcionales;
        std::vector<const char *> conDescuentos;
        std::vector<int> nroMes;
    };
    const Caso casos[] = {
        {"un mes", 5, 8, 2024, 0, "1000", "1000", 0, {"1000"}, {5}},
        {"el último mes solo", 13, 4, 2025, 0, "1200", "600", 1, {"600"}, {12}},
        {"rango hasta el último mes", 11, 2, 2025, 13, "1200", "1200", 1, {"1200", "1200", "600"}, {11, 12, 12}},
        {"el mismo, guardado entero", 11, 2, 2025, 13, "1200", "1200", 0, {"1200", "1200", "1200"}, {11, 12, 12}},
        {"rango sin meses prorrateados", 2, 5, 2024, 3, "1000", "1000", 0, {"1000", "1000"}, {2, 3}},
        {"rango desde el primer mes", 1, 4, 2024, 2, "1000", "500", 1, {"500", "1000"}, {1, 2}},
    };
    const TAlquiler a = ContratoDelPeriodo();
    const ReglasDeCobro reglas(a, DatosDeCobro{});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<RentaDelMesDelPago> r = RentasDelPago(reglas, c.nroPago, c.nroPagoHasta, c.mes, c.anio,
                                                          I(c.primerMes), I(c.primerMesConDescuentos), c.proporcionales);
        ASSERT_EQ(size_t(r.size()), c.conDescuentos.size());
        for (size_t k = 0; k < c.conDescuentos.size(); ++k) {
            EXPECT_EQ(r.at(qsizetype(k)).conDescuentos, I(c.conDescuentos[k])) << k;
            EXPECT_EQ(r.at(qsizetype(k)).mes.nroMes, c.nroMes[k]) << k;
            EXPECT_EQ(r.at(qsizetype(k)).renta, k == 0 ? I(c.primerMes) : a.MontoAlquilerDelMes(c.nroMes[k])) << k;
        }
    }
}

// The expenses stored now count, not the ones the contract was loaded with;
// a kind the lines need that does not exist stops the composition.
TEST(ComposicionDelPeriodo, GastosLeidosYTiposQueFaltan)
{
    TAlquiler a = ContratoDelPeriodo();
    a.Inmueble.GastosFijos = {GastoDelPeriodo("Viejo", "999", -1, false, {6})};
    ValoresDelPeriodo v = ValoresBase();
    const std::string lineas = Texto(ComponerPeriodo(a, v, {.nroPago = 3, .mes = 6, .anio = 2024}).lineas);
    EXPECT_EQ(lineas.find("Viejo"), std::string::npos);
    EXPECT_NE(lineas.find("Seguro"), std::string::npos);

    v.genericos.idPorCodigo.remove("F");
    try {
        ComponerPeriodo(a, v, {.nroPago = 3, .mes = 6, .anio = 2024});
        ADD_FAILURE() << "se compuso sin el tipo F";
    } catch (const ErrorVardelia &e) {
        EXPECT_EQ(TextoDeError(e), QString("No existe el gasto fijo genérico de código \"F\"."));
    }
}

// The contract's last payment: its months, one more when it ends inside a
// month (whatever day it starts on, a month's last day ends it whole).
TEST(ComposicionDelPeriodo, UltimoPagoDelContrato)
{
    struct Caso {
        QDate inicio;
        int duracion;
        bool sinLimite;
        int ultimo;
    };
    const Caso casos[] = {
        {QDate(2026, 11, 1), 24, false, 24},  // ends on October 31, 2028
        {QDate(2024, 1, 15), 24, false, 25},  // ends on January 14, 2026
        {QDate(2024, 4, 16), 12, false, 13},  // ends on April 15, 2025
        {QDate(2024, 3, 1), 12, false, 12},   // ends on February 28, 2025
        {QDate(2024, 1, 31), 1, false, 2},    // ends on February 28, 2024 (29 days)
        {QDate(2024, 1, 31), 12, false, 13},  // ends on January 30, 2025
        {QDate(2024, 1, 1), 24, true, 0},     // without limit: no last payment
        {QDate(2024, 1, 15), 0, false, 0},    // without a length
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.duracion));
        TAlquiler a;
        a.fecha = c.inicio;
        a.duracionContrato = c.duracion;
        a.sinLimite = c.sinLimite;
        EXPECT_EQ(NroUltimoPagoDelContrato(a), c.ultimo);
        // The contract's last month is stored with that number (a contract
        // without one keeps the number it is given).
        EXPECT_EQ(NroPagoAGrabar(a, 7, true), c.ultimo > 0 ? c.ultimo : 7);
        EXPECT_EQ(NroPagoAGrabar(a, 7, false), 7);
    }
}

// A payment that runs past the contract is refused, with the same line the
// payment entry gives: a month after the contract's length (not its last
// month), or a range beyond the contract's last payment (13 for the contract
// from April 16, 12 for one from May 1), also one starting in the last
// month.
TEST(ComposicionDelPeriodo, MotivosContraElMesGarantizado)
{
    const QString mayor = "- No puede indicar un mes de pago mayor a la duración del contrato.";
    EXPECT_EQ(MotivoPagoMasAllaDelContrato(), mayor);
    const QString generado = "- Está intentando asentar un mes que ya fue previamente generado, por favor verifique "
                             "el historial de pagos del contrato.";
    struct Caso {
        const char *nombre;
        int dia; // the contract's start day, April 16 or May 1
        int nroPago, nroPagoHasta;
        bool ultimoMes, sinLimite, yaPagado;
        QStringList motivos;
    };
    const Caso casos[] = {
        {"dentro del contrato", 16, 12, 0, false, false, false, {}},
        {"después del contrato", 16, 13, 0, false, false, false, {mayor}},
        {"el mes en que termina", 16, 13, 0, true, false, false, {}},
        {"sin límite", 16, 40, 0, false, true, false, {}},
        {"rango hasta el mes en que termina", 16, 11, 13, false, false, false, {}},
        {"rango más allá", 16, 11, 14, false, false, false, {mayor}},
        {"rango desde el mes en que termina", 16, 13, 14, true, false, false, {mayor}},
        {"ya pagado y después del contrato", 16, 13, 0, false, false, true, {mayor, generado}},
        {"desde el 1°: rango hasta el último mes", 1, 11, 12, false, false, false, {}},
        {"desde el 1°: rango un mes más allá", 1, 11, 13, false, false, false, {mayor}},
        {"desde el 1°: sin límite", 1, 11, 40, false, true, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TAlquiler a = ContratoDelPeriodo();
        if (c.dia == 1)
            a.fecha = QDate(2024, 5, 1);
        a.sinLimite = c.sinLimite;
        const QStringList motivos = MotivosContraMesGarantizado(a, c.nroPago, c.nroPagoHasta, c.ultimoMes, c.yaPagado);
        EXPECT_EQ(motivos.join('|').toStdString(), c.motivos.join('|').toStdString());
        EXPECT_EQ(PagoMasAllaDelContrato(a, c.nroPago, c.nroPagoHasta, c.ultimoMes), c.motivos.contains(mayor));
    }
}

// A payment's calendar month lies inside the contract: a contract of 24
// months from January 8, 2027 ends on January 7, 2029, so its months run
// from January 2027 to January 2029 (the month of the short payment 25);
// one from the 1st ends in December 2028. A year typed by hand, a month
// before the start or a range that runs out is refused; a contract without
// limit has no last month.
TEST(ComposicionDelPeriodo, MesDelPagoDentroDelContrato)
{
    const QString posterior = "- El mes de pago no puede ser posterior al último mes del contrato (%1).";
    const QString anterior = "- El mes de pago no puede ser anterior al comienzo del contrato (%1).";
    struct Caso {
        const char *nombre;
        int dia; // the contract's start day in January 2027
        bool sinLimite;
        int mes, anio, mesHasta, anioHasta;
        QString motivo;
    };
    const Caso casos[] = {
        {"el primer mes", 8, false, 1, 2027, 0, 0, {}},
        {"abril de 2027", 8, false, 4, 2027, 0, 0, {}},
        {"el año cambiado a mano", 8, false, 4, 2031, 0, 0, posterior.arg("Enero de 2029")},
        {"el mes del pago corto final", 8, false, 1, 2029, 0, 0, {}},
        {"el mes siguiente al final", 8, false, 2, 2029, 0, 0, posterior.arg("Enero de 2029")},
        {"antes del comienzo", 8, false, 12, 2026, 0, 0, anterior.arg("Enero de 2027")},
        {"rango hasta el último mes", 8, false, 11, 2028, 1, 2029, {}},
        {"rango más allá del último mes", 8, false, 12, 2028, 2, 2029, posterior.arg("Enero de 2029")},
        {"desde el 1°: diciembre de 2028", 1, false, 12, 2028, 0, 0, {}},
        {"desde el 1°: enero de 2029", 1, false, 1, 2029, 0, 0, posterior.arg("Diciembre de 2028")},
        {"sin límite: años después", 8, true, 4, 2031, 0, 0, {}},
        {"sin límite: antes del comienzo", 8, true, 12, 2026, 0, 0, anterior.arg("Enero de 2027")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TAlquiler a = ContratoDelPeriodo();
        a.fecha = QDate(2027, 1, c.dia);
        a.duracionContrato = 24;
        a.sinLimite = c.sinLimite;
        EXPECT_EQ(MotivoMesFueraDelContrato(a, c.mes, c.anio, c.mesHasta, c.anioHasta).toStdString(),
                  c.motivo.toStdString());
    }
}

// The billable cap of a payment: one month takes the cap kept with it (the
// contract's for the month without one); several months add each month's
// cap, a rent step that begins inside them with its own, the month after the
// last one at the last month's. Cap 800, 900 from the step of month 7.
TEST(ComposicionDelPeriodo, TopeFacturableDelPago)
{
    struct Caso {
        const char *nombre;
        int nroPago, nroPagoHasta;
        const char *primerMes; // the first month's cap as the payment keeps it; none when empty
        const char *tope;
    };
    const Caso casos[] = {
        {"un mes", 3, 0, "", "800"},
        {"un mes con su tope guardado", 3, 0, "750", "750"},
        {"un mes del ajuste", 8, 0, "", "900"},
        {"hasta igual al primero", 5, 5, "", "800"},
        {"dos meses del mismo tope", 2, 3, "800", "1600"},
        {"dos meses, el ajuste en el segundo", 6, 7, "800", "1700"},
        {"tres meses con el ajuste adentro", 5, 7, "750", "2450"},
        {"el ajuste en el primero", 7, 8, "900", "1800"},
        {"hasta el mes siguiente al último", 12, 13, "", "1800"},
    };
    TAlquiler a = ContratoDelPeriodo();
    a.Operacion.topeFacturable = I("800");
    a.Ajustes.first().topeFacturable = I("900");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::optional<Importe> primerMes = *c.primerMes ? std::optional(I(c.primerMes)) : std::nullopt;
        EXPECT_EQ(TopeFacturableDelPago(a, c.nroPago, c.nroPagoHasta, primerMes), I(c.tope));
    }
}

// The commission of a payment: each month's, on its rent or, under the
// billable cap, on its cap; the first month at the number the receipt gives
// it. 10 % of a rent of 1000 (1200 from the step of month 7), cap 800 (900
// from month 7).
TEST(ComposicionDelPeriodo, ComisionDelPago)
{
    struct Caso {
        const char *nombre;
        int nroMes, nroPago, nroPagoHasta;
        bool aplicaTope;
        const char *comision;
    };
    const Caso casos[] = {
        {"un mes", 3, 3, 0, false, "100"},
        {"un mes con tope", 3, 3, 0, true, "80"},
        {"hasta igual al primero", 5, 5, 5, false, "100"},
        {"dos meses", 2, 2, 3, false, "200"},
        {"dos meses con tope", 2, 2, 3, true, "160"},
        {"el ajuste en el segundo", 6, 6, 7, false, "220"},
        {"el ajuste en el segundo, con tope", 6, 6, 7, true, "170"},
        {"tres meses con el ajuste adentro", 5, 5, 7, true, "250"},
        {"hasta el mes siguiente al último", 12, 12, 13, false, "240"},
    };
    TAlquiler a = ContratoDelPeriodo();
    a.Operacion.porcComisionInmo = I("10");
    a.Operacion.topeFacturable = I("800");
    a.Ajustes.first().topeFacturable = I("900");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ComisionDelPago(a, c.nroMes, c.nroPago, c.nroPagoHasta, c.aplicaTope), I(c.comision));
    }
}

// The late fee of a payment of several overdue months is what its months
// paid one at a time that day charge, each on its own rent and due date: a
// 6-month contract from September 25, 2026 of 90 000 a month due on the
// 10th, 0,1 % a day from the 1st of the due month, paid on December 17,
// 2026. September alone (6 of 30 days, 18 000) 108 days: 1 944; October
// 78 days: 7 020; November 47: 4 230; December 17: 1 530; January to March
// are not due yet. Credit of the tenant pays the rents in order: 20 000
// leaves nothing of September and 88 000 of October (6 864).
TEST(ComposicionDelPeriodo, MoraDeVariosMesesEsLaDeSusMeses)
{
    TAlquiler a;
    a.idAlquiler = 1;
    a.fecha = QDate(2026, 9, 25);
    a.fechaPrimerVto = QDate(2026, 9, 10);
    a.fechaProxVto = a.fechaPrimerVto;
    a.diaVto = 10;
    a.diaInicialCalculoMora = 1;
    a.duracionContrato = 6;
    a.Operacion.precio = I("90000");
    a.porcMoraDiario = I("0.1");
    const QDate pago(2026, 12, 17);
    const char *solos[] = {"1944", "7020", "4230", "1530", "0", "0", "0"};
    Importe suma;
    for (int k = 0; k < 7; ++k) {
        // Month k + 1 alone: the contract's next due date is its own.
        TAlquiler solo = a;
        solo.fechaProxVto = k == 0 ? a.fechaPrimerVto : a.VencimientoDelMesTras(9, 2026, k);
        const QDate mes = QDate(2026, 9, 1).addMonths(k);
        const ReglasDeCobro r(solo, {});
        EXPECT_EQ(MoraDelPago(r, k + 1, 0, mes.month(), mes.year(), Importe(), pago), I(solos[k])) << k + 1;
        suma += I(solos[k]);
    }
    const ReglasDeCobro r(a, {});
    EXPECT_EQ(suma, I("14724"));
    EXPECT_EQ(MoraDelPago(r, 1, 7, 9, 2026, Importe(), pago), suma);
    EXPECT_EQ(MoraDelPago(r, 1, 4, 9, 2026, Importe(), pago), suma);
    EXPECT_EQ(MoraDelPago(r, 1, 2, 9, 2026, Importe(), pago), I("8964"));
    EXPECT_EQ(MoraDelPago(r, 1, 0, 9, 2026, Importe(), pago), I("1944"));
    EXPECT_EQ(MoraDelPago(r, 1, 4, 9, 2026, I("20000"), pago), I("12624")); // 6 864 + 4 230 + 1 530
    EXPECT_EQ(MoraDelPago(r, 1, 4, 9, 2026, Importe(), QDate(2026, 9, 10)), Importe()); // on the first due date
}
