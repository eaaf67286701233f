#pragma once
#include <QString>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

// The ways a line edit pastes (Ctrl+V and Shift+Insert, the menu's "Pegar",
// the middle button's paste of the text selected elsewhere), led to a
// field's own reading of what is pasted instead of the edit's plain insert.
namespace PegadoEnCampo {

using Pegar = std::function<void(const QString &)>;

// True when the key pastes: `pegar` got the clipboard's text.
bool Tecla(QKeyEvent *e, const Pegar &pegar);
// Shows the edit's menu, whose "Pegar" hands the clipboard's text to `pegar`.
void Menu(QLineEdit *campo, QContextMenuEvent *e, const Pegar &pegar);
// True when the release of the middle button pasted: `pegar` got the text
// selected elsewhere, at the caret the press placed.
bool BotonMedio(QLineEdit *campo, QMouseEvent *e, const Pegar &pegar);

} // namespace PegadoEnCampo
