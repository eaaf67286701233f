#pragma once
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <span>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// A value typed as a whole into a field made of parts (the day, the month and
// the year of a date; the hours and the minutes of a time). The digits fill
// the parts in order; a part ends when it is full or with a separator typed
// after at least one of its digits. What has been typed is kept as its digits
// and, for each part ended early, a '/'.
namespace TecleoPorPartes {

struct Partes {
    std::array<QString, 3> parte;
    int actual = 0; // the part the next digit goes to
};

// The parts of what was typed, given the length of each part (at most three).
Partes Partir(const QString &tecleado, std::span<const int> largos);

// What the field shows while typing: each part padded with '_' to its length
// (a part ended early shows its leading zero), joined by `separador`;
// `cursor` gets where the next digit goes.
QString Mostrar(const Partes &p, std::span<const int> largos, QChar separador, int *cursor);

// The parts typed, as the user would write them ("31/02/2026", "25:70").
QString Escrito(const Partes &p, std::span<const int> largos, QChar separador);

// A single digit; a character that ends a part ("/", "-", ".", "," or a
// blank).
bool EsDigito(const QString &texto);
bool EsSeparador(const QString &texto);
// A key that only modifies the next one (Shift, Ctrl, Alt, AltGr, Meta): on
// most keyboards "/" and ":" come after Shift pressed alone.
bool EsModificador(int tecla);

// The typing of one field, from its first digit until the value is taken:
// the first digit typed (wherever the caret is) starts it, with an empty
// value; what has been typed shows in the field's line edit; the value is
// taken when the last part is full, or with Enter, another key, a click
// anywhere (a toolbar's button takes no focus), a shortcut or when the focus
// leaves. Backspace and Delete erase the last digit (and start an empty
// value when not typing); Escape gives the value back; a letter or a sign is
// refused with the field's reason beside it. Signals of the line edit are
// held while typing: the field's value changes only when it is taken.
class Sesion : public QObject
{
public:
    struct Campo {
        QWidget *campo = nullptr;   // the field: focus and messages
        QLineEdit *linea = nullptr; // where its text shows
        std::span<const int> largos;
        QChar separador;                            // shown between the parts
        std::function<bool(const QString &)> corta; // a character that ends a part
        QString motivo;                             // said of a letter or a sign
        // Takes what was typed (the field's text is back to its value):
        // the message of an impossible value, empty when it was taken.
        std::function<QString(const QString &tecleado)> tomar;
    };
    explicit Sesion(Campo campo);
    ~Sesion() override;

    bool Escribiendo() const { return m_escribiendo; }
    QString Tecleado() const { return m_tecleado; }

    // A key of the field: true when the session took it (the field stops
    // there); false when the field handles it as usual (the value typed, if
    // any, has been taken first).
    bool Tecla(QKeyEvent *e);
    // A shortcut's key while typing: the keys typing uses are not shortcuts
    // (true: taken); any other takes the value first.
    bool Atajo(QKeyEvent *e);
    // Takes what was typed; false, after the message, when it is impossible
    // (the field keeps its value). With `diferirAviso` the message shows once
    // the current event (a focus change, a click) is over.
    bool Confirmar(bool diferirAviso);
    // The focus left the field: another window (a message, a calendar)
    // does not end the typing.
    void Salida(const QFocusEvent *e);
    // Ends the typing without taking it: the value shows again.
    void Terminar();
    // A text pasted into the field: typed whole, or refused with the reason.
    void Pegar(const QString &texto);

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void empezar();
    bool agregar(const QString &tecla); // true when the last part is full
    void mostrar();
    void seleccionarTodo();

    Campo m_campo;
    bool m_escribiendo = false;
    QString m_tecleado;
    QString m_textoAnterior; // the line's text when typing started
};

} // namespace TecleoPorPartes
