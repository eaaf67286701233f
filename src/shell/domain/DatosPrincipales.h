#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"

#include <QObject>

// The data part of the main data module: the one database connection
// DBTarvo, the shared look-up lists (countries, provinces, localities and
// the agency's neighbourhoods, users, currencies and the fixed feature lists
// of the property editor) and the connection through the installation's
// aliases. The window kit's TDM adds what needs windows (the dialogs that
// add a province, a locality or a neighbourhood, the notice without
// internet).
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

    // Connects DBTarvo (primary alias, then the secondary) and brings the
    // schema up to date; the session starts read-write. Throws ErrorVardelia
    // when neither alias connects or the schema cannot be brought up to date.
    void Conectar();
    void DataModuleDestroy();

    static bool EsBaseRemota();
    static QString GetAlias();
    static QString GetAliasSecundario();
    static QString GetIpSecundario();
    static void RegistrarAliasSecundario();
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
    void abrirAlias(const QString &alias, bool primario);
};
