/*
 * Routes the three ways of pasting into a line edit (key, context menu, middle button) to a
 * function given by the caller, which gets the raw text and decides what to do with it. The key
 * and the menu read the clipboard; the middle button reads the selection through a replaceable
 * reader kept in one static that the whole program shares. Tecla and BotonMedio return false,
 * leaving the event as it was, when there is nothing for them to paste.
 */
#include "FrameWork/Componentes/PegadoEnCampo.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace PegadoEnCampo {

namespace {

LeerSeleccion &lecturaDeSeleccion()
{
    static LeerSeleccion leer;
    return leer;
}

std::optional<QString> seleccionDelSistema()
{
    // A reader set by FijarLecturaDeSeleccion wins over the window system. An empty function tests
    // false here, which is how passing one restores the clipboard's own selection.
    if (const LeerSeleccion &leer = lecturaDeSeleccion())
        return leer();
    QClipboard *portapapeles = QGuiApplication::clipboard();
    if (!portapapeles->supportsSelection())
        return std::nullopt;
    return portapapeles->text(QClipboard::Selection);
}

// The "Pegar" of a line edit's standard menu. Qt names it "edit-paste" in
// some versions and not in others; its text is Qt's own either way.
bool esAccionDePegar(const QAction *accion)
{
    if (accion->objectName() == QLatin1String("edit-paste"))
        return true;
    // Qt may append the shortcut after a tab, so "&Paste\tCtrl+V" is compared as "&Paste". The tr
    // of QLineEdit looks the word up in the same context as the standard menu, so it matches under
    // a translation too.
    return !accion->isSeparator() && accion->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

} // namespace

bool Tecla(QKeyEvent *e, const Pegar &pegar)
{
    if (!e->matches(QKeySequence::Paste))
        return false;
    pegar(QGuiApplication::clipboard()->text());
    e->accept();
    return true;
}

QMenu *MenuCon(QLineEdit *linea, const Pegar &pegar)
{
    QMenu *menu = linea->createStandardContextMenu();
    if (!menu)
        return nullptr;
    // Replaced rather than disconnected: how Qt connects its own action to
    // the plain insert differs between its versions.
    for (QAction *original : menu->actions()) {
        if (!esAccionDePegar(original))
            continue;
        auto *accion = new QAction(original->icon(), original->text(), menu);
        accion->setObjectName(QStringLiteral("edit-paste"));
        accion->setEnabled(original->isEnabled());
        // The clipboard is read when the action fires, not when the menu is built. `pegar` is
        // captured by value because the menu can outlive the caller's reference.
        QObject::connect(accion, &QAction::triggered, linea,
                         [pegar] { pegar(QGuiApplication::clipboard()->text()); });
        // Inserted before the original is removed, so that the new action takes its exact place in
        // the menu.
        menu->insertAction(original, accion);
        menu->removeAction(original);
        break;
    }
    return menu;
}

void Menu(QLineEdit *campo, QContextMenuEvent *e, const Pegar &pegar)
{
    QMenu *menu = MenuCon(campo, pegar);
    if (!menu)
        return;
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    e->accept();
}

void MenuDeGiro(QWidget *giro, QLineEdit *linea, QContextMenuEvent *e, const Pegar &pegar, bool subir, bool bajar,
                const std::function<void(int)> &paso)
{
    QMenu *menu = MenuCon(linea, pegar);
    if (!menu)
        return;
    menu->addSeparator();
    QAction *arriba = menu->addAction(QAbstractSpinBox::tr("&Step up"), giro, [paso] { paso(1); });
    arriba->setEnabled(subir);
    QAction *abajo = menu->addAction(QAbstractSpinBox::tr("Step &down"), giro, [paso] { paso(-1); });
    abajo->setEnabled(bajar);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->reason() == QContextMenuEvent::Mouse
                    ? e->globalPos()
                    : giro->mapToGlobal(QPoint(giro->width() / 2, giro->height() / 2)));
    e->accept();
}

bool BotonMedio(QLineEdit *campo, QMouseEvent *e, const Pegar &pegar)
{
    if (e->button() != Qt::MiddleButton || campo->isReadOnly())
        return false;
    const std::optional<QString> texto = seleccionDelSistema();
    if (!texto)
        return false;
    campo->deselect();
    pegar(*texto);
    e->accept();
    return true;
}

void FijarLecturaDeSeleccion(LeerSeleccion leer)
{
    lecturaDeSeleccion() = std::move(leer);
}

} // namespace PegadoEnCampo
