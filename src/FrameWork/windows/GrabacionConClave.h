#pragma once
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>

class GrabacionUnica;

// What a window's keyed save says in its own words, and what it runs besides
// the engine's save.
struct PalabrasDeGrabacion {
    // What a connection lost before the commit left undone ("el pago no se
    // registró").
    QString queNoSeHizo;
    // The save found done by an earlier attempt ("El pago ya había quedado
    // registrado"); said through GrabacionUnica::Texto, and nothing more.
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
};

// A window's save under its save-once key, the one step every editor takes:
// `grabacion` is prepared for `contenido` (what is about to be saved, in a
// text that tells two contents apart: ContenidoAGrabar, ContenidoDeDataset),
// the window's checks run unless the key is uncertain, and `grabar` runs the
// engine's save, handing it the key. Then, whatever the error's type:
// - a connection lost before the commit says so with `queNoSeHizo`;
// - one lost while the server confirmed says that the save may or may not
//   have been recorded, and the key turns uncertain;
//   either way the key is kept: the same content sent again is stored once;
// - any other failure goes to `otroFallo`;
// - a save the key found done says `yaRegistrado` as information;
// - a save done now says `hecho`, when given.
// The words are read when each outcome is said, after `grabar` ran: a window
// whose words name what the save answered (a number, a password) may fill
// them in from `grabar`.
// Returns true once the save is done, now or by an earlier attempt
// (grabacion.YaHecha() tells which); the key is forgotten then, so the next
// save gets a new one. The window then closes or stays as after any save.
bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido,
                    const std::function<void(GrabacionUnica &)> &grabar, const PalabrasDeGrabacion &palabras);

// The key's part of that step, for a run that says its outcomes itself (a
// bulk run's summary): `grabacion` prepared for `contenido`, `comprobar` run
// unless the key is uncertain, `grabar` run with the key. A failure is noted
// on the key (a lost confirmation turns it uncertain) and thrown again; the
// key is kept. Once the save is done, now or by an earlier attempt, the key
// is forgotten.
enum class IntentoConClave { Detenido, Hecho, YaHecho };
IntentoConClave IntentarConClave(GrabacionUnica &grabacion, const QString &contenido,
                                 const std::function<void(GrabacionUnica &)> &grabar,
                                 const std::function<bool()> &comprobar = {});

// The values of a save in one text: each value's text (Null as empty), apart
// by a character no typed text holds.
QString ContenidoAGrabar(const QVariantList &valores);
