/*
 * Colours a plain-text editor by its focus, and supplies a length limit that works on any
 * QPlainTextEdit.
 */
#include "FrameWork/Componentes/TarvoMemo.h"

#include <QTextCursor>

#include "FrameWork/Componentes/ColoresCampos.h"

#include <QTextCursor>

TTarvoMemo::TTarvoMemo(QWidget *parent) : TTarvoMemo(true, parent) {}

TTarvoMemo::TTarvoMemo(bool pintarAlCrear, QWidget *parent) : QPlainTextEdit(parent)
{
    if (pintarAlCrear) {
        MarcarColorPropio(this);
        PintarCampo(this, ColorDeCampo::Reposo);
    }
}

void TTarvoMemo::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    PintarCampo(this, ColorDeCampo::Enfocado);
}

void TTarvoMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    PintarCampo(this, ColorDeCampo::Reposo);
}

void LimitarTexto(QPlainTextEdit *memo, int largo)
{
    // This check also ends the recursion when the function is called from textChanged, which
    // setPlainText below emits again.
    if (!memo || memo->toPlainText().size() <= largo)
        return;
    memo->setPlainText(memo->toPlainText().left(largo));
    // setPlainText sends the caret to the start, so it is put back at the end.
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
}
