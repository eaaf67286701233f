#pragma once
#include "agenda/engine/AgendaEventos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Conexion;
class GrabacionUnica;
struct ContextoDeTrabajo;

// Tasks one user delegates to others: an event of his agenda handed to one
// or more colleagues (DerivacionesEventos, one row per colleague), each with
// the thread of its answers (DerivacionesEventosDet). The delegating user
// keeps the event in his agenda as delegated; the responsible sees the task
// from its date on, returns it with an answer, and the delegating user
// reopens, finishes or deletes it. Every operation is one transaction and is
// refused in read-only mode. Every read and write is scoped to the agency.

// States of a delegation.
namespace EstadoDerivacion {
inline constexpr int Pendiente = 1;
inline constexpr int Finalizado = 2;
inline constexpr int Devuelta = 5;
}

// 'Pendiente', 'Finalizado', 'Cancelado', 'Derivada', 'Devuelta' or 'No Definido'.
QString TextoEstadoDerivacion(int idEstado);

struct DatosDerivacion {
    int idDerivacion = 0;
    int idEvento = 0;
    QDate fecha;
    int idResponsable = 0;
    int idEstado = 0;
    bool recibirRta = false; // Null reads as false
    QDate fechaRta;
    QString respuesta;
    int idUsuario = 0;       // the delegating user
};
DatosDerivacion LeerDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion);

// "Delegar tarea": one pending delegation per responsible, in the order
// given (each user once; never the delegating user), dated `fecha`, and the
// event becomes delegated, all in one transaction. Refused with the
// validation lines when the event's description is blank or no user is
// given; the event must be of the context user's agenda, or the user needs
// the agenda's modify right.
// A delegation whose key an earlier attempt recorded writes nothing and
// grabacion.YaHecha() tells it (GrabacionUnica).
void DerivarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento, const QDate &fecha, bool recibirRta,
                   const QList<int> &responsables, GrabacionUnica &grabacion);

// The lines that stop a delegation: "- Falta indicar la descripción del
// evento." and "- Debe indicar los usuario a los que derivará la tarea.".
QStringList ValidarDerivacion(const QString &descripcion, const QList<int> &responsables);

// An answer: inserts the answer row and sets the delegation's last answer,
// date and state, in one transaction.
//  - state 5 "Devolver tarea": by the responsible, from 1 or 5; the text is
//    required when the delegation asks for an answer
//    ("- Debe indicar la respuesta de la tarea.");
//  - state 1 "Reabrir tarea": by the delegating user, from 5; text optional.
void ResponderDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion, int nuevoEstado,
                         const QDate &fecha, const QString &mensaje);

// "Finalizar derivación" (by the delegating user): refused with "No se puede
// finalizar una derivación con tareas pendientes." while any delegation of
// the event is pending (the chosen one included); otherwise the delegation
// and its event become finished.
void FinalizarDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion);

// Deletes the delegation with its answers (by the delegating user). A
// delegated event goes back to pending once no delegation of it remains.
// Every change of an event's delegations locks the event's row first, so two
// desks deleting its last two delegations at once leave it pending.
void EliminarDerivacion(Conexion &c, const ContextoDeTrabajo &ctx, int idDerivacion);

// Test hook: runs inside EliminarDerivacion once the delegation's row is
// deleted and before the event's state is decided (empty in the program).
namespace GanchosAgenda {
inline std::function<void()> TrasBorrarDerivacion;
}

// ---- list queries (ConsultaAgenda of AgendaEventos.h)
// "Tareas derivadas": the delegations the user made (finished ones only when
// asked), by delegation date; columns idDerivacion, idEvento, idEstado,
// fecha, fechaAlta, usuario (the responsible), descripcion, contacto,
// DescEstado, fechaRta, Respuesta (first 255 characters), recibirRta.
ConsultaAgenda ConsultaTareasDerivadas(int idUsuario, bool finalizadas, int idEmpresa);
// "Tareas que te derivaron": the delegations addressed to the user dated
// today or earlier (finished ones only when asked); usuario is the
// delegating user.
ConsultaAgenda ConsultaTareasQueMeDerivaron(int idUsuario, bool finalizadas, const QDate &hoy, int idEmpresa);
// The answers of a delegation, newest first: fecha, DescEstado, Usuario,
// Respuesta (first 255 characters).
ConsultaAgenda ConsultaHistorialDerivacion(int idDerivacion, int idEmpresa);
