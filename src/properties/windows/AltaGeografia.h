#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/ModuloDatos.h"

class Conexion;
class TDBTarvoLookupComboBox;
class TTarvoEdit;

// What tells a province dialog from a locality dialog.
struct DefinicionAltaGeografia {
    QString titulo;        // "Nueva Provincia"
    QString tabla;         // "Provincias"
    QString campoClave;    // "idProvincia"
    QString campoPadre;    // "idPais"
    QString etiquetaPadre; // "País:"
    QString sqlPadres;     // the parent catalogue: key and Nombre
    QString faltaNombre;   // "Debe ingresar el nombre de la nueva provincia."
};

// The base of the small dialogs that add one row to a shared geography
// catalogue (provinces, localities) for the main data module: the parent is
// shown in a disabled list, the user types the name, and "Aceptar" stores
// the row with the key one above the largest key of the whole table, read
// and written in one transaction (two desks adding at once: the second gets
// the database's refusal as an error and can try again). Only mode "A" does
// anything.
class TFAltaGeografia : public TFDialogoBaseMDI, public IDialogoAltaGeografia
{
    Q_OBJECT
public:
    TFAltaGeografia(const DefinicionAltaGeografia &definicion, QWidget *parent);

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // IDialogoAltaGeografia
    void Inicializar(const QString &modo, int idPadre) override;
    int IdNuevo() const override { return m_idNuevo; }

    int IdPadre() const { return m_idPadre; }
    QString Modo() const { return m_modo; }

    // Design
    TDBTarvoLookupComboBox *DBLPadre = nullptr; // disabled
    TTarvoEdit *MENombre = nullptr;
    Dataset qPadres;

public slots:
    void AAceptarExecute() override;

private:
    DefinicionAltaGeografia m_def;
    Conexion *m_conexion = nullptr;
    QString m_modo;
    int m_idPadre = -1;
    int m_idNuevo = 0;
    // Kept while a save's outcome is unknown: the row is not added twice.
    GrabacionUnica m_grabacion;
};

// What the editors' add buttons next to their location lists do, through the
// main data module: each takes the chosen parent (Null when none, which the
// main data module refuses with its own message) and returns the key of the
// row added, or 0 when nothing was added. Localities and neighbourhoods are
// added only after the user confirms they are not there already.
int AgregarProvinciaDe(const QVariant &idPais);
int AgregarLocalidadDe(const QVariant &idProvincia);
int AgregarBarrioDe(const QVariant &idLocalidad);
