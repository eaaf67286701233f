#pragma once
#include <QString>
#include <QtGlobal>

#include <exception>

class Conexion;

// A save that is stored once however many times the desk sends it.
//
// A server's session may end while the server confirms a save: the desk
// cannot know whether it was written ("puede haber quedado registrada o
// no"). The editor therefore makes a key before its first attempt and keeps
// it while it stays open with the same content; the engine records the key
// inside the save's own transaction (GrabacionesHechas), so that the key is
// there exactly when the save was committed. An attempt whose key is already
// there writes nothing: the engine answers what the first attempt wrote and
// the editor says that it had been recorded before.
//
// The editor owns one object per thing it saves, prepares it through the
// window kit's one step (GrabarConClave) and hands it to the engine's save.
// An engine refuses a key that was never prepared (Previa and Anotar throw
// ErrorVardelia, writing nothing): a save that forgot its key fails at once
// rather than saving unprotected.
class GrabacionUnica
{
public:
    // Before each attempt: the key of the last attempt while `contenido`
    // (what the editor is about to save, in any text that tells two contents
    // apart) is the same as then; a new key otherwise.
    void Preparar(const QString &contenido);
    // After a save that is known done: the next one gets a new key.
    void Olvidar();
    const QString &Clave() const { return m_clave; }
    bool Preparada() const { return !m_clave.isEmpty(); }
    // The outcome of the last attempt under this key is unknown: the
    // server's answer to its COMMIT was lost, and it may or may not have been
    // stored. It stays so while the same content is sent again, until a save
    // under the key is known done (Olvidar); a new content gets a new key,
    // and is not. While it is so, an editor's own checks that read the
    // database would find that attempt's rows: the engine answers first.
    bool Incierta() const { return m_incierta; }
    // Told of a failed attempt under this key: a lost confirmation makes the
    // outcome unknown; any other failure leaves the state as it was.
    void NotarFallo(const std::exception &error);
    // Told by the engine's save: the key had been recorded by an earlier
    // attempt, this one wrote nothing, and IdPrevio() is what it wrote.
    bool YaHecha() const { return m_yaHecha; }
    qint64 IdPrevio() const { return m_idPrevio; }

    // What an editor says when its save had been recorded before:
    // `yaRegistrado` names it ("La entrada ya había quedado registrada"), and
    // the text adds when and that it was not written again.
    static QString Texto(const QString &yaRegistrado);

    // For the engines, inside the save's transaction (both throw
    // ErrorBaseDatos outside one, and ErrorVardelia, TextoSinClave, for a key
    // never prepared).
    // True when an earlier attempt of the agency recorded the key: noted in
    // `g` (YaHecha) with the id it was recorded with (IdPrevio).
    static bool Previa(Conexion &c, int idEmpresa, GrabacionUnica &g);
    // Records the key of this attempt, the kind of thing saved and the id of
    // the row it wrote (0 when it has none to name).
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica &g, const QString &tipo, qint64 id);
    // What an engine says of a save handed a key never prepared.
    static QString TextoSinClave();

private:
    QString m_clave;
    QString m_contenido;
    bool m_yaHecha = false;
    bool m_incierta = false;
    qint64 m_idPrevio = 0;
};
