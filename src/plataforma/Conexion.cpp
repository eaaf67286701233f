/*
 * Runs SQL on SQLite or PostgreSQL through Qt, with named parameters, nested transactions and
 * recovery from an ended server session. Conexion::Ejecutar notes whether a statement writes,
 * makes sure of the session, has PrepararNombrados turn :name into ? and binds the values by
 * position. Failures go to lanzar, which sorts them into kinds of error. Transactions share one
 * counter per connection: the outermost sends BEGIN and COMMIT, and an inner failure dooms the
 * whole. A TransaccionRetenida waits in a per-thread chain and opens its transaction at the first
 * write or transaction.
 */
#include "plataforma/Conexion.h"

#include "plataforma/Errores.h"
#include "plataforma/FuncionesBase.h"
#include "plataforma/Importe.h"
#include "plataforma/SentenciasParaPruebas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>
#include <poll.h>
#include <algorithm>
#include <mutex>
#include <utility>

// ---------------------------------------------------------------- Parametros

Parametros::Parametros(std::initializer_list<std::pair<QString, QVariant>> valores)
{
    for (const auto &v : valores)
        Set(v.first, v.second);
}

namespace {
// Values beyond which the names are looked up by their positions.
constexpr int ParametrosSinPosiciones = 16;

// `nombre` in lower case when it is plain ASCII; null otherwise.
QString claveDePosicion(const QString &nombre)
{
    // Only A to Z are folded, by hand. A name with any other alphabet gives null, which tells the
    // callers to use the slower comparison of QString.
    QString clave(nombre.size(), Qt::Uninitialized);
    for (int i = 0; i < nombre.size(); ++i) {
        const char16_t ch = nombre[i].unicode();
        if (ch >= 0x80)
            return {};
        clave[i] = QChar(ch >= 'A' && ch <= 'Z' ? char16_t(ch + ('a' - 'A')) : ch);
    }
    return clave;
}
}

int Parametros::indice(const QString &nombre) const
{
    // A name outside ASCII falls through to the scan even when positions exist, because Qt's case
    // folding may still match it to a stored ASCII name.
    if (m_conPosiciones) {
        const QString clave = claveDePosicion(nombre);
        if (!clave.isNull())
            return m_posiciones.value(clave, -1);
    }
    for (int i = 0; i < m_valores.size(); ++i)
        if (m_valores[i].first.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Parametros &Parametros::Set(const QString &nombre, const QVariant &valor)
{
    // The colon is dropped, so ":id" and "id" set the same value. A name already present keeps its
    // place and its spelling and only its value changes, so names stay unique without regard to
    // case.
    QString n = nombre.startsWith(':') ? nombre.mid(1) : nombre;
    const int i = indice(n);
    if (i >= 0) {
        m_valores[i].second = valor;
        return *this;
    }
    m_valores.append({n, valor});
    if (m_conPosiciones) {
        const QString clave = claveDePosicion(n);
        // One name outside ASCII ends the use of positions for this object: the list is already
        // past 17 values, the one size at which they are built.
        if (clave.isNull()) {
            m_conPosiciones = false;
            m_posiciones.clear();
        } else {
            m_posiciones.insert(clave, int(m_valores.size()) - 1);
        }
    } else if (m_valores.size() == ParametrosSinPosiciones + 1) {
        // Reached once, when the 17th value arrives. The positions are built aside and stored only
        // if all the names are ASCII; otherwise the object goes on scanning its list.
        QHash<QString, int> posiciones;
        for (int k = 0; k < m_valores.size(); ++k) {
            const QString clave = claveDePosicion(m_valores[k].first);
            if (clave.isNull())
                return *this;
            posiciones.insert(clave, k);
        }
        m_posiciones = std::move(posiciones);
        m_conPosiciones = true;
    }
    return *this;
}

bool Parametros::Tiene(const QString &nombre) const { return indice(nombre) >= 0; }

QVariant Parametros::Valor(const QString &nombre) const
{
    const int i = indice(nombre);
    return i >= 0 ? m_valores[i].second : QVariant();
}

QStringList Parametros::Nombres() const
{
    QStringList r;
    for (const auto &v : m_valores)
        r << v.first;
    return r;
}

// A name present on both sides ends with the value of the other set.
void Parametros::Unir(const Parametros &otros)
{
    for (const auto &v : otros.m_valores)
        Set(v.first, v.second);
}

QVariant IdONulo(int id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

QVariant FechaONulo(const QDate &fecha)
{
    return fecha.isValid() ? QVariant(fecha) : QVariant();
}

// ------------------------------------------------------- PrepararNombrados

namespace {
// The tag of a PostgreSQL dollar quote starting at `i` ("$$" or "$etiqueta$"),
// or the empty text when there is none there.
QString etiquetaDolar(const QString &sql, int i)
{
    const int n = sql.size();
    // A "$" right after a letter, digit or underscore belongs to an identifier and opens no quote.
    // "$1" gives no tag either, since a tag cannot begin with a digit.
    if (sql[i] != '$' || (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_')))
        return {};
    int j = i + 1;
    if (j < n && (sql[j].isLetter() || sql[j] == '_')) {
        while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_'))
            ++j;
    }
    if (j < n && sql[j] == '$')
        return sql.mid(i, j - i + 1);
    return {};
}
}

// Walks the text once, copying comments, literals, quoted names and dollar quotes untouched, so a
// colon inside them is not taken for a parameter. Example: "a = :x AND b = :x::int" becomes "a = ?
// AND b = ?::int" with the names x, x. A repeated name is listed once per appearance, because the
// values are bound by position.
SentenciaPreparada PrepararNombrados(const QString &sql)
{
    SentenciaPreparada r;
    r.sql.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    bool terminada = false; // a ";" was seen outside quotes and comments
    auto esInicio = [](QChar c) { return c.isLetter() || c == '_'; };
    auto esParte = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
    // Copies sql[i, fin) through unchanged and moves past it.
    auto copiar = [&](int fin) {
        r.sql += QStringView(sql).mid(i, fin - i);
        i = fin;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') { // line comment
            // The line break itself is left for the blank case below. A comment, quote or dollar
            // quote that is never closed runs to the end of the text.
            const int fin = sql.indexOf('\n', i);
            copiar(fin < 0 ? n : fin);
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') { // block comment
            const int fin = sql.indexOf(QLatin1String("*/"), i + 2);
            copiar(fin < 0 ? n : fin + 2);
            continue;
        }
        if (c.isSpace()) {
            r.sql += c;
            ++i;
            continue;
        }
        // "SELECT 1; -- done" is still one statement, while "SELECT 1; SELECT 2" is flagged here
        // at the second SELECT. The text is copied in full either way; Ejecutar does the refusing.
        if (terminada) // anything but blanks and comments after the ";"
            r.variasSentencias = true;
        if (c == ';') {
            terminada = true;
            r.sql += c;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') { // literal or quoted identifier: copy through
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // Two quotes together stand for one inside the literal, so 'it''s :x' is
                    // skipped whole.
                    if (j + 1 < n && sql[j + 1] == c) { // doubled quote
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            copiar(j);
            continue;
        }
        if (c == '$') {
            const QString etiqueta = etiquetaDolar(sql, i);
            if (!etiqueta.isEmpty()) {
                const int fin = sql.indexOf(etiqueta, i + etiqueta.size());
                copiar(fin < 0 ? n : fin + etiqueta.size());
                continue;
            }
        }
        if (c == ':') {
            // Both colons are taken at once; otherwise the second one would start a parameter and
            // "::int" would be read as :int.
            if (i + 1 < n && sql[i + 1] == ':') { // cast "::"
                r.sql += "::";
                i += 2;
                continue;
            }
            if (i + 1 < n && esInicio(sql[i + 1])) {
                int j = i + 1;
                while (j < n && esParte(sql[j]))
                    ++j;
                r.parametros << sql.mid(i + 1, j - i - 1);
                r.sql += '?';
                i = j;
                continue;
            }
        }
        r.sql += c;
        ++i;
    }
    return r;
}

bool EsIdentificadorSQL(const QString &nombre)
{
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
    return re.match(nombre).hasMatch();
}

// ------------------------------------------------------------------ Conexion

Conexion::Conexion(const QString &nombre)
    : m_nombre(nombre + "#" + QUuid::createUuid().toString(QUuid::Id128))
{
}

Conexion::~Conexion()
{
    Cerrar();
}

// ------------------------------------------------------------------ session news

struct Conexion::Escucha::Oyentes {
    quint64 proximo = 1;
    std::vector<std::pair<quint64, std::function<void(EstadoSesion)>>> lista;
};

Conexion::Escucha::~Escucha()
{
    // The connection owns the list and a subscription only points weakly to it, so a subscription
    // that outlives its connection finds nothing to lock and does nothing.
    if (const auto oyentes = m_oyentes.lock())
        std::erase_if(oyentes->lista, [this](const auto &o) { return o.first == m_id; });
}

Conexion::Escucha::Escucha(Escucha &&otra) noexcept : m_oyentes(std::move(otra.m_oyentes)), m_id(otra.m_id)
{
    // The moved-from object must not unsubscribe in its destructor. Numbers start at 1, so 0
    // matches no listener.
    otra.m_oyentes.reset();
    otra.m_id = 0;
}

Conexion::Escucha &Conexion::Escucha::operator=(Escucha &&otra) noexcept
{
    if (this != &otra) {
        // The old subscription passes to a local whose destructor removes it at the end of this
        // block.
        Escucha vieja(std::move(*this));
        m_oyentes = std::move(otra.m_oyentes);
        m_id = otra.m_id;
        otra.m_oyentes.reset();
        otra.m_id = 0;
    }
    return *this;
}

Conexion::Escucha Conexion::EscucharSesion(std::function<void(EstadoSesion)> f)
{
    if (!m_oyentes)
        m_oyentes = std::make_shared<Escucha::Oyentes>();
    Escucha e;
    e.m_oyentes = m_oyentes;
    // Numbers are not reused within a connection, so a subscription cannot remove a listener that
    // came later.
    e.m_id = m_oyentes->proximo++;
    m_oyentes->lista.emplace_back(e.m_id, std::move(f));
    return e;
}

void Conexion::avisarSesion(EstadoSesion estado)
{
    if (m_alCambiarSesion)
        m_alCambiarSesion(estado);
    if (!m_oyentes)
        return;
    // A listener may stop listening (or start) while it is told: each one
    // still there is told once.
    const auto oyentes = m_oyentes;
    // Numbers are noted first and looked up again one by one, since a call may change the list and
    // invalidate its iterators. A listener added during the round is not in the notes and waits
    // for the next news.
    std::vector<quint64> ids;
    for (const auto &o : oyentes->lista)
        ids.push_back(o.first);
    for (const quint64 id : ids) {
        const auto it = std::find_if(oyentes->lista.begin(), oyentes->lista.end(),
                                     [id](const auto &o) { return o.first == id; });
        if (it == oyentes->lista.end())
            continue;
        // The function is copied out because the listener may remove its own entry while it is
        // running.
        const auto f = it->second;
        f(estado);
    }
}

// The function returned holds copies of the connection's data, or the shared flag of the simulated
// failure, and never the Conexion itself. It can therefore be called after the connection has been
// closed or destroyed.
std::function<bool(int)> Conexion::PruebaDeAdmision() const
{
    if (m_motor != Motor::PostgreSQL || !QSqlDatabase::contains(m_nombre))
        return [caida = m_caidaSimulada](int) { return !caida->load(); };
    const QSqlDatabase db = Base();
    const QString servidor = db.hostName();
    const int puerto = PuertoPostgresEfectivo(db.port() > 0 ? db.port() : 0);
    const QString base = db.databaseName();
    const QString usuario = db.userName();
    const QString clave = db.password();
    return [=](int esperaMs) { return ServidorAdmiteSesion(servidor, puerto, base, usuario, clave, esperaMs); };
}

QSqlDatabase Conexion::Base() const
{
    // The false keeps Qt from reopening a closed connection on its own. Reopening belongs to
    // asegurarSesion, which also restores the session's settings and tells the listeners.
    return QSqlDatabase::database(m_nombre, false);
}

bool Conexion::Conectada() const
{
    // On PostgreSQL a connection opened once still counts after its session ended, until Cerrar.
    // Without that, asegurarSesion would report that there is no connection instead of opening a
    // new session.
    return QSqlDatabase::contains(m_nombre) && (Base().isOpen() || (m_abierta && m_motor == Motor::PostgreSQL));
}

bool Conexion::sesionTerminada() const
{
    if (m_motor != Motor::PostgreSQL || !QSqlDatabase::contains(m_nombre))
        return false;
    const QSqlDatabase db = Base();
    // The driver closes itself when a statement finds the session gone.
    if (!db.isOpen() || !db.driver())
        return m_abierta;
    const QVariant h = db.driver()->handle();
    // The handle is a QVariant around a raw pointer, so its type name is checked before the cast.
    // With another type the question cannot be asked, and the session is taken as alive.
    if (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)
        return false;
    PGconn *pg = *static_cast<PGconn *const *>(h.data());
    if (!pg)
        return true;
    if (PQstatus(pg) == CONNECTION_BAD)
        return true;
    // What the server sent while the desk was idle (its last message, then
    // the end of the connection) is read without waiting: the client library
    // then knows the session is over. A few reads at most: a connection that
    // still has rows coming stays readable.
    for (int lectura = 0; lectura < 4 && PQstatus(pg) != CONNECTION_BAD; ++lectura) {
        // A timeout of 0 makes poll return at once, so this check does not hold up the statement
        // that is about to go out.
        pollfd p{PQsocket(pg), POLLIN, 0};
        if (p.fd < 0 || ::poll(&p, 1, 0) <= 0 || !PQconsumeInput(pg))
            break;
    }
    return PQstatus(pg) == CONNECTION_BAD;
}

bool Conexion::sesionTerminadaPor(const QSqlError &e) const
{
    if (m_motor != Motor::PostgreSQL)
        return false;
    // The server's last word before it closes the session (an administrator,
    // a shutdown, a restart) or a broken connection: said before the end of
    // the connection itself may have been read.
    const QString estado = e.nativeErrorCode();
    if (estado == QLatin1String("57P01") || estado == QLatin1String("57P02") || estado == QLatin1String("57P03")
        || estado.startsWith(QLatin1String("08")))
        return true;
    return sesionTerminada();
}

void Conexion::notarSesionPerdida()
{
    // The loss is announced once; the flag stays up until a session is restored or the connection
    // is closed.
    if (m_sesionPerdida)
        return;
    m_sesionPerdida = true;
    avisarSesion(EstadoSesion::Perdida);
}

void Conexion::SimularServidorCaidoParaPruebas(bool caido)
{
    m_caidaSimulada->store(caido);
}

namespace {
thread_local VistaDeSentencia t_vistaDeSentencia;
// The innermost keyed save's held transaction of this thread, and the
// statements that write sent on this thread.
thread_local TransaccionRetenida *t_retenida = nullptr;
// A running count that is never reset: each TransaccionRetenida notes its value at the start and
// compares later.
thread_local qint64 t_escrituras = 0;

void antesDeLaSentencia(Conexion &c, const QString &sql)
{
    if (t_vistaDeSentencia)
        t_vistaDeSentencia(c, sql);
}
} // namespace

VistaDeSentencia AntesDeCadaSentenciaParaPruebas(VistaDeSentencia f)
{
    // The previous observer is returned so that a test can put it back. It is kept per thread and
    // does not see statements of other threads.
    return std::exchange(t_vistaDeSentencia, std::move(f));
}

// Called before a statement goes out. Outside a transaction it replaces an ended PostgreSQL
// session with a new one, and the statement then runs as if nothing had happened. Inside a
// transaction, or while something is retained on the session, it fails instead, because a new
// session would lack the earlier part of the work. For SQLite it only plays out the simulated
// failure.
void Conexion::asegurarSesion()
{
    if (!Conectada())
        throw ErrorBaseDatos("No hay conexión con la base de datos.");
    if (m_motor != Motor::PostgreSQL) {
        // The embedded database standing for a server that went away.
        if (m_caidaSimulada->load()) {
            if (!m_sesionPerdida) {
                // A session that ends takes its open transaction with it.
                if (m_nivel > 0) {
                    // The embedded database is still open in the simulation, so its transaction
                    // has to be rolled back by hand to match what a real server would do.
                    QSqlQuery q(Base());
                    enviar(q, QStringLiteral("ROLLBACK"));
                }
                m_detallePerdida = QStringLiteral("El servidor cerró la sesión de este puesto.");
                notarSesionPerdida();
            }
            fallar(ErrorConexionPerdida(m_detallePerdida));
        }
        // The simulated failure has been switched off: the first statement after it plays the part
        // of the reconnection.
        if (m_sesionPerdida) {
            m_sesionPerdida = false;
            avisarSesion(EstadoSesion::Restablecida);
        }
        return;
    }
    const bool fija = m_nivel > 0 || m_retenciones > 0;
    if (!m_sesionPerdida) {
        // Inside a transaction the statement itself finds a session that ended.
        if (fija || !sesionTerminada())
            return;
        m_detallePerdida = QStringLiteral("El servidor cerró la sesión de este puesto.");
        notarSesionPerdida();
    }
    // What the ended session held (its transaction, a session lock) is gone:
    // the work that relied on it fails whole.
    if (fija)
        fallar(ErrorConexionPerdida(m_detallePerdida));
    QSqlDatabase db = Base();
    // The same Qt connection is closed and opened again, so its host, database, user and options
    // are kept and need not be given anew.
    db.close();
    if (!db.open()) {
        const QSqlError e = db.lastError();
        QString detalle = e.databaseText().trimmed();
        if (detalle.isEmpty())
            detalle = e.text().trimmed();
        throw ErrorConexionPerdida(detalle);
    }
    // The flag goes down before the settings are sent, so that a session lost again at that point
    // is announced again. The listeners come last: by then the session is configured, and a
    // statement sent from one of them does not start another reopening.
    m_sesionPerdida = false;
    configurarSesionPostgres();
    avisarSesion(EstadoSesion::Restablecida);
}

namespace {
// What a column rule refused, in one text for both engines: PostgreSQL gives
// its SQLSTATE, SQLite the text raised by the column checks of Migraciones
// ("vardelia:<regla>:<tabla.columna>:<límite>").
struct ReglaRota {
    QString mensaje;
    QString detalle;
};

QString mensajeDeRegla(const QString &regla)
{
    if (regla == QLatin1String("largo"))
        return QStringLiteral("Un texto es más largo de lo que admite su campo.");
    if (regla == QLatin1String("rango"))
        return QStringLiteral("Un número está fuera del rango que admite su campo.");
    if (regla == QLatin1String("tipo"))
        return QStringLiteral("Un dato no es del tipo que admite su campo.");
    if (regla == QLatin1String("fecha"))
        return QStringLiteral("Una fecha u hora no es válida.");
    return {};
}

ReglaRota reglaRotaDelError(const QSqlError &e, Motor motor, const QString &detalle)
{
    // A state outside this list leaves the rule empty and so the message empty, which lanzar takes
    // as "no column rule" and goes on to its general error.
    if (motor == Motor::PostgreSQL) {
        const QString estado = e.nativeErrorCode();
        QString regla;
        if (estado == QLatin1String("22001"))
            regla = QStringLiteral("largo");
        else if (estado == QLatin1String("22003"))
            regla = QStringLiteral("rango");
        else if (estado == QLatin1String("22P02"))
            regla = QStringLiteral("tipo");
        else if (estado == QLatin1String("22007") || estado == QLatin1String("22008"))
            regla = QStringLiteral("fecha");
        return {mensajeDeRegla(regla), detalle};
    }
    // Example: "vardelia:largo:Barrios.nombre:40" gives the general message for "largo" and the
    // detail "Barrios.nombre admite hasta 40 caracteres."
    static const QRegularExpression marca(QStringLiteral(R"(vardelia:(\w+):([\w.]+):(\w*))"));
    const QRegularExpressionMatch m = marca.match(e.databaseText());
    if (!m.hasMatch())
        return {};
    const QString regla = m.captured(1);
    const QString columna = m.captured(2);
    const QString limite = m.captured(3);
    QString texto;
    if (regla == QLatin1String("largo"))
        texto = QStringLiteral("%1 admite hasta %2 caracteres.").arg(columna, limite);
    else if (regla == QLatin1String("rango"))
        texto = QStringLiteral("%1 admite un número entero de %2 bits.").arg(columna, limite);
    else if (regla == QLatin1String("tipo"))
        texto = QStringLiteral("%1 admite datos de tipo %2.").arg(columna, limite);
    else
        texto = QStringLiteral("%1 admite una fecha u hora válida.").arg(columna);
    return {mensajeDeRegla(regla), texto};
}

bool esClaveForanea(const QSqlError &e, Motor motor)
{
    // PostgreSQL is told by its SQLSTATE, which does not depend on the server's language; for
    // SQLite the fixed English text of the engine is matched.
    if (motor == Motor::PostgreSQL)
        return e.nativeErrorCode() == QLatin1String("23503");
    return e.databaseText().contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive);
}

bool esClaveDuplicada(const QSqlError &e, Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return e.nativeErrorCode() == QLatin1String("23505");
    return e.databaseText().contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

bool tieneNul(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString && v.toString().contains(QChar(0));
}
}

// Sorts a failed statement from the most telling cause to the least: the session ended, a foreign
// key, a duplicate key, a column rule, and then the caller's own message. The session goes first
// because its loss changes the state of the connection and not just the text of the error.
void Conexion::lanzar(const QString &accion, const QSqlError &e, const QString &sql)
{
    QString detalle = e.databaseText().trimmed();
    if (detalle.isEmpty())
        detalle = e.text().trimmed();
    // The driver's text goes in front unless the detail already includes it, as QSqlError::text()
    // may.
    if (!e.driverText().isEmpty() && !detalle.contains(e.driverText()))
        detalle = e.driverText() + ": " + detalle;
    Q_UNUSED(sql)
    if (sesionTerminadaPor(e)) {
        // Kept because later statements of the same transaction fail in asegurarSesion without
        // reaching the server, and they repeat this detail.
        m_detallePerdida = detalle;
        notarSesionPerdida();
        fallar(ErrorConexionPerdida(detalle));
    }
    if (esClaveForanea(e, m_motor))
        fallar(ErrorClaveForanea(accion, detalle));
    if (esClaveDuplicada(e, m_motor))
        fallar(ErrorClaveDuplicada(accion, detalle));
    const ReglaRota regla = reglaRotaDelError(e, m_motor, detalle);
    if (!regla.mensaje.isEmpty())
        fallar(ErrorBaseDatos(regla.mensaje, regla.detalle));
    fallar(ErrorBaseDatos(accion, detalle));
}

namespace {
// Qt's SQL module sets up its table of drivers at the first connection
// added, and registers the table's clean-up at the end of the application
// behind a flag it does not guard: two threads adding their first
// connections at the same moment may both register it, and the clean-up
// then registers itself again every time it runs, so that the application
// object is never done being destroyed (the program hangs at exit). The
// table is set up once, by one thread, before any connection is added.
void prepararControladoresSQL()
{
    // call_once makes other threads wait until the table is ready, so none goes on to addDatabase
    // before that.
    static std::once_flag una;
    std::call_once(una, [] { QSqlDatabase::drivers(); });
}
}

void Conexion::Abrir(const PerfilConexion &perfil, const QString &usuario, const QString &clave)
{
    // An object can be opened again with another profile: what the earlier connection held is
    // dropped first.
    Cerrar();
    prepararControladoresSQL();
    m_perfil = perfil;
    m_motor = perfil.motor;
    if (perfil.motor == Motor::SQLite) {
        if (perfil.baseDatos.isEmpty())
            throw ErrorBaseDatos(QString("El alias \"%1\" no indica el archivo de la base de datos.").arg(perfil.nombre));
        const bool existe = QFileInfo::exists(perfil.baseDatos);
        // Opening a missing file would make SQLite create an empty database, so a wrong path in an
        // alias is reported here instead.
        if (!existe && !perfil.crearSiFalta)
            throw ErrorBaseDatos(QString("No se encuentra la base de datos \"%1\".").arg(perfil.baseDatos));
        if (!existe)
            QDir().mkpath(QFileInfo(perfil.baseDatos).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_nombre);
        db.setDatabaseName(perfil.baseDatos);
        db.setConnectOptions(existe ? "QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI" : "QSQLITE_BUSY_TIMEOUT=5000");
        // mode=rw forbids creating the file, which covers its being deleted between the check and
        // the opening. The path becomes a URI with its slashes kept: "/datos/a b.db" gives
        // "file:/datos/a%20b.db?mode=rw".
        if (existe)
            db.setDatabaseName("file:" + QUrl::toPercentEncoding(QFileInfo(perfil.baseDatos).absoluteFilePath(), "/") + "?mode=rw");
        if (!db.open()) {
            // The error is copied and the handle emptied before removeDatabase, because Qt
            // requires that no QSqlDatabase of that name is still in use.
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            lanzar(QString("No se pudo abrir la base de datos \"%1\".").arg(perfil.baseDatos), e);
        }
        m_abierta = true;
        configurarSQLite();
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", m_nombre);
        db.setDatabaseName(perfil.baseDatos);
        db.setHostName(perfil.servidor);
        if (perfil.puerto > 0)
            db.setPort(perfil.puerto);
        // The account given by the caller wins; the profile's user serves when it is empty.
        db.setUserName(usuario.isEmpty() ? perfil.usuario : usuario);
        db.setPassword(clave);
        db.setConnectOptions("connect_timeout=5;application_name=Vardelia");
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            QString detalle = e.databaseText().trimmed();
            if (detalle.isEmpty())
                detalle = e.text().trimmed();
            // The connection is already removed here, so the diagnosis receives the same server,
            // port, database and account as plain values.
            const CausaConexion causa = DiagnosticarConexionPostgres(
                perfil.servidor, perfil.puerto, perfil.baseDatos, usuario.isEmpty() ? perfil.usuario : usuario, clave);
            throw ErrorConexionServidor(
                QString("No se pudo conectar con el servidor de base de datos \"%1\".").arg(perfil.servidor), detalle,
                causa);
        }
        m_abierta = true;
        configurarSesionPostgres();
    }
    FuncionesBase::InstalarEnConexion(*this);
}

void Conexion::configurarSesionPostgres()
{
    // The session's settings in one round trip. The planner's run-time
    // compilation (JIT, on by default since server 12) is turned off: it
    // pays only on long analytical queries, and a list over many rows whose
    // estimate crosses its threshold spent seconds compiling before it read
    // a row. Servers before 11 do not have it.
    QSqlQuery q(Base());
    // The third argument false makes each setting last for the session and not just the
    // transaction. A new session starts without them, which is why this runs after each reopening
    // as well as in Abrir. On a server below 110000 the CASE gives null and jit is left alone.
    if (!enviar(q, QStringLiteral("SELECT set_config('client_encoding', 'UTF8', false), "
                                  "set_config('datestyle', 'ISO, YMD', false), "
                                  "CASE WHEN current_setting('server_version_num')::INTEGER >= 110000 "
                                  "THEN set_config('jit', 'off', false) END")))
        lanzar(QStringLiteral("No se pudo configurar la sesión del servidor."), q.lastError());
}

void Conexion::configurarSQLite()
{
    QSqlQuery q(Base());
    // Switching a new file to WAL needs it alone for a moment: two programs
    // creating the database at once may find it busy, and SQLite does not
    // always wait for that. Try again for a while before giving up.
    QElapsedTimer espera;
    espera.start();
    for (int intento = 1;; ++intento) {
        if (enviar(q, QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
            && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
            break;
        const QSqlError e = q.lastError();
        q.finish();
        // No error but another mode counts as busy too. SQLite's codes 5 and 6 are "busy" and
        // "locked"; the texts are compared as well in case the code does not say so.
        const bool ocupada = e.type() == QSqlError::NoError || e.nativeErrorCode() == QLatin1String("5")
                             || e.nativeErrorCode() == QLatin1String("6")
                             || e.databaseText().contains(QLatin1String("locked"), Qt::CaseInsensitive)
                             || e.databaseText().contains(QLatin1String("busy"), Qt::CaseInsensitive);
        if (!ocupada)
            lanzar(e.nativeErrorCode() == QLatin1String("26")
                       ? QString("El archivo \"%1\" no es una base de datos válida.").arg(m_perfil.baseDatos)
                       : QStringLiteral("No se pudo configurar la base de datos."),
                   e);
        if (espera.elapsed() > 10000)
            lanzar("No se pudo configurar la base de datos.",
                   e.type() == QSqlError::NoError ? QSqlError({}, QStringLiteral("database is locked")) : e);
        // The pause grows by 10 ms per attempt, 10, 20, 30, up to 200 ms from the 20th on. The
        // loop ends by success, by an error of another kind, or after more than 10 seconds.
        QThread::msleep(std::min(200, 10 * intento));
    }
    q.finish();
    // SQLite keeps foreign_keys per connection and ignores the change inside a transaction, so it
    // is set at each opening, before any work begins.
    for (const char *pragma : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        if (!enviar(q, QString::fromLatin1(pragma)))
            lanzar("No se pudo configurar la base de datos.", q.lastError());
    }
    // An empty file that is not a database would only fail later: check now.
    if (!enviar(q, QStringLiteral("SELECT count(*) FROM sqlite_master")))
        lanzar(QString("El archivo \"%1\" no es una base de datos válida.").arg(m_perfil.baseDatos), q.lastError());
}

void Conexion::Cerrar()
{
    if (QSqlDatabase::contains(m_nombre)) {
        {
            // The inner block ends the life of this handle before removeDatabase. The functions
            // are released while the database is still open, as they are tied to its handle.
            QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
            if (db.isOpen()) {
                FuncionesBase::LiberarDeConexion(*this);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    // An open transaction is forgotten together with its hooks, which are dropped without being
    // run. The ones in m_siempreAlRevertir stay for the next opening.
    m_abierta = false;
    m_nivel = 0;
    m_condenada = false;
    m_sesionPerdida = false;
    m_retenciones = 0;
    m_alConfirmar.clear();
    m_alRevertir.clear();
}

QVariant Conexion::ValorParaBase(const QVariant &v)
{
    // A typed null keeps its type; an invalid value becomes a plain null.
    if (!v.isValid() || v.isNull())
        return v.isValid() ? v : QVariant();
    // Both engines receive the same plain forms: 1 or 0 for a bool, the raw number of an Importe,
    // and ISO text for dates. A date and time is cut to whole seconds and joined by a blank, not a
    // "T", so stored texts compare in time order.
    if (v.metaType() == QMetaType::fromType<bool>())
        return QVariant(v.toBool() ? 1 : 0);
    if (v.metaType() == QMetaType::fromType<Importe>())
        return QVariant(v.value<Importe>().Crudo());
    if (v.metaType() == QMetaType::fromType<QDate>())
        return QVariant(v.toDate().toString(Qt::ISODate));
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return QVariant(v.toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    return v;
}

// Gives one value per "?" in the order of the marks, so a name used twice is given twice. A
// missing name is an error and not a silent NULL, which would make a condition match no rows.
// Extra values in the set are ignored.
QVariantList Conexion::valoresDe(const SentenciaPreparada &sp, const Parametros &p)
{
    QVariantList valores;
    valores.reserve(sp.parametros.size());
    for (const QString &nombre : sp.parametros) {
        if (!p.Tiene(nombre))
            fallar(ErrorBaseDatos("No se pudo ejecutar la consulta.",
                                  QString("Falta el valor del parámetro :%1.").arg(nombre)));
        const QVariant v = p.Valor(nombre);
        // PostgreSQL text cannot hold this character, so it is refused for both engines before
        // anything is sent.
        if (tieneNul(v))
            fallar(ErrorBaseDatos(QStringLiteral("Un texto contiene un carácter no admitido (NUL)."),
                                  QString("Valor del parámetro :%1.").arg(nombre)));
        valores << ValorParaBase(v);
    }
    return valores;
}

bool Conexion::enviar(QSqlQuery &q, const QString &sql)
{
    // Statements sent this way and through ejecutarPreparada are both counted in m_sentencias,
    // whether they succeed or fail.
    ++m_sentencias;
    return q.exec(sql);
}

void Conexion::ejecutarPreparada(QSqlQuery &q, const QVariantList &valores, const QString &sql)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    ++m_sentencias;
    if (!q.exec())
        lanzar("No se pudo ejecutar la consulta.", q.lastError(), sql);
}

bool EsEscritura(const QString &sql)
{
    // Judges by the first word after blanks, comments and opening parentheses: "(SELECT 1)" reads,
    // "-- x" and then INSERT on the next line writes. An unknown word counts as a write, WITH
    // included, since holding a transaction without need costs less than leaving a write outside
    // it.
    const QStringView texto(sql);
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // Blanks and comments before the first word.
    while (i < n) {
        if (texto[i].isSpace() || texto[i] == QLatin1Char('(')) {
            ++i;
        } else if (texto.mid(i, 2) == QLatin1String("--")) {
            while (i < n && texto[i] != QLatin1Char('\n'))
                ++i;
        } else if (texto.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fin = texto.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && texto[j].isLetter())
        ++j;
    const QStringView palabra = texto.mid(i, j - i);
    for (const char *lectura : {"SELECT", "VALUES", "SHOW", "EXPLAIN", "SET", "RESET", "PRAGMA"})
        if (palabra.compare(QLatin1String(lectura), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void Conexion::notarSentencia(const QString &sql)
{
    if (!EsEscritura(sql))
        return;
    // Counted before the statement is sent, so a write that then fails still counts for Escribio.
    ++t_escrituras;
    if (m_nivel == 0 && t_retenida)
        retener();
}

void Conexion::retener()
{
    // Opens the real transaction of the innermost keyed save, at its first write or first
    // IniciarTransaccion. If a transaction is already open on this connection, the statement
    // simply falls inside that one and the held object stays without a connection.
    TransaccionRetenida *r = t_retenida;
    if (!r || m_nivel > 0)
        return;
    if (r->m_con && r->m_con != this)
        throw ErrorDeProgramacion(
            QStringLiteral("Error de programación: una grabación con clave escribe en una segunda conexión (%1, "
                           "además de %2); lo que escribe allí no quedaría en su transacción.")
                .arg(m_nombre, r->m_con->m_nombre));
    // A held object opens its transaction once; it does not begin a second one on the same
    // connection.
    if (r->m_con)
        return;
    asegurarSesion();
    comandoTransaccion(m_motor == Motor::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
    m_condenada = false;
    // This level belongs to the held object. A Transaccion inside raises it to 2 and brings it
    // back to 1, so its Confirmar sends no COMMIT; that waits for TransaccionRetenida::Confirmar.
    m_nivel = 1;
    r->m_con = this;
}

QSqlQuery Conexion::Ejecutar(const QString &sql, const Parametros &p)
{
    antesDeLaSentencia(*this, sql);
    // The write is noted before the session is checked, because noting it may open the held
    // transaction that this statement has to be part of.
    notarSentencia(sql);
    asegurarSesion();
    const SentenciaPreparada sp = PrepararNombrados(sql);
    // Only the first word was looked at to tell reads from writes, so a second statement would
    // pass unclassified.
    if (sp.variasSentencias)
        fallar(ErrorBaseDatos("No se pudo ejecutar la consulta.",
                              "El texto de la consulta tiene más de una sentencia."));
    QSqlQuery q(Base());
    // Rows can be read forwards only, which spares Qt from caching those already passed.
    q.setForwardOnly(true);
    if (sp.parametros.isEmpty()) {
        // Nothing to bind: run it as it is (the server cannot prepare every
        // kind of statement, SET and DDL among them).
        if (!enviar(q, sql))
            lanzar("No se pudo ejecutar la consulta.", q.lastError(), sql);
        return q;
    }
    // The values are checked before the prepare, so a missing one costs no trip to the server.
    const QVariantList valores = valoresDe(sp, p);
    if (!q.prepare(sp.sql))
        lanzar("No se pudo preparar la consulta.", q.lastError(), sql);
    ejecutarPreparada(q, valores, sql);
    return q;
}

ConsultaRepetible::ConsultaRepetible(Conexion &c, const QString &sql)
    : m_con(c), m_sql(sql), m_sentencia(PrepararNombrados(sql))
{
}

QSqlQuery &ConsultaRepetible::Ejecutar(const Parametros &p)
{
    // A text without values, or refused, takes the general way.
    if (m_sentencia.parametros.isEmpty() || m_sentencia.variasSentencias) {
        // This way parses the text again on each call, as nothing is kept prepared for it.
        m_consulta = m_con.Ejecutar(m_sql, p);
        return m_consulta;
    }
    antesDeLaSentencia(m_con, m_sql);
    m_con.notarSentencia(m_sql);
    if (!m_preparada) {
        m_con.asegurarSesion();
        const QVariantList valores = m_con.valoresDe(m_sentencia, p);
        m_consulta = QSqlQuery(m_con.Base());
        m_consulta.setForwardOnly(true);
        if (!m_consulta.prepare(m_sentencia.sql))
            m_con.lanzar("No se pudo preparar la consulta.", m_consulta.lastError(), m_sql);
        // Raised once the prepare worked, even if the run below fails: the statement itself
        // remains usable for other values.
        m_preparada = true;
        m_con.ejecutarPreparada(m_consulta, valores, m_sql);
        return m_consulta;
    }
    // The session is not checked or reopened here: the prepared statement belongs to the session
    // it was made in, so one that ended appears as an error of this run. The rows of the previous
    // run are replaced, so they must be read before calling again.
    m_con.ejecutarPreparada(m_consulta, m_con.valoresDe(m_sentencia, p), m_sql);
    return m_consulta;
}

// The size of a part is held between 1 and the number of keys, so 10 keys with 500 per part give
// 10 marks. The SQL text is then the same for all the parts and one prepared statement can serve
// them.
ClavesEnPartes::ClavesEnPartes(const QList<int> &claves, int porParte, const QString &prefijo)
    : m_claves(claves), m_porParte(int(qBound<qsizetype>(1, qsizetype(porParte), qMax<qsizetype>(1, claves.size())))),
      m_prefijo(prefijo)
{
}

QString ClavesEnPartes::Marcas() const
{
    QStringList marcas;
    for (int i = 0; i < m_porParte; ++i)
        marcas << QStringLiteral(":%1%2").arg(m_prefijo).arg(i);
    return marcas.join(QStringLiteral(", "));
}

void ClavesEnPartes::Asignar(Parametros &p, int parte) const
{
    // A short last part is filled by repeating the last key, which changes nothing in an IN list.
    // With 5 keys, 2 per part and prefix "k", part 2 starts at 4 and sets k0 and k1 both to the
    // fifth key. The list must have at least one key.
    const qsizetype desde = qsizetype(parte) * m_porParte;
    for (int i = 0; i < m_porParte; ++i)
        p.Set(QStringLiteral("%1%2").arg(m_prefijo).arg(i), m_claves.at(qMin(desde + i, m_claves.size() - 1)));
}

InsercionPorLotes::InsercionPorLotes(Conexion &c, const QString &tabla, const QStringList &columnas,
                                     int filasPorSentencia)
    : m_con(c), m_tabla(tabla), m_columnas(columnas), m_filasPorSentencia(qMax(1, filasPorSentencia))
{
    // Table and columns are written into the SQL text as they are, so they must be plain
    // identifiers. An empty column list is refused as well, as it would make an invalid INSERT.
    bool validos = EsIdentificadorSQL(tabla) && !columnas.isEmpty();
    for (const QString &columna : columnas)
        validos = validos && EsIdentificadorSQL(columna);
    if (!validos)
        throw ErrorBaseDatos("No se pudieron grabar las filas.", "Nombre de tabla o columna no válido.");
}

QString InsercionPorLotes::sentencia(int filas) const
{
    // Two rows of two columns give "(:v0_0, :v0_1), (:v1_0, :v1_1)": first the row within the
    // batch, then the column.
    QStringList valores;
    for (int f = 0; f < filas; ++f) {
        QStringList fila;
        for (int k = 0; k < m_columnas.size(); ++k)
            fila << QStringLiteral(":v%1_%2").arg(f).arg(k);
        valores << QLatin1Char('(') + fila.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_tabla, m_columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

void InsercionPorLotes::Agregar(const Parametros &fila)
{
    // The values are copied in column order, whatever their order in the set. A missing one throws
    // before the row joins the batch, so the rows already waiting are not affected.
    QVariantList valores;
    valores.reserve(m_columnas.size());
    for (const QString &columna : m_columnas) {
        if (!fila.Tiene(columna))
            throw ErrorBaseDatos("No se pudieron grabar las filas.",
                                 QString("Falta el valor de la columna %1 de %2.").arg(columna, m_tabla));
        valores << fila.Valor(columna);
    }
    m_pendientes.append(valores);
    if (m_pendientes.size() >= m_filasPorSentencia)
        enviar(m_filasPorSentencia);
}

void InsercionPorLotes::Terminar()
{
    // Has to be called after the last Agregar, which sends full batches only. With 4 rows per
    // statement and 10 rows, Agregar sends 4 and 4 and this sends the remaining 2.
    while (!m_pendientes.isEmpty())
        enviar(int(qMin<qsizetype>(m_pendientes.size(), m_filasPorSentencia)));
}

void InsercionPorLotes::enviar(int filas)
{
    Parametros p;
    for (int f = 0; f < filas; ++f)
        for (int k = 0; k < m_columnas.size(); ++k)
            p.Set(QStringLiteral("v%1_%2").arg(f).arg(k), m_pendientes[f][k]);
    // Full batches share one text, prepared at the first of them and reused. A shorter remainder
    // has another text and is sent once on its own.
    if (filas == m_filasPorSentencia) {
        if (!m_completa)
            m_completa = std::make_unique<ConsultaRepetible>(m_con, sentencia(filas));
        m_completa->Ejecutar(p);
    } else {
        m_con.Modificar(sentencia(filas), p);
    }
    // Reached only if the statement succeeded: after an error the rows are still pending and the
    // count is unchanged.
    m_pendientes.erase(m_pendientes.begin(), m_pendientes.begin() + filas);
    m_insertadas += filas;
}

QVariant Conexion::Escalar(const QString &sql, const Parametros &p)
{
    QSqlQuery q = Ejecutar(sql, p);
    // No row gives an invalid QVariant, which isNull() reports just like a NULL in the first
    // column; callers that convert it to a number get 0.
    if (q.next())
        return q.value(0);
    return {};
}

int Conexion::Modificar(const QString &sql, const Parametros &p)
{
    QSqlQuery q = Ejecutar(sql, p);
    return q.numRowsAffected();
}

void Conexion::ModificarUna(const QString &sql, const Parametros &p, const QString &mensaje)
{
    // The count is known after the statement has run, so rows changed by a condition that was too
    // wide are undone only by rolling back the caller's transaction.
    const int n = Modificar(sql, p);
    // No row: another desk changed or deleted it (nothing technical to add).
    // Several rows: the condition does not name one row, a mistake of the
    // statement, said in the detail.
    if (n != 1)
        fallar(ErrorConcurrencia(mensaje.isEmpty() ? ErrorConcurrencia::TextoPorDefecto() : mensaje,
                                 n == 0 ? QString() : QString("La sentencia afectó %1 filas.").arg(n)));
}

void Conexion::ExigirTransaccion(const QString &operacion) const
{
    if (m_nivel <= 0)
        throw ErrorBaseDatos(QString("No se pudo %1.").arg(operacion),
                             "La operación debe ejecutarse dentro de una transacción.");
}

QSqlQuery Conexion::EjecutarBloqueando(const QString &sql, const Parametros &p)
{
    // Row locks last until the transaction ends, so without one they would be released at once.
    // SQLite has no FOR UPDATE and needs none: BEGIN IMMEDIATE already keeps other writers out.
    // The text must not end in ";", or the added words would count as a second statement.
    ExigirTransaccion("leer los datos a modificar");
    return Ejecutar(m_motor == Motor::PostgreSQL ? sql + QStringLiteral(" FOR UPDATE") : sql, p);
}

qint64 Conexion::NuevaClave(const QString &tabla, const QString &campo)
{
    if (!EsIdentificadorSQL(tabla) || !EsIdentificadorSQL(campo))
        fallar(ErrorBaseDatos("No se pudo obtener un código nuevo.", "Nombre de tabla o campo no válido."));
    ExigirTransaccion(QStringLiteral("obtener un código nuevo"));
    // This lock conflicts with itself and with writes to the table, so two desks cannot read the
    // same maximum. It lasts until the transaction ends, and the row has to be inserted in that
    // same transaction. With a maximum of 41 the answer is 42; for an empty table it is 1.
    if (m_motor == Motor::PostgreSQL)
        Modificar(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tabla));
    return Escalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(campo, tabla)).toLongLong();
}

void Conexion::EjecutarGuion(const QString &guion)
{
    // A statement ends at a line whose last character, blanks aside, is ";". Quotes and nested
    // bodies are not looked at, so a body with inner semicolons must not have a line ending in one
    // before its end. The statements go straight to enviar, without the session check of Ejecutar
    // or its noting of writes.
    QString actual;
    const QStringList lineas = guion.split('\n');
    for (const QString &linea : lineas) {
        const QString t = linea.trimmed();
        // Comment lines are skipped only between statements; inside one they are kept and sent
        // with it.
        if (t.startsWith("--") && actual.trimmed().isEmpty())
            continue;
        actual += linea + '\n';
        if (t.endsWith(';')) {
            QString s = actual.trimmed();
            s.chop(1);
            if (!s.trimmed().isEmpty()) {
                QSqlQuery q(Base());
                if (!enviar(q, s))
                    lanzar("No se pudo actualizar la estructura de la base de datos.", q.lastError(), s);
            }
            actual.clear();
        }
    }
    // The last statement may lack its ";".
    if (!actual.trimmed().isEmpty()) {
        QSqlQuery q(Base());
        if (!enviar(q, actual.trimmed()))
            lanzar("No se pudo actualizar la estructura de la base de datos.", q.lastError(), actual);
    }
}

void Conexion::comandoTransaccion(const QString &sql)
{
    // BEGIN goes through enviar and not Ejecutar: there it would count as a write and call
    // retener, which calls this method again.
    QSqlQuery q(Base());
    if (!enviar(q, sql))
        lanzar("No se pudo completar la transacción.", q.lastError());
}

void Conexion::IniciarTransaccion()
{
    // A keyed save's first transaction: the one its kit's step holds,
    // which this one joins.
    if (m_nivel == 0 && t_retenida)
        retener();
    asegurarSesion();
    if (m_nivel == 0) {
        // IMMEDIATE takes SQLite's write lock at the start, so a transaction that reads first and
        // writes later cannot find halfway that another one got ahead.
        comandoTransaccion(m_motor == Motor::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");
        m_condenada = false;
    }
    // Raised after BEGIN succeeded: if that throws, the counter still matches the database.
    ++m_nivel;
}

// Closes one level. With two levels, an inner false lowers 2 to 1 and dooms the transaction; the
// outer true then sends ROLLBACK instead of COMMIT and throws, so the caller learns that nothing
// was saved. A call without an open transaction does nothing.
void Conexion::FinalizarTransaccion(bool exito)
{
    if (m_nivel <= 0)
        return;
    --m_nivel;
    if (!exito)
        m_condenada = true;
    if (m_nivel > 0)
        return;
    m_grabacionEnCurso.clear();
    // The hooks are taken out before any of them runs, since one may start a transaction of its
    // own and register others. The level is already 0, so what a hook does is no longer part of
    // this transaction.
    auto confirmar = std::move(m_alConfirmar);
    auto revertir = std::move(m_alRevertir);
    m_alConfirmar.clear();
    m_alRevertir.clear();
    const bool condenada = m_condenada;
    m_condenada = false;
    bool commitFallo = false;
    QString detalle;
    QSqlError errorCommit;
    // A test that committed and then took the answer as lost: the outcome is
    // unknown to the desk on either engine.
    bool confirmadaSinRespuesta = false;
    if (!condenada) {
        QSqlQuery q(Base());
        // Taken and cleared together: a test's replacement for the sending of COMMIT serves for
        // one transaction only.
        const EnvioDeConfirmacion prueba = std::exchange(m_envioDeConfirmacion, {});
        const auto enviarCommit = [&] {
            const bool enviada = enviar(q, QStringLiteral("COMMIT"));
            confirmadaSinRespuesta = prueba && enviada;
            return enviada;
        };
        // A test's function may send the COMMIT and still answer false, which leads to the failure
        // branch with a transaction that was in fact written.
        if (!(prueba ? prueba(enviarCommit) : enviarCommit())) {
            commitFallo = true;
            errorCommit = q.lastError();
            detalle = q.lastError().databaseText().trimmed();
            if (detalle.isEmpty())
                detalle = q.lastError().text().trimmed();
        }
    }
    if (condenada || commitFallo) {
        // What the failed COMMIT says is read from its error first: the
        // rollback and the hooks below send statements, and a hook that reads
        // opens a new session in place of one that ended, after which the
        // end is no longer seen.
        const bool desconocida =
            commitFallo && (confirmadaSinRespuesta || !ConfirmacionRevertida(m_motor, errorCommit));
        // The outcome can be unknown while the session is still alive, so the loss is judged apart
        // and passed on in the error as a separate mark.
        const bool perdida = desconocida && sesionTerminadaPor(errorCommit);
        if (perdida) {
            if (detalle.isEmpty())
                detalle = QStringLiteral("El servidor cerró la sesión de este puesto.");
            m_detallePerdida = detalle;
            notarSesionPerdida();
        } else if (desconocida && detalle.isEmpty()) {
            detalle = QStringLiteral("El servidor no respondió a la confirmación.");
        }
        // A session that ended took its transaction with it.
        if (Base().isOpen() && !m_sesionPerdida) {
            QSqlQuery q(Base());
            enviar(q, QStringLiteral("ROLLBACK"));
        }
        // The hooks run before the error is thrown, so the program's state is already put back
        // when the caller catches it. Those of this transaction go first, the permanent ones
        // after.
        for (auto &f : revertir)
            f();
        for (auto &f : m_siempreAlRevertir)
            f();
        // The confirmation may or may not have been written.
        if (desconocida)
            throw ErrorConexionPerdida(detalle, true, perdida);
        if (commitFallo)
            throw ErrorBaseDatos("No se pudo confirmar la transacción.", detalle);
        if (exito && m_sesionPerdida)
            throw ErrorConexionPerdida(m_detallePerdida);
        if (exito) // the caller meant to commit, but an inner step had failed
            throw ErrorBaseDatos("La operación fue revertida porque uno de sus pasos falló.");
        return;
    }
    // By now COMMIT has succeeded, so an exception from a hook reaches the caller but undoes
    // nothing in the database.
    for (auto &f : confirmar)
        f();
}

bool Conexion::ConfirmacionRevertida(Motor motor, const QSqlError &e)
{
    // Tells whether a failed COMMIT surely wrote nothing. The embedded database has no network on
    // which an answer could be lost, so for SQLite it is always true.
    if (motor != Motor::PostgreSQL)
        return true;
    const QString estado = e.nativeErrorCode();
    // A server error carries a five-character SQLSTATE. Without one no verdict arrived, and the
    // transaction may have been written.
    if (estado.size() != 5)
        return false;
    if (estado.startsWith(QLatin1String("23")))
        return true;
    // Class 23 is a constraint checked at COMMIT and class 40 a rollback by the server, such as a
    // deadlock. 40003 is the exception in its class, as it means that completion is unknown. Other
    // states are treated as unknown too.
    return estado.startsWith(QLatin1String("40")) && estado != QLatin1String("40003");
}

void Conexion::AlConfirmar(std::function<void()> f)
{
    if (m_nivel == 0) {
        f(); // outside a transaction every statement is already committed
        return;
    }
    m_alConfirmar.push_back(std::move(f));
}

void Conexion::AlRevertir(std::function<void()> f)
{
    // Outside a transaction there is nothing to roll back, so the function is dropped.
    if (m_nivel > 0)
        m_alRevertir.push_back(std::move(f));
}

void Conexion::SiempreAlRevertir(std::function<void()> f)
{
    // Unlike those of AlRevertir, these are kept after running and serve for later transactions
    // too.
    m_siempreAlRevertir.push_back(std::move(f));
}

// -------------------------------------------------------- main connection

namespace {
std::function<Conexion *()> &proveedorPrincipal()
{
    // A static inside the function is built at its first use, so it is ready even if another
    // file's static object asks for it during start-up.
    static std::function<Conexion *()> proveedor;
    return proveedor;
}
}

void FijarConexionPrincipal(std::function<Conexion *()> proveedor)
{
    proveedorPrincipal() = std::move(proveedor);
}

Conexion *ConexionPrincipal()
{
    const auto &proveedor = proveedorPrincipal();
    // The provider is asked at each call, so the answer follows a main connection that is
    // replaced. Without a provider there is none, and ConexionDeTrabajo throws.
    return proveedor ? proveedor() : nullptr;
}

Conexion &ConexionDeTrabajo(Conexion *c)
{
    if (c)
        return *c;
    if (Conexion *principal = ConexionPrincipal())
        return *principal;
    throw ErrorBaseDatos("No hay conexión con la base de datos.");
}

bool EsConexionPrincipal(const Conexion &c)
{
    return ConexionPrincipal() == &c;
}

// --------------------------------------------------------------- Transaccion

Transaccion::Transaccion(Conexion &c) : m_con(c)
{
    m_con.IniciarTransaccion();
}

Transaccion::~Transaccion()
{
    if (!m_terminada) {
        // Undoing may throw, since the hooks run inside it, and an exception leaving a destructor
        // would end the program.
        try {
            m_con.FinalizarTransaccion(false);
        } catch (...) {
        }
    }
}

void Transaccion::Confirmar()
{
    if (m_terminada)
        return;
    // Marked before the COMMIT: if that throws, the destructor must not close a second level,
    // which could belong to an outer transaction.
    m_terminada = true;
    m_con.FinalizarTransaccion(true);
}

// ------------------------------------------------------- TransaccionRetenida

TransaccionRetenida::TransaccionRetenida() : m_anterior(t_retenida), m_escriturasAlEmpezar(t_escrituras)
{
    // Only joins the chain; no BEGIN is sent yet, so a save that just reads opens no transaction.
    t_retenida = this;
}

TransaccionRetenida::~TransaccionRetenida()
{
    try {
        // Does nothing after Confirmar or Revertir; otherwise what was held is rolled back, as
        // when an exception leaves the save.
        Revertir();
    } catch (...) {
    }
    soltar();
}

void TransaccionRetenida::soltar()
{
    if (!m_activa)
        return;
    m_activa = false;
    // Held ones end in the order they began; one ended out of order is taken
    // out of the chain where it stands.
    if (t_retenida == this) {
        t_retenida = m_anterior;
        return;
    }
    // With C begun after B and B after A, ending B first makes C point to A, so the chain never
    // reaches an object that is gone.
    for (TransaccionRetenida *r = t_retenida; r; r = r->m_anterior)
        if (r->m_anterior == this) {
            r->m_anterior = m_anterior;
            return;
        }
}

bool TransaccionRetenida::Escribio() const
{
    // The count belongs to the thread, so writes on any connection used by it are included,
    // whether or not they fell in the held transaction.
    return t_escrituras != m_escriturasAlEmpezar;
}

void TransaccionRetenida::Confirmar()
{
    // Leaves the chain before the transaction ends, so that a write made by a hook is not taken as
    // part of this save.
    soltar();
    if (m_terminada)
        return;
    m_terminada = true;
    // Without a connection nothing was opened under this object, so there is nothing to end.
    if (m_con)
        m_con->FinalizarTransaccion(true);
}

void TransaccionRetenida::Revertir()
{
    soltar();
    if (m_terminada)
        return;
    m_terminada = true;
    if (m_con)
        m_con->FinalizarTransaccion(false);
}

bool ExisteTabla(Conexion &c, const QString &tabla)
{
    // PostgreSQL stores unquoted names in lower case and SQLite as they were written, so both
    // sides are lowered. The current schema alone is searched, so a table of the same name in
    // another one does not count.
    const QString sql = c.MotorActual() == Motor::PostgreSQL
                            ? QStringLiteral("select count(*) from information_schema.tables"
                                             " where lower(table_name) = lower(:tabla)"
                                             " and table_schema = current_schema()")
                            : QStringLiteral("select count(*) from sqlite_master"
                                             " where type = 'table' and lower(name) = lower(:tabla)");
    const QVariant v = c.Escalar(sql, {{"tabla", tabla}});
    return !v.isNull() && v.toInt() > 0;
}
