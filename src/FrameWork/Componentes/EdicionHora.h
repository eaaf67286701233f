#pragma once
#include "FrameWork/Componentes/TecleoPorPartes.h"

#include <QLineEdit>
#include <QString>

// The time field of the forms (the hour of an event, of a cash movement, of
// a stay): "hh:mm", typed as a whole as the date field is.
//
// Typing digits replaces the time from its first digit on, wherever the
// caret is: the digits fill the hours and then the minutes ("1030"); ":",
// ".", "," and blanks end the hours ("9:30"; after two digits they are
// skipped, so "10:30" works too). While typing, the field shows what has
// been typed ("10:3_"). The time is taken when the fourth digit is typed, or
// with Enter, an arrow key, a click, a shortcut or when the focus leaves;
// minutes not typed are 00. Backspace and Delete erase the last digit typed
// (on a time not being typed, the whole time: taken empty, the field holds no
// time); Escape gives the time back. Any other character is refused with a beep and the reason beside the
// field. A pasted time is read the same way, whole.
//
// An impossible time (25:00, 10:75) is refused with a message and the field
// keeps the time it had. The text is the time as "hh:mm" (or what the window
// wrote into it); it changes only when a time is taken.
class TEdicionHora : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdicionHora(QWidget *parent = nullptr);

    // What the digits and separators typed give: the time "hh:mm", or the
    // message for an impossible one; both empty when nothing was typed.
    struct Lectura {
        QString hora;
        QString error;
    };
    static Lectura LeerTecleado(const QString &tecleado);

    // True while digits have been typed and not yet taken.
    bool Escribiendo() const { return m_sesion.Escribiendo(); }
    // Takes what has been typed: true when there was nothing to take or the
    // time was good (or erased); false, after the message, when it is
    // impossible (the field keeps its former time).
    bool ConfirmarEscritura();
    // Pastes `texto` as the user does: a time read whole, or refused with the
    // reason beside the field.
    void Pegar(const QString &texto);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool event(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    // Takes the time typed (see TecleoPorPartes::Sesion::Campo::tomar).
    QString tomar(const QString &tecleado);

    TecleoPorPartes::Sesion m_sesion;
};
