#pragma once
#include "plataforma/Conexion.h"

#include <QString>
#include <QStringList>

// A condition that narrows a list's query: SQL text written by code, with
// named parameters, and the values bound to them. Text typed by the user
// only ever travels as a bound value, never inside the SQL text.
struct CondicionSql {
    CondicionSql() = default;
    explicit CondicionSql(const QString &texto, const Parametros &parametros = {})
        : texto(texto), parametros(parametros) {}

    QString texto;
    Parametros parametros;

    // "(0=0)": lets every row through.
    static CondicionSql Neutra();
    bool EsNeutra() const { return texto == QStringLiteral("(0=0)"); }
};

// The marker that list queries carry in their WHERE clause where the search
// condition goes.
inline constexpr const char *MarcadorFiltroBusqueda = "__FILTRO_DE_BUSQUEDA__";

// The query with every occurrence of the marker (compared without regard to
// case) replaced by the condition's text. The condition's parameters are
// named once and bound once, so repeating the marker repeats the names.
QString ReemplazarMarcador(const QString &sql, const QString &condicion,
                           const QString &marcador = QLatin1String(MarcadorFiltroBusqueda));

// Name of the bound parameter that carries the search pattern.
inline constexpr const char *ParametroPatron = "f_patron";

// The search condition on one column:
//   normalizar(COALESCE(CAST(<columna> AS TEXT),'')) LIKE normalizar(:f_patron) ESCAPE '\'
// with :f_patron = PatronContiene(pattern). Case and accents are ignored on
// both engines ("perez" finds "Pérez"); an empty pattern matches every row,
// Null values included; "%", "_" and "\" typed in the pattern are searched
// for as they are.
//
// The column expression must be one of `permitidas` (the window's own search
// columns, compared exactly): anything else raises ErrorVardelia. An empty
// column (nothing chosen) gives the neutral condition.
CondicionSql CondicionBusqueda(const QString &columna, const QString &patron, const QStringList &permitidas);

// The LIKE pattern (escape character "\") that finds a typed text anywhere:
// "%" + the text without blanks around it, its "%", "_" and "\" escaped, + "%".
QString PatronContiene(const QString &texto);
