#pragma once
#include "plataforma/Alias.h"
#include "plataforma/DiagnosticoConexion.h"
#include "plataforma/Errores.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Values bound to a statement's named parameters (":nombre"). Names are matched
// without regard to case; one name may appear several times in a statement and
// every occurrence receives the same value.
class Parametros
{
public:
    Parametros() = default;
    Parametros(std::initializer_list<std::pair<QString, QVariant>> valores);
    Parametros &Set(const QString &nombre, const QVariant &valor);
    bool Tiene(const QString &nombre) const;
    QVariant Valor(const QString &nombre) const;
    QStringList Nombres() const;
    void Unir(const Parametros &otros); // otros win

private:
    QList<QPair<QString, QVariant>> m_valores;
    // The position of each name (in lower case) once there are many values,
    // as a statement over a list of keys has: looking every name up then
    // does not grow with the square of their number. Only while every name
    // is plain ASCII, where lower case is what the comparison without regard
    // to case matches.
    QHash<QString, int> m_posiciones;
    bool m_conPosiciones = false;
    int indice(const QString &nombre) const;
};

// Values of nullable columns: a key above 0 or a valid date as itself, Null
// otherwise.
QVariant IdONulo(int id);
QVariant FechaONulo(const QDate &fecha);

// A statement whose named parameters were turned into positional ones.
struct SentenciaPreparada {
    QString sql;             // with "?" in place of each ":nombre"
    QStringList parametros;  // the names, one per "?", in order
    // True when a second statement follows a ";" outside quotes and comments
    // (a lone final ";" does not count).
    bool variasSentencias = false;
};
// Finds ":nombre" outside quotes ('...', "...", PostgreSQL's $tag$...$tag$)
// and comments (-- to the end of the line, /* ... */); "::" is left alone.
SentenciaPreparada PrepararNombrados(const QString &sql);

// True for a plain SQL identifier (letters, digits, underscore, not starting
// with a digit): the only names of tables and columns spliced into a text.
bool EsIdentificadorSQL(const QString &nombre);

// A PostgreSQL server that could not be reached or refused the connection,
// with the cause told apart (DiagnosticoConexion.h). The message and detail
// are the client library's; the caller words the cause for the user.
class ErrorConexionServidor : public ErrorBaseDatos
{
public:
    ErrorConexionServidor(const QString &mensaje, const QString &detalle, CausaConexion causa)
        : ErrorBaseDatos(mensaje, detalle), m_causa(causa) {}
    CausaConexion Causa() const { return m_causa; }

private:
    CausaConexion m_causa;
};

// What a connection to a server tells of its session (AlCambiarSesion).
enum class EstadoSesion {
    Perdida,     // the server ended the session, or it does not answer
    Restablecida // a new session was opened and set up
};

// The database connection. One object per open connection (the program has
// DBTarvo; the start-screen loader opens its own). Every statement goes
// through here with bound values; failures throw ErrorBaseDatos.
//
// A server's session may end under a running program (the server restarted
// or stopped, the session ended from another one). The statement that finds
// it so throws ErrorConexionPerdida, and so does every later one of the
// transaction it was in, which the server has undone; nothing is sent again
// on its own. Before the first statement of the next operation (outside any
// transaction) the connection looks whether the server closed the session
// meanwhile and, when it did, opens a new one with the same account and
// session settings; while the server does not answer, that statement throws
// ErrorConexionPerdida and the next one tries again. An embedded database
// has no session to lose.
//
// Rules every statement meets, alike on both engines:
// - one statement per query text: a text holding a second statement is
//   refused before it reaches the server (only EjecutarGuion, the schema
//   scripts' runner, runs several);
// - a text value holding a NUL character is refused with a clear message
//   (PostgreSQL cannot store it, and SQLite must not keep what the server
//   would refuse);
// - a statement that fails inside a transaction dooms it: whatever the caller
//   does next, the outermost Confirmar rolls back and throws, and no
//   AlConfirmar hook runs;
// - a COMMIT that fails throws ErrorBaseDatos when the database undid the
//   transaction, and ErrorConexionPerdida raised at the confirmation
//   (AlConfirmar) when its outcome is unknown (ConfirmacionRevertida); the
//   failure is told from the COMMIT's error before the rollback and the
//   AlRevertir hooks touch the connection.
class Conexion
{
public:
    explicit Conexion(const QString &nombre = QStringLiteral("DBTarvo"));
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    // Opens the profile with the given account (PostgreSQL only). A SQLite file
    // that does not exist is created only when the profile says so; otherwise
    // opening fails like an unreachable server. Throws ErrorBaseDatos; a
    // PostgreSQL server that cannot be reached or refuses the connection
    // throws ErrorConexionServidor with its cause.
    void Abrir(const PerfilConexion &perfil, const QString &usuario = {}, const QString &clave = {});
    void Cerrar();
    // Opened and not closed; a server's session that ended still counts (it
    // is opened again at the next statement).
    bool Conectada() const;
    Motor MotorActual() const { return m_motor; }
    const PerfilConexion &Perfil() const { return m_perfil; }
    const QString &Nombre() const { return m_nombre; }
    QSqlDatabase Base() const;

    // Runs a statement and returns the positioned-before-first query.
    QSqlQuery Ejecutar(const QString &sql, const Parametros &p = {});
    // First column of the first row, or a null QVariant when there is no row.
    QVariant Escalar(const QString &sql, const Parametros &p = {});
    // Runs a statement that changes rows; returns the number of rows affected.
    int Modificar(const QString &sql, const Parametros &p = {});
    // Runs a statement that must change exactly one row (a keyed update or
    // delete, or a stamp written "... and the stamp is still empty"); any
    // other count throws ErrorConcurrencia with `mensaje` (the standard text
    // when empty), which dooms the open transaction.
    void ModificarUna(const QString &sql, const Parametros &p = {}, const QString &mensaje = {});
    // Reads rows that the caller's transaction is about to change, keeping
    // them locked until it ends: FOR UPDATE is appended on PostgreSQL; on
    // SQLite the write transaction (BEGIN IMMEDIATE) already holds the lock.
    // Throws when no transaction is open. `sql` must not end in ";".
    QSqlQuery EjecutarBloqueando(const QString &sql, const Parametros &p = {});
    // The next key of a table whose keys the program chooses: the largest
    // value of `campo` in `tabla` plus one (1 for an empty table). Requires a
    // transaction (the save's own); the table stays locked against other
    // writers until it ends (LOCK TABLE on PostgreSQL, the write transaction
    // on SQLite), so two desks never take the same key. Both names must be
    // plain identifiers written in code.
    qint64 NuevaClave(const QString &tabla, const QString &campo);
    // Throws ErrorBaseDatos naming `operacion` when no transaction is open
    // (counters and locks are only meaningful inside one).
    void ExigirTransaccion(const QString &operacion) const;
    // Runs several statements separated by ";" at line ends (schema scripts).
    void EjecutarGuion(const QString &guion);

    // Transactions are managed by Transaccion; these are its hooks.
    int NivelTransaccion() const { return m_nivel; }
    void IniciarTransaccion();      // outermost begins, inner joins
    void FinalizarTransaccion(bool exito);
    // Runs after the outermost commit / rollback of the current transaction.
    void AlConfirmar(std::function<void()> f);
    void AlRevertir(std::function<void()> f);
    // Runs after any rollback on this connection (e.g. reload cached settings).
    void SiempreAlRevertir(std::function<void()> f);
    // The save-once key of the keyed save the open transaction runs, told by
    // GrabacionUnica::Previa; empty outside one, and once the transaction
    // ends. A dataset records under it what it wrote (Dataset::Reanudar).
    void FijarGrabacionEnCurso(const QString &clave) { m_grabacionEnCurso = clave; }
    const QString &GrabacionEnCurso() const { return m_grabacionEnCurso; }

    // Value as the driver expects it (booleans as 0/1, money as its integer).
    static QVariant ValorParaBase(const QVariant &v);

    // What a COMMIT that failed with `e` tells of its transaction, from the
    // error alone: true when the database undid it, false when its outcome
    // is unknown (it may have been written). On PostgreSQL only a code that
    // means a rollback says so: class 40 but 40003 (a serialization failure,
    // a deadlock) and class 23 (a constraint checked at the commit). No code
    // at all (the answer was lost with the connection, the session ended
    // while the server confirmed), a broken connection (08), the server
    // ending the session (57P01...), 40003 (statement completion unknown) or
    // any other code leave it unknown, whatever the session looks like
    // afterwards. The embedded engine writes a local file from this process,
    // with no answer to lose on the way: a COMMIT it refused leaves the
    // transaction open or undone, and the rollback that follows undoes it.
    static bool ConfirmacionRevertida(Motor motor, const QSqlError &e);

    // Called on this connection's thread when it finds its server session
    // ended and when it opened a new one (the program's status bar says so).
    void AlCambiarSesion(std::function<void(EstadoSesion)> f) { m_alCambiarSesion = std::move(f); }
    // The same news for anyone else who waits for them (a list that could not
    // be read), as long as the object returned lives; after AlCambiarSesion's.
    // It may outlive the connection: it then hears nothing more.
    class Escucha
    {
    public:
        Escucha() = default;
        ~Escucha();
        Escucha(Escucha &&otra) noexcept;
        Escucha &operator=(Escucha &&otra) noexcept;
        Escucha(const Escucha &) = delete;
        Escucha &operator=(const Escucha &) = delete;

    private:
        friend class Conexion;
        struct Oyentes;
        std::weak_ptr<Oyentes> m_oyentes;
        quint64 m_id = 0;
    };
    [[nodiscard]] Escucha EscucharSesion(std::function<void(EstadoSesion)> f);
    // The server ended the session and no new one was opened yet (PostgreSQL).
    bool SesionPerdida() const { return m_sesionPerdida; }
    // A check, to run on any thread, of whether the server lets a new session
    // of this connection's account and database in now (a connection of the
    // client library opened and closed, waiting `esperaMs` at most); always
    // true on an embedded database. It keeps what it needs (the password
    // among it) only while it lives.
    std::function<bool(int esperaMs)> PruebaDeAdmision() const;
    // While held, the server session keeps something a new one would not
    // have (a session lock): a session that ended is then not opened again;
    // every statement throws ErrorConexionPerdida until the last release.
    void RetenerSesion() { ++m_retenciones; }
    void LiberarSesion() { m_retenciones = qMax(0, m_retenciones - 1); }

    // Statements this object has sent to its database since it was created
    // (across reopenings): every query, change, script statement, setting and
    // transaction command, prepared or not, failed or not. On a server each
    // is at least one round trip; an operation's cost in them is the
    // difference of two readings.
    qint64 SentenciasEnviadas() const { return m_sentencias; }

    // For tests: stands, once, for the round trip of the next outermost
    // COMMIT. It is given the sending of the COMMIT (true when the server
    // answered that it committed) and answers as that round trip would: a
    // test ends the session before sending it (nothing committed) or after
    // it (committed, and false: the answer taken as lost with the session).
    // A COMMIT sent and answered false is of unknown outcome on both engines
    // (ErrorConexionPerdida at the confirmation), as a lost answer is.
    using EnvioDeConfirmacion = std::function<bool(const std::function<bool()> &enviar)>;
    void EnLaProximaConfirmacionParaPruebas(EnvioDeConfirmacion f) { m_envioDeConfirmacion = std::move(f); }
    // For tests on the embedded database: stands for a server that ended the
    // desk's session and does not let it in while `caido` holds. Every
    // statement then throws ErrorConexionPerdida (the session noted lost),
    // and PruebaDeAdmision answers false; once it no longer holds, the next
    // statement finds the session back (EstadoSesion::Restablecida) and the
    // check answers true.
    void SimularServidorCaidoParaPruebas(bool caido);

private:
    friend class ConsultaRepetible;
    friend class TransaccionRetenida;
    // Before every statement: counts a write and, outside any transaction
    // while a TransaccionRetenida waits on this thread, begins the one it
    // holds.
    void notarSentencia(const QString &sql);
    // Begins the transaction the innermost TransaccionRetenida of this
    // thread holds, when it holds none yet and none is open here; throws
    // ErrorDeProgramacion when it holds another connection's.
    void retener();
    // The values of the statement's parameters in their order, checked
    // (every one given, no NUL in a text) and as the driver expects them.
    QVariantList valoresDe(const SentenciaPreparada &sp, const Parametros &p);
    // Runs a statement as it is, counting it.
    bool enviar(QSqlQuery &q, const QString &sql);
    // Binds the values to a prepared statement and runs it.
    void ejecutarPreparada(QSqlQuery &q, const QVariantList &valores, const QString &sql);
    [[noreturn]] void lanzar(const QString &accion, const QSqlError &e, const QString &sql = {});
    // Throws `e`, dooming the open transaction first.
    template <class E> [[noreturn]] void fallar(const E &e)
    {
        if (m_nivel > 0)
            m_condenada = true;
        throw e;
    }
    void configurarSQLite();
    void configurarSesionPostgres();
    void comandoTransaccion(const QString &sql);
    // PostgreSQL: true when the server has ended this connection's session
    // (what it sent meanwhile is read, without waiting).
    bool sesionTerminada() const;
    // True when the error of a statement says the server ended the session,
    // or the session is found ended.
    bool sesionTerminadaPor(const QSqlError &e) const;
    // Before a statement: the session that ended is noted and, outside any
    // transaction or retained session, opened again (throws
    // ErrorConexionPerdida while the server does not answer).
    void asegurarSesion();
    void notarSesionPerdida();

    QString m_nombre;
    PerfilConexion m_perfil;
    Motor m_motor = Motor::SQLite;
    int m_nivel = 0;
    bool m_condenada = false;
    bool m_abierta = false; // opened by Abrir and not closed by Cerrar since
    bool m_sesionPerdida = false;
    QString m_detallePerdida; // the server's text when the session ended
    int m_retenciones = 0;
    std::function<void(EstadoSesion)> m_alCambiarSesion;
    std::shared_ptr<Escucha::Oyentes> m_oyentes;
    // Tells the session's news to AlCambiarSesion's and to every Escucha.
    void avisarSesion(EstadoSesion estado);
    qint64 m_sentencias = 0;
    EnvioDeConfirmacion m_envioDeConfirmacion;
    std::shared_ptr<std::atomic<bool>> m_caidaSimulada = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::function<void()>> m_alConfirmar;
    std::vector<std::function<void()>> m_alRevertir;
    std::vector<std::function<void()>> m_siempreAlRevertir;
    QString m_grabacionEnCurso;
};

// One statement prepared once and run again with other values, as
// Conexion::Ejecutar runs it: the reading of a long list of keys in parts of
// the same size. One statement with every key takes long to prepare (the
// engine looks each parameter up among the ones before it), and a statement
// per part would be prepared again each time.
class ConsultaRepetible
{
public:
    ConsultaRepetible(Conexion &c, const QString &sql);
    ConsultaRepetible(const ConsultaRepetible &) = delete;
    ConsultaRepetible &operator=(const ConsultaRepetible &) = delete;
    // Binds the values and runs the statement (prepared on the first run);
    // the query, positioned before its first row, is valid until the next run.
    QSqlQuery &Ejecutar(const Parametros &p);

private:
    Conexion &m_con;
    QString m_sql;
    SentenciaPreparada m_sentencia;
    QSqlQuery m_consulta;
    bool m_preparada = false;
};

// A long list of keys bound in parts of the same size: a statement that
// names them as "IN (" + Marcas() + ")" runs once per part with the same text
// (the last part repeats its last key), so that it is prepared once and
// costs a statement per `porParte` keys rather than one per key.
class ClavesEnPartes
{
public:
    explicit ClavesEnPartes(const QList<int> &claves, int porParte = 100,
                            const QString &prefijo = QStringLiteral("k"));
    int Partes() const { return int((m_claves.size() + m_porParte - 1) / m_porParte); }
    // ":k0, :k1, ..." (as many as a part holds).
    QString Marcas() const;
    // The keys of part `parte`, without the repeated one.
    QList<int> Claves(int parte) const { return m_claves.mid(qsizetype(parte) * m_porParte, m_porParte); }
    // Binds the keys of part `parte` into `p`.
    void Asignar(Parametros &p, int parte) const;

private:
    QList<int> m_claves;
    int m_porParte = 100;
    QString m_prefijo;
};

// Many rows written into one table in a few statements: each statement
// inserts up to `filasPorSentencia` rows ("INSERT INTO t (a, b) VALUES
// (...), (...)"), so that writing a settlement's lines costs a statement per
// hundred rows and not one per row (a round trip each on a server). The full
// parts run one statement prepared once; the rest goes in one more. Every
// value is bound. Rows are sent as the parts fill up and at Terminar, which
// the caller calls inside its own transaction; rows still held when the
// object goes away without Terminar are not written.
class InsercionPorLotes
{
public:
    // `tabla` and `columnas` are names written in code (plain identifiers).
    InsercionPorLotes(Conexion &c, const QString &tabla, const QStringList &columnas, int filasPorSentencia = 100);
    InsercionPorLotes(const InsercionPorLotes &) = delete;
    InsercionPorLotes &operator=(const InsercionPorLotes &) = delete;
    // One row: a value for each column, by the column's name.
    void Agregar(const Parametros &fila);
    // Writes the rows not sent yet.
    void Terminar();
    // Rows written so far.
    int Insertadas() const { return m_insertadas; }

private:
    QString sentencia(int filas) const;
    void enviar(int filas);

    Conexion &m_con;
    QString m_tabla;
    QStringList m_columnas;
    int m_filasPorSentencia = 100;
    QList<QVariantList> m_pendientes;
    std::unique_ptr<ConsultaRepetible> m_completa;
    int m_insertadas = 0;
};

// The program's main connection (DBTarvo of the main data module), for the
// layers below the shell, which do not know the data module: the shell tells
// where it is with a function that answers it (nullptr while there is none).
void FijarConexionPrincipal(std::function<Conexion *()> proveedor);
// The main connection, or nullptr when there is none.
Conexion *ConexionPrincipal();
// The connection a routine works on: the one it was given, otherwise the
// program's main connection. Throws ErrorBaseDatos ("No hay conexión con la
// base de datos.") when neither exists.
Conexion &ConexionDeTrabajo(Conexion *c);
// True when `c` is the program's main connection.
bool EsConexionPrincipal(const Conexion &c);

// Nesting transaction guard. The outermost guard begins and commits; inner
// guards join. A guard destroyed without Confirmar() rolls back everything
// (an inner one dooms the outer transaction, whose Confirmar then throws).
class Transaccion
{
public:
    explicit Transaccion(Conexion &c);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;
    void Confirmar();

private:
    Conexion &m_con;
    bool m_terminada = false;
};

// The outermost transaction of a keyed save, held by the window kit's step
// (IntentarConClave) around its engine's save. While it lives, the first
// transaction its thread opens on a connection where none is open, or the
// first write sent outside one, begins on that connection the transaction
// it holds: every Transaccion of the save joins it, its own Confirmar only
// leaves it, and nothing the save writes is committed before this object's
// Confirmar, which commits it (a COMMIT whose answer is lost throws there,
// ErrorConexionPerdida at the confirmation). Revertir, or its end without
// Confirmar, rolls it back. AlConfirmar hooks run after its commit, outside
// it. One connection only: a save that opens a transaction or writes on a
// second one meanwhile throws ErrorDeProgramacion. Nested (a keyed save run
// inside another's), the inner one holds nothing while the outer one holds
// the connection: its statements join the outer transaction.
class TransaccionRetenida
{
public:
    TransaccionRetenida();
    ~TransaccionRetenida();
    TransaccionRetenida(const TransaccionRetenida &) = delete;
    TransaccionRetenida &operator=(const TransaccionRetenida &) = delete;
    // The connection whose transaction it holds; nullptr while the save has
    // opened none and written nothing.
    Conexion *Retenida() const { return m_con; }
    // Whether a statement that writes (EsEscritura) was sent on this thread,
    // on any connection, since it began.
    bool Escribio() const;
    void Confirmar();
    void Revertir();

private:
    friend class Conexion;
    // Takes it off its thread's holders (once): the hooks of its commit or
    // rollback run outside it.
    void soltar();
    TransaccionRetenida *m_anterior = nullptr;
    Conexion *m_con = nullptr;
    qint64 m_escriturasAlEmpezar = 0;
    bool m_activa = true;
    bool m_terminada = false;
};

// Whether `sql` writes: anything but a read (SELECT, VALUES, SHOW, EXPLAIN)
// or a session setting (SET, RESET, PRAGMA), told by its first word after
// blanks and comments. A statement that cannot be told is taken as a write.
bool EsEscritura(const QString &sql);

// True when the connection's database holds a table of that name (compared
// without regard to case; on PostgreSQL, in the current schema).
bool ExisteTabla(Conexion &c, const QString &tabla);
