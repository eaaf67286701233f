// A tenant payment's rows in cents, on both engines: every reader of them
// (the receipt in every layout, the payment coupon, "Nuevo Pago", the
// payment's detail window, the electronic voucher's items) shows rows that
// add up to the total it shows, and each figure the same cent in all of
// them. Amounts are stored with four decimals: a month from the 15th
// discounts 14 days of 30, a late fee runs on the prorated rent, a rent
// step's month charges the difference of the days before the contract day.
#include "owners/RangosYSusMeses.h"

#include "apoyo/ServiciosGrabados.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/TarvoFloatEdit.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "collections/prints/ImpresionPagoInqFormatos.h"
#include "collections/prints/ReciboInquilino.h"
#include "collections/windows/CuponDePago.h"
#include "collections/windows/GastoDeAlquilerABM.h"
#include "collections/windows/PagoAlquilerABM.h"
#include "collections/windows/PagosAlquiler.h"
#include "plataforma/ImportesDePrueba.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

namespace {

// What one reader shows of a payment: its rows with an amount (the rent
// among them, or apart where the reader prints it apart) and its total.
struct Lectura {
    QString lector;
    QList<std::pair<QString, QString>> filas;
    QString total;
};

// The figure a row shows, named alike in every reader: the rent ("Alquiler
// mes de …", "Alq. […] en: …", "Alquiler Septiembre 2026"), the late fee
// ("Mora", "Punitorios"), and each line by its text.
QString Figura(const QString &descripcion)
{
    if (descripcion.startsWith(QLatin1String("Alq")))
        return QStringLiteral("Alquiler");
    if (descripcion == QLatin1String("Punitorios"))
        return QStringLiteral("Mora");
    return descripcion;
}

// Each reader's rows add up to its total, and every figure reads the same
// in each reader as in the first.
void ComprobarLecturas(const QList<Lectura> &lecturas)
{
    ASSERT_FALSE(lecturas.isEmpty());
    QMap<QString, QString> primera;
    for (const auto &[descripcion, monto] : lecturas.front().filas)
        primera[Figura(descripcion)] = monto;
    for (const Lectura &l : lecturas) {
        SCOPED_TRACE(l.lector.toStdString());
        Importe suma;
        QStringList filas;
        for (const auto &[descripcion, monto] : l.filas) {
            suma += Leido(monto);
            filas << descripcion + " " + monto;
            const QString figura = Figura(descripcion);
            if (primera.contains(figura))
                EXPECT_EQ(monto, primera.value(figura)) << figura.toStdString();
        }
        EXPECT_EQ(FormatearImporte(suma, 2), l.total) << filas.join(" | ").toStdString();
    }
}

// A receipt's rows and total as printed, in the agency's layout `formato`.
Lectura LeerRecibo(TFImpresionPagoInqBase &r, int formato)
{
    Lectura l;
    l.lector = QStringLiteral("recibo formato %1").arg(formato);
    if (auto *g = dynamic_cast<TFImpresionPagoInqGenerico *>(&r)) {
        l.filas << std::pair{QStringLiteral("Alquiler"), r.Texto("QRAlq")};
        for (const auto &k : g->Conceptos())
            if (!k.monto.isEmpty())
                l.filas << std::pair{k.descripcion, k.monto};
        l.total = r.Texto("QRLtotalRecibo");
        return l;
    }
    auto &f = dynamic_cast<TFImpresionPagoInqFormato &>(r);
    if (formato == 7) {
        for (const FilaRecibo &fila : f.FilasImpresas())
            if (fila.conMonto)
                l.filas << std::pair{fila.descripcion, FormatearDinero(fila.monto)};
        l.total = r.Texto("QRLTotal");
        return l;
    }
    const bool talones = formato == 8;
    if (!talones)
        l.filas << std::pair{QStringLiteral("Alquiler"), r.Texto("QRAlq")};
    const QString desc = talones ? QStringLiteral("QRConcepto") : QStringLiteral("QROtrosConceptosDesc");
    const QString monto = talones ? QStringLiteral("QRImporte") : QStringLiteral("QROtrosConceptosMonto");
    for (int i = 0; i < 100; ++i) {
        const QString n = monto + QStringLiteral("[%1]").arg(i);
        if (r.QuickRep1.Elemento(n))
            l.filas << std::pair{r.Texto(desc + QStringLiteral("[%1]").arg(i)), r.Texto(n)};
    }
    l.total = r.Texto("QRLtotalRecibo");
    // The stubs' header prints what was received: the same total.
    if (talones)
        EXPECT_EQ(r.Texto("QRLTotalEncabezado"), l.total);
    return l;
}

// What the payment window shows: the rent (when `conPrecio`, the price of
// its one month), each line of "Gastos Extras" as the grid shows it, the
// late fee, and "Total a pagar:".
Lectura LeerVentana(TFPagoAlquilerABM &v, const QString &lector, const QString &alquiler)
{
    Lectura l;
    l.lector = lector;
    l.filas << std::pair{QStringLiteral("Alquiler"), alquiler};
    const QAbstractItemModel *m = v.DBGGastos->model();
    int columna = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QLatin1String("Monto"))
            columna = c;
    EXPECT_GE(columna, 0);
    for (int f = 0; f < m->rowCount(); ++f)
        l.filas << std::pair{m->data(m->index(f, 0)).toString(), m->data(m->index(f, columna)).toString()};
    if (!v.EMora->GetImporte().EsCero())
        l.filas << std::pair{QStringLiteral("Mora"), FormatearImporte(v.EMora->GetImporte(), 2)};
    l.total = v.LTotal->text().section(QLatin1Char(' '), 0, 0);
    return l;
}

class CentavosDelPagoBD : public ConServiciosGrabados<BaseRangosBD>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<BaseRangosBD>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_parametros = ParametrosEmpresa;
        UsuarioActual.idGrupo = 1;
        RegistrarImpresionReciboInquilino([](QWidget *, TFDMPagoAlquiler &, int, bool) {});
    }
    void TearDown() override
    {
        Modal::DesengancharTodo();
        RegistrarImpresionReciboInquilino(nullptr);
        ParametrosEmpresa = m_parametros;
        Reloj::Fijar(QDateTime());
        ConServiciosGrabados<BaseRangosBD>::TearDown();
    }

    // From September 15, 2026 (30 days: 14 off), 12 months, rent 100 000 and
    // 120 000 from payment 4 (December, 31 days), due on the 10th, a late
    // fee of `moraDiaria` % a day from the 11th, no expenses; the agency's
    // price adjustments on.
    int Contrato(const QString &codigo, const char *moraDiaria = "0.2")
    {
        ParametrosEmpresa.activarCalculosAjusteDePrecios = true;
        const CasoDeRango c{"", QDate(2026, 9, 15), 12, 0, false, "0", 4, 0, {}, 0, 1, 4, "", "", "", 0, moraDiaria};
        return ContratoDelCaso(codigo, c);
    }

    // The receipt of the payment in every layout the agency may choose.
    QList<Lectura> LeerRecibos(int idPago)
    {
        QList<Lectura> r;
        for (const int formato : {1, 7, 8, 9, 10, 11, 12, 13}) {
            ParametrosEmpresa.idFormatoImpPagoInq = formato;
            OpcionesReciboInquilino o;
            o.idPago = idPago;
            auto recibo = ArmarReciboInquilino(con(), o);
            r << LeerRecibo(*recibo, formato);
        }
        return r;
    }

    // The stored payment in every reader: its detail window (its rent row
    // `alquiler` as "Nuevo Pago" showed it), its receipts and its voucher.
    QList<Lectura> LeerGuardado(int idPago, TAlquiler &contrato, const QString &alquiler)
    {
        QList<Lectura> r;
        {
            TFPagoAlquilerABM v;
            v.SetConexion(&con());
            v.Inicializar('D', idPago, &contrato);
            r << LeerVentana(v, QStringLiteral("Detalle del Pago"), alquiler);
        }
        r << LeerRecibos(idPago) << LeerComprobante(idPago);
        return r;
    }

    // The electronic voucher's items.
    Lectura LeerComprobante(int idPago)
    {
        Lectura l;
        l.lector = QStringLiteral("comprobante electrónico");
        Importe total;
        for (const TItemFactura &i : ItemsDelComprobanteDelPago(con(), idPago)) {
            l.filas << std::pair{i.descripcion, FormatearImporte(i.Importe, 2)};
            total += i.Importe;
        }
        // What the voucher adds up is what the payment asks.
        l.total = FormatearImporte(ACentavos(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p",
                                                        {{"p", idPago}})),
                                   2);
        EXPECT_EQ(FormatearImporte(total, 2), l.total);
        return l;
    }

    TParametros m_parametros;
};

} // namespace

// Every reader of a payment's rows, for a late month with a line added by
// hand and for a range with a prorated first month and a rent step's month:
// "Nuevo Pago" as the clerk posts it, then the payment's receipt in every
// layout, its detail window and its electronic voucher's items; and the
// coupon of the month before it is paid. Each shows rows in cents that add
// up to its total, every figure the same cent everywhere.
//  - September alone, paid on October 3: 100 000 less 46 666,6667 (14 days
//    of 30), a late fee of 53 333,3333 x 0,2 % x 23 days = 2 453,3333, and
//    3 000 typed by hand: 58 786,6666, asked and printed 58 786,67. Each
//    row rounded alone would print 58 786,66; the late fee keeps its own
//    cent (its field shows it), so the discount takes the cent:
//    100 000,00 + 2 453,33 - 46 666,66 + 3 000,00 = 58 786,67.
//  - Months 1 to 4 at once on September 5: 420 000 less 46 666,6667 and
//    the difference of 14 days of December at the previous rent,
//    (100 000 - 120 000) x 14 / 31 = -9 032,2581: 364 301,0752 at four
//    decimals, but its months paid one at a time charge 53 333,33 +
//    100 000,00 + 100 000,00 + 110 967,74 = 364 301,07, and so does the
//    range, every reader with it.
TEST_F(CentavosDelPagoBD, CadaLectorSumaSuTotal)
{
    struct Caso {
        const char *nombre;
        QDate cobro;
        int hasta;             // the range's last payment (0: one month)
        const char *aMano;     // a line typed by hand ("" none)
        const char *total;     // asked and printed
        const char *descuento; // the first month's discount as every reader shows it ("" not worked by hand)
    };
    const Caso casos[] = {
        {"mes atrasado con una línea a mano", QDate(2026, 10, 3), 0, "3000", "58.786,67", "-46.666,66"},
        {"rango con primer mes proporcional y mes del escalón", QDate(2026, 9, 5), 4, "", "364.301,07", ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Reloj::Fijar(QDateTime(c.cobro, QTime(10, 0)));
        TAlquiler alquiler(&con(), idEmpresa);
        alquiler.Cargar(Contrato(QString("CEN%1").arg(++n)));
        QList<Lectura> lecturas;

        // The coupon of the month the tenant is to pay.
        {
            auto cupon = ArmarCuponDePago(con(), alquiler);
            Lectura l;
            l.lector = QStringLiteral("cupón");
            l.filas << std::pair{QStringLiteral("Alquiler"), cupon->Texto("QRAlq")};
            for (const auto &k : cupon->ConceptosImpresos())
                if (!k.monto.isEmpty())
                    l.filas << std::pair{k.descripcion, k.monto};
            l.total = cupon->Texto("QRLtotalRecibo");
            ComprobarLecturas({l});
        }

        // "Nuevo Pago": the months, the line typed by hand; then posted.
        int idPago = 0;
        {
            Modal::Enganchar("TFGastoDeAlquilerABM", [&](QDialog &d) {
                auto &g = dynamic_cast<TFGastoDeAlquilerABM &>(d);
                g.EDescripcion->setText(QStringLiteral("Reparación"));
                g.EMonto->SetImporte(I(c.aMano));
                g.AAceptarExecute();
                return d.result();
            });
            TFPagoAlquilerABM v;
            v.SetConexion(&con());
            v.Inicializar('A', 0, &alquiler);
            if (c.hasta > 0) {
                v.CBVariosMeses->setChecked(true);
                v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(c.hasta));
            }
            if (*c.aMano)
                v.AAgregarGasto->trigger();
            const QString alquilerDelPeriodo =
                FormatearImporte(c.hasta > 0 ? I("420000") : I("100000"), 2);
            lecturas << LeerVentana(v, QStringLiteral("Nuevo Pago"), alquilerDelPeriodo);
            if (*c.total)
                EXPECT_EQ(lecturas.back().total, QString::fromUtf8(c.total));
            EXPECT_EQ(FormatearImporte(v.EPagado->GetImporte(), 2), lecturas.back().total);
            v.AAceptarExecute();
            idPago = v.IdPago();
        }
        ASSERT_GT(idPago, 0);

        // The stored payment: its detail, its receipts, its voucher.
        lecturas << LeerGuardado(idPago, alquiler, lecturas.front().filas.front().second);
        ComprobarLecturas(lecturas);
        if (*c.descuento)
            for (const Lectura &l : lecturas)
                for (const auto &[descripcion, monto] : l.filas)
                    if (descripcion.startsWith(QLatin1String("Descuento")))
                        EXPECT_EQ(monto, QString::fromUtf8(c.descuento)) << l.lector.toStdString();
    }
}

// A range paid late shows each row as the sum of its months' rows as each
// month alone shows them, in every reader. From September 15, 2026, months 1
// to 4 paid on January 15, 2027, at 0,2 % a day: September alone charges
// 100 000 - 46 666,6667 and 127 days on 53 333,3333, 13 546,6667: 66 880,00,
// printed 100 000,00 - 46 666,67 + 13 546,67; October 19 400 and November
// 13 200 of late fee; December 120 000 - 9 032,2581 and 36 days on
// 110 967,7419, 7 989,6774: 118 957,4193, printed 120 000,00 - 9 032,26 +
// 7 989,68. The range charges their 418 437,42 and prints 420 000,00 -
// 46 666,67 - 9 032,26 + 54 136,35: its late fee is its months' fees each in
// cents (54 136,3441 rounded once is 54 136,34, and the cent it left over
// went to the discount, -46 666,66). The same months paid one at a time on
// its twin, each month's voucher items as its receipts print them.
TEST_F(CentavosDelPagoBD, UnRangoAtrasadoMuestraLasFilasDeSusMeses)
{
    Reloj::Fijar(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
    TAlquiler alquiler(&con(), idEmpresa);
    alquiler.Cargar(Contrato("CAR1"));
    const int gemelo = Contrato("CAR2");

    // "Nuevo Pago" with "Pagar varios meses" up to December; then posted.
    QList<Lectura> lecturas;
    int idPago = 0;
    {
        TFPagoAlquilerABM v;
        v.SetConexion(&con());
        v.Inicializar('A', 0, &alquiler);
        v.CBVariosMeses->setChecked(true);
        v.CBNroPagoHasta->setCurrentIndex(v.CBNroPagoHasta->findData(4));
        lecturas << LeerVentana(v, QStringLiteral("Nuevo Pago"), FormatearImporte(I("420000"), 2));
        EXPECT_EQ(lecturas.back().total, "418.437,42");
        v.AAceptarExecute();
        idPago = v.IdPago();
    }
    ASSERT_GT(idPago, 0);
    lecturas << LeerGuardado(idPago, alquiler, lecturas.front().filas.front().second);
    ComprobarLecturas(lecturas);

    // Each figure is the sum of the months' figures as each month prints it.
    QMap<QString, Importe> meses;
    for (int k = 1; k <= 4; ++k)
        for (const auto &[descripcion, monto] : LeerComprobante(CobrarUnMes(gemelo, Reloj::Hoy())).filas)
            meses[Figura(descripcion)] += Leido(monto);
    QMap<QString, Importe> rango;
    for (const auto &[descripcion, monto] : lecturas.front().filas)
        rango[Figura(descripcion)] += Leido(monto);
    EXPECT_EQ(rango, meses);
    EXPECT_EQ(FormatearImporte(rango.value(QStringLiteral("Mora")), 2), "54.136,35");
    for (auto it = rango.cbegin(); it != rango.cend(); ++it)
        if (it.key().startsWith(QLatin1String("Descuento")))
            EXPECT_EQ(FormatearImporte(it.value(), 2), "-46.666,67");
}

// The payments console's "Deuda registrada a la fecha" is what paying the
// months owed charges, each month in cents as the range that pays them
// charges it. On January 5, 2027 September to December are owed: without a
// late fee 53 333,33 + 100 000 + 100 000 + 110 967,74 = 364 301,07 (not the
// 364 301,0752 of their figures rounded once); at 0,2 % a day September
// carries 117 days on 53 333,3333, 12 480, October 87 on 100 000, 17 400,
// November 11 200, December 26 on 110 967,7419, 5 770,3226: 65 813,33 +
// 117 400 + 111 200 + 116 738,06 = 411 151,39 (not 411 151,40).
TEST_F(CentavosDelPagoBD, LaDeudaDeLaConsolaEsLoQueCobraElRango)
{
    Reloj::Fijar(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    struct Caso {
        const char *moraDiaria;
        const char *deuda;
    };
    int n = 0;
    for (const Caso &c : {Caso{"0", "364.301,07"}, Caso{"0.2", "411.151,39"}}) {
        SCOPED_TRACE(c.moraDiaria);
        const int a = Contrato(QString("CDE%1").arg(++n), c.moraDiaria);
        QString deuda;
        {
            TFPagosAlquiler consola;
            consola.SetConexion(&con());
            consola.Inicializar(a);
            deuda = consola.LDeuda->text();
        }
        EXPECT_EQ(deuda, QString::fromUtf8(c.deuda));
        const int idRango = CobrarVariosMeses(a, 4, Reloj::Hoy());
        ASSERT_GT(idRango, 0);
        EXPECT_EQ(FormatearImporte(ImporteSQL("SELECT total FROM PagosAlquilerEnc WHERE idPago = :p",
                                              {{"p", idRango}}),
                                   2),
                  deuda);
    }
}

