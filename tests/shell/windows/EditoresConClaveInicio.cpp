// The shell's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/Componentes/DBTarvoEdit.h"
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "shell/kit/ModuloDatos.h"
#include "shell/windows/NuevoBarrio.h"
#include "shell/windows/ParametrosProyecto.h"
#include "shell/windows/PermisosDeGrupos.h"
#include "shell/windows/UsuariosDeEmpresa.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <QSpinBox>

QList<EditorConClave> EditoresDeInicio()
{
    // Pressed with nothing changed: the words of the window's checks where
    // it opens empty, or what a save whose window proposes its content does
    // (written, said why). The rows not named end as after a save, saying
    // and writing nothing.
    return ConSinCambios({
        // A user added to the agency, with a temporary password: one user,
        // whose temporary password is the one a repeat shows. An e-mail is
        // one user's only, so a second opening types another.
        {"usuario",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int k = f.Apertura(QStringLiteral("usuario %1").arg(n));
             f.EnLaVentana<TFUsuarioNuevo>(
                 conVentana, {},
                 {.llenar =
                      [&](TFUsuarioNuevo &u) {
                          u.ENombre->setText(QStringLiteral("Vendedor %1").arg(n));
                          u.EEmail->setText(QStringLiteral("vendedor%1-%2@x.com").arg(n).arg(k));
                          u.CBClaveTemporal->setChecked(true);
                      },
                  .grabar =
                      [&](TFUsuarioNuevo &u) {
                          u.AAceptarExecute();
                          // Added now or found added, the password to hand over is said.
                          if (u.result() == QDialog::Accepted) {
                              const QStringList dicho = f.Dicho();
                              EXPECT_TRUE(std::any_of(dicho.begin(), dicho.end(), [](const QString &l) {
                                  return l.startsWith("Contraseña temporal: ");
                              })) << dicho.join('\n').toStdString();
                          }
                      }});
         },
         "SELECT COUNT(*) FROM Usuarios WHERE cambiarClave = 1", "El usuario ",
         {CambioEn<TFUsuarioNuevo>([](TFUsuarioNuevo &u) { u.ENombre->setText(QStringLiteral("Vendedor cambiado")); },
                                   "SELECT COUNT(*) FROM Usuarios WHERE Nombre = 'Vendedor cambiado'"),
          // An e-mail is one user's only: each change types another.
          CambioEn<TFUsuarioNuevo>(
              [](TFUsuarioNuevo &u) {
                  static int vez = 0;
                  u.EEmail->setText(QStringLiteral("cambiado%1@x.com").arg(++vez));
              },
              "SELECT COUNT(*) FROM Usuarios WHERE Alias LIKE 'cambiado%@x.com'")}},

        // The rights of a profile the agency had not set yet, one of them
        // ticked and saved ("Guardar" keeps the window open): the agency's own
        // setting of the profile, once. A profile is set once, so a second
        // opening sets another.
        {"permisos del perfil",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             const int k = f.Apertura(QStringLiteral("perfil %1").arg(n));
             const int idGrupo =
                 f.UnaVez(QStringLiteral("perfil %1-%2").arg(n).arg(k), [&] {
                      return f.con().Escalar("INSERT INTO Grupos (idGrupo, Grupo, permiteAlta, permiteModificacion, "
                                             "permiteBaja) VALUES ((SELECT MAX(idGrupo) + 1 FROM Grupos), :g, 1, 1, 0) "
                                             "RETURNING idGrupo",
                                             {{"g", QStringLiteral("Perfil %1-%2").arg(n).arg(k)}});
                  }).toInt();
             f.EnLaVentana<TFPermisosDeGrupos>(
                 conVentana,
                 [&](TFPermisosDeGrupos &p) {
                     ASSERT_TRUE(p.ElegirGrupo(idGrupo));
                     ASSERT_TRUE(p.AAceptar->isEnabled());
                 },
                 {.llenar = [](TFPermisosDeGrupos &p) { p.CBDerechos.value("permiteBaja")->setChecked(true); },
                  .grabada = [](TFPermisosDeGrupos &p) { return !p.HayCambios(); }});
         },
         "SELECT COUNT(*) FROM GruposEmpresa WHERE permiteBaja = 1",
         "Los permisos del perfil ya habían quedado guardados",
         CambioEn<TFPermisosDeGrupos>([](TFPermisosDeGrupos &p) { p.CBDerechos.value("permiteAlta")->setChecked(false); },
                                      "SELECT COUNT(*) FROM GruposEmpresa WHERE permiteBaja = 1 AND permiteAlta = 0")},

        // A neighbourhood added to a locality from an editor's "Nuevo Barrio";
        // two openings add the same name twice.
        {"barrio",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             f.EnLaVentana<TFNuevoBarrio>(
                 conVentana,
                 [&](TFNuevoBarrio &b) {
                     b.Inicializar(QLatin1Char('A'),
                                   f.con().Escalar("SELECT MIN(idLocalidad) FROM Localidades").toInt());
                 },
                 {.llenar = [n](TFNuevoBarrio &b) { b.dbeNombre->setText(QStringLiteral("Barrio %1").arg(n)); }});
         },
         "SELECT COUNT(*) FROM Barrios", "El barrio ya había quedado registrado",
         CambioEn<TFNuevoBarrio>([](TFNuevoBarrio &b) { b.dbeNombre->setText(QStringLiteral("Barrio Norte")); },
                                "SELECT COUNT(*) FROM Barrios WHERE nombre = 'Barrio Norte'"),
         {},
         {"UPDATE Barrios SET nombre = 'Barrio de otro puesto' WHERE idBarrio = (SELECT MAX(idBarrio) FROM Barrios)",
          "SELECT COUNT(*) FROM Barrios WHERE nombre = 'Barrio de otro puesto'"}},

        // The agency's settings with the days between backup reminders one
        // more, saved with the agency's row in one transaction. Counted by
        // that number, which each save moves on by one.
        {"parámetros",
         [](EditoresDelPuesto &f, int, const ConVentana &conVentana) {
             // The main data module, whose geography lists the window shows;
             // the window saves on the program's main connection: the desk's.
             TDM dm;
             dm.DBTarvo.Abrir(f.Perfil(), f.UsuarioPg());
             DM = &dm;
             FijarConexionPrincipal([&f] { return &f.con(); });
             f.EnLaVentana<TFParametrosProyecto>(conVentana, [](TFParametrosProyecto &v) { ASSERT_TRUE(v.Abierto()); },
                                                 {.llenar = [](TFParametrosProyecto &v) {
                                                     v.SEDiasRecordatorioBackup->setValue(
                                                         v.SEDiasRecordatorioBackup->value() + 1);
                                                 }});
         },
         "SELECT COALESCE(SUM(diasRecordatorioBackup), 0) FROM Parametros",
         "Los datos de la empresa ya habían quedado guardados",
         // A setting of the project's own rows, one more.
         CambioEn<TFParametrosProyecto>([](TFParametrosProyecto &v) { v.ESmtpPort->setValue(v.ESmtpPort->value() + 1); },
                                        "SELECT COALESCE(SUM(smtpPort), 0) FROM Parametros")},
    }, {
        {"usuario", {0, {"- Por favor indique el nombre del usuario.", "- Por favor indique el e-mail del usuario.", "- Por favor indique una contraseña válida ( mínimo 6 caracteres )."}}},
        {"barrio", {0, {"Debe ingresar el nombre del nuevo barrio."}}}
    });
}
