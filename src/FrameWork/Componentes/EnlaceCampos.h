#pragma once
#include "plataforma/Dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QWidget;

// Binds edit controls to the fields of a dataset's current row: every control
// shows its field when the current row changes or the rows are reloaded or
// restored (CancelarEdicion), and writes its field back as soon as the user
// changes it (the dataset goes into edit state then). Values loaded into the
// controls are never written back by themselves. ConfirmarTodo, called before
// a window accepts, checks the numeric edits. A line edit bound as a whole
// number (Tipo::Entero) writes its text read as a pasted number is ("2.500"
// is 2500).
//
// Controls: TDBTarvoEdit, TDBTarvoMemo, TDBTarvoLookupComboBox (the key),
// the numeric edits (TTarvoFloatEdit, TFloatEdit), and the plain QLineEdit,
// QPlainTextEdit, QCheckBox (flags 0/1), QSpinBox, QDateEdit and QComboBox
// (its text).
class EnlaceCampos : public QObject
{
    Q_OBJECT
public:
    // How a field's value is held in the control.
    enum class Tipo {
        Automatico, // by the control: text, key, check box flag, number, date
        Texto,
        Entero,
        Real,       // a numeric edit's Value
        Importe,    // a money column (amount × 10 000) in a numeric edit
        Fecha,
        Bandera,    // 0 / 1
        Clave       // a look-up combo's key
    };

    explicit EnlaceCampos(Dataset *datos = nullptr, QObject *parent = nullptr);

    void SetDataset(Dataset *datos);
    Dataset *Datos() const { return m_datos; }

    // Binds the control to the field and shows the current row's value.
    // Throws ErrorVardelia for a control it cannot bind.
    void Enlazar(QWidget *control, const QString &campo, Tipo tipo = Tipo::Automatico);
    void Desenlazar(QWidget *control);
    QString CampoDe(const QWidget *control) const;

    // Shows the current row's values in every control.
    void Cargar();
    // Called before a window accepts. Every control writes its field as soon
    // as it changes; what may still be pending is a numeric edit's text that
    // has not been checked because the focus has not left it. Each numeric
    // edit is checked: a refused text shows its message, keeps the focus there
    // and gives false; good texts are written. So is each line edit bound as
    // a whole number (CampoEntero::Confirmar): "2.500" is written as 2500,
    // a text that reads as no number it takes is said beside it, naming it.
    bool ConfirmarTodo();

private:
    struct Enlace {
        QPointer<QWidget> control;
        QString campo;
        Tipo tipo = Tipo::Automatico;
    };

    void conectarDataset();
    void conectarControl(Enlace &e);
    void cargar(const Enlace &e);
    bool escribir(const Enlace &e);
    QVariant valorDeControl(const Enlace &e) const;
    Enlace *buscar(const QWidget *control);
    bool hayFila() const;
    void alCambiarValor(int fila, const QString &campo);

    QPointer<Dataset> m_datos;
    QList<QMetaObject::Connection> m_conexiones;
    QList<Enlace> m_enlaces;
    int m_cargando = 0;
    const QWidget *m_escribiendo = nullptr;
};
