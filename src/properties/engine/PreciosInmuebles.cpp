#include "properties/engine/PreciosInmuebles.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Conexion.h"
#include "plataforma/ContenidoDeGrabacion.h"
#include "plataforma/Errores.h"
#include "plataforma/GrabacionUnica.h"
#include "properties/engine/OperacionesInmueble.h"
#include "shell/domain/ContextoDeTrabajo.h"
#include "shell/domain/MesesCubiertos.h"

#include <QSqlQuery>

#include <utility>

namespace PreciosInmuebles {

QString Consulta(bool conBusqueda)
{
    return QStringLiteral(
               "SELECT I.idInmueble, I.codigo, TI.Nombre AS TipoInmueble, E.descripcion AS Estado, M.Nombre AS moneda,\n"
               " OP.Operacion AS operacion, I.idEstado, OPI.idOperacion, I.direccion AS calle, I.numero, I.piso, I.dpto,\n"
               " OPI.precio AS PrecioOriginal,\n"
               // The step of the active contract that covers its next payment.
               " (SELECT MAX(AJ.monto) FROM Alquileres A\n"
               "   INNER JOIN AjustesDeAlquiler AJ ON (AJ.idAlquiler = A.idAlquiler)\n"
               "   WHERE A.idInmueble = I.idInmueble AND A.activo = 1 AND A.idEmpresa = I.idEmpresa\n"
               "   AND (SELECT COALESCE(MAX(%3), 0) + 1 FROM PagosAlquilerEnc PA\n"
               "        WHERE PA.idAlquiler = A.idAlquiler) BETWEEN AJ.NroMesDesde AND AJ.NroMesHasta) AS montoPaso\n"
               "FROM Inmuebles I\n"
               "INNER JOIN TiposDeInmuebles TI ON (TI.idTipo = I.idTipoInmueble)\n"
               "INNER JOIN Estados E ON (E.idEstado = I.idEstado)\n"
               "LEFT OUTER JOIN OperacionesDeInmueble OPI ON (OPI.idInmueble = I.idInmueble)\n"
               "LEFT OUTER JOIN Operaciones OP ON (OP.idOperacion = OPI.idOperacion)\n"
               "LEFT OUTER JOIN Monedas M ON (M.idMoneda = OPI.idMoneda)\n"
               "WHERE %1 (I.idEmpresa = :idEmpresa)\n"
               " AND ((:archivado = 1) OR (COALESCE(I.archivado, 0) = 0))\n"
               " AND ((:idTipo = -1) OR (I.idTipoInmueble = :idTipo))\n"
               " AND ((:idPais = -1) OR (I.idPais = :idPais)) AND ((:idProvincia = -1) OR (I.idProvincia = :idProvincia))\n"
               " AND ((:idLocalidad = -1) OR (I.idLocalidad = :idLocalidad)) AND ((:idBarrio = -1) OR (I.idBarrio = :idBarrio))\n"
               " AND ((:idPropietario = -1) OR (I.idPropietario = :idPropietario))\n"
               " AND ((:idEstado = -1) OR (I.idEstado = :idEstado))\n"
               " AND ((:idMoneda = -1) OR (OPI.idMoneda = :idMoneda))\n"
               " AND ((:cantDormitorios = -1) OR (I.cantDormitorios = :cantDormitorios))\n"
               " AND ((:soloAPublicarEnWeb = 0) OR (I.publicarEnWeb = 1))\n"
               " AND ((:rangoDePrecios = 0) OR (OPI.precio BETWEEN :precioDesde AND :precioHasta))\n"
               " AND ((:idOperacion = -1) OR (OPI.idOperacion = :idOperacion) OR ((:idOperacion = -2) AND %2))\n"
               "ORDER BY TI.Nombre, I.codigo, I.direccion")
        .arg(conBusqueda ? QStringLiteral("__FILTRO_DE_BUSQUEDA__ AND") : QString(),
             OperacionesInmueble::CondicionDeVenta(QStringLiteral("OPI.idOperacion")),
             SqlUltimoNroCubierto(QStringLiteral("PA")));
}

void AsignarFiltro(Dataset &q, const TFiltroInmuebles &f, int idEmpresa)
{
    const std::pair<const char *, int> valores[] = {
        {"idTipo", f.idTipo},
        {"idPais", f.idPais},
        {"idProvincia", f.idProvincia},
        {"idLocalidad", f.idLocalidad},
        {"idBarrio", f.idBarrio},
        {"idPropietario", f.idPropietario},
        {"idEstado", f.idEstado},
        {"idMoneda", f.idMoneda},
        {"cantDormitorios", f.cantDormitorios},
        {"idOperacion", f.idOperacion},
        {"archivado", f.archivado ? 1 : 0},
        {"soloAPublicarEnWeb", f.soloAPublicarEnWeb ? 1 : 0},
        {"rangoDePrecios", f.rangoDePrecios ? 1 : 0},
        {"idEmpresa", idEmpresa},
    };
    for (const auto &v : valores)
        q.SetParametro(QLatin1String(v.first), v.second);
    q.SetParametro(QStringLiteral("precioDesde"), f.precioDesde.AVariant());
    q.SetParametro(QStringLiteral("precioHasta"), f.precioHasta.AVariant());
}

QString Direccion(const QVariant &direccion, const QVariant &numero, const QVariant &piso, const QVariant &dpto)
{
    const QString calle = LeerTexto(direccion);
    const QString p = LeerTexto(piso);
    if (p.trimmed().isEmpty())
        return calle;
    return calle + QStringLiteral(" - Nro:") + LeerTexto(numero).left(3) + QStringLiteral(" Piso:") + p.left(2)
           + QStringLiteral(" Dto:") + LeerTexto(dpto).left(3);
}

QHash<int, Importe> SaldosDeVentas(Conexion &c, int idEmpresa)
{
    QHash<int, Importe> saldos;
    // The sales come with their own part of the system; until their tables
    // exist there is no sale in progress.
    QStringList tablas;
    for (const QString &t : c.Base().tables())
        tablas << t.toLower();
    if (!tablas.contains(QLatin1String("ventas")) || !tablas.contains(QLatin1String("ajustesprecioventa")))
        return saldos;
    QSqlQuery q = c.Ejecutar(QStringLiteral(
                                 "SELECT V.idInmueble, A.saldoGenerado FROM Ventas V\n"
                                 "INNER JOIN AjustesPrecioVenta A ON (A.idVenta = V.idVenta)\n"
                                 "WHERE V.idEmpresa = :idEmpresa AND V.idEscriturizacion IS NULL\n"
                                 " AND COALESCE(V.cancelado, 0) = 0\n"
                                 " AND A.idAjuste = (SELECT MAX(A2.idAjuste) FROM AjustesPrecioVenta A2"
                                 " WHERE A2.idVenta = V.idVenta)\n"
                                 "ORDER BY V.idVenta"),
                             {{"idEmpresa", idEmpresa}});
    while (q.next())
        if (!q.value(1).isNull())
            saldos.insert(q.value(0).toInt(), Importe::DesdeVariant(q.value(1)));
    return saldos;
}

Importe PrecioActual(int idOperacion, const Importe &precio, const QVariant &montoPaso, int idInmueble,
                     const QHash<int, Importe> &saldos)
{
    if (idOperacion == OperacionesInmueble::Alquiler)
        return precio + Importe::DesdeVariant(montoPaso);
    if (idOperacion == OperacionesInmueble::Venta || idOperacion == OperacionesInmueble::VentaFinanciada)
        return saldos.value(idInmueble, precio);
    return precio;
}

void AplicarPorcentaje(Ajuste &a, const Importe &porcentaje, bool sobreFinal)
{
    const Importe base = sobreFinal ? a.final : a.actual;
    const Importe delta = base.Porcentaje(porcentaje, ModoRedondeo::MitadLejosDeCero);
    a.ajuste = (a.ajuste + delta).Redondear(0, ModoRedondeo::MitadLejosDeCero);
    a.final += delta;
}

namespace {

// Writes the list's prices, each with the price read in its condition; over
// the prices an earlier attempt wrote (`cambio`) without that condition, a
// price left as read going back to it. Answers how many prices it changed.
int escribirPrecios(Conexion &c, const ContextoDeTrabajo &ctx, const QList<PrecioNuevo> &precios, bool cambio)
{
    // The statement that sets the price of one operation of one of the
    // agency's properties; `comoSeLeyo`, only while it still is the price
    // read (a first save: a price another desk changed meanwhile stops the
    // whole adjustment).
    const auto poner = [&](const PrecioNuevo &p, const QVariant &precio, bool comoSeLeyo) {
        Parametros valores{{"precio", precio},
                           {"idInmueble", p.idInmueble},
                           {"idOperacion", p.idOperacion},
                           {"idEmpresa", ctx.idEmpresa}};
        if (comoSeLeyo)
            valores.Set("original", p.original);
        const QString sql =
            QStringLiteral("UPDATE OperacionesDeInmueble SET precio = :precio"
                           " WHERE idInmueble = :idInmueble AND idOperacion = :idOperacion%1"
                           " AND idInmueble IN (SELECT idInmueble FROM Inmuebles WHERE idEmpresa = :idEmpresa)")
                .arg(comoSeLeyo ? QStringLiteral(" AND precio = :original") : QString());
        return std::make_pair(sql, valores);
    };
    int modificados = 0;
    for (const PrecioNuevo &p : precios) {
        if (p.precio.isNull() || Importe::DesdeVariant(p.precio) == Importe::DesdeVariant(p.original)) {
            // Left as read: after an earlier attempt stored, it goes back to
            // what it was read as.
            if (cambio && !p.original.isNull()) {
                const auto [sql, valores] = poner(p, p.original, false);
                c.Modificar(sql, valores);
            }
            continue;
        }
        // After an earlier attempt stored, over what that attempt wrote.
        const auto [sql, valores] = poner(p, p.precio, !cambio);
        c.ModificarUna(sql, valores);
        ++modificados;
    }
    return modificados;
}

} // namespace

int GuardarPrecios(Conexion &c, const ContextoDeTrabajo &ctx, const QList<PrecioNuevo> &precios,
                   GrabacionUnica &grabacion)
{
    Derechos::ExigirModificacion(ctx, ModulosSistema.Inmuebles);
    Transaccion t(c);
    // The prices of the list's operations as they stand, printed with the
    // save's key: a later change after a lost answer finds them as this
    // save left them, or is refused.
    const auto huella = [&](qint64) {
        QVariantList filas;
        for (const PrecioNuevo &p : precios)
            filas << p.idInmueble << p.idOperacion
                  << c.Escalar(QStringLiteral("SELECT precio FROM OperacionesDeInmueble WHERE idInmueble = :i"
                                              " AND idOperacion = :o"),
                               {{"i", p.idInmueble}, {"o", p.idOperacion}});
        return GrabacionUnica::Huella(ContenidoDe(filas));
    };
    // Changed after an attempt of unknown outcome that had been stored: the
    // prices go over what it wrote. Recorded with how many prices it changed,
    // which a repeat answers.
    const int modificados = int(GrabacionUnica::Grabar(
        c, ctx.idEmpresa, grabacion,
        {.tipo = QStringLiteral("ajuste de precios"),
         .escribir = [&](const GrabacionUnica::Destino &destino) {
             return escribirPrecios(c, ctx, precios, destino.cambio);
         },
         .huella = huella}));
    t.Confirmar();
    return modificados;
}
}

