/*
 * Draws the generic voucher in its different layouts and chooses which one a configured number
 * gets. Each layout's constructor places named elements on the report's bands, and the later
 * setters find them by name and change their text or visibility. Layouts with two copies name the
 * second copy's elements with the suffix "2", and SetTexto and SetVisible go through the suffixes
 * so that both copies stay equal. The double layout also takes its heading from the agency, a
 * collecting entity or a consortium, and the last one applied wins. The recipient and the amount
 * have to be set before the options that replace or extend them.
 */
#include "shell/kit/ImpresionGenericaFormatos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Placed on both copies of the first double design, hidden until SetDetalle shows it.
const QString LeyendaTerceros = QStringLiteral(
    "COBRO POR CUENTA Y ORDEN DE TERCEROS, IMPORTE PARA SER ENTREGADO AL PROPIETARIO O A QUIEN CORRESPONDA");

// An invalid date gives an empty text, so the voucher shows no date.
QString fechaDDMMAAAA(const QDate &fecha)
{
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Returns the prefix and the trimmed value, or nothing at all when the value is blank: " 123 "
// with "C.U.I.T : " gives "C.U.I.T : 123". Callers test the empty result to hide the whole line,
// caption included.
QString textoSiHay(const QString &prefijo, const QString &valor)
{
    return valor.trimmed().isEmpty() ? QString() : prefijo + valor.trimmed();
}

QString lineaB(const QString &codPostal, const QString &localidad, const QString &provincia, const QString &horarios,
               const QString &dias)
{
    return LineaLocalidadYHorarios(codPostal, localidad, provincia, horarios, dias);
}

// The value of a column of a read row, whatever the case of its name.
QVariant columna(const QSqlRecord &r, const QString &nombre)
{
    // The rows come from "select *", so the names have the case the database reports. The first
    // match is used, and a column that is not there gives an invalid QVariant instead of an error.
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return r.value(i);
    return {};
}

} // namespace

// Tries the local file first and the web address second, and returns a null image when neither
// gives a picture. Callers test isNull to decide what to show in its place.
QImage LeerLogoComprobante(const QString &ruta, const QString &rutaWeb)
{
    // Without a local path there is no logo at all; the web address is not tried on its own.
    if (ruta.trimmed().isEmpty())
        return {};
    const QString limpia = ruta.trimmed();
    // An absolute path is used as it stands, and a relative one is resolved under the data folder.
    // The result may be empty, which is tested before the file is looked up.
    const QString archivo =
        QDir::isAbsolutePath(limpia) ? limpia : Carpetas::RutaSegura(Carpetas::Datos(), limpia);
    if (!archivo.isEmpty() && QFileInfo(archivo).isFile()) {
        QImage imagen(archivo);
        // A file that exists but cannot be decoded does not end the search; the web address is
        // tried next.
        if (!imagen.isNull())
            return imagen;
    }
    if (rutaWeb.trimmed().isEmpty())
        return {};
    QByteArray datos;
    try {
        // Any answer other than 200 counts as no logo, so the body of an error page is not decoded
        // as an image.
        if (DescargarImagen(rutaWeb.trimmed(), datos) != 200)
            return {};
    } catch (const std::exception &) {
        // A logo that cannot be downloaded leaves the name in its place.
        return {};
    }
    // The data is decoded as JPG whatever the address ends in; data in another format gives a null
    // image.
    return QImage::fromData(datos, "JPG");
}

// With no current agency the heading comes back with its fields as default constructed.
EncabezadoComprobante EncabezadoEmpresaActual()
{
    EncabezadoComprobante e;
    if (!EmpresaActual)
        return e;
    const TEmpresa &emp = *EmpresaActual;
    e.nombre = emp.Nombre;
    e.lineaA = LineaDireccionYTelefonos(emp.direccion, emp.telefonos);
    e.lineaB = lineaB(emp.codPostal, emp.localidad, emp.provincia, emp.horarios, emp.dias);
    e.cuit = emp.CUIT;
    e.ingBrutos = emp.ingBrutos;
    e.inicioActividades = emp.inicioActividad;
    e.condicionIva = emp.condicionIva;
    e.rutaLogo = emp.rutaLogo;
    e.rutaLogoWeb = emp.rutaLogoWeb;
    return e;
}

// Fills e and returns true only when the entity belongs to the current agency and has a business
// name. In the other cases e is left as the caller passed it, so the heading in use can be kept.
// Query errors are not caught here.
bool EncabezadoRecaudadora(Conexion &c, int idRecaudadora, EncabezadoComprobante &e)
{
    Parametros p{{"idRecaudadora", idRecaudadora}};
    AsignarIdEmpresa(p);
    QSqlQuery q = c.Ejecutar(QStringLiteral("Select * From EntidadesRecaudadoras where (idRecaudadora = :idRecaudadora) "
                                            "and (idEmpresa = :idEmpresa)"),
                             p);
    if (!q.next())
        return false;
    const QSqlRecord r = q.record();
    const QString razon = LeerTexto(columna(r, QStringLiteral("razonSocial")));
    // An entity without a business name counts as having no heading of its own, so a voucher does
    // not mix its data with a missing name.
    if (razon.trimmed().isEmpty())
        return false;
    const QString rutaLogo = LeerTexto(columna(r, QStringLiteral("rutaLogo")));
    const int idEmpresa = EmpresaActual ? EmpresaActual->idEmpresa : 0;
    // Starts from an empty heading so that nothing the caller had in e survives beside the
    // entity's data.
    e = EncabezadoComprobante();
    e.nombre = razon;
    e.lineaA = LineaDireccionYTelefonos(LeerTexto(columna(r, QStringLiteral("direccion"))),
                                        LeerTexto(columna(r, QStringLiteral("telefonos"))));
    // A town or province with no value is looked up as -1. The lookups use the same connection as
    // the row.
    e.lineaB = lineaB(LeerTexto(columna(r, QStringLiteral("codPostal"))),
                      NombreLocalidad(LeerEntero(columna(r, QStringLiteral("idLocalidad")), -1), &c),
                      NombreProvincia(LeerEntero(columna(r, QStringLiteral("idProvincia")), -1), &c),
                      LeerTexto(columna(r, QStringLiteral("horarios"))), LeerTexto(columna(r, QStringLiteral("dias"))));
    e.cuit = LeerTexto(columna(r, QStringLiteral("cuit")));
    e.ingBrutos = LeerTexto(columna(r, QStringLiteral("ingBrutos")));
    e.inicioActividades = LeerTexto(columna(r, QStringLiteral("inicioActividad")));
    e.condicionIva = DescripcionCondicionIva(LeerTexto(columna(r, QStringLiteral("idCondIva"))), &c);
    e.rutaLogo = rutaLogo;
    // The web address is built from the current agency's id and the same path that serves as the
    // local one.
    e.rutaLogoWeb = DireccionWebLogo(UrlImagenesEmpresas(), idEmpresa, rutaLogo);
    return true;
}

// ------------------------------------------------------------ common

TFFormatoComprobanteGenerico::TFFormatoComprobanteGenerico()
{
    // The inherited heading and footer are not printed on vouchers.
    for (ElementoInforme *e : {qrlEmpresa, QRSysData1, QRLabel1, QRLineaTitulo, QRImageLogo})
        e->Visible(false);
    // The title band takes no height by default. The double layout gives it one later for its
    // original; layouts 1 and 2 leave it at 0 and draw in the detail band.
    QRBand1.alto = 0;
    QRBandPie.visible = false;
    // The page frame is on for all layouts unless one turns it off, as layout 2 and SoloOriginal
    // do.
    QuickRep1.marcoPagina = true;
}

TFFormatoComprobanteGenerico::~TFFormatoComprobanteGenerico() = default;

// Gives null when the layout has no element of that name, so the result has to be tested before
// use.
ElementoInforme *TFFormatoComprobanteGenerico::elemento(const QString &nombre)
{
    return QuickRep1.Elemento(nombre);
}

// Writes the same text in each copy: with the suffixes "" and "2", "QRLTotal" reaches "QRLTotal"
// and "QRLTotal2". A name that the layout lacks is skipped without notice, which lets layouts
// share calls but also means that a misspelt name changes nothing and raises no error.
void TFFormatoComprobanteGenerico::SetTexto(const QString &nombre, const QString &texto)
{
    for (const QString &suf : m_sufijos)
        if (ElementoInforme *e = elemento(nombre + suf))
            e->texto = texto;
}

// The four element names used here are common to the layouts, which is why each of them can start
// its own SetDatosDestinatario with this call.
void TFFormatoComprobanteGenerico::SetTextosDestinatario(const QString &senior, const QString &domicilio,
                                                         const QString &localidad, const QDate &fecha)
{
    SetTexto(QStringLiteral("QRLFecha"), fechaDDMMAAAA(fecha));
    SetTexto(QStringLiteral("QRLSenior"), senior);
    SetTexto(QStringLiteral("QRLDomicilio"), domicilio);
    SetTexto(QStringLiteral("QRLLocalidad"), localidad);
}

// Follows the suffixes like SetTexto, so it cannot show or hide one copy alone. Code that needs
// just one copy has to go through elemento with the full name.
void TFFormatoComprobanteGenerico::SetVisible(const QString &nombre, bool visible)
{
    for (const QString &suf : m_sufijos)
        if (ElementoInforme *e = elemento(nombre + suf))
            e->Visible(visible);
}

// ------------------------------------------------------------ layout 5 and 6

TFImpresionFormatoGenericoDoble::TFImpresionFormatoGenericoDoble() { construir(false); }

TFImpresionFormatoGenericoDoble::TFImpresionFormatoGenericoDoble(bool segundoDiseno) { construir(segundoDiseno); }

// Shares all the behaviour of the first design. The flag changes just the widths and leaves out
// the legend about third parties.
TFImpresionFormatoGenericoDoble2::TFImpresionFormatoGenericoDoble2() : TFImpresionFormatoGenericoDoble(true) {}

void TFImpresionFormatoGenericoDoble::construir(bool segundoDiseno)
{
    // Has to be set before CargarDatosEmpresa, because SetTexto walks this list to find both
    // copies.
    m_sufijos = {QString(), QStringLiteral("2")};
    QuickRep1.titulo = QStringLiteral("Comprobante");
    // The original uses the title band, the duplicate the detail band, so that
    // a long concept in the original pushes the duplicate down instead of
    // printing over it.
    Banda &original = QRBand1;
    original.alto = 132;
    agregarCopia(original, 0, QString(), segundoDiseno);
    Banda &duplicado = QuickRep1.Detalle();
    // The duplicate's band is 6 taller than the original's 132, which leaves room for the cut
    // line. Its copy starts at 6, so both copies have the same inner spacing.
    duplicado.alto = 138;
    duplicado.Linea({0, 3}, {QuickRep1.AnchoUtil(), 3}).Nombre(QStringLiteral("QRLCorte")).Trazo(Qt::DashLine);
    agregarCopia(duplicado, 6, QStringLiteral("2"), segundoDiseno);
    CargarDatosEmpresa();
}

// Draws one complete copy on b. All heights are relative to y0 and all names get suf at the end,
// so one routine serves the original (0, no suffix) and the duplicate (6, "2"). A new element that
// both copies must keep equal needs its name built with n, or SetTexto will not find the second
// one.
void TFImpresionFormatoGenericoDoble::agregarCopia(Banda &b, double y0, const QString &suf, bool segundo)
{
    const double W = QuickRep1.AnchoUtil();
    auto n = [&](const char *nombre) { return QString::fromLatin1(nombre) + suf; };
    // The caption begins at 2 and has to end before the values: 2 + 22 = 24 with values at 25 in
    // the first design, 2 + 32 = 34 with values at 35 in the second. Change the two numbers
    // together.
    const double xValor = segundo ? 35 : 25;   // values after the captions
    const double anchoCaption = segundo ? 32 : 22;
    const double xTotal = segundo ? 90 : 118;  // the amount box

    // Heading.
    b.Imagen({2, y0 + 2, 60, 20}, QImage()).Nombre(n("QRILogo")).Visible(false);
    // The name lies in the same area as the logo, which covers heights 2 to 22 while the name
    // covers 8 to 16. CargarLogo and SetRazonSocial therefore show one and hide the other.
    b.Etiqueta({2, y0 + 8, 84, 8}, QString()).Nombre(n("QRLNombreEmpresa")).Fuente(QStringLiteral("Liberation Sans"), 13, true);
    b.Etiqueta({2, y0 + 24, 84, 4}, QString()).Nombre(n("QRLDatosEmpresaA")).Puntos(7);
    b.Etiqueta({2, y0 + 28, 84, 4}, QString()).Nombre(n("QRLDatosEmpresaB")).Puntos(7);
    b.Etiqueta({2, y0 + 32, 84, 4}, QString()).Nombre(n("QRLIvaEmpresa")).Puntos(8).Negrita();
    b.Recuadro({W / 2 - 8, y0 + 2, 16, 16}).Nombre(n("QRShapeX"));
    b.Etiqueta({W / 2 - 8, y0 + 2, 16, 16}, QStringLiteral("X")).Nombre(n("QRLX")).Fuente(QStringLiteral("Liberation Sans"), 28, true).Centro();
    b.Etiqueta({W / 2 - 26, y0 + 19, 52, 4}, QStringLiteral("DOCUMENTO NO VALIDO COMO FACTURA")).Nombre(n("QRLNoValido")).Puntos(6).Centro();
    // The right column starts 30 past the middle and ends 2 before the edge. With a usable width
    // of 190 it starts at 125 and is 63 wide.
    const double xDer = W / 2 + 30;
    const double anchoDer = W - xDer - 2;
    b.Etiqueta({xDer, y0 + 2, anchoDer, 9}, QStringLiteral("RECIBO")).Nombre(n("QRLTitulo")).Fuente(QStringLiteral("Liberation Sans"), 18, true).Derecha();
    // Hidden until SetNroRecibo supplies a number.
    b.Etiqueta({xDer, y0 + 11, anchoDer, 5}, QString()).Nombre(n("QRLNroRecibo")).Negrita().Derecha().Visible(false);
    b.Etiqueta({xDer, y0 + 16, anchoDer, 5}, QString()).Nombre(n("QRLFecha")).Derecha();
    b.Etiqueta({xDer, y0 + 22, anchoDer, 4}, QString()).Nombre(n("QRLCuitEmpresa")).Puntos(7).Derecha();
    b.Etiqueta({xDer, y0 + 26, anchoDer, 4}, QString()).Nombre(n("QRLIngBrutos")).Puntos(7).Derecha();
    b.Etiqueta({xDer, y0 + 30, anchoDer, 4}, QString()).Nombre(n("QRLInicioActividades")).Puntos(7).Derecha();
    b.Linea({0, y0 + 37}, {W, y0 + 37}).Nombre(n("QRLinea1"));

    // Recipient.
    b.Etiqueta({2, y0 + 39, anchoCaption, 5}, QStringLiteral("Señor/a:")).Nombre(n("QRLCapSenior"));
    b.Etiqueta({xValor, y0 + 39, W - xValor - 2, 5}, QString()).Nombre(n("QRLSenior")).Negrita();
    b.Etiqueta({2, y0 + 44, anchoCaption, 5}, QStringLiteral("Domicilio:")).Nombre(n("QRLCapDomicilio"));
    b.Etiqueta({xValor, y0 + 44, W - xValor - 2, 5}, QString()).Nombre(n("QRLDomicilio"));
    b.Etiqueta({2, y0 + 49, anchoCaption, 5}, QStringLiteral("Localidad:")).Nombre(n("QRLCapLocalidad"));
    b.Etiqueta({xValor, y0 + 49, W - xValor - 2, 5}, QString()).Nombre(n("QRLLocalidad"));
    if (!segundo) {
        // These two names end in A and B instead of following the suffixes, so SetVisible does not
        // reach both. SetDetalle looks each one up by its full name.
        const QString leyenda = suf.isEmpty() ? QStringLiteral("QRLLeyendaA") : QStringLiteral("QRLLeyendaB");
        b.Memo({2, y0 + 55, W - 4, 4}, LeyendaTerceros).Nombre(leyenda).Puntos(6.5).Negrita().Visible(false);
    }
    b.Linea({0, y0 + 61}, {W, y0 + 61}).Nombre(n("QRLinea2"));

    // Amount and concept.
    b.Etiqueta({2, y0 + 63, anchoCaption + 28, 5}, QStringLiteral("Comprobante por la suma de:")).Nombre(n("QRLCapSuma"));
    b.Memo({xValor + 28, y0 + 63, W - xValor - 30, 5}, QString()).Nombre(n("QRLMontoEnLetras")).Negrita();
    b.Etiqueta({2, y0 + 70, anchoCaption + 28, 5}, QStringLiteral("En concepto de:")).Nombre(n("QRLCapConcepto"));
    b.Memo({xValor + 28, y0 + 70, W - xValor - 30, 5}, QString()).Nombre(n("QRLConcepto"));
    // Hidden until lineaBanco writes the note about a bank deposit.
    b.Etiqueta({2, y0 + 92, W - 4, 5}, QString()).Nombre(n("QRL_banco")).Negrita().Visible(false);
    b.Linea({0, y0 + 99}, {W, y0 + 99}).Nombre(n("QRLinea3"));

    // Signature and total.
    b.Etiqueta({2, y0 + 110, 70, 4}, QString(60, QChar('.'))).Nombre(n("QRLPuntosFirma"));
    b.Etiqueta({2, y0 + 114, 70, 4}, QStringLiteral("Firma y aclaración")).Nombre(n("QRLFirma")).Centro();
    // The box runs from xTotal to 2 before the edge. With a usable width of 190 it is 70 wide in
    // the first design and 98 in the second.
    b.Recuadro({xTotal, y0 + 103, W - xTotal - 2, 10}).Nombre(n("QRShapeTotal"));
    b.Etiqueta({xTotal + 2, y0 + 105, 16, 6}, QStringLiteral("Total:")).Nombre(n("QRLCapTotal")).Negrita();
    // The width is chosen so that the amount ends just before the currency. With a usable width of
    // 190 the first design goes from 136 to 162 and the second from 108 to 162, and the currency
    // starts at 163 in both.
    b.Etiqueta({xTotal + 18, y0 + 105, W - xTotal - 46, 6}, QString()).Nombre(n("QRLTotal")).Negrita().Derecha();
    b.Etiqueta({W - 27, y0 + 105, 24, 6}, QString()).Nombre(n("QRLMoneda")).Negrita();
    b.Etiqueta({2, y0 + 121, 60, 5}, suf.isEmpty() ? QStringLiteral("** ORIGINAL **") : QStringLiteral("** DUPLICADO **"))
        .Nombre(n("QRLCopia"))
        .Negrita();
}

// Writes all the heading texts, blank ones included, so nothing of an earlier heading remains. The
// tax number, gross income and start of activities are hidden when blank and shown again when a
// later heading has them. The logo and the visibility of the name are left to CargarLogo.
void TFImpresionFormatoGenericoDoble::aplicarEncabezado(const EncabezadoComprobante &e)
{
    SetTexto(QStringLiteral("QRLNombreEmpresa"), e.nombre);
    SetTexto(QStringLiteral("QRLDatosEmpresaA"), e.lineaA);
    SetTexto(QStringLiteral("QRLDatosEmpresaB"), e.lineaB);
    const QString cuit = textoSiHay(QStringLiteral("C.U.I.T : "), e.cuit);
    const QString ib = textoSiHay(QStringLiteral("Ing. Brutos : "), e.ingBrutos);
    const QString ini = textoSiHay(QStringLiteral("Inicio de actividades : "), e.inicioActividades);
    SetTexto(QStringLiteral("QRLCuitEmpresa"), cuit);
    SetVisible(QStringLiteral("QRLCuitEmpresa"), !cuit.isEmpty());
    SetTexto(QStringLiteral("QRLIngBrutos"), ib);
    SetVisible(QStringLiteral("QRLIngBrutos"), !ib.isEmpty());
    SetTexto(QStringLiteral("QRLInicioActividades"), ini);
    SetVisible(QStringLiteral("QRLInicioActividades"), !ini.isEmpty());
    SetTexto(QStringLiteral("QRLIvaEmpresa"), e.condicionIva);
}

// Shows either the logo or the name, in both copies. The image is read once and shared. When no
// picture can be had, the name returns even if an earlier heading had hidden it, and the old image
// is replaced by a null one.
void TFImpresionFormatoGenericoDoble::CargarLogo(const QString &ruta, const QString &rutaWeb)
{
    const QImage logo = LeerLogoComprobante(ruta, rutaWeb);
    for (const QString &suf : m_sufijos) {
        if (ElementoInforme *e = elemento(QStringLiteral("QRILogo") + suf)) {
            e->imagen = logo;
            e->Visible(!logo.isNull());
        }
        if (ElementoInforme *e = elemento(QStringLiteral("QRLNombreEmpresa") + suf))
            e->Visible(logo.isNull());
    }
}

// Without a current agency the heading texts stay as they were.
void TFImpresionFormatoGenericoDoble::CargarDatosEmpresa()
{
    if (!EmpresaActual)
        return;
    aplicarEncabezado(EncabezadoEmpresaActual());
}

// Loads the agency's logo and heading again besides the recipient. Calling it after
// SetRecaudadora, SetDatosConsorcio or SetRazonSocial would undo what they wrote.
void TFImpresionFormatoGenericoDoble::SetDatosDestinatario(const QString &senior, const QString &domicilio,
                                                           const QString &localidad, const QDate &fecha)
{
    SetTextosDestinatario(senior, domicilio, localidad, fecha);
    if (EmpresaActual)
        CargarLogo(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    CargarDatosEmpresa();
}

void TFImpresionFormatoGenericoDoble::SetImporte(const QString &moneda, const QString &concepto, const Importe &monto)
{
    // Kept apart from the printed element because SetDetalle builds its longer text from this one.
    m_concepto = concepto;
    SetTexto(QStringLiteral("QRLMontoEnLetras"), moneda + QStringLiteral(" ") + ImporteEnLetras(monto));
    SetTexto(QStringLiteral("QRLTotal"), FormatearImporte(monto, 2));
    SetTexto(QStringLiteral("QRLMoneda"), moneda);
    SetTexto(QStringLiteral("QRLConcepto"), concepto);
}

// Empties the fields to be filled in by hand and leaves the heading, the title and the receipt
// number alone. It has to follow the recipient and amount calls, which would write their values
// again.
void TFImpresionFormatoGenericoDoble::ImprimirEnBlanco()
{
    for (const char *nombre : {"QRLSenior", "QRLDomicilio", "QRLLocalidad", "QRLFecha", "QRLConcepto", "QRLTotal",
                               "QRLMoneda"})
        SetTexto(QString::fromLatin1(nombre), QString());
    // Cleared too, so that a later SetDetalle prints the details without bringing the concept
    // back.
    m_concepto.clear();
    // The words for a default amount are written without the currency name.
    SetTexto(QStringLiteral("QRLMontoEnLetras"), ImporteEnLetras(Importe()));
}

// When the entity cannot supply a heading, the agency's stays whole. Otherwise the logo is loaded
// as well, and an entity without one shows its name even if the agency's logo was in that place.
void TFImpresionFormatoGenericoDoble::SetRecaudadora(int idRecaudadora)
{
    EncabezadoComprobante e;
    if (!EncabezadoRecaudadora(ConexionDeTrabajo(nullptr), idRecaudadora, e))
        return;
    SetTexto(QStringLiteral("QRLNombreEmpresa"), e.nombre);
    CargarLogo(e.rutaLogo, e.rutaLogoWeb);
    aplicarEncabezado(e);
}

void TFImpresionFormatoGenericoDoble::SetTituloComprobante(const QString &texto)
{
    SetTexto(QStringLiteral("QRLTitulo"), texto);
}

// The element starts hidden, so the text alone would not appear. The number is shown as given by
// the caller.
void TFImpresionFormatoGenericoDoble::SetNroRecibo(const QString &numero)
{
    SetTexto(QStringLiteral("QRLNroRecibo"), numero);
    SetVisible(QStringLiteral("QRLNroRecibo"), true);
}

// Adds the details below the concept as the agency's setting says: 1 adds detalle1, 2 adds
// detalle2 and then detalle1, and other values change nothing. With concept "A", detalle1 "B" and
// detalle2 "C", setting 1 prints A, B and setting 2 prints A, C, B, with a blank line between
// them.
void TFImpresionFormatoGenericoDoble::SetDetalle(const QString &detalle1, const QString &detalle2)
{
    const int modo = ParametrosEmpresa.detalleComprobanteGenerico;
    if (modo != 1 && modo != 2)
        return;
    // The second design has no legends, so the lookup gives null there and nothing is shown.
    for (const char *leyenda : {"QRLLeyendaA", "QRLLeyendaB"})
        if (ElementoInforme *e = elemento(QString::fromLatin1(leyenda)))
            e->Visible(true);
    QString concepto = m_concepto;
    if (modo == 2)
        concepto += QStringLiteral("\n\n") + detalle2;
    concepto += QStringLiteral("\n\n") + detalle1;
    // The joined text becomes the stored concept, so a second call adds its details after the
    // first ones.
    m_concepto = concepto;
    SetTexto(QStringLiteral("QRLConcepto"), concepto);
}

// Puts the consortium's own heading in place of the one written before. True also covers a
// consortium that is not found and one that does not ask for its business name, and in both cases
// the earlier heading stays. False means that an error was caught and shown to the user.
bool TFImpresionFormatoGenericoDoble::CargarDatosConsorcio(int idConsorcio)
{
    try {
        Parametros p{{"idConsorcio", idConsorcio}};
        AsignarIdEmpresa(p);
        QSqlQuery q = ConexionDeTrabajo(nullptr).Ejecutar(
            QStringLiteral("select * from CO_Consorcios where idConsorcio = :idConsorcio and idEmpresa = :idEmpresa"), p);
        if (!q.next())
            return true;
        const QSqlRecord r = q.record();
        // A missing or null flag counts as false, so the consortium's heading has to be asked for
        // explicitly.
        if (!LeerBooleano(columna(r, QStringLiteral("imprimirRazonSocial")), false))
            return true;
        EncabezadoComprobante e;
        e.nombre = LeerTexto(columna(r, QStringLiteral("nombre")));
        e.lineaA = LineaDireccionYTelefonos(LeerTexto(columna(r, QStringLiteral("direccion"))),
                                            LeerTexto(columna(r, QStringLiteral("telefonos"))));
        e.lineaB = UnirPartes({NombreLocalidad(LeerEntero(columna(r, QStringLiteral("idLocalidad")), -1)),
                               NombreProvincia(LeerEntero(columna(r, QStringLiteral("idProvincia")), -1))});
        e.cuit = LeerTexto(columna(r, QStringLiteral("cuit")));
        e.ingBrutos = LeerTexto(columna(r, QStringLiteral("ingresosBrutos")));
        e.inicioActividades = LeerTexto(columna(r, QStringLiteral("inicioActividades")));
        // "RI" is the code passed as default for a consortium without a tax condition.
        e.condicionIva = DescripcionCondicionIva(LeerTexto(columna(r, QStringLiteral("IdCondIva")), QStringLiteral("RI")));
        // The values are all read before the first element changes, so an error while reading
        // leaves the earlier heading complete.
        const QString rutaLogo = LeerTexto(columna(r, QStringLiteral("rutaLogo")));
        const QString rutaLogoWeb = LeerTexto(columna(r, QStringLiteral("rutaLogoWeb")));
        aplicarEncabezado(e);
        CargarLogo(rutaLogo, rutaLogoWeb);
        return true;
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("cargar los datos del consorcio"), error,
                               {QStringLiteral("Por favor intente cerrando el sistema y volviendo a ingresar.")});
        return false;
    }
}

// Writes the note when the amount was deposited in the bank and adds the transaction code if there
// is one: code "45" gives "El importe fue depositado en banco. Cod. Trans: 45". In the other case
// the line stays hidden.
void TFImpresionFormatoGenericoDoble::lineaBanco(const TDatosReciboConsorcio &datos)
{
    if (!datos.depositadoEnBanco)
        return;
    QString texto = QStringLiteral("El importe fue depositado en banco.");
    if (!datos.codTrans.trimmed().isEmpty())
        texto += QStringLiteral(" Cod. Trans: ") + datos.codTrans;
    SetTexto(QStringLiteral("QRL_banco"), texto);
    SetVisible(QStringLiteral("QRL_banco"), true);
}

// The result of loading the heading is not used: after an error the voucher goes on with the
// heading it has, and the bank note is written all the same.
void TFImpresionFormatoGenericoDoble::SetDatosConsorcio(const TDatosReciboConsorcio &datos)
{
    CargarDatosConsorcio(datos.idConsorcio);
    lineaBanco(datos);
}

// The logo is hidden because the typed name goes in its place, and the name is shown explicitly
// since a logo may have hidden it. The address and the tax data of the heading in use remain.
void TFImpresionFormatoGenericoDoble::SetRazonSocial(const QString &texto)
{
    SetVisible(QStringLiteral("QRILogo"), false);
    SetTexto(QStringLiteral("QRLNombreEmpresa"), texto);
    SetVisible(QStringLiteral("QRLNombreEmpresa"), true);
}

// Leaves a single copy without the mark that tells it from the duplicate. It should follow the
// other setters, because SetVisible acts on both copies and would turn elements of the duplicate
// on again.
void TFImpresionFormatoGenericoDoble::SoloOriginal()
{
    Banda &duplicado = QuickRep1.Detalle();
    for (ElementoInforme &e : duplicado.elementos)
        e.Visible(false);
    duplicado.visible = false;
    // The name without a suffix is the original's mark; the duplicate's was hidden with the rest
    // of its band.
    if (ElementoInforme *e = elemento(QStringLiteral("QRLCopia")))
        e->Visible(false);
    QuickRep1.marcoPagina = false;
}

// ------------------------------------------------------------ layout 1

TFImpresionFormatoGenerico::TFImpresionFormatoGenerico()
{
    QuickRep1.titulo = QStringLiteral("Comprobante");
    const double W = QuickRep1.AnchoUtil();
    // One copy on the detail band. Captions and lines without a name are fixed; the setters can
    // reach the named elements.
    Banda &b = QuickRep1.Detalle();
    b.alto = 150;
    // The logo ends at 52 and the agency's name starts at 60, so here both can be shown together,
    // unlike in the double layout.
    b.Imagen({2, 2, 50, 20}, QImage()).Nombre(QStringLiteral("QRILogo")).Visible(false);
    b.Etiqueta({60, 2, 70, 9}, QStringLiteral("Comprobante")).Nombre(QStringLiteral("QRLComprobante")).Fuente(QStringLiteral("Liberation Sans"), 16, true);
    b.Etiqueta({W - 62, 2, 20, 6}, QStringLiteral("Fecha")).Nombre(QStringLiteral("QRLCapFecha")).Negrita();
    b.Etiqueta({W - 40, 2, 38, 6}, QString()).Nombre(QStringLiteral("QRLFecha")).Derecha();
    b.Etiqueta({60, 12, W - 62, 6}, QString()).Nombre(QStringLiteral("QRLNombreEmpresa")).Fuente(QStringLiteral("Liberation Sans"), 11, true, true);
    b.Etiqueta({60, 18, W - 62, 5}, QString()).Nombre(QStringLiteral("QRLTelefono"));
    b.Linea({0, 25}, {W, 25});
    b.Etiqueta({2, 28, 25, 5}, QStringLiteral("Señor:"));
    b.Etiqueta({28, 28, W - 30, 5}, QString()).Nombre(QStringLiteral("QRLSenior")).Negrita();
    b.Etiqueta({2, 34, 25, 5}, QStringLiteral("Localidad:"));
    b.Etiqueta({28, 34, W - 30, 5}, QString()).Nombre(QStringLiteral("QRLLocalidad"));
    b.Etiqueta({2, 40, 25, 5}, QStringLiteral("Domicilio:"));
    b.Etiqueta({28, 40, W - 30, 5}, QString()).Nombre(QStringLiteral("QRLDomicilio"));
    b.Linea({0, 47}, {W, 47});
    b.Etiqueta({2, 50, 55, 5}, QStringLiteral("Comprobante por la suma de :"));
    b.Memo({58, 50, W - 60, 5}, QString()).Nombre(QStringLiteral("QRLMontoEnLetras")).Negrita();
    b.Etiqueta({2, 57, 55, 5}, QStringLiteral("En concepto de :"));
    b.Memo({58, 57, W - 60, 5}, QString()).Nombre(QStringLiteral("QRLConcepto"));
    b.Linea({0, 66}, {W, 66});
    b.Etiqueta({2, 67, 60, 5}, QStringLiteral("DETALLES:")).Negrita();
    b.Etiqueta({W / 2, 67, 60, 5}, QStringLiteral("TOTALES:")).Negrita();
    b.Linea({0, 73}, {W, 73});
    b.Etiqueta({W / 2, 76, 25, 6}, QStringLiteral("TOTAL :")).Negrita();
    // Starts 25 past the middle, where the caption ends, and stops 2 before the edge: with a
    // usable width of 190, from 120 to 188.
    b.Etiqueta({W / 2 + 25, 76, W / 2 - 27, 6}, QString()).Nombre(QStringLiteral("QRLTotal")).Negrita().Derecha();
    b.Linea({2, 100}, {72, 100});
    b.Etiqueta({2, 101, 70, 5}, QStringLiteral("Firma y aclaración")).Centro();
}

// The recipient is written even without a current agency; the logo, name and telephone then stay
// as they were built.
void TFImpresionFormatoGenerico::SetDatosDestinatario(const QString &senior, const QString &domicilio,
                                                      const QString &localidad, const QDate &fecha)
{
    SetTextosDestinatario(senior, domicilio, localidad, fecha);
    if (!EmpresaActual)
        return;
    const QImage logo = LeerLogoComprobante(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    if (ElementoInforme *e = elemento(QStringLiteral("QRILogo"))) {
        e->imagen = logo;
        e->Visible(!logo.isNull());
    }
    SetTexto(QStringLiteral("QRLNombreEmpresa"), EmpresaActual->Nombre);
    SetTexto(QStringLiteral("QRLTelefono"), ConRotulo(QStringLiteral("Tel: "), EmpresaActual->telefonos));
}

// The currency appears just once, before the amount in words; the total has no currency beside it
// in this layout.
void TFImpresionFormatoGenerico::SetImporte(const QString &moneda, const QString &concepto, const Importe &monto)
{
    SetTexto(QStringLiteral("QRLMontoEnLetras"), moneda + QStringLiteral(" ") + ImporteEnLetras(monto));
    SetTexto(QStringLiteral("QRLConcepto"), concepto);
    SetTexto(QStringLiteral("QRLTotal"), FormatearImporte(monto, 2));
}

// ------------------------------------------------------------ layout 2

TFImpresionGenericaFG::TFImpresionGenericaFG()
{
    QuickRep1.titulo = QStringLiteral("Comprobante");
    QuickRep1.marcoPagina = false;
    // The office's stub has no suffix and the tenant's has "2", so the inherited setters fill
    // both.
    m_sufijos = {QString(), QStringLiteral("2")};
    const double W = QuickRep1.AnchoUtil();
    // Two stubs side by side with a gap of 6. With a usable width of 190 each is 92 wide, the
    // first from 0 to 92 and the second from 98 to 190.
    const double ancho = W / 2 - 3;
    Banda &b = QuickRep1.Detalle();
    b.alto = 92;
    for (int i = 0; i < 2; ++i) {
        const QString suf = i == 0 ? QString() : QStringLiteral("2");
        auto n = [&](const char *nombre) { return QString::fromLatin1(nombre) + suf; };
        const double x = i == 0 ? 0 : W / 2 + 3;
        b.Recuadro({x, 0, ancho, 92}).Nombre(n("QRShapeTalon"));
        b.Etiqueta({x + 2, 1, ancho - 4, 5}, i == 0 ? QStringLiteral("Talón Oficina") : QStringLiteral("Talón Inquilino"))
            .Nombre(n("QRLTalon"))
            .Negrita()
            .Derecha();
        // The agency's letterhead.
        b.Etiqueta({x + 2, 6, ancho - 4, 6}, QString()).Nombre(n("QRLNombreEmpresa")).Fuente(QStringLiteral("Liberation Sans"), 11, true);
        b.Etiqueta({x + 2, 12, ancho - 4, 4}, QString()).Nombre(n("QRLDatosEmpresaA")).Puntos(7);
        b.Etiqueta({x + 2, 16, ancho - 4, 4}, QString()).Nombre(n("QRLDatosEmpresaB")).Puntos(7);
        b.Linea({x, 22}, {x + ancho, 22});
        b.Etiqueta({x + 2, 24, 20, 5}, QStringLiteral("Señor"));
        b.Etiqueta({x + 22, 24, ancho - 24, 5}, QString()).Nombre(n("QRLSenior")).Negrita();
        b.Etiqueta({x + 2, 30, 20, 5}, QStringLiteral("Domicilio"));
        b.Etiqueta({x + 22, 30, ancho - 24, 5}, QString()).Nombre(n("QRLDomicilio")).Negrita();
        b.Etiqueta({x + 2, 36, 20, 5}, QStringLiteral("Localidad"));
        b.Etiqueta({x + 22, 36, ancho - 24, 5}, QString()).Nombre(n("QRLLocalidad")).Negrita();
        b.Recuadro({x + 2, 43, ancho - 4, 24}).Nombre(n("QRShapeTabla"));
        b.Etiqueta({x + 4, 44, ancho - 36, 5}, QStringLiteral("Concepto")).Negrita();
        b.Etiqueta({x + ancho - 32, 44, 28, 5}, QStringLiteral("IMPORTE")).Negrita().Derecha();
        b.Linea({x + 2, 50}, {x + ancho - 2, 50});
        // The concept's column stops 2 before the amount's. In a stub 92 wide that begins at 0, it
        // goes from 4 to 58 and the amount from 60 to 88.
        b.Memo({x + 4, 51, ancho - 38, 5}, QString()).Nombre(n("QRLConcepto")).Puntos(8);
        b.Etiqueta({x + ancho - 32, 51, 28, 5}, QString()).Nombre(n("QRLImporte")).Derecha();
        b.Etiqueta({x + ancho - 60, 70, 26, 6}, QStringLiteral("TOTAL")).Negrita();
        b.Etiqueta({x + ancho - 32, 70, 28, 6}, QString()).Nombre(n("QRLTotal")).Negrita().Derecha();
        b.Etiqueta({x + 2, 80, 14, 5}, QStringLiteral("Fecha"));
        b.Etiqueta({x + 16, 80, 30, 5}, QString()).Nombre(n("QRLFecha"));
    }
}

// There is no logo element in this layout, so the agency's name is the heading and no image is
// read or downloaded.
void TFImpresionGenericaFG::SetDatosDestinatario(const QString &senior, const QString &domicilio,
                                                 const QString &localidad, const QDate &fecha)
{
    SetTextosDestinatario(senior, domicilio, localidad, fecha);
    if (!EmpresaActual)
        return;
    const TEmpresa &emp = *EmpresaActual;
    SetTexto(QStringLiteral("QRLNombreEmpresa"), emp.Nombre);
    SetTexto(QStringLiteral("QRLDatosEmpresaA"), LineaDireccionYTelefonos(emp.direccion, emp.telefonos));
    SetTexto(QStringLiteral("QRLDatosEmpresaB"), lineaB(emp.codPostal, emp.localidad, emp.provincia, emp.horarios, emp.dias));
}

void TFImpresionGenericaFG::SetImporte(const QString &moneda, const QString &concepto, const Importe &monto)
{
    // Nothing in this layout shows the currency. The voucher has a single line, so its amount and
    // the total are the same number.
    Q_UNUSED(moneda);
    SetTexto(QStringLiteral("QRLConcepto"), concepto);
    SetTexto(QStringLiteral("QRLImporte"), FormatearImporte(monto, 2));
    SetTexto(QStringLiteral("QRLTotal"), FormatearImporte(monto, 2));
}

// ------------------------------------------------------------ choice

int FormatoComprobanteGenericoUsado(int idFormato, bool paraPdf)
{
    // Layouts 6 and 7 exist for printing and previewing; as a PDF they turn into 1, while 2 and 5
    // are the same in both cases. A number not listed, such as 0 or 3, also gives 1, so there is a
    // layout for any setting.
    switch (idFormato) {
    case 2:
        return 2;
    case 5:
        return 5;
    case 6:
        return paraPdf ? 1 : 6;
    case 7:
        return paraPdf ? 1 : 7;
    default:
        return 1;
    }
}

// Chooses by the number really used, so it agrees with what FormatoComprobanteGenericoUsado tells
// the caller.
std::unique_ptr<TFFormatoComprobanteGenerico> CrearFormatoComprobanteGenerico(int idFormato, bool paraPdf)
{
    switch (FormatoComprobanteGenericoUsado(idFormato, paraPdf)) {
    case 2:
        return std::make_unique<TFImpresionGenericaFG>();
    case 5:
    // Layout 7 is the same object as 5. What sets it apart is SoloOriginal, which the caller has
    // to apply afterwards.
    case 7:
        return std::make_unique<TFImpresionFormatoGenericoDoble>();
    case 6:
        return std::make_unique<TFImpresionFormatoGenericoDoble2>();
    default:
        return std::make_unique<TFImpresionFormatoGenerico>();
    }
}
