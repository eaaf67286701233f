#pragma once
#include <QString>
#include <QtGlobal>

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
// The editor owns one object per thing it saves and hands it to the
// engine's save; engines called without a key (no object, or one never
// prepared) save as always.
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
    // Told by the engine's save: the key had been recorded by an earlier
    // attempt, this one wrote nothing, and IdPrevio() is what it wrote.
    bool YaHecha() const { return m_yaHecha; }
    qint64 IdPrevio() const { return m_idPrevio; }

    // What an editor says when its save had been recorded before:
    // `yaRegistrado` names it ("La entrada ya había quedado registrada"), and
    // the text adds when and that it was not written again.
    static QString Texto(const QString &yaRegistrado);

    // For the engines, inside the save's transaction (both throw
    // ErrorBaseDatos outside one). With no object or no key they do nothing
    // (Previa answers false).
    // True when an earlier attempt of the agency recorded the key: noted in
    // `g` (YaHecha) with the id it was recorded with (IdPrevio).
    static bool Previa(Conexion &c, int idEmpresa, GrabacionUnica *g);
    // Records the key of this attempt, the kind of thing saved and the id of
    // the row it wrote (0 when it has none to name).
    static void Anotar(Conexion &c, int idEmpresa, GrabacionUnica *g, const QString &tipo, qint64 id);

private:
    QString m_clave;
    QString m_contenido;
    bool m_yaHecha = false;
    qint64 m_idPrevio = 0;
};
