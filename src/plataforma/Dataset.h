#pragma once
#include "plataforma/Conexion.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Statements that write a dataset's cached changes back to the database.
// In them ":campo" is the row's current value and ":OLD_campo" its value as
// read; other parameters come from Dataset::ParametrosActualizacion(). An
// insert ending in "RETURNING <key>" writes the new key into the row's
// `campoClave`.
//
// With `tabla` set, the dataset writes the statements left empty itself:
// - insert: the columns (`columnas`, or every field of the dataset when that
//   list is empty) except the key, "RETURNING <campoClave>";
// - modify: only the columns whose value changed, with the key (campoClave,
//   and idEmpresa when the row has that field) and the original values of
//   the changed columns in the condition, so that a row another desk changed
//   meanwhile is not overwritten;
// - delete: by the same key and the original values of the row's columns
//   (those of `columnas`, or every field, that the table has), so that a row
//   another desk changed meanwhile is not deleted.
// A key of several columns is named "colA,colB" in `campoClave` (modify and
// delete then match every one of them; the insert returns no key).
// A modify or delete written by hand ("UPDATE <table> SET ... WHERE ..." /
// "DELETE FROM <table> WHERE ...") gets the same conditions added to its
// own: the original values of the columns its SET changes, or of the row's
// columns for a delete; a statement whose condition cannot be found is
// refused. Date-times are never compared (the server may keep them with more
// precision than they were read with). `condicion`, when given, is added to
// every modify and delete too (e.g. "idCierre IS NULL": a stamp that must
// still be empty).
// Every modify or delete, generated or written by hand, must change exactly
// one row; otherwise AplicarActualizaciones throws ErrorConcurrencia ("Otro
// usuario modificó o eliminó este registro. Vuelva a abrirlo.") and the
// caller's transaction rolls back with the edits kept in the cache.
struct SentenciasActualizacion {
    QString insertar;
    QString modificar;
    QString borrar;
    QString campoClave;
    QString tabla;
    QStringList columnas; // the table's columns among the fields; empty: all of them
    QString condicion;    // added to every modify and delete
};

// The statements a dataset writes itself for `tabla`, keyed by `campoClave`,
// over `columnas` (every field when empty).
SentenciasActualizacion SentenciasDeTabla(const QString &tabla, const QString &campoClave,
                                          const QStringList &columnas = {});

enum class EstadoFila { SinCambios, Insertada, Modificada };
enum class EstadoDataset { Cerrado, Navegando, Editando, Insertando };

// Rows read by a query, kept in memory with cached updates: every row keeps
// its original values and a state; edits are posted to the cache and written
// by AplicarActualizaciones inside the caller's transaction; the cache is
// marked clean only once that transaction commits, so a failed save can be
// retried. Field names are looked up without regard to case.
class Dataset : public QObject
{
    Q_OBJECT
public:
    using Marcador = qint64; // identity of a row, stable while the dataset is open
    using FuncionCalculada = std::function<QVariant(const Dataset &)>;

    explicit Dataset(QObject *parent = nullptr);
    ~Dataset() override;

    // --- definition
    void SetSQL(const QString &sql) { m_sql = sql; }
    const QString &SQL() const { return m_sql; }
    Parametros &ParametrosConsulta() { return m_parametros; }
    void SetParametro(const QString &nombre, const QVariant &valor) { m_parametros.Set(nombre, valor); }
    void SetSentencias(const SentenciasActualizacion &s) { m_sentencias = s; }
    const SentenciasActualizacion &Sentencias() const { return m_sentencias; }
    Parametros &ParametrosActualizacion() { return m_parametrosActualizacion; }
    // The field (or fields, "colA,colB") that tells one of its rows from the
    // others: a list read again stays on the same record by it. The update
    // statements' key when none is set.
    void SetCampoClave(const QString &campos) { m_campoClave = campos; }
    QString CampoClave() const { return m_campoClave.isEmpty() ? m_sentencias.campoClave : m_campoClave; }
    // A calculated field: computed from the current row whenever it is read.
    void AgregarCampoCalculado(const QString &nombre, FuncionCalculada f);
    // Declares a field for a dataset that is filled by hand (no query).
    void DefinirCampos(const QStringList &campos);
    // Replaces the rows with the given ones, as read (no pending changes).
    void CargarFilas(const QList<QVariantList> &filas);
    // Master-detail: when the master's current row changes, this dataset is
    // reopened with each parameter set from the master's field.
    void SetMaestro(Dataset *maestro, const QList<QPair<QString, QString>> &parametroCampo);

    // --- opening
    void Abrir(Conexion &c);
    void Abrir(); // with the connection of the last opening
    void Cerrar();
    // Reopens keeping the current row (by key when there is one, else by position).
    void Refrescar();
    bool Abierto() const { return m_estado != EstadoDataset::Cerrado; }
    // Open, and its query and parameters are those of its last reading: a
    // new reading is a refresh of the same list (not another filter or
    // period).
    bool MismaConsultaQueLaLeida() const;
    EstadoDataset Estado() const { return m_estado; }
    // True while an edit or an insert is open (not yet posted).
    bool EnEdicion() const { return m_estado == EstadoDataset::Editando || m_estado == EstadoDataset::Insertando; }
    Conexion *ConexionActual() const { return m_conexion; }

    // --- fields
    int CantidadCampos() const { return int(m_campos.size()); }
    QString NombreCampo(int i) const { return m_campos.value(i); }
    QStringList Campos() const { return m_campos; }
    int IndiceCampo(const QString &nombre) const; // -1 when missing
    bool TieneCampo(const QString &nombre) const { return IndiceCampo(nombre) >= 0 || esCalculado(nombre); }
    // Names of the calculated fields, in the order they were added.
    QStringList CamposCalculados() const;

    // --- navigation
    int CantidadFilas() const { return int(m_filas.size()); }
    bool Vacio() const { return m_filas.empty(); }
    int FilaActual() const { return m_actual; } // -1 when empty
    bool Primero();
    bool Ultimo();
    bool Siguiente(); // false (and Eof) past the last row
    bool Anterior();
    bool IrA(int fila);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // Moves to the first row whose field equals the value.
    bool Localizar(const QString &campo, const QVariant &valor);
    // The same over several fields, each equal to its value (in order).
    bool Localizar(const QStringList &campos, const QVariantList &valores);
    Marcador Marca() const;
    bool IrAMarca(Marcador m);
    // Re-orders the loaded rows with `menor`, which compares two rows by their
    // positions before the sort (a stable sort: equal rows keep their order).
    // An open edit or insert is posted first. The current row stays on the same
    // record and bookmarks stay valid. Emits DatosCambiados only (the current
    // record does not change, only its position). CancelarActualizaciones
    // brings back the order in which the rows were read.
    void OrdenarFilas(const std::function<bool(int, int)> &menor);

    // --- values of the current row (or of row `fila`)
    QVariant Valor(const QString &campo) const;
    QVariant Valor(int fila, const QString &campo) const;
    QVariant ValorOriginal(const QString &campo) const;
    // Value of the field at position `campo` (0 .. CantidadCampos() - 1) of row
    // `fila`, without looking the name up nor copying it; null outside the
    // rows. For views that read many cells; valid until the rows change.
    const QVariant &ValorEn(int fila, int campo) const;
    // Every value of row `fila` in field order (shared, not copied); empty
    // outside the rows.
    QVariantList ValoresEn(int fila) const;
    bool EsNulo(const QString &campo) const { return Valor(campo).isNull(); }
    // Sets a value; puts the dataset in edit state when it was browsing.
    void SetValor(const QString &campo, const QVariant &valor);
    // Records a value the database already holds for the current row (written
    // by the caller's own committed statement): the value and its original
    // both take it, so the cache does not write it again and the row keeps
    // only its other pending changes. An open edit or insert is posted first;
    // not for a row that is still to be inserted.
    void SetValorGuardado(const QString &campo, const QVariant &valor);
    EstadoFila EstadoDeFila(int fila) const;

    // --- editing
    void Insertar();      // a new row after the current one, becomes current
    void Agregar();       // a new row at the end
    void Editar();
    void Publicar();      // posts the edit or insert to the cache
    void CancelarEdicion();
    void Borrar();        // removes the current row (cached)
    // Takes the current row out of the rows held without recording a delete
    // (a row the caller knows no longer belongs to what it shows); only a
    // row without pending changes, false (nothing done) otherwise.
    bool QuitarFilaSinCambios();
    // Called on a new row before it is shown, to set defaults.
    std::function<void(Dataset &)> AlNuevaFila;
    // Called before posting; throw ErrorVardelia to refuse.
    std::function<void(Dataset &)> AntesDePublicar;

    // --- cached updates
    bool HayCambios() const;
    // Writes inserts, modifications and deletes with the update statements.
    // Must run inside the caller's transaction; the cache is marked clean
    // when that transaction commits.
    void AplicarActualizaciones(Conexion &c);
    void AplicarActualizaciones() { AplicarActualizaciones(*conexionRequerida()); }
    // Discards every cached change.
    void CancelarActualizaciones();
    // The rows AplicarActualizaciones is to delete, each with its values in
    // field order as the delete identifies it (after Reanudar, the rows an
    // earlier attempt inserted and that were removed since among them).
    QList<QVariantList> FilasABorrar() const;
    // Inside a keyed save (Conexion::GrabacionEnCurso), AplicarActualizaciones
    // records what it wrote under the save's key until the save is known
    // committed. After an attempt of unknown outcome that had been stored
    // (GrabacionUnica::Previo::Cambio, its key `clave`), this takes what the
    // dataset wrote then as what the database holds: the rows it inserted
    // keep the keys they got and are no longer to be inserted, the rows it
    // wrote take those values as their originals (a change made since is
    // written over them, checked against them), the rows it deleted are
    // gone, and a row it inserted that was removed since is to be deleted.
    // False, with nothing done, when the dataset recorded nothing under that
    // key (it wrote nothing then, or was read again since).
    bool Reanudar(const QString &clave);

    // While disabled, changes of the current row emit nothing; enabling emits once.
    void DeshabilitarControles();
    void HabilitarControles();
    bool ControlesDeshabilitados() const { return m_deshabilitado > 0; }

signals:
    void FilaActualCambiada();
    void DatosCambiados();     // rows added, removed or reloaded
    void ValorCambiado(int fila, const QString &campo);
    void EstadoCambiado();

private:
    struct Fila {
        Marcador marca = 0;
        QVariantList valores;
        QVariantList originales;
        EstadoFila estado = EstadoFila::SinCambios;
    };
    struct Calculado {
        QString nombre;
        FuncionCalculada funcion;
    };

    bool esCalculado(const QString &nombre) const;
    int indiceObligatorio(const QString &campo) const;
    void moverA(int fila);
    void avisarFila();
    void avisarDatos();
    void comprobarNavegable();
    Conexion *conexionRequerida() const;
    Parametros parametrosDeFila(const Fila &f) const;
    void aplicarInsercion(Conexion &c, Fila &f);
    void aplicarModificacion(Conexion &c, const Fila &f);
    void aplicarBorrado(Conexion &c, const Fila &f);
    QStringList columnasEscribibles() const;
    QString condicionClave(const Fila &f, Parametros &p) const;
    // The conditions on the row's original values of `columnas` (fields of
    // the dataset), their values set in `p` under "ORIGINAL_<n>".
    QStringList condicionesOriginales(const Fila &f, const QStringList &columnas, Parametros &p) const;
    // The dataset's fields the table has, among the writable columns.
    QStringList columnasDeLaTabla(Conexion &c, const QString &tabla) const;
    void sincronizarConMaestro();

    QString m_sql;
    Parametros m_parametros;
    // The query and parameters of the last reading.
    QString m_sqlLeido;
    Parametros m_parametrosLeidos;
    Parametros m_parametrosActualizacion;
    SentenciasActualizacion m_sentencias;
    QString m_campoClave;
    QStringList m_campos;
    std::vector<Calculado> m_calculados;
    std::vector<Fila> m_filas;
    std::vector<Fila> m_borradas;
    Fila m_respaldo;          // the row as it was before Editar
    int m_actual = -1;
    bool m_eof = true;
    bool m_bof = true;
    EstadoDataset m_estado = EstadoDataset::Cerrado;
    Conexion *m_conexion = nullptr;
    Marcador m_proximaMarca = 1;
    int m_deshabilitado = 0;
    bool m_filaPendiente = false;
    bool m_datosPendientes = false;
    Dataset *m_maestro = nullptr;
    QList<QPair<QString, QString>> m_enlaceMaestro;
    QMetaObject::Connection m_conexionMaestro;
    // What AplicarActualizaciones wrote in each keyed save not yet known
    // committed: the rows it inserted or changed, as written, and the rows
    // it deleted.
    struct Intento {
        std::vector<Fila> escritas;
        std::vector<Fila> borradas;
    };
    QHash<QString, Intento> m_intentos;
};
