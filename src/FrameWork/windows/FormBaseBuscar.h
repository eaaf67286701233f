#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/functions/FiltroBusqueda.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class Conexion;
class Dataset;
class QFrame;
class QLabel;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TPanelBusqueda;
class TTarvoEdit;

// The base of the pick lists: modal search dialogs that return a chosen row
// (persons, properties, requests). Its own query qDatos, a column chooser and
// a pattern that narrows the list as the user types; Enter or a double-click
// on a row closes with OK, and the caller reads the chosen row from qDatos
// (or from the descendant's getters). Esc or the close box give Cancel.
//
// What a descendant does: write qDatos' SELECT (in its constructor) with
// "__FILTRO_DE_BUSQUEDA__" where a whole condition goes; add its search
// columns in AConfigurarBusquedaExecute (AgregarCampoBusqueda,
// SetCampoBusqueda); override AbrirTabla to bind its own parameters (then
// call the inherited one).
//
// Each time the dialog is shown (the first time when Modal::Ejecutar
// prepares it) the columns are configured again from scratch and the list is
// opened whole with the neutral filter (the pattern edit starts empty).
class TFFormBaseBuscar : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFFormBaseBuscar(QWidget *parent = nullptr);
    ~TFFormBaseBuscar() override;

    // --- design
    QFrame *Panel6 = nullptr;
    QLabel *PContenedorGrilla = nullptr;   // "No se encontraron registros"
    TDBSortGrid *DBSG = nullptr;
    QFrame *PanelBusqueda = nullptr;
    TDBTarvoLookupComboBox *DBMLCamposDeBusqueda = nullptr; // "Buscar en:"
    TTarvoEdit *MEpatron = nullptr;                          // "Texto a Buscar:"
    QAction *AProcesarBusqueda = nullptr;
    QAction *AConfigurarBusqueda = nullptr;
    Dataset *qDatos = nullptr;
    Dataset *CDSCamposDeBusqueda = nullptr;

    QString SQLOriginal;

    void SetConexion(Conexion *conexion) { m_conexion = conexion; }
    Conexion &ConexionDatos() const;

    // Appends a search column (SQL column expression and its caption).
    void AgregarCampoBusqueda(const QString &campo, const QString &descripcion);
    // Chooses that column.
    void SetCampoBusqueda(const QString &campo);
    QString CampoElegido() const;
    // The search columns, in order.
    QStringList CamposBusqueda() const;

    bool GrillaVisible() const;

public slots:
    // OK when the list has rows; nothing otherwise.
    void AAceptarExecute() override;
    // --- virtual operations, in this order
    virtual void AConfigurarBusquedaExecute();
    // Closes qDatos, replaces every search marker of SQLOriginal (without
    // regard to case) by the condition, binds its values and opens.
    virtual void AbrirTabla(const CondicionSql &filtro);

public slots:
    // Narrows the list by the chosen column and the pattern (bound value).
    void AProcesarBusquedaExecute();

protected:
    void FormCreate() override;
    // Configures the columns and opens the list (every time it is shown).
    virtual void FormShow();
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    virtual void qDatosAfterOpen();

private:
    // Reads qDatos with its text and parameters as they are set.
    void leer();
    void ejecutar(const std::function<void()> &accion);

    Conexion *m_conexion = nullptr;
    TPanelBusqueda *m_panel = nullptr;
    bool m_preparada = false; // configured and opened for the current showing
    int m_configurando = 0;
};
