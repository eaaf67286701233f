/*
 * Keeps the rows of a query in memory, lets them be browsed and edited there, and writes the
 * changes later in one transaction. Each row holds its current values, the values as read, a state
 * and a mark that follows it when positions change. Abrir fills the rows, SetValor and Publicar
 * change them, and AplicarActualizaciones turns the states into DELETE, UPDATE and INSERT
 * statements; the original values are replaced when that transaction commits. Moving to another
 * row publishes the open edit first, and signals are held back while the controls are disabled.
 */
#include "plataforma/Dataset.h"

#include "plataforma/Errores.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

// Describes a table without statements of its own: insertar, modificar and borrar are left
// untouched, and while they are empty the statements are built from the table, the key and the
// columns given here.
SentenciasActualizacion SentenciasDeTabla(const QString &tabla, const QString &campoClave,
                                          const QStringList &columnas)
{
    SentenciasActualizacion s;
    s.tabla = tabla;
    s.campoClave = campoClave;
    s.columnas = columnas;
    return s;
}

Dataset::Dataset(QObject *parent) : QObject(parent) {}

Dataset::~Dataset()
{
    if (m_conexionMaestro)
        disconnect(m_conexionMaestro);
}

// ------------------------------------------------------------ definition

void Dataset::AgregarCampoCalculado(const QString &nombre, FuncionCalculada f)
{
    m_calculados.push_back({nombre, std::move(f)});
}

// Gives the dataset its columns without a query and leaves it open with no rows. It comes before
// CargarFilas, which fits each row to these columns.
void Dataset::DefinirCampos(const QStringList &campos)
{
    m_campos = campos;
    m_filas.clear();
    m_borradas.clear();
    m_actual = -1;
    m_eof = m_bof = true;
    m_estado = EstadoDataset::Navegando;
    avisarDatos();
}

void Dataset::CargarFilas(const QList<QVariantList> &filas)
{
    m_filas.clear();
    m_borradas.clear();
    m_intentos.clear();
    m_filas.reserve(size_t(filas.size()));
    for (const QVariantList &valores : filas) {
        Fila f;
        f.marca = m_proximaMarca++;
        f.valores = valores;
        // Each row must have exactly one value per field, because other methods index it by field
        // position without checking. With 3 fields, a row of 2 values gets a null third one and a
        // row of 5 loses its last two.
        while (f.valores.size() < m_campos.size())
            f.valores << QVariant();
        while (f.valores.size() > m_campos.size())
            f.valores.removeLast();
        f.originales = f.valores;
        m_filas.push_back(std::move(f));
    }
    m_estado = EstadoDataset::Navegando;
    // -2 is no position a row can have, so moverA sees a change whatever the target is and
    // announces the new current row, even when the index is the same as before the load.
    m_actual = -2;
    avisarDatos();
    emit EstadoCambiado();
    moverA(m_filas.empty() ? -1 : 0);
}

// Each pair names a parameter of this dataset's query and the master's field that feeds it. The
// earlier link is cut first, so that a dataset given a new master does not keep reloading for the
// old one. A null master just removes the link.
void Dataset::SetMaestro(Dataset *maestro, const QList<QPair<QString, QString>> &parametroCampo)
{
    if (m_conexionMaestro)
        disconnect(m_conexionMaestro);
    m_maestro = maestro;
    m_enlaceMaestro = parametroCampo;
    if (maestro)
        m_conexionMaestro = connect(maestro, &Dataset::FilaActualCambiada, this, [this] {
            // An open detail follows its master; a closed master closes it.
            if (!Abierto())
                return;
            if (!m_maestro->Abierto())
                Cerrar();
            else
                sincronizarConMaestro();
        });
}

void Dataset::sincronizarConMaestro()
{
    // A detail that was never opened has no connection to run on, so it waits for its first Abrir.
    // With the master closed or without rows the linked parameters are set to null.
    if (!m_maestro || !m_conexion)
        return;
    for (const auto &pc : m_enlaceMaestro) {
        QVariant v;
        if (m_maestro->Abierto() && !m_maestro->Vacio())
            v = m_maestro->Valor(pc.second);
        m_parametros.Set(pc.first, v);
    }
    Abrir(*m_conexion);
}

// -------------------------------------------------------------- opening

Conexion *Dataset::conexionRequerida() const
{
    if (!m_conexion)
        throw ErrorBaseDatos("El conjunto de datos no tiene conexión.");
    return m_conexion;
}

// The whole result is read into local variables before the rows are replaced, so a query that
// throws leaves the rows read earlier in place. On success the cached changes and the saved
// attempts are dropped along with the old rows.
void Dataset::Abrir(Conexion &c)
{
    m_conexion = &c;
    if (m_maestro) { // a detail always follows its master's current row
        for (const auto &pc : m_enlaceMaestro) {
            QVariant v;
            if (m_maestro->Abierto() && !m_maestro->Vacio())
                v = m_maestro->Valor(pc.second);
            m_parametros.Set(pc.first, v);
        }
    }
    QSqlQuery q = c.Ejecutar(m_sql, m_parametros);
    const QSqlRecord rec = q.record();
    QStringList campos;
    for (int i = 0; i < rec.count(); ++i)
        campos << rec.fieldName(i);
    std::vector<Fila> filas;
    // The server tells how many rows come (the embedded engine does not).
    if (q.size() > 0)
        filas.reserve(size_t(q.size()));
    while (q.next()) {
        Fila f;
        f.marca = m_proximaMarca++;
        f.valores.reserve(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            f.valores << q.value(i);
        f.originales = f.valores;
        filas.push_back(std::move(f));
    }
    // The result is released before the signals below go out, since their handlers may run queries
    // on the same connection.
    q.finish();
    // Text and parameters can be changed without reopening; these copies record what the rows in
    // memory really came from, for MismaConsultaQueLaLeida.
    m_sqlLeido = m_sql;
    m_parametrosLeidos = m_parametros;
    m_campos = campos;
    m_filas = std::move(filas);
    m_borradas.clear();
    m_intentos.clear();
    m_estado = EstadoDataset::Navegando;
    m_actual = -1;
    avisarDatos();
    emit EstadoCambiado();
    moverA(m_filas.empty() ? -1 : 0);
}

// True when opening again would send the same text with the same parameters. The counts are
// compared first, so checking the names in one direction is enough: a=1 against a=1, b=2 already
// differs by size.
bool Dataset::MismaConsultaQueLaLeida() const
{
    if (!Abierto() || m_sql != m_sqlLeido)
        return false;
    const QStringList nombres = m_parametros.Nombres();
    if (nombres.size() != m_parametrosLeidos.Nombres().size())
        return false;
    for (const QString &nombre : nombres)
        if (!m_parametrosLeidos.Tiene(nombre) || m_parametrosLeidos.Valor(nombre) != m_parametros.Valor(nombre))
            return false;
    return true;
}

void Dataset::Abrir()
{
    Abrir(*conexionRequerida());
}

void Dataset::Cerrar()
{
    m_filas.clear();
    m_borradas.clear();
    m_intentos.clear();
    m_actual = -1;
    m_eof = m_bof = true;
    m_estado = EstadoDataset::Cerrado;
    avisarDatos();
    emit EstadoCambiado();
    avisarFila();
}

// Reads the query again and returns to the row with the same key. When that row is gone it keeps
// the position as far as possible: from row 7, with 5 rows left, it goes to min(7, 4) = 4. Abrir
// replaces the rows, so unsaved changes are lost.
void Dataset::Refrescar()
{
    const int pos = m_actual;
    QStringList campos;
    QVariantList clave;
    for (const QString &campo : CampoClave().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        campos << campo.trimmed();
        if (m_actual >= 0 && IndiceCampo(campo.trimmed()) >= 0)
            clave << Valor(campo.trimmed());
    }
    // Part of a key is worse than none: searching "a,b" by a alone could stop at a different
    // record, so one missing field drops the key and the position is used instead.
    if (clave.size() != campos.size())
        clave.clear();
    // The views hear about the reload once, when the final row is already current. The catch must
    // enable the controls again too, or the counter would stay raised and the dataset would remain
    // silent.
    DeshabilitarControles();
    try {
        Abrir();
    } catch (...) {
        HabilitarControles();
        throw;
    }
    bool conClave = !clave.isEmpty();
    for (const QString &campo : campos)
        conClave = conClave && IndiceCampo(campo) >= 0;
    if (conClave && Localizar(campos, clave)) {
        // found by key
    } else if (pos >= 0 && !m_filas.empty()) {
        moverA(std::min(pos, int(m_filas.size()) - 1));
    }
    HabilitarControles();
}

// --------------------------------------------------------------- fields

int Dataset::IndiceCampo(const QString &nombre) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Dataset::esCalculado(const QString &nombre) const
{
    for (const auto &c : m_calculados)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Dataset::CamposCalculados() const
{
    QStringList nombres;
    for (const auto &c : m_calculados)
        nombres << c.nombre;
    return nombres;
}

int Dataset::indiceObligatorio(const QString &campo) const
{
    const int i = IndiceCampo(campo);
    if (i < 0)
        throw ErrorVardelia(QString("No existe el campo \"%1\".").arg(campo));
    return i;
}

// ----------------------------------------------------------- navigation

void Dataset::comprobarNavegable()
{
    // Leaving a row publishes its open edit to the cached rows; nothing goes to the database here.
    // When AntesDePublicar throws, the exception leaves through the caller, so the move does not
    // happen and the edit stays open.
    if (m_estado == EstadoDataset::Editando || m_estado == EstadoDataset::Insertando)
        Publicar();
}

// Puts the cursor on a row and announces it when the index differs from the last one. Both end
// flags are reset to whether the dataset is empty, so callers that want one raised set it after
// this call. Callers that put another row under the same index set m_actual to -2 first.
void Dataset::moverA(int fila)
{
    const int anterior = m_actual;
    m_actual = fila;
    m_eof = m_filas.empty();
    m_bof = m_filas.empty();
    if (anterior != fila)
        avisarFila();
}

bool Dataset::Primero()
{
    comprobarNavegable();
    if (m_filas.empty()) {
        moverA(-1);
        return false;
    }
    moverA(0);
    m_bof = true;
    return true;
}

bool Dataset::Ultimo()
{
    comprobarNavegable();
    if (m_filas.empty()) {
        moverA(-1);
        return false;
    }
    moverA(int(m_filas.size()) - 1);
    m_eof = true;
    return true;
}

bool Dataset::Siguiente()
{
    comprobarNavegable();
    // At the last row the cursor stays and only the end flag goes up, which lets a loop handle
    // that row before it stops: with 3 rows, two calls move to 1 and 2, and the third returns
    // false with the cursor still on 2.
    if (m_actual + 1 >= int(m_filas.size())) {
        m_eof = true;
        return false;
    }
    moverA(m_actual + 1);
    m_bof = false;
    return true;
}

bool Dataset::Anterior()
{
    comprobarNavegable();
    // This also covers -1, an empty dataset, which has nothing before it either.
    if (m_actual <= 0) {
        m_bof = true;
        return false;
    }
    moverA(m_actual - 1);
    m_eof = false;
    return true;
}

bool Dataset::IrA(int fila)
{
    comprobarNavegable();
    if (fila < 0 || fila >= int(m_filas.size()))
        return false;
    moverA(fila);
    return true;
}

bool Dataset::Localizar(const QString &campo, const QVariant &valor)
{
    return Localizar(QStringList{campo}, QVariantList{valor});
}

namespace {
bool mismoValor(const QVariant &v, const QVariant &valor)
{
    // Two nulls match, but a null does not match 0 or an empty text. When either side is text both
    // are compared as text, so the text "7" finds the number 7.
    if (v.isNull() || valor.isNull())
        return v.isNull() && valor.isNull();
    if (v.canConvert<qlonglong>() && valor.canConvert<qlonglong>() && v.metaType().id() != QMetaType::QString
        && valor.metaType().id() != QMetaType::QString)
        return v.toLongLong() == valor.toLongLong();
    return v.toString() == valor.toString();
}
}

// Moves to the first row, in the current order, whose fields all match. An unknown field throws
// before any row is looked at. The open edit is published only once a match is found, so a failed
// search changes neither the row nor the edit.
bool Dataset::Localizar(const QStringList &campos, const QVariantList &valores)
{
    std::vector<int> indices;
    for (const QString &campo : campos)
        indices.push_back(indiceObligatorio(campo));
    for (int f = 0; f < int(m_filas.size()); ++f) {
        bool igual = true;
        // value() gives an invalid QVariant past the end of the list, so fields without a value
        // given are searched as null.
        for (size_t k = 0; k < indices.size() && igual; ++k)
            igual = mismoValor(m_filas[f].valores[indices[k]], valores.value(int(k)));
        if (igual) {
            comprobarNavegable();
            moverA(f);
            return true;
        }
    }
    return false;
}

// Identifies the current row by a number that survives sorting, inserting and deleting, unlike its
// index; 0 means there is no current row. Reading the query again hands out new marks, so an old
// one is not found afterwards.
Dataset::Marcador Dataset::Marca() const
{
    return m_actual >= 0 ? m_filas[m_actual].marca : 0;
}

bool Dataset::IrAMarca(Marcador m)
{
    for (int f = 0; f < int(m_filas.size()); ++f)
        if (m_filas[f].marca == m) {
            comprobarNavegable();
            moverA(f);
            return true;
        }
    return false;
}

// Sorts the rows in memory. `menor` receives two row indices as they stand before sorting, and no
// row is moved until every comparison is done, so it can read the values by those indices. Rows it
// takes as equal keep their relative order.
void Dataset::OrdenarFilas(const std::function<bool(int, int)> &menor)
{
    comprobarNavegable();
    const int n = int(m_filas.size());
    std::vector<int> orden(n);
    for (int i = 0; i < n; ++i)
        orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), menor);
    const Marcador actual = m_actual >= 0 ? m_filas[m_actual].marca : 0;
    // The rows are moved into their new places where they are, cycle by
    // cycle of the permutation (row `orden[i]` goes to place i), without a
    // second copy of every row.
    for (int i = 0; i < n; ++i) {
        if (orden[i] == i)
            continue;
        // Example with rows A B C and orden = {2, 0, 1}: A is set aside, C goes to place 0, B goes
        // to place 2, and A fills place 1, which gives C A B.
        Fila primera = std::move(m_filas[i]);
        int hueco = i;
        while (orden[hueco] != i) {
            const int desde = orden[hueco];
            m_filas[hueco] = std::move(m_filas[desde]);
            // A place already filled is marked as its own source, so the outer loop skips it
            // instead of moving the cycle a second time.
            orden[hueco] = hueco;
            hueco = desde;
        }
        m_filas[hueco] = std::move(primera);
        orden[hueco] = hueco;
    }
    // The same record stays current at its new index. It is found by its mark and set without
    // moverA, because the current record did not change; only the data notice is needed.
    if (actual) {
        for (int f = 0; f < n; ++f)
            if (m_filas[f].marca == actual) {
                m_actual = f;
                break;
            }
    }
    avisarDatos();
}

// --------------------------------------------------------------- values

QVariantList Dataset::ValoresEn(int fila) const
{
    if (fila < 0 || fila >= int(m_filas.size()))
        return {};
    return m_filas[fila].valores;
}

// Returns a reference to avoid copying a value per cell. Positions out of range get a reference to
// one shared null. A reference into a row holds only until the rows are changed, so it should not
// be kept.
const QVariant &Dataset::ValorEn(int fila, int campo) const
{
    static const QVariant nulo;
    if (fila < 0 || fila >= int(m_filas.size()) || campo < 0 || campo >= m_filas[fila].valores.size())
        return nulo;
    return m_filas[fila].valores[campo];
}

QVariant Dataset::Valor(const QString &campo) const
{
    if (m_actual < 0)
        return Valor(-1, campo);
    return Valor(m_actual, campo);
}

// Calculated fields are looked up first, so one of them hides a query column with the same name.
// An unknown name throws even when there is no such row; a known name with a row out of range
// gives an invalid value.
QVariant Dataset::Valor(int fila, const QString &campo) const
{
    for (const auto &c : m_calculados)
        if (c.nombre.compare(campo, Qt::CaseInsensitive) == 0) {
            if (fila < 0 || fila >= int(m_filas.size()))
                return {};
            // The function of a calculated field reads the dataset through its current row, so
            // that row is switched for the length of the call, without any signal. It has to be
            // put back on the exception path as well, or the cursor would stay on the row being
            // calculated.
            auto *self = const_cast<Dataset *>(this);
            const int guardada = self->m_actual;
            self->m_actual = fila;
            QVariant r;
            try {
                r = c.funcion(*this);
            } catch (...) {
                self->m_actual = guardada;
                throw;
            }
            self->m_actual = guardada;
            return r;
        }
    const int i = indiceObligatorio(campo);
    if (fila < 0 || fila >= int(m_filas.size()))
        return {};
    return m_filas[fila].valores[i];
}

QVariant Dataset::ValorOriginal(const QString &campo) const
{
    const int i = indiceObligatorio(campo);
    if (m_actual < 0)
        return {};
    return m_filas[m_actual].originales[i];
}

// Changes a field of the current row and opens an edit by itself when none is open. A name found
// only among the calculated fields is refused, because the index is searched in the query's own
// columns.
void Dataset::SetValor(const QString &campo, const QVariant &valor)
{
    const int i = indiceObligatorio(campo);
    if (m_actual < 0)
        throw ErrorVardelia("No hay un registro actual para modificar.");
    // Editar copies the row for a later cancel, so it must run before the new value is written;
    // otherwise the copy would already hold the change.
    if (m_estado == EstadoDataset::Navegando)
        Editar();
    m_filas[m_actual].valores[i] = valor;
    if (!ControlesDeshabilitados())
        emit ValorCambiado(m_actual, m_campos[i]);
    else
        m_datosPendientes = true; // shown once the controls are enabled again
}

// Takes over a value that the database already holds, so it must not count as a change. It is
// written to the current and to the original values, and an open edit is published first so that
// its other changes are kept.
void Dataset::SetValorGuardado(const QString &campo, const QVariant &valor)
{
    const int i = indiceObligatorio(campo);
    if (m_actual < 0)
        throw ErrorVardelia("No hay un registro actual para modificar.");
    Publicar();
    Fila &f = m_filas[m_actual];
    if (f.estado == EstadoFila::Insertada)
        throw ErrorVardelia("El registro todavía no fue guardado.");
    f.valores[i] = valor;
    f.originales[i] = valor;
    // A row whose last difference was this field is clean again: with 1 read and 2 typed, a stored
    // 2 makes both lists equal and no UPDATE is sent for it.
    if (f.estado == EstadoFila::Modificada && f.valores == f.originales)
        f.estado = EstadoFila::SinCambios;
    if (!ControlesDeshabilitados())
        emit ValorCambiado(m_actual, m_campos[i]);
    else
        m_datosPendientes = true;
}

EstadoFila Dataset::EstadoDeFila(int fila) const
{
    if (fila < 0 || fila >= int(m_filas.size()))
        return EstadoFila::SinCambios;
    return m_filas[fila].estado;
}

// -------------------------------------------------------------- editing

void Dataset::Insertar()
{
    // Opens an insertion before the current row: at row 3 the new one becomes row 3 and the old
    // one moves to 4; an empty dataset gets it at 0. The record exists only in memory until the
    // updates are applied.
    if (m_estado == EstadoDataset::Cerrado)
        throw ErrorVardelia("El conjunto de datos está cerrado.");
    comprobarNavegable();
    Fila f;
    f.marca = m_proximaMarca++;
    for (int i = 0; i < m_campos.size(); ++i) {
        f.valores << QVariant();
        f.originales << QVariant();
    }
    f.estado = EstadoFila::Insertada;
    const int pos = m_actual < 0 ? 0 : m_actual;
    m_filas.insert(m_filas.begin() + pos, std::move(f));
    // The state changes before AlNuevaFila runs, so default values set there with SetValor belong
    // to the insertion and do not open an edit of their own.
    m_estado = EstadoDataset::Insertando;
    m_actual = -2; // force the notification
    moverA(pos);
    if (AlNuevaFila)
        AlNuevaFila(*this);
    avisarDatos();
    emit EstadoCambiado();
}

void Dataset::Agregar()
{
    if (m_estado == EstadoDataset::Cerrado)
        throw ErrorVardelia("El conjunto de datos está cerrado.");
    comprobarNavegable();
    // The cursor is placed on the last old row first, so the new index always differs and moverA
    // announces it: 2 to 3 with three rows, -1 to 0 with none.
    m_actual = int(m_filas.size()) - 1;
    Fila f;
    f.marca = m_proximaMarca++;
    for (int i = 0; i < m_campos.size(); ++i) {
        f.valores << QVariant();
        f.originales << QVariant();
    }
    f.estado = EstadoFila::Insertada;
    m_filas.push_back(std::move(f));
    m_estado = EstadoDataset::Insertando;
    moverA(int(m_filas.size()) - 1);
    if (AlNuevaFila)
        AlNuevaFila(*this);
    avisarDatos();
    emit EstadoCambiado();
}

// Keeps a copy of the current row for CancelarEdicion. A second call during an edit returns at
// once; copying again would replace the good copy with half-edited values.
void Dataset::Editar()
{
    if (m_estado == EstadoDataset::Editando || m_estado == EstadoDataset::Insertando)
        return;
    if (m_estado == EstadoDataset::Cerrado)
        throw ErrorVardelia("El conjunto de datos está cerrado.");
    if (m_actual < 0)
        throw ErrorVardelia("No hay un registro actual para modificar.");
    m_respaldo = m_filas[m_actual];
    m_estado = EstadoDataset::Editando;
    emit EstadoCambiado();
}

// Closes the edit and leaves its values in the cached row, marked for the next
// AplicarActualizaciones. Without an open edit it does nothing, so other methods call it freely
// before they work on the rows.
void Dataset::Publicar()
{
    if (m_estado != EstadoDataset::Editando && m_estado != EstadoDataset::Insertando)
        return;
    if (AntesDePublicar)
        AntesDePublicar(*this); // may throw: the edit stays open
    Fila &f = m_filas[m_actual];
    // An inserted row keeps its state, since it still needs an INSERT and not an UPDATE. A row
    // already marked as modified stays so even when the old values are typed back.
    if (m_estado == EstadoDataset::Editando && f.estado == EstadoFila::SinCambios) {
        if (f.valores != f.originales)
            f.estado = EstadoFila::Modificada;
    }
    m_estado = EstadoDataset::Navegando;
    emit EstadoCambiado();
}

// An insertion removes the whole row, and the cursor goes to the one that takes its place or to
// the new last one. An edit restores the copy made by Editar, including the row's state, so
// changes published earlier remain.
void Dataset::CancelarEdicion()
{
    if (m_estado == EstadoDataset::Insertando) {
        const int pos = m_actual;
        m_filas.erase(m_filas.begin() + pos);
        m_estado = EstadoDataset::Navegando;
        m_actual = -2;
        moverA(m_filas.empty() ? -1 : std::min(pos, int(m_filas.size()) - 1));
        avisarDatos();
        emit EstadoCambiado();
        return;
    }
    if (m_estado == EstadoDataset::Editando) {
        m_filas[m_actual] = m_respaldo;
        m_estado = EstadoDataset::Navegando;
        avisarDatos();
        emit EstadoCambiado();
    }
}

// Gives the values as read, because these identify the records in the database whatever was typed
// into them before they were deleted.
QList<QVariantList> Dataset::FilasABorrar() const
{
    QList<QVariantList> filas;
    for (const Fila &f : m_borradas)
        filas.append(f.originales);
    return filas;
}

// Takes the row out of view and queues its DELETE for AplicarActualizaciones. A row that was
// inserted and never stored just disappears, with no statement. During an insertion this is the
// same as cancelling it.
void Dataset::Borrar()
{
    if (m_estado == EstadoDataset::Insertando) {
        CancelarEdicion();
        return;
    }
    if (m_estado == EstadoDataset::Editando)
        CancelarEdicion();
    if (m_actual < 0)
        throw ErrorVardelia("No hay un registro para eliminar.");
    const int pos = m_actual;
    Fila f = std::move(m_filas[pos]);
    m_filas.erase(m_filas.begin() + pos);
    if (f.estado != EstadoFila::Insertada) {
        f.valores = f.originales; // a delete identifies the row as it was read
        m_borradas.push_back(std::move(f));
    }
    // The next row slides into the same index, so without the -2 moverA would see no change and
    // the new current record would go unannounced.
    m_actual = -2;
    moverA(m_filas.empty() ? -1 : std::min(pos, int(m_filas.size()) - 1));
    avisarDatos();
}

// Takes the current row out of memory without queueing a DELETE, so the record stays in the
// database. It refuses during an edit and for rows with changes, which would otherwise be lost
// unnoticed.
bool Dataset::QuitarFilaSinCambios()
{
    if (EnEdicion() || m_actual < 0 || m_filas[m_actual].estado != EstadoFila::SinCambios)
        return false;
    const int pos = m_actual;
    m_filas.erase(m_filas.begin() + pos);
    m_actual = -2;
    moverA(m_filas.empty() ? -1 : std::min(pos, int(m_filas.size()) - 1));
    avisarDatos();
    return true;
}

// ------------------------------------------------------- cached updates

bool Dataset::HayCambios() const
{
    // An open edit or insertion counts as a change from the moment it starts, even if no value
    // differs yet.
    if (!m_borradas.empty())
        return true;
    for (const Fila &f : m_filas)
        if (f.estado != EstadoFila::SinCambios)
            return true;
    return m_estado == EstadoDataset::Editando || m_estado == EstadoDataset::Insertando;
}

// Parameters for statements written by hand: a field precio is offered as :precio with its current
// value and as :OLD_precio with the value read, on top of the parameters set for updates.
Parametros Dataset::parametrosDeFila(const Fila &f) const
{
    Parametros p = m_parametrosActualizacion;
    for (int i = 0; i < m_campos.size(); ++i) {
        p.Set(m_campos[i], f.valores[i]);
        p.Set("OLD_" + m_campos[i], f.originales[i]);
    }
    return p;
}

namespace {
// Two values as the database holds them are the same (numbers by value, dates
// by their ISO text, the rest as text).
bool mismoValorDeCelda(const QVariant &a, const QVariant &b)
{
    const bool nulaA = !a.isValid() || a.isNull();
    const bool nulaB = !b.isValid() || b.isNull();
    if (nulaA || nulaB)
        return nulaA == nulaB;
    const QVariant x = Conexion::ValorParaBase(a);
    const QVariant y = Conexion::ValorParaBase(b);
    auto esNumero = [](const QVariant &v) {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Double: case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    if (esNumero(x) && esNumero(y)) {
        // Whole numbers are compared as 64-bit integers because a double is exact only up to 2^53:
        // as doubles, 9007199254740993 and 9007199254740992 would look the same and a change would
        // be missed.
        const bool enteros = x.metaType().id() != QMetaType::Double && x.metaType().id() != QMetaType::Float
                             && y.metaType().id() != QMetaType::Double && y.metaType().id() != QMetaType::Float;
        return enteros ? x.toLongLong() == y.toLongLong() : x.toDouble() == y.toDouble();
    }
    return x.toString() == y.toString();
}

// Time stamps may come back from the server with more precision than they
// were read with: they are written but never used to detect another desk's
// change.
bool comparable(const QVariant &v)
{
    return v.metaType().id() != QMetaType::QDateTime;
}

bool esDeIdentificador(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// Where `palabra` stands as a whole word in `sql` from `desde` on, outside
// quotes and parentheses; -1 when it does not.
int palabraDeNivelCero(const QString &sql, const QString &palabra, int desde = 0)
{
    // In "SELECT (SELECT 1 WHERE x) FROM t WHERE y" the search for WHERE skips the inner one,
    // which stands at level 1. A doubled quote inside a text closes and reopens it at once, so the
    // scan stays right. `desde` must lie outside quotes and parentheses, since the scan starts as
    // if none were open.
    int nivel = 0;
    QChar comilla;
    for (int i = std::max(0, desde); i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (!comilla.isNull()) {
            if (ch == comilla)
                comilla = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            comilla = ch;
        } else if (ch == QLatin1Char('(')) {
            ++nivel;
        } else if (ch == QLatin1Char(')')) {
            --nivel;
        } else if (nivel == 0 && sql.mid(i, palabra.size()).compare(palabra, Qt::CaseInsensitive) == 0) {
            const int fin = i + int(palabra.size());
            // Both neighbours are checked, so a column called WHERE_2 or NOWHERE is not taken for
            // the keyword.
            if ((i == 0 || !esDeIdentificador(sql[i - 1])) && (fin >= sql.size() || !esDeIdentificador(sql[fin])))
                return i;
        }
    }
    return -1;
}

// A statement written by hand with `extra` added to its own condition:
// "... WHERE (<its own>) AND <extra>". Empty when it has no condition.
QString conCondiciones(const QString &sql, const QStringList &extra)
{
    const int donde = palabraDeNivelCero(sql, QStringLiteral("WHERE"));
    if (donde < 0)
        return {};
    if (extra.isEmpty())
        return sql;
    int fin = palabraDeNivelCero(sql, QStringLiteral("RETURNING"), donde);
    if (fin < 0)
        fin = int(sql.size());
    // The statement's own condition goes into parentheses because AND binds tighter than OR: in "a
    // = 1 OR b = 2 AND extra" the extra part would limit only b. "WHERE id = :id RETURNING x" with
    // "v = 1" becomes "WHERE (id = :id) AND v = 1 RETURNING x".
    QString propia = sql.mid(donde + 5, fin - donde - 5).trimmed();
    if (propia.endsWith(QLatin1Char(';')))
        propia.chop(1);
    if (propia.isEmpty())
        return {};
    return sql.left(donde) + QStringLiteral("WHERE (") + propia + QStringLiteral(") AND ") +
           extra.join(QStringLiteral(" AND ")) + (fin < sql.size() ? QLatin1Char(' ') + sql.mid(fin) : QString());
}

// The columns "UPDATE <table> SET a = ..., b = ... WHERE ..." assigns; empty
// when the text is not one.
QStringList columnasAsignadas(const QString &sql)
{
    const int set = palabraDeNivelCero(sql, QStringLiteral("SET"));
    const int donde = set < 0 ? -1 : palabraDeNivelCero(sql, QStringLiteral("WHERE"), set);
    if (donde < 0)
        return {};
    QStringList partes;
    int nivel = 0, inicio = set + 3;
    QChar comilla;
    // Only commas outside quotes and parentheses separate assignments: "a = f(1, 2), t.b = 3"
    // splits into two parts and gives the columns a and b.
    for (int i = inicio; i < donde; ++i) {
        const QChar ch = sql[i];
        if (!comilla.isNull()) {
            if (ch == comilla)
                comilla = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            comilla = ch;
        } else if (ch == QLatin1Char('(')) {
            ++nivel;
        } else if (ch == QLatin1Char(')')) {
            --nivel;
        } else if (ch == QLatin1Char(',') && nivel == 0) {
            partes << sql.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    partes << sql.mid(inicio, donde - inicio);
    QStringList columnas;
    for (const QString &parte : partes) {
        // The first "=" ends the column name; later ones belong to the expression. One part that
        // cannot be read empties the whole result, and aplicarModificacion then refuses the
        // statement instead of checking just some of its columns.
        const int igual = int(parte.indexOf(QLatin1Char('=')));
        if (igual < 0)
            return {};
        QString columna = parte.left(igual).trimmed();
        columna = columna.mid(columna.lastIndexOf(QLatin1Char('.')) + 1);
        if (!EsIdentificadorSQL(columna))
            return {};
        columnas << columna;
    }
    return columnas;
}

// The table of "UPDATE <table> ..." or "DELETE FROM <table> ...".
QString tablaDeSentencia(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(?:UPDATE|DELETE\\s+FROM)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The columns of each table, read once per engine (the schema does not
// change while the program runs).
QStringList columnasDeTablaEnBase(Conexion &c, const QString &tabla)
{
    static QMutex guarda;
    static QHash<QString, QStringList> leidas;
    // The engine is part of the key, so equal table names in two engines keep separate lists. The
    // lock is not held while the query runs; two threads may then read the same table, and the
    // second simply stores its list again.
    const QString clave = c.Base().driverName() + QLatin1Char('|') + tabla.toLower();
    {
        QMutexLocker l(&guarda);
        const auto it = leidas.constFind(clave);
        if (it != leidas.cend())
            return it.value();
    }
    // A table name cannot be a bound parameter and goes into the text itself, so it has to be a
    // plain identifier.
    if (!EsIdentificadorSQL(tabla))
        throw ErrorBaseDatos(QStringLiteral("No se pudo guardar: el nombre de la tabla no es válido."), tabla);
    // The condition is false for all rows, so the answer brings the column names and no data.
    QSqlQuery q = c.Ejecutar(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabla));
    const QSqlRecord r = q.record();
    q.finish();
    QStringList columnas;
    for (int i = 0; i < r.count(); ++i)
        columnas << r.fieldName(i);
    // An empty list is not remembered, so the next call tries to read the table again.
    if (!columnas.isEmpty()) {
        QMutexLocker l(&guarda);
        leidas.insert(clave, columnas);
    }
    return columnas;
}
}

// Without a column list all the query's fields count as writable. Listed columns the query did not
// bring are skipped, as there is no value for them, and the names come back spelled as in the
// query.
QStringList Dataset::columnasEscribibles() const
{
    QStringList r;
    const QStringList &base = m_sentencias.columnas.isEmpty() ? m_campos : m_sentencias.columnas;
    for (const QString &c : base)
        if (IndiceCampo(c) >= 0)
            r << m_campos[IndiceCampo(c)];
    return r;
}

// The columns whose original values a delete checks. Key columns are left out because the
// statement's own condition deals with them, and fields that came from a joined table are left out
// because the table has no such column.
QStringList Dataset::columnasDeLaTabla(Conexion &c, const QString &tabla) const
{
    const QStringList deLaTabla = columnasDeTablaEnBase(c, tabla);
    QStringList claves;
    for (const QString &k : m_sentencias.campoClave.split(',', Qt::SkipEmptyParts))
        claves << k.trimmed();
    QStringList r;
    for (const QString &col : columnasEscribibles()) {
        if (claves.contains(col, Qt::CaseInsensitive))
            continue;
        // A table whose columns cannot be read: the writable columns are taken
        // as its own.
        if (deLaTabla.isEmpty() || deLaTabla.contains(col, Qt::CaseInsensitive))
            r << col;
    }
    return r;
}

// Builds one condition per column that the record must still meet. With nombre read as "Ana" and
// baja read as null it gives "nombre = :ORIGINAL_1" and "baja IS NULL"; null needs its own form
// because "= NULL" is not true for any row. Time stamps add no condition.
QStringList Dataset::condicionesOriginales(const Fila &f, const QStringList &columnas, Parametros &p) const
{
    QStringList condiciones;
    int n = 0;
    for (const QString &col : columnas) {
        const int i = IndiceCampo(col);
        if (i < 0)
            continue;
        const QVariant &orig = f.originales[i];
        if (!orig.isValid() || orig.isNull()) {
            condiciones << col + QStringLiteral(" IS NULL");
        } else if (comparable(orig)) {
            const QString nombre = QStringLiteral("ORIGINAL_%1").arg(++n);
            condiciones << QStringLiteral("%1 = :%2").arg(col, nombre);
            p.Set(nombre, orig);
        }
    }
    return condiciones;
}

// Finds the record by the key as it was read, so a key edited since then still points to the
// stored row. For "a,b" with a = 5 and b null the result is "a = :CLAVE_a AND b IS NULL". Each key
// column must be among the query's fields, since its value is taken from there.
QString Dataset::condicionClave(const Fila &f, Parametros &p) const
{
    if (m_sentencias.campoClave.isEmpty())
        throw ErrorBaseDatos("No se pudo guardar: el conjunto de datos no tiene clave.");
    QStringList partes;
    // A key of several columns is written "a,b".
    QStringList claves;
    for (const QString &k : m_sentencias.campoClave.split(',', Qt::SkipEmptyParts))
        claves << k.trimmed();
    // When the query brings idEmpresa it becomes part of the key, so a record with the same key
    // under another idEmpresa is not touched.
    if (IndiceCampo("idEmpresa") >= 0 && !claves.contains(QStringLiteral("idEmpresa"), Qt::CaseInsensitive))
        claves << QStringLiteral("idEmpresa");
    for (const QString &k : claves) {
        const QVariant v = f.originales[IndiceCampo(k)];
        if (v.isNull()) {
            partes << k + " IS NULL";
        } else {
            partes << QString("%1 = :CLAVE_%1").arg(k);
            p.Set("CLAVE_" + k, v);
        }
    }
    return partes.join(" AND ");
}

void Dataset::aplicarInsercion(Conexion &c, Fila &f)
{
    QString sql = m_sentencias.insertar;
    if (sql.isEmpty() && !m_sentencias.tabla.isEmpty()) {
        QStringList cols, valores;
        for (const QString &col : columnasEscribibles()) {
            // A single key column is left to the database and read back with RETURNING: table t
            // with id and nombre gives "INSERT INTO t (nombre) VALUES (:nombre) RETURNING id". A
            // key such as "a,b" equals no column name, so its columns are inserted with the values
            // of the row and nothing is read back.
            if (col.compare(m_sentencias.campoClave, Qt::CaseInsensitive) == 0)
                continue;
            cols << col;
            valores << ":" + col;
        }
        sql = QString("INSERT INTO %1 (%2) VALUES (%3)").arg(m_sentencias.tabla, cols.join(", "), valores.join(", "));
        if (!m_sentencias.campoClave.isEmpty() && !m_sentencias.campoClave.contains(','))
            sql += " RETURNING " + m_sentencias.campoClave;
    }
    if (sql.isEmpty())
        throw ErrorBaseDatos("No se pudo guardar: el conjunto de datos no admite altas.");
    if (sql.contains("RETURNING", Qt::CaseInsensitive) && !m_sentencias.campoClave.isEmpty()) {
        // The new key goes into the current values only. The row stays marked as inserted until
        // the commit, so a transaction that fails can be tried again with the same row.
        const QVariant clave = c.Escalar(sql, parametrosDeFila(f));
        const int i = IndiceCampo(m_sentencias.campoClave);
        if (i >= 0)
            f.valores[i] = clave;
    } else {
        c.Modificar(sql, parametrosDeFila(f));
    }
}

void Dataset::aplicarModificacion(Conexion &c, const Fila &f)
{
    if (!m_sentencias.modificar.isEmpty()) {
        // Written by hand: the columns its SET changes must still hold what
        // was read, whatever its own condition says.
        QStringList cambiadas;
        for (const QString &col : columnasAsignadas(m_sentencias.modificar)) {
            const int i = IndiceCampo(col);
            if (i >= 0 && !mismoValorDeCelda(f.valores[i], f.originales[i]))
                cambiadas << m_campos[i];
        }
        Parametros p = parametrosDeFila(f);
        QStringList extra = condicionesOriginales(f, cambiadas, p);
        if (!m_sentencias.condicion.isEmpty())
            extra << m_sentencias.condicion;
        // A statement whose assignments or condition cannot be read is refused, because the checks
        // on the original values could not be added to it.
        const QString sql = columnasAsignadas(m_sentencias.modificar).isEmpty()
                                ? QString()
                                : conCondiciones(m_sentencias.modificar, extra);
        if (sql.isEmpty())
            throw ErrorBaseDatos(QStringLiteral("No se pudo guardar: la sentencia de modificación no identifica el "
                                                "registro."),
                                 m_sentencias.modificar);
        c.ModificarUna(sql, p);
        return;
    }
    if (m_sentencias.tabla.isEmpty())
        throw ErrorBaseDatos("No se pudo guardar: el conjunto de datos no admite modificaciones.");
    // The generated UPDATE names just the changed columns and requires each to hold what was read:
    // precio from 10 to 12 gives "SET precio = :V1 WHERE id = :CLAVE_id AND precio = :O1". Two
    // desks that change different columns of one record therefore do not disturb each other.
    Parametros p = m_parametrosActualizacion;
    QStringList asignaciones, condiciones;
    int n = 0;
    for (const QString &col : columnasEscribibles()) {
        const int i = IndiceCampo(col);
        if (mismoValorDeCelda(f.valores[i], f.originales[i]))
            continue;
        ++n;
        asignaciones << QString("%1 = :V%2").arg(col).arg(n);
        p.Set(QString("V%1").arg(n), f.valores[i]);
        const QVariant &orig = f.originales[i];
        if (orig.isNull())
            condiciones << col + " IS NULL";
        else if (comparable(orig)) {
            condiciones << QString("%1 = :O%2").arg(col).arg(n);
            p.Set(QString("O%1").arg(n), orig);
        }
    }
    // A row may be marked as modified and hold its original values again; it needs no statement.
    if (asignaciones.isEmpty())
        return; // nothing changed
    QString where = condicionClave(f, p);
    if (!condiciones.isEmpty())
        where += " AND " + condiciones.join(" AND ");
    if (!m_sentencias.condicion.isEmpty())
        where += " AND " + m_sentencias.condicion;
    c.ModificarUna(QString("UPDATE %1 SET %2 WHERE %3").arg(m_sentencias.tabla, asignaciones.join(", "), where), p);
}

void Dataset::aplicarBorrado(Conexion &c, const Fila &f)
{
    // A delete identifies the row by its key and by every value it was read
    // with: a row another desk changed meanwhile is not deleted.
    if (!m_sentencias.borrar.isEmpty()) {
        // The table's name is needed to know which of the dataset's fields belong to it, since the
        // query may have joined others.
        const QString tabla = tablaDeSentencia(m_sentencias.borrar);
        if (tabla.isEmpty())
            throw ErrorBaseDatos(QStringLiteral("No se pudo guardar: la sentencia de baja no identifica la tabla."),
                                 m_sentencias.borrar);
        Parametros p = parametrosDeFila(f);
        QStringList extra = condicionesOriginales(f, columnasDeLaTabla(c, tabla), p);
        if (!m_sentencias.condicion.isEmpty())
            extra << m_sentencias.condicion;
        const QString sql = conCondiciones(m_sentencias.borrar, extra);
        if (sql.isEmpty())
            throw ErrorBaseDatos(QStringLiteral("No se pudo guardar: la sentencia de baja no identifica el registro."),
                                 m_sentencias.borrar);
        c.ModificarUna(sql, p);
        return;
    }
    if (m_sentencias.tabla.isEmpty())
        throw ErrorBaseDatos("No se pudo guardar: el conjunto de datos no admite bajas.");
    Parametros p = m_parametrosActualizacion;
    QString where = condicionClave(f, p);
    const QStringList originales = condicionesOriginales(f, columnasDeLaTabla(c, m_sentencias.tabla), p);
    if (!originales.isEmpty())
        where += " AND " + originales.join(" AND ");
    if (!m_sentencias.condicion.isEmpty())
        where += " AND " + m_sentencias.condicion;
    c.ModificarUna(QString("DELETE FROM %1 WHERE %2").arg(m_sentencias.tabla, where), p);
}

// Writes the cached changes in one transaction. The row states are not touched here: when a
// statement throws, deletions, changes and insertions are all still marked and can be applied
// again.
void Dataset::AplicarActualizaciones(Conexion &c)
{
    Publicar();
    Transaccion t(c); // joins the caller's transaction when there is one
    // Deletions go first, so that a new or changed row can take a unique value that a deleted one
    // still occupies.
    for (const Fila &f : m_borradas)
        aplicarBorrado(c, f);
    for (Fila &f : m_filas) {
        if (f.estado == EstadoFila::Modificada)
            aplicarModificacion(c, f);
        else if (f.estado == EstadoFila::Insertada)
            aplicarInsercion(c, f);
    }
    // While the connection has a recording in course, the rows are copied under its key for
    // Reanudar. The copy is made after the statements, so inserted rows already carry the keys the
    // database gave them.
    if (!c.GrabacionEnCurso().isEmpty()) {
        Intento intento;
        for (const Fila &f : m_filas)
            if (f.estado != EstadoFila::SinCambios)
                intento.escritas.push_back(f);
        intento.borradas = m_borradas;
        m_intentos.insert(c.GrabacionEnCurso(), std::move(intento));
    }
    // With a caller's transaction the commit may come later, when this dataset no longer exists;
    // the QPointer is then null and the callback does nothing. It is registered before Confirmar,
    // since that call may already be the commit.
    QPointer<Dataset> self(this);
    c.AlConfirmar([self] {
        if (!self)
            return;
        for (Fila &f : self->m_filas) {
            // What was written is now what the database holds, so it becomes the basis for the
            // checks of the next update.
            f.originales = f.valores;
            f.estado = EstadoFila::SinCambios;
        }
        self->m_borradas.clear();
        self->m_intentos.clear();
    });
    t.Confirmar();
}

bool Dataset::Reanudar(const QString &clave)
{
    // Takes the attempt written under `clave` as stored and compares the rows with it, so that
    // just the later changes remain pending. An empty or unknown key returns false and changes
    // nothing.
    const auto intento = m_intentos.constFind(clave);
    if (clave.isEmpty() || intento == m_intentos.constEnd())
        return false;
    Publicar();
    // Rows are matched by mark, because their positions may have changed since the attempt.
    const auto escrita = [&](Marcador marca) -> const Fila * {
        for (const Fila &e : intento->escritas)
            if (e.marca == marca)
                return &e;
        return nullptr;
    };
    const auto estaEn = [](const std::vector<Fila> &filas, Marcador marca) {
        return std::any_of(filas.begin(), filas.end(), [marca](const Fila &f) { return f.marca == marca; });
    };
    const QStringList claves = CampoClave().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (Fila &f : m_filas) {
        const Fila *e = escrita(f.marca);
        if (!e)
            continue;
        // The keys it got then (the row may hold those of a later attempt
        // that was not stored).
        for (const QString &campo : claves) {
            const int i = IndiceCampo(campo.trimmed());
            if (i >= 0)
                f.valores[i] = e->valores.value(i);
        }
        // With 10 read, 12 written and 15 typed afterwards, 12 becomes the original and the row
        // stays modified, so the next UPDATE goes from 12 to 15. If it still holds 12 it is clean.
        // The keys are restored before this comparison, or a different key would count as a
        // change.
        f.originales = e->valores;
        f.estado = EstadoFila::SinCambios;
        for (int i = 0; i < f.valores.size(); ++i)
            if (!mismoValorDeCelda(f.valores[i], f.originales.value(i)))
                f.estado = EstadoFila::Modificada;
    }
    // A row that attempt wrote and that was deleted since is deleted as it
    // left it; one it deleted is gone already.
    std::vector<Fila> borradas;
    for (Fila &f : m_borradas) {
        if (estaEn(intento->borradas, f.marca))
            continue;
        if (const Fila *e = escrita(f.marca)) {
            f.valores = e->valores;
            f.originales = e->valores;
        }
        borradas.push_back(std::move(f));
    }
    // A row it inserted that was removed since, never to be stored, is
    // deleted now.
    for (const Fila &e : intento->escritas)
        if (e.estado == EstadoFila::Insertada && !estaEn(m_filas, e.marca) && !estaEn(borradas, e.marca)) {
            // The written values become the originals because a delete looks the record up by
            // them; the ones it had as a new row were all null and would not find it.
            Fila f = e;
            f.originales = e.valores;
            f.estado = EstadoFila::SinCambios;
            borradas.push_back(std::move(f));
        }
    m_borradas = std::move(borradas);
    avisarDatos();
    return true;
}

// Undoes everything not yet applied: inserted rows vanish, changed ones get back the values read,
// and deleted ones return. The first row becomes current.
void Dataset::CancelarActualizaciones()
{
    CancelarEdicion();
    std::vector<Fila> filas;
    for (Fila &f : m_filas) {
        if (f.estado == EstadoFila::Insertada)
            continue;
        f.valores = f.originales;
        f.estado = EstadoFila::SinCambios;
        filas.push_back(std::move(f));
    }
    for (Fila &f : m_borradas) {
        f.valores = f.originales;
        f.estado = EstadoFila::SinCambios;
        filas.push_back(std::move(f));
    }
    m_borradas.clear();
    // Marks are handed out in increasing order as rows are read, so sorting by them restores the
    // order of reading: with row 2 deleted the list is 1, 3, 2 and becomes 1, 2, 3. An order set
    // by OrdenarFilas is undone too.
    std::sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) { return a.marca < b.marca; });
    m_filas = std::move(filas);
    m_actual = -2;
    moverA(m_filas.empty() ? -1 : 0);
    avisarDatos();
}

// -------------------------------------------------------- notifications

void Dataset::DeshabilitarControles()
{
    // A counter, not a flag, so that calls can nest: signals resume when the last
    // HabilitarControles matches the first call here.
    ++m_deshabilitado;
}

void Dataset::HabilitarControles()
{
    if (m_deshabilitado == 0)
        return;
    if (--m_deshabilitado > 0)
        return;
    // However many changes were held back, each kind of notice goes out once. The data comes
    // before the row, so views know the new rows when they are told which one is current. Each
    // mark is cleared before its signal, so a handler that disables and enables the controls again
    // does not repeat it.
    if (m_datosPendientes) {
        m_datosPendientes = false;
        emit DatosCambiados();
    }
    if (m_filaPendiente) {
        m_filaPendiente = false;
        emit FilaActualCambiada();
    }
}

void Dataset::avisarFila()
{
    if (ControlesDeshabilitados())
        m_filaPendiente = true;
    else
        emit FilaActualCambiada();
}

void Dataset::avisarDatos()
{
    if (ControlesDeshabilitados())
        m_datosPendientes = true;
    else
        emit DatosCambiados();
}
