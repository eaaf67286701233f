/*
 * Holds a rental contract in memory while it is edited, together with its expenses, guarantors and
 * rent steps, and writes them as one unit. Abrir fills the datasets, the setters and the expense,
 * guarantor and step methods change the cached rows, and Grabar validates and stores them in one
 * transaction. Payments and invoice stamps of expenses already stored take a shorter path: they
 * update the table at once and then bring the cache into line. The mode decides what may be
 * written, and m_gastosARecibir carries the expenses that wait for a receipt number until the
 * save.
 */
#include "rentals/engine/DMAlquiler.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/Funciones_Proyecto.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Child rows of a contract are read only when the contract is the agency's.
const char *const kContratoDeLaEmpresa = kAlquilerDeLaEmpresa;

// Writes the contract's id into the rows still to be inserted.
void asignarContrato(Dataset &q, int idAlquiler)
{
    // Posts a row still in edit before the states are read. Rows already stored keep the contract
    // they have. The loop moves the dataset's current row, so callers must not count on it
    // afterwards.
    q.Publicar();
    for (int i = 0; i < q.CantidadFilas(); ++i) {
        if (q.EstadoDeFila(i) != EstadoFila::Insertada)
            continue;
        q.IrA(i);
        if (LeerEntero(q.Valor(QStringLiteral("idAlquiler")), 0) != idAlquiler) {
            q.SetValor(QStringLiteral("idAlquiler"), idAlquiler);
            q.Publicar();
        }
    }
}
}

// Collects one line per broken rule instead of stopping at the first; an empty list means the step
// is valid. Both ends of a range are included. With a duration of 24, a step 24 to 24 passes and
// 20 to 25 fails on Hasta. Without a limit the duration is not consulted.
QStringList ValidarAjusteContrato(int desde, int hasta, const Importe &monto, int duracion, bool sinLimite,
                                  const QList<QPair<int, int>> &otros)
{
    QStringList lineas;
    if (!sinLimite) {
        // A step may cover the contract's last payment alone.
        if (desde > duracion)
            lineas << QStringLiteral("- El Nº de mes Desde no puede ser mayor a la duración del contrato.");
        if (hasta > duracion)
            lineas << QStringLiteral("- El Nº de mes Hasta no puede ser mayor a la duración del contrato.");
    }
    if (desde <= 0)
        lineas << QStringLiteral("- El Nº de mes Desde debe ser mayor a cero.");
    if (hasta <= 0)
        lineas << QStringLiteral("- El Nº de mes Hasta debe ser mayor a cero.");
    if (hasta < desde)
        lineas << QStringLiteral("- El Nº de mes Hasta debe ser mayor o igual que el de Desde.");
    // Only zero is refused here: a negative amount passes and lowers the rent.
    if (monto.EsCero())
        lineas << QStringLiteral("- Falta indicar el monto a Ajustar.");
    // The rent of a month must not depend on which of two steps is read first.
    for (const auto &o : otros) {
        // Two inclusive ranges overlap when each starts no later than the other ends. Against a
        // stored 1 to 6, a new 7 to 12 is free (7 <= 6 is false), while 6 to 12 clashes on payment
        // 6. A reversed range is left out because it has already been reported above.
        if (desde <= o.second && o.first <= hasta && desde <= hasta) {
            lineas << QStringLiteral("- El período se superpone con el ajuste del pago %1 al pago %2.")
                          .arg(o.first)
                          .arg(o.second);
            // One clash is enough to refuse the step, so later ones are not listed.
            break;
        }
    }
    return lineas;
}

// Sets agencies, queries and update statements but reads no rows; the datasets are opened by
// Abrir, which also gives them their parameters.
TDMAlquiler::TDMAlquiler(const ContextoDeTrabajo &contexto, Conexion *conexion, QObject *parent)
    : QObject(parent), Inmueble(conexion, contexto.idEmpresa), Inquilino(conexion, contexto.idEmpresa), m_ctx(contexto),
      m_conexion(conexion)
{
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    Inquilino.SetEmpresa(m_ctx.idEmpresa);
    qAlquiler.SetSQL(QStringLiteral("Select * From Alquileres where idAlquiler = :idAlquiler and idEmpresa = :idEmpresa"));
    qAlquiler.SetSentencias(SentenciasDeTabla(QStringLiteral("Alquileres"), QStringLiteral("idAlquiler"), {}));

    // Facturado is worked out by the query: a null idFacturacion falls into ELSE and shows No. It
    // is not a column of the table, so it stays out of the written list below, and code that
    // changes the cache has to set it by hand.
    qGastos.SetSQL(QStringLiteral(
        "Select G.*, (CASE WHEN G.idFacturacion > 0 THEN 'Sí' ELSE 'No' END) as Facturado"
        " From GastosNuevoAlquiler G where G.idAlquiler = :idAlquiler and G.idEmpresa = :idEmpresa"
        " order by G.cobrarEnNroPago, G.idGasto"));
    SentenciasActualizacion gastos = SentenciasDeTabla(
        QStringLiteral("GastosNuevoAlquiler"), QStringLiteral("idGasto"),
        {"idAlquiler", "idTipoGastoContrato", "descripcion", "monto", "fechaVto", "fechaPago", "montoPagado",
         "cobrarEnNroPago", "idPagoCobrado", "retieneInmobiliaria", "numRecibo", "idFacturacion", "idCierre",
         "fechaAlta", "fechaMod", "idUsuario", "idEmpresa", "estado"});
    // An expense a payment collected, or a cash closing took, meanwhile is
    // neither changed nor deleted: the check before the save reads only the
    // rows already stamped, so the write itself asks for the stamps still
    // empty.
    gastos.condicion = QStringLiteral("idCierre IS NULL AND idPagoCobrado IS NULL");
    qGastos.SetSentencias(gastos);

    // The person's name and phones are there for display; the statements below write just the
    // contract, the guarantor and the note. The inner join leaves out a guarantee whose person no
    // longer exists. The agency condition is appended to the where clause, before the order.
    qGarantias.SetSQL(
        QStringLiteral("Select G.idGarantia, G.idAlquiler, G.idGarante, P.Nombre as Garante, P.celular as Celular,"
                       " P.Telefonos as Telefonos, P.Direccion as Direccion, G.Obs From GarantiasDeAlquiler G"
                       " inner join Personas P on (P.idPersona = G.idGarante) where G.idAlquiler = :idAlquiler")
        + AlquilerDeLaEmpresa(QStringLiteral("G.idAlquiler")) + QStringLiteral(" order by G.idGarantia"));
    qGarantias.SetSentencias(SentenciasDeTabla(QStringLiteral("GarantiasDeAlquiler"), QStringLiteral("idGarantia"),
                                               {"idAlquiler", "idGarante", "Obs"}));

    qAjustes.SetSQL(QStringLiteral("Select * From AjustesDeAlquiler where idAlquiler = :idAlquiler%1"
                                   " order by NroMesDesde, idAjuste")
                        .arg(QLatin1String(kContratoDeLaEmpresa)));
    qAjustes.SetSentencias(SentenciasDeTabla(QStringLiteral("AjustesDeAlquiler"), QStringLiteral("idAjuste"), {}));

    qRecaudadoras.SetSQL(QStringLiteral("Select idRecaudadora, Nombre From EntidadesRecaudadoras"
                                        " where (idEmpresa = :idEmpresa) and (enteFiscal = 1) order by Nombre"));
    // Expense types are read without an agency condition, unlike the collecting entities above.
    qTipos.SetSQL(QStringLiteral("Select * From TiposDeGastoContrato Order By Descripcion"));
}

TDMAlquiler::~TDMAlquiler() = default;

Conexion &TDMAlquiler::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// True in the two modes that write the contract row itself. In the expenses and rent steps modes
// Grabar still runs, but setCampo and editarContrato do nothing, so the contract's own fields stay
// as read.
bool TDMAlquiler::GrabaContrato() const
{
    return m_modo == ModoEdicion::Alta || m_modo == ModoEdicion::Modificacion;
}

// Gives a null value when the dataset is closed or has no current row, so callers can read fields
// before a contract is open and fall back to their own defaults.
QVariant TDMAlquiler::campo(const QString &nombre) const
{
    if (!qAlquiler.Abierto() || qAlquiler.FilaActual() < 0)
        return {};
    return qAlquiler.Valor(nombre);
}

void TDMAlquiler::setCampo(const QString &nombre, const QVariant &valor)
{
    if (!GrabaContrato() || qAlquiler.FilaActual() < 0)
        return;
    // A typed null can compare equal to zero or to an empty text, so the null state is compared as
    // well. Skipping a value that did not change keeps the row from being put into edit for
    // nothing.
    if (qAlquiler.Valor(nombre) == valor && qAlquiler.Valor(nombre).isNull() == valor.isNull())
        return;
    qAlquiler.SetValor(nombre, valor);
}

void TDMAlquiler::editarContrato()
{
    // Enters edit only from browsing. A contract being inserted, or one already in edit, keeps its
    // current state and values.
    if (GrabaContrato() && qAlquiler.Estado() == EstadoDataset::Navegando)
        qAlquiler.Editar();
}

void TDMAlquiler::SetContexto(const ContextoDeTrabajo &contexto)
{
    // The new context brings its user and parameters, but the agency stays the one the data was
    // opened with: the datasets, the property and the tenant are bound to it.
    const int idEmpresa = m_ctx.idEmpresa;
    m_ctx = contexto;
    m_ctx.idEmpresa = idEmpresa;
}

// ------------------------------------------------------------------ opening

bool TDMAlquiler::Abrir(ModoEdicion modo, int idAlquiler)
{
    m_modo = ModoAdmitido(modo, {ModoEdicion::Alta, ModoEdicion::Modificacion, ModoEdicion::Consulta,
                                 ModoEdicion::Gastos, ModoEdicion::Ajustes});
    // A new contract ignores the id passed in and uses 0, which also goes to the child queries
    // below as their contract.
    m_idAlquiler = EsNuevo() ? 0 : idAlquiler;
    // These two keep what the window was opened with. reanudarIntento may later change m_modo and
    // m_idAlquiler, while ContenidoParaLaClave must go on giving the same text.
    m_modoAbierto = m_modo;
    m_idAbierto = m_idAlquiler;
    m_idGuardado = 0;
    // Pending work of a contract opened earlier in this object is dropped; a leftover row mark or
    // deleted id would otherwise be applied to the next contract.
    m_cambiosGastos = false;
    m_gastosARecibir.clear();
    m_gastosBorrados.clear();
    m_recibosNumerados.clear();
    Inmueble = TInmueble(m_conexion, m_ctx.idEmpresa);
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    Inquilino = TPersona(m_conexion, m_ctx.idEmpresa);
    Inquilino.SetEmpresa(m_ctx.idEmpresa);

    Conexion &c = ConexionDatos();
    // The four datasets share the same two parameters, contract and agency, so they show the same
    // contract.
    for (Dataset *q : {&qAlquiler, &qGastos, &qGarantias, &qAjustes}) {
        q->SetParametro(QStringLiteral("idAlquiler"), m_idAlquiler);
        AsignarIdEmpresa(*q, m_ctx);
        q->Abrir(c);
    }
    AsignarIdEmpresa(qRecaudadoras, m_ctx);
    qRecaudadoras.Abrir(c);
    qTipos.Abrir(c);

    // A new contract needs no stored row: one is appended with today's date and the agency's
    // defaults. tipoMora 0 makes ValidarContrato ask for the daily percentage, which is filled
    // here, while the fixed amount starts at zero.
    if (EsNuevo()) {
        m_encontrado = true;
        qAlquiler.Agregar();
        qAlquiler.SetValor(QStringLiteral("fecha"), Reloj::Hoy());
        qAlquiler.SetValor(QStringLiteral("tipoMora"), 0);
        qAlquiler.SetValor(QStringLiteral("porcMoraDiario"), m_ctx.parametros.porcMoraDiario.AVariant());
        qAlquiler.SetValor(QStringLiteral("importeMoraDiario"), Importe().AVariant());
        qAlquiler.SetValor(QStringLiteral("AlquilerGarantizado"), m_ctx.parametros.AlqGarantizados ? 1 : 0);
        qAlquiler.SetValor(QStringLiteral("FacturacionElectronica"), 0);
        qAlquiler.SetValor(QStringLiteral("FacturacionElectronicaInq"), 0);
        qAlquiler.SetValor(QStringLiteral("cantMesesDeposito"), 0);
        qAlquiler.SetValor(QStringLiteral("sinLimite"), 0);
        qAlquiler.SetValor(QStringLiteral("activo"), 1);
        return true;
    }
    // An id that is missing or belongs to another agency gives false. Grabar looks at m_encontrado
    // again and refuses to store such a contract.
    m_encontrado = !qAlquiler.Vacio();
    if (!m_encontrado)
        return false;
    // A property that cannot be loaded does not stop the contract from opening. The object is
    // replaced by an empty one, because a failed load may have left it half filled, and
    // ValidarContrato then reports the property as missing. The tenant below is treated the same
    // way.
    try {
        Inmueble.Cargar(LeerEntero(campo(QStringLiteral("idInmueble")), 0));
    } catch (const ErrorVardelia &) {
        Inmueble = TInmueble(m_conexion, m_ctx.idEmpresa);
        Inmueble.SetEmpresa(m_ctx.idEmpresa);
    }
    try {
        Inquilino.Cargar(LeerEntero(campo(QStringLiteral("idInquilino")), 0));
    } catch (const ErrorVardelia &) {
        Inquilino = TPersona(m_conexion, m_ctx.idEmpresa);
        Inquilino.SetEmpresa(m_ctx.idEmpresa);
    }
    editarContrato();
    return true;
}

// --------------------------------------------------------- property, tenant

bool TDMAlquiler::InmuebleDisponible(const TInmueble &inmueble)
{
    // A property reserved for rent counts as available, because the new contract may be the one
    // that fulfils the reservation; cerrarReservas closes it during the save.
    return inmueble.idEstado == EstadosInmueble.Disponible || inmueble.idEstado == EstadosInmueble.ReservadoAlquiler;
}

// Order matters here: the property is copied first, since the tax condition of its owner and its
// type feed the fields that follow. An existing contract takes the billing flag but keeps its
// idInmueble and due days. The steps come last, because a new contract's rent is the property's
// price.
void TDMAlquiler::SetInmueble(const TInmueble &inmueble)
{
    Inmueble.CopiarDe(inmueble);
    if (GrabaContrato()) {
        editarContrato();
        setCampo(QStringLiteral("FacturacionElectronica"),
                 CondicionIvaFacturaElectronica(Inmueble.Propietario.idCondIVA, &ConexionDatos()) ? 1 : 0);
    }
    if (EsNuevo()) {
        setCampo(QStringLiteral("idInmueble"), Inmueble.idInmueble);
        Conexion &c = ConexionDatos();
        setCampo(QStringLiteral("diaVto"), DiaVencimiento(c, m_ctx, Inmueble.idTipoInmueble, false));
        setCampo(QStringLiteral("diaInicialCalculoMora"), DiaInicialCalculoMora(c, m_ctx, Inmueble.idTipoInmueble));
        setCampo(QStringLiteral("diaVtoPropietario"), DiaVencimientoPropietario(c, m_ctx, Inmueble.idTipoInmueble));
    }
    RecalcularAjustes();
}

// On an existing contract just the object in memory is emptied; the stored idInmueble field is
// left as it was.
void TDMAlquiler::LimpiarInmueble()
{
    Inmueble = TInmueble(m_conexion, m_ctx.idEmpresa);
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    if (EsNuevo())
        setCampo(QStringLiteral("idInmueble"), QVariant());
}

// Unlike the property, the tenant's id is written for an existing contract too. In the modes that
// do not write the contract, setCampo ignores it and the object alone changes.
void TDMAlquiler::SetInquilino(const TPersona &persona)
{
    Inquilino.CopiarDe(persona);
    editarContrato();
    setCampo(QStringLiteral("idInquilino"), persona.idPersona);
}

void TDMAlquiler::LimpiarInquilino()
{
    Inquilino = TPersona(m_conexion, m_ctx.idEmpresa);
    Inquilino.SetEmpresa(m_ctx.idEmpresa);
    setCampo(QStringLiteral("idInquilino"), QVariant());
}

bool TDMAlquiler::BuscarInmueblePorCodigo(const QString &codigo, TInmueble &destino)
{
    Parametros p{{"codigo", codigo.trimmed().toUpper()}};
    AsignarIdEmpresa(p, m_ctx);
    // The typed code is trimmed and compared in upper case on both sides. Archived properties are
    // left out, and a null archivado counts as not archived. When a code is repeated, the order
    // puts the property that came in first ahead.
    const int id = LeerEntero(ConexionDatos().Escalar(
                                  "select idInmueble from Inmuebles where UPPER(codigo) = :codigo and "
                                  "idEmpresa = :idEmpresa and COALESCE(archivado, 0) = 0 order by fechaIngreso",
                                  p),
                              0);
    // Nothing found leaves destino as the caller passed it.
    if (id <= 0)
        return false;
    destino.Cargar(id, m_ctx);
    return true;
}

// An existing contract answers with the rent stored in it, so a later price change on the property
// does not alter it. A new one reads the property's rental operation, and gives zero while no
// property is chosen or it is not offered for rent.
Importe TDMAlquiler::PrecioAlquiler() const
{
    if (!EsNuevo())
        return LeerImporte(campo(QStringLiteral("montoAlquiler")));
    if (!HayInmueble() || !Inmueble.TieneOperacion(1))
        return {};
    TOperacion op;
    Inmueble.GetOperacionAlquiler(op);
    return op.precio;
}

QString TDMAlquiler::NombreMonedaAlquiler() const
{
    int idMoneda = LeerEntero(campo(QStringLiteral("idMoneda")), 0);
    if (EsNuevo()) {
        // Follows the same rule as PrecioAlquiler: for a new contract the field is disregarded and
        // the currency comes from the property's operation. It remains 0, and the name empty, when
        // there is none.
        idMoneda = 0;
        if (HayInmueble() && Inmueble.TieneOperacion(1)) {
            TOperacion op;
            Inmueble.GetOperacionAlquiler(op);
            idMoneda = op.idMoneda;
        }
    }
    return idMoneda > 0 ? NombreMoneda(idMoneda, m_conexion) : QString();
}

bool TDMAlquiler::AplicaTope() const
{
    return HayInmueble() && AplicaTopeFacturable(ConexionDeTrabajo(m_conexion), m_ctx, Inmueble.idTipoInmueble);
}

// -------------------------------------------------------------------- dates

QDate TDMAlquiler::FechaPrimerVencimiento() const
{
    const QDate fecha = LeerFecha(campo(QStringLiteral("fecha")));
    const QVariant dia = campo(QStringLiteral("diaVto"));
    if (!fecha.isValid() || dia.isNull())
        return {};
    // The due date falls in the start month itself: a contract from 1 March 2024 with day 10 gives
    // 10 March 2024. A day that month lacks, such as 30 in February, makes an invalid QDate, which
    // is why ValidarContrato refuses it.
    return QDate(fecha.year(), fecha.month(), dia.toInt());
}

QDate TDMAlquiler::FechaFinContrato() const
{
    const QDate fecha = LeerFecha(campo(QStringLiteral("fecha")));
    const int duracion = LeerEntero(campo(QStringLiteral("duracionContrato")), 0);
    if (!fecha.isValid() || duracion <= 0)
        return {};
    // The last day is the one before the anniversary: 1 March 2024 plus 24 months is 1 March 2026,
    // less one day is 28 February 2026. A contract without limit has duration 0 and returned an
    // invalid date above.
    return fecha.addMonths(duracion).addDays(-1);
}

void TDMAlquiler::SetFecha(const QDate &fecha)
{
    editarContrato();
    setCampo(QStringLiteral("fecha"), fecha);
}

void TDMAlquiler::SetSinLimite(bool sinLimite)
{
    editarContrato();
    setCampo(QStringLiteral("sinLimite"), sinLimite ? 1 : 0);
    // With no limit the duration is stored as 0. Taking the limit back leaves it null rather than
    // 0, so ValidarContrato asks for a duration instead of accepting the zero.
    setCampo(QStringLiteral("duracionContrato"), sinLimite ? QVariant(0) : QVariant());
}

// --------------------------------------------------------------- validation

QStringList TDMAlquiler::ValidarContrato() const
{
    // Gathers the problems as lines to be shown together; Grabar joins them into one message. An
    // empty list lets the save go on.
    QStringList lineas;
    if (!HayInmueble())
        lineas << QStringLiteral("- Falta seleccionar el Inmueble.");
    else if (EsNuevo() && !Inmueble.TieneOperacion(1))
        lineas << QStringLiteral("- El inmueble seleccionado no está ofrecido en alquiler ( no tiene una operación de "
                                 "alquiler ).");
    if (!HayInquilino())
        lineas << QStringLiteral("- Falta seleccionar el Inquilino.");
    // The expenses and rent steps modes end here: they do not write the contract row, so its
    // dates, duration and late charge are not examined.
    if (!GrabaContrato())
        return lineas;
    const bool sinLimite = LeerBooleano(campo(QStringLiteral("sinLimite")), false);
    if (!sinLimite && campo(QStringLiteral("duracionContrato")).isNull())
        lineas << QStringLiteral("- Falta indicar la duración del contrato.");
    // Just the late charge in use is required. tipoMora 0 asks for the percentage, another value
    // for the amount, and valoresDeLaGrabacion sets the other one to zero when saving.
    if (LeerEntero(campo(QStringLiteral("tipoMora")), 0) == 0) {
        if (campo(QStringLiteral("porcMoraDiario")).isNull())
            lineas << QStringLiteral("- Falta indicar el porcentaje de mora diario.");
    } else if (campo(QStringLiteral("importeMoraDiario")).isNull()) {
        lineas << QStringLiteral("- Falta indicar el importe de mora diario.");
    }
    const QDate fecha = LeerFecha(campo(QStringLiteral("fecha")));
    const QVariant dia = campo(QStringLiteral("diaVto"));
    if (!fecha.isValid())
        lineas << QStringLiteral("- Falta indicar la fecha de inicio del contrato.");
    if (dia.isNull()) {
        lineas << QStringLiteral("- Falta indicar el día de vencimiento ( Inquilino ).");
    } else if (dia.toInt() < 1 || dia.toInt() > 31) {
        // The branches run from missing, to out of range, to absent from the start month, so one
        // wrong day gives one line. Day 31 with a start in April reaches the last branch, as 31 >
        // 30. Without a valid start date that last check is skipped.
        lineas << QStringLiteral("- El día de vencimiento ( Inquilino ) debe estar entre 1 y 31.");
    } else if (fecha.isValid() && dia.toInt() > fecha.daysInMonth()) {
        // Later months without that day fall due on their last day; the
        // first due date must exist in the start month.
        lineas << QStringLiteral("- El mes de inicio del contrato no tiene día %1: indique otro día de vencimiento "
                                 "( Inquilino ) o cambie la fecha de inicio.")
                      .arg(dia.toInt());
    }
    // Steps stored before the no-overlap rule, or changed elsewhere.
    QList<QPair<int, int>> vistos;
    // Each range is compared with those before it, so a pair is tested once and a range adds at
    // most one line. With 1 to 6, 7 to 12 and 12 to 18, the third passes the first and clashes
    // with the second on payment 12.
    for (const auto &[d, h] : RangosDeAjustes()) {
        for (const auto &o : vistos) {
            if (d <= o.second && o.first <= h) {
                lineas << QStringLiteral("- Los ajustes del pago %1 al %2 y del pago %3 al %4 se superponen.")
                              .arg(o.first)
                              .arg(o.second)
                              .arg(d)
                              .arg(h);
                break;
            }
        }
        vistos.append({d, h});
    }
    return lineas;
}

// ---------------------------------------------------------------- rent steps

QList<QPair<int, int>> TDMAlquiler::RangosDeAjustes(int fila) const
{
    // The row given in fila is left out, so a step being changed is not reported as overlapping
    // itself. The pairs follow the row order of the dataset.
    QList<QPair<int, int>> rangos;
    for (int i = 0; i < qAjustes.CantidadFilas(); ++i)
        if (i != fila)
            rangos.append({LeerEntero(qAjustes.Valor(i, QStringLiteral("NroMesDesde")), 0),
                           LeerEntero(qAjustes.Valor(i, QStringLiteral("NroMesHasta")), 0)});
    return rangos;
}

QStringList TDMAlquiler::ValidarAjuste(int desde, int hasta, const Importe &monto, int fila) const
{
    // A duration not yet filled in reads as 0, and then even a step from payment 1 lies beyond it
    // (1 > 0) unless the contract has no limit.
    return ValidarAjusteContrato(desde, hasta, monto, LeerEntero(campo(QStringLiteral("duracionContrato")), 0),
                                 LeerBooleano(campo(QStringLiteral("sinLimite")), false), RangosDeAjustes(fila));
}

void TDMAlquiler::AgregarAjuste(int desde, int hasta, const Importe &monto, const Importe &tope)
{
    qAjustes.Agregar();
    // A contract not stored yet has no id, so the field is left for asignarContrato to fill during
    // the save.
    if (m_idAlquiler > 0)
        qAjustes.SetValor(QStringLiteral("idAlquiler"), m_idAlquiler);
    ModificarAjuste(desde, hasta, monto, tope);
}

// Writes to the current row: the one AgregarAjuste has just appended, or the one the caller is
// placed on. The caller runs ValidarAjuste beforehand, as no rule is checked here.
void TDMAlquiler::ModificarAjuste(int desde, int hasta, const Importe &monto, const Importe &tope)
{
    qAjustes.SetValor(QStringLiteral("NroMesDesde"), desde);
    qAjustes.SetValor(QStringLiteral("NroMesHasta"), hasta);
    qAjustes.SetValor(QStringLiteral("monto"), monto.AVariant());
    qAjustes.SetValor(QStringLiteral("topeFacturable"), tope.AVariant());
    // monto is the difference added to the rent, not the new rent: a price of 100000 with a step
    // of 15000 stores 115000 as the total.
    qAjustes.SetValor(QStringLiteral("totalAlq"), (PrecioAlquiler() + monto).AVariant());
    qAjustes.Publicar();
}

void TDMAlquiler::RecalcularAjustes()
{
    // Consultation and expenses do not change the steps, so their stored totals are shown as they
    // are.
    if (m_modo == ModoEdicion::Consulta || m_modo == ModoEdicion::Gastos || qAjustes.Vacio())
        return;
    const Importe precio = PrecioAlquiler();
    // Holds the current row while the loop moves through the steps, so that the user's place in
    // the list is kept.
    PosicionGuardada posicion(qAjustes);
    for (int i = 0; i < qAjustes.CantidadFilas(); ++i) {
        const QVariant total = (precio + LeerImporte(qAjustes.Valor(i, QStringLiteral("monto")))).AVariant();
        // Totals that already match are skipped. Writing them again would mark unchanged steps as
        // modified and send them to the database with the next save.
        if (LeerImporte(qAjustes.Valor(i, QStringLiteral("totalAlq"))) == LeerImporte(total))
            continue;
        qAjustes.IrA(i);
        qAjustes.SetValor(QStringLiteral("totalAlq"), total);
        qAjustes.Publicar();
    }
}

// ---------------------------------------------------------------- guarantors

bool TDMAlquiler::GaranteYaAgregado(int idGarante) const
{
    for (int i = 0; i < qGarantias.CantidadFilas(); ++i)
        if (LeerEntero(qGarantias.Valor(i, QStringLiteral("idGarante")), 0) == idGarante)
            return true;
    return false;
}

// Returns false, adding nothing, for a person without an id or one already in the list, so a
// guarantor appears once per contract.
bool TDMAlquiler::AgregarGarante(const TPersona &garante, const QString &obs)
{
    if (garante.idPersona <= 0 || GaranteYaAgregado(garante.idPersona))
        return false;
    qGarantias.Agregar();
    if (m_idAlquiler > 0)
        qGarantias.SetValor(QStringLiteral("idAlquiler"), m_idAlquiler);
    qGarantias.SetValor(QStringLiteral("idGarante"), garante.idPersona);
    // These four come from the join with Personas when the list is read. A row added by hand has
    // to carry them itself to be shown, and they are not among the columns written.
    qGarantias.SetValor(QStringLiteral("Garante"), garante.Nombre);
    qGarantias.SetValor(QStringLiteral("Celular"), garante.celular);
    qGarantias.SetValor(QStringLiteral("Telefonos"), garante.Telefonos);
    qGarantias.SetValor(QStringLiteral("Direccion"), garante.Direccion);
    // The note is cut to its first 100 characters without a message.
    qGarantias.SetValor(QStringLiteral("Obs"), obs.left(100));
    qGarantias.Publicar();
    return true;
}

// ------------------------------------------------------------------ expenses

void TDMAlquiler::escribirGasto(const DatosGasto &d)
{
    // Fills the current row and leaves it in edit. AgregarGasto and ModificarGasto add the audit
    // fields afterwards and post it, so the change and its audit go in together.
    qGastos.SetValor(QStringLiteral("idTipoGastoContrato"), d.idTipo);
    qGastos.SetValor(QStringLiteral("descripcion"), d.descripcion.trimmed().left(50));
    qGastos.SetValor(QStringLiteral("monto"), d.monto.AVariant());
    qGastos.SetValor(QStringLiteral("fechaVto"), FechaONulo(d.fechaVto));
    qGastos.SetValor(QStringLiteral("fechaPago"), FechaONulo(d.fechaPago));
    // An expense without a payment date stores a null paid amount, whatever d.montoPagado holds.
    qGastos.SetValor(QStringLiteral("montoPagado"), d.fechaPago.isValid() ? d.montoPagado.AVariant() : QVariant());
    qGastos.SetValor(QStringLiteral("cobrarEnNroPago"), d.cobrarEnNroPago);
    qGastos.SetValor(QStringLiteral("retieneInmobiliaria"), d.retieneInmobiliaria ? 1 : 0);
    // Clearing the payment also withdraws the request for a receipt, or the save would go on
    // holding a mark for an expense that is unpaid.
    if (!d.fechaPago.isValid())
        m_gastosARecibir.remove(qGastos.Marca());
    m_cambiosGastos = true;
}

void TDMAlquiler::AgregarGasto(const DatosGasto &d)
{
    qGastos.Agregar();
    if (m_idAlquiler > 0)
        qGastos.SetValor(QStringLiteral("idAlquiler"), m_idAlquiler);
    // The query calculates this column, so a row that has not been read from the database needs
    // its value set here.
    qGastos.SetValor(QStringLiteral("Facturado"), QStringLiteral("No"));
    escribirGasto(d);
    CompletarAuditoria(qGastos, QLatin1Char('A'), m_ctx);
    qGastos.Publicar();
}

void TDMAlquiler::ModificarGasto(const DatosGasto &d)
{
    const QString motivo = MotivoGastoBloqueado();
    if (!motivo.isEmpty())
        throw ErrorVardelia(motivo);
    // An expense added in this session and changed before the save is still an addition for the
    // audit fields, so it keeps the letter A; a stored one gets M.
    const bool nueva = qGastos.EstadoDeFila(qGastos.FilaActual()) == EstadoFila::Insertada;
    escribirGasto(d);
    // A receipt number once given stays with its expense, even when the
    // payment is cleared: the number was used.
    CompletarAuditoria(qGastos, nueva ? QLatin1Char('A') : QLatin1Char('M'), m_ctx);
    qGastos.Publicar();
}

void TDMAlquiler::BorrarGasto()
{
    const QString motivo = MotivoGastoBloqueado();
    if (!motivo.isEmpty())
        throw ErrorVardelia(motivo);
    // The id is noted before Borrar, while the row is still current. comprobarGastosBloqueados
    // looks these ids up again during the save, since a deleted row no longer shows in the list.
    // An expense that was not stored has nothing to look up.
    if (GastoGuardado())
        m_gastosBorrados.append(LeerEntero(qGastos.Valor(QStringLiteral("idGasto")), 0));
    m_gastosARecibir.remove(qGastos.Marca());
    qGastos.Borrar();
    m_cambiosGastos = true;
}

// An empty text means the expense may be changed, and is also the answer when there is no current
// row. The stamps read are those in the cache; a stamp another desk has added since is caught when
// writing. Having been invoiced does not block an expense here.
QString TDMAlquiler::MotivoGastoBloqueado() const
{
    if (qGastos.FilaActual() < 0)
        return {};
    if (!qGastos.Valor(QStringLiteral("idPagoCobrado")).isNull())
        return QStringLiteral("El gasto ya fue cobrado en un pago del inquilino; no se puede modificar ni eliminar.");
    if (!qGastos.Valor(QStringLiteral("idCierre")).isNull())
        return QStringLiteral("El gasto está incluido en un cierre de caja; no se puede modificar ni eliminar.");
    return {};
}

// Tells a row that exists in the table from one that lives in the cache alone. It asks for both a
// state other than inserted and a positive id, because the direct updates below find the expense
// by that id.
bool TDMAlquiler::GastoGuardado() const
{
    return qGastos.FilaActual() >= 0 && qGastos.EstadoDeFila(qGastos.FilaActual()) != EstadoFila::Insertada
           && LeerEntero(qGastos.Valor(QStringLiteral("idGasto")), 0) > 0;
}

bool TDMAlquiler::GastoEsperaRecibo() const
{
    return qGastos.FilaActual() >= 0 && m_gastosARecibir.contains(qGastos.Marca());
}

QString VistaPreviaNumeroReciboGasto(Conexion &c, const ContextoDeTrabajo &ctx)
{
    // The transaction is left without Confirmar, and no counter is moved. The number is therefore
    // a preview: another desk may take it before the expense is stored, and the receipt then
    // carries a later one.
    Transaccion t(c);
    return SiguienteNumeroReciboGasto(c, ctx);
}

// Reads the next number and moves its counter on, so it must run inside the transaction that
// stores the receipt; a rollback then undoes both. When no number comes back, the counter is not
// touched.
QString TDMAlquiler::tomarNumeroRecibo(Conexion &c) const
{
    const int entidad = m_ctx.parametros.idRecaudadoraGastosContrato;
    const QString numero = SiguienteNumeroReciboGasto(c, m_ctx);
    if (!numero.isEmpty()) {
        if (entidad > 0)
            IncrementarNumeroReciboEntidad(c, m_ctx.idEmpresa, entidad);
        else
            IncrementarNumeroReciboInquilino(c, m_ctx.idEmpresa);
    }
    return numero;
}

QString SiguienteNumeroReciboGasto(Conexion &c, const ContextoDeTrabajo &ctx)
{
    // A positive collecting entity in the parameters selects that entity's series, otherwise the
    // tenants' series is used. tomarNumeroRecibo makes the same choice when it advances the
    // counter, and the two must stay in step or one series would be read and the other moved.
    const int entidad = ctx.parametros.idRecaudadoraGastosContrato;
    return entidad > 0 ? SiguienteNumeroReciboEntidad(c, ctx.idEmpresa, entidad)
                       : SiguienteNumeroReciboInquilino(c, ctx.idEmpresa);
}

bool TDMAlquiler::PagoGastoEsperaAlContrato() const
{
    // Such an expense has no row to update, so its payment stays in the cache until Grabar inserts
    // it.
    return EsNuevo() || !GastoGuardado();
}

void TDMAlquiler::AnotarPagoGasto(const QDate &fechaPago, const Importe &montoPagado, int cobrarEnNroPago,
                                  bool generarRecibo)
{
    const QString motivo = MotivoGastoBloqueado();
    if (!motivo.isEmpty())
        throw ErrorVardelia(motivo);
    // Not stored yet: the contract's save stores it, and takes its number.
    const QString numeroActual = LeerTexto(qGastos.Valor(QStringLiteral("numRecibo"))).trimmed();
    qGastos.SetValor(QStringLiteral("fechaPago"), fechaPago);
    qGastos.SetValor(QStringLiteral("montoPagado"), montoPagado.AVariant());
    qGastos.SetValor(QStringLiteral("cobrarEnNroPago"), cobrarEnNroPago);
    qGastos.Publicar();
    // A receipt is requested just for an expense that has no number. The row's mark is kept
    // instead of its id, because an expense not stored yet has no id; numerarRecibos finds the row
    // by that mark.
    if (generarRecibo && numeroActual.isEmpty())
        m_gastosARecibir.insert(qGastos.Marca());
    m_cambiosGastos = true;
}

// Has two outcomes. An expense still waiting for the contract goes to AnotarPagoGasto and gives an
// empty text. A stored one is updated at once in its own transaction, so its payment does not
// depend on the contract being saved afterwards.
QString TDMAlquiler::RegistrarPagoGasto(const QDate &fechaPago, const Importe &montoPagado, int cobrarEnNroPago,
                                        bool generarRecibo, GrabacionUnica &grabacion)
{
    if (PagoGastoEsperaAlContrato()) {
        AnotarPagoGasto(fechaPago, montoPagado, cobrarEnNroPago, generarRecibo);
        return {};
    }
    const QString motivo = MotivoGastoBloqueado();
    if (!motivo.isEmpty())
        throw ErrorVardelia(motivo);
    const QString numeroActual = LeerTexto(qGastos.Valor(QStringLiteral("numRecibo"))).trimmed();

    Derechos::ExigirModificacion(m_ctx, ModulosSistema.Alquileres);
    Conexion &c = ConexionDatos();
    QString numero = numeroActual;
    const QDate hoy = Reloj::Hoy();
    const int idGasto = LeerEntero(qGastos.Valor(QStringLiteral("idGasto")), 0);
    {
        Transaccion t(c);
        // Recorded by the attempt whose confirmation was lost: its number.
        const auto numeroDelIntento = [&] {
            return LeerTexto(c.Escalar("SELECT numRecibo FROM GastosNuevoAlquiler WHERE idGasto = :idGasto "
                                       "AND idEmpresa = :idEmpresa",
                                       {{"idGasto", idGasto}, {"idEmpresa", m_ctx.idEmpresa}}))
                .trimmed();
        };
        const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
            // Changed after that attempt: the change goes over what it wrote,
            // with the receipt number it took.
            if (destino.cambio)
                numero = numeroDelIntento();
            // Evaluated after the number of an earlier attempt has been read back, so repeating a
            // payment does not use up a second number. An expense already numbered keeps its own.
            if (generarRecibo && numero.isEmpty())
                numero = tomarNumeroRecibo(c);
            Parametros p{{"fechaPago", fechaPago},
                         {"montoPagado", montoPagado.AVariant()},
                         {"cobrarEnNroPago", cobrarEnNroPago},
                         {"numRecibo", numero.isEmpty() ? QVariant() : QVariant(numero)},
                         {"hoy", hoy},
                         {"idUsuario", m_ctx.usuario.idUsuario},
                         {"idGasto", qGastos.Valor(QStringLiteral("idGasto"))}};
            AsignarIdEmpresa(p, m_ctx);
            // The two IS NULL conditions repeat MotivoGastoBloqueado against the table. That check
            // read the cache, and another desk may have collected or closed the expense since; no
            // matching row then ends in the message below.
            c.ModificarUna("UPDATE GastosNuevoAlquiler SET fechaPago = :fechaPago, montoPagado = :montoPagado, "
                           "cobrarEnNroPago = :cobrarEnNroPago, numRecibo = :numRecibo, fechaMod = :hoy, "
                           "idUsuario = :idUsuario, estado = 'M' WHERE idGasto = :idGasto AND idEmpresa = :idEmpresa "
                           "AND idCierre IS NULL AND idPagoCobrado IS NULL",
                           p,
                           QStringLiteral("Este gasto fue cobrado, cerrado en caja o eliminado desde otro puesto. "
                                          "Vuelva a abrir el contrato."));
            return idGasto;
        };
        GrabacionUnica::Grabar(
            c, m_ctx.idEmpresa, grabacion,
            {.tipo = QStringLiteral("GastosNuevoAlquiler"), .idRegistro = idGasto, .escribir = escribir});
        // When the key was already recorded, escribir did not run and numero still holds the
        // cached value, so the stored one is read.
        if (grabacion.YaHecha())
            numero = numeroDelIntento();
        t.Confirmar();
    }
    // Done after the commit, so a failure leaves the cached row as it was. SetValorGuardado puts
    // the values in as stored ones, in contrast to SetValor, which would leave them pending for
    // the contract's save.
    qGastos.SetValorGuardado(QStringLiteral("fechaPago"), fechaPago);
    qGastos.SetValorGuardado(QStringLiteral("montoPagado"), montoPagado.AVariant());
    qGastos.SetValorGuardado(QStringLiteral("cobrarEnNroPago"), cobrarEnNroPago);
    qGastos.SetValorGuardado(QStringLiteral("numRecibo"), numero.isEmpty() ? QVariant() : QVariant(numero));
    // A repeat wrote nothing: the row keeps who changed it then.
    if (!grabacion.YaHecha()) {
        qGastos.SetValorGuardado(QStringLiteral("fechaMod"), hoy);
        qGastos.SetValorGuardado(QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario);
        qGastos.SetValorGuardado(QStringLiteral("estado"), QStringLiteral("M"));
    }
    // Gives the number just when it differs from the one the row had, so the caller can tell a new
    // receipt. An expense that already had one returns an empty text.
    return numero == numeroActual ? QString() : numero;
}

void TDMAlquiler::MarcarGastoFacturado(int idFactura)
{
    // No voucher id means there is nothing to stamp, and the method returns without an error.
    if (idFactura <= 0)
        return;
    // The stamp is written straight to the table, so the expense needs a stored row first.
    if (EsNuevo() || !GastoGuardado())
        throw ErrorVardelia(QStringLiteral("Primero grabe el gasto para poder facturarlo."));
    Derechos::ExigirModificacion(m_ctx, ModulosSistema.Alquileres);
    Conexion &c = ConexionDatos();
    const QDate hoy = Reloj::Hoy();
    {
        Transaccion t(c);
        // The update below does not ask for empty idCierre and idPagoCobrado, as the payment's
        // does, so an expense already collected or closed can still be invoiced. What it refuses
        // is replacing the stamp of a different voucher.
        Parametros p{{"idFactura", idFactura},
                     {"hoy", hoy},
                     {"idUsuario", m_ctx.usuario.idUsuario},
                     {"idGasto", qGastos.Valor(QStringLiteral("idGasto"))}};
        AsignarIdEmpresa(p, m_ctx);
        // The same voucher stamped again (its first confirmation lost)
        // changes one row as the first did.
        c.ModificarUna("UPDATE GastosNuevoAlquiler SET idFacturacion = :idFactura, fechaMod = :hoy, "
                       "idUsuario = :idUsuario, estado = 'M' WHERE idGasto = :idGasto AND idEmpresa = :idEmpresa "
                       "AND (idFacturacion IS NULL OR idFacturacion = :idFactura)",
                       p, QStringLiteral("Este gasto fue facturado o eliminado desde otro puesto. Vuelva a abrir el contrato."));
        t.Confirmar();
    }
    // The cache follows once the commit is through. Facturado is set by hand because the query
    // that calculates it is not run again.
    qGastos.SetValorGuardado(QStringLiteral("idFacturacion"), idFactura);
    qGastos.SetValorGuardado(QStringLiteral("Facturado"), QStringLiteral("Sí"));
    qGastos.SetValorGuardado(QStringLiteral("fechaMod"), hoy);
    qGastos.SetValorGuardado(QStringLiteral("idUsuario"), m_ctx.usuario.idUsuario);
    qGastos.SetValorGuardado(QStringLiteral("estado"), QStringLiteral("M"));
}

Importe TDMAlquiler::TotalAPagar() const
{
    Importe total;
    // Deposits are left out of the sum: expenses of 100 and 50 plus a deposit of 500 give 150.
    // TotalPagado skips the same type, so the two totals can be compared.
    for (int i = 0; i < qGastos.CantidadFilas(); ++i)
        if (LeerEntero(qGastos.Valor(i, QStringLiteral("idTipoGastoContrato")), 0) != kTipoGastoDeposito)
            total += LeerImporte(qGastos.Valor(i, QStringLiteral("monto")));
    return total;
}

Importe TDMAlquiler::TotalPagado() const
{
    Importe total;
    // Adds what was paid over the same rows as TotalAPagar, counting part payments at the amount
    // received.
    for (int i = 0; i < qGastos.CantidadFilas(); ++i)
        if (LeerEntero(qGastos.Valor(i, QStringLiteral("idTipoGastoContrato")), 0) != kTipoGastoDeposito)
            total += LeerImporte(qGastos.Valor(i, QStringLiteral("montoPagado")));
    return total;
}

void TDMAlquiler::CargarGastosDeReserva(Dataset &datos)
{
    // Walks the reservation's expenses from the first row, moving that dataset's position, and
    // adds them through AgregarGasto. They become new rows of this contract, with their own audit
    // fields, and are stored with it. Calling this twice would add them twice.
    for (bool hay = datos.Primero(); hay; hay = datos.Siguiente()) {
        DatosGasto d;
        // A row without a type is taken as type 1.
        d.idTipo = LeerEntero(datos, QStringLiteral("idTipoGastoContrato"), 1);
        d.descripcion = LeerTexto(datos, QStringLiteral("Descripcion"));
        d.monto = LeerImporte(datos, QStringLiteral("monto"));
        d.fechaVto = LeerFecha(datos, QStringLiteral("fechaVto"));
        d.fechaPago = LeerFecha(datos, QStringLiteral("fechaPago"));
        d.montoPagado = LeerImporte(datos, QStringLiteral("montoPagado"));
        d.cobrarEnNroPago = LeerEntero(datos, QStringLiteral("cobrarEnNroPago"), 0);
        AgregarGasto(d);
    }
}

// ---------------------------------------------------------------------- save

int TDMAlquiler::estadoActualInmueble(Conexion &c) const
{
    Parametros p{{"idInmueble", Inmueble.idInmueble}};
    AsignarIdEmpresa(p, m_ctx);
    // A locking read: the state must not change between this check and the write that marks the
    // property as rented, so it has to be called inside the save's transaction. A property not
    // found gives 0.
    QSqlQuery q = c.EjecutarBloqueando(
        "select idEstado from Inmuebles where idInmueble = :idInmueble and idEmpresa = :idEmpresa", p);
    return q.next() ? LeerEntero(q.value(0), 0) : 0;
}

// Works out the fields that the save sets itself instead of the user. grabarContrato writes them
// and ContenidoParaLaClave counts them in the key, so both take them from here and agree. Modes
// that do not write the contract get an empty list.
ValoresDeLaGrabacion TDMAlquiler::valoresDeLaGrabacion() const
{
    ValoresDeLaGrabacion v;
    if (!GrabaContrato())
        return v;
    // A new contract copies the rent, currency and commission terms from the property's operation.
    // From then on it has its own copy, and PrecioAlquiler reads that one.
    if (EsNuevo()) {
        TOperacion op;
        Inmueble.GetOperacionAlquiler(op);
        v << ValorDeLaGrabacion{QStringLiteral("idInmueble"), Inmueble.idInmueble}
          << ValorDeLaGrabacion{QStringLiteral("idInquilino"), Inquilino.idPersona}
          << ValorDeLaGrabacion{QStringLiteral("montoAlquiler"), op.precio.AVariant()}
          << ValorDeLaGrabacion{QStringLiteral("idMoneda"), op.idMoneda > 0 ? QVariant(op.idMoneda) : QVariant()}
          << ValorDeLaGrabacion{QStringLiteral("porcComisionInmo"), op.porcComisionInmo.AVariant()}
          << ValorDeLaGrabacion{QStringLiteral("porcComisionFacturable"), op.porcComisionFacturable.AVariant()}
          << ValorDeLaGrabacion{QStringLiteral("topeFacturable"), op.topeFacturable.AVariant()}
          << ValorDeLaGrabacion{QStringLiteral("ajusteComision"), op.ajuste.AVariant()}
          << ValorDeLaGrabacion{QStringLiteral("obsOperacion"), op.Obs.left(200)}
          << ValorDeLaGrabacion{QStringLiteral("activo"), 1}
          << ValorDeLaGrabacion{QStringLiteral("cantMesesDeposito"), 0};
    }
    v << ValorDeLaGrabacion{QStringLiteral("fechaPrimerVto"), FechaPrimerVencimiento()}
      << ValorDeLaGrabacion{QStringLiteral("sinLimite"), LeerBooleano(campo(QStringLiteral("sinLimite")), false) ? 1 : 0};
    // The late charge that is not in use is set to zero: with tipoMora 0 the fixed amount,
    // otherwise the percentage. A value typed before the type was switched is thus not stored.
    if (LeerEntero(campo(QStringLiteral("tipoMora")), 0) == 0)
        v << ValorDeLaGrabacion{QStringLiteral("importeMoraDiario"), Importe().AVariant()};
    else
        v << ValorDeLaGrabacion{QStringLiteral("porcMoraDiario"), Importe().AVariant()};
    return v;
}

void TDMAlquiler::comprobarGastosBloqueados()
{
    if (EsNuevo())
        return;
    // Gathers the stored expenses this save would touch: those deleted, noted by BorrarGasto, and
    // those modified. Rows still to be inserted cannot have been collected by another desk.
    QList<int> tocados = m_gastosBorrados;
    for (int i = 0; i < qGastos.CantidadFilas(); ++i)
        if (qGastos.EstadoDeFila(i) == EstadoFila::Modificada)
            tocados.append(LeerEntero(qGastos.Valor(i, QStringLiteral("idGasto")), 0));
    if (tocados.isEmpty())
        return;
    Parametros p{{"idAlquiler", m_idAlquiler}};
    AsignarIdEmpresa(p, m_ctx);
    // Reads the contract's collected or closed expenses with a lock, so the answer still holds
    // when the rows are written later in the same transaction. The query is not limited to the
    // touched ids; the loop picks those out and names the first one found.
    QSqlQuery q = ConexionDatos().EjecutarBloqueando(
        "select idGasto, descripcion from GastosNuevoAlquiler where idAlquiler = :idAlquiler and "
        "idEmpresa = :idEmpresa and (idCierre is not null or idPagoCobrado is not null)",
        p);
    while (q.next()) {
        if (tocados.contains(LeerEntero(q.value(0), 0)))
            throw ErrorVardelia(QStringLiteral("El gasto \"%1\" ya fue cobrado en un pago del inquilino o incluido "
                                               "en un cierre de caja; no se puede modificar ni eliminar. Vuelva a "
                                               "abrir el contrato.")
                                    .arg(LeerTexto(q.value(1)).trimmed()));
    }
}

void TDMAlquiler::numerarRecibos(Conexion &c)
{
    if (m_gastosARecibir.isEmpty())
        return;
    // The loop jumps between rows by mark; this keeps the place the user had in the list.
    PosicionGuardada posicion(qGastos);
    for (Dataset::Marcador m : m_gastosARecibir) {
        // A mark whose row is gone, or whose payment was cleared, takes no number, so none is used
        // up without a receipt.
        if (!qGastos.IrAMarca(m) || qGastos.Valor(QStringLiteral("fechaPago")).isNull())
            continue;
        // The number an earlier attempt took and stored (its original once
        // the dataset takes what that attempt wrote) stays with its expense.
        const QVariant tomado = qGastos.ValorOriginal(QStringLiteral("numRecibo"));
        if (!LeerTexto(tomado).trimmed().isEmpty()) {
            if (qGastos.Valor(QStringLiteral("numRecibo")) != tomado) {
                qGastos.SetValor(QStringLiteral("numRecibo"), tomado);
                qGastos.Publicar();
            }
            continue;
        }
        const QString numero = tomarNumeroRecibo(c);
        // An empty answer is stored as null, so the expense counts as not numbered and can get its
        // receipt later.
        qGastos.SetValor(QStringLiteral("numRecibo"), numero.isEmpty() ? QVariant() : QVariant(numero));
        qGastos.Publicar();
    }
}

void TDMAlquiler::cerrarReservas(Conexion &c, int idAlquiler)
{
    Parametros p{{"idAlquiler", idAlquiler}, {"idInmueble", Inmueble.idInmueble}};
    AsignarIdEmpresa(p, m_ctx);
    // The reservation the contract comes from has to exist: ModificarUna ends the save with the
    // message otherwise. The update after it may match no rows, and it passes over this one
    // because activa is already 0. A null activa there counts as open.
    if (m_idReserva > 0) {
        Parametros pr = p;
        pr.Set(QStringLiteral("idReserva"), m_idReserva);
        c.ModificarUna("Update ReservasDeAlquiler set activa = 0, idAlquiler = :idAlquiler "
                       "where idReserva = :idReserva and idEmpresa = :idEmpresa",
                       pr, QStringLiteral("No se encontró la reserva del inmueble. Vuelva a abrirla."));
    }
    // Renting the property ends any other reservation still open on it.
    c.Modificar("Update ReservasDeAlquiler set activa = 0, idAlquiler = :idAlquiler "
                "where idInmueble = :idInmueble and idEmpresa = :idEmpresa and COALESCE(activa, 1) = 1",
                p);
}

void TDMAlquiler::Grabar(GrabacionUnica &grabacion)
{
    // The cheap refusals come first: mode, contract found, right and validation are settled before
    // the transaction opens, so a contract that is incomplete holds no locks.
    if (!GrabaContrato() && m_modo != ModoEdicion::Gastos && m_modo != ModoEdicion::Ajustes)
        throw ErrorVardelia(QStringLiteral("El contrato se muestra solo para consulta; no se puede grabar."));
    if (!m_encontrado)
        throw ErrorVardelia(QStringLiteral("No se encontró el contrato de alquiler."));
    if (EsNuevo())
        Derechos::ExigirAlta(m_ctx, ModulosSistema.Alquileres);
    else
        Derechos::ExigirModificacion(m_ctx, ModulosSistema.Alquileres);
    const QStringList lineas = ValidarContrato();
    if (!lineas.isEmpty())
        throw ErrorVardelia(lineas.join(QLatin1Char('\n')));

    Conexion &c = ConexionDatos();
    Transaccion t(c);
    // Stored by the attempt whose confirmation was lost: the cache holds
    // what it wrote (keys and receipt numbers included). Changed since: the
    // change goes over what it wrote.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // On a change after a lost confirmation, the cache is first brought up to what that
        // attempt stored. grabarContrato then runs as a modification and does not insert a second
        // contract.
        if (destino.cambio)
            reanudarIntento(c, grabacion);
        return grabarContrato(c);
    };
    // The contract row, printed, where the save writes it; the expenses or
    // the rent steps alone are guarded by their own rows' checks.
    const QString tipo = GrabaContrato()                   ? QStringLiteral("Alquileres")
                         : m_modo == ModoEdicion::Gastos ? QStringLiteral("gastos del contrato")
                                                         : QStringLiteral("ajustes del contrato");
    // An attempt that fails leaves the editor as it found it: a new contract
    // taken as the change of the one an earlier attempt registered
    // (reanudarIntento) stays a new one until that change is committed.
    const ModoEdicion modo = m_modo;
    const int idAlquiler = m_idAlquiler;
    int id = 0;
    try {
        id = int(GrabacionUnica::Grabar(c, m_ctx.idEmpresa, grabacion, {.tipo = tipo, .escribir = escribir}));
        t.Confirmar();
    } catch (...) {
        // Members changed by escribir are not undone by the database rollback, so the mode and id
        // are put back here before the error goes on to the caller.
        m_modo = modo;
        m_idAlquiler = idAlquiler;
        throw;
    }

    // The receipts are collected after the commit, when ids and numbers are final, and before
    // m_gastosARecibir is emptied below. Expenses that got no number are left out of the list.
    QList<ReciboDeGasto> recibos;
    for (Dataset::Marcador m : m_gastosARecibir) {
        if (!qGastos.IrAMarca(m))
            continue;
        const QString numero = LeerTexto(qGastos.Valor(QStringLiteral("numRecibo"))).trimmed();
        if (numero.isEmpty())
            continue;
        recibos.append({LeerEntero(qGastos.Valor(QStringLiteral("idGasto")), 0), numero,
                        LeerTexto(qGastos.Valor(QStringLiteral("descripcion"))).trimmed(),
                        LeerImporte(qGastos.Valor(QStringLiteral("montoPagado"))),
                        LeerFecha(qGastos.Valor(QStringLiteral("fechaPago")))});
    }
    // The pending marks are dropped from here on, after success alone; a failed save left above
    // and keeps them for the next try.
    m_idGuardado = id;
    m_idAlquiler = id;
    m_recibosNumerados = recibos;
    m_gastosARecibir.clear();
    m_gastosBorrados.clear();
    m_cambiosGastos = false;
}

// Prepares the cache for writing over what an earlier attempt stored. The property check comes
// first, because it may throw and must do so before the datasets are altered. Then the contract
// and its child rows take over the stored values, and last the mode changes.
void TDMAlquiler::reanudarIntento(Conexion &c, const GrabacionUnica &grabacion)
{
    const int id = int(grabacion.IdPrevio());
    if (EsNuevo()) {
        // The property was rented by that attempt (its state, the
        // reservations it closed): a contract registered is not moved to
        // another property.
        QSqlQuery q = c.Ejecutar("select A.idInmueble, I.codigo from Alquileres A left join Inmuebles I"
                                 " on I.idInmueble = A.idInmueble where A.idAlquiler = :id"
                                 " and A.idEmpresa = :idEmpresa",
                                 {{"id", id}, {"idEmpresa", m_ctx.idEmpresa}});
        int idInmueble = 0;
        QString codigo;
        if (q.next()) {
            idInmueble = LeerEntero(q.value(0), 0);
            codigo = LeerTexto(q.value(1)).trimmed();
        }
        q.finish();
        // A contract that is no longer found leaves idInmueble at 0, which differs from the chosen
        // property and also ends in the error.
        if (idInmueble != Inmueble.idInmueble)
            throw ErrorVardelia(
                QStringLiteral("No se grabó el cambio: el contrato ya había quedado registrado sobre el inmueble %1 "
                               "cuando se perdió la conexión con el servidor, y el inmueble de un contrato registrado "
                               "no se puede cambiar. Vuelva a elegir el inmueble %1 para grabar los demás cambios, o "
                               "cierre la ventana y elimine ese contrato desde la lista de contratos.")
                    .arg(codigo.isEmpty() ? QString::number(idInmueble) : codigo));
    }
    // The contract and its lists as that attempt wrote them take the change.
    if (GrabaContrato())
        GrabacionUnica::Reanudar(qAlquiler, grabacion);
    for (const FilasAGrabar &hijo : hijosAGrabar())
        hijo.dataset.Reanudar(grabacion.ClaveReanudada());
    // A new contract is now the modification of the one it registered: the
    // property is already rented by it and its reservations closed.
    if (EsNuevo()) {
        // With the mode changed, grabarContrato skips the availability check, which would now fail
        // since the property is rented by this very contract, and does not close reservations
        // again.
        m_modo = ModoEdicion::Modificacion;
        m_idAlquiler = id;
    }
}

// Writes in the order the data depends on: availability, contract row, property state and
// reservations, then receipt numbers and child rows. It expects the caller's transaction, as an
// error at a later step has to undo the earlier ones. Returns the contract's id.
int TDMAlquiler::grabarContrato(Conexion &c)
{
    int id = m_idAlquiler;
    if (EsNuevo()) {
        // Another desk may have rented or reserved the property meanwhile.
        TInmueble actual(m_conexion, m_ctx.idEmpresa);
        actual.SetEmpresa(m_ctx.idEmpresa);
        // The temporary object carries just the state read from the table, so the same rule that
        // serves the selection decides here on current data.
        actual.idEstado = estadoActualInmueble(c);
        if (!InmuebleDisponible(actual))
            throw ErrorVardelia(QStringLiteral("El inmueble seleccionado no está disponible para alquilar"));
    }
    if (GrabaContrato()) {
        // The values are worked out before the row is put into edit, and setCampo then writes
        // those that differ.
        const ValoresDeLaGrabacion valores = valoresDeLaGrabacion();
        editarContrato();
        for (const ValorDeLaGrabacion &v : valores)
            setCampo(v.campo, v.valor);
        CompletarAuditoria(qAlquiler, LetraDeModo(m_modo), m_ctx);
        qAlquiler.Publicar();
        // The contract goes to the database before its lists, because a new one gets its key here
        // and the child rows need it.
        qAlquiler.AplicarActualizaciones(c);
        if (EsNuevo())
            id = LeerEntero(qAlquiler.Valor(QStringLiteral("idAlquiler")), 0);
    }
    // Stops before child rows could be written without a contract. In the expenses and rent steps
    // modes the id is the one the window was opened with.
    if (id <= 0)
        throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el número del contrato guardado."));
    if (EsNuevo()) {
        CambiarEstadoInmueble(c, m_ctx, Inmueble.idInmueble, EstadosInmueble.Alquilado);
        cerrarReservas(c, id);
    }
    // Placed ahead of the numbering and the child writes, so a blocked expense ends the save with
    // a message that names it.
    comprobarGastosBloqueados();
    // An optional hook that runs between the check of the expenses and their writing; when it is
    // empty nothing happens.
    if (GanchoGrabar)
        GanchoGrabar();
    // Numbers are put into the rows before the loop below writes them, so an expense and its
    // receipt number reach the table in the same update.
    numerarRecibos(c);
    for (const FilasAGrabar &hijo : hijosAGrabar()) {
        // Rows added while the contract had no id receive it here, right before they are written.
        asignarContrato(hijo.dataset, id);
        hijo.dataset.AplicarActualizaciones(c);
    }
    return id;
}

std::vector<FilasAGrabar> TDMAlquiler::hijosAGrabar() const
{
    // The list is needed both by the save, which changes the datasets, and by the const
    // ContenidoParaLaClave. The cast lets one list serve both, so a new child dataset is added in
    // a single place.
    auto *yo = const_cast<TDMAlquiler *>(this);
    // The contract's key, which the save gives them, and the expenses'
    // receipt numbers it takes.
    return {{yo->qGastos, {QStringLiteral("idAlquiler"), QStringLiteral("numRecibo")}},
            {yo->qGarantias, {QStringLiteral("idAlquiler")}},
            {yo->qAjustes, {QStringLiteral("idAlquiler")}}};
}

QString TDMAlquiler::ContenidoParaLaClave() const
{
    // Turns what the window would store into one text, so that a repeat of the same save can be
    // told from a save with changes. Whatever Grabar writes by the user's choice has to be
    // included, or a change to it would look like a repeat.
    ContenidoDeGrabacion c;
    // The mode and contract the window opened: a new contract that a change
    // after a lost answer turned into the modification of the one it had
    // registered is still the same content.
    c.Agregar(int(m_modoAbierto), m_idAbierto, Inmueble.idInmueble, Inquilino.idPersona, m_idReserva);
    ValoresDeLaGrabacion fijados;
    try {
        fijados = valoresDeLaGrabacion();
    } catch (const std::exception &) {
        // The property's operation could not be read now: the save reads it
        // again, and fails the same way or writes what it reads then.
    }
    // The values the save will set are passed along with the row, so the text describes the
    // contract as it would be stored.
    c.AgregarTexto(ContenidoDeDataset(qAlquiler, {}, false, fijados));
    for (const FilasAGrabar &hijo : hijosAGrabar())
        c.Agregar(hijo);
    QList<Dataset::Marcador> aRecibir(m_gastosARecibir.cbegin(), m_gastosARecibir.cend());
    // Sorted so that the same pending receipts give the same text, whatever order the container
    // returns them in.
    std::sort(aRecibir.begin(), aRecibir.end());
    c.Agregar(aRecibir);
    return c.Texto();
}
