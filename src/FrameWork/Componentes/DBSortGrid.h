#pragma once
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/windows/ControlSkin.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <functional>

class Conexion;
class Dataset;

// How a form wants a cell drawn (invalid colours leave the grid's own).
struct EstiloCelda {
    QColor fondo;
    QColor texto;
    bool negrita = false;
    // The text keeps its colour on the current row too (a state mark whose
    // colour is its meaning), instead of the current row's black.
    bool colorFijo = false;
    // Drawn at the left of the cell, in a square as high as the row.
    QIcon icono;
};

// The data grid of every window: a table view over a dataset (through a
// DatasetModelo) that
//  - sorts the loaded rows when the user clicks a column title (Ctrl+click
//    adds the column to the sort); the direction toggles on every sort and
//    applies to the last column, the earlier ones sort ascending; the titles
//    of the sorted columns take SelectedTitleColor;
//  - paints the dataset's current row silver with black bold text, whatever
//    the form's own colours;
//  - zooms its font in steps of two points (Ctrl+K, Ctrl+L, Ctrl+M) and takes
//    the logged-in user's grid font preferences;
//  - moves the current row with the mouse wheel (one row per notch);
//  - sizes its columns: a width the user stored for a column (the column
//    configuration, ColumnaModelo::anchoDelUsuario) or set by dragging a
//    title's edge is kept; the other columns take the width of their title,
//    their design width and their contents (a sample of the rows, so that
//    large lists open fast), narrowed widest first when they do not fit in
//    the grid, never below their titles nor below short contents (dates,
//    amounts, and texts of a column marked ColumnaModelo::sinCortar), which
//    scroll the grid rather than being cut; a state column
//    (ColumnaModelo::estados) is as wide as its longest state.
// The current row of the grid and of the dataset are always the same.
class TDBSortGrid : public QTableView, public IGrillaOrdenable
{
    Q_OBJECT
    Q_PROPERTY(QString defaultOrder READ GetdefaultOrder WRITE SetdefaultOrder)
    Q_PROPERTY(QColor SelectedTitleColor READ SelectedTitleColor WRITE SetSelectedTitleColor)
    Q_PROPERTY(bool ShortActivate READ ShortActivate WRITE SetShortActivate)
    Q_PROPERTY(bool PintarGrillaEnRunTime READ PintarGrillaEnRunTime WRITE SetPintarGrillaEnRunTime)
public:
    using PintorCelda = std::function<void(const QModelIndex &indice, EstiloCelda &estilo)>;
    // How a cell is drawn: the form's style (PintorCelda), then the current
    // row's; the grid's delegate paints with it.
    void PrepararCelda(QStyleOptionViewItem &opcion, const QModelIndex &indice) const;

    explicit TDBSortGrid(QWidget *parent = nullptr);

    // The dataset shown (the grid's own model is set over it).
    void SetDataset(Dataset *datos);
    Dataset *Datos() const;
    DatasetModelo *Modelo() const { return m_modelo; }

    // --- sorting
    QString GetdefaultOrder() const override { return m_defaultOrder; }
    // Sets the order text without sorting (code that presets the order).
    void SetdefaultOrder(const QString &texto) { m_defaultOrder = texto; }
    QColor SelectedTitleColor() const { return m_selectedTitleColor; }
    void SetSelectedTitleColor(const QColor &color) override { m_selectedTitleColor = color; }
    bool ShortActivate() const { return m_shortActivate; }
    void SetShortActivate(bool activo) { m_shortActivate = activo; }
    bool PintarGrillaEnRunTime() const { return m_pintarGrillaEnRunTime; }
    void SetPintarGrillaEnRunTime(bool pintar) { m_pintarGrillaEnRunTime = pintar; }
    // The sorted field names, in click order.
    QStringList CamposOrdenados() const { return m_camposOrdenados; }
    // The direction of the last sort ("ASC" at creation).
    QString Direccion() const { return m_direccion; }

    // A click on a column title: the form's TituloClickeado first, then (with
    // ShortActivate) the sort by that column, added to the sort when Ctrl
    // was held at the last mouse press.
    void TitleClick(int columna);
    // Sorts the rows by defaultOrder and colours the titles. A sort that
    // cannot be done shows "No se pueden mostrar los datos con el orden
    // seleccionado. Por favor haga clic en otra columna.".
    void Ordenar();
    // Flips the direction ("ASC" becomes "DESC", anything else "ASC") and
    // returns the new one.
    QString AlternarDireccion();

    // --- fonts
    void AumentarZoom();
    void ReducirZoom();
    void ZoomDefault();
    void SetFuenteNegrita(bool negrita);
    void FuenteDefault();
    int TamanioFuente() const;
    int TamanioTitulos() const;
    bool FuenteNegrita() const;
    // Font size, title size and bold from UsuarioActual.
    void AplicarPreferenciasUsuario();
    // Stores the grid's font as the user's preference: in the user's row of
    // Usuarios (PreferenciasDeUsuario::GuardarFuenteDeGrillas, on DM's
    // connection when the data module exists) and in
    // UsuarioActual, then applies it. Throws ErrorVardelia when it cannot be
    // stored.
    void GuardarPreferenciasUsuario();

    // --- column widths
    // Measures the titles and a sample of the contents again and sizes the
    // columns at once (the grid does it by itself when the rows, the columns,
    // the fonts or its width change).
    void AjustarAnchosColumnas();
    // Rows measured to size a column: all of them up to this many, else this
    // many taken from the start and across the list.
    static constexpr int FilasMuestraAnchos = 300;

    // --- painting
    // The form's own cell colours; the current row is painted over them.
    void SetPintorCelda(PintorCelda pintor);

    // --- IGrillaOrdenable (the skin)
    int CantidadColumnas() const override;
    QString CampoDeColumna(int columna) const override;
    void SetColorTituloColumna(int columna, const QColor &color) override;

signals:
    // The form's title-click event (runs before the sort).
    void TituloClickeado(int columna);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    friend class DelegadoSortGrid;
    void sincronizarConDataset();
    // Sizes the columns once the running event is handled (columns hidden
    // by the form after a reload are known by then); `medir` measures the
    // titles and contents again first.
    void programarAnchos(bool medir);
    void anchosProgramados();
    void medirColumnas();
    void ajustarAnchos();
    void anchoCambiado(int columna, int anterior, int nuevo);
    void ajustarAltoFilas();
    void setTamanioTitulos(int puntos);
    void setTamanioFuente(int puntos);
    void moverFila(int pasos);
    void colorearTitulos();

    DatasetModelo *m_modelo;
    QString m_defaultOrder;
    QColor m_selectedTitleColor = QColor(200, 200, 200);
    bool m_shortActivate = true;
    bool m_pintarGrillaEnRunTime = true;
    QString m_direccion = QStringLiteral("ASC");
    QStringList m_camposOrdenados;
    Qt::KeyboardModifiers m_modificadores;
    Qt::MouseButton m_boton = Qt::NoButton;
    PintorCelda m_pintor;
    bool m_sincronizando = false;
    bool m_mostrado = false;
    int m_ruedaAcumulada = 0;
    // Column widths: the ones the user dragged (by field, lower case), the
    // measured title and content widths (by column), and the state of the
    // pending sizing.
    QHash<QString, int> m_anchosUsuario;
    QList<int> m_anchoTitulo;
    QList<int> m_anchoContenido;
    // The width of each text measured with the grid's font, so that a list
    // reloaded again and again (a report filling in steps) measures its
    // sample's repeated texts once; emptied when the font changes.
    QHash<QString, int> m_anchoDeTexto;
    bool m_ajustandoAnchos = false;
    bool m_tituloPresionado = false;
    bool m_anchosProgramados = false;
    bool m_medirPendiente = true;
};
