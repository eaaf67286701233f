#include "FrameWork/Componentes/PegadoEnCampo.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace PegadoEnCampo {

bool Tecla(QKeyEvent *e, const Pegar &pegar)
{
    if (!e->matches(QKeySequence::Paste))
        return false;
    pegar(QGuiApplication::clipboard()->text());
    e->accept();
    return true;
}

void Menu(QLineEdit *campo, QContextMenuEvent *e, const Pegar &pegar)
{
    QMenu *menu = campo->createStandardContextMenu();
    if (!menu)
        return;
    if (auto *accion = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        QObject::disconnect(accion, &QAction::triggered, campo, &QLineEdit::paste);
        QObject::connect(accion, &QAction::triggered, campo,
                         [pegar] { pegar(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

bool BotonMedio(QLineEdit *campo, QMouseEvent *e, const Pegar &pegar)
{
    QClipboard *portapapeles = QGuiApplication::clipboard();
    if (e->button() != Qt::MiddleButton || campo->isReadOnly() || !portapapeles->supportsSelection())
        return false;
    campo->deselect();
    pegar(portapapeles->text(QClipboard::Selection));
    e->accept();
    return true;
}

} // namespace PegadoEnCampo
