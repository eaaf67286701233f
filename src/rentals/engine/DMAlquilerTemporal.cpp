/*
 * Keeps one temporary stay in memory, a header row with its payment lines and extra services, and
 * writes all of it in a single transaction. Abrir fixes the mode and fills the three cached
 * datasets; the setters and the line methods then change only that cache. A state change is kept
 * apart from the row, as the requested change and its date, and reaches the row during Grabar.
 * Grabar validates, writes the header to learn the stay's id, checks that no touched payment has
 * been settled or closed, and then writes both lists. Deleting a stay works directly on the tables
 * and needs no opened object.
 */
#include "rentals/engine/DMAlquilerTemporal.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "properties/engine/OperacionesInmueble.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace {

// Longest description kept for a payment or a service; the text is trimmed first and then cut to
// this many characters.
constexpr int kLargoDescripcion = 100;

// No full stop at the end: comprobarPagosLibres appends the reason to this text when the block is
// found during the save.
const QString kPagoBloqueado =
    QStringLiteral("No se puede modificar un pago ya liquidado o perteneciente a una caja cerrada");
const QString kPagoNoEliminable =
    QStringLiteral("No se puede eliminar un pago ya liquidado o perteneciente a una caja cerrada.");
// Shared by MotivoNoEliminable and Eliminar, so the early answer and the refusal inside the
// transaction read the same.
const QString kEstadiaNoEliminable =
    QStringLiteral("No se puede eliminar una reserva con pagos ya liquidados o pertenecientes a cajas cerradas");

// The `monto` of every row of a cached dataset.
QList<Importe> montosDeLasFilas(const Dataset &q)
{
    QList<Importe> m;
    for (int i = 0; i < q.CantidadFilas(); ++i)
        m << LeerImporte(q.Valor(i, QStringLiteral("monto")));
    return m;
}

// Accepts two-digit 24-hour times only: "09:30" and "23:59" pass, while "9:30", "24:00" and an
// empty text fail. Spaces around the time are ignored.
bool horaValida(const QString &hora)
{
    static const QRegularExpression formato(QStringLiteral(R"(^([01]\d|2[0-3]):[0-5]\d$)"));
    return formato.match(hora.trimmed()).hasMatch();
}

// Writes the stay's id into the rows still to be inserted, as their insert
// writes it: what a dataset records of an attempt is then what it wrote (a
// row a later change takes out is deleted as it was stored).
void asignarEstadia(Dataset &q, int id)
{
    // Posts a line still being edited before the loop moves to other rows.
    q.Publicar();
    // IrA below moves the current row, so the position is held here and the caller's selection
    // survives the loop.
    PosicionGuardada posicion(q);
    for (int i = 0; i < q.CantidadFilas(); ++i) {
        // Stored rows already carry their stay, and a row that has this id from an earlier attempt
        // needs no second write.
        if (q.EstadoDeFila(i) != EstadoFila::Insertada
            || LeerEntero(q.Valor(i, QStringLiteral("idAlquilerTmp")), 0) == id)
            continue;
        q.IrA(i);
        q.SetValor(QStringLiteral("idAlquilerTmp"), id);
        q.Publicar();
    }
}

}

// Prepares the SQL and the update statements but reads nothing; the rows are read by Abrir, so the
// connection can still be replaced before it.
TDMAlquilerTemporal::TDMAlquilerTemporal(const ContextoDeTrabajo &contexto, Conexion *conexion, QObject *parent)
    : QObject(parent), Inmueble(conexion, contexto.idEmpresa), Cliente(conexion, contexto.idEmpresa), m_ctx(contexto),
      m_conexion(conexion)
{
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    Cliente.SetEmpresa(m_ctx.idEmpresa);
    // Each query filters by agency as well as by stay, so an id that belongs to another agency
    // opens empty and Abrir returns false.
    qAlquiler.SetSQL(QStringLiteral(
        "SELECT * FROM AlquilerTemporalEnc WHERE idAlquiler = :idAlquiler AND idEmpresa = :idEmpresa"));
    SentenciasActualizacion enc;
    enc.tabla = QStringLiteral("AlquilerTemporalEnc");
    enc.campoClave = QStringLiteral("idAlquiler");
    qAlquiler.SetSentencias(enc);

    // The lines are inserted with the stay's id bound as :idAlquilerPadre
    // (the id of a new stay is known only inside the save).
    qAlquilerDet.SetSQL(QStringLiteral(
        "SELECT * FROM AlquilerTemporalDet WHERE idAlquilerTmp = :idAlquiler AND idEmpresa = :idEmpresa "
        "ORDER BY fecha, idDetalle"));
    SentenciasActualizacion det;
    det.tabla = QStringLiteral("AlquilerTemporalDet");
    det.campoClave = QStringLiteral("idDetalle");
    // The insert names neither idLiquidacion nor idCierre, the two columns that block a payment;
    // this class reads them but never sets them. RETURNING hands back the generated idDetalle.
    det.insertar = QStringLiteral(
        "INSERT INTO AlquilerTemporalDet (idAlquilerTmp, fecha, hora, descripcion, monto, liquidar, comision, "
        "fechaAlta, fechaMod, idUsuario, idEmpresa, estado) VALUES (:idAlquilerPadre, :fecha, :hora, :descripcion, "
        ":monto, :liquidar, :comision, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa, :estado) RETURNING idDetalle");
    qAlquilerDet.SetSentencias(det);
    qAlquilerDet.AgregarCampoCalculado(QStringLiteral("LiquidarAProp"), [](const Dataset &q) {
        return QVariant(SiNo(q.Valor(QStringLiteral("liquidar"))));
    });
    // Looks at the settlement only. A payment that is just inside a cash closing shows "No" here
    // and is still blocked by MotivoPagoBloqueado.
    qAlquilerDet.AgregarCampoCalculado(QStringLiteral("Liquidado"), [](const Dataset &q) {
        return QVariant(LeerEntero(q.Valor(QStringLiteral("idLiquidacion")), 0) > 0 ? QStringLiteral("Sí")
                                                                                    : QStringLiteral("No"));
    });

    qAlquilerExtras.SetSQL(QStringLiteral(
        "SELECT * FROM AlquilerTemporalExtras WHERE idAlquilerTmp = :idAlquiler AND idEmpresa = :idEmpresa "
        "ORDER BY idDetalle"));
    SentenciasActualizacion ext;
    ext.tabla = QStringLiteral("AlquilerTemporalExtras");
    ext.campoClave = QStringLiteral("idDetalle");
    ext.insertar = QStringLiteral(
        "INSERT INTO AlquilerTemporalExtras (idAlquilerTmp, descripcion, monto, fechaAlta, fechaMod, idUsuario, "
        "idEmpresa, estado) VALUES (:idAlquilerPadre, :descripcion, :monto, :fechaAlta, :fechaMod, :idUsuario, "
        ":idEmpresa, :estado) RETURNING idDetalle");
    qAlquilerExtras.SetSentencias(ext);
}

TDMAlquilerTemporal::~TDMAlquilerTemporal() = default;

Conexion &TDMAlquilerTemporal::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

// The property and the client hold their own pointer to the connection, so all three must change
// together. The connection is not owned by this object.
void TDMAlquilerTemporal::SetConexion(Conexion *conexion)
{
    m_conexion = conexion;
    Inmueble.SetConexion(conexion);
    Cliente.SetConexion(conexion);
}

// With no dataset open or no current row the result is a null value, which lets the header getters
// be called before Abrir.
QVariant TDMAlquilerTemporal::campo(const QString &nombre) const
{
    if (!qAlquiler.Abierto() || qAlquiler.FilaActual() < 0)
        return {};
    return qAlquiler.Valor(nombre);
}

// Single entry for header changes from the setters: in a read-only mode or without a row it does
// nothing, so callers need no check of their own.
void TDMAlquilerTemporal::setCampo(const QString &nombre, const QVariant &valor)
{
    if (!Editable() || qAlquiler.FilaActual() < 0)
        return;
    const QVariant actual = qAlquiler.Valor(nombre);
    // An unchanged value is not written, which avoids marking the row as modified. Nullness is
    // compared too, because a null integer and 0 can compare equal as QVariants while meaning
    // different things in the table.
    if (actual == valor && actual.isNull() == valor.isNull())
        return;
    qAlquiler.SetValor(nombre, valor);
}

// ------------------------------------------------------------------ opening

bool TDMAlquilerTemporal::Abrir(ModoEdicion modo, int idAlquiler)
{
    m_modo = ModoAdmitido(modo, {ModoEdicion::Alta, ModoEdicion::Modificacion, ModoEdicion::Cambio,
                                 ModoEdicion::Consulta});
    // A new stay works under id 0 until it is stored; the overlap search receives the same 0, as
    // there is no stored stay of its own to leave out.
    m_idAlquiler = EsNuevo() ? 0 : idAlquiler;
    // The save may turn m_modo and m_idAlquiler into those of a modification; this pair keeps the
    // values from the opening for ContenidoParaLaClave.
    m_modoAbierto = m_modo;
    m_idAbierto = m_idAlquiler;
    m_idGuardado = 0;
    // Any requested state change is dropped here, so SetCambioEstado has to be called after Abrir,
    // not before.
    m_cambio = CambioEstado::Ninguno;
    m_fechaNuevoEstado = Reloj::Hoy();
    // These ids belong to the stay opened before; left in place, they would be checked against the
    // new one.
    m_pagosBorrados.clear();
    Inmueble = TInmueble(m_conexion, m_ctx.idEmpresa);
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    Cliente = TPersona(m_conexion, m_ctx.idEmpresa);
    Cliente.SetEmpresa(m_ctx.idEmpresa);

    Conexion &c = ConexionDatos();
    for (Dataset *q : {&qAlquiler, &qAlquilerDet, &qAlquilerExtras}) {
        q->SetParametro(QStringLiteral("idAlquiler"), m_idAlquiler);
        AsignarIdEmpresa(*q, m_ctx);
        q->Abrir(c);
    }

    if (EsNuevo()) {
        m_encontrado = true;
        m_estadoLeido = EstadosAlquilerTmp.Reservado;
        const QDate hoy = Reloj::Hoy();
        qAlquiler.Agregar();
        qAlquiler.SetValor(QStringLiteral("idEstado"), EstadosAlquilerTmp.Reservado);
        qAlquiler.SetValor(QStringLiteral("fechaReserva"), hoy);
        qAlquiler.SetValor(QStringLiteral("fechaInicio"), hoy);
        // One night by default, since Validar rejects a departure on the day of arrival.
        qAlquiler.SetValor(QStringLiteral("fechaFin"), hoy.addDays(1));
        qAlquiler.SetValor(QStringLiteral("horaInicio"), QStringLiteral("10:00"));
        qAlquiler.SetValor(QStringLiteral("horaFin"), QStringLiteral("10:00"));
        qAlquiler.SetValor(QStringLiteral("precioDia"), Importe().AVariant());
        qAlquiler.SetValor(QStringLiteral("porcComisionInmo"), Importe().AVariant());
        return true;
    }

    m_encontrado = !qAlquiler.Vacio();
    // The datasets stay open but empty, and the property and client stay blank.
    if (!m_encontrado)
        return false;
    // State at the time of opening. NuevoEstado and Validar start from it, while the save reads
    // the stored state again under a lock before changing it.
    m_estadoLeido = LeerEntero(qAlquiler.Valor(QStringLiteral("idEstado")), EstadosAlquilerTmp.Reservado);
    // A stored stay keeps its property and client as they are now.
    const int idInmueble = LeerEntero(qAlquiler.Valor(QStringLiteral("idInmueble")), 0);
    if (idInmueble > 0)
        Inmueble.Cargar(idInmueble);
    const int idCliente = LeerEntero(qAlquiler.Valor(QStringLiteral("idInquilino")), 0);
    if (idCliente > 0)
        Cliente.Cargar(idCliente);
    return true;
}

// ------------------------------------------------------------------ states

void TDMAlquilerTemporal::SetCambioEstado(CambioEstado cambio, const QDate &fecha)
{
    // Only remembers the request. The header row is untouched until the save, which writes the
    // state and its date in mode Cambio.
    m_cambio = cambio;
    m_fechaNuevoEstado = fecha;
}

// The state the stay will have once saved: the target of the requested change or, without one, the
// state read at opening. The overlap checks use this value, so a change is judged by where it
// leads.
int TDMAlquilerTemporal::NuevoEstado() const
{
    switch (m_cambio) {
    case CambioEstado::Ocupar: return EstadosAlquilerTmp.Ocupado;
    case CambioEstado::Finalizar: return EstadosAlquilerTmp.Finalizado;
    case CambioEstado::Cancelar: return EstadosAlquilerTmp.Cancelado;
    case CambioEstado::Ninguno: break;
    }
    return m_estadoLeido;
}

// The path is Reservado, Ocupado, Finalizado, with no step skipped: finishing a stay that is still
// Reservado is refused. Cancelling is open from every state that takes up nights. It is called
// with the state read at opening and again with the state locked by the save.
bool TDMAlquilerTemporal::CambioPermitido(int actual, CambioEstado cambio)
{
    switch (cambio) {
    case CambioEstado::Ocupar: return actual == EstadosAlquilerTmp.Reservado;
    case CambioEstado::Finalizar: return actual == EstadosAlquilerTmp.Ocupado;
    case CambioEstado::Cancelar: return Temporarios::OcupaNoches(actual);
    case CambioEstado::Ninguno: return true;
    }
    // Reached only with a value outside the enumeration, which is refused.
    return false;
}

// ------------------------------------------------------- property and client

bool TDMAlquilerTemporal::OfreceAlquilerTemporal(const TInmueble &inmueble)
{
    return inmueble.idInmueble > 0 && inmueble.TieneOperacion(OperacionesInmueble::AlquilerTemporario);
}

// The chosen property is copied into the object in every mode, but only a new stay takes its id,
// daily price, commission and currency into the row. A stored stay keeps the terms it was agreed
// with.
void TDMAlquilerTemporal::SetInmueble(const TInmueble &inmueble)
{
    Inmueble.CopiarDe(inmueble);
    Inmueble.SetConexion(m_conexion);
    if (!EsNuevo() || !Editable())
        return;
    setCampo(QStringLiteral("idInmueble"), Inmueble.idInmueble);
    // The id is already in the row at this point; without a temporary rent operation there are no
    // terms to copy, and Validar reports the property.
    if (!OfreceAlquilerTemporal(Inmueble))
        return;
    TOperacion op;
    Inmueble.GetOperacionAlquilerTemporal(op);
    setCampo(QStringLiteral("precioDia"), op.precio.AVariant());
    setCampo(QStringLiteral("porcComisionInmo"), op.porcComisionInmo.AVariant());
    // No currency is stored as null, not as 0.
    setCampo(QStringLiteral("idMoneda"), op.idMoneda > 0 ? QVariant(op.idMoneda) : QVariant());
}

// Undoes SetInmueble for a new stay, terms included, so the price of a discarded property does not
// remain in the row.
void TDMAlquilerTemporal::LimpiarInmueble()
{
    Inmueble = TInmueble(m_conexion, m_ctx.idEmpresa);
    Inmueble.SetEmpresa(m_ctx.idEmpresa);
    if (!EsNuevo() || !Editable())
        return;
    setCampo(QStringLiteral("idInmueble"), QVariant());
    setCampo(QStringLiteral("precioDia"), Importe().AVariant());
    setCampo(QStringLiteral("porcComisionInmo"), Importe().AVariant());
    setCampo(QStringLiteral("idMoneda"), QVariant());
}

bool TDMAlquilerTemporal::BuscarInmueblePorCodigo(const QString &codigo, TInmueble &destino)
{
    // The property must belong to the agency, not be archived and have the temporary rent
    // operation. When a code is repeated, the order by id makes the choice repeatable: the lowest
    // id comes first.
    const QVariant id = ConexionDatos().Escalar(
        QStringLiteral("SELECT I.idInmueble FROM Inmuebles I WHERE I.codigo = :codigo AND I.idEmpresa = :idEmpresa "
                       "AND COALESCE(I.archivado, 0) = 0 AND EXISTS (SELECT 1 FROM OperacionesDeInmueble O "
                       "WHERE O.idInmueble = I.idInmueble AND O.idOperacion = :op) ORDER BY I.idInmueble"),
        {{"codigo", codigo.trimmed()},
         {"idEmpresa", m_ctx.idEmpresa},
         {"op", OperacionesInmueble::AlquilerTemporario}});
    // The destination is left as the caller had it when nothing matches.
    if (id.isNull())
        return false;
    destino = TInmueble(m_conexion, m_ctx.idEmpresa);
    destino.Cargar(id.toInt(), m_ctx);
    return true;
}

// Unlike the property, the client can be changed on a stored stay too: setCampo writes it in any
// editable mode.
void TDMAlquilerTemporal::SetCliente(const TPersona &cliente)
{
    Cliente.CopiarDe(cliente);
    Cliente.SetConexion(m_conexion);
    setCampo(QStringLiteral("idInquilino"), cliente.idPersona > 0 ? QVariant(cliente.idPersona) : QVariant());
}

void TDMAlquilerTemporal::LimpiarCliente()
{
    Cliente = TPersona(m_conexion, m_ctx.idEmpresa);
    Cliente.SetEmpresa(m_ctx.idEmpresa);
    setCampo(QStringLiteral("idInquilino"), QVariant());
}

// ------------------------------------------------------------- header values

QDate TDMAlquilerTemporal::FechaReserva() const { return LeerFecha(campo(QStringLiteral("fechaReserva"))); }
QDate TDMAlquilerTemporal::FechaIngreso() const { return LeerFecha(campo(QStringLiteral("fechaInicio"))); }
QDate TDMAlquilerTemporal::FechaEgreso() const { return LeerFecha(campo(QStringLiteral("fechaFin"))); }

void TDMAlquilerTemporal::SetFechaReserva(const QDate &fecha)
{
    setCampo(QStringLiteral("fechaReserva"), fecha);
}

// Moving the arrival always resets the departure to the next day: arrival on 30 April gives
// departure on 1 May. For a longer stay, call SetFechaEgreso after this, or its date is
// overwritten.
void TDMAlquilerTemporal::SetFechaIngreso(const QDate &fecha)
{
    setCampo(QStringLiteral("fechaInicio"), fecha);
    setCampo(QStringLiteral("fechaFin"), fecha.addDays(1));
}

void TDMAlquilerTemporal::SetFechaEgreso(const QDate &fecha)
{
    setCampo(QStringLiteral("fechaFin"), fecha);
}

Importe TDMAlquilerTemporal::PrecioDia() const { return LeerImporte(campo(QStringLiteral("precioDia"))); }
Importe TDMAlquilerTemporal::PorcComision() const { return LeerImporte(campo(QStringLiteral("porcComisionInmo"))); }
int TDMAlquilerTemporal::IdMoneda() const { return LeerEntero(campo(QStringLiteral("idMoneda")), 0); }

// ------------------------------------------------------------------ totals

TDMAlquilerTemporal::Totales TDMAlquilerTemporal::CalcularTotales() const
{
    // Both sums come from the cached lists, so lines not saved yet count. Services of 100 and 50
    // with one payment of 80 pass 150 as services and 80 as paid.
    Importe servicios;
    for (const Importe &m : montosDeLasFilas(qAlquilerExtras))
        servicios += m;
    Importe pagado;
    for (const Importe &m : montosDeLasFilas(qAlquilerDet))
        pagado += m;
    return Temporarios::CalcularTotales(FechaIngreso(), FechaEgreso(), PrecioDia(), PorcComision(), servicios,
                                       pagado);
}

// ------------------------------------------------------------- payment lines

void TDMAlquilerTemporal::escribirPago(const DatosPago &d)
{
    // Needs a row already being added or edited; the callers open it before and post it after,
    // with the audit fields in between.
    qAlquilerDet.SetValor(QStringLiteral("fecha"), d.fecha);
    // The time of this write, not a value from the caller, so modifying a payment replaces its
    // hour.
    qAlquilerDet.SetValor(QStringLiteral("hora"), HoraActual());
    qAlquilerDet.SetValor(QStringLiteral("descripcion"), d.descripcion.trimmed().left(kLargoDescripcion));
    qAlquilerDet.SetValor(QStringLiteral("monto"), d.monto.AVariant());
    qAlquilerDet.SetValor(QStringLiteral("liquidar"), d.liquidar ? 1 : 0);
    // Uses the commission percentage the header holds at this moment, so the header terms must be
    // set before the payment is written.
    qAlquilerDet.SetValor(QStringLiteral("comision"),
                          Temporarios::ComisionDeLinea(d.liquidar, d.incluirEnComision, PorcComision()).AVariant());
}

void TDMAlquilerTemporal::AgregarPago(const DatosPago &d)
{
    if (!Editable())
        return;
    qAlquilerDet.Agregar();
    escribirPago(d);
    CompletarAuditoria(qAlquilerDet, QLatin1Char('A'), m_ctx);
    qAlquilerDet.Publicar();
}

bool TDMAlquilerTemporal::HayPagoActual() const
{
    return qAlquilerDet.Abierto() && qAlquilerDet.FilaActual() >= 0;
}

// A settlement or a cash closing is enough to block the payment; an empty text means it is free.
// It reads the cached row, which may be out of date, so comprobarPagosLibres asks the database
// again during the save.
QString TDMAlquilerTemporal::MotivoPagoBloqueado() const
{
    if (!HayPagoActual())
        return {};
    if (!qAlquilerDet.EsNulo(QStringLiteral("idLiquidacion")) || !qAlquilerDet.EsNulo(QStringLiteral("idCierre")))
        return kPagoBloqueado;
    return {};
}

void TDMAlquilerTemporal::ModificarPago(const DatosPago &d)
{
    if (!Editable() || !HayPagoActual())
        return;
    if (!MotivoPagoBloqueado().isEmpty())
        throw ErrorVardelia(kPagoBloqueado);
    // A line that was never stored is still an addition for the audit, however often it is edited
    // before the save.
    const bool nueva = qAlquilerDet.EstadoDeFila(qAlquilerDet.FilaActual()) == EstadoFila::Insertada;
    qAlquilerDet.Editar();
    escribirPago(d);
    CompletarAuditoria(qAlquilerDet, nueva ? QLatin1Char('A') : QLatin1Char('M'), m_ctx);
    qAlquilerDet.Publicar();
}

void TDMAlquilerTemporal::BorrarPago()
{
    if (!Editable() || !HayPagoActual())
        return;
    if (!MotivoPagoBloqueado().isEmpty())
        throw ErrorVardelia(kPagoNoEliminable);
    // Once deleted, the line can no longer be found by walking the dataset, so its id is noted for
    // the check in comprobarPagosLibres. A line that was never stored has nothing in the table to
    // check.
    const int id = LeerEntero(qAlquilerDet.Valor(QStringLiteral("idDetalle")), 0);
    if (id > 0 && qAlquilerDet.EstadoDeFila(qAlquilerDet.FilaActual()) != EstadoFila::Insertada)
        m_pagosBorrados.append(id);
    qAlquilerDet.Borrar();
}

// ------------------------------------------------------------------ services

bool TDMAlquilerTemporal::HayServicioActual() const
{
    return qAlquilerExtras.Abierto() && qAlquilerExtras.FilaActual() >= 0;
}

// Services have no settlement or closing of their own, so adding, changing and deleting them needs
// no blocking check.
void TDMAlquilerTemporal::AgregarServicio(const QString &descripcion, const Importe &monto)
{
    if (!Editable())
        return;
    qAlquilerExtras.Agregar();
    qAlquilerExtras.SetValor(QStringLiteral("descripcion"), descripcion.trimmed().left(kLargoDescripcion));
    qAlquilerExtras.SetValor(QStringLiteral("monto"), monto.AVariant());
    CompletarAuditoria(qAlquilerExtras, QLatin1Char('A'), m_ctx);
    qAlquilerExtras.Publicar();
}

void TDMAlquilerTemporal::ModificarServicio(const QString &descripcion, const Importe &monto)
{
    if (!Editable() || !HayServicioActual())
        return;
    const bool nueva = qAlquilerExtras.EstadoDeFila(qAlquilerExtras.FilaActual()) == EstadoFila::Insertada;
    qAlquilerExtras.Editar();
    qAlquilerExtras.SetValor(QStringLiteral("descripcion"), descripcion.trimmed().left(kLargoDescripcion));
    qAlquilerExtras.SetValor(QStringLiteral("monto"), monto.AVariant());
    CompletarAuditoria(qAlquilerExtras, nueva ? QLatin1Char('A') : QLatin1Char('M'), m_ctx);
    qAlquilerExtras.Publicar();
}

void TDMAlquilerTemporal::BorrarServicio()
{
    if (Editable() && HayServicioActual())
        qAlquilerExtras.Borrar();
}

// ------------------------------------------------------------------ save

QStringList TDMAlquilerTemporal::Validar() const
{
    // Collects every failed rule instead of stopping at the first, so the user sees them together.
    // It writes nothing and also runs inside the save.
    QStringList lineas;
    if (!HayInmueble())
        lineas << QStringLiteral("- Falta seleccionar el Inmueble.");
    else if (EsNuevo() && !OfreceAlquilerTemporal(Inmueble))
        lineas << QStringLiteral("- El inmueble seleccionado no se ofrece en alquiler temporal.");
    const QDate ingreso = FechaIngreso();
    const QDate egreso = FechaEgreso();
    // Strictly earlier: 10 May to 10 May fails, 10 May to 11 May is one night and passes.
    const bool fechasValidas = ingreso.isValid() && egreso.isValid() && ingreso < egreso;
    if (!fechasValidas)
        lineas << QStringLiteral(
            "- Error en la selección de fechas: La fecha de egreso debe ser mayor a la fecha de ingreso.");
    if (!HayCliente())
        lineas << QStringLiteral("- Falta seleccionar el Cliente principal.");
    if (!horaValida(LeerTexto(campo(QStringLiteral("horaInicio")))))
        lineas << QStringLiteral("- La hora de ingreso no es válida.");
    if (!horaValida(LeerTexto(campo(QStringLiteral("horaFin")))))
        lineas << QStringLiteral("- La hora de egreso no es válida.");
    if (m_modo == ModoEdicion::Cambio) {
        if (!m_fechaNuevoEstado.isValid())
            lineas << QStringLiteral("- Falta indicar la fecha del cambio de estado.");
        if (!CambioPermitido(m_estadoLeido, m_cambio))
            lineas << QStringLiteral("- El alquiler temporal ya no está en un estado que permita este cambio.");
    }
    lineas << Temporarios::ImportesFueraDeRango(PrecioDia(), PorcComision(), montosDeLasFilas(qAlquilerDet),
                                                montosDeLasFilas(qAlquilerExtras));
    // The search needs a property and a real date range, and is pointless for a state that takes
    // up no nights. The stay's own id is passed so that it does not collide with itself.
    if (HayInmueble() && fechasValidas && Temporarios::OcupaNoches(NuevoEstado())) {
        const auto otras = Temporarios::Superposiciones(ConexionDatos(), m_ctx.idEmpresa, Inmueble.idInmueble,
                                                        ingreso, egreso, m_idAlquiler);
        // Only the first overlapping stay is named, even if there are several.
        if (!otras.empty())
            lineas << Temporarios::TextoSuperposicion(otras.front());
    }
    return lineas;
}

// Refuses the save when a payment changed or deleted here was settled or closed after it was
// loaded. It must run before the lists are written, in the same transaction.
void TDMAlquilerTemporal::comprobarPagosLibres(Conexion &c, int idAlquiler) const
{
    QSet<int> tocados(m_pagosBorrados.cbegin(), m_pagosBorrados.cend());
    for (int i = 0; i < qAlquilerDet.CantidadFilas(); ++i) {
        if (qAlquilerDet.EstadoDeFila(i) == EstadoFila::Modificada)
            tocados.insert(LeerEntero(qAlquilerDet.Valor(i, QStringLiteral("idDetalle")), 0));
    }
    // With additions only there is no stored line to protect, so nothing is locked.
    if (tocados.isEmpty())
        return;
    // The stay's lines stay locked until the save ends: no settlement or
    // closing can take them in between.
    QSqlQuery q = c.EjecutarBloqueando(
        QStringLiteral("SELECT idDetalle, idLiquidacion, idCierre FROM AlquilerTemporalDet "
                       "WHERE idAlquilerTmp = :a AND idEmpresa = :e"),
        {{"a", idAlquiler}, {"e", m_ctx.idEmpresa}});
    while (q.next()) {
        if (!tocados.contains(LeerEntero(q.value(0), 0)))
            continue;
        if (!q.value(1).isNull() || !q.value(2).isNull())
            throw ErrorVardelia(kPagoBloqueado + QStringLiteral(
                                    ": se incluyó desde otro puesto en una liquidación o en un cierre de caja."));
    }
}

// Values that the save puts in the header by itself. ContenidoParaLaClave uses the same list, so
// the compared content and the written row agree. A plain modification adds none and keeps its
// state and date.
ValoresDeLaGrabacion TDMAlquilerTemporal::valoresDeLaGrabacion() const
{
    if (EsNuevo()) {
        // The owner of the property today settles this stay, whoever owns it later.
        return {{QStringLiteral("idPropietario"), Inmueble.idPropietario},
                {QStringLiteral("idEstado"), EstadosAlquilerTmp.Reservado},
                {QStringLiteral("fechaUltimoEstado"), FechaReserva()}};
    }
    // Outside this mode a requested change is not written to the row.
    if (m_modo == ModoEdicion::Cambio)
        return {{QStringLiteral("idEstado"), NuevoEstado()}, {QStringLiteral("fechaUltimoEstado"), m_fechaNuevoEstado}};
    return {};
}

// Text that identifies what this save would store. The requested state change and its date are
// part of it because they are not in the header row yet.
QString TDMAlquilerTemporal::ContenidoParaLaClave() const
{
    ContenidoDeGrabacion c;
    // The mode and stay the window opened: a new stay that a change after a
    // lost answer turned into the modification of the one it had registered
    // is still the same content.
    c.Agregar(int(m_modoAbierto), m_idAbierto, int(m_cambio), m_fechaNuevoEstado, Inmueble.idInmueble);
    c.AgregarTexto(ContenidoDeDataset(qAlquiler, {}, false, valoresDeLaGrabacion()));
    // Without the stay's id, which the save writes in them.
    for (Dataset *q : hijosAGrabar())
        c.Agregar(FilasAGrabar{*q, {QStringLiteral("idAlquilerTmp")}});
    return c.Texto();
}

void TDMAlquilerTemporal::Grabar(GrabacionUnica &grabacion)
{
    // The setters ignore a read-only stay silently, but a save must not look successful, so it
    // throws.
    if (!Editable())
        throw ErrorVardelia(QStringLiteral("El alquiler temporal se muestra solo para consulta; no se puede grabar."));
    if (EsNuevo())
        Derechos::ExigirAlta(m_ctx, ModulosSistema.Alquileres);
    else
        Derechos::ExigirModificacion(m_ctx, ModulosSistema.Alquileres);
    Conexion &c = ConexionDatos();
    const int idEmpresa = m_ctx.idEmpresa;
    // Leaving by an exception skips Confirmar, so the header and its lists are stored together or
    // not at all.
    Transaccion t(c);
    // Passed to GrabacionUnica::Grabar, which decides whether it runs and tells it the
    // destination; the id it returns is the stay written.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A stay the window added: the save writes its owner, state and date
        // (also when it becomes the modification of the one an attempt stored).
        const bool alta = EsNuevo();
        // Taken before the mode can change below: afterwards EsNuevo() is false and the owner and
        // initial state would be missing from the list.
        const ValoresDeLaGrabacion valores = valoresDeLaGrabacion();
        // Changed after an attempt of unknown outcome that had been stored, the
        // stay found as it left it: the stay and its lists as it wrote them
        // take the change (Grabar resumes them), and a new stay is now the
        // modification of the one it registered (whose nights are its own, and
        // whose state that attempt changed itself).
        const bool cambio = destino.cambio;
        // This has to come before Validar, whose overlap search leaves out m_idAlquiler; with 0
        // there, the stay would collide with the nights it has already stored.
        if (cambio && alta) {
            m_modo = ModoEdicion::Modificacion;
            m_idAlquiler = int(destino.id);
        }
        const QStringList lineas = Validar();
        if (!lineas.isEmpty())
            throw ErrorVardelia(lineas.join(QLatin1Char('\n')));
        if (!alta && !cambio && m_modo == ModoEdicion::Cambio) {
            // Another desk may have changed the state meanwhile.
            QSqlQuery q = c.EjecutarBloqueando(
                QStringLiteral("SELECT idEstado FROM AlquilerTemporalEnc WHERE idAlquiler = :a AND idEmpresa = :e"),
                {{"a", m_idAlquiler}, {"e", idEmpresa}});
            // No row means another desk deleted the stay after it was opened here.
            if (!q.next())
                throw ErrorConcurrencia();
            if (!CambioPermitido(LeerEntero(q.value(0), 0), m_cambio))
                throw ErrorVardelia(
                    QStringLiteral("El estado de este alquiler temporal cambió desde otro puesto. Vuelva a abrirlo."));
        }
        if (Temporarios::OcupaNoches(NuevoEstado()))
            Temporarios::ExigirSinSuperposicion(c, idEmpresa, Inmueble.idInmueble, FechaIngreso(), FechaEgreso(),
                                                m_idAlquiler);

        // A new row is still being added since Abrir and is left as it is; a posted row has to
        // enter editing before values are set.
        if (qAlquiler.Estado() == EstadoDataset::Navegando)
            qAlquiler.Editar();
        for (const ValorDeLaGrabacion &v : valores)
            setCampo(v.campo, v.valor);
        // Uses the mode as it is now, so a new stay resumed after an earlier attempt is audited as
        // a modification.
        CompletarAuditoria(qAlquiler, LetraDeModo(m_modo), m_ctx);
        qAlquiler.Publicar();
        qAlquiler.AplicarActualizaciones(c);
        // The id of a new stay exists only after the insert above, which is why the header is
        // written before the lists.
        const int id = EsNuevo() ? LeerEntero(qAlquiler.Valor(QStringLiteral("idAlquiler")), 0) : m_idAlquiler;
        // Stops before the lists could be attached to a stay without an id.
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el número del alquiler temporal guardado."));

        comprobarPagosLibres(c, id);
        // The order matters: open edits are posted, the new rows get the stay's id, and only then
        // are the changes sent with that id bound for the inserts.
        for (Dataset *q : hijosAGrabar()) {
            q->Publicar();
            asignarEstadia(*q, id);
            q->ParametrosActualizacion().Set(QStringLiteral("idAlquilerPadre"), id);
            q->AplicarActualizaciones(c);
        }
        return id;
    };
    // Stored by the attempt whose confirmation was lost (whose nights the
    // checks would find taken): that stay.
    m_idGuardado = int(GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                                              {.tipo = QStringLiteral("AlquilerTemporalEnc"),
                                               .escribir = escribirEn,
                                               .reanudar = {&qAlquiler},
                                               .reanudarListas = hijosAGrabar()}));
    // Reached only when the write did not throw, so a refused save keeps the ids and the next try
    // checks those payments again.
    m_pagosBorrados.clear();
    t.Confirmar();
}

// ------------------------------------------------------------------ delete

QString TDMAlquilerTemporal::MotivoNoEliminable(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    // An answer for the window before it asks for a deletion. It takes no lock, so Eliminar
    // repeats the check on locked rows.
    const int cerrados = c.Escalar(QStringLiteral("SELECT COUNT(*) FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a "
                                                  "AND idEmpresa = :e AND (idLiquidacion IS NOT NULL OR "
                                                  "idCierre IS NOT NULL)"),
                                   {{"a", idAlquiler}, {"e", ctx.idEmpresa}})
                              .toInt();
    return cerrados > 0 ? kEstadiaNoEliminable : QString();
}

// Deletes the stay with its services and payments in one transaction: locks the header, then the
// payments, and removes the header last. One settled or closed payment is enough to refuse all of
// it.
void TDMAlquilerTemporal::Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idAlquiler)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Alquileres);
    const int idEmpresa = ctx.idEmpresa;
    const Parametros p{{"a", idAlquiler}, {"e", idEmpresa}};
    Transaccion t(c);
    QSqlQuery enc = c.EjecutarBloqueando(
        QStringLiteral("SELECT idAlquiler FROM AlquilerTemporalEnc WHERE idAlquiler = :a AND idEmpresa = :e"), p);
    if (!enc.next())
        throw ErrorConcurrencia(QStringLiteral("El alquiler temporal ya no existe: ya fue eliminado."));
    // The lines stay locked, so no settlement or closing takes one meanwhile.
    QSqlQuery lineas = c.EjecutarBloqueando(
        QStringLiteral("SELECT idLiquidacion, idCierre FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a "
                       "AND idEmpresa = :e"),
        p);
    // Counts the locked lines, to be compared with the number really deleted.
    int cantidad = 0;
    while (lineas.next()) {
        if (!lineas.value(0).isNull() || !lineas.value(1).isNull())
            throw ErrorVardelia(kEstadiaNoEliminable);
        ++cantidad;
    }
    c.Modificar(QStringLiteral("DELETE FROM AlquilerTemporalExtras WHERE idAlquilerTmp = :a AND idEmpresa = :e"), p);
    const int borradas = c.Modificar(QStringLiteral("DELETE FROM AlquilerTemporalDet WHERE idAlquilerTmp = :a "
                                                    "AND idEmpresa = :e AND idLiquidacion IS NULL AND idCierre IS NULL"),
                                     p);
    // If three lines were locked and only two were deleted, the table changed in between; the
    // exception leaves the transaction unconfirmed, so the stay remains whole.
    if (borradas != cantidad)
        throw ErrorConcurrencia();
    c.ModificarUna(QStringLiteral("DELETE FROM AlquilerTemporalEnc WHERE idAlquiler = :a AND idEmpresa = :e"), p);
    t.Confirmar();
}

// The one list of child datasets, shared by the save and by the content text, so a dataset added
// here enters both. The cast lets the const content method use it too; the pointers refer to
// members and are not owned by the caller.
QList<Dataset *> TDMAlquilerTemporal::hijosAGrabar() const
{
    auto *yo = const_cast<TDMAlquilerTemporal *>(this);
    return {&yo->qAlquilerDet, &yo->qAlquilerExtras};
}
