#pragma once
#include "FrameWork/windows/FormBaseABM.h"
#include "plataforma/GrabacionUnica.h"

#include <QPoint>
#include <QVariant>
#include <functional>

class Conexion;
class EnlaceCampos;
class QFormLayout;
class TDBTarvoEdit;

// The small catalogues: a list whose rows are edited in place in a floating
// panel over the grid, bound to the list's own query. QTabla works with
// cached updates: the engine of the descendant's subsystem defines how
// QTabla's rows are written (the statements the dataset generates for the
// table, or the insert of a list whose key the program chooses); the
// descendant builds its data-aware edits inside AreaEdicion and binds them
// with Enlace (Enlace->Enlazar(edit, "campo")). Every save or
// delete applies and commits at once, in one transaction, after asking the
// rights module again; nothing stays pending between operations. A list
// whose writes belong to an engine overrides AAceptarPanelABMExecute and
// AEliminarExecute with GuardarPanelConClave and EliminarFila around its
// engine's routines instead of giving statements.
//
// Every save of the panel goes under the list's save-once key
// (GrabacionUnica), made from the row's values: a save whose confirmation
// was lost, sent again with the same values, is stored once, and the list
// says that it had been recorded ("El registro ya había quedado guardado").
//
// Everything of TFFormBaseABM holds here too (actions, search, rights,
// read-only mode, export, zoom).
class TFFormBaseABMSimple : public TFFormBaseABM
{
    Q_OBJECT
public:
    explicit TFFormBaseABMSimple(QWidget *parent = nullptr);
    ~TFFormBaseABMSimple() override;

    // --- design
    QFrame *panelABM = nullptr;        // the floating edit panel (Tag 99), hidden
    QFrame *panelClient = nullptr;     // white; the title bar, the edits, the buttons
    QFrame *Panel1 = nullptr;          // one-pixel black frame of the title bar
    QFrame *panelTitulo = nullptr;     // light grey title bar
    QLabel *LTitulo = nullptr;         // "Titulo ABM": the entity's name
    QLabel *ICruz1 = nullptr;          // close cross
    QLabel *ICruz2 = nullptr;          // the cross under the mouse
    QWidget *AreaEdicion = nullptr;    // the descendant's edits (LayoutEdicion)
    QFrame *PBotoneraABMSimple = nullptr;
    QToolBar *TBBotonesABM = nullptr;
    QToolButton *TB_Aceptar = nullptr;
    QToolButton *TB_Cancelar = nullptr;
    QAction *AAceptarPanelABM = nullptr;  // "Aceptar", Enter (inside the panel)
    QAction *ACancelarPanelABM = nullptr; // "Cancelar", Esc (inside the panel)
    TDBTarvoEdit *dbeCodigo = nullptr;    // mandatory, grey; hidden until bound
    // Binds the panel's edits to QTabla's current row.
    EnlaceCampos *Enlace = nullptr;

    // Mandatory fields: empty text (none), one field name (refuses a Null
    // value), or a QStringList of names (refuses Null, empty and blank values).
    QVariant CamposObligatorios = QString();

    // A form layout inside AreaEdicion for the descendant's edits.
    QFormLayout *LayoutEdicion() const { return m_layoutEdicion; }
    // The entity's name as the design caption of LTitulo gave it.
    QString TituloEntidad() const { return m_tituloEntidad; }
    bool PanelVisible() const;

public slots:
    void AAgregarExecute() override;
    void AModificarExecute() override;
    void AEliminarExecute() override;

public:
    void AplicarPermisos() override;

public slots:
    // --- virtual operations, in this order
    // Only while the panel is shown: discards the edit and hides the panel.
    virtual void ACancelarPanelABMExecute();
    // Only while the panel is shown: checks, stamps and saves the row.
    virtual void AAceptarPanelABMExecute();

public:
    // Inside the save's transaction, before the row is written (a key the
    // program chooses is taken here). Nothing by default.
    virtual void AntesDeAplicar(Conexion &c, bool esAlta);
    virtual void MostrarPanelEdicion();
    virtual void OcultarPanelEdicion();
    // Stamps the audit columns ("A" insert, "M" modify) when the list uses the agency.
    virtual void MarcarAuditoria(Dataset &dataset, QChar modo);
    virtual bool CamposCompletos();
    // The list's table: the name after the first FROM of QTabla's text.
    // Only a plain identifier is accepted (ErrorVardelia otherwise); lists
    // whose first FROM is not their table override it.
    virtual QString NombreTabla();
    // Columns of the row that the save itself fills (a code the program
    // chooses): they do not tell one content to save from another.
    virtual QStringList CamposQueLlenaLaGrabacion() const { return {}; }

    // True when the last save through AAceptarPanelABMExecute was written.
    bool UltimoGuardadoCorrecto() const { return m_guardado; }

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // Sets whether the last save was written (descendants that refuse a save).
    void SetGuardado(bool guardado) { m_guardado = guardado; }
    // The panel's checks that read the database (a code already taken),
    // run by the save's step once the row is posted: skipped while the
    // outcome of the last attempt is unknown, when they would find that
    // attempt's row and the engine answers first. Returns false to stop,
    // having said why. `esAlta`: the row is new.
    virtual bool ComprobarAlGuardar(bool esAlta);
    // The panel's save through the descendant's engine instead of QTabla's
    // statements, under the list's key (the window kit's keyed step): the
    // panel's checks (edits confirmed, mandatory fields) and the right asked
    // first, the edit posted to QTabla, the key prepared from the row as
    // QTabla's own save prepares it, and `guardar` (told whether the row is
    // new) hands it to the engine. A refusal or a failure is shown and keeps
    // the panel open; a save the key found done says that it had been
    // recorded. True when it saved, now or by an earlier attempt (the panel
    // is hidden then). The descendant's ComprobarAlGuardar runs in the step.
    bool GuardarPanelConClave(const std::function<void(bool esAlta, GrabacionUnica &grabacion)> &guardar);
    // The delete of the current row around `eliminar`, after the question and
    // the right; a refusal is shown (a delete left in QTabla's cache is
    // undone) and the list is processed again. True when it deleted.
    bool EliminarFila(const std::function<void()> &eliminar);

private:
    void ubicarPanel();
    // What the panel's save writes, as a text for the key: the row's values
    // but the keys a failed insert may have been given.
    QString contenidoDeLaFila(bool esAlta);
    // The panel's save (GuardarPanelConClave), the row marked for the audit
    // first when `auditar`.
    bool guardarPanel(bool auditar, const std::function<void(bool esAlta, GrabacionUnica &grabacion)> &guardar);

    QFormLayout *m_layoutEdicion = nullptr;
    QString m_tituloEntidad;
    QPoint m_arrastre;
    bool m_arrastrando = false;
    bool m_ubicado = false;
    bool m_guardado = false;
    // Kept while a save's outcome is unknown: the row is not stored twice.
    // The panel cancelled then, the list is read again: the row may have
    // been stored.
    GrabacionUnica m_grabacion;
};
