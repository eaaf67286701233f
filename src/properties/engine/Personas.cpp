#include "properties/engine/Personas.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace Personas {

namespace {

const char *const CamposPersona[] = {"Nombre",   "idPais",   "idProvincia", "idLocalidad", "Direccion", "Telefonos",
                                     "celular",  "email",    "CUIT",        "DNI",         "idCondIva", "idProfesion1",
                                     "idprofesion2", "Obs",  "enteFiscal",  "ctaBancaria", "cbu",       "fechaAlta",
                                     "fechaMod", "idUsuario", "idEmpresa",  "Estado"};

// Where another record uses a person: table and column. The check asks only
// the tables this database has; the foreign keys refuse the delete of any
// reference left out here.
struct Referencia {
    const char *tabla;
    const char *columna;
};
const Referencia Referencias[] = {
    {"PagosAlquilerPropEnc", "idPropietario"},
    {"LiquidacionesPropietarios", "idPropietario"},
    {"Inmuebles", "idPropietario"},
    {"CO_UnidadFuncional", "idPropietario"},
    {"Alquileres", "idInquilino"},
    {"Eventos", "IdPersona"},
    {"Eventos", "IdPersona2"},
    {"Eventos", "IdPersona3"},
    {"Eventos", "IdPersona4"},
    {"SL_solicitudes", "idSolicitante"},
    {"Ventas", "idAsesorVenta"},
    {"PagosACuentaDePagoVenta", "idAsesorVenta"},
    {"FormasDePagoVentas", "idAsesorVenta"},
    // Other uses of a person, so that the user gets the list's own message.
    {"Inmuebles", "idCoPropietario1"},
    {"Inmuebles", "idCoPropietario2"},
    {"Inmuebles", "idDerivador"},
    {"Inmuebles", "idColega"},
    {"Inmuebles", "idSolicitanteTasacion"},
    {"GarantiasDeAlquiler", "idGarante"},
    {"MovimientosCtaCte", "idPersona"},
    {"Ventas", "idComprador"},
};

}

void Preparar(Dataset &qPersona)
{
    qPersona.SetSQL(QStringLiteral("Select * From Personas where idPersona = :idPersona and idEmpresa = :idEmpresa"));
    // Generated statements: a change writes only the edited columns, and a
    // row another desk changed or deleted meanwhile is refused.
    SentenciasActualizacion s;
    s.tabla = QStringLiteral("Personas");
    s.campoClave = QStringLiteral("idPersona");
    for (const char *c : CamposPersona)
        s.columnas << QLatin1String(c);
    qPersona.SetSentencias(s);
}

int Guardar(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &qPersona, Dataset &qSeguimientos, bool nueva,
            int idPersona, const QString &nombre, GrabacionUnica &grabacion)
{
    if (nueva)
        Derechos::ExigirAlta(ctx, ModulosSistema.Personas);
    else
        Derechos::ExigirModificacion(ctx, ModulosSistema.Personas);

    qPersona.Editar();
    qPersona.SetValor(QStringLiteral("Nombre"), nombre);
    CompletarAuditoria(qPersona, nueva ? QLatin1Char('A') : QLatin1Char('M'), ctx);

    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        qPersona.AplicarActualizaciones(c);
        const int id = nueva ? LeerEntero(qPersona.Valor(QStringLiteral("idPersona")), 0) : idPersona;
        if (id <= 0)
            throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código de la persona guardada."));
        qSeguimientos.ParametrosActualizacion().Set(QStringLiteral("idPersonaTitular"), id);
        qSeguimientos.AplicarActualizaciones(c);
        return id;
    };
    // A change made after an attempt of unknown outcome that had been stored
    // is written over what that attempt wrote.
    const qint64 id = GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion,
                                             {.tipo = QStringLiteral("Personas"),
                                              .escribir = escribir,
                                              .reanudar = {&qPersona},
                                              .reanudarListas = {&qSeguimientos}});
    t.Confirmar();
    return int(id);
}

bool TieneRelaciones(Conexion &c, int idPersona)
{
    for (const Referencia &r : Referencias) {
        const QString tabla = QString::fromLatin1(r.tabla);
        const QString columna = QString::fromLatin1(r.columna);
        if (!EsIdentificadorSQL(tabla) || !EsIdentificadorSQL(columna) || !ExisteTabla(c, tabla))
            continue;
        const QVariant hay = c.Escalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :idPersona LIMIT 1").arg(tabla, columna),
                                       {{QStringLiteral("idPersona"), idPersona}});
        if (!hay.isNull())
            return true;
    }
    return false;
}

void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idPersona)
{
    Derechos::ExigirBaja(ctx, ModulosSistema.Personas);
    Transaccion t(c);
    // The person's follow-up notes go with it (their foreign key cascades),
    // in the same statement and transaction.
    c.ModificarUna(QStringLiteral("DELETE FROM Personas WHERE idPersona = :idPersona AND idEmpresa = :idEmpresa"),
                   {{QStringLiteral("idPersona"), idPersona}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
}

}
