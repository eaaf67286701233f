/*
 * Prepares how catalogue lists write their rows and adds a dynamic attribute directly. For the
 * lists it only builds the statements and hands them to the dataset, which runs them when the list
 * saves. The direct path has its own transaction and goes through GrabacionUnica, so repeating a
 * save does not add a second attribute.
 */
#include "shell/engine/CatalogosGenerales.h"

#include "FrameWork/functions/Derechos.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Dataset.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace CatalogosGenerales {

namespace {
// The insert of an attribute definition from the list (the property
// editor's dialog writes the same columns through AgregarAtributoDinamico).
const QString InsertarAtributo =
    QStringLiteral("INSERT INTO AtributosDinamicos (idAtributoDinamico, descAtributo, idTipoAtributo,"
                   " fechaAlta, fechaMod, idUsuario, idEmpresa, estado) VALUES (:idAtributoDinamico,"
                   " :descAtributo, :idTipoAtributo, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa,"
                   " :estado)");
}

void DefinirEscrituraDescripcionesConClave(Dataset &q, const QString &tabla, const QString &campoClave)
{
    SentenciasActualizacion s;
    // Both values are replaced in one pass, and %2 serves as column and as placeholder: with
    // Alarmas and idAlarma the insert begins "INSERT INTO Alarmas (idAlarma, ..." and takes
    // :idAlarma from the row.
    s.insertar = QStringLiteral("INSERT INTO %1 (%2, descripcion, fechaAlta, fechaMod, idUsuario, idEmpresa, estado)"
                                " VALUES (:%2, :descripcion, :fechaAlta, :fechaMod, :idUsuario, :idEmpresa, :estado)")
                     .arg(tabla, campoClave);
    s.tabla = tabla;
    s.campoClave = campoClave;
    // idEmpresa is inserted but is not among the columns of a change, so editing a row keeps the
    // agency that created it.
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
    // No table or list of changeable columns is given, in keeping with definitions that are only
    // ever inserted.
    SentenciasActualizacion s;
    s.insertar = InsertarAtributo;
    s.campoClave = QStringLiteral("idAtributoDinamico");
    q.SetSentencias(s);
}

// The right is checked before the transaction opens, and the attribute is written inside the
// function passed to Grabar, so row and key are confirmed together. An exception at any step
// leaves the transaction unconfirmed.
int AgregarAtributoDinamico(Conexion &c, const ContextoDeTrabajo &ctx, int modulo, const QString &descripcion,
                            int idTipoAtributo, GrabacionUnica &grabacion)
{
    Derechos::ExigirAlta(ctx, modulo);
    Transaccion t(c);
    // Changed after an attempt of unknown outcome that had been stored: the
    // attribute it added takes the change.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) {
        ColumnasDeFila fila(QStringLiteral("AtributosDinamicos"), QStringLiteral("idAtributoDinamico"));
        fila.Valor(QStringLiteral("descAtributo"), descripcion)
            .Valor(QStringLiteral("idTipoAtributo"), idTipoAtributo)
            .AlAgregar(QStringLiteral("fechaAlta"), Reloj::Hoy())
            .AlAgregar(QStringLiteral("fechaMod"), QVariant())
            .AlAgregar(QStringLiteral("idUsuario"), ctx.usuario.idUsuario)
            .AlAgregar(QStringLiteral("idEmpresa"), ctx.idEmpresa)
            .AlAgregar(QStringLiteral("estado"), QStringLiteral("A"))
            .Donde(QStringLiteral("idEmpresa = :e"), {{QStringLiteral("e"), ctx.idEmpresa}});
        // A new key is taken only for a new row; a repeated save keeps the key of the attribute it
        // already added.
        if (destino.Nuevo())
            fila.AlAgregar(QStringLiteral("idAtributoDinamico"),
                           c.NuevaClave(QStringLiteral("AtributosDinamicos"), QStringLiteral("idAtributoDinamico")));
        return fila.Escribir(c, destino);
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("AtributosDinamicos"), .escribir = escribir});
    t.Confirmar();
    return int(id);
}

}
