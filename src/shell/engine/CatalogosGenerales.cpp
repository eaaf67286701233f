#include "shell/engine/CatalogosGenerales.h"

#include "FrameWork/functions/Derechos.h"
#include "plataforma/Conexion.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace CatalogosGenerales {

namespace {
// The one insert of an attribute definition, from the list and from the
// property editor's dialog alike.
const QString InsertarAtributo =
    QStringLiteral("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo,"
                   " fechaAlta, fechaMod, idUsuario, idEmpresa, estado) VALUES (:idAtributoDinamico,"
                   " :descAtributo, :idTipoAtributo, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa,"
                   " :estado)");
}

void DefinirEscrituraDescripcionesConClave(Dataset &q, const QString &tabla, const QString &campoClave)
{
    SentenciasActualizacion s;
    s.insertar = QStringLiteral("INSERT INTO %1 (%2, descripcion, fechaAlta, fechaMod, idUsuario, idEmpresa, estado)"
                                " VALUES (:%2, :descripcion, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa, :estado)")
                     .arg(tabla, campoClave);
    s.tabla = tabla;
    s.campoClave = campoClave;
    s.columnas = QStringList{QStringLiteral("descripcion"), QStringLiteral("fechaAlta"), QStringLiteral("fechaMod"),
                             QStringLiteral("idUsuario"), QStringLiteral("estado")};
    q.SetSentencias(s);
}

void DefinirEscrituraAlarmas(Dataset &q)
{
    DefinirEscrituraDescripcionesConClave(q, QStringLiteral("Alarmas"), QStringLiteral("idAlarma"));
}

void DefinirEscrituraAtributosDinamicos(Dataset &q)
{
    SentenciasActualizacion s;
    s.insertar = InsertarAtributo;
    s.campoClave = QStringLiteral("idAtributoDinamico");
    q.SetSentencias(s);
}

int AgregarAtributoDinamico(Conexion &c, const ContextoDeTrabajo &ctx, int modulo, const QString &descripcion,
                            int idTipoAtributo, GrabacionUnica &grabacion)
{
    Derechos::ExigirAlta(ctx, modulo);
    Transaccion t(c);
    const GrabacionUnica::Previo previo = GrabacionUnica::Previa(c, ctx.idEmpresa, grabacion);
    if (previo == GrabacionUnica::Previo::Hecho) {
        t.Confirmar();
        return int(grabacion.IdPrevio());
    }
    if (previo == GrabacionUnica::Previo::Cambio) {
        // Changed after an attempt of unknown outcome that had been stored:
        // the attribute it added takes the change.
        const qint64 id = grabacion.IdPrevio();
        c.ModificarUna(QStringLiteral("UPDATE AtributosDinamicos SET descAtributo = :descAtributo,"
                                      " idTipoAtributo = :idTipoAtributo WHERE idAtributoDinamico = :id"
                                      " AND idEmpresa = :idEmpresa"),
                       {{QStringLiteral("descAtributo"), descripcion},
                        {QStringLiteral("idTipoAtributo"), idTipoAtributo},
                        {QStringLiteral("id"), id},
                        {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
        GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion, QStringLiteral("AtributosDinamicos"), id);
        t.Confirmar();
        return int(id);
    }
    const qint64 id = c.NuevaClave(QStringLiteral("AtributosDinamicos"), QStringLiteral("idAtributoDinamico"));
    c.Modificar(InsertarAtributo, {{QStringLiteral("idAtributoDinamico"), id},
                                   {QStringLiteral("descAtributo"), descripcion},
                                   {QStringLiteral("idTipoAtributo"), idTipoAtributo},
                                   {QStringLiteral("fechaAlta"), Reloj::Hoy()},
                                   {QStringLiteral("fechaMod"), QVariant()},
                                   {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                                   {QStringLiteral("idEmpresa"), ctx.idEmpresa},
                                   {QStringLiteral("estado"), QStringLiteral("A")}});
    GrabacionUnica::Anotar(c, ctx.idEmpresa, grabacion, QStringLiteral("AtributosDinamicos"), id);
    t.Confirmar();
    return int(id);
}

}
