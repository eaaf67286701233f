#include "plataforma/FuncionesBase.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <cctype>
#include <cstring>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

std::vector<FuncionSQL> construirCatalogo()
{
    return {
        {"f_nombreMoneda", {"INTEGER"}, "VARCHAR",
         "SELECT Nombre FROM Monedas WHERE idMoneda = $1"},
        {"f_nombreProvincia", {"INTEGER"}, "VARCHAR",
         "SELECT Nombre FROM Provincias WHERE idProvincia = $1"},
        // Billable cap of instalment $2 of contract $1: the cap of the first
        // rent step covering it, else the contract's cap, 0 when none.
        {"f_getTopeFacturableAlquiler", {"INTEGER", "INTEGER"}, "BIGINT",
         "SELECT COALESCE((SELECT AJ.topeFacturable FROM AjustesDeAlquiler AJ WHERE AJ.idAlquiler = $1 "
         "AND AJ.NroMesDesde <= $2 AND AJ.NroMesHasta >= $2 ORDER BY AJ.idAjuste LIMIT 1), "
         "(SELECT A.topeFacturable FROM Alquileres A WHERE A.idAlquiler = $1), 0)"},
        // Last day of contract $1 as ISO text: its start moved forward by its
        // length in months (a day missing in the target month becomes that
        // month's last day), one day earlier. The start month and the length
        // make one month count k (year * 12 + month - 1) and the result is
        // read off k, or k - 1 when the start is the 1st. The one-row
        // derived table is DISTINCT so that the embedded engine reads it
        // once instead of copying its expressions into each reference; its
        // aliases are its own, so that lists can write the body into their
        // query (EnLaConsulta).
        {"f_getFechaFinContrato", {"INTEGER"}, "VARCHAR",
         "SELECT CAST(CASE WHEN fin.d > 1 THEN CAST(fin.k / 12 AS TEXT) || '-' || (CASE WHEN (fin.k % 12 + 1) < 10 "
         "THEN '0' ELSE '' END) || CAST((fin.k % 12 + 1) AS TEXT) || '-' || (CASE WHEN (CASE WHEN fin.d > (CASE "
         "WHEN (fin.k % 12 + 1) IN (4, 6, 9, 11) THEN 30 WHEN (fin.k % 12 + 1) = 2 THEN (CASE WHEN ((fin.k / 12) % 4 "
         "= 0 AND (fin.k / 12) % 100 <> 0) OR (fin.k / 12) % 400 = 0 THEN 29 ELSE 28 END) ELSE 31 END) THEN (CASE "
         "WHEN (fin.k % 12 + 1) IN (4, 6, 9, 11) THEN 30 WHEN (fin.k % 12 + 1) = 2 THEN (CASE WHEN ((fin.k / 12) % 4 "
         "= 0 AND (fin.k / 12) % 100 <> 0) OR (fin.k / 12) % 400 = 0 THEN 29 ELSE 28 END) ELSE 31 END) ELSE fin.d "
         "END - 1) < 10 THEN '0' ELSE '' END) || CAST((CASE WHEN fin.d > (CASE WHEN (fin.k % 12 + 1) IN (4, 6, 9, "
         "11) THEN 30 WHEN (fin.k % 12 + 1) = 2 THEN (CASE WHEN ((fin.k / 12) % 4 = 0 AND (fin.k / 12) % 100 <> 0) "
         "OR (fin.k / 12) % 400 = 0 THEN 29 ELSE 28 END) ELSE 31 END) THEN (CASE WHEN (fin.k % 12 + 1) IN (4, 6, "
         "9, 11) THEN 30 WHEN (fin.k % 12 + 1) = 2 THEN (CASE WHEN ((fin.k / 12) % 4 = 0 AND (fin.k / 12) % 100 <> "
         "0) OR (fin.k / 12) % 400 = 0 THEN 29 ELSE 28 END) ELSE 31 END) ELSE fin.d END - 1) AS TEXT) ELSE "
         "CAST((fin.k - 1) / 12 AS TEXT) || '-' || (CASE WHEN ((fin.k - 1) % 12 + 1) < 10 THEN '0' ELSE '' END) || "
         "CAST(((fin.k - 1) % 12 + 1) AS TEXT) || '-' || CAST((CASE WHEN ((fin.k - 1) % 12 + 1) IN (4, 6, 9, 11) "
         "THEN 30 WHEN ((fin.k - 1) % 12 + 1) = 2 THEN (CASE WHEN (((fin.k - 1) / 12) % 4 = 0 AND ((fin.k - 1) / 12) "
         "% 100 <> 0) OR ((fin.k - 1) / 12) % 400 = 0 THEN 29 ELSE 28 END) ELSE 31 END) AS TEXT) END AS "
         "VARCHAR(10)) FROM (SELECT DISTINCT CAST(SUBSTR(CAST(AFin.fecha AS TEXT), 1, 4) AS INTEGER) * 12 + "
         "CAST(SUBSTR(CAST(AFin.fecha AS TEXT), 6, 2) AS INTEGER) - 1 + CASE WHEN AFin.duracionContrato > 0 THEN "
         "AFin.duracionContrato ELSE 0 END AS k, CAST(SUBSTR(CAST(AFin.fecha AS TEXT), 9, 2) AS INTEGER) AS d FROM "
         "Alquileres AFin WHERE AFin.idAlquiler = $1) fin"},
        // Name of month $1 (1 January ... 12 December), empty for any other number.
        {"f_nombreMes", {"INTEGER"}, "VARCHAR",
         "SELECT CAST(CASE $1 WHEN 1 THEN 'Enero' WHEN 2 THEN 'Febrero' WHEN 3 THEN 'Marzo' WHEN 4 THEN 'Abril' "
         "WHEN 5 THEN 'Mayo' WHEN 6 THEN 'Junio' WHEN 7 THEN 'Julio' WHEN 8 THEN 'Agosto' WHEN 9 THEN 'Septiembre' "
         "WHEN 10 THEN 'Octubre' WHEN 11 THEN 'Noviembre' WHEN 12 THEN 'Diciembre' ELSE '' END AS VARCHAR(10))"},
        // Balance still owed on tenant payment $1, without late fee: the
        // balance left by its latest payment on account, else its total less
        // the amount received with it. Null for a payment that does not exist.
        {"f_saldoDeUnPagoDeAlquiler", {"INTEGER"}, "BIGINT",
         "SELECT COALESCE((SELECT PAC.saldoUnificado FROM PagosACuentaDePagoAlquiler PAC "
         "WHERE PAC.idPagoAlquiler = P.idPago ORDER BY PAC.idDetalle DESC LIMIT 1), "
         "COALESCE(P.total, 0) - COALESCE(P.aCuenta, 0)) FROM PagosAlquilerEnc P WHERE P.idPago = $1"},
        // Balance still owed on the paid payments of contract $1: the sum of
        // the balances (as above) that come to at least one cent when rounded
        // to cents; credits on other payments are not netted against them.
        {"f_saldoDeUnAlquiler", {"INTEGER"}, "BIGINT",
         "SELECT CAST(COALESCE(SUM(CASE WHEN s.saldo >= 50 THEN s.saldo ELSE 0 END), 0) AS BIGINT) FROM "
         "(SELECT COALESCE((SELECT PAC.saldoUnificado FROM PagosACuentaDePagoAlquiler PAC "
         "WHERE PAC.idPagoAlquiler = P.idPago ORDER BY PAC.idDetalle DESC LIMIT 1), "
         "COALESCE(P.total, 0) - COALESCE(P.aCuenta, 0)) AS saldo "
         "FROM PagosAlquilerEnc P WHERE P.idAlquiler = $1 AND P.pagado = 1) s"},
    };
}

// "$1" -> "?1" for SQLite.
QString cuerpoSQLite(const QString &cuerpo)
{
    QString r = cuerpo;
    static const QRegularExpression re(R"(\$(\d+))");
    r.replace(re, "?\\1");
    return r;
}

// A catalogue function on one connection: its body prepared on the first
// call and kept, so that a call costs what the same expression costs
// written into the query (a statement reset and stepped again).
struct CatalogoDeConexion;
struct FuncionPreparada {
    const FuncionSQL *funcion = nullptr;
    QByteArray sql;
    sqlite3_stmt *sentencia = nullptr;
    CatalogoDeConexion *catalogo = nullptr;
};

// The catalogue of one connection. Created when the functions are
// registered, freed by SQLite with the functions (the first function's
// destructor); its statements are finalised before the connection closes
// (LiberarDeConexion), since a statement left open keeps SQLite from
// closing it.
struct CatalogoDeConexion {
    sqlite3 *db = nullptr;
    std::vector<FuncionPreparada> funciones;
    // vardelia_huella_fila's reading of a row, by table and key.
    QHash<QByteArray, sqlite3_stmt *> filas;
    void Finalizar()
    {
        for (FuncionPreparada &f : funciones) {
            sqlite3_finalize(f.sentencia);
            f.sentencia = nullptr;
        }
        for (sqlite3_stmt *st : std::as_const(filas))
            sqlite3_finalize(st);
        filas.clear();
    }
};

// The catalogue of each open connection, by handle.
QMutex &mutexCatalogos()
{
    static QMutex m;
    return m;
}
QHash<sqlite3 *, CatalogoDeConexion *> &catalogosAbiertos()
{
    static QHash<sqlite3 *, CatalogoDeConexion *> h;
    return h;
}

// The destructor of the first function (its user data).
void liberarCatalogo(void *p)
{
    CatalogoDeConexion *cat = static_cast<FuncionPreparada *>(p)->catalogo;
    {
        QMutexLocker bloqueo(&mutexCatalogos());
        auto &abiertos = catalogosAbiertos();
        if (abiertos.value(cat->db) == cat)
            abiertos.remove(cat->db);
    }
    cat->Finalizar();
    delete cat;
}

void funcionCatalogo(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *f = static_cast<FuncionPreparada *>(sqlite3_user_data(ctx));
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    // A statement still running (a call nested in its own body) is not
    // reused: that call gets one of its own.
    sqlite3_stmt *st = f->sentencia;
    const bool propia = st != nullptr && sqlite3_stmt_busy(st);
    if (!st || propia) {
        st = nullptr;
        if (sqlite3_prepare_v3(db, f->sql.constData(), int(f->sql.size()), propia ? 0 : SQLITE_PREPARE_PERSISTENT,
                               &st, nullptr)
            != SQLITE_OK) {
            sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
            sqlite3_finalize(st);
            return;
        }
        if (!propia)
            f->sentencia = st;
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    if (propia) {
        sqlite3_finalize(st);
    } else {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
}

void cambiarCaja(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool minusculas)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(t, sqlite3_value_bytes(argv[0]));
    const QByteArray r = (minusculas ? s.toLower() : s.toUpper()).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// An identifier of the code's own: letters, digits and "_", not starting
// with a digit.
bool esIdentificador(const QByteArray &nombre)
{
    if (nombre.isEmpty() || (nombre.front() >= '0' && nombre.front() <= '9'))
        return false;
    for (const char ch : nombre)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}

// vardelia_huella_fila(tabla, clave, id): the print of the row whose column
// `clave` is `id` in `tabla`, every column's value by its kind and value, as
// the hexadecimal MD5 of them all; Null when there is no such row. The row
// is read by a statement prepared once per connection and table.
void huellaDeFilaSql(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *cat = static_cast<CatalogoDeConexion *>(sqlite3_user_data(ctx));
    const auto texto = [&](int i) {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    };
    const QByteArray tabla = argc == 3 ? texto(0) : QByteArray();
    const QByteArray clave = argc == 3 ? texto(1) : QByteArray();
    if (!esIdentificador(tabla) || !esIdentificador(clave)) {
        sqlite3_result_error(ctx, "vardelia_huella_fila: tabla o clave no válida", -1);
        return;
    }
    const QByteArray sql = "SELECT * FROM " + tabla + " WHERE " + clave + " = ?";
    sqlite3_stmt *st = cat->filas.value(sql);
    // A statement still running is not reused: this call gets one of its own.
    const bool propia = st != nullptr && sqlite3_stmt_busy(st);
    if (!st || propia) {
        st = nullptr;
        if (sqlite3_prepare_v3(cat->db, sql.constData(), int(sql.size()), propia ? 0 : SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr)
            != SQLITE_OK) {
            sqlite3_result_error(ctx, sqlite3_errmsg(cat->db), -1);
            sqlite3_finalize(st);
            return;
        }
        if (!propia)
            cat->filas.insert(sql, st);
    }
    sqlite3_bind_value(st, 1, argv[2]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        QCryptographicHash h(QCryptographicHash::Md5);
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                h.addData("n;");
                break;
            case SQLITE_INTEGER:
                h.addData("i" + QByteArray::number(sqlite3_column_int64(st, i)) + ";");
                break;
            case SQLITE_FLOAT:
                h.addData("f" + QByteArray::number(sqlite3_column_double(st, i), 'g', 17) + ";");
                break;
            default: {
                // A text or a blob, by its bytes.
                const auto *b = static_cast<const char *>(sqlite3_column_blob(st, i));
                const int n = sqlite3_column_bytes(st, i);
                h.addData("t" + QByteArray::number(n) + ":");
                h.addData(QByteArrayView(b, n));
                h.addData(";");
                break;
            }
            }
        }
        const QByteArray r = h.result().toHex();
        sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
    } else if (rc == SQLITE_DONE) {
        sqlite3_result_null(ctx);
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(cat->db), -1);
    }
    if (propia) {
        sqlite3_finalize(st);
    } else {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
}

void minusculas(sqlite3_context *ctx, int argc, sqlite3_value **argv) { cambiarCaja(ctx, argc, argv, true); }
void mayusculas(sqlite3_context *ctx, int argc, sqlite3_value **argv) { cambiarCaja(ctx, argc, argv, false); }

// The letters normalizar() changes, and what each becomes; the same pair of
// texts is SQLite's function and PostgreSQL's translate().
const QString ConAcento = QStringLiteral("ÁÀÂÄÃáàâäãÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÖÕóòôöõÚÙÛÜúùûüÑñÇç");
const QString SinAcento = QStringLiteral("aaaaaaaaaaeeeeeeeeiiiiiiiioooooooooouuuuuuuunncc");

void normalizarSql(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray r = FuncionesBase::Normalizar(QString::fromUtf8(t, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

QString cuerpoNormalizar()
{
    return QStringLiteral("SELECT translate(lower($1), '%1', '%2')").arg(ConAcento, SinAcento);
}

// ---- column rules

struct ReglaColumna {
    QByteArray columna;
    char tipo = 0; // L, I, N, D, T
    qint64 limite = 0;
};

struct ReglasTabla {
    QByteArray tabla;
    std::vector<ReglaColumna> columnas;
};

// The parsed column rules, kept per thread (connections of other threads have
// their own) by the rules' text.
const ReglasTabla &reglasDe(const QByteArray &texto)
{
    thread_local QHash<QByteArray, ReglasTabla> cache;
    auto it = cache.find(texto);
    if (it != cache.end())
        return *it;
    ReglasTabla r;
    const QList<QByteArray> partes = texto.split(';');
    r.tabla = partes.value(0);
    for (int i = 1; i < partes.size(); ++i) {
        const int dos = partes[i].lastIndexOf(':');
        ReglaColumna c;
        c.columna = partes[i].left(dos);
        const QByteArray regla = partes[i].mid(dos + 1);
        c.tipo = regla.isEmpty() ? 0 : regla[0];
        c.limite = regla.mid(1).toLongLong();
        r.columnas.push_back(c);
    }
    return *cache.insert(texto, r);
}

// Characters (not bytes) of a UTF-8 text.
qint64 caracteres(const unsigned char *t, int bytes)
{
    qint64 n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((t[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

bool dosDigitos(const QByteArray &t, int i, int maximo)
{
    if (i + 1 >= t.size() || !isdigit(static_cast<unsigned char>(t[i])) || !isdigit(static_cast<unsigned char>(t[i + 1])))
        return false;
    return (t[i] - '0') * 10 + (t[i + 1] - '0') <= maximo;
}

// "YYYY-MM-DD" that exists, then nothing or a time "[ T]HH:MM[:SS[.f...]]".
bool fechaSqlValida(const QByteArray &t)
{
    if (t.size() < 10 || !QDate::fromString(QString::fromLatin1(t.left(10)), Qt::ISODate).isValid()
        || t[4] != '-' || t[7] != '-')
        return false;
    if (t.size() == 10)
        return true;
    if ((t[10] != ' ' && t[10] != 'T') || !dosDigitos(t, 11, 23) || t.size() < 16 || t[13] != ':'
        || !dosDigitos(t, 14, 59))
        return false;
    int i = 16;
    if (i < t.size() && t[i] == ':') {
        if (!dosDigitos(t, i + 1, 59))
            return false;
        i += 3;
        if (i < t.size() && t[i] == '.') {
            ++i;
            while (i < t.size() && isdigit(static_cast<unsigned char>(t[i])))
                ++i;
        }
    }
    return i == t.size();
}

// The rule the value breaks ("largo", "rango", "tipo", "fecha"), or null.
const char *reglaRotaDelValor(const ReglaColumna &r, sqlite3_value *v)
{
    const int tipo = sqlite3_value_type(v);
    if (tipo == SQLITE_NULL)
        return nullptr;
    switch (r.tipo) {
    case 'L': {
        if (tipo == SQLITE_BLOB)
            return sqlite3_value_bytes(v) > r.limite ? "largo" : nullptr;
        const unsigned char *t = sqlite3_value_text(v);
        return caracteres(t, sqlite3_value_bytes(v)) > r.limite ? "largo" : nullptr;
    }
    case 'I': {
        if (tipo != SQLITE_INTEGER)
            return "tipo";
        if (r.limite >= 64)
            return nullptr;
        const qint64 tope = (qint64(1) << (r.limite - 1)) - 1;
        const qint64 n = sqlite3_value_int64(v);
        return (n < -tope - 1 || n > tope) ? "rango" : nullptr;
    }
    case 'N':
        return (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) ? nullptr : "tipo";
    case 'D':
    case 'T': {
        if (tipo != SQLITE_TEXT)
            return "fecha";
        const QByteArray t(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        return fechaSqlValida(t) ? nullptr : "fecha";
    }
    default:
        return nullptr;
    }
}

bool mismoValorSqlite(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_type(a);
    if (ta != sqlite3_value_type(b))
        return false;
    switch (ta) {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    default: {
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(n)) == 0;
    }
    }
}

void comprobarReglas(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool cambio)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_error(ctx, "vardelia: reglas de columnas mal formadas", -1);
        return;
    }
    const QByteArray texto(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const ReglasTabla &r = reglasDe(texto);
    const int paso = cambio ? 2 : 1;
    if (argc != 1 + paso * int(r.columnas.size())) {
        sqlite3_result_error(ctx, "vardelia: reglas de columnas mal formadas", -1);
        return;
    }
    for (size_t i = 0; i < r.columnas.size(); ++i) {
        sqlite3_value *nuevo = argv[1 + paso * int(i)];
        if (cambio && mismoValorSqlite(nuevo, argv[2 + paso * int(i)]))
            continue;
        const ReglaColumna &c = r.columnas[i];
        if (const char *rota = reglaRotaDelValor(c, nuevo)) {
            // The limit the message names: characters, bits, or the type asked for.
            QByteArray limite;
            if (c.tipo == 'L' || qstrcmp(rota, "rango") == 0)
                limite = QByteArray::number(c.limite);
            else if (qstrcmp(rota, "tipo") == 0)
                limite = c.tipo == 'I' ? QByteArray("entero") : QByteArray("número");
            const QByteArray texto = "vardelia:" + QByteArray(rota) + ':' + r.tabla + '.' + c.columna + ':' + limite;
            sqlite3_result_error(ctx, texto.constData(), int(texto.size()));
            return;
        }
    }
    sqlite3_result_null(ctx);
}

void reglasAlta(sqlite3_context *ctx, int argc, sqlite3_value **argv) { comprobarReglas(ctx, argc, argv, false); }
void reglasCambio(sqlite3_context *ctx, int argc, sqlite3_value **argv) { comprobarReglas(ctx, argc, argv, true); }

// The SQLite handle of the connection, null when it has none.
sqlite3 *manejadorSiHay(Conexion &c)
{
    const QVariant v = c.Base().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

sqlite3 *manejador(Conexion &c)
{
    sqlite3 *db = manejadorSiHay(c);
    if (!db)
        throw ErrorBaseDatos("No se pudo registrar las funciones de la base de datos.");
    return db;
}
}

namespace FuncionesBase {

const std::vector<FuncionSQL> &Catalogo()
{
    static const std::vector<FuncionSQL> catalogo = construirCatalogo();
    return catalogo;
}

QString EnLaConsulta(const QString &nombre, const QStringList &argumentos)
{
    for (const FuncionSQL &f : Catalogo()) {
        if (f.nombre != nombre)
            continue;
        if (argumentos.size() != f.argumentos.size())
            throw ErrorVardelia(QString("La función %1 lleva %2 argumentos.").arg(nombre).arg(f.argumentos.size()));
        QString cuerpo = f.cuerpo;
        // $10 before $1.
        for (qsizetype i = argumentos.size(); i >= 1; --i)
            cuerpo.replace(QStringLiteral("$%1").arg(i), QStringLiteral("(%1)").arg(argumentos.at(i - 1)));
        return QStringLiteral("(") + cuerpo + QStringLiteral(")");
    }
    throw ErrorVardelia(QString("No existe la función %1.").arg(nombre));
}

void InstalarEnConexion(Conexion &c)
{
    if (c.MotorActual() != Motor::SQLite)
        return;
    sqlite3 *db = manejador(c);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "lower", 1, flags, nullptr, minusculas, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "upper", 1, flags, nullptr, mayusculas, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "normalizar", 1, flags, nullptr, normalizarSql, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vardelia_reglas", -1, flags, nullptr, reglasAlta, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "vardelia_reglas_cambio", -1, flags, nullptr, reglasCambio, nullptr, nullptr,
                               nullptr);
    auto *cat = new CatalogoDeConexion;
    cat->db = db;
    for (const FuncionSQL &f : Catalogo())
        cat->funciones.push_back({&f, cuerpoSQLite(f.cuerpo).toUtf8(), nullptr, cat});
    {
        QMutexLocker bloqueo(&mutexCatalogos());
        catalogosAbiertos().insert(db, cat);
    }
    // The first function owns the connection's catalogue: SQLite frees it
    // when the function goes (the connection closes or it is registered
    // again), also when its registration fails.
    bool primera = true;
    for (FuncionPreparada &p : cat->funciones) {
        const QByteArray nombre = p.funcion->nombre.toUtf8();
        if (sqlite3_create_function_v2(db, nombre.constData(), int(p.funcion->argumentos.size()), SQLITE_UTF8, &p,
                                       funcionCatalogo, nullptr, nullptr, primera ? liberarCatalogo : nullptr)
            != SQLITE_OK)
            throw ErrorBaseDatos(QString("No se pudo registrar la función %1.").arg(p.funcion->nombre),
                                 QString::fromUtf8(sqlite3_errmsg(db)));
        primera = false;
    }
    // The reading of a row's print keeps its statements in the catalogue too.
    if (sqlite3_create_function_v2(db, "vardelia_huella_fila", 3, SQLITE_UTF8, cat, huellaDeFilaSql, nullptr, nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw ErrorBaseDatos(QStringLiteral("No se pudo registrar la función vardelia_huella_fila."),
                             QString::fromUtf8(sqlite3_errmsg(db)));
}

void LiberarDeConexion(Conexion &c)
{
    if (c.MotorActual() != Motor::SQLite || !c.Base().isOpen())
        return;
    sqlite3 *db = manejadorSiHay(c);
    QMutexLocker bloqueo(&mutexCatalogos());
    if (CatalogoDeConexion *cat = catalogosAbiertos().value(db))
        cat->Finalizar();
}

namespace {
bool funcionAlDia(Conexion &c, const FuncionSQL &f)
{
    const QVariant actual = c.Escalar("SELECT p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                      "WHERE n.nspname = current_schema() AND p.proname = :nombre",
                                      {{"nombre", f.nombre.toLower()}});
    return !actual.isNull() && actual.toString().trimmed() == f.cuerpo.trimmed();
}
}

bool ServidorAlDia(Conexion &c)
{
    if (c.MotorActual() != Motor::PostgreSQL)
        return true;
    // Every start asks: the bodies of all the functions in one read.
    std::vector<FuncionSQL> funciones = Catalogo();
    funciones.push_back({QStringLiteral("normalizar"), {}, {}, cuerpoNormalizar()});
    Parametros p;
    QStringList marcas;
    for (size_t i = 0; i < funciones.size(); ++i) {
        marcas << QStringLiteral(":f%1").arg(i);
        p.Set(QStringLiteral("f%1").arg(i), funciones[i].nombre.toLower());
    }
    QHash<QString, QStringList> cuerpos;
    QSqlQuery q = c.Ejecutar("SELECT p.proname, p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                             "WHERE n.nspname = current_schema() AND p.proname IN (" + marcas.join(", ") + ")",
                             p);
    while (q.next())
        cuerpos[q.value(0).toString()] << q.value(1).toString().trimmed();
    for (const FuncionSQL &f : funciones)
        if (!cuerpos.value(f.nombre.toLower()).contains(f.cuerpo.trimmed()))
            return false;
    return true;
}

QString Normalizar(const QString &texto)
{
    QString r = texto;
    for (QChar &ch : r) {
        const qsizetype i = ConAcento.indexOf(ch);
        if (i >= 0)
            ch = SinAcento.at(i);
    }
    return r.toLower();
}

void InstalarEnServidor(Conexion &c)
{
    if (c.MotorActual() != Motor::PostgreSQL)
        return;
    if (!funcionAlDia(c, {QStringLiteral("normalizar"), {}, {}, cuerpoNormalizar()}))
        c.EjecutarGuion(QStringLiteral("CREATE OR REPLACE FUNCTION normalizar(TEXT) RETURNS TEXT AS $cuerpo$\n%1\n"
                                       "$cuerpo$ LANGUAGE SQL IMMUTABLE STRICT;")
                            .arg(cuerpoNormalizar()));
    for (const FuncionSQL &f : Catalogo()) {
        const QString firma = f.argumentos.join(", ");
        if (funcionAlDia(c, f))
            continue;
        c.EjecutarGuion(QString("CREATE OR REPLACE FUNCTION %1(%2) RETURNS %3 AS $cuerpo$\n%4\n$cuerpo$ "
                                "LANGUAGE SQL STABLE;")
                            .arg(f.nombre, firma, f.tipoResultado, f.cuerpo.trimmed()));
    }
}
}
