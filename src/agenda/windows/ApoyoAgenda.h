#pragma once
#include "agenda/engine/AgendaEventos.h"

#include <QColor>
#include <QIcon>
#include <exception>

class Conexion;
class Dataset;
class QComboBox;
class QSpinBox;
class QWidget;
class TDBSortGrid;

// What the agenda's windows share: the colours and state icons of their
// grids, the opening of their lists and the showing of refused writes.

// "Money green", the colour of pending days and of the week's empty days.
inline const QColor ColorVerdeDinero{0xC0, 0xDC, 0xC0};
inline const QColor ColorVencido{0xE0, 0x30, 0x30};

// The icon of a state cell: pending, overdue, finished, cancelled or
// delegated (also a returned delegation), or any other state.
enum class IconoEstadoAgenda { Pendiente, Vencido, Finalizado, CanceladoODerivado, Otro };
QIcon IconoDeEstado(IconoEstadoAgenda icono);
// The icon of an event row from its state and its state text ('Vencido').
QIcon IconoDeEvento(int idEstado, const QString &descEstado);
// The icon of a delegation row.
QIcon IconoDeDerivacion(int idEstado);

// Closes the dataset, sets the query and its values and opens it.
void AbrirConsultaAgenda(Dataset &q, Conexion &c, const ConsultaAgenda &consulta);

// A refused or failed write: validation lines ("- ...") in the message
// window; anything else as the warning "No se pudo realizar la operación."
// followed by the error text.
void MostrarErrorDeAgenda(const std::exception &e);

// The main window recounts its agenda labels (today's and overdue events).
void AvisarCambioDeAgenda();

// The user combo of the agenda views: " -- TODOS -- " (-1) and the agency's
// users by name, the current user chosen.
void CargarUsuariosAgenda(QComboBox *combo, Conexion &c);

// Deletes an event after its question was answered Yes: an event delegated
// to other users asks again, since its delegations and their answers go
// with it. A refusal or failure is shown. True when deleted.
bool EliminarEventoConfirmado(Conexion &c, int idEvento);

// The month combo ("Enero" .. "Diciembre") and the year spin (1900 to 9999)
// beside the agendas' calendars.
void CrearSelectorMesAnio(QWidget *padre, QComboBox *&mes, QSpinBox *&anio);
