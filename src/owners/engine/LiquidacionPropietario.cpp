/*
 * Builds an owner's settlement in memory, lets its rows be edited, and stores or deletes it
 * together with its owner payments. Generar groups the chosen rents into invoices and fills m_c
 * with invoices, incomes, expenses and deductions; the editing methods change those rows, and
 * every later figure is computed from them. Asentar hands Escribir to
 * GrabarLiquidacionPropietario, which runs it inside one transaction under the caller's key. Rents
 * must be chosen before Generar, and Generar must have run before anything is posted. Deleting a
 * settlement and rewriting one share devolverLiquidacion, which undoes the hand-over of the rents
 * and leaves the headers to its caller.
 */
#include "owners/engine/LiquidacionPropietario.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Empresa.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "collections/engine/MovimientosCtaCte.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/HonorariosDeLiquidacion.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"

#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace {

// The property text of a rent without its leading "( code) ".
QString inmuebleSinCodigo(const QString &inmueble)
{
    // Cuts at the first ") ": "(12) Casa En Mitre 5" finds it at 3 and keeps from 5 on, "Casa En
    // Mitre 5". A text without it is kept whole. With "Complemento " in front, the 100 characters
    // still fit in the 150 that Escribir stores.
    const int cierre = inmueble.indexOf(QLatin1String(") "));
    return (cierre >= 0 ? inmueble.mid(cierre + 2) : inmueble).left(100);
}
}

// Both ends belong to the period, and mesHasta 0 means a single month. The comparison uses month
// indexes so that a period may cross a year: January 2024 lies within November 2023 to February
// 2024, although its month number is below both ends.
bool MesEnPeriodo(int mes, int anio, const TPeriodoMeses &periodo)
{
    if (periodo.mesHasta == 0)
        return mes == periodo.mes && anio == periodo.anio;
    const int m = IndiceMes(anio, mes);
    return m >= IndiceMes(periodo.anio, periodo.mes) && m <= IndiceMes(periodo.anioHasta, periodo.mesHasta);
}

QString TextoPeriodo(const TPeriodoMeses &p)
{
    return TextoDeMeses(p.mes, p.mesHasta, p.anio, p.anioHasta, &NombreMes, QStringLiteral(" de "));
}

// ====================================================================== engine

TLiquidacionPropietario::TLiquidacionPropietario(const ContextoDeTrabajo &ctx, Conexion *conexion)
    : m_ctx(ctx), m_conexion(conexion), m_rentas(std::make_unique<TDMPagoAPropietario>(ctx, conexion))
{
    m_rentas->AbrirEncabezado(0);
}

// Defaulted in this file, where the type that m_rentas owns is complete, as unique_ptr needs in
// order to delete it.
TLiquidacionPropietario::~TLiquidacionPropietario() = default;

Conexion &TLiquidacionPropietario::Base() const
{
    return ConexionDeTrabajo(m_conexion);
}

// Loads the header and the income and expense rows of a stored settlement of the agency. Answers
// false before touching the object when there is none. Rents, invoices and deductions are not
// loaded, so the figures per invoice cannot be computed from what this reads.
bool TLiquidacionPropietario::AbrirLiquidacion(int idLiquidacion)
{
    Conexion &c = Base();
    const Parametros p{{"l", idLiquidacion}, {"e", m_ctx.idEmpresa}};
    QSqlQuery q = c.Ejecutar("SELECT idPropietario, fecha, total, mesLiquidado, anioLiquidado, mesLiquidadoHasta, "
                             "anioLiquidadoHasta, idCondIVA, depositadoEnBanco, porcIva, idRecaudadora, idMoneda "
                             "FROM LiquidacionesPropietarios WHERE idLiquidacion = :l AND idEmpresa = :e",
                             p);
    if (!q.next())
        return false;
    Encabezado h;
    h.idPropietario = LeerEntero(q.value(0), 0);
    h.fecha = q.value(1).toDate();
    h.total = LeerImporte(q.value(2));
    h.periodo.mes = LeerEntero(q.value(3), 0);
    h.periodo.anio = LeerEntero(q.value(4), 0);
    h.periodo.mesHasta = LeerEntero(q.value(5), 0);
    // The end year counts only with an end month, so a single-month period has 0 in both, the form
    // MesEnPeriodo expects.
    h.periodo.anioHasta = h.periodo.mesHasta > 0 ? LeerEntero(q.value(6), 0) : 0;
    h.idCondIVA = LeerTexto(q.value(7)).trimmed();
    h.depositadoEnBanco = LeerEntero(q.value(8), 0) != 0;
    h.porcIva = LeerImporte(q.value(9));
    h.idRecaudadora = LeerEntero(q.value(10), 0);
    h.idMoneda = LeerEntero(q.value(11), 1);
    m_guardada = h;
    m_idLiquidacion = idLiquidacion;
    m_c.datos.idPropietario = h.idPropietario;
    m_c.datos.periodo = h.periodo;
    m_c.datos.fecha = h.fecha;
    m_c.ingresos.clear();
    m_c.egresos.clear();
    QSqlQuery i = c.Ejecutar("SELECT descripcion, monto, idFactura FROM IngresosLiquidacion "
                             "WHERE idLiquidacion = :l ORDER BY idIngresoLiquidacion",
                             {{"l", idLiquidacion}});
    // Only the final amount of a row is stored, so it serves both as the amount and as the
    // generated total. For an invoice's row that figure already includes the deductions it was
    // posted with.
    while (i.next())
        m_c.ingresos.append({LeerTexto(i.value(0)).trimmed(), LeerImporte(i.value(1)), LeerImporte(i.value(1)),
                           LeerEntero(i.value(2), 0)});
    QSqlQuery e = c.Ejecutar("SELECT descripcion, monto FROM EgresosLiquidacion "
                             "WHERE idLiquidacion = :l ORDER BY idEgresoLiquidacion",
                             {{"l", idLiquidacion}});
    while (e.next())
        m_c.egresos.append({LeerTexto(e.value(0)), LeerImporte(e.value(1))});
    // Marks the rows as complete, so Generar refuses to append a second set to a settlement that
    // was opened.
    m_c.generada = true;
    return true;
}

// Escribir stores one owner payment per invoice, so settlement and invoice number identify it.
// Answers 0 while no settlement is stored or opened.
int TLiquidacionPropietario::GetIdPagoAProp(int idFactura) const
{
    if (m_idLiquidacion <= 0)
        return 0;
    return LeerEntero(Base().Escalar("SELECT idPago FROM PagosAlquilerPropEnc WHERE idLiquidacion = :l AND "
                                     "idFactura = :f AND idEmpresa = :e",
                                     {{"l", m_idLiquidacion}, {"f", idFactura}, {"e", m_ctx.idEmpresa}}),
                      0);
}

QList<int> TLiquidacionPropietario::ContratosDeRentas() const
{
    return m_rentas->ContratosDeLasRentas();
}

// Turns the chosen rents into invoices and rows. It runs once per object, because it appends to
// the lists in m_c without clearing them; a second run would double the settlement.
void TLiquidacionPropietario::Generar(const DatosGeneracion &d)
{
    if (m_c.generada)
        throw ErrorVardelia("La liquidación ya fue generada.");
    if (d.idPropietario <= 0)
        throw ErrorVardelia("Debe seleccionar el propietario.");
    if (Alquileres().isEmpty())
        throw ErrorVardelia("Debe seleccionar los alquileres pagos que desea liquidarle al propietario.");
    // Must be set before the loop: agregarConceptos reads the period from m_c.datos, not from the
    // parameter.
    m_c.datos = d;
    m_c.detalleManual = d.detalleManual;
    // A manual-detail invoice holds every rent.
    const int porFactura = d.detalleManual ? int(Alquileres().size()) : std::max(1, d.pagosPorFactura);
    // VAT needs both an agency that bills it and a positive rate; with either missing, the
    // invoices keep their initial porcIva and ivaHonorarios.
    const bool conIva = m_ctx.empresa.facturaIva && d.porcIva > Importe();
    const int n = int(Alquileres().size());

    // The programmed concepts of every contract of the rents, read once.
    const QHash<int, QList<ConceptoPendiente>> conceptos = conceptosPendientes(ContratosDeRentas());
    QSet<int> contratosVistos;
    // Starts with the concepts already present as deductions, so that none is charged twice.
    QSet<int> conceptosTomados;
    for (const DeduccionLiquidacion &x : m_c.deducciones)
        conceptosTomados.insert(x.idConcepto);

    // Kept aside during the loop so that the complements follow the rows of all the invoices.
    QList<IngresoLiquidacion> complementos;
    Importe comisionTotal;
    int filasVistas = 0;
    // Invoices take the rents in list order and are numbered from 1: five rents at two per invoice
    // give invoice 1 with rents 0 and 1, invoice 2 with 2 and 3, and invoice 3 with 4. porFactura
    // is at least 1 here, since a step of 0 would never end the loop.
    for (int desde = 0, k = 1; desde < n; desde += porFactura, ++k) {
        FacturaLiquidacion f;
        f.idFactura = k;
        Importe iva;
        for (int i = desde; i < std::min(n, desde + porFactura); ++i) {
            const FilaRentaPropietario &r = Alquileres()[i];
            // An invoice keeps positions in Alquileres(), not copies. Escribir reads the rents
            // again through them, so the list must not be reordered or shortened after this.
            f.rentas << i;
            // Rent above the billable cap goes to the owner as a complement
            // outside the invoice.
            f.total += r.renta.facturado;
            if (r.renta.complemento > Importe())
                complementos.append({"Complemento " + inmuebleSinCodigo(r.datos.inmueble), r.renta.complemento,
                                     Importe(), 0, i});
            // Two fee totals run side by side: honorarios is what the invoice bills, comision is
            // what is withheld from the owner through the expense row. They can differ, so one
            // cannot stand for the other.
            f.honorarios += r.renta.comisionFacturable;
            f.comision += r.renta.comision;
            f.gastosTrasladados += r.renta.gastosTrasladados;
        }
        // Each contract's programmed concepts of the period become items of
        // the first invoice holding one of its rents.
        filasVistas += int(f.rentas.size());
        // Descriptions get the property code and month once more than one rent has been seen up to
        // this invoice. With three rents at one per invoice, a concept in invoice 1 keeps its
        // plain text, while those in invoices 2 and 3 are prefixed.
        for (int i : f.rentas) {
            const int idAlquiler = Alquileres()[i].pago.idAlquiler;
            if (!contratosVistos.contains(idAlquiler)) {
                contratosVistos.insert(idAlquiler);
                agregarConceptos(conceptos.value(idAlquiler), k, filasVistas > 1, conceptosTomados);
            }
        }
        // The VAT on the fees is computed once per invoice; the owner is
        // charged the same figure.
        if (conIva) {
            // The VAT comes from the billed fees and the same figure is added to the withheld
            // ones: with 1000 billed, 800 withheld and a rate of 21, the VAT is 210 and the totals
            // become 1210 and 1010.
            f.porcIva = d.porcIva;
            iva = f.honorarios.Porcentaje(d.porcIva);
            f.ivaHonorarios = iva;
            f.honorarios += iva;
            f.comision += iva;
        }
        m_c.facturas.append(f);
        m_c.ingresos.append({"Factura " + QString::number(k), f.total, f.total, k});
        // Passed-on expenses stay outside the invoice, so their row carries no invoice number. The
        // sign picks the side: 500 becomes an income of 500, -500 an expense of 500, and zero adds
        // no row.
        const QString gastos = "Total Gastos trasladados de Factura " + QString::number(k);
        if (f.gastosTrasladados > Importe())
            m_c.ingresos.append({gastos, f.gastosTrasladados, Importe(), 0});
        else if (f.gastosTrasladados < Importe())
            m_c.egresos.append({gastos, -f.gastosTrasladados});
        comisionTotal += f.comision;
    }
    // A single row holds the fees of all the invoices. HonorariosRetenidos finds it again by its
    // description through EsFilaDeHonorarios, so the text and that test must change together.
    m_c.egresos.append({"Honorarios ", comisionTotal});
    m_c.ingresos.append(complementos);
    // agregarConceptos adds deductions without refreshing the income rows, so each invoice's row
    // takes its items here, once all of them are in place.
    for (const FacturaLiquidacion &f : m_c.facturas)
        ActualizarTotalesIngresos(f.idFactura);
    if (m_c.detalleManual) {
        // Manual detail puts all the rents in one invoice, so the first one holds everything. The
        // free figures start from the computed ones until SetTotales replaces them.
        m_c.totalLibre = m_c.facturas.first().total;
        m_c.honorariosLibre = m_c.facturas.first().honorarios;
    }
    m_c.generada = true;
}

// Takes the typed fees and total, and copies them to the rows given. A row number outside its
// list, such as -1, leaves that list as it is.
void TLiquidacionPropietario::SetTotales(const Importe &honorarios, const Importe &total, int filaIngreso,
                                         int filaEgreso)
{
    m_c.honorariosLibre = honorarios;
    m_c.totalLibre = total;
    if (filaIngreso >= 0 && filaIngreso < m_c.ingresos.size()) {
        IngresoLiquidacion &i = m_c.ingresos[filaIngreso];
        i.monto = total;
        // A complement's row that takes the typed total pays no rent's
        // complement any more.
        i.rentaDelComplemento = -1;
        // Works the generated total back from the typed one, so that the next recalculation keeps
        // what was typed: a total of 1000 with deductions of -50 sets 1050, and 1050 - 50 gives
        // 1000 again.
        if (i.idFactura > 0)
            i.totalGenerado = total - TotalDeducciones(i.idFactura);
    }
    if (filaEgreso >= 0 && filaEgreso < m_c.egresos.size())
        m_c.egresos[filaEgreso].monto = honorarios;
}

QHash<int, QList<TLiquidacionPropietario::ConceptoPendiente>>
TLiquidacionPropietario::conceptosPendientes(const QList<int> &contratos) const
{
    // Only concepts not applied by an earlier settlement or owner payment,
    // in key order; the contracts' keys are bound in slices.
    QHash<int, QList<ConceptoPendiente>> r;
    // With 950 contracts this makes three queries, of 400, 400 and 150 keys. The markers restart
    // at :a0 in each slice, and an empty list runs no query at all.
    constexpr int porConsulta = 400;
    for (int desde = 0; desde < contratos.size(); desde += porConsulta) {
        Parametros p{{"idEmpresa", m_ctx.idEmpresa}};
        QStringList marcas;
        for (int i = desde; i < std::min<int>(int(contratos.size()), desde + porConsulta); ++i) {
            marcas << QStringLiteral(":a%1").arg(i - desde);
            p.Set(QStringLiteral("a%1").arg(i - desde), contratos.at(i));
        }
        QSqlQuery q = Base().Ejecutar(
            "SELECT CP.idAlquiler, CP.idConcepto, CP.descripcion, CP.monto, CP.mes, CP.anio, I.codigo "
            "FROM ConceptosProgramadosPropietarios CP INNER JOIN Alquileres A ON (A.idAlquiler = CP.idAlquiler) "
            "INNER JOIN Inmuebles I ON (I.idInmueble = A.idInmueble) "
            "WHERE CP.idAlquiler IN (" + marcas.join(", ") + ") AND A.idEmpresa = :idEmpresa "
            "AND CP.idPagoAplicado IS NULL ORDER BY CP.idConcepto",
            p);
        // A contract's key falls in one slice when the list holds it once, so its concepts stay in
        // the key order of the query.
        while (q.next()) {
            ConceptoPendiente c;
            c.idConcepto = q.value(1).toInt();
            c.descripcion = LeerTexto(q.value(2));
            c.monto = LeerImporte(q.value(3));
            c.mes = LeerEntero(q.value(4), 0);
            c.anio = LeerEntero(q.value(5), 0);
            c.codigo = LeerTexto(q.value(6));
            r[LeerEntero(q.value(0), 0)].append(c);
        }
    }
    return r;
}

// Turns a contract's pending concepts that fall in the period into deductions of the given
// invoice. `tomados` is shared by all the calls of one Generar and is updated here.
void TLiquidacionPropietario::agregarConceptos(const QList<ConceptoPendiente> &conceptos, int idFactura,
                                               bool variasFilas, QSet<int> &tomados)
{
    for (const ConceptoPendiente &c : conceptos) {
        if (!MesEnPeriodo(c.mes, c.anio, m_c.datos.periodo) || tomados.contains(c.idConcepto))
            continue;
        tomados.insert(c.idConcepto);
        DeduccionLiquidacion d;
        // The long form reads like "12 Marzo 2024 - Expensas". The description is filled in last,
        // so a percent marker inside it is not taken for a place still to be filled.
        d.descripcion = variasFilas ? QString("%1 %2 %3 - %4")
                                          .arg(c.codigo.trimmed(), NombreMes(c.mes))
                                          .arg(c.anio)
                                          .arg(c.descripcion)
                                    : c.descripcion;
        d.monto = c.monto;
        d.idFactura = idFactura;
        // The number comes from a counter that only grows, so a deleted deduction's number is not
        // given to another one.
        d.idDeduccion = ++m_c.ultimaDeduccion;
        // This link makes Escribir mark the concept as applied; deductions typed by hand do not
        // set it.
        d.idConcepto = c.idConcepto;
        m_c.deducciones.append(d);
    }
}

// Adds a free row: invoice number 0 keeps ActualizarTotalesIngresos from recalculating it. The
// text is cut to the length Escribir stores, so what is seen is what is kept.
void TLiquidacionPropietario::AgregarIngreso(const QString &descripcion, const Importe &monto)
{
    m_c.ingresos.append({descripcion.left(150), monto, Importe(), 0});
}

void TLiquidacionPropietario::AgregarEgreso(const QString &descripcion, const Importe &monto)
{
    m_c.egresos.append({descripcion.left(50), monto});
}

// Rows of invoices must stay, because each invoice becomes an owner payment. A complement's row
// may go: ComplementoDeRenta then finds nothing for that rent, and it is handed over without a
// complement. A row number out of range is ignored.
void TLiquidacionPropietario::QuitarIngreso(int fila)
{
    if (fila < 0 || fila >= m_c.ingresos.size())
        return;
    if (m_c.ingresos[fila].idFactura > 0)
        throw ErrorVardelia("No puede eliminar una factura.");
    m_c.ingresos.removeAt(fila);
}

// Removing the fees row also changes the owner payments: HonorariosRetenidos adds up the fee rows
// that remain.
void TLiquidacionPropietario::QuitarEgreso(int fila)
{
    if (fila >= 0 && fila < m_c.egresos.size())
        m_c.egresos.removeAt(fila);
}

// The amount is added with its sign, so a discount is passed as negative. Answers the number that
// BorrarDeduccion takes.
int TLiquidacionPropietario::AgregarDeduccion(const QString &descripcion, int idFactura, const Importe &monto)
{
    DeduccionLiquidacion d;
    d.descripcion = descripcion.left(250);
    d.monto = monto;
    d.idFactura = idFactura;
    d.idDeduccion = ++m_c.ultimaDeduccion;
    m_c.deducciones.append(d);
    ActualizarTotalesIngresos(idFactura);
    return d.idDeduccion;
}

// An unknown number does nothing. If the deduction came from a programmed concept, that concept
// stays pending, since Escribir marks only those still in the list.
void TLiquidacionPropietario::BorrarDeduccion(int idDeduccion)
{
    for (int i = 0; i < m_c.deducciones.size(); ++i)
        if (m_c.deducciones[i].idDeduccion == idDeduccion) {
            // Copied before the removal, because the element it comes from no longer exists when
            // the totals are refreshed.
            const int idFactura = m_c.deducciones[i].idFactura;
            m_c.deducciones.removeAt(i);
            ActualizarTotalesIngresos(idFactura);
            return;
        }
}

Importe TLiquidacionPropietario::TotalDeducciones(int idFactura) const
{
    Importe t;
    for (const DeduccionLiquidacion &d : m_c.deducciones)
        if (d.idFactura == idFactura)
            t += d.monto;
    return t;
}

// Recalculates from the generated total instead of adjusting the current amount, so repeated calls
// give the same result: 100000 generated with items of -5000 and 2000 gives 97000. The check for a
// positive number protects free rows, which carry 0 and would otherwise lose their amounts.
void TLiquidacionPropietario::ActualizarTotalesIngresos(int idFactura)
{
    for (IngresoLiquidacion &i : m_c.ingresos)
        if (i.idFactura == idFactura && idFactura > 0)
            i.monto = i.totalGenerado + TotalDeducciones(idFactura);
}

// Gathers the invoice's figures from the rows as edited, with the typed total in place of the
// computed one under manual detail. Escribir stores fees withheld and complement from here. An
// unknown invoice gives empty figures.
CifrasPagoPropietario TLiquidacionPropietario::CifrasDeFactura(int idFactura) const
{
    for (const FacturaLiquidacion &f : m_c.facturas)
        if (f.idFactura == idFactura)
            return CifrasDeFacturaDeLiquidacion(m_c.detalleManual ? m_c.totalLibre : f.total, TotalDeducciones(idFactura),
                                                HonorariosRetenidos(idFactura), Complemento(idFactura),
                                                m_c.detalleManual);
    return {};
}

// `renta` is a position in Alquileres(). The amount comes from the income rows, not from the rent,
// so a complement whose row was removed or typed over counts as zero. The check on `renta` stops
// -1 from matching rows that belong to no rent.
Importe TLiquidacionPropietario::ComplementoDeRenta(int renta) const
{
    Importe c;
    for (const IngresoLiquidacion &i : m_c.ingresos)
        if (renta >= 0 && i.rentaDelComplemento == renta)
            c += i.monto;
    return c;
}

Importe TLiquidacionPropietario::Complemento(int idFactura) const
{
    Importe c;
    for (const FacturaLiquidacion &f : m_c.facturas)
        if (f.idFactura == idFactura)
            for (int i : f.rentas)
                c += ComplementoDeRenta(i);
    return c;
}

// The fee rows hold one amount for the whole settlement, possibly typed over, so it is shared out
// again among the invoices with their own comision as the basis.
Importe TLiquidacionPropietario::HonorariosRetenidos(int idFactura) const
{
    Importe filas;
    for (const EgresoLiquidacion &e : m_c.egresos)
        if (EsFilaDeHonorarios(e.descripcion))
            filas += e.monto;
    std::vector<Importe> comisiones;
    int posicion = -1;
    // The size before adding is the position this invoice will take in the list, the one used to
    // pick its share. An invoice that is not found answers zero before that lookup.
    for (const FacturaLiquidacion &f : m_c.facturas) {
        if (f.idFactura == idFactura)
            posicion = int(comisiones.size());
        comisiones.push_back(f.comision);
    }
    if (posicion < 0)
        return {};
    return HonorariosRetenidosPorFactura(filas, comisiones).at(size_t(posicion));
}

Importe TLiquidacionPropietario::TotalIngresos() const
{
    Importe t;
    for (const IngresoLiquidacion &i : m_c.ingresos)
        t += i.monto;
    return t;
}

Importe TLiquidacionPropietario::TotalEgresos() const
{
    Importe t;
    for (const EgresoLiquidacion &e : m_c.egresos)
        t += e.monto;
    return t;
}

// Uses the rows as they stand, edits included. It can be negative; exigirAsentable decides whether
// that may be posted.
Importe TLiquidacionPropietario::Total() const
{
    return TotalIngresos() - TotalEgresos();
}

// ====================================================================== posting

int TLiquidacionPropietario::Asentar(const DatosAsiento &d, GrabacionUnica &grabacion)
{
    // Rights, key and state are checked before any transaction opens. Escribir checks rights and
    // state again, since it can also be reached without Asentar, as LiquidarPagoAlPropietario
    // does.
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    if (grabacion.Clave().isEmpty())
        throw ErrorVardelia("La liquidación se asienta con la clave que su ventana prepara antes de grabarla.");
    exigirAsentable();
    const int id = GrabarLiquidacionPropietario(
        Base(), m_ctx, grabacion, [&](const GrabacionUnica::Destino &destino) { return Escribir(d, destino); });
    // Set only after the transaction was confirmed. If saving throws, the object still counts as
    // not posted and the same window can try again.
    m_idLiquidacion = id;
    return id;
}

// Three conditions for posting: generated with at least one invoice, not posted yet, and a total
// that is not negative unless the agency's parameter allows it. A total of exactly zero passes.
void TLiquidacionPropietario::exigirAsentable() const
{
    if (!m_c.generada || m_c.facturas.isEmpty())
        throw ErrorVardelia("Debe generar la liquidación antes de asentarla.");
    if (m_idLiquidacion > 0)
        throw ErrorVardelia("La liquidación ya fue asentada.");
    if (Total() < Importe() && !m_ctx.parametros.permitirLiquidacionNegativa)
        throw ErrorVardelia("- No es posible generar una liquidación negativa, por favor verifique los alquileres y "
                            "conceptos liquidados.");
}

// Writes the whole settlement inside the caller's transaction and confirms nothing itself. It
// leaves m_c and m_idLiquidacion as they were, so a failed attempt can be repeated with the same
// data.
int TLiquidacionPropietario::Escribir(const DatosAsiento &d, const GrabacionUnica::Destino &destino)
{
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    exigirAsentable();
    const Importe total = Total();
    Conexion &c = Base();
    const QDate hoy = Reloj::Hoy();
    // A missing date means today. The registration stamp uses today in either case, so a
    // settlement dated earlier still shows when it was entered.
    const QDate fecha = d.fecha.isValid() ? d.fecha : hoy;
    const TPeriodoMeses &p = m_c.datos.periodo;
    const int idMoneda = m_rentas->GetIdMoneda() > 0 ? m_rentas->GetIdMoneda() : 1;
    // At most two characters are stored, and an empty condition goes in as NULL, in the header and
    // in each owner payment alike.
    const QString idCondIVA = m_c.datos.idCondIVA.trimmed().left(2);
    const QVariant condIVA = idCondIVA.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(idCondIVA);
    // The header, added or changed with one list of its columns: a change
    // is stamped as any other (the date of the change, its user, 'M').
    ColumnasDeFila cabecera(QStringLiteral("LiquidacionesPropietarios"), QStringLiteral("idLiquidacion"));
    // The rate is read from the first invoice because Generar gives the same one to all of them.
    // The condition at the end ties a change to the current agency.
    cabecera.Valor("idPropietario", m_c.datos.idPropietario)
        .Valor("fecha", fecha)
        .Valor("hora", Reloj::Ahora().time().toString("hh:mm"))
        .Valor("total", Dinero(total))
        .Valor("mesLiquidado", p.mes)
        .Valor("anioLiquidado", p.anio)
        .Valor("mesLiquidadoHasta", IdONulo(p.mesHasta))
        .Valor("anioLiquidadoHasta", IdONulo(p.mesHasta > 0 ? p.anioHasta : 0))
        .Valor("idCondIVA", condIVA)
        .Valor("depositadoEnBanco", d.depositadoEnBanco ? 1 : 0)
        .Valor("porcIva", Dinero(m_c.facturas.first().porcIva))
        .Valor("idRecaudadora", IdONulo(d.idRecaudadora))
        .Valor("idMoneda", idMoneda)
        .Valor("idUsuario", m_ctx.usuario.idUsuario)
        .Registro(m_ctx.idEmpresa, hoy)
        .Donde("idEmpresa = :idEmpresa", {{"idEmpresa", m_ctx.idEmpresa}});
    // A change made after an attempt of unknown outcome that had been stored:
    // the settlement that attempt wrote, found as it left it, is this one.
    // What that attempt wrote under its header was undone before, and the
    // settlement is written over it in the same transaction: it keeps its
    // key, and each of its owner payments (one per invoice, which a
    // generated settlement no longer changes) keeps its key and its receipt
    // number.
    const bool cambio = destino.cambio;
    // What a rewrite needs from an owner payment already stored: its key, its receipt number and
    // the collecting entity that number was taken with.
    struct PagoAnterior {
        int idPago = 0;
        QString numRecibo;
        int idRecaudadora = 0;
    };
    QHash<int, PagoAnterior> anteriores; // by invoice
    if (cambio) {
        QSqlQuery q = c.Ejecutar("SELECT idFactura, idPago, numRecibo, idRecaudadora FROM PagosAlquilerPropEnc "
                                 "WHERE idLiquidacion = :l AND idEmpresa = :e",
                                 {{"l", destino.id}, {"e", m_ctx.idEmpresa}});
        while (q.next())
            anteriores.insert(LeerEntero(q.value(0), 0),
                              {LeerEntero(q.value(1), 0), LeerTexto(q.value(2)), LeerEntero(q.value(3), 0)});
        // Ends the read before the same connection goes on to write.
        q.finish();
        // The invoice numbers must match exactly, since each stored payment is rewritten in place.
        // With 1 and 2 stored and 1, 2 and 3 generated, invoice 3 would have no payment to change;
        // with only 1 generated, payment 2 would be left without its invoice.
        QSet<int> facturas;
        for (const FacturaLiquidacion &f : m_c.facturas)
            facturas.insert(f.idFactura);
        if (facturas != QSet<int>(anteriores.keyBegin(), anteriores.keyEnd()))
            throw ErrorVardelia("No se grabó el cambio: la liquidación que había quedado registrada cuando se perdió "
                                "la conexión con el servidor tiene otras facturas. Ciérrela y vuelva a abrirla.");
    }
    // The header goes first because the incomes, expenses and owner payments below all carry its
    // key.
    const int idLiquidacion = int(cabecera.Escribir(c, destino, GrabacionUnica::TextoCambiadoDesdeOtroPuesto()));
    // Plain inserts serve a change too: devolverLiquidacion has already deleted the earlier
    // incomes and expenses.
    for (const IngresoLiquidacion &i : m_c.ingresos)
        c.Modificar("INSERT INTO IngresosLiquidacion (idLiquidacion, descripcion, monto, idFactura) "
                    "VALUES (:idLiquidacion, :descripcion, :monto, :idFactura)",
                    {{"idLiquidacion", idLiquidacion},
                     {"descripcion", i.descripcion.left(150)},
                     {"monto", Dinero(i.monto)},
                     {"idFactura", IdONulo(i.idFactura)}});

    for (const FacturaLiquidacion &f : m_c.facturas) {
        // The header keeps the amount invoiced, the fees billed, the fees
        // withheld and the complement paid with its rents; its items are its
        // lines.
        const Importe totalFactura = m_c.detalleManual ? m_c.totalLibre : f.total;
        // The fees billed include their VAT, as Generar added it. Under manual detail the typed
        // figure takes their place.
        const Importe facturados = m_c.detalleManual ? m_c.honorariosLibre : f.honorarios;
        const CifrasPagoPropietario cifras = CifrasDeFactura(f.idFactura);
        int idPago = 0;
        NumeroReciboPropietario numero;
        bool numeroNuevo = true;
        if (cambio) {
            const PagoAnterior &anterior = anteriores[f.idFactura];
            idPago = anterior.idPago;
            numero = ConservarNumeroReciboPropietario(c, m_ctx, anterior.numRecibo, anterior.idRecaudadora,
                                                      d.idRecaudadora);
            // A kept number was counted when it was first taken. Only a payment that had none
            // makes the series move on below.
            numeroNuevo = anterior.numRecibo.isEmpty();
        } else {
            numero = TomarNumeroReciboPropietario(c, m_ctx, d.idRecaudadora);
        }
        // Its owner payment, added or changed with one list of its columns
        // and stamped as the header.
        ColumnasDeFila pago(QStringLiteral("PagosAlquilerPropEnc"), QStringLiteral("idPago"));
        pago.Valor("idPropietario", m_c.datos.idPropietario)
            .Valor("fecha", fecha)
            .Valor("mesPagado", p.mes)
            .Valor("mesPagadoHasta", IdONulo(p.mesHasta))
            .Valor("anioPagado", p.anio)
            .Valor("anioPagadoHasta", IdONulo(p.mesHasta > 0 ? p.anioHasta : 0))
            .Valor("honorariosInmo", Dinero(facturados))
            .Valor("honorariosRetenidos", Dinero(cifras.honorarios))
            .Valor("total", Dinero(totalFactura))
            .Valor("complemento", Dinero(cifras.complemento))
            .Valor("idMoneda", idMoneda)
            .Valor("numRecibo",
                   numero.numero.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(numero.numero))
            .Valor("idRecaudadora", IdONulo(d.idRecaudadora))
            .Valor("idCondIVA", condIVA)
            .Valor("detalleLibre", m_c.detalleManual ? 1 : 0)
            .Valor("obs", m_c.detalleManual ? QVariant(m_c.textoLibre) : QVariant(QMetaType::fromType<QString>()))
            .Valor("porcIva", Dinero(f.porcIva))
            .Valor("ivaHonorarios", Dinero(f.ivaHonorarios))
            .Valor("idUsuario", m_ctx.usuario.idUsuario)
            .AlAgregar("idLiquidacion", idLiquidacion)
            .AlAgregar("idFactura", f.idFactura)
            .Registro(m_ctx.idEmpresa, hoy)
            .Donde("idLiquidacion = :idLiquidacion AND idFactura = :idFactura AND idEmpresa = :idEmpresa",
                   {{"idLiquidacion", idLiquidacion}, {"idFactura", f.idFactura}, {"idEmpresa", m_ctx.idEmpresa}});
        // A new payment passes key 0 and gets its own here; a change passes the stored one. The
        // details and the rents that follow need this key.
        idPago = int(pago.Escribir(c, {idPago, cambio}, GrabacionUnica::TextoCambiadoDesdeOtroPuesto()));
        // The series moves on after the payment with that number is written, in the same
        // transaction, so number and payment are stored together or not at all.
        if (numeroNuevo)
            AvanzarNumeroReciboPropietario(c, m_ctx, numero);
        for (const DeduccionLiquidacion &x : m_c.deducciones) {
            if (x.idFactura != f.idFactura)
                continue;
            c.Modificar("INSERT INTO PagosAlquilerPropDet (idPagoAlquilerProp, descripcion, monto) "
                        "VALUES (:idPago, :descripcion, :monto)",
                        {{"idPago", idPago}, {"descripcion", x.descripcion.left(250)}, {"monto", Dinero(x.monto)}});
            // The condition on idPagoAplicado lets only one desk apply a concept: if another did
            // so after Generar read it, no row matches and the save stops with this message. The
            // concept's agency is checked through its contract, as in conceptosPendientes.
            if (x.idConcepto > 0)
                c.ModificarUna("UPDATE ConceptosProgramadosPropietarios SET idPagoAplicado = :idPago "
                               "WHERE idConcepto = :idConcepto AND idPagoAplicado IS NULL AND idAlquiler IN "
                               "(SELECT idAlquiler FROM Alquileres WHERE idEmpresa = :idEmpresa)",
                               {{"idPago", idPago}, {"idConcepto", x.idConcepto}, {"idEmpresa", m_ctx.idEmpresa}},
                               QString("El concepto \"%1\" ya fue aplicado desde otro puesto. Vuelva a generar la "
                                       "liquidación.")
                                   .arg(x.descripcion));
        }
        // Each rent with the complement paid with it.
        QList<FilaRentaPropietario> rentas;
        // Runs parallel to `rentas`: the same position in both lists means the same rent, so both
        // must be filled together.
        QList<Importe> complementos;
        for (int i : f.rentas) {
            rentas << Alquileres()[i];
            complementos << ComplementoDeRenta(i);
        }
        EntregarRentas(c, m_ctx, idPago, rentas, complementos);
    }
    for (const EgresoLiquidacion &e : m_c.egresos)
        c.Modificar(
            "INSERT INTO EgresosLiquidacion (idLiquidacion, descripcion, monto) "
            "VALUES (:idLiquidacion, :descripcion, :monto)",
            {{"idLiquidacion", idLiquidacion}, {"descripcion", e.descripcion.left(50)}, {"monto", Dinero(e.monto)}});
    return idLiquidacion;
}

int GrabarLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, GrabacionUnica &grabacion,
                                 const std::function<int(const GrabacionUnica::Destino &destino)> &escribir)
{
    // The undoing of an earlier attempt and the new writing share this transaction. An exception
    // in either leaves before Confirmar, so a settlement is not left undone without its
    // replacement.
    Transaccion t(c);
    // Stored by the attempt whose confirmation was lost: that settlement. A
    // posted settlement is never changed in place: what an earlier attempt
    // of unknown outcome wrote under its header is undone, as its deletion
    // undoes it, before the change is written over it.
    const int id = int(GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("LiquidacionesPropietarios"),
         .escribir = escribir,
         .deshacer = [&](qint64 idLiquidacion) { DevolverLiquidacionPropietario(c, ctx, int(idLiquidacion)); }}));
    t.Confirmar();
    return id;
}

// ====================================================================== deleting

namespace {

// What deleting a settlement and changing one posted by an attempt of
// unknown outcome undo alike, inside the caller's transaction: each owner
// payment's hand-over (DevolverRentas) and the settlement's incomes and
// expenses; the headers stay. Refused when the settlement lies in a closed
// cash or its fees were invoiced, in the words of a deletion or of a
// change. Answers its owner payments, by invoice.
QList<int> devolverLiquidacion(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion, bool paraCambio,
                               QList<int> *terminados)
{
    // The whole check runs before the first change: the settlement exists, it is in no cash
    // closing, and none of its payments has invoiced fees.
    const int idEmpresa = ctx.idEmpresa;
    const QString consecuencia =
        paraCambio ? QStringLiteral("no se grabó el cambio") : QStringLiteral("no se puede eliminar");
    // Reads the header with a lock, so that another desk cannot put the settlement into a cash
    // closing between this check and the end of the transaction.
    QSqlQuery enc = c.EjecutarBloqueando("SELECT idCierre FROM LiquidacionesPropietarios "
                                         "WHERE idLiquidacion = :l AND idEmpresa = :e",
                                         {{"l", idLiquidacion}, {"e", idEmpresa}});
    if (!enc.next()) {
        // During a change, a missing header is a conflict with another desk; during a deletion it
        // is an ordinary refusal.
        if (paraCambio)
            throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
        throw ErrorVardelia("La liquidación no existe o fue eliminada desde otro puesto.");
    }
    if (!enc.value(0).isNull())
        throw ErrorVardelia(QStringLiteral("La liquidación está incluida en un cierre de caja; %1.").arg(consecuencia));
    enc.finish();

    QList<int> pagos;
    QSqlQuery q = c.Ejecutar("SELECT P.idPago, P.idFacturacion, P.idFacturaPropietario, "
                             "(SELECT COUNT(*) FROM FacturasPropietariosDet D WHERE D.idPagoAPropietario = P.idPago) "
                             "FROM PagosAlquilerPropEnc P WHERE P.idLiquidacion = :l AND P.idEmpresa = :e "
                             "ORDER BY P.idFactura",
                             {{"l", idLiquidacion}, {"e", idEmpresa}});
    while (q.next()) {
        // Either stamp, or a line in an owner's invoice, is enough to count the fees as invoiced.
        // The lines are counted too, so a payment listed there is refused even when it carries no
        // stamp.
        if (!q.value(1).isNull() || !q.value(2).isNull() || q.value(3).toInt() > 0)
            throw ErrorVardelia(paraCambio ? QStringLiteral("Los honorarios de la liquidación ya fueron facturados "
                                                            "desde otro puesto; no se grabó el cambio.")
                                           : QStringLiteral("Los honorarios de la liquidación ya fueron facturados; "
                                                            "anule primero la factura."));
        pagos << q.value(0).toInt();
    }
    q.finish();
    // Starts only after the list is complete and its query finished. `consecuencia` gives
    // DevolverRentas the ending for its own refusals, and `terminados` is null for a change.
    for (int idPago : pagos)
        DevolverRentas(c, ctx, idPago, QStringLiteral("esta liquidación"), consecuencia, terminados);
    c.Modificar("DELETE FROM IngresosLiquidacion WHERE idLiquidacion = :l", {{"l", idLiquidacion}});
    c.Modificar("DELETE FROM EgresosLiquidacion WHERE idLiquidacion = :l", {{"l", idLiquidacion}});
    return pagos;
}

}

// For the rewriting of a settlement: the caller must already hold the transaction, as
// GrabarLiquidacionPropietario does. The payments' keys are not needed from here, because Escribir
// reads them from the headers left in place.
void DevolverLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    c.ExigirTransaccion(QStringLiteral("devolver lo que asentó una liquidación"));
    devolverLiquidacion(c, ctx, idLiquidacion, true, nullptr);
}

// Deletes from the inside out: hand-overs and rows, then the owner payments, then the header they
// refer to. Answers the list that DevolverRentas received as `terminados`.
QList<int> EliminarLiquidacionPropietario(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    const int idEmpresa = ctx.idEmpresa;
    Transaccion t(c);
    QList<int> terminados;
    for (int idPago : devolverLiquidacion(c, ctx, idLiquidacion, false, &terminados))
        c.ModificarUna("DELETE FROM PagosAlquilerPropEnc WHERE idPago = :p AND idEmpresa = :e",
                       {{"p", idPago}, {"e", idEmpresa}});
    // Asks again for no cash closing, so that the deletion itself holds the rule even apart from
    // the earlier check.
    c.ModificarUna("DELETE FROM LiquidacionesPropietarios WHERE idLiquidacion = :l AND idEmpresa = :e AND "
                   "idCierre IS NULL",
                   {{"l", idLiquidacion}, {"e", idEmpresa}});
    t.Confirmar();
    return terminados;
}

// Adds the working data and the chosen rents, which is what Escribir takes from the object. The
// stored key and the header read by AbrirLiquidacion stay out. A new field that affects what is
// written belongs in one of these two, or it will not be part of the content.
void AgregarAlContenido(ContenidoDeGrabacion &contenido, const TLiquidacionPropietario &l)
{
    contenido.Agregar(l.m_c, *l.m_rentas);
}

// Passes on only the amounts, in row order and with incomes and expenses apart, so the cents are
// worked out in one place for any pair of lists, whether just generated or read back.
LiquidacionEnCentavos LiquidacionEnCentavosDe(const QList<IngresoLiquidacion> &ingresos,
                                              const QList<EgresoLiquidacion> &egresos)
{
    std::vector<Importe> montosIngresos;
    std::vector<Importe> montosEgresos;
    for (const IngresoLiquidacion &i : ingresos)
        montosIngresos.push_back(i.monto);
    for (const EgresoLiquidacion &e : egresos)
        montosEgresos.push_back(e.monto);
    return LiquidacionEnCentavosDeMontos(montosIngresos, montosEgresos);
}
