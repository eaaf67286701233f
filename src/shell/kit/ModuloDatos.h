#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "shell/engine/DatosDashboard.h"

#include <QObject>

// What the main data module needs of the small dialogs that add a province, a
// locality or a neighbourhood: an initialisation with the mode letter and the
// parent id, a modal result that is OK only once the row was saved, and the
// saved row's id.
class IDialogoAltaGeografia
{
public:
    virtual ~IDialogoAltaGeografia() = default;
    virtual void Inicializar(const QString &modo, int idPadre) = 0;
    virtual int IdNuevo() const = 0;
};

// The main data module: the one database connection DBTarvo, the shared
// look-up lists and the operations that add a province, a locality or a
// neighbourhood from any editor.
class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    Conexion DBTarvo;

    Dataset qPaises, qProvincias, qLocalidades, qBarrios;
    Dataset qUsuarios, qMonedas;
    Dataset qTiposEstacionamiento, qTipoQuincho, qTipoAgua, qTipoCalefaccion, qTipoSistFrio,
        qTipoCocina, qTipoLiving, qTipoAptitud, qTipoPosicion, qTipoEstado, qTipoNegocio,
        qTipoVendedor, qTipoImagenes;

    // Connects DBTarvo (primary alias, then the secondary) and brings the
    // schema up to date. Throws ErrorVardelia when neither alias connects or the
    // schema cannot be brought up to date; returns false without connecting when
    // the database is remote and there is no internet connection.
    bool DataModuleCreate();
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

    void AgregarPais(bool &agregado, int &idPais);
    void AgregarProvincia(int idPais, bool &agregado, int &idProvincia);
    void AgregarLocalidad(int idProvincia, bool &agregado, int &idLocalidad);
    void AgregarBarrio(int idLocalidad, bool &agregado, int &idBarrio);

    void RefrescarProvincias(int idProvincia);
    void RefrescarLocalidades(int idLocalidad);
    void RefrescarBarrios(int idBarrio);

    void RecargarVariablesGlobales();

    // The pick lists by name, for windows that choose one by its query name.
    Dataset *ListaCaracteristicas(const QString &nombre);

private:
    void abrirAlias(const QString &alias, bool primario);
    bool agregarHijo(const QString &clase, int idPadre, const QString &rechazo, int &idNuevo);
};

// The one instance, created at start-up (nullptr before).
extern TDM *DM;

// The account of the program's main connection (DBTarvo).
AccesoDashboard AccesoDeLaConexionPrincipal();
