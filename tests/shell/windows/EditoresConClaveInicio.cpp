// The shell's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "shell/windows/UsuariosDeEmpresa.h"

QList<EditorConClave> EditoresDeInicio()
{
    return {
        // A user added to the agency, with a temporary password: one user,
        // whose temporary password is the one a repeat shows. An e-mail is
        // one user's only, so a second opening types another.
        {"usuario",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int k = f.Apertura(QStringLiteral("usuario %1").arg(n));
             TFUsuarioNuevo u;
             u.SetConexion(&f.con());
             u.ENombre->setText(QStringLiteral("Vendedor %1").arg(n));
             u.EEmail->setText(QStringLiteral("vendedor%1-%2@x.com").arg(n).arg(k));
             u.CBClaveTemporal->setChecked(true);
             conVentana([&] { f.ComoElUsuario([&] { u.AAceptarExecute(); }); });
             f.resultado = u.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM Usuarios WHERE cambiarClave = 1", "El usuario vendedor"},
    };
}
