#pragma once
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>

class GrabacionUnica;

// A window's save under its save-once key (GrabacionUnica), said the way
// every editor says it.
//
// `grabacion` is prepared for `contenido` (what is about to be saved, in a
// text that tells two contents apart: ContenidoAGrabar) and `grabar` runs
// the engine's save, handing it the key. Then:
// - a lost connection is said in words with `queNoSeHizo` ("el pago no se
//   registró"); one lost while the server confirmed says that the save may
//   or may not have been recorded. The key is kept: the same content sent
//   again is stored once;
// - any other failure goes to `otroFallo`, by default a warning "No se pudo
//   realizar la operación." with the error's text;
// - a save the key found done says `yaRegistrado` ("El pago ya había quedado
//   registrado") through GrabacionUnica::Texto, as information.
// Returns true once the save is done, now or by an earlier attempt; the key
// is forgotten then, so the next save gets a new one.
bool GrabarConClave(GrabacionUnica &grabacion, const QString &contenido, const std::function<void()> &grabar,
                    const QString &queNoSeHizo, const QString &yaRegistrado,
                    const std::function<void(const std::exception &)> &otroFallo = {});

// The values of a save in one text: each value's text (Null as empty), apart
// by a character no typed text holds.
QString ContenidoAGrabar(const QVariantList &valores);
