#pragma once
#include "plataforma/Dataset.h"
#include "plataforma/Importe.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>

// How a column writes its values.
enum class FormatoColumna {
    Automatico, // dates dd/MM/yyyy, real numbers in the Spanish format, the rest as is
    Texto,      // as is; a real number in the Spanish format
    Entero,     // "1.234"
    Importe,    // a money column (amount × 10 000): "1.234,50" with `decimales`
    Decimal,    // a real number: "1.234,50" with `decimales`, halves away from zero
    Fecha,      // dd/MM/yyyy (also from ISO text)
    FechaHora,  // dd/MM/yyyy hh:mm
    Bandera     // "Sí" / "No"
};

// A column of a grid over a dataset.
struct ColumnaModelo {
    QString campo;
    QString titulo;     // the field name when empty
    bool visible = true;
    // Pixels. The window's design width: the grid gives the column at least
    // this while there is room (0: its title and contents decide).
    int ancho = 0;
    FormatoColumna formato = FormatoColumna::Automatico;
    int decimales = 2;  // Importe and Decimal
    Qt::Alignment alineacion = {}; // by the kind of value when empty
    // The width is one the user stored (the agency's column configuration):
    // the grid keeps exactly `ancho`.
    bool anchoDelUsuario = false;
    // A short text of fixed form ("Pagado el: 15/12/2025"): like dates and
    // amounts, the grid never cuts it to make room.
    bool sinCortar = false;
    // The texts a state column shows ("Devuelto", "Pendiente de devolución"):
    // the column is never narrower than the longest of them, whatever rows
    // are loaded.
    QStringList estados = {};
};

// A column with its field, title, format and width.
ColumnaModelo Columna(const QString &campo, const QString &titulo, FormatoColumna formato = FormatoColumna::Automatico,
                      int ancho = 0);

// The date a cell holds, as the grids and the bound edits read it: a date, the
// date of a date-time, or the ISO date a text starts with (an invalid date
// otherwise).
QDate FechaDeCelda(const QVariant &valor);

// One key of a sort of the loaded rows.
struct ClaveOrden {
    QString campo;
    bool descendente = false;
};

// A table model over a Dataset: one row per loaded row, one column per field
// (all fields and calculated fields in order, or the columns given with
// DefinirColumnas), without any query per cell. It follows the dataset: new,
// removed or reloaded rows reset it, a changed value refreshes its row, and a
// change of current row is announced to the views (FilaActualCambiada) so
// their selection follows.
class DatasetModelo : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The raw value of a cell (also Qt::EditRole).
    static constexpr int RolValor = Qt::UserRole;
    // True on the cells of the dataset's current row.
    static constexpr int RolFilaActual = Qt::UserRole + 1;

    explicit DatasetModelo(QObject *parent = nullptr);
    explicit DatasetModelo(Dataset *datos, QObject *parent = nullptr);

    void SetDataset(Dataset *datos);
    Dataset *Datos() const { return m_datos; }

    // --- columns
    // Fixes the columns and their order; an empty list goes back to all fields.
    void DefinirColumnas(const QList<ColumnaModelo> &columnas);
    // Settings of one field's column (kept also while the dataset is closed).
    void SetTitulo(const QString &campo, const QString &titulo);
    void SetVisible(const QString &campo, bool visible);
    void SetAncho(const QString &campo, int ancho);
    // The texts of a state column (ColumnaModelo::estados).
    void SetEstados(const QString &campo, const QStringList &estados);
    void SetFormato(const QString &campo, FormatoColumna formato, int decimales = 2);
    void SetAlineacion(const QString &campo, Qt::Alignment alineacion);
    // The visible columns, as the views see them.
    QList<ColumnaModelo> Columnas() const;
    ColumnaModelo Columna(int columna) const;
    QString CampoDeColumna(int columna) const;
    int ColumnaDeCampo(const QString &campo) const; // -1 when not shown
    // Title background of a field's column; an invalid colour leaves the
    // header's own colour.
    void SetColorTitulo(const QString &campo, const QColor &color);
    QColor ColorTitulo(const QString &campo) const;
    void LimpiarColoresTitulo();

    // Cells may be edited through the view (off by default).
    void SetEditable(bool editable) { m_editable = editable; }
    bool Editable() const { return m_editable; }

    // --- sorting of the loaded rows
    // Stable sort by several keys. Numbers compare as numbers, dates as dates,
    // text in Spanish order without regard to case; empty values go first in
    // ascending order and last in descending order. The current row stays on
    // the same record. Throws ErrorVardelia when a field is not in the dataset.
    void Ordenar(const QList<ClaveOrden> &claves);

    // The text a cell shows.
    QString Texto(int fila, int columna) const;

    // --- totals under the grid
    // The decimals a field's amounts are shown with: those of its column
    // (money and real-number columns, ColumnaModelo::decimales, also while
    // the column is hidden), two otherwise.
    int DecimalesDe(const QString &campo) const;
    // The total of a money field over the loaded rows, each row as this grid
    // shows it (SumaComoSeMuestra with DecimalesDe) before it is added: what
    // a footer writes under the rows, and what the rows exported to a
    // spreadsheet add up to. Null rows count nothing; nothing when there is
    // no dataset open. A window never adds a grid's rows itself.
    Importe TotalDe(const QString &campo) const;
    // That total as the footer writes it, with the column's decimals.
    QString TextoTotalDe(const QString &campo) const;

    // --- QAbstractTableModel
    int rowCount(const QModelIndex &padre = QModelIndex()) const override;
    int columnCount(const QModelIndex &padre = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;

signals:
    // The dataset's current row moved (-1 when there is none).
    void FilaActualCambiada(int fila);
    // A column width changed by SetAncho.
    void AnchosCambiados();

private:
    struct ColumnaEfectiva {
        ColumnaModelo definicion;
        int indiceCampo = -1; // position in the dataset's fields; -1 calculated or missing
        bool calculado = false;
    };

    void conectar();
    void reconstruir();
    void alCambiarDatos();
    void alCambiarValor(int fila, const QString &campo);
    void alCambiarFila();
    void ajustar(const QString &campo, const std::function<void(ColumnaModelo &)> &cambio, bool reiniciar);
    QVariant valor(int fila, const ColumnaEfectiva &c) const;
    QString formatear(const QVariant &v, const ColumnaModelo &c) const;

    QPointer<Dataset> m_datos;
    QList<QMetaObject::Connection> m_conexiones;
    QList<ColumnaModelo> m_definidas;          // DefinirColumnas
    QHash<QString, ColumnaModelo> m_ajustes;   // by lower-case field name
    QList<ColumnaEfectiva> m_columnas;         // what the views see
    QHash<QString, QColor> m_coloresTitulo;    // by lower-case field name
    int m_filas = 0;       // rows the views know of (changes only on reset)
    int m_filaActual = -1;
    bool m_editable = false;
};
