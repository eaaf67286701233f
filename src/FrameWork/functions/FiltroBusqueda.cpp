/*
 * Builds the search condition of a list query and puts it where the marker stands.
 * CondicionBusqueda checks the column, writes the LIKE text and binds the pattern from
 * PatronContiene. ReemplazarMarcador inserts text only, so the caller must still bind the
 * condition's parametros to the query.
 */
#include "FrameWork/functions/FiltroBusqueda.h"

#include "plataforma/Errores.h"

CondicionSql CondicionSql::Neutra()
{
    return CondicionSql(QStringLiteral("(0=0)"));
}

QString ReemplazarMarcador(const QString &sql, const QString &condicion, const QString &marcador)
{
    // An empty marker would be found again at the same place and the loop would never end.
    if (marcador.isEmpty())
        return sql;
    QString resultado;
    resultado.reserve(sql.size() + condicion.size());
    qsizetype desde = 0;
    for (;;) {
        const qsizetype i = sql.indexOf(marcador, desde, Qt::CaseInsensitive);
        if (i < 0)
            break;
        resultado += QStringView(sql).mid(desde, i - desde);
        resultado += condicion;
        // The search goes on in the original text, so a marker inside the condition is not
        // replaced in turn.
        desde = i + marcador.size();
    }
    resultado += QStringView(sql).mid(desde);
    return resultado;
}

CondicionSql CondicionBusqueda(const QString &columna, const QString &patron, const QStringList &permitidas)
{
    if (columna.trimmed().isEmpty())
        return CondicionSql::Neutra();
    // The column becomes part of the SQL text, where it cannot travel as a bound value, so this
    // check must come before the text is built.
    if (!permitidas.contains(columna, Qt::CaseSensitive))
        throw ErrorVardelia(QStringLiteral("No se puede buscar en el campo indicado."),
                            QStringLiteral("La columna \"%1\" no es un campo de búsqueda de la ventana.").arg(columna));
    const QString texto = QStringLiteral("normalizar(COALESCE(CAST(%1 AS TEXT),'')) LIKE normalizar(:%2) ESCAPE '\\'")
                              .arg(columna, QLatin1String(ParametroPatron));
    Parametros p;
    p.Set(QLatin1String(ParametroPatron), PatronContiene(patron));
    return CondicionSql(texto, p);
}

QString PatronContiene(const QString &texto)
{
    QString literal;
    // For example, " 50%_a " becomes "%50\%\_a%", and a blank text becomes "%%".
    for (const QChar ch : texto.trimmed()) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            literal += QLatin1Char('\\');
        literal += ch;
    }
    return QLatin1Char('%') + literal + QLatin1Char('%');
}
