/*
 * Opens the program's database connection and keeps the lookup lists that the windows share.
 * Conectar takes the primary alias from the settings, tries the secondary server if the primary
 * fails, and applies the migrations to whichever connection is open. The embedded database is used
 * only where no alias is configured. The geography lists are chained, each filtered by the current
 * row of the one above, while the feature lists are loaded from constants. The lists read from the
 * database go through DBTarvo, so Conectar has to come before they are opened.
 */
#include "FrameWork/sesion/DatosPrincipales.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/functions/ParametrosAgencia.h"
#include "plataforma/Alias.h"
#include "plataforma/Carpetas.h"
#include "plataforma/Errores.h"
#include "plataforma/Ini.h"
#include "plataforma/Secretos.h"
#include "shell/engine/EsquemaDelPrograma.h"

#include <QDir>
#include <QFile>

namespace {

// A list whose rows are constants: the name ListaCaracteristicas looks it up by, and its pairs of
// id and description.
struct ListaFija {
    const char *nombre;
    QList<QPair<int, QString>> filas;
};

const QList<ListaFija> &listasFijas()
{
    // The order of these entries must match the array in ListaCaracteristicas, which pairs the two
    // by index. An entry inserted here alone would load its rows into another list's dataset.
    static const QList<ListaFija> listas = {
        {"qTiposEstacionamiento", {{1, "No Posee"}, {2, "Garaje"}, {3, "Cochera"}, {4, "Sí, cubierto"},
                                   {5, "Sí, semicubierto"}, {6, "Sí, descubierto"}, {7, "Sin definir"}}},
        {"qTipoQuincho", {{1, "No Posee"}, {2, "Sí, con baño"}, {3, "Sí, con cocina"}, {4, "Sin definir"}}},
        {"qTipoAgua", {{1, "No Posee"}, {2, "Sí, corriente"}, {3, "Sí, bomba"}, {4, "Sí, corriente y bomba"},
                       {5, "Sin definir"}}},
        {"qTipoCalefaccion", {{1, "No Posee"}, {2, "Calefactores"}, {3, "Calefacción central"}, {4, "Radiadores"},
                              {5, "Sin definir"}}},
        {"qTipoSistFrio", {{1, "No Posee"}, {2, "Aire acondicionado"}, {3, "Ventiladores"}, {4, "Aire central"},
                           {5, "Sin definir"}}},
        {"qTipoCocina", {{1, "No Posee"}, {2, "Individual"}, {3, "Cocina-comedor"}}},
        {"qTipoLiving", {{1, "No Posee"}, {2, "Individual"}, {3, "Living-comedor"}}},
        {"qTipoAptitud", {{1, "Sin definir"}, {2, "Agricultura"}, {3, "Ganadería"}, {4, "Mixto"}, {5, "Otros"}}},
        {"qTipoPosicion", {{1, "Sin definir"}, {2, "Frente"}, {3, "Contrafrente"}, {4, "Medio"}}},
        {"qTipoEstado", {{1, "Sin definir"}, {2, "Muy Buena"}, {3, "Buena"}, {4, "Regular"}, {5, "Mala"}}},
        {"qTipoNegocio", {{1, "Sin definir"}, {2, "Exclusivo"}, {3, "No exclusivo"}, {4, "Colega"}}},
        {"qTipoVendedor", {{1, "Sin definir"}, {2, "Comercial"}, {3, "Colega"}}},
        {"qTipoImagenes", {{-1, "Ver todas las imágenes"}, {1, "Ver solo imágenes públicas"},
                           {2, "Ver solo imágenes privadas"}, {3, "Ver imagen principal"}}},
    };
    return listas;
}

}

// The geography lists write nothing: their key only keeps the current row
// when they are read again.
TDatosPrincipales::TDatosPrincipales(QObject *parent) : QObject(parent)
{
    qPaises.SetSQL("Select idPais, Nombre From Paises Order by Nombre");
    qProvincias.SetSQL("Select idProvincia, Nombre From Provincias where idPais = :idpais Order By Nombre");
    // Each pair gives the parameter of this query and the master's field that fills it: :idpais
    // takes idPais from the current row of qPaises.
    qProvincias.SetMaestro(&qPaises, {{"idpais", "idPais"}});
    // Lists the windows only read: the key alone, for locating rows.
    const auto soloClave = [](const char *campo) {
        SentenciasActualizacion s;
        s.campoClave = QString::fromLatin1(campo);
        return s;
    };
    qProvincias.SetSentencias(soloClave("idProvincia"));
    qLocalidades.SetSQL(
        "Select idLocalidad, Nombre From Localidades Where idProvincia = :idProvincia Order By Nombre");
    qLocalidades.SetMaestro(&qProvincias, {{"idProvincia", "idProvincia"}});
    qLocalidades.SetSentencias(soloClave("idLocalidad"));
    // The two fixed rows always come first, whatever the names that follow.
    qBarrios.SetSQL("Select idBarrio, Nombre From ("
                    " select -1 as idBarrio, '' as Nombre, 0 as orden"
                    " union all select -2 as idBarrio, 'Sin definir' as Nombre, 1 as orden"
                    " union all Select idBarrio, Nombre, 2 as orden From Barrios"
                    "  Where idEmpresa = :idEmpresa and idLocalidad = :idLocalidad"
                    ") b Order By orden, Nombre");
    // Only :idLocalidad comes from the master. :idEmpresa has to be bound with AsignarIdEmpresa
    // before opening, as AbrirGeografia and RefrescarBarrios do.
    qBarrios.SetMaestro(&qLocalidades, {{"idLocalidad", "idLocalidad"}});
    qBarrios.SetSentencias(soloClave("idBarrio"));
    // The orden column keeps "Sin definir" first; sorted by name alone it would fall among the
    // users whose names begin with S.
    qUsuarios.SetSQL("Select idUsuario, Nombre From ("
                     " Select -1 as idUsuario, 'Sin definir' as Nombre, 0 as orden"
                     " union all Select idUsuario, Nombre, 1 as orden From Usuarios where idEmpresa = :idEmpresa"
                     ") u Order by orden, Nombre");
    qMonedas.SetSQL("Select idMoneda, Nombre From Monedas Order by idMoneda");
}

TDatosPrincipales::~TDatosPrincipales()
{
    // Closes the lists and the connection while all the members still exist.
    DataModuleDestroy();
}

bool TDatosPrincipales::EsBaseRemota()
{
    // Only "1" turns it on, with outer spaces ignored; an empty value or "true" counts as off.
    return LeerIni(ClavesIni::BaseRemota).trimmed() == "1";
}

QString TDatosPrincipales::GetAlias() { return LeerIni(ClavesIni::Alias); }
QString TDatosPrincipales::GetAliasSecundario() { return LeerIni(ClavesIni::AliasSecundario); }
// The secondary server's address: [Miradorium] IpSecundario of the settings
// files, else the installation's [Instalacion] IpSecundario, else this computer.
QString TDatosPrincipales::GetIpSecundario()
{
    return LeerIni(ClavesIni::Miradorium, ClavesIni::IpSecundario.clave,
                   LeerIniInstalacion(ClavesIni::Instalacion, "IpSecundario", "localhost"));
}

QString TDatosPrincipales::UsuarioBase()
{
    return LeerIniInstalacion("Instalacion", "UsuarioBase", "userWeb");
}

QString TDatosPrincipales::ClaveBase()
{
    // The stored value is sealed and is opened only when there is one; without it the password is
    // empty.
    const QString sellada = LeerIniInstalacion("Instalacion", "ClaveBase", QString());
    if (sellada.isEmpty())
        return {};
    return AbrirSecreto(sellada);
}

void TDatosPrincipales::RegistrarAliasSecundario(const PerfilConexion &primario)
{
    const QString alias = GetAliasSecundario();
    const QString ip = GetIpSecundario();
    try {
        // An alias already in the file is left as it is, so a secondary server set up by hand
        // keeps its own settings.
        if (Alias::Existe(alias))
            return;
        // The secondary server holds a copy of the primary's database: the
        // same database name, port and account, at another address. The
        // parameters of the old engine are written as the old installations
        // had them; they are kept in the file and ignored.
        QList<QPair<QString, QString>> parametros{{"DRIVER", "POSTGRES"},
                                                  {"DATABASE NAME", primario.baseDatos},
                                                  {"SERVER NAME", ip}};
        // A port of 0 or less means the primary's profile gives none, so no PORT line is written.
        if (primario.puerto > 0)
            parametros.append({"PORT", QString::number(primario.puerto)});
        if (!primario.usuario.isEmpty())
            parametros.append({"USER NAME", primario.usuario});
        parametros.append({{"SQLQRYMODE", "SERVER"},
                           {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
                           {"APPLICATION NAME", "Vardelia"},
                           {"TDS PACKET SIZE", "4096"}});
        Alias::Registrar(alias, parametros);
    } catch (const ErrorVardelia &) {
        // The alias file could not be written: the connection through the
        // secondary alias will fail and report it.
    }
}

bool TDatosPrincipales::SecundarioConfigurado()
{
    // Either an existing secondary alias or a written address is enough. The fallback here is an
    // empty text and not the "localhost" of GetIpSecundario, because that default would make every
    // installation look as if it had a secondary server.
    if (Alias::Existe(GetAliasSecundario()))
        return true;
    return !LeerIni(ClavesIni::Miradorium, ClavesIni::IpSecundario.clave,
                    LeerIniInstalacion(ClavesIni::Instalacion, "IpSecundario", QString()))
                .trimmed()
                .isEmpty();
}

bool TDatosPrincipales::AliasConfigurado()
{
    // An Alias line counts even when it is empty, and so does any section in the alias file. Only
    // when both are absent may the embedded database be used.
    return IniTieneClave(ClavesIni::Alias) || !Alias::Listar().isEmpty();
}

void TDatosPrincipales::abrirAlias(const QString &alias)
{
    // Alias::Leer gives no profile for an alias it does not find; that becomes an error here,
    // since an alias asked for by name has no substitute.
    const std::optional<PerfilConexion> perfil = Alias::Leer(alias);
    if (!perfil)
        throw ErrorBaseDatos(QString("No se encuentra el alias de base de datos \"%1\".").arg(alias));
    abrirPerfil(*perfil);
}

void TDatosPrincipales::abrirPerfil(const PerfilConexion &perfil)
{
    // The password is read and opened only for PostgreSQL; any other engine is given an empty one.
    DBTarvo.Abrir(perfil, UsuarioBase(), perfil.motor == Motor::PostgreSQL ? ClaveBase() : QString());
}

// Has three outcomes: the profile of the configured alias, nullopt when nothing is configured and
// the embedded database applies, or ErrorAliasFaltante when the settings name an alias that cannot
// be used. Callers must not treat the last two alike.
std::optional<PerfilConexion> TDatosPrincipales::PerfilPrimario()
{
    const QString alias = GetAlias();
    // An absent key falls through to the default alias, while a key present but blank stops here.
    // The message names the user's settings file if the key is in it, and otherwise the
    // installation's.
    if (alias.trimmed().isEmpty() && IniTieneClave(ClavesIni::Alias)) {
        // An "Alias=" line with nothing after it names no section: said as
        // such, not as a section without a name.
        const QString archivo = ArchivoIni(Carpetas::ArchivoIniUsuario()).TieneClave(ClavesIni::Alias.seccion,
                                                                                      ClavesIni::Alias.clave)
                                    ? Carpetas::ArchivoIniUsuario()
                                    : Carpetas::ArchivoIniInstalacion();
        const QStringList secciones = Alias::Listar();
        throw ErrorAliasFaltante(
            QString("La línea Alias de la sección [Miradorium] de \"%1\" está vacía: no nombra ningún alias de "
                    "base de datos.")
                .arg(QDir::toNativeSeparators(archivo)),
            QString("Escriba en ella el nombre de una sección del archivo de alias \"%1\"%2, o quite la línea para "
                    "usar el alias \"%3\". Vardelia no abre la base local en su lugar.")
                .arg(QDir::toNativeSeparators(Carpetas::ArchivoAlias()),
                     secciones.isEmpty() ? QString() : QString(" (%1)").arg(secciones.join(", ")),
                     QString::fromLatin1(ClavesIni::Alias.defecto)));
    }
    // An alias found in the file is used at once, whether it was written in the settings or is the
    // default.
    if (std::optional<PerfilConexion> perfil = Alias::Leer(alias))
        return perfil;
    // The embedded database serves only an installation that names no
    // database at all. A desk pointed at a server never falls back to a file
    // of its own: the agency's data would split between desks.
    if (!AliasConfigurado())
        return std::nullopt;
    const QStringList secciones = Alias::Listar();
    // Tells apart the three situations the user has to mend differently: no alias file, a file
    // without sections, and a file whose sections have other names, which are then listed.
    QString detalle = !QFile::exists(Carpetas::ArchivoAlias()) ? QString("El archivo de alias no existe.")
                      : secciones.isEmpty() ? QString("El archivo no tiene ningún alias.")
                                            : QString("Alias del archivo: %1.").arg(secciones.join(", "));
    detalle += QString(" Agregue la sección [%1] al archivo de alias, o indique en la clave Alias de la sección "
                       "[Miradorium] de vardelia.ini el nombre de una de sus secciones. Vardelia no abre la base "
                       "local en su lugar.")
                   .arg(alias);
    throw ErrorAliasFaltante(
        QString("No se encuentra el alias de base de datos \"%1\" en el archivo de alias \"%2\".")
            .arg(alias, QDir::toNativeSeparators(Carpetas::ArchivoAlias())),
        detalle);
}

namespace {

// The cause of a failed connection in words a new agency understands.
QString causaEnPalabras(const ErrorVardelia &e, const PerfilConexion &perfil, const QString &usuario)
{
    // Only server connection errors carry a cause; other errors are told through their own
    // message.
    const auto *servidor = dynamic_cast<const ErrorConexionServidor *>(&e);
    if (!servidor) {
        // The layer's own message ("No se encuentra la base de datos ..."), as a clause.
        QString t = e.Mensaje().trimmed();
        // The caller puts this text after a colon and adds the full stop itself, so "No se
        // encuentra la base." becomes "no se encuentra la base".
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        // An empty message has no first letter to change.
        if (!t.isEmpty())
            t[0] = t[0].toLower();
        return t;
    }
    // The texts are clauses in lower case without a final stop, to fit the line that falloDeAlias
    // builds. A new cause needs its own case here, or it gets the general text at the end.
    switch (servidor->Causa()) {
    case CausaConexion::SinClave:
        return QStringLiteral("este puesto no tiene la contraseña de la base de datos; désela con --clave-base");
    case CausaConexion::ClaveInvalida:
        return QStringLiteral("la contraseña de la base de datos no es válida; vuelva a darla con --clave-base");
    case CausaConexion::CuentaRechazada:
        // A server whose access lines name the database (as the one
        // docs/shared-server.md sets up does) refuses a mistyped database
        // name the same way, without saying whether it exists.
        return QString("el servidor no admite la cuenta \"%1\" desde este puesto en la base de datos \"%2\": el "
                       "nombre de la base de datos del alias puede estar mal escrito, la cuenta puede no existir en el "
                       "servidor, o su archivo pg_hba.conf no tiene una línea que la deje entrar en esa base desde aquí")
            .arg(usuario, perfil.baseDatos);
    case CausaConexion::BaseInexistente:
        return QString("el servidor no tiene una base de datos \"%1\"; créela con scripts/preparar-servidor.sh")
            .arg(perfil.baseDatos);
    case CausaConexion::ServidorRechaza:
        return QStringLiteral("el equipo responde, pero ningún servidor de base de datos atiende en ese puerto: "
                              "revise que PostgreSQL esté en marcha en el servidor, el puerto del alias y "
                              "listen_addresses en su postgresql.conf");
    case CausaConexion::ServidorNoResponde:
        return QStringLiteral("el servidor no responde: revise que el equipo esté encendido y en la red, y que su "
                              "cortafuegos deje pasar el puerto");
    case CausaConexion::ServidorDesconocido:
        return QString("no se encuentra en la red un equipo llamado \"%1\"").arg(perfil.servidor);
    // Leaves the switch for the general text, which sends the reader to the technical detail.
    case CausaConexion::Desconocida:
        break;
    }
    return QStringLiteral("el servidor rechazó la conexión (vea el detalle técnico)");
}

// Where a profile points, as the start-up message names it.
QString lugarDelPerfil(const PerfilConexion &perfil, const QString &usuario)
{
    if (perfil.motor == Motor::SQLite)
        return QString("archivo \"%1\"").arg(QDir::toNativeSeparators(perfil.baseDatos));
    // A profile without a server name is shown as this computer, and the port passes through
    // PuertoPostgresEfectivo instead of being shown as stored in the profile.
    return QString("servidor \"%1\", puerto %2, cuenta \"%3\"")
        .arg(perfil.servidor.isEmpty() ? QStringLiteral("este equipo") : perfil.servidor)
        .arg(PuertoPostgresEfectivo(perfil.puerto))
        .arg(usuario);
}

// One line of the start-up message: the alias, where it points and why it
// did not connect.
QString falloDeAlias(const QString &inicio, const QString &alias, const std::optional<PerfilConexion> &perfil,
                     const QString &usuario, const ErrorVardelia &e)
{
    // Without a profile there is no place to name, so the brackets are left out and a default
    // profile is passed just to word the cause.
    if (!perfil)
        return QString("%1 \"%2\": %3.").arg(inicio, alias, causaEnPalabras(e, PerfilConexion(), usuario));
    return QString("%1 \"%2\" (%3): %4.")
        .arg(inicio, alias, lugarDelPerfil(*perfil, usuario), causaEnPalabras(e, *perfil, usuario));
}

QString detalleDeAlias(const QString &alias, const ErrorVardelia &e)
{
    // An error without technical detail falls back to its message, so the alias still gets an
    // explanation in the details.
    return QString("alias \"%1\": %2").arg(alias, e.Detalle().isEmpty() ? e.Mensaje() : e.Detalle());
}

} // namespace

// Leaves DBTarvo connected and migrated, or throws. If the primary fails and a secondary is
// configured, that one is tried once; when both fail, a single ErrorConexionInicial carries the
// two explanations, the primary's first. When a connection is already open, only the read-only
// flag and the migrations are dealt with.
void TDatosPrincipales::Conectar()
{
    // Cleared at each call, also when the connection is already open.
    SoloLectura = false;
    if (!DBTarvo.Conectada()) {
        // A missing alias is a setting to mend, not a server down: no
        // secondary server is tried.
        const std::optional<PerfilConexion> primario = PerfilPrimario();
        const QString alias = GetAlias();
        try {
            // No primary profile means that nothing is configured, so the embedded database is
            // opened under the default alias name.
            abrirPerfil(primario ? *primario : Alias::PerfilEmbebido(alias));
            ConexionActual = "Primario - " + alias;
        } catch (const ErrorVardelia &e) {
            // Closes whatever the failed attempt left, so that the secondary is opened from a
            // closed connection and a later call does not take this one for connected.
            DBTarvo.Cerrar();
            // The embedded database has no secondary server behind it.
            if (!primario)
                throw;
            // The primary's own cause is what the agency must mend; the
            // secondary's outcome follows it when there is one to try.
            const QString usuario = UsuarioBase();
            // Two lists grow side by side, one entry per failed attempt: lineas for the message
            // shown to the user and detalles for the technical text.
            QStringList lineas{falloDeAlias("No se pudo conectar con la base de datos del alias", alias, primario,
                                            usuario, e)};
            QStringList detalles{detalleDeAlias(alias, e)};
            // With no secondary to try, the error carries the primary's line alone.
            if (!SecundarioConfigurado())
                throw ErrorConexionInicial(lineas.join('\n'), detalles.join(QLatin1Char('\n')));
            // Writes the secondary alias from the primary's data if it is not there yet, since
            // abrirAlias finds its profile by name. A failure to write is swallowed there and
            // shows up in the opening below.
            RegistrarAliasSecundario(*primario);
            ConexionActual = "Secundario - " + GetIpSecundario();
            const QString secundario = GetAliasSecundario();
            try {
                abrirAlias(secundario);
            } catch (const ErrorVardelia &e2) {
                DBTarvo.Cerrar();
                // The profile is read again only to say where the alias points. That reading may
                // be the very thing that failed, so its error is ignored and perfil stays empty,
                // which falloDeAlias accepts.
                std::optional<PerfilConexion> perfil;
                try {
                    perfil = Alias::Leer(secundario);
                } catch (const ErrorVardelia &) {
                }
                lineas << falloDeAlias("Tampoco se pudo conectar con el alias secundario", secundario, perfil,
                                       usuario, e2);
                detalles << detalleDeAlias(secundario, e2);
                throw ErrorConexionInicial(lineas.join('\n'), detalles.join(QLatin1Char('\n')));
            }
        }
    }
    // Runs at each call, for the primary, secondary or embedded database alike. It stands outside
    // the try blocks, so a failed migration reaches the caller as it is and does not send the
    // program to the secondary server.
    Migraciones::Aplicar(DBTarvo);
}

void TDatosPrincipales::DataModuleDestroy()
{
    // Detail lists are closed before their masters, and the connection last, once none of these
    // lists is using it. The constant lists are not closed here.
    for (Dataset *d : {&qBarrios, &qLocalidades, &qProvincias, &qPaises, &qUsuarios, &qMonedas})
        d->Cerrar();
    DBTarvo.Cerrar();
}

Dataset *TDatosPrincipales::ListaCaracteristicas(const QString &nombre)
{
    // Must keep the order of listasFijas: the index found there is used here. "qTipoAgua" is entry
    // 2 in that table, so it returns the third pointer.
    Dataset *listas[] = {&qTiposEstacionamiento, &qTipoQuincho, &qTipoAgua, &qTipoCalefaccion,
                         &qTipoSistFrio, &qTipoCocina, &qTipoLiving, &qTipoAptitud,
                         &qTipoPosicion, &qTipoEstado, &qTipoNegocio, &qTipoVendedor, &qTipoImagenes};
    const auto &fijas = listasFijas();
    for (int i = 0; i < fijas.size(); ++i)
        if (nombre.compare(QLatin1String(fijas[i].nombre), Qt::CaseInsensitive) == 0)
            return listas[i];
    // An unknown name gives null, so callers with a name from elsewhere have to check the result.
    return nullptr;
}

void TDatosPrincipales::AbrirListasCaracteristicas()
{
    for (const ListaFija &l : listasFijas()) {
        // The names come from the same table the search goes through, so this lookup finds a
        // dataset for each of them.
        Dataset *d = ListaCaracteristicas(QLatin1String(l.nombre));
        // The fields have to exist before the rows are loaded, and each row follows their order:
        // id first, then description.
        d->DefinirCampos({"idTipo", "descripcion"});
        QList<QVariantList> filas;
        for (const auto &f : l.filas)
            filas.append({f.first, f.second});
        d->CargarFilas(filas);
    }
    // The currencies come from the database, unlike the lists above, so they are closed and opened
    // to read them again.
    qMonedas.Cerrar();
    qMonedas.Abrir(DBTarvo);
}

void TDatosPrincipales::RefrescarUsuarios()
{
    // Closed first so that the company parameter is bound on a closed query and the reopening
    // reads the users of that company.
    qUsuarios.Cerrar();
    AsignarIdEmpresa(qUsuarios);
    qUsuarios.Abrir(DBTarvo);
}

void TDatosPrincipales::AbrirGeografia(bool abrir)
{
    if (abrir) {
        // The countries are read once and stay open: the closing branch below leaves them alone
        // too.
        if (!qPaises.Abierto())
            qPaises.Abrir(DBTarvo);
        // The order follows the chain from master to detail. Each list takes its filter from the
        // current row of the one above, so that one has to be open already.
        qProvincias.Abrir(DBTarvo);
        qLocalidades.Abrir(DBTarvo);
        qBarrios.Cerrar();
        // The neighbourhoods also depend on the company, which the master does not supply, so it
        // is bound at each opening.
        AsignarIdEmpresa(qBarrios);
        qBarrios.Abrir(DBTarvo);
    } else {
        qProvincias.Cerrar();
        qLocalidades.Cerrar();
        qBarrios.Cerrar();
    }
}

void TDatosPrincipales::RefrescarProvincias(int idProvincia)
{
    // Reads the provinces of the current country again, then moves to the one given. An id that
    // belongs to another country is not among the rows read.
    qProvincias.Abrir(DBTarvo);
    qProvincias.Localizar("idProvincia", idProvincia);
}

void TDatosPrincipales::RefrescarLocalidades(int idLocalidad)
{
    // Depends on the current province, so when both change, the provinces have to be refreshed
    // first.
    qLocalidades.Abrir(DBTarvo);
    qLocalidades.Localizar("idLocalidad", idLocalidad);
}

void TDatosPrincipales::RefrescarBarrios(int idBarrio)
{
    // Binds the company before reading, as AbrirGeografia does; the town comes from the current
    // row of qLocalidades.
    AsignarIdEmpresa(qBarrios);
    qBarrios.Abrir(DBTarvo);
    qBarrios.Localizar("idBarrio", idBarrio);
}

void TDatosPrincipales::RecargarVariablesGlobales()
{
    InicializarVariablesGlobales();
}

