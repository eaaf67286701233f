#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"

#include <QObject>

// The data part of the main data module: the one database connection
// DBTarvo, the shared look-up lists (countries, provinces, localities and
// the agency's neighbourhoods, users, currencies and the fixed feature lists
// of the property editor) and the connection through the installation's
// aliases. The window kit's TDM adds what needs windows (the dialogs that
// add a province, a locality or a neighbourhood, the notice without
// internet).
// The start could not open the database for a reason the installation must
// mend. The message says it in plain words (one line per alias tried), the
// detail carries the technical texts of the failing layer.
class ErrorConexionInicial : public ErrorBaseDatos
{
public:
    using ErrorBaseDatos::ErrorBaseDatos;
};

// The primary alias is not in the alias file of an installation that names a
// database: nothing was opened.
class ErrorAliasFaltante : public ErrorConexionInicial
{
public:
    using ErrorConexionInicial::ErrorConexionInicial;
};

class TDatosPrincipales : public QObject
{
    Q_OBJECT
public:
    explicit TDatosPrincipales(QObject *parent = nullptr);
    ~TDatosPrincipales() override;

    Conexion DBTarvo;

    Dataset qPaises, qProvincias, qLocalidades, qBarrios;
    Dataset qUsuarios, qMonedas;
    Dataset qTiposEstacionamiento, qTipoQuincho, qTipoAgua, qTipoCalefaccion, qTipoSistFrio,
        qTipoCocina, qTipoLiving, qTipoAptitud, qTipoPosicion, qTipoEstado, qTipoNegocio,
        qTipoVendedor, qTipoImagenes;

    // Connects DBTarvo (primary alias, then the secondary when one is
    // configured) and brings the schema up to date; the session starts
    // read-write. Throws ErrorConexionInicial when no alias connects, naming
    // the primary alias, where it points and its own cause, then the
    // secondary's outcome; ErrorAliasFaltante when the primary alias is not
    // in the alias file although the installation names a database (then
    // nothing is opened); ErrorVardelia when the schema cannot be brought up
    // to date.
    void Conectar();
    void DataModuleDestroy();

    static bool EsBaseRemota();
    static QString GetAlias();
    static QString GetAliasSecundario();
    static QString GetIpSecundario();
    // Adds the secondary server's alias when the alias file lacks it: the
    // primary's database, port and account at the address IpSecundario gives.
    static void RegistrarAliasSecundario(const PerfilConexion &primario);
    // True when the installation has a secondary server: its alias is in the
    // alias file, or IpSecundario names its address. Only then does a failed
    // primary connection try it (and register its alias when missing).
    static bool SecundarioConfigurado();
    // True when the installation names a database: the Alias setting is
    // written in a settings file, or the alias file has sections. Only an
    // installation that names none works on the embedded database.
    static bool AliasConfigurado();
    // The primary alias's profile; nullopt for the embedded default. Throws
    // ErrorAliasFaltante when the installation names a database but the
    // alias file has no section for the primary alias.
    static std::optional<PerfilConexion> PerfilPrimario();
    // The installation's database account (PostgreSQL): user name and the
    // password opened from its sealed form. Other connections of the program
    // (the start-screen loader) log in with the same account.
    static QString UsuarioBase();
    static QString ClaveBase();

    void AbrirListasCaracteristicas();
    void RefrescarUsuarios();
    void AbrirGeografia(bool abrir);

    void RefrescarProvincias(int idProvincia);
    void RefrescarLocalidades(int idLocalidad);
    void RefrescarBarrios(int idBarrio);

    void RecargarVariablesGlobales();

    // The pick lists by name, for windows that choose one by its query name.
    Dataset *ListaCaracteristicas(const QString &nombre);

private:
    void abrirAlias(const QString &alias);
    void abrirPerfil(const PerfilConexion &perfil);
};
