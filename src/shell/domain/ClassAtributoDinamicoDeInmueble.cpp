/*
 * Fills attribute values from a row and turns them into display text. The shared loader serves
 * each kind of owner: the derived class passes the name of its owner column and the member that
 * receives it. The attribute's kind, loaded along with the definition, later decides which of the
 * value fields is shown.
 */
#include "shell/domain/ClassAtributoDinamicoDeInmueble.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "plataforma/Dataset.h"
#include "shell/domain/AccesoProyecto.h"

namespace {
bool hayValor(const Dataset &q, const QString &campo)
{
    const QVariant v = q.Valor(campo);
    return v.isValid() && !v.isNull();
}
}

void TValorAtributoDinamico::cargarDesdeQuery(const Dataset &q, const QString &columnaDuenio, int &idDuenio,
                                              Conexion *conexion)
{
    idDetalle = LeerEnteroRequerido(q, "idDetalle");
    idDuenio = LeerEnteroRequerido(q, columnaDuenio);
    // Runs its own query for each value loaded, and throws when the definition has no row.
    AtributoDinamico = TAtributoDinamico(LeerEnteroRequerido(q, "idAtributoDinamico"), conexion);
    descValor = LeerTexto(q, "descValor");
    // From here on a Null column leaves its member as it was, so a fresh object keeps its
    // defaults.
    if (hayValor(q, "valorTexto"))
        valorTexto = LeerTexto(q, "valorTexto");
    if (hayValor(q, "valorNumerico"))
        valorNumerico = LeerEntero(q, "valorNumerico", 0);
    if (hayValor(q, "valorImporte"))
        valorImporte = LeerImporte(q, "valorImporte");
    if (hayValor(q, "valorBoolean"))
        valorBoolean = LeerBooleano(q, "valorBoolean", false);
    // The start decides for the pair: when it is Null the end is not read either, and a Null end
    // beside a present start is read as 0.
    if (hayValor(q, "valorNumericoRangoDesde")) {
        valorNumericoRangoDesde = LeerEntero(q, "valorNumericoRangoDesde", 0);
        valorNumericoRangoHasta = LeerEntero(q, "valorNumericoRangoHasta", 0);
    }
    if (hayValor(q, "valorImporteRangoDesde")) {
        valorImporteRangoDesde = LeerImporte(q, "valorImporteRangoDesde");
        valorImporteRangoHasta = LeerImporte(q, "valorImporteRangoHasta");
    }
}

QString TValorAtributoDinamico::GetValorComoTexto() const
{
    // The kind alone picks the field, whatever the others hold. A numeric range from 2 to 5 gives
    // "Desde 2 Hasta 5".
    switch (AtributoDinamico.GetTipoDeAtributo().GetIdTipoAtributo()) {
    case TTipoDeAtributo::Texto:
        return valorTexto;
    case TTipoDeAtributo::Numero:
        return FormatearEntero(valorNumerico);
    case TTipoDeAtributo::Importe:
        return FormatearImporte(valorImporte, 2);
    case TTipoDeAtributo::SiNo:
        return valorBoolean ? QStringLiteral("Si") : QStringLiteral("No");
    case TTipoDeAtributo::RangoNumerico:
        return "Desde " + FormatearEntero(valorNumericoRangoDesde) + " Hasta " + FormatearEntero(valorNumericoRangoHasta);
    case TTipoDeAtributo::RangoImporte:
        return "Desde " + FormatearImporte(valorImporteRangoDesde, 2) + " Hasta " +
               FormatearImporte(valorImporteRangoHasta, 2);
    default:
        return {};
    }
}

void TAtributoDinamicoDeInmueble::CargarDesdeQuery(const Dataset &q, Conexion *conexion)
{
    cargarDesdeQuery(q, "idInmueble", idInmueble, conexion);
}
