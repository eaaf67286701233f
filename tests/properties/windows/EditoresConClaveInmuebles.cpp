// The properties' keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "properties/windows/PersonaABM.h"

QList<EditorConClave> EditoresDeInmuebles()
{
    return {
        // A person typed in the persons' editor ("Nueva persona").
        {"persona",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFPersonaABM e;
             e.SetConexion(&f.con());
             e.Inicializar("A", -1, "Propietario");
             e.DBENombre->setText(QStringLiteral("Persona %1").arg(n));
             conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
             f.resultado = e.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM Personas", "La persona ya había quedado registrada"},
    };
}
