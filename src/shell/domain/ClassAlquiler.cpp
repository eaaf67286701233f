/*
 * Loads a rental contract from the database and answers questions on its rent, late fees, due
 * dates and payments. Both ways of loading end in leerCampos, which fills the fields from one row,
 * then reads the rent steps and last works out the next due date from the stored payments. Rent by
 * month and late fees are computed from those loaded fields, while payment numbers, rescission
 * data and expenses are queried again at each call. The queries take their connection from con()
 * and the agency from empresa(), so the agency must be set before loading.
 */
#include "shell/domain/ClassAlquiler.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSqlQuery>

#include <algorithm>

namespace {
// Rows of a contract's child tables are read only when the contract belongs
// to the current agency.
const char *const kDelContratoDeLaEmpresa = kAlquilerDeLaEmpresa;

}

void GetDatosAlquiler(Conexion &c, int idEmpresa, int idAlquiler, Dataset &destino)
{
    // The scalar subquery keeps the result to one row even if the contract has several
    // rescissions, taking the highest id. The left join keeps a contract whose currency is not
    // found; its null name is then refused by the full load, which requires it, and not by the one
    // without relations.
    AbrirConsulta(destino, c,
                  "select A.idAlquiler, A.cantMesesDeposito, A.duracionContrato, A.idRecaudadora, A.diaVto, "
                  "A.diaVtoPropietario, A.numCarpeta, "
                  "COALESCE((select max(R.idRescision) from RescisionesAlquilerEnc R "
                  "where R.idAlquiler = A.idAlquiler), -1) as idRescision, "
                  "A.diaInicialCalculoMora, A.tipoMora, A.fecha, A.fechaPrimerVto, A.fechaCancelacion, "
                  "A.porcMoraDiario, A.importeMoraDiario, A.activo, A.sinLimite, A.cancelado, "
                  "A.FacturacionElectronicaInq as facturacionElectronicaInq, A.descInternaInmueble, "
                  "A.NombrePropietario as nombrePropietario, A.montoAlquiler, A.idMoneda, M.Nombre as moneda, "
                  "A.porcComisionInmo, A.porcComisionFacturable, A.topeFacturable, A.ajusteComision, "
                  "A.obsOperacion, A.AlquilerGarantizado, A.idInmueble, A.idInquilino "
                  "from Alquileres A left join Monedas M on (M.idMoneda = A.idMoneda) "
                  "where A.idAlquiler = :idAlquiler and A.idEmpresa = :idEmpresa",
                  {{"idAlquiler", idAlquiler}, {"idEmpresa", idEmpresa}});
}

// Nothing is read here. The connection is kept as a plain pointer that this class does not delete,
// so it must outlive the object's use of it.
TAlquiler::TAlquiler(Conexion *conexion, int idEmpresa)
    : Inquilino(conexion, idEmpresa), Inmueble(conexion, idEmpresa), m_conexion(conexion), m_idEmpresa(idEmpresa)
{
}

// The tenant and the property hold their own connection, so it is passed on to keep the three
// reading from the same one.
void TAlquiler::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    Inquilino.SetConexion(conexion);
    Inmueble.SetConexion(conexion);
}

// Changes only where later reads look: fields already loaded stay as they are until the next load.
void TAlquiler::SetEmpresa(int idEmpresa)
{
    m_idEmpresa = idEmpresa;
    Inquilino.SetEmpresa(idEmpresa);
    Inmueble.SetEmpresa(idEmpresa);
}

int TAlquiler::empresa() const
{
    // An object built by default has agency 0 and stops here, before a query could run without a
    // real agency.
    if (m_idEmpresa <= 0)
        throw ErrorVardelia(QStringLiteral("No se indicó la inmobiliaria del contrato de alquiler."));
    return m_idEmpresa;
}

// Binds the current idAlquiler, so that field must be set before a query that uses these
// parameters.
Parametros TAlquiler::parametrosContrato() const
{
    return {{"idAlquiler", idAlquiler}, {"idEmpresa", empresa()}};
}

Conexion &TAlquiler::con() const
{
    return ConexionDeTrabajo(m_conexion);
}

// ------------------------------------------------------------------ loading

void TAlquiler::Cargar(int id)
{
    Dataset q;
    GetDatosAlquiler(con(), empresa(), id, q);
    // Checked before a field is assigned, so an id without a row leaves the object as it was.
    if (q.Vacio())
        throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(id));
    CargarDesdeQuery(q);
}

void TAlquiler::CargarSinRelaciones(int id)
{
    Dataset q;
    GetDatosAlquiler(con(), empresa(), id, q);
    if (q.Vacio())
        throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(id));
    CargarDesdeQuerySinRelaciones(q);
}

void TAlquiler::leerCampos(const Dataset &q, bool conRelaciones)
{
    // Read first because CargarAjustes and CalcularFechaProxVto, called at the end, bind this id
    // in their queries.
    idAlquiler = LeerEnteroRequerido(q, "idAlquiler");
    cantMesesDeposito = LeerEnteroRequerido(q, "cantMesesDeposito");
    duracionContrato = LeerEnteroRequerido(q, "duracionContrato");
    idRecaudadora = LeerEntero(q, "idRecaudadora", -1);
    diaVto = LeerEnteroRequerido(q, "diaVto");
    // Falls back to the tenant's due day, so diaVto has to be read before it.
    diaVtoPropietario = LeerEntero(q, "diaVtoPropietario", diaVto);
    numCarpeta = LeerEntero(q, "numCarpeta", 0);
    idRescision = LeerEntero(q, "idRescision", -1);
    diaInicialCalculoMora = LeerEntero(q, "diaInicialCalculoMora", 1);
    fecha = LeerFechaRequerida(q, "fecha");
    fechaPrimerVto = LeerFechaRequerida(q, "fechaPrimerVto");
    fechaCancelacion = LeerFecha(q, "fechaCancelacion");
    activo = LeerBooleano(q, "activo", true);
    sinLimite = LeerBooleano(q, "sinLimite", false);
    cancelado = LeerBooleano(q, "cancelado", false);
    facturacionElectronicaInq = LeerBooleano(q, "facturacionElectronicaInq", false);
    descInternaInmueble = LeerTexto(q, "descInternaInmueble");
    nombrePropietario = LeerTexto(q, "nombrePropietario");
    Operacion.precio = LeerImporteRequerido(q, "montoAlquiler");
    Operacion.idMoneda = LeerEnteroRequerido(q, "idMoneda");
    Operacion.porcComisionInmo = LeerImporteRequerido(q, "porcComisionInmo");
    Operacion.porcComisionFacturable = LeerImporte(q, "porcComisionFacturable");
    Operacion.topeFacturable = LeerImporte(q, "topeFacturable");
    Operacion.ajuste = LeerImporte(q, "ajusteComision");
    Operacion.Obs = LeerTexto(q, "obsOperacion");
    AlquilerGarantizado = LeerBooleano(q, "AlquilerGarantizado", false);
    // The fields skipped on the short path are not reset: they keep what the object held before.
    if (conRelaciones) {
        tipoMora = LeerEntero(q, "tipoMora", 0);
        porcMoraDiario = LeerImporte(q, "porcMoraDiario");
        importeMoraDiario = LeerImporte(q, "importeMoraDiario");
        Operacion.moneda = LeerTextoRequerido(q, "moneda");
    } else {
        // CalcularMora uses this percentage while tipoMora is 0, the value a new object still has
        // after this path.
        porcMoraDiario = LeerImporteRequerido(q, "porcMoraDiario");
    }
    const int idInmueble = LeerEnteroRequerido(q, "idInmueble");
    const int idInquilino = LeerEnteroRequerido(q, "idInquilino");
    if (conRelaciones) {
        // A new object replaces the old one, so nothing of a previously loaded contract's property
        // remains; the tenant gets the same treatment.
        Inmueble = TInmueble(m_conexion, m_idEmpresa);
        Inmueble.Cargar(idInmueble);
        Inquilino = TPersona(m_conexion, m_idEmpresa);
        Inquilino.Cargar(idInquilino);
    } else {
        // Only the ids are set, so the texts taken from Inmueble, such as GetTitulo and
        // GetCarpetaYDireccion, are not filled by this path.
        Inmueble.idInmueble = idInmueble;
        Inquilino.idPersona = idInquilino;
    }
    Operacion.idInmueble = idInmueble;
    Operacion.idOperacion = 1;
    CargarAjustes();
    // Has to come last: it uses idAlquiler, diaVto and fechaPrimerVto as just read.
    fechaProxVto = CalcularFechaProxVto();
}

// The dataset must stand on a row with the column names GetDatosAlquiler gives, since the fields
// are looked up by name.
void TAlquiler::CargarDesdeQuery(const Dataset &q)
{
    leerCampos(q, true);
}

void TAlquiler::CargarDesdeQuerySinRelaciones(const Dataset &q)
{
    leerCampos(q, false);
}

// Clears the list first, so loading again does not duplicate steps. The order by idAjuste matters:
// when two steps cover the same month, the lookups below take the first in the list.
void TAlquiler::CargarAjustes()
{
    Ajustes.clear();
    Dataset q;
    AbrirConsulta(q, con(),
                  QString("Select NroMesDesde,NroMesHasta,monto,topeFacturable,totalAlq from AjustesDeAlquiler "
                          "where idAlquiler = :idAlquiler%1 order by idAjuste")
                      .arg(QLatin1String(kDelContratoDeLaEmpresa)),
                  parametrosContrato());
    for (bool hay = q.Primero(); hay; hay = q.Siguiente()) {
        TAjuste a;
        a.NroMesDesde = LeerEnteroRequerido(q, "NroMesDesde");
        a.NroMesHasta = LeerEnteroRequerido(q, "NroMesHasta");
        a.monto = LeerImporteRequerido(q, "monto");
        a.topeFacturable = LeerImporteRequerido(q, "topeFacturable");
        a.totalAlq = LeerImporteRequerido(q, "totalAlq");
        Ajustes.append(a);
    }
}

// ------------------------------------------------------------ rent and caps

Importe TAlquiler::MontoAjusteDelMes(int nroMes) const
{
    // Both ends of a step are included, and the search stops at the first step that covers the
    // month. A month outside the steps adds nothing to the rent.
    for (const TAjuste &a : Ajustes)
        if (a.Cubre(nroMes))
            return a.monto;
    return {};
}

Importe TAlquiler::MontoAlquilerDelMes(int nroMes) const
{
    // Steps do not accumulate: each amount is added to the base rent alone. With a base of 1000
    // and steps of 200 for months 7 to 12 and 500 for 13 to 18, month 13 pays 1500, not 1700.
    return Operacion.precio + MontoAjusteDelMes(nroMes);
}

int TAlquiler::NroMesDelProximoPago(int proximoNroPago) const
{
    // In a contract of 24 months payment 25 is charged as month 24, so a tenant who stays on keeps
    // the last month's rent. With length 0 the number passes unchanged.
    return duracionContrato != 0 && proximoNroPago > duracionContrato ? duracionContrato : proximoNroPago;
}

Importe TAlquiler::MontoAlquilerActual() const
{
    // Unpaid payments count too in the next number, and it is queried at each call, so the result
    // can change without reloading the contract.
    return MontoAlquilerDelMes(NroMesDelProximoPago(ProximoNroPago(false)));
}

bool TAlquiler::TieneAjusteEnMes(int nroMes) const
{
    // Not the same as a nonzero MontoAjusteDelMes: a step whose amount is 0 still counts here.
    for (const TAjuste &a : Ajustes)
        if (a.Cubre(nroMes))
            return true;
    return false;
}

bool TAlquiler::AjusteComienzaEnMes(int nroMes) const
{
    for (const TAjuste &a : Ajustes)
        if (a.NroMesDesde == nroMes)
            return true;
    return false;
}

// Gives zero when no step covers the month, unlike TopeFacturableDelMes, which then falls back to
// the contract's cap.
Importe TAlquiler::TopeFacturableAjusteDelMes(int nroMes) const
{
    for (const TAjuste &a : Ajustes)
        if (a.Cubre(nroMes))
            return a.topeFacturable;
    return {};
}

Importe TAlquiler::TopeFacturableDelMes(int nroMes) const
{
    // A covering step decides even when its cap is 0; the contract's cap is used only when no step
    // covers the month.
    for (const TAjuste &a : Ajustes)
        if (a.Cubre(nroMes))
            return a.topeFacturable;
    return Operacion.topeFacturable;
}

// ------------------------------------------------------ late fees and dates

Importe TAlquiler::CalcularMora(int diasAtraso, const Importe &saldo) const
{
    // The days are multiplied in before the percentage is taken, so rounding happens once, on the
    // final amount: a balance of 1000, 5 days late at 0.1 percent, gives 5000 and then 5. Negative
    // days are not cut off here; the DiasDeAtraso methods already return 0 or more.
    if (tipoMora == 0)
        return saldo.MultiplicarEntero(diasAtraso).Porcentaje(porcMoraDiario, ModoRedondeo::MitadPar);
    return importeMoraDiario.MultiplicarEntero(diasAtraso);
}

QDate TAlquiler::FechaInicioMora(const QDate &f) const
{
    // Counting days from the 1st lets a start day beyond the month's length run into the next
    // month: day 31 in a February of 28 days gives 3 March.
    return QDate(f.year(), f.month(), 1).addDays(diaInicialCalculoMora - 1);
}

// Late-fee days run from the start day, that day counted; a date before it
// has none.
int TAlquiler::DiasDeAtrasoAl(const QDate &f) const
{
    // The start is taken from the month of fechaProxVto, not from that of f. Due on 5 March with
    // start day 11, 15 March gives 4 + 1 = 5 days, 11 March gives 1 and 10 March gives 0.
    return int(std::max<qint64>(0, FechaInicioMora(fechaProxVto).daysTo(f) + 1));
}

int TAlquiler::DiasDeAtrasoDeCuota(int mesesDesdeProxVto) const
{
    // Only the month of the moved date matters, since FechaInicioMora drops its day; a due day
    // shortened by addMonths does no harm. With fechaProxVto on 5 March and start day 11, an
    // argument of 1 counts from 11 April.
    return int(std::max<qint64>(0, FechaInicioMora(fechaProxVto.addMonths(mesesDesdeProxVto)).daysTo(Reloj::Hoy()) + 1));
}

bool TAlquiler::ProxVtoVencido() const
{
    // The due day itself is not yet overdue. This looks at the due date alone, so it can be true
    // before late-fee days start to count.
    return Reloj::Hoy() > fechaProxVto;
}

QDate TAlquiler::CalcularFechaProxVto() const
{
    // The payment with the largest number among the paid ones; when that
    // number was also used by an unpaid row, the paid one wins.
    QSqlQuery q = con().Ejecutar(
        QString("select PAE.fechaProxVto, PAE.nroPago, PAE.nroPagoHasta, PAE.nroMesPagado, PAE.AnioPagado "
                "from PagosAlquilerEnc PAE where (PAE.idAlquiler = :idAlquiler) and "
                "(PAE.nroPago = (select max(PAE2.nroPago) from PagosAlquilerEnc PAE2 "
                "where PAE2.idAlquiler = :idAlquiler and PAE2.pagado = 1))%1 "
                "order by PAE.pagado desc, PAE.idPago desc")
            .arg(QLatin1String(kDelContratoDeLaEmpresa)),
        parametrosContrato());
    // Without paid payments the inner max is null, which equals no number, so no row comes back.
    if (!q.next())
        return fechaPrimerVto;
    const int nroPago = LeerEntero(q.value(1), 0);
    const int nroPagoHasta = LeerEntero(q.value(2), 0);
    const int mes = LeerEntero(q.value(3), 0);
    const int anio = LeerEntero(q.value(4), 0);
    // A payment numbered 3 to 5 whose first month is March covers March to May, and 5 - 3 + 1 = 3
    // months after March gives the due date in June. The month and year are checked because
    // VencimientoDelMesTras builds a date from them; if they are unusable the stored date serves.
    if (nroPagoHasta > nroPago && mes >= 1 && mes <= 12 && anio > 0)
        return VencimientoDelMesTras(mes, anio, nroPagoHasta - nroPago + 1);
    const QDate d = LeerFecha(q.value(0));
    return d.isValid() ? d : fechaPrimerVto;
}

QDate TAlquiler::VencimientoDelMesTras(int mes, int anio, int meses) const
{
    // Moving from the 1st makes the month arithmetic exact, and the due day is fitted afterwards:
    // day 31, one month after January 2024, gives 29 February. The caller must pass a real month
    // and year: an invalid date has 0 days, which would put the upper bound of the clamp below its
    // lower one.
    const QDate m = QDate(anio, mes, 1).addMonths(meses);
    return QDate(m.year(), m.month(), std::clamp(diaVto, 1, m.daysInMonth()));
}

QDate TAlquiler::FechaFinContrato(bool restarUnDia) const
{
    // QDate::addMonths takes a day missing in the target month to its last day.
    const QDate fin = fecha.addMonths(duracionContrato);
    // A start on 1 March 2024 with 24 months gives 1 March 2026, or 28 February 2026 with the day
    // taken off. With length 0 the end is the start date itself.
    return restarUnDia ? fin.addDays(-1) : fin;
}

int TAlquiler::CuotasVencidasAl(const QDate &f) const
{
    int m = 12 * (f.year() - fechaPrimerVto.year()) + (f.month() - fechaPrimerVto.month());
    if (m < 0)
        m = 0;
    if (duracionContrato > 0 && m > duracionContrato)
        m = duracionContrato;
    // An instalment falling due on f's own day is not yet counted. With the first due date on 10
    // January and due day 10, 10 March gives 2 - 1 = 1 and 11 March gives 2, while 5 January gives
    // -1.
    return diaVto >= f.day() ? m - 1 : m;
}

// --------------------------------------------------------- payments, others

int TAlquiler::ProximoNroPago(bool soloPagados) const
{
    return ProximoNroPagoDelContrato(con(), empresa(), idAlquiler, soloPagados);
}

int TAlquiler::UltimoNroPago(bool soloPagados) const
{
    return UltimoNroCubiertoDelContrato(con(), empresa(), idAlquiler, soloPagados);
}

bool TAlquiler::TienePagosRegistrados() const
{
    // Looks only for the presence of a paid row: the scalar is null when the query finds none.
    return !con()
                .Escalar(QString("select idPago from PagosAlquilerEnc where pagado = 1 and idAlquiler = :idAlquiler%1")
                             .arg(QLatin1String(kDelContratoDeLaEmpresa)),
                         parametrosContrato())
                .isNull();
}

int TAlquiler::NroPagoRescision() const
{
    // Gives 0 without a rescission, which cannot be a real payment number because those start at
    // 1.
    return LeerEntero(con().Escalar(QString("select nroPago from RescisionesAlquilerEnc where idAlquiler = :idAlquiler%1")
                                        .arg(QLatin1String(kDelContratoDeLaEmpresa)),
                                    parametrosContrato()),
                      0);
}

QDate TAlquiler::FechaRescision() const
{
    const QDate d = LeerFecha(con().Escalar(
        QString("Select fecha from RescisionesAlquilerEnc where idAlquiler = :idAlquiler%1")
            .arg(QLatin1String(kDelContratoDeLaEmpresa)),
        parametrosContrato()));
    // A contract without a rescission and one whose rescission has no date both arrive here as an
    // invalid date, so both throw.
    if (!d.isValid())
        throw ErrorVardelia(QString("El contrato de alquiler %1 no tiene una rescisión con fecha.").arg(idAlquiler));
    return d;
}

Importe TAlquiler::GastosDeContratoEnPago(int nroPago) const
{
    // Works on its own set of parameters, so the extra one stays out of the other queries.
    Parametros p = parametrosContrato();
    p.Set("nroPago", nroPago);
    return ImporteEscalar(con(),
                          "select CAST(SUM(monto) AS BIGINT) as Total from GastosNuevoAlquiler "
                          "where idAlquiler = :idAlquiler and cobrarEnNroPago = :nroPago and idEmpresa = :idEmpresa",
                          p);
}

Importe TAlquiler::SaldoGastosDeContrato() const
{
    // A null montoPagado counts as nothing paid; without the COALESCE the difference would be null
    // and SUM would skip the row. Expenses of 500 with null paid and 300 with 100 paid leave 700.
    return ImporteEscalar(con(),
                          "select CAST(sum(monto - COALESCE(montoPagado,0)) AS BIGINT) as saldo "
                          "from GastosNuevoAlquiler where (idTipoGastoContrato <> 7) and idAlquiler = :idAlquiler "
                          "and idEmpresa = :idEmpresa",
                          parametrosContrato());
}

Importe TAlquiler::ConceptosProgramadosPendientes(int mes, int anio) const
{
    // An item is pending while idPagoAplicado is null, so it leaves this sum once a payment is
    // recorded on it.
    Parametros p = parametrosContrato();
    p.Set("mes", mes);
    p.Set("anio", anio);
    return ImporteEscalar(con(),
                          QString("select CAST(sum(monto) AS BIGINT) as total from ConceptosProgramadosInquilinos "
                                  "where idAlquiler = :idAlquiler and (mes = :mes) and (anio = :anio) "
                                  "and (idPagoAplicado is null)%1")
                              .arg(QLatin1String(kDelContratoDeLaEmpresa)),
                          p);
}

// ------------------------------------------------------------------- texts

QString TAlquiler::GetDescripcionInmueble() const
{
    // An active contract shows the property's current address, so it needs the property loaded; an
    // ended one shows the text stored in its own row, which later changes to the property do not
    // alter.
    return activo ? Inmueble.GetDireccionCompleta() : descInternaInmueble;
}

QString TAlquiler::GetNombrePropietario() const
{
    // Chosen by `activo` as in GetDescripcionInmueble, so the owner and the address shown belong
    // to the same moment.
    return activo ? Inmueble.Propietario.Nombre : nombrePropietario;
}

QString TAlquiler::GetCarpetaYDireccion() const
{
    // Uses the loaded property even for an ended contract, without turning to the stored
    // description.
    return QString::number(numCarpeta) + " - " + Inmueble.direccion;
}

QString TAlquiler::GetTitulo() const
{
    return "Alquiler ( " + Inmueble.Codigo + " - " + QString::number(numCarpeta) + " ) ";
}
