#pragma once
#include "plataforma/Conexion.h"
#include "plataforma/Dataset.h"
#include "FrameWork/sesion/DatosPrincipales.h"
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

// The main data module: the data part (TDatosPrincipales: the connection
// DBTarvo, the shared look-up lists) and the operations that add a province,
// a locality or a neighbourhood from any editor through their dialogs.
class TDM : public TDatosPrincipales
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Connects (TDatosPrincipales::Conectar). Throws ErrorVardelia when
    // neither alias connects or the schema cannot be brought up to date;
    // returns false without connecting when the database is remote and there
    // is no internet connection.
    bool DataModuleCreate();

    void AgregarPais(bool &agregado, int &idPais);
    void AgregarProvincia(int idPais, bool &agregado, int &idProvincia);
    void AgregarLocalidad(int idProvincia, bool &agregado, int &idLocalidad);
    void AgregarBarrio(int idLocalidad, bool &agregado, int &idBarrio);

private:
    bool agregarHijo(const QString &clase, int idPadre, const QString &rechazo, int &idNuevo);
};

// The one instance, created at start-up (nullptr before).
extern TDM *DM;

// The account of the program's main connection (DBTarvo).
AccesoDashboard AccesoDeLaConexionPrincipal();
