#pragma once
#include "FrameWork/functions/FiltroBusqueda.h"
#include "FrameWork/windows/FormBase.h"

#include <QDate>
#include <QFrame>
#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Dataset;
class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;
class TDBSortGrid;
class TDBTarvoLookupComboBox;
class TTarvoEdit;

// Pieces shared by the list, report and pick-list windows and by the grid
// search: the grid frame, the hidden columns, the progress strip, the search
// column panel and a few small steps of their actions.

// Hourglass while an object lives, or until Restaurar (before a message is
// shown). Nothing without a window system (command-line runs).
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
    void Restaurar();

private:
    bool m_activo = false;
};

// An action of the window, with its object name, an optional short cut that
// works while the focus is inside the window, added to the window.
QAction *CrearAccionVentana(QWidget *ventana, const QString &nombre, const QString &texto,
                            const QKeySequence &atajo = {});

// The refresh of a list window: "AActualizar" ("Actualizar Grilla"), on F5
// wherever the focus is inside the window, running `actualizar` with its
// errors shown. F5 refreshes every list window.
QAction *CrearAccionActualizar(QWidget *ventana, const std::function<void()> &actualizar);

// An action with its object name, owned by `padre` and added to no widget.
QAction *NuevaAccion(QObject *padre, const QString &texto, const char *nombre);

// A text-only tool button that shows and triggers the action.
QToolButton *BotonDeAccion(QWidget *padre, QAction *accion);
// The same, added at the end of `destino`.
QToolButton *AgregarBotonDeAccion(QWidget *padre, QAction *accion, QBoxLayout *destino);
// A text-only tool button with its object name and text, at least
// `anchoMinimo` pixels wide when that is above 0.
QToolButton *BotonDeTexto(QWidget *padre, const QString &nombre, const QString &texto, int anchoMinimo = 0);

// A combo of the months "Enero" ... "Diciembre" (index 0 is January) with its
// object name.
QComboBox *ComboMeses(QWidget *padre, const QString &nombre);

// A date edit with its object name, the calendar popup and the format
// dd/MM/yyyy, showing `fecha` when it is a valid date.
QDateEdit *SelectorFecha(QWidget *padre, const QString &nombre, const QDate &fecha = {});

// Shows or hides an action together with the tool buttons that show it (a
// tool button does not follow its default action's visibility by itself).
void MostrarAccion(QAction *accion, bool visible);

// Runs an action's handler; the errors it does not handle are shown.
void EjecutarMostrandoErrores(const std::function<void()> &accion);

// The print of the list and report bases, which have nothing to print: a
// list without a print of its own hides its "Imprimir" (with its menu items),
// so that no action that does nothing is offered. Reaching the base's print
// is a fault of the program (ErrorDeProgramacion, with this text, which the
// action's handler shows).
[[noreturn]] void ListaSinImpresion();
QString TextoListaSinImpresion();

// Names the tool button a bar shows for an action (null when there is none).
QToolButton *NombrarBoton(QToolBar *barra, QAction *accion, const QString &nombre);

// The hidden bar "ToolBar1" holding the window's close action; its button is
// named "TB_Cerrar" and returned in `boton`.
QToolBar *CrearBarraCerrar(QWidget *padre, QAction *cerrar, QToolButton *&boton);

// Help by code on the window's connection, or on the main one when it has none.
ResultadoAyuda MostrarAyudaEn(Conexion *conexion, const QString &codigo);

// Gives the dataset the original query with every search marker replaced by
// the condition, binding the condition's values (the values bound earlier
// stay). It does not read it: the rows shown stay until LeerLista reads it.
void AplicarCondicion(Dataset &datos, const QString &sqlOriginal, const CondicionSql &filtro);

// The record a list's current row shows, to find it again once the list is
// read again: the values of its key (Dataset::CampoClave) or, for a list
// without one, its position.
struct FilaDeLista {
    QStringList campos;   // the key's fields; empty without a key
    QVariantList valores; // their values in the current row
    int posicion = -1;    // -1 without a current row
};
FilaDeLista RecordarFila(const Dataset &datos);
// The current row back on that record; when it is no longer there, on the
// row now at its position (the last row when fewer are left). Nothing for a
// list that had no current row: it stays on its first.
void VolverAFila(Dataset &datos, const FilaDeLista &fila);

// How a list reads again by itself when its read failed because the
// connection to the server was lost: its window (nothing is done once it is
// gone) and the window's refresh (what F5 does).
struct Relectura {
    QObject *ventana = nullptr;
    std::function<void()> releer;
};

// The step every list's refresh reads its rows with (its query and
// parameters as they are set; never close the list first):
// - the rows shown stay until the new read succeeds, and a read that fails
//   leaves them as they were and throws, for the window to say once;
// - a lost connection that the user's operation running now has already met
//   (and said: the action that failed before the refresh) is not thrown
//   again: the rows just stay;
// - read again with the same query and parameters (a refresh: F5, after a
//   save), the current row is on the same record as before (RecordarFila,
//   VolverAFila); read with another filter or period it starts on its first
//   row; either way the list tells its rows and its row once;
// - a read the lost connection stopped is done again by itself, with
//   `relectura`, as soon as the server lets the desk in again (the status
//   bar's news that the connection came back, or a check of the server made
//   in the background every few seconds while a list waits); a read done so
//   says nothing of a loss (the status bar says it), and waits while the list
//   has an edit open.
// True when the rows were read.
bool LeerLista(Dataset &datos, Conexion &con, const Relectura &relectura = {});
// The same step for a list an engine fills (`leer` reads on `con` and gives
// `datos` its new rows only once it has them all).
bool LeerLista(Dataset &datos, Conexion &con, const std::function<void()> &leer, const Relectura &relectura = {});
// Whether a read waits to be done again once the server answers (tests).
bool LecturaPendiente(const Dataset &datos);

// The frame around a list's grid: "Panel6" (two-pixel black border, Tag 99)
// holding "PContenedorGrilla", the white caption "No se encontraron registros"
// that shows while the grid (hidden at first) has no rows. With `conImagen`
// the caption also carries the decoration "Image1" at its bottom right.
struct MarcoGrilla {
    QFrame *panel = nullptr;
    QLabel *contenedor = nullptr;
    QLabel *imagen = nullptr;
    TDBSortGrid *grilla = nullptr;
};
// The grid shows `datos` and selects whole rows.
MarcoGrilla CrearMarcoGrilla(QWidget *padre, Dataset *datos, const QString &nombreGrilla, const QString &ayudaGrilla,
                             bool conImagen);

// The columns hidden by code in a grid: they stay hidden when the grid's
// model is reset (each reload). Lives with the grid.
class ColumnasOcultas : public QObject
{
public:
    explicit ColumnasOcultas(TDBSortGrid *grilla);
    // Hides or shows a column by field name (without regard to case).
    void Ocultar(const QString &campo, bool oculta);

private:
    TDBSortGrid *m_grilla;
    QStringList m_campos;
};

// What a window shows while a long piece of work runs on the main thread:
// shown for a number of steps, advanced as each step is done, hidden at the
// end. It paints as it advances without running the event loop, so nothing
// else of the window (its closing included) runs in between.
class IndicadorProgreso
{
public:
    virtual ~IndicadorProgreso() = default;
    virtual void Mostrar(int total) = 0;
    virtual void Avanzar() = 0;
    virtual void Ocultar() = 0;
};

// Shows an indicator for `pasos` steps while the object lives and hides it
// when the work ends, also when it throws. Terminar hides it earlier (before
// an error message is shown).
class ProgresoEnCurso
{
public:
    ProgresoEnCurso(IndicadorProgreso &indicador, int pasos);
    ~ProgresoEnCurso();
    ProgresoEnCurso(const ProgresoEnCurso &) = delete;
    ProgresoEnCurso &operator=(const ProgresoEnCurso &) = delete;
    void Avanzar();
    void Terminar();

private:
    IndicadorProgreso &m_indicador;
    bool m_visible = true;
};

// The progress strip "PProcesando" for long loops: a bar in percent, hidden
// until Mostrar.
class TiraProgreso : public IndicadorProgreso
{
public:
    TiraProgreso() = default;
    // Builds the strip in `padre`; `nombreBarra` names the bar.
    void Crear(QWidget *padre, const QString &nombreBarra);
    QFrame *Panel() const { return m_panel; }
    QProgressBar *Barra() const { return m_barra; }

    void Mostrar(int total) override;
    void Avanzar() override;
    void Ocultar() override;

private:
    QFrame *m_panel = nullptr;
    QProgressBar *m_barra = nullptr;
    int m_total = 0;
    int m_actual = 0;
};

// The panel "Procesando, aguarde por favor ..." of the exports: centred over
// its parent (outside its layout) with the bar "bProgres", which runs from 1
// to the number of rows, one step per row. Hidden until Mostrar.
class TPanelProcesando : public QFrame, public IndicadorProgreso
{
    Q_OBJECT
public:
    explicit TPanelProcesando(QWidget *padre);
    QProgressBar *Barra() const { return m_barra; }

    void Mostrar(int total) override;
    void Avanzar() override;
    void Ocultar() override;

private:
    QProgressBar *m_barra = nullptr;
    int m_actual = 0;
};

// The grey search panel "PanelBusqueda": "Buscar en:" with the search-column
// chooser "DBMLCamposDeBusqueda" over the list "CDSCamposDeBusqueda" (campo,
// the SQL column expression, and Descripcion, its caption), and "Texto a
// Buscar:" with the pattern edit (Enter stays with it). Its layout is a
// QHBoxLayout; the owner adds the pattern edit to it (Capa()) as it wants.
class TPanelBusqueda : public QFrame
{
    Q_OBJECT
public:
    TPanelBusqueda(QWidget *padre, const QString &nombrePatron);

    TDBTarvoLookupComboBox *Campos() const { return m_combo; }
    TTarvoEdit *EditPatron() const { return m_patron; }
    Dataset *ListaCampos() const { return m_lista; }
    QHBoxLayout *Capa() const { return m_capa; }

    // Appends a search column; the column chosen stays chosen.
    void AgregarCampo(const QString &campo, const QString &descripcion);
    // Forgets every column and the choice.
    void VaciarCampos();
    // Chooses that column (none when empty).
    void ElegirCampo(const QString &campo);
    // The chosen column; empty when none.
    QString CampoElegido() const;
    // The columns loaded, in order.
    QStringList NombresCampos() const;

private:
    QHBoxLayout *m_capa = nullptr;
    TDBTarvoLookupComboBox *m_combo = nullptr;
    TTarvoEdit *m_patron = nullptr;
    Dataset *m_lista = nullptr;
    QList<QVariantList> m_campos;
};
