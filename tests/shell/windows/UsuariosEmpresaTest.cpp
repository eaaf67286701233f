#include "apoyo/BaseDePrueba.h"
#include "shell/ApoyoShell.h"

#include "FrameWork/functions/AccesoDatos.h"
#include "FrameWork/functions/Derechos.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"
#include "FrameWork/sesion/VarGlobales_Proyecto.h"
#include "plataforma/Dataset.h"
#include "shell/engine/AccesoAlSistema.h"
#include "shell/engine/Cuentas.h"
#include "shell/kit/ModuloDatos.h"
#include "shell/windows/CambioClave.h"
#include "shell/windows/DMLogin.h"
#include "shell/windows/LoginUsuario.h"
#include "shell/windows/Menu.h"
#include "shell/windows/PermisosDeGrupos.h"
#include "shell/windows/UsuariosDeEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using namespace ApoyoShell;

namespace {

// A fresh install: the first start's agency and administrator, then the
// program's main window with its login, as a user goes through them.
class UsuariosVentanaBD : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes, ServicioMensajes::Si));
        TFLoginUsuario::SetArgumentosPrograma({});
        TFModuleMain::ReiniciarTerminacion();
        dm = std::make_unique<TDM>();
        dm->DBTarvo.Abrir(Perfil(), UsuarioPg());
        DM = dm.get();
        const PrimerInicio::Creados c =
            PrimerInicio::Crear(con(), {"Inmobiliaria Sur", "Ana", "ana@sur.com.ar", "clave123", "clave123"});
        sur = c.idEmpresa;
        ana = c.idUsuario;
        Modal::Enganchar("TFLoginUsuario", [this](QDialog &d) {
            auto &v = static_cast<TFLoginUsuario &>(d);
            v.MEUsuario->setText(alias);
            v.MEPassword->setText(clave);
            v.ALoguearseExecute();
            return d.result();
        });
    }
    void TearDown() override
    {
        menu.reset();
        Modal::DesengancharTodo();
        TFModuleMain::ReiniciarTerminacion();
        DM = nullptr;
        dm.reset();
        BaseDePrueba::TearDown();
    }
    // The main window after the login of the user.
    void entrar(const QString &a, const QString &c)
    {
        alias = a;
        clave = c;
        menu.reset();
        menu = std::make_unique<TFMenu>();
        ASSERT_TRUE(menu->Iniciar());
    }
    // The login window alone; true when the user got in.
    bool ingresar(const QString &a, const QString &c)
    {
        TFLoginUsuario login(nullptr, &dm->DBTarvo);
        login.MEUsuario->setText(a);
        login.MEPassword->setText(c);
        login.ALoguearseExecute();
        return login.result() == QDialog::Accepted;
    }
    bool visible(const QString &nombre)
    {
        QAction *a = menu->Accion(nombre);
        EXPECT_NE(a, nullptr) << nombre.toStdString();
        return a && a->isVisible();
    }
    // "Listado de usuarios del sistema" from the menu.
    TFUsuariosDeEmpresa *listaDeUsuarios()
    {
        menu->Accion("Listadodeusuariosdelsistema1")->trigger();
        for (QMdiSubWindow *v : menu->VentanasAbiertas())
            if (auto *l = qobject_cast<TFUsuariosDeEmpresa *>(v->widget()))
                return l;
        return nullptr;
    }
    // "Agregar usuario" of the list, typing the dialog's fields.
    void agregarUsuario(TFUsuariosDeEmpresa *lista, const QString &nombre, const QString &email, int grupo,
                        const QString &c, bool temporal = false)
    {
        Modal::Enganchar("TFUsuarioNuevo", [=](QDialog &d) {
            auto &n = static_cast<TFUsuarioNuevo &>(d);
            n.ENombre->setText(nombre);
            n.EEmail->setText(email);
            n.CBPerfil->setCurrentIndex(n.CBPerfil->findData(grupo));
            n.CBClaveTemporal->setChecked(temporal);
            n.EClave->setText(c);
            n.EConfirmacion->setText(c);
            n.AAceptarExecute();
            return d.result();
        });
        lista->AAgregarUsuario->trigger();
    }
    int idDe(const QString &email)
    {
        return con().Escalar("SELECT idUsuario FROM Usuarios WHERE Alias = :a", {{"a", email}}).toInt();
    }

    std::unique_ptr<TDM> dm;
    std::unique_ptr<TFMenu> menu;
    QStringList mensajes;
    QString alias, clave;
    int sur = 0, ana = 0;
};

}

// The administrator adds a cashier, lets the cashiers' profile see the
// contract list, and the cashier logs in to the same agency seeing only that.
TEST_F(UsuariosVentanaBD, SegundoUsuarioEntraYVeSoloElMenuDeSuPerfil)
{
    entrar("ana@sur.com.ar", "clave123");
    TFUsuariosDeEmpresa *lista = listaDeUsuarios();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->AAgregarUsuario->isEnabled());
    agregarUsuario(lista, "Juan Ruiz", "juan@sur.com.ar", Derechos::GrupoCaja, "clave456");
    // The cashiers' profile shows nothing of the agency yet: the administrator is told where to choose it.
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_TRUE(mensajes.last().startsWith("Se agregó el usuario juan@sur.com.ar.\n\nEl perfil \"Operador de caja\""))
        << mensajes.join(" | ").toStdString();
    EXPECT_TRUE(mensajes.last().contains("\"Perfiles y permisos\"")) << mensajes.last().toStdString();
    EXPECT_TRUE(lista->qInforme->Localizar("Alias", "juan@sur.com.ar"));
    EXPECT_EQ(LeerTexto(lista->qInforme->Valor("grupo")), "Operador de caja");

    Modal::Enganchar("TFPermisosDeGrupos", [](QDialog &d) {
        auto &p = static_cast<TFPermisosDeGrupos &>(d);
        EXPECT_TRUE(p.ElegirGrupo(Derechos::GrupoCaja));
        for (int i = 0; i < p.TMenu->topLevelItemCount(); ++i)
            p.TMenu->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        p.ItemDelMenu("ListadodeAlquileres1")->setCheckState(0, Qt::Checked);
        p.ItemDelMenu("AgendadeEventos1")->setCheckState(0, Qt::Checked);
        p.CBDerechos.value("permiteBaja")->setChecked(true);
        p.AAceptarExecute();
        EXPECT_FALSE(p.HayCambios());
        return int(QDialog::Rejected);
    });
    lista->APermisos->trigger();

    entrar("juan@sur.com.ar", "clave456");
    EXPECT_EQ(UsuarioActual.idEmpresa, sur);
    EXPECT_EQ(UsuarioActual.idGrupo, Derechos::GrupoCaja);
    EXPECT_TRUE(UsuarioActual.permiteBaja);
    EXPECT_EQ(menu->PanelUsuario->text(), "Usuario: Juan Ruiz");
    // The session's own entries are there whatever the profile shows.
    for (const char *n : {"Alquileres2", "ListadodeAlquileres1", "tiles1", "AgendadeEventos1", "Datosgenerales1",
                          "CambiarMiContrasea1", "CerrarSesin1", "Salir1"})
        EXPECT_TRUE(visible(n)) << n;
    for (const char *n : {"NuevoContrato1", "Inmuebles1", "Parametros1", "Usuarios1",
                          "Listadodeusuariosdelsistema1", "Agendadeeventos3", "Cuentas1"})
        EXPECT_FALSE(visible(n)) << n;
}

// A disabled user is refused with a clear message; his records stay.
TEST_F(UsuariosVentanaBD, UsuarioDesactivadoNoEntra)
{
    entrar("ana@sur.com.ar", "clave123");
    TFUsuariosDeEmpresa *lista = listaDeUsuarios();
    ASSERT_NE(lista, nullptr);
    agregarUsuario(lista, "Juan Ruiz", "juan@sur.com.ar", Derechos::GrupoCaja, "clave456");
    const int juan = idDe("juan@sur.com.ar");
    // Nobody disables himself.
    ASSERT_TRUE(lista->qInforme->Localizar("idUsuario", ana));
    EXPECT_FALSE(lista->ADesactivarUsuario->isEnabled());
    ASSERT_TRUE(lista->qInforme->Localizar("idUsuario", juan));
    EXPECT_TRUE(lista->ADesactivarUsuario->isEnabled());
    EXPECT_FALSE(lista->AActivarUsuario->isEnabled());
    lista->ADesactivarUsuario->trigger();
    EXPECT_EQ(LeerTexto(lista->qInforme->Valor("estadousuario")), "Desactivado");
    EXPECT_TRUE(lista->AActivarUsuario->isEnabled());
    menu.reset();

    mensajes.clear();
    EXPECT_FALSE(ingresar("juan@sur.com.ar", "clave456"));
    EXPECT_EQ(mensajes, QStringList({TextoUsuarioDesactivado()}));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM Usuarios WHERE idUsuario = :u", {{"u", juan}}).toInt(), 1);
}

// A temporary password made by the program is changed at the first login.
TEST_F(UsuariosVentanaBD, PrimerIngresoConContrasenaTemporal)
{
    entrar("ana@sur.com.ar", "clave123");
    TFUsuariosDeEmpresa *lista = listaDeUsuarios();
    ASSERT_NE(lista, nullptr);
    mensajes.clear();
    agregarUsuario(lista, "Juan Ruiz", "juan@sur.com.ar", Derechos::GrupoCaja, QString(), true);
    ASSERT_EQ(mensajes.size(), 1);
    const QRegularExpressionMatch m = QRegularExpression("Contraseña temporal: (\\S+)").match(mensajes[0]);
    ASSERT_TRUE(m.hasMatch()) << mensajes[0].toStdString();
    const QString temporal = m.captured(1);
    menu.reset();

    // Giving up the change leaves the user out.
    int cambios = 0;
    Modal::Enganchar("TFCambioClave", [&](QDialog &d) {
        auto &c = static_cast<TFCambioClave &>(d);
        EXPECT_FALSE(c.LPrimerIngreso->isHidden());
        if (++cambios == 1)
            return int(QDialog::Rejected);
        c.edNuevoPass->setText("propia789");
        c.edNuevoPass2->setText("propia789");
        c.AAceptarExecute();
        return d.result();
    });
    EXPECT_FALSE(ingresar("juan@sur.com.ar", temporal));
    EXPECT_EQ(UsuarioActual.idUsuario, 0);
    EXPECT_TRUE(ingresar("juan@sur.com.ar", temporal));
    EXPECT_EQ(UsuarioActual.Alias, "juan@sur.com.ar");
    EXPECT_FALSE(UsuarioActual.cambiarClave);
    EXPECT_EQ(con().Escalar("SELECT cambiarClave FROM Usuarios WHERE Alias = 'juan@sur.com.ar'").toInt(), 0);
    // From then on, his own password and no question.
    EXPECT_TRUE(ingresar("juan@sur.com.ar", "propia789"));
    EXPECT_FALSE(ingresar("juan@sur.com.ar", temporal));
    EXPECT_EQ(cambios, 2);
}

// Who is not an administrator sees the users and the rights, and changes
// nothing.
TEST_F(UsuariosVentanaBD, QuienNoEsAdministradorSoloMira)
{
    CrearUsuario(con(), sur, "juan@sur.com.ar", "clave456", Derechos::GrupoCaja, "A", "Juan");
    Otorgar(con(), Derechos::GrupoCaja, {"Usuarios1", "Listadodeusuariosdelsistema1"});
    entrar("juan@sur.com.ar", "clave456");
    TFUsuariosDeEmpresa *lista = listaDeUsuarios();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->qInforme->Localizar("idUsuario", ana));
    for (QAction *a : {lista->AAgregarUsuario, lista->ACambiarPerfil, lista->ADesactivarUsuario})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(lista->APermisos->isEnabled());
    TFPermisosDeGrupos permisos;
    ASSERT_TRUE(permisos.ElegirGrupo(Derechos::GrupoCaja));
    EXPECT_FALSE(permisos.AAceptar->isEnabled());
    EXPECT_FALSE(permisos.CBDerechos.value("permiteAlta")->isEnabled());
    EXPECT_TRUE(permisos.ItemDelMenu("Listadodeusuariosdelsistema1")->checkState(0) == Qt::Checked);
    // The administrators' profile shows everything and is not changed.
    ASSERT_TRUE(permisos.ElegirGrupo(Derechos::GrupoAdministrador));
    EXPECT_TRUE(permisos.CBDerechos.value("verBalanceUnidadesDeNegocio")->isChecked());
    EXPECT_TRUE(permisos.ItemDelMenu("Parametros1")->checkState(0) == Qt::Checked);
}

// Every right of a group has its box in the rights window, and each is a
// column of the groups and of an agency's own setting of a group.
TEST_F(UsuariosVentanaBD, CadaDerechoDeGrupoTieneSuCasilla)
{
    TFPermisosDeGrupos permisos;
    QStringList columnas;
    for (const DerechoDeGrupo &d : DerechosDeGrupo()) {
        columnas << QLatin1String(d.columna);
        EXPECT_TRUE(permisos.CBDerechos.contains(QLatin1String(d.columna))) << d.columna;
    }
    EXPECT_EQ(permisos.CBDerechos.size(), columnas.size());
    for (const QString &c : {"verBalanceUnidadesDeNegocio", "verBalanceCaja", "supervisorConsorcios",
                             "vistaCajaRestringida"})
        EXPECT_TRUE(columnas.contains(c)) << c.toStdString();
    EXPECT_NO_THROW(con().Escalar("SELECT " + columnas.join(", ") + " FROM Grupos"));
    EXPECT_NO_THROW(con().Escalar("SELECT " + columnas.join(", ") + " FROM GruposEmpresa"));
}

// Usuarios › "Perfiles y permisos" with the mouse: a right ticked and
// "Guardar" clicked leave nothing unsaved, so "Cerrar" closes without a
// question. A right ticked and not saved is asked about once when Esc
// closes the window, by the window's own question, which offers to save
// it: No discards it.
TEST_F(UsuariosVentanaBD, TrasGuardarCerrarNoPregunta)
{
    entrar("ana@sur.com.ar", "clave123");
    auto clic = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); };
    // A box is ticked on its square.
    auto marcar = [](QCheckBox *c) {
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
    };
    auto derecho = [this](const char *columna) {
        return UsuariosEmpresa::LeerPermisos(con(), sur, Derechos::GrupoCaja, NombreModuloPrograma())
            .derechos.value(QLatin1String(columna), false);
    };
    ASSERT_FALSE(derecho("permiteBaja"));
    const bool supervisor = derecho("supervisorConsorcios");
    auto abrir = [this](const std::function<void(TFPermisosDeGrupos &)> &usar) {
        bool visto = false;
        Modal::Enganchar("TFPermisosDeGrupos", [&](QDialog &d) {
            visto = true;
            auto &p = static_cast<TFPermisosDeGrupos &>(d);
            p.show();
            QApplication::setActiveWindow(&p);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
            EXPECT_TRUE(p.ElegirGrupo(Derechos::GrupoCaja));
            usar(p);
            EXPECT_FALSE(p.isVisible());
            return p.result();
        });
        menu->Accion("Perfilesypermisos1")->trigger();
        EXPECT_TRUE(visto);
    };

    mensajes.clear();
    abrir([&](TFPermisosDeGrupos &p) {
        marcar(p.CBDerechos.value("permiteBaja"));
        clic(p.TB_Aceptar);
        clic(p.TB_Cancelar);
    });
    EXPECT_EQ(mensajes, QStringList{"Se guardaron los permisos del perfil. Sus usuarios los tendrán la próxima vez "
                                    "que ingresen al sistema."});
    EXPECT_TRUE(derecho("permiteBaja"));

    mensajes.clear();
    ServicioMensajes::Reemplazar(std::make_unique<MensajesEnLista>(&mensajes, ServicioMensajes::No));
    abrir([&](TFPermisosDeGrupos &p) {
        marcar(p.CBDerechos.value("supervisorConsorcios"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(mensajes, QStringList{"¿ Guarda los cambios de los permisos del perfil antes de cerrar ?"});
    EXPECT_EQ(derecho("supervisorConsorcios"), supervisor);
}
