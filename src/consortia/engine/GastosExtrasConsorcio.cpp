#include "consortia/engine/GastosExtrasConsorcio.h"

#include "FrameWork/functions/FuncionesFecha.h"
#include "cash_sales/engine/CierresCaja.h"
#include "consortia/engine/DerechosConsorcios.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace GastosExtrasConsorcio {

namespace {

QString textoCerrado()
{
    return QStringLiteral("El movimiento pertenece a un cierre de caja o fue modificado desde otro puesto. "
                          "Vuelva a abrir la lista de movimientos.");
}

void exigirValido(const DatosGastoExtra &d)
{
    const QStringList problemas = Validar(d);
    if (problemas.isEmpty())
        return;
    QStringList lineas;
    for (const QString &l : problemas)
        lineas << l.mid(2);
    throw ErrorVardelia(lineas.join(QLatin1Char('\n')));
}

Parametros datosGasto(const ContextoDeTrabajo &ctx, const DatosGastoExtra &d)
{
    return {{QStringLiteral("fecha"), d.fecha},
            {QStringLiteral("hora"), HoraActual()},
            {QStringLiteral("descripcion"), d.descripcion.trimmed()},
            {QStringLiteral("monto"), d.monto.AVariant()},
            {QStringLiteral("hoy"), Reloj::Hoy()},
            {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
            {QStringLiteral("idEmpresa"), ctx.idEmpresa}};
}

// Writes `d` over the movement `id` while no closing stamped it and, when
// `original` is given, while it still holds what the editor read.
void escribir(Conexion &c, const ContextoDeTrabajo &ctx, int id, const DatosGastoExtra &d,
              const DatosGastoExtra *original)
{
    Parametros p = datosGasto(ctx, d);
    p.Set(QStringLiteral("id"), id);
    QString condicion;
    if (original) {
        p.Set(QStringLiteral("fechaOriginal"), original->fecha);
        p.Set(QStringLiteral("descripcionOriginal"), original->descripcion);
        p.Set(QStringLiteral("montoOriginal"), original->monto.AVariant());
        condicion = QStringLiteral(" AND fecha = :fechaOriginal AND descripcion = :descripcionOriginal"
                                   " AND COALESCE(monto, 0) = :montoOriginal");
    }
    c.ModificarUna(QStringLiteral("UPDATE CO_GastosExtrasConsorcio SET fecha = :fecha, hora = :hora, "
                                  "descripcion = :descripcion, monto = :monto, fechaMod = :hoy, idUsuario = :idUsuario, "
                                  "estado = 'M' WHERE idGastoExtra = :id AND idEmpresa = :idEmpresa "
                                  "AND idCierre IS NULL")
                       + condicion,
                   p, textoCerrado());
}

} // namespace

Importe MontoMinimo()
{
    return Importe::DesdeEntero(-999999);
}

Importe MontoMaximo()
{
    return Importe::DesdeEntero(999999999);
}

QStringList Validar(const DatosGastoExtra &d)
{
    QStringList r;
    const QString texto = d.descripcion.trimmed();
    if (texto.isEmpty())
        r << QStringLiteral("- Por favor indique el concepto del movimiento.");
    else if (texto.size() > LargoDescripcion)
        r << QStringLiteral("- El concepto del movimiento no puede superar los %1 caracteres.").arg(LargoDescripcion);
    if (!d.fecha.isValid())
        r << QStringLiteral("- Por favor indique la fecha del movimiento.");
    if (d.monto < MontoMinimo() || d.monto > MontoMaximo())
        r << QStringLiteral("- El monto debe estar entre -999.999 y 999.999.999.");
    return r;
}

bool Cerrado(Conexion &c, int idEmpresa, int idGastoExtra)
{
    return c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                    "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                     {{QStringLiteral("id"), idGastoExtra}, {QStringLiteral("idEmpresa"), idEmpresa}})
               .toInt()
           == 0;
}

int Agregar(Conexion &c, const ContextoDeTrabajo &ctx, int idConsorcio, const DatosGastoExtra &d,
            GrabacionUnica &grabacion)
{
    ExigirAltaConsorcios(ctx);
    exigirValido(d);
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // A change made after an attempt of unknown outcome that had been stored
        // goes to the movement that attempt wrote, found as it left it.
        if (destino.cambio) {
            const int id = int(destino.id);
            escribir(c, ctx, id, d, nullptr);
            return id;
        }
        if (c.Escalar(QStringLiteral("SELECT COUNT(*) FROM CO_Consorcios WHERE idConsorcio = :c AND idEmpresa = :e"),
                      {{QStringLiteral("c"), idConsorcio}, {QStringLiteral("e"), ctx.idEmpresa}})
                .toInt()
            == 0)
            throw ErrorVardelia(QStringLiteral("No se encontró el consorcio %1.").arg(idConsorcio));
        Parametros p = datosGasto(ctx, d);
        p.Set(QStringLiteral("idConsorcio"), idConsorcio);
        const int id = c.Escalar(QStringLiteral("INSERT INTO CO_GastosExtrasConsorcio (idConsorcio, fecha, hora, "
                                                "descripcion, monto, fechaAlta, idUsuario, idEmpresa, estado) VALUES "
                                                "(:idConsorcio, :fecha, :hora, :descripcion, :monto, :hoy, :idUsuario, "
                                                ":idEmpresa, 'A') RETURNING idGastoExtra"),
                                 p)
                           .toInt();
        return id;
    };
    const qint64 id = GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion, {.tipo = QStringLiteral("CO_GastosExtrasConsorcio"), .escribir = escribirEn});
    t.Confirmar();
    return int(id);
}

void Modificar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra, const DatosGastoExtra &original,
               const DatosGastoExtra &d, GrabacionUnica &grabacion)
{
    ExigirModificacionConsorcios(ctx);
    exigirValido(d);
    Transaccion t(c);
    const auto escribirEn = [&](const GrabacionUnica::Destino &destino) -> qint64 {
        // After an attempt of unknown outcome that had been stored the movement
        // holds what that attempt wrote (Previa found it as it left it), not what
        // the editor read.
        escribir(c, ctx, idGastoExtra, d, destino.cambio ? nullptr : &original);
        return idGastoExtra;
    };
    GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("CO_GastosExtrasConsorcio"), .idRegistro = idGastoExtra, .escribir = escribirEn});
    t.Confirmar();
}

void Eliminar(Conexion &c, const ContextoDeTrabajo &ctx, int idGastoExtra)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    c.ModificarUna(QStringLiteral("DELETE FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                  "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                   {{QStringLiteral("id"), idGastoExtra}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}},
                   textoCerrado());
    t.Confirmar();
}

int EliminarLibres(Conexion &c, const ContextoDeTrabajo &ctx, const std::vector<int> &idsGastosExtras)
{
    ExigirBajaConsorcios(ctx);
    Transaccion t(c);
    // Rows taken in the list's order, not the closing's: under the closings' lock.
    CierresCaja::BloquearCierres(c, ctx.idEmpresa);
    int borrados = 0;
    for (int id : idsGastosExtras)
        borrados += c.Modificar(QStringLiteral("DELETE FROM CO_GastosExtrasConsorcio WHERE idGastoExtra = :id "
                                               "AND idEmpresa = :idEmpresa AND idCierre IS NULL"),
                                {{QStringLiteral("id"), id}, {QStringLiteral("idEmpresa"), ctx.idEmpresa}});
    t.Confirmar();
    return borrados;
}

}
