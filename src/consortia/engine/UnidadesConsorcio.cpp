/*
 * Builds the functional units of a consortium, read from a spreadsheet or generated in equal
 * shares, and finds or creates the person who owns a unit. The import and the generator only
 * return units in memory; the one write to the database is the insert of a person in
 * PropietarioPorCodigo. The import gathers its problems as text so that one pass can report them
 * together, while the owner step throws and leaves the transaction to its caller. Both look for
 * external codes only among the persons of the context's agency.
 */
#include "consortia/engine/UnidadesConsorcio.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "plataforma/Conexion.h"
#include "consortia/engine/ImportacionPlanilla.h"
#include "plataforma/Errores.h"
#include "plataforma/LectorPlanilla.h"
#include "plataforma/Reloj.h"
#include "shell/domain/ContextoDeTrabajo.h"

#include <QHash>
#include <QSqlQuery>
#include <map>
#include <optional>

// Keeps reading after a problem: a row with errors is still appended, so that the numbering and
// the search for repeated codes cover the whole sheet. The list is emptied at the end if anything
// was reported, so a caller can tell a refused sheet by a non-empty errores.
ImportacionUnidades ImportarUnidadesDePlanilla(Conexion &c, const ContextoDeTrabajo &ctx, const HojaPlanilla &hoja)
{
    // Zero-based columns. The jump from 2 to 5 leaves room for D and E, which are read together
    // with C as the location.
    enum { ColCodigo = 0, ColCodPropietario = 1, ColUbicacion = 2, ColCoeficiente = 5, ColNombre = 6 };
    const QString tCodigo = QStringLiteral("código de la unidad");
    const QString tCodPropietario = QStringLiteral("código del propietario");
    const QString tUbicacion = QStringLiteral("ubicación");
    const QString tCoeficiente = QStringLiteral("coeficiente");
    const QString tNombre = QStringLiteral("nombre del propietario");
    constexpr int kLargo = 50;
    const Importe maximo = Importe::DesdeEntero(999999999);

    ImportacionUnidades r;
    const int columnas = hoja.Columnas();
    // A column is missing when the sheet's column count does not go past its index: a sheet of
    // five columns, A to E, has no index 5 and so no coefficient. The flag also silences the
    // message per row, so that the missing column is told once.
    const bool sinUbicacion = columnas <= ColUbicacion;
    const bool sinCoeficiente = columnas <= ColCoeficiente;
    const bool sinNombre = columnas <= ColNombre;
    if (sinUbicacion)
        r.errores << ColumnaFaltante(ColUbicacion, tUbicacion);
    if (sinCoeficiente)
        r.errores << ColumnaFaltante(ColCoeficiente, tCoeficiente);
    // The name column is reported only when some row needs it: a sheet that ends at F passes if
    // each owner code names a person of the agency. This flag keeps that report to a single line.
    bool faltaNombreDicho = false;

    // The agency's persons by external code, read once when a row names its
    // owner by code only.
    std::optional<QHash<QString, QString>> personas;
    // An empty optional means the table has not been read yet, so a sheet with all its names costs
    // no query. An unknown code gives an empty text, which the caller takes as "no such person".
    auto nombrePorCodigo = [&](const QString &codigo) -> QString {
        if (codigo.isEmpty())
            return {};
        if (!personas) {
            personas.emplace();
            QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT codExterno, Nombre FROM Personas WHERE idEmpresa = :idEmpresa"
                                                    " AND codExterno IS NOT NULL"),
                                     {{QStringLiteral("idEmpresa"), ctx.idEmpresa}});
            while (q.next())
                personas->insert(LeerTexto(q.value(0)).trimmed(), LeerTexto(q.value(1)));
        }
        return personas->value(codigo);
    };

    // Sheet rows of each unit code, for the check after the loop. An empty code is never entered,
    // so several units may come without one; the ordered map makes the messages follow the order
    // of the codes.
    std::map<QString, QList<int>> filasPorCodigo;
    for (int f = 1; f < hoja.Filas(); ++f) {
        bool vacia = true;
        // Looks as far as G even in a narrower sheet, and further in a wider one: a row with text
        // only in H is not empty and is reported for what it lacks.
        for (int col = 0; col < std::max(columnas, ColNombre + 1); ++col)
            vacia = vacia && hoja.Celda(f, col).EsVacia();
        if (vacia)
            continue;
        UnidadImportada u;
        // Counts the units taken so far and not the sheet's rows, so skipped empty rows leave no
        // gap.
        u.numero = int(r.unidades.size()) + 1;
        u.codExterno = hoja.Celda(f, ColCodigo).ComoTexto();
        u.codExternoPropietario = hoja.Celda(f, ColCodPropietario).ComoTexto();
        u.ubicacion = UbicacionDePlanilla(hoja, f, ColUbicacion);
        for (const QString &p : {TextoDemasiadoLargo(f, ColCodigo, tCodigo, u.codExterno, kLargo),
                                 TextoDemasiadoLargo(f, ColCodPropietario, tCodPropietario, u.codExternoPropietario,
                                                     kLargo),
                                 TextoDemasiadoLargo(f, ColUbicacion, tUbicacion, u.ubicacion, kLargo)})
            if (!p.isEmpty())
                r.errores << p;
        if (!u.codExterno.isEmpty())
            filasPorCodigo[u.codExterno] << f;
        if (u.ubicacion.isEmpty() && !sinUbicacion)
            r.errores << ProblemaDeCelda(f, ColUbicacion, tUbicacion,
                                         QStringLiteral("falta la ubicación de la unidad (columnas C, D y E vacías)"));
        if (!sinCoeficiente) {
            const NumeroDeCelda coeficiente = LeerNumeroDeCelda(hoja.Celda(f, ColCoeficiente), maximo);
            if (coeficiente.vacia)
                r.errores << ProblemaDeCelda(f, ColCoeficiente, tCoeficiente, QStringLiteral("falta el coeficiente"));
            else if (!coeficiente.motivo.isEmpty())
                r.errores << ProblemaDeCelda(f, ColCoeficiente, tCoeficiente, coeficiente.motivo);
            // Ties go to the even digit: 12.34565 becomes 12.3456 and 12.34575 becomes 12.3458.
            // The total adds the rounded values, so it matches the units as they are returned.
            u.coeficiente = coeficiente.valor.Redondear(4, ModoRedondeo::MitadPar);
            r.totalCoeficientes += u.coeficiente;
        }
        u.nombrePropietario = hoja.Celda(f, ColNombre).ComoTexto();
        if (u.nombrePropietario.isEmpty()) {
            // The owner named by its code alone is a person the agency has.
            u.nombrePropietario = nombrePorCodigo(u.codExternoPropietario);
            if (u.nombrePropietario.isEmpty()) {
                if (!sinNombre)
                    r.errores << ProblemaDeCelda(
                        f, ColNombre, tNombre,
                        u.codExternoPropietario.isEmpty()
                            ? QStringLiteral("falta el nombre del propietario")
                            : QStringLiteral("falta el nombre del propietario y no hay ninguna persona con el código "
                                             "\"%1\"")
                                  .arg(u.codExternoPropietario));
                else if (!faltaNombreDicho)
                    r.errores << ColumnaFaltante(ColNombre, tNombre);
                faltaNombreDicho = faltaNombreDicho || sinNombre;
            }
        } else {
            // Only a name written in the sheet is measured; one found through the owner's code is
            // already stored with its person.
            const QString largo = TextoDemasiadoLargo(f, ColNombre, tNombre, u.nombrePropietario, kLargo);
            if (!largo.isEmpty())
                r.errores << largo;
        }
        r.unidades.push_back(u);
    }
    for (const auto &[codigo, filas] : filasPorCodigo)
        if (filas.size() > 1)
            r.errores << FilasRepetidas(filas, ColCodigo, tCodigo,
                                        QStringLiteral("la unidad \"%1\" figura más de una vez").arg(codigo));
    if (r.unidades.empty())
        r.errores << QStringLiteral("- La planilla no tiene unidades: la fila 1 lleva los títulos y cada fila "
                                    "siguiente, una unidad.");
    // A sheet is taken whole or not at all.
    if (!r.errores.isEmpty()) {
        // The total goes with the units, so that a refused sheet does not show a sum for units
        // that were not taken.
        r.unidades.clear();
        r.totalCoeficientes = Importe();
    }
    return r;
}

// Each unit gets the same quotient and no remainder is shared out: 8 units get 12.5 each and add
// up to 100, while 3 units get 33.3333 each and add up to 99.9999. Zero or a negative count gives
// an empty list, which also keeps the division away from zero.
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

// The code decides: when it names a person, the given name is ignored and the stored person stays
// as it is. With an empty code there is no search, so each call creates a person, even for a name
// used before.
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
    // The import checked the name; a person is never created unnamed or
    // with its name cut.
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty())
        throw ErrorVardelia(QStringLiteral("Falta el nombre del propietario de código \"%1\": no hay ninguna persona "
                                           "con ese código.")
                                .arg(codigo));
    if (limpio.size() > 50)
        throw ErrorVardelia(QStringLiteral("El nombre del propietario \"%1\" tiene más de 50 caracteres.").arg(limpio));
    const TEmpresa &agencia = ctx.empresa;
    // A place id of zero or less means none is set and is stored as NULL instead of as a key that
    // points nowhere.
    auto lugar = [](int id) { return id > 0 ? QVariant(id) : QVariant(); };
    const int idPais = agencia.idPais > 0 ? agencia.idPais : 1;
    // RETURNING hands back the new key from the insert itself, with no second query. An empty code
    // is stored as NULL, which the import's own query leaves out.
    const int id = c.Escalar(QStringLiteral("INSERT INTO Personas (Nombre, idPais, idProvincia, idLocalidad, idCondIva,"
                                            " codExterno, fechaAlta, idUsuario, idEmpresa, Estado) VALUES (:nombre,"
                                            " :idPais, :idProvincia, :idLocalidad, 'CF', :codExterno, :hoy, :idUsuario,"
                                            " :idEmpresa, 'A') RETURNING idPersona"),
                             {{QStringLiteral("nombre"), limpio},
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
