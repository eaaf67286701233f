#pragma once

class QWidget;

// The habits every window of the system shares for the mouse and the keys,
// kept by one filter over the whole application while any window of the
// system is alive (TFFormBase installs it with its first window):
//
//  - A value field (an amount or another numeric edit, a spin box, a date,
//    a time) has its whole text selected whichever way it is entered: a
//    click, Tab, Shift+Tab, the focus it has when its window opens or the
//    program gives it; so does the first click into it after that, and a
//    double-click anywhere on it. What the user types then replaces the
//    value; a second click places the caret. Coming back from a message, a
//    list or another window, the field keeps its caret.
//  - A paste into a whole-number field (a spin box, a line edit for whole
//    numbers), by Ctrl+V, Shift+Insert, the right button's "Pegar" or the
//    middle button, is read as the field's number and replaces the part
//    selected or the whole value (CampoEntero).
//  - The mouse wheel changes a spin box, a drop-down list or an amount only
//    while it has the focus: over one that does not, the wheel scrolls what
//    holds it (the page), and such a field never takes the focus from the
//    wheel. Over the focused grid or value field the wheel acts as the arrow
//    keys (TFFormBase::ApplicationEvents1Message: a grid's row moves).
//  - Tab and Shift+Tab leave a memo for the next or the previous field;
//    Ctrl+Tab types a tab into it.
//  - Enter on a focused button presses it, as Space does.
//  - Esc belongs first to an open drop-down list, calendar or menu and to an
//    editor open in a grid: it closes them, and no short cut of the window
//    (its Esc to close) runs.
namespace ReglasDeEntrada {
// Counted: the filter goes with the last Quitar.
void Instalar();
void Quitar();

// A field whose text is selected whole on entry: an amount or another
// numeric edit (a numeric key filter), a spin box, a date, a time.
bool EsCampoNumerico(const QWidget *control);
// A field the wheel changes only while it has the focus: the numeric fields
// and the drop-down lists.
bool EsCampoDeRueda(const QWidget *control);
}
