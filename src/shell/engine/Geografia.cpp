#include "shell/engine/Geografia.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "plataforma/ColumnasDeFila.h"
#include "plataforma/Conexion.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace Geografia {

namespace {
struct CatalogoHijo {
    const char *tabla;
    const char *campoClave;
    const char *campoPadre;
};
const CatalogoHijo CatalogosHijos[] = {
    {"Provincias", "idProvincia", "idPais"},
    {"Localidades", "idLocalidad", "idProvincia"},
};
}

int AgregarHijo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &tabla, int idPadre, const QString &nombre,
                GrabacionUnica &grabacion)
{
    const CatalogoHijo *catalogo = nullptr;
    for (const CatalogoHijo &h : CatalogosHijos)
        if (tabla.compare(QLatin1String(h.tabla), Qt::CaseInsensitive) == 0)
            catalogo = &h;
    if (!catalogo)
        throw ErrorVardelia(QStringLiteral("Definición de catálogo no válida."));
    Derechos::ExigirAlta(ctx, Derechos::ModuloGeneral);
    const QString nombreTabla = QLatin1String(catalogo->tabla);
    const QString clave = QLatin1String(catalogo->campoClave);
    // Key and row in one transaction, the table locked from the key's read
    // to the commit: two desks adding at once never take the same key.
    Transaccion t(c);
    // Changed after an attempt of unknown outcome that had been stored: the
    // row it added takes the change.
    const auto escribir = [&](const GrabacionUnica::Destino &destino) {
        ColumnasDeFila fila(nombreTabla, clave);
        fila.Valor(QStringLiteral("Nombre"), nombre).Valor(QLatin1String(catalogo->campoPadre), idPadre);
        if (destino.Nuevo())
            fila.AlAgregar(clave, c.NuevaClave(nombreTabla, clave));
        return fila.Escribir(c, destino);
    };
    const qint64 id = GrabacionUnica::Grabar(c, ctx.idEmpresa, grabacion, {.tipo = nombreTabla, .escribir = escribir});
    t.Confirmar();
    return int(id);
}

void PrepararBarrios(Dataset &qBarrios)
{
    qBarrios.SetSQL(QStringLiteral("Select  *\n"
                                   "From Barrios\n"
                                   "where idEmpresa = :idEmpresa"));
    SentenciasActualizacion s;
    s.insertar = QStringLiteral("INSERT INTO Barrios (nombre, idLocalidad, fechaAlta, fechaMod, idEmpresa, idUsuario,"
                                " estado) VALUES (:nombre, :idLocalidad, :fechaAlta, :fechaMod, :idEmpresa,"
                                " :idUsuario, :estado) RETURNING idBarrio");
    s.campoClave = QStringLiteral("idBarrio");
    s.tabla = QStringLiteral("Barrios");
    qBarrios.SetSentencias(s);
}

int GuardarBarrio(Conexion &c, const ContextoDeTrabajo &ctx, Dataset &qBarrios, const QString &nombre,
                  GrabacionUnica &grabacion)
{
    Derechos::ExigirAlta(ctx, Derechos::ModuloGeneral);
    // After a failed attempt the row is back in edit state for the new stamp.
    qBarrios.Editar();
    qBarrios.SetValor(QStringLiteral("nombre"), nombre);
    CompletarAuditoria(qBarrios, QLatin1Char('A'), ctx);
    qBarrios.Publicar();
    Transaccion t(c);
    const auto escribir = [&](const GrabacionUnica::Destino &) -> qint64 {
        qBarrios.AplicarActualizaciones(c);
        const int id = LeerEntero(qBarrios.Valor(QStringLiteral("idBarrio")), 0);
        return id;
    };
    // Changed after an attempt of unknown outcome that had been stored: the
    // row it added takes the change.
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("Barrios"), .escribir = escribir, .reanudar = {&qBarrios}});
    t.Confirmar();
    return int(id);
}

}
