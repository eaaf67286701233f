/*
 * Builds, totals and stores a tenant's rent payment, holding its header, lines, vouchers and
 * payments on account in datasets until a posting writes them. A proposal composes the lines of
 * the period, then takes the late fee, then the total, since each step reads what the one before
 * left. The writing steps demand an open transaction, and the header goes first because its id is
 * put on the lines and vouchers. Figures for a guaranteed month go to in-memory datasets instead.
 * Balances and debts are worked out again from the database through the shared charging rules.
 */
#include "collections/engine/DMPagoAlquiler.h"

#include "collections/engine/LineasDePagos.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Importe.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/Funciones_Proyecto.h"
#include "shell/domain/MesesCubiertos.h"

#include <QHash>
#include <QPointer>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Lines are stored with at most 100 characters of text.
QString textoDeLinea(const QString &texto)
{
    return texto.left(100);
}

// The calendar month `k` months after (mes, anio), as (mes, anio).
std::pair<int, int> mesYAnioTras(int mes, int anio, int k)
{
    // The index counts months with January as 0, as the way back shows: 12/2024 is 2024 * 12 + 11
    // = 24299, one month more is 24300, and that gives month 24300 % 12 + 1 = 1 of year 24300 / 12
    // = 2025.
    const int i = IndiceMes(anio, mes) + k;
    return {i % 12 + 1, i / 12};
}

// The columns handed over for the header's generated statements. The links to the invoice and to
// the electronic receipt are not among them: SetPagoFacturado and SetReciboElectronico write those
// with their own UPDATE.
const QStringList kColumnasEncabezado = {
    "idAlquiler", "fecha", "hora", "fechaProxVto", "nroPago", "nroPagoHasta", "nroMesPagado", "nroMesPagadoHasta",
    "AnioPagado", "AnioPagadoHasta", "montoMora", "total", "obs", "pagado", "numRecibo", "montoAlquiler", "idMoneda",
    "porcComisionInmo", "ajusteComision", "porcComisionFacturable", "topeFacturable", "montoAlquilerConDesctos",
    "saldoUsadoCtaCte", "aCuenta", "depositadoEnBanco", "montoAlquilerCobrado", "generado", "idUsuario", "idEmpresa",
    "fechaAlta", "fechaMod", "estado", "redondeoMeses"};

// The code and the transferable mark of a line are missing here because the line query derives
// them; agregarLinea and ModificarLinea set them on the row only so that the grid can show them.
const QStringList kColumnasLinea = {"idPagoAlquiler",      "descripcion",           "monto",
                                    "idGastoFijoGenerico", "entregaPagoAlProp",     "trasladaMontoAFactura",
                                    "incluirEnComision",   "idGastoContrato",       "idConceptoProgramado",
                                    "imprimible",          "idAdelanto"};

// The month's name and the delivered text of the voucher query are derived there too, so they stay
// out of the stored columns.
const QStringList kColumnasComprobante = {"idPagoAlquiler", "descripcion", "monto",    "mes",     "anio",
                                          "entregado",      "fechaAlta",   "fechaMod", "idUsuario", "idEmpresa",
                                          "estado"};

const QStringList kColumnasPagoACuenta = {"idPagoAlquiler", "fecha",     "hora",      "saldoAlaFecha", "moraAlaFecha",
                                          "aCuenta",        "saldoUnificado", "nroRecibo", "depositadoEnBanco",
                                          "idUsuario",      "idEmpresa", "fechaAlta", "fechaMod", "estado"};

// Opens a dataset of one payment's rows.
void abrirDelPago(Dataset &q, Conexion &c, int idEmpresa, int idPago)
{
    // Both parameters are needed, since each query of a payment's rows also carries the condition
    // on the company. The proposals pass 0 as payment to get a dataset that is open and ready for
    // new rows.
    q.SetParametro("idPago", idPago);
    q.SetParametro("idEmpresa", idEmpresa);
    q.Abrir(c);
}

} // namespace

// ------------------------------------------------------------------ free rules

QHash<int, SaldoDePago> SaldosDePagosDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler,
                                                const QDate &fecha)
{
    // The result has one balance for each payment of the contract, by idPago. Callers look theirs
    // up with value(), so a payment that is not there reads as a default SaldoDePago instead of
    // failing.
    QHash<int, SaldoDePago> r;
    if (idAlquiler <= 0)
        return r;
    const QList<ContratoParaDeuda> contratos =
        CargarContratosParaDeuda(c, ctx, idAlquiler, ctx.parametros.activarCalculosAjusteDePrecios);
    for (const ContratoParaDeuda &cd : contratos) {
        // The rules are built once for the contract and shared by its payments.
        const ReglasDeCobro reglas(cd.alquiler, cd.datos);
        for (const PagoRegistrado &p : cd.pagos)
            r.insert(p.idPago, CalcularSaldoDePago(reglas, p, fecha));
    }
    return r;
}

namespace {
// Returns 0 when the payment does not exist or belongs to another company; the callers test for
// that before they ask for balances.
int contratoDelPago(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    return LeerEntero(c.Escalar(QString("SELECT idAlquiler FROM PagosAlquilerEnc WHERE idPago = :idPago%1")
                                    .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                                ctx.ConEmpresa({{"idPago", idPago}})),
                      0);
}
}

// Works out the balances of the whole contract to read a single one, so a caller that needs
// several payments does better with one call to SaldosDePagosDeAlquiler. The date is left null
// because only the part without late fee is read.
Importe SaldoDeUnPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago)
{
    const int idAlquiler = contratoDelPago(c, ctx, idPago);
    return idAlquiler ? SaldosDePagosDeAlquiler(c, ctx, idAlquiler, QDate()).value(idPago).sinMora : Importe();
}

// Here the date matters: the late fee is reckoned at `fecha` and added to the balance. As above, a
// payment without a contract found gives zero.
Importe SaldoConMoraDeUnPagoDeAlquiler(Conexion &c, const ContextoDeTrabajo &ctx, int idPago, const QDate &fecha)
{
    const int idAlquiler = contratoDelPago(c, ctx, idPago);
    return idAlquiler ? SaldosDePagosDeAlquiler(c, ctx, idAlquiler, fecha).value(idPago).ConMora() : Importe();
}

// ------------------------------------------------------------------- module

TFDMPagoAlquiler::TFDMPagoAlquiler(const ContextoDeTrabajo &ctx, Conexion *conexion, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_conexion(conexion), m_propio(conexion, ctx.idEmpresa)
{
    // The constructor only sets the texts and the statements. No query runs until abrirDelPago
    // gives it its parameters, so a dataset may well be closed when a later method is called, and
    // several of them test for it.
    qPagoEnc.SetSQL(
        QString("SELECT * FROM PagosAlquilerEnc WHERE idPago = :idPago%1").arg(QLatin1String(kAlquilerDeLaEmpresa)));
    qPagoEnc.SetSentencias(SentenciasDeTabla("PagosAlquilerEnc", "idPago", kColumnasEncabezado));

    // The LEFT JOIN keeps the lines that have no generic expense, whose code is then null. The
    // CASE says 'Sí' as soon as one of the three flags is 1, the same rule agregarLinea and
    // ModificarLinea apply by hand to rows not read from the database.
    qPagoDet.SetSQL(
        QString("SELECT D.idDetalle, D.idPagoAlquiler, D.descripcion, D.monto, D.idGastoFijoGenerico, "
                "D.entregaPagoAlProp, D.trasladaMontoAFactura, D.incluirEnComision, D.idGastoContrato, "
                "D.idConceptoProgramado, D.imprimible, D.idAdelanto, G.codigo, "
                "CASE WHEN COALESCE(D.entregaPagoAlProp, 0) = 1 OR COALESCE(D.trasladaMontoAFactura, 0) = 1 "
                "OR COALESCE(D.incluirEnComision, 0) = 1 THEN 'Sí' ELSE 'No' END AS trasladableALiquidacion "
                "FROM PagosAlquilerDet D LEFT JOIN GastosFijosGenericos G "
                "ON (G.idGastoFijoGenerico = D.idGastoFijoGenerico) WHERE D.idPagoAlquiler = :idPago%1 "
                "ORDER BY D.idDetalle")
            .arg(PagoDeLaEmpresa(QStringLiteral("D.idPagoAlquiler"))));
    qPagoDet.SetSentencias(SentenciasDeTabla("PagosAlquilerDet", "idDetalle", kColumnasLinea));
    // What a line shows in cents. Until MostrarTotal has been called each line is taken to cents
    // by itself; from then on the figure comes from the cents of the whole payment, worked out
    // together by CifrasEnCentavos. The value is recalculated from the row, so it is not a column
    // to store.
    qPagoDet.AgregarCampoCalculado("montoEnCentavos", [this](const Dataset &d) {
        const int fila = d.FilaActual();
        if (!m_totalMostrado)
            return Dinero(ACentavos(LeerImporte(d.Valor(fila, "monto"))));
        const TotalMostrado &t = *m_totalMostrado;
        return Dinero(CifrasEnCentavos(t.nroPago, t.nroPagoHasta, t.credito, t.total).lineas.value(fila));
    });

    qComprobantes.SetSQL(
        QString("SELECT C.*, f_nombreMes(C.mes) AS NombreMes, ' ' AS flag, "
                "CASE WHEN C.entregado = 1 THEN ' Sí ' ELSE ' No ' END AS DescEntregado "
                "FROM ComprobantesPagoAlquiler C WHERE C.idPagoAlquiler = :idPago%1 "
                "ORDER BY C.anio, C.mes, C.idDetalle")
            .arg(PagoDeLaEmpresa(QStringLiteral("C.idPagoAlquiler"))));
    qComprobantes.SetSentencias(SentenciasDeTabla("ComprobantesPagoAlquiler", "idDetalle", kColumnasComprobante));

    qPagosACuenta.SetSQL(QString("SELECT * FROM PagosACuentaDePagoAlquiler WHERE idPagoAlquiler = :idPago%1 "
                                 "ORDER BY idDetalle")
                             .arg(QLatin1String(kPagoDeLaEmpresa)));
    qPagosACuenta.SetSentencias(SentenciasDeTabla("PagosACuentaDePagoAlquiler", "idDetalle", kColumnasPagoACuenta));

    definirDatasetsEnMemoria();
}

TFDMPagoAlquiler::~TFDMPagoAlquiler() = default;

void TFDMPagoAlquiler::definirDatasetsEnMemoria()
{
    // GenerarDeuda loads these rows as plain lists of values, so the order of the names is a
    // contract with it: a field added or moved here has to be added or moved there. It fills
    // montoAlquilerBase with null.
    CDSDeuda.DefinirCampos({"fechaVto", "nroPago", "nombreMes", "alquilerSinGastos", "alquilerConGastos",
                            "montoAlquiler", "montoAlquilerBase", "saldoCtaCte", "saldoAlquiler", "diasMora",
                            "montoMora", "conceptosProgramados", "total", "moneda"});
    // Loaded by position as well, from the second list that GenerarDeuda builds.
    CDSMesesConSaldo.DefinirCampos(
        {"fecha", "idPago", "nroPago", "nombreMes", "cobrado", "mora", "saldo", "saldoSinMora", "diasMora"});
    // This one is filled field by field by ArmarPagoGarantizado, so here the order of the names
    // does not matter, only their spelling.
    CDSAlqGarantizado.DefinirCampos(
        {"idAlquiler", "Fecha", "nroPago", "nroMespagado", "total", "Aniopagado", "fechaProxVto", "montoMora",
         "idPagoAPropietario", "obs", "nroPagoHasta", "nroMesPagadoHasta", "AnioPagadoHasta", "numRecibo",
         "montoAlquiler", "idMoneda", "porcComisionInmo", "ajusteComision", "porcComisionFacturable", "topeFacturable",
         "idPagoAlquiler", "Locatario", "inmueble", "monto", "mora", "totalGastosEntregadosPagos", "TotalAFacturar",
         "montoAlquilerConDesctos", "saldoUsadoCtaCte", "efectivizaRescision", "aplicaTopeFacturableAlq"});
    // CopiarDetalleAGarantizado uses these names to read the payment's lines, so each of them must
    // also be a field of qPagoDet.
    CDSAlqGarantizadoDet.DefinirCampos({"idDetalle", "idPagoAlquiler", "descripcion", "monto", "idGastoFijoGenerico",
                                        "entregaPagoAlProp", "trasladaMontoAFactura", "idGastoContrato",
                                        "idConceptoProgramado", "idAdelanto", "incluirEnComision"});
    // Loaded by position in GrabarCopiaGarantizada, one row for each line of each month.
    CDSAlqGarantizadoDetMes.DefinirCampos({"nroPago", "monto", "idGastoFijoGenerico", "entregaPagoAlProp",
                                           "trasladaMontoAFactura", "incluirEnComision"});
}

Conexion &TFDMPagoAlquiler::Base() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TFDMPagoAlquiler::SetAlquiler(TAlquiler *alquiler)
{
    // Without a contract given, the module falls back on its own one, so the pointer is never null
    // after this call and the other methods use it without a test. The contract passed in is not
    // copied: it must live as long as the module works with it, and posting changes its `activo`
    // flag and its fixed expenses.
    m_alquiler = alquiler ? alquiler : &m_propio;
}

ReglasDeCobro TFDMPagoAlquiler::Reglas() const
{
    // The rules are loaded again at each call, so they follow what the database holds now, at the
    // cost of reading it. A contract without an id has nothing stored to load and gets only the
    // agency's parameter on price adjustments.
    DatosDeCobro d;
    d.activarCalculosAjusteDePrecios = m_ctx.parametros.activarCalculosAjusteDePrecios;
    if (m_alquiler->idAlquiler > 0)
        d = CargarDatosDeCobro(Base(), m_ctx, *m_alquiler);
    return ReglasDeCobro(*m_alquiler, d);
}

// -------------------------------------------------------------------- header

void TFDMPagoAlquiler::AbrirEncabezado(int idPago)
{
    // What was remembered of the payment opened before must go first. A pending change left here
    // would make EncabezadoNuevo treat a stored payment as new, and an old note would be looked
    // for in the remarks of another payment.
    m_cambioSinConfirmar.reset();
    m_notaDelPeriodo.clear();
    abrirDelPago(qPagoEnc, Base(), m_ctx.idEmpresa, idPago);
}

void TFDMPagoAlquiler::AbrirDetalle(int idPago)
{
    // Lines read from the database are not a composition. Clearing the mark makes
    // GrabarLineasPorMes leave the stored month rows alone, and dropping the saved months makes
    // cifrasDeLosMeses read them again for this payment.
    m_lineasCompuestas = false;
    m_lineasPorMes.clear();
    m_mesesGuardados.reset();
    abrirDelPago(qPagoDet, Base(), m_ctx.idEmpresa, idPago);
}

void TFDMPagoAlquiler::PrepararRegistro(QChar modo, Dataset &q)
{
    // Mode 'A' adds a row, 'M' and 'P' edit the current one, and another mode changes nothing. The
    // two starting values are set only where the dataset has the field, so the method also serves
    // datasets without them.
    if (modo == 'A') {
        q.Agregar();
        if (q.TieneCampo("depositadoEnBanco"))
            q.SetValor("depositadoEnBanco", false);
        if (q.TieneCampo("generado"))
            q.SetValor("generado", 0);
    } else if (modo == 'M' || modo == 'P') {
        q.Editar();
    }
}

bool TFDMPagoAlquiler::encabezadoEnEdicion() const
{
    return qPagoEnc.Estado() == EstadoDataset::Insertando || qPagoEnc.Estado() == EstadoDataset::Editando;
}

bool TFDMPagoAlquiler::EncabezadoNuevo() const
{
    // With no header row there is nothing to call new, and the row state below could not be asked
    // for.
    if (!qPagoEnc.Abierto() || qPagoEnc.Vacio())
        return false;
    // A header is new when its row has not been stored yet, or when a new payment is being changed
    // after an attempt whose outcome was not known. In that second case the row already exists in
    // the database, so its state alone would make the late fee and the amount received be treated
    // as those of an old payment.
    return (m_cambioSinConfirmar && m_cambioSinConfirmar->NuevoSobreUnIntento())
           || qPagoEnc.EstadoDeFila(qPagoEnc.FilaActual()) == EstadoFila::Insertada;
}

int TFDMPagoAlquiler::NroMesDeRenta(int nroPago) const
{
    return ::NroMesDeRenta(*m_alquiler, nroPago);
}

const QStringList &TFDMPagoAlquiler::CamposQueLlenaElAsiento()
{
    // The list is built once and shared. CargarEncabezado may write only these columns, so a new
    // one needs its name here as well.
    static const QStringList campos{
        // A new payment's contract figures.
        "idAlquiler", "montoAlquiler", "idMoneda", "porcComisionInmo", "ajusteComision", "porcComisionFacturable",
        "topeFacturable",
        // What the posting is handed (DatosAsiento) or works out from it and
        // from the lines.
        "fecha", "fechaProxVto", "nroPago", "nroMesPagado", "AnioPagado", "nroPagoHasta", "nroMesPagadoHasta",
        "AnioPagadoHasta", "pagado", "montoAlquilerCobrado", "total", "saldoUsadoCtaCte", "redondeoMeses",
        // Taken anew at each attempt: the hour and the receipt number.
        "hora", "numRecibo"};
    return campos;
}

int TFDMPagoAlquiler::CargarEncabezado(const DatosEncabezado &d)
{
    Conexion &c = Base();
    // The id returned at the end goes into the lines, vouchers and marks. Outside a transaction a
    // later failure would leave a header without them.
    c.ExigirTransaccion("grabar el pago");
    // Only the columns declared as the posting's own: the content of its key
    // leaves them out, since they come from what the posting is handed.
    const auto fijar = [this](const QString &campo, const QVariant &valor) {
        // An undeclared column stops the posting with an error rather than being written while the
        // key's content still counts it. The comparison ignores case because the column names mix
        // styles, as in AnioPagado and nroPago.
        if (!CamposQueLlenaElAsiento().contains(campo, Qt::CaseInsensitive))
            throw ErrorVardelia(QStringLiteral("El asiento del pago escribe un campo no declarado: ") + campo);
        qPagoEnc.SetValor(campo, valor);
    };
    // With the header not in edit there is nothing to fill in, and the method goes straight to
    // applying what the dataset has pending.
    if (encabezadoEnEdicion()) {
        const TAlquiler &a = *m_alquiler;
        // Only a new payment copies rent, currency, commission and cap from the contract. A
        // change, or the tenant's payment of a guaranteed month, keeps the figures stored with it,
        // so later changes of the contract do not reach back into old payments.
        if (d.modo == 'A') {
            fijar("idAlquiler", d.idAlquiler);
            // The rent of the payment's first month (the later months of a
            // range are read from the contract's steps).
            fijar("montoAlquiler",
                              Dinero(CalcularAlquilerDelPago(a, d.nroPago, 0, 0, 0).alquileres.constFirst()));
            fijar("idMoneda", a.GetIdMoneda());
            fijar("porcComisionInmo", Dinero(a.GetPorcComisionInmo()));
            fijar("ajusteComision", Dinero(a.GetAjusteComision()));
            fijar("porcComisionFacturable", Dinero(a.GetPorcComisionFacturable()));
            // The cap is looked up by month of rent and not by payment number, so the number is
            // converted first.
            fijar("topeFacturable", Dinero(a.TopeFacturableDelMes(NroMesDeRenta(d.nroPago))));
        }
        fijar("fecha", d.fecha);
        fijar("hora", HoraActual());
        fijar("fechaProxVto", d.fechaProxVto);
        fijar("nroPago", d.nroPago);
        fijar("nroMesPagado", d.mesPagado);
        fijar("AnioPagado", d.anioPagado);
        // The three end columns stay null for a single month. EsPagoMultiple and GetSiguientePago
        // tell a range from one month by nroPagoHasta being null, so a 0 here would be read as a
        // range.
        fijar("nroPagoHasta", d.multiple ? QVariant(d.nroPagoHasta) : QVariant());
        fijar("nroMesPagadoHasta", d.multiple ? QVariant(d.mesPagadoHasta) : QVariant());
        fijar("AnioPagadoHasta", d.multiple ? QVariant(d.anioPagadoHasta) : QVariant());
        fijar("pagado", 1);
        // This reads the amount received and the late fee from the header and the amounts from the
        // lines. They must be in their datasets before this call, which is why the posting sets
        // aCuenta before it comes here.
        fijar("montoAlquilerCobrado",
              Dinero(CalcularAlquilerCobrado(d.nroPago, d.multiple ? d.nroPagoHasta : 0, d.saldoUsadoCtaCte)));
        fijar("total", Dinero(d.total));
        fijar("saldoUsadoCtaCte", Dinero(d.saldoUsadoCtaCte));
        // A change keeps what the payment stored; the payment the tenant pays
        // now stores its months' cents (none for one month).
        if (d.modo != 'M')
            fijar("redondeoMeses", d.multiple ? Dinero(d.redondeoMeses) : QVariant());
        // A new payment that changes what an earlier attempt stored keeps
        // the date it was added and takes that of the change.
        CompletarAuditoria(qPagoEnc, d.modo == 'A' && d.cambio ? QChar('M') : d.modo, m_ctx.usuario.idUsuario,
                           m_ctx.idEmpresa);
        // Publishing only ends the edit of the row. The database is written by
        // AplicarActualizaciones, so the id of a new payment is read after that and not before.
        qPagoEnc.Publicar();
    }
    qPagoEnc.AplicarActualizaciones(c);
    return LeerEntero(qPagoEnc.Valor("idPago"), 0);
}

void TFDMPagoAlquiler::escribirNuevas(Dataset &q, const char *campo, int idPago)
{
    // An edit still open is published first, so that the walk through the rows starts with none
    // pending.
    if (q.Estado() == EstadoDataset::Editando || q.Estado() == EstadoDataset::Insertando)
        q.Publicar();
    // Only rows not stored yet get the payment's id, since they may have been composed before the
    // payment had one. Rows read from the database already carry it. The walk moves the dataset's
    // current row.
    for (int i = 0; i < q.CantidadFilas(); ++i)
        if (q.EstadoDeFila(i) == EstadoFila::Insertada) {
            q.IrA(i);
            q.SetValor(QString::fromLatin1(campo), idPago);
            q.Publicar();
        }
}

void TFDMPagoAlquiler::GrabarDetalle(int idPago)
{
    Base().ExigirTransaccion("grabar las líneas del pago");
    // Lines that were never opened were not touched either, so there is nothing to write and the
    // stored ones stay.
    if (!qPagoDet.Abierto())
        return;
    // The id goes on the new lines before they are applied; the other way round they would be
    // inserted without their payment.
    escribirNuevas(qPagoDet, "idPagoAlquiler", idPago);
    qPagoDet.AplicarActualizaciones(Base());
}

void InsertarLineasPorMes(Conexion &c, int idPago, const QList<LineaDeUnMes> &lineas)
{
    c.ExigirTransaccion("grabar las líneas de cada mes del pago");
    if (lineas.isEmpty())
        return;
    // The names given here and the keys of each row below must agree. Terminar has to follow the
    // last row added, as the batch is not finished until then.
    InsercionPorLotes filas(c, QStringLiteral("PagosAlquilerDetMes"),
                            {"idPagoAlquiler", "nroPago", "monto", "idGastoFijoGenerico", "entregaPagoAlProp",
                             "trasladaMontoAFactura", "incluirEnComision"});
    for (const LineaDeUnMes &m : lineas) {
        // A line without a generic expense is stored with null and not with 0 or -1, and the three
        // flags are written as 1 or 0.
        filas.Agregar({{"idPagoAlquiler", idPago},
                       {"nroPago", m.nroPago},
                       {"monto", Dinero(m.linea.monto)},
                       {"idGastoFijoGenerico",
                        m.linea.idGastoFijoGenerico > 0 ? QVariant(m.linea.idGastoFijoGenerico) : QVariant()},
                       {"entregaPagoAlProp", m.linea.entregaPagoAlProp ? 1 : 0},
                       {"trasladaMontoAFactura", m.linea.trasladaMontoAFactura ? 1 : 0},
                       {"incluirEnComision", m.linea.incluirEnComision ? 1 : 0}});
    }
    filas.Terminar();
}

QList<LineaDeUnMes> TFDMPagoAlquiler::lineasPorMesDe(int nroPago, int nroPagoHasta) const
{
    // The months are handed out only for the very period last composed, so figures of one period
    // are never stored or shown for another. An end that is not above the start counts as no
    // range: payment 5 up to 5 is looked up as 5 with end 0, the same form componerLineas keeps.
    const int hasta = nroPagoHasta > nroPago ? nroPagoHasta : 0;
    if (!m_lineasCompuestas || m_compuestoDesde != nroPago || m_compuestoHasta != hasta)
        return {};
    return m_lineasPorMes;
}

void TFDMPagoAlquiler::GrabarLineasPorMes(int idPago, int nroPago, int nroPagoHasta, bool pagoNuevo)
{
    Conexion &c = Base();
    c.ExigirTransaccion("grabar las líneas de cada mes del pago");
    // Lines opened but not composed again say nothing about their months, so the rows already
    // stored are kept.
    if (!m_lineasCompuestas)
        return;
    // The rows of a stored payment are replaced as a whole instead of compared one by one. A new
    // payment has none to delete.
    if (!pagoNuevo)
        c.Modificar(QString("DELETE FROM PagosAlquilerDetMes WHERE idPagoAlquiler = :idPago%1")
                        .arg(QLatin1String(kPagoDeLaEmpresa)),
                    m_ctx.ConEmpresa({{"idPago", idPago}}));
    InsertarLineasPorMes(c, idPago, lineasPorMesDe(nroPago, nroPagoHasta));
}

void TFDMPagoAlquiler::GrabarMorasPorMes(int idPago, int nroPago, int nroPagoHasta, bool pagoNuevo)
{
    Conexion &c = Base();
    c.ExigirTransaccion("grabar la mora de cada mes del pago");
    // A change keeps what the payment stored.
    if (!EncabezadoNuevo() && m_modo != 'P')
        return;
    // The old rows go even if none is written below: a late fee that no longer belongs to the
    // months must not leave the former split behind.
    if (!pagoNuevo)
        c.Modificar(QString("DELETE FROM PagosAlquilerMoraMes WHERE idPagoAlquiler = :idPago%1")
                        .arg(QLatin1String(kPagoDeLaEmpresa)),
                    m_ctx.ConEmpresa({{"idPago", idPago}}));
    // Only a late fee the months carry is kept with them.
    const std::optional<QList<Importe>> moras = morasDeLosMeses(nroPago, nroPagoHasta);
    // There is no split for a single month, nor for a fee whose amount differs from the sum of the
    // months' fees. A fee of zero is not stored by month either.
    if (!moras || GetMontoMora().EsCero())
        return;
    InsercionPorLotes filas(c, QStringLiteral("PagosAlquilerMoraMes"), {"idPagoAlquiler", "nroPago", "montoMora"});
    // The position in the list gives the payment number: in a range from 5 to 7 the fees at 0, 1
    // and 2 are stored for payments 5, 6 and 7.
    for (qsizetype k = 0; k < moras->size(); ++k)
        filas.Agregar({{"idPagoAlquiler", idPago}, {"nroPago", nroPago + int(k)}, {"montoMora", Dinero(moras->at(k))}});
    filas.Terminar();
}

void TFDMPagoAlquiler::GrabarComprobantes(int idPago)
{
    Base().ExigirTransaccion("grabar los comprobantes del pago");
    if (!qComprobantes.Abierto())
        return;
    // The vouchers follow the same steps as the lines: id on the new ones, then apply.
    escribirNuevas(qComprobantes, "idPagoAlquiler", idPago);
    qComprobantes.AplicarActualizaciones(Base());
}

void TFDMPagoAlquiler::GrabarPagosACuenta(int idPago, bool incrementarRecibo)
{
    Base().ExigirTransaccion("grabar los pagos a cuenta");
    if (!qPagosACuenta.Abierto())
        return;
    // Whether a new row carries a receipt number is found out before the rows are stored, because
    // the test relies on their state as inserted.
    bool numerado = false;
    for (int i = 0; i < qPagosACuenta.CantidadFilas(); ++i)
        if (qPagosACuenta.EstadoDeFila(i) == EstadoFila::Insertada && !EsNuloOVacio(qPagosACuenta.Valor(i, "nroRecibo")))
            numerado = true;
    escribirNuevas(qPagosACuenta, "idPagoAlquiler", idPago);
    qPagosACuenta.AplicarActualizaciones(Base());
    // The counter advances once for the call, however many rows were added, and not at all when
    // the tenant is billed electronically. EliminarUltimoPagoACuenta passes false, so deleting a
    // payment leaves the counter where it was.
    if (incrementarRecibo && numerado && !m_alquiler->facturacionElectronicaInq)
        IncrementarNumeroRecibo();
}

Importe TFDMPagoAlquiler::GetMontoAlquiler(QChar modo) const
{
    // Modes 'A' and 'X' take the contract's rent of now; the others take the rent stored with the
    // payment, or zero when no header is open.
    if (modo == 'A' || modo == 'X')
        return m_alquiler->MontoAlquilerActual();
    return qPagoEnc.Abierto() && !qPagoEnc.Vacio() ? LeerImporte(qPagoEnc.Valor("montoAlquiler")) : Importe();
}

QString TFDMPagoAlquiler::GetMoneda(QChar modo) const
{
    if (modo == 'A' || modo == 'X')
        return m_alquiler->GetMoneda();
    // A stored payment without a currency is read as currency 1.
    return qPagoEnc.Abierto() && !qPagoEnc.Vacio()
               ? NombreMoneda(LeerEntero(qPagoEnc.Valor("idMoneda"), 1), m_conexion)
               : QString();
}

bool TFDMPagoAlquiler::EsPagoMultiple() const
{
    return qPagoEnc.Abierto() && !qPagoEnc.Vacio() && !qPagoEnc.EsNulo("nroPagoHasta");
}

Importe TFDMPagoAlquiler::GetMontoMora() const
{
    return qPagoEnc.Abierto() && !qPagoEnc.Vacio() ? LeerImporte(qPagoEnc.Valor("montoMora")) : Importe();
}

void TFDMPagoAlquiler::SetMontoMora(const Importe &monto)
{
    // The fees kept by month are not touched here. Their sum is compared with this amount later,
    // so writing another figure is enough to make morasDeLosMeses stop using them.
    qPagoEnc.SetValor("montoMora", Dinero(monto));
}

void TFDMPagoAlquiler::SetMontoConDescuentos(const Importe &monto)
{
    qPagoEnc.SetValor("montoAlquilerConDesctos", Dinero(monto));
}

void TFDMPagoAlquiler::SetObs(const QString &texto)
{
    qPagoEnc.SetValor("obs", texto.left(255));
}

TFDMPagoAlquiler::SiguientePago TFDMPagoAlquiler::GetSiguientePago() const
{
    SiguientePago s;
    const Parametros p = m_ctx.ConEmpresa({{"idAlquiler", m_alquiler->idAlquiler}});
    // Number and month come from two separate readings: the number from the shared rule, the month
    // from the last row found below.
    s.nroPago = ProximoNroPagoDelContrato(Base(), m_ctx.idEmpresa, m_alquiler->idAlquiler, false);
    // The month the latest payment covers last, whether the contract is still
    // running or not.
    QSqlQuery q = Base().Ejecutar(
        QString("SELECT nroMesPagado, AnioPagado, nroMesPagadoHasta, AnioPagadoHasta, nroPagoHasta "
                "FROM PagosAlquilerEnc WHERE idAlquiler = :idAlquiler%1 ORDER BY %2 DESC, nroPago DESC, "
                "idPago DESC LIMIT 1")
            .arg(QLatin1String(kAlquilerDeLaEmpresa), SqlUltimoNroCubierto()),
        p);
    if (q.next()) {
        // For a range the end columns count, not the first month. After a payment of 11/2024 to
        // 12/2024 the next month is 1/2025, while the first month alone would propose 12/2024
        // again. The order of the query puts first the payment that reaches furthest.
        const bool rango = !q.value(4).isNull();
        const int mes = LeerEntero(rango ? q.value(2) : q.value(0), 1);
        const int anio = LeerEntero(rango ? q.value(3) : q.value(1), m_alquiler->fecha.year());
        const auto [m, a] = mesYAnioTras(mes, anio, 1);
        s.mes = m;
        s.anio = a;
    } else {
        // Without payments the contract starts with the month of its own date.
        s.mes = m_alquiler->fecha.month();
        s.anio = m_alquiler->fecha.year();
    }
    return s;
}

bool TFDMPagoAlquiler::ExistePagoDelMes(int mes, int anio, int mesHasta, int anioHasta) const
{
    return ExistePagoDelPeriodo(Base(), m_ctx, m_alquiler->idAlquiler, mes, anio, mesHasta, anioHasta);
}

void TFDMPagoAlquiler::SetPagoFacturado(int idPago, int idFactura)
{
    // Written straight to the table and not through the open header. Once this id or the one of
    // the electronic receipt is above 0, MotivoParaNoModificarPago refuses further changes of the
    // payment.
    Base().ModificarUna(QString("UPDATE PagosAlquilerEnc SET idFacturacion = :idFactura WHERE idPago = :idPago%1")
                            .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                        m_ctx.ConEmpresa({{"idPago", idPago}, {"idFactura", idFactura}}));
}

void TFDMPagoAlquiler::SetReciboElectronico(int idPago, int idFactura)
{
    Base().ModificarUna(QString("UPDATE PagosAlquilerEnc SET idReciboElectronico = :idFactura WHERE idPago = :idPago%1")
                            .arg(QLatin1String(kAlquilerDeLaEmpresa)),
                        m_ctx.ConEmpresa({{"idPago", idPago}, {"idFactura", idFactura}}));
}

void TFDMPagoAlquiler::ActualizarDatosLookup()
{
    const TAlquiler &a = *m_alquiler;
    // The contract row keeps a copy of the property's address and the owner's name, cut to 255 and
    // 100 characters. This writes the copy again from the contract in memory, so that one has to
    // be up to date.
    Base().ModificarUna(
        "UPDATE Alquileres SET descInternaInmueble = :descInternaInmueble, "
        "NombrePropietario = :NombrePropietario WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
        m_ctx.ConEmpresa({{"descInternaInmueble", a.Inmueble.GetDireccionCompleta().left(255)},
                          {"NombrePropietario", a.Inmueble.Propietario.Nombre.left(100)},
                          {"idAlquiler", a.idAlquiler}}));
}

void TFDMPagoAlquiler::FinalizarAlquiler()
{
    // The state of the contract, that of the property and the copied texts change together or not
    // at all. The posting calls this within its own transaction.
    Transaccion t(Base());
    Base().ModificarUna("UPDATE Alquileres SET activo = 0 WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa",
                        m_ctx.ConEmpresa({{"idAlquiler", m_alquiler->idAlquiler}}));
    CambiarEstadoInmueble(Base(), m_ctx.idEmpresa, m_alquiler->Inmueble.idInmueble, EstadosInmueble.Disponible);
    ActualizarDatosLookup();
    t.Confirmar();
    // The flag in memory changes only after the step above went through. If the surrounding
    // posting fails later, its own handler puts back the value the flag had before.
    m_alquiler->activo = false;
}

// --------------------------------------------------------------------- lines

int TFDMPagoAlquiler::idGenerico(const QString &codigo) const
{
    return IdGastoFijoGenerico(codigo, m_conexion);
}

QString TFDMPagoAlquiler::codigoDe(int idGastoFijoGenerico) const
{
    return idGastoFijoGenerico > 0 ? CodigoGastoFijoGenerico(idGastoFijoGenerico, m_conexion) : QString();
}

void TFDMPagoAlquiler::agregarLinea(const LineaDelPeriodo &l)
{
    // Composed lines and lines added by hand both end here, so the two treat text length and
    // missing ids alike. The code and the transferable mark are set by hand because the query
    // gives them only for rows it reads.
    qPagoDet.Agregar();
    qPagoDet.SetValor("descripcion", textoDeLinea(l.descripcion));
    qPagoDet.SetValor("monto", Dinero(l.monto));
    qPagoDet.SetValor("idGastoFijoGenerico", IdONulo(l.idGastoFijoGenerico));
    qPagoDet.SetValor("codigo", l.codigo);
    qPagoDet.SetValor("entregaPagoAlProp", l.entregaPagoAlProp);
    qPagoDet.SetValor("trasladaMontoAFactura", l.trasladaMontoAFactura);
    qPagoDet.SetValor("incluirEnComision", l.incluirEnComision);
    qPagoDet.SetValor("imprimible", l.imprimible);
    // These three ids tie the line to the expense, concept or advance it collects. `marcar` later
    // follows them to mark each one as paid, and skips the lines where they are missing.
    qPagoDet.SetValor("idGastoContrato", IdONulo(l.idGastoContrato));
    qPagoDet.SetValor("idConceptoProgramado", IdONulo(l.idConceptoProgramado));
    qPagoDet.SetValor("idAdelanto", IdONulo(l.idAdelanto));
    qPagoDet.SetValor("trasladableALiquidacion",
                      SiNo(l.entregaPagoAlProp || l.trasladaMontoAFactura || l.incluirEnComision));
    qPagoDet.Publicar();
}

void TFDMPagoAlquiler::AgregarLinea(const QString &descripcion, int idGastoFijoGenerico, const Importe &monto,
                                    bool entregaPagoAlProp, bool trasladaMontoAFactura, bool incluirEnComision,
                                    bool imprimible)
{
    LineaDelPeriodo l;
    l.descripcion = descripcion;
    l.idGastoFijoGenerico = idGastoFijoGenerico;
    // The caller gives only the id, and the code is looked up from it. The code matters beyond
    // display, since esLineaF decides by it how the line is totalled.
    l.codigo = codigoDe(idGastoFijoGenerico);
    l.monto = monto;
    l.entregaPagoAlProp = entregaPagoAlProp;
    l.trasladaMontoAFactura = trasladaMontoAFactura;
    l.incluirEnComision = incluirEnComision;
    l.imprimible = imprimible;
    agregarLinea(l);
}

void TFDMPagoAlquiler::AgregarLineaNoTrasladable(const QString &descripcion, const Importe &monto, bool imprimible)
{
    LineaDelPeriodo l;
    l.descripcion = descripcion;
    l.monto = monto;
    l.imprimible = imprimible;
    agregarLinea(l);
}

void TFDMPagoAlquiler::ModificarLinea(const QString &descripcion, bool entregaPagoAlProp, bool imprimible,
                                      bool incluirEnComision, bool trasladaMontoAFactura, const Importe &monto)
{
    if (qPagoDet.Vacio())
        return;
    qPagoDet.SetValor("descripcion", textoDeLinea(descripcion));
    qPagoDet.SetValor("entregaPagoAlProp", entregaPagoAlProp);
    qPagoDet.SetValor("imprimible", imprimible);
    qPagoDet.SetValor("incluirEnComision", incluirEnComision);
    qPagoDet.SetValor("trasladaMontoAFactura", trasladaMontoAFactura);
    qPagoDet.SetValor("monto", Dinero(monto));
    // A line that goes to the invoice needs a generic expense, so one without any is given the
    // expense of code H. An expense the line already has is kept.
    if (qPagoDet.EsNulo("idGastoFijoGenerico") && trasladaMontoAFactura) {
        const int h = idGenerico("H");
        qPagoDet.SetValor("idGastoFijoGenerico", h);
        qPagoDet.SetValor("codigo", codigoDe(h));
    }
    qPagoDet.SetValor("trasladableALiquidacion", SiNo(entregaPagoAlProp || incluirEnComision || trasladaMontoAFactura));
    qPagoDet.Publicar();
}

bool TFDMPagoAlquiler::esLineaF(int fila) const
{
    // A line is of this kind when its code begins with F once spaces are trimmed; a line without a
    // code is not. The totals, the count and the deletion of a line all ask here, so the rule has
    // this one place.
    return LeerTexto(qPagoDet.Valor(fila, "codigo")).trimmed().startsWith('F');
}

int TFDMPagoAlquiler::LineasProporcionales() const
{
    int n = 0;
    for (int fila = 0; fila < qPagoDet.CantidadFilas(); ++fila)
        if (esLineaF(fila))
            ++n;
    return n;
}

void TFDMPagoAlquiler::BorrarLinea(QChar modo)
{
    if (qPagoDet.Vacio())
        return;
    // Taking away such a line sets the discounted rent back to the full rent. It is checked before
    // the deletion, while the row can still be read.
    if (esLineaF(qPagoDet.FilaActual()))
        SetMontoConDescuentos(GetMontoAlquiler(modo));
    qPagoDet.Borrar();
}

void TFDMPagoAlquiler::VaciarDetalle()
{
    if (!qPagoDet.Abierto())
        return;
    // Rows are deleted one at a time, so that the deletion of stored lines stays pending in the
    // dataset and reaches the table when GrabarDetalle applies it.
    while (!qPagoDet.Vacio()) {
        qPagoDet.Primero();
        qPagoDet.Borrar();
    }
}

bool TFDMPagoAlquiler::TieneLineas() const
{
    return qPagoDet.Abierto() && !qPagoDet.Vacio();
}

bool TFDMPagoAlquiler::TieneLineaDeCodigoF()
{
    bool hay = false;
    for (int i = 0; i < qPagoDet.CantidadFilas() && !hay; ++i)
        hay = esLineaF(i);
    // The question has a side effect: it leaves the dataset on its first row.
    qPagoDet.Primero();
    return hay;
}

// ---------------------------------------------------------------- composition

void TFDMPagoAlquiler::ArmarComprobantesDelMes(int idPago, int mes, int anio)
{
    if (!qComprobantes.Abierto())
        AbrirComprobantes(idPago);
    // An expense counts if it applies in that month and asks for a voucher. Its amount is the one
    // the contract holds in memory.
    for (const TGastoFijo &g : m_alquiler->Inmueble.GastosFijos)
        if (TInmueble::GastoFijoAplicaEnMes(g, mes) && g.solicitarComprobante)
            AgregarComprobante(idPago, mes, g.monto, g.descripcion, anio);
    // Vouchers still owed under the contract's latest payment move forward.
    QSqlQuery q =
        Base().Ejecutar("SELECT C.descripcion, C.monto, C.mes, C.anio FROM ComprobantesPagoAlquiler C "
                        "WHERE C.entregado = 0 AND C.idPagoAlquiler = (SELECT MAX(P.idPago) FROM PagosAlquilerEnc P "
                        "INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                        "WHERE P.idAlquiler = :idAlquiler AND A.idEmpresa = :idEmpresa) "
                        "ORDER BY C.anio DESC, C.mes DESC, C.idDetalle",
                        m_ctx.ConEmpresa({{"idAlquiler", m_alquiler->idAlquiler}}));
    // Each pending voucher keeps its own month and year when it is carried over, so an undelivered
    // one of March still reads as March in the payment of May.
    while (q.next())
        AgregarComprobante(idPago, LeerEntero(q.value(2), 1), LeerImporte(q.value(1)), LeerTexto(q.value(0)),
                           LeerEntero(q.value(3), anio));
}

void TFDMPagoAlquiler::AgregarConceptosProgramados(int mes, int anio, int mesHasta, int anioHasta)
{
    const QList<ConceptoProgramadoPendiente> conceptos =
        LeerConceptosPendientes(Base(), m_ctx, m_alquiler->idAlquiler, mes, anio, mesHasta, anioHasta);
    // Leaves before the generic expenses are read, as they serve only to build lines for the
    // concepts found.
    if (conceptos.isEmpty())
        return;
    for (const LineaDelPeriodo &l : LineasDeConceptos(conceptos, LeerGastosGenericos(Base())))
        agregarLinea(l);
}

void TFDMPagoAlquiler::AgregarAdelantos(int mes, int anio, int mesHasta, int anioHasta)
{
    // The advances found become lines of this payment. They stay pending in their table until
    // MarcarAdelantosAplicados writes the payment's id on them.
    const QList<AdelantoPendiente> adelantos =
        LeerAdelantosPendientes(Base(), m_ctx, m_alquiler->idAlquiler, mes, anio, mesHasta, anioHasta);
    for (const LineaDelPeriodo &l : LineasDeAdelantos(adelantos))
        agregarLinea(l);
}

void TFDMPagoAlquiler::marcar(const char *tabla, const char *campoMarca, const char *campoClave,
                              const char *campoLinea, int idPago, const QString &extra,
                              const Parametros &extraParametros)
{
    // Walks through the lines and writes the payment's id on each thing they collect. `extra` is a
    // piece of SQL joined to the SET list, with its values in `extraParametros`; table and column
    // names are joined in as well, so they have to be fixed texts of the code.
    Conexion &c = Base();
    c.ExigirTransaccion("marcar lo cobrado con el pago");
    for (int i = 0; i < qPagoDet.CantidadFilas(); ++i) {
        const int id = LeerEntero(qPagoDet.Valor(i, QString::fromLatin1(campoLinea)), 0);
        if (id <= 0)
            continue;
        Parametros p = m_ctx.ConEmpresa(extraParametros);
        p.Set("idPago", idPago);
        p.Set("id", id);
        // The condition that the mark is still null decides between two desks that collect the
        // same item: the second finds no row, gets the message and its posting is undone. For the
        // same reason a stored payment has to be unmarked before it is marked again, or its own
        // earlier marks would stop it.
        c.ModificarUna(QString("UPDATE %1 SET %2 = :idPago%3 WHERE %4 = :id AND %2 IS NULL%5")
                           .arg(QLatin1String(tabla), QLatin1String(campoMarca), extra, QLatin1String(campoClave),
                                QLatin1String(kAlquilerDeLaEmpresa)),
                       p,
                       "Uno de los conceptos de este pago ya se cobró desde otro puesto. Vuelva a abrir el pago.");
    }
}

void TFDMPagoAlquiler::MarcarGastosContratoPagados(int idPago, const QDate &fecha)
{
    // Contract expenses also keep the date and the amount paid, and that amount is copied from the
    // expense itself, not from the payment's line.
    marcar("GastosNuevoAlquiler", "idPagoCobrado", "idGasto", "idGastoContrato", idPago,
           ", fechaPago = :fecha, montoPagado = monto", {{"fecha", fecha}});
}

void TFDMPagoAlquiler::MarcarConceptosProgramadosAplicados(int idPago)
{
    marcar("ConceptosProgramadosInquilinos", "idPagoAplicado", "idConcepto", "idConceptoProgramado", idPago);
}

void TFDMPagoAlquiler::MarcarAdelantosAplicados(int idPago)
{
    marcar("AdelantosAlquiler", "idPagoAplicado", "idAdelanto", "idAdelanto", idPago);
}

// -------------------------------------------------------------------- totals

QList<LineaDeCobro> TFDMPagoAlquiler::lineasDeCobro() const
{
    // Reduces each line to what the totals need: its amount, whether its code begins with F and
    // whether it comes from an advance. It reads the dataset, so lines not stored yet count too.
    QList<LineaDeCobro> r;
    for (int i = 0; i < qPagoDet.CantidadFilas(); ++i)
        r.append({LeerImporte(qPagoDet.Valor(i, "monto")), esLineaF(i), !qPagoDet.Valor(i, "idAdelanto").isNull()});
    return r;
}

TFDMPagoAlquiler::TotalesLineas TFDMPagoAlquiler::CalcularTotalesLineas(int nroPago, int nroPagoHasta,
                                                                        bool multiple) const
{
    TotalesLineas t;
    t.totalLineas = TotalizarLineas(lineasDeCobro()).lineas;
    // Each month of a range is charged its own rent (a rent step may start
    // inside the range); a stored payment keeps the rent it stored for its
    // first month.
    const std::optional<Importe> primerMes =
        EncabezadoNuevo() ? std::nullopt : std::optional<Importe>(GetMontoAlquiler(m_modo));
    t.montoAlquiler =
        CalcularAlquilerDelPago(*m_alquiler, nroPago, multiple ? nroPagoHasta : 0, 0, 0, primerMes).alquiler;
    return t;
}

Importe TFDMPagoAlquiler::TotalCargos() const
{
    return TotalizarLineas(lineasDeCobro()).cargos;
}

Importe TFDMPagoAlquiler::TotalDescuentos() const
{
    return TotalizarLineas(lineasDeCobro()).descuentos;
}

Importe TFDMPagoAlquiler::TotalAdelantos() const
{
    return TotalizarLineas(lineasDeCobro()).adelantos;
}

Importe TFDMPagoAlquiler::TotalDescuentosSinAdelantos() const
{
    return TotalizarLineas(lineasDeCobro()).descuentosSinAdelantos;
}

bool TFDMPagoAlquiler::CubreGastosExtras(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte) const
{
    // What was received for the payment's figures: without the cents its
    // months charge besides them.
    const TotalesLineas t = CalcularTotalesLineas(nroPago, nroPagoHasta, nroPagoHasta > nroPago);
    // If 90000.01 was received and 0.01 of it are cents of the months, the rule is given 90000.00,
    // which is what the rent, the lines and the late fee are compared with.
    return ::CubreGastosExtras(TotalizarLineas(lineasDeCobro()), t.montoAlquiler, GetMontoMora(),
                               LeerImporte(qPagoEnc.Valor("aCuenta")) - RedondeoDeLosMeses(nroPago, nroPagoHasta),
                               saldoUsadoCtaCte);
}

Importe TFDMPagoAlquiler::CalcularAlquilerCobrado(int nroPago, int nroPagoHasta,
                                                  const Importe &saldoUsadoCtaCte) const
{
    // The rent received as its months alone give it: without the cents
    // they charge besides the payment's figures.
    const TotalesLineas t = CalcularTotalesLineas(nroPago, nroPagoHasta, nroPagoHasta > nroPago);
    // The result is stored by CargarEncabezado as the rent collected. It depends on aCuenta and
    // the late fee being in the header already.
    return AlquilerCobrado(TotalizarLineas(lineasDeCobro()), t.montoAlquiler, GetMontoMora(),
                           LeerImporte(qPagoEnc.Valor("aCuenta")) - RedondeoDeLosMeses(nroPago, nroPagoHasta),
                           saldoUsadoCtaCte);
}

// ----------------------------------------------------- guaranteed-rent copy

void TFDMPagoAlquiler::ArmarPagoGarantizado(const DatosPagoGarantizado &d)
{
    const TAlquiler &a = *m_alquiler;
    const ReglasDeCobro reglas = Reglas();
    // The copy holds one payment only, so whatever an earlier call left is cleared first. Nothing
    // here is written to the database.
    CDSAlqGarantizado.CargarFilas({});
    CDSAlqGarantizado.Agregar();
    auto set = [&](const char *campo, const QVariant &v) { CDSAlqGarantizado.SetValor(QString::fromLatin1(campo), v); };
    set("idAlquiler", d.idAlquiler);
    set("Fecha", d.fecha);
    set("fechaProxVto", d.fechaProxVto);
    set("nroPago", d.nroPago);
    set("nroMespagado", d.mesPagado);
    set("Aniopagado", d.anioPagado);
    set("nroPagoHasta", d.multiple ? QVariant(d.nroPagoHasta) : QVariant());
    set("nroMesPagadoHasta", d.multiple ? QVariant(d.mesPagadoHasta) : QVariant());
    set("AnioPagadoHasta", d.multiple ? QVariant(d.anioPagadoHasta) : QVariant());
    set("montoMora", Dinero(Importe()));
    set("total", Dinero(d.total));
    set("numRecibo", d.numRecibo.left(13));
    // The rent of the guaranteed month itself, not the contract's next one.
    const Importe renta = a.MontoAlquilerDelMes(NroMesDeRenta(d.nroPago));
    // Rent and cap are both taken for the same month of rent, as the amount to invoice below
    // compares one with the other.
    const Importe tope = a.TopeFacturableDelMes(NroMesDeRenta(d.nroPago));
    set("montoAlquiler", Dinero(renta));
    set("idMoneda", a.GetIdMoneda());
    set("porcComisionInmo", Dinero(a.GetPorcComisionInmo()));
    set("ajusteComision", Dinero(a.GetAjusteComision()));
    set("porcComisionFacturable", Dinero(a.GetPorcComisionFacturable()));
    set("topeFacturable", Dinero(tope));
    set("aplicaTopeFacturableAlq", reglas.Datos().aplicaTope);
    set("Locatario", a.Inmueble.Propietario.Nombre.left(100));
    set("inmueble", a.GetDescripcionInmueble().left(100));
    set("monto", Dinero(d.total));
    set("mora", Dinero(Importe()));
    // Adds up the lines marked to be handed to the owner; the rest of the lines do not enter this
    // figure.
    Importe entregados;
    for (int i = 0; i < qPagoDet.CantidadFilas(); ++i)
        if (LeerBooleano(qPagoDet.Valor(i, "entregaPagoAlProp"), false))
            entregados += LeerImporte(qPagoDet.Valor(i, "monto"));
    set("totalGastosEntregadosPagos", Dinero(entregados));
    set("saldoUsadoCtaCte", Dinero(d.saldoUsadoCtaCte));
    set("montoAlquilerConDesctos", qPagoEnc.Abierto() && !qPagoEnc.Vacio() ? qPagoEnc.Valor("montoAlquilerConDesctos")
                                                                          : Dinero(renta));
    // The percentage is applied to the rent, but to the cap when there is one and the rent is
    // above it; the adjustment is added after. With a rent of 100000, a cap of 80000 and 10
    // percent it gives 8000 plus the adjustment; with a cap of 0, meaning none, it gives 10000
    // plus the adjustment.
    const Importe porc = a.GetPorcComisionFacturable();
    Importe aFacturar;
    if (tope > Importe() && renta > tope)
        aFacturar = tope.Porcentaje(porc) + a.GetAjusteComision();
    else if (tope.EsCero() || renta <= tope)
        aFacturar = renta.Porcentaje(porc) + a.GetAjusteComision();
    set("TotalAFacturar", Dinero(aFacturar));
    set("efectivizaRescision", d.efectivizaRescision);
    CDSAlqGarantizado.Publicar();
}

void TFDMPagoAlquiler::CopiarDetalleAGarantizado()
{
    QList<QVariantList> filas;
    // The fields are taken from the target, so a name added to its definition is copied without
    // touching this loop. Unsaved lines are copied too, and both datasets end on their first row.
    const QStringList campos = CDSAlqGarantizadoDet.Campos();
    for (int i = 0; i < qPagoDet.CantidadFilas(); ++i) {
        QVariantList f;
        for (const QString &campo : campos)
            f << qPagoDet.Valor(i, campo);
        filas << f;
    }
    CDSAlqGarantizadoDet.CargarFilas(filas);
    CDSAlqGarantizadoDet.Primero();
    qPagoDet.Primero();
}

// ----------------------------------------------------- dates and late fee

Importe TFDMPagoAlquiler::Prorratear(bool incluirDia, const Importe &monto, const QDate &fecha) const
{
    // The free function takes the date before the amount, the reverse of this method, so the
    // arguments change places here.
    return ::Prorratear(incluirDia, fecha, monto);
}

int TFDMPagoAlquiler::DiasAProrratear(bool incluirDia, const QDate &fecha) const
{
    return ReglasDeCobro::DiasAProrratear(incluirDia, fecha);
}

Importe TFDMPagoAlquiler::ProrrateoDiasRestantes(const Importe &monto, const QDate &fecha) const
{
    return ProrratearRescision(fecha, monto);
}

Importe TFDMPagoAlquiler::ProrrateoDiasRestantesFin(const Importe &monto, const QDate &fecha) const
{
    return ProrratearFinContrato(fecha, monto);
}

Importe TFDMPagoAlquiler::MontoAlquilerConDescuentos(int nroMes, int mes, const QDate &fechaFin, int anio) const
{
    // Like the calls that follow for due dates and days of delay, this loads the rules anew. Code
    // that goes through many months should keep one set of rules and ask that, as ActualizarMora
    // does when it passes one to MorasDeCadaMes.
    return Reglas().MontoAlquilerConDescuentos(nroMes, mes, fechaFin, anio);
}

Importe TFDMPagoAlquiler::DiferenciaPorAjusteDelMes(int nroMes, bool conGastosFijos, const Importe &monto,
                                                    const QDate &fecha) const
{
    return Reglas().DiferenciaPorAjusteDelMes(nroMes, conGastosFijos, monto, fecha);
}

bool TFDMPagoAlquiler::EsUltimoMesDelContrato(int mes, int anio) const
{
    return Reglas().EsUltimoMesDelContrato(mes, anio);
}

Importe TFDMPagoAlquiler::CalcularMoraDelPago(int nroMes, const Importe &pagado, const QDate &fecha) const
{
    return Reglas().CalcularMoraDelPago(nroMes, pagado, fecha);
}

Importe TFDMPagoAlquiler::CalcularMoraEntreFechas(const Importe &saldo, const QDate &fechaPago,
                                                  const QDate &fechaVto, const QDate &fechaCalculo) const
{
    return Reglas().CalcularMoraEntreFechas(saldo, fechaPago, fechaVto, fechaCalculo);
}

int TFDMPagoAlquiler::DiasDeMora(const QDate &fechaPago, const QDate &fechaVto, const QDate &fechaCalculo) const
{
    return Reglas().DiasDeMora(fechaPago, fechaVto, fechaCalculo);
}

QDate TFDMPagoAlquiler::CalcularFechaProxVto(const QDate &fecha) const
{
    return Reglas().CalcularFechaProxVto(fecha);
}

QDate TFDMPagoAlquiler::VencimientoDelMes(int mes, int anio) const
{
    return Reglas().VencimientoDelMes(mes, anio);
}

// ------------------------------------------------------------------ proposal

int TFDMPagoAlquiler::NroPagoActual(int nroPago, int mes, int anio) const
{
    // Passes month and year along, so the rules can use them besides the payment number, unlike
    // NroMesDeRenta above.
    return Reglas().NroMesDeRenta(nroPago, mes, anio);
}

void TFDMPagoAlquiler::componerLineas(int nroPago, int mes, int anio, int nroPagoHasta, PropuestaDePago *propuesta,
                                      bool conConceptosYAdelantos)
{
    // Replaces the payment's lines with those of the period asked for. It reads the values,
    // composes in memory, swaps the lines, remembers the period and its months, and finally passes
    // dates and notices to the caller. The late fee and the total are not touched: ActualizarMora
    // and CalcularTotales must follow.
    TAlquiler &a = *m_alquiler;
    PeriodoDeCobro periodo;
    periodo.nroPago = nroPago;
    periodo.mes = mes;
    periodo.anio = anio;
    periodo.nroPagoHasta = nroPagoHasta;
    periodo.conConceptos = conConceptosYAdelantos;
    // Both conditions must hold: the caller wants pending items, and advances are not being held
    // back for a guaranteed month.
    periodo.conAdelantos = conConceptosYAdelantos && m_conAdelantos;
    const ValoresDelPeriodo valores = LeerValoresDelPeriodo(Base(), m_ctx, a, periodo);
    const ComposicionDelPeriodo c = ComponerPeriodo(a, valores, periodo);
    // The contract keeps the expenses as stored now (the vouchers of the
    // month and later lines use them).
    if (a.Inmueble.idInmueble > 0)
        a.Inmueble.GastosFijos = valores.gastosFijos;

    // The old lines go only now, after reading and composing have succeeded. If either had thrown,
    // the payment would still have the lines it had.
    VaciarDetalle();
    for (const LineaDelPeriodo &l : c.lineas)
        agregarLinea(l);
    // From here on the lines are known to be those of this period. lineasPorMesDe checks these
    // values before it gives out the months, so they have to be set together with the lines.
    m_lineasCompuestas = true;
    m_compuestoDesde = nroPago;
    m_compuestoHasta = nroPagoHasta > nroPago ? nroPagoHasta : 0;
    m_compuestoMes = mes;
    m_compuestoAnio = anio;
    m_lineasPorMes = c.lineasPorMes;
    // The remarks and the discounted rent belong to the header, so they change only while it can
    // be edited.
    if (encabezadoEnEdicion()) {
        SetMontoConDescuentos(c.montoAlquilerConDescuentos);
        // The note of a rent step's days follows the months composed; what
        // was written besides stays.
        const QString obs = LeerTexto(qPagoEnc.Valor("obs"));
        // The note written by the last composition is handed over with the new one, so the old
        // text can be replaced and not piled up each time the month is changed. The header is
        // written only if the text really differs.
        const QString conNota = ObservacionesConNota(obs, m_notaDelPeriodo, c.obs);
        if (conNota != obs)
            SetObs(conNota);
        // Kept for the next composition, which needs the exact text to find it again.
        m_notaDelPeriodo = c.obs;
    }
    // Callers that want only the lines pass no proposal.
    if (propuesta) {
        propuesta->fechaVto = c.fechaVto;
        propuesta->fechaProxVto = c.fechaProxVto;
        propuesta->ajusteEnMes = c.ajusteEnMes;
        propuesta->alquilerAnterior = c.alquilerAnterior;
        propuesta->alquilerNuevo = c.alquilerNuevo;
        propuesta->rescisionEfectivizada = c.rescisionEfectivizada;
        propuesta->nroPagoActual = c.nroPagoActual;
        propuesta->ultimoMes = c.ultimoMes;
    }
}

TFDMPagoAlquiler::PropuestaDePago TFDMPagoAlquiler::ProponerPagoNuevo(const QDate &fechaPago)
{
    // The mode comes first because the rent, the late fee and the total ask for it.
    m_modo = 'A';
    // What is already open is used again, and a row already being inserted is not added twice, so
    // asking for the proposal again works on the same header.
    if (!qPagoEnc.Abierto())
        AbrirEncabezado(0);
    if (qPagoEnc.Estado() != EstadoDataset::Insertando)
        PrepararRegistro('A', qPagoEnc);
    if (!qPagoDet.Abierto())
        AbrirDetalle(0);

    PropuestaDePago r;
    const SiguientePago s = GetSiguientePago();
    r.nroPago = s.nroPago;
    r.mes = s.mes;
    r.anio = s.anio;
    r.fechaPago = fechaPago;
    // Vouchers are handled only where the agency's parameter allows it, the same one the posting
    // looks at before it stores them. They start with payment 0, as the new payment has no id yet.
    if (m_ctx.parametros.permiteGastoFijoPorcetaje) {
        AbrirComprobantes(0);
        ArmarComprobantesDelMes(0, s.mes, s.anio);
    }
    componerLineas(s.nroPago, s.mes, s.anio, 0, &r);
    qPagoEnc.SetValor("fecha", fechaPago);
    // The order matters: the late fee is reckoned after the lines are composed, and the total adds
    // up both. A total taken earlier would lack the fee and would also propose a wrong amount as
    // received.
    ActualizarMora(s.nroPago, s.mes, s.anio, 0, Importe(), fechaPago);
    r.total = CalcularTotales(s.nroPago, 0, Importe());
    return r;
}

TFDMPagoAlquiler::PropuestaDePago TFDMPagoAlquiler::ProponerPagoGarantizado(int nroPago, int mes, int anio,
                                                                            const QDate &fecha)
{
    m_modo = 'A';
    // A guaranteed month carries no late fee. This flag is not set back at the end, unlike the one
    // for advances, so later calls on the same module go on without late fee.
    m_cobraMora = false;
    // Unlike ProponerPagoNuevo this opens header and lines afresh, so months composed one after
    // another do not share a row.
    AbrirEncabezado(0);
    PrepararRegistro('A', qPagoEnc);
    AbrirDetalle(0);
    PropuestaDePago r;
    r.nroPago = nroPago;
    r.mes = mes;
    r.anio = anio;
    r.fechaPago = fecha;
    // The tenant's advances stay for the month the tenant really pays.
    m_conAdelantos = false;
    // The flag is put back on both ways out. Left off after an error, it would drop the tenant's
    // advances from the next ordinary payment.
    try {
        componerLineas(nroPago, mes, anio, 0, &r);
    } catch (...) {
        m_conAdelantos = true;
        throw;
    }
    m_conAdelantos = true;
    qPagoEnc.SetValor("fecha", fecha);
    SetMontoMora(Importe());
    r.total = CalcularTotales(nroPago, 0, Importe());
    return r;
}

TFDMPagoAlquiler::ResultadoPagoGarantizado TFDMPagoAlquiler::GrabarCopiaGarantizada(const DatosAsiento &d)
{
    // Fills the three in-memory copies of the month: header, lines and lines by month. Refusals
    // and errors come back as messages and not as exceptions, and `hecho` becomes true only when
    // all three are loaded.
    ResultadoPagoGarantizado r;
    try {
        const TAlquiler &a = *m_alquiler;
        const bool ultimoMes = EsUltimoMesDelContrato(d.mes, d.anio);
        // The last month is worked out from the number of payments and not taken from the caller:
        // payments 5 to 7 starting in 11/2024 add 2 months and end in 1/2025.
        const auto [mesHasta, anioHasta] = mesYAnioTras(d.mes, d.anio, d.multiple ? d.nroPagoHasta - d.nroPago : 0);
        // A month beyond the contract or one already paid is refused before anything is copied.
        r.mensajes = MotivosContraMesGarantizado(
            a, d.nroPago, d.multiple ? d.nroPagoHasta : 0, ultimoMes,
            ExistePagoDelMes(d.mes, d.anio, d.multiple ? mesHasta : 0, d.multiple ? anioHasta : 0));
        if (!r.mensajes.isEmpty())
            return r;
        DatosPagoGarantizado g;
        g.idAlquiler = a.idAlquiler;
        // The number is adjusted by the same rule the posting uses, so the copy and a stored
        // payment of that month agree on it.
        g.nroPago = NroPagoAGrabar(a, d.nroPago, ultimoMes);
        g.saldoUsadoCtaCte = d.saldoUsadoCtaCte;
        g.total = d.total;
        g.efectivizaRescision = d.rescisionEfectivizada;
        g.multiple = d.multiple;
        g.mesPagado = d.mes;
        g.anioPagado = d.anio;
        if (d.multiple) {
            g.nroPagoHasta = d.nroPagoHasta;
            g.mesPagadoHasta = mesHasta;
            g.anioPagadoHasta = anioHasta;
        }
        g.fechaProxVto = d.fechaProxVto;
        g.fecha = d.fecha;
        ArmarPagoGarantizado(g);
        CopiarDetalleAGarantizado();
        // The values follow the field order given in definirDatasetsEnMemoria. The list is empty
        // when the lines were not composed for exactly this period.
        QList<QVariantList> porMes;
        for (const LineaDeUnMes &m : lineasPorMesDe(d.nroPago, d.multiple ? d.nroPagoHasta : 0))
            porMes << QVariantList{m.nroPago, Dinero(m.linea.monto), IdONulo(m.linea.idGastoFijoGenerico),
                                   m.linea.entregaPagoAlProp, m.linea.trasladaMontoAFactura,
                                   m.linea.incluirEnComision};
        CDSAlqGarantizadoDetMes.CargarFilas(porMes);
        r.hecho = true;
    } catch (const std::exception &e) {
        r.mensajes = {QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e)};
    }
    return r;
}

TFDMPagoAlquiler::ResultadoPagoGarantizado TFDMPagoAlquiler::ComponerPagoGarantizado(int nroPago, int mes, int anio,
                                                                                    const QDate &fecha)
{
    PropuestaDePago p;
    // GrabarCopiaGarantizada catches only its own errors, so a failure of the proposal is turned
    // into the same kind of result here.
    try {
        p = ProponerPagoGarantizado(nroPago, mes, anio, fecha);
    } catch (const std::exception &e) {
        ResultadoPagoGarantizado r;
        r.mensajes = {QStringLiteral("No se pudo realizar la operación.\n") + TextoDeError(e)};
        return r;
    }
    // The proposal's figures are handed on as the posting data of a single month, so the copy is
    // made from the same total and dates that were proposed.
    DatosAsiento d;
    d.modo = 'A';
    d.nroPago = nroPago;
    d.mes = mes;
    d.anio = anio;
    d.fecha = fecha;
    d.fechaProxVto = p.fechaProxVto;
    d.total = p.total;
    d.rescisionEfectivizada = p.rescisionEfectivizada;
    d.pagoGarantizado = true;
    ResultadoPagoGarantizado r = GrabarCopiaGarantizada(d);
    // The notice of the rescission goes to the warnings, apart from the refusals, and is added
    // even if the month was refused.
    if (p.rescisionEfectivizada)
        r.avisos << QStringLiteral("¡Atención! Este mes se efectiviza la rescisión del contrato");
    return r;
}

TFDMPagoAlquiler::PropuestaDePago TFDMPagoAlquiler::ArmarLineasDelPeriodo(int nroPago, int mes, int anio,
                                                                          int nroPagoHasta)
{
    PropuestaDePago r;
    // The proposal returned has the dates and notices of the period but no total, and the late fee
    // is still that of the former period. The caller has to bring both up to date.
    componerLineas(nroPago, mes, anio, nroPagoHasta, &r);
    return r;
}

void TFDMPagoAlquiler::ArmarLineasDePagoPrevio(int nroPago, int mes, int anio)
{
    // Concepts and advances are left out so that they remain pending for a later payment, and no
    // proposal is asked for.
    componerLineas(nroPago, mes, anio, 0, nullptr, false);
}

void TFDMPagoAlquiler::ActualizarMora(int nroPago, int mes, int anio, int nroPagoHasta,
                                      const Importe &saldoUsadoCtaCte, const QDate &fechaPago)
{
    // A stored payment that is being changed keeps its late fee. Only a new payment, or a
    // guaranteed month the tenant pays now, has it reckoned again.
    if (!EncabezadoNuevo() && m_modo != 'P')
        return;
    if (!m_cobraMora) {
        // The months' fees are dropped along with the amount, so that the split of an earlier
        // calculation cannot come back.
        m_mesesDeLaMora.reset();
        SetMontoMora(Importe());
        return;
    }
    MesesDeLaMora m{nroPago, nroPagoHasta > nroPago ? nroPagoHasta : 0, mes, anio,
                    MorasDeCadaMes(Reglas(), nroPago, nroPagoHasta, mes, anio, saldoUsadoCtaCte, fechaPago), {}};
    // The fee of the payment is the sum of its months: 100.00, 50.00 and 0.00 make 150.00.
    for (const Importe &x : m.moras)
        m.mora += x;
    // Kept with their sum and the period, so that it can be told later whether the fee in the
    // header is still the one of these months.
    m_mesesDeLaMora = std::move(m);
    SetMontoMora(m_mesesDeLaMora->mora);
}

std::optional<QList<Importe>> TFDMPagoAlquiler::morasDeLosMeses(int nroPago, int nroPagoHasta) const
{
    if (nroPagoHasta <= nroPago || (!EncabezadoNuevo() && m_modo != 'P'))
        return std::nullopt;
    // If the header's fee is no longer the sum, say 140.00 where the months made 150.00, there is
    // no telling which month it belongs to and no split is given. The same goes for a split made
    // for another range.
    if (!m_cobraMora || !m_mesesDeLaMora || m_mesesDeLaMora->nroPago != nroPago ||
        m_mesesDeLaMora->nroPagoHasta != nroPagoHasta || m_mesesDeLaMora->mora != GetMontoMora())
        return std::nullopt;
    return m_mesesDeLaMora->moras;
}

Importe TFDMPagoAlquiler::RedondeoDeLosMeses(int nroPago, int nroPagoHasta) const
{
    // These cents arise only when several months are charged together, so one month has none.
    if (nroPagoHasta <= nroPago)
        return {};
    // A changed payment uses the cents it was stored with, as it does with the late fee, so that
    // its total does not move by itself.
    if (!EncabezadoNuevo() && m_modo != 'P')
        return qPagoEnc.Abierto() && !qPagoEnc.Vacio() ? LeerImporte(qPagoEnc.Valor("redondeoMeses")) : Importe();
    // The months' figures need the first month and year, and only ActualizarMora keeps them. Until
    // it has run for this same range the cents are zero, one more reason to call it before the
    // total.
    if (!m_cobraMora || !m_mesesDeLaMora || m_mesesDeLaMora->nroPago != nroPago ||
        m_mesesDeLaMora->nroPagoHasta != nroPagoHasta)
        return {};
    const MesesDeLaMora &m = *m_mesesDeLaMora;
    // The months' own late fees while the payment's is theirs.
    return CentavosDeLosMeses(
        ImportesDeLosMeses(Reglas(), nroPago, nroPagoHasta, m.mes, m.anio,
                           morasDeLosMeses(nroPago, nroPagoHasta).value_or(QList<Importe>())));
}

Importe TFDMPagoAlquiler::TotalDelPagoCompuesto(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte) const
{
    // The one place where the total is put together. AsentarPago calls it again and refuses a
    // total from the window that differs, so a new component has to be added here and not in a
    // window.
    const TotalesLineas t = CalcularTotalesLineas(nroPago, nroPagoHasta, nroPagoHasta > nroPago);
    return TotalDelPago(t.montoAlquiler, saldoUsadoCtaCte, t.totalLineas, GetMontoMora()) +
           RedondeoDeLosMeses(nroPago, nroPagoHasta);
}

QList<CifrasDeUnMes> TFDMPagoAlquiler::cifrasDeLosMeses(int nroPago, int nroPagoHasta,
                                                        const QList<LineaDelPeriodo> &lineas) const
{
    if (nroPagoHasta <= nroPago)
        return {};
    // The months as composed now, with the late fee of each as it was taken.
    const QList<LineaDeUnMes> compuestas = lineasPorMesDe(nroPago, nroPagoHasta);
    // Lines just composed win over stored figures. If there are none for this range, the stored
    // months of the payment are tried below.
    if (!compuestas.isEmpty()) {
        const bool nuevo = EncabezadoNuevo() || m_modo == 'P';
        // The first month has the contract's rent for a new payment or a guaranteed month paid
        // now, and the stored rent for a change.
        const Importe primerMes = nuevo ? CalcularAlquilerDelPago(*m_alquiler, nroPago, 0, 0, 0).alquileres.constFirst()
                                        : GetMontoAlquiler(m_modo);
        return CifrasDeLosMesesDelPago(Reglas(), nroPago, nroPagoHasta, m_compuestoMes, m_compuestoAnio, primerMes,
                                       primerMes, lineas, compuestas,
                                       morasDeLosMeses(nroPago, nroPagoHasta).value_or(QList<Importe>()));
    }
    // A stored payment of these months: as its posting kept them.
    if (EncabezadoNuevo() || !qPagoEnc.Abierto() || qPagoEnc.Vacio())
        return {};
    const int idPago = LeerEntero(qPagoEnc.Valor("idPago"), 0);
    // The stored months serve only if the open header covers the same range.
    if (idPago <= 0 || LeerEntero(qPagoEnc.Valor("nroPago"), 0) != nroPago ||
        LeerEntero(qPagoEnc.Valor("nroPagoHasta"), 0) != nroPagoHasta)
        return {};
    // Read once for each payment and kept, since the cents of each line of the grid may ask for
    // them. AbrirDetalle clears them.
    if (!m_mesesGuardados || m_mesesGuardados->first != idPago)
        m_mesesGuardados = std::make_pair(idPago, CifrasDeLosMesesGuardados(Base(), m_ctx.idEmpresa, Reglas(), idPago));
    // Lines changed since (a change of the payment) leave the months' figures
    // to the rule's check of the total.
    for (const CifrasDeUnMes &m : m_mesesGuardados->second)
        if (m.lineas.size() != lineas.size())
            return {};
    return m_mesesGuardados->second;
}

CifrasDeUnPago TFDMPagoAlquiler::CifrasEnCentavos(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte,
                                                 const Importe &total) const
{
    // The stored lines by their key, then the new ones as they will be written.
    const int n = qPagoDet.CantidadFilas();
    // Works on a sorted list of row numbers, so the dataset itself is not reordered.
    std::vector<int> orden(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        orden[size_t(i)] = i;
    // New lines have no key yet and get the highest value, which puts them last. The stable sort
    // keeps them in the order they were entered: keys 12, none and 9 give the rows 2, 0, 1. It is
    // the order in which the query returns them once stored, so the cents are worked out on the
    // same sequence before and after saving.
    const auto clave = [this](int i) {
        const QVariant id = qPagoDet.TieneCampo("idDetalle") ? qPagoDet.Valor(i, "idDetalle") : QVariant();
        return id.isNull() ? std::numeric_limits<qint64>::max() : id.toLongLong();
    };
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) { return clave(a) < clave(b); });
    CifrasDeUnPago c;
    c.alquiler = CalcularTotalesLineas(nroPago, nroPagoHasta, nroPagoHasta > nroPago).montoAlquiler;
    QList<LineaDelPeriodo> lineas;
    for (int i : orden) {
        c.lineas.append(LeerImporte(qPagoDet.Valor(i, "monto")));
        LineaDelPeriodo l;
        l.monto = c.lineas.last();
        // A line without an expense is given as -1 here, and as null in the tables.
        l.idGastoFijoGenerico = LeerEntero(qPagoDet.Valor(i, "idGastoFijoGenerico"), -1);
        l.codigo = qPagoDet.TieneCampo("codigo") ? LeerTexto(qPagoDet.Valor(i, "codigo")) : QString();
        l.entregaPagoAlProp = LeerBooleano(qPagoDet.Valor(i, "entregaPagoAlProp"), false);
        l.trasladaMontoAFactura = LeerBooleano(qPagoDet.Valor(i, "trasladaMontoAFactura"), false);
        l.incluirEnComision = LeerBooleano(qPagoDet.Valor(i, "incluirEnComision"), false);
        lineas.append(l);
    }
    c.mora = GetMontoMora();
    c.credito = saldoUsadoCtaCte;
    c.redondeoMeses = RedondeoDeLosMeses(nroPago, nroPagoHasta);
    c.total = total;
    c.meses = cifrasDeLosMeses(nroPago, nroPagoHasta, lineas);
    // Lines, rent, late fee, credit and total go through the rule together and not one by one.
    const CifrasDeUnPago centavos = CifrasDeUnPagoEnCentavos(c);
    CifrasDeUnPago r = centavos;
    // Puts the cents back in the order of the grid, since montoEnCentavos asks by row. With the
    // order 2, 0, 1 the first result belongs to row 2.
    for (size_t k = 0; k < orden.size(); ++k)
        r.lineas[orden[k]] = centavos.lineas[qsizetype(k)];
    return r;
}

void TFDMPagoAlquiler::MostrarTotal(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte,
                                    const Importe &total)
{
    // From now on the lines show the cents that go with this total. It has to be called again when
    // the period, the credit or the total changes, as the figures given here are kept as they are.
    m_totalMostrado = TotalMostrado{nroPago, nroPagoHasta, saldoUsadoCtaCte, total};
}

Importe TFDMPagoAlquiler::CalcularTotales(int nroPago, int nroPagoHasta, const Importe &saldoUsadoCtaCte)
{
    // The calculation itself only reads. This method may also write the amount received below,
    // which is why the posting checks its total with TotalDelPagoCompuesto and not with this one.
    const Importe total = TotalDelPagoCompuesto(nroPago, nroPagoHasta, saldoUsadoCtaCte);
    // The amount received is proposed equal to the total for a new payment
    // and for a guaranteed month the tenant pays now; a stored payment that
    // is changed keeps what was actually received.
    if (EncabezadoNuevo() || (m_modo == 'P' && qPagoEnc.Abierto() && !qPagoEnc.Vacio()))
        qPagoEnc.SetValor("aCuenta", Dinero(total));
    return total;
}

// ----------------------------------------------------------- receipt numbers

QString TFDMPagoAlquiler::siguienteNumero() const
{
    // A tenant billed electronically gets no number from these counters. Otherwise the collecting
    // entity's counter is used if the contract has one, or else the company's.
    // IncrementarNumeroRecibo repeats the same choice and has to be kept equal, or one counter
    // would give the number and the other advance.
    if (m_alquiler->facturacionElectronicaInq)
        return {};
    return m_alquiler->idRecaudadora >= 1
               ? SiguienteNumeroReciboEntidad(Base(), m_ctx.idEmpresa, m_alquiler->idRecaudadora)
               : SiguienteNumeroReciboInquilino(Base(), m_ctx.idEmpresa);
}

QString TFDMPagoAlquiler::ArmarNumeroRecibo()
{
    const QString numero = siguienteNumero();
    // The number is returned in any case but put in the header only while it is in edit. An empty
    // number is stored as null.
    if (encabezadoEnEdicion())
        qPagoEnc.SetValor("numRecibo", numero.isEmpty() ? QVariant() : QVariant(numero));
    return numero;
}

QString TFDMPagoAlquiler::ArmarNumeroReciboACuenta()
{
    const QString numero = siguienteNumero();
    if (qPagosACuenta.Estado() == EstadoDataset::Insertando || qPagosACuenta.Estado() == EstadoDataset::Editando)
        qPagosACuenta.SetValor("nroRecibo", numero.isEmpty() ? QVariant() : QVariant(numero));
    return numero;
}

void TFDMPagoAlquiler::IncrementarNumeroRecibo()
{
    // Advancing the counter and storing the payment that took the number must be confirmed
    // together; otherwise a number could be lost or given twice.
    Base().ExigirTransaccion("avanzar el número de recibo");
    if (m_alquiler->idRecaudadora >= 1)
        IncrementarNumeroReciboEntidad(Base(), m_ctx.idEmpresa, m_alquiler->idRecaudadora);
    else
        IncrementarNumeroReciboInquilino(Base(), m_ctx.idEmpresa);
}

// ------------------------------------------------------------------ vouchers

void TFDMPagoAlquiler::AbrirComprobantes(int idPago)
{
    abrirDelPago(qComprobantes, Base(), m_ctx.idEmpresa, idPago);
}

void TFDMPagoAlquiler::AgregarComprobante(int idPago, int mes, const Importe &monto, const QString &descripcion,
                                          int anio)
{
    if (!qComprobantes.Abierto())
        AbrirComprobantes(idPago);
    qComprobantes.Agregar();
    // A payment of 0 is left empty here; GrabarComprobantes fills in the id once the header is
    // stored.
    qComprobantes.SetValor("idPagoAlquiler", IdONulo(idPago));
    qComprobantes.SetValor("descripcion", descripcion.left(100));
    qComprobantes.SetValor("monto", Dinero(monto));
    qComprobantes.SetValor("mes", mes);
    qComprobantes.SetValor("anio", anio);
    qComprobantes.SetValor("entregado", false);
    // Set by hand for the grid, with the same text and spaces the query gives for stored vouchers.
    qComprobantes.SetValor("DescEntregado", QStringLiteral(" No "));
    qComprobantes.SetValor("NombreMes", NombreMes(mes));
    CompletarAuditoria(qComprobantes, 'A', m_ctx.usuario.idUsuario, m_ctx.idEmpresa);
    qComprobantes.Publicar();
}

void TFDMPagoAlquiler::SetComprobanteEntregado(bool entregado)
{
    if (qComprobantes.Vacio())
        return;
    // Changes the row in the dataset only; it reaches the table when GrabarComprobantes applies
    // it.
    qComprobantes.SetValor("entregado", entregado);
    qComprobantes.SetValor("DescEntregado", entregado ? QStringLiteral(" Sí ") : QStringLiteral(" No "));
    CompletarAuditoria(qComprobantes, 'M', m_ctx.usuario.idUsuario, m_ctx.idEmpresa);
    qComprobantes.Publicar();
}

void TFDMPagoAlquiler::SetEstadoComprobante(int idComprobante, bool entregado)
{
    // The direct way, for a voucher known by its id: the table changes at once, and an open
    // dataset goes on showing the former value until it is read again.
    Base().ModificarUna(QString("UPDATE ComprobantesPagoAlquiler SET entregado = :entregado "
                                "WHERE idDetalle = :idComprobante%1")
                            .arg(QLatin1String(kPagoDeLaEmpresa)),
                        m_ctx.ConEmpresa({{"entregado", entregado}, {"idComprobante", idComprobante}}));
}

void TFDMPagoAlquiler::BorrarComprobante()
{
    if (!qComprobantes.Vacio())
        qComprobantes.Borrar();
}

// -------------------------------------------------------- payments on account

void TFDMPagoAlquiler::AbrirPagosACuenta(int idPago)
{
    abrirDelPago(qPagosACuenta, Base(), m_ctx.idEmpresa, idPago);
}

void TFDMPagoAlquiler::AgregarPagoACuenta(bool depositadoEnBanco, const QDate &fecha, const Importe &saldoAlaFecha,
                                          const Importe &moraAlaFecha, const Importe &aCuenta,
                                          const Importe &saldoUnificado)
{
    qPagosACuenta.Agregar();
    qPagosACuenta.SetValor("depositadoEnBanco", depositadoEnBanco);
    qPagosACuenta.SetValor("fecha", fecha);
    qPagosACuenta.SetValor("hora", HoraActual());
    qPagosACuenta.SetValor("saldoAlaFecha", Dinero(saldoAlaFecha));
    qPagosACuenta.SetValor("moraAlaFecha", Dinero(moraAlaFecha));
    qPagosACuenta.SetValor("aCuenta", Dinero(aCuenta));
    qPagosACuenta.SetValor("saldoUnificado", Dinero(saldoUnificado));
    // The number is put on the row while it is still being inserted, so this has to come before
    // the row is published.
    if (!m_alquiler->facturacionElectronicaInq)
        ArmarNumeroReciboACuenta();
    CompletarAuditoria(qPagosACuenta, 'A', m_ctx.usuario.idUsuario, m_ctx.idEmpresa);
    qPagosACuenta.Publicar();
}

void TFDMPagoAlquiler::BorrarPagoACuenta()
{
    if (!qPagosACuenta.Vacio())
        qPagosACuenta.Borrar();
}

int TFDMPagoAlquiler::UltimoIdPagoACuenta(int idPago) const
{
    // Gives 0 when the payment has none. The posting uses the id as a mark of what the user had
    // seen: if it has changed, someone else has added or removed a payment on account.
    return LeerEntero(Base().Escalar(QString("SELECT MAX(idDetalle) FROM PagosACuentaDePagoAlquiler "
                                             "WHERE idPagoAlquiler = :idPago%1")
                                         .arg(QLatin1String(kPagoDeLaEmpresa)),
                                     m_ctx.ConEmpresa({{"idPago", idPago}})),
                      0);
}

int TFDMPagoAlquiler::AsentarPagoACuenta(int idPago, int ultimoAlProponer, bool depositadoEnBanco, const QDate &fecha,
                                         const PropuestaPagoACuenta &propuesta, GrabacionUnica &grabacion)
{
    // The right to add is checked before a transaction is opened or a row locked.
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    try {
        Conexion &c = Base();
        Transaccion t(c);
        // Also when the save's transaction, held beyond this one, rolls back
        // (its COMMIT refused or its answer lost).
        QPointer<TFDMPagoAlquiler> yo(this);
        // The rollback may come after this method has returned, when the window and its module
        // could be gone; the guarded pointer makes the call do nothing then.
        c.AlRevertir([yo] {
            if (yo)
                yo->qPagosACuenta.CancelarActualizaciones();
        });
        const int id = asentarPagoACuenta(idPago, ultimoAlProponer, depositadoEnBanco, fecha, propuesta, grabacion);
        t.Confirmar();
        return id;
    } catch (...) {
        // Nothing was stored: the list shows what it showed.
        qPagosACuenta.CancelarActualizaciones();
        throw;
    }
}

int TFDMPagoAlquiler::asentarPagoACuenta(int idPago, int ultimoAlProponer, bool depositadoEnBanco, const QDate &fecha,
                                         const PropuestaPagoACuenta &propuesta, GrabacionUnica &grabacion)
{
    Conexion &c = Base();
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // The payment stays locked until the commit: another desk's partial
        // payment since the balance was proposed changes it, so it is
        // proposed again instead.
        QSqlQuery q = c.EjecutarBloqueando("SELECT P.idPago FROM PagosAlquilerEnc P WHERE P.idPago = :p"
                                               + AlquilerDeLaEmpresa(QStringLiteral("P.idAlquiler")),
                                           {{"p", idPago}, {"idEmpresa", m_ctx.idEmpresa}});
        if (!q.next())
            throw ErrorConcurrencia();
        // Ends the reading of the result, while the lock on the payment lasts until the
        // transaction ends.
        q.finish();
        // An earlier attempt did store its row, so that row is changed and no second one is added.
        if (destino.cambio)
            return cambiarPagoACuenta(idPago, int(destino.id), depositadoEnBanco, fecha, propuesta);
        // If the last id was 40 when the balance was proposed and is 41 now, another desk has
        // collected in between and the figures on the screen are out of date.
        if (UltimoIdPagoACuenta(idPago) != ultimoAlProponer)
            throw ErrorConcurrencia(QStringLiteral("Desde otro puesto se registró un pago a cuenta de este mes. "
                                                   "Vuelva a ingresarlo."));
        // The balance is the month's own, read again; what stays owed is
        // computed here from it, the late fee and the amount, never taken as
        // given.
        const int idAlquiler = contratoDelPago(c, m_ctx, idPago);
        const Importe saldo = SaldosDePagosDeAlquiler(c, m_ctx, idAlquiler, fecha).value(idPago).sinMora;
        // The balance must be exactly the one proposed. It can also move without a new payment on
        // account, for instance when the payment itself was changed.
        if (saldo != propuesta.saldo)
            throw ErrorConcurrencia(
                QStringLiteral("El saldo de este mes cambió. Vuelva a ingresar el pago a cuenta."));
        const Importe unificado = SaldoUnificadoDelPagoACuenta(saldo, propuesta.mora, propuesta.aCuenta);
        const QStringList motivos = MotivosContraPagoACuenta(propuesta.aCuenta, unificado);
        if (!motivos.isEmpty())
            throw ErrorVardelia(motivos.join('\n'));
        // The row goes first into the dataset, with the figures worked out here, and is then
        // stored. The second argument below makes the receipt counter advance.
        AgregarPagoACuenta(depositadoEnBanco, fecha, saldo, propuesta.mora, propuesta.aCuenta, unificado);
        GrabarPagosACuenta(idPago, true);
        // The payment is locked: the last row is this one.
        return UltimoIdPagoACuenta(idPago);
    };
    // `escribir` hands back the id of the row it wrote, and with it the caller knows the stored
    // payment on account.
    const int idDetalle = int(GrabacionUnica::Grabar(
        c, m_ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("PagosACuentaDePagoAlquiler"), .escribir = escribir}));
    t.Confirmar();
    return idDetalle;
}

int TFDMPagoAlquiler::cambiarPagoACuenta(int idPago, int idDetalle, bool depositadoEnBanco, const QDate &fecha,
                                         const PropuestaPagoACuenta &propuesta)
{
    // A change made after an attempt of unknown outcome that had been stored
    // goes to the payment on account that attempt wrote: the balance it
    // found stays its balance, its receipt number stays its number (the
    // series is not advanced again), and what stays owed is computed again
    // from the late fee and amount given now.
    Conexion &c = Base();
    QSqlQuery previa = c.Ejecutar("SELECT C.saldoAlaFecha, C.idCierre FROM PagosACuentaDePagoAlquiler C "
                                  "WHERE C.idDetalle = :d AND C.idPagoAlquiler = :p"
                                      + PagoDeLaEmpresa(QStringLiteral("C.idPagoAlquiler")),
                                  {{"d", idDetalle}, {"p", idPago}, {"idEmpresa", m_ctx.idEmpresa}});
    // The row must still exist and belong to this payment and company; otherwise it was removed
    // meanwhile and there is nothing to change.
    if (!previa.next())
        throw ErrorConcurrencia(GrabacionUnica::TextoCambiadoDesdeOtroPuesto());
    const Importe saldo = LeerImporte(previa.value(0));
    const bool cerrado = !previa.value(1).isNull();
    previa.finish();
    if (cerrado)
        throw ErrorVardelia(QStringLiteral("No se grabó el cambio: el pago a cuenta ya pertenece a un cierre de "
                                           "caja."));
    // Only the latest row can be changed, because a later one started from the balance this one
    // left.
    if (UltimoIdPagoACuenta(idPago) != idDetalle)
        throw ErrorConcurrencia(QStringLiteral("No se grabó el cambio: desde otro puesto se registró un pago a "
                                               "cuenta de este mes después de ese. Vuelva a ingresarlo."));
    const Importe unificado = SaldoUnificadoDelPagoACuenta(saldo, propuesta.mora, propuesta.aCuenta);
    const QStringList motivos = MotivosContraPagoACuenta(propuesta.aCuenta, unificado);
    if (!motivos.isEmpty())
        throw ErrorVardelia(motivos.join('\n'));
    // The balance found and the receipt number are not in the list, so they stay as stored. The
    // condition on idCierre repeats the check made above at the moment of writing, since the row
    // was read without a lock and a cash closing may have taken it in between.
    c.ModificarUna("UPDATE PagosACuentaDePagoAlquiler SET fecha = :fecha, hora = :hora, moraAlaFecha = :mora, "
                   "aCuenta = :aCuenta, saldoUnificado = :unificado, depositadoEnBanco = :banco, fechaMod = :hoy, "
                   "idUsuario = :usuario, estado = 'M' WHERE idDetalle = :d AND idPagoAlquiler = :p "
                   "AND idCierre IS NULL",
                   {{"fecha", fecha},
                    {"hora", HoraActual()},
                    {"mora", Dinero(propuesta.mora)},
                    {"aCuenta", Dinero(propuesta.aCuenta)},
                    {"unificado", Dinero(unificado)},
                    {"banco", depositadoEnBanco},
                    {"hoy", Reloj::Hoy()},
                    {"usuario", m_ctx.usuario.idUsuario},
                    {"d", idDetalle},
                    {"p", idPago}});
    return idDetalle;
}

void TFDMPagoAlquiler::EliminarUltimoPagoACuenta(int idPago)
{
    // Deleting asks for a different right than adding.
    m_ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    Conexion &c = Base();
    Transaccion t(c);
    // Read again with the row locked: another desk's cash closing or
    // partial payment since the window was opened stops the deletion.
    const int idDetalle = LeerEntero(qPagosACuenta.Valor("idDetalle"), 0);
    // The row deleted is the dataset's current one, so the window has to stand on it. Locking it
    // keeps a cash closing from stamping it between this check and the deletion.
    QSqlQuery bloqueo = c.EjecutarBloqueando(
        "SELECT C.idCierre FROM PagosACuentaDePagoAlquiler C WHERE C.idDetalle = :d AND C.idPagoAlquiler = :p"
            + PagoDeLaEmpresa(QStringLiteral("C.idPagoAlquiler")),
        {{"d", idDetalle}, {"p", idPago}, {"idEmpresa", m_ctx.idEmpresa}});
    if (!bloqueo.next())
        throw ErrorConcurrencia(QStringLiteral("El pago a cuenta ya no existe: ya fue eliminado."));
    if (!bloqueo.value(0).isNull())
        throw ErrorVardelia(QStringLiteral("No se puede eliminar un pago perteneciente a un cierre de caja."));
    bloqueo.finish();
    // Each payment on account starts from what the one before left, so they can be undone only
    // from the last one backwards.
    if (UltimoIdPagoACuenta(idPago) != idDetalle)
        throw ErrorVardelia(QStringLiteral("Solo puede eliminar el último pago registrado."));
    // Removes the row from the dataset; the next call carries that deletion to the table, without
    // touching the receipt counter.
    BorrarPagoACuenta();
    GrabarPagosACuenta(idPago, false);
    t.Confirmar();
}

Importe TFDMPagoAlquiler::SaldoDeUnPago(int idPago, bool conMora) const
{
    // The late fee is the one of today, from the program's clock.
    return conMora ? SaldoConMoraDeUnPagoDeAlquiler(Base(), m_ctx, idPago, Reloj::Hoy())
                   : SaldoDeUnPagoDeAlquiler(Base(), m_ctx, idPago);
}

PropuestaPagoACuenta TFDMPagoAlquiler::ProponerPagoACuenta(int idPago, const QDate &fechaProxVto,
                                                          const QDate &fecha) const
{
    PropuestaPagoACuenta p;
    // A first due date taken from the next one, which stays only if the balance calculation gives
    // no valid date.
    p.fechaVto = Reglas().VencimientoDelMesPagado(fechaProxVto);
    // The balance of the month as its debt shows it on that date: at cents,
    // with the late fee since the latest money received for it.
    const int idAlquiler = contratoDelPago(Base(), m_ctx, idPago);
    const SaldoDePago s =
        idAlquiler ? SaldosDePagosDeAlquiler(Base(), m_ctx, idAlquiler, fecha).value(idPago) : SaldoDePago();
    if (s.fechaVto.isValid())
        p.fechaVto = s.fechaVto;
    p.saldo = s.sinMora;
    p.mora = s.mora;
    // Proposes paying everything: a balance of 50000 with a late fee of 1200 proposes 51200. The
    // user may lower it, and the posting then works out again what stays owed.
    p.aCuenta = p.mora + p.saldo;
    p.saldoUnificado = SaldoUnificadoDelPagoACuenta(p.saldo, p.mora, p.aCuenta);
    return p;
}

Importe TFDMPagoAlquiler::TotalGastosImprimibles(int idPago) const
{
    // Adds up the stored lines, so changes in the window that are not saved yet do not count.
    return ImporteEscalar(
        Base(),
        QString("SELECT CAST(SUM(monto) AS BIGINT) FROM PagosAlquilerDet WHERE idPagoAlquiler = :idPago "
                "AND imprimible = 1%1")
            .arg(QLatin1String(kPagoDeLaEmpresa)),
        m_ctx.ConEmpresa({{"idPago", idPago}}));
}

// ---------------------------------------------------------------------- debt

const DeudaDeAlquiler &TFDMPagoAlquiler::GenerarDeuda(const QDate &fechaCalculo)
{
    // Starts from an empty debt that has only the contract and the date, which is what a contract
    // without an id, or one not found, returns. The result is a reference to this member, so the
    // next call overwrites what an earlier caller still holds.
    m_deuda = DeudaDeAlquiler();
    m_deuda.idAlquiler = m_alquiler->idAlquiler;
    m_deuda.fechaCalculo = fechaCalculo;
    const QList<ContratoParaDeuda> contratos =
        m_alquiler->idAlquiler > 0 ? CargarContratosParaDeuda(Base(), m_ctx, m_alquiler->idAlquiler,
                                                              m_ctx.parametros.activarCalculosAjusteDePrecios)
                                   : QList<ContratoParaDeuda>();
    if (!contratos.isEmpty())
        m_deuda = CalcularDeuda(contratos.first(), fechaCalculo);

    // The same figures are laid out for the grids, in the field order of CDSDeuda. The currency is
    // the contract's and is repeated on each row.
    QList<QVariantList> filas;
    for (const MesAdeudado &m : m_deuda.meses)
        filas << QVariantList{m.fechaVto,
                              m.nroPago,
                              m.nombreMes,
                              Dinero(m.alquilerSinGastos),
                              Dinero(m.alquilerConGastos),
                              Dinero(m.montoAlquiler),
                              QVariant(),
                              Dinero(m.saldoCtaCte),
                              Dinero(m.saldoAlquiler),
                              m.diasMora,
                              Dinero(m.montoMora),
                              Dinero(m.conceptosProgramados),
                              Dinero(m.total),
                              m_deuda.moneda};
    CDSDeuda.CargarFilas(filas);
    // The list is used again for the second grid, so it has to be emptied, or the owed months
    // would be loaded there too.
    filas.clear();
    for (const MesConSaldo &m : m_deuda.mesesConSaldo)
        filas << QVariantList{m.fecha,        m.idPago,    m.nroPago,   m.nombreMes,
                              Dinero(m.cobrado), Dinero(m.mora), Dinero(m.saldo), Dinero(m.saldoSinMora),
                              m.diasMora};
    CDSMesesConSaldo.CargarFilas(filas);
    return m_deuda;
}
