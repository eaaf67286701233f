/*
 * Keeps edit controls and the current row of a dataset in step, in both directions. Enlazar
 * records a link, connects the control and loads it; then the dataset's signals lead to cargar,
 * which sets the control, and the control's signal leads to escribir, which calls SetValor. Two
 * shared marks stop the directions from feeding each other: m_cargando mutes writes while a
 * control is being set, and m_escribiendo keeps a field's change from reloading the control that
 * caused it. A new kind of control needs its branch in Enlazar, conectarControl, cargar and
 * valorDeControl alike.
 */
#include "FrameWork/Componentes/EnlaceCampos.h"

#include "FrameWork/Componentes/CampoEntero.h"
#include "FrameWork/Componentes/DBTarvoLookupComboBox.h"
#include "FrameWork/Componentes/DatasetModelo.h"
#include "FrameWork/Componentes/EdicionNumerica.h"
#include "plataforma/Dataset.h"
#include "plataforma/Errores.h"
#include "plataforma/Importe.h"
#include "plataforma/ui/ServiciosUI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <cmath>

namespace {

// Reads a cell as a flag whatever type it comes in: an empty text, "0" and "false" in any case are
// off, other texts such as "1" are on.
bool comoBandera(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t != "0" && t.compare("false", Qt::CaseInsensitive) != 0;
}

// Whether the control's value is what the field already holds (then nothing
// is written and the dataset does not go into edit state).
bool iguales(const QVariant &control, const QVariant &campo, EnlaceCampos::Tipo tipo)
{
    // Null and the empty text count as the same emptiness, so an untouched blank line edit over a
    // null field is not a change. A 0 is not empty: over a null field it differs and gets written.
    const bool vacioControl = control.isNull() || (control.typeId() == QMetaType::QString && control.toString().isEmpty());
    const bool vacioCampo = campo.isNull() || (campo.typeId() == QMetaType::QString && campo.toString().isEmpty());
    if (control.isNull() || campo.isNull())
        return vacioControl && vacioCampo;
    // Compared by the link's type, because the two sides may hold the same value in different
    // forms: the number 5 and the text "5" are equal as Entero. When either side does not read as
    // a whole number, the texts decide at the end.
    try {
        switch (tipo) {
        case EnlaceCampos::Tipo::Importe:
            return Importe::DesdeVariant(control) == Importe::DesdeVariant(campo);
        case EnlaceCampos::Tipo::Real:
            return control.toDouble() == campo.toDouble();
        case EnlaceCampos::Tipo::Entero:
        case EnlaceCampos::Tipo::Bandera: {
            bool a = false, b = false;
            const qlonglong x = control.toLongLong(&a), y = campo.toLongLong(&b);
            if (a && b)
                return x == y;
            break;
        }
        case EnlaceCampos::Tipo::Fecha:
            return FechaDeCelda(control) == FechaDeCelda(campo);
        case EnlaceCampos::Tipo::Clave: {
            bool a = false, b = false;
            const qlonglong x = control.toLongLong(&a), y = campo.toLongLong(&b);
            if (a && b)
                return x == y;
            break;
        }
        default:
            break;
        }
    } catch (const ErrorVardelia &) {
        // A value that cannot be converted counts as different, so the write is attempted instead
        // of being silently dropped.
        return false;
    }
    return control.toString() == campo.toString();
}

}

EnlaceCampos::EnlaceCampos(Dataset *datos, QObject *parent) : QObject(parent)
{
    SetDataset(datos);
}

void EnlaceCampos::SetDataset(Dataset *datos)
{
    // The old connections go first; otherwise the previous dataset would go on reloading controls
    // that now show another one.
    for (const auto &c : m_conexiones)
        disconnect(c);
    m_conexiones.clear();
    m_datos = datos;
    conectarDataset();
    // With a null dataset this blanks the controls, since cargar then finds no row.
    Cargar();
}

void EnlaceCampos::conectarDataset()
{
    if (!m_datos)
        return;
    m_conexiones << connect(m_datos, &Dataset::FilaActualCambiada, this, &EnlaceCampos::Cargar);
    m_conexiones << connect(m_datos, &Dataset::DatosCambiados, this, &EnlaceCampos::Cargar);
    m_conexiones << connect(m_datos, &Dataset::ValorCambiado, this, &EnlaceCampos::alCambiarValor);
}

void EnlaceCampos::Enlazar(QWidget *control, const QString &campo, Tipo tipo)
{
    if (!control)
        throw ErrorVardelia("No se indicó el control a enlazar.");
    // The order of the tests matters: TEdicionNumerica is itself a QLineEdit, so it has to be
    // recognised before the plain line edit. A numeric edit becomes Real here; a money column has
    // to be bound with Tipo::Importe explicitly.
    if (tipo == Tipo::Automatico) {
        if (qobject_cast<TDBTarvoLookupComboBox *>(control))
            tipo = Tipo::Clave;
        else if (qobject_cast<TEdicionNumerica *>(control))
            tipo = Tipo::Real;
        else if (qobject_cast<QCheckBox *>(control))
            tipo = Tipo::Bandera;
        else if (qobject_cast<QSpinBox *>(control))
            tipo = Tipo::Entero;
        else if (qobject_cast<QDateEdit *>(control))
            tipo = Tipo::Fecha;
        else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control)
                 || qobject_cast<QComboBox *>(control))
            tipo = Tipo::Texto;
        else
            throw ErrorVardelia(QString("El control \"%1\" no se puede enlazar a un campo.").arg(control->objectName()));
    }
    // Clave and the look-up combo go together or not at all, and Importe needs a numeric edit,
    // because cargar and valorDeControl handle those types through those classes.
    if ((tipo == Tipo::Clave) != (qobject_cast<TDBTarvoLookupComboBox *>(control) != nullptr)
        || (tipo == Tipo::Importe && !qobject_cast<TEdicionNumerica *>(control)))
        throw ErrorVardelia(QString("El control \"%1\" no puede mostrar el campo \"%2\".").arg(control->objectName(), campo));
    // Binding a control again replaces its link. Without this its signal would be connected twice
    // and the old field would keep its entry.
    Desenlazar(control);
    Enlace e;
    e.control = control;
    e.campo = campo;
    e.tipo = tipo;
    m_enlaces << e;
    conectarControl(m_enlaces.last());
    // The control is already connected at this point; m_cargando keeps this first load from being
    // written back.
    cargar(m_enlaces.last());
}

void EnlaceCampos::conectarControl(Enlace &e)
{
    QWidget *c = e.control;
    // Captures the control and looks its link up on each change: a pointer to the Enlace would
    // dangle once m_enlaces grows or loses an entry.
    auto cambio = [this, c] {
        if (m_cargando)
            return;
        if (Enlace *enlace = buscar(c))
            escribir(*enlace);
    };
    // Drops the link of a control that is destroyed. Its QPointer may already read null by then,
    // hence the first test; i-- makes the loop look again at the position just vacated.
    connect(c, &QObject::destroyed, this, [this, c] {
        for (int i = 0; i < m_enlaces.size(); ++i)
            if (m_enlaces[i].control.isNull() || m_enlaces[i].control == c)
                m_enlaces.removeAt(i--);
    });
    // The line edit branch also serves the numeric edits, so they write at each change of text:
    // typing "12" into an empty one with Min 0 writes 1 and then 12.
    if (auto *combo = qobject_cast<TDBTarvoLookupComboBox *>(c))
        connect(combo, &TDBTarvoLookupComboBox::ClaveElegida, this, cambio);
    else if (auto *linea = qobject_cast<QLineEdit *>(c))
        connect(linea, &QLineEdit::textChanged, this, cambio);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(c))
        connect(memo, &QPlainTextEdit::textChanged, this, cambio);
    else if (auto *casilla = qobject_cast<QCheckBox *>(c))
        connect(casilla, &QCheckBox::toggled, this, cambio);
    else if (auto *giro = qobject_cast<QSpinBox *>(c))
        connect(giro, &QSpinBox::valueChanged, this, cambio);
    else if (auto *fecha = qobject_cast<QDateEdit *>(c))
        connect(fecha, &QDateEdit::dateChanged, this, cambio);
    else if (auto *lista = qobject_cast<QComboBox *>(c))
        connect(lista, &QComboBox::currentTextChanged, this, cambio);
}

void EnlaceCampos::Desenlazar(QWidget *control)
{
    for (int i = 0; i < m_enlaces.size(); ++i)
        if (m_enlaces[i].control == control) {
            m_enlaces.removeAt(i--);
            // Cuts all connections from the control to this object, including the one on
            // destroyed; Enlazar makes them anew if the control is bound again.
            disconnect(control, nullptr, this, nullptr);
        }
}

QString EnlaceCampos::CampoDe(const QWidget *control) const
{
    for (const Enlace &e : m_enlaces)
        if (e.control == control)
            return e.campo;
    return {};
}

// The pointer returned is good only until m_enlaces next changes; null means the control is not
// bound.
EnlaceCampos::Enlace *EnlaceCampos::buscar(const QWidget *control)
{
    for (Enlace &e : m_enlaces)
        if (e.control == control)
            return &e;
    return nullptr;
}

bool EnlaceCampos::hayFila() const
{
    // m_datos is a QPointer, so a dataset destroyed meanwhile reads as having no row.
    return m_datos && m_datos->Abierto() && m_datos->FilaActual() >= 0;
}

// ------------------------------------------------------------------ reading

void EnlaceCampos::Cargar()
{
    for (const Enlace &e : m_enlaces)
        cargar(e);
}

void EnlaceCampos::alCambiarValor(int fila, const QString &campo)
{
    // Changes in other rows are not on show, so they are ignored.
    if (!m_datos || fila != m_datos->FilaActual())
        return;
    // Calculated fields are reloaded whatever field changed, as their values may depend on it. The
    // control being written is passed over: reloading a numeric edit with two decimals would turn
    // a half-typed "1," into "1,00" under the caret.
    const QStringList calculados = m_datos->CamposCalculados();
    for (const Enlace &e : m_enlaces)
        if (e.control != m_escribiendo
            && (e.campo.compare(campo, Qt::CaseInsensitive) == 0 || calculados.contains(e.campo, Qt::CaseInsensitive)))
            cargar(e);
}

void EnlaceCampos::cargar(const Enlace &e)
{
    QWidget *c = e.control;
    if (!c)
        return;
    // Stays null when there is no row or no such field, and each branch below turns that into its
    // own blank state.
    QVariant v;
    if (hayFila() && m_datos->TieneCampo(e.campo))
        v = m_datos->Valor(e.campo);
    // A counter and not a flag, so that a load set off inside another one does not unmute the
    // writes before the outer one ends.
    ++m_cargando;
    if (auto *combo = qobject_cast<TDBTarvoLookupComboBox *>(c)) {
        combo->SetKeyValue(v);
    } else if (auto *numero = qobject_cast<TEdicionNumerica *>(c)) {
        if (e.tipo == Tipo::Importe) {
            Importe i;
            // An unreadable amount leaves the default Importe. Catching here also ensures the
            // decrement at the end is reached; if it were skipped, later edits would no longer be
            // written.
            try {
                i = Importe::DesdeVariant(v);
            } catch (const ErrorVardelia &) {
            }
            numero->CargarImporte(i);
        } else {
            // A null shows as 0, then brought within the edit's range: with Min 5 it shows 5.
            numero->CargarValor(v.isNull() ? 0.0 : v.toDouble());
        }
    } else if (auto *linea = qobject_cast<QLineEdit *>(c)) {
        QString t;
        if (e.tipo == Tipo::Fecha && !v.isNull()) {
            const QDate f = FechaDeCelda(v);
            // A cell that is no valid date is shown as its raw text, so the user can see what it
            // holds.
            t = f.isValid() ? f.toString("dd/MM/yyyy") : v.toString();
        } else {
            t = v.toString();
        }
        // Setting an equal text would still move the cursor to the end and clear the undo history.
        if (linea->text() != t)
            linea->setText(t);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(c)) {
        const QString t = v.toString();
        if (memo->toPlainText() != t)
            memo->setPlainText(t);
    } else if (auto *casilla = qobject_cast<QCheckBox *>(c)) {
        casilla->setChecked(!v.isNull() && comoBandera(v));
    } else if (auto *giro = qobject_cast<QSpinBox *>(c)) {
        giro->setValue(v.toInt());
    } else if (auto *fecha = qobject_cast<QDateEdit *>(c)) {
        const QDate f = FechaDeCelda(v);
        // A date edit cannot be blank and ignores an invalid date, so its minimum date stands for
        // "none"; otherwise the previous row's date would remain.
        fecha->setDate(f.isValid() ? f : fecha->minimumDate());
    } else if (auto *lista = qobject_cast<QComboBox *>(c)) {
        // A text missing from the list gives index -1, which clears the selection; an editable
        // combo can still show it through its edit text.
        lista->setCurrentIndex(lista->findText(v.toString()));
        if (lista->isEditable())
            lista->setEditText(v.toString());
    }
    --m_cargando;
}

// ------------------------------------------------------------------ writing

QVariant EnlaceCampos::valorDeControl(const Enlace &e) const
{
    QWidget *c = e.control;
    if (auto *combo = qobject_cast<TDBTarvoLookupComboBox *>(c))
        return combo->KeyValue();
    if (auto *numero = qobject_cast<TEdicionNumerica *>(c)) {
        switch (e.tipo) {
        case Tipo::Importe:
            return numero->GetImporte().AVariant();
        case Tipo::Entero:
            // Halves go away from zero: 2.5 is written as 3 and -2.5 as -3.
            return qlonglong(std::llround(numero->GetValue()));
        default:
            return numero->GetValue();
        }
    }
    if (auto *linea = qobject_cast<QLineEdit *>(c)) {
        const QString t = linea->text();
        if (e.tipo == Tipo::Entero) {
            // Read as a pasted number is: "2.500", as a validator in Spanish
            // takes it, is 2500. A text that reads as none is kept as it is
            // for ConfirmarTodo to refuse.
            if (t.trimmed().isEmpty())
                return {};
            const std::optional<qint64> n = CampoEntero::LeerNumero(t.trimmed());
            return n ? QVariant(qlonglong(*n)) : QVariant(t);
        }
        if (e.tipo == Tipo::Fecha) {
            const QDate f = QDate::fromString(t.trimmed(), "dd/MM/yyyy");
            // An emptied date is written as null, and a text such as "31/02/2024" goes on as text
            // because it is no date.
            return t.trimmed().isEmpty() ? QVariant() : (f.isValid() ? QVariant(f) : QVariant(t));
        }
        return t;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(c))
        return memo->toPlainText();
    if (auto *casilla = qobject_cast<QCheckBox *>(c))
        return casilla->isChecked() ? 1 : 0;
    if (auto *giro = qobject_cast<QSpinBox *>(c))
        return giro->value();
    if (auto *fecha = qobject_cast<QDateEdit *>(c))
        return fecha->date();
    if (auto *lista = qobject_cast<QComboBox *>(c))
        return lista->currentText();
    return {};
}

bool EnlaceCampos::escribir(const Enlace &e)
{
    if (!e.control || !m_datos)
        return false;
    const QVariant nuevo = valorDeControl(e);
    if (hayFila() && m_datos->TieneCampo(e.campo) && iguales(nuevo, m_datos->Valor(e.campo), e.tipo))
        return true;
    if (!hayFila() && iguales(nuevo, QVariant(), e.tipo))
        return true; // a control emptied while there is no row: nothing to write
    // Set before SetValor because alCambiarValor checks it when the dataset announces the change.
    m_escribiendo = e.control;
    try {
        m_datos->SetValor(e.campo, nuevo);
    } catch (const ErrorVardelia &err) {
        // Nothing to write into (no current row, no such field): the control
        // goes back to what the dataset holds.
        m_escribiendo = nullptr;
        MostrarAdvertencia(err.Mensaje());
        cargar(e);
        return false;
    }
    m_escribiendo = nullptr;
    return true;
}

bool EnlaceCampos::ConfirmarTodo()
{
    // Every other control wrote its field when it changed; a numeric edit may
    // still hold a text it has not checked (the focus has not left it yet).
    // A line edit bound as a whole number may hold a text that reads as no
    // number it takes ("2.50"): refused beside it, naming it, before the
    // save would refuse it as the wrong type.
    for (const Enlace &e : m_enlaces) {
        auto *numero = qobject_cast<TEdicionNumerica *>(e.control);
        // Disabled and read-only edits are passed over, as the user could not correct them. The
        // first refusal ends the loop, so one message is shown at a time.
        if (numero && numero->isEnabled() && !numero->isReadOnly() && !numero->ValidarSalida())
            return false;
        if (!numero && e.tipo == Tipo::Entero && qobject_cast<QLineEdit *>(e.control)
            && !CampoEntero::Confirmar(e.control))
            return false;
    }
    return true;
}
