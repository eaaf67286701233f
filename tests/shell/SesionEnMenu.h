#pragma once
// The program's main window with a user logged in, for tests that walk the
// menu as a user does.
#include "apoyo/BaseDePrueba.h"
#include "shell/DatosShell.h"

#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

// The main window on the test's database, logged in as a new user of group 1
// (every right) of `idEmpresa`, maximised on the test screen as the program
// opens it. The login window's hook is its own; other hooks are the test's.
class SesionEnMenu
{
public:
    SesionEnMenu(const PerfilConexion &perfil, Conexion &c, int idEmpresa)
    {
        ApoyoShell::CrearUsuario(c, idEmpresa, QStringLiteral("operador@prueba.com.ar"), QStringLiteral("clave123"),
                                 1, QStringLiteral("A"), QStringLiteral("Operador"));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        m_dm = std::make_unique<TDM>();
        m_dm->DBTarvo.Abrir(perfil, BaseDePrueba::UsuarioPg());
        DM = m_dm.get();
        Modal::Enganchar(QStringLiteral("TFLoginUsuario"), [](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            v.MEUsuario->setText(QStringLiteral("operador@prueba.com.ar"));
            v.MEPassword->setText(QStringLiteral("clave123"));
            v.ALoguearseExecute();
            return d.result();
        });
        m_menu = std::make_unique<TFMenu>();
        m_iniciada = m_menu->Iniciar();
        Modal::Desenganchar(QStringLiteral("TFLoginUsuario"));
        m_menu->showMaximized();
        QCoreApplication::processEvents();
    }
    ~SesionEnMenu()
    {
        m_menu.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        m_dm.reset();
    }
    SesionEnMenu(const SesionEnMenu &) = delete;
    SesionEnMenu &operator=(const SesionEnMenu &) = delete;

    bool Iniciada() const { return m_iniciada; }
    TFMenu &Menu() { return *m_menu; }

    // Chooses a menu entry by its item name; the document window it opened
    // (nullptr when it opened none).
    QWidget *Elegir(const QString &entrada)
    {
        QAction *a = m_menu->Accion(entrada);
        EXPECT_NE(a, nullptr) << entrada.toStdString();
        if (!a)
            return nullptr;
        const QList<QMdiSubWindow *> antes = m_menu->VentanasAbiertas();
        a->trigger();
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> abiertas = m_menu->VentanasAbiertas();
        if (abiertas.isEmpty() || antes.contains(abiertas.last()))
            return nullptr;
        return abiertas.last()->widget();
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TFMenu> m_menu;
    bool m_iniciada = false;
};
