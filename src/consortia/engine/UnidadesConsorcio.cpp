#include "consortia/engine/UnidadesConsorcio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

namespace {

Importe coeficienteDe(const CeldaPlanilla &celda)
{
    if (celda.tipo == CeldaPlanilla::Tipo::Numero)
        return Importe::DesdeDouble(celda.numero, ModoRedondeo::MitadPar);
    bool ok = false;
    const Importe i = Importe::DesdeTexto(celda.texto.trimmed(), &ok);
    return ok ? i : Importe();
}

} // namespace

std::vector<UnidadImportada> UnidadesDePlanilla(const HojaPlanilla &hoja)
{
    std::vector<UnidadImportada> r;
    for (int f = 1; f < hoja.Filas(); ++f) {
        bool vacia = true;
        for (int c = 0; c < 7; ++c)
            vacia = vacia && hoja.Celda(f, c).EsVacia();
        if (vacia)
            continue;
        UnidadImportada u;
        u.numero = int(r.size()) + 1;
        u.codExterno = hoja.Celda(f, 0).ComoTexto().left(50);
        u.codExternoPropietario = hoja.Celda(f, 1).ComoTexto().left(50);
        u.ubicacion = (hoja.Celda(f, 2).ComoTexto() + QStringLiteral(" - ") + hoja.Celda(f, 3).ComoTexto()
                       + QLatin1Char(' ') + hoja.Celda(f, 4).ComoTexto())
                          .left(50);
        u.coeficiente = coeficienteDe(hoja.Celda(f, 5));
        const QString nombre = hoja.Celda(f, 6).ComoTexto();
        u.nombrePropietario = nombre.isEmpty() ? QStringLiteral(" Sin Definir ") : nombre.left(50);
        r.push_back(u);
    }
    return r;
}

std::vector<UnidadImportada> GenerarUnidades(int cantidad)
{
    std::vector<UnidadImportada> r;
    if (cantidad <= 0)
        return r;
    const Importe coeficiente = Importe::DesdeEntero(100).DividirEntero(cantidad, ModoRedondeo::MitadPar);
    for (int n = 1; n <= cantidad; ++n) {
        UnidadImportada u;
        u.numero = n;
        u.ubicacion = QStringLiteral("Dpto %1").arg(n);
        u.coeficiente = coeficiente;
        r.push_back(u);
    }
    return r;
}

int PropietarioPorCodigo(Conexion &c, const ContextoDeTrabajo &ctx, const QString &codExterno, const QString &nombre)
{
    const QString codigo = codExterno.trimmed();
    const int empresa = ctx.idEmpresa;
    if (!codigo.isEmpty()) {
        const QVariant id = c.Escalar(QStringLiteral("SELECT idPersona FROM Personas WHERE idEmpresa = :idEmpresa"
                                                     " AND codExterno = :codExterno"),
                                      {{QStringLiteral("idEmpresa"), empresa}, {QStringLiteral("codExterno"), codigo}});
        if (!id.isNull())
            return id.toInt();
    }
    const TEmpresa &agencia = ctx.empresa;
    auto lugar = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    const int idPais = agencia.idPais > 0 ? agencia.idPais : 1;
    const int id = c.Escalar(QStringLiteral("INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idCondIva,"
                                            " codExterno, fechaAlta, idUsuario, idEmpresa, Estado) VALUES (:nombre,"
                                            " :idPais, :idProvincia, :idLocalidad, 'CF', :codExterno, :hoy, :idUsuario,"
                                            " :idEmpresa, 'A') RETURNING idPersona"),
                             {{QStringLiteral("nombre"), nombre.trimmed().isEmpty() ? QStringLiteral(" Sin Definir ")
                                                                                    : nombre.left(50)},
                              {QStringLiteral("idPais"), idPais},
                              {QStringLiteral("idProvincia"), lugar(agencia.idProvincia)},
                              {QStringLiteral("idLocalidad"), lugar(agencia.idLocalidad)},
                              {QStringLiteral("codExterno"), codigo.isEmpty() ? QVariant() : QVariant(codigo)},
                              {QStringLiteral("hoy"), Reloj::Hoy()},
                              {QStringLiteral("idUsuario"), ctx.usuario.idUsuario},
                              {QStringLiteral("idEmpresa"), empresa}})
                       .toInt();
    if (id <= 0)
        throw ErrorBaseDatos(QStringLiteral("No se pudo obtener el código del propietario importado."));
    return id;
}
