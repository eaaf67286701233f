#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "plataforma/Dataset.h"
#include "plataforma/GrabacionUnica.h"
#include "shell/kit/ModuloDatos.h"

class Conexion;
class EnlaceCampos;
class TDBTarvoEdit;
class TDBTarvoLookupComboBox;

// "Nuevo Barrio": adds one neighbourhood of the current agency to a
// locality; TDM::AgregarBarrio opens it (registered as "TFNuevoBarrio").
// Inicializar("A", idLocalidad) appends the new row; only mode "A" does
// anything. "Aceptar" refuses an empty name, otherwise stamps the row (the
// current agency and user), stores it in one transaction and reads its key
// back; the dialog ends with OK only once the row is stored. A database
// error is reported and the dialog stays open with what was typed.
class TFNuevoBarrio : public TFDialogoBaseMDI, public IDialogoAltaGeografia
{
    Q_OBJECT
public:
    explicit TFNuevoBarrio(QWidget *parent = nullptr);

    static const QString MensajeFaltaNombre; // "Debe ingresar el nombre del nuevo barrio."

    // The connection of the dialog (the main one unless set).
    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    void Inicializar(QChar modo, int idLocalidad);
    // The key of the neighbourhood just stored (0 until then).
    int IdBarrio() const { return m_idBarrio; }

    // IDialogoAltaGeografia
    void Inicializar(const QString &modo, int idPadre) override;
    int IdNuevo() const override { return m_idBarrio; }

    QChar Modo() const { return m_modo; }

    // Design
    TDBTarvoLookupComboBox *DBLLocalidad = nullptr; // "Localidad:" (disabled)
    TDBTarvoEdit *dbeNombre = nullptr;              // "Barrio:" (mandatory)
    // The agency's neighbourhoods, with cached updates; the new row is appended.
    Dataset qBarrios;
    // The locality shown when the data module's list does not hold it.
    Dataset qLocalidad;
    EnlaceCampos *Enlace = nullptr;

public slots:
    void AAceptarExecute() override;

private:
    void mostrarLocalidad(int idLocalidad);

    Conexion *m_conexion = nullptr;
    QChar m_modo;
    int m_idBarrio = 0;
    // Kept while a save's outcome is unknown: the neighbourhood is not added twice.
    GrabacionUnica m_grabacion;
};
