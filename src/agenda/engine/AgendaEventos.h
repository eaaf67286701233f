#pragma once
#include "plataforma/Conexion.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class GrabacionUnica;

struct ContextoDeTrabajo;

// The agenda of an agency: the events of each user (table Eventos) and what
// the agenda windows compute from them. Every write goes through here, in one
// transaction, after the agenda's write check.

// States of an event.
namespace EstadoEvento {
inline constexpr int Pendiente = 1;
inline constexpr int Finalizado = 2;
inline constexpr int Cancelado = 3;
inline constexpr int Derivada = 4; // handed to other users (see DerivacionesAgenda.h)
}

// The state text of an event: 'Pendiente', 'Finalizado', 'Cancelado',
// 'Derivada' (only when `conDerivada`: the list agenda names no delegated
// state) and 'No Definido' for anything else.
QString TextoEstadoEvento(int idEstado, bool conDerivada = true);

// ---- rights
// Rights over the agenda: a user writes the events of his own agenda freely;
// adding, changing, reassigning, finishing or deleting an event of a
// colleague's agenda needs the agenda module's modify right. In read-only
// mode nothing is written.
namespace DerechosAgenda {
// The agenda's module code, for the rights module.
inline constexpr int Modulo = 9;
bool PuedeEscribir(const ContextoDeTrabajo &ctx);
// May the context's user write an event of `idUsuarioAgenda`'s agenda?
bool PuedeEscribirEventoDe(const ContextoDeTrabajo &ctx, int idUsuarioAgenda);
// Throws ErrorVardelia with the read-only text or "Su usuario no tiene
// permiso para modificar la agenda de otro usuario."
void ExigirEscritura(const ContextoDeTrabajo &ctx);
void ExigirEscrituraEventoDe(const ContextoDeTrabajo &ctx, int idUsuarioAgenda);
QString TextoSinPermisoOtroUsuario();
}

// ---- one event
struct DatosEvento {
    int idEvento = 0;   // 0: a new event
    QDate fecha;
    bool todoElDia = false;
    QString hora;       // "HH:MM" unless todoElDia
    QString descripcion;
    std::array<int, 4> personas{0, 0, 0, 0}; // 0: none
    int idInmueble = 0; // 0: none
    int idEstado = EstadoEvento::Pendiente;
    int idUsuario = 0;  // the assignee: whose agenda holds it
    QString detalle;
    int idAlquiler = 0; // read back; no window sets it
};

// True for "HH:MM" with hours 00 to 23 and minutes 00 to 59.
bool HoraValida(const QString &hora);

// The problems of an event before it is saved, one "- ..." line each (empty
// when it may be saved): the description, the date and the hour.
QStringList ValidarEvento(const DatosEvento &e);

// The agency's event with that id (ErrorVardelia when there is none).
DatosEvento LeerEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento);

// Saves the event in one transaction: a new one (idEvento 0) is inserted
// stamped 'A' and its key returned; an existing one is updated stamped 'M',
// writing only the columns that differ from `original` (the event as the
// editor read it) with their original values in the condition, so that
// another desk's change is refused. Blank person and property codes write
// Null. The assignee is the event's idUsuario. Asks the write check for the
// agenda of the stored assignee and, on a change, of the new one; persons,
// property and assignee must be the agency's.
//
// A save whose key an earlier attempt recorded writes nothing, returns the
// event written then and grabacion.YaHecha() tells it (GrabacionUnica).
int GuardarEvento(Conexion &c, const ContextoDeTrabajo &ctx, const DatosEvento &e, const DatosEvento *original,
                  GrabacionUnica &grabacion);

// Number of delegations of an event.
int CantidadDerivaciones(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento);

// Deletes the event with its delegations and their answers, in one
// transaction.
void EliminarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento);

// A pending event becomes finished (no audit stamp). Refused, with
// "El evento ya no está pendiente.", when the row is no longer pending.
void FinalizarEvento(Conexion &c, const ContextoDeTrabajo &ctx, int idEvento);

// Finishes each event in its own transaction; a failure is remembered and
// the others go on. Returns how many failed.
int FinalizarEventos(Conexion &c, const ContextoDeTrabajo &ctx, const QList<int> &idsEventos);

// The users of the agency ordered by name: (idUsuario, Nombre).
QList<QPair<int, QString>> UsuariosDeEmpresa(Conexion &c, const ContextoDeTrabajo &ctx);

// ---- dates
// The date with `mes` and `anio` and the day of `fecha`, or the 1st of that
// month when the day does not exist there.
QDate FechaEnMes(const QDate &fecha, int mes, int anio);
// The Sunday of the week (Sunday to Saturday) that holds the date.
QDate InicioDeSemana(const QDate &fecha);
// 1 Sunday to 7 Saturday.
int NumeroDiaSemana(const QDate &fecha);
// "Domingo" ... "Sábado" for 1 to 7.
QString NombreDiaDomingo(int nroDia);
// Days from `hoy` to `fecha` (negative in the past).
int DiasHastaEvento(const QDate &hoy, const QDate &fecha);

// The month grid: 6 weeks of 7 days from Sunday; each cell holds the day of
// the month or 0. The 1st sits in the column of its weekday in the first row.
std::array<std::array<int, 7>, 6> CeldasDelMes(int mes, int anio);

// Pending events of the user per day of the month (days without any are left out).
QMap<QDate, int> PendientesDelMes(Conexion &c, const ContextoDeTrabajo &ctx, int idUsuario, int mes, int anio);

// The pending events of the user today and before today (the main window's counts).
struct CantidadesAgenda {
    int hoy = 0;
    int vencidos = 0;
};
CantidadesAgenda ContarPendientes(Conexion &c, int idEmpresa, int idUsuario, const QDate &hoy);

// ---- list queries
// A query text with its bound values, for a window's dataset.
struct ConsultaAgenda {
    QString sql;
    Parametros parametros;
};

// Columns every event list returns: every column of Eventos (E.*), the
// assignee's name Usuario, person 1's name Persona, the state text
// DescEstado and the property's parts codigoInm, tipoInm, direccionInm,
// numeroInm, pisoInm, dptoInm (joined, so that the list needs no query per
// row; see TextoInmuebleDeFila).

// The list agenda's four views: 0 the day, 1 the month, 2 the overdue
// (pending before today), 3 the upcoming (pending after today). idUsuario -1:
// every user of the agency. All-day events come first in hour order.
ConsultaAgenda ConsultaListaAgenda(int opcion, const QDate &fecha, int idUsuario, int mes, int anio,
                                   const QDate &hoy, int idEmpresa);

// The commercial agenda's day: the user's events of the date (only pending
// ones when asked), ordered by hour with all-day events first.
ConsultaAgenda ConsultaEventosDelDia(const QDate &fecha, int idUsuario, bool soloPendientes, int idEmpresa);
// The user's pending events before today, newest first; state text 'Vencido'.
ConsultaAgenda ConsultaEventosVencidos(int idUsuario, const QDate &hoy, int idEmpresa);
// The general view: the events of a user (-1 all), finished and cancelled
// ones only when asked, newest first then by hour; a pending event before
// today reads 'Vencido'.
ConsultaAgenda ConsultaAgendaGeneral(int idUsuario, bool finalizados, bool cancelados, const QDate &hoy,
                                     int idEmpresa);

// The property text of a list row from its joined parts (empty without a property).
QString TextoInmuebleDeFila(const QVariant &codigo, const QVariant &tipo, const QVariant &direccion,
                            const QVariant &numero, const QVariant &piso, const QVariant &dpto);

// ---- week
// A row of the week view: an event, or a placeholder (idEvento 0, idEstado
// -1, no date) for a weekday without events.
struct FilaSemana {
    int nroDia = 0; // 1 Sunday .. 7 Saturday
    QString dia;
    int idEvento = 0;
    QDate fecha;
    QString hora;
    QString descripcion;
    int idEstado = -1;
    QString usuario;
    QString persona;
    QString descEstado;
};
// The user's events from the Sunday to the Saturday of the week of `fecha`
// (only pending ones when asked), by weekday and hour (all-day first), with
// one placeholder for each weekday without events.
std::vector<FilaSemana> EventosDeLaSemana(Conexion &c, const ContextoDeTrabajo &ctx, const QDate &fecha,
                                          int idUsuario, bool soloPendientes, const QDate &hoy);
