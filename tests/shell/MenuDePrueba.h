#pragma once
// The main window with a user of the fixture's agency logged in, for tests
// that walk a path as a user would: an entry of the menu opens the window,
// the start screen loads as it does after the login.
#include "apoyo/ServiciosGrabados.h"
#include "shell/DatosShell.h"

#include "FrameWork/functions/Funciones_FrameWork.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Conexion.h"
#include "plataforma/Ini.h"
#include "plataforma/Reloj.h"
#include "plataforma/ui/ServiciosUI.h"
#include "shell/domain/CatalogoMenu.h"
#include "shell/engine/EsquemaDelPrograma.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/windows/PantallaInicial.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <memory>

// `Base` is a database fixture with the agency in `idEmpresa` (the template
// agency of BaseProyectoBD and the fixtures built on it).
template <class Base>
class ConMenu : public ConServiciosGrabados<Base>
{
protected:
    void SetUp() override
    {
        ConServiciosGrabados<Base>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped())
            return;
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        TFModuleMain::SetConsultaShift([] { return false; });
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(this->Perfil(), BaseDePrueba::UsuarioPg());
        DM = dm.get();
        // The start screen's loader opens its own connection with the
        // program's database account.
        EscribirIniInstalacion("Instalacion", "UsuarioBase", BaseDePrueba::UsuarioPg());
        Modal::Enganchar("TFLoginUsuario", [this](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            if (aliasLogin.isEmpty())
                return int(QDialog::Rejected);
            v.MEUsuario->setText(aliasLogin);
            v.MEPassword->setText(QStringLiteral("clave123"));
            v.ALoguearseExecute();
            return d.result();
        });
    }
    void TearDown() override
    {
        menu.reset();
        Modal::DesengancharTodo();
        SoloLectura = false;
        TFModuleMain::SetConsultaShift({});
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        ConServiciosGrabados<Base>::TearDown();
    }

    // A user of the agency (group 1 sees the whole menu) whose password is
    // "clave123".
    int Usuario(const QString &alias, const QString &nombre, int idGrupo = 1)
    {
        return ApoyoShell::CrearUsuario(this->con(), this->idEmpresa, alias, QStringLiteral("clave123"), idGrupo,
                                        QStringLiteral("A"), nombre);
    }
    // The main window, `alias` logged in.
    void Iniciar(const QString &alias)
    {
        aliasLogin = alias;
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
        menu->resize(1200, 800);
        // Shown, as after the login: its document windows are shown as they
        // open, and the start screen loads.
        menu->show();
        QCoreApplication::processEvents();
    }
    // Triggers a menu entry by its item name; the document window it opened
    // (the one in front, which may have taken the place of the one there
    // before), when it opened one.
    QWidget *Elegir(const char *entrada)
    {
        QAction *a = menu->Accion(QString::fromLatin1(entrada));
        EXPECT_NE(a, nullptr) << entrada;
        if (!a)
            return nullptr;
        QList<QWidget *> antes;
        for (QMdiSubWindow *v : menu->VentanasAbiertas())
            antes << v->widget();
        a->trigger();
        QCoreApplication::processEvents();
        const auto abiertas = menu->VentanasAbiertas();
        if (abiertas.isEmpty() || antes.contains(abiertas.last()->widget()))
            return nullptr;
        return abiertas.last()->widget();
    }
    template <class T>
    T *ElegirVentana(const char *entrada)
    {
        return qobject_cast<T *>(Elegir(entrada));
    }
    // The main window becomes active, as after the login: the start screen
    // loads; waits for its counters.
    TFPantallaInicial *Activar()
    {
        auto *inicio = menu->findChild<TFPantallaInicial *>();
        EXPECT_NE(inicio, nullptr);
        if (!inicio)
            return nullptr;
        QSignalSpy aplicados(inicio, &TFPantallaInicial::DatosAplicados);
        QEvent activacion(QEvent::WindowActivate);
        QCoreApplication::sendEvent(menu.get(), &activacion);
        QCoreApplication::processEvents();
        inicio->EsperarCargas();
        QCoreApplication::processEvents();
        EXPECT_GE(aplicados.size(), 1) << "la pantalla inicial no recibió sus contadores";
        return inicio;
    }

    // The catalogue as a program without the entry `nombre` wrote it.
    static QList<NodoMenu> CatalogoSin(QList<NodoMenu> nodos, const QString &nombre)
    {
        for (int i = int(nodos.size()) - 1; i >= 0; --i) {
            if (nodos[i].nombre == nombre)
                nodos.removeAt(i);
            else
                nodos[i].hijos = CatalogoSin(nodos[i].hijos, nombre);
        }
        return nodos;
    }
    // Runs again, in a transaction, the migration whose name contains `parte`.
    void AplicarMigracion(const QString &parte)
    {
        for (const Migraciones::Migracion &m : Migraciones::Disponibles())
            if (m.nombre.contains(parte)) {
                Transaccion t(this->con());
                this->con().EjecutarGuion(
                    Migraciones::Traducir(m.texto, this->con().MotorActual() == Motor::PostgreSQL));
                t.Confirmar();
                return;
            }
        ADD_FAILURE() << "no está la migración " << parte.toStdString();
    }
    // The menu that holds an action.
    static QString MenuDe(QAction *a)
    {
        for (QObject *o : a->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                return m->title();
        return {};
    }

    // The texts of the messages shown so far.
    QStringList Textos() const
    {
        QStringList r;
        for (const MensajeGrabado &m : this->mensajes)
            r << m.texto;
        return r;
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    QString aliasLogin;
};
