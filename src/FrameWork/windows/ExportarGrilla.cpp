/*
 * Exports a grid's visible, titled columns to an Excel file. ExportarGrillaXLS asks for the file
 * name, pauses the dataset's controls, and has EscribirInformeXLS walk the model's rows. Each
 * value is first classified by ClasificarValorXLS, from its column format or else its variant
 * type, and then written by EscribirValorXLS in the matching kind of cell. Writing errors travel
 * back as text, so that the warning appears only after the cursor, controls and progress have been
 * restored.
 */
#include "FrameWork/windows/ExportarGrilla.h"

#include "FrameWork/Componentes/DBSortGrid.h"
#include "FrameWork/functions/FuncionesFecha.h"
#include "FrameWork/functions/FuncionesFormato.h"
#include "FrameWork/functions/XLSfile.h"
#include "FrameWork/windows/ListaComun.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QDate>
#include <QDateTime>

namespace {

// Tries the most exact reading first and returns an invalid QDateTime when none works, which
// valorFecha takes as "not a date".
QDateTime fechaHoraDeValor(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(QString(t).replace(' ', 'T'), Qt::ISODate);
    if (!d.isValid()) {
        // Last resort: only the first ten characters count, so "2024-03-05 xx" becomes 5 March
        // 2024 at midnight.
        const QDate f = QDate::fromString(t.left(10), Qt::ISODate);
        if (f.isValid())
            d = QDateTime(f, QTime(0, 0));
    }
    return d;
}

ValorXLS valorFecha(const QVariant &v)
{
    ValorXLS r;
    const QDateTime d = fechaHoraDeValor(v);
    // Text that cannot be read as a date is exported as it stands, so nothing is lost from the
    // sheet.
    if (!d.isValid()) {
        r.clase = ClaseValorXLS::Texto;
        r.texto = v.toString();
        return r;
    }
    r.clase = ClaseValorXLS::Fecha;
    r.texto = FormatearFecha(d.date());
    // Midnight stands for "no time", as for plain dates. A date and time at exactly 00:00:00 is
    // therefore written as the date alone.
    if (d.time().isValid() && d.time() != QTime(0, 0))
        r.texto += QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
    return r;
}

ValorXLS valorEntero(const QVariant &v)
{
    ValorXLS r;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Without the `ok` check, text that is not a number would be exported as 0.
    if (ok) {
        r.clase = ClaseValorXLS::Entero;
        r.entero = n;
    } else {
        r.clase = ClaseValorXLS::Texto;
        r.texto = v.toString();
    }
    return r;
}

ValorXLS valorNumero(double d)
{
    ValorXLS r;
    r.clase = ClaseValorXLS::Numero;
    r.numero = d;
    return r;
}

ValorXLS valorTexto(const QString &t)
{
    ValorXLS r;
    r.clase = ClaseValorXLS::Texto;
    r.texto = t;
    return r;
}

}

ValorXLS ClasificarValorXLS(const QVariant &v, const ColumnaModelo &columna)
{
    return ClasificarValorXLS(v, columna.formato, columna.decimales);
}

ValorXLS ClasificarValorXLS(const QVariant &v, FormatoColumna formato, int decimales)
{
    // Comes before any conversion, so the cases below do not have to tell a null from a zero or an
    // empty text.
    if (v.isNull() || !v.isValid())
        return {};
    switch (formato) {
    case FormatoColumna::Texto:
        return valorTexto(v.toString());
    case FormatoColumna::Entero:
        return valorEntero(v);
    case FormatoColumna::Importe:
        // The amount is adjusted to the column's decimals before it becomes a double, so the sheet
        // agrees with the grid. A value that raises ErrorVardelia is kept as text and does not
        // stop the export.
        try {
            return valorNumero(ImporteComoSeMuestra(Importe::DesdeVariant(v), decimales).ADouble());
        } catch (const ErrorVardelia &) {
            return valorTexto(v.toString());
        }
    case FormatoColumna::Decimal: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? valorNumero(RedondearDecimales(decimales, d)) : valorTexto(v.toString());
    }
    case FormatoColumna::Fecha:
    case FormatoColumna::FechaHora:
        return valorFecha(v);
    case FormatoColumna::Bandera:
        return {};
    case FormatoColumna::Automatico:
        // Leaves the first switch for the one below, where the variant's own type decides.
        // `decimales` plays no part there: a double goes out unrounded.
        break;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return valorEntero(v);
    case QMetaType::Double:
    case QMetaType::Float:
        return valorNumero(v.toDouble());
    case QMetaType::QString:
        return valorTexto(v.toString());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return valorFecha(v);
    default:
        return {}; // flags, binary data and other kinds
    }
}

QString NombreArchivoXLS(const QString &elegido)
{
    QString nombre = elegido.trimmed();
    if (nombre.isEmpty())
        return {};
    // The case of the ending does not matter: "ventas.XLS" stays as it is, while "enero.2024"
    // becomes "enero.2024.xls".
    if (nombre.right(3).compare(QLatin1String("XLS"), Qt::CaseInsensitive) != 0)
        nombre += QStringLiteral(".xls");
    return nombre;
}

QString ElegirArchivoXLS(const QString &nombreListado, QWidget *padre)
{
    return ElegirArchivoParaGuardar(QStringLiteral("Exportar datos a Excel"), nombreListado,
                                    QStringLiteral("Planillas Excel (*.xls)"), QStringLiteral("xls"), padre);
}

QString TituloColumna(const TDBSortGrid &grilla, int columna)
{
    return grilla.model()->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Returns model column indexes in model order. The caller numbers the sheet's columns by position
// in this list, so skipped ones leave no gap: 0, 2 and 5 go to sheet columns 1, 2 and 3.
QList<int> ColumnasConTitulo(const TDBSortGrid &grilla)
{
    QList<int> r;
    const int columnas = grilla.Modelo()->columnCount();
    for (int c = 0; c < columnas; ++c)
        if (!grilla.isColumnHidden(c) && !TituloColumna(grilla, c).trimmed().isEmpty())
            r << c;
    return r;
}

void EscribirValorXLS(TXLSfile &xls, int columna, int fila, const ValorXLS &v)
{
    switch (v.clase) {
    case ClaseValorXLS::Entero:
        // A word cell holds an unsigned 16-bit number. 65535 still fits; 65536 or -1 would wrap in
        // the cast, so they go as doubles, exact up to 2^53.
        if (v.entero >= 0 && v.entero <= 65535)
            xls.AddWordCell(columna, fila, quint16(v.entero));
        else
            xls.AddDoubleCell(columna, fila, double(v.entero));
        break;
    case ClaseValorXLS::Numero:
        xls.AddDoubleCell(columna, fila, v.numero);
        break;
    case ClaseValorXLS::Texto:
    // Dates reach the sheet as their formatted text, not as Excel date numbers.
    case ClaseValorXLS::Fecha:
        xls.AddStrCell(columna, fila, v.texto);
        break;
    case ClaseValorXLS::Vacio:
        break;
    }
}

// Cells are numbered from 1: the title is in row 1, row 2 stays blank, the headings are in row 3
// and model row 0 falls in row 4. `alAvanzar` may be empty; otherwise it receives the number of
// rows finished, from 1 to the row count.
void EscribirInformeXLS(TXLSfile &xls, const TDBSortGrid &grilla, const QList<int> &columnas, const QString &titulo,
                        const std::function<void(int)> &alAvanzar)
{
    const DatasetModelo *modelo = grilla.Modelo();
    xls.AddStrCell(1, 1, titulo);
    for (int i = 0; i < columnas.size(); ++i)
        xls.AddStrCell(i + 1, 3, TituloColumna(grilla, columnas[i]), AtributosBordesCentrado());
    const int filas = modelo->rowCount();
    for (int f = 0; f < filas; ++f) {
        for (int i = 0; i < columnas.size(); ++i) {
            const int c = columnas[i];
            // RolValor supplies the value itself and not its displayed text, which lets numbers
            // arrive as numeric cells.
            EscribirValorXLS(xls, i + 1, f + 4,
                             ClasificarValorXLS(modelo->data(modelo->index(f, c), DatasetModelo::RolValor),
                                                modelo->Columna(c)));
        }
        if (alAvanzar)
            alAvanzar(f + 1);
    }
}

QString MensajeErrorGrabarXLS(const QString &detalle)
{
    return QStringLiteral("Error al grabar el archivo de Excel. Puede ser que el nombre del archivo ya exista y "
                          "esté en uso por otra aplicación.\n")
           + detalle;
}

// An empty result means the file was written. Only ErrorVardelia is turned into text; any other
// exception goes on to the caller.
QString EscribirArchivoXLS(TXLSfile &xls, const QString &nombre)
{
    xls.SetFileName(nombre);
    try {
        xls.Write();
    } catch (const ErrorVardelia &e) {
        return e.TextoCompleto();
    }
    return {};
}

void GrabarArchivoXLS(TXLSfile &xls, const QString &nombre)
{
    const QString error = EscribirArchivoXLS(xls, nombre);
    if (!error.isEmpty())
        MostrarAdvertencia(MensajeErrorGrabarXLS(error));
}

namespace {
// The dataset's controls stay disabled, and its row kept, while it lives.
class ControlesEnPausa
{
public:
    explicit ControlesEnPausa(Dataset &d) : m_d(d), m_fila(d.FilaActual()) { m_d.DeshabilitarControles(); }
    ~ControlesEnPausa()
    {
        // The row is restored while the controls are still disabled, so they come back already on
        // it. It is skipped if there was no current row or the dataset now has fewer rows.
        if (m_fila >= 0 && m_fila < m_d.CantidadFilas())
            m_d.IrA(m_fila);
        m_d.HabilitarControles();
    }
    // A copy would restore the row and enable the controls a second time when destroyed.
    ControlesEnPausa(const ControlesEnPausa &) = delete;
    ControlesEnPausa &operator=(const ControlesEnPausa &) = delete;

private:
    Dataset &m_d;
    int m_fila;
};

// An indicator that shows nothing, for exports without a progress panel.
class SinProgreso : public IndicadorProgreso
{
public:
    void Mostrar(int) override {}
    void Avanzar() override {}
    void Ocultar() override {}
};
}

void ExportarGrillaXLS(TDBSortGrid &grilla, const QString &nombreListado, const QString &titulo, QWidget *padre,
                       IndicadorProgreso *progreso)
{
    Dataset *d = grilla.Datos();
    if (!d || !d->Abierto())
        return;
    const QString archivo = ElegirArchivoXLS(nombreListado, padre);
    if (archivo.isEmpty())
        return;
    // Declared outside the block because `pasos` may refer to it until the block ends.
    SinProgreso sinProgreso;
    QString error;
    {
        // These guards end with the block, in reverse order and also when an exception leaves it:
        // progress first, then the controls, then the wait cursor. The warning must stay outside,
        // or it would open under the wait cursor with the grid still paused.
        CursorEspera espera;
        ControlesEnPausa pausa(*d);
        ProgresoEnCurso pasos(progreso ? *progreso : sinProgreso, d->CantidadFilas());
        TXLSfile xls;
        EscribirInformeXLS(xls, grilla, ColumnasConTitulo(grilla), titulo, [&pasos](int) { pasos.Avanzar(); });
        error = EscribirArchivoXLS(xls, NombreArchivoXLS(archivo));
    }
    if (!error.isEmpty())
        MostrarAdvertencia(MensajeErrorGrabarXLS(error));
}
