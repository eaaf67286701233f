#pragma once
#include "FrameWork/windows/DialogoBaseMDI.h"
#include "FrameWork/functions/FiltroBusqueda.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class Dataset;
class QFrame;
class TPanelBusqueda;
class QLabel;
class TDBTarvoLookupComboBox;
class TTarvoEdit;

// The grid search: a small dialog opened with Ctrl+F from a list or report
// window. The user chooses one of the window's search columns and types a
// pattern; the window's query is narrowed through its search marker. Set up
// by the window in this order: SetLista / SetInforme (descendants),
// CargarCampos, SetPatron, SetCampo, shown through Modal::Ejecutar.
//
// With the agency setting buscarConClic off the window narrows at every
// keystroke and at every choice of column; with it on only Enter or the
// "Buscar" button search.
class TFBusquedaEnGrilla : public TFDialogoBaseMDI
{
    Q_OBJECT
public:
    explicit TFBusquedaEnGrilla(QWidget *parent = nullptr);

    // --- design
    QFrame *PanelBusqueda = nullptr;
    TDBTarvoLookupComboBox *DBMLCamposDeBusqueda = nullptr; // "Buscar en:"
    TTarvoEdit *MEPatron = nullptr;                          // "Texto a Buscar:"
    QToolBar *TBBuscar = nullptr;
    QToolButton *TB_Buscar = nullptr;
    QAction *ABuscar = nullptr; // "Buscar", Enter
    // The search-column list: campo (the SQL column expression) and
    // Descripcion (its caption).
    Dataset *CDSCamposDeBusqueda = nullptr;

    // One AgregarCampo per element, pairing the i-th column with the i-th caption.
    void CargarCampos(const QStringList &campos, const QStringList &descripciones);
    void AgregarCampo(const QString &campo, const QString &descripcion);
    // Pre-fills the pattern (the window's current one); this does not search.
    void SetPatron(const QString &texto);
    // Chooses that column.
    void SetCampo(const QString &campo);
    // The chosen column (empty when none) and the pattern without blanks around it.
    QString CampoElegido() const;
    QString Patron() const;
    // The columns loaded, in order.
    QStringList Campos() const;

    // The condition for the chosen column and the pattern, with the pattern
    // bound (see CondicionBusqueda); the column is one of those loaded.
    CondicionSql ArmarFiltro() const;

public slots:
    // Ends the dialog with OK.
    void AAceptarExecute() override;
    // 1. Empty here; the list and report searches narrow their window.
    virtual void MEPatronChange();
    // Enter or "Buscar": empty here.
    virtual void ABuscarExecute();

protected:
    void FormCreate() override;
    // True while the pattern or the column are being set by code.
    bool Cargando() const { return m_cargando > 0; }
    // Runs a search: errors are shown and the dialog stays open.
    void EjecutarBusqueda(const std::function<void()> &busqueda);
    // The search as the user types or chooses a column: runs ABuscarExecute
    // unless the agency searches on click or the dialog is being loaded.
    void BuscarMientrasEscribe();

private:
    void DBMLCamposDeBusquedaClick();
    TPanelBusqueda *m_panel = nullptr;
    int m_cargando = 0;
};
