/*
 * Builds two owner receipts that carry the agency's letterhead, and chooses the receipt class that
 * matches a layout name. Each constructor lays out bands of named elements with the variable texts
 * blank. Llenar then gathers the payment into rows in memory, has them rounded to cents against
 * the amount paid, and writes the results into the elements, mostly by name. Those names tie
 * construir to Llenar, so a change on one side needs the same change on the other.
 * CrearReciboPropietario creates and fills a receipt in one step, so its caller gets it complete.
 */
#include "owners/prints/ImpresionPagoPropMembrete.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "owners/engine/PagosDeInquilinos.h"
#include "owners/prints/ImpresionPagoPropDoble.h"
#include "plataforma/Conexion.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ClassAlquiler.h"
#include "shell/kit/ImpresionGenericaFormatos.h"

namespace {
// The agency's own heading (name, address and phones, town, CUIT) and logo.
void Membrete(Banda &t, double x, double y, const QString &s)
{
    // The suffix s is added to each element name so that the heading can be drawn twice on one
    // band. The grid receipt passes "" for its upper copy and "_2" for the lower one.
    const EncabezadoComprobante e = EncabezadoEmpresaActual();
    // A blank logo path skips the read and leaves a null image, which hides the picture below and
    // moves the text.
    const QImage logo = e.rutaLogo.trimmed().isEmpty() ? QImage() : LeerLogoComprobante(e.rutaLogo, e.rutaLogoWeb);
    t.Imagen({0, y, 38, 20}, logo).Nombre("QRILogo" + s).Visible(!logo.isNull());
    // With a logo the text starts at x, which both callers give as 40, just past the 38 wide
    // picture. Without one it starts at the left margin.
    const double xl = logo.isNull() ? 0 : x;
    t.Etiqueta({xl, y, 80, 6}, e.nombre).Nombre("QRLEmpresa" + s).Negrita().Puntos(12);
    t.Etiqueta({xl, y + 6, 80, 4}, e.lineaA).Nombre("QRLDatosEmpresaA" + s).Puntos(7);
    t.Etiqueta({xl, y + 10, 80, 4}, e.lineaB).Nombre("QRLDatosEmpresaB" + s).Puntos(7);
    // An agency with no CUIT gets an empty line instead of a label with nothing after it.
    t.Etiqueta({xl, y + 14, 80, 4}, e.cuit.trimmed().isEmpty() ? QString() : "C.U.I.T : " + e.cuit)
        .Nombre("QRLCuitEmpresa" + s)
        .Puntos(7);
}

Importe Suma(const QList<FilaGrillaFG> &filas)
{
    // An empty list returns a default Importe, the same value the code below uses as zero in its
    // sign tests.
    Importe s;
    for (const FilaGrillaFG &f : filas)
        s += f.importe;
    return s;
}
}

// ====================================================================== FF

TFImpresionPagoPropFF::TFImpresionPagoPropFF()
{
    construir();
}

// Clears the header and total bands before drawing, then points the QRL members at the new
// elements. It must run before Llenar, which uses both the pointers and the names.
void TFImpresionPagoPropFF::construir()
{
    QRImpresionPagoInq.titulo = QStringLiteral("Recibo");
    Banda &t = QRBand1;
    t.elementos.clear();
    t.alto = 78;
    Membrete(t, 40, 0, QString());
    t.Recuadro({96, 0, 14, 14}).Nombre("QRSLetra");
    t.Etiqueta({96, 0, 14, 14}, "X").Nombre("QRLetraRecibo").Centro().Negrita().Puntos(22);
    t.Etiqueta({80, 15, 46, 5}, "DOCUMENTO NO VALIDO COMO FACTURA").Nombre("QRLeyendaRecibo").Centro().Puntos(5);
    t.Etiqueta({125, 0, 40, 8}, "Recibo").Nombre("QRLTituloRecibo").Negrita().Puntos(16);
    t.Etiqueta({125, 9, 8, 5}, "N°").Negrita();
    t.Etiqueta({133, 9, 57, 5}, QString()).Nombre("QRLNroRecibo");
    t.Etiqueta({150, 15, 14, 5}, "Fecha:").Negrita();
    t.Etiqueta({164, 15, 26, 5}, QString()).Nombre("QRLFecha");
    t.Linea({0, 22}, {kAncho, 22});
    t.Etiqueta({0, 24, 22, 5}, "Señor/es:").Negrita();
    t.Etiqueta({0, 29, 22, 5}, "Domicilio:").Negrita();
    t.Etiqueta({0, 34, 22, 5}, "Localidad:").Negrita();
    t.Etiqueta({95, 34, 20, 5}, "Provincia:").Negrita();
    t.Etiqueta({0, 39, 22, 5}, "Cuit:").Negrita();
    t.Etiqueta({95, 39, 20, 5}, "I.V.A.:").Negrita();
    QRLSenior = &t.Etiqueta({22, 24, 168, 5}, QString()).Nombre("QRLSenior");
    QRLDomicilio = &t.Etiqueta({22, 29, 168, 5}, QString()).Nombre("QRLDomicilio");
    QRLLocalidad = &t.Etiqueta({22, 34, 72, 5}, QString()).Nombre("QRLLocalidad");
    t.Etiqueta({115, 34, 75, 5}, QString()).Nombre("QRLProvincia");
    QRLCuit = &t.Etiqueta({22, 39, 72, 5}, QString()).Nombre("QRLCuit");
    t.Etiqueta({115, 39, 75, 5}, QString()).Nombre("QRLIVA");
    // The date on this layout is printed by QRLFecha. These three stay hidden, but the members
    // still need an element to point at.
    QRLDia = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLDia").Visible(false);
    QRLMes = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLMes").Visible(false);
    QRLAnio = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLAnio").Visible(false);
    // Blanks filled in by hand.
    t.Etiqueta({0, 45, 40, 5}, "Condiciones de Venta:").Negrita();
    t.Recuadro({42, 45.5, 4, 4});
    t.Etiqueta({47, 45, 20, 5}, "Contado");
    t.Recuadro({70, 45.5, 4, 4});
    t.Etiqueta({75, 45, 35, 5}, "Cuenta Corriente");
    t.Etiqueta({0, 50, 40, 5}, "Condiciones de pago:").Negrita();
    t.Linea({40, 54}, {105, 54}).Trazo(Qt::DotLine);
    t.Etiqueta({110, 50, 16, 5}, "Remito:").Negrita();
    t.Linea({126, 54}, {kAncho, 54}).Trazo(Qt::DotLine);
    t.Linea({0, 56}, {kAncho, 56});
    t.Etiqueta({0, 58, 50, 5}, "Recibí la cantidad de pesos").Negrita();
    t.Etiqueta({50, 58, 140, 5}, QString()).Nombre("QRLMontoEnLetras").Puntos(8);
    // Starts hidden; publicarFilas decides on each publication whether this legend is shown.
    t.Etiqueta({0, 64, 90, 4}, "(*) Se entrega ABSA Pago").Nombre("QLABSAPago").Puntos(7).Visible(false);
    t.Linea({0, 69}, {kAncho, 69});
    t.Etiqueta({0, 70, 85, 5}, "INMUEBLE").Negrita();
    t.Etiqueta({87, 70, 68, 5}, "PERIODO").Nombre("QRLTituloPeriodo").Negrita();
    t.Etiqueta({163, 70, 27, 5}, "IMPORTE").Negrita().Derecha();
    t.Linea({0, 76}, {kAncho, 76});

    // The strings given to MemoCampo and Campo are field names, not texts: the band prints one
    // line per published row and takes its values from those fields.
    Banda &d = QRImpresionPagoInq.Detalle();
    d.alto = 5;
    d.MemoCampo({0, 0.5, 85, 4}, "inmueble").Nombre("QRDBInmueble").Puntos(8);
    d.MemoCampo({87, 0.5, 68, 4}, "periodo").Nombre("QRDBPeriodo").Puntos(8);
    d.Campo({156, 0.5, 7, 4}, "ABSAPago").Nombre("QRDBABSA").Puntos(8);
    d.Campo({163, 0.5, 27, 4}, "importe", FormatearDineroOVacio).Nombre("QRDBImporte").Derecha().Puntos(8);

    Banda &p = QRBand3;
    p.elementos.clear();
    p.alto = 20;
    p.Linea({0, 0.5}, {kAncho, 0.5});
    p.Etiqueta({110, 2, 25, 7}, "TOTAL").Nombre("QRLTituloTotal").Negrita().Puntos(14);
    QRLTotal = &p.Etiqueta({135, 2, 55, 7}, QString()).Nombre("QRLTotal").Negrita().Puntos(14).Derecha();
    p.Etiqueta({0, 11, 22, 5}, "Son pesos:").Negrita();
    p.Etiqueta({22, 11, 168, 5}, QString()).Nombre("QRLSonPesos").Puntos(8);
    // There are no rows yet, so this publishes an empty list. It has to come after QLABSAPago is
    // created, because publicarFilas uses that element without testing for null.
    publicarFilas();
}

void TFImpresionPagoPropFF::publicarFilas(const std::optional<Importe> &total)
{
    // The rounded rows replace the ones in memory, so Filas, TotalFilas and the printed detail all
    // show the same amounts.
    m_filas = FilasEnCentavos(m_filas, total);
    // The result of publishing the rows is what turns the "(*)" legend on or off.
    QRImpresionPagoInq.Elemento("QLABSAPago")->Visible(PublicarFilasRecibo(QRImpresionPagoInq, m_filas));
}

Importe TFImpresionPagoPropFF::TotalFilas() const
{
    return SumaFilasRecibo(m_filas);
}

void TFImpresionPagoPropFF::Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    // The list is emptied first, so a second call replaces the earlier rows instead of adding to
    // them.
    m_filas.clear();
    // A free detail takes its rows from the typed text and the total, and the stored payment is
    // not read. The fees row is still added after it.
    if (d.detalleLibre) {
        m_filas = FilasDetalleLibre(d.textoLibre, d.total);
    } else {
        ReciboPropietarioLeido r;
        r.Leer(c, d.idPago, true);
        for (const RentaDeRecibo &renta : r.rentas) {
            // Only the rent's own row carries the property. Its expenses follow with that column
            // empty, so they read as belonging to the property above.
            m_filas.append({"Alquiler " + renta.contrato->alquiler.Inmueble.GetDireccionCompleta(),
                            renta.Periodo(false), renta.absa ? QStringLiteral("(*)") : QString(),
                            renta.alquiler + renta.complemento, true});
            // Two passes put the positive expenses before the negative ones, and zero amounts
            // match neither. Expenses of 500, 0, -200 and 100 print as 500, 100, -200.
            for (const GastoDeRecibo &g : renta.gastos)
                if (g.monto > Importe())
                    m_filas.append({QString(), g.descripcion, QString(), g.monto, true});
            for (const GastoDeRecibo &g : renta.gastos)
                if (g.monto < Importe())
                    m_filas.append({QString(), g.descripcion, QString(), g.monto, true});
        }
        // Items belong to the payment and not to one rent, so they come after all the rents, in
        // the order read and with no filter on zero.
        for (const ItemPagoPropietario &i : r.items)
            m_filas.append({QString(), i.descripcion, QString(), i.monto, true});
    }
    // The fees the agency withheld close the receipt, so the rows add up to
    // what the owner was paid.
    m_filas.append({QString(), QStringLiteral("Administración del mes"), QString(), -d.honorarios, true});
    // The amount paid is the target for the rounding. A rent of 100000, an expense of -5000 and
    // fees of 7000 give rows that add up to 88000, which should be the amount paid.
    publicarFilas(d.pagado);

    // Naming the base class calls its own version directly, with no virtual dispatch. The texts
    // set below come afterwards, so they prevail in any element that both write.
    TFImpresionPagoPropBase::SetEncabezado(d.propietario.nombre, d.propietario.direccion, d.fecha,
                                           d.propietario.localidad, d.propietario.cuit, d.idCondIva, d.numRecibo);
    QRImpresionPagoInq.Elemento("QRLProvincia")->texto = d.propietario.provincia;
    QRImpresionPagoInq.Elemento("QRLIVA")->texto = DescripcionCondicionIva(d.idCondIva, &c);
    QRImpresionPagoInq.Elemento("QRLFecha")->texto = FormatearFecha(d.fecha);
    QRImpresionPagoInq.Elemento("QRLNroRecibo")->texto = d.numRecibo;
    QRLTotal->texto = FormatearDinero(d.pagado);
    // The amount in words is worked out once and printed twice, in the header and under the total,
    // so the two cannot differ.
    const QString letras = ImporteEnLetras(d.pagado);
    QRImpresionPagoInq.Elemento("QRLMontoEnLetras")->texto = letras;
    QRImpresionPagoInq.Elemento("QRLSonPesos")->texto = letras;
}

// ====================================================================== FG

namespace {
// Vertical distance between the two copies. The header band is twice this high, 330, and the lower
// copy is drawn 165 further down.
constexpr double kAltoCopia = 165;
}

TFImpresionPagoPropFG::TFImpresionPagoPropFG()
{
    construir();
}

// Everything printed goes on the header band, at fixed positions, because each grid has a fixed
// number of rows. No detail band is set up here.
void TFImpresionPagoPropFG::construir()
{
    QRImpresionPagoInq.titulo = QStringLiteral("Liquidación Alquileres");
    QRImpresionPagoInq.tamanoPagina = QPageSize(QPageSize::Legal);
    Banda &t = QRBand1;
    t.elementos.clear();
    QRBand3.elementos.clear();
    QRBand3.visible = false;
    // The total band is hidden, but QRLTotal still needs an element there because Llenar writes
    // the final amount through this pointer.
    QRLTotal = &QRBand3.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLTotal");
    t.alto = 2 * kAltoCopia;
    QRLDia = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLDia").Visible(false);
    QRLMes = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLMes").Visible(false);
    QRLAnio = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLAnio").Visible(false);
    // Only the owner's name prints on this receipt.
    QRLDomicilio = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLDomicilio").Visible(false);
    QRLLocalidad = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLLocalidad").Visible(false);
    QRLCuit = &t.Etiqueta({0, 0, 1, 1}, QString()).Nombre("QRLCuit").Visible(false);
    // One block drawn twice: the upper copy and the lower one.
    for (int copia = 0; copia < 2; ++copia) {
        // Offset of the copy being drawn: 0 for the upper one and 165 for the lower, so a row at
        // 34 lands at 199 in the second.
        const double y = copia * kAltoCopia;
        // SetTexto and SetVisible build the same two suffixes. All three places must agree or the
        // lower copy stops being filled.
        const QString s = copia == 0 ? QString() : QStringLiteral("_2");
        // Shifts the rectangle to the current copy and adds the suffix to named elements only. A
        // fixed label keeps an empty name; adding "_2" to it would give all such labels of the
        // lower copy one shared name.
        auto et = [&](const QRectF &r, const QString &texto, const QString &nombre = {}) -> ElementoInforme & {
            return t.Etiqueta(r.translated(0, y), texto).Nombre(nombre.isEmpty() ? QString() : nombre + s);
        };
        Membrete(t, 40, y, s);
        et({125, 0, 65, 6}, "Liquidación Alquileres").Negrita().Puntos(11);
        et({125, 6, 35, 5}, QString(), "QRLMesLiquidado");
        et({160, 6, 30, 5}, QString(), "QRLAnioLiquidado");
        et({0, 21, 25, 5}, "Prop. Sr/Sra:").Negrita();
        ElementoInforme &senior = et({25, 21, 165, 5}, QString(), "QRLSenior");
        // The member keeps the upper copy's element. The lower one can be reached only by its
        // name, "QRLSenior_2".
        if (copia == 0)
            QRLSenior = &senior;
        t.Linea(QPointF(0, 27 + y), QPointF(kAncho, 27 + y));
        et({0, 28, 80, 5}, "Propiedad").Negrita();
        et({82, 28, 28, 5}, "Importe").Negrita().Derecha();
        et({114, 28, 24, 5}, "Vencimiento").Negrita();
        et({140, 28, 14, 5}, "Cuota").Negrita();
        et({158, 28, 32, 5}, "Suma").Negrita().Derecha();
        t.Linea(QPointF(0, 33.5 + y), QPointF(kAncho, 33.5 + y));
        // Rows are 5 high, so the fifth starts at 54 and ends at 59, just above the "Total" line
        // at 60. A larger kFilas would print over it unless everything below moves down.
        for (int i = 1; i <= kFilas; ++i) {
            const double fy = 34 + (i - 1) * 5;
            const QString n = QString::number(i);
            et({0, fy, 80, 5}, QString(), "QRLConcepto" + n).Puntos(8);
            et({82, fy, 28, 5}, QString(), "QRLImporte" + n).Puntos(8).Derecha();
            et({114, fy, 24, 5}, QString(), "QRLVto" + n).Puntos(8);
            et({140, fy, 14, 5}, QString(), "QRLCuota" + n).Puntos(8);
            et({158, fy, 32, 5}, QString(), "QRLSuma" + n).Puntos(8).Derecha();
        }
        et({114, 60, 40, 5}, "Total ").Negrita();
        et({158, 60, 32, 5}, QString(), "QRLTotalSuma").Negrita().Derecha();
        t.Linea(QPointF(0, 66 + y), QPointF(kAncho, 66 + y));
        et({0, 67, 90, 5}, "Debitos").Negrita();
        et({100, 67, 90, 5}, "Creditos").Negrita();
        // The same limit applies here: the fifth row covers 92 to 97 and the rule is drawn at 98.
        for (int i = 1; i <= kFilas; ++i) {
            const double fy = 72 + (i - 1) * 5;
            const QString n = QString::number(i);
            et({0, fy, 62, 5}, QString(), "QRLDebito" + n).Puntos(8);
            et({62, fy, 28, 5}, QString(), "QRLImporteDeb" + n).Puntos(8).Derecha();
            et({100, fy, 62, 5}, QString(), "QRLCredito" + n).Puntos(8);
            et({162, fy, 28, 5}, QString(), "QRLImporteCred" + n).Puntos(8).Derecha();
        }
        t.Linea(QPointF(0, 98 + y), QPointF(kAncho, 98 + y));
        et({0, 99, 60, 5}, "Administración").Negrita();
        et({62, 99, 28, 5}, QString(), "QRLAdministracion").Derecha();
        et({0, 105, 60, 5}, "Total Debitos").Negrita();
        et({62, 105, 28, 5}, QString(), "QRLTotalDebitos").Derecha();
        et({100, 99, 60, 5}, "Total Creditos").Negrita();
        et({162, 99, 28, 5}, QString(), "QRLTotalCreditos").Derecha();
        et({100, 107, 60, 7}, "TOTAL A COBRAR").Negrita().Puntos(12);
        et({150, 107, 40, 7}, QString(), "QRLTotalACobrar").Negrita().Puntos(12).Derecha();
        t.Linea(QPointF(0, 130 + y), QPointF(70, 130 + y)).Trazo(Qt::DotLine);
        et({0, 131, 70, 4}, "Firma").Centro();
        et({90, 131, 100, 5}, QString(), "QRLFechaEnLetras").Derecha();
    }
    // Drawn once, outside the loop, at 157: below the signature of the upper copy, which ends by
    // 136, and above the lower copy, which starts at 165.
    t.Linea({0, kAltoCopia - 8}, {kAncho, kAltoCopia - 8}).Trazo(Qt::DashLine).Nombre("QRLineaCorte");
}

void TFImpresionPagoPropFG::SetTexto(const QString &nombre, const QString &texto)
{
    // Writes the text in both copies. A name that has no element is skipped silently, so a
    // misspelt name shows up only as a blank on paper.
    for (const QString &s : {QString(), QStringLiteral("_2")})
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre + s))
            e->texto = texto;
}

void TFImpresionPagoPropFG::SetVisible(const QString &nombre, bool visible)
{
    for (const QString &s : {QString(), QStringLiteral("_2")})
        if (ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre + s))
            e->Visible(visible);
}

QString TFImpresionPagoPropFG::Texto(const QString &nombre)
{
    // The name is looked up exactly as given, so adding "_2" reads the lower copy.
    ElementoInforme *e = QRImpresionPagoInq.Elemento(nombre);
    return e ? e->texto : QString();
}

QList<FilaGrillaFG> TFImpresionPagoPropFG::Grilla(const QList<FilaGrillaFG> &filas)
{
    // Up to five rows pass unchanged. With seven, the first four stay and the other three are
    // summed in "Otros (3)", which has no due date or instalment. The smallest group is "Otros
    // (2)", since six rows already merge two.
    if (filas.size() <= kFilas)
        return filas;
    QList<FilaGrillaFG> r = filas.mid(0, kFilas - 1);
    FilaGrillaFG otros;
    for (qsizetype i = kFilas - 1; i < filas.size(); ++i)
        otros.importe += filas.at(i).importe;
    otros.concepto = QStringLiteral("Otros (%1)").arg(filas.size() - (kFilas - 1));
    r.append(otros);
    return r;
}

void TFImpresionPagoPropFG::llenarGrillas(bool)
{
    // Grilla works on copies for printing. The member lists keep all their rows, so the totals
    // computed from them are not affected by the grouping.
    const QList<FilaGrillaFG> alquileres = Grilla(m_alquileres);
    const QList<FilaGrillaFG> debitos = Grilla(m_debitos);
    const QList<FilaGrillaFG> creditos = Grilla(m_creditos);
    // All five rows are written each time, and those past the end of a list get an empty text,
    // which clears whatever an earlier fill left there.
    for (int i = 0; i < kFilas; ++i) {
        const QString n = QString::number(i + 1);
        const bool a = i < alquileres.size();
        SetTexto("QRLConcepto" + n, a ? alquileres.at(i).concepto : QString());
        SetTexto("QRLImporte" + n, a ? FormatearDinero(alquileres.at(i).importe) : QString());
        SetTexto("QRLSuma" + n, a ? FormatearDinero(alquileres.at(i).importe) : QString());
        SetTexto("QRLVto" + n, a ? alquileres.at(i).vencimiento : QString());
        SetTexto("QRLCuota" + n, a ? alquileres.at(i).cuota : QString());
        const bool de = i < debitos.size();
        SetTexto("QRLDebito" + n, de ? debitos.at(i).concepto : QString());
        SetTexto("QRLImporteDeb" + n, de ? FormatearDinero(debitos.at(i).importe) : QString());
        const bool cr = i < creditos.size();
        SetTexto("QRLCredito" + n, cr ? creditos.at(i).concepto : QString());
        SetTexto("QRLImporteCred" + n, cr ? FormatearDinero(creditos.at(i).importe) : QString());
    }
}

void TFImpresionPagoPropFG::Llenar(const DatosImpresionReciboPropietario &d, Conexion *conexion)
{
    Conexion &c = ConexionDeTrabajo(conexion);
    m_alquileres.clear();
    m_debitos.clear();
    m_creditos.clear();
    // The sign decides the list: -300 becomes a debit of 300, 250 a credit of 250, and zero goes
    // nowhere. Debits are stored positive, so later steps must negate them when adding up.
    auto debitoOCredito = [this](const QString &concepto, const Importe &monto) {
        if (monto < Importe())
            m_debitos.append({concepto, -monto, QString(), QString()});
        else if (monto > Importe())
            m_creditos.append({concepto, monto, QString(), QString()});
    };
    // The typed text is reduced to one line of at most 60 characters to suit a grid row.
    if (d.detalleLibre) {
        // A free detail is one property row with its amount.
        m_alquileres.append({d.textoLibre.simplified().left(60), d.total, QString(), QString()});
    } else {
        ReciboPropietarioLeido r;
        r.Leer(c, d.idPago, true);
        for (const RentaDeRecibo &renta : r.rentas) {
            const TAlquiler &a = renta.contrato->alquiler;
            QString concepto = a.GetCarpetaYDireccion();
            // The month heading is hidden when several months are paid, so each row then names its
            // own period.
            if (d.variosMeses)
                concepto += " ( " + renta.Periodo(false) + " )";
            // What was handed over for the rent, not the undiscounted rent.
            m_alquileres.append({concepto, renta.alquiler + renta.complemento,
                                 FormatearFecha(a.FechaFinContrato(true)), QString::number(renta.pago.nroPago)});
            for (const GastoDeRecibo &g : renta.gastos)
                debitoOCredito(g.descripcion, g.monto);
        }
        for (const ItemPagoPropietario &i : r.items)
            debitoOCredito(i.descripcion, i.monto);
    }
    // Every amount in cents, so that the printed ones add up to the printed
    // totals and "TOTAL A COBRAR" is what the owner was paid: the rents and
    // credits add, the debits and the administration (the fees withheld)
    // take off.
    std::vector<Importe> montos;
    // The amounts go in as rents, credits, debits and fees. That order matters, because the
    // rounded values carry no label and are read back by position.
    for (const FilaGrillaFG &f : m_alquileres)
        montos.push_back(f.importe);
    for (const FilaGrillaFG &f : m_creditos)
        montos.push_back(f.importe);
    for (const FilaGrillaFG &f : m_debitos)
        montos.push_back(-f.importe);
    montos.push_back(-d.honorarios);
    const std::vector<Importe> centavos = ImportesEnCentavos(montos, d.pagado);
    // The same order as above: changing only one set of loops would give rows each other's
    // amounts. Debits are negated again to return to positive, and at() throws if there are fewer
    // values than rows.
    size_t k = 0;
    for (FilaGrillaFG &f : m_alquileres)
        f.importe = centavos.at(k++);
    for (FilaGrillaFG &f : m_creditos)
        f.importe = centavos.at(k++);
    for (FilaGrillaFG &f : m_debitos)
        f.importe = -centavos.at(k++);
    // After the loops k points at the last value, the fees. Two rents, one credit and one debit
    // use positions 0 to 3 and leave the fees at 4.
    const Importe administracion = -centavos.at(k);
    // Has to follow the rounding, because it prints the amounts held in the member lists.
    llenarGrillas(d.variosMeses);

    // Totals are summed from the rounded rows. Rents of 100000, credits of 2000, debits of 5000
    // and fees of 7000 print -12000 as total debits and 90000 as "TOTAL A COBRAR".
    const Importe suma = Suma(m_alquileres);
    const Importe debitos = Suma(m_debitos);
    const Importe creditos = Suma(m_creditos);
    SetTexto("QRLTotalSuma", FormatearDinero(suma));
    SetTexto("QRLAdministracion", FormatearDinero(administracion));
    SetTexto("QRLTotalDebitos", FormatearDinero(-(debitos + administracion)));
    SetTexto("QRLTotalCreditos", FormatearDinero(creditos));
    SetTexto("QRLTotalACobrar", FormatearDinero(suma + creditos - (debitos + administracion)));
    QRLTotal->texto = FormatearDinero(suma + creditos - (debitos + administracion));

    // A month outside 1 to 12, or a year of zero or less, prints as blank.
    SetTexto("QRLMesLiquidado", d.mes >= 1 && d.mes <= 12 ? NombreMes(d.mes) : QString());
    SetTexto("QRLAnioLiquidado", d.anio > 0 ? QString::number(d.anio) : QString());
    SetVisible("QRLMesLiquidado", !d.variosMeses);
    SetVisible("QRLAnioLiquidado", !d.variosMeses);
    TFImpresionPagoPropBase::SetEncabezado(d.propietario.nombre, d.propietario.direccion, d.fecha,
                                           d.propietario.localidad, d.propietario.cuit, d.idCondIva, d.numRecibo);
    // Repeats the owner's name by element name so that the lower copy gets it too.
    SetTexto("QRLSenior", d.propietario.nombre);
    // The date in words after the agency's town.
    QString fecha;
    // An invalid date leaves the text empty. The day has no leading zero.
    if (d.fecha.isValid())
        fecha = QString::number(d.fecha.day()) + " de " + NombreMes(d.fecha.month()) + " de " +
                QString::number(d.fecha.year());
    // With no current agency, or one without a town, the date is printed alone.
    const QString lugar = EmpresaActual ? EmpresaActual->localidad.trimmed() : QString();
    SetTexto("QRLFechaEnLetras", lugar.isEmpty() ? fecha : lugar + ", " + fecha);
}

// ================================================================= choice

std::unique_ptr<TFImpresionPagoPropBase> CrearReciboPropietario(const QString &layout,
                                                                const DatosImpresionReciboPropietario &d,
                                                                Conexion *conexion)
{
    // The comparison is exact and case-sensitive. Each branch fills the concrete type before the
    // pointer is returned as the base class.
    if (layout == QLatin1String("TFImpresionPagoPropFF")) {
        auto r = std::make_unique<TFImpresionPagoPropFF>();
        r->Llenar(d, conexion);
        return r;
    }
    if (layout == QLatin1String("TFImpresionPagoPropFG")) {
        auto r = std::make_unique<TFImpresionPagoPropFG>();
        r->Llenar(d, conexion);
        return r;
    }
    // These five layouts share one class and differ only in the variant given to its constructor.
    // A new variant of that class needs a row here to be reachable by name.
    static const std::pair<const char *, VarianteReciboDoble> dobles[] = {
        {"TFImpresionPagoPropGenericoDoble", VarianteReciboDoble::GenericoDoble},
        {"TFImpresionPagoPropDobleFA", VarianteReciboDoble::DobleFA},
        {"TFImpresionPagoPropGenericoDobleUnificado", VarianteReciboDoble::GenericoDobleUnificado},
        {"TFImpresionPagoPropDobleFAUnificado", VarianteReciboDoble::DobleFAUnificado},
        {"TFImpresionPagoPropGenerico2", VarianteReciboDoble::Generico2},
    };
    for (const auto &[nombre, variante] : dobles)
        if (layout == QLatin1String(nombre)) {
            auto r = std::make_unique<TFImpresionPagoPropDoble>(variante);
            r->Llenar(d, conexion);
            return r;
        }
    // The caller has to test for null before using the result.
    return nullptr;
}
