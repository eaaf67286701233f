// The agenda's keyed editors, for the table of the desk's keyed editors.
#include "FrameWork/windows/EditoresDelPuesto.h"

#include "agenda/windows/EventoAgendaABM.h"
#include "agenda/windows/PanelEvento.h"

QList<EditorConClave> EditoresDeAgenda()
{
    return {
        // An event of the commercial agenda ("Nuevo evento").
        {"evento de la agenda",
         [](EditoresDelPuesto &f, int n, const ConVentana &conVentana) {
             TFEventoAgendaABM e;
             e.SetConexion(&f.con());
             e.Inicializar("A", 0);
             e.PDetalles->EDescripcion->setText(QStringLiteral("Llamar a Gómez %1").arg(n));
             e.PDetalles->MEHora->setText(QStringLiteral("10:30"));
             conVentana([&] { f.ComoElUsuario([&] { e.AAceptarExecute(); }); });
             f.resultado = e.result() == QDialog::Accepted ? 1 : 0;
         },
         "SELECT COUNT(*) FROM Eventos", "El evento ya había quedado registrado"},
    };
}
