#pragma once
#include <QString>

#include <functional>
#include <optional>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;

// The ways a value field pastes (Ctrl+V and Shift+Insert, the menu's
// "Pegar", the middle button's paste of the text selected elsewhere), led to
// the field's own reading of what is pasted instead of the edit's plain
// insert: a paste never joins figures with what the field holds, and one the
// field cannot read is refused with a word, however it came in.
namespace PegadoEnCampo {

using Pegar = std::function<void(const QString &)>;

// True when the key pastes: `pegar` got the clipboard's text.
bool Tecla(QKeyEvent *e, const Pegar &pegar);

// The standard menu of `linea` with its "Pegar" handing the clipboard's text
// to `pegar` (the caller owns it).
QMenu *MenuCon(QLineEdit *linea, const Pegar &pegar);
// Opens that menu where the event says (it goes once closed).
void Menu(QLineEdit *campo, QContextMenuEvent *e, const Pegar &pegar);

// The menu of a spin box (a date, a whole number) whose text `linea` shows:
// MenuCon, then the spin box's "Step up" and "Step down" calling `paso` with
// 1 and -1, enabled as `subir` and `bajar` say. It opens where the event
// says (from the keyboard, at the middle of `giro`) and goes once closed.
void MenuDeGiro(QWidget *giro, QLineEdit *linea, QContextMenuEvent *e, const Pegar &pegar, bool subir, bool bajar,
                const std::function<void(int)> &paso);

// True when the release of the middle button pasted: `pegar` got the text
// selected elsewhere. The press placed the caret and left nothing selected,
// so the field reads it as its whole value.
bool BotonMedio(QLineEdit *campo, QMouseEvent *e, const Pegar &pegar);

// Where the middle button takes its text: the window system's selection
// (X11's PRIMARY), none where it keeps none. Tests on a platform without one
// give their own; an empty function brings back the window system's.
using LeerSeleccion = std::function<std::optional<QString>()>;
void FijarLecturaDeSeleccion(LeerSeleccion leer);

} // namespace PegadoEnCampo
