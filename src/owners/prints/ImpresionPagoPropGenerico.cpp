/*
 * Builds a receipt for an owner as a set of named report elements and fills it from a stored
 * payment or a free text. The constructor places the elements. CargarPago or SetDetalleLibre then
 * gathers the rows, and publicarFilas keeps an unrounded copy and hands the detail band a version
 * in cents. SetTotales rounds again from that copy towards the printed total, so it belongs after
 * the rows are loaded. CargarPago also stores whether fees print as zero, which SetTotales and
 * SetMontoEnLetras read later. The row texts and the rounding are free functions that need no
 * receipt object.
 */
#include "owners/prints/ImpresionPagoPropGenerico.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "collections/rules/ReglasDeCobro.h"
#include "owners/engine/DMPagoAPropietario.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/kit/ImpresionGenericaFormatos.h"

// ---------------------------------------------------------------- row texts

QString DiasProporcionales(const TAlquiler &alquiler, const DatosDeCobro &datos, int nroPago, int mes, int anio)
{
    // The month the rescission takes effect in is prorated to its day too.
    const int dias =
        DiasCobradosDelMes(nroPago, alquiler.fecha, VenceEnMes(mes, anio, alquiler) ? alquiler.FechaFinContrato(true)
                                                                                   : QDate(),
                           datos.nroPagoRescision, datos.fechaRescision);
    // The trailing space lets the caller put the period straight after it: 17 days give "17 días
    // de ", and zero days add nothing to the row.
    return dias > 0 ? QString("%1 días de ").arg(dias) : QString();
}

QString DescripcionNroPago(int nroPago, int duracion)
{
    if (duracion == 0)
        return QString(" [ pago %1 ] ").arg(nroPago);
    return QString(" [ pago %1 / %2 ] ").arg(nroPago).arg(duracion);
}

// ------------------------------------------------------------------ layout

TFImpresionPagoPropGenerico::TFImpresionPagoPropGenerico()
{
    // The elements must exist before the agency's settings are applied, because those look them up
    // by name.
    construir();
    AplicarAjustesDeAgencia();
}

// Places the three bands in order: heading, detail row, totals. Most setters dereference
// Elemento(name) without a null check, so renaming or removing an element here means changing its
// users too.
void TFImpresionPagoPropGenerico::construir()
{
    QRImpresionPagoInq.titulo = QStringLiteral("Recibo de honorarios");
    Banda &t = QRBand1;
    // Whatever the band already held is dropped, so the heading consists of just the elements
    // added below.
    t.elementos.clear();
    t.alto = 76;
    // Starts hidden with a null image; CargarLogo shows it once a logo has been read.
    t.Imagen({0, 0, 45, 22}, QImage()).Nombre("QRILogo").Visible(false);
    t.Etiqueta({75, 0, 40, 8}, "Recibo").Nombre("QRLRecibo").Centro().Puntos(16).Negrita();
    t.Recuadro({89, 9, 12, 12}).Nombre("QRSX");
    t.Etiqueta({89, 9, 12, 12}, "X").Nombre("QRLX").Centro().Puntos(22).Negrita();
    t.Etiqueta({70, 22, 50, 4}, "No válido como factura").Nombre("QRLNoValido").Centro().Puntos(7);
    t.Etiqueta({130, 0, 15, 5}, "Fecha").Nombre("QRLTituloFecha").Negrita();
    t.Etiqueta({146, 0, 44, 5}, QString()).Nombre("QRLFecha");
    t.Etiqueta({130, 7, 60, 6}, QString()).Nombre("QRLEmpresa").Negrita().Cursiva().Puntos(11);
    t.Etiqueta({130, 13, 60, 5}, QString()).Nombre("QRLTel");
    t.Linea({0, 27}, {kAncho, 27});
    t.Etiqueta({0, 30, 26, 5}, "Señor:").Negrita();
    t.Etiqueta({0, 35, 26, 5}, "Domicilio:").Negrita();
    t.Etiqueta({0, 40, 26, 5}, "Localidad:").Negrita();
    t.Etiqueta({0, 45, 26, 5}, "Cuit:").Negrita();
    // These pointers go into inherited members, so code can reach the labels without a lookup by
    // name.
    QRLSenior = &t.Etiqueta({27, 30, 163, 5}, QString()).Nombre("QRLSenior");
    QRLDomicilio = &t.Etiqueta({27, 35, 163, 5}, QString()).Nombre("QRLDomicilio");
    QRLLocalidad = &t.Etiqueta({27, 40, 163, 5}, QString()).Nombre("QRLLocalidad");
    QRLCuit = &t.Etiqueta({27, 45, 50, 5}, QString()).Nombre("QRLCuit");
    t.Etiqueta({80, 45, 28, 5}, "Categoría IVA:").Nombre("QRLTituloIVA").Negrita();
    t.Etiqueta({108, 45, 82, 5}, QString()).Nombre("QRLIVA");
    // The base's date boxes are never printed by this layout.
    QRLDia = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLDia").Visible(false);
    QRLMes = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLMes").Visible(false);
    QRLAnio = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLAnio").Visible(false);
    t.Etiqueta({0, 52, 45, 5}, "Recibi(mos) la suma de :").Nombre("QRLTituloSuma").Negrita();
    t.Etiqueta({46, 52, 144, 5}, QString()).Nombre("QRLMontoEnLetras");
    t.Etiqueta({0, 59, kAncho, 5}, "En concepto de honorarios por administración de los siguientes alquileres:")
        .Nombre("QRLabel13");
    t.Linea({0, 66}, {kAncho, 66});
    t.Etiqueta({0, 67, 90, 5}, "INMUEBLE").Nombre("QRLTituloInmueble").Negrita();
    t.Etiqueta({92, 67, 62, 5}, "PERIODO").Nombre("QRLTituloPeriodo").Negrita();
    t.Etiqueta({163, 67, 27, 5}, "IMPORTE").Nombre("QRLTituloImporte").Negrita().Derecha();
    t.Linea({0, 73}, {kAncho, 73});

    Banda &d = QRImpresionPagoInq.Detalle();
    d.alto = 7;
    // The field names given to this band must match those PublicarFilasRecibo compares; an unknown
    // name yields an empty value, not an error.
    d.MemoCampo({0, 1, 90, 5}, "inmueble").Nombre("QRDBInmueble");
    d.MemoCampo({92, 1, 62, 5}, "periodo").Nombre("QRDBPeriodo");
    d.Campo({155, 1, 8, 5}, "ABSAPago").Nombre("QRDBABSA").Centro();
    d.Campo({163, 1, 27, 5}, "importe", FormatearDineroOVacio).Nombre("QRDBImporte").Derecha();
    d.Linea({0, 6.5}, {kAncho, 6.5}).Grosor(0.1);

    Banda &p = QRBand3;
    p.elementos.clear();
    p.alto = 42;
    // Hidden until publicarEnCentavos finds a row with the marker that this line explains.
    p.Etiqueta({0, 0, 80, 5}, "(*) Se entrega ABSA Pago").Nombre("QLABSAPago").Puntos(8).Visible(false);
    p.Etiqueta({0, 7, 30, 5}, "TOTALES:").Nombre("QRLTotales").Negrita();
    p.Etiqueta({0, 13, 25, 5}, "Total $").Nombre("QRLTituloTotal");
    p.Etiqueta({26, 13, 30, 5}, QString()).Nombre("QLTotal").Derecha();
    p.Etiqueta({0, 19, 25, 5}, "Honorarios").Nombre("QRLTituloHonorarios");
    p.Etiqueta({26, 19, 30, 5}, QString()).Nombre("QLHonorarios").Derecha();
    p.Etiqueta({0, 25, 25, 5}, "Pagado al prop").Nombre("QRLTituloPagado");
    p.Etiqueta({26, 25, 30, 5}, QString()).Nombre("QLPagadoAlProp").Derecha();
    // QRLTituloTOTAL and QRLTituloTotal are two elements whose names differ only in case;
    // AplicarAjustesDeAgencia relabels both.
    p.Etiqueta({110, 9, 30, 9}, "TOTAL").Nombre("QRLTituloTOTAL").Puntos(14).Negrita();
    QRLTotal = &p.Etiqueta({140, 9, 50, 9}, QString()).Nombre("QRLTotal").Puntos(14).Negrita().Derecha();
    p.Linea({120, 34}, {kAncho, 34}).Trazo(Qt::DotLine);
    p.Etiqueta({120, 35, 70, 5}, "Firma y aclaración").Nombre("QRLFirma").Centro();
    // Comes last because publishing looks up QLABSAPago, created just above. The list is still
    // empty, so the report starts with a source of zero rows.
    publicarFilas();
}

// Names without an element are skipped. Hidden elements stay in the report, so setters that write
// their text later still find them. Nothing in this class shows them again.
void TFImpresionPagoPropGenerico::ocultar(const QStringList &nombres)
{
    for (const QString &n : nombres)
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento(n))
            e->Visible(false);
}

void TFImpresionPagoPropGenerico::encabezadoAgencia()
{
    // Without a current agency both texts are set to empty strings.
    const QString nombre = EmpresaActual ? EmpresaActual->Nombre : QString();
    const QString telefonos = EmpresaActual ? EmpresaActual->telefonos : QString();
    QRImpresionPagoInq.Elemento("QRLEmpresa")->texto = nombre;
    QRImpresionPagoInq.Elemento("QRLTel")->texto = ConRotulo(QStringLiteral("Tel: "), telefonos);
}

bool PublicarFilasRecibo(Informe &informe, const QList<FilaReciboPropietario> &filas)
{
    // The source keeps a reference to the list but takes the row count now. A list that changes
    // length has to be published again, or filas.at would be asked for rows that are gone.
    informe.SetFuente(int(filas.size()), [&filas](int fila, const QString &campo) -> QVariant {
        const FilaReciboPropietario &f = filas.at(fila);
        if (campo == QLatin1String("inmueble"))
            return f.inmueble;
        if (campo == QLatin1String("periodo"))
            return f.periodo;
        if (campo == QLatin1String("ABSAPago"))
            return f.absa;
        if (campo == QLatin1String("importe"))
            return f.conImporte ? QVariant::fromValue(f.importe) : QVariant();
        return {};
    });
    for (const FilaReciboPropietario &f : filas)
        if (!f.absa.isEmpty())
            return true;
    return false;
}

FilaReciboPropietario FilaComplemento(const Importe &complemento)
{
    return {QString(), QStringLiteral("Complemento por tope facturable"), QString(), complemento, true};
}

QList<FilaReciboPropietario> FilasDetalleLibre(const QString &texto, const Importe &importe,
                                               const Importe &complemento)
{
    QList<FilaReciboPropietario> filas;
    // Cuts at fixed positions, not at word ends: 150 characters give pieces of 70, 70 and 10.
    for (int i = 0; i < texto.size(); i += 70) {
        const QString pieza = texto.mid(i, 70);
        if (pieza.trimmed().isEmpty())
            continue;
        // Tests the rows added so far, not the position in the text. If the first 70 characters
        // are blank, the amount goes on the next piece that has text.
        const bool primera = filas.isEmpty();
        filas.append({pieza, QString(), QString(), primera ? importe : Importe(), primera});
    }
    if (complemento > Importe())
        filas.append(FilaComplemento(complemento));
    return filas;
}

void TFImpresionPagoPropGenerico::publicarFilas()
{
    // Keeps the amounts as read, because m_filas is overwritten with cents in the next step and
    // SetTotales needs the originals to round again.
    m_filasSinRedondear = m_filas;
    publicarEnCentavos(std::nullopt);
}

void TFImpresionPagoPropGenerico::publicarEnCentavos(const std::optional<Importe> &total)
{
    // Rounding starts from the unrounded rows each time, so repeated calls do not pile up rounding
    // differences. Assigning to the same member also keeps the reference held by the report's
    // source valid.
    m_filas = FilasEnCentavos(m_filasSinRedondear, total);
    // Publishing returns whether a row is marked, which decides whether the explanatory line
    // prints. It is set both ways, so reloading without marked rows hides it again.
    QRImpresionPagoInq.Elemento("QLABSAPago")->Visible(PublicarFilasRecibo(QRImpresionPagoInq, m_filas));
}

Importe SumaFilasRecibo(const QList<FilaReciboPropietario> &filas)
{
    Importe total;
    for (const FilaReciboPropietario &f : filas)
        if (f.conImporte)
            total += f.importe;
    return total;
}

std::vector<Importe> ImportesEnCentavos(const std::vector<Importe> &montos, const std::optional<Importe> &total)
{
    // A total further than a cent from the amounts' sum is not theirs to
    // reach by rounding.
    Importe suma;
    for (const Importe &m : montos)
        suma += m;
    // The limit is strict. Amounts adding up to 100.004 accept a total of 100.01, which is 0.006
    // away, but not 100.02, which is 0.016 away; in that case they are rounded to their own sum.
    const bool suyo = total && (*total - suma).Abs() < Importe::DesdeTexto(QStringLiteral("0.01"));
    return RedondearConSuma(montos, 2, suyo ? total : std::nullopt);
}

QList<FilaReciboPropietario> FilasEnCentavos(const QList<FilaReciboPropietario> &filas,
                                             const std::optional<Importe> &total)
{
    std::vector<Importe> montos;
    for (const FilaReciboPropietario &f : filas)
        if (f.conImporte)
            montos.push_back(f.importe);
    const std::vector<Importe> centavos = ImportesEnCentavos(montos, total);
    QList<FilaReciboPropietario> r = filas;
    // k advances only on rows with an amount, using the same test and order as the loop that
    // collected them. With a rent, a text row and an expense, the rent takes centavos 0 and the
    // expense centavos 1.
    size_t k = 0;
    for (FilaReciboPropietario &f : r)
        if (f.conImporte)
            f.importe = centavos.at(k++);
    return r;
}

Importe TFImpresionPagoPropGenerico::TotalFilas() const
{
    // Adds the rows as printed, in cents, not as read.
    return SumaFilasRecibo(m_filas);
}

void TFImpresionPagoPropGenerico::CargarPago(int idPago, bool sinHonorarios, Conexion *conexion)
{
    // Set before anything else here, since SetTotales and SetMontoEnLetras depend on it; calling
    // them earlier would use the previous value.
    m_sinHonorarios = sinHonorarios;
    m_filas.clear();
    encabezadoAgencia();
    Conexion &c = ConexionDeTrabajo(conexion);
    TDMPagoAPropietario dm(ContextoDeTrabajo::Actual(), &c);
    dm.AbrirEncabezado(idPago);
    dm.AbrirAlquileres(idPago);
    dm.AbrirDeducciones(idPago);
    ContratosDeRentas contratos(c, ContextoDeTrabajo::Actual());
    for (const FilaRentaPropietario &renta : dm.Alquileres()) {
        const PagoInquilino &pago = renta.pago;
        const ContratoDeRenta &contrato = contratos.Contrato(pago.idAlquiler);
        const TAlquiler &a = contrato.alquiler;
        FilaReciboPropietario fila;
        fila.inmueble = a.Inmueble.GetDireccionCompleta();
        // The period column is assembled from left to right: prorated days, the month or range of
        // months, the payment number, and further down the positive expenses. A payment that is
        // not a range passes 0 as its end month and year.
        fila.periodo = DiasProporcionales(a, contrato.datos, pago.nroPago, pago.nroMesPagado, pago.anioPagado) +
                       DescripcionPeriodo(pago.nroMesPagado, pago.EsRango() ? pago.nroMesPagadoHasta : 0,
                                          pago.anioPagado, pago.EsRango() ? pago.anioPagadoHasta : 0) +
                       DescripcionNroPago(pago.nroPago, a.duracionContrato);
        // The expenses transferred to the owner with the rent: positive ones
        // are named in the period, negative ones get rows of their own.
        QString gastos;
        QList<FilaReciboPropietario> negativos;
        Importe sumaNegativos;
        for (const LineaPagoInquilino &l : pago.lineas) {
            // The marker is set before the filter below, which skips lines handed over to the
            // owner. Such a line marks the rent but adds no text or amount.
            if (l.Clase() == QLatin1Char('A') && l.entregaPagoAlProp)
                fila.absa = QStringLiteral("(*)");
            // Only typed lines that are transferred, not handed over as vouchers, and of a class
            // other than F or B reach the receipt.
            if (!l.TieneTipo() || l.entregaPagoAlProp || !l.trasladaMontoAFactura || l.Clase() == QLatin1Char('F') ||
                l.Clase() == QLatin1Char('B'))
                continue;
            // A line of exactly zero matches neither branch and leaves no trace on the receipt.
            if (l.monto > Importe())
                gastos += " + " + l.descripcion + " ( " + FormatearDinero(l.monto) + " ) ";
            else if (l.monto < Importe()) {
                negativos.append({QString(), l.descripcion, QString(), l.monto, true});
                sumaNegativos += l.monto;
            }
        }
        fila.periodo += gastos;
        // The rent up to the month's cap (the fee base) with its positive
        // expenses; the rent above the cap on a row of its own.
        const RentaEnRecibo partes =
            PartesDeRentaEnRecibo(renta.renta, pago, a, contrato.datos, dm.FacturaDeLiquidacion());
        // The negative expenses get rows of their own below, so they are added back here to avoid
        // deducting them twice. With 950 up to the cap and an expense of -50, the rent prints 1000
        // and the next row -50, which again gives 950.
        fila.importe = partes.hastaTope - sumaNegativos;
        // The order matters to the reader: the rent, its negative expenses, then its complement,
        // before the next rent begins.
        m_filas.append(fila);
        m_filas.append(negativos);
        if (partes.sobreTope > Importe())
            m_filas.append(FilaComplemento(partes.sobreTope));
    }
    // Item lines follow after the last rent and keep the sign they were stored with.
    for (const ItemPagoPropietario &i : dm.Deducciones())
        m_filas.append({QString(), i.descripcion, QString(), i.monto, true});
    publicarFilas();
}

void TFImpresionPagoPropGenerico::SetDetalleLibre(const QString &texto, const Importe &importe,
                                                  const Importe &complemento)
{
    encabezadoAgencia();
    m_filas.clear();
    // A free text has no period or marker, so those columns give way to it. They stay hidden for
    // this object, which makes it unsuitable for loading a stored payment afterwards.
    ocultar({"QRDBPeriodo", "QRDBABSA", "QRLTituloPeriodo"});
    // The text takes over the period's space: that column starts at 92 and is 62 wide, so it ends
    // at 154.
    if (ElementoInforme *e = QRImpresionPagoInq.Elemento("QRDBInmueble"))
        e->rect.setWidth(154);
    m_filas = FilasDetalleLibre(texto, importe, complemento);
    publicarFilas();
}

void TFImpresionPagoPropGenerico::SetTotales(const CifrasPagoPropietario &cifras)
{
    // In cents: the total less the fees printed is what was paid, and the
    // rows above add up to the total.
    const CifrasPagoPropietario c = CifrasEnCentavos(cifras);
    // Uses the rounded total, not the one received, so the rows aim at the figure actually
    // printed. Rows a cent or more away from it keep their own sum.
    publicarEnCentavos(c.total);
    QRImpresionPagoInq.Elemento("QLTotal")->texto = FormatearImporte(c.total, 2);
    // Only the printed fee becomes zero; the total and the amount paid still come from the figures
    // received.
    QRImpresionPagoInq.Elemento("QLHonorarios")->texto =
        m_sinHonorarios ? FormatearDinero(Importe()) : FormatearImporte(c.honorarios, 2);
    QRImpresionPagoInq.Elemento("QLPagadoAlProp")->texto = FormatearImporte(c.pagar, 2);
    // The large TOTAL shows the amount paid to the owner, the same figure as QLPagadoAlProp, and
    // not the total before fees in QLTotal.
    QRLTotal->texto = FormatearImporte(c.pagar, 2);
}

void TFImpresionPagoPropGenerico::SetEncabezado(const QString &senior, const QString &domicilio, const QDate &fecha,
                                                const QString &localidad, const QString &cuit,
                                                const QString &idCondIva, const QString &numRecibo)
{
    TFImpresionPagoPropBase::SetEncabezado(senior, domicilio, fecha, localidad, cuit, idCondIva, numRecibo);
    // Gives a two-digit year, 24 for 2024. An invalid date has year 0 and would print -2000, hence
    // the check. The box is hidden in this layout.
    if (fecha.isValid())
        QRLAnio->texto = QString::number(fecha.year() - 2000);
    QRImpresionPagoInq.Elemento("QRLIVA")->texto = DescripcionCondicionIva(idCondIva);
    QRImpresionPagoInq.Elemento("QRLFecha")->texto = FormatearFecha(fecha);
    CargarLogo();
}

void TFImpresionPagoPropGenerico::SetMontoEnLetras(const QString &texto)
{
    // With fees printed as zero the words received are ignored, so this belongs after CargarPago.
    QRImpresionPagoInq.Elemento("QRLMontoEnLetras")->texto = m_sinHonorarios ? QStringLiteral("cero.")
                                                                             : QStringLiteral("Pesos ") + texto;
}

void TFImpresionPagoPropGenerico::ConfigurarSegunCondicionIva(const QString &idCondIva, Conexion *conexion)
{
    // Spaces and letter case are ignored; for other VAT conditions the query is not run and the
    // layout stays as it is.
    if (idCondIva.trimmed().toUpper() != QLatin1String("NC"))
        return;
    const QVariant imprime = ConexionDeTrabajo(conexion).Escalar(
        "SELECT imprimeHonorarios FROM ConfiguracionIVA WHERE idEmpresa = :idEmpresa AND idCondIva = 'NC'",
        {{"idEmpresa", EmpresaDeTrabajo()}});
    // The fallback is true, so the agency has to turn fee printing off explicitly for the amounts
    // to disappear.
    if (LeerBooleano(imprime, true))
        return;
    QRImpresionPagoInq.Elemento("QRLabel13")->texto = QStringLiteral("Detalle de Inmuebles liquidados:");
    // Hides the printed amounts only; the rows keep theirs, so TotalFilas still returns their sum.
    ocultar({"QRLTituloSuma", "QRLMontoEnLetras", "QRLTituloImporte", "QRDBImporte", "QRLTituloTotal", "QLTotal",
             "QRLTituloHonorarios", "QLHonorarios", "QRLTituloPagado", "QLPagadoAlProp", "QRLTituloIVA", "QRLIVA"});
}

void TFImpresionPagoPropGenerico::CargarLogo()
{
    QImage logo;
    if (EmpresaActual)
        logo = LeerLogoComprobante(EmpresaActual->rutaLogo, EmpresaActual->rutaLogoWeb);
    ElementoInforme *e = QRImpresionPagoInq.Elemento("QRILogo");
    e->imagen = logo;
    // Visibility follows the image both ways: a missing agency or an unreadable logo leaves the
    // space blank.
    e->Visible(!logo.isNull());
}

void TFImpresionPagoPropGenerico::AplicarAjustesDeAgencia()
{
    // Trimming serves only to detect a blank setting; a label with content is printed exactly as
    // configured. A blank one leaves the standard layout untouched.
    const QString etiqueta = ParametrosEmpresa.etiquetaTotalRecibo.trimmed();
    if (etiqueta.isEmpty())
        return;
    QRImpresionPagoInq.Elemento("QRLTituloTotal")->texto = ParametrosEmpresa.etiquetaTotalRecibo;
    QRImpresionPagoInq.Elemento("QRLTituloTOTAL")->texto = ParametrosEmpresa.etiquetaTotalRecibo;
    ocultar({"QRLTituloIVA", "QRLIVA", "QRLTituloSuma", "QRLMontoEnLetras", "QRLabel13"});
}
