#pragma once
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosShell.h"
#include "plataforma/Conexion.h"
#include "plataforma/Secretos.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/windows/LoginUsuario.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QUrl>
#include <memory>

// Helpers shared by the shell's tests.
namespace ApoyoShell {

// Records every message's text instead of showing it; questions get
// `respuesta`. The addresses are recorded by DireccionesGrabadas
// (apoyo/ServiciosGrabados.h).
class MensajesEnLista : public ServicioMensajes
{
public:
    explicit MensajesEnLista(QStringList *destino, int respuesta = No) : m_destino(destino), m_respuesta(respuesta) {}
    int Mostrar(Tipo tipo, const QString &texto, const QString &) override
    {
        m_destino->append(texto);
        return tipo == Tipo::Pregunta ? m_respuesta : Aceptar;
    }

private:
    QStringList *m_destino;
    int m_respuesta;
};

// The login window, when the main window shows it, logs in with the alias and
// password as a user types them.
inline void EngancharLogin(const QString &alias, const QString &clave)
{
    Modal::Enganchar("TFLoginUsuario", [alias, clave](QDialog &d) {
        auto &v = static_cast<TFLoginUsuario &>(d);
        v.MEUsuario->setText(alias);
        v.MEPassword->setText(clave);
        v.ALoguearseExecute();
        return d.result();
    });
}

// A menu bar built from a tree, each action named as its item.
inline void Construir(QWidget *padre, const QList<NodoMenu> &nodos)
{
    for (const NodoMenu &n : nodos) {
        if (n.separador) {
            if (auto *m = qobject_cast<QMenu *>(padre))
                m->addSeparator()->setObjectName(n.nombre);
            continue;
        }
        if (!n.hijos.isEmpty()) {
            auto *sub = new QMenu(n.caption, padre);
            sub->menuAction()->setObjectName(n.nombre);
            if (auto *b = qobject_cast<QMenuBar *>(padre))
                b->addMenu(sub);
            else
                qobject_cast<QMenu *>(padre)->addMenu(sub);
            Construir(sub, n.hijos);
        } else {
            auto *a = new QAction(n.caption, padre);
            a->setObjectName(n.nombre);
            padre->addAction(a);
        }
    }
}

// The action of a menu (walked recursively) by name; nullptr when missing.
inline QAction *Buscar(QWidget *menu, const QString &nombre)
{
    for (QAction *a : menu->actions()) {
        if (a->objectName() == nombre)
            return a;
        if (a->menu())
            if (QAction *h = Buscar(a->menu(), nombre))
                return h;
    }
    return nullptr;
}

}
