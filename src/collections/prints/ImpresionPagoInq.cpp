/*
 * Reads a tenant's rent payment from the database, works out the figures its receipt shows and
 * fills the printed page. The base class creates the heading labels hidden, and the generic layout
 * places them, adds its own elements and from then on reaches most of them by name. Concept rows
 * collect in one list that feeds the detail band. SetTotalRecibo has to run before SetDetalle,
 * which divides that total by form of payment; SetDetalle in turn empties the concept list and
 * stores the cap's data, so late fee, vouchers, notices and observations are added after it.
 * AplicarVariantesEmpresa goes last, because it hides or rewrites what the other methods fill.
 */
#include "collections/prints/ImpresionPagoInq.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/rules/LecturaDelPeriodo.h"
#include "collections/rules/ReglasDeCobro.h"
#include "collections/engine/MensajesEnRecibos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenericaFormatos.h"

#include <QSqlQuery>

const QString LeyendaCobroTerceros = QStringLiteral(
    "COBRO POR CUENTA Y ORDEN DE TERCEROS, IMPORTE PARA SER ENTREGADO AL PROPIETARIO O A QUIEN CORRESPONDA");
const QString LeyendaCobroPropietario =
    QStringLiteral("RECIBIMOS POR CUENTA Y ORDEN DEL PROPIETARIO  PARA APLICAR AL PAGO DE LOS SIGUIENTES CONCEPTOS:");

// Gives an empty string, without the prefix, when the value is blank. The letterhead code relies
// on that emptiness to hide the whole element instead of printing a lone "C.U.I.T : ".
QString TextoSiHay(const QString &prefijo, const QString &valor)
{
    return valor.trimmed().isEmpty() ? QString() : prefijo + valor.trimmed();
}

// Reads the payment's lines in the order of their idDetalle. The join with the payment header
// limits the result to the current company, so an idPago of another company yields an empty list.
// The LEFT JOIN keeps lines that have no generic expense; esF is true when the expense's code
// starts with F, in either case.
std::vector<LineaPagoRecibo> LeerLineasPagoRecibo(Conexion &c, int idPago)
{
    Parametros p{{"idPago", idPago}};
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(
        QStringLiteral("SELECT d.descripcion, d.monto, g.codigo, d.imprimible FROM PagosAlquilerDet d "
                       "JOIN PagosAlquilerEnc e ON e.idPago = d.idPagoAlquiler "
                       "LEFT JOIN GastosFijosGenericos g ON g.idGastoFijoGenerico = d.idGastoFijoGenerico "
                       "WHERE d.idPagoAlquiler = :idPago AND e.idEmpresa = :idEmpresa ORDER BY d.idDetalle"),
        p);
    std::vector<LineaPagoRecibo> r;
    while (q.next())
        r.push_back({LeerTexto(q.value(0)), LeerImporte(q.value(1)),
                     LeerTexto(q.value(2)).trimmed().startsWith(QLatin1Char('F'), Qt::CaseInsensitive),
                     LeerBooleano(q.value(3), false)});
    return r;
}

// Turns the lines into the form the cap calculation takes. A line is proportional only when it is
// an F line and the cap applies, so without a cap none is.
QList<LineaDeCobro> LineasDeCobroDelRecibo(const std::vector<LineaPagoRecibo> &lineas, bool aplicaTope)
{
    QList<LineaDeCobro> r;
    for (const LineaPagoRecibo &l : lineas)
        r.append({l.monto, l.esF && aplicaTope});
    return r;
}

// Without a cap each line gives one row. With a cap, all the F lines together give at most one
// row: it has the description of the first F line, the negated discount and index -1, which marks
// it as coming from no single line. Example: lines of 100, F 50 and F 30 with a discount of 20
// give the rows 100 and -20.
std::vector<FilaDeLinea> FilasDeLineasDelRecibo(const std::vector<LineaPagoRecibo> &lineas, bool aplicaTope,
                                                const Importe &descuentoSobreTope)
{
    std::vector<FilaDeLinea> r;
    bool proporcionalListado = false;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaPagoRecibo &l = lineas[i];
        if (!(l.esF && aplicaTope)) {
            r.push_back({l.descripcion, l.monto, int(i)});
        } else if (!proporcionalListado) {
            // Set even when the discount is zero and no row is added, so the remaining F lines are
            // skipped in both cases.
            proporcionalListado = true;
            if (descuentoSobreTope > Importe())
                r.push_back({l.descripcion, -descuentoSobreTope, -1});
        }
    }
    return r;
}

// Rounds the receipt to cents so that the printed rows add up to the printed total. Lines that are
// not listed are summed in sinListar. Without a cap they are simply taken off the payment's total;
// with a cap the total comes from conTope, and the cap and its discount absorb the rounding. A
// null conTope means no cap, and tope is then not used.
ReciboEnCentavos ReciboEnCentavosDelPago(const CifrasDeUnPago &cifras, const std::vector<LineaPagoRecibo> &lineas,
                                         const std::vector<bool> &listada, const ReciboConTope *conTope,
                                         const Importe &tope)
{
    ReciboEnCentavos r;
    r.pago = CifrasDeUnPagoEnCentavos(cifras);
    r.alquiler = r.pago.alquiler;
    r.mora = r.pago.mora;
    std::vector<LineaPagoRecibo> listadas;
    std::vector<int> origen;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const Importe centavos = i < size_t(r.pago.lineas.size()) ? r.pago.lineas[qsizetype(i)] : ACentavos(lineas[i].monto);
        // A line beyond the end of listada counts as listed, so an empty vector lists them all.
        if (i < listada.size() && !listada[i]) {
            r.sinListar += centavos;
            continue;
        }
        listadas.push_back(lineas[i]);
        // Remembers where each listed line stood in the full list, because the row builder below
        // numbers its rows by position among the listed ones only.
        origen.push_back(int(i));
    }
    r.filas = FilasDeLineasDelRecibo(listadas, conTope != nullptr,
                                     conTope ? conTope->descuentoProporcional : Importe());
    Importe otras = r.mora - r.pago.credito; // what the rows that are not the cap's add up to
    int descuento = -1;
    for (size_t k = 0; k < r.filas.size(); ++k) {
        FilaDeLinea &f = r.filas[k];
        // The discount row is recognised by its negative index. It stays out of the sum of the
        // other rows, since its cents are decided together with the cap's at the end.
        if (f.linea < 0) {
            descuento = int(k);
            continue;
        }
        f.linea = origen[size_t(f.linea)];
        f.monto = r.pago.lineas.value(f.linea, ACentavos(f.monto));
        otras += f.monto;
    }
    if (!conTope) {
        r.total = r.pago.total - r.sinListar;
        return r;
    }
    // The cap and the discount on it take what the other rows leave of the
    // receipt's total (with the months' cents of a payment of several months).
    r.total = ACentavos(conTope->total) + r.pago.redondeoMeses;
    // The cap goes first and the discount, when there is one, last; the front and back reads below
    // depend on that order.
    std::vector<Importe> delTope{tope};
    if (descuento >= 0)
        delTope.push_back(r.filas[size_t(descuento)].monto);
    // The target is what the other rows leave. Example: total 1000, late fee 20, credit 5 and
    // other rows of 130 make otras 20 - 5 + 130 = 145, so cap and discount share 855.
    const std::vector<Importe> centavos = RedondearConSuma(delTope, 2, r.total - otras);
    r.alquiler = centavos.front();
    // Without a discount row the result has a single element and back() would be the cap itself,
    // hence the check.
    if (descuento >= 0)
        r.filas[size_t(descuento)].monto = centavos.back();
    return r;
}

// One sentence for each voucher marked as delivered, in the order of their idDetalle. conBlancos
// only changes the spacing inside the parentheses, " ( month )" against " (month)". A month
// outside 1 to 12 leaves the parentheses without a name.
QStringList ComprobantesEntregadosRecibo(Conexion &c, int idPago, bool conBlancos)
{
    Parametros p{{"idPago", idPago}};
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT c.descripcion, c.mes FROM ComprobantesPagoAlquiler c "
                                            "JOIN PagosAlquilerEnc e ON e.idPago = c.idPagoAlquiler "
                                            "WHERE c.idPagoAlquiler = :idPago AND e.idEmpresa = :idEmpresa "
                                            "AND c.entregado = 1 ORDER BY c.idDetalle"),
                             p);
    QStringList r;
    while (q.next()) {
        const int mes = LeerEntero(q.value(1), 0);
        const QString nombre = mes >= 1 && mes <= 12 ? NombreMes(mes) : QString();
        r << QStringLiteral("Se entregó comp. pago de : ") + LeerTexto(q.value(0)) +
                 (conBlancos ? QStringLiteral(" ( ") + nombre + QStringLiteral(" )")
                             : QStringLiteral(" (") + nombre + QLatin1Char(')'));
    }
    return r;
}

// ------------------------------------------------------------ choice

FormatoReciboInq FormatoReciboInquilino(int idFormato, bool paraMail)
{
    // Only format 10 depends on paraMail: for mail it becomes Generico2, the same as format 12,
    // and otherwise GenericoDoble. An id with no case of its own, 0 included, gets the generic
    // receipt.
    switch (idFormato) {
    case 7: return FormatoReciboInq::FF;
    case 8: return FormatoReciboInq::FG;
    case 9: return FormatoReciboInq::GenericoA5;
    case 10: return paraMail ? FormatoReciboInq::Generico2 : FormatoReciboInq::GenericoDoble;
    case 11: return FormatoReciboInq::DobleFA;
    case 12: return FormatoReciboInq::Generico2;
    case 13: return FormatoReciboInq::OficioDoble;
    default: return FormatoReciboInq::Generico;
    }
}

// ------------------------------------------------------------ base

TFImpresionPagoInqBase::TFImpresionPagoInqBase()
{
    // The inherited heading and footer are not printed.
    for (ElementoInforme *e : {qrlEmpresa, QRSysData1, QRLabel1, QRLineaTitulo, QRImageLogo, QRLEmpresaFooter, QRPagina})
        e->Visible(false);
    // The inherited bands are reduced to zero height as well as emptied, so that they take no
    // room. A layout that uses them has to set the height again, as the generic one does with
    // both.
    QRBand1.alto = 0;
    QRBandPie.bordes.arriba = false;
    QRBandPie.alto = 0;
    // The order is left, top, right, bottom: the company configures the first two, and the others
    // stay at 10.
    QuickRep1.margenes = QMarginsF(ParametrosEmpresa.MargenLeftImpInq(), ParametrosEmpresa.MargenTopImpInq, 10, 10);
    QuickRep1.titulo = QStringLiteral("Recibo de pago alquiler");

    // Creates an empty, hidden label in the heading band and hands back its address, which the
    // class keeps. A layout that prints one of these fields gives it a position and makes it
    // visible; until then SetEncabezado can fill it without effect on the page.
    auto oculta = [this](const char *nombre, const QRectF &r, double puntos = 10) {
        ElementoInforme &e = QRBand1.Etiqueta(r, QString()).Nombre(QLatin1String(nombre));
        e.Fuente(FamiliaInforme(), puntos);
        e.Visible(false);
        return &e;
    };
    QRLSenior = oculta("QRLSenior", {0, 0, 100, 5});
    QRLDomicilio = oculta("QRLDomicilio", {0, 0, 100, 5});
    QRLLocalidad = oculta("QRLLocalidad", {0, 0, 100, 5});
    QRLCuit = oculta("QRLCuit", {0, 0, 50, 5});
    QRLDia = oculta("QRLDia", {0, 0, 10, 6}, 14);
    QRLMes = oculta("QRLMes", {0, 0, 10, 6}, 14);
    QRLAnio = oculta("QRLAnio", {0, 0, 15, 6}, 14);
    // Unlike the labels above, the total belongs to the footer band.
    QRLTotal = &QRBandPie.Etiqueta({0, 0, 40, 5}, QString()).Nombre(QStringLiteral("QRLTotal")).Negrita();
    QRLTotal->Visible(false);
}

TFImpresionPagoInqBase::~TFImpresionPagoInqBase() = default;

// Splits the date into separate day, month and year labels, which stay blank when the date is not
// valid. The last two arguments are ignored here; the generic layout's override prints them.
void TFImpresionPagoInqBase::SetEncabezado(const QString &nombre, const QString &domicilio, const QDate &fecha,
                                           const QString &localidad, const QString &cuit, const QString &,
                                           const QString &)
{
    QRLDia->texto = fecha.isValid() ? QString::number(fecha.day()) : QString();
    QRLMes->texto = fecha.isValid() ? QString::number(fecha.month()) : QString();
    QRLAnio->texto = fecha.isValid() ? QString::number(fecha.year()) : QString();
    QRLSenior->texto = nombre;
    QRLDomicilio->texto = domicilio;
    QRLLocalidad->texto = localidad;
    QRLCuit->texto = cuit;
}

// Fills the base class's own total label, which starts hidden. The generic receipt prints a
// different element, filled by SetTotalRecibo.
void TFImpresionPagoInqBase::SetTotal(const Importe &total)
{
    QRLTotal->texto = FormatearDinero(total);
}

// This and the three methods below tolerate a name the report does not have: reading gives an
// empty text or false, and writing does nothing. A misspelled element name therefore raises no
// error, it just has no effect.
QString TFImpresionPagoInqBase::Texto(const QString &nombre)
{
    const ElementoInforme *e = QuickRep1.Elemento(nombre);
    return e ? e->texto : QString();
}

bool TFImpresionPagoInqBase::Visible(const QString &nombre)
{
    const ElementoInforme *e = QuickRep1.Elemento(nombre);
    return e && e->visible;
}

void TFImpresionPagoInqBase::SetTexto(const QString &nombre, const QString &texto)
{
    if (ElementoInforme *e = QuickRep1.Elemento(nombre))
        e->texto = texto;
}

void TFImpresionPagoInqBase::SetVisible(const QString &nombre, bool visible)
{
    if (ElementoInforme *e = QuickRep1.Elemento(nombre))
        e->Visible(visible);
}

// ------------------------------------------------------------ generic

TFImpresionPagoInqGenerico::TFImpresionPagoInqGenerico(Conexion *conexion) : m_con(ConexionDeTrabajo(conexion))
{
    // The elements must exist before the company's data is loaded, because that step finds them by
    // name and would silently fill nothing.
    construir();
    CargarDatosEmpresa();
}

TFImpresionPagoInqGenerico::~TFImpresionPagoInqGenerico() = default;

// Places every element of the page once, in mm, measured from the usable width so that the
// right-hand block follows the margins. Optional elements are created hidden and shown later by
// the method that fills them. Their names are the contract with the rest of the class: renaming
// one here means changing each place that looks it up.
void TFImpresionPagoInqGenerico::construir()
{
    QuickRep1.marcoPagina = true;
    const double W = QuickRep1.AnchoUtil();
    const double xd = W - 72; // the right-hand block

    auto etiqueta = [](Banda &b, const QRectF &r, const QString &texto, double puntos, bool negrita = false,
                       const QString &nombre = {}) -> ElementoInforme & {
        ElementoInforme &e = b.Etiqueta(r, texto);
        e.Fuente(FamiliaInforme(), puntos, negrita);
        e.Alinear(Qt::AlignLeft | Qt::AlignTop); // level with the memos beside them
        if (!nombre.isEmpty())
            e.Nombre(nombre);
        return e;
    };
    auto memo = [](Banda &b, const QRectF &r, double puntos, bool negrita, const QString &nombre) -> ElementoInforme & {
        ElementoInforme &e = b.Memo(r, QString());
        e.Fuente(FamiliaInforme(), puntos, negrita);
        e.Alinear(Qt::AlignLeft | Qt::AlignTop);
        e.Nombre(nombre);
        return e;
    };

    // ---------------------------------------------------------- letterhead
    Banda &t = QRBand1;
    // The base constructor left this band at zero height; 104 holds everything down to the line at
    // 102.
    t.alto = 104;
    // The logo and the company's name occupy the same area, so only one of them is to be visible;
    // CargarLogo switches between them.
    t.Imagen({2, 1, 84, 16}, QImage()).Nombre(QStringLiteral("QRILogo")).Visible(false);
    etiqueta(t, {0, 3, 88, 9}, QString(), 14, true, QStringLiteral("QRLNombreEmpresa")).Centro();
    etiqueta(t, {0, 18, 88, 4}, QString(), 6, false, QStringLiteral("QRLDatosEmpresaA")).Centro();
    etiqueta(t, {0, 22, 88, 4}, QString(), 6, false, QStringLiteral("QRLDatosEmpresaB")).Centro();
    etiqueta(t, {0, 26, 88, 5}, QString(), 8, true, QStringLiteral("QRLIvaEmpresa")).Centro();
    t.Recuadro({(W - 16) / 2, 0, 16, 14}).Nombre(QStringLiteral("QRShapeLetra"));
    etiqueta(t, {(W - 16) / 2, 0, 16, 13}, QStringLiteral("X"), 25, true, QStringLiteral("QRLetraRecibo")).Centro();
    etiqueta(t, {(W - 44) / 2, 14, 44, 4}, QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA"), 6, false,
             QStringLiteral("QRLeyendaRecibo"))
        .Centro();
    t.Linea({W / 2, 18}, {W / 2, 32}).Nombre(QStringLiteral("QRShapeVertical"));
    etiqueta(t, {xd, 0, 72, 8}, QStringLiteral("RECIBO"), 18, true, QStringLiteral("QRLTituloRecibo"));
    etiqueta(t, {xd, 8, 72, 6}, QString(), 12, false, QStringLiteral("QRLNroRecibo"));
    etiqueta(t, {xd, 14, 72, 5}, QString(), 10, false, QStringLiteral("QRLFecha"));
    etiqueta(t, {xd, 19, 72, 4}, QString(), 8, false, QStringLiteral("QRLCuitEmpresa"));
    etiqueta(t, {xd, 23, 72, 4}, QString(), 8, false, QStringLiteral("QRLIngBrutos"));
    memo(t, {xd, 27, 72, 4}, 6, false, QStringLiteral("QRLInicioActividades"));
    t.Linea({0, 33}, {W, 33}).Grosor(0.6).Nombre(QStringLiteral("QRShapeLetrero"));
    memo(t, {0, 34, W, 5}, 8, true, QStringLiteral("QRLLeyendaCobro")).texto = LeyendaCobroTerceros;
    t.Elemento(QStringLiteral("QRLLeyendaCobro"))->Alinear(Qt::AlignHCenter | Qt::AlignTop);

    // ---------------------------------------------------------- tenant
    etiqueta(t, {0, 40, 20, 5}, QStringLiteral("Cliente:"), 8, true);
    // The labels created by the base class are moved into place instead of creating new ones, so
    // the base SetEncabezado keeps filling them. The width ends the text at 20 + (xd - 22) = xd -
    // 2, clear of the right-hand block by 2 mm.
    QRLSenior->rect = {20, 40, xd - 22, 5};
    for (ElementoInforme *e : {QRLSenior, QRLCuit, QRLDomicilio, QRLLocalidad})
        e->Alinear(Qt::AlignLeft | Qt::AlignTop);
    QRLSenior->Puntos(8).Visible(true);
    etiqueta(t, {xd, 40, 17, 5}, QStringLiteral("C.U.I.T:"), 8, true);
    QRLCuit->rect = {xd + 17, 40, 55, 5};
    QRLCuit->Puntos(8).Visible(true);
    etiqueta(t, {0, 45, 20, 5}, QStringLiteral("Dirección:"), 8, true);
    QRLDomicilio->rect = {20, 45, xd - 22, 5};
    QRLDomicilio->Puntos(8).Visible(true);
    etiqueta(t, {0, 50, 20, 5}, QStringLiteral("Localidad:"), 8, true);
    QRLLocalidad->rect = {20, 50, xd - 22, 5};
    QRLLocalidad->Puntos(8).Visible(true);
    etiqueta(t, {xd, 45, 17, 5}, QStringLiteral("I.V.A:"), 8, true).Nombre(QStringLiteral("QRLTituloIVA"));
    etiqueta(t, {xd + 17, 45, 55, 5}, QString(), 8, false, QStringLiteral("QRLIVA"));
    t.Linea({0, 56}, {W, 56}).Grosor(0.6);

    // ---------------------------------------------------------- body
    etiqueta(t, {0, 58, 25, 6}, QStringLiteral("Contrato"), 12, true);
    etiqueta(t, {28, 58, 15, 6}, QStringLiteral("Inicio:"), 12, true);
    etiqueta(t, {43, 58, 30, 6}, QString(), 12, false, QStringLiteral("QRLIniContrato"));
    etiqueta(t, {78, 58, 10, 6}, QStringLiteral("Fin:"), 12, true);
    etiqueta(t, {88, 58, 30, 6}, QString(), 12, false, QStringLiteral("QRLFinContrato"));
    etiqueta(t, {0, 65, 40, 6}, QStringLiteral("En concepto de :"), 12, true);
    etiqueta(t, {40, 65, W - 40, 6}, QString(), 12, false, QStringLiteral("QRConcepto"));
    etiqueta(t, {0, 72, 37, 6}, QStringLiteral("Por el inmueble:"), 12, true);
    memo(t, {37, 72, W - 37, 6}, 12, false, QStringLiteral("QRLDireccion"));
    etiqueta(t, {0, 79, 30, 6}, QStringLiteral("Propietario:"), 12, true, QStringLiteral("QRLTituloPropietario"));
    memo(t, {30, 79, W - 30, 6}, 12, false, QStringLiteral("QRLPropietario"));
    etiqueta(t, {0, 86, 60, 6}, QStringLiteral("Correspondiente al mes de :"), 12, true);
    // A period of several months that does not fit takes a smaller font,
    // clear of "Alquiler :".
    etiqueta(t, {60, 86, W - 60 - 64, 6}, QString(), 12, false, QStringLiteral("QRperiodo")).Encoger();
    // The period before it ends at 60 + (W - 124) = W - 64, so 2 mm separate them. This heading
    // ends at W - 62 + 27 = W - 35, exactly where the amount begins.
    etiqueta(t, {W - 62, 86, 27, 6}, QStringLiteral("Alquiler :"), 12, true, QStringLiteral("QRLTextAlquiler"));
    etiqueta(t, {W - 35, 86, 35, 6}, QString(), 12, false, QStringLiteral("QRAlq")).Alinear(Qt::AlignRight | Qt::AlignTop);
    etiqueta(t, {0, 95, 50, 6}, QStringLiteral("Otros conceptos:"), 12, true, QStringLiteral("QRLDescOtros"))
        .Visible(false);
    t.Linea({0, 102}, {W, 102}).Nombre(QStringLiteral("QRSOtrosCon")).Visible(false);

    // ---------------------------------------------------------- concept list
    Banda &d = QuickRep1.Detalle();
    // The detail band is printed once for each concept row. Its two field names, "descripcion" and
    // "monto", are the ones the data function in agregarConcepto is asked for.
    d.alto = 6;
    d.MemoCampo({0, 0, W - 40, 6}, QStringLiteral("descripcion"))
        .Nombre(QStringLiteral("QROtrosConceptosDesc"))
        .Fuente(FamiliaInforme(), 12);
    d.Campo({W - 40, 0, 40, 6}, QStringLiteral("monto"))
        .Nombre(QStringLiteral("QROtrosConceptosMonto"))
        .Fuente(FamiliaInforme(), 12)
        .Alinear(Qt::AlignRight | Qt::AlignTop);
    // Starts with no rows, so a receipt to which no concept is added prints an empty list.
    QuickRep1.SetFuente(0, {});

    // ---------------------------------------------------------- totals
    Banda &r = QuickRep1.Resumen();
    r.alto = 54;
    // The form of payment box and its labels stay hidden until MostrarFormaDePago decides.
    r.Recuadro({0, 3, 80, 20}).Nombre(QStringLiteral("QRShapeFormaPago")).Visible(false);
    etiqueta(r, {2, 4, 76, 5}, QStringLiteral("Forma de pago"), 10, true, QStringLiteral("QRLFormaPago")).Visible(false);
    etiqueta(r, {2, 10, 28, 5}, QStringLiteral("Efectivo:"), 10, false, QStringLiteral("QRLEfectivoFP")).Visible(false);
    etiqueta(r, {30, 10, 46, 5}, QString(), 10, true, QStringLiteral("QRLTotalEfectivoFP")).Alinear(Qt::AlignRight | Qt::AlignTop).Visible(false);
    etiqueta(r, {2, 16, 28, 5}, QStringLiteral("Depósito:"), 10, false, QStringLiteral("QRLDepositoFP")).Visible(false);
    etiqueta(r, {30, 16, 46, 5}, QString(), 10, true, QStringLiteral("QRLTotalDepositoFP")).Alinear(Qt::AlignRight | Qt::AlignTop).Visible(false);

    // Captions start at xd - 12 and are 44 wide, so they end at xd + 32, where the column of
    // amounts begins. The two balance pairs start hidden, since not every receipt has a balance to
    // show.
    etiqueta(r, {xd - 12, 3, 44, 6}, QStringLiteral("Saldo Alquiler:"), 10, false, QStringLiteral("QRLTextsaldoAlquiler"))
        .Visible(false);
    etiqueta(r, {xd + 32, 3, 40, 6}, QString(), 10, false, QStringLiteral("QRLSaldoAlquiler")).Alinear(Qt::AlignRight | Qt::AlignTop).Visible(false);
    etiqueta(r, {xd - 12, 10, 44, 7}, QStringLiteral("Total Recibo:"), 12, true, QStringLiteral("QRLTextTotalRecibo"));
    etiqueta(r, {xd + 32, 10, 40, 7}, QString(), 12, true, QStringLiteral("QRLtotalRecibo")).Alinear(Qt::AlignRight | Qt::AlignTop);
    etiqueta(r, {xd - 12, 17, 44, 6}, QString(), 10, false, QStringLiteral("QRLTextSaldo")).Visible(false);
    etiqueta(r, {xd + 32, 17, 40, 6}, QString(), 10, false, QStringLiteral("QRLSaldo")).Alinear(Qt::AlignRight | Qt::AlignTop).Visible(false);
    etiqueta(r, {xd, 32, 72, 4}, QStringLiteral(".........................................................."), 10, false,
             QStringLiteral("QRLLineaFirma"))
        .Centro();
    etiqueta(r, {xd, 36, 72, 4}, QStringLiteral("Firma y aclaración"), 8, false, QStringLiteral("QRLFirma")).Centro();
    etiqueta(r, {0, 44, 52, 6}, QStringLiteral("Recibi(mos) la suma de :"), 10, true, QStringLiteral("QRLRecibimos"));
    memo(r, {52, 44, W - 52, 6}, 10, false, QStringLiteral("QRLMontoEnLetras"));

    // ---------------------------------------------------------- footer
    QRBandPie.alto = 5;
    // The base constructor removed this border and the band's height; the consumer guidance line
    // needs both back.
    QRBandPie.bordes.arriba = true;
    etiqueta(QRBandPie, {0, 0.5, W, 4}, QString(), 7, false, QStringLiteral("QRLOrientacionConsumidor"));
}

// Writes the issuer's letterhead, for the agency and for a collecting entity alike. Visibility is
// set in both directions, so changing from an issuer with a C.U.I.T. to one without it leaves no
// trace of the first.
void TFImpresionPagoInqGenerico::aplicarEncabezadoEmisor(const EncabezadoComprobante &e)
{
    SetTexto(QStringLiteral("QRLNombreEmpresa"), e.nombre);
    SetTexto(QStringLiteral("QRLDatosEmpresaA"), e.lineaA);
    SetTexto(QStringLiteral("QRLDatosEmpresaB"), e.lineaB);
    const QString cuit = TextoSiHay(QStringLiteral("C.U.I.T : "), e.cuit);
    const QString ib = TextoSiHay(QStringLiteral("Ing. Brutos : "), e.ingBrutos);
    const QString ini = TextoSiHay(QStringLiteral("Inicio de actividades : "), e.inicioActividades);
    SetTexto(QStringLiteral("QRLCuitEmpresa"), cuit);
    SetVisible(QStringLiteral("QRLCuitEmpresa"), !cuit.isEmpty());
    SetTexto(QStringLiteral("QRLIngBrutos"), ib);
    SetVisible(QStringLiteral("QRLIngBrutos"), !ib.isEmpty());
    SetTexto(QStringLiteral("QRLInicioActividades"), ini);
    SetVisible(QStringLiteral("QRLInicioActividades"), !ini.isEmpty());
    SetTexto(QStringLiteral("QRLIvaEmpresa"), e.condicionIva);
}

void TFImpresionPagoInqGenerico::CargarDatosEmpresa()
{
    const EncabezadoComprobante e = EncabezadoEmpresaActual();
    aplicarEncabezadoEmisor(e);
    // The municipal file number is appended to the start-of-activities text and never stands
    // alone: when that text is empty its element is hidden, and the number is not printed either.
    if (EmpresaActual && !Texto(QStringLiteral("QRLInicioActividades")).isEmpty() &&
        !EmpresaActual->legajoMunicipal.trimmed().isEmpty())
        SetTexto(QStringLiteral("QRLInicioActividades"), Texto(QStringLiteral("QRLInicioActividades")) +
                                                             QStringLiteral("  -  Leg. Munic. ") +
                                                             EmpresaActual->legajoMunicipal.trimmed());
    // Also false when there is no current company. The whole footer band is then hidden together
    // with its text, not just the label.
    const bool orientacion = EmpresaActual && EmpresaActual->verOrientacionConsumidor;
    SetTexto(QStringLiteral("QRLOrientacionConsumidor"),
             QStringLiteral("Orientación al consumidor Provincia de Buenos Aires ") +
                 ParametrosEmpresa.telefonoOrientacionConsumidor);
    SetVisible(QStringLiteral("QRLOrientacionConsumidor"), orientacion);
    QRBandPie.visible = orientacion;
}

// Shows the logo or, when there is none, the company's name in its place. A blank ruta means no
// logo at all: rutaWeb is not tried by itself.
void TFImpresionPagoInqGenerico::CargarLogo(const QString &ruta, const QString &rutaWeb)
{
    const QImage logo = ruta.trimmed().isEmpty() ? QImage() : LeerLogoComprobante(ruta, rutaWeb);
    if (ElementoInforme *e = QuickRep1.Elemento(QStringLiteral("QRILogo"))) {
        e->imagen = logo;
        // The image is not held to its own proportions in the 84 by 16 frame.
        e->estilo.mantenerProporcion = false;
        e->Visible(!logo.isNull());
    }
    SetVisible(QStringLiteral("QRLNombreEmpresa"), logo.isNull());
}

// Adds to the base heading the tax condition, the full date and the receipt number. It also puts
// back the current company's name and logo, so it has to run before SetDetalle, which may replace
// them with those of a collecting entity and rewrites the tax condition from the tenant's data.
void TFImpresionPagoInqGenerico::SetEncabezado(const QString &nombre, const QString &domicilio, const QDate &fecha,
                                               const QString &localidad, const QString &cuit, const QString &texto6,
                                               const QString &nroRecibo)
{
    TFImpresionPagoInqBase::SetEncabezado(nombre, domicilio, fecha, localidad, cuit, texto6, nroRecibo);
    SetTexto(QStringLiteral("QRLIVA"), texto6);
    SetTexto(QStringLiteral("QRLFecha"), FormatearFecha(fecha));
    SetTexto(QStringLiteral("QRLNroRecibo"), nroRecibo);
    if (EmpresaActual) {
        SetTexto(QStringLiteral("QRLNombreEmpresa"), EmpresaActual->Nombre);
        CargarLogo(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    }
}

void TFImpresionPagoInqGenerico::SetDatosPago(const QString &montoEnLetras, const QString &concepto,
                                              const QString &periodo, const QString &nombrePropietario)
{
    SetTexto(QStringLiteral("QRLMontoEnLetras"), montoEnLetras);
    SetTexto(QStringLiteral("QRConcepto"), concepto);
    SetTexto(QStringLiteral("QRperiodo"), periodo);
    QString propietario = nombrePropietario;
    // The name is written even when the setting hides it, because AplicarVariantesEmpresa copies
    // this text to another line on preprinted paper.
    SetTexto(QStringLiteral("QRLPropietario"), propietario);
    SetVisible(QStringLiteral("QRLTituloPropietario"), ParametrosEmpresa.verPropImpInquilino);
    SetVisible(QStringLiteral("QRLPropietario"), ParametrosEmpresa.verPropImpInquilino);
}

// Keeps the amount besides printing it: CalcularFormaDePago divides the stored value, not the
// text.
void TFImpresionPagoInqGenerico::SetTotalRecibo(const Importe &total)
{
    m_totalRecibo = total;
    SetTexto(QStringLiteral("QRLtotalRecibo"), FormatearDinero(total));
}

// Does nothing when HaySaldo finds no balance. Otherwise it also changes the concept to "PAGO A
// CUENTA", which a later call to SetDatosPago would overwrite.
void TFImpresionPagoInqGenerico::SetSaldoPendiente(const Importe &saldo)
{
    if (!HaySaldo(saldo))
        return;
    SetTexto(QStringLiteral("QRLTextSaldo"), QStringLiteral("saldo al ") + FormatearFecha(Reloj::Hoy()));
    SetTexto(QStringLiteral("QRLSaldo"), FormatearDinero(saldo));
    SetVisible(QStringLiteral("QRLTextSaldo"), true);
    SetVisible(QStringLiteral("QRLSaldo"), true);
    SetTexto(QStringLiteral("QRConcepto"), QStringLiteral("PAGO A CUENTA"));
}

// The result has existe false and the other fields at their defaults when the id is not found or
// its payment belongs to another company, so callers can tell a missing row from one with zero
// amounts.
PagoACuentaLeido LeerPagoACuentaRecibo(Conexion &c, int idDetalle)
{
    Parametros p{{"idDetalle", idDetalle}};
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT d.aCuenta, d.saldoAlaFecha, d.moraAlaFecha, d.nroRecibo, "
                                            "d.idPagoAlquiler, d.fecha, d.saldoUnificado FROM PagosACuentaDePagoAlquiler d "
                                            "JOIN PagosAlquilerEnc e ON e.idPago = d.idPagoAlquiler "
                                            "WHERE d.idDetalle = :idDetalle AND e.idEmpresa = :idEmpresa"),
                             p);
    PagoACuentaLeido r;
    if (!q.next())
        return r;
    r.existe = true;
    r.aCuenta = LeerImporte(q.value(0));
    r.saldoAlaFecha = LeerImporte(q.value(1));
    r.moraAlaFecha = LeerImporte(q.value(2));
    r.nroRecibo = LeerTexto(q.value(3));
    r.idPago = LeerEntero(q.value(4), 0);
    r.fecha = LeerFecha(q.value(5));
    r.saldoUnificado = LeerImporte(q.value(6));
    return r;
}

// Turns the receipt into that of a partial payment. A missing row throws before anything on the
// page has changed. Two balances are shown: the one stored with the partial payment, and the one
// calculated as of today for the whole payment, so a reprint can show a different second figure.
void TFImpresionPagoInqGenerico::SetPagoACuenta(int idDetalle, const QString &moneda)
{
    const PagoACuentaLeido p = LeerPagoACuentaRecibo(m_con, idDetalle);
    if (!p.existe)
        throw ErrorVardelia(QStringLiteral("El pago a cuenta no existe."));
    SetTotalRecibo(p.aCuenta);
    SetTexto(QStringLiteral("QRConcepto"), QStringLiteral("PAGO A CUENTA"));
    SetTexto(QStringLiteral("QRLMontoEnLetras"), moneda + QLatin1Char(' ') + ImporteEnLetras(p.aCuenta));
    // Balance and late fee are added and printed as a negative amount: 300 and 20 give -320. A sum
    // that is already negative keeps its sign. The balance as of today follows the same rule.
    const Importe b = p.saldoAlaFecha + p.moraAlaFecha;
    SetTexto(QStringLiteral("QRLSaldoAlquiler"), FormatearDinero(b > Importe() ? -b : b));
    SetVisible(QStringLiteral("QRLTextsaldoAlquiler"), true);
    SetVisible(QStringLiteral("QRLSaldoAlquiler"), true);
    const Importe saldo = SaldoConMoraDeUnPagoDeAlquiler(m_con, ContextoDeTrabajo::Actual(), p.idPago, Reloj::Hoy());
    SetTexto(QStringLiteral("QRLTextSaldo"), QStringLiteral("Saldo al ") + FormatearFecha(Reloj::Hoy()) + QLatin1Char(':'));
    SetTexto(QStringLiteral("QRLSaldo"), FormatearDinero(saldo > Importe() ? -saldo : saldo));
    SetVisible(QStringLiteral("QRLTextSaldo"), true);
    SetVisible(QStringLiteral("QRLSaldo"), true);
    SetTexto(QStringLiteral("QRLNroRecibo"), p.nroRecibo);
}

// Adds one row to the printed list. conTitulo also reveals the "Otros conceptos:" heading and its
// line, unless SetPagoACuentaConTope has turned the list off. Rows without an amount pass an empty
// text.
void TFImpresionPagoInqGenerico::agregarConcepto(const QString &descripcion, const QString &monto, bool conTitulo)
{
    m_conceptos.push_back({descripcion, monto});
    if (conTitulo && !m_sinConceptos) {
        SetVisible(QStringLiteral("QRLDescOtros"), true);
        SetVisible(QStringLiteral("QRSOtrosCon"), true);
    }
    // The data function keeps a pointer to the member list and reads it when the report asks for a
    // row, so the list must outlive the printing and stay at the same address. The row count is
    // passed as a plain number, which is why the source is set again after each addition.
    const std::vector<Concepto> *filas = &m_conceptos;
    QuickRep1.SetFuente(int(m_conceptos.size()), [filas](int fila, const QString &campo) -> QVariant {
        const Concepto &c = filas->at(size_t(fila));
        // Any field other than "descripcion" gets the amount.
        return campo == QLatin1String("descripcion") ? c.descripcion : c.monto;
    });
}

// Fills the body of the receipt from the contract and the stored payment. The order inside
// matters: whether the cap applies is settled first, then the lines and apportionments are stored,
// and only then can the discount and the rows be worked out. The concept list is restarted here,
// so rows added earlier are lost.
void TFImpresionPagoInqGenerico::SetDetalle(int idPago, const TAlquiler &alquiler, int n, int mes, int anio,
                                            int nroPago, int nroPagoHasta, const QString &textoAlquiler,
                                            const std::function<Importe(bool aplicaTope)> &comision)
{
    SetTexto(QStringLiteral("QRAlq"), textoAlquiler);
    m_aplicaTope = AplicaTopeFacturable(alquiler.Inmueble.idTipoInmueble, &m_con);
    // The caller's function, when given, replaces the commission calculated for month n. The
    // division uses the total stored by SetTotalRecibo, which therefore has to be set by now.
    if (ParametrosEmpresa.reciboInqFormaDePago)
        CalcularFormaDePago(comision ? comision(m_aplicaTope) : ComisionDelMes(alquiler, n, m_aplicaTope));

    // Number and apartment are added only when there is a floor: street "Mitre", number 50, floor
    // 2 and apartment B give "Mitre - Nro:50 Piso:2 Dto:B", while without a floor only direccion
    // is printed.
    QString direccion = alquiler.Inmueble.direccion;
    if (!alquiler.Inmueble.piso.trimmed().isEmpty())
        direccion += QStringLiteral(" - Nro:") + alquiler.Inmueble.numero + QStringLiteral(" Piso:") +
                     alquiler.Inmueble.piso + QStringLiteral(" Dto:") + alquiler.Inmueble.dpto;
    SetTexto(QStringLiteral("QRLDireccion"), direccion);
    SetTexto(QStringLiteral("QRLIVA"), DescripcionCondicionIva(alquiler.Inquilino.idCondIVA, &m_con));
    SetTexto(QStringLiteral("QRLIniContrato"), FormatearFecha(alquiler.fecha));
    SetTexto(QStringLiteral("QRLFinContrato"),
             alquiler.sinLimite ? QStringLiteral(" -- ") : FormatearFecha(alquiler.FechaFinContrato(true)));

    std::vector<LineaPagoRecibo> lineas = LeerLineasPagoRecibo(m_con, idPago);
    std::erase_if(lineas, [](const LineaPagoRecibo &l) { return l.imprimible; });
    m_lineas = LineasDeCobroDelRecibo(lineas, m_aplicaTope);
    // Reset first, so that a receipt without a cap does not inherit the figures of a previous
    // call.
    m_prorrateoTope = m_prorrateoAlquiler = Importe();
    if (m_aplicaTope) {
        // The charging rules are loaded only when the cap applies; nothing else in this method
        // needs them.
        const ReglasDeCobro reglas(alquiler, CargarDatosDeCobro(m_con, ContextoDeTrabajo::Actual(), alquiler));
        const ProrrateosConTope p = ProrrateosConTopeDelPago(
            reglas, nroPago, nroPagoHasta, mes, anio,
            int(std::count_if(m_lineas.begin(), m_lineas.end(), [](const LineaDeCobro &l) { return l.proporcional; })));
        m_prorrateoTope = p.tope;
        m_prorrateoAlquiler = p.alquiler;
    }
    m_conceptos.clear();
    QuickRep1.SetFuente(0, {});
    // Only the discount is taken from this result, so cap, late fee and credit go in as zero. The
    // call reads m_lineas and both apportionments, which is why it comes after they are set.
    const Importe sobreTope = ReciboConTopeDelPago(Importe(), Importe(), Importe()).descuentoProporcional;
    // Rows already prepared in m_filasDeLineas take precedence; otherwise they are built here from
    // the lines, with the discount not yet adjusted to cents.
    for (const FilaDeLinea &f : m_filasDeLineas ? *m_filasDeLineas : FilasDeLineasDelRecibo(lineas, m_aplicaTope, sobreTope))
        agregarConcepto(f.descripcion, FormatearDinero(f.monto), true);
    AgregarMensajes(alquiler.Inquilino.idPersona, alquiler.Inmueble.idTipoInmueble);
    // Comes after the company's letterhead has been loaded, and replaces it. An id of zero or less
    // keeps the company as issuer.
    if (alquiler.idRecaudadora > 0)
        CargarDatosRecaudadora(alquiler.idRecaudadora);
}

// Uses the lines and apportionments stored by the last SetDetalle, so it gives this payment's
// figures only after that call.
ReciboConTope TFImpresionPagoInqGenerico::ReciboConTopeDelPago(const Importe &tope, const Importe &mora,
                                                              const Importe &creditoUsado) const
{
    return CalcularReciboConTope(tope, m_prorrateoTope, m_prorrateoAlquiler, m_lineas, mora, creditoUsado);
}

// Messages are added without the "Otros conceptos:" heading, so a receipt whose only rows are
// messages does not show it.
void TFImpresionPagoInqGenerico::AgregarMensajes(int idInquilino, int idTipoInmueble)
{
    for (const QString &m : MensajesReciboInquilino(m_con, ContextoDeTrabajo::Actual(), idInquilino, idTipoInmueble))
        agregarConcepto(m, QString(), false);
}

// Returns false, with the letterhead untouched, when the entity's data cannot be obtained. On
// success the name, tax data and logo are all replaced.
bool TFImpresionPagoInqGenerico::CargarDatosRecaudadora(int idRecaudadora)
{
    EncabezadoComprobante e;
    if (!EncabezadoRecaudadora(m_con, idRecaudadora, e))
        return false;
    aplicarEncabezadoEmisor(e);
    CargarLogo(e.rutaLogo, e.rutaLogoWeb);
    return true;
}

Importe TFImpresionPagoInqGenerico::ProrrateoTopeFacturable(int n, int mes, const TAlquiler &alquiler, int anio) const
{
    return ProrrateoTopeFacturableInq(n, mes, alquiler, anio);
}

Importe ProrrateoTopeFacturableInq(int n, int mes, const TAlquiler &alquiler, int anio)
{
    // The rescission's date is read only for its own instalment.
    const int nroRescision = alquiler.TieneRescision() ? alquiler.NroPagoRescision() : 0;
    const QDate rescision = nroRescision > 0 && n == nroRescision ? alquiler.FechaRescision() : QDate();
    // The end date is passed only for the month in which the contract ends; for the others an
    // invalid date says there is no end to apportion. In the same way, a rescission number of 0
    // stands for no rescission.
    return ProrrateoDelTope(alquiler.TopeFacturableDelMes(n), n, alquiler.fecha,
                            TFImpresionPagoInqGenerico::EsMesFinDeContrato(mes, anio, alquiler)
                                ? alquiler.FechaFinContrato(true)
                                : QDate(),
                            nroRescision, rescision);
}

// Adds up the apportionment of the cap and of the rent over the months one payment covers. The
// first month always counts; the later ones count only when DescuentaMesesPosteriores says so.
// Example: a payment of instalments 5 to 7 adds three months in that case, and otherwise just
// instalment 5.
ProrrateosConTope ProrrateosConTopeDelPago(const ReglasDeCobro &reglas, int nroPago, int nroPagoHasta, int mes,
                                           int anio, int lineasProporcionales)
{
    ProrrateosConTope r;
    const QList<MesDeUnPago> meses = MesesDeUnPago(reglas, nroPago, nroPagoHasta, mes, anio);
    const bool posteriores = meses.size() > 1 && DescuentaMesesPosteriores(reglas, meses, lineasProporcionales);
    for (qsizetype k = 0; k < meses.size() && (k == 0 || posteriores); ++k) {
        const MesDeUnPago &m = meses.at(k);
        r.tope += ProrrateoTopeFacturableInq(m.nroMes, m.mes, reglas.Alquiler(), m.anio);
        r.alquiler += reglas.ProrrateoDelAlquiler(m.nroMes, m.mes, m.anio);
    }
    return r;
}

// True only in the calendar month and year of the contract's end date. Contracts without a limit
// or with no positive duration have no last month, so they answer false before the date is
// calculated.
bool TFImpresionPagoInqGenerico::EsMesFinDeContrato(int mes, int anio, const TAlquiler &alquiler)
{
    if (alquiler.sinLimite || alquiler.duracionContrato <= 0)
        return false;
    const QDate fin = alquiler.FechaFinContrato(true);
    return fin.isValid() && fin.month() == mes && fin.year() == anio;
}

// Takes the late fee already formatted and prints it as one more concept row. It has to follow
// SetDetalle, which empties the list.
void TFImpresionPagoInqGenerico::AgregarMora(const QString &texto)
{
    agregarConcepto(QStringLiteral("Mora"), texto, true);
}

void TFImpresionPagoInqGenerico::AgregarComprobantesEntregados(int idPago)
{
    for (const QString &c : ComprobantesEntregadosRecibo(m_con, idPago))
        agregarConcepto(c, QString(), true);
}

// Overwrites the rent text that SetDetalle put there, so it is called after it.
void TFImpresionPagoInqGenerico::SetAlquiler(const Importe &monto)
{
    SetTexto(QStringLiteral("QRAlq"), FormatearDinero(monto));
}

// The receipt of a partial payment when the cap applies. PagaElTotal decides the case: 400 paid of
// 1000 prints 400 as "PAGO A CUENTA", while a payment that covers the total prints the total
// itself as "ALQUILER". The amount in words follows the same choice.
void TFImpresionPagoInqGenerico::SetPagoACuentaConTope(int idDetalle, const Importe &total, const QString &moneda)
{
    const PagoACuentaLeido p = LeerPagoACuentaRecibo(m_con, idDetalle);
    const bool parcial = !PagaElTotal(p.aCuenta, total);
    const Importe monto = parcial ? p.aCuenta : total;
    SetTexto(QStringLiteral("QRConcepto"), parcial ? QStringLiteral("PAGO A CUENTA") : QStringLiteral("ALQUILER"));
    SetTotalRecibo(monto);
    SetTexto(QStringLiteral("QRLMontoEnLetras"), moneda + QLatin1Char(' ') + ImporteEnLetras(monto));
    // The concept list is not printed here, nor its heading (not even for
    // texts added afterwards).
    m_sinConceptos = true;
    for (const char *n : {"QRLTextSaldo", "QRLSaldo", "QRLTextsaldoAlquiler", "QRLSaldoAlquiler", "QRLDescOtros",
                          "QRSOtrosCon", "QROtrosConceptosDesc", "QROtrosConceptosMonto"})
        SetVisible(QLatin1String(n), false);
}

// Writes totals the caller has already formatted and hides both balances. Only texts change: the
// amount kept by SetTotalRecibo stays as it was, and the form of payment is still divided from
// that one.
void TFImpresionPagoInqGenerico::SetTotales(const QString &total, const QString &montoEnLetras,
                                            const QString &concepto)
{
    SetTexto(QStringLiteral("QRLMontoEnLetras"), montoEnLetras);
    SetTexto(QStringLiteral("QRConcepto"), concepto);
    SetTexto(QStringLiteral("QRLtotalRecibo"), total);
    for (const char *n : {"QRLTextSaldo", "QRLSaldo", "QRLTextsaldoAlquiler", "QRLSaldoAlquiler"})
        SetVisible(QLatin1String(n), false);
}

// The box needs both the company's setting and a deposited payment. It changes visibility only;
// the amounts are written by CalcularFormaDePago, which SetDetalle calls under the same setting.
void TFImpresionPagoInqGenerico::MostrarFormaDePago(bool depositado)
{
    const bool ver = ParametrosEmpresa.reciboInqFormaDePago && depositado;
    for (const char *n : {"QRShapeFormaPago", "QRLFormaPago", "QRLEfectivoFP", "QRLTotalEfectivoFP", "QRLDepositoFP",
                          "QRLTotalDepositoFP"})
        SetVisible(QLatin1String(n), ver);
}

// Divides the stored receipt total into a cash part and a deposit part according to the
// commission. The labels it fills stay hidden until MostrarFormaDePago shows them.
void TFImpresionPagoInqGenerico::CalcularFormaDePago(const Importe &comision)
{
    const DivisionDelCobro d = DividirCobro(m_totalRecibo, comision);
    SetTexto(QStringLiteral("QRLTotalEfectivoFP"), FormatearDinero(d.efectivo));
    SetTexto(QStringLiteral("QRLTotalDepositoFP"), FormatearDinero(d.deposito));
}

void TFImpresionPagoInqGenerico::AgregarObservaciones(const QString &texto)
{
    agregarConcepto(texto, QString(), true);
}

// Announces the rent of instalment n + 1 when an adjustment begins there: for n = 12 the notice
// appears if the adjustment starts in month 13, with that month's rent. In the contract's last
// month nothing is added, since no further instalment follows.
void TFImpresionPagoInqGenerico::AgregarAvisoAjuste(int n, int mes, const TAlquiler &alquiler, int anio)
{
    if (EsMesFinDeContrato(mes, anio, alquiler) || !alquiler.AjusteComienzaEnMes(n + 1))
        return;
    agregarConcepto(QStringLiteral("El prox. mes el importe de alquiler se ajustará a: ") +
                        FormatearDinero(alquiler.MontoAlquilerDelMes(n + 1)),
                    QString(), true);
}

// The "not valid as an invoice" legend goes only with the letter X; any other letter hides it.
void TFImpresionPagoInqGenerico::SetLetraRecibo(const QString &letra)
{
    SetTexto(QStringLiteral("QRLetraRecibo"), letra);
    SetVisible(QStringLiteral("QRLeyendaRecibo"), letra == QLatin1String("X"));
}

// Applies the company's variants over a receipt that is already filled. It goes last for two
// reasons: a later SetEncabezado or SetLetraRecibo would bring back elements hidden here, and the
// preprinted variant reads the owner's name that SetDatosPago wrote. The variants are independent
// and can be combined.
void TFImpresionPagoInqGenerico::AplicarVariantesEmpresa()
{
    const TParametros &p = ParametrosEmpresa;
    if (p.reciboInqLetraB) {
        SetTexto(QStringLiteral("QRLetraRecibo"), QStringLiteral("B"));
        SetVisible(QStringLiteral("QRLeyendaRecibo"), false);
    }
    // This variant changes the captions to RD$ and removes the tax condition of both parties and
    // the collection legend.
    if (p.reciboInqMonedaRD) {
        SetTexto(QStringLiteral("QRLTextAlquiler"), QStringLiteral("Alquiler RD$"));
        SetTexto(QStringLiteral("QRLTextTotalRecibo"), QStringLiteral("Total Recibo RD$"));
        for (const char *n : {"QRLIvaEmpresa", "QRLTituloIVA", "QRLIVA", "QRLLeyendaCobro"})
            SetVisible(QLatin1String(n), false);
    }
    if (p.reciboInqPreimpreso) {
        // These are the parts of the letterhead and signature left out on preprinted paper. Date,
        // tenant data, concepts and totals are still printed.
        for (const char *n : {"QRLNombreEmpresa", "QRILogo", "QRLDatosEmpresaA", "QRLDatosEmpresaB", "QRLIvaEmpresa",
                              "QRShapeVertical", "QRShapeLetra", "QRLetraRecibo", "QRLeyendaRecibo", "QRShapeLetrero",
                              "QRLLeyendaCobro", "QRLTituloRecibo", "QRLNroRecibo", "QRLCuitEmpresa", "QRLIngBrutos",
                              "QRLLineaFirma", "QRLFirma"})
            SetVisible(QLatin1String(n), false);
        SetTexto(QStringLiteral("QRLRecibimos"), QStringLiteral("Recibí(mos)"));
        if (ElementoInforme *f = QuickRep1.Elemento(QStringLiteral("QRLFecha")))
            f->Puntos(14);
        // The start-of-activities line carries the owner's name instead.
        if (ElementoInforme *e = QuickRep1.Elemento(QStringLiteral("QRLInicioActividades"))) {
            // Reads the text of the owner's element, which is there even when the company's
            // setting keeps that element hidden. The line is then made visible in case it had been
            // hidden for lack of a start date.
            e->texto = Texto(QStringLiteral("QRLPropietario"));
            e->Puntos(10).Visible(true);
        }
    }
}
