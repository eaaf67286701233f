#pragma once
#include "FrameWork/functions/Usuario.h"
#include "FrameWork/sesion/VarGlobales_Framework.h"

#include <QStringList>

// While it lives, the logged-in user's profile also shows the main menu's
// entries given (item names, any case), as the login applies them; the user
// is as he was afterwards. For tests that walk to what such an entry opens
// (a sender, for example) without logging in.
class EntradasDelPerfil
{
public:
    explicit EntradasDelPerfil(const QStringList &entradas)
    {
        for (const QString &e : entradas)
            UsuarioActual.entradasDelMenu.insert(e.toLower());
    }
    ~EntradasDelPerfil() { UsuarioActual = m_antes; }
    EntradasDelPerfil(const EntradasDelPerfil &) = delete;
    EntradasDelPerfil &operator=(const EntradasDelPerfil &) = delete;

private:
    const TUsuario m_antes = UsuarioActual;
};
