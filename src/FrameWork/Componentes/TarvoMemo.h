#pragma once
#include <QPlainTextEdit>

// The memo of the forms: focused grey while it has the focus, resting grey
// otherwise (it starts resting grey).
class TTarvoMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TTarvoMemo(QWidget *parent = nullptr);

protected:
    // `pintarAlCrear` false leaves the platform's colour until the first focus.
    TTarvoMemo(bool pintarAlCrear, QWidget *parent);
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

// Keeps a memo's text to at most `largo` characters: what goes past the limit
// (typed or pasted) is cut off and the caret stays at the end.
void LimitarTexto(QPlainTextEdit *memo, int largo);
