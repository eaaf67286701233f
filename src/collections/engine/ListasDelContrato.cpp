#include "collections/engine/ListasDelContrato.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/AccesoProyecto.h"

#include <QSqlQuery>

#include <algorithm>

// ------------------------------------------------------------------ advances

QStringList ValidarAdelanto(const AdelantoAlquiler &a)
{
    QStringList r;
    if (a.descripcion.trimmed().isEmpty())
        r << QStringLiteral("- Falta indicar el concepto.");
    if (a.monto <= Importe())
        r << QStringLiteral("- El monto del adelanto debe ser mayor a cero.");
    return r;
}

int GrabarAdelanto(Conexion &c, const ContextoDeTrabajo &ctx, const AdelantoAlquiler &a, GrabacionUnica &grabacion)
{
    const QStringList problemas = ValidarAdelanto(a);
    if (!problemas.isEmpty())
        throw ErrorVardelia(problemas.join('\n'));
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Alta);
    Transaccion t(c);
    if (GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion) == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return int(grabacion.IdPrevio());
    }
    // Written only for a contract of the agency.
    const int id = c.Escalar("INSERT INTO AdelantosAlquiler (fecha, idAlquiler, descripcion, monto, mes, anio, "
                             "idMovimientoES, depositadoEnBanco, idUsuario, idEmpresa, fechaAlta, fechaMod, estado) "
                             "SELECT :fecha, A.idAlquiler, :descripcion, :monto, :mes, :anio, NULL, :banco, :usuario, "
                             ":e, :hoy, NULL, 'A' FROM Alquileres A WHERE A.idAlquiler = :a AND A.idEmpresa = :e "
                             "RETURNING idAdelanto",
                             {{"fecha", a.fecha},
                              {"descripcion", a.descripcion.trimmed().left(50)},
                              {"monto", QVariant::fromValue(a.monto)},
                              {"mes", a.mes},
                              {"anio", a.anio},
                              {"banco", a.depositadoEnBanco},
                              {"usuario", ctx.usuario.idUsuario},
                              {"hoy", Reloj::Hoy()},
                              {"a", a.idAlquiler},
                              {"e", ctx.idEmpresa}})
                       .toInt();
    if (id == 0)
        throw ErrorVardelia(QString("No se encontró el contrato de alquiler %1.").arg(a.idAlquiler));
    GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion, QStringLiteral("AdelantosAlquiler"), id);
    t.Confirmar();
    return id;
}

void PrepararListaAdelantos(Dataset &lista)
{
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("AdelantosAlquiler");
    s.campoClave = QStringLiteral("idAdelanto");
    s.borrar = QStringLiteral("DELETE FROM AdelantosAlquiler WHERE idAdelanto = :OLD_idAdelanto AND idEmpresa = "
                              ":idEmpresa AND idPagoAplicado IS NULL AND idCierre IS NULL");
    lista.SetSentencias(s);
}

void AplicarCambiosAdelantos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &adelantos, GrabacionUnica &grabacion)
{
    if (!adelantos.HayCambios())
        return;
    ctx.ExigirEscritura(ModulosSistema.Alquileres, Derechos::Accion::Baja);
    adelantos.ParametrosActualizacion().Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    Transaccion t(c);
    if (GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion) == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return;
    }
    adelantos.AplicarActualizaciones(c);
    GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion, QStringLiteral("AdelantosAlquiler"), 0);
    t.Confirmar();
}

// -------------------------------------------------------- programmed concepts

QString TablaConceptosProgramados(bool inquilino)
{
    return inquilino ? QStringLiteral("ConceptosProgramadosInquilinos")
                     : QStringLiteral("ConceptosProgramadosPropietarios");
}

void PrepararListaConceptosProgramados(Dataset &lista, bool inquilino)
{
    const QString tabla = TablaConceptosProgramados(inquilino);
    QStringList columnas{"idAlquiler", "descripcion", "monto", "mes", "anio", "incluirEnCaja", "idRecaudadora"};
    QString asignaciones = "descripcion = :descripcion, monto = :monto, mes = :mes, anio = :anio, "
                           "incluirEnCaja = :incluirEnCaja, idRecaudadora = :idRecaudadora";
    if (inquilino) {
        columnas << "entregaPagoAlProp"
                 << "trasladaMontoAFactura"
                 << "incluirEnComision";
        asignaciones += ", entregaPagoAlProp = :entregaPagoAlProp, trasladaMontoAFactura = :trasladaMontoAFactura, "
                        "incluirEnComision = :incluirEnComision";
    }
    SentenciasActualizacion s;
    s.tabla = tabla;
    s.campoClave = QStringLiteral("idConcepto");
    s.columnas = columnas;
    s.modificar = QString("UPDATE %1 SET %2 WHERE idConcepto = :OLD_idConcepto AND idPagoAplicado IS NULL%3")
                      .arg(tabla, asignaciones, QLatin1String(kAlquilerDeLaEmpresa));
    s.borrar = QString("DELETE FROM %1 WHERE idConcepto = :OLD_idConcepto AND idPagoAplicado IS NULL%2")
                   .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa));
    lista.SetSentencias(s);
}

void AplicarCambiosConceptos(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &conceptos,
                             const CambiosConceptos &cambios, GrabacionUnica &grabacion)
{
    const int modulo = ModulosSistema.Alquileres;
    bool altas = false, modificaciones = false;
    for (int f = 0; f < conceptos.CantidadFilas(); ++f) {
        altas = altas || conceptos.EstadoDeFila(f) == EstadoFila::Insertada;
        modificaciones = modificaciones || conceptos.EstadoDeFila(f) == EstadoFila::Modificada;
    }
    if (altas)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Alta);
    if (modificaciones)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Modificacion);
    if (cambios.huboBajas)
        ctx.ExigirEscritura(modulo, Derechos::Accion::Baja);
    const QString tabla = TablaConceptosProgramados(cambios.inquilino);
    conceptos.ParametrosActualizacion().Set(QStringLiteral("idEmpresa"), ctx.idEmpresa);
    Transaccion t(c);
    if (GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion) == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return;
    }
    conceptos.AplicarActualizaciones(c);
    for (auto it = cambios.cajas.cbegin(); it != cambios.cajas.cend(); ++it) {
        if (!conceptos.IrAMarca(it.key()))
            continue;
        const int idConcepto = LeerEntero(conceptos.Valor("idConcepto"), 0);
        const int idCaja =
            c.Escalar("INSERT INTO ENTRADA_SALIDA (Fecha, Hora, Movimiento, Concepto, Monto, idRecaudadora, "
                      "fechaAlta, idUsuario, idEmpresa, estado) VALUES (:fecha, :hora, 'S', :concepto, :monto, "
                      ":recaudadora, :fecha, :usuario, :empresa, 'A') RETURNING idEntradaSalida",
                      {{"fecha", Reloj::Hoy()},
                       {"hora", HoraActual()},
                       {"concepto", (cambios.titulo + LeerTexto(conceptos.Valor("descripcion")).trimmed()).left(255)},
                       {"monto", QVariant::fromValue(LeerImporte(conceptos.Valor("monto")).Abs())},
                       {"recaudadora", it.value() > 0 ? QVariant(it.value()) : QVariant()},
                       {"usuario", ctx.usuario.idUsuario},
                       {"empresa", ctx.idEmpresa}})
                .toInt();
        c.ModificarUna(QString("UPDATE %1 SET idEntradaSalida = :caja, incluirEnCaja = 1 WHERE idConcepto = "
                               ":idConcepto%2")
                           .arg(tabla, QLatin1String(kAlquilerDeLaEmpresa)),
                       {{"caja", idCaja}, {"idConcepto", idConcepto}, {"idEmpresa", ctx.idEmpresa}});
    }
    for (int idCaja : cambios.cajasABorrar)
        c.Modificar("DELETE FROM ENTRADA_SALIDA WHERE idEntradaSalida = :id AND idEmpresa = :empresa "
                    "AND idCierre IS NULL AND idCierreCO IS NULL",
                    {{"id", idCaja}, {"empresa", ctx.idEmpresa}});
    GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion, tabla, 0);
    t.Confirmar();
}

// ----------------------------------------------------------- receipt messages

void PrepararListaMensajesDeRecibos(Dataset &lista)
{
    lista.SetSentencias(SentenciasDeTabla(QStringLiteral("MensajesEnRecibos"), QStringLiteral("idMensajeRecibo"),
                             {"mensaje", "idInquilino", "idPropietario", "idTipoInmueble", "activo", "fechaAlta",
                              "fechaMod", "idUsuario", "idEmpresa", "estado"}));
}

// ------------------------------------------------------------ receipt numbers

qint64 UltimoNumeroEmitido(Conexion &c, const ContextoDeTrabajo &ctx, bool inquilinos, int sucursal, int idRecaudadora)
{
    const QString prefijo = CompletarConCeros(QString::number(sucursal), 4) + "-";
    const QString serie = idRecaudadora > 0 ? QStringLiteral("A.idRecaudadora = :ent")
                                            : QStringLiteral("COALESCE(A.idRecaudadora, -1) < 1");
    QStringList consultas;
    if (inquilinos) {
        consultas << "SELECT P.numRecibo FROM PagosAlquilerEnc P INNER JOIN Alquileres A ON (A.idAlquiler = "
                     "P.idAlquiler) WHERE A.idEmpresa = :e AND " +
                         serie + " AND P.numRecibo LIKE :prefijo"
                  << "SELECT PAC.nroRecibo FROM PagosACuentaDePagoAlquiler PAC INNER JOIN PagosAlquilerEnc P ON "
                     "(P.idPago = PAC.idPagoAlquiler) INNER JOIN Alquileres A ON (A.idAlquiler = P.idAlquiler) "
                     "WHERE A.idEmpresa = :e AND " +
                         serie + " AND PAC.nroRecibo LIKE :prefijo";
        if (idRecaudadora <= 0)
            consultas << "SELECT nroRecibo FROM MovimientosCtaCte WHERE idEmpresa = :e AND idConsorcio IS NULL "
                         "AND nroRecibo LIKE :prefijo";
    } else {
        consultas << QString("SELECT numRecibo FROM PagosAlquilerPropEnc WHERE idEmpresa = :e AND %1 "
                             "AND numRecibo LIKE :prefijo")
                         .arg(idRecaudadora > 0 ? QStringLiteral("idRecaudadora = :ent")
                                                : QStringLiteral("COALESCE(idRecaudadora, -1) < 1"));
    }
    qint64 maximo = 0;
    for (const QString &sql : consultas) {
        Parametros p{{"e", ctx.idEmpresa}, {"prefijo", prefijo + "%"}};
        if (idRecaudadora > 0)
            p.Set("ent", idRecaudadora);
        QSqlQuery q = c.Ejecutar(sql, p);
        while (q.next()) {
            bool ok = false;
            const qint64 n = LeerTexto(q.value(0)).trimmed().mid(5).toLongLong(&ok);
            if (ok)
                maximo = std::max(maximo, n);
        }
    }
    return maximo;
}

void GrabarNumerosDeRecibos(Conexion &c, const ContextoDeTrabajo &ctx, int idRecaudadora, int idParametro,
                            const NumerosDeRecibos &nuevos, const NumerosDeRecibos &leidos,
                            GrabacionUnica &grabacion)
{
    ctx.ExigirEscritura(Derechos::ModuloGeneral, Derechos::Accion::Modificacion);
    Parametros p{{"si", nuevos.sucursalInq},
                 {"ri", nuevos.reciboInq},
                 {"sp", nuevos.sucursalProp},
                 {"rp", nuevos.reciboProp},
                 {"idEmpresa", ctx.idEmpresa}};
    // The counters as the window read them: a receipt issued meanwhile moved
    // one, and the save would hand its number out again.
    QStringList condiciones;
    const std::pair<const char *, QVariant> originales[] = {{"NumSucursalInq", leidos.sucursalInq},
                                                            {"NumReciboInq", leidos.reciboInq},
                                                            {"NumSucursalProp", leidos.sucursalProp},
                                                            {"NumReciboProp", leidos.reciboProp}};
    int n = 0;
    for (const auto &[columna, valor] : originales) {
        if (valor.isNull()) {
            condiciones << QString("%1 IS NULL").arg(QLatin1String(columna));
        } else {
            const QString nombre = QString("o%1").arg(++n);
            condiciones << QString("%1 = :%2").arg(QLatin1String(columna), nombre);
            p.Set(nombre, valor);
        }
    }
    Transaccion t(c);
    if (GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion) == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return;
    }
    if (idRecaudadora > 0) {
        p.Set("id", idRecaudadora);
        c.ModificarUna("UPDATE EntidadesRecaudadoras SET NumSucursalInq = :si, NumReciboInq = :ri, "
                       "NumSucursalProp = :sp, NumReciboProp = :rp WHERE idRecaudadora = :id "
                       "AND idEmpresa = :idEmpresa AND " +
                           condiciones.join(" AND "),
                       p);
    } else {
        p.Set("id", idParametro);
        c.ModificarUna("UPDATE Parametros SET NumSucursalInq = :si, NumReciboInq = :ri, NumSucursalProp = :sp, "
                       "NumReciboProp = :rp WHERE idParametro = :id AND idEmpresa = :idEmpresa AND " +
                           condiciones.join(" AND "),
                       p);
    }
    GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion,
                           idRecaudadora > 0 ? QStringLiteral("EntidadesRecaudadoras") : QStringLiteral("Parametros"),
                           idRecaudadora > 0 ? idRecaudadora : idParametro);
    t.Confirmar();
}
