/*
 * Lays out the printed account of one functional unit: a heading with the consortium and the
 * owner, a table with one row per account line, the totals and, on request, a payment bar code.
 * The constructor turns the page, SetDatos fills the bands and connects the table to a copy of the
 * account held in the object, and SetCodigoDeBarras then extends the summary band below the
 * totals. The rows are read through a function when the report is laid out, so the object has to
 * stay alive and in place until then.
 */
#include "consortia/prints/ImpresionDeudasUF.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "consortia/engine/CodigoBarrasConsorcio.h"
#include "consortia/prints/RedCobranza.h"

#include <algorithm>

namespace {

// A null value prints as a blank cell, which keeps "no amount" apart from an amount of 0,00.
QString importeDeudasUF(const QVariant &v)
{
    return v.isNull() ? QString() : FormatearImporte(v.value<Importe>(), 2);
}

} // namespace

TFImpresionDeudasUF::TFImpresionDeudasUF()
{
    // Comes before SetDatos, which takes the usable width of the page to place its columns and
    // totals.
    ApaisarPagina();
    SetTitulo(QStringLiteral("Detalle de movimientos de la Unidad Funcional"));
}

// Call it once per object: the labels are added to the bands without clearing what they hold.
void TFImpresionDeudasUF::SetDatos(bool interesPorDia, const QString &consorcio, const QString &direccion,
                                   const QString &unidad, const QString &propietario, const CuentaUnidad &cuenta)
{
    m_cuenta = cuenta;
    m_porDia = interesPorDia;
    const double ancho = QuickRep1.AnchoUtil();

    Banda &cab = QuickRep1.EncabezadoColumnas();
    cab.alto = 24;
    // Title and value side by side: the title's box is 24 wide and the value starts at 25. The
    // element name goes on the value, the part that changes from one account to another.
    auto par = [&](double x, double y, const QString &titulo, const QString &valor, const QString &nombre) {
        cab.Etiqueta({x, y, 24, 5}, titulo).Negrita();
        cab.Etiqueta({x + 25, y, 110, 5}, valor).Nombre(nombre);
    };
    par(0, 0, QStringLiteral("Consorcio:"), consorcio, QStringLiteral("QRLConsorcio"));
    par(0, 5.5, QStringLiteral("Dirección:"), direccion, QStringLiteral("QRLDireccion"));
    par(ancho / 2, 0, QStringLiteral("Unidad F.:"), unidad, QStringLiteral("QRLUnidad"));
    par(ancho / 2, 5.5, QStringLiteral("Propietario:"), propietario, QStringLiteral("QRLPropietario"));

    // Twelve columns across the landscape page, each box narrower than its
    // column by kHueco, so that no two texts of neighbouring columns run
    // together; dates, numbers and amounts are aligned to the right, the
    // titles wrap onto two lines.
    constexpr double kHueco = 3;
    struct Columna {
        QString titulo;
        QString campo;
        double ancho;
        bool derecha;
    };
    // The field names must be the ones the source below answers to. The widths add up to 277, and
    // the title and text of "periodos" both follow m_porDia, so the heading agrees with the unit
    // counted.
    const QList<Columna> columnas{
        {QStringLiteral("Fecha"), QStringLiteral("fecha"), 20, false},
        {QStringLiteral("Concepto"), QStringLiteral("concepto"), 43, false},
        {QStringLiteral("Monto"), QStringLiteral("monto"), 24, true},
        {QStringLiteral("Deudas"), QStringLiteral("deudas"), 24, true},
        {QStringLiteral("Primer Vto"), QStringLiteral("primerVto"), 20, true},
        {m_porDia ? QStringLiteral("Días adeudados") : QStringLiteral("Meses adeudados"), QStringLiteral("periodos"), 19,
         true},
        {QStringLiteral("% Interes"), QStringLiteral("tasa"), 16, true},
        {QStringLiteral("Intereses"), QStringLiteral("intereses"), 24, true},
        {QStringLiteral("Pagado"), QStringLiteral("pagos"), 24, true},
        {QStringLiteral("Saldo"), QStringLiteral("saldo"), 24, true},
        {QStringLiteral("2do. Vto"), QStringLiteral("segundoVto"), 20, true},
        {QStringLiteral("Int. 2do Vto"), QStringLiteral("interesVto2"), 19, true},
    };
    Banda &det = QuickRep1.Detalle();
    det.alto = 5.5;
    double x = 0;
    for (const Columna &c : columnas) {
        // Cuts a box at the page's right edge if the columns do not fit. The last column starts at
        // 258 with a box of 16, so it ends at 274 and is cut only on a page narrower than that.
        const double caja = std::min(c.ancho - kHueco, ancho - x);
        ElementoInforme &t = cab.Etiqueta({x, 14, caja, 9}, c.titulo).Negrita();
        t.Puntos(8);
        ElementoInforme &f = det.Campo({x, 0, caja, 5}, c.campo, importeDeudasUF);
        f.Puntos(8);
        // Each field starts with the amount format; these ones hold dates or texts, so they get
        // the default format instead. The rate stays with the amounts and prints with two
        // decimals.
        if (c.campo == QLatin1String("fecha") || c.campo == QLatin1String("primerVto")
            || c.campo == QLatin1String("concepto") || c.campo == QLatin1String("periodos")
            || c.campo == QLatin1String("segundoVto") || c.campo == QLatin1String("interesVto2"))
            f.formato = [](const QVariant &v) { return FormatoPorDefecto(v); };
        if (c.derecha) {
            t.Derecha();
            f.Derecha();
        }
        t.Envolver();
        if (c.campo == QLatin1String("concepto"))
            f.Envolver();
        x += c.ancho;
    }
    cab.Linea({0, 23.5}, {ancho, 23.5});

    // Points into m_cuenta and not into the parameter, which may be gone when the rows are asked
    // for. The flag is copied into the function for the same purpose.
    const std::vector<LineaCuentaUnidad> *lineas = &m_cuenta.lineas;
    const bool porDia = m_porDia;
    QuickRep1.SetFuente(int(lineas->size()), [lineas, porDia](int fila, const QString &campo) -> QVariant {
        const LineaCuentaUnidad &l = (*lineas)[size_t(fila)];
        if (campo == QLatin1String("fecha"))
            return l.fecha;
        if (campo == QLatin1String("concepto"))
            return l.concepto;
        if (campo == QLatin1String("monto"))
            return Dinero(l.totalExpensas);
        if (campo == QLatin1String("deudas"))
            return Dinero(l.deudas);
        if (campo == QLatin1String("primerVto"))
            return l.primerVto;
        if (campo == QLatin1String("periodos"))
            return porDia ? l.TextoDias() : l.TextoMeses();
        if (campo == QLatin1String("tasa"))
            return Dinero(l.tasaAplicada);
        if (campo == QLatin1String("intereses"))
            return Dinero(l.intereses);
        if (campo == QLatin1String("pagos"))
            return Dinero(l.pagos);
        if (campo == QLatin1String("saldo"))
            return Dinero(l.saldo);
        if (campo == QLatin1String("segundoVto"))
            return l.DescSegundoVto();
        if (campo == QLatin1String("interesVto2"))
            return l.DescInteresVto2();
        // A field name that matches none of the above gives a null value and so an empty cell.
        return {};
    });

    Banda &res = QuickRep1.Resumen();
    res.alto = 20;
    res.bordes.arriba = true;
    auto total = [&](double y, const QString &titulo, const Importe &valor, const QString &nombre) {
        res.Etiqueta({ancho - 90, y, 50, 5.5}, titulo).Negrita().Derecha();
        res.Etiqueta({ancho - 38, y, 38, 5.5}, FormatearImporte(valor, 2)).Negrita().Derecha().Nombre(nombre);
    };
    total(1, QStringLiteral("Capital adeudado:"), m_cuenta.capitalAdeudado, QStringLiteral("QRLCapital"));
    total(7, QStringLiteral("Total intereses:"), m_cuenta.totalIntereses, QStringLiteral("QRLIntereses"));
    total(13, QStringLiteral("Saldo a la fecha:"), m_cuenta.saldo, QStringLiteral("QRLSaldo"));
}

// Call it after SetDatos, which sets the summary's height outright: the bar code is placed from
// that height, and in the opposite order it would fall under the totals. When no code can be
// built, the reason is returned before the band is touched.
QString TFImpresionDeudasUF::SetCodigoDeBarras(int idConsorcio, int numero)
{
    const ResultadoCodigo r = ArmarCodigoDeBarras(ParametrosEmpresa.codEnteRecaudadorCO.trimmed(),
                                                  ParametrosEmpresa.nroConvenioRecaudacionCO.trimmed(), idConsorcio,
                                                  numero);
    m_codigo = r.codigo;
    if (m_codigo.isEmpty())
        return r.motivo;
    // The code with its digits under the bars, then the network's lines and
    // picture as the agency set them.
    Banda &res = QuickRep1.Resumen();
    const QStringList lineas = LineasRedCobranza(ParametrosEmpresa);
    const QImage imagen = ImagenRedCobranza(ParametrosEmpresa);
    const double y = res.alto + 2;
    res.CodigoBarras({0, y, 150, 20}, Simbologia::Entrelazado2de5, m_codigo, true).Nombre(QStringLiteral("QRCodigo"));
    // Lines start 22 below the top of the bars, which are 20 high. With a band of 20 and two
    // lines, the bars begin at 22, the lines at 44 and 49, and the band ends 55 high.
    double yl = y + 22;
    for (const QString &l : lineas) {
        res.Etiqueta({0, yl, 150, 5}, l).Puntos(9);
        yl += 5;
    }
    if (!imagen.isNull())
        res.Imagen({155, y, 40, 20}, imagen).Nombre(QStringLiteral("QRImagenRed"));
    res.alto = std::max(yl, y + 22) + 1;
    return {};
}
