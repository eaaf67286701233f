/*
 * Opens the databases that the measurements fill, times functions on them and reports the
 * program's time against a bare baseline. The destination is process-wide state and has to be set
 * before the first database is opened, because the engine choice, the connection profiles and the
 * SQL helpers read it. On SQLite each measurement gets a file and the migrations run on it; on
 * PostgreSQL a template is migrated once and copied, and the names created are kept until
 * BorrarBasesDeMedidas drops them. Times flow from MedirEn as Costo pairs into Comparacion, which
 * keeps them by run and works out medians and ratios when asked.
 */
#include "medidas_comun.h"

#include "plataforma/Conexion.h"
#include "plataforma/Errores.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {
DestinoDeMedidas &destino()
{
    static DestinoDeMedidas d;
    return d;
}
// The server databases of the run, and the template they are copied from.
QStringList &basesCreadas()
{
    // Filled as each database is created, so the final cleanup also covers a run that stopped
    // halfway.
    static QStringList b;
    return b;
}
QString &plantilla()
{
    // Empty until the template exists and is migrated; AbrirBaseDeMedidas uses that as its test.
    static QString p;
    return p;
}

// A database name on the server for a measurement's file name: its letters
// and digits in lower case, after the run's own prefix.
QString nombreEnServidor(const QString &archivo)
{
    // For process 1234, "cobranzas.db" becomes vmedida_1234_cobranzas. Dropping everything but
    // a-z, 0-9 and underscore lets the name go unquoted into CREATE DATABASE, but two files that
    // differ only in the dropped characters would get the same name.
    QString base = QFileInfo(archivo).completeBaseName().toLower();
    base.remove(QRegularExpression(QStringLiteral("[^a-z0-9_]")));
    return QStringLiteral("vmedida_%1_%2").arg(QCoreApplication::applicationPid()).arg(base);
}
}

void FijarDestinoDeMedidas(const DestinoDeMedidas &d)
{
    destino() = d;
}

const DestinoDeMedidas &Destino()
{
    return destino();
}

bool EnPostgres()
{
    return destino().motor == Motor::PostgreSQL;
}

const char *NombreMotor()
{
    return EnPostgres() ? "PostgreSQL" : "SQLite";
}

PerfilConexion PerfilEnServidor(const QString &base)
{
    PerfilConexion p;
    p.nombre = QStringLiteral("Medidas");
    p.motor = Motor::PostgreSQL;
    p.baseDatos = base;
    p.servidor = destino().servidor;
    p.puerto = destino().puerto;
    p.usuario = destino().usuario;
    return p;
}

double MedirMs(const std::function<void()> &f)
{
    QElapsedTimer reloj;
    reloj.start();
    f();
    return double(reloj.nsecsElapsed()) / 1e6;
}

// Takes the difference of the connection's counter, so statements that f sends on another
// connection are not counted. If f throws, no cost is returned.
Costo MedirEn(Conexion &con, const std::function<void()> &f)
{
    const qint64 antes = con.SentenciasEnviadas();
    Costo c;
    c.ms = MedirMs(f);
    c.sentencias = con.SentenciasEnviadas() - antes;
    return c;
}

int AbrirBaseDeMedidas(Conexion &con, const QString &nombre, const QString &carpeta, const QString &archivo)
{
    if (!EnPostgres()) {
        PerfilConexion perfil;
        perfil.nombre = nombre;
        perfil.motor = Motor::SQLite;
        perfil.baseDatos = QDir(carpeta).filePath(archivo);
        perfil.crearSiFalta = true;
        con.Abrir(perfil);
        Migraciones::Aplicar(con);
        return con.Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
    }
    // The schema is applied once, to a template; each measurement copies it.
    Conexion mant(QStringLiteral("MedidasServidor"));
    // CREATE DATABASE needs a session in a database that already exists, hence this second
    // connection to the server's own "postgres".
    mant.Abrir(PerfilEnServidor(QStringLiteral("postgres")), destino().usuario);
    if (plantilla().isEmpty()) {
        const QString p = nombreEnServidor(QStringLiteral("plantilla"));
        mant.Modificar(QStringLiteral("CREATE DATABASE %1").arg(p));
        // Noted before migrating, so the template is dropped at the end even if the migration
        // fails.
        basesCreadas() << p;
        {
            // The inner block ends this connection before the copy: PostgreSQL refuses to copy a
            // template while other sessions are connected to it.
            Conexion c(QStringLiteral("MedidasPlantilla"));
            c.Abrir(PerfilEnServidor(p), destino().usuario);
            Migraciones::Aplicar(c);
        }
        // Set last, so no measurement copies a template whose migration did not finish.
        plantilla() = p;
    }
    const QString base = nombreEnServidor(archivo);
    mant.Modificar(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(base, plantilla()));
    if (!basesCreadas().contains(base))
        basesCreadas() << base;
    PerfilConexion perfil = PerfilEnServidor(base);
    perfil.nombre = nombre;
    con.Abrir(perfil, destino().usuario);
    Migraciones::Aplicar(con);
    return con.Escalar("SELECT MIN(idEmpresa) FROM Empresa").toInt();
}

void EstadisticasAlDia(Conexion &con)
{
    // Without a table name, ANALYZE covers the tables of the current database.
    if (EnPostgres())
        con.Modificar(QStringLiteral("ANALYZE"));
}

void BorrarBasesDeMedidas()
{
    if (!EnPostgres() || basesCreadas().isEmpty())
        return;
    try {
        Conexion mant(QStringLiteral("MedidasServidor"));
        mant.Abrir(PerfilEnServidor(QStringLiteral("postgres")), destino().usuario);
        // FORCE ends sessions still open on a database, which would otherwise make the drop fail.
        for (const QString &b : basesCreadas())
            mant.Modificar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
    } catch (const ErrorVardelia &e) {
        // A failed cleanup is reported and not thrown on, so it does not undo measurements already
        // taken.
        std::fprintf(stderr, "No se pudieron borrar las bases de las medidas: %s\n", qPrintable(e.TextoCompleto()));
    }
    basesCreadas().clear();
    plantilla().clear();
}

QString SqlFechaMasDias(const QString &fechaIso, const QString &dias)
{
    // The inner parentheses keep an expression such as "idInmueble % 28" whole, since || binds
    // tighter than % in SQLite. The fixed '+' there means dias must not be negative.
    return EnPostgres() ? QStringLiteral("(DATE '%1' + (%2))").arg(fechaIso, dias)
                        : QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(fechaIso, dias);
}

QString SqlColumnaMasDias(const QString &columna, const QString &dias)
{
    return EnPostgres() ? QStringLiteral("(%1 + (%2))").arg(columna, dias)
                        : QStringLiteral("date(%1, '+' || (%2) || ' days')").arg(columna, dias);
}

QString SqlFechaMasMeses(const QString &fechaIso, const QString &meses)
{
    // PostgreSQL yields a timestamp when an interval is added, hence the cast. The start day
    // should be 28 or lower: from 31 January plus one month, PostgreSQL stops at the end of
    // February while SQLite runs over into March.
    return EnPostgres() ? QStringLiteral("CAST(DATE '%1' + (%2) * INTERVAL '1 month' AS DATE)").arg(fechaIso, meses)
                        : QStringLiteral("date('%1', '+' || (%2) || ' months')").arg(fechaIso, meses);
}

// With ancho 4 and the value 37, the text is '000037', of length 6; starting at 6 - 3 = 3 and
// taking 4 characters gives '0037'. The leading zeros guarantee enough length even for one digit.
// In expr, a % directly followed by a digit would be taken as a place marker by the chained arg()
// calls.
QString SqlCeros(const QString &expr, int ancho)
{
    // substr and length read alike on both engines (a negative start does not).
    const QString texto = QStringLiteral("('%1' || (%2))").arg(QString(ancho, QLatin1Char('0')), expr);
    return QStringLiteral("substr(%1, length(%1) - %2, %3)").arg(texto).arg(ancho - 1).arg(ancho);
}

QString SqlClaveAutomatica()
{
    // BY DEFAULT still lets an insert supply its own key, as AUTOINCREMENT does.
    return EnPostgres() ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

// Sorts its own copy, so the caller's run order survives. With an even count it takes the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double Mediana(std::vector<double> tiempos)
{
    if (tiempos.empty())
        return 0;
    std::sort(tiempos.begin(), tiempos.end());
    return tiempos[tiempos.size() / 2];
}

// The two lists grow together, because the ratios pair them by index. Used directly, this overload
// leaves the statement counts at -1.
void Comparacion::Agregar(double desnuda, double programa)
{
    m_desnuda.push_back(desnuda);
    m_programa.push_back(programa);
}

void Comparacion::Agregar(const Costo &desnuda, const Costo &programa)
{
    Agregar(desnuda.ms, programa.ms);
    m_sentenciasDesnuda = std::max(m_sentenciasDesnuda, desnuda.sentencias);
    m_sentenciasPrograma = std::max(m_sentenciasPrograma, programa.sentencias);
}

namespace {
std::vector<double> razones(const std::vector<double> &desnuda, const std::vector<double> &programa)
{
    std::vector<double> r;
    // A bare time of 0 gives a ratio of 0 instead of a division by zero.
    for (size_t i = 0; i < desnuda.size(); ++i)
        r.push_back(desnuda[i] > 0 ? programa[i] / desnuda[i] : 0);
    return r;
}
}

double Comparacion::Razon() const
{
    // Bare times 10, 20, 10 against 20, 30, 50 give ratios 2, 1.5 and 5, so 2; dividing the
    // medians, 30 / 10, would give 3.
    return Mediana(razones(m_desnuda, m_programa));
}

double Comparacion::RazonMinima() const
{
    const std::vector<double> r = razones(m_desnuda, m_programa);
    return r.empty() ? 0 : *std::min_element(r.cbegin(), r.cend());
}

double Comparacion::RazonMaxima() const
{
    const std::vector<double> r = razones(m_desnuda, m_programa);
    return r.empty() ? 0 : *std::max_element(r.cbegin(), r.cend());
}

void ImprimirComparacion(const char *rotulo, const Comparacion &c, double presupuesto)
{
    std::printf("  %s: %8.1f ms  (%.2f x; corridas %.2f-%.2f x", rotulo, c.Programa(), c.Razon(), c.RazonMinima(),
                c.RazonMaxima());
    // The comparison is strict, so a ratio equal to the budget already counts as exceeded.
    if (presupuesto > 0)
        std::printf("; presupuesto: menos de %g x%s", presupuesto, c.Razon() < presupuesto ? "" : ", EXCEDIDO");
    std::printf(")");
    if (c.SentenciasPrograma() >= 0)
        std::printf("  [%lld sentencias; sola: %lld]", static_cast<long long>(c.SentenciasPrograma()),
                    static_cast<long long>(c.SentenciasDesnuda()));
    std::printf("\n");
}

int LeerTodasLasFilas(QSqlQuery q)
{
    const int columnas = q.record().count();
    int filas = 0;
    QVariant v;
    while (q.next()) {
        // Fetching each value makes the baseline pay for reading the columns and not just for
        // stepping through the rows.
        for (int i = 0; i < columnas; ++i)
            v = q.value(i);
        ++filas;
    }
    return filas;
}
