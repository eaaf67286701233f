/*
 * Builds, previews and mails a one-page payment coupon for a contract's next rent payment. The
 * layout is drawn once at construction, and setters then fill its elements by name. Concept rows
 * are gathered in two parallel lists, and Componer turns them into labels and hangs the totals
 * below them. ArmarCuponDePago drives this in a fixed order: the payment engine proposes the
 * payment, then come letterhead, totals, detail, extra rows and Componer. The preview and mail
 * functions both start from that coupon and from the DatosCupon it fills, which supplies the
 * month, year and number for their texts and file names.
 */
#include "collections/windows/CuponDePago.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "FrameWork/sesion/VersionesDeSesion.h"
#include "collections/engine/DMPagoAlquiler.h"
#include "collections/rules/ReglasDeCobro.h"
#include "collections/prints/ReciboInquilino.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenericaFormatos.h"
#include "shell/kit/SendMail.h"
#include "shell/interface/RegistroShell.h"

namespace {
constexpr double AltoFila = 5; // mm per row of "Otros conceptos:"
// Must cover the tallest offset registered in construir: the consumer notice starts 22 mm below
// the last row and is 4 mm high, so the block ends at 26 and 1 mm is left over. Moving an element
// of that block further down means raising this too, since ConceptosImpresos uses it to decide how
// many rows fit.
constexpr double AltoDebajo = 27; // the totals and the consumer notice under the rows
}

// m_con is a reference, so the connection has to outlive the coupon. construir must run before
// CargarDatosEmpresa, which fills elements by the names construir gives them.
TFImpresionCuponDePagoInqGenerico::TFImpresionCuponDePagoInqGenerico(Conexion *conexion)
    : m_con(ConexionDeTrabajo(conexion))
{
    QuickRep1.titulo = QStringLiteral("Cupón de Pago");
    construir();
    CargarDatosEmpresa();
}

void TFImpresionCuponDePagoInqGenerico::construir()
{
    const double W = QuickRep1.AnchoUtil();
    // Printable height: the paper's height less its top and bottom margins. Both the band's height
    // and the cut line derive from it.
    const double H = QuickRep1.tamanoPagina.size(QPageSize::Millimeter).height() - QuickRep1.margenes.top() -
                     QuickRep1.margenes.bottom();
    const double xd = W - 80; // the right-hand block
    Banda &t = QRBand1;
    t.alto = H - 1; // the whole page
    // Returns the new element so that callers can chain alignment or visibility onto it. The
    // optional name is the key by which SetTexto, SetVisible and Elemento find the element later,
    // so a name changed here has to change in the setters as well.
    auto etiqueta = [&t](const QRectF &r, const QString &texto, double puntos, bool negrita = false,
                         const QString &nombre = {}) -> ElementoInforme & {
        ElementoInforme &e = t.Etiqueta(r, texto);
        e.Fuente(FamiliaInforme(), puntos, negrita);
        e.Alinear(Qt::AlignLeft | Qt::AlignTop);
        if (!nombre.isEmpty())
            e.Nombre(nombre);
        return e;
    };

    // Letterhead.
    t.Imagen({2, 0, 84, 16}, QImage()).Nombre(QStringLiteral("QRILogo")).Visible(false);
    etiqueta({0, 3, 88, 9}, QString(), 14, true, QStringLiteral("QRLNombreEmpresa")).Centro();
    etiqueta({0, 18, 88, 4}, QString(), 6, false, QStringLiteral("QRLDatosEmpresaA")).Centro();
    etiqueta({0, 22, 88, 4}, QString(), 6, false, QStringLiteral("QRLDatosEmpresaB")).Centro();
    etiqueta({0, 26, 88, 5}, QString(), 8, false, QStringLiteral("QRLIvaEmpresa")).Centro();
    etiqueta({xd, 0, 80, 9}, QStringLiteral("Cupón de Pago"), 18, true, QStringLiteral("QRLTituloCupon"));
    etiqueta({xd, 10, 32, 7}, QStringLiteral("Fecha Vto:"), 14, true);
    etiqueta({xd + 32, 10, 48, 7}, QString(), 14, true, QStringLiteral("QRLFechaVto"));
    etiqueta({xd, 18, 32, 5}, QStringLiteral("Fecha emisión:"), 8);
    etiqueta({xd + 32, 18, 48, 5}, QString(), 8, false, QStringLiteral("QRLFechaEmision"));
    t.Linea({0, 32}, {W, 32});

    // Tenant.
    etiqueta({0, 34, 18, 5}, QStringLiteral("Cliente:"), 8, true);
    etiqueta({xd, 34, 16, 5}, QStringLiteral("C.U.I.T:"), 8, true);
    etiqueta({0, 39, 18, 5}, QStringLiteral("Dirección:"), 8, true);
    etiqueta({xd, 39, 16, 5}, QStringLiteral("I.V.A:"), 8, true);
    etiqueta({xd + 16, 39, 64, 5}, QString(), 8, false, QStringLiteral("QRLIVA"));
    // These four labels are inherited rather than created here, so they are only moved into this
    // layout, given its font and made visible.
    QRLSenior->rect = {18, 34, xd - 20, 5};
    QRLCuit->rect = {xd + 16, 34, 64, 5};
    QRLDomicilio->rect = {18, 39, xd - 20, 5};
    QRLLocalidad->rect = {18, 44, xd - 20, 5};
    for (ElementoInforme *e : {QRLSenior, QRLCuit, QRLDomicilio, QRLLocalidad}) {
        e->Fuente(FamiliaInforme(), 8);
        e->Alinear(Qt::AlignLeft | Qt::AlignTop);
        e->Visible(true);
    }
    t.Linea({0, 50}, {W, 50}).Grosor(0.6);

    // Contract and period.
    etiqueta({0, 52, 18, 5}, QStringLiteral("Contrato"), 8, true);
    etiqueta({20, 52, 12, 5}, QStringLiteral("Inicio:"), 8, true);
    etiqueta({32, 52, 25, 5}, QString(), 8, false, QStringLiteral("QRLIniContrato"));
    etiqueta({60, 52, 8, 5}, QStringLiteral("Fin:"), 8, true);
    etiqueta({68, 52, 25, 5}, QString(), 8, false, QStringLiteral("QRLFinContrato"));
    etiqueta({0, 58, 30, 5}, QStringLiteral("En concepto de :"), 8, true);
    etiqueta({30, 58, W - 30, 5}, QString(), 8, false, QStringLiteral("QRConcepto"));
    etiqueta({0, 63, 30, 5}, QStringLiteral("Propiedades calle:"), 8, true);
    etiqueta({30, 63, W - 30, 5}, QString(), 8, false, QStringLiteral("QRLDireccion"));
    etiqueta({0, 68, 30, 5}, QStringLiteral("Propietario:"), 8, true, QStringLiteral("QRLTituloPropietario"));
    etiqueta({30, 68, W - 30, 5}, QString(), 8, false, QStringLiteral("QRLPropietario"));
    etiqueta({0, 73, 45, 5}, QStringLiteral("Correspondiente al mes de :"), 8, true);
    // The width is what remains between the caption on the left and the rent block on the right:
    // 45 + (W - 45 - 62) ends exactly at W - 62, where "Alquiler :" begins.
    etiqueta({45, 73, W - 45 - 62, 5}, QString(), 8, false, QStringLiteral("QRperiodo"));
    etiqueta({W - 62, 73, 22, 5}, QStringLiteral("Alquiler :"), 8, true);
    etiqueta({W - 40, 73, 40, 5}, QString(), 8, false, QStringLiteral("QRAlq")).Alinear(Qt::AlignRight | Qt::AlignTop);
    // This heading and the rule under it stay hidden until agregarConcepto adds a first row, so a
    // coupon without other concepts shows neither. The rows start at 86 mm, 1 mm below the rule.
    etiqueta({0, 80, 50, 5}, QStringLiteral("Otros conceptos:"), 8, true, QStringLiteral("QRLDescOtros")).Visible(false);
    t.Linea({0, 85}, {W, 85}).Nombre(QStringLiteral("QRSOtrosCon")).Visible(false);
    m_yConceptos = 86;

    // Under the rows (heights from the last row).
    const auto debajo = [this](ElementoInforme &e, double y) { m_debajo.emplace_back(&e, y); };
    debajo(t.Linea({0, 0}, {W, 0}), 1);
    debajo(etiqueta({xd, 0, 35, 6}, QStringLiteral("Total a Pagar:"), 10, true), 3);
    debajo(etiqueta({xd + 35, 0, 45, 6}, QString(), 10, true, QStringLiteral("QRLtotalRecibo"))
               .Alinear(Qt::AlignRight | Qt::AlignTop),
           3);
    debajo(etiqueta({xd, 0, 35, 5}, QString(), 8, false, QStringLiteral("QRLTextSaldo")).Visible(false), 10);
    debajo(etiqueta({xd + 35, 0, 45, 5}, QString(), 8, false, QStringLiteral("QRLSaldo"))
               .Alinear(Qt::AlignRight | Qt::AlignTop)
               .Visible(false),
           10);
    debajo(etiqueta({0, 0, 30, 5}, QStringLiteral("Total a pagar :"), 8, true), 16);
    debajo(t.Memo({30, 0, W - 30, 5}, QString()).Nombre(QStringLiteral("QRLMontoEnLetras")).Fuente(FamiliaInforme(), 8),
           16);
    debajo(etiqueta({0, 0, W, 4}, QString(), 7, false, QStringLiteral("QRLOrientacionConsumidor")), 22);

    // The cut line across the middle of the page, in groups of seven dashes.
    m_yCorte = (H - 1) / 2;
    QString corte;
    // Each group is 9 characters, seven dashes and two spaces, so the loop stops after 45 groups
    // with 405 characters.
    while (corte.size() < 400) // cut at the page width
        corte += QStringLiteral("-------  ");
    etiqueta({0, m_yCorte, W, 4}, corte, 8, false, QStringLiteral("QRLCorte"));
}

void TFImpresionCuponDePagoInqGenerico::aplicarEncabezadoEmisor(const EncabezadoComprobante &e)
{
    SetTexto(QStringLiteral("QRLNombreEmpresa"), e.nombre);
    SetTexto(QStringLiteral("QRLDatosEmpresaA"), e.lineaA);
    SetTexto(QStringLiteral("QRLDatosEmpresaB"), e.lineaB);
    SetTexto(QStringLiteral("QRLIvaEmpresa"), e.condicionIva);
}

void TFImpresionCuponDePagoInqGenerico::CargarDatosEmpresa()
{
    const EncabezadoComprobante e = EncabezadoEmpresaActual();
    aplicarEncabezadoEmisor(e);
    SetTexto(QStringLiteral("QRLOrientacionConsumidor"),
             QStringLiteral("Orientación al consumidor Provincia de Buenos Aires ") +
                 ParametrosEmpresa.telefonoOrientacionConsumidor);
    // Without a current company the notice is hidden rather than read through a null pointer.
    SetVisible(QStringLiteral("QRLOrientacionConsumidor"), EmpresaActual && EmpresaActual->verOrientacionConsumidor);
}

// Logo and company name occupy the same corner of the letterhead, so exactly one of them is shown:
// the image when it could be read, the name when the image is null.
void TFImpresionCuponDePagoInqGenerico::CargarLogo(const QString &ruta, const QString &rutaWeb)
{
    const QImage logo = ruta.trimmed().isEmpty() ? QImage() : LeerLogoComprobante(ruta, rutaWeb);
    if (ElementoInforme *e = QuickRep1.Elemento(QStringLiteral("QRILogo"))) {
        e->imagen = logo;
        e->estilo.mantenerProporcion = false;
        e->Visible(!logo.isNull());
    }
    SetVisible(QStringLiteral("QRLNombreEmpresa"), logo.isNull());
}

void TFImpresionCuponDePagoInqGenerico::SetEncabezado(const QString &nombre, const QString &domicilio,
                                                      const QDate &fecha, const QString &localidad,
                                                      const QString &cuit, const QString &texto6,
                                                      const QString &nroRecibo)
{
    // The base fills the tenant's data first; the agency's name and logo follow. SetDetalle may
    // replace this letterhead with the collecting entity's, so it has to be called after this
    // method, or the agency's name and logo would come back.
    TFImpresionPagoInqBase::SetEncabezado(nombre, domicilio, fecha, localidad, cuit, texto6, nroRecibo);
    if (EmpresaActual) {
        SetTexto(QStringLiteral("QRLNombreEmpresa"), EmpresaActual->Nombre);
        CargarLogo(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    }
}

void TFImpresionCuponDePagoInqGenerico::SetFechaVto(const QDate &fecha)
{
    SetTexto(QStringLiteral("QRLFechaVto"), FormatearFecha(fecha));
    SetTexto(QStringLiteral("QRLFechaEmision"), FormatearFecha(Reloj::Hoy()));
}

void TFImpresionCuponDePagoInqGenerico::SetDatosPago(const QString &montoEnLetras, const QString &concepto,
                                                     const QString &periodo, const QString &nombrePropietario)
{
    SetTexto(QStringLiteral("QRLMontoEnLetras"), montoEnLetras);
    SetTexto(QStringLiteral("QRConcepto"), concepto);
    SetTexto(QStringLiteral("QRperiodo"), periodo);
    SetTexto(QStringLiteral("QRLPropietario"), nombrePropietario);
    SetVisible(QStringLiteral("QRLTituloPropietario"), ParametrosEmpresa.verPropImpInquilino);
    SetVisible(QStringLiteral("QRLPropietario"), ParametrosEmpresa.verPropImpInquilino);
}

void TFImpresionCuponDePagoInqGenerico::SetTotalRecibo(const Importe &total)
{
    SetTexto(QStringLiteral("QRLtotalRecibo"), FormatearDinero(total));
}

void TFImpresionCuponDePagoInqGenerico::SetSaldoPendiente(const Importe &saldo)
{
    // Without a balance nothing changes, and both labels keep the hidden state given in construir.
    if (!HaySaldo(saldo))
        return;
    SetTexto(QStringLiteral("QRLTextSaldo"), QStringLiteral("saldo al ") + FormatearFecha(Reloj::Hoy()));
    SetTexto(QStringLiteral("QRLSaldo"), FormatearDinero(saldo));
    SetVisible(QStringLiteral("QRLTextSaldo"), true);
    SetVisible(QStringLiteral("QRLSaldo"), true);
    // Overwrites the concept written by SetDatosPago, so this method has to run after that one for
    // the text to last.
    SetTexto(QStringLiteral("QRConcepto"), QStringLiteral("PAGO A CUENTA"));
}

void TFImpresionCuponDePagoInqGenerico::agregarConcepto(const QString &descripcion, const QString &monto,
                                                        const Importe &valor)
{
    // Both lists grow together, index by index: m_conceptos keeps the texts as they were added,
    // m_filas the amounts from which the printed rows are worked out. An empty monto text, not a
    // zero valor, is what marks a row as text only.
    m_conceptos.push_back({descripcion, monto});
    m_filas.push_back(monto.isEmpty() ? FilaDeTexto(descripcion) : FilaConMonto(descripcion, valor));
    SetVisible(QStringLiteral("QRLDescOtros"), true);
    SetVisible(QStringLiteral("QRSOtrosCon"), true);
}

// The year comes last here, after the contract, unlike in SetDetalle. n, mes and anio are all int,
// so swapped arguments would still compile.
Importe TFImpresionCuponDePagoInqGenerico::DescuentoTopeDelMes(int n, int mes, const TAlquiler &alquiler,
                                                              int anio) const
{
    return ProrrateoTopeFacturableInq(n, mes, alquiler, anio);
}

void TFImpresionCuponDePagoInqGenerico::SetDetalle(const TFDMPagoAlquiler &dm, const TAlquiler &alquiler, int n,
                                                   int mes, int anio, const QString &textoAlquiler,
                                                   const CifrasDeUnPago &centavos)
{
    SetTexto(QStringLiteral("QRAlq"), textoAlquiler);
    QString direccion = alquiler.Inmueble.direccion;
    // Number, floor and unit are added together, and only when the floor is not blank: "Mitre",
    // "450", "3" and "B" give "Mitre - Nro:450 Piso:3 Dto:B", while a blank floor leaves just
    // "Mitre".
    if (!alquiler.Inmueble.piso.trimmed().isEmpty())
        direccion += QStringLiteral(" - Nro:") + alquiler.Inmueble.numero + QStringLiteral(" Piso:") +
                     alquiler.Inmueble.piso + QStringLiteral(" Dto:") + alquiler.Inmueble.dpto;
    SetTexto(QStringLiteral("QRLDireccion"), direccion);
    SetTexto(QStringLiteral("QRLIVA"), DescripcionCondicionIva(alquiler.Inquilino.idCondIVA, &m_con));
    SetTexto(QStringLiteral("QRLIniContrato"), FormatearFecha(alquiler.fecha));
    SetTexto(QStringLiteral("QRLFinContrato"),
             alquiler.sinLimite ? QStringLiteral(" -- ") : FormatearFecha(alquiler.FechaFinContrato(true)));

    // Starts the row lists afresh, so late fees, vouchers and observations must be added after
    // SetDetalle; rows added earlier would be lost.
    m_conceptos.clear();
    m_filas.clear();
    const bool tope = AplicaTopeFacturable(alquiler.Inmueble.idTipoInmueble, &m_con);
    const Dataset &det = dm.qPagoDet;
    std::vector<LineaPagoRecibo> lineas;
    std::vector<Importe> enCentavos; // each listed line's, as the payment's rule gives it
    for (int i = 0; i < det.CantidadFilas(); ++i) {
        // Despite the field's name, true leaves the line out.
        if (LeerBooleano(det.Valor(i, "imprimible"), false)) // excluded from printing
            continue;
        lineas.push_back({LeerTexto(det.Valor(i, "descripcion")), LeerImporte(det.Valor(i, "monto")),
                          LeerTexto(det.Valor(i, "codigo")).trimmed().startsWith(QLatin1Char('F'), Qt::CaseInsensitive)});
        // The cents are looked up by the dataset's row i, not by the position in lineas, because
        // skipped rows make the two differ. If row 1 of 0, 1 and 2 is skipped, row 2 becomes
        // lineas[1] but still takes the cents stored under 2. When the payment has no figure for
        // the row, the line's own amount converted to cents is used.
        enCentavos.push_back(centavos.lineas.value(i, ACentavos(lineas.back().monto)));
    }
    // Under the billable cap the proportional discounts print as one row:
    // the cap's proration with the fixed expenses' share of the discounts.
    const Importe sobreTope =
        tope ? CalcularReciboConTope(Importe(), DescuentoTopeDelMes(n, mes, alquiler, anio),
                                     dm.Reglas().ProrrateoDelAlquiler(n, mes, anio),
                                     LineasDeCobroDelRecibo(lineas, tope), Importe(), Importe())
                   .descuentoProporcional
             : Importe();
    for (const FilaDeLinea &f : FilasDeLineasDelRecibo(lineas, tope, sobreTope)) {
        // A row with linea >= 0 stands for one listed line and prints that line's cents, so it
        // agrees with the payment's figures. A negative linea marks a row that belongs to no
        // single line, which brings its own amount.
        const Importe monto = f.linea >= 0 ? enCentavos[size_t(f.linea)] : f.monto;
        agregarConcepto(f.descripcion, FormatearDinero(monto), monto);
    }
    if (alquiler.idRecaudadora > 0) {
        EncabezadoComprobante e;
        // If no letterhead is obtained for the collecting entity, the agency's, set earlier, stays
        // in place.
        if (EncabezadoRecaudadora(m_con, alquiler.idRecaudadora, e)) {
            aplicarEncabezadoEmisor(e);
            SetTexto(QStringLiteral("QRLNombreEmpresa"), e.nombre);
            CargarLogo(e.rutaLogo, e.rutaLogoWeb);
        }
    }
}

void TFImpresionCuponDePagoInqGenerico::AgregarMora(const Importe &monto)
{
    agregarConcepto(QStringLiteral("Mora"), FormatearDinero(monto), monto);
}

void TFImpresionCuponDePagoInqGenerico::AgregarComprobantesAEntregar(const Dataset &comprobantes)
{
    for (int i = 0; i < comprobantes.CantidadFilas(); ++i) {
        // A month outside 1 to 12 never reaches NombreMes. The parentheses are still printed, so a
        // voucher "Luz" with month 0 ends in "Luz ()".
        const int mes = LeerEntero(comprobantes.Valor(i, "mes"), 0);
        agregarConcepto(QStringLiteral("Debe entregar comp. pago de : ") + LeerTexto(comprobantes.Valor(i, "descripcion")) +
                            QStringLiteral(" (") + (mes >= 1 && mes <= 12 ? NombreMes(mes) : QString()) +
                            QLatin1Char(')'),
                        QString(), Importe());
    }
}

void TFImpresionCuponDePagoInqGenerico::AgregarObservacion(const QString &texto)
{
    agregarConcepto(texto, QString(), Importe());
}

std::vector<TFImpresionCuponDePagoInqGenerico::Concepto> TFImpresionCuponDePagoInqGenerico::ConceptosImpresos() const
{
    // The rows that do not fit above the cut line are summed into the last one.
    const int caben = int((m_yCorte - 3 - AltoDebajo - m_yConceptos) / AltoFila);
    std::vector<Concepto> r;
    for (const FilaRecibo &f : FilasQueCaben(m_filas, caben))
        r.push_back({f.descripcion, f.conMonto ? FormatearDinero(f.monto) : QString()});
    return r;
}

void TFImpresionCuponDePagoInqGenerico::Componer()
{
    // A second call would add the same labels again on top of the first ones. It also means that
    // rows added after the first call are not printed.
    if (m_compuesto)
        return;
    m_compuesto = true;
    const double W = QuickRep1.AnchoUtil();
    double y = m_yConceptos;
    for (const Concepto &c : ConceptosImpresos()) {
        QRBand1.Etiqueta({0, y, W - 45, AltoFila}, c.descripcion)
            .Nombre(QStringLiteral("QROtrosConceptosDesc"))
            .Fuente(FamiliaInforme(), 8)
            .Alinear(Qt::AlignLeft | Qt::AlignTop);
        QRBand1.Etiqueta({W - 40, y, 40, AltoFila}, c.monto)
            .Nombre(QStringLiteral("QROtrosConceptosMonto"))
            .Fuente(FamiliaInforme(), 8)
            .Alinear(Qt::AlignRight | Qt::AlignTop);
        y += AltoFila;
    }
    // y is now the bottom of the last row, and each element keeps its own distance from it. With
    // three rows y is 86 + 15 = 101, so the rule goes to 102, the total to 104 and the consumer
    // notice to 123. moveTop leaves width and height as they were.
    for (auto &[e, dy] : m_debajo)
        e->rect.moveTop(y + dy);
}

// ------------------------------------------------------------ building it

std::unique_ptr<TFImpresionCuponDePagoInqGenerico> ArmarCuponDePago(Conexion &c, TAlquiler &alquiler,
                                                                    DatosCupon *datos, bool imprimirObservaciones)
{
    // The next payment as the payment entry proposes it, composed without
    // showing anything. It is never stored: what a stored payment would
    // exclude from its print (lines marked so, balances of partial
    // payments) does not exist yet.
    TFDMPagoAlquiler dm(ContextoDeTrabajo::Actual(), &c);
    // The contract has to be set before the proposal is asked for. The proposal also leaves the
    // payment's lines and header in dm, which the steps below read, so dm must live until the
    // coupon is filled.
    dm.SetAlquiler(&alquiler);
    const TFDMPagoAlquiler::PropuestaDePago p = dm.ProponerPagoNuevo(Reloj::Hoy());
    QString numero;
    // Contracts with electronic invoicing get no proposed number: numero stays empty, in the
    // coupon as well as in datos.
    if (!alquiler.facturacionElectronicaInq) {
        // Only read: the counter moves when a payment is posted.
        Transaccion t(c);
        numero = dm.ArmarNumeroRecibo();
    }
    if (datos) {
        datos->numRecibo = numero;
        datos->nroPago = p.nroPago;
        datos->mes = p.mes;
        datos->anio = p.anio;
        datos->total = p.total;
    }

    auto cupon = std::make_unique<TFImpresionCuponDePagoInqGenerico>(&c);
    const TPersona &inq = alquiler.Inquilino;
    cupon->SetEncabezado(inq.Nombre, inq.Direccion, p.fechaPago, NombreLocalidad(inq.idLocalidad, &c), inq.CUIT,
                         QString(), numero);
    cupon->SetFechaVto(alquiler.GetFechaProxVto());
    const Importe monto = p.total;
    const QString moneda = NombreMoneda(alquiler.GetIdMoneda(), &c);
    cupon->SetDatosPago(moneda + QLatin1Char(' ') + ImporteEnLetras(monto) + QStringLiteral(" . _____"),
                        QStringLiteral("ALQUILER"), TextosDelPeriodoDelPago(p.nroPago, 0, p.mes, p.anio, 0, 0).periodo,
                        alquiler.GetNombrePropietario());
    cupon->SetTotalRecibo(monto);
    // Its rows in cents, adding up to its total as the payment's receipt will.
    const CifrasDeUnPago centavos = dm.CifrasEnCentavos(p.nroPago, 0, Importe(), p.total);
    // Placed after SetEncabezado, whose letterhead it may replace, and before the Agregar calls,
    // whose rows it would clear. The rent text comes from the same cents figures as the rows.
    cupon->SetDetalle(dm, alquiler, p.nroPagoActual, p.mes, p.anio, FormatearImporte(centavos.alquiler, 2), centavos);
    // The engine's late fee decides whether the row exists, but the figure printed is the one in
    // cents, to stay consistent with the total.
    if (dm.GetMontoMora() > Importe())
        cupon->AgregarMora(centavos.mora);
    // The voucher dataset is read only if it has been opened.
    if (ParametrosEmpresa.permiteGastoFijoPorcetaje && dm.qComprobantes.Abierto())
        cupon->AgregarComprobantesAEntregar(dm.qComprobantes);
    const QString obs = LeerTexto(dm.qPagoEnc.Valor("obs")).trimmed();
    if (imprimirObservaciones && !obs.isEmpty())
        cupon->AgregarObservacion(obs);
    // Comes last because the rows are fixed from here on.
    cupon->Componer();
    return cupon;
}

void ImprimirCuponDePago(QWidget *padre, Conexion *c, TAlquiler &alquiler)
{
    // Errors in building or previewing the coupon end here as a message to the user, so the caller
    // gets no sign of them.
    try {
        DatosCupon d;
        auto cupon = ArmarCuponDePago(ConexionDeTrabajo(c), alquiler, &d);
        cupon->Previsualizar(QStringLiteral("CuponPagoInquilino_") + NombreMes(d.mes) + QLatin1Char('_') +
                                 QString::number(d.anio),
                             padre);
    } catch (const std::exception &e) {
        MostrarErrorInesperado(QStringLiteral("imprimir el cupón de pago"), e);
    }
}

QString EnviarCuponDePagoPorMail(QWidget *padre, Conexion *conexion, TAlquiler &alquiler)
{
    // Checked first, so that no coupon is built and no PDF written when mail cannot be sent.
    if (!ExigirEnvioPorMail())
        return {};
    Conexion &c = ConexionDeTrabajo(conexion);
    QString ruta;
    DatosCupon d;
    try {
        auto cupon = ArmarCuponDePago(c, alquiler, &d);
        // A folder that cannot be created is thrown as an error so that it reaches the same
        // message and empty result as a failure in building the coupon or writing the PDF.
        if (!Carpetas::Asegurar(CarpetaRecibos()))
            throw ErrorArchivo(QStringLiteral("No se pudo crear la carpeta ") + CarpetaRecibos());
        // The number is blank for contracts with electronic invoicing, so the name then ends in an
        // underscore before it is cleaned. The last argument is a plain name given as an
        // alternative.
        const QString nombre = Carpetas::NombreArchivoLimpio(
            QStringLiteral("CuponPagoInquilino_") + NombreMes(d.mes) + QLatin1Char('_') + QString::number(d.anio) +
                QLatin1Char('_') + d.numRecibo.trimmed(),
            QStringLiteral("CuponPagoInquilino"));
        ruta = Carpetas::RutaSegura(CarpetaRecibos(), nombre + QStringLiteral(".pdf"));
        cupon->GuardarPdf(ruta);
    } catch (const std::exception &error) {
        MostrarErrorInesperado(QStringLiteral("enviar el cupón de pago por mail"), error);
        return {};
    }
    const QString mes = NombreMes(d.mes);
    const QString anio = QString::number(d.anio);
    const QString nombreEmpresa = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString mailEmpresa = EmpresaActual ? EmpresaActual->email : QString();
    TFSendMail mail(padre);
    mail.SetConexion(&c);
    mail.SetDatos(alquiler.Inquilino.email.trimmed(),
                  nombreEmpresa + QStringLiteral(" | Cupón de pago alquiler ") + mes + QLatin1Char(' ') + anio,
                  {QStringLiteral("Estimado/a,"),
                   QStringLiteral("Le enviamos como documento adjunto el cupón de pago correspondiente a : "), QString(),
                   QStringLiteral("Señor/a : ") + CortadoParaCorreo(alquiler.Inquilino.Nombre),
                   QStringLiteral("Inmueble : ") + CortadoParaCorreo(alquiler.GetDescripcionInmueble()),
                   QStringLiteral("Mes : ") + mes, QStringLiteral("Año : ") + anio, QString(), QString(),
                   QStringLiteral("Por favor, si desea escribirnos enviar mails a : ") + mailEmpresa});
    mail.SetTitulo(QStringLiteral("Enviar cupón de pago por mail"));
    mail.SetTipoEnvio(6);
    // The attachment is the file written above, so the PDF must exist before the mail window
    // opens.
    mail.AdjuntarArchivo(ruta);
    mail.SetMensajeExito(QStringLiteral("Se envió correctamente el cupón de pago por mail."));
    Modal::Ejecutar(mail);
    // The path tells that the PDF was written, not that the mail went out: the outcome of the mail
    // window is not looked at, and the file is not removed here.
    return ruta;
}
