/*
 * Prepares, stores and deletes the settlement that pays an owner the pending payments of short
 * stays. A new one goes through Abrir, SetPropietario, CargarPagosPendientes, optional extras and
 * then Grabar; a stored one can only be read or deleted. The header, lines and extras sit in three
 * cached datasets, and nothing reaches the database until Grabar applies them in one transaction.
 * A payment counts as pending while its idLiquidacion is null: saving puts the settlement's id
 * there, and deleting sets it back to null. The commissions read with the payments are kept beside
 * the lines, so the save can tell whether a payment changed in the meantime.
 */
#include "rentals/engine/DMLiquidacionAlqTmp.h"
#include "plataforma/ContenidoDeGrabacion.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "rentals/engine/Temporarios.h"
#include "shell/domain/AccesoProyecto.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Longest concept kept, in characters, for both payment lines and extras; longer text is cut
// without warning.
constexpr int kLargoConcepto = 250;

// Raised by the save when a payment no longer matches what was loaded. Loading the payments again
// is the way out, because that rereads their amounts and commissions.
const QString kTomadaPorOtro = QStringLiteral(
    "Uno de los pagos cargados fue liquidado o modificado desde otro puesto mientras se preparaba esta "
    "liquidación. "
    "Vuelva a cargar los pagos pendientes.");

// The property's address as the settlement shows it.
QVariant direccionDeFila(const Dataset &q)
{
    // Works on the joined address columns, so the same function serves rows read from the database
    // and rows filled in by CargarPagosPendientes.
    return Temporarios::DireccionInmueble(LeerTexto(q.Valor(QStringLiteral("dirInmueble"))),
                                          LeerTexto(q.Valor(QStringLiteral("numInmueble"))),
                                          LeerTexto(q.Valor(QStringLiteral("pisoInmueble"))),
                                          LeerTexto(q.Valor(QStringLiteral("dptoInmueble"))));
}

// Writes the settlement's id into the rows still to be inserted, as their insert
// writes it: what a dataset records of an attempt is then what it wrote (a
// row a later change takes out is deleted as it was stored).
void asignarLiquidacion(Dataset &q, int id)
{
    // A row still being edited is published first, so that the loop moves between finished rows
    // only.
    q.Publicar();
    // The loop below moves the current row, so the position is held here while it runs.
    PosicionGuardada posicion(q);
    for (int i = 0; i < q.CantidadFilas(); ++i) {
        // Rows already stored keep their id, and a row that already has this id is not edited
        // again, so a repeated save leaves it as it was.
        if (q.EstadoDeFila(i) != EstadoFila::Insertada
            || LeerEntero(q.Valor(i, QStringLiteral("idLiquidacionTmp")), 0) == id)
            continue;
        q.IrA(i);
        q.SetValor(QStringLiteral("idLiquidacionTmp"), id);
        q.Publicar();
    }
}

}

// Only sets up the statements of the three datasets; no row is read until Abrir. The owner gets
// the same connection and agency as the settlement.
TDMLiquidacionAlqTmp::TDMLiquidacionAlqTmp(const ContextoDeTrabajo &contexto, Conexion *conexion, QObject *parent)
    : QObject(parent), Propietario(conexion, contexto.idEmpresa), m_ctx(contexto), m_conexion(conexion)
{
    Propietario.SetEmpresa(m_ctx.idEmpresa);
    qLiquidacion.SetSQL(QStringLiteral("SELECT * FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :idLiquidacion "
                                       "AND idEmpresa = :idEmpresa"));
    // The header has no insert text of its own, unlike the lines and extras, whose inserts take
    // the parent's id from a separate parameter.
    SentenciasActualizacion enc;
    enc.tabla = QStringLiteral("LiquidacionAlqTmpEnc");
    enc.campoClave = QStringLiteral("idLiquidacionTmp");
    qLiquidacion.SetSentencias(enc);

    // The lines carry the property's code and address parts; they are only
    // ever inserted, with the settlement's id bound as :idLiquidacionPadre.
    qLineas.SetSQL(QStringLiteral(
        "SELECT L.*, I.codigo, I.direccion AS dirInmueble, I.numero AS numInmueble, I.piso AS pisoInmueble, "
        "I.dpto AS dptoInmueble FROM LiquidacionAlqTmpDet L "
        "JOIN Inmuebles I ON I.idInmueble = L.idInmueble "
        "WHERE L.idLiquidacionTmp = :idLiquidacion AND L.idEmpresa = :idEmpresa "
        "ORDER BY L.idInmueble, L.idDetalle"));
    // The select brings in property columns that are not in LiquidacionAlqTmpDet, so the insert
    // names the table's own columns and leaves out codigo and the address parts. RETURNING hands
    // back the generated idDetalle.
    SentenciasActualizacion det;
    det.tabla = QStringLiteral("LiquidacionAlqTmpDet");
    det.campoClave = QStringLiteral("idDetalle");
    det.insertar = QStringLiteral(
        "INSERT INTO LiquidacionAlqTmpDet (idLiquidacionTmp, idDetalleAlqTmp, idAlquilerTmp, idInmueble, "
        "fechaInicio, fechaFin, concepto, importe, honorarios, aLiquidar, fechaAlta, fechaMod, idUsuario, idEmpresa, "
        "estado) VALUES (:idLiquidacionPadre, :idDetalleAlqTmp, :idAlquilerTmp, :idInmueble, :fechaInicio, "
        ":fechaFin, :concepto, :importe, :honorarios, :aLiquidar, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa, "
        ":estado) RETURNING idDetalle");
    qLineas.SetSentencias(det);
    // Direccion is worked out from the row's address parts and is not stored with the line.
    qLineas.AgregarCampoCalculado(QStringLiteral("Direccion"), direccionDeFila);

    qExtras.SetSQL(QStringLiteral("SELECT * FROM LiquidacionAlqTmpExtras WHERE idLiquidacionTmp = :idLiquidacion "
                                  "AND idEmpresa = :idEmpresa ORDER BY idDetalle"));
    // Extras belong to the settlement as a whole: they name no property, stay or payment, and so
    // need no join.
    SentenciasActualizacion ext;
    ext.tabla = QStringLiteral("LiquidacionAlqTmpExtras");
    ext.campoClave = QStringLiteral("idDetalle");
    ext.insertar = QStringLiteral(
        "INSERT INTO LiquidacionAlqTmpExtras (idLiquidacionTmp, concepto, importe, fechaAlta, fechaMod, idUsuario, "
        "idEmpresa, estado) VALUES (:idLiquidacionPadre, :concepto, :importe, :fechaAlta, :fechaMod, :idUsuario, "
        ":idEmpresa, :estado) RETURNING idDetalle");
    qExtras.SetSentencias(ext);
}

TDMLiquidacionAlqTmp::~TDMLiquidacionAlqTmp() = default;

Conexion &TDMLiquidacionAlqTmp::ConexionDatos() const
{
    return ConexionDeTrabajo(m_conexion);
}

void TDMLiquidacionAlqTmp::SetConexion(Conexion *conexion)
{
    // The owner holds a connection of its own, so both must change together or they would read
    // through different ones.
    m_conexion = conexion;
    Propietario.SetConexion(conexion);
}

QVariant TDMLiquidacionAlqTmp::campo(const QString &nombre) const
{
    // Returns an invalid QVariant when the header is closed or has no current row, so the getters
    // can be called before Abrir.
    if (!qLiquidacion.Abierto() || qLiquidacion.FilaActual() < 0)
        return {};
    return qLiquidacion.Valor(nombre);
}

void TDMLiquidacionAlqTmp::setCampo(const QString &nombre, const QVariant &valor)
{
    // The setters for the header go through here: on a stored settlement, or before a row exists,
    // the call is ignored without an error.
    if (!EsNuevo() || qLiquidacion.FilaActual() < 0)
        return;
    qLiquidacion.SetValor(nombre, valor);
}

bool TDMLiquidacionAlqTmp::Abrir(ModoEdicion modo, int idLiquidacion)
{
    // The modes accepted are new and read only; a settlement is never opened for modification.
    m_modo = ModoAdmitido(modo, {ModoEdicion::Alta, ModoEdicion::Consulta});
    // A new settlement opens its datasets with id 0. The save refuses ids of 0 or less, so no
    // stored settlement is expected under it.
    m_idLiquidacion = EsNuevo() ? 0 : idLiquidacion;
    // Commissions and owner left from an earlier opening are dropped before anything is read, so
    // the object can be opened again.
    m_comisiones.clear();
    Propietario = TPersona(m_conexion, m_ctx.idEmpresa);
    Propietario.SetEmpresa(m_ctx.idEmpresa);
    Conexion &c = ConexionDatos();
    // The datasets are opened for a new settlement too, since rows can only be added to them once
    // they are open. Each is limited to the agency of the work context.
    for (Dataset *q : {&qLiquidacion, &qLineas, &qExtras}) {
        q->SetParametro(QStringLiteral("idLiquidacion"), m_idLiquidacion);
        AsignarIdEmpresa(*q, m_ctx);
        q->Abrir(c);
    }
    // A new settlement starts with today's date, not deposited in the bank and a total of zero.
    // The owner, hour and final total are written by the save.
    if (EsNuevo()) {
        m_encontrado = true;
        qLiquidacion.Agregar();
        qLiquidacion.SetValor(QStringLiteral("fecha"), Reloj::Hoy());
        qLiquidacion.SetValor(QStringLiteral("depositadoEnBanco"), 0);
        qLiquidacion.SetValor(QStringLiteral("total"), Importe().AVariant());
        return true;
    }
    // The agency is part of the query, so a settlement of another agency also counts as not found.
    m_encontrado = !qLiquidacion.Vacio();
    if (!m_encontrado)
        return false;
    // The owner is loaded only when the header holds a positive id; otherwise it stays the blank
    // person created above.
    const int idPropietario = LeerEntero(qLiquidacion.Valor(QStringLiteral("idPropietario")), 0);
    if (idPropietario > 0)
        Propietario.Cargar(idPropietario);
    return true;
}

// ------------------------------------------------------------------ owner

void TDMLiquidacionAlqTmp::SetPropietario(const TPersona &propietario)
{
    // The copy is followed by setting the connection again, so the owner works on this object's
    // connection whatever the source used. The header's idPropietario is then kept in step with
    // it.
    Propietario.CopiarDe(propietario);
    Propietario.SetConexion(m_conexion);
    setCampo(QStringLiteral("idPropietario"), propietario.idPersona);
}

void TDMLiquidacionAlqTmp::LimpiarPropietario()
{
    Propietario = TPersona(m_conexion, m_ctx.idEmpresa);
    Propietario.SetEmpresa(m_ctx.idEmpresa);
    // The header gets null rather than 0, to say that no owner is chosen.
    setCampo(QStringLiteral("idPropietario"), QVariant());
}

void TDMLiquidacionAlqTmp::SetFecha(const QDate &fecha) { setCampo(QStringLiteral("fecha"), fecha); }
void TDMLiquidacionAlqTmp::SetDepositadoEnBanco(bool depositado)
{
    // Stored as 1 or 0, matching the 0 that Abrir gives a new settlement.
    setCampo(QStringLiteral("depositadoEnBanco"), depositado ? 1 : 0);
}
// Notes are cut to 255 characters without warning.
void TDMLiquidacionAlqTmp::SetObs(const QString &obs) { setCampo(QStringLiteral("obs"), obs.left(255)); }
QDate TDMLiquidacionAlqTmp::Fecha() const { return LeerFecha(campo(QStringLiteral("fecha"))); }
bool TDMLiquidacionAlqTmp::DepositadoEnBanco() const
{
    return LeerBooleano(campo(QStringLiteral("depositadoEnBanco")), false);
}

// ------------------------------------------------------------------ lines

int TDMLiquidacionAlqTmp::CargarPagosPendientes()
{
    // Without an owner, or on a stored settlement, it returns 0 and leaves the lines already there
    // untouched.
    if (!EsNuevo() || !HayPropietario())
        return 0;
    // The lines loaded before go: loading again starts over.
    qLineas.CancelarActualizaciones();
    // The map is emptied together with the lines, because its entries belong to the payments of
    // the previous load. The query then takes the owner recorded on the stay, not the property's
    // current one, and only payments with no settlement.
    m_comisiones.clear();
    QSqlQuery q = ConexionDatos().Ejecutar(
        QStringLiteral(
            "SELECT D.idDetalle, T.idAlquiler, T.idInmueble, I.codigo, I.direccion, I.numero, I.piso, I.dpto, "
            "T.fechaInicio, T.fechaFin, D.descripcion, D.monto, D.comision FROM AlquilerTemporalDet D "
            "JOIN AlquilerTemporalEnc T ON T.idAlquiler = D.idAlquilerTmp "
            "JOIN Inmuebles I ON I.idInmueble = T.idInmueble "
            "WHERE T.idEmpresa = :e AND D.idEmpresa = :e AND T.idPropietario = :p AND D.idLiquidacion IS NULL "
            "ORDER BY T.idInmueble, D.fechaAlta, D.idDetalle"),
        {{"e", m_ctx.idEmpresa}, {"p", Propietario.idPersona}});
    int cantidad = 0;
    while (q.next()) {
        // The payment's own id is the link the save uses later to mark it as settled, and the key
        // of its commission.
        const int idPago = LeerEntero(q.value(0), 0);
        const Importe monto = LeerImporte(q.value(11));
        const Importe comision = LeerImporte(q.value(12));
        const Importe honorarios = Temporarios::Honorarios(monto, comision);
        // The settlement line has no commission column, only the resulting fee, so the rate is
        // kept here for the save to compare with the stored payment.
        m_comisiones.insert(idPago, comision);
        qLineas.Agregar();
        qLineas.SetValor(QStringLiteral("idDetalleAlqTmp"), idPago);
        qLineas.SetValor(QStringLiteral("idAlquilerTmp"), q.value(1));
        qLineas.SetValor(QStringLiteral("idInmueble"), q.value(2));
        // The code and address parts are filled in by hand because these rows do not come from the
        // dataset's own select. They serve for display and are not inserted.
        qLineas.SetValor(QStringLiteral("codigo"), LeerTexto(q.value(3)).trimmed());
        qLineas.SetValor(QStringLiteral("dirInmueble"), q.value(4));
        qLineas.SetValor(QStringLiteral("numInmueble"), q.value(5));
        qLineas.SetValor(QStringLiteral("pisoInmueble"), q.value(6));
        qLineas.SetValor(QStringLiteral("dptoInmueble"), q.value(7));
        qLineas.SetValor(QStringLiteral("fechaInicio"), LeerFecha(q.value(8)));
        qLineas.SetValor(QStringLiteral("fechaFin"), LeerFecha(q.value(9)));
        // Trimmed before cutting, so leading spaces do not use up part of the 250 characters.
        qLineas.SetValor(QStringLiteral("concepto"), LeerTexto(q.value(10)).trimmed().left(kLargoConcepto));
        qLineas.SetValor(QStringLiteral("importe"), monto.AVariant());
        qLineas.SetValor(QStringLiteral("honorarios"), honorarios.AVariant());
        // What the owner receives for this payment: an amount of 1000 with a fee of 150 leaves
        // 850.
        qLineas.SetValor(QStringLiteral("aLiquidar"), (monto - honorarios).AVariant());
        CompletarAuditoria(qLineas, QLatin1Char('A'), m_ctx);
        qLineas.Publicar();
        ++cantidad;
    }
    // Adding rows leaves the last one current; the caller gets the list positioned at its start.
    qLineas.Primero();
    return cantidad;
}

bool TDMLiquidacionAlqTmp::HayLineaActual() const
{
    return qLineas.Abierto() && qLineas.FilaActual() >= 0;
}

void TDMLiquidacionAlqTmp::ExcluirLinea()
{
    // Takes the line out of the cache only. The save marks just the payments still among the
    // lines, so the excluded one stays pending and appears again at the next load.
    if (EsNuevo() && HayLineaActual())
        qLineas.Borrar();
}

// ------------------------------------------------------------------ extras

bool TDMLiquidacionAlqTmp::HayExtraActual() const
{
    return qExtras.Abierto() && qExtras.FilaActual() >= 0;
}

void TDMLiquidacionAlqTmp::AgregarExtra(const QString &concepto, const Importe &importe)
{
    // Extras can be added only while the settlement is new; otherwise the call does nothing.
    if (!EsNuevo())
        return;
    qExtras.Agregar();
    qExtras.SetValor(QStringLiteral("concepto"), concepto.trimmed().left(kLargoConcepto));
    qExtras.SetValor(QStringLiteral("importe"), importe.AVariant());
    CompletarAuditoria(qExtras, QLatin1Char('A'), m_ctx);
    qExtras.Publicar();
}

void TDMLiquidacionAlqTmp::ModificarExtra(const QString &concepto, const Importe &importe)
{
    if (!EsNuevo() || !HayExtraActual())
        return;
    // The text gets the same trim and cut as when the extra was added, so both routes store it
    // alike.
    qExtras.Editar();
    qExtras.SetValor(QStringLiteral("concepto"), concepto.trimmed().left(kLargoConcepto));
    qExtras.SetValor(QStringLiteral("importe"), importe.AVariant());
    qExtras.Publicar();
}

void TDMLiquidacionAlqTmp::BorrarExtra()
{
    // Removes the current extra from the cache; with no current row, or on a stored settlement,
    // nothing happens.
    if (EsNuevo() && HayExtraActual())
        qExtras.Borrar();
}

TDMLiquidacionAlqTmp::Totales TDMLiquidacionAlqTmp::CalcularTotales() const
{
    // Each line as the editor and the print show it (a commission of
    // 7,3333 % keeps four decimals in its line): the settlement's total is
    // the sum of the figures shown, what the owner is handed.
    Totales t;
    t.ingresos = TotalColumna(qLineas, QStringLiteral("importe"));
    t.honorarios = TotalColumna(qLineas, QStringLiteral("honorarios"));
    t.extras = TotalColumna(qExtras, QStringLiteral("importe"));
    // Extras are added with their sign, so a negative one lowers the total. Income of 1000, fees
    // of 150 and extras of 50 give 900.
    t.total = t.ingresos - t.honorarios + t.extras;
    return t;
}

// ------------------------------------------------------------------ save

QStringList TDMLiquidacionAlqTmp::Validar() const
{
    // Collects every failed rule instead of stopping at the first; an empty list means the
    // settlement can be saved. Extras alone are not enough: at least one payment line is required.
    QStringList lineas;
    if (!HayPropietario())
        lineas << QStringLiteral("- Debe indicar el propietario.");
    if (qLineas.CantidadFilas() == 0)
        lineas << QStringLiteral("- No hay pagos pendientes a liquidar.");
    if (!Fecha().isValid())
        lineas << QStringLiteral("- Debe indicar la fecha de la liquidación.");
    return lineas;
}

ValoresDeLaGrabacion TDMLiquidacionAlqTmp::valoresDeLaGrabacion() const
{
    // The hour carries the mark "renovado", as it is taken from the clock at each call; Grabar
    // leaves it out when changing a settlement already stored. The total is recalculated here, so
    // the stored figure follows the current lines and extras.
    return {{QStringLiteral("hora"), HoraActual(), true},
            {QStringLiteral("idPropietario"), Propietario.idPersona},
            {QStringLiteral("total"), CalcularTotales().total.AVariant()}};
}

QString TDMLiquidacionAlqTmp::ContenidoParaLaClave() const
{
    // Two saves count as the same content when this text is equal, so whatever alters what is
    // written has to take part in it: owner, header, lines, extras and commissions.
    ContenidoDeGrabacion c;
    c.Agregar(Propietario.idPersona);
    c.AgregarTexto(ContenidoDeDataset(qLiquidacion, {}, false, valoresDeLaGrabacion()));
    // Without the settlement's id, which the save writes in them.
    for (Dataset *q : hijosAGrabar())
        c.Agregar(FilasAGrabar{*q, {QStringLiteral("idLiquidacionTmp")}});
    // The commissions the save checks each line against.
    c.Agregar(m_comisiones);
    return c.Texto();
}

void TDMLiquidacionAlqTmp::Grabar(GrabacionUnica &grabacion)
{
    // Rights and rules are checked before the transaction starts, so a refused save has written
    // nothing. Each failure is reported by an exception.
    if (!EsNuevo())
        throw ErrorVardelia(QStringLiteral("No es posible modificar una liquidación de alquiler temporal."));
    Derechos::ExigirAlta(m_ctx, ModulosSistema.Alquileres);
    const QStringList lineas = Validar();
    if (!lineas.isEmpty())
        throw ErrorVardelia(lineas.join(QLatin1Char('\n')));

    Conexion &c = ConexionDatos();
    const int idEmpresa = m_ctx.idEmpresa;
    // The writes below all belong to this transaction, and an exception on the way skips Confirmar
    // at the end.
    Transaccion t(c);
    // Changed after an attempt of unknown outcome that had been stored (the
    // settlement found as it left it, in no cash closing): the settlement, its
    // lines and extras as it wrote them take the change (Grabar resumes them),
    // and the payments it took are taken again as the lines are now.
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // True when an earlier attempt did store the settlement and the user changed it since; the
        // existing rows are then updated instead of inserted.
        const bool cambio = destino.cambio;
        // An earlier attempt may have published the header already, and it must be back in edit
        // state before values can be set.
        if (qLiquidacion.Estado() == EstadoDataset::Navegando)
            qLiquidacion.Editar();
        // Its hour is the one it was registered at.
        for (const ValorDeLaGrabacion &v : valoresDeLaGrabacion())
            if (!cambio || !v.renovado)
                qLiquidacion.SetValor(v.campo, v.valor);
        // Audited as a modification when it goes over the earlier attempt's settlement, and as an
        // addition otherwise.
        CompletarAuditoria(qLiquidacion, cambio ? QLatin1Char('M') : QLatin1Char('A'), m_ctx);
        qLiquidacion.Publicar();
        // The header goes first because its id is needed by the payments, the lines and the
        // extras. Without a positive id the save stops before touching them.
        qLiquidacion.AplicarActualizaciones(c);
        const int id = LeerEntero(qLiquidacion.Valor(QStringLiteral("idLiquidacionTmp")), 0);
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el número de la liquidación guardada."));

        // The payments the earlier attempt took are free again, and taken below
        // with the others while they are still among the lines.
        if (cambio)
            c.Modificar(QStringLiteral("UPDATE AlquilerTemporalDet SET idLiquidacion = NULL WHERE idLiquidacion = :liq "
                                       "AND idEmpresa = :e"),
                        {{"liq", id}, {"e", idEmpresa}});
        // Each payment line is taken once: still pending, with the amount and
        // commission it had when it was loaded.
        for (int i = 0; i < qLineas.CantidadFilas(); ++i) {
            // The conditions in the update do the checking. If a payment was loaded with 1000 and
            // another workstation made it 1200, or settled it, no row matches and the save fails
            // with kTomadaPorOtro instead of paying an outdated figure.
            const int idPago = LeerEntero(qLineas.Valor(i, QStringLiteral("idDetalleAlqTmp")), 0);
            c.ModificarUna(QStringLiteral("UPDATE AlquilerTemporalDet SET idLiquidacion = :liq WHERE idDetalle = :d "
                                          "AND idEmpresa = :e AND idLiquidacion IS NULL AND monto = :monto "
                                          "AND comision = :comision"),
                           {{"liq", id},
                            {"d", idPago},
                            {"e", idEmpresa},
                            {"monto", LeerImporte(qLineas.Valor(i, QStringLiteral("importe"))).AVariant()},
                            {"comision", m_comisiones.value(idPago).AVariant()}},
                           kTomadaPorOtro);
        }
        // The id is given twice: in the rows, so that the cache shows what was stored, and as
        // :idLiquidacionPadre, which the insert statements bind.
        for (Dataset *q : hijosAGrabar()) {
            asignarLiquidacion(*q, id);
            q->ParametrosActualizacion().Set(QStringLiteral("idLiquidacionPadre"), id);
            q->AplicarActualizaciones(c);
        }
        // This id becomes m_idLiquidacion through GrabacionUnica::Grabar.
        return id;
    };
    // Stored by the attempt whose confirmation was lost: that settlement.
    m_idLiquidacion = int(GrabacionUnica::Grabar(c, idEmpresa, grabacion,
                                                 {.tipo = QStringLiteral("LiquidacionAlqTmpEnc"),
                                                  .escribir = escribirEn,
                                                  .reanudar = {&qLiquidacion},
                                                  .reanudarListas = hijosAGrabar()}));
    // Confirmed only after GrabacionUnica::Grabar returns, so the settlement and the marks on its
    // payments become final together.
    t.Confirmar();
}

// ------------------------------------------------------------------ delete

QString TDMLiquidacionAlqTmp::MotivoNoEliminable(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    // A plain read without a lock, meant to tell the user beforehand; a cash closing may still
    // take the settlement afterwards, so Eliminar checks again.
    const QVariant cierre =
        c.Escalar(QStringLiteral("SELECT idCierre FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l "
                                 "AND idEmpresa = :e"),
                  {{"l", idLiquidacion}, {"e", ctx.idEmpresa}});
    return cierre.isNull() ? QString()
                           : QStringLiteral("No se puede eliminar una liquidación perteneciente a un cierre de caja.");
}

void TDMLiquidacionAlqTmp::Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idLiquidacion)
{
    // The delete right is asked before the transaction opens, so a user without it locks no row.
    Derechos::ExigirBaja(ctx, ModulosSistema.Alquileres);
    const Parametros p{{"l", idLiquidacion}, {"e", ctx.idEmpresa}};
    Transaccion t(c);
    // The header is read with a lock, so the cash closing seen here cannot change until the
    // transaction ends.
    QSqlQuery enc = c.EjecutarBloqueando(
        QStringLiteral("SELECT idCierre FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l AND idEmpresa = :e"), p);
    // No row means that someone else deleted it first, or that it is not of this agency; this is
    // reported as a concurrency error and not as a broken rule.
    if (!enc.next())
        throw ErrorConcurrencia(QStringLiteral("La liquidación ya no existe: ya fue eliminada."));
    if (!enc.value(0).isNull())
        throw ErrorVardelia(QStringLiteral("No se puede eliminar una liquidación perteneciente a un cierre de caja."));
    // Lines and extras are deleted before the header they refer to, and the payments are released
    // while the settlement's id still identifies them.
    c.Modificar(QStringLiteral("DELETE FROM LiquidacionAlqTmpDet WHERE idLiquidacionTmp = :l AND idEmpresa = :e"), p);
    c.Modificar(QStringLiteral("DELETE FROM LiquidacionAlqTmpExtras WHERE idLiquidacionTmp = :l AND idEmpresa = :e"),
                p);
    // The payments become pending again.
    c.Modificar(QStringLiteral("UPDATE AlquilerTemporalDet SET idLiquidacion = NULL WHERE idLiquidacion = :l "
                               "AND idEmpresa = :e"),
                p);
    // The header is deleted last and must match exactly one row that is still outside any cash
    // closing; otherwise the deletion is not confirmed.
    c.ModificarUna(QStringLiteral("DELETE FROM LiquidacionAlqTmpEnc WHERE idLiquidacionTmp = :l AND idEmpresa = :e "
                                  "AND idCierre IS NULL"),
                   p);
    t.Confirmar();
}

// Single place that fixes which datasets follow the header and in what order, used both by the
// save and by the text for its key. A dataset added here takes part in both.
QList<Dataset *> TDMLiquidacionAlqTmp::hijosAGrabar() const
{
    // The cast is needed because ContenidoParaLaClave is const, while the save needs the same
    // datasets writable.
    auto *yo = const_cast<TDMLiquidacionAlqTmp *>(this);
    return {&yo->qLineas, &yo->qExtras};
}
