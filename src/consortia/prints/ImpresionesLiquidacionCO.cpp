/*
 * Lays out the printed reports of a consortium settlement: receipts for the owners, the summary by
 * unit, the detail of expenses with the account statement, and the collections of the period;
 * LiquidacionCompleta joins the last three into one run of pages. Each report is filled by
 * Inicializar and then laid out, and the rows are produced by functions called during that layout,
 * which is why the data are kept in the object or in a shared copy. Amounts go through
 * CentavosLiquidacion both when printed and when totalled here, so that the columns add up on
 * paper.
 */
#include "consortia/prints/ImpresionesLiquidacionCO.h"

#include "shell/domain/ContextoDeTrabajo.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "consortia/prints/RedCobranza.h"
#include "plataforma/Conexion.h"

#include <QSqlQuery>
#include <memory>

namespace {

// Every amount of these reports is printed through here, with the same conversion the totals apply
// before adding.
QString dosLiq(const Importe &i)
{
    return FormatearImporte(CentavosLiquidacion(i), 2);
}

// The coefficients print with the consortium's decimals (2 to 9).
int DecimalesCoeficiente(const LiquidacionConsorcio &liq)
{
    // Keeps the setting within what the columns can hold: 0 prints with 2 decimals, 4 with 4 and
    // 12 with 9.
    return qBound(2, liq.consorcio.decimalesCoef, 9);
}

QString nombreEmpresaLiq()
{
    // Without a current agency the label is left blank.
    return EmpresaActual ? EmpresaActual->Nombre : QString();
}

// The family of the notes: the consortium's choice, the reports' own for the
// old default.
QString familiaNotas(const QString &fuente)
{
    const QString f = fuente.trimmed();
    // The two tests are joined before the choice is made: an empty family and the old default both
    // give the reports' own, and any other name is used as stored.
    return f.isEmpty() || f == QLatin1String("MS Sans Serif") ? FamiliaInforme() : f;
}

} // namespace

// ================================================================= receipts

TFImpresionRecibosPropConsorcioStd::TFImpresionRecibosPropConsorcioStd(bool conCodigoDeBarras)
    : m_conCodigo(conCodigoDeBarras), m_liq(ContextoDeTrabajo::Actual())
{
    // Until Inicializar runs, the settlement is an empty one of the current context and there are
    // no lines.
    SetTitulo(QStringLiteral("Recibos para propietarios"));
}

// Pass -1 for all the units or a key for one; a key that no line has leaves a report without rows.
// The settlement is copied, because the functions armar creates read it later, during the layout.
void TFImpresionRecibosPropConsorcioStd::Inicializar(const LiquidacionConsorcio &liquidacion, int idUnidadFuncional)
{
    m_liq = liquidacion;
    m_lineas.clear();
    for (const LineaLiquidacion &l : liquidacion.lineas)
        if (idUnidadFuncional == -1 || l.idUnidadFuncional == idUnidadFuncional)
            m_lineas.push_back(l);
    m_unaUnidad = idUnidadFuncional != -1;
    armar();
}

void TFImpresionRecibosPropConsorcioStd::OcultarDeudas()
{
    // Like the other setters, this one stores its choice and builds the bands again, so they can
    // be called in any order, before or after Inicializar.
    m_ocultarDeudas = true;
    armar();
}

void TFImpresionRecibosPropConsorcioStd::ModoCupon()
{
    m_cupon = true;
    armar();
}

void TFImpresionRecibosPropConsorcioStd::SetOpciones(const OpcionesReciboConsorcio &opciones)
{
    m_opciones = opciones;
    armar();
}

// Builds the whole receipt from the object's current state. It empties the heading and detail
// bands first, because it runs again after each setter and would otherwise print the old elements
// under the new ones.
void TFImpresionRecibosPropConsorcioStd::armar()
{
    const QString consorcio = m_liq.consorcio.nombre;
    QString titulo = QStringLiteral("Recibos para propietarios");
    // The order decides: a coupon wins over everything, then a single unit without bar codes, then
    // the agency's wording. One unit printed with a bar code therefore keeps a general title.
    if (m_cupon)
        titulo = QStringLiteral("Cupón de pago del consorcio: ") + consorcio;
    else if (m_unaUnidad && !m_conCodigo)
        titulo = QStringLiteral("Recibo de pago del consorcio: ") + consorcio;
    else if (ParametrosEmpresa.rotuloSenorCO)
        titulo = QStringLiteral("Recibos");
    SetTitulo(titulo);

    // The bar-code layout prints the period and the due date in the heading.
    Banda &cab = QuickRep1.EncabezadoColumnas();
    cab.elementos.clear();
    cab.alto = 0;
    if (m_conCodigo) {
        cab.alto = 7;
        cab.Etiqueta({0, 0, 120, 6}, m_liq.PeriodoLiquidacion()).Negrita().Nombre(QStringLiteral("QRLPeriodo"));
        cab.Etiqueta({120, 0, 70, 6}, QStringLiteral("Vencimiento: ") + FormatearFecha(m_liq.primerVto))
            .Derecha()
            .Nombre(QStringLiteral("QRLVencimiento"));
    }

    // The functions below hold pointers to m_lineas and m_liq, so the report must not be moved or
    // destroyed before it is laid out. New data are followed by a new armar, which also renews the
    // number of rows.
    const std::vector<LineaLiquidacion> *lineas = &m_lineas;
    Banda &det = QuickRep1.Detalle();
    det.elementos.clear();
    det.alto = 0;
    const OpcionesReciboConsorcio &o = m_opciones;
    const bool senor = ParametrosEmpresa.rotuloSenorCO;
    // Applies to the bar-code layout only, and only if the agency asked for it.
    const bool ocultarConDeuda = m_conCodigo && ParametrosEmpresa.ocultarTotalConDeudaCO;
    const bool verDeudas = !m_ocultarDeudas && o.deudas;
    const bool verMora = !m_ocultarDeudas && o.mora;
    const QString periodo = NombreMes(m_liq.mes) + QStringLiteral(" de ") + QString::number(m_liq.anio);
    const LiquidacionConsorcio *liq = &m_liq;
    const bool conCodigo = m_conCodigo;
    const int decimales = DecimalesCoeficiente(m_liq);
    auto linea = [lineas](const ContextoInforme &ctx) -> const LineaLiquidacion & {
        return (*lineas)[size_t(ctx.fila)];
    };
    // Decided row by row: a unit that owes something prints a notice in place of its total, and
    // its debt, interest and due-date amounts stay blank. A debt of exactly zero does not count.
    auto conDeuda = [ocultarConDeuda, linea](const ContextoInforme &ctx) {
        return ocultarConDeuda && linea(ctx).deuda > Importe();
    };
    // The due-date lines a receipt prints (the same for every copy).
    const int cantidadVtos =
        m_lineas.empty() ? 0 : int(VencimientosDelRecibo(m_liq, m_lineas.front(), m_conCodigo).size());
    const QStringList redLineas = m_conCodigo ? LineasRedCobranza(ParametrosEmpresa) : QStringList();
    const QImage redImagen = m_conCodigo ? ImagenRedCobranza(ParametrosEmpresa) : QImage();

    // Original and duplicate stand side by side on the same row of data, the second one 96 to the
    // right, with 90 of usable width each. The suffix keeps the names of the elements apart.
    for (int copia = 0; copia < 2; ++copia) {
        const double x = copia * 96.0;
        const QString sufijo = copia == 0 ? QString() : QStringLiteral("_2");
        det.Etiqueta({x, 0, 60, 5}, QStringLiteral("Consorcio de ") + consorcio).Negrita().Puntos(9).Envolver();
        det.Etiqueta({x + 60, 0, 30, 5}, copia == 0 ? QStringLiteral("ORIGINAL") : QStringLiteral("DUPLICADO"))
            .Negrita()
            .Derecha()
            .Puntos(8);
        det.Etiqueta({x, 5, 90, 5}, nombreEmpresaLiq())
            .Puntos(8)
            .Visible(o.nombreEmpresa)
            .Nombre(QStringLiteral("QRLEmpresa") + sufijo);
        // The shorter title takes 15 and its value starts at 16, the longer one 20 and 21, so the
        // value follows closely in both cases and still ends within the 90 of the copy.
        det.Etiqueta({x, 10.5, senor ? 15.0 : 20.0, 5}, senor ? QStringLiteral("Señor/a:") : QStringLiteral("Propietario:"))
            .Puntos(8);
        det.Campo({x + (senor ? 16 : 21), 10.5, 68, 5}, QStringLiteral("Propietario")).Puntos(8).Negrita();
        det.Etiqueta({x, 15.5, senor ? 15.0 : 20.0, 5}, QStringLiteral("Periodo:")).Puntos(8);
        det.Etiqueta({x + (senor ? 16 : 21), 15.5, 68, 5}, periodo).Puntos(8);
        det.Etiqueta({x, 20.5, 20, 5}, QStringLiteral("Unidad:")).Puntos(8);
        det.Campo({x + 21, 20.5, 24, 5}, QStringLiteral("ubicacion")).Puntos(8).Envolver();
        // The coefficient with the consortium's decimals.
        det.Etiqueta({x + 46, 20.5, 16, 5}, QStringLiteral("Porcentual:")).Puntos(8);
        det.Calculado({x + 62, 20.5, 28, 5}, [linea, decimales](const ContextoInforme &c) -> QVariant {
            return FormatearImporte(linea(c).coeficiente, decimales) + QStringLiteral("%");
        }).Puntos(8).Derecha().Nombre(QStringLiteral("QRLPorcentual") + sufijo);
        double y = 26;
        // A coupon leaves out the sentence that acknowledges payment. The amounts start at 35
        // either way, so both forms line up.
        if (!m_cupon) {
            det.Memo({x, y, 90, 8},
                     QStringLiteral("Recibimos por cuenta y orden del consorcio de referencia, la cantidad indicada en "
                                    "la siguiente liquidación:"))
                .Puntos(7);
        }
        y = 35;
        // One printed amount: whether the options show it, how to take it from a line, and whether
        // it must go blank for a unit with debt.
        struct Importes {
            QString titulo;
            bool visible;
            std::function<Importe(const LineaLiquidacion &)> valor;
            bool deuda;
        };
        const QList<Importes> importes{
            {QStringLiteral("Exp. Comunes:"), o.comunes, [](const LineaLiquidacion &l) { return l.comunes; }, false},
            {QStringLiteral("Exp. Extraordinarias:"), o.extras, [](const LineaLiquidacion &l) { return l.extra; },
             false},
            {QStringLiteral("Fondo de reserva:"), o.fondo, [](const LineaLiquidacion &l) { return l.fondo; }, false},
            {QStringLiteral("Otros:"), o.otros,
             [](const LineaLiquidacion &l) { return l.otros - l.saldoUsado; }, false},
            {QStringLiteral("Deudas:"), verDeudas, [](const LineaLiquidacion &l) { return l.deuda; }, true},
            {QStringLiteral("Intereses:"), verMora, [](const LineaLiquidacion &l) { return l.mora; }, true},
        };
        // A hidden amount takes no room, because y moves only for those printed: six of them run
        // from 35 to 62, four only to 53.
        for (const Importes &i : importes) {
            if (!i.visible)
                continue;
            // The title is calculated as well, since it has to vanish together with its amount.
            // Title, flag and function are copied into the lambdas because the list is gone by the
            // time the rows are drawn.
            det.Calculado({x, y, 50, 4.5},
                          [conDeuda, deuda = i.deuda, t = i.titulo](const ContextoInforme &c) -> QVariant {
                              return deuda && conDeuda(c) ? QString() : t;
                          })
                .Puntos(8);
            det.Calculado({x + 55, y, 35, 4.5},
                          [conDeuda, linea, deuda = i.deuda, f = i.valor](const ContextoInforme &c) -> QVariant {
                              return deuda && conDeuda(c) ? QString() : dosLiq(f(linea(c)));
                          })
                .Puntos(8)
                .Derecha();
            y += 4.5;
        }
        y += 1;
        if (o.total) {
            det.Linea({x + 55, y}, {x + 90, y});
            det.Calculado({x, y + 0.5, 50, 5}, [conDeuda](const ContextoInforme &c) -> QVariant {
                return conDeuda(c) ? QString() : QStringLiteral("TOTAL");
            }).Negrita().Nombre(QStringLiteral("QRLTotalTitulo") + sufijo);
            // The notice shares its place with the TOTAL title. For each row one of the two gives
            // an empty text, so they never overlap.
            if (ocultarConDeuda) {
                ElementoInforme &aviso = det.Calculado({x, y + 0.5, 90, 5}, [conDeuda](const ContextoInforme &c) -> QVariant {
                    return conDeuda(c) ? QStringLiteral("UNIDAD CON DEUDA: Por favor consulte su deuda.") : QString();
                });
                aviso.Negrita();
                aviso.estilo.color = Qt::red;
            }
            det.Calculado({x + 55, y + 0.5, 35, 5}, [conDeuda, linea](const ContextoInforme &c) -> QVariant {
                return conDeuda(c) ? QString() : dosLiq(linea(c).total);
            }).Negrita().Derecha().Nombre(QStringLiteral("QRLTotal") + sufijo);
            y += 6;
        }
        // First the settlement's own first due date, equal for all, then one line for each due
        // date of the receipt with its text and amount.
        if (o.vencimientos) {
            det.Etiqueta({x, y, 50, 4.5}, QStringLiteral("Vencimiento")).Puntos(8);
            det.Etiqueta({x + 55, y, 35, 4.5}, FormatearFecha(m_liq.primerVto)).Puntos(8).Derecha();
            y += 4.5;
            for (int v = 0; v < cantidadVtos; ++v) {
                det.Calculado({x, y, 50, 4.5}, [conDeuda, linea, liq, conCodigo, v](const ContextoInforme &c) -> QVariant {
                    if (conDeuda(c))
                        return QString();
                    // The list is worked out again for the row being printed, and v was counted on
                    // the first line, so this relies on each line giving at least as many due
                    // dates as that one.
                    return VencimientosDelRecibo(*liq, linea(c), conCodigo)[size_t(v)].texto;
                }).Puntos(8);
                det.Calculado({x + 55, y, 35, 4.5}, [conDeuda, linea, liq, conCodigo, v](const ContextoInforme &c) -> QVariant {
                    if (conDeuda(c))
                        return QString();
                    return dosLiq(VencimientosDelRecibo(*liq, linea(c), conCodigo)[size_t(v)].importe);
                }).Puntos(8).Derecha();
                y += 4.5;
            }
        }
        det.Etiqueta({x + 55, y + 1, 35, 4.5}, QStringLiteral("Firma o Sello")).Puntos(7).Derecha();
        y += 6;
        if (m_conCodigo) {
            // The payment code as bars with its digits under them.
            det.CodigoBarrasCampo({x, y, 90, 13}, Simbologia::Entrelazado2de5, QStringLiteral("codBarra"), true)
                .Nombre(QStringLiteral("QRCodigo") + sufijo);
            y += 14;
            // With a picture the lines are cut to 65, which leaves the strip from 66 to 90 for it.
            for (const QString &l : redLineas) {
                det.Etiqueta({x, y, redImagen.isNull() ? 90.0 : 65.0, 4}, l).Puntos(7);
                y += 4;
            }
            // Goes back over the lines just printed to set the picture beside them: if they began
            // at 100 and are three, y is now 112 and the picture starts at 112 - 12 - 1 = 99.
            if (!redImagen.isNull())
                det.Imagen({x + 66, y - 4.0 * redLineas.size() - 1, 24, 10}, redImagen);
            y += 1;
        }
        det.alto = std::max(det.alto, y);
    }
    // The length is set in centimetres and the band works in millimetres. For contents of 120, a
    // setting of 14 gives 140, one of 10 leaves 120 so that nothing is cut, and 0 gives 122.
    det.alto = m_opciones.largoCm > 0 ? std::max(det.alto, m_opciones.largoCm * 10.0) : det.alto + 2;
    det.bordes.abajo = true;

    // The bar code's field: the stored code of the line.
    QuickRep1.SetFuente(int(m_lineas.size()), [lineas](int fila, const QString &campo) -> QVariant {
        const LineaLiquidacion &l = (*lineas)[size_t(fila)];
        if (campo == QLatin1String("Propietario"))
            return l.propietario;
        if (campo == QLatin1String("ubicacion"))
            return l.ubicacion;
        if (campo == QLatin1String("codBarra"))
            return l.codBarra.isEmpty() ? QVariant() : QVariant(l.codBarra);
        return {};
    });
}

// ================================================================== summary

TFImpresionLiqConsorcioStandard::TFImpresionLiqConsorcioStandard()
{
    // The columns need the landscape width, and Inicializar measures the page, so the turn comes
    // first.
    ApaisarPagina();
}

// Fills the bands without clearing them, so use a new object for each settlement. Hiding the debts
// leaves out their two columns only; each unit's total prints as it is.
void TFImpresionLiqConsorcioStandard::Inicializar(const LiquidacionConsorcio &liq, bool ocultarDeudas)
{
    SetTitulo(QStringLiteral("Liquidación de Expensas ") + liq.consorcio.nombre);
    const double ancho = QuickRep1.AnchoUtil();
    const double puntos = ParametrosEmpresa.fuenteGrandeLiqCO ? 10 : 8;
    // The reserve fund is included here. Each part is converted before it is added, so that the
    // figure agrees with the amounts printed in the detail.
    Importe gastos;
    for (const EgresoDeLiquidacion &e : liq.egresos)
        gastos += CentavosLiquidacion(e.comunes) + CentavosLiquidacion(e.extra) + CentavosLiquidacion(e.fondo)
                  + CentavosLiquidacion(e.otros);

    Banda &cab = QuickRep1.EncabezadoColumnas();
    cab.alto = 17;
    cab.Etiqueta({0, 0, 20, 6}, QStringLiteral("TOTAL:")).Negrita();
    cab.Etiqueta({20, 0, 40, 6}, dosLiq(gastos)).Negrita().Nombre(QStringLiteral("QRLTotalGastos"));
    cab.Etiqueta({70, 0, 120, 6}, liq.PeriodoLiquidacion()).Nombre(QStringLiteral("QRLPeriodo"));
    cab.Etiqueta({ancho - 70, 0, 70, 6}, QStringLiteral("Vencimiento: ") + FormatearFecha(liq.primerVto)).Derecha();
    struct Col {
        QString titulo;
        double ancho;
        std::function<QString(const LineaLiquidacion &)> texto;
        bool deuda;
    };
    const int decimales = DecimalesCoeficiente(liq);
    // The widths hold, in the larger font too, an eight-digit amount with its
    // sign and a coefficient with nine decimals; the unit and the owner wrap.
    const QList<Col> cols{
        {QStringLiteral("DEPTO"), 26, [](const LineaLiquidacion &l) { return l.ubicacion; }, false},
        {ParametrosEmpresa.rotuloSenorCO ? QStringLiteral("Señor/a:") : QStringLiteral("Propietario"), 48,
         [](const LineaLiquidacion &l) { return l.propietario; }, false},
        {QStringLiteral("COEF."), 28,
         [decimales](const LineaLiquidacion &l) { return FormatearImporte(l.coeficiente, decimales) + QStringLiteral("%"); },
         false},
        {QStringLiteral("Comunes"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.comunes); }, false},
        {QStringLiteral("Extra."), 25, [](const LineaLiquidacion &l) { return dosLiq(l.extra); }, false},
        {QStringLiteral("Fondo"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.fondo); }, false},
        {QStringLiteral("Otros"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.otros - l.saldoUsado); }, false},
        {QStringLiteral("Deudas"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.deuda); }, true},
        {QStringLiteral("Intereses"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.mora); }, true},
        {QStringLiteral("TOTAL"), 25, [](const LineaLiquidacion &l) { return dosLiq(l.total); }, false},
    };
    // The totals add the amounts as printed.
    Importe k, tc, te, tf, to, td, tm, tt;
    // Coefficients are added as stored and rounded only when printed; the amounts are converted
    // one by one first.
    for (const LineaLiquidacion &l : liq.lineas) {
        k += l.coeficiente;
        tc += CentavosLiquidacion(l.comunes);
        te += CentavosLiquidacion(l.extra);
        tf += CentavosLiquidacion(l.fondo);
        to += CentavosLiquidacion(l.otros - l.saldoUsado);
        td += CentavosLiquidacion(l.deuda);
        tm += CentavosLiquidacion(l.mora);
        tt += CentavosLiquidacion(l.total);
    }
    // One text for each entry of cols, in the same order, as the loop below pairs them by index.
    // The unit and the owner have no total, so their places are empty.
    const QStringList totales{QString(), QString(), FormatearImporte(k, decimales) + QStringLiteral(" %"), dosLiq(tc),
                              dosLiq(te), dosLiq(tf), dosLiq(to), dosLiq(td), dosLiq(tm), dosLiq(tt)};
    // The rows are drawn after this method returns, when liq may no longer exist, so the functions
    // share ownership of a copy of the lines.
    auto copia = std::make_shared<std::vector<LineaLiquidacion>>(liq.lineas);
    // Only the number of rows matters here: no cell is bound to a field, and the calculated ones
    // read the shared copy.
    QuickRep1.SetFuente(int(copia->size()), [copia](int, const QString &) -> QVariant { return {}; });
    Banda &det = QuickRep1.Detalle();
    det.alto = puntos >= 10 ? 6 : 5;
    Banda &res = QuickRep1.Resumen();
    res.alto = 7;
    res.bordes.arriba = true;
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const Col &c = cols[i];
        // The index still advances past a hidden column, so each total stays with its own title,
        // but x does not, so the next column closes the gap.
        if (c.deuda && ocultarDeudas)
            continue;
        const bool derecha = i >= 2;
        ElementoInforme &t = cab.Etiqueta({x, 9.5, c.ancho - 1, 6}, c.titulo).Negrita();
        t.Puntos(puntos);
        ElementoInforme &d = det.Calculado({x, 0, c.ancho - 1, det.alto},
                                           [copia, f = c.texto](const ContextoInforme &ctx) -> QVariant {
                                               return f((*copia)[size_t(ctx.fila)]);
                                           });
        d.Puntos(puntos);
        if (i < 2)
            d.Envolver();
        ElementoInforme &r = res.Etiqueta({x, 1, c.ancho - 1, 5}, totales[i]).Negrita();
        r.Puntos(puntos);
        r.Nombre(QStringLiteral("QRLTotal_") + c.titulo);
        if (derecha) {
            t.Derecha();
            d.Derecha();
            r.Derecha();
        }
        x += c.ancho;
    }
    cab.Linea({0, 16.5}, {ancho, 16.5});
    // The notes, in the consortium's font, when there are any.
    if (!liq.notas.trimmed().isEmpty()) {
        res.Etiqueta({0, 9, 20, 5}, QStringLiteral("NOTA:")).Negrita().Nombre(QStringLiteral("QRLNota"));
        ElementoInforme &m = res.Memo({0, 14, ancho, 5}, liq.notas);
        m.estilo.fuente.familia = familiaNotas(liq.consorcio.fontNameNotas);
        // A size of zero or less means that none was chosen, and 8 is used.
        m.estilo.fuente.puntos = liq.consorcio.fontSizeNotas > 0 ? liq.consorcio.fontSizeNotas : 8;
        res.alto = 20;
    }
}

// =================================================================== detail

TFImpresionLiqConsDetallesStandard::TFImpresionLiqConsDetallesStandard() = default;

void TFImpresionLiqConsDetallesStandard::OcultarEmpresa()
{
    // Hides a label of the print base. It can come before or after Inicializar, but must come
    // before the pages are laid out.
    qrlEmpresa->Visible(false);
}

// Fills the table with the expenses and writes all the rest into the summary band, from top to
// bottom, with y as the running position. It needs the connection for the extra movements and the
// balance, and it adds to the bands, so it is called once per object.
void TFImpresionLiqConsDetallesStandard::Inicializar(Conexion &c, const LiquidacionConsorcio &liq)
{
    SetTitulo(QStringLiteral("Detalles de liquidación ") + liq.consorcio.nombre);
    const double ancho = QuickRep1.AnchoUtil();
    const QString periodoGastos = QStringLiteral("Desde: ") + FormatearFecha(liq.fecInicioGastos)
                                  + QStringLiteral(" - Hasta: ") + FormatearFecha(liq.fecFinGastos);
    Banda &cab = QuickRep1.EncabezadoColumnas();
    cab.alto = 20;
    cab.Etiqueta({0, 0, 120, 5}, liq.PeriodoLiquidacion());
    cab.Etiqueta({ancho - 60, 0, 60, 5}, QStringLiteral("Vencimiento: ") + FormatearFecha(liq.primerVto)).Derecha();
    cab.Etiqueta({0, 6, 120, 5}, QStringLiteral("Egresos: ") + periodoGastos).Negrita();
    const QStringList titulos{QStringLiteral("Fecha"), QStringLiteral("Concepto"), QStringLiteral("Monto Comunes"),
                              QStringLiteral("Monto Extra."), QStringLiteral("Monto Fondo"), QStringLiteral("Monto Otros")};
    // These widths serve the titles and the cells alike and add up to 190.
    const QList<double> anchos{20, 74, 24, 24, 24, 24};
    double x = 0;
    for (int i = 0; i < titulos.size(); ++i) {
        ElementoInforme &t = cab.Etiqueta({x, 13, anchos[i] - 1, 5}, titulos[i]).Negrita().Puntos(8);
        if (i >= 2)
            t.Derecha();
        x += anchos[i];
    }
    cab.Linea({0, 19}, {ancho, 19});

    // A copy shared with the cell functions, which run during the layout, after this method has
    // ended.
    auto egresos = std::make_shared<std::vector<EgresoDeLiquidacion>>(liq.egresos);
    QuickRep1.SetFuente(int(egresos->size()), [](int, const QString &) -> QVariant { return {}; });
    Banda &det = QuickRep1.Detalle();
    det.alto = 5;
    const QList<std::function<QString(const EgresoDeLiquidacion &)>> valores{
        [](const EgresoDeLiquidacion &e) { return FormatearFecha(e.fecha); },
        [](const EgresoDeLiquidacion &e) { return e.concepto; },
        [](const EgresoDeLiquidacion &e) { return dosLiq(e.comunes); },
        [](const EgresoDeLiquidacion &e) { return dosLiq(e.extra); },
        [](const EgresoDeLiquidacion &e) { return dosLiq(e.fondo); },
        [](const EgresoDeLiquidacion &e) { return dosLiq(e.otros); },
    };
    x = 0;
    for (int i = 0; i < valores.size(); ++i) {
        ElementoInforme &d = det.Calculado({x, 0, anchos[i] - 1, 5},
                                           [egresos, f = valores[i]](const ContextoInforme &ctx) -> QVariant {
                                               return f((*egresos)[size_t(ctx.fila)]);
                                           });
        d.Puntos(8);
        if (i >= 2)
            d.Derecha();
        if (i == 1)
            d.Envolver();
        x += anchos[i];
    }

    // Sums of the converted amounts, so each subtotal matches the column above it.
    Importe tc, te, tf, to;
    for (const EgresoDeLiquidacion &e : liq.egresos) {
        tc += CentavosLiquidacion(e.comunes);
        te += CentavosLiquidacion(e.extra);
        tf += CentavosLiquidacion(e.fondo);
        to += CentavosLiquidacion(e.otros);
    }
    Banda &res = QuickRep1.Resumen();
    res.bordes.arriba = true;
    double y = 1;
    res.Etiqueta({0, y, 60, 5}, QStringLiteral("Sub Totales:")).Negrita();
    // Starts where the first amount column does, after 20 of date and 74 of concept, and moves by
    // 24 as the table does. A change to those widths has to be repeated here.
    x = 94;
    for (const Importe &t : {tc, te, tf, to}) {
        res.Etiqueta({x, y, 23, 5}, dosLiq(t)).Negrita().Derecha().Puntos(8);
        x += 24;
    }
    y += 6;
    res.Etiqueta({0, y, 60, 5}, QStringLiteral("EGRESOS:")).Negrita();
    // The reserve fund stays out of EGRESOS and enters the TOTAL beside it: with 100 of common, 50
    // of extra, 20 of fund and 10 of other expenses they print 160 and 180.
    res.Etiqueta({60, y, 40, 5}, dosLiq(tc + te + to)).Negrita().Nombre(QStringLiteral("QRLEgresos"));
    res.Etiqueta({110, y, 30, 5}, QStringLiteral("TOTAL:")).Negrita();
    res.Etiqueta({140, y, 40, 5}, dosLiq(tc + te + tf + to)).Negrita().Nombre(QStringLiteral("QRLTotalEgresos"));
    y += 9;

    // The extra movements of the period.
    res.Etiqueta({0, y, 190, 5}, QStringLiteral("Movimientos extras: ") + periodoGastos).Negrita();
    y += 6;
    res.Etiqueta({0, y, 25, 5}, QStringLiteral("Fecha ")).Negrita().Puntos(8);
    res.Etiqueta({25, y, 120, 5}, QStringLiteral("Concepto")).Negrita().Puntos(8);
    res.Etiqueta({150, y, 40, 5}, QStringLiteral("Monto")).Negrita().Puntos(8).Derecha();
    y += 5;
    // Both ends of the period are included. The rows become labels of the summary band and not
    // rows of the table, so each one pushes down everything written after it.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT fecha, descripcion, monto FROM CO_GastosExtrasConsorcio"
                                            " WHERE idConsorcio = :c AND idEmpresa = :e AND fecha >= :d AND fecha <= :h"
                                            " ORDER BY fecha"),
                             {{QStringLiteral("c"), liq.idConsorcio},
                              {QStringLiteral("e"), UsuarioActual.idEmpresa},
                              {QStringLiteral("d"), liq.fecInicioGastos},
                              {QStringLiteral("h"), liq.fecFinGastos}});
    while (q.next()) {
        res.Etiqueta({0, y, 25, 4.5}, FormatearFecha(q.value(0).toDate())).Puntos(8);
        res.Etiqueta({25, y, 120, 4.5}, q.value(1).toString()).Puntos(8).Envolver();
        res.Etiqueta({150, y, 40, 4.5}, dosLiq(Importe::DesdeVariant(q.value(2)))).Puntos(8).Derecha();
        y += 4.5;
    }
    // Computed once and kept, so that the totals of extras and incomes and the statement below
    // show the same figures. The total of extras comes from here and not from adding the rows just
    // listed.
    m_saldo = CalcularSaldoLiquidacion(c, liq.Contexto(), liq.idLiquidacion);
    y += 2;
    res.Etiqueta({0, y, 80, 5}, QStringLiteral("TOTAL EXTRAS:")).Negrita();
    res.Etiqueta({150, y, 40, 5}, dosLiq(m_saldo.extras)).Negrita().Derecha();
    y += 6;
    res.Etiqueta({0, y, 190, 5}, QStringLiteral("Ingresos: ") + periodoGastos).Negrita();
    y += 6;
    res.Etiqueta({0, y, 80, 5}, QStringLiteral("TOTAL INGRESOS:")).Negrita();
    res.Etiqueta({150, y, 40, 5}, dosLiq(m_saldo.ingresos)).Negrita().Derecha();
    y += 9;

    // The account statement: one balance formula for the settlement.
    res.Etiqueta({0, y, 80, 6}, QStringLiteral("ESTADO DE CUENTAS")).Negrita().Puntos(11);
    y += 7;
    // Expenses are held as a positive cost, so the sign is turned here and the column adds up as
    // it reads: 1000 - 700 + 50 + 200 gives a balance of 550.
    const QList<QPair<QString, Importe>> estado{
        {QStringLiteral("Total de Ingresos:"), m_saldo.ingresos},
        {QStringLiteral("Total de Egresos:"), -m_saldo.egresos},
        {QStringLiteral("Total de Extras:"), m_saldo.extras},
        {QStringLiteral("Saldo mes anterior:"), m_saldo.saldoAnterior},
        {QStringLiteral("Saldo liquidación:"), m_saldo.saldo},
    };
    // Only the last line, the result, is bold, and it is recognised by its title. The titles also
    // form the element names, so rewording one changes both.
    for (const auto &[titulo, valor] : estado) {
        res.Etiqueta({0, y, 60, 5}, titulo).Negrita(titulo.startsWith(QLatin1String("Saldo liq")));
        res.Etiqueta({60, y, 40, 5}, dosLiq(valor)).Derecha().Nombre(QStringLiteral("QRL") + titulo);
        y += 5.5;
    }
    // Set at the end because the height depends on how many extra movements were listed.
    res.alto = y + 1;
}

// ============================================================== collections

TFImpresionCobrosConsorcio::TFImpresionCobrosConsorcio() = default;

// Takes the collections dated by the settlement's expense period, for the current context's
// agency, and prints one row for each. They are kept in m_cobros besides the copy that the rows
// read.
void TFImpresionCobrosConsorcio::Inicializar(Conexion &c, const LiquidacionConsorcio &liq, int margenSuperiorCm)
{
    SetTitulo(QStringLiteral("Cobrado por expensas"));
    SetRangoFechas(liq.fecInicioGastos, liq.fecFinGastos);
    // Centimetres to millimetres, with a minimum of one: 3 gives 30, and zero or a negative number
    // gives 10.
    QuickRep1.margenes.setTop(std::max(1, margenSuperiorCm) * 10.0);
    m_cobros = CobrosDeConsorcio(c, ContextoDeTrabajo::Actual(), liq.idConsorcio, liq.fecInicioGastos,
                                 liq.fecFinGastos);
    // Shared with the row function, which therefore does not depend on this object or on later
    // changes to m_cobros.
    auto cobros = std::make_shared<std::vector<CobroDeUnidad>>(m_cobros);
    QuickRep1.SetFuente(int(cobros->size()), [cobros](int fila, const QString &campo) -> QVariant {
        const CobroDeUnidad &x = (*cobros)[size_t(fila)];
        if (campo == QLatin1String("Depto"))
            return x.depto;
        if (campo == QLatin1String("Propietario"))
            return x.propietario;
        // A collection without a valid date prints a blank.
        if (campo == QLatin1String("fecha"))
            return x.fecha.isValid() ? FormatearFecha(x.fecha) : QString();
        if (campo == QLatin1String("intereses"))
            return dosLiq(x.intereses);
        if (campo == QLatin1String("comprobantes"))
            return x.comprobantes;
        if (campo == QLatin1String("total"))
            return dosLiq(x.total);
        return {};
    });
    QRBand2.alto = 7;
    QRBand3.alto = 5.5;
    // The amounts' columns hold eight digits; the texts wrap.
    AgregarColumna(0, 26, QStringLiteral("Depto"), QStringLiteral("Depto"));
    AgregarColumna(26, 48, QStringLiteral("Propietario"), QStringLiteral("Propietario"));
    AgregarColumna(74, 24, QStringLiteral("Fecha"), QStringLiteral("fecha"));
    AgregarColumna(98, 28, QStringLiteral("Intereses"), QStringLiteral("intereses"), {}, true);
    AgregarColumna(126, 36, QStringLiteral("Nro Comprobantes"), QStringLiteral("comprobantes"));
    AgregarColumna(162, 28, QStringLiteral("Total Abonado"), QStringLiteral("total"), {}, true);
    // Adds the converted totals, so that the sum agrees with the last column.
    Importe total;
    for (const CobroDeUnidad &x : m_cobros)
        total += CentavosLiquidacion(x.total);
    QRBand4.alto = 7;
    QRBand4.Etiqueta({120, 1, 30, 5}, QStringLiteral("Total")).Negrita();
    QRBand4.Etiqueta({150, 1, 39, 5}, dosLiq(total)).Negrita().Derecha().Nombre(QStringLiteral("QRLTotal"));
}

// ================================================================= complete

PaginasInforme LiquidacionCompleta(Conexion &c, const LiquidacionConsorcio &liquidacion, int margenSuperiorCm)
{
    // Builds the three reports with their debts shown and joins the pages as summary, collections
    // and detail. The reports stay alive until their pages exist, as the layout still calls their
    // row functions. The top margin applies to the collections only.
    TFImpresionLiqConsorcioStandard resumen;
    resumen.Inicializar(liquidacion, false);
    TFImpresionCobrosConsorcio cobros;
    cobros.Inicializar(c, liquidacion, margenSuperiorCm);
    TFImpresionLiqConsDetallesStandard detalle;
    detalle.Inicializar(c, liquidacion);
    // Has to come before Maquetar below, since the pages are made from the labels as they stand at
    // that moment.
    detalle.OcultarEmpresa();
    PaginasInforme paginas = resumen.Maquetar();
    // Each part is a copy that belongs to the loop, so its pages can be moved into the result
    // instead of being copied once more.
    for (PaginasInforme parte : {cobros.Maquetar(), detalle.Maquetar()})
        for (PaginaMaquetada &p : parte)
            paginas.push_back(std::move(p));
    return paginas;
}
