/*
 * Builds the INSERT and the UPDATE of one row from a single list of columns, each marked for
 * adding, for changing or for both. The calls that fill the list return the object, so they chain.
 * The text and value methods walk that list with the same filter, which keeps a statement and its
 * values in step. Escribir picks the statement from its target and the Conexion runs it.
 */
#include "plataforma/ColumnasDeFila.h"

#include "plataforma/Errores.h"

#include <QStringList>

namespace {

const QString &identificador(const QString &nombre)
{
    // Names are joined into the SQL text, where they cannot be bound, so a bad one throws before
    // it enters the list.
    if (!EsIdentificadorSQL(nombre))
        throw ErrorVardelia(QStringLiteral("Nombre de columna no válido: %1").arg(nombre));
    return nombre;
}

} // namespace

ColumnasDeFila::ColumnasDeFila(const QString &tabla, const QString &campoClave)
    : m_tabla(identificador(tabla)), m_clave(identificador(campoClave))
{
}

ColumnasDeFila &ColumnasDeFila::agregar(const QString &columna, const QVariant &valor, Cuando cuando)
{
    m_columnas.append({identificador(columna), valor, cuando});
    return *this;
}

ColumnasDeFila &ColumnasDeFila::Valor(const QString &columna, const QVariant &valor)
{
    return agregar(columna, valor, Cuando::Siempre);
}

ColumnasDeFila &ColumnasDeFila::AlAgregar(const QString &columna, const QVariant &valor)
{
    return agregar(columna, valor, Cuando::AlAgregar);
}

ColumnasDeFila &ColumnasDeFila::AlModificar(const QString &columna, const QVariant &valor)
{
    return agregar(columna, valor, Cuando::AlModificar);
}

ColumnasDeFila &ColumnasDeFila::Registro(int idEmpresa, const QDate &hoy)
{
    // estado is listed twice, once for each kind; the filters leave one of them in each statement.
    return AlAgregar(QStringLiteral("fechaAlta"), hoy)
        .AlAgregar(QStringLiteral("idEmpresa"), idEmpresa)
        .AlAgregar(QStringLiteral("estado"), QStringLiteral("A"))
        .AlModificar(QStringLiteral("fechaMod"), hoy)
        .AlModificar(QStringLiteral("estado"), QStringLiteral("M"));
}

ColumnasDeFila &ColumnasDeFila::Donde(const QString &condicion, const Parametros &valores)
{
    // A second call replaces the condition, it does not add to it.
    m_condicion = condicion;
    m_valoresCondicion = valores;
    return *this;
}

ColumnasDeFila &ColumnasDeFila::ComoSeLeyo(const QString &condicion, const Parametros &valores)
{
    m_condicionLeida = condicion;
    m_valoresLeidos = valores;
    return *this;
}

QString ColumnasDeFila::TextoInsertar() const
{
    QStringList nombres, valores;
    bool conClave = false;
    for (const Columna &col : m_columnas) {
        if (col.cuando == Cuando::AlModificar)
            continue;
        nombres << col.nombre;
        valores << QLatin1Char(':') + col.nombre;
        conClave = conClave || col.nombre.compare(m_clave, Qt::CaseInsensitive) == 0;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_tabla, nombres.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    // Without a key value the table gives the key, and RETURNING hands it back as the row Agregar
    // reads.
    if (!conClave)
        sql += QStringLiteral(" RETURNING ") + m_clave;
    return sql;
}

Parametros ColumnasDeFila::ValoresInsertar() const
{
    Parametros p;
    for (const Columna &col : m_columnas)
        if (col.cuando != Cuando::AlModificar)
            p.Set(col.nombre, col.valor);
    return p;
}

QString ColumnasDeFila::TextoModificar(bool comoSeLeyo) const
{
    QStringList asignaciones;
    for (const Columna &col : m_columnas)
        if (col.cuando != Cuando::AlAgregar)
            asignaciones << col.nombre + QStringLiteral(" = :") + col.nombre;
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%3")
                      .arg(m_tabla, asignaciones.join(QStringLiteral(", ")), m_clave);
    // No parentheses are added around a condition, so one with OR must bring its own.
    if (!m_condicion.isEmpty())
        sql += QStringLiteral(" AND ") + m_condicion;
    if (comoSeLeyo && !m_condicionLeida.isEmpty())
        sql += QStringLiteral(" AND ") + m_condicionLeida;
    return sql;
}

Parametros ColumnasDeFila::ValoresModificar(qint64 id, bool comoSeLeyo) const
{
    // Later values replace earlier ones of the same name: a value as read needs its own name, such
    // as nombreLeido, or the new value of the column takes its place. The key goes last, so the id
    // given wins.
    Parametros p = m_valoresCondicion;
    if (comoSeLeyo)
        p.Unir(m_valoresLeidos);
    for (const Columna &col : m_columnas)
        if (col.cuando != Cuando::AlAgregar)
            p.Set(col.nombre, col.valor);
    p.Set(m_clave, id);
    return p;
}

qint64 ColumnasDeFila::Agregar(Conexion &c) const
{
    for (const Columna &col : m_columnas)
        if (col.cuando != Cuando::AlModificar && col.nombre.compare(m_clave, Qt::CaseInsensitive) == 0) {
            // With the key in the list the INSERT returns no row, so the id comes from the list.
            c.Modificar(TextoInsertar(), ValoresInsertar());
            return col.valor.toLongLong();
        }
    return c.Escalar(TextoInsertar(), ValoresInsertar()).toLongLong();
}

void ColumnasDeFila::Modificar(Conexion &c, qint64 id, const QString &mensaje) const
{
    c.ModificarUna(TextoModificar(), ValoresModificar(id), mensaje);
}

qint64 ColumnasDeFila::Escribir(Conexion &c, const GrabacionUnica::Destino &destino, const QString &mensaje) const
{
    if (destino.Nuevo())
        return Agregar(c);
    c.ModificarUna(TextoModificar(!destino.cambio), ValoresModificar(destino.id, !destino.cambio), mensaje);
    return destino.id;
}
