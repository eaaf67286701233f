#include "plataforma/GrabacionUnica.h"

#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Reloj.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QUuid>

void GrabacionUnica::Preparar(const QString &contenido)
{
    if (m_clave.isEmpty() || contenido != m_contenido) {
        // An attempt of unknown outcome stays tied to the next one: whether
        // it was stored decides what the next one writes.
        if (m_incierta)
            m_atadas.append({m_clave, m_contenido});
        m_clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_contenido = contenido;
        m_incierta = false;
        m_enviada = false;
    }
    m_previo = Previo::Ninguno;
    m_idPrevio = 0;
    m_claveReanudada.clear();
    m_anotada = false;
    m_rehusada = false;
    m_porLaRutina = false;
}

void GrabacionUnica::Olvidar()
{
    m_clave.clear();
    m_contenido.clear();
    m_atadas.clear();
    m_incierta = false;
    m_enviada = false;
    m_anotada = false;
    m_rehusada = false;
    m_porLaRutina = false;
}

void GrabacionUnica::Rehusar()
{
    if (m_anotada)
        throw ErrorDeProgramacion(QStringLiteral("Error de programación: una grabación se rehusó después de quedar "
                                                 "anotada su clave de grabación única."));
    m_rehusada = true;
}

void GrabacionUnica::NotarFallo(const std::exception &error)
{
    const auto *perdida = dynamic_cast<const ErrorConexionPerdida *>(&error);
    if (perdida && perdida->AlConfirmar() && !m_clave.isEmpty())
        m_incierta = true;
}

QString GrabacionUnica::TextoSinClave()
{
    return QStringLiteral("No se grabó nada: la operación no trae la clave de grabación única que su ventana prepara "
                          "antes de grabar.");
}

QString GrabacionUnica::TextoSinRutina()
{
    return QStringLiteral("Error de programación: la grabación volvió de su motor sin pasar por la rutina de "
                          "grabación única (GrabacionUnica::Grabar) y sin decir que no grabó nada "
                          "(GrabacionUnica::Rehusar). No se la dio por grabada; avise a quien mantiene el sistema.");
}

QString GrabacionUnica::TextoCambiadoDesdeOtroPuesto()
{
    return QStringLiteral("No se grabó el cambio: lo que se había registrado cuando se perdió la conexión con el "
                          "servidor fue modificado o eliminado desde otro puesto después. Ciérrelo y vuelva a abrirlo para ver "
                          "sus datos actuales.");
}

QString GrabacionUnica::Texto(const QString &yaRegistrado)
{
    return yaRegistrado
           + QStringLiteral(" cuando se perdió la conexión con el servidor: no se volvió a grabar.");
}

QString GrabacionUnica::TextoCambio(const QString &yaRegistrado)
{
    return yaRegistrado + QStringLiteral(" cuando se perdió la conexión con el servidor; se grabó el cambio.");
}

namespace {

// The kind recorded for a key whose attempt was found not stored by a later
// one: the row fences it (a late commit of that attempt would clash with it)
// and stands for nothing written.
const QString SinEfecto = QStringLiteral("(sin efecto)");

void exigirClave(const GrabacionUnica &g)
{
    if (!g.Preparada())
        throw ErrorVardelia(GrabacionUnica::TextoSinClave());
}

// The column of a table's one-column primary key, empty when the table has
// none such (or is not a table): read once per engine and table.
QString claveDeTabla(Conexion &c, const QString &tabla)
{
    if (!EsIdentificadorSQL(tabla))
        return {};
    static QMutex mutex;
    static QHash<QString, QString> conocidas;
    const QString nombre = QString::number(int(c.MotorActual())) + QLatin1Char('/') + tabla.toLower();
    {
        QMutexLocker l(&mutex);
        const auto i = conocidas.constFind(nombre);
        if (i != conocidas.constEnd())
            return *i;
    }
    QStringList columnas;
    QSqlQuery q = c.MotorActual() == Motor::PostgreSQL
                      ? c.Ejecutar(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a"
                                                  " ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
                                                  " WHERE i.indisprimary AND i.indrelid = to_regclass(:t)"),
                                   {{QStringLiteral("t"), tabla.toLower()}})
                      : c.Ejecutar(QStringLiteral("SELECT name FROM pragma_table_info(:t) WHERE pk > 0"),
                                   {{QStringLiteral("t"), tabla}});
    while (q.next())
        columnas << q.value(0).toString();
    const QString columna = columnas.size() == 1 && EsIdentificadorSQL(columnas.first()) ? columnas.first() : QString();
    QMutexLocker l(&mutex);
    conocidas.insert(nombre, columna);
    return columna;
}

// The print of the row bound as :fila of `tabla` as it stands, as an
// expression of a statement: every column's value hashed by the database
// (on PostgreSQL the row's own text, on SQLite vardelia_huella_fila), "-"
// when the row is not there. Empty when the kind saved is not such a table
// or names no row. Table and key are identifiers of the code's own.
QString huellaDeFilaEnSql(Conexion &c, const QString &tabla, qint64 id)
{
    const QString clave = claveDeTabla(c, tabla);
    if (clave.isEmpty() || id <= 0)
        return {};
    return c.MotorActual() == Motor::PostgreSQL
               ? QStringLiteral("COALESCE((SELECT md5(CAST(ROW(gh.*) AS TEXT)) FROM %1 gh WHERE gh.%2 = :fila), '-')")
                     .arg(tabla, clave)
               : QStringLiteral("COALESCE(vardelia_huella_fila('%1', '%2', :fila), '-')").arg(tabla, clave);
}

// The print of the row `id` of `tabla` as it stands (huellaDeFilaEnSql, read).
QString huellaDeFila(Conexion &c, const QString &tabla, qint64 id)
{
    const QString huella = huellaDeFilaEnSql(c, tabla, id);
    if (huella.isEmpty())
        return {};
    return c.Escalar(QStringLiteral("SELECT ") + huella, {{QStringLiteral("fila"), id}}).toString();
}

// An engine's own print is kept apart from a row's.
const QString MarcaDeHuellaPropia = QStringLiteral("m:");

struct Registrada {
    bool hay = false;
    QString tipo;
    qint64 id = 0;
    QString huella;
};

// What the keys `claves` recorded, in one statement (none for no key).
QHash<QString, Registrada> leer(Conexion &c, int idEmpresa, const QStringList &claves)
{
    QHash<QString, Registrada> leidas;
    if (claves.isEmpty())
        return leidas;
    QStringList marcas;
    Parametros p{{QStringLiteral("idEmpresa"), idEmpresa}};
    for (qsizetype i = 0; i < claves.size(); ++i) {
        marcas << QStringLiteral(":c%1").arg(i);
        p.Set(QStringLiteral("c%1").arg(i), claves.at(i));
    }
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT clave, tipo, idRegistro, huella FROM GrabacionesHechas"
                                            " WHERE idEmpresa = :idEmpresa AND clave IN (%1)")
                                 .arg(marcas.join(QStringLiteral(", "))),
                             p);
    while (q.next()) {
        Registrada r;
        r.hay = true;
        r.tipo = q.value(1).toString();
        r.id = q.value(2).toLongLong();
        r.huella = q.value(3).toString();
        leidas.insert(q.value(0).toString(), r);
    }
    return leidas;
}

// Records `clave` with the kind and id saved. `huella` is the print recorded
// with it, or the expression that prints the row `id` as the statement
// finds it (huellaDeFilaEnSql) when `huellaEnSql`.
void insertar(Conexion &c, int idEmpresa, const QString &clave, const QString &tipo, qint64 id, const QString &huella,
              bool huellaEnSql = false)
{
    Parametros p{{QStringLiteral("clave"), clave},
                 {QStringLiteral("idEmpresa"), idEmpresa},
                 {QStringLiteral("tipo"), tipo.left(40)},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("fecha"), Reloj::Ahora()}};
    if (huellaEnSql)
        p.Set(QStringLiteral("fila"), id);
    else
        p.Set(QStringLiteral("huella"), huella.isEmpty() ? QVariant() : QVariant(huella));
    c.Modificar(QStringLiteral("INSERT INTO GrabacionesHechas (clave, idEmpresa, tipo, idRegistro, fecha, huella)"
                               " VALUES (:clave, :idEmpresa, :tipo, :id, :fecha, %1)")
                    .arg(huellaEnSql ? huella : QStringLiteral(":huella")),
                p);
}

// Fences the keys `claves`, whose attempts were found not stored, in one
// statement (none for no key).
void cerrar(Conexion &c, int idEmpresa, const QStringList &claves)
{
    if (claves.isEmpty())
        return;
    QStringList filas;
    Parametros p{{QStringLiteral("idEmpresa"), idEmpresa},
                 {QStringLiteral("tipo"), SinEfecto},
                 {QStringLiteral("fecha"), Reloj::Ahora()}};
    for (qsizetype i = 0; i < claves.size(); ++i) {
        filas << QStringLiteral("(:c%1, :idEmpresa, :tipo, 0, :fecha, NULL)").arg(i);
        p.Set(QStringLiteral("c%1").arg(i), claves.at(i));
    }
    c.Modificar(QStringLiteral("INSERT INTO GrabacionesHechas (clave, idEmpresa, tipo, idRegistro, fecha, huella)"
                               " VALUES %1")
                    .arg(filas.join(QStringLiteral(", "))),
                p);
}

} // namespace

namespace {

QString textoSegundoRegistro()
{
    return QStringLiteral("No se grabó nada: la operación, que ya había quedado registrada cuando se perdió la "
                          "conexión con el servidor, se iba a grabar otra vez en lugar de cambiar lo registrado.");
}

// A save that changes what an earlier attempt wrote (Cambio) and records
// another row of the same table while the row that attempt wrote still
// stands has written a second record: its change was forgotten. A save that
// took that row back and wrote its content anew (its rows deleted, new ones
// written) records a new row legitimately.
void exigirSinSegundoRegistro(Conexion &c, const GrabacionUnica &g, const QString &tipo, qint64 id)
{
    if (!g.CambioAplicado() || id == g.IdPrevio())
        return;
    const QString huella = huellaDeFila(c, tipo, g.IdPrevio());
    if (!huella.isEmpty() && huella != QStringLiteral("-"))
        throw ErrorVardelia(textoSegundoRegistro());
}

// Whether the id a save names is a row of its kind: a table with a key of
// one column. A save that prints its own state under a name of its own may
// name something else (how many rows it changed, the first of the rows it
// wrote anew after the routine undid the earlier attempt's): its print, not
// its id, tells what it left.
bool nombraUnaFila(Conexion &c, const GrabacionUnica::Escritura &e)
{
    return !e.huella || !claveDeTabla(c, e.tipo).isEmpty();
}

} // namespace

// Through the one routine a change is written where it was pointed, always.
void GrabacionUnica::exigirMismaFila(const GrabacionUnica &g, qint64 id)
{
    if (g.m_previo == Previo::Cambio && id != g.m_idPrevio)
        throw ErrorVardelia(textoSegundoRegistro());
}

QString GrabacionUnica::TextoSegundaGrabacion()
{
    return QStringLiteral("Error de programación: una grabación pasó dos veces por la rutina de grabación única "
                          "(GrabacionUnica::Grabar) con la misma clave; una grabación escribe una vez, y un paso de "
                          "otra grabación no toma clave propia.");
}

qint64 GrabacionUnica::Grabar(Conexion &c, int idEmpresa, GrabacionUnica &g, const Escritura &e)
{
    // Once per attempt: a second pass would find this attempt's own record
    // and answer it as an earlier one's.
    if (g.m_porLaRutina)
        throw ErrorDeProgramacion(TextoSegundaGrabacion());
    g.m_porLaRutina = true;
    const Previo previo = Previa(c, idEmpresa, g, e.idRegistro);
    if (previo == Previo::Hecho)
        return g.m_idPrevio;
    Destino destino{e.idRegistro, false};
    if (previo == Previo::Cambio) {
        destino = {g.m_idPrevio, true};
        if (e.huella && !g.m_huellaPrevia.isEmpty() && e.huella(destino.id) != g.m_huellaPrevia)
            throw ErrorConcurrencia(TextoCambiadoDesdeOtroPuesto());
        if (e.deshacer)
            e.deshacer(destino.id);
        for (Dataset *q : e.reanudar)
            Reanudar(*q, g);
        for (Dataset *q : e.reanudarListas)
            q->Reanudar(g.m_claveReanudada);
    }
    const qint64 id = e.escribir(destino);
    // A change names the row it was pointed at, with its own print or
    // without (nombraUnaFila).
    if (previo == Previo::Cambio && nombraUnaFila(c, e))
        exigirMismaFila(g, id);
    if (e.huella)
        Anotar(c, idEmpresa, g, e.tipo, id, e.huella(id));
    else
        Anotar(c, idEmpresa, g, e.tipo, id);
    return id;
}

GrabacionUnica::Previo GrabacionUnica::Previa(Conexion &c, int idEmpresa, GrabacionUnica &g, qint64 idRegistro)
{
    exigirClave(g);
    if (g.m_rehusada)
        throw ErrorDeProgramacion(QStringLiteral("Error de programación: una grabación que se rehusó iba a grabar "
                                                 "igual con la misma clave de grabación única."));
    c.ExigirTransaccion(QStringLiteral("comprobar si la operación ya se había grabado"));
    g.m_previo = Previo::Ninguno;
    g.m_idPrevio = 0;
    g.m_claveReanudada.clear();
    g.m_huellaPrevia.clear();
    c.FijarGrabacionEnCurso(g.m_clave);
    // What the editor's attempts recorded, read at once: this key's, once an
    // attempt went out with it (a key just made is in no table), and those of
    // the attempts of unknown outcome.
    QStringList claves;
    if (g.m_enviada)
        claves << g.m_clave;
    for (const Atada &atada : std::as_const(g.m_atadas))
        claves << atada.clave;
    g.m_enviada = true;
    const QHash<QString, Registrada> registradas = leer(c, idEmpresa, claves);
    const Registrada esta = registradas.value(g.m_clave);
    if (esta.hay && esta.tipo != SinEfecto) {
        g.m_previo = Previo::Hecho;
        g.m_idPrevio = esta.id;
        g.m_anotada = true;
        return g.m_previo;
    }
    // The attempts of unknown outcome, the newest first: the newest one
    // stored holds what the editor last wrote; the ones after it were not
    // stored and are fenced, in one statement, before the answer.
    QStringList aCerrar;
    const auto responder = [&](Previo previo) {
        cerrar(c, idEmpresa, aCerrar);
        g.m_previo = previo;
        return previo;
    };
    for (qsizetype i = g.m_atadas.size() - 1; i >= 0; --i) {
        const Atada &atada = g.m_atadas.at(i);
        const Registrada r = registradas.value(atada.clave);
        if (!r.hay) {
            aCerrar << atada.clave;
            continue;
        }
        if (r.tipo == SinEfecto)
            continue;
        if (idRegistro > 0 && r.id != idRegistro)
            return responder(Previo::Ninguno);
        g.m_idPrevio = r.id;
        if (atada.contenido == g.m_contenido) {
            // Changed and changed back: what is stored is this very content.
            g.m_anotada = true;
            return responder(Previo::Hecho);
        }
        if (r.huella.startsWith(MarcaDeHuellaPropia))
            g.m_huellaPrevia = r.huella.mid(MarcaDeHuellaPropia.size());
        else if (!r.huella.isEmpty() && huellaDeFila(c, r.tipo, r.id) != r.huella)
            throw ErrorConcurrencia(TextoCambiadoDesdeOtroPuesto());
        g.m_claveReanudada = atada.clave;
        return responder(Previo::Cambio);
    }
    return responder(Previo::Ninguno);
}

void GrabacionUnica::Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id)
{
    exigirClave(g);
    exigirSinSegundoRegistro(c, g, tipo, id);
    c.ExigirTransaccion(QStringLiteral("anotar la operación grabada"));
    // The row's print taken by the statement that records the key.
    const QString huella = huellaDeFilaEnSql(c, tipo, id);
    insertar(c, idEmpresa, g.m_clave, tipo, id, huella, !huella.isEmpty());
    g.m_enviada = true;
    g.m_anotada = true;
}

void GrabacionUnica::Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id,
                            const QString &huella)
{
    exigirClave(g);
    c.ExigirTransaccion(QStringLiteral("anotar la operación grabada"));
    insertar(c, idEmpresa, g.m_clave, tipo, id, MarcaDeHuellaPropia + huella);
    g.m_enviada = true;
    g.m_anotada = true;
}

QString GrabacionUnica::Huella(const QString &contenido)
{
    return QString::fromLatin1(QCryptographicHash::hash(contenido.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void GrabacionUnica::Reanudar(Dataset &q, const GrabacionUnica &g)
{
    if (!q.Reanudar(g.m_claveReanudada))
        throw ErrorVardelia(QStringLiteral("No se grabó el cambio: la ventana ya no tiene lo que se grabó cuando se "
                                           "perdió la conexión con el servidor. Ciérrela y vuelva a abrir el registro."));
}
