/*
 * Builds and fills five variants of the owner receipt from one set of drawing helpers: three print
 * a single receipt, two print original and duplicate as halves of one sheet. The constructor draws
 * the labels, and Llenar then reads the payment, builds m_filas, sets the totals, publishes the
 * rows and applies the agency's settings last, since those override what came before. Labels are
 * reached by name, and the second half repeats each name with "_2", so the setters write both
 * halves at once. The printing methods only change the copy mark and lay the same report out
 * again.
 */
#include "owners/prints/ImpresionPagoPropDoble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenericaFormatos.h"

#include <QSqlQuery>

namespace {
// The heading's last rule is drawn at 57.5 mm, so the rows can begin at 58.
constexpr double kAltoEncabezado = 58;
// The lowest text of the totals block starts at 36.5 mm and is 2.5 high, ending at 39.
constexpr double kAltoResumen = 40;
constexpr double kAltoFila = 4.5;
// The two halves of the sheet.
constexpr double kMitad = 138.5;
// Room every text keeps from the left and right edges, where the page frame
// or the bands' frames are drawn: texts start at 2 mm and the amounts, the
// date and the long texts end at 188 of 190.
constexpr double kHolgura = 2;
// The underscores of the line closing a rent's block (as many as its
// column holds).
constexpr int kSeparador = 52;

// The first copy keeps the plain name, so code written for a single receipt finds the original
// half too: "QRLFecha" is the original's date and "QRLFecha_2" the duplicate's.
QString sufijos(int i)
{
    return i == 0 ? QString() : QStringLiteral("_2");
}

// Whether the fee lines print for owners of that VAT condition (yes when the
// agency did not say).
bool ImprimeHonorarios(Conexion &c, const QString &idCondIva)
{
    // The condition is trimmed because it is compared for equality in the query, where stray
    // blanks around the code could miss the row.
    Parametros p{{"idCondIva", idCondIva.trimmed()}};
    p.Set("idEmpresa", EmpresaDeTrabajo());
    return LeerBooleano(
        c.Escalar("SELECT imprimeHonorarios FROM ConfiguracionIVA WHERE idEmpresa = :idEmpresa AND idCondIva = "
                  ":idCondIva",
                  p),
        true);
}
}

// The base constructor has already drawn its own labels by now; construir throws them away and
// draws this variant's, so m_variante must be set before it runs.
TFImpresionPagoPropDoble::TFImpresionPagoPropDoble(VarianteReciboDoble variante) : m_variante(variante)
{
    construir();
}

QString TFImpresionPagoPropDoble::NombreLayout() const
{
    switch (m_variante) {
    case VarianteReciboDoble::GenericoDoble:
        return QStringLiteral("TFImpresionPagoPropGenericoDoble");
    case VarianteReciboDoble::DobleFA:
        return QStringLiteral("TFImpresionPagoPropDobleFA");
    case VarianteReciboDoble::GenericoDobleUnificado:
        return QStringLiteral("TFImpresionPagoPropGenericoDobleUnificado");
    case VarianteReciboDoble::DobleFAUnificado:
        return QStringLiteral("TFImpresionPagoPropDobleFAUnificado");
    case VarianteReciboDoble::Generico2:
        return QStringLiteral("TFImpresionPagoPropGenerico2");
    }
    return {};
}

bool TFImpresionPagoPropDoble::Unificado() const
{
    return m_variante == VarianteReciboDoble::GenericoDobleUnificado ||
           m_variante == VarianteReciboDoble::DobleFAUnificado;
}

bool TFImpresionPagoPropDoble::estiloFA() const
{
    return m_variante == VarianteReciboDoble::DobleFA || m_variante == VarianteReciboDoble::DobleFAUnificado;
}

// --------------------------------------------------------------- the form

void TFImpresionPagoPropDoble::construirEncabezado(Banda &t, double y, const QString &s)
{
    // Positions are written as if the block began at 0 and shifted down by y, so the same numbers
    // serve both halves. The suffix is added only to a named label; fixed captions without a name
    // cannot be reached by SetTexto or SetVisible.
    auto et = [&](const QRectF &r, const QString &texto, const QString &nombre) -> ElementoInforme & {
        return t.Etiqueta(r.translated(0, y), texto).Nombre(nombre.isEmpty() ? QString() : nombre + s);
    };
    // The logo and the agency's name share the top left corner. The image starts hidden and
    // aplicarMembrete decides which of the two is shown.
    t.Imagen(QRectF(kHolgura, 0, 45, 20).translated(0, y), QImage()).Nombre("QRILogo" + s).Visible(false);
    et({kHolgura, 0, 83, 8}, QString(), "QRLNombreEmpresa").Negrita().Puntos(13);
    et({kHolgura, 21, 98, 4}, QString(), "QRLDatosEmpresaA").Puntos(7);
    et({kHolgura, 25, 98, 4}, QString(), "QRLDatosEmpresaB").Puntos(7);
    et({kHolgura, 29, 98, 4}, QString(), "QRLIvaEmpresa").Puntos(7);
    et({115, 16, 73, 4}, QString(), "QRLCuitEmpresa").Puntos(7);
    et({115, 20, 73, 4}, QString(), "QRLIngBrutos").Puntos(7);
    et({115, 24, 73, 4}, QString(), "QRLInicioActividades").Puntos(7);
    et({115, 1, 73, 7}, QStringLiteral("LIQUIDACIÓN"), "QRLTituloLiquidacion").Negrita().Puntos(14);
    t.Recuadro(QRectF(89, 0, 14, 14).translated(0, y)).Nombre("QRSLetra" + s);
    et({89, 0, 14, 14}, QStringLiteral("X"), "QRLetraRecibo").Centro().Negrita().Puntos(22);
    // The legend under the letter, in two short lines, keeps clear of the
    // agency's CUIT beside it.
    t.Memo(QRectF(82, 15, 28, 5).translated(0, y), QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA"))
        .Nombre("QRLeyendaRecibo" + s)
        .Centro()
        .Puntos(5);
    et({115, 8, 8, 5}, QStringLiteral("N°"), "QRLTituloNro").Negrita();
    et({123, 8, 30, 5}, QString(), "QRLNroRecibo");
    et({151, 8, 13, 5}, QStringLiteral("Fecha:"), "QRLTituloFecha").Negrita();
    et({165, 8, 23, 5}, QString(), "QRLFecha").Derecha();
    t.Linea(QPointF(0, 34 + y), QPointF(kAncho, 34 + y));
    et({kHolgura, 35, 20, 5}, QStringLiteral("Cliente:"), QString()).Negrita();
    et({kHolgura, 40, 20, 5}, QStringLiteral("Dirección:"), QString()).Negrita();
    et({kHolgura, 45, 20, 5}, QStringLiteral("Localidad:"), QString()).Negrita();
    // The CUIT and VAT condition boxes hold the longest values with room to
    // spare: "20-12345678-9" and "IVA Responsable Inscripto".
    et({88, 45, 15, 5}, QStringLiteral("C.U.I.T:"), QString()).Negrita();
    et({140, 45, 12, 5}, QStringLiteral("I.V.A:"), QString()).Negrita();
    ElementoInforme &senior = et({22, 35, 166, 5}, QString(), "QRLSenior");
    ElementoInforme &domicilio = et({22, 40, 166, 5}, QString(), "QRLDomicilio");
    ElementoInforme &localidad = et({22, 45, 64, 5}, QString(), "QRLLocalidad");
    ElementoInforme &cuit = et({104, 45, 34, 5}, QString(), "QRLCuit");
    et({151, 45, 37, 5}, QString(), "QRLIVA").Puntos(8);
    // Only the unsuffixed block is bound to the base's pointers, so the base's SetEncabezado fills
    // the original alone and Llenar has to write the owner again by name for the duplicate. These
    // pointers stay in use while more labels are added to the band, so the code relies on elements
    // keeping their address.
    if (s.isEmpty()) {
        // The base fills the original's owner block.
        QRLSenior = &senior;
        QRLDomicilio = &domicilio;
        QRLLocalidad = &localidad;
        QRLCuit = &cuit;
    }
    t.Linea(QPointF(0, 51 + y), QPointF(kAncho, 51 + y));
    et({kHolgura, 52, 68, 5}, QStringLiteral("Inmuebles"), "QRLTituloInmuebles").Negrita();
    et({72, 52, 88, 5}, QStringLiteral("Detalles"), "QRLTituloDetalles").Negrita();
    et({161, 52, 27, 5}, QStringLiteral("Importe"), "QRLTituloImporte").Negrita().Derecha();
    t.Linea(QPointF(0, 57.5 + y), QPointF(kAncho, 57.5 + y));
}

void TFImpresionPagoPropDoble::construirResumen(Banda &b, double y, const QString &s)
{
    // Every label here has a name, so the suffix is added without the test that the heading's
    // helper makes.
    auto et = [&](const QRectF &r, const QString &texto, const QString &nombre) -> ElementoInforme & {
        return b.Etiqueta(r.translated(0, y), texto).Nombre(nombre + s);
    };
    // Stays hidden until publicarFilas finds a row marked "(*)" in one of the FA variants.
    et({kHolgura, 1, 88, 4}, QStringLiteral("(*) Se entrega ABSA Pago"), "QLABSAPago").Puntos(7).Visible(false);
    et({110, 1, 45, 5}, QStringLiteral("Total Liquidación:"), "QRLTituloTotalLiquidacion").Negrita();
    et({153, 1, 35, 5}, QString(), "QRLTotalLiquidacion").Derecha();
    et({110, 6, 45, 5}, QStringLiteral("Honorarios:"), "QRLTituloHonorarios").Negrita();
    et({153, 6, 35, 5}, QString(), "QRLHonorarios").Derecha();
    et({110, 11, 45, 5}, QStringLiteral("Total Pagado:"), "QRLTituloPagado").Negrita();
    et({153, 11, 35, 5}, QString(), "QRLPagado").Derecha().Negrita();
    // The single total, for owners whose fee lines do not print.
    et({110, 16, 45, 5}, QStringLiteral("Total Liquidación:"), "QRLTituloTotal").Negrita().Visible(false);
    // The single total sits under the three-line block and starts hidden; setTotales shows one
    // group or the other. Its pointer goes to the base, so SetTotal writes this label and not the
    // three-line one.
    ElementoInforme &total = et({153, 16, 35, 5}, QString(), "QRLTotal").Derecha().Negrita().Visible(false);
    if (s.isEmpty())
        QRLTotal = &total;
    et({kHolgura, 22, 45, 5}, QStringLiteral("Recibi(mos) la suma de :"), "QRLTituloSuma").Negrita();
    et({47, 22, 141, 5}, QString(), "QRLMontoEnLetras").Puntos(8);
    b.Linea(QPointF(0, 32 + y), QPointF(70, 32 + y)).Trazo(Qt::DotLine).Nombre("QRLineaFirma" + s);
    et({kHolgura, 33, 68, 4}, QStringLiteral("Firma y aclaración"), "QRLFirma").Centro();
    // Filled and shown by conMarca just before the pages are laid out, so it is hidden at rest.
    et({110, 33, 78, 5}, QString(), "QRLOriginalOCopia").Negrita().Derecha().Visible(false);
    et({kHolgura, 36.5, kAncho - 2 * kHolgura, 2.5}, QString(), "QRLOrientacionConsumidor").Puntos(6).Visible(false);
}

// Draws a fixed grid of empty cells, since a half sheet cannot use the repeating detail band.
// Names carry the row number and the suffix, which publicarFilas rebuilds to fill them: row 3 of
// the duplicate has "QRLFila3Periodo_2" and starts 3 * 4.5 = 13.5 mm under the first.
void TFImpresionPagoPropDoble::construirFilasMitad(Banda &b, double y, const QString &s)
{
    for (int i = 0; i < kFilasPorMitad; ++i) {
        const double fy = y + i * kAltoFila;
        const QString n = QString::number(i);
        b.Etiqueta({kHolgura, fy, 68, kAltoFila}, QString()).Nombre("QRLFila" + n + "Inmueble" + s).Puntos(7);
        b.Etiqueta({72, fy, 88, kAltoFila}, QString()).Nombre("QRLFila" + n + "Periodo" + s).Puntos(7);
        b.Etiqueta({161, fy, 27, kAltoFila}, QString()).Nombre("QRLFila" + n + "Importe" + s).Puntos(7).Derecha();
    }
}

// Clearing the two bands destroys the labels the base's pointers refer to, so each pointer must be
// set again before anyone uses it: the date boxes here, the owner block in construirEncabezado and
// QRLTotal in construirResumen. A new label pointer in the base needs the same treatment.
void TFImpresionPagoPropDoble::construir()
{
    QRImpresionPagoInq.titulo = QStringLiteral("Liquidación");
    Banda &t = QRBand1;
    t.elementos.clear();
    Banda &p = QRBand3;
    p.elementos.clear();
    // The base's date boxes are never printed by these layouts.
    QRLDia = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLDia").Visible(false);
    QRLMes = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLMes").Visible(false);
    QRLAnio = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLAnio").Visible(false);

    if (Unificado()) {
        // One sheet: the original half above the cut line, the duplicate
        // below, each with its own rows and totals.
        p.visible = false;
        // Both halves live in the title band, 2 * 138.5 = 277 mm high, which is A4's 297 less 10
        // mm above and below. The footer is switched off because each half draws its own totals.
        t.alto = 2 * kMitad;
        for (int i = 0; i < 2; ++i) {
            const double y = i * kMitad;
            const QString s = sufijos(i);
            construirEncabezado(t, y, s);
            construirFilasMitad(t, y + kAltoEncabezado, s);
            // The totals start under the full grid of rows, whether or not the rows are used, so
            // they stay in the same place on every receipt.
            const double resumen = y + kAltoEncabezado + kFilasPorMitad * kAltoFila;
            construirResumen(t, resumen, s);
            // The copy's mark in the middle of the signature's row, clear of
            // the cut line.
            t.Etiqueta({70, resumen + 33, 50, 4}, i == 0 ? "-- ORIGINAL --" : "-- DUPLICADO --")
                .Nombre("QRLMarca" + s)
                .Centro()
                .Puntos(7);
        }
        t.Linea({0, kMitad - 0.5}, {kAncho, kMitad - 0.5}).Trazo(Qt::DashLine).Nombre("QRLineaCorte");
    } else {
        t.alto = kAltoEncabezado;
        construirEncabezado(t, 0, QString());
        // The names given to the fields ("inmueble", "periodo", "importe") are the columns they
        // read from the published rows, while the QRDB names are how the code finds the labels
        // later.
        Banda &d = QRImpresionPagoInq.Detalle();
        d.alto = 5;
        d.MemoCampo({kHolgura, 0.5, 68, 4}, "inmueble").Nombre("QRDBInmueble").Puntos(8);
        d.MemoCampo({72, 0.5, 86, 4}, "periodo").Nombre("QRDBPeriodo").Puntos(8);
        // The mark column lies over the left edge of the amount column, which is right aligned;
        // only the FA variants have it.
        if (estiloFA())
            d.Campo({158, 0.5, 6, 4}, "ABSAPago").Nombre("QRDBABSA").Puntos(8);
        d.Campo({161, 0.5, 27, 4}, "importe", FormatearDineroOVacio).Nombre("QRDBImporte").Derecha().Puntos(8);
        // The totals at the page's bottom; the compact receipt's follow its
        // rows, with the cut line under them while it fits in half a sheet.
        Banda &r = m_variante == VarianteReciboDoble::Generico2 ? QRImpresionPagoInq.Resumen() : p;
        // The block is drawn 1 mm down in a band 44 mm high, which leaves room for the compact
        // receipt's cut line at 43.
        r.alto = kAltoResumen + 4;
        construirResumen(r, 1, QString());
        if (m_variante == VarianteReciboDoble::Generico2) {
            p.visible = false;
            r.Linea({0, kAltoResumen + 3}, {kAncho, kAltoResumen + 3}).Trazo(Qt::DashLine).Nombre("QRLineaCorte");
        } else {
            QRImpresionPagoInq.marcoPagina = true;
        }
    }
    // Has to follow the drawing, because it writes to labels by name and a missing one is skipped
    // without notice.
    aplicarMembrete(EncabezadoEmpresaActual());
    // There are no rows yet; this leaves the grid blank and sets the visibilities that depend on
    // the rows, so an unfilled layout can already be laid out.
    publicarFilas();
}

// ------------------------------------------------------------ element access

void TFImpresionPagoPropDoble::SetTexto(const QString &nombre, const QString &texto)
{
    for (int i = 0; i < (Unificado() ? 2 : 1); ++i)
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre + sufijos(i)))
            e->texto = texto;
}

void TFImpresionPagoPropDoble::SetVisible(const QString &nombre, bool visible)
{
    for (int i = 0; i < (Unificado() ? 2 : 1); ++i)
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre + sufijos(i)))
            e->Visible(visible);
}

// Reads exactly the name given, so the duplicate's text needs the "_2" in the name. An unknown
// name gives an empty text.
QString TFImpresionPagoPropDoble::Texto(const QString &nombre)
{
    ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre);
    return e ? e->texto : QString();
}

bool TFImpresionPagoPropDoble::Visible(const QString &nombre)
{
    ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre);
    return e && e->visible;
}

// Runs first with the agency's own data when the form is built, and again from SetRecaudadora with
// the collecting entity's. For that reason it sets every visibility both ways instead of only
// hiding: a label hidden for the first letterhead may be needed by the second.
void TFImpresionPagoPropDoble::aplicarMembrete(const EncabezadoComprobante &e)
{
    SetTexto("QRLDatosEmpresaA", e.lineaA);
    SetTexto("QRLDatosEmpresaB", e.lineaB);
    SetTexto("QRLIvaEmpresa", e.condicionIva);
    if (estiloFA()) {
        // The logo alone heads these receipts.
        SetTexto("QRLCuitEmpresa", "C.U.I.T I Ing. Brutos:" + e.cuit);
        SetVisible("QRLIngBrutos", false);
        SetVisible("QRLInicioActividades", false);
    } else {
        SetTexto("QRLCuitEmpresa", "C.U.I.T : " + e.cuit);
        SetTexto("QRLIngBrutos", "Ing. Brutos : " + e.ingBrutos);
        SetTexto("QRLInicioActividades", "Inicio de actividades : " + e.inicioActividades);
        SetVisible("QRLIngBrutos", !e.ingBrutos.trimmed().isEmpty());
        SetVisible("QRLInicioActividades", !e.inicioActividades.trimmed().isEmpty());
    }
    SetVisible("QRLCuitEmpresa", !e.cuit.trimmed().isEmpty());
    SetTexto("QRLNombreEmpresa", e.nombre);
    // The image is read once and shared by both halves. An empty path is not looked up and gives a
    // null image, which hides the logo.
    const QImage logo = e.rutaLogo.trimmed().isEmpty() ? QImage() : LeerLogoComprobante(e.rutaLogo, e.rutaLogoWeb);
    for (int i = 0; i < (Unificado() ? 2 : 1); ++i)
        if (ElementoInforme *img = QRImpresionPagoInq.Elemento("QRILogo" + sufijos(i))) {
            img->imagen = logo;
            img->Visible(!logo.isNull());
        }
    // The name stands in for a logo that is not there. The FA variants leave it out in both cases.
    SetVisible("QRLNombreEmpresa", logo.isNull() && !estiloFA());
}

// A blank letter becomes "X", and the legend below is tied to it: " c " prints "C" without the
// legend, while "" prints "X" with it. aplicarAjustesDeAgencia runs later and can replace or hide
// the letter.
void TFImpresionPagoPropDoble::SetLetra(const QString &letra)
{
    const QString l = letra.trimmed().isEmpty() ? QStringLiteral("X") : letra.trimmed().toUpper();
    SetTexto("QRLetraRecibo", l);
    SetVisible("QRLeyendaRecibo", l == QLatin1String("X"));
}

void TFImpresionPagoPropDoble::SetRecaudadora(int idRecaudadora, Conexion &c)
{
    EncabezadoComprobante e;
    // With no entity, or one that cannot be read, the agency's letterhead and the totals stay as
    // they were.
    if (idRecaudadora <= 0 || !EncabezadoRecaudadora(c, idRecaudadora, e))
        return;
    aplicarMembrete(e);
    Parametros p{{"idRecaudadora", idRecaudadora}};
    p.Set("idEmpresa", EmpresaDeTrabajo());
    const bool honorarios = LeerBooleano(c.Escalar("SELECT imprimeHonorarios FROM EntidadesRecaudadoras WHERE "
                                                   "idRecaudadora = :idRecaudadora AND idEmpresa = :idEmpresa",
                                                   p),
                                         false);
    // Overrides the visibilities setTotales chose from the owner's VAT condition, so it must run
    // after it. The amount in words goes with the figures; the first total line of the three is
    // not in the list and keeps its state.
    for (const char *n : {"QRLTituloHonorarios", "QRLHonorarios", "QRLTituloPagado", "QRLPagado", "QRLTituloTotal",
                          "QRLTotal", "QRLTituloSuma", "QRLMontoEnLetras"})
        SetVisible(QString::fromLatin1(n), honorarios);
    if (m_variante == VarianteReciboDoble::GenericoDobleUnificado && EmpresaActual &&
        EmpresaActual->verOrientacionConsumidor) {
        // The phone is joined to the text here, so the line stays hidden in the variants and
        // agencies that do not use it.
        SetTexto("QRLOrientacionConsumidor", QStringLiteral("Orientación al consumidor Provincia de Buenos Aires ") +
                                                 ParametrosEmpresa.telefonoOrientacionConsumidor);
        SetVisible("QRLOrientacionConsumidor", true);
    }
}

// -------------------------------------------------------------------- rows

void TFImpresionPagoPropDoble::armarFilasDobles(const ReciboPropietarioLeido &r,
                                                const DatosImpresionReciboPropietario &d)
{
    // The variant decides which rows exist: fee rows and the closing line belong to GenericoDoble
    // alone, the "** " prefix to the unified sheet. Llenar tests the same condition as honorarios
    // to choose the total the rows must reach, so the two have to change together.
    const bool compacto = m_variante == VarianteReciboDoble::Generico2;
    const bool honorarios = m_variante == VarianteReciboDoble::GenericoDoble && d.mostrarHonorarios;
    const bool separador = m_variante == VarianteReciboDoble::GenericoDoble;
    const QString prefijo = Unificado() ? QStringLiteral("** ") : QString();
    // The compact receipt takes the property's format straight from the agency's settings, the
    // others from the print data.
    const int formato = compacto ? ParametrosEmpresa.formatoDescInmueble : d.formatoDescInmueble;
    // Makes a row without an amount: its last field is false, so the amount column stays blank
    // instead of showing zero.
    auto texto = [](const QString &inmueble, const QString &periodo) {
        return FilaReciboPropietario{inmueble, periodo, QString(), Importe(), false};
    };
    for (const RentaDeRecibo &renta : r.rentas) {
        // The contract is read without a null test, so each rent must come from the reader with
        // its contract loaded.
        const TAlquiler &a = renta.contrato->alquiler;
        m_filas.append({DescripcionParaRecibo(a, formato, renta.pago.numRecibo), renta.Periodo(true),
                        renta.absa ? QStringLiteral("(*)") : QString(), renta.alquiler, true});
        // The complement gets its own row only when positive; zero or less prints nothing.
        if (renta.complemento > Importe())
            m_filas.append(FilaComplemento(renta.complemento));
        // The commission withheld for the rent: a settlement's invoice
        // withholds it on the whole rent.
        if (honorarios)
            m_filas.append({QString(), QStringLiteral("Honorarios "), QString(),
                            -(r.encabezado.idLiquidacion > 0 ? renta.renta.comision : renta.renta.comisionFacturable),
                            true});
        // Expenses keep their own sign, so a negative one lowers the sum of the rows.
        for (const GastoDeRecibo &g : renta.gastos)
            m_filas.append({QString(), g.descripcion, QString(), g.monto, true});
        // Remembers whether this rent listed anything delivered, because the unified sheet closes
        // such a list with one sentence.
        bool entregado = false;
        const bool sinGastosEntregados = compacto && ParametrosEmpresa.reciboPropSinComprobantesEntregados;
        if (!sinGastosEntregados)
            for (const LineaPagoInquilino &l : renta.entregados) {
                // The amount of a delivered expense is part of the text and not of the amount
                // column, so it informs the owner without entering the total.
                m_filas.append(texto(QString(), prefijo + TextoComprobanteEntregado() + l.descripcion + " ( " +
                                                    FormatearDinero(l.monto) + " )"));
                entregado = true;
            }
        // The setting works in opposite ways. When it is on, the compact receipt drops the
        // delivered expenses above but keeps these vouchers, while the other variants keep the
        // expenses and drop the vouchers. When it is off, both lists print in all of them.
        if (compacto || !ParametrosEmpresa.reciboPropSinComprobantesEntregados)
            for (const ComprobanteEntregado &c : renta.comprobantes) {
                m_filas.append(texto(QString(), prefijo + TextoComprobanteEntregado() + c.descripcion + " ( " +
                                                    NombreMes(c.mes) + " )"));
                entregado = true;
            }
        if (Unificado() && entregado)
            m_filas.append(texto(QString(), ParametrosEmpresa.reciboPropCobradoYAbonado
                                                ? QStringLiteral("** Se cobró y se abonó. ")
                                                : QStringLiteral("** Se entregó comprobante pago.")));
        if (separador)
            m_filas.append(texto(QString(), QString(kSeparador, QLatin1Char('_'))));
    }
    // The VAT of the fees withheld, so the fee rows add up to them.
    if (honorarios && r.encabezado.ivaHonorarios > Importe())
        m_filas.append({QString(), QStringLiteral("IVA Honorarios"), QString(), -r.encabezado.ivaHonorarios, true});
    if (!r.items.isEmpty() && m_variante == VarianteReciboDoble::GenericoDoble)
        m_filas.append(texto(QStringLiteral("Items extras:"), QString()));
    // Extra items print in every variant that comes through here; only their heading is limited to
    // GenericoDoble.
    for (const ItemPagoPropietario &i : r.items)
        m_filas.append({QString(), i.descripcion, QString(), i.monto, true});
}

// Folds each rent and its positive expenses into one row. A rent of 1000 with expenses of 200 and
// -50 gives a row of 1200 whose period names the 200, then a row of -50, so the rows still add up
// to 1150. An expense of exactly zero meets neither test and is not printed.
void TFImpresionPagoPropDoble::armarFilasFA(const ReciboPropietarioLeido &r)
{
    for (const RentaDeRecibo &renta : r.rentas) {
        const TAlquiler &a = renta.contrato->alquiler;
        FilaReciboPropietario fila;
        fila.inmueble = a.Inmueble.GetDireccionCompleta();
        if (m_variante == VarianteReciboDoble::DobleFAUnificado)
            fila.inmueble += " Nro Cta: " + QString::number(a.numCarpeta);
        fila.periodo = renta.Periodo(true);
        // The positive expenses are named in the period and added to the rent.
        for (const GastoDeRecibo &g : renta.gastos)
            if (g.monto > Importe())
                fila.periodo += " + " + g.descripcion + " ( " + FormatearDinero(g.monto) + " ) ";
        fila.absa = renta.absa ? QStringLiteral("(*)") : QString();
        fila.importe = renta.alquiler + renta.GastosPositivos();
        m_filas.append(fila);
        for (const GastoDeRecibo &g : renta.gastos)
            if (g.monto < Importe())
                m_filas.append({QString(), g.descripcion, QString(), g.monto, true});
        if (renta.complemento > Importe())
            m_filas.append(FilaComplemento(renta.complemento));
    }
    for (const ItemPagoPropietario &i : r.items)
        m_filas.append({QString(), i.descripcion, QString(), i.monto, true});
}

// A message without owner or property type is read as -1 and applies to everyone. With
// idTipoInmueble of 0 or less the type is not filtered at all, so messages tied to a type are also
// printed. The rows carry text only and leave the total unchanged.
void TFImpresionPagoPropDoble::agregarMensajes(Conexion &c, int idPropietario, int idTipoInmueble)
{
    Parametros p{{"idPropietario", idPropietario}};
    p.Set("idEmpresa", EmpresaDeTrabajo());
    QString sql = QStringLiteral("SELECT mensaje FROM MensajesEnRecibos WHERE idEmpresa = :idEmpresa AND activo = 1 "
                                 "AND COALESCE(idPropietario, -1) IN (-1, :idPropietario)");
    if (idTipoInmueble > 0) {
        sql += QStringLiteral(" AND COALESCE(idTipoInmueble, -1) IN (-1, :idTipoInmueble)");
        p.Set("idTipoInmueble", idTipoInmueble);
    }
    QSqlQuery q = c.Ejecutar(sql + QStringLiteral(" ORDER BY idMensajeRecibo"), p);
    while (q.next())
        m_filas.append({QString(), LeerTexto(q.value(0)), QString(), Importe(), false});
}

// Adds the rows as they stand now: as built before publicarFilas, and in cents after it.
Importe TFImpresionPagoPropDoble::TotalFilas() const
{
    return SumaFilasRecibo(m_filas);
}

void TFImpresionPagoPropDoble::publicarFilas()
{
    // Rounds the rows to cents against the total set by Llenar, so the column agrees with the
    // figure printed under it. Without a total, as when the form is first built, there is nothing
    // to match. It replaces m_filas, so rows must not be added after this.
    m_filas = FilasEnCentavos(m_filas, m_totalDeFilas);
    const bool absa = PublicarFilasRecibo(QRImpresionPagoInq, m_filas);
    SetVisible("QLABSAPago", absa && estiloFA());
    if (!Unificado()) {
        // The cut line makes sense only while the receipt fits in half a sheet, and preprinted
        // paper goes without it.
        if (m_variante == VarianteReciboDoble::Generico2)
            SetVisible("QRLineaCorte", m_filas.size() < kFilasMediaHoja && !ParametrosEmpresa.reciboPreimpreso);
        return;
    }
    // A property text longer than its column goes on in the rows below it,
    // cut between words; the halves hold a fixed number of rows: the rest is
    // summed on the last.
    QList<FilaReciboPropietario> enteras;
    if (const ElementoInforme *e = QRImpresionPagoInq.Elemento("QRLFila0Inmueble")) {
        const double ancho = m_detalleLibre ? 160 : 70;
        for (const FilaReciboPropietario &f : m_filas) {
            // An empty property still yields one empty line. Without that the row would vanish,
            // and with it the expense or message it carries in the other columns.
            const QStringList lineas =
                f.inmueble.isEmpty() ? QStringList{QString()} : EnvolverTexto(f.inmueble, e->estilo.fuente, ancho);
            // The period and the amount stay on the first line only; continuation rows have no
            // amount. An address that wraps into three lines takes three rows of the grid and
            // counts its amount once.
            FilaReciboPropietario primera = f;
            primera.inmueble = lineas.value(0);
            enteras.append(primera);
            for (qsizetype i = 1; i < lineas.size(); ++i)
                enteras.append({lineas.at(i), QString(), QString(), Importe(), false});
        }
    }
    // Limiting comes after wrapping because the continuation lines use up places in the grid too.
    const QList<FilaReciboPropietario> filas = LimitarFilas(enteras, kFilasPorMitad);
    // Goes through the whole grid and not just the rows there are, so that unused places are
    // written blank.
    for (int i = 0; i < kFilasPorMitad; ++i) {
        const QString n = "QRLFila" + QString::number(i);
        const bool hay = i < filas.size();
        const FilaReciboPropietario f = hay ? filas.at(i) : FilaReciboPropietario();
        SetTexto(n + "Inmueble", f.inmueble);
        SetTexto(n + "Periodo", f.periodo);
        SetTexto(n + "Importe", hay && f.conImporte ? FormatearDinero(f.importe) : QString());
        // In a free detail the property cell grows from 68 to 158 mm and the period cell under it
        // is hidden; otherwise both return to their normal state. The loop over h covers the two
        // halves.
        for (const char *c : {"Inmueble", "Periodo"})
            for (int h = 0; h < 2; ++h)
                if (ElementoInforme *e = QRImpresionPagoInq.Elemento(n + QString::fromLatin1(c) + sufijos(h))) {
                    // A free detail uses the width of both text columns.
                    if (QLatin1String(c) == QLatin1String("Inmueble"))
                        e->rect.setWidth(m_detalleLibre ? 158 : 68);
                    else
                        e->Visible(!m_detalleLibre);
                }
    }
}

// Replaces the rows with a text that runs across both text columns. The detail field grows to 156
// mm, from 2 to 158, where the amounts begin; the unified sheets have no such field, and their
// cells are widened by publicarFilas through m_detalleLibre.
void TFImpresionPagoPropDoble::setDetalleLibre(const QString &texto, const Importe &importe,
                                               const Importe &complemento)
{
    m_detalleLibre = true;
    m_filas.clear();
    SetVisible("QRLTituloDetalles", false);
    if (ElementoInforme *e = QRImpresionPagoInq.Elemento("QRDBInmueble"))
        e->rect.setWidth(156);
    SetVisible("QRDBPeriodo", false);
    m_filas = FilasDetalleLibre(texto, importe, complemento);
}

// ------------------------------------------------------------------ totals

CifrasPagoPropietario TFImpresionPagoPropDoble::setTotales(const DatosImpresionReciboPropietario &d, Conexion &c)
{
    // The lines left out of the print are left out of the totals too; in
    // cents, so that the total less the fees printed is what was paid.
    const CifrasPagoPropietario cifras = CifrasEnCentavos({d.total - m_excluidos, d.honorarios, d.pagado - m_excluidos, Importe()});
    const Importe total = cifras.total;
    const Importe pagado = cifras.pagar;
    SetTexto("QRLTotalLiquidacion", FormatearDinero(total));
    SetTexto("QRLHonorarios", FormatearDinero(cifras.honorarios));
    SetTexto("QRLPagado", FormatearDinero(pagado));
    SetTexto("QRLTotal", FormatearDinero(total));
    // Both groups of labels are filled above and only one is shown: total, fees and paid when the
    // fees print for this VAT condition, or the single total when they do not.
    const bool tresLineas = ImprimeHonorarios(c, d.idCondIva);
    for (const char *n : {"QRLTituloHonorarios", "QRLHonorarios", "QRLTituloPagado", "QRLPagado"})
        SetVisible(QString::fromLatin1(n), tresLineas);
    SetVisible("QRLTituloTotalLiquidacion", tresLineas);
    SetVisible("QRLTotalLiquidacion", tresLineas);
    SetVisible("QRLTituloTotal", !tresLineas);
    SetVisible("QRLTotal", !tresLineas);
    // The words follow the last figure shown: what was paid with three lines, the full total with
    // one.
    SetTexto("QRLMontoEnLetras", "Pesos " + ImporteEnLetras(tresLineas ? pagado : total));
    return cifras;
}

// ----------------------------------------------------------------- filling

void TFImpresionPagoPropDoble::Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    m_filas.clear();
    m_excluidos = Importe();
    m_detalleLibre = false;
    m_totalDeFilas.reset();
    // -1 means no property type, which leaves the messages unfiltered by type.
    int idTipoInmueble = -1;
    if (d.detalleLibre) {
        // The complement is taken out of the main amount because it gets its own figure; the two
        // together make d.total again.
        setDetalleLibre(d.textoLibre, d.total - d.complemento, d.complemento);
    } else {
        ReciboPropietarioLeido r;
        r.Leer(c, d.idPago, false);
        m_excluidos = r.Excluidos();
        if (estiloFA())
            armarFilasFA(r);
        else
            armarFilasDobles(r, d);
        // With several rents there is no single type to filter by, so the type is used only when
        // the payment has exactly one.
        if (r.rentas.size() == 1)
            idTipoInmueble = r.rentas.first().idTipoInmueble;
    }
    const CifrasPagoPropietario cifras = setTotales(d, c);
    // When the fees are listed as negative rows, the rows add up to what was paid; otherwise they
    // add up to the total. Rent 1000 and a fee row of -50 must reach 950, not 1000. A free detail
    // never has fee rows.
    const bool conHonorarios =
        !d.detalleLibre && m_variante == VarianteReciboDoble::GenericoDoble && d.mostrarHonorarios;
    // The rows add up to the total printed under them.
    m_totalDeFilas = conHonorarios ? cifras.pagar : cifras.total;

    // Naming the base class runs its version directly. It fills the labels behind the pointers,
    // which belong to the original; the calls below repeat the owner by name so that the duplicate
    // gets them too.
    TFImpresionPagoPropBase::SetEncabezado(d.propietario.nombre, d.propietario.direccion, d.fecha,
                                           d.propietario.localidad, d.propietario.cuit, d.idCondIva, d.numRecibo);
    SetTexto("QRLSenior", d.propietario.nombre);
    SetTexto("QRLDomicilio", d.propietario.direccion);
    SetTexto("QRLLocalidad", d.propietario.localidad);
    SetTexto("QRLCuit", d.propietario.cuit);
    SetTexto("QRLIVA", DescripcionCondicionIva(d.idCondIva, &c));
    SetTexto("QRLFecha", FormatearFecha(d.fecha));
    SetTexto("QRLNroRecibo", d.numRecibo);

    // The FA variants take no observation, messages, letter or collecting entity.
    if (!estiloFA()) {
        // The compact receipt carries no observation.
        if (m_variante != VarianteReciboDoble::Generico2 && !d.obs.trimmed().isEmpty())
            m_filas.append({QString(), d.obs, QString(), Importe(), false});
        // GenericoDoble passes -1 even for a single rent, so its messages are not narrowed by
        // property type.
        agregarMensajes(c, d.idPropietario,
                        m_variante == VarianteReciboDoble::GenericoDoble ? -1 : idTipoInmueble);
        if (ParametrosEmpresa.cambiarLetraRecibo && !d.letra.isEmpty())
            SetLetra(d.letra);
        // Comes after setTotales because it changes which totals are visible.
        if (d.idRecaudadora > 0)
            SetRecaudadora(d.idRecaudadora, c);
    }
    // Needs every row in place and m_totalDeFilas set, since it rounds, wraps and cuts the list as
    // a whole.
    publicarFilas();
    // Last on purpose: it hides or moves labels that the steps above have written or shown.
    aplicarAjustesDeAgencia();
}

void TFImpresionPagoPropDoble::aplicarAjustesDeAgencia()
{
    const TParametros &pe = ParametrosEmpresa;
    if (pe.reciboSinLetra)
        for (const char *n : {"QRSLetra", "QRLetraRecibo", "QRLeyendaRecibo"})
            SetVisible(QString::fromLatin1(n), false);
    // The fixed letter applies to the unified and compact receipts and wins over SetLetra. Only
    // its first character is used, so " recibo" prints "R", and the legend is hidden even when
    // that letter is "X". The setting without letter takes precedence over it.
    const bool fija = !pe.letraReciboFija.trimmed().isEmpty() &&
                      (Unificado() || m_variante == VarianteReciboDoble::Generico2);
    if (fija && !pe.reciboSinLetra) {
        SetTexto("QRLetraRecibo", pe.letraReciboFija.trimmed().left(1).toUpper());
        SetVisible("QRLeyendaRecibo", false);
    }
    if (Unificado() && pe.tamanioFuenteClienteRecibo > 0)
        for (int i = 0; i < 2; ++i)
            if (ElementoInforme *e = QRImpresionPagoInq.Elemento("QRLSenior" + sufijos(i)))
                e->Puntos(pe.tamanioFuenteClienteRecibo);
    // Moves the totals from the page footer to the summary band. The texts and visibilities are
    // already set, so they travel with the elements. The footer must be copied before it is
    // cleared, and once cleared it has nothing left to copy, so this can run only once for each
    // layout.
    if (m_variante == VarianteReciboDoble::GenericoDoble && pe.reciboPropConRecuadros) {
        // Framed bands instead of the page frame; the totals follow the rows.
        QRImpresionPagoInq.marcoPagina = false;
        QRBand1.bordes = BordesBanda::Todos();
        QRImpresionPagoInq.Detalle().bordes = BordesBanda::Laterales();
        Banda &resumen = QRImpresionPagoInq.Resumen();
        resumen.alto = QRBand3.alto;
        resumen.elementos = QRBand3.elementos;
        resumen.bordes = BordesBanda::Todos();
        QRBand3.elementos.clear();
        QRBand3.visible = false;
        // The old pointer referred to an element of the footer just cleared, so it is looked up
        // again in the band that now holds it.
        QRLTotal = resumen.Elemento("QRLTotal");
    }
    // Hides what the paper already shows, along with the number, the cut line and the signature.
    // It must follow SetLetra and SetRecaudadora, which would show some of these again.
    if (m_variante == VarianteReciboDoble::Generico2 && pe.reciboPreimpreso) {
        // Paper with the letterhead already printed on it.
        for (const char *n : {"QRILogo", "QRLNombreEmpresa", "QRLDatosEmpresaA", "QRLDatosEmpresaB", "QRLIvaEmpresa",
                              "QRLCuitEmpresa", "QRLIngBrutos", "QRLInicioActividades", "QRSLetra", "QRLetraRecibo",
                              "QRLeyendaRecibo", "QRLNroRecibo", "QRLTituloNro", "QRLTituloLiquidacion",
                              "QRLineaCorte", "QRLineaFirma", "QRLFirma"})
            SetVisible(QString::fromLatin1(n), false);
        SetTexto("QRLTituloSuma", QStringLiteral("Recibí(mos)"));
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento("QRLFecha")) {
            // The date grows and moves from 8 mm to 1 mm from the top; moveTop keeps the box's
            // size.
            e->Puntos(14);
            e->rect.moveTop(1);
        }
    }
}

// ---------------------------------------------------------------- printing

PaginasInforme TFImpresionPagoPropDoble::conMarca(const QString &marca)
{
    // Only the double receipts printed one copy per sheet carry the mark.
    const bool conMarca = m_variante == VarianteReciboDoble::GenericoDoble || m_variante == VarianteReciboDoble::DobleFA;
    SetTexto("QRLOriginalOCopia", marca);
    SetVisible("QRLOriginalOCopia", conMarca && !marca.isEmpty());
    return Maquetar();
}

PaginasInforme TFImpresionPagoPropDoble::Imprimir()
{
    // The empty mark is needed and not just a default: after a run with copies the label still
    // says "** DUPLICADO **", and this clears and hides it.
    return conMarca(QString());
}

PaginasInforme TFImpresionPagoPropDoble::ImprimirOriginal()
{
    return conMarca(QStringLiteral("** ORIGINAL **"));
}

PaginasInforme TFImpresionPagoPropDoble::ImprimirDuplicado()
{
    return conMarca(QStringLiteral("** DUPLICADO **"));
}
