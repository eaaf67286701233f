#include "FrameWork/VarGlobales_Framework.h"

#include "FrameWork/Empresa.h"

#include <QPointer>
#include <QWidget>

std::shared_ptr<TEmpresa> EmpresaActual;
TUsuario UsuarioActual;
QString TituloSistema;
QString NombreSkin;
QString ConexionActual;

namespace {
QPointer<QWidget> g_menuPrincipal;
}

void SetFormMenuPrincipal(QWidget *menu)
{
    g_menuPrincipal = menu;
}

QWidget *GetFormMenuPrincipal()
{
    return g_menuPrincipal.data();
}

void ReiniciarVariablesFramework()
{
    EmpresaActual.reset();
    UsuarioActual = TUsuario{};
    TituloSistema.clear();
    NombreSkin.clear();
    ConexionActual.clear();
    g_menuPrincipal = nullptr;
}
