#pragma once
#include "FrameWork/Componentes/TecleoPorPartes.h"

#include <QDate>
#include <QDateEdit>
#include <QString>

// The date field every window uses: a QDateEdit shown as dd/MM/yyyy with its
// calendar pop-up, where the date is also typed as a whole.
//
// Typing digits replaces the date from its first digit on, whatever section
// the cursor is in: the digits fill the day, the month and the year in that
// order ("01112026"); "/", "-", "." and blanks end the section being typed
// ("1/11/2026"; after a full section they are skipped, so "01/11/2026" works
// too). While typing, the field shows what has been typed ("01/1_/____").
// The date is taken when the year's fourth digit is typed, or with Enter, an
// arrow key, a click, a shortcut or when the focus leaves: a month or year not
// typed is the one the field showed, a two-digit year is taken in the century
// that leaves it at most twenty years ahead of today. Backspace erases the
// last digit typed (on a date not being typed it starts an empty one); Escape
// gives the date back. Any other character is refused with a beep and the
// reason beside the field.
//
// An impossible date (31/02/2026, month 13, a date outside the field's range)
// is refused with a message and the field keeps the date it had.
//
// A pasted date (Ctrl+V, Shift+Insert, the menu's "Pegar", the middle button)
// is read the same way, whole, whatever part of the field was selected or
// wherever the caret was: a text that is not a date is refused with the
// reason beside the field, an impossible one with the message.
//
// Tab and Shift+Tab leave the field for the next or the previous one, as in
// every other field: the day, the month and the year are reached by typing,
// by "/" or by the arrow keys, never by Tab.
class TEdicionFecha : public QDateEdit
{
    Q_OBJECT
public:
    explicit TEdicionFecha(QWidget *parent = nullptr);
    explicit TEdicionFecha(const QDate &fecha, QWidget *parent = nullptr);

    // What the digits and separators typed so far give, given the date shown
    // when typing started (for the month and year not typed) and today (for
    // two-digit years). `error` is the message for an impossible date; an
    // empty `tecleado` gives an invalid date without error (nothing typed).
    struct Lectura {
        QDate fecha;
        QString error;
    };
    static Lectura LeerTecleado(const QString &tecleado, const QDate &referencia, const QDate &hoy,
                                const QDate &minimo = QDate(100, 1, 1), const QDate &maximo = QDate(9999, 12, 31));

    // True while digits have been typed and not yet taken.
    bool Escribiendo() const { return m_sesion.Escribiendo(); }
    // What has been typed and not yet taken (digits and separators).
    QString Tecleado() const { return m_sesion.Tecleado(); }
    // Takes what has been typed: true when there was nothing to take or the
    // date was good (it is then the field's date); false, after the message,
    // when the date is impossible (the field keeps its former date).
    bool ConfirmarEscritura();
    // Pastes `texto` as the user does (see above).
    void Pegar(const QString &texto);

    // Wide enough for the whole date and the calendar's arrow, whatever the
    // buttons and frame the window chose.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    bool event(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    void reponerTexto();
    // Takes the date typed (see TecleoPorPartes::Sesion::Campo::tomar).
    QString tomar(const QString &tecleado);

    TecleoPorPartes::Sesion m_sesion;
};
