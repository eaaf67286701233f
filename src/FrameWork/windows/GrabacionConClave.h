#pragma once
#include "plataforma/ContenidoDeGrabacion.h"

#include <QString>

#include <concepts>
#include <exception>
#include <functional>

class GrabacionUnica;

// What a window's keyed save says in its own words, and what it runs besides
// the engine's save.
struct PalabrasDeGrabacion {
    // What a connection lost before the commit left undone ("el pago no se
    // registró"), said of a record not stored before this save. Of one that
    // was, the step says instead that the change was not stored and the
    // record stands as it was (PalabrasDeConexionPerdida).
    QString queNoSeHizo;
    // The save found done by an earlier attempt ("El pago ya había quedado
    // registrado"); said through GrabacionUnica::Texto, and nothing more. When
    // the content changed since and the change was applied to what that
    // attempt wrote, said through GrabacionUnica::TextoCambio instead of
    // `hecho`.
    QString yaRegistrado;
    // Said once a save is done now, never after one found done ("Se canceló
    // correctamente la venta."); empty: nothing.
    QString hecho = {};
    // The window's checks that read the database before saving (a month
    // already paid, an e-mail already taken): they would find the rows of an
    // attempt whose outcome is unknown, so they are skipped while the key is
    // uncertain (GrabacionUnica::Incierta) and the engine answers first.
    // Returns false to stop; it has said why.
    std::function<bool()> comprobar = {};
    // Any other failure in the window's own words. Empty: a warning "No se
    // pudo realizar la operación." with the error's text.
    std::function<void(const std::exception &)> otroFallo = {};
    // The save changes a record stored before it: the editor was opened on
    // a stored record, or stays open after a save of its own that was done.
    // Whose words already name the change ("los cambios del contrato no se
    // registraron") need not say so.
    bool registroGuardado = false;
};

// What a connection lost before the commit of `grabacion`'s attempt left
// undone, as the step says it after "Se perdió la conexión con el servidor:
// ". The record named by `palabras.yaRegistrado` ("La entrada ya había
// quedado registrada"):
// - known stored before this attempt (the editor's registroGuardado, or an
//   earlier attempt of unknown outcome found stored by this one, whose
//   change was being applied): "el cambio no se guardó, y la entrada sigue
//   registrada como estaba";
// - this very content found stored by an earlier attempt: "la entrada ya
//   había quedado registrada y no se volvió a grabar";
// - perhaps stored by an earlier attempt of unknown outcome, which this one
//   did not get to read: "esta vez no se grabó nada, y la entrada puede
//   haber quedado registrada la vez anterior";
// - otherwise `palabras.queNoSeHizo` ("la entrada no se guardó").
// Never that a record that is, or may be, stored was not saved: a user who
// believed it would type it again in a new window and store it twice.
QString PalabrasDeConexionPerdida(const GrabacionUnica &grabacion, const PalabrasDeGrabacion &palabras);

// A window's save under its save-once key, the one step every editor takes:
// `grabar` runs the engine's save on `datos`, the values the save hands its
// engine, and the key (`grabar(datos..., grabacion)`); `grabacion` is
// prepared for the content of those same values (ContenidoDe), so that what
// the key stands for is what is saved and no field can be left out of it.
// `grabar` gets them as they were passed (an editor's own values, for an
// engine that writes the new keys back into them):
//
//   GrabarConClave(m_grabacion, palabras,
//                  [&](const Datos &d, GrabacionUnica &g) { m_motor->Grabar(d, g); }, datos);
//
// A save whose values differ in something its engine is not handed (a mode,
// "alta" or "modificación"; which of several actions) hands that too, as a
// value `grabar` leaves aside, so that two different saves never share a key.
// What changes from one attempt to the next without being saved (the time
// now, a number the save generates) is never handed: a repeat would get a
// new key. A save whose data lives in datasets hands them (a Dataset, or
// FilasAGrabar without the columns the save fills in); an engine's object
// that is not a plain record gives its content beside its type
// (AgregarAlContenido, see ContenidoDeGrabacion.h).
// The window's checks run unless the key is uncertain. Then, whatever the
// error's type:
// - a connection lost before the commit says so with `queNoSeHizo`, or,
//   when the record was or may have been stored before this attempt, that
//   it stands as stored (PalabrasDeConexionPerdida);
// - one lost while the server confirmed says that the save may or may not
//   have been recorded, and the key turns uncertain;
//   either way the key is kept: the same content sent again is stored once;
// - any other failure goes to `otroFallo`;
// - a save the key found done says `yaRegistrado` as information;
// - a save that applied its change to what an earlier attempt of unknown
//   outcome had stored says `yaRegistrado` and that the change was saved;
// - a save done now says `hecho`, when given;
// - a save its engine refused before writing anything
//   (GrabacionUnica::Rehusar: the problems of its checks, which `grabar`
//   keeps for the window to show) says nothing and returns false, the key
//   kept as after a failure;
// - a save that came back from its engine neither through the routine
//   (GrabacionUnica::Grabar, which records the key or finds it done) nor
//   refused is a programming fault: ErrorDeProgramacion goes on to the
//   program's report of an error no window caught (the tests fail on it),
//   and nothing is said saved.
// The words are read when each outcome is said, after `grabar` ran: a window
// whose words name what the save answered (a number, a password) may fill
// them in from `grabar`.
// Returns true once the save is done, now or by an earlier attempt
// (grabacion.YaHecha() tells that nothing was written now;
// grabacion.CambioAplicado() that the change was written over what an
// earlier attempt had stored, whose row is grabacion.IdPrevio()); the key is
// forgotten then, so the next save gets a new one. The window then closes or
// stays as after any save; after a change applied it goes on as after a save
// done now (its receipt, its list read again).
template <typename Grabar, typename... Datos>
    requires std::invocable<Grabar &, Datos &..., GrabacionUnica &>
bool GrabarConClave(GrabacionUnica &grabacion, const PalabrasDeGrabacion &palabras, Grabar &&grabar,
                    Datos &&...datos);

// The same step for a content read from what the save itself stores, where
// no values are handed: a catalogue panel's row, or a data module's content
// of the datasets its save writes (its ContenidoParaLaClave, over the same list
// of datasets as its save). `contenido` is the text the key is prepared for.
bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido,
                    const std::function<void(GrabacionUnica &)> &grabar, const PalabrasDeGrabacion &palabras);

// A save refused because the record was changed or deleted from another desk
// since it was read (ErrorConcurrencia): said in the refusal's own words, as
// a warning, and true; false, saying nothing, for any other error. A
// window's `otroFallo` that words its other failures as a fault of what was
// typed ("Verifique que los datos sean correctos") asks this first: the
// other desk's change is no fault of the user's data.
bool AvisarCambioDesdeOtroPuesto(const std::exception &error);

// What a window asks, once its keyed save is done, before printing what it
// wrote (a receipt, a voucher, a summary): in words that say what was saved.
// `documento` names the print with its article ("el recibo"; empty: the
// record itself is printed, "¿Desea imprimir el presupuesto con el
// cambio?"), `registro` what was saved, without one ("pago"), `femenino`
// its gender; `nuevo` is
// the question after a save done now ("Se generó correctamente el pago,
// ¿desea imprimirlo?"). After a save found done by an earlier attempt:
// "¿Desea imprimir el recibo de ese pago?"; after a change applied to what
// that attempt had stored: "¿Desea imprimir el recibo del pago con el
// cambio?", never the words of a new one.
struct ImpresionTrasGrabar {
    QString documento;
    QString registro;
    bool femenino = false;
    QString nuevo;
};
QString PreguntaDeImpresion(const GrabacionUnica &grabacion, const ImpresionTrasGrabar &impresion);

// Whether a keyed save done had been recorded by an earlier attempt of
// unknown outcome, as it was (YaHecha) or with the change made since applied
// to it (CambioAplicado). The step has then said so in its own words, and
// what a window says of a save done now ("Se generó correctamente la nueva
// reserva.", what the list that opened an editor says after it, told by the
// editor's GrabadoAntes) is said only when this is false; a print is offered
// through PreguntaDeImpresion.
bool GrabadaPorUnIntentoAnterior(const GrabacionUnica &grabacion);

// The key's part of that step, for a run that says its outcomes itself (a
// bulk run's summary): `grabacion` prepared for `contenido`, or for the
// content of `datos`,
// `comprobar` run unless the key is uncertain, `grabar(datos..., grabacion)`
// run. A failure is noted on the key (a lost confirmation turns it uncertain)
// and thrown again; the key is kept. A save the engine refused
// (GrabacionUnica::Rehusar) is Detenido, the key kept; one that came back
// neither through the routine nor refused throws ErrorDeProgramacion. Once
// the save is done, now or by an earlier attempt, the key is forgotten.
// Cambiado: the change was applied to what an earlier attempt of unknown
// outcome had stored.
enum class IntentoConClave { Detenido, Hecho, YaHecho, Cambiado };
IntentoConClave IntentarConClave(GrabacionUnica &grabacion, const QString &contenido,
                                 const std::function<void(GrabacionUnica &)> &grabar,
                                 const std::function<bool()> &comprobar = {});
template <typename Grabar, typename... Datos>
    requires std::invocable<Grabar &, Datos &..., GrabacionUnica &>
IntentoConClave IntentarConClave(GrabacionUnica &grabacion, const std::function<bool()> &comprobar, Grabar &&grabar,
                                 Datos &&...datos)
{
    return IntentarConClave(
        grabacion, ContenidoDe(datos...), [&](GrabacionUnica &g) { grabar(datos..., g); }, comprobar);
}

template <typename Grabar, typename... Datos>
    requires std::invocable<Grabar &, Datos &..., GrabacionUnica &>
bool GrabarConClave(GrabacionUnica &grabacion, const PalabrasDeGrabacion &palabras, Grabar &&grabar,
                    Datos &&...datos)
{
    return GrabarConClave(
        grabacion, ContenidoDe(datos...), [&](GrabacionUnica &g) { grabar(datos..., g); }, palabras);
}
